// National land numerical information files in their JPGIS 1.0 XML form,
// written here element by element (one element line per file line), and a
// folder of them: administrative areas of Tokyo and Kanagawa, lakes, rivers,
// railways, densely inhabited districts, public facilities and school
// districts.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "importers/tests/importer_fixtures.h"

class Ksj_File {
public:
    explicit Ksj_File(const std::string& encoding = "UTF-8") {
        l_ = {"<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>",
              "<ksj:Dataset xmlns:ksj=\"urn:test:ksj\" xmlns:jps=\"urn:test:jps\">"};
    }
    Ksj_File& Point(const std::string& id, double lat, double lon) {
        Jpgis_Point(l_, id, lat, lon);
        return *this;
    }
    // A curve from point a through the inner vertices (latitude, longitude) to point b.
    Ksj_File& Curve(const std::string& id, const std::string& a, const std::vector<std::pair<double, double>>& inner,
                    const std::string& b) {
        Jpgis_Curve(l_, id, a, inner, b);
        return *this;
    }
    Ksj_File& Surface(const std::string& id, const std::vector<std::string>& generators) {
        Jpgis_Surface(l_, id, generators);
        return *this;
    }
    // A closed square curve of corner (lat, lon) and side d, and its surface "s" + id.
    Ksj_File& Square(const std::string& id, double lat, double lon, double d) {
        Point("p" + id, lat, lon);
        Curve("c" + id, "p" + id, {{lat, lon + d}, {lat + d, lon + d}, {lat + d, lon}}, "p" + id);
        return Surface("s" + id, {"c" + id});
    }
    // A feature element: its geometry reference and its attribute elements.
    Ksj_File& Feature(const std::string& tag, const std::string& id, const std::string& geometry_tag,
                      const std::string& geometry, const std::vector<std::pair<std::string, std::string>>& attributes) {
        l_.push_back("<ksj:" + tag + " id=\"" + id + "\">");
        l_.push_back("<ksj:" + geometry_tag + " idref=\"" + geometry + "\"/>");
        for (const auto& [t, v] : attributes) l_.push_back("<ksj:" + t + ">" + v + "</ksj:" + t + ">");
        l_.push_back("</ksj:" + tag + ">");
        return *this;
    }
    Ksj_File& Line(const std::string& line) {
        l_.push_back(line);
        return *this;
    }
    std::string Text() const {
        std::vector<std::string> all = l_;
        all.push_back("</ksj:Dataset>");
        return Crlf(all);
    }

private:
    std::vector<std::string> l_;
};

// An administrative area: prefecture, county or city, municipality, code.
inline Ksj_File& Ksj_Area(Ksj_File& f, const std::string& id, const std::string& surface, const std::string& pref,
                          const std::string& con, const std::string& cn2, const std::string& code) {
    return f.Feature("EC01", id, "ARE", surface, {{"PRN", pref}, {"SUN", ""}, {"CON", con}, {"CN2", cn2}, {"AAC", code}});
}

// Tokyo: 千代田区 (two squares) and 中央区 sharing one curve, 八王子市,
// 西多摩郡瑞穂町, and the island 大島町 (13361) south of latitude 34.83.
inline std::string Ksj_Tokyo(const std::string& encoding = "UTF-8") {
    Ksj_File f(encoding);
    f.Point("pA", 35.68, 139.74).Point("pB", 35.70, 139.74);
    f.Curve("cA", "pA", {{35.68, 139.72}, {35.70, 139.72}}, "pB");  // west of 千代田区
    f.Curve("cS", "pB", {}, "pA");                                // shared by 千代田区 and 中央区
    f.Curve("cB", "pA", {{35.68, 139.78}, {35.70, 139.78}}, "pB");  // east of 中央区
    f.Surface("sA", {"cA", "cS"}).Surface("sB", {"cB", "cS"});
    f.Square("K", 35.60, 139.70, 0.01);  // a second part of 千代田区
    f.Square("H", 35.64, 139.30, 0.05);
    f.Square("M", 35.76, 139.34, 0.02);
    f.Square("O", 34.73, 139.36, 0.05);
    Ksj_Area(f, "a1", "sA", "東京都", "千代田区", "", "13101");
    Ksj_Area(f, "a2", "sB", "東京都", "中央区", "", "13102");
    Ksj_Area(f, "a3", "sH", "東京都", "", "八王子市", "13201");
    Ksj_Area(f, "a4", "sK", "東京都", "千代田区", "", "13101");
    Ksj_Area(f, "a5", "sM", "東京都", "西多摩郡", "瑞穂町", "13303");
    Ksj_Area(f, "a6", "sO", "東京都", "", "大島町", "13361");
    return f.Text();
}

