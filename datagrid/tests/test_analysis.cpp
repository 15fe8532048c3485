// The analysis tools' computing: buffers against shapely, distances against
// PROJ's geod, combined layers against SQLite joins and cross tables against
// GNU datamash, with the exact titles, units and clipboard texts.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "analysis_fixture.h"
#include "attrdata/layer_rows.h"
#include "common/numbers.h"
#include "mapdata/projection.h"
#include "tests/support/shell.h"

using namespace analysis_test;

namespace {

// The environment variable wins over the path compiled in, so a built test can be run against a
// source tree that lies elsewhere.
std::string Source_Dir() {
    const char* s = std::getenv("ZV_SOURCE_DIR");
    return s ? s : ZV_SOURCE_DIR;
}

// A final newline adds no empty last line, so the size of the result can be compared with the
// number of input lines. Blank lines in between are kept.
std::vector<std::string> Lines_Of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream is(text);
    std::string line;
    while (std::getline(is, line)) out.push_back(line);
    return out;
}

// Feeds the text through a file, not the command line, since the inputs run to thousands of lines.
// The process id in the name keeps test processes running side by side from overwriting each
// other's input.
std::string Run_With_Input(const std::string& cmd, const std::string& input) {
    const std::string path = Temp_Dir() + "/zv_analysis_in_" + std::to_string(::getpid()) + ".txt";
    // The stream is a temporary that ends with this statement, so the file is flushed and closed
    // before the command reads it.
    std::ofstream(path, std::ios::binary) << input;
    std::string out = Run_Command(cmd + " < " + path);
    std::remove(path.c_str());
    return out;
}

// Three points on a line 5 km apart with values 1, 3 and missing.
struct Three_Points : Map_Fixture {
    int32_t L;
    Three_Points() {
        // A to B is exactly 5 km, B to C is 6 and A to C is 11. A distance of 5 therefore joins A
        // and B through the equal case and leaves C alone.
        L = Layer("駅", Layer_Point, {Point("A", 0, 0), Point("B", 5, 0), Point("C", 11, 0)});
        Item(L, "人口", "人", {"1", "3", ""});
    }
};

}  // namespace

TEST(Buffer_Analysis, TitlesAndUnitsOfEveryMethodAndKind) {
    // The three cases run over the aggregate kinds 0 average, 1 sum and 2 standard deviation. The
    // title carries the distance as a short number (0.25, not 0.250000), and the standard
    // deviation alone loses the unit of the item.
    struct Case {
        int32_t method;
        float d;
        int32_t kind;
        std::vector<std::string> titles, units;
    } cases[] = {
        {0, 5, 0, {"バッファ5km", "駅：人口:バッファ5km：平均値"}, {"", "人"}},
        {0, 0.25f, 1, {"バッファ0.25km", "駅：人口:バッファ0.25km：合計値"}, {"", "人"}},
        {0, 5, 2, {"バッファ5km", "駅：人口:バッファ5km：標準偏差"}, {"", ""}},
    };
    for (const Case& c : cases) {
        // A new fixture for each case, so no result depends on the case before it.
        Three_Points f;
        Buffer_Settings s{f.L, f.L, c.method, c.d, true, false, true, c.kind, {0}};
        Buffer_Result r;
        ASSERT_TRUE(Buffer_Aggregate(f.ad, f.map, s, nullptr, r));
        ASSERT_EQ(r.Items.size(), c.titles.size());
        for (size_t i = 0; i < c.titles.size(); ++i) {
            EXPECT_EQ(r.Items[i].Title, c.titles[i]);
            EXPECT_EQ(r.Items[i].Unit, c.units[i]);
        }
    }
    // Areas: the count and the aggregates of inside areas, and containing.
    Map_Fixture f;
    // A 10 by 10 square with the shop at (2, 2) well inside, so the answers do not hang on how a
    // boundary is treated.
    const int32_t A = f.Layer("市", Layer_Area, {f.Polygon("甲", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {5, 5})});
    const int32_t P = f.Layer("店", Layer_Point, {f.Point("p", 2, 2)});
    f.Item(A, "面積", "km2", {"100"});
    f.Item(P, "売上", "円", {"7"});
    Buffer_Result r;
    // Method 1 looks from the area to the points inside it. The distance of 0 is ignored, and the
    // titles name no buffer.
    ASSERT_TRUE(Buffer_Aggregate(f.ad, f.map, {A, P, 1, 0, true, false, true, 0, {0}}, nullptr, r));
    EXPECT_EQ(r.Items[0].Title, "店のオブジェクト数");
    EXPECT_EQ(r.Items[1].Title, "店：売上：平均値");
    EXPECT_EQ(r.Items[1].Unit, "円");
    // Method 2 turns the layers round: for each point, the area that holds it. Kind 2 has no
    // effect here, because the value of the one containing area is copied (100) and the title gets
    // no aggregate suffix. The result object is reused, so the size check also shows that the
    // earlier items were replaced and not added to.
    ASSERT_TRUE(Buffer_Aggregate(f.ad, f.map, {P, A, 2, 0, true, true, true, 2, {0}}, nullptr, r));
    ASSERT_EQ(r.Items.size(), 2u);
    EXPECT_EQ(r.Items[0].Title, "市レイヤに含まれているオブジェクト");
    EXPECT_EQ(r.Items[0].Unit, "CAT");
    EXPECT_EQ(r.Items[0].Texts, std::vector<std::string>{"甲"});
    EXPECT_EQ(r.Items[1].Title, "市：面積");
    EXPECT_EQ(r.Items[1].Texts, std::vector<std::string>{"100"});
    EXPECT_TRUE(r.Clip_Text.empty());  // no clipboard table for containing
}

