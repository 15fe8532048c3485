// The texts the web exports write: escapes for script strings, HTML, XML
// and CDATA, colours in the web's and KML's orders, numbers in their short
// forms, the export's view of the loaded data, and the replacement of an
// output file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "attrdata/attribute_data.h"
#include "common/markup_escape.h"  // Html_Escape
#include "draw/draw_context.h"
#include "mapdata/map_data.h"
#include "viewrecords/accessory_records.h"

// What an export reads: the loaded data and map, the output window's view
// and transform, its accessory and legend options, and the layer shown.
struct Web_Export_Source {
    const Attribute_Data& Attr;
    const Map_Data& Map;
    const Draw_Context& Ctx;
    const Accessory_Setting& Style;
    int32_t Layer = 0;
};

// The contents of a single-quoted script string: backslash, apostrophe,
// carriage return and line feed escaped, and "<" as \x3C so that no
// "</script>" can end an inline script.
std::string Js_Single(std::string_view text);
// The same for a double-quoted script string.
std::string Js_Double(std::string_view text);
// Ampersand, less-than and greater-than as character references (texts
// outside CDATA: a "]]>" in content is not well-formed XML).
std::string Xml_Escape(std::string_view text);
// A text inside a CDATA section: every "]]>" split over two sections.
std::string Cdata_Safe(std::string_view text);
// An HTML comment's text: markup escaped and no "--" left.
std::string Html_Comment_Safe(std::string_view text);

// "#RRGGBB" of a colour value 0x00BBGGRR.
std::string Color_to_Html(int32_t color);
// KML's "AABBGGRR", upper case.
std::string Kml_Color(int32_t color, int32_t alpha);

// Single precision, at most 7 significant digits ("139.7671", "-1").
std::string Single_Text(double value);
// Double precision, at most 15 significant digits.
std::string Double_Text(double value);
// A longitude or latitude in degrees: 9 significant digits, so that the
// text stays within 1e-6 degree of the single-precision value.
std::string Degree_Text(double value);

// Lines end with CR LF.
inline constexpr const char* CrLf = "\r\n";
inline constexpr const char* Utf8_Bom = "\xEF\xBB\xBF";

// World geodetic longitude and latitude of a map point; false when the map
// has no coordinate system or the conversion fails.
bool Map_to_World(const Map_Data& map, float X, float Y, float& longitude, float& latitude);

// Writes the bytes to path through a temporary file renamed over it; on
// failure message gets "path" and the reason, in Japanese.
bool Write_Export_File(const std::string& path, std::string_view bytes, std::string& message);

// Writes files that are read as one set, the last naming the others (a
// page and its picture or data script, a document and its legend), as one
// (Commit_File_Set): all written and synced, the old last file removed,
// then the files renamed in the given order.  A cut leaves the old set,
// the new files without the last one, or the new set; never the last file
// beside another export's files.  On failure message gets the path that
// failed and the reason.
struct Export_File {
    std::string Path;
    std::string_view Bytes;
};
bool Write_Export_Set(const std::vector<Export_File>& files, std::string& message);
