// The loaded attribute data: layers, their data items and rows, the classes of
// the items, the typed value cells, the missing-value list, the synthetic
// objects and the datasets of the multi-item mapping modes.
//
// Everything is plain records in one `Attribute_Data` value.  There is one
// program-wide instance, `Current_Attribute_Data`; every procedure takes the
// instance it works on, so tests build their own.
//
// Ranges: a layer owns the runs [First_Item, First_Item + Item_Num) of
// `Data_Items`, [First_Object, First_Object + Object_Num) of `Layer_Objects`
// and so on; an item owns Class_Num classes from First_Class, Missing_Num
// missing entries from First_Missing and one value cell per row of its layer
// from First_Cell in the cell array of its storage type.  The counts in
// `Data_Count` say how much of each array is in use; every array keeps at
// least one element, also when its count is 0.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "attrdata/mapping_modes.h"
#include "common/compact_text.h"
#include "common/comparison_codes.h"
#include "common/geometry.h"       // Point_Data, Rect_Data
#include "styles/style_records.h"  // Line_Pattern, Tile_Pattern, Mark_Info, Font_Info, Arrow_Info, Picture_Info

// A tagged value that is Empty, a number or a text.
using Data_Variant = std::variant<std::monostate, double, std::string>;

inline bool Variant_Is_Empty(const Data_Variant& v) { return std::holds_alternative<std::monostate>(v); }

// ---- codes ------------------------------------------------------------------

// Layer kinds (`Layer_Data::Shape`).
enum : int16_t {
    Layer_Point = 0,
    Layer_Line = 1,
    Layer_Area = 2,
    Layer_Trip_Definition = 3,  // movement-subject definition layer
    Layer_Trip_Data = 4,        // movement data layer
};

// Data kinds (`Data_Item::Data_Type`).
enum : int32_t { Data_Numeric = 0, Data_Category = 1, Data_String = 2 };

// Storage types (`Data_Item::Storage_Type`); string items use -1.
enum : int32_t {
    Storage_None = -1,
    Storage_Byte = 0,
    Storage_Integer = 1,
    Storage_Long = 2,
    Storage_Single = 3,
    Storage_Double = 4,
};

// Classification methods (`Data_Item::Class_Method`).
enum : int32_t {
    Class_Free = 0,           // 自由設定
    Class_Quantile = 1,       // 分位数
    Class_Area_Quantile = 2,  // 面積分位数
    Class_Std_Dev = 3,        // 標準偏差
    Class_Equal = 4,          // 等間隔
};

// What a row of a layer stands for (`Layer_Object::Kind`), by the number
// data files store; a stored number of neither is kept as it is read (the
// data check reports it).
enum class Layer_Object_Kind : int32_t {
    Map_Object = 0,        // an object of the map
    Synthetic_Object = 1,  // a synthetic object of the data
};
constexpr int32_t Stored_Number(Layer_Object_Kind k) { return static_cast<int32_t>(k); }
constexpr Layer_Object_Kind Stored_Layer_Object_Kind(int32_t n) { return static_cast<Layer_Object_Kind>(n); }

// Layer display types (`Layer_Data::Layer_Display_Type`, the kind of an
// overlay entry and the display type of a series entry).
enum : int32_t {
    Display_Single_Item = 0,  // one data item by its mapping mode
    Display_Graph = 1,        // a graph dataset
    Display_Label = 2,        // a label dataset
    Display_Trip = 3,         // a movement dataset
};

// How the data are shown as a whole (`Data_Header::Total_Mode`), and what
// a series entry shows (`SeriesDataSet::Kind`: Per_Layer or Overlay).
enum class Total_Display : int32_t {
    Per_Layer = 0,  // the current layer's display
    Overlay = 1,    // an overlay set
    Series = 2,     // a series set, entry by entry
};
constexpr int32_t Stored_Number(Total_Display t) { return static_cast<int32_t>(t); }
constexpr Total_Display Stored_Total_Display(int32_t n) { return static_cast<Total_Display>(n); }

