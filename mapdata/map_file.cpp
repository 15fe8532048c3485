/*
 * Converts a whole map between memory and the binary map-file body, writing only version 11 but
 * reading versions up to 11. Reading goes through one Map_Reader: the header gives the version and
 * the stored counts, the counts are checked against the bytes left, and then groups, objects and
 * lines are read in file order. Up to version 10 the objects and lines hold only positions in
 * shared pools, so their contents are copied in once the pool has been read; version 11 stores
 * each array inside its record. A last pass repairs sizes and numbers and validates the result,
 * and the caller's map is replaced only after that succeeds. The style helpers come in write and
 * read pairs whose field order must stay identical, because the format carries no field tags.
 */
#include "mapdata/map_file.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "mapdata/dates.h"
#include "mapdata/map_build.h"
#include "mapdata/map_rect.h"
#include "mapdata/time_query.h"

// Read compares the error text with this message and passes it on without the damaged-file prefix,
// so a newer file is not reported as a broken one.
const char* const MapFile_Too_New_Message =
    "これは新しい地図ファイルの形式なので、このバージョンでは読みこめません。\r\n"
    "最新のZorvelaをダウンロードして下さい。";

namespace {

// Read puts this and a line break before the detailed reason for every failure reported through
// the binary reader, except the too-new message.
constexpr const char* Damaged_Prefix = "地図ファイルが壊れているか、地図ファイルではありません。";

// Four singles, 16 bytes in all; the order X1, Y1, X2, Y2 must match Read_Rect.
void Write_Rect(Binary_Writer& out, const Rect_Data& r) {
    out.Write_Single(r.X1);
    out.Write_Single(r.Y1);
    out.Write_Single(r.X2);
    out.Write_Single(r.Y2);
}

Rect_Data Read_Rect(Binary_Reader& in) {
    Rect_Data r;
    r.X1 = in.Read_Single();
    r.Y1 = in.Read_Single();
    r.X2 = in.Read_Single();
    r.Y2 = in.Read_Single();
    return r;
}

// The length goes first, because the reader sizes its vector from it. Each flag then takes two
// bytes in the file, not one bit or one byte.
void Write_Bool_Array(Binary_Writer& out, const std::vector<bool>& v) {
    Write_Array_Header(out, v.size());
    for (bool b : v) out.Write_Bool(b);
}

std::vector<bool> Read_Bool_Array(Binary_Reader& in) {
    // The 2 is the size of one stored flag in bytes. The other calls likewise pass the smallest
    // size one of their elements can have, for example 8 for two Int32 values.
    const int32_t n = Read_Array_Header(in, 2);
    std::vector<bool> v(static_cast<std::size_t>(n));
    // The loop stops at the first read error, so the remaining flags stay false; callers look at
    // ok() later to learn that the result is incomplete.
    for (int32_t i = 0; i < n && in.ok(); ++i) v[i] = in.Read_Bool();
    return v;
}

// A text whose field is named only when something is wrong with it.
template <class Name>
void Write_Named_Text(Binary_Writer& out, const std::string& text, Name&& name) {
    // The caller passes a function rather than a finished string, so the descriptive text is built
    // only for a bad field and not for each of the many names in a map.
    const Binary_Writer::Text_Status s = out.Write_Text(text);
    if (s != Binary_Writer::Text_Status::Ok) out.Note_Text_Status(s, text, name());
}

// ---- style images -----------------------------------------------------------

void Write_Stroke(Binary_Writer& out, const Line_Stroke& s) {
    out.Write_Int16(s.Style);
    out.Write_Int32(s.Color);
    out.Write_Single(s.Width);
    // No count is written for the broken parts. The reader loops over its own Broken, so that
    // container's length is part of the file format and cannot change without a new version.
    for (const Broken_Part& b : s.Broken) {
        out.Write_Bool(b.Use);
        out.Write_Bool(b.Print);
        out.Write_Single(b.Length);
        out.Write_Single(b.Width);
        out.Write_Int32(b.Color);
    }
}

void Read_Stroke(Binary_Reader& in, Line_Stroke& s) {
    s.Style = in.Read_Int16();
    s.Color = in.Read_Int32();
    s.Width = in.Read_Single();
    for (Broken_Part& b : s.Broken) {
        b.Use = in.Read_Bool();
        b.Print = in.Read_Bool();
        b.Length = in.Read_Single();
        b.Width = in.Read_Single();
        b.Color = in.Read_Int32();
    }
}

// The owner goes only into the field descriptions used for error reporting; it is not stored in
// the file.
void Write_Cross_Mark(Binary_Writer& out, const Cross_Mark& m, std::string_view owner) {
    out.Write_Int16(m.Kind);
    out.Write_Int16(m.Shape);
    out.Write_String(m.Word, std::string(owner) + "の記号の文字");
    out.Write_String(m.Font_Name, std::string(owner) + "の記号のフォント名");
    out.Write_Int32(m.Picture);
    out.Write_Single(m.Angle);
    out.Write_Int32(m.Outline_Color);
}

// Nothing is checked here; a failed read shows in the reader's ok(), which the callers further up
// test.
void Read_Cross_Mark(Binary_Reader& in, Cross_Mark& m) {
    m.Kind = in.Read_Int16();
    m.Shape = in.Read_Int16();
    m.Word = in.Read_String();
    m.Font_Name = in.Read_String();
    m.Picture = in.Read_Int32();
    m.Angle = in.Read_Single();
    m.Outline_Color = in.Read_Int32();
}

// ---- the reader -------------------------------------------------------------

// Where an object's or a line's entries lie in the pools of old versions.
struct Pool_Ref {
    // Zero-based index of the first entry in the pool; with start 3 and count 2 the entries are 3
    // and 4. It is checked by Take_Pool before use.
    int32_t start = 0;
    // Zero means that nothing is taken from the pool, and then start is not looked at.
    int32_t count = 0;
};

// One stored object's places in the pools. Versions up to 7 fill in only the elements; versions 8
// to 10 fill in all four.
struct Object_Pools {
    Pool_Ref names, points, successions, elements;
};

// Reads one file into a fresh Map_Data. The object is meant for a single Read call: the version,
// the counts and the pool references set by one step are what the following steps work from.
class Map_Reader {
public:
    // The stream, the current map and the presets are held by reference, so they must outlive the
    // reader.
    Map_Reader(Binary_Reader& in, int32_t user_points, const Map_Data& current, const Style_Presets& presets)
        : in_(in), U_(user_points), current_(current), presets_(presets) {}

    bool Read(Map_Data& st, std::string& message);

private:
    // Keeps the reason in the binary reader and returns false, so a bool method can fail in one
    // statement. The void steps signal failure the same way, and Read sees it through ok().
    bool Fail(const std::string& why) {
        in_.Fail(why);
        return false;
    }
    bool Read_MapFile_Header(Map_Data& st);
    bool Read_Compass_Old(Map_Data& st, int16_t visible, float x, float y, int16_t shape,
                          const Old_Line_Pattern& old, int32_t size);
    bool Check_Sizes();
    void Read_MapFile_ObjGroups(Map_Data& st);
    void Read_MapFile_Objects(Map_Data& st);
    void Read_MapFile_Lines(Map_Data& st);
    void Read_Vertex_Pool(Map_Data& st);
    // Checks a reference against its pool and copies nothing; the caller does the copy after a
    // true result.
    bool Take_Pool(const Pool_Ref& r, int64_t pool_size, const char* what);
    void Read_Object_V11(Map_Object& o);
    void Read_Line_V11(Map_Line& l);
    void Read_LineKind_V11(Line_Kind& k);
    void Read_Group_V11(Object_Kind& g);
    bool Finish(Map_Data& st);

