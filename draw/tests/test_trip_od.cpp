// Movement data and origin-destination lines: the cut of a subject's rows
// to the period with the interpolated ends of the moves, subjects of one
// row, the date labels of the cube, stays side by side, the drawings of the
// three kinds; the control points of bent lines, the origin skipped, bent
// lines and arrow heads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "draw/od_lines.h"
#include "draw/trip_draw.h"
#include "engine_fixture.h"
#include "mapdata/dates.h"
#include "styles/style_presets.h"

using namespace engine_test;

namespace {

const double T0 = Make_DateTime(2020, 1, 1, 0, 0);

std::string Time_Text(double days) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", T0 + days);
    return buf;
}

struct Stay {
    const char* subject;
    int station;                // -1: no place
    double arrival, departure;  // days after T0; NAN missing
};

// A definition layer of the subjects and a movement data layer of the
// stays; the stations moved to (50, 100), (150, 300) and (250, 500).
struct Trip_Data : Engine_Data {
    int32_t def = -1, trip = -1;
    explicit Trip_Data(const std::vector<Stay>& stays) {
        const Point_Data at[3] = {{50, 100}, {150, 300}, {250, 500}};
        for (int k = 0; k < 3; ++k) {
            em.map.Object_Data[em.stations[k]].Center[0].X = at[k].X;
            em.map.Object_Data[em.stations[k]].Center[0].Y = at[k].Y;
        }
        std::vector<std::string> subjects;
        for (const Stay& s : stays)
            if (std::find(subjects.begin(), subjects.end(), s.subject) == subjects.end()) subjects.push_back(s.subject);
        def = Add_Engine_Layer(ad, em.map, "主体", Layer_Trip_Definition, std::vector<int32_t>(subjects.size(), 0));
        for (size_t i = 0; i < subjects.size(); ++i)
            ad.Layer_Objects[ad.Layers[def].First_Object + i].Name = subjects[i];
        trip = Add_Engine_Layer(ad, em.map, "移動", Layer_Trip_Data, std::vector<int32_t>(stays.size(), 0));
        std::vector<std::string> place, arr, dep;
        for (size_t r = 0; r < stays.size(); ++r) {
            const Stay& s = stays[r];
            Layer_Object& o = ad.Layer_Objects[ad.Layers[trip].First_Object + r];
            o.Name = std::string(s.subject) + "\t駅";
            o.Object_Number =
                static_cast<int32_t>(std::find(subjects.begin(), subjects.end(), s.subject) - subjects.begin());
            place.push_back(s.station < 0 ? "" : std::to_string(em.stations[s.station]));
            arr.push_back(std::isnan(s.arrival) ? "" : Time_Text(s.arrival));
            dep.push_back(std::isnan(s.departure) ? "" : Time_Text(s.departure));
        }
        Add_Value_Item(ad, em.map, trip, "場所", place, Solo_Mode::Paint);
        Add_Value_Item(ad, em.map, trip, "到着", arr, Solo_Mode::Paint);
        Add_Value_Item(ad, em.map, trip, "出発", dep, Solo_Mode::Paint);
        Period(1.5, 4.5);
        style.Trip_Style.Move_Line = Set_LinePattern_Color_Width(Line_Pattern{}, RGB_Color(200, 0, 0), 1);
        style.Trip_Style.Stay_Line = Set_LinePattern_Color_Width(Line_Pattern{}, RGB_Color(0, 0, 200), 1);
        style.Trip_Style.Start_End_Marks = 0;
    }
    void Period(double a, double b) {
        record.Trip_Period_Start = T0 + a;
        record.Trip_Period_End = T0 + b;
    }
    // A movement dataset of the layer.
    TripDataSet& Add_Set(Trip_Graph kind) {
        TripDataSet t;
        t.Title = "移動" + std::to_string(Stored_Number(kind));
        t.Graph_Mode = kind;
        t.Start_Time = record.Trip_Period_Start;
        t.End_Time = record.Trip_Period_End;
        t.Stay_Item = t.Move_Item = 1;
        ad.Trip_DataSets = {t};
        ad.Layers[trip].Trip = {0, 0, 1};
        return ad.Trip_DataSets[0];
    }
    std::vector<Trip_Segment> Segments(int32_t dataset = -1) {
        std::vector<Trip_Segment> s;
        Render(*this, [&](Map_Draw_Pass& p) { s = Make_Trip_Segments(p, trip, dataset); });
        return s;
    }
};

