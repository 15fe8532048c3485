// A 1:25,000 spatial data set written here in the product's line layout
// (one element or value per line, ids in apostrophes): 千代田区 ("13101",
// a square of four typed boundaries, with railways, a station, a river, a
// coast, roads, a control point, a facility and a place name, some of
// kinds the import cannot place) and 中央区 ("13102", beside it, sharing
// one boundary), with their mesh elevation files.
#pragma once

#include <string>
#include <vector>

#include "importers/tests/importer_fixtures.h"

namespace spatial25000 {

// Coordinates are in seconds with x, the longitude, first: 503100 / 3600 = 139.75 degrees and
// 128400 / 3600 = about 35.667 degrees.
inline std::string Pt(double x, double y) { return "<controlPoint>" + Short_Number(x) + " " + Short_Number(y) + "</controlPoint>"; }

// Appends the opening tag, the value lines, one line per point and the closing tag as separate
// strings, because the line ends are added later for the whole list. T1 below, with two values and
// two points, takes 1 + 2 + 2 + 1 = 6 lines.
inline void Add_Line_Element(std::vector<std::string>& out, const std::string& word, const std::string& id,
                             const std::vector<std::string>& values, const std::vector<std::pair<double, double>>& points) {
    out.push_back("<" + word + " id='" + id + "'>");
    for (const std::string& v : values) out.push_back(v);
    for (const auto& [x, y] : points) out.push_back(Pt(x, y));
    out.push_back("</" + word + ">");
}

// The id is the element name plus the number of lines already in the list, which grows with each
// call, so ids within one file differ. After the six head lines the first elevation point gets
// MeshuHyoko6 and, being four lines long, is followed by MeshuHyoko10.
inline void Add_Point_Element(std::vector<std::string>& out, const std::string& word, const std::vector<std::string>& values) {
    out.push_back("<" + word + " id='" + word + std::to_string(out.size()) + "'>");
    for (const std::string& v : values) out.push_back(v);
    out.push_back("</" + word + ">");
}

// The value goes in unescaped, so it must not hold characters with a meaning in XML, such as an
// ampersand.
inline std::string Tag(const std::string& tag, const std::string& value) { return "<" + tag + ">" + value + "</" + tag + ">"; }

// The encoding is merely declared here; the bytes are encoded when the file is written, and the
// two must agree. The dataset element stays open, so each user of these lines has to add its
// closing tag last.
inline std::vector<std::string> Head(const std::string& encoding = "Shift_JIS") {
    return {"<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>", "<dataset>", "<datasetCitation>",
            "<title>数値地図25000（空間データ基盤）</title>", "<date>2003-04-01</date>", "</datasetCitation>"};
}

// 千代田区: x 503100-503160, y 128400-128460 seconds.
inline std::vector<std::string> Chiyoda_Lines() {
    std::vector<std::string> l = Head();
    // G1 to G4 run round the square, each starting where the one before ends: south side, east
    // side, north side, then the west side back to 503100, 128400. Changing one end point opens
    // the ring.
    Add_Line_Element(l, "GyoseiKai", "G1", {Tag("Shurui", "町村指定都市の区界")}, {{503100, 128400}, {503160, 128400}});
    Add_Line_Element(l, "GyoseiKai", "G2", {Tag("Shurui", "郡市東京都の区界")}, {{503160, 128400}, {503160, 128460}});
    Add_Line_Element(l, "GyoseiKai", "G3", {Tag("Shurui", "都道府県界")}, {{503160, 128460}, {503100, 128460}});
    Add_Line_Element(l, "GyoseiKai", "G4", {Tag("Shurui", "海岸線")}, {{503100, 128460}, {503100, 128400}});
    // The municipality has no outline of its own: it names its four boundaries by id and gives a
    // point at the centre of the square.
    Add_Point_Element(l, "GyoseiDaihyoten", {"<Kai idref='G1'/>", "<Kai idref='G2'/>", "<Kai idref='G3'/>", "<Kai idref='G4'/>",
                                             "<position>503130 128430</position>", Tag("Namae", "千代田区")});
    Add_Line_Element(l, "TetsudoKukan", "T1", {Tag("Shubetsu", "普通鉄道JR"), Tag("Namae", "山手線")}, {{503110, 128410}, {503120, 128420}});
    // Same kind and name as T1 but not touching it: T1 ends at 503120, 128420 and this one starts
    // at 503130, 128440.
    Add_Line_Element(l, "TetsudoKukan", "T2", {Tag("Shubetsu", "普通鉄道JR"), Tag("Namae", "山手線")}, {{503130, 128440}, {503140, 128450}});
    Add_Line_Element(l, "TetsudoKukan", "T3", {Tag("Shubetsu", "地下式鉄道")}, {{503105, 128405}, {503155, 128455}});
    Add_Line_Element(l, "TetsudoKukan", "T4", {Tag("Shubetsu", "索道"), Tag("Namae", "空中線")}, {{503101, 128450}, {503109, 128450}});
    // A station carries no position, just the id of a railway section.
    Add_Point_Element(l, "Eki", {"<Kankei idref='T1'/>", Tag("Namae", "東京")});
    // No element has the id TX, so this station's reference leads nowhere.
    Add_Point_Element(l, "Eki", {"<Kankei idref='TX'/>", Tag("Namae", "幻")});
    Add_Line_Element(l, "KasenKukan", "K1", {Tag("Shubetsu", "一条河川")}, {{503101, 128401}, {503159, 128459}});
    // Lies on the west side like G4 but stops 2 seconds short of both corners, so the two lines
    // overlap without having equal ends.
    Add_Line_Element(l, "SuiikiKai", "S1", {Tag("Shurui", "海岸線")}, {{503100, 128458}, {503100, 128402}});
    Add_Line_Element(l, "KasenKukan", "K2", {Tag("Shubetsu", "地下河川")}, {{503101, 128401}, {503111, 128401}});
    // Three pieces of one kind and width on the line y 128430, each 5 seconds long with gaps of 5:
    // x 503110-503115, 503120-503125 and 503130-503135.
    for (int k = 0; k < 3; ++k)
        Add_Line_Element(l, "DoroKukan", "R" + std::to_string(k), {Tag("Shubetsu", "一般道"), Tag("Fukuin", "3.0m以上5.5m未満")},
                         {{503110.0 + 10 * k, 128430}, {503115.0 + 10 * k, 128430}});
    Add_Line_Element(l, "DoroKukan", "R3", {Tag("Shubetsu", "一般道"), Tag("Fukuin", "5.5m以上13.0m未満"), Tag("Namae", "靖国通り")},
                     {{503110, 128440}, {503150, 128440}});
    Add_Line_Element(l, "DoroKukan", "R4", {Tag("Shubetsu", "高速道路")}, {{503110, 128445}, {503150, 128445}});
    // This width text differs from the two ranges used by the roads above, while R4 has no width
    // at all.
    Add_Line_Element(l, "DoroKukan", "R5", {Tag("Shubetsu", "一般道"), Tag("Fukuin", "99m")}, {{503110, 128446}, {503150, 128446}});
    Add_Point_Element(l, "KijunTen", {"<position>503120 128420</position>", Tag("Shurui", "三角点"), Tag("Namae", "皇居"), "<Hyoko>12.5</Hyoko>"});
    Add_Point_Element(l, "KokyoShisetsu", {"<position>503125 128425</position>", Tag("Shurui", "学校"), Tag("Namae", "千代田小学校")});
    Add_Point_Element(l, "KokyoShisetsu", {"<position>503126 128425</position>", Tag("Shurui", "神社"), Tag("Namae", "神田明神")});
    Add_Point_Element(l, "Chimei", {"<position>503135 128435</position>", Tag("Shurui", "居住地名"), Tag("Namae", "丸の内")});
    Add_Point_Element(l, "Chimei", {"<position>503136 128436</position>", Tag("Shurui", "自然地名"), Tag("Namae", "九段坂")});
    l.push_back("</dataset>");
    return l;
}

// 中央区: x 503160-503220, its west side the same boundary as 千代田区's east.
inline std::vector<std::string> Chuo_Lines() {
    std::vector<std::string> l = Head();
    // The same two points as G2 of the neighbour in the opposite order and under another id, so
    // the shared side can be recognised by its coordinates but not by its id or direction.
    Add_Line_Element(l, "GyoseiKai", "G11", {Tag("Shurui", "郡市東京都の区界")}, {{503160, 128460}, {503160, 128400}});
    // The other three sides in one line of four points, from the end of G11 back to its start.
    Add_Line_Element(l, "GyoseiKai", "G12", {Tag("Shurui", "町村指定都市の区界")}, {{503160, 128400}, {503220, 128400}, {503220, 128460}, {503160, 128460}});
    Add_Point_Element(l, "GyoseiDaihyoten", {"<Kai idref='G11'/>", "<Kai idref='G12'/>", "<position>503190 128430</position>", Tag("Namae", "中央区")});
    l.push_back("</dataset>");
    return l;
}

// Mesh elevations: four points of the first 2 x 2 cells (10, 20, 30, 41),
// one of the next cell (7) and one outside the municipalities.
inline std::vector<std::string> Mesh_Lines(const std::string& title) {
    std::vector<std::string> l = {"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>", "<dataset>", "<datasetCitation>",
                                  "<title>" + title + "</title>", "<date>2004-03-01</date>", "</datasetCitation>"};
    // Each row is x, y, height. The first four points stand 2 seconds apart and their heights sum
    // to 101, so their mean is 25.25 and not a whole number. The last point lies 3099 seconds west
    // of the square's west side.
    const double points[][3] = {{503101, 128401, 10}, {503103, 128401, 20}, {503101, 128403, 30}, {503103, 128403, 41},
                                {503105, 128401, 7}, {500001, 128401, 99}};
    for (const auto& p : points)
        Add_Point_Element(l, "MeshuHyoko", {"<position>" + Short_Number(p[0]) + " " + Short_Number(p[1]) + "</position>",
                                            "<Hyoko>" + Short_Number(p[2]) + "</Hyoko>"});
    l.push_back("</dataset>");
    return l;
}

// The set in a folder, Shift_JIS with CR-LF lines, with a file of another kind.
inline void Write_Set(const Temp_Folder& dir) {
    // The default encoding declared by the head lines matches the Shift_JIS bytes written here.
    Write_Sjis_File(dir / "13101.xml", Crlf(Chiyoda_Lines()));
    Write_Sjis_File(dir / "13102.xml", Crlf(Chuo_Lines()));
    Write_Sjis_File(dir / "13101MH.xml", Crlf(Mesh_Lines("標高13101")));
    // Holds the same points as the file before it, so its heights too fall in the square of 13101
    // and none in that of 13102.
    Write_Sjis_File(dir / "13102MH.xml", Crlf(Mesh_Lines("標高13102")));
    Write_File(dir / "readme.txt", "x");
}

}  // namespace spatial25000
