/*
 * Turns map lines into device points and map areas into filled device polygons.
 * Get_Line_Screen_Points converts a line when it is first asked for and keeps it in the pass's
 * cache, where later callers find it in the direction of that first request. An area goes from its
 * loops through Loops_to_Screen_Polygon, which strings the cached lines together, to a solid or
 * tile fill. For several objects, Get_Outline_Lines first drops the lines that neighbours share,
 * and Draw_Class_Boundaries builds on the same count class by class. The cache and the Line_Use
 * counters belong to the pass: a pointer into the cache must be used before another line is
 * converted, and the counters must be zero between calls.
 */
#include "draw/line_points.h"

#include <algorithm>

#include "attrdata/accessors.h"
#include "attrdata/layer_rows.h"
#include "attrdata/search_condition.h"
#include "draw/line_pattern.h"
#include "draw/primitives.h"
#include "draw/spline.h"
#include "draw/tile_pattern.h"
#include "mapdata/area.h"
#include "mapdata/line_thinning.h"
#include "mapdata/time_query.h"

namespace {

// The map's line count, its line array and the cache are checked separately, since a line must lie
// within all three before it is used as an index. The test for negative numbers comes first
// because the casts would turn them into huge ones.
bool Valid_Line(const Map_Draw_Pass& pass, int32_t line) {
    return line >= 0 && line < pass.Map.Current_Map_Info.Line_Num &&
           static_cast<size_t>(line) < pass.Map.Line_Data.size() &&
           static_cast<size_t>(line) < pass.Cache.Line_Count();
}

bool Valid_Object(const Map_Draw_Pass& pass, int32_t object) {
    return object >= 0 && object < pass.Map.Current_Map_Info.Object_Num &&
           static_cast<size_t>(object) < pass.Map.Object_Data.size();
}

// The chaining's line ends from the pass's cache: each line's record is
// read for them once a pass.
class Cached_Line_Ends final : public Line_End_Reader {
public:
    explicit Cached_Line_Ends(Map_Draw_Pass& pass) : pass_(pass) {}
    void Read_Ends(int32_t line, Point_Data& first, Point_Data& last) override {
        Line_Point_Cache& cache = pass_.Cache;
        // A line without a cache entry is read from the map on each call and nothing is remembered
        // for it.
        if (line < 0 || static_cast<size_t>(line) >= cache.Line_Count()) {
            Get_Line_End_Points(pass_.Map, line, first, last);
            return;
        }
        Line_Point_Cache::Entry& e = cache.Entries[static_cast<size_t>(line)];
        uint8_t& known = cache.Known[static_cast<size_t>(line)];
        // The ends have their own bit beside kPoints, so asking for them neither needs nor starts
        // the conversion of the line's points.
        if (!(known & Line_Point_Cache::kEnds)) {
            known |= Line_Point_Cache::kEnds;
            Get_Line_End_Points(pass_.Map, line, e.First_Point, e.Last_Point);
        }
        first = e.First_Point;
        last = e.Last_Point;
    }

private:
    Map_Draw_Pass& pass_;
};

// An object is either a map object number, taken at the layer's date, or a row of the layer. For
// an invalid map object the tables are left as the last call filled them, so callers must go by
// the returned count and not by the tables' sizes.
int32_t Object_Loops(Map_Draw_Pass& pass, int32_t object, int32_t layer, bool map_objects, Loop_Table& table,
                     std::vector<Loop_Line>& loop_lines) {
    Cached_Line_Ends ends(pass);
    if (map_objects) {
        if (!Valid_Object(pass, object)) return 0;
        return Get_Object_Loops(pass.Map, object, pass.Attr.Layers[layer].Date, table, loop_lines, &ends);
    }
    return Get_LayerObject_Loops(pass.Attr, pass.Map, object, layer, table, loop_lines, &ends);
}

Rect_Data Object_Rect(const Map_Draw_Pass& pass, int32_t object, int32_t layer, bool map_objects) {
    if (map_objects) return Valid_Object(pass, object) ? Get_Object_Rect(pass.Map, object) : Rect_Data{};
    return Get_LayerObject_Rect(pass.Attr, pass.Map, object, layer);
}

// The device box a tile fill of the polygon is laid over: the map rectangle
// turned into device units, or under the 3-D view (where the map rectangle
// no longer covers the turned area) the polygon's own bounds.
void Fill_Box(const Map_Draw_Pass& pass, const Rect_Data& r, const Screen_Polygon& poly, float& x1, float& y1,
              float& x2, float& y2) {
    const Draw_Context& c = pass.Ctx;
    // The flag is -1 when on, so this branch is the flat view.
    if (c.View_3D.On != -1) {
        x1 = static_cast<float>(MapX_to_ScrX(c, r.X1));
        y1 = static_cast<float>(MapY_to_ScrY(c, r.Y1));
        x2 = static_cast<float>(MapX_to_ScrX(c, r.X2));
        y2 = static_cast<float>(MapY_to_ScrY(c, r.Y2));
        return;
    }
    // The box starts inside out so that the first point sets all four sides. Points (10, 20) and
    // (30, 5) end as 10 to 30 across and 5 to 20 down.
    x1 = y1 = 1e30f;
    x2 = y2 = -1e30f;
    for (const Device_Point& p : poly.Points) {
        x1 = std::min(x1, float(p.X)), x2 = std::max(x2, float(p.X));
        y1 = std::min(y1, float(p.Y)), y2 = std::max(y2, float(p.Y));
    }
}

void Fill_Polygon_Tile(Map_Draw_Pass& pass, const Screen_Polygon& poly, const Rect_Data& rect,
                       const Tile_Pattern& tile) {
    if (poly.Part_Count() == 0) return;
    // Kind 8 is a plain fill in the colour of the tile's main line; it needs no box.
    if (tile.Kind == 8) {
        Fill_PolyPolygon(poly.Points.data(), poly.Part_Count(), poly.Parts.data(), tile.Line.Main.Color, pass.DC);
        return;
    }
    if (!((tile.Kind >= 0 && tile.Kind <= 6) || tile.Kind == 9)) return;
    float x1, y1, x2, y2;
    Fill_Box(pass, rect, poly, x1, y1, x2, y2);
    Fill_Hatch_Region(x1, y1, x2, y2, poly.Points.data(), poly.Parts.data(), poly.Part_Count(), tile, pass.DC, 0);
}

// Makes room in the cache's point pool for count more points: the first
// time it fills up, for the vertices of every line of the map, so that the
// pool is not moved again and again as the lines are converted.
void Reserve_Pool(const Map_Draw_Pass& pass, Unset_Pool<Device_Point>& pool, size_t count) {
    const size_t needed = pool.size() + count;
    if (needed <= pool.capacity()) return;
    // The unthinned point counts are summed, so a line that thinning shortens takes less than its
    // share.
    size_t total = 0;
    const Map_Data& map = pass.Map;
    const size_t lines =
        std::min(map.Line_Data.size(), static_cast<size_t>(std::max(map.Current_Map_Info.Line_Num, 0)));
    for (size_t l = 0; l < lines; ++l) total += static_cast<size_t>(std::max(map.Line_Data[l].Point_Num, 0));
    // Doubling takes over once the map's total is no longer enough. With capacity 1000, 990 points
    // used, 50 more wanted and a total of 800, the pool grows to 2000 and not just to 1040.
    // Growing can move the pool, which ends the life of pointers handed out before.
    pool.reserve(std::max({needed, total, 2 * pool.capacity()}));
}

}  // namespace

