// Municipality folders of the 1:2500 maps in their own format, written in
// Shift_JIS (iconv CP932) for the reader, import and window tests: the
// comma header of each data file, then its records as value lines.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "importers/tests/importer_fixtures.h"

// The header line of a data file with `fields` fields: the record count in
// field 4, 1 + records + items in field 3, the base name in field 1, the
// zone in field 6 and the offsets in fields 7/8 (11 fields) or 8/9 (12 or
// 16 fields).
inline std::string S2500_Header(int records, int items, int fields = 11, int zone = 9, double north_off = 0,
                                double east_off = 0, const std::string& base = "13101") {
    // Fields that are not set below stay "0".
    std::vector<std::string> f(std::size_t(fields), "0");
    // An index beyond the last field is ignored, so a short header loses values instead of writing
    // outside the vector.
    auto at = [&](std::size_t i, const std::string& v) {
        if (i < f.size()) f[i] = v;
    };
    at(1, base);
    at(3, std::to_string(1 + records + items));
    at(4, std::to_string(records));
    at(6, std::to_string(zone));
    // With 3 records, 11 items and the other arguments left at their defaults, the offsets land in
    // fields 7 and 8 and the line reads 0,13101,0,15,3,0,9,0.000,0.000,0,0.
    const std::size_t n = fields == 11 ? 7 : 8;
    at(n, Format("%.3f", north_off));
    at(n + 1, Format("%.3f", east_off));
    std::string line;
    for (std::size_t i = 0; i < f.size(); ++i) line += (i ? "," : "") + f[i];
    return line;
}

// North, east.
struct S2500_Point {
    double North, East;
};
// Number is what the Refs of a polygon and the attribute records use to name an arc, so it has to
// be unique within one file.
struct S2500_Arc {
    std::string Code;
    int Kind;
    int Number;
    std::vector<S2500_Point> Points;
};
// Number ties the polygon to its attribute record; Rep is its representative point, and Refs lists
// arc numbers of the ARC file in the same layer folder.
struct S2500_Polygon {
    std::string Code;
    int Number;
    S2500_Point Rep;
    std::vector<int> Refs;
};

// These values reach the header lines alone: the points of the records are written as they stand,
// without the offsets added.
struct S2500_Offsets {
    int Fields = 11;
    int Zone = 9;
    double North = 0, East = 0;
};

// The point total has to be known first because the header precedes the records. Each point takes
// a line, so field 3 equals the number of lines: the four Gyousei arcs with 4 + 4 + 2 + 2 points
// give 1 + 4 + 12 = 17.
inline std::string S2500_Arc_File(const std::vector<S2500_Arc>& arcs, const S2500_Offsets& o = {}) {
    int points = 0;
    for (const auto& a : arcs) points += int(a.Points.size());
    std::string s = S2500_Header(int(arcs.size()), points, o.Fields, o.Zone, o.North, o.East) + "\r\n";
    for (const auto& a : arcs) {
        s += "\"" + a.Code + "\"," + std::to_string(a.Kind) + "," + std::to_string(a.Number) + "," +
             std::to_string(a.Points.size()) + "\r\n";
        for (const auto& p : a.Points) s += Format("%.2f,%.2f\r\n", p.North, p.East);
    }
    return s;
}

// The items counted in the header are references, yet those of one polygon share a line. The
// Si_tyo polygon with three references gives 1 + 1 + 3 = 5 in field 3 for a file of three lines.
inline std::string S2500_Polygon_File(const std::vector<S2500_Polygon>& polygons, const S2500_Offsets& o = {}) {
    int refs = 0;
    for (const auto& p : polygons) refs += int(p.Refs.size());
    std::string s = S2500_Header(int(polygons.size()), refs, o.Fields, o.Zone, o.North, o.East) + "\r\n";
    for (const auto& p : polygons) {
        s += "\"" + p.Code + "\"," + std::to_string(p.Number) + "," + std::to_string(p.Refs.size()) +
             Format(",%.2f,%.2f\r\n", p.Rep.North, p.Rep.East);
        std::string refs_line;
        for (std::size_t k = 0; k < p.Refs.size(); ++k) refs_line += (k ? "," : "") + std::to_string(p.Refs[k]);
        // A polygon without references gets no second line; its record already says 0.
        if (!refs_line.empty()) s += refs_line + "\r\n";
    }
    return s;
}

