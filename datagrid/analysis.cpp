/*
 * Works out new data from the layers of an attribute table: buffer aggregation, distances, merged
 * layers and cross tables. Buffer_Aggregate and Measure_Distances only read the tables; they fill
 * a result with columns of text, one text per row, or with tab-separated text, and
 * Add_Analysis_Items can store such columns in a layer. Combine_Layers writes a new layer into the
 * table itself, after running its own check. Buffer_Aggregate and Cross_Table_Text do not call
 * their checks, so Buffer_Input_Check and Check_Cross_Settings have to come first. Empty text
 * stands for no value throughout, and a check that returns an empty string has passed.
 */
#include "datagrid/analysis.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>

#include "attrdata/accessors.h"
#include "attrdata/dataset_init.h"
#include "attrdata/layer_names.h"
#include "attrdata/layer_rows.h"
#include "attrdata/search_condition.h"
#include "common/numbers.h"
#include "mapdata/distance.h"
#include "mapdata/line_distance.h"
#include "mapdata/line_topology.h"
#include "mapdata/map_geometry.h"
#include "mapdata/projection.h"
#include "mapdata/time_query.h"

namespace {

const char* const Line_End = "\r\n";

// The index is not checked, so a caller must hold a valid layer number; a negative one would turn
// into a huge index.
const Layer_Data& Layer_Of(const Attribute_Data& ad, int32_t L) { return ad.Layers[static_cast<size_t>(L)]; }

// Population standard deviation; rounding can make the variance a little
// negative when all values are equal, which reads as 0.
double Population_SD(double sum, double squares, double count) {
    // The count must not be 0; both callers skip empty cells first. For the values 2 and 4 the sum
    // is 6 and the squares 20, so the variance is 20 / 2 - 3 * 3 = 1 and the result 1.
    const double mean = sum / count;
    const double v = squares / count - mean * mean;
    return v > 0 ? std::sqrt(v) : 0.0;
}

// Sum, sum of squares and count are enough to give a total, a mean or a deviation at the end, so
// the single values need not be kept.
struct Aggregate_Cell {
    double S = 0, Q = 0;
    int32_t C = 0;
    void Add(double v) {
        S += v;
        Q += v * v;
        ++C;
    }
};

}  // namespace

// Adds the items one after another and returns false if one or more failed. Items added before or
// after a failure stay in the layer.
bool Add_Analysis_Items(Attribute_Data& ad, const Attribute_Env& env, int32_t layer,
                        const std::vector<Analysis_Item>& items) {
    bool ok = true;
    // The call stands before "&& ok" on purpose: the other way round, the first failure would
    // short-circuit the rest and later items would not be added.
    for (const Analysis_Item& it : items) ok = Add_DataItem(ad, env, layer, it.Title, it.Unit, it.Texts, it.Missing_Flag) && ok;
    return ok;
}

// ---- buffer analysis ----------------------------------------------------------------

std::string Buffer_Distance_Text(float d) { return General_Number_Text(d); }

// Messages pile up, one line each, so the user sees all the problems at once; an empty result
// means the settings can be used.
std::string Buffer_Input_Check(const Attribute_Data& ad, const Buffer_Settings& s) {
    std::string msg;
    // Written as a negated comparison so that NaN is refused along with 0 and negative distances.
    if (s.Method == 0 && !(s.Distance > 0)) msg += std::string("バッファ距離を指定してください。") + Line_End;
    if (s.Aggregate && s.Items.empty()) msg += std::string("集計データ項目が選択されていません。") + Line_End;
    if (Is_Time_Series_Layer(ad, s.Target_Layer)) msg += std::string(Time_Series_Layer_Refusal) + Line_End;
    // Method 2 looks for the target row that contains a source point, which only an area can do.
    if (s.Method == 2 && Layer_Of(ad, s.Target_Layer).Shape != Layer_Area)
        msg += std::string("検索対象レイヤは面形状のものを指定してください。") + Line_End;
    return msg;
}