Line_Screen_Points Get_Line_Screen_Points(Map_Draw_Pass& pass, int32_t line, int16_t direction) {
    Line_Screen_Points out;
    if (!Valid_Line(pass, line)) return out;
    // Only -1 asks for the reversed order; any other value means natural.
    const bool reversed = direction == -1;
    Line_Point_Cache::Entry& e = pass.Cache.Entries[static_cast<size_t>(line)];
    uint8_t& known = pass.Cache.Known[static_cast<size_t>(line)];
    if (!(known & Line_Point_Cache::kPoints)) {
        // The bit is set before the work so that a line dropped below is remembered as well: later
        // calls find Count 0 and do not measure its area again.
        known |= Line_Point_Cache::kPoints;
        const Thinning_Setting& th = pass.Style.Thinning;
        const Map_Line& ml = pass.Map.Line_Data[static_cast<size_t>(line)];
        // The stored point count is held to the points really present, so the loops below cannot
        // read past the array.
        const int32_t n = std::clamp(ml.Point_Num, 0, static_cast<int32_t>(ml.Points.size()));
        // An index into the pool and not a pointer, because the pool may move when later lines are
        // added.
        e.First = static_cast<int64_t>(pass.Cache.Points.size());
        e.Reversed = reversed;
        e.Count = 0;
        // Set before the island test, so that Get_Line_Kind_Now has a kind for dropped lines too.
        e.Kind = Get_LineKind_at_Time(pass.Map, line, -1);
        if (th.On == -1 && th.Loop_Area != 0) {
            const float area = Get_Line_Menseki(pass.Map, line);
            // An area of -1 exempts the line from the test. With a loop area of 5, a line of area
            // 3 is dropped, and one of exactly 5 stays.
            if (area != -1 && area < th.Loop_Area) return out;  // a small island is not drawn
        }
        const Point_Data* src = ml.Points.data();
        int32_t count = n;
        std::vector<Point_Data> thinned;
        // Lines of three points or fewer are left whole. The thinned copy is declared outside this
        // block because src points into it until the conversion is done.
        if (th.On == -1 && th.Point_Distance != 0 && n > 3) {
            count = Thin_Points(src, n, thinned, th.Point_Distance, pass.Map.Current_Map_Info);
            src = thinned.data();
        }
        Unset_Pool<Device_Point>& pool = pass.Cache.Points;
        if (th.Spline == -1) {
            std::vector<Point_Data> seq(src, src + count);
            // The points are turned before smoothing, so the curve goes into the pool already in
            // the asked order.
            if (reversed) std::reverse(seq.begin(), seq.end());
            std::vector<Device_Point> curve;
            Spline_Points(pass.Ctx, 0, count, seq, 0.3f, curve);
            Reserve_Pool(pass, pool, static_cast<size_t>(count));
            pool.Append(curve.data(), static_cast<size_t>(count));
        } else {
            // Converted straight into the pool's unwritten room.
            Reserve_Pool(pass, pool, static_cast<size_t>(count));
            // Room is taken for the full count and the conversion may return fewer points; the
            // surplus is then cut off so that the next line starts right behind this one. With
            // First 100, room for 50 and 42 returned, the pool ends at 142.
            count = MapPoints_to_ScrPoints(pass.Ctx, count, src, pool.Grow(static_cast<size_t>(count)), reversed, true);
            pool.Shrink(static_cast<size_t>(e.First + count));
        }
        e.Count = count;
    }
    // The pointer is formed only now, after the pool has done its growing for this line.
    out.Points = pass.Cache.Points.data() + e.First;
    out.Count = e.Count;
    // This compares the stored order with the asked one. A line stored reversed and asked reversed
    // again needs no turning; asked in natural order, it does. Two areas on either side of a
    // border typically ask for it in opposite directions.
    out.Reversed = e.Reversed != reversed;
    return out;
}

