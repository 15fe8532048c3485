// The reader of data files of version 1234 to 1263 (attrdata/old_data_file.h):
// the file read section by section into the staging model
// (attrdata/old_data_staging.h), then converted into the current model.
// Its sections are read in attrdata/old_data_read_*.cpp, the run in
// attrdata/old_data_file.cpp, the conversion in attrdata/old_data_convert.cpp.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "attrdata/old_data_file.h"
#include "attrdata/old_data_staging.h"

namespace old_data {

// Everything is read into shared members: the small readers (I16, Line, Tile and so on) take
// fields off `in`, the section readers fill the staging lists with them, and the Conv_ functions
// turn the old style records into current ones. The stream, env, set, index, map path and message
// are held by reference, so the caller's objects must outlive the reader.
class Old_Reader {
public:
    Old_Reader(Binary_Reader& in_, int16_t v_, const DataFile_Read_Env& env_, std::optional<Data_File_Set>& set_,
               ObjectName_Index_Info& index_, std::string& map_path_, std::string& message)
        : in(in_), v(v_), env(env_), set(set_), index(index_), map_path(map_path_), msg(message),
          P(env_.Presets ? *env_.Presets : Blank_Style_Presets()) {
        // The second default set: density code 2 (the form up to 1262).
        def_tile.Density = 2;
        // Copied after Density is set, so the mark's fill has code 2 as well. It is a copy: a
        // later change to def_tile does not reach def_mark.
        def_mark.Fill = def_tile;
        // Changes only the mark's own copy; the line colour of def_tile stays 0.
        def_mark.Fill.Line.Color = 0xC0C0C0;
        def_mark.Face = env.Base_Font;
        def_font.Face = env.Base_Font;
    }

    Old_Read_Result Run();

private:
    // Also holds the error state of the whole reading: ok() and Damage() ask this stream, and the
    // reader keeps no failure flag of its own.
    Binary_Reader& in;
    const int16_t v;
    const DataFile_Read_Env& env;
    // Made by Convert, when the whole file has been read; the map is read
    // into `map` and moved into it at the end.
    std::optional<Data_File_Set>& set;
    // Refind, Map_Object_Name and Object_Groups look in this map, so they have to be called before
    // it is moved out.
    Map_Data map;
    ObjectName_Index_Info& index;
    std::string& map_path;
    std::string& msg;
    const Style_Presets& P;
    // Gets no second default in the constructor, so it keeps code 0, width 0 and colour 0.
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
    bool map_missing = false;     // not found, nor chosen by the user
    bool map_unreadable = false;  // found, but not read (its reader has said why)
    // totals
    int64_t t_cells = 0, t_items = 0, t_sets = 0, t_entries = 0, t_series = 0, t_syn = 0, t_members = 0,
            t_dummies = 0, t_classes = 0, t_objects = 0, t_curves = 0, t_missing = 0;

    // These lists are flat, one of each kind for the whole file. A layer does not own its items or
    // objects but carries a first number and a count for them, so inserting or removing a record
    // shifts what the later numbers point to.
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
        // Only the first failure is recorded, because a later one is often just its consequence.
        // The result is false in either case, so a caller can write `return Damage(...)`.
        if (in.ok()) in.Fail(what);
        return false;
    }
    // A stored count: not negative and no more items than the bytes left hold.
    bool Count(int64_t n, std::size_t each, const char* what) {
        // After a failure the count just read means nothing, so it is refused without a second
        // message.
        if (!ok()) return false;
        if (n < 0) return Damage(std::string(what) + "の数" + std::to_string(n) + "が正しくありません。");
        // A record size of 0 is raised to 1, so the check never works with a size of zero.
        return in.Check_Count(n, std::max<std::size_t>(each, 1));
    }
    // running totals stay within Int32
    bool Add_Total(int64_t& total, int64_t n, const char* what) {
        // The sum is 64-bit, so it can pass the Int32 limit without wrapping: 2,000,000,000 +
        // 200,000,000 gives 2,200,000,000, which is over 2,147,483,647 and is reported. The total
        // already includes n when false is returned.
        total += n;
        if (n < 0 || total > std::numeric_limits<int32_t>::max())
            return Damage(std::string(what) + "の合計が大きすぎます。");
        return true;
    }

    // Each of these calls moves the stream on, so the order in which they are written is the order
    // on disk. Swapping two of them misreads the rest of the file.
    int16_t I16() { return in.Read_Int16(); }
    int32_t I32() { return in.Read_Int32(); }
    float F32() { return in.Read_Single(); }
    double F64() { return in.Read_Double(); }
    std::string S() { return in.Read_String(); }

