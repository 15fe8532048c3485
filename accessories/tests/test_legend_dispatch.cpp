// The legend dispatcher: which entries get a legend, the place, the title
// wrapped above the content, the visibility test and the recorded size.
#include "accessory_fixture.h"

using namespace acc_test;

namespace {

struct Dispatch_Drawing : Test_Drawing {
    int32_t layer = -1, item = -1;
    Dispatch_Drawing() {
        layer = Add_Test_Layer("市町村", Layer_Area, 3);
        item = Add_Test_Item(layer, "人口", "人", {"5", "60", ""}, 0);
        Set_Classes(layer, item, {100, 50, 0});
    }
};

}  // namespace

TEST(LegendDispatch, HiddenLegendsLeaveTheMapLegends) {
    Dispatch_Drawing d;
    d.Add_Entry(Item_Entry(d.layer, d.item, 0), 10, 10);
    Legend_Setting kinds;
    kinds.LineKind_Flag = true;
    d.Add_Entry(kinds, 10, 200);
    EXPECT_TRUE(Layout_Legend(d.Env(), 0));
    d.Style().Legend_Style.Visible = 0;
    EXPECT_FALSE(Layout_Legend(d.Env(), 0));
    EXPECT_TRUE(Layout_Legend(d.Env(), 1));
    EXPECT_FALSE(Layout_Legend(d.Env(), 2));  // no such entry
}

TEST(LegendDispatch, TitleWrappedAboveTheContent) {
    Dispatch_Drawing d;
    d.Style().OverLay_Title_Width = 100;  // 100 pixels: five full-width characters a line
    d.Add_Entry(Item_Entry(d.layer, d.item, 0, "人口総数２０２０年の値"), 10, 20);
    const Legend_Layout l = *Layout_Legend(d.Env(), 0);
    const Text_Shape* title = l.Shapes.Find_Text("人口総数２\r\n０２０年の\r\n値");
    ASSERT_NE(title, nullptr);
    EXPECT_PX(title->X, 10);
    EXPECT_PX(title->Y, 20);
    // Three lines and half a line: the content starts 70 below the top.
    EXPECT_PX(l.Shapes.Find_Text("(人)")->Y, 20 + 70);
    EXPECT_PX(l.W, 100);
    EXPECT_PX(l.H, 70 + 3.1 * 20 + 20 + 48);
    // A wrap width narrower than one character: a character a line.
    d.Style().OverLay_Title_Width = 5;
    EXPECT_NE(
        Layout_Legend(d.Env(), 0)->Shapes.Find_Text("人\r\n口\r\n総\r\n数\r\n２\r\n０\r\n２\r\n０\r\n年\r\nの\r\n値"),
        nullptr);
    // Titles switched off take no room.
    d.Style().OverLay_Title_F = 0;
    EXPECT_PX(Layout_Legend(d.Env(), 0)->Shapes.Find_Text("(人)")->Y, 20);
}

TEST(LegendDispatch, ModesWithAndWithoutLegends) {
    Dispatch_Drawing d;
    Contour_Setting& iso = Get_Item_Ref(d.ad, d.item, d.layer).Settings.Contour_Settings;
    d.Add_Entry(Item_Entry(d.layer, d.item, 3), 0, 0);
    iso.Kind = 2;
    std::optional<Legend_Layout> l = Layout_Legend(d.Env(), 0);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->Shapes.Find_Text("欠損値"), nullptr);  // isolines never show missing values
    EXPECT_EQ(l->Shapes.All<Box_Shape>()[0]->Fill.Kind, 8);
    iso.Kind = 3;
    EXPECT_EQ(Layout_Legend(d.Env(), 0)->Shapes.All<Box_Shape>()[0]->Fill.Kind,
              d.ad.Classes[Get_Data_ClassStart(d.ad, d.item, d.layer)].Tile.Kind);
    iso.Kind = 0;
    EXPECT_FALSE(Layout_Legend(d.Env(), 0));
    // The paint legend of the same item keeps its missing-value box.
    d.record.Legend_Settings[0].Mode = 0;
    EXPECT_NE(Layout_Legend(d.Env(), 0)->Shapes.Find_Text("欠損値"), nullptr);
    d.record.Legend_Settings[0].Mode = 7;  // symbol rotation
    EXPECT_FALSE(Layout_Legend(d.Env(), 0));
    d.record.Legend_Settings[0].Mode = 0;
    d.record.Legend_Settings[0].Kind = 3;
    EXPECT_FALSE(Layout_Legend(d.Env(), 0));
    d.record.Legend_Settings[0].Kind = 0;
    d.record.Legend_Settings[0].Item = 5;  // an item the layer does not have
    EXPECT_FALSE(Layout_Legend(d.Env(), 0));
}