// How a movement dataset draws the classes of an item (`TripDataSet`'s
// Definition_Drawing, Stay_Drawing and Move_Drawing), by the number data
// files store; a stored number of neither is kept as it is read, drawn in
// the class colours and given no legend.
enum class Trip_Drawing : int32_t {
    Paint = 0,  // the class colours
    Line = 1,   // the class lines
};
constexpr int32_t Stored_Number(Trip_Drawing d) { return static_cast<int32_t>(d); }
constexpr Trip_Drawing Stored_Trip_Drawing(int32_t n) { return static_cast<Trip_Drawing>(n); }

// The kind of a graph dataset (`GraphDataSet::Graph_Kind`, and of its
// legend), by the number data files store; a stored number of neither is
// kept as it is read and draws no graph.
enum class Graph_Type : int32_t {
    Share = 0,  // pie and band graphs
    Value = 1,  // line and bar graphs
};
constexpr int32_t Stored_Number(Graph_Type g) { return static_cast<int32_t>(g); }
constexpr Graph_Type Stored_Graph_Type(int32_t n) { return static_cast<Graph_Type>(n); }

// What a movement dataset draws its subjects by (`TripDataSet::Graph_Mode`),
// by the number data files store; a stored number of none is kept as it is
// read and draws nothing.
enum class Trip_Graph : int32_t {
    Blank_Map = 0,         // 白地図
    Definition_Items = 1,  // 移動主体定義レイヤのデータ項目を利用
    Layer_Items = 2,       // 現在のレイヤのデータ項目を利用
};
constexpr int32_t Stored_Number(Trip_Graph g) { return static_cast<int32_t>(g); }
constexpr Trip_Graph Stored_Trip_Graph(int32_t n) { return static_cast<Trip_Graph>(n); }
// The choices in the order the settings window lists them, which is the
// order of their stored numbers.
inline constexpr std::array<Trip_Graph, 3> Trip_Graphs = {Trip_Graph::Blank_Map, Trip_Graph::Definition_Items,
                                                          Trip_Graph::Layer_Items};
static_assert([] {
    for (std::size_t i = 0; i < Trip_Graphs.size(); ++i)
        if (Stored_Number(Trip_Graphs[i]) != static_cast<int32_t>(i)) return false;
    return true;
}());
static_assert(Stored_Number(Graph_Type::Share) == 0 && Stored_Number(Graph_Type::Value) == 1);

// Mapping modes (`Data_Item::Mapping_Mode`): attrdata/mapping_modes.h.
static_assert(Shape_Bit_Point == 1 << Layer_Point && Shape_Bit_Line == 1 << Layer_Line &&
              Shape_Bit_Area == 1 << Layer_Area && Shape_Bit_Trip_Definition == 1 << Layer_Trip_Definition &&
              Shape_Bit_Trip_Data == 1 << Layer_Trip_Data);

// ---- representation settings of a data item -----------------------------------

// The inside of a symbol painted or hatched by the class of the row in another
// data item of the same layer.
struct Inner_Data_Setting {
    bool Flag = false;       // the inner data is used
    int32_t Data_Item = 0;   // the inner item, within the layer
    int16_t Inner_Mode = 0;  // 1 hatch, anything else paint
};

struct Paint_Setting {
    int32_t Start_Color = 0;   // colour of the top class
    int32_t End_Color = 0;     // colour of the bottom class
    int32_t Middle_Color = 0;  // colour of the last anchor of a split gradation
    // Colour scheme: 2 colours set one by one; any other value grades them
    // from the start and end colours.
    int16_t Color_Set = 0;
};

struct MarkSize_Setting {
    Tile_Pattern Negative_Tile;            // fill of the symbols of negative values
    int16_t Max_Value_Mode = 0;            // 0 the item's largest absolute value, 1 typed by the user
    double Max_Value = 0;                  // the absolute value drawn at full size
    std::array<double, 5> Legend_Value{};  // legend samples, largest first, 0 unused
    Mark_Info Mark;                        // Mark.Font.Size is the full size
    Inner_Data_Setting Inner_Data;
};

struct MarkBlock_Setting {
    Tile_Pattern Negative_Tile;
    double Value = 0;         // the value one symbol stands for
    int16_t Arrangement = 0;  // 0 square block, 1 column, 2 row
    int16_t Remainder = 0;    // non-zero: the remainder is drawn as a part symbol
    Mark_Info Mark;
    Inner_Data_Setting Inner_Data;
    int32_t Overlap = 0;  // spacing 0..4: factors 1.1, 1.0, 0.75, 0.5, 0.25
};