// An attribute file of records written as their value lines
// ("\"A1105\",1,2,13101,\"千代田区\"").
inline std::string S2500_Atr_File(const std::vector<std::string>& records, int zone = 9,
                                  const std::string& base = "13101") {
    // Attribute records have no items and no offsets, so field 3 is the record count plus one.
    std::string s = S2500_Header(int(records.size()), 0, 11, zone, 0, 0, base) + "\r\n";
    for (const auto& r : records) s += r + "\r\n";
    return s;
}

// One municipality folder: a square of 1000 m (north 0..1000, east
// 0..1000 about the offsets) cut into two towns, a railway of two arcs,
// stations, a moat, a park, a building and two roads.
struct S2500_Folder {
    // Names the folder and its text file and goes into the header of Si_tyo.atr. Code below is
    // separate and goes into the municipality record, so a second municipality needs both changed.
    std::string Name = "13101";
    std::string Municipality = "千代田区";
    int Code = 13101;
    // Used for Si_tyo.atr and Eki.PNT, while the arc and polygon files take the zone from Offsets;
    // a folder in another zone has to set both.
    int Zone = 9;
    bool World = true;
    std::string Line4 = "東京都千代田区", Line5 = "数値地図2500（空間データ基盤）";
    S2500_Offsets Offsets{11, 9, -35000, -9000};
    // Arcs 1 and 2 are the west and east halves of the outline and arc 3 is the cut between the
    // towns at east 500. Arc 4, of another kind, is a short diagonal off the outline that the
    // Si_tyo polygon still refers to.
    std::vector<S2500_Arc> Gyousei_Arcs = {
        {"L1104", 1, 1, {{0, 500}, {0, 0}, {1000, 0}, {1000, 500}}},
        {"L1104", 1, 2, {{1000, 500}, {1000, 1000}, {0, 1000}, {0, 500}}},
        {"L1106", 1, 3, {{0, 500}, {1000, 500}}},
        {"L1104", 5, 4, {{0, 0}, {10, 10}}},
    };
    std::vector<S2500_Polygon> Si_tyo = {{"A1105", 1, {500, 500}, {1, -2, 4}}};
    std::vector<S2500_Polygon> Tyome = {{"A1106", 11, {500, 250}, {1, 3}}, {"A1106", 12, {500, 750}, {2, -3}}};
    std::vector<std::string> Si_tyo_Records;  // empty: the one municipality
    // In these records the second field is the polygon's number and the third counts the values
    // after it: 3 for 13101, 0 and the name. A changed value list needs a changed count.
    std::vector<std::string> Tyome_Records = {"\"A1106\",11,3,13101,0,\"丸の内\"", "\"A1106\",12,3,13101,0,\"大手町\""};
    // Arcs 21 and 22 meet at north 200, east 900 and form one railway. Arc 51 ends on its first
    // point and so encloses the park by itself.
    std::vector<S2500_Arc> Others_Arcs = {
        {"L2300", 1, 21, {{200, 100}, {200, 900}}},
        {"L2300", 1, 22, {{200, 900}, {800, 900}}},
        {"L6241", 1, 51, {{600, 600}, {600, 700}, {700, 700}, {600, 600}}},
    };
    std::vector<std::string> Tetudou = {"\"L2300\",21,1,\"山手線\"", "\"L2300\",22,1,\"山手線\""};
    std::vector<S2500_Polygon> Zyouti = {{"A6241", 51, {630, 660}, {51}}};
    std::vector<std::string> Zyouti_Records = {"\"A6241\",51,1,\"日比谷公園\""};
    // Points 1 and 2 are the two ends of the railway; point 3 lies off it.
    std::vector<std::string> Eki_Points = {"\"P\",1,200,100", "\"P\",2,800,900", "\"P\",3,500,500"};
    // Matched to the points by number: station 3 has no name, and record 9 has no point. The
    // second name already ends in the word for station, the first does not.
    std::vector<std::string> Eki_Records = {"\"P\",1,1,\"東京\"", "\"P\",2,1,\"東京駅\"", "\"P\",3,0", "\"P\",9,1,\"無い駅\""};
    bool Tatemono = true;
    std::vector<std::string> Tatemono_Records = {"\"A3500\",61,4,\"3543\",\"東京駅\",\"1\",\"丸ビル\""};
    std::vector<S2500_Arc> Mizu_Arcs = {{"L5101", 1, 41, {{300, 300}, {300, 400}, {400, 400}, {300, 300}}}};
    std::vector<S2500_Polygon> Mizu = {{"A5101", 41, {330, 360}, {41}}};
    std::vector<std::string> Mizu_Records = {"\"A5101\",41,1,\"桜田濠\""};
    std::vector<S2500_Arc> Road_Arcs = {{"L2110", 1, 31, {{100, 100}, {100, 900}}}, {"L2110", 1, 32, {{900, 100}, {900, 900}}}};
    std::vector<std::string> Road_Records = {"\"L2110\",31,1,\"外堀通り\"", "\"L2110\",32,0"};
};

