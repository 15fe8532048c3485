#include "editordialogs/defattr_sheets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/numbers.h"
#include "mapdata/area.h"
#include "mapdata/dates.h"
#include "mapdata/polygon.h"
#include "mapdata/projection.h"
#include "mapdata/time_query.h"

void DefAttr_Sheet::Insert_Columns(int32_t at, int32_t count) {
    at = std::clamp<int32_t>(at, 0, Width());
    Columns.insert(Columns.begin() + at, size_t(count), DefAttr_Item{});
    for (auto& row : Cells) row.insert(row.begin() + at, size_t(count), std::string());
}

std::vector<std::string> DefAttr_Values(const std::string& text, int32_t items) {
    std::vector<std::string> values(size_t(std::max(items, 0)));
    size_t start = 0;
    for (int32_t i = 0; i < items && start <= text.size(); ++i) {
        const size_t tab = text.find('\t', start);
        values[size_t(i)] = text.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return values;
}

std::string Join_DefAttr_Values(const std::vector<std::string>& values) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out += '\t';
        for (char c : values[i]) out += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
    }
    return out;
}

std::vector<DefAttr_Sheet> Load_DefAttr_Sheets(const Map_Data& map) {
    const Map_Info& info = map.Current_Map_Info;
    std::vector<DefAttr_Sheet> sheets(size_t(std::max(info.ObjectKind_Num, 0)));
    for (int32_t g = 0; g < info.ObjectKind_Num; ++g) {
        const Object_Kind& k = map.ObjectKind_Data[size_t(g)];
        DefAttr_Sheet& s = sheets[size_t(g)];
        s.Group = g;
        const int32_t items = std::min<int32_t>(k.DefAttr_Num, int32_t(k.DefAttr.size()));
        s.Columns.assign(k.DefAttr.begin(), k.DefAttr.begin() + std::max(items, 0));
        if (s.Columns.empty()) s.Columns.resize(1);
    }
    for (int32_t i = 0; i < info.Object_Num; ++i) {
        const Map_Object& o = map.Object_Data[size_t(i)];
        if (o.Kind < 0 || o.Kind >= info.ObjectKind_Num) continue;
        DefAttr_Sheet& s = sheets[size_t(o.Kind)];
        const Object_Kind& k = map.ObjectKind_Data[size_t(o.Kind)];
        const int32_t items = std::min<int32_t>(k.DefAttr_Num, int32_t(k.DefAttr.size()));
        s.Objects.push_back(i);
        s.Row_Names.push_back(o.Names.empty() ? std::string() : o.Names[0].Name1);
        std::vector<std::string> row = DefAttr_Values(o.DefAttr_Data, items);
        row.resize(size_t(s.Width()));
        s.Cells.push_back(std::move(row));
    }
    for (DefAttr_Sheet& s : sheets)
        if (s.Row_Names.empty()) {
            s.Row_Names.resize(1);
            s.Cells.assign(1, std::vector<std::string>(size_t(s.Width())));
        }
    return sheets;
}

void Write_DefAttr_Sheets(Map_Data& map, const std::vector<DefAttr_Sheet>& sheets) {
    const Map_Info& info = map.Current_Map_Info;
    for (const DefAttr_Sheet& s : sheets) {
        if (s.Group < 0 || s.Group >= info.ObjectKind_Num) continue;
        Object_Kind& k = map.ObjectKind_Data[size_t(s.Group)];
        std::vector<int32_t> kept;
        k.DefAttr.clear();
        for (int32_t j = 0; j < s.Width(); ++j)
            if (!s.Columns[size_t(j)].Title.empty()) {
                DefAttr_Item item = s.Columns[size_t(j)];
                for (std::string* t : {&item.Title, &item.Unit})
                    for (char& c : *t)
                        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
                k.DefAttr.push_back(item);
                kept.push_back(j);
            }
        k.DefAttr_Num = int32_t(k.DefAttr.size());
        if (kept.empty()) continue;
        for (size_t r = 0; r < s.Objects.size() && r < s.Cells.size(); ++r) {
            const int32_t obj = s.Objects[r];
            if (obj < 0 || obj >= info.Object_Num || map.Object_Data[size_t(obj)].Kind != s.Group) continue;
            std::vector<std::string> values;
            for (int32_t j : kept) values.push_back(size_t(j) < s.Cells[r].size() ? s.Cells[r][size_t(j)] : "");
            map.Object_Data[size_t(obj)].DefAttr_Data = Join_DefAttr_Values(values);
        }
    }
}

int32_t Computed_Column_Place(const DefAttr_Sheet& s) {
    if (s.Width() == 1 && s.Columns[0].Title.empty() && s.Columns[0].Unit.empty() &&
        std::all_of(s.Cells.begin(), s.Cells.end(), [](const auto& row) { return row.empty() || row[0].empty(); }))
        return 0;
    return s.Width();
}

