// The historical map image sets of the companion viewer: a local folder of
// scanned topographic maps and aerial photographs of several periods
// ("dataset.txt", one subfolder per data set with "mapinfo.txt", period
// files, the sheet history "図歴.csv" and the images in one subfolder per
// period), which images of a data set and period cover a rectangle, the
// files the image server is asked for, and the drawing.
//
// Files are Shift_JIS (or UTF-8) text read as comma- or line-separated
// fields.  Every name read from them that becomes part of a local path (a
// data set's identifier, a period name, a listed image) must be a plain
// name inside its folder (Is_Plain_File_Name): a data set whose identifier
// is not makes the folder unusable, a period or image with such a name is
// left out.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "accessories/background_fetch.h"
#include "draw/map_pass.h"

struct RVMap_Image {
    std::string File_Name;
    float West = 0;
    float East = 0;
    float North = 0;
    float South = 0;
};

struct RVMap_Period {
    std::string Name;
    int32_t First_Year = 0;
    int32_t Last_Year = 0;
    int32_t Mask_Kind = 0;        // 1: a mask image is ORed onto the image
    std::string Extension;        // without the dot
    int32_t Datum_Kind = 2;       // 0 old sheet frame (Tokyo datum), 1 Tokyo datum, 2 world geodetic
    int32_t Type = 0;             // 0 topographic sheets, 1 agency web map, 2 aerial photos,
                                  // 3 rapid survey, 4 formal 1:20000 survey, 5 agency ortho photos
    int32_t History_Column = -1;  // sheet-history column of a topographic period
    int32_t Photo_Series = 0;
    int16_t Image_List = 0;  // -1: the images are listed (Images)
    std::vector<RVMap_Image> Images;
};

struct RVMap_DataSet {
    std::string First_Field;  // of dataset.txt, kept
    std::string Identifier;   // subfolder and path on the image server
    std::string Title;
    int32_t Image_Width = 0, Image_Height = 0;
    int32_t Sheets_Across = 0, Sheets_Down = 0;
    int32_t Per_Sheet_Across = 0, Per_Sheet_Down = 0;  // images per sheet
    std::array<int32_t, 2> Old_Frame{}, Tokyo_Frame{}, World_Frame{};
    float West = 0, North = 0;  // of the sheet grid
    std::string Approval, Ortho_Code, Rapid_Survey, Formal_20000;
    // Derived: images across and down, the grid's east and south edges
    // (a sheet spans 0.125 degrees of longitude and 5 minutes of latitude).
    int32_t Images_Across = 0, Images_Down = 0;
    float East = 0, South = 0;
    int16_t Loaded = 0;
    std::vector<RVMap_Period> Periods;  // by first year
    int32_t Topographic_Periods = 0;    // records of "map_tikeizu_info.txt"
    // Sheet history: for column c (0 .. Topographic_Periods), sheet row and
    // sheet column, whether the sheet exists (its first field not empty).
    std::vector<uint8_t> Sheet_History;
    bool Sheet_Exists(int32_t column, int32_t sheet_row, int32_t sheet_column) const;
};

// One covering image of Get_GazoFile_by_Rect.
struct RVMap_Gazo {
    std::string Path;
    float West = 0, North = 0, East = 0, South = 0;
    bool Masked = false;  // a mask image belongs to it
    std::string Mask_Path;
    bool Image_Exists = false;  // the local files are there
    bool Mask_Exists = false;
    std::string Url;  // download addresses while missing (and a server is set)
    std::string Mask_Url;
};

// The limits a folder must keep to be read (a damaged file asks no more).
constexpr int32_t RVMap_Max_Sheets = 1000;   // across and down
constexpr int32_t RVMap_Max_Per_Sheet = 64;  // images per sheet across and down

class RVMap {
public:
    // The covering images of the data set's period for the rectangle
    // (world geodetic degrees), edges touching counting; none for indexes
    // out of range.
    std::vector<RVMap_Gazo> Get_GazoFile_by_Rect(int32_t data_set, int32_t period, float north, float west, float south,
                                                 float east) const;
    // Loads the folder; true when usable (every data set read).
    bool GetRVMapData(const std::string& folder);
    bool Enabled() const { return enabled_; }
    int32_t DataSetNum() const { return int32_t(data_sets_.size()); }
    std::string DataSetName(int32_t data_set) const;
    int32_t DataSetTimeNum(int32_t data_set) const;
    std::string DataSetTimeTitle(int32_t data_set, int32_t period) const;

    const std::string& Folder() const { return folder_; }
    const std::vector<RVMap_DataSet>& DataSets() const { return data_sets_; }
    // The image server's base address (http or https; "/" is added at its
    // end); empty: nothing is downloaded.
    void Set_Server(const std::string& base);
    const std::string& Server() const { return server_; }

private:
    std::string folder_;
    std::string server_;
    std::vector<RVMap_DataSet> data_sets_;
    bool enabled_ = false;
};

// The caption of a period: its years ("1927-37年", "1896-1909年",
// "1880年") and a suffix by its type.
std::string RVMap_Period_Title(const RVMap_Period& period);

// The images of the data set's period that the view needs and lacks, with
// the server's "servercheck.txt" as the plan's probe.  Empty without a
// server or when the folder is not usable.
Download_Plan Plan_RVMap_Downloads(const Rect_Data& visible, const Map_Info& map, const RVMap& image_sets,
                                   int32_t data_set, int32_t period);

// Draws the covering images that are in the folder, each with its mask
// ORed on when the mask image is there too (without it when not).
void Draw_RVMap_Background(Map_Draw_Pass& pass, const RVMap& image_sets, int32_t data_set, int32_t period);
