// The single-item drawers on the fixture maps: class colours at the cells'
// inner points, boundaries drawn once, continuous hatches, symbol radii,
// count-mode places, rotation angles, dummy objects, clipping, the layer's
// date, and the problems a drawing reports instead of failing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "attrdata/layer_rows.h"
#include "draw/area_clip.h"
#include "draw/draw_map.h"
#include "draw/line_points.h"
#include "draw/mode_drawers.h"
#include "draw/mode_frame.h"
#include "draw/primitives.h"
#include "engine_fixture.h"

using namespace engine_test;

namespace {

// True when the colour occurs in the 3 x 3 pixels around the point.
bool Near_Colour(const QImage& img, Point_Data p, int32_t colour) {
    // Map and screen coordinates coincide closely enough in these images for a rounded map point
    // to be looked up as a pixel. Neighbours outside the image are skipped, so points on the
    // border may be asked for.
    const int x0 = Round_Long(p.X), y0 = Round_Long(p.Y);
    for (int y = y0 - 1; y <= y0 + 1; ++y)
        for (int x = x0 - 1; x <= x0 + 1; ++x)
            if (x >= 0 && y >= 0 && x < img.width() && y < img.height() && Is_Colour(img, x, y, colour)) return true;
    return false;
}

// Half way between the two end points, which lies on the line only when the line is straight, as
// the mesh edges are. For a closed line it would give the starting point.
Point_Data Line_Middle(const Map_Data& m, int32_t line) {
    const std::vector<Point_Data>& p = m.Line_Data[line].Points;
    return {(p.front().X + p.back().X) / 2, (p.front().Y + p.back().Y) / 2};
}

// Returns the first message with exactly this caption, or nullptr. The pointer refers into the
// given vector, so it must not be used after that vector changes; callers assert that it is not
// null before they read the text.
const Draw_Message* Find(const std::vector<Draw_Message>& ms, const std::string& caption) {
    for (const Draw_Message& m : ms)
        if (m.Caption == caption) return &m;
    return nullptr;
}

// The captions are compared as whole strings, so a change of wording in the drawers has to be
// repeated here.
const std::string kNotArea = "以下のオブジェクトは面形状になっていません。";
const std::string kNotNumber = "以下のオブジェクトは値が数値でないため描画していません。";
const std::string kNoClass = "以下のオブジェクトは値がどの階級にも当てはまらないため描画していません。";

// The v[i][0] edges: the vertical edge between cells (i - 1, 0) and (i, 0).
int32_t Vertical_Edge(const Engine_Map& e, int i, int j) { return e.mesh_lines[12 + i * 3 + j]; }
// The 12 horizontal edges come first in mesh_lines, three to a row, and the 12 vertical ones
// follow. The edge between rows 1 and 2 in column 0 is 2 x 3 + 0 = 6; the vertical edge between
// cells 1 and 2 is 12 + 1 x 3 + 0 = 15.
int32_t Horizontal_Edge(const Engine_Map& e, int i, int j) { return e.mesh_lines[j * 3 + i]; }

}  // namespace

TEST(PaintMode, CellsTakeTheirClassColourAndTheHoleStaysOpen) {
    Engine_Data d;
    // Classes are numbered by the values that occur, here a = 0, b = 1 and c = 2, so the cell with
    // index k has class k % 3.
    const int32_t item =
        Add_Class_Item(d.ad, d.em.map, 0, "区分", {"a", "b", "c", "a", "b", "c", "a", "b", "c"}, Solo_Mode::Paint);
    std::vector<Draw_Message> ms;
    const QImage img = Render(
        d, [&](Map_Draw_Pass& p) { Draw_Paint_Mode(p, item, 0); }, &ms);
    Keep_Image(img, "paint_mesh");
    // Cell 9 loses its right edge after 1999: at the layer's date (2010) it
    // does not close and is reported instead of filled.
    for (int k = 0; k < 8; ++k) {
        const Point_Data p = Cell_Inner_Point(k);
        EXPECT_TRUE(Is_Colour(img, p.X, p.Y, Class_Colours[k % 3])) << "cell " << k;
    }
    EXPECT_TRUE(Is_White(img, Cell_Inner_Point(8).X, Cell_Inner_Point(8).Y));
    EXPECT_TRUE(Is_White(img, 150, 150));  // the hole
    ASSERT_NE(Find(ms, kNotArea), nullptr);
    // The text is a list of object names, one to a line with CR LF; exact equality shows that no
    // other cell was reported.
    EXPECT_EQ(Find(ms, kNotArea)->Text, "セル9\r\n");
    // The boundaries lie over the fills.
    EXPECT_TRUE(Near_Colour(img, Line_Middle(d.em.map, Vertical_Edge(d.em, 1, 0)), 0));
    // Cell 9 is included: it counts as drawn although it was left unfilled.
    for (int k = 0; k < 9; ++k) EXPECT_TRUE(d.record.Drawn_Object_Flags[d.em.cells[k]]);
}

// A choropleth over shared borders, a hole with an island in it and an
// area of two separate rings: the paint mode chains every area from the
// pass's line ends (read once from each record, a shared border chained the
// second time from there) and fills exactly the pixels that filling the
// loops chained from the line records gives.
TEST(PaintMode, AreasChainedFromThePassesLineEndsFillAsFromTheRecords) {
    Engine_Data d;
    Map_Data& m = d.em.map;
    // A square of 20 inside the hole, leaving a white strip of 10 between its outline and the
    // hole's edge.
    const int32_t island = Add_Line(m, {{140, 140}, {160, 140}, {160, 160}, {140, 160}, {140, 140}}, 0);
    // Two open lines that close a ring only together: this one ends at (120, 380), where the next
    // begins, and that one returns to (20, 320).
    const int32_t ring_top = Add_Line(m, {{20, 320}, {120, 320}, {120, 380}}, 0);
    const int32_t ring_bottom = Add_Line(m, {{120, 380}, {20, 380}, {20, 320}}, 0);
    const int32_t apart = Add_Line(m, {{180, 330}, {280, 330}, {230, 390}, {180, 330}}, 0);
    std::vector<int32_t> areas = d.em.cells;
    areas.push_back(Add_Object(m, 0, "島", Shape_Polygon, {Always(island)}, {150, 150}));
    // The closed triangle stands between the two halves of the ring, so taking the lines in list
    // order would not close it; the chaining has to find the matching ends.
    areas.push_back(
        Add_Object(m, 0, "二つ", Shape_Polygon, {Always(ring_top), Always(apart), Always(ring_bottom)}, {70, 350}));
    Set_All_Object_Rect(m);
    for (int32_t l = 0; l < m.Current_Map_Info.Line_Num; ++l) Set_Line_Rect(m, l);
    const int32_t layer = Add_Engine_Layer(d.ad, m, "面", Layer_Area, areas);
    const int32_t item = Add_Class_Item(d.ad, m, layer, "区分", {"a", "b", "c", "a", "b", "c", "a", "b", "c", "a", "b"}, Solo_Mode::Paint);
    m.LineKind_Data[0].Pattern[0].Main.Style = -1;  // fills only: nothing drawn over the edges
    // Filled inside the drawing callback, because the pass and its cache are handed over only
    // there. An entry other than zero means that the line's ends were read into the cache.
    std::vector<uint8_t> ends_known;
    const QImage ours = Render(d, [&](Map_Draw_Pass& p) {
        Draw_Paint_Mode(p, item, layer);
        for (int32_t l = 0; l < m.Current_Map_Info.Line_Num; ++l)
            ends_known.push_back(p.Cache.Known[static_cast<size_t>(l)] & Line_Point_Cache::kEnds);
    });
    const std::vector<int32_t> cls = Get_All_Object_Class(d.ad, item, layer);
    // The reference image: the loops are chained from the line records without the pass's cache
    // and filled by the same polygon routine in the same colours, so a difference can only come
    // from the chaining.
    const QImage records = Render(d, [&](Map_Draw_Pass& p) {
        for (int32_t r = 0; r < static_cast<int32_t>(areas.size()); ++r) {
            Loop_Table table;
            std::vector<Loop_Line> loop_lines;
            const int32_t loops = Get_LayerObject_Loops(d.ad, m, r, layer, table, loop_lines);
            Screen_Polygon poly;
            // A failed ASSERT leaves only this lambda; the test goes on, and the pixel comparison
            // then fails as well.
            ASSERT_GT(Loops_to_Screen_Polygon(p, loops, table, loop_lines, poly), 0) << "area " << r;
            Fill_PolyPolygon(poly.Points.data(), poly.Part_Count(), poly.Parts.data(), Class_Colours[cls[r] % 3], p.DC);
        }
    });
    Keep_Image(ours, "paint_cached_ends");
    int differing = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) differing += ours.pixel(x, y) != records.pixel(x, y);
    // No tolerance: one pixel along a shared border would show that the two ways chained different
    // points.
    EXPECT_EQ(differing, 0);
    EXPECT_TRUE(Is_White(ours, 135, 135));                   // the hole around the island
    EXPECT_TRUE(Is_Colour(ours, 150, 150, Class_Colours[0]));  // the island ("a")
    EXPECT_TRUE(Is_Colour(ours, 70, 350, Class_Colours[1]));   // both rings of the last area ("b")
    EXPECT_TRUE(Is_Colour(ours, 230, 345, Class_Colours[1]));
    // The areas' mesh edges must all have gone through the cache; equal images alone would not
    // show that it was used.
    for (int32_t l : d.em.mesh_lines) EXPECT_TRUE(ends_known[static_cast<size_t>(l)]) << "line " << l;
}