TEST(Buffer_Analysis, DistanceEqualToTheBufferCountsAndAggregatesSkipMissing) {
    Three_Points f;
    Buffer_Result r;
    // Both layers are the same, so each object finds itself too. A and B each relate to {1, 3}:
    // the mean is 2, both deviations are 1, and the population formula gives 1 where the sample
    // formula would give 1.41.
    Buffer_Settings s{f.L, f.L, 0, 5, true, true, true, 2, {0}};
    ASSERT_TRUE(Buffer_Aggregate(f.ad, f.map, s, nullptr, r));
    // A: itself and B at exactly 5; B: A, itself; C: itself only (6 from B).
    EXPECT_EQ(r.Items[0].Texts, (std::vector<std::string>{"2", "2", "1"}));
    // SD of {1, 3} is 1; of C's own missing value: missing, not 0.
    EXPECT_EQ(r.Items[1].Texts, (std::vector<std::string>{"1", "1", ""}));
    // Each row is the object's name, its count and then the names found, each name followed by a
    // tab. Rows therefore differ in length: two names for A and B, one for C.
    EXPECT_EQ(r.Clip_Text,
              "バッファ5km\r\n\t含まれるオブジェクト数\t含まれるオブジェクト\r\n"
              "A\t2\tA\tB\t\r\nB\t2\tA\tB\t\r\nC\t1\tC\t\r\n");
    s.Kind = 2;
    s.Distance = 0.5f;  // each alone: SD of one value is 0
    ASSERT_TRUE(Buffer_Aggregate(f.ad, f.map, s, nullptr, r));
    // One value has a deviation of 0, but C has no value at all and must stay missing, so "0" and
    // "" are not interchangeable.
    EXPECT_EQ(r.Items[1].Texts, (std::vector<std::string>{"0", "0", ""}));
}

// The messages are joined, each closed by CR LF, and an empty string means that the settings can
// be used.
TEST(Buffer_Analysis, InputCheckJoinsEveryProblem) {
    Three_Points f;
    // Without the aggregation flag the empty item list is no problem, so only the distance is
    // reported.
    EXPECT_EQ(Buffer_Input_Check(f.ad, {f.L, f.L, 0, 0, true, false, false, 0, {}}), "バッファ距離を指定してください。\r\n");
    // Method 2 needs no distance, so its 0 is not reported. The missing item and the point layer
    // given as target both are, in this order.
    EXPECT_EQ(Buffer_Input_Check(f.ad, {f.L, f.L, 2, 0, false, false, true, 0, {}}),
              "集計データ項目が選択されていません。\r\n検索対象レイヤは面形状のものを指定してください。\r\n");
    EXPECT_EQ(Buffer_Input_Check(f.ad, {f.L, f.L, 0, 1, true, false, true, 0, {0}}), "");
}

TEST(Buffer_Analysis, CancellingGivesNothing) {
    Three_Points f;
    Progress_Script p;
    // Progress_Script lets the first step pass (0 < 1) and refuses the second (1 < 1), so the run
    // stops when part of the rows is already done.
    p.stop_at = 1;
    Buffer_Result r;
    EXPECT_FALSE(Buffer_Aggregate(f.ad, f.map, {f.L, f.L, 0, 5, true, true, false, 0, {}}, &p, r));
    // The partial rows must not be left in the result, or a caller could take them for a finished
    // table.
    EXPECT_TRUE(r.Items.empty());
    EXPECT_TRUE(r.Clip_Text.empty());
    EXPECT_EQ(p.caption, "集計中");
    // The maximum is the layer's three rows. Finish is called on the cancelled run as well, which
    // lets a progress display close.
    EXPECT_EQ(p.maximum, 3);
    EXPECT_TRUE(p.finished);
}