const Stay kA[] = {{"A", 0, 0, 1}, {"A", 1, 2, 3}, {"A", 2, 4, 5}};

std::string Points(const Device_Point p[2]) {
    return std::to_string(p[0].X) + "," + std::to_string(p[0].Y) + "-" + std::to_string(p[1].X) + "," +
           std::to_string(p[1].Y);
}

}  // namespace

TEST(TripCut, RowsAreCutToThePeriod) {
    struct Case {
        const char* name;
        std::vector<Stay> stays;
        double start, end;
        bool any;
        int first, last;
        bool entering, leaving;
    };
    const std::vector<Case> cases = {
        {"entering and ending with a stay", {kA[0], kA[1], kA[2]}, 1.5, 4.5, true, 0, 2, true, false},
        {"all inside", {kA[0], kA[1], kA[2]}, 0, 9, true, 0, 2, false, false},
        {"a stay spans the start", {kA[0], kA[1], kA[2]}, 2.5, 9, true, 1, 2, false, false},
        {"leaving before the end", {kA[0], kA[1], kA[2]}, 0, 3.5, true, 0, 1, false, true},
        {"a move across both ends", {{"B", 0, 0, 1}, {"B", 2, 5, 6}}, 1.5, 4.5, true, 0, 0, true, true},
        {"before the period", {{"D", 0, 0, 1}}, 1.5, 4.5, false, 0, 0, false, false},
        {"after the period", {{"D", 0, 5, 6}}, 1.5, 4.5, false, 0, 0, false, false},
        {"rows without a place or times first",
         {{"E", -1, 0, 1}, {"E", 1, NAN, NAN}, {"E", 2, 2, 3}},
         0,
         9,
         true,
         2,
         2,
         false,
         false},
        {"a missing departure reads the arrival", {{"F", 0, 2, NAN}}, 1.5, 4.5, true, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        Trip_Data d(c.stays);
        const int32_t n = static_cast<int32_t>(c.stays.size());
        const Trip_Cut cut = Cut_Trip_Rows(d.ad, d.trip, 0, n, T0 + c.start, T0 + c.end);
        EXPECT_EQ(cut.Any, c.any) << c.name;
        if (!c.any || !cut.Any) continue;
        EXPECT_EQ(cut.First, c.first) << c.name;
        EXPECT_EQ(cut.Last, c.last) << c.name;
        EXPECT_EQ(cut.Entering, c.entering) << c.name;
        EXPECT_EQ(cut.Leaving, c.leaving) << c.name;
    }
}

TEST(TripSegments, MovesAreCutAtThePlacesInterpolatedInTime) {
    // A enters the period on its first move and ends with a stay; B's one
    // move crosses both ends; C's last stay reaches past the end (no move out).
    Trip_Data d({kA[0], kA[1], kA[2], {"B", 0, 0, 1}, {"B", 2, 5, 6}, {"C", 1, 2, 3}, {"C", 0, 4, 6}});
    const std::vector<Trip_Segment> s = d.Segments();
    ASSERT_EQ(s.size(), 6u);
    struct Want {
        int row;
        bool stay, move, start, end;
        std::string move_points;
    };
    const std::vector<Want> want = {
        {0, false, true, true, false, "100,200-150,300"},  // from the middle of st0-st1 at 1.5
        {1, true, true, false, false, "150,300-250,500"}, {2, true, false, false, true, ""},
        {3, false, true, true, true, "75,150-225,450"},  // 1/8 and 7/8 of the way
        {5, true, true, true, false, "150,300-50,100"},   {6, true, false, false, true, ""},
    };
    for (size_t i = 0; i < want.size(); ++i) {
        const Trip_Segment& g = s[i];
        EXPECT_EQ(g.Row, want[i].row) << i;
        EXPECT_EQ(g.Stay_Shown, want[i].stay) << i;
        EXPECT_EQ(g.Move_Shown, want[i].move) << i;
        EXPECT_EQ(g.Start_Mark, want[i].start) << i;
        EXPECT_EQ(g.End_Mark, want[i].end) << i;
        if (g.Move_Shown) {
            EXPECT_EQ(Points(g.Move), want[i].move_points) << i;
        }
    }
    // Without the 3-D view a stay is a point at its place.
    EXPECT_EQ(Points(s[1].Stay), "150,300-150,300");
}

TEST(TripSegments, TheLastRowIsASubjectOfItsOwn) {
    // E's only stay is the layer's last row: it is not joined to D, whose
    // stay would then move to E's place.
    Trip_Data d({{"D", 0, 2, 3}, {"E", 2, 3.5, 4}});
    const std::vector<Trip_Segment> s = d.Segments();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_FALSE(s[0].Move_Shown);
    EXPECT_TRUE(s[1].Stay_Shown && s[1].Start_Mark && s[1].End_Mark);
    std::vector<std::string> names;
    EXPECT_EQ(Get_Trip_Subjects(d.ad, d.trip, names), 2);
    EXPECT_EQ(names, (std::vector<std::string>{"D", "E"}));
}

TEST(TripSegments, SubjectsChosenByTheDataset) {
    Trip_Data d({kA[0], kA[1], kA[2], {"C", 1, 2, 3}, {"C", 0, 4, 6}});
    TripDataSet& t = d.Add_Set(Trip_Graph::Blank_Map);
    t.Subjects = "C";
    t.Subject_Limit = true;  // only C
    std::vector<Trip_Segment> s = d.Segments(0);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].Row, 3);
    d.ad.Trip_DataSets[0].Subject_Limit = false;  // all but C
    s = d.Segments(0);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].Row, 0);
    // Without a dataset every subject is drawn.
    EXPECT_EQ(d.Segments(-1).size(), 5u);
}

