/*
 * Turns the folders of the 2500 data set into a map, layer by layer. Value_File reads a data file
 * as a stream of values and keeps its first error, which stops further reads. Builder loads a
 * folder's arcs, polygons and attribute records into its tables T; Check_Equal_Name_Atr then
 * gathers records of one name and key, and Set_ZVL_Data makes objects and lines from them, while
 * stations are added directly. Import_Suchi2500 finds the folders and opens the session, then for
 * each layer adds its kinds and groups, builds the folders and joins the lines. Layer order
 * matters, as one layer looks for names another has added.
 */
#include "importers/suchi2500.h"

#include <algorithm>
#include <cstdlib>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <unordered_map>
#include <utility>

#include "common/file_util.h"
#include "common/numbers.h"
#include "common/program_settings.h"
#include "common/text_encoding.h"
#include "common/text_file.h"
#include "common/text_split.h"
#include "mapops/import_session.h"
#include "mapops/whole_map.h"
#include "importers/import_finish.h"
#include "mapdata/line_joining.h"
#include "mapdata/map_build.h"
#include "mapdata/map_load.h"
#include "mapdata/polygon.h"
#include "styles/style_presets.h"

namespace suchi2500_impl {

// A data file of the product: its header fields and the values that follow
// it, read in the manner of free-format text input (values separated by
// commas or line ends, optionally in double quotes, blanks around them
// ignored).  The file is read a piece at a time (each cut after a line end,
// which no Shift_JIS character holds), so that only the piece at hand is
// held; before that it is looked through once for a byte 0, which no text
// holds, so that a file of zeros after a valid start is refused at once and
// the counts of the header are checked against the bytes of its text.
class Value_File {
public:
    // Looks through the file for a zero byte, reads its first line as the header and takes the two
    // coordinate offsets from it. On failure the reason is in message and no values may be read.
    // The values after the header come through Next.
    bool Open(const std::string& path, std::string& message) {
        path_ = path;
        const std::string real = Resolve_File_Path(path);
        if (real.empty()) {
            message = path + "が見つかりません。";
            return false;
        }
        std::string reason;
        if (!file_.Open(real, &reason) || !No_Zero_Byte(reason)) {
            message = path + "を読めません。" + reason;
            return false;
        }
        std::size_t end = std::string::npos;
        while ((end = text_.find_first_of("\r\n")) == std::string::npos && More()) {
        }
        if (!error_.empty()) {
            message = error_;
            return false;
        }
        const std::string header = text_.substr(0, end);
        // The position stays on the line end itself: the next read passes over it and raises the
        // line number from 1 to 2, so that error messages name the right line.
        pos_ = end == std::string::npos ? text_.size() : end;
        Split_Line_Data(header, 1, fields_);
        const std::size_t n = fields_.size();
        // The place of the offsets depends on the number of header fields: with 11 fields they are
        // fields 7 and 8 counted from zero, with 12 or 16 they are fields 8 and 9. Any other count
        // leaves both offsets at zero.
        const std::size_t north = n == 11 ? 7 : (n == 12 || n == 16) ? 8 : 0;
        if (north != 0) {
            north_offset_ = Lenient_Number_Value(fields_[north]);
            east_offset_ = Lenient_Number_Value(fields_[north + 1]);
        }
        line_ = 1;
        return true;
    }
    const std::string& Field(std::size_t i) const {
        static const std::string none;
        return i < fields_.size() ? fields_[i] : none;
    }
    // A header field read as a whole number.
    bool Header_Number(std::size_t i, int64_t& v) {
        // Fields are counted from zero in the code but from one in the message. An empty or
        // missing field is an error here, unlike a blank value read by Integer.
        if (!Whole_Number(Trim(Field(i)), v)) return Fail("見出し行の" + std::to_string(i + 1) + "番目の欄が数値ではありません。");
        return true;
    }
    // The record count (field 4) and the total of coordinate pairs or arc
    // references (field 3 - field 4 - 1), checked against the bytes left:
    // every record and every pair takes at least two bytes.
    bool Counts(int64_t& records, int64_t* items) {
        // Belongs right after Open, since the limits are the bytes still left to read. With a
        // total of 21 and 5 records, 21 - 5 - 1 leaves 15 items.
        if (!Header_Number(4, records)) return false;
        int64_t total = 0;
        if (items && !Header_Number(3, total)) return false;
        const int64_t left = Bytes_Left();
        if (records < 0 || records > left / 2) return Fail("見出し行の件数 " + std::to_string(records) + " が正しくありません。");
        if (items) {
            *items = total - records - 1;
            // A file without records may carry a total of 0, which would give -1 items; that is
            // raised to 0.
            if (records == 0) *items = std::max<int64_t>(*items, 0);
            if (*items < 0 || *items > left / 2)
                return Fail("見出し行の総数 " + std::to_string(total) + " が件数と合いません。");
        }
        return true;
    }
    double North_Offset() const { return north_offset_; }
    double East_Offset() const { return east_offset_; }

