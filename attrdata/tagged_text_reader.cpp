#include "attrdata/tagged_text_reader.h"

#include <malloc.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <deque>
#include <new>
#include <unordered_map>

#include "attrdata/accessors.h"
#include "attrdata/default_representation.h"
#include "attrdata/layer_names.h"
#include "attrdata/trip_check.h"
#include "common/file_util.h"
#include "common/memory_pages.h"
#include "common/numbers.h"
#include "common/text_split.h"
#include "common/work_split.h"
#include "mapdata/dates.h"
#include "mapdata/map_build.h"
#include "mapdata/time_query.h"

// ---- lines -----------------------------------------------------------------------------

Tagged_Line_Reader::Tagged_Line_Reader(std::string text) : text_(std::move(text)) {
    // A decoded text may hold much more room than its bytes, kept for as
    // long as its cells are read.
    if (text_.capacity() > text_.size() + text_.size() / 8) text_.shrink_to_fit();
}

Tagged_Line_Reader::Tagged_Line_Reader(Source source) : source_(std::move(source)), source_done_(false) {}

void Tagged_Line_Reader::Rewind() {
    pos_ = 0;
    if (Whole()) return;
    text_.clear();
    error_.clear();
    source_.Rewind();
    source_done_ = false;
}

bool Tagged_Line_Reader::At_End() {
    if (pos_ >= text_.size() && !source_done_) {
        std::size_t start = pos_, none = 0;
        if (More(start, none)) pos_ = start;
    }
    return pos_ >= text_.size() && source_done_;
}

std::size_t Tagged_Line_Reader::Position() const { return Whole() ? pos_ : source_.Position(); }
std::size_t Tagged_Line_Reader::Size() const { return Whole() ? text_.size() : source_.Size; }

bool Tagged_Line_Reader::More(std::size_t& start, std::size_t& resume) {
    if (source_done_) return false;
    const std::size_t had = text_.size();
    while (text_.size() == had)
        if (!source_.Next(text_, error_)) {
            source_done_ = true;
            break;
        }
    if (text_.size() == had) return false;
    text_.erase(0, start);
    resume -= start;
    start = 0;
    return true;
}

namespace {

constexpr uint64_t Byte_Ones = 0x0101010101010101ull;

// Eight bytes as one number: the top bit of each byte equal to `byte` set,
// every other bit clear.
inline uint64_t Bytes_Equal_to(uint64_t x, char byte) {
    constexpr uint64_t low7 = 0x7F7F7F7F7F7F7F7Full;
    x ^= Byte_Ones * static_cast<unsigned char>(byte);
    return ~(((x & low7) + low7) | x | low7);
}

// The first place from p on that holds a CR, an LF or a quote (n when
// none), looked for eight bytes at a time.
std::size_t Find_Line_Break_or_Quote(std::string_view t, std::size_t p) {
    const std::size_t n = t.size();
    if constexpr (std::endian::native == std::endian::little) {
        for (; p + 8 <= n; p += 8) {
            uint64_t x;
            std::memcpy(&x, t.data() + p, 8);
            const uint64_t hit = Bytes_Equal_to(x, '\r') | Bytes_Equal_to(x, '\n') | Bytes_Equal_to(x, '"');
            if (hit != 0) return p + static_cast<std::size_t>(std::countr_zero(hit)) / 8;
        }
    }
    while (p < n && t[p] != '\r' && t[p] != '\n' && t[p] != '"') ++p;
    return p;
}

}  // namespace

std::string_view Tagged_Line_Reader::Next_Line_View() {
    // A quoted cell is looked for in at most this much of a source's text
    // (no line of data is longer); a quote not closed within it is a
    // character of its cell.
    constexpr std::size_t longest_quote = std::size_t(64) << 20;
    std::size_t start = pos_;
    if (start >= text_.size()) {
        std::size_t none = 0;
        if (!More(start, none)) return {};
    }
    std::size_t i = start;
    for (;;) {
        const std::string_view t = text_;
        const std::size_t n = t.size();
        const std::size_t p = Find_Line_Break_or_Quote(t, i);
        if (p == n) {
            i = p;
            if (More(start, i)) continue;
            pos_ = n;
            return std::string_view(text_).substr(start);
        }
        if (t[p] == '"') {
            // A quoted cell may hold line breaks when its closing quote ends
            // the cell; doubled quotes inside it do not close it.
            i = p + 1;
            if (p > start && t[p - 1] != '\t' && t[p - 1] != ',' && t[p - 1] != ' ') continue;
            std::size_t q = t.find('"', p + 1);
            while (q != std::string_view::npos && q + 1 < n && t[q + 1] == '"') q = t.find('"', q + 2);
            // What follows the quote is not read yet: the quote is read again
            // with more of the text.
            if ((q == std::string_view::npos || q + 1 == n) && n - start <= longest_quote) {
                i = p;
                if (More(start, i)) continue;
                i = p + 1;
            }
            if (q == std::string_view::npos) continue;
            const char after = q + 1 < n ? t[q + 1] : '\n';
            if (after == '\t' || after == ',' || after == ' ' || after == '\r' || after == '\n') i = q + 1;
            continue;
        }
        if (t[p] == '\r' && p + 1 == n) {
            // Whether an LF follows is not read yet.
            i = p;
            if (More(start, i)) continue;
            i = p + 1;
        }
        pos_ = p + 1;
        if (t[p] == '\r' && pos_ < n && t[pos_] == '\n') ++pos_;
        return std::string_view(text_).substr(start, p - start);
    }
}

int16_t Detect_Tagged_Delimiter(Tagged_Line_Reader& lines) {
    lines.Rewind();
    int16_t kind = -1;
    while (!lines.At_End()) {
        const std::string line = lines.Next_Line();
        if (line.empty()) continue;
        kind = Get_Delimiter_Kind(line);
        if (kind != -1) break;
    }
    lines.Rewind();
    return kind;
}

bool Next_Tagged_Line(Tagged_Line_Reader& lines, int16_t delimiter, Tagged_Line& line) {
    while (!lines.At_End()) {
        const std::string_view text = lines.Next_Line_View();
        if (text.empty()) continue;
        Split_Line_Views(text, delimiter, line.Cells);
        line.Tag = Upper_Ascii(line.Cells[0]);
        if (delimiter != Delimiter_Space && line.Tag.rfind("MAP ", 0) == 0) {
            const std::string_view first = line.Cells[0];
            Split_Line_Views(first, Delimiter_Space, line.Cells);
            line.Tag = Upper_Ascii(line.Cells[0]);
        }
        return true;
    }
    return false;
}

bool Is_Tagged_End_Cell(std::string_view cell) {
    return Upper_Ascii(cell) == "END" || Upper_Ascii(Convert_Wide_to_Narrow(cell)) == "END";
}

// ---- names -----------------------------------------------------------------------------

void Object_Name_Lookup::Build(const Map_Data& map, const Name_Match_Rules& rules) {
    normalizer_ = std::make_shared<const Object_Name_Normalizer>(rules);
    Make_ObjectName_Index(map, rules, Index);
}

int32_t Object_Name_Lookup::Find(std::string_view name, int32_t date) const {
    if (!normalizer_) return -1;
    return Get_ObjectNumber_by_Name(Index, *normalizer_, name, date);
}

// ---- reader ----------------------------------------------------------------------------