namespace {

// The rows of a layer as points: the representative point, and whether the
// row has one; line rows are measured to their lines instead.
// On a latitude/longitude map also the points' longitudes and latitudes,
// as the distance of two points converts them.
struct Row_Points {
    // Indexed by row number. Has must be looked at before the coordinates of a row are used.
    std::vector<float> X, Y, Lon, Lat;
    std::vector<char> Has, Line;
    Row_Points(const Attribute_Data& ad, const Map_Data& map, int32_t layer) {
        const size_t n = static_cast<size_t>(Layer_Of(ad, layer).Object_Num);
        const Map_Info& info = map.Current_Map_Info;
        X.resize(n);
        Y.resize(n);
        Lon.resize(n);
        Lat.resize(n);
        Has.resize(n);
        Line.resize(n);
        for (size_t r = 0; r < n; ++r) {
            const int32_t row = static_cast<int32_t>(r);
            Has[r] = Get_LayerObject_Point(ad, map, X[r], Y[r], row, layer);
            Line[r] = Get_LayerObject_Shape(ad, map, row, layer) == Shape_Line;
            // Lon and Lat start as plain copies and are replaced only on a latitude/longitude map;
            // on other maps they are not degrees and Point_Rows_Distance does not read them.
            Lon[r] = X[r];
            Lat[r] = Y[r];
            if (info.Coordinate.System == System_LatLong) Zahyo_to_IdoKedo(Lon[r], Lat[r], X[r], Y[r], info);
        }
    }
};

// The distance of two point rows as Get_LayerObject_Distance gives it (the
// same conversions of the same points).
float Point_Rows_Distance(const Row_Points& a, size_t i, const Row_Points& b, size_t j, const Map_Info& info) {
    if (info.Coordinate.System == System_LatLong)
        return static_cast<float>(Get_Sphere_Distance(a.Lat[i], a.Lon[i], b.Lat[j], b.Lon[j]));
    // Map units are divided by the scale value to give the unit of the buffer distance: 200 map
    // units at a scale value of 50 are 4. A scale value of 0 leaves the map distance as it is.
    double d = Get_Distance(a.X[i], a.Y[i], b.X[j], b.Y[j]);
    if (info.Scale_Value != 0) d /= info.Scale_Value;
    return static_cast<float>(d);
}

// A uniform grid of the target points that gives, for a source point, every
// target within the buffer distance and perhaps a few more (the exact test
// decides): on a latitude/longitude map over points on the unit sphere,
// whose chord grows with the great-circle distance; elsewhere over the map
// coordinates.  Targets that are line rows or have no point are left to
// every source's exact test.
class Buffer_Grid {
public:
    // Indexes the targets once, so that each source point looks up a few cells instead of all the
    // rows. The reach is the buffer distance in the grid's own measure, made slightly larger so
    // that rounding cannot drop a target the exact test would accept.
    Buffer_Grid(const Row_Points& t, const Map_Info& info, float d)
        : sphere_(info.Coordinate.System == System_LatLong) {
        if (sphere_) {
            // The distance becomes an angle and then a chord: 637 gives the angle 0.1 and a chord
            // of about 0.09996. The cap at half a turn matters because the sine falls again beyond
            // it, and a larger distance would then get a smaller reach.
            const double angle = std::min(3.14159265358979, double(d) / 6370.0);
            reach_ = 2 * std::sin(angle / 2) * 1.001 + 1e-9;
        } else {
            // The reverse of the division in Point_Rows_Distance, so the reach is in map units.
            // The added 1e-9 also keeps the cell size above 0 for a distance of 0, as Cell divides
            // by it.
            reach_ = double(d) * (info.Scale_Value != 0 ? info.Scale_Value : 1) * 1.000001 + 1e-9;
        }
        // Cells twice the reach: a point's neighbourhood spans at most two
        // cells along each axis.
        cell_ = 2 * reach_;
        std::vector<std::pair<int64_t, int32_t>> placed;
        // Three values per target, found by row number; rows that are not placed keep zeros, which
        // are not read because they are missing from rows_.
        p3_.resize(t.X.size() * 3);
        for (size_t j = 0; j < t.X.size(); ++j) {
            // A line can pass near a source although its representative point is far away, so a
            // line row cannot be filed under one cell.
            if (t.Line[j]) {
                always_.push_back(static_cast<int32_t>(j));
                continue;
            }
            // A point row without a point goes into no list at all. Nothing is lost, since
            // Buffer_Aggregate relates such a row to no source.
            if (!t.Has[j]) continue;
            double* p = &p3_[j * 3];
            Place(t, j, p);
            placed.emplace_back(Key(Cell(p[0]), Cell(p[1]), Cell(p[2])), static_cast<int32_t>(j));
        }
        // The rows cell by cell (ascending within a cell), and an
        // open-addressing table from a cell to its run of rows.
        std::sort(placed.begin(), placed.end());
        // The size is a power of two so that mask_ can wrap an index, and at least twice the
        // number of points: 20 points give 64 slots. The table is thus at most half full, and a
        // probe is sure to reach an unused slot and stop.
        size_t cap = 16;
        while (cap < placed.size() * 2) cap *= 2;
        mask_ = cap - 1;
        slots_.assign(cap, Slot{});
        rows_.reserve(placed.size());
        // Each pass takes one run of equal keys, from a up to but not including e. Rows are
        // appended in the order of placed, so the same two numbers mark the run in rows_.
        for (size_t a = 0; a < placed.size();) {
            size_t e = a;
            while (e < placed.size() && placed[e].first == placed[a].first) rows_.push_back(placed[e++].second);
            // Linear probing: a key whose slot is taken moves to the next one. Candidates has to
            // probe in the same way to find it.
            size_t h = Hash(placed[a].first);
            while (slots_[h].Used) h = (h + 1) & mask_;
            slots_[h] = Slot{placed[a].first, static_cast<int32_t>(a), static_cast<int32_t>(e), true};
            a = e;
        }
    }
    // The candidates of a source point, in row order.
    void Candidates(const Row_Points& src, size_t row, std::vector<int32_t>& out) const {
        // The source row must have a point, because Place uses its coordinates unasked;
        // Buffer_Aggregate sorts out rows without one beforehand. The assignment also discards
        // what the last call left in out.
        out.assign(always_.begin(), always_.end());
        double p[3];
        Place(src, row, p);
        // With a reach of 5 the cells are 10 wide, and a point at 12 searches from 7 to 17, which
        // is cells 0 and 1. Neighbouring cells differ in the low bits of their indexes, so no run
        // is visited twice.
        for (int64_t i = Cell(p[0] - reach_); i <= Cell(p[0] + reach_); ++i)
            for (int64_t j = Cell(p[1] - reach_); j <= Cell(p[1] + reach_); ++j)
                for (int64_t k = Cell(p[2] - reach_); k <= Cell(p[2] + reach_); ++k) {
                    const int64_t key = Key(i, j, k);
                    // An unused slot ends the search: the cell holds no target.
                    for (size_t h = Hash(key); slots_[h].Used; h = (h + 1) & mask_)
                        if (slots_[h].Key == key) {
                            // Only the rows within reach of the point (a
                            // chord or plane distance, with its margin).
                            for (int32_t r = slots_[h].First; r < slots_[h].End; ++r) {
                                const int32_t row_j = rows_[size_t(r)];
                                const double* q = &p3_[size_t(row_j) * 3];
                                const double dx = q[0] - p[0], dy = q[1] - p[1], dz = q[2] - p[2];
                                // Compares squares to save the root. This also throws out rows of
                                // far cells that happen to share the key.
                                if (dx * dx + dy * dy + dz * dz <= reach_ * reach_) out.push_back(row_j);
                            }
                            break;
                        }
                }
        // Line rows were put in first and the others came cell by cell; sorting gives the
        // ascending order that a plain loop over the targets would have.
        std::sort(out.begin(), out.end());
    }

private:
    // Building and searching both go through here, so that source and target points lie in the
    // same space.
    void Place(const Row_Points& r, size_t i, double* p) const {
        if (!sphere_) {
            p[0] = r.X[i];
            p[1] = r.Y[i];
            p[2] = 0;
            return;
        }
        // Degrees become a point on the unit sphere: latitude 0, longitude 90 gives (0, 1, 0).
        // Longitudes 179 and -179 come out close together, which a grid over raw degrees would
        // miss.
        const double la = double(r.Lat[i]) * 3.14159265358979 / 180, lo = double(r.Lon[i]) * 3.14159265358979 / 180;
        p[0] = std::cos(la) * std::cos(lo);
        p[1] = std::cos(la) * std::sin(lo);
        p[2] = std::sin(la);
    }
    // Floor keeps the cells equally wide on both sides of 0: with a width of 10, the value -3 lies
    // in cell -1, while a plain cast would put it in cell 0.
    int64_t Cell(double v) const { return static_cast<int64_t>(std::floor(v / cell_)); }
    static int64_t Key(int64_t i, int64_t j, int64_t k) {
        // Keeps the low 21 bits of each index, so negative ones fit too: -1 becomes 0x1FFFFF.
        // Cells 2^21 apart on an axis share a key and a run, which is harmless only because
        // Candidates tests the distance.
        return ((i & 0x1FFFFF) << 42) | ((j & 0x1FFFFF) << 21) | (k & 0x1FFFFF);
    }
    bool sphere_;
    // One cell's run in rows_, First included and End excluded. Used is needed because 0 is a real
    // key, that of cell (0, 0, 0).
    struct Slot {
        int64_t Key = 0;
        int32_t First = 0, End = 0;
        bool Used = false;
    };
    // The product is taken on unsigned numbers, where overflow simply wraps, and the shift drops
    // its low bits before masking.
    size_t Hash(int64_t key) const { return size_t((uint64_t(key) * 0x9E3779B97F4A7C15ull) >> 20) & mask_; }
    double reach_ = 1, cell_ = 2;
    size_t mask_ = 0;
    std::vector<Slot> slots_;
    std::vector<int32_t> rows_;
    std::vector<double> p3_;  // the targets' placed points
    // Line rows, handed to each source as candidates whatever their position.
    std::vector<int32_t> always_;
};

// The edges of an area map object at a date, sorted into bands of Y, for
// many inside tests against the same object: each test looks only at the
// edges of its band and takes the same crossings, by the same arithmetic,
// as Check_Point_in_Object.
class Area_Edges {
public:
    // Files the edges under horizontal bands once; Inside then reads a single band per test. The
    // map is kept by reference and must outlive the object.
    Area_Edges(const Map_Data& map, int32_t object, int32_t date) : map_(map), object_(object) {
        const Map_Object& o = map.Object_Data[static_cast<size_t>(object)];
        // A point object has no inside: bands_ stays empty and Inside answers false.
        if (o.Shape == Shape_Point) return;
        std::vector<Object_Line_Item> items;
        const int32_t n = Get_Object_Lines_at_Time(map, object, date, items);
        y0_ = o.Rect.Y1;
        const float h = o.Rect.Y2 - o.Rect.Y1;
        int32_t edges = 0;
        for (int32_t k = 0; k < n && size_t(k) < items.size(); ++k) edges += Vertices(map.Line_at(items[size_t(k)].Line));
        // Aims at about eight edges per band: 1000 vertices give 125 bands. The lower limit of 1
        // keeps Band from working on an empty list, the upper one bounds the memory.
        bands_.resize(static_cast<size_t>(std::clamp(edges / 8, 1, 4096)));
        // An object of no height would give a step of 0 and a division by 0 in Band.
        step_ = h > 0 ? h / float(bands_.size()) : 1;
        for (int32_t k = 0; k < n && size_t(k) < items.size(); ++k) {
            const int32_t line = items[size_t(k)].Line;
            const Map_Line& l = map.Line_at(line);
            const int32_t pn = Vertices(l);
            for (int32_t i = 0; i + 1 < pn; ++i) {
                const float ya = std::min(l.Points[size_t(i)].Y, l.Points[size_t(i + 1)].Y);
                const float yb = std::max(l.Points[size_t(i)].Y, l.Points[size_t(i + 1)].Y);
                // An edge is filed in each band it touches, so the band of a tested Y holds all
                // the edges that can cross it. Both sides use Band, so rounding and clamping at
                // the ends affect them alike.
                for (size_t b = Band(ya); b <= Band(yb); ++b) bands_[b].push_back({line, i});
            }
        }
    }
    bool Inside(float X, float Y) const {
        // The empty test comes first because the loop below indexes bands_ directly.
        if (bands_.empty() || !Check_Point_in_Object_Rect(map_, object_, X, Y, -1)) return false;
        xs_.clear();
        for (const Edge& e : bands_[Band(Y)]) {
            const Map_Line& l = map_.Line_at(e.Line);
            if (!(l.Rect.Y1 <= Y && Y <= l.Rect.Y2)) continue;
            const auto& p = l.Points;
            const size_t i = static_cast<size_t>(e.Index);
            // The lower end counts and the upper end does not: of two edges running from Y 0 to 5
            // and from 5 to 10, only the second is crossed at 5, so their common vertex counts
            // once. A horizontal edge matches neither case, which also keeps the slope from
            // dividing by 0. The edge from (0, 0) to (10, 10) is crossed at X 5 for Y 5.
            if ((p[i].Y <= Y && Y < p[i + 1].Y) || (p[i + 1].Y <= Y && Y < p[i].Y))
                xs_.push_back(p[i].X + (p[i].X - p[i + 1].X) / (p[i].Y - p[i + 1].Y) * (Y - p[i].Y));
        }
        std::sort(xs_.begin(), xs_.end());
        // Sorted crossings pair up as entry and exit: with 2, 5, 8 and 9, X 6 is outside and X 8.5
        // inside. A point exactly on a crossing counts as inside.
        for (size_t i = 0; i + 1 < xs_.size(); i += 2)
            if (xs_[i] <= X && X <= xs_[i + 1]) return true;
        return false;
    }

private:
    // The edge runs from vertex Index to Index + 1 of the map line Line.
    struct Edge {
        int32_t Line, Index;
    };
    // Takes the smaller of the stated and the stored number of points, so that Index + 1 stays
    // within the stored ones.
    static int32_t Vertices(const Map_Line& l) { return std::max(0, std::min<int32_t>(l.Point_Num, int32_t(l.Points.size()))); }
    size_t Band(float y) const {
        // A Y above or below the object falls into the first or last band instead of outside the
        // list.
        const float b = (y - y0_) / step_;
        return b <= 0 ? 0 : std::min(bands_.size() - 1, static_cast<size_t>(b));
    }
    const Map_Data& map_;
    int32_t object_;
    float y0_ = 0, step_ = 1;
    std::vector<std::vector<Edge>> bands_;
    // Kept between calls to save allocations. Inside writes to it although it is const, so one
    // object must not be used by two threads at once.
    mutable std::vector<float> xs_;
};

}  // namespace