    Binary_Reader& in_;
    // Number of user points placed in front of the stored objects. Stored object j therefore lives
    // at index U_ + j.
    const int32_t U_;
    // The map being replaced. It supplies the starting settings and the user points, and it is not
    // modified here.
    const Map_Data& current_;
    const Style_Presets& presets_;
    // Whole file version from 1 to 11, set by the header step; each later step chooses its record
    // layout by it.
    int v_ = 11;
    // Stored counts.
    int64_t G_ = 0, O_ = 0, K_ = 0, L_ = 0;
    // Pool sizes of old versions.
    int64_t element_pool_ = 0, vertex_pool_ = 0, name_pool_ = 0, point_pool_ = 0, succession_pool_ = 0,
            linekind_pool_ = 0;
    // Indexed by the stored object number, without the U_ offset. Filled while the objects are
    // read and used again in Read_MapFile_Lines, because the element pool comes later in the file.
    std::vector<Object_Pools> object_pools_;
    // Indexed by line number. The vertex references wait for Read_Vertex_Pool, the line-kind
    // references for the pool that follows the lines in versions 8 to 10.
    std::vector<Pool_Ref> line_vertices_, line_kinds_;
};

// Reads everything ahead of the group records: version, counts, map settings, compass and
// precision. A setting that a version does not store, and that is not reset here, keeps the value
// Read copied from the current map.
bool Map_Reader::Read_MapFile_Header(Map_Data& st) {
    Map_Info& h = st.Current_Map_Info;
    const float version = in_.Read_Single();
    if (!in_.ok()) return false;
    // A NaN makes every comparison below false, so it gets its own test and its own message.
    if (std::isnan(version)) return Fail("形式の番号が読めません。");
    if (version > 11) {
        in_.Fail(MapFile_Too_New_Message);
        return false;
    }
    // A value such as 0.5 is read as version 1. Between 1 and 11 only whole numbers are accepted,
    // so 10.5 is refused, while 11.5 has already been reported as too new.
    if (version < 1) {
        v_ = 1;
    } else if (version == std::floor(version)) {
        v_ = static_cast<int>(version);
    } else {
        return Fail("形式の番号" + std::to_string(version) + "は地図ファイルのものではありません。");
    }
    const int v = v_;

    // Version 11 has four counts and no pool sizes, so the pool sizes stay 0 and add nothing in
    // Check_Sizes.
    if (v >= 11) {
        G_ = in_.Read_Int32();
        O_ = in_.Read_Int32();
        K_ = in_.Read_Int32();
        L_ = in_.Read_Int32();
        h.North_Angle = in_.Read_Single();
        h.Scale_Value = in_.Read_Single();
        h.Scale_Unit = in_.Read_String();
        h.Comment = in_.Read_String();
        h.Time_Mode = in_.Read_Bool();
        h.Extent = Read_Rect(in_);
        h.Coordinate.System = in_.Read_Int32();
        h.Coordinate.Datum = in_.Read_Int32();
        h.Coordinate.Zone = in_.Read_Int16();
        h.Coordinate.Projection = in_.Read_Int32();
        h.Coordinate.Center.X = in_.Read_Single();
        h.Coordinate.Center.Y = in_.Read_Single();
    } else if (v <= 1) {
        // The Int16 counts are widened with their sign, so a stored value above 32767 turns up as
        // a negative count and is refused by Check_Sizes.
        G_ = in_.Read_Int16();
        O_ = in_.Read_Int16();
        K_ = in_.Read_Int16();
        L_ = in_.Read_Int16();
        element_pool_ = in_.Read_Int16();
        vertex_pool_ = in_.Read_Int32();
        h.Comment.clear();
    } else if (v <= 7) {
        // Versions 2 to 6 and version 7 store the same fields in the same order; only the width of
        // four of the counts differs. The element pool size sits between the objects and the line
        // kinds.
        if (v <= 6) {
            G_ = in_.Read_Int16();
            O_ = in_.Read_Int16();
            element_pool_ = in_.Read_Int32();
            K_ = in_.Read_Int16();
            L_ = in_.Read_Int16();
        } else {
            G_ = in_.Read_Int32();
            O_ = in_.Read_Int32();
            element_pool_ = in_.Read_Int32();
            K_ = in_.Read_Int32();
            L_ = in_.Read_Int32();
        }
        vertex_pool_ = in_.Read_Int32();
        h.North_Angle = in_.Read_Single();
        h.Scale_Value = in_.Read_Single();
        h.Scale_Unit = in_.Read_String();
        h.Comment = in_.Read_String();
    } else {  // 8-10
        G_ = in_.Read_Int32();
        O_ = in_.Read_Int32();
        name_pool_ = in_.Read_Int32();
        point_pool_ = in_.Read_Int32();
        succession_pool_ = in_.Read_Int32();
        element_pool_ = in_.Read_Int32();
        linekind_pool_ = in_.Read_Int32();
        K_ = in_.Read_Int32();
        L_ = in_.Read_Int32();
        vertex_pool_ = in_.Read_Int32();
        h.North_Angle = in_.Read_Single();
        h.Scale_Value = in_.Read_Single();
        h.Scale_Unit = in_.Read_String();
        h.Comment = in_.Read_String();
        h.Time_Mode = in_.Read_Bool();
        // The extent and the coordinate system entered the header with version 10. For earlier
        // versions Finish computes the extent from the map data.
        if (v == 10) {
            h.Extent = Read_Rect(in_);
            h.Coordinate.System = in_.Read_Int32();
            h.Coordinate.Datum = in_.Read_Int32();
            h.Coordinate.Zone = in_.Read_Int16();
            h.Coordinate.Projection = in_.Read_Int32();
            h.Coordinate.Center.X = in_.Read_Single();
            h.Coordinate.Center.Y = in_.Read_Single();
        }
    }
    // -1 marks the coordinate system as not given, the same value Get_MapFile_Coordinate_Info
    // returns for System and Datum of such files.
    if (v <= 9) {
        h.Coordinate.System = -1;
        h.Coordinate.Datum = -1;
        h.Coordinate.Projection = -1;
    }
    // Provisional value, which Finish replaces by examining the data. It must be false until then,
    // because Read_MapFile_Objects uses it to decide whether zero time bounds in versions 5 to 7
    // become -1.
    if (v <= 7) h.Time_Mode = false;

    // Compass and precision.
    if (v <= 1) {
        // Read and dropped, only to keep the position right for the fields behind it.
        in_.Read_Int16();
        // Version 1 keeps the angle and the scale among the compass fields. The angle has to be
        // stored before Read_Compass_Old runs, which takes it from the map settings.
        h.North_Angle = in_.Read_Single();
        const float x = in_.Read_Single();
        const float y = in_.Read_Single();
        const int16_t shape = in_.Read_Int16();
        h.Scale_Value = in_.Read_Single();
        h.Scale_Unit = in_.Read_String();
        // Version 1 has no visibility, line pattern or size for the compass, so fixed values are
        // passed; -1 is nonzero and therefore means visible.
        if (!Read_Compass_Old(st, -1, x, y, shape, Old_Line_Pattern{0, 0.3f, 0}, 15)) return false;
    } else if (v <= 8) {
        const int16_t visible = in_.Read_Int16();
        const float x = in_.Read_Single();
        const float y = in_.Read_Single();
        const int16_t shape = in_.Read_Int16();
        Old_Line_Pattern old;
        old.Preset = in_.Read_Int16();
        old.Width = in_.Read_Single();
        old.Color = in_.Read_Int32();
        const int32_t size = in_.Read_Int32();
        if (!Read_Compass_Old(st, visible, x, y, shape, old, size)) return false;
    } else {
        // From version 9 the compass is stored as complete style images, so no preset conversion
        // is needed.
        Compass_Setting& c = st.Map_Compass;
        c.Visible = in_.Read_Bool();
        c.X = in_.Read_Single();
        c.Y = in_.Read_Single();
        Read_Mark_Info(in_, c.Mark);
        for (std::string& t : c.Direction_Text) t = in_.Read_String();
        Read_Font_Info(in_, c.Font);
    }
    // The two precision values are stored from version 3 on; older files get the defaults of
    // Map_Precision_Info.
    if (v <= 2) {
        st.Map_Precision = Map_Precision_Info{};
    } else {
        st.Map_Precision.Distance_Precision = in_.Read_Int32();
        st.Map_Precision.Direction_Precision = in_.Read_Int32();
    }
    return in_.ok();
}

// Reads nothing itself: it turns the compass values of versions 1 to 8 into the current settings.
// The mark and font start as the presets' defaults, and the old values are then laid over them.
bool Map_Reader::Read_Compass_Old(Map_Data& st, int16_t visible, float x, float y, int16_t shape,
                                  const Old_Line_Pattern& old, int32_t size) {
    // After a failed read the arguments are meaningless, so they must not be judged and reported
    // as bad compass values.
    if (!in_.ok()) return false;
    Compass_Setting& c = st.Map_Compass;
    c.Visible = visible != 0;
    c.X = x;
    c.Y = y;
    for (std::string& t : c.Direction_Text) t.clear();
    // These whole assignments must come before the changes below, which they would otherwise wipe
    // out.
    c.Mark = presets_.Default_Mark_Info;
    c.Font = presets_.Default_Font_Info;
    // Old shape numbers are moved up by 7, so old shape 0 becomes 7 and old shape 2 becomes 9.
    c.Mark.Shape = static_cast<int16_t>(shape + 7);
    if (!Convert_Old_LinePattern(presets_, old, c.Mark.Frame))
        return Fail("方位記号の線種番号" + std::to_string(old.Preset) + "が正しくありません。");
    c.Mark.Font.Size = static_cast<float>(size);
    const float angle = st.Current_Map_Info.North_Angle;
    // Written as a negated comparison so that NaN is refused too. The limit keeps the conversion
    // to int32_t on the next line within range.
    if (!(std::fabs(angle) < 2.0e9f)) return Fail("方位記号の角度が正しくありません。");
    // The mark's font angle is a whole number, so 12.3 becomes 12.
    c.Mark.Font.Angle = static_cast<int32_t>(std::nearbyint(angle));
    c.Mark.Fill.Line.Main.Color = 0;
    return true;
}

// Before anything is allocated: the stored counts must fit in the bytes
// that remain, at the smallest size each record can have.
bool Map_Reader::Check_Sizes() {
    const int v = v_;
    // A negative count would reduce the sum below and then become a huge size when cast for an
    // allocation.
    for (int64_t c : {G_, O_, K_, L_, element_pool_, vertex_pool_, name_pool_, point_pool_, succession_pool_,
                      linekind_pool_})
        if (c < 0) return Fail("データの個数" + std::to_string(c) + "が正しくありません。");
    int64_t group = 0, object = 0, kind = 0, line = 0, element = 0;
    if (v >= 11) {
        // Smallest version 11 records, with flags, empty texts and empty array headers at two
        // bytes each. A group is 22 bytes of fields and name plus three headers, 28 in all; an
        // object is 42 plus four headers, 50 in all.
        group = 28, object = 50, kind = 16, line = 38;
    } else {
        // Each step in these chains follows a layout change in the matching reader. A group is
        // just a name (2) up to version 5, gains an Int32 in 6 and 7 (6), holds shape, color and
        // edit flag in 8 and 9 (10), and a mesh number in 10 (14).
        group = v <= 5 ? 2 : v <= 7 ? 6 : v <= 9 ? 10 : 14;
        // For version 1 this is name 2, kind 2, shape 2, position 8, element reference 4 and
        // rectangle 16, together 34. If a record layout changes, its number here must change with
        // it.
        object = v <= 1 ? 34 : v <= 3 ? 36 : v == 4 ? 38 : v <= 6 ? 46 : v == 7 ? 50 : 56;
        // In versions 9 and 10 this is the empty name, the line pattern image, the mesh number in
        // version 10 only, and the closing Int16.
        kind = v <= 1 ? 6 : v <= 8 ? 14 : v == 9 ? 2 + 482 + 2 : 2 + 482 + 4 + 2;
        line = v <= 1 ? 28 : v <= 6 ? 32 : v == 7 ? 38 : 42;
        // From version 8 an element is two Int32 values and a text, which takes at least its two
        // length bytes, so 10.
        element = v <= 1 ? 2 : v <= 7 ? 4 : 10;
    }
    // Every count is below 2^31 and every size below 2^12, so this sum stays
    // far below the 64-bit range; the groups x kinds flags of versions 8-10
    // do not, and are added only when they fit.
    int64_t need = G_ * group + O_ * object + K_ * kind + L_ * line + element_pool_ * element + vertex_pool_ * 8 +
                   name_pool_ * 12 + point_pool_ * 16 + succession_pool_ * 8 + linekind_pool_ * 12;
    if (v >= 8 && v <= 10 && K_ > 0) {
        // Dividing instead of multiplying keeps the test itself from overflowing. When the product
        // would not fit, need is set to the largest value, which the comparison with the remaining
        // bytes then refuses.
        if (G_ > (INT64_MAX - need) / 2 / K_)
            need = INT64_MAX;
        else
            need += G_ * K_ * 2;
    }
    // This bounds the allocations that follow by the size of the file. A few bytes claiming a
    // billion objects fail here instead of asking for the memory.
    if (need > static_cast<int64_t>(in_.Remaining()))
        return Fail("記録の個数（オブジェクトグループ" + std::to_string(G_) + "、オブジェクト" + std::to_string(O_) +
                    "、線種" + std::to_string(K_) + "、ライン" + std::to_string(L_) +
                    "）に対してデータが足りません。");
    // Object and group indexes are int32_t. The limits leave room for the user points, the spare
    // object entry and the extra user-point group.
    if (O_ + U_ >= INT32_MAX || G_ + 1 >= INT32_MAX) return Fail("オブジェクトの数が多すぎます。");
    return true;
}

void Map_Reader::Read_Group_V11(Object_Kind& g) {
    g.Type = in_.Read_Int32();
    g.Name = in_.Read_String();
    g.Shape = in_.Read_Int16();
    g.Mesh = in_.Read_Int32();
    g.Color = in_.Read_Int32();
    g.Edit_Target = in_.Read_Bool();
    g.DefAttr_Num = in_.Read_Int32();
    // The array carries its own length, stored apart from DefAttr_Num, so the two are read
    // independently.
    const int32_t n = Read_Array_Header(in_, 4);
    g.DefAttr.assign(static_cast<std::size_t>(n), DefAttr_Item{});
    for (int32_t i = 0; i < n && in_.ok(); ++i) {
        g.DefAttr[i].Title = in_.Read_String();
        g.DefAttr[i].Unit = in_.Read_String();
    }
    std::vector<bool> use = Read_Bool_Array(in_);
    // An empty stored array leaves the all-false flags that Read_MapFile_ObjGroups prepared, so
    // the group still has one flag per line kind.
    if (!use.empty()) g.Use_LineKind = std::move(use);
    g.Use_ObjGroup = Read_Bool_Array(in_);
}

// Reads the group records and, when there are user points, appends one group for them. It must run
// before the objects, which take the number of that group from ObjectKind_Num.
void Map_Reader::Read_MapFile_ObjGroups(Map_Data& st) {
    const int v = v_;
    const int32_t G = static_cast<int32_t>(G_);
    const int32_t K = static_cast<int32_t>(K_);
    // The additional group goes last, at index G, so the stored group numbers stay valid without
    // renumbering.
    const int32_t total = G + (U_ >= 1 ? 1 : 0);
    st.Current_Map_Info.ObjectKind_Num = total;
    st.ObjectKind_Data.assign(static_cast<std::size_t>(total), Object_Kind{});
    for (Object_Kind& g : st.ObjectKind_Data)
        if (K > 0) g.Use_LineKind.assign(static_cast<std::size_t>(K), false);
    for (int32_t i = 0; i < G && in_.ok(); ++i) {
        Object_Kind& g = st.ObjectKind_Data[i];
        if (v >= 11) {
            Read_Group_V11(g);
            continue;
        }
        g.Type = ObjGroup_Normal;
        g.Name = in_.Read_String();
        g.Mesh = -1;
        if (v <= 5) {
            g.Shape = -1;
        } else if (v <= 7) {
            const int32_t flag = in_.Read_Int32();
            // Only the low 16 bits count: 0xFFFF there gives shape 1, anything else gives -1. A
            // stored -1 gives 1, while 0 and 0x10000 both give -1.
            g.Shape = static_cast<int16_t>(flag & 0xFFFF) == -1 ? 1 : -1;
        } else {
            g.Shape = in_.Read_Int16();
            if (v == 10) g.Mesh = in_.Read_Int32();
            g.Color = in_.Read_Int32();
            g.Edit_Target = in_.Read_Bool();
        }
    }
    // Versions up to 7 store neither color nor line-kind flags. The color is chosen from the
    // group's index, and every line kind is allowed.
    if (v <= 7) {
        for (int32_t i = 0; i < G; ++i) {
            st.ObjectKind_Data[i].Color = Get_ObjectGroup_Color(i);
            // At least one flag is kept even when the file has no line kinds.
            st.ObjectKind_Data[i].Use_LineKind.assign(static_cast<std::size_t>(std::max(K, 1)), true);
        }
    } else if (v <= 10) {
        // The flags stand behind all the group records as one block, group by group, so they need
        // a second pass.
        for (int32_t i = 0; i < G && in_.ok(); ++i) {
            std::vector<bool>& f = st.ObjectKind_Data[i].Use_LineKind;
            f.assign(static_cast<std::size_t>(std::max(K, 1)), false);
            for (int32_t k = 0; k < K; ++k) f[k] = in_.Read_Bool();
        }
    }
    if (U_ >= 1) {
        Object_Kind& g = st.ObjectKind_Data[G];
        // Throws away the flags prepared above, so that the whole group is defined by the lines
        // that follow.
        g = Object_Kind{};
        g.Name = "定義ポイント";
        g.Shape = Shape_Point;
        g.Color = Get_Standard_Color(0);
        g.Use_LineKind.assign(static_cast<std::size_t>(std::max(K, 1)), false);
    }
}

// Mirrors the object part of Write_MapFile_Body. The four counts at the front and the lengths of
// the arrays behind them are stored separately, and both are kept as read.
void Map_Reader::Read_Object_V11(Map_Object& o) {
    o.Kind = in_.Read_Int32();
    o.Name_Num = in_.Read_Int32();
    o.Center_Num = in_.Read_Int32();
    o.Succession_Num = in_.Read_Int32();
    o.Element_Num = in_.Read_Int32();
    o.Shape = in_.Read_Int16();
    o.Edit_Target = in_.Read_Bool();
    o.Rect = Read_Rect(in_);
    o.DefAttr_Data = in_.Read_String();
    int32_t n = Read_Array_Header(in_, 8);
    o.Succession.assign(static_cast<std::size_t>(n), Object_Succession{});
    for (int32_t i = 0; i < n && in_.ok(); ++i) {
        o.Succession[i].Number = in_.Read_Int32();
        o.Succession[i].Date = in_.Read_Int32();
    }
    n = Read_Array_Header(in_, 12);
    o.Names.assign(static_cast<std::size_t>(n), Object_Name_Time{});
    for (int32_t i = 0; i < n && in_.ok(); ++i) {
        Object_Name_Time& e = o.Names[i];
        e.Name1 = in_.Read_String();
        e.Name2 = in_.Read_String();
        e.Start = in_.Read_Int32();
        e.End = in_.Read_Int32();
    }
    n = Read_Array_Header(in_, 16);
    o.Center.assign(static_cast<std::size_t>(n), CenterPoint_Time{});
    for (int32_t i = 0; i < n && in_.ok(); ++i) {
        CenterPoint_Time& c = o.Center[i];
        c.X = in_.Read_Single();
        c.Y = in_.Read_Single();
        c.Start = in_.Read_Int32();
        c.End = in_.Read_Int32();
    }
    // The smallest element is 10 bytes: number, span count and the two-byte header of an empty
    // span array.
    n = Read_Array_Header(in_, 10);
    o.Element.assign(static_cast<std::size_t>(n), Object_Element{});
    for (int32_t i = 0; i < n && in_.ok(); ++i) {
        Object_Element& e = o.Element[i];
        e.Number = in_.Read_Int32();
        e.Span_Num = in_.Read_Int32();
        const int32_t s = Read_Array_Header(in_, 8);
        e.Span.assign(static_cast<std::size_t>(s), Time_Span{});
        for (int32_t k = 0; k < s && in_.ok(); ++k) {
            e.Span[k].Start = in_.Read_Int32();
            e.Span[k].End = in_.Read_Int32();
        }
    }
}

// Reads the object records and, for versions 8 to 10, the three pools behind them. Elements of old
// versions are still missing on return; Read_MapFile_Lines adds them.
void Map_Reader::Read_MapFile_Objects(Map_Data& st) {
    const int v = v_;
    const int32_t O = static_cast<int32_t>(O_);
    const int32_t total = O + U_;
    st.Current_Map_Info.Object_Num = total;
    const int32_t user_group = st.Current_Map_Info.ObjectKind_Num - 1;
    // The copied user points still carry a group number of the current map, which means nothing
    // among the groups just read. With no user points the loop does not run and the number is not
    // used.
    for (int32_t i = 0; i < U_; ++i) st.Object_Data[i].Kind = user_group;
    if (v <= 10) object_pools_.assign(static_cast<std::size_t>(O), Object_Pools{});
    for (int32_t j = 0; j < O && in_.ok(); ++j) {
        Map_Object& o = st.Object_Data[U_ + j];
        // Has to come first: the old layouts below write to Names[0] and Center[0], so they rely
        // on one entry being there already.
        Init_Object(o);
        if (v >= 11) {
            Read_Object_V11(o);
            continue;
        }
        Object_Pools& pools = object_pools_[j];
        o.Edit_Target = false;
        if (v <= 7) {
            o.Names[0].Name1 = in_.Read_String();
            o.Kind = v == 7 ? in_.Read_Int32() : in_.Read_Int16();
            o.Shape = in_.Read_Int16();
            float x = 0, y = 0;
            // Version 1 stores the position ahead of the element reference, later versions behind
            // it. The coordinates are held in locals so that both orders end in the same
            // assignments.
            if (v <= 1) {
                x = in_.Read_Single();
                y = in_.Read_Single();
                pools.elements.count = in_.Read_Int16();
                pools.elements.start = in_.Read_Int16();
            } else {
                pools.elements.count = v == 7 ? in_.Read_Int32() : in_.Read_Int16();
                // The pool position widens to 32 bits in version 4 and the count only in version
                // 7, so the two are chosen by different tests.
                pools.elements.start = v <= 3 ? in_.Read_Int16() : in_.Read_Int32();
                x = in_.Read_Single();
                y = in_.Read_Single();
                // Versions 5 to 7 keep the dates of the name as YYYYMMDD numbers. Versions 2 to 4
                // have none, and what Init_Object set remains.
                if (v >= 5) {
                    o.Names[0].Start = YYYYMMDD_to_Date(in_.Read_Int32());
                    o.Names[0].End = YYYYMMDD_to_Date(in_.Read_Int32());
                }
                in_.Read_Int16();
            }
            o.Rect = Read_Rect(in_);
            o.Center[0].X = x;
            o.Center[0].Y = y;
            o.Element_Num = pools.elements.count;
        } else {
            // All four counts come first, then all four positions, so count and start of one pool
            // are not neighbours in the file.
            o.Kind = in_.Read_Int32();
            pools.names.count = in_.Read_Int32();
            pools.points.count = in_.Read_Int32();
            pools.successions.count = in_.Read_Int32();
            pools.elements.count = in_.Read_Int32();
            pools.names.start = in_.Read_Int32();
            pools.points.start = in_.Read_Int32();
            pools.successions.start = in_.Read_Int32();
            pools.elements.start = in_.Read_Int32();
            o.Shape = in_.Read_Int16();
            in_.Read_Int16();
            o.Rect = Read_Rect(in_);
            o.Name_Num = pools.names.count;
            o.Center_Num = pools.points.count;
            o.Succession_Num = pools.successions.count;
            o.Element_Num = pools.elements.count;
        }
    }
    if (!in_.ok() || v >= 11) return;

    if (v <= 7)
        for (int32_t i = U_; i < total; ++i) {
            Map_Object& o = st.Object_Data[i];
            // A point object's rectangle is shrunk to its representative point, whatever the file
            // had stored.
            if (o.Shape == Shape_Point) o.Rect = Rect_Data{o.Center[0].X, o.Center[0].Y, o.Center[0].X, o.Center[0].Y};
        }
    if (v >= 8) {
        // A pool is read completely even if no object refers to parts of it, because the next one
        // begins right behind it. Check_Sizes has already bounded its size.
        std::vector<Object_Name_Time> names(static_cast<std::size_t>(name_pool_));
        for (Object_Name_Time& e : names) {
            if (!in_.ok()) break;
            e.Name1 = in_.Read_String();
            e.Name2 = in_.Read_String();
            e.Start = in_.Read_Int32();
            e.End = in_.Read_Int32();
        }
        std::vector<CenterPoint_Time> points(static_cast<std::size_t>(point_pool_));
        for (CenterPoint_Time& c : points) {
            if (!in_.ok()) break;
            c.X = in_.Read_Single();
            c.Y = in_.Read_Single();
            c.Start = in_.Read_Int32();
            c.End = in_.Read_Int32();
        }
        std::vector<Object_Succession> successions(static_cast<std::size_t>(succession_pool_));
        for (Object_Succession& s : successions) {
            if (!in_.ok()) break;
            s.Number = in_.Read_Int32();
            s.Date = in_.Read_Int32();
        }
        if (!in_.ok()) return;
        for (int32_t j = 0; j < O; ++j) {
            Map_Object& o = st.Object_Data[U_ + j];
            const Object_Pools& p = object_pools_[j];
            // Each reference is checked before the iterators are formed, since a wrong start or
            // count would copy from outside the pool.
            if (!Take_Pool(p.names, name_pool_, "名前") || !Take_Pool(p.points, point_pool_, "代表点") ||
                !Take_Pool(p.successions, succession_pool_, "継承"))
                return;
            // With a count of 0 the object keeps what Init_Object gave it. With start 3 and count
            // 2 it gets copies of entries 3 and 4; several objects may refer to the same entries.
            if (p.names.count > 0)
                o.Names.assign(names.begin() + p.names.start, names.begin() + p.names.start + p.names.count);
            if (p.points.count > 0)
                o.Center.assign(points.begin() + p.points.start, points.begin() + p.points.start + p.points.count);
            if (p.successions.count > 0)
                o.Succession.assign(successions.begin() + p.successions.start,
                                    successions.begin() + p.successions.start + p.successions.count);
        }
    }
    // Old files without the time-space flag stored 0 for the open bounds of
    // representative points.
    if (v >= 5 && v <= 8 && !st.Current_Map_Info.Time_Mode)
        for (int32_t i = U_; i < total; ++i) {
            Map_Object& o = st.Object_Data[i];
            // Center_Num comes from the file in version 8, so the size of the vector limits the
            // loop as well.
            for (int32_t k = 0; k < o.Center_Num && k < static_cast<int32_t>(o.Center.size()); ++k) {
                // -1 is the mark for an open bound; a 0 left here would be taken as a date.
                if (o.Center[k].Start == 0) o.Center[k].Start = -1;
                if (o.Center[k].End == 0) o.Center[k].End = -1;
            }
        }
}

// Accepts a reference if it is empty or lies wholly inside the pool, and otherwise records a
// message built from the given name. For a pool of 10, start 8 with count 2 passes and with count
// 3 fails.
bool Map_Reader::Take_Pool(const Pool_Ref& r, int64_t pool_size, const char* what) {
    if (r.count < 0) return Fail(std::string(what) + "の個数が正しくありません。");
    if (r.count == 0) return true;
    // The sum is made in 64 bits, because two large int32_t values could overflow and slip under
    // the limit.
    if (r.start < 0 || int64_t{r.start} + r.count > pool_size)
        return Fail(std::string(what) + "の位置（" + std::to_string(r.start) + "から" + std::to_string(r.count) +
                    "個）がデータの範囲を超えています。");
    return true;
}

void Map_Reader::Read_LineKind_V11(Line_Kind& k) {
    k.Name = in_.Read_String();
    k.Pattern_Num = in_.Read_Int32();
    int32_t n = Read_Array_Header(in_, 6);
    k.Pattern_Link.assign(static_cast<std::size_t>(n), Pattern_Link_Item{});
    for (int32_t i = 0; i < n && in_.ok(); ++i) {
        k.Pattern_Link[i].ObjGroup = in_.Read_Int32();
        k.Pattern_Link[i].Layer_Only = in_.Read_Bool();
    }
    // From here on n is the number of patterns, which is what the test at the end refers to.
    n = Read_Array_Header(in_, Line_Pattern_Image_Bytes);
    k.Pattern.assign(static_cast<std::size_t>(n), Line_Pattern{});
    for (int32_t i = 0; i < n && in_.ok(); ++i) Read_Line_Pattern(in_, k.Pattern[i]);
    k.Mesh = in_.Read_Int32();
    k.Edit_Target = in_.Read_Bool();
    // A line kind without a pattern gets the default one, so at least one pattern is always there.
    // The stored mesh number is overridden as well, but it still had to be read to keep the
    // position.
    if (n == 0) {
        k.Pattern.assign(1, presets_.Default_Line_Pattern);
        k.Pattern_Num = 1;
        k.Mesh = -1;
    }
}

void Map_Reader::Read_Line_V11(Map_Line& l) {
    l.Point_Num = in_.Read_Int32();
    l.End_Connect = in_.Read_Int16();
    l.Use_Num = in_.Read_Int32();
    l.Rect = Read_Rect(in_);
    l.Kind_Num = in_.Read_Int32();
    l.Edit_Target = in_.Read_Bool();
    l.Work_Flag = in_.Read_Bool();
    int32_t n = Read_Array_Header(in_, 12);
    l.Kind.assign(static_cast<std::size_t>(n), LineKind_Time{});
    for (int32_t i = 0; i < n && in_.ok(); ++i) {
        l.Kind[i].Kind = in_.Read_Int32();
        l.Kind[i].Start = in_.Read_Int32();
        l.Kind[i].End = in_.Read_Int32();
    }
    // The length of the points array is independent of Point_Num, which was read at the start of
    // the record.
    n = Read_Array_Header(in_, 8);
    l.Points.resize(static_cast<std::size_t>(n));
    for (int32_t i = 0; i < n && in_.ok(); ++i) {
        l.Points[i].X = in_.Read_Single();
        l.Points[i].Y = in_.Read_Single();
    }
}

// Reads four parts in the order they have in the file: the element pool, the line kinds, the lines
// and the line-kind pool. The first and the last exist only in some old versions.
void Map_Reader::Read_MapFile_Lines(Map_Data& st) {
    const int v = v_;
    const int32_t K = static_cast<int32_t>(K_);
    const int32_t L = static_cast<int32_t>(L_);
    // 1. element pool (old versions)
    if (v <= 10) {
        std::vector<Object_Element> pool(static_cast<std::size_t>(element_pool_));
        for (Object_Element& e : pool) {
            if (!in_.ok()) break;
            if (v <= 1) {
                e.Number = in_.Read_Int16();
            } else if (v <= 7) {
                e.Number = in_.Read_Int32();
            } else {
                // From version 8 an element has time spans, stored as text: the numbers, separated
                // by tabs, are start and end in turn. Span_Num 2 with the text 10, 20, 30, 40
                // gives the spans 10 to 20 and 30 to 40.
                e.Number = in_.Read_Int32();
                e.Span_Num = in_.Read_Int32();
                // Taken before the text is read, so that the error message can say where the
                // faulty text begins.
                const std::size_t at = in_.Position();
                const std::string text = in_.Read_String();
                if (!in_.ok()) break;
                // With no spans the text is ignored, whatever it holds, and a negative number is
                // brought to 0.
                if (e.Span_Num < 1) {
                    e.Span_Num = 0;
                    continue;
                }
                std::vector<int32_t> values;
                const char* p = text.c_str();
                // Reading stops once enough numbers are there, so surplus text does no harm. The
                // doubling is done in 64 bits, since Span_Num comes straight from the file.
                while (*p && static_cast<int64_t>(values.size()) < int64_t{e.Span_Num} * 2) {
                    char* endp = nullptr;
                    const double d = std::strtod(p, &endp);
                    // Stops when there is no number at this place, or when it is NaN or too large
                    // for int32_t. The values are then too few, which is reported below.
                    if (endp == p || !(std::fabs(d) < 2.1e9)) break;
                    values.push_back(static_cast<int32_t>(std::nearbyint(d)));
                    p = endp;
                    // strtod skips leading white space itself, so blanks also separate numbers,
                    // and an empty field between two tabs is passed over rather than read as 0.
                    if (*p == '\t') ++p;
                }
                if (static_cast<int64_t>(values.size()) < int64_t{e.Span_Num} * 2) {
                    Fail("使用期間の文字列（" + std::to_string(at) + "バイト目）が正しくありません。");
                    break;
                }
                // Sized only after the text has supplied all the values, so a huge Span_Num fails
                // above without a large allocation.
                e.Span.resize(static_cast<std::size_t>(e.Span_Num));
                for (int32_t k = 0; k < e.Span_Num; ++k) e.Span[k] = Time_Span{values[2 * k], values[2 * k + 1]};
            }
        }
        if (!in_.ok()) return;
        for (std::size_t j = 0; j < object_pools_.size(); ++j) {
            Map_Object& o = st.Object_Data[U_ + j];
            const Pool_Ref& r = object_pools_[j].elements;
            // A negative element count is treated as 0 here, whereas for the other pools Take_Pool
            // turns a negative count into a failure.
            if (r.count <= 0) {
                o.Element_Num = std::max(r.count, 0);
                continue;
            }
            if (!Take_Pool(r, element_pool_, "要素")) return;
            o.Element.assign(pool.begin() + r.start, pool.begin() + r.start + r.count);
        }
    }

    // 2. line kinds
    st.Current_Map_Info.LineKind_Num = K;
    // One spare entry follows the real ones, as in Object_Data and Line_Data. Loops must therefore
    // use the counts in Current_Map_Info and not the size of the vector.
    st.LineKind_Data.assign(static_cast<std::size_t>(K) + 1, Line_Kind{});
    for (int32_t i = 0; i < K && in_.ok(); ++i) {
        Line_Kind& k = st.LineKind_Data[i];
        if (v >= 11) {
            Read_LineKind_V11(k);
            continue;
        }
        k.Name = in_.Read_String();
        Line_Pattern pattern;
        if (v <= 8) {
            Old_Line_Pattern old;
            if (v <= 1) {
                const int16_t code = in_.Read_Int16();
                const int16_t color = in_.Read_Int16();
                old = Convert_Old_LineWidth(code);
                // Set after the width conversion, which assigns the whole of old and would
                // overwrite the color.
                old.Color = Get_Standard_Color(color);
                // A negative color means that the number is not a standard color. ok() is tested
                // first so that a read failure is not blamed on the color.
                if (in_.ok() && old.Color < 0) {
                    Fail("線種「" + k.Name + "」の色番号" + std::to_string(color) + "が正しくありません。");
                    break;
                }
            } else {
                old.Preset = in_.Read_Int16();
                old.Width = in_.Read_Single();
                old.Color = in_.Read_Int32();
                in_.Read_Int16();
            }
            // Versions up to 8 store only a preset number with width and color; the presets supply
            // the rest of the pattern. An unknown number ends the reading with a message naming
            // the line kind.
            if (in_.ok() && !Convert_Old_LinePattern(presets_, old, pattern)) {
                Fail("線種「" + k.Name + "」の線種番号" + std::to_string(old.Preset) + "が正しくありません。");
                break;
            }
        } else {
            Read_Line_Pattern(in_, pattern);
        }
        k.Mesh = -1;
        if (v == 10) k.Mesh = in_.Read_Int32();
        // Another dropped value. Versions 2 to 8 have theirs behind the color and were dealt with
        // above.
        if (v >= 9) in_.Read_Int16();
        k.Pattern_Num = 1;
        k.Pattern.assign(1, pattern);
        k.Pattern_Link.assign(1, Pattern_Link_Item{});
        k.Edit_Target = false;
    }
    if (!in_.ok()) return;

    // 3. lines
    st.Current_Map_Info.Line_Num = L;
    st.Line_Data.assign(static_cast<std::size_t>(L) + 1, Map_Line{});
    if (v <= 10) {
        line_vertices_.assign(static_cast<std::size_t>(L), Pool_Ref{});
        line_kinds_.assign(static_cast<std::size_t>(L), Pool_Ref{});
    }
    for (int32_t i = 0; i < L && in_.ok(); ++i) {
        Map_Line& l = st.Line_Data[i];
        Init_Line(l);
        if (v >= 11) {
            Read_Line_V11(l);
            continue;
        }
        if (v <= 7) {
            int32_t kind;
            // Version 7 widens kind, vertex count and use count to 32 bits. The Int32 at the end
            // of the record exists from version 2 and is dropped.
            if (v <= 6) {
                kind = in_.Read_Int16();
                line_vertices_[i].count = in_.Read_Int16();
                line_vertices_[i].start = in_.Read_Int32();
                l.End_Connect = in_.Read_Int16();
                l.Use_Num = in_.Read_Int16();
                l.Rect = Read_Rect(in_);
                if (v >= 2) in_.Read_Int32();
            } else {
                kind = in_.Read_Int32();
                line_vertices_[i].count = in_.Read_Int32();
                line_vertices_[i].start = in_.Read_Int32();
                l.End_Connect = in_.Read_Int16();
                l.Use_Num = in_.Read_Int32();
                l.Rect = Read_Rect(in_);
                in_.Read_Int32();
            }
            l.Kind_Num = 1;
            // Up to version 7 a line has exactly one kind and no dates, so it becomes a single
            // entry with both bounds open.
            l.Kind.assign(1, LineKind_Time{kind, -1, -1});
        } else {
            line_vertices_[i].count = in_.Read_Int32();
            line_vertices_[i].start = in_.Read_Int32();
            l.End_Connect = in_.Read_Int16();
            l.Use_Num = in_.Read_Int32();
            l.Rect = Read_Rect(in_);
            line_kinds_[i].count = in_.Read_Int32();
            line_kinds_[i].start = in_.Read_Int32();
            in_.Read_Int32();
            l.Kind_Num = line_kinds_[i].count;
        }
        // Taken over unchecked for now; Read_Vertex_Pool refuses a negative count before any
        // points are copied.
        l.Point_Num = line_vertices_[i].count;
        l.Edit_Target = false;
        l.Work_Flag = false;
    }
    if (!in_.ok()) return;

    // 4. line-kind pool (versions 8-10)
    if (v >= 8 && v <= 10) {
        std::vector<LineKind_Time> pool(static_cast<std::size_t>(linekind_pool_));
        for (LineKind_Time& e : pool) {
            if (!in_.ok()) break;
            e.Kind = in_.Read_Int32();
            e.Start = in_.Read_Int32();
            e.End = in_.Read_Int32();
        }
        if (!in_.ok()) return;
        for (int32_t i = 0; i < L; ++i) {
            const Pool_Ref& r = line_kinds_[i];
            // Checked for every line, even an empty one, so that a negative count fails the file.
            if (!Take_Pool(r, linekind_pool_, "ラインの線種")) return;
            if (r.count > 0) st.Line_Data[i].Kind.assign(pool.begin() + r.start, pool.begin() + r.start + r.count);
        }
    }
}

// Last part of the old layouts. The pool is read whole, and then each line gets its own copy of
// its points.
void Map_Reader::Read_Vertex_Pool(Map_Data& st) {
    std::vector<Point_Data> pool(static_cast<std::size_t>(vertex_pool_));
    for (Point_Data& p : pool) {
        if (!in_.ok()) return;
        p.X = in_.Read_Single();
        p.Y = in_.Read_Single();
    }
    if (!in_.ok()) return;
    for (std::size_t i = 0; i < line_vertices_.size(); ++i) {
        const Pool_Ref& r = line_vertices_[i];
        if (!Take_Pool(r, vertex_pool_, "ラインの座標")) return;
        Map_Line& l = st.Line_Data[i];
        // Even a line without vertices gets one zero point, while its Point_Num stays 0;
        // Points.size() can thus be larger than Point_Num.
        l.Points.assign(static_cast<std::size_t>(std::max(r.count, 1)), Point_Data{});
        for (int32_t k = 0; k < r.count; ++k) l.Points[k] = pool[static_cast<std::size_t>(r.start) + k];
    }
}

// Brings what the file stored into line with the map's counts, then checks
// every reference.
bool Map_Reader::Finish(Map_Data& st) {
    Map_Info& h = st.Current_Map_Info;
    // G includes the appended user-point group, and K is the number of line kinds without the
    // spare entry.
    const int32_t K = h.LineKind_Num, G = h.ObjectKind_Num;
    for (Object_Kind& g : st.ObjectKind_Data) {
        // Missing flags are added as false and surplus ones are cut off, so the flags can be
        // indexed by line kind.
        if (K > 0 && static_cast<int32_t>(g.Use_LineKind.size()) != K)
            g.Use_LineKind.resize(static_cast<std::size_t>(K), false);
        // The user-point group was added at the end, so the stored flags keep their places and the
        // new group's flag is false.
        if (g.Type == ObjGroup_Aggregated && static_cast<int32_t>(g.Use_ObjGroup.size()) != G)
            g.Use_ObjGroup.resize(static_cast<std::size_t>(G), false);
    }
    // Stored object numbers count from the first stored object; with user
    // points in front they move up with the objects.
    if (U_ > 0)
        for (int32_t i = U_; i < h.Object_Num; ++i) {
            Map_Object& o = st.Object_Data[i];
            const bool aggregated =
                o.Kind >= 0 && o.Kind < G && st.ObjectKind_Data[o.Kind].Type == ObjGroup_Aggregated;
            // Only elements of objects in aggregated groups are moved, while successions are moved
            // for every stored object. With 3 user points, stored number 5 becomes 8. Numbers
            // outside the stored range are left as they are, and the limit in Check_Sizes keeps
            // the sum within int32_t.
            if (aggregated)
                for (Object_Element& e : o.Element)
                    if (e.Number >= 0 && e.Number < O_) e.Number += U_;
            for (Object_Succession& s : o.Succession)
                if (s.Number >= 0 && s.Number < O_) s.Number += U_;
        }
    // These files have no time flag, so it is derived from the dates, which must be in their final
    // form by now.
    if (v_ <= 7) h.Time_Mode = Check_Time_Data(st);
    // Needs the finished objects and lines, so it cannot be done when the header is read.
    if (v_ <= 9) Get_Map_Rect(st, h.Extent);

    // Runs last because it has to see the padded flags and the shifted numbers. Only the first
    // problem goes into the message.
    std::vector<std::string> problems = Validate_MapData(st);
    if (!problems.empty()) return Fail("地図の内容に矛盾があります（" + problems.front() + "）。");
    return true;
}

bool Map_Reader::Read(Map_Data& st, std::string& message) {
    // Copied before the header is read, so that settings missing from an old version have a value.
    st.Current_Map_Info = current_.Current_Map_Info;
    st.Map_Compass = current_.Map_Compass;
    st.Map_Precision = current_.Map_Precision;
    st.UserPoint_Num = U_;
    // The user points are the first U_ objects of the current map, so there must be at least that
    // many. This failure sets the message directly and gets no damaged-file prefix.
    if (U_ < 0 || U_ > static_cast<int64_t>(current_.Object_Data.size())) {
        message = "定義ポイントの数が正しくありません。";
        return false;
    }
    bool ok = Read_MapFile_Header(st) && Check_Sizes();
    if (ok) {
        // Allocated only after Check_Sizes has passed, with one spare entry at the end.
        st.Object_Data.assign(static_cast<std::size_t>(O_ + U_) + 1, Map_Object{});
        for (int32_t i = 0; i < U_; ++i) st.Object_Data[i] = current_.Object_Data[i];
        // The steps follow the order of the file, and each starts where the last one stopped, so
        // none can be moved or left out.
        Read_MapFile_ObjGroups(st);
        if (in_.ok()) Read_MapFile_Objects(st);
        if (in_.ok()) Read_MapFile_Lines(st);
        if (in_.ok() && v_ <= 10) Read_Vertex_Pool(st);
        ok = in_.ok() && Finish(st);
    }
    if (!ok) {
        // The steps report only through the binary reader; here their error becomes the message
        // for the caller.
        message = in_.Error();
        if (message != MapFile_Too_New_Message) message = std::string(Damaged_Prefix) + "\r\n" + message;
    }
    return ok;
}

}  // namespace

