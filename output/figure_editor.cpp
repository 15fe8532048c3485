/*
 * Keeps the state of the one map figure being edited and carries it between the shared figure
 * lists and the page that edits it. The New_ methods claim a slot past the counted records with
 * Prepare and fill in defaults; most then go through Load_Figure, which keeps an undo copy and
 * sets Fig_Mode, while the connecting line and the circles around objects set their mode
 * themselves. Edits change the record in place, but the vertices of drawn lines and point sets
 * stay in Fig_Edit_Points until Register writes them to the pools and raises the counts. Fig_Mode
 * steers Register, Cancel and Start_Page, so it must match the slot being edited.
 */
#include "output/figure_editor.h"

#include <algorithm>
#include <cmath>

#include "common/geometry.h"
#include "common/numbers.h"
#include "common/text_split.h"
#include "draw/view_transform.h"
#include "output/figure_pools.h"
#include "output/sd_ellipse.h"

namespace {

const int32_t White = 0xFFFFFF;

}  // namespace

double Figure_Editor::Distance(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

// Pixel distance from a pixel to a segment between two pixels.
double Figure_Editor::Segment_Pixels(float px, float py, float x1, float y1, float x2, float y2) {
    float nx = 0, ny = 0;
    return Get_Point_Segment_Distance(px, py, x1, y1, x2, y2, nx, ny);
}

// The characters (UTF-8 sequences) of a text.
std::vector<std::string> Figure_Editor::Characters(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t pos = 0; pos < text.size();) {
        // At least one byte is taken, so a length of 0 cannot stall the loop, and substr cuts off
        // a sequence that would run past the end of the text.
        const std::size_t len = std::max<std::size_t>(1, Utf8_Char_Length(text, pos));
        out.push_back(text.substr(pos, len));
        pos += len;
    }
    return out;
}

// Figures, Counts, Presets and Ctx are used without a test and must be set. View, Metrics,
// Projection_Scale and Object_Point may be empty and are tested before use.
Figure_Editor::Figure_Editor(Figure_Editor_Env env) : env_(std::move(env)) {
    Fig_Text_Font = env_.Presets->Default_Font_Info;
}

// A new figure's index equals the count, one past the last registered record, so the slot is made
// ready before it is accessed. The reference goes into the list itself: edits need no write-back,
// but it must not be held while the list grows. The four accessors below work the same way.
Fig_Text_Info& Figure_Editor::Text() {
    Fig_Slot_Ready(env_.Figures->Fig_Text, Fig_Edit_Index);
    return env_.Figures->Fig_Text[std::size_t(Fig_Edit_Index)];
}
Fig_Line_Info& Figure_Editor::Line() {
    Fig_Slot_Ready(env_.Figures->Fig_Line, Fig_Edit_Index);
    return env_.Figures->Fig_Line[std::size_t(Fig_Edit_Index)];
}
Fig_Circle_Info& Figure_Editor::Circle() {
    Fig_Slot_Ready(env_.Figures->Fig_Circle, Fig_Edit_Index);
    return env_.Figures->Fig_Circle[std::size_t(Fig_Edit_Index)];
}
Fig_Point_Info& Figure_Editor::Point() {
    Fig_Slot_Ready(env_.Figures->Fig_Point, Fig_Edit_Index);
    return env_.Figures->Fig_Point[std::size_t(Fig_Edit_Index)];
}
Fig_Image_Info& Figure_Editor::Image() {
    Fig_Slot_Ready(env_.Figures->Fig_Image, Fig_Edit_Index);
    return env_.Figures->Fig_Image[std::size_t(Fig_Edit_Index)];
}

// Prepare sets the order to Fig_Num itself, so equality means new. With 5 entries a new figure has
// order 5 and registered ones have 0 to 4; once Fig_Num is raised to 6, order 5 counts as
// registered.
bool Figure_Editor::Registered() const { return Fig_Edit_Order != env_.Counts->Fig_Num; }

// The inverse of Start_Page: mode 4 gives tab 2, which starts New_Line(1) and so mode 4 again.
// Modes outside 2 to 8, such as 99, give tab 7.
int32_t Figure_Editor::Mode_Tab(int32_t mode) { return mode >= 2 && mode <= 8 ? mode - 2 : 7; }

