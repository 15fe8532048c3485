/*
 * Plans and draws web tiles through a per-run folder of files. Plan_Tile_Downloads and
 * Draw_Tile_Background both get their tiles from Tiles_For_View, so for the same view, service and
 * speed they agree on zoom and file names. Tile_Cache makes its folder lazily, and a process-wide
 * set remembers which caches own one so that Remove_Tile_Cache_Folders can reach them.
 */
#include "accessories/background_tiles.h"

#include <QDir>
#include <set>

#include "accessories/background_image.h"
#include "accessories/tile_math.h"
#include "common/file_util.h"

namespace {

// The caches that have made a folder (the windows' thread alone uses them).
std::set<Tile_Cache*>& Caches_With_Folders() {
    static std::set<Tile_Cache*> caches;
    return caches;
}

}  // namespace

// The set holds bare pointers, so a cache must leave it before it dies; erasing one that never
// made a folder does nothing.
Tile_Cache::~Tile_Cache() { Caches_With_Folders().erase(this); }

void Remove_Tile_Cache_Folders() {
    for (Tile_Cache* cache : Caches_With_Folders()) {
        cache->dir_.reset();  // QTemporaryDir removes its folder
        // Clearing the flag together with the folder lets the next Folder call try again;
        // otherwise the cache would stay without one.
        cache->tried_ = false;
    }
    Caches_With_Folders().clear();
}

std::string Tile_Cache::Folder() {
    if (!tried_) {
        // Set before the attempt, so a failure is remembered and later calls return an empty path
        // without trying the disk again.
        tried_ = true;
        if (!cache_folder_.empty() && QDir().mkpath(QString::fromStdString(cache_folder_))) {
            auto dir = std::make_unique<QTemporaryDir>(QString::fromStdString(cache_folder_ + "/tiles-XXXXXX"));
            if (dir->isValid()) {
                dir_ = std::move(dir);
                Caches_With_Folders().insert(this);
            }
        }
    }
    return dir_ ? dir_->path().toStdString() : std::string();
}

std::string Tile_Cache::Path(const std::string& file_name) {
    const std::string folder = Folder();
    return folder.empty() ? std::string() : folder + "/" + file_name;
}

namespace {

// The tiles of the view, or none with the reason.
struct Tile_View {
    bool Refused = false;
    std::vector<Tile_Entry> Tiles;
};

Tile_View Tiles_For_View(const Rect_Data& visible, const Map_Info& map, const Tile_Service& s, int32_t speed) {
    Tile_View v;
    Tile_Area area;
    // A view off the map gives an empty list with Refused still false, so the caller draws nothing
    // and reports no message.
    if (!Background_World_Area(visible, map, area)) return v;
    const Tile_Zoom_Choice zoom = Choose_Tile_Zoom(s, area, speed);
    if (zoom.Refused) {
        v.Refused = true;
        return v;
    }
    v.Tiles = Make_Tile_List(s, zoom.Zoom, area);
    return v;
}

}  // namespace

Download_Plan Plan_Tile_Downloads(const Rect_Data& visible, const Map_Info& map, const Tile_Service& s,
                                  Tile_Cache& cache, int32_t speed) {
    Download_Plan plan;
    const Tile_View v = Tiles_For_View(visible, map, s, speed);
    // The tile list is tested first, so no folder is made for a view that needs no tiles.
    if (v.Tiles.empty() || cache.Folder().empty()) return plan;
    std::set<std::string> listed;
    for (const Tile_Entry& e : v.Tiles) {
        const std::string path = cache.Path(e.File_Name);
        // The address is entered in the set only after the other tests pass, and a repeated
        // address is planned once.
        if (e.Address.empty() || File_Exist(path) || !listed.insert(e.Address).second) continue;
        plan.Items.push_back({e.Address, path, 4 * 1024 * 1024});
    }
    return plan;
}

bool Draw_Tile_Background(Map_Draw_Pass& pass, const Tile_Service& s, Tile_Cache& cache, int32_t speed) {
    const Tile_View v = Tiles_For_View(pass.View().Visible_Rect, pass.Map.Current_Map_Info, s, speed);
    // Must come before the empty test: a refused view has no tiles either, and its message would
    // be lost.
    if (v.Refused) {
        pass.Report(Tile_Zoom_In_Message);
        return false;
    }
    if (v.Tiles.empty() || cache.Folder().empty()) return false;
    QImage tile;
    for (const Tile_Entry& e : v.Tiles) {
        const std::string path = cache.Path(e.File_Name);
        if (!File_Exist(path)) continue;
        if (!Load_Background_File(path, tile)) {
            Delete_File(path);
            continue;
        }
        Draw_Background_Picture(pass, tile, e.North, e.West, e.South, e.East);
    }
    return true;
}