TEST(LegendDispatch, PositionsAsFractionsOfTheWindow) {
    Dispatch_Drawing d;
    d.Style().Acc_Base = -1;
    d.Add_Entry(Item_Entry(d.layer, d.item, 0), 0.5f, 0.25f);
    const Legend_Layout l = *Layout_Legend(d.Env(), 0);
    EXPECT_PX(l.X, 200);
    EXPECT_PX(l.Y, 75);
}

TEST(LegendDispatch, RecordedSizesFollowScreenDrawingsOnly) {
    Dispatch_Drawing d;
    d.ctx.Map_View.View_Scale = 2;  // sizes are recorded in map units; the legend font is 40 px now
    d.Add_Entry(Item_Entry(d.layer, d.item, 0), 190, 140);
    Legend_Setting& e = d.record.Legend_Settings[0];
    // Partly outside the window: drawn whole, recorded.
    ASSERT_TRUE(Draw_Legend(d.Pass(), d.measure, 0));
    EXPECT_FLOAT_EQ(e.Box_Width, 168 / 2.0f);
    EXPECT_NEAR(e.Box_Height, (3.1 * 40 + 40 + 96) / 2, 1e-3);
    // Printing leaves the screen's sizes.
    d.Style().Legend_Style.Font.Size = 40;
    d.ctx.Print_Flag = -1;
    d.ctx.Map_View.Print_Zoom = 3;
    d.ctx.Map_View.Device_Rect = {0, 0, 1200, 900};
    ASSERT_TRUE(Draw_Legend(d.Pass(), d.measure, 0));
    EXPECT_FLOAT_EQ(e.Box_Width, 84);
    d.ctx.Print_Flag = 0;
    d.ctx.Map_View.Device_Rect = {0, 0, 400, 300};
    // Wholly outside: not drawn, the size stays.
    d.out.Legend_Positions[0] = {1000, 1000};
    EXPECT_FALSE(Draw_Legend(d.Pass(), d.measure, 0));
    EXPECT_FLOAT_EQ(e.Box_Width, 84);
}

TEST(LegendDispatch, EmptyLegendsDrawTheirBoxOnly) {
    Dispatch_Drawing d;
    Legend_Setting kinds;
    kinds.LineKind_Flag = true;
    d.Add_Entry(kinds, 50, 50);
    d.Style().Legend_Style.LineKind_Frame_Line = Default_Line_Pattern;
    ASSERT_TRUE(Draw_Legend(d.Pass(), d.measure, 0));
    EXPECT_FLOAT_EQ(d.record.Legend_Settings[0].Box_Width, 8);
    EXPECT_FLOAT_EQ(d.record.Legend_Settings[0].Box_Height, 0);
    // A legend of no classes, and one whose legend font has no size.
    d.Add_Entry(Item_Entry(d.layer, d.item, 0), 100, 100);
    Get_Item_Ref(d.ad, d.item, d.layer).Class_Num = 0;
    EXPECT_TRUE(Draw_Legend(d.Pass(), d.measure, 1));
    d.Style().Legend_Style.Font.Size = 0;
    EXPECT_TRUE(Draw_Legend(d.Pass(), d.measure, 1));
    const QImage img = d.Finish();
    int dark = 0;
    for (int y = 40; y < 60; ++y)
        for (int x = 40; x < 70; ++x) dark += qGray(img.pixel(x, y)) < 128;
    EXPECT_GT(dark, 0);  // the frame of the empty line-kind legend
}
