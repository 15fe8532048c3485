/*
 * Turns a request (source, area and levels) into contours in the editor's map. Convert_Elevation
 * checks the request, opens an import session, sets the map header and calls the reader in the
 * source's row of Elevation_Sources, which fills the map through a Contour_Map_Builder. It then
 * cleans the lines, makes the bands and commits the session. Contour_Level_List prepares the
 * levels beforehand, and Elevation_Request_Rect gives the area whose middle becomes the map's
 * centre.
 */
#include "elevation/readers/elevation_import.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/numbers.h"
#include "mapops/import_session.h"
#include "elevation/readers/contour_map.h"
#include "elevation/readers/mesh_readers.h"
#include "elevation/readers/world_readers.h"
#include "contour/mesh_contour.h"
#include "mapdata/line_joining.h"
#include "mapdata/map_build.h"
#include "mapdata/map_data.h"
#include "mapdata/map_ops.h"
#include "mapdata/map_rect.h"

namespace {

// The source is a template argument, so each one yields a plain function of the Elevation_Reader
// type that a table row can hold.
template <const Mesh_Source& S> bool Read_Meshes(const Elevation_Request& r, clsMeshContour& grid,
                                                 Contour_Map_Builder& map, ProgressLabel* files, ProgressLabel* work,
                                                 std::string& missing, std::string& message) {
    return Read_Mesh_Elevation(S, r.Folder, r.Meshes, grid, map, files, work, missing, message);
}

template <const World_Tile_Source& S> bool Read_Tiles(const Elevation_Request& r, clsMeshContour& grid,
                                                      Contour_Map_Builder& map, ProgressLabel* files,
                                                      ProgressLabel* work, std::string& missing, std::string& message) {
    return Read_World_Tiles(S, r.Folder, r.Range, grid, map, files, work, missing, message);
}

// The list of missing files is left unnamed and untouched, so this source reports trouble through
// the message alone.
bool Read_ETOPO5(const Elevation_Request& r, clsMeshContour& grid, Contour_Map_Builder& map, ProgressLabel* files,
                 ProgressLabel* work, std::string&, std::string& message) {
    return Read_ETOPO5_Elevation(r.Folder, r.Range, grid, map, files, work, message);
}

}  // namespace

// The rows must stay in the order of Elevation_Source_Index, because a request's Source is used
// directly as the index here.
const std::array<Elevation_Source, 9> Elevation_Sources = {{
    {"数値地図50mメッシュ", false, false, 1, "SUCHITIZU50MESH", "数値地図50mメッシュ（標高）より作成", Datum_Tokyo,
     Map_Projection::Sanson, Read_Meshes<Mesh50_Source>},
    {"数値地図250mメッシュ", false, false, 2, "SUCHITIZU250MESH", "数値地図250mメッシュ（標高）より作成", Datum_Tokyo,
     Map_Projection::Sanson, Read_Meshes<Mesh250_Source>},
    {"数値地図1kmメッシュ", false, false, 2, "SUCHITIZU1KMESH", "数値地図1kmメッシュ（標高）より作成", Datum_Tokyo,
     Map_Projection::Sanson, Read_Meshes<Mesh1k_Source>},
    {"基盤地図情報10mメッシュ", false, false, 1, "KIBANMESH", "基盤地図情報10mメッシュより作成", Datum_JGD2000,
     Map_Projection::Sanson, Read_Meshes<DEM10_Source>},
    {"SRTM30/30Plus(変換後)", true, true, 0, "SRTM30PLUS", "SRTM30/30Plusより作成", Datum_JGD2000,
     Map_Projection::Sanson, Read_Tiles<SRTM30_Tiles>},
    {"SRTM3", true, true, 0, "SRTM3", "SRTM3より作成", Datum_JGD2000, Map_Projection::Sanson, Read_Tiles<SRTM3_Tiles>},
    {"ASTER GDEM", true, true, 0, "ASTERGDEM", "ASTER GDEMより作成", Datum_JGD2000, Map_Projection::Sanson,
     Read_Tiles<ASTER_Tiles>},
    {"基盤地図情報5mメッシュ", false, false, 1, "KIBANMESH", "基盤地図情報5mメッシュより作成", Datum_JGD2000,
     Map_Projection::Sanson, Read_Meshes<DEM5_Source>},
    {"ETOPO5", true, false, 0, "ETOPO5", "ETOPO5より作成", Datum_JGD2000, Map_Projection::Miller, Read_ETOPO5},
}};

