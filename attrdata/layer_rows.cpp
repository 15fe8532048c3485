#include "attrdata/layer_rows.h"

#include "attrdata/accessors.h"
#include "common/numbers.h"
#include "mapdata/area.h"
#include "mapdata/dates.h"
#include "mapdata/distance.h"
#include "mapdata/line_distance.h"
#include "mapdata/map_geometry.h"

namespace {

const Layer_Object& Row_Of(const Attribute_Data& ad, int32_t row, int32_t layer) {
    return ad.Layer_Objects[ad.Layers[layer].First_Object + row];
}

int32_t Layer_Date(const Attribute_Data& ad, int32_t layer) { return ad.Layers[layer].Date; }

const SyntheticObject* Synthetic_Of(const Attribute_Data& ad, const Layer_Object& lo) {
    if (lo.Kind != Layer_Object_Kind::Synthetic_Object || lo.Object_Number < 0 ||
        lo.Object_Number >= static_cast<int32_t>(ad.Synthetic_Objects.size()))
        return nullptr;
    return &ad.Synthetic_Objects[lo.Object_Number];
}

bool Map_Row(const Map_Data& map, const Layer_Object& lo) {
    return lo.Kind == Layer_Object_Kind::Map_Object && lo.Object_Number >= 0 &&
           lo.Object_Number < map.Current_Map_Info.Object_Num;
}

}  // namespace

// ---- row geometry ---------------------------------------------------------------

bool Get_LayerObject_Name(const Attribute_Data& ad, const Map_Data& map, std::string& name, std::string& name2,
                          std::string& full, int32_t row, int32_t layer) {
    const Layer_Object& lo = Row_Of(ad, row, layer);
    if (Map_Row(map, lo))
        return Get_Object_Name_at_Time(map, lo.Object_Number, Layer_Date(ad, layer), name, name2, full);
    if (const SyntheticObject* s = Synthetic_Of(ad, lo)) {
        name = s->Name;
        name2.clear();
        full = Get_Full_Object_Name(name, name2);
        return true;
    }
    return false;
}

bool Get_LayerObject_Point(const Attribute_Data& ad, const Map_Data& map, float& x, float& y, int32_t row,
                           int32_t layer) {
    const Layer_Object& lo = Row_Of(ad, row, layer);
    if (Map_Row(map, lo)) return Get_CenterPoint_at_Time(map, lo.Object_Number, Layer_Date(ad, layer), x, y);
    if (const SyntheticObject* s = Synthetic_Of(ad, lo)) {
        x = s->X;
        y = s->Y;
        return true;
    }
    return false;
}

int32_t Get_LayerObject_Lines(const Attribute_Data& ad, const Map_Data& map, std::vector<Object_Line_Item>& list,
                              int32_t row, int32_t layer, bool kinds) {
    const Layer_Object& lo = Row_Of(ad, row, layer);
    if (Map_Row(map, lo)) return Get_Object_Lines_at_Time(map, lo.Object_Number, Layer_Date(ad, layer), list, kinds);
    if (lo.Kind == Layer_Object_Kind::Synthetic_Object) return Get_SyntheticObject_Lines(ad, map, list, row, layer);
    return 0;
}

int32_t Get_SyntheticObject_Lines(const Attribute_Data& ad, const Map_Data& map, std::vector<Object_Line_Item>& list,
                                  int32_t row, int32_t layer) {
    const SyntheticObject* s = Synthetic_Of(ad, Row_Of(ad, row, layer));
    list.assign(51, Object_Line_Item{});
    if (!s) return 0;
    int32_t n = 0;
    std::vector<Object_Line_Item> member_lines;
    const int32_t date = Layer_Date(ad, layer);
    for (const SyntheticObject_Member& m : s->Members) {
        if (!m.Present || m.Object_Number < 0 || m.Object_Number >= map.Current_Map_Info.Object_Num) continue;
        const int32_t k = Get_Object_Lines_at_Time(map, m.Object_Number, date, member_lines);
        for (int32_t i = 0; i < k; ++i) {
            if (n >= static_cast<int32_t>(list.size())) list.resize(n + 20);
            list[n++] = member_lines[i];
        }
    }
    if (n == 0) return 0;
    return Remove_Same_LineRef(n, list, ad.Layers[layer].Shape);
}