// Random integer polygons and points off their boundaries: the objects
// inside each area and the area containing each point are those shapely's
// covers gives; overlapping areas give the first row.
TEST(Buffer_Analysis, InsideAndContainingAgreeWithShapelyCovers) {
    Map_Fixture f;
    // A fixed seed repeats the same number sequence in each run, so a failure can be reproduced.
    std::mt19937 rng(37);
    std::vector<std::string> wkts;
    std::vector<int32_t> areas, points;
    for (int k = 0; k < 12; ++k) {
        // A star-shaped polygon around a centre with integer vertices.
        const int cx = int(rng() % 60) + 20, cy = int(rng() % 60) + 20, nv = 5 + int(rng() % 6);
        std::vector<Point_Data> ring;
        std::string w = "POLYGON((";
        for (int v = 0; v < nv; ++v) {
            // The radius runs from 5 to 19 and the centre from 20 to 79, so the vertices stay
            // within 1 to 98, inside the square over which the points below are spread.
            const double a = 2 * 3.14159265 * v / nv, rad = 5 + double(rng() % 15);
            const Point_Data p{float(cx + std::lround(rad * std::cos(a))), float(cy + std::lround(rad * std::sin(a)))};
            ring.push_back(p);
            w += General_Number_Text(double(p.X)) + " " + General_Number_Text(double(p.Y)) + ",";
        }
        // WKT wants the ring closed, so the first vertex is written again. The vector itself stays
        // open, because Polygon closes its own copy.
        w += General_Number_Text(double(ring[0].X)) + " " + General_Number_Text(double(ring[0].Y)) + "))";
        wkts.push_back(w);
        areas.push_back(f.Polygon("a" + std::to_string(k), ring, {float(cx), float(cy)}));
    }
    std::vector<Point_Data> pts;
    for (int k = 0; k < 300; ++k) {
        // Coordinates of a quarter: never on a line between integer points
        // of this size unless exactly on it, which shapely tells apart.
        const Point_Data p{float(rng() % 400) / 4 + 0.125f, float(rng() % 400) / 4 + 0.375f};
        pts.push_back(p);
        points.push_back(f.Point("p" + std::to_string(k), p.X, p.Y));
    }
    // One line per pair, polygon after polygon: the answer for area a and point p stands at line a
    // * 300 + p, which both loops below rely on.
    std::string input;
    for (const std::string& w : wkts)
        for (const Point_Data& p : pts) input += General_Number_Text(double(p.X)) + " " + General_Number_Text(double(p.Y)) + "\t" + w + "\n";
    const std::vector<std::string> covers =
        Lines_Of(Run_With_Input("/usr/bin/python3 " + Source_Dir() + "/tests/tools/geometry_shapely.py covers", input));
    // Guards the indexing below, and fails plainly when the tool could not run and printed
    // nothing.
    ASSERT_EQ(covers.size(), wkts.size() * pts.size());
    const int32_t A = f.Layer("区域", Layer_Area, areas), P = f.Layer("点", Layer_Point, points);
    Buffer_Result inside, containing;
    // Related holds, for each area row, the rows of the points inside it in ascending order, the
    // same order in which the expected list is filled.
    ASSERT_TRUE(Buffer_Aggregate(f.ad, f.map, {A, P, 1, 0, true, false, false, 0, {}}, nullptr, inside));
    ASSERT_TRUE(Buffer_Aggregate(f.ad, f.map, {P, A, 2, 0, false, false, false, 0, {}}, nullptr, containing));
    int32_t hits = 0;
    for (size_t a = 0; a < wkts.size(); ++a) {
        std::vector<int32_t> expected;
        for (size_t p = 0; p < pts.size(); ++p)
            if (covers[a * pts.size() + p] == "1") expected.push_back(int32_t(p));
        EXPECT_EQ(inside.Related[a], expected) << wkts[a];
        hits += int32_t(expected.size());
    }
    // Without this floor the test would also pass if both sides found nothing.
    EXPECT_GT(hits, 30);
    for (size_t p = 0; p < pts.size(); ++p) {
        // Stops at the lowest area row that covers the point. A point outside every area expects
        // an empty text.
        std::string first;
        for (size_t a = 0; a < wkts.size() && first.empty(); ++a)
            if (covers[a * pts.size() + p] == "1") first = "a" + std::to_string(a);
        EXPECT_EQ(containing.Items[0].Texts[p], first) << p;
    }
}

// The grid and rectangle prefilters give the same rows as testing every
// pair, on a latitude/longitude map (around the date line too) and a plane
// map.
TEST(Buffer_Analysis, PrefilterGivesTheSameRowsAsEveryPair) {
    for (Coord_System system : {System_LatLong, System_None}) {
        Map_Fixture f;
        f.map.Current_Map_Info.Coordinate.System = system;
        f.map.Current_Map_Info.Coordinate.Projection = Map_Projection::Equirectangular;
        f.map.Current_Map_Info.Coordinate.Center = {180, 40};
        f.map.Current_Map_Info.Scale_Value = 0.5f;
        // The seed depends on the coordinate system, so the two maps get different number
        // sequences.
        std::mt19937 rng(Stored_Number(system) + 9);
        std::vector<int32_t> a, b;
        for (int k = 0; k < 400; ++k) {
            // The two random calls are arguments of one call, so their order, and with it the
            // points, may differ between compilers. The comparisons still hold, because all
            // results come from the same points.
            a.push_back(f.Point("a" + std::to_string(k), float(rng() % 3000) / 100 - 15, float(rng() % 2000) / 100 + 30));
            b.push_back(f.Point("b" + std::to_string(k), float(rng() % 3000) / 100 - 15, float(rng() % 2000) / 100 + 30));
        }
        const int32_t A = f.Layer("甲", Layer_Point, a), B = f.Layer("乙", Layer_Point, b);
        // A middle, a wide and a very small distance, so the prefilter is tried with many
        // candidates and with hardly any.
        for (float d : {30.0f, 150.0f, 0.8f}) {
            Buffer_Settings s{A, B, 0, d, true, false, false, 0, {}};
            Buffer_Result fast, slow;
            ASSERT_TRUE(Buffer_Aggregate(f.ad, f.map, s, nullptr, fast));
            // Only this flag changes between the two runs; the first keeps the default.
            s.Prefilter = false;
            ASSERT_TRUE(Buffer_Aggregate(f.ad, f.map, s, nullptr, slow));
            EXPECT_EQ(fast.Related, slow.Related) << Stored_Number(system) << " " << d;
            // Both as the distance of two rows tells.
            std::vector<std::vector<int32_t>> rows(a.size());
            // A third result from the plain distance of each of the 160000 pairs, with <= because
            // a distance equal to the buffer counts. It catches an error that the fast and the
            // slow run share.
            for (int32_t i = 0; i < int32_t(a.size()); ++i)
                for (int32_t j = 0; j < int32_t(b.size()); ++j)
                    if (Get_LayerObject_Distance(f.ad, f.map, i, j, A, B) <= d) rows[size_t(i)].push_back(j);
            EXPECT_EQ(slow.Related, rows) << Stored_Number(system) << " " << d;
            size_t pairs = 0;
            for (const auto& r : slow.Related) pairs += r.size();
            // The smallest distance may find next to nothing, so the minimum number of pairs is
            // asked only of the two larger ones.
            if (d > 1) {
                EXPECT_GT(pairs, 50u) << Stored_Number(system) << " " << d;
            }
        }
    }
    // Inside areas: the rectangle filter against every pair.
    Map_Fixture f;
    // Triangles with a base and height of 5 to 24. They fill only half of their bounding
    // rectangle, so a filter that took the rectangle for the answer would report too many points.
    std::vector<int32_t> areas, points;
    std::mt19937 rng(3);
    for (int k = 0; k < 30; ++k) {
        const float x = float(rng() % 90), y = float(rng() % 90), w = float(5 + rng() % 20);
        areas.push_back(f.Polygon("q" + std::to_string(k), {{x, y}, {x + w, y}, {x + w / 2, y + w}}, {x + w / 2, y + 1}));
    }
    for (int k = 0; k < 500; ++k) points.push_back(f.Point("p" + std::to_string(k), float(rng() % 1000) / 10, float(rng() % 1000) / 10));
    const int32_t A = f.Layer("面", Layer_Area, areas), P = f.Layer("点", Layer_Point, points);
    Buffer_Settings s{A, P, 1, 0, true, false, false, 0, {}};
    Buffer_Result fast, slow;
    ASSERT_TRUE(Buffer_Aggregate(f.ad, f.map, s, nullptr, fast));
    s.Prefilter = false;
    ASSERT_TRUE(Buffer_Aggregate(f.ad, f.map, s, nullptr, slow));
    EXPECT_EQ(fast.Related, slow.Related);
}

