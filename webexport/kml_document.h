// The KML document of the current layer's current data item as the output
// window draws it: a style per class (or the plus and minus symbol styles),
// one folder per class or one folder of proportional symbols, a folder of
// object-name labels and the legend image as a screen overlay.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "webexport/web_text.h"

// The choices of the KML export window.
struct KML_Options {
    int32_t Altitude_Mode = 0;  // 0 clampToGround, 1 relativeToGround, 2 absolute
    bool Extrude = true;
    int32_t Height_Item = 0;      // the item whose values give the heights
    double Max_Height = 50000;    // metres given to the largest height value
    int32_t Outline_Width = 1;    // 0 (no outline) .. 5 pixels
    int32_t Outline_Color = 0xFFFFFF;
    int32_t Alpha = 200;          // 0 transparent .. 255 opaque
    int32_t Symbol_Shape = 0;     // 0 circle, 1 square, 2 diamond, 3 triangle, 4 inverted triangle
    bool Region = false;
    float Region_Min = 100, Region_Max = -1;
    bool Object_Name = true;
    bool Name_Region = true;
    float Name_Min = 200, Name_Max = -1;
    std::vector<int32_t> Name_Items;  // items added to the name labels' descriptions
    bool Legend = false;
};

// The legend file of a KML path: the path without its extension and
// "_legend.png" ("x_legend.png" beside a path without an extension).
std::string KML_Legend_Path(const std::string& path);

// The document's text (UTF-8 with its byte-order mark, CR LF lines).
// legend_href is the legend image's file name (used when options.Legend).
std::string Make_KML_Document(const Web_Export_Source& src, const KML_Options& options,
                              const std::string& legend_href);

// Writes the document to path, and with options.Legend the legend image
// whose PNG bytes legend_png(legend path, bytes) gives.  The document and
// its legend are replaced as one set (Commit_File_Set): both written and
// synced, the old document removed, then the legend and the document
// renamed, so that a cut never leaves a document beside another map's
// legend.  On failure nothing is left at path that was not there before
// and message says why.
bool KML_Map(const Web_Export_Source& src, const KML_Options& options, const std::string& path,
             const std::function<bool(const std::string& legend_path, std::string& png)>& legend_png,
             std::string& message);
