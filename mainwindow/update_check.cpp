/*
 * Forms the running program's version as text and as a number, reads the web addresses from
 * web_site.ini and judges whether a published version is newer. Nothing here goes online: the
 * caller passes the published value to Compare_Versions. The functions share no state, and a
 * refused address comes back as an empty string.
 */
#include "mainwindow/update_check.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "common/file_util.h"
#include "common/numbers.h"
#include "common/text_split.h"

std::string Program_Version_Caption() {
    return "Version " + std::to_string(Program_Version_Major) + "." + std::to_string(Program_Version_Minor) +
           std::to_string(Program_Version_Revision);
}

float Program_Version_Value() {
    return float(Program_Version_Major + Program_Version_Minor / 10.0 + Program_Version_Revision / 100.0);
}

namespace {

std::string Web_Address(std::string v) {
    while (!v.empty() && (v.back() == '\r' || v.back() == ' ' || v.back() == '/')) v.pop_back();
    while (!v.empty() && v.front() == ' ') v.erase(v.begin());
    if (v.rfind("https://", 0) != 0 && v.rfind("http://", 0) != 0) return {};
    if (v.find_first_of(" \"'<>") != std::string::npos) return {};
    return v;
}

}  // namespace

Web_Site Read_Web_Site(const Program_Places& places) {
    Web_Site w;
    std::ifstream in;
    Open_Read_Stream(Data_File_Path(places, "web_site.ini"), in);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t eq = line.find('=');
        // The test for a missing "=" comes first, so front() is never called on an empty line.
        if (eq == std::string::npos || line.front() == ';' || line.front() == '#') continue;
        std::string key = Upper_Ascii(line.substr(0, eq));
        while (!key.empty() && key.back() == ' ') key.pop_back();
        const std::string value = Web_Address(line.substr(eq + 1));
        if (key == "SITE")
            w.Site = value;
        else if (key == "MAKER")
            w.Maker = value;
        else if (key == "GEOCODING")
            w.Geocoding = value;
    }
    return w;
}

Version_Check_Result Compare_Versions(float latest, float current) {
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(latest > 0)) return Version_Check_Result::Unreadable;
    // Both are numbers of two decimals: compare in hundredths so that the
    // Single rounding of the two values does not decide.
    const long l = std::lround(double(latest) * 100), c = std::lround(double(current) * 100);
    return l > c ? Version_Check_Result::Newer : Version_Check_Result::Current;
}

std::string Newer_Version_Question(float latest) {
    return "最新バージョンは" + General_Number_Text(latest) + "です。\r\n最新バージョンをダウンロードしますか？";
}