// ---- distances ---------------------------------------------------------------------

TEST(Distance_Measurement, LatitudeLongitudeDistancesAgreeWithGeod) {
    Map_Fixture f;
    f.map.Current_Map_Info.Coordinate.System = System_LatLong;
    f.map.Current_Map_Info.Coordinate.Projection = Map_Projection::Equirectangular;
    f.map.Current_Map_Info.Coordinate.Center = {135, 35};
    std::mt19937 rng(5);
    std::vector<int32_t> rows;
    // The points spread over 200 by 140 map units, so short and very long distances are both
    // covered.
    for (int k = 0; k < 40; ++k) rows.push_back(f.Point("r" + std::to_string(k), float(rng() % 2000) / 10 - 100, float(rng() % 1400) / 10 - 70));
    const int32_t L = f.Layer("地点", Layer_Point, rows);
    Distance_Settings s;
    s.Layer = L;
    s.Page = 2;
    // On this page the key of an origin is its object number in the map; the input loop below uses
    // it as an index into Object_Data.
    for (int k : {3, 17, 29}) s.Origins.push_back({rows[size_t(k)], "r" + std::to_string(k)});
    Distance_Result r;
    ASSERT_TRUE(Measure_Distances(f.ad, f.map, s, nullptr, r));
    std::string input;
    for (const Distance_Origin& o : s.Origins)
        for (int32_t i = 0; i < 40; ++i) {
            // The latitudes and longitudes of the map's single-precision
            // points, as the map gives them.
            float lo1, la1, lo2, la2;
            // The positions are read back from the map instead of reusing the random numbers, so
            // geod gets the same rounded points that were measured.
            const auto& c1 = f.map.Object_Data[size_t(o.Key)].Center[0];
            const auto& c2 = f.map.Object_Data[size_t(rows[size_t(i)])].Center[0];
            Zahyo_to_IdoKedo(lo1, la1, c1.X, c1.Y, f.map.Current_Map_Info);
            Zahyo_to_IdoKedo(lo2, la2, c2.X, c2.Y, f.map.Current_Map_Info);
            char line[200];
            std::snprintf(line, sizeof line, "%.9f %.9f %.9f %.9f\n", double(la1), double(lo1), double(la2), double(lo2));
            input += line;
        }
    // Both axes are 6370000 m, so geod computes on a sphere. -I asks for the inverse problem (two
    // points in, azimuths and distance out), and -f makes the azimuths plain decimals, which the
    // stream extraction below can read.
    const std::vector<std::string> geod = Lines_Of(Run_With_Input("geod +a=6370000 +b=6370000 -I -f %.6f", input));
    // 3 origins by 40 rows, one line each.
    ASSERT_EQ(geod.size(), 120u);
    for (size_t k = 0; k < 3; ++k)
        for (size_t i = 0; i < 40; ++i) {
            std::istringstream is(geod[k * 40 + i]);
            // The distance is the third field and is in metres; the azimuths are read only to get
            // past them.
            double az1, az2, metres;
            is >> az1 >> az2 >> metres;
            const double km = metres / 1000, ours = r.Matrix[k][i];
            // An origin is also one of the rows, and there the ratio would divide by zero, so that
            // pair gets an absolute bound. The others may be off by one part in 100000, which is
            // 10 m at 1000 km.
            if (km < 1e-6) EXPECT_LT(ours, 1e-3);
            else EXPECT_NEAR(ours / km, 1.0, 1e-5) << k << " " << i;
            // The item text comes from the distance rounded to single precision, while the matrix
            // holds the unrounded value.
            EXPECT_EQ(r.Items[k].Texts[i], General_Number_Text(float(ours)));
        }
    EXPECT_EQ(r.Items[0].Title, "r3との距離");
    EXPECT_EQ(r.Items[0].Unit, "km");
}

