// National land numerical information in its fixed-column text edition
// (Shift_JIS, one record per line): the administrative boundaries (N03) of
// the chosen prefectures become one polygon object per municipality, and the
// same run can add roads (N01 with its ledger), railways and stations (N02),
// rivers (W15 with the register W13), public facilities (P02) and reclaimed
// land (C26).  Everything runs inside the import frame
// (mapops/import_session.h): a failed run leaves the edited map as it was.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "mapdata/map_data.h"

struct Map_Import_Env;
class ProgressLabel;

// The prefecture code of a file name under a datum (Datum_Tokyo: characters
// 9-10 of a name without "-2K"; Datum_JGD2000: characters 12-13 of a name
// with "-2K"); -1 for a name of the other datum edition, 0 when the characters
// are no number.
int32_t Kokudo_Pref_Code(const std::string& name, Geodetic_Datum datum);

// What a folder holds for one datum.  Names are compared without regard to
// letter case and listed in case-insensitive name order; where several
// files could serve, the last in that order wins.
struct Kokudo_Text_Files {
    std::vector<std::string> Names;                          // every file of the folder
    std::vector<std::pair<int32_t, std::string>> Boundaries;  // N03 files of the datum: code, name
    bool Roads = false;       // road line files of a listed prefecture and a ledger
    bool Facilities = false;  // P02 of a listed prefecture (also the town halls)
    bool Reclaimed = false;
    bool Railways = false;
    bool Rivers = false;
    std::string Road_Ledger_File, Rail_File, River_File, River_Attr_File, Reclaimed_File;
};
Kokudo_Text_Files Find_Kokudo_Text_Files(const std::string& folder, Geodetic_Datum datum);

// The window's choices; a dataset the folder does not hold is not read
// whatever is ticked.
struct Kokudo_Text_Request {
    std::string Folder;
    Geodetic_Datum Datum = Datum_Tokyo;                  // Datum_Tokyo or Datum_JGD2000
    std::vector<std::string> Boundary_Files;             // the chosen N03 files, in list order
    std::array<bool, 4> Naming{false, true, false, false};  // Boundary_Name_Options
    bool TownHall_Points = true;                         // representative points at the town halls
    std::array<bool, 3> Road_Classes{};                  // 高速道路, 一般国道, 主要地方道
    std::array<bool, 3> Railways{};                      // 新幹線, ＪＲ線, 公営・私鉄線
    bool Stations = false;
    bool Station_Suffix = true;                          // "駅" after the station name
    std::array<bool, 3> River_Classes{};                 // １級河川, ２級河川, 指定外河川
    std::array<bool, 5> Facilities{};                    // the facility groups, in box order
    bool Reclaimed = false;
};

struct Kokudo_Text_Questions {
    // Asked for every Tokyo boundary file; No leaves the Izu and Ogasawara
    // islands out.  Without a function the islands are read.
    std::function<bool()> Ask_Islands;
    // A warning after a finished run ("行政界データにエラーが存在します。").
    std::function<void(const std::string&)> Warn;
};

// The import run.  False, with the reason in `message` and the edited map
// as it was, when no prefecture or name option is chosen, a file cannot be
// read, is cut short or holds counts its lines cannot hold, no municipality
// was found, or the merge is refused.
bool Import_Kokudo_Text(const Map_Import_Env& env, const Kokudo_Text_Request& request,
                        const Kokudo_Text_Questions& questions, ProgressLabel* progress, std::string& message);

// The default attribute text of a reclaimed-land attribute record (Shift_JIS
// bytes): area total, area number, kind text and use text joined by Tabs.
std::string Umetate_Attribute(const std::string& record);

// The name of a public facility from its own name and its administrator.
std::string Facility_Object_Name(std::string name, std::string administrator);
