/*
 * Fills the output settings of a new data set, copying style records from the start-up presets.
 * The helpers take their record by value, so the presets themselves stay unchanged. The three
 * public functions write separate fields of the same Data_File_Output and can run in any order.
 * Only Init_Accessory_Defaults reads the map, which must be in place by then. Show and visible
 * flags use -1 for on and 0 for off.
 */
#include "attrdata/output_defaults.h"

#include <algorithm>

#include "attrdata/mode_styles.h"  // RGB_Color

namespace {

constexpr int32_t White = RGB_Color(255, 255, 255);
constexpr int32_t Red = RGB_Color(255, 0, 0);   // QBColor(12)
constexpr int32_t Blue = RGB_Color(0, 0, 255);  // QBColor(9)

// A tile is recoloured through its Line pattern alone; its Kind stays as given, and callers that
// need another Kind set it themselves.
Tile_Pattern Tile_In(Tile_Pattern t, int32_t colour) {
    t.Line = Set_LinePattern_Color(t.Line, colour);
    return t;
}

Font_Info Font_Sized(const Style_Presets& st, float size) {
    Font_Info f = st.Default_Font_Info;
    f.Size = size;
    return f;
}

Mark_Info Mark_Sized(const Style_Presets& st, float size) {
    Mark_Info m = st.Default_Mark_Info;
    m.Font.Size = size;
    return m;
}

Line_Pattern Cap_Join(Line_Pattern p) {
    p.Edge.Cap = 1;
    p.Edge.Join = 2;
    return p;
}

}  // namespace

void Init_New_Data_View_Options(Data_File_Output& o, const Style_Presets& st) {
    Accessory_Setting& a = o.Map_Accessory;
    a.Acc_Base = -1;
    a.Comma_Flag = -1;
    // The values go in by position, so their meaning hangs on the order of the members in
    // View_3D_Setting; a member moved there would shift them.
    a.View_3D = View_3D_Setting{0, 65, 0, 0, 100};

    MissingLegend_Setting& m = a.Missing_Legend;
    m.Show = -1;
    m.Word = "欠損値";
    m.Paint_Fill = st.Default_Tile_Pattern;
    m.Paint_Fill.Kind = 6;
    m.Hatch_Fill = Tile_In(st.Default_Tile_Pattern, White);
    // The marks build on one another, so the order counts: mark 1 takes Shape 6 from mark 0, and
    // mark 2 takes that shape and the white fill from mark 1. Mark 3 starts afresh from the
    // default mark.
    m.Marks[0] = st.Default_Mark_Info;
    m.Marks[0].Shape = 6;
    m.Marks[1] = m.Marks[0];
    m.Marks[1].Fill = Tile_In(m.Marks[1].Fill, White);
    m.Marks[2] = m.Marks[1];
    m.Marks[2].Kind = 1;
    m.Marks[2].Word = "NA";
    m.Marks[3] = st.Default_Mark_Info;
    m.Label_Text = "欠損値";

    a.Symbol_Line.Show = 0;
    a.Symbol_Line.Line = st.Default_Line_Pattern;
    a.Dummy_In_Extent = -1;
    a.Thinning = Thinning_Setting{};

    // Set field by field through a reference: assigning a fresh BackImage_Setting would also wipe
    // the fields not named here, such as the user folder.
    BackImage_Setting& b = a.Back_Image;
    b.Show = 0;
    b.Kind = 7;
    b.Transparency = 50;
    b.Timing = 1;
    b.Tile_Set = b.Image_Set = b.Image_Period = 0;

    a.Class_Boundary.Show = 0;
    a.Class_Boundary.Line = st.LinePattern_Preset[6];

    o.Map_View.Margin_Left = 4.0f;
    o.Map_View.Margin_Top = 4.5f;
    o.Map_View.Margin_Right = 20.0f;
    o.Map_View.Margin_Bottom = 10.0f;
}

