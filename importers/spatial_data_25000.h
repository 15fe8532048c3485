// The 1:25,000 spatial data set (spatial data infrastructure edition) in
// XML, one Shift_JIS file per municipality and its mesh elevation file,
// read by the XML reader (elements by local name) into staging records: point-type
// elements (representative points, stations, control points, facilities,
// place names, mesh elevations), line-type elements (boundaries, railways,
// rivers, roads) with their coordinates in seconds of arc, the ids point
// elements refer to, and the data set's citations.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ProgressLabel;

struct Spatial_Point_Feature {
    // GyoseiDaihyoten, Eki, KijunTen, KokyoShisetsu, Chimei, MeshuHyoko (a
    // name of the reader's own table, valid while the program runs)
    std::string_view Element_Name;
    std::string Namae;         // the last Namae line
    std::string Shurui;
    int32_t Hyoko = 0;  // rounded, halves to even
    int32_t Ref_First = 0;
    int32_t Ref_Count = 0;
    double X = 0;  // longitude, seconds
    double Y = 0;  // latitude, seconds
};

struct Spatial_Line_Feature {
    std::string ID;  // between the apostrophes of the opening line
    int32_t Point_First = 0;
    int32_t Point_Count = 0;
    std::string Shurui, Shubetsu, Jotai;
    std::string Namae;  // the first non-empty Namae line
    std::string Fukuin;
    // GyoseiKai, SuiikiKai, TetsudoKukan, KasenKukan, DoroKukan (as above)
    std::string_view Element_Name;
};

struct Spatial_Point {
    double X = 0, Y = 0;  // seconds of longitude and latitude
};

struct Spatial_Staging {
    std::vector<Spatial_Point_Feature> Points;
    std::vector<Spatial_Line_Feature> Lines;
    std::vector<Spatial_Point> Coordinates;
    std::vector<std::string> Refs;
    // The citations read: title, "(", date, ")" and CR-LF each, in reading
    // order; the run puts them into the new map's comment.
    std::string Citations;
};

// Reads one file and appends what it holds.  False, with a Japanese
// message naming the file and line and the staging as it was, when the file
// cannot be read, is not Shift_JIS text (or UTF-8 when it declares so), is
// not well-formed XML, ends before its root element closes or holds a
// coordinate that is not two numbers.
bool Read_25000_XML(const std::string& path, Spatial_Staging& staging, ProgressLabel* progress, std::string& message);
