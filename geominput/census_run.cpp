#include "geominput/census_run.h"

#include <algorithm>

#include "common/file_util.h"
#include "common/program_settings.h"
#include "common/text_file.h"
#include "common/text_split.h"
#include "mapops/import_session.h"
#include "mapdata/topology_structure.h"
#include "mapops/whole_map.h"
#include "exchange/shapefile_import.h"
#include "exchange/shapefile_reader.h"
#include "geominput/census_import.h"
#include "mapdata/area.h"
#include "mapdata/map_build.h"
#include "mapdata/map_data.h"
#include "mapdata/map_ops.h"
#include "mapdata/map_rect.h"
#include "styles/style_presets.h"

namespace {

bool Census_Is_Shp(const std::string& name) {
    return name.size() > 3 && Upper_Ascii(name.substr(name.size() - 3)) == "SHP";
}

// The datum and coordinate system of the chosen sets, all alike.
bool Census_Prj_Check(const std::string& folder, const std::vector<std::string>& chosen, Prj_Info& first,
                      std::string& message) {
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        const std::string base = chosen[i].substr(0, chosen[i].rfind('.'));
        Prj_Info p;
        const std::string prj = folder + "/" + base + ".prj";
        Get_Prj_File(prj, p);
        // Metres of a projection that is no plane zone are neither degrees nor
        // zone metres.
        if (p.Projected && !p.Plane) {
            message = prj + "\nの座標系は平面直角座標系以外の投影座標系のため読み込めません。";
            return false;
        }
        if (i == 0) {
            first = p;
            continue;
        }
        if (p.Tokyo != first.Tokyo || p.World() != first.World()) {
            message = "測地系が異なるシェープファイルです。";
            return false;
        }
        if (p.Plane != first.Plane) {
            message = "緯度経度または平面直角座標系で揃えてください。";
            return false;
        }
        if (first.Plane && p.Zone != first.Zone) {
            message = "平面直角座標系の系番号を揃えてください。";
            return false;
        }
    }
    return true;
}

}  // namespace

std::vector<std::string> Find_Census_Files(const std::string& folder) {
    std::vector<std::string> names, found;
    Get_File_List(folder, names, false);
    std::sort(names.begin(), names.end());
    for (const std::string& n : names)
        if (Census_Is_Shp(n)) found.push_back(n);
    return found;
}

