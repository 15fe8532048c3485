// Hit tests on the drawing engine's small map (map units are pixels).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "attrdata/layer_indexes.h"
#include "draw/od_lines.h"
#include "mapdata/projection.h"
#include "output/hit_test.h"
#include "output/object_popup.h"
#include "output/tests/output_fixture.h"

namespace {

using namespace output_test;

// The order in the constructor matters: the extra station is added first, then the object
// rectangles are computed, the layer is built on the station, the drawn flags are sized to the
// final object count, and the spatial index comes last because it covers the finished layers.
// Tests call Env() anew for each query after changing the data.
struct Hit_Data : Engine_Data {
    Layer_Indexes ix;
    std::vector<Point_Data> legends{Point_Data{}};
    int32_t near_station = -1;  // 6 map units right of station 1
    int32_t points_layer = -1;  // rows: station 1, station 1, the near station
    Hit_Data() {
        near_station = Add_Object(em.map, 2, "駅X", Shape_Point, {}, {56, 500});
        Set_All_Object_Rect(em.map);
        // Rows 0 and 1 name the same map object, which makes an exact tie at distance 0; row 2 is
        // the station 6 units to the right.
        points_layer = Add_Engine_Layer(ad, em.map, "点", Layer_Point, {em.stations[0], em.stations[0], near_station});
        // The flags are indexed by map object number, not by layer row, so a test that hides an
        // object must go through em.stations, em.cells or near_station. Hiding station 1 therefore
        // hides rows 0 and 1 together.
        record.Drawn_Object_Flags.assign(size_t(em.map.Current_Map_Info.Object_Num), true);
        Index();
    }
    void Index() { Make_Layer_SpatialIndex(ix, ad, em.map, em.map.Current_Map_Info.Extent); }
    Hit_Test_Env Env() { return Hit_Test_Env{ad, em.map, ctx, style, legends, record, &ix.Layer_SpatialIndex}; }
};

TEST(HitTest, PointTiesAndUndrawnNearest) {
    // Station 1 is at x 50 and the near station at x 56. At 52 the distances are 2 and 4 px: the
    // hidden station 1 still wins the search and the answer is then -1, with no fallback to row 2.
    // At 55 they are 5 and 1 px, so row 2 is found although station 1 is hidden. At 80 the nearest
    // is 24 px away, past the limit of 10.
    struct Case {
        const char* what;
        bool first_drawn, near_drawn;
        float x;
        int32_t row;
    } cases[] = {
        {"equal points: the first drawn row", true, true, 50, 0},
        {"the nearest undrawn: nothing, though a drawn point is 4 px off", false, true, 52, -1},
        {"nearer to the other point", false, true, 55, 2},
        {"beyond 10 px", true, true, 80, -1},
    };
    for (const Case& c : cases) {
        Hit_Data d;
        d.record.Drawn_Object_Flags[size_t(d.em.stations[0])] = c.first_drawn;
        d.record.Drawn_Object_Flags[size_t(d.near_station)] = c.near_drawn;
        EXPECT_EQ(NearestObject(d.Env(), c.x, 500, d.points_layer), c.row) << c.what;
    }
}

TEST(HitTest, AreasLinesAndTheirRules) {
    Hit_Data d;
    // Layer 0 holds the cells, which are hit by containment, and layer 1 the roads, which are hit
    // by distance. At (150, 352) the pointer lies on road 3, so row 2 beats the lower rows 0 and 1
    // at 2 px. On a shared line the distances are equal and the lower row stays.
    struct Case {
        const char* what;
        int32_t layer;
        float x, y;
        int32_t row;
    } cases[] = {
        {"inside the first cell", 0, 40, 40, 0},
        {"inside the hole of the centre cell", 0, 150, 150, -1},
        {"centre cell around its hole", 0, 150, 120, 4},
        {"outside every cell", 0, 150, 320, -1},
        {"road 1", 1, 100, 345, 0},
        {"on road 3, 2 px from roads 1 and 2: strictly nearer wins", 1, 150, 352, 2},
        {"a line shared by roads 2 and 4: the first", 1, 225, 353, 1},
        {"20 px away", 1, 100, 330, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(NearestObject(d.Env(), c.x, c.y, c.layer), c.row) << c.what;
    d.record.Drawn_Object_Flags[size_t(d.em.cells[0])] = false;
    EXPECT_EQ(NearestObject(d.Env(), 40, 40, 0), -1) << "an area not drawn";
    // The road runs at y 350, so this point is 6 px off and within the 10 px limit. The limit is
    // in screen pixels, so doubling the scale below puts the same map point out of reach.
    EXPECT_EQ(NearestObject(d.Env(), 100, 344, 1), 0);
    d.ctx.Map_View.View_Scale = 2;  // 6 map units are 12 px now
    EXPECT_EQ(NearestObject(d.Env(), 100, 344, 1), -1);
}

TEST(HitTest, IsolinesInsideTheirRectangleOnly) {
    Hit_Data d;
    // The new item is in isoline mode and is made current on the current layer before
    // Check_Contour_in is asserted; without that the distance checks that follow would say nothing
    // about the display.
    d.ad.Data_Info.Current_Layer = 0;
    d.ad.Layers[0].Current_Item =
        Add_Value_Item(d.ad, d.em.map, 0, "標高", {"1", "2", "3", "4", "5", "6", "7", "8", "9"}, Solo_Mode::Isoline);
    // All isolines share this one point array. In each entry below, the third number is the value,
    // the fourth the point count and the fifth the index of its first point: 2 from 0, 3 from 2
    // and 2 from 5 use up the seven points. The last four numbers are the enclosing rectangle,
    // which has no height for a level line.
    auto& pts = d.record.Drawn_Isoline_Points;
    pts = {{0, 100}, {200, 100}, {0, 103}, {100, 106}, {200, 106}, {0, 200}, {200, 200}};
    d.record.Drawn_Isolines = {{0, 0, 10, 2, 0, {0, 100, 200, 100}},
                               {0, 0, 20, 3, 2, {0, 103, 200, 106}},
                               {0, 0, 30, 2, 5, {0, 200, 200, 200}}};
    ASSERT_TRUE(Check_Contour_in(d.Env()));
    struct Case {
        float x, y;
        int32_t line;
    } cases[] = {
        {100, 104, 1},   // 4 px below line 0, outside its flat rectangle; 2 px from line 1
        {100, 100, 0},   // on line 0
        {100, 197, -1},  // 3 px from line 2, outside its flat rectangle
        {150, 150, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(Near_Contour(d.Env(), c.x, c.y), c.line) << c.x << "," << c.y;
    // Two at the same distance: the first in the list.
    d.record.Drawn_Isolines.push_back(d.record.Drawn_Isolines[1]);
    EXPECT_EQ(Near_Contour(d.Env(), 100, 106), 1);
    const Location_Texts t = Location_Information(d.Env(), 100, 106, true, false);
    EXPECT_EQ(t.Panel3, "等値線20");
}

TEST(HitTest, OriginDestinationStraightAndBent) {
    Hit_Data d;
    const int32_t L = 2;  // stations at (50, 500), (150, 500), (250, 500)
    const int32_t item = Add_Class_Item(d.ad, d.em.map, L, "流動", {"a", "b", "c"}, Solo_Mode::Line);
    d.ad.Data_Info.Current_Layer = L;
    d.ad.Layers[L].Current_Item = item;
    // The origin is object 0 of layer L, the station at (50, 500), and each other row is a
    // destination.
    Get_Item_Ref(d.ad, item, L).Settings.Line_Settings = {L, 0, {}};
    OD_Hit od;
    // The straight lines to rows 1 and 2 both run along y 500 and are both 3 px away here, so the
    // first row is returned. Curve_Index -1 says that no bend is stored, yet Curve.Object still
    // carries the row.
    EXPECT_EQ(Near_OD(d.Env(), 100, 503, od), 1);
    EXPECT_EQ(od.Curve_Index, -1);
    EXPECT_EQ(od.Curve.Object, 1);
    // Row 2 bent through (150, 420): found near the bend, not on its straight road.
    d.ad.Curve_Stack.assign(1, Curve_Entry{L, 2, item, 150, 420});
    d.ad.Data_Count.Curve_Num = 1;
    EXPECT_EQ(Near_OD(d.Env(), 150, 422, od), 2);
    EXPECT_EQ(od.Curve_Index, 0);
    // Only 1 px from the straight way to row 2, but that row now runs through its bend, and the
    // line to row 1 ends at x 150. Nothing is left within reach.
    EXPECT_EQ(Near_OD(d.Env(), 200, 501, od), -1);
    const Location_Texts t = Location_Information(d.Env(), 150, 422, false, false);
    EXPECT_TRUE(t.On_OD);
    EXPECT_EQ(t.Panel3, "OD駅3");
}

// The lines drawn from each kind of origin, and the output window's hit on
// them: the drawn lines of every row start where the hit test puts the
// origin, and a pixel a quarter of the way along each drawn line hits its row.
TEST(HitTest, OriginDestinationHitOnTheDrawnLines) {
    struct Case {
        const char* what;
        // An object number past the layer's own rows means one of its dummy objects. Layer 2 has
        // three stations, so 3 is its first dummy; layer 0 has nine cells, so 9 is its first.
        int32_t origin_layer, origin_object;
        int32_t dummy_cell;         // the cell of the origin layer's dummy object, or -1
        std::vector<int32_t> rows;  // the rows drawn
    } cases[] = {
        {"a row of the layer", 2, 0, -1, {1, 2}},
        {"a row of another layer", 0, 4, -1, {0, 1, 2}},
        {"a dummy object of the layer", 2, 3, 4, {0, 1, 2}},
        {"a dummy object of another layer", 0, 9, 8, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Hit_Data d;
        const int32_t L = 2;
        // The stations are moved out of their common row. On one straight line the lines to
        // different rows would lie on top of each other, and a pixel could not be tied to one row.
        const Point_Data at[3] = {{50, 100}, {250, 100}, {250, 400}};  // the stations
        for (int k = 0; k < 3; ++k) {
            d.em.map.Object_Data[size_t(d.em.stations[k])].Center[0].X = at[k].X;
            d.em.map.Object_Data[size_t(d.em.stations[k])].Center[0].Y = at[k].Y;
        }
        const int32_t item = Add_Class_Item(d.ad, d.em.map, L, "流動", {"a", "b", "c"}, Solo_Mode::Line);
        d.ad.Data_Info.Current_Layer = L;
        d.ad.Layers[L].Current_Item = item;
        LineShape_Setting& s = Get_Item_Ref(d.ad, item, L).Settings.Line_Settings;
        s.Origin_Layer = c.origin_layer;
        s.Origin_Object = c.origin_object;
        if (c.dummy_cell >= 0) {
            Layer_Data& ol = d.ad.Layers[size_t(c.origin_layer)];
            // The list and Dummy_Num are set together, because the count is stored apart from the
            // list.
            ol.Dummy_Objects = {Dummy_Object{d.em.cells[size_t(c.dummy_cell)], "起点", {}}};
            ol.Dummy_Num = 1;
        }
        float ox = 0, oy = 0;
        ASSERT_TRUE(Get_OD_Origin(d.ad, d.em.map, item, L, ox, oy));
        const QImage img = Render(d, [&](Map_Draw_Pass& p) { Draw_OD_Line_Mode(p, item, L); });
        // The address difference gives the index of the case and so a separate image name. It
        // works because c is a reference into cases, not a copy.
        Keep_Image(img, std::string("od_hit_") + std::to_string(&c - cases));
        for (int32_t r = 0; r < 3; ++r) {
            SCOPED_TRACE(r);
            // Each row has its own class a, b or c, so the class colour is enough to pick out the
            // pixels of row r's line.
            std::vector<QPoint> inked;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (Is_Colour(img, x, y, Class_Colours[r])) inked.push_back({x, y});
            if (std::find(c.rows.begin(), c.rows.end(), r) == c.rows.end()) {
                EXPECT_TRUE(inked.empty()) << "the origin is no destination";
                continue;
            }
            ASSERT_FALSE(inked.empty());
            auto distance = [](QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); };
            const QPointF t(at[r].X, at[r].Y);
            // The search begins at the destination, at distance 0, and keeps the inked pixel
            // farthest from it, which is the origin end of a straight line. A drawn line has width
            // and whole pixels, hence the check within 2 px and not for equality.
            QPointF start = t;
            for (const QPoint& p : inked)
                if (distance(p, t) > distance(start, t)) start = p;
            EXPECT_LE(distance(start, QPointF(ox, oy)), 2) << "drawn from " << start.x() << "," << start.y();
            // For a line from (50, 100) to (250, 100) this is (100, 100), well clear of the
            // destination. It is then moved to the nearest inked pixel, so the hit test is asked
            // about a point that was really drawn.
            const QPointF quarter = start + (t - start) / 4;
            QPointF on = inked.front();
            for (const QPoint& p : inked)
                if (distance(p, quarter) < distance(on, quarter)) on = p;
            OD_Hit od;
            EXPECT_EQ(Near_OD(d.Env(), float(on.x()), float(on.y()), od), r) << on.x() << "," << on.y();
            EXPECT_EQ(od.Curve.Object, r);
        }
    }
}

TEST(HitTest, AccessoriesRotatedTitleLegendsAnd3D) {
    Hit_Data d;
    d.style.Title.Visible = -1;
    d.style.Title.X = 150;
    d.style.Title.Y = 100;
    d.style.Title.Font.Angle = 90;
    // The box is centred on the title position. Unturned it would span x 100 to 200 and y 90 to
    // 110; turned by 90 degrees it spans x 140 to 160 and y 50 to 150. So (190, 100) misses and
    // (150, 140) hits.
    d.record.Title_Drawn_Size = {100, 20};
    d.style.Compass.Visible = false;
    d.style.Scale_Bar.Visible = -1;
    d.style.Scale_Bar.X = 10;
    d.style.Scale_Bar.Y = 400;
    // From the corner (10, 400) the bar reaches (60, 410), which holds (55, 405). A box centred on
    // the position would end at x 35.
    d.record.ScaleBar_Drawn_Size = {50, 10};
    d.record.Legend_Settings.resize(2);
    d.record.Legend_Settings[0].Box_Width = d.record.Legend_Settings[1].Box_Width = 40;
    d.record.Legend_Settings[0].Box_Height = d.record.Legend_Settings[1].Box_Height = 40;
    // Position and box size are matched by index. Legend 0 covers 200 to 240 and legend 1 covers
    // 220 to 260 on both axes, so (230, 230) is in both and (205, 205) in the first alone.
    d.legends = {{200, 200}, {220, 220}};
    struct Case {
        const char* what;
        float x, y;
        int32_t hit;
    } cases[] = {
        {"where the unturned title box would be", 190, 100, Hit_None},
        {"inside the turned title box", 150, 140, Hit_Title},
        {"scale bar from its top-left corner", 55, 405, Hit_Scale_Bar},
        {"overlapping legends: the last one", 230, 230, Hit_Legend},
        {"legend 0 alone", 205, 205, Hit_Legend},
    };
    for (const Case& c : cases) {
        Accessory_Drag_Save save;
        EXPECT_EQ(Find_Accessory_At(d.Env(), c.x, c.y, &save), c.hit) << c.what;
    }
    // The return value is Hit_Legend for either legend; which one was hit is told by
    // Drag_Legend_Index in the save record.
    Accessory_Drag_Save save;
    Find_Accessory_At(d.Env(), 230, 230, &save);
    EXPECT_EQ(save.Drag_Legend_Index, 1);
    Find_Accessory_At(d.Env(), 205, 205, &save);
    EXPECT_EQ(save.Drag_Legend_Index, 0);
    // Window fractions: the title at the middle of the visible view.
    d.style.Acc_Base = -1;
    d.style.Title.X = 0.5f;
    d.style.Title.Y = 0.5f;
    d.style.Title.Font.Angle = 0;
    EXPECT_EQ(Find_Accessory_At(d.Env(), 150, 275), Hit_Title);
    // 3-D on: only the legends.
    d.ctx.View_3D.On = -1;
    EXPECT_EQ(Find_Accessory_At(d.Env(), 150, 275), Hit_None);
    // Back to map coordinates, since the scale bar and legend positions are given in them; read as
    // window fractions they would be far outside the view, and the miss below would prove nothing
    // about 3-D.
    d.style.Acc_Base = 0;
    EXPECT_EQ(Find_Accessory_At(d.Env(), 55, 405), Hit_None);
    EXPECT_EQ(Find_Accessory_At(d.Env(), 205, 205), Hit_Legend);
    const Location_Texts t = Location_Information(d.Env(), 40, 40, true, false);
    EXPECT_TRUE(t.Panel1.empty() && t.Panel2.empty() && t.Panel3.empty() && !t.On_OD);
}

TEST(HitTest, OverlayTopmostEntryWins) {
    Hit_Data d;
    d.ad.Data_Info.Total_Mode = Total_Display::Overlay;
    d.ad.Data_Info.OverLay_Set_Num = 1;
    d.ad.Data_Info.Current_OverLay_Set = 0;
    d.ad.OverLay_Sets[0] = {"重ね", 2, 0, false};
    // Later entries are drawn over earlier ones, so the search prefers the end of the stack.
    // Swapping the two entries turns the answer for the same point from layer 3 to layer 0.
    d.ad.OverLay_Stack = {{0, 0, 0, Solo_Mode::Paint, false}, {3, 0, 0, Solo_Mode::Paint, false}};
    Object_Hit hit;
    Find_Object_At(d.Env(), 40, 40, hit);
    EXPECT_EQ(hit.Layer, 3);  // the prefecture, drawn last
    EXPECT_EQ(hit.Row, 0);
    std::swap(d.ad.OverLay_Stack[0], d.ad.OverLay_Stack[1]);
    Find_Object_At(d.Env(), 40, 40, hit);
    EXPECT_EQ(hit.Layer, 0);
    Find_Object_At(d.Env(), 250, 40, hit);  // only the mesh holds it
    EXPECT_EQ(hit.Layer, 0);
    EXPECT_EQ(hit.Row, 2);
}

TEST(HitTest, MovementMarksStrictlyNearer) {
    Hit_Data d;
    Attribute_Env env{&d.em.map, &Program_Style_Presets, 1};
    Add_Layer(d.ad, env, "移動", Layer_Trip_Data, -1, 3, 0);
    const int32_t L = d.ad.Data_Info.Layer_Num - 1;
    // Each mark is a row with its two end points; rows 1 and 2 have equal ends and act as single
    // points. At (50, 17) row 1 is 1 px away and the segment of row 0 is 7 px away, so the higher
    // row wins by being strictly nearer.
    d.record.Drawn_Trip_Marks = {{0, {10, 10}, {100, 10}}, {1, {50, 16}, {50, 16}}, {2, {50, 4}, {50, 4}}};
    EXPECT_EQ(NearestObject(d.Env(), 50, 10, L), 0);  // on the segment
    EXPECT_EQ(NearestObject(d.Env(), 50, 17, L), 1);
    EXPECT_EQ(NearestObject(d.Env(), 50, 13, L), 0);  // 3 px from both row 0 and 1: the first
    EXPECT_EQ(NearestObject(d.Env(), 200, 10, L), -1);
}

TEST(HitTest, StatusTextsAndPopup) {
    Hit_Data d;
    d.ad.Data_Info.Current_Layer = 0;
    const int32_t item =
        Add_Value_Item(d.ad, d.em.map, 0, "人口", {"10", "", "30", "4", "5", "6", "7", "8", "9"}, Solo_Mode::Paint);
    d.ad.Layers[0].Current_Item = item;
    Get_Item_Ref(d.ad, item, 0).Unit = "人";
    d.style.Missing_Legend.Word = "欠損";
    Layer_Object& o = d.ad.Layer_Objects[size_t(d.ad.Layers[0].First_Object)];
    // Names and addresses are Tab-separated lists matched by position. There are three addresses
    // but one filled name, so in the popup the second and third links show the address in place of
    // a name.
    o.URL_Name = "市\t";
    o.URL_Address = "https://a.example/\thttps://b.example/\thttps://c.example/";
    Location_Texts t = Location_Information(d.Env(), 40, 40, true, false);
    EXPECT_EQ(t.Panel1, "【セル1】");  // no coordinate system: no position
    EXPECT_EQ(t.Panel2, "10(人)");
    EXPECT_EQ(t.Panel3, "【リンク】市／");
    t = Location_Information(d.Env(), 150, 40, true, false);
    // An empty value is shown with the word for missing data, and the unit is still added.
    EXPECT_EQ(t.Panel2, "欠損(人)");

    // On latitude/longitude the position is shown, except beyond a pole.
    Map_Info& info = d.em.map.Current_Map_Info;
    info.Coordinate.System = System_LatLong;
    info.Coordinate.Projection = Map_Projection::Equirectangular;
    info.Coordinate.Center = {0, 0};
    float x0 = 0, y0 = 0, x45 = 0, y45 = 0;
    // The arguments are longitude, then latitude. This projection is linear in latitude, so the
    // step from 0 to 45 degrees can be scaled: y45 - y0 times 121.4 / 45 lands at latitude 121.4,
    // beyond the pole.
    IdoKedo_to_Zahyo(x0, y0, 10, 0, info);
    IdoKedo_to_Zahyo(x45, y45, 10, 45, info);
    t = Location_Information(d.Env(), x45, y45, true, true);
    EXPECT_EQ(t.Panel1.substr(0, t.Panel1.find("【")), "(北緯45度/東経10度)");
    for (float lat : {121.4f, -95.0f}) {
        t = Location_Information(d.Env(), x0, y0 + (y45 - y0) * lat / 45, true, true);
        EXPECT_EQ(t.Panel1.find("緯"), std::string::npos) << t.Panel1;
    }

    Object_Popup p = Build_Object_Popup(d.Env(), 40, 40);
    ASSERT_TRUE(p.Show);
    EXPECT_EQ(p.Property_Caption, "セル1の属性データ");
    EXPECT_EQ(p.Target_Value_Text, "10人");
    EXPECT_EQ(p.Links,
              (std::vector<std::string>{"市へリンク", "https://b.example/へリンク", "https://c.example/へリンク"}));
    EXPECT_FALSE(p.Symbol_Point[0]);  // paint mode on an area layer
    EXPECT_TRUE(p.TimeSeries);
    EXPECT_EQ(p.TimeSeries_Caption, "セル1の時間変化");
    Get_Item_Ref(d.ad, item, 0).Mapping_Mode = Solo_Mode::Symbol_Size;
    p = Build_Object_Popup(d.Env(), 40, 40);
    EXPECT_EQ(p.Symbol_Point, (std::array<bool, 2>{true, false}));
    // Moving the object's symbol point by 5 is enough to turn on the second flag, so that flag
    // tells a moved point from one still in its place.
    o.Symbol_Point.X += 5;
    EXPECT_EQ(Build_Object_Popup(d.Env(), 40, 40).Symbol_Point, (std::array<bool, 2>{true, true}));
    EXPECT_FALSE(Build_Object_Popup(d.Env(), 150, 320).Show);  // empty map, no isoline
    p = Build_Object_Popup(d.Env(), 150, 40);
    EXPECT_TRUE(p.Links.empty());

    // The search finds drawn objects only.
    EXPECT_EQ(Search_Object(d.Env(), "駅2").Layer, 2);
    // ... by the map object's other names too, as the data join does.
    Map_Object& station = d.em.map.Object_Data[size_t(d.em.stations[1])];
    station.Names[0].Name2 = "Station 2";
    const Object_Search_Hit by_second = Search_Object(d.Env(), "Station 2");
    EXPECT_EQ(by_second.Layer, 2);
    EXPECT_EQ(by_second.Row, 1);
    EXPECT_EQ(Search_Object(d.Env(), "Station").Layer, -1);  // whole names only
    // The flag belongs to the map object, so hiding station 2 removes it from the search although
    // its row and names are unchanged.
    d.record.Drawn_Object_Flags[size_t(d.em.stations[1])] = false;
    EXPECT_EQ(Search_Object(d.Env(), "駅2").Layer, -1);
    // A straight line object still gets a view of some size.
    const Object_Search_Hit road = Search_Object(d.Env(), "道路1");
    EXPECT_EQ(road.Layer, 1);
    // Road 1 runs level, so its own rectangle has no height; a view taken straight from it would
    // have a half height of 0.
    EXPECT_GT(road.Half_Height, 0);
}

}  // namespace
