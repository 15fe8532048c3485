// Reading one shapefile set (.shp with its .shx index, the .dbf table and
// the .prj text) into a map: one object per shape record, one line per part
// of a polyline or polygon (a part without length or area left out, a ring
// that crosses itself cut into the simple rings it makes, each counted in
// the result), the table as the group's default attributes.
// Coordinates are stored as the file holds them (single precision);
// conversion to map coordinates is the import's (shapefile_import.h).
//
// Every count and offset is checked against the bytes of the files: a
// truncated or damaged set is refused with a Japanese message and the map is
// left as it was.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/geometry.h"  // Point_Data
#include "exchange/dbf.h"     // Code_Page_Question
#include "mapdata/coordinate_codes.h"

struct Map_Data;
class ProgressLabel;
class Run_Stop;

// One .shx entry, both numbers in 16-bit words as stored.
struct Shx_Entry {
    int32_t Offset = 0;
    int32_t Length = 0;
};

// The index beside the .shp (same name, extension ".shx" or ".SHX").  False
// with "<.shx path>が見つかりません。" when it does not exist, or with a
// message when it is damaged.  Entries whose offset is 0 are not kept.
// The .shx must be as long as its header says.  `entries` receives the
// number of entries including those not kept (the records the set has);
// an index of more than `most_entries` entries is refused before it is read.
bool Get_Shx_File(const std::string& shp_path, std::vector<Shx_Entry>& index, std::string& message);
bool Get_Shx_File(const std::string& shp_path, std::vector<Shx_Entry>& index, int64_t& entries, std::string& message,
                  uint64_t most_entries);

// What Get_Shp_File appended.
struct Shp_Read_Result {
    int16_t Shape_Kind = 0;             // 0 point, 1 line, 2 polygon
    int32_t First_Object = 0;           // number of the first object appended
    std::vector<int32_t> Record_Numbers;  // record number of each appended object
    int32_t Null_Shapes = 0;            // records without geometry (objects without lines)
    // What the map could not keep as the file has it (for the import's
    // warning): parts left out (rings of fewer than three distinct points,
    // lines of fewer than two; Flat_Rings: rings of more whose fill has no
    // area, a line run out and back) and the records they left without geometry
    // (objects without lines, not among Null_Shapes); rings that did not end
    // at their first point, closed; rings that cross themselves (or touch
    // one of their own edges), read as the simple rings they make; records
    // whose Z values (other than 0) or M values were not read.
    int32_t Dropped_Parts = 0;
    int32_t Flat_Rings = 0;
    int32_t Emptied_Shapes = 0;
    int32_t Closed_Rings = 0;
    int32_t Split_Rings = 0;
    int32_t Z_Records = 0;
    int32_t M_Records = 0;
    // Set when the run's progress asked a stop (Run_Stop, common/run_stop.h)
    // before the last record: the read then failed with no message.
    bool Stopped = false;
};

// One part of a record (kind 1 a line, 2 a ring) as the map keeps it,
// appended to `lines` and counted in `result`: a ring of fewer than three
// distinct points or a line of fewer than two is left out (Dropped_Parts),
// and so is a ring whose even-odd fill has no area (Flat_Rings: a line run
// out and back along itself); a ring that does not end at its first point is closed (Closed_Rings); a
// ring that crosses itself becomes the simple rings it makes (Split_Rings).
// The readers of every format with rings take their parts through it.
void Keep_Shape_Part(int kind, std::vector<Point_Data>&& part, std::vector<std::vector<Point_Data>>& lines,
                     Shp_Read_Result& result);

// Appends the shapes of the file to the map: objects of `group` named by
// the record number (with "<file title>." in front when file_name_flag,
// else "<group+1>-" in front when several_files), lines of `line_kind`.
// False, with the reason in `message` and nothing appended, when the index
// is missing, the shape type is not read (only 1, 3, 5 and their Z and M
// forms are), or the files are damaged.  The set must hang together: the
// .shp and .shx as long as their headers say, each record as long as its
// index entry says, and the .dbf beside them (when there is one) whole and
// with one row per index entry; otherwise the set is refused with a message
// naming the file that disagrees.  The files are read in pieces, so memory
// grows with the objects made, not with the size of the files.
bool Get_Shp_File(Map_Data& map, const std::string& shp_path, int32_t group, int32_t line_kind, bool several_files,
                  bool file_name_flag, Shp_Read_Result& result, ProgressLabel* progress, std::string& message);

