#include "attrdata/old_data_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>

#include "attrdata/accessors.h"
#include "attrdata/dataset_init.h"
#include "attrdata/mode_styles.h"
#include "common/text_encoding.h"
#include "mapdata/dates.h"
#include "mapdata/map_build.h"
#include "mapdata/map_load.h"
#include "mapdata/time_query.h"

// ---- the old style records ----------------------------------------------------

Old_Line_Code Convert_Old_Data_LineWidth(int16_t code) {
    if (code >= 6) return {float(code - 5) * 0.3f, 0};
    return {0.0f, code};
}

int16_t Old_Density_Percent(int16_t code) {
    static const int16_t table[5] = {250, 200, 150, 100, 50};
    return code >= 0 && code <= 4 ? table[code] : 100;
}

namespace {

struct OLine {
    int16_t Code = 0;
    float Width = 0;
    int32_t Color = 0;
};
struct OTile {
    int16_t Kind = 8;
    OLine Line;
    int16_t Density = 150;
    int16_t Flag = 0;
    int32_t Back = 0xFFFFFF;
};
struct OFont {
    int32_t Color = 0;
    float Size = 4.0f;
    int16_t Italic = 0, Bold = 0, Underline = 0;
    std::string Face;
};
struct OMark {
    float Size = 2.0f;
    int16_t Kind = 0, Shape = 0;
    OTile Fill;
    OLine Frame;
    std::string Word, Face;
};

constexpr int32_t Old_White = 0xFFFFFF;

// ---- the staging model ----------------------------------------------------------

struct Old_Layer {
    std::string Name;
    int16_t Kind = 0;
    int32_t Date = -1;
    int32_t First_Cell = 0, Current_Item = 0, First_Item = 0, Item_Num = 0, Object_Num = 0, First_Object = 0;
    int32_t First_Synthetic = 0, Synthetic_Num = 0, Dummy_Num = 0, First_Dummy = 0, First_Set = 0, Set_Num = 0;
    OMark Mark;
    std::vector<bool> Group_Flags;
    std::array<std::string, 9> Slots;  // slot -1 (graph set) and modes 0..7
};

struct Old_Item {
    std::string Title, Unit;
    int16_t Kind = 0;  // -1 category
    double Max = 0, Min = 0, Average = 0, Std_Dev = 0, Sum = 0, Range = 0;
    int32_t Valid = 0, Missing = 0, Class_Num = 0, First_Class = 0, First_Missing = 0, First_Cell = 0;
    std::string Mode_Enable;
    int32_t Mode = 0;
    int32_t Paint[3] = {0, 0, 0};
    int16_t Paint_Flag = 0;
    // symbol size
    int32_t Size_Negative = 0;
    int16_t Size_Flag = 0;
    double Size_Full = 0;
    std::array<double, 5> Size_Legend{};
    OMark Size_Mark;
    int16_t Inner_On = 0;
    int32_t Inner_Item = 0;
    int16_t Inner_Mode = 0;
    // symbol count
    int32_t Count_Negative = 0;
    double Count_Value = 0;
    int16_t Count_A = 0, Count_B = 0;
    OMark Count_Mark;
    // isolines
    int32_t Contour_1 = 0;
    int16_t Contour_Area = 0, Contour_Flag = 0;
    int32_t Contour_2 = 2;
    double Lines[3] = {0, 0, 0}, Index[3] = {0, 0, 0};
    OLine Line_Style, Index_Style, Extra_Style;
    Data_Variant Extra;
    int16_t Extra_Type = 0;
    std::array<Data_Variant, 10> Values{};
    std::array<int16_t, 10> Value_Types{};
    std::array<OLine, 10> Value_Styles{};
    // lines
    int32_t Origin_Layer = 0, Origin_Object = 0;
    int16_t Line_Flag = 0;
};

struct Old_Class {
    double Lower = 0;
    std::string Name;
    int32_t Color = 0;
    OTile Hatch;
    std::string Text;
    OFont Font;
    OLine Line;
};

struct Old_Object {
    int32_t Number = 0;
    std::string Name;
    float X = 0, Y = 0;
    std::string URL_Name, URL_Address;
};

struct Old_Dummy {
    int32_t Number = 0;
    std::string Name;
};

struct Old_Share {
    int16_t a = 0;
    float b = 0;
    double c[3] = {0, 0, 0};
    OLine Line;
    float d = 0;
    int16_t e = 0;
    double f = 0, g = 0;
    std::string Text;
    int16_t h = 0, i = 0;
    double j = 0;
};
struct Old_Value {
    float a = 0;
    OLine Line_A;
    float b = 0;
    double c[3] = {0, 0, 0};
    std::string Text;
    int16_t Flag = 0;
    OTile Fill_B;
    OLine Line_B;
};
struct Old_Trip {
    double Start = 0, End = 0;
    int32_t Fields[6] = {0, 0, 0, 0, 0, 0};
    int16_t Limit = 0;
    std::string Subjects;
};
struct Old_Set {
    std::string Title;
    int32_t Type = 0;
    int16_t Item_Num = 0;
    std::array<int32_t, 12> Items{};
    std::array<OTile, 12> Fills{};
    Old_Share A;
    Old_Value B;
    Old_Trip Trip;
};

// A graph setting record of a layer up to 1257.
struct Old_Graph_Record {
    std::array<int32_t, 12> Items{};
    std::array<OTile, 12> Fills{};
    std::string Title;
    int16_t Item_Num = 0;
};

struct Old_Entry {
    int32_t Layer = 0;
    int16_t Kind = 0;
    int32_t Number = 0;
    int32_t Mode = 0;
    int16_t Shown = -1;
};
struct Old_OverLay {
    std::string Title;
    int32_t Num = 0, First = 0;
    int16_t Always = 0;
};
struct Old_Series {
    std::string Title;
    int32_t Num = 0, First = 0;
};
struct Old_Curve {
    int32_t Layer = 0, Object = 0, Item = 0;
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};
struct Old_Synthetic {
    int32_t A = 0, Member_Num = 0, First_Member = 0;
    std::string Name;
    int32_t B = 0, C = 0;
    float X = 0, Y = 0;
    int16_t Flag = 0;
    Rect_Data Box;
};
struct Old_Member {
    int32_t Number = 0;
    std::string Name;
    int16_t Flag = -1;
};
struct Old_LineKind_Setting {
    std::string Name;
    OLine Line;
};

// Figures.
struct Old_Fig_Text {
    std::string Text;
    float X = 0, Y = 0;
    OFont Font;
    int16_t Flag = 0;
    OTile Back;
    OLine Frame;
};
struct Old_Fig_Line {
    int16_t a = 0;
    int32_t b = 0;
    int16_t c = 0, d = 0, e = 0, f = 0;
    float Box[4] = {0, 0, 0, 0};
    OLine Line;
    OTile Fill;
};
struct Old_Fig_Circle {
    float S[5] = {0, 0, 0, 0, 0};
    int16_t a = 0;
    OMark Mark;
    int16_t b = 0;
    OLine Line;
    OTile Fill;
};
struct Old_Fig_Point {
    int16_t a = 0;
    int32_t b = 0;
    OMark Mark;
};
struct Old_Fig_Image {
    float X = 0, Y = 0, Size = 0;
    OLine Frame;
    int16_t Flag = 0;
};

// Settings of the output window.
struct Old_Text_Acc {
    int16_t Shown = 0;
    float X = 0, Y = 0;
    OFont Font;
    int16_t Flag = 0;
    OTile Back;
    OLine Frame;
};
struct Old_Compass {
    int16_t Shown = 0;
    float X = 0, Y = 0;
    int16_t Shape = 0;
    OLine Frame;
    float Size = 0;
};
struct Old_Legend {
    int16_t a = 0;
    int32_t Position_Num = 10;
    OFont Font;
    OTile Back;
    OLine Frame;
    OLine b;
    int32_t c = 0;
    int16_t d = 0;
    std::string Positive, Negative;
    OLine g;
    std::string Per_Symbol;
    int16_t i = 0, j = 0;
    OTile k;
    OLine l;
    std::vector<Point_Data> Positions;
};
struct Old_Missing {
    int16_t Shown = -1;
    std::string Label = "欠損値";
    OTile Fill1, Fill2;
    OMark Mark1, Mark2;
    std::string Text = "NA";
    OFont Font;
    std::string Label2 = "欠損値";
};
struct Old_Trip_Style {
    OLine L1, L2;
    float Path_Height = 0;
    int16_t Frame = 0;
    OLine L3;
    int32_t Legend_Position = 0;
    OFont Font;
    int16_t Start_End = 0;
    OMark M1, M2;
    int16_t Ground_Stay = 0, Ground_Move = 0;
    OMark M3;
    OLine L4;
    int16_t Overlap = 0, Vertical = 0;
    OLine L5;
};

int32_t Round_To_Int32(double x) {
    if (!(x > -2147483648.0 && x < 2147483648.0)) return 0;
    return int32_t(std::nearbyint(x));
}

// The mtime of a file as the Japanese default date-time text.
std::string File_Time_Text(const std::string& path) {
    struct stat sb {};
    if (::stat(path.c_str(), &sb) != 0) return "";
    std::tm tm{};
    const std::time_t t = sb.st_mtime;
    localtime_r(&t, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d %d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

// ---- the reader -------------------------------------------------------------------

class Old_Reader {
public:
    Old_Reader(Binary_Reader& in_, int16_t v_, const DataFile_Read_Env& env_, Data_File_Set& set_,
               ObjectName_Index_Info& index_, std::string& map_path_, std::string& message)
        : in(in_), v(v_), env(env_), set(set_), map(set_.Map), index(index_), map_path(map_path_), msg(message),
          P(env_.Presets ? *env_.Presets : Blank_Style_Presets()) {
        // The second default set: density code 2 (the form up to 1262).
        def_tile.Density = 2;
        def_mark.Fill = def_tile;
        def_mark.Fill.Line.Color = 0xC0C0C0;
        def_mark.Face = env.Base_Font;
        def_font.Face = env.Base_Font;
    }

    Old_Read_Result Run();

private:
    Binary_Reader& in;
    const int16_t v;
    const DataFile_Read_Env& env;
    Data_File_Set& set;
    Map_Data& map;
    ObjectName_Index_Info& index;
    std::string& map_path;
    std::string& msg;
    const Style_Presets& P;
    OLine def_line;
    OTile def_tile;
    OMark def_mark;
    OFont def_font;

    // header
    int32_t layer_num = 0, current_layer = 0, current_item = 0, user_points = 0;
    int16_t display_mode = 0;
    std::string map_name, comment;
    int32_t overlay_num = 1, current_overlay = 0, series_num = 1, current_series = 0;
    bool map_loaded = false;
    bool map_missing = false;
    // totals
    int64_t t_cells = 0, t_items = 0, t_sets = 0, t_entries = 0, t_series = 0, t_syn = 0, t_members = 0,
            t_dummies = 0, t_classes = 0, t_objects = 0, t_curves = 0, t_missing = 0;

    std::vector<Old_Layer> layers;
    std::vector<Old_Item> items;
    std::vector<Old_Class> classes;
    std::vector<Old_Object> objects;
    std::vector<Old_Dummy> dummies;
    std::vector<double> cells;
    std::vector<int32_t> missing;
    std::vector<Old_Set> sets;
    std::vector<Old_Entry> entries;
    std::vector<Old_OverLay> overlays;
    std::vector<Old_Series> series_sets;
    std::vector<Old_Entry> series_entries;
    std::vector<Old_Curve> curves;
    std::vector<Old_Synthetic> synthetics;
    std::vector<Old_Member> members;
    std::vector<Old_LineKind_Setting> linekinds;
    bool has_linekind_settings = false;
    std::string overlay_title;
    int32_t slot_count = 6, class_records = 0, group_flag_num = 0;
    Rect_Data rect;
    float base_size = 0;
    std::vector<OMark> group_marks;
    OMark group_mark;

    // figures
    Fig_Counts fc;
    std::vector<Fig_Index_Item> f_index;
    std::vector<Old_Fig_Text> f_text;
    std::vector<Old_Fig_Line> f_line;
    std::vector<Point_Data> f_line_points, f_point_points;
    std::vector<Old_Fig_Circle> f_circle;
    std::vector<Old_Fig_Point> f_point;
    std::vector<Old_Fig_Image> f_image;
    std::vector<Picture_Info> pictures;
    std::vector<std::string> pixels;

    // settings
    Print_Window_Position place;
    int16_t view_flag = 0;
    std::array<int16_t, 6> lead{};
    Old_Legend legend;
    Old_Text_Acc acc1, acc2;
    Old_Compass compass;
    Old_Missing miss;
    int16_t block_a1 = 0, block_a2 = 0;
    OLine block_a_line;
    OTile block_a_fill1, block_a_fill2;
    int16_t block_b = 0;
    OLine block_b_line;
    Old_Trip_Style block_c;
    int32_t closing_int = 1;
    int16_t closing_flag = -1;
    float margins[4] = {4.0f, 4.5f, 20.0f, 10.0f};

    bool ok() const { return in.ok(); }
    bool Damage(const std::string& what) {
        if (in.ok()) in.Fail(what);
        return false;
    }
    // A stored count: not negative and no more items than the bytes left hold.
    bool Count(int64_t n, std::size_t each, const char* what) {
        if (!ok()) return false;
        if (n < 0) return Damage(std::string(what) + "の数" + std::to_string(n) + "が正しくありません。");
        return in.Check_Count(n, std::max<std::size_t>(each, 1));
    }
    // running totals stay within Int32
    bool Add_Total(int64_t& total, int64_t n, const char* what) {
        total += n;
        if (n < 0 || total > std::numeric_limits<int32_t>::max())
            return Damage(std::string(what) + "の合計が大きすぎます。");
        return true;
    }

    int16_t I16() { return in.Read_Int16(); }
    int32_t I32() { return in.Read_Int32(); }
    float F32() { return in.Read_Single(); }
    double F64() { return in.Read_Double(); }
    std::string S() { return in.Read_String(); }

    // The old style records, field by field in their order on disk.
    OLine Line() {
        OLine l;
        l.Code = I16(), l.Width = F32(), l.Color = I32();
        return l;
    }
    OTile Tile() {
        OTile t;
        t.Kind = I16(), t.Line = Line(), t.Density = I16(), t.Flag = I16(), t.Back = I32();
        return t;
    }
    OFont Font() {
        OFont f;
        f.Color = I32(), f.Size = F32(), f.Italic = I16(), f.Bold = I16(), f.Underline = I16(), f.Face = S();
        return f;
    }
    OMark Mark() {
        OMark m;
        m.Size = F32(), m.Kind = I16(), m.Shape = I16(), m.Fill = Tile(), m.Frame = Line(), m.Word = S(), m.Face = S();
        return m;
    }
    Old_Class Class_Record() {
        Old_Class c;
        c.Lower = F64(), c.Name = S(), c.Color = I32(), c.Hatch = Tile(), c.Text = S(), c.Font = Font(), c.Line = Line();
        return c;
    }
    // A symbol of the records up to 1237: fill and frame colours, then the
    // size, kind, shape, word and face (`between` reads what stands between
    // the size and the kind).
    template <class F> OMark Mark_1237(int32_t fill, int32_t frame, F&& between) {
        OMark m = def_mark;
        m.Size = F32();
        between();
        m.Kind = I16(), m.Shape = I16(), m.Word = S(), m.Face = S();
        m.Fill = Tile_Colour(fill);
        m.Fill.Flag = -1;
        m.Frame = Line_Of(frame);
        return m;
    }
    void Read_Contour_Whole(Old_Item& d);
    void Read_Share_Block(Old_Share& a, std::string* title, int16_t* item_num);
    void Read_Value_Block(Old_Value& b, std::string* title, int16_t* item_num);
    OLine Line_Of(int32_t colour, int16_t code = 0, float width = 0) { return OLine{code, width, colour}; }
    OTile Tile_Colour(int32_t colour) {
        OTile t = def_tile;
        t.Line.Color = colour;
        return t;
    }
    void Variant(Data_Variant& x, int16_t& type) { Read_DataFile_Variant(in, x, type); }

    bool Load_Map();
    void Read_UserPoints();
    bool Read_Header();
    bool Read_Totals();
    bool Read_Layers();
    bool Read_Layer_Header(Old_Layer& L, int64_t& run_objects, int64_t& run_items, int64_t& run_cells,
                           int64_t run_dummies);
    bool Read_Item_Old(Old_Layer& L, int32_t j);
    void Read_MarkSize(Old_Item& d, int32_t j);
    void Read_MarkBlock(Old_Item& d);
    void Read_Contour(Old_Item& d, const Old_Layer& L);
    void Read_Class_Hatches(Old_Item& d);
    void Read_Class_Texts(Old_Item& d);
    void Read_LineShape(Old_Item& d, int32_t layer);
    void Convert_Category_Items(const Old_Layer& L);
    void Read_Graph_Settings(Old_Layer& L);
    void Read_OverLay_Strings(Old_Layer& L);
    void Build_OverLay_Entries();
    void Sort_OverLay_Set(const Old_OverLay& s);
    bool Read_Curve_Record(int64_t cell);
    bool Read_Curve_Points();
    void Derive_Origins();
    bool Read_Synthetics();
    bool Read_New_Lists();
    bool Read_Cells();
    bool Find_Cell_Owner(int64_t cell, int32_t& layer, int32_t& item, int32_t& object) const;
    bool Read_Figures();
    void Read_Texts_1236();
    bool Read_Images();
    bool Read_View_Settings();
    void Read_Legend();
    void Read_Accessory_Settings();
    void Convert_Densities();
    bool Convert();
    void Refind(int32_t& n, const std::string& name, int32_t date) {
        const Name_Check_Env names{map, index, env.Rules};
        Refind_Object_by_Name(names, n, name, date, msg);
    }
    std::string Map_Object_Name(int32_t n) const {
        if (n < 0 || n >= map.Current_Map_Info.Object_Num || n >= int32_t(map.Object_Data.size())) return "";
        const Map_Object& o = map.Object_Data[n];
        return o.Names.empty() ? "" : o.Names[0].Name1;
    }

    // conversions of the old style records
    Line_Pattern Conv_Line(const OLine& s, bool show = true, bool rounded = false) const {
        const int c = s.Code >= 0 && s.Code < 21 ? s.Code : 0;
        Line_Pattern p = Set_LinePattern_Color_Width(P.LinePattern_Preset[c], s.Color, s.Width);
        if (rounded) p.Edge.Cap = 1, p.Edge.Join = 2;
        if (!show) p.Main.Style = -1;
        return p;
    }
    Tile_Pattern Conv_Tile(const OTile& s, bool show = true) const {
        Tile_Pattern t = P.Default_Tile_Pattern;
        t.Kind = show ? s.Kind : 7;
        t.Line = Conv_Line(s.Line);
        t.Spacing = float(s.Density) / 100.0f;
        t.Back_On = s.Flag != 0;
        t.Back_Color = s.Back;
        return t;
    }
    Mark_Info Conv_Mark(const OMark& s) const {
        Mark_Info m = P.Default_Mark_Info;
        m.Kind = s.Kind;
        m.Shape = s.Shape;
        m.Fill = Conv_Tile(s.Fill);
        m.Frame = Conv_Line(s.Frame);
        m.Word = s.Word;
        m.Font.Face = s.Face;
        m.Font.Size = s.Size;
        m.Font.Frame.Main.Style = -1;
        m.Font.Background.Kind = 7;
        m.Picture = -1;
        return m;
    }
    Font_Info Conv_Font(const OFont& s) const {
        Font_Info f = P.Default_Font_Info;
        f.Color = s.Color, f.Size = s.Size, f.Italic = s.Italic, f.Bold = s.Bold, f.Underline = s.Underline;
        f.Face = s.Face;
        f.Angle = 0;
        f.Frame.Edge.Cap = 1, f.Frame.Edge.Join = 2;
        return f;
    }
    Font_Info Conv_Font_Framed(const OFont& s, int16_t show, const OTile& back, const OLine& frame) const {
        Font_Info f = Conv_Font(s);
        f.Background = Conv_Tile(back, show != 0);
        f.Frame = Conv_Line(frame, show != 0, true);
        return f;
    }
    Tile_Pattern Negative_Tile(int32_t colour) const {
        Tile_Pattern t = P.Default_Tile_Pattern;
        t.Line = Set_LinePattern_Color(t.Line, colour);
        return t;
    }
};

bool Old_Reader::Load_Map() {
    MapFile_Folders none;
    MapFile_Folders& folders = env.Folders ? *env.Folders : none;
    if (v >= 1251) {
        // Up to 1250 the header has looked the map up already.
        std::string name = map_name;
        if (!Resolve_Data_MapFile(name, map_path, folders, env.Ask)) {
            map_missing = true;
            return false;
        }
        map_name = name;
    }
    Read_UserPoints();
    if (!ok()) return false;
    Map_Message_List msgs;
    Compass_Setting compass_copy;
    if (!Read_MapFile_for_Data(map_path, user_points, map, folders, env.Rules, index, compass_copy, msgs, P)) {
        for (const Map_Message& m : msgs) msg += m.Text + "\r\n";
        msg += "地図ファイル " + map_path + " が読み込めません。\r\n";
        map_missing = true;
        return false;
    }
    map_loaded = true;
    group_marks.assign(std::size_t(std::max(map.Current_Map_Info.ObjectKind_Num, 0)), OMark{});
    return true;
}

void Old_Reader::Read_UserPoints() {
    if (v <= 1250) user_points = I16();
    if (!Count(user_points, 10, "ユーザー定義点")) return;
    map = Map_Data{};
    for (int32_t i = 0; i < user_points && ok(); ++i) {
        const std::string name = S();
        float x = 0, y = 0;
        if (v <= 1245) {
            const std::string b = in.Read_Bytes(18);
            if (b.size() == 18) std::memcpy(&x, b.data() + 8, 4), std::memcpy(&y, b.data() + 12, 4);
            in.Skip(16);
        } else if (v == 1246) {
            in.Skip(6);
            const std::string b = in.Read_Bytes(22);
            if (b.size() == 22) std::memcpy(&x, b.data() + 4, 4), std::memcpy(&y, b.data() + 8, 4);
            in.Skip(16);
        } else {
            x = F32();
            y = F32();
        }
        if (ok()) Add_PointObject(map, 0, name, "", x, y);
    }
    map.UserPoint_Num = user_points;
}

bool Old_Reader::Read_Header() {
    if (v <= 1237) I16();
    if (v <= 1250) {
        map_name = S();
        if (!ok()) return false;
        // The map is looked up now; it is loaded after the user points.
        MapFile_Folders none;
        MapFile_Folders& folders = env.Folders ? *env.Folders : none;
        std::string name = map_name;
        if (!Resolve_Data_MapFile(name, map_path, folders, env.Ask)) {
            map_missing = true;
            return false;
        }
        map_name = name;
        if (v >= 1238 && v <= 1247) {
            const std::string saved = S();
            const std::string now = File_Time_Text(map_path);
            if (ok() && saved != now)
                msg += "地図ファイルが新しくなっています\r\nエラーが発生する危険があります。\r\nこのデータで使用する地図ファイル" +
                       map_path + "の更新日:" + saved + "\r\n" + map_path + "の更新日" + now + "\r\n\r\n";
        }
        if (v >= 1248 && !Load_Map()) return false;
        layer_num = I16();
        current_layer = I16();
        current_item = I16();
        display_mode = I16();
        return ok();
    }
    if (v <= 1256) {
        layer_num = I32(), current_layer = I32(), current_item = I32(), display_mode = I16();
        map_name = S(), user_points = I32();
        if (v >= 1255) t_syn = I32(), t_members = I32();
        if (v >= 1253) comment = S();
    } else if (v == 1257) {
        layer_num = I32(), current_layer = I32(), display_mode = I16();
        map_name = S(), user_points = I32();
        t_syn = I32(), t_members = I32();
        comment = S();
    } else if (v <= 1261) {
        layer_num = I32(), current_layer = I32(), display_mode = I16();
        map_name = S(), user_points = I32(), current_overlay = I32();
        comment = S();
    } else {
        layer_num = I32(), current_layer = I32(), display_mode = I16();
        map_name = S(), user_points = I32();
        overlay_num = I32(), current_overlay = I32(), series_num = I32(), current_series = I32();
        comment = S();
    }
    return ok();
}

bool Old_Reader::Read_Totals() {
    if (v == 1263) {
        int64_t* t[] = {&t_cells, &t_items, &t_sets, &t_entries, &t_series, &t_syn,
                        &t_members, &t_dummies, &t_classes, &t_objects, &t_curves, &t_missing};
        for (int64_t* p : t) *p = I32();
    } else if (v == 1262) {
        int64_t* t[] = {&t_cells, &t_items, &t_sets, &t_entries, &t_series,
                        &t_syn, &t_members, &t_dummies, &t_classes, &t_objects};
        for (int64_t* p : t) *p = I32();
    } else if (v >= 1258) {
        int64_t* t[] = {&t_cells, &t_items, &t_sets, &t_entries, &t_syn, &t_members, &t_dummies, &t_classes, &t_objects};
        for (int64_t* p : t) *p = I32();
        overlay_num = int32_t(t_entries);
        t_entries = 0;
    }
    if (!ok()) return false;
    for (int64_t x : {t_cells, t_items, t_sets, t_entries, t_series, t_syn, t_members, t_dummies, t_classes, t_objects,
                      t_curves, t_missing})
        if (x < 0) return Damage("データファイルの合計欄が正しくありません。");
    return true;
}

bool Old_Reader::Read_Layer_Header(Old_Layer& L, int64_t& run_objects, int64_t& run_items, int64_t& run_cells,
                                   int64_t run_dummies) {
    L.Name = S();
    L.Kind = I16();
    if (v >= 1258) {
        L.Date = I32(), L.First_Cell = I32(), L.Current_Item = I32(), L.First_Item = I32(), L.Item_Num = I32();
        L.Object_Num = I32(), L.First_Object = I32(), L.First_Synthetic = I32(), L.Synthetic_Num = I32();
        L.Dummy_Num = I32(), L.First_Dummy = I32();
        I32();
        L.First_Set = I32(), L.Set_Num = I32();
        L.Mark = Mark();
    } else {
        if (v <= 1237) {
            L.Dummy_Num = I16();
            I16();
            L.Item_Num = I16();
            L.Object_Num = I32();
        } else if (v <= 1250) {
            L.Dummy_Num = I16(), L.Object_Num = I16(), L.Item_Num = I16();
            if (v <= 1245) I16();
            else L.Date = YYYYMMDD_to_Date(I32());
        } else {
            L.Dummy_Num = I32(), L.Object_Num = I32(), L.Item_Num = I32();
            const int32_t d = I32();
            L.Date = v == 1251 ? YYYYMMDD_to_Date(d) : d;
            if (v >= 1255) L.First_Synthetic = I32(), L.Synthetic_Num = I32();
            if (v == 1257) L.Current_Item = I32();
        }
        if (!ok()) return false;
        if (L.Dummy_Num < 0 || L.Object_Num < 0 || L.Item_Num < 0 || L.Synthetic_Num < 0 || L.First_Synthetic < 0)
            return Damage("レイヤ" + L.Name + "の数が正しくありません。");
        L.First_Dummy = int32_t(run_dummies);
        L.First_Object = int32_t(run_objects);
        if (!Add_Total(run_objects, L.Object_Num, "オブジェクト")) return false;
        L.First_Item = int32_t(run_items);
        if (!Add_Total(run_items, L.Item_Num, "データ項目")) return false;
        L.First_Cell = int32_t(run_cells);
        if (!Add_Total(run_cells, int64_t(L.Item_Num) * L.Object_Num, "データ")) return false;
    }
    return ok();
}

void Old_Reader::Read_MarkSize(Old_Item& d, int32_t j) {
    if (v >= 1238) {
        d.Size_Negative = I32(), d.Size_Flag = I16(), d.Size_Full = F64();
        for (double& x : d.Size_Legend) x = F64();
        d.Size_Mark = Mark();
        if (v >= 1251) {
            d.Inner_On = I16(), d.Inner_Item = I32(), d.Inner_Mode = I16();
        } else {
            d.Inner_On = I16(), d.Inner_Item = I16(), d.Inner_Mode = I16();
        }
        return;
    }
    const int32_t fill = I32();
    d.Size_Negative = I32();
    const int32_t frame = I32();
    d.Size_Flag = I16(), d.Size_Full = F64();
    for (double& x : d.Size_Legend) x = F64();
    d.Size_Mark = Mark_1237(fill, frame, [] {});
    d.Inner_On = 0, d.Inner_Item = j, d.Inner_Mode = 0;
}

void Old_Reader::Read_MarkBlock(Old_Item& d) {
    if (v >= 1238) {
        d.Count_Negative = I32(), d.Count_Value = F64(), d.Count_A = I16(), d.Count_B = I16();
        d.Count_Mark = Mark();
        return;
    }
    const int32_t fill = I32();
    d.Count_Negative = I32();
    const int32_t frame = I32();
    d.Count_Value = F64();
    d.Count_Mark = Mark_1237(fill, frame, [&] { d.Count_A = I16(), d.Count_B = I16(); });
}

void Old_Reader::Read_Contour_Whole(Old_Item& d) {
    d.Contour_1 = I32(), d.Contour_Area = I16(), d.Contour_Flag = I16(), d.Contour_2 = I32();
    for (double& x : d.Lines) x = F64();
    d.Line_Style = Line();
    for (double& x : d.Index) x = F64();
    d.Index_Style = Line();
    Variant(d.Extra, d.Extra_Type);
    d.Extra_Style = Line();
    for (int k = 0; k < 10; ++k) Variant(d.Values[k], d.Value_Types[k]);
    for (OLine& l : d.Value_Styles) l = Line();
}

void Old_Reader::Read_Contour(Old_Item& d, const Old_Layer& L) {
    if (v >= 1243) {
        Read_Contour_Whole(d);
        return;
    }
    in.Skip(16);
    d.Contour_1 = 0, d.Contour_2 = 2, d.Contour_Area = L.Kind == Layer_Area ? -1 : 0, d.Contour_Flag = 0;
    const int32_t n = d.Class_Num, c = d.First_Class;
    const bool cat = d.Kind == -1;
    const int32_t k = cat ? n - 1 : n - 2;
    auto bound = [&](int32_t i) {
        return i >= 0 && c + i < int32_t(classes.size()) ? classes[std::size_t(c + i)].Lower : 0.0;
    };
    const double s = bound(k);
    const double step = (cat || n == 1) ? 1.0 : (bound(k - 1) - s) / 2;
    d.Lines[0] = s, d.Lines[1] = step, d.Lines[2] = d.Max;
    d.Index[0] = s, d.Index[1] = 5 * step, d.Index[2] = d.Max;
    d.Line_Style = def_line;
    d.Index_Style = Line_Of(0xFF0000);  // light blue: RGB(0, 0, 255)
    d.Extra_Style = Line_Of(0x0000FF);  // light red: RGB(255, 0, 0)
}

void Old_Reader::Read_Class_Hatches(Old_Item& d) {
    if (v >= 1251) return;
    const int32_t n = d.Class_Num, c = d.First_Class;
    if (v >= 1238) {
        for (int i = 0; i < 10; ++i) {
            const OTile t = Tile();
            if (i < n) classes[std::size_t(c + i)].Hatch = t;
        }
        return;
    }
    int16_t kind[10], width[10], dens[10];
    int32_t colour[10];
    for (int16_t& x : kind) x = I16();
    for (int32_t& x : colour) x = I32();
    for (int16_t& x : width) x = I16();
    for (int16_t& x : dens) x = I16();
    for (int i = 0; i < std::min(n, 10); ++i) {
        OTile& t = classes[std::size_t(c + i)].Hatch;
        t.Kind = kind[i], t.Line.Color = colour[i], t.Density = dens[i], t.Line.Width = float(width[i]) * 0.1f;
        t.Back = Old_White, t.Flag = 0;
    }
}

void Old_Reader::Read_Class_Texts(Old_Item& d) {
    if (v >= 1251) return;
    const int32_t n = d.Class_Num, c = d.First_Class;
    std::array<std::string, 10> texts;
    for (std::string& t : texts) t = S();
    if (v >= 1241) {
        for (int i = 0; i < 10; ++i) {
            const OFont f = Font();
            if (i < n) classes[std::size_t(c + i)].Text = texts[i], classes[std::size_t(c + i)].Font = f;
        }
        return;
    }
    std::array<std::string, 10> faces;
    for (std::string& t : faces) t = S();
    int16_t sizes[10];
    for (int16_t& x : sizes) x = I16();
    in.Skip(40);
    for (int i = 0; i < std::min(n, 10); ++i) {
        Old_Class& k = classes[std::size_t(c + i)];
        k.Text = texts[i], k.Font.Face = faces[i], k.Font.Size = float(sizes[i]);
        k.Font.Italic = k.Font.Bold = k.Font.Underline = 0;
    }
}

void Old_Reader::Read_LineShape(Old_Item& d, int32_t layer) {
    const int32_t n = d.Class_Num, c = d.First_Class;
    if (v >= 1249) {
        d.Origin_Layer = I32(), d.Origin_Object = I32(), d.Line_Flag = I16();
        if (v <= 1250)
            for (int i = 0; i < 10; ++i) {
                const OLine l = Line();
                if (i < n) classes[std::size_t(c + i)].Line = l;
            }
        return;
    }
    for (int i = 0; i < std::min(n, 10); ++i) {
        Old_Class& k = classes[std::size_t(c + i)];
        k.Line = Line_Of(k.Color, 0, 1.0f);
        if ((d.Kind == 0 && i == n - 1) || (d.Kind != 0 && i == n - 2)) k.Line.Code = 5;
    }
    d.Origin_Layer = layer, d.Origin_Object = 0, d.Line_Flag = 0;
}

// The position of the text in the tab-separated list, appended when absent.
int32_t Get_Category_Index(std::string text, std::string& list, bool& empty) {
    if (text.empty()) text = std::string(1, '\0');
    if (empty) {
        list = text;
        empty = false;
        return 0;
    }
    int32_t k = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = list.find('\t', start);
        const std::string e = list.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
        if (e == text) return k;
        ++k;
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    list += "\t" + text;
    return k;
}

// The decimal text of a value as the old writer made it: a blank before
// values of 0 and above.
std::string Old_Number_Text(double x) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", x);
    std::string t = buf;
    return x >= 0 ? " " + t : t;
}

void Old_Reader::Convert_Category_Items(const Old_Layer& L) {
    for (int32_t j = 0; j < L.Item_Num; ++j) {
        Old_Item& d = items[std::size_t(L.First_Item + j)];
        std::string unit = d.Unit;
        for (char& ch : unit) ch = char(std::toupper(static_cast<unsigned char>(ch)));
        if (unit != "CAT") continue;
        auto cell = [&](int32_t k) -> double& {
            return cells[std::size_t(L.First_Cell) + std::size_t(j) * std::size_t(L.Object_Num) + std::size_t(k)];
        };
        if (d.Kind == -1) {
            for (int32_t k = 0; k < L.Object_Num; ++k) cell(k) = d.Max - cell(k);
            d.Max = d.Max - d.Min;
        } else {
            std::string list;
            bool empty = true;
            for (int32_t k = 0; k < L.Object_Num; ++k) {
                const std::string t = Old_Number_Text(cell(k));
                if (k == 0) d.Max = 0;
                const int32_t idx = Get_Category_Index(t, list, empty);
                cell(k) = idx;
                d.Max = std::max(d.Max, double(idx));
            }
        }
        d.Min = 0;
        d.Range = d.Max - d.Min;
        d.Kind = -1;
    }
}

void Old_Reader::Read_Graph_Settings(Old_Layer& L) {
    Old_Graph_Record share, value;
    Old_Share a;
    Old_Value b;
    auto read_a = [&](bool form_b) {
        for (int32_t& x : share.Items) x = I16();
        if (form_b) {
            int16_t kind[12], width[12], dens[12];
            int32_t colour[12];
            for (int16_t& x : kind) x = I16();
            for (int32_t& x : colour) x = I32();
            for (int16_t& x : width) x = I16();
            for (int16_t& x : dens) x = I16();
            for (int k = 0; k < 12; ++k) {
                share.Fills[k] = Tile_Colour(colour[k]);
                share.Fills[k].Kind = kind[k], share.Fills[k].Line.Width = float(width[k]) * 0.1f;
                share.Fills[k].Density = dens[k];
            }
        } else {
            for (OTile& t : share.Fills) t = Tile_Colour(I32());
        }
        a.a = I16(), a.b = F32();
        for (double& x : a.c) x = F64();
        a.Line = Line_Of(I32());
        a.d = F32(), a.e = I16(), a.f = F64(), a.g = F64();
        share.Title = S(), share.Item_Num = I16();
        a.h = I16(), a.i = I16(), a.j = F64();
    };
    auto read_v = [&]() {
        for (int32_t& x : value.Items) x = I16();
        for (OTile& t : value.Fills) t = Tile_Colour(I32()), t.Flag = -1;
        b.a = F32(), b.Line_A = Line_Of(I32()), b.b = F32();
        for (double& x : b.c) x = F64();
        value.Title = S(), value.Item_Num = I16(), b.Flag = I16();
        const float w = F32();
        in.Skip(8);
        b.Fill_B = def_tile;
        b.Fill_B.Kind = 8, b.Fill_B.Flag = -1, b.Fill_B.Line.Color = Old_White, b.Fill_B.Line.Width = w * 0.3f;
        if (w == 0) b.Fill_B.Line.Code = 5;
        b.Line_B = def_line;
    };
    auto read_record = [&](Old_Graph_Record& r, bool share_form) {
        for (int32_t& x : r.Items) x = v >= 1251 ? I32() : I16();
        for (OTile& t : r.Fills) t = Tile();
        if (share_form) Read_Share_Block(a, &r.Title, &r.Item_Num);
        else Read_Value_Block(b, &r.Title, &r.Item_Num);
    };
    if (v <= 1235) {
        for (int k = 0; k < 12 && ok(); ++k) read_a(false), read_v();
    } else if (v <= 1237) {
        read_a(true), read_v();
    } else {
        read_record(share, true), read_record(value, false);
    }
    if (!ok()) return;
    L.First_Set = int32_t(sets.size()), L.Set_Num = 0;
    auto add = [&](int source) {
        Old_Set s;
        const Old_Graph_Record& r = source == 2 ? value : share;
        s.Fills = r.Fills;
        if (source != 0) s.Title = r.Title, s.Item_Num = r.Item_Num, s.Items = r.Items;
        s.Type = source == 2 ? 1 : 0;
        s.A = a, s.B = b;
        sets.push_back(s);
        ++L.Set_Num;
    };
    if (share.Item_Num == 0 && value.Item_Num == 0) add(0);
    if (share.Item_Num != 0) add(1);
    if (value.Item_Num != 0) add(2);
}

// The share-graph block; a layer's record up to 1257 has its title and item
// count where the dataset record keeps a text, and no text after it.
void Old_Reader::Read_Share_Block(Old_Share& a, std::string* title, int16_t* item_num) {
    a.a = I16(), a.b = F32();
    for (double& x : a.c) x = F64();
    a.Line = Line(), a.d = F32(), a.e = I16(), a.f = F64(), a.g = F64();
    if (title) *title = S(), *item_num = I16();
    else a.Text = S();
    a.h = I16(), a.i = I16(), a.j = F64();
}

void Old_Reader::Read_Value_Block(Old_Value& b, std::string* title, int16_t* item_num) {
    b.a = F32(), b.Line_A = Line(), b.b = F32();
    for (double& x : b.c) x = F64();
    if (title) *title = S(), *item_num = I16();
    else b.Text = S();
    b.Flag = I16(), b.Fill_B = Tile(), b.Line_B = Line();
}

void Old_Reader::Read_OverLay_Strings(Old_Layer& L) {
    overlay_title = S();
    for (int32_t slot = -1; slot < slot_count && ok(); ++slot) {
        std::string t;
        if (v == 1234) {
            const int16_t x = I16();
            if (x != -1) {
                t = "    " + std::to_string(x);
                t = t.substr(t.size() - 4);
            }
        } else {
            t = S();
        }
        if (slot + 1 < 9) L.Slots[std::size_t(slot + 1)] = t;
    }
    for (int32_t slot = std::max(slot_count, 0); slot < 8; ++slot) L.Slots[std::size_t(slot + 1)].clear();
}

// The leading number of a text, 0 when there is none.
int32_t Text_Number(const std::string& t) {
    std::size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    bool neg = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) neg = t[i] == '-', ++i;
    int64_t x = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9' && x < 100000000) x = x * 10 + (t[i++] - '0');
    return int32_t(neg ? -x : x);
}

void Old_Reader::Build_OverLay_Entries() {
    entries.clear();
    for (int32_t j = 0; j < int32_t(layers.size()); ++j) {
        const Old_Layer& L = layers[std::size_t(j)];
        for (int k = 0; k < 8; ++k) {
            const std::string& t = L.Slots[std::size_t(k + 1)];
            for (std::size_t p = 0; p < t.size(); p += 4) entries.push_back({j, 0, Text_Number(t.substr(p, 4)), k, -1});
        }
        if (!L.Slots[0].empty()) {
            const int32_t g = Text_Number(L.Slots[0]);
            int32_t num = 0;
            for (int32_t s = 0; s < L.Set_Num; ++s)
                if (sets[std::size_t(L.First_Set + s)].Type == g) num = s;
            entries.push_back({j, 1, num, 0, -1});
        }
    }
    overlays.assign(1, Old_OverLay{overlay_title, int32_t(entries.size()), 0, 0});
    Sort_OverLay_Set(overlays[0]);
}

void Old_Reader::Sort_OverLay_Set(const Old_OverLay& s) {
    static const struct {
        int16_t kind;
        const char* modes;
    } rows[15] = {{2, "0"},      {2, "4"}, {1, "01"}, {2, "3"}, {2, "1256A"}, {2, "B"}, {1, "234"}, {0, "3"},
                  {0, "0"},      {0, "12456A"}, {0, "B"}, {4, "A"}, {2, "7"}, {1, "7"}, {0, "7"}};
    if (s.First < 0 || s.Num <= 0 || int64_t(s.First) + s.Num > int64_t(entries.size())) return;
    const std::vector<Old_Entry> copy(entries.begin() + s.First, entries.begin() + s.First + s.Num);
    std::vector<Old_Entry> out;
    for (const auto& row : rows) {
        const std::string modes = row.modes;
        auto has = [&](const std::string& x) { return modes.find(x) != std::string::npos; };
        for (const Old_Entry& e : copy) {
            if (e.Layer < 0 || e.Layer >= int32_t(layers.size())) continue;
            const Old_Layer& L = layers[std::size_t(e.Layer)];
            if (L.Kind != row.kind) continue;
            bool emit = false;
            if (e.Kind == 0) {
                emit = has(std::to_string(e.Mode));
            } else if (e.Kind == 1) {
                if (L.Kind == Layer_Trip_Data) {
                    emit = has("A");
                } else if (e.Number >= 0 && e.Number < L.Set_Num &&
                           std::size_t(L.First_Set + e.Number) < sets.size()) {
                    const Old_Set& g = sets[std::size_t(L.First_Set + e.Number)];
                    if (has("A")) emit = g.Type == 0 || (g.Type == 1 && g.B.Flag == 1);
                    else if (has("B")) emit = g.Type == 1 && g.B.Flag == 0;
                }
            }
            if (emit) out.push_back(e);
        }
    }
    std::copy(out.begin(), out.end(), entries.begin() + s.First);
}

bool Old_Reader::Find_Cell_Owner(int64_t cell, int32_t& layer, int32_t& item, int32_t& object) const {
    layer = -1;
    for (int32_t L = 0; L < int32_t(layers.size()); ++L)
        if (layers[std::size_t(L)].First_Cell <= cell) layer = L;
    if (layer < 0) return false;
    const Old_Layer& L = layers[std::size_t(layer)];
    if (L.Object_Num <= 0) return false;
    const int64_t off = cell - L.First_Cell;
    item = int32_t(off / L.Object_Num);
    object = int32_t(off % L.Object_Num);
    return item < L.Item_Num;
}

bool Old_Reader::Read_Curve_Record(int64_t cell) {
    const int16_t flag = I16();
    Old_Curve c;
    c.X1 = F32(), c.Y1 = F32(), c.X2 = F32(), c.Y2 = F32();
    if (!ok()) return false;
    if (flag == -1 && Find_Cell_Owner(cell, c.Layer, c.Item, c.Object)) curves.push_back(c);
    return true;
}

bool Old_Reader::Read_Curve_Points() {
    if (v <= 1248) {
        Derive_Origins();
        return true;
    }
    const int32_t n = I32();
    if (!Count(int64_t(n) + 1, 18, "曲線")) return false;
    for (int64_t c = 0; c <= n && ok(); ++c) Read_Curve_Record(c);
    return ok();
}

void Old_Reader::Derive_Origins() {
    for (const Old_Layer& L : layers)
        for (int32_t j = 0; j < L.Item_Num; ++j) {
            Old_Item& d = items[std::size_t(L.First_Item + j)];
            bool found = false;
            for (int32_t M = 0; M < int32_t(layers.size()) && !found; ++M) {
                const Old_Layer& K = layers[std::size_t(M)];
                for (int32_t k = 0; k < K.Object_Num; ++k)
                    if (d.Title.find(objects[std::size_t(K.First_Object + k)].Name) != std::string::npos) {
                        d.Origin_Layer = M, d.Origin_Object = k, found = true;
                        break;
                    }
            }
        }
}

bool Old_Reader::Read_Synthetics() {
    if (v <= 1254) {
        t_syn = t_members = 0;
        return true;
    }
    if (!Count(t_syn, 46, "合成オブジェクト")) return false;
    synthetics.resize(std::size_t(t_syn));
    for (Old_Synthetic& s : synthetics) {
        s.A = I32(), s.Member_Num = I32(), s.First_Member = I32(), s.Name = S(), s.B = I32(), s.C = I32();
        s.X = F32(), s.Y = F32(), s.Flag = I16();
        s.Box.X1 = F32(), s.Box.Y1 = F32(), s.Box.X2 = F32(), s.Box.Y2 = F32();
        if (!ok()) return false;
    }
    if (!Count(t_members, v == 1255 ? 6 : 8, "合成オブジェクトの構成オブジェクト")) return false;
    members.resize(std::size_t(t_members));
    for (Old_Member& m : members) {
        m.Number = I32(), m.Name = S();
        m.Flag = v == 1255 ? int16_t(-1) : I16();
        if (!ok()) return false;
    }
    for (const Old_Synthetic& s : synthetics)
        if (s.Member_Num < 0 || s.First_Member < 0 || int64_t(s.First_Member) + s.Member_Num > t_members)
            return Damage("合成オブジェクト" + s.Name + "の構成オブジェクトの範囲が正しくありません。");
    return true;
}

bool Old_Reader::Read_Layers() {
    if (v >= 1249) slot_count = I32();
    if (v >= 1251 && v <= 1257) class_records = I32();
    if (v >= 1252) group_flag_num = I32();
    if (!ok()) return false;
    if (slot_count < 0 || slot_count > 8) return Damage("重ね合わせ表示の設定数が正しくありません。");
    if (class_records < 0 || class_records > 10000) return Damage("階級の数が正しくありません。");
    if (!Count(group_flag_num, 0, "オブジェクトグループ")) return false;
    if (v >= 1252 && !Count(int64_t(group_flag_num) * layer_num, 2, "オブジェクトグループ")) return false;
    const std::size_t groups =
        std::size_t(std::max<int64_t>(group_flag_num, std::max(map.Current_Map_Info.ObjectKind_Num, 0)));
    int64_t run_objects = 0, run_items = 0, run_cells = 0, run_dummies = 0, run_classes = 0, run_missing = 0;
    for (int32_t Li = 0; Li < layer_num && ok(); ++Li) {
        if (env.Progress) env.Progress("ファイル読込中", int64_t(in.Size()), int64_t(in.Position()));
        Old_Layer& L = layers[std::size_t(Li)];
        if (!Read_Layer_Header(L, run_objects, run_items, run_cells, run_dummies)) return false;
        if (v <= 1237) {
            L.Mark = def_mark;
            L.Mark.Size = F32();
        } else if (v <= 1257) {
            L.Mark = Mark();
        }
        L.Group_Flags.assign(groups, false);
        if (v >= 1252)
            for (int32_t g = 0; g < group_flag_num; ++g) L.Group_Flags[std::size_t(g)] = I16() != 0;
        if (v >= 1258) continue;
        // dummy objects
        if (!Count(L.Dummy_Num, 2, "ダミーオブジェクト")) return false;
        for (int32_t k = 0; k < L.Dummy_Num && ok(); ++k) {
            Old_Dummy d;
            d.Number = v <= 1250 ? I16() : I32();
            if (v >= 1252) d.Name = S();
            if (!ok()) return false;
            if (v >= 1248 && v <= 1251) d.Name = Map_Object_Name(d.Number);
            if (v >= 1252) Refind(d.Number, d.Name, L.Date);
            dummies.push_back(d);
        }
        run_dummies += L.Dummy_Num;
        // data items
        if (!Count(L.Item_Num, 16, "データ項目")) return false;
        for (int32_t j = 0; j < L.Item_Num && ok(); ++j) {
            Old_Item d;
            d.Title = S(), d.Unit = S(), d.Kind = I16();
            std::array<std::string, 9> names;
            if (v <= 1250)
                for (std::string& t : names) t = S();
            d.Max = F64(), d.Min = F64(), d.Average = F64(), d.Std_Dev = F64(), d.Sum = F64(), d.Range = F64();
            if (v >= 1241) {
                d.Valid = I32(), d.Missing = I32();
                if (!ok()) return false;
                if (d.Missing < 0 || d.Missing > L.Object_Num || d.Valid < 0)
                    return Damage("データ項目" + d.Title + "の欠損値の数が正しくありません。");
                d.First_Missing = int32_t(run_missing);
                if (!Add_Total(run_missing, d.Missing, "欠損値")) return false;
            } else {
                d.Valid = L.Object_Num, d.Missing = 0, d.First_Missing = 0;
            }
            double paint[3];
            for (double& x : paint) x = F64();
            d.Paint_Flag = I16();
            const int16_t base = I16();
            std::array<double, 9> lower{};
            std::array<int32_t, 10> colour{};
            if (v <= 1250) {
                for (double& x : lower) x = F64();
                for (int32_t& x : colour) x = I32();
            }
            if (!ok()) return false;
            for (int k = 0; k < 3; ++k) d.Paint[k] = Round_To_Int32(paint[k]);
            d.Class_Num = base + (d.Kind == 0 ? 2 : 1);
            if (base < 0 || d.Class_Num > 10000) return Damage("データ項目" + d.Title + "の階級の数が正しくありません。");
            d.First_Class = int32_t(run_classes);
            if (!Add_Total(run_classes, d.Class_Num, "階級")) return false;
            // Classes take room of their own from 1251 on; before, an item
            // keeps ten of them: a count far beyond the file is damage.
            if (run_classes > 1000 + int64_t(in.Size()) / 4)
                return Damage("データ項目" + d.Title + "の階級の数が正しくありません。");
            classes.resize(std::size_t(run_classes));
            if (v <= 1250)
                for (int32_t k = 0; k < std::min(d.Class_Num, 10); ++k) {
                    Old_Class& c = classes[std::size_t(d.First_Class + k)];
                    c.Color = colour[std::size_t(k)];
                    if (k <= 8) c.Name = names[std::size_t(k)], c.Lower = lower[std::size_t(k)];
                }
            Read_MarkSize(d, j);
            Read_MarkBlock(d);
            Read_Contour(d, L);
            Read_Class_Hatches(d);
            Read_Class_Texts(d);
            Read_LineShape(d, Li);
            d.Mode_Enable = S();
            d.Mode = I16();
            if (v >= 1251) {
                if (!Count(int64_t(class_records) + 1, 30, "階級")) return false;
                for (int32_t k = 0; k <= class_records && ok(); ++k) {
                    const Old_Class c = Class_Record();
                    if (k < d.Class_Num) classes[std::size_t(d.First_Class + k)] = c;
                }
            }
            items.push_back(d);
        }
        if (!ok()) return false;
        // layer objects and values
        if (!Count(L.Object_Num, std::size_t(2 + 8 * int64_t(L.Item_Num)), "オブジェクト")) return false;
        if (int64_t(cells.size()) < run_cells) cells.resize(std::size_t(run_cells), 0.0);
        missing.resize(std::size_t(run_missing), 0);
        std::vector<int32_t> missing_done(std::size_t(L.Item_Num), 0);
        for (int32_t k = 0; k < L.Object_Num && ok(); ++k) {
            Old_Object o;
            o.Number = v <= 1250 ? I16() : I32();
            if (v >= 1252) o.Name = S();
            if (v >= 1248 && v <= 1251) o.Name = S();
            if (!ok()) return false;
            if (v >= 1248) Refind(o.Number, o.Name, L.Date);
            if (v >= 1238) o.URL_Name = S(), o.URL_Address = S();
            for (int32_t j = 0; j < L.Item_Num; ++j)
                cells[std::size_t(L.First_Cell) + std::size_t(j) * std::size_t(L.Object_Num) + std::size_t(k)] = F64();
            if (v >= 1241)
                for (int32_t j = 0; j < L.Item_Num; ++j) {
                    if (I16() != -1) continue;
                    const Old_Item& d = items[std::size_t(L.First_Item + j)];
                    int32_t& done = missing_done[std::size_t(j)];
                    if (done >= d.Missing)
                        return Damage("データ項目" + d.Title + "の欠損値の数が正しくありません。");
                    missing[std::size_t(d.First_Missing + done++)] = k;
                }
            objects.push_back(o);
        }
        if (!ok()) return false;
        for (int32_t j = 0; j < L.Item_Num; ++j)
            if (missing_done[std::size_t(j)] != items[std::size_t(L.First_Item + j)].Missing)
                return Damage("データ項目" + items[std::size_t(L.First_Item + j)].Title + "の欠損値の数が正しくありません。");
        if (v <= 1236) Convert_Category_Items(L);
        Read_Graph_Settings(L);
        Read_OverLay_Strings(L);
    }
    if (v <= 1257) {
        t_cells = run_cells, t_items = run_items, t_objects = run_objects, t_dummies = run_dummies;
        t_classes = run_classes, t_missing = run_missing, t_sets = int64_t(sets.size());
    }
    return ok();
}

bool Old_Reader::Read_New_Lists() {
    // datasets
    if (!Count(t_sets, 400, "グラフ表示")) return false;
    sets.resize(std::size_t(t_sets));
    for (Old_Set& s : sets) {
        s.Title = S(), s.Type = I32(), s.Item_Num = I16();
        for (int32_t& x : s.Items) x = I32();
        for (OTile& t : s.Fills) t = Tile();
        Read_Share_Block(s.A, nullptr, nullptr);
        Read_Value_Block(s.B, nullptr, nullptr);
        if (v >= 1260) {
            Old_Trip& t = s.Trip;
            t.Start = F64(), t.End = F64();
            for (int32_t& x : t.Fields) x = I32();
            t.Limit = I16(), t.Subjects = S();
        }
        if (!ok()) return false;
    }
    if (env.Progress) env.Progress("ファイル読込中", int64_t(in.Size()), int64_t(in.Position()));
    // overlay sets
    if (v == 1263) {
        if (!Count(overlay_num, 12, "重ね合わせセット")) return false;
        overlays.resize(std::size_t(overlay_num));
        for (Old_OverLay& o : overlays) o.Title = S(), o.Num = I32(), o.First = I32(), o.Always = I16();
        if (!Count(t_entries, 16, "重ね合わせ")) return false;
        entries.resize(std::size_t(t_entries));
        for (Old_Entry& e : entries) e.Layer = I32(), e.Kind = I16(), e.Number = I32(), e.Mode = I32(), e.Shown = I16();
    } else if (v == 1262) {
        if (!Count(overlay_num, 10, "重ね合わせセット")) return false;
        overlays.resize(std::size_t(overlay_num));
        for (Old_OverLay& o : overlays) o.Title = S(), o.Num = I32(), o.First = I32();
        if (!Count(t_entries, 14, "重ね合わせ")) return false;
        entries.resize(std::size_t(t_entries));
        for (Old_Entry& e : entries) e.Layer = I32(), e.Kind = I16(), e.Number = I32(), e.Mode = I32(), e.Shown = -1;
    } else {
        if (!Count(overlay_num, 142, "重ね合わせセット")) return false;
        overlays.resize(std::size_t(overlay_num));
        entries.clear();
        for (Old_OverLay& o : overlays) {
            o.Title = S();
            o.First = int32_t(entries.size());
            for (int k = 0; k < 10; ++k) {
                Old_Entry e;
                e.Layer = I32(), e.Kind = I16(), e.Number = I32(), e.Mode = I32(), e.Shown = -1;
                if (e.Kind != -1) entries.push_back(e);
            }
            o.Num = int32_t(entries.size()) - o.First;
        }
        t_entries = int64_t(entries.size());
    }
    if (!ok()) return false;
    // series
    if (v >= 1262) {
        if (!Count(series_num, 10, "連続表示セット")) return false;
        series_sets.resize(std::size_t(series_num));
        for (Old_Series& s : series_sets) s.Title = S(), s.Num = I32(), s.First = I32();
        if (!Count(t_series, 14, "連続表示")) return false;
        series_entries.resize(std::size_t(t_series));
        for (Old_Entry& e : series_entries) e.Layer = I32(), e.Number = I32(), e.Kind = I16(), e.Mode = I32();
    } else {
        series_num = 1;
        series_sets.assign(1, Old_Series{});
    }
    // dummies, classes, layer objects
    if (!Count(t_dummies, 6, "ダミーオブジェクト")) return false;
    dummies.resize(std::size_t(t_dummies));
    for (Old_Dummy& d : dummies) d.Number = I32(), d.Name = S();
    if (!Count(t_classes, 30, "階級")) return false;
    classes.resize(std::size_t(t_classes));
    for (Old_Class& c : classes) c = Class_Record();
    if (!Count(t_objects, 16, "オブジェクト")) return false;
    objects.resize(std::size_t(t_objects));
    for (Old_Object& o : objects) o.Number = I32(), o.Name = S(), o.X = F32(), o.Y = F32(), o.URL_Name = S(), o.URL_Address = S();
    if (!ok()) return false;
    // layer ranges
    for (const Old_Layer& L : layers) {
        const auto in_range = [](int64_t first, int64_t n, int64_t total) {
            return first >= 0 && n >= 0 && first + n <= total;
        };
        if (!in_range(L.First_Object, L.Object_Num, t_objects) || !in_range(L.First_Dummy, L.Dummy_Num, t_dummies) ||
            !in_range(L.First_Item, L.Item_Num, t_items) || !in_range(L.First_Set, L.Set_Num, t_sets) ||
            !in_range(L.First_Synthetic, L.Synthetic_Num, t_syn) || L.First_Cell < 0)
            return Damage("レイヤ" + L.Name + "の範囲が正しくありません。");
    }
    for (const Old_Layer& L : layers) {
        for (int32_t k = 0; k < L.Object_Num; ++k) {
            Old_Object& o = objects[std::size_t(L.First_Object + k)];
            if (L.Kind <= Layer_Area) Refind(o.Number, o.Name, L.Date);
        }
        for (int32_t k = 0; k < L.Dummy_Num; ++k) {
            Old_Dummy& d = dummies[std::size_t(L.First_Dummy + k)];
            Refind(d.Number, d.Name, L.Date);
        }
    }
    if (env.Progress) env.Progress("ファイル読込中", int64_t(in.Size()), int64_t(in.Position()));
    // data items
    if (!Count(t_items, 200, "データ項目")) return false;
    items.resize(std::size_t(t_items));
    int64_t run_missing = 0;
    for (int64_t i = 0; i < t_items && ok(); ++i) {
        Old_Item& d = items[std::size_t(i)];
        d.Title = S(), d.Unit = S(), d.Kind = I16();
        d.Max = F64(), d.Min = F64(), d.Average = F64(), d.Std_Dev = F64(), d.Sum = F64(), d.Range = F64();
        d.Valid = I32(), d.Missing = I32(), d.Class_Num = I32(), d.First_Class = I32();
        if (v == 1263) {
            d.First_Missing = I32(), d.First_Cell = I32();
        } else {
            int32_t L = -1;
            for (int32_t k = 0; k < int32_t(layers.size()); ++k)
                if (layers[std::size_t(k)].First_Item <= i) L = k;
            const int32_t objs = L >= 0 ? layers[std::size_t(L)].Object_Num : 0;
            if (d.Valid == 0 && d.Missing == 0) d.Missing = objs;
            d.First_Missing = int32_t(run_missing);
            if (d.Missing < 0 || !Add_Total(run_missing, d.Missing, "欠損値")) return Damage("欠損値の数が正しくありません。");
        }
        for (int32_t& x : d.Paint) x = I32();
        d.Paint_Flag = I16();
        d.Size_Negative = I32(), d.Size_Flag = I16(), d.Size_Full = F64();
        for (double& x : d.Size_Legend) x = F64();
        d.Size_Mark = Mark(), d.Inner_On = I16(), d.Inner_Item = I32(), d.Inner_Mode = I16();
        d.Count_Negative = I32(), d.Count_Value = F64(), d.Count_A = I16(), d.Count_B = I16(), d.Count_Mark = Mark();
        Read_Contour_Whole(d);
        d.Origin_Layer = I32(), d.Origin_Object = I32(), d.Line_Flag = I16();
        if (v == 1263) {
            I16(), I16(), I16();
            Mark();
            F32();
            for (int k = 0; k < 2; ++k) I16(), I16(), Font(), I16(), Tile(), Line();
        }
        d.Mode_Enable = S(), d.Mode = I32();
    }
    if (v <= 1262) t_missing = run_missing;
    return ok();
}

bool Old_Reader::Read_Cells() {
    int64_t computed = 0;
    for (const Old_Layer& L : layers) {
        computed += int64_t(L.Item_Num) * L.Object_Num;
        if (computed > std::numeric_limits<int32_t>::max()) return Damage("データの数が大きすぎます。");
    }
    const std::size_t each = v == 1263 ? 8 : 28;
    if (!Count(t_cells, each, "データ")) return false;
    // Every value the layers hold is stored: more than that is damage.
    if (computed > t_cells) return Damage("データの数が合いません。");
    cells.assign(std::size_t(std::max<int64_t>(computed, 0)), 0.0);
    std::vector<bool> flagged(cells.size(), false);
    for (int64_t c = 0; c < t_cells && ok(); ++c) {
        const double x = F64();
        if (v <= 1262) {
            const int16_t flag = I16();
            if (c < computed) flagged[std::size_t(c)] = flag == -1;
            Read_Curve_Record(c);
        }
        if (c < computed) cells[std::size_t(c)] = x;
    }
    t_cells = computed;
    if (!ok()) return false;
    if (v == 1263) {
        if (!Count(t_curves, 28, "曲線")) return false;
        curves.resize(std::size_t(t_curves));
        for (Old_Curve& c : curves)
            c.Layer = I32(), c.Object = I32(), c.Item = I32(), c.X1 = F32(), c.Y1 = F32(), c.X2 = F32(), c.Y2 = F32();
        if (!Count(t_missing, 4, "欠損値")) return false;
        missing.resize(std::size_t(t_missing));
        for (int32_t& m : missing) m = I32();
        return ok();
    }
    // 1258-1262: each item's missing rows from the flags of its cells (all
    // rows of an item stored with no valid and no missing value), so that
    // every item's range holds exactly its missing rows.
    missing.clear();
    for (int32_t Li = 0; Li < int32_t(layers.size()); ++Li) {
        const Old_Layer& L = layers[std::size_t(Li)];
        for (int32_t j = 0; j < L.Item_Num; ++j) {
            Old_Item& d = items[std::size_t(L.First_Item + j)];
            const bool all = d.Missing == L.Object_Num && d.Valid == 0;
            d.First_Missing = int32_t(missing.size());
            for (int32_t k = 0; k < L.Object_Num; ++k) {
                const int64_t c = int64_t(L.First_Cell) + int64_t(j) * L.Object_Num + k;
                if (all || (c < computed && flagged[std::size_t(c)])) missing.push_back(k);
            }
            d.Missing = int32_t(missing.size()) - d.First_Missing;
            d.Valid = L.Object_Num - d.Missing;
        }
    }
    t_missing = int64_t(missing.size());
    return true;
}

void Old_Reader::Read_Texts_1236() {
    const int16_t n = I16();
    if (!Count(n, 30, "図形")) return;
    fc = Fig_Counts{};
    fc.Fig_Num = n, fc.Fig_Visible = -1, fc.Fig_Text_Num = n;
    f_index.assign(std::size_t(n), Fig_Index_Item{});
    f_text.assign(std::size_t(n), Old_Fig_Text{});
    for (int16_t c = 0; c < n && ok(); ++c) {
        Old_Fig_Text& t = f_text[std::size_t(c)];
        Fig_Index_Item& x = f_index[std::size_t(c)];
        x.Kind = Fig_Kind_Text, x.Num = c;
        t.Text = S(), t.X = F32(), t.Y = F32();
        x.Layer = I16(), x.Data = I16();
        t.Font.Color = I32(), t.Font.Size = F32();
        t.Font.Italic = I16() != 0 ? -1 : 0;
        I16();
        t.Font.Face = S();
        t.Font.Underline = I16() != 0 ? -1 : 0;
        x.Drawn = I16() != 0 ? -1 : 0;
        t.Font.Bold = 0;
        t.Flag = -1;
        t.Back = Tile_Colour(Old_White);
        t.Frame = Line_Of(0, 5);
    }
}

bool Old_Reader::Read_Images() {
    const int32_t n = fc.Fig_Image_Num;
    pictures.assign(std::size_t(n), Picture_Info{});
    pixels.assign(std::size_t(n), std::string());
    auto take_pixels = [&](int32_t i, int32_t w, int32_t h, int bytes_per_pixel, int64_t row_bytes) {
        if (w < 0 || h < 0 || row_bytes < 0) return Damage("画像" + std::to_string(i + 1) + "の大きさが正しくありません。");
        if (!Count(h, std::size_t(std::max<int64_t>(row_bytes, 1)), "画像の行")) return false;
        if (int64_t(w) * bytes_per_pixel > row_bytes) return Damage("画像" + std::to_string(i + 1) + "の大きさが正しくありません。");
        const std::string raw = in.Read_Bytes(std::size_t(row_bytes) * std::size_t(h));
        std::string px(std::size_t(w) * std::size_t(h) * 3, '\0');
        for (int64_t y = 0; y < h; ++y)
            for (int64_t x = 0; x < w; ++x)
                for (int b = 0; b < 3; ++b)
                    px[std::size_t((y * w + x) * 3 + b)] = raw[std::size_t(y * row_bytes + x * bytes_per_pixel + b)];
        pictures[std::size_t(i)].Width = w, pictures[std::size_t(i)].Height = h;
        pixels[std::size_t(i)] = std::move(px);
        return ok();
    };
    if (v >= 1245) {
        for (int32_t i = 0; i < n && ok(); ++i) {
            Old_Fig_Image& f = f_image[std::size_t(i)];
            f.X = F32(), f.Y = F32(), f.Size = F32(), f.Frame = Line(), f.Flag = I16();
            const int32_t w = I32(), h = I32();
            if (!ok()) return false;
            if (w < 0 || h < 0) return Damage("画像" + std::to_string(i + 1) + "の大きさが正しくありません。");
            if (v >= 1261) {
                const int32_t s = I32();
                if (s < 1) {
                    if (!take_pixels(i, w, h, 3, int64_t(w) * 3)) return false;
                } else {
                    if (!Count(s, 1, "画像")) return false;
                    const std::string packed = in.Read_Bytes(std::size_t(s));
                    std::string px;
                    if (!Expand_Picture_Pixels(packed, w, h, px))
                        msg += "画像" + std::to_string(i + 1) + "のデータが壊れています。\r\n";
                    pictures[std::size_t(i)].Width = px.empty() ? 0 : w;
                    pictures[std::size_t(i)].Height = px.empty() ? 0 : h;
                    pixels[std::size_t(i)] = std::move(px);
                }
            } else if (!take_pixels(i, w, h, 4, int64_t(w) * 4)) {
                return false;
            }
            if (env.Progress) env.Progress("ファイル読込中", int64_t(in.Size()), int64_t(in.Position()));
        }
        return ok();
    }
    for (int32_t i = 0; i < n && ok(); ++i) {
        Old_Fig_Image& f = f_image[std::size_t(i)];
        f.X = F32(), f.Y = F32(), f.Size = F32();
        if (v >= 1240) {
            f.Frame = Line(), f.Flag = I16();
        } else if (v >= 1238) {
            in.Skip(4);
            f.Frame = Line();
        } else {
            in.Skip(4);
            const int16_t code = I16();
            const int16_t colour = I16();
            const Old_Line_Code lc = Convert_Old_Data_LineWidth(code);
            f.Frame = Line_Of(colour, lc.Code, lc.Width);
        }
    }
    for (int32_t i = 0; i < n && ok(); ++i) {
        I32();
        const int32_t w = I32(), h = I32(), row = I32();
        I16();
        const int16_t bpp = I16();
        I32();
        if (!ok()) return false;
        if (bpp == 24 || bpp == 32) {
            if (!take_pixels(i, w, h, bpp / 8, row)) return false;
        } else {
            // A picture of another depth has no colours of its own: white.
            if (w < 0 || h < 0 || row < 0 || bpp < 1 || int64_t(w) * bpp > int64_t(row) * 8)
                return Damage("画像の大きさが正しくありません。");
            if (!Count(h, std::size_t(std::max(row, 1)), "画像の行")) return false;
            in.Skip(std::size_t(row) * std::size_t(h));
            pictures[std::size_t(i)].Width = w, pictures[std::size_t(i)].Height = h;
            pixels[std::size_t(i)].assign(std::size_t(w) * std::size_t(h) * 3, '\xFF');
            msg += "画像" + std::to_string(i + 1) + "の色数には対応していないため、白で表示します。\r\n";
        }
    }
    return ok();
}

bool Old_Reader::Read_Figures() {
    if (v <= 1236) {
        Read_Texts_1236();
        return ok();
    }
    if (v >= 1251) {
        fc.Fig_Num = I32(), fc.Fig_Visible = I16();
        int32_t* c[] = {&fc.Fig_Text_Num,  &fc.Fig_Line_Num,        &fc.Fig_Line_Point_Num, &fc.Fig_Circle_Num,
                        &fc.Fig_Point_Num, &fc.Fig_Point_Point_Num, &fc.Fig_Image_Num};
        for (int32_t* p : c) *p = I32();
    } else {
        fc.Fig_Num = I16(), fc.Fig_Visible = I16();
        int32_t* c[] = {&fc.Fig_Text_Num,  &fc.Fig_Line_Num,        &fc.Fig_Line_Point_Num, &fc.Fig_Circle_Num,
                        &fc.Fig_Point_Num, &fc.Fig_Point_Point_Num, &fc.Fig_Image_Num};
        for (int32_t* p : c) *p = I16();
    }
    if (!ok()) return false;
    if (!Count(fc.Fig_Num, 10, "図形")) return false;
    f_index.assign(std::size_t(fc.Fig_Num), Fig_Index_Item{});
    for (Fig_Index_Item& x : f_index) {
        if (v >= 1251) x.Kind = I16(), x.Num = I32(), x.Layer = I32(), x.Data = I32(), x.Drawn = I16();
        else x.Kind = I16(), x.Num = I16(), x.Layer = I16(), x.Data = I16(), x.Drawn = I16();
    }
    if (!Count(fc.Fig_Text_Num, 12, "文字図形")) return false;
    f_text.assign(std::size_t(fc.Fig_Text_Num), Old_Fig_Text{});
    for (Old_Fig_Text& t : f_text) {
        t.Text = S(), t.X = F32(), t.Y = F32();
        if (v >= 1238) {
            t.Font = Font(), t.Flag = I16(), t.Back = Tile(), t.Frame = Line();
        } else {
            t.Font.Color = I32(), t.Font.Size = F32(), t.Font.Italic = I16(), t.Font.Bold = I16(), t.Font.Face = S();
            t.Font.Underline = I16();
            t.Flag = I16() != 0 ? -1 : 0;
            t.Back = Tile_Colour(I32());
            t.Frame = Line_Of(0, 5);
        }
    }
    if (!Count(fc.Fig_Line_Num, 30, "線図形")) return false;
    f_line.assign(std::size_t(fc.Fig_Line_Num), Old_Fig_Line{});
    for (Old_Fig_Line& l : f_line) {
        l.a = I16(), l.b = I32();
        if (v >= 1238) {
            l.c = I16(), l.d = I16(), l.e = I16(), l.f = I16();
            for (float& x : l.Box) x = F32();
            l.Line = Line(), l.Fill = Tile();
        } else {
            l.c = I16();
            const int16_t code = I16();
            const int16_t colour = I16();
            I16();
            const int32_t fill = I32();
            for (float& x : l.Box) x = F32();
            const Old_Line_Code lc = Convert_Old_Data_LineWidth(code);
            l.Line = Line_Of(colour, lc.Code, lc.Width);
            l.Fill = Tile_Colour(fill);
            l.Fill.Kind = 8;
        }
    }
    if (!Count(fc.Fig_Line_Point_Num, 8, "線図形の点")) return false;
    f_line_points.assign(std::size_t(fc.Fig_Line_Point_Num), Point_Data{});
    for (Point_Data& p : f_line_points) p.X = F32(), p.Y = F32();
    if (!Count(fc.Fig_Circle_Num, 40, "円図形")) return false;
    f_circle.assign(std::size_t(fc.Fig_Circle_Num), Old_Fig_Circle{});
    for (Old_Fig_Circle& c : f_circle) {
        for (float& x : c.S) x = F32();
        if (v >= 1238) {
            c.a = I16(), c.Mark = Mark(), c.b = I16(), c.Line = Line(), c.Fill = Tile();
        } else {
            const int16_t code = I16();
            const int16_t colour = I16();
            c.a = I16();
            c.Mark = def_mark;
            c.Mark.Kind = I16();
            c.Mark.Fill.Line.Color = I32();
            c.Mark.Size = F32(), c.Mark.Shape = I16(), c.Mark.Word = S(), c.Mark.Face = S();
            c.b = I16();
            const Old_Line_Code lc = Convert_Old_Data_LineWidth(code);
            c.Line = Line_Of(colour, lc.Code, lc.Width);
            c.Fill = Tile_Colour(I32());
            c.Fill.Kind = 8;
        }
    }
    if (!Count(fc.Fig_Point_Num, 20, "点図形")) return false;
    f_point.assign(std::size_t(fc.Fig_Point_Num), Old_Fig_Point{});
    for (Old_Fig_Point& p : f_point) {
        p.a = I16(), p.b = I32();
        if (v >= 1238) {
            p.Mark = Mark();
        } else {
            p.Mark = def_mark;
            p.Mark.Fill.Line.Color = I32();
            p.Mark.Frame.Color = I32();
            p.Mark.Size = F32(), p.Mark.Kind = I16(), p.Mark.Shape = I16(), p.Mark.Word = S(), p.Mark.Face = S();
        }
    }
    if (!Count(fc.Fig_Point_Point_Num, 8, "点図形の点")) return false;
    f_point_points.assign(std::size_t(fc.Fig_Point_Point_Num), Point_Data{});
    for (Point_Data& p : f_point_points) p.X = F32(), p.Y = F32();
    if (!Count(fc.Fig_Image_Num, 20, "画像図形")) return false;
    f_image.assign(std::size_t(fc.Fig_Image_Num), Old_Fig_Image{});
    return ok() && Read_Images();
}

void Old_Reader::Read_Legend() {
    Old_Legend& g = legend;
    g = Old_Legend{};
    g.Position_Num = 10;
    g.Positions.assign(10, Point_Data{});
    g.g = def_line, g.b = def_line;
    if (v <= 1237) {
        for (int i = 0; i < 10 && ok(); ++i) {
            const int16_t shown = I16();
            g.Positions[std::size_t(i)].X = F32(), g.Positions[std::size_t(i)].Y = F32();
            OFont f;
            f.Color = I32(), f.Size = F32(), f.Italic = I16(), f.Bold = I16(), f.Face = S(), f.Underline = I16();
            if (i == 0) g.a = shown != 0 ? -1 : 0, g.Font = f;
        }
        g.Back = def_tile, g.Back.Kind = 7;
        g.Frame = Line_Of(0, 5);
        g.Per_Symbol = "１個あたり";
    } else if (v <= 1262) {
        g.a = I16();
        for (Point_Data& p : g.Positions) p.X = F32();
        for (Point_Data& p : g.Positions) p.Y = F32();
        g.Font = Font();
        if (v == 1238) {
            const int16_t back_flag = I16();
            g.Back = Tile(), g.Frame = Line();
            if (back_flag == 0) g.Back.Kind = 7;
            g.Per_Symbol = "一個あたり";
        } else {
            g.Back = Tile(), g.Frame = Line(), g.b = Line();
            if (v >= 1244) g.c = I32();
            g.g = Line(), g.Per_Symbol = S();
            if (v >= 1250) {
                g.d = I16();
                closing_flag = I16();
            }
            if (v >= 1259) g.Positive = S(), g.Negative = S();
        }
    } else {
        g.a = I16(), g.Position_Num = I32(), g.Font = Font(), g.Back = Tile(), g.Frame = Line();
        g.b = Line(), g.c = I32();
        g.d = I16(), g.Positive = S(), g.Negative = S(), g.g = Line(), g.Per_Symbol = S();
        g.i = I16(), g.j = I16(), g.k = Tile(), g.l = Line();
        if (!ok()) return;
        if (g.Position_Num < 1 || !Count(g.Position_Num, 8, "凡例の位置")) {
            Damage("凡例の位置の数が正しくありません。");
            return;
        }
        g.Positions.assign(std::size_t(g.Position_Num), Point_Data{});
        for (Point_Data& p : g.Positions) p.X = F32(), p.Y = F32();
    }
    if (v <= 1249) g.d = -1;
    if (v <= 1258) g.Positive = "正の値", g.Negative = "負の値";
    if (v <= 1262) g.i = g.j = 0, g.k = g.Back, g.l = g.Frame;
}

void Old_Reader::Read_Accessory_Settings() {
    // block A
    block_a_line = def_line, block_a_fill1 = block_a_fill2 = def_tile;
    if (v == 1237) {
        I16(), in.Skip(12), S(), in.Skip(8);
        block_a1 = I16();
        const int16_t code = I16();
        const int16_t colour = I16();
        block_a2 = I16();
        const Old_Line_Code lc = Convert_Old_Data_LineWidth(code);
        block_a_line = Line_Of(colour, lc.Code, lc.Width);
        block_a_fill1 = Tile_Colour(I32());
        block_a_fill2 = Tile_Colour(I32());
    } else if (v >= 1238) {
        if (v <= 1262) I16(), Font(), I16(), Tile(), Line();
        block_a1 = I16(), block_a_line = Line(), block_a2 = I16(), block_a_fill1 = Tile(), block_a_fill2 = Tile();
    }
    // missing-value legend
    miss = Old_Missing{};
    if (v <= 1240) {
        miss.Fill1 = def_tile, miss.Fill1.Kind = 6;
        miss.Fill2 = Tile_Colour(Old_White);
        miss.Mark1 = def_mark, miss.Mark1.Shape = 6;
        miss.Mark2 = def_mark, miss.Mark2.Shape = 6, miss.Mark2.Fill.Line.Color = Old_White;
        miss.Font = def_font;
    } else {
        if (v >= 1259) miss.Shown = I16();
        miss.Label = S(), miss.Fill1 = Tile(), miss.Fill2 = Tile(), miss.Mark1 = Mark(), miss.Mark2 = Mark();
        miss.Text = S(), miss.Font = Font();
        if (v == 1263) miss.Label2 = S();
    }
    // the group mark
    group_mark = def_mark;
    if (v >= 1252 && v <= 1262) group_mark = Mark();
    // block B
    block_b_line = def_line;
    if (v >= 1258) block_b = I16(), block_b_line = Line();
    // block C
    Old_Trip_Style& c = block_c;
    c.L1 = c.L2 = def_line;
    if (v >= 1260) {
        c.L1 = Line(), c.L2 = Line(), c.Path_Height = F32(), c.Frame = I16(), c.L3 = Line(), c.Legend_Position = I32();
        c.Font = Font(), c.Start_End = I16(), c.M1 = Mark(), c.M2 = Mark(), c.Ground_Stay = I16(), c.Ground_Move = I16();
        c.M3 = Mark(), c.L4 = Line(), c.Overlap = I16(), c.Vertical = I16(), c.L5 = Line();
    }
    if (v == 1263) closing_int = I32(), closing_flag = I16();
    else closing_int = 1;
    if (v >= 1254)
        for (float& m : margins) m = F32();
    if (v == 1263) {
        const int32_t n = I32();
        if (!Count(n, 30, "オブジェクトグループの記号")) return;
        OMark first_default = def_mark;
        first_default.Fill.Density = 150;
        for (OMark& m : group_marks) m = first_default;
        for (int32_t k = 0; k < n && ok(); ++k) {
            const OMark m = Mark();
            if (std::size_t(k) < group_marks.size()) group_marks[std::size_t(k)] = m;
        }
    }
}

bool Old_Reader::Read_View_Settings() {
    float a = F32(), b = F32(), c = F32(), d = F32();
    if (v >= 1257) place = {a, b, c, d};
    else place = {c, d, a, b};
    const float W = float(env.Screen_Width_Twips), H = float(env.Screen_Height_Twips);
    if (!(place.Width >= 500 && place.Width <= W)) place.Width = 0.7f * W;
    if (!(place.Height >= 500 && place.Height <= H)) place.Height = 0.7f * H;
    if (!(place.Left >= 0 && place.Left <= W)) place.Left = W / 2 - place.Width / 2;
    if (!(place.Top >= 0 && place.Top <= H)) place.Top = H / 2 - place.Height / 2;
    view_flag = v == 1263 ? I16() : int16_t(0);
    for (int16_t& x : lead) x = I16();
    Read_Legend();
    auto generic = [&](Old_Text_Acc& t) {
        t.Shown = I16() != 0 ? -1 : 0;
        t.X = F32(), t.Y = F32();
        t.Font.Color = I32(), t.Font.Size = F32();
        t.Font.Italic = I16() != 0 ? -1 : 0;
        t.Font.Bold = I16() != 0 ? -1 : 0;
        t.Font.Face = S();
        t.Font.Underline = I16() != 0 ? -1 : 0;
    };
    if (v >= 1238) {
        acc1.Shown = I16(), acc1.X = F32(), acc1.Y = F32(), acc1.Font = Font();
        acc2.Shown = I16(), acc2.X = F32(), acc2.Y = F32(), acc2.Font = Font(), acc2.Flag = I16(), acc2.Back = Tile();
        acc2.Frame = Line();
        compass.Shown = I16(), compass.X = F32(), compass.Y = F32(), compass.Shape = I16(), compass.Frame = Line();
        compass.Size = F32();
    } else {
        generic(acc1);
        generic(acc2);
        acc2.Flag = 0, acc2.Back = Tile_Colour(Old_White), acc2.Frame = Line_Of(0, 5);
        compass.Shown = I16() != 0 ? -1 : 0;
        compass.X = F32(), compass.Y = F32(), compass.Shape = I16();
        in.Skip(4);
        compass.Size = F32();
        compass.Frame = def_line, compass.Frame.Width = 0.3f;
    }
    Read_Accessory_Settings();
    return ok();
}

void Old_Reader::Convert_Densities() {
    auto d = [](OTile& t) { t.Density = Old_Density_Percent(t.Density); };
    for (Old_Layer& L : layers) d(L.Mark.Fill);
    for (Old_Item& i : items) d(i.Size_Mark.Fill), d(i.Count_Mark.Fill);
    for (Old_Class& c : classes) d(c.Hatch);
    for (Old_Set& s : sets) {
        for (OTile& t : s.Fills) d(t);
        d(s.B.Fill_B);
    }
    for (Old_Fig_Text& t : f_text) d(t.Back);
    for (Old_Fig_Line& l : f_line) d(l.Fill);
    for (Old_Fig_Circle& c : f_circle) d(c.Fill);
    for (Old_Fig_Point& p : f_point) d(p.Mark.Fill);
    d(miss.Fill1), d(miss.Fill2), d(miss.Mark1.Fill), d(miss.Mark2.Fill), d(acc2.Back), d(legend.Back);
    d(legend.k);
    d(group_mark.Fill);
    for (OMark& m : group_marks) m = group_mark;
    // Block A of 1234-1236 files holds the default fills, whose density is
    // a code as well.
    d(block_a_fill1), d(block_a_fill2);
}

Old_Read_Result Old_Reader::Run() {
    if (env.Progress) env.Progress("ファイル読込中", int64_t(in.Size()), int64_t(in.Position()));
    if (!Read_Header()) {
        if (!map_missing || !ok()) return Old_Read_Result::Damaged;
        msg += "地図ファイル " + map_name + " が見つかりません。\r\n\r\n";
        return Old_Read_Result::Map_Missing;
    }
    if (layer_num < 1 || !Count(layer_num, 8, "レイヤ"))
        return Damage("レイヤの数" + std::to_string(layer_num) + "が正しくありません。"), Old_Read_Result::Damaged;
    layers.assign(std::size_t(layer_num), Old_Layer{});
    if (!Read_Totals()) return Old_Read_Result::Damaged;
    if (v >= 1251) {
        if (!Load_Map()) {
            if (!ok()) return Old_Read_Result::Damaged;
            msg += "地図ファイル " + map_name + " が見つかりません。\r\n\r\n";
            return Old_Read_Result::Map_Missing;
        }
    }
    if (v >= 1242 && v <= 1249) closing_flag = I16();
    else closing_flag = -1;
    if (!Read_Layers()) return Old_Read_Result::Damaged;
    if (v <= 1256 && current_layer >= 0 && current_layer < layer_num) layers[std::size_t(current_layer)].Current_Item = current_item;
    if (v <= 1247) {
        if (!Load_Map()) {
            if (!ok()) return Old_Read_Result::Damaged;
            if (map_missing && msg.find(map_path) == std::string::npos) msg += "地図ファイル " + map_name + " が見つかりません。\r\n\r\n";
            return Old_Read_Result::Map_Missing;
        }
        for (Old_Dummy& d : dummies) d.Name = Map_Object_Name(d.Number);
        for (Old_Object& o : objects)
            if (o.Number > -100) o.Name = Map_Object_Name(o.Number);
    }
    if (v <= 1257 && !Read_Curve_Points()) return Old_Read_Result::Damaged;
    const std::size_t groups = std::size_t(std::max(map.Current_Map_Info.ObjectKind_Num, 0));
    if (v <= 1251)
        for (Old_Layer& L : layers) L.Group_Flags.assign(groups, false);
    if (env.Progress) env.Progress("ファイル読込中", int64_t(in.Size()), int64_t(in.Position()));
    if (v >= 1238) {
        const int32_t n = v <= 1250 ? I16() : I32();
        if (!Count(n, 12, "線種")) return Old_Read_Result::Damaged;
        has_linekind_settings = true;
        for (int32_t k = 0; k < n && ok(); ++k) {
            Old_LineKind_Setting s;
            s.Name = S(), s.Line = Line();
            I16();
            if (k < map.Current_Map_Info.LineKind_Num) linekinds.push_back(s);
        }
        if (n != map.Current_Map_Info.LineKind_Num)
            msg += "地図ファイルが変更されており、線種の設定が変化しています。\r\n描画して線種の設定を確認してください。\r\n\r\n";
    }
    rect.X1 = F32(), rect.Y1 = F32(), rect.X2 = F32(), rect.Y2 = F32();
    const double area = double(rect.X2 - rect.X1) * double(rect.Y2 - rect.Y1);
    base_size = area > 0 && std::isfinite(area) ? float(std::sqrt(area)) : 0.0f;
    if (!Read_Synthetics()) return Old_Read_Result::Damaged;
    if (v <= 1257) {
        for (const Old_Layer& L : layers)
            for (int32_t k = 0; k < L.Object_Num; ++k) {
                Old_Object& o = objects[std::size_t(L.First_Object + k)];
                if (o.Number <= -100) {
                    const int64_t s = -int64_t(o.Number) - 100;
                    if (s >= int64_t(synthetics.size()))
                        return Damage("合成オブジェクトの番号が正しくありません。"), Old_Read_Result::Damaged;
                    o.X = synthetics[std::size_t(s)].X, o.Y = synthetics[std::size_t(s)].Y;
                } else if (o.Number >= 0 && o.Number < map.Current_Map_Info.Object_Num) {
                    Get_CenterPoint_at_Time(map, o.Number, L.Date, o.X, o.Y);
                }
            }
        Build_OverLay_Entries();
        t_entries = int64_t(entries.size());
        overlay_num = 1;
        series_num = 1;
        series_sets.assign(1, Old_Series{});
    } else {
        if (!Read_New_Lists()) return Old_Read_Result::Damaged;
        if (env.Progress) env.Progress("ファイル読込中", int64_t(in.Size()), int64_t(in.Position()));
        if (!Read_Cells()) return Old_Read_Result::Damaged;
    }
    if (v <= 1262)
        for (Old_Layer& L : layers) {
            for (int32_t j = 0; j < L.Item_Num; ++j)
                items[std::size_t(L.First_Item + j)].First_Cell = int32_t(int64_t(L.First_Cell) + int64_t(j) * L.Object_Num);
            L.First_Cell = -1;
        }
    if (env.Progress) env.Progress("ファイル読込中", int64_t(in.Size()), int64_t(in.Position()));
    if (!Read_Figures() || !Read_View_Settings()) return Old_Read_Result::Damaged;
    if (v <= 1262) Convert_Densities();
    if (!Convert()) return Old_Read_Result::Damaged;
    if (env.Progress) env.Progress("ファイル読込中", int64_t(in.Size()), int64_t(in.Size()));
    return Old_Read_Result::Ok;
}

// ---- conversion -----------------------------------------------------------------------

bool Old_Reader::Convert() {
    Attribute_Data& ad = set.Attr;
    Data_File_Output& o = set.Output;
    // header and counts
    Data_Header h;
    h.Comment = comment, h.UserPoint_Num = user_points, h.Layer_Num = layer_num, h.Current_Layer = current_layer;
    h.Map_File = map_name, h.OverLay_Set_Num = int32_t(overlays.size()), h.Current_OverLay_Set = current_overlay;
    h.Series_Set_Num = int32_t(series_sets.size()), h.Current_Series_Set = current_series, h.Map_Attached = false;
    h.Total_Mode = display_mode == 2 ? 1 : display_mode == 3 ? 2 : 0;
    if (h.Current_Layer < 0 || h.Current_Layer >= h.Layer_Num) h.Current_Layer = 0;
    if (h.Current_OverLay_Set < 0 || h.Current_OverLay_Set >= std::max(h.OverLay_Set_Num, 1)) h.Current_OverLay_Set = 0;
    if (h.Current_Series_Set < 0 || h.Current_Series_Set >= std::max(h.Series_Set_Num, 1)) h.Current_Series_Set = 0;
    Data_Totals t;
    t.Double_Cell_Num = int32_t(cells.size()), t.DataItem_Num = int32_t(items.size());
    t.OverLay_Entry_Num = int32_t(entries.size()), t.Series_Entry_Num = int32_t(series_entries.size());
    t.Synthetic_Num = int32_t(synthetics.size()), t.Class_Num = int32_t(classes.size());
    t.LayerObject_Num = int32_t(objects.size()), t.Curve_Num = int32_t(curves.size());
    t.Missing_Num = int32_t(missing.size()), t.Picture_Num = int32_t(pictures.size());

    // view
    Screen_View& view = o.Map_View;
    view.Print_Window_Pos = place;
    view.Visible_Rect = view.Map_Extent = view.View_Rect = rect;
    view.Margin_Left = margins[0], view.Margin_Top = margins[1], view.Margin_Right = margins[2];
    view.Margin_Bottom = margins[3];
    o.Base_Size = base_size;

    // output settings
    Accessory_Setting& a = o.Map_Accessory;
    a = Accessory_Setting{};
    a.Acc_Base = view_flag, a.Comma_Flag = 0;
    a.View_3D = {0, lead[0], lead[1], lead[2], lead[3]};
    LegendStyle_Setting& ls = a.Legend_Style;
    ls.Visible = legend.a, ls.Position_Num = legend.Position_Num;
    ls.Font = Conv_Font(legend.Font), ls.Background = Conv_Tile(legend.Back), ls.Frame_Line = Conv_Line(legend.Frame, true, true);
    ls.Class_Legend = {Conv_Line(legend.b, true, true), legend.c, 1.0f, -1, 0};
    ls.Symbol_Legend = {legend.d, legend.Positive, legend.Negative, Conv_Line(legend.g), legend.Per_Symbol};
    ls.LineKind_Legend = {legend.i, std::string(std::size_t(std::max(map.Current_Map_Info.LineKind_Num, 0)), '1'), 0, legend.j};
    ls.LineKind_Background = Conv_Tile(legend.k), ls.LineKind_Frame_Line = Conv_Line(legend.l, true, true);
    ls.Pie_Legend_Shape = 0;
    a.Scale_Bar.Visible = acc1.Shown, a.Scale_Bar.X = acc1.X, a.Scale_Bar.Y = acc1.Y, a.Scale_Bar.Font = Conv_Font(acc1.Font);
    a.Scale_Bar.Bar_Style = 0, a.Scale_Bar.Auto = -1, a.Scale_Bar.Distance = 0, a.Scale_Bar.Divisions = 2;
    a.Scale_Bar.Background = P.Default_Tile_Pattern;
    a.Scale_Bar.Background.Line = Set_LinePattern_Color(a.Scale_Bar.Background.Line, Old_White);
    a.Scale_Bar.Frame_Line = P.Default_Line_Pattern;
    a.Title.Visible = acc2.Shown, a.Title.X = acc2.X, a.Title.Y = acc2.Y;
    a.Title.Font = Conv_Font_Framed(acc2.Font, acc2.Flag, acc2.Back, acc2.Frame);
    Compass_Setting& cs = a.Compass;
    cs.Visible = compass.Shown != 0, cs.X = compass.X, cs.Y = compass.Y;
    cs.Mark = P.Default_Mark_Info;
    cs.Mark.Shape = int16_t(compass.Shape + 7);
    cs.Mark.Fill.Line = Set_LinePattern_Color(cs.Mark.Fill.Line, 0);
    cs.Mark.Frame = Conv_Line(compass.Frame);
    cs.Mark.Font.Size = compass.Size;
    const int32_t north = int32_t(std::nearbyint(std::isfinite(map.Current_Map_Info.North_Angle) ? map.Current_Map_Info.North_Angle : 0.0f));
    cs.Mark.Font.Angle = north;
    cs.Direction_Text = {"", "", "", ""};
    cs.Font = P.Default_Font_Info;
    cs.Font.Angle = north;
    a.Map_Frame.Frame_Line = Conv_Line(block_a_line, block_a1 != 0, true);
    a.Map_Frame.Background = Conv_Tile(block_a_fill1, block_a2 != 0);
    a.Map_Frame.Object_Inner = Conv_Tile(block_a_fill2, block_a2 != 0);
    MissingLegend_Setting& ml = a.Missing_Legend;
    ml.Show = miss.Shown, ml.Word = miss.Label, ml.Paint_Fill = Conv_Tile(miss.Fill1), ml.Hatch_Fill = Conv_Tile(miss.Fill2);
    ml.Marks[0] = Conv_Mark(miss.Mark1), ml.Marks[1] = Conv_Mark(miss.Mark2);
    ml.Marks[2] = P.Default_Mark_Info;
    ml.Marks[2].Word = miss.Text, ml.Marks[2].Font = Conv_Font(miss.Font);
    ml.Marks[2].Fill.Line = Set_LinePattern_Color(ml.Marks[2].Fill.Line, miss.Font.Color);
    ml.Marks[3] = ml.Marks[1];
    ml.Label_Text = miss.Label2;
    ml.Line = P.Default_Line_Pattern;
    a.Symbol_Line = {block_b, Conv_Line(block_b_line)};
    const Old_Trip_Style& c = block_c;
    TripStyle_Setting& ts = a.Trip_Style;
    ts.Stay_Line = Conv_Line(c.L1), ts.Move_Line = Conv_Line(c.L2), ts.Path_Height = c.Path_Height, ts.Frame = c.Frame;
    ts.Frame_Line = Conv_Line(c.L3, true, true), ts.Time_Legend_Position = c.Legend_Position;
    ts.Time_Legend_Font = Conv_Font(c.Font), ts.Start_End_Marks = c.Start_End, ts.Start_Mark = Conv_Mark(c.M1);
    ts.End_Mark = Conv_Mark(c.M2), ts.Ground_Stay_Points = c.Ground_Stay, ts.Ground_Move_Lines = c.Ground_Move;
    ts.Ground_Point_Mark = Conv_Mark(c.M3), ts.Ground_Line = Conv_Line(c.L4), ts.Overlap_Shift = c.Overlap;
    ts.Vertical_Lines = c.Vertical, ts.Vertical_Line = Conv_Line(c.L5);
    a.Point_Paint_Order = closing_int, a.Dummy_In_Extent = closing_flag;
    a.Map_Visible = -1;
    a.Keiisen = {0, 0, 1.0f, 1.0f, P.LinePattern_Preset[2]};
    a.Thinning = {0, 0, 0, 0};
    a.OverLay_Title_F = -1, a.OverLay_Title_Width = 30.0f;
    const int32_t timing = a.Back_Image.Timing;
    a.Back_Image = BackImage_Setting{};
    a.Back_Image.Show = 0, a.Back_Image.Kind = 7, a.Back_Image.Transparency = 50, a.Back_Image.Timing = timing;
    a.Class_Boundary = {0, P.LinePattern_Preset[6]};
    o.Legend_Positions = legend.Positions;
    o.Legend_Default_Places.assign(o.Legend_Positions.size(), false);

    // arrays
    Redim_HAIRETU_Majar(ad, false);
    ad.Data_Info = h;
    ad.Data_Count = t;
    ad.Layers.assign(std::size_t(layer_num) + 1, Layer_Data{});
    ad.OverLay_Sets.assign(overlays.size() + 1, OverLay_Set{});
    ad.Series_Sets.assign(series_sets.size() + 1, Series_Set{});
    const std::size_t groups = std::size_t(std::max(map.Current_Map_Info.ObjectKind_Num, 0));
    ad.ObjectKind_Mark.assign(groups, Mark_Info{});
    ad.Double_Cells.assign(cells.size() + 1, 0.0);
    ad.Classes.assign(classes.size() + 1, Class_Data{});
    ad.OverLay_Stack.assign(entries.size() + 1, OverLayDataSet{});
    ad.Series_Stack.assign(series_entries.size() + 1, SeriesDataSet{});
    ad.Curve_Stack.assign(curves.size() + 1, Curve_Entry{});
    ad.Synthetic_Objects.assign(synthetics.size() + 1, SyntheticObject{});
    ad.Layer_Objects.assign(objects.size() + 1, Layer_Object{});
    ad.Data_Items.assign(items.size() + 1, Data_Item{});
    ad.Missing_List.assign(missing.size() + 1, 0);
    ad.Search_Condition_Sets.assign(1, Search_Condition_Set{});
    ad.Search_Condition_Stages.assign(1, {});
    ad.Search_Conditions.assign(1, {});
    o.Screen_Setting_List.assign(1, Screen_Setting_Info{});

    // layers
    int32_t graph_total = 0, label_total = 0, trip_total = 0;
    for (int32_t Li = 0; Li < layer_num; ++Li) {
        const Old_Layer& s = layers[std::size_t(Li)];
        Layer_Data& L = ad.Layers[std::size_t(Li)];
        if (s.Kind < Layer_Point || s.Kind > Layer_Trip_Data) return Damage("レイヤ" + s.Name + "の種類が正しくありません。");
        if (s.Kind <= Layer_Area) {
            L.Graph = {0, graph_total, s.Set_Num}, graph_total += s.Set_Num;
            L.Label = {0, label_total, 1}, label_total += 1;
        } else if (s.Kind == Layer_Trip_Data) {
            L.Trip = {0, trip_total, s.Set_Num}, trip_total += s.Set_Num;
        }
        L.Name = s.Name, L.Shape = s.Kind, L.Date = s.Date, L.Current_Item = s.Current_Item, L.First_Item = s.First_Item;
        L.Item_Num = s.Item_Num, L.Object_Num = s.Object_Num, L.First_Object = s.First_Object;
        L.First_Synthetic = s.First_Synthetic, L.Synthetic_Num = s.Synthetic_Num, L.Dummy_Num = s.Dummy_Num;
        L.Object_Mark = Conv_Mark(s.Mark);
        L.Layer_Display_Type = display_mode == 1 ? (s.Kind == 3 ? 0 : s.Kind == 4 ? 3 : 1) : 0;
        if (L.Current_Item < 0 || L.Current_Item >= std::max(L.Item_Num, 1)) L.Current_Item = 0;
        L.Dummy_Group.assign(groups, false);
        for (std::size_t g = 0; g < groups && g < s.Group_Flags.size(); ++g) L.Dummy_Group[g] = s.Group_Flags[g];
        L.Dummy_Clip = false;
        if (int64_t(s.First_Dummy) + s.Dummy_Num > int64_t(dummies.size()) || s.First_Dummy < 0)
            return Damage("レイヤ" + s.Name + "のダミーオブジェクトの範囲が正しくありません。");
        L.Dummy_Objects.assign(std::size_t(s.Dummy_Num), Dummy_Object{});
        for (int32_t k = 0; k < s.Dummy_Num; ++k) {
            const Old_Dummy& d = dummies[std::size_t(s.First_Dummy + k)];
            Dummy_Object& x = L.Dummy_Objects[std::size_t(k)];
            x.Object_Number = d.Number, x.Name = d.Name;
            if (d.Number >= 0 && d.Number < map.Current_Map_Info.Object_Num)
                Get_CenterPoint_at_Time(map, d.Number, s.Date, x.Point.X, x.Point.Y);
        }
    }
    t.Graph_DataSet_Num = graph_total, t.Trip_DataSet_Num = trip_total, t.Label_DataSet_Num = label_total;
    ad.Data_Count = t;
    ad.Graph_DataSets.assign(std::size_t(graph_total) + 1, GraphDataSet{});
    ad.Trip_DataSets.assign(std::size_t(trip_total) + 1, TripDataSet{});
    ad.Label_DataSets.assign(std::size_t(label_total) + 1, LabelDataSet{});

    // lists
    for (std::size_t k = 0; k < linekinds.size() && k < map.LineKind_Data.size(); ++k) {
        Line_Kind& lk = map.LineKind_Data[k];
        if (lk.Pattern.empty()) lk.Pattern.resize(1);
        lk.Pattern[0] = Conv_Line(linekinds[k].Line);
    }
    for (std::size_t g = 0; g < groups; ++g)
        ad.ObjectKind_Mark[g] = Conv_Mark(v == 1263 && g < group_marks.size() ? group_marks[g] : group_mark);
    for (std::size_t k = 0; k < synthetics.size(); ++k) {
        const Old_Synthetic& s = synthetics[k];
        SyntheticObject& x = ad.Synthetic_Objects[k];
        x.Object_Group = s.A, x.Member_Num = s.Member_Num, x.Name = s.Name, x.Start_Date = s.B, x.End_Date = s.C;
        x.X = s.X, x.Y = s.Y, x.Shape = s.Flag, x.Box = s.Box;
        x.Members.resize(std::size_t(s.Member_Num));
        for (int32_t j = 0; j < s.Member_Num; ++j) {
            const Old_Member& m = members[std::size_t(s.First_Member + j)];
            x.Members[std::size_t(j)] = {m.Number, m.Name, m.Flag != 0};
        }
    }
    // overlay and series entries: kind and mode
    auto map_kind = [&](const Old_Entry& e, int32_t& display, int32_t& second, int32_t& third) {
        if (e.Kind == 0) {
            display = 0;
            if (e.Mode == 7) second = 2, third = 0;
            else second = 0, third = e.Mode;
        } else if (e.Kind == 1) {
            display = 0;
            const bool trip = e.Layer >= 0 && e.Layer < layer_num && layers[std::size_t(e.Layer)].Kind == Layer_Trip_Data;
            second = trip ? 3 : 1;
        } else if (e.Kind == 2) {
            display = 1;
        } else if (e.Kind == 3) {
            display = 2;
        }
    };
    for (std::size_t k = 0; k < overlays.size(); ++k)
        ad.OverLay_Sets[k] = {overlays[k].Title, overlays[k].Num, overlays[k].First, overlays[k].Always != 0};
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const Old_Entry& e = entries[k];
        OverLayDataSet& x = ad.OverLay_Stack[k];
        x.Layer = e.Layer, x.Item_or_Set = e.Number, x.Legend = e.Shown != 0;
        int32_t display = 0, kind = 0, mode = 0;
        map_kind(e, display, kind, mode);
        x.Kind = kind, x.Mode = mode;
    }
    for (std::size_t k = 0; k < series_sets.size(); ++k)
        ad.Series_Sets[k] = {series_sets[k].Title, series_sets[k].Num, series_sets[k].First};
    for (std::size_t k = 0; k < series_entries.size(); ++k) {
        const Old_Entry& e = series_entries[k];
        SeriesDataSet& x = ad.Series_Stack[k];
        x.Layer = e.Layer, x.Item = e.Number;
        map_kind(e, x.Kind, x.Display_Type, x.Mode);
    }
    for (std::size_t k = 0; k < classes.size(); ++k) {
        const Old_Class& s = classes[k];
        Class_Data& x = ad.Classes[k];
        x.Lower_Value = s.Lower, x.Name = s.Name, x.Color = s.Color, x.Tile = Conv_Tile(s.Hatch), x.Line = Conv_Line(s.Line);
        x.Mark = P.Default_Mark_Info;
        x.Mark.Kind = 1, x.Mark.Word = s.Text, x.Mark.Font = Conv_Font(s.Font);
        x.Mark.Frame = Set_LinePattern_Color(x.Mark.Frame, s.Font.Color);
    }
    for (std::size_t k = 0; k < objects.size(); ++k) {
        const Old_Object& s = objects[k];
        Layer_Object& x = ad.Layer_Objects[k];
        x.Name = s.Name, x.Symbol_Point = x.Label_Point = {s.X, s.Y};
        if (s.Number <= -100) x.Object_Number = int32_t(-int64_t(s.Number) - 100), x.Kind = 1;
        else x.Object_Number = s.Number, x.Kind = 0;
        x.URL_Name = s.URL_Name, x.URL_Address = s.URL_Address;
    }
    for (std::size_t k = 0; k < curves.size(); ++k) {
        const Old_Curve& s = curves[k];
        ad.Curve_Stack[k] = {s.Layer, s.Object, s.Item, (s.X1 + s.X2) / 2, (s.Y1 + s.Y2) / 2};
    }
    std::copy(missing.begin(), missing.end(), ad.Missing_List.begin());

