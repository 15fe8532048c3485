/*
 * Fills sheets with the DefAttr values that the map stores for its objects, and fits the view and
 * the map accessories to a changed map extent. Values are added to an existing sheet as new
 * columns, matched by object name, or laid out as a new sheet for one object group; both ways
 * write a row through Put_DefAttr_Values. The fitting works on the output settings alone and
 * shares nothing with the sheet functions.
 */
#include "datagrid/grid_tools.h"

#include <algorithm>

#include "draw/predraw_check.h"
#include "mapdata/map_build.h"
#include "mapdata/time_query.h"

namespace {
// Gives one piece more than there are tabs, and empty pieces are kept so that values stay in their
// columns: "a", tab, tab, "b" gives "a", "", "b".
std::vector<std::string> Split_At_Tab(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = text.find('\t', start);
        out.push_back(text.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return out;
        start = tab + 1;
    }
}

void Put_DefAttr_Values(Grid_Sheet& sheet, int32_t first_column, int32_t row, const std::string& values) {
    if (values.empty()) return;
    const std::vector<std::string> v = Split_At_Tab(values);
    // Values beyond the last column are dropped; when there are too few, the remaining cells keep
    // what they held.
    for (std::size_t i = 0; i < v.size() && first_column + static_cast<int32_t>(i) < sheet.Xsize; ++i)
        sheet.Cell(first_column + static_cast<int32_t>(i), row) = v[i];
}

void Append_Columns(Grid_Sheet& s, int32_t k) {
    s.Cells.resize(static_cast<std::size_t>(s.Xsize + k) * s.Ysize);
    s.Titles.resize(static_cast<std::size_t>(s.Xsize + k));
    s.Units.resize(static_cast<std::size_t>(s.Xsize + k));
    s.Kind_Captions.resize(static_cast<std::size_t>(s.Xsize + k));
    // Raised last, because each resize above works out its new size from the old column count.
    s.Xsize += k;
}
}  // namespace

// All checks come before the first change, so a false return leaves the sheet as it was.
bool Add_DefAttr_To_Sheet(Grid_Sheet& sheet, const Map_Data& map, const Object_Name_Lookup& names,
                          std::string& message) {
    const int32_t d = sheet.Date();
    std::vector<int32_t> row_object(static_cast<std::size_t>(sheet.Ysize), -1);
    // -1 until the first named row sets the group that the other named rows must share.
    int32_t g = -1;
    for (int32_t r = 0; r < sheet.Ysize; ++r) {
        const std::string& name = sheet.Names[r];
        if (name.empty()) continue;
        const int32_t o = names.Find(name, d);
        if (o < 0 || o >= map.Current_Map_Info.Object_Num) {
            message = "オブジェクト名が正しくありません。:" + name;
            return false;
        }
        const int32_t kind = map.Object_Data[static_cast<std::size_t>(o)].Kind;
        if (g == -1) g = kind;
        else if (kind != g) {
            message = "オブジェクトグループがレイヤ内で統一されていません。";
            return false;
        }
        row_object[r] = o;
    }
    // A sheet without any names takes the columns of group 0, and their cells stay empty.
    if (g == -1) g = 0;
    if (g >= map.Current_Map_Info.ObjectKind_Num) {
        message = "オブジェクトグループがありません。";
        return false;
    }
    const Object_Kind& group = map.ObjectKind_Data[static_cast<std::size_t>(g)];
    const int32_t k = group.DefAttr_Num;
    if (k <= 0) {
        message = group.Name + "には初期属性データがありません。";
        return false;
    }
    // The first new column; it has to be noted before Append_Columns raises Xsize.
    const int32_t c = sheet.Xsize;
    Append_Columns(sheet, k);
    for (int32_t i = 0; i < k; ++i) {
        sheet.Titles[c + i] = group.DefAttr[static_cast<std::size_t>(i)].Title;
        sheet.Units[c + i] = group.DefAttr[static_cast<std::size_t>(i)].Unit;
    }
    for (int32_t r = 0; r < sheet.Ysize; ++r)
        if (row_object[r] >= 0)
            Put_DefAttr_Values(sheet, c, r, map.Object_Data[static_cast<std::size_t>(row_object[r])].DefAttr_Data);
    Set_DataKind_Captions(sheet);
    return true;
}

std::vector<int32_t> DefAttr_Object_Groups(const Map_Data& map) {
    std::vector<int32_t> groups;
    for (int32_t g = 0; g < map.Current_Map_Info.ObjectKind_Num; ++g)
        if (map.ObjectKind_Data[static_cast<std::size_t>(g)].DefAttr_Num > 0) groups.push_back(g);
    return groups;
}

