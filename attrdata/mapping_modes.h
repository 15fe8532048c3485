// The mapping modes of one data item (`Solo_Mode`), one row each.
//
// Each mapping mode has one row of `Solo_Modes`: its caption, the layer
// kinds it takes, whether it draws the item's classes or its numbers, its
// legend, how the KML writer and the hit test treat it, where the symbol
// position applies and its place on the mode panel.  Callers ask the row
// (`Solo_Mode_Of`) instead of comparing mode numbers.  Its drawer is the
// one column kept with the drawers, above this library:
// `Solo_Mode_Drawers` in draw/draw_map.cpp, which lists the modes in this
// order.
//
// The enumerators carry the numbers that data files store (`Mapping_Mode`
// of a data item, the mode of an overlay or series entry); a stored number
// outside 0..7 is kept as it is read and has no row (`Solo_Mode_Of` gives
// the row of no mode).  Standard library only.
#pragma once

#include <array>
#include <cstdint>
#include <string>

enum class Solo_Mode : int32_t {
    Paint = 0,            // ペイント
    Symbol_Size = 1,      // 記号の大きさ
    Symbol_Count = 2,     // 記号の数
    Isoline = 3,          // 等値線
    Hatch = 4,            // ハッチ
    Class_Symbol = 5,     // 階級記号
    Line = 6,             // 線 (origin-destination lines outside line layers)
    Symbol_Rotation = 7,  // 記号の回転
};
inline constexpr int32_t Solo_Mode_Count = 8;

constexpr int32_t Stored_Number(Solo_Mode m) { return static_cast<int32_t>(m); }
// The mode of a stored number, kept as it is when no mode has it.
constexpr Solo_Mode Stored_Solo_Mode(int32_t n) { return static_cast<Solo_Mode>(n); }
constexpr bool Is_Solo_Mode(Solo_Mode m) { return Stored_Number(m) >= 0 && Stored_Number(m) < Solo_Mode_Count; }

// Layer kinds as bits: bit n stands for `Layer_Data::Shape` n
// (attrdata/attribute_data.h checks the numbers).
enum : uint8_t {
    Shape_Bit_Point = 1 << 0,
    Shape_Bit_Line = 1 << 1,
    Shape_Bit_Area = 1 << 2,
    Shape_Bit_Trip_Definition = 1 << 3,
    Shape_Bit_Trip_Data = 1 << 4,
};
constexpr bool Has_Shape(uint8_t shapes, int32_t shape) { return shape >= 0 && shape < 8 && ((shapes >> shape) & 1); }

// What a mode draws from the item: the classes (numeric items have their
// class bounds checked before drawing; category items take it) or the
// numbers themselves (category items cannot take it).
enum class Mode_Values : uint8_t { None, Classes, Numbers };

// The legend of a data item drawn in the mode.
enum class Mode_Legend : uint8_t {
    None,           // no legend (symbol rotation)
    Class_Paint,    // the class colours (a line layer's as lines)
    Class_Hatch,    // the class fill patterns
    Isoline_Bands,  // painted or hatched bands only; plain isolines have none
    Symbol_Sizes,   // sample symbols of chosen values
    Symbol_Counts,  // the value of one symbol
    Class_Marks,    // the class marks
    Class_Lines,    // the class line patterns
};

// What the KML writer makes of the mode (the web map page is offered for
// the same modes).
enum class Mode_Kml : uint8_t {
    None,           // not exported
    Class_Styles,   // one style and one folder per class, areas as polygons, the legend image
    Sized_Symbols,  // a ring of the symbol's size per object, plus or minus style; not on line layers
};

// What the output window's hit test looks for besides objects.
enum class Mode_Hit : uint8_t {
    Objects,   // the objects only
    Isolines,  // the drawn isolines; a hit object shows no link
    OD_Lines,  // outside line layers, the origin-destination lines
};

struct Solo_Mode_Row {
    Solo_Mode Mode;
    const char* Caption;
    uint8_t Shapes;  // the layer kinds whose items may take the mode (Mode_Enable)
    // Layer kinds whose items take the mode whatever their data type, strings too.
    uint8_t Shapes_Any_Data;
    Mode_Values Values;
    Mode_Legend Legend;
    Mode_Kml Kml;
    Mode_Hit Hit;
    uint8_t Symbol_Point_Shapes;  // layer kinds whose objects offer to move their symbol position
    int8_t Panel_Page;            // page of tabSoloMode: 0 class display, 1 symbols, 2 isolines; -1 none
    int8_t Panel_Option;          // option on that page (optP_H_W, optMark_Block); -1 none
};

