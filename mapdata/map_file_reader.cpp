// The map file reader: the version rule, the frame of sections that every
// version shares, and the checks before and after the records are read.
#include "mapdata/map_file_reader.h"

#include <algorithm>
#include <cmath>

#include "common/memory_pages.h"
#include "mapdata/map_build.h"
#include "mapdata/map_file.h"
#include "mapdata/map_rect.h"
#include "mapdata/time_query.h"

// Reads a map body of any version up to the current one into a staging Map_Data, and hands it to
// the caller's map only when everything has passed. The header comes first, because it gives the
// version and the counts that size the arrays; then the counts are checked, and groups, objects,
// lines and the vertex pool follow in file order. Every step is skipped once the stream holds an
// error, so a failure deep in a record needs no return value. Fail puts the reason into the
// stream, and Message turns it into the user's text at the end.
const char* const MapFile_Too_New_Message =
    "これは新しい地図ファイルの形式なので、このバージョンでは読みこめません。\r\n"
    "最新のZorvelaをダウンロードして下さい。";

// This text and the one above also serve as markers: Message compares the stream's error with them
// and shows a match without the "damaged" prefix.
const char* const Not_MapFile_Message = "このファイルは地図ファイルではありません。";

namespace {

// Goes in front of the detailed reason, both in Message and in the check for trailing zeros in
// Read_MapFile_Body.
constexpr const char* Damaged_Prefix = "地図ファイルが壊れているか、不完全です。";

}  // namespace

// Sets `version` for Readable and for Newer, and leaves it alone for Not_MapFile. With 11 as the
// current version, 0.5 gives version 1, 11 is readable, 12 is newer and 10.5 is no map file.
MapFile_Version_Kind Classify_MapFile_Version(float stored, int& version) {
    // Versions are whole numbers; a stored value between 0 and 1 is the
    // first layout.  Zero, negatives, NaN and other fractions are no map.
    if (stored > 0 && stored < 1) {
        version = 1;
        return MapFile_Version_Kind::Readable;
    }
    // The range test is negated on purpose: NaN fails both comparisons, so it ends up here too. It
    // also has to stand before the cast below, since converting an out-of-range float to int is
    // undefined.
    if (!(stored >= 1 && stored <= 255) || stored != std::floor(stored)) return MapFile_Version_Kind::Not_MapFile;
    version = static_cast<int>(stored);
    return version <= MapFile_Version ? MapFile_Version_Kind::Readable : MapFile_Version_Kind::Newer;
}

bool Map_Reader::Read_MapFile_Header(Map_Data& st) {
    const float stored = in_.Read_Single();
    if (!in_.ok()) return false;
    // Kept apart from version_, which is 1 both for a stored 0.5 and for a stored 1; Message needs
    // to tell the two apart.
    below_one_ = stored > 0 && stored < 1;
    switch (Classify_MapFile_Version(stored, version_)) {
    case MapFile_Version_Kind::Not_MapFile: return Fail(Not_MapFile_Message);
    case MapFile_Version_Kind::Newer: return Fail(MapFile_Too_New_Message);
    case MapFile_Version_Kind::Readable: break;
    }
    // The version 11 readers return nothing, so a short read in them shows up only in the ok()
    // test at the end; the old header reports its own failure.
    if (version_ >= 11) {
        Read_Header_V11(st.Current_Map_Info);
        Read_Compass_Record(st.Map_Compass);
    } else if (!Read_Header_Old(st)) {
        return false;
    }
    // Versions 1 and 2 go without the precision pair. The reset is needed because Begin has copied
    // the current map's precision into st.
    if (version_ <= 2) {
        st.Map_Precision = Map_Precision_Info{};
    } else {
        st.Map_Precision.Distance_Precision = in_.Read_Int32();
        st.Map_Precision.Direction_Precision = in_.Read_Int32();
    }
    return in_.ok();
}

