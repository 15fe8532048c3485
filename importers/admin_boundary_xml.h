// The 1:25,000 administrative boundaries and coastline in their JPGIS XML
// edition (fiscal year 2004 on): one file per prefecture ("AC" + two
// digits of the prefecture code at characters 4-5, ".xml") and one of water
// areas ("SUIBU...").  The run makes one polygon object per municipality
// out of typed boundary lines and coastline, and optionally one per named
// water area, inside the import frame (mapops/import_session.h).
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

struct Map_Import_Env;
class ProgressLabel;

// The prefecture files of a folder in code order (code, file name; a later
// file of a code replaces an earlier one; codes outside 1-47 are passed
// over) and the water-area file ("" when none).
struct Gyosei_XML_Files {
    std::vector<std::pair<int, std::string>> Prefectures;
    std::string Suibu_File;
};
Gyosei_XML_Files Find_Gyosei_XML_Files(const std::string& folder);

struct Gyosei_XML_Request {
    std::string Folder;
    std::vector<std::pair<int, std::string>> Prefectures;  // the chosen ones, in list order
    std::string Suibu_File;                                 // "" no water areas
    std::array<bool, 4> Naming{false, true, false, false};
};

// The question asked when Tokyo is chosen; the answer Yes imports the Izu
// and Ogasawara islands.
inline constexpr const char* Gyosei_Island_Question = "東京都の伊豆諸島・小笠原諸島を読み込みますか？";

// The import run.  `ask_islands` answers the island question.  False, with
// the reason in `message` and the edited map as it was, when nothing is
// chosen, a file cannot be read or holds no coordinates, or the merge is
// refused.
// `notes`, when given, receives after a successful run a line for every
// file that held references to no element of it (left out and counted).
bool Import_Gyosei_XML(const Map_Import_Env& env, const Gyosei_XML_Request& request,
                       const std::function<bool()>& ask_islands, ProgressLabel* progress, std::string& message,
                       std::vector<std::string>* notes = nullptr);
