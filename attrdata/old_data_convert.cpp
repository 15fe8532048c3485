// The conversion of the staging model into the current attribute model, map
// settings and figures.
#include "attrdata/old_data_reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>

#include "attrdata/accessors.h"
#include "attrdata/dataset_init.h"
#include "attrdata/mode_styles.h"
#include "common/text_encoding.h"
#include "mapdata/dates.h"
#include "mapdata/map_build.h"
#include "mapdata/map_load.h"
#include "mapdata/time_query.h"

namespace old_data {

// Builds the new set from the staging fields in a fixed order. Convert_Header fills h and t, which
// Convert_Arrays stores and uses to size the arrays; Convert_Layers then gives out the dataset
// ranges that Convert_DataSets writes into. The later steps write by index into arrays that
// already exist, so none of them may move ahead of Convert_Arrays.
bool Old_Reader::Convert() {
    // Starts from a fresh set, so nothing from an earlier conversion survives in fields that the
    // steps below leave alone.
    set.emplace();
    Data_Header h;
    Data_Totals t;
    Convert_Header(h, t);
    Convert_View();
    Convert_Accessories();
    Convert_Arrays(h, t);
    // The one step that can refuse the data; it stops here because the later steps index by the
    // layer ranges and kinds it checks.
    if (!Convert_Layers()) return false;
    Convert_Lists();
    Convert_Records();
    Convert_DataSets();
    Convert_Items();
    Convert_Figures();

    Attribute_Data& ad = set->Attr;
    // the allowed mapping modes
    for (int32_t Li = 0; Li < layer_num; ++Li) {
        const Layer_Data& L = ad.Layers[std::size_t(Li)];
        // The sum is taken in 64 bits so that a large First_Item cannot wrap round and pass. With
        // 10 items, First_Item 8 and Item_Num 3 give 11 and the data is refused before the loop
        // below reaches the item.
        if (int64_t(L.First_Item) + L.Item_Num > int64_t(items.size())) return Damage("データ項目の範囲が正しくありません。");
        // Has to follow Convert_Items: the flags are worked out from the Data_Type set there and
        // replace the Mode_Enable text copied from the staging item.
        for (int32_t j = 0; j < L.Item_Num; ++j) Set_DataItem_Mode_Enable(ad, Li, j);
    }
    return true;
}

// The header and the counts.
void Old_Reader::Convert_Header(Data_Header& h, Data_Totals& t) {
    h.Comment = comment, h.UserPoint_Num = user_points, h.Layer_Num = layer_num, h.Current_Layer = current_layer;
    h.Map_File = map_name, h.OverLay_Set_Num = int32_t(overlays.size()), h.Current_OverLay_Set = current_overlay;
    h.Series_Set_Num = int32_t(series_sets.size()), h.Current_Series_Set = current_series, h.Map_Attached = false;
    // Mode 1 ends up as Per_Layer too; Convert_Layers looks at display_mode again to tell it from
    // the other per-layer modes.
    h.Total_Mode = display_mode == 2   ? Total_Display::Overlay
                   : display_mode == 3 ? Total_Display::Series
                                       : Total_Display::Per_Layer;
    // An index out of range falls back to 0 instead of failing the conversion. For the two set
    // indexes max(…, 1) lets 0 stand even when there are no sets, which matches the spare element
    // Convert_Arrays adds to those lists.
    if (h.Current_Layer < 0 || h.Current_Layer >= h.Layer_Num) h.Current_Layer = 0;
    if (h.Current_OverLay_Set < 0 || h.Current_OverLay_Set >= std::max(h.OverLay_Set_Num, 1)) h.Current_OverLay_Set = 0;
    if (h.Current_Series_Set < 0 || h.Current_Series_Set >= std::max(h.Series_Set_Num, 1)) h.Current_Series_Set = 0;
    // These are the true counts, without the spare elements. The graph, trip and label totals
    // depend on the layer kinds and are added by Convert_Layers.
    t.Double_Cell_Num = int32_t(cells.size()), t.DataItem_Num = int32_t(items.size());
    t.OverLay_Entry_Num = int32_t(entries.size()), t.Series_Entry_Num = int32_t(series_entries.size());
    t.Synthetic_Num = int32_t(synthetics.size()), t.Class_Num = int32_t(classes.size());
    t.LayerObject_Num = int32_t(objects.size()), t.Curve_Num = int32_t(curves.size());
    t.Missing_Num = int32_t(missing.size()), t.Picture_Num = int32_t(pictures.size());
}

// The view of the output window.
void Old_Reader::Convert_View() {
    Data_File_Output& o = set->Output;
    Screen_View& view = o.Map_View;
    view.Print_Window_Pos = place;
    // The staging model holds a single rectangle, so the visible part, the map extent and the view
    // all start out equal.
    view.Visible_Rect = view.Map_Extent = view.View_Rect = rect;
    view.Margin_Left = margins[0], view.Margin_Top = margins[1], view.Margin_Right = margins[2];
    view.Margin_Bottom = margins[3];
    o.Base_Size = base_size;
}

// The output settings: legend, scale bar, title, compass, frame, missing
// values, trip style, background image.
void Old_Reader::Convert_Accessories() {
    Data_File_Output& o = set->Output;
    Accessory_Setting& a = o.Map_Accessory;
    // Resetting first means that a setting not assigned below has the default of its struct.
    a = Accessory_Setting{};
    a.Acc_Base = view_flag, a.Comma_Flag = 0;
    a.View_3D = {0, lead[0], lead[1], lead[2], lead[3]};
    LegendStyle_Setting& ls = a.Legend_Style;
    ls.Visible = legend.a, ls.Position_Num = legend.Position_Num;
    ls.Font = Conv_Font(legend.Font), ls.Background = Conv_Tile(legend.Back), ls.Frame_Line = Conv_Line(legend.Frame, true, true);
    ls.Class_Legend = {Conv_Line(legend.b, true, true), legend.c, 1.0f, -1, 0};
    ls.Symbol_Legend = {legend.d, legend.Positive, legend.Negative, Conv_Line(legend.g), legend.Per_Symbol};
    // One "1" per line kind of the map, so 3 kinds give "111" and all of them appear in the legend
    // text. A negative count is raised to 0, since the cast to size_t would turn it into a huge
    // length.
    ls.LineKind_Legend = {legend.i, std::string(std::size_t(std::max(map.Current_Map_Info.LineKind_Num, 0)), '1'), 0, legend.j};
    ls.LineKind_Background = Conv_Tile(legend.k), ls.LineKind_Frame_Line = Conv_Line(legend.l, true, true);
    ls.Pie_Legend_Shape = 0;
    a.Scale_Bar.Visible = acc1.Shown, a.Scale_Bar.X = acc1.X, a.Scale_Bar.Y = acc1.Y, a.Scale_Bar.Font = Conv_Font(acc1.Font);
    a.Scale_Bar.Bar_Style = 0, a.Scale_Bar.Auto = -1, a.Scale_Bar.Distance = 0, a.Scale_Bar.Divisions = 2;
    a.Scale_Bar.Background = P.Default_Tile_Pattern;
    a.Scale_Bar.Background.Line = Set_LinePattern_Color(a.Scale_Bar.Background.Line, Old_White);
    a.Scale_Bar.Frame_Line = P.Default_Line_Pattern;
    a.Title.Visible = acc2.Shown, a.Title.X = acc2.X, a.Title.Y = acc2.Y;
    a.Title.Font = Conv_Font_Framed(acc2.Font, acc2.Flag, acc2.Back, acc2.Frame);
    Compass_Setting& cs = a.Compass;
    cs.Visible = compass.Shown != 0, cs.X = compass.X, cs.Y = compass.Y;
    cs.Mark = P.Default_Mark_Info;
    // The stored compass shapes count from 0 while their marks begin at shape 7, so stored shape 2
    // becomes mark 9.
    cs.Mark.Shape = int16_t(compass.Shape + 7);
    cs.Mark.Fill.Line = Set_LinePattern_Color(cs.Mark.Fill.Line, 0);
    cs.Mark.Frame = Conv_Line(compass.Frame);
    cs.Mark.Font.Size = compass.Size;
    // An infinite or NaN angle becomes 0, because converting such a value to an integer is
    // undefined. The rounded angle turns both the mark and the direction letters, which keeps them
    // in step.
    const int32_t north = int32_t(std::nearbyint(std::isfinite(map.Current_Map_Info.North_Angle) ? map.Current_Map_Info.North_Angle : 0.0f));
    cs.Mark.Font.Angle = north;
    cs.Direction_Text = {"", "", "", ""};
    cs.Font = P.Default_Font_Info;
    cs.Font.Angle = north;
    a.Map_Frame.Frame_Line = Conv_Line(block_a_line, block_a1 != 0, true);
    a.Map_Frame.Background = Conv_Tile(block_a_fill1, block_a2 != 0);
    a.Map_Frame.Object_Inner = Conv_Tile(block_a_fill2, block_a2 != 0);
    MissingLegend_Setting& ml = a.Missing_Legend;
    // The four marks come from two stored marks and one text. Slot 2 is the text mark, built on
    // the default mark with its fill line in the font colour; slot 3 repeats slot 1 and so must be
    // set after it.
    ml.Show = miss.Shown, ml.Word = miss.Label, ml.Paint_Fill = Conv_Tile(miss.Fill1), ml.Hatch_Fill = Conv_Tile(miss.Fill2);
    ml.Marks[0] = Conv_Mark(miss.Mark1), ml.Marks[1] = Conv_Mark(miss.Mark2);
    ml.Marks[2] = P.Default_Mark_Info;
    ml.Marks[2].Word = miss.Text, ml.Marks[2].Font = Conv_Font(miss.Font);
    ml.Marks[2].Fill.Line = Set_LinePattern_Color(ml.Marks[2].Fill.Line, miss.Font.Color);
    ml.Marks[3] = ml.Marks[1];
    ml.Label_Text = miss.Label2;
    ml.Line = P.Default_Line_Pattern;
    a.Symbol_Line = {block_b, Conv_Line(block_b_line)};
    const Old_Trip_Style& c = block_c;
    TripStyle_Setting& ts = a.Trip_Style;
    ts.Stay_Line = Conv_Line(c.L1), ts.Move_Line = Conv_Line(c.L2), ts.Path_Height = c.Path_Height, ts.Frame = c.Frame;
    ts.Frame_Line = Conv_Line(c.L3, true, true), ts.Time_Legend_Position = c.Legend_Position;
    ts.Time_Legend_Font = Conv_Font(c.Font), ts.Start_End_Marks = c.Start_End, ts.Start_Mark = Conv_Mark(c.M1);
    ts.End_Mark = Conv_Mark(c.M2), ts.Ground_Stay_Points = c.Ground_Stay, ts.Ground_Move_Lines = c.Ground_Move;
    ts.Ground_Point_Mark = Conv_Mark(c.M3), ts.Ground_Line = Conv_Line(c.L4), ts.Overlap_Shift = c.Overlap;
    ts.Vertical_Lines = c.Vertical, ts.Vertical_Line = Conv_Line(c.L5);
    a.Point_Paint_Order = closing_int, a.Dummy_In_Extent = closing_flag;
    // From here to the class boundary the values are fixed starting values, not taken from the
    // staging model.
    a.Map_Visible = -1;
    a.Keiisen = {0, 0, 1.0f, 1.0f, P.LinePattern_Preset[2]};
    a.Thinning = {0, 0, 0, 0};
    a.OverLay_Title_F = -1, a.OverLay_Title_Width = 30.0f;
    // Timing is read after the reset at the top, so it is the value that Accessory_Setting{}
    // gives. It is carried over the second reset, which would otherwise put BackImage_Setting's
    // own default in its place.
    const int32_t timing = a.Back_Image.Timing;
    a.Back_Image = BackImage_Setting{};
    a.Back_Image.Show = 0, a.Back_Image.Kind = 7, a.Back_Image.Transparency = 50, a.Back_Image.Timing = timing;
    a.Class_Boundary = {0, P.LinePattern_Preset[6]};
    o.Legend_Positions = legend.Positions;
    // Kept as long as Legend_Positions, entry for entry; false marks each place as a stored one
    // rather than a default.
    o.Legend_Default_Places.assign(o.Legend_Positions.size(), false);
}

// The arrays of the attribute model, sized by the staging model.
void Old_Reader::Convert_Arrays(const Data_Header& h, const Data_Totals& t) {
    Attribute_Data& ad = set->Attr;
    Data_File_Output& o = set->Output;
    const std::size_t groups = Object_Groups();
    // The set was made empty by Convert: nothing to clear first.
    ad.Data_Info = h;
    // Stored without the three dataset totals, which Convert_Layers writes back once it has summed
    // them.
    ad.Data_Count = t;
    // Most lists get one element more than their count, so element 0 exists even when the list is
    // empty: 3 layers give 4 elements. Loops must therefore run to the counts in Data_Info and
    // Data_Count, not to size(). ObjectKind_Mark has no spare and is exactly as long as the number
    // of object groups.
    ad.Layers.assign(std::size_t(layer_num) + 1, Layer_Data{});
    ad.OverLay_Sets.assign(overlays.size() + 1, OverLay_Set{});
    ad.Series_Sets.assign(series_sets.size() + 1, Series_Set{});
    ad.ObjectKind_Mark.assign(groups, Mark_Info{});
    ad.Double_Cells.assign(cells.size() + 1, 0.0);
    ad.Classes.assign(classes.size() + 1, Class_Data{});
    ad.OverLay_Stack.assign(entries.size() + 1, OverLayDataSet{});
    ad.Series_Stack.assign(series_entries.size() + 1, SeriesDataSet{});
    ad.Curve_Stack.assign(curves.size() + 1, Curve_Entry{});
    ad.Synthetic_Objects.assign(synthetics.size() + 1, SyntheticObject{});
    ad.Layer_Objects.assign(objects.size() + 1, Layer_Object{});
    ad.Data_Items.assign(items.size() + 1, Data_Item{});
    ad.Missing_List.assign(missing.size() + 1, 0);
    ad.Search_Condition_Sets.assign(1, Search_Condition_Set{});
    ad.Search_Condition_Stages.assign(1, {});
    ad.Search_Conditions.assign(1, {});
    o.Screen_Setting_List.assign(1, Screen_Setting_Info{});
}

// The layers with their dummy objects and the dataset counts.
bool Old_Reader::Convert_Layers() {
    Attribute_Data& ad = set->Attr;
    // A working copy: the dataset totals go into it and it is stored again at the end, with the
    // other counts unchanged.
    Data_Totals t = ad.Data_Count;
    const std::size_t groups = Object_Groups();
    int32_t graph_total = 0, label_total = 0, trip_total = 0;
    for (int32_t Li = 0; Li < layer_num; ++Li) {
        const Old_Layer& s = layers[std::size_t(Li)];
        Layer_Data& L = ad.Layers[std::size_t(Li)];
        // The kind decides below which datasets the layer gets, so it is checked before any range
        // is given out.
        if (s.Kind < Layer_Point || s.Kind > Layer_Trip_Data) return Damage("レイヤ" + s.Name + "の種類が正しくありません。");
        // Ranges are handed out one after another from running totals. Two area layers with 2 and
        // 3 graph sets get First 0 and First 2, and the total becomes 5. Each layer up to
        // Layer_Area also gets exactly one label dataset. Trip layers count in a total of their
        // own, so one standing between two area layers leaves no gap in the graph sets.
        if (s.Kind <= Layer_Area) {
            L.Graph = {0, graph_total, s.Set_Num}, graph_total += s.Set_Num;
            L.Label = {0, label_total, 1}, label_total += 1;
        } else if (s.Kind == Layer_Trip_Data) {
            L.Trip = {0, trip_total, s.Set_Num}, trip_total += s.Set_Num;
        }
        L.Name = s.Name, L.Shape = s.Kind, L.Date = s.Date, L.Current_Item = s.Current_Item, L.First_Item = s.First_Item;
        L.Item_Num = s.Item_Num, L.Object_Num = s.Object_Num, L.First_Object = s.First_Object;
        L.First_Synthetic = s.First_Synthetic, L.Synthetic_Num = s.Synthetic_Num, L.Dummy_Num = s.Dummy_Num;
        L.Object_Mark = Conv_Mark(s.Mark);
        // Only display mode 1 asks for the kind's own display; with the other modes the layer
        // starts on a single item.
        L.Layer_Display_Type = display_mode == 1 ? (s.Kind == 3   ? Display_Single_Item
                                                    : s.Kind == 4 ? Display_Trip
                                                                  : Display_Graph)
                                                 : Display_Single_Item;
        // max(…, 1) keeps index 0 valid for a layer without items.
        if (L.Current_Item < 0 || L.Current_Item >= std::max(L.Item_Num, 1)) L.Current_Item = 0;
        L.Dummy_Group.assign(groups, false);
        // The flag list may be shorter or longer than the number of groups; groups without a
        // stored flag stay false and surplus flags are ignored.
        for (std::size_t g = 0; g < groups && g < s.Group_Flags.size(); ++g) L.Dummy_Group[g] = s.Group_Flags[g];
        L.Dummy_Clip = false;
        // Checked before the loop below indexes dummies, again with a 64-bit sum so that large
        // values cannot wrap.
        if (int64_t(s.First_Dummy) + s.Dummy_Num > int64_t(dummies.size()) || s.First_Dummy < 0)
            return Damage("レイヤ" + s.Name + "のダミーオブジェクトの範囲が正しくありません。");
        L.Dummy_Objects.assign(std::size_t(s.Dummy_Num), Dummy_Object{});
        for (int32_t k = 0; k < s.Dummy_Num; ++k) {
            const Old_Dummy& d = dummies[std::size_t(s.First_Dummy + k)];
            Dummy_Object& x = L.Dummy_Objects[std::size_t(k)];
            x.Object_Number = d.Number, x.Name = d.Name;
            // A dummy whose number is not an object of the map keeps its number and name, and its
            // Point stays as Dummy_Object{} left it. Otherwise the centre is looked up for the
            // layer's date, since an object's shape may differ from time to time.
            if (d.Number >= 0 && d.Number < map.Current_Map_Info.Object_Num)
                Get_CenterPoint_at_Time(map, d.Number, s.Date, x.Point.X, x.Point.Y);
        }
    }
    t.Graph_DataSet_Num = graph_total, t.Trip_DataSet_Num = trip_total, t.Label_DataSet_Num = label_total;
    ad.Data_Count = t;
    // These lists can be sized only now that the totals are known; Convert_DataSets fills them by
    // the First values given out above.
    ad.Graph_DataSets.assign(std::size_t(graph_total) + 1, GraphDataSet{});
    ad.Trip_DataSets.assign(std::size_t(trip_total) + 1, TripDataSet{});
    ad.Label_DataSets.assign(std::size_t(label_total) + 1, LabelDataSet{});
    return true;
}

// The line kinds, the object group symbols and the synthetic objects.
void Old_Reader::Convert_Lists() {
    Attribute_Data& ad = set->Attr;
    const std::size_t groups = Object_Groups();
    // This changes the map, not the attribute model. Only the first pattern of a line kind is
    // replaced, and one is made if the kind has none; kinds beyond either list are left as they
    // are.
    for (std::size_t k = 0; k < linekinds.size() && k < map.LineKind_Data.size(); ++k) {
        Line_Kind& lk = map.LineKind_Data[k];
        if (lk.Pattern.empty()) lk.Pattern.resize(1);
        lk.Pattern[0] = Conv_Line(linekinds[k].Line);
    }
    // Marks per group are read only when v is 1263. In other cases, and for groups past the end of
    // that list, the single group_mark serves.
    for (std::size_t g = 0; g < groups; ++g)
        ad.ObjectKind_Mark[g] = Conv_Mark(v == 1263 && g < group_marks.size() ? group_marks[g] : group_mark);
    for (std::size_t k = 0; k < synthetics.size(); ++k) {
        const Old_Synthetic& s = synthetics[k];
        SyntheticObject& x = ad.Synthetic_Objects[k];
        x.Object_Group = s.A, x.Member_Num = s.Member_Num, x.Name = s.Name, x.Start_Date = s.B, x.End_Date = s.C;
        x.X = s.X, x.Y = s.Y, x.Shape = s.Flag, x.Box = s.Box;
        x.Members.resize(std::size_t(s.Member_Num));
        // The members of all synthetic objects lie in one staging list; each object takes the
        // stretch of Member_Num entries from First_Member and from here on holds its own copy.
        for (int32_t j = 0; j < s.Member_Num; ++j) {
            const Old_Member& m = members[std::size_t(s.First_Member + j)];
            x.Members[std::size_t(j)] = {m.Number, m.Name, m.Flag != 0};
        }
    }
}

// The overlay and series entries, the classes, the layer objects, the curves
// // and the missing-value list.
void Old_Reader::Convert_Records() {
    Attribute_Data& ad = set->Attr;
    // overlay and series entries: kind and mode
    auto map_kind = [&](const Old_Entry& e, Total_Display& display, int32_t& second, Solo_Mode& third) {
        // Splits the stored kind and mode into display, second and third, and writes only the
        // outputs the kind needs. The others, and all three for an unknown kind, keep what the
        // caller put there, so the caller must have set them first.
        if (e.Kind == 0) {
            display = Total_Display::Per_Layer;
            // The stored modes count labels among the solo modes, while here labels are a display
            // type of their own. Paint merely fills the mode field.
            if (e.Mode == Old_Label_Mode)
                second = Display_Label, third = Solo_Mode::Paint;
            else
                second = Display_Single_Item, third = Stored_Solo_Mode(e.Mode);
        } else if (e.Kind == 1) {
            display = Total_Display::Per_Layer;
            // Graphs and trips share kind 1, and the kind of the layer tells them apart. The range
            // test comes first because the entry's layer number has not been checked; a number out
            // of range counts as a graph.
            const bool trip = e.Layer >= 0 && e.Layer < layer_num && layers[std::size_t(e.Layer)].Kind == Layer_Trip_Data;
            second = trip ? Display_Trip : Display_Graph;
        } else if (e.Kind == 2) {
            display = Total_Display::Overlay;
        } else if (e.Kind == 3) {
            display = Total_Display::Series;
        }
    };
    for (std::size_t k = 0; k < overlays.size(); ++k)
        ad.OverLay_Sets[k] = {overlays[k].Title, overlays[k].Num, overlays[k].First, overlays[k].Always != 0};
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const Old_Entry& e = entries[k];
        OverLayDataSet& x = ad.OverLay_Stack[k];
        x.Layer = e.Layer, x.Item_or_Set = e.Number, x.Legend = e.Shown != 0;
        // Starting values for map_kind. An overlay entry has no field for display, so that result
        // is dropped and just the display type and the mode are kept.
        Total_Display display = Total_Display::Per_Layer;
        int32_t kind = 0;
        Solo_Mode mode = Solo_Mode::Paint;
        map_kind(e, display, kind, mode);
        x.Kind = kind, x.Mode = mode;
    }
    for (std::size_t k = 0; k < series_sets.size(); ++k)
        ad.Series_Sets[k] = {series_sets[k].Title, series_sets[k].Num, series_sets[k].First};
    for (std::size_t k = 0; k < series_entries.size(); ++k) {
        const Old_Entry& e = series_entries[k];
        SeriesDataSet& x = ad.Series_Stack[k];
        x.Layer = e.Layer, x.Item = e.Number;
        // Kind means something else here than in an overlay entry: it takes the Total_Display, and
        // the display type goes to Display_Type.
        map_kind(e, x.Kind, x.Display_Type, x.Mode);
    }
    for (std::size_t k = 0; k < classes.size(); ++k) {
        const Old_Class& s = classes[k];
        Class_Data& x = ad.Classes[k];
        x.Lower_Value = s.Lower, x.Name = s.Name, x.Color = s.Color, x.Tile = Conv_Tile(s.Hatch), x.Line = Conv_Line(s.Line);
        x.Mark = P.Default_Mark_Info;
        // The class mark is a text mark on the default mark: kind 1 shows Word, and the frame
        // takes the colour of the letters.
        x.Mark.Kind = 1, x.Mark.Word = s.Text, x.Mark.Font = Conv_Font(s.Font);
        x.Mark.Frame = Set_LinePattern_Color(x.Mark.Frame, s.Font.Color);
    }
    for (std::size_t k = 0; k < objects.size(); ++k) {
        const Old_Object& s = objects[k];
        Layer_Object& x = ad.Layer_Objects[k];
        x.Name = s.Name, x.Symbol_Point = x.Label_Point = {s.X, s.Y};
        // Numbers of -100 and below stand for synthetic objects, counted downwards: -100 is
        // synthetic object 0 and -103 is 3. The negation is done in 64 bits because the lowest
        // int32_t has no positive counterpart.
        if (s.Number <= -100)
            x.Object_Number = int32_t(-int64_t(s.Number) - 100), x.Kind = Layer_Object_Kind::Synthetic_Object;
        else
            x.Object_Number = s.Number, x.Kind = Layer_Object_Kind::Map_Object;
        x.URL_Name = s.URL_Name, x.URL_Address = s.URL_Address;
    }
    for (std::size_t k = 0; k < curves.size(); ++k) {
        const Old_Curve& s = curves[k];
        // Two stored points become one, halfway between them: X1 2 and X2 6 give 4.
        ad.Curve_Stack[k] = {s.Layer, s.Object, s.Item, (s.X1 + s.X2) / 2, (s.Y1 + s.Y2) / 2};
    }
    std::copy(missing.begin(), missing.end(), ad.Missing_List.begin());
}

