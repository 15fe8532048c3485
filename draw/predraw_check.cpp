/*
 * Prepares and checks loaded data before drawing. The extent routine gathers object points and
 * rectangles over the layers and derives from them the view rectangle and the base size for
 * percent sizes. The shape check writes each ordinary layer's shape back into the data, and the
 * settings check follows the current display mode to the one set, layer or item it concerns.
 * Problems are not shown here but added to strings or lists owned by the caller. Most indexes
 * taken from the data are tested against the real list lengths first.
 */
#include "draw/predraw_check.h"

#include <array>
#include <cmath>

#include "attrdata/accessors.h"
#include "attrdata/layer_names.h"
#include "attrdata/layer_rows.h"
#include "common/numbers.h"
#include "common/sorting_search.h"
#include "mapdata/time_query.h"

namespace {

// The rectangle being built: started by the first point that contributes.
struct Extent_Builder {
    // Meaningful only once Started is true; until then there is no rectangle to extend.
    Rect_Data R;
    bool Started = false;

    // Seeds the rectangle with a real point rather than zeros, which would pull the origin of the
    // map into the extent.
    void Start(float x, float y) {
        if (Started) return;
        R = {x, y, x, y};
        Started = true;
    }
    void Point(float x, float y) {
        Start(x, y);
        Extend_Rect_by_Point(x, y, R);
    }
    // The point x, y only seeds an empty builder; after that the rectangle r alone widens the
    // result.
    void Rect(float x, float y, const Rect_Data& r) {
        Start(x, y);
        Extend_Rect_by_Rect(r, R);
    }
};

// The number is taken as 64 bits so that a value from the data can be tested before it is
// narrowed. Both the declared count and the actual list length must allow it.
bool Map_Object_Exists(const Map_Data& map, int64_t object) {
    return object >= 0 && object < map.Current_Map_Info.Object_Num && object < int64_t(map.Object_Data.size());
}

// The object's representative point at the date and its rectangle.
void Add_Map_Object(Extent_Builder& b, const Map_Data& map, int32_t object, int32_t date) {
    if (!Map_Object_Exists(map, object)) return;
    float x = 0, y = 0;
    Get_CenterPoint_at_Time(map, object, date, x, y);
    b.Rect(x, y, map.Object_Data[object].Rect);
}

}  // namespace

void Set_All_Layer_Extent(const Attribute_Data& ad, const Map_Data& map, int16_t dummy_in_extent, Screen_View& view,
                          float& base_size) {
    Extent_Builder b;
    // The smaller of the declared count and the list length is used, so a header that promises too
    // much cannot lead past the end.
    const int32_t layers = std::min<int64_t>(ad.Data_Info.Layer_Num, ad.Layers.size());
    const int32_t objects = std::min<int64_t>(map.Current_Map_Info.Object_Num, map.Object_Data.size());
    for (int32_t L = 0; L < layers; ++L) {
        const Layer_Data& layer = ad.Layers[L];
        // -1 stands for true in this flag; any other value leaves the dummies out.
        if (dummy_in_extent == -1) {
            for (std::size_t g = 0; g < layer.Dummy_Group.size(); ++g) {
                // The position in Dummy_Group is itself an object kind: if entry 3 is set, every
                // map object of kind 3 is added, at this layer's date.
                if (!layer.Dummy_Group[g]) continue;
                for (int32_t o = 0; o < objects; ++o)
                    if (map.Object_Data[o].Kind == int32_t(g)) Add_Map_Object(b, map, o, layer.Date);
            }
            const int32_t dummies = std::min<int64_t>(layer.Dummy_Num, layer.Dummy_Objects.size());
            for (int32_t k = 0; k < dummies; ++k)
                Add_Map_Object(b, map, layer.Dummy_Objects[k].Object_Number, layer.Date);
        }
        // This comes after the dummy part, so a movement definition layer still contributes its
        // dummies but none of its rows.
        if (layer.Shape == Layer_Trip_Definition) continue;
        for (int32_t row = 0; row < layer.Object_Num; ++row) {
            if (layer.Shape == Layer_Trip_Data) {
                // Rows of a movement data layer find their place through data item 0; without
                // items no row can contribute, so the loop ends.
                if (layer.Item_Num < 1) break;
                const double v = Get_Data_Value(ad, 0, row, L);
                // Written as a negation so that NaN is skipped too. The upper bound keeps the
                // conversions to integer below within range.
                if (!(v >= 0) || v > 2147483647.0) continue;
                const int64_t object = int64_t(std::nearbyint(v));
                if (!Map_Object_Exists(map, object)) continue;
                float x = 0, y = 0;
                Get_CenterPoint_at_Time(map, int32_t(object), layer.Date, x, y);
                b.Point(x, y);
                continue;
            }
            const Layer_Object_Kind kind = Get_LayerObject_Kind(ad, row, L);
            if (kind != Layer_Object_Kind::Map_Object && kind != Layer_Object_Kind::Synthetic_Object) continue;
            float x = 0, y = 0;
            if (!Get_LayerObject_Point(ad, map, x, y, row, L)) continue;
            // A point object has no area of its own, so its position is enough; lines and polygons
            // bring in their whole rectangle.
            if (Get_LayerObject_Shape(ad, map, row, L) != Shape_Point)
                b.Rect(x, y, Get_LayerObject_Rect(ad, map, row, L));
            else
                b.Point(x, y);
        }
    }
    // Nothing contributed, so the view and base size keep their previous values instead of taking
    // an empty rectangle.
    if (!b.Started) return;
    view.View_Rect = b.R;
    view.Map_Extent = b.R;
    const double w = double(b.R.X2) - b.R.X1, h = double(b.R.Y2) - b.R.Y1;
    // An extent of 400 x 100 gives sqrt(40000) = 200. With 400 x 0 the longer side, 400, is used,
    // and a single point gives 1, so the base size is never 0 here.
    if (w > 0 && h > 0)
        base_size = float(std::sqrt(w * h));
    else
        base_size = float(std::max(w, h) > 0 ? std::max(w, h) : 1.0);
}

