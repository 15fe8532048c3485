// The isoline mode: its levels and patterns from the settings (regular
// lines with emphasis, values one by one, class bounds), lines, bands,
// confinement to areas, the list of drawn isolines, the grid kept between
// drawings, and the mode on the screen, a PDF page and an SVG metafile.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "attrdata/class_division.h"
#include "attrdata/search_condition.h"
#include "draw/draw_map.h"
#include "draw/mode_drawers.h"
#include "engine_fixture.h"
#include "mapdata/map_rect.h"
#include "target_compare.h"

using namespace engine_test;

namespace {

// Checks isoline drawing by rendering small synthetic data sets and reading back pixels, the draw
// record and the traced mesh. A test builds an Isoline_Data, changes an item's contour settings,
// and draws either straight through the mode drawer (Draw_Item) or through the whole map drawing
// (Draw_Map_To). Both paths share the fixture's grid, so what one drawing leaves there affects the
// next unless it is marked stale or rebuilt. Point values equal map coordinates, which lets
// expected line positions be written down as plain x or y numbers. Colours identify which line
// pattern or band class produced a pixel.
constexpr int32_t kRed_IsolineMode = RGB_Color(220, 30, 30), kBlue_IsolineMode = RGB_Color(30, 30, 220), kGreen_IsolineMode = RGB_Color(20, 160, 40);
constexpr int32_t kBlack = RGB_Color(0, 0, 0);

Line_Pattern Pen(int32_t colour, float width) { return Set_LinePattern_Color_Width(Line_Pattern{}, colour, width); }

// The engine data with a point layer (layer 4) of 6 x 11 points 50 apart,
// from (25, 25) to (275, 525), carrying x (item "東西") and y (item
// "南北").  At the base size of 100 the grid's buckets are 5 map units wide
// and a node finds little more than its nearest point, so the line of level
// v runs midway between two columns of points, at x = v for "東西".
struct Isoline_Data : Engine_Data {
    int32_t points = 4, east = 0, north = 1;
    // Lives in the fixture rather than in a drawing, so that it survives from one drawing to the
    // next and tests can inspect its mesh and stale flag afterwards.
    Isoline_Grid grid;
    Map_Accessory_Drawer none;
    // Points are added row by row, six to a row, so row r of the layer lies in column r % 6. The
    // values are the coordinates themselves as text; these are whole numbers (25, 75, 125 ...), so
    // the cast to int loses nothing. The layer and its items can only be added once the objects
    // exist, because they are built from the object list.
    explicit Isoline_Data(int32_t density = 2) {
        Map_Data& m = em.map;
        std::vector<int32_t> objects;
        std::vector<std::string> xs, ys;
        for (int j = 0; j < 11; ++j)
            for (int i = 0; i < 6; ++i) {
                const float x = 25.0f + 50 * i, y = 25.0f + 50 * j;
                objects.push_back(Add_Object(m, 2, "点" + std::to_string(objects.size()), Shape_Point, {}, {x, y}));
                xs.push_back(std::to_string(int(x)));
                ys.push_back(std::to_string(int(y)));
            }
        Set_All_Object_Rect(m);
        points = Add_Engine_Layer(ad, m, "観測点", Layer_Point, objects);
        east = Add_Value_Item(ad, m, points, "東西", xs, Solo_Mode::Isoline);
        north = Add_Value_Item(ad, m, points, "南北", ys, Solo_Mode::Isoline);
        for (int32_t it : {east, north}) Plain_Lines(Setting(it), density);
        ad.Data_Info.Current_Layer = points;
        ad.Layers[points].Current_Item = east;
    }
    // Plain red lines 50 by 50 below 300, nothing emphasized, not smoothed,
    // not confined.
    static void Plain_Lines(Contour_Setting& c, int32_t density) {
        // Resets the whole setting first, so nothing set earlier on the item survives; callers
        // must therefore apply their own changes after this call, not before.
        c = Contour_Setting{};
        c.Density = density;
        c.Lines.Lower = 50;
        c.Lines.Interval = 50;
        // The upper limit itself gets no line, so this gives 50, 100, 150, 200 and 250. The values
        // run from 25 to 275, so all five levels cross the data, and tests count on exactly five
        // lines.
        c.Lines.Upper = 300;
        c.Lines.Line = Pen(kRed_IsolineMode, 1);
    }
    // An item of the mesh layer, 0, 100 and 200 by cell column, with plain
    // lines 50 by 50 below 200.  The base size grows to 1000 so that the
    // grid's buckets hold several cells and the values blend between the
    // cells (at 100 every node would take its nearest cell's value); lines
    // of width 0 stay one pixel wide.
    int32_t Mesh_Item() {
        const int32_t item = Add_Value_Item(
            ad, em.map, 0, "値", {"0", "100", "200", "0", "100", "200", "0", "100", "200"}, Solo_Mode::Isoline);
        Contour_Setting& c = Setting(item, 0);
        Plain_Lines(c, -1);
        // Leaves the levels 50, 100 and 150, all strictly inside the value range of 0 to 200.
        c.Lines.Upper = 200;
        c.Lines.Line = Pen(kRed_IsolineMode, 0);
        ctx.Base_Size = 1000;
        return item;
    }
    // Hands out a reference into the attribute data, so assignments through it take effect in the
    // next drawing. A negative layer means the point layer.
    Contour_Setting& Setting(int32_t item, int32_t layer = -1) {
        return Get_Item_Ref(ad, item, layer < 0 ? points : layer).Settings.Contour_Settings;
    }
    // Four classes of the item: class 0 from 200, 1 from 150, 2 from 100,
    // 3 below, each solid in its colour, or hatched with it.
    void Set_Band_Classes(int32_t item, int32_t layer, bool hatched) {
        // The class count has to be set before First_Class is read below, since the loop then
        // writes four entries of the shared class table starting at that index.
        Set_Class_Number(ad, item, layer, 4);
        const Data_Item& it = Get_Item_Ref(ad, item, layer);
        // Bounds descend, so class 0 is the highest. The three upper bounds become the isolines
        // between the bands; the 0 of the last class yields no line. Band b counted from the
        // bottom therefore has class 3 - b, a mapping the band tests use throughout.
        const double bounds[4] = {200, 150, 100, 0};
        for (int32_t c = 0; c < 4; ++c) {
            Class_Data& cd = ad.Classes[size_t(it.First_Class + c)];
            cd.Lower_Value = bounds[c];
            cd.Color = Band_Colours[c];
            cd.Tile = Solid_Tile(cd.Color);
            if (hatched) {
                cd.Tile.Kind = 1;
                cd.Tile.Line = Pen(cd.Color, 0);
            }
        }
    }
    // Draws the item straight through the mode drawer on a white canvas.
    QImage Draw_Item(int32_t item, int32_t layer = -1, std::vector<Draw_Message>* messages = nullptr) {
        // Skips the map-level drawing, so the pass must be given the kept grid by hand. Tests that
        // read the mesh after the call depend on this.
        return Render(
            *this,
            [&](Map_Draw_Pass& pass) {
                pass.Isoline = &grid;
                Draw_Isoline_Mode(pass, item, layer < 0 ? points : layer);
            },
            messages);
    }
    // Draws through the full map path with the kept grid. A target without a device is replaced by
    // a screen target on img; when a caller passes a target with a device, img is not touched.
    Map_Draw_Result Draw_Map_To(QImage& img, Map_Draw_Target target = {}) {
        Map_Draw_Data d{ad, em.map, style};
        d.Isoline = &grid;
        if (!target.Device) target = Map_Draw_Target{Map_Target::Screen, &img, kW, kH};
        return Draw_Map(ctx, target, d, record, none);
    }
    static constexpr int32_t Band_Colours[4] = {RGB_Color(200, 40, 40), RGB_Color(230, 170, 40), RGB_Color(60, 170, 80),
                                                RGB_Color(60, 90, 200)};
};

// The x of every pixel of the colour on row y, in runs: the middle of each run.
std::vector<int> Runs_On_Row(const QImage& img, int y, int32_t colour) {
    std::vector<int> mids;
    for (int x = 0; x < img.width();) {
        if (!Is_Colour(img, x, y, colour)) {
            ++x;
            continue;
        }
        // Consumes one unbroken run and stores its middle, rounded down. Pixels 49, 50 and 51 give
        // start 49 and x 52 after the loop, so (49 + 52 - 1) / 2 = 50. A line several pixels wide
        // thus counts once.
        const int start = x;
        while (x < img.width() && Is_Colour(img, x, y, colour)) ++x;
        mids.push_back((start + x - 1) / 2);
    }
    return mids;
}

// The map object as the layer's one dummy object.
void Set_Dummy_Area(Layer_Data& ly, int32_t object) {
    // Replaces whatever dummy objects the layer had, and keeps the separate count in step with the
    // one-element list.
    Dummy_Object o;
    o.Object_Number = object;
    ly.Dummy_Objects = {o};
    ly.Dummy_Num = 1;
}

// The right and bottom limits are exclusive, so neighbouring rectangles share no pixel. The limits
// are not clipped to the image; callers pass rectangles within the canvas.
int Count_In(const QImage& img, int32_t colour, int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) n += Is_Colour(img, x, y, colour);
    return n;
}

