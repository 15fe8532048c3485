/*
 * Decides whether the current layer can be drawn, sets the state for the coming drawing, and
 * brings up the output window to draw it. Prepare_Drawing has to succeed before Show_Drawing is
 * called, so that a refused drawing leaves the old picture alone.
 */
#include "mainwindow/ui/draw_start.h"

#include <QApplication>

#include "common/ui/message_box.h"
#include "common/ui/message_window.h"
#include "draw/isoline_grid.h"
#include "draw/predraw_check.h"
#include "output/ui/print_window.h"
#include "styles/style_presets.h"

bool Prepare_Drawing(Main_Data& d, Draw_Start_State& s, bool blank) {
    Attribute_Data& ad = d.Attr;
    if (ad.Data_Source_State == Source_None) return false;
    const int32_t L = ad.Data_Info.Current_Layer;
    if (blank) {
        if (Valid_Layer(ad, L) && ad.Layers[static_cast<size_t>(L)].Shape == Layer_Trip_Definition) {
            Show_MsgBox("移動主体定義レイヤを表示することは出来ません。", 1);
            return false;
        }
    } else {
        std::string problems;
        if (Check_Mapping_Condition(ad, d.Styles->Default_Line_Pattern, problems) == 1) {
            Show_Message(problems, "エラー", false);
            return false;
        }
    }
    // -1 is the value Set_Output_Source tests to have the map drawn without data.
    s.BlankMap_Flag = blank ? -1 : 0;
    if (!blank && ad.Data_Info.Total_Mode == Total_Display::Series)
        s.Series_Step = 0;  // a series starts from its first entry
    Mark_Isoline_Grid_Stale(d.Isoline);
    return true;
}

void Show_Drawing(frmPrint& w) {
    if (w.isMinimized()) w.showNormal();
    w.Draw_Current_Data();
    w.activateWindow();
}
