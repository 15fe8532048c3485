/*
 * Turns the program's settings into keyed text lines and back. Writing builds the whole text in
 * memory, has it encoded in one go and replaces the file only when its bytes differ. Reading first
 * decodes all bytes into lines, then one Settings_Reader walks them with a single shared position,
 * so a key that owns the lines after it consumes them before the main loop sees them. A value that
 * cannot be parsed leaves the setting as it was. Both directions share the Folder_Keys table and
 * the field order of the editor options, so the two have to change together.
 */
#include "mainwindow/settings_file.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "common/file_util.h"
#include "common/numbers.h"
#include "common/text_encoding.h"
#include "common/text_file.h"
#include "common/text_split.h"

namespace {

constexpr std::string_view Crlf = "\r\n";
constexpr std::string_view Utf8_Bom = "\xEF\xBB\xBF";

// ---- writing ---------------------------------------------------------------

std::string With_Blanks(std::string digits) {
    // A minus sign takes the place of the leading blank. Results can be joined without a
    // separator, as the MapEditorOption and MAP_COMPASS lines do; two non-negative numbers then
    // have two blanks between them.
    if (!digits.empty() && digits[0] != '-') digits.insert(0, " ");
    return digits + " ";
}

// The general number text without the zero before the point.
std::string Plain_Number(std::string t) {
    // rfind with position 0 tests the start of the text only: 0.5 becomes .5 and -0.25 becomes
    // -.25, while 10.5 and a plain 0 stay as they are.
    if (t.rfind("0.", 0) == 0)
        t.erase(0, 1);
    else if (t.rfind("-0.", 0) == 0)
        t.erase(1, 1);
    return With_Blanks(t);
}

// A text value stays on its line: line breaks become blanks.
std::string One_Line(const std::string& text) {
    // A break left inside a value would be read back as a line of its own and would shift the
    // counted lists, where each entry is known only by its place.
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // CR LF gives one blank, not two: the CR is dropped here and the LF after it becomes the
        // blank.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out.push_back(c == '\r' || c == '\n' ? ' ' : c);
    }
    return out;
}

// ---- reading ---------------------------------------------------------------

// The lines of the file as UTF-8; a line whose bytes are not text is empty
// of value (nullopt).  CR LF, CR and LF all end a line.
std::vector<std::optional<std::string>> Decode_Lines(std::string_view bytes) {
    bool utf8 = false;
    // The mark settles the encoding and is removed, or it would become part of the first line's
    // key. Without a mark the encoding is detected from all the bytes.
    if (bytes.substr(0, Utf8_Bom.size()) == Utf8_Bom) {
        bytes.remove_prefix(Utf8_Bom.size());
        utf8 = true;
    } else {
        utf8 = Detect_Text_Encoding(bytes) == Text_File_Encoding::UTF8;
    }
    std::vector<std::optional<std::string>> lines;
    size_t start = 0;
    // Each line is judged by itself, so one damaged line does not spoil its neighbours. It still
    // gets an entry in the list, which keeps the lines of the recent files and character groups at
    // their places.
    auto take = [&](size_t end) {
        const std::string_view raw = bytes.substr(start, end - start);
        std::string text;
        if (utf8) {
            if (Is_Valid_Utf8(raw))
                lines.emplace_back(std::string(raw));
            else
                lines.emplace_back(std::nullopt);
        } else if (Sjis_to_Utf8(raw, text).ok) {
            lines.emplace_back(std::move(text));
        } else {
            lines.emplace_back(std::nullopt);
        }
    };
    // The bytes can be split before they are decoded, because neither CR nor LF occurs as the
    // second byte of a Shift_JIS character or inside a multi-byte UTF-8 sequence.
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') continue;
        take(i);
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // A last line without a line end is still taken; a text that ends with a line break gives no
    // extra empty line.
    if (start < bytes.size()) take(bytes.size());
    return lines;
}

// Changes a to z only, whatever the locale; the bytes of multi-byte UTF-8 characters pass through
// unchanged.
std::string Upper_Ascii(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// The leading number rounded to a whole number of the given range.
template <class T> std::optional<T> Whole_Number(std::string_view text) {
    try {
        const int32_t v = Round_to_Long(Lenient_Number_Value(text));
        // A value outside the target type is refused, not wrapped: 40000 for an int16_t gives
        // nullopt. A number too large for the rounding itself arrives as the overflow_error below
        // and ends the same way.
        if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) return std::nullopt;
        return static_cast<T>(v);
    } catch (const std::overflow_error&) {
        return std::nullopt;
    }
}