TEST(TripSegments, OverlappingStaysStandSideBySideInTheCube) {
    Trip_Data d({{"A", 1, 2, 3}, {"A", 0, 3.2, 3.4}, {"A", 1, 3.5, 4}, {"B", 1, 2, 3}, {"C", 1, 2, 3}});
    d.ctx.View_3D.On = -1;
    d.ctx.View_3D.Zoom = 100;  // no turn: the ground is the map
    d.ctx.Base_Size = 1000;    // 0.4 % is 4 pixels
    d.style.Trip_Style.Path_Height = 10;
    d.style.Trip_Style.Overlap_Shift = -1;
    d.style.Trip_Style.Ground_Stay_Points = -1;
    const std::vector<Trip_Segment> s = d.Segments();
    ASSERT_EQ(s.size(), 5u);
    // A first at the place; its later stay there keeps the point.
    EXPECT_EQ(s[0].Ground_Stay, (Device_Point{150, 300}));
    EXPECT_EQ(s[2].Ground_Stay, s[0].Ground_Stay);
    for (int i : {3, 4}) {
        const double dx = s[i].Ground_Stay.X - 150, dy = s[i].Ground_Stay.Y - 300;
        EXPECT_LE(std::hypot(dx, dy), 4.0 + 1) << i;  // on the first ring, 0.4 % of the base size
    }
    // The same drawing places them the same way again.
    const std::vector<Trip_Segment> again = d.Segments();
    EXPECT_EQ(again[3].Ground_Stay, s[3].Ground_Stay);
    // The stay rises with its time: the departure higher than the arrival.
    EXPECT_NE(s[0].Stay[0], s[0].Stay[1]);
}

TEST(TripLabels, DatesByTheSpanOfThePeriod) {
    const double t = Make_DateTime(2020, 4, 1, 9, 5);
    EXPECT_EQ(Trip_Time_Label(t, 400), "2020年4月");
    EXPECT_EQ(Trip_Time_Label(t, 365), "2020年4月1日");
    EXPECT_EQ(Trip_Time_Label(t, 2), "2020年4月1日");
    EXPECT_EQ(Trip_Time_Label(t, 1), "2020年4月1日9時5分");
    EXPECT_EQ(Trip_Time_Label(t, 0.25), "2020年4月1日9時5分");
}