// Returns a reference so that the count can be changed through it. An unknown kind falls to the
// images, as it does in Prepare and Load_Figure.
int32_t& Figure_Editor::Count(int16_t kind) {
    Fig_Counts& c = *env_.Counts;
    switch (kind) {
    case Fig_Kind_Text: return c.Fig_Text_Num;
    case Fig_Kind_Line: return c.Fig_Line_Num;
    case Fig_Kind_Circle: return c.Fig_Circle_Num;
    case Fig_Kind_Point: return c.Fig_Point_Num;
    default: return c.Fig_Image_Num;
    }
}

// Claims the next order and the next record of the kind without raising a count, so an abandoned
// figure leaves no trace in the counts and the next call takes the same slot again. With 5 entries
// and 2 lines, a new line gets order 5 and index 2.
void Figure_Editor::Prepare(int16_t kind) {
    Figure_Lists& f = *env_.Figures;
    Fig_Slot_Ready(f.Fig_Index, env_.Counts->Fig_Num);
    const int32_t n = Count(kind);
    switch (kind) {
    case Fig_Kind_Text: Fig_Slot_Ready(f.Fig_Text, n); break;
    case Fig_Kind_Line: Fig_Slot_Ready(f.Fig_Line, n); break;
    case Fig_Kind_Circle: Fig_Slot_Ready(f.Fig_Circle, n); break;
    case Fig_Kind_Point: Fig_Slot_Ready(f.Fig_Point, n); break;
    default: Fig_Slot_Ready(f.Fig_Image, n); break;
    }
    Fig_Edit_Order = env_.Counts->Fig_Num;
    Fig_Edit_Index = n;
    Fig_Edit_Entry = Fig_Index_Item{kind, n, 0, 0, 0};
}

void Figure_Editor::Redraw() {
    if (env_.View) env_.View->Redraw();
}

void Figure_Editor::Cursor(Fig_Cursor c) {
    if (env_.View) env_.View->Set_Cursor(c);
}

double Figure_Editor::View_Scale() const { return env_.Ctx->Map_View.View_Scale; }

double Figure_Editor::Projection_Scale(float x, float y) const {
    return env_.Projection_Scale ? env_.Projection_Scale(x, y) : 1.0;
}

int32_t Figure_Editor::Mark_Radius(float size) const { return Get_Circle_Radius(*env_.Ctx, size, 1, 1); }

Picture_Info Figure_Editor::Picture_Size(int32_t picture) const {
    const auto& info = env_.Ctx->Draw_Pictures.Info;
    // An index outside the list, such as the -1 New_Image sets before a picture is chosen, gives a
    // default Picture_Info instead of a read out of range.
    if (picture < 0 || std::size_t(picture) >= info.size()) return {};
    return info[std::size_t(picture)];
}

void Figure_Editor::Half_Image_Size(const Fig_Image_Info& f, double& hw, double& hh) const {
    const Picture_Info p = Picture_Size(f.Picture);
    // Size is the longer side in percent of Base_Size, and L is half of it. With Base_Size 1000
    // and Size 40, L is 200, and a 400 x 200 picture gets hw 200 and hh 100. Without a usable
    // picture size the image counts as a square.
    const double L = double(env_.Ctx->Base_Size) * f.Size / 100 / 2;
    hw = hh = L;
    if (p.Width <= 0 || p.Height <= 0) return;
    if (p.Height < p.Width)
        hh = L * p.Height / p.Width;
    else
        hw = L * p.Width / p.Height;
}

Point_Data Figure_Editor::View_Centre() const {
    const Rect_Data& r = env_.Ctx->Map_View.View_Rect;
    return {(r.X1 + r.X2) / 2, (r.Y1 + r.Y2) / 2};
}

Point_Data Figure_Editor::Visible_Centre() const {
    const Rect_Data& r = env_.Ctx->Map_View.Visible_Rect;
    return {(r.X1 + r.X2) / 2, (r.Y1 + r.Y2) / 2};
}

// ---- starting and loading ---------------------------------------------------------