// Finds the related target rows of each source row and aggregates their items. Method 0 takes
// targets within the distance, method 1 targets whose point lies in the source object, and method
// 2 the first target that contains the source's point. The prefilters only narrow the pairs to be
// tested; the exact test decides. A cancelled run returns false and an empty result.
bool Buffer_Aggregate(const Attribute_Data& ad, const Map_Data& map, const Buffer_Settings& s,
                      Analysis_Progress* progress, Buffer_Result& result) {
    result = Buffer_Result{};
    const int32_t src = s.Source_Layer, tgt = s.Target_Layer;
    const int32_t n = Layer_Of(ad, src).Object_Num, m = Layer_Of(ad, tgt).Object_Num;
    const bool count_wanted = s.Count && s.Method != 2;
    const bool clip_wanted = s.Clipboard && s.Method != 2;
    // When aggregation is off the list is empty, and the loops over items below do nothing without
    // asking again.
    const std::vector<int32_t> items = s.Aggregate ? s.Items : std::vector<int32_t>{};
    const std::string L = Layer_Of(ad, tgt).Name;
    const std::string K = map.Current_Map_Info.Scale_Unit;
    const std::string D = Buffer_Distance_Text(s.Distance);

    // The points of the target rows (method 1) and their rectangles
    // (method 2) once, not per pair; a row without a point is related to
    // nothing.
    std::vector<float> tx, ty;
    std::vector<char> has_point;
    std::vector<Rect_Data> trect;
    // Method 0: the points of both layers once; a row without a point (not
    // a line row) is related to nothing.
    std::optional<Row_Points> sp, tp;
    std::optional<Buffer_Grid> grid;
    // Method 1: the target rows by the X of their points, to take only
    // those inside a source's rectangle.
    std::vector<int32_t> by_x;
    if (s.Method == 0) {
        sp.emplace(ad, map, src);
        tp.emplace(ad, map, tgt);
        // Without the prefilter the grid stays unset, and the source loop falls through to testing
        // all the targets.
        if (s.Prefilter) grid.emplace(*tp, map.Current_Map_Info, s.Distance);
    } else if (s.Method == 1) {
        tx.resize(static_cast<size_t>(m));
        ty.resize(static_cast<size_t>(m));
        has_point.resize(static_cast<size_t>(m));
        for (int32_t j = 0; j < m; ++j)
            has_point[static_cast<size_t>(j)] =
                Get_LayerObject_Point(ad, map, tx[static_cast<size_t>(j)], ty[static_cast<size_t>(j)], j, tgt);
        for (int32_t j = 0; j < m; ++j)
            if (has_point[static_cast<size_t>(j)]) by_x.push_back(j);
        // The binary search over by_x further down depends on this order.
        std::sort(by_x.begin(), by_x.end(), [&](int32_t a, int32_t b) { return tx[size_t(a)] < tx[size_t(b)]; });
    } else if (s.Method == 2) {
        trect.resize(static_cast<size_t>(m));
        // The rectangles serve as a cheap test before the costly one against the object's outline.
        for (int32_t j = 0; j < m; ++j) trect[static_cast<size_t>(j)] = Get_LayerObject_Rect(ad, map, j, tgt);
    }

    std::vector<std::string> counts(static_cast<size_t>(n)), contain(static_cast<size_t>(n));
    std::vector<std::vector<std::string>> values(items.size(), std::vector<std::string>(static_cast<size_t>(n)));
    result.Related.resize(static_cast<size_t>(n));
    std::string clip;
    if (clip_wanted) clip = "バッファ" + D + K + Line_End + "\t含まれるオブジェクト数\t含まれるオブジェクト" + Line_End;
    if (progress) progress->Start("集計中", n);
    std::vector<Aggregate_Cell> cells(items.size());
    std::vector<int32_t> candidates;
    for (int32_t i = 0; i < n; ++i) {
        // Progress is reported before a row is worked on. When the user cancels, the rows already
        // related are dropped so that no half-filled result gets out.
        if (progress && !progress->Step(i)) {
            progress->Finish();
            result = Buffer_Result{};
            return false;
        }
        // The cells are shared by all source rows; without the reset one row's sums would run into
        // the next.
        std::fill(cells.begin(), cells.end(), Aggregate_Cell{});
        std::vector<int32_t>& rel = result.Related[static_cast<size_t>(i)];
        if (s.Method == 2) {
            float x = 0, y = 0;
            if (Get_LayerObject_Point(ad, map, x, y, i, src))
                for (int32_t j = 0; j < m; ++j) {
                    const Rect_Data& r = trect[static_cast<size_t>(j)];
                    // Points on the edge of the rectangle go on to the exact test.
                    if (x < r.X1 || x > r.X2 || y < r.Y1 || y > r.Y2) continue;
                    if (!Check_Point_in_LayerObject(ad, map, j, tgt, x, y)) continue;
                    rel.push_back(j);
                    contain[static_cast<size_t>(i)] = Get_LayerObject_StoredName(ad, j, tgt);
                    // Missing values add neither to the sum nor to the count: 10, missing and 20
                    // give a mean of 15, not 10.
                    for (size_t l = 0; l < items.size(); ++l)
                        if (!Check_Missing_Value(ad, items[l], j, tgt)) cells[l].Add(Get_Data_Value(ad, items[l], j, tgt));
                    // Only the first containing target in row order counts, so areas that overlap
                    // do not add up and Related holds at most one row.
                    break;
                }
        } else {
            const size_t si = static_cast<size_t>(i);
            candidates.clear();
            if (s.Method == 0 && !sp->Line[si] && !sp->Has[si]) {
                // No point to measure from: related to nothing.
            } else if (s.Method == 0 && grid && !sp->Line[si]) {
                grid->Candidates(*sp, si, candidates);
            } else if (s.Method == 1 && s.Prefilter) {
                const Rect_Data r = Get_LayerObject_Rect(ad, map, i, src);
                // Starts at the first point whose X is not left of the rectangle and stops at the
                // first one beyond its right side; Y is tested point by point.
                auto lo = std::lower_bound(by_x.begin(), by_x.end(), r.X1,
                                           [&](int32_t a, float v) { return tx[size_t(a)] < v; });
                for (auto it = lo; it != by_x.end() && tx[size_t(*it)] <= r.X2; ++it)
                    if (ty[size_t(*it)] >= r.Y1 && ty[size_t(*it)] <= r.Y2) candidates.push_back(*it);
                // The search delivers rows by X; they are put back in row order so that Related
                // and the clipboard text do not depend on the prefilter.
                std::sort(candidates.begin(), candidates.end());
            } else {
                for (int32_t j = 0; j < m; ++j) candidates.push_back(j);
            }
            // An area map object with several candidates: its edges once.
            std::optional<Area_Edges> edges;
            // Building the bands means a pass over all the edges, which pays only when several
            // tests share them. Other kinds of row go through Check_Point_in_LayerObject.
            if (s.Method == 1 && s.Prefilter && candidates.size() > 4 &&
                Get_LayerObject_Kind(ad, i, src) == Layer_Object_Kind::Map_Object) {
                const int32_t code = Get_LayerObject_Code(ad, i, src);
                // Area_Edges indexes the map's objects with the code unchecked, so the range is
                // tested here.
                if (code >= 0 && code < map.Current_Map_Info.Object_Num) edges.emplace(map, code, Layer_Of(ad, src).Date);
            }
            for (int32_t j : candidates) {
                const size_t sj = static_cast<size_t>(j);
                bool related;
                if (s.Method == 0) {
                    // The distance runs from a point to lines or between two
                    // points: the points it needs must be there.
                    const bool points = tp->Line[sj] ? sp->Has[si] : sp->Line[si] ? tp->Has[sj] : sp->Has[si] && tp->Has[sj];
                    // The distance is worked out only when the needed points exist. A target
                    // exactly at the buffer distance is related.
                    related = points && (sp->Line[si] || tp->Line[sj]
                                             ? Get_LayerObject_Distance(ad, map, i, j, src, tgt)
                                             : Point_Rows_Distance(*sp, si, *tp, sj, map.Current_Map_Info)) <= s.Distance;
                } else {
                    related = has_point[sj] && (edges ? edges->Inside(tx[sj], ty[sj])
                                                      : Check_Point_in_LayerObject(ad, map, i, src, tx[sj], ty[sj]));
                }
                if (!related) continue;
                // Candidates come in ascending order, so Related does too.
                rel.push_back(j);
                for (size_t l = 0; l < items.size(); ++l)
                    if (!Check_Missing_Value(ad, items[l], j, tgt)) cells[l].Add(Get_Data_Value(ad, items[l], j, tgt));
            }
        }
        if (clip_wanted) {
            clip += Get_LayerObject_StoredName(ad, i, src) + "\t" + std::to_string(rel.size()) + "\t";
            for (int32_t j : rel) clip += Get_LayerObject_StoredName(ad, j, tgt) + "\t";
            clip += Line_End;
        }
        counts[static_cast<size_t>(i)] = std::to_string(rel.size());
        for (size_t l = 0; l < items.size(); ++l) {
            const Aggregate_Cell& c = cells[l];
            // Nothing to aggregate leaves the text empty rather than 0, and keeps the mean and the
            // deviation from dividing by 0.
            if (c.C == 0) continue;
            double v;
            // Under method 2 there is at most one value, so the sum is that value and Kind is
            // ignored.
            if (s.Method == 2 || s.Kind == 1) v = c.S;
            else if (s.Kind == 0) v = c.S / c.C;
            else v = Population_SD(c.S, c.Q, c.C);
            values[l][static_cast<size_t>(i)] = General_Number_Text(v);
        }
    }
    if (progress) progress->Finish();

    // Method 2 gives the name of the containing object, empty if there is none. The count column
    // of the other methods has no gaps, since a row related to nothing reads 0, and so its last
    // field is false.
    if (s.Method == 2) {
        result.Items.push_back({L + "レイヤに含まれているオブジェクト", "CAT", contain, true});
    } else if (count_wanted) {
        result.Items.push_back({s.Method == 0 ? "バッファ" + D + K : L + "のオブジェクト数", "", counts, false});
    }
    // In the order of Kind: 0 mean, 1 sum, 2 deviation. Kind is used as an index below for methods
    // 0 and 1, so it must lie between 0 and 2.
    static const char* const kind_names[] = {"：平均値", "：合計値", "：標準偏差"};
    for (size_t l = 0; l < items.size(); ++l) {
        const std::string T = Get_Data_Title(ad, items[l], tgt), U = Get_Data_Unit(ad, items[l], tgt);
        Analysis_Item it;
        it.Texts = std::move(values[l]);
        if (s.Method == 2) {
            it.Title = L + "：" + T;
            it.Unit = U;
        } else {
            it.Title = L + "：" + T + (s.Method == 0 ? ":バッファ" + D + K : std::string()) + kind_names[s.Kind];
            it.Unit = s.Kind == 2 ? std::string() : U;
        }
        result.Items.push_back(std::move(it));
    }
    result.Clip_Text = std::move(clip);
    return true;
}

