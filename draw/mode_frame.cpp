/*
 * Draws the reference map around a mode's data (object boundaries, dummy objects, leader lines)
 * and supplies the helpers that order, filter, class, fill and place its symbols. The two frame
 * classes fix the order: a constructor draws what lies beneath the data and sets the clip, and for
 * the fill modes After_Data adds what lies on top. Both destructors release a clip that is still
 * set. The pass carries the shared state: its line flags keep a boundary from being drawn twice,
 * and its record collects the patterns and dummy groups used for the drawing.
 */
#include "draw/mode_frame.h"

#include <algorithm>
#include <cmath>

#include "attrdata/accessors.h"
#include "attrdata/layer_rows.h"
#include "attrdata/search_condition.h"
#include "common/sorting_search.h"
#include "draw/line_pattern.h"
#include "draw/marks.h"
#include "mapdata/time_query.h"

namespace {

// The stated object count and the length of the list are separate values, so a number must lie
// within both before it can index Object_Data.
bool Valid_Object(const Map_Data& map, int32_t object) {
    return object >= 0 && object < map.Current_Map_Info.Object_Num &&
           static_cast<size_t>(object) < map.Object_Data.size();
}

// Finds the pattern the layer uses for a line of this kind, or null when the kind is out of range
// or has no patterns. On success entry is the pattern's place in the list running over all kinds:
// with a base of 5 for the kind and variant 2 it is 7. On null, entry is left untouched.
const Line_Pattern* Layer_Line_Pattern(const Map_Draw_Pass& pass, int32_t layer, int32_t line, int32_t kind,
                                       int32_t& entry) {
    const Map_Data& map = pass.Map;
    if (kind < 0 || kind >= map.Current_Map_Info.LineKind_Num || static_cast<size_t>(kind) >= map.LineKind_Data.size())
        return nullptr;
    const Line_Kind& lk = map.LineKind_Data[kind];
    int32_t variant = pass.LineKind_Table ? pass.LineKind_Table->Get(layer, line) : 0;
    if (variant < 0 || variant >= lk.Pattern_Num || static_cast<size_t>(variant) >= lk.Pattern.size()) variant = 0;
    // Variant 0 is the fallback for a number out of range, but it exists only if the list has an
    // entry, so this test must precede the indexing.
    if (lk.Pattern.empty()) return nullptr;
    entry = pass.Pattern_Base[static_cast<size_t>(kind)] + variant;
    return &lk.Pattern[static_cast<size_t>(variant)];
}

// Whether any pattern of the map's line kinds draws something: when none
// does, no boundary line can be drawn.
bool Any_Line_Pattern_Visible(const Map_Data& map) {
    // A negative kind count is raised to 0 before the cast; as a size_t it would turn into a huge
    // number and the whole list would be searched.
    const size_t kinds =
        std::min(static_cast<size_t>(std::max(map.Current_Map_Info.LineKind_Num, 0)), map.LineKind_Data.size());
    for (size_t k = 0; k < kinds; ++k)
        for (const Line_Pattern& p : map.LineKind_Data[k].Pattern)
            if (Check_LinePattern_Visible(p)) return true;
    return false;
}

}  // namespace

// With the clip flag, area dummies are drawn before the clip is set and the boundaries after it,
// inside it. The last call draws the other dummies, and also the areas when no clip is in force.
Mode_Frame::Mode_Frame(Map_Draw_Pass& pass, int32_t layer) : pass_(pass) {
    const Layer_Data& ly = pass.Attr.Layers[layer];
    if (ly.Dummy_Clip) {
        Draw_Dummy_Objects(pass, layer, true, false);
        clipped_ = Set_Dummy_Area_Clip(pass, layer, false, true, clip_);
    }
    Draw_Layer_Object_Boundaries(pass, layer);
    Draw_Dummy_Objects(pass, layer, !clipped_, true);
}

