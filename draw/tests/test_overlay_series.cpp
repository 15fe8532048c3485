// Overlays and series through the driver: the runs of symbol entries, an
// overlay of two items at known pixels with symbols side by side, the
// always-overlay set drawn with the current display in the drawing order,
// series steps that leave the user's settings as they were, and every
// display of the dataset drawers on the screen, a PDF page and an SVG
// metafile alike.
#include <gtest/gtest.h>

#include <filesystem>

#include "draw/draw_map.h"
#include "draw/overlay_draw.h"
#include "draw/series_step.h"
#include "engine_fixture.h"
#include "mapdata/dates.h"
#include "styles/style_presets.h"
#include "target_compare.h"

using namespace engine_test;

namespace {

// The tests tell the drawn parts apart by these two fills: red stands for size1 and graph item A,
// blue for size2 and graph item B.
constexpr int32_t kRed_OverlaySeries = RGB_Color(220, 30, 30), kBlue_OverlaySeries = RGB_Color(30, 30, 220);

// Builds one overlay entry. Kind 0 names a single data item and uses the mode; kinds 1, 2 and 3
// name a graph, label or movement set by its index, so those callers leave the mode at its
// default.
OverLayDataSet Entry(int32_t layer, int32_t item, int32_t kind, Solo_Mode mode = {}, bool legend = true) {
    return OverLayDataSet{layer, item, kind, mode, legend};
}

// The engine data with a paint item and two symbol-size items on the mesh,
// a line item on the roads, graphs, a label set and an OD item on the
// stations, and a movement layer.
struct Display_Data : Engine_Data {
    // The members hold item numbers, except def and trip, which are layer indexes and stay at -1
    // until Add_Trip has made the two layers.
    int32_t paint, size1, size2, roads, a, b, od, def = -1, trip = -1;
    Map_Accessory_Drawer none;
    // Adds the items first, then the graph and label sets that refer to them by number, then the
    // movement layers. The current layer and item are chosen at the end, so each test begins with
    // the mesh paint shown and changes only what it needs.
    Display_Data() {
        ad.Layers[0].Date = Make_Date(1990, 1, 1);
        paint = Add_Class_Item(ad, em.map, 0, "区分", {"a", "b", "c", "a", "b", "c", "a", "b", "c"}, Solo_Mode::Paint);
        size1 = Add_Value_Item(ad, em.map, 0, "人口", std::vector<std::string>(9, "4"), Solo_Mode::Symbol_Size);
        size2 = Add_Value_Item(ad, em.map, 0, "世帯", std::vector<std::string>(9, "4"), Solo_Mode::Symbol_Size);
        for (int32_t it : {size1, size2}) {
            MarkSize_Setting& s = Get_Item_Ref(ad, it, 0).Settings.Size_Settings;
            // The data of both items are "4" in all nine cells, so with a maximum of 4 each symbol
            // is drawn at its full size and the pixel checks can rely on one radius.
            s.Max_Value = 4;
            s.Mark = Program_Style_Presets.Default_Mark_Info;
            s.Mark.Font.Size = 20;  // radius 10
            s.Mark.Fill = Solid_Tile(it == size1 ? kRed_OverlaySeries : kBlue_OverlaySeries);
        }
        roads = Add_Class_Item(ad, em.map, 1, "道路", {"a", "b", "c", "a"}, Solo_Mode::Line);
        // Puts the three stations on one row. The bar check at y 485 in the series test depends on
        // this height, so the two must change together.
        for (int k = 0; k < 3; ++k) ad.Layer_Objects[ad.Layers[2].First_Object + k].Symbol_Point.Y = 470;
        a = Add_Value_Item(ad, em.map, 2, "A", {"1", "5", "2"}, Solo_Mode::Paint);
        b = Add_Value_Item(ad, em.map, 2, "B", {"3", "2", "6"}, Solo_Mode::Paint);
        // Starts from an empty list so that the four sets added next get the indexes 0 to 3, which
        // the tests use as fixed numbers: pies, bands, bars, lines.
        ad.Graph_DataSets.clear();
        Add_Graph_DataSet(ad, 2, Graph_Type::Share, {a, b}, {kRed_OverlaySeries, kBlue_OverlaySeries});
        // The call returns a reference to the stored set, so the flag is changed in place. Both
        // Share sets have the same items and colours and differ in this flag alone.
        Add_Graph_DataSet(ad, 2, Graph_Type::Share, {a, b}, {kRed_OverlaySeries, kBlue_OverlaySeries}).Band_Flag = 1;
        Add_Graph_DataSet(ad, 2, Graph_Type::Value, {a, b}, {kRed_OverlaySeries, kBlue_OverlaySeries}).Bar_Flag = 1;
        Add_Graph_DataSet(ad, 2, Graph_Type::Value, {a, b}, {kRed_OverlaySeries, kBlue_OverlaySeries});
        LabelDataSet l;
        l.Title = "駅名";
        l.Mark = Program_Style_Presets.Default_Mark_Info;
        l.Max_Width = 60;
        l.Data_Font = Program_Style_Presets.Default_Font_Info;
        l.Data_Font.Size = 10;
        l.Name_Font = l.Data_Font;
        l.Name_Flag = l.Data_Flag = l.Mark_Flag = true;
        // The items to print are given as text, here the number of item A alone.
        l.Data_Items = std::to_string(a);
        // This back colour is what the always-overlay test counts to find the label boxes; a
        // change here must be made there too.
        l.Name_Back = Solid_Tile(RGB_Color(255, 230, 150));
        l.Data_Back = Program_Style_Presets.Blank_Tile_Pattern;
        l.Frame_Line = Program_Style_Presets.Default_Line_Pattern;
        l.Fringe = 1;
        l.Fringe_Color = RGB_Color(255, 255, 255);
        ad.Label_DataSets = {l};
        ad.Layers[2].Label = {0, 0, 1};
        od = Add_Class_Item(ad, em.map, 2, "流動", {"a", "b", "c"}, Solo_Mode::Line);
        // The reference is used only up to the arrow type. Add_Trip adds further layers and items
        // afterwards, so it must not be used beyond that call.
        LineShape_Setting& ls = Get_Item_Ref(ad, od, 2).Settings.Line_Settings;
        // The item sits on the stations in layer 2, but its lines have their other end at object 4
        // of the mesh, so the drawer has to look up an object of another layer.
        ls.Origin_Layer = 0;
        ls.Origin_Object = 4;
        ls.Arrow = Program_Style_Presets.Default_Arrow_Info;
        ls.Arrow.End_On = true;
        ls.Arrow.Arrow_Type = 1;
        Add_Trip();
        ad.Data_Info.Current_Layer = 0;
        ad.Layers[0].Current_Item = paint;
        style.Missing_Legend.Show = 0;
    }
    // Subjects A and B moving between the stations on one day.
    void Add_Trip() {
        // Times are counted in days, so an hour is 1/24. text(8) gives t0 + 0.333333 as text; the
        // six decimals of to_string are finer than a tenth of a second.
        const double t0 = Make_DateTime(2020, 4, 1, 0, 0);
        auto text = [&](double h) { return std::to_string(t0 + h / 24); };
        // Two layers work together: this one has an object for each subject, and the movement
        // layer below has one for each stay, four in all.
        def = Add_Engine_Layer(ad, em.map, "主体", Layer_Trip_Definition, {0, 0});
        ad.Layer_Objects[ad.Layers[def].First_Object].Name = "A";
        ad.Layer_Objects[ad.Layers[def].First_Object + 1].Name = "B";
        trip = Add_Engine_Layer(ad, em.map, "移動", Layer_Trip_Data, {0, 0, 0, 0});
        const char* names[4] = {"A\t駅1", "A\t駅3", "B\t駅2", "B\t駅1"};
        for (int r = 0; r < 4; ++r) {
            Layer_Object& o = ad.Layer_Objects[ad.Layers[trip].First_Object + r];
            o.Name = names[r];
            // Rows 0 and 1 give 0 and rows 2 and 3 give 1, which ties each stay to subject A or B
            // in the definition layer. The names carry the same subject before the tab.
            o.Object_Number = r / 2;
        }
        auto st = [&](int k) { return std::to_string(em.stations[k]); };
        // The three columns are read row by row. A stays at station 0 from hour 0 to 2 and at
        // station 2 from 8 to 12; B stays at station 1 from 1 to 4 and at station 0 from 10 to 14.
        Add_Value_Item(ad, em.map, trip, "場所", {st(0), st(2), st(1), st(0)}, Solo_Mode::Paint);
        Add_Value_Item(ad, em.map, trip, "到着", {text(0), text(8), text(1), text(10)}, Solo_Mode::Paint);
        Add_Value_Item(ad, em.map, trip, "出発", {text(2), text(12), text(4), text(14)}, Solo_Mode::Paint);
        TripDataSet t;
        t.Title = "一日";
        // The span from hour 1 to hour 13 cuts into A's first stay (0 to 2) and B's last one (10
        // to 14), while both moves, 2 to 8 and 4 to 10, lie wholly inside it.
        t.Start_Time = t0 + 1.0 / 24;
        t.End_Time = t0 + 13.0 / 24;
        t.Stay_Item = t.Move_Item = 1;
        ad.Trip_DataSets = {t};
        ad.Layers[trip].Trip = {0, 0, 1};
        // No other line in this data is given this red, so counting its pixels shows whether the
        // movement was drawn.
        style.Trip_Style.Move_Line = Set_LinePattern_Color_Width(Line_Pattern{}, RGB_Color(200, 0, 0), 2);
        style.Trip_Style.Stay_Line = Set_LinePattern_Color_Width(Line_Pattern{}, RGB_Color(0, 0, 200), 2);
        style.Trip_Style.Frame_Line = Program_Style_Presets.Default_Line_Pattern;
        style.Trip_Style.Time_Legend_Font = Program_Style_Presets.Default_Font_Info;
        style.Trip_Style.Time_Legend_Font.Size = 8;
        for (Mark_Info* m :
             {&style.Trip_Style.Start_Mark, &style.Trip_Style.End_Mark, &style.Trip_Style.Ground_Point_Mark}) {
            *m = Program_Style_Presets.Default_Mark_Info;
            m->Font.Size = 6;
        }
        style.Trip_Style.Ground_Line = Program_Style_Presets.Default_Line_Pattern;
        style.Trip_Style.Vertical_Line = Program_Style_Presets.Default_Line_Pattern;
    }
    // Replaces all overlay sets by a single one that covers the given entries. It does not switch
    // the display: a caller that wants the set shown by itself must also set Total_Mode to
    // Overlay, while with always set it joins the current display.
    void Set_Overlay(const std::vector<OverLayDataSet>& entries, bool always = false) {
        ad.OverLay_Stack = entries;
        // The set holds its length and its first place in the stack, so three entries give 3 and
        // 0. The counts in Data_Info and Data_Count are written along with it and must stay equal
        // to the sizes of the vectors.
        ad.OverLay_Sets = {OverLay_Set{"重ね合わせ", static_cast<int32_t>(entries.size()), 0, always}};
        ad.Data_Info.OverLay_Set_Num = 1;
        ad.Data_Info.Current_OverLay_Set = 0;
        ad.Data_Count.OverLay_Entry_Num = static_cast<int32_t>(entries.size());
    }
    // Draws the data as they stand and leaves the caption, draw list and legends in record, where
    // the tests read them until the next call.
    Map_Draw_Result Draw(QImage& img, Map_Draw_Target target = {}) {
        Map_Draw_Data d{ad, em.map, style};
        // A target without a device means the screen, drawn into img at kW by kH. When the caller
        // passes a device, img is not touched.
        if (!target.Device) target = Map_Draw_Target{Map_Target::Screen, &img, kW, kH};
        return Draw_Map(ctx, target, d, record, none);
    }
};

// Writes a draw list as layer:kind:item, parted by spaces, so that content and order are compared
// in one string. Label set 0 of the stations reads 2:2:0.
std::string Keys(const std::vector<OverLayDataSet>& list) {
    std::string s;
    for (const OverLayDataSet& e : list)
        s += (s.empty() ? "" : " ") + std::to_string(e.Layer) + ":" + std::to_string(e.Kind) + ":" +
             std::to_string(e.Item_or_Set);
    return s;
}

}  // namespace