// ---- distance measurement -------------------------------------------------------------

namespace {

// Marks a pair that cannot be measured. NaN equals nothing, itself included, so it has to be
// tested with std::isnan.
constexpr float No_Distance = std::numeric_limits<float>::quiet_NaN();

// From a point to a map object at a date: to its lines when it is a line
// object, else to its representative point; NaN when it has no point then.
float Point_To_Object(const Map_Data& map, int32_t object, int32_t date, float x, float y) {
    // The range is tested first because the next step indexes the object list.
    if (object < 0 || object >= map.Current_Map_Info.Object_Num) return No_Distance;
    if (map.Object_Data[static_cast<size_t>(object)].Shape == Shape_Line)
        return Get_Point_Object_Distance(map, object, date, x, y);
    float ox = 0, oy = 0;
    if (!Get_CenterPoint_at_Time(map, object, date, ox, oy)) return No_Distance;
    const Map_Info& info = map.Current_Map_Info;
    if (info.Coordinate.System == System_LatLong) return static_cast<float>(Get_Distance_IdoKedo(ox, oy, x, y, info));
    const double d = Get_Distance(ox, oy, x, y);
    // Same scaling as in Point_Rows_Distance, so distances to synthetic rows are in the same unit
    // as the others.
    return static_cast<float>(info.Scale_Value != 0 ? d / info.Scale_Value : d);
}

// An unmeasured pair becomes an empty text, not the word for NaN.
std::string Distance_Text(float d) { return std::isnan(d) ? std::string() : General_Number_Text(d); }

}  // namespace

