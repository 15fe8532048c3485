/*
 * Appends one data set to another and renumbers what the second one points at. Insert_Data_Set
 * runs the checks, loads the new data, names single layers and replaces the loaded set with the
 * result of Merge_Data_Sets. Layers, items and figures hold start indexes into flat shared lists,
 * so when two lists are joined, the indexes of the second set grow by the first set's count. A
 * list and the indexes into it must use the same count, taken from t0, c0 or L0; a list added
 * later needs both steps.
 */
#include "attrdata/data_insert.h"

#include "common/text_split.h"

namespace {

// Entries 0..n0-1 of a, then entries 0..n1-1 of b changed by `shift`, and one
// blank element past the end.
template <class T, class F>
std::vector<T> Join(const std::vector<T>& a, int32_t n0, const std::vector<T>& b, int32_t n1, F&& shift) {
    // The lengths come from the counts and not from size(), as a vector may hold spare elements
    // such as the blank one added here; a and b must hold at least n0 and n1. With n0 = 2 and n1 =
    // 3 the result has six elements: 2 to 4 come from b and 5 is blank. The shift works on the
    // copy in r, so b is unchanged.
    std::vector<T> r;
    r.reserve(std::size_t(n0 + n1) + 1);
    for (int32_t i = 0; i < n0; ++i) r.push_back(a[i]);
    for (int32_t i = 0; i < n1; ++i) {
        r.push_back(b[i]);
        shift(r.back());
    }
    r.emplace_back();
    return r;
}
template <class T> std::vector<T> Join(const std::vector<T>& a, int32_t n0, const std::vector<T>& b, int32_t n1) {
    return Join(a, n0, b, n1, [](T&) {});
}

// A single set with neither title nor entries counts as none.
template <class S> int32_t Real_Sets(const std::vector<S>& v, int32_t n) {
    // Keeps an empty placeholder from standing beside real sets after a merge. Only n == 1 is
    // looked at, so two empty sets still count as two.
    return n == 1 && v[0].Title.empty() && v[0].Num == 0 ? 0 : n;
}

}  // namespace

std::string Check_Insert_Data(const Data_File_Set& loaded, const std::string& new_map_name, int16_t new_own_points) {
    // The loaded set is tested first, so its message wins when both sides use own points. For the
    // new data the flag is exactly -1; other values pass.
    if (loaded.Attr.Data_Info.UserPoint_Num != 0) return "ユーザー定義点データを使用しているのでこの機能は使えません。";
    if (new_own_points == -1) return "ユーザー定義点データを使用したファイルは挿入できません。";
    // The comparison ignores ASCII letter case. The names must agree because the merge takes over
    // map object numbers unshifted.
    if (Upper_Ascii(new_map_name) != Upper_Ascii(loaded.Attr.Data_Info.Map_File))
        return "使用する地図ファイルが一致していません。";
    return {};
}

void Name_Single_Layer(Data_File_Set& set, const std::string& name) {
    // This has to run before the merge, since afterwards the layer count is the sum of both sets
    // and the test for a single layer no longer fits.
    if (set.Attr.Data_Info.Layer_Num == 1 && set.Attr.Layers[0].Name.empty()) set.Attr.Layers[0].Name = name;
}

