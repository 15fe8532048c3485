// The working line's vertex actions and page state, and the picking
// indexes of the editing panel.
#include <algorithm>
#include <cmath>

#include "common/numbers.h"
#include "common/text_split.h"
#include "editor/editor_host.h"
#include "editor/editor_state.h"
#include "editpanel/panel_port.h"
#include "editpanel/session_parts.h"
#include "mapdata/distance.h"
#include "mapdata/line_joining.h"
#include "mapdata/line_topology.h"
#include "mapdata/map_build.h"
#include "mapdata/map_rect.h"
#include "mapdata/polygon.h"
#include "mapdata/projection.h"
#include "mapdata/time_query.h"

namespace {

constexpr const char* Newline = "\r\n";

}  // namespace

// ---- the working object ---------------------------------------------------------

const char* Object_Shape_Word(int32_t shape) {
    // An unknown shape gives an empty word, which Property_Text tests to leave out the blank line
    // after it.
    switch (shape) {
        case Shape_Polygon: return "面";
        case Shape_Line: return "線";
        case Shape_Point: return "点";
        default: return "";
    }
}

// Type 3 is the closed line, which Renew_Page_Info and Make_Loop test by number. A type outside 0
// to 3 gives an empty text instead of reading past the table.
const char* Line_Connect_Text(int32_t type) {
    static const char* const texts[] = {"非結節点", "片結節点", "両結節点", "ループ"};
    return type >= 0 && type <= 3 ? texts[type] : "";
}

// The editor's Targets hold the group type in force; Edit_ObjGroupType is a copy that
// Set_Group_Type and State bring into step.
int32_t Working_Object::Group_Type() const { return host_.Editor_State().Targets.ObjGroupType; }

void Working_Object::Set_Group_Type(int32_t type) {
    host_.Editor_State().Targets.ObjGroupType = type;
    Edit_ObjGroupType = type;
}

// Refreshes the copied group type before handing out the state, because Targets can change without
// passing through Set_Group_Type.
Edit_Object_State& Working_Object::State() {
    Edit_ObjGroupType = Group_Type();
    return *this;
}

// Tells whether each name period lies within the time covered by the representative points. Their
// periods are first joined into spans, then each name must fit into one span. An object without
// names passes; one with names but no representative points fails.
bool Working_Object::Check_Name_CorePoint_Periods() const {
    const Map_Object& o = host_.Edited_Map().Edit_Object;
    struct Span {
        int32_t S, E;
    };
    std::vector<Span> spans;
    const int32_t c = std::min<int32_t>(o.Center_Num, int32_t(o.Center.size()));
    for (int32_t i = 0; i < c; ++i) {
        const CenterPoint_Time& p = o.Center[size_t(i)];
        // Joins a period that starts the day after the previous one ends: periods up to 31 March
        // and from 1 April become one span, so a name running across that change still fits. Only
        // neighbours in array order are joined, and an open end (-1) is not extended.
        if (!spans.empty() && spans.back().E != -1 && p.Start != -1 && Next_Day(spans.back().E) == p.Start)
            spans.back().E = p.End;
        else
            spans.push_back({p.Start, p.End});
    }
    const int32_t nn = std::min<int32_t>(o.Name_Num, int32_t(o.Names.size()));
    for (int32_t i = 0; i < nn; ++i) {
        // A name with both dates open needs a span whose start is open too; a start date alone is
        // tested as a one-day period.
        const Object_Name_Time& n = o.Names[size_t(i)];
        bool inside = false;
        for (const Span& s : spans)
            // A name period without an end counts as inside once its start is.
            if (Check_TimeSpan_Inside(n.Start, n.End == -1 ? n.Start : n.End, s.S, s.E) &&
                (n.End != -1 || n.Start != -1 || s.S == -1)) {
                inside = true;
                break;
            }
        if (!inside) return false;
    }
    return true;
}