TEST(PaintMode, LinesAndObjectsAreTakenAtTheLayersDate) {
    // The right edge of cell 9 ends after 1999, so 1990 has the complete mesh and 2010 lacks that
    // line.
    for (const int year : {1990, 2010}) {
        Engine_Data d;
        d.ad.Layers[0].Date = Make_Date(year, 1, 1);
        const int32_t item =
            Add_Class_Item(d.ad, d.em.map, 0, "区分", std::vector<std::string>(9, "b"), Solo_Mode::Paint);
        std::vector<Draw_Message> ms;
        Map_Draw_Record rec;
        const QImage img = Render(
            d,
            [&](Map_Draw_Pass& p) {
                Draw_Paint_Mode(p, item, 0);
                // Asked inside the callback because the flags belong to the pass.
                EXPECT_EQ(p.Line_Drawn_Flag[d.em.right_edge_22], year == 1990 ? 1 : 0);
            },
            &ms);
        // With "b" as the only value it becomes class 0, hence the first colour and not the
        // second.
        EXPECT_EQ(Is_Colour(img, 250, 250, Class_Colours[0]), year == 1990) << year;
        EXPECT_EQ(Find(ms, kNotArea) != nullptr, year == 2010) << year;
    }
}

TEST(Boundaries, ASharedBoundaryIsDrawnOnce) {
    Engine_Data d;
    // Each stroke adds 60 to a black pixel, so one drawn twice reads 120, still far from the limit
    // of 255.
    d.em.map.LineKind_Data[0].Pattern[0].Main.Color = RGB_Color(60, 60, 60);
    // In 1990 the 24 mesh edges are all present, which the count below relies on.
    d.ad.Layers[0].Date = Make_Date(1990, 1, 1);
    QImage img(kW, kH, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    // The pass is built by hand here because the composition mode has to be set on the painter
    // before the canvas draws.
    p.setCompositionMode(QPainter::CompositionMode_Plus);  // a pixel drawn twice comes out twice as light
    Draw_Canvas dc(p, d.ctx);
    Map_Draw_Pass pass(dc, d.ad, d.em.map, d.style, d.record);
    Draw_Layer_Object_Boundaries(pass, 0);
    // The painter must be finished before the pixels are read.
    p.end();
    int drawn = 0;
    // The flags are 0 or 1 per line, so their sum is the number of lines drawn.
    for (uint8_t f : pass.Line_Drawn_Flag) drawn += f;
    EXPECT_EQ(drawn, 25);  // 24 edges and the hole, each once
    EXPECT_TRUE(d.record.Used_LinePattern_Flags[0]);
    EXPECT_FALSE(d.record.Used_LinePattern_Flags[1]);
    int lit = 0, doubled = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const int v = qRed(img.pixel(x, y));
            lit += v > 0;
            // Above 60 means more than one stroke on this pixel.
            doubled += v > 60;
        }
    // A floor that keeps the test from passing on an image where almost nothing was drawn.
    EXPECT_GT(lit, 800);
    // Only the crossings of lines, where two lines meet, may add up.
    EXPECT_LT(doubled, 60);
    EXPECT_EQ(qRed(img.pixel(Round_Long(Line_Middle(d.em.map, Vertical_Edge(d.em, 1, 0)).X),
                             Round_Long(Line_Middle(d.em.map, Vertical_Edge(d.em, 1, 0)).Y))) %
                  60,
              0);
}

TEST(HatchMode, HatchRunsOnAcrossNeighboursOfOneClass) {
    Engine_Data d;
    d.em.map.LineKind_Data[0].Pattern[0].Main.Style = -1;  // no boundaries in the way
    // Nine equal values make one class, so the hatch has no reason to change at any inner edge.
    const int32_t item = Add_Class_Item(d.ad, d.em.map, 0, "区分", std::vector<std::string>(9, "a"), Solo_Mode::Hatch);
    Class_Data& cd = d.ad.Classes[Get_Item_Ref(d.ad, item, 0).First_Class];
    cd.Tile = Program_Style_Presets.Default_Tile_Pattern;
    cd.Tile.Kind = 3;  // diagonals rising to the right
    cd.Tile.Spacing = 6;
    cd.Tile.Line = Set_LinePattern_Color_Width(Line_Pattern{}, RGB_Color(0, 0, 200), 0);
    const QImage img = Render(d, [&](Map_Draw_Pass& p) { Draw_Hatch_Mode(p, item, 0); });
    Keep_Image(img, "hatch_mesh");
    const int32_t blue = RGB_Color(0, 0, 200);
    // Across the edge between cells 1 and 2 (x about 100) every hatch pixel
    // goes on one up and one to the right.
    int checked = 0;
    // The window stays inside the top row of cells, on both sides of the border near x = 100 and
    // clear of the hole.
    for (int y = 22; y < 80; ++y)
        for (int x = 85; x < 115; ++x)
            if (Is_Colour(img, x, y, blue)) {
                ++checked;
                // A step to the right without a step up is accepted too, because rasterising may
                // put it there. A hatch restarted in the second cell would leave pixels at the
                // border with neither neighbour.
                EXPECT_TRUE(Is_Colour(img, x + 1, y - 1, blue) || Is_Colour(img, x + 1, y, blue)) << x << "," << y;
            }
    // Without this the loop could pass by finding no hatch pixels at all.
    EXPECT_GT(checked, 100);
    EXPECT_TRUE(Is_White(img, 150, 150));  // the hole
}

