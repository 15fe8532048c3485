/*
 * Saves a canvas as a PNG together with the two small files that place it on the earth.
 * Save_PNG_With_World_File asks World_File_Refusal first, encodes the picture, lets
 * Make_World_File fill a World_File, and commits all three files as one set. Make_World_File gets
 * its six numbers by sending three pixel centres through Written_At, and its coordinate system
 * from Map_Wkt. These two must agree for each projection: the formula in one has to produce the
 * coordinates that the WKT of the other declares.
 */
#include "output/world_file.h"

#include <charconv>
#include <cmath>
#include <numbers>

#include "common/file_util.h"
#include "draw/draw_context.h"
#include "draw/image_io.h"
#include "draw/view_transform.h"
#include "mapdata/datum.h"
#include "mapdata/map_data.h"
#include "mapdata/projection.h"

namespace {

using enum Map_Projection;

// The same radius stands as text in the SPHEROID of Sphere_Geogcs; changing one without the other
// would shift every projected map.
constexpr double Sphere_Radius = 6370000;  // metres
constexpr double Pi = std::numbers::pi;

// Shortest text that reads back as the same value.
std::string Number(double v) {
    char buf[64];
    // to_chars ignores the locale and writes no terminating zero, so the end of the text comes
    // from r.ptr. The shortest form of a double fits easily in 64 characters.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// The point in the world file's units: degrees, or PROJ's easting and
// northing in metres.
void Written_At(const Draw_Context& ctx, const Map_Info& map, double sx, double sy, double& e, double& n) {
    const Coordinate_Info& c = map.Coordinate;
    // The screen view's canvas: no print zoom.
    Draw_Context screen = ctx;
    screen.Print_Flag = 0;
    double lon = 0, lat = 0;
    Zahyo_to_IdoKedo(lon, lat, ScrX_to_MapX_Exact(screen, sx), ScrY_to_MapY_Exact(screen, sy), map);
    e = lon;
    n = lat;
    // Plane rectangular and equirectangular maps are finished here: the converted pair is already
    // in the units their WKT names.
    if (c.System != System_LatLong || c.Projection == Equirectangular) return;
    // lam is counted from the map's central meridian, so the easting is 0 there, matching the
    // false easting of 0 in the WKT. With the centre at 135 degrees, longitude 136 gives lam
    // 0.0174533 and, on Mercator, an easting of about 111177 m.
    const double lam = (lon - double(c.Center.X)) * Pi / 180, phi = lat * Pi / 180, R = Sphere_Radius;
    switch (c.Projection) {
    case Sanson:
        e = R * lam * std::cos(phi);
        n = R * phi;
        break;
    case Mercator:
        e = R * lam;
        n = R * std::log(std::tan(Pi / 4 + phi / 2));
        break;
    case Miller:
        e = R * lam;
        n = 1.25 * R * std::log(std::tan(Pi / 4 + 0.4 * phi));
        break;
    case Lambert:
        e = R * lam;
        // The equal-area form with its standard parallel on the equator, as the
        // standard_parallel_1 of 0 in Map_Wkt states.
        n = R * std::sin(phi);
        break;
    case Equirectangular:
    case None: break;
    }
}

const char* const Metre = R"(UNIT["metre",1,AUTHORITY["EPSG","9001"]])";
const char* const Degree = R"(UNIT["degree",0.0174532925199433,AUTHORITY["EPSG","9122"]])";
const char* const Greenwich = R"(PRIMEM["Greenwich",0,AUTHORITY["EPSG","8901"]])";

// The geographic systems: the program's sphere, and the map's datum.
std::string Sphere_Geogcs() {
    // An inverse flattening of 0 is the WKT way of writing a sphere. The system carries no EPSG
    // code of its own, so readers have to go by the values.
    return std::string(
               R"(GEOGCS["Sphere of radius 6370 km",DATUM["Sphere_6370_km",SPHEROID["Sphere 6370 km",6370000,0]],)") +
           Greenwich + "," + Degree + "]";
}
std::string Datum_Geogcs(Geodetic_Datum datum) {
    if (datum == Datum_Tokyo)
        return std::string(
                   R"(GEOGCS["Tokyo",DATUM["Tokyo",SPHEROID["Bessel 1841",6377397.155,299.1528128,AUTHORITY["EPSG","7004"]],AUTHORITY["EPSG","6301"]],)") +
               Greenwich + "," + Degree + R"(,AUTHORITY["EPSG","4301"]])";
    if (datum == Datum_JGD2000)
        return std::string(
                   R"(GEOGCS["JGD2000",DATUM["Japanese_Geodetic_Datum_2000",SPHEROID["GRS 1980",6378137,298.257222101,AUTHORITY["EPSG","7019"]],AUTHORITY["EPSG","6612"]],)") +
               Greenwich + "," + Degree + R"(,AUTHORITY["EPSG","4612"]])";
    // A datum other than the two above falls back to the sphere. This can happen for
    // latitude/longitude maps, whose datum World_File_Refusal does not test.
    return Sphere_Geogcs();
}

std::string Parameter(const char* name, double v) {
    // The text brings its own leading comma, so parameters can be joined directly and put straight
    // after a closing bracket.
    return std::string(",PARAMETER[\"") + name + "\"," + Number(v) + "]";
}

std::string Sphere_Projcs(const char* name, const char* method, const std::string& parameters) {
    // The parameters argument must be empty or start with a comma, as Parameter makes it, since no
    // separator is added between it and the PROJECTION element.
    return std::string("PROJCS[\"") + name + " on a sphere of radius 6370 km\"," + Sphere_Geogcs() + ",PROJECTION[\"" +
           method + "\"]" + parameters + Parameter("false_easting", 0) + Parameter("false_northing", 0) + "," + Metre +
           R"(,AXIS["Easting",EAST],AXIS["Northing",NORTH]])";
}

std::string Plane_Projcs(Geodetic_Datum datum, int16_t zone) {
    // The zone indexes the tables unchecked; World_File_Refusal must have limited it to 1..19
    // before.
    const Zone_Origin_Info& o = Zone_Origin[zone];
    const bool tokyo = datum == Datum_Tokyo;
    // EPSG numbers the zones of each datum in one run, so the code is a base plus the zone: zone 9
    // is 30169 on Tokyo and 2451 on JGD2000. Any datum but Tokyo is labelled JGD2000 here, which
    // holds because World_File_Refusal lets only these two through for plane maps.
    const int code = tokyo ? 30160 + zone : 2442 + zone;
    return std::string("PROJCS[\"") + (tokyo ? "Tokyo" : "JGD2000") + " / Japan Plane Rectangular CS " +
           Zone_Numeral[zone] + "\"," + Datum_Geogcs(datum) + R"(,PROJECTION["Transverse_Mercator"])" +
           Parameter("latitude_of_origin", o.Latitude) + Parameter("central_meridian", o.Longitude) +
           Parameter("scale_factor", 0.9999) + Parameter("false_easting", 0) + Parameter("false_northing", 0) + "," +
           Metre + R"(,AXIS["Easting",EAST],AXIS["Northing",NORTH],AUTHORITY["EPSG",")" + std::to_string(code) + "\"]]";
}

std::string Map_Wkt(const Map_Info& map) {
    const Coordinate_Info& c = map.Coordinate;
    if (c.System == System_Plane) return Plane_Projcs(c.Datum, c.Zone);
    const double l0 = double(c.Center.X);
    // Each projected case here has its formula in Written_At; a projection added or altered must
    // be changed in both.
    switch (c.Projection) {
    case Equirectangular: return Datum_Geogcs(c.Datum);
    case Sanson: return Sphere_Projcs("Sinusoidal", "Sinusoidal", Parameter("longitude_of_center", l0));
    case Mercator:
        return Sphere_Projcs("Mercator", "Mercator_1SP",
                             Parameter("central_meridian", l0) + Parameter("scale_factor", 1));
    case Miller: return Sphere_Projcs("Miller", "Miller_Cylindrical", Parameter("longitude_of_center", l0));
    case Lambert:
        return Sphere_Projcs("Lambert cylindrical equal-area", "Cylindrical_Equal_Area",
                             Parameter("standard_parallel_1", 0) + Parameter("central_meridian", l0));
    case None: break;
    }
    return "";
}

}  // namespace

