// The main window's analysis menu: object areas and perimeters, and the
// buffer, distance, cross-tabulation and layer-combining windows.
#include "attrdata/layer_indexes.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/message_box.h"
#include "datagrid/ui/analysis_windows.h"
#include "draw/predraw_check.h"
#include "mainwindow/data_information.h"
#include "mainwindow/program_state.h"
#include "mainwindow/ui/main_window.h"
#include "styles/style_presets.h"

// Adds areas when `area` is true, otherwise perimeters; the measuring function does the work on
// data_.Attr and this method shows the outcome.
void frmSettei::Measure(bool area) {
    Attribute_Env env{&data_.Map, data_.Styles,
                      static_cast<int16_t>(Current_Program_Settings.Program_Option.AutoModeDistinction)};
    const Measure_Outcome out =
        area ? Measure_Object_Areas(data_.Attr, data_.Map, env) : Measure_Object_Perimeters(data_.Attr, data_.Map, env);
    // The menu is refreshed before the messages, so the window behind them already reflects the
    // added data.
    if (out.Added) Init_Settei_Menu();
    for (const std::string& m : out.Messages) Show_MsgBox(m, out.Refused_With_Icon ? 1 : 0);
}

// Fills one host with the data and callbacks the analysis windows share, then opens the window
// that `item` names.
void frmSettei::Open_Analysis(const std::string& item) {
    Analysis_Host host;
    host.Attr = &data_.Attr;
    host.Map = &data_.Map;
    host.Env = Attribute_Env{&data_.Map, data_.Styles,
                             static_cast<int16_t>(Current_Program_Settings.Program_Option.AutoModeDistinction)};
    const Name_Match_Rules rules{Current_Program_Settings.WordCompatible,
                                 Current_Program_Settings.Program_Option.SinKyuCharacter};
    // `rules` is captured by value, so lookups keep the settings from the time the window was
    // opened.
    host.Object_By_Name = [this, rules](const std::string& name, int32_t date) {
        return Get_ObjectNumber_by_Name(data_.Name_Index, rules, name, date);
    };
    host.Rules = rules;
    host.Items_Added = [this](int32_t) { Init_Settei_Menu(); };
    // New items need only the menu refreshed. A new layer also has the line-kind table and the
    // spatial index remade from the changed data_.Attr, before the panels and menu are refilled.
    host.Layer_Added = [this](int32_t) {
        Make_LineKind_ObjGroup_Table(data_.Indexes, data_.Attr, data_.Map);
        Make_Layer_SpatialIndex(data_.Indexes, data_.Attr, data_.Map, data_.Output.Map_View.Map_Extent);
        Init_Settei_Menu();
        Refill_Multi_Panels();
        Set_Menu_Enabled();
    };
    if (item == "mnuBaffer") {
        std::vector<std::string> warnings;
        // Only the buffer window depends on this check. When it fails, all its warnings are shown
        // and no window opens.
        if (!Check_Map_Scale(data_.Map, warnings)) {
            for (const std::string& w : warnings) Show_MsgBox(w, 1);
            return;
        }
        frmBuffer dialog(host, this);
        Run_Modal(dialog);
    } else if (item == "mnuMesure_Distance") {
        frmGetDistance dialog(host, this);
        Run_Modal(dialog);
    } else if (item == "mnuCross") {
        frmCross dialog(host, this);
        Run_Modal(dialog);
    } else if (data_.Attr.Data_Info.Layer_Num < 2) {
        // Any item name other than the three above ends here or in the combining window, which
        // needs at least two layers.
        Show_MsgBox("レイヤが一つしかありません。", 1);
    } else {
        frmLayerObjectCombine dialog(host, this);
        Run_Modal(dialog);
    }
}
