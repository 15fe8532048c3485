/*
 * Resets the background record and turns a button press into an action for the caller to carry
 * out.
 */
#include "editor/editor_background.h"

void Reset_Editor_Background(BackImage_Setting& back) {
    back.Show = 0;
    back.Kind = 7;
    back.Transparency = 0;
    back.Timing = 0;
    back.Tile_Set = 0;
    back.Image_Set = 0;
    back.Image_Period = 0;
}

Back_Button_Action Back_Button_Press(Coord_System coordinate_system, bool right_button, const BackImage_Setting& back) {
    if (coordinate_system != System_LatLong) return Back_Button_Action::Refuse;
    // Only -1 counts as shown, so after a reset (Show 0) a left press opens the dialog too.
    if (right_button || back.Show != -1) return Back_Button_Action::Open_Dialog;
    return Back_Button_Action::Switch_Off;
}
