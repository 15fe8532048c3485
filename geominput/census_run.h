// The census small-area import run: the chosen boundary shapefile sets of
// municipalities (one census year, one datum and coordinate system) become
// one polygon group "統計GIS小地域" of small areas named from their dBase
// fields, with the fields and the statistics tables every chosen
// municipality has as default attributes, and the line kinds
// "町丁・字等境界" (inside a municipality) and "市区町村外周線" (outlines).
// The new map replaces the edited one.
#pragma once

#include <string>
#include <vector>

struct Map_Import_Env;
struct Dbf_Questions;
class ProgressLabel;

// The ".shp" files of a folder (extension in any case), sorted by name.
std::vector<std::string> Find_Census_Files(const std::string& folder);

// The question the menu command asks when the edited map holds data.
inline constexpr const char* Census_Discard_Question = "現在の地図データは破棄されます。よろしいですか？";

// The import.  Every check runs before the map is touched: nothing chosen,
// two census years, a missing ".dbf" or ".prj", ".prj" files naming other
// datums ("測地系が異なるシェープファイルです。"), latitude/longitude beside
// plane rectangular ("緯度経度または平面直角座標系で揃えてください。") or
// other zones ("平面直角座標系の系番号を揃えてください。"); no boundary file
// readable.  False then, with the reason in `message` and the map as it
// was.  Boundary files that cannot be read are skipped and their reasons
// listed in `warnings`.  False without a reason, the map as it was, when
// the user stopped the run at a question (`questions`, Dbf_Questions::Stopped)
// or through its progress (Run_Stop, common/run_stop.h: asked before each
// file, at each record and row, between the steps); the run sets
// `questions->Stop` to the progress's stop.
bool Import_Census_Small_Areas(const Map_Import_Env& env, const std::string& folder,
                               const std::vector<std::string>& chosen, ProgressLabel* progress, std::string& message,
                               std::string& warnings, Dbf_Questions* questions = nullptr);
