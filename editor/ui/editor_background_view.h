// The background image of the map editor's view: the setting the editor
// keeps, the sources it draws from (its own tile cache, the image sets of
// the program's image-set folder, the tile services), the drawing under the
// map and the credit over it through the drawing engine's background
// drawer on the editor's canvas, the downloads a view needs (a redraw
// follows when files arrived) and the settings dialog.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "viewrecords/accessory_records.h"
#include "viewrecords/tile_service.h"

class Draw_Canvas;
class ProgressLabel;
class QWidget;
struct Folder_Setting_Info;
struct Map_Data;

class Editor_Background_View {
public:
    // Tiles are kept in a folder of the run's own inside cache_folder;
    // `redraw` runs when downloaded files arrived.
    Editor_Background_View(std::string cache_folder, std::function<void()> redraw);
    ~Editor_Background_View();

    BackImage_Setting& Setting();
    bool Shown() const;
    // Draws the background for the canvas's view, and the credit of its
    // source; nothing while it is hidden.
    void Draw(Draw_Canvas& dc, const Map_Data& map);
    void Draw_Credit(Draw_Canvas& dc, const Map_Data& map);
    // Asks for the files the canvas's last view lacks (the progress label
    // shows the downloads); a redraw follows when some arrived.
    void Fetch_Missing(Draw_Canvas& dc, const Map_Data& map, ProgressLabel* progress);
    // The settings dialog over the map; true after OK.  The image-set
    // folder is that of `folders` (the editor's own when null).
    bool Show_Dialog(QWidget* owner, const Map_Data& map, const Rect_Data& extent, Folder_Setting_Info* folders);
    // Where the tiles and image sets come from (tests set their own).
    void Set_Tile_Services(const Tile_Service_Tables* tables);
    std::string Tile_Folder();

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};