// Each layer is read twice: once to fetch the shapes and find the first usable one, once to count
// them. Reports are appended, so entries already in the list remain.
bool Check_Layer_Shape_Type(Attribute_Data& ad, const Map_Data& map, std::vector<Shape_Mix_Report>& reports) {
    static const char* const shape_text[3] = {"以下のオブジェクトの形状は点です", "以下のオブジェクトの形状は線です",
                                              "以下のオブジェクトの形状は面です"};
    bool result = true;
    const int32_t layers = std::min<int64_t>(ad.Data_Info.Layer_Num, ad.Layers.size());
    for (int32_t L = 0; L < layers; ++L) {
        Layer_Data& layer = ad.Layers[L];
        if (layer.Shape == Layer_Trip_Definition || layer.Shape == Layer_Trip_Data) continue;
        if (layer.Object_Num < 1) continue;
        std::vector<int16_t> shapes(layer.Object_Num);
        int16_t first = -1;
        for (int32_t row = 0; row < layer.Object_Num; ++row) {
            shapes[row] = Get_LayerObject_Shape(ad, map, row, L);
            // Only 0 to 2 count as shapes, which also makes them valid indexes into count and
            // shape_text. The first such row decides, even if rows without a usable shape precede
            // it.
            if (first == -1 && shapes[row] >= 0 && shapes[row] <= 2) first = shapes[row];
        }
        if (first == -1) continue;
        // The shape is stored even when the layer turns out to be mixed; the report does not undo
        // it.
        layer.Shape = first;
        std::array<int32_t, 3> count{};
        bool mixed = false;
        for (int16_t s : shapes) {
            if (s < 0 || s > 2) continue;
            ++count[s];
            if (s != first) mixed = true;
        }
        if (!mixed) continue;
        std::vector<SortingSearch_Value> values{count[0], count[1], count[2]};
        // Takes the shape whose count is the middle one of the three. Counts of 7 points, 0 lines
        // and 3 polygons choose the polygons, since the absent shape sorts lowest. With all three
        // present it is neither the rarest nor the commonest.
        const int32_t chosen = ShellSort_Index(3, values)[1];
        Shape_Mix_Report r;
        r.Box_Text = Get_Layer_Shown_Name(ad, L) + "はオブジェクトの形状が混在しています";
        r.Window_Text = std::string(shape_text[chosen]) + "\r\n";
        for (int32_t row = 0; row < layer.Object_Num; ++row)
            if (shapes[row] == chosen) r.Window_Text += Get_LayerObject(ad, row, L).Name + "\r\n";
        reports.push_back(std::move(r));
        // The loop goes on after a mixed layer, so one call reports all of them and sets the
        // remaining shapes.
        result = false;
    }
    return result;
}