std::string Area_Text(float area) {
    if (!std::isfinite(area)) return "";
    if (area == 0) return "0";
    // Seven significant digits, then written out in full.
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.6e", double(area));
    const double rounded = std::strtod(buf, nullptr);
    const int magnitude = int(std::floor(std::log10(std::fabs(rounded))));
    std::snprintf(buf, sizeof buf, "%.*f", std::max(0, 6 - magnitude), rounded);
    std::string t = buf;
    if (t.find('.') != std::string::npos) {
        while (t.back() == '0') t.pop_back();
        if (t.back() == '.') t.pop_back();
    }
    return t;
}

namespace {

std::string Dated(const std::string& title, int32_t date) {
    return date == -1 ? title : title + "(" + Get_Date_String(date) + ")";
}

}  // namespace

bool Add_Area_Column(const Map_Data& map, DefAttr_Sheet& s, int32_t date, int32_t& column, std::string& message) {
    const Map_Info& info = map.Current_Map_Info;
    if (s.Group < 0 || s.Group >= info.ObjectKind_Num || map.ObjectKind_Data[size_t(s.Group)].Shape != Shape_Polygon) {
        message = "選択中のオブジェクトグループは面形状ではありません。";
        return false;
    }
    column = Computed_Column_Place(s);
    if (column != 0) s.Insert_Columns(column, 1);
    s.Columns[size_t(column)].Title = Dated("面積", date);
    // Latitude/longitude maps measure areas in square kilometres.
    const std::string unit = info.Coordinate.System == System_LatLong ? std::string("km") : info.Scale_Unit;
    s.Columns[size_t(column)].Unit = unit + "^2";
    for (size_t r = 0; r < s.Objects.size(); ++r) {
        // An object whose lines do not close has no area, a single open
        // line included (the loop chaining takes one line as a loop).
        float x = 0, y = 0;
        const float a = Make_Object_Loops(map, s.Objects[r], date) > 0
                            ? Get_Object_Area_at_Time(map, s.Objects[r], &x, &y, date)
                            : -1;
        s.Cells[r][size_t(column)] = a == -1 ? std::string() : Area_Text(a);
    }
    return true;
}

int32_t Add_CenterPoint_Columns(const Map_Data& map, DefAttr_Sheet& s, int32_t date) {
    const Map_Info& info = map.Current_Map_Info;
    const int32_t p = Computed_Column_Place(s);
    s.Insert_Columns(p, 1);
    if (p != 0) s.Insert_Columns(p, 1);
    const Coord_System system = info.Coordinate.System;
    const char* t1 = system == System_LatLong ? "代表点経度" : system == System_Plane ? "代表点Ｙ" : "代表点Ｘ";
    const char* t2 = system == System_LatLong ? "代表点緯度" : system == System_Plane ? "代表点Ｘ" : "代表点Ｙ";
    const std::string unit = system == System_LatLong ? "度" : "";
    s.Columns[size_t(p)] = {Dated(t1, date), unit};
    s.Columns[size_t(p + 1)] = {Dated(t2, date), unit};
    for (size_t r = 0; r < s.Objects.size(); ++r) {
        float x = 0, y = 0;
        std::string a, b;
        if (Get_CenterPoint_at_Time(map, s.Objects[r], date, x, y)) {
            if (system == System_LatLong) {
                float lon = 0, lat = 0;
                Zahyo_to_IdoKedo(lon, lat, x, y, info);
                a = General_Number_Text(lon);
                b = General_Number_Text(lat);
            } else if (system == System_Plane) {
                a = General_Number_Text(x);
                b = General_Number_Text(-y);
            } else {
                a = General_Number_Text(x);
                b = General_Number_Text(y);
            }
        }
        s.Cells[r][size_t(p)] = a;
        s.Cells[r][size_t(p + 1)] = b;
    }
    return p;
}

DefAttr_Show_Choice Open_DefAttr_Show(const Map_Data& map, bool visible, int32_t group, int32_t item) {
    DefAttr_Show_Choice c;
    c.Visible = visible;
    const int32_t groups = map.Current_Map_Info.ObjectKind_Num;
    c.Group = (group >= 0 && group < groups) ? group : 0;
    c.Item = -1;
    if (c.Group < groups) {
        const Object_Kind& k = map.ObjectKind_Data[size_t(c.Group)];
        const int32_t items = std::min<int32_t>(k.DefAttr_Num, int32_t(k.DefAttr.size()));
        if (item >= 0 && item < items) c.Item = item;
    }
    return c;
}

bool Check_DefAttr_Show(const DefAttr_Show_Choice& choice, std::string& message) {
    if (choice.Visible && choice.Item < 0) {
        message = "表示初期属性データ項目が選択されていません。";
        return false;
    }
    return true;
}