void Figure_Editor::New_Text(const std::string& text, float x, float y, int32_t layer, int32_t data) {
    Prepare(Fig_Kind_Text);
    Fig_Text_Info& t = Text();
    // The slot may still hold a figure that was begun and never registered, so it is cleared
    // first.
    t = {};
    t.Text = text;
    t.X_List = General_Number_Text(x);
    t.Y_List = General_Number_Text(y);
    // The font of the last registered text carries over to the next one, because Register stores
    // it in Fig_Text_Font; until then it is the preset font.
    t.Font = Fig_Text_Font;
    t.Fringe_Color = White;
    Fig_Edit_Entry.Layer = layer;
    Fig_Edit_Entry.Data = data;
    // The entry stands at position Fig_Num, outside the counted range, until Register raises
    // Fig_Num.
    env_.Figures->Fig_Index[std::size_t(Fig_Edit_Order)] = Fig_Edit_Entry;
    Load_Figure(Fig_Kind_Text);
}

// Kind 0 starts a line with vertices of its own (mode 3); any other kind starts one that connects
// objects (mode 4).
void Figure_Editor::New_Line(int32_t kind) {
    Prepare(Fig_Kind_Line);
    const Style_Presets& p = *env_.Presets;
    Fig_Line_Info& l = Line();
    l = {};
    // The vertices of a new line begin at the end of the shared pool, behind those of the
    // registered lines.
    l.First_Point = env_.Counts->Fig_Line_Point_Num;
    l.Line_Pat = p.Default_Line_Pattern;
    l.Fill_Tile = p.Default_Tile_Pattern;
    l.Fill_Tile.Kind = 8;
    l.Arrow = p.Default_Arrow_Info;
    env_.Figures->Fig_Index[std::size_t(Fig_Edit_Order)] = Fig_Edit_Entry;
    if (kind == 0) {
        Load_Figure(Fig_Kind_Line);
        return;
    }
    if (env_.View) env_.View->Restore_Picture();
    Fig_Mode = 4;
    Cursor(Fig_Cursor::No_Drop);
    // In mode 4 the vertices come from these rows when Register runs, so rows left from the
    // previous line would otherwise become part of the new one.
    Fig_Connect_Rows.clear();
    ++Object_Page_Starts;
    Fig_Undo_Line = l;
}

void Figure_Editor::New_Circle(int32_t kind) {
    Prepare(Fig_Kind_Circle);
    const Style_Presets& p = *env_.Presets;
    Fig_Circle_Info& c = Circle();
    const float x = c.X, y = c.Y;  // the centre stays as the slot holds it
    c = {};
    c.X = x;
    c.Y = y;
    c.Line_Pat = p.Default_Line_Pattern;
    c.Center_Mark = p.Default_Mark_Info;
    c.Center_Mark.Fill.Line = c.Line_Pat;
    c.Center_Mark.Font = p.Default_Font_Info;
    c.Center_Mark.Word.clear();
    c.Center_Mark.Font.Size = 1.5f;
    c.Fill_Tile = p.Default_Tile_Pattern;
    c.Fill_Tile.Kind = 7;
    // Kind 0 edits a single circle. Any other kind only prepares a template for mode 6 and writes
    // no index entry, because Register then builds one entry per object row.
    if (kind == 0) {
        env_.Figures->Fig_Index[std::size_t(Fig_Edit_Order)] = Fig_Edit_Entry;
        Load_Figure(Fig_Kind_Circle);
        // This has to follow Load_Figure, which sets Fig_Sub_Mode to 0.
        Fig_Sub_Mode = -1;
        return;
    }
    if (env_.View) env_.View->Restore_Picture();
    Fig_Mode = 6;
    Cursor(Fig_Cursor::No_Drop);
    Fig_Undo_Circle = c;
    ++Object_Page_Starts;
}

void Figure_Editor::New_Point() {
    Prepare(Fig_Kind_Point);
    const Style_Presets& p = *env_.Presets;
    Fig_Point_Info& f = Point();
    f = {};
    f.Mark = p.Default_Mark_Info;
    f.Mark.Fill.Line.Main.Color = 0;
    f.Mark.Font.Size = 1.5f;
    f.First_Point = env_.Counts->Fig_Point_Point_Num;
    f.Caption_Font = p.Default_Font_Info;
    const Point_Data c = View_Centre();
    f.Legend_X = c.X;
    f.Legend_Y = c.Y;
    env_.Figures->Fig_Index[std::size_t(Fig_Edit_Order)] = Fig_Edit_Entry;
    Fig_Sub_Mode = 0;
    Load_Figure(Fig_Kind_Point);
}