// ---- style images (public) ------------------------------------------------------

void Write_Line_Pattern(Binary_Writer& out, const Line_Pattern& p, std::string_view owner) {
    Write_Stroke(out, p.Main);
    out.Write_Bool(p.Cross.On);
    // As with the broken parts, the number of cross parts is not stored; both sides loop over the
    // fixed parts in the structure.
    for (const Cross_Part& c : p.Cross.Part) {
        out.Write_Bool(c.Use);
        out.Write_Int16(c.Kind);
        out.Write_Single(c.Length);
        out.Write_Single(c.Width);
        out.Write_Int32(c.Color);
        out.Write_Single(c.Interval);
        Write_Cross_Mark(out, c.Mark, owner);
    }
    out.Write_Bool(p.Parallel.On);
    out.Write_Single(p.Parallel.Distance);
    out.Write_Bool(p.Parallel.Fill_On);
    out.Write_Int32(p.Parallel.Fill_Color);
    out.Write_Bool(p.Parallel.Center_On);
    out.Write_Bool(p.Parallel.Center_Same);
    Write_Stroke(out, p.Parallel.Center);
    out.Write_Int32(p.Edge.Cap);
    out.Write_Int32(p.Edge.Join);
    out.Write_Single(p.Edge.Miter_Limit);
}