int32_t Contour_Level_List::Add(const std::vector<std::string>& texts) {
    int32_t added = 0;
    for (const std::string& t : texts) {
        const double v = Lenient_Number_Value(t);
        // Compares values, not texts, and sees the items appended earlier in this loop, so a
        // repeat within the new texts is dropped as well.
        if (std::any_of(Items.begin(), Items.end(), [&](const std::string& e) { return Lenient_Number_Value(e) == v; }))
            continue;
        Items.push_back(t);
        ++added;
    }
    // The whole list is rewritten, old items included, so every text ends in the same number form.
    std::vector<float> values;
    for (const std::string& e : Items) values.push_back(float(Lenient_Number_Value(e)));
    std::sort(values.begin(), values.end());
    Items.clear();
    for (float v : values) Items.push_back(General_Number_Text(v));
    return added;
}

int32_t Contour_Level_List::Add_Clipboard_Text(const std::string& clip) {
    // A copied block ends with a line break, not with an empty line.
    std::string text = clip;
    // Without this, "100\t200\r\n300\r\n" would yield an empty fourth field after 100, 200 and
    // 300. Only one line break is cut.
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) text.resize(text.size() - 2);
    std::vector<std::string> fields;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        size_t f = 0;
        // The <= lets an empty line or a last empty field still count as a field; stepping past
        // the end of the line then stops the loop.
        while (f <= line.size()) {
            size_t tab = line.find('\t', f);
            if (tab == std::string::npos) tab = line.size();
            const std::string v = General_Number_Text(Lenient_Number_Value(line.substr(f, tab - f)));
            if (std::find(fields.begin(), fields.end(), v) == fields.end()) fields.push_back(v);
            f = tab + 1;
        }
        start = end + 2;
    }
    return Add(fields);
}

std::vector<double> Contour_Level_List::Levels() const {
    std::vector<double> out;
    for (const std::string& e : Items) out.push_back(Cut_Level(Lenient_Number_Value(e)));
    return out;
}

// Rounds down, not towards zero: -12.35 gives -123.5, then -124, then -12.4. The small addend
// keeps a product that falls a hair under a whole number, such as 122.9999999999 for 12.3, from
// losing a tenth.
double Cut_Level(double value) { return std::floor(value * 10 + 1e-9) / 10; }

// For meshes, the rectangle around all chosen codes. Row and column count sheets 1/1.5 degree high
// and 1 degree wide, or eighths of these for six-digit codes. Code 533945 gives row 53 * 8 + 4 =
// 428 and column 39 * 8 + 5 = 317, so its south-west corner is at 428 / 8 / 1.5 = 35.667 north and
// 317 / 8 + 100 = 139.625 east.
Rect_Data Elevation_Request_Rect(const Elevation_Request& r) {
    const Elevation_Source& s = Elevation_Sources[size_t(r.Source)];
    if (s.Range) {
        const World_Range w = Normalized_Range(r.Range);
        float east = float(w.SRTM_EKedo);
        // From 170 to -170 the east edge becomes 190, which keeps X2 greater than X1.
        if (east <= w.SRTM_SKedo) east += 360;  // across the 180th meridian
        return Rect_Data{float(w.SRTM_SKedo), float(w.SRTM_SIdo), east, float(w.SRTM_EIdo)};
    }
    const bool secondary = s.Mesh_Kind == 1;
    int32_t row_min = INT32_MAX, row_max = INT32_MIN, col_min = INT32_MAX, col_max = INT32_MIN;
    for (const Mesh_Sheet& m : r.Meshes) {
        const std::string& c = m.Code;
        if (c.size() < (secondary ? 6u : 4u)) continue;
        int32_t row = std::atoi(c.substr(0, 2).c_str()), col = std::atoi(c.substr(2, 2).c_str());
        if (secondary) {
            row = row * 8 + (c[4] - '0');
            col = col * 8 + (c[5] - '0');
        }
        row_min = std::min(row_min, row);
        row_max = std::max(row_max, row);
        col_min = std::min(col_min, col);
        col_max = std::max(col_max, col);
    }
    // True only when no code was long enough to be used; the limits then still hold their starting
    // values.
    if (row_min > row_max) return Rect_Data{};
    const double d = secondary ? 8 : 1;
    // The far edges take the last row and column plus one, to include the whole of the last mesh.
    return Rect_Data{float(col_min / d + 100), float(row_min / d / 1.5), float((col_max + 1) / d + 100),
                     float((row_max + 1) / d / 1.5)};
}

