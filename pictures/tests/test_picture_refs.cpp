// Where-used texts and the renumbering after a deletion, over every place
// that can hold a picture reference.
#include "pictures/picture_refs.h"

#include <gtest/gtest.h>

#include "styles/style_presets.h"

namespace {

// Every picture field of a record set to v; the cross parts of line
// patterns become picture marks.
void Set_All(Line_Pattern& p, int32_t v) {
    // Both kinds are forced because the listing passes over the index of any other cross part; a
    // test that needs such a part changes the kinds afterwards.
    for (Cross_Part& c : p.Cross.Part) {
        c.Kind = 3;
        c.Mark.Kind = 2;
        c.Mark.Picture = v;
    }
}
// These overloads set the fields without help from the walk under test. A picture field added to
// one of the records has to be added here by hand as well.
void Set_All(Tile_Pattern& t, int32_t v) {
    t.Mark.Picture = v;
    Set_All(t.Line, v);
}
// A font holds no index of its own, only those of its background and its frame.
void Set_All(Font_Info& f, int32_t v) {
    Set_All(f.Background, v);
    Set_All(f.Frame, v);
}
void Set_All(Mark_Info& m, int32_t v) {
    m.Picture = v;
    Set_All(m.Fill, v);
    Set_All(m.Frame, v);
    Set_All(m.Font, v);
}

// A data set with one figure of each kind, one layer of three items (numeric,
// category, string), a label and a graph dataset, a line kind and one screen
// setting; every picture field holds `blank`.
struct Fixture {
    Attribute_Data Attr;
    Data_File_Output Output;
    Map_Data Map;
    // The pointers lead into this object, so the result is good only while the fixture lives.
    Picture_Places Places() { return {&Attr, &Output, &Map}; }

    explicit Fixture(int32_t blank) {
        Figure_Lists& f = Output.Figures;
        const int16_t kinds[] = {Fig_Kind_Text, Fig_Kind_Line, Fig_Kind_Circle, Fig_Kind_Point, Fig_Kind_Image};
        // The second value is the index into the list of the figure's own kind. It is 0
        // throughout, since each of those lists gets a single record.
        for (int16_t k : kinds) f.Fig_Index.push_back({k, 0, 0, 0, 0});
        // Must match the number of entries pushed above, because the walk reads no further than
        // this count.
        Output.Map_Accessory.Fig_Counts.Fig_Num = 5;
        f.Fig_Text.resize(1);
        f.Fig_Line.resize(1);
        f.Fig_Circle.resize(1);
        f.Fig_Point.resize(1);
        f.Fig_Image.resize(1);
        Attr.Data_Info.Layer_Num = 1;
        // The layer and the two datasets below are used without a resize, which relies on a
        // default Attribute_Data already holding one of each.
        Layer_Data& L = Attr.Layers[0];
        L.Shape = Layer_Point;
        L.Item_Num = 3;
        // One dataset, starting at index 0 of the common list; the graph line below does the same.
        L.Label = {0, 0, 1};
        L.Graph = {0, 0, 1};
        Attr.Data_Items.resize(3);
        const char* titles[] = {"人口", "区分", "名前"};
        const int32_t types[] = {Data_Numeric, Data_Category, Data_String};
        for (int i = 0; i < 3; ++i) {
            Attr.Data_Items[i].Title = titles[i];
            Attr.Data_Items[i].Data_Type = types[i];
        }
        // Only the category item gets classes. The hatch, class mark and line captions therefore
        // appear for this item alone, and twice, once per class.
        Attr.Data_Items[1].Class_Num = 2;
        Attr.Classes.resize(2);
        Attr.Label_DataSets[0].Title = "ラベル1";
        Attr.Graph_DataSets[0].Title = "グラフ1";
        // Two groups, but a single line in the text, because all group marks share one place. The
        // two patterns of the line kind below behave the same way.
        Attr.ObjectKind_Mark.resize(2);
        Map.LineKind_Data.resize(1);
        Map.LineKind_Data[0].Name = "道路";
        Map.LineKind_Data[0].Pattern.resize(2);
        Output.Screen_Setting_List.resize(1);
        Output.Screen_Setting_List[0].Name = "画面A";
        // With attribute data present the walk takes the number of screen settings from here and
        // not from the list's length; left at 0, the setting would not be visited.
        Attr.Data_Count.Screen_Setting_Num = 1;
        // Has to come last, since Set_Everything writes into the lists sized above.
        Set_Everything(blank);
    }