// Reads into an existing pattern and assigns every field the writer stores. The cross parts, the
// fill and the center line are present even when their switch is off, so they are read regardless.
void Read_Line_Pattern(Binary_Reader& in, Line_Pattern& p) {
    Read_Stroke(in, p.Main);
    p.Cross.On = in.Read_Bool();
    for (Cross_Part& c : p.Cross.Part) {
        c.Use = in.Read_Bool();
        c.Kind = in.Read_Int16();
        c.Length = in.Read_Single();
        c.Width = in.Read_Single();
        c.Color = in.Read_Int32();
        c.Interval = in.Read_Single();
        Read_Cross_Mark(in, c.Mark);
    }
    p.Parallel.On = in.Read_Bool();
    p.Parallel.Distance = in.Read_Single();
    p.Parallel.Fill_On = in.Read_Bool();
    p.Parallel.Fill_Color = in.Read_Int32();
    p.Parallel.Center_On = in.Read_Bool();
    p.Parallel.Center_Same = in.Read_Bool();
    Read_Stroke(in, p.Parallel.Center);
    p.Edge.Cap = in.Read_Int32();
    p.Edge.Join = in.Read_Int32();
    p.Edge.Miter_Limit = in.Read_Single();
}

void Write_Tile_Pattern(Binary_Writer& out, const Tile_Pattern& t, std::string_view owner) {
    out.Write_Int16(t.Kind);
    Write_Line_Pattern(out, t.Line, owner);
    out.Write_Single(t.Spacing);
    out.Write_Bool(t.Back_On);
    out.Write_Int32(t.Back_Color);
    Write_Cross_Mark(out, t.Mark, owner);
}