namespace mapping_modes_detail {
constexpr uint8_t All_Shapes =
    Shape_Bit_Point | Shape_Bit_Line | Shape_Bit_Area | Shape_Bit_Trip_Definition | Shape_Bit_Trip_Data;
constexpr uint8_t Point_Area = Shape_Bit_Point | Shape_Bit_Area;
}  // namespace mapping_modes_detail

inline constexpr std::array<Solo_Mode_Row, Solo_Mode_Count> Solo_Modes = [] {
    using namespace mapping_modes_detail;
    using V = Mode_Values;
    using G = Mode_Legend;
    using K = Mode_Kml;
    using H = Mode_Hit;
    return std::array<Solo_Mode_Row, Solo_Mode_Count>{{
        {Solo_Mode::Paint, "ペイント", All_Shapes, 0, V::Classes, G::Class_Paint, K::Class_Styles, H::Objects,
         Shape_Bit_Point, 0, 0},
        {Solo_Mode::Symbol_Size, "記号の大きさ", Point_Area | Shape_Bit_Line, 0, V::Numbers, G::Symbol_Sizes,
         K::Sized_Symbols, H::Objects, Point_Area, 1, 0},
        {Solo_Mode::Symbol_Count, "記号の数", Point_Area, 0, V::Numbers, G::Symbol_Counts, K::None, H::Objects,
         Point_Area, 1, 1},
        {Solo_Mode::Isoline, "等値線", Point_Area, 0, V::Numbers, G::Isoline_Bands, K::None, H::Isolines, 0, 2, -1},
        {Solo_Mode::Hatch, "ハッチ", Point_Area, 0, V::Classes, G::Class_Hatch, K::None, H::Objects, Shape_Bit_Point, 0,
         1},
        {Solo_Mode::Class_Symbol, "階級記号", Point_Area, 0, V::Classes, G::Class_Marks, K::None, H::Objects,
         Point_Area, 0, 2},
        {Solo_Mode::Line, "線", All_Shapes, Shape_Bit_Line, V::Classes, G::Class_Lines, K::None, H::OD_Lines, 0, 0, 3},
        {Solo_Mode::Symbol_Rotation, "記号の回転", Point_Area, 0, V::Numbers, G::None, K::None, H::Objects, 0, 1, 2},
    }};
}();

// Row n is the mode of stored number n, and no two modes share a place on
// the mode panel.
static_assert([] {
    for (std::size_t i = 0; i < Solo_Modes.size(); ++i) {
        if (Stored_Number(Solo_Modes[i].Mode) != static_cast<int32_t>(i)) return false;
        for (std::size_t j = 0; j < i; ++j)
            if (Solo_Modes[j].Panel_Page == Solo_Modes[i].Panel_Page &&
                Solo_Modes[j].Panel_Option == Solo_Modes[i].Panel_Option)
                return false;
    }
    return true;
}());

// The row of no mode, for stored numbers outside 0..7: it takes no layer,
// draws nothing and has no legend.
inline constexpr Solo_Mode_Row No_Solo_Mode_Row = {
    Stored_Solo_Mode(-1), "", 0, 0, Mode_Values::None, Mode_Legend::None, Mode_Kml::None, Mode_Hit::Objects, 0, -1, -1};

constexpr const Solo_Mode_Row& Solo_Mode_Of(Solo_Mode m) {
    return Is_Solo_Mode(m) ? Solo_Modes[static_cast<std::size_t>(Stored_Number(m))] : No_Solo_Mode_Row;
}

// The mode at an option of a mode panel page, or none.
constexpr const Solo_Mode_Row* Solo_Mode_At_Panel(int32_t page, int32_t option) {
    for (const Solo_Mode_Row& r : Solo_Modes)
        if (r.Panel_Page == page && r.Panel_Option == option) return &r;
    return nullptr;
}

// Whether a data item's Mode_Enable (a "1" or "0" per mode, mode 0 first)
// allows the mode.
inline bool Mode_Allowed(const std::string& mode_enable, Solo_Mode m) {
    const int32_t n = Stored_Number(m);
    return n >= 0 && static_cast<std::size_t>(n) < mode_enable.size() &&
           mode_enable[static_cast<std::size_t>(n)] == '1';
}