    // datasets
    for (int32_t Li = 0; Li < layer_num; ++Li) {
        const Old_Layer& s = layers[std::size_t(Li)];
        const Layer_Data& L = ad.Layers[std::size_t(Li)];
        if (s.Kind == Layer_Trip_Data) {
            for (int32_t j = 0; j < s.Set_Num; ++j) {
                const Old_Set& g = sets[std::size_t(s.First_Set + j)];
                TripDataSet& x = ad.Trip_DataSets[std::size_t(L.Trip.First + j)];
                x.Title = g.Title, x.Graph_Mode = g.Type, x.Start_Time = g.Trip.Start, x.End_Time = g.Trip.End;
                x.Definition_Item = g.Trip.Fields[0], x.Definition_Drawing = g.Trip.Fields[1], x.Stay_Item = g.Trip.Fields[2];
                x.Move_Item = g.Trip.Fields[3], x.Stay_Drawing = g.Trip.Fields[4], x.Move_Drawing = g.Trip.Fields[5];
                x.Subject_Limit = g.Trip.Limit != 0, x.Subjects = g.Trip.Subjects;
            }
        } else if (s.Kind <= Layer_Area) {
            for (int32_t j = 0; j < s.Set_Num; ++j) {
                const Old_Set& g = sets[std::size_t(s.First_Set + j)];
                GraphDataSet& x = ad.Graph_DataSets[std::size_t(L.Graph.First + j)];
                x.Title = g.Title, x.Graph_Kind = g.Type, x.Item_Num = g.Item_Num, x.Item = g.Items;
                for (int k = 0; k < 12; ++k) x.Item_Tile[std::size_t(k)] = Conv_Tile(g.Fills[std::size_t(k)]);
                x.Size_Mode = g.A.a, x.Max_Size = g.A.b, x.Legend_Value = {g.A.c[0], g.A.c[1], g.A.c[2]};
                x.Share_Line = Conv_Line(g.A.Line), x.Band_Ratio = g.A.d, x.Band_Direction = g.A.e;
                x.Share_Settings = {g.A.f, g.A.g}, x.Share_Text = g.A.Text, x.Band_Flag = g.A.h;
                x.Max_Value_Mode = g.A.i, x.Max_Value = g.A.j;
                x.Value_Size = g.B.a, x.Value_Line = Conv_Line(g.B.Line_A), x.Value_Ratio = g.B.b;
                x.Axis_Max = g.B.c[0], x.Axis_Min = g.B.c[1], x.Axis_Interval = g.B.c[2], x.Value_Text = g.B.Text;
                x.Bar_Flag = g.B.Flag, x.Frame_Tile = Conv_Tile(g.B.Fill_B), x.Frame_Line = Conv_Line(g.B.Line_B, true, true);
            }
            Init_LabelDataSet(ad, P, Li, 0);
        }
    }