namespace {

// Room for `total` elements.  The room at least doubles when it grows, so
// that a text of many layers, each asking for a little more, copies its
// arrays a few times and not once per layer.
template <typename V> void Reserve_Room(V& v, std::size_t total) {
    if (total > v.capacity()) v.reserve(std::max(total, 2 * v.capacity()));
}

// After a large text's rows (that many bytes) are let go, their pages go
// back to the system at once, not only when later data happen to take
// their room.
void Give_Back_Freed(std::size_t bytes) {
    if (bytes >= (std::size_t{16} << 20)) malloc_trim(0);
}

// Makes the data items of a layer whose rows are in place; column(j, texts)
// gives the texts of column j, one per row.
template <typename Column> void Make_Layer_Items(Attribute_Data& ad, const Attribute_Env& env, int32_t layer, int32_t n,
                                                 int32_t m, bool missing_flag, const std::vector<std::string>& titles,
                                                 const std::vector<std::string>& units, Column&& column,
                                                 const Object_Name_Lookup* places, Not_Number_Cells* not_numbers) {
    Layer_Data& ly = ad.Layers[layer];
    ly.First_Item = ad.Data_Count.DataItem_Num;
    // Room for the n items, but records only for the items that are made
    // (a link column or an empty one makes none).  The default classes of
    // a numeric item are at most twelve: room for those too, so that the
    // class records are not moved again and again while a wide text loads.
    Reserve_Room(ad.Data_Items, static_cast<std::size_t>(ad.Data_Count.DataItem_Num) + std::max(n, 0) + 1);
    Reserve_Room(ad.Classes,
                 static_cast<std::size_t>(ad.Data_Count.Class_Num) + 12 * static_cast<std::size_t>(std::max(n, 0)) + 1);
    auto title = [&](int32_t j) { return j < static_cast<int32_t>(titles.size()) ? titles[j] : std::string(); };
    auto unit = [&](int32_t j) { return j < static_cast<int32_t>(units.size()) ? units[j] : std::string(); };
    std::vector<std::string_view> texts;

    // 0 data column, 1 link address, 2 link name.
    std::vector<int32_t> role(std::max(n, 0), 0);
    for (int32_t j = 0; j < n; ++j) {
        const std::string t = Upper_Ascii(title(j));
        role[j] = t == "URL" ? 1 : t == "URL_NAME" ? 2 : 0;
    }
    for (int32_t j = 0; j < n; ++j) {
        if (role[j] == 0) continue;
        column(j, texts);
        for (int32_t r = 0; r < m; ++r) {
            const std::string_view v = texts[r];
            if (v.empty()) continue;
            Layer_Object& lo = ad.Layer_Objects[ly.First_Object + r];
            Compact_Text& field = role[j] == 1 ? lo.URL_Address : lo.URL_Name;
            if (!field.empty()) field += '\t';
            field += v;
        }
    }
    ly.Item_Num = 0;
    ly.Object_Num = m;
    ad.Data_Count.LayerObject_Num = ly.First_Object + m;

    int32_t first_column = 0;
    if (ly.Shape == Layer_Trip_Data) {
        std::vector<std::string> place(m), arrive(m), depart(m);
        std::vector<std::string_view> times;
        column(0, texts);
        column(1, times);
        std::vector<std::string_view> leave;
        column(2, leave);
        for (int32_t r = 0; r < m; ++r) {
            Layer_Object& lo = ad.Layer_Objects[ly.First_Object + r];
            const std::string_view p = texts[r];
            lo.Name.append("\t").append(p);
            const int32_t obj = places ? places->Find(p, ly.Date) : -1;
            if (obj >= 0) place[r] = std::to_string(obj);
            const double a = String_to_DateTime(std::string(times[r]));
            const double d = String_to_DateTime(std::string(leave[r]));
            if (a != -1) arrive[r] = General_Number_Text(a);
            if (d != -1) depart[r] = General_Number_Text(d);
        }
        Add_DataItem(ad, env, layer, title(0), unit(0), place, true);
        Add_DataItem(ad, env, layer, title(1), unit(1), arrive, true);
        Add_DataItem(ad, env, layer, title(2), unit(2), depart, true);
        first_column = 3;
    }
    // The line mode's origin rows of all data columns in one pass over the
    // objects, which the items do not change.
    std::vector<std::string> data_titles;
    for (int32_t j = first_column; j < n; ++j)
        if (role[j] == 0) data_titles.push_back(title(j));
    const std::vector<Line_Origin> origins = Find_Line_Origins(ad, data_titles);
    std::size_t next_origin = 0;
    // Room in every numeric storage for the cells of all data columns at
    // once, so that no storage is moved and copied while it grows: room
    // that is never written takes address space, not memory.  Storages
    // left empty give their room back.
    const std::size_t cells = static_cast<std::size_t>(std::max(m, 0)) * data_titles.size();
    auto room = [&](auto& storage) { Reserve_Room(storage, storage.size() + cells); };
    auto unused_room = [](auto& storage) {
        if (storage.size() <= 1) storage.shrink_to_fit();
    };
    room(ad.Byte_Cells);
    room(ad.Integer_Cells);
    room(ad.Long_Cells);
    room(ad.Single_Cells);
    room(ad.Double_Cells);
    for (int32_t j = first_column; j < n; ++j) {
        if (role[j] != 0) continue;
        column(j, texts);
        const int32_t items = ly.Item_Num;
        Add_DataItem_Views(ad, env, layer, title(j), unit(j), texts, missing_flag, &origins[next_origin++]);
        if (not_numbers && ly.Item_Num > items &&
            ad.Data_Items[ly.First_Item + ly.Item_Num - 1].Data_Type == Data_Numeric)
            for (int32_t r = 0; r < m; ++r) {
                const std::string_view t = texts[r];
                if (t.empty()) continue;  // missing, or 0 as written
                // Most texts begin with a digit: only the others are read again.
                const char c = t[0];
                if ((c >= '0' && c <= '9') || ((c == '-' || c == '.') && t.size() > 1 && t[1] >= '0' && t[1] <= '9'))
                    continue;
                if (!Is_Data_Number_Text(t)) not_numbers->Add(layer, r, title(j), t);
            }
    }
    unused_room(ad.Byte_Cells);
    unused_room(ad.Integer_Cells);
    unused_room(ad.Long_Cells);
    unused_room(ad.Single_Cells);
    unused_room(ad.Double_Cells);
}

// The names of unknown objects and of objects given twice that the
// problem text lists; the rest are counted.
constexpr int32_t Listed_Names = 50;

std::string Cell(const std::vector<std::string_view>& cells, std::size_t i) {
    return i < cells.size() ? std::string(cells[i]) : std::string();
}

// The rows of the layer being read: row 0 the TITLE line, row 1 the UNIT
// line, data rows from row 2; every line's cells kept whole.  The table
// owns the text of its rows (Store: each row's line from its first cell to
// its last), not the whole text.  A cell is kept as its place in its row's
// text (four bytes: its offset from the row's first cell and its length,
// each below 65535), or as a text of its own in Owned for the cells the
// reader changed and those of very long lines.
struct Row_Table {
    struct Cell_Ref {
        uint16_t Start;  // from the row's base; Owned_Cell: the text is in Owned
        uint16_t Length;
    };
    struct Row {
        int32_t Width;
        std::size_t First;  // first cell in Pool
        std::size_t Base;   // offset of the row's text in Store
    };
    static constexpr uint16_t Owned_Cell = UINT16_MAX;

    std::string Store;
    std::vector<Cell_Ref> Pool;
    std::vector<Row> Rows;
    std::unordered_map<std::size_t, std::string> Owned;  // by place in Pool

