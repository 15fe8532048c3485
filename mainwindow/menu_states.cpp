/*
 * Turns the window's state into one enabled flag per menu item, and the data's display mode into
 * the layers that the indicator buttons and the condition text report on. Main_Menu_Enabling
 * switches every item on, lets the rules for data, layer, add-ins and manual set single flags, and
 * then closes submenus left without a usable item, so a new rule belongs before that last pass.
 * Displayed_Layers resolves the current layer, overlay set or series set to valid layer numbers,
 * and Check_Setting_Buttons and Condition_Info_Text both build on its result.
 */
#include "mainwindow/menu_states.h"

#include <unistd.h>

#include <algorithm>
#include <map>
#include <vector>

#include "attrdata/accessors.h"
#include "attrdata/attribute_data.h"
#include "attrdata/search_condition.h"
#include "common/program_module.h"
#include "draw/predraw_check.h"

// The position is the link to the menu: element i belongs to mnuAddInSub[i], so reordering the
// names would tie an item to another program. An entry may carry a subfolder, as the last one
// does.
const std::array<const char*, 5> AddIn_Program_Files = {"Plentor", "ZorvelaFileVersionChecker", "Dravenor", "Tivarel",
                                                        "Selvanta/Selvanta"};

std::string AddIn_Program_Path(const std::string& program_folder, size_t index) {
    // A relative folder is refused because the path would then depend on the working directory of
    // the process.
    if (index >= AddIn_Program_Files.size() || program_folder.empty() || program_folder.front() != '/') return {};
    const std::string path = program_folder + "/" + AddIn_Program_Files[index];
    return ::access(path.c_str(), X_OK) == 0 && Kept_By_User_Or_Root(path) ? path : std::string();
}

namespace {

// The tree: name and parent ("" for the menu bar), in menu order.
struct Item {
    const char* Name;
    const char* Parent;
};
// Parents stand before their items, which lets the closing pass settle inner submenus first by
// walking backwards. The names must stay unique, since they are the keys of the flag map, and the
// table order is the order of the result.
const Item Menu_Tree[] = {
    {"mnuFile", ""},
    {"mnuFile_read", "mnuFile"},
    {"Get_clip", "mnuFile"},
    {"mnuMapViewer", "mnuFile"},
    {"mnuSave", "mnuFile"},
    {"mnuSaveDataFile[0]", "mnuSave"},
    {"mnuSaveDataFile[1]", "mnuSave"},
    {"mnuSaveDataFile[2]", "mnuSave"},
    {"mnuInsertData_Info", "mnuFile"},
    {"mnuInsertData[0]", "mnuInsertData_Info"},
    {"mnuInsertData[1]", "mnuInsertData_Info"},
    {"mnuShape", "mnuFile"},
    {"mnuShapeFileGet", "mnuShape"},
    {"mnuShapeFileOut", "mnuShape"},
    {"mnuFile_info", "mnuFile"},
    {"mnuInfo", "mnuFile_info"},
    {"mnuComment", "mnuFile_info"},
    {"mnuZVL_END", "mnuFile"},
    {"mnuEdit", ""},
    {"mnuDataE", "mnuEdit"},
    {"mnuDataEditor", "mnuDataE"},
    {"mnuDataShow", "mnuDataE"},
    {"mnuNewDataEditor", "mnuDataE"},
    {"mnuMapEditor", "mnuEdit"},
    {"mnuClipOut", "mnuEdit"},
    {"mnuAnalysis", ""},
    {"mnuBaffer", "mnuAnalysis"},
    {"mnuMesure_Distance", "mnuAnalysis"},
    {"mnuGetObjectSize", "mnuAnalysis"},
    {"mnuGetMenseki", "mnuGetObjectSize"},
    {"mnuObjectLength", "mnuGetObjectSize"},
    {"mnuCross", "mnuAnalysis"},
    {"mnuTimeSeries", "mnuAnalysis"},
    {"mnuTimeSeries_Go", "mnuTimeSeries"},
    {"mnuSyntheticObject", "mnuTimeSeries"},
    {"mnuLayerObjectCombine", "mnuAnalysis"},
    {"mnuConditionSet", "mnuAnalysis"},
    {"mnuOpt", ""},
    {"mnuLegendSetCopy", "mnuOpt"},
    {"mnuSetSeriesmode", "mnuOpt"},
    {"mnuReplaceObjectName", "mnuOpt"},
    {"mnuSymbol", "mnuOpt"},
    {"mnuRepresentativePointGet", "mnuSymbol"},
    {"mnuSymbolLocation", "mnuSymbol"},
    {"mnuSymbolLocationGet", "mnuSymbolLocation"},
    {"mnuSymbolLocationSet", "mnuSymbolLocation"},
    {"mnuSetGPointToSumbolPosition", "mnuSymbolLocation"},
    {"mnuSetRepPoint", "mnuSymbolLocation"},
    {"mnuLabelLocation", "mnuSymbol"},
    {"mnuLabelLocationGet", "mnuLabelLocation"},
    {"mnuSetSymbolPosToLabelPos", "mnuLabelLocation"},
    {"mnuLabelLocationSet", "mnuLabelLocation"},
    {"mnuSetGPointToLabelPos", "mnuLabelLocation"},
    {"mnuSetRepPointToLabel", "mnuLabelLocation"},
    {"mnuAddIn", "mnuOpt"},
    {"mnuAddInSub[0]", "mnuAddIn"},
    {"mnuAddInSub[1]", "mnuAddIn"},
    {"mnuAddInSub[2]", "mnuAddIn"},
    {"mnuAddInSub[3]", "mnuAddIn"},
    {"mnuAddInSub[4]", "mnuAddIn"},
    {"mnuAddInSub[5]", "mnuAddIn"},
    {"mnuOption", "mnuOpt"},
    {"mnuHelp", ""},
    {"mnuHelpSelecter[1]", "mnuHelp"},
    {"mnuHelpSelecter[2]", "mnuHelp"},
    {"mnuNewestZorvela", "mnuHelp"},
    {"mnuHomePage[0]", "mnuNewestZorvela"},
    {"mnuHomePage[1]", "mnuNewestZorvela"},
    {"mnuHomePage[2]", "mnuNewestZorvela"},
    {"mnuHomePage[4]", "mnuNewestZorvela"},
    {"mnuManualDownload", "mnuHelp"},
    {"mnuVersion", "mnuHelp"},
};

// Items off without data.
const char* const Data_Items[] = {
    "mnuAnalysis",   "mnuLegendSetCopy",   "mnuSetSeriesmode",   "mnuReplaceObjectName",
    "mnuSymbol",     "mnuFile_info",       "mnuClipOut",         "mnuShapeFileOut",
    "mnuSave",       "mnuSaveDataFile[0]", "mnuSaveDataFile[1]", "mnuSaveDataFile[2]",
    "mnuDataEditor", "mnuDataShow",        "mnuInsertData_Info",
};

}  // namespace