TEST(HatchMode, ClassWithoutPatternIsNotRecordedAsDrawn) {
    Engine_Data d;
    const int32_t item =
        Add_Class_Item(d.ad, d.em.map, 0, "区分", {"a", "b", "a", "b", "a", "b", "a", "b", "a"}, Solo_Mode::Hatch);
    // The start-up hatches of two classes: cross diagonals, and none for the second.
    d.ad.Classes[Get_Item_Ref(d.ad, item, 0).First_Class] = Class_Data{};
    // Class a gets the first default hatch, class b the second, so the cells alternate between a
    // visible pattern and none.
    d.ad.Classes[Get_Item_Ref(d.ad, item, 0).First_Class].Tile = Program_Style_Presets.Default_Hatch_Table[0][1];
    d.ad.Classes[Get_Item_Ref(d.ad, item, 0).First_Class + 1].Tile = Program_Style_Presets.Default_Hatch_Table[1][1];
    // The test depends on this second entry being the kind that draws nothing; a change of the
    // default table should stop it here.
    ASSERT_EQ(d.ad.Classes[Get_Item_Ref(d.ad, item, 0).First_Class + 1].Tile.Kind, 7);
    d.ad.Layers[0].Date = Make_Date(1990, 1, 1);
    d.ctx.Base_Size = std::sqrt(float(kW * kH));  // the base size of a map of the canvas's size
    const QImage img = Render(d, [&](Map_Draw_Pass& p) { Draw_Hatch_Mode(p, item, 0); });
    Keep_Image(img, "hatch_default_table");
    // Cells with an even index have class a. The others were visited too, but a pattern that
    // leaves no trace must not set the flag.
    for (int k = 0; k < 9; ++k) EXPECT_EQ(d.record.Drawn_Object_Flags[d.em.cells[k]], k % 2 == 0) << k;
}

TEST(PaintMode, LineAndPointLayers) {
    Engine_Data d;
    const int32_t roads = Add_Class_Item(d.ad, d.em.map, 1, "道路種別", {"a", "b", "c", "a"}, Solo_Mode::Paint);
    // In the line layer the font size of the object mark is a width, in the point layer below it
    // is a diameter.
    d.ad.Layers[1].Object_Mark.Font.Size = 3;  // the line width
    d.ad.Layers[2].Object_Mark.Font.Size = 20;
    // Without a frame the disk shows its fill colour right up to its edge, where it is sampled.
    d.ad.Layers[2].Object_Mark.Frame.Main.Style = -1;
    const int32_t st = Add_Class_Item(d.ad, d.em.map, 2, "駅種別", {"c", "b", "a"}, Solo_Mode::Paint);
    // Both layers are drawn in one pass, so the state left by the line layer is still there when
    // the points are drawn.
    const QImage img = Render(d, [&](Map_Draw_Pass& p) {
        Draw_Paint_Mode(p, roads, 1);
        Draw_Paint_Mode(p, st, 2);
    });
    Keep_Image(img, "paint_lines_points");
    EXPECT_TRUE(Is_Colour(img, 75, 350, Class_Colours[0]));
    EXPECT_TRUE(Is_Colour(img, 150, 420, Class_Colours[2]));
    EXPECT_TRUE(Is_Colour(img, 225, 350, Class_Colours[0]));  // road 4 drawn over road 2 on their shared line
    EXPECT_TRUE(Is_Colour(img, 75, 351, Class_Colours[0]));   // 3 pixels wide
    EXPECT_TRUE(Is_Colour(img, 50, 500, Class_Colours[2]));
    // Station 2 has its centre at x = 150: 158 is 8 away and inside the radius of 10, 162 is 12
    // away and outside.
    EXPECT_TRUE(Is_Colour(img, 158, 500, Class_Colours[1]));  // within the radius of 10
    EXPECT_TRUE(Is_White(img, 162, 500));
}

TEST(PaintMode, APointAfterAMissingOneTakesItsClassAgain) {
    // The mark is the layer's for every point: a missing point's fill and
    // colour do not stay for the next one, in either order.
    for (const bool missing_first : {true, false}) {
        Engine_Data d;
        // -1 has missing values drawn with their own mark; with 0 they would be left out and the
        // test would show nothing.
        d.style.Missing_Legend.Show = -1;
        d.ad.Layers[2].Object_Mark.Font.Size = 20;
        d.ad.Layers[2].Object_Mark.Frame.Main.Style = -1;
        const std::vector<std::string> values =
            missing_first ? std::vector<std::string>{"", "b", "c"} : std::vector<std::string>{"b", "", "c"};
        const int32_t st = Add_Class_Item(d.ad, d.em.map, 2, "駅種別", values, Solo_Mode::Paint);
        const QImage img = Render(d, [&](Map_Draw_Pass& p) { Draw_Paint_Mode(p, st, 2); });
        // 155 is 5 pixels from the centre of station 2, still inside its disk. Of the values "b"
        // and "c", "b" comes first and so has class 0.
        const int missing_x = missing_first ? 50 : 155, class_x = missing_first ? 155 : 50;
        EXPECT_TRUE(Is_Colour(img, class_x, 500, Class_Colours[0])) << missing_first;
        // The missing point must be visible, or the two checks after this one would hold
        // trivially.
        EXPECT_FALSE(Is_White(img, missing_x, 500)) << missing_first;
        EXPECT_FALSE(Is_Colour(img, missing_x, 500, Class_Colours[0])) << missing_first;
        EXPECT_FALSE(Is_Colour(img, missing_x, 500, Class_Colours[1])) << missing_first;
    }
}

TEST(LineMode, PaintOrderDecidesWhoseLineLiesOnTop) {
    for (const int order : {1, 2}) {
        Engine_Data d;
        d.style.Point_Paint_Order = order;
        const int32_t item = Add_Class_Item(d.ad, d.em.map, 1, "道路種別", {"a", "c", "b", "a"}, Solo_Mode::Line);
        const QImage img = Render(d, [&](Map_Draw_Pass& p) { Draw_Line_Mode(p, item, 1); });
        // Roads 2 (c) and 4 (a) share a line: ascending order draws c last.
        EXPECT_TRUE(Is_Colour(img, 225, 350, Class_Colours[order == 1 ? 2 : 0])) << order;
        // Road 3 shares no line at this place, so its class b shows under both orders.
        EXPECT_TRUE(Is_Colour(img, 150, 420, Class_Colours[1]));
    }
}

TEST(LineMode, MissingValuesFollowTheViewStyle) {
    // 0 leaves objects without a value out, -1 draws them in the grey of the missing legend.
    for (const int16_t show : {int16_t(0), int16_t(-1)}) {
        Engine_Data d;
        d.style.Missing_Legend.Show = show;
        const int32_t item = Add_Class_Item(d.ad, d.em.map, 1, "道路種別", {"", "b", "c", "b"}, Solo_Mode::Line);
        const QImage img = Render(d, [&](Map_Draw_Pass& p) { Draw_Line_Mode(p, item, 1); });
        EXPECT_EQ(Is_Colour(img, 75, 350, RGB_Color(128, 128, 128)), show == -1);
        // The drawn flag has to follow the setting: an object left out is not recorded.
        EXPECT_EQ(d.record.Drawn_Object_Flags[d.em.roads[0]], show == -1);
    }
}