std::string Working_Object::Property_Text() {
    Map_Data& m = host_.Edited_Map();
    Map_Object& o = m.Edit_Object;
    // More than a read: the shape is worked out again and stored in the edited object, since the
    // shape word and the polygon count below depend on it.
    o.Shape = int16_t(Get_Object_Shape_AllTime(m, -1));
    const bool ts = host_.Editor_State().TimeSpaceMode_Flag;
    const int32_t g = o.Kind;
    const bool has_g = g >= 0 && g < m.Current_Map_Info.ObjectKind_Num;
    // Stands in for the group when Kind is out of range, so G can be read below without a further
    // check.
    static const Object_Kind none;
    const Object_Kind& G = has_g ? m.ObjectKind_Data[size_t(g)] : none;
    const bool aggr = G.Type == ObjGroup_Aggregated;
    std::string t;
    auto line = [&](const std::string& s) { t += s + Newline; };
    line("オブジェクト番号：" + std::to_string(Edit_Object_Number));
    if (!ts)
        line("オブジェクト名：" +
             (o.Names.empty() ? std::string() : Get_ObjectName_String(o.Names[0].Name1, o.Names[0].Name2)));
    line(std::string("オブジェクトタイプ：") + (aggr ? "集成オブジェクト" : "通常のオブジェクト"));
    line("");
    const char* w = Object_Shape_Word(o.Shape);
    line(std::string("形状：") + w);
    if (*w) line("");
    if (G.DefAttr_Num > 0) {
        line("初期属性データ");
        std::vector<std::string> values;
        size_t start = 0;
        // Splits at tabs and keeps empty fields, so value i stays with attribute i: two tabs in a
        // row give an empty value between them, and an empty text gives one empty value.
        for (;;) {
            const size_t p = o.DefAttr_Data.find('\t', start);
            values.push_back(o.DefAttr_Data.substr(start, p == std::string::npos ? std::string::npos : p - start));
            if (p == std::string::npos) break;
            start = p + 1;
        }
        for (int32_t i = 0; i < G.DefAttr_Num && i < int32_t(G.DefAttr.size()); ++i) {
            const DefAttr_Item& it = G.DefAttr[size_t(i)];
            std::string s = "　" + it.Title + "：" + (size_t(i) < values.size() ? values[size_t(i)] : std::string());
            const std::string up = Upper_Ascii(it.Unit);
            // CAT and STR, in upper or lower case, are not printed after the value as a unit.
            if (!it.Unit.empty() && up != "CAT" && up != "STR") s += "(" + it.Unit + ")";
            line(s);
        }
        line("");
    } else {
        line("初期属性データ：なし");
        line("");
    }
    if (ts) {
        line("オブジェクト名の設定数：" + std::to_string(o.Name_Num));
        for (int32_t i = 0; i < o.Name_Num && i < int32_t(o.Names.size()); ++i)
            line(Get_ObjectNameTime_String(o.Names[size_t(i)]));
        line("");
        line("代表点の設定数：" + std::to_string(o.Center_Num));
        for (int32_t i = 0; i < o.Center_Num && i < int32_t(o.Center.size()); ++i)
            line(Get_CenterPointTime_String(o.Center[size_t(i)], i));
        line("");
        line("オブジェクトの継承先:" + std::to_string(o.Succession_Num));
        for (int32_t i = 0; i < o.Succession_Num && i < int32_t(o.Succession.size()); ++i) {
            const Object_Succession& s = o.Succession[size_t(i)];
            std::string n1, n2, full;
            // When no name is found for that date the line is still written, with the name left
            // empty.
            if (s.Number >= 0 && s.Number < m.Current_Map_Info.Object_Num)
                if (!Get_Object_Name_at_Time(m, s.Number, s.Date, n1, n2, full)) full.clear();
            line((s.Date == -1 ? std::string("未設定") : Get_Date_String(s.Date)) + "　" + full + "へ継承");
        }
        line("");
        std::vector<Succession_Object_Item> inc;
        const int32_t k = Edit_Object_Number < m.Current_Map_Info.Object_Num
                              ? Get_Succession_Objects(m, Edit_Object_Number, inc)
                              : 0;
        if (k > 0) {
            line("オブジェクトの編入:");
            for (int32_t i = 0; i < k; ++i)
                line(Get_Date_String(inc[size_t(i)].Date) + "　" + inc[size_t(i)].Name + (inc[size_t(i)].Part ? "の一部" : "") +
                     "を編入");
        } else {
            line("オブジェクトの編入:0");
        }
        line("");
    }
    line("");
    // The loops over elements stop at the shorter of the count and the array, while the printed
    // totals show Element_Num itself.
    const int32_t en = std::min<int32_t>(o.Element_Num, int32_t(o.Element.size()));
    if (aggr) {
        line("構成オブジェクト数：" + std::to_string(o.Element_Num));
        line("構成オブジェクト:");
        for (int32_t i = 0; i < en; ++i) {
            const int32_t mo = o.Element[size_t(i)].Number;
            std::string name;
            if (mo >= 0 && mo < m.Current_Map_Info.Object_Num && !m.Object_Data[size_t(mo)].Names.empty())
                name = m.Object_Data[size_t(mo)].Names[0].Name1;
            t += name;
            // Four names to a row: indexes 3, 7 and 11 end a row, the others are followed by a
            // blank.
            t += i % 4 == 3 ? Newline : std::string(" ");
        }
    } else if (en > 0) {
        line("使用ライン数：" + std::to_string(o.Element_Num));
        line("使用ライン番号:");
        for (int32_t i = 0; i < en; ++i) {
            t += std::to_string(o.Element[size_t(i)].Number);
            t += i % 4 == 3 ? Newline : std::string(" ");
        }
        t += Newline;
        if (o.Shape == Shape_Polygon && !ts) t += "構成ポリゴン数：" + std::to_string(Make_Object_Loops(m, -1, -1));
    }
    t += Newline;
    std::vector<Object_Element> cont;
    // The search is made only for a number that names a stored object; for others the section is
    // left out.
    const int32_t c = Edit_Object_Number >= 0 && Edit_Object_Number < m.Current_Map_Info.Object_Num
                          ? Get_AggrObjs_Containing(m, Edit_Object_Number, cont)
                          : 0;
    if (c > 0) {
        line("集成オブジェクトの構成要素として使用しているオブジェクト");
        for (int32_t i = 0; i < c; ++i) {
            const int32_t a = cont[size_t(i)].Number;
            if (a < 0 || a >= m.Current_Map_Info.Object_Num) continue;
            const Map_Object& ao = m.Object_Data[size_t(a)];
            const std::string gname =
                ao.Kind >= 0 && ao.Kind < m.Current_Map_Info.ObjectKind_Num ? m.ObjectKind_Data[size_t(ao.Kind)].Name : "";
            line(gname + ":" + (ao.Names.empty() ? std::string() : ao.Names[0].Name1));
        }
        line("");
    }
    return t;
}