// What the reading of tables asks the user (the code page of a table that
// names it nowhere and reads both ways), and whether the user stopped it.
struct Dbf_Questions {
    Code_Page_Question Encoding;  // none: Shift_JIS, and the note says so
    // Set when the question was answered with Cancel, or the run's progress
    // asked a stop (Run_Stop).
    bool Stopped = false;
    // The run's stop, asked before each row of a table (null: none); the
    // imports set it from their progress (Run_Stop_Of).
    const Run_Stop* Stop = nullptr;
};
// How an import the user stopped ends, at a question or through its
// progress: false with no reason, `questions` (when given) telling it was
// stopped.
bool Stopped_Run(std::string& message, Dbf_Questions* questions);

// Puts the .dbf beside the .shp into the default attributes of the group the
// shapes were read into: one item per field (unit "" numeric, "CAT" or "STR"
// as the field's type says, Dbf_Type_Counter), record r to the object of
// record number r+1.  Rows without an object are counted in `surplus_rows`;
// `encoding_note` receives what the user is to be told of the code page
// the table was read in (Dbf_Records::Encoding_Note), or "".  False with the
// reason when the table cannot be loaded (the map is then unchanged); false
// without one, and questions->Stopped set, when the user stopped the reading
// (at its code page question, or through questions->Stop before a row).
// The rows come one at a time from Dbf_Rows.
bool Get_Dbf_File_Map(Map_Data& map, const std::string& shp_path, int32_t group, const Shp_Read_Result& shapes,
                      int32_t& surplus_rows, std::string& message, std::string* encoding_note = nullptr,
                      Dbf_Questions* questions = nullptr);

// What a .prj names.  JGD2011 (D_JGD_2011, as GDAL writes EPSG 6668-6687)
// is taken as the world datum like JGD2000: the two differ by centimetres
// outside the areas the 2011 earthquake moved.
struct Prj_Info {
    bool Tokyo = false;
    bool JGD2000 = false;
    bool JGD2011 = false;
    bool WGS84 = false;
    bool Plane = false;
    int16_t Zone = 0;  // set only with Plane
    // A GEOGCS without a PROJCS: latitude/longitude in degrees.
    bool Geographic = false;
    // A PROJCS: metres (or feet) of a projection; of a Japanese plane
    // rectangular zone only with Plane.
    bool Projected = false;
    // True when the text names none of the above (nor "UNDEFINED"), or a
    // projection that is no plane rectangular zone (UTM, Lambert …): its
    // numbers are neither degrees nor metres of a zone.
    bool Unknown() const { return (!Tokyo && !World() && !Plane) || (Projected && !Plane); }
    // JGD2000, JGD2011 or WGS 84: the system's world geodetic datum.
    bool World() const { return JGD2000 || JGD2011 || WGS84; }
    // The map datum the text settles: Datum_Tokyo for the Tokyo datum, else
    // Datum_JGD2000 for a world datum; nothing when it names neither.
    std::optional<Geodetic_Datum> Map_Datum() const;
    // The map coordinate system it settles: System_Plane (the zone in `Zone`)
    // for a Japanese plane rectangular zone, else System_LatLong for a GEOGCS
    // without a PROJCS, or a Tokyo, JGD2000 or JGD2011 datum in a text that
    // names no projection; nothing else (another projection settles none).
    std::optional<Coord_System> Map_System() const;
};
// False when the file cannot be read or its text holds "UNDEFINED".
bool Get_Prj_File(const std::string& prj_path, Prj_Info& info);
bool Parse_Prj_Text(const std::string& text, Prj_Info& info);

// The file beside `path` with extension `ext` (".dbf" …), found as written,
// in lower case or in upper case; empty when none exists.
std::string Shapefile_Companion(const std::string& path, const std::string& ext);