    // The old style records, field by field in their order on disk.
    OLine Line() {
        OLine l;
        // The commas are comma operators, which run from left to right. Passing these reads as
        // function arguments instead would leave their order open.
        l.Code = I16(), l.Width = F32(), l.Color = I32();
        return l;
    }
    OTile Tile() {
        OTile t;
        // The line record stands inside the tile record, between the kind and the density.
        t.Kind = I16(), t.Line = Line(), t.Density = I16(), t.Flag = I16(), t.Back = I32();
        return t;
    }
    OFont Font() {
        OFont f;
        // The face is a string, so a font record has no fixed length and can't be skipped by a
        // byte count.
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
        // Starts from the second default set, so whatever is not read or set below comes from
        // def_mark.
        OMark m = def_mark;
        m.Size = F32();
        // Has to run exactly here: what it reads lies between the size and the kind, and any bytes
        // it leaves would be taken for the kind.
        between();
        m.Kind = I16(), m.Shape = I16(), m.Word = S(), m.Face = S();
        // Replaces the whole fill, including the grey line of def_mark, with a copy of def_tile in
        // the given colour.
        m.Fill = Tile_Colour(fill);
        // Not zero, so Conv_Tile turns the background on, in the white that def_tile holds.
        m.Fill.Flag = -1;
        m.Frame = Line_Of(frame);
        return m;
    }
    void Read_Contour_Whole(Old_Item& d);
    void Read_Share_Block(Old_Share& a, std::string* title, int16_t* item_num);
    void Read_Value_Block(Old_Value& b, std::string* title, int16_t* item_num);
    OLine Line_Of(int32_t colour, int16_t code = 0, float width = 0) { return OLine{code, width, colour}; }
    OTile Tile_Colour(int32_t colour) {
        // Carries density code 2, not the 150 of a fresh OTile. Conv_Tile divides the density by
        // 100, so a code left as it is would come out as a spacing of 0.02.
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
    // The conversion of the staging model, section by section
    // (attrdata/old_data_convert.cpp).
    bool Convert();
    void Convert_Header(Data_Header& h, Data_Totals& t);
    void Convert_View();
    void Convert_Accessories();
    void Convert_Arrays(const Data_Header& h, const Data_Totals& t);
    bool Convert_Layers();
    void Convert_Lists();
    void Convert_Records();
    void Convert_DataSets();
    void Convert_Items();
    void Convert_Figures();
    // A negative number of kinds counts as 0; cast directly to size_t it would become a huge size.
    std::size_t Object_Groups() const { return std::size_t(std::max(map.Current_Map_Info.ObjectKind_Num, 0)); }
    void Refind(int32_t& n, const std::string& name, int32_t date) {
        // Built anew at each call from references to the reader's members. The number goes on by
        // reference, so the search can replace the one the caller stored.
        const Name_Check_Env names{map, index, env.Rules};
        Refind_Object_by_Name(names, n, name, date, msg);
    }
    std::string Map_Object_Name(int32_t n) const {
        // Checked against both the map's stated number of objects and the real length of the list,
        // as the two need not agree. A number outside either gives an empty name.
        if (n < 0 || n >= map.Current_Map_Info.Object_Num || n >= int32_t(map.Object_Data.size())) return "";
        const Map_Object& o = map.Object_Data[n];
        return o.Names.empty() ? "" : o.Names[0].Name1;
    }

    // conversions of the old style records
    Line_Pattern Conv_Line(const OLine& s, bool show = true, bool rounded = false) const {
        // Codes 0 to 20 pick a preset and any other code, such as -1 or 21, falls back to preset
        // 0. The preset table must therefore hold at least 21 patterns.
        const int c = s.Code >= 0 && s.Code < 21 ? s.Code : 0;
        Line_Pattern p = Set_LinePattern_Color_Width(P.LinePattern_Preset[c], s.Color, s.Width);
        if (rounded) p.Edge.Cap = 1, p.Edge.Join = 2;
        // Hiding sets only the style of the main line; colour, width and edge stay as converted.
        if (!show) p.Main.Style = -1;
        return p;
    }
    Tile_Pattern Conv_Tile(const OTile& s, bool show = true) const {
        // The default pattern supplies whatever the old record has no field for.
        Tile_Pattern t = P.Default_Tile_Pattern;
        // A hidden tile gets kind 7 whatever kind was stored, while its line, spacing and colours
        // are still converted.
        t.Kind = show ? s.Kind : 7;
        t.Line = Conv_Line(s.Line);
        // The density is in hundredths here: 150 becomes a spacing of 1.5.
        t.Spacing = float(s.Density) / 100.0f;
        // Any value but 0 counts as on, so the old -1 does too.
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
        // The one old size of the symbol goes into the font size.
        m.Font.Size = s.Size;
        // Style -1 and, below, kind 7 are the values Conv_Line and Conv_Tile use for hidden parts:
        // the old mark has no frame or background for its font.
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
        // The same cap and join that Conv_Line sets for a rounded line.
        f.Frame.Edge.Cap = 1, f.Frame.Edge.Join = 2;
        return f;
    }
    Font_Info Conv_Font_Framed(const OFont& s, int16_t show, const OTile& back, const OLine& frame) const {
        Font_Info f = Conv_Font(s);
        f.Background = Conv_Tile(back, show != 0);
        // Replaces the frame made by Conv_Font, edge included, so the rounding has to be asked for
        // again. One show flag governs both background and frame.
        f.Frame = Conv_Line(frame, show != 0, true);
        return f;
    }
    Tile_Pattern Negative_Tile(int32_t colour) const {
        Tile_Pattern t = P.Default_Tile_Pattern;
        // Only the colour changes; the line keeps the width and style of the default pattern.
        t.Line = Set_LinePattern_Color(t.Line, colour);
        return t;
    }
};

}  // namespace old_data