// ---- levels ----------------------------------------------------------------------

struct Level_Case {
    const char* name;
    std::function<void(Contour_Setting&)> set;
    // Runs parallel to patterns: letter k describes the line of level k, so both must have the
    // same length.
    std::vector<double> levels;
    std::string patterns;  // r regular, e emphasized, x extra, a b: the slots' own
};

// Extra and Slot_A below share the same green on purpose of no test; their widths, 4 and 2, are
// what tells them apart in Pattern_Letter. The other patterns differ by colour alone.
const Line_Pattern Regular = Pen(kRed_IsolineMode, 1), Emphasized = Pen(kBlue_IsolineMode, 3), Extra = Pen(kGreen_IsolineMode, 4);
const Line_Pattern Slot_A = Pen(kGreen_IsolineMode, 2), Slot_B = Pen(kBlack, 2);

// Turns a pattern into one letter so that a whole list of patterns compares as a string. Green is
// ambiguous and is settled by width: 4 is the extra line, otherwise it is slot A. An unknown
// colour becomes '?', which matches no expected string.
char Pattern_Letter(const Line_Pattern& p) {
    if (p.Main.Color == Regular.Main.Color) return 'r';
    if (p.Main.Color == Emphasized.Main.Color) return 'e';
    if (p.Main.Color == Extra.Main.Color) return p.Main.Width == Extra.Main.Width ? 'x' : 'a';
    if (p.Main.Color == Slot_B.Main.Color) return 'b';
    return '?';
}

// Also switches the kind back to regular lines, but leaves emphasis and the extra value as they
// were.
void Regular_Lines(Contour_Setting& c, double lower, double interval, double upper) {
    c.Kind = Isoline_Kind::Regular;
    c.Lines.Lower = lower;
    c.Lines.Interval = interval;
    c.Lines.Upper = upper;
}
// Sets only which levels are emphasized; the pattern they take, Emphasis_Line, is the caller's to
// set.
void Emphasis_Lines(Contour_Setting& c, double lower, double interval, double upper) {
    c.Lines.Emphasis_Lower = lower;
    c.Lines.Emphasis_Interval = interval;
    c.Lines.Emphasis_Upper = upper;
}