// The shape functions also hand back a point through x and y, which is passed on only when the
// shape comes out as a line. Otherwise g keeps its old value and the result is false.
bool Working_Object::Gap_Point(Point_Data& g) const {
    const Map_Data& m = host_.Edited_Map();
    float x = 0, y = 0;
    const int32_t sh = host_.Editor_State().TimeSpaceMode_Flag ? Get_Object_Shape_AllTime(m, -1, &x, &y)
                                                              : Get_Object_Shape_at_Time(m, -1, &x, &y, -1);
    if (sh != Shape_Line) return false;
    g = {x, y};
    return true;
}

// ---- the working line -----------------------------------------------------------

void Working_Line::Renew_Page_Info() {
    // Builds the page state anew from the working line and replaces the old one whole, so nothing
    // stale is left. It has to run after a change to the line's ends or kinds, as Make_Loop,
    // Node_Picked_End and Split_Line do.
    Map_Data& m = host_.Edited_Map();
    const Map_Line& l = m.Edit_Line;
    Line_Page_Info_Data p;
    if (host_.Editor_State().TimeSpaceMode_Flag) {
        for (int32_t i = 0; i < l.Kind_Num && i < int32_t(l.Kind.size()); ++i)
            p.Kind_Times.push_back(Get_LineKindTime_String(m, l.Kind[size_t(i)]));
    } else if (!l.Kind.empty()) {
        // Outside time-space mode the page shows a single kind, taken from the first entry; what
        // Chosen_Kind held before is overwritten.
        Chosen_Kind = l.Kind[0].Kind;
    }
    // A line without kinds gets -1, which fails the range test and disables the kind choice. A
    // kind whose Mesh is not -1 disables it as well.
    const int32_t k = l.Kind.empty() ? -1 : l.Kind[0].Kind;
    p.Kind_Enabled = k >= 0 && k < m.Current_Map_Info.LineKind_Num && m.LineKind_Data[size_t(k)].Mesh == -1;
    const int32_t t = Get_Line_Connect_Type(m, Number, -1);
    p.Connect_Type = t;
    p.Loop_Caption = t == 3 ? "ループ化解除" : "ループ化";
    p.End_Text = std::string("両端部：") + Line_Connect_Text(t);
    // The buttons follow from the end state. Type 1 (one end on a node) allows node and divide
    // without moving the focus; type 2 (both ends) allows neither and puts the focus on
    // registering; type 3 (loop) allows node but not divide.
    p.Node_Enabled = t != 2;
    p.Focus_Register = t == 2 || t == 3;
    p.Divide_Enabled = t == 0 || t == 1;
    Page_Info = p;
    page_ = Page_Line;
}