TEST(SymbolSizeMode, AreaFollowsTheValue) {
    Engine_Data d;
    d.style.Missing_Legend.Show = -1;
    // A diameter of 10 for missing values, so this mark cannot be mistaken for a scaled one.
    d.style.Missing_Legend.Marks[0].Font.Size = 10;
    d.style.Missing_Legend.Marks[0].Fill.Line.Main.Color = RGB_Color(128, 128, 128);
    d.style.Missing_Legend.Marks[0].Frame.Main.Style = -1;
    const int32_t item = Add_Value_Item(d.ad, d.em.map, 2, "人口", {"100", "25", ""}, Solo_Mode::Symbol_Size);
    // The reference stays usable because no item is added after it; adding one could move the
    // items in memory.
    MarkSize_Setting& s = Get_Item_Ref(d.ad, item, 2).Settings.Size_Settings;
    s.Max_Value = 100;
    s.Mark = Program_Style_Presets.Default_Mark_Info;
    s.Mark.Font.Size = 40;  // the full size: a diameter of 40 pixels
    s.Mark.Fill.Kind = 8;
    s.Mark.Fill.Line.Main.Color = RGB_Color(200, 0, 0);
    s.Mark.Frame.Main.Style = -1;
    // Inner data would replace the mark's fill with a class colour, so it is switched off.
    s.Inner_Data.Flag = false;
    const QImage img = Render(d, [&](Map_Draw_Pass& p) { Draw_Symbol_Size_Mode(p, item, 2); });
    Keep_Image(img, "symbol_size");
    // Counts the pixels of one colour in a row, up to 40 either side of the centre. The stations
    // are 100 apart and the largest radius is 20, so a neighbour starting at 80 is not counted.
    auto run = [&](int cx, int cy, int32_t colour) {
        int w = 0;
        for (int x = cx - 40; x <= cx + 40; ++x) w += Is_Colour(img, x, cy, colour);
        return w;
    };
    // A disk covers its box edges included, so widths are 2r + 2; their
    // differences give the radii: 20 for the full-size value (the mark
    // size), 10 for a quarter of it (half the diameter), 5 for the missing
    // mark at its own size.
    const int full = run(50, 500, RGB_Color(200, 0, 0));
    const int quarter = run(150, 500, RGB_Color(200, 0, 0));
    const int missing = run(250, 500, RGB_Color(128, 128, 128));
    EXPECT_NEAR(full, 41, 1);
    // The radius goes with the square root of the value: 20 x sqrt(25 / 100) = 10. Were it
    // proportional to the value, it would be 5 and the difference 30.
    EXPECT_EQ(full - quarter, 20);
    EXPECT_EQ(quarter - missing, 10);
    // The third station has no value, but it was drawn with the missing mark and is recorded as
    // drawn.
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(d.record.Drawn_Object_Flags[d.em.stations[k]]);
}

TEST(SymbolSizeMode, ZeroIsNotDrawnAndNegativeTakesItsFill) {
    Engine_Data d;
    const int32_t item = Add_Value_Item(d.ad, d.em.map, 2, "増減", {"0", "-100", "100"}, Solo_Mode::Symbol_Size);
    MarkSize_Setting& s = Get_Item_Ref(d.ad, item, 2).Settings.Size_Settings;
    s.Max_Value = 100;
    s.Mark = Program_Style_Presets.Default_Mark_Info;
    s.Mark.Font.Size = 20;
    s.Mark.Fill.Line.Main.Color = RGB_Color(200, 0, 0);
    // The fill for values below zero; the mark itself and its size are the same as for a positive
    // value.
    s.Negative_Tile = Program_Style_Presets.Default_Tile_Pattern;
    s.Negative_Tile.Line.Main.Color = RGB_Color(0, 0, 200);
    s.Inner_Data.Flag = false;
    const QImage img = Render(d, [&](Map_Draw_Pass& p) { Draw_Symbol_Size_Mode(p, item, 2); });
    // Zero gives no mark at all, not even a single pixel, and leaves the flag unset.
    EXPECT_TRUE(Is_White(img, 50, 500));
    EXPECT_FALSE(d.record.Drawn_Object_Flags[d.em.stations[0]]);
    // The size follows the magnitude: -100 draws as large as 100 and differs only in colour.
    EXPECT_TRUE(Is_Colour(img, 150, 500, RGB_Color(0, 0, 200)));
    EXPECT_TRUE(Is_Colour(img, 250, 500, RGB_Color(200, 0, 0)));
}

TEST(SymbolSizeMode, LineWidthGrowsWithTheValue) {
    Engine_Data d;
    d.style.Missing_Legend.Show = -1;
    // The width of missing lines is given here and is not scaled by the value.
    d.style.Missing_Legend.Line = Set_LinePattern_Color_Width(Line_Pattern{}, RGB_Color(128, 128, 128), 2);
    const int32_t item = Add_Value_Item(d.ad, d.em.map, 1, "交通量", {"100", "50", "", "0"}, Solo_Mode::Symbol_Size);
    MarkSize_Setting& s = Get_Item_Ref(d.ad, item, 1).Settings.Size_Settings;
    s.Max_Value = 100;
    s.Mark = Program_Style_Presets.Default_Mark_Info;
    s.Mark.Font.Size = 8;  // the full line width
    s.Mark.Fill.Line.Main.Color = RGB_Color(200, 0, 0);
    s.Mark.Frame.Edge.Cap = 2;
    s.Inner_Data.Flag = false;
    const QImage img = Render(d, [&](Map_Draw_Pass& p) { Draw_Symbol_Size_Mode(p, item, 1); });
    // Counts down a column, so it gives the width of a road that runs horizontally; the range of
    // 10 either side is wider than the largest width of 8.
    auto width = [&](int x, int y0, int32_t colour) {
        int w = 0;
        for (int y = y0 - 10; y <= y0 + 10; ++y) w += Is_Colour(img, x, y, colour);
        return w;
    };
    EXPECT_EQ(width(75, 350, RGB_Color(200, 0, 0)), 8);
    // Line widths are proportional to the value, without the square root used for marks: 8 x 50 /
    // 100 = 4.
    EXPECT_EQ(width(250, 350, RGB_Color(200, 0, 0)), 4);  // road 2: half the value
    // The same count along a row, for a road that runs vertically.
    auto across = [&](int y, int x0, int32_t colour) {
        int w = 0;
        for (int x = x0 - 10; x <= x0 + 10; ++x) w += Is_Colour(img, x, y, colour);
        return w;
    };
    EXPECT_EQ(across(420, 150, RGB_Color(128, 128, 128)), 2);  // road 3 missing: its own width
}

// The places of the marks of one row, from the examples of the mode.
TEST(SymbolCountMode, MarkPlaces) {
    // The unit mark has radius 10, so touching marks are 20 apart. Half a unit has half the area
    // and therefore radius 10 / 1.414 = 7.07, rounded to 7.
    const double a = 10, r_half = 7;  // the remainder of half a unit: a / sqrt 2
    struct Case {
        const char* name;
        int32_t n;
        int32_t arrangement;
        bool remainder;
        double f;
        std::vector<Point_Data> full;
        Point_Data rem;
    };
    // Offsets from the object's point, y downwards. Three marks and a remainder fill a 2 by 2
    // block; the remainder's cell is centred at (10, 10), and it is drawn in by 10 - 7 = 3 to
    // touch its neighbours. In the row its centre is 10 + 7 from the last full mark. A spacing
    // factor of 1.1 turns the step of 20 into 22.
    const std::vector<Case> cases = {
        {"7 by 2 in a block", 3, 0, true, 1.0, {{-10, -10}, {10, -10}, {-10, 10}}, {7, 7}},
        {"9 by 1 in a block",
         9,
         0,
         false,
         1.0,
         {{-20, -20}, {0, -20}, {20, -20}, {-20, 0}, {0, 0}, {20, 0}, {-20, 20}, {0, 20}, {20, 20}},
         {}},
        {"0.5 by 1", 0, 0, true, 1.0, {}, {0, 0}},
        {"a column of 3", 3, 1, false, 1.0, {{0, 0}, {0, -20}, {0, -40}}, {}},
        {"a row of 2", 2, 2, true, 1.0, {{-20, 0}, {0, 0}}, {10 + 7, 0}},
        {"spacing 1.1", 2, 2, false, 1.1, {{-22, 0}, {0, 0}}, {}},
        {"spacing 0.75", 2, 2, false, 0.75, {{-15, 0}, {0, 0}}, {}},
    };
    for (const Case& c : cases) {
        const Count_Mark_Places p = Place_Count_Marks(0, 0, a, a, c.n, c.arrangement, c.remainder, r_half, c.f);
        // Stops before the loop below indexes places that were not returned.
        ASSERT_EQ(p.Full.size(), c.full.size()) << c.name;
        for (size_t i = 0; i < c.full.size(); ++i) {
            EXPECT_NEAR(p.Full[i].X, c.full[i].X, 1e-4) << c.name << " mark " << i;
            EXPECT_NEAR(p.Full[i].Y, c.full[i].Y, 1e-4) << c.name << " mark " << i;
        }
        EXPECT_EQ(p.Has_Remainder, c.remainder) << c.name;
        // The place of the remainder is compared only when there is one; otherwise the expected
        // value is a filler.
        if (c.remainder) {
            EXPECT_NEAR(p.Remainder.X, c.rem.X, 1e-4) << c.name;
            EXPECT_NEAR(p.Remainder.Y, c.rem.Y, 1e-4) << c.name;
        }
    }
    // A remainder standing alone has no neighbour to move towards and stays on the object's point.
    EXPECT_FALSE(Place_Count_Marks(0, 0, a, a, 0, 0, true, r_half, 1).Remainder_Shifted);
}