// Each entry changes a setting that already has the three patterns and no emphasis, so a case
// names only what it is about. Levels are compared exactly, which makes the decimal cases
// sensitive to accumulated rounding.
const std::vector<Level_Case> Level_Cases = {
    {"RegularStopsBelowTheUpperLimit", [](Contour_Setting& c) { Regular_Lines(c, 0, 10, 30); }, {0, 10, 20}, "rrr"},
    {"EmphasisEveryOtherLine",
     [](Contour_Setting& c) {
         Regular_Lines(c, 0, 10, 100);
         // Emphasis falls on 0, 20 and 40; the next step, 60, is past the limit of 50. Hence the
         // letter e at positions 0, 2 and 4 only.
         Emphasis_Lines(c, 0, 20, 50);
     },
     {0, 10, 20, 30, 40, 50, 60, 70, 80, 90},
     "erererrrrr"},
    {"EmphasisStopsAtItsOwnUpperLimit",
     [](Contour_Setting& c) {
         Regular_Lines(c, 0, 10, 100);
         // Counts from 10, not from the first level: 10 and 30 are emphasized, and 50 would exceed
         // 35.
         Emphasis_Lines(c, 10, 20, 35);
     },
     {0, 10, 20, 30, 40, 50, 60, 70, 80, 90},
     "rererrrrrr"},
    {"ExtraValueOnALevel",
     [](Contour_Setting& c) {
         Regular_Lines(c, 0, 10, 100);
         Emphasis_Lines(c, 0, 20, 50);
         // Level 20 is also on the emphasis steps 0, 20, 40; the expected x there shows that the
         // extra value takes precedence over emphasis.
         c.Lines.Strong_Value = 20.0;
     },
     {0, 10, 20, 30, 40, 50, 60, 70, 80, 90},
     "erxrerrrrr"},
    {"ExtraValueAsText",
     [](Contour_Setting& c) {
         Regular_Lines(c, 0, 10, 30);
         // The extra value can hold text as well as a number, and the text has to match the level
         // 10 just as the number would.
         c.Lines.Strong_Value = std::string("10");
     },
     {0, 10, 20},
     "rxr"},
    {"ExtraValueOnNoLevelChangesNothing",
     [](Contour_Setting& c) {
         Regular_Lines(c, 0, 10, 30);
         c.Lines.Strong_Value = 15.0;
     },
     {0, 10, 20},
     "rrr"},
    // In doubles 0.7 + 3 x 0.1 is 0.9999999999999999, below 1.
    {"DecimalStepsMeetTheirLimit", [](Contour_Setting& c) { Regular_Lines(c, 0.7, 0.1, 1.0); }, {0.7, 0.8, 0.9}, "rrr"},
    // In doubles 3 x 0.1 is not 0.3.
    {"DecimalEmphasisMatches",
     [](Contour_Setting& c) {
         Regular_Lines(c, 0, 0.1, 0.65);
         // Emphasis steps are 0.3, 0.6 and 0.9. The first two meet levels 3 and 6 of the list; 0.9
         // lies beyond the last level, 0.6, and has no effect.
         Emphasis_Lines(c, 0.3, 0.3, 1);
     },
     {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6},
     "rrrerre"},
    {"LowerLimitAlwaysDrawn", [](Contour_Setting& c) { Regular_Lines(c, 40, 10, 30); }, {40}, "r"},
    {"NegativeLevels", [](Contour_Setting& c) { Regular_Lines(c, -1.5, 0.5, 0.1); }, {-1.5, -1, -0.5, 0}, "rrrr"},
    {"IntervalNotPositive", [](Contour_Setting& c) { Regular_Lines(c, 0, 0, 30); }, {}, ""},
    {"SlotsInSlotOrder",
     [](Contour_Setting& c) {
         c.Kind = Isoline_Kind::Single_Values;
         // Slots 2 and 5 are filled and the ones between and around them stay empty, adding no
         // level. The result keeps slot order, so 30 comes before 12.5 and is not sorted by value.
         c.Single_Value[2] = 30.0;
         c.Single_Line[2] = Slot_A;
         c.Single_Value[5] = 12.5;
         c.Single_Line[5] = Slot_B;
     },
     {30, 12.5},
     "ab"},
};

class IsolineLevels : public ::testing::TestWithParam<Level_Case> {};

TEST_P(IsolineLevels, LevelsAndPatterns) {
    const Level_Case& c = GetParam();
    Isoline_Data d;
    Contour_Setting& s = d.Setting(d.east);
    s.Lines.Line = Regular;
    s.Lines.Emphasis_Line = Emphasized;
    s.Lines.Strong_Line = Extra;
    // An interval of 0 means no emphasis, so cases that never call Emphasis_Lines expect no e. The
    // case's own changes come after these defaults and override them.
    s.Lines.Emphasis_Interval = 0;
    c.set(s);
    std::vector<double> levels;
    std::vector<Line_Pattern> patterns;
    const int32_t n = Get_Isoline_Levels(d.ad, d.east, d.points, levels, patterns);
    ASSERT_EQ(n, int32_t(c.levels.size()));
    // The loop below uses one index for both lists, so a mismatch has to stop the test here.
    ASSERT_EQ(patterns.size(), levels.size());
    std::string letters;
    for (size_t k = 0; k < levels.size(); ++k) {
        EXPECT_EQ(levels[k], c.levels[k]) << k;  // exactly the decimal level
        letters += Pattern_Letter(patterns[k]);
    }
    EXPECT_EQ(letters, c.patterns);
}