Mode_Frame::~Mode_Frame() {
    if (clipped_) Release_Clip_Region(pass_, clip_);
}

// On an area layer this sets the clip at most and draws nothing, as the fills would cover it. On
// other layers areas_drawn_ and others_drawn_ note what is already on the device, so that
// After_Data adds just the rest.
Fill_Mode_Frame::Fill_Mode_Frame(Map_Draw_Pass& pass, int32_t layer, bool others_before)
    : pass_(pass), layer_(layer), area_(pass.Attr.Layers[layer].Shape == Layer_Area) {
    const bool clip_flag = pass.Attr.Layers[layer].Dummy_Clip;
    if (clip_flag) {
        // The comma puts both actions under the test: on an area layer the flag stays false, and
        // After_Data draws the area dummies once the clip is gone.
        if (!area_) Draw_Dummy_Objects(pass, layer, true, false), areas_drawn_ = true;
        clipped_ = Set_Dummy_Area_Clip(pass, layer, false, true, clip_);
    }
    if (area_) return;
    Draw_Layer_Object_Boundaries(pass, layer);
    // Leaves others_drawn_ false, which is what makes After_Data draw the point and line dummies
    // later.
    if (clip_flag && !others_before) return;
    Draw_Dummy_Objects(pass, layer, !areas_drawn_, true);
    areas_drawn_ = others_drawn_ = true;
}

// Call it once the fills are done; a second call does nothing because of done_. Without a clip,
// the dummies still due go out in one call, which draws nothing if both flags are already set.
void Fill_Mode_Frame::After_Data(int32_t item) {
    if (done_) return;
    done_ = true;
    if (area_) {
        Draw_Layer_Object_Boundaries(pass_, layer_);
        Draw_Class_Boundaries(pass_, item, layer_);
    }
    if (!clipped_) {
        Draw_Dummy_Objects(pass_, layer_, !areas_drawn_, !others_drawn_);
        return;
    }
    // The point and line dummies inside the clip, the areas over everything.
    if (!others_drawn_) Draw_Dummy_Objects(pass_, layer_, false, true);
    // The clip must go before the area dummies are drawn, or they would be cut to the clip region.
    // Clearing clipped_ keeps the destructor from releasing it a second time.
    Release_Clip_Region(pass_, clip_);
    clipped_ = false;
    if (!areas_drawn_) Draw_Dummy_Objects(pass_, layer_, true, false);
}

// Covers a drawer that leaves before After_Data, which would otherwise leave the clip set on the
// device.
Fill_Mode_Frame::~Fill_Mode_Frame() {
    if (clipped_) Release_Clip_Region(pass_, clip_);
}

void Draw_Layer_Object_Boundaries(Map_Draw_Pass& pass, int32_t layer) {
    const Layer_Data& ly = pass.Attr.Layers[layer];
    if (ly.Shape == Layer_Point || ly.Shape == Layer_Trip_Data) return;
    if (ly.Shape == Layer_Line && !pass.Blank_Map) return;  // the line modes draw their lines themselves
    // Saves walking through all rows when no pattern could put anything on the device.
    if (!Any_Line_Pattern_Visible(pass.Map)) return;
    Progress_Scope progress(pass, ly.Object_Num);
    for (int32_t r = 0; r < ly.Object_Num; ++r) {
        if (r % 10 == 0) progress.Set(r);
        Draw_Object_Lines(pass, r, layer, false);
    }
}

