// The section codec of the data file.  Every record is described once, by a
// function template over an archive that either writes the fields or reads
// them back, so that the two directions cannot drift apart.  Version tests
// only ever cut fields out on reading (the writer's version is 1275).
#include "attrdata/data_file.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "mapdata/map_file.h"
#include "qpak/qpak.h"
#include "styles/style_codec.h"

namespace {

// Smallest stored sizes, used to check a stored count against the bytes that
// are left before room for it is allocated.
constexpr std::size_t Line_Min = Line_Pattern_Image_Bytes;
constexpr std::size_t Tile_Min = Tile_Pattern_Image_Bytes;
constexpr std::size_t Font_Min = Font_Info_Image_Bytes;
constexpr std::size_t Mark_Min = Mark_Info_Image_Bytes;

// ---- archives ----------------------------------------------------------------

struct Out_Archive {
    // A compile-time constant, so the record templates can drop reader-only code with if
    // constexpr. Tests written as a plain if still have to compile for both archives.
    static constexpr bool reading = false;
    Binary_Writer& w;
    // Stays at the current version when writing, so the old-version branches of the templates
    // apply to reading alone.
    int16_t v = DataFile_Version;
    const Style_Presets* presets = nullptr;
    bool ok() const { return w.ok(); }
    void fail(const std::string& m) { w.Fail(m); }
    void i16(const int16_t& x) { w.Write_Int16(x); }
    void i32(const int32_t& x) { w.Write_Int32(x); }
    // Enumerations go to the file as Int32 through their stored numbers, so the order of the
    // enumerators in the program is not tied to the format unless Stored_Number makes it so.
    void mode(const Solo_Mode& m) { w.Write_Int32(Stored_Number(m)); }
    void total(const Total_Display& t) { w.Write_Int32(Stored_Number(t)); }
    void isoline(const Isoline_Kind& k) { w.Write_Int32(Stored_Number(k)); }
    void row_kind(const Layer_Object_Kind& k) { w.Write_Int32(Stored_Number(k)); }
    void comparison(const Comparison_Code& c) { w.Write_Int32(Stored_Number(c)); }
    void trip_drawing(const Trip_Drawing& d) { w.Write_Int32(Stored_Number(d)); }
    void graph_type(const Graph_Type& g) { w.Write_Int32(Stored_Number(g)); }
    void trip_graph(const Trip_Graph& g) { w.Write_Int32(Stored_Number(g)); }
    void f32(const float& x) { w.Write_Single(x); }
    void f64(const double& x) { w.Write_Double(x); }
    void b16(const bool& x) { w.Write_Bool(x); }
    void str(const std::string& s, std::string_view field) { w.Write_String(s, field); }
    void str(const Compact_Text& s, std::string_view field) { w.Write_String(s, field); }
    void line(const Line_Pattern& p, std::string_view f) { Write_Line_Pattern(w, p, f); }
    void tile(const Tile_Pattern& t, std::string_view f) { Write_Tile_Pattern(w, t, f); }
    void font(const Font_Info& t, std::string_view f) { Write_Font_Info(w, t, f); }
    void mark(const Mark_Info& t, std::string_view f) { Write_Mark_Info(w, t, f); }
    void point(const Point_Data& p) { f32(p.X), f32(p.Y); }
    void rect(const Rect_Data& r) { f32(r.X1), f32(r.Y1), f32(r.X2), f32(r.Y2); }
    // A dynamic array: never dimensioned when empty.
    template <class T, class F> void array(const std::vector<T>& items, std::size_t, F&& each) {
        // The unnamed size argument matters to the reader only; it is accepted here so that one
        // call in a record template fits both archives.
        Write_Array_Header(w, items.size());
        for (const T& e : items) each(e);
    }
    // Elements of a vector of bool are proxies and not bool objects, so they cannot pass through
    // array with its reference to each element.
    void flags(const std::vector<bool>& items) {
        Write_Array_Header(w, items.size());
        for (bool b : items) b16(b);
    }
    // Elements 0 .. count-1 of a counted section.
    template <class T, class F>
    void list(const std::vector<T>& items, int32_t count, std::size_t, std::string_view what, F&& each) {
        // The count itself is not written here, since the header or an earlier section already
        // carries it. The array may be longer than the count, because arrays read from a file have
        // a spare element; a shorter one would be read past its end and is refused.
        if (count < 0 || static_cast<std::size_t>(count) > items.size()) {
            fail(std::string(what) + "の数が配列の大きさと合いません。");
            return;
        }
        for (int32_t i = 0; i < count && ok(); ++i) each(items[i]);
    }
    // A Variant in the type it was read as when its value still fits that
    // type, so that a file saves back as it was; else Double, text or Empty.
    void variant(const Data_Variant& x, int16_t type) {
        // type is the code the value had when it was read. A value edited to 2.5 while the code
        // says 2 no longer fits an Int16, fails every typed branch and is written as a Double with
        // code 5.
        if (const double* d = std::get_if<double>(&x)) {
            const double value = *d;
            auto whole_in = [&](double lo, double hi) {
                return value == std::trunc(value) && value >= lo && value <= hi;
            };
            if (type == 2 && whole_in(-32768, 32767)) {
                i16(2), i16(static_cast<int16_t>(value));
            } else if (type == 3 && whole_in(-2147483648.0, 2147483647.0)) {
                i16(3), i32(static_cast<int32_t>(value));
            } else if (type == 4 && double(static_cast<float>(value)) == value) {
                i16(4), f32(static_cast<float>(value));
            } else if (type == 6 && std::fabs(value) < 9e14 && double(std::llround(value * 10000)) / 10000.0 == value) {
                // This type stores the value times 10000 as a 64-bit integer, low half first. 1.5
                // becomes 15000 with a high half of 0, and -1 becomes the halves -10000 and -1.
                // The limit of 9e14 in the test keeps the product below the Int64 maximum.
                const int64_t n = std::llround(value * 10000);
                i16(6), i32(static_cast<int32_t>(n & 0xFFFFFFFF)), i32(static_cast<int32_t>(n >> 32));
            } else if (type == 11 && (value == 0 || value == -1)) {
                // True is stored as -1, so just 0 and -1 qualify; a 1 is written as a Double
                // instead.
                i16(11), i16(static_cast<int16_t>(value));
            } else if (type == 17 && whole_in(0, 255)) {
                i16(17), w.Write_Byte(static_cast<uint8_t>(value));
            } else {
                // Code 7 has the same eight bytes as a Double, so it needs no range test and
                // merely keeps its code.
                i16(type == 7 ? 7 : 5), f64(value);
            }
        } else if (const std::string* s = std::get_if<std::string>(&x)) {
            i16(8);
            str(*s, "等値線の値");
        } else {
            // Codes 0 and 1 both carry no value; the distinction survives a save because the code
            // is kept beside the empty value.
            i16(type == 1 ? 1 : 0);
        }
    }
};

// Mirror of Out_Archive with the same method names and argument order, so a record template
// compiles against either. Failures are held by the Binary_Reader; a run of fields is read
// straight through and ok() is asked at points where a bad value would be used for sizing or
// indexing.
struct In_Archive {
    static constexpr bool reading = true;
    Binary_Reader& r;
    int16_t v = DataFile_Version;
    const Style_Presets* presets = nullptr;
    bool ok() const { return r.ok(); }
    void fail(const std::string& m) { r.Fail(m); }
    void i16(int16_t& x) { x = r.Read_Int16(); }
    void i32(int32_t& x) { x = r.Read_Int32(); }
    void mode(Solo_Mode& m) { m = Stored_Solo_Mode(r.Read_Int32()); }
    void total(Total_Display& t) { t = Stored_Total_Display(r.Read_Int32()); }
    void isoline(Isoline_Kind& k) { k = Stored_Isoline_Kind(r.Read_Int32()); }
    void row_kind(Layer_Object_Kind& k) { k = Stored_Layer_Object_Kind(r.Read_Int32()); }
    void comparison(Comparison_Code& c) { c = Stored_Comparison_Code(r.Read_Int32()); }
    void trip_drawing(Trip_Drawing& d) { d = Stored_Trip_Drawing(r.Read_Int32()); }
    void graph_type(Graph_Type& g) { g = Stored_Graph_Type(r.Read_Int32()); }
    void trip_graph(Trip_Graph& g) { g = Stored_Trip_Graph(r.Read_Int32()); }
    void f32(float& x) { x = r.Read_Single(); }
    void f64(double& x) { x = r.Read_Double(); }
    void b16(bool& x) { x = r.Read_Bool(); }
    // The field names serve the writer's messages and are ignored on reading.
    void str(std::string& s, std::string_view) { s = r.Read_String(); }
    void str(Compact_Text& s, std::string_view) { s = r.Read_String(); }
    void line(Line_Pattern& p, std::string_view) { Read_Line_Pattern(r, p); }
    void tile(Tile_Pattern& t, std::string_view) { Read_Tile_Pattern(r, t); }
    void font(Font_Info& t, std::string_view) { Read_Font_Info(r, t); }
    void mark(Mark_Info& t, std::string_view) { Read_Mark_Info(r, t); }
    void point(Point_Data& p) { f32(p.X), f32(p.Y); }
    void rect(Rect_Data& q) { f32(q.X1), f32(q.Y1), f32(q.X2), f32(q.Y2); }
    // The element count of an array header; 0 when unsized or damaged.
    int32_t dims(std::size_t min_size) { return Read_Array_Header(r, min_size); }
    template <class T, class F> void array(std::vector<T>& items, std::size_t min_size, F&& each) {
        items.clear();
        const int32_t n = dims(min_size);
        // An unsized or damaged header leaves the array empty. Damage is told apart from an
        // unsized array by ok().
        if (n <= 0) return;
        items.resize(static_cast<std::size_t>(n));
        for (T& e : items) {
            // After a failure the remaining elements keep their default values; the caller has to
            // look at ok() before using the array.
            if (!ok()) return;
            each(e);
        }
    }
    // The 2 is the stored size of one Bool, which lets the header check compare the claimed length
    // with the bytes left.
    void flags(std::vector<bool>& items) {
        items.clear();
        const int32_t n = dims(2);
        if (n <= 0) return;
        items.resize(static_cast<std::size_t>(n));
        for (int32_t i = 0; i < n; ++i) items[i] = r.Read_Bool();
    }
    // A counted section: the array gets count + 1 elements.
    template <class T, class F>
    void list(std::vector<T>& items, int32_t count, std::size_t min_size, std::string_view what, F&& each) {
        if (!ok()) return;
        // The count came from the file, so it is tested against the remaining bytes before memory
        // is taken for it. A minimum size of 0 is raised to 1, so that the bytes left still limit
        // the count.
        if (!r.Check_Count(count, std::max<std::size_t>(min_size, 1))) return;
        // The extra element at the end stays at its defaults and is not filled from the file. Code
        // that walks such an array must use the stored count and not size().
        items.assign(static_cast<std::size_t>(count) + 1, T{});
        for (int32_t i = 0; i < count && ok(); ++i) each(items[i]);
    }
    void variant(Data_Variant& x, int16_t& type) { Read_DataFile_Variant(r, x, type); }
};

// The preset records of the reader, or blank records without presets.
const Style_Presets& Presets_Or_Blank(const Style_Presets* p) { return p ? *p : Blank_Style_Presets(); }
// These helpers supply the styles that old files lack; without presets they fall back to blank
// records, so reading works without a style set.
const Line_Pattern& Def_Line(const Style_Presets* p) { return Presets_Or_Blank(p).Default_Line_Pattern; }
const Line_Pattern& Preset_Line(const Style_Presets* p, int i) { return Presets_Or_Blank(p).LinePattern_Preset[i]; }
const Tile_Pattern& Def_Tile(const Style_Presets* p) { return Presets_Or_Blank(p).Default_Tile_Pattern; }
const Font_Info& Def_Font(const Style_Presets* p) { return Presets_Or_Blank(p).Default_Font_Info; }
// Stands in for the background image settings that files up to 1268 do not contain.
BackImage_Setting Old_BackImage_Setting() {
    BackImage_Setting b;
    b.Show = 0, b.Kind = 7, b.Transparency = 50, b.Timing = 1, b.Tile_Set = 0, b.Image_Set = 0, b.Image_Period = 0;
    return b;
}
// Stands in for the grid line settings of files up to 1264: hidden, with an interval of one in
// both directions and the line style of preset 2.
Keiisen_Setting Old_Keiisen_Setting(const Style_Presets* p) {
    Keiisen_Setting k;
    k.Show = 0, k.Layer = 0, k.Lat_Interval = 1.0f, k.Lon_Interval = 1.0f;
    k.Line = Preset_Line(p, 2);
    return k;
}
Thinning_Setting Blank_Thinning() { return Thinning_Setting(); }
// Object_Number holds an index into the old pooled member list here, not the number of an object.
// io_middle replaces the placeholder once that list has been read.
SyntheticObject_Member Member_Placeholder(int32_t first) {
    SyntheticObject_Member m;
    m.Object_Number = first;
    return m;
}

// ---- records -------------------------------------------------------------------

template <class A, class T> void io_inner(A& a, T& x) { a.b16(x.Flag), a.i32(x.Data_Item), a.i16(x.Inner_Mode); }

// Data items and line figures both store their arrow through this function, so a change in its
// field order alters two sections of the format.
template <class A, class T> void io_arrow(A& a, T& x) {
    a.b16(x.Start_On), a.b16(x.End_On), a.i16(x.Arrow_Type);
    a.f32(x.Head_Angle), a.f32(x.Width_Ratio), a.f32(x.Width_Plus);
}

template <class A, class T> void io_layer_object(A& a, T& o) {
    a.i32(o.Object_Number);
    a.str(o.Name, "レイヤオブジェクト名");
    if (A::reading && a.v <= 1267) {
        // The kind is coded in the number.
        if (o.Object_Number <= -100) {
            // Old files fold the kind into the number: -100 means synthetic object 0 and -103
            // means synthetic object 3, while anything above -100 is a map object with its number
            // unchanged. The const_cast is there because the template is also compiled with const
            // records for writing, where this branch does not run.
            const_cast<int32_t&>(o.Object_Number) = -o.Object_Number - 100;
            const_cast<Layer_Object_Kind&>(o.Kind) = Layer_Object_Kind::Synthetic_Object;
        } else {
            const_cast<Layer_Object_Kind&>(o.Kind) = Layer_Object_Kind::Map_Object;
        }
    } else {
        a.row_kind(o.Kind);
    }
    a.point(o.Symbol_Point), a.point(o.Label_Point);
    a.str(o.URL_Name, "URL名"), a.str(o.URL_Address, "URLアドレス");
}

// The order of these fields is the file layout of a class. The list in io_middle uses the sum of
// their smallest sizes as its minimum, so the two have to change together.
template <class A, class T> void io_class(A& a, T& c) {
    a.f64(c.Lower_Value);
    a.str(c.Name, "階級名");
    a.i32(c.Color);
    a.tile(c.Tile, "階級のハッチ");
    a.mark(c.Mark, "階級の記号");
    a.line(c.Line, "階級の線");
}

// Num and First describe a run in OverLay_Stack, where the entries of all sets lie one after
// another; the entries themselves are stored in their own section.
template <class A, class T> void io_overlay_set(A& a, T& s) {
    a.str(s.Title, "重ね合わせセット名"), a.i32(s.Num), a.i32(s.First), a.b16(s.Always);
}
template <class A, class T> void io_overlay_entry(A& a, T& e) {
    a.i32(e.Layer), a.i32(e.Item_or_Set), a.i32(e.Kind), a.mode(e.Mode), a.b16(e.Legend);
}
template <class A, class T> void io_series_set(A& a, T& s) {
    a.str(s.Title, "連続表示セット名"), a.i32(s.Num), a.i32(s.First);
}
template <class A, class T> void io_series_entry(A& a, T& e) {
    a.i32(e.Layer), a.i32(e.Item), a.total(e.Kind), a.i32(e.Display_Type), a.mode(e.Mode);
}

template <class A, class T> void io_graph(A& a, T& g) {
    a.str(g.Title, "グラフ表示モードのデータセット名");
    a.graph_type(g.Graph_Kind), a.i16(g.Item_Num);
    // The loops in this record write no count, so the fixed lengths of Item, Item_Tile,
    // Legend_Value and Share_Settings belong to the format. Changing one of them would shift every
    // field behind it in existing files.
    for (auto& i : g.Item) a.i32(i);
    for (auto& t : g.Item_Tile) a.tile(t, "グラフのハッチ");
    a.i16(g.Size_Mode), a.f32(g.Max_Size);
    for (auto& d : g.Legend_Value) a.f64(d);
    a.line(g.Share_Line, "グラフの線");
    a.f32(g.Band_Ratio), a.i16(g.Band_Direction);
    for (auto& d : g.Share_Settings) a.f64(d);
    a.str(g.Share_Text, "グラフの設定");
    a.i16(g.Band_Flag), a.i16(g.Max_Value_Mode), a.f64(g.Max_Value);
    a.f32(g.Value_Size);
    a.line(g.Value_Line, "グラフの線");
    a.f32(g.Value_Ratio), a.f64(g.Axis_Max), a.f64(g.Axis_Min), a.f64(g.Axis_Interval);
    a.str(g.Value_Text, "グラフの設定");
    a.i16(g.Bar_Flag);
    a.tile(g.Frame_Tile, "グラフの背景");
    a.line(g.Frame_Line, "グラフの枠");
}

template <class A, class T> void io_trip(A& a, T& t) {
    a.str(t.Title, "移動データのデータセット名");
    a.trip_graph(t.Graph_Mode), a.f64(t.Start_Time), a.f64(t.End_Time);
    a.i32(t.Definition_Item), a.trip_drawing(t.Definition_Drawing), a.i32(t.Stay_Item), a.i32(t.Move_Item);
    a.trip_drawing(t.Stay_Drawing), a.trip_drawing(t.Move_Drawing), a.b16(t.Subject_Limit);
    a.str(t.Subjects, "移動主体");
}

template <class A, class T> void io_label(A& a, T& l) {
    a.str(l.Title, "ラベル表示モードのデータセット名");
    a.b16(l.Mark_Flag);
    a.mark(l.Mark, "ラベルの記号");
    a.f32(l.Max_Width);
    a.font(l.Data_Font, "ラベルのフォント");
    a.b16(l.Unit_Flag), a.b16(l.Data_Wrap), a.b16(l.Data_Flag), a.b16(l.Item_Name_Flag);
    a.str(l.Data_Items, "ラベルのデータ項目");
    a.font(l.Name_Font, "ラベルのフォント");
    a.b16(l.Name_Flag), a.b16(l.Name_Wrap);
    a.font(l.Dummy_Font, "ラベルのフォント");
    a.b16(l.Dummy_Flag);
    a.font(l.DummyGroup_Font, "ラベルのフォント");
    a.i32(l.Name1_Priority), a.b16(l.DummyGroup_Flag);
    a.tile(l.Name_Back, "ラベルの背景"), a.tile(l.Data_Back, "ラベルの背景");
    a.line(l.Frame_Line, "ラベルの枠");
    // Files up to 1270 end the label record at the frame line. They get no fringe and white as its
    // colour, and nothing may be read here, or the next record would start at the wrong byte.
    if (A::reading && a.v <= 1270) {
        const_cast<int32_t&>(l.Fringe) = 0;
        const_cast<int32_t&>(l.Fringe_Color) = 0xFFFFFF;
    } else {
        a.i32(l.Fringe), a.i32(l.Fringe_Color);
    }
}

template <class A, class T> void io_synthetic_v1268(A& a, T& s) {
    a.i32(s.Object_Group), a.i32(s.Member_Num);
    a.str(s.Name, "合成オブジェクト名");
    a.i32(s.Start_Date), a.i32(s.End_Date), a.f32(s.X), a.f32(s.Y), a.i16(s.Shape);
    a.rect(s.Box);
    // From 1268 on each synthetic object carries its own members behind an array header. The 8 is
    // the smallest member: four bytes of number, two for an empty name and two for the flag.
    a.array(s.Members, 8, [&](auto& m) {
        a.i32(m.Object_Number), a.str(m.Name, "合成オブジェクトの構成オブジェクト名"), a.b16(m.Present);
    });
}

template <class A, class T> void io_search_set(A& a, T& s) {
    a.b16(s.Active), a.i32(s.Layer), a.str(s.Title, "検索条件名");
}

// The symbol-rotation setting of files written before it existed.
MarkTurn_Setting Old_MarkTurn_Setting(const Style_Presets* presets) {
    // Takes the default mark when presets are given and then fixes its shape and size, so old
    // files get the same symbol either way. Direction keeps the default of the type.
    MarkTurn_Setting t;
    if (presets) t.Mark = presets->Default_Mark_Info;
    t.Mark.Shape = 14;
    t.Mark.Font.Size = 5.0f;
    t.Turn_Value = 360.0;
    return t;
}

// Data item in nine parts.
template <class A, class T> void io_item(A& a, T& d, const Style_Presets* presets) {
    a.str(d.Title, "データ項目名");
    a.str(d.Unit, "データ項目の単位");
    // Up to 1267 a single Int16 told categories, stored as -1, from numbers. Those files keep all
    // cells in the Double section, hence the fixed storage type.
    if (A::reading && a.v <= 1267) {
        int16_t cat = 0;
        a.i16(cat);
        const_cast<int32_t&>(d.Data_Type) = cat == -1 ? Data_Category : Data_Numeric;
        const_cast<int32_t&>(d.Storage_Type) = Storage_Double;
    } else {
        a.i32(d.Data_Type), a.i32(d.Storage_Type);
    }
    a.f64(d.Max_Value), a.f64(d.Min_Value), a.f64(d.Average), a.f64(d.Std_Dev), a.f64(d.Sum), a.f64(d.Range);
    a.i32(d.Valid_Num), a.i32(d.Missing_Num);
    // Older files do not record how the bounds were made. Method 0 is the free one, which
    // Set_Class_Division leaves alone, so the bounds from the file survive.
    if (A::reading && a.v <= 1267)
        const_cast<int32_t&>(d.Class_Method) = 0;
    else
        a.i32(d.Class_Method);
    // The three First values are positions in arrays shared by all items: classes, missing rows
    // and cells. They mean something only together with the counts and the storage type read
    // above.
    a.i32(d.Class_Num), a.i32(d.First_Class), a.i32(d.First_Missing), a.i32(d.First_Cell);

    auto& m = d.Settings;
    a.i32(m.Paint_Settings.Start_Color), a.i32(m.Paint_Settings.End_Color);
    a.i32(m.Paint_Settings.Middle_Color), a.i16(m.Paint_Settings.Color_Set);

    auto& s = m.Size_Settings;
    a.tile(s.Negative_Tile, "記号の大きさモードの設定");
    a.i16(s.Max_Value_Mode), a.f64(s.Max_Value);
    for (auto& x : s.Legend_Value) a.f64(x);
    a.mark(s.Mark, "記号の大きさモードの記号");
    io_inner(a, s.Inner_Data);

    auto& b = m.Count_Settings;
    a.tile(b.Negative_Tile, "記号の数モードの設定");
    a.f64(b.Value), a.i16(b.Arrangement), a.i16(b.Remainder);
    a.mark(b.Mark, "記号の数モードの記号");
    io_inner(a, b.Inner_Data);
    // Files up to 1272 go from the inner data straight to the isoline settings, so 0 is filled in
    // without reading.
    if (A::reading && a.v <= 1272)
        const_cast<int32_t&>(b.Overlap) = 0;
    else
        a.i32(b.Overlap);

    auto& c = m.Contour_Settings;
    a.isoline(c.Kind), a.b16(c.Inside_Only), a.b16(c.Spline), a.i32(c.Density);
    a.f64(c.Lines.Lower), a.f64(c.Lines.Interval), a.f64(c.Lines.Upper);
    a.line(c.Lines.Line, "等値線");
    a.f64(c.Lines.Emphasis_Lower), a.f64(c.Lines.Emphasis_Interval), a.f64(c.Lines.Emphasis_Upper);
    a.line(c.Lines.Emphasis_Line, "等値線");
    // The type code travels with the value because a number is held as a double whatever its
    // stored type was; without the code the writer could not give the value back its old type.
    a.variant(c.Lines.Strong_Value, c.Lines.Strong_Value_Type);
    a.line(c.Lines.Strong_Line, "等値線");
    // Values and type codes sit in two parallel arrays, so the loop runs by index and both are
    // advanced together.
    for (std::size_t k = 0; k < c.Single_Value.size(); ++k) a.variant(c.Single_Value[k], c.Single_Value_Type[k]);
    for (auto& x : c.Single_Line) a.line(x, "等値線");

    auto& l = m.Line_Settings;
    a.i32(l.Origin_Layer), a.i32(l.Origin_Object);
    io_arrow(a, l.Arrow);

    io_inner(a, m.ClassMark_Settings);

    auto& t = m.Turn_Settings;
    // Files up to 1271 hold no rotation block, so the whole setting is replaced by defaults. Field
    // by field reading resumes with Mode_Enable, which such files do have.
    if (A::reading && a.v <= 1271) {
        const_cast<MarkTurn_Setting&>(t) = Old_MarkTurn_Setting(presets);
    } else {
        a.i32(t.Direction);
        a.mark(t.Mark, "記号の回転モードの記号");
        a.f64(t.Turn_Value);
        io_inner(a, t.Inner_Data);
    }
    a.str(d.Mode_Enable, "データ項目の表示モード");
    a.mode(d.Mapping_Mode);
}

// ---- figures -----------------------------------------------------------------

template <class A, class T> void io_fig_counts(A& a, T& c) {
    // The counts of all figure lists stand together ahead of the lists. io_figures depends on
    // them, so this has to be called first in both directions.
    a.i32(c.Fig_Num), a.i16(c.Fig_Visible), a.i32(c.Fig_Text_Num), a.i32(c.Fig_Line_Num);
    a.i32(c.Fig_Line_Point_Num), a.i32(c.Fig_Circle_Num), a.i32(c.Fig_Point_Num);
    a.i32(c.Fig_Point_Point_Num), a.i32(c.Fig_Image_Num);
}

template <class A, class F, class C> void io_figures(A& a, F& f, C& c, const Rect_Data& extent) {
    // The third argument is the smallest stored size of one element. Here it is the exact size:
    // Kind and Drawn take two bytes each, Num, Layer and Data four each, together 16.
    a.list(f.Fig_Index, c.Fig_Num, 16, "図形",
           [&](auto& x) { a.i16(x.Kind), a.i32(x.Num), a.i32(x.Layer), a.i32(x.Data), a.i16(x.Drawn); });
    // The 8 covers three empty strings and one Int16. The fringe fields add eight more bytes but
    // are missing in files up to 1270, so counting them in would refuse valid old files.
    a.list(f.Fig_Text, c.Fig_Text_Num, 8 + Font_Min, "文字図形", [&](auto& x) {
        a.str(x.Text, "文字図形"), a.i16(x.Individual), a.str(x.X_List, "文字図形の位置"),
            a.str(x.Y_List, "文字図形の位置");
        a.font(x.Font, "文字図形のフォント");
        if (A::reading && a.v <= 1270) {
            const_cast<int32_t&>(x.Fringe_Kind) = 0;
            const_cast<int32_t&>(x.Fringe_Color) = 0xFFFFFF;
        } else {
            a.i32(x.Fringe_Kind), a.i32(x.Fringe_Color);
        }
    });
    a.list(f.Fig_Line, c.Fig_Line_Num, 40 + Line_Min + Tile_Min, "線図形", [&](auto& x) {
        // First_Point and Point_Num select a run of Fig_Line_Points, the next list. They are
        // stored unchecked here; Check_DataFile_References tests the runs once everything has been
        // read.
        a.i16(x.Point_Num), a.i32(x.First_Point);
        io_arrow(a, x.Arrow);
        a.i16(x.Fill), a.i16(x.Spline);
        a.rect(x.Bounds);
        a.line(x.Line_Pat, "線図形の線"), a.tile(x.Fill_Tile, "線図形の塗り");
    });
    a.list(f.Fig_Line_Points, c.Fig_Line_Point_Num, 8, "線図形の頂点", [&](auto& p) { a.point(p); });
    a.list(f.Fig_Circle, c.Fig_Circle_Num, 22 + Mark_Min + Line_Min + Tile_Min, "円図形", [&](auto& x) {
        a.f32(x.X), a.f32(x.Y), a.f32(x.Radius_Red), a.f32(x.Radius_Blue), a.f32(x.Angle), a.i16(x.Center_Mark_On);
        a.mark(x.Center_Mark, "円図形の記号"), a.line(x.Line_Pat, "円図形の線"), a.tile(x.Fill_Tile, "円図形の塗り");
    });
    a.list(f.Fig_Point, c.Fig_Point_Num, 6 + Mark_Min, "点図形", [&](auto& x) {
        a.i16(x.Point_Num), a.i32(x.First_Point);
        a.mark(x.Mark, "点図形の記号");
        if (A::reading && a.v <= 1264) {
            // The legend position is put at the middle of the map extent: with X1 = 0 and X2 = 10
            // it becomes 5. extent therefore has to be read before the figures are.
            auto& y = const_cast<Fig_Point_Info&>(x);
            y.Legend_X = (extent.X1 + extent.X2) / 2;
            y.Legend_Y = (extent.Y1 + extent.Y2) / 2;
            y.Legend_On = 0;
            y.Caption.clear();
            y.Caption_Font = Def_Font(a.presets);
        } else {
            a.f32(x.Legend_X), a.f32(x.Legend_Y), a.i16(x.Legend_On);
            a.str(x.Caption, "点図形の凡例"), a.font(x.Caption_Font, "点図形のフォント");
        }
    });
    a.list(f.Fig_Point_Points, c.Fig_Point_Point_Num, 8, "点図形の点", [&](auto& p) { a.point(p); });
    a.list(f.Fig_Image, c.Fig_Image_Num, 28 + Line_Min, "画像図形", [&](auto& x) {
        a.f32(x.X), a.f32(x.Y), a.i32(x.Picture), a.f32(x.Size);
        a.line(x.Border_Line, "画像図形の枠");
        a.i16(x.Under_Map), a.i16(x.Inner_Color_On), a.i32(x.Inner_Color), a.i32(x.Angle);
    });
}

// ---- output settings -----------------------------------------------------------

template <class A, class T> void io_title(A& a, T& t) {
    a.i16(t.Visible), a.f32(t.X), a.f32(t.Y), a.font(t.Font, "タイトルのフォント");
}

// The scale bar; 1264 stores it in the title form.
template <class A, class T> void io_scale_bar(A& a, T& s) {
    a.i16(s.Visible), a.f32(s.X), a.f32(s.Y), a.font(s.Font, "スケールバーのフォント");
    if (A::reading && a.v <= 1264) {
        // Files up to 1264 stop after the font. The remaining settings are filled in as an
        // automatic distance, two divisions, a white background and the default frame line.
        auto& x = const_cast<ScaleBar_Setting&>(s);
        x.Bar_Style = 0, x.Auto = -1, x.Distance = 0, x.Divisions = 2;
        x.Background = Def_Tile(a.presets);
        x.Background.Line.Main.Color = 0xFFFFFF;
        x.Frame_Line = Def_Line(a.presets);
        return;
    }
    a.i32(s.Bar_Style), a.i16(s.Auto), a.f32(s.Distance), a.i32(s.Divisions);
    a.tile(s.Background, "スケールバーの背景"), a.line(s.Frame_Line, "スケールバーの枠");
}

template <class A, class T> void io_compass(A& a, T& c) {
    a.b16(c.Visible), a.f32(c.X), a.f32(c.Y), a.mark(c.Mark, "方位記号");
    for (auto& t : c.Direction_Text) a.str(t, "方位記号の方位の文字");
    a.font(c.Font, "方位記号の方位の文字");
}

// The four legend records and the final Int32 of section 44.  Screen
// settings of 1264 keep the later form of the fourth record and the Int32.
template <class A, class T> void io_legend(A& a, T& l, bool in_screen = false) {
    // Screen settings are read with in_screen set, since 1264 already stored them in the later
    // layout. The short layout therefore applies only to the main legend of such files.
    const bool old_1264 = A::reading && a.v <= 1264 && !in_screen;
    a.i16(l.Visible), a.i32(l.Position_Num), a.font(l.Font, "凡例のフォント");
    a.tile(l.Background, "凡例の背景"), a.line(l.Frame_Line, "凡例の枠");
    auto& c = l.Class_Legend;
    a.line(c.Frame_Line, "階級区分の凡例の枠"), a.i32(c.Display_Method);
    // Two steps of the format meet here. Files from 1265 to 1272 hold the box width alone, older
    // ones not even that, and 1273 added the other two fields. This test looks at the version
    // only, so it holds for screen settings as well.
    if (A::reading && a.v <= 1272) {
        auto& x = const_cast<ClassLegend_Setting&>(c);
        if (a.v >= 1265)
            a.f32(x.Box_Width);
        else
            x.Box_Width = 1.0f;
        x.ClassMark_Frame = -1;
        x.Separator_Words = 0;
    } else {
        a.f32(c.Box_Width), a.i16(c.ClassMark_Frame), a.i32(c.Separator_Words);
    }
    auto& s = l.Symbol_Legend;
    a.i16(s.Compact_Circles), a.str(s.Positive_Word, "凡例の文字"), a.str(s.Negative_Word, "凡例の文字");
    a.line(s.Legend_Line, "記号の凡例の線"), a.str(s.Count_Text, "凡例の文字");
    auto& k = l.LineKind_Legend;
    a.i16(k.Visible), a.str(k.Show_Flags, "線種の凡例");
    if (old_1264) {
        // In the short layout Point_Dummy stands alone; later files put Line_Style in front of it,
        // so sharing one read order would mix up the two fields.
        auto& x = const_cast<LineKindLegend_Setting&>(k);
        a.i16(x.Point_Dummy);
        x.Line_Style = 0;
    } else {
        a.i32(k.Line_Style), a.i16(k.Point_Dummy);
    }
    a.tile(l.LineKind_Background, "線種の凡例の背景"), a.line(l.LineKind_Frame_Line, "線種の凡例の枠");
    // In the short layout the Int32 is absent and Pie_Legend_Shape keeps the value it already had.
    if (!old_1264) a.i32(l.Pie_Legend_Shape);
}

template <class A, class T> void io_screen_setting(A& a, T& s) {
    a.str(s.Name, "画面設定名");
    a.f32(s.Window.Left), a.f32(s.Window.Top), a.f32(s.Window.Width), a.f32(s.Window.Height);
    a.i16(s.View_3D.On), a.i16(s.View_3D.Angle_X), a.i16(s.View_3D.Angle_Y), a.i16(s.View_3D.Angle_Z),
        a.i16(s.View_3D.Zoom);
    a.rect(s.View_Rect);
    a.f32(s.Margin_Left), a.f32(s.Margin_Top), a.f32(s.Margin_Right), a.f32(s.Margin_Bottom);
    a.i16(s.Accessory_Base);
    io_scale_bar(a, s.Scale_Bar);
    io_title(a, s.Title);
    io_compass(a, s.Compass);
    // The true argument selects the later legend layout even for version 1264; leaving it out
    // would make the reader lose its place in those files.
    io_legend(a, s.Legend_Layout, true);
    // Legend positions are kept as text inside a screen setting, unlike the main output, which
    // stores them as a counted list of points.
    a.str(s.Legend_X, "凡例の位置"), a.str(s.Legend_Y, "凡例の位置");
}

template <class A, class O> void io_output(A& a, O& o, int32_t screen_num) {
    auto& v = o.Map_View;
    a.f32(v.Print_Window_Pos.Left), a.f32(v.Print_Window_Pos.Top);
    a.f32(v.Print_Window_Pos.Width), a.f32(v.Print_Window_Pos.Height);
    a.f32(v.Offset_X), a.f32(v.Offset_Y), a.f32(v.View_Scale);
    a.rect(v.View_Rect);
    a.f32(v.Margin_Left), a.f32(v.Margin_Top), a.f32(v.Margin_Right), a.f32(v.Margin_Bottom);
    auto& m = o.Map_Accessory;
    if constexpr (A::reading) {
        // Base_Size is not in the file. It is the side of a square with the area of the map
        // extent, so an extent of 400 by 100 gives 200. The extent must have been read already,
        // and the widening to double keeps the product from overflowing a float.
        const Rect_Data& e = o.Map_View.Map_Extent;
        o.Base_Size = static_cast<float>(std::sqrt(std::fabs(double(e.X2 - e.X1) * double(e.Y2 - e.Y1))));
    }
    a.i16(m.Acc_Base);
    if (A::reading && a.v <= 1267)
        const_cast<int16_t&>(m.Comma_Flag) = 0;
    else
        a.i16(m.Comma_Flag);
    a.i16(m.View_3D.On), a.i16(m.View_3D.Angle_X), a.i16(m.View_3D.Angle_Y), a.i16(m.View_3D.Angle_Z),
        a.i16(m.View_3D.Zoom);
    io_legend(a, m.Legend_Style);
    // The count comes from io_legend just above, so the two calls cannot trade places.
    a.list(o.Legend_Positions, m.Legend_Style.Position_Num, 8, "凡例の位置", [&](auto& p) { a.point(p); });
    io_scale_bar(a, m.Scale_Bar);
    io_title(a, m.Title);
    io_compass(a, m.Compass);
    a.line(m.Map_Frame.Frame_Line, "地図の枠"), a.tile(m.Map_Frame.Background, "地図の背景");
    a.tile(m.Map_Frame.Object_Inner, "地図の背景");
    auto& ml = m.Missing_Legend;
    a.i16(ml.Show), a.str(ml.Word, "欠損値の凡例文字");
    a.tile(ml.Paint_Fill, "欠損値の塗り"), a.tile(ml.Hatch_Fill, "欠損値のハッチ");
    for (auto& k : ml.Marks) a.mark(k, "欠損値の記号");
    a.str(ml.Label_Text, "欠損値のラベル");
    // Files up to 1272 have marks and hatches for missing values but no line, so the default line
    // pattern is put in.
    if (A::reading && a.v <= 1272)
        const_cast<Line_Pattern&>(ml.Line) = Def_Line(a.presets);
    else
        a.line(ml.Line, "欠損値の線");
    a.i16(m.Symbol_Line.Show), a.line(m.Symbol_Line.Line, "記号の引き出し線");
    auto& t = m.Trip_Style;
    a.line(t.Stay_Line, "移動データの線"), a.line(t.Move_Line, "移動データの線");
    a.f32(t.Path_Height), a.i16(t.Frame), a.line(t.Frame_Line, "移動データの枠");
    a.i32(t.Time_Legend_Position), a.font(t.Time_Legend_Font, "移動データのフォント");
    a.i16(t.Start_End_Marks), a.mark(t.Start_Mark, "移動データの記号"), a.mark(t.End_Mark, "移動データの記号");
    a.i16(t.Ground_Stay_Points), a.i16(t.Ground_Move_Lines);
    a.mark(t.Ground_Point_Mark, "移動データの記号"), a.line(t.Ground_Line, "移動データの線");
    a.i16(t.Overlap_Shift), a.i16(t.Vertical_Lines), a.line(t.Vertical_Line, "移動データの線");
    a.i32(m.Point_Paint_Order);
    a.i16(m.Dummy_In_Extent);
    if (A::reading && a.v <= 1264) {
        // Files up to 1264 lack both settings; the map is taken as visible, with -1 standing for
        // true, and the grid lines as hidden.
        auto& x = const_cast<Accessory_Setting&>(m);
        x.Map_Visible = -1;
        x.Keiisen = Old_Keiisen_Setting(a.presets);
    } else {
        a.i16(m.Map_Visible);
        a.i16(m.Keiisen.Show), a.i32(m.Keiisen.Layer), a.f32(m.Keiisen.Lat_Interval), a.f32(m.Keiisen.Lon_Interval);
        a.line(m.Keiisen.Line, "経緯線");
    }
    // Files up to 1265 get a default-constructed thinning record in place of these four fields.
    if (A::reading && a.v <= 1265)
        const_cast<Thinning_Setting&>(m.Thinning) = Blank_Thinning();
    else
        a.i16(m.Thinning.On), a.f32(m.Thinning.Point_Distance), a.f32(m.Thinning.Loop_Area), a.i16(m.Thinning.Spline);
    if (A::reading && a.v <= 1266) {
        // Files up to 1266 are given overlay titles switched on and a width of 30.
        const_cast<int16_t&>(m.OverLay_Title_F) = -1;
        const_cast<float&>(m.OverLay_Title_Width) = 30.0f;
    } else {
        a.i16(m.OverLay_Title_F), a.f32(m.OverLay_Title_Width);
    }
    auto& bi = m.Back_Image;
    if (A::reading && a.v <= 1268) {
        const_cast<BackImage_Setting&>(bi) = Old_BackImage_Setting();
    } else {
        a.i16(bi.Show), a.i32(bi.Kind), a.i32(bi.Transparency), a.i32(bi.Timing);
        a.i32(bi.Tile_Set), a.i32(bi.Image_Set), a.i32(bi.Image_Period);
        // The folder came in later than the rest of the record: files from 1269 to 1273 have the
        // other fields but not this one. For them it is cleared, so that no earlier folder
        // remains.
        if (A::reading && a.v <= 1273)
            const_cast<std::string&>(bi.User_Folder).clear();
        else
            a.str(bi.User_Folder, "背景画像のフォルダ");
    }
    if (A::reading && a.v <= 1269) {
        // Without the stored fields the class boundary is hidden, but it still gets a usable line
        // from preset 6 for the moment it is switched on.
        const_cast<int16_t&>(m.Class_Boundary.Show) = 0;
        const_cast<Line_Pattern&>(m.Class_Boundary.Line) = Preset_Line(a.presets, 6);
    } else {
        a.i16(m.Class_Boundary.Show), a.line(m.Class_Boundary.Line, "階級区分の境界線");
    }
    a.list(o.Screen_Setting_List, screen_num, 100, "画面設定", [&](auto& s) { io_screen_setting(a, s); });
}

// Sections 10 to 30 of the attribute model (the object groups, layers,
// marks and line kinds before them are handled by the caller).
template <class A, class AD> void io_middle(A& a, AD& ad, std::vector<SyntheticObject_Member>* old_members,
                                            std::vector<Dummy_Object>* old_dummies, const DataFile_Read_Context* cx) {
    // Every count used below comes from these two header records, which must have been read or
    // filled in beforehand. The three pointer arguments serve files up to 1267 only and may be
    // null when writing.
    auto& t = ad.Data_Count;
    auto& h = ad.Data_Info;
    bool old_synthetics = false;
    if constexpr (A::reading) old_synthetics = a.v <= 1267;
    if constexpr (A::reading)
        if (old_synthetics) {
            // Old synthetic objects: head records, then one list of all members.
            a.list(ad.Synthetic_Objects, t.Synthetic_Num, 46, "合成オブジェクト", [&](auto& s) {
                // In old files a synthetic object stores the position of its first member in a
                // pooled list that follows all heads. That position has no field of its own in the
                // record, so it is parked in a placeholder member.
                int32_t first = 0;
                a.i32(s.Object_Group), a.i32(s.Member_Num), a.i32(first);
                a.str(s.Name, "");
                a.i32(s.Start_Date), a.i32(s.End_Date), a.f32(s.X), a.f32(s.Y), a.i16(s.Shape);
                a.rect(s.Box);
                // Keep the first entry in the member list until the list is read.
                s.Members.assign(1, Member_Placeholder(first));
            });
            {
                a.list(*old_members, cx->Old_Synthetic_Member_Num, 8, "合成オブジェクトの構成オブジェクト",
                       [&](auto& m) { a.i32(m.Object_Number), a.str(m.Name, ""), a.b16(m.Present); });
                // Second pass: the pooled members are now known, so each placeholder is exchanged
                // for the object's own slice. With a first entry of 5 and three members the slice
                // is entries 5, 6 and 7.
                for (int32_t i = 0; i < t.Synthetic_Num && a.ok(); ++i) {
                    auto& s = ad.Synthetic_Objects[i];
                    // The position is widened to 64 bits so that adding Member_Num cannot overflow
                    // before it is compared with the size of the pool.
                    const int64_t first = s.Members.empty() ? 0 : s.Members[0].Object_Number;
                    // The placeholder has to go even when the range turns out bad, or an index
                    // would remain that looks like an object number.
                    s.Members.clear();
                    if (s.Member_Num < 0 || first < 0 || first + s.Member_Num > cx->Old_Synthetic_Member_Num) {
                        a.fail("データファイルが壊れています（合成オブジェクト " + std::to_string(i) + " の構成）。");
                        break;
                    }
                    s.Members.assign(old_members->begin() + first, old_members->begin() + first + s.Member_Num);
                }
            }
        }
    if (!old_synthetics) {
        a.list(ad.Synthetic_Objects, t.Synthetic_Num, 48, "合成オブジェクト",
               [&](auto& s) { io_synthetic_v1268(a, s); });
    }
    a.list(ad.Graph_DataSets, t.Graph_DataSet_Num, 12 * Tile_Min + 2 * Line_Min, "グラフ表示モードのデータセット",
           [&](auto& g) { io_graph(a, g); });
    a.list(ad.Trip_DataSets, t.Trip_DataSet_Num, 50, "移動データのデータセット", [&](auto& x) { io_trip(a, x); });
    a.list(ad.Label_DataSets, t.Label_DataSet_Num, Mark_Min + 4 * Font_Min, "ラベル表示モードのデータセット",
           [&](auto& x) { io_label(a, x); });
    a.list(ad.OverLay_Sets, h.OverLay_Set_Num, 12, "重ね合わせセット", [&](auto& x) { io_overlay_set(a, x); });
    a.list(ad.OverLay_Stack, t.OverLay_Entry_Num, 18, "重ね合わせ", [&](auto& x) { io_overlay_entry(a, x); });
    a.list(ad.Series_Sets, h.Series_Set_Num, 10, "連続表示セット", [&](auto& x) { io_series_set(a, x); });
    a.list(ad.Series_Stack, t.Series_Entry_Num, 20, "連続表示", [&](auto& x) { io_series_entry(a, x); });
    if constexpr (A::reading) {
        // Old files keep the dummy objects of all layers in one list between the series entries
        // and the classes. Read_DataFile_Sections hands them out to the layers afterwards.
        if (a.v <= 1267)
            a.list(*old_dummies, cx->Old_Dummy_Num, 14, "ダミーオブジェクト",
                   [&](auto& d) { a.i32(d.Object_Number), a.str(d.Name, ""), a.point(d.Point); });
    }
    a.list(ad.Classes, t.Class_Num, 8 + Tile_Min + Mark_Min + Line_Min, "階級", [&](auto& x) { io_class(a, x); });
    a.list(ad.Layer_Objects, t.LayerObject_Num, 28, "レイヤオブジェクト", [&](auto& x) { io_layer_object(a, x); });
    a.list(ad.Data_Items, t.DataItem_Num, 2 * Tile_Min + 3 * Mark_Min + 13 * Line_Min, "データ項目",
           [&](auto& x) { io_item(a, x, a.presets); });
    // Cells are stored in one section per storage type. Files up to 1267 know just the Double
    // section, so the others are skipped here and keep a count of 0.
    if (!(A::reading && a.v <= 1267)) {
        a.list(ad.Byte_Cells, t.Byte_Cell_Num, 1, "バイト型の値", [&](auto& x) {
            // The archives have no method for a single byte, so the reader and the writer beneath
            // them are used directly; if constexpr keeps each branch out of the archive that lacks
            // the member.
            if constexpr (A::reading)
                x = a.r.Read_Byte();
            else
                a.w.Write_Byte(x);
        });
        a.list(ad.Integer_Cells, t.Integer_Cell_Num, 2, "整数型の値", [&](auto& x) { a.i16(x); });
        a.list(ad.Long_Cells, t.Long_Cell_Num, 4, "長整数型の値", [&](auto& x) { a.i32(x); });
        a.list(ad.Single_Cells, t.Single_Cell_Num, 4, "単精度の値", [&](auto& x) { a.f32(x); });
    }
    a.list(ad.Double_Cells, t.Double_Cell_Num, 8, "倍精度の値", [&](auto& x) { a.f64(x); });
    // Text cells follow the Double cells although their count comes first in the header; the order
    // of the sections is what counts here.
    if (!(A::reading && a.v <= 1267))
        a.list(ad.String_Cells, t.String_Cell_Num, 2, "文字列の値", [&](auto& x) { a.str(x, "文字列の値"); });
    a.list(ad.Curve_Stack, t.Curve_Num, 20, "曲線",
           [&](auto& c) { a.i32(c.Layer), a.i32(c.Object), a.i32(c.Data_Item), a.f32(c.X), a.f32(c.Y); });
    a.list(ad.Missing_List, t.Missing_Num, 4, "欠損値", [&](auto& x) { a.i32(x); });
}

// The search condition sets, each followed by its five stages with their
// ten conditions.
template <class A, class AD> void io_search(A& a, AD& ad) {
    // Sets, stages and conditions are three parallel arrays with the same index, but the file
    // interleaves them set by set. list handles one array at a time, so sizing and checking are
    // done by hand.
    const int32_t n = ad.Data_Count.Search_Condition_Set_Num;
    if constexpr (A::reading) {
        // The smallest set takes 8 bytes, each of its five stages 8 and each of the ten conditions
        // in a stage 10, which comes to 548 bytes per set.
        if (!a.r.Check_Count(n, 8 + 5 * (8 + 10 * 10))) return;
        ad.Search_Condition_Sets.assign(static_cast<std::size_t>(n) + 1, {});
        ad.Search_Condition_Stages.assign(static_cast<std::size_t>(n) + 1, {});
        ad.Search_Conditions.assign(static_cast<std::size_t>(n) + 1, {});
    } else {
        // All three arrays are indexed by the same i, so each has to be long enough before
        // anything is written.
        if (n < 0 || static_cast<std::size_t>(n) > ad.Search_Condition_Sets.size() ||
            static_cast<std::size_t>(n) > ad.Search_Condition_Stages.size() ||
            static_cast<std::size_t>(n) > ad.Search_Conditions.size()) {
            a.fail("検索条件の数が配列の大きさと合いません。");
            return;
        }
    }
    for (int32_t i = 0; i < n && a.ok(); ++i) {
        io_search_set(a, ad.Search_Condition_Sets[i]);
        for (int k = 0; k < 5; ++k) {
            auto& st = ad.Search_Condition_Stages[i][k];
            // Condition_Num tells how many conditions are in use, yet all ten are stored, so the
            // size of a stage does not depend on it.
            a.i32(st.Condition_Num), a.i32(st.Join);
            for (auto& c : ad.Search_Conditions[i][k]) {
                a.i16(c.Data_Item), a.i16(c.Reserved), a.comparison(c.Comparison), a.str(c.Value, "検索条件の値");
            }
        }
    }
}
}  // namespace

