// The legends of a drawing: after the data are drawn, one entry per data
// item or graph dataset drawn with a legend, one for the inner data of a
// symbol mode, one or two for movement data, and the line-kind and dummy
// point legends the output window asks for.  The list is made anew by every
// drawing; the places of the legends (Legend_Positions, kept in data files)
// only grow with it.  No Qt.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "attrdata/attribute_data.h"
#include "common/geometry.h"
#include "viewrecords/screen_view.h"

// What a legend entry stands for.  The legends are made anew by every
// drawing and never stored; the numbers are those the entries had.
enum class Legend_Kind : int32_t {
    Data_Item = 0,      // a data item in a mapping mode (the movement data of a layer's display too)
    Graph_DataSet = 1,  // a graph dataset
    Overlay_Trip = 3,   // the movement data of an overlay entry, which draws no legend
};

struct Legend_Setting {
    bool LineKind_Flag = false;  // the line-kind legend
    bool Dummy_Flag = false;     // the legend of dummy point objects
    int32_t Layer = 0;
    // Data items and movement data: the data item within the layer; graph
    // datasets: the dataset relative to the layer's first.
    int32_t Item = 0;
    Legend_Kind Kind = Legend_Kind::Data_Item;
    // Data items and movement data: the mapping mode whose legend is drawn
    // (the inner data of a symbol mode: paint or hatch; movement data: paint
    // for class colours, line for class lines).
    Solo_Mode Mode = Solo_Mode::Paint;
    Graph_Type Graph_Kind = Graph_Type::Share;  // graph datasets
    std::string Title;  // empty when the legend draws its own heading
    // Size of the whole legend (heading included) in map units as last drawn
    // on the screen, written by the legend drawer: the output window
    // hit-tests and drags the legend by it, the legend image cuts it out.
    float Box_Width = 0;
    float Box_Height = 0;
    // The tallest a column of the legend may stand (percent of the base
    // size, as sizes on the map are given), chosen by the stacking of the
    // legends at their default places; 0: as tall as the canvas allows.
    float Column_Height = 0;
};

// What decides the legends besides the attribute data.
struct Legend_Context {
    bool Blank_Map = false;
    // The drawing drew the always-overlay list (in the order of Draw_List).
    bool Always_Overlay = false;
    std::vector<OverLayDataSet> Draw_List;
    bool LineKind_Legend = false;     // "線種の凡例を表示"
    bool Point_Dummy_Legend = false;  // "点オブジェクトのダミーの凡例を表示"
    // Positions are fractions of the view (accessories fixed to the window),
    // else map coordinates.
    bool Fractions = false;
    Rect_Data Map_Extent;
    Rect_Data Visible_Rect;
};

// The legend entries of the drawing.  When they outnumber position_num,
// positions grows to their count, each new place 5 % further right and down
// than the one before (stopping at the edge), and position_num follows.
std::vector<Legend_Setting> Make_Legend_Settings(const Attribute_Data& ad, const Legend_Context& lc,
                                                 std::vector<Point_Data>& positions, int32_t& position_num);

// A drawing that does not go to the screen (printer, metafile) makes its
// legend list anew but must leave the sizes of the screen drawing: every
// entry of now that describes the same legend as the entry of old at its
// index takes that entry's size.
void Keep_Legend_Box_Sizes(const std::vector<Legend_Setting>& old, std::vector<Legend_Setting>& now);
// Every drawing: an entry of now that describes the same legend as the
// entry of old at its index keeps that entry's column height, so that a
// legend keeps its columns when it is dragged or printed.
void Keep_Legend_Column_Heights(const std::vector<Legend_Setting>& old, std::vector<Legend_Setting>& now);

// The entries of one overlay entry, appended to list.
void Add_Legend_Entries(const Attribute_Data& ad, const OverLayDataSet& entry, std::vector<Legend_Setting>& list);

// With the inner data on: the outer entry (the last of list) takes the
// item's title and the inner item's entry follows it.
void Add_Inner_Data_Legend(const Attribute_Data& ad, const Inner_Data_Setting& inner, int32_t item, int32_t layer,
                           std::vector<Legend_Setting>& list);