// Shares one set of drawn flags between layer rows and map objects, so a boundary common to two of
// them is drawn by whichever comes first. The line list and the point scratch belong to the pass
// and are reused from call to call; their contents do not outlast the next call.
void Draw_Object_Lines(Map_Draw_Pass& pass, int32_t object, int32_t layer, bool map_object) {
    std::vector<Object_Line_Item>& lines = pass.Object_Lines;
    int32_t n = 0;
    // At date -1 the kinds choose no line: each is read only for a line
    // not drawn yet (a shared boundary comes a second time, already drawn).
    const int32_t date = pass.Attr.Layers[layer].Date;
    const bool kinds = date != -1;
    if (map_object) {
        if (!Valid_Object(pass.Map, object) || !Check_Object_in_View(pass.Map, pass.View(), object)) return;
        n = Get_Object_Lines_at_Time(pass.Map, object, date, lines, kinds);
    } else {
        if (!Check_LayerObject_in_View(pass.Attr, pass.Map, pass.View(), object, layer)) return;
        n = Get_LayerObject_Lines(pass.Attr, pass.Map, lines, object, layer, kinds);
    }
    std::vector<Device_Point>& scratch = pass.Line_Scratch;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t line = lines[i].Line;
        if (line < 0 || static_cast<size_t>(line) >= pass.Line_Drawn_Flag.size() || pass.Line_Drawn_Flag[line])
            continue;
        const int32_t kind = kinds ? lines[i].Kind : Get_Line_Kind_Now(pass, line);
        int32_t entry = 0;
        const Line_Pattern* pattern = Layer_Line_Pattern(pass, layer, line, kind, entry);
        // Leaves before the drawn flag is set, so a line without a visible pattern is not marked
        // as drawn.
        if (!pattern || !Check_LinePattern_Visible(*pattern)) continue;
        const Line_Screen_Points p = Get_Line_Screen_Points(pass, line, 0);
        if (p.Count > 0) Draw_Pattern_Line(Ordered_Points(p, scratch), p.Count, *pattern, pass.DC, 0);
        if (static_cast<size_t>(entry) < pass.Record.Used_LinePattern_Flags.size())
            pass.Record.Used_LinePattern_Flags[static_cast<size_t>(entry)] = true;
        pass.Line_Drawn_Flag[static_cast<size_t>(line)] = 1;
    }
}

// The areas and others switches let a frame split the dummies into two calls, one on each side of
// setting or releasing the clip. Polygons go with areas, all other shapes with others. Groups are
// drawn first, so dummies listed singly lie over them.
void Draw_Dummy_Objects(Map_Draw_Pass& pass, int32_t layer, bool areas, bool others) {
    if (Check_Layer_DummyGroup(pass.Attr, layer)) {
        if (areas) Draw_Dummy_Groups(pass, Shape_Polygon, layer);
        if (others)
            for (int16_t shape : {Shape_Unspecified, Shape_Line, Shape_Point}) Draw_Dummy_Groups(pass, shape, layer);
    }
    const Layer_Data& ly = pass.Attr.Layers[layer];
    for (int32_t i = 0; i < ly.Dummy_Num && static_cast<size_t>(i) < ly.Dummy_Objects.size(); ++i) {
        const int32_t o = ly.Dummy_Objects[i].Object_Number;
        if (!Valid_Object(pass.Map, o)) continue;
        if (pass.Map.Object_Data[o].Shape == Shape_Polygon ? areas : others) Draw_Dummy_Object(pass, o, layer);
    }
}

// Collects the groups and their sizes in parallel vectors, then draws by size so that small groups
// are not hidden by large ones. Sizes 3, 10 and 5 are drawn in the order 1, 2, 0.
void Draw_Dummy_Groups(Map_Draw_Pass& pass, int16_t group_shape, int32_t layer) {
    const Layer_Data& ly = pass.Attr.Layers[layer];
    const Map_Data& map = pass.Map;
    std::vector<std::vector<int32_t>> groups;
    std::vector<int32_t> sizes;
    for (int32_t g = 0; g < map.Current_Map_Info.ObjectKind_Num && static_cast<size_t>(g) < ly.Dummy_Group.size();
         ++g) {
        if (!ly.Dummy_Group[g] || static_cast<size_t>(g) >= map.ObjectKind_Data.size() ||
            map.ObjectKind_Data[g].Shape != group_shape)
            continue;
        std::vector<int32_t> list;
        const int32_t n = Get_Group_Objects_at_Time(map, g, ly.Date, list);
        // The returned count decides how much of the list is valid; a negative count is taken as
        // an empty group.
        list.resize(static_cast<size_t>(std::max(n, 0)));
        groups.push_back(std::move(list));
        sizes.push_back(n);
    }
    if (groups.empty()) return;
    SortingSearch order;
    order.Set_Data_Long(static_cast<int32_t>(sizes.size()), sizes);
    for (int32_t i = 0; i < order.NumofData(); ++i)
        for (int32_t o : groups[static_cast<size_t>(order.DataPositionRev(i))]) Draw_Dummy_Object(pass, o, layer);
}