namespace {

// Head and tail are separate functions because files up to 1267 hold one more Int32 between them,
// the position of the layer's first dummy object.
template <class A, class L> void io_layer_head(A& a, L& l) {
    a.str(l.Name, "レイヤ名");
    a.i16(l.Shape), a.i32(l.Date);
    a.i32(l.Current_Item), a.i32(l.First_Item), a.i32(l.Item_Num);
    a.i32(l.Layer_Display_Type);
    a.i32(l.Object_Num), a.i32(l.First_Object), a.i32(l.First_Synthetic), a.i32(l.Synthetic_Num);
    a.i32(l.Dummy_Num);
}

template <class A, class L> void io_layer_tail(A& a, L& l) {
    a.mark(l.Object_Mark, "レイヤの記号");
    // Graph, label and trip sets use the same three numbers, and their order in this list is their
    // order in the file.
    for (auto* b : {&l.Graph, &l.Label, &l.Trip}) a.i32(b->Current), a.i32(b->First), a.i32(b->Num);
}

// A layer of 1268 and later.
template <class A, class L> void io_layer(A& a, L& l) {
    io_layer_head(a, l);
    io_layer_tail(a, l);
    a.flags(l.Dummy_Group);
    // Dummy objects are stored inside the layer with a length of their own, while Dummy_Num in the
    // head is written as it stands. Whoever edits the list has to keep both in agreement.
    a.array(l.Dummy_Objects, 14,
            [&](auto& d) { a.i32(d.Object_Number), a.str(d.Name, "ダミーオブジェクト名"), a.point(d.Point); });
    // Files up to 1274 end the layer after the dummy objects; reading a flag there would take two
    // bytes from the next layer.
    if (A::reading && a.v <= 1274)
        const_cast<bool&>(l.Dummy_Clip) = false;
    else
        a.b16(l.Dummy_Clip);
}

// Only the description of the picture is handled here. The pixel bytes follow in the callers,
// since they may be stored raw or packed.
template <class A, class P> void io_picture_info(A& a, P& p) {
    a.i32(p.Width), a.i32(p.Height), a.b16(p.Transparent), a.i32(p.Transparent_Color);
    a.b16(p.Inner_Color_On), a.i32(p.Inner_Color);
}

// Adds the reader's current byte position to the message, so it has to be called before anything
// further is read.
std::string Damaged(const Binary_Reader& in, const std::string& what) {
    return "データファイルが壊れています（" + what + "、" + std::to_string(in.Position()) + "バイト目）。";
}

}  // namespace