bool Import_Census_Small_Areas(const Map_Import_Env& env, const std::string& folder,
                               const std::vector<std::string>& chosen, ProgressLabel* progress, std::string& message,
                               std::string& warnings, Dbf_Questions* questions) {
    warnings.clear();
    std::string year;
    std::vector<std::string> codes;
    if (!Check_Census_Files(folder, chosen, year, codes, message)) return false;
    Prj_Info prj;
    if (!Census_Prj_Check(folder, chosen, prj, message)) return false;
    // What the .prj leaves open is the Tokyo datum in latitude/longitude.
    const Geodetic_Datum datum = prj.Map_Datum().value_or(Datum_Tokyo);
    const Coord_System system = prj.Map_System().value_or(System_LatLong);

    // Built apart; it takes the edited map's place once it is whole.
    Map_Data built;
    Clear_MapData(built);
    Import_Session session(built);
    Map_Data& map = session.Map();
    std::string used = "使用したファイル\r\n";
    const int32_t inner_kind = Add_LineKind(map, "町丁・字等境界", env.Styles->Default_Line_Pattern, -1);
    const int32_t outline_kind = Add_LineKind(map, "市区町村外周線", env.Styles->LinePattern_Preset[6], -1);
    std::vector<std::string> read_paths, read_codes;
    std::vector<Shp_Read_Result> results;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const std::string name = year + "ka" + codes[i] + ".shp";
        used += name + "\r\n";
        const std::string path = folder + "/" + chosen[i];
        const int32_t first_line = map.Current_Map_Info.Line_Num;
        const int32_t group = map.Current_Map_Info.ObjectKind_Num;
        Shp_Read_Result result;
        std::string why;
        if (!Get_Shp_File(map, path, group, inner_kind, false, true, result, progress, why)) {
            warnings += why + "\r\n";
            continue;
        }
        const std::string notes = Shape_Read_Notes(result);
        if (!notes.empty()) warnings += path + notes + "\r\n";
        Add_ObjectKind(map, "統計GIS" + codes[i], Shape_Polygon, -1);
        std::vector<int16_t> flags(std::size_t(map.Current_Map_Info.Line_Num), Topology_Not_Target);
        for (int32_t l = first_line; l < map.Current_Map_Info.Line_Num; ++l) {
            Set_Line_Rect(map, l);
            flags[std::size_t(l)] = Topology_Target;
        }
        TopologyStructure_SameLine(map, flags, progress);
        read_paths.push_back(path);
        read_codes.push_back(codes[i]);
        results.push_back(result);
    }
    if (results.empty()) {
        message = "読み込める境界データのファイルがありませんでした。\r\n" + warnings;
        return false;
    }
    const Shapefile_Import_Options shape_defaults;
    Zahyo_convert(map, datum, system, prj.Zone, shape_defaults.Projection, shape_defaults.Y_Reverse);
    const Program_Option_Info options = env.Settings ? env.Settings->Program_Option : Program_Option_Info{};
    Finish_Imported_Map(map, {true, true, false, false}, options, *env.Styles, progress);
    for (int32_t o = 0; o < map.Current_Map_Info.Object_Num; ++o) {
        Map_Object& ob = map.Object_Data[std::size_t(o)];
        Get_Object_InnerPoint(map, o, ob.Center[0].X, ob.Center[0].Y, 0);
    }
    if (progress) {
        progress->Set_Visible(true);
        progress->Start("DBFファイル取得データ中", int64_t(results.size()) + 1);
    }
    for (std::size_t l = 0; l < results.size(); ++l) {
        if (progress) progress->Set_Value(int64_t(l) + 1);
        int32_t surplus = 0;
        std::string why, note;
        if (!Get_Dbf_File_Map(map, read_paths[l], int32_t(l), results[l], surplus, why, &note, questions)) {
            if (questions && questions->Stopped) {
                if (progress) progress->Set_Visible(false);
                message.clear();
                return false;
            }
            warnings += why + "\r\n";
        }
        if (!note.empty()) warnings += note + "\r\n";
    }
    if (progress) progress->Set_Visible(false);
    const std::vector<bool> all(std::size_t(map.Current_Map_Info.ObjectKind_Num), true);
    Combine_ObjGroups(map, all, "統計GIS小地域");
    // The small-area key is a code, not a quantity: the parts of one small
    // area keep it when they are combined rather than add it up.
    for (DefAttr_Item& item : map.ObjectKind_Data[0].DefAttr)
        if (item.Title == "KEY_CODE") item.Unit = "STR";
    Name_Census_Objects(map, 0);
    std::string combined;
    CombineSameNameObjecs(map, combined);
    Mark_Census_Outlines(map, outline_kind);
    std::vector<std::string> folder_files;
    Get_File_List(folder, folder_files, false);
    std::sort(folder_files.begin(), folder_files.end());
    // The tables of one run come from one source: one question for all.
    bool stopped = false;
    Read_Census_Tables(map, 0, folder, folder_files, read_codes, used, progress,
                       questions ? Ask_Code_Page_Once(questions->Encoding) : Code_Page_Question(), &stopped);
    if (stopped) {
        questions->Stopped = true;
        message.clear();
        return false;
    }
    Set_ObjectGroup_LineKind_Link(map, "統計GIS小地域\t町丁・字等境界\t市区町村外周線\r\n");
    map.Current_Map_Info.Comment = used;
    Finish_Imported_Map(map, {false, false, true, true}, options, *env.Styles, progress);
    if (!session.Commit(message)) return false;
    Replace_MapData(*env.Map, std::move(built));
    return true;
}
