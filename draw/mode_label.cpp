// The label sets.
#include <algorithm>
#include <cmath>

#include "attrdata/accessors.h"
#include "attrdata/layer_rows.h"
#include "attrdata/search_condition.h"
#include "common/numbers.h"
#include "common/text_split.h"
#include "draw/dataset_drawers.h"
#include "draw/marks.h"
#include "draw/mode_frame.h"
#include "draw/text_draw.h"
#include "draw/text_wrap_font.h"
#include "draw/tile_pattern.h"
#include "mapdata/time_query.h"

namespace {

// The outline pen of a label font h pixels high.
Device_Pen Outline_Pen(int32_t kind, int32_t colour, int32_t h) {
    // A tenth of the height for kind 1 and a fifth for kind 2, but at least 3 pixels: a height of
    // 40 gives 4 and 8, a height of 20 gives 3 and 4.
    if (kind == 1) return Device_Pen::Solid(colour, std::max(h / 10, 3));
    if (kind == 2) return Device_Pen::Solid(colour, std::max(h / 5, 3));
    return Device_Pen::None();
}

}  // namespace

std::string Label_Data_Text(const Map_Draw_Pass& pass, const LabelDataSet& set, int32_t item, int32_t row,
                            int32_t layer) {
    const Attribute_Data& ad = pass.Attr;
    std::string text = set.Item_Name_Flag ? Get_Data_Title(ad, item, layer) + "：" : std::string();
    // A missing value gives the legend's text, after the title if there is one, when missing
    // values are shown; otherwise the result is empty, without even the title.
    if (Check_Missing_Value(ad, item, row, layer)) {
        if (pass.Style.Missing_Legend.Show == -1) return text + pass.Style.Missing_Legend.Label_Text;
        return std::string();
    }
    switch (Get_Data_Kind(ad, item, layer)) {
    case Data_Category: return text + Get_Data_CategoryName(ad, item, row, layer);
    case Data_String: return text + Get_Data_String(ad, item, row, layer);
    default:
        text += Format_Number_Auto(Get_Data_Value(ad, item, row, layer), pass.Style.Comma_Flag);
        if (set.Unit_Flag) text += Get_Data_Unit(ad, item, layer);
        return text;
    }
}

namespace {

// A dummy label: the mark (when asked for) and the name below it.
void Draw_Dummy_Label(Map_Draw_Pass& pass, const LabelDataSet& set, float x, float y, const std::string& name,
                      const Font_Info& font, int32_t r) {
    int32_t sx = 0, sy = 0;
    MapXY_to_ScrXY(pass.Ctx, x, y, sx, sy);
    int32_t d = 0;
    if (set.Mark_Flag) {
        Draw_Label_Mark(pass, set, sx, sy, r);
        // The name moves down by 4 * r to clear the mark, 20 pixels for r = 5; the rows' texts
        // keep the same distance through below_mark.
        d = 4 * r;
    }
    Draw_Text(sx, sy + d, name, 1, 0, font, pass.DC, 0, set.Fringe, set.Fringe_Color);
}

// The lines of every row of one block (names or data) with the font.
struct Label_Block {
    // Lines is one flat list, so a row's lines are found only by adding up Count over the rows
    // before it.
    QFont Font;
    int32_t Line_Height = 0;
    std::vector<int32_t> Count;      // per row
    std::vector<std::string> Lines;  // all rows' lines in row order
};

}  // namespace

void Draw_Label_Mark(Map_Draw_Pass& pass, const LabelDataSet& set, int32_t x, int32_t y, int32_t r) {
    if (!Symbol_Box_In_View(pass, x, y, r)) return;
    Draw_Mark(x, y, r, set.Mark, pass.DC, 0);
}

