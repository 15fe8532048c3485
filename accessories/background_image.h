// The background image under (or over) the map: the dispatcher that draws
// the source chosen in the view's BackImage_Setting (web tiles, the user's
// georeferenced images or a historical map image set), the placement of
// one georeferenced picture on the canvas that every source uses, and the
// plan of the files a view needs from the network.
//
// How the output window uses it (the drawing itself never waits for the
// network, see accessories/background_fetch.h):
//   1. Before or after a drawing, with the drawing context whose view holds
//      the visible rectangle (the context of the last Draw_Map, or one
//      fitted for the coming drawing):
//        prefetch.Request(Plan_Background_Downloads(style.Back_Image, ctx, map, sources));
//   2. Draw_Map calls the accessory drawer's Draw_Background_Image, which
//      calls Draw_Background_Image(pass, sources) below: it draws what is
//      in the local files and leaves out the rest.
//   3. On prefetch's Finished with fetched > 0 the window draws again.
#pragma once

#include <QImage>
#include <cstdint>
#include <string>

#include "accessories/background_fetch.h"
#include "draw/map_pass.h"
#include "viewrecords/accessory_records.h"
#include "viewrecords/tile_service.h"

class RVMap;       // accessories/rvmap.h
class Tile_Cache;  // accessories/background_tiles.h

// Background kinds of BackImage_Setting::Kind.
enum : int32_t {
    Back_Kind_Legacy_First = 0,  // older settings, drawn as kind 7
    Back_Kind_Legacy_Combo = 1,
    Back_Kind_Image_Set = 2,  // historical map image set
    Back_Kind_Kiban = 3,      // base map 25000 tiles
    Back_Kind_Kanto = 4,      // historical agricultural environment tiles
    Back_Kind_User = 5,       // the user's images of position.csv
    Back_Kind_Legacy_Photo = 6,
    Back_Kind_GSI = 7,     // Tile_Service_List
    Back_Kind_OldMap = 8,  // Tile_Service_OldMap_List
    Back_Kind_OSM = 9,
};

// What the background drawers draw from besides the setting.
struct Background_Sources {
    const Tile_Service_Tables* Tile_Services = &Program_Tile_Services;  // null: no tile services
    Tile_Cache* Tiles = nullptr;                                        // the run's tile cache; null: no tiles
    const RVMap* Image_Sets = nullptr;                                  // the image-set folder; null: none
    int32_t BackImageSpeed = 3;                                         // the option of the same name
};

// Turns an older kind into the kind drawn: 0 becomes 7 with tile set 0, 1
// becomes 7 with tile set Old_Tile_Index_Map[tile set] (0 for an index
// beyond the map), 6 becomes 7 with tile set 10.  Other kinds stay.
void Convert_Legacy_Back_Image(BackImage_Setting& back, const Tile_Service_Tables& tables);

// The tile service a setting draws (kinds 3, 4, 7, 8, 9 after the legacy
// conversion); null for the other kinds and for a tile set the table does
// not hold.
const Tile_Service* Background_Tile_Service(const BackImage_Setting& back, const Tile_Service_Tables& tables);

// Draws the background of pass.Style.Back_Image (legacy kinds converted on
// the way, the record itself is not changed).
void Draw_Background_Image(Map_Draw_Pass& pass, const Background_Sources& sources);

// The files the background of `back` needs for the view of ctx that are
// not there yet; converts a legacy kind of `back` in place first (the
// setting is then saved with its new kind).  Empty when the background is
// hidden or the 3-D view is on.
Download_Plan Plan_Background_Downloads(BackImage_Setting& back, const Draw_Context& ctx, const Map_Info& map,
                                        const Background_Sources& sources);

// The constant alpha of a transparency t (percent): Int((100 - t) x 255 / 100),
// t held within 0 .. 100.
int32_t Background_Alpha(int32_t transparency);

// Places the picture with its edges at the given world geodetic latitudes
// and longitudes: the corners go to the map's datum and projection and to
// the device, the picture is stretched smoothly onto that box (mirrored
// when the box is, as a south edge north of the north edge gives) and
// blended with Background_Alpha of pass.Style.Back_Image's transparency
// (copied when it is 0).  Only the part of a huge box that meets the
// canvas is stretched.
void Draw_Background_Picture(Map_Draw_Pass& pass, const QImage& picture, double north, double west, double south,
                             double east);

// Places a picture whose rows step evenly in latitude and whose columns
// step evenly in longitude (world geodetic degrees, as a world file in
// degrees describes it) with its outer edges at the given latitudes and
// longitudes, resampled onto the map's projection: every device row takes
// the picture row at its own latitude, between the edges' longitudes at
// that latitude (meridians bend on a Sanson map), so that each picture
// pixel lands within half a device pixel of its place on any projection.
// Blended as Draw_Background_Picture blends; only the part that meets the
// canvas is made.  A map that is not in latitude/longitude is placed by
// Draw_Background_Picture.
void Draw_Background_Picture_By_Rows(Map_Draw_Pass& pass, const QImage& picture, double north, double west,
                                     double south, double east);

// Reads a background picture by its content, whatever its name says: a
// BMP, GIF, JPEG or PNG file (no other format).  On failure the image is
// left as it was.
bool Load_Background_File(const std::string& path, QImage& image);

// The world geodetic latitude/longitude rectangle of the part of the
// visible rectangle that lies on the map: the bounds of its corners and side
// middles in the map's datum (meridians bend on a Sanson map), converted to
// world geodetic coordinates.  False when the view misses the map or a
// corner cannot be converted.
struct Tile_Area;  // accessories/tile_math.h
bool Background_World_Area(const Rect_Data& visible, const Map_Info& map, Tile_Area& area);

// True when a name read from a file (a position list, an image-set folder)
// names a file or folder right inside the folder it is read in: not empty,
// not "." or "..", no "/" or "\" (so neither an absolute path nor a way up
// out of the folder), no drive prefix and no control character.
bool Is_Plain_File_Name(const std::string& name);