void Init_Accessory_Defaults(Data_File_Output& o, const Map_Data& map, const Style_Presets& st) {
    Accessory_Setting& a = o.Map_Accessory;
    a.Map_Visible = -1;

    LegendStyle_Setting& l = a.Legend_Style;
    l.Visible = -1;
    l.Font = Font_Sized(st, 3.5f);
    l.Background = Tile_In(st.Blank_Tile_Pattern, White);
    l.Frame_Line.Main.Style = -1;  // the rest of the frame line stays as it was
    l.Frame_Line = Cap_Join(l.Frame_Line);
    l.Class_Legend.Frame_Line = Cap_Join(st.Default_Line_Pattern);
    l.Class_Legend.Display_Method = 0;
    l.Class_Legend.Box_Width = 1.2f;
    l.Class_Legend.ClassMark_Frame = 0;
    l.Class_Legend.Separator_Words = 0;
    l.Symbol_Legend.Count_Text = "１個あたり";
    l.Symbol_Legend.Legend_Line = st.Default_Line_Pattern;
    l.Symbol_Legend.Compact_Circles = -1;
    l.Symbol_Legend.Positive_Word = "正の値";
    l.Symbol_Legend.Negative_Word = "負の値";
    // Counts the patterns of the line kinds that both LineKind_Num and the vector cover. A
    // negative Pattern_Num counts as 0 and cannot pull the total down: kinds with 2, -1 and 3
    // patterns give 5, so Show_Flags becomes five '1' characters.
    int64_t patterns = 0;
    for (int32_t k = 0; k < map.Current_Map_Info.LineKind_Num && k < int32_t(map.LineKind_Data.size()); ++k)
        patterns += std::max(map.LineKind_Data[static_cast<size_t>(k)].Pattern_Num, 0);
    l.LineKind_Legend.Visible = 0;
    l.LineKind_Legend.Show_Flags.assign(static_cast<size_t>(patterns), '1');
    l.LineKind_Legend.Line_Style = 0;
    l.LineKind_Legend.Point_Dummy = 0;
    l.LineKind_Frame_Line = Cap_Join(st.Blank_Line_Pattern);
    l.LineKind_Background = st.Blank_Tile_Pattern;
    l.Pie_Legend_Shape = 0;
    // Position_Num and the length of Legend_Positions must agree. The resize keeps a first
    // position already there, drops later ones and adds one when the list is empty.
    l.Position_Num = 1;
    o.Legend_Positions.resize(1);

    a.Title.Visible = -1;
    a.Title.Font = Font_Sized(st, 5.0f);
    // The background and frame follow the font assignment, which replaces the whole record and
    // would undo them.
    a.Title.Font.Background = Tile_In(st.Blank_Tile_Pattern, White);
    a.Title.Font.Frame = st.Blank_Line_Pattern;

    ScaleBar_Setting& s = a.Scale_Bar;
    s.Visible = -1;
    s.Font = Font_Sized(st, 3.5f);
    s.Auto = -1;
    s.Bar_Style = 0;
    s.Distance = 0;
    s.Divisions = 2;
    s.Background = Tile_In(st.Blank_Tile_Pattern, White);
    s.Frame_Line = st.Blank_Line_Pattern;

    Keiisen_Setting& k = a.Keiisen;
    k.Show = 0;
    k.Layer = 0;
    k.Line = st.LinePattern_Preset[2];
    k.Lat_Interval = 1.0f;
    k.Lon_Interval = 1.0f;

    TripStyle_Setting& t = a.Trip_Style;
    t.Stay_Line = st.Default_Line_Pattern;
    t.Move_Line = st.Default_Line_Pattern;
    t.Path_Height = 40;
    t.Frame = -1;
    t.Frame_Line = st.Default_Line_Pattern;
    t.Time_Legend_Position = 1;
    t.Time_Legend_Font = Font_Sized(st, 2.0f);
    t.Start_End_Marks = -1;
    t.Start_Mark = Mark_Sized(st, 0.8f);
    t.Start_Mark.Fill = Tile_In(t.Start_Mark.Fill, Red);
    t.Start_Mark.Frame = Set_LinePattern_Color(t.Start_Mark.Frame, Red);
    t.End_Mark = Mark_Sized(st, 0.8f);
    t.End_Mark.Fill = Tile_In(t.End_Mark.Fill, Blue);
    t.End_Mark.Frame = Set_LinePattern_Color(t.End_Mark.Frame, Blue);
    t.Ground_Stay_Points = 0;
    t.Ground_Move_Lines = 0;
    t.Ground_Line = Set_LinePattern_Color(st.Default_Line_Pattern, RGB_Color(160, 160, 160));
    t.Ground_Point_Mark = Mark_Sized(st, 0.3f);
    t.Overlap_Shift = -1;
    t.Vertical_Lines = 0;
    t.Vertical_Line = Set_LinePattern_Color(st.Default_Line_Pattern, RGB_Color(192, 192, 192));

    a.Point_Paint_Order = 1;
    a.OverLay_Title_F = -1;
    a.OverLay_Title_Width = 30;
}

void Init_Figure_Background(Data_File_Output& o, const Style_Presets& st) {
    Accessory_Setting& a = o.Map_Accessory;
    // The counts and the figure lists are reset together so that they agree; the visible flag
    // comes after the reset, which would overwrite it.
    a.Fig_Counts = Fig_Counts{};
    a.Fig_Counts.Fig_Visible = -1;
    o.Figures = Figure_Lists{};
    a.Map_Frame.Frame_Line = st.Default_Line_Pattern;
    a.Map_Frame.Frame_Line.Main.Style = -1;
    a.Map_Frame.Background = Tile_In(st.Default_Tile_Pattern, RGB_Color(0, 100, 200));
    a.Map_Frame.Background.Kind = 7;
    a.Map_Frame.Object_Inner = Tile_In(st.Default_Tile_Pattern, White);
    a.Map_Frame.Object_Inner.Kind = 7;
}
