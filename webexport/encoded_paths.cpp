#include "webexport/encoded_paths.h"

#include <algorithm>
#include <cmath>

#include "attrdata/layer_rows.h"
#include "common/object_rings.h"
#include "mapdata/map_geometry.h"
#include "mapdata/polygon.h"

int32_t Round_Half_Even(double value) { return int32_t(std::nearbyint(value)); }

std::string Encode_Polyline_Units(int32_t n, bool negative) {
    int64_t s = int64_t(n) * 2;
    if (negative) s = ~s;
    if (s < 0) s = 0;  // a negative value that rounds to 0
    int chunks[7];
    int top = 0;
    for (int k = 0; k < 7; ++k) {
        chunks[k] = int((s >> (5 * k)) & 0x1f);
        if (chunks[k] != 0) top = k;
    }
    std::string out;
    for (int k = 0; k <= top; ++k) {
        const char c = char((k < top ? chunks[k] | 0x20 : chunks[k]) + 63);
        if (c == '\\') out += '\\';
        out += c;
    }
    return out;
}

std::string Encode_Polyline_Value(float value) {
    return Encode_Polyline_Units(Round_Half_Even(double(value) * 100000.0), value < 0);
}

std::string Encode_Path(const std::vector<Point_Data>& v) {
    // Every vertex as the difference of its own rounded position from the
    // one written before, so that no rounding accumulates: a reader is never
    // more than half a unit (5e-6 degree) from the vertex.
    std::string out;
    int32_t p_lat = 0, p_lon = 0;
    for (const Point_Data& p : v) {
        const int32_t t_lat = Round_Half_Even(double(p.Y) * 100000.0);
        const int32_t t_lon = Round_Half_Even(double(p.X) * 100000.0);
        out += Encode_Polyline_Units(t_lat - p_lat, t_lat - p_lat < 0);
        out += Encode_Polyline_Units(t_lon - p_lon, t_lon - p_lon < 0);
        p_lat = t_lat, p_lon = t_lon;
    }
    return out;
}

std::string Encode_Object_Paths(const Web_Export_Source& src, int32_t row, int32_t& path_count) {
    const Attribute_Data& ad = src.Attr;
    const Map_Data& map = src.Map;
    std::vector<std::vector<Point_Data>> paths;
    if (ad.Layers[std::size_t(src.Layer)].Shape == Layer_Area) {
        Loop_Table table;
        std::vector<Loop_Line> loop_lines;
        const int32_t n = Get_LayerObject_Loops(ad, map, row, src.Layer, table, loop_lines);
        std::vector<int32_t> depth;
        if (n > 0) Get_Loop_Depth(map, n, table, loop_lines, depth);
        std::vector<std::vector<Point_Data>> loops;
        std::vector<bool> holes;
        for (int32_t k = 0; k < n; ++k) {
            std::vector<Point_Data> pts;
            const int32_t c = Get_Loop_Points(map, k, 0, table, loop_lines, pts, true);
            pts.resize(std::size_t(std::max(c, 0)));
            loops.push_back(std::move(pts));
            holes.push_back(depth[std::size_t(k)] % 2 == 1);
        }
        // The areas the map fills (even-odd) as valid rings
        // (Object_Rings_As_Filled, in the map's coordinates, where its rings
        // meet), in degrees, each wound by what it is: a hole against the
        // outer rings.
        for (Filled_Ring& ring : Object_Rings_As_Filled(loops, holes)) {
            std::vector<Point_Data>& pts = ring.Points;
            for (Point_Data& p : pts) p = Get_Point_of_Kind(map.Current_Map_Info, p, 2);
            const int32_t d = Get_Loop_Direction(int32_t(pts.size()), pts);
            if ((ring.Hole && d == 1) || (!ring.Hole && d == -1)) std::reverse(pts.begin(), pts.end());
            paths.push_back(std::move(pts));
        }
    } else {
        std::vector<Object_Line_Item> lines;
        const int32_t n = Get_LayerObject_Lines(ad, map, lines, row, src.Layer);
        for (int32_t k = 0; k < n; ++k) {
            std::vector<Point_Data> pts;
            Get_Line_Points(map, lines[std::size_t(k)].Line, 2, 1, pts);
            paths.push_back(std::move(pts));
        }
    }
    std::string out;
    for (std::size_t k = 0; k < paths.size(); ++k) {
        if (k > 0) (out += ",") += CrLf;
        out += "'" + Encode_Path(paths[k]) + "'";
    }
    path_count += int32_t(paths.size());
    return out;
}