struct Contour_Line_Set {
    double Lower = 0;
    double Interval = 0;
    double Upper = 0;
    Line_Pattern Line;
    double Emphasis_Lower = 0;
    double Emphasis_Interval = 0;
    double Emphasis_Upper = 0;
    Line_Pattern Emphasis_Line;
    Data_Variant Strong_Value;      // Empty when none
    int16_t Strong_Value_Type = 0;  // the Variant type a data file stored it as (0: the writer chooses)
    Line_Pattern Strong_Line;
};

// Kinds of isolines (`Contour_Setting::Kind`), one row each: the caption
// the mode panel offers, whether the kind draws lines or paints the spaces
// between them as bands of the item's classes, and for bands the mode whose
// class styles fill them and their legend (the class colours or hatches).
// The enumerators carry the numbers that data files store; a stored number
// of no row is kept as it is read and draws nothing (`Isoline_Kind_Of`
// gives the row of no kind).
enum class Isoline_Kind : int32_t {
    Regular = 0,        // 等間隔
    Single_Values = 1,  // 一つずつ入力
    Painted_Bands = 2,  // ペイントモードで塗分け
    Hatched_Bands = 3,  // ハッチモードで塗分け
};
constexpr int32_t Stored_Number(Isoline_Kind k) { return static_cast<int32_t>(k); }
// The kind of a stored number (or a mode panel choice), kept as it is when
// no kind has it.
constexpr Isoline_Kind Stored_Isoline_Kind(int32_t n) { return static_cast<Isoline_Kind>(n); }

enum class Isoline_Draws : uint8_t { Nothing, Lines, Bands };

struct Isoline_Kind_Row {
    Isoline_Kind Kind;
    const char* Caption;
    Isoline_Draws Draws;
    Solo_Mode Band_Mode;  // bands: Paint or Hatch; lines: no mode
};

inline constexpr std::array<Isoline_Kind_Row, 4> Isoline_Kinds = {{
    {Isoline_Kind::Regular, "等間隔", Isoline_Draws::Lines, Stored_Solo_Mode(-1)},
    {Isoline_Kind::Single_Values, "一つずつ入力", Isoline_Draws::Lines, Stored_Solo_Mode(-1)},
    {Isoline_Kind::Painted_Bands, "ペイントモードで塗分け", Isoline_Draws::Bands, Solo_Mode::Paint},
    {Isoline_Kind::Hatched_Bands, "ハッチモードで塗分け", Isoline_Draws::Bands, Solo_Mode::Hatch},
}};

// Row n is the kind of stored number n (the mode panel's choice n), and
// exactly the band kinds fill by a class-display mode.
static_assert([] {
    for (std::size_t i = 0; i < Isoline_Kinds.size(); ++i) {
        const Isoline_Kind_Row& r = Isoline_Kinds[i];
        if (Stored_Number(r.Kind) != static_cast<int32_t>(i)) return false;
        if ((r.Draws == Isoline_Draws::Bands) != (r.Band_Mode == Solo_Mode::Paint || r.Band_Mode == Solo_Mode::Hatch))
            return false;
    }
    return true;
}());

constexpr bool Is_Isoline_Kind(Isoline_Kind k) {
    return Stored_Number(k) >= 0 && static_cast<std::size_t>(Stored_Number(k)) < Isoline_Kinds.size();
}

inline constexpr Isoline_Kind_Row No_Isoline_Kind_Row = {Stored_Isoline_Kind(-1), "", Isoline_Draws::Nothing,
                                                         Stored_Solo_Mode(-1)};

constexpr const Isoline_Kind_Row& Isoline_Kind_Of(Isoline_Kind k) {
    return Is_Isoline_Kind(k) ? Isoline_Kinds[static_cast<std::size_t>(Stored_Number(k))] : No_Isoline_Kind_Row;
}

// Whether the kind paints bands (which are classes, checked and given a
// legend as the paint mode's) rather than drawing lines.
constexpr bool Isoline_Bands(Isoline_Kind k) { return Isoline_Kind_Of(k).Draws == Isoline_Draws::Bands; }