TEST(TripDrawing, PlainLinesAndStayMarksByClass) {
    Trip_Data d({kA[0], kA[1], kA[2]});
    d.Add_Set(Trip_Graph::Blank_Map);
    QImage img = Render(d, [&](Map_Draw_Pass& p) { Draw_Trip_Set(p, d.trip, 0); });
    Keep_Image(img, "trip_plain");
    EXPECT_TRUE(Is_Colour(img, 125, 250, RGB_Color(200, 0, 0)));  // A's first move, cut
    EXPECT_TRUE(Is_White(img, 75, 150));                          // before the period
    EXPECT_TRUE(Is_Colour(img, 200, 400, RGB_Color(200, 0, 0)));
    EXPECT_EQ(Count_Colour(img, Rgb_Of(RGB_Color(0, 0, 200))), 0);  // no stays without the 3-D view

    // Kind 2: stays marked in the class colour of an item, moves by another.
    const int32_t cls = Add_Class_Item(d.ad, d.em.map, d.trip, "区分", {"a", "b", "c"}, Solo_Mode::Paint);
    TripDataSet& t = d.Add_Set(Trip_Graph::Layer_Items);
    t.Stay_Item = cls + 2;
    t.Move_Item = cls + 2;
    d.ad.Layers[d.trip].Object_Mark.Font.Size = 10;
    img = Render(d, [&](Map_Draw_Pass& p) { Draw_Trip_Set(p, d.trip, 0); });
    Keep_Image(img, "trip_by_item");
    EXPECT_TRUE(Is_Colour(img, 150, 300, Class_Colours[1]));  // row 1's stay mark
    EXPECT_TRUE(Is_Colour(img, 250, 500, Class_Colours[2]));
    EXPECT_TRUE(Is_Colour(img, 125, 250, Class_Colours[0]));  // row 0's move
    EXPECT_TRUE(Is_Colour(img, 200, 400, Class_Colours[1]));
    EXPECT_TRUE(Is_White(img, 50, 100));  // row 0's stay lies before the period
}

// ---- origin-destination lines ---------------------------------------------------------

TEST(ODCurve, ControlPointsOfABentLine) {
    struct Case {
        const char* name;
        float bx, by, ox, oy, tx, ty;
        Point_Data p1, p2;
    };
    const std::vector<Case> cases = {
        {"foot outside the segment", 15, 5, 0, 0, 10, 0, {15, 5}, {15, 5}},
        {"horizontal", 4, 3, 0, 0, 10, 0, {1, 3}, {7, 3}},
        {"horizontal the other way", 4, 3, 10, 0, 0, 0, {1, 3}, {7, 3}},
        {"vertical", 3, 4, 0, 0, 0, 10, {3, 1}, {3, 7}},
        {"slanting: P1 towards the destination", 2, 6, 0, 0, 10, 10, {5, 9}, {-1, 3}},
    };
    for (const Case& c : cases) {
        const auto p = Get_OD_Curve_Points(c.bx, c.by, c.ox, c.oy, c.tx, c.ty);
        EXPECT_FLOAT_EQ(p[0].X, c.tx) << c.name;
        EXPECT_FLOAT_EQ(p[0].Y, c.ty) << c.name;
        EXPECT_NEAR(p[1].X, c.p1.X, 1e-4) << c.name;
        EXPECT_NEAR(p[1].Y, c.p1.Y, 1e-4) << c.name;
        EXPECT_NEAR(p[2].X, c.p2.X, 1e-4) << c.name;
        EXPECT_NEAR(p[2].Y, c.p2.Y, 1e-4) << c.name;
        EXPECT_FLOAT_EQ(p[3].X, c.ox) << c.name;
        EXPECT_FLOAT_EQ(p[3].Y, c.oy) << c.name;
        EXPECT_EQ(p[4].X, 0);
        EXPECT_EQ(p[4].Y, 0);
    }
}

