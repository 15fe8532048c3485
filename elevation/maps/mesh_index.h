// The grid-square index map: the index file mesh.dat (outline polylines and
// the cells of grid squares of several kinds, each with its code and sheet
// name), the picking of cells of one kind, and the shared list of picked
// sheets that the importers read.
//
// mesh.dat, little-endian: extent (4 x float32), polyline count, cell
// count, point count (int32); per polyline its point count and line kind
// (int32, kind 0, 1 or 2) and the points (float32 X, Y); per cell its kind
// (int32), code and sheet name (int16 byte count and CP932 bytes) and its
// closed outline of five points.  Y grows downwards on the screen.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/geometry.h"
#include "elevation/maps/index_view.h"
#include "elevation/readers/mesh_sheet.h"

class Draw_Canvas;

struct Mesh_Index_Polyline {
    int32_t First = 0;  // index of its first point in Points
    int32_t Count = 0;
    int32_t Line_Kind = 0;  // 0, 2 drawn always; 1 only zoomed in
    Rect_Data Rect;
};

struct Mesh_Index_Cell {
    int32_t Kind = 0;
    std::string Code;
    std::string Name;
    std::array<Point_Data, 5> Outline{};
    Rect_Data Rect;  // from the first three outline points (cells of the shown kind)
};

struct Mesh_Index_File {
    Rect_Data Extent;
    std::vector<Mesh_Index_Polyline> Lines;
    std::vector<Point_Data> Points;
    std::vector<Mesh_Index_Cell> Cells;
};

// Reads the file whole.  False, with a Japanese message and `out` left as it
// was, when it cannot be read, is shorter than its counts say, has bytes
// after its last cell, or holds a line kind other than 0, 1 or 2.
bool Read_Mesh_Index_File(const std::string& path, Mesh_Index_File& out, std::string& message);
// The file's bytes (the polylines' First and the rectangles are not stored).
std::string Mesh_Index_File_Bytes(const Mesh_Index_File& file);

// The index map of one cell kind: the file, the picked flags and the view.
class Mesh_Index_Map {
public:
    // Takes the file, computes the rectangles, picks the cells of the kind
    // whose code is in `selected`, and starts the view (margins 5 percent)
    // on the whole extent or, with picked cells, on twice their union about
    // its centre.
    void Load(Mesh_Index_File file, int32_t mesh_kind, const std::vector<Mesh_Sheet>& selected);

    int32_t Mesh_Kind() const { return kind_; }
    const Mesh_Index_File& File() const { return file_; }
    bool Selected(int32_t cell) const { return selected_[size_t(cell)]; }

    // The cell of the shown kind under the map point: the first in file order
    // whose outline holds it by the half-open crossing rule; -1 when none.
    int32_t Get_Mesh_from_XY(float x, float y) const;
    // A click in pick mode: toggles the cell under the point; false when
    // there is none.
    bool Toggle_at(float x, float y);
    // Picks or unpicks every cell of the shown kind.
    void Select_All(bool on);
    // The picked cells of the shown kind in file order.
    std::vector<Mesh_Sheet> Selected_Sheets() const;
    // "メッシュコード:" code, line break, "図名:" name; empty for -1.
    std::string Cell_Caption(int32_t cell) const;

    // Draws the index map on the canvas (the picture fitted already): the
    // polylines crossing the visible rectangle (kind 1 only when the
    // visible height is under half the extent's), then the cells of the
    // shown kind, picked ones filled blue with a red outline, others as red
    // outlines.
    void Draw(Draw_Canvas& dc) const;

    Index_Map_View View;

private:
    Mesh_Index_File file_;
    int32_t kind_ = 0;
    std::vector<bool> selected_;
};