// A field that must be a whole number text: optional sign and digits.
template <class T> std::optional<T> Integer_Field(const std::string& f) {
    // Stricter than Whole_Number: the text has to be digits to its end, so "5.0", "5x" or a field
    // with a blank in it is refused.
    size_t i = (!f.empty() && (f[0] == '-' || f[0] == '+')) ? 1 : 0;
    // Empty text or a lone sign has no digits, and std::stoll would throw on it.
    if (i == f.size()) return std::nullopt;
    for (size_t j = i; j < f.size(); ++j)
        if (f[j] < '0' || f[j] > '9') return std::nullopt;
    // Eleven digits fit easily into long long, so std::stoll cannot throw for range; the limits of
    // T are tested after it.
    if (f.size() - i > 11) return std::nullopt;
    const long long v = std::stoll(f);
    if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) return std::nullopt;
    return static_cast<T>(v);
}

// A field that is absent or not a whole number leaves the target alone. Unlike Number_Into, this
// does not add to the skipped lines.
template <class T> void Set_Field(const std::vector<std::string>& fields, size_t i, T& target) {
    if (i >= fields.size()) return;
    if (auto v = Integer_Field<T>(fields[i])) target = *v;
}

std::vector<std::string> Blank_Fields(const std::string& value) {
    std::vector<std::string> fields;
    Split_Line_Data(value, Delimiter_Space, fields);
    // A lone empty field stands for an empty value. It is dropped so that the size, which
    // Read_Editor_Option tests, counts real fields only.
    if (fields.size() == 1 && fields[0].empty()) fields.clear();
    return fields;
}

// A flag of the recent-file lists: True/False (also as "#TRUE#" or a number);
// the first comma-separated item of the line.
std::optional<int16_t> Flag_Value(const std::string& line) {
    // Without a comma find gives npos and the whole line is taken.
    std::string item = line.substr(0, line.find(','));
    while (!item.empty() && item.front() == ' ') item.erase(0, 1);
    while (!item.empty() && item.back() == ' ') item.pop_back();
    item = Upper_Ascii(item);
    // True is held as -1, the value Format_Settings_File compares with. Any other nonzero number,
    // such as 1, is turned into -1 too, so that it is written back as True.
    if (item == "TRUE" || item == "#TRUE#") return int16_t(-1);
    if (item == "FALSE" || item == "#FALSE#") return int16_t(0);
    if (auto v = Integer_Field<int32_t>(item)) return int16_t(*v != 0 ? -1 : 0);
    return std::nullopt;
}

// The folder keys and the two recent-file keys are counted.
bool Counted_Key(const std::string& key) {
    // Expects the key in upper case, as Run passes it; the table's keys are raised to upper case
    // for the comparison.
    if (key == "FILECAREER" || key == "MAPFILECAREER") return true;
    for (const Folder_Key_Info& k : Folder_Keys)
        if (k.Counted && key == Upper_Ascii(k.Key)) return true;
    return false;
}

// Reads one settings text. Run takes the lines, Take picks the setting by its key, and the list
// readers pull further lines through Next from the same pos_. An object serves a single Run, since
// nothing resets pos_ or skipped_. It writes straight into the Program_Settings it refers to,
// which must outlive it.
class Settings_Reader {
public:
    Settings_Reader(std::vector<std::optional<std::string>> lines, Program_Settings& s)
        : lines_(std::move(lines)), s_(s) {}

    Ini_Read_Result Run(const std::string& program_map_folder) {
        Ini_Read_Result r;
        r.Opened = true;
        while (pos_ < lines_.size()) {
            // pos_ moves on before the line is handled, so that Next returns the line after the
            // key. The reference stays valid during Take because lines_ does not change size.
            const std::optional<std::string>& line = lines_[pos_++];
            if (!line) {
                ++skipped_;
                continue;
            }
            const size_t eq = line->find('=');
            // Section headings and empty lines end here; they are not counted as skipped.
            if (eq == std::string::npos) continue;
            const std::string key = Upper_Ascii(line->substr(0, eq));
            // The key counts even when its value turns out to be unusable.
            if (Counted_Key(key)) ++r.Key_Count;
            Take(key, line->substr(eq + 1));
        }
        // This waits for the end because MapFolder and the folder's own line can come in either
        // order. The rule in force decides, so it also applies when the text has no MapFolder line
        // and the value was already 0.
        if (s_.Folder_Setting.MapFolder == 0) s_.Folder_Setting.Folder[Folder_MapFile] = program_map_folder;
        r.Skipped_Lines = skipped_;
        return r;
    }

private:
    std::vector<std::optional<std::string>> lines_;
    Program_Settings& s_;
    size_t pos_ = 0;
    int32_t skipped_ = 0;

