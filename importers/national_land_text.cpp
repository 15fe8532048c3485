/*
 * Imports fixed-column Shift_JIS record files of the national land data into a map.
 * Import_Kokudo_Text stages town halls and boundary lines, areas and attributes in a Run before it
 * touches the map, then turns them into municipalities. The boundaries come first because their
 * box, Run::Rect, filters railways, rivers, stations, facilities and reclaimed land, and their
 * outer lines decide which stations lie inside. Each further theme reads its own files through
 * Text_File and adds line kinds, object groups and link text. Finish_Kokudo_MapData then sets
 * shapes and representative points, and the session is committed.
 */
#include "importers/national_land_text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <unordered_map>

#include "common/code_page.h"
#include "common/file_util.h"
#include "common/numbers.h"
#include "common/program_settings.h"
#include "common/text_encoding.h"
#include "common/text_file.h"
#include "common/text_split.h"
#include "importers/import_finish.h"
#include "importers/municipality_names.h"
#include "importers/national_land_text_layouts.h"
#include "mapdata/angle_text.h"
#include "mapdata/area.h"
#include "mapdata/line_joining.h"
#include "mapdata/line_topology.h"
#include "mapdata/map_build.h"
#include "mapdata/map_geometry.h"
#include "mapdata/map_ops.h"
#include "mapdata/map_rect.h"
#include "mapdata/polygon.h"
#include "mapdata/projection.h"
#include "mapdata/time_query.h"
#include "mapops/import_session.h"
#include "styles/style_presets.h"