int32_t Get_LayerObject_Loops(const Attribute_Data& ad, const Map_Data& map, int32_t row, int32_t layer,
                              Loop_Table& table, std::vector<Loop_Line>& loop_lines, Line_End_Reader* ends) {
    const Layer_Object& lo = Row_Of(ad, row, layer);
    if (Map_Row(map, lo))
        return Get_Object_Loops(map, lo.Object_Number, Layer_Date(ad, layer), table, loop_lines, ends);
    if (lo.Kind == Layer_Object_Kind::Synthetic_Object) {
        std::vector<Object_Line_Item> lines;
        const int32_t n = Get_SyntheticObject_Lines(ad, map, lines, row, layer);
        if (n <= 0) return 0;
        return Make_Loops_from_Lines(map, n, lines, table, loop_lines, ends);
    }
    return 0;
}

Rect_Data Get_Object_Rect(const Map_Data& map, int32_t object) { return map.Object_Data[object].Rect; }

Rect_Data Get_LayerObject_Rect(const Attribute_Data& ad, const Map_Data& map, int32_t row, int32_t layer) {
    const Layer_Object& lo = Row_Of(ad, row, layer);
    if (Map_Row(map, lo)) return Get_Object_Rect(map, lo.Object_Number);
    if (const SyntheticObject* s = Synthetic_Of(ad, lo)) return s->Box;
    return Rect_Data{};
}

bool Check_Object_in_View(const Map_Data& map, const Screen_View& view, int32_t object) {
    return Check_Rect_Relation(Get_Object_Rect(map, object), view.Visible_Rect) != -1;
}

bool Check_LayerObject_in_View(const Attribute_Data& ad, const Map_Data& map, const Screen_View& view, int32_t row,
                               int32_t layer) {
    const Layer_Object& lo = Row_Of(ad, row, layer);
    if (!Map_Row(map, lo) && !Synthetic_Of(ad, lo)) return false;
    return Check_Rect_Relation(Get_LayerObject_Rect(ad, map, row, layer), view.Visible_Rect) != -1;
}

bool Check_Point_in_View(const Screen_View& view, float x, float y, int32_t mode) {
    if (mode == 0) {
        const Rect_Data& r = view.Visible_Rect;
        return r.X1 <= x && x <= r.X2 && r.Y1 <= y && y <= r.Y2;
    }
    if (mode == 1) {
        const Rect_Long_Data& r = view.Device_Rect;
        return r.Left <= x && x <= r.Right && r.Top <= y && y <= r.Bottom;
    }
    return false;
}

bool Check_Point_in_LayerObject_Rect(const Attribute_Data& ad, const Map_Data& map, int32_t row, int32_t layer, float x,
                                     float y) {
    const Layer_Object& lo = Row_Of(ad, row, layer);
    if (Map_Row(map, lo)) return Check_Point_in_Object_Rect(map, lo.Object_Number, x, y, Layer_Date(ad, layer));
    if (const SyntheticObject* s = Synthetic_Of(ad, lo)) return s->Shape != 0 && Check_Point_in_Rect(x, y, 0, s->Box);
    return false;
}

bool Check_Point_in_LayerObject(const Attribute_Data& ad, const Map_Data& map, int32_t row, int32_t layer, float x,
                                float y) {
    const Layer_Object& lo = Row_Of(ad, row, layer);
    if (Map_Row(map, lo)) return Check_Point_in_Object(map, lo.Object_Number, x, y, Layer_Date(ad, layer));
    if (lo.Kind != Layer_Object_Kind::Synthetic_Object || !Check_Point_in_LayerObject_Rect(ad, map, row, layer, x, y))
        return false;
    std::vector<Object_Line_Item> items;
    const int32_t n = Get_LayerObject_Lines(ad, map, items, row, layer);
    std::vector<int32_t> lines(n);
    for (int32_t i = 0; i < n; ++i) lines[i] = items[i].Line;
    return n > 0 && Check_Point_in_Lines(map, x, y, n, lines);
}

float Get_LayerObject_Area(const Attribute_Data& ad, const Map_Data& map, int32_t row, int32_t layer) {
    Loop_Table table;
    std::vector<Loop_Line> loop_lines;
    const int32_t n = Get_LayerObject_Loops(ad, map, row, layer, table, loop_lines);
    if (n <= 0) return -1;
    return Get_Loops_Area_Center(map, nullptr, nullptr, n, table, loop_lines);
}