// The nested line pattern and mark are stored whatever Kind says, so all parts are read without a
// test.
void Read_Tile_Pattern(Binary_Reader& in, Tile_Pattern& t) {
    t.Kind = in.Read_Int16();
    Read_Line_Pattern(in, t.Line);
    t.Spacing = in.Read_Single();
    t.Back_On = in.Read_Bool();
    t.Back_Color = in.Read_Int32();
    Read_Cross_Mark(in, t.Mark);
}

void Write_Font_Info(Binary_Writer& out, const Font_Info& f, std::string_view owner) {
    out.Write_Int32(f.Color);
    out.Write_Single(f.Size);
    out.Write_Int16(f.Italic);
    out.Write_Int16(f.Bold);
    out.Write_Int16(f.Underline);
    out.Write_String(f.Face, std::string(owner) + "のフォント名");
    out.Write_Int32(f.Angle);
    // A font contains a background tile and a frame, each with its own line pattern; the owner is
    // handed down so that a bad text deep inside is still reported under the outer name.
    Write_Tile_Pattern(out, f.Background, owner);
    Write_Line_Pattern(out, f.Frame, owner);
}

void Read_Font_Info(Binary_Reader& in, Font_Info& f) {
    f.Color = in.Read_Int32();
    f.Size = in.Read_Single();
    f.Italic = in.Read_Int16();
    f.Bold = in.Read_Int16();
    f.Underline = in.Read_Int16();
    f.Face = in.Read_String();
    f.Angle = in.Read_Int32();
    Read_Tile_Pattern(in, f.Background);
    Read_Line_Pattern(in, f.Frame);
}

