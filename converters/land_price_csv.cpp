/*
 * Turns the points read from the selected files into tagged CSV lines and writes them over the
 * target. Link_LandPrice_Series first gives each point a series number by matching it with the
 * year before. Build_LandPrice_Lines uses that number as the row in a table of text cells, fills
 * the column groups that are switched on and emits the rows in sorted order, which
 * Write_LandPrice_CSV sends to disk. Series, change and rate are stored in the points themselves,
 * so the linking has to run before anything reads them.
 */
#include "converters/land_price_csv.h"

#include <functional>
#include <map>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "common/file_util.h"
#include "common/numbers.h"
#include "common/sorting_search.h"
#include "common/text_encoding.h"
#include "common/text_file.h"

// The quote byte never occurs inside a multi-byte UTF-8 character, so going byte by byte is
// enough. With no half-width quote left, the outer pair needs no escaping: a"b,c becomes "a＂b,c",
// while a"b becomes a＂b without outer quotes.
std::string Csv_Cell(const std::string& text) {
    std::string t;
    t.reserve(text.size());
    for (char c : text) {
        if (c == '"')
            t += "＂";
        else
            t += c;
    }
    if (t.find(',') != std::string::npos) return "\"" + t + "\"";
    return t;
}

// Numbers are handed out from 0 at a series' first appearance: with 3 and 2 points in the first
// year of two prefectures they take 0 to 4, and the first newcomer of the second year gets 5. Only
// the year directly before is searched, so a point absent for one year starts a new series when it
// returns.
int32_t Link_LandPrice_Series(const LandPrice_Files& files, LandPrice_Points& read) {
    std::vector<LandPrice_Point>& points = read.Points;
    int32_t n = 0;
    // Years ascend because year j copies its series numbers from year j - 1, which must be
    // numbered by then.
    for (int32_t j = 0; j < files.Years; ++j)
        for (int32_t i = 0; i < files.Prefs; ++i) {
            const LandPrice_File& f = files.At(i, j);
            // The previous selected year of the same prefecture: the first
            // point in reading order by address and by position.
            std::unordered_map<std::string_view, int32_t> by_address;
            // Positions match only when both doubles are exactly equal; there is no tolerance.
            std::map<std::pair<double, double>, int32_t> by_place;
            if (j > 0) {
                const LandPrice_File& prev = files.At(i, j - 1);
                for (int32_t k = prev.First_Point; k < prev.First_Point + prev.Point_Count; ++k) {
                    const LandPrice_Point& q = points[static_cast<size_t>(k)];
                    // emplace leaves an existing key alone, so among duplicates the lowest index
                    // stays.
                    by_address.emplace(q.Address, k);
                    by_place.emplace(std::make_pair(q.Longitude, q.Latitude), k);
                }
            }
            for (int32_t k = f.First_Point; k < f.First_Point + f.Point_Count; ++k) {
                LandPrice_Point& p = points[static_cast<size_t>(k)];
                int32_t match = -1;
                if (j > 0) {
                    const auto a = by_address.find(p.Address);
                    if (a != by_address.end()) match = a->second;
                    const auto b = by_place.find({p.Longitude, p.Latitude});
                    // When address and position lead to different points, the one read earlier
                    // wins: address at 40 and position at 37 give 37.
                    if (b != by_place.end() && (match < 0 || b->second < match)) match = b->second;
                }
                // Change and rate are left untouched here; the change columns skip points with
                // New_Series set.
                if (match < 0) {
                    p.New_Series = true;
                    p.Series = n++;
                    continue;
                }
                const LandPrice_Point& q = points[static_cast<size_t>(match)];
                // Taken in 64 bits because the difference of two int32 prices can overflow; only
                // the stored change is clamped, the rate uses the full value.
                const int64_t change = int64_t(p.Price) - int64_t(q.Price);
                p.Change = static_cast<int32_t>(std::clamp<int64_t>(change, INT32_MIN, INT32_MAX));
                // A previous price of 0 gives no rate: the cell stays empty.
                p.Has_Change_Rate = q.Price != 0;
                // Percent of the previous price: 100000 to 105000 is a change of 5000 and a rate
                // of 5.
                p.Change_Rate = p.Has_Change_Rate ? static_cast<float>(double(change) / double(q.Price) * 100.0) : 0.0f;
                p.Series = q.Series;
                p.New_Series = false;
            }
        }
    return n;
}