TEST(Distance_Measurement, NearestSkipsItselfAndJoinsTiesInOriginOrder) {
    Map_Fixture f;
    // B lies 3 from A and from C; A and C are 6 apart.
    const int32_t L = f.Layer("駅", Layer_Point, {f.Point("A", 0, 0), f.Point("B", 3, 0), f.Point("C", 6, 0)});
    Distance_Settings s;
    s.Layer = L;
    s.Page = 0;
    s.Origin_Layer = L;
    // Every row of the layer is an origin as well. If an object were not skipped as its own
    // origin, each would be its own nearest at distance 0.
    s.Origins = {{0, "A"}, {1, "B"}, {2, "C"}};
    s.Nearest = true;
    Distance_Result r;
    ASSERT_TRUE(Measure_Distances(f.ad, f.map, s, nullptr, r));
    ASSERT_EQ(r.Items.size(), 2u);
    EXPECT_EQ(r.Items[0].Title, "最も近いオブジェクト");
    EXPECT_EQ(r.Items[0].Unit, "CAT");
    // B is 3 from both A and C, so the names are joined with a slash. A and C each have B alone.
    EXPECT_EQ(r.Items[0].Texts, (std::vector<std::string>{"B", "A/C", "B"}));
    EXPECT_EQ(r.Items[1].Title, "最も近いオブジェクトとの距離");
    EXPECT_EQ(r.Items[1].Texts, (std::vector<std::string>{"3", "3", "3"}));
    s.Clipboard = true;
    ASSERT_TRUE(Measure_Distances(f.ad, f.map, s, nullptr, r));
    // The nearest table has a heading line, an empty line and then name, nearest object and
    // distance for each row.
    EXPECT_EQ(r.Clip_Text, "\t最も近いオブジェクトとの距離\r\n\r\nA\tB\t3\r\nB\tA/C\t3\r\nC\tB\t3\r\n");
    s.Nearest = false;
    s.Origins = {{0, "A"}, {2, "C"}};
    ASSERT_TRUE(Measure_Distances(f.ad, f.map, s, nullptr, r));
    // Without the nearest option there is one column per origin, and the distance of an object to
    // itself is kept as 0.
    EXPECT_EQ(r.Clip_Text, "\tAとの距離\tCとの距離\r\nA\t0\t6\r\nB\t3\t3\r\nC\t6\t0\r\n");
    // Only itself as origin: no nearest object, missing values.
    s.Nearest = true;
    s.Clipboard = false;
    s.Origins = {{0, "A"}};
    ASSERT_TRUE(Measure_Distances(f.ad, f.map, s, nullptr, r));
    // A has no origin left once it is skipped, so its distance is missing and not 0.
    EXPECT_EQ(r.Items[1].Texts, (std::vector<std::string>{"", "3", "6"}));
    // Cancelling after the first progress step gives nothing.
    Progress_Script p;
    // The very first step is refused. The result still held two items from the run before, so the
    // empty list shows that a cancelled run clears it.
    p.stop_at = 0;
    s.Origins = std::vector<Distance_Origin>(20, {0, "A"});
    EXPECT_FALSE(Measure_Distances(f.ad, f.map, s, &p, r));
    EXPECT_TRUE(r.Items.empty());
    EXPECT_EQ(p.caption, "計算中");
    // 20 origins by 3 rows.
    EXPECT_EQ(p.maximum, 60);
}

// ---- combining layers ------------------------------------------------------------------

namespace {

// The layers as SQLite tables and the union or inner join as the oracle.
std::vector<std::vector<std::string>> Sqlite_Rows(const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    std::vector<std::vector<std::string>> rows;
    // The lambda captures nothing, as it has to convert to the plain function pointer SQLite
    // takes; the rows reach it through the void pointer. NULL becomes an empty text, the form the
    // test gives a missing value. Returning 0 lets SQLite go on to the next row.
    auto cb = [](void* out, int n, char** v, char**) {
        auto& r = *static_cast<std::vector<std::vector<std::string>>*>(out);
        r.emplace_back();
        for (int i = 0; i < n; ++i) r.back().push_back(v[i] ? v[i] : "");
        return 0;
    };
    char* err = nullptr;
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value. The database is thus closed after a failure too.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), cb, &rows, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
    return rows;
}

}  // namespace

// The items of an unnamed layer are named after the layer's shown name, as
// every window shows that layer, not with an empty bracket.
TEST(Combine_Layers, AnUnnamedLayersItemsCarryItsShownName) {
    Map_Fixture f;
    const int32_t a = f.Point("A", 0, 0), b = f.Point("B", 1, 0);
    const int32_t L1 = f.Layer("", Layer_Point, {a, b}), L2 = f.Layer("二", Layer_Point, {a, b});
    f.Item(L1, "人口", "人", {"1", "2"});
    f.Item(L2, "面積", "km2", {"3", "4"});
    f.env.Map = &f.map;
    ASSERT_EQ(Combine_Layers(f.ad, f.env, {{L1, L2}, true, "新しいレイヤ1"}), "");
    // A new layer is added behind the others, so its index is the last one.
    const int32_t N = f.ad.Data_Info.Layer_Num - 1;
    EXPECT_EQ(Get_Data_Title(f.ad, 0, N), "人口【レイヤ1】");
    EXPECT_EQ(Get_Data_Title(f.ad, 1, N), "面積【二】");
}

