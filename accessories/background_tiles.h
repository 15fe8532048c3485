// Web tile backgrounds: the run's tile cache, the tiles a view needs and
// the drawing of a tile service from the cache.
#pragma once

#include <QTemporaryDir>
#include <cstdint>
#include <memory>
#include <string>

#include "accessories/background_fetch.h"
#include "draw/map_pass.h"
#include "viewrecords/tile_service.h"

// The tiles of one run of the program: a folder of its own, made inside the
// cache folder (the program passes its cache folder, tests a temporary one)
// on first use, readable by the user alone, and removed with its files when
// the cache goes.  Tiles of every service share it (the menu name leads
// every file name).
class Tile_Cache {
public:
    explicit Tile_Cache(std::string cache_folder) : cache_folder_(std::move(cache_folder)) {}
    ~Tile_Cache();
    Tile_Cache(const Tile_Cache&) = delete;
    Tile_Cache& operator=(const Tile_Cache&) = delete;
    // The folder, made on the first call; empty when it cannot be made.
    std::string Folder();
    // A tile file in the folder; empty when there is no folder.
    std::string Path(const std::string& file_name);

private:
    friend void Remove_Tile_Cache_Folders();
    std::string cache_folder_;
    std::unique_ptr<QTemporaryDir> dir_;
    bool tried_ = false;
};

// Removes the folders of every tile cache of the process with their files
// (a program that ends without tearing its windows down calls it first);
// a cache asked again makes a new folder.
void Remove_Tile_Cache_Folders();

// The message of a view that needs too many tiles.
inline constexpr const char* Tile_Zoom_In_Message = "背景画像を表示するにはさらに拡大してください。";

// The tiles of the service for the visible rectangle that the cache lacks.
Download_Plan Plan_Tile_Downloads(const Rect_Data& visible, const Map_Info& map, const Tile_Service& service,
                                  Tile_Cache& cache, int32_t back_image_speed);

// Draws the service's tiles for the pass's view from the cache; missing
// tiles are left out, an undecodable one is removed from the cache (so it
// is fetched again).  False when nothing could be drawn: the view misses
// the map, needs too many tiles (the message above is reported on the
// pass) or there is no cache folder.
bool Draw_Tile_Background(Map_Draw_Pass& pass, const Tile_Service& service, Tile_Cache& cache,
                          int32_t back_image_speed);