    // The next line of a list; false at the end of the file.  An unreadable
    // line is consumed with `line` empty of value.
    bool Next(std::optional<std::string>& line) {
        if (pos_ >= lines_.size()) return false;
        line = lines_[pos_++];
        if (!line) ++skipped_;
        return true;
    }

    // Counts a line whose text was decoded but whose value could not be used; lines that could not
    // be decoded are counted by Run and Next.
    void Unreadable() { ++skipped_; }

    // Reads three lines per row, path, name and flag, into the map half or the data half of the
    // same File_History entries, as `maps` says.
    void Read_History(const std::string& value, bool maps) {
        // A key with nothing after its "=" means five rows.
        int64_t n = 5;
        if (!value.empty()) {
            const auto v = Whole_Number<int32_t>(value);
            // Without a usable count no list line is consumed, and Run goes on with the line after
            // the key.
            if (!v) return Unreadable();
            n = *v;
        }
        std::optional<std::string> path, name, flag;
        for (int64_t row = 0; row < n; ++row) {
            // All three lines are fetched before anything is stored, so a row cut off by the end
            // of the file changes nothing.
            if (!Next(path) || !Next(name) || !Next(flag)) return;
            // Surplus rows are still consumed: with a count of 12 the six lines of the last two
            // rows are read and dropped. Left in place, they would be handled by Run as settings
            // lines.
            if (row >= File_History_Num) continue;  // only ten rows are kept
            File_History_Entry& e = s_.File_History[static_cast<size_t>(row)];
            if (path) (maps ? e.Map_Path : e.Data_Path) = *path;
            if (name) (maps ? e.Map_Name : e.Data_Name) = *name;
            if (flag) {
                if (auto f = Flag_Value(*flag))
                    (maps ? e.Map_Flag : e.Data_Flag) = *f;
                else
                    Unreadable();
            }
        }
    }

    void Read_Word_Groups(const std::string& value) {
        const auto u = Whole_Number<int32_t>(value);
        if (!u) return Unreadable();
        std::vector<std::string> groups;
        std::optional<std::string> line;
        // The value is the highest index, not the count: 2 means three lines, and -1, written for
        // an empty list, means none. The 64-bit counter cannot overflow even when the value is the
        // largest int32_t.
        for (int64_t i = 0; i <= int64_t(*u); ++i) {
            if (!Next(line)) break;
            // An undecodable line stays in the list as an empty group, so that the groups after it
            // keep their places.
            groups.push_back(line.value_or(std::string()));
        }
        // The list is replaced as a whole, also when the file ended early; it then holds just the
        // lines found.
        s_.WordCompatible = std::move(groups);
    }

    // The field numbers are the places in the `editor` array of Format_Settings_File. A new option
    // goes at the end of both, with a size test of its own, so that shorter lines still load.
    void Read_Editor_Option(const std::string& value) {
        MapEditor_Option_Info& m = s_.MapEditor_Option;
        const std::vector<std::string> f = Blank_Fields(value);
        const size_t c = f.size();
        Set_Field(f, 0, m.Drag_Drop);
        Set_Field(f, 1, m.Show_Object_Name);
        Set_Field(f, 2, m.Editor_Back_Color);
        Set_Field(f, 3, m.Object_Name_Color);
        Set_Field(f, 4, m.Target_Line_Color);
        Set_Field(f, 5, m.Other_Line_Color);
        Set_Field(f, 6, m.Edit_Object_Line_Color);
        Set_Field(f, 7, m.Edit_Object_Other_Line_Color);
        Set_Field(f, 8, m.Edit_Object_Period_Line_Color);
        Set_Field(f, 9, m.Max_Name_Count);
        // Later versions added their fields in groups; a group is read only
        // when the line holds all of it.
        if (c >= 12) Set_Field(f, 10, m.Scan_Connect_Space), Set_Field(f, 11, m.Scan_Cut_Line_Length);
        if (c >= 13) Set_Field(f, 12, m.Scan_Max_Object_Line_Length);
        // The two values belong together: a line of 14 fields sets fields 0 to 12 and leaves its
        // last one unused.
        if (c >= 15) Set_Field(f, 13, m.Scan_Black[0]), Set_Field(f, 14, m.Scan_Black[1]);
        if (c >= 16) Set_Field(f, 15, m.Show_Other_Lines);
        if (c >= 19) {
            Set_Field(f, 16, m.Object_Name_Size);
            Set_Field(f, 17, m.DefAttr_Size);
            Set_Field(f, 18, m.DefAttr_Color);
        }
    }

