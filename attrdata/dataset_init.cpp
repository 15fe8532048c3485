/*
 * Fills the display settings of a new data set with starting values. Init_New_Data_Set goes
 * through the layers, and Init_Layer_DataSets gives each its range in the shared graph, label and
 * trip lists before the record at First + n is filled. The running counts in Data_Count tie this
 * together: a range starts at the current count, which then moves on, so First must be set before
 * a record is filled. Init_Print_Window_Pos stands apart and only works out a window placement.
 */
#include "attrdata/dataset_init.h"

#include <algorithm>

#include "attrdata/accessors.h"
#include "attrdata/mode_styles.h"
#include "mapdata/map_data.h"

namespace {

// Colour of the standard colour numbers 0..15.
int32_t Standard_Color(int32_t n) {
    static constexpr int32_t table[16] = {
        RGB_Color(0, 0, 0),       RGB_Color(0, 0, 128),   RGB_Color(0, 128, 0),   RGB_Color(0, 128, 128),
        RGB_Color(128, 0, 0),     RGB_Color(128, 0, 128), RGB_Color(128, 128, 0), RGB_Color(192, 192, 192),
        RGB_Color(128, 128, 128), RGB_Color(0, 0, 255),   RGB_Color(0, 255, 0),   RGB_Color(0, 255, 255),
        RGB_Color(255, 0, 0),     RGB_Color(255, 0, 255), RGB_Color(255, 255, 0), RGB_Color(255, 255, 255),
    };
    // Numbers outside the table are clamped: -1 gives black and 20 gives white.
    return table[std::clamp(n, 0, 15)];
}

// Makes index `index` of a dataset list exist, growing by 50 spare entries.
template <typename T> void Grow_List(std::vector<T>& list, int32_t index) {
    // An index already in the list changes nothing; index 3 in a list of 3 makes it 53 long. The
    // index must not be negative, as the cast would turn it into a huge size.
    if (static_cast<size_t>(index) >= list.size()) list.resize(static_cast<size_t>(index) + 50);
}

}  // namespace

void Init_LabelDataSet(Attribute_Data& ad, const Style_Presets& st, int32_t layer, int32_t n) {
    const int32_t k = ad.Layers[layer].Label.First + n;
    Grow_List(ad.Label_DataSets, k);
    // The reference is taken after Grow_List, because a resize can move the list and leave an
    // earlier reference dangling.
    LabelDataSet& s = ad.Label_DataSets[k];
    s.Title.clear();
    s.Mark_Flag = false;
    s.Mark = st.Default_Mark_Info;
    s.Mark.Font.Size = 1.0f;
    s.Max_Width = 10.0f;
    s.Data_Font = st.Default_Font_Info;
    s.Data_Font.Size = 2.0f;
    s.Unit_Flag = s.Data_Wrap = s.Data_Flag = s.Item_Name_Flag = true;
    s.Data_Items.clear();
    s.Name_Font = st.Default_Font_Info;
    s.Name_Font.Size = 2.0f;
    s.Name_Flag = s.Name_Wrap = true;
    // The dummy fonts are copies of the name font, so they are set after its size.
    s.Dummy_Font = s.Name_Font;
    s.Dummy_Flag = false;
    s.DummyGroup_Font = s.Name_Font;
    s.Name1_Priority = 1;
    s.DummyGroup_Flag = false;
    s.Name_Back = st.Blank_Tile_Pattern;
    s.Data_Back = st.Blank_Tile_Pattern;
    s.Frame_Line = st.Blank_Line_Pattern;
    s.Fringe = 0;
    s.Fringe_Color = RGB_Color(255, 255, 255);
}