namespace {

// Collects texts directly in the caller's string while remembering their severity, so several
// problems can be reported by one check.
struct Condition_Report {
    std::string& message;
    bool error = false;
    bool warning = false;
    void Error(const std::string& text) {
        message += text + "\r\n";
        error = true;
    }
    void Warning(const std::string& text) {
        message += text + "\r\n";
        warning = true;
    }
};

// Isoline levels given as values: sorted ascending into the item itself.
void Sort_Isoline_Values(Data_Item& item, const Contour_Setting& copy, const Line_Pattern& default_line,
                         Condition_Report& report) {
    // The values are sorted as single-precision numbers, and it is these that are written back as
    // doubles.
    SortingSearch values;
    values.AddInit(SortingSearch::Type_Single);
    // Empty slots are skipped, so positions in the sorter differ from slots. With 30, 10 and 20 in
    // slots 0, 2 and 5 this holds {0, 2, 5}; the smallest value was added at position 1, which
    // leads back to slot 2 and its line pattern.
    std::vector<int32_t> slot_of;  // adding position -> slot
    for (int32_t t = 0; t < 10; ++t) {
        if (Variant_Is_Empty(copy.Single_Value[t])) continue;
        values.AddSingle(float(Variant_Number(copy.Single_Value[t])));
        slot_of.push_back(t);
    }
    values.AddEnd();
    const int32_t n = values.NumofData();
    // Returns before anything is written, so the item's settings stay as they were.
    if (n == 0) {
        report.Error("等値線の値を設定してください。");
        return;
    }
    Contour_Setting& c = item.Settings.Contour_Settings;
    for (int32_t t = 0; t < 10; ++t) {
        if (t < n) {
            c.Single_Value[t] = double(std::get<float>(values.DataPositionValue(t)));
            // The pattern is read from the separate copy; reading from c would pick up patterns
            // already overwritten by earlier turns of this loop.
            c.Single_Line[t] = copy.Single_Line[slot_of[values.DataPosition(t)]];
        } else {
            c.Single_Value[t] = std::monostate{};
            c.Single_Line[t] = default_line;
        }
    }
}

}  // namespace

double Variant_Number(const Data_Variant& v) {
    if (const double* d = std::get_if<double>(&v)) return *d;
    if (const std::string* s = std::get_if<std::string>(&v)) return Lenient_Number_Value(*s);
    return 0;
}