// Before anything is allocated: the stored counts must fit in the bytes
// that follow the header, at the smallest size each record can have.
bool Map_Reader::Check_Sizes(int64_t bytes_after) {
    const int v = version_;
    const int64_t G = stored_groups_, O = stored_objects_, K = stored_line_kinds_, L = stored_lines_;
    // Negative counts must go before the sum: a negative count would lower `need` and let too
    // large a partner through, and later it would be cast to a huge size_t.
    for (int64_t c : {G, O, K, L, element_pool_.size, vertex_pool_.size, name_pool_.size, point_pool_.size,
                      succession_pool_.size, line_kind_pool_.size})
        if (c < 0) return Fail("データの個数" + std::to_string(c) + "が正しくありません。");
    int64_t group = 0, object = 0, kind = 0, line = 0, element = 0;
    // A version 11 record is smallest with its texts and arrays empty, 2 bytes each. A line then
    // has 34 bytes of fixed fields and two empty arrays, 38 in all. A field added to a record
    // changes these numbers. The element size stays 0 here because elements lie inside the
    // objects.
    if (v >= 11) {
        group = 28, object = 50, kind = 16, line = 38;
    } else {
        group = v <= 5 ? 2 : v <= 7 ? 6 : v <= 9 ? 10 : 14;
        object = v <= 1 ? 34 : v <= 3 ? 36 : v == 4 ? 38 : v <= 6 ? 46 : v == 7 ? 50 : 56;
        kind = v <= 1 ? 6 : v <= 8 ? 14 : v == 9 ? 2 + 482 + 2 : 2 + 482 + 4 + 2;
        line = v <= 1 ? 28 : v <= 6 ? 32 : v == 7 ? 38 : 42;
        element = v <= 1 ? 2 : v <= 7 ? 4 : 10;
    }
    // Every count is below 2^31 and every size below 2^12, so this sum stays
    // far below the 64-bit range; the groups x kinds flags of versions 8-10
    // do not, and are added only when they fit.
    int64_t need = G * group + O * object + K * kind + L * line + element_pool_.size * element + vertex_pool_.size * 8 +
                   name_pool_.size * 12 + point_pool_.size * 16 + succession_pool_.size * 8 + line_kind_pool_.size * 12;
    // Each flag takes 2 bytes. Dividing the room that is left by 2 and by K tests the product
    // without computing it; if it would overflow, INT64_MAX stands in and fails the next test.
    if (v >= 8 && v <= 10 && K > 0) {
        if (G > (INT64_MAX - need) / 2 / K)
            need = INT64_MAX;
        else
            need += G * K * 2;
    }
    if (need > bytes_after)
        return Fail("記録の個数（オブジェクトグループ" + std::to_string(G) + "、オブジェクト" + std::to_string(O) +
                    "、線種" + std::to_string(K) + "、ライン" + std::to_string(L) + "）に対してデータが足りません。");
    if (O + user_points_ >= INT32_MAX || G + 1 >= INT32_MAX) return Fail("オブジェクトの数が多すぎます。");
    return true;
}

// The group for user points exists only when there are any, and comes last so that the stored
// groups keep their numbers: with 5 stored groups and 3 user points, ObjectKind_Num is 6 and the
// extra group is number 5.
void Map_Reader::Read_MapFile_ObjGroups(Map_Data& st) {
    const int32_t G = static_cast<int32_t>(stored_groups_);
    const int32_t K = static_cast<int32_t>(stored_line_kinds_);
    const int32_t total = G + (user_points_ >= 1 ? 1 : 0);
    st.Current_Map_Info.ObjectKind_Num = total;
    st.ObjectKind_Data.assign(static_cast<std::size_t>(total), Object_Kind{});
    // Gives every group one false flag per line kind, which stays in force when a version 11
    // record brings an empty list.
    for (Object_Kind& g : st.ObjectKind_Data)
        if (K > 0) g.Use_LineKind.assign(static_cast<std::size_t>(K), false);
    if (version_ >= 11) {
        for (int32_t i = 0; i < G && in_.ok(); ++i) Read_Group_V11(st.ObjectKind_Data[i]);
    } else {
        Read_Groups_Old(st);
    }
    if (user_points_ >= 1) {
        Object_Kind& g = st.ObjectKind_Data[G];
        g = Object_Kind{};
        g.Name = "定義ポイント";
        g.Shape = Shape_Point;
        g.Color = Get_Standard_Color(0);
        // Holds at least one flag, even in a map without line kinds.
        g.Use_LineKind.assign(static_cast<std::size_t>(std::max(K, 1)), false);
    }
}

// User points take the front of Object_Data and stored object j goes to user_points_ + j. Read has
// already copied the user points there; here only their Kind is redirected to the last group,
// whose number depends on this file.
void Map_Reader::Read_MapFile_Objects(Map_Data& st) {
    const int32_t O = static_cast<int32_t>(stored_objects_);
    st.Current_Map_Info.Object_Num = O + user_points_;
    const int32_t user_group = st.Current_Map_Info.ObjectKind_Num - 1;
    for (int32_t i = 0; i < user_points_; ++i) st.Object_Data[i].Kind = user_group;
    // Old object records name their entries only as ranges in shared pools. The ranges wait here
    // until all records are in and the pools can be read.
    if (version_ <= 10) object_ranges_.assign(static_cast<std::size_t>(O), Object_Ranges{});
    for (int32_t j = 0; j < O && in_.ok(); ++j) {
        Map_Object& o = st.Object_Data[user_points_ + j];
        // A version 11 record gives every field and array of the object.
        if (version_ >= 11) {
            Read_Object_V11(o);
        } else {
            Init_Object(o);
            Read_Object_Old(o, object_ranges_[j]);
        }
    }
    if (in_.ok() && version_ <= 10) Read_Object_Pools(st);
}

