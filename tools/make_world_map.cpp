// Builds the bundled world sample from the intermediate text that
// sample/make_world_sample.js writes: the map file "world.mpf" (one object
// group of countries on latitude/longitude in the equirectangular
// projection, the TopoJSON arcs as lines, shared borders as line kind
// "国境" and coasts as "海岸線") and the data file "world_countries.csv"
// (CP932, CR LF) of the countries' statistics, joined to the map by the
// Japanese country names.
//
//   make_world_map <intermediate text> <output folder>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "common/file_util.h"
#include "common/program_settings.h"
#include "common/text_encoding.h"
#include "mapdata/map_build.h"
#include "mapdata/map_compass.h"
#include "mapdata/map_file.h"
#include "mapdata/map_load.h"
#include "mapdata/map_rect.h"
#include "mapdata/projection.h"
#include "styles/style_presets.h"

namespace {

// Empty fields between separators are kept, so a field's position stays its meaning. An empty
// string gives no fields at all.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string cur;
    std::istringstream in(s);
    while (std::getline(in, cur, sep)) out.push_back(cur);
    // getline gives nothing after a final separator, so "a,b," would yield two fields. Adding the
    // third keeps the count right for a COUNTRY line whose last statistic is empty, which must
    // still have ten fields.
    if (!s.empty() && s.back() == sep) out.emplace_back();
    return out;
}

// One COUNTRY line of the text. Arcs index the ARC lines in the order they were read, and Values
// holds the four statistics in the order of the CSV's TITLE row.
struct Country {
    std::string Ja, En;
    double Lon = 0, Lat = 0;
    std::vector<int32_t> Arcs;  // arc numbers, each once
    std::vector<std::string> Values;
};