void Figure_Editor::New_Image() {
    Prepare(Fig_Kind_Image);
    Fig_Image_Info& f = Image();
    f = {};
    const Rect_Data& r = env_.Ctx->Map_View.View_Rect;
    const Point_Data c = View_Centre();
    f.X = c.X;
    f.Y = c.Y;
    // A Base_Size of 0 or less is replaced by 1, which keeps the division below defined.
    const double base = env_.Ctx->Base_Size > 0 ? env_.Ctx->Base_Size : 1;
    // The longer side becomes 40 % of the view's shorter side, expressed in percent of Base_Size.
    // With a base of 1000 and a view of 500 x 300 that is 300 / 1000 * 0.4 * 100 = 12, a side of
    // 120.
    f.Size = float(std::min(double(r.X2) - r.X1, double(r.Y2) - r.Y1) / base * 0.4 * 100);
    f.Border_Line = env_.Presets->Default_Line_Pattern;
    f.Picture = -1;
    f.Inner_Color = White;
    env_.Figures->Fig_Index[std::size_t(Fig_Edit_Order)] = Fig_Edit_Entry;
    Load_Figure(Fig_Kind_Image);
}

// Fig_Edit_Order and Fig_Edit_Index must already point to the figure. The undo copy is taken
// before any edit, so it also keeps the registered vertex count, which Register needs later.
void Figure_Editor::Load_Figure(int16_t kind) {
    Figure_Lists& f = *env_.Figures;
    // A new figure keeps the entry made by Prepare; a registered one takes its layer and data from
    // the index.
    if (Registered() && Fig_Edit_Order >= 0 && std::size_t(Fig_Edit_Order) < f.Fig_Index.size())
        Fig_Edit_Entry = f.Fig_Index[std::size_t(Fig_Edit_Order)];
    const bool registered = Fig_Edit_Index < Count(kind);
    auto take_points = [&](const std::vector<Point_Data>& pool, int32_t first, int32_t n) {
        if (!registered) {
            // A new figure gets 11 blank points while its Point_Num is still 0. The number of
            // vertices is therefore told by Point_Num and not by the size of this vector.
            Fig_Edit_Points.assign(11, Point_Data{});
            return;
        }
        Fig_Edit_Points.clear();
        for (int32_t k = 0; k < n; ++k)
            if (first + k >= 0 && std::size_t(first + k) < pool.size())
                Fig_Edit_Points.push_back(pool[std::size_t(first + k)]);
    };
    switch (kind) {
    case Fig_Kind_Text:
        Fig_Undo_Text = Text();
        Fig_Mode = 2;
        break;
    case Fig_Kind_Line:
        Fig_Undo_Line = Line();
        take_points(f.Fig_Line_Points, Line().First_Point, Line().Point_Num);
        Line_First = !registered;
        Fig_Sub_Mode = 0;
        Fig_Mode = 3;
        Cursor(Fig_Cursor::Default);
        break;
    case Fig_Kind_Circle:
        Fig_Undo_Circle = Circle();
        Circle_First = !registered;
        Fig_Sub_Mode = 0;
        Fig_Mode = 5;
        Cursor(Fig_Cursor::Default);
        break;
    case Fig_Kind_Point:
        Fig_Undo_Point = Point();
        take_points(f.Fig_Point_Points, Point().First_Point, Point().Point_Num);
        Fig_Sub_Mode = 0;
        Fig_Mode = 7;
        Cursor(Fig_Cursor::Default);
        break;
    default:
        Fig_Undo_Image = Image();
        // A registered image already has its picture and starts in sub mode 1; Register refuses an
        // image in sub mode 0.
        Fig_Sub_Mode = registered ? 1 : 0;
        Fig_Mode = 8;
        Cursor(Fig_Cursor::Default);
        break;
    }
    Redraw();
}

// Puts the undo copy back over the record in its slot. Modes 4 and 6 have no case: they work in an
// uncounted slot that the next New_ call fills afresh.
void Figure_Editor::Restore_Edited_Figure() {
    switch (Fig_Mode) {
    case 2: Text() = Fig_Undo_Text; break;
    case 3: Line() = Fig_Undo_Line; break;
    case 5: Circle() = Fig_Undo_Circle; break;
    case 7: Point() = Fig_Undo_Point; break;
    case 8: Image() = Fig_Undo_Image; break;
    default: break;
    }
}