TEST(Combine_Layers, UnionAndIntersectionAgreeWithSqliteJoins) {
    Map_Fixture f;
    const int32_t a = f.Point("A", 0, 0), b = f.Point("B", 1, 0), c = f.Point("C", 2, 0);
    // B is the only object in both layers and stands in a different row of each. Rows joined by
    // position instead of by object would give wrong pairs.
    const int32_t L1 = f.Layer("一", Layer_Point, {a, b}), L2 = f.Layer("二", Layer_Point, {b, c});
    f.Item(L1, "値", "人", {"1.5", ""});
    f.Item(L2, "値", "", {"20", "30"});
    f.Item(L2, "種別", "CAT", {"甲", "乙"});
    // The ids are the object numbers the map gave out (A 0, B 1, C 2) and ord is the row within
    // the layer, which gives the order of the result.
    const std::string tables =
        "CREATE TABLE t1(id INTEGER, ord INTEGER, name TEXT, v TEXT);"
        "INSERT INTO t1 VALUES(0,0,'A','1.5'),(1,1,'B',NULL);"
        "CREATE TABLE t2(id INTEGER, ord INTEGER, name TEXT, v TEXT, k TEXT);"
        "INSERT INTO t2 VALUES(1,0,'B','20','甲'),(2,1,'C','30','乙');";
    // The union is a full outer join in two parts: all rows of the first table (s = 0), then those
    // of the second without a partner (s = 1). Sorted by s and o this gives A, B, C; the inner
    // join leaves B alone.
    struct Case {
        bool uni;
        std::string sql;
    } cases[] = {
        {true, tables + "SELECT name, v, v2, k FROM (SELECT t1.name AS name, t1.v AS v, t2.v AS v2, t2.k AS k, 0 AS s, t1.ord AS o "
                        "FROM t1 LEFT JOIN t2 ON t1.id = t2.id UNION ALL SELECT t2.name, NULL, t2.v, t2.k, 1, t2.ord "
                        "FROM t2 LEFT JOIN t1 ON t1.id = t2.id WHERE t1.id IS NULL) ORDER BY s, o;"},
        {false, tables + "SELECT t1.name, t1.v, t2.v, t2.k FROM t1 JOIN t2 ON t1.id = t2.id ORDER BY t1.ord;"},
    };
    for (const Case& cs : cases) {
        // Each case works on a copy, since combining adds a layer. The copied environment still
        // points to the map of f, so the next line has to turn it to the copy's own map.
        Map_Fixture g = f;
        g.env.Map = &g.map;
        const std::string msg = Combine_Layers(g.ad, g.env, {{L1, L2}, cs.uni, "新しいレイヤ1"});
        ASSERT_EQ(msg, "");
        const int32_t N = g.ad.Data_Info.Layer_Num - 1;
        EXPECT_EQ(g.ad.Layers[size_t(N)].Name, "新しいレイヤ1");
        ASSERT_EQ(g.ad.Layers[size_t(N)].Item_Num, 3);
        // Both layers have an item of the same title; the layer name in brackets keeps the two
        // apart.
        EXPECT_EQ(Get_Data_Title(g.ad, 0, N), "値【一】");
        EXPECT_EQ(Get_Data_Title(g.ad, 1, N), "値【二】");
        EXPECT_EQ(Get_Data_Unit(g.ad, 0, N), "人");
        EXPECT_EQ(Get_Data_Kind(g.ad, 2, N), 1);
        const auto expected = Sqlite_Rows(cs.sql);
        ASSERT_EQ(int32_t(expected.size()), g.ad.Layers[size_t(N)].Object_Num);
        for (size_t r = 0; r < expected.size(); ++r) {
            EXPECT_EQ(Get_LayerObject_StoredName(g.ad, int32_t(r), N), expected[r][0]);
            for (int32_t t = 0; t < 3; ++t) {
                const int32_t row = int32_t(r);
                // Missing is asked first, so that an empty cell is compared as "" like SQL's NULL.
                // Of the three items only the last is a category and is compared by name; the
                // others go by their number text.
                const std::string ours = Check_Missing_Value(g.ad, t, row, N) ? ""
                                         : t == 2 ? Get_Data_CategoryName(g.ad, t, row, N)
                                                  : General_Number_Text(Get_Data_Value(g.ad, t, row, N));
                EXPECT_EQ(ours, expected[r][size_t(t + 1)]) << r << " " << t;
            }
        }
    }
}

