// What a data set built from text, the grid, a blank map or a shapefile gets
// besides its attribute defaults: output view options, accessories, figures,
// per-load indexes and picture holders.
#include <gtest/gtest.h>

#include <QImage>

#include "attrdata/accessors.h"
#include "attrdata/dataset_init.h"
#include "mainwindow/new_data_set.h"

namespace {

constexpr int32_t White = 0xFFFFFF;

// The colour is read apart from Kind, because a fill that is switched off (Kind 7 in these checks)
// still carries one.
int32_t Fill_Colour(const Tile_Pattern& t) { return t.Line.Main.Color; }

// The constructor does the whole job: it builds a small map and two layers, fills the output and
// picture holders with leftovers, then runs the two set-up calls. A test therefore only reads the
// result, and a leftover that survives shows up as a failed check.
struct New_Data {
    Style_Presets st = Build_Style_Presets("IPAGothic");
    Map_Data map;
    Attribute_Data ad;
    // Holds the addresses of this object's own map and st, so a copied New_Data would still point
    // into the original.
    Attribute_Env env{&map, &st, 1};
    Data_File_Output out;
    Layer_Indexes ix;
    Picture_Store pictures;
    New_Data() {
        // The vector and its count are separate fields; both have to say two.
        map.ObjectKind_Data.resize(2);
        map.Current_Map_Info.ObjectKind_Num = 2;
        Line_Kind a, b;
        // Pattern counts of 1 and 3 add up to the four flags "1111" expected below. Counting line
        // kinds instead of their patterns would give "11", so the uneven numbers tell the two
        // apart.
        a.Pattern_Num = 1;
        b.Pattern_Num = 3;
        map.LineKind_Data = {a, b};
        map.Current_Map_Info.LineKind_Num = 2;
        Add_Layer(ad, env, "P", Layer_Point, -1, 2, 0);
        Add_Layer(ad, env, "T", Layer_Trip_Data, -1, 0, 0);
        // Whatever an earlier data set left behind.
        out.Map_Accessory.Back_Image = {-1, 9, 10, 0, 3, 2, 1, "/home/u/背景"};
        // The one frame line value that has to come through unchanged, since the set-up writes
        // style, cap and join but no colour.
        out.Map_Accessory.Legend_Style.Frame_Line.Main.Color = 0x123456;
        // The count and the vector are both set to four, so that clearing just one of them would
        // be noticed.
        out.Map_Accessory.Fig_Counts.Fig_Text_Num = 4;
        out.Figures.Fig_Text.resize(4);
        // Five positions have to shrink to the single one that Position_Num announces.
        out.Legend_Positions.resize(5);
        // Real 2 by 2 images, not null ones, so that a kept element 0 can be told from a newly
        // made, empty holder.
        pictures.Fig.resize(4, QImage(2, 2, QImage::Format_ARGB32));
        ad.Data_Count.Picture_Num = 1;
        // This call gets only ad and env, so the leftovers in out and pictures are still there
        // when Finish_New_Data_Set starts. Whatever the tests find reset in those two was reset by
        // the second call.
        Init_New_Data_Set(ad, env);
        Finish_New_Data_Set(ad, map, out, ix, pictures, st);
    }
};

}  // namespace

// Flags are stored as -1 for on and 0 for off, so comparing with 1 or true would fail for a
// visible part.
TEST(NewDataSet, ShowsMapLegendTitleAndScaleBarOnly) {
    New_Data d;
    const Accessory_Setting& a = d.out.Map_Accessory;
    EXPECT_EQ(a.Map_Visible, -1);
    EXPECT_EQ(a.Legend_Style.Visible, -1);
    EXPECT_EQ(a.Title.Visible, -1);
    EXPECT_EQ(a.Scale_Bar.Visible, -1);
    EXPECT_EQ(a.Keiisen.Show, 0);
    EXPECT_EQ(a.Legend_Style.LineKind_Legend.Visible, 0);
    EXPECT_EQ(a.Back_Image.Show, 0);
    // No background image: kind 7 at half transparency after the data; the folder stays.
    EXPECT_EQ(a.Back_Image.Kind, 7);
    EXPECT_EQ(a.Back_Image.Transparency, 50);
    EXPECT_EQ(a.Back_Image.Timing, 1);
    // One sum checks three fields: it is 0 when all are 0, as long as none is negative.
    EXPECT_EQ(a.Back_Image.Tile_Set + a.Back_Image.Image_Set + a.Back_Image.Image_Period, 0);
    EXPECT_EQ(a.Back_Image.User_Folder, "/home/u/背景");
    // One "1" per line pattern entry of the map.
    EXPECT_EQ(a.Legend_Style.LineKind_Legend.Show_Flags, "1111");
}