// The case name becomes part of the test name, so it must be unique and, as GoogleTest requires,
// made of ASCII letters, digits or underscores; a new entry must keep to that.
INSTANTIATE_TEST_SUITE_P(Cases, IsolineLevels, ::testing::ValuesIn(Level_Cases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(IsolineLevelsOfClasses, BandKindsTakeTheBoundedClassesLowestFirst) {
    // The stored numbers 2 and 3 stand for painted and hatched bands. Both must give the same
    // lines, since only the filling differs.
    for (int32_t kind : {2, 3}) {
        Isoline_Data d;
        d.Set_Band_Classes(d.east, d.points, kind == 3);
        d.Setting(d.east).Kind = Stored_Isoline_Kind(kind);
        std::vector<double> levels;
        std::vector<Line_Pattern> patterns;
        EXPECT_EQ(Get_Isoline_Levels(d.ad, d.east, d.points, levels, patterns), 3);
        EXPECT_EQ(levels, (std::vector<double>{100, 150, 200}));
        // The band kinds have no patterns of their own for the lines: each takes the regular
        // line's pattern, the red set by Plain_Lines.
        for (const Line_Pattern& p : patterns) EXPECT_EQ(p.Main.Color, kRed_IsolineMode);
    }
}

TEST(IsolineLevelsOfClasses, TooManyLinesAreRefused) {
    Isoline_Data d;
    // A step of 0.001 up to 1000 asks for about a million lines. The answer is -1 with an empty
    // list, distinct from the 0 returned when the settings simply name no level.
    Regular_Lines(d.Setting(d.east), 0, 0.001, 1000);
    std::vector<double> levels;
    std::vector<Line_Pattern> patterns;
    EXPECT_EQ(Get_Isoline_Levels(d.ad, d.east, d.points, levels, patterns), -1);
    EXPECT_TRUE(levels.empty());
    std::vector<Draw_Message> messages;
    const QImage img = d.Draw_Item(d.east, -1, &messages);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Caption, "「東西」は等値線の本数が多すぎるため、描画できません。");
    // A wholly white canvas shows that the refusal happens before anything is drawn.
    EXPECT_EQ(Count_Colour(img, qRgb(255, 255, 255)), kW * kH);
}

// ---- lines ---------------------------------------------------------------------------

TEST(IsolineLines, LevelsAtTheirPlacesInTheirPatterns) {
    Isoline_Data d;
    Contour_Setting& s = d.Setting(d.east);
    s.Lines.Line = Pen(kRed_IsolineMode, 1);
    // Emphasis covers the levels 100 and 200, as 300 is not a level. With the extra value at 150
    // this leaves 50 and 250 red, so each row should cross two red, two blue and one green line.
    Emphasis_Lines(s, 100, 100, 300);
    s.Lines.Emphasis_Line = Pen(kBlue_IsolineMode, 1);
    s.Lines.Strong_Value = 150.0;
    s.Lines.Strong_Line = Pen(kGreen_IsolineMode, 1);
    const QImage img = d.Draw_Item(d.east);
    Keep_Image(img, "isoline_lines");
    for (int y : {60, 275, 490}) {
        const std::vector<int> red = Runs_On_Row(img, y, kRed_IsolineMode), blue = Runs_On_Row(img, y, kBlue_IsolineMode),
                               green = Runs_On_Row(img, y, kGreen_IsolineMode);
        ASSERT_EQ(red.size(), 2u) << y;
        EXPECT_NEAR(red[0], 50, 6) << y;
        EXPECT_NEAR(red[1], 250, 6) << y;
        ASSERT_EQ(blue.size(), 2u) << y;
        EXPECT_NEAR(blue[0], 100, 6) << y;
        EXPECT_NEAR(blue[1], 200, 6) << y;
        ASSERT_EQ(green.size(), 1u) << y;
        EXPECT_NEAR(green[0], 150, 1) << y;  // the middle by symmetry
    }
    // A point layer has no boundaries of its own.
    EXPECT_EQ(Count_Colour(img, Rgb_Of(kBlack)), 0);
}

TEST(IsolineLines, NoLineOfTheLevelsIsTold) {
    Isoline_Data d;
    Set_Dummy_Area(d.ad.Layers[d.points], d.em.cells[4]);
    // The levels 1000, 1010 ... 1990 are few enough to be accepted but lie far above the largest
    // value, 275, so no line can be traced.
    Regular_Lines(d.Setting(d.east), 1000, 10, 2000);
    std::vector<Draw_Message> messages;
    const QImage img = d.Draw_Item(d.east, -1, &messages);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Caption, "該当する等値線が取得できませんでした。\r\n下限値・上限値を変更してください。");
    EXPECT_EQ(messages[0].Text, "");
    // Not even the layer's dummy objects are drawn.
    EXPECT_EQ(Count_Colour(img, qRgb(255, 255, 255)), kW * kH);
    EXPECT_TRUE(d.record.Drawn_Isolines.empty());
}

TEST(IsolineLines, ValuedRowsCountAsDrawnAlsoWhenTheSearchFailsThem) {
    Isoline_Data d;
    Attribute_Data& ad = d.ad;
    // Position of the layer's first object in the shared object table; row r of the layer is entry
    // first + r.
    const int32_t first = ad.Layers[d.points].First_Object;
    // Row 0 missing; rows with x above 150 fail a search condition.
    std::vector<std::string> xs;
    for (int32_t r = 0; r < ad.Layers[d.points].Object_Num; ++r)
        xs.push_back(r == 0 ? "" : std::to_string(25 + 50 * (r % 6)));
    const int32_t item = Add_Value_Item(ad, d.em.map, d.points, "東西欠測", xs, Solo_Mode::Isoline);
    Isoline_Data::Plain_Lines(d.Setting(item), 2);
    ad.Search_Condition_Sets = {{true, d.points, "西"}, {}};
    ad.Search_Condition_Stages.assign(2, {});
    ad.Search_Condition_Stages[0][0] = {1, 0};
    ad.Search_Conditions.assign(2, {});
    // Passes only rows whose 東西 value is below 150, that is the columns at 25, 75 and 125.
    ad.Search_Conditions[0][0][0] = {int16_t(d.east), 0, Comparison_Code::Less, "150"};
    ad.Data_Count.Search_Condition_Set_Num = 1;
    // Row 5 has x = 275. Checking that it really fails keeps the test meaningful: without a
    // working condition the flags below would be set anyway.
    ASSERT_FALSE(Check_Object_Condition(ad, 5, d.points));
    const QImage img = d.Draw_Item(item);
    // The flags are indexed by map object number, not by layer row, so each row is first looked up
    // in the layer's object table. Only row 0, which has no value, may be left unflagged.
    for (int32_t r = 0; r < ad.Layers[d.points].Object_Num; ++r)
        EXPECT_EQ(d.record.Drawn_Object_Flags[size_t(ad.Layer_Objects[size_t(first + r)].Object_Number)], r != 0) << r;
    // The eastern rows still shape the grid: the 250 line is there.
    const std::vector<int> red = Runs_On_Row(img, 275, kRed_IsolineMode);
    // Needed before back(), which is undefined on an empty vector.
    ASSERT_FALSE(red.empty());
    EXPECT_NEAR(red.back(), 250, 6);
}