// Line and area objects are drawn through their boundary lines and so obey the drawn-once flags. A
// point object gets the mark of its object kind, and is left out when that kind has no mark or the
// object has no centre at the layer's date.
void Draw_Dummy_Object(Map_Draw_Pass& pass, int32_t object, int32_t layer) {
    const Map_Data& map = pass.Map;
    if (!Valid_Object(map, object) || !Check_Object_in_View(map, pass.View(), object)) return;
    const Map_Object& mo = map.Object_Data[object];
    if (mo.Shape != Shape_Point) {
        Draw_Object_Lines(pass, object, layer, true);
        return;
    }
    const int32_t g = mo.Kind;
    if (g < 0 || static_cast<size_t>(g) >= pass.Attr.ObjectKind_Mark.size()) return;
    float x = 0, y = 0;
    if (!Get_CenterPoint_at_Time(map, object, pass.Attr.Layers[layer].Date, x, y)) return;
    const Mark_Info& mark = pass.Attr.ObjectKind_Mark[static_cast<size_t>(g)];
    int32_t sx, sy;
    MapXY_to_ScrXY(pass.Ctx, x, y, sx, sy);
    // Value 1 out of a maximum of 1 gives the mark its full font size.
    Draw_Mark(sx, sy, Get_Circle_Radius(pass.Ctx, mark.Font.Size, 1, 1), mark, pass.DC, 0);
    if (static_cast<size_t>(g) < pass.Record.Drawn_Dummy_Group_Flags.size())
        pass.Record.Drawn_Dummy_Group_Flags[static_cast<size_t>(g)] = true;
}

// Joins an object's own point to its symbol point wherever the two differ at all. In a
// side-by-side overlay run nothing is drawn, since the symbols there are shifted away from their
// symbol points.
void Draw_Symbol_Leader_Lines(Map_Draw_Pass& pass, int32_t layer) {
    if (pass.Style.Symbol_Line.Show == 0) return;
    if (pass.Overlay.Drawing && pass.Overlay.Run_Count >= 2) return;
    const Layer_Data& ly = pass.Attr.Layers[layer];
    for (int32_t r = 0; r < ly.Object_Num; ++r) {
        float x = 0, y = 0;
        if (!Get_LayerObject_Point(pass.Attr, pass.Map, x, y, r, layer)) continue;
        const Point_Data s = pass.Attr.Layer_Objects[static_cast<size_t>(ly.First_Object + r)].Symbol_Point;
        if (s.X == x && s.Y == y) continue;
        int32_t x1, y1, x2, y2;
        MapXY_to_ScrXY(pass.Ctx, x, y, x1, y1);
        MapXY_to_ScrXY(pass.Ctx, s.X, s.Y, x2, y2);
        Draw_Line_2Point(x1, y1, x2, y2, pass.Style.Symbol_Line.Line, pass.DC, 0);
    }
}