// Works in steps that share skip, a flag per row: dummies first, then the anchors, the rows to
// leave out, the wrapped text of both blocks, the boxes, and at last marks, names and data. The
// text has to be wrapped before the boxes, whose height depends on the line counts, and the boxes
// come before the drawing, which takes its positions from them.
void Draw_Label_Set(Map_Draw_Pass& pass, int32_t layer, int32_t dataset) {
    const Attribute_Data& ad = pass.Attr;
    const Map_Data& map = pass.Map;
    const Layer_Data& ly = ad.Layers[layer];
    const size_t index = static_cast<size_t>(ly.Label.First + dataset);
    // Tested before the frame is opened, so a number outside the layer's sets draws nothing. The
    // sign is tested by itself because the index was already cast to an unsigned type.
    if (dataset < 0 || dataset >= ly.Label.Num || index >= ad.Label_DataSets.size()) return;
    Mode_Frame frame(pass, layer);
    const LabelDataSet set = ad.Label_DataSets[index];
    const Draw_Context& c = pass.Ctx;
    int32_t W = Size_to_Pixel(c, set.Max_Width);
    const int32_t r = Get_Circle_Radius(c, set.Mark.Font.Size, 1, 1);
    const int32_t n = std::max(ly.Object_Num, 0);

    if (set.Dummy_Flag)
        for (int32_t i = 0; i < ly.Dummy_Num && static_cast<size_t>(i) < ly.Dummy_Objects.size(); ++i) {
            const Dummy_Object& o = ly.Dummy_Objects[static_cast<size_t>(i)];
            Draw_Dummy_Label(pass, set, o.Point.X, o.Point.Y, o.Name, set.Dummy_Font, r);
        }
    // Unlike Dummy_Objects, these come from the map: an object is labelled when its Kind is
    // switched on in Dummy_Group and it has a centre point at the layer's date.
    if (set.DummyGroup_Flag && Check_Layer_DummyGroup(ad, layer))
        for (int32_t o = 0; o < map.Current_Map_Info.Object_Num; ++o) {
            const int32_t g = map.Object_Data[static_cast<size_t>(o)].Kind;
            if (g < 0 || static_cast<size_t>(g) >= ly.Dummy_Group.size() || !ly.Dummy_Group[static_cast<size_t>(g)])
                continue;
            float x = 0, y = 0;
            if (!Get_CenterPoint_at_Time(map, o, ly.Date, x, y)) continue;
            std::string n1, n2, full;
            Get_Object_Name_at_Time(map, o, ly.Date, n1, n2, full);
            // The preferred name gives way to the other one when it is empty.
            const std::string& name = set.Name1_Priority == 1 ? (n1.empty() ? n2 : n1) : (n2.empty() ? n1 : n2);
            Draw_Dummy_Label(pass, set, x, y, name, set.DummyGroup_Font, r);
        }

    std::vector<Device_Point> anchor(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const Point_Data& lp = ad.Layer_Objects[static_cast<size_t>(ly.First_Object + i)].Label_Point;
        anchor[static_cast<size_t>(i)] = MapPoint_to_ScrPoint(c, lp.X, lp.Y);
    }
    // The items shown; numbers the layer does not have are passed over.
    std::vector<int32_t> items;
    std::vector<std::string> pieces;
    if (Split_Line_Data(set.Data_Items, 2, pieces) > 0)
        for (const std::string& piece : pieces) {
            const double v = Parse_Data_Number(piece);
            // In a layer of 10 items, 2.5 and 12 are dropped. Order and repeats are kept, so an
            // item listed twice gives two texts.
            if (v >= 0 && v < ly.Item_Num && v == std::floor(v)) items.push_back(static_cast<int32_t>(v));
        }
    const size_t K = items.size();
    std::vector<bool> skip(static_cast<size_t>(n), false);
    // A row is left out when every shown item is missing for it or when it fails
    // Check_Object_Condition. With no data to show, neither test is made and no row is left out
    // here.
    if (set.Data_Flag && K > 0) {
        std::vector<std::vector<bool>> missing;
        for (int32_t it : items) missing.push_back(Get_Missing_Flags(ad, it, layer));
        for (int32_t i = 0; i < n; ++i) {
            bool all = true;
            for (size_t k = 0; k < K && all; ++k) all = missing[k][static_cast<size_t>(i)];
            skip[static_cast<size_t>(i)] = all || !Check_Object_Condition(ad, i, layer);
        }
    }
    Progress_Scope progress(pass, 4);
    progress.Set(1);

    auto make_block = [&](const Font_Info& font, bool wrap, auto&& texts_of_row) {
        Label_Block b;
        b.Font = Make_Draw_Font(font, Size_to_Pixel(c, font.Size));
        b.Count.assign(static_cast<size_t>(n), 0);
        const QFont_Measurer measurer(b.Font, pass.DC.Painter().device());
        std::vector<std::string> lines;
        for (int32_t i = 0; i < n; ++i) {
            // A skipped row keeps count 0 and adds no lines, which keeps Count and Lines in step.
            if (skip[static_cast<size_t>(i)]) continue;
            for (const std::string& text : texts_of_row(i)) {
                // Copied afresh for each text, so a change to w cannot carry over to the next one.
                int32_t w = W;
                const int32_t k = Divide_Text_by_Width(text, wrap, w, b.Line_Height, lines, measurer);
                b.Lines.insert(b.Lines.end(), lines.begin(), lines.begin() + k);
                b.Count[static_cast<size_t>(i)] += k;
            }
        }
        return b;
    };
    Label_Block data, names;
    // A block that is switched off still needs its counts: with count 0 and line height 0 it adds
    // nothing to the box height or to the start of the data block.
    data.Count.assign(static_cast<size_t>(n), 0);
    names.Count = data.Count;
    if (set.Data_Flag)
        data = make_block(set.Data_Font, set.Data_Wrap, [&](int32_t row) {
            std::vector<std::string> texts;
            for (int32_t it : items) texts.push_back(Label_Data_Text(pass, set, it, row, layer));
            return texts;
        });
    progress.Set(2);
    if (set.Name_Flag)
        names = make_block(set.Name_Font, set.Name_Wrap, [&](int32_t row) {
            return std::vector<std::string>{ad.Layer_Objects[static_cast<size_t>(ly.First_Object + row)].Name};
        });

    // A column of two boxes W wide: centred on the anchor, or below the mark.
    std::vector<Rect_Long_Data> box(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        if (skip[static_cast<size_t>(i)]) continue;
        const Device_Point a = anchor[static_cast<size_t>(i)];
        const int32_t H = data.Line_Height * data.Count[static_cast<size_t>(i)] +
                          names.Line_Height * names.Count[static_cast<size_t>(i)];
        const int32_t left = Round_Long(a.X - W / 2.0);
        // Without a mark the text is centred on the anchor by height: H 60 at y 300 starts at 270.
        // With a mark the box starts at the anchor, and draw_block adds the room for the mark.
        const int32_t top = set.Mark_Flag ? a.Y : Round_Long(a.Y - H / 2.0);
        const Rect_Long_Data b{left, top, left + W, top + 2 * H};
        if (Check_Rect_Relation_Long(b, pass.View().Device_Rect) == -1) {
            skip[static_cast<size_t>(i)] = true;
            continue;
        }
        box[static_cast<size_t>(i)] = b;
        Set_Object_Drawn(pass, i, layer);
    }
    progress.Set(3);
    if (set.Mark_Flag)
        for (int32_t i = 0; i < n; ++i)
            if (!skip[static_cast<size_t>(i)])
                Draw_Label_Mark(pass, set, anchor[static_cast<size_t>(i)].X, anchor[static_cast<size_t>(i)].Y, r);

    const int32_t below_mark = set.Mark_Flag ? 4 * r : 0;
    auto draw_block = [&](const Label_Block& b, const Font_Info& font, const Tile_Pattern& back, bool data_block) {
        const Device_Pen pen = Outline_Pen(set.Fringe, set.Fringe_Color, Size_to_Pixel(c, font.Size));
        size_t at = 0;
        for (int32_t i = 0; i < n; ++i) {
            const int32_t count = b.Count[static_cast<size_t>(i)];
            const size_t first = at;
            // The position moves on before the skip test, because a row found out of view after
            // the blocks were made still owns lines in b.Lines; skipping first would give its text
            // to the rows after it.
            at += static_cast<size_t>(count);
            if (skip[static_cast<size_t>(i)]) continue;
            if (data_block) Set_Object_Drawn(pass, i, layer);
            const Rect_Long_Data& bx = box[static_cast<size_t>(i)];
            // Data starts below the names: 2 name lines of 15 pixels put it 30 lower.
            int32_t y =
                bx.Top + below_mark + (data_block ? names.Line_Height * names.Count[static_cast<size_t>(i)] : 0);
            // The background comes first, one box behind all of the row's lines, or it would cover
            // the text.
            Draw_Tile_Box(bx.Left - 1, y - 1, bx.Right, y + b.Line_Height * count, 0, set.Frame_Line, back, pass.DC, 0);
            for (size_t k = first; k < at; ++k) {
                Draw_Text_Lines(anchor[static_cast<size_t>(i)].X, y, b.Lines[k], 1, 0, font, b.Font, pen, pass.DC, 0,
                                set.Fringe);
                y += b.Line_Height;
            }
        }
    };
    if (set.Name_Flag) draw_block(names, set.Name_Font, set.Name_Back, false);
    if (set.Data_Flag) draw_block(data, set.Data_Font, set.Data_Back, true);
}