// ---- the drawn-isoline list and the grid -------------------------------------------

TEST(DrawnIsolines, EveryTracedLineIsListedAlsoOffTheCanvas) {
    Isoline_Data d;
    d.ctx.Map_View.View_Scale = 4;  // only the top left corner of the map is on the canvas
    d.Draw_Item(d.east);
    Contour_Lines traced;
    std::vector<double> levels;
    std::vector<Line_Pattern> patterns;
    Get_Isoline_Levels(d.ad, d.east, d.points, levels, patterns);
    // Traces once more over the mesh the drawing left in the grid, with the same levels. This
    // gives an independent list to compare the record with, entry by entry and in the same order.
    const int32_t n = d.grid.Contour_Mesh.GetContourLines(levels, traced);
    ASSERT_GT(n, 0);
    const std::vector<Drawn_Isoline>& drawn = d.record.Drawn_Isolines;
    ASSERT_EQ(int32_t(drawn.size()), n);
    ASSERT_EQ(d.record.Drawn_Isoline_Points.size(), traced.Points.size());
    for (size_t k = 0; k < drawn.size(); ++k) {
        const Drawn_Isoline& l = drawn[k];
        EXPECT_EQ(l.Layer, d.points);
        EXPECT_EQ(l.Item, d.east);
        // A traced line holds the index of its level, while the record holds the level's value.
        EXPECT_EQ(l.Level, levels[size_t(traced.Lines[k].Level)]);
        EXPECT_EQ(l.Point_Count, traced.Lines[k].Point_Count);
        EXPECT_EQ(l.First_Point, traced.Lines[k].First_Point);
        for (int32_t i = 0; i < l.Point_Count; ++i) {
            const Point_Data& p = d.record.Drawn_Isoline_Points[size_t(l.First_Point + i)];
            EXPECT_EQ(p.X, float(traced.Points[size_t(l.First_Point + i)].X));
            EXPECT_TRUE(p.X >= l.Rect.X1 && p.X <= l.Rect.X2 && p.Y >= l.Rect.Y1 && p.Y <= l.Rect.Y2);
        }
        // North-south lines over the whole extent.
        EXPECT_LT(l.Rect.X2 - l.Rect.X1, 20);
        // Lines run from the top edge of the map to the far edge of the mesh, even though only
        // part of that is on the canvas: the recorded points are not cut at the canvas.
        EXPECT_EQ(l.Rect.Y1, 0);
        EXPECT_FLOAT_EQ(l.Rect.Y2, float(d.grid.Contour_Mesh.Y_Plus() + d.grid.Contour_Mesh.YMesh_Size()));
    }
}

TEST(DrawnIsolines, EachDrawingStartsTheListAnewAndAnOverlayGathersItsItems) {
    Isoline_Data d;
    QImage img = White_Image(kW, kH);
    ASSERT_TRUE(d.Draw_Map_To(img).Drawn);
    const size_t one = d.record.Drawn_Isolines.size();
    ASSERT_EQ(one, 5u);
    ASSERT_TRUE(d.Draw_Map_To(img).Drawn);
    // Still five and not ten, so the whole-map drawing empties the list before it starts.
    EXPECT_EQ(d.record.Drawn_Isolines.size(), one);

    // Both items in one overlay: each entry rebuilds the grid for its item.
    d.ad.OverLay_Stack = {OverLayDataSet{d.points, d.east, 0, Solo_Mode::Isoline, true},
                          OverLayDataSet{d.points, d.north, 0, Solo_Mode::Isoline, true}};
    d.ad.OverLay_Sets = {OverLay_Set{"重ね合わせ", 2, 0, false}};
    d.ad.Data_Info.OverLay_Set_Num = 1;
    d.ad.Data_Info.Current_OverLay_Set = 0;
    d.ad.Data_Count.OverLay_Entry_Num = 2;
    d.ad.Data_Info.Total_Mode = Total_Display::Overlay;
    // The grid still holds 東西 from the drawings above. Declaring it fresh makes the test strict:
    // if the overlay trusted the flag, 南北 would be traced over the wrong grid and its lines would
    // run north-south.
    d.grid.Isoline_Grid_Stale = false;
    ASSERT_TRUE(d.Draw_Map_To(img).Drawn);
    Keep_Image(img, "isoline_overlay");
    const std::vector<Drawn_Isoline>& drawn = d.record.Drawn_Isolines;
    ASSERT_EQ(drawn.size(), 10u);  // levels 50 .. 250 down, then across
    size_t points = 0;
    for (size_t k = 0; k < drawn.size(); ++k) {
        const Drawn_Isoline& l = drawn[k];
        // Points of all lines share one array, so each line must begin where the one before ended,
        // also across the change from the first item to the second.
        EXPECT_EQ(l.First_Point, int32_t(points));
        points += size_t(l.Point_Count);
        const bool across = l.Item == d.north;
        EXPECT_EQ(l.Item, k < 5 ? d.east : d.north) << k;
        if (across)
            EXPECT_LT(l.Rect.Y2 - l.Rect.Y1, 20) << k;
        else
            EXPECT_LT(l.Rect.X2 - l.Rect.X1, 20) << k;
    }
    EXPECT_EQ(points, d.record.Drawn_Isoline_Points.size());
}