    void Clear() {
        Store.clear();
        Pool.clear();
        Owned.clear();
        Rows.assign(2, Row{0, 0, 0});
    }
    // Room for the cells of the whole text at once, so that the pool is not
    // moved again and again while it grows (and holds no more than it
    // needs): a line has one cell more than delimiters.  Blank-separated
    // text may have runs of blanks, so it is left to grow.
    void Reserve_for_Text(int16_t delimiter, std::string_view text) {
        if (delimiter != Delimiter_Comma && delimiter != Delimiter_Tab) return;
        std::size_t lines = 0, delimiters = 0;
        Count_Bytes(text, '\n', delimiter == Delimiter_Comma ? ',' : '\t', lines, delimiters);
        // Every line takes a row and its cells, so that room is written
        // in full; the line texts, without their line ends, go to the store.
        Reserve_For_Writing(Pool, delimiters + lines + 1);
        Reserve_For_Writing(Rows, lines + 3);
        Store.reserve(text.size());
        Advise_Large_Pages(Store.data(), Store.capacity());
    }
    // Room for the cells of a text read in pieces (`total` bytes, of which
    // the first piece, `piece`, holds `read`), judged from that piece with
    // an eighth to spare, so that the store, the pool and the rows are not
    // copied again and again into new pages while they grow.  The room is
    // made present only as it is written, since the guess may be too large
    // (repeated rows are not kept), and it is held to Guessed_Room_Bytes in
    // all: a larger text grows from there.  Room the system refuses is not
    // taken.
    static constexpr std::size_t Guessed_Room_Bytes = std::size_t{64} << 20;
    void Reserve_for_Pieces(int16_t delimiter, std::string_view piece, std::size_t read, std::size_t total) {
        if (delimiter != Delimiter_Comma && delimiter != Delimiter_Tab) return;
        if (piece.empty() || read == 0 || total <= read) return;
        std::size_t lines = 0, delimiters = 0;
        Count_Bytes(piece, '\n', delimiter == Delimiter_Comma ? ',' : '\t', lines, delimiters);
        double scale = static_cast<double>(total) / static_cast<double>(read) * 1.125;
        const double bytes = static_cast<double>(delimiters + lines) * sizeof(Cell_Ref) +
                             static_cast<double>(lines) * sizeof(Row) + static_cast<double>(piece.size());
        if (bytes * scale > static_cast<double>(Guessed_Room_Bytes))
            scale = static_cast<double>(Guessed_Room_Bytes) / bytes;
        const auto guess = [scale](std::size_t n) { return static_cast<std::size_t>(static_cast<double>(n) * scale); };
        try {
            Reserve_in_Large_Pages(Pool, guess(delimiters + lines));
            Reserve_in_Large_Pages(Rows, guess(lines) + 3);
            Reserve_in_Large_Pages(Store, guess(piece.size()));
        } catch (const std::bad_alloc&) {}
    }
    // How often each of two bytes occurs, counted eight bytes at a time.
    static void Count_Bytes(std::string_view t, char a, char b, std::size_t& count_a, std::size_t& count_b) {
        // The marks of equal bytes moved to the bottom bits and summed by a multiply.
        auto count = [](uint64_t marks) { return static_cast<std::size_t>(((marks >> 7) * Byte_Ones) >> 56); };
        count_a = count_b = 0;
        std::size_t i = 0;
        for (; i + 8 <= t.size(); i += 8) {
            uint64_t x;
            std::memcpy(&x, t.data() + i, 8);
            count_a += count(Bytes_Equal_to(x, a));
            count_b += count(Bytes_Equal_to(x, b));
        }
        for (; i < t.size(); ++i) {
            count_a += t[i] == a;
            count_b += t[i] == b;
        }
    }
    int32_t Count() const { return static_cast<int32_t>(Rows.size()); }
    // The cells of a line split from `line_text` (a view holding the line;
    // cells outside it are kept as texts of their own).
    void Set(int32_t row, const std::vector<std::string_view>& cells, std::string_view line_text) {
        const char* const text = line_text.data();
        auto in_text = [&](std::string_view c) {
            return c.data() >= text && c.data() + c.size() <= text + line_text.size();
        };
        // The cells of a split line follow one another in the text.
        std::size_t base = line_text.size(), end = 0;
        for (const std::string_view c : cells)
            if (in_text(c)) {
                const std::size_t at = static_cast<std::size_t>(c.data() - text);
                base = std::min(base, at);
                end = std::max(end, at + c.size());
            }
        const std::size_t stored = Store.size();
        if (end > base) {
            // A text read in pieces has no room made for it beforehand.
            Reserve_in_Large_Pages(Store, stored + (end - base));
            Store.append(line_text.substr(base, end - base));
        }
        Reserve_in_Large_Pages(Pool, Pool.size() + cells.size());
        Rows[row] = Row{static_cast<int32_t>(cells.size()), Pool.size(), stored};
        for (const std::string_view c : cells) {
            const std::size_t start = in_text(c) ? static_cast<std::size_t>(c.data() - text) - base : SIZE_MAX;
            if (c.empty()) {
                Pool.push_back(Cell_Ref{0, 0});
            } else if (start < Owned_Cell && c.size() < Owned_Cell) {
                Pool.push_back(Cell_Ref{static_cast<uint16_t>(start), static_cast<uint16_t>(c.size())});
            } else {
                Owned.emplace(Pool.size(), std::string(c));
                Pool.push_back(Cell_Ref{Owned_Cell, 0});
            }
        }
    }
    void Add(const std::vector<std::string_view>& cells, std::string_view line_text) {
        Reserve_in_Large_Pages(Rows, Rows.size() + 1);
        Rows.push_back(Row{0, 0, 0});
        Set(Count() - 1, cells, line_text);
    }
    // The last row taken away again, with its text and cells.
    void Drop_Last() {
        const Row r = Rows.back();
        Rows.pop_back();
        Store.resize(r.Base);
        for (std::size_t i = r.First; i < Pool.size(); ++i)
            if (Pool[i].Start == Owned_Cell) Owned.erase(i);
        Pool.resize(r.First);
    }
    int32_t Width(int32_t row) const { return Rows[row].Width; }
    std::string_view Cell(const Row& r, int32_t j) const {
        const Cell_Ref c = Pool[r.First + j];
        if (c.Start == Owned_Cell) return Owned.find(r.First + j)->second;
        return std::string_view(Store.data() + r.Base + c.Start, c.Length);
    }
    std::string_view At(int32_t row, int32_t j) const {
        return j < Width(row) ? Cell(Rows[row], j) : std::string_view();
    }
};

class Tagged_Reader {
public:
    Tagged_Reader(Tagged_Line_Reader& lines, int16_t delimiter, Attribute_Data& ad, Map_Data& map, Data_Load_Host& host,
                  Tagged_Read_Result& result)
        : lines_(lines), kind_(delimiter), ad_(ad), map_(map), host_(host), result_(result) {
        env_.Map = &map_;
        env_.Styles = host.Styles;
        env_.AutoModeDistinction = host.AutoModeDistinction;
    }

