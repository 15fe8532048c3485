// What lies on the map data: the figures that belong to the display, the
// scale bar, the compass, the title, the legends, the background credit
// and the frame around the map; and the two kept copies of the screen
// canvas (the map without accessories, the finished map).
//
// The accessory drawers themselves (and the background image and the
// graticule, which the driver draws between the passes) are reached through
// Map_Accessory_Drawer: the program passes the drawers of the accessories,
// and every one that is not given draws nothing.
#pragma once

#include <QImage>
#include <cstdint>

#include "draw/map_pass.h"

class Map_Accessory_Drawer {
public:
    virtual ~Map_Accessory_Drawer() = default;
    // The background image (tiles, image sets or the user's images).
    virtual void Draw_Background_Image(Map_Draw_Pass& pass) {}
    // The latitude/longitude graticule.
    virtual void Draw_IdoKedo_Lines(Map_Draw_Pass& pass) {}
    // One figure of the output window (index into the figure order).
    virtual void Draw_Figure(Map_Draw_Pass& pass, int32_t figure) {}
    virtual void Draw_Scale_Bar(Map_Draw_Pass& pass) {}
    virtual void Draw_Compass(Map_Draw_Pass& pass) {}
    virtual void Draw_Title(Map_Draw_Pass& pass) {}
    // One entry of pass.Record.Legend_Settings at its place in
    // pass.Legend_Positions; writes the entry's heading size.
    virtual void Draw_Legend(Map_Draw_Pass& pass, int32_t entry) {}
    // Before the accessories are drawn: the title, the scale bar and the
    // legends still at their default places (pass.Legend_Default_Places)
    // are given places inside the canvas where none covers another.
    virtual void Place_Default_Accessories(Map_Draw_Pass& pass) {}
    virtual void Draw_Background_Credit(Map_Draw_Pass& pass) {}
    // pass.Options.Header_Text.
    virtual void Draw_Header_Text(Map_Draw_Pass& pass) {}
};

// under_data: only the image figures laid under the data; otherwise the rest.
void Draw_Accessories(Map_Draw_Pass& pass, Map_Accessory_Drawer& drawer, bool under_data);
// True when the figure belongs to what is displayed (its layer and item).
bool Is_Figure_For_Display(const Map_Draw_Pass& pass, int32_t figure);
// The frame line around the visible map, inside its edges.
void Draw_Map_Frame(Map_Draw_Pass& pass);

// Slot 0 the map without accessories, 1 the finished map; other slots do
// nothing.  Restoring gives back exactly the saved picture; false when the
// slot holds none or the canvas has another size now.
void Save_Map_Bits(Map_Draw_Record& record, const QImage& canvas, int slot);
bool Restore_Map_Bits(const Map_Draw_Record& record, QImage& canvas, int slot);