struct Contour_Setting {
    Isoline_Kind Kind = Isoline_Kind::Regular;
    bool Inside_Only = false;  // only inside the layer's polygons
    bool Spline = false;
    int32_t Density = 0;  // -1 finest .. 3 coarsest
    Contour_Line_Set Lines;
    std::array<Data_Variant, 10> Single_Value{};  // Empty when unused
    std::array<int16_t, 10> Single_Value_Type{};  // as Strong_Value_Type
    std::array<Line_Pattern, 10> Single_Line{};
};

struct LineShape_Setting {
    int32_t Origin_Layer = 0;
    int32_t Origin_Object = 0;  // a row, or object count + k for the k-th dummy object
    Arrow_Info Arrow;
};

using ClassMark_Setting = Inner_Data_Setting;

struct MarkTurn_Setting {
    int32_t Direction = 0;  // 1 negates the turn angle
    Mark_Info Mark;
    double Turn_Value = 0;  // the value of one full turn
    Inner_Data_Setting Inner_Data;
};

struct Mode_Settings {
    Paint_Setting Paint_Settings;          // mode 0
    MarkSize_Setting Size_Settings;        // mode 1
    MarkBlock_Setting Count_Settings;      // mode 2
    Contour_Setting Contour_Settings;      // mode 3
    LineShape_Setting Line_Settings;       // mode 6
    ClassMark_Setting ClassMark_Settings;  // mode 5
    MarkTurn_Setting Turn_Settings;        // mode 7
};

// ---- items, classes, rows, layers ---------------------------------------------

struct Data_Item {
    std::string Title;
    std::string Unit;          // "CAT" / "STR" (any case) mark category and string items
    int32_t Data_Type = 0;     // Data_*
    int32_t Storage_Type = 0;  // Storage_*
    double Max_Value = 0;
    double Min_Value = 0;
    double Average = 0;
    double Std_Dev = 0;  // population standard deviation
    double Sum = 0;
    double Range = 0;
    int32_t Valid_Num = 0;
    int32_t Missing_Num = 0;
    int32_t Class_Method = 0;  // Class_*
    int32_t Class_Num = 0;
    int32_t First_Class = 0;
    int32_t First_Missing = 0;
    int32_t First_Cell = 0;
    std::string Mode_Enable;   // eight "1"/"0", mode 0 first
    Solo_Mode Mapping_Mode = Solo_Mode::Paint;
    Mode_Settings Settings;
};

// The fields of a Data_Item from Title to First_Cell.
struct Data_Item_Head {
    std::string Title;
    std::string Unit;
    int32_t Data_Type = 0;
    int32_t Storage_Type = 0;
    double Max_Value = 0;
    double Min_Value = 0;
    double Average = 0;
    double Std_Dev = 0;
    double Sum = 0;
    double Range = 0;
    int32_t Valid_Num = 0;
    int32_t Missing_Num = 0;
    int32_t Class_Method = 0;
    int32_t Class_Num = 0;
    int32_t First_Class = 0;
    int32_t First_Missing = 0;
    int32_t First_Cell = 0;
};

struct Class_Data {
    double Lower_Value = 0;  // unused by the last class and by category items
    std::string Name;
    int32_t Color = 0;
    Tile_Pattern Tile;
    Mark_Info Mark;
    Line_Pattern Line;
};

// A data set holds one per row, a million rows of a large point set: the
// fields are ordered so that none is padded, and the links, which most rows
// have none of, take 8 bytes each when empty.
struct Layer_Object {
    int32_t Object_Number = 0;  // a map object or a synthetic object, as Kind says;
                                // in a movement data layer the subject's row, -1 none
    Layer_Object_Kind Kind = Layer_Object_Kind::Map_Object;
    std::string Name;           // as given by the data; subject Tab place in movement data
    Point_Data Symbol_Point;
    Point_Data Label_Point;
    Compact_Text URL_Name;     // tab-joined link captions
    Compact_Text URL_Address;  // tab-joined link addresses
};

struct Dummy_Object {
    int32_t Object_Number = 0;
    std::string Name;
    Point_Data Point;
};

// Current entry, first index in the global list and count of one kind of
// dataset of a layer.
struct DataSet_Block {
    int32_t Current = 0;
    int32_t First = 0;
    int32_t Num = 0;
};