// The graph, label and trip datasets of the layers.
void Old_Reader::Convert_DataSets() {
    Attribute_Data& ad = set->Attr;
    for (int32_t Li = 0; Li < layer_num; ++Li) {
        const Old_Layer& s = layers[std::size_t(Li)];
        const Layer_Data& L = ad.Layers[std::size_t(Li)];
        if (s.Kind == Layer_Trip_Data) {
            for (int32_t j = 0; j < s.Set_Num; ++j) {
                // Source and target use different starts: First_Set points into the common staging
                // list, L.Trip.First into the trip datasets alone. Convert_Layers must have set
                // the latter.
                const Old_Set& g = sets[std::size_t(s.First_Set + j)];
                TripDataSet& x = ad.Trip_DataSets[std::size_t(L.Trip.First + j)];
                x.Title = g.Title, x.Graph_Mode = Stored_Trip_Graph(g.Type);
                x.Start_Time = g.Trip.Start, x.End_Time = g.Trip.End;
                // Mind the order of Fields: the definition has its item and drawing side by side
                // in 0 and 1, but stay and move keep their items in 2 and 3 and their drawings in
                // 4 and 5.
                x.Definition_Item = g.Trip.Fields[0], x.Definition_Drawing = Stored_Trip_Drawing(g.Trip.Fields[1]);
                x.Stay_Item = g.Trip.Fields[2], x.Move_Item = g.Trip.Fields[3];
                x.Stay_Drawing = Stored_Trip_Drawing(g.Trip.Fields[4]);
                x.Move_Drawing = Stored_Trip_Drawing(g.Trip.Fields[5]);
                x.Subject_Limit = g.Trip.Limit != 0, x.Subjects = g.Trip.Subjects;
            }
        } else if (s.Kind <= Layer_Area) {
            for (int32_t j = 0; j < s.Set_Num; ++j) {
                const Old_Set& g = sets[std::size_t(s.First_Set + j)];
                GraphDataSet& x = ad.Graph_DataSets[std::size_t(L.Graph.First + j)];
                x.Title = g.Title, x.Graph_Kind = Stored_Graph_Type(g.Type), x.Item_Num = g.Item_Num, x.Item = g.Items;
                for (int k = 0; k < 12; ++k) x.Item_Tile[std::size_t(k)] = Conv_Tile(g.Fills[std::size_t(k)]);
                // Both setting groups, A and B, are copied whatever the graph type, so switching
                // the type later finds the stored values.
                x.Size_Mode = g.A.a, x.Max_Size = g.A.b, x.Legend_Value = {g.A.c[0], g.A.c[1], g.A.c[2]};
                x.Share_Line = Conv_Line(g.A.Line), x.Band_Ratio = g.A.d, x.Band_Direction = g.A.e;
                x.Share_Settings = {g.A.f, g.A.g}, x.Share_Text = g.A.Text, x.Band_Flag = g.A.h;
                x.Max_Value_Mode = g.A.i, x.Max_Value = g.A.j;
                x.Value_Size = g.B.a, x.Value_Line = Conv_Line(g.B.Line_A), x.Value_Ratio = g.B.b;
                // The stored order is maximum, minimum, interval.
                x.Axis_Max = g.B.c[0], x.Axis_Min = g.B.c[1], x.Axis_Interval = g.B.c[2], x.Value_Text = g.B.Text;
                x.Bar_Flag = g.B.Flag, x.Frame_Tile = Conv_Tile(g.B.Fill_B), x.Frame_Line = Conv_Line(g.B.Line_B, true, true);
            }
            // Label datasets are not converted but set up with defaults. Index 0 is the single one
            // that Convert_Layers reserved for this layer.
            Init_LabelDataSet(ad, P, Li, 0);
        }
    }
}