// Names returned here are forced off after the other rules and before submenus are closed, so a
// submenu made up only of such items would go off with them. With the empty list that step changes
// nothing.
const std::vector<std::string>& Main_Menu_Awaiting_Items() {
    // Every window of the main menu is there.
    static const std::vector<std::string> items;
    return items;
}

std::vector<std::pair<std::string, bool>> Main_Menu_Enabling(const Main_Menu_Inputs& in) {
    const bool data = in.Data_Source_State != Source_None;
    std::map<std::string, bool> on;
    for (const Item& i : Menu_Tree) on[i.Name] = true;
    if (!data)
        for (const char* n : Data_Items) on[n] = false;
    else {
        // A shapefile source loses the first two save forms, Source_Data_File_Map only the second.
        // mnuSaveDataFile[2] has no condition once data are loaded, so mnuSave keeps an item that
        // can be chosen.
        on["mnuSaveDataFile[0]"] = in.Data_Source_State != Source_Shapefile;
        on["mnuSaveDataFile[1]"] =
            in.Data_Source_State != Source_Shapefile && in.Data_Source_State != Source_Data_File_Map;
        on["mnuAnalysis"] =
            in.Current_Layer_Shape != Layer_Trip_Definition && in.Current_Layer_Shape != Layer_Trip_Data;
    }
    bool any_addin = false;
    for (int i = 0; i < 5; ++i) {
        on["mnuAddInSub[" + std::to_string(i) + "]"] = in.AddIn_Present[static_cast<size_t>(i)];
        any_addin = any_addin || in.AddIn_Present[static_cast<size_t>(i)];
    }
    // Set directly, because the loop covers elements 0 to 4 while mnuAddInSub[5] stays on. The
    // closing pass would therefore find a usable item even with no add-in present; as it only
    // switches flags off, a false set here survives it.
    on["mnuAddIn"] = any_addin;
    on["mnuManualDownload"] = in.Manual_Present;
    on["mnuTimeSeries_Go"] = data;  // the command says why it cannot run
    for (const std::string& n : Main_Menu_Awaiting_Items()) on[n] = false;

    // A submenu none of whose items can be chosen is off as well (deepest
    // first: the tree lists parents before their items).
    static const std::vector<std::vector<size_t>> children = [] {
        // Built once, as the table is constant. The lists hold table positions; the empty parent
        // name of the menu bar items matches no entry, so those items are in no list.
        const size_t n = std::size(Menu_Tree);
        std::map<std::string, size_t> index;
        for (size_t i = 0; i < n; ++i) index.emplace(Menu_Tree[i].Name, i);
        std::vector<std::vector<size_t>> c(n);
        for (size_t i = 0; i < n; ++i) {
            const auto parent = index.find(Menu_Tree[i].Parent);
            if (parent != index.end()) c[parent->second].push_back(i);
        }
        return c;
    }();
    // Backwards, so the flags of a submenu's items are final before the submenu is judged, and a
    // closed inner submenu can close the one around it. Menu bar entries are exempt by their empty
    // parent name.
    for (size_t k = std::size(Menu_Tree); k-- > 0;) {
        const Item& item = Menu_Tree[k];
        bool child_on = false;
        for (size_t c : children[k]) child_on = child_on || on[Menu_Tree[c].Name];
        if (!children[k].empty() && !child_on && item.Parent[0] != '\0') on[item.Name] = false;
    }

    std::vector<std::pair<std::string, bool>> out;
    for (const Item& i : Menu_Tree) out.emplace_back(i.Name, on[i.Name]);
    return out;
}