void Init_GraphDataSet(Attribute_Data& ad, const Style_Presets& st, int32_t layer, int32_t n) {
    const int32_t k = ad.Layers[layer].Graph.First + n;
    Grow_List(ad.Graph_DataSets, k);
    GraphDataSet& g = ad.Graph_DataSets[k];
    g.Title.clear();
    g.Graph_Kind = Graph_Type::Share;
    g.Item_Num = 0;
    // For a trip data layer only the title, kind and item count are reset; the other fields keep
    // their values.
    if (ad.Layers[layer].Shape == Layer_Trip_Data) return;
    g.Item.fill(0);
    for (int32_t i = 0; i < 12; ++i) {
        Tile_Pattern t = st.Default_Tile_Pattern;
        // The colours run down from 15: item 0 is white, item 10 gets colour 5, and the last, item
        // 11, gets 0, black.
        t.Line = Set_LinePattern_Color_Width(t.Line, Standard_Color(i <= 10 ? 15 - i : 0), 0.0f);
        g.Item_Tile[i] = t;
    }
    g.Size_Mode = 1;
    g.Max_Size = 10.0f;
    g.Share_Line = st.Default_Line_Pattern;
    g.Band_Ratio = 0.5f;
    g.Band_Direction = 0;
    g.Share_Text.clear();
    g.Band_Flag = 0;
    g.Max_Value_Mode = 0;
    g.Value_Size = 10.0f;
    g.Value_Line = st.Default_Line_Pattern;
    g.Value_Ratio = 1.5f;
    g.Value_Text.clear();
    g.Bar_Flag = 0;
    g.Frame_Tile = st.Default_Tile_Pattern;
    g.Frame_Tile.Line = Set_LinePattern_Color(g.Frame_Tile.Line, RGB_Color(255, 255, 255));
    g.Frame_Tile.Back_On = true;
    g.Frame_Line = st.Default_Line_Pattern;
}

void Init_TripDataSet(Attribute_Data& ad, int32_t layer, int32_t n) {
    const int32_t k = ad.Layers[layer].Trip.First + n;
    Grow_List(ad.Trip_DataSets, k);
    TripDataSet& t = ad.Trip_DataSets[k];
    const Layer_Data& ly = ad.Layers[layer];
    // The time span covers items 1 and 2 together: ranges 540 to 600 and 530 to 620 give 530 to
    // 620. With fewer than three items it is 0 to 0.
    if (ly.Item_Num >= 3) {
        const Data_Item& a = Get_Item_Ref(ad, 1, layer);
        const Data_Item& b = Get_Item_Ref(ad, 2, layer);
        t.Start_Time = std::min(a.Min_Value, b.Min_Value);
        t.End_Time = std::max(a.Max_Value, b.Max_Value);
    } else {
        t.Start_Time = t.End_Time = 0;
    }
    t.Definition_Item = 0;
    t.Definition_Drawing = Trip_Drawing::Paint;
    t.Stay_Item = 1;
    t.Move_Item = 1;
    t.Stay_Drawing = Trip_Drawing::Paint;
    t.Move_Drawing = Trip_Drawing::Paint;
    t.Subject_Limit = false;
    t.Subjects.clear();
}