inline void Write_S2500_Folder(const std::filesystem::path& root, const S2500_Folder& f) {
    namespace fs = std::filesystem;
    const fs::path d = root / f.Name;
    // The layer folders must exist before put writes into them.
    for (const char* layer : {"Gyousei", "Mizu", "Others", "Road"}) fs::create_directories(d / layer);
    auto put = [&](const std::string& rel, const std::string& text) { Write_Sjis_File((d / rel).string(), text); };
    // Five lines: a fixed title, the folder name, the geodetic system chosen by World, then Line4
    // and Line5.
    put(f.Name + ".txt", "数値地図2500（空間データ基盤）\r\n" + f.Name + "\r\n" +
                             (f.World ? "世界測地系" : "日本測地系") + "\r\n" + f.Line4 + "\r\n" + f.Line5 + "\r\n");
    std::vector<std::string> si_tyo = f.Si_tyo_Records;
    // Code and Municipality take effect just here, so they are ignored once a test supplies its
    // own records.
    if (si_tyo.empty()) si_tyo = {"\"A1105\",1,2," + std::to_string(f.Code) + ",\"" + f.Municipality + "\""};
    // The extensions vary in case from file to file, as in .atr and .ATR, so a lookup cannot rely
    // on one spelling.
    put("Gyousei/Si_tyo.atr", S2500_Atr_File(si_tyo, f.Zone, f.Name));
    put("Gyousei/Gyousei.ARC", S2500_Arc_File(f.Gyousei_Arcs, f.Offsets));
    put("Gyousei/SI_TYO.PGN", S2500_Polygon_File(f.Si_tyo, f.Offsets));
    put("Gyousei/Tyome.PGN", S2500_Polygon_File(f.Tyome, f.Offsets));
    put("Gyousei/Tyome.ATR", S2500_Atr_File(f.Tyome_Records));
    put("Others/Others.ARC", S2500_Arc_File(f.Others_Arcs, f.Offsets));
    put("Others/Tetudou.ATR", S2500_Atr_File(f.Tetudou));
    put("Others/Zyouti.PGN", S2500_Polygon_File(f.Zyouti, f.Offsets));
    put("Others/Zyouti.atr", S2500_Atr_File(f.Zyouti_Records));
    // Built by hand since each point is a single line without items: three points give 1 + 3 + 0 =
    // 4 in field 3.
    std::string eki = S2500_Header(int(f.Eki_Points.size()), 0, f.Offsets.Fields, f.Zone, f.Offsets.North,
                                   f.Offsets.East) + "\r\n";
    for (const auto& p : f.Eki_Points) eki += p + "\r\n";
    put("Others/Eki.PNT", eki);
    put("Others/Eki.ATR", S2500_Atr_File(f.Eki_Records));
    // Without the flag the folder itself is absent, not merely empty.
    if (f.Tatemono) {
        fs::create_directories(d / "Tatemono");
        // No arcs at all: the file is a header line with 0 records and 1 in field 3. The building
        // below therefore has a representative point but no outline.
        put("Tatemono/Tatemono.arc", S2500_Arc_File({}, f.Offsets));
        put("Tatemono/Tatemono.PGN", S2500_Polygon_File({{"A3500", 61, {700, 700}, {}}}, f.Offsets));
        put("Tatemono/Tatemono.atr", S2500_Atr_File(f.Tatemono_Records));
    }
    put("Mizu/Mizu.ARC", S2500_Arc_File(f.Mizu_Arcs, f.Offsets));
    put("Mizu/Mizu.PGN", S2500_Polygon_File(f.Mizu, f.Offsets));
    put("Mizu/Mizu.ATR", S2500_Atr_File(f.Mizu_Records));
    put("Road/Roadntwk.ARC", S2500_Arc_File(f.Road_Arcs, f.Offsets));
    put("Road/Road.ATR", S2500_Atr_File(f.Road_Records));
}