std::string Working_Line::Property_Text() {
    Map_Data& m = host_.Edited_Map();
    Map_Line& l = m.Edit_Line;
    std::string t;
    auto line = [&](const std::string& s) { t += s + Newline; };
    line("ライン番号：" + std::to_string(Number));
    line("ポイント数：" + std::to_string(l.Point_Num));
    std::vector<int32_t> users;
    // A number outside the stored lines is not looked up and counts as used by no object.
    const int32_t u = Number >= 0 && Number < m.Current_Map_Info.Line_Num
                          ? Get_Objects_Using_Line(m, Number, users)
                          : 0;
    // The fresh count is also stored in the working line, so calling this changes it.
    l.Use_Num = u;
    line("使用回数：" + std::to_string(u));
    for (int32_t i = 0; i < u; ++i) {
        const Map_Object& o = m.Object_Data[size_t(users[size_t(i)])];
        // The last name in the list is shown here, where the object's own text shows the first; -1
        // means there is none.
        const int32_t last = std::min<int32_t>(o.Name_Num, int32_t(o.Names.size())) - 1;
        line("　オブジェクト番号" + std::to_string(users[size_t(i)]) + "：" +
             (last >= 0 ? o.Names[size_t(last)].Name1 : std::string()));
    }
    const Map_Info& h = m.Current_Map_Info;
    // The test for a positive scale also guards the division by Scale_Value below.
    if (h.Scale_Value > 0 && m.Map_Precision.Distance_Precision == 0) {
        double len = 0;
        const int32_t n = Line_Vertex_Count(l);
        for (int32_t i = 0; i + 1 < n; ++i) {
            const Point_Data& a = l.Points[size_t(i)];
            const Point_Data& b = l.Points[size_t(i + 1)];
            // Latitude and longitude maps get each segment's length from a function that is handed
            // the map information; on other maps the plain distance is divided by the scale.
            len += h.Coordinate.System == System_LatLong ? Get_Distance_IdoKedo(a.X, a.Y, b.X, b.Y, h)
                                                         : Get_Distance_Point(a, b) / h.Scale_Value;
        }
        int32_t ints = 0, decs = 0;
        Get_Digit_Count(len, ints, decs);
        // Holds the length to five digits in all: 3 integer digits and 4 decimals become 3 and 2,
        // while 6 integer digits leave no decimals.
        if (ints + decs > 5) decs = std::max(0, 5 - ints);
        std::string s = Format_Number_Width(len, ints, decs, 0);
        const size_t b = s.find_first_not_of(' ');
        // Strips the leading blanks of the formatted number. A text of blanks only is kept as it
        // is, because substr from npos would throw.
        line("長さ：" + (b == std::string::npos ? s : s.substr(b)) + h.Scale_Unit);
    }
    line(std::string("両端部：") + Line_Connect_Text(Get_Line_Connect_Type(m, Number, -1)));
    t += Newline;
    return t;
}

// Works out End_Connect again for the stored lines whose first or last vertex lies on one of the
// points. It must run after the geometry has been stored, since the state is read from the map. A
// skip of -1 leaves out no line.
void Working_Line::Update_Touching_Lines(const std::vector<Point_Data>& points, int32_t skip) {
    Map_Data& m = host_.Edited_Map();
    for (int32_t i = 0; i < m.Current_Map_Info.Line_Num; ++i) {
        if (i == skip) continue;
        Map_Line& l = m.Line_Data[size_t(i)];
        const int32_t n = Line_Vertex_Count(l);
        if (n == 0) continue;
        bool touch = false;
        for (const Point_Data& p : points) touch = touch || Same_Point(p, l.Points[0]) || Same_Point(p, l.Points[size_t(n - 1)]);
        if (!touch) continue;
        const int16_t t = int16_t(Get_Line_Connect_Type(m, i, 0));
        // An unchanged state ends the work here, so the line check runs only for lines whose state
        // really changed.
        if (t == l.End_Connect) continue;
        l.End_Connect = t;
        EditedLineCheckOne(m, host_.Editor_State().Targets, i);
    }
}

