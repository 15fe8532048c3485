/*
 * Finds objects by name and does the work around that search: cleaning the typed text, coding the
 * chosen rows, placing the view on an object and reading a typed number. Search_Object_Names
 * expects text already passed through Clean_Search_Name, and its rows go on to
 * Selected_Objects_Code, where the chosen flags must follow the same row order. No function here
 * keeps state between calls.
 */
#include "editor/object_search.h"

#include <algorithm>
#include <cmath>

#include "common/numbers.h"
#include "common/object_name.h"
#include "mapdata/dates.h"
#include "mapdata/map_data.h"
#include "mapdata/time_query.h"
#include "nwGrid/grid_search.h"

std::string Clean_Search_Name(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != 8 && c != 10 && c != 13) out += c;
    return out;
}

std::vector<Object_Search_Row> Search_Object_Names(const Map_Data& map, const Name_Match_Rules& rules,
                                                   std::string_view name, const Object_Search_Filter& filter) {
    const std::string q = Normalized_Object_Name(name, rules);
    const std::string prefix = q + "*", contained = "*" + q + "*";
    const Map_Info& info = map.Current_Map_Info;
    const int32_t objects = std::min(info.Object_Num, int32_t(map.Object_Data.size()));
    std::vector<bool> listed(static_cast<size_t>(std::max(objects, 0)), false);
    std::vector<Object_Search_Row> rows;
    auto matches = [&](int pass, const std::string& n) {
        if (pass == 0) return n == q;
        return Like_Match(n, pass == 1 ? prefix : contained);
    };
    // An empty name is found by the prefix pass ("*"), in object order.
    for (int pass = q.empty() ? 1 : 0; pass < 3; ++pass) {
        for (int32_t o = 0; o < objects; ++o) {
            if (listed[size_t(o)]) continue;
            const Map_Object& ob = map.Object_Data[size_t(o)];
            if (ob.Kind < 0 || ob.Kind >= info.ObjectKind_Num || ob.Kind >= int32_t(map.ObjectKind_Data.size()))
                continue;
            // A group filter shorter than the number of groups leaves out the groups beyond its
            // end.
            if (size_t(ob.Kind) >= filter.Groups.size() || !filter.Groups[size_t(ob.Kind)]) continue;
            if (ob.Shape < 0 || ob.Shape > 2 || !filter.Shapes[size_t(ob.Shape)]) continue;
            if (map.ObjectKind_Data[size_t(ob.Kind)].Type != filter.Group_Type) continue;
            bool hit = false;
            const int32_t entries = std::min(ob.Name_Num, int32_t(ob.Names.size()));
            for (int32_t k = 0; k < entries; ++k) {
                const Object_Name_Time& nm = ob.Names[size_t(k)];
                if (!Check_Time_in_Span(nm.Start, nm.End, filter.Date)) continue;
                // A missing second name is no name to match.
                if (matches(pass, Normalized_Object_Name(nm.Name1, rules)) ||
                    (!nm.Name2.empty() && matches(pass, Normalized_Object_Name(nm.Name2, rules)))) {
                    rows.push_back({Get_Full_Object_Name(nm.Name1, nm.Name2), o});
                    hit = true;
                }
            }
            if (hit) listed[size_t(o)] = true;
        }
    }
    return rows;
}

std::optional<std::string> Selected_Objects_Code(const std::vector<Object_Search_Row>& rows,
                                                 const std::vector<bool>& chosen, bool multiple) {
    std::vector<int32_t> picked;
    for (size_t r = 0; r < rows.size() && r < chosen.size(); ++r)
        if (chosen[r]) {
            picked.push_back(rows[r].Object);
            if (!multiple) break;
        }
    if (picked.empty()) return std::nullopt;
    // std::unique drops only neighbouring repeats, so the sort must come first: objects 7, 3, 7
    // become 3 and 7.
    std::sort(picked.begin(), picked.end());
    picked.erase(std::unique(picked.begin(), picked.end()), picked.end());
    std::string code;
    for (size_t i = 0; i < picked.size(); ++i) code += (i ? "\t" : "") + std::to_string(picked[i]);
    return code;
}

std::optional<Rect_Data> Found_Object_View(const Rect_Data& view, int16_t shape, const Rect_Data& object) {
    const float W = view.X2 - view.X1, H = view.Y2 - view.Y1;
    if (shape == Shape_Point) {
        const float cx = (object.X1 + object.X2) / 2, cy = (object.Y1 + object.Y2) / 2;
        return Rect_Data{cx - W / 2, cy - H / 2, cx + W / 2, cy + H / 2};
    }
    if (shape != Shape_Line && shape != Shape_Polygon) return std::nullopt;
    // Adding the object's own size on each side makes the view three times as large: an object
    // from 10 to 20 gives a view from 0 to 30. An object of width 0 and height 4 takes 4 for both.
    float w = object.X2 - object.X1, h = object.Y2 - object.Y1;
    if (w == 0 && h == 0) {
        w = W;
        h = H;
    } else if (w == 0) {
        w = h;
    } else if (h == 0) {
        h = w;
    }
    return Rect_Data{object.X1 - w, object.Y1 - h, object.X2 + w, object.Y2 + h};
}

std::optional<int32_t> Read_Search_Number(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const double v = Lenient_Number_Value(text);
    // The range is tested before the conversion, since casting a double outside int32_t is
    // undefined. 2147483647.5 would round up out of range and is refused, while -2147483648.5
    // rounds to the even -2147483648 and passes. A refused value gives the number -1, not an empty
    // result.
    if (!std::isfinite(v) || v >= 2147483647.5 || v < -2147483648.5) return -1;
    // In the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
    return int32_t(std::nearbyint(v));
}
