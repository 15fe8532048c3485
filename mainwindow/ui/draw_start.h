// The drawing start of the main window: "描画開始" draws the current
// settings in the map output window, "白地図" the map without data.  The
// output window is created on first use and kept for the whole run.
#pragma once

#include <QPointer>
#include <cstdint>

#include "draw/accessory_pass.h"
#include "draw/map_pass.h"
#include "mainwindow/data_session.h"

class QWidget;
class frmPrint;

struct Draw_Start_State {
    // The loaded data's view goes to the drawing context at the first
    // drawing after a load; later drawings keep the output window's view.
    bool View_Fresh = true;
    int16_t BlankMap_Flag = 0;
    int32_t Series_Step = 0;
    Layer_LineKind_Table LineKinds;
    // The accessory drawer (null: the output window's own).
    Map_Accessory_Drawer* Drawer = nullptr;
};

// The output window, created (hidden) when asked and missing.
frmPrint* Print_Window(bool create);

// cmdPrintGo_Click (blank false) and cmdBlancMap_Click (blank true).  False
// when the settings check found errors (listed in the message window
// titled "エラー") or the layer cannot be drawn; nothing is drawn then.
bool Start_Drawing(Main_Data& d, Draw_Start_State& s, bool blank, QWidget* main_window);