void Map_Reader::Read_MapFile_Lines(Map_Data& st) {
    const int v = version_;
    const int32_t K = static_cast<int32_t>(stored_line_kinds_);
    const int32_t L = static_cast<int32_t>(stored_lines_);
    // In old versions the element pool is read between the objects and the line kinds, so it has
    // to be consumed before the next section.
    if (v <= 10) {
        Read_Element_Pool(st);
        if (!in_.ok()) return;
    }

    st.Current_Map_Info.LineKind_Num = K;
    // One entry more than the count, as in Line_Data and Object_Data: loops must run to
    // LineKind_Num, not to size().
    st.LineKind_Data.assign(static_cast<std::size_t>(K) + 1, Line_Kind{});
    for (int32_t i = 0; i < K && in_.ok(); ++i) {
        if (v >= 11)
            Read_LineKind_V11(st.LineKind_Data[i]);
        else
            Read_LineKind_Old(st.LineKind_Data[i]);
    }
    if (!in_.ok()) return;

    st.Current_Map_Info.Line_Num = L;
    st.Line_Data.assign(static_cast<std::size_t>(L) + 1, Map_Line{});
    if (v <= 10) {
        line_vertex_ranges_.assign(static_cast<std::size_t>(L), Pool_Range{});
        line_kind_ranges_.assign(static_cast<std::size_t>(L), Pool_Range{});
    }
    for (int32_t i = 0; i < L && in_.ok(); ++i) {
        Map_Line& l = st.Line_Data[i];
        Init_Line(l);
        if (v >= 11)
            Read_Line_V11(l);
        else
            Read_Line_Old(l, line_vertex_ranges_[i], line_kind_ranges_[i]);
    }
    if (in_.ok() && v >= 8 && v <= 10) Read_LineKind_Pool(st);
}

// A count of 0 passes whatever its start says. For a pool of 100, start 90 with count 20 ends at
// 110 and is refused; the sum is made in 64 bits because two large 32-bit values could overflow.
// Three records that each name entries 0 to 49 pass the range test, but the third brings `taken`
// to 150 and fails.
bool Map_Reader::Take_Pool(const Pool_Range& r, Pool_Use& pool, const char* what) {
    if (r.count < 0) return Fail(std::string(what) + "の個数が正しくありません。");
    if (r.count == 0) return true;
    if (r.start < 0 || int64_t{r.start} + r.count > pool.size)
        return Fail(std::string(what) + "の位置（" + std::to_string(r.start) + "から" + std::to_string(r.count) +
                    "個）がデータの範囲を超えています。");
    // Each record has its own entries, so the records together take at most
    // the whole pool; a file whose records name the same entries again and
    // again would otherwise make copies without end.
    pool.taken += r.count;
    if (pool.taken > pool.size)
        return Fail(std::string(what) + "のデータが重ねて使われています（記録が使う個数" + std::to_string(pool.taken) +
                    "がデータの個数" + std::to_string(pool.size) + "を超えています）。");
    return true;
}

// Brings what the file stored into line with the map's counts, then checks
// every reference.
bool Map_Reader::Finish(Map_Data& st) {
    Map_Info& h = st.Current_Map_Info;
    const int32_t K = h.LineKind_Num, G = h.ObjectKind_Num;
    for (Object_Kind& g : st.ObjectKind_Data) {
        // A stored list may have another length than the map has line kinds: missing flags become
        // false, surplus ones are dropped.
        if (K > 0 && static_cast<int32_t>(g.Use_LineKind.size()) != K)
            g.Use_LineKind.resize(static_cast<std::size_t>(K), false);
        // G includes the user point group, so with user points a list of stored length gains a
        // false flag for it.
        if (g.Type == ObjGroup_Aggregated && static_cast<int32_t>(g.Use_ObjGroup.size()) != G)
            g.Use_ObjGroup.resize(static_cast<std::size_t>(G), false);
    }
    // Stored object numbers count from the first stored object; with user
    // points in front they move up with the objects.
    if (user_points_ > 0)
        for (int32_t i = user_points_; i < h.Object_Num; ++i) {
            Map_Object& o = st.Object_Data[i];
            // Only in aggregated groups do element numbers mean objects; in other groups they must
            // not move. Kind is tested for range first, because validation has not run yet.
            const bool aggregated = o.Kind >= 0 && o.Kind < G && st.ObjectKind_Data[o.Kind].Type == ObjGroup_Aggregated;
            if (aggregated)
                for (Object_Element& e : o.Element)
                    if (e.Number >= 0 && e.Number < stored_objects_) e.Number += user_points_;
            for (Object_Succession& s : o.Succession)
                if (s.Number >= 0 && s.Number < stored_objects_) s.Number += user_points_;
        }
    // Time mode up to version 7 and the extent up to version 9 are worked out from the records, so
    // both calls need the objects and lines complete.
    if (version_ <= 7) h.Time_Mode = Check_Time_Data(st);
    if (version_ <= 9) Get_Map_Rect(st, h.Extent);

    // Comes last, when counts, flags and object numbers have their final values. Only the first
    // problem reaches the user.
    std::vector<std::string> problems = Validate_MapData(st);
    if (!problems.empty()) return Fail("地図の内容に矛盾があります（" + problems.front() + "）。");
    return true;
}

