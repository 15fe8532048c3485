/*
 * Puts texts, colours, numbers and map points into the exact forms the exported scripts and markup
 * need, and puts finished bytes on disk. The script escapes share Js_Escape and the number
 * functions share Number_Text, so a change to either reaches all of them. Failures come back as
 * false; the two writers also give a message with the path on its first line and the reason after
 * it.
 */
#include "webexport/web_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/file_util.h"
#include "mapdata/projection.h"

namespace {

// One pass over the input, so an added backslash is not escaped again. Only the given quote is
// escaped: "it's" gains a backslash for ' and stays as it is for ".
std::string Js_Escape(std::string_view text, char quote) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            case '<': out += "\\x3C"; break;
            default:
                if (c == quote) out += '\\';
                out += c;
        }
    }
    return out;
}

// NaN and infinity would print as words that are not numbers in a script, so they become 0. Large
// values may take exponent form: 12345678 at 7 digits gives 1.234568e+07.
std::string Number_Text(double value, int digits) {
    if (!std::isfinite(value)) return "0";
    if (value == 0) return "0";  // no "-0"
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.*g", digits, value);
    return buf;
}

}  // namespace

std::string Js_Single(std::string_view text) { return Js_Escape(text, '\''); }
std::string Js_Double(std::string_view text) { return Js_Escape(text, '"'); }

std::string Xml_Escape(std::string_view text) {
    // An entity typed in the text itself begins with &amp; by now, so the loop below turns back
    // only references that Html_Escape made.
    std::string out = Html_Escape(text);
    // Quotes may stand as they are outside attributes.
    for (const char* ref : {"&quot;", "&#39;"})
        for (std::size_t at; (at = out.find(ref)) != std::string::npos;)
            out.replace(at, std::string_view(ref).size(), ref[1] == 'q' ? "\"" : "'");
    return out;
}

std::string Cdata_Safe(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 3, "]]>") == 0) {
            // The first section keeps "]]" and closes, and a new one opens before ">".
            out += "]]]]><![CDATA[>";
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string Html_Comment_Safe(std::string_view text) {
    std::string out = Html_Escape(text);
    // This follows the escaping, which would otherwise break up the added reference.
    for (std::size_t at; (at = out.find("--")) != std::string::npos;) out.replace(at, 2, "-&#45;");
    return out;
}

std::string Color_to_Html(int32_t color) {
    char buf[8];
    // The low byte is red: 0x000000FF gives #FF0000.
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", color & 0xff, (color >> 8) & 0xff, (color >> 16) & 0xff);
    return buf;
}

std::string Kml_Color(int32_t color, int32_t alpha) {
    char buf[12];
    std::snprintf(buf, sizeof buf, "%02X%06X", alpha & 0xff, static_cast<unsigned>(color) & 0xffffffu);
    return buf;
}

std::string Single_Text(double value) { return Number_Text(static_cast<float>(value), 7); }
std::string Double_Text(double value) { return Number_Text(value, 15); }
std::string Degree_Text(double value) { return Number_Text(value, 9); }

bool Map_to_World(const Map_Data& map, float X, float Y, float& longitude, float& latitude) {
    const Map_Info& info = map.Current_Map_Info;
    if (info.Coordinate.System <= System_None) return false;
    float lon = X, lat = Y;
    Zahyo_to_IdoKedo(lon, lat, X, Y, info);
    float wlon = lon, wlat = lat;
    if (Convert_to_World_IdoKedo(lon, lat, wlon, wlat, info) != Coord_Status::OK) return false;
    longitude = wlon;
    latitude = wlat;
    return std::isfinite(longitude) && std::isfinite(latitude);
}

bool Write_Export_File(const std::string& path, std::string_view bytes, std::string& message) {
    std::string why;
    if (Replace_File(path, bytes, &why)) return true;
    message = path + "\r\n" + why;
    return false;
}

bool Write_Export_Set(const std::vector<Export_File>& files, std::string& message) {
    if (files.empty()) return true;
    // Sized once, because set holds pointers into this vector that growth would invalidate.
    // Nothing is committed until each file has been written and synced.
    std::vector<File_Replacer> replacers(files.size());
    std::vector<File_Replacer*> set;
    std::string why;
    for (std::size_t k = 0; k < files.size(); ++k) {
        if (!replacers[k].Open(files[k].Path, &why) || !replacers[k].Write(files[k].Bytes, &why) ||
            !replacers[k].Sync(&why)) {
            message = files[k].Path + "\r\n" + why;
            return false;
        }
        set.push_back(&replacers[k]);
    }
    std::size_t failed = 0;
    if (Commit_File_Set(set, {Link_Target(files.back().Path)}, &why, &failed)) return true;
    message = files[std::min(failed, files.size() - 1)].Path + "\r\n" + why;
    return false;
}