void Init_Layer_DataSets(Attribute_Data& ad, const Style_Presets& st, int32_t layer) {
    Layer_Data& ly = ad.Layers[layer];
    Data_Totals& c = ad.Data_Count;
    switch (ly.Shape) {
    case Layer_Point:
    case Layer_Line:
    case Layer_Area:
        // The new range is appended: if earlier layers took two graph sets, First is 2 and the
        // count becomes 3.
        ly.Graph.First = c.Graph_DataSet_Num;
        ly.Graph.Num = 1;
        c.Graph_DataSet_Num += 1;
        ly.Trip.First = 0;
        ly.Trip.Num = 0;
        ly.Label.First = c.Label_DataSet_Num;
        ly.Label.Num = 1;
        c.Label_DataSet_Num += 1;
        ly.Object_Mark = st.Default_Mark_Info;
        ly.Object_Mark.Font.Size = ly.Shape == Layer_Line ? 1.0f : 3.0f;
        Init_LabelDataSet(ad, st, layer, 0);
        Init_GraphDataSet(ad, st, layer, 0);
        break;
    case Layer_Trip_Definition:
        // A trip definition layer owns no sets, so its ranges are emptied and the counts stay.
        ly.Graph.First = ly.Graph.Num = 0;
        ly.Label.First = ly.Label.Num = 0;
        ly.Trip.First = ly.Trip.Num = 0;
        break;
    case Layer_Trip_Data:
        ly.Graph.First = ly.Graph.Num = 0;
        ly.Label.First = ly.Label.Num = 0;
        ly.Trip.First = c.Trip_DataSet_Num;
        ly.Trip.Num = 1;
        c.Trip_DataSet_Num += 1;
        ly.Object_Mark = st.Default_Mark_Info;
        ly.Object_Mark.Font.Size = 2.0f;
        Init_TripDataSet(ad, layer, 0);
        break;
    default: break;
    }
}

void Init_New_Data_Set(Attribute_Data& ad, const Attribute_Env& env) {
    const Style_Presets& st = env.Styles ? *env.Styles : Blank_Style_Presets();
    Data_Header& h = ad.Data_Info;
    h.Total_Mode = Total_Display::Per_Layer;
    h.Current_Layer = 0;
    h.Map_Attached = false;
    // The graph, label and trip counts go on from their present values; they are not zeroed here.
    for (int32_t L = 0; L < h.Layer_Num; ++L) {
        ad.Layers[L].Current_Item = 0;
        ad.Layers[L].Layer_Display_Type = Display_Single_Item;
        Init_Layer_DataSets(ad, st, L);
    }
    h.OverLay_Set_Num = 1;
    h.Current_OverLay_Set = 0;
    h.Series_Set_Num = 1;
    h.Current_Series_Set = 0;
    ad.Data_Count.OverLay_Entry_Num = 0;
    ad.Data_Count.Series_Entry_Num = 0;
    ad.Data_Count.Screen_Setting_Num = 0;
    // The lists are only made long enough for index 0; old sets further back remain but lie
    // outside the count of 1.
    if (ad.OverLay_Sets.empty()) ad.OverLay_Sets.resize(1);
    if (ad.Series_Sets.empty()) ad.Series_Sets.resize(1);
    ad.OverLay_Sets[0] = OverLay_Set{};
    ad.Series_Sets[0] = Series_Set{};
    // Without a map there are no groups and the mark list becomes empty.
    const int32_t groups = env.Map ? env.Map->Current_Map_Info.ObjectKind_Num : 0;
    ad.ObjectKind_Mark.assign(static_cast<size_t>(std::max(groups, 0)), st.Default_Mark_Info);
}

Print_Window_Position Init_Print_Window_Pos(const Rect_Data& request, const Output_Window_Metrics& m) {
    const float w = request.X2 - request.X1, h = request.Y2 - request.Y1;
    float W, H;
    // The area inside the window frame gets sides of 1 to 1.41. With a screen height of 1000,
    // chrome of 20 across and 40 down and a status bar of 20, a tall request gives W = 600 and H =
    // 60 + 580 * 1.41 = 877.8. A square request takes the wide branch.
    if (h > w) {
        W = 0.6f * m.Screen_Height;
        H = m.StatusBar_Height + m.Vertical_Chrome + (W - m.Horizontal_Chrome) * 1.41f;
    } else {
        H = 0.7f * m.Screen_Height;
        W = m.Horizontal_Chrome + (H - m.Vertical_Chrome) * 1.41f;
    }
    Print_Window_Position p;
    // Half the window size is taken from the screen centre, so a window larger than the screen
    // gets a negative position.
    p.Left = m.Screen_Width / 2 - W / 2;
    p.Top = m.Screen_Height / 2 - H / 2;
    p.Width = W;
    p.Height = H;
    return p;
}