// The data items with their mode settings, and the cells.
void Old_Reader::Convert_Items() {
    Attribute_Data& ad = set->Attr;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Old_Item& s = items[i];
        Data_Item& x = ad.Data_Items[i];
        x.Title = s.Title, x.Unit = s.Unit, x.Max_Value = s.Max, x.Min_Value = s.Min, x.Average = s.Average;
        x.Std_Dev = s.Std_Dev, x.Sum = s.Sum, x.Range = s.Range, x.Valid_Num = s.Valid, x.Missing_Num = s.Missing;
        // The First values carry over unchanged because classes, missing values and cells are
        // copied one for one in their staging order. Sorting or dropping entries in any of those
        // lists would break them.
        x.Class_Num = s.Class_Num, x.First_Class = s.First_Class, x.First_Missing = s.First_Missing, x.First_Cell = s.First_Cell;
        x.Data_Type = s.Kind == -1 ? Data_Category : Data_Numeric;
        // All cells go into Double_Cells, hence the one storage type for every item.
        x.Storage_Type = Storage_Double, x.Class_Method = 0, x.Mode_Enable = s.Mode_Enable;
        // An item stored in label mode falls back to Paint, as labels are no Solo_Mode here.
        x.Mapping_Mode = s.Mode == Old_Label_Mode ? Solo_Mode::Paint : Stored_Solo_Mode(s.Mode);
        Mode_Settings& m = x.Settings;
        m.Paint_Settings = {s.Paint[0], s.Paint[1], s.Paint[2], s.Paint_Flag};
        MarkSize_Setting& ms = m.Size_Settings;
        ms.Negative_Tile = Negative_Tile(s.Size_Negative), ms.Max_Value_Mode = s.Size_Flag, ms.Max_Value = s.Size_Full;
        ms.Legend_Value = s.Size_Legend, ms.Mark = Conv_Mark(s.Size_Mark);
        // Inner data stays on only if the item has no negative values: a minimum of 0 keeps it, a
        // minimum of -2 turns it off.
        ms.Inner_Data = {s.Inner_On != 0 && !(s.Min < 0), s.Inner_Item, 0};
        MarkBlock_Setting& mb = m.Count_Settings;
        mb.Negative_Tile = Negative_Tile(s.Count_Negative), mb.Value = s.Count_Value, mb.Arrangement = s.Count_A;
        mb.Remainder = s.Count_B, mb.Mark = Conv_Mark(s.Count_Mark), mb.Inner_Data = {}, mb.Overlap = 0;
        Contour_Setting& cs2 = m.Contour_Settings;
        cs2.Kind = Stored_Isoline_Kind(s.Contour_1), cs2.Inside_Only = s.Contour_Area != 0,
        cs2.Spline = s.Contour_Flag != 0, cs2.Density = s.Contour_2;
        Contour_Line_Set& cl = cs2.Lines;
        cl.Lower = s.Lines[0], cl.Interval = s.Lines[1], cl.Upper = s.Lines[2], cl.Line = Conv_Line(s.Line_Style);
        cl.Emphasis_Lower = s.Index[0], cl.Emphasis_Interval = s.Index[1], cl.Emphasis_Upper = s.Index[2];
        cl.Emphasis_Line = Conv_Line(s.Index_Style), cl.Strong_Value = s.Extra, cl.Strong_Value_Type = s.Extra_Type;
        cl.Strong_Line = Conv_Line(s.Extra_Style);
        cs2.Single_Value = s.Values, cs2.Single_Value_Type = s.Value_Types;
        for (int k = 0; k < 10; ++k) cs2.Single_Line[std::size_t(k)] = Conv_Line(s.Value_Styles[std::size_t(k)]);
        m.Line_Settings.Origin_Layer = s.Origin_Layer, m.Line_Settings.Origin_Object = s.Origin_Object;
        m.Line_Settings.Arrow = Arrow_Info{};
        // The one stored flag becomes an arrow head at the end of the line; the rest of the arrow
        // keeps the defaults of Arrow_Info{}.
        m.Line_Settings.Arrow.End_On = s.Line_Flag != 0;
        m.ClassMark_Settings = {};
        // The turn settings are filled with fixed values, so every item has a usable mark and turn
        // value if this mode is chosen later.
        m.Turn_Settings.Direction = 0;
        m.Turn_Settings.Mark = P.Default_Mark_Info;
        m.Turn_Settings.Mark.Shape = 14, m.Turn_Settings.Mark.Fill.Back_On = true, m.Turn_Settings.Mark.Font.Size = 5.0f;
        m.Turn_Settings.Turn_Value = 360.0, m.Turn_Settings.Inner_Data = {};
    }
    std::copy(cells.begin(), cells.end(), ad.Double_Cells.begin());
}