int32_t Get_Line_Kind_Now(const Map_Draw_Pass& pass, int32_t line) {
    if (Valid_Line(pass, line)) {
        if (pass.Cache.Known[static_cast<size_t>(line)] & Line_Point_Cache::kPoints)
            return pass.Cache.Entries[static_cast<size_t>(line)].Kind;
    }
    return Get_LineKind_at_Time(pass.Map, line, -1);
}

// The result points into scratch only for a reversed run, so scratch must live as long as the
// result and must not be refilled before then.
const Device_Point* Ordered_Points(const Line_Screen_Points& p, std::vector<Device_Point>& scratch) {
    if (!p.Reversed) return p.Points;
    scratch.assign(p.Points, p.Points + p.Count);
    std::reverse(scratch.begin(), scratch.end());
    return scratch.data();
}

int32_t Get_Outline_Lines(Map_Draw_Pass& pass, const std::vector<int32_t>& objects, int32_t layer, bool map_objects,
                          std::vector<Object_Line_Item>& lines) {
    lines.clear();
    std::vector<int32_t> touched;
    Loop_Table table;
    std::vector<Loop_Line> loop_lines;
    for (int32_t object : objects) {
        const int32_t loops = Object_Loops(pass, object, layer, map_objects, table, loop_lines);
        for (int32_t k = 0; k < loops; ++k)
            for (int32_t j = 0; j < table[k].Num; ++j) {
                const int32_t l = loop_lines[table[k].Start + j].Line;
                if (l < 0 || static_cast<size_t>(l) >= pass.Line_Use.size()) continue;
                // A line is noted only when its counter leaves zero, so touched holds it once
                // however many loops use it. This relies on the counters being zero on entry.
                if (pass.Line_Use[l]++ == 0) touched.push_back(l);
            }
    }
    std::sort(touched.begin(), touched.end());
    for (int32_t l : touched) {
        if (pass.Line_Use[l] % 2 == 1) lines.push_back({l, 0});
        // The shared counters are put back to zero for the next caller. Going through the touched
        // lines alone keeps the cost in step with the objects and not with the whole map.
        pass.Line_Use[l] = 0;
    }
    return static_cast<int32_t>(lines.size());
}