std::string World_File_Refusal(const Draw_Context& ctx, const Map_Info& map) {
    const Coordinate_Info& c = map.Coordinate;
    // -1 is the value that marks the 3-D view as switched on.
    if (ctx.View_3D.On == -1)
        return "3D表示の地図はワールドファイルで位置を表せません。3D表示を解除してから保存してください。";
    if (c.System == System_Plane) {
        if (c.Datum != Datum_Tokyo && c.Datum != Datum_JGD2000)
            return "測地系が設定されていない平面直角座標系の地図は、ワールドファイルで位置を表せません。";
        if (c.Zone < 1 || c.Zone > 19)
            return "平面直角座標系の系番号が1～19でないため、ワールドファイルで位置を表せません。";
        return "";
    }
    if (c.System != System_LatLong) return "座標系が設定されていない地図は、ワールドファイルで位置を表せません。";
    if (!Is_Map_Projection(c.Projection)) return "この地図の図法はワールドファイルで表せません。";
    return "";
}

World_File Make_World_File(const Draw_Context& ctx, const Map_Info& map, int32_t W, int32_t H) {
    World_File w;
    // At least one pixel each way, so that the divisions below never meet 0.
    const double w1 = std::max(W, 1), h1 = std::max(H, 1);
    double e0, n0, e1, n1, e2, n2;
    // Samples the centre of pixel (0, 0) and the centres W columns right and H rows down. Dividing
    // by the whole span spreads rounding over the picture: with 1000 columns from 139 to 140
    // degrees, Pixel_X is 0.001.
    Written_At(ctx, map, 0.5, 0.5, e0, n0);
    Written_At(ctx, map, 0.5 + w1, 0.5, e1, n1);
    Written_At(ctx, map, 0.5, 0.5 + h1, e2, n2);
    w.Pixel_X = (e1 - e0) / w1;
    w.Column_Y = (n1 - n0) / w1;
    w.Row_X = (e2 - e0) / h1;
    w.Pixel_Y = (n2 - n0) / h1;
    w.Left = e0;
    w.Top = n0;
    w.Wkt = Map_Wkt(map);
    return w;
}