// A chosen vertex takes precedence over a chosen segment, and with neither all entries stay off.
// On a line of 5 vertices, 1 to 3 switch on entries 0, 1 and 6, the ends 0 and 4 switch on entries
// 2 and 3, and segments 0 to 3 switch on entries 4 and 5.
std::array<bool, 7> Working_Line::Menu_Enabled() const {
    const Map_Data& m = host_.Edited_Map();
    const int32_t n = Line_Vertex_Count(m.Edit_Line);
    std::array<bool, 7> e{};
    const int32_t p = Selected_Point;
    if (p >= 0 && p < n) {
        const bool inner = p > 0 && p < n - 1;
        e[0] = inner;
        // Also needs a line already stored in the map, as Split_Line does.
        e[1] = inner && Number < m.Current_Map_Info.Line_Num;
        e[2] = !inner;
        e[3] = !inner;
        e[6] = inner;
    } else if (Selected_Segment >= 0 && Selected_Segment < n - 1) {
        e[4] = e[5] = true;
    }
    return e;
}

// The page is renewed whether or not a node was found.
void Working_Line::Node_Picked_End() {
    Make_End_Node();
    Renew_Page_Info();
}

void Working_Line::Delete_Line_Point() {
    Map_Line& l = host_.Edited_Map().Edit_Line;
    const int32_t n = Line_Vertex_Count(l);
    const int32_t p = Selected_Point;
    if (p <= 0 || p >= n - 1) return;  // only inner vertices: the line keeps its two ends
    l.Points.erase(l.Points.begin() + p);
    // The count is kept apart from the array, so it has to be lowered together with the erase.
    l.Point_Num = n - 1;
}

// Puts k vertices, 1 to 5, at equal distances into the chosen segment; other values of k do
// nothing. Between X 0 and X 12 with k = 3 the step is 12 / 4 = 3, which gives vertices at 3, 6
// and 9.
void Working_Line::Insert_LinePoint(int32_t k) {
    Map_Line& l = host_.Edited_Map().Edit_Line;
    const int32_t n = Line_Vertex_Count(l);
    const int32_t s = Selected_Segment;
    if (s < 0 || s >= n - 1 || k < 1 || k > 5) return;
    // Drops entries beyond the vertices in use, so that the array length matches n + k after the
    // insertion.
    l.Points.resize(size_t(n));
    const Point_Data a = l.Points[size_t(s)], b = l.Points[size_t(s + 1)];
    const float dx = (b.X - a.X) / float(k + 1), dy = (b.Y - a.Y) / float(k + 1);
    std::vector<Point_Data> add;
    for (int32_t j = 1; j <= k; ++j) add.push_back({a.X + float(j) * dx, a.Y + float(j) * dy});
    l.Points.insert(l.Points.begin() + s + 1, add.begin(), add.end());
    l.Point_Num = n + k;
}

// Works both ways: a closed line is opened, an open one is closed by moving the selected end onto
// the other end. The number of vertices does not change.
void Working_Line::Make_Loop() {
    Map_Data& m = host_.Edited_Map();
    Map_Line& l = m.Edit_Line;
    const int32_t n = Line_Vertex_Count(l);
    if (n < 2) return;
    if (Get_Line_Connect_Type(m, Number, -1) == 3) {
        // Opens the loop by moving the first vertex halfway to the second: (0,0) followed by
        // (10,4) becomes (5,2), while the last vertex stays at (0,0).
        l.Points[0] = {(l.Points[0].X + l.Points[1].X) / 2, (l.Points[0].Y + l.Points[1].Y) / 2};
    } else {
        // Closing a line of two vertices would put both on one spot and leave it without length.
        if (n < 3) {
            port_.Tell("ループ化できるのは３ポイント以上のラインです。", true, true);
            return;
        }
        // The selected end is the one that moves. With an inner vertex or none selected nothing
        // changes and the page is not renewed.
        if (Selected_Point == 0)
            l.Points[0] = l.Points[size_t(n - 1)];
        else if (Selected_Point == n - 1)
            l.Points[size_t(n - 1)] = l.Points[0];
        else
            return;
    }
    Renew_Page_Info();
}

