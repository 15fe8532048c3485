// Builds the index maps of the elevation import from the intermediate text
// that sample/make_index_maps_text.js writes out of the npm package
// world-atlas (Natural Earth land): "mesh.dat", the grid-square index (the
// coast of Japan and the primary and secondary grid squares that hold
// land, in a plane of longitude times cos 36 degrees and negated latitude)
// and "worldmesh.dat", the world's coasts on latitude/longitude in the
// equirectangular projection.
//
//   make_index_maps <intermediate text> <output folder>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/file_util.h"
#include "elevation/maps/mesh_index.h"
#include "elevation/maps/world_index.h"
#include "mapdata/projection.h"

namespace {

using Ring = std::vector<Point_Data>;  // X longitude, Y latitude

// About 0.809. Near latitude 36 a degree of longitude covers that share of the ground a degree of
// latitude does, so shapes there keep their proportions.
const double Plane_X = std::cos(36 * 3.14159265358979 / 180);

// Negating the latitude makes Y grow southwards: latitude 46 gives -46, above latitude 20 at -20.
// Input is in degrees, longitude first.
Point_Data Plane(double lon, double lat) { return Point_Data{float(lon * Plane_X), float(-lat)}; }

// Even-odd test against all rings.
bool In_Land(const std::vector<Ring>& rings, double x, double y) {
    // One flag runs through all rings, so a ring inside another (a lake in an island) switches its
    // inside back to not land. Starting j at the last point closes a ring whether or not its first
    // point is repeated at the end.
    bool in = false;
    for (const Ring& r : rings)
        for (size_t i = 0, j = r.size() - 1; i < r.size(); j = i++) {
            const Point_Data &a = r[i], &b = r[j];
            // The first comparison is true just when the edge's ends lie on different sides of y.
            // It drops horizontal edges, so the division never meets a.Y == b.Y, and it counts a
            // corner shared by two edges once where the ring passes through.
            if ((a.Y > y) != (b.Y > y) && x < (b.X - a.X) * (y - a.Y) / (b.Y - a.Y) + a.X) in = !in;
        }
    return in;
}

// Position and size are in degrees and go through Plane() here. The outline is closed, five points
// from the north-west corner by way of north-east, south-east and south-west; ne.Y is the smaller
// Y because latitude is negated.
Mesh_Index_Cell Cell(int32_t kind, const std::string& code, double west, double south, double width, double height) {
    Mesh_Index_Cell c;
    c.Kind = kind;
    c.Code = code;
    const Point_Data sw = Plane(west, south), ne = Plane(west + width, south + height);
    c.Outline = {Point_Data{sw.X, ne.Y}, Point_Data{ne.X, ne.Y}, Point_Data{ne.X, sw.Y}, Point_Data{sw.X, sw.Y},
                 Point_Data{sw.X, ne.Y}};
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_index_maps <intermediate text> <output folder>\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 1;
    }
    std::vector<Ring> japan, world, mainland;
    std::string line;
    // Each line is a name, a tab, then "longitude,latitude" pairs parted by blanks. Lines without
    // a tab and pairs without a comma are passed over; a number that cannot be read makes
    // std::stof throw, which ends the program.
    while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        Ring r;
        std::istringstream pts(line.substr(tab + 1));
        std::string pair;
        while (pts >> pair) {
            const size_t comma = pair.find(',');
            if (comma == std::string::npos) continue;
            r.push_back(Point_Data{std::stof(pair.substr(0, comma)), std::stof(pair.substr(comma + 1))});
        }
        if (r.size() < 2) continue;
        const bool for_japan = line.compare(0, tab, "JAPAN") == 0;
        // The mainland of Asia is drawn but holds no Japanese grid square.
        const Rect_Data box = Get_Points_Rect(r, 0, int32_t(r.size()));
        // The box is still in degrees here. Rings set aside take no part in either land test below
        // and come back for drawing alone.
        if (for_japan && box.X2 - box.X1 > 20) {
            mainland.push_back(std::move(r));
            continue;
        }
        (for_japan ? japan : world).push_back(std::move(r));
    }

    // Grid squares with land: those holding a coast point, and those whose
    // centre lies on land.
    std::set<int32_t> primary, secondary;
    for (const Ring& r : japan)
        for (const Point_Data& p : r) {
            // Latitude 35.68, longitude 139.77: 35.68 * 1.5 = 53.52 gives pp 53, and uu is 39, so
            // the primary square is 5339. The remainders 0.52 and 0.77 times 8 give q 4 and v 6,
            // so the secondary square is 533946.
            const int32_t pp = int32_t(std::floor(p.Y * 1.5)), uu = int32_t(std::floor(p.X)) - 100;
            // The bounds keep pp and uu at two digits each, which the code pp * 100 + uu needs to
            // be taken apart again with / 100 and % 100.
            if (pp < 30 || pp > 68 || uu < 22 || uu > 53) continue;
            const int32_t q = std::clamp(int32_t(std::floor((p.Y * 1.5 - pp) * 8)), 0, 7);
            const int32_t v = std::clamp(int32_t(std::floor((p.X - std::floor(p.X)) * 8)), 0, 7);
            primary.insert(pp * 100 + uu);
            secondary.insert((pp * 100 + uu) * 100 + q * 10 + v);
        }
    // Coast points miss squares wholly inland, and centres miss small islands, so both passes are
    // needed.
    for (int32_t pp = 30; pp <= 68; ++pp)
        for (int32_t uu = 22; uu <= 53; ++uu)
            if (In_Land(japan, uu + 100.5, (pp + 0.5) / 1.5)) primary.insert(pp * 100 + uu);
    // For 5339 with q 4 and v 6 the centre tested is longitude 139.8125, latitude 53.5625 / 1.5 =
    // 35.708.
    for (int32_t p : primary)
        for (int32_t q = 0; q < 8; ++q)
            for (int32_t v = 0; v < 8; ++v)
                if (In_Land(japan, p % 100 + 100 + (v + 0.5) / 8, (p / 100 + (q + 0.5) / 8) / 1.5))
                    secondary.insert(p * 100 + q * 10 + v);

    Mesh_Index_File mesh;
    // Must stay after the land tests above, or the mainland's squares would be listed as well.
    japan.insert(japan.end(), mainland.begin(), mainland.end());
    for (const Ring& r : japan) {
        Mesh_Index_Polyline l;
        // Taken before this ring's points are added, so it is the index of its first point in the
        // array all lines share.
        l.First = int32_t(mesh.Points.size());
        l.Count = int32_t(r.size());
        l.Line_Kind = 0;
        for (const Point_Data& p : r) mesh.Points.push_back(Plane(p.X, p.Y));
        mesh.Lines.push_back(l);
    }
    // The integer division comes first and drops uu: 5339 / 100 is 53, and 53 / 1.5 gives the
    // south edge 35.33.
    for (int32_t p : primary)
        mesh.Cells.push_back(Cell(Mesh_Kind_Primary, std::to_string(p), p % 100 + 100, p / 100 / 1.5, 1, 1 / 1.5));
    for (int32_t s : secondary) {
        // 533946 splits into p 5339, q 4 and v 6: west edge 139.75, south edge 53.5 / 1.5 =
        // 35.667. The height 1/12 degree is an eighth of the primary square's 1/1.5.
        const int32_t p = s / 100, q = s / 10 % 10, v = s % 10;
        mesh.Cells.push_back(Cell(Mesh_Kind_Secondary, std::to_string(s), p % 100 + 100 + v / 8.0,
                                  (p / 100 + q / 8.0) / 1.5, 1 / 8.0, 1 / 12.0));
    }
    // The outer edges of the squares allowed above: 30 / 1.5 = 20 and 69 / 1.5 = 46 in latitude,
    // 122 and 53 + 1 + 100 = 154 in longitude. The north-west corner comes first, having the
    // smaller X and Y.
    const Point_Data lo = Plane(122, 46), hi = Plane(154, 20);
    mesh.Extent = Rect_Data{lo.X, lo.Y, hi.X, hi.Y};

    World_Index_File wf;
    wf.Coordinate.System = System_LatLong;
    wf.Coordinate.Datum = Datum_JGD2000;
    wf.Coordinate.Projection = Map_Projection::Equirectangular;
    Map_Info info;
    info.Coordinate = wf.Coordinate;
    float x1, y1, x2, y2;
    IdoKedo_to_Zahyo(x1, y1, -180, 90, info);
    IdoKedo_to_Zahyo(x2, y2, 180, -90, info);
    // Sorted by min and max, so the rectangle holds whichever way the projection's axes run.
    wf.Extent = Rect_Data{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    for (const Ring& r : world) {
        World_Index_Polyline l;
        for (const Point_Data& p : r) {
            float x, y;
            IdoKedo_to_Zahyo(x, y, p.X, p.Y, info);
            l.Points.push_back(Point_Data{x, y});
        }
        l.Rect = Get_Points_Rect(l.Points, 0, int32_t(l.Points.size()));
        wf.Lines.push_back(std::move(l));
    }

    const std::string folder = argv[2];
    std::string message;
    // The second file is not tried when the first fails; when the second fails, the first has
    // already been replaced.
    if (!Replace_File(folder + "/mesh.dat", Mesh_Index_File_Bytes(mesh), &message) ||
        !Replace_File(folder + "/worldmesh.dat", World_Index_File_Bytes(wf), &message)) {
        std::cerr << message << "\n";
        return 1;
    }
    std::cout << mesh.Cells.size() << " grid squares (" << primary.size() << " primary), " << wf.Lines.size()
              << " world coasts\n";
    return 0;
}