// A data cell: quoted when it holds the separator.
std::string Cell(const std::string& s) { return s.find_first_of(",\"") == std::string::npos ? s : "\"" + s + "\""; }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_world_map <intermediate text> <output folder>\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 1;
    }
    std::vector<std::vector<std::pair<double, double>>> arcs;
    std::vector<Country> countries;
    std::string line;
    while (std::getline(in, line)) {
        const std::vector<std::string> f = Split(line, '\t');
        if (f.empty()) continue;
        // An arc's number is its position in this list, so the order of the ARC lines matters.
        // COUNTRY lines may stand before the arcs they name, as the numbers are not looked up
        // until the whole text is read.
        if (f[0] == "ARC" && f.size() == 2) {
            std::vector<std::pair<double, double>> pts;
            for (const std::string& p : Split(f[1], ' ')) {
                const std::vector<std::string> xy = Split(p, ',');
                if (xy.size() == 2) pts.emplace_back(std::stod(xy[0]), std::stod(xy[1]));
            }
            arcs.push_back(pts);
        } else if (f[0] == "COUNTRY" && f.size() == 10) {
            Country c;
            c.Ja = f[1];
            c.En = f[2];
            c.Lon = std::stod(f[3]);
            c.Lat = std::stod(f[4]);
            // Polygons are parted by "|", rings by ";" and arc numbers by ",". The grouping is
            // dropped: the map object takes one flat list of lines.
            for (const std::string& polygon : Split(f[5], '|'))
                for (const std::string& ring : Split(polygon, ';'))
                    for (const std::string& a : Split(ring, ',')) {
                        int32_t n = std::stoi(a);
                        // TopoJSON writes an arc run backwards as -n - 1, so -1 is arc 0 and -3 is
                        // arc 2. The direction is not kept.
                        if (n < 0) n = -n - 1;
                        // A repeat within one country must not be stored: it would be counted
                        // twice in users below and turn a coast into a border.
                        bool seen = false;
                        for (int32_t k : c.Arcs) seen = seen || k == n;
                        if (!seen) c.Arcs.push_back(n);
                    }
            c.Values.assign(f.begin() + 6, f.end());
            countries.push_back(c);
        }
    }

    Map_Data map;
    Clear_MapData(map);
    Map_Info& info = map.Current_Map_Info;
    info.Coordinate.System = System_LatLong;
    info.Coordinate.Datum = Datum_JGD2000;
    info.Coordinate.Projection = Map_Projection::Equirectangular;
    info.Coordinate.Center = {0, 0};
    info.Scale_Value = 1;
    info.Scale_Unit = "km";
    info.Comment =
        "Natural Earth 1:110m の国境（npm パッケージ world-atlas）と "
        "i18n-iso-countries の日本語国名から作成";
    Line_Pattern border;
    border.Main.Color = 0x505050;
    Line_Pattern coast;
    coast.Main.Color = 0x804000;
    // The order matters: the lines below name the border as kind 0 and the coast as kind 1.
    Add_LineKind(map, "国境", border, -1);
    Add_LineKind(map, "海岸線", coast, -1);
    const int32_t group = Add_ObjectKind(map, "国", Shape_Polygon, -1);
    // One flag for each of the two line kinds just added, so the group uses both.
    map.ObjectKind_Data[static_cast<size_t>(group)].Use_LineKind.assign(2, true);

    // How many countries use each arc. Two or more make it a shared border; an arc used by one
    // country, or by none, becomes a coast.
    std::vector<int32_t> users(arcs.size(), 0);
    for (const Country& c : countries)
        for (int32_t a : c.Arcs) ++users[static_cast<size_t>(a)];
    // Lines are made in arc order from the cleared map, so arc a becomes line a. The objects below
    // rely on this when they use arc numbers as line numbers.
    for (size_t a = 0; a < arcs.size(); ++a) {
        // The new line's index is the count so far. Room is made before the reference is taken,
        // since resizing could move the lines, and the count goes up once the line is filled.
        const int32_t n = info.Line_Num;
        Redim_Line_Data(map, n);
        Map_Line& l = map.Line_Data[static_cast<size_t>(n)];
        Init_Line(l);
        l.Points.clear();
        for (const auto& [lon, lat] : arcs[a]) {
            float x = 0, y = 0;
            IdoKedo_to_Zahyo(x, y, float(lon), float(lat), info);
            l.Points.push_back({x, y});
        }
        l.Point_Num = static_cast<int32_t>(l.Points.size());
        l.Kind = {{users[a] >= 2 ? 0 : 1, -1, -1}};
        l.Kind_Num = 1;
        info.Line_Num = n + 1;
        Set_Line_Rect(map, n);
    }
    for (const Country& c : countries) {
        const int32_t n = info.Object_Num;
        Redim_Object_Data(map, n);
        Map_Object& o = map.Object_Data[static_cast<size_t>(n)];
        Init_Object(o);
        o.Kind = group;
        o.Shape = Shape_Polygon;
        o.Names[0].Name1 = c.Ja;
        o.Names[0].Name2 = c.En;
        float x = 0, y = 0;
        // The centre goes through the same projection as the lines, so that it falls in the right
        // place among them.
        IdoKedo_to_Zahyo(x, y, float(c.Lon), float(c.Lat), info);
        o.Center[0].X = x;
        o.Center[0].Y = y;
        for (int32_t a : c.Arcs) o.Element.push_back(Object_Element{a, 0, {}});
        o.Element_Num = static_cast<int32_t>(o.Element.size());
        info.Object_Num = n + 1;
    }
    Set_All_Object_Rect(map);
    // Starts from a real line, as an empty rectangle would pull the point 0,0 into the extent. The
    // text must therefore hold at least one ARC line.
    Rect_Data extent = map.Line_Data[0].Rect;
    for (int32_t l = 1; l < info.Line_Num; ++l) {
        const Rect_Data& r = map.Line_Data[static_cast<size_t>(l)].Rect;
        extent.X1 = std::min(extent.X1, r.X1);
        extent.Y1 = std::min(extent.Y1, r.Y1);
        extent.X2 = std::max(extent.X2, r.X2);
        extent.Y2 = std::max(extent.Y2, r.Y2);
    }
    // Has to be set before the compass is placed, and after every line has its rectangle.
    info.Extent = extent;
    // The map's own compass, as a new map gets it: the default mark with the
    // factory compass shape and size, in the extent's first corner.
    const Program_Option_Info factory;
    const Style_Presets styles = Build_Style_Presets(factory.Base_Font);
    Init_Compass_Setting(map, styles.Default_Mark_Info, styles.Default_Font_Info, factory.Compass_Shape,
                         factory.Compass_Size);

    const std::string folder = argv[2];
    Map_Message_List messages;
    // When the map cannot be saved the program ends here with the messages on standard error, and
    // the data file is not begun.
    if (!Save_MapFile_Unasked(folder + "/world.mpf", map, messages)) {
        for (const Map_Message& m : messages) std::cerr << m.Text << "\n";
        return 1;
    }

    // Built whole in UTF-8 and converted once at the end. TITLE and UNIT name four columns,
    // matching the four Values of a country; the country's name comes before them in each row.
    std::string csv =
        "MAP,world\r\n"
        "COMMENT,人口・面積・人口密度・平均寿命：npm パッケージ country-json\r\n"
        "TITLE,人口,面積,人口密度,平均寿命\r\n"
        "UNIT,人,km2,人/km2,歳\r\n"
        "MISSING,ON\r\n";
    for (const Country& c : countries) {
        csv += Cell(c.Ja);
        // The statistics go in as they were read, an empty one giving an empty cell.
        for (const std::string& v : c.Values) csv += "," + v;
        csv += "\r\n";
    }
    std::string sjis;
    // The conversion covers the whole text before anything is written, so a character CP932 lacks
    // leaves the data file as it was. The map file has been saved by then.
    if (!Utf8_to_Sjis(csv, sjis).ok) {
        std::cerr << "a text cannot be written in CP932\n";
        return 1;
    }
    std::string message;
    if (!Replace_File(folder + "/world_countries.csv", sjis, &message)) {
        std::cerr << message << "\n";
        return 1;
    }
    return 0;
}
