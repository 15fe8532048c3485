// The accessory drawer the program hands to the map drawing driver: the
// graticule, the figures, the scale bar, the compass, the title, the
// legends, the background credit and the header text, and the background
// image from the sources the output window keeps (tile cache, image sets).
#pragma once

#include <memory>

#include "accessories/background_image.h"
#include "accessories/text_measure.h"
#include "draw/accessory_pass.h"
#include "viewrecords/tile_service.h"

class Standard_Accessory_Drawer : public Map_Accessory_Drawer {
public:
    // Texts measured with the canvas's fonts and credits from services (by
    // default the program's tile services).
    explicit Standard_Accessory_Drawer(const Tile_Service_Tables& services = Program_Tile_Services);
    // Texts measured by measure (kept by the caller) and credits from services.
    Standard_Accessory_Drawer(Text_Measure& measure, const Tile_Service_Tables& services);

    void Draw_Background_Image(Map_Draw_Pass& pass) override;
    void Draw_IdoKedo_Lines(Map_Draw_Pass& pass) override;
    void Draw_Figure(Map_Draw_Pass& pass, int32_t figure) override;
    void Draw_Scale_Bar(Map_Draw_Pass& pass) override;
    void Draw_Compass(Map_Draw_Pass& pass) override;
    void Draw_Title(Map_Draw_Pass& pass) override;
    void Draw_Legend(Map_Draw_Pass& pass, int32_t entry) override;
    void Place_Default_Accessories(Map_Draw_Pass& pass) override;
    void Draw_Background_Credit(Map_Draw_Pass& pass) override;
    void Draw_Header_Text(Map_Draw_Pass& pass) override;

    // The credit stands on the map while the main window is shown, else at
    // the top-left corner of the canvas (the map editor drawing alone).
    bool Main_Window_Visible = true;
    // Where the background image is drawn from (what the prefetch brought
    // in); none: no background image.
    const Background_Sources* Background = nullptr;

    Text_Measure& Measure() { return *measure_; }

private:
    std::unique_ptr<Text_Measure> own_measure_;
    Text_Measure* measure_;
    const Tile_Service_Tables* services_;
};