float Get_LayerObject_Length(const Attribute_Data& ad, const Map_Data& map, int32_t row, int32_t layer) {
    std::vector<Object_Line_Item> items;
    const int32_t n = Get_LayerObject_Lines(ad, map, items, row, layer);
    if (n <= 0) return -1;
    const Map_Info& info = map.Current_Map_Info;
    const bool latlon = info.Coordinate.System == System_LatLong;
    double sum = 0;
    for (int32_t i = 0; i < n; ++i) {
        const Map_Line& line = map.Line_Data[items[i].Line];
        for (int32_t p = 1; p < line.Point_Num; ++p) {
            const Point_Data& a = line.Points[p - 1];
            const Point_Data& b = line.Points[p];
            sum += latlon ? Get_Distance_IdoKedo(a.X, a.Y, b.X, b.Y, info) : Get_Distance_Point(a, b);
        }
    }
    // Without a scale the plane length stays in map units.
    if (!latlon && info.Scale_Value != 0) sum /= info.Scale_Value;
    return static_cast<float>(sum);
}

// ---- values as texts ----------------------------------------------------------------

Data_Variant Get_Data_Value_Unit(const Attribute_Data& ad, int32_t row, int32_t item, int32_t layer,
                                 std::string& unit) {
    const Data_Item& it = Get_Item_Ref(ad, item, layer);
    switch (it.Data_Type) {
    case Data_Category: unit.clear(); return Get_Data_CategoryName(ad, item, row, layer);
    case Data_String: unit.clear(); return Get_Data_String(ad, item, row, layer);
    default: break;
    }
    unit = it.Unit;
    if (ad.Layers[layer].Shape == Layer_Trip_Data) {
        if (item == 0) return Get_Object_SubName(ad, row, layer);
        if (item == 1 || item == 2) return DateTime_to_String(Get_Data_Value(ad, item, row, layer));
    }
    return Get_Data_Value(ad, item, row, layer);
}

Data_Variant Get_Data_Value_Text(const Attribute_Data& ad, int32_t row, int32_t item, int32_t layer,
                                 const std::string& substitute, std::string& unit) {
    if (Check_Missing_Value(ad, item, row, layer)) {
        unit.clear();
        return substitute;
    }
    return Get_Data_Value_Unit(ad, row, item, layer, unit);
}

std::string Data_Variant_Text(const Data_Variant& v) {
    if (const double* d = std::get_if<double>(&v)) return General_Number_Text(*d);
    if (const std::string* s = std::get_if<std::string>(&v)) return *s;
    return std::string();
}

std::vector<std::string> Get_Data_Item_Strings(const Attribute_Data& ad, int32_t item, int32_t layer,
                                               const std::string& substitute) {
    const int32_t n = ad.Layers[layer].Object_Num;
    std::vector<std::string> out(n);
    std::string unit;
    for (int32_t r = 0; r < n; ++r)
        out[r] = Data_Variant_Text(Get_Data_Value_Text(ad, r, item, layer, substitute, unit));
    return out;
}

int32_t Get_Legend_ClassCount(const Attribute_Data& ad, int32_t& class_count, int32_t item, int32_t layer) {
    const Data_Item& it = Get_Item_Ref(ad, item, layer);
    class_count = it.Class_Num;
    return it.Class_Num + (it.Missing_Num > 0 ? 1 : 0);
}

std::vector<std::string> Get_Class_Captions(const Attribute_Data& ad, int32_t item, int32_t layer,
                                            int32_t reverse_flag) {
    const Data_Item& it = Get_Item_Ref(ad, item, layer);
    int32_t n = 0;
    const int32_t total = Get_Legend_ClassCount(ad, n, item, layer);
    std::vector<std::string> out(total);
    auto bound = [&](int32_t i) { return General_Number_Text(ad.Classes[it.First_Class + i].Lower_Value); };
    for (int32_t i = 0; i < n; ++i) {
        std::string c;
        if (it.Data_Type != Data_Numeric)
            c = ad.Classes[it.First_Class + i].Name;
        else if (i == 0)
            c = bound(0) + "≦ x";
        else if (i < n - 1)
            c = bound(i) + "≦ x ＜" + bound(i - 1);
        else
            c = "x ＜" + bound(n - 2) + it.Unit;
        out[reverse_flag == -1 ? n - 1 - i : i] = std::move(c);
    }
    if (total > n) out[total - 1] = "欠損値";
    return out;
}

// ---- lookups ----------------------------------------------------------------------------

std::vector<bool> Get_OverLay_Layer_Flags(const Attribute_Data& ad, int32_t set) {
    std::vector<bool> flags(ad.Data_Info.Layer_Num + 1, false);
    const OverLay_Set& s = ad.OverLay_Sets[set];
    for (int32_t i = 0; i < s.Num; ++i) {
        const int32_t L = ad.OverLay_Stack[s.First + i].Layer;
        if (L >= 0 && L < static_cast<int32_t>(flags.size())) flags[L] = true;
    }
    return flags;
}