namespace {

std::string Flag_Text(bool v) { return v ? "True" : "False"; }

}  // namespace

// The table is kept in series order, two heading rows first, and is put into output order only
// when the lines are made. series_count may be null.
std::vector<std::string> Build_LandPrice_Lines(const LandPrice_Files& files, LandPrice_Points& read,
                                               const std::string& kind, const LandPrice_Columns& columns,
                                               int32_t* series_count) {
    const int32_t n = Link_LandPrice_Series(files, read);
    const std::vector<LandPrice_Point>& points = read.Points;
    if (series_count) *series_count = n;
    const int32_t a = files.Prefs, b = files.Years;
    const bool l01 = kind == "L01";

    // Takes the year from the first prefecture's file, so at least one prefecture is needed and
    // the files of one year index must share their year.
    auto year_text = [&](int32_t j) { return std::to_string(files.At(0, j).Year); };
    auto each_point = [&](int32_t j, const std::function<void(const LandPrice_Point&)>& f) {
        for (int32_t i = 0; i < a; ++i) {
            const LandPrice_File& file = files.At(i, j);
            for (int32_t k = file.First_Point; k < file.First_Point + file.Point_Count; ++k)
                f(points[static_cast<size_t>(k)]);
        }
    };

    std::vector<std::vector<std::string>> table(static_cast<size_t>(n) + 2);
    // Grows the row on demand; the returned reference is good only until the same row grows again.
    auto cell = [&](int32_t row, int32_t col) -> std::string& {
        auto& r = table[static_cast<size_t>(row)];
        if (r.size() <= static_cast<size_t>(col)) r.resize(static_cast<size_t>(col) + 1);
        return r[static_cast<size_t>(col)];
    };
    cell(0, 0) = "TITLE", cell(0, 1) = "緯度", cell(0, 2) = "経度";
    cell(1, 0) = "UNIT", cell(1, 1) = "度", cell(1, 2) = "度";

    std::vector<SortingSearch_Value> keys(static_cast<size_t>(n), std::string());
    // Years ascend, so a series keeps the address, position and administrative code of the last
    // year it appears in.
    for (int32_t j = 0; j < b; ++j)
        each_point(j, [&](const LandPrice_Point& p) {
            cell(p.Series + 2, 0) = p.Address;
            cell(p.Series + 2, 1) = General_Number_Text(p.Latitude);
            cell(p.Series + 2, 2) = General_Number_Text(p.Longitude);
            keys[static_cast<size_t>(p.Series)] = std::to_string(p.Admin_Code);
        });
    const std::vector<int32_t> order = ShellSort_Index(n, keys);

    // Next free column, after the name and the two coordinates. Each group moves it on by its own
    // width, so a group that is off leaves no gap and the order of the calls below is the column
    // order.
    int32_t c = 3;
    auto yearly = [&](bool on, const std::string& title, const char* unit,
                      const std::function<std::string(const LandPrice_Point&)>& value) {
        if (!on) return;
        for (int32_t j = 0; j < b; ++j) {
            cell(0, c + j) = year_text(j) + title;
            cell(1, c + j) = unit;
            each_point(j, [&](const LandPrice_Point& p) { cell(p.Series + 2, c + j) = value(p); });
        }
        c += b;
    };
    // One column per pair of neighbouring years, hence b - 1 columns and none for a single year.
    // The value comes from the later year's point, since that is where the linking stored it.
    auto change = [&](bool on, const char* title, const char* unit,
                      const std::function<std::string(const LandPrice_Point&)>& value) {
        if (!on || b < 2) return;
        for (int32_t j = 0; j + 1 < b; ++j) {
            cell(0, c + j) = year_text(j) + "-" + year_text(j + 1) + title;
            cell(1, c + j) = unit;
            each_point(j + 1, [&](const LandPrice_Point& p) {
                if (!p.New_Series) cell(p.Series + 2, c + j) = value(p);
            });
        }
        c += b - 1;
    };
    auto number = [](int32_t v) { return std::to_string(v); };

    yearly(columns.PLP, l01 ? "年公示価格" : "年調査価格", "円／㎡", [&](const LandPrice_Point& p) { return number(p.Price); });
    change(columns.Change, "年地価変動額", "円／㎡", [&](const LandPrice_Point& p) { return number(p.Change); });
    change(columns.ChangeRate, "年地価変動率", "％", [](const LandPrice_Point& p) {
        return p.Has_Change_Rate ? General_Number_Text(p.Change_Rate) : std::string();
    });
    // Two blocks side by side: with b = 3 and c = 6, the zoning names take columns 6 to 8 and the
    // other zonings 9 to 11.
    if (columns.RCL) {
        for (int32_t j = 0; j < b; ++j) {
            cell(0, c + j) = year_text(j) + "年用途地域";
            cell(1, c + j) = "CAT";
            cell(0, c + b + j) = year_text(j) + "年用途地域2";
            cell(1, c + b + j) = "CAT";
            each_point(j, [&](const LandPrice_Point& p) {
                cell(p.Series + 2, c + j) = p.Zoning_Name;
                cell(p.Series + 2, c + b + j) = p.Other_Zoning;
            });
        }
        c += 2 * b;
    }
    yearly(columns.BC1, "年建ぺい率", "％", [&](const LandPrice_Point& p) { return number(p.Coverage); });
    yearly(columns.FR1, "年容積率", "％", [&](const LandPrice_Point& p) { return number(p.Floor_Ratio); });
    yearly(columns.AAC, "行政コード", "CAT", [&](const LandPrice_Point& p) { return number(p.Admin_Code); });
    yearly(columns.PU1, "年利用現況", "CAT", [](const LandPrice_Point& p) { return std::string(p.Current_Use); });
    yearly(columns.AC1, "年地積", "㎡", [&](const LandPrice_Point& p) { return number(p.Area); });
    yearly(columns.BS1, "年建物構造", "CAT", [](const LandPrice_Point& p) { return std::string(p.Structure); });
    yearly(columns.Ds1, "年駅からの距離", "m", [&](const LandPrice_Point& p) { return number(p.Station_Distance); });
    yearly(columns.WAF, "年水道供給施設有無", "CAT", [](const LandPrice_Point& p) { return Flag_Text(p.Water); });
    yearly(columns.GAF, "年ガス供給施設有無", "CAT", [](const LandPrice_Point& p) { return Flag_Text(p.Gas); });
    yearly(columns.SEF, "年下水供給施設有無", "CAT", [](const LandPrice_Point& p) { return Flag_Text(p.Sewerage); });

    std::vector<std::string> lines = {"MAP,", l01 ? "COMMENT,国土数値情報地価公示データ" : "COMMENT,国土数値情報都道府県地価調査データ",
                                      "MISSING,ON"};
    lines.reserve(static_cast<size_t>(n) + 5);
    for (int32_t r = 0; r < n + 2; ++r) {
        // order holds series indexes, so 2 is added to step over the heading rows.
        const int32_t row = r < 2 ? r : order[static_cast<size_t>(r - 2)] + 2;
        auto& cells = table[static_cast<size_t>(row)];
        // Rows were grown only as far as their last filled cell; padding gives every line the same
        // number of cells.
        cells.resize(static_cast<size_t>(c));
        // The number in parentheses counts output rows from 0, which keeps names distinct when
        // addresses repeat.
        std::string line = r < 2 ? cells[0] : Csv_Cell(cells[0] + "(" + std::to_string(r - 2) + ")");
        for (int32_t k = 1; k < c; ++k) line += "," + Csv_Cell(cells[static_cast<size_t>(k)]);
        lines.push_back(std::move(line));
    }
    return lines;
}

// The lines are built before the target is opened, so the points are linked and series_count is
// set even when writing fails. Commit is reached only after every write has succeeded.
bool Write_LandPrice_CSV(const LandPrice_Files& files, LandPrice_Points& points, const std::string& kind,
                         const LandPrice_Columns& columns, const std::string& path, std::string& message,
                         int32_t* series_count) {
    const std::vector<std::string> lines = Build_LandPrice_Lines(files, points, kind, columns, series_count);
    File_Replacer out;
    if (!out.Open(path, &message)) return false;
    // Shift_JIS, or UTF-8 when a name has no Shift_JIS form: no "?".
    return Put_Text_File_Lines(lines, [&](std::string_view bytes) { return out.Write(bytes, &message); }) &&
           out.Commit(&message);
}