// The checks come before the session is opened, so a refused request leaves the map alone. A
// source number outside the table returns without a message.
Elevation_Outcome Convert_Elevation(Map_Data& map, const Elevation_Request& request, const Program_Option_Info& options,
                                    const Style_Presets& presets, clsMeshContour& grid, ProgressLabel* files,
                                    ProgressLabel* work) {
    Elevation_Outcome out;
    if (request.Levels.empty()) {
        out.Message = "等高線を指定してください";
        return out;
    }
    if (request.Source < 0 || request.Source >= int32_t(Elevation_Sources.size())) return out;
    const Elevation_Source& source = Elevation_Sources[size_t(request.Source)];
    if (source.Range ? !request.Range.SRTM_SetF : request.Meshes.empty()) {
        out.Message = "取得範囲を指定してください";
        return out;
    }
    const Rect_Data rect = Elevation_Request_Rect(request);

    // Must come before the builder adds anything, as it sets the editor's map aside and the
    // builder needs an empty one.
    Import_Session session(map);
    Contour_Map_Builder builder(map, presets, request.Levels);
    builder.Init_Contour_Map();
    Map_Info& info = map.Current_Map_Info;
    info.Comment = source.Comment;
    // The header has to be complete before the reading, because the builder converts each point
    // with it.
    info.Coordinate.System = System_LatLong;
    info.Coordinate.Datum = source.Datum;
    info.Coordinate.Projection = source.Projection;
    float centre_x = (rect.X1 + rect.X2) / 2;
    // Brings the middle back below 180: a range from 170 to 190 is centred on 180, stored as -180.
    if (centre_x >= 180) centre_x -= 360;
    info.Coordinate.Center = Point_Data{centre_x, (rect.Y1 + rect.Y2) / 2};
    info.Scale_Value = 1;
    info.Scale_Unit = "km";

    if (!source.Read(request, grid, builder, files, work, out.Missing, out.Message))
        return out;  // the session puts the map back
    if (info.Line_Num == 0) {
        out.Message = "等高線は取得できませんでした。";
        return out;
    }
    // The order matters from here on. Invalid lines go first, so that the bands are made from the
    // lines that stay. Empty objects go only after the bands, which find contour and border
    // objects by their position.
    Delete_Invalid_Lines(map);
    for (int32_t i = 0; i < info.Line_Num; ++i) Set_Line_Rect(map, i);
    builder.Make_Contour_Areas();
    Delete_Empty_Objects(map);
    // Done while all line kinds still exist, since the text names each of them, used or not.
    Set_ObjectGroup_LineKind_Link(map, builder.ObjKind_LineKind_Text());
    Delete_Unused_LineKinds(map);
    Finish_Imported_Map(map, Import_Finish_Options{}, options, presets, work);
    if (!session.Commit(out.Message)) return out;
    out.Made = true;
    return out;
}