// Checks nothing itself: the counts must fit the lists, and the caller must have made sure that
// both sets use the same map and no own points.
Data_File_Set Merge_Data_Sets(const Data_File_Set& k0, const Data_File_Set& k1) {
    const Attribute_Data& a0 = k0.Attr;
    const Attribute_Data& a1 = k1.Attr;
    const Data_Totals& t0 = a0.Data_Count;
    const Data_Totals& t1 = a1.Data_Count;
    const int32_t L0 = a0.Data_Info.Layer_Num;

    Data_File_Set m;
    // Objects of set 0 keep their numbers although the map comes from set 1, which relies on both
    // naming the same map. The line kinds and their count are replaced together so that they
    // agree.
    m.Map = k1.Map;
    m.Map.LineKind_Data = k0.Map.LineKind_Data;
    m.Map.Current_Map_Info.LineKind_Num = k0.Map.Current_Map_Info.LineKind_Num;
    // Brings over the settings of set 0; the picture, screen setting and figure lists copied with
    // them are replaced by joined ones further down.
    m.Output = k0.Output;
    Attribute_Data& a = m.Attr;
    a.ObjectKind_Mark = a1.ObjectKind_Mark;
    a.Data_Source_State = a1.Data_Source_State;

    // Header.
    Data_Header& h = a.Data_Info;
    // The whole header is copied first and the fields that depend on both sets are then
    // overwritten, so selections such as Current_Layer stay those of set 0.
    h = a0.Data_Info;
    h.Comment = a0.Data_Info.Comment + "\r\n" + a1.Data_Info.Comment;
    h.UserPoint_Num = a0.Data_Info.UserPoint_Num + a1.Data_Info.UserPoint_Num;
    h.Layer_Num = L0 + a1.Data_Info.Layer_Num;
    h.Map_File = a1.Data_Info.Map_File;

    // Counts.
    Data_Totals& t = a.Data_Count;
    const int32_t* p0 = &t0.String_Cell_Num;
    const int32_t* p1 = &t1.String_Cell_Num;
    int32_t* p = &t.String_Cell_Num;
    // Walks twenty int32_t members in a row from String_Cell_Num on, so the order and type of the
    // members of Data_Totals matter here.
    for (int i = 0; i < 20; ++i) p[i] = p0[i] + p1[i];

    // Only the starts of a layer's ranges move, not their lengths: with 12 items in set 0, a
    // First_Item of 4 becomes 16.
    a.Layers = Join(a0.Layers, L0, a1.Layers, a1.Data_Info.Layer_Num, [&](Layer_Data& l) {
        l.First_Item += t0.DataItem_Num;
        l.First_Object += t0.LayerObject_Num;
        l.First_Synthetic += t0.Synthetic_Num;
        l.Graph.First += t0.Graph_DataSet_Num;
        l.Label.First += t0.Label_DataSet_Num;
        l.Trip.First += t0.Trip_DataSet_Num;
    });

    // Overlay and series sets.
    {
        const int32_t n0 = Real_Sets(a0.OverLay_Sets, a0.Data_Info.OverLay_Set_Num);
        const int32_t n1 = Real_Sets(a1.OverLay_Sets, a1.Data_Info.OverLay_Set_Num);
        // When neither side has a real set, the sets of set 0 stay, so its placeholder survives.
        // Otherwise only real sets are joined: a placeholder in set 0 and two sets in set 1 give
        // n0 = 0, n1 = 2 and a total of 2.
        if (n0 == 0 && n1 == 0) {
            a.OverLay_Sets = Join(a0.OverLay_Sets, a0.Data_Info.OverLay_Set_Num, a1.OverLay_Sets, 0);
            h.OverLay_Set_Num = a0.Data_Info.OverLay_Set_Num;
        } else {
            a.OverLay_Sets = Join(a0.OverLay_Sets, n0, a1.OverLay_Sets, n1,
                                  [&](OverLay_Set& s) { s.First += t0.OverLay_Entry_Num; });
            h.OverLay_Set_Num = n0 + n1;
        }
    }
    {
        const int32_t n0 = Real_Sets(a0.Series_Sets, a0.Data_Info.Series_Set_Num);
        const int32_t n1 = Real_Sets(a1.Series_Sets, a1.Data_Info.Series_Set_Num);
        // The same rule as for the overlay sets, decided separately, so one kind may keep its
        // placeholder while the other is joined.
        if (n0 == 0 && n1 == 0) {
            a.Series_Sets = Join(a0.Series_Sets, a0.Data_Info.Series_Set_Num, a1.Series_Sets, 0);
            h.Series_Set_Num = a0.Data_Info.Series_Set_Num;
        } else {
            a.Series_Sets =
                Join(a0.Series_Sets, n0, a1.Series_Sets, n1, [&](Series_Set& s) { s.First += t0.Series_Entry_Num; });
            h.Series_Set_Num = n0 + n1;
        }
    }

    // First_Cell points into one of six cell lists, and the shift must be the count of that very
    // list. Strings and categories are told by Data_Type alone, whatever their Storage_Type; the
    // others go by Storage_Type, with double as the fallback. With 200 integer cells in set 0, an
    // integer item starting at cell 30 starts at 230.
    a.Data_Items = Join(a0.Data_Items, t0.DataItem_Num, a1.Data_Items, t1.DataItem_Num, [&](Data_Item& d) {
        int32_t cells = 0;
        if (d.Data_Type == Data_String)
            cells = t0.String_Cell_Num;
        else if (d.Data_Type == Data_Category)
            cells = t0.Byte_Cell_Num;
        else
            switch (d.Storage_Type) {
            case Storage_Byte: cells = t0.Byte_Cell_Num; break;
            case Storage_Integer: cells = t0.Integer_Cell_Num; break;
            case Storage_Long: cells = t0.Long_Cell_Num; break;
            case Storage_Single: cells = t0.Single_Cell_Num; break;
            default: cells = t0.Double_Cell_Num; break;
            }
        d.First_Cell += cells;
        d.First_Class += t0.Class_Num;
        d.First_Missing += t0.Missing_Num;
        d.Settings.Line_Settings.Origin_Layer += L0;
    });
    a.Classes = Join(a0.Classes, t0.Class_Num, a1.Classes, t1.Class_Num);
    // The sets, stages and conditions run in parallel under one index, so all three are joined by
    // the same count.
    a.Search_Condition_Sets = Join(a0.Search_Condition_Sets, t0.Search_Condition_Set_Num, a1.Search_Condition_Sets,
                                   t1.Search_Condition_Set_Num, [&](Search_Condition_Set& s) { s.Layer += L0; });
    a.Search_Condition_Stages = Join(a0.Search_Condition_Stages, t0.Search_Condition_Set_Num,
                                     a1.Search_Condition_Stages, t1.Search_Condition_Set_Num);
    a.Search_Conditions =
        Join(a0.Search_Conditions, t0.Search_Condition_Set_Num, a1.Search_Conditions, t1.Search_Condition_Set_Num);
    a.Byte_Cells = Join(a0.Byte_Cells, t0.Byte_Cell_Num, a1.Byte_Cells, t1.Byte_Cell_Num);
    a.Integer_Cells = Join(a0.Integer_Cells, t0.Integer_Cell_Num, a1.Integer_Cells, t1.Integer_Cell_Num);
    a.Long_Cells = Join(a0.Long_Cells, t0.Long_Cell_Num, a1.Long_Cells, t1.Long_Cell_Num);
    a.Single_Cells = Join(a0.Single_Cells, t0.Single_Cell_Num, a1.Single_Cells, t1.Single_Cell_Num);
    a.Double_Cells = Join(a0.Double_Cells, t0.Double_Cell_Num, a1.Double_Cells, t1.Double_Cell_Num);
    a.String_Cells = Join(a0.String_Cells, t0.String_Cell_Num, a1.String_Cells, t1.String_Cell_Num);
    a.Graph_DataSets = Join(a0.Graph_DataSets, t0.Graph_DataSet_Num, a1.Graph_DataSets, t1.Graph_DataSet_Num);
    a.Label_DataSets = Join(a0.Label_DataSets, t0.Label_DataSet_Num, a1.Label_DataSets, t1.Label_DataSet_Num);
    a.Trip_DataSets = Join(a0.Trip_DataSets, t0.Trip_DataSet_Num, a1.Trip_DataSets, t1.Trip_DataSet_Num);
    // Only the number of a synthetic object is an index into Synthetic_Objects; the other kinds
    // keep theirs.
    a.Layer_Objects =
        Join(a0.Layer_Objects, t0.LayerObject_Num, a1.Layer_Objects, t1.LayerObject_Num, [&](Layer_Object& o) {
            if (o.Kind == Layer_Object_Kind::Synthetic_Object) o.Object_Number += t0.Synthetic_Num;
        });
    a.Missing_List = Join(a0.Missing_List, t0.Missing_Num, a1.Missing_List, t1.Missing_Num);
    a.Synthetic_Objects = Join(a0.Synthetic_Objects, t0.Synthetic_Num, a1.Synthetic_Objects, t1.Synthetic_Num);
    a.Curve_Stack =
        Join(a0.Curve_Stack, t0.Curve_Num, a1.Curve_Stack, t1.Curve_Num, [&](Curve_Entry& c) { c.Layer += L0; });
    a.OverLay_Stack = Join(a0.OverLay_Stack, t0.OverLay_Entry_Num, a1.OverLay_Stack, t1.OverLay_Entry_Num,
                           [&](OverLayDataSet& e) { e.Layer += L0; });
    a.Series_Stack = Join(a0.Series_Stack, t0.Series_Entry_Num, a1.Series_Stack, t1.Series_Entry_Num,
                          [&](SeriesDataSet& e) { e.Layer += L0; });
    a.Picture_List = Join(a0.Picture_List, t0.Picture_Num, a1.Picture_List, t1.Picture_Num);
    m.Output.Picture_Pixels = k0.Output.Picture_Pixels;
    // Cut or padded to exactly the picture count of set 0, so that the first picture of set 1
    // lands at index t0.Picture_Num, where the shifted figure images look for it.
    m.Output.Picture_Pixels.resize(std::size_t(t0.Picture_Num));
    for (int32_t i = 0; i < t1.Picture_Num; ++i) m.Output.Picture_Pixels.push_back(k1.Output.Picture_Pixels[i]);
    m.Output.Screen_Setting_List = Join(k0.Output.Screen_Setting_List, t0.Screen_Setting_Num,
                                        k1.Output.Screen_Setting_List, t1.Screen_Setting_Num);

    // Figures.
    const Fig_Counts& c0 = k0.Output.Map_Accessory.Fig_Counts;
    const Fig_Counts& c1 = k1.Output.Map_Accessory.Fig_Counts;
    Fig_Counts& c = m.Output.Map_Accessory.Fig_Counts;
    c.Fig_Num = c0.Fig_Num + c1.Fig_Num;
    c.Fig_Text_Num = c0.Fig_Text_Num + c1.Fig_Text_Num;
    c.Fig_Line_Num = c0.Fig_Line_Num + c1.Fig_Line_Num;
    c.Fig_Line_Point_Num = c0.Fig_Line_Point_Num + c1.Fig_Line_Point_Num;
    c.Fig_Circle_Num = c0.Fig_Circle_Num + c1.Fig_Circle_Num;
    c.Fig_Point_Num = c0.Fig_Point_Num + c1.Fig_Point_Num;
    c.Fig_Point_Point_Num = c0.Fig_Point_Point_Num + c1.Fig_Point_Point_Num;
    c.Fig_Image_Num = c0.Fig_Image_Num + c1.Fig_Image_Num;
    const Figure_Lists& f0 = k0.Output.Figures;
    const Figure_Lists& f1 = k1.Output.Figures;
    Figure_Lists& f = m.Output.Figures;
    f.Fig_Index = Join(f0.Fig_Index, c0.Fig_Num, f1.Fig_Index, c1.Fig_Num, [&](Fig_Index_Item& x) {
        // Layer 0 is left as it is and other numbers move: with L0 = 2, layer 1 becomes 3.
        if (x.Layer != 0) x.Layer += L0;
        // The order must follow Kind 0 to 4: text, line, circle, point, image. With three circles
        // in set 0, Kind 2 with Num 1 becomes Num 4; a Kind outside that range keeps its Num.
        const int32_t shift[] = {c0.Fig_Text_Num, c0.Fig_Line_Num, c0.Fig_Circle_Num, c0.Fig_Point_Num,
                                 c0.Fig_Image_Num};
        if (x.Kind >= 0 && x.Kind <= 4) x.Num += shift[x.Kind];
    });
    f.Fig_Text = Join(f0.Fig_Text, c0.Fig_Text_Num, f1.Fig_Text, c1.Fig_Text_Num);
    f.Fig_Circle = Join(f0.Fig_Circle, c0.Fig_Circle_Num, f1.Fig_Circle, c1.Fig_Circle_Num);
    f.Fig_Line_Points = Join(f0.Fig_Line_Points, c0.Fig_Line_Point_Num, f1.Fig_Line_Points, c1.Fig_Line_Point_Num);
    f.Fig_Point_Points = Join(f0.Fig_Point_Points, c0.Fig_Point_Point_Num, f1.Fig_Point_Points, c1.Fig_Point_Point_Num);
    f.Fig_Line = Join(f0.Fig_Line, c0.Fig_Line_Num, f1.Fig_Line, c1.Fig_Line_Num,
                      [&](Fig_Line_Info& x) { x.First_Point += c0.Fig_Line_Point_Num; });
    f.Fig_Point = Join(f0.Fig_Point, c0.Fig_Point_Num, f1.Fig_Point, c1.Fig_Point_Num,
                       [&](Fig_Point_Info& x) { x.First_Point += c0.Fig_Point_Point_Num; });
    f.Fig_Image = Join(f0.Fig_Image, c0.Fig_Image_Num, f1.Fig_Image, c1.Fig_Image_Num, [&](Fig_Image_Info& x) {
        // A negative Picture refers to no list entry and must stay negative.
        if (x.Picture >= 0) x.Picture += t0.Picture_Num;
    });
    return m;
}

bool Insert_Data_Set(Data_File_Set& loaded, const std::string& loaded_file_name, const std::string& new_map_name,
                     int16_t new_own_points, const std::string& new_file_name,
                     const std::function<bool(Data_File_Set& out, std::string& message)>& load_new,
                     std::string& message) {
    message = Check_Insert_Data(loaded, new_map_name, new_own_points);
    if (!message.empty()) return false;
    Data_File_Set added;
    // Without a loader this returns false with an empty message, because the check above has just
    // cleared it.
    if (!load_new || !load_new(added, message)) return false;
    // The peeked flag was all that could be tested before loading; now the count in the loaded
    // header decides.
    if (added.Attr.Data_Info.UserPoint_Num != 0) {
        message = "ユーザー定義点データを使用したファイルは挿入できません。";
        return false;
    }
    // The layer is named in a copy, so the caller's set stays untouched until the final
    // assignment.
    Data_File_Set first = loaded;
    Name_Single_Layer(first, loaded_file_name);
    Name_Single_Layer(added, new_file_name);
    loaded = Merge_Data_Sets(first, added);
    return true;
}