// The figures and the pictures.
void Old_Reader::Convert_Figures() {
    Attribute_Data& ad = set->Attr;
    Data_File_Output& o = set->Output;
    Accessory_Setting& a = o.Map_Accessory;
    Screen_View& view = o.Map_View;
    Figure_Lists& f = o.Figures;
    a.Fig_Counts = fc;
    f.Fig_Index.assign(f_index.begin(), f_index.end());
    // The spare last element, as in the arrays of Convert_Arrays; the point lists below get theirs
    // the same way after being copied.
    f.Fig_Index.push_back({});
    view.Size_Factor = 1;
    f.Fig_Text.assign(f_text.size() + 1, Fig_Text_Info{});
    for (std::size_t k = 0; k < f_text.size(); ++k) {
        const Old_Fig_Text& s = f_text[k];
        Fig_Text_Info& x = f.Fig_Text[k];
        x.Text = s.Text, x.Individual = 0;
        x.Font = Conv_Font_Framed(s.Font, s.Flag, s.Back, s.Frame);
        // The stored place is the top-left corner; the centre is kept, to the
        // right and below (map Y grows downwards, as on the screen): lines
        // one text height high, a byte of text half a height wide.
        const float hgt = base_size * s.Font.Size / 100.0f;
        std::size_t widest = 0, lines = 1, run = 0;
        // The width is counted in Shift-JIS bytes, where a full-width character takes two bytes
        // and an ASCII letter one, just as their widths on the screen relate. UTF-8 bytes would
        // make Japanese text too wide.
        const std::string sj = Utf8_to_Sjis_Lenient(s.Text);
        // Finds the longest line in bytes and the number of lines. Testing single bytes works
        // because the second byte of a Shift-JIS character is never as low as a line break. An
        // empty text counts as one line.
        for (std::size_t q = 0; q < sj.size(); ++q) {
            if (sj[q] == '\n') ++lines, run = 0;
            else if (sj[q] != '\r') widest = std::max(widest, ++run);
        }
        char buf[32];
        // Half the width is widest × hgt / 2 / 2. With hgt 10, a line of two full-width characters
        // has 4 bytes, is 20 wide and moves the centre by 10. Nine significant digits are enough
        // to bring a float back unchanged from text.
        std::snprintf(buf, sizeof buf, "%.9g", double(s.X + hgt * float(widest) / 4.0f));
        x.X_List = buf;
        // Half the height: two lines at hgt 10 move the centre down by 10.
        std::snprintf(buf, sizeof buf, "%.9g", double(s.Y + hgt * float(lines) / 2.0f));
        x.Y_List = buf;
    }
    f.Fig_Line.assign(f_line.size() + 1, Fig_Line_Info{});
    for (std::size_t k = 0; k < f_line.size(); ++k) {
        const Old_Fig_Line& s = f_line[k];
        Fig_Line_Info& x = f.Fig_Line[k];
        x.Point_Num = s.a, x.First_Point = s.b;
        x.Arrow = P.Default_Arrow_Info;
        // The stored arrow value is a pair of bits: 1 for the end, 2 for the start, so 3 puts
        // heads on both.
        x.Arrow.Start_On = (s.c & 2) != 0, x.Arrow.End_On = (s.c & 1) != 0;
        x.Fill = s.e, x.Spline = s.f;
        x.Bounds = {s.Box[0], s.Box[1], s.Box[2], s.Box[3]};
        x.Line_Pat = Conv_Line(s.Line), x.Fill_Tile = Conv_Tile(s.Fill);
    }
    f.Fig_Line_Points = f_line_points;
    f.Fig_Line_Points.push_back({});
    f.Fig_Circle.assign(f_circle.size() + 1, Fig_Circle_Info{});
    for (std::size_t k = 0; k < f_circle.size(); ++k) {
        const Old_Fig_Circle& s = f_circle[k];
        Fig_Circle_Info& x = f.Fig_Circle[k];
        x.X = s.S[0], x.Y = s.S[1], x.Radius_Red = s.S[2], x.Radius_Blue = s.S[3], x.Angle = s.S[4];
        x.Center_Mark_On = s.a, x.Center_Mark = Conv_Mark(s.Mark), x.Line_Pat = Conv_Line(s.Line);
        x.Fill_Tile = Conv_Tile(s.Fill, s.b != 0);
    }
    f.Fig_Point.assign(f_point.size() + 1, Fig_Point_Info{});
    for (std::size_t k = 0; k < f_point.size(); ++k) {
        const Old_Fig_Point& s = f_point[k];
        Fig_Point_Info& x = f.Fig_Point[k];
        x.Point_Num = s.a, x.First_Point = s.b, x.Mark = Conv_Mark(s.Mark), x.Caption = "";
        x.Caption_Font = P.Default_Font_Info, x.Legend_On = 0;
        // The point legend is off, but gets the middle of the view rectangle as its place so that
        // it appears inside the map when turned on.
        x.Legend_X = (rect.X1 + rect.X2) / 2, x.Legend_Y = (rect.Y1 + rect.Y2) / 2;
    }
    f.Fig_Point_Points = f_point_points;
    f.Fig_Point_Points.push_back({});
    ad.Picture_List.assign(pictures.size() + 1, Picture_Info{});
    o.Picture_Pixels = pixels;
    f.Fig_Image.assign(f_image.size() + 1, Fig_Image_Info{});
    for (std::size_t k = 0; k < f_image.size(); ++k) {
        // Image figure k owns picture k, so pictures must be at least as long as f_image. The
        // colour settings follow the copy, which would otherwise overwrite them.
        Picture_Info& p = ad.Picture_List[k];
        p = pictures[k];
        p.Transparent = false, p.Inner_Color_On = false, p.Transparent_Color = Old_White, p.Inner_Color = Old_White;
        const Old_Fig_Image& s = f_image[k];
        Fig_Image_Info& x = f.Fig_Image[k];
        x.Under_Map = s.Flag, x.Border_Line = Conv_Line(s.Frame, true, true), x.Picture = int32_t(k);
        x.Inner_Color_On = 0, x.Inner_Color = Old_White, x.Angle = 0;
        const float w = float(p.Width), hh = float(p.Height);
        // S is the picture's width in map units, its size being a percentage of base_size:
        // base_size 200 and Size 10 give 20.
        const float S = base_size * s.Size / 100.0f;
        // Height over width; a picture of zero width counts as square, which avoids a division by
        // zero.
        const float ratio = w > 0 ? hh / w : 1.0f;
        // Moves from the stored top-left corner to the centre. With S 20 and a picture of 100 × 50
        // the ratio is 0.5, so the centre lies 10 to the right and 5 below.
        x.X = s.X + S / 2, x.Y = s.Y + ratio * S / 2;
        // The stored size measures the width, the new one the longer side. A 50 × 100 picture of
        // size 10 becomes size 20; a wide or square one keeps its size.
        x.Size = w < hh && w > 0 ? s.Size * hh / w : s.Size;
    }
}

}  // namespace old_data
