// The map, the header and the totals of an old data file.
#include "attrdata/old_data_reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>

#include "attrdata/accessors.h"
#include "attrdata/dataset_init.h"
#include "attrdata/mode_styles.h"
#include "common/text_encoding.h"
#include "mapdata/dates.h"
#include "mapdata/map_build.h"
#include "mapdata/map_load.h"
#include "mapdata/time_query.h"

namespace old_data {

namespace {
// Gives the file's change time as local time, or an empty text when the file cannot be queried.
// Read_Header compares it as a string with the time saved in the data file, so the form must stay
// the same: the hour has no leading zero, as in 9:07:02.
std::string File_Time_Text(const std::string& path) {
    struct stat sb {};
    if (::stat(path.c_str(), &sb) != 0) return "";
    std::tm tm{};
    const std::time_t t = sb.st_mtime;
    localtime_r(&t, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d %d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}
}  // namespace

// Runs once per file, from Read_Header for 1248 to 1250 and from Run otherwise. On failure
// map_missing, map_unreadable or the stream state says why, and Run picks its result from them.
bool Old_Reader::Load_Map() {
    MapFile_Folders none;
    MapFile_Folders& folders = env.Folders ? *env.Folders : none;
    if (v >= 1251) {
        // Up to 1250 the header has looked the map up already.
        std::string name = map_name;
        // Works on a copy, so a failed lookup leaves `map_name` as read for the message.
        if (!Resolve_Data_MapFile(name, map_path, folders, env.Ask)) {
            map_missing = true;
            return false;
        }
        map_name = name;
    }
    // The user points go into the empty map before the map file is read into it, and their count
    // is passed along.
    Read_UserPoints();
    if (!ok()) return false;
    Map_Message_List msgs;
    Compass_Setting compass_copy;
    if (!Read_MapFile_for_Data(map_path, user_points, map, folders, env.Rules, index, compass_copy, msgs, P)) {
        for (const Map_Message& m : msgs) msg += m.Text + "\r\n";
        msg += "地図ファイル " + map_path + " が読み込めません。\r\n";
        map_unreadable = true;
        return false;
    }
    map_loaded = true;
    group_marks.assign(std::size_t(std::max(map.Current_Map_Info.ObjectKind_Num, 0)), OMark{});
    return true;
}

void Old_Reader::Read_UserPoints() {
    if (v <= 1250) user_points = I16();
    if (!Count(user_points, 10, "ユーザー定義点")) return;
    // `map` is still the empty map here: the map is loaded once per file.
    for (int32_t i = 0; i < user_points && ok(); ++i) {
        const std::string name = S();
        float x = 0, y = 0;
        if (v <= 1245) {
            // Only the coordinates are taken from the older records: x at byte 8 and y at byte 12
            // of the 34 bytes after the name. In 1246 the record has 44 bytes, with x at byte 10
            // and y at byte 14.
            const std::string b = in.Read_Bytes(18);
            if (b.size() == 18) std::memcpy(&x, b.data() + 8, 4), std::memcpy(&y, b.data() + 12, 4);
            in.Skip(16);
        } else if (v == 1246) {
            in.Skip(6);
            const std::string b = in.Read_Bytes(22);
            if (b.size() == 22) std::memcpy(&x, b.data() + 4, 4), std::memcpy(&y, b.data() + 8, 4);
            in.Skip(16);
        } else {
            x = F32();
            y = F32();
        }
        // A record cut short is not added.
        if (ok()) Add_PointObject(map, 0, name, "", x, y);
    }
    map.UserPoint_Num = user_points;
}

// Up to 1250 the map is looked up in the middle of the header, so a false result can mean a
// missing map as well as a damaged stream.
bool Old_Reader::Read_Header() {
    if (v <= 1237) I16();
    if (v <= 1250) {
        map_name = S();
        if (!ok()) return false;
        // The map is looked up now; it is loaded after the user points.
        MapFile_Folders none;
        MapFile_Folders& folders = env.Folders ? *env.Folders : none;
        std::string name = map_name;
        if (!Resolve_Data_MapFile(name, map_path, folders, env.Ask)) {
            map_missing = true;
            return false;
        }
        map_name = name;
        if (v >= 1238 && v <= 1247) {
            const std::string saved = S();
            const std::string now = File_Time_Text(map_path);
            // A changed map file is only a warning; reading goes on.
            if (ok() && saved != now)
                msg += "地図ファイルが新しくなっています\r\nエラーが発生する危険があります。\r\nこのデータで使用する地図ファイル" +
                       map_path + "の更新日:" + saved + "\r\n" + map_path + "の更新日" + now + "\r\n\r\n";
        }
        // From 1248 the user points stand between the map name and the layer count, so the map
        // load has to run before the next read.
        if (v >= 1248 && !Load_Map()) return false;
        layer_num = I16();
        current_layer = I16();
        current_item = I16();
        display_mode = I16();
        return ok();
    }
    if (v <= 1256) {
        layer_num = I32(), current_layer = I32(), current_item = I32(), display_mode = I16();
        map_name = S(), user_points = I32();
        // Synthetic totals stand in the header from 1255 to 1257; from 1258 on Read_Totals reads
        // them.
        if (v >= 1255) t_syn = I32(), t_members = I32();
        if (v >= 1253) comment = S();
    } else if (v == 1257) {
        layer_num = I32(), current_layer = I32(), display_mode = I16();
        map_name = S(), user_points = I32();
        t_syn = I32(), t_members = I32();
        comment = S();
    } else if (v <= 1261) {
        layer_num = I32(), current_layer = I32(), display_mode = I16();
        map_name = S(), user_points = I32(), current_overlay = I32();
        comment = S();
    } else {
        layer_num = I32(), current_layer = I32(), display_mode = I16();
        map_name = S(), user_points = I32();
        overlay_num = I32(), current_overlay = I32(), series_num = I32(), current_series = I32();
        comment = S();
    }
    return ok();
}

// Only versions from 1258 on store totals here; for older ones the sign check covers what the
// header gave. The pointer order in the tables is the order in the file.
bool Old_Reader::Read_Totals() {
    if (v == 1263) {
        int64_t* t[] = {&t_cells, &t_items, &t_sets, &t_entries, &t_series, &t_syn,
                        &t_members, &t_dummies, &t_classes, &t_objects, &t_curves, &t_missing};
        for (int64_t* p : t) *p = I32();
    } else if (v == 1262) {
        int64_t* t[] = {&t_cells, &t_items, &t_sets, &t_entries, &t_series,
                        &t_syn, &t_members, &t_dummies, &t_classes, &t_objects};
        for (int64_t* p : t) *p = I32();
    } else if (v >= 1258) {
        int64_t* t[] = {&t_cells, &t_items, &t_sets, &t_entries, &t_syn, &t_members, &t_dummies, &t_classes, &t_objects};
        for (int64_t* p : t) *p = I32();
        // From 1258 to 1261 the fourth total is the overlay count, not an entry count, so it is
        // moved over and the entry total starts at 0.
        overlay_num = int32_t(t_entries);
        t_entries = 0;
    }
    if (!ok()) return false;
    for (int64_t x : {t_cells, t_items, t_sets, t_entries, t_series, t_syn, t_members, t_dummies, t_classes, t_objects,
                      t_curves, t_missing})
        if (x < 0) return Damage("データファイルの合計欄が正しくありません。");
    return true;
}

}  // namespace old_data