// Values 30, 10, 20 give the rows 1, 2, 0 for order 1 (ascending) and 0, 2, 1 for order 2
// (descending); any other setting keeps object order. Rows drawn later lie on top.
std::vector<int32_t> Get_Draw_Order(Map_Draw_Pass& pass, int32_t item, int32_t layer) {
    const int32_t n = std::max(pass.Attr.Layers[layer].Object_Num, 0);
    std::vector<int32_t> order(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) order[i] = i;
    const int32_t how = pass.Style.Point_Paint_Order;
    if (how != 1 && how != 2) return order;
    SortingSearch sort;
    sort.Set_Data_Double(n, Get_Data_Values_MissingSet(pass.Attr, item, layer, -1, false));
    for (int32_t i = 0; i < n; ++i) order[i] = how == 1 ? sort.DataPosition(i) : sort.DataPositionRev(i);
    return order;
}

// The leader lines are drawn here so that they end up beneath the symbols. Layer comes before item
// in this signature, the reverse of Get_Draw_Order, and the compiler cannot catch a swap of the
// two.
std::vector<int32_t> Prepare_Draw_Order(Map_Draw_Pass& pass, int32_t layer, int32_t item) {
    Draw_Symbol_Leader_Lines(pass, layer);
    return Get_Draw_Order(pass, item, layer);
}

bool Object_Passes_Filter(const Map_Draw_Pass& pass, int32_t row, int32_t layer, bool missing) {
    // Show is -1 when missing values are to be drawn, so any other value, 0 included, hides them.
    if (missing && pass.Style.Missing_Legend.Show != -1) return false;
    return Check_Object_Condition(pass.Attr, row, layer);
}

// The order of the tests matters: a row flagged missing gets -1 first and is never reported, then
// a numeric value that is not finite, then the class range. With 5 classes the numbers 0 to 4 are
// kept; a -1 on a row not flagged missing becomes -2.
std::vector<int32_t> Get_Drawn_Classes(Map_Draw_Pass& pass, int32_t item, int32_t layer) {
    const Attribute_Data& ad = pass.Attr;
    std::vector<int32_t> cls = Get_All_Object_Class(ad, item, layer);
    const std::vector<bool> missing = Get_Missing_Flags(ad, item, layer);
    const int32_t classes = Get_Data_ClassCount(ad, item, layer);
    const bool numeric = Get_Data_Kind(ad, item, layer) == Data_Numeric;
    const int32_t n = ad.Layers[layer].Object_Num;
    // Pads a short class list so that every row can be indexed; a padded row that is not missing
    // is then reported as having no class.
    cls.resize(static_cast<size_t>(std::max(n, 0)), -1);
    for (int32_t r = 0; r < n; ++r) {
        if (r < static_cast<int32_t>(missing.size()) && missing[r]) {
            cls[r] = -1;
            continue;
        }
        if (numeric && !std::isfinite(Get_Data_Value(ad, item, r, layer))) {
            pass.Report("以下のオブジェクトは値が数値でないため描画していません。",
                        Get_LayerObject_StoredName(ad, r, layer));
            cls[r] = -2;
        } else if (cls[r] < 0 || cls[r] >= classes) {
            pass.Report("以下のオブジェクトは値がどの階級にも当てはまらないため描画していません。",
                        Get_LayerObject_StoredName(ad, r, layer));
            cls[r] = -2;
        }
    }
    return cls;
}

// Reports nothing and keeps numbers without a class record, since Get_Class_Tile gives those the
// missing legend's fill.
std::vector<int32_t> Get_Inner_Classes(const Map_Draw_Pass& pass, const Inner_Data_Setting& inner, int32_t layer) {
    if (!inner.Flag || !Valid_Item(pass.Attr, inner.Data_Item, layer)) return {};
    std::vector<int32_t> cls = Get_All_Object_Class(pass.Attr, inner.Data_Item, layer);
    cls.resize(static_cast<size_t>(std::max(pass.Attr.Layers[layer].Object_Num, 0)), -1);
    return cls;
}

// Infinite and not-a-number settings are refused along with 0, as dividing by them gives no usable
// size.
bool Check_Symbol_Scale(Map_Draw_Pass& pass, double value, int32_t item, int32_t layer, const std::string& setting) {
    if (value != 0 && std::isfinite(value)) return true;
    pass.Report("「" + Get_Data_Title(pass.Attr, item, layer) + "」は" + setting + "が0のため、記号を描画できません。");
    return false;
}