// Measures each origin against each row of the layer, then writes either all the distances or just
// the nearest origin per row, to the columns or to the clipboard text. The result is cleared first
// and filled only after the loops, so a cancelled run leaves it empty.
bool Measure_Distances(const Attribute_Data& ad, const Map_Data& map, const Distance_Settings& s,
                       Analysis_Progress* progress, Distance_Result& result) {
    result = Distance_Result{};
    const int32_t L = s.Layer;
    const int32_t m = Layer_Of(ad, L).Object_Num;
    const int32_t n = static_cast<int32_t>(s.Origins.size());
    const int32_t layer_date = Layer_Of(ad, L).Date;
    // Indexed by origin first, then by row.
    std::vector<std::vector<float>> matrix(static_cast<size_t>(n), std::vector<float>(static_cast<size_t>(m)));
    // Widened before multiplying, because rows times origins can exceed 32 bits.
    if (progress) progress->Start("計算中", static_cast<int64_t>(m) * n);
    int64_t pairs = 0;
    for (int32_t k = 0; k < n; ++k) {
        const int32_t key = s.Origins[static_cast<size_t>(k)].Key;
        // On page 0 the key is a row of Origin_Layer, on other pages the number of a map object.
        // Whether that object exists at the origin date does not depend on the target row, so it
        // is settled once per origin.
        const bool origin_exists =
            s.Page == 0 || (key >= 0 && key < map.Current_Map_Info.Object_Num &&
                            Check_Object_Exist_at_Time(map, key, s.Origin_Date));
        for (int32_t i = 0; i < m; ++i) {
            float d;
            if (s.Page == 0) {
                d = Get_LayerObject_Distance(ad, map, key, i, s.Origin_Layer, L);
            } else if (!origin_exists) {
                d = No_Distance;
            } else if (Get_LayerObject_Kind(ad, i, L) == Layer_Object_Kind::Map_Object) {
                const int32_t code = Get_LayerObject_Code(ad, i, L);
                // Both objects have to exist, each at its own date: the origin at Origin_Date, the
                // row at the date of its layer.
                d = code >= 0 && code < map.Current_Map_Info.Object_Num && Check_Object_Exist_at_Time(map, code, layer_date)
                        ? Get_Object_Distance(map, key, code, s.Origin_Date, layer_date)
                        : No_Distance;
            } else {
                // A synthetic row is measured from its stored point.
                float x = 0, y = 0;
                d = Get_LayerObject_Point(ad, map, x, y, i, L) ? Point_To_Object(map, key, s.Origin_Date, x, y)
                                                                 : No_Distance;
            }
            matrix[static_cast<size_t>(k)][static_cast<size_t>(i)] = d;
            ++pairs;
            // Progress is passed on only at each 50th pair; a run of 120 pairs reports at 50 and
            // 100, and can be cancelled only there.
            if (progress && pairs % 50 == 0 && !progress->Step(pairs)) {
                progress->Finish();
                return false;
            }
        }
    }
    if (progress) progress->Finish();

    const std::string unit = map.Current_Map_Info.Scale_Unit;
    if (!s.Nearest) {
        if (s.Clipboard) {
            std::string t;
            // Each heading starts with a tab, which leaves the first column free for the row
            // names.
            for (const Distance_Origin& o : s.Origins) t += "\t" + o.Name + "との距離";
            t += Line_End;
            for (int32_t i = 0; i < m; ++i) {
                t += Get_LayerObject_StoredName(ad, i, L);
                for (int32_t k = 0; k < n; ++k) t += "\t" + Distance_Text(matrix[static_cast<size_t>(k)][static_cast<size_t>(i)]);
                t += Line_End;
            }
            result.Clip_Text = std::move(t);
        } else {
            for (int32_t k = 0; k < n; ++k) {
                Analysis_Item it{s.Origins[static_cast<size_t>(k)].Name + "との距離", unit, {}, true};
                it.Texts.reserve(static_cast<size_t>(m));
                for (int32_t i = 0; i < m; ++i) it.Texts.push_back(Distance_Text(matrix[static_cast<size_t>(k)][static_cast<size_t>(i)]));
                result.Items.push_back(std::move(it));
            }
        }
    } else {
        std::vector<std::string> names(static_cast<size_t>(m)), dists(static_cast<size_t>(m));
        for (int32_t i = 0; i < m; ++i) {
            bool found = false;
            float best = 0;
            std::string text;
            for (int32_t k = 0; k < n; ++k) {
                // When the origins come from the measured layer, a row would otherwise find itself
                // at distance 0 and hide its real neighbour.
                if (s.Page == 0 && s.Origin_Layer == L && s.Origins[static_cast<size_t>(k)].Key == i) continue;
                const float d = matrix[static_cast<size_t>(k)][static_cast<size_t>(i)];
                // A NaN taken as the first best would stay, because no later comparison with it is
                // true.
                if (std::isnan(d)) continue;
                const std::string& name = s.Origins[static_cast<size_t>(k)].Name;
                // A smaller distance starts the text afresh and an equal one adds to it: A at 3, B
                // at 2 and C at 2 give "B/C" and 2.
                if (!found || d < best) {
                    found = true;
                    best = d;
                    text = name;
                } else if (d == best) {
                    text += "/" + name;
                }
            }
            names[static_cast<size_t>(i)] = text;
            // With no measurable origin both the name and the distance stay empty.
            if (found) dists[static_cast<size_t>(i)] = General_Number_Text(best);
        }
        if (s.Clipboard) {
            std::string t = std::string("\t最も近いオブジェクトとの距離") + Line_End + Line_End;
            for (int32_t i = 0; i < m; ++i)
                t += Get_LayerObject_StoredName(ad, i, L) + "\t" + names[static_cast<size_t>(i)] + "\t" +
                     dists[static_cast<size_t>(i)] + Line_End;
            result.Clip_Text = std::move(t);
        } else {
            result.Items.push_back({"最も近いオブジェクト", "CAT", std::move(names), true});
            result.Items.push_back({"最も近いオブジェクトとの距離", unit, std::move(dists), true});
        }
    }
    // Moved only here, because both output forms above still read it.
    result.Matrix = std::move(matrix);
    return true;
}