TEST(NewDataSet, OptionsResetByANewDataSet) {
    New_Data d;
    const Accessory_Setting& a = d.out.Map_Accessory;
    EXPECT_EQ(a.Acc_Base, -1);
    EXPECT_EQ(a.Comma_Flag, -1);
    EXPECT_EQ(a.View_3D.On, 0);
    EXPECT_EQ(a.View_3D.Angle_X, 65);
    EXPECT_EQ(a.View_3D.Zoom, 100);
    const MissingLegend_Setting& m = a.Missing_Legend;
    EXPECT_EQ(m.Show, -1);
    EXPECT_EQ(m.Word, "欠損値");
    EXPECT_EQ(m.Label_Text, "欠損値");
    EXPECT_EQ(m.Paint_Fill.Kind, 6);
    EXPECT_EQ(m.Hatch_Fill.Kind, 8);
    EXPECT_EQ(Fill_Colour(m.Hatch_Fill), White);
    EXPECT_EQ(m.Marks[0].Shape, 6);
    // Compared with the preset in st and not with a literal, so changing the default mark does not
    // break the test, while a mark that stops following the preset does.
    EXPECT_EQ(Fill_Colour(m.Marks[0].Fill), Fill_Colour(d.st.Default_Mark_Info.Fill));
    EXPECT_EQ(Fill_Colour(m.Marks[1].Fill), White);
    EXPECT_EQ(m.Marks[2].Kind, 1);
    EXPECT_EQ(m.Marks[2].Word, "NA");
    EXPECT_EQ(m.Marks[2].Shape, 6);
    EXPECT_EQ(Fill_Colour(m.Marks[2].Fill), White);
    EXPECT_EQ(m.Marks[3].Shape, d.st.Default_Mark_Info.Shape);
    EXPECT_EQ(a.Symbol_Line.Show, 0);
    EXPECT_EQ(a.Dummy_In_Extent, -1);
    EXPECT_EQ(a.Thinning.On, 0);
    EXPECT_EQ(a.Class_Boundary.Show, 0);
    EXPECT_EQ(a.Class_Boundary.Line.Main.Width, d.st.LinePattern_Preset[6].Main.Width);  // "太線"
    const Screen_View& v = d.out.Map_View;
    EXPECT_EQ(v.Margin_Left, 4.0f);
    EXPECT_EQ(v.Margin_Top, 4.5f);
    EXPECT_EQ(v.Margin_Right, 20.0f);
    EXPECT_EQ(v.Margin_Bottom, 10.0f);
}