void Figure_Editor::Start_Page(int32_t tab) {
    // Unregistered changes are dropped first, because the New_ methods below change Fig_Mode and
    // Fig_Edit_Index, by which the restore finds the record.
    Restore_Edited_Figure();
    switch (tab) {
    case 0: {
        const Point_Data c = Visible_Centre();
        New_Text("", c.X, c.Y, 0, 0);
        break;
    }
    case 1: New_Line(0); break;
    case 2: New_Line(1); break;
    case 3: New_Circle(0); break;
    case 4: New_Circle(1); break;
    case 5: New_Point(); break;
    case 6: New_Image(); break;
    default:
        if (env_.View) env_.View->Restore_Picture();
        Fig_Mode = 99;
        Cursor(Fig_Cursor::Default);
        break;
    }
}

// Begins a new figure of the current mode. The flag matters for texts alone: Register passes false
// for the centre of the view, Cancel true for the centre of the visible part.
void Figure_Editor::Start_Again(bool at_visible_centre) {
    switch (Fig_Mode) {
    case 2: {
        const Point_Data c = at_visible_centre ? Visible_Centre() : View_Centre();
        New_Text("", c.X, c.Y, 0, 0);
        break;
    }
    case 3: New_Line(0); break;
    case 4: New_Line(1); break;
    case 5: New_Circle(0); break;
    case 6: New_Circle(1); break;
    case 7: New_Point(); break;
    case 8: New_Image(); break;
    default: break;
    }
}

// ---- commands ------------------------------------------------------------------------

std::string Figure_Editor::Register(const Fig_Register_Input& in) {
    Figure_Lists& f = *env_.Figures;
    Fig_Counts& c = *env_.Counts;
    // Taken once at the start, as raising Fig_Num makes Registered() true. A refusal below returns
    // its message before a count is raised, so editing can go on; an empty result means nothing
    // was refused.
    const bool is_new = !Registered();
    switch (Fig_Mode) {
    case 2:
        if (Text().Text.empty()) return "文字列を入力してください";
        Fig_Text_Font = Text().Font;
        if (is_new) ++c.Fig_Text_Num;
        break;
    case 3: {
        const int32_t n = Line().Point_Num;
        if (n <= 1) return "線がありません";
        // Two vertices in the same place would make a line without length.
        if (n == 2 && Same_Point(Fig_Edit_Points[0], Fig_Edit_Points[1])) return "線がありません。";
        // The length of the run now in the pool comes from the undo copy, since Line().Point_Num
        // already holds the edited number. A line loaded with 4 vertices and extended to 6
        // replaces 4 by 6; a new line replaces none. Mode 7 does the same for point sets.
        const int32_t old = is_new ? 0 : Fig_Undo_Line.Point_Num;
        Fig_Replace_Run(f, c, Fig_Kind_Line, Fig_Edit_Index, old, Fig_Edit_Points, n);
        Set_Fig_Line_Rect(f, Fig_Edit_Index);
        if (is_new) ++c.Fig_Line_Num;
        break;
    }
    case 4: {
        const int32_t n = int32_t(Fig_Connect_Rows.size());
        if (n < 2) return "二箇所以上オブジェクトを選択してください";
        std::vector<Point_Data> points(static_cast<std::size_t>(n));
        for (int32_t j = 0; j < n; ++j)
            if (env_.Object_Point) env_.Object_Point(Fig_Connect_Rows[std::size_t(j)], points[std::size_t(j)]);
        // A connecting line is always a new figure here, so there is no old run to replace and its
        // count rises without a test.
        Fig_Replace_Run(f, c, Fig_Kind_Line, Fig_Edit_Index, 0, points, n);
        Set_Fig_Line_Rect(f, Fig_Edit_Index);
        ++c.Fig_Line_Num;
        break;
    }
    case 5:
        if (is_new) ++c.Fig_Circle_Num;
        break;
    case 6: {
        const float r = float(in.Radius * env_.Scale_Value);
        const int32_t j = int32_t(in.Object_Rows.size());
        if (!(r != 0) || j == 0) return "オブジェクトを選択、半径を指定してください";
        // A copy and not a reference: the resize below may move the circles, and the first circle
        // written goes into the template's own slot.
        Fig_Circle_Info templ = Circle();
        templ.Radius_Red = templ.Radius_Blue = r;
        // The maximum keeps the lists from shrinking when they are already longer. With Fig_Num 5
        // and 3 object rows, 8 entries are needed, and the loop fills 5, 6 and 7.
        f.Fig_Index.resize(std::max(f.Fig_Index.size(), std::size_t(c.Fig_Num + j)));
        f.Fig_Circle.resize(std::max(f.Fig_Circle.size(), std::size_t(c.Fig_Circle_Num + j)));
        for (int32_t l = 0; l < j; ++l) {
            Fig_Circle_Info one = templ;
            // The template's centre is the starting value, and it stays if there is no
            // Object_Point callback.
            Point_Data p{one.X, one.Y};
            if (env_.Object_Point) env_.Object_Point(in.Object_Rows[std::size_t(l)], p);
            one.X = p.X;
            one.Y = p.Y;
            f.Fig_Circle[std::size_t(c.Fig_Circle_Num + l)] = one;
            f.Fig_Index[std::size_t(c.Fig_Num + l)] =
                Fig_Index_Item{Fig_Kind_Circle, c.Fig_Circle_Num + l, Fig_Edit_Entry.Layer, Fig_Edit_Entry.Data, 0};
        }
        // Raised only after the loop, which uses both counts as the base of its positions.
        c.Fig_Num += j;
        c.Fig_Circle_Num += j;
        break;
    }
    case 7: {
        const int32_t n = Point().Point_Num;
        if (n == 0) return "一箇所以上点を設定してください";
        const int32_t old = is_new ? 0 : Fig_Undo_Point.Point_Num;
        Fig_Replace_Run(f, c, Fig_Kind_Point, Fig_Edit_Index, old, Fig_Edit_Points, n);
        if (is_new) ++c.Fig_Point_Num;
        break;
    }
    case 8:
        if (Fig_Sub_Mode == 0) return "画像を指定してください";
        // On is stored as -1, and the tests for Under_Map further down and in Erase compare with
        // exactly that value.
        Image().Under_Map = in.Under_Map ? -1 : 0;
        Image().Inner_Color_On = in.Inner_Color ? -1 : 0;
        if (is_new) ++c.Fig_Image_Num;
        break;
    default: return {};
    }
    // Mode 6 has already written its entries and raised Fig_Num, so it is left out here.
    if (Fig_Mode != 6) {
        Fig_Slot_Ready(f.Fig_Index, Fig_Edit_Order);
        f.Fig_Index[std::size_t(Fig_Edit_Order)] = Fig_Edit_Entry;
        // Only a new figure stands at Fig_Num; registering an existing one again rewrites its
        // entry and leaves the number as it is.
        if (Fig_Edit_Order == c.Fig_Num) ++c.Fig_Num;
    }
    if (Fig_Mode == 8 && Image().Under_Map == -1) {
        // An image under the map is moved to the back of the order, and the map itself is drawn
        // again, not just the figures.
        Fig_Edit_Order = Fig_Move_Order(f, c, Fig_Edit_Order, false);
        Fig_Sub_Mode = 0;
        if (env_.View) env_.View->Redraw_Map();
    } else if (env_.View) {
        env_.View->Redraw_Figures();
    }
    // Fig_Mode still holds the kind just registered, so a fresh figure of that kind is begun past
    // the raised counts. Editing of the registered figure ends here, even if it was an old one.
    Start_Again(false);
    return {};
}

