// The world range map: the world outline file worldmesh.dat and the choice
// of a range of whole one-degree cells on it, by dragging from an anchor
// cell or by typing the corners.
//
// worldmesh.dat, little-endian: the coordinate system of its points as the
// map file stores one (system, datum, zone, projection as int32, the
// central longitude and latitude as float32), the polyline count (int32)
// and the extent (4 x float32); per polyline its point count (int32), its
// rectangle (4 x float32) and its points (float32 X, Y).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "elevation/maps/index_view.h"
#include "elevation/readers/tile_names.h"
#include "mapdata/map_data.h"

class Draw_Canvas;

struct World_Index_Polyline {
    Rect_Data Rect;
    std::vector<Point_Data> Points;
};

struct World_Index_File {
    Coordinate_Info Coordinate;
    Rect_Data Extent;
    std::vector<World_Index_Polyline> Lines;
};

// False, with a Japanese message and `out` left as it was, when the file
// cannot be read, is shorter than its counts say or has bytes left over.
bool Read_World_Index_File(const std::string& path, World_Index_File& out, std::string& message);
std::string World_Index_File_Bytes(const World_Index_File& file);

class World_Range_Map {
public:
    // Takes the file and the caller's range; the view on the whole extent
    // without margins.
    void Load(World_Index_File file, const World_Range& range);
    const World_Range& Range() const { return range_; }
    const Map_Info& Info() const { return info_; }

    // Latitude and longitude of a map point, and back.
    void To_IdoKedo(float x, float y, float& latitude, float& longitude) const;
    void To_Map(float latitude, float longitude, float& x, float& y) const;

    // A press in range mode at the map point: inside the world it starts a
    // one-cell range there and a drag; false (nothing changed) outside.
    bool Press(float x, float y);
    // A move: the drag's far corner follows the cursor's cell.  Returns the
    // position text "緯度：…" CR LF "経度：…" of that cell.
    std::string Move(float x, float y, bool decimal);
    // The release of a drag: the end corner taken once more from the cell.
    void Release(float x, float y);
    bool Dragging() const { return dragging_; }
    // A corner typed in (0 start, 1 end), rounded to whole degrees.
    void Set_Corner(int corner, float latitude, float longitude);

    // The world map: graticule (15, 10, 5, 2 or 1 degree steps by the width
    // shown), the outlines crossing the visible rectangle.
    void Draw_World(Draw_Canvas& dc) const;
    // The range: red boxes at half opacity (two across the 180th meridian),
    // or red outlines when translucency is off.
    void Draw_Range(Draw_Canvas& dc, bool translucent) const;
    // The device rectangles of the range (left, top, right, bottom).
    std::vector<Rect_Long_Data> Range_Boxes() const;

    Index_Map_View View;

private:
    void Cell_at(float x, float y, int32_t& lat, int32_t& lon) const;
    World_Index_File file_;
    Map_Info info_;
    World_Range range_;
    int32_t anchor_lat_ = 0, anchor_lon_ = 0;
    bool dragging_ = false;
};

// "北緯35度" / "東経139度": a whole-degree latitude or longitude as the range
// texts show it.
std::string Range_Degree_Text(int32_t value, bool latitude, bool decimal);