TEST(NewDataSet, AccessoryDefaults) {
    New_Data d;
    const Accessory_Setting& a = d.out.Map_Accessory;
    const LegendStyle_Setting& l = a.Legend_Style;
    EXPECT_EQ(l.Font.Size, 3.5f);
    EXPECT_EQ(l.Font.Face, "IPAGothic");
    EXPECT_EQ(l.Background.Kind, 7);
    EXPECT_EQ(Fill_Colour(l.Background), White);
    EXPECT_EQ(l.Frame_Line.Main.Style, -1);
    EXPECT_EQ(l.Frame_Line.Main.Color, 0x123456);  // only style, cap and join are set
    EXPECT_EQ(l.Frame_Line.Edge.Cap, 1);
    EXPECT_EQ(l.Frame_Line.Edge.Join, 2);
    EXPECT_EQ(l.Class_Legend.Frame_Line.Main.Style, 0);
    EXPECT_EQ(l.Class_Legend.Frame_Line.Edge.Join, 2);
    // The f suffix matters. 1.2 has no exact binary form, so a float holding it equals 1.2f but
    // not the double 1.2.
    EXPECT_EQ(l.Class_Legend.Box_Width, 1.2f);
    EXPECT_EQ(l.Symbol_Legend.Count_Text, "１個あたり");
    EXPECT_EQ(l.Symbol_Legend.Positive_Word, "正の値");
    EXPECT_EQ(l.Symbol_Legend.Negative_Word, "負の値");
    EXPECT_EQ(l.Symbol_Legend.Compact_Circles, -1);
    EXPECT_EQ(l.LineKind_Frame_Line.Main.Style, -1);
    EXPECT_EQ(l.LineKind_Frame_Line.Edge.Cap, 1);
    EXPECT_EQ(l.LineKind_Background.Kind, 7);
    EXPECT_EQ(l.Position_Num, 1);
    // Has to agree with Position_Num above; the constructor had left five entries here.
    EXPECT_EQ(d.out.Legend_Positions.size(), 1u);
    EXPECT_EQ(a.Title.Font.Size, 5.0f);
    EXPECT_EQ(a.Title.Font.Background.Kind, 7);
    EXPECT_EQ(a.Title.Font.Frame.Main.Style, -1);
    EXPECT_EQ(a.Scale_Bar.Font.Size, 3.5f);
    EXPECT_EQ(a.Scale_Bar.Auto, -1);
    EXPECT_EQ(a.Scale_Bar.Divisions, 2);
    EXPECT_EQ(a.Scale_Bar.Distance, 0);
    EXPECT_EQ(a.Scale_Bar.Frame_Line.Main.Style, -1);
    EXPECT_EQ(a.Keiisen.Line.Main.Style, 1);  // "点線"
    EXPECT_EQ(a.Keiisen.Line.Main.Broken[0].Length, 0.3f);
    EXPECT_EQ(a.Keiisen.Lat_Interval, 1.0f);
    EXPECT_EQ(a.Keiisen.Lon_Interval, 1.0f);
    const TripStyle_Setting& t = a.Trip_Style;
    EXPECT_EQ(t.Path_Height, 40);
    EXPECT_EQ(t.Frame, -1);
    EXPECT_EQ(t.Time_Legend_Position, 1);
    EXPECT_EQ(t.Time_Legend_Font.Size, 2.0f);
    EXPECT_EQ(t.Start_Mark.Font.Size, 0.8f);
    EXPECT_EQ(Fill_Colour(t.Start_Mark.Fill), 0x0000FF);
    EXPECT_EQ(t.Start_Mark.Frame.Main.Color, 0x0000FF);
    EXPECT_EQ(Fill_Colour(t.End_Mark.Fill), 0xFF0000);
    EXPECT_EQ(t.Ground_Point_Mark.Font.Size, 0.3f);
    // Multiplying by 0x010101 repeats one value in all three colour bytes: 160 gives 0xA0A0A0, a
    // grey. The vertical line's 192 gives the lighter 0xC0C0C0.
    EXPECT_EQ(t.Ground_Line.Main.Color, 160 * 0x010101);
    EXPECT_EQ(t.Vertical_Line.Main.Color, 192 * 0x010101);
    EXPECT_EQ(t.Overlap_Shift, -1);
    EXPECT_EQ(t.Vertical_Lines, 0);
    EXPECT_EQ(a.Point_Paint_Order, 1);
    EXPECT_EQ(a.OverLay_Title_F, -1);
    EXPECT_EQ(a.OverLay_Title_Width, 30);
}

TEST(NewDataSet, FiguresBackgroundsIndexesAndPictures) {
    New_Data d;
    const Accessory_Setting& a = d.out.Map_Accessory;
    // The counts and the figure lists are separate, so the emptied vector is checked as well as
    // the zero.
    EXPECT_EQ(a.Fig_Counts.Fig_Text_Num, 0);
    EXPECT_EQ(a.Fig_Counts.Fig_Num, 0);
    EXPECT_EQ(a.Fig_Counts.Fig_Visible, -1);
    EXPECT_TRUE(d.out.Figures.Fig_Text.empty());
    EXPECT_EQ(a.Map_Frame.Frame_Line.Main.Style, -1);
    // Both fills are off but keep their colours for when the dialog turns them on.
    EXPECT_EQ(a.Map_Frame.Background.Kind, 7);
    // The sum spells out the bytes from the lowest up: 0, 100 and 200, which makes 0xC86400.
    EXPECT_EQ(Fill_Colour(a.Map_Frame.Background), 0 + 256 * 100 + 65536 * 200);
    EXPECT_EQ(a.Map_Frame.Object_Inner.Kind, 7);
    EXPECT_EQ(Fill_Colour(a.Map_Frame.Object_Inner), White);
    // Two entries for the two layers added in the constructor, the trip layer included.
    EXPECT_EQ(d.ix.Layer_SpatialIndex.size(), 2u);
    EXPECT_EQ(d.ix.Line_Num, 0);
    EXPECT_EQ(d.pictures.Fig.size(), 1u);  // only element 0 is left
    EXPECT_FALSE(d.pictures.Fig[0].isNull());
    EXPECT_EQ(d.pictures.Mask.size(), 1u);
    // Asking for three holders when one is left makes the list grow, and the added holder at index
    // 2 is a null image.
    Reset_Picture_Holders(d.pictures, 3);
    EXPECT_EQ(d.pictures.Fig.size(), 3u);
    EXPECT_TRUE(d.pictures.Fig[2].isNull());
}