// ---- combining layers --------------------------------------------------------------------

namespace {

// Map objects and synthetic objects are kept apart by the row kind.
int64_t Row_Key(const Attribute_Data& ad, int32_t row, int32_t layer) {
    // The kind fills the upper 32 bits and the code the lower: kind 1 with code 5 gives
    // 4294967301. The cast to unsigned keeps a negative code from spreading its sign over the
    // kind.
    return (static_cast<int64_t>(Stored_Number(Get_LayerObject_Kind(ad, row, layer))) << 32) |
           static_cast<uint32_t>(Get_LayerObject_Code(ad, row, layer));
}

std::string Value_Text(const Attribute_Data& ad, int32_t item, int32_t row, int32_t layer) {
    // A missing value stays missing in the new layer, whatever its cell holds.
    if (Check_Missing_Value(ad, item, row, layer)) return "";
    // Kind 1 gives the category's name and kind 2 the string; anything else is written as a
    // number.
    switch (Get_Data_Kind(ad, item, layer)) {
        case 1: return Get_Data_CategoryName(ad, item, row, layer);
        case 2: return Get_Data_String(ad, item, row, layer);
        default: return General_Number_Text(Get_Data_Value(ad, item, row, layer));
    }
}

}  // namespace

bool Is_Time_Series_Layer(const Attribute_Data& ad, int32_t layer) {
    // An invalid layer number answers false instead of being looked up.
    return Valid_Layer(ad, layer) && ad.Layers[size_t(layer)].Synthetic_Num > 0;
}

std::string Check_Combine_Layers(const Attribute_Data& ad, const Combine_Settings& s) {
    if (s.Layers.empty()) return "集計するレイヤを複数選択してください。";
    for (int32_t L : s.Layers)
        if (Is_Time_Series_Layer(ad, L)) return Time_Series_Layer_Refusal;
    const size_t k = s.Layers.size();
    // All chosen layers must share date and shape; Combine_Layers relies on this when it takes
    // both from the first one.
    for (size_t i = 0; i + 1 < k; ++i)
        for (size_t j = i; j < k; ++j) {
            const Layer_Data& a = Layer_Of(ad, s.Layers[i]);
            const Layer_Data& b = Layer_Of(ad, s.Layers[j]);
            if (a.Date != b.Date) return "時期の違うレイヤが含まれています。";
            if (a.Shape != b.Shape) return "形状の違うレイヤが含まれています。";
        }
    return "";
}

// Returns a message, or an empty string on success. It counts in how many layers each object
// occurs, gathers rows and cells, and only then adds the layer, so a refusal leaves the table
// unchanged.
std::string Combine_Layers(Attribute_Data& ad, const Attribute_Env& env, const Combine_Settings& s) {
    std::string msg = Check_Combine_Layers(ad, s);
    if (!msg.empty()) return msg;
    const size_t k = s.Layers.size();
    // The number of chosen layers that hold each object (a layer listing an
    // object twice counts once).
    std::unordered_map<int64_t, int32_t> layers_with;
    for (size_t li = 0; li < k; ++li) {
        std::unordered_map<int64_t, char> seen;
        const int32_t L = s.Layers[li];
        for (int32_t r = 0; r < Layer_Of(ad, L).Object_Num; ++r)
            if (seen.emplace(Row_Key(ad, r, L), 1).second) ++layers_with[Row_Key(ad, r, L)];
    }
    auto goes_in = [&](int64_t key) {
        // The union takes any object found, the intersection only those in all k layers: an object
        // in two of three chosen layers goes in only with Union.
        auto it = layers_with.find(key);
        return it != layers_with.end() && (s.Union || it->second == static_cast<int32_t>(k));
    };

    std::vector<Layer_Object> rows;
    std::unordered_map<int64_t, int32_t> row_of;
    std::vector<std::pair<std::string, std::string>> heads;
    std::vector<std::vector<std::pair<int32_t, std::string>>> cells;  // per column: (row, text)
    for (size_t li = 0; li < k; ++li) {
        const int32_t L = s.Layers[li];
        // The first column of this layer in heads and cells; item t of the layer is column c + t.
        const int32_t c = static_cast<int32_t>(heads.size());
        for (int32_t t = 0; t < Layer_Of(ad, L).Item_Num; ++t) {
            heads.emplace_back(Get_Data_Title(ad, t, L) + "【" + Get_Layer_Shown_Name(ad, L) + "】",
                               Get_Data_Unit(ad, t, L));
            cells.emplace_back();
        }
        for (int32_t r = 0; r < Layer_Of(ad, L).Object_Num; ++r) {
            const int64_t key = Row_Key(ad, r, L);
            if (!goes_in(key)) continue;
            int32_t nr = -1;
            // Within the first layer no lookup is made, so an object listed twice there keeps two
            // rows. Later layers join the first of them, because emplace does not replace an
            // existing entry.
            if (li > 0) {
                auto it = row_of.find(key);
                if (it != row_of.end()) nr = it->second;
            }
            if (nr < 0) {
                nr = static_cast<int32_t>(rows.size());
                rows.push_back(Get_LayerObject(ad, r, L));
                row_of.emplace(key, nr);
            }
            for (int32_t t = 0; t < Layer_Of(ad, L).Item_Num; ++t)
                cells[static_cast<size_t>(c + t)].emplace_back(nr, Value_Text(ad, t, r, L));
        }
    }
    // Checked before Add_Layer, so that no empty layer is left behind.
    if (rows.empty()) return "新しいレイヤにはオブジェクトが作成されません。";

    const Layer_Data& first = Layer_Of(ad, s.Layers[0]);
    // Shape and date are copied because first points into ad.Layers, which Add_Layer may move when
    // it adds an element.
    const int16_t shape = first.Shape;
    const int32_t date = first.Date;
    std::vector<Dummy_Object> dummies;
    std::vector<bool> groups;
    for (int32_t L : s.Layers) {
        const Layer_Data& ld = Layer_Of(ad, L);
        // Copies no more than Dummy_Num entries, limited to those stored; a negative number counts
        // as 0.
        dummies.insert(dummies.end(), ld.Dummy_Objects.begin(), ld.Dummy_Objects.begin() + std::min<size_t>(ld.Dummy_Objects.size(), static_cast<size_t>(std::max(ld.Dummy_Num, 0))));
        if (groups.size() < ld.Dummy_Group.size()) groups.resize(ld.Dummy_Group.size(), false);
        // A group is on in the new layer if at least one of the chosen layers has it on.
        for (size_t g = 0; g < ld.Dummy_Group.size(); ++g) groups[g] = groups[g] || ld.Dummy_Group[g];
    }
    const int32_t m = static_cast<int32_t>(rows.size());
    Add_Layer(ad, env, s.Name, shape, date, m, static_cast<int32_t>(dummies.size()));
    // The layer just added is the last one.
    const int32_t N = ad.Data_Info.Layer_Num - 1;
    Layer_Data& nl = ad.Layers[static_cast<size_t>(N)];
    for (int32_t r = 0; r < m; ++r) ad.Layer_Objects[static_cast<size_t>(nl.First_Object + r)] = rows[static_cast<size_t>(r)];
    nl.Dummy_Objects = dummies;
    nl.Dummy_Num = static_cast<int32_t>(dummies.size());
    for (size_t g = 0; g < groups.size() && g < nl.Dummy_Group.size(); ++g) nl.Dummy_Group[g] = groups[g];
    for (size_t col = 0; col < heads.size(); ++col) {
        // Rows whose object is not in the column's source layer keep an empty text, which the last
        // argument below lets count as missing. If a later layer lists an object twice, its last
        // text wins.
        std::vector<std::string> texts(static_cast<size_t>(m));
        for (const auto& [row, text] : cells[col]) texts[static_cast<size_t>(row)] = text;
        Add_DataItem(ad, env, N, heads[col].first, heads[col].second, texts, true);
    }
    if (env.Styles) Init_Layer_DataSets(ad, *env.Styles, N);
    return "";
}