TEST(IsolineGridKept, RebuiltOnlyWhenStale) {
    Isoline_Data d;
    d.Draw_Item(d.east);
    EXPECT_FALSE(d.grid.Isoline_Grid_Stale);
    // The grid of "東西" serves "南北" too until it is marked stale.
    d.record.Drawn_Isolines.clear();
    // Draws 南北 with a grid that is not stale, so the lines still run north-south: X extent small,
    // as for 東西. The drawer does not notice a change of item by itself; whoever changes the data
    // must mark the grid stale.
    d.Draw_Item(d.north);
    ASSERT_FALSE(d.record.Drawn_Isolines.empty());
    EXPECT_LT(d.record.Drawn_Isolines[0].Rect.X2 - d.record.Drawn_Isolines[0].Rect.X1, 20);
    Mark_Isoline_Grid_Stale(d.grid);
    // Cleared by hand so that entry 0 below surely belongs to the drawing that follows.
    d.record.Drawn_Isolines.clear();
    d.Draw_Item(d.north);
    ASSERT_FALSE(d.record.Drawn_Isolines.empty());
    EXPECT_LT(d.record.Drawn_Isolines[0].Rect.Y2 - d.record.Drawn_Isolines[0].Rect.Y1, 20);
    EXPECT_FALSE(d.grid.Isoline_Grid_Stale);
}

TEST(IsolineGridKept, DrawingsGivenNoGridEachTraceTheirOwnData) {
    // Two data sets drawn one after the other, neither keeping a grid: the
    // second traces "南北" over a grid of its own, not over the "東西" grid
    // the first drawing left.
    Isoline_Data a, b;
    b.ad.Layers[b.points].Current_Item = b.north;
    for (Isoline_Data* d : {&a, &b}) {
        QImage img = White_Image(kW, kH);
        // The Isoline member is left unset, unlike in Draw_Map_To, so the drawing has to provide
        // its own grid.
        Map_Draw_Data data{d->ad, d->em.map, d->style};
        ASSERT_TRUE(Draw_Map(d->ctx, Map_Draw_Target{Map_Target::Screen, &img, kW, kH}, data, d->record, d->none).Drawn);
    }
    ASSERT_EQ(a.record.Drawn_Isolines.size(), 5u);
    ASSERT_EQ(b.record.Drawn_Isolines.size(), 5u);
    for (size_t k = 0; k < 5; ++k) {
        EXPECT_LT(a.record.Drawn_Isolines[k].Rect.X2 - a.record.Drawn_Isolines[k].Rect.X1, 20) << k;  // north-south
        EXPECT_LT(b.record.Drawn_Isolines[k].Rect.Y2 - b.record.Drawn_Isolines[k].Rect.Y1, 20) << k;  // east-west
    }
}

// ---- bands ---------------------------------------------------------------------------

TEST(IsolineBands, PaintedBandsTakeTheirClassesUnderTheLines) {
    for (bool spline : {false, true}) {
        Isoline_Data d;
        d.Set_Band_Classes(d.east, d.points, false);
        Contour_Setting& s = d.Setting(d.east);
        s.Kind = Isoline_Kind::Painted_Bands;
        s.Spline = spline;
        s.Lines.Line = Pen(kBlack, 1);
        const QImage img = d.Draw_Item(d.east);
        Keep_Image(img, spline ? "isoline_bands_spline" : "isoline_bands");
        const auto* c = Isoline_Data::Band_Colours;
        // Band 0 (below 100) takes the last class, band 3 (from 200) class 0;
        // every pixel well inside a band has its colour, so each band's
        // polygon is simple also where a smoothed line runs backwards in it.
        const int bands[4][2] = {{0, 92}, {108, 142}, {158, 192}, {208, kW}};
        for (int b = 0; b < 4; ++b)
            for (int y = 4; y < kH - 4; y += 7)
                for (int x = bands[b][0]; x < bands[b][1]; x += 3)
                    ASSERT_TRUE(Is_Colour(img, x, y, c[3 - b]))
                        << "spline " << spline << " band " << b << " at " << x << ", " << y;
        // The lines lie over the bands.
        for (int y : {60, 275, 490}) EXPECT_EQ(Runs_On_Row(img, y, kBlack).size(), 3u) << y;
    }
}

// Bent lines: every pixel away from the lines has the colour of the band
// its value lies in (the grid's value interpolated bilinearly), so each
// band closed along the right sides of its lines, those it runs along
// backwards included.
TEST(IsolineBands, BandsAgreeWithTheGridAwayFromTheLines) {
    Isoline_Data d;
    std::vector<std::string> wavy;
    for (int j = 0; j < 11; ++j)
        for (int i = 0; i < 6; ++i)
            wavy.push_back(std::to_string(125 + 90 * std::sin(i * 1.1 + j * 0.7) * std::cos(j * 0.45)));
    const int32_t item = Add_Value_Item(d.ad, d.em.map, d.points, "波", wavy, Solo_Mode::Isoline);
    d.Set_Band_Classes(item, d.points, false);
    Contour_Setting& s = d.Setting(item);
    Isoline_Data::Plain_Lines(s, -1);
    s.Kind = Isoline_Kind::Painted_Bands;
    s.Lines.Line = Pen(kBlack, 0);
    d.ctx.Base_Size = 1000;  // values blend over several points
    const QImage img = d.Draw_Item(item);
    Keep_Image(img, "isoline_bands_wavy");
    const clsMeshContour& mesh = d.grid.Contour_Mesh;
    ASSERT_TRUE(mesh.Has_Grid());
    // Distance between neighbouring nodes: n nodes span n - 1 intervals.
    const double sx = mesh.Xmesh_Size() / (mesh.XMesh_Num() - 1), sy = mesh.YMesh_Size() / (mesh.YMesh_Num() - 1);
    auto value = [&](double x, double y) {
        const double u = (x - mesh.X_plus()) / sx, v = (y - mesh.Y_Plus()) / sy;
        // Clamped to the last but one node, since the interpolation also reads i + 1 and j + 1. A
        // position of u = 2.25 gives i = 2 and fu = 0.25, so node 3 has a quarter of the weight.
        const int i = std::min(int(u), mesh.XMesh_Num() - 2), j = std::min(int(v), mesh.YMesh_Num() - 2);
        const double fu = u - i, fv = v - j;
        return (1 - fu) * (1 - fv) * mesh.GetMeshValue(i, j) + fu * (1 - fv) * mesh.GetMeshValue(i + 1, j) +
               (1 - fu) * fv * mesh.GetMeshValue(i, j + 1) + fu * fv * mesh.GetMeshValue(i + 1, j + 1);
    };
    // Looks for line colour in the 7 by 7 pixels around the point, cut at the canvas edge. Such
    // pixels are skipped because there the interpolated value and the drawn line may disagree on
    // the side.
    auto near_line = [&](int x, int y) {
        for (int v = std::max(0, y - 3); v <= std::min(kH - 1, y + 3); ++v)
            for (int u = std::max(0, x - 3); u <= std::min(kW - 1, x + 3); ++u)
                if (Is_Colour(img, u, v, kBlack)) return true;
        return false;
    };
    const double levels[3] = {100, 150, 200};
    int checked = 0, wrong = 0;
    for (int y = 1; y < kH - 1; y += 2)
        for (int x = 1; x < kW - 1; x += 2) {
            if (near_line(x, y)) continue;
            const double v = value(x + 0.5, y + 0.5);
            // Counts the levels the value has reached, using the same small offset the mesh class
            // adds to levels. A value of 160 passes 100 and 150 but not 200, so band 2, which
            // takes class 3 - 2 = 1, the one from 150.
            int band = 0;
            while (band < 3 && levels[band] + clsMeshContour::Level_Offset <= v) ++band;
            ++checked;
            wrong += !Is_Colour(img, x, y, Isoline_Data::Band_Colours[3 - band]);
        }
    // Guards against passing by skipping: at least an eighth of the canvas must have been
    // compared. Up to one pixel in 500 may still differ.
    EXPECT_GT(checked, kW * kH / 8);
    EXPECT_LT(wrong, checked / 500) << wrong << " of " << checked;
    // More lines than twice the three levels, so the data really produced levels broken into
    // several separate lines.
    EXPECT_GT(d.record.Drawn_Isolines.size(), 6u);
}