    bool Run();
    // Why a failed reading failed when the reader has not said it: the map
    // file its MAP row names that is not there or cannot be read, and a
    // missing MAP row.  TITLE and UNIT rows may be left out, so their
    // absence is never a reason.
    std::string Failure();

private:
    void Warn(const std::string& m) {
        if (host_.Warning) host_.Warning(m);
    }
    // A stop the reader (or the check it ran) has told the reason of.
    bool Stopped() {
        explained_ = true;
        return false;
    }
    // A warning that tells why the reading will fail.
    void Explain(const std::string& m) {
        Warn(m);
        explained_ = true;
    }
    bool Next_Line_Fields(std::vector<std::string_view>& cells);
    bool Map_From_Tag(const std::string& value);
    bool Ask_Map();
    bool Load_Map(std::string& path);
    void Begin_Layer(const std::string& name, int32_t kind);
    // A data row whose first cell repeats the first cell of an earlier row
    // of the layer makes nothing (the earlier row's object is taken, or its
    // name is missing again): it is counted with that row instead of being
    // kept, so that a text of repeated rows is held as its first rows.
    // A data row is taken at once and looked up among the earlier ones
    // when the next line has been read (Settle_Row), so that the slot of
    // its name, fetched ahead from memory, has arrived by then; it is given
    // back when it repeats one.  `hash` is Name_Hash of the name.
    void Take_Row(const std::vector<std::string_view>& cells, std::string_view line_text);
    void Settle_Row();
    bool Repeated_Row(std::string_view name, std::size_t hash, std::size_t width);
    void Remember_Row(int32_t row, std::size_t hash);
    void Finish_Layer();
    void Apply_Dummies(int32_t layer);
    bool Read_Dummy_Block(const std::vector<std::string_view>& first);
    bool Read_DummyGroup_Block(const std::vector<std::string_view>& first);
    bool Read_Definition_Block();
    bool Read_Time(const std::vector<std::string_view>& cells);
    void Progress() {
        if (host_.Progress) host_.Progress->Set_Value(static_cast<int64_t>(lines_.Position()));
    }

    Tagged_Line_Reader& lines_;
    int16_t kind_;
    Attribute_Data& ad_;
    Map_Data& map_;
    Data_Load_Host& host_;
    Tagged_Read_Result& result_;
    Attribute_Env env_;
    Object_Name_Lookup& names_ = result_.Names;

