// The background image of a map window (the output window, the map
// editor): the setting it draws (one of its own, or the one a window binds),
// the sources it draws from (a tile cache of its own, the image sets of the
// image-set folder, the tile services), the drawing under the map and the
// credit over it for windows that draw it themselves, the downloads a view
// needs (a redraw follows when files arrived) and the settings dialog.
// Windows that draw through the accessory drawer hand it Sources().
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "viewrecords/accessory_records.h"
#include "viewrecords/tile_service.h"

class Draw_Canvas;
class ProgressLabel;
class QWidget;
class RVMap;
struct Background_Sources;
struct Draw_Context;
struct Folder_Setting_Info;
struct Map_Data;
struct Map_Info;

class Background_View {
public:
    // Tiles are kept in a folder of the run's own inside cache_folder,
    // shared by the views over the same cache folder while one of them
    // lives; `redraw` runs when downloaded files arrived.
    Background_View(const std::string& cache_folder, std::function<void()> redraw);
    ~Background_View();

    // The setting drawn and edited: the view's own (hidden at first) until
    // Bind_Setting hands it another (null: its own again).
    BackImage_Setting& Setting();
    void Bind_Setting(BackImage_Setting* setting);
    bool Shown() const;

    // Where the tiles and the image sets come from: the program's tile
    // services and image sets of the view's own folder unless set (null:
    // those again).  The image sets of the view's own are read from the
    // image-set folder when the dialog first opens.
    void Set_Tile_Services(const Tile_Service_Tables* tables);
    void Set_Image_Sets(RVMap* image_sets);
    // The program's option of how many tiles a view may take (1 .. 6).
    void Set_Speed(int32_t back_image_speed);
    // What the accessory drawer draws the background from; the address
    // stays for the view's life.
    const Background_Sources* Sources();
    std::string Tile_Folder();

    // Draws the background for the canvas's view, and the credit of its
    // source (at the top-left corner of the view: no main window shown);
    // nothing while it is hidden.
    void Draw(Draw_Canvas& dc, const Map_Data& map);
    void Draw_Credit(Draw_Canvas& dc, const Map_Data& map);
    // Asks for the files the view of ctx lacks (the progress label, when
    // given, shows the downloads); a redraw follows when some arrived.
    void Fetch_Missing(const Draw_Context& ctx, const Map_Info& map, ProgressLabel* progress);
    // The settings dialog over the map; true after OK.  The image-set
    // folder is that of `folders` (the view's own when null);
    // `editor_visible`: the map editor draws the background first, so the
    // dialog offers no timing.
    bool Show_Dialog(QWidget* owner, const Map_Info& map, const Rect_Data& extent, Folder_Setting_Info* folders,
                     bool editor_visible);

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};