void Figure_Editor::Cancel() {
    if (env_.View) env_.View->Restore_Picture();
    Restore_Edited_Figure();
    Start_Again(true);
}

bool Figure_Editor::Erase() {
    if (!Registered()) return false;
    Figure_Lists& f = *env_.Figures;
    const Fig_Index_Item e = f.Fig_Index[std::size_t(Fig_Edit_Order)];
    // Whether the image lies under the map must be read before Fig_Erase removes the record, as it
    // decides if the map is redrawn.
    const bool under = e.Kind == Fig_Kind_Image && e.Num < env_.Counts->Fig_Image_Num &&
                       f.Fig_Image[std::size_t(e.Num)].Under_Map == -1;
    // The record goes with its unregistered changes: they are not written back.
    if (!Fig_Erase(f, *env_.Counts, Fig_Edit_Order)) return false;
    if (under) {
        Fig_Sub_Mode = 0;
        if (env_.View) env_.View->Redraw_Map();
    }
    if (env_.View) env_.View->Redraw_Figures();
    // Mode 0 has no case in Restore_Edited_Figure or Start_Again, so a later Cancel or change of
    // page does not write the undo copy of the erased figure into a slot.
    Fig_Mode = 0;
    return true;
}

std::string Figure_Editor::Front_Back(bool front) {
    if (!Registered()) return "現在編集中の図形は登録されていません";
    // The returned order is kept so that the editor goes on pointing at the same figure after the
    // move.
    Fig_Edit_Order = Fig_Move_Order(*env_.Figures, *env_.Counts, Fig_Edit_Order, front);
    return {};
}

