// Latitude/longitude maps for the tests of the scale bar and the graticule
// (map units kilometres on a sphere of 6370 km, Y growing south), and the
// PROJ tools as the outside check of the same coordinates.
#pragma once

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "accessory_fixture.h"
#include "mapdata/projection.h"

namespace acc_test {

// projection 0 Sanson, 2 Mercator; central longitude 137.
inline void Make_LatLong_Map(Map_Data& map, Map_Projection projection) {
    Map_Info& info = map.Current_Map_Info;
    info.Coordinate.System = System_LatLong;
    info.Coordinate.Datum = Datum_JGD2000;
    info.Coordinate.Projection = projection;
    info.Coordinate.Center = {137, 0};
    info.Scale_Value = 1;
    info.Scale_Unit = "km";
}

inline Point_Data To_Map(const Map_Data& map, double lon, double lat) {
    Point_Data p;
    IdoKedo_to_Zahyo(p.X, p.Y, float(lon), float(lat), map.Current_Map_Info);
    return p;
}

// The view shows the map rectangle spanned by two corners (west/north and
// east/south) at `scale` pixels per kilometre; the extent by two others.
inline void Set_LatLong_View(Test_Drawing& d, double west, double north, double east, double south, float scale,
                             double ext_west, double ext_north, double ext_east, double ext_south) {
    const Point_Data a = To_Map(d.map, west, north), b = To_Map(d.map, east, south);
    const Point_Data ea = To_Map(d.map, ext_west, ext_north), eb = To_Map(d.map, ext_east, ext_south);
    Screen_View& v = d.ctx.Map_View;
    v.View_Rect = v.Visible_Rect = {a.X, a.Y, b.X, b.Y};
    v.Map_Extent = {ea.X, ea.Y, eb.X, eb.Y};
    v.View_Scale = scale;
    v.Offset_X = v.Offset_Y = 0;
    v.Device_Rect = {0, 0, Round_Long((b.X - a.X) * scale), Round_Long((b.Y - a.Y) * scale)};
}

// Sanson, equirectangular or Mercator.
inline std::string Proj_Definition(Map_Projection projection, double lon_0 = 137) {
    std::ostringstream s;
    s.precision(10);
    const char* const names[3] = {"sinu", "eqc", "merc"};
    s << "+proj=" << names[std::clamp(Stored_Number(projection), 0, 2)] << " +R=6370000 +lon_0=" << lon_0;
    return s.str();
}

// Runs a PROJ tool over lines of input and returns the numbers of each
// output line.
inline std::vector<std::vector<double>> Run_Proj_Tool(const std::string& command, const std::string& input) {
    // One input file per call: ctest runs the cases of this program side by side.
    static int calls = 0;
    const std::string in_path = Temp_Path("proj_" + std::to_string(++calls) + ".txt");
    if (FILE* f = fopen(in_path.c_str(), "w")) {
        fputs(input.c_str(), f);
        fclose(f);
    }
    std::vector<std::vector<double>> rows;
    std::istringstream out(Run_Command(command + " < " + in_path));
    std::remove(in_path.c_str());
    std::string line;
    while (std::getline(out, line)) {
        std::istringstream ls(line);
        std::vector<double> row;
        double v;
        while (ls >> v) row.push_back(v);
        rows.push_back(row);
    }
    return rows;
}

// Longitude/latitude pairs to projected metres.
inline std::vector<std::vector<double>> Proj_Forward(Map_Projection projection, const std::vector<Point_Data>& lonlat) {
    std::ostringstream in;
    in.precision(10);
    for (const Point_Data& p : lonlat) in << p.X << " " << p.Y << "\n";
    return Run_Proj_Tool("proj -f %.4f " + Proj_Definition(projection), in.str());
}

// Map points (km, Y south) to longitude/latitude.
inline std::vector<std::vector<double>> Proj_Inverse(Map_Projection projection,
                                                     const std::vector<Point_Data>& map_points, double lon_0 = 137) {
    std::ostringstream in;
    in.precision(12);
    for (const Point_Data& p : map_points) in << double(p.X) * 1000 << " " << -double(p.Y) * 1000 << "\n";
    return Run_Proj_Tool("proj -I -f %.9f " + Proj_Definition(projection, lon_0), in.str());
}

// Geodesic distance in metres on the same sphere, or on another earth.
inline double Geod_Distance(double lon1, double lat1, double lon2, double lat2,
                            const std::string& earth = "+a=6370000 +b=6370000") {
    std::ostringstream in;
    in.precision(12);
    in << lat1 << " " << lon1 << " " << lat2 << " " << lon2 << "\n";
    const auto rows = Run_Proj_Tool("geod " + earth + " -I -f %.6f", in.str());
    return rows.empty() || rows[0].size() < 3 ? -1 : rows[0][2];
}

}  // namespace acc_test