    template <class T> void Number_Into(const std::string& value, T& target) {
        if (auto v = Whole_Number<T>(value))
            target = *v;
        else
            Unreadable();
    }

    void Take(const std::string& key, const std::string& value) {
        Program_Option_Info& o = s_.Program_Option;
        // The writer goes through the same table, so a folder added to Folder_Keys is both written
        // and read.
        for (const Folder_Key_Info& k : Folder_Keys)
            if (key == Upper_Ascii(k.Key)) {
                s_.Folder_Setting.Folder[k.Slot] = value;
                return;
            }
        if (key == "MAPFOLDER") return Number_Into(value, s_.Folder_Setting.MapFolder);
        if (key == "FILECAREER") return Read_History(value, false);
        if (key == "MAPFILECAREER") return Read_History(value, true);
        if (key == "BASE_FONT") {
            o.Base_Font = value;
            return;
        }
        // A short form that sets the first two editor options only. The writer does not produce
        // it; if a text holds both keys, the later line wins for these two.
        if (key == "MAPEDITOR") {
            const std::vector<std::string> f = Blank_Fields(value);
            Set_Field(f, 0, s_.MapEditor_Option.Drag_Drop);
            Set_Field(f, 1, s_.MapEditor_Option.Show_Object_Name);
            return;
        }
        if (key == "MAPEDITOROPTION") return Read_Editor_Option(value);
        if (key == "WORDCOMPATIBLE") return Read_Word_Groups(value);
        if (key == "REPRINT_TIME_LIMIT") {
            const float v = static_cast<float>(Lenient_Number_Value(value));
            // The test is made on the float, because a double beyond the range of float becomes
            // infinite in the cast. A negative limit is stored as 0.
            if (!std::isfinite(v)) return Unreadable();
            o.Reprint_Time_Limit = v >= 0 ? v : 0.0f;
            return;
        }
        if (key == "IDO_KEDO_PRINT_PATTERN") return Number_Into(value, o.Ido_Kedo_Print_Pattern);
        if (key == "AUTOMODEDISTINCTION") return Number_Into(value, o.AutoModeDistinction);
        if (key == "SINKYUCHARACTER") return Number_Into(value, o.SinKyuCharacter);
        if (key == "MAP_COMPASS") {
            const std::vector<std::string> f = Blank_Fields(value);
            Set_Field(f, 0, o.Compass_Shape);
            Set_Field(f, 1, o.Compass_Size);
            return;
        }
        if (key == "HEADER") {
            o.HEADER = value;
            return;
        }
        if (key == "MINLINEWIDTH") return Number_Into(value, o.MinLineWidth);
        if (key == "BACKIMAGESPEED") return Number_Into(value, o.BackImageSpeed);
    }
};

bool Write_Replacing(const std::string& path, const std::string& bytes, std::string* message) {
    // A file that already holds these bytes is left as it is: the settings
    // most quits write are those the start read, and a replacement waits for
    // the disk twice (the file and its folder).
    File_Bytes current;
    if (Read_File_Bytes(path, current, nullptr, bytes.size() + 1) && current.View() == bytes) return true;
    std::error_code ec;
    const std::filesystem::path target(path);
    // The error code is not looked at: a folder that could not be made shows itself in
    // Replace_File, whose reason goes into the message.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    std::string why;
    if (Replace_File(path, bytes, &why)) return true;
    if (message) *message = "設定ファイル「" + path + "」を書き込めませんでした。" + why;
    return false;
}

}  // namespace

std::string Settings_Number_Text(double value) { return Plain_Number(General_Number_Text(value)); }
std::string Settings_Number_Text(float value) { return Plain_Number(General_Number_Text(value)); }
std::string Settings_Number_Text(int32_t value) { return With_Blanks(std::to_string(value)); }

