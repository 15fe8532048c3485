// Test maps and a scripted load host for the tagged text reader, writer and
// the load road: maps are built in memory and handed out by file name, the
// user's answers are preset, and every message shown is recorded.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "attrdata/tagged_text_reader.h"
#include "mapdata/map_build.h"
#include "mapdata/map_data.h"

namespace tagged_test {

inline std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Base name without folder and without ".MPF", upper-cased.
inline std::string Map_Key(const std::string& path) {
    std::string base = path.substr(path.find_last_of("/\\") == std::string::npos ? 0 : path.find_last_of("/\\") + 1);
    if (base.size() >= 4 && Upper(base.substr(base.size() - 4)) == ".MPF") base.resize(base.size() - 4);
    return Upper(base);
}

// A map of `n` objects per group: group 0 "市区町村" of areas named A0, A1, ...,
// group 1 "駅" of points named P0, P1, ..., group 2 "道路" of lines R0, R1, ...
inline Map_Data Make_Test_Map(int n = 5, bool time_mode = false) {
    Map_Data m;
    Clear_MapData(m);
    const char* groups[3] = {"市区町村", "駅", "道路"};
    const char prefix[3] = {'A', 'P', 'R'};
    const int16_t shapes[3] = {Shape_Polygon, Shape_Point, Shape_Line};
    for (int g = 0; g < 3; ++g) Add_ObjectKind(m, groups[g], shapes[g], -1);
    for (int g = 0; g < 3; ++g)
        for (int i = 0; i < n; ++i) {
            Add_PointObject(m, g, std::string(1, prefix[g]) + std::to_string(i), "", float(10 * g + i), float(i));
            m.Object_Data[m.Current_Map_Info.Object_Num - 1].Shape = shapes[g];
        }
    m.Current_Map_Info.Time_Mode = time_mode;
    return m;
}

// A load host whose maps come from `Maps` by file name and whose user
// answers the map dialog with `Dialog_Answer` (cancel when empty).
struct Scripted_Host {
    std::map<std::string, Map_Data> Maps;
    std::string Dialog_Answer;
    std::vector<std::string> Warnings;
    std::vector<std::string> Map_Reads;  // paths asked for
    int Dialog_Calls = 0;
    std::vector<std::pair<std::string, std::string>> Messages;
    Data_Load_Host Host;

    Scripted_Host() {
        Maps["JAPAN"] = Make_Test_Map();
        Host.MapFile_Folder = "/maps";
        Host.Warning = [this](const std::string& m) { Warnings.push_back(m); };
        Host.Show_Message = [this](const std::string& t, const std::string& m) { Messages.push_back({t, m}); };
        Host.Select_Map_File = [this](std::string& path) {
            ++Dialog_Calls;
            if (Dialog_Answer.empty()) return false;
            path = Dialog_Answer;
            return true;
        };
        Host.Read_Map = [this](std::string& path, Map_Data& map, int32_t user_points) {
            Map_Reads.push_back(path);
            const auto it = Maps.find(Map_Key(path));
            if (it == Maps.end()) return false;
            Map_Data m = it->second;
            // The user points stay in front of the map's objects.
            std::vector<Map_Object> objects(map.Object_Data.begin(), map.Object_Data.begin() + user_points);
            objects.insert(objects.end(), m.Object_Data.begin(), m.Object_Data.begin() + m.Current_Map_Info.Object_Num);
            m.Object_Data = std::move(objects);
            m.Current_Map_Info.Object_Num += user_points;
            m.UserPoint_Num = user_points;
            map = std::move(m);
            return true;
        };
    }

    bool Has_Warning(const std::string& text) const {
        return std::find(Warnings.begin(), Warnings.end(), text) != Warnings.end();
    }
    std::string All_Warnings() const {
        std::string s;
        for (const auto& w : Warnings) s += "[" + w + "]\n";
        return s;
    }
};

// Reads a text with the separator it shows.
struct Read_Run {
    Scripted_Host host;
    Attribute_Data ad;
    Map_Data map;
    Tagged_Read_Result result;
    bool ok = false;

    bool Read(const std::string& text) {
        Tagged_Line_Reader lines(text);
        const int16_t kind = Detect_Tagged_Delimiter(lines);
        EXPECT_NE(kind, -1);
        ok = Read_Tagged_Data(lines, kind, ad, map, host.Host, result);
        return ok;
    }
};

}  // namespace tagged_test