// A missing row passes whatever number it holds; showing it or not is left to
// Object_Passes_Filter.
bool Check_Symbol_Value(Map_Draw_Pass& pass, double value, bool missing, int32_t row, int32_t layer) {
    if (missing || std::isfinite(value)) return true;
    pass.Report("以下のオブジェクトは値が数値でないため描画していません。",
                Get_LayerObject_StoredName(pass.Attr, row, layer));
    return false;
}

// The classes of all items lie in one list, each item's in a run: with a start of 12, class 3 is
// Classes[15]. The pointer leads into that list and is not the caller's to free.
const Class_Data* Get_Class(const Map_Draw_Pass& pass, int32_t item, int32_t layer, int32_t class_number) {
    if (class_number < 0 || class_number >= Get_Data_ClassCount(pass.Attr, item, layer)) return nullptr;
    const size_t k = static_cast<size_t>(Get_Data_ClassStart(pass.Attr, item, layer) + class_number);
    return k < pass.Attr.Classes.size() ? &pass.Attr.Classes[k] : nullptr;
}

Tile_Pattern Get_Class_Tile(const Map_Draw_Pass& pass, const Inner_Data_Setting& inner, int32_t layer,
                            int32_t class_number) {
    const MissingLegend_Setting& m = pass.Style.Missing_Legend;
    const Class_Data* c = Get_Class(pass, inner.Data_Item, layer, class_number);
    if (inner.Inner_Mode == 1) return c ? c->Tile : m.Hatch_Fill;
    if (!c) return m.Paint_Fill;
    // Works on a copy, so the class record keeps its own tile while the copy takes the class
    // colour.
    Tile_Pattern t = c->Tile;
    t.Kind = 8;
    t.Line.Main.Color = c->Color;
    t.Back_On = false;
    return t;
}

void Set_Mark_Fill(Mark_Info& mark, const Tile_Pattern& tile, bool font_colour) {
    mark.Fill = tile;
    if (font_colour) mark.Font.Color = tile.Line.Main.Color;
}

// Must undo whatever Set_Mark_Fill changes: a further field set there has to be restored here too,
// or one row's look carries over to the next.
void Reset_Mark_Fill(Mark_Info& mark, const Mark_Info& from) {
    mark.Fill = from.Fill;
    mark.Font.Color = from.Font.Color;
}

// Layer_Objects holds the rows of all layers in one list, so the row number counts from the
// layer's First_Object.
Device_Point Symbol_Position(const Map_Draw_Pass& pass, int32_t row, int32_t layer) {
    const Layer_Data& ly = pass.Attr.Layers[layer];
    const Point_Data& sp = pass.Attr.Layer_Objects[static_cast<size_t>(ly.First_Object + row)].Symbol_Point;
    return MapPoint_to_ScrPoint(pass.Ctx, sp.X, sp.Y);
}

// Shifts by a whole radius across, so two marks of radius 10 sit at -10 and +10 and just touch.
// From three marks on they go in pairs, the first pair one radius up and the next level with the
// point.
void Symbol_Side_By_Side(const Map_Draw_Pass& pass, double r, double& x, double& y) {
    const Overlay_Placement& o = pass.Overlay;
    if (!o.Drawing || o.Run_Count < 2) return;
    const int32_t k = o.Run_Index;
    x += r * (k % 2 == 0 ? -1 : 1);
    y += r * (k / 2 + (o.Run_Count == 2 ? 0 : -1));
}

bool Symbol_Box_In_View(const Map_Draw_Pass& pass, double x, double y, double r) {
    const Rect_Long_Data box{Round_Long(x - r), Round_Long(y - r), Round_Long(x + r), Round_Long(y + r)};
    return Check_Rect_Relation_Long(box, pass.View().Device_Rect) != -1;
}