struct Layer_Data {
    std::string Name;
    int16_t Shape = 0;  // layer kind: Layer_*
    int32_t Date = 0;
    int32_t Current_Item = 0;
    int32_t First_Item = 0;
    int32_t Item_Num = 0;
    int32_t Layer_Display_Type = 0;  // Display_*
    int32_t Object_Num = 0;
    int32_t First_Object = 0;
    int32_t First_Synthetic = 0;
    int32_t Synthetic_Num = 0;
    int32_t Dummy_Num = 0;
    Mark_Info Object_Mark;
    DataSet_Block Graph;
    DataSet_Block Label;
    DataSet_Block Trip;
    std::vector<bool> Dummy_Group;  // one flag per object group of the map
    std::vector<Dummy_Object> Dummy_Objects;
    bool Dummy_Clip = false;
};

struct SyntheticObject_Member {
    int32_t Object_Number = -1;
    std::string Name;
    bool Present = false;
};

struct SyntheticObject {
    int32_t Object_Group = 0;
    int32_t Member_Num = 0;
    std::string Name;
    int32_t Start_Date = 0;
    int32_t End_Date = 0;
    float X = 0;
    float Y = 0;
    int16_t Shape = 0;
    Rect_Data Box;
    std::vector<SyntheticObject_Member> Members;
};

// ---- datasets of the multi-item modes -----------------------------------------

struct GraphDataSet {
    std::string Title;
    Graph_Type Graph_Kind = Graph_Type::Share;
    int16_t Item_Num = 0;            // used slots
    std::array<int32_t, 12> Item{};  // 1-based data items, 0 empty
    std::array<Tile_Pattern, 12> Item_Tile{};
    int16_t Size_Mode = 0;  // pie and band: 0 fixed, 1 by the total
    float Max_Size = 0;     // pie and band: full size, percent
    std::array<double, 3> Legend_Value{};
    Line_Pattern Share_Line;                 // outline of sectors and band parts
    float Band_Ratio = 0;                    // short side to long side
    int16_t Band_Direction = 0;              // 0 upright, 1 lying
    std::array<double, 2> Share_Settings{};  // further share settings, kept as stored
    std::string Share_Text;
    int16_t Band_Flag = 0;       // kind 0: 1 band graph, else pie
    int16_t Max_Value_Mode = 0;  // 0 largest value of the data, 1 user value
    double Max_Value = 0;        // the value the full size stands for
    float Value_Size = 0;        // line and bar: chart width, percent
    Line_Pattern Value_Line;
    float Value_Ratio = 0;  // width to height
    double Axis_Max = 0;
    double Axis_Min = 0;
    double Axis_Interval = 0;
    std::string Value_Text;
    int16_t Bar_Flag = 0;  // kind 1: 1 bar chart, else line graph
    Tile_Pattern Frame_Tile;
    Line_Pattern Frame_Line;
};

struct LabelDataSet {
    std::string Title;
    bool Mark_Flag = false;
    Mark_Info Mark;
    float Max_Width = 0;
    Font_Info Data_Font;
    bool Unit_Flag = false;
    bool Data_Wrap = false;
    bool Data_Flag = false;
    bool Item_Name_Flag = false;
    std::string Data_Items;  // 0-based item numbers joined by Tab
    Font_Info Name_Font;
    bool Name_Flag = false;
    bool Name_Wrap = false;
    Font_Info Dummy_Font;
    bool Dummy_Flag = false;
    Font_Info DummyGroup_Font;
    int32_t Name1_Priority = 0;
    bool DummyGroup_Flag = false;
    Tile_Pattern Name_Back;
    Tile_Pattern Data_Back;
    Line_Pattern Frame_Line;
    int32_t Fringe = 0;
    int32_t Fringe_Color = 0;
};

struct TripDataSet {
    std::string Title;
    Trip_Graph Graph_Mode = Trip_Graph::Blank_Map;
    double Start_Time = 0;   // display period (date-times)
    double End_Time = 0;
    int32_t Definition_Item = 0;
    Trip_Drawing Definition_Drawing = Trip_Drawing::Paint;
    int32_t Stay_Item = 0;  // 0 not shown, 1 default line, k + 2 item k
    int32_t Move_Item = 0;
    Trip_Drawing Stay_Drawing = Trip_Drawing::Paint;
    Trip_Drawing Move_Drawing = Trip_Drawing::Paint;
    bool Subject_Limit = false;
    std::string Subjects;  // chosen subjects joined by Tab
};