// cx.Version must be set before the call, because it selects one of two lists of totals. There is
// no return value; a short or damaged header shows in the reader's ok().
void Read_DataFile_Header(Binary_Reader& in, DataFile_Read_Context& cx, Data_Header& h, Data_Totals& t) {
    In_Archive a{in, cx.Version, cx.Presets};
    a.i32(h.Layer_Num), a.i32(h.Current_Layer), a.total(h.Total_Mode);
    a.str(h.Map_File, "");
    a.i32(h.UserPoint_Num), a.i32(h.OverLay_Set_Num), a.i32(h.Current_OverLay_Set);
    a.i32(h.Series_Set_Num), a.i32(h.Current_Series_Set);
    a.str(h.Comment, "");
    a.b16(h.Map_Attached);
    // Clearing first makes the totals that an old file does not contain come out as 0, so the
    // sections belonging to them are read as empty.
    t = Data_Totals{};
    if (cx.Version >= 1268) {
        // The order of these pointers is the order in the file and has to match the list in
        // Write_DataFile_Header entry for entry.
        for (int32_t* p : {&t.String_Cell_Num,
                           &t.Byte_Cell_Num,
                           &t.Integer_Cell_Num,
                           &t.Long_Cell_Num,
                           &t.Single_Cell_Num,
                           &t.Double_Cell_Num,
                           &t.DataItem_Num,
                           &t.Graph_DataSet_Num,
                           &t.Trip_DataSet_Num,
                           &t.Label_DataSet_Num,
                           &t.OverLay_Entry_Num,
                           &t.Series_Entry_Num,
                           &t.Synthetic_Num,
                           &t.Class_Num,
                           &t.LayerObject_Num,
                           &t.Curve_Num,
                           &t.Missing_Num,
                           &t.Picture_Num,
                           &t.Search_Condition_Set_Num,
                           &t.Screen_Setting_Num})
            *p = in.Read_Int32();
    } else {
        // The older list has no totals for the cell types other than Double. It holds instead the
        // lengths of the two pooled lists, which have no place in the model and go into the
        // context for io_middle.
        for (int32_t* p :
             {&t.Double_Cell_Num, &t.DataItem_Num, &t.Graph_DataSet_Num, &t.Trip_DataSet_Num, &t.Label_DataSet_Num,
              &t.OverLay_Entry_Num, &t.Series_Entry_Num, &t.Synthetic_Num, &cx.Old_Synthetic_Member_Num,
              &cx.Old_Dummy_Num, &t.Class_Num, &t.LayerObject_Num, &t.Curve_Num, &t.Missing_Num, &t.Picture_Num,
              &t.Search_Condition_Set_Num, &t.Screen_Setting_Num})
            *p = in.Read_Int32();
    }
}

