// Drawing the map being edited onto a canvas of the drawing engine: the
// lines in the colours of the editor options by edit-target state, the
// line end points, the object names and one default attribute value of
// the objects of a chosen group as the display switches say.  The
// canvas carries the editor's own drawing context, so the screen picture
// and any other device the editor draws on agree.
#pragma once

#include <cstdint>
#include <string>

#include "common/program_settings.h"
#include "draw/view_transform.h"
#include "mapdata/map_data.h"

class Draw_Canvas;

struct Editor_Display {
    bool Object_Names = true;  // Obj_Name_F
    bool Nodes = false;        // NodePrint_F
    int32_t Date = -1;         // the date names are taken at (-1 any)
    // The default value written beside the objects of one group (DefAttr_Visible,
    // DefAttr_Obk, DefAttr_AttrNum); no value while the group is -1.
    int32_t DefAttr_Group = -1;
    int32_t DefAttr_Item = -1;
};

// Value `item` of the object's default attribute text, when the object is
// of the group, the group has the item and the text that many values; else
// empty.
std::string DefAttr_Display_Value(const Map_Data& map, int32_t object, int32_t group, int32_t item);

// Drops the points that fall on the pixel of the one before (they add
// nothing to a one-pixel line: a zoomed-out map draws a fraction of them),
// keeping the last point of a line that shrank to one pixel.  Returns the
// number of points kept at the front.
int32_t Drop_Repeated_Points(Device_Point* points, int32_t count);

// Draws the map with the canvas's view (its Visible_Rect limits what is
// drawn).  Returns the number of lines drawn.
int32_t Draw_Editor_Map(Draw_Canvas& dc, const Map_Data& map, const Editor_Display& display,
                        const MapEditor_Option_Info& options);
