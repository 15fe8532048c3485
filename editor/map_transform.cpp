/*
 * Changes the geometry of a whole map in place and works out the transform that lays a second map
 * over the first. The datum conversion and the shift follow one path: For_Each_Point hands over
 * each point, its map coordinates become longitude and latitude under the old header, and the
 * result is projected again under the new one. These two and the rotation end in Finish_Geometry,
 * because the stored rectangles and extent would otherwise describe the old positions. The join
 * functions change no map and only fill in a Zahyo_Transform.
 */
#include "editor/map_transform.h"

#include <cmath>

#include "common/text_file.h"
#include "mapdata/area.h"
#include "mapdata/datum.h"
#include "mapdata/line_joining.h"
#include "mapdata/line_thinning.h"
#include "mapdata/line_topology.h"
#include "mapdata/map_buffer.h"
#include "mapdata/map_build.h"
#include "mapdata/map_data.h"
#include "mapdata/map_rect.h"
#include "mapdata/projection.h"

namespace {

constexpr double Pi_Map = 3.141592;

// The smaller of the header count and the vector size, and 0 for a negative count, so a loop up to
// it stays inside Line_Data even when the two disagree.
int32_t Lines_Of(const Map_Data& map) {
    return std::max(0, std::min(map.Current_Map_Info.Line_Num, int32_t(map.Line_Data.size())));
}
int32_t Objects_Of(const Map_Data& map) {
    return std::max(0, std::min(map.Current_Map_Info.Object_Num, int32_t(map.Object_Data.size())));
}

// Calls f(x, y) for every vertex of every line, then every representative
// point of every object, in order.
template <class F> void For_Each_Point(Map_Data& map, F&& f) {
    for (int32_t l = 0; l < Lines_Of(map); ++l) {
        Map_Line& line = map.Line_Data[size_t(l)];
        const int32_t n = std::min(line.Point_Num, int32_t(line.Points.size()));
        Point_Data* p = line.Points.data();
        for (int32_t i = 0; i < n; ++i) f(p[i].X, p[i].Y);
    }
    for (int32_t o = 0; o < Objects_Of(map); ++o) {
        Map_Object& ob = map.Object_Data[size_t(o)];
        const int32_t n = std::min(ob.Center_Num, int32_t(ob.Center.size()));
        for (int32_t i = 0; i < n; ++i) f(ob.Center[size_t(i)].X, ob.Center[size_t(i)].Y);
    }
}

// The extent comes last, after the line and object rectangles are renewed; when Get_Map_Rect
// returns false the header keeps its former Extent.
void Finish_Geometry(Map_Data& map) {
    for (int32_t l = 0; l < Lines_Of(map); ++l) Set_Line_Rect(map, l);
    Set_All_Object_Rect(map);
    Rect_Data r;
    if (Get_Map_Rect(map, r)) map.Current_Map_Info.Extent = r;
}

}  // namespace