int32_t Get_TripDefinition_Layer(const Attribute_Data& ad) {
    for (int32_t i = 0; i < ad.Data_Info.Layer_Num; ++i)
        if (ad.Layers[i].Shape == Layer_Trip_Definition) return i;
    return -1;
}

std::string Get_Object_MainName(const Attribute_Data& ad, int32_t row, int32_t layer) {
    const std::string& name = Row_Of(ad, row, layer).Name;
    return name.substr(0, name.find('\t'));
}

std::string Get_Object_SubName(const Attribute_Data& ad, int32_t row, int32_t layer) {
    const std::string& name = Row_Of(ad, row, layer).Name;
    const size_t t = name.find('\t');
    return t == std::string::npos ? name : name.substr(t + 1);
}

std::string Get_Object_Name_Variant(const Attribute_Data& ad, int32_t row, int32_t layer) {
    if (ad.Layers[layer].Shape == Layer_Trip_Data) return Get_Object_MainName(ad, row, layer);
    return Row_Of(ad, row, layer).Name;
}

int32_t Search_OD_Line(const Attribute_Data& ad, int32_t layer, int32_t row, int32_t item) {
    for (int32_t i = 0; i < ad.Data_Count.Curve_Num; ++i) {
        const Curve_Entry& c = ad.Curve_Stack[i];
        if (c.Layer == layer && c.Object == row && c.Data_Item == item) return i;
    }
    return -1;
}

void Delete_OD_Line(Attribute_Data& ad, int32_t entry) {
    const int32_t n = ad.Data_Count.Curve_Num;
    if (entry < 0 || entry >= n) return;
    for (int32_t i = entry; i < n - 1; ++i) ad.Curve_Stack[i] = ad.Curve_Stack[i + 1];
    ad.Data_Count.Curve_Num = n - 1;
}

int32_t Get_SyntheticObject_LayerIndex(const Attribute_Data& ad, int32_t layer) {
    if (ad.Layers[layer].Synthetic_Num <= 0) return -1;
    int32_t k = 0;
    for (int32_t i = 0; i < layer; ++i)
        if (ad.Layers[i].Synthetic_Num > 0) ++k;
    return k;
}

bool Check_Layer_DummyGroup(const Attribute_Data& ad, int32_t layer) {
    for (bool f : ad.Layers[layer].Dummy_Group)
        if (f) return true;
    return false;
}

// ---- distances between rows -------------------------------------------------------

float Get_Point_Line_Distance(const Attribute_Data& ad, const Map_Data& map, int32_t row, int32_t layer, float X,
                              float Y) {
    std::vector<Object_Line_Item> lines;
    const int32_t n = Get_LayerObject_Lines(ad, map, lines, row, layer);
    return Get_Point_Lines_Distance(map, X, Y, n, lines);
}

int16_t Get_LayerObject_Shape(const Attribute_Data& ad, const Map_Data& map, int32_t row, int32_t layer) {
    const Layer_Object& lo = Row_Of(ad, row, layer);
    if (Map_Row(map, lo)) return map.Object_Data[lo.Object_Number].Shape;
    if (const SyntheticObject* s = Synthetic_Of(ad, lo)) return s->Shape;
    return 0;
}

float Get_LayerObject_Distance(const Attribute_Data& ad, const Map_Data& map, int32_t row1, int32_t row2,
                               int32_t layer1, int32_t layer2) {
    if (Get_LayerObject_Shape(ad, map, row2, layer2) == Shape_Line) {
        std::swap(row1, row2);
        std::swap(layer1, layer2);
    }
    float x2 = 0, y2 = 0;
    Get_LayerObject_Point(ad, map, x2, y2, row2, layer2);
    if (Get_LayerObject_Shape(ad, map, row1, layer1) == Shape_Line)
        return Get_Point_Line_Distance(ad, map, row1, layer1, x2, y2);
    float x1 = 0, y1 = 0;
    Get_LayerObject_Point(ad, map, x1, y1, row1, layer1);
    const Map_Info& info = map.Current_Map_Info;
    if (info.Coordinate.System == System_LatLong) return static_cast<float>(Get_Distance_IdoKedo(x1, y1, x2, y2, info));
    double d = Get_Distance(x1, y1, x2, y2);
    if (info.Scale_Value != 0) d /= info.Scale_Value;
    return static_cast<float>(d);
}