std::string Figure_Editor::Arrange_Characters() {
    Fig_Text_Info& t = Text();
    std::vector<Point_Data> p;
    // A negative result is treated as 0 and so ends in the refusal below.
    const int32_t n = std::max(0, TabText_to_Points(t.X_List, t.Y_List, p));
    if (n < 2) return "二文字以上必要です。";
    const Point_Data a = p[0], b = p[std::size_t(n - 1)];
    // The first and last characters stay, and those between are spaced evenly on the straight line
    // joining them. With 4 characters from X 10 to X 40 the inner ones go to 20 and 30.
    for (int32_t i = 1; i < n - 1; ++i) {
        p[std::size_t(i)].X = a.X + float(i) * (b.X - a.X) / float(n - 1);
        p[std::size_t(i)].Y = a.Y + float(i) * (b.Y - a.Y) / float(n - 1);
    }
    Points_to_TabText(t.X_List, t.Y_List, n, p);
    Redraw();
    return {};
}

void Figure_Editor::Make_Rectangle() {
    Fig_Line_Info& l = Line();
    if (l.Point_Num < 1) return;  // it needs a first and a last vertex
    // The first and last vertices become opposite corners. They are copied because the resize and
    // the writes below would overwrite them. (1,1) and (4,3) give (1,1), (4,1), (4,3), (1,3) and
    // (1,1) again, five vertices that close the outline.
    const Point_Data a = Fig_Edit_Points[0], b = Fig_Edit_Points[std::size_t(l.Point_Num - 1)];
    if (Fig_Edit_Points.size() < 6) Fig_Edit_Points.resize(6);
    Fig_Edit_Points[0] = a;
    Fig_Edit_Points[1] = {b.X, a.Y};
    Fig_Edit_Points[2] = b;
    Fig_Edit_Points[3] = {a.X, b.Y};
    Fig_Edit_Points[4] = a;
    l.Point_Num = 5;
    Redraw();
}

void Figure_Editor::Make_Loop() {
    Fig_Line_Info& l = Line();
    if (l.Point_Num < 1 || l.Point_Num >= Fig_Max_Points) return;
    // After Load_Figure the vector can be exactly as long as the line, so it has to grow before
    // the closing vertex is written.
    if (!Grow_Points(l.Point_Num + 1)) return;
    Fig_Edit_Points[std::size_t(l.Point_Num)] = Fig_Edit_Points[0];
    ++l.Point_Num;
    Redraw();
}

bool Figure_Editor::Grow_Points(int32_t needed) {
    if (needed > Fig_Max_Points) return false;
    // Ten spare points save a resize for each further vertex. Point_Num is left alone, so the
    // caller sets it.
    if (std::size_t(needed) > Fig_Edit_Points.size()) Fig_Edit_Points.resize(std::size_t(needed) + 10);
    return true;
}

std::string Figure_Editor::Import_Points(const std::vector<Point_Data>& points) {
    // Capping at one above the limit keeps the conversion to int32_t from overflowing, and an
    // oversized import still fails the checks below.
    const int32_t add = int32_t(std::min<std::size_t>(points.size(), std::size_t(Fig_Max_Points) + 1));
    if (Fig_Mode == 7) {
        Fig_Point_Info& f = Point();
        if (f.Point_Num + add > Fig_Max_Points) return "点の数が32767を超えるため取り込めません。";
        Grow_Points(f.Point_Num + add);
        // Point sets are extended: 3 points imported into a set of 5 take positions 5 to 7 and
        // make Point_Num 8. A line, in the branch below, has its vertices replaced.
        std::copy(points.begin(), points.begin() + add, Fig_Edit_Points.begin() + f.Point_Num);
        f.Point_Num = int16_t(f.Point_Num + add);
    } else if (Fig_Mode == 3) {
        if (add > Fig_Max_Points) return "点の数が32767を超えるため取り込めません。";
        Fig_Line_Info& l = Line();
        Fig_Edit_Points.assign(std::size_t(add) + 10, Point_Data{});
        std::copy(points.begin(), points.begin() + add, Fig_Edit_Points.begin());
        l.Point_Num = int16_t(add);
        Line_First = false;
        Fig_Sub_Mode = 0;
    }
    Redraw();
    return {};
}