// Moves the selected end of the working line onto the nearest end of another stored line. False,
// with the line unchanged, when an inner vertex is selected or no end is near enough.
bool Working_Line::Make_End_Node() {
    Map_Data& m = host_.Edited_Map();
    Map_Line& l = m.Edit_Line;
    const int32_t n = Line_Vertex_Count(l);
    const int32_t e = Selected_Point;
    if (n < 2 || (e != 0 && e != n - 1)) return false;
    const int32_t o = e != 0 ? 0 : n - 1;
    const Point_Data P = l.Points[size_t(e)], Q = l.Points[size_t(o)];
    const Rect_Data v = host_.Visible_Map_Rect();
    // The search starts with the width of the visible map as its radius and narrows to the best
    // distance so far: with a width of 100, ends found at 40 and then 25 leave 25. Zooming in
    // therefore shortens the reach. Of two ends equally far, the later one wins.
    double r = double(v.X2) - double(v.X1);
    bool found = false;
    Point_Data cand{};
    for (int32_t i = 0; i < m.Current_Map_Info.Line_Num; ++i) {
        // The stored version of this line is passed over, or its own old end could be taken as the
        // nearest node.
        if (i == Number) continue;
        const Map_Line& x = m.Line_Data[size_t(i)];
        const int32_t xn = Line_Vertex_Count(x);
        if (xn == 0) continue;
        for (const Point_Data& c : {x.Points[0], x.Points[size_t(xn - 1)]}) {
            const double d = Get_Distance_Point(P, c);
            if (d <= r) {
                r = d;
                cand = c;
                found = true;
            }
        }
    }
    if (!found) {
        port_.Tell("付近に結節点がありません。", true);
        return false;
    }
    // When both ends were on one spot, the other end moves along, so that a closed line stays
    // closed. P and Q are copies taken before either end is changed.
    if (Same_PointRec(P, Q)) l.Points[size_t(o)] = cand;
    l.Points[size_t(e)] = cand;
    return true;
}

void Working_Line::Reverse_Line() {
    Map_Line& l = host_.Edited_Map().Edit_Line;
    const int32_t n = Line_Vertex_Count(l);
    // Turns only the vertices in use. Vertex i becomes vertex n - 1 - i, so an index taken before
    // the call names a different vertex afterwards.
    std::reverse(l.Points.begin(), l.Points.begin() + n);
}

// Moves the selected vertex onto the nearest inner vertex of the same line; the number of vertices
// stays the same, so two then share one position.
void Working_Line::Nearest_Vertex() {
    Map_Line& l = host_.Edited_Map().Edit_Line;
    const int32_t n = Line_Vertex_Count(l);
    const int32_t p = Selected_Point;
    if (p < 0 || p >= n) return;
    int32_t best = -1;
    double bd = 0;
    // The two ends are not candidates, so a line with no other inner vertex is left unchanged. Of
    // two equally near vertices the lower index wins.
    for (int32_t i = 1; i <= n - 2; ++i) {
        if (i == p) continue;
        const double d = Get_Distance_Point(l.Points[size_t(p)], l.Points[size_t(i)]);
        if (best < 0 || d < bd) {
            best = i;
            bd = d;
        }
    }
    if (best >= 0) l.Points[size_t(p)] = l.Points[size_t(best)];
}

// Stores the working line and divides it at the selected inner vertex, then brings the picking
// index, the map's extent, the end states and the page up to date. Only a line already in the map
// can be split, and nothing is changed before the user agrees.
void Working_Line::Split_Line() {
    Map_Data& m = host_.Edited_Map();
    const int32_t n = Number;
    const int32_t vn = Line_Vertex_Count(m.Edit_Line);
    if (n < 0 || n >= m.Current_Map_Info.Line_Num || Selected_Point <= 0 || Selected_Point >= vn - 1) return;
    if (!port_.Yes(std::string("分割後のラインが登録され、関係するオブジェクトも変更されます。") + Newline + "よろしいですか？",
                   true))
        return;
    Map_Line& w = m.Edit_Line;
    // The kind chosen on the page is written into the working copy before that is stored, or the
    // split would keep the old kind. In time-space mode the kinds have periods, and the single
    // choice is not used.
    if (!host_.Editor_State().TimeSpaceMode_Flag && !w.Kind.empty() && Chosen_Kind >= 0 &&
        Chosen_Kind < m.Current_Map_Info.LineKind_Num)
        w.Kind[0].Kind = Chosen_Kind;
    // Removed from both indexes, since the line may be in either one.
    picking_.Edit_Lines.RemoveObject_byTag(n);
    picking_.Other_Lines.RemoveObject_byTag(n);
    // The lines at the stored line's old ends, at the working copy's ends
    // and at the split vertex get their end states again afterwards.
    std::vector<Point_Data> ends;
    // Gathered before the working copy is stored over line n, because the old ends could not be
    // read any more afterwards.
    for (const Map_Line* l : {&m.Line_Data[size_t(n)], &w}) {
        const int32_t c = Line_Vertex_Count(*l);
        if (c > 0) ends.push_back(l->Points[0]), ends.push_back(l->Points[size_t(c - 1)]);
    }
    ends.push_back(w.Points[size_t(Selected_Point)]);
    Set_Line_from_Buffer(m, n);
    if (!Divide_Line(m, n, Selected_Point)) return;
    const int32_t added = m.Current_Map_Info.Line_Num - 1;
    for (int32_t t : {n, added}) {
        const Map_Line& l = m.Line_Data[size_t(t)];
        picking_.Edit_Lines.AddLine(Line_Vertex_Count(l), l.Points.data(), t);
        // The stored parts may reach past the map's extent: it grows.
        Extend_Rect_by_Rect(l.Rect, m.Current_Map_Info.Extent);
    }
    // Both parts are added first and the index is refreshed once for the two.
    picking_.Edit_Lines.Refresh();
    // No line is skipped here, because the two parts themselves need new end states as well.
    Update_Touching_Lines(ends, -1);
    // The split vertex is now an end of both parts, so the old index must not be used again.
    Selected_Point = -1;
    Renew_Page_Info();
}

