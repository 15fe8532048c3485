/*
 * Passes each drawing step on to the free function of the same name, adding what the pass does not
 * carry: the text measure, the credit tables or the background sources. The leading :: is needed,
 * since inside a member the bare name finds the member itself.
 */
#include "accessories/standard_drawer.h"

#include "accessories/compass.h"
#include "accessories/figures.h"
#include "accessories/graticule.h"
#include "accessories/legend_layout.h"
#include "accessories/scale_bar.h"
#include "accessories/title_text.h"

// own_measure_ is declared before measure_ and so is built first, which lets measure_ point to it
// here. services is kept by address and must outlive the drawer.
Standard_Accessory_Drawer::Standard_Accessory_Drawer(const Tile_Service_Tables& services)
    : own_measure_(std::make_unique<Canvas_Text_Measure>()), measure_(own_measure_.get()), services_(&services) {}

Standard_Accessory_Drawer::Standard_Accessory_Drawer(Text_Measure& measure, const Tile_Service_Tables& services)
    : measure_(&measure), services_(&services) {}

void Standard_Accessory_Drawer::Draw_Background_Image(Map_Draw_Pass& pass) {
    // Background is null until the caller sets it, and the step then draws nothing.
    if (Background) ::Draw_Background_Image(pass, *Background);
}

void Standard_Accessory_Drawer::Draw_IdoKedo_Lines(Map_Draw_Pass& pass) { ::Draw_IdoKedo_Lines(pass); }

void Standard_Accessory_Drawer::Draw_Figure(Map_Draw_Pass& pass, int32_t figure) {
    ::Draw_Figure(pass, *measure_, figure);
}

void Standard_Accessory_Drawer::Draw_Scale_Bar(Map_Draw_Pass& pass) { ::Draw_Scale_Bar(pass, *measure_); }

void Standard_Accessory_Drawer::Draw_Compass(Map_Draw_Pass& pass) { ::Draw_Compass(pass, *measure_); }

void Standard_Accessory_Drawer::Draw_Title(Map_Draw_Pass& pass) { ::Draw_Title(pass, *measure_); }

void Standard_Accessory_Drawer::Draw_Legend(Map_Draw_Pass& pass, int32_t entry) {
    ::Draw_Legend(pass, *measure_, entry);
}

void Standard_Accessory_Drawer::Place_Default_Accessories(Map_Draw_Pass& pass) {
    ::Place_Default_Accessories(pass, *measure_);
}

void Standard_Accessory_Drawer::Draw_Background_Credit(Map_Draw_Pass& pass) {
    ::Draw_Background_Credit(pass, *services_, Main_Window_Visible);
}

void Standard_Accessory_Drawer::Draw_Header_Text(Map_Draw_Pass& pass) { ::Draw_Header_Text(pass); }