// Each display mode returns from its own branch, so only the settings of the mode in force are
// checked. Within a branch several messages may collect.
int32_t Check_Mapping_Condition(Attribute_Data& ad, const Line_Pattern& default_line, std::string& message) {
    message.clear();
    Condition_Report report{message};
    const Data_Header& info = ad.Data_Info;
    // Evaluated at each return with the flags as they then are; an error outranks any warnings, so
    // both together give 1.
    auto result = [&] { return report.error ? 1 : report.warning ? 2 : 0; };

    if (info.Total_Mode == Total_Display::Overlay) {
        const int32_t s = info.Current_OverLay_Set;
        if (s < 0 || s >= int32_t(ad.OverLay_Sets.size()) || ad.OverLay_Sets[s].Num == 0)
            report.Error("重ね合わせデータが設定されていません。");
        return result();
    }
    if (info.Total_Mode == Total_Display::Series) {
        const int32_t s = info.Current_Series_Set;
        if (s < 0 || s >= int32_t(ad.Series_Sets.size()) || ad.Series_Sets[s].Num == 0)
            report.Error("連続表示データが設定されていません。");
        return result();
    }
    const int32_t L = info.Current_Layer;
    // Without a valid current layer no message is added and the result is 0; the same holds for an
    // invalid graph set, trip set or item below.
    if (!Valid_Layer(ad, L)) return result();
    const Layer_Data& layer = ad.Layers[L];

    if (layer.Layer_Display_Type == Display_Graph) {
        // Current counts from the layer's First within the shared list. The sum is made in 64 bits
        // so that it cannot overflow before the range test.
        const int64_t g = int64_t(layer.Graph.First) + layer.Graph.Current;
        if (g < 0 || g >= int64_t(ad.Graph_DataSets.size())) return result();
        const GraphDataSet& set = ad.Graph_DataSets[g];
        if (set.Graph_Kind == Graph_Type::Share) {
            for (int32_t slot = 0; slot < 12; ++slot) {
                const int32_t item = set.Item[slot];
                // The slots hold item numbers counted from 1, so 1 is subtracted for each access
                // and anything below 1 is skipped.
                if (item < 1 || !Valid_Item(ad, item - 1, L)) continue;
                // A single negative item is enough, so the loop stops there and the message
                // appears once. The negated test also catches a NaN minimum.
                if (!(Get_Data_Min(ad, item - 1, L) >= 0)) {
                    report.Error("選択データに負の数が含まれています。");
                    break;
                }
            }
        }
        if (set.Item_Num <= 1) report.Error("選択データが足りません。");
        return result();
    }
    if (layer.Layer_Display_Type == Display_Trip) {
        const int64_t t = int64_t(layer.Trip.First) + layer.Trip.Current;
        if (t >= 0 && t < int64_t(ad.Trip_DataSets.size()) &&
            !(ad.Trip_DataSets[t].End_Time > ad.Trip_DataSets[t].Start_Time))
            report.Error("表示期間が正しくありません。");
        return result();
    }
    if (layer.Layer_Display_Type != Display_Single_Item) return result();
    if (!Valid_Current_Item(ad, L)) return result();

    // A copy of the item: the isoline branch below rewrites the stored item while still reading
    // its old levels and patterns from this one.
    const Data_Item item = Get_DataItem(ad, layer.Current_Item, L);
    // Does not return, so a text item can also collect one of the messages that follow.
    if (item.Data_Type == Data_String) report.Error("文字列データはラベル表示のみ可能です。");
    if (layer.Shape == Layer_Trip_Definition) {
        report.Error("移動主体定義レイヤを表示することは出来ません。");
        return result();
    }
    if (layer.Shape == Layer_Trip_Data) {
        report.Error("移動データレイヤを単独表示モードで表示することは出来ません。");
        return result();
    }
    if (item.Valid_Num == 0) {
        report.Error("データがありません。");
        return result();
    }

    // Isoline bands are classes, checked as the paint mode's.
    const Contour_Setting& contour = item.Settings.Contour_Settings;
    const bool bands = item.Mapping_Mode == Solo_Mode::Isoline && Isoline_Bands(contour.Kind);
    const bool isoline = item.Mapping_Mode == Solo_Mode::Isoline && !bands;
    const bool classes = bands || Solo_Mode_Of(item.Mapping_Mode).Values == Mode_Values::Classes;
    if (isoline && contour.Kind == Isoline_Kind::Regular) {
        const Contour_Line_Set& s = contour.Lines;
        auto text = [](double v) { return General_Number_Text(v); };
        // The interval is tested first because the line count below divides by it; the negated
        // form rejects NaN as well as 0 and negatives.
        if (!(s.Interval > 0)) {
            report.Error("区分値が不正です。等値線の間隔（" + text(s.Interval) + "）は正の値にしてください。");
        } else if (s.Lower > item.Max_Value) {
            report.Error("区分値が不正です。等値線の下限値（" + text(s.Lower) + "）がデータの最大値（" +
                         text(item.Max_Value) + "）を越えています。");
        } else if (s.Upper < item.Min_Value) {
            report.Error("区分値が不正です。等値線の上限値（" + text(s.Upper) + "）がデータの最小値（" +
                         text(item.Min_Value) + "）を下回っています。");
        } else {
            // A rough count over the combined span of limits and data. Limits 0 to 1000 with data
            // 10 to 900 and an interval of 4 give 250, which is over 100 and brings the warning.
            const double n =
                std::floor((Get_Max(s.Upper, item.Max_Value) - Get_Min(s.Lower, item.Min_Value)) / s.Interval);
            if (n > 100) report.Warning("等値線が" + General_Number_Text(n) + "本ほど描かれます。");
        }
    } else if (isoline && contour.Kind == Isoline_Kind::Single_Values) {
        Sort_Isoline_Values(Get_Item_Ref(ad, layer.Current_Item, L), contour, default_line, report);
    } else if (classes && item.Data_Type == Data_Numeric) {
        enum { None, Out_Of_Range, Invalid } status = None;
        double above = 0, below = 0;  // the first pair of bounds out of order
        // The last class is left out: with five classes, the lower bounds of the first four are
        // examined.
        for (int32_t i = 0; i + 1 < item.Class_Num; ++i) {
            const int64_t k = int64_t(item.First_Class) + i;
            if (k < 0 || k >= int64_t(ad.Classes.size())) break;
            const double bound = ad.Classes[k].Lower_Value;
            if (bound > item.Max_Value || bound < item.Min_Value) status = Out_Of_Range;
            // Bounds must fall strictly, so equal neighbours count as out of order: 30, 20, 20
            // fails at the third.
            if (i > 0 && !(bound < ad.Classes[k - 1].Lower_Value)) {
                if (status != Invalid) above = ad.Classes[k - 1].Lower_Value, below = bound;
                status = Invalid;
            }
        }
        if (status == Out_Of_Range)
            report.Warning("区分値の最小値または最大値の値が、データの最小値～最大値の値を越えています。");
        else if (status == Invalid)
            report.Error("区分値が不正です。区分値" + General_Number_Text(above) + "の次の区分値" +
                         General_Number_Text(below) + "が" + General_Number_Text(above) +
                         "より小さくありません。区分値は大きい順に並べてください。");
    }
    return result();
}

// Both conditions are tested even when the first fails, so the caller may get two warnings. They
// are appended to the list, which is not cleared.
bool Check_Map_Scale(const Map_Data& map, std::vector<std::string>& warnings) {
    bool ok = true;
    if (map.Map_Precision.Distance_Precision != 0) {
        warnings.push_back("地図データの精度が低いため、実行できません。");
        ok = false;
    }
    if (map.Current_Map_Info.Scale_Value == 0 || map.Current_Map_Info.Scale_Unit.empty()) {
        warnings.push_back("地図ファイルのスケールが設定されていないため、実行できません。");
        ok = false;
    }
    return ok;
}
