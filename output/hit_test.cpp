/*
 * Turns a map point into whatever the last drawing left there, and that into status bar texts.
 * Location_Information is the widest path: it asks Find_Object_At for a row, then Near_Contour and
 * Near_OD for lines, and each of them picks its layer or overlay entries from the data's display
 * mode. Rows come from NearestObject in the end, while Find_Accessory_At is a separate entry that
 * reads only the style, the legend positions and the drawing record. The record, the indexes and
 * the view in Hit_Test_Env must belong to the same drawing, since recorded positions are compared
 * with the pointer through that view.
 */
#include "common/text_split.h"
#include "output/hit_test.h"

#include <cmath>

#include "attrdata/accessors.h"
#include "attrdata/layer_rows.h"
#include "common/numbers.h"
#include "draw/line_pattern.h"
#include "draw/od_lines.h"
#include "draw/view_transform.h"
#include "mapdata/angle_text.h"
#include "mapdata/projection.h"
#include "mapdata/time_query.h"

namespace {

// Both limits are canvas pixels, so the catch area feels the same at any zoom. Map distances are
// brought to pixels, or the limit to map units, before they meet.
constexpr float Object_Pixels = 10;  // points, lines, movement marks
constexpr double Line_Pixels = 5;    // isolines, origin-destination lines

// A stored accessory position as a map point.
Point_Data Stored_to_Map(const Hit_Test_Env& env, float x, float y) {
    // With Acc_Base at -1 the stored pair is a ratio, which has a map position only through the
    // current view; otherwise it already is a map point and passes unchanged.
    if (env.Style.Acc_Base == -1) return {Ratio_to_MapX(env.Ctx, x), Ratio_to_MapY(env.Ctx, y)};
    return {x, y};
}

// The canvas box of width x height centred on (x, y) (or with its top-left
// corner there), tested against the canvas point of (X, Y).
bool In_Canvas_Box(const Hit_Test_Env& env, Point_Data at, const Drawn_Size& size, bool centred, int32_t angle, float X,
                   float Y) {
    float sx = float(MapX_to_ScrX(env.Ctx, at.X)), sy = float(MapY_to_ScrY(env.Ctx, at.Y));
    // A box of 80 x 20 at canvas point (100, 50) covers x 60 to 140 and y 40 to 60 when centred,
    // but x 100 to 180 and y 50 to 70 when not.
    if (centred) {
        sx -= size.Width / 2;
        sy -= size.Height / 2;
    }
    const Rect_Data box{sx, sy, sx + size.Width, sy + size.Height};
    return Check_Point_in_Rect(float(MapX_to_ScrX(env.Ctx, X)), float(MapY_to_ScrY(env.Ctx, Y)), angle, box);
}

// Checks the index against both the stored count and the vector's real size, because the two are
// kept separately. Null means there is no such set, and callers must test for it.
const OverLay_Set* Overlay_Set(const Attribute_Data& ad, int32_t set) {
    if (set < 0 || set >= ad.Data_Info.OverLay_Set_Num || size_t(set) >= ad.OverLay_Sets.size()) return nullptr;
    return &ad.OverLay_Sets[size_t(set)];
}

const OverLayDataSet* Overlay_Entry(const Attribute_Data& ad, const OverLay_Set& s, int32_t i) {
    // A negative sum turns into a huge size_t, so the single comparison below rejects indexes
    // before the stack as well as past its end.
    const size_t k = size_t(s.First + i);
    return k < ad.OverLay_Stack.size() ? &ad.OverLay_Stack[k] : nullptr;
}

}  // namespace

std::string Single_Text(float value) { return General_Number_Text(value); }


// ---- accessories ----------------------------------------------------------------