// Builds the text with the key order fixed here; the encoding is chosen at the very end, for the
// whole text at once.
std::string Format_Settings_File(const Program_Settings& s, const std::string& program_map_folder) {
    std::string t;
    auto line = [&t](std::string_view a, std::string_view b = {}) {
        t.append(a);
        t.append(b);
        t.append(Crlf);
    };
    auto text = [&line](const char* key, const std::string& v) { line(std::string(key) + "=", One_Line(v)); };
    auto num = [](int32_t v) { return Settings_Number_Text(v); };
    const Folder_Setting_Info& f = s.Folder_Setting;

    line("[Directory]");
    for (const Folder_Key_Info& k : Folder_Keys) {
        if (k.Slot == Folder_MapFile) line("MapFolder=", num(f.MapFolder));
        // Under rule 0 the line holds program_map_folder, and the folder kept in `s` is not
        // written.
        text(k.Key, k.Slot == Folder_MapFile && f.MapFolder == 0 ? program_map_folder : f.Folder[k.Slot]);
    }
    line("");
    line("[FileHistory]");
    // The 10 here and in MapFileCareer has to equal the number of File_History entries. The reader
    // takes three lines per counted row, so another number would leave lines over or swallow the
    // keys that follow.
    line("FileCareer=10");
    for (const File_History_Entry& e : s.File_History) {
        line(One_Line(e.Data_Path));
        line(One_Line(e.Data_Name));
        line(e.Data_Flag == -1 ? "True" : "False");
    }
    line("MapFileCareer=10");
    for (const File_History_Entry& e : s.File_History) {
        line(One_Line(e.Map_Path));
        line(One_Line(e.Map_Name));
        line(e.Map_Flag == -1 ? "True" : "False");
    }
    const MapEditor_Option_Info& m = s.MapEditor_Option;
    // The order is the file format, since the values are written without names and read back by
    // place. Inserting or moving one would give every later option another option's value.
    const int32_t editor[19] = {m.Drag_Drop,
                                m.Show_Object_Name,
                                m.Editor_Back_Color,
                                m.Object_Name_Color,
                                m.Target_Line_Color,
                                m.Other_Line_Color,
                                m.Edit_Object_Line_Color,
                                m.Edit_Object_Other_Line_Color,
                                m.Edit_Object_Period_Line_Color,
                                m.Max_Name_Count,
                                m.Scan_Connect_Space,
                                m.Scan_Cut_Line_Length,
                                m.Scan_Max_Object_Line_Length,
                                m.Scan_Black[0],
                                m.Scan_Black[1],
                                m.Show_Other_Lines,
                                m.Object_Name_Size,
                                m.DefAttr_Size,
                                m.DefAttr_Color};
    std::string values;
    for (int32_t v : editor) values += num(v);
    line("MapEditorOption=", values);
    // Writes the highest index: three groups give 2, an empty list gives -1.
    line("WordCompatible=", num(static_cast<int32_t>(s.WordCompatible.size()) - 1));
    for (const std::string& g : s.WordCompatible) line(One_Line(g));
    const Program_Option_Info& o = s.Program_Option;
    text("Base_Font", o.Base_Font);
    line("Reprint_Time_Limit=", Settings_Number_Text(o.Reprint_Time_Limit));
    line("Ido_Kedo_Print_Pattern=", num(o.Ido_Kedo_Print_Pattern));
    line("AutoModeDistinction=", num(o.AutoModeDistinction));
    line("SinKyuCharacter=", num(o.SinKyuCharacter));
    line("MAP_COMPASS=", num(o.Compass_Shape) + num(o.Compass_Size));
    text("HEADER", o.HEADER);
    line("MinLineWidth=", num(o.MinLineWidth));
    line("BackImageSpeed=", num(o.BackImageSpeed));

    return Text_File_Bytes(t);
}

bool Write_Ini_File(const std::string& path, const Program_Settings& s, const std::string& program_map_folder,
                    std::string* message) {
    return Write_Replacing(path, Format_Settings_File(s, program_map_folder), message);
}

Ini_Read_Result Read_Settings_Text(const std::string& bytes, Program_Settings& s,
                                   const std::string& program_map_folder) {
    return Settings_Reader(Decode_Lines(bytes), s).Run(program_map_folder);
}

Ini_Read_Result Read_Ini_File(const std::string& path, Program_Settings& s, const std::string& program_map_folder) {
    // A settings file that cannot be read (missing, a folder, a FIFO, ...)
    // leaves the values in force.
    File_Bytes bytes;
    // Returns Opened false and both counts 0. Run is not reached, so the map folder rule is not
    // applied either.
    if (!Read_File_Bytes(path, bytes)) return {};
    return Read_Settings_Text(std::string(bytes.View()), s, program_map_folder);
}