bool Figure_Editor::Connect_Row(int32_t row) {
    // The same row twice in succession is refused, as it would give a segment without length;
    // returning to an earlier row after another one is allowed.
    if (row < 0 || (!Fig_Connect_Rows.empty() && Fig_Connect_Rows.back() == row)) return false;
    if (int32_t(Fig_Connect_Rows.size()) >= Fig_Max_Points) return false;
    Fig_Connect_Rows.push_back(row);
    // Point_Num follows the number of rows, and the limit checked above keeps it within int16_t.
    Line().Point_Num = int16_t(Fig_Connect_Rows.size());
    Redraw();
    return true;
}

bool Figure_Editor::Disconnect(int32_t i) {
    if (i < 0 || std::size_t(i) >= Fig_Connect_Rows.size()) return false;
    Fig_Connect_Rows.erase(Fig_Connect_Rows.begin() + i);
    Line().Point_Num = int16_t(Fig_Connect_Rows.size());
    Redraw();
    return true;
}

// Switches between one position for the whole text and one for each character. Turning it on drops
// blanks and line breaks for good, so turning it off does not bring them back.
void Figure_Editor::Set_Individual(bool on) {
    Fig_Text_Info& t = Text();
    std::vector<Point_Data> p;
    TabText_to_Points(t.X_List, t.Y_List, p);
    const Point_Data at = p.empty() ? Point_Data{} : p[0];
    if (on) {
        std::string kept;
        // Comparing single bytes is sound in UTF-8, because the bytes of a multi-byte character
        // are never ASCII values.
        for (char ch : t.Text)
            if (ch != '\r' && ch != '\n' && ch != '\t' && ch != ' ') kept += ch;
        t.Text = kept;
        t.Individual = -1;
        const std::vector<std::string> chars = Characters(t.Text);
        if (!chars.empty() && env_.Metrics) {
            const Draw_Context& c = *env_.Ctx;
            const double w = env_.Metrics->Width(t.Text, t.Font);
            // The old position is the middle of the text, so the row starts half its width to the
            // left and each character is placed by its own middle. With widths 10 and 20 around
            // screen x 100, x starts at 85 and the middles fall on 90 and 105.
            double x = MapX_to_ScrX(c, at.X) - w / 2;
            std::vector<Point_Data> q;
            for (const std::string& ch : chars) {
                const double wi = env_.Metrics->Width(ch, t.Font);
                q.push_back({ScrX_to_MapX(c, float(x + wi / 2)), at.Y});
                x += wi;
            }
            Points_to_TabText(t.X_List, t.Y_List, int32_t(q.size()), q);
        }
    } else {
        t.Individual = 0;
        // Only the first position is kept, and it becomes the position of the whole text.
        if (!t.Text.empty() && !p.empty()) Points_to_TabText(t.X_List, t.Y_List, 1, p);
    }
    Redraw();
}

// Sets the characters anew after the first one, which stays; the others take its Y, so their
// earlier places are lost. Texts with a single position are just redrawn.
void Figure_Editor::Respace_Text() {
    Fig_Text_Info& t = Text();
    if (t.Individual != -1 || !env_.Metrics) {
        Redraw();
        return;
    }
    std::vector<Point_Data> p;
    TabText_to_Points(t.X_List, t.Y_List, p);
    const Point_Data first = p.empty() ? Point_Data{} : p[0];
    const std::vector<std::string> chars = Characters(t.Text);
    const Draw_Context& c = *env_.Ctx;
    std::vector<Point_Data> q;
    double x = MapX_to_ScrX(c, first.X);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (i > 0)
            x += Round_Long(env_.Metrics->Width(chars[i - 1], t.Font) / 2.0) +
                 Round_Long(env_.Metrics->Width(chars[i], t.Font) / 2.0);
        // The first X is stored unconverted, so repeated calls do not shift it by rounding on the
        // way through screen coordinates.
        q.push_back({i == 0 ? first.X : ScrX_to_MapX(c, float(x)), first.Y});
    }
    // An empty text keeps its one position, so characters entered later still have a place to
    // start from.
    if (q.empty()) q.push_back(first);
    Points_to_TabText(t.X_List, t.Y_List, int32_t(q.size()), q);
    Redraw();
}