void Write_DataFile_Header(Binary_Writer& out, const Data_Header& h, const Data_Totals& t) {
    Out_Archive a{out};
    a.i32(h.Layer_Num), a.i32(h.Current_Layer), a.total(h.Total_Mode);
    a.str(h.Map_File, "地図ファイル名");
    a.i32(h.UserPoint_Num), a.i32(h.OverLay_Set_Num), a.i32(h.Current_OverLay_Set);
    a.i32(h.Series_Set_Num), a.i32(h.Current_Series_Set);
    a.str(h.Comment, "データのコメント");
    a.b16(h.Map_Attached);
    // Writes the current layout only. A total added here needs the same place in the reader and a
    // version test there, because existing files do not have it.
    for (int32_t p : {t.String_Cell_Num,
                      t.Byte_Cell_Num,
                      t.Integer_Cell_Num,
                      t.Long_Cell_Num,
                      t.Single_Cell_Num,
                      t.Double_Cell_Num,
                      t.DataItem_Num,
                      t.Graph_DataSet_Num,
                      t.Trip_DataSet_Num,
                      t.Label_DataSet_Num,
                      t.OverLay_Entry_Num,
                      t.Series_Entry_Num,
                      t.Synthetic_Num,
                      t.Class_Num,
                      t.LayerObject_Num,
                      t.Curve_Num,
                      t.Missing_Num,
                      t.Picture_Num,
                      t.Search_Condition_Set_Num,
                      t.Screen_Setting_Num})
        out.Write_Int32(p);
}

