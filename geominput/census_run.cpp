#include "geominput/census_run.h"

#include <algorithm>

#include "common/file_util.h"
#include "common/program_settings.h"
#include "common/run_stop.h"
#include "common/text_file.h"
#include "common/text_split.h"
#include "exchange/shapefile_import.h"
#include "exchange/shapefile_reader.h"
#include "geominput/census_import.h"
#include "mapdata/area.h"
#include "mapdata/map_build.h"
#include "mapdata/map_data.h"
#include "mapdata/map_ops.h"
#include "mapdata/map_rect.h"
#include "mapdata/topology_structure.h"
#include "mapops/import_session.h"
#include "mapops/whole_map.h"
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

// The state of one run: what was chosen, what was read, what is to be told.
struct Census_Run {
    Census_Run(const Map_Import_Env& env, const std::string& folder, const std::vector<std::string>& chosen,
               ProgressLabel* progress, Dbf_Questions& questions, std::string& message, std::string& warnings)
        : Env(env),
          Folder(folder),
          Chosen(chosen),
          Progress(progress),
          Stop(questions.Stop),
          Questions(questions),
          Message(message),
          Warnings(warnings) {}
    const Map_Import_Env& Env;
    const std::string& Folder;
    const std::vector<std::string>& Chosen;
    ProgressLabel* Progress;
    const Run_Stop* Stop;
    Dbf_Questions& Questions;
    std::string& Message;
    std::string& Warnings;
    std::string Year;
    std::vector<std::string> Codes;
    std::string Used = "使用したファイル\r\n";
    // The sets read: each file's path, code and shapes.
    std::vector<std::string> Paths, Read_Codes;
    std::vector<Shp_Read_Result> Results;

    // How a run the user stopped ends: the progress hidden, no message.
    bool Stopped() {
        if (Progress) Progress->Set_Visible(false);
        return Stopped_Run(Message, &Questions);
    }
};

// Reads the boundary set of every chosen municipality into a group of its
// own, the lines of one file made shared where its areas meet; a set that
// cannot be read is skipped, its reason among the warnings.  The stop is
// asked before each file and at each record.  False when stopped.
bool Read_Census_Boundaries(Census_Run& run, Map_Data& map, int32_t inner_kind) {
    for (std::size_t i = 0; i < run.Codes.size(); ++i) {
        if (Stop_Asked(run.Stop)) return run.Stopped();
        run.Used += run.Year + "ka" + run.Codes[i] + ".shp\r\n";
        const std::string path = run.Folder + "/" + run.Chosen[i];
        const int32_t first_line = map.Current_Map_Info.Line_Num;
        const int32_t group = map.Current_Map_Info.ObjectKind_Num;
        Shp_Read_Result result;
        std::string why;
        if (!Get_Shp_File(map, path, group, inner_kind, false, true, result, run.Progress, why)) {
            if (result.Stopped) return run.Stopped();
            run.Warnings += why + "\r\n";
            continue;
        }
        const std::string notes = Shape_Read_Notes(result);
        if (!notes.empty()) run.Warnings += path + notes + "\r\n";
        Add_ObjectKind(map, "統計GIS" + run.Codes[i], Shape_Polygon, -1);
        std::vector<int16_t> flags(std::size_t(map.Current_Map_Info.Line_Num), Topology_Not_Target);
        for (int32_t l = first_line; l < map.Current_Map_Info.Line_Num; ++l) {
            Set_Line_Rect(map, l);
            flags[std::size_t(l)] = Topology_Target;
        }
        TopologyStructure_SameLine(map, flags, run.Progress);
        run.Paths.push_back(path);
        run.Read_Codes.push_back(run.Codes[i]);
        run.Results.push_back(result);
    }
    return !Stop_Asked(run.Stop) || run.Stopped();
}

