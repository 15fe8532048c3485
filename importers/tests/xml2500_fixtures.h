// A small area of the 2500 XML edition written by the tests: zone 9 of
// prefecture 13, two wards side by side sharing a boundary (中央区 with an
// island), their 大字 (both named 本町), and the layer files of railways
// and stations, water areas, sites, public buildings, city blocks and
// roads.  Coordinates are metres, north first.
#pragma once

#include <string>
#include <vector>

#include "importers/tests/importer_fixtures.h"

namespace xml2500_test {

// The encoding argument only changes the name in the XML declaration; converting the text to bytes
// is left to the code that writes the file, so the two must agree.
inline std::string File_Text(const std::vector<std::string>& body, const std::string& encoding = "UTF-8") {
    std::vector<std::string> lines = {"<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>",
                                      "<GI xmlns:xlink=\"http://www.w3.org/1999/xlink\">", "<dataset>"};
    lines.insert(lines.end(), body.begin(), body.end());
    lines.push_back("</dataset>");
    lines.push_back("</GI>");
    return Crlf(lines);
}

// (north, east) in metres.
struct NE {
    double North, East;
};

inline std::string Pair(const NE& p) { return Short_Number(p.North) + " " + Short_Number(p.East); }

// Two ids come out of one: the element gets "b" plus id, the line inside it "_" plus id. Areas
// refer to the line, so c2 gives bc2 and _c2, and an area listing c2 in Refs points at _c2.
inline std::vector<std::string> Boundary(const std::string& tag, const std::string& id, const std::string& category,
                                         const std::vector<NE>& points) {
    std::vector<std::string> l = {"<" + tag + " id=\"b" + id + "\">", "<種別>" + category + "</種別>",
                                  "<線 id=\"_" + id + "\">", "<segment><GM_LineString><controlPoint>"};
    for (const NE& p : points) l.push_back(Coord(Pair(p)));
    l.push_back("</controlPoint></GM_LineString></segment>");
    l.push_back("</線>");
    l.push_back("</" + tag + ">");
    return l;
}

// Refs holds boundary ids as given to Boundary, without the underscore. An empty Name, Category or
// Code leaves its whole element out.
struct Area {
    std::string Name, Category, Code;
    NE Rep;
    std::vector<std::string> Refs;
};

inline std::vector<std::string> Area_Element(const std::string& tag, const std::string& id, const Area& a,
                                             const char* category_tag = "種別") {
    std::vector<std::string> l = {"<" + tag + " id=\"" + id + "\">"};
    if (!a.Name.empty()) l.push_back("<名称>" + a.Name + "</名称>");
    if (!a.Category.empty()) l.push_back(std::string("<") + category_tag + ">" + a.Category + "</" + category_tag + ">");
    if (!a.Code.empty()) l.push_back("<行政コード>" + a.Code + "</行政コード>");
    l.push_back("<代表点>");
    // The area's own point is the second coordinate; a reader that took the first would put every
    // area at 0 0.
    l.push_back("<coordinate>0 0</coordinate>");
    l.push_back("<coordinate>" + Pair(a.Rep) + "</coordinate>");
    l.push_back("</代表点>");
    l.push_back("<area>");
    for (const std::string& r : a.Refs) l.push_back("<generator idref=\"_" + r + "\"/>");
    l.push_back("</area>");
    l.push_back("</" + tag + ">");
    return l;
}

// The id is written bare here, while Station puts an underscore before it. The points stand
// directly in the curve, with no segment around them as in Boundary.
inline std::vector<std::string> Line_Feature(const std::string& tag, const std::string& id, const std::string& name,
                                             const std::string& place, const std::vector<NE>& points) {
    std::vector<std::string> l = {"<" + tag + " id=\"" + id + "\">"};
    if (!name.empty()) l.push_back("<名称>" + name + "</名称>");
    if (!place.empty()) l.push_back("<立地>" + place + "</立地>");
    l.push_back("<GM_Curve>");
    for (const NE& p : points) l.push_back(Coord(Pair(p)));
    l.push_back("</GM_Curve>");
    l.push_back("</" + tag + ">");
    return l;
}

inline std::vector<std::string> Station(const std::string& id, const std::string& name, const NE& at) {
    std::vector<std::string> l = {"<駅 id=\"_" + id + "\">"};
    if (!name.empty()) l.push_back("<名称>" + name + "</名称>");
    l.push_back("<coordinate>" + Pair(at) + "</coordinate>");
    l.push_back("</駅>");
    return l;
}

// A closed square of boundary points.
inline std::vector<NE> Square(double north, double east, double size) {
    // Five points, the first repeated to close the ring. Square(100, 2100, 100) covers north
    // 100-200 and east 2100-2200.
    return {{north, east}, {north + size, east}, {north + size, east + size}, {north, east + size}, {north, east}};
}

// The administrative file: 千代田区 (13101) east 0-1000, 中央区 (13102)
// east 1000-2000 and an island at east 2100-2200, north 0-1000; the 大字
// 本町 of each ward; 中央区 written first.
inline std::vector<std::string> Admin_Lines() {
    // The shared side c2 is written once and referred to by both wards. The pieces join only at
    // their ends: c1 runs from (1000,1000) round the west to (0,1000), and c2 leads back to
    // (1000,1000). The island a3 repeats the name and code of a1, so one ward consists of two area
    // elements.
    return Join({
        Boundary("行政界", "c1", "郡市・特別区", {{1000, 1000}, {1000, 0}, {0, 0}, {0, 1000}}),
        Boundary("行政界", "c2", "郡市・特別区", {{0, 1000}, {1000, 1000}}),
        Boundary("行政界", "c3", "海岸線", {{1000, 1000}, {1000, 2000}, {0, 2000}, {0, 1000}}),
        Boundary("行政界", "c4", "海岸線", Square(100, 2100, 100)),
        Area_Element("行政区域", "a1", {"中央区", "市区町村", "13102", {500, 1500}, {"c2", "c3"}}),
        Area_Element("行政区域", "a2", {"千代田区", "市区町村", "13101", {500, 500}, {"c1", "c2"}}),
        Area_Element("行政区域", "a3", {"中央区", "市区町村", "13102", {150, 2150}, {"c4"}}),
        Area_Element("行政区域", "a4", {"本町", "大字・町丁目", "13101", {500, 500}, {"c1", "c2"}}),
        Area_Element("行政区域", "a5", {"本町", "大字・町丁目", "13102", {500, 1500}, {"c2", "c3"}}),
    });
}

// r1 and r2 share a name and meet at (900,100) but differ in placement; r3 crosses the ward
// boundary at east 1000. r4 and s3 lie far outside both wards. s1 and s2 are one station name at
// two points 10 m apart in each direction, s4 has no name, and the last station has no id.
inline std::vector<std::string> Rail_Lines() {
    return Join({
        Line_Feature("鉄道", "r1", "山手線", "高架", {{100, 100}, {900, 100}}),
        Line_Feature("鉄道", "r2", "山手線", "通常", {{900, 100}, {900, 900}}),
        Line_Feature("鉄道", "r3", "銀座線", "地下", {{500, 500}, {500, 1500}}),
        Line_Feature("鉄道", "r4", "遠方線", "通常", {{5000, 5000}, {6000, 5000}}),
        Line_Feature("鉄道", "r5", "新線", "橋", {{200, 200}, {300, 300}}),
        Station("s1", "東京", {500, 900}),
        Station("s2", "東京", {510, 910}),
        Station("s3", "遠方", {5000, 5000}),
        Station("s4", "", {600, 600}),
        {"<駅>", "<名称>無属性</名称>", "<coordinate>100 100</coordinate>", "</駅>"},
    });
}

// Water areas 0-7: 3 and 7 unnamed; 5 (外堀) has one boundary crossing the
// range without a vertex inside it.
inline std::vector<std::string> Water_Lines() {
    std::vector<std::vector<std::string>> parts;
    for (int i = 0; i < 8; ++i) {
        const std::string id = "w" + std::to_string(i);
        // This line runs along north 500 from east -500 to 2500, so both its ends lie outside the
        // wards. The other boundaries are 50 m squares going north in steps of 100: number 2
        // covers north 300-350.
        if (i == 5)
            parts.push_back(Boundary("水部界", id, "河川", {{500, -500}, {500, 2500}}));
        else
            parts.push_back(Boundary("水部界", id, "河川", Square(100 + 100 * i, 100, 50)));
    }
    for (int i = 0; i < 8; ++i) {
        const std::string name = i == 3 || i == 7 ? "" : i == 5 ? "外堀" : "川" + std::to_string(i);
        // The point is the centre of the matching square, 325 north for number 2. Area wa5 gets
        // its point by the same rule, at north 625, away from its line at north 500.
        parts.push_back(Area_Element("水部区域", "wa" + std::to_string(i),
                                     {name, "河川", "", {125.0 + 100 * i, 125}, {"w" + std::to_string(i)}}));
    }
    std::vector<std::string> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

inline std::vector<std::string> Site_Lines() {
    return Join({Boundary("場地界", "p1", "公園", Square(600, 600, 100)),
                 Area_Element("場地区域", "pa1", {"日比谷公園", "公園", "", {650, 650}, {"p1"}})});
}

// Each point is the centre of its 50 m square. The second building has no name, and the third lies
// at 5000, outside both wards.
inline std::vector<std::string> Building_Lines() {
    return Join({Boundary("公共建物界", "k1", "官公署", Square(300, 300, 50)),
                 Boundary("公共建物界", "k2", "学校", Square(300, 400, 50)),
                 Boundary("公共建物界", "k3", "学校", Square(5000, 5000, 50)),
                 Area_Element("公共建物区域", "ka0", {"区役所", "官公署", "", {325, 325}, {"k1"}}),
                 Area_Element("公共建物区域", "ka1", {"", "学校", "", {325, 425}, {"k2"}}),
                 Area_Element("公共建物区域", "ka2", {"遠方校", "学校", "", {5025, 5025}, {"k3"}})});
}

// One block stands in each ward, at east 100-200 and 1100-1200, with the code of that ward. The
// category field carries the block number here, written under 街区符号 instead of 種別.
inline std::vector<std::string> Block_Lines() {
    return Join({Boundary("街区界", "g1", "街区", Square(700, 100, 100)),
                 Boundary("街区界", "g2", "街区", Square(700, 1100, 100)),
                 Area_Element("街区区域", "ga1", {"本町一丁目", "1", "13101", {750, 150}, {"g1"}}, "街区符号"),
                 Area_Element("街区区域", "ga2", {"本町二丁目", "2", "13102", {750, 1150}, {"g2"}}, "街区符号")});
}

// d1 to d3 form one road along north 50, joined at east 300 and 600, with the placement changing
// at each joint. d4 and d5 have no name and leave a gap from east 300 to 400; d6 lies outside the
// wards.
inline std::vector<std::string> Road_Lines() {
    return Join({
        Line_Feature("道路線", "d1", "国道1号", "高架", {{50, 50}, {50, 300}}),
        Line_Feature("道路線", "d2", "国道1号", "通常", {{50, 300}, {50, 600}}),
        Line_Feature("道路線", "d3", "国道1号", "地下", {{50, 600}, {50, 900}}),
        Line_Feature("道路線", "d4", "", "通常", {{950, 50}, {950, 300}}),
        Line_Feature("道路線", "d5", "", "通常", {{950, 400}, {950, 600}}),
        Line_Feature("道路線", "d6", "", "通常", {{8000, 8000}, {8100, 8000}}),
    });
}

// The whole area in a folder; `skip` leaves out the file of one code.
inline void Write_Area(const Temp_Folder& dir, const std::string& skip = "", const std::string& encoding = "UTF-8") {
    const std::vector<std::pair<std::string, std::vector<std::string>>> files = {
        {"AD", Admin_Lines()}, {"RA", Rail_Lines()},  {"WA", Water_Lines()}, {"PL", Site_Lines()},
        {"PB", Building_Lines()}, {"BL", Block_Lines()}, {"RO", Road_Lines()}};
    for (const auto& [code, lines] : files) {
        if (code == skip) continue;
        // Names come out as 1309AD.xml, but the road file gets an upper-case extension, so a
        // search that minds case would miss it.
        const std::string path = dir / ("1309" + code + (code == "RO" ? ".XML" : ".xml"));
        // Every encoding name other than UTF-8 leads to the Shift_JIS writer, so pass only names
        // that stand for Shift_JIS.
        if (encoding == "UTF-8")
            Write_File(path, File_Text(lines));
        else
            Write_Sjis_File(path, File_Text(lines, encoding));
    }
}

}  // namespace xml2500_test