// Gives for each stored group the index of the first map group with the same name and shape, or -1
// when there is none. Names alone are not enough, as groups of different shape may share one.
// shapes must be at least as long as names.
std::vector<int32_t> Map_File_ObjectGroups(const Map_Data& map, const std::vector<std::string>& names,
                                           const std::vector<int16_t>& shapes) {
    std::vector<int32_t> r(names.size(), -1);
    // The smaller of the declared count and the real array size is taken, so an overstated count
    // cannot lead past the array.
    const int32_t G = std::min<int32_t>(map.Current_Map_Info.ObjectKind_Num, int32_t(map.ObjectKind_Data.size()));
    for (std::size_t i = 0; i < names.size(); ++i)
        for (int32_t g = 0; g < G; ++g)
            if (map.ObjectKind_Data[g].Shape == shapes[i] && map.ObjectKind_Data[g].Name == names[i]) {
                r[i] = g;
                break;
            }
    return r;
}

// Writes the sections in the order Read_DataFile_Sections expects them. False means the output is
// incomplete, because sections before the failing one have already been written; the reason is in
// the writer.
bool Write_DataFile_Sections(Binary_Writer& out, const Attribute_Data& ad, const Map_Data& map,
                             const Data_File_Output& o, const std::vector<std::string>& packed_pictures,
                             const Style_Presets& presets) {
    Out_Archive a{out};
    const Map_Info& mi = map.Current_Map_Info;
    const int32_t G = mi.ObjectKind_Num;
    // The counts are tested against the arrays up front, since the loops below index both arrays
    // by them directly.
    if (G < 0 || G > int32_t(map.ObjectKind_Data.size()) || mi.LineKind_Num < 0 ||
        mi.LineKind_Num > int32_t(map.LineKind_Data.size())) {
        out.Fail("地図のオブジェクトグループまたは線種の数が配列の大きさと合いません。");
        return false;
    }
    // 6 object groups
    a.i32(G);
    // Name and shape are stored with each group so that a later load can find it again in a map
    // whose groups were added to or rearranged.
    for (int32_t g = 0; g < G; ++g) {
        a.str(map.ObjectKind_Data[g].Name, "オブジェクトグループ名");
        a.i16(map.ObjectKind_Data[g].Shape);
    }
    // 7 layers
    a.list(ad.Layers, ad.Data_Info.Layer_Num, 0, "レイヤ", [&](const Layer_Data& l) { io_layer(a, l); });
    // 8 group marks
    for (int32_t g = 0; g < G; ++g)
        a.mark(g < int32_t(ad.ObjectKind_Mark.size()) ? ad.ObjectKind_Mark[g] : presets.Default_Mark_Info,
               "オブジェクトグループの記号");
    // 9 line kinds
    a.i32(mi.LineKind_Num);
    // The line kinds belong to the map, yet a copy goes into the data file, so the patterns in use
    // at saving can be put back when the file is opened.
    for (int32_t k = 0; k < mi.LineKind_Num && a.ok(); ++k) {
        const Line_Kind& lk = map.LineKind_Data[k];
        a.str(lk.Name, "線種名");
        a.i32(lk.Pattern_Num);
        a.array(lk.Pattern_Link, 6, [&](const Pattern_Link_Item& p) { a.i32(p.ObjGroup), a.b16(p.Layer_Only); });
        a.array(lk.Pattern, Line_Min, [&](const Line_Pattern& p) { a.line(p, "線種の線パターン"); });
        a.i32(lk.Mesh);
        a.b16(lk.Edit_Target);
    }
    // 10 map extent
    a.rect(o.Map_View.Map_Extent);
    // 11-30
    io_middle(a, ad, nullptr, nullptr, nullptr);
    io_search(a, ad);
    // 31 pictures
    const int32_t P = ad.Data_Count.Picture_Num;
    // A picture needs its record, its pixel entry and its packed entry, even if one of the last
    // two is empty, so all three arrays must cover the count.
    if (P < 0 || P > int32_t(ad.Picture_List.size()) || P > int32_t(o.Picture_Pixels.size()) ||
        P > int32_t(packed_pictures.size())) {
        out.Fail("画像の数が配列の大きさと合いません。");
        return false;
    }
    for (int32_t i = 0; i < P && a.ok(); ++i) {
        const Picture_Info& p = ad.Picture_List[i];
        io_picture_info(a, p);
        // A pixel takes three bytes, so a picture of 10 by 4 has 120. The product is formed in 64
        // bits, and negative sizes count as 0.
        const int64_t n = int64_t(std::max(p.Width, 0)) * std::max(p.Height, 0) * 3;
        // A packed picture is stored as its length followed by the bytes. Otherwise a length of 0
        // announces raw pixels, whose number the reader works out from width and height; hence the
        // size check before they are written.
        if (!packed_pictures[i].empty()) {
            out.Write_Int32(static_cast<int32_t>(packed_pictures[i].size()));
            out.Write_Bytes(packed_pictures[i]);
        } else {
            if (int64_t(o.Picture_Pixels[i].size()) != n) {
                out.Fail("画像" + std::to_string(i + 1) + "の画素の数が大きさと合いません。");
                return false;
            }
            out.Write_Int32(0);
            out.Write_Bytes(o.Picture_Pixels[i]);
        }
    }
    // 32-40 figures
    io_fig_counts(a, o.Map_Accessory.Fig_Counts);
    // The figures follow their counts directly, and the output settings come last, as the reader
    // takes them in this order.
    io_figures(a, o.Figures, o.Map_Accessory.Fig_Counts, o.Map_View.Map_Extent);
    // 41-61
    io_output(a, o, ad.Data_Count.Screen_Setting_Num);
    return out.ok();
}