// The dBase table of every set read into the default attributes of its
// group; a table that cannot be read is told among the warnings.  The stop
// is asked at each row (Dbf_Questions::Stop).  False when stopped.
bool Read_Census_Dbf(Census_Run& run, Map_Data& map) {
    if (run.Progress) {
        run.Progress->Set_Visible(true);
        run.Progress->Start("DBFファイル取得データ中", int64_t(run.Results.size()) + 1);
    }
    for (std::size_t l = 0; l < run.Results.size(); ++l) {
        if (run.Progress) run.Progress->Set_Value(int64_t(l) + 1);
        int32_t surplus = 0;
        std::string why, note;
        if (!Get_Dbf_File_Map(map, run.Paths[l], int32_t(l), run.Results[l], surplus, why, &note, &run.Questions)) {
            if (run.Questions.Stopped) return run.Stopped();
            run.Warnings += why + "\r\n";
        }
        if (!note.empty()) run.Warnings += note + "\r\n";
    }
    if (run.Progress) run.Progress->Set_Visible(false);
    return true;
}

// The groups of the files become one group of small areas, named from
// their fields and combined by name; the lines of one area alone are
// outlines.
void Combine_Census_Groups(Map_Data& map, int32_t outline_kind) {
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
}

// The new map built from the checked choice, apart from the edited one.
// False when no set could be read, or when stopped.
bool Build_Census_Map(Census_Run& run, Map_Data& map, const Prj_Info& prj) {
    const Style_Presets& styles = *run.Env.Styles;
    const int32_t inner_kind = Add_LineKind(map, "町丁・字等境界", styles.Default_Line_Pattern, -1);
    const int32_t outline_kind = Add_LineKind(map, "市区町村外周線", styles.LinePattern_Preset[6], -1);
    if (!Read_Census_Boundaries(run, map, inner_kind)) return false;
    if (run.Results.empty()) {
        run.Message = "読み込める境界データのファイルがありませんでした。\r\n" + run.Warnings;
        return false;
    }
    // What the .prj leaves open is the Tokyo datum in latitude/longitude.
    const Shapefile_Import_Options shape_defaults;
    Zahyo_convert(map, prj.Map_Datum().value_or(Datum_Tokyo), prj.Map_System().value_or(System_LatLong), prj.Zone,
                  shape_defaults.Projection, shape_defaults.Y_Reverse);
    const Program_Option_Info options = run.Env.Settings ? run.Env.Settings->Program_Option : Program_Option_Info{};
    Finish_Imported_Map(map, {true, true, false, false}, options, styles, run.Progress);
    for (int32_t o = 0; o < map.Current_Map_Info.Object_Num; ++o) {
        Map_Object& ob = map.Object_Data[std::size_t(o)];
        Get_Object_InnerPoint(map, o, ob.Center[0].X, ob.Center[0].Y, 0);
    }
    if (Stop_Asked(run.Stop)) return run.Stopped();
    if (!Read_Census_Dbf(run, map)) return false;
    Combine_Census_Groups(map, outline_kind);
    std::vector<std::string> folder_files;
    Get_File_List(run.Folder, folder_files, false);
    std::sort(folder_files.begin(), folder_files.end());
    // The tables of one run come from one source: one question for all.
    if (Read_Census_Tables(map, 0, run.Folder, folder_files, run.Read_Codes, run.Used, run.Progress,
                           Ask_Code_Page_Once(run.Questions.Encoding)) < 0)
        return run.Stopped();
    Set_ObjectGroup_LineKind_Link(map, "統計GIS小地域\t町丁・字等境界\t市区町村外周線\r\n");
    map.Current_Map_Info.Comment = run.Used;
    Finish_Imported_Map(map, {false, false, true, true}, options, styles, run.Progress);
    return !Stop_Asked(run.Stop) || run.Stopped();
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
    Dbf_Questions asked;  // without the caller's questions: none but the stop
    Dbf_Questions& q = questions ? *questions : asked;
    q.Stop = Run_Stop_Of(progress);
    Census_Run run(env, folder, chosen, progress, q, message, warnings);
    if (!Check_Census_Files(folder, chosen, run.Year, run.Codes, message)) return false;
    Prj_Info prj;
    if (!Census_Prj_Check(folder, chosen, prj, message)) return false;
    // Built apart; it takes the edited map's place once it is whole.
    Map_Data built;
    Clear_MapData(built);
    Import_Session session(built);
    if (!Build_Census_Map(run, session.Map(), prj)) return false;
    if (!session.Commit(message)) return false;
    Replace_MapData(*env.Map, std::move(built));
    return true;
}
