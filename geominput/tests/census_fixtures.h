// A census small-area data set written here: the boundary shapefile sets of
// two municipalities made by ogr2ogr from WKT (Shift_JIS dBase tables),
// .prj texts of the chosen datum and statistics tables in Shift_JIS.
//   h22ka13101: 千代田区丸の内 and 大手町 sharing a side, 神田 in two rings
//   h22ka13102: 中央区日本橋室町, beside 大手町
//   tblT000001 for both (人口, 世帯総数), tblT000002 for 13101 only.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/shell.h"

namespace census_fixture {

inline void Write(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

inline std::string Square(double x1, double y1, double x2, double y2) {
    auto p = [](double x, double y) { return std::to_string(x) + " " + std::to_string(y); };
    return "\"POLYGON((" + p(x1, y1) + "," + p(x1, y2) + "," + p(x2, y2) + "," + p(x2, y1) + "," + p(x1, y1) + "))\"";
}

inline const char* Prj_JGD2000 =
    "GEOGCS[\"GCS_JGD_2000\",DATUM[\"D_JGD_2000\",SPHEROID[\"GRS_1980\",6378137.0,298.257222101]],"
    "PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]]";
inline const char* Prj_Tokyo =
    "GEOGCS[\"GCS_Tokyo\",DATUM[\"D_Tokyo\",SPHEROID[\"Bessel_1841\",6377397.155,299.1528128]],"
    "PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]]";
inline const char* Prj_Plane9 =
    "PROJCS[\"JGD_2000_Japan_Zone_9\",GEOGCS[\"GCS_JGD_2000\",DATUM[\"D_JGD_2000\",SPHEROID[\"GRS_1980\",6378137.0,"
    "298.257222101]],PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]],PROJECTION[\"Transverse_Mercator\"],"
    "UNIT[\"Meter\",1.0]]";

// One boundary set from rows of WKT, KEY_CODE, GST_NAME, CSS_NAME, MOJI,
// its table in the code page `encoding` named by no .cpg.  False when
// ogr2ogr failed.
inline bool Write_Boundary_Set(const std::string& folder, const std::string& base, const std::vector<std::string>& rows,
                               const char* prj = Prj_JGD2000, const std::string& encoding = "CP932") {
    const std::string csv = folder + "/" + base + "_src.csv";
    std::string text = "WKT,KEY_CODE,GST_NAME,CSS_NAME,MOJI\n";
    for (const std::string& r : rows) text += r + "\n";
    Write(csv, text);
    const std::string out =
        Run_Command("ogr2ogr -f 'ESRI Shapefile' -lco ENCODING=" + encoding + " -nlt POLYGON '" + folder + "/" + base +
                    ".shp' '" + csv + "' -oo GEOM_POSSIBLE_NAMES=WKT -oo KEEP_GEOM_COLUMNS=NO 2>&1 && echo ok");
    std::filesystem::remove(csv);
    std::filesystem::remove(folder + "/" + base + ".cpg");
    Write(folder + "/" + base + ".prj", prj);
    return out.size() >= 3 && out.substr(out.size() - 3) == "ok\n";
}

// A Shift_JIS statistics table from UTF-8 lines.
inline bool Write_Table(const std::string& folder, const std::string& name, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    Write(folder + "/" + name + ".utf8", text);
    const std::string out = Run_Command("iconv -f UTF-8 -t CP932 '" + folder + "/" + name + ".utf8' > '" + folder + "/" +
                                        name + "' && echo ok");
    std::filesystem::remove(folder + "/" + name + ".utf8");
    return out == "ok\n";
}

inline bool Write_Set(const std::string& folder) {
    bool ok = Write_Boundary_Set(folder, "h22ka13101",
                                 {Square(139.75, 35.68, 139.76, 35.69) + ",131010010,千代田区,0,丸の内",
                                  Square(139.76, 35.68, 139.77, 35.69) + ",131010020,0,0,大手町",
                                  Square(139.75, 35.70, 139.755, 35.705) + ",131010030,千代田区,0,神田",
                                  Square(139.765, 35.70, 139.77, 35.705) + ",131010030,千代田区,0,神田"});
    ok &= Write_Boundary_Set(folder, "h22ka13102", {Square(139.77, 35.68, 139.78, 35.69) + ",131020010,中央区,日本橋,室町"});
    const std::string head1 = "KEY_CODE,HYOSYO,CITYNAME,NAME,HTKSYORI,人口総数,世帯総数";
    ok &= Write_Table(folder, "tblT000001C13101.txt",
                      {head1, ",,,,,人口,", "131010010,1,千代田区,丸の内,0,X,-", "131010020,1,千代田区,大手町,0,-12,7",
                       "131010030,1,千代田区,神田,0,30,12", "999999999,1,千代田区,どこか,0,1,1"});
    ok &= Write_Table(folder, "tblT000001C13102.txt", {head1, ",,,,,人口,", "131020010,1,中央区,室町,0,55,20"});
    ok &= Write_Table(folder, "tblT000002C13101.txt", {head1, ",,,,,事業所,", "131010010,1,千代田区,丸の内,0,9,9"});
    return ok;
}

}  // namespace census_fixture
