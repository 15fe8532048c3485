/*
 * Parses tab-separated clipboard text, with quoted fields, into a string table. Read_Clip_Table
 * scans the text once, collecting fields into rows of uneven length, and then copies them into a
 * rectangular table cut to the wanted columns. Read_Clip_Rows builds on it, refusing empty or too
 * narrow text and listing the rows worth reading.
 */
#include "editordialogs/clip_table.h"

#include <algorithm>
#include <vector>

namespace {

// Only spaces are removed, from both ends; a field of nothing but spaces becomes empty.
std::string Trimmed(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && s[a] == ' ') ++a;
    while (b > a && s[b - 1] == ' ') --b;
    return s.substr(a, b - a);
}

}  // namespace

int32_t Read_Clip_Table(std::string_view text, String_Table& table, int32_t max_columns, int32_t* full_width) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string field;
    bool quoted = false;   // the current field came in quotes: kept as quoted
    // This keeps a final line break from adding a row: "A" and a break give one row, while a
    // second break adds a row with one empty field.
    bool pending = false;  // the current row has begun
    auto end_field = [&] {
        row.push_back(quoted ? field : Trimmed(field));
        field.clear();
        quoted = false;
    };
    auto end_row = [&] {
        end_field();
        rows.push_back(std::move(row));
        row.clear();
        pending = false;
    };
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const char c = text[i];
        // A quote opens a quoted field only when nothing but spaces precedes it; later in a field
        // it is an ordinary character.
        if (c == '"' && !quoted && Trimmed(field).empty()) {
            // A quoted field runs to its closing quote; unclosed, the quote
            // stands for itself.
            std::string inside;
            size_t k = i + 1;
            bool closed = false;
            while (k < n) {
                if (text[k] == '"') {
                    // Two quotes in a row stand for one, so "a""b" yields a"b. Tabs and line
                    // breaks inside the quotes belong to the field.
                    if (k + 1 < n && text[k + 1] == '"') {
                        inside += '"';
                        k += 2;
                        continue;
                    }
                    closed = true;
                    ++k;
                    break;
                }
                inside += text[k++];
            }
            if (closed) {
                field = inside;
                quoted = true;
                pending = true;
                // Up to the next separator anything more joins the field.
                while (k < n && text[k] != '\t' && text[k] != '\r' && text[k] != '\n')
                    if (text[k++] != ' ') field += text[k - 1];
                i = k;
                continue;
            }
        }
        pending = true;
        if (c == '\t') {
            end_field();
            ++i;
        } else if (c == '\r' || c == '\n') {
            end_row();
            // A carriage return with a line feed is one break; either alone also ends the row.
            i += (c == '\r' && i + 1 < n && text[i + 1] == '\n') ? 2 : 1;
        } else {
            field += c;
            ++i;
        }
    }
    if (pending) end_row();
    int32_t width = 0;
    // The width is taken before the cut to max_columns, so a caller can tell how wide the text
    // really was.
    for (const auto& r : rows) width = std::max<int32_t>(width, int32_t(r.size()));
    if (full_width) *full_width = width;
    table = String_Table{};
    if (rows.empty()) return 0;
    // At least one column is kept, even for a max_columns of zero or less.
    const int32_t kept = std::min(width, std::max(max_columns, 1));
    table.Resize(int32_t(rows.size()), kept);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size() && c < size_t(kept); ++c)
            table.Cell(int32_t(r), int32_t(c)) = std::move(rows[r][c]);
    return int32_t(rows.size());
}

const std::string& Clip_Cell(const String_Table& table, int32_t row, int32_t column) {
    // The empty string is static because the function returns a reference, which must outlast the
    // call.
    static const std::string empty;
    if (row < 0 || row >= table.Dim1 || column < 0 || column >= table.Dim2) return empty;
    return table.Cell(row, column);
}

bool Read_Clip_Rows(std::string_view text, int32_t columns, const char* empty_message, String_Table& table,
                    std::vector<int32_t>& rows, std::string& message) {
    rows.clear();
    int32_t width = 0;
    const int32_t lines = Read_Clip_Table(text, table, columns, &width);
    if (lines == 0) {
        message = empty_message;
        return false;
    }
    // The widest row is tested, so one row with enough fields lets shorter ones through. Callers
    // must ask for at least two columns, because the loop below reads cells 0 and 1.
    if (width < columns) {
        message = "横方向のデータが足りません。";
        return false;
    }
    // The listed numbers count from 0 and index the table. A row filled only from its third cell
    // on is left out.
    for (int32_t i = 0; i < lines; ++i)
        if (!table.Cell(i, 0).empty() || !table.Cell(i, 1).empty()) rows.push_back(i);
    if (rows.empty()) {
        message = "データがありません。";
        return false;
    }
    return true;
}