// Expects the header to have been read into ad and the map to be loaded, since stored group
// numbers are translated to those of the map. On false the model is partly filled and must not be
// used; the reason is in the reader. Mismatches that do not stop the load are added to cx.Message.
bool Read_DataFile_Sections(Binary_Reader& in, DataFile_Read_Context& cx, Attribute_Data& ad, Map_Data& map,
                            Data_File_Output& o) {
    In_Archive a{in, cx.Version, cx.Presets};
    const int16_t v = cx.Version;
    const Map_Info& mi = map.Current_Map_Info;
    const int32_t G = std::min<int32_t>(mi.ObjectKind_Num, int32_t(map.ObjectKind_Data.size()));
    const Mark_Info& default_mark = Presets_Or_Blank(cx.Presets).Default_Mark_Info;

    // 6 object groups; each has its point mark in section 8.
    const int32_t SG = in.Read_Int32();
    // Each stored group needs at least its mark in section 8, and from 1268 on also an empty name
    // and a shape, four bytes more. The check comes before the vectors are sized.
    if (!in.Check_Count(SG, Mark_Min + (v > 1267 ? 4 : 0))) return false;
    std::vector<std::string> names(SG);
    std::vector<int16_t> shapes(SG, 0);
    std::vector<int32_t> mapping(SG, -1);
    if (v > 1267) {
        for (int32_t i = 0; i < SG && in.ok(); ++i) names[i] = in.Read_String(), shapes[i] = in.Read_Int16();
        // mapping turns a group number of the file into one of the map. File groups A, B and map
        // groups B, C, A give 2 and 0. Files up to 1267 store no names, so their groups are taken
        // by position.
        mapping = Map_File_ObjectGroups(map, names, shapes);
    }
    // 7 layers
    const int32_t L = ad.Data_Info.Layer_Num;
    constexpr std::size_t Layer_Min = 60 + Mark_Min;
    if (!in.Check_Count(L, Layer_Min)) return false;
    std::vector<int32_t> first_dummy(static_cast<std::size_t>(L), 0);
    bool lost_dummy_group = false;
    int32_t i_layer = 0;
    a.list(ad.Layers, L, Layer_Min, "レイヤ", [&](Layer_Data& l) {
        if (v > 1267) {
            io_layer(a, l);
            // The flags are numbered by the file's groups and have to be moved to the map's
            // numbering. A flag that is set but has no group to go to is reported once, after the
            // group marks.
            std::vector<bool> stored = l.Dummy_Group;
            l.Dummy_Group.assign(std::max(G, 0), false);
            for (std::size_t i = 0; i < stored.size(); ++i) {
                const int32_t m = i < mapping.size() ? mapping[i] : -1;
                if (m >= 0)
                    l.Dummy_Group[m] = stored[i];
                else if (stored[i])
                    lost_dummy_group = true;
            }
        } else {
            io_layer_head(a, l);
            // This Int32 sits between head and tail in old files only. It is kept aside until the
            // pooled list of dummy objects has been read.
            a.i32(first_dummy[i_layer]);
            io_layer_tail(a, l);
            if (!in.Check_Count(SG, 2)) return;
            l.Dummy_Group.assign(SG, false);
            for (int32_t i = 0; i < SG; ++i) l.Dummy_Group[i] = in.Read_Bool();
            // Without names a different number of groups is the only sign of change. Flags then
            // keep their positions, extra ones are cut off, and any flag that was set causes the
            // message.
            if (SG != G) {
                for (bool f : l.Dummy_Group) lost_dummy_group |= f;
                l.Dummy_Group.resize(std::max(G, 0), false);
            }
            l.Dummy_Clip = false;
        }
        // The list passes the layer but not its index, so the position for first_dummy is counted
        // here.
        ++i_layer;
    });
    if (!in.ok()) return false;
    // 8 group marks
    ad.ObjectKind_Mark.assign(std::max(G, 0), default_mark);
    // Every stored mark has to be read, even one without a matching group, to bring the reader to
    // the next section.
    for (int32_t i = 0; i < SG && in.ok(); ++i) {
        Mark_Info m;
        Read_Mark_Info(in, m);
        if (v > 1267) {
            // From 1268 on a stored mark is taken over for point groups alone; the others keep the
            // default mark.
            if (shapes[i] == Shape_Point && mapping[i] != -1) ad.ObjectKind_Mark[mapping[i]] = m;
        } else if (i < G) {
            ad.ObjectKind_Mark[i] = m;
        }
    }
    if (lost_dummy_group)
        cx.Message +=
            "オブジェクトグループが変化しています。\r\nダミーオブジェクトグループの設定を確認してください。\r\n";
    // 9 line kinds
    const int32_t SK = in.Read_Int32();
    if (!in.Check_Count(SK, 2 + Line_Min)) return false;
    bool lost_kind = false;
    for (int32_t k = 0; k < SK && in.ok(); ++k) {
        Line_Kind lk;
        lk.Name = in.Read_String();
        if (v >= 1268) {
            lk.Pattern_Num = in.Read_Int32();
            a.array(lk.Pattern_Link, 6, [&](Pattern_Link_Item& p) { a.i32(p.ObjGroup), a.b16(p.Layer_Only); });
            a.array(lk.Pattern, Line_Min, [&](Line_Pattern& p) { a.line(p, ""); });
            lk.Mesh = in.Read_Int32();
            lk.Edit_Target = in.Read_Bool();
        } else {
            lk.Pattern_Num = 1;
            lk.Pattern.resize(1);
            Read_Line_Pattern(in, lk.Pattern[0]);
            // Version 1264 stores the mesh value in two bytes; the versions after it use four and
            // add an Int16 that has no use here but must be consumed.
            if (v == 1264) {
                lk.Mesh = in.Read_Int16();
            } else {
                lk.Mesh = in.Read_Int32();
                in.Read_Int16();
            }
        }
        // A kind that was cut short by a read error must not reach the matching below, where it
        // could replace a good record of the map.
        if (!in.ok()) break;
        // The linked patterns name object groups in the file's numbering.
        bool links_ok = true;
        if (v > 1267)
            for (Pattern_Link_Item& p : lk.Pattern_Link) {
                // The first entry is recognised by its address, since the loop has no index.
                if (&p == &lk.Pattern_Link.front()) continue;  // entry 0 carries no link
                // A link to a group that the map no longer has cannot be translated. The whole
                // line kind is then left out and counted as changed, so the map keeps its own
                // patterns.
                if (p.ObjGroup >= 0 && p.ObjGroup < SG && mapping[p.ObjGroup] >= 0)
                    p.ObjGroup = mapping[p.ObjGroup];
                else
                    links_ok = false;
            }
        bool found = false;
        // The number of patterns claimed must really be there, because users of the record may
        // index Pattern up to Pattern_Num.
        if (links_ok && lk.Pattern_Num >= 1 && int32_t(lk.Pattern.size()) >= lk.Pattern_Num)
            for (int32_t m = 0; m < std::min<int32_t>(mi.LineKind_Num, int32_t(map.LineKind_Data.size())); ++m) {
                Line_Kind& mk = map.LineKind_Data[m];
                // Name and pattern count must both agree. Kinds from files up to 1267 have exactly
                // one pattern, so they match only kinds of the map that also have one.
                if (mk.Name == lk.Name && mk.Pattern_Num == lk.Pattern_Num) {
                    // The record from the file replaces the one in the map, which is why map is
                    // not const here. lk is moved from and not read again.
                    mk = std::move(lk);
                    found = true;
                    break;
                }
            }
        if (!found) lost_kind = true;
    }
    if (!in.ok()) return false;
    if (lost_kind) cx.Message += "線種が変化しています。\r\n";
    // 10 map extent
    a.rect(o.Map_View.Map_Extent);
    // 11-30
    std::vector<SyntheticObject_Member> members;
    std::vector<Dummy_Object> dummies;
    // The two temporary lists are filled by files up to 1267 only; they live until the layers have
    // received their dummy objects below.
    io_middle(a, ad, &members, &dummies, &cx);
    if (in.ok() && v <= 1267) {
        for (int32_t i = 0; i < L; ++i) {
            Layer_Data& l = ad.Layers[i];
            if (l.Dummy_Num <= 0) continue;
            // Each layer takes its slice of the pooled list, checked in 64 bits against the list's
            // length. A first position of 4 with two objects gives entries 4 and 5 and needs a
            // pool of at least 6.
            const int64_t f = first_dummy[i];
            if (f < 0 || f + l.Dummy_Num > cx.Old_Dummy_Num) {
                in.Fail(Damaged(in, "レイヤ" + std::to_string(i + 1) + "のダミーオブジェクト"));
                return false;
            }
            l.Dummy_Objects.assign(dummies.begin() + f, dummies.begin() + f + l.Dummy_Num);
        }
    }
    if (in.ok()) io_search(a, ad);
    if (!in.ok()) return false;
    // 31 pictures
    const int32_t P = ad.Data_Count.Picture_Num;
    // 24 bytes are the smallest picture: 20 for its description and 4 for the length of the packed
    // data.
    if (!in.Check_Count(P, 24)) return false;
    // The picture list gets the usual spare element, while the two pixel arrays have exactly P
    // entries.
    ad.Picture_List.assign(std::size_t(P) + 1, Picture_Info{});
    o.Picture_Pixels.assign(std::size_t(P), std::string());
    cx.Packed_Pictures.assign(std::size_t(P), std::string());
    for (int32_t i = 0; i < P && in.ok(); ++i) {
        Picture_Info& p = ad.Picture_List[i];
        io_picture_info(a, p);
        // A length above 0 announces that many packed bytes; 0 or less means raw pixels, the form
        // the writer marks with 0.
        const int32_t s = in.Read_Int32();
        if (!in.ok()) break;
        if (p.Width < 0 || p.Height < 0) {
            in.Fail(Damaged(in, "画像" + std::to_string(i + 1) + "の大きさ"));
            break;
        }
        const int64_t n = int64_t(p.Width) * p.Height;
        if (s <= 0) {
            // n counts pixels, and the check with 3 bytes each ensures that the file still holds
            // them before room is made for the string.
            if (!in.Check_Count(n, 3)) break;
            o.Picture_Pixels[i] = in.Read_Bytes(std::size_t(n) * 3);
        } else {
            if (!in.Check_Count(s, 1)) break;
            // Packed bytes are kept as they are and not expanded here, so Picture_Pixels stays
            // empty for this picture. Expand_Picture_Pixels turns them into pixels.
            cx.Packed_Pictures[i] = in.Read_Bytes(std::size_t(s));
        }
    }
    if (!in.ok()) return false;
    // 32-40 figures
    io_fig_counts(a, o.Map_Accessory.Fig_Counts);
    io_figures(a, o.Figures, o.Map_Accessory.Fig_Counts, o.Map_View.Map_Extent);
    // 41-61
    if (in.ok()) io_output(a, o, ad.Data_Count.Screen_Setting_Num);
    // All sections have been consumed at this point, so bytes left over mean that some field was
    // read in the wrong layout or the file is damaged.
    if (in.ok() && in.Remaining() != 0) in.Fail(Damaged(in, "ファイルの終わりに余分なデータがあります"));
    return in.ok();
}