TEST(SymbolCountMode, SevenByTwoDrawsThreeMarksAndAHalf) {
    Engine_Data d;
    // With a unit of 2 these are 3.5 marks, 0.25 of a mark and 5e11 marks.
    const int32_t item = Add_Value_Item(d.ad, d.em.map, 2, "件数", {"7", "0.5", "1e12"}, Solo_Mode::Symbol_Count);
    MarkBlock_Setting& s = Get_Item_Ref(d.ad, item, 2).Settings.Count_Settings;
    s.Value = 2;
    s.Arrangement = 0;
    s.Remainder = -1;
    // The factor on the distance between marks, the last argument in MarkPlaces.
    s.Overlap = 1;  // marks touch
    s.Mark = Program_Style_Presets.Default_Mark_Info;
    s.Mark.Font.Size = 20;  // a = 10
    s.Mark.Fill.Line.Main.Color = RGB_Color(200, 0, 0);
    s.Mark.Frame.Main.Style = -1;
    s.Inner_Data.Flag = false;
    std::vector<Draw_Message> ms;
    const QImage img = Render(
        d, [&](Map_Draw_Pass& p) { Draw_Symbol_Count_Mode(p, item, 2); }, &ms);
    Keep_Image(img, "symbol_count");
    const int32_t red = RGB_Color(200, 0, 0);
    // The station is at (50, 500), so the block's offsets of 10 give these three centres.
    EXPECT_TRUE(Is_Colour(img, 40, 490, red));
    EXPECT_TRUE(Is_Colour(img, 60, 490, red));
    EXPECT_TRUE(Is_Colour(img, 40, 510, red));
    EXPECT_TRUE(Is_Colour(img, 57, 507, red));  // the remainder, radius 7 at (57, 507)
    // 8.5 pixels from the remainder's centre, outside its radius of 7. A fourth full mark at (60,
    // 510) would cover this pixel.
    EXPECT_TRUE(Is_White(img, 63, 513));
    EXPECT_TRUE(Is_Colour(img, 150, 500, red));  // 0.5 unit of 2: a quarter mark at the place
    // A quarter of the area gives radius 10 x sqrt(0.25) = 5, so 6 pixels away is white.
    EXPECT_TRUE(Is_White(img, 156, 500));
    // 5e11 marks are not drawn (the drawing would never end): reported.
    ASSERT_NE(Find(ms, "以下のオブジェクトは記号の数が多すぎるため描画していません。"), nullptr);
    EXPECT_TRUE(Is_White(img, 250, 500));
}

TEST(SymbolRotationMode, AngleFollowsTheValue) {
    struct Case {
        double turn;
        const char* value;
        int32_t direction;
        double dx, dy;  // where the bar points on screen
    };
    // The sine and cosine of 45 degrees, for the diagonal cases.
    const double s = std::sqrt(0.5);
    // The angle is value / turn x 360, counted anticlockwise from the right, or clockwise with
    // direction 1. 12.5 of 100 is 45 degrees; 9 of 8 is 405 degrees and must look like 1 of 8; -90
    // of 360 points down.
    const std::vector<Case> cases = {{360, "90", 0, 0, -1}, {360, "90", 1, 0, 1}, {100, "12.5", 0, s, -s},
                                     {8, "1", 0, s, -s},    {8, "9", 0, s, -s},   {360, "-90", 0, 0, 1},
                                     {360, "0", 0, 1, 0}};
    for (const Case& c : cases) {
        Engine_Data d;
        // Only the first station has a value; the empty ones keep the picture free for the samples
        // around (50, 500).
        const int32_t item = Add_Value_Item(d.ad, d.em.map, 2, "風向", {c.value, "", ""}, Solo_Mode::Symbol_Rotation);
        MarkTurn_Setting& t = Get_Item_Ref(d.ad, item, 2).Settings.Turn_Settings;
        t.Turn_Value = c.turn;
        t.Direction = c.direction;
        t.Mark = Program_Style_Presets.Default_Mark_Info;
        t.Mark.Shape = 1;
        t.Mark.Font.Size = 40;
        t.Mark.Fill.Line.Main.Color = RGB_Color(0, 120, 0);
        t.Mark.Frame.Main.Style = -1;
        t.Inner_Data.Flag = false;
        const QImage img = Render(d, [&](Map_Draw_Pass& p) { Draw_Symbol_Rotation_Mode(p, item, 2); });
        if (c.turn == 100) Keep_Image(img, "rotation_45");
        const int32_t green = RGB_Color(0, 120, 0);
        const std::string what = std::to_string(c.turn) + " " + c.value + " " + std::to_string(c.direction);
        // 15 pixels from the centre is inside the half size of 20, and y is negative upwards.
        EXPECT_TRUE(Is_Colour(img, Round_Long(50 + 15 * c.dx), Round_Long(500 + 15 * c.dy), green)) << what;
        // The opposite side has to be free of the colour, or a mark turned by 180 degrees would
        // pass.
        EXPECT_FALSE(Is_Colour(img, Round_Long(50 - 15 * c.dx), Round_Long(500 - 15 * c.dy), green)) << what;
    }
}

// The count and size modes copy their mark once for all the objects: an
// object drawn after a negative one takes the mark's own fill again, and
// one after a positive one the negative fill, in either order.
TEST(SymbolModes, AnObjectAfterANegativeOneTakesItsOwnFillAgain) {
    const int32_t red = RGB_Color(200, 0, 0), blue = RGB_Color(0, 0, 200);
    for (const Solo_Mode mode : {Solo_Mode::Symbol_Count, Solo_Mode::Symbol_Size})
        for (const bool negative_first : {true, false}) {
            Engine_Data d;
            // Alternating signs give both changes within one drawing, from negative to positive
            // and back.
            const std::vector<std::string> values =
                negative_first ? std::vector<std::string>{"-4", "4", "-4"} : std::vector<std::string>{"4", "-4", "4"};
            const int32_t item = Add_Value_Item(d.ad, d.em.map, 2, "増減", values, mode);
            Mark_Info mark = Program_Style_Presets.Default_Mark_Info;
            mark.Font.Size = 20;
            mark.Fill.Line.Main.Color = red;
            mark.Frame.Main.Style = -1;
            Tile_Pattern negative = Program_Style_Presets.Default_Tile_Pattern;
            negative.Line.Main.Color = blue;
            Mode_Settings& st = Get_Item_Ref(d.ad, item, 2).Settings;
            if (mode == Solo_Mode::Symbol_Count) {
                // A magnitude of 4 divided by 4 is one mark, placed on the station's own point, so
                // one pixel check serves both modes.
                st.Count_Settings.Value = 4;  // one mark each
                st.Count_Settings.Arrangement = 0;
                st.Count_Settings.Mark = mark;
                st.Count_Settings.Negative_Tile = negative;
                st.Count_Settings.Inner_Data.Flag = false;
            } else {
                st.Size_Settings.Max_Value = 4;
                st.Size_Settings.Mark = mark;
                st.Size_Settings.Negative_Tile = negative;
                st.Size_Settings.Inner_Data.Flag = false;
            }
            const QImage img = Render(d, [&](Map_Draw_Pass& p) {
                if (mode == Solo_Mode::Symbol_Count)
                    Draw_Symbol_Count_Mode(p, item, 2);
                else
                    Draw_Symbol_Size_Mode(p, item, 2);
            });
            for (int k = 0; k < 3; ++k) {
                // Stations 1 and 3 have the sign of the first value, station 2 the other one.
                const bool negative_here = (k % 2 == 0) == negative_first;
                EXPECT_TRUE(Is_Colour(img, 50 + 100 * k, 500, negative_here ? blue : red))
                    << Stored_Number(mode) << " " << negative_first << " " << k;
            }
        }
}