    bool map_loaded_ = false;
    bool explained_ = false;
    bool map_row_seen_ = false;
    std::string map_row_file_;  // the file the MAP row names, when it could not be read
    bool map_row_file_found_ = false;
    int32_t layer_index_ = -1;
    std::string layer_name_;
    int32_t layer_kind_ = 0;
    int32_t layer_date_ = -1;
    Row_Table rows_;
    // The data rows by the hash of their first cells: row + 1 (0 free) and
    // the hash's low 32 bits, which also place it, so that a lookup reads a
    // row's name only when they match and the table grows without reading
    // the names again.
    struct Name_Slot {
        int32_t Row1;
        uint32_t Tag;
    };
    std::vector<Name_Slot> name_slots_;
    std::size_t remembered_ = 0;
    bool unsettled_ = false;  // the last row is taken, not looked up yet
    std::size_t unsettled_hash_ = 0;
    // The data rows later rows repeated: how many did, and whether the
    // name finds an object (0 missing, 1 found; looked up at the first
    // repeat); the widest of those rows.
    struct Repeats {
        int64_t Count = 0;
        int8_t Kind = 0;
    };
    std::unordered_map<int32_t, Repeats> repeats_;
    std::size_t repeat_width_ = 0;
    // The repeats in the order of the text, as far as they can still be
    // listed: of each kind (a missing name, a duplicate object) the first
    // Listed_Names, each with the row it repeats and the rows kept before
    // it.
    struct Repeat {
        int32_t Row, Kept;
    };
    std::vector<Repeat> repeat_log_;
    std::array<int32_t, 2> logged_{};
    std::vector<std::string> dummy_names_;
    std::vector<bool> dummy_groups_;
    bool dummy_groups_given_ = false;
    bool missing_ = false;
    std::string missing_list_;
    int32_t missing_count_ = 0;
    std::string duplicate_list_;
    Not_Number_Cells not_numbers_;
    int32_t duplicate_count_ = 0;
};

bool Tagged_Reader::Next_Line_Fields(std::vector<std::string_view>& cells) {
    while (!lines_.At_End()) {
        const std::string_view line = lines_.Next_Line_View();
        if (line.empty()) continue;
        Split_Line_Views(line, kind_, cells);
        return true;
    }
    return false;
}

bool Tagged_Reader::Load_Map(std::string& path) {
    if (!host_.Read_Map || !host_.Read_Map(path, map_, map_.UserPoint_Num)) return false;
    result_.Map_Path = path;
    names_.Build(map_, host_.Name_Rules);
    map_loaded_ = true;
    env_.Map = &map_;
    return true;
}

bool Tagged_Reader::Map_From_Tag(const std::string& raw) {
    std::string value = raw;
    std::replace(value.begin(), value.end(), '\\', '/');
    const std::string folder = host_.MapFile_Folder;
    std::string path;
    if (Has_MapFile_Extension(value)) {
        ad_.Data_Info.Map_File = Remove_MapFile_Extension(raw);
        path = value.find('/') != std::string::npos ? value : folder + "/" + value;
    } else {
        ad_.Data_Info.Map_File = raw;
        path = folder + "/" + value + ".MPF";
    }
    const std::string asked = path;
    if (Load_Map(path)) return true;
    map_row_file_ = Get_File_Name(asked);
    map_row_file_found_ = !Resolve_File_Path(asked).empty();
    return false;
}

bool Tagged_Reader::Ask_Map() {
    Warn("使用する地図ファイルを指定して下さい。");
    std::string path;
    if (!host_.Select_Map_File || !host_.Select_Map_File(path)) return false;
    std::string title = path.substr(path.find_last_of("/\\") == std::string::npos ? 0 : path.find_last_of("/\\") + 1);
    ad_.Data_Info.Map_File = Remove_MapFile_Extension(title);
    return Load_Map(path);
}

void Tagged_Reader::Begin_Layer(const std::string& name, int32_t kind) {
    layer_name_ = name;
    layer_kind_ = kind;
    layer_date_ = -1;
    rows_.Clear();
    name_slots_.clear();
    remembered_ = 0;
    unsettled_ = false;
    repeats_.clear();
    repeat_width_ = 0;
    repeat_log_.clear();
    logged_ = {};
    dummy_names_.clear();
    dummy_groups_.clear();
    dummy_groups_given_ = false;
}

namespace {

// A name met: listed while the list holds fewer than Listed_Names, counted
// always.
void Count_Listed(std::string& list, int32_t& count, std::string_view name) {
    if (count < Listed_Names) list.append(name).append("\r\n");
    if (count < INT32_MAX) ++count;
}

// The tag a first cell of three or more letters misses by one letter left
// out, added, changed or two letters swapped ("TITEL", "UNTI", "MISING"),
// in any case; "" for none.  Such a row is read as an object row.
std::string Near_Miss_Tag(std::string_view cell) {
    static constexpr std::array<const char*, 11> tags = {
        "MAP", "TITLE", "UNIT", "MISSING", "COMMENT", "DUMMY_GROUP", "DEFINITION", "DUMMY", "END", "LAYER", "TIME"};
    if (cell.size() < 3 || cell.size() > 12) return {};
    const std::string u = Upper_Ascii(cell);
    for (const char c : u)
        if (!(c >= 'A' && c <= 'Z') && c != '_') return {};
    for (const char* tag : tags) {
        const std::string_view t = tag;
        if (t == u) return {};
        // At most one edit (optimal string alignment distance 1).
        const std::size_t a = u.size(), b = t.size();
        if (a + 1 < b || b + 1 < a) continue;
        std::size_t i = 0;
        while (i < a && i < b && u[i] == t[i]) ++i;
        const std::string_view ru = std::string_view(u).substr(std::min(i + 1, a));
        const std::string_view rt = t.substr(std::min(i + 1, b));
        const bool one = (a == b && ru == rt) ||  // changed
                         (a == b && i + 1 < a && u[i] == t[i + 1] && u[i + 1] == t[i] &&
                          u.substr(i + 2) == t.substr(i + 2)) ||                              // swapped
                         (a + 1 == b && std::string_view(u).substr(i) == t.substr(i + 1)) ||  // left out
                         (a == b + 1 && std::string_view(u).substr(i + 1) == t.substr(i));    // added
        if (one) return std::string(t);
    }
    return {};
}

// A name not in the map, listed with the tag it may be a slip of.
void Count_Missing(std::string& list, int32_t& count, std::string_view name) {
    if (count < Listed_Names) {
        list.append(name);
        const std::string tag = Near_Miss_Tag(name);
        if (!tag.empty())
            list.append("（").append(name).append(" はタグ ").append(tag).append(" の誤りではありませんか）");
        list.append("\r\n");
    }
    if (count < INT32_MAX) ++count;
}

std::size_t Name_Hash(std::string_view name) { return std::hash<std::string_view>{}(name); }

}  // namespace

void Tagged_Reader::Take_Row(const std::vector<std::string_view>& cells, std::string_view line_text) {
    Settle_Row();
    const std::size_t hash = Name_Hash(cells.empty() ? std::string_view() : cells[0]);
    if (!name_slots_.empty()) __builtin_prefetch(&name_slots_[hash & (name_slots_.size() - 1)]);
    rows_.Add(cells, line_text);
    unsettled_ = true;
    unsettled_hash_ = hash;
}

void Tagged_Reader::Settle_Row() {
    if (!unsettled_) return;
    unsettled_ = false;
    const int32_t row = rows_.Count() - 1;
    if (Repeated_Row(rows_.At(row, 0), unsettled_hash_, static_cast<std::size_t>(rows_.Width(row))))
        rows_.Drop_Last();
    else
        Remember_Row(row, unsettled_hash_);
}

bool Tagged_Reader::Repeated_Row(std::string_view name, std::size_t hash, std::size_t width) {
    if (layer_kind_ == Layer_Trip_Definition || layer_kind_ == Layer_Trip_Data || name_slots_.empty()) return false;
    const std::size_t mask = name_slots_.size() - 1;
    const uint32_t tag = static_cast<uint32_t>(hash);
    for (std::size_t i = tag & mask;; i = (i + 1) & mask) {
        const Name_Slot slot = name_slots_[i];
        if (slot.Row1 == 0) return false;
        const int32_t row = slot.Row1 - 1;
        if (slot.Tag != tag || rows_.At(row, 0) != name) continue;
        Repeats& r = repeats_[row];
        if (r.Count++ == 0) r.Kind = names_.Find(name, layer_date_) < 0 ? 0 : 1;
        repeat_width_ = std::max(repeat_width_, width);
        if (logged_[r.Kind] < Listed_Names) {
            ++logged_[r.Kind];
            repeat_log_.push_back(Repeat{row, rows_.Count() - 1});  // less the row given back
        }
        return true;
    }
}

void Tagged_Reader::Remember_Row(int32_t row, std::size_t hash) {
    if (layer_kind_ == Layer_Trip_Definition || layer_kind_ == Layer_Trip_Data) return;
    // The table is kept at most half full.
    const auto put = [this](Name_Slot slot) {
        const std::size_t mask = name_slots_.size() - 1;
        std::size_t i = slot.Tag & mask;
        while (name_slots_[i].Row1 != 0) i = (i + 1) & mask;
        name_slots_[i] = slot;
    };
    if (++remembered_ * 2 > name_slots_.size()) {
        std::vector<Name_Slot> old;
        old.swap(name_slots_);
        name_slots_.assign(std::max<std::size_t>(64, old.size() * 2), Name_Slot{0, 0});
        for (const Name_Slot slot : old)
            if (slot.Row1 != 0) put(slot);
    }
    put(Name_Slot{row + 1, static_cast<uint32_t>(hash)});
}

void Tagged_Reader::Finish_Layer() {
    Settle_Row();
    const int32_t data_rows = rows_.Count() - 2;
    if (data_rows <= 0) {
        Explain("レイヤ「" + layer_name_ + "」にはオブジェクトがありません。");
        return;
    }
    int32_t w = 0;
    for (int32_t r = 2; r < rows_.Count(); ++r) w = std::max(w, rows_.Width(r));
    w = std::max(w, static_cast<int32_t>(std::min<std::size_t>(repeat_width_, INT32_MAX)));
    const int32_t n = std::max({rows_.Width(0), rows_.Width(1), w}) - 1;

    // The rows whose objects are taken and their object numbers first; the
    // layer's objects are then made in place.
    std::vector<int32_t> accepted_rows, accepted_objects;
    accepted_rows.reserve(static_cast<std::size_t>(data_rows));
    accepted_objects.reserve(static_cast<std::size_t>(data_rows));
    std::vector<bool> used(static_cast<std::size_t>(std::max(map_.Current_Map_Info.Object_Num, 0)), false);
    const bool movement = layer_kind_ == Layer_Trip_Definition || layer_kind_ == Layer_Trip_Data;
    // The rows' objects, looked up on a few threads (each lookup only reads
    // the index), then taken in row order.
    std::vector<int32_t> found;
    if (!movement) {
        found.resize(static_cast<std::size_t>(data_rows));
        Split_Work(found.size(), 32768, [&](std::size_t b, std::size_t e) {
            for (std::size_t i = b; i < e; ++i)
                found[i] = names_.Find(rows_.At(static_cast<int32_t>(i) + 2, 0), layer_date_);
        });
    }
    // Each repeat is a missing name again or a duplicate of the object its
    // row took: those logged are listed in the order of the text, the
    // others only counted.
    std::size_t next_repeat = 0;
    std::array<int64_t, 2> unlogged{};
    for (const auto& [row, r] : repeats_) unlogged[found[static_cast<std::size_t>(row - 2)] < 0 ? 0 : 1] += r.Count;
    for (int32_t r = 2; r < rows_.Count(); ++r) {
        const std::string_view name = rows_.At(r, 0);
        const int32_t obj = movement ? 0 : found[static_cast<std::size_t>(r - 2)];
        if (obj < 0) {
            Count_Missing(missing_list_, missing_count_, name);
        } else if (!movement && used[obj]) {
            Count_Listed(duplicate_list_, duplicate_count_, name);
        } else {
            if (!movement) used[obj] = true;
            accepted_rows.push_back(r);
            accepted_objects.push_back(obj);
        }
        for (; next_repeat < repeat_log_.size() && repeat_log_[next_repeat].Kept == r + 1; ++next_repeat) {
            const int32_t row = repeat_log_[next_repeat].Row;
            const bool missing = found[static_cast<std::size_t>(row - 2)] < 0;
            --unlogged[missing ? 0 : 1];
            if (missing)
                Count_Missing(missing_list_, missing_count_, rows_.At(row, 0));
            else
                Count_Listed(duplicate_list_, duplicate_count_, rows_.At(row, 0));
        }
    }
    missing_count_ = static_cast<int32_t>(std::min<int64_t>(missing_count_ + unlogged[0], INT32_MAX));
    duplicate_count_ = static_cast<int32_t>(std::min<int64_t>(duplicate_count_ + unlogged[1], INT32_MAX));
    if (accepted_rows.empty()) {
        Explain(layer_name_.empty() ? std::string("データ中に有効なオブジェクトがありません。")
                                    : "レイヤ「" + layer_name_ + "」には有効なオブジェクトがありません。");
        return;
    }
    int32_t kind = layer_kind_;
    if (!movement) kind = std::clamp<int32_t>(map_.Object_Data[accepted_objects[0]].Shape, 0, 2);
    const int32_t m = static_cast<int32_t>(accepted_rows.size());
    const int32_t L = ad_.Data_Info.Layer_Num;
    std::vector<std::string> titles(std::max(n, 0)), units(std::max(n, 0));
    for (int32_t j = 1; j <= n; ++j) {
        if (j < w) {
            titles[j - 1] = rows_.At(0, j);
            units[j - 1] = rows_.At(1, j);
        }
    }
    // Value cell j + 1 of the accepted rows, for data column j.  The row
    // table is row by row, so the columns are taken a block at a time, as
    // the cells' places in their rows (the copied cells of the block
    // listed aside), and each column is made texts, from those places and
    // the rows' bases, when it is asked for;
    // its places are then let go (a column asked for again takes a new
    // block).  When one block holds every data column, it is taken before
    // the layer's objects are made, with the places of the names and the
    // rows' text offsets, and kept; the table's rows and cell pool are let
    // go then.
    constexpr int32_t Block = 4;
    const std::size_t rows = static_cast<std::size_t>(m);
    std::vector<std::vector<Row_Table::Cell_Ref>> block(Block);
    std::vector<std::pair<std::size_t, std::string_view>> copied;  // (k * rows + r, text)
    // Once the rows are let go: by accepted row, the text offset and the
    // name's place, and the copied names (by row, ascending).
    std::vector<std::size_t> bases;
    std::vector<Row_Table::Cell_Ref> name_refs;
    std::vector<std::pair<std::size_t, std::string_view>> copied_names;
    bool rows_let_go = false;
    int32_t block_first = -Block;
    auto take_block = [&](int32_t j) {
        block_first = j;
        copied.clear();
        // Places only for the data columns there are (the block may
        // reach past the last one).
        const int32_t taken = std::max(1, std::min(Block, n - j));
        for (int32_t b = 0; b < Block; ++b) {
            if (b < taken) Reserve_For_Writing(block[b], rows);
            block[b].resize(b < taken ? rows : 0);
        }
        for (std::size_t r = 0; r < rows; ++r) {
            const Row_Table::Row& row = rows_.Rows[accepted_rows[r]];
            const int32_t last = std::max(j + 1, std::min({row.Width, w, j + 1 + taken}));
            for (int32_t k = j + 1; k < last; ++k) {
                const Row_Table::Cell_Ref c = rows_.Pool[row.First + k];
                block[k - j - 1][r] = c;
                if (c.Start == Row_Table::Owned_Cell)
                    copied.emplace_back(static_cast<std::size_t>(k - j - 1) * rows + r, rows_.Cell(row, k));
            }
            for (int32_t k = last; k < j + 1 + taken; ++k) block[k - j - 1][r] = Row_Table::Cell_Ref{0, 0};
        }
        if (j != 0 || n > Block) return;
        Reserve_For_Writing(bases, rows);
        Reserve_For_Writing(name_refs, rows);
        bases.resize(rows);
        name_refs.resize(rows);
        for (std::size_t r = 0; r < rows; ++r) {
            const Row_Table::Row& row = rows_.Rows[accepted_rows[r]];
            bases[r] = row.Base;
            name_refs[r] = row.Width > 0 ? rows_.Pool[row.First] : Row_Table::Cell_Ref{0, 0};
            if (name_refs[r].Start == Row_Table::Owned_Cell) copied_names.emplace_back(r, rows_.Cell(row, 0));
        }
        const std::size_t freed = rows_.Rows.capacity() * sizeof(Row_Table::Row) +
                                  rows_.Pool.capacity() * sizeof(Row_Table::Cell_Ref);
        std::vector<Row_Table::Row>().swap(rows_.Rows);
        std::vector<Row_Table::Cell_Ref>().swap(rows_.Pool);
        std::vector<int32_t>().swap(accepted_rows);
        rows_let_go = true;
        // Before the layer's objects take their room.
        Give_Back_Freed(freed);
    };
    if (n <= Block) take_block(0);

    Add_Layer(ad_, env_, layer_name_, kind, layer_date_, m, 0);
    const int32_t first = ad_.Layers[L].First_Object;
    std::size_t next_copied_name = 0;
    for (int32_t r = 0; r < m; ++r) {
        Layer_Object& lo = ad_.Layer_Objects[first + r];
        const int32_t obj = accepted_objects[r];
        lo = Layer_Object{};
        lo.Object_Number = obj;
        if (!rows_let_go) {
            lo.Name = rows_.At(accepted_rows[r], 0);
        } else if (name_refs[r].Start == Row_Table::Owned_Cell) {
            lo.Name = copied_names[next_copied_name++].second;
        } else {
            lo.Name = std::string_view(rows_.Store.data() + bases[r] + name_refs[r].Start, name_refs[r].Length);
        }
        lo.Kind = Layer_Object_Kind::Map_Object;
        if (!movement) {
            float x = 0, y = 0;
            Get_CenterPoint_at_Time(map_, obj, layer_date_, x, y);
            lo.Symbol_Point = {x, y};
            lo.Label_Point = lo.Symbol_Point;
        }
    }
    std::vector<int32_t>().swap(accepted_objects);
    std::vector<Row_Table::Cell_Ref>().swap(name_refs);
    copied_names.clear();

    auto column = [&](int32_t j, std::vector<std::string_view>& texts) {
        if (!rows_let_go && (j < block_first || j >= block_first + Block || block[j - block_first].empty()))
            take_block(j);
        const std::size_t k = static_cast<std::size_t>(j - block_first);
        const std::vector<Row_Table::Cell_Ref>& refs = block[k];
        const char* const text = rows_.Store.data();
        Reserve_For_Writing(texts, rows);
        texts.resize(rows);
        if (refs.size() < rows) {  // with the rows let go: a column past the last, empty in every row
            std::fill(texts.begin(), texts.end(), std::string_view());
            return;
        }
        for (std::size_t r = 0; r < rows; ++r) {
            const Row_Table::Cell_Ref c = refs[r];
            const std::size_t base = rows_let_go ? bases[r] : rows_.Rows[accepted_rows[r]].Base;
            texts[r] = c.Start == Row_Table::Owned_Cell ? std::string_view()
                                                        : std::string_view(text + base + c.Start, c.Length);
        }
        for (const auto& [at, t] : copied)
            if (at / rows == k) texts[at % rows] = t;
        if (!rows_let_go) std::vector<Row_Table::Cell_Ref>().swap(block[k]);
    };
    Make_Layer_Items(ad_, env_, L, n, m, missing_, titles, units, column, &names_, &not_numbers_);
}

void Tagged_Reader::Apply_Dummies(int32_t layer) {
    if (layer < 0) return;
    Layer_Data& ly = ad_.Layers[layer];
    if (ly.Shape == Layer_Trip_Definition && (dummy_groups_given_ || !dummy_names_.empty())) {
        Warn("移動主体定義レイヤにはダミーオブジェクト・ダミーオブジェクトグループは設定できません。");
        return;
    }
    if (dummy_groups_given_) {
        ly.Dummy_Group = dummy_groups_;
        ly.Dummy_Group.resize(static_cast<std::size_t>(std::max(map_.Current_Map_Info.ObjectKind_Num, 0)), false);
    }
    if (dummy_names_.empty()) return;
    std::string not_found;
    ly.Dummy_Objects.clear();
    for (const std::string& name : dummy_names_) {
        const int32_t obj = names_.Find(name, ly.Date);
        if (obj < 0) {
            not_found += name + "\r\n";
            continue;
        }
        Dummy_Object d;
        d.Object_Number = obj;
        d.Name = name;
        Get_CenterPoint_at_Time(map_, obj, ly.Date, d.Point.X, d.Point.Y);
        ly.Dummy_Objects.push_back(std::move(d));
    }
    ly.Dummy_Num = static_cast<int32_t>(ly.Dummy_Objects.size());
    if (!not_found.empty()) Warn("以下のダミーオブジェクト指定は、見つかりませんでした。\r\n" + not_found);
}

bool Tagged_Reader::Read_Dummy_Block(const std::vector<std::string_view>& first) {
    std::vector<std::string_view> cells(first.begin() + std::min<std::size_t>(1, first.size()), first.end());
    for (;;) {
        for (const std::string_view c : cells) {
            if (c.empty()) continue;
            if (Is_Tagged_End_Cell(c)) return true;
            dummy_names_.emplace_back(c);
        }
        if (!Next_Line_Fields(cells)) break;
    }
    Warn("「DUMMY」に対応する「END」が記述されていません。");
    return false;
}

bool Tagged_Reader::Read_DummyGroup_Block(const std::vector<std::string_view>& first) {
    std::vector<bool> flags(static_cast<std::size_t>(std::max(map_.Current_Map_Info.ObjectKind_Num, 0)), false);
    std::string unknown;
    std::vector<std::string_view> cells(first.begin() + std::min<std::size_t>(1, first.size()), first.end());
    for (;;) {
        for (const std::string_view c : cells) {
            if (c.empty()) continue;
            if (Is_Tagged_End_Cell(c)) {
                if (!unknown.empty()) Warn("以下はオブジェクトグループに存在しません。\r\n" + unknown);
                dummy_groups_ = std::move(flags);
                dummy_groups_given_ = true;
                return true;
            }
            const int32_t g = Get_ObjGroup_Index(map_, c);
            if (g >= 0 && g < static_cast<int32_t>(flags.size()))
                flags[g] = true;
            else
                unknown.append(c).append("\r\n");
        }
        if (!Next_Line_Fields(cells)) break;
    }
    if (!unknown.empty()) Warn("以下はオブジェクトグループに存在しません。\r\n" + unknown);
    Warn("「DUMMY_GROUP」に対応する「END」が記述されていません。");
    return false;
}

bool Tagged_Reader::Read_Definition_Block() {
    std::vector<std::string_view> cells;
    while (Next_Line_Fields(cells)) {
        if (Upper_Ascii(Cell(cells, 0)) == "END") return true;
        const int32_t k = map_.UserPoint_Num;
        Redim_Object_Data(map_, k);
        Map_Object& o = map_.Object_Data[k];
        o = Map_Object{};
        Init_Object(o);
        o.Shape = Shape_Point;
        const float x = static_cast<float>(Parse_Data_Number(Cell(cells, 1)));
        const float y = static_cast<float>(Parse_Data_Number(Cell(cells, 2)));
        o.Center[0].X = x;
        o.Center[0].Y = y;
        o.Rect = Rect_Data{x, y, x, y};
        o.Names[0].Name1 = Cell(cells, 0);
        map_.UserPoint_Num = k + 1;
        map_.Current_Map_Info.Object_Num = k + 1;
        ad_.Data_Info.UserPoint_Num = k + 1;
    }
    Warn("「DEFINITION」に対応する「END」が記述されていません。");
    return false;
}

bool Tagged_Reader::Read_Time(const std::vector<std::string_view>& cells) {
    if (layer_date_ != -1) {
        Warn("一つのレイヤには一カ所しかTIMEタグは使用できません。");
        return true;
    }
    // Each value is the leading number of its cell; commas count as blanks,
    // so a year written with a thousands separator reads whole.
    auto number = [&](std::size_t i) {
        return i < cells.size() && !cells[i].empty() ? std::nearbyint(Parse_Data_Number(cells[i])) : 1.0;
    };
    const double year = std::nearbyint(Parse_Data_Number(Cell(cells, 1)));
    const double month = number(2);
    const double day = number(3);
    if (year == -1) return true;
    if (std::fabs(year) > 1e6 || std::fabs(month) > 1e6 || std::fabs(day) > 1e6) {
        Warn("日付が正しくありません。");
        return false;
    }
    std::string message;
    if (!Check_Date(static_cast<int32_t>(year), static_cast<int32_t>(month), static_cast<int32_t>(day), &message)) {
        Warn(message);
        return false;
    }
    layer_date_ = Make_Date(static_cast<int32_t>(year), static_cast<int32_t>(month), static_cast<int32_t>(day));
    return true;
}

bool Tagged_Reader::Run() {
    Redim_HAIRETU_Majar(ad_, false);
    Clear_MapData(map_);
    map_.UserPoint_Num = 0;
    ad_.Data_Info.Map_File.clear();
    Begin_Layer("", 0);
    lines_.Rewind();
    if (lines_.Whole()) {
        rows_.Reserve_for_Text(kind_, lines_.Text());
    } else if (!lines_.At_End()) {  // the first piece read
        rows_.Reserve_for_Pieces(kind_, lines_.Text(), lines_.Position(), lines_.Size());
    }
    if (host_.Progress) {
        host_.Progress->Start("データ読込中", static_cast<int64_t>(lines_.Size()));
        host_.Progress->Set_Visible(true);
    }

    Tagged_Line line;
    std::vector<std::string_view>& cells = line.Cells;
    while (Next_Tagged_Line(lines_, kind_, line)) {
        const std::string& tag = line.Tag;
        if (tag.empty()) continue;
        // Whatever the line is, the row before it is settled first.
        Settle_Row();

        if (tag == "MAP") {
            map_row_seen_ = true;
            if (map_loaded_) {
                Warn("MAPタグは一カ所しかつけることはできません。");
            } else if (!(cells.size() > 1 && !cells[1].empty() && Map_From_Tag(std::string(cells[1]))) &&
                       !Ask_Map()) {
                return false;
            }
        } else if (tag == "TITLE" || tag == "UNIT") {
            if (layer_index_ == -1) layer_index_ = 0;
            std::deque<std::string> title_cells;  // copied into the row table by Set
            if (tag == "TITLE") {
                for (std::string_view& c : cells) {
                    const std::size_t lf = c.find('\n');
                    if (c.size() >= 2 && c.front() == '"' && c.back() == '"' && lf != std::string_view::npos) {
                        std::string t(c.substr(1, c.size() - 2));
                        const std::size_t p = t.find('\n');
                        if (p == 0 || t[p - 1] != '\r') t.insert(p, "\r");
                        c = title_cells.emplace_back(std::move(t));
                    }
                }
            }
            rows_.Set(tag == "TITLE" ? 0 : 1, cells, lines_.Text());
        } else if (tag == "MISSING") {
            missing_ = Upper_Ascii(Cell(cells, 1)) == "ON";
        } else if (tag == "COMMENT") {
            ad_.Data_Info.Comment += Cell(cells, 1) + "\r\n";
        } else if (tag == "DUMMY_GROUP") {
            if (!map_loaded_ && !Ask_Map()) return false;
            if (!Read_DummyGroup_Block(cells)) return Stopped();
        } else if (tag == "DEFINITION") {
            if (map_loaded_) {
                // The points take the first object numbers, which the map's objects already hold.
                Warn("「DEFINITION」は「MAP」より前に記述してください。");
                return Stopped();
            }
            if (!Read_Definition_Block()) return Stopped();
        } else if (tag == "DUMMY") {
            if (!Read_Dummy_Block(cells)) return Stopped();
        } else if (tag == "END") {
        } else if (tag == "LAYER") {
            if (!map_loaded_ && !Ask_Map()) return false;
            if (layer_index_ >= 0) {
                Finish_Layer();
                Apply_Dummies(ad_.Data_Info.Layer_Num - 1);
            }
            ++layer_index_;
            int32_t kind = 0;
            const std::string word = Upper_Ascii(Cell(cells, 2));
            if (word == "TRIP_DEFINITION") {
                for (int32_t i = 0; i < ad_.Data_Info.Layer_Num; ++i)
                    if (ad_.Layers[i].Shape == Layer_Trip_Definition) {
                        Warn("移動主体定義レイヤは１つしか設定できません。");
                        return Stopped();
                    }
                kind = Layer_Trip_Definition;
            } else if (word == "TRIP") {
                kind = Layer_Trip_Data;
            }
            Begin_Layer(Cell(cells, 1), kind);
        } else if (tag == "TIME") {
            if (layer_index_ == -1) layer_index_ = 0;
            if (!Read_Time(cells)) return Stopped();
        } else {
            if (layer_index_ == -1 && !map_loaded_) return false;
            if (layer_index_ >= 0 && map_loaded_ && map_.Current_Map_Info.Time_Mode &&
                layer_kind_ != Layer_Trip_Definition && layer_date_ == -1) {
                Warn(
                    "この地図ファイルは、時空間モードで作成されています。\r\n\r\n"
                    "レイヤごとに TIMEタグを 使用して属性データの時期を指定してください。");
                return Stopped();
            }
            if (!map_loaded_ && !Ask_Map()) return false;
            if (layer_index_ == -1) layer_index_ = 0;
            Take_Row(cells, lines_.Text());
        }
        Progress();
    }

    if (!lines_.Error().empty()) {
        Warn(lines_.Error());
        return Stopped();
    }
    if (!map_loaded_) {
        Warn("データの一列目にMAP、TITLE等のタグが見つかりません。");
        return Stopped();
    }
    Finish_Layer();
    Apply_Dummies(ad_.Data_Info.Layer_Num - 1);
    if (layer_index_ == -1) return false;

    std::string& problems = result_.Problems;
    problems.clear();
    std::string trip;
    if (!Check_Trip_Data(ad_, trip)) {
        problems += "移動データに問題があります。\r\n\r\n" + trip + "\r\n\r\n";
        return Stopped();
    }
    auto more = [](int32_t count) { return "ほか" + std::to_string(count - Listed_Names) + "オブジェクト\r\n"; };
    if (missing_count_ > 0) {
        problems += "以下のオブジェクトは地図ファイルに含まれていません。\r\n\r\n" + missing_list_ + "\r\n";
        if (missing_count_ > Listed_Names) problems += more(missing_count_);
        problems += "\r\n\r\n";
    }
    if (duplicate_count_ > 0) {
        problems +=
            "以下のオブジェクトは同一レイヤ内に複数含まれていました。最初に出てきたものが採用されています。\r\n\r\n" +
            duplicate_list_;
        if (duplicate_count_ > Listed_Names) problems += "\r\n" + more(duplicate_count_);
    }
    if (not_numbers_.Count > 0) problems += not_numbers_.Text(ad_);
    if (ad_.Data_Info.Layer_Num == 1 && ad_.Layers[0].Shape == Layer_Point && ad_.Layers[0].Object_Num == 1) {
        Warn("点オブジェクトが一つだけのデータは無効です。");
        return Stopped();
    }
    bool ok = ad_.Data_Info.Layer_Num > 0;
    for (int32_t i = 0; i < ad_.Data_Info.Layer_Num; ++i)
        if (ad_.Layers[i].Item_Num == 0) {
            Explain("データの含まれていないレイヤがあります。");
            ok = false;
        }
    return ok;
}

std::string Tagged_Reader::Failure() {
    if (explained_) return {};
    std::string why;
    if (!map_loaded_ && !map_row_file_.empty())
        why += "地図ファイル " + map_row_file_ + (map_row_file_found_ ? " を読み込めませんでした。" : " が見つかりません。");
    if (map_loaded_ || !map_row_file_.empty()) return why;
    // The rest of the text is looked through too: the reading may have
    // stopped before a MAP row further down.
    if (map_row_seen_) return why;
    Tagged_Line line;
    while (Next_Tagged_Line(lines_, kind_, line))
        if (line.Tag == "MAP") return why;
    return "データにMAPの行がありません。"
           "一列目にMAP（地図ファイル名）、TITLE（データ項目名）、UNIT（単位）の行を置いてください。";
}

}  // namespace