TEST(Combine_Layers, RefusalsChangeNothing) {
    Map_Fixture f;
    const int32_t a = f.Point("A", 0, 0), b = f.Point("B", 1, 0);
    // Each of the other layers differs from L1 in one property: L2 in its date, L3 in its shape.
    const int32_t L1 = f.Layer("一", Layer_Point, {a}), L2 = f.Layer("二", Layer_Point, {b}, 20000001),
                  L3 = f.Layer("三", Layer_Line, {b});
    struct Case {
        std::vector<int32_t> layers;
        bool uni;
        std::string msg;
    } cases[] = {
        {{}, true, "集計するレイヤを複数選択してください。"},
        {{L1, L2}, true, "時期の違うレイヤが含まれています。"},
        {{L1, L3}, true, "形状の違うレイヤが含まれています。"},
        {{L1, L3, L2}, true, "形状の違うレイヤが含まれています。"},
        {{L1, L1}, false, ""},
    };
    for (const Case& c : cases) {
        // Counted afresh for each case, because the accepted last one adds a layer while the
        // refused ones must leave the number alone.
        const int32_t before = f.ad.Data_Info.Layer_Num;
        EXPECT_EQ(Combine_Layers(f.ad, f.env, {c.layers, c.uni, "x"}), c.msg);
        EXPECT_EQ(f.ad.Data_Info.Layer_Num, before + (c.msg.empty() ? 1 : 0));
    }
    // The intersection of two layers without a common object makes nothing,
    // also when the first lists its object twice (an object is in a layer
    // once however many rows name it).
    const int32_t L4 = f.Layer("四", Layer_Point, {b}), L5 = f.Layer("五", Layer_Point, {a, a});
    const int32_t before = f.ad.Data_Info.Layer_Num;
    EXPECT_EQ(Combine_Layers(f.ad, f.env, {{L1, L4}, false, "x"}), "新しいレイヤにはオブジェクトが作成されません。");
    // If rows were counted instead of layers, the two rows of A would make 2, the number of layers
    // combined, and A would pass as common to both.
    EXPECT_EQ(Combine_Layers(f.ad, f.env, {{L5, L4}, false, "x"}), "新しいレイヤにはオブジェクトが作成されません。");
    EXPECT_EQ(f.ad.Data_Info.Layer_Num, before);
    // In a union the first layer's two rows of one object stay two rows.
    EXPECT_EQ(Combine_Layers(f.ad, f.env, {{L5, L4}, true, "x"}), "");
    // The count before the call is the index of the added layer. Two rows of A and one of B make
    // 3.
    EXPECT_EQ(f.ad.Layers[size_t(before)].Object_Num, 3);
    // A layer made by time-series summing (it holds synthetic objects) can
    // be neither combined nor a buffer's target.
    const int32_t L6 = f.Layer("六", Layer_Point, {a});
    // Set by hand, as one synthetic object is all it takes to mark the layer.
    f.ad.Layers[size_t(L6)].Synthetic_Num = 1;
    EXPECT_TRUE(Is_Time_Series_Layer(f.ad, L6));
    EXPECT_FALSE(Is_Time_Series_Layer(f.ad, L1));
    // A layer index out of range gives false and is not used to index the layers.
    EXPECT_FALSE(Is_Time_Series_Layer(f.ad, -1));
    const int32_t now = f.ad.Data_Info.Layer_Num;
    EXPECT_EQ(Combine_Layers(f.ad, f.env, {{L1, L6}, true, "x"}), "時系列集計されたレイヤは指定できません。");
    EXPECT_EQ(f.ad.Data_Info.Layer_Num, now);
    Buffer_Settings bs;
    bs.Target_Layer = L6;
    bs.Distance = 1;
    EXPECT_EQ(Buffer_Input_Check(f.ad, bs), "時系列集計されたレイヤは指定できません。\r\n");
}

// ---- cross tabulation ---------------------------------------------------------------------

namespace {

// 200 objects with two category items and one numeric item. Some texts of the second category and
// of the values are blank, so missing entries occur on both a table axis and in the summed item.
struct Cross_Fixture : Map_Fixture {
    int32_t L;
    std::vector<std::string> cat1, cat2, values;
    Cross_Fixture() {
        std::mt19937 rng(11);
        std::vector<int32_t> objects;
        for (int i = 0; i < 200; ++i) {
            objects.push_back(Point("o" + std::to_string(i), float(i), 0));
            cat1.push_back(std::string(1, char('a' + rng() % 3)));
            cat2.push_back(rng() % 10 == 0 ? "" : std::string(1, char('p' + rng() % 4)));
            // Values run from -300 to 699 with one decimal, so sums mix signs and fractions. About
            // one in seven is blank.
            values.push_back(rng() % 7 == 0 ? "" : std::to_string(int(rng() % 1000) - 300) + "." + std::to_string(rng() % 10));
        }
        L = Layer("層", Layer_Point, objects);
        Item(L, "区分", "CAT", cat1);
        Item(L, "種類", "CAT", cat2);
        Item(L, "値", "円", values);
    }
    // Category name of the position of item `item` in the table.
    std::string Caption(int32_t item, int32_t pos) { return Get_Class_Captions(ad, item, L, -1)[size_t(pos)]; }
};

}  // namespace

