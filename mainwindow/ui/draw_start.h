// The drawing start of the main window: "描画開始" draws the current
// settings in the map output window, "白地図" the map without data.
#pragma once

#include <cstdint>

#include "draw/accessory_pass.h"
#include "draw/map_pass.h"
#include "mainwindow/data_session.h"

class frmPrint;

struct Draw_Start_State {
    int16_t BlankMap_Flag = 0;
    int32_t Series_Step = 0;
    // The accessory drawer (null: the output window's own).
    Map_Accessory_Drawer* Drawer = nullptr;
};

// The checks and settings of cmdPrintGo_Click (blank false) and
// cmdBlancMap_Click (blank true) before the output window draws.  False
// when the settings check found errors (listed in the message window
// titled "エラー") or the layer cannot be drawn; nothing is drawn then.
bool Prepare_Drawing(Main_Data& d, Draw_Start_State& s, bool blank);

// Brings the output window up and draws what its source holds.
void Show_Drawing(frmPrint& w);