// The rotation mode's mark, copied once, takes each object's inner class
// fill and its own angle, not the one before.
TEST(SymbolRotationMode, EachObjectTakesItsOwnInnerFillAndAngle) {
    Engine_Data d;
    const int32_t item = Add_Value_Item(d.ad, d.em.map, 2, "風向", {"90", "0", "90"}, Solo_Mode::Symbol_Rotation);
    // A second item of the same layer supplies the fill: a is class 0 and c is class 1, because b
    // does not occur.
    const int32_t inner = Add_Class_Item(d.ad, d.em.map, 2, "内部", {"a", "c", "a"}, Solo_Mode::Paint);
    MarkTurn_Setting& t = Get_Item_Ref(d.ad, item, 2).Settings.Turn_Settings;
    t.Turn_Value = 360;
    t.Direction = 0;
    t.Mark = Program_Style_Presets.Default_Mark_Info;
    t.Mark.Shape = 1;
    t.Mark.Font.Size = 40;
    t.Mark.Frame.Main.Style = -1;
    // Inner data on, taken from the item added above.
    t.Inner_Data = Inner_Data_Setting{true, inner, 0};
    const QImage img = Render(d, [&](Map_Draw_Pass& p) { Draw_Symbol_Rotation_Mode(p, item, 2); });
    // 90: the bar points up; 0: to the right.
    EXPECT_TRUE(Is_Colour(img, 50, 485, Class_Colours[0]));
    // Station 2 has angle 0, so its mark covers (165, 500).
    EXPECT_TRUE(Is_Colour(img, 165, 500, Class_Colours[1]));
    // Here station 2 would show its colour if the first station's 90 degrees had stayed in the
    // copied mark.
    EXPECT_FALSE(Is_Colour(img, 150, 485, Class_Colours[1]));
    EXPECT_TRUE(Is_Colour(img, 250, 485, Class_Colours[0]));
    // The same check the other way: station 3 must not keep the angle 0 of station 2.
    EXPECT_FALSE(Is_Colour(img, 265, 500, Class_Colours[0]));
}

TEST(ClassSymbolMode, ClassMarksAndInnerData) {
    Engine_Data d;
    const int32_t item = Add_Class_Item(d.ad, d.em.map, 2, "種別", {"a", "b", "c"}, Solo_Mode::Class_Symbol);
    const int32_t inner = Add_Class_Item(d.ad, d.em.map, 2, "内部", {"c", "c", "a"}, Solo_Mode::Paint);
    const Data_Item& it = Get_Item_Ref(d.ad, item, 2);
    // Diameters of 10, 20 and 30 and a colour of its own for each class, so a mix-up of classes
    // shows in both size and colour.
    for (int c = 0; c < 3; ++c) {
        Mark_Info& m = d.ad.Classes[it.First_Class + c].Mark;
        m = Program_Style_Presets.Default_Mark_Info;
        m.Font.Size = 10 + 10 * c;
        m.Fill.Line.Main.Color = Class_Colours[c];
        m.Frame.Main.Style = -1;
    }
    QImage img = Render(d, [&](Map_Draw_Pass& p) { Draw_Class_Symbol_Mode(p, item, 2); });
    Keep_Image(img, "class_symbol");
    EXPECT_TRUE(Is_Colour(img, 50, 500, Class_Colours[0]));
    EXPECT_TRUE(Is_White(img, 57, 500));  // class a: radius 5
    // 8 from the centre, inside radius 10 but outside the 5 of class a; the next point is 13 away,
    // which only the radius of 15 reaches.
    EXPECT_TRUE(Is_Colour(img, 158, 500, Class_Colours[1]));
    EXPECT_TRUE(Is_Colour(img, 263, 500, Class_Colours[2]));
    // Inner data painted: the fill is the inner class's colour.
    Get_Item_Ref(d.ad, item, 2).Settings.ClassMark_Settings = Inner_Data_Setting{true, inner, 0};
    // The same data is drawn again with one setting changed; the sizes still come from the class
    // marks and only the fill is replaced.
    img = Render(d, [&](Map_Draw_Pass& p) { Draw_Class_Symbol_Mode(p, item, 2); });
    EXPECT_TRUE(Is_Colour(img, 50, 500, Class_Colours[1]));  // inner class c is the second of a, c
    EXPECT_TRUE(Is_Colour(img, 250, 500, Class_Colours[0]));
}

TEST(ModeFrame, DummyAreasClipTheDataAndDummyPointsNeedTheirDate) {
    Engine_Data d;
    const int32_t item = Add_Class_Item(d.ad, d.em.map, 1, "道路種別", {"a", "b", "c", "a"}, Solo_Mode::Line);
    // Drawn first without the dummy area, to show that road 1 is visible when nothing clips it.
    QImage img = Render(d, [&](Map_Draw_Pass& p) { Draw_Line_Mode(p, item, 1); });
    EXPECT_TRUE(Is_Colour(img, 75, 350, Class_Colours[0]));
    // The prefecture (cells 1 and 2) as the road layer's clipping dummy area.
    Layer_Data& ly = d.ad.Layers[1];
    ly.Dummy_Objects = {Dummy_Object{d.em.prefecture, "県", {100, 50}}};
    // The number is kept beside the vector and has to be set along with it.
    ly.Dummy_Num = 1;
    ly.Dummy_Clip = true;
    // Both start with the value that would fail below, so a callback that did not reach the
    // assignments is noticed.
    bool edge_drawn = true, outer_drawn = false;
    img = Render(d, [&](Map_Draw_Pass& p) {
        Draw_Line_Mode(p, item, 1);
        edge_drawn = p.Line_Drawn_Flag[Vertical_Edge(d.em, 1, 0)];
        outer_drawn = p.Line_Drawn_Flag[Horizontal_Edge(d.em, 0, 0)];
    });
    Keep_Image(img, "clipped_roads");
    EXPECT_TRUE(Is_White(img, 75, 350));                      // outside the dummy area
    EXPECT_TRUE(d.record.Drawn_Object_Flags[d.em.roads[0]]);  // still counted as drawn
    EXPECT_FALSE(edge_drawn);                                 // the aggregated object's outline has no inner edge
    // The upper edge of cell 1 is part of the prefecture's outline, so the aggregate was drawn and
    // its inner edge left out on purpose.
    EXPECT_TRUE(outer_drawn);

    // Dummy point objects of the mesh layer (date 2010): station 3 exists from 2020 only.
    Engine_Data e;
    // An object exists at a date when one of its names covers it, so moving the start of this name
    // to 2020 takes the station out of the 2010 layer.
    e.em.map.Object_Data[e.em.stations[2]].Names[0].Start = Make_Date(2020, 1, 1);
    // Dummy points take the mark of their object kind, here index 2, and not the marks of the
    // layer's classes.
    e.ad.ObjectKind_Mark[2].Font.Size = 20;
    e.ad.ObjectKind_Mark[2].Fill.Line.Main.Color = RGB_Color(200, 0, 200);
    Layer_Data& mesh = e.ad.Layers[0];
    mesh.Dummy_Objects = {Dummy_Object{e.em.stations[0], "駅1", {}}, Dummy_Object{e.em.stations[2], "駅3", {}}};
    mesh.Dummy_Num = 2;
    const int32_t cls =
        Add_Class_Item(e.ad, e.em.map, 0, "区分", std::vector<std::string>(9, "a"), Solo_Mode::Class_Symbol);
    img = Render(e, [&](Map_Draw_Pass& p) { Draw_Class_Symbol_Mode(p, cls, 0); });
    // A colour used nowhere else in this drawing, so it can only come from the dummy mark of
    // station 1.
    EXPECT_TRUE(Is_Colour(img, 50, 500, RGB_Color(200, 0, 200)));
    EXPECT_TRUE(Is_White(img, 250, 500));
    EXPECT_TRUE(e.record.Drawn_Dummy_Group_Flags[2]);
}