    bool String(std::string& s) { return Next(s); }
    // A record's feature code: it starts with a letter; anything else means
    // the values of the file do not follow its layout.
    bool Code(std::string& s) {
        if (!Next(s)) return false;
        if (s.empty() || !((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z')))
            return Fail("地物コードのある所に「" + s + "」があります。ファイルの形式が正しくありません。");
        return true;
    }
    // A blank value reads as 0, since w is left alone for it. The range test refuses a number that
    // fits 64 bits but not the target type, such as 3000000000 for an int32_t, before the cast
    // could change it.
    template <class T> bool Integer(T& v) {
        std::string s;
        if (!Next(s)) return false;
        int64_t w = 0;
        const std::string t = Trim(s);
        if (!t.empty() && !Whole_Number(t, w)) return Fail("整数のある所に「" + s + "」があります。");
        if (w < std::numeric_limits<T>::min() || w > std::numeric_limits<T>::max()) return Fail("数値 " + s + " が大きすぎます。");
        v = T(w);
        return true;
    }
    // A blank value reads as 0. std::from_chars takes no leading plus sign, so that is stepped
    // over by hand. It stops at the first character it cannot use, so the end pointer must be the
    // end of the text: "12.5m" is refused. Infinity and NaN would parse and are refused
    // separately.
    bool Real(double& v) {
        std::string s;
        if (!Next(s)) return false;
        const std::string t = Trim(s);
        v = 0;
        if (t.empty()) return true;
        const char* b = t.data() + (t[0] == '+' ? 1 : 0);
        const auto r = std::from_chars(b, t.data() + t.size(), v);
        if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(v))
            return Fail("数値のある所に「" + s + "」があります。");
        return true;
    }
    bool Skip(int64_t n) {
        std::string s;
        for (int64_t i = 0; i < n; ++i)
            if (!Next(s)) return false;
        return true;
    }
    // The first error is kept, so a later one cannot hide the cause, and it is given the file and
    // line. The constant false lets a reader fail and return in one statement.
    bool Fail(const std::string& what) {
        if (error_.empty()) error_ = path_ + "の" + std::to_string(line_) + "行目: " + what;
        return false;
    }
    const std::string& Error() const { return error_; }
    // The bytes of the text not yet read (the file's bytes of the pieces
    // still to come).
    int64_t Bytes_Left() const { return int64_t(text_.size() - pos_ + raw_.size() + (file_.Size() - read_)); }

private:
    static constexpr std::size_t Piece_Bytes = std::size_t(1) << 20;
    // The whole file looked through for a byte 0, a piece at a time.
    bool No_Zero_Byte(std::string& reason) {
        // The buffer is no larger than the file. An empty file gives an empty buffer, but then the
        // loop does not run at all.
        std::vector<char> piece(std::size_t(std::min<uint64_t>(file_.Size(), Piece_Bytes)));
        for (uint64_t at = 0; at < file_.Size(); at += piece.size()) {
            const std::size_t n = std::size_t(std::min<uint64_t>(piece.size(), file_.Size() - at));
            if (!file_.Read_At(at, piece.data(), n, &reason)) return false;
            const std::string_view got(piece.data(), n);
            const std::size_t zero = got.find('\0');
            if (zero != std::string_view::npos) {
                reason = Zero_Byte_Message(path_, std::size_t(at) + zero);
                return false;
            }
        }
        return true;
    }
    // The next piece of the file's text appended (the text read before is
    // dropped once it lies far behind and no search holds it); false at the
    // end of the file or when the piece cannot be read or is no Shift_JIS.
    bool More() {
        if (!error_.empty() || read_ >= file_.Size()) return false;
        const std::size_t n = std::size_t(std::min<uint64_t>(Piece_Bytes, file_.Size() - read_));
        const std::size_t had = raw_.size();
        raw_.resize(had + n);
        std::string reason;
        if (!file_.Read_At(read_, raw_.data() + had, n, &reason)) {
            error_ = path_ + "を読めません。" + reason;
            return false;
        }
        read_ += n;
        // Text is decoded only up to the last line end, so a two-byte character is not split
        // between pieces; the rest stays in raw_ for the next call. At the end of the file
        // everything left is taken. Without a line end find_last_of gives npos, and npos + 1 wraps
        // to 0.
        const std::size_t cut = read_ >= file_.Size() ? raw_.size() : raw_.find_last_of("\r\n") + 1;
        if (cut == 0) return true;  // no line end yet: the line goes on in the next piece
        std::string decoded;
        if (!Sjis_to_Utf8(std::string_view(raw_).substr(0, cut), decoded).ok) {
            error_ = path_ + "はShift_JISのテキストとして読めません。";
            return false;
        }
        raw_.erase(0, cut);
        // Find holds offsets into text_ while it searches, so the part already read is dropped
        // only outside a search. pos_ goes back to 0 with it, which is why other code must not
        // keep an offset across a call that can read on.
        if (pos_ > Piece_Bytes && !searching_) {
            text_.erase(0, pos_);
            pos_ = 0;
        }
        text_.append(decoded);
        return true;
    }
    // Whether the text holds `n` more bytes from the place at hand.
    bool Have(std::size_t n) {
        // pos_ never passes the end of text_, so the subtraction does not wrap. It is worked out
        // anew on each round, as More can shorten the text as well as lengthen it.
        while (text_.size() - pos_ < n)
            if (!More()) return false;
        return true;
    }
    // The first of `chars` in the text from `from` on, reading on as needed.
    std::size_t Find(const char* chars, std::size_t from) {
        // The flag keeps More from dropping text, so from and the result stay valid offsets into
        // text_.
        searching_ = true;
        std::size_t at = std::string::npos;
        while ((at = text_.find_first_of(chars, from)) == std::string::npos && More()) {
        }
        searching_ = false;
        return at;
    }
    static std::string Trim(const std::string& s) {
        const std::size_t a = s.find_first_not_of(" \t");
        if (a == std::string::npos) return {};
        return s.substr(a, s.find_last_not_of(" \t") - a + 1);
    }
    // The whole text must be a number with an optional sign. from_chars also refuses a value
    // beyond 64 bits, and v is not to be used when this returns false.
    static bool Whole_Number(const std::string& t, int64_t& v) {
        if (t.empty()) return false;
        const char* b = t.data() + (t[0] == '+' ? 1 : 0);
        const auto r = std::from_chars(b, t.data() + t.size(), v);
        return r.ec == std::errc() && r.ptr == t.data() + t.size();
    }
    bool At_Line_End() { return Have(1) && (text_[pos_] == '\r' || text_[pos_] == '\n'); }
    void Eat_Line_End() {
        // CR LF counts as one line end. A piece can be cut between the two, as More cuts after
        // either character, so Have(2) fetches the LF from the next piece before it is tested.
        if (text_[pos_] == '\r' && Have(2) && text_[pos_ + 1] == '\n') ++pos_;
        ++pos_;
        ++line_;
    }
    void Blanks() {
        while (Have(1) && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
    }
    // The next value; line ends before it (empty lines) are passed over.
    bool Next(std::string& s) {
        // Once an error stands, further reads fail at once, so a chain of reads can be checked in
        // one place.
        if (!error_.empty()) return false;
        for (;;) {
            Blanks();
            if (!At_Line_End()) break;
            Eat_Line_End();
        }
        // Byte 0x1A, the old end-of-file mark of text files, ends the data just as the end of the
        // file does. If More has set an error, that one stands and no message about a cut file is
        // made.
        if (!Have(1) || text_[pos_] == '\x1a')
            return !error_.empty() ? false : Fail("ファイルが途中で終わっています。ファイルが壊れているか、途中までしかありません。");
        s.clear();
        // A quoted value runs to the next quote and is kept untrimmed, with commas and line ends
        // inside it as part of the value. The line feeds inside are added to the line number for
        // later error messages.
        if (text_[pos_] == '"') {
            const std::size_t close = Find("\"", pos_ + 1);
            if (!error_.empty()) return false;
            if (close == std::string::npos) return Fail("引用符が閉じていません。");
            s = text_.substr(pos_ + 1, close - pos_ - 1);
            for (char c : s) line_ += c == '\n';
            pos_ = close + 1;
            Blanks();
        } else {
            // An unquoted value ends before a comma, a line end or 0x1A. An empty one between two
            // commas is a value too: "a,,b" gives "a", an empty value and "b".
            const std::size_t end = Find(",\r\n\x1a", pos_);
            if (!error_.empty()) return false;
            // A value that runs into the end of the file may have been cut
            // there: the product's files end their last line.
            if (end == std::string::npos)
                return Fail("ファイルが途中で終わっています（最後の行に行末がありません）。ファイルが壊れているか、途中までしかありません。");
            s = Trim(text_.substr(pos_, end - pos_));
            pos_ = end;
        }
        // One separator is taken along with the value. A 0x1A is left in place, so the value
        // before it still counts and the next read reports the end.
        if (Have(1)) {
            if (text_[pos_] == ',')
                ++pos_;
            else if (At_Line_End())
                Eat_Line_End();
        }
        return true;
    }

    Read_Only_File file_;
    uint64_t read_ = 0;  // bytes of the file read
    std::string raw_;    // bytes read after the last line end, not yet decoded
    bool searching_ = false;
    std::string path_, text_, error_;
    std::vector<std::string> fields_;
    std::size_t pos_ = 0;
    int64_t line_ = 0;
    double north_offset_ = 0, east_offset_ = 0;
};

// Hands the file's error to the caller's message; the constant false lets a failed read be passed
// up in one statement.
bool Failed(const Value_File& f, std::string& message) {
    message = f.Error();
    return false;
}

// The positions, in the map's lists, of the group(s) and line kinds the
// layer being built created.
struct Layer_Place {
    // Both ranges are inclusive. A layer without line kinds has Last_Kind one below First_Kind, as
    // the defaults 0 and -1 show.
    int32_t First_Group = 0, Last_Group = 0;
    int32_t First_Kind = 0, Last_Kind = -1;
};

bool Is_One_Of(const std::string& code, std::initializer_list<const char*> codes) {
    return std::any_of(codes.begin(), codes.end(), [&](const char* c) { return code == c; });
}

// The codes of the last row of the two tables: the layer's last group or
// line kind.
bool Last_Group_Code(const std::string& code) {
    return Is_One_Of(code, {"A1106", "L2300", "A5101", "A5105", "L2110", "A6241", "A6242", "A6243", "A6244", "A6215",
                            "A6200", "A3500"});
}
bool Last_Kind_Code(const std::string& code) {
    return Is_One_Of(code, {"L1106", "L2300", "L5101", "L5105", "L2110", "L6241", "L6242", "L6243", "L6244", "L6215",
                            "L6200", "L3500"});
}

// The object group of a record's feature code.  Codes outside the table
// stay in the layer's first group (not group 0 of the whole map, which
// belongs to another layer when several are imported).
int32_t Group_of_Code(const std::string& code, const Layer_Place& p) {
    // In the municipality layer with groups 0 and 1, "A1105" gives 0 and "A1106" gives 1. In a
    // layer with a single group Last_Group - 1 would point into the layer before, which std::max
    // prevents.
    if (code == "A1105") return std::max(p.First_Group, p.Last_Group - 1);
    if (Last_Group_Code(code)) return p.Last_Group;
    return p.First_Group;
}

// The line kind of an arc's feature code; codes outside the table (such as
// "L5106", the coastline) take the layer's first line kind.
int32_t Kind_of_Code(const std::string& code, const Layer_Place& p) {
    // These count back from the last of the municipality layer's five kinds: with kinds 0 to 4,
    // "L1101" gives 1, "L1103" gives 2, "L1104" gives 3 and "L1106" gives 4, while a code outside
    // the table gives 0. A reordering of the kinds in Layers_of has to be matched here. std::max
    // holds smaller layers to their own range.
    if (code == "L1101") return std::max(p.First_Kind, p.Last_Kind - 3);
    if (code == "L1103") return std::max(p.First_Kind, p.Last_Kind - 2);
    if (code == "L1104") return std::max(p.First_Kind, p.Last_Kind - 1);
    if (Last_Kind_Code(code)) return p.Last_Kind;
    return p.First_Kind;
}

std::string Path_of(const std::string& folder, const std::string& layer, const std::string& file) {
    return folder + (layer.empty() ? "" : "/" + layer) + "/" + file;
}

// What one folder's layer builds with.
class Builder {
public:
    // One builder serves a layer for all its folders. It keeps references to the map and the
    // options, which must outlive it, while T is refilled from folder to folder.
    Builder(Map_Data& map, const Suchi2500_Options& o, const Layer_Place& place) : map_(map), o_(o), place_(place) {}

    bool Gyousei(const std::string& folder, const std::vector<std::string>& names, std::string& message);
    bool Water(const std::string& folder, std::string& message);
    bool Other(const std::string& folder, std::string& message);
    bool Rail(const std::string& folder, std::string& message);
    bool Road(const std::string& folder, std::string& message);
    bool Station(const std::string& folder, std::string& message);
    // The records of a polygon layer, each named by `name_of` (false: dropped;
    // `ok` false: the file is broken), gathered and built.
    using Namer = std::function<bool(Value_File&, int32_t n, std::string& name, bool& ok)>;
    bool Polygon_Records(Value_File& f, int64_t count, int32_t polygons, int32_t arcs, std::string& message,
                         const Namer& name_of);
    bool Arc_Records(const std::string& folder, const char* layer, const char* arc_file, const char* atr_file, bool rail,
                     std::string& message);

    void Check_Equal_Name_Atr(int32_t n);
    void Set_ZVL_Data(int32_t n, int32_t polygons, int32_t arcs);

    Suchi2500_Tables T;

private:
    // Opens an attribute file: its record count.
    bool Open_Atr(Value_File& f, const std::string& path, int64_t& count, std::string& message) {
        if (!f.Open(path, message)) return false;
        if (!f.Counts(count, nullptr)) return Failed(f, message);
        return true;
    }
    // A record's feature code, number and attribute count.
    bool Record(Value_File& f, std::string& code, int32_t& number, int32_t& n) {
        if (!f.Code(code) || !f.Integer(number) || !f.Integer(n)) return false;
        // n is bounded by the bytes still unread, so a damaged count cannot start a long loop or a
        // huge skip.
        if (n < 0 || n > f.Bytes_Left()) return f.Fail("属性の数 " + std::to_string(n) + " が正しくありません。");
        return true;
    }
    // The named-records layers (water, roads): the name of a record of n
    // values, or false when it is dropped.
    bool Named(Value_File& f, int32_t n, const std::array<bool, 2>& option, const char* one, const char* unnamed,
               std::string& name, bool& ok) {
        // option[0] drops records without values, and option[1] gives the records that remain the
        // one name. The values of a record are read even when the name is then replaced, since the
        // next record starts after them.
        ok = true;
        if (n == 0) {
            if (option[0]) return false;
            name = option[1] ? one : unnamed;
            return true;
        }
        ok = f.String(name) && f.Skip(n - 1);
        if (option[1]) name = one;
        return true;
    }
    // Without references Set_ZVL_Data makes objects that have a point but no lines, which is what
    // Other needs when points are wanted.
    void No_References() {
        for (Suchi_Polygon& p : T.Polygon_Data) p.Ref_Num = 0;
    }

    Map_Data& map_;
    const Suchi2500_Options& o_;
    Layer_Place place_;
};


// Reads count records into T.Atr_Data and builds their objects. name_of must read exactly the n
// values of its record, whether it keeps the record or not, or the next one starts at the wrong
// value.
bool Builder::Polygon_Records(Value_File& f, int64_t count, int32_t polygons, int32_t arcs, std::string& message,
                              const Namer& name_of) {
    T.Atr_Data.assign(std::size_t(count), Suchi_Atr{});
    int32_t taken = 0;
    for (int64_t i = 0; i < count; ++i) {
        // A dropped record leaves taken as it is, so the next one overwrites its slot. The slot is
        // cleared first so that nothing of the dropped record remains.
        Suchi_Atr& a = T.Atr_Data[std::size_t(taken)];
        a = Suchi_Atr{};
        int32_t n = 0;
        bool ok = true;
        if (!Record(f, a.Code, a.Number, n)) return Failed(f, message);
        const bool keep = name_of(f, n, a.Name, ok);
        if (!ok) return Failed(f, message);
        taken += keep;
    }
    Check_Equal_Name_Atr(taken);
    Set_ZVL_Data(taken, polygons, arcs);
    return true;
}

// Gathers the first n records by name and key. Numbers 7, 8 and 9 named A, B and A with one key
// fill Atr_Member with 7, 9, 8: the first record covers places 0 and 1, the second place 2, and
// the third gets Key -1 and makes no object. A record that comes in with Key -1 is passed over in
// the same way.
void Builder::Check_Equal_Name_Atr(int32_t n) {
    if (n <= 0) return;
    T.Atr_Member.assign(std::size_t(n), 0);
    // The records of one name and key, in order; the first gathers them all.
    std::map<std::pair<std::string, int32_t>, std::vector<int32_t>> same;
    for (int32_t j = 0; j < n; ++j) {
        const Suchi_Atr& a = T.Atr_Data[std::size_t(j)];
        if (a.Key != -1) same[{a.Name, a.Key}].push_back(j);
    }
    int32_t m = 0;
    for (int32_t j = 0; j < n; ++j) {
        Suchi_Atr& a = T.Atr_Data[std::size_t(j)];
        if (a.Key == -1) continue;
        a.First_Member = m;
        a.Member_Num = 0;
        for (int32_t k : same[{a.Name, a.Key}]) {
            T.Atr_Member[std::size_t(m++)] = T.Atr_Data[std::size_t(k)].Number;
            a.Member_Num++;
            if (k != j) T.Atr_Data[std::size_t(k)].Key = -1;
        }
    }
}

// Makes one object for each record whose Key is not -1: its members lead to polygons by number,
// the polygons to arc numbers, and those to arcs, which become map lines. Numbers that lead
// nowhere are passed over, so an object can end up without lines. Check_Equal_Name_Atr must have
// run before, as it sets First_Member and Member_Num.
void Builder::Set_ZVL_Data(int32_t n, int32_t polygons, int32_t arcs) {
    Map_Info& info = map_.Current_Map_Info;
    const int32_t on_entry = info.Object_Num;
    // Held to the table sizes so that no index runs past a table. A count of 0 also hides what an
    // earlier folder has left there.
    polygons = std::min<int32_t>(polygons, int32_t(T.Polygon_Data.size()));
    arcs = std::min<int32_t>(arcs, int32_t(T.Arc_Data.size()));
    // Polygons by number (all, in order) and the first arc of each number.
    std::unordered_map<int32_t, std::vector<int32_t>> polygon_of;
    for (int32_t k = 0; k < polygons; ++k) polygon_of[T.Polygon_Data[std::size_t(k)].Number].push_back(k);
    std::unordered_map<int32_t, int32_t> arc_of;
    for (int32_t a = 0; a < arcs; ++a) arc_of.emplace(T.Arc_Data[std::size_t(a)].Number, a);
    for (int32_t i = 0; i < n; ++i) {
        const Suchi_Atr& r = T.Atr_Data[std::size_t(i)];
        if (r.Key == -1) continue;
        // Room is made for index Object_Num, and the count goes up only once the object is
        // complete.
        Redim_Object_Data(map_, info.Object_Num);
        Map_Object& o = map_.Object_Data[std::size_t(info.Object_Num)];
        Init_Object(o);
        o.Kind = Group_of_Code(r.Code, place_);
        o.Shape = map_.ObjectKind_Data[std::size_t(o.Kind)].Shape;
        o.Element.clear();
        o.Names[0].Name1 = r.Name;
        for (int32_t mi = 0; mi < r.Member_Num; ++mi) {
            const auto found = polygon_of.find(T.Atr_Member[std::size_t(r.First_Member + mi)]);
            if (found == polygon_of.end()) continue;
            for (int32_t k : found->second) {
                const Suchi_Polygon& p = T.Polygon_Data[std::size_t(k)];
                o.Center[0].X = p.X;
                o.Center[0].Y = p.Y;
                for (int32_t ri = 0; ri < p.Ref_Num; ++ri) {
                    const std::size_t ref = std::size_t(p.First_Ref + ri);
                    if (ref >= T.Polygon_Arc.size()) break;
                    const auto arc = arc_of.find(T.Polygon_Arc[ref]);
                    if (arc == arc_of.end()) continue;
                    Suchi_Arc& a = T.Arc_Data[std::size_t(arc->second)];
                    if (a.Kind == 5 || a.Kind == 6) continue;
                    // An arc becomes a map line at its first use, and Converted records that.
                    // Other objects that share the arc then name the same line through a.Line
                    // instead of getting a copy each.
                    if (a.Converted == 0) {
                        std::vector<Point_Data> points(std::size_t(std::max<int32_t>(a.Point_Num, 0)));
                        for (int32_t v = 0; v < a.Point_Num; ++v)
                            points[std::size_t(v)] = Point_Data{T.Arc_X[std::size_t(a.First_Point + v)],
                                                                T.Arc_Y[std::size_t(a.First_Point + v)]};
                        a.Converted = -1;
                        a.Line = Append_Line(map_, std::move(points), Kind_of_Code(a.Code, place_));
                    }
                    // One object reaching an arc through two of its polygons
                    // names its line once (twice would cancel it out of the area).
                    if (std::none_of(o.Element.begin(), o.Element.end(),
                                     [&](const Object_Element& e) { return e.Number == a.Line; }))
                        o.Element.push_back(Object_Element{a.Line, 0, {}});
                }
            }
        }
        o.Element_Num = int32_t(o.Element.size());
        info.Object_Num++;
    }
    if (info.Object_Num != on_entry) {
        std::string combined;
        CombineSameNameObjecs(map_, combined);
    }
}

}  // namespace suchi2500_impl

// Applies the header's offsets and turns the north axis over, so the map's Y grows southwards:
// east 50 with offset 10 gives X 60, north 100 with offset 20 gives Y -120. The sums are made in
// double before they are narrowed.
void ChangeXY(float& X, float& Y, double east_offset, double north_offset) {
    X = float(double(X) + east_offset);
    Y = float(-(double(Y) + north_offset));
}

// Fills the arc tables from records of code, kind, number and point count, followed by that many
// pairs of north and east. The points of the arcs lie one after another in Arc_X and Arc_Y, and an
// arc finds its own by First_Point and Point_Num.
bool Get_Arc_File(const std::string& path, Suchi2500_Tables& t, int32_t& arcs, int32_t& points, std::string& message) {
    using namespace suchi2500_impl;
    Value_File f;
    if (!f.Open(path, message)) return false;
    int64_t a = 0, p = 0;
    if (!f.Counts(a, &p)) return Failed(f, message);
    arcs = int32_t(a);
    points = int32_t(p);
    // With no records the tables keep what they held before; arcs = 0 tells the caller to use none
    // of it.
    if (a == 0) return true;
    t.Arc_Data.assign(std::size_t(a), Suchi_Arc{});
    t.Arc_X.assign(std::size_t(p), 0.f);
    t.Arc_Y.assign(std::size_t(p), 0.f);
    int64_t k = 0;
    for (Suchi_Arc& arc : t.Arc_Data) {
        if (!f.Code(arc.Code) || !f.Integer(arc.Kind) || !f.Integer(arc.Number) || !f.Integer(arc.Point_Num))
            return Failed(f, message);
        // Checked before the points are read, since the arrays are sized by the header's total and
        // a larger sum would write past them.
        if (arc.Point_Num < 0 || k + arc.Point_Num > p) {
            f.Fail("アーク " + std::to_string(arc.Number) + " の点の数 " + std::to_string(arc.Point_Num) +
                   " が見出し行の座標の総数を超えます。");
            return Failed(f, message);
        }
        arc.First_Point = int32_t(k);
        for (int32_t i = 0; i < arc.Point_Num; ++i, ++k) {
            double north = 0, east = 0;
            if (!f.Real(north) || !f.Real(east)) return Failed(f, message);
            t.Arc_X[std::size_t(k)] = float(east);
            t.Arc_Y[std::size_t(k)] = float(north);
            ChangeXY(t.Arc_X[std::size_t(k)], t.Arc_Y[std::size_t(k)], f.East_Offset(), f.North_Offset());
        }
    }
    return true;
}

// Reads polygons, either afresh or, with append, behind those already held. refs, polygons and
// next_ref carry the running totals between calls: 3 polygons with 10 references followed by 2
// with 6 give 5 and 16, and the new polygons take slots 3 and 4. A file without records leaves
// totals and tables alone.
bool Get_Polygon_File(const std::string& path, Suchi2500_Tables& t, int32_t& refs, int32_t& polygons,
                      int32_t& next_ref, bool append, std::string& message) {
    using namespace suchi2500_impl;
    Value_File f;
    if (!f.Open(path, message)) return false;
    int64_t q = 0, r = 0;
    if (!f.Counts(q, &r)) return Failed(f, message);
    if (q == 0) return true;
    std::size_t slot = 0;
    if (!append) {
        next_ref = 0;
        polygons = int32_t(q);
        refs = int32_t(r);
        t.Polygon_Data.assign(std::size_t(q), Suchi_Polygon{});
        t.Polygon_Arc.assign(std::size_t(r), 0);
    } else {
        slot = std::size_t(std::max(polygons, 0));
        polygons = int32_t(slot + std::size_t(q));
        refs = int32_t(std::max(refs, 0) + r);
        t.Polygon_Data.resize(std::size_t(polygons));
        t.Polygon_Arc.resize(std::size_t(refs));
    }
    for (int64_t i = 0; i < q; ++i, ++slot) {
        Suchi_Polygon& pg = t.Polygon_Data[slot];
        double north = 0, east = 0;
        if (!f.Code(pg.Code) || !f.Integer(pg.Number) || !f.Integer(pg.Ref_Num) || !f.Real(north) || !f.Real(east))
            return Failed(f, message);
        pg.X = float(east);
        pg.Y = float(north);
        ChangeXY(pg.X, pg.Y, f.East_Offset(), f.North_Offset());
        if (pg.Ref_Num < 0 || int64_t(next_ref) + pg.Ref_Num > int64_t(t.Polygon_Arc.size())) {
            f.Fail("ポリゴン " + std::to_string(pg.Number) + " のアーク参照の数 " + std::to_string(pg.Ref_Num) +
                   " が見出し行の参照の総数を超えます。");
            return Failed(f, message);
        }
        pg.First_Ref = next_ref;
        for (int16_t k = 0; k < pg.Ref_Num; ++k) {
            int32_t arc = 0;
            if (!f.Integer(arc)) return Failed(f, message);
            // The sign of a reference is dropped, as arcs are looked up by number alone. INT32_MIN
            // has no positive counterpart in 32 bits, so std::abs of it would be undefined, and it
            // is mapped to INT32_MAX instead.
            t.Polygon_Arc[std::size_t(next_ref++)] = arc == INT32_MIN ? INT32_MAX : std::abs(arc);
        }
    }
    return true;
}

namespace suchi2500_impl {

// Builds the municipalities and town blocks of one folder. The municipality attribute file is read
// even when only blocks are wanted, because it gives the codes of the chosen names, and blocks are
// picked by those codes.
bool Builder::Gyousei(const std::string& folder, const std::vector<std::string>& names, std::string& message) {
    // INT64_MIN lies outside the range of a record's 32-bit key, so a name not found matches no
    // block.
    std::vector<int64_t> codes(names.size(), INT64_MIN);  // none found yet
    int32_t arcs = 0, points = 0, refs = 0, polygons = 0, next_ref = 0;
    if (!Get_Arc_File(Path_of(folder, "Gyousei", "Gyousei.ARC"), T, arcs, points, message)) return false;
    if (o_.Municipality[0] &&
        !Get_Polygon_File(Path_of(folder, "Gyousei", "SI_TYO.PGN"), T, refs, polygons, next_ref, false, message))
        return false;
    // The append below must start from empty tables, not from the polygons of the folder before.
    if (!o_.Municipality[0]) T.Polygon_Data.clear(), T.Polygon_Arc.clear();
    if (!Get_Polygon_File(Path_of(folder, "Gyousei", "Tyome.PGN"), T, refs, polygons, next_ref, true, message))
        return false;
    auto chosen = [&](const std::string& name) {
        const auto it = std::find(names.begin(), names.end(), name);
        return it == names.end() ? -1 : int(it - names.begin());
    };
    Value_File f;
    int64_t m = 0;
    if (!Open_Atr(f, Path_of(folder, "Gyousei", "SI_TYO.ATR"), m, message)) return false;
    T.Atr_Data.assign(std::size_t(m), Suchi_Atr{});
    int32_t taken = 0;
    for (int64_t i = 0; i < m; ++i) {
        Suchi_Atr& a = T.Atr_Data[std::size_t(taken)];
        a = Suchi_Atr{};
        int32_t n = 0;
        if (!Record(f, a.Code, a.Number, n)) return Failed(f, message);
        if (n == 2) {
            if (!f.Integer(a.Key) || !f.String(a.Name)) return Failed(f, message);
            const int c = chosen(a.Name);
            // codes runs parallel to names: the code is put at the name's position. Only a chosen
            // record moves taken on; the slot of any other is reused.
            if (c >= 0) {
                codes[std::size_t(c)] = a.Key;
                ++taken;
            }
        } else if (!f.Skip(n)) {
            return Failed(f, message);
        }
    }
    if (o_.Municipality[1]) {
        Value_File g;
        int64_t tc = 0;
        if (!Open_Atr(g, Path_of(folder, "Gyousei", "Tyome.ATR"), tc, message)) return false;
        // Without municipality objects the records read so far have served their purpose by
        // filling codes, and the blocks overwrite them.
        if (!o_.Municipality[0]) taken = 0;
        T.Atr_Data.resize(std::size_t(taken + tc));
        for (int64_t i = 0; i < tc; ++i) {
            Suchi_Atr& a = T.Atr_Data[std::size_t(taken)];
            a = Suchi_Atr{};
            int32_t n = 0;
            if (!Record(g, a.Code, a.Number, n)) return Failed(g, message);
            // Block records have three values: the municipality's code, one that is skipped, and
            // the block's name. Records with another count are read past.
            if (n != 3) {
                if (!g.Skip(n)) return Failed(g, message);
                continue;
            }
            if (!g.Integer(a.Key) || !g.Skip(1) || !g.String(a.Name)) return Failed(g, message);
            const auto c = std::find(codes.begin(), codes.end(), int64_t(a.Key));
            if (c == codes.end()) continue;
            // The position in codes is also the position in names, so the municipality's name can
            // be found and put in front of the block's.
            if (o_.Municipality_Option) a.Name = names[std::size_t(c - codes.begin())] + a.Name;
            ++taken;
        }
    }
    Check_Equal_Name_Atr(taken);
    Set_ZVL_Data(taken, polygons, arcs);
    return true;
}

bool Builder::Water(const std::string& folder, std::string& message) {
    int32_t arcs = 0, points = 0, refs = 0, polygons = 0, next_ref = 0;
    if (!Get_Arc_File(Path_of(folder, "Mizu", "Mizu.ARC"), T, arcs, points, message) ||
        !Get_Polygon_File(Path_of(folder, "Mizu", "Mizu.PGN"), T, refs, polygons, next_ref, false, message))
        return false;
    Value_File f;
    int64_t count = 0;
    if (!Open_Atr(f, Path_of(folder, "Mizu", "Mizu.ATR"), count, message)) return false;
    if (count == 0) return true;
    return Polygon_Records(f, count, polygons, arcs, message,
                           [&](Value_File& v, int32_t n, std::string& name, bool& ok) {
                               return Named(v, n, o_.Water_Option, "水面", "名称不詳水面", name, ok);
                           });
}

// Builds the layer from "Zyouti" and, when the folder has it, "Tatemono". With Others_Points the
// arcs are not read and the references are cleared, so the objects are made from the polygons'
// points alone.
bool Builder::Other(const std::string& folder, std::string& message) {
    const bool points = o_.Others_Points;
    int32_t arcs = 0, pts = 0, refs = 0, polygons = 0, next_ref = 0;
    if (!points && !Get_Arc_File(Path_of(folder, "Others", "Others.ARC"), T, arcs, pts, message)) return false;
    if (!Get_Polygon_File(Path_of(folder, "Others", "Zyouti.PGN"), T, refs, polygons, next_ref, false, message))
        return false;
    if (points) No_References();
    Value_File f;
    int64_t count = 0;
    if (!Open_Atr(f, Path_of(folder, "Others", "Zyouti.atr"), count, message)) return false;
    if (count == 0) return true;
    if (!Polygon_Records(f, count, polygons, arcs, message, [](Value_File& v, int32_t n, std::string& name, bool& ok) {
            if (n == 0) return false;
            ok = v.String(name) && v.Skip(n - 1);
            return true;
        }))
        return false;
    // The buildings, when the folder has them.
    if (Resolve_File_Path(Path_of(folder, "Tatemono", "Tatemono.PGN")).empty()) return true;
    arcs = 0;
    if (!points && !Get_Arc_File(Path_of(folder, "Tatemono", "Tatemono.arc"), T, arcs, pts, message)) return false;
    if (!Get_Polygon_File(Path_of(folder, "Tatemono", "Tatemono.PGN"), T, refs, polygons, next_ref, false, message))
        return false;
    if (points) No_References();
    Value_File b;
    if (!Open_Atr(b, Path_of(folder, "Tatemono", "Tatemono.atr"), count, message)) return false;
    if (count == 0) return true;
    T.Atr_Data.clear();
    const Map_Info& info = map_.Current_Map_Info;
    // Looks through the map's objects by name. It can find stations only because Layers_of puts
    // their layer before this one.
    auto imported = [&](const std::string& name) {
        for (int32_t k = 0; k < info.Object_Num; ++k)
            if (map_.Object_Data[std::size_t(k)].Names[0].Name1 == name) return true;
        return false;
    };
    for (int64_t i = 0; i < count; ++i) {
        std::string code;
        int32_t number = 0, n = 0;
        if (!Record(b, code, number, n)) return Failed(b, message);
        // A record's values come in pairs of kind code and name, and a pair becomes a record of
        // its own with the same number: four values give two records that lead to the same
        // polygon.
        for (int32_t p = 0; p < n / 2; ++p) {
            std::string kind, name;
            if (!b.String(kind) || !b.String(name)) return Failed(b, message);
            if (o_.Station && kind == "3543" && imported(name)) continue;
            T.Atr_Data.push_back(Suchi_Atr{code, number, 0, name, 0, 0});
        }
        if (n % 2 != 0 && !b.Skip(1)) return Failed(b, message);  // a kind code without its name
    }
    Check_Equal_Name_Atr(int32_t(T.Atr_Data.size()));
    Set_ZVL_Data(int32_t(T.Atr_Data.size()), polygons, arcs);
    return true;
}

// Railways and roads: one record per arc, each given a pseudo-polygon that
// references its arc (railways: with the arc's first point as its point).
bool Builder::Arc_Records(const std::string& folder, const char* layer, const char* arc_file, const char* atr_file,
                          bool rail, std::string& message) {
    int32_t arcs = 0, points = 0;
    if (!Get_Arc_File(Path_of(folder, layer, arc_file), T, arcs, points, message)) return false;
    Value_File f;
    int64_t count = 0;
    if (!Open_Atr(f, Path_of(folder, layer, atr_file), count, message)) return false;
    if (count == 0) return true;
    T.Atr_Data.assign(std::size_t(count), Suchi_Atr{});
    T.Polygon_Data.assign(std::size_t(count), Suchi_Polygon{});
    T.Polygon_Arc.assign(std::size_t(count), 0);
    int32_t taken = 0;
    for (int64_t i = 0; i < count; ++i) {
        Suchi_Atr& a = T.Atr_Data[std::size_t(taken)];
        a = Suchi_Atr{};
        int32_t n = 0, number = 0;
        bool ok = true, keep = true;
        if (!Record(f, a.Code, number, n)) return Failed(f, message);
        // A railway record counts only when it holds exactly one value, its name; others are read
        // past and dropped.
        if (!rail)
            keep = Named(f, n, o_.Road_Option, "道路", "名称不詳道路", a.Name, ok);
        else if (n != 1)
            ok = f.Skip(n), keep = false;
        else
            ok = f.String(a.Name);
        if (!ok) return Failed(f, message);
        if (!keep) continue;
        // The pseudo-polygons let Set_ZVL_Data serve single arcs unchanged: polygon, polygon
        // number and reference share the index t, and Polygon_Arc[t] holds the arc's number. The
        // third kept record thus has t = 2 and polygon number 2.
        const int32_t t = taken;
        T.Polygon_Arc[std::size_t(t)] = number;
        Suchi_Polygon& p = T.Polygon_Data[std::size_t(t)];
        p = Suchi_Polygon{a.Code, t, 1, 0, 0, t};
        // The test of rail skips this search for roads, whose point stays at 0, 0. The first arc
        // with the number is used, as in Set_ZVL_Data.
        for (int32_t k = 0; rail && k < arcs && k < int32_t(T.Arc_Data.size()); ++k) {
            const Suchi_Arc& arc = T.Arc_Data[std::size_t(k)];
            if (arc.Number != number) continue;
            if (arc.Point_Num > 0) {
                p.X = T.Arc_X[std::size_t(arc.First_Point)];
                p.Y = T.Arc_Y[std::size_t(arc.First_Point)];
            }
            break;
        }
        // Set_ZVL_Data follows Number to a polygon, so the pseudo-polygon's number goes in here,
        // not the arc's. The common key 0 lets records of one name gather into one object.
        a.Number = t;
        a.Key = 0;
        ++taken;
    }
    Check_Equal_Name_Atr(taken);
    Set_ZVL_Data(taken, taken, arcs);
    return true;
}

bool Builder::Rail(const std::string& folder, std::string& message) {
    return Arc_Records(folder, "Others", "Others.ARC", "Tetudou.ATR", true, message);
}

bool Builder::Road(const std::string& folder, std::string& message) {
    return Arc_Records(folder, "Road", "Roadntwk.ARC", "Road.ATR", false, message);
}

// Stations do not go through Set_ZVL_Data: the points are read into Polygon_Data, the attribute
// records find theirs by number, and objects are added directly with a point and no lines. Records
// without a point are passed over.
bool Builder::Station(const std::string& folder, std::string& message) {
    Value_File f;
    if (!f.Open(Path_of(folder, "Others", "Eki.PNT"), message)) return false;
    int64_t count = 0;
    if (!f.Counts(count, nullptr)) return Failed(f, message);
    if (count == 0) return true;
    T.Polygon_Data.assign(std::size_t(count), Suchi_Polygon{});
    for (Suchi_Polygon& p : T.Polygon_Data) {
        std::string unused;
        double north = 0, east = 0;
        if (!f.String(unused) || !f.Integer(p.Number) || !f.Real(north) || !f.Real(east)) return Failed(f, message);
        p.X = float(east);
        p.Y = float(north);
        ChangeXY(p.X, p.Y, f.East_Offset(), f.North_Offset());
    }
    std::unordered_map<int32_t, int32_t> point_of;
    // Running backwards lets the lowest position overwrite the others, so the first point of a
    // repeated number is the one used.
    for (std::size_t k = T.Polygon_Data.size(); k-- > 0;) point_of[T.Polygon_Data[k].Number] = int32_t(k);
    Map_Info& info = map_.Current_Map_Info;
    const int32_t first_station = info.Object_Num;
    Value_File a;
    int64_t records = 0;
    if (!Open_Atr(a, Path_of(folder, "Others", "Eki.ATR"), records, message)) return false;
    for (int64_t i = 0; i < records; ++i) {
        std::string code, name = "名称未設定の駅";
        int32_t number = 0, n = 0;
        if (!Record(a, code, number, n)) return Failed(a, message);
        // A value overwrites the one before, so the last stays as the name; a record without
        // values keeps the default.
        for (int32_t k = 0; k < n; ++k)
            if (!a.String(name)) return Failed(a, message);
        const auto point = point_of.find(number);
        if (point == point_of.end()) continue;
        // "駅" takes three bytes in UTF-8, hence the 3. A name that ends with it is left alone and
        // any other gets it appended, so both spellings meet in one name.
        const std::string station = name.size() >= 3 && name.compare(name.size() - 3, 3, "駅") == 0 ? name : name + "駅";
        bool there = false;
        for (int32_t k = first_station; k < info.Object_Num && !there; ++k)
            there = map_.Object_Data[std::size_t(k)].Names[0].Name1 == station;
        if (there) continue;
        const Suchi_Polygon& p = T.Polygon_Data[std::size_t(point->second)];
        Map_Object& o = map_.Object_Data[std::size_t(Add_Empty_Object(map_, place_.Last_Group, Shape_Point, station))];
        o.Center[0].X = p.X;
        o.Center[0].Y = p.Y;
    }
    return true;
}

// A data file's header: the record count (field 4), the base name of the
// description text (field 1) and the zone (field 6).
struct Atr_Header {
    int64_t Count = 0;
    std::string Base;
    int64_t Zone = 0;
};

bool Open_Municipality_File(Value_File& f, const std::string& path, Atr_Header& h, std::string& message) {
    if (!f.Open(path, message)) return false;
    if (!f.Counts(h.Count, nullptr)) return Failed(f, message);
    h.Base = f.Field(1);
    if (!f.Header_Number(6, h.Zone)) return Failed(f, message);
    return true;
}

// The root's sub-folders holding a municipality attribute file, in name order.
std::vector<std::string> Municipality_Folders(const std::string& root) {
    // The listing is sorted because its order has consequences: the first folder found later
    // decides the datum and the zone of the map.
    std::vector<std::string> entries, out;
    Get_File_List(root, entries, true);
    std::sort(entries.begin(), entries.end());
    for (const std::string& e : entries) {
        if (e == "." || e == "..") continue;
        const std::string folder = root + "/" + e;
        if (!Resolve_File_Path(Path_of(folder, "Gyousei", "Si_tyo.atr")).empty()) out.push_back(folder);
    }
    return out;
}

// The lines of a description text (Shift_JIS); false when it cannot be read.
// The text is named in the folder's table: only a regular file inside the
// folder is read, never one a link out of the folder leads to.
bool Description_Lines(const std::string& path, std::vector<std::string>& lines, std::string& message) {
    const std::string found = Resolve_File_Path(path);
    if (found.empty()) {
        message = path + "（データの説明のテキスト）が見つかりません。";
        return false;
    }
    std::string why;
    const std::string real = File_Inside_Folder(Get_Folder_Name(path), found, &why);
    File_Bytes bytes;
    if (real.empty() || !Read_File_Bytes(real, bytes, &why, 1 << 20)) {
        message = path + "（データの説明のテキスト）を読み込めません。" + why;
        return false;
    }
    const std::string text = Sjis_to_Utf8_Lenient(bytes.View());
    lines.clear();
    std::size_t a = 0;
    // At most five lines are taken, and the list is then padded with empty ones to five, so
    // callers can index up to 4 even for a short text. CR LF is passed as one line end.
    while (a <= text.size() && lines.size() < 5) {
        std::size_t e = text.find_first_of("\r\n", a);
        if (e == std::string::npos) e = text.size();
        lines.push_back(text.substr(a, e - a));
        if (e < text.size() && text[e] == '\r' && e + 1 < text.size() && text[e + 1] == '\n') ++e;
        a = e + 1;
    }
    lines.resize(5);
    return true;
}

std::string Last_Component(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

}  // namespace suchi2500_impl

// Lists the municipality names under root in the order they are first met, without doubles. A
// folder that cannot be read does not stop the search: its error is added to message and the names
// found so far are kept.
std::vector<std::string> Read_Municipality_Names_2500(const std::string& root, ProgressLabel* progress,
                                                      std::string& message) {
    using namespace suchi2500_impl;
    std::vector<std::string> names;
    const std::vector<std::string> folders = Municipality_Folders(root);
    if (progress) {
        progress->Set_Visible(true);
        progress->Start("数値地図2500検索中", int64_t(folders.size()));
    }
    for (std::size_t i = 0; i < folders.size(); ++i) {
        if (progress) progress->Set_Value(int64_t(i));
        Value_File f;
        Atr_Header h;
        std::string error;
        bool ok = Open_Municipality_File(f, Path_of(folders[i], "Gyousei", "Si_tyo.atr"), h, error);
        for (int64_t r = 0; ok && r < h.Count; ++r) {
            std::string code, a, name;
            int32_t number = 0, n = 0;
            ok = f.Code(code) && f.Integer(number) && f.Integer(n);
            if (!ok) break;
            if (n == 2) {
                ok = f.String(a) && f.String(name);
                if (ok && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
            } else {
                ok = n >= 0 && f.Skip(n);
            }
        }
        if (!ok) message += (f.Error().empty() ? error : f.Error()) + "\r\n";
    }
    if (progress) progress->Set_Visible(false);
    return names;
}

// Finds the folders that hold at least one of the names and reads their descriptions. Unlike
// Read_Municipality_Names_2500 it gives up at the first folder it cannot read, so an import does
// not go ahead with a part of the data.
bool Search_Folders_2500(const std::string& root, const std::vector<std::string>& names,
                         std::vector<Suchi2500_Folder>& found, ProgressLabel* progress, std::string& message) {
    using namespace suchi2500_impl;
    found.clear();
    const std::vector<std::string> folders = Municipality_Folders(root);
    if (progress) {
        progress->Set_Visible(true);
        progress->Start("ファイル検索中", int64_t(folders.size()));
    }
    auto done = [&](bool ok) {
        if (progress) progress->Set_Visible(false);
        return ok;
    };
    for (std::size_t i = 0; i < folders.size(); ++i) {
        if (progress) progress->Set_Value(int64_t(i));
        Value_File f;
        Atr_Header h;
        if (!Open_Municipality_File(f, Path_of(folders[i], "Gyousei", "Si_tyo.atr"), h, message)) return done(false);
        bool named = false;
        for (int64_t r = 0; r < h.Count && !named; ++r) {
            std::string code, a, name;
            int32_t number = 0, n = 0;
            if (!f.Code(code) || !f.Integer(number) || !f.Integer(n)) return done(Failed(f, message));
            if (n == 2) {
                if (!f.String(a) || !f.String(name)) return done(Failed(f, message));
                named = std::find(names.begin(), names.end(), name) != names.end();
            } else if (n < 0 || !f.Skip(n)) {
                f.Fail("属性の数 " + std::to_string(n) + " が正しくありません。");
                return done(Failed(f, message));
            }
        }
        if (!named) continue;
        if (h.Zone < 1 || h.Zone > 19) {
            message = folders[i] + "の平面直角座標系の系番号 " + std::to_string(h.Zone) + " は1から19の範囲にありません。";
            return done(false);
        }
        // The description text: a plain file name of the folder, else the folder's own name.
        std::string base = h.Base;
        if (base.empty() || base == "." || base == ".." || base.find_first_of("/\\") != std::string::npos)
            base = Last_Component(folders[i]);
        std::vector<std::string> lines;
        if (!Description_Lines(folders[i] + "/" + base + ".txt", lines, message)) return done(false);
        found.push_back(Suchi2500_Folder{folders[i], lines[3], lines[4], int32_t(h.Zone)});
    }
    if (found.empty()) {
        message = "指定した市区町村が見つかりませんでした。";
        return done(false);
    }
    // The map has one coordinate header, taken from the first folder, so folders of different
    // zones cannot be mixed.
    for (const Suchi2500_Folder& f : found)
        if (f.Zone != found[0].Zone) {
            message = "異なる座標系のデータが含まれています。";
            return done(false);
        }
    return done(true);
}

void Remove_Same_Element(Map_Data& map) {
    for (int32_t i = 0; i < map.Current_Map_Info.Object_Num; ++i) {
        Map_Object& o = map.Object_Data[std::size_t(i)];
        std::vector<Object_Element> kept;
        for (int32_t e = 0; e < o.Element_Num && e < int32_t(o.Element.size()); ++e) {
            const Object_Element& el = o.Element[std::size_t(e)];
            if (std::none_of(kept.begin(), kept.end(), [&](const Object_Element& k) { return k.Number == el.Number; }))
                kept.push_back(el);
        }
        if (int32_t(kept.size()) < o.Element_Num) {
            o.Element = std::move(kept);
            o.Element_Num = int32_t(o.Element.size());
        }
    }
}

namespace suchi2500_impl {

// One layer of the run: its line kinds (thick ones with a preset), its
// group(s), the builder and how its lines are joined afterwards.
enum class Join_Kind { None, All, Layer, Each };

// Kinds and Groups are added in list order, and Kind_of_Code and Group_of_Code count on that
// order. Build is a plain function pointer, so the lambdas that fill it cannot capture anything.
struct Layer_Run {
    std::vector<std::pair<const char*, int>> Kinds;  // name, preset (-1 the default pattern)
    std::vector<std::pair<const char*, int16_t>> Groups;
    Join_Kind Join = Join_Kind::None;
    std::string Link;  // its lines of the group/line-kind link text
    const char* Progress = nullptr;
    bool (*Build)(Builder&, const std::string&, const std::vector<std::string>&, std::string&) = nullptr;
    int Progress_From = 0;  // the progress count of the first folder
};

// The chosen layers in the order they are built. Municipalities come first because their join runs
// from object 0, and stations precede the "その他" layer, which looks for names already in the map.
std::vector<Layer_Run> Layers_of(const Suchi2500_Options& o) {
    std::vector<Layer_Run> out;
    if (o.Municipality[0] || o.Municipality[1])
        out.push_back({{{"海岸線", 6}, {"都府県界", 6}, {"郡市・東京都の区界", 6}, {"町村・指定都市の区界", 6}, {"大字・町丁目界", -1}},
                       {{"市区町村", Shape_Polygon}, {"大字・町丁目", Shape_Polygon}},
                       Join_Kind::All,
                       "市区町村\t海岸線\t都府県界\t郡市・東京都の区界\t町村・指定都市の区界\r\n"
                       "大字・町丁目\t海岸線\t都府県界\t郡市・東京都の区界\t町村・指定都市の区界\t大字・町丁目界\r\n",
                       "行政界データ読み込み中",
                       [](Builder& b, const std::string& f, const std::vector<std::string>& names, std::string& m) {
                           return b.Gyousei(f, names, m);
                       }});
    if (o.Rail)
        out.push_back({{{"鉄道", 7}}, {{"鉄道", Shape_Line}}, Join_Kind::Each, "鉄道\t鉄道\r\n", nullptr,
                       [](Builder& b, const std::string& f, const std::vector<std::string>&, std::string& m) {
                           return b.Rail(f, m);
                       }});
    if (o.Station)
        out.push_back({{}, {{"駅", Shape_Point}}, Join_Kind::None, "", nullptr,
                       [](Builder& b, const std::string& f, const std::vector<std::string>&, std::string& m) {
                           return b.Station(f, m);
                       }});
    if (o.Others) {
        Layer_Run r{{}, {{"その他", o.Others_Points ? Shape_Point : Shape_Polygon}}, Join_Kind::None, "", nullptr,
                    [](Builder& b, const std::string& f, const std::vector<std::string>&, std::string& m) {
                        return b.Other(f, m);
                    }};
        // As points the layer has no line kind, no join and no link row; as polygons it gets all
        // three.
        if (!o.Others_Points) {
            r.Kinds = {{"その他", -1}};
            r.Join = Join_Kind::Layer;
            r.Link = "その他\tその他\r\n";
        }
        out.push_back(r);
    }
    if (o.Water)
        out.push_back({{{"水線", -1}}, {{"水面", Shape_Polygon}}, Join_Kind::Layer, "水面\t水線\r\n", nullptr,
                       [](Builder& b, const std::string& f, const std::vector<std::string>&, std::string& m) {
                           return b.Water(f, m);
                       }});
    // The lines of each road are joined only when unnamed records are dropped; otherwise one
    // object can gather many unrelated unnamed roads.
    if (o.Road)
        out.push_back({{{"道路", -1}},
                       {{"道路", Shape_Line}},
                       o.Road_Option[0] ? Join_Kind::Each : Join_Kind::None,
                       "道路\t道路\r\n",
                       "道路データ読み込み中",
                       [](Builder& b, const std::string& f, const std::vector<std::string>&, std::string& m) {
                           return b.Road(f, m);
                       },
                       1});
    return out;
}

}  // namespace suchi2500_impl

// Checks the request and finds the folders before the session is opened, so these failures return
// without touching the map. After that a failing layer returns without Commit.
bool Import_Suchi2500(const Map_Import_Env& env, const Suchi2500_Request& request, ProgressLabel* progress,
                      std::string& message) {
    using namespace suchi2500_impl;
    if (request.Names.empty()) {
        message = "取得する市区町村を指定して下さい。";
        return false;
    }
    const std::vector<Layer_Run> layers = Layers_of(request.Options);
    if (layers.empty()) {
        message = "取得データを指定して下さい。";
        return false;
    }
    std::vector<Suchi2500_Folder> found;
    if (!Search_Folders_2500(request.Root, request.Names, found, progress, message)) return false;
    // The datum from the first folder's description text (named after the folder).
    std::vector<std::string> first_lines;
    if (!Description_Lines(found[0].Path + "/" + Last_Component(found[0].Path) + ".txt", first_lines, message))
        return false;

    Map_Data& map = *env.Map;
    Import_Session session(map);
    Map_Info& info = map.Current_Map_Info;
    std::string comment = "使用した地図データ\r\n\r\n";
    for (const Suchi2500_Folder& f : found) comment += f.Line5 + "\t" + f.Line4 + "\r\n";
    // The third line of the text decides the datum: with "世界測地系" in it the map gets JGD2000,
    // otherwise the Tokyo datum.
    Set_Plane_Header(info, comment,
                     first_lines[2].find("世界測地系") != std::string::npos ? Datum_JGD2000 : Datum_Tokyo,
                     found[0].Zone);
    info.Coordinate.Projection = Map_Projection::Sanson;

    std::string link_text;
    for (const Layer_Run& layer : layers) {
        const int32_t layer_start = info.Object_Num;
        Layer_Place place;
        // The counts before and after the additions give the layer's ranges. After five
        // municipality kinds 0 to 4, the railway's single kind has First_Kind and Last_Kind 5; a
        // layer without kinds ends with Last_Kind below First_Kind.
        place.First_Kind = info.LineKind_Num;
        for (const auto& [name, preset] : layer.Kinds)
            Add_LineKind(map, name, Preset_Or_Default_Line(*env.Styles, preset), -1);
        place.Last_Kind = info.LineKind_Num - 1;
        place.First_Group = info.ObjectKind_Num;
        for (const auto& [name, shape] : layer.Groups) Add_ObjectKind(map, name, shape, -1);
        place.Last_Group = info.ObjectKind_Num - 1;
        link_text += layer.Link;
        Builder builder(map, request.Options, place);
        if (progress && layer.Progress) {
            progress->Set_Visible(true);
            progress->Start(layer.Progress, int64_t(found.size()));
        }
        // The folders are all built before the joining, so lines that meet across folder borders
        // are in the map together.
        for (std::size_t i = 0; i < found.size(); ++i) {
            if (progress && layer.Progress) progress->Set_Value(int64_t(i) + layer.Progress_From);
            if (!layer.Build(builder, found[i].Path, request.Names, message)) {
                if (progress) progress->Set_Visible(false);
                return false;
            }
        }
        if (progress && layer.Progress) progress->Set_Visible(false);
        switch (layer.Join) {
            case Join_Kind::All:
                // Starting at object 0 is right only while the municipality layer is the first.
                // Doubles are removed afterwards because joining can leave an object naming one
                // line twice.
                Join_Object_Lines(map, 0, info.Object_Num - 1, true, progress);
                Remove_Same_Element(map);
                break;
            case Join_Kind::Layer: Join_Object_Lines(map, layer_start, info.Object_Num - 1, true, progress); break;
            case Join_Kind::Each: {
                std::vector<int32_t> each;
                for (int32_t o = layer_start; o < info.Object_Num; ++o) each.push_back(o);
                Join_Lines_of_Each_Object(map, each, true, progress);
                break;
            }
            case Join_Kind::None: break;
        }
    }
    if (info.Object_Num == 0 && info.Line_Num == 0) {
        message = "指定した市区町村から読み込めるデータがありませんでした。";
        return false;
    }
    // Every object's own shape from its lines, before its representative point.
    for (int32_t o = 0; o < info.Object_Num; ++o)
        map.Object_Data[std::size_t(o)].Shape = int16_t(Get_Object_Shape_at_Time(map, o, nullptr, nullptr, 0));
    Finish_With_Representative_Points(map, link_text, env, progress);
    return session.Commit(message);
}