int32_t Find_Accessory_At(const Hit_Test_Env& env, float X, float Y, Accessory_Drag_Save* save) {
    const Accessory_Setting& a = env.Style;
    const bool flat = env.Ctx.View_3D.On != -1;
    const Map_Draw_Record& r = env.Record;
    if (flat && a.Title.Visible == -1 &&
        In_Canvas_Box(env, Stored_to_Map(env, a.Title.X, a.Title.Y), r.Title_Drawn_Size, true, a.Title.Font.Angle, X,
                      Y)) {
        // Only the member for the accessory that was hit is written; the others keep what an
        // earlier call left, so the caller must use the returned code to know which one counts.
        if (save) save->Saved_Title = a.Title;
        return Hit_Title;
    }
    if (flat && a.Compass.Visible &&
        In_Canvas_Box(env, Stored_to_Map(env, a.Compass.X, a.Compass.Y), r.Compass_Drawn_Size, true, 0, X, Y)) {
        if (save) save->Saved_Compass = a.Compass;
        return Hit_Compass;
    }
    // Unlike the title and the compass, the scale bar is stored by its top-left corner, hence the
    // false for centred.
    if (flat && a.Scale_Bar.Visible == -1 &&
        In_Canvas_Box(env, Stored_to_Map(env, a.Scale_Bar.X, a.Scale_Bar.Y), r.ScaleBar_Drawn_Size, false, 0, X, Y)) {
        if (save) save->Saved_Scale_Bar = a.Scale_Bar;
        return Hit_Scale_Bar;
    }
    // Settings and positions are parallel lists matched by index; the shorter one limits the
    // search, so a legend lacking either half is never tested.
    const size_t n = std::min(r.Legend_Settings.size(), env.Legend_Positions.size());
    // The index is unsigned, so it is tested before it is lowered: three legends are visited as 2,
    // 1, 0 and an empty list not at all.
    for (size_t i = n; i-- > 0;) {
        const Legend_Setting& ls = r.Legend_Settings[i];
        // Hiding the legends by style does not hide line kind and dummy legends, so those two can
        // still be hit.
        if (a.Legend_Style.Visible != -1 && !ls.LineKind_Flag && !ls.Dummy_Flag) continue;
        const Point_Data& stored = env.Legend_Positions[i];
        const Point_Data p = Stored_to_Map(env, stored.X, stored.Y);
        // Legend boxes are measured in map units, so this test runs in map coordinates and not in
        // pixels as In_Canvas_Box does.
        if (Check_Point_in_Rect(X, Y, 0, Rect_Data{p.X, p.Y, p.X + ls.Box_Width, p.Y + ls.Box_Height})) {
            if (save) {
                save->Drag_Legend_Index = int32_t(i);
                save->Saved_Legend_Position = stored;
            }
            return Hit_Legend;
        }
    }
    return Hit_None;
}

// ---- objects -------------------------------------------------------------------

bool Check_Object_Drawn(const Hit_Test_Env& env, int32_t row, int32_t layer) {
    // Neither index is checked here: the layer must be valid and the row must be one of its rows,
    // as the tags from that layer's index are.
    const Layer_Object& o = env.Attr.Layer_Objects[size_t(env.Attr.Layers[size_t(layer)].First_Object + row)];
    // The two kinds of object have their own flag lists, so the same Object_Number can mean a
    // different object in each; the row's kind must choose the list.
    const std::vector<bool>& flags = o.Kind == Layer_Object_Kind::Synthetic_Object ? env.Record.Drawn_Synthetic_Flags
                                                                                   : env.Record.Drawn_Object_Flags;
    // A number outside the flag list counts as not drawn, which also covers a record whose flags
    // are still empty.
    return o.Object_Number >= 0 && size_t(o.Object_Number) < flags.size() && flags[size_t(o.Object_Number)];
}

