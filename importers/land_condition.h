// The land condition edition of the 1:25,000 digital map in JPGIS XML:
// landform areas (lc:SLandformClass) become polygon objects, landform lines
// (lc:CLandformClass) and ground-height contours (lc:Contour) line objects,
// of the landform classes and contour kinds the user chose.  The run reads
// every chosen file first and builds the map inside the import frame
// (mapops/import_session.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct JPGIS_Feature;
struct Map_Import_Env;
class ProgressLabel;

// One landform class: its code (major x 10000 + middle x 100 + minor) and
// the name it is shown and stored under (group name, ":", class name).
struct TochiJoken_Class {
    int32_t Code;
    std::string Name;
};
inline constexpr int TochiJoken_Class_Num = 62;
// The 62 classes in ascending code order (row i of the class list is class i).
const std::array<TochiJoken_Class, TochiJoken_Class_Num>& TochiJoken_Classes();
// The row of the first class of the code, -1 when the code is not a class.
int TochiJoken_Class_Index(int32_t code);

// The names of the files of the folder that end in ".XML" in any case, in
// name order.
std::vector<std::string> Find_TochiJoken_Files(const std::string& folder);

// The feature's class code (areas and landform lines) or contour value in
// metres (contours; attribute 1 becomes "等地盤高線" or "等地盤高補助曲線"),
// also written into attribute 0; 0 for other elements.
int32_t TochiJoken_Feature_Code(JPGIS_Feature& feature);

struct TochiJoken_Request {
    std::string Folder;
    // The chosen files: their row in the file list (the ids' prefix "I<row>_") and name.
    std::vector<std::pair<int, std::string>> Files;
    std::array<bool, TochiJoken_Class_Num> Classes{};
    std::array<bool, 2> Contour{};  // 等地盤高線, 等地盤高補助曲線
};

inline constexpr const char* TochiJoken_No_File = "取得するデータファイルを選択してください。";
inline constexpr const char* TochiJoken_No_Item = "取得項目を選択してください。";

// The choices' warnings (no file, nothing to take): false with the message.
bool Check_TochiJoken_Request(const TochiJoken_Request& request, std::string& message);

// The import run.  False, with the reason in `message` and the edited map
// as it was, when a warning applies, a file cannot be read (unknown
// encoding, cut off, a reference to nothing) or the merge is refused.
// `notes`, when given, receives after a successful run a line for every
// file that held references to no element of it (left out and counted).
bool Import_TochiJoken(const Map_Import_Env& env, const TochiJoken_Request& request, ProgressLabel* progress,
                       std::string& message, std::vector<std::string>* notes = nullptr);
