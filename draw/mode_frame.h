// The frame every single-item drawer runs in, and the small operations it is
// built from: the boundary lines of the layer's objects (a line shared by
// two objects drawn once per pass, with the pattern of its kind for the
// layer), the layer's dummy objects and dummy groups, the clip to its dummy
// areas, leader lines from moved symbols, the object filter, the draw order,
// the class fill of a symbol's inner data and the side-by-side placement of
// symbols in overlays.
#pragma once

#include <cstdint>
#include <vector>

#include "attrdata/attribute_data.h"
#include "draw/area_clip.h"
#include "draw/map_pass.h"

// The reference map under a mode's data (dummy areas and their clip when the
// layer's clip flag is set, object boundaries, the other dummy objects); the
// clip is released when the frame ends.
class Mode_Frame {
public:
    Mode_Frame(Map_Draw_Pass& pass, int32_t layer);
    ~Mode_Frame();
    Mode_Frame(const Mode_Frame&) = delete;
    Mode_Frame& operator=(const Mode_Frame&) = delete;
    bool Clipped() const { return clipped_; }

private:
    Map_Draw_Pass& pass_;
    Clip_State clip_;
    bool clipped_ = false;
};

// The reference drawing of the fill modes (paint and hatch): on area layers
// nothing comes before the fills, and the boundaries, class boundaries and
// dummy objects are drawn over them; on other layers the boundaries and
// dummy objects come first (with the layer's clip flag, the hatch mode keeps
// the point and line dummies for after the data).
class Fill_Mode_Frame {
public:
    Fill_Mode_Frame(Map_Draw_Pass& pass, int32_t layer, bool others_before);
    // What comes after the fills; releases the clip.
    void After_Data(int32_t item);
    ~Fill_Mode_Frame();
    Fill_Mode_Frame(const Fill_Mode_Frame&) = delete;
    Fill_Mode_Frame& operator=(const Fill_Mode_Frame&) = delete;

private:
    Map_Draw_Pass& pass_;
    int32_t layer_;
    bool area_;
    bool others_drawn_ = false;
    bool areas_drawn_ = false;
    bool done_ = false;
    Clip_State clip_;
    bool clipped_ = false;
};

void Draw_Layer_Object_Boundaries(Map_Draw_Pass& pass, int32_t layer);
// The lines of a layer row, or of a map object at the layer's date.
void Draw_Object_Lines(Map_Draw_Pass& pass, int32_t object, int32_t layer, bool map_object);
void Draw_Dummy_Objects(Map_Draw_Pass& pass, int32_t layer, bool areas, bool others);
// The objects of the layer's dummy groups of one group shape, the largest
// group first.
void Draw_Dummy_Groups(Map_Draw_Pass& pass, int16_t group_shape, int32_t layer);
void Draw_Dummy_Object(Map_Draw_Pass& pass, int32_t object, int32_t layer);
void Draw_Symbol_Leader_Lines(Map_Draw_Pass& pass, int32_t layer);

// The rows in drawing order by the view style's point paint order (object
// order, ascending or descending value; missing values below the minimum).
std::vector<int32_t> Get_Draw_Order(Map_Draw_Pass& pass, int32_t item, int32_t layer);
// Leader lines, then the drawing order.
std::vector<int32_t> Prepare_Draw_Order(Map_Draw_Pass& pass, int32_t layer, int32_t item);

// The filter of every data drawer: missing values only when the view style
// shows them, and the layer's search conditions.
bool Object_Passes_Filter(const Map_Draw_Pass& pass, int32_t row, int32_t layer, bool missing);

// The class of every row for drawing: -1 missing; rows whose value is not a
// number, or whose class the item does not have, get -2 and are listed in
// the drawing's problems (they are not drawn).
std::vector<int32_t> Get_Drawn_Classes(Map_Draw_Pass& pass, int32_t item, int32_t layer);
// The item's class record of a class number, or null outside its classes.
const Class_Data* Get_Class(const Map_Draw_Pass& pass, int32_t item, int32_t layer, int32_t class_number);

// The class of every row in the inner data item of a symbol mode; empty
// when the inner data is off or names no item of the layer.
std::vector<int32_t> Get_Inner_Classes(const Map_Draw_Pass& pass, const Inner_Data_Setting& inner, int32_t layer);
// The symbol modes divide by a setting (full-size value, value of one mark,
// value of one turn) that a file may hold as 0: then the item's symbols are
// left out and the problem told.  True when the setting can be used.
bool Check_Symbol_Scale(Map_Draw_Pass& pass, double value, int32_t item, int32_t layer, const std::string& setting);
// False (and the row listed in the problems) when a value that is not
// missing is not a number.
bool Check_Symbol_Value(Map_Draw_Pass& pass, double value, bool missing, int32_t row, int32_t layer);

// The fill of a symbol by the class of its row in the inner data item.
Tile_Pattern Get_Class_Tile(const Map_Draw_Pass& pass, const Inner_Data_Setting& inner, int32_t layer,
                            int32_t class_number);
// Puts a tile into a symbol's fill; word marks take the tile's colour.
void Set_Mark_Fill(Mark_Info& mark, const Tile_Pattern& tile, bool font_colour);
// What Set_Mark_Fill changes back to the fill and colour of `from`: a mark
// copied once for all the objects of a layer takes its own fill again.
void Reset_Mark_Fill(Mark_Info& mark, const Mark_Info& from);

// The row's symbol position on the device.
Device_Point Symbol_Position(const Map_Draw_Pass& pass, int32_t row, int32_t layer);
// Moves a symbol of radius r to its place in a side-by-side run of an overlay.
void Symbol_Side_By_Side(const Map_Draw_Pass& pass, double r, double& x, double& y);
// False when the box (x - r, y - r)-(x + r, y + r) lies wholly outside the
// view's device rectangle.
bool Symbol_Box_In_View(const Map_Draw_Pass& pass, double x, double y, double r);