TEST(IsolineBands, HatchedBands) {
    Isoline_Data d;
    d.Set_Band_Classes(d.east, d.points, true);
    Contour_Setting& s = d.Setting(d.east);
    s.Kind = Isoline_Kind::Hatched_Bands;
    s.Lines.Line = Pen(kBlack, 1);
    const QImage img = d.Draw_Item(d.east);
    Keep_Image(img, "isoline_hatch");
    const auto* c = Isoline_Data::Band_Colours;
    const int bands[4][2] = {{0, 92}, {108, 142}, {158, 192}, {208, kW}};
    for (int b = 0; b < 4; ++b) {
        const int area = (bands[b][1] - bands[b][0]) * kH;
        // The band's own colour must cover more than a twentieth of it, and white more than a
        // fifth, which excludes both missing and solid filling. No pixel of another class is
        // tolerated, so hatching must stop at the band's edge.
        const int own = Count_In(img, c[3 - b], bands[b][0], 0, bands[b][1], kH);
        EXPECT_GT(own, area / 20) << b;
        // Hatch lines with white between them.
        EXPECT_GT(Count_In(img, RGB_Color(255, 255, 255), bands[b][0], 0, bands[b][1], kH), area / 5) << b;
        for (int other = 0; other < 4; ++other)
            if (other != 3 - b) {
                EXPECT_EQ(Count_In(img, c[other], bands[b][0], 0, bands[b][1], kH), 0) << b;
            }
    }
}

TEST(IsolineBands, TheReferenceMapLiesOverTheBands) {
    Isoline_Data d;
    d.Set_Band_Classes(d.east, d.points, false);
    d.Setting(d.east).Kind = Isoline_Kind::Painted_Bands;
    Set_Dummy_Area(d.ad.Layers[d.points], d.em.cells[6]);  // its bottom edge runs along y = 300
    const QImage img = d.Draw_Item(d.east);
    for (int x = 2; x < 98; ++x) ASSERT_TRUE(Is_Colour(img, x, 300, kBlack)) << x;
    // A point inside the dummy area and in the lowest band keeps its band colour: the area adds
    // its outline without filling over the band.
    EXPECT_TRUE(Is_Colour(img, 20, 250, Isoline_Data::Band_Colours[3]));
}

// ---- confined to areas ---------------------------------------------------------------

TEST(IsolineInside, OnAnAreaLayerOnlyInsideItsAreas) {
    for (bool inside : {false, true}) {
        Isoline_Data d;
        const int32_t item = d.Mesh_Item();
        d.Setting(item, 0).Inside_Only = inside;
        const QImage img = d.Draw_Item(item, 0);
        Keep_Image(img, inside ? "isoline_inside" : "isoline_outside");
        // The mesh cells end at y = 300, but the grid goes on below them, so unconfined lines
        // continue there. The 5 pixels on either side of the edge are left out of both counts.
        const int below = Count_In(img, kRed_IsolineMode, 0, 305, kW, kH);
        // A square in the middle of the mesh that belongs to none of the layer's areas. Unconfined
        // lines cross it; confined ones must leave it empty.
        const int hole = Count_In(img, kRed_IsolineMode, 134, 134, 167, 167);
        EXPECT_GT(Count_In(img, kRed_IsolineMode, 0, 0, kW, 295), 500) << inside;
        if (inside) {
            EXPECT_EQ(below, 0);
            EXPECT_EQ(hole, 0);
        } else {
            EXPECT_GT(below, 500);
            EXPECT_GT(hole, 20);
        }
    }
}