int32_t NearestObject(const Hit_Test_Env& env, float X, float Y, int32_t layer) {
    if (!Valid_Layer(env.Attr, layer)) return -1;
    const Layer_Data& ly = env.Attr.Layers[size_t(layer)];
    // Movement marks are recorded in canvas pixels, so the pointer is converted once and distances
    // compare with Object_Pixels directly. This branch needs no spatial index and therefore stands
    // before the index checks.
    if (ly.Shape == Layer_Trip_Data) {
        const float sx = float(MapX_to_ScrX(env.Ctx, X)), sy = float(MapY_to_ScrY(env.Ctx, Y));
        double best = Object_Pixels;
        int32_t row = -1;
        float fx = 0, fy = 0;
        for (const Drawn_Trip_Mark& m : env.Record.Drawn_Trip_Marks) {
            const double d =
                Get_Point_Segment_Distance(sx, sy, float(m.P1.X), float(m.P1.Y), float(m.P2.X), float(m.P2.Y), fx, fy);
            // The strict comparison keeps the earlier of two equally near marks and leaves out one
            // at exactly 10 pixels.
            if (d < best) {
                best = d;
                row = m.Row;
            }
        }
        return row;
    }
    if (!env.Indexes || size_t(layer) >= env.Indexes->size()) return -1;
    clsSpatialIndexSearch& ix = (*env.Indexes)[size_t(layer)];
    if (!ix.Built()) return -1;
    // The index works in map units: at a View_Scale of 2 pixels per map unit, 10 pixels become a
    // reach of 5 units.
    const float reach = Object_Pixels / env.Ctx.Map_View.View_Scale;
    // These buffers are kept per thread so that a stream of hover calls reuses their memory. Only
    // the first n entries of the latest query may be read.
    thread_local std::vector<int32_t> objects, points, tags;
    switch (ly.Shape) {
    case Layer_Line: {
        int32_t point = 0, tag = -1;
        float d = 0, nx = 0, ny = 0;
        // The returned line number only tells whether something was found; the row is the tag.
        return ix.GetNearestLineNumber(X, Y, reach, point, tag, d, nx, ny) >= 0 ? tag : -1;
    }
    case Layer_Point: {
        const int32_t n = ix.GetNearestPointNumber(X, Y, reach, objects, points, tags);
        for (int32_t i = 0; i < n; ++i)
            if (Check_Object_Drawn(env, tags[size_t(i)], layer)) return tags[size_t(i)];
        return -1;
    }
    case Layer_Area: {
        // The index answers by bounding rectangle, so its results are mere candidates. The cheap
        // drawn flag is tried before the exact containment test, and the first candidate passing
        // both wins when areas overlap.
        const int32_t n = ix.GetRectIn(X, Y, objects, tags);
        for (int32_t i = 0; i < n; ++i) {
            const int32_t row = tags[size_t(i)];
            if (Check_Object_Drawn(env, row, layer) && Check_Point_in_LayerObject(env.Attr, env.Map, row, layer, X, Y))
                return row;
        }
        return -1;
    }
    default: return -1;
    }
}

void Find_Overlay_Object_At(const Hit_Test_Env& env, float X, float Y, int32_t set, Object_Hit& hit) {
    const Attribute_Data& ad = env.Attr;
    const OverLay_Set* s = Overlay_Set(ad, set);
    hit.Row = -1;
    if (!s) return;
    // An entry without a hit lets the search go on to the one beneath it, so a lower layer can be
    // reached through gaps in the upper ones.
    for (int32_t i = s->Num - 1; i >= 0; --i) {
        const OverLayDataSet* e = Overlay_Entry(ad, *s, i);
        if (!e) continue;
        const int32_t row = NearestObject(env, X, Y, e->Layer);
        if (row < 0) continue;
        hit.Row = row;
        hit.Layer = e->Layer;
        hit.Kind = int16_t(e->Kind);
        // A label entry leaves Item as the caller set it; Location_Information reads Item only for
        // the single item kind, so the old value does no harm there.
        if (e->Kind != Display_Label) hit.Item = e->Item_or_Set;
        return;
    }
}