// Works in two passes. The first collects the converted longitudes and latitudes in `ll` and
// leaves the map alone, so a failure can return with nothing changed; the second runs only after
// every point has converted, and writes the new coordinates.
bool Convert_Map_Datum(Map_Data& map, int32_t mode, std::string& message) {
    Map_Info& h = map.Current_Map_Info;
    const int16_t ellipsoid = h.Coordinate.Datum == Datum_Tokyo ? 1 : 2;
    std::vector<Point_Data> ll;  // longitude, latitude of every point, in order
    size_t count = 0;
    For_Each_Point(map, [&](float&, float&) { ++count; });
    ll.reserve(count);
    bool failed = false;
    For_Each_Point(map, [&](float& x, float& y) {
        // The visitor cannot stop For_Each_Point, so after the first failure the remaining calls
        // return at once.
        if (failed) return;
        double lon = 0, lat = 0, olat = 0, olon = 0;
        Zahyo_to_IdoKedo(lon, lat, double(x), double(y), h);
        Coord_Status s = Coord_Status::OK;
        if (mode == Convert_JGD_to_Tokyo)
            s = JGD_to_Tokyo(lat, lon, olat, olon);
        else if (mode == Convert_Tokyo_to_JGD)
            s = Tokyo_to_JGD(lat, lon, olat, olon);
        else
            s = Heimen_to_IdoKedo(ellipsoid, h.Coordinate.Zone, lat, lon, olat, olon);
        if (s != Coord_Status::OK || !std::isfinite(olat) || !std::isfinite(olon)) {
            failed = true;
            return;
        }
        ll.push_back({float(olon), float(olat)});
    });
    if (failed) {
        message = "変換できない座標があるため、変換しませんでした。";
        return false;
    }
    if (ll.empty()) {
        message = "変換する座標がありません。";
        return false;
    }
    Rect_Data e{ll[0].X, ll[0].Y, ll[0].X, ll[0].Y};
    for (const Point_Data& p : ll) {
        e.X1 = std::min(e.X1, p.X);
        e.X2 = std::max(e.X2, p.X);
        e.Y1 = std::min(e.Y1, p.Y);
        e.Y2 = std::max(e.Y2, p.Y);
    }
    // The header is handed to IdoKedo_to_Zahyo below, so scale, datum, system, centre and
    // projection must be set before the second pass.
    h.Scale_Value = 1;
    h.Scale_Unit = "km";
    if (mode == Convert_JGD_to_Tokyo) h.Coordinate.Datum = Datum_Tokyo;
    if (mode == Convert_Tokyo_to_JGD) h.Coordinate.Datum = Datum_JGD2000;
    if (mode == Convert_Plane_to_IdoKedo) h.Coordinate.System = System_LatLong;
    h.Coordinate.Center = {(e.X1 + e.X2) / 2, (e.Y1 + e.Y2) / 2};
    h.Coordinate.Projection = Map_Projection::Sanson;
    // Entry k of `ll` belongs to the k-th visited point, which holds only while both passes visit
    // the same points in the same order.
    size_t k = 0;
    For_Each_Point(map, [&](float& x, float& y) {
        const Point_Data& p = ll[k++];
        IdoKedo_to_Zahyo(x, y, p.X, p.Y, h);
    });
    Finish_Geometry(map);
    message.clear();
    return true;
}

void Shift_Map_IdoKedo(Map_Data& map, double latitude_offset, double longitude_offset) {
    // A copy, not a reference: the old coordinates must be read back under the old centre while
    // `h` already carries the new one.
    const Map_Info old = map.Current_Map_Info;
    Map_Info& h = map.Current_Map_Info;
    h.Coordinate.Center.X = float(double(h.Coordinate.Center.X) + longitude_offset);
    h.Coordinate.Center.Y = float(double(h.Coordinate.Center.Y) + latitude_offset);
    For_Each_Point(map, [&](float& x, float& y) {
        float lon = 0, lat = 0;
        Zahyo_to_IdoKedo(lon, lat, x, y, old);
        IdoKedo_to_Zahyo(x, y, float(double(lon) + longitude_offset), float(double(lat) + latitude_offset), h);
    });
    Finish_Geometry(map);
}

// A positive angle turns from the x axis towards the y axis: with a north angle of 90 and the
// centre (0, 0), the point (1, 0) goes to (0, 1).
void Rotate_Map_North(Map_Data& map, float cx, float cy) {
    const float r = float(Pi_Map * double(map.Current_Map_Info.North_Angle) / 180.0);
    const double s = std::sin(r), c = std::cos(r);
    auto turn = [&](float& x, float& y) {
        // Both differences are taken before x is overwritten, since the new y needs the old x.
        const double dx = double(x) - cx, dy = double(y) - cy;
        x = float(cx + dx * c - dy * s);
        y = float(cy + dx * s + dy * c);
    };
    For_Each_Point(map, turn);
    turn(map.Map_Compass.X, map.Map_Compass.Y);
    map.Current_Map_Info.North_Angle = 0;
    Finish_Geometry(map);
}

// A map saved without a scale gets the scale value 1 from MapFile_Save_Check, so the value alone
// is not enough; its empty unit and precision 2 are what give false here.
bool Check_Thinning_Possible(const Map_Data& map) {
    const Map_Info& h = map.Current_Map_Info;
    return h.Scale_Value != 0 && !h.Scale_Unit.empty() && map.Map_Precision.Distance_Precision != 2;
}

std::vector<int32_t> Edit_Target_Lines(const Map_Data& map) {
    std::vector<int32_t> lines;
    for (int32_t l = 0; l < Lines_Of(map); ++l)
        if (map.Line_Data[size_t(l)].Edit_Target) lines.push_back(l);
    return lines;
}