// The group must be a valid index, as it is used without a check; DefAttr_Object_Groups gives
// suitable ones.
Grid_Sheet DefAttr_Group_Sheet(const Map_Data& map, int32_t group, int32_t date) {
    const Object_Kind& kind = map.ObjectKind_Data[static_cast<std::size_t>(group)];
    const std::vector<int32_t> counts = Count_Objects_per_ObjGroup(map);
    // Counts the group's objects at all dates. Those without a name at the given date are skipped
    // below, so with five objects and two skipped, rows 0 to 2 are filled and the last two stay
    // blank.
    const int32_t rows = group < static_cast<int32_t>(counts.size()) ? counts[static_cast<std::size_t>(group)] : 0;
    Grid_Sheet s(kind.Name, kind.DefAttr_Num, rows);
    for (int32_t i = 0; i < kind.DefAttr_Num; ++i) {
        s.Titles[i] = kind.DefAttr[static_cast<std::size_t>(i)].Title;
        s.Units[i] = kind.DefAttr[static_cast<std::size_t>(i)].Unit;
    }
    int32_t r = 0;
    for (int32_t o = 0; o < map.Current_Map_Info.Object_Num && r < rows; ++o) {
        const Map_Object& obj = map.Object_Data[static_cast<std::size_t>(o)];
        if (obj.Kind != group) continue;
        std::string n1, n2, full;
        if (!Get_Object_Name_at_Time(map, o, date, n1, n2, full)) continue;
        s.Names[r] = n1;
        Put_DefAttr_Values(s, 0, r, obj.DefAttr_Data);
        ++r;
    }
    s.Layer_Data = {"-1", "0", std::to_string(date)};
    Set_DataKind_Captions(s);
    return s;
}

bool Fit_Accessories_To_Map(const Attribute_Data& ad, const Map_Data& map, int16_t dummy_in_extent,
                            Data_File_Output& output) {
    // Saved because the extent call below writes into output; the old values serve to detect a
    // change and to restore the view.
    const Screen_View kept = output.Map_View;
    const float kept_base = output.Base_Size;
    const Rect_Data V = kept.View_Rect;
    Set_All_Layer_Extent(ad, map, dummy_in_extent, output.Map_View, output.Base_Size);
    const Rect_Data E = output.Map_View.Map_Extent;
    // An exact comparison: the smallest difference in one edge counts as a new extent.
    if (E.X1 == kept.Map_Extent.X1 && E.Y1 == kept.Map_Extent.Y1 && E.X2 == kept.Map_Extent.X2 &&
        E.Y2 == kept.Map_Extent.Y2) {
        output.Map_View = kept;
        output.Base_Size = kept_base;
        return false;
    }
    if (ad.Data_Source_State == Source_None) return true;
    Rect_Data& R = output.Map_View.View_Rect;
    const Rect_Data after = R;
    // Keeps the part of the old view that lies in the new one, each axis by itself. Old X 0 to 10
    // and new 5 to 20 give 5 to 10; old 0 to 4 does not meet 5 to 20, so that axis takes the new
    // range.
    Rect_Data I{std::max(V.X1, after.X1), std::max(V.Y1, after.Y1), std::min(V.X2, after.X2), std::min(V.Y2, after.Y2)};
    if (I.X2 - I.X1 <= 0) I.X1 = after.X1, I.X2 = after.X2;
    if (I.Y2 - I.Y1 <= 0) I.Y1 = after.Y1, I.Y2 = after.Y2;
    R = I;
    Accessory_Setting& acc = output.Map_Accessory;
    // With another base the accessory positions are left alone; only the view has been changed.
    if (acc.Acc_Base != 0) return true;
    const float w = E.X2 - E.X1, h = E.Y2 - E.Y1;
    // A tenth of the size is allowed on each side: for X from 0 to 100 an accessory may lie
    // between -10 and 110 before it is moved.
    const Rect_Data G{E.X1 - 0.1f * w, E.Y1 - 0.1f * h, E.X2 + 0.1f * w, E.Y2 + 0.1f * h};
    auto outside = [&G](float x, float y) { return x < G.X1 || x > G.X2 || y < G.Y1 || y > G.Y2; };
    const int32_t legends = std::min<int32_t>(acc.Legend_Style.Position_Num, int32_t(output.Legend_Positions.size()));
    for (int32_t t = 0; t < legends; ++t) {
        Point_Data& p = output.Legend_Positions[static_cast<std::size_t>(t)];
        if (!outside(p.X, p.Y)) continue;
        // Moved legends are staggered by a fiftieth of the extent so that they do not coincide:
        // with E.X2 = 100 and w = 100 the first three get X = 102, 100 and 98.
        p.X = E.X2 + w * float(1 - t) / 50;
        p.Y = (E.Y1 + E.Y2) / 2 + h * float(1 - t) / 50;
    }
    if (outside(acc.Title.X, acc.Title.Y)) {
        acc.Title.X = (E.X1 + E.X2) / 2;
        acc.Title.Y = E.Y2 + h / 20;
    }
    if (outside(acc.Scale_Bar.X, acc.Scale_Bar.Y)) {
        acc.Scale_Bar.X = E.X1 + 4 * w / 5;
        acc.Scale_Bar.Y = E.Y2 + h / 30;
    }
    Compass_Setting& c = acc.Compass;
    if (outside(c.X, c.Y)) {
        // Each axis is corrected by itself, and only from 0.3 of the size outwards. With E.X2 =
        // 100 and w = 100 a compass at X = 115 stays, while one at 135 goes to 90.
        if (c.X >= E.X2 + 0.3f * w) c.X = E.X2 - 0.1f * w;
        else if (c.X <= E.X1 - 0.3f * w) c.X = E.X1 + 0.1f * w;
        if (c.Y >= E.Y2 + 0.3f * h) c.Y = E.Y2 - 0.1f * h;
        else if (c.Y <= E.Y1 - 0.3f * h) c.Y = E.Y1 + 0.1f * h;
    }
    return true;
}