// ---- picking indexes ------------------------------------------------------------

void Picking_Indexes::Make_Line_Index() {
    // Rebuilds both line indexes from the map. Each line is entered under its number, so the
    // indexes must be made again when lines are renumbered.
    Map_Data& m = host_.Edited_Map();
    const Rect_Data& e = m.Current_Map_Info.Extent;
    // The margin is also the farthest an index query reaches: wide enough
    // for split-and-node, which searches 5 x Std_Dis around a line end.
    const float s = 5 * host_.Editor_State().Std_Dis;
    // Starts from fresh objects, so that no entry of an earlier build is left in them.
    Edit_Lines = clsSpatialIndexSearch();
    Other_Lines = clsSpatialIndexSearch();
    Edit_Lines.Init(clsSpatialIndexSearch::Kind_Line, true, e.X1, e.Y1, e.X2, e.Y2, s);
    Other_Lines.Init(clsSpatialIndexSearch::Kind_Line, true, e.X1, e.Y1, e.X2, e.Y2, s);
    for (int32_t i = 0; i < m.Current_Map_Info.Line_Num; ++i) {
        const Map_Line& l = m.Line_Data[size_t(i)];
        const int32_t n = Line_Vertex_Count(l);
        if (n == 0) continue;
        // Lines being edited and the others are kept apart so that Near_Line can leave the others
        // out; these are entered only while they are shown.
        if (l.Edit_Target)
            Edit_Lines.AddLine(n, l.Points.data(), i);
        else if (Show_Other_Lines)
            Other_Lines.AddLine(n, l.Points.data(), i);
    }
    Other_Lines.AddEnd();
    Edit_Lines.AddEnd();
}

// Enters the representative points of the objects being edited, all points of one object under its
// number, so a hit on any of them finds the object. The margin of 3 x Std_Dis also bounds how far
// a query can reach.
void Picking_Indexes::Make_Point_Index() {
    Map_Data& m = host_.Edited_Map();
    const Rect_Data& e = m.Current_Map_Info.Extent;
    Core_Points = clsSpatialIndexSearch();
    Core_Points.Init(clsSpatialIndexSearch::Kind_Point, true, e.X1, e.Y1, e.X2, e.Y2, 3 * host_.Editor_State().Std_Dis);
    std::vector<Point_Data> pts;
    for (int32_t i = 0; i < m.Current_Map_Info.Object_Num; ++i) {
        const Map_Object& o = m.Object_Data[size_t(i)];
        if (!o.Edit_Target) continue;
        pts.clear();
        const int32_t c = std::min<int32_t>(o.Center_Num, int32_t(o.Center.size()));
        for (int32_t k = 0; k < c; ++k) pts.push_back({o.Center[size_t(k)].X, o.Center[size_t(k)].Y});
        if (!pts.empty()) Core_Points.AddPointObject(pts, i);
    }
    Core_Points.AddEnd();
}

// Returns the number of the line nearest to the position, or -1. The segment and the nearest point
// are written only on a hit, and either pointer may be null.
int32_t Picking_Indexes::Near_Line(float x, float y, float base, bool other_lines, int32_t* segment,
                                 Point_Data* nearest) {
    int32_t s1 = 0, tag1 = -1, s2 = 0, tag2 = -1;
    float d1 = 0, d2 = 0, px1 = 0, py1 = 0, px2 = 0, py2 = 0;
    // An index without entries is not queried and counts as no hit.
    const bool f1 = Edit_Lines.Object_Count() > 0 &&
                    Edit_Lines.GetNearestLineNumber(x, y, base, s1, tag1, d1, px1, py1) != -1;
    bool f2 = false;
    if (other_lines && Other_Lines.Object_Count() > 0)
        f2 = Other_Lines.GetNearestLineNumber(x, y, base, s2, tag2, d2, px2, py2) != -1;
    const Map_Data& m = host_.Edited_Map();
    auto valid = [&](int32_t t) { return t >= 0 && t < m.Current_Map_Info.Line_Num; };
    // Another line wins only when it is strictly nearer: at equal distances of 4 the line being
    // edited is taken, at 3.5 against 4 the other one.
    if (f2 && valid(tag2) && (!f1 || d2 < d1)) {
        if (segment) *segment = s2;
        if (nearest) *nearest = {px2, py2};
        return tag2;
    }
    if (!f1 || !valid(tag1)) return -1;
    if (segment) *segment = s1;
    if (nearest) *nearest = {px1, py1};
    return tag1;
}