// Looks at the references between records, which the reading code does not test. Returns the
// message of the first bad one, or an empty string when all are in range. The arrays must be at
// least as long as their counts, as they are after a successful read.
std::string Check_DataFile_References(const Attribute_Data& ad, const Data_File_Output& o) {
    const Fig_Counts& c = o.Map_Accessory.Fig_Counts;
    const Figure_Lists& f = o.Figures;
    // The order follows Kind in the figure index: 0 text, 1 line, 2 circle, 3 point, 4 image. The
    // range of Kind is tested first below, so this table is not indexed outside its five entries.
    const int32_t count[] = {c.Fig_Text_Num, c.Fig_Line_Num, c.Fig_Circle_Num, c.Fig_Point_Num, c.Fig_Image_Num};
    for (int32_t i = 0; i < c.Fig_Num; ++i) {
        const Fig_Index_Item& x = f.Fig_Index[i];
        if (x.Kind < 0 || x.Kind > 4 || x.Num < 0 || x.Num >= count[x.Kind])
            return "図形" + std::to_string(i + 1) + "の参照が範囲外です";
    }
    // The arguments are 64 bits wide, so the sum cannot overflow. A run from 8 with three entries
    // ends at 11 and fails against a total of 10, while an empty run starting exactly at the total
    // passes.
    auto run = [](int64_t first, int64_t n, int64_t total) { return first >= 0 && n >= 0 && first + n <= total; };
    for (int32_t i = 0; i < c.Fig_Line_Num; ++i)
        if (!run(f.Fig_Line[i].First_Point, f.Fig_Line[i].Point_Num, c.Fig_Line_Point_Num))
            return "線図形" + std::to_string(i + 1) + "の頂点が範囲外です";
    for (int32_t i = 0; i < c.Fig_Point_Num; ++i)
        if (!run(f.Fig_Point[i].First_Point, f.Fig_Point[i].Point_Num, c.Fig_Point_Point_Num))
            return "点図形" + std::to_string(i + 1) + "の点が範囲外です";
    // A picture number of -1 is accepted and refers to no picture; anything lower is an error.
    for (int32_t i = 0; i < c.Fig_Image_Num; ++i)
        if (f.Fig_Image[i].Picture < -1 || f.Fig_Image[i].Picture >= ad.Data_Count.Picture_Num)
            return "画像図形" + std::to_string(i + 1) + "の画像が範囲外です";
    for (int32_t i = 0; i < ad.Data_Count.Search_Condition_Set_Num; ++i)
        if (ad.Search_Condition_Sets[i].Layer < 0 || ad.Search_Condition_Sets[i].Layer >= ad.Data_Info.Layer_Num)
            return "検索条件" + std::to_string(i + 1) + "のレイヤが範囲外です";
    return {};
}

