// The import frame of the map editor.
#include "mapops/import_session.h"

#include "common/program_settings.h"
#include "common/text_file.h"
#include "mapdata/line_topology.h"
#include "mapdata/map_buffer.h"
#include "mapdata/map_build.h"
#include "mapdata/map_compass.h"
#include "mapdata/map_data.h"
#include "mapdata/map_rect.h"
#include "styles/style_presets.h"

// Refuses when the map already holds data and its coordinates are unset or plane; an empty map
// passes whatever its system. The message is written on refusal alone.
bool Check_Data_Addable(const Map_Data& map, std::string& message) {
    const Coordinate_Info& c = map.Current_Map_Info.Coordinate;
    if (Check_MapData_Exists(map) && (c.System == System_None || c.System == System_Plane)) {
        message = "座標系の設定していない地図データおよび平面直角座標系の地図データ上には追加できません。";
        return false;
    }
    return true;
}

// The whole map is copied before the body clears it, so the import starts from an empty map while
// the earlier one waits in saved_.
Import_Session::Import_Session(Map_Data& map)
    : map_(map), saved_(std::make_unique<Map_Data>(map)), had_data_(Check_MapData_Exists(map)) {
    Clear_MapData(map_);
}

// A session left without Commit, by an early return or an exception, puts the earlier map back.
Import_Session::~Import_Session() {
    if (!ended_) Restore();
}

// Use this before the session ends: Restore moves the saved map away and Commit frees it.
const Map_Data& Import_Session::Previous() const { return *saved_; }

void Import_Session::Restore() {
    if (ended_) return;
    map_ = std::move(*saved_);
    ended_ = true;
}

bool Import_Session::Commit(std::string& message, bool join_same_names) {
    if (ended_) {
        message = "取り込みはすでに終了しています。";
        return false;
    }
    // Earlier data goes into buffer slot 0 and the import into slot 1, and the combined result
    // replaces map_. Without earlier data the import stands as it is.
    if (had_data_) {
        MapData_Buffer buffer;
        Clear_MapData_Buffer(buffer);
        MapData_to_Buffer(*saved_, buffer, 0);
        MapData_to_Buffer(map_, buffer, 1);
        if (!Combine_MapData_Buffer(map_, buffer, join_same_names, Zahyo_Transform{}, true, message)) {
            Restore();
            return false;
        }
    }
    // The working copies of the editor are the ones it had.
    map_.Edit_Object = saved_->Edit_Object;
    map_.Edit_Line = saved_->Edit_Line;
    map_.UserPoint_Num = saved_->UserPoint_Num;
    // Freed last, since the lines above still copy from it.
    saved_.reset();
    ended_ = true;
    return true;
}

void Finish_Imported_Map(Map_Data& map, const Import_Finish_Options& options, const Program_Option_Info& program,
                         const Style_Presets& presets, ProgressLabel* progress) {
    Map_Info& info = map.Current_Map_Info;
    if (options.Line_Rects) {
        if (progress) {
            progress->Set_Visible(true);
            progress->Start("ラインデータ変換中", info.Line_Num);
        }
        for (int32_t i = 0; i < info.Line_Num; ++i) {
            // Updates the display at every hundredth line; progress may be null.
            if (progress && i % 100 == 0) progress->Set_Value(i);
            Set_Line_Rect(map, i);
        }
        if (progress) progress->Set_Visible(false);
        info.North_Angle = 0;
    }
    if (options.Line_Connection) Check_Line_Connection(map, progress);
    if (options.Object_Rects) Set_All_Object_Rect(map);
    if (options.Extent_And_Compass) {
        Rect_Data extent;
        // The extent is replaced only when a rectangle was obtained, otherwise the map keeps its
        // own.
        if (Get_Map_Rect(map, extent)) info.Extent = extent;
        Init_Compass_Setting(map, presets.Default_Mark_Info, presets.Default_Font_Info, program.Compass_Shape,
                             program.Compass_Size);
    }
}