// Finds the object whose representative point is near the position, or -1. Hits are first narrowed
// to existing objects and, with check_type, to one group type, so the user is asked only about
// objects that can really be chosen.
int32_t Picking_Indexes::Near_Core(float x, float y, float base, bool check_type, int32_t group_type,
                                   bool multi_check) {
    if (Core_Points.Object_Count() == 0) return -1;
    std::vector<int32_t> on, pn, tags;
    const int32_t k = Core_Points.GetNearestPointNumber(x, y, base, on, pn, tags);
    const Map_Data& m = host_.Edited_Map();
    std::vector<int32_t> cand;
    for (int32_t i = 0; i < k && i < int32_t(tags.size()); ++i) {
        const int32_t t = tags[size_t(i)];
        if (t < 0 || t >= m.Current_Map_Info.Object_Num) continue;
        if (check_type) {
            // An object without a valid group cannot match the type and is dropped.
            const int32_t g = m.Object_Data[size_t(t)].Kind;
            if (g < 0 || g >= m.Current_Map_Info.ObjectKind_Num ||
                m.ObjectKind_Data[size_t(g)].Type != group_type)
                continue;
        }
        cand.push_back(t);
    }
    if (cand.empty()) return -1;
    if (cand.size() > 1 && multi_check) {
        std::vector<std::string> items;
        for (int32_t t : cand) {
            const Map_Object& o = m.Object_Data[size_t(t)];
            items.push_back(std::to_string(t) + ":" + (o.Names.empty() ? std::string() : o.Names[0].Name1));
        }
        const int32_t c = port_.Choose("重複オブジェクト選択", items, 0);
        // The answer is a position in the list shown, not an object number, so it is looked up in
        // cand. Cancelling gives -1, the same as no hit.
        if (c < 0 || c >= int32_t(cand.size())) return -1;
        return cand[size_t(c)];
    }
    // Without multi_check the first remaining hit is taken and no question is asked.
    return cand[0];
}

// ---- selections and the copy buffer ----------------------------------------------

int32_t Edit_Selection::Object_Count() const { return int32_t(std::count(Objects.begin(), Objects.end(), true)); }

void Edit_Selection::Toggle_Object(int32_t o, int32_t object_num) {
    if (o < 0 || o >= object_num) return;
    // Objects added since the selection began have no flag yet, so the list grows to the current
    // count with the new ones unselected.
    if (int32_t(Objects.size()) < object_num) Objects.resize(size_t(object_num), false);
    Objects[size_t(o)] = !Objects[size_t(o)];
}

// The modes tell what the buffer holds: 1 for a list of numbers, 0 for one item itself, -1 for
// nothing to paste. Lines and objects have separate modes, so taking one kind leaves the other in
// place.
void Copy_Buffer::Take_Lines(const std::vector<int32_t>& lines) {
    Line_Mode = 1;
    Lines = lines;
}

void Copy_Buffer::Take_Objects(const std::vector<int32_t>& objects) {
    Object_Mode = 1;
    Objects = objects;
}

void Copy_Buffer::Take_Line(const Map_Line& line) {
    Line_Mode = 0;
    Line = line;
}

void Copy_Buffer::Take_Object(const Map_Object& object) {
    Object_Mode = 0;
    Object = object;
}

void Copy_Buffer::Forget(bool lines_renumbered, bool objects_renumbered) {
    // Copies by number name other items now; a copied object names lines.
    if (lines_renumbered) {
        // A single copied line (mode 0) survives, because it is not held by number.
        if (Line_Mode == 1) Line_Mode = -1;
        if (Object_Mode != -1) Object_Mode = -1;
    }
    // Renumbered objects void only a list of object numbers; a single copied object keeps mode 0
    // here.
    if (objects_renumbered && Object_Mode == 1) Object_Mode = -1;
}