namespace {

// Lines from station 1 at (50, 100) to station 2 at (250, 100) and
// station 3 at (250, 400), in the colours of classes b and c.
struct OD_Data : Engine_Data {
    int32_t item;
    OD_Data() {
        const Point_Data at[3] = {{50, 100}, {250, 100}, {250, 400}};
        for (int k = 0; k < 3; ++k) {
            em.map.Object_Data[em.stations[k]].Center[0].X = at[k].X;
            em.map.Object_Data[em.stations[k]].Center[0].Y = at[k].Y;
        }
        item = Add_Class_Item(ad, em.map, 2, "流動", {"a", "b", "c"}, Solo_Mode::Line);
        LineShape_Setting& s = Get_Item_Ref(ad, item, 2).Settings.Line_Settings;
        s.Origin_Layer = 2;
        s.Origin_Object = 0;
        s.Arrow = Program_Style_Presets.Default_Arrow_Info;
    }
    LineShape_Setting& Set() { return Get_Item_Ref(ad, item, 2).Settings.Line_Settings; }
    QImage Draw() {
        return Render(*this, [&](Map_Draw_Pass& p) { Draw_OD_Line_Mode(p, item, 2); });
    }
};

int Count_In(const QImage& img, int x1, int y1, int x2, int y2, int32_t c) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += Is_Colour(img, x, y, c);
    return n;
}

}  // namespace

TEST(ODLines, FromTheOriginToEveryOtherRow) {
    OD_Data d;
    QImage img = d.Draw();
    Keep_Image(img, "od_straight");
    EXPECT_TRUE(Is_Colour(img, 150, 100, Class_Colours[1]));
    EXPECT_TRUE(Is_Colour(img, 150, 250, Class_Colours[2]));      // the middle of the diagonal
    EXPECT_FALSE(d.record.Drawn_Object_Flags[d.em.stations[0]]);  // the origin is no destination
    EXPECT_TRUE(d.record.Drawn_Object_Flags[d.em.stations[2]]);

    // The origin as the layer's first dummy object (row = object count).
    d.ad.Layers[2].Dummy_Objects = {Dummy_Object{d.em.cells[4], "中央", {}}};
    d.ad.Layers[2].Dummy_Num = 1;
    d.Set().Origin_Object = 3;
    img = d.Draw();
    Keep_Image(img, "od_from_dummy");
    // From the centre cell's point (150, 120) to station 1 at (50, 100).
    EXPECT_TRUE(Is_Colour(img, 100, 110, Class_Colours[0]));
    EXPECT_TRUE(d.record.Drawn_Object_Flags[d.em.stations[0]]);
}

TEST(ODLines, BentLinesAndArrowHeads) {
    OD_Data d;
    const QImage straight = d.Draw();
    d.ad.Curve_Stack = {Curve_Entry{2, 2, d.item, 100, 350}};
    d.ad.Data_Count.Curve_Num = 1;
    QImage bent = d.Draw();
    Keep_Image(bent, "od_bent");
    EXPECT_TRUE(Is_White(bent, 150, 250));  // no longer straight
    // The curve bows to the lower left of the diagonal.
    EXPECT_GT(Count_In(bent, 60, 200, 180, 380, Class_Colours[2]), 30);
    EXPECT_EQ(Count_In(straight, 60, 300, 130, 380, Class_Colours[2]), 0);
    EXPECT_TRUE(Is_Colour(bent, 150, 100, Class_Colours[1]));  // the straight one stays

    // A filled head at the destination.
    d.Set().Arrow.End_On = true;
    d.Set().Arrow.Arrow_Type = 1;
    d.Set().Arrow.Width_Plus = 10;
    const QImage head = d.Draw();
    Keep_Image(head, "od_arrow");
    EXPECT_GT(Count_In(head, 230, 90, 250, 110, Class_Colours[1]),
              Count_In(bent, 230, 90, 250, 110, Class_Colours[1]) + 20);
    EXPECT_GT(Count_In(head, 235, 375, 255, 400, Class_Colours[2]),
              Count_In(bent, 235, 375, 255, 400, Class_Colours[2]) + 20);
}

TEST(ODLines, MissingValuesAreNeverDrawn) {
    OD_Data d;
    d.item = Add_Class_Item(d.ad, d.em.map, 2, "欠損", {"a", "b", ""}, Solo_Mode::Line);
    d.Set().Origin_Layer = 2;
    d.Set().Origin_Object = 0;
    d.style.Missing_Legend.Show = -1;
    const QImage img = d.Draw();
    EXPECT_TRUE(Is_White(img, 150, 250));
    EXPECT_FALSE(d.record.Drawn_Object_Flags[d.em.stations[2]]);
}