std::string World_File_Text(const World_File& w) {
    std::string t;
    // Readers tell the six numbers apart by their line alone, so this order must stay as it is.
    for (double v : {w.Pixel_X, w.Column_Y, w.Row_X, w.Pixel_Y, w.Left, w.Top}) t += Number(v) + "\r\n";
    return t;
}

std::string World_File_Aux_Text(const World_File& w) {
    // The WKT goes in without XML escaping. Its quotes are allowed in element text, but a piece
    // added to it must not contain & or <.
    return "<PAMDataset>\r\n  <SRS>" + w.Wkt + "</SRS>\r\n</PAMDataset>\r\n";
}

std::string World_File_Path(const std::string& image_path) { return image_path + "w"; }
std::string World_File_Aux_Path(const std::string& image_path) { return image_path + ".aux.xml"; }

World_File_Save Save_PNG_With_World_File(const QImage& canvas, const Draw_Context& ctx, const Map_Info& map,
                                         const std::string& path) {
    World_File_Save r;
    r.Image_Error = World_File_Refusal(ctx, map);
    if (!r.Image_Error.empty()) return r;
    std::string png;
    // Encoding comes before any File_Replacer is opened, so a picture that cannot be encoded ends
    // the save early.
    if (const Image_Result encoded = Encode_PNG(canvas, path, png); !encoded) {
        r.Image_Error = encoded.Error;
        return r;
    }
    const World_File w = Make_World_File(ctx, map, canvas.width(), canvas.height());
    // The picture last placed: all three are written and synced, the old
    // world file and coordinate system removed, then the picture renamed,
    // its coordinate system, and its world file last.  A save cut on the
    // way leaves the old set, a picture no reader places, or the new set;
    // never a picture with the georeference of another.
    const std::string world_path = World_File_Path(path), aux_path = World_File_Aux_Path(path);
    const std::string world = World_File_Text(w), aux = World_File_Aux_Text(w);
    // The order picture, coordinate system, world file is shared by parts, files and the failed
    // index below; all three must change together.
    const struct {
        const std::string& Path;
        const std::string& Bytes;
    } parts[] = {{path, png}, {aux_path, aux}, {world_path, world}};
    File_Replacer files[3];
    std::string message;
    // Every file is written and synced before the commit starts. A failure on any of them, even a
    // side file, is reported as Image_Error, because the picture is then not replaced either.
    for (std::size_t k = 0; k < 3; ++k) {
        if (!files[k].Open(parts[k].Path, &message) || !files[k].Write(parts[k].Bytes, &message) ||
            !files[k].Sync(&message)) {
            r.Image_Error = "画像ファイル「" + parts[k].Path + "」に書き込めません。（" + message + "）";
            return r;
        }
    }
    // Starts at 0, the picture's index, so a commit that fails without naming a side file is
    // reported against the picture. With 1 or 2 the new picture is already in place, yet Ok() is
    // false.
    std::size_t failed = 0;
    if (Commit_File_Set({&files[0], &files[1], &files[2]}, {Link_Target(world_path), Link_Target(aux_path)}, &message,
                        &failed))
        return r;
    // Past the picture's rename only the world file or its system failed.
    if (failed == 1 || failed == 2)
        r.World_Error = parts[failed].Path + "\n" + message;
    else
        r.Image_Error = "画像ファイル「" + path + "」に書き込めません。（" + message + "）";
    return r;
}