    // Every record of every place.
    void Set_Everything(int32_t v) {
        // Index 0 is enough for the lists to which the constructor gave one record; those with
        // several are looped over.
        Figure_Lists& f = Output.Figures;
        Set_All(f.Fig_Text[0].Font, v);
        Set_All(f.Fig_Line[0].Fill_Tile, v);
        Set_All(f.Fig_Line[0].Line_Pat, v);
        Set_All(f.Fig_Circle[0].Center_Mark, v);
        Set_All(f.Fig_Circle[0].Fill_Tile, v);
        Set_All(f.Fig_Circle[0].Line_Pat, v);
        Set_All(f.Fig_Point[0].Mark, v);
        Set_All(f.Fig_Point[0].Caption_Font, v);
        f.Fig_Image[0].Picture = v;
        Set_All(f.Fig_Image[0].Border_Line, v);
        // Every item is filled whatever its type, as the walk does not look at the type either.
        for (Data_Item& d : Attr.Data_Items) {
            Mode_Settings& s = d.Settings;
            Set_All(s.Count_Settings.Mark, v);
            Set_All(s.Count_Settings.Negative_Tile, v);
            Set_All(s.Size_Settings.Mark, v);
            Set_All(s.Size_Settings.Negative_Tile, v);
            Set_All(s.Turn_Settings.Mark, v);
            Set_All(s.Contour_Settings.Lines.Line, v);
            Set_All(s.Contour_Settings.Lines.Emphasis_Line, v);
            Set_All(s.Contour_Settings.Lines.Strong_Line, v);
            for (Line_Pattern& l : s.Contour_Settings.Single_Line) Set_All(l, v);
        }
        // Goes through the class list directly, so it does not depend on the items' First_Class
        // and Class_Num.
        for (Class_Data& c : Attr.Classes) {
            Set_All(c.Tile, v);
            Set_All(c.Mark, v);
            Set_All(c.Line, v);
        }
        Set_All(Attr.Layers[0].Object_Mark, v);
        LabelDataSet& l = Attr.Label_DataSets[0];
        for (Font_Info* fi : {&l.Data_Font, &l.Name_Font, &l.Dummy_Font, &l.DummyGroup_Font}) Set_All(*fi, v);
        Set_All(l.Mark, v);
        Set_All(l.Name_Back, v);
        Set_All(l.Data_Back, v);
        Set_All(l.Frame_Line, v);
        GraphDataSet& g = Attr.Graph_DataSets[0];
        Set_All(g.Frame_Tile, v);
        for (Tile_Pattern& t : g.Item_Tile) Set_All(t, v);
        Set_All(g.Share_Line, v);
        Set_All(g.Value_Line, v);
        Set_All(g.Frame_Line, v);
        for (Mark_Info& m : Attr.ObjectKind_Mark) Set_All(m, v);
        for (Line_Pattern& p : Map.LineKind_Data[0].Pattern) Set_All(p, v);
        Accessory_Setting& a = Output.Map_Accessory;
        for (Mark_Info& m : a.Missing_Legend.Marks) Set_All(m, v);
        Set_All(a.Missing_Legend.Paint_Fill, v);
        Set_All(a.Missing_Legend.Hatch_Fill, v);
        Set_All(a.Missing_Legend.Line, v);
        Set_All(a.Compass.Mark, v);
        Set_All(a.Compass.Font, v);
        TripStyle_Setting& t = a.Trip_Style;
        for (Mark_Info* m : {&t.Start_Mark, &t.End_Mark, &t.Ground_Point_Mark}) Set_All(*m, v);
        Set_All(t.Time_Legend_Font, v);
        for (Line_Pattern* p : {&t.Stay_Line, &t.Move_Line, &t.Frame_Line, &t.Ground_Line, &t.Vertical_Line})
            Set_All(*p, v);
        Set_Legend(a.Legend_Style, v);
        Set_All(a.Scale_Bar.Background, v);
        Set_All(a.Scale_Bar.Font, v);
        Set_All(a.Scale_Bar.Frame_Line, v);
        Set_All(a.Title.Font, v);
        Set_All(a.Map_Frame.Background, v);
        Set_All(a.Map_Frame.Object_Inner, v);
        Set_All(a.Map_Frame.Frame_Line, v);
        Set_All(a.Symbol_Line.Line, v);
        Set_All(a.Keiisen.Line, v);
        Set_All(a.Class_Boundary.Line, v);
        Screen_Setting_Info& s = Output.Screen_Setting_List[0];
        Set_All(s.Scale_Bar.Background, v);
        Set_All(s.Scale_Bar.Font, v);
        Set_All(s.Scale_Bar.Frame_Line, v);
        Set_All(s.Title.Font, v);
        Set_All(s.Compass.Mark, v);
        Set_All(s.Compass.Font, v);
        Set_Legend(s.Legend_Layout, v);
    }
    // Shared because the same legend record occurs in the output settings and again in each screen
    // setting.
    static void Set_Legend(LegendStyle_Setting& l, int32_t v) {
        Set_All(l.Background, v);
        Set_All(l.Font, v);
        Set_All(l.Frame_Line, v);
        Set_All(l.LineKind_Background, v);
        Set_All(l.LineKind_Frame_Line, v);
        Set_All(l.Class_Legend.Frame_Line, v);
        Set_All(l.Symbol_Legend.Legend_Line, v);
    }
};

// The 37 lines a full walk gives, in its order. The count caption stands twice per item, the
// second time for the rotation mode, and the three class captions repeat for the second class.
const char* const All_Places =
    "図形モード：文字／図形番号：0\r\n"
    "図形モード：線／図形番号：1\r\n"
    "図形モード：円／図形番号：2\r\n"
    "図形モード：点／図形番号：3\r\n"
    "図形モード：画像／図形番号：4\r\n"
    "データ項目：人口／記号の数モード\r\n"
    "データ項目：人口／記号の大きさモード\r\n"
    "データ項目：人口／記号の数モード\r\n"
    "データ項目：人口／等値線モード\r\n"
    "データ項目：区分／記号の数モード\r\n"
    "データ項目：区分／記号の大きさモード\r\n"
    "データ項目：区分／記号の数モード\r\n"
    "データ項目：区分／等値線モード\r\n"
    "データ項目：区分／ハッチモード\r\n"
    "データ項目：区分／階級記号モード\r\n"
    "データ項目：区分／線モード\r\n"
    "データ項目：区分／ハッチモード\r\n"
    "データ項目：区分／階級記号モード\r\n"
    "データ項目：区分／線モード\r\n"
    "データ項目：名前／記号の数モード\r\n"
    "データ項目：名前／記号の大きさモード\r\n"
    "データ項目：名前／記号の数モード\r\n"
    "データ項目：名前／等値線モード\r\n"
    "点オブジェクトの表示記号\r\n"
    "ラベル表示モード：データセット：ラベル1\r\n"
    "グラフ表示モード：データセット：グラフ1\r\n"
    "オブジェクトグループの表示記号\r\n"
    "線種：道路\r\n"
    "欠損値の凡例\r\n"
    "方位記号\r\n"
    "移動データオプション\r\n"
    "凡例のフォント・背景\r\n"
    "スケールのフォント・背景\r\n"
    "タイトルのフォント\r\n"
    "地図の背景\r\n"
    "その他の出力設定の線種\r\n"
    "画面設定：画面A\r\n";

TEST(PictureRefs, OneUseInEveryPlace) {
    Fixture x(-1);
    // Whatever is not set to P below keeps -1 and must stay out of the text, such as the size and
    // contour modes, the object groups and the line kind.
    const int32_t P = 3;
    Figure_Lists& f = x.Output.Figures;
    // The fields are chosen at different depths: some are a record's own index, others sit in the
    // background of a font or the fill of a mark.
    f.Fig_Text[0].Font.Background.Mark.Picture = P;
    f.Fig_Line[0].Fill_Tile.Mark.Picture = P;
    f.Fig_Circle[0].Center_Mark.Picture = P;
    f.Fig_Point[0].Caption_Font.Background.Mark.Picture = P;
    f.Fig_Image[0].Picture = P;
    Data_Item& num = x.Attr.Data_Items[0];
    num.Settings.Count_Settings.Mark.Picture = P;
    num.Settings.Turn_Settings.Mark.Picture = P;  // listed under the count caption as well
    x.Attr.Classes[0].Tile.Mark.Picture = P;
    x.Attr.Classes[0].Mark.Picture = P;
    // Only the hatch of the second class is set, so the expected text has two hatch lines but one
    // class mark line.
    x.Attr.Classes[1].Tile.Mark.Picture = P;
    x.Attr.Layers[0].Object_Mark.Picture = P;
    x.Attr.Label_DataSets[0].Name_Font.Background.Mark.Picture = P;
    x.Attr.Graph_DataSets[0].Frame_Tile.Mark.Picture = P;
    Accessory_Setting& a = x.Output.Map_Accessory;
    a.Missing_Legend.Marks[2].Picture = P;
    a.Compass.Mark.Picture = P;
    a.Trip_Style.End_Mark.Fill.Mark.Picture = P;
    a.Legend_Style.Font.Background.Mark.Picture = P;
    a.Scale_Bar.Background.Mark.Picture = P;
    a.Title.Font.Background.Mark.Picture = P;
    a.Map_Frame.Object_Inner.Mark.Picture = P;
    x.Output.Screen_Setting_List[0].Compass.Mark.Picture = P;
    EXPECT_EQ(Get_Picture_Uses(x.Places(), P),
              "図形モード：文字／図形番号：0\r\n"
              "図形モード：線／図形番号：1\r\n"
              "図形モード：円／図形番号：2\r\n"
              "図形モード：点／図形番号：3\r\n"
              "図形モード：画像／図形番号：4\r\n"
              "データ項目：人口／記号の数モード\r\n"
              "データ項目：人口／記号の数モード\r\n"
              "データ項目：区分／ハッチモード\r\n"
              "データ項目：区分／階級記号モード\r\n"
              "データ項目：区分／ハッチモード\r\n"
              "点オブジェクトの表示記号\r\n"
              "ラベル表示モード：データセット：ラベル1\r\n"
              "グラフ表示モード：データセット：グラフ1\r\n"
              "欠損値の凡例\r\n"
              "方位記号\r\n"
              "移動データオプション\r\n"
              "凡例のフォント・背景\r\n"
              "スケールのフォント・背景\r\n"
              "タイトルのフォント\r\n"
              "地図の背景\r\n"
              "画面設定：画面A\r\n");
    // An index that no field holds gives an empty text, which is how an unused picture is told.
    EXPECT_EQ(Get_Picture_Uses(x.Places(), 2), "");
}

TEST(PictureRefs, FigureNumberFollowsDrawingOrder) {
    Fixture x(-1);
    x.Output.Figures.Fig_Image[0].Picture = 1;
    // The image is the last of the five figures, hence number 4.
    EXPECT_EQ(Get_Picture_Uses(x.Places(), 1), "図形モード：画像／図形番号：4\r\n");
    // The image brought to the back of the drawing order.
    auto& order = x.Output.Figures.Fig_Index;
    // Rotating through the reverse iterators moves the last entry to the front and the others up
    // by one. Fig_Image itself is untouched, so the new number can come only from the drawing
    // order.
    std::rotate(order.rbegin(), order.rbegin() + 1, order.rend());
    EXPECT_EQ(Get_Picture_Uses(x.Places(), 1), "図形モード：画像／図形番号：0\r\n");
}

TEST(PictureRefs, ReferencesThatCannotBeSeenInTheWindowStillCount) {
    // A string item's settings, a cross part of a line kind's pattern and a
    // graph's item fill are uses too: deleting their picture would leave
    // them pointing at another one.
    Fixture x(-1);
    // Index 0 is a picture like any other; only -1 stands for none.
    x.Attr.Data_Items[2].Settings.Size_Settings.Mark.Picture = 0;
    // The fixture has already made every cross part a picture mark, so setting the index is enough
    // for it to be listed.
    Cross_Part& c = x.Map.LineKind_Data[0].Pattern[1].Cross.Part[5];
    c.Mark.Picture = 0;
    x.Attr.Graph_DataSets[0].Item_Tile[11].Mark.Picture = 0;
    // The lines follow the walk and not the order of the assignments: the graph belongs to a layer
    // and so comes before the line kind.
    EXPECT_EQ(Get_Picture_Uses(x.Places(), 0),
              "データ項目：名前／記号の大きさモード\r\n"
              "グラフ表示モード：データセット：グラフ1\r\n"
              "線種：道路\r\n");
}

TEST(PictureRefs, OnlyPictureMarksOfCrossPartsAreShown) {
    Fixture x(-1);
    // Each of the two conditions for a picture mark is broken in turn: first the mark's kind while
    // the part is still a mark, then the part's kind while the mark's kind is right.
    Cross_Part& c = x.Map.LineKind_Data[0].Pattern[0].Cross.Part[1];
    c.Mark.Picture = 2;
    c.Mark.Kind = 0;  // a shape mark: its index is a leftover
    EXPECT_EQ(Get_Picture_Uses(x.Places(), 2), "");
    c.Kind = 0;
    c.Mark.Kind = 2;  // a tick, not a mark
    EXPECT_EQ(Get_Picture_Uses(x.Places(), 2), "");
    // The index 2 lies above the deleted picture 1 and becomes 1. The second call then meets
    // exactly the index it deletes.
    Renumber_Picture_Uses(x.Places(), 1);
    EXPECT_EQ(c.Mark.Picture, 1);  // renumbered all the same
    Renumber_Picture_Uses(x.Places(), 1);
    EXPECT_EQ(c.Mark.Picture, -1);  // the deleted picture itself: none
}

TEST(PictureRefs, EveryPlaceIsScanned) {
    // Many fields of each place hold the picture, yet a place gives one line per announcement. The
    // test therefore shows that every place is reached, not that every field in it is.
    Fixture x(4);
    EXPECT_EQ(Get_Picture_Uses(x.Places(), 4), All_Places);
}

TEST(PictureRefs, RenumberingAfterDeletingTwoOfFive) {
    struct Case {
        int32_t before, after;
    };
    // Picture 2 is deleted: 3 and 4 lie above it and move down, 0 and 1 lie below and stay, -1
    // remains none, and 2 itself turns into -1.
    for (const Case c : {Case{3, 2}, Case{4, 3}, Case{0, 0}, Case{1, 1}, Case{-1, -1}, Case{2, -1}}) {
        // A new fixture per case, as the renumbering rewrites the indices in place.
        Fixture x(c.before);
        Renumber_Picture_Uses(x.Places(), 2);
        // This works for the cases that end in -1 as well: asked for -1, the listing matches the
        // empty fields and so names every place.
        EXPECT_EQ(Get_Picture_Uses(x.Places(), c.after), All_Places) << c.before;
        // This catches a single field that was left out, since its old index would still list its
        // place. Where the index does not change, the same question would rightly return every
        // place.
        if (c.before != c.after) {
            EXPECT_EQ(Get_Picture_Uses(x.Places(), c.before), "") << c.before;
        }
        // A few of the deepest fields, looked at directly.
        EXPECT_EQ(x.Map.LineKind_Data[0].Pattern[1].Cross.Part[5].Mark.Picture, c.after);
        EXPECT_EQ(x.Attr.Graph_DataSets[0].Item_Tile[11].Mark.Picture, c.after);
        EXPECT_EQ(x.Output.Screen_Setting_List[0].Legend_Layout.Symbol_Legend.Legend_Line.Cross.Part[0].Mark.Picture,
                  c.after);
        EXPECT_EQ(x.Output.Figures.Fig_Image[0].Picture, c.after);
        EXPECT_EQ(x.Attr.Classes[1].Mark.Font.Frame.Cross.Part[2].Mark.Picture, c.after);
    }
}

TEST(PictureRefs, UnloadedPartsAreSkipped) {
    Fixture x(1);
    // The figures of the fixture hold picture 1 too, but without the Output pointer they are not
    // walked, so no figure caption may turn up.
    EXPECT_EQ(Get_Picture_Uses(Picture_Places{&x.Attr, nullptr, nullptr}, 1).find("図形"), std::string::npos);
    // All three pointers are null, and the call must return without touching anything.
    Renumber_Picture_Uses(Picture_Places{}, 0);  // nothing loaded: nothing to do
}

}  // namespace
