// The XYZ tile pyramid of the output map: tiles of 256 x 256 pixels in
// folders <zoom>/<column>/<row>.<png|jpg> for every level from a minimum to
// a maximum zoom.  The maximum level is cut from renderings of 3 x 3 tiles
// that the caller makes; every level above is built from the one below by
// averaging 2 x 2 pixels.  Beside the tiles two sample pages show them
// over a web map (the Leaflet one with the local copy of Leaflet).
#pragma once

#include <QImage>
#include <cstdint>
#include <functional>
#include <string>

#include "accessories/tile_math.h"
#include "mapdata/map_data.h"

// Columns x1 .. x2 and rows y1 .. y2 of a level.
struct Tile_Range {
    int64_t X1 = 0, Y1 = 0, X2 = -1, Y2 = -1;
    int64_t Count() const { return X2 < X1 || Y2 < Y1 ? 0 : (X2 - X1 + 1) * (Y2 - Y1 + 1); }
};

// The tiles of the area at zoom z: the corners' tiles, held within the
// 2^z columns and rows that exist.
Tile_Range Get_Tile_Range(int32_t z, const Tile_Area& area);
// The number of tile files of the levels min_zoom .. max_zoom.
int64_t Count_Tile_Files(const Tile_Area& area, int32_t min_zoom, int32_t max_zoom);

// Empty when tiles can be made of a map in these coordinates (JGD2000
// latitude/longitude in the Mercator projection); else the refusal, which
// names the map editor's commands that make such a map of this one.
std::string Tile_Map_Refusal(const Coordinate_Info& c);

// Above this many files the export shows the count and asks first.
inline constexpr int64_t Tile_Files_Asked_Above = 5000;
// The count as the window shows it, digits grouped by threes:
// "9,018,515ファイルが生成されます。".
std::string Tile_Files_Text(int64_t files);
// The question then: the count and whether to write them.
std::string Tile_Files_Question(int64_t files);

struct Tile_Pyramid_Request {
    std::string Folder;
    int32_t Min_Zoom = 8, Max_Zoom = 15;
    bool Jpeg = false;  // JPEG at quality 80, else PNG
    Tile_Area Area;
};

// The first of what the export would write over in its folder: a level's
// folder (min_zoom .. max_zoom) or a sample page; empty when there is none.
std::string Tile_Map_Replaced(const Tile_Pyramid_Request& request);

// The caller's rendering of the block of 3 x 3 tiles whose north-west tile
// is (x, y) at zoom z: a 768 x 768 image of the area from the north-west
// corner of (x, y) to the south-east corner of (x + 2, y + 2).
using Tile_Block_Renderer = std::function<bool(int32_t z, int64_t x, int64_t y, QImage& block)>;

// Progress and the stop button, looked at between columns.
class Tile_Progress {
public:
    virtual ~Tile_Progress() = default;
    virtual void Start(const std::string& caption, int64_t maximum) = 0;
    virtual void Set(int64_t value) = 0;
    virtual bool Stopped() = 0;
};

struct Tile_Pyramid_Result {
    bool Ok = false;
    bool Stopped = false;
    std::string Message;  // why it failed
    int64_t Files = 0;    // tiles written
};

// The four pixels of each 2 x 2 square averaged, channel by channel.
QImage Shrink_Tile_2x2(const QImage& tile512);

Tile_Pyramid_Result Make_Tile_Map(const Tile_Pyramid_Request& request, const Tile_Block_Renderer& render,
                                  Tile_Progress* progress);

// The outside addresses of the sample pages.
struct Tile_Sample_Addresses {
    std::string Google_Maps_Api = "https://maps.googleapis.com/maps/api/js";
    std::string Base_Layer = "https://tile.openstreetmap.org/{z}/{x}/{y}.png";
    std::string Base_Credit = "&copy; <a href=\"https://www.openstreetmap.org/copyright\">OpenStreetMap</a> contributors";
};

// google_maps_api_sample.html and leaflet_sample.html in the folder, with
// Leaflet copied from the viewer folder beside them.
bool Write_TileMap_Sample_Pages(const Tile_Pyramid_Request& request, const std::string& viewer_folder,
                                const Tile_Sample_Addresses& addresses, std::string& message);