TEST(Cross_Tabulation, CellsAgreeWithDatamashCrosstab) {
    Cross_Fixture f;
    // The passing objects as (row caption, column caption, value) lines.
    std::string tsv;
    // Objects without a value are left out, as they are not to enter the aggregates. An object
    // without a second category stays and goes under the caption for missing values, the name the
    // table uses as well.
    for (size_t i = 0; i < f.cat1.size(); ++i)
        if (!f.values[i].empty())
            tsv += f.cat1[i] + "\t" + (f.cat2[i].empty() ? "欠損値" : f.cat2[i]) + "\t" + f.values[i] + "\n";
    // The order must follow the mode number: 0 sum, 1 mean, 2 population standard deviation, 3
    // count.
    const char* ops[] = {"sum", "mean", "pstdev", "count"};
    for (int32_t mode = 0; mode < 4; ++mode) {
        const Cross_Cells cells = Cross_AddUp(f.ad, 1, 0, -1, f.L, 3, 2, mode, false);
        // -s sorts the lines first, which datamash needs to bring equal groups together.
        const std::string out = Run_With_Input(std::string("datamash -s crosstab 1,2 ") + ops[mode] + " 3", tsv);
        const std::vector<std::string> lines = Lines_Of(out);
        ASSERT_GE(lines.size(), 2u) << out;
        std::vector<std::string> cols;
        {
            std::istringstream is(lines[0]);
            std::string c;
            // The heading line begins with an empty corner cell, which is dropped here so that
            // only the column names remain.
            std::getline(is, c, '\t');
            while (std::getline(is, c, '\t')) cols.push_back(c);
        }
        int32_t compared = 0;
        for (size_t li = 1; li < lines.size(); ++li) {
            std::istringstream is(lines[li]);
            std::string row;
            std::getline(is, row, '\t');
            for (const std::string& col : cols) {
                std::string cell;
                std::getline(is, cell, '\t');
                // Positions are looked up by caption, because the table orders its categories in
                // its own way and not alphabetically as datamash does.
                int32_t y = -1, x = -1;
                for (int32_t p = 0; p < int32_t(cells[0].size()); ++p)
                    if (f.Caption(0, p) == row) y = p;
                for (int32_t p = 0; p < int32_t(cells.size()); ++p)
                    if (f.Caption(1, p) == col) x = p;
                ASSERT_GE(x, 0) << col;
                ASSERT_GE(y, 0) << row;
                const std::string& ours = cells[size_t(x)][size_t(y)][0];
                // datamash prints N/A for a pair that no object has; the table may show that cell
                // blank or as 0.
                if (cell == "N/A") {
                    EXPECT_TRUE(ours.empty() || ours == "0") << row << col;
                    continue;
                }
                ASSERT_FALSE(ours.empty()) << row << col;
                const double a = std::stod(ours), b = std::stod(cell);
                // The bound is relative for large results. Mean and standard deviation get a
                // further 1e-6, as the bool counts as 1 for modes 1 and 2.
                EXPECT_NEAR(a, b, 1e-9 * std::max(1.0, std::fabs(b)) + 1e-6 * (mode == 1 || mode == 2)) << ops[mode] << row << col;
                ++compared;
            }
        }
        // At most 15 cells exist: 3 rows by 4 letters and the missing column. At least 12 must
        // have been compared, or a failed lookup of lines could pass unseen.
        EXPECT_GE(compared, 12) << ops[mode];
    }
    // Counting the objects against datamash count of every object.
    std::string all;
    // Objects without a value belong here too, since objects are counted and not values.
    for (size_t i = 0; i < f.cat1.size(); ++i) all += f.cat1[i] + "\t" + (f.cat2[i].empty() ? "欠損値" : f.cat2[i]) + "\n";
    const std::vector<std::string> lines = Lines_Of(Run_With_Input("datamash -s crosstab 1,2 count 1", all));
    const Cross_Cells counts = Cross_AddUp(f.ad, 1, 0, -1, f.L, 0, 0, 0, false);
    int64_t total = 0;
    for (const auto& col : counts)
        for (const auto& cell : col) total += std::stoi(cell[0]);
    // Each object falls into exactly one cell, so the cells add up to all 200. std::stoi throws on
    // a blank text, so empty pairs have to read "0" in this mode.
    EXPECT_EQ(total, 200);
    // The heading and one line each for a, b and c.
    EXPECT_GE(lines.size(), 4u);
}

TEST(Cross_Tabulation, TableTextLayout) {
    Map_Fixture f;
    const int32_t L = f.Layer("層", Layer_Point, {f.Point("a", 0, 0), f.Point("b", 1, 0), f.Point("c", 2, 0)});
    // The third object has no category, so the table needs a row for missing values besides the
    // two named ones.
    f.Item(L, "区分", "CAT", {"甲", "乙", ""});
    Cross_Settings s;
    s.Layer = L;
    s.Vertical = {0};
    s.Mode_Caption = "含まれるオブジェクト数";
    // No horizontal item: value in the third column, highest category first,
    // "欠損値" last, two empty rows at the end.
    const std::vector<std::string> caps = Get_Class_Captions(f.ad, 0, L, -1);
    ASSERT_EQ(caps.size(), 3u);
    EXPECT_EQ(caps[2], "欠損値");
    // The item title stands only before its first category; the later rows begin with a tab
    // instead. Each category holds one object, so every count is 1.
    EXPECT_EQ(Cross_Table_Text(f.ad, s), "含まれるオブジェクト数\r\n区分\t" + caps[0] + "\t1\t\r\n\t" + caps[1] + "\t1\t\r\n\t欠損値\t1\t\r\n\t\t\t\r\n\t\t\t\r\n\r\n");
    s.Add_Mode = 1;
    // The same item on both axes puts the objects on the diagonal. Mode 1 lists their names, each
    // followed by a slash, so c appears as "c/" in a cell of its own.
    s.Horizontal = {0};
    const std::string t = Cross_Table_Text(f.ad, s);
    EXPECT_NE(t.find("\tc/\t"), std::string::npos) << t;
    // Default settings have no vertical item, and that is reported first.
    EXPECT_EQ(Check_Cross_Settings(f.ad, Cross_Settings{}), "縦方向のデータ項目を選択してください。");
    s.Add_Mode = 2;
    // Mode 2 takes values from the horizontal items, so a category is refused there and named on a
    // line of its own.
    EXPECT_EQ(Check_Cross_Settings(f.ad, s), "横方向のデータ項目にカテゴリーデータが含まれています。\r\n区分\r\n");
    s.Horizontal.clear();
    EXPECT_EQ(Check_Cross_Settings(f.ad, s), "横方向のデータ項目を選択してください。");
}
