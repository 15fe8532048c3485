// What lies under a point of the output map: an accessory (title, compass,
// scale bar, a legend), the data row whose object was drawn there, the
// origin-destination line or the isoline under the pointer, and the texts
// the status bar shows while the pointer hovers.
//
// Points are map points (X, Y); tests that are done in canvas pixels convert
// through the view of the context.  Objects are found through the per-layer
// spatial indexes, isolines only when the point lies in their bounding
// rectangle, movement data through the marks the last drawing recorded, so
// that a hover costs little however large the map is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "attrdata/attribute_data.h"
#include "common/spatial_index.h"
#include "draw/draw_context.h"
#include "draw/map_pass.h"
#include "mapdata/map_data.h"
#include "viewrecords/accessory_records.h"

// Everything a hit test reads.  The spatial indexes are not const because
// their queries keep scratch state.
struct Hit_Test_Env {
    const Attribute_Data& Attr;
    const Map_Data& Map;
    const Draw_Context& Ctx;  // view, 3-D setting
    const Accessory_Setting& Style;
    const std::vector<Point_Data>& Legend_Positions;
    const Map_Draw_Record& Record;                          // drawn flags, isolines, trip marks, drawn sizes
    std::vector<clsSpatialIndexSearch>* Indexes = nullptr;  // one per layer, tags are rows
    int32_t Series_Step = 0;                                // the step shown in series display
};

// ---- accessories ----------------------------------------------------------------

enum : int32_t { Hit_None = 0, Hit_Title = 1, Hit_Compass = 2, Hit_Scale_Bar = 3, Hit_Legend = 4 };

// The copy of the accessory a drag may put back.
struct Accessory_Drag_Save {
    Title_Setting Saved_Title;
    Compass_Setting Saved_Compass;
    ScaleBar_Setting Saved_Scale_Bar;
    Point_Data Saved_Legend_Position;  // as stored (ratio or map point)
    int32_t Drag_Legend_Index = -1;
};

// Title, compass, scale bar (never while the 3-D view is on), then the
// legends from the last one down; the first hit wins.  The hit accessory's
// record goes to `save` (when given).
int32_t Find_Accessory_At(const Hit_Test_Env& env, float X, float Y, Accessory_Drag_Save* save = nullptr);

// ---- objects -------------------------------------------------------------------

// A row found: its layer, the data item or dataset that was hit and the
// display kind (0 item, 1 graph, 2 label, 3 movement).  Fields a case does
// not set keep what the caller put there.
struct Object_Hit {
    int32_t Row = -1;
    int32_t Layer = -1;
    int32_t Item = -1;
    int16_t Kind = 0;
};

// Whether the row's object (map or synthetic) was drawn by the last drawing.
bool Check_Object_Drawn(const Hit_Test_Env& env, int32_t row, int32_t layer);
// The row of the layer under (X, Y); -1 when none.  Points and lines within
// 10 pixels (points: the first drawn of the equally nearest, farther points
// never tried; lines: strictly nearer wins, drawn or not), areas that contain
// the point and were drawn, movement marks within 10 pixels.
int32_t NearestObject(const Hit_Test_Env& env, float X, float Y, int32_t layer);
// By the display: the current layer, the current overlay set (topmost entry
// first) or the series entry on show.
void Find_Object_At(const Hit_Test_Env& env, float X, float Y, Object_Hit& hit);
void Find_Overlay_Object_At(const Hit_Test_Env& env, float X, float Y, int32_t set, Object_Hit& hit);

// ---- isolines and origin-destination lines -------------------------------------------

// Whether isolines are on show (the current item, or an item of the current
// overlay set, in mapping mode 3).
bool Check_Contour_in(const Hit_Test_Env& env);
// The drawn isoline within 5 pixels of (X, Y) whose rectangle holds the
// point; the first of equally near ones.  -1 when none.
int32_t Near_Contour(const Hit_Test_Env& env, float X, float Y);

// The line under the pointer: the Curve_Stack entry it was bent by (or, for
// a straight line, layer, row and item) and that entry's index, -1 straight.
struct OD_Hit {
    int32_t Row = -1;
    Curve_Entry Curve;
    int32_t Curve_Index = -1;
};
// In per-layer and overlay display; `curve` keeps its bend point for a
// straight line.
int32_t Near_OD(const Hit_Test_Env& env, float X, float Y, OD_Hit& od);
int32_t Near_OD_sub(const Hit_Test_Env& env, float X, float Y, int32_t item, int32_t layer, OD_Hit& od);

// ---- the status bar ---------------------------------------------------------------

struct Location_Texts {
    std::string Panel1, Panel2, Panel3;
    bool On_OD = false;  // the mouse mode becomes OD_Bend (else Pointer)
    OD_Hit OD;
};

// What the status bar shows for (X, Y); nothing at all (and not On_OD)
// while the 3-D view is on.  `show_position` is the status bar's position
// switch, `decimal_degrees` the latitude/longitude print pattern 1.
Location_Texts Location_Information(const Hit_Test_Env& env, float X, float Y, bool show_position,
                                    bool decimal_degrees);

// The shortest decimal text of a Single (what the status bar and the
// measuring tools write).
std::string Single_Text(float value);