// The outline lines come back as a loose ascending list, so they have to be chained into loops
// anew before a polygon can be made of them. When nothing is left or no loop closes, the polygon
// stays empty and the result is 0.
int32_t Make_Union_Polygon(Map_Draw_Pass& pass, const std::vector<int32_t>& objects, int32_t layer, bool map_objects,
                           Screen_Polygon& polygon) {
    polygon.Clear();
    std::vector<Object_Line_Item> lines;
    const int32_t n = Get_Outline_Lines(pass, objects, layer, map_objects, lines);
    if (n == 0) return 0;
    Loop_Table table;
    std::vector<Loop_Line> loop_lines;
    Cached_Line_Ends ends(pass);
    const int32_t loops = Make_Loops_from_Lines(pass.Map, n, lines, table, loop_lines, &ends);
    if (loops <= 0) return 0;
    return Loops_to_Screen_Polygon(pass, loops, table, loop_lines, polygon);
}

int32_t Make_Object_Polygon(Map_Draw_Pass& pass, int32_t object, int32_t layer, bool map_objects,
                            Screen_Polygon& polygon) {
    polygon.Clear();
    // Scratch reused by every call (nothing here calls back into it).
    thread_local Loop_Table table;
    thread_local std::vector<Loop_Line> loop_lines;
    const int32_t loops = Object_Loops(pass, object, layer, map_objects, table, loop_lines);
    if (loops <= 0) return 0;
    return Loops_to_Screen_Polygon(pass, loops, table, loop_lines, polygon);
}

// The parts are added behind what the polygon already holds, so callers clear it first. A vertex
// shared by two lines in a row is not taken out.
int32_t Loops_to_Screen_Polygon(Map_Draw_Pass& pass, int32_t loop_count, const Loop_Table& table,
                                const std::vector<Loop_Line>& loop_lines, Screen_Polygon& polygon) {
    for (int32_t k = 0; k < loop_count && static_cast<size_t>(k) < table.size(); ++k) {
        const size_t start = polygon.Points.size();
        for (int32_t j = 0; j < table[k].Num; ++j) {
            const Loop_Line& e = loop_lines[static_cast<size_t>(table[k].Start + j)];
            const Line_Screen_Points p = Get_Line_Screen_Points(pass, e.Line, e.Direction == 1 ? 0 : -1);
            // The points are copied at once, before the next line is converted and the pool can
            // move. The reverse iterators turn them round without a scratch copy.
            if (p.Reversed)
                polygon.Points.insert(polygon.Points.end(), std::make_reverse_iterator(p.Points + p.Count),
                                      std::make_reverse_iterator(p.Points));
            else
                polygon.Points.insert(polygon.Points.end(), p.Points, p.Points + p.Count);
        }
        // The part's size is what its lines added: 120 points before and 170 after make a part of
        // 50.
        const int32_t added = static_cast<int32_t>(polygon.Points.size() - start);
        if (table[k].Num == 1 && added == 0) continue;
        polygon.Parts.push_back(added);
    }
    return polygon.Part_Count();
}

bool Fill_Object_Solid(Map_Draw_Pass& pass, int32_t row, int32_t layer, int32_t colour) {
    thread_local Screen_Polygon poly;  // reused by every fill
    if (Make_Object_Polygon(pass, row, layer, false, poly) == 0) return false;
    Fill_PolyPolygon(poly.Points.data(), poly.Part_Count(), poly.Parts.data(), colour, pass.DC);
    return true;
}

