/*
 * Turns the chosen land use meshes into polygon objects. Make_LandUse_Mesh matches the folder's
 * file names to grid cells, the caller marks the cells it wants, and Import_LandUse reads their
 * files into one JPGIS_Data. Reading is finished before the import session starts, so a file that
 * fails leaves the map alone. Make_LandUse_Objects then adds the line kind, the object group and
 * its attribute item, and after them the objects that refer to them. The link text it hands back
 * goes to the finishing step, which runs before the commit.
 */
#include "importers/land_use.h"

#include <cctype>
#include <cmath>
#include <filesystem>

#include "common/file_util.h"
#include "common/numbers.h"
#include "common/text_file.h"
#include "common/text_split.h"
#include "mapops/import_session.h"
#include "importers/import_finish.h"
#include "importers/jpgis.h"
#include "mapdata/map_build.h"
#include "styles/style_presets.h"

namespace {

std::string LandUse_Two_Digits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// The class of a surface: the number after the first Tab of attribute 0
// (the first attribute of its record); 0 when there is none.
int LandUse_Class_of(const JPGIS_Feature& f) {
    const std::string a = f.Attribute[0].str();
    const std::size_t tab = a.find('\t');
    if (tab == std::string::npos) return 0;
    const double v = Lenient_Number_Value(std::string_view(a).substr(tab + 1));
    // The range and the whole-number test keep the result a valid index of the 18-entry class
    // tables: 5 gives 5, while 5.5, 0 and 18 give 0.
    return v >= 1 && v <= 17 && v == std::floor(v) ? int(v) : 0;
}

void Make_LandUse_Objects(Map_Data& map, const Style_Presets& presets, JPGIS_Data& data, const Rect_Data& rect,
                          const std::array<bool, 18>& classes, std::string& link_text) {
    const int32_t kind = Add_LineKind(map, "土地利用境界", presets.Default_Line_Pattern, -1);
    const int32_t group = Add_ObjectKind(map, "土地利用区域", Shape_Polygon, -1);
    Add_DefAttr_Item(map, group, "土地利用区分", "CAT");
    link_text = "土地利用区域\t土地利用境界\r\n";
    for (JPGIS_Feature& f : data.Features) {
        const int c = LandUse_Class_of(f);
        // Class 0 is ruled out first, so a surface without a usable class is left out whatever
        // classes[0] holds.
        f.Flag = c > 0 && classes[std::size_t(c)] ? -1 : 0;
        if (f.Flag == 0) continue;
        const int32_t n = Add_Empty_Object(map, group, Shape_Polygon, f.ID, {}, LandUse_Class_Name[std::size_t(c)]);
        Add_JPGIS_Surface_Elements(map, data, f.Geometry, kind, rect, map.Object_Data[std::size_t(n)]);
    }
}

}  // namespace

std::string LandUse_Mesh_File_Name(int area, int row, int column) {
    const LandUse_Area_Info& a = LandUse_Area[std::size_t(area)];
    // Area 1 starts at row 1 and column 2, so its cell (0, 0) gives C2003_lu0102.XML.
    return std::string(a.Code) + "_lu" + LandUse_Two_Digits(row + a.First_Row) + LandUse_Two_Digits(column + a.First_Column) + ".XML";
}

LandUse_Mesh Make_LandUse_Mesh(int area, const std::string& folder) {
    const LandUse_Area_Info& a = LandUse_Area[std::size_t(area)];
    LandUse_Mesh mesh;
    mesh.Rows = a.Rows;
    mesh.Columns = a.Columns;
    mesh.Cells.assign(std::size_t(a.Rows * a.Columns), {});
    std::vector<std::string> names;
    Get_File_List(folder, names, false);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string upper = Upper_Ascii(name);
        // The length is tested first, because the cuts below need characters 9 to 12 to exist.
        if (upper.size() < 12 || upper.substr(upper.size() - 4) != ".XML" || upper.substr(0, 5) != a.Code) continue;
        // Characters 9-10 and 11-12 are the row and column numbers.
        const std::string r = upper.substr(8, 2), c = upper.substr(10, 2);
        // std::stoi throws on text that does not start with a number, so the four characters must
        // be digits before it is called.
        if (!std::isdigit(static_cast<unsigned char>(r[0])) || !std::isdigit(static_cast<unsigned char>(r[1])) ||
            !std::isdigit(static_cast<unsigned char>(c[0])) || !std::isdigit(static_cast<unsigned char>(c[1])))
            continue;
        // For area 0, S2000_lu0512.XML gives row 5 - 0 = 5 and column 12 - 1 = 11, the reverse of
        // LandUse_Mesh_File_Name.
        const int row = std::stoi(r) - a.First_Row, column = std::stoi(c) - a.First_Column;
        // Cell computes row * Columns + column, so a column past the edge would otherwise mark a
        // cell of the next row.
        if (row < 0 || row >= a.Rows || column < 0 || column >= a.Columns) continue;
        LandUse_Mesh_Cell& cell = mesh.Cell(row, column);
        // The name the run would build wins over another spelling of it.
        if (!cell.Present || name == LandUse_Mesh_File_Name(area, row, column)) cell.File = name;
        cell.Present = true;
    }
    return mesh;
}

bool Import_LandUse(const Map_Import_Env& env, const LandUse_Request& request, ProgressLabel* progress,
                    std::string& message, std::vector<std::string>* notes) {
    const LandUse_Area_Info& area = LandUse_Area[std::size_t(request.Area)];
    static const std::vector<JPGIS_Feature_Def> defs = {
        {2, "lu:LandUseSurface", "jps:CV_GeometryValuePair.geometry", "jps:CV_GeometryValuePair.value", {}}};
    // Everything is read before the map is touched.
    JPGIS_Data data;
    std::string used;
    int read = 0;
    for (int c = 0; c < request.Mesh.Columns; ++c)
        for (int r = 0; r < request.Mesh.Rows; ++r) {
            const LandUse_Mesh_Cell& cell = request.Mesh.Cell(r, c);
            if (!cell.Chosen) continue;
            // A cell can be chosen without a file having been found for it; the built name is then
            // what the reader tries to open.
            const std::string name = cell.File.empty() ? LandUse_Mesh_File_Name(request.Area, r, c) : cell.File;
            const std::string path = (std::filesystem::path(request.Folder) / name).string();
            // The counter grows by one per chosen file, so the prefixes run I0_, I1_ and so on,
            // and equal ids in two files stay apart.
            if (!Read_JPGIS_File(path, "I" + std::to_string(read++) + "_", defs, data, name, progress, message))
                return false;
            used += name + "\r\n";
        }
    Rect_Data rect{0, 0, 0, 0};
    Get_JPGIS_Data_Rect(true, data, rect);
    Map_Data& map = *env.Map;
    Import_Session session(map);
    Map_Info& info = map.Current_Map_Info;
    // Map units are metres of the area's plane rectangular zone.
    Set_Plane_Header(info, "使用した地図データ:数値地図5000(土地利用)\r\n\r\n使用したファイル\r\n" + used + "\r\n",
                     Datum_JGD2000, area.Zone);
    info.Coordinate.Center = Get_Rect_Center(rect);
    std::string link_text;
    Make_LandUse_Objects(map, *env.Styles, data, rect, request.Classes, link_text);
    Finish_With_Representative_Points(map, link_text, env, progress);
    if (!session.Commit(message)) return false;
    if (notes) notes->insert(notes->end(), data.Notes.begin(), data.Notes.end());
    return true;
}