void Find_Object_At(const Hit_Test_Env& env, float X, float Y, Object_Hit& hit) {
    const Attribute_Data& ad = env.Attr;
    const Data_Header& h = ad.Data_Info;
    hit.Row = -1;
    switch (h.Total_Mode) {
    case Total_Display::Per_Layer: {
        const int32_t L = h.Current_Layer;
        if (!Valid_Layer(ad, L)) return;
        const Layer_Data& ly = ad.Layers[size_t(L)];
        // Layer and Kind are filled even when no row is found, so callers must look at Row before
        // trusting them.
        hit.Layer = L;
        hit.Kind = int16_t(ly.Layer_Display_Type);
        if (ly.Layer_Display_Type == Display_Single_Item)
            hit.Item = ly.Current_Item;
        else if (ly.Layer_Display_Type == Display_Graph)
            hit.Item = ly.Graph.Current;
        hit.Row = NearestObject(env, X, Y, L);
        return;
    }
    case Total_Display::Overlay: Find_Overlay_Object_At(env, X, Y, h.Current_OverLay_Set, hit); return;
    case Total_Display::Series: {
        const int32_t set = h.Current_Series_Set;
        if (set < 0 || size_t(set) >= ad.Series_Sets.size()) return;
        // The step counts from the first entry of the set: a set that begins at stack entry 4
        // reads entry 6 at step 2.
        const size_t k = size_t(ad.Series_Sets[size_t(set)].First + env.Series_Step);
        if (env.Series_Step < 0 || k >= ad.Series_Stack.size()) return;
        const SeriesDataSet& e = ad.Series_Stack[k];
        // A series step may itself show an overlay set; Item is then the number of that set and
        // not of a data item.
        if (e.Kind == Total_Display::Overlay) {
            Find_Overlay_Object_At(env, X, Y, e.Item, hit);
            return;
        }
        hit.Layer = e.Layer;
        hit.Kind = int16_t(e.Display_Type);
        if (e.Display_Type == Display_Single_Item || e.Display_Type == Display_Graph) hit.Item = e.Item;
        hit.Row = NearestObject(env, X, Y, e.Layer);
        return;
    }
    default: return;
    }
}

// ---- isolines and origin-destination lines -------------------------------------------

bool Check_Contour_in(const Hit_Test_Env& env) {
    const Attribute_Data& ad = env.Attr;
    const Data_Header& h = ad.Data_Info;
    if (h.Total_Mode == Total_Display::Per_Layer) {
        const int32_t L = h.Current_Layer;
        // This check has to come before Get_Item_Ref, which is given the layer's current item as
        // an index.
        if (!Shows_Valid_Item(ad, L)) return false;
        const Layer_Data& ly = ad.Layers[size_t(L)];
        return Solo_Mode_Of(Get_Item_Ref(ad, ly.Current_Item, L).Mapping_Mode).Hit == Mode_Hit::Isolines;
    }
    if (h.Total_Mode == Total_Display::Overlay) {
        const OverLay_Set* s = Overlay_Set(ad, h.Current_OverLay_Set);
        if (!s) return false;
        for (int32_t i = 0; i < s->Num; ++i) {
            const OverLayDataSet* e = Overlay_Entry(ad, *s, i);
            // An overlay entry carries its own Mode, so that decides here and not the Mapping_Mode
            // of the item.
            if (e && e->Kind == Display_Single_Item && Solo_Mode_Of(e->Mode).Hit == Mode_Hit::Isolines) return true;
        }
    }
    // Series display ends up here too, so no isoline is reported while a series is shown.
    return false;
}

int32_t Near_Contour(const Hit_Test_Env& env, float X, float Y) {
    const std::vector<Drawn_Isoline>& lines = env.Record.Drawn_Isolines;
    const std::vector<Point_Data>& pts = env.Record.Drawn_Isoline_Points;
    const double scale = env.Ctx.Map_View.View_Scale;
    double best = Line_Pixels;
    int32_t result = -1;
    float fx = 0, fy = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Drawn_Isoline& c = lines[i];
        if (X < c.Rect.X1 || X > c.Rect.X2 || Y < c.Rect.Y1 || Y > c.Rect.Y2) continue;
        // The end is cut to the points really present. An isoline of one point has no segment and
        // so can never be hit.
        const size_t first = size_t(c.First_Point), end = std::min(pts.size(), first + size_t(c.Point_Count));
        for (size_t k = first + 1; k < end; ++k) {
            // The distance comes in map units and is scaled to pixels: 0.8 units at a scale of 5
            // give 4 pixels, which is within the limit of 5.
            const double d =
                Get_Point_Segment_Distance(X, Y, pts[k - 1].X, pts[k - 1].Y, pts[k].X, pts[k].Y, fx, fy) * scale;
            if (d < best) {
                best = d;
                result = int32_t(i);
            }
        }
    }
    return result;
}