bool Read_Tagged_Data(Tagged_Line_Reader& lines, int16_t delimiter, Attribute_Data& ad, Map_Data& map,
                      Data_Load_Host& host, Tagged_Read_Result& result) {
    result = Tagged_Read_Result{};
    bool ok = false;
    {
        Tagged_Reader reader(lines, delimiter, ad, map, host, result);
        ok = reader.Run();
        if (!ok) result.Failure = reader.Failure();
    }
    Give_Back_Freed(lines.Size());
    if (host.Progress) host.Progress->Set_Visible(false);
    return ok;
}

void Not_Number_Cells::Add(int32_t layer, int32_t row, const std::string& item, std::string_view text) {
    if (Count++ < Listed) Cells.push_back({layer, row, item, std::string(text)});
}

std::string Not_Number_Cells::Text(const Attribute_Data& ad) const {
    std::string t = "以下のデータは数値ではないため、0として読み込まれました。\r\n\r\n";
    for (const Cell& c : Cells) {
        const Layer_Data& ly = ad.Layers[c.Layer];
        if (ad.Data_Info.Layer_Num > 1) t += Get_Layer_Shown_Name(ad, c.Layer) + "：";
        t += ad.Layer_Objects[ly.First_Object + c.Row].Name + "　" + c.Item + "：" + c.Text + "\r\n";
    }
    if (Count > Listed) t += "ほか" + std::to_string(Count - Listed) + "個\r\n";
    return t + "\r\n";
}

void Set_STRData_To_Cell(Attribute_Data& ad, const Attribute_Env& env, int32_t layer, int32_t n, int32_t m,
                         bool missing_flag, const std::vector<std::string>& titles,
                         const std::vector<std::string>& units, const std::vector<std::vector<std::string>>& columns,
                         const Object_Name_Lookup* places, Not_Number_Cells* not_numbers) {
    auto column = [&](int32_t j, std::vector<std::string_view>& texts) {
        texts.assign(static_cast<std::size_t>(std::max(m, 0)), std::string_view());
        if (j >= static_cast<int32_t>(columns.size())) return;
        const std::vector<std::string>& c = columns[j];
        for (int32_t r = 0; r < m && r < static_cast<int32_t>(c.size()); ++r) texts[r] = c[r];
    };
    Make_Layer_Items(ad, env, layer, n, m, missing_flag, titles, units, column, places, not_numbers);
}