Thinning_Result Thin_Map_Lines(Map_Data& map, const std::vector<int32_t>& lines, double spacing, double loop_area,
                               ProgressLabel* progress) {
    Thinning_Result r;
    r.Lines_Before = map.Current_Map_Info.Line_Num;
    r.Points_Before = Get_Total_LinePoints(map);
    const int32_t n = int32_t(lines.size());
    if (progress) {
        progress->Set_Visible(true);
        progress->Start("ポイント・ループ間引き", n);
    }
    if (spacing > 0) {
        for (int32_t k = 0; k < n; ++k) {
            if (progress && k % 10 == 0) progress->Set_Value(k);
            Thin_Line(map, lines[size_t(k)], spacing);
        }
    }
    // Areas are measured after the point thinning, so on the shape the lines now have. Deletion
    // waits until the loop is over, which keeps the numbers in `lines` good while they are read.
    if (loop_area > 0) {
        std::vector<int32_t> doomed;
        std::vector<int32_t> users;
        for (int32_t k = 0; k < n; ++k) {
            if (progress && k % 10 == 0) progress->Set_Value(k);
            const int32_t l = lines[size_t(k)];
            if (l < 0 || l >= Lines_Of(map)) continue;
            const float a = Get_Line_Menseki(map, l);
            if (a < 0 || a >= loop_area) continue;
            users.clear();
            const int32_t u = Get_Objects_Using_Line(map, l, users);
            bool only_element = false;
            for (int32_t i = 0; i < u; ++i) {
                const Map_Object& ob = map.Object_Data[size_t(users[size_t(i)])];
                if (ob.Element_Num == 1) only_element = true;
            }
            if (!only_element) doomed.push_back(l);
        }
        if (!doomed.empty()) Delete_Lines(map, int32_t(doomed.size()), doomed, true, true);
    }
    r.Points_After = Get_Total_LinePoints(map);
    r.Lines_After = map.Current_Map_Info.Line_Num;
    if (progress) progress->Set_Visible(false);
    return r;
}

std::string Thinning_Report(const std::string& name, const Thinning_Result& r, bool loops) {
    std::string t = name + "が完了しました。\r\n\r\nポイント数は" + std::to_string(r.Points_Before) + "から" +
                    std::to_string(r.Points_After) + "になりました。";
    if (loops)
        t += "\r\nライン数は" + std::to_string(r.Lines_Before) + "から" + std::to_string(r.Lines_After) + "になりました。";
    return t;
}

bool Map_Join_Transform(const Point_Data& a, const Point_Data& b, const Point_Data& a2, const Point_Data& b2,
                        Zahyo_Transform& t) {
    const double dx1 = double(a.X) - b.X, dy1 = double(a.Y) - b.Y;
    const double dx2 = double(a2.X) - b2.X, dy2 = double(a2.Y) - b2.Y;
    const double L1 = std::hypot(dx1, dy1), L2 = std::hypot(dx2, dy2);
    // Both lengths are divisors below; written as negated comparisons, the tests also turn away
    // NaN.
    if (!(L1 > 0) || !(L2 > 0) || !std::isfinite(L1) || !std::isfinite(L2)) return false;
    // u2 turned back by the angle of u1 gives the angle from u2 to u1.
    double x = dx2, y = dy2;
    Rotate_Point_SinCos(x, y, -dy1 / L1, dx1 / L1);
    // With A - B = (0, 2) and A' - B' = (1, 0) the turned-back vector is (0, -1), so the cosine is
    // 0, the sine 1 and the scale 2: a quarter turn that doubles lengths.
    t.Cosine = x / L2;
    t.Sine = -y / L2;
    t.Scale = L1 / L2;
    t.X0 = b2.X;
    t.Y0 = b2.Y;
    t.X1 = b.X;
    t.Y1 = b.Y;
    return true;
}

bool Map_Join_Transform_One(const Point_Data& a, const Point_Data& a2, float scale1, float scale2, float north1,
                            float north2, Zahyo_Transform& t) {
    if (scale2 == 0 || !std::isfinite(scale1) || !std::isfinite(scale2)) return false;
    // North angles 30 and 10 give a turn of 20 degrees, and scale values 2 and 4 a factor of 0.5.
    const double d = (double(north1) - double(north2)) * Pi_Map / 180.0;
    t.Scale = double(scale1) / double(scale2);
    t.Sine = std::sin(d);
    t.Cosine = std::cos(d);
    t.X0 = a2.X;
    t.Y0 = a2.Y;
    t.X1 = a.X;
    t.Y1 = a.Y;
    return true;
}