// The widest of the style images, holding a tile, a frame and a font that in turn has a tile and a
// frame of its own.
void Write_Mark_Info(Binary_Writer& out, const Mark_Info& m, std::string_view owner) {
    out.Write_Int16(m.Kind);
    out.Write_Int16(m.Shape);
    Write_Tile_Pattern(out, m.Fill, owner);
    Write_Line_Pattern(out, m.Frame, owner);
    out.Write_String(m.Word, std::string(owner) + "の文字");
    Write_Font_Info(out, m.Font, owner);
    out.Write_Int32(m.Picture);
}

void Read_Mark_Info(Binary_Reader& in, Mark_Info& m) {
    m.Kind = in.Read_Int16();
    m.Shape = in.Read_Int16();
    Read_Tile_Pattern(in, m.Fill);
    Read_Line_Pattern(in, m.Frame);
    m.Word = in.Read_String();
    Read_Font_Info(in, m.Font);
    m.Picture = in.Read_Int32();
}

// ---- body -------------------------------------------------------------------

bool Write_MapFile_Body(const Map_Data& map, Binary_Writer& out) {
    const Map_Info& h = map.Current_Map_Info;
    // The version must come first, since both readers choose the layout by it. A new layout also
    // needs changes in Read_MapFile_Header, Check_Sizes and Get_MapFile_Coordinate_Info.
    out.Write_Single(11.0f);
    out.Write_Int32(h.ObjectKind_Num);
    out.Write_Int32(h.Object_Num);
    out.Write_Int32(h.LineKind_Num);
    out.Write_Int32(h.Line_Num);
    out.Write_Single(h.North_Angle);
    out.Write_Single(h.Scale_Value);
    out.Write_String(h.Scale_Unit, "地図の縮尺単位");
    out.Write_String(h.Comment, "地図のコメント");
    out.Write_Bool(h.Time_Mode);
    Write_Rect(out, h.Extent);
    out.Write_Int32(h.Coordinate.System);
    out.Write_Int32(h.Coordinate.Datum);
    out.Write_Int16(h.Coordinate.Zone);
    out.Write_Int32(h.Coordinate.Projection);
    out.Write_Single(h.Coordinate.Center.X);
    out.Write_Single(h.Coordinate.Center.Y);

    const Compass_Setting& c = map.Map_Compass;
    out.Write_Bool(c.Visible);
    out.Write_Single(c.X);
    out.Write_Single(c.Y);
    Write_Mark_Info(out, c.Mark, "方位記号");
    for (const std::string& t : c.Direction_Text) out.Write_String(t, "方位記号の方位の文字");
    Write_Font_Info(out, c.Font, "方位記号の方位の文字");
    out.Write_Int32(map.Map_Precision.Distance_Precision);
    out.Write_Int32(map.Map_Precision.Direction_Precision);

    // This and the following loops run to the counts written in the header, not to the vector
    // sizes, so spare entries are not saved. Each vector must hold at least as many entries as its
    // count says.
    for (int32_t i = 0; i < h.ObjectKind_Num; ++i) {
        const Object_Kind& g = map.ObjectKind_Data[i];
        // Called only when a text is faulty. The name is cut to 60 bytes to keep the message
        // short.
        auto group_name = [&] { return "オブジェクトグループ" + std::to_string(i) + "「" + g.Name.substr(0, 60) + "」"; };
        out.Write_Int32(g.Type);
        Write_Named_Text(out, g.Name, [&] { return "オブジェクトグループ" + std::to_string(i) + "の名前"; });
        out.Write_Int16(g.Shape);
        out.Write_Int32(g.Mesh);
        out.Write_Int32(g.Color);
        out.Write_Bool(g.Edit_Target);
        out.Write_Int32(g.DefAttr_Num);
        Write_Array_Header(out, g.DefAttr.size());
        for (const DefAttr_Item& d : g.DefAttr) {
            Write_Named_Text(out, d.Title, [&] { return group_name() + "の初期属性のタイトル"; });
            Write_Named_Text(out, d.Unit, [&] { return group_name() + "の初期属性の単位"; });
        }
        Write_Bool_Array(out, g.Use_LineKind);
        Write_Bool_Array(out, g.Use_ObjGroup);
    }

    for (int32_t i = 0; i < h.Object_Num; ++i) {
        const Map_Object& o = map.Object_Data[i];
        auto object_name = [&] {
            std::string s = "オブジェクト" + std::to_string(i);
            // An object may have no names, so the list is tested before its first entry is used
            // for the description.
            if (!o.Names.empty() && !o.Names[0].Name1.empty()) s += "「" + o.Names[0].Name1.substr(0, 60) + "」";
            return s;
        };
        out.Write_Int32(o.Kind);
        // The counts are written as they stand in the map, and each array further down also writes
        // its real length.
        out.Write_Int32(o.Name_Num);
        out.Write_Int32(o.Center_Num);
        out.Write_Int32(o.Succession_Num);
        out.Write_Int32(o.Element_Num);
        out.Write_Int16(o.Shape);
        out.Write_Bool(o.Edit_Target);
        Write_Rect(out, o.Rect);
        Write_Named_Text(out, o.DefAttr_Data, [&] { return object_name() + "の初期属性データ"; });
        Write_Array_Header(out, o.Succession.size());
        for (const Object_Succession& s : o.Succession) {
            out.Write_Int32(s.Number);
            out.Write_Int32(s.Date);
        }
        Write_Array_Header(out, o.Names.size());
        for (const Object_Name_Time& n : o.Names) {
            Write_Named_Text(out, n.Name1, [&] { return object_name() + "の名前1"; });
            Write_Named_Text(out, n.Name2, [&] { return object_name() + "の名前2"; });
            out.Write_Int32(n.Start);
            out.Write_Int32(n.End);
        }
        Write_Array_Header(out, o.Center.size());
        for (const CenterPoint_Time& p : o.Center) {
            out.Write_Single(p.X);
            out.Write_Single(p.Y);
            out.Write_Int32(p.Start);
            out.Write_Int32(p.End);
        }
        Write_Array_Header(out, o.Element.size());
        for (const Object_Element& e : o.Element) {
            out.Write_Int32(e.Number);
            out.Write_Int32(e.Span_Num);
            Write_Array_Header(out, e.Span.size());
            for (const Time_Span& s : e.Span) {
                out.Write_Int32(s.Start);
                out.Write_Int32(s.End);
            }
        }
    }

    for (int32_t i = 0; i < h.LineKind_Num; ++i) {
        const Line_Kind& k = map.LineKind_Data[i];
        Write_Named_Text(out, k.Name, [&] { return "線種" + std::to_string(i) + "の名前"; });
        out.Write_Int32(k.Pattern_Num);
        Write_Array_Header(out, k.Pattern_Link.size());
        for (const Pattern_Link_Item& p : k.Pattern_Link) {
            out.Write_Int32(p.ObjGroup);
            out.Write_Bool(p.Layer_Only);
        }
        Write_Array_Header(out, k.Pattern.size());
        const std::string owner = "線種「" + k.Name.substr(0, 60) + "」の線パターン";
        for (const Line_Pattern& p : k.Pattern) Write_Line_Pattern(out, p, owner);
        out.Write_Int32(k.Mesh);
        out.Write_Bool(k.Edit_Target);
    }

    for (int32_t i = 0; i < h.Line_Num; ++i) {
        const Map_Line& l = map.Line_Data[i];
        out.Write_Int32(l.Point_Num);
        out.Write_Int16(l.End_Connect);
        out.Write_Int32(l.Use_Num);
        Write_Rect(out, l.Rect);
        out.Write_Int32(l.Kind_Num);
        out.Write_Bool(l.Edit_Target);
        out.Write_Bool(l.Work_Flag);
        Write_Array_Header(out, l.Kind.size());
        for (const LineKind_Time& k : l.Kind) {
            out.Write_Int32(k.Kind);
            out.Write_Int32(k.Start);
            out.Write_Int32(k.End);
        }
        Write_Array_Header(out, l.Points.size());
        for (const Point_Data& p : l.Points) {
            out.Write_Single(p.X);
            out.Write_Single(p.Y);
        }
    }
    // Nothing is tested while writing; a failure at any point shows only here, so the output must
    // be discarded when this is false.
    return out.ok();
}

