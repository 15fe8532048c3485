// The two legends of the map itself: the line kinds drawn in this drawing,
// and the object groups whose dummy point objects were drawn.
#include <algorithm>

#include "accessories/legend_layout.h"
#include "draw/line_pattern.h"
#include "mapdata/map_ops.h"

namespace {

// Both map legends replace the margin, frame and background set by Start_Layout with the LineKind
// style values, so a change to those settings shows in the dummy point legend too.
Legend_Layout Map_Legend_Start(const Legend_Env& env, double x, double y) {
    Legend_Layout l = Start_Layout(env, x, y);
    l.Margin = env.Radius(2, 1, 1);
    l.Frame = env.Style().LineKind_Frame_Line;
    l.Background = env.Style().LineKind_Background;
    return l;
}

}  // namespace

std::optional<Legend_Layout> Layout_LineKind_Legend(Legend_Env& env, double x, double y) {
    const std::vector<bool>& drawn = env.Pass.Record.Used_LinePattern_Flags;
    const std::string& selection = env.Style().LineKind_Legend.Show_Flags;
    std::vector<LinePattern_Entry> list;
    const int32_t count = Get_LinePattern_List(env.Pass.Map, list);
    // These pointers refer into list, so list must not grow or be reordered from here until the
    // shapes are added.
    std::vector<const LinePattern_Entry*> listed;
    for (int32_t i = 0; i < count && static_cast<size_t>(i) < list.size(); ++i) {
        const size_t k = static_cast<size_t>(i);
        // One index serves the pattern list, the drawn flags and the selection string. The size
        // checks come before each access, so a kind beyond the end of either flag sequence is left
        // out.
        if (k < drawn.size() && drawn[k] && Check_LinePattern_Visible(list[k].Pattern) && k < selection.size() &&
            selection[k] == '1')
            listed.push_back(&list[k]);
    }
    const double h = env.Fh(), r16 = env.Radius(16, 1, 1), d = env.Radius(4.5, 1, 1);
    Legend_Layout l = Map_Legend_Start(env, x, y);
    double widest = 0;
    for (const LinePattern_Entry* e : listed) widest = std::max(widest, env.Width(e->Caption));
    l.W = widest + r16;
    l.H = h * static_cast<double>(listed.size());
    const bool zigzag = env.Style().LineKind_Legend.Line_Style == 0;
    for (size_t k = 0; k < listed.size(); ++k) {
        const double t = y + static_cast<double>(k) * h;
        if (zigzag) {
            std::vector<Device_Point> points;
            for (int j = 0; j < 4; ++j)
                points.push_back({Round_Long(x + j * d), Round_Long(t + h / 4 + (j % 2) * h / 2)});
            l.Shapes.Polyline(std::move(points), listed[k]->Pattern);
        } else {
            l.Shapes.Line(x, t + h / 2, x + 3 * d, t + h / 2, listed[k]->Pattern);
        }
        l.Shapes.Text(x + r16, t, listed[k]->Caption, 0, 0, env.Font);
    }
    return l;
}

// The first loop gathers the rows and measures them, the second places them with the stored
// heights, so the box and the content agree.
std::optional<Legend_Layout> Layout_Dummy_Point_Legend(Legend_Env& env, double x, double y) {
    const std::vector<bool>& drawn = env.Pass.Record.Drawn_Dummy_Group_Flags;
    const Map_Data& map = env.Pass.Map;
    const std::vector<Mark_Info>& marks = env.Attr().ObjectKind_Mark;
    struct Row {
        // Points into the attribute data's marks, which must stay unchanged while the rows are in
        // use.
        const Mark_Info* mark;
        std::string name;
        double rad, height;
    };
    std::vector<Row> rows;
    const double h = env.Fh();
    double c = 0, tw = 0, H = 0;
    for (size_t g = 0; g < drawn.size(); ++g) {
        if (!drawn[g] || g >= marks.size() || g >= map.ObjectKind_Data.size()) continue;
        Row r{&marks[g], map.ObjectKind_Data[g].Name, env.Radius(marks[g].Font.Size, 1, 1), 0};
        // A row is one text line high or three mark radii, whichever is more: h = 20 with radius
        // 10 gives 30, with radius 5 it gives 20.
        r.height = std::max(h, 3 * r.rad);
        c = std::max(c, 3 * r.rad);
        tw = std::max(tw, env.Width(r.name));
        H += r.height;
        rows.push_back(std::move(r));
    }
    // The gap between marks and names is added once, after the widest mark column is known; inside
    // the loop it would add up row by row.
    c += env.Radius(2, 1, 1);
    Legend_Layout l = Map_Legend_Start(env, x, y);
    l.W = tw + c;
    l.H = H;
    double yy = 0;
    for (const Row& r : rows) {
        // Here yy counts from the legend's top, so y is added only when placing. Mark and name
        // share this centre line, and the marks are centred in the common column c.
        const double yc = yy + r.height / 2;
        l.Shapes.Mark(x + c / 2, y + yc, r.rad, *r.mark);
        l.Shapes.Text(x + c, y + yc, r.name, 0, 1, env.Font);
        yy += r.height;
    }
    return l;
}
