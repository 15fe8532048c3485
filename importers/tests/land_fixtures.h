// JPGIS files of the land condition and land use editions written for the
// tests: geometry elements, records and features each on lines of their
// own, as the published files have them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "importers/tests/importer_fixtures.h"

// The text with the first occurrence of `from` replaced (a broken copy of a fixture).
inline std::string Replace_First(std::string s, const std::string& from, const std::string& to) {
    const std::size_t at = s.find(from);
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

struct Jpgis_Lines {
    std::vector<std::string> L;
    explicit Jpgis_Lines(const std::string& encoding = "Shift_JIS", const std::string& root = "Dataset") : root_(root) {
        L = {"<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>",
             "<" + root + " xmlns:jps=\"urn:test:jps\" xmlns:lc=\"urn:test:lc\" xmlns:lu=\"urn:test:lu\">"};
    }
    // A point of (first, second) coordinate numbers: latitude, longitude or plane Y, X.
    void Point(const std::string& id, double a, double b) { Jpgis_Point(L, id, a, b); }
    void Curve(const std::string& id, const std::string& start, const std::vector<std::pair<double, double>>& inner,
               const std::string& end) {
        Jpgis_Curve(L, id, start, inner, end);
    }
    void Orientable(const std::string& id, const std::string& curve) {
        L.push_back("<jps:GM_OrientableCurve id=\"" + id + "\">");
        L.push_back("<GM_OrientablePrimitive.orientation>-</GM_OrientablePrimitive.orientation>");
        L.push_back("<GM_OrientablePrimitive.primitive idref=\"" + curve + "\"/>");
        L.push_back("</jps:GM_OrientableCurve>");
    }
    void Surface(const std::string& id, const std::vector<std::string>& generators) { Jpgis_Surface(L, id, generators); }
    // A record of one block per (name, value).
    void Record(const std::string& id, const std::vector<std::pair<std::string, std::string>>& blocks) {
        L.push_back("<jps:Record id=\"" + id + "\">");
        for (const auto& [name, value] : blocks) {
            L.push_back("<jps:Record.attributes>");
            L.push_back("<AttributeName>" + name + "</AttributeName>");
            L.push_back("<Any>" + value + "</Any>");
            L.push_back("</jps:Record.attributes>");
        }
        L.push_back("</jps:Record>");
    }
    // A surface feature whose attributes are in a record.
    void Valued_Surface(const std::string& tag, const std::string& id, const std::string& surface,
                        const std::string& record) {
        L.push_back("<" + tag + " id=\"" + id + "\">");
        L.push_back("<jps:CV_GeometryValuePair.geometry idref=\"" + surface + "\"/>");
        L.push_back("<jps:CV_GeometryValuePair.value idref=\"" + record + "\"/>");
        L.push_back("</" + tag + ">");
    }
    // A landform line or contour: its edge and its three class values.
    void Classed_Curve(const std::string& tag, const std::string& id, const std::string& curve, const std::string& major,
                       const std::string& middle, const std::string& minor) {
        L.push_back("<" + tag + " id=\"" + id + "\">");
        L.push_back("<" + tag + ".edge idref=\"" + curve + "\"/>");
        L.push_back("<" + tag + ".majorClass>" + major + "</" + tag + ".majorClass>");
        L.push_back("<" + tag + ".middleClass>" + middle + "</" + tag + ".middleClass>");
        L.push_back("<" + tag + ".minorClass>" + minor + "</" + tag + ".minorClass>");
        L.push_back("</" + tag + ">");
    }
    std::string Text() const {
        std::vector<std::string> all = L;
        all.push_back("</" + root_ + ">");
        return Crlf(all);
    }

private:
    std::string root_;
};

// A land condition file: three landform areas in a row of squares 0.01
// degrees wide from (lat 35, lon 139): A 崩壊地 (10203) and B 後背低地
// (10703) share the curve cS (B through an orientable curve), C has the
// code 10309 of no class; a 遷急線 (11101) line; contours of middle and
// minor class 03/5 (25 m), 05/1.5 (2 m auxiliary), 05/2 (2.5 -> 2 m
// auxiliary) and 5/2 ((5 - 1) x 10 + 2 = 42 m).
inline Jpgis_Lines TochiJoken_Lines(const std::string& encoding = "Shift_JIS") {
    Jpgis_Lines j(encoding);
    const double y0 = 35.0, y1 = 35.01;
    j.Point("p1", y0, 139.00);
    j.Point("p2", y0, 139.01);
    j.Point("p3", y0, 139.02);
    j.Point("p4", y1, 139.00);
    j.Point("p5", y1, 139.01);
    j.Point("p6", y1, 139.02);
    j.Point("p7", y0, 139.03);
    j.Point("q1", 35.02, 139.00);
    j.Point("q2", 35.02, 139.02);
    j.Curve("cS", "p2", {}, "p5");
    j.Curve("cA", "p5", {{y1, 139.00}, {y0, 139.00}}, "p2");
    j.Curve("cB", "p2", {{y0, 139.02}, {y1, 139.02}}, "p5");
    j.Curve("cC", "p3", {{y0, 139.03}, {y1, 139.03}, {y1, 139.02}}, "p3");
    j.Curve("cL", "q1", {{35.02, 139.01}}, "q2");
    j.Curve("cK1", "p1", {{35.005, 139.005}}, "p6");
    j.Curve("cK2", "p4", {{35.005, 139.015}}, "p3");
    j.Curve("cK3", "p4", {{35.006, 139.016}}, "p7");
    j.Curve("cK4", "p1", {{35.004, 139.016}}, "p7");
    j.Orientable("oS", "cS");
    j.Surface("sA", {"cA", "cS"});
    j.Surface("sB", {"cB", "oS"});
    j.Surface("sC", {"cC"});
    j.Record("rA", {{"大分類", "1"}, {"中分類", "2"}, {"小分類", "3"}});
    j.Record("rB", {{"大分類", "1"}, {"中分類", "07"}, {"小分類", "03"}});
    j.Record("rC", {{"大分類", "1"}, {"中分類", "3"}, {"小分類", "9"}});
    j.Valued_Surface("lc:SLandformClass", "fA", "sA", "rA");
    j.Valued_Surface("lc:SLandformClass", "fB", "sB", "rB");
    j.Valued_Surface("lc:SLandformClass", "fC", "sC", "rC");
    j.Classed_Curve("lc:CLandformClass", "fL", "cL", "1", "11", "01");
    j.Classed_Curve("lc:Contour", "k1", "cK1", "2", "03", "5");
    j.Classed_Curve("lc:Contour", "k2", "cK2", "2", "05", "1.5");
    j.Classed_Curve("lc:Contour", "k3", "cK3", "2", "05", "2");
    j.Classed_Curve("lc:Contour", "k4", "cK4", "2", "5", "2");
    return j;
}

// A land use mesh file in plane rectangular metres (first number Y, then
// X) from (y0, x0): three squares of 100 m in a row, 田 (2), 畑 (3) and 海
// (16); 田 and 畑 share the curve cS.
inline Jpgis_Lines LandUse_Lines(double y0 = -10000, double x0 = -20000, const std::string& encoding = "Shift_JIS") {
    Jpgis_Lines j(encoding);
    const double y1 = y0 + 100;
    j.Point("p1", y0, x0);
    j.Point("p2", y0, x0 + 100);
    j.Point("p3", y0, x0 + 200);
    j.Point("p4", y1, x0 + 100);
    j.Point("p5", y1, x0 + 200);
    j.Curve("cS", "p2", {}, "p4");
    j.Curve("cA", "p4", {{y1, x0}}, "p1");
    j.Curve("cA2", "p1", {}, "p2");
    j.Curve("cB", "p2", {{y0, x0 + 200}, {y1, x0 + 200}}, "p4");
    j.Curve("cC", "p3", {{y0, x0 + 300}, {y1, x0 + 300}}, "p5");
    j.Curve("cC2", "p5", {}, "p3");
    j.Orientable("oS", "cS");
    j.Surface("sA", {"cA", "cA2", "cS"});
    j.Surface("sB", {"cB", "oS"});
    j.Surface("sC", {"cC", "cC2"});
    j.Record("r1", {{"土地利用区分", "2"}});
    j.Record("r2", {{"土地利用区分", "3"}});
    j.Record("r3", {{"土地利用区分", "16"}});
    j.Valued_Surface("lu:LandUseSurface", "u1", "sA", "r1");
    j.Valued_Surface("lu:LandUseSurface", "u2", "sB", "r2");
    j.Valued_Surface("lu:LandUseSurface", "u3", "sC", "r3");
    return j;
}