// Reads into a separate map and moves the parts over only on success, so a failed read leaves the
// caller's map as it was. The reader uses that map for settings and user points, which is why the
// moves have to wait until Read is done.
bool Read_MapFile_Body(Binary_Reader& in, int32_t user_points, Map_Data& map, std::string& message,
                       const Style_Presets& presets) {
    Map_Data staging;
    Map_Reader reader(in, user_points, map, presets);
    if (!reader.Read(staging, message)) return false;
    map.Current_Map_Info = std::move(staging.Current_Map_Info);
    map.Map_Precision = staging.Map_Precision;
    map.Map_Compass = std::move(staging.Map_Compass);
    map.ObjectKind_Data = std::move(staging.ObjectKind_Data);
    map.Object_Data = std::move(staging.Object_Data);
    map.LineKind_Data = std::move(staging.LineKind_Data);
    map.Line_Data = std::move(staging.Line_Data);
    map.UserPoint_Num = user_points;
    return true;
}

// Gets the coordinate system from the start of a file without loading the map. It returns false,
// leaving info alone, if the file cannot be opened, is too short or has an unusable version.
bool Get_MapFile_Coordinate_Info(const std::string& path, Coordinate_Info& info) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    // The header with its two longest texts fits in 80 KB.
    std::string bytes(80 * 1024, '\0');
    f.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A small file fills only part of the buffer; cutting it to the bytes read lets the reader
    // notice the real end.
    bytes.resize(static_cast<std::size_t>(f.gcount()));
    Binary_Reader in(bytes);
    const float version = in.Read_Single();
    if (!in.ok() || std::isnan(version) || version > 11) return false;
    Coordinate_Info c;
    if (version > 10) {
        // Four Int32 counts and two singles make 24 bytes. After the two texts come the time flag
        // (2) and the extent (16). These steps must follow any change to the header layout.
        in.Skip(24);
        in.Read_String_Bytes();
        in.Read_String_Bytes();
        in.Skip(2 + 16);
    } else if (version == 10) {
        // Version 10 has ten Int32 counts (40) ahead of the two singles (8); the rest up to the
        // coordinates is the same as in version 11.
        in.Skip(40 + 8);
        in.Read_String_Bytes();
        in.Read_String_Bytes();
        in.Skip(2 + 16);
    } else {
        // Older files hold no coordinate system. That counts as success, with -1 meaning not
        // given.
        c.System = -1;
        c.Datum = -1;
        info = c;
        return true;
    }
    c.System = in.Read_Int32();
    c.Datum = in.Read_Int32();
    c.Zone = in.Read_Int16();
    c.Projection = in.Read_Int32();
    c.Center.X = in.Read_Single();
    c.Center.Y = in.Read_Single();
    if (!in.ok()) return false;
    info = c;
    return true;
}