// Kanagawa: 横浜市中区 (a ward of a designated city) and 横浜市西区.
inline std::string Ksj_Kanagawa() {
    Ksj_File f;
    f.Square("N", 35.44, 139.64, 0.02).Square("W", 35.46, 139.60, 0.02);
    Ksj_Area(f, "a1", "sN", "神奈川県", "横浜市", "中区", "14104");
    Ksj_Area(f, "a2", "sW", "神奈川県", "横浜市", "西区", "14103");
    return f.Text();
}

// Shizuoka: 下田市, south of latitude 34.83.
inline std::string Ksj_Shizuoka() {
    Ksj_File f;
    f.Square("S", 34.66, 138.92, 0.04);
    Ksj_Area(f, "a1", "sS", "静岡県", "", "下田市", "22219");
    return f.Text();
}

// A folder with every dataset beside the Tokyo and Kanagawa areas (the
// rectangle with the islands: latitude 34.73..35.78, longitude 139.30..139.78,
// and 139.60.. for Kanagawa).
inline void Write_Ksj_Datasets(const Temp_Folder& dir) {
    Write_File(dir / "N03-09_13.xml", Ksj_Tokyo());
    Write_File(dir / "N03-09_14.xml", Ksj_Kanagawa());
    Ksj_File lakes;
    lakes.Square("1", 35.685, 139.75, 0.002).Square("2", 35.69, 139.752, 0.002).Square("3", 35.2, 139.0, 0.05);
    lakes.Feature("GC01", "l1", "ARE", "s1", {{"LPN", "皇居の濠"}, {"LDM", "3"}, {"HOW", "5"}});
    lakes.Feature("GC01", "l2", "ARE", "s2", {{"LPN", "皇居の濠"}, {"LDM", "2"}, {"HOW", "5"}});
    lakes.Feature("GC01", "l3", "ARE", "s3", {{"LPN", "芦ノ湖"}, {"LDM", "43"}, {"HOW", "723"}});  // outside
    Write_File(dir / "W09-05.xml", lakes.Text());

    auto river = [](Ksj_File& f, const std::string& id, double lat, double lon, const std::string& ric,
                    const std::string& cop, const std::string& rin) {
        f.Point("a" + id, lat, lon).Point("b" + id, lat + 0.01, lon + 0.01).Curve("c" + id, "a" + id, {}, "b" + id);
        f.Feature("GB02", id, "LOC", "c" + id, {{"RIC", ric}, {"COP", cop}, {"RIN", rin}, {"DFD", "0"}});
    };
    Ksj_File tokyo_rivers, kanagawa_rivers, old_rivers;
    river(tokyo_rivers, "r1", 35.62, 139.40, "830501", "1", "多摩川");
    river(tokyo_rivers, "r2", 35.70, 138.50, "830501", "1", "多摩川");  // outside the rectangle
    river(tokyo_rivers, "r3", 35.66, 139.60, "830502", "9", "野川");
    river(kanagawa_rivers, "r1", 35.55, 139.65, "830501", "2", "多摩川");
    river(old_rivers, "r9", 35.62, 139.40, "999999", "1", "古い川");
    Write_File(dir / "W05-07_13.xml", tokyo_rivers.Text());
    Write_File(dir / "W05-95_13.xml", old_rivers.Text());  // an older year, not read
    Write_File(dir / "W05-07_14.xml", kanagawa_rivers.Text());

    Ksj_File rail;
    auto section = [&](const std::string& id, const std::string& a, const std::string& b, const std::string& rac,
                       const std::string& kind, const std::string& line, const std::string& op) {
        rail.Curve("c" + id, a, {}, b);
        rail.Feature("EB02", id, "LOC", "c" + id, {{"RAC", rac}, {"INT", kind}, {"LIN", line}, {"OPC", op}});
    };
    auto station = [&](const std::string& id, const std::string& a, const std::string& b, const std::string& line,
                       const std::string& op, const std::string& name) {
        rail.Curve("c" + id, a, {}, b);
        rail.Feature("EB03", id, "LOC", "c" + id, {{"RAC", "11"}, {"INT", "2"}, {"LIN", line}, {"OPC", op}, {"STN", name}});
    };
    rail.Point("t1", 35.68, 139.76).Point("t2", 35.70, 139.70).Point("t3", 35.72, 139.60);
    rail.Point("t4", 35.66, 139.70).Point("t5", 35.69, 139.77).Point("t6", 35.64, 139.72).Point("tx", 36.5, 140.5);
    section("e1", "t1", "t2", "11", "1", "東海道新幹線", "東海旅客鉄道");
    section("e2", "t2", "t3", "11", "1", "東海道新幹線", "東海旅客鉄道");
    section("e3", "t3", "tx", "11", "1", "東海道新幹線", "東海旅客鉄道");  // one end inside
    section("e4", "t1", "t4", "11", "2", "山手線", "東日本旅客鉄道");
    section("e5", "t4", "t6", "12", "4", "東横線", "東京急行電鉄");
    section("e6", "t1", "t5", "21", "3", "荒川線", "東京都");
    section("e7", "t5", "t6", "15", "5", "りんかい線", "東京臨海高速鉄道");
    section("e8", "t5", "t6", "99", "7", "謎線", "謎鉄道");  // an unknown operator kind
    station("k1", "t1", "t1", "山手線", "東日本旅客鉄道", "東京");
    station("k2", "t5", "t5", "中央線", "東日本旅客鉄道", "東京");  // the same station on another line
    station("k3", "t4", "t4", "東横線", "東京急行電鉄", "渋谷");
    station("k4", "tx", "tx", "常磐線", "東日本旅客鉄道", "水戸");  // outside
    Write_File(dir / "N02-08.xml", rail.Text());

    auto did = [](Ksj_File& f, const std::string& id, const std::string& s, const std::string& key, const std::string& pop) {
        f.Feature("DI01", id, "ARE", s,
                  {{"DID", key}, {"AAC", "13101"}, {"CN2", "千代田区"}, {"DIC", "1"}, {"POP", pop}, {"AR2", "0.5"},
                   {"PPO", "900"}, {"PAR", "0.4"}, {"PRA", "10.5"}, {"ARA", "2.5"}});
    };
    Ksj_File did05, did00;
    did05.Square("1", 35.681, 139.741, 0.005).Square("2", 35.69, 139.741, 0.005).Square("3", 35.70, 139.75, 0.003);
    did(did05, "d1", "s1", "1", "1000");
    did(did05, "d2", "s2", "1", "1");
    did(did05, "d3", "s3", "2", "2000");
    did00.Square("1", 35.681, 139.741, 0.005);
    did(did00, "d1", "s1", "1", "800");
    Write_File(dir / "A16-05_13.xml", did05.Text());
    Write_File(dir / "a16-00_13.XML", did00.Text());

    Ksj_File pub;
    auto facility = [&](const std::string& id, double lat, double lon, const std::string& name, const std::string& code) {
        pub.Point("p" + id, lat, lon);
        pub.Feature("FB01", id, "POS", "p" + id, {{"NA0", name}, {"PCI", code}});
    };
    facility("f1", 35.77, 139.35, "瑞穂町役場", "12004");
    facility("f2", 35.66, 139.33, "八王子市役所", "12002");
    facility("f3", 35.69, 139.75, "番町小学校", "16001");
    facility("f4", 35.69, 139.75, "謎の施設", "99999");
    facility("f5", 33.10, 139.80, "八丈町役場", "12004");  // outside
    Write_File(dir / "P02-06_13.xml", pub.Text());

    Ksj_File school;
    school.Square("1", 35.685, 139.735, 0.004).Square("2", 35.695, 139.735, 0.004).Square("3", 35.686, 139.745, 0.004);
    school.Square("4", 36.5, 141.0, 0.004);  // outside: no district
    auto district = [&](const std::string& id, const std::string& s, const std::string& name) {
        school.Feature("SD02", id, "ARE", s, {{"INS", "千代田区"}, {"ESN", name}, {"ADS", "千代田区一番町"}});
    };
    auto school_point = [&](const std::string& id, double lat, double lon, const std::string& name) {
        school.Point("q" + id, lat, lon);
        school.Feature("SD01", id, "POS", "q" + id, {{"INS", "千代田区"}, {"ESN", name}, {"ADS", "千代田区一番町"}});
    };
    district("z1", "s1", "番町小学校");
    district("z2", "s2", "麹町小学校");
    district("z3", "s3", "富士見小学校");
    district("z4", "s4", "遠方小学校");
    school_point("y1", 35.686, 139.736, "番町小学校");
    school_point("y2", 34.0, 139.0, "麹町小学校");  // outside the rectangle, still placing its district
    Write_File(dir / "A27-09_13.xml", school.Text());
}