// The two-byte code decides how many bytes follow, so an unknown code makes the rest of the file
// unreadable and is a failure. All numeric types become a double, and type keeps the code for
// saving back.
void Read_DataFile_Variant(Binary_Reader& r, Data_Variant& x, int16_t& type) {
    const int16_t t = r.Read_Int16();
    type = t;
    switch (t) {
    case 0:
    case 1: x = std::monostate{}; break;
    case 2: x = double(r.Read_Int16()); break;
    case 3: x = double(r.Read_Int32()); break;
    case 4: x = double(r.Read_Single()); break;
    case 5:
    case 7: x = r.Read_Double(); break;
    case 6: {
        // The low half is made unsigned so that its top bit does not spread into the high half
        // when the two are joined. 15000 with a high half of 0 gives 1.5.
        const uint32_t lo = static_cast<uint32_t>(r.Read_Int32());
        const int64_t hi = r.Read_Int32();
        x = double(static_cast<int64_t>(static_cast<uint64_t>(hi) << 32 | lo)) / 10000.0;
        break;
    }
    case 8: x = r.Read_String(); break;
    // Any nonzero value counts as true and becomes -1, the form that the writer accepts for this
    // type.
    case 11: x = r.Read_Int16() ? -1.0 : 0.0; break;
    case 17: x = double(r.Read_Byte()); break;
    default:
        // If the code itself could not be read, the reader already holds an error and this one is
        // not added. The position is reduced by the two bytes of the code, so that the message
        // points at its start.
        if (r.ok())
            r.Fail("データファイルが壊れています（値の型 " + std::to_string(t) + "、位置 " +
                   std::to_string(r.Position() - 2) + "）。");
    }
}

// False has two outcomes: an impossible size leaves pixels empty, while packed data that fails to
// unpack gives a full-size picture of 0xFF bytes. Callers that need the buffer to match the size
// have to tell the two apart.
bool Expand_Picture_Pixels(const std::string& packed, int32_t width, int32_t height, std::string& pixels) {
    pixels.clear();
    if (width < 0 || height < 0) return false;
    const int64_t n = int64_t(width) * height * 3;
    // A stream cannot unpack to more than 255 bytes per 4 stored bytes, so a
    // larger picture size is damage, not a picture.
    const bool plausible = n <= int64_t(packed.size()) * 64 + 16 && n <= INT32_MAX && packed.size() <= INT32_MAX;
    // Leaving here keeps a damaged width or height from causing a huge allocation. A picture of
    // 100 by 100 needs 30000 bytes and is let through only with at least 469 packed bytes, as 469
    // * 64 + 16 is 30032.
    if (!plausible) return false;
    pixels.assign(std::size_t(n), '\0');
    // The length test stands first because QPAK_GetExpandSize is given a pointer without a length.
    // Its stored size must equal the one from width and height before anything is unpacked into
    // the buffer.
    const bool ok = packed.size() >= 4 && QPAK_GetExpandSize(packed.data()) == n &&
                    QPAK_ExpandChecked(packed.data(), int32_t(packed.size()), pixels.data(), int32_t(n)) == QPAK_OK;
    // The failed call may have written part of the buffer, so all of it is overwritten with white.
    if (!ok) pixels.assign(std::size_t(n), '\xFF');
    return ok;
}
