// What the importer tests share: a fresh temporary folder, writing files
// (Shift_JIS ones through iconv), the map file writer's bytes of a map,
// PROJ's Sanson projection of latitude/longitude points as the maps use it,
// boundary mesh files in their fixed columns and the layer files of the
// small-scale general map.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <utility>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/binary_io.h"
#include "mapdata/map_build.h"
#include "mapdata/map_data.h"
#include "mapdata/map_file.h"
#include "mapdata/tests/coords_tool.h"
#include "mapdata/tests/map_fixtures.h"
#include "tests/support/shell.h"

// A temporary folder removed at the end of the test.
struct Temp_Folder {
    std::filesystem::path Path;
    Temp_Folder() {
        std::string t = Temp_Dir() + "/zv_importers_XXXXXX";
        Path = mkdtemp(t.data());
    }
    ~Temp_Folder() {
        std::error_code ec;
        std::filesystem::remove_all(Path, ec);
    }
    std::string operator/(const std::string& name) const { return (Path / name).string(); }
};

inline void Write_File(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Writes the UTF-8 text as a Shift_JIS file with iconv (code page 932).
inline void Write_Sjis_File(const std::string& path, const std::string& utf8) {
    Write_File(path + ".utf8", utf8);
    const std::string rc = Run_Command("iconv -f UTF-8 -t CP932 '" + path + ".utf8' > '" + path + "' && echo ok");
    ASSERT_EQ(rc, "ok\n") << "iconv failed for " << path;
    std::filesystem::remove(path + ".utf8");
}

// The number of nodes an XPath expression counts in an XML file, by xmllint
// (the independent count of elements); -1 when xmllint gives nothing.
inline int Xml_Count(const std::string& path, const std::string& xpath) {
    const std::string out = Run_Command("xmllint --xpath 'count(" + xpath + ")' '" + path + "' 2>/dev/null");
    return out.empty() ? -1 : std::stoi(out);
}

struct LonLat_Point {
    double Lon, Lat;
};

// Sanson's X and Y (km, Y growing south) of the points about the central
// longitude, by PROJ on a sphere of radius 6370 km; the angles are scaled so that
// PROJ's pi gives the maps' 3.141592.
inline std::vector<Point_Data> Proj_Sanson(const std::vector<LonLat_Point>& points, double center_lon) {
    std::vector<std::string> lines;
    for (const auto& p : points) lines.push_back(coords_test::Num(p.Lon * coords_test::K) + " " +
                                                 coords_test::Num(p.Lat * coords_test::K));
    const auto rows = coords_test::Run_Tool("cs2cs -f %.9f +proj=longlat +R=6370000 +to +proj=sinu +R=6370000 +lon_0=" +
                                                coords_test::Num(center_lon * coords_test::K) + " +units=km",
                                            lines);
    std::vector<Point_Data> out;
    for (const auto& r : rows)
        if (r.size() >= 2) out.push_back({float(r[0]), float(-r[1])});
    return out;
}

// ---- boundary mesh files ----------------------------------------------------

inline std::string Format(const char* fmt, auto... args) {
    char buf[256];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}

// A name field of `chars` full-width places, padded with "　".
inline std::string Padded(const std::string& name, int chars) {
    int used = 0;
    for (unsigned char c : name) used += (c & 0xC0) != 0x80;
    std::string s = name;
    for (; used < chars; ++used) s += "　";
    return s;
}

struct Mesh_Line {
    int Class;
    std::vector<std::pair<int, int>> Points;
};
struct Mesh_Polygon {
    std::string Code;  // five characters
    std::string Pref, City, Ward;
    std::vector<std::vector<int>> Loops;
    int Rep_X = 5000, Rep_Y = 5000;
};
struct Mesh_Section {
    int Layer = 1;
    std::vector<Mesh_Line> Lines;
    std::vector<Mesh_Polygon> Polygons;
    int Skip = 0;
};
struct Mesh_Block {
    int Row, Column;
    std::vector<Mesh_Section> Sections;
};

inline std::vector<std::string> Mesh_Lines(const std::vector<Mesh_Block>& blocks) {
    std::vector<std::string> out;
    for (const Mesh_Block& b : blocks) {
        out.push_back(Format("%6s%d%d%20s%3d", "", b.Row, b.Column, "", int(b.Sections.size())));
        for (const Mesh_Section& s : b.Sections) {
            out.push_back(Format("%2s%2d%5d%5d%5d", "", s.Layer, s.Skip, int(s.Lines.size()), int(s.Polygons.size())));
            for (int i = 0; i < s.Skip; ++i) out.push_back("skipped");
            for (const Mesh_Line& l : s.Lines) {
                out.push_back(Format("%4s%2d%43s%6d", "", l.Class, "", int(l.Points.size())));
                std::string row;
                for (std::size_t k = 0; k < l.Points.size(); ++k) {
                    row += Format("%5d%5d", l.Points[k].first, l.Points[k].second);
                    if (k % 7 == 6 || k + 1 == l.Points.size()) out.push_back(std::exchange(row, ""));
                }
            }
            for (const Mesh_Polygon& p : s.Polygons) {
                int total = 0;
                for (const auto& loop : p.Loops) total += int(loop.size());
                out.push_back(Format("%4s%5s%5s%5d%5d%4d%4d", "", p.Code.c_str(), "", p.Rep_X, p.Rep_Y,
                                     int(p.Loops.size()), total) +
                              Padded(p.Pref, 4) + Padded(p.City, 8) + Padded(p.Ward, 8));
                for (const auto& loop : p.Loops) {
                    std::string row = Format("%5s%4d", "", int(loop.size()));
                    for (std::size_t k = 0; k < loop.size(); ++k) {
                        if (k > 0 && k % 12 == 0) out.push_back(std::exchange(row, std::string(9, ' ')));
                        row += Format("%5d", loop[k]);
                    }
                    out.push_back(row);
                }
            }
        }
    }
    return out;
}

inline std::string Crlf(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\r\n";
    return s;
}

// The map a boundary mesh file is read into: latitude/longitude, the
// municipality group and the six line kinds of the import.
inline Map_Data Mesh_Map() {
    Map_Data m = Empty_Map();
    m.Current_Map_Info.Coordinate = {System_LatLong, Datum_Tokyo, 0, Map_Projection::Sanson, {139.5f, 35.5f}};
    Add_ObjectKind(m, "市区町村", Shape_Polygon, -1);
    for (const char* k : {"都府県界", "支庁界", "郡市・特別区界", "町村・区界", "海岸線", "湖岸線"})
        Add_LineKind(m, k, Line_Pattern{}, -1);
    return m;
}

// A square municipality of the block, its ring split into two lines of one class.
inline Mesh_Section Square_Section(const std::string& code, const std::string& city, int line_class = 4) {
    Mesh_Section s;
    s.Lines = {{line_class, {{1000, 1000}, {9000, 1000}, {9000, 9000}}}, {line_class, {{9000, 9000}, {1000, 9000}, {1000, 1000}}}};
    s.Polygons = {{code, "東京都", city, "", {{1, 2}}}};
    return s;
}

// ---- small-scale map layer files ------------------------------------------

// A layer file: the declaration, a root element and the given lines.
inline std::string Layer(const std::vector<std::string>& body) {
    std::vector<std::string> lines = {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<GI>"};
    lines.insert(lines.end(), body.begin(), body.end());
    lines.push_back("</GI>");
    return Crlf(lines);
}

inline std::string Coord(const std::string& pair) { return "<column><direct><coordinate>" + pair + "</coordinate></direct></column>"; }

inline std::vector<std::string> Line_Element(const std::string& tag, const std::string& id, const std::string& category,
                                      const std::string& name, const std::vector<std::string>& pairs) {
    std::vector<std::string> l = {"<" + tag + " id=\"" + id + "\">"};
    if (!category.empty()) l.push_back("<種別>" + category + "</種別>");
    if (!name.empty()) l.push_back("<名称>" + name + "</名称>");
    l.push_back("<location>");
    for (const auto& p : pairs) l.push_back(Coord(p));
    l.push_back("</location>");
    l.push_back("</" + tag + ">");
    return l;
}

inline std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// A product folder: a boundary file, a road file, a city file and a file of
// no layer, in mixed case.
inline void Write_Product(const Temp_Folder& dir) {
    Write_File(dir / "500bl.xml",
               Layer(Join({Line_Element("境界", "_B1", "国界", "", {"35.5 139.25", "35.6 139.35", "35.7 139.25"}),
                           Line_Element("境界", "_B2", "行政界", "", {"35.7 139.25", "35.5 139.25"})})));
    Write_File(dir / "500HL.XML", Layer(Line_Element("道路", "_R1", "高速自動車道", "東名", {"35.1 139.1", "35.2 139.2"})));
    Write_File(dir / "500CP.xml", Layer({"<都市 id=\"_A1\">", "<名称>東京</名称>", "<coordinate>35.68 139.76</coordinate>",
                                        "</都市>"}));
    Write_File(dir / "readme.txt", "x\r\n");
}

// ---- administrative boundary JPGIS files -------------------------------------

// A JPGIS prefecture file of Tokyo: 千代田区 (a square, and an island of the
// same code), 中央区 beside it sharing one boundary curve (through an
// orientable curve), and 大島町 south of latitude 34.83; `encoding` goes
// into the declaration.
inline std::string Short_Number(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

// JPGIS geometry elements, one element a line, appended to `l`: a position
// of (first, second) coordinate numbers (latitude, longitude or plane Y, X),
// a point at one, a curve from point `start` through the inner positions to
// point `end`, and a surface of its generator curves.
inline std::string Jpgis_Position(double a, double b) {
    return "<DirectPosition.coordinate>" + Short_Number(a) + " " + Short_Number(b) + "</DirectPosition.coordinate>";
}
inline void Jpgis_Point(std::vector<std::string>& l, const std::string& id, double a, double b) {
    l.push_back("<jps:GM_Point id=\"" + id + "\">");
    l.push_back(Jpgis_Position(a, b));
    l.push_back("</jps:GM_Point>");
}
inline void Jpgis_Curve(std::vector<std::string>& l, const std::string& id, const std::string& start,
                        const std::vector<std::pair<double, double>>& inner, const std::string& end) {
    l.push_back("<jps:GM_Curve id=\"" + id + "\">");
    l.push_back("<GM_PointRef.point idref=\"" + start + "\"/>");
    for (auto [a, b] : inner) l.push_back(Jpgis_Position(a, b));
    l.push_back("<GM_PointRef.point idref=\"" + end + "\"/>");
    l.push_back("</jps:GM_Curve>");
}
inline void Jpgis_Surface(std::vector<std::string>& l, const std::string& id, const std::vector<std::string>& generators) {
    l.push_back("<jps:GM_Surface id=\"" + id + "\">");
    for (const auto& g : generators) l.push_back("<GM_CompositeCurve.generator idref=\"" + g + "\"/>");
    l.push_back("</jps:GM_Surface>");
}

inline std::vector<std::string> Gyosei_Tokyo_Lines(const std::string& encoding = "UTF-8") {
    std::vector<std::string> l = {"<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>",
                                  "<Dataset xmlns:jps=\"urn:test:jps\">"};
    auto point = [&](const std::string& id, double lat, double lon) { Jpgis_Point(l, id, lat, lon); };
    auto curve = [&](const std::string& id, const std::string& a, const std::vector<std::pair<double, double>>& inner,
                     const std::string& b) { Jpgis_Curve(l, id, a, inner, b); };
    auto surface = [&](const std::string& id, const std::vector<std::string>& generators) {
        Jpgis_Surface(l, id, generators);
    };
    auto area = [&](const std::string& id, const std::string& s, const std::string& gun, const std::string& cho,
                    const std::string& code) {
        l.push_back("<行政区域 id=\"" + id + "\">");
        l.push_back("<面 idref=\"" + s + "\"/>");
        l.push_back("<都道府県名>東京都</都道府県名>");
        l.push_back("<郡市または東京都特別区名>" + gun + "</郡市または東京都特別区名>");
        l.push_back("<町村または指定都市の区名>" + cho + "</町村または指定都市の区名>");
        l.push_back("<行政コード>" + code + "</行政コード>");
        l.push_back("</行政区域>");
    };
    auto boundary = [&](const std::string& tag, const std::string& id, const std::string& c, const std::string& item) {
        l.push_back("<" + tag + " id=\"" + id + "\">");
        l.push_back("<線 idref=\"" + c + "\"/>");
        if (!item.empty()) l.push_back("<データ項目>" + item + "</データ項目>");
        l.push_back("</" + tag + ">");
    };
    point("pA", 35.68, 139.76);
    point("pB", 35.70, 139.76);
    point("pC", 34.75, 139.36);
    point("pD", 35.60, 139.70);
    curve("cA", "pA", {{35.68, 139.74}, {35.70, 139.74}}, "pB");
    curve("cS", "pB", {}, "pA");
    curve("cB", "pA", {{35.68, 139.78}, {35.70, 139.78}}, "pB");
    curve("cC", "pC", {{34.75, 139.40}, {34.70, 139.40}}, "pC");
    curve("cD", "pD", {{35.60, 139.71}, {35.61, 139.71}}, "pD");
    l.push_back("<jps:GM_OrientableCurve id=\"oS\">");
    l.push_back("<GM_OrientablePrimitive.orientation>-</GM_OrientablePrimitive.orientation>");
    l.push_back("<GM_OrientablePrimitive.primitive idref=\"cS\"/>");
    l.push_back("</jps:GM_OrientableCurve>");
    surface("sA", {"cA", "cS"});
    surface("sB", {"cB", "oS"});
    surface("sC", {"cC"});
    surface("sD", {"cD"});
    area("f1", "sA", "千代田区", "", "13101");
    area("f2", "sB", "中央区", "", "13102");
    area("f5", "sC", "", "大島町", "13361");
    area("f6", "sD", "千代田区", "", "13101");
    boundary("行政界", "f3", "cS", "4");
    boundary("行政界", "f7", "cA", "3");
    boundary("海岸線", "f4", "cB", "");
    l.push_back("</Dataset>");
    return l;
}