// A run is a row of neighbouring single-item entries with the same layer and the same symbol mode.
// Each entry gets the length of its run and its place in it, from which symbols are set side by
// side.
TEST(OverlayRuns, LengthsAndPlacesOfSymbolRuns) {
    struct Case {
        const char* name;
        std::vector<OverLayDataSet> entries;
        std::string want;  // count/index per entry
    };
    // Puts one count/index pair per entry into a string, so a wrong number of runs shows up as
    // well as a wrong value.
    auto runs = [](const std::vector<OverLayDataSet>& e) {
        std::string s;
        for (const Overlay_Run& r : Get_Overlay_Runs(e))
            s += (s.empty() ? "" : " ") + std::to_string(r.Count) + "/" + std::to_string(r.Index);
        return s;
    };
    // Each case ends a run for a different reason: a new layer, a new mode, a line mode that never
    // forms one, or a graph in front. After the graph the two size items start again at 0, giving
    // 2/0 and 2/1.
    const std::vector<Case> cases = {
        {"three sizes of one layer, then another layer",
         {Entry(0, 1, 0, Solo_Mode::Symbol_Size), Entry(0, 2, 0, Solo_Mode::Symbol_Size),
          Entry(0, 3, 0, Solo_Mode::Symbol_Size), Entry(2, 1, 0, Solo_Mode::Symbol_Size)},
         "3/0 3/1 3/2 1/0"},
        {"a last entry of another mode",
         {Entry(0, 1, 0, Solo_Mode::Class_Symbol), Entry(0, 2, 0, Solo_Mode::Class_Symbol),
          Entry(0, 3, 0, Solo_Mode::Symbol_Rotation)},
         "2/0 2/1 1/0"},
        {"lines stand alone", {Entry(2, 1, 0, Solo_Mode::Line), Entry(2, 2, 0, Solo_Mode::Line)}, "1/0 1/0"},
        {"a graph is no single item",
         {Entry(0, 0, 1), Entry(0, 1, 0, Solo_Mode::Symbol_Size), Entry(0, 2, 0, Solo_Mode::Symbol_Size)},
         "1/0 2/0 2/1"},
        {"four in a run",
         {Entry(0, 1, 0, Solo_Mode::Symbol_Count), Entry(0, 2, 0, Solo_Mode::Symbol_Count),
          Entry(0, 3, 0, Solo_Mode::Symbol_Count), Entry(0, 4, 0, Solo_Mode::Symbol_Count)},
         "4/0 4/1 4/2 4/3"},
        {"none", {}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(runs(c.entries), c.want) << c.name;
}

TEST(Overlay, TwoItemsOverThePaintSideBySide) {
    Display_Data d;
    d.Set_Overlay({Entry(0, d.paint, 0, Solo_Mode::Paint), Entry(0, d.size1, 0, Solo_Mode::Symbol_Size),
                   Entry(0, d.size2, 0, Solo_Mode::Symbol_Size)});
    // Without this the current layer's paint would be the display, as the set is not an
    // always-overlay one.
    d.ad.Data_Info.Total_Mode = Total_Display::Overlay;
    QImage img = White_Image(kW, kH);
    const Map_Draw_Result r = d.Draw(img);
    Keep_Image(img, "overlay_two_items");
    ASSERT_TRUE(r.Drawn);
    EXPECT_EQ(d.record.Caption, "重ね合わせ");
    // The paint under the symbols; the run of two: one radius left and right.
    EXPECT_TRUE(Is_Colour(img, 20, 85, Class_Colours[0]));
    // The first cell has its middle at x 50. The first item of the run moves left and the second
    // right, so the probes at 35 and 65 lie 15 pixels to either side.
    EXPECT_TRUE(Is_Colour(img, 35, 50, kRed_OverlaySeries));
    EXPECT_TRUE(Is_Colour(img, 65, 50, kBlue_OverlaySeries));
    // Below the pair the paint must show again, so the marks may not spread over the cell. The
    // next two probes repeat the check around x 250 in another cell.
    EXPECT_TRUE(Is_Colour(img, 50, 72, Class_Colours[0]));
    EXPECT_TRUE(Is_Colour(img, 235, 250, kRed_OverlaySeries));
    EXPECT_TRUE(Is_Colour(img, 265, 250, kBlue_OverlaySeries));
    // Legends of the set in its order: the paint, the two sizes.
    ASSERT_EQ(d.record.Legend_Settings.size(), 3u);
    EXPECT_EQ(d.record.Legend_Settings[1].Item, d.size1);
    EXPECT_EQ(d.record.Legend_Settings[1].Mode, Solo_Mode::Symbol_Size);
}

// The current display is merged into the always-overlay set, and the whole is sorted into drawing
// order. The test then varies what is shown and reads the merged list again from the record.
TEST(Overlay, AlwaysOverlaySetWithTheCurrentDisplayInDrawingOrder) {
    Display_Data d;
    // Labels of the stations and the road lines over the mesh paint shown.
    d.Set_Overlay({Entry(2, 0, 2), Entry(1, d.roads, 0, Solo_Mode::Line)}, true);
    QImage img = White_Image(kW, kH);
    ASSERT_TRUE(d.Draw(img).Drawn);
    Keep_Image(img, "overlay_always");
    // The set names the labels first and the lines second, yet the list has the paint, the lines
    // and then the labels: areas come first, so that they don't cover what follows.
    EXPECT_EQ(Keys(d.record.OverLay_Draw_List), "0:0:0 1:0:" + std::to_string(d.roads) + " 2:2:0");
    EXPECT_TRUE(Is_Colour(img, 20, 85, Class_Colours[0]));                // the current display
    EXPECT_TRUE(Is_Colour(img, 75, 350, Class_Colours[0]));               // road 1 in class a
    EXPECT_GT(Count_Colour(img, Rgb_Of(RGB_Color(255, 230, 150))), 100);  // the label boxes
    // Legends from the list in its order; labels have none.
    ASSERT_EQ(d.record.Legend_Settings.size(), 2u);
    // The list has three entries but only two legends. The size is asserted before indexing, so a
    // wrong count ends the test instead of reading past the end.
    EXPECT_EQ(d.record.Legend_Settings[0].Layer, 0);
    EXPECT_EQ(d.record.Legend_Settings[1].Layer, 1);

    // Shown as the current overlay set as well, the set is drawn once.
    d.ad.Data_Info.Total_Mode = Total_Display::Overlay;
    // This draws into the same image again, which still holds the earlier picture, so the check is
    // on the list alone.
    d.Draw(img);
    EXPECT_EQ(Keys(d.record.OverLay_Draw_List), "1:0:" + std::to_string(d.roads) + " 2:2:0");
    // A movement layer shown with the set draws its movement dataset.
    d.ad.Data_Info.Total_Mode = Total_Display::Per_Layer;
    d.ad.Data_Info.Current_Layer = d.trip;
    // Display type 3 selects the movement dataset of the layer, as 1 does the graphs and 2 the
    // labels.
    d.ad.Layers[d.trip].Layer_Display_Type = 3;
    d.Draw(img);
    EXPECT_EQ(Keys(d.record.OverLay_Draw_List),
              "1:0:" + std::to_string(d.roads) + " " + std::to_string(d.trip) + ":3:0 2:2:0");
    // The image is reused, but neither earlier draw had the movement in its list, so these pixels
    // come from this one.
    EXPECT_GT(Count_Colour(img, Rgb_Of(RGB_Color(200, 0, 0))), 50);
    // Hidden data: the always set is not drawn and gives no legends.
    d.style.Map_Visible = 0;
    d.ad.Data_Info.Current_Layer = 0;
    d.Draw(img);
    ASSERT_EQ(d.record.Legend_Settings.size(), 1u);
    EXPECT_EQ(d.record.Legend_Settings[0].Layer, 0);
}

// A step has to switch mode, layer, item or graph set in the same data the user works on. The test
// draws each step and then checks that those fields hold the user's values again.
TEST(Series, StepsLeaveTheUsersSettingsAsTheyWere) {
    Display_Data d;
    // The user shows the paint item; the series shows size1 painted, the
    // graph set 2 of the stations, and the overlay set.
    Get_Item_Ref(d.ad, d.size1, 0).Mapping_Mode = Solo_Mode::Symbol_Size;
    d.Set_Overlay({Entry(0, d.paint, 0, Solo_Mode::Paint)});
    // Each entry gives layer, item or set, display mode, layer display type and item mode. In
    // order: the paint item as class symbols, graph set 2 of the stations, overlay set 0, and an
    // entry whose display mode 7 is unknown.
    d.ad.Series_Stack = {SeriesDataSet{0, d.paint, Total_Display::Per_Layer, 0, Solo_Mode::Class_Symbol},
                         SeriesDataSet{2, 2, Total_Display::Per_Layer, 1, Solo_Mode::Paint},
                         SeriesDataSet{0, 0, Total_Display::Overlay, 0, Solo_Mode::Paint},
                         SeriesDataSet{0, 0, Stored_Total_Display(7), 0, Solo_Mode::Paint}};
    // The set takes four entries from place 0, so steps 0 to 3 are inside it and step 4 is the
    // first one beyond.
    d.ad.Series_Sets = {Series_Set{"系列", 4, 0}};
    d.ad.Data_Info.Series_Set_Num = 1;
    d.ad.Data_Info.Current_Series_Set = 0;
    d.ad.Data_Info.Total_Mode = Total_Display::Series;
    // The user's graph set is 1 and the series shows 2; a step that failed to restore it would be
    // seen.
    d.ad.Layers[2].Graph.Current = 1;
    Get_Item_Ref(d.ad, d.paint, 0).Settings.ClassMark_Settings.Flag = false;
    // All three classes get the same blue mark, so any cell can be probed without knowing its
    // class.
    for (int32_t c = 0; c < 3; ++c) {
        Class_Data& cd = d.ad.Classes[Get_Item_Ref(d.ad, d.paint, 0).First_Class + c];
        cd.Mark = Program_Style_Presets.Default_Mark_Info;
        cd.Mark.Font.Size = 10;
        cd.Mark.Fill = Solid_Tile(kBlue_OverlaySeries);
    }
    // Copied after the whole setup and before the first step, so it holds the state to which each
    // step must return.
    const Attribute_Data before = d.ad;
    Isoline_Grid grid;
    // Begins as not stale, so that the check at the end can only pass if drawing a step has set
    // it.
    grid.Isoline_Grid_Stale = false;
    // Draws one step on a fresh white image, so what is found belongs to that step. The window is
    // optional; null leaves the stored print window position alone.
    auto step = [&](int32_t s, const Print_Window_Position* w = nullptr) {
        QImage img = White_Image(kW, kH);
        Map_Draw_Data data{d.ad, d.em.map, d.style};
        data.Series_Step = s;
        data.Isoline = &grid;
        Series_Mapping(d.ctx, Map_Draw_Target{Map_Target::Screen, &img, kW, kH}, d.ad, data, d.record, d.none, nullptr,
                       w);
        return img;
    };
    // The fields compared are those the steps need to change: step 1, for example, shows layer 2
    // as a graph, while the user's display type there is 0.
    auto unchanged = [&](const char* what) {
        EXPECT_EQ(d.ad.Data_Info.Total_Mode, Total_Display::Series) << what;
        EXPECT_EQ(d.ad.Data_Info.Current_Layer, before.Data_Info.Current_Layer) << what;
        EXPECT_EQ(d.ad.Data_Info.Current_OverLay_Set, 0) << what;
        EXPECT_EQ(d.ad.Layers[0].Current_Item, d.paint) << what;
        EXPECT_EQ(d.ad.Layers[2].Layer_Display_Type, 0) << what;
        EXPECT_EQ(d.ad.Layers[2].Graph.Current, 1) << what;
        EXPECT_EQ(Get_Item_Ref(d.ad, d.paint, 0).Mapping_Mode, Solo_Mode::Paint) << what;
    };
    // Step 0: the paint item as class symbols (blue marks, the cells unpainted).
    const Print_Window_Position w{120, 80, 640, 480};
    QImage img = step(0, &w);
    Keep_Image(img, "series_step0");
    EXPECT_TRUE(Is_Colour(img, 50, 50, kBlue_OverlaySeries));
    // The same pixel carries the class colour when the item is painted, so white here proves that
    // the step used its own mode and not the user's.
    EXPECT_TRUE(Is_White(img, 20, 85));
    EXPECT_EQ(d.record.Series_Title, "区分");
    EXPECT_EQ(d.ctx.Map_View.Print_Window_Pos.Left, 120);
    EXPECT_EQ(d.ctx.Map_View.Print_Window_Pos.Top, 80);
    unchanged("step 0");
    // Step 1: the stations' bar chart.
    img = step(1);
    EXPECT_TRUE(Is_Colour(img, 57, 485, kBlue_OverlaySeries));  // station 1: B = 3 from 478 to 490
    EXPECT_EQ(d.record.Series_Title, "グラフ2");
    unchanged("step 1");
    // Step 2: the overlay set, drawn by the overlay rules.
    d.ctx.Map_View.Print_Window_Pos.Left = 0;
    img = step(2);
    EXPECT_TRUE(Is_Colour(img, 20, 85, Class_Colours[0]));
    EXPECT_EQ(d.record.Series_Title, "重ね合わせ");
    EXPECT_EQ(d.ctx.Map_View.Print_Window_Pos.Left, 0);  // no window given: not stored
    unchanged("step 2");
    // Step 3 is of no known kind, step 4 beyond the set: nothing is drawn.
    EXPECT_EQ(Count_Colour(step(3), qRgb(255, 255, 255)), kW * kH);
    EXPECT_EQ(Count_Colour(step(4), qRgb(255, 255, 255)), kW * kH);
    unchanged("steps 3, 4");
    EXPECT_TRUE(grid.Isoline_Grid_Stale);  // each step marks the isoline grid stale
}

// Every display of the dataset drawers on the three targets.
TEST(DatasetDisplays, ScreenPdfAndSvgAgree) {
    // Ends the test before any directory is made if the tools for the comparison are missing.
    ASSERT_TRUE(Target_Tools_Present());
    namespace fs = std::filesystem;
    // The process number keeps test runs at the same time from writing into each other's files.
    const fs::path dir = fs::path(Temp_Dir()) / ("zv_dataset_displays_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    struct Case {
        const char* name;
        // Run three times per case, once for each target's data, so it must change only the data
        // it is given and do so in the same way each time.
        std::function<void(Display_Data&)> set;
    };
    // Returns a setter for one layer display. A layer below 0 stands for the movement layer, whose
    // index is known only from the data at run time; current counts only for type 1, the graphs.
    auto layer_display = [](int32_t layer, int32_t type, int32_t current) {
        return [=](Display_Data& d) {
            d.ad.Data_Info.Current_Layer = layer < 0 ? d.trip : layer;
            Layer_Data& ly = d.ad.Layers[d.ad.Data_Info.Current_Layer];
            ly.Layer_Display_Type = type;
            if (type == 1) ly.Graph.Current = current;
        };
    };
    const std::vector<Case> cases = {
        {"pies", layer_display(2, 1, 0)},
        {"bands", layer_display(2, 1, 1)},
        {"bars", layer_display(2, 1, 2)},
        {"lines", layer_display(2, 1, 3)},
        {"labels", layer_display(2, 2, 0)},
        {"movement", layer_display(-1, 3, 0)},
        {"movement_cube",
         [&](Display_Data& d) {
             // Starts from the flat movement case and adds the 3D view and the extra marks and
             // lines, so the two cases differ only in these settings.
             layer_display(-1, 3, 0)(d);
             d.ctx.View_3D = View_3D_Setting{-1, 40, 0, 20, 80};
             TripStyle_Setting& t = d.style.Trip_Style;
             t.Ground_Stay_Points = t.Ground_Move_Lines = t.Vertical_Lines = t.Start_End_Marks = -1;
         }},
        {"od_lines",
         [](Display_Data& d) {
             // The layer display type keeps its first value here, so the layer shows its current
             // item, the flow lines.
             d.ad.Data_Info.Current_Layer = 2;
             d.ad.Layers[2].Current_Item = d.od;
         }},
        {"overlay",
         [](Display_Data& d) {
             // Brings all four kinds into one set: two items, the bars and lines graphs, the
             // movement and the labels. Kinds other than 0 give a set index as their second
             // number.
             d.Set_Overlay({Entry(0, d.paint, 0, Solo_Mode::Paint), Entry(0, d.size1, 0, Solo_Mode::Symbol_Size),
                            Entry(2, 2, 1), Entry(2, 3, 1), Entry(d.trip, 0, 3), Entry(2, 0, 2)});
             d.ad.Data_Info.Total_Mode = Total_Display::Overlay;
         }},
    };
    for (const Case& c : cases) {
        // Each target has its own data, since drawing writes to the context and record and the PDF
        // gets a print zoom of its own.
        Display_Data screen_data, pdf_data, svg_data;
        for (Display_Data* d : {&screen_data, &pdf_data, &svg_data}) c.set(*d);
        pdf_data.ctx.Map_View.Print_Zoom = 10;
        Expect_Targets_Agree(c.name, dir, "display_", [&](const Map_Draw_Target& t) {
            Display_Data& d = t.Kind == Map_Target::Screen    ? screen_data
                              : t.Kind == Map_Target::Printer ? pdf_data
                                                              : svg_data;
            // Only fills the parameter. The target brings its own device, so Draw does not fall
            // back to this empty image.
            QImage unused;
            return d.Draw(unused, t);
        });
    }
    // The files stay in place when a directory for kept pictures is set, so that they can be
    // looked at after the run.
    if (Keep_Dir().empty()) fs::remove_all(dir);
}