namespace kokudo_text {
namespace {

// ---- names and fields ---------------------------------------------------------

bool Starts_With_Code(const std::string& name, const char* code) { return Upper_Ascii(name).rfind(code, 0) == 0; }

// Characters start..start+len-1 (from 1) of a UTF-8 text.
std::string Utf8_Chars(const std::string& s, std::size_t start, std::size_t len) {
    // The lead byte tells how many bytes a character takes, so whole characters are stepped over.
    // For "a台b" with start 2 and len 1, begin becomes 1, the next step lands on byte 4, and bytes
    // 1 to 3 give "台". A text that ends early gives what it has, or nothing when start lies past
    // its end. start must be at least 1, so that begin is set before the end test can match.
    std::size_t pos = 0, ch = 1, begin = std::string::npos;
    while (pos < s.size()) {
        if (ch == start) begin = pos;
        if (ch == start + len) return s.substr(begin, pos - begin);
        const unsigned char c = static_cast<unsigned char>(s[pos]);
        pos += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        ++ch;
    }
    return begin == std::string::npos ? std::string() : s.substr(begin);
}

// Character columns col..col+len-1 (from 1) of a Shift_JIS record, as UTF-8.
std::string Chars(const std::string& rec, std::size_t col, std::size_t len) {
    // A two-byte character counts as one column here, unlike in Bytes. In the record "大12", column
    // 2 with length 2 starts at byte offset 2 and gives "12". A record that ends early gives the
    // part it has, and a column past its end gives an empty text.
    std::size_t pos = 0, ch = 1, begin = std::string::npos, end = rec.size();
    while (pos < rec.size()) {
        if (ch == col) begin = pos;
        if (ch == col + len) {
            end = pos;
            break;
        }
        // A lead byte that is the last byte of the record is stepped over as one byte, so pos
        // cannot pass the end.
        pos += Sjis_Lead_Byte(static_cast<unsigned char>(rec[pos])) && pos + 1 < rec.size() ? 2 : 1;
        ++ch;
    }
    if (begin == std::string::npos) return {};
    return Sjis_to_Utf8_Lenient(std::string_view(rec).substr(begin, end - begin));
}

std::string Trim(const std::string& s) {
    // Blanks and tabs alone give an empty text; without this return, a would be npos and substr
    // would throw.
    const std::size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// Bytes start..start+len-1 (from 1) of a Shift_JIS record, decoded and
// trimmed; len 0: to the end of the record.
std::string Bytes(const std::string& rec, std::size_t start, std::size_t len) {
    // Positions count from 1, hence start - 1 in the cut. A record shorter than the field's start
    // gives an empty text, where substr could throw.
    if (start > rec.size()) return {};
    return Trim(Sjis_to_Utf8_Lenient(std::string_view(rec).substr(start - 1, len == 0 ? std::string::npos : len)));
}

// A key of `len` characters, blanks filling what the record lacks.
std::string Key(const std::string& rec, std::size_t col, std::size_t len) {
    // Keys are compared as whole texts, so a key cut short by the end of its record must be filled
    // up to match the same key with its blanks written out: "AB" with len 5 becomes "AB" and three
    // blanks. Characters are counted, not bytes, because the text is already UTF-8 here.
    std::string k = Chars(rec, col, len);
    std::size_t count = 0;
    for (std::size_t p = 0; p < k.size(); ++count) {
        const unsigned char c = static_cast<unsigned char>(k[p]);
        p += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    }
    if (count < len) k.append(len - count, ' ');
    return k;
}

// ---- fields of the record layouts (national_land_text_layouts.h) ------------------------

using layout::Field;
using layout::Field_Type;
namespace L = layout;

// A text field as its type reads it (a character field of length 0 runs to
// the end of the record).
std::string Text(const std::string& rec, const Field& f) {
    switch (f.Type) {
        case Field_Type::Bytes: return Bytes(rec, f.Start, f.Length);
        case Field_Type::Key: return Key(rec, f.Start, f.Length);
        case Field_Type::Text:
        case Field_Type::Number: break;
    }
    // npos / 2 stands for "to the end": Chars adds the column to the length, and npos itself would
    // wrap round to a small column.
    return Chars(rec, f.Start, f.Length == 0 ? std::string::npos / 2 : f.Length);
}
// A number field.
double Num(const std::string& rec, const Field& f) { return Lenient_Number_Value(Chars(rec, f.Start, f.Length)); }
// Values beyond 2,000,000,000 either way become 0, which keeps the conversion inside int32_t.
// Callers that take a count from here test for negative numbers themselves.
int32_t Int(const std::string& rec, const Field& f) {
    const double v = Num(rec, f);
    return v > 2e9 || v < -2e9 ? 0 : int32_t(std::lround(v));
}
// The line key of a line record: its head followed by its tail.
std::string Line_Key(const std::string& rec) {
    return Text(rec, L::Line_Record::Key_Head) + Text(rec, L::Line_Record::Key_Tail);
}
// Reference k (0 to 4) of a reference record.
std::string Reference(const std::string& rec, int k) {
    return Text(rec, L::Reference_Record::Line_Key.At(std::size_t(k), L::Reference_Record::Stride));
}

// An empty record counts as blank too, as the search then finds nothing.
bool Blank_Line(const std::string& rec) { return rec.find_first_not_of(" \t") == std::string::npos; }

// ---- the file -----------------------------------------------------------------

// A record file read as a stream: a first pass counts its lines (so that
// the counts of its sections can be checked against what follows) and
// refuses a line longer than any record, or a last line without its line
// end (the product's files end every record, so the file was cut there);
// then the lines are read one at a time, and only what becomes data is kept.
class Text_File {
public:
    // Count_Lines enforces this limit over the whole file before Load takes the first line into
    // memory. The length is in bytes and includes a carriage return.
    static constexpr std::size_t Longest_Line = 65536;
    static constexpr const char* Cut_Tail = "ファイルが壊れているか、途中までしかありません。";

    bool Open(const std::string& folder, const std::string& name, std::string& message) {
        name_ = name;
        // Binary mode keeps the bytes as they are on Windows too, where text mode would turn line
        // ends and could stop at an end-of-file mark.
        in_.open(std::filesystem::path(folder) / name, std::ios::binary);
        if (!in_) {
            message = name + "を開けません。";
            return false;
        }
        if (!Count_Lines(message)) return false;
        // Counting ran to the end of the file and left the stream's end and fail flags set;
        // without clear the seek back to the start would fail.
        in_.clear();
        in_.seekg(0);
        Load();
        return true;
    }
    // The line held in current_ is still unread and counts as left. Throughout the class current_
    // is line pos_, counted from 0, and it is empty once pos_ reaches count_.
    std::size_t Left() const { return count_ - pos_; }
    bool At_End() const { return pos_ >= count_; }
    // The pointer leads to the look-ahead line itself, so its text changes with the next Read,
    // Next, Skip or Set_Position.
    const std::string* Peek() const { return At_End() ? nullptr : &current_; }
    // The next line; false, with the message of a cut file, at the end.
    bool Next(std::string& line, std::string& message) {
        if (At_End()) {
            message = name_ + "は" + std::to_string(count_ + 1) + "行目の前で途中で終わっています。" + Cut_Tail;
            return false;
        }
        return Read(line);
    }
    // The next line; false at the end of the file, which is no fault here.
    bool Read(std::string& line) {
        if (At_End()) return false;
        // The swap hands the look-ahead line over without copying it; Load then clears and refills
        // the buffer the caller passed in.
        line.swap(current_);
        ++pos_;
        Load();
        return true;
    }
    // Passes over n lines; false when fewer are left.
    bool Skip(int64_t n, std::string& message) {
        // The sign is tested before the conversion to unsigned. When too few lines are left,
        // nothing is passed over.
        if (n < 0 || uint64_t(n) > Left()) return Cut(message);
        for (int64_t i = 0; i < n; ++i) Read(scratch_);
        return true;
    }
    bool Cut(std::string& message) const { return Cut_At(pos_ + 1, message); }
    bool Cut_At(std::size_t line_number, std::string& message) const {
        message = name_ + "は途中で終わっているか、" + std::to_string(line_number) + "行目の件数が残りの行数を超えています。" +
                  Cut_Tail;
        return false;
    }
    std::size_t Position() const { return pos_; }
    // Moves on to line p (from 0); the file is read forward only.
    void Set_Position(std::size_t p) {
        // A position already behind the reader leaves it where it is, and one past the end stops
        // at the end.
        while (pos_ < p && Read(scratch_)) {
        }
    }
    const std::string& Name() const { return name_; }

private:
    // Counts line ends in blocks of 64 KB; length runs on across the blocks, so a long line is
    // noticed even when it spans two of them. count_ holds finished lines, which is why a lone
    // end-of-file mark after the last one is never handed out as a record.
    bool Count_Lines(std::string& message) {
        std::vector<char> buffer(1 << 16);
        std::size_t length = 0;
        bool ended = true;  // the bytes so far end with a line end
        char last = '\n';
        for (;;) {
            in_.read(buffer.data(), std::streamsize(buffer.size()));
            const std::size_t got = std::size_t(in_.gcount());
            if (got == 0) break;
            for (std::size_t i = 0; i < got; ++i) {
                const char c = buffer[i];
                if (c == '\n') {
                    ++count_;
                    length = 0;
                } else if (++length > Longest_Line) {
                    message = name_ + "の" + std::to_string(count_ + 1) +
                              "行目が長すぎます。ファイルが壊れているか、このデータのファイルではありません。";
                    return false;
                }
                last = c;
            }
            ended = last == '\n';
        }
        // An empty read ends the loop after a read error as well as at the end of the file, so the
        // two are told apart here.
        if (in_.bad()) {
            message = name_ + "を最後まで読めませんでした。";
            return false;
        }
        // A last line without its line end: cut there, unless it is the
        // end-of-file mark of old editors alone.
        if (!ended && !(length == 1 && last == '\x1a')) {
            message = name_ + "は" + std::to_string(count_ + 1) +
                      "行目の途中で終わっています（最後の行に行末がありません）。" + Cut_Tail;
            return false;
        }
        return true;
    }
    // The line at pos_, without its line end.
    void Load() {
        current_.clear();
        if (At_End()) return;
        std::getline(in_, current_, '\n');
        // Files with CR LF line ends would otherwise carry the carriage return into fields that
        // run to the end of the record.
        if (!current_.empty() && current_.back() == '\r') current_.pop_back();
    }

    std::string name_;
    std::ifstream in_;
    std::string current_, scratch_;
    std::size_t count_ = 0, pos_ = 0;
};

// The point lines of a line of n points: ((n - 1) div 5) + 1, truncating
// (and the reference records of an area of n references, five a record too).
static_assert(L::Point_Record::Places == 5 && L::Reference_Record::Places == 5);
// 5 points take 1 line, 6 take 2. For 0 the division -1 / 5 truncates to 0, so an empty list still
// takes one line. Callers rule out negative counts.
int64_t Point_Lines(int64_t n) { return (n - 1) / 5 + 1; }

// Coordinates of many lines one after another, X and Y always of equal length. A line is a first
// index and a count into the pool, so points may be removed at the tail but not before a line
// still in use.
struct Point_Pool {
    std::vector<int32_t> X, Y;
    std::size_t Size() const { return X.size(); }
    void Resize(std::size_t n) {
        X.resize(n);
        Y.resize(n);
    }
};

// Reads the point lines of n points into the pool.
bool Read_Points(Text_File& f, int64_t n, Point_Pool& pool, std::string& message) {
    // The lines needed are checked against the lines left before the first is read, so Next cannot
    // fail in the loop and its result is not tested. On this failure the pool is unchanged.
    if (n < 0 || uint64_t(Point_Lines(n)) > f.Left()) return f.Cut(message);
    std::string rec;
    for (int64_t taken = 0, l = 0; l < Point_Lines(n); ++l) {
        f.Next(rec, message);
        // The last line may be partly filled: 7 points take 2 lines, 5 from the first and 2 from
        // the second. Fields beyond the count are not read.
        for (int k = 0; k < int(L::Point_Record::Places) && taken < n; ++k, ++taken) {
            pool.X.push_back(Int(rec, L::Point_Record::X.At(std::size_t(k), L::Point_Record::Stride)));
            pool.Y.push_back(Int(rec, L::Point_Record::Y.At(std::size_t(k), L::Point_Record::Stride)));
        }
    }
    return true;
}

// The box of the boundary points, tenths of a second, edges included.
struct Raw_Rect {
    // The starting values have X2 below X1, so the box contains no point until Set_Gyousei_MapData
    // fills it.
    int32_t X1 = 0, Y1 = 0, X2 = -1, Y2 = -1;
    bool Contains(int32_t x, int32_t y) const { return x >= X1 && x <= X2 && y >= Y1 && y <= Y2; }
};

// ---- the state of a run ---------------------------------------------------------

struct Stage_Line {
    // Start and Num point into Run::Points. After each boundary file the staged lines are in Key
    // order, and their positions later become the map's line numbers.
    std::string Key;
    int32_t Start = 0, Num = 0;
};
// Areas and attribute records carry the number of their file: a record is
// joined to the areas of its own file only, so that two editions of one
// prefecture chosen together give each municipality once per edition.
struct Stage_Area {
    int32_t Code = 0;
    // Keys of the area's lines, brought into the form of Stage_Line::Key while reading.
    std::vector<std::string> Refs;
    int32_t File = 0;
};
struct Stage_Attr {
    int32_t Code = 0;
    // Object name 1 and 2, made by the options in Run::Modes.
    std::string Name[2];
    int32_t File = 0;
};

// The state the steps of one import share. It refers to the caller's request, file list and
// message, so it must not outlive them. Map and Presets stay null until the boundary files have
// been read, and To_Map needs both Map and its header.
struct Run {
    Run(const Kokudo_Text_Request& request, const Kokudo_Text_Files& files, ProgressLabel* progress, std::string& message)
        : Request(request), Files(files), Progress(progress), Message(message) {}
    const Kokudo_Text_Request& Request;
    const Kokudo_Text_Files& Files;
    ProgressLabel* Progress;
    std::string& Message;
    // Indexed by prefecture code 1 to 47; entry 0 is never set.
    std::array<bool, 48> Pref_Selected{};
    std::array<int, 2> Modes{-1, -1};
    // The header lines of the town hall and boundary files wait here, as no map is being built
    // yet. Later themes write straight into the map's Comment.
    std::string Report;
    std::string Link_Text;
    // Town halls by administrative code (the first of a code).
    std::unordered_map<int32_t, std::pair<int32_t, int32_t>> Town_Halls;
    // The boundaries.
    Point_Pool Points;
    std::vector<Stage_Line> Lines;
    std::vector<Stage_Area> Areas;
    std::vector<Stage_Attr> Attrs;
    int32_t Boundary_Files_Read = 0;
    Raw_Rect Rect;
    // Set when an area refers to a line that was not staged. Get_Eki_Data then does without the
    // outer lines, and the user is warned after the commit.
    bool Gyousei_Error = false;
    // Map line numbers taken after the boundary lines were joined. Later themes append their lines
    // behind these and join within their own range.
    std::vector<int32_t> Outer_Lines;
    Map_Data* Map = nullptr;
    const Style_Presets* Presets = nullptr;  // the run's, for its new line kinds

    void Show(const char* caption, int64_t maximum) {
        if (!Progress) return;
        Progress->Set_Visible(true);
        Progress->Start(caption, maximum);
    }
    void Value(int64_t v) {
        if (Progress) Progress->Set_Value(v);
    }
    void Hide() {
        if (Progress) Progress->Set_Visible(false);
    }
    bool Selected_File(const std::string& name) const {
        // A file of the other datum gives -1 and a name without a usable number 0; the range test
        // turns both away before the array is indexed.
        const int32_t code = Kokudo_Pref_Code(name, Request.Datum);
        return code >= 1 && code <= 47 && Pref_Selected[std::size_t(code)];
    }
    // Takes tenths of a second. The projection comes from Current_Map_Info, so the map's header
    // must be set before the first call.
    Point_Data To_Map(int32_t x, int32_t y) const {
        double mx = 0, my = 0;
        IdoKedo_to_Zahyo(mx, my, Second_to_Degree(x, 1), Second_to_Degree(y, 1), Map->Current_Map_Info);
        return {float(mx), float(my)};
    }
};

std::string Year_Line(const char* what, const std::string& name, const std::string& header) {
    return std::string(what) + name + "/" + Text(header, L::Header::Year) + "年\r\n";
}

// ---- town halls ---------------------------------------------------------------------

bool Read_TownHall_File(Run& run, const std::string& name) {
    Text_File f;
    std::string rec;
    if (!f.Open(run.Request.Folder, name, run.Message) || !f.Next(rec, run.Message)) return false;
    run.Report += Year_Line("役所位置／\\", name, rec);
    while (f.Read(rec)) {
        using R = L::Facility_Record;
        const std::string kind = Text(rec, R::Class);
        if (kind != "市役所" && kind != "区役所" && kind != "町村役場") continue;
        // emplace leaves an existing entry alone, so a city's first listed office is kept when its
        // code turns up again.
        run.Town_Halls.emplace(Int(rec, R::Municipality), std::make_pair(Int(rec, R::X), Int(rec, R::Y)));
    }
    return true;
}

// ---- administrative boundaries (N03) ------------------------------------------------

// Where Tokyo's islands are cut off when the user leaves them out.
constexpr int32_t Island_Cut_Latitude = 1260000;  // 35 degrees north, tenths of a second
constexpr int32_t First_Island_Code = 13361;      // 大島町

// Reads the sections in file order: year, sizes, N, L and A records, then attributes to the end. A
// section ends at the first record that does not start with its letter, and the length read is
// then compared with the size given. A failure leaves half-staged data in the Run, so the caller
// must give up the run.
bool Read_Gyousei_File(Run& run, const std::string& name, bool islands_out) {
    Text_File f;
    std::string rec;
    std::string& m = run.Message;
    if (!f.Open(run.Request.Folder, name, m) || !f.Next(rec, m)) return false;
    run.Report += Year_Line("行政界・海岸線／\\", name, rec);
    if (!f.Next(rec, m)) return false;
    // The section sizes: a section may hold more than they say, never less
    // (the file was cut there).
    const int64_t line_size = Int(rec, L::Section_Sizes::Lines), area_size = Int(rec, L::Section_Sizes::Areas),
                  attr_size = Int(rec, L::Section_Sizes::Attributes);
    // True means failure, with the message set. More lines than the stated size are accepted; with
    // 100 stated and 90 found the message names both numbers.
    const auto short_section = [&](int64_t had, int64_t size, const char* what) {
        if (had >= size) return false;
        m = name + "は" + what + "の途中で終わっています（" + std::to_string(size) + "行のうち" + std::to_string(had) +
            "行）。" + Text_File::Cut_Tail;
        return true;
    };
    // Files are numbered in reading order from 0; the number ties this file's attribute records to
    // its own areas.
    const int32_t file = run.Boundary_Files_Read++;
    while (f.Peek() && f.Peek()->rfind("N", 0) == 0) f.Next(rec, m);
    std::size_t section_start = f.Position();
    // Line records: a key staged by an earlier file is a shared border.
    const std::size_t earlier = run.Lines.size();
    auto by_key = [](const Stage_Line& a, const Stage_Line& b) { return a.Key < b.Key; };
    while (f.Peek() && f.Peek()->rfind("L", 0) == 0) {
        f.Next(rec, m);
        Stage_Line line{Line_Key(rec), int32_t(run.Points.Size()), Int(rec, L::Line_Record::Point_Count)};
        const auto end = run.Lines.begin() + std::ptrdiff_t(earlier);
        const auto found = std::lower_bound(run.Lines.begin(), end, line, by_key);
        if (found != end && found->Key == line.Key) {
            // The border is already staged, so its points are passed over and both municipalities
            // will refer to the one line. Without this a border between two prefectures would look
            // like an outer line.
            if (line.Num < 0 || !f.Skip(Point_Lines(line.Num), m)) return f.Cut(m);
            continue;
        }
        if (!Read_Points(f, line.Num, run.Points, m)) return false;
        // The island cut.  Tokyo's file holds the Izu and Ogasawara islands,
        // which all lie south of 35 degrees north (Izu Oshima, the northernmost,
        // at about 34.8), while the mainland reaches no further south than
        // about 35.5; sea lies between them, so no line joins the two and one
        // point tells which a line belongs to.  Its first point at or south of
        // 35 degrees (1,260,000 tenths of a second) drops the line with its
        // points.
        if (islands_out && line.Num > 0 && run.Points.Y[std::size_t(line.Start)] <= Island_Cut_Latitude) {
            run.Points.Resize(std::size_t(line.Start));
            continue;
        }
        run.Lines.push_back(line);
    }
    // The size counts lines of the file, head records and point lines together, which is why
    // positions are compared and not the number of staged lines.
    if (short_section(int64_t(f.Position() - section_start), line_size, "ラインの区分")) return false;
    // The order is needed by the search for shared borders in the next file and by
    // Find_Stage_Line. Being stable, the sort keeps the first read of equal keys in front, where
    // lower_bound finds it.
    std::stable_sort(run.Lines.begin(), run.Lines.end(), by_key);
    section_start = f.Position();
    // Area records and their references.
    while (f.Peek() && f.Peek()->rfind("A", 0) == 0) {
        f.Next(rec, m);
        Stage_Area area{Int(rec, L::Boundary_Area::Code), {}, file};
        const int32_t refs = Int(rec, L::Boundary_Area::Reference_Count);
        // With the whole reference list known to fit in the file, the Next calls below cannot
        // fail.
        if (refs < 0 || uint64_t(Point_Lines(refs)) > f.Left()) return f.Cut(m);
        for (int64_t l = 0; l < Point_Lines(refs); ++l) {
            f.Next(rec, m);
            // The count ends the list in the middle of a record: 7 references take 5 from the
            // first record and 2 from the second.
            for (int k = 0; k < int(L::Reference_Record::Places) && int32_t(area.Refs.size()) < refs; ++k) {
                std::string key = Reference(rec, k);
                // References are looked up by exact comparison with Line_Key, so the first hyphen
                // is replaced by a blank: "12-34" becomes "12 34".
                const std::size_t minus = key.find('-');
                if (minus != std::string::npos) key[minus] = ' ';
                area.Refs.push_back(key);
            }
        }
        run.Areas.push_back(std::move(area));
    }
    if (short_section(int64_t(f.Position() - section_start), area_size, "エリアの区分")) return false;
    // Attribute records to the end of the file.
    int64_t attributes = 0;
    while (f.Read(rec)) {
        if (Blank_Line(rec)) continue;
        // Counted before the island test, because the size in the file's second line covers the
        // island records too. Blank lines do not count.
        ++attributes;
        using T = L::Boundary_Attribute;
        const int32_t code = Int(rec, T::Code);
        // The island municipalities are Tokyo's last codes, from Oshima (13361)
        // to Ogasawara (13421); every mainland ward, city, town and village
        // has a lower one.  Their records make no object (their lines were
        // dropped above).
        if (islands_out && code >= First_Island_Code) continue;
        Stage_Attr a;
        a.Code = code;
        a.File = file;
        const std::string pref = Text(rec, T::Prefecture), gun = Text(rec, T::Gun), mun = Text(rec, T::Municipality);
        // The leading zero is added and the last five characters are kept: 1101 gives "01101", and
        // 13361 goes through "013361" back to "13361".
        std::string code5 = "0" + std::to_string(code);
        if (code5.size() > 5) code5 = code5.substr(code5.size() - 5);
        for (int j = 0; j < 2; ++j) a.Name[j] = Make_Municipality_Name(run.Modes[std::size_t(j)], code5, pref, gun, mun);
        run.Attrs.push_back(std::move(a));
    }
    return !short_section(attributes, attr_size, "属性の区分");
}

// Needs Lines in key order. The position found serves as the map's line number as well, since
// Set_Gyousei_MapData copies the lines in this order from 0.
int32_t Find_Stage_Line(const Run& run, const std::string& key) {
    const auto it = std::lower_bound(run.Lines.begin(), run.Lines.end(), key,
                                     [](const Stage_Line& l, const std::string& k) { return l.Key < k; });
    return it != run.Lines.end() && it->Key == key ? int32_t(it - run.Lines.begin()) : -1;
}

// Builds the first content of the map: header, lines, one group and one object per attribute
// record. At least one staged point is needed, which the caller checks, because the box starts
// from point 0.
void Set_Gyousei_MapData(Run& run) {
    Map_Data& map = *run.Map;
    Map_Info& info = map.Current_Map_Info;
    Raw_Rect& r = run.Rect;
    r = {run.Points.X[0], run.Points.Y[0], run.Points.X[0], run.Points.Y[0]};
    for (std::size_t i = 1; i < run.Points.Size(); ++i) {
        r.X1 = std::min(r.X1, run.Points.X[i]);
        r.X2 = std::max(r.X2, run.Points.X[i]);
        r.Y1 = std::min(r.Y1, run.Points.Y[i]);
        r.Y2 = std::max(r.Y2, run.Points.Y[i]);
    }
    Rect_Data degrees;
    degrees.X1 = float(Second_to_Degree(r.X1, 1));
    degrees.Y1 = float(Second_to_Degree(r.Y1, 1));
    degrees.X2 = float(Second_to_Degree(r.X2, 1));
    degrees.Y2 = float(Second_to_Degree(r.Y2, 1));
    // The header with its datum and centre must stand before To_Map converts the first point
    // below.
    Set_LatLong_Header(info, "使用データファイル:国土数値情報\r\n" + run.Report, run.Request.Datum, Get_Rect_Center(degrees));
    const int32_t n = int32_t(run.Lines.size());
    Redim_Line_Data(map, n);
    for (int32_t i = 0; i < n; ++i) {
        Map_Line& line = map.Line_Data[std::size_t(i)];
        Init_Line(line);
        const Stage_Line& s = run.Lines[std::size_t(i)];
        line.Point_Num = s.Num;
        line.Points.resize(std::size_t(s.Num));
        for (int32_t j = 0; j < s.Num; ++j)
            line.Points[std::size_t(j)] = run.To_Map(run.Points.X[std::size_t(s.Start + j)], run.Points.Y[std::size_t(s.Start + j)]);
    }
    info.Line_Num = n;
    Add_LineKind(map, "行政境・海岸線", run.Presets->Default_Line_Pattern, -1);
    const int32_t group = Add_ObjectKind(map, "市区町村", Shape_Polygon, -1);
    run.Link_Text = "市区町村\t行政境・海岸線\r\n";
    std::map<std::pair<int32_t, int32_t>, std::vector<std::size_t>> areas_of;  // by file and code
    // A municipality may consist of several areas, such as a mainland part and an island. They are
    // collected under file and code so that its one object receives the lines of all of them.
    for (std::size_t a = 0; a < run.Areas.size(); ++a) areas_of[{run.Areas[a].File, run.Areas[a].Code}].push_back(a);
    run.Show("行政界設定中", int64_t(run.Attrs.size()));
    for (std::size_t k = 0; k < run.Attrs.size(); ++k) {
        if (k % 50 == 0) run.Value(int64_t(k));
        const Stage_Attr& a = run.Attrs[k];
        Map_Object& o = map.Object_Data[std::size_t(Add_Empty_Object(map, group, Shape_Polygon, a.Name[0], a.Name[1]))];
        const auto hall = run.Town_Halls.find(a.Code);
        if (hall != run.Town_Halls.end()) {
            const Point_Data p = run.To_Map(hall->second.first, hall->second.second);
            o.Center[0].X = p.X;
            o.Center[0].Y = p.Y;
        } else {
            // Marks an object without a town hall. Finish_Kokudo_MapData looks for this value and
            // puts an inner point in its place.
            o.Center[0].X = o.Center[0].Y = -99999;
        }
        const auto areas = areas_of.find({a.File, a.Code});
        if (areas != areas_of.end())
            for (std::size_t ai : areas->second)
                for (const std::string& ref : run.Areas[ai].Refs) {
                    // The island records left out while reading make no object, so the missing
                    // lines of their areas are never looked up here and raise no error.
                    const int32_t line = Find_Stage_Line(run, ref);
                    if (line < 0)
                        run.Gyousei_Error = true;
                    else
                        o.Element.push_back(Object_Element{line, 0, {}});
                }
        o.Element_Num = int32_t(o.Element.size());
        if (o.Element_Num == 0) info.Object_Num--;  // no line: the slot is used again
    }
    run.Hide();
}

// The lines that one municipality only uses: the coast and the outer border.
void Get_Gyousei_OuterLines(Run& run) {
    // Needs the lines after joining, since the numbers collected are used later for the station
    // test. Each use of a line flips its mark: a border between two municipalities goes 0, 1, 0
    // and drops out, while a coast line used once stays at 1.
    Map_Data& map = *run.Map;
    for (int32_t l = 0; l < map.Current_Map_Info.Line_Num; ++l) Set_Line_Rect(map, l);
    std::vector<char> parity(std::size_t(map.Current_Map_Info.Line_Num), 0);
    std::vector<Object_Line_Item> list;
    for (int32_t o = 0; o < map.Current_Map_Info.Object_Num; ++o) {
        const int32_t n = Get_Object_Lines_at_Time(map, o, -1, list, false);
        for (int32_t i = 0; i < n; ++i) parity[std::size_t(list[std::size_t(i)].Line)] ^= 1;
    }
    run.Outer_Lines.clear();
    for (std::size_t l = 0; l < parity.size(); ++l)
        if (parity[l]) run.Outer_Lines.push_back(int32_t(l));
}

// ---- arcs and areas (N02, W15, C26) ---------------------------------------------------

struct Sections {
    // Sizes in lines of the file, not in records; the sections follow one another in this order.
    int64_t Node = 0, Arc = 0, Area = 0, Point = 0, Attr = 0;
    std::size_t Attr_Start = 0;  // the line number (from 0) of the first attribute line
};

// What is kept of a file's arcs and areas. The numbers lead from an area code through First_Area
// to an Area, from its Arcs to the outer Arcs, and from there into Points. Arcs outside the box
// are missing from Index, so references to them resolve to nothing.
struct Arc_Area {
    Point_Pool Points;
    std::vector<std::pair<int32_t, int32_t>> Arcs;            // kept arcs: first point, count
    std::vector<std::pair<std::string, int32_t>> Index;       // sorted keys with their kept-arc number
    struct Area {
        std::string Code;
        std::vector<int32_t> Arcs;
    };
    std::vector<Area> Areas;                                  // kept areas
    std::unordered_map<std::string, std::size_t> First_Area;  // code -> first kept area

    // Index must be sorted, which Read_Arcs_Areas does between the arc and the area section. -1
    // means the arc was dropped or does not exist.
    int32_t Find_Arc(const std::string& key) const {
        const auto it = std::lower_bound(Index.begin(), Index.end(), key,
                                         [](const auto& e, const std::string& k) { return e.first < k; });
        return it != Index.end() && it->first == key ? it->second : -1;
    }
    // The pointer leads into Areas and holds as long as no area is added; callers ask after the
    // area section has been read.
    const Area* Area_of(const std::string& code) const {
        const auto it = First_Area.find(code);
        return it == First_Area.end() ? nullptr : &Areas[it->second];
    }
};

// Line 1 (the year) and line 2 (the section sizes); the sizes must fit in
// the lines that follow.
bool Read_Start(Text_File& f, std::string& header, Sections& s, std::string& m) {
    std::string rec;
    if (!f.Next(header, m) || !f.Next(rec, m)) return false;
    s.Node = Int(rec, L::Section_Sizes::Nodes);
    s.Arc = Int(rec, L::Section_Sizes::Lines);
    s.Area = Int(rec, L::Section_Sizes::Areas);
    s.Point = Int(rec, L::Section_Sizes::Points);
    s.Attr = Int(rec, L::Section_Sizes::Attributes);
    // Added up in 64 bits, so five sizes near the int32_t limit cannot overflow.
    const int64_t total = s.Node + s.Arc + s.Area + s.Point + s.Attr;
    if (s.Node < 0 || s.Arc < 0 || s.Area < 0 || s.Point < 0 || s.Attr < 0 || uint64_t(total) > f.Left()) {
        // The sizes stand in the file's second line, so the message names that line.
        return f.Cut_At(2, m);
    }
    // Two lines have been read at this point. With 10 node, 20 arc, 5 area and 3 point lines the
    // attributes start at 2 + 38 = 40.
    s.Attr_Start = f.Position() + std::size_t(s.Node + s.Arc + s.Area + s.Point);
    return true;
}

// The arc section (after the node section) and the area section; the file
// is left at the first line of the point section.  Arcs with no point in
// the boundaries' box and areas with no resolved reference are dropped.
bool Read_Arcs_Areas(Text_File& f, const Sections& s, const Raw_Rect& rect, Arc_Area& st, std::string& m) {
    std::string rec;
    // Read_Start has already found the sum of the sections to fit, so neither this skip nor the
    // record reads below can run out of lines.
    f.Skip(s.Node, m);
    const std::size_t arc_end = f.Position() + std::size_t(s.Arc);
    const std::size_t area_end = arc_end + std::size_t(s.Area);
    auto lines_to = [&](std::size_t end) { return end - f.Position(); };
    bool first = true;
    // The first line of the section is taken as an arc whatever its letter. After it a line
    // without "L" ends the arcs early, and Set_Position passes over the rest of the section.
    while (f.Position() < arc_end && (first || f.Peek()->rfind("L", 0) == 0)) {
        first = false;
        f.Next(rec, m);
        const int32_t n = Int(rec, L::Line_Record::Point_Count);
        // Measured against the end of the section, not of the file, so a wrong point count cannot
        // swallow area records.
        if (n < 0 || uint64_t(Point_Lines(n)) > lines_to(arc_end)) return f.Cut(m);
        const int32_t start = int32_t(st.Points.Size());
        Read_Points(f, n, st.Points, m);
        // One point inside the box is enough, and the arc is then kept whole, not clipped.
        // Read_Points uses a record of its own, so rec still holds the arc's head when the key is
        // taken from it.
        for (int32_t p = 0; p < n; ++p)
            if (rect.Contains(st.Points.X[std::size_t(start + p)], st.Points.Y[std::size_t(start + p)])) {
                st.Index.emplace_back(Line_Key(rec), int32_t(st.Arcs.size()));
                st.Arcs.emplace_back(start, n);
                break;
            }
    }
    std::stable_sort(st.Index.begin(), st.Index.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    f.Set_Position(arc_end);
    first = true;
    while (f.Position() < area_end && (first || f.Peek()->rfind("S", 0) == 0)) {
        first = false;
        f.Next(rec, m);
        Arc_Area::Area area{Text(rec, L::Arc_File_Area::Code), {}};
        const int32_t refs = Int(rec, L::Arc_File_Area::Reference_Count);
        if (refs < 0 || uint64_t(Point_Lines(refs)) > lines_to(area_end)) return f.Cut(m);
        // Counts references read, resolved or not. Counting the arcs found would read past the
        // list whenever one of them had been dropped.
        int32_t taken = 0;
        for (int64_t l = 0; l < Point_Lines(refs); ++l) {
            f.Next(rec, m);
            for (int k = 0; k < int(L::Reference_Record::Places) && taken < refs; ++k, ++taken) {
                const int32_t arc = st.Find_Arc(Reference(rec, k));
                if (arc >= 0) area.Arcs.push_back(arc);
            }
        }
        if (!area.Arcs.empty()) {
            // The size before the push is the number this area is about to get. When a code occurs
            // again, its first kept area stays the one Area_of returns.
            st.First_Area.emplace(area.Code, st.Areas.size());
            st.Areas.push_back(std::move(area));
        }
    }
    f.Set_Position(area_end);
    return true;
}

// The arcs of an area as new lines of the kind, appended to the object's
// elements and joined end to end among themselves.
void Add_Area_Lines(Run& run, int32_t object, const Arc_Area& st, const Arc_Area::Area& area, int32_t kind) {
    Map_Data& map = *run.Map;
    Map_Info& info = map.Current_Map_Info;
    // The lines made by this call run from here to Line_Num - 1. Joining is limited to them, so it
    // leaves boundaries and earlier objects as they are.
    const int32_t l0 = info.Line_Num;
    for (int32_t arc : area.Arcs) {
        const auto [start, n] = st.Arcs[std::size_t(arc)];
        // Makes room for the line with number Line_Num; the number is raised after the line is
        // filled and the object refers to it.
        Redim_Line_Data(map, info.Line_Num);
        Map_Line& line = map.Line_Data[std::size_t(info.Line_Num)];
        Init_Line(line);
        line.Kind[0].Kind = kind;
        line.Point_Num = n;
        line.Points.resize(std::size_t(n));
        for (int32_t p = 0; p < n; ++p)
            line.Points[std::size_t(p)] = run.To_Map(st.Points.X[std::size_t(start + p)], st.Points.Y[std::size_t(start + p)]);
        map.Object_Data[std::size_t(object)].Element.push_back(Object_Element{info.Line_Num, 0, {}});
        info.Line_Num++;
    }
    Map_Object& o = map.Object_Data[std::size_t(object)];
    o.Element_Num = int32_t(o.Element.size());
    Connect_Lines_in_Range(map, l0, info.Line_Num - 1, false, nullptr);
}

// A file of arc and area sections as a reader takes it: the file, its header and a record buffer; Open appends the
// report line "what" + name + year to the map comment (none for a null what).
struct Section_File {
    Text_File F;
    std::string Header, Rec;
    Sections S;
    bool Open(Run& run, const std::string& name, const char* what) {
        if (!F.Open(run.Request.Folder, name, run.Message) || !Read_Start(F, Header, S, run.Message)) return false;
        // The year is in the first line, so the report line can be written as soon as the start
        // has been read.
        if (what) run.Map->Current_Map_Info.Comment += Year_Line(what, name, Header);
        return true;
    }
    // The arc and area sections, with the progress captions of the reading
    // and of the attribute pass that follows; the file is left at the first
    // attribute line.
    bool Read_Arcs(Run& run, Arc_Area& st, const char* reading, const char* working) {
        run.Show(reading, 4);
        run.Value(1);
        if (!Read_Arcs_Areas(F, S, run.Rect, st, run.Message)) return false;
        // Passes over the point section, which these readers do not use, so that the first Next
        // gives an attribute line.
        F.Set_Position(S.Attr_Start);
        run.Show(working, S.Attr);
        return true;
    }
};

// ---- railways and stations (N02) ---------------------------------------------------------

bool Get_Tetsudo_Data(Run& run) {
    Map_Data& map = *run.Map;
    Section_File sf;
    if (!sf.Open(run, run.Files.Rail_File, "鉄道／\\")) return false;
    // A group and a line kind are added together for each chosen box, so one running number added
    // to g0 and k0 finds both.
    const int32_t g0 = map.Current_Map_Info.ObjectKind_Num, k0 = map.Current_Map_Info.LineKind_Num;
    static const char* const captions[3] = {"新幹線", "ＪＲ線", "公営・私鉄線"};
    std::array<int, 3> box_number{-1, -1, -1};
    for (int b = 0, n = 0; b < 3; ++b) {
        if (!run.Request.Railways[std::size_t(b)]) continue;
        // Numbers are given to chosen boxes alone: with the first and third ticked they are 0, -1
        // and 1.
        box_number[std::size_t(b)] = n++;
        Add_LineKind(map, captions[b], run.Presets->LinePattern_Preset[b < 2 ? 13 : 14], -1);
        Add_ObjectKind(map, captions[b], Shape_Line, -1);
        run.Link_Text += std::string(captions[b]) + "\t" + captions[b] + "\r\n";
    }
    Arc_Area st;
    if (!sf.Read_Arcs(run, st, "鉄道取得中", "鉄道処理中")) return false;
    for (int64_t i = 0; i < sf.S.Attr; ++i) {
        run.Value(i);
        sf.F.Next(sf.Rec, run.Message);
        using R = L::Railway_Attribute;
        const int32_t code = Int(sf.Rec, R::Kind);
        if (code < 1 || code > 4) continue;
        // Kinds 1 and 2 belong to the first two boxes, 3 and 4 both to the third.
        const int kind = box_number[std::size_t(code >= 3 ? 2 : code - 1)];
        if (kind < 0) continue;
        const Arc_Area::Area* area = st.Area_of(Text(sf.Rec, R::Area));
        // The area had no arc in the boundaries' box, so the railway gets no object. Looking it up
        // before adding the object avoids an empty one.
        if (!area) continue;
        const int32_t o = Add_Empty_Object(map, g0 + kind, Shape_Line, Text(sf.Rec, R::Name), "", "");
        Add_Area_Lines(run, o, st, *area, k0 + kind);
    }
    run.Hide();
    return true;
}

// Opens the railway file a second time and takes two other sections: station nodes give the
// places, point records the names, joined by code. It runs after the outer lines are known and
// works whether or not railway lines were asked for.
bool Get_Eki_Data(Run& run) {
    Map_Data& map = *run.Map;
    Section_File sf;
    if (!sf.Open(run, run.Files.Rail_File, "駅／\\")) return false;
    struct Node {
        int32_t X, Y;
        std::string Code;
    };
    std::vector<Node> nodes;
    for (int64_t i = 0; i < sf.S.Node; ++i) {
        sf.F.Next(sf.Rec, run.Message);
        using N = L::Rail_Node;
        if (Text(sf.Rec, N::Station) != "1") continue;
        const int32_t x = Int(sf.Rec, N::X), y = Int(sf.Rec, N::Y);
        // The box test is cheap and comes before the test against the outer lines.
        if (!run.Rect.Contains(x, y)) continue;
        const Point_Data p = run.To_Map(x, y);
        // When boundary lines are missing the outer border may have gaps, and an inside test would
        // give wrong answers. Being in the box then has to do.
        if (run.Gyousei_Error ||
            Check_Point_in_Lines(map, p.X, p.Y, int32_t(run.Outer_Lines.size()), run.Outer_Lines))
            nodes.push_back({x, y, Text(sf.Rec, N::Code)});
    }
    sf.F.Skip(sf.S.Arc + sf.S.Area, run.Message);
    std::unordered_map<std::string, std::string> stations;
    for (int64_t i = 0; i < sf.S.Point; ++i) {
        sf.F.Next(sf.Rec, run.Message);
        // The first name of a code is kept. A node whose code has no record here makes no object
        // below.
        stations.emplace(Text(sf.Rec, L::Station_Record::Code), Text(sf.Rec, L::Station_Record::Name));
    }
    const int32_t group = Add_ObjectKind(map, "駅", Shape_Point, -1);
    const std::string suffix = run.Request.Station_Suffix ? "駅" : "";
    for (const Node& n : nodes) {
        const auto it = stations.find(n.Code);
        if (it == stations.end()) continue;
        const Point_Data p = run.To_Map(n.X, n.Y);
        Add_PointObject_DefAttr(map, group, it->second + suffix, p.X, p.Y, "");
    }
    return true;
}

// ---- rivers (W15, W13) ---------------------------------------------------------------------

bool Get_Kasen_Data(Run& run) {
    Map_Data& map = *run.Map;
    // The class digits of each box: ticking the second box lets through 3 and 7.
    static const std::array<std::vector<int>, 3> class_codes = {{{1, 2, 5, 6}, {3, 7}, {4, 8}}};
    std::array<bool, 10> flagged{};
    for (int b = 0; b < 3; ++b)
        if (run.Request.River_Classes[std::size_t(b)])
            for (int c : class_codes[std::size_t(b)]) flagged[std::size_t(c)] = true;
    Section_File sf;
    if (!sf.Open(run, run.Files.River_File, "河川／\\")) return false;
    Map_Info& info = map.Current_Map_Info;
    const int32_t kind = Add_LineKind(map, "河川", run.Presets->Default_Line_Pattern, -1);
    const int32_t group = Add_ObjectKind(map, "河川", Shape_Line, -1);
    run.Link_Text += "河川\t河川\r\n";
    Arc_Area st;
    if (!sf.Read_Arcs(run, st, "河川取得中", "河川処理中")) return false;
    std::unordered_map<std::string, std::string> names;
    // The river register is optional. Without it the rivers are imported all the same and carry
    // their code as name.
    if (!run.Files.River_Attr_File.empty()) {
        Text_File r;
        std::string line;
        if (!r.Open(run.Request.Folder, run.Files.River_Attr_File, run.Message) || !r.Next(line, run.Message))
            return false;
        info.Comment += Year_Line("河川台帳／\\", run.Files.River_Attr_File, line);
        while (r.Read(line)) {
            const std::string river_name = Trim(Text(line, L::River_Register::Name));
            if (!river_name.empty()) names.emplace(Text(line, L::River_Register::River), river_name);
        }
    }
    // One object per river code: the first section found creates it, later ones add their lines to
    // it.
    std::unordered_map<std::string, int32_t> river_object;
    std::string previous;
    bool handled = false;
    for (int64_t i = 0; i < sf.S.Attr; ++i) {
        run.Value(i);
        sf.F.Next(sf.Rec, run.Message);
        using R = L::River_Attribute;
        const std::string section = Text(sf.Rec, R::Section);
        const std::string digit = Text(sf.Rec, R::Class);
        const int c = digit.size() == 1 && std::isdigit(static_cast<unsigned char>(digit[0])) ? digit[0] - '0' : -1;
        // Repeated lines of a section add its arcs once. previous changes on lines of a chosen
        // class alone, so a section whose first line has an unwanted class is still taken from a
        // later line. handled covers the start, when previous is empty and an empty section would
        // look repeated.
        if ((handled && section == previous) || c < 0 || c > 8 || !flagged[std::size_t(c)]) continue;
        previous = section;
        handled = true;
        const std::string river = Text(sf.Rec, R::River);
        const Arc_Area::Area* area = st.Area_of(section);
        // Tested before the object is made, so a river with no arc in the box leaves no empty
        // object.
        if (!area) continue;
        auto it = river_object.find(river);
        if (it == river_object.end()) {
            const auto named = names.find(river);
            const int32_t o = named == names.end() ? Add_Empty_Object(map, group, Shape_Line, river, "", "")
                                                   : Add_Empty_Object(map, group, Shape_Line, named->second, river, "");
            it = river_object.emplace(river, o).first;
        }
        Add_Area_Lines(run, it->second, st, *area, kind);
    }
    run.Hide();
    return true;
}

// ---- public facilities (P02) -----------------------------------------------------------------

bool Get_PublicFacilities_Data(Run& run) {
    Map_Data& map = *run.Map;
    static const char* const captions[5] = {"幼稚園・保育所", "小学校", "中学校", "高等学校", "高専・短大・大学"};
    static const std::array<std::vector<std::string>, 5> classes = {
        {{"幼稚園", "保育所"}, {"小学校"}, {"中学校"}, {"高等学校"}, {"短期大学", "高等専門校", "大学"}}};
    std::unordered_map<std::string, int32_t> group_of;
    for (int b = 0; b < 5; ++b) {
        if (!run.Request.Facilities[std::size_t(b)]) continue;
        const int32_t g = Add_ObjectKind(map, captions[b], Shape_Point, -1);
        // Several class names can share a group, such as 幼稚園 and 保育所. Classes of boxes not ticked
        // are missing from the table, and the record loop passes over them.
        for (const std::string& c : classes[std::size_t(b)]) group_of[c] = g;
    }
    for (const std::string& name : run.Files.Names) {
        if (!Starts_With_Code(name, "P02") || !run.Selected_File(name)) continue;
        Text_File f;
        std::string rec;
        if (!f.Open(run.Request.Folder, name, run.Message) || !f.Next(rec, run.Message)) return false;
        map.Current_Map_Info.Comment += Year_Line("公共施設／", run.Request.Folder + "\\" + name, rec);
        while (f.Read(rec)) {
            using R = L::Facility_Record;
            const auto g = group_of.find(Text(rec, R::Class));
            if (g == group_of.end()) continue;
            const int32_t x = Int(rec, R::X), y = Int(rec, R::Y);
            // The box alone decides here; unlike stations, facilities are not tested against the
            // outer lines, and their files are already limited to the chosen prefectures.
            if (!run.Rect.Contains(x, y)) continue;
            const Point_Data p = run.To_Map(x, y);
            Add_PointObject_DefAttr(map, g->second, Facility_Object_Name(Text(rec, R::Name), Text(rec, R::Administrator)),
                                    p.X, p.Y, "");
        }
    }
    return true;
}

// ---- roads (N01) -----------------------------------------------------------------------------

struct Road_Line {
    // Start and Num point into Run::Points, which the caller empties before the road files are
    // read.
    int64_t Code = 0;
    int32_t Start = 0, Num = 0;
};

// Adds one prefecture's roads to the staged lines and joins records that continue each other. The
// size in the second line is used as a check that the file is complete; reading itself goes on to
// the end of the file.
bool Read_Road_File(Run& run, const std::string& name, std::vector<Road_Line>& lines) {
    Text_File f;
    std::string rec;
    std::string& m = run.Message;
    if (!f.Open(run.Request.Folder, name, m) || !f.Next(rec, m)) return false;
    run.Map->Current_Map_Info.Comment += Year_Line("道路／\\", name, rec);
    if (!f.Next(rec, m)) return false;
    const int64_t line_size = Int(rec, L::Section_Sizes::Lines);
    if (!f.Skip(Int(rec, L::Section_Sizes::Nodes), m)) return false;
    // Joining is allowed only to lines from here on, so the first line of this file is never
    // attached to the last of another.
    const std::size_t first = lines.size();
    if (line_size < 0 || uint64_t(line_size) > f.Left()) return f.Cut_At(2, m);
    while (!f.At_End()) {
        f.Next(rec, m);
        if (Blank_Line(rec)) continue;
        const double code = Num(rec, L::Line_Record::Road_Code);
        // A double holds whole numbers exactly up to about 9e15. Larger values become 0 instead of
        // a rounded code or an overflow in llround.
        Road_Line line{std::llround(std::fabs(code) < 9e15 ? code : 0), int32_t(run.Points.Size()),
                       Int(rec, L::Line_Record::Point_Count)};
        if (!Read_Points(f, line.Num, run.Points, m)) return false;
        const std::size_t s = std::size_t(line.Start);
        // The new line goes on where the last one ended: same code, and its first point equals the
        // pool's last point before it. The doubled point is removed and the counts are added less
        // one, so 4 and 3 points give a line of 6.
        if (lines.size() > first && line.Num > 0 && lines.back().Code == line.Code && s > 0 &&
            run.Points.X[s - 1] == run.Points.X[s] && run.Points.Y[s - 1] == run.Points.Y[s]) {
            run.Points.X.erase(run.Points.X.begin() + std::ptrdiff_t(s));
            run.Points.Y.erase(run.Points.Y.begin() + std::ptrdiff_t(s));
            lines.back().Num += line.Num - 1;
            continue;
        }
        lines.push_back(line);
    }
    return true;
}

// Joins staged lines and ledger by road code. Lines are sorted by code for the binary search;
// ledger rows are sorted by name and class, and each run of equal rows becomes at most one object.
bool Set_Road_Data(Run& run, std::vector<Road_Line>& lines) {
    Map_Data& map = *run.Map;
    Map_Info& info = map.Current_Map_Info;
    std::stable_sort(lines.begin(), lines.end(), [](const Road_Line& a, const Road_Line& b) { return a.Code < b.Code; });
    const int32_t g0 = info.ObjectKind_Num, k0 = info.LineKind_Num;
    static const char* const captions[3] = {"高速道路", "一般国道", "主要地方道"};
    // Indexed by ledger class 1 to 7. Classes 1 to 3 get the running number of their box when it
    // is ticked; the other entries stay -1, and their rows are left out.
    std::array<int, 8> entry{-1, -1, -1, -1, -1, -1, -1, -1};
    for (int b = 0, n = 0; b < 3; ++b) {
        if (!run.Request.Road_Classes[std::size_t(b)]) continue;
        entry[std::size_t(b + 1)] = n++;
        Add_LineKind(map, captions[b], b == 0 ? run.Presets->LinePattern_Preset[9] : run.Presets->Default_Line_Pattern,
                     -1);
        Add_ObjectKind(map, captions[b], Shape_Line, -1);
        run.Link_Text += std::string(captions[b]) + "\t" + captions[b] + "\r\n";
    }
    Text_File f;
    std::string rec;
    std::string& m = run.Message;
    if (!f.Open(run.Request.Folder, run.Files.Road_Ledger_File, m) || !f.Next(rec, m)) return false;
    info.Comment += Year_Line("道路台帳／\\", run.Files.Road_Ledger_File, rec);
    if (!f.Next(rec, m)) return false;
    const int32_t count = Int(rec, L::Ledger_Counts::Records);
    // Once the stated number of rows is known to fit, the Next calls of the loop cannot fail.
    if (count < 0 || uint64_t(count) > f.Left()) return f.Cut(m);
    struct Ledger {
        std::string Name;
        int32_t Entry;
        int64_t Code;
    };
    std::vector<Ledger> ledger;
    for (int32_t i = 0; i < count; ++i) {
        f.Next(rec, m);
        using R = L::Ledger_Record;
        const int32_t cls = Int(rec, R::Class);
        if (cls < 1 || cls > 7 || entry[std::size_t(cls)] < 0) continue;
        ledger.push_back({Text(rec, R::Name_Head) + Text(rec, R::Name_Tail), entry[std::size_t(cls)],
                          std::llround(Num(rec, R::Road_Code))});
    }
    // Puts the rows of one road next to each other even when its codes are far apart in the
    // ledger, which the grouping by g and h below depends on.
    std::stable_sort(ledger.begin(), ledger.end(), [](const Ledger& a, const Ledger& b) {
        return a.Name != b.Name ? a.Name < b.Name : a.Entry < b.Entry;
    });
    run.Show("道路処理中", int64_t(ledger.size()));
    for (std::size_t g = 0; g < ledger.size();) {
        run.Value(int64_t(g));
        std::size_t h = g;
        while (h < ledger.size() && ledger[h].Name == ledger[g].Name && ledger[h].Entry == ledger[g].Entry) ++h;
        const int32_t f0 = info.Line_Num;
        // The object is made with the first line found, so a ledger road without lines in the
        // chosen prefectures leaves no empty object.
        int32_t object = -1;
        std::vector<std::pair<int32_t, int32_t>> taken;  // lines of the object: staged line
        for (std::size_t l = g; l < h; ++l) {
            auto it = std::lower_bound(lines.begin(), lines.end(), ledger[l].Code,
                                       [](const Road_Line& r, int64_t c) { return r.Code < c; });
            for (; it != lines.end() && it->Code == ledger[l].Code; ++it) {
                if (object < 0)
                    object = Add_Empty_Object(map, g0 + ledger[g].Entry, Shape_Line, ledger[g].Name, "", "");
                const Road_Line& r = *it;
                // Two lines count as the same when they have equal point counts and equal first
                // and last points; the points between are not compared. This catches a line met
                // again through a repeated ledger code.
                auto same = [&](const std::pair<int32_t, int32_t>& t) {
                    const Road_Line& o = lines[std::size_t(t.second)];
                    const std::size_t a = std::size_t(o.Start), b = std::size_t(r.Start);
                    // max keeps the last index from wrapping below the start when a line has no
                    // points.
                    const std::size_t ae = a + std::size_t(std::max(o.Num, 1)) - 1, be = b + std::size_t(std::max(r.Num, 1)) - 1;
                    return o.Num == r.Num && r.Num > 0 && run.Points.X[a] == run.Points.X[b] &&
                           run.Points.Y[a] == run.Points.Y[b] && run.Points.X[ae] == run.Points.X[be] &&
                           run.Points.Y[ae] == run.Points.Y[be];
                };
                if (std::any_of(taken.begin(), taken.end(), same)) continue;
                Redim_Line_Data(map, info.Line_Num);
                Map_Line& line = map.Line_Data[std::size_t(info.Line_Num)];
                Init_Line(line);
                line.Kind[0].Kind = k0 + ledger[g].Entry;
                line.Point_Num = r.Num;
                line.Points.resize(std::size_t(r.Num));
                for (int32_t p = 0; p < r.Num; ++p)
                    line.Points[std::size_t(p)] =
                        run.To_Map(run.Points.X[std::size_t(r.Start + p)], run.Points.Y[std::size_t(r.Start + p)]);
                Map_Object& o = map.Object_Data[std::size_t(object)];
                o.Element.push_back(Object_Element{info.Line_Num, 0, {}});
                o.Element_Num = int32_t(o.Element.size());
                taken.emplace_back(info.Line_Num, int32_t(it - lines.begin()));
                info.Line_Num++;
            }
        }
        // The range f0 to the last line belongs to this road alone, so roads of different names
        // are not joined where they meet. A single line has nothing to be joined to.
        if (object >= 0 && map.Object_Data[std::size_t(object)].Element_Num > 1 && info.Line_Num > f0)
            Connect_Lines_in_Range(map, f0, info.Line_Num - 1, false, nullptr);
        g = h;
    }
    run.Hide();
    return true;
}

// ---- reclaimed land (C26) ------------------------------------------------------------------

bool Get_Umetate_Data(Run& run) {
    Map_Data& map = *run.Map;
    Section_File sf;
    // No report line is asked for from Open, as this theme's line in the comment carries no year.
    if (!sf.Open(run, run.Files.Reclaimed_File, nullptr)) return false;
    map.Current_Map_Info.Comment += "埋立・干拓区域／\\" + run.Files.Reclaimed_File + "\r\n";
    const int32_t kind = Add_LineKind(map, "埋立・干拓区域", run.Presets->Default_Line_Pattern, -1);
    const int32_t group = Add_ObjectKind(map, "埋立・干拓区域", Shape_Line, -1);
    run.Link_Text += "埋立・干拓区域\t埋立・干拓区域\r\n";
    // The four items must stay in the order of the tab-separated fields that Umetate_Attribute
    // returns.
    Add_DefAttr_Item(map, group, "区域数合計", "");
    Add_DefAttr_Item(map, group, "区域番号", "");
    Add_DefAttr_Item(map, group, "種別", "CAT");
    Add_DefAttr_Item(map, group, "用途", "CAT");
    Arc_Area st;
    if (!sf.Read_Arcs(run, st, "埋立・干拓区域取得中", "埋立・干拓区域処理中")) return false;
    std::string previous;
    for (int64_t i = 0; i < sf.S.Attr; ++i) {
        run.Value(i);
        sf.F.Next(sf.Rec, run.Message);
        const std::string code = Text(sf.Rec, L::Reclaimed_Attribute::Area);
        // Lines with the code of the line before add nothing, so a run of equal codes makes one
        // object with the attributes of its first line. i == 0 is tested because previous starts
        // empty and an empty first code would otherwise be skipped.
        if (i == 0 || code != previous) {
            if (const Arc_Area::Area* area = st.Area_of(code)) {
                // The last five characters keep the name short: code "1234567" gives 埋立干拓34567.
                const std::string tail = code.size() >= 5 ? code.substr(code.size() - 5) : code;
                const int32_t o = Add_Empty_Object(map, group, Shape_Line, "埋立干拓" + tail, "", Umetate_Attribute(sf.Rec));
                Add_Area_Lines(run, o, st, *area, kind);
            }
        }
        previous = code;
    }
    run.Hide();
    return true;
}

// ---- the end of a run ---------------------------------------------------------------------

void Finish_Kokudo_MapData(Run& run, const Map_Import_Env& env) {
    Map_Data& map = *run.Map;
    // An import without settings falls back on the default options.
    const Program_Option_Info options = env.Settings ? env.Settings->Program_Option : Program_Option_Info{};
    Delete_Invalid_Lines(map);
    // Finishing is split in two: the first two steps run on the cleaned lines here, the other two
    // after shapes, representative points and group links are set.
    Finish_Imported_Map(map, {true, true, false, false}, options, *env.Styles, run.Progress);
    const bool halls = run.Request.TownHall_Points && run.Files.Facilities;
    std::string list;
    run.Show("オブジェクトデータ変換中", map.Current_Map_Info.Object_Num);
    for (int32_t j = 0; j < map.Current_Map_Info.Object_Num; ++j) {
        if (j % 50 == 0) run.Value(j);
        Map_Object& o = map.Object_Data[std::size_t(j)];
        float x = o.Center[0].X, y = o.Center[0].Y;
        // The shape is worked out anew from the lines. A municipality whose lines do not close can
        // turn out a line object, and the branch below then gives it a point on its line even if
        // it had a town hall.
        o.Shape = int16_t(Get_Object_Shape_at_Time(map, j, nullptr, nullptr, -1));
        if (o.Shape == Shape_Polygon && x == -99999 && y == -99999) {
            Get_Object_InnerPoint(map, j, x, y, 0);
            // Listed in the map comment only when town halls were asked for and available;
            // otherwise an inner point is the normal case and needs no remark.
            if (halls) list += o.Names[0].Name1 + "\r\n";
        } else if (o.Shape == Shape_Line) {
            Get_Object_LinePoint(map, j, x, y);
        }
        o.Center[0].X = x;
        o.Center[0].Y = y;
    }
    run.Hide();
    // Run after the themes, because Link_Text names groups and line kinds that must exist by now.
    Set_ObjectGroup_LineKind_Link(map, run.Link_Text);
    Finish_Imported_Map(map, {false, false, true, true}, options, *env.Styles, run.Progress);
    if (!list.empty())
        map.Current_Map_Info.Comment +=
            "次のオブジェクトは重心位置に代表点が設定されました。\r\n原因としては公共施設データと行政界データの年次が違うことが考えられます。\r\n\r\n" +
            list;
}

}  // namespace
}  // namespace kokudo_text

namespace kt = kokudo_text;

// Names with "-2K" belong to JGD2000, and a name of the other datum gives -1. The code stands two
// characters wide at 12 or 9: both "N03-11A-2K-13.TXT" under JGD2000 and "N03-11A-13.TXT"
// otherwise give 13. Numbers outside 0 to 99 become 0, which callers reject along with -1.
int32_t Kokudo_Pref_Code(const std::string& name, Geodetic_Datum datum) {
    const bool jgd = Upper_Ascii(name).find("-2K") != std::string::npos;
    if (jgd != (datum == Datum_JGD2000)) return -1;
    const double v = Lenient_Number_Value(kt::Utf8_Chars(name, jgd ? 12 : 9, 2));
    return v >= 0 && v < 100 ? int32_t(v) : 0;
}

Kokudo_Text_Files Find_Kokudo_Text_Files(const std::string& folder, Geodetic_Datum datum) {
    Kokudo_Text_Files files;
    Get_File_List(folder, files.Names, false);
    // Sorted without regard to case, with the exact spelling to settle ties, so the result does
    // not depend on the order of the folder listing. This matters below, where the last matching
    // file wins.
    std::stable_sort(files.Names.begin(), files.Names.end(), [](const std::string& a, const std::string& b) {
        const std::string ua = Upper_Ascii(a), ub = Upper_Ascii(b);
        return ua != ub ? ua < ub : a < b;
    });
    std::array<bool, 48> has_boundary{};
    for (const std::string& name : files.Names) {
        const int32_t code = Kokudo_Pref_Code(name, datum);
        const std::string upper = Upper_Ascii(name);
        if (code >= 1 && code <= 47 && kt::Starts_With_Code(name, "N03") && upper.size() >= 4 &&
            upper.substr(upper.size() - 4) == ".TXT") {
            files.Boundaries.emplace_back(code, name);
            has_boundary[std::size_t(code)] = true;
        }
    }
    bool ledger = false;
    // A second pass, because roads and facilities are offered only where a boundary file of the
    // same prefecture was found, and that must be known for the whole folder first.
    for (const std::string& name : files.Names) {
        if ((Upper_Ascii(name).find("-2K") != std::string::npos) != (datum == Datum_JGD2000)) continue;
        const int32_t code = Kokudo_Pref_Code(name, datum);
        const bool listed = code >= 1 && code <= 47 && has_boundary[std::size_t(code)];
        if (listed && kt::Starts_With_Code(name, "N01")) files.Roads = true;
        if (listed && kt::Starts_With_Code(name, "P02")) files.Facilities = true;
        // The ledger is recognised by its ninth character, counted in UTF-8 characters and not in
        // bytes.
        if (kt::Starts_With_Code(name, "N01") && kt::Utf8_Chars(name, 9, 1) == "台") {
            ledger = true;
            files.Road_Ledger_File = name;
        }
        if (Upper_Ascii(name) == "C26-59L.TXT") {
            files.Reclaimed = true;
            files.Reclaimed_File = name;
        }
        if (kt::Starts_With_Code(name, "N02")) {
            // With several files of this kind the last in name order is used; the same holds for
            // the river files.
            files.Rail_File = name;
            files.Railways = true;
        }
        if (kt::Starts_With_Code(name, "W15")) {
            files.River_File = name;
            files.Rivers = true;
        }
        // Sets no flag of its own, since the register merely adds names to the rivers.
        if (kt::Starts_With_Code(name, "W13")) files.River_Attr_File = name;
    }
    // Road names and classes come from the ledger, so road files without one cannot be used.
    files.Roads = files.Roads && ledger;
    return files;
}

// Returns total, number, kind and use separated by tabs. Kind 15 falls through to the last branch,
// where 15 % 10 = 5 gives 昭和50年代に埋立が完了した区域; 25 gives the same with 干拓. Kinds 10 and 27 give
// 年代不明の埋立地 and 年代不明の干拓地.
std::string Umetate_Attribute(const std::string& rec) {
    using R = kt::layout::Reclaimed_Attribute;
    std::string text = kt::Text(rec, R::Area_Total) + "\t" + kt::Text(rec, R::Area_Number) + "\t";
    const int32_t kind = kt::Int(rec, R::Kind);
    std::string k;
    if (kind == 10 || kind == 27)
        k = "年代不明のXX地";
    else if (kind == 17 || kind == 28)
        k = "現在XX中の区域（廃棄物埋立処分地を除く)";
    else if (kind == 18)
        k = "廃棄物埋立処分地";
    else if (kind == 19)
        k = "XX計画区域";
    else
        k = "昭和" + std::to_string(std::abs(kind % 10)) + "0年代にXXが完了した区域";
    // One wording serves both groups, with the two characters XX as the gap: kinds below 20 get
    // 埋立, the rest 干拓. The text of kind 18 has no gap and stays as it is.
    const std::size_t x = k.find('X');
    if (x != std::string::npos) k.replace(x, 2, kind < 20 ? "埋立" : "干拓");
    static const char* const uses[10] = {"", "農地", "工業用地・発電所用地等", "道路・鉄道・倉庫等の運輸流通施設",
                                         "住宅・都市用地", "公園・レクリエーション施設等", "その他", "", "", "不明"};
    const std::string use = kt::Text(rec, R::Use);
    // Only a single digit is taken as an index, which fits the table of ten; anything else gives
    // entry 0, an empty use.
    const int u = use.size() == 1 && std::isdigit(static_cast<unsigned char>(use[0])) ? use[0] - '0' : 0;
    return text + k + "\t" + uses[u];
}

// Puts the administrator before the name without doubling what they share. 横浜市 with 市立小学校 loses
// one 市 and becomes 横浜市立小学校; 大阪市 with 大阪市立図書館 drops the administrator because the name already
// starts with it.
std::string Facility_Object_Name(std::string name, std::string admin) {
    // Both words take the same number of bytes in UTF-8, so one length serves for either.
    if (name.rfind("私立", 0) == 0 || name.rfind("国立", 0) == 0) name.erase(0, std::string("私立").size());
    const std::string first = kt::Utf8_Chars(name, 1, 1);
    if (!first.empty() && admin.size() >= first.size() && admin.compare(admin.size() - first.size(), first.size(), first) == 0)
        name.erase(0, first.size());
    // These administrators name no particular place or body, so the facility's own name stands
    // alone.
    if (admin == "国" || admin == "学校法人" || admin == "宗教法人") admin.clear();
    if (name.rfind(admin, 0) == 0) admin.clear();
    return admin + name;
}

// Stages the boundaries, opens the session, builds the municipalities, adds the chosen themes and
// commits. Failures before the session leave the map untouched; later ones return before Commit is
// reached. A theme that was ticked but whose files are missing is passed over without a message.
bool Import_Kokudo_Text(const Map_Import_Env& env, const Kokudo_Text_Request& request,
                        const Kokudo_Text_Questions& questions, ProgressLabel* progress, std::string& message) {
    if (request.Boundary_Files.empty()) {
        message = "都道府県を最低一つは選択してください。";
        return false;
    }
    const Kokudo_Text_Files files = Find_Kokudo_Text_Files(request.Folder, request.Datum);
    kt::Run run{request, files, progress, message};
    // The first two ticked boxes name object name 1 and 2. A single tick leaves the second at -1,
    // for which Make_Municipality_Name returns an empty text.
    for (int i = 0, slot = 0; i < 4; ++i)
        if (request.Naming[std::size_t(i)] && slot < 2) run.Modes[std::size_t(slot++)] = i;
    if (run.Modes[0] < 0) {
        message = "オブジェクト名を設定してください。";
        return false;
    }
    for (const std::string& name : request.Boundary_Files) {
        const int32_t code = Kokudo_Pref_Code(name, request.Datum);
        // The prefectures of the chosen boundary files also decide which road, town hall and
        // facility files are read.
        if (code >= 1 && code <= 47) run.Pref_Selected[std::size_t(code)] = true;
    }
    // Everything the boundaries need is read before the map is touched.
    if (request.TownHall_Points && files.Facilities) {
        run.Show("役所位置取得中", 100);
        for (const std::string& name : files.Names)
            if (kt::Starts_With_Code(name, "P02") && run.Selected_File(name) && !kt::Read_TownHall_File(run, name)) return false;
        run.Hide();
    }
    run.Show("行政界取得中", int64_t(request.Boundary_Files.size()));
    for (std::size_t i = 0; i < request.Boundary_Files.size(); ++i) {
        run.Value(int64_t(i));
        const std::string& name = request.Boundary_Files[i];
        // 13 is Tokyo. The question is put for each Tokyo file chosen, and without a callback the
        // islands stay in.
        const bool islands_out = Kokudo_Pref_Code(name, request.Datum) == 13 && questions.Ask_Islands && !questions.Ask_Islands();
        if (!kt::Read_Gyousei_File(run, name, islands_out)) return false;
    }
    run.Hide();
    // Set_Gyousei_MapData starts its box from the first point, so it must not be reached with
    // none.
    if (run.Points.Size() == 0) {
        message = "選択したファイルに座標データがありません。";
        return false;
    }
    Map_Data& map = *env.Map;
    Import_Session session(map);
    run.Map = &map;
    run.Presets = env.Styles;
    kt::Set_Gyousei_MapData(run);
    // Must run after the municipalities refer to their lines and before the outer lines are
    // collected, as those are kept by line number.
    Connect_Lines_in_Range(map, 0, map.Current_Map_Info.Line_Num - 1, progress != nullptr, progress);
    kt::Get_Gyousei_OuterLines(run);
    if (map.Current_Map_Info.Object_Num == 0) {
        message = "選択したファイルに読み込める行政区域がありませんでした。";
        return false;
    }
    const auto any = [](const auto& boxes) { return std::any_of(boxes.begin(), boxes.end(), [](bool b) { return b; }); };
    if (any(request.Road_Classes) && files.Roads) {
        std::vector<kt::Road_Line> roads;
        // The boundary points are in the map by now. The pool is emptied for the roads, whose
        // lines count their start from 0 again, while Rect keeps the box for the later themes.
        run.Points = {};
        run.Show("道路取得中", int64_t(files.Names.size()));
        bool read = false;
        for (const std::string& name : files.Names) {
            const std::string upper = Upper_Ascii(name);
            if (!kt::Starts_With_Code(name, "N01") || upper.size() < 3 || upper.substr(upper.size() - 3) != "TXT" ||
                !run.Selected_File(name))
                continue;
            if (!kt::Read_Road_File(run, name, roads)) return false;
            read = true;
        }
        run.Hide();
        // Without a road file of a chosen prefecture no road groups or line kinds are made.
        if (read) {
            run.Show("道路設定中", 100);
            const bool set = kt::Set_Road_Data(run, roads);
            run.Hide();
            if (!set) return false;
        }
    }
    if (any(request.Railways) && files.Railways && !kt::Get_Tetsudo_Data(run)) return false;
    if (any(request.River_Classes) && files.Rivers && !kt::Get_Kasen_Data(run)) return false;
    if (request.Stations && files.Railways && !kt::Get_Eki_Data(run)) return false;
    if (any(request.Facilities) && files.Facilities && !kt::Get_PublicFacilities_Data(run)) return false;
    // Renames over everything added so far. Reclaimed land comes after it, so its generated names
    // take no part in this call.
    Rename_Same_Name_Objects(map);
    if (request.Reclaimed && files.Reclaimed && !kt::Get_Umetate_Data(run)) return false;
    kt::Finish_Kokudo_MapData(run, env);
    map.Current_Map_Info.Coordinate.Datum = request.Datum;
    if (!session.Commit(message)) return false;
    // Missing boundary lines do not stop the import: the map is already committed, and the user is
    // told afterwards.
    if (run.Gyousei_Error && questions.Warn) questions.Warn("行政界データにエラーが存在します。");
    return true;
}