// A set index outside its list falls back to the current layer. A chosen set with no entries gives
// an empty list instead, and a layer used by several entries appears several times.
std::vector<int32_t> Displayed_Layers(const Attribute_Data& ad) {
    std::vector<int32_t> layers;
    const Data_Header& h = ad.Data_Info;
    if (h.Total_Mode == Total_Display::Overlay && h.Current_OverLay_Set >= 0 &&
        h.Current_OverLay_Set < static_cast<int32_t>(ad.OverLay_Sets.size())) {
        const OverLay_Set& set = ad.OverLay_Sets[static_cast<size_t>(h.Current_OverLay_Set)];
        // Entries past the end of the stack are skipped: with First 4, Num 3 and a stack of 6,
        // entries 4 and 5 are read.
        for (int32_t i = 0; i < set.Num; ++i)
            if (set.First + i < static_cast<int32_t>(ad.OverLay_Stack.size()))
                layers.push_back(ad.OverLay_Stack[static_cast<size_t>(set.First + i)].Layer);
    } else if (h.Total_Mode == Total_Display::Series && h.Current_Series_Set >= 0 &&
               h.Current_Series_Set < static_cast<int32_t>(ad.Series_Sets.size())) {
        const Series_Set& set = ad.Series_Sets[static_cast<size_t>(h.Current_Series_Set)];
        for (int32_t i = 0; i < set.Num; ++i)
            if (set.First + i < static_cast<int32_t>(ad.Series_Stack.size()))
                layers.push_back(ad.Series_Stack[static_cast<size_t>(set.First + i)].Layer);
    } else {
        layers.push_back(h.Current_Layer);
    }
    // Entries naming a layer that is not there are left out.
    std::erase_if(layers, [&ad](int32_t L) { return !Valid_Layer(ad, L); });
    return layers;
}

Setting_Buttons_State Check_Setting_Buttons(Attribute_Data& ad, const Line_Pattern& default_line) {
    Setting_Buttons_State s;
    s.Condition = Check_Mapping_Condition(ad, default_line, s.Message);
    for (int32_t L : Displayed_Layers(ad))
        if (Check_Layer_Condition(ad, L)) {
            s.Search_Active = true;
            break;
        }
    return s;
}

std::string Condition_Info_Text(const Attribute_Data& ad) {
    const std::vector<int32_t> layers = Displayed_Layers(ad);
    // Tests the mode, not the number of layers: an overlay or series set with a single layer takes
    // the lower branch and lists no object names. In the per-layer mode the list is empty when the
    // current layer is not valid.
    if (ad.Data_Info.Total_Mode == Total_Display::Per_Layer) {
        if (layers.empty()) return "";
        const int32_t L = layers[0];
        std::string s = Get_Condition_Caption(ad, L) + Get_Condition_Info(ad, L) + "\r\n適合オブジェクト一覧\r\n\r\n";
        for (int32_t r = 0; r < ad.Layers[static_cast<size_t>(L)].Object_Num; ++r)
            if (Check_Object_Condition(ad, r, L)) s += Get_LayerObject_StoredName(ad, r, L) + "\r\n";
        return s;
    }
    std::string captions, counts;
    std::vector<int32_t> met;
    for (int32_t L : layers) {
        // A layer may be in the set several times but is described once: entries on layers 2, 0, 2
        // give the text of 2, then of 0. Two strings are kept because all captions come before the
        // first count.
        if (std::find(met.begin(), met.end(), L) != met.end()) continue;
        met.push_back(L);
        captions += Get_Condition_Caption(ad, L);
        counts += Get_Condition_Info(ad, L);
    }
    return captions + counts;
}