void Fill_Object_Tile(Map_Draw_Pass& pass, int32_t row, int32_t layer, const Tile_Pattern& tile) {
    if (tile.Kind == 8) {
        Fill_Object_Solid(pass, row, layer, tile.Line.Main.Color);
        return;
    }
    // Kinds that draw nothing are turned away before the costly polygon is built.
    if (!((tile.Kind >= 0 && tile.Kind <= 6) || tile.Kind == 9)) return;
    Screen_Polygon poly;
    if (Make_Object_Polygon(pass, row, layer, false, poly) == 0) return;
    Fill_Polygon_Tile(pass, poly, Get_LayerObject_Rect(pass.Attr, pass.Map, row, layer), tile);
}

void Fill_Objects_Tile_Union(Map_Draw_Pass& pass, const std::vector<int32_t>& objects, int32_t layer,
                             const Tile_Pattern& tile, bool map_objects) {
    if (objects.empty() || tile.Kind == 7) return;
    Rect_Data rect = Object_Rect(pass, objects[0], layer, map_objects);
    for (size_t i = 1; i < objects.size(); ++i)
        Extend_Rect_by_Rect(Object_Rect(pass, objects[i], layer, map_objects), rect);
    // Only the visible part of the joint rectangle is kept, so in the flat view the hatch is not
    // laid over ground outside the view.
    rect = Get_Rect_Intersect(rect, pass.View().Visible_Rect);
    Screen_Polygon poly;
    if (Make_Union_Polygon(pass, objects, layer, map_objects, poly) == 0) return;
    Fill_Polygon_Tile(pass, poly, rect, tile);
}

// Each class is merged into one region, and the outlines of the regions are then counted per line.
// Borders between two rows of the same class vanish in the merging.
void Draw_Class_Boundaries(Map_Draw_Pass& pass, int32_t item, int32_t layer) {
    if (pass.Style.Class_Boundary.Show == 0) return;
    const Attribute_Data& ad = pass.Attr;
    const int32_t classes = Get_Data_ClassCount(ad, item, layer);
    // Rows with missing values form a class of their own only when the item has some and their
    // legend is shown; otherwise they are left out and get no boundary.
    const bool missing = Get_Missing_Count(ad, item, layer) > 0 && pass.Style.Missing_Legend.Show == -1;
    const std::vector<int32_t> cls = Get_All_Object_Class(ad, item, layer);
    // Rows by class, class -1 (missing) first.
    std::vector<std::vector<int32_t>> rows(static_cast<size_t>(std::max(classes, 0)) + 1);
    const int32_t n = ad.Layers[layer].Object_Num;
    for (int32_t r = 0; r < n && static_cast<size_t>(r) < cls.size(); ++r) {
        const int32_t c = cls[r];
        if (c < -1 || c >= classes || (c == -1 && !missing)) continue;
        // A row that fails the condition or lies out of view joins no region, so the border
        // between it and a drawn row counts once and is not drawn.
        if (!Check_Object_Condition(ad, r, layer) || !Check_LayerObject_in_View(ad, pass.Map, pass.View(), r, layer))
            continue;
        // The shift by one makes room for class -1: it goes to index 0, and class 3 to index 4.
        rows[static_cast<size_t>(c + 1)].push_back(r);
    }
    std::vector<int32_t> use(pass.Line_Use.size(), 0);
    std::vector<Object_Line_Item> lines;
    for (const std::vector<int32_t>& members : rows) {
        if (members.empty()) continue;
        Get_Outline_Lines(pass, members, layer, false, lines);
        // A class adds at most one to a line, since its outline lists the line once.
        for (const Object_Line_Item& l : lines) ++use[static_cast<size_t>(l.Line)];
    }
    std::vector<Device_Point> scratch;
    for (size_t l = 0; l < use.size(); ++l) {
        // Two means a border between two classes; one is an outer edge or a border with a row left
        // out above.
        if (use[l] != 2) continue;
        const Line_Screen_Points p = Get_Line_Screen_Points(pass, static_cast<int32_t>(l), 0);
        if (p.Count == 0) continue;
        // The points are put in natural order, so a dashed boundary starts from the same end
        // whichever way the line was first cached.
        Draw_Pattern_Line(Ordered_Points(p, scratch), p.Count, pass.Style.Class_Boundary.Line, pass.DC, 0);
    }
}