int32_t Near_OD_sub(const Hit_Test_Env& env, float X, float Y, int32_t item, int32_t layer, OD_Hit& od) {
    const Attribute_Data& ad = env.Attr;
    float ox = 0, oy = 0;
    // Without an origin point there are no lines to test. `od` is left untouched on this return,
    // so Near_OD resets its Row beforehand.
    if (!Get_OD_Origin(ad, env.Map, item, layer, ox, oy)) return -1;
    const LineShape_Setting& s = Get_Item_Ref(ad, item, layer).Settings.Line_Settings;
    const Data_Item& it = Get_Item_Ref(ad, item, layer);
    const double scale = env.Ctx.Map_View.View_Scale;
    double best = Line_Pixels;
    int32_t result = -1;
    float fx = 0, fy = 0;
    const int32_t n = ad.Layers[size_t(layer)].Object_Num;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t c = Get_Object_Class(ad, item, i, layer);
        if (c < 0) continue;
        const bool origin = layer == s.Origin_Layer && i == s.Origin_Object;
        // The origin's own row needs only a class and a position. Any other row must also belong
        // to a class with a visible line pattern and have a value that is not missing.
        if (!origin && (!Check_LinePattern_Visible(ad.Classes[size_t(it.First_Class + c)].Line) ||
                        Check_Missing_Value(ad, item, i, layer)))
            continue;
        float tx = 0, ty = 0;
        if (!Get_LayerObject_Point(ad, env.Map, tx, ty, i, layer)) continue;
        // A negative index means the line was never bent and runs straight from the origin to the
        // object.
        const int32_t k = Search_OD_Line(ad, layer, i, item);
        double d;
        if (k < 0) {
            d = Get_Point_Segment_Distance(X, Y, ox, oy, tx, ty, fx, fy);
        } else {
            const Curve_Entry& e = ad.Curve_Stack[size_t(k)];
            const std::array<Point_Data, 5> p = Get_OD_Curve_Points(e.X, e.Y, ox, oy, tx, ty);
            d = std::min({Get_Point_Segment_Distance(X, Y, p[3].X, p[3].Y, p[2].X, p[2].Y, fx, fy),
                          Get_Point_Segment_Distance(X, Y, p[1].X, p[1].Y, p[2].X, p[2].Y, fx, fy),
                          Get_Point_Segment_Distance(X, Y, p[1].X, p[1].Y, p[0].X, p[0].Y, fx, fy)});
        }
        d *= scale;
        if (d < best) {
            best = d;
            result = i;
            // The details are rewritten at every improvement, so after the loop they describe the
            // nearest line.
            od.Curve_Index = k;
            if (k >= 0)
                od.Curve = ad.Curve_Stack[size_t(k)];
            else {
                // Layer, row and item are filled by hand for a straight line, so that callers can
                // read them from Curve whether or not the line is bent.
                od.Curve.Layer = layer;
                od.Curve.Object = i;
                od.Curve.Data_Item = item;
            }
        }
    }
    od.Row = result;
    return result;
}

int32_t Near_OD(const Hit_Test_Env& env, float X, float Y, OD_Hit& od) {
    const Attribute_Data& ad = env.Attr;
    const Data_Header& h = ad.Data_Info;
    od.Row = -1;
    if (h.Total_Mode == Total_Display::Per_Layer) {
        const int32_t L = h.Current_Layer;
        if (!Valid_Layer(ad, L)) return -1;
        const Layer_Data& ly = ad.Layers[size_t(L)];
        // The order matters: the item is confirmed valid before it is looked up for its mapping
        // mode. Line layers are refused whatever their mode.
        if (!Shows_Valid_Item(ad, L) || ly.Shape == Layer_Line ||
            Solo_Mode_Of(Get_Item_Ref(ad, ly.Current_Item, L).Mapping_Mode).Hit != Mode_Hit::OD_Lines)
            return -1;
        return Near_OD_sub(env, X, Y, ly.Current_Item, L, od);
    }
    if (h.Total_Mode == Total_Display::Overlay) {
        const OverLay_Set* s = Overlay_Set(ad, h.Current_OverLay_Set);
        if (!s) return -1;
        // The topmost entry with any line in reach wins: its line at 4 pixels beats one at 1 pixel
        // in an entry below.
        for (int32_t i = s->Num - 1; i >= 0; --i) {
            const OverLayDataSet* e = Overlay_Entry(ad, *s, i);
            if (!e || e->Kind != Display_Single_Item || Solo_Mode_Of(e->Mode).Hit != Mode_Hit::OD_Lines ||
                !Valid_Layer(ad, e->Layer) || ad.Layers[size_t(e->Layer)].Shape == Layer_Line)
                continue;
            if (Near_OD_sub(env, X, Y, e->Item_or_Set, e->Layer, od) >= 0) return od.Row;
        }
    }
    return -1;
}