// Any failure of a file whose version lay between 0 and 1 is reported as "not a map file",
// whatever the detailed reason was.
std::string Map_Reader::Message() const {
    const std::string& e = in_.Error();
    if (e == MapFile_Too_New_Message || e == Not_MapFile_Message) return e;
    if (below_one_) return Not_MapFile_Message;
    return std::string(Damaged_Prefix) + "\r\n" + e;
}

// Starts the staging map from the current map's header, compass and precision, so a field that the
// file's version does not set keeps the current value. The user point count is checked against the
// current map because Read copies that many objects from its front; a failure sets `message`
// directly, without the stream.
bool Map_Reader::Begin(Map_Data& st, std::string& message) {
    st.Current_Map_Info = current_.Current_Map_Info;
    st.Map_Compass = current_.Map_Compass;
    st.Map_Precision = current_.Map_Precision;
    st.UserPoint_Num = user_points_;
    if (user_points_ < 0 || user_points_ > static_cast<int64_t>(current_.Object_Data.size())) {
        message = "定義ポイントの数が正しくありません。";
        return false;
    }
    return true;
}

// The stream may hold only the start of the file, so the bytes after the header are counted from
// the file size, not from Remaining().
bool Map_Reader::Read_Header_Only(Map_Data& st, int64_t file_bytes, std::string& message) {
    if (!Begin(st, message)) return false;
    if (Read_MapFile_Header(st) && Check_Sizes(file_bytes - static_cast<int64_t>(in_.Position()))) return true;
    message = Message();
    return false;
}

bool Map_Reader::Read(Map_Data& st, std::string& message) {
    if (!Begin(st, message)) return false;
    bool ok = Read_MapFile_Header(st) && Check_Sizes(static_cast<int64_t>(in_.Remaining()));
    if (ok) {
        const std::size_t objects = static_cast<std::size_t>(stored_objects_ + user_points_) + 1;
        Reserve_For_Writing(st.Object_Data, objects);
        st.Object_Data.assign(objects, Map_Object{});
        // Must follow the assign, which overwrites every entry.
        for (int32_t i = 0; i < user_points_; ++i) st.Object_Data[i] = current_.Object_Data[i];
        Read_MapFile_ObjGroups(st);
        if (in_.ok()) Read_MapFile_Objects(st);
        if (in_.ok()) Read_MapFile_Lines(st);
        if (in_.ok() && version_ <= 10) Read_Vertex_Pool(st);
        ok = in_.ok() && Finish(st);
    }
    if (!ok) message = Message();
    return ok;
}

bool Read_MapFile_Body(Binary_Reader& in, int32_t user_points, Map_Data& map, std::string& message,
                       const Style_Presets& presets, bool whole_file) {
    // `map` serves as the current map while reading and stays unchanged on every failure; it is
    // replaced only after the last check.
    Map_Data staging;
    Map_Reader reader(in, user_points, map, presets);
    if (!reader.Read(staging, message)) return false;
    // Zeros after the data of a map file are a file padded or overwritten
    // with zeros (whose records, read as zeros, make empty objects): refused.
    if (whole_file && in.Remaining() > 0) {
        const std::size_t at = in.Position();
        // Looks at no more than 65536 bytes, and refuses only when all of them are zero; one other
        // byte among them lets the map through. Without whole_file, whatever follows the body
        // stays unread.
        const std::string after = in.Read_Bytes(std::min<std::size_t>(in.Remaining(), 65536));
        if (!in.ok() || after.find_first_not_of('\0') == std::string::npos) {
            message = std::string(Damaged_Prefix) + "\r\n" +
                      (in.ok() ? "地図のデータの後に値0のバイトが続いています（" + std::to_string(at) + "バイト目から）。"
                               : in.Error());
            return false;
        }
    }
    Replace_MapData(map, std::move(staging));
    map.UserPoint_Num = user_points;
    return true;
}
