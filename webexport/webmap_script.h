// The web map page: a page that shows the loaded layers over a web map in
// a browser, and its data script, which fills the settings object overMap
// and one record per layer in layIniData (style, encoded paths, the items
// it can show with their legends, one text row per object).  The viewer
// script and Leaflet are copied beside the page, so that it works offline.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "webexport/web_text.h"

// The choices of one layer.
struct WebMap_Layer_Setting {
    int16_t Selected_Count = 0;
    std::vector<bool> Paint, Mark, Click;  // per item of the layer
    int16_t Transparency = 8;              // 0 .. 10: the opacity is a tenth of it
    int32_t Outline_Width = 1;             // 0 .. 5 (polygon layers)
    int32_t Outline_Color = 0;
    bool Legend_Visible = true;
    bool Layer_Visible = true;
};

// The map types the page may add, in list order, and their names.
inline constexpr int WebMap_Type_Count = 8;
extern const char* const WebMap_Type_Names[WebMap_Type_Count];
extern const char* const WebMap_Type_Keys[WebMap_Type_Count];

struct WebMap_Settings {
    std::vector<WebMap_Layer_Setting> Layers;  // one per layer
    std::vector<int32_t> Order;                // layers in drawing order (first lowest)
    int32_t Max_Zoom = -1;                     // -1 not set, else 10 .. 21
    bool LatLon_Box = false;
    std::array<bool, WebMap_Type_Count> Map_Types{};
    double Width = 650, Height = 500;
    std::string Title;
};

// Default settings of every layer of the data.
WebMap_Settings Default_WebMap_Settings(const Attribute_Data& ad);

// The data script beside a page: the path without its extension and "_data.js".
std::string WebMap_Data_Path(const std::string& page_path);

// The data script's text (UTF-8 with its byte-order mark, CR LF lines).
std::string Make_WebMap_Data_Script(const Web_Export_Source& src, const WebMap_Settings& s);
// The page's text, loading the viewer files from the folder beside it.
std::string Make_WebMap_Page(const std::string& title, const std::string& data_script_name);

// The folder of the viewer files shipped with the program: viewer/ of its
// shipped files' folder (Program_Share_Folder, common/program_module.h);
// empty when it has none.
std::string WebMap_Viewer_Folder();
// The name of the folder beside the page that gets the viewer files.
inline constexpr const char* WebMap_Viewer_Subfolder = "zorvela_web";

// Writes the viewer files, then the data script and the page as one set
// (Write_Export_Set); false with message when any could not be written
// (nothing of the set is left that was not there before).
bool Google_Map(const Web_Export_Source& src, const WebMap_Settings& s, const std::string& path,
                const std::string& viewer_folder, std::string& message);