// ---- cross tabulation ------------------------------------------------------------------

namespace {

// The returned count sizes the axes of the cross tables, not n: Positions can send a missing value
// to position n, which is one past the classes.
int32_t Position_Count(const Attribute_Data& ad, int32_t item, int32_t layer) {
    int32_t n = 0;
    return Get_Legend_ClassCount(ad, n, item, layer);
}

// Class k goes to position n - 1 - k, a missing value to position n.
std::vector<int32_t> Positions(const Attribute_Data& ad, int32_t item, int32_t layer) {
    int32_t n = 0;
    Get_Legend_ClassCount(ad, n, item, layer);
    std::vector<int32_t> p = Get_All_Object_Class(ad, item, layer);
    // With five classes, class 0 goes to position 4, class 4 to position 0 and a missing value to
    // position 5.
    for (int32_t& v : p) v = v < 0 ? n : n - 1 - v;
    return p;
}

}  // namespace

// Fills one block of a cross table, addressed as [x][y][z]. Add_Mode 0 counts rows, 1 lists their
// names, 2 aggregates the X item's own values and 3 those of Add_Data. A negative X or Z item
// leaves that axis with a single position.
Cross_Cells Cross_AddUp(const Attribute_Data& ad, int32_t XdataNum, int32_t YdataNum, int32_t ZdataNum,
                        int32_t Layernum, int32_t Add_Mode, int32_t Add_Data, int32_t Add_Data_Mode,
                        bool condition) {
    // In mode 2 the X item supplies the values to aggregate, not classes, so it takes one column.
    const bool x_classes = XdataNum >= 0 && Add_Mode != 2;
    const int32_t nx = x_classes ? Position_Count(ad, XdataNum, Layernum) : 1;
    const int32_t ny = Position_Count(ad, YdataNum, Layernum);
    const int32_t nz = ZdataNum >= 0 ? Position_Count(ad, ZdataNum, Layernum) : 1;
    const size_t cells_n = static_cast<size_t>(nx) * ny * nz;
    std::vector<int32_t> count(cells_n, 0);
    std::vector<std::string> text(cells_n);
    // The sums are allocated only for modes that need them; add must not be called otherwise,
    // since it would write into empty vectors.
    const bool sums = (Add_Mode == 2 || Add_Mode == 3) && Add_Data_Mode <= 2;
    std::vector<double> sum(sums ? cells_n : 0), squares(sums ? cells_n : 0);
    const std::vector<int32_t> py = Positions(ad, YdataNum, Layernum);
    const std::vector<int32_t> px = x_classes ? Positions(ad, XdataNum, Layernum) : std::vector<int32_t>{};
    const std::vector<int32_t> pz = ZdataNum >= 0 ? Positions(ad, ZdataNum, Layernum) : std::vector<int32_t>{};
    const bool data_numeric = Add_Mode == 3 && Get_Data_Kind(ad, Add_Data, Layernum) == 0;
    const int32_t rows = Layer_Of(ad, Layernum).Object_Num;
    for (int32_t i = 0; i < rows; ++i) {
        if (condition && !Check_Object_Condition(ad, i, Layernum)) continue;
        const size_t r = static_cast<size_t>(i);
        const int32_t x = x_classes ? px[r] : 0, y = py[r], z = ZdataNum >= 0 ? pz[r] : 0;
        // X runs fastest, then Y, then Z: with nx 3 and ny 4, the cell x 2, y 1, z 1 is number (1
        // * 4 + 1) * 3 + 2 = 17. The output loop below has to use the same formula.
        const size_t c = (static_cast<size_t>(z) * ny + static_cast<size_t>(y)) * nx + static_cast<size_t>(x);
        auto add = [&](double v) {
            sum[c] += v;
            squares[c] += v * v;
        };
        switch (Add_Mode) {
            case 0: ++count[c]; break;
            case 1:
                ++count[c];
                text[c] += Get_LayerObject(ad, i, Layernum).Name + "/";
                break;
            case 2:
                // Needs a real X item; Check_Cross_Settings refuses mode 2 without one. Rows with
                // a missing value are not counted, so that the mean divides by the values present.
                if (Check_Missing_Value(ad, XdataNum, i, Layernum)) break;
                ++count[c];
                if (Add_Data_Mode != 3 && sums) add(Get_Data_Value(ad, XdataNum, i, Layernum));
                break;
            case 3:
                if (Check_Missing_Value(ad, Add_Data, i, Layernum)) break;
                ++count[c];
                if (sums) add(Get_Data_Value(ad, Add_Data, i, Layernum));
                else if (Add_Data_Mode == 4)
                    text[c] += (data_numeric ? General_Number_Text(Get_Data_Value(ad, Add_Data, i, Layernum))
                                : Get_Data_Kind(ad, Add_Data, Layernum) == 1
                                    ? Get_Data_CategoryName(ad, Add_Data, i, Layernum)
                                    : Get_Data_String(ad, Add_Data, i, Layernum)) +
                               "/";
                break;
        }
    }
    Cross_Cells out(static_cast<size_t>(nx),
                    std::vector<std::vector<std::string>>(static_cast<size_t>(ny), std::vector<std::string>(static_cast<size_t>(nz))));
    for (int32_t z = 0; z < nz; ++z)
        for (int32_t y = 0; y < ny; ++y)
            for (int32_t x = 0; x < nx; ++x) {
                const size_t c = (static_cast<size_t>(z) * ny + static_cast<size_t>(y)) * nx + static_cast<size_t>(x);
                std::string& o = out[static_cast<size_t>(x)][static_cast<size_t>(y)][static_cast<size_t>(z)];
                if (Add_Mode == 0) o = std::to_string(count[c]);
                else if (Add_Mode == 1) o = text[c];
                else if (Add_Data_Mode == 3) o = std::to_string(count[c]);
                else if (Add_Data_Mode == 4) o = text[c];
                else if (count[c] > 0) {
                    // Here 0 is the sum and 1 the mean, the reverse of Kind in Buffer_Aggregate.
                    const double v = Add_Data_Mode == 0   ? sum[c]
                                     : Add_Data_Mode == 1 ? sum[c] / count[c]
                                                          : Population_SD(sum[c], squares[c], count[c]);
                    o = General_Number_Text(v);
                }
            }
    return out;
}