struct OverLay_Set {
    std::string Title;
    int32_t Num = 0;      // entries
    int32_t First = 0;    // first entry in OverLay_Stack
    bool Always = false;  // 常に重ねる
};

struct OverLayDataSet {
    int32_t Layer = 0;
    int32_t Item_or_Set = 0;  // kind 0 the item, else the dataset within the layer
    int32_t Kind = 0;         // layer display type, Display_*
    Solo_Mode Mode{};         // mapping mode of a Display_Single_Item entry
    bool Legend = false;
};

struct Series_Set {
    std::string Title;
    int32_t Num = 0;
    int32_t First = 0;
};

struct SeriesDataSet {
    int32_t Layer = 0;
    int32_t Item = 0;
    Total_Display Kind = Total_Display::Per_Layer;  // one layer's display or an overlay set
    int32_t Display_Type = 0;  // Display_*
    Solo_Mode Mode{};          // mapping mode of a Display_Single_Item entry
};

struct Curve_Entry {
    int32_t Layer = 0;
    int32_t Object = 0;  // destination row
    int32_t Data_Item = 0;
    float X = 0;  // bend point
    float Y = 0;
};

// ---- search conditions -------------------------------------------------------

struct Search_Condition_Set {
    bool Active = false;
    int32_t Layer = 0;
    std::string Title;
};

struct Search_Condition_Stage {
    int32_t Condition_Num = 0;  // 0 for a stage not in use
    int32_t Join = 0;           // 0 AND, non-zero OR
};

struct Search_Condition {
    int16_t Data_Item = 0;
    int16_t Reserved = 0;
    Comparison_Code Comparison = Comparison_Code::Less;
    std::string Value;
};

// ---- totals and header --------------------------------------------------------

struct Data_Totals {
    int32_t String_Cell_Num = 0;
    int32_t Byte_Cell_Num = 0;
    int32_t Integer_Cell_Num = 0;
    int32_t Long_Cell_Num = 0;
    int32_t Single_Cell_Num = 0;
    int32_t Double_Cell_Num = 0;
    int32_t DataItem_Num = 0;
    int32_t Graph_DataSet_Num = 0;
    int32_t Trip_DataSet_Num = 0;
    int32_t Label_DataSet_Num = 0;
    int32_t OverLay_Entry_Num = 0;
    int32_t Series_Entry_Num = 0;
    int32_t Synthetic_Num = 0;
    int32_t Class_Num = 0;
    int32_t LayerObject_Num = 0;
    int32_t Curve_Num = 0;
    int32_t Missing_Num = 0;
    int32_t Picture_Num = 0;
    int32_t Search_Condition_Set_Num = 0;
    int32_t Screen_Setting_Num = 0;
};

struct Data_Header {
    int32_t Layer_Num = 0;
    int32_t Current_Layer = 0;
    Total_Display Total_Mode = Total_Display::Per_Layer;
    std::string Map_File;
    int32_t UserPoint_Num = 0;
    int32_t OverLay_Set_Num = 0;
    int32_t Current_OverLay_Set = 0;
    int32_t Series_Set_Num = 0;
    int32_t Current_Series_Set = 0;
    std::string Comment;
    bool Map_Attached = false;
};

// Where the loaded data came from.
enum : int32_t {
    Source_None = -1,
    Source_Grid = 0,
    Source_Clipboard = 1,
    Source_Text_File = 2,
    Source_Data_File = 3,
    Source_Data_File_Map = 4,
    Source_Shapefile = 5,
    Source_Blank_Map = 6,
};

// ---- the data set ---------------------------------------------------------------

