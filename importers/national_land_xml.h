// National land numerical information in its JPGIS 1.0 XML edition: the
// administrative areas (N03) of chosen prefectures, and on request lakes
// (W09), rivers (W05), railway lines and stations (N02), densely inhabited
// districts of chosen census years (A16), public facilities of chosen
// classes (P02) and primary school districts (A27), all files of one
// folder.  The new map is latitude/longitude on JGD2000 and the run is one
// import of the editor's import frame (mapops/import_session.h).
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

struct Map_Import_Env;
class ProgressLabel;

// The four-digit year of a two-digit one: 50..99 are 1950..1999, any other
// value 2000 + value.
int Kokudo_XML_4Digit_Year(int two_digits);

// What the folder holds, names matched without regard to case.
struct Kokudo_XML_Files {
    struct Prefecture {
        int Code = 0;
        int Year = 0;       // four digits
        std::string File;   // the latest year's N03 file
    };
    std::vector<Prefecture> Prefectures;  // code order
    std::array<std::string, 48> Kasen_File{};  // latest W05 file by prefecture code
    int School_Year = -1;  // two-digit years of A27, N02 and W09; -1 none
    int Rail_Year = -1;
    int Lake_Year = -1;
    bool Has_PubFacility = false, Has_DID = false, Has_River = false;

    // "N02-" / "W09-" + the year as two digits + ".xml" ("" when none).
    std::string Rail_File() const;
    std::string Lake_File() const;
};
Kokudo_XML_Files Find_Kokudo_XML_Files(const std::string& folder);

// The entry of a prefecture in the window's list: two-digit code,
// prefecture name, "(" year "):" and the file name ("13東京都(2009):N03-09_13.xml").
std::string Kokudo_XML_Prefecture_Entry(const Kokudo_XML_Files::Prefecture& p);

// The public facility classes in list order: five-digit code and name.
struct Kokudo_XML_PubFacility_Class {
    const char* Code;
    const char* Name;
};
inline constexpr int Kokudo_XML_PubFacility_Num = 100;
extern const std::array<Kokudo_XML_PubFacility_Class, Kokudo_XML_PubFacility_Num> Kokudo_XML_PubFacility_Classes;

// The census years of the densely inhabited districts: 1960 + 5 × index.
inline constexpr int Kokudo_XML_DID_Year_Num = 10;

struct Kokudo_XML_Request {
    std::string Folder;
    std::vector<std::pair<int, std::string>> Prefectures;  // ticked (code, N03 file), list order
    std::array<bool, 4> Naming{false, true, false, false};
    std::string Lake_File;                     // "" no lakes
    bool River = false;
    std::array<std::string, 48> Kasen_File{};  // by prefecture code
    std::string Rail_File;
    std::array<bool, 4> Rail{};                // 新幹線, ＪＲ線, 公営・私鉄線, 駅
    bool Rosen = false;                        // line objects named operator + line
    std::array<bool, 3> Eki{true, true, false};  // station name + 駅, line in front, operator in front
    std::vector<int> DID_Years;                // list indexes, list order
    std::array<bool, Kokudo_XML_PubFacility_Num> PubFacility{};
    int School_Year = -1;                      // -1 no school districts
};

// The captions of the railway boxes, which name their groups and line kinds.
inline constexpr std::array<const char*, 4> Kokudo_XML_Rail_Captions = {"新幹線", "ＪＲ線", "公営・私鉄線", "駅"};

// The import run.  `ask_islands` answers the island question when Tokyo is
// ticked (Yes reads the Izu and Ogasawara islands).  False, with the reason
// in `message` and the edited map as it was, when no prefecture is ticked,
// a file cannot be read, nothing could be made or the merge is refused.
// `notes`, when given, receives after a successful run a line for every
// file that held references to no element of it (left out and counted).
bool Import_Kokudo_XML(const Map_Import_Env& env, const Kokudo_XML_Request& request,
                       const std::function<bool()>& ask_islands, ProgressLabel* progress, std::string& message,
                       std::vector<std::string>* notes = nullptr);