// ---- the status bar ---------------------------------------------------------------

Location_Texts Location_Information(const Hit_Test_Env& env, float X, float Y, bool show_position,
                                    bool decimal_degrees) {
    Location_Texts t;
    if (env.Ctx.View_3D.On == -1) return t;
    const Attribute_Data& ad = env.Attr;
    const Map_Info& info = env.Map.Current_Map_Info;
    Object_Hit hit;
    Find_Object_At(env, X, Y, hit);
    if (info.Coordinate.System != System_None && show_position) {
        float a = 0, b = 0;
        // For latitude and longitude, `a` receives the longitude and `b` the latitude; in the
        // other systems `a` is shown as Y and `b` as X.
        Zahyo_to_IdoKedo(a, b, X, Y, info);
        if (info.Coordinate.System == System_LatLong) {
            // A point off the globe (beyond a pole) has no latitude to show.
            if (std::fabs(b) <= 90 && std::isfinite(a))
                t.Panel1 = "(" + Get_IdoKedo_String(b, true, decimal_degrees, true) + "/" +
                           Get_IdoKedo_String(a, false, decimal_degrees, true) + ")";
        } else
            t.Panel1 = "(Y" + Single_Text(a) + "/X" + Single_Text(b) + ")";
    }
    if (hit.Row >= 0 && Valid_Layer(ad, hit.Layer)) {
        const Layer_Object o = Get_LayerObject(ad, hit.Row, hit.Layer);
        std::string name = o.Name;
        // Only the part before the first tab is shown for movement rows. With no tab, find gives
        // npos and the whole name stays.
        if (ad.Layers[size_t(hit.Layer)].Layer_Display_Type == Display_Trip) name = name.substr(0, name.find('\t'));
        // The name is appended, since Panel1 may already hold the position.
        t.Panel1 += "【" + name + "】";
        const bool item = hit.Kind == Display_Single_Item && Valid_Item(ad, hit.Item, hit.Layer);
        if (item) {
            std::string unit;
            t.Panel2 = Data_Variant_Text(
                           Get_Data_Value_Text(ad, hit.Row, hit.Item, hit.Layer, env.Style.Missing_Legend.Word, unit)) +
                       Get_Data_Unit_Paren(ad, hit.Item, hit.Layer);
        }
        // `item` is tested before Get_Item_Ref, so the mapping mode is read only for a valid item.
        if (!o.URL_Address.empty() && item &&
            Solo_Mode_Of(Get_Item_Ref(ad, hit.Item, hit.Layer).Mapping_Mode).Hit != Mode_Hit::Isolines) {
            std::string names;
            // The parts A and B become A／B; the separator is left out while nothing has been
            // collected yet.
            for (const std::string& s : Tab_Parts(o.URL_Name)) names += (names.empty() ? "" : "／") + s;
            t.Panel3 = "【リンク】" + names;
        }
    }
    // Panel3 has one place for three texts, and the order of these steps sets the priority: an
    // isoline replaces the link names, and an origin-destination line replaces both.
    if (Check_Contour_in(env)) {
        const int32_t c = Near_Contour(env, X, Y);
        if (c >= 0) {
            const Drawn_Isoline& d = env.Record.Drawn_Isolines[size_t(c)];
            t.Panel3 = "等値線" + General_Number_Text(d.Level) + Get_Data_Unit(ad, d.Item, d.Layer);
        }
    }
    if (Near_OD(env, X, Y, t.OD) >= 0) {
        t.On_OD = true;
        t.Panel3 = "OD" + Get_LayerObject(ad, t.OD.Row, t.OD.Curve.Layer).Name;
    }
    return t;
}