    // data items
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Old_Item& s = items[i];
        Data_Item& x = ad.Data_Items[i];
        x.Title = s.Title, x.Unit = s.Unit, x.Max_Value = s.Max, x.Min_Value = s.Min, x.Average = s.Average;
        x.Std_Dev = s.Std_Dev, x.Sum = s.Sum, x.Range = s.Range, x.Valid_Num = s.Valid, x.Missing_Num = s.Missing;
        x.Class_Num = s.Class_Num, x.First_Class = s.First_Class, x.First_Missing = s.First_Missing, x.First_Cell = s.First_Cell;
        x.Data_Type = s.Kind == -1 ? Data_Category : Data_Numeric;
        x.Storage_Type = Storage_Double, x.Class_Method = 0, x.Mode_Enable = s.Mode_Enable;
        x.Mapping_Mode = s.Mode == 7 ? 0 : s.Mode;
        Mode_Settings& m = x.Settings;
        m.Paint_Settings = {s.Paint[0], s.Paint[1], s.Paint[2], s.Paint_Flag};
        MarkSize_Setting& ms = m.Size_Settings;
        ms.Negative_Tile = Negative_Tile(s.Size_Negative), ms.Max_Value_Mode = s.Size_Flag, ms.Max_Value = s.Size_Full;
        ms.Legend_Value = s.Size_Legend, ms.Mark = Conv_Mark(s.Size_Mark);
        ms.Inner_Data = {s.Inner_On != 0 && !(s.Min < 0), s.Inner_Item, 0};
        MarkBlock_Setting& mb = m.Count_Settings;
        mb.Negative_Tile = Negative_Tile(s.Count_Negative), mb.Value = s.Count_Value, mb.Arrangement = s.Count_A;
        mb.Remainder = s.Count_B, mb.Mark = Conv_Mark(s.Count_Mark), mb.Inner_Data = {}, mb.Overlap = 0;
        Contour_Setting& cs2 = m.Contour_Settings;
        cs2.Kind = s.Contour_1, cs2.Inside_Only = s.Contour_Area != 0, cs2.Spline = s.Contour_Flag != 0, cs2.Density = s.Contour_2;
        Contour_Line_Set& cl = cs2.Lines;
        cl.Lower = s.Lines[0], cl.Interval = s.Lines[1], cl.Upper = s.Lines[2], cl.Line = Conv_Line(s.Line_Style);
        cl.Emphasis_Lower = s.Index[0], cl.Emphasis_Interval = s.Index[1], cl.Emphasis_Upper = s.Index[2];
        cl.Emphasis_Line = Conv_Line(s.Index_Style), cl.Strong_Value = s.Extra, cl.Strong_Value_Type = s.Extra_Type;
        cl.Strong_Line = Conv_Line(s.Extra_Style);
        cs2.Single_Value = s.Values, cs2.Single_Value_Type = s.Value_Types;
        for (int k = 0; k < 10; ++k) cs2.Single_Line[std::size_t(k)] = Conv_Line(s.Value_Styles[std::size_t(k)]);
        m.Line_Settings.Origin_Layer = s.Origin_Layer, m.Line_Settings.Origin_Object = s.Origin_Object;
        m.Line_Settings.Arrow = Arrow_Info{};
        m.Line_Settings.Arrow.End_On = s.Line_Flag != 0;
        m.ClassMark_Settings = {};
        m.Turn_Settings.Direction = 0;
        m.Turn_Settings.Mark = P.Default_Mark_Info;
        m.Turn_Settings.Mark.Shape = 14, m.Turn_Settings.Mark.Fill.Back_On = true, m.Turn_Settings.Mark.Font.Size = 5.0f;
        m.Turn_Settings.Turn_Value = 360.0, m.Turn_Settings.Inner_Data = {};
    }
    std::copy(cells.begin(), cells.end(), ad.Double_Cells.begin());

    // figures
    Figure_Lists& f = o.Figures;
    a.Fig_Counts = fc;
    f.Fig_Index.assign(f_index.begin(), f_index.end());
    f.Fig_Index.push_back({});
    view.Size_Factor = 1;
    f.Fig_Text.assign(f_text.size() + 1, Fig_Text_Info{});
    for (std::size_t k = 0; k < f_text.size(); ++k) {
        const Old_Fig_Text& s = f_text[k];
        Fig_Text_Info& x = f.Fig_Text[k];
        x.Text = s.Text, x.Individual = 0;
        x.Font = Conv_Font_Framed(s.Font, s.Flag, s.Back, s.Frame);
        // The stored place is the top-left corner; the centre is kept: lines
        // one text height high, a byte of text half a height wide.
        const float hgt = base_size * s.Font.Size / 100.0f;
        std::size_t widest = 0, lines = 1, run = 0;
        const std::string sj = Utf8_to_Sjis_Lenient(s.Text);
        for (std::size_t q = 0; q < sj.size(); ++q) {
            if (sj[q] == '\n') ++lines, run = 0;
            else if (sj[q] != '\r') widest = std::max(widest, ++run);
        }
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.9g", double(s.X + hgt * float(widest) / 4.0f));
        x.X_List = buf;
        std::snprintf(buf, sizeof buf, "%.9g", double(s.Y - hgt * float(lines) / 2.0f));
        x.Y_List = buf;
    }
    f.Fig_Line.assign(f_line.size() + 1, Fig_Line_Info{});
    for (std::size_t k = 0; k < f_line.size(); ++k) {
        const Old_Fig_Line& s = f_line[k];
        Fig_Line_Info& x = f.Fig_Line[k];
        x.Point_Num = s.a, x.First_Point = s.b;
        x.Arrow = P.Default_Arrow_Info;
        x.Arrow.Start_On = (s.c & 2) != 0, x.Arrow.End_On = (s.c & 1) != 0;
        x.Fill = s.e, x.Spline = s.f;
        x.Bounds = {s.Box[0], s.Box[1], s.Box[2], s.Box[3]};
        x.Line_Pat = Conv_Line(s.Line), x.Fill_Tile = Conv_Tile(s.Fill);
    }
    f.Fig_Line_Points = f_line_points;
    f.Fig_Line_Points.push_back({});
    f.Fig_Circle.assign(f_circle.size() + 1, Fig_Circle_Info{});
    for (std::size_t k = 0; k < f_circle.size(); ++k) {
        const Old_Fig_Circle& s = f_circle[k];
        Fig_Circle_Info& x = f.Fig_Circle[k];
        x.X = s.S[0], x.Y = s.S[1], x.Radius_Red = s.S[2], x.Radius_Blue = s.S[3], x.Angle = s.S[4];
        x.Center_Mark_On = s.a, x.Center_Mark = Conv_Mark(s.Mark), x.Line_Pat = Conv_Line(s.Line);
        x.Fill_Tile = Conv_Tile(s.Fill, s.b != 0);
    }
    f.Fig_Point.assign(f_point.size() + 1, Fig_Point_Info{});
    for (std::size_t k = 0; k < f_point.size(); ++k) {
        const Old_Fig_Point& s = f_point[k];
        Fig_Point_Info& x = f.Fig_Point[k];
        x.Point_Num = s.a, x.First_Point = s.b, x.Mark = Conv_Mark(s.Mark), x.Caption = "";
        x.Caption_Font = P.Default_Font_Info, x.Legend_On = 0;
        x.Legend_X = (rect.X1 + rect.X2) / 2, x.Legend_Y = (rect.Y1 + rect.Y2) / 2;
    }
    f.Fig_Point_Points = f_point_points;
    f.Fig_Point_Points.push_back({});
    ad.Picture_List.assign(pictures.size() + 1, Picture_Info{});
    o.Picture_Pixels = pixels;
    f.Fig_Image.assign(f_image.size() + 1, Fig_Image_Info{});
    for (std::size_t k = 0; k < f_image.size(); ++k) {
        Picture_Info& p = ad.Picture_List[k];
        p = pictures[k];
        p.Transparent = false, p.Inner_Color_On = false, p.Transparent_Color = Old_White, p.Inner_Color = Old_White;
        const Old_Fig_Image& s = f_image[k];
        Fig_Image_Info& x = f.Fig_Image[k];
        x.Under_Map = s.Flag, x.Border_Line = Conv_Line(s.Frame, true, true), x.Picture = int32_t(k);
        x.Inner_Color_On = 0, x.Inner_Color = Old_White, x.Angle = 0;
        const float w = float(p.Width), hh = float(p.Height);
        const float S = base_size * s.Size / 100.0f;
        const float ratio = w > 0 ? hh / w : 1.0f;
        x.X = s.X + S / 2, x.Y = s.Y + ratio * S / 2;
        x.Size = w < hh && w > 0 ? s.Size * hh / w : s.Size;
    }

    // the allowed mapping modes
    for (int32_t Li = 0; Li < layer_num; ++Li) {
        const Layer_Data& L = ad.Layers[std::size_t(Li)];
        if (int64_t(L.First_Item) + L.Item_Num > int64_t(items.size())) return Damage("データ項目の範囲が正しくありません。");
        for (int32_t j = 0; j < L.Item_Num; ++j) Set_DataItem_Mode_Enable(ad, Li, j);
    }
    return true;
}

}  // namespace

Old_Read_Result Read_Old_DataFile(Binary_Reader& in, int16_t version, const DataFile_Read_Env& env, Data_File_Set& set,
                                  ObjectName_Index_Info& index, std::string& map_path, std::string& message) {
    Old_Reader r(in, version, env, set, index, map_path, message);
    return r.Run();
}