TEST(ModeFrame, AggregatedObjectIsFilledWithoutItsInnerEdge) {
    Engine_Data d;
    const int32_t item = Add_Class_Item(d.ad, d.em.map, 3, "県", {"b"}, Solo_Mode::Paint);
    // Starts as true so that the false expected below must have been set in the callback.
    bool inner_edge = true;
    const QImage img = Render(d, [&](Map_Draw_Pass& p) {
        // Layer 3 holds the prefecture, made up of cells 1 and 2; its single value makes class 0.
        Draw_Paint_Mode(p, item, 3);
        inner_edge = p.Line_Drawn_Flag[Vertical_Edge(d.em, 1, 0)];
    });
    EXPECT_TRUE(Is_Colour(img, 50, 50, Class_Colours[0]));
    EXPECT_TRUE(Is_Colour(img, 150, 50, Class_Colours[0]));
    // Cell 3 lies next to the aggregate but does not belong to it.
    EXPECT_TRUE(Is_White(img, 250, 50));
    EXPECT_FALSE(inner_edge);
}

TEST(ClassBoundaries, OnlyLinesBetweenTwoClasses) {
    Engine_Data d;
    // The ordinary boundaries are switched off, so a coloured line can only be a class boundary.
    d.em.map.LineKind_Data[0].Pattern[0].Main.Style = -1;
    d.ad.Layers[0].Date = Make_Date(1990, 1, 1);
    d.style.Class_Boundary.Show = -1;
    d.style.Class_Boundary.Line = Set_LinePattern_Color_Width(Line_Pattern{}, RGB_Color(255, 0, 255), 0);
    // Read as rows of three: a a b, a a b, c c c. The borders to expect run down between columns 2
    // and 3 in the upper rows and across above the last row.
    const int32_t item =
        Add_Class_Item(d.ad, d.em.map, 0, "区分", {"a", "a", "b", "a", "a", "b", "c", "c", "c"}, Solo_Mode::Paint);
    const QImage img = Render(d, [&](Map_Draw_Pass& p) { Draw_Paint_Mode(p, item, 0); });
    Keep_Image(img, "class_boundaries");
    const int32_t mag = RGB_Color(255, 0, 255);
    EXPECT_FALSE(Near_Colour(img, Line_Middle(d.em.map, Vertical_Edge(d.em, 1, 0)), mag));    // a | a
    EXPECT_TRUE(Near_Colour(img, Line_Middle(d.em.map, Vertical_Edge(d.em, 2, 0)), mag));     // a | b
    EXPECT_TRUE(Near_Colour(img, Line_Middle(d.em.map, Horizontal_Edge(d.em, 0, 2)), mag));   // a | c
    // Only one cell lies on this edge, so there is no second class to differ from.
    EXPECT_FALSE(Near_Colour(img, Line_Middle(d.em.map, Horizontal_Edge(d.em, 0, 0)), mag));  // the outer edge
}

// A pool that grows into the room another pool gave up keeps what it held.
TEST(LinePoints, PoolKeepsItsPointsWhenItTakesAGivenUpRoom) {
    {
        Unset_Pool<Device_Point> given_up;
        // Writing the last element shows that the whole room of 1000 is usable; the pool then ends
        // and leaves its room for another.
        given_up.Grow(1000)[999] = {7, 7};
    }
    Unset_Pool<Device_Point> p;
    const Device_Point held[3] = {{1, 2}, {3, 4}, {5, 6}};
    // The pool already holds points before it grows, so taking over the other room means they have
    // to be carried along.
    p.Append(held, 3);
    p.reserve(500);
    // Asked for 500 but given at least 1000: the room that was given up has been used.
    EXPECT_GE(p.capacity(), 1000u);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0], held[0]);
    EXPECT_EQ(p[2], held[2]);
    // Grow appends two elements and returns a pointer to the first of them, so this writes index
    // 4.
    p.Grow(2)[1] = {9, 9};
    // Cuts the pool from five elements to four; the earlier ones must be untouched.
    p.Shrink(4);
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[1], held[1]);
}

// A room above the kept size is given back when its pool ends, not kept
// for the next pool (its pages are never written here).
TEST(LinePoints, PoolGivesBackAHugeRoom) {
    // One element more than the largest room that is kept.
    constexpr size_t huge = Unset_Pool<Device_Point>::kKept_Bytes / sizeof(Device_Point) + 1;
    {
        Unset_Pool<Device_Point> given_up;
        given_up.reserve(huge);
        EXPECT_GE(given_up.capacity(), huge);
    }
    Unset_Pool<Device_Point> p;
    p.reserve(1000);
    // Had the huge room been handed on, this small request would have received its capacity.
    EXPECT_LT(p.capacity(), huge);
}

TEST(LinePoints, ReverseIsServedFromTheCache) {
    Engine_Data d;
    d.style.Thinning.Spline = -1;  // smoothing would give other points if made again
    // Render serves only to supply a pass; the image is not looked at.
    Render(d, [&](Map_Draw_Pass& p) {
        const int32_t line = d.em.hole_line;
        const Line_Screen_Points fwd = Get_Line_Screen_Points(p, line, 0);
        // Copied, because the second request may add to the pool and move the points that fwd
        // refers to.
        const std::vector<Device_Point> a(fwd.Points, fwd.Points + fwd.Count);
        const size_t pool = p.Cache.Points.size();
        const Line_Screen_Points back = Get_Line_Screen_Points(p, line, -1);
        // An unchanged pool size shows that the reverse direction made no second set of points.
        EXPECT_EQ(p.Cache.Points.size(), pool);
        EXPECT_TRUE(back.Reversed);
        std::vector<Device_Point> scratch;
        // The cached points remain in forward order and only carry the Reversed flag, so a reader
        // has to go through this function to get them in the order asked for.
        const Device_Point* b = Ordered_Points(back, scratch);
        ASSERT_EQ(back.Count, static_cast<int32_t>(a.size()));
        for (int32_t i = 0; i < back.Count; ++i) EXPECT_EQ(b[i], a[a.size() - 1 - i]);
    });
}

TEST(LinePoints, SmallIslandsVanishWithLoopThinning) {
    for (const int16_t on : {int16_t(0), int16_t(-1)}) {
        Engine_Data d;
        d.style.Thinning.On = on;
        // The hole is 40 by 40, below this limit, so it is dropped when thinning is on.
        d.style.Thinning.Loop_Area = 2000;  // the hole is 1600
        // With the 1990 date cell 9 closes, so the expectation of no messages is not disturbed by
        // it.
        d.ad.Layers[0].Date = Make_Date(1990, 1, 1);
        const int32_t item =
            Add_Class_Item(d.ad, d.em.map, 0, "区分", std::vector<std::string>(9, "a"), Solo_Mode::Paint);
        std::vector<Draw_Message> ms;
        const QImage img = Render(
            d, [&](Map_Draw_Pass& p) { Draw_Paint_Mode(p, item, 0); }, &ms);
        EXPECT_EQ(Is_Colour(img, 150, 150, Class_Colours[0]), on == -1);  // the hole is gone, and filled
        // A point on the left side of the hole's outline.
        EXPECT_EQ(Near_Colour(img, {130, 150}, 0), on == 0);              // nor drawn as a line
        EXPECT_TRUE(ms.empty());
    }
}