std::string Check_Cross_Settings(const Attribute_Data& ad, const Cross_Settings& s) {
    if (s.Vertical.empty()) return "縦方向のデータ項目を選択してください。";
    // Only mode 2 calculates with the horizontal items, so only there must they exist and be
    // numeric; the message lists the titles of all those that are not.
    if (s.Add_Mode == 2) {
        if (s.Horizontal.empty()) return "横方向のデータ項目を選択してください。";
        std::string titles;
        for (int32_t h : s.Horizontal)
            if (Get_Data_Kind(ad, h, s.Layer) != 0) titles += Get_Data_Title(ad, h, s.Layer) + Line_End;
        if (!titles.empty()) return std::string("横方向のデータ項目にカテゴリーデータが含まれています。") + Line_End + titles;
    }
    return "";
}

// Lays out the titles and captions per Z class, copies one Cross_AddUp block for each pair of
// vertical and horizontal items into place, and then writes the table as tab-separated lines.
std::string Cross_Table_Text(const Attribute_Data& ad, const Cross_Settings& s) {
    const int32_t L = s.Layer;
    const bool has_h = !s.Horizontal.empty();
    // With no horizontal item a single -1 keeps the loops running once, and Cross_AddUp answers
    // with one column.
    const std::vector<int32_t> hs = has_h ? s.Horizontal : std::vector<int32_t>{-1};
    int32_t columns = 0;
    if (!has_h) columns = 1;
    else if (s.Add_Mode == 2) columns = static_cast<int32_t>(hs.size());
    else
        for (int32_t h : hs) columns += Position_Count(ad, h, L);
    int32_t rows = 0;
    for (int32_t v : s.Vertical) rows += Position_Count(ad, v, L);
    const int32_t nz = s.Z_Item >= 0 ? Position_Count(ad, s.Z_Item, L) : 1;
    // Two extra columns hold the vertical titles and captions, two extra rows the horizontal ones.
    // Horizontal items with 3 and 4 positions give 7 + 2 = 9 columns.
    const size_t W = static_cast<size_t>(columns + 2), H = static_cast<size_t>(rows + 2);
    std::vector<std::vector<std::vector<std::string>>> table(
        W, std::vector<std::vector<std::string>>(H, std::vector<std::string>(static_cast<size_t>(nz))));
    std::vector<int32_t> start_col(hs.size()), start_row(s.Vertical.size());
    for (int32_t z = 0; z < nz; ++z) {
        int32_t col = 2;
        for (size_t j = 0; j < hs.size(); ++j) {
            // Remembered for copying the blocks; each Z layer comes to the same numbers.
            start_col[j] = col;
            if (!has_h) continue;
            if (s.Add_Mode == 2) {
                table[static_cast<size_t>(col)][1][static_cast<size_t>(z)] = Get_Data_Title(ad, hs[j], L);
                ++col;
            } else {
                // The title stands only above the first column of its classes.
                table[static_cast<size_t>(col)][0][static_cast<size_t>(z)] = Get_Data_Title(ad, hs[j], L);
                for (const std::string& cap : Get_Class_Captions(ad, hs[j], L, -1))
                    table[static_cast<size_t>(col++)][1][static_cast<size_t>(z)] = cap;
            }
        }
        // Without horizontal items there are no headings, so the data begins at the top and the
        // two extra rows stay blank at the bottom.
        int32_t row = has_h ? 2 : 0;
        for (size_t i = 0; i < s.Vertical.size(); ++i) {
            start_row[i] = row;
            table[0][static_cast<size_t>(row)][static_cast<size_t>(z)] = Get_Data_Title(ad, s.Vertical[i], L);
            for (const std::string& cap : Get_Class_Captions(ad, s.Vertical[i], L, -1))
                table[1][static_cast<size_t>(row++)][static_cast<size_t>(z)] = cap;
        }
    }
    for (size_t i = 0; i < s.Vertical.size(); ++i)
        for (size_t j = 0; j < hs.size(); ++j) {
            const Cross_Cells r =
                Cross_AddUp(ad, hs[j], s.Vertical[i], s.Z_Item, L, s.Add_Mode, s.Add_Data, s.Add_Data_Mode, s.Condition);
            for (size_t x = 0; x < r.size(); ++x)
                for (size_t y = 0; y < r[x].size(); ++y)
                    for (size_t z = 0; z < r[x][y].size(); ++z) {
                        // Position y of a block lands on the row of caption y, so the captions
                        // must come in the same order as the positions from Cross_AddUp.
                        const size_t cx = static_cast<size_t>(start_col[j]) + x, cy = static_cast<size_t>(start_row[i]) + y;
                        if (cx < W && cy < H) table[cx][cy][z] = r[x][y][z];
                    }
        }
    std::string t = s.Mode_Caption + Line_End;
    if (s.Add_Mode == 3)
        t += "集計データ項目\t" + Get_Data_Title(ad, s.Add_Data, L) + Line_End + "集計内容\t" + s.Kind_Caption + Line_End;
    else if (s.Add_Mode == 2)
        t += "集計内容\t" + s.Kind_Caption + Line_End;
    std::vector<std::string> z_caps;
    if (s.Z_Item >= 0) z_caps = Get_Class_Captions(ad, s.Z_Item, L, -1);
    // One table per Z class, each under the item's title and the class caption if there is a Z
    // item, and followed by a blank line.
    for (int32_t z = 0; z < nz; ++z) {
        if (s.Z_Item >= 0)
            t += Get_Data_Title(ad, s.Z_Item, L) + ":" +
                 (static_cast<size_t>(z) < z_caps.size() ? z_caps[static_cast<size_t>(z)] : std::string()) + Line_End;
        for (size_t y = 0; y < H; ++y) {
            // A tab follows each cell, the last one included.
            for (size_t x = 0; x < W; ++x) t += table[x][y][static_cast<size_t>(z)] + "\t";
            t += Line_End;
        }
        t += Line_End;
    }
    if (s.Condition)
        t += std::string("属性検索条件") + Line_End + Line_End + Get_Condition_Caption(ad, L) + Get_Condition_Info(ad, L);
    return t;
}
