#include "mainwindow/ui/draw_start.h"

#include <QApplication>

#include "common/ui/message_box.h"
#include "common/ui/message_window.h"
#include "draw/draw_context.h"
#include "draw/isoline_grid.h"
#include "draw/predraw_check.h"
#include "output/ui/print_window.h"
#include "styles/style_presets.h"

namespace {

QPointer<frmPrint> the_print_window;

}  // namespace

frmPrint* Print_Window(bool create) {
    if (!the_print_window && create) the_print_window = new frmPrint;
    return the_print_window;
}

bool Start_Drawing(Main_Data& d, Draw_Start_State& s, bool blank, QWidget* main_window) {
    Attribute_Data& ad = d.Attr;
    if (ad.Data_Source_State == Source_None) return false;
    const int32_t L = ad.Data_Info.Current_Layer;
    if (blank) {
        if (L >= 0 && L < ad.Data_Info.Layer_Num && ad.Layers[static_cast<size_t>(L)].Shape == Layer_Trip_Definition) {
            Show_MsgBox("移動主体定義レイヤを表示することは出来ません。", 1);
            return false;
        }
    } else {
        std::string problems;
        if (Check_Mapping_Condition(ad, Default_Line_Pattern, problems) == 1) {
            Show_Message(problems, "エラー", false);
            return false;
        }
    }
    s.BlankMap_Flag = blank ? -1 : 0;
    frmPrint* w = Print_Window(true);
    if (s.View_Fresh) {
        Current_Draw_Context.Map_View = d.Output.Map_View;
        Current_Draw_Context.Base_Size = d.Output.Base_Size > 0 ? d.Output.Base_Size : 1;
        s.View_Fresh = false;
    }
    s.LineKinds.Line_Num = d.Indexes.Line_Num;
    s.LineKinds.Variant = d.Indexes.Layer_LineKind_Table;
    Print_Window_Source src;
    src.Attr = &ad;
    src.Map = &d.Map;
    src.Style = &d.Output.Map_Accessory;
    src.Figures = &d.Output.Figures;
    src.Legend_Positions = &d.Output.Legend_Positions;
    src.LineKind_Table = &s.LineKinds;
    src.Drawer = s.Drawer;
    src.Blank_Map = blank;
    src.Series_Step = &s.Series_Step;
    src.Main_Window = main_window;
    if (!blank && ad.Data_Info.Total_Mode == 2) s.Series_Step = 0;  // a series starts from its first entry
    Mark_Isoline_Grid_Stale();
    w->Set_Source(src);
    if (w->isMinimized()) w->showNormal();
    w->Draw_Current_Data();
    w->activateWindow();
    return true;
}