struct Attribute_Data {
    std::vector<Layer_Data> Layers{1};
    std::vector<Data_Item> Data_Items{1};
    std::vector<Layer_Object> Layer_Objects{1};
    std::vector<Class_Data> Classes{1};
    std::vector<uint8_t> Byte_Cells{0};
    std::vector<int16_t> Integer_Cells{0};
    std::vector<int32_t> Long_Cells{0};
    std::vector<float> Single_Cells{0.0f};
    std::vector<double> Double_Cells{0.0};
    std::vector<std::string> String_Cells{1};
    std::vector<int32_t> Missing_List{0};
    std::vector<SyntheticObject> Synthetic_Objects{1};
    std::vector<GraphDataSet> Graph_DataSets{1};
    std::vector<TripDataSet> Trip_DataSets{1};
    std::vector<LabelDataSet> Label_DataSets{1};
    std::vector<OverLay_Set> OverLay_Sets{1};
    std::vector<OverLayDataSet> OverLay_Stack{1};
    std::vector<Series_Set> Series_Sets{1};
    std::vector<SeriesDataSet> Series_Stack{1};
    std::vector<Curve_Entry> Curve_Stack{1};
    std::vector<Search_Condition_Set> Search_Condition_Sets{1};
    std::vector<std::array<Search_Condition_Stage, 5>> Search_Condition_Stages{1};
    std::vector<std::array<std::array<Search_Condition, 10>, 5>> Search_Conditions{1};
    std::vector<Picture_Info> Picture_List{1};
    // The point mark of every object group of the map, stored with the data.
    std::vector<Mark_Info> ObjectKind_Mark;
    Data_Totals Data_Count;
    Data_Header Data_Info;
    int32_t Data_Source_State = Source_None;

    // Made and dropped in attribute_data.cpp: the members above are many,
    // and each file would otherwise compile its own copy of these.
    Attribute_Data();
    Attribute_Data(const Attribute_Data&);
    Attribute_Data(Attribute_Data&&) noexcept;
    Attribute_Data& operator=(const Attribute_Data&);
    Attribute_Data& operator=(Attribute_Data&&) noexcept;
    ~Attribute_Data();
};

// The program-wide loaded data set; library calls take a data set as an
// argument (mainwindow/program_state.h lists the program-wide records).
extern Attribute_Data Current_Attribute_Data;

// ---- index checks ------------------------------------------------------------------

// Whether `layer` is the index of a loaded layer: within the header's layer
// count and the layer array (which keeps one blank layer when none is
// loaded, so the array alone does not say).
bool Valid_Layer(const Attribute_Data& ad, int32_t layer);
// Whether `item` is the index of a data item of `layer`: the layer is valid,
// the item within its item count and the item's record inside the item
// array.  Items are given before their layer, as Get_Item_Ref takes them.
bool Valid_Item(const Attribute_Data& ad, int32_t item, int32_t layer);
// Whether the layer is valid and its current data item too, whatever the
// layer displays.
bool Valid_Current_Item(const Attribute_Data& ad, int32_t layer);
// Whether the layer is valid, displays one data item and that item (its
// current one) is valid: the layer draws an item's mapping mode.
bool Shows_Valid_Item(const Attribute_Data& ad, int32_t layer);

// Empties the data set: every array holds one blank element and every count is
// 0.  With `grid_flag` the picture list and the saved screen settings and their
// counts are kept (the grid editor rebuilds the data around its figures).  The
// layer count, the user point count and the comment of Data_Info are reset;
// its other fields are left for the caller.
void Redim_HAIRETU_Majar(Attribute_Data& ad, bool grid_flag);

// Checks the arrays against each other and returns one line per problem (empty
// when consistent): counts not negative and within the arrays; every layer's
// runs of items, rows, synthetic objects and datasets inside their arrays and
// not overlapping; every item's classes, missing entries and cells inside
// their arrays, missing rows ascending and within the layer, category values
// naming a class; every count of Data_Count equal to the sum over its owners.
// `untyped` is for the values of an old data file before they are typed:
// every item keeps them in Double cells then, categories too.
std::vector<std::string> Check_Attribute_Data(const Attribute_Data& ad, bool untyped = false);

struct Map_Data;
// The references from the attribute data into the map and between datasets,
// checked apart from the arrays' own consistency (a loaded file may hold
// references that its map no longer satisfies): rows of kind 0 name map
// objects (in movement data layers: -1 or a row of the first definition
// layer), rows of kind 1 synthetic objects, dummy objects map objects, one
// dummy-group flag per object group, overlay and series entries and curve
// entries items, datasets and rows of their layers, inner data items of the
// layer.  One line per problem; empty when every reference holds.
std::vector<std::string> Check_Attribute_References(const Attribute_Data& ad, const Map_Data& map);