TEST(IsolineInside, OnAPointLayerOnlyInsideItsDummyAreas) {
    Isoline_Data d;
    Set_Dummy_Area(d.ad.Layers[d.points], d.em.cells[0]);
    d.Setting(d.east).Inside_Only = true;
    const QImage img = d.Draw_Item(d.east);
    Keep_Image(img, "isoline_dummy_area");
    // Cell 0 reaches from (0, 0) to the inner node near (100, 100); the
    // 50 line crosses it, the others lie outside.
    EXPECT_GT(Count_In(img, kRed_IsolineMode, 0, 0, 100, 90), 60);
    EXPECT_EQ(Count_In(img, kRed_IsolineMode, 0, 115, kW, kH), 0);
    EXPECT_EQ(Count_In(img, kRed_IsolineMode, 115, 0, kW, kH), 0);
    // The point layer has no outlines, so black can only come from the dummy object.
    EXPECT_GT(Count_Colour(img, Rgb_Of(kBlack)), 300);  // the dummy area itself
}

TEST(IsolineInside, TheLayersClipAndTheInsideClipTogether) {
    Isoline_Data d;
    const int32_t item = d.Mesh_Item();
    d.Setting(item, 0).Inside_Only = true;
    // A dummy area from y = 250 beyond the mesh to y = 400 clips the mesh
    // layer; its own areas clip the lines once more.
    Map_Data& m = d.em.map;
    // The first point is repeated at the end to close the frame, and its rectangle is set before
    // the polygon object is built on it.
    const int32_t frame = Add_Line(m, {{20, 250}, {280, 250}, {280, 400}, {20, 400}, {20, 250}}, 0);
    Set_Line_Rect(m, frame);
    const int32_t area = Add_Object(m, 0, "枠", Shape_Polygon, {Always(frame)}, {150, 325});
    Set_All_Object_Rect(m);
    Layer_Data& ly = d.ad.Layers[0];
    Set_Dummy_Area(ly, area);
    ly.Dummy_Clip = true;
    std::vector<Draw_Message> messages;
    const QImage img = d.Draw_Item(item, 0, &messages);
    Keep_Image(img, "isoline_two_clips");
    EXPECT_TRUE(messages.empty());
    // The frame begins at y = 250 and x = 20 and the mesh ends at y = 300, so lines may appear
    // only in the overlap. The three checks below allow two pixels at the top and bottom edges; if
    // either clip replaced the other, one of them would find red.
    EXPECT_GT(Count_In(img, kRed_IsolineMode, 20, 250, 200, 300), 40);
    EXPECT_EQ(Count_In(img, kRed_IsolineMode, 0, 0, kW, 248), 0);
    EXPECT_EQ(Count_In(img, kRed_IsolineMode, 0, 302, kW, kH), 0);
    EXPECT_EQ(Count_In(img, kRed_IsolineMode, 0, 0, 19, kH), 0);
}

// ---- targets -------------------------------------------------------------------------

TEST(IsolineTargets, ScreenPdfAndSvgAgree) {
    // Comparing the PDF and SVG output depends on tools outside the test; without them the test
    // stops here instead of failing later in an unclear way.
    ASSERT_TRUE(Target_Tools_Present());
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's files.
    const fs::path dir = fs::path(Temp_Dir()) / ("zv_isoline_targets_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    struct Case {
        const char* name;
        std::function<void(Isoline_Data&)> set;
    };
    auto mesh_item = [](Isoline_Data& d, int32_t kind) {
        const int32_t item = d.Mesh_Item();
        d.Set_Band_Classes(item, 0, kind == 3);
        Contour_Setting& s = d.Setting(item, 0);
        s.Kind = Stored_Isoline_Kind(kind);
        s.Inside_Only = true;
        s.Spline = true;
        s.Lines.Line = Pen(kBlack, 0);
        d.ad.Data_Info.Current_Layer = 0;
        d.ad.Layers[0].Current_Item = item;
    };
    const std::vector<Case> cases = {
        {"lines",
         [](Isoline_Data& d) {
             Contour_Setting& s = d.Setting(d.east);
             Emphasis_Lines(s, 100, 100, 300);
             s.Lines.Emphasis_Line = Pen(kBlue_IsolineMode, 3);
             s.Spline = true;
         }},
        {"values",
         [](Isoline_Data& d) {
             Contour_Setting& s = d.Setting(d.north);
             s.Kind = Isoline_Kind::Single_Values;
             // Both values lie within the 25 to 525 range of 南北, so each slot yields a line, and
             // the two differ in colour and width.
             s.Single_Value[0] = 120.0;
             s.Single_Line[0] = Pen(kGreen_IsolineMode, 2);
             s.Single_Value[1] = 400.0;
             s.Single_Line[1] = Pen(kBlue_IsolineMode, 1);
             d.ad.Layers[d.points].Current_Item = d.north;
         }},
        {"painted_bands", [&](Isoline_Data& d) { mesh_item(d, 2); }},
        {"hatched_bands", [&](Isoline_Data& d) { mesh_item(d, 3); }},
    };
    for (const Case& c : cases) {
        // One data set per target, so the three records remain available for comparison and no
        // drawing reuses another's grid.
        Isoline_Data screen_data, pdf_data, svg_data;
        for (Isoline_Data* d : {&screen_data, &pdf_data, &svg_data}) c.set(*d);
        // Set after the case's own settings, and only for the PDF: the screen and SVG drawings
        // keep the default zoom.
        pdf_data.ctx.Map_View.Print_Zoom = 10;
        Expect_Targets_Agree(c.name, dir, "isoline_display_", [&](const Map_Draw_Target& t) {
            Isoline_Data& d = t.Kind == Map_Target::Screen    ? screen_data
                              : t.Kind == Map_Target::Printer ? pdf_data
                                                              : svg_data;
            // Only fills the parameter; the target brings its own device, so nothing is drawn on
            // this image.
            QImage unused;
            return d.Draw_Map_To(unused, t);
        });
        // All three traced the same lines.
        EXPECT_EQ(pdf_data.record.Drawn_Isolines.size(), screen_data.record.Drawn_Isolines.size()) << c.name;
        EXPECT_EQ(svg_data.record.Drawn_Isolines.size(), screen_data.record.Drawn_Isolines.size()) << c.name;
    }
    // The output stays on disk when a keep directory is set, so the files can be looked at
    // afterwards.
    if (Keep_Dir().empty()) fs::remove_all(dir);
}

}  // namespace