// Faults of the data: the drawing completes and says what it left out.
TEST(DrawFaults, ValuesThatAreNotNumbersOrOutsideEveryClass) {
    for (const Solo_Mode mode : {Solo_Mode::Paint, Solo_Mode::Symbol_Size, Solo_Mode::Symbol_Count, Solo_Mode::Hatch,
                                 Solo_Mode::Class_Symbol, Solo_Mode::Symbol_Rotation}) {
        Engine_Data d;
        // The many decimals make the item use double storage, which can hold the NaN written
        // below; the assertion guards this.
        const int32_t item = Add_Value_Item(d.ad, d.em.map, 2, "値", {"1.2345678912", "2.5", "3.75"}, mode);
        Data_Item& it = Get_Item_Ref(d.ad, item, 2);
        ASSERT_EQ(it.Storage_Type, Storage_Double);
        // Row 2 is changed in the stored cells directly, after the item was set up from valid
        // text.
        d.ad.Double_Cells[it.First_Cell + 1] = std::numeric_limits<double>::quiet_NaN();
        // One loop serves all the modes, so the scale of each is set; a scale of zero would leave
        // the whole item out with another message.
        it.Settings.Size_Settings.Max_Value = 4;
        it.Settings.Count_Settings.Value = 1;
        it.Settings.Turn_Settings.Turn_Value = 8;
        std::vector<Draw_Message> ms;
        Render(
            d, [&](Map_Draw_Pass& p) { Draw_Single_Item(p, item, 2, mode); }, &ms);
        ASSERT_NE(Find(ms, kNotNumber), nullptr) << "mode " << Stored_Number(mode);
        EXPECT_EQ(Find(ms, kNotNumber)->Text, "駅2\r\n") << "mode " << Stored_Number(mode);
        EXPECT_FALSE(d.record.Drawn_Object_Flags[d.em.stations[1]]) << "mode " << Stored_Number(mode);
        // The object after the faulty one is still drawn, so a bad value skips one row and not the
        // rest.
        EXPECT_TRUE(d.record.Drawn_Object_Flags[d.em.stations[2]]) << "mode " << Stored_Number(mode);
    }
    // Only the modes that choose a look by class can meet a class outside the item's range.
    for (const Solo_Mode mode : {Solo_Mode::Paint, Solo_Mode::Hatch, Solo_Mode::Class_Symbol}) {
        Engine_Data d;
        const int32_t item = Add_Class_Item(d.ad, d.em.map, 2, "種別", {"a", "b", "c"}, mode);
        const Data_Item& it = Get_Item_Ref(d.ad, item, 2);
        ASSERT_EQ(it.Storage_Type, Storage_Byte);
        // The item has classes 0 to 2. The number is planted in the cell of row 3 and must not be
        // used as an index into the class table.
        d.ad.Byte_Cells[it.First_Cell + 2] = 7;  // a class the item does not have
        std::vector<Draw_Message> ms;
        Render(
            d, [&](Map_Draw_Pass& p) { Draw_Single_Item(p, item, 2, mode); }, &ms);
        ASSERT_NE(Find(ms, kNoClass), nullptr) << "mode " << Stored_Number(mode);
        EXPECT_EQ(Find(ms, kNoClass)->Text, "駅3\r\n");
    }
}

TEST(DrawFaults, SymbolScalesOfZeroLeaveTheItemOut) {
    struct Case {
        Solo_Mode mode;
        int32_t layer;
        const char* message;
    };
    // Size appears twice because point and line layers draw it differently, as marks and as line
    // widths, and both have to check the scale.
    const std::vector<Case> cases = {
        {Solo_Mode::Symbol_Size, 2, "「値」は記号の最大値が0のため、記号を描画できません。"},
        {Solo_Mode::Symbol_Size, 1, "「値」は記号の最大値が0のため、記号を描画できません。"},
        {Solo_Mode::Symbol_Count, 2, "「値」は記号１個の値が0のため、記号を描画できません。"},
        {Solo_Mode::Symbol_Rotation, 2, "「値」は１回転の値が0のため、記号を描画できません。"},
    };
    for (const Case& c : cases) {
        Engine_Data d;
        // The layers have different numbers of objects, so the values are made to match the layer.
        const int32_t rows = d.ad.Layers[c.layer].Object_Num;
        const int32_t item = Add_Value_Item(d.ad, d.em.map, c.layer, "値", std::vector<std::string>(rows, "5"), c.mode);
        Data_Item& it = Get_Item_Ref(d.ad, item, c.layer);
        // The three scales are zeroed together; only the one belonging to the mode drawn may be
        // reported.
        it.Settings.Size_Settings.Max_Value = 0;
        it.Settings.Count_Settings.Value = 0;
        it.Settings.Turn_Settings.Turn_Value = 0;
        std::vector<Draw_Message> ms;
        const QImage img = Render(
            d, [&](Map_Draw_Pass& p) { Draw_Single_Item(p, item, c.layer, c.mode); }, &ms);
        ASSERT_NE(Find(ms, c.message), nullptr) << c.message << " layer " << c.layer;
        // The count covers the complete image, so the item leaves no mark at all.
        EXPECT_EQ(Count_Colour(img, qRgb(255, 255, 255)), kW * kH) << c.message;
    }
}

TEST(DrawFaults, EmptyLayersAndObjectsWithoutLines) {
    Engine_Data d;
    // A layer without rows, drawn in every mode.
    const int32_t empty = Add_Engine_Layer(d.ad, d.em.map, "空", Layer_Area, {});
    Attribute_Env env{&d.em.map, &Program_Style_Presets, 1};
    // Item 0 of a layer without rows: the modes must cope with having no cells to read.
    Add_DataItem(d.ad, env, empty, "値", "", {}, true);
    // An area object without any line.
    const int32_t bare = Add_Object(d.em.map, 0, "線のない面", Shape_Polygon, {}, {10, 10});
    Set_All_Object_Rect(d.em.map);
    // The area without lines comes first, so the valid cell after it shows that the drawing went
    // on.
    const int32_t layer = Add_Engine_Layer(d.ad, d.em.map, "面", Layer_Area, {bare, d.em.cells[0]});
    const int32_t item = Add_Class_Item(d.ad, d.em.map, layer, "区分", {"a", "b"}, Solo_Mode::Paint);
    std::vector<Draw_Message> ms;
    Render(
        d,
        [&](Map_Draw_Pass& p) {
            // The seven modes run in one pass over the empty layer; the area layer then follows in
            // that same pass with every mode but Line.
            for (const Solo_Mode mode :
                 {Solo_Mode::Paint, Solo_Mode::Symbol_Size, Solo_Mode::Symbol_Count, Solo_Mode::Hatch,
                  Solo_Mode::Class_Symbol, Solo_Mode::Line, Solo_Mode::Symbol_Rotation})
                Draw_Single_Item(p, 0, empty, mode);
            for (const Solo_Mode mode : {Solo_Mode::Paint, Solo_Mode::Symbol_Size, Solo_Mode::Symbol_Count,
                                         Solo_Mode::Hatch, Solo_Mode::Class_Symbol, Solo_Mode::Symbol_Rotation})
                Draw_Single_Item(p, item, layer, mode);
        },
        &ms);
    ASSERT_NE(Find(ms, kNotArea), nullptr);
    // Cell 1 closes and is not named; only the area without lines is listed.
    EXPECT_EQ(Find(ms, kNotArea)->Text, "線のない面\r\n");
}
