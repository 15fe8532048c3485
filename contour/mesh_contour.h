// The contour generator: a rectangular grid of node values traced into
// contour lines (isolines) for a list of levels, and the four sides of the
// grid cut into pieces by the same levels, so that callers can close the
// bands between levels along the grid border.  It knows nothing of maps or
// files: callers give node values and the geometry of the grid and get
// polylines and border pieces back in their own coordinate units.
//
// Node (x, y), x = 0 .. XMesh_Num - 1, y = 0 .. YMesh_Num - 1, lies at
//   (X_plus + x / (XMesh_Num - 1) * Xmesh_Size, Y_Plus + y / (YMesh_Num - 1) * YMesh_Size);
// either size may be negative (rows running southward, say).  A cell is the
// square between nodes (x, y) and (x + 1, y + 1), named by its first node.
//
// Every level L is traced as L + 0.0001, so that a node of an integer-valued
// grid never lies on a line; the frame sides use the same offset.
//
// Two callers: the elevation readers, which fill one grid per tile and take
// its lines and border pieces into the contour map, and the drawing engine's
// isoline mode, which fills one grid interpolated from point data, draws its
// lines and, in its band styles, closes the bands with the frame sides.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class ProgressLabel;  // common/text_file.h

// A point in the caller's coordinates.  Double, so that a 3601-node tile
// keeps the sub-cell position of its crossings; callers that store Single
// coordinates convert each point once, and equal points stay equal.
struct Contour_Point {
    double X = 0;
    double Y = 0;
};

inline bool operator==(const Contour_Point& a, const Contour_Point& b) { return a.X == b.X && a.Y == b.Y; }

// One traced polyline: the index of its level in the levels passed, and its
// run of points.  A closed polyline repeats its first point as its last.
struct Contour_Line_Info {
    int32_t Level = 0;
    int32_t First_Point = 0;
    int32_t Point_Count = 0;
};

// The result of GetContourLines: polylines grouped by ascending level index
// (within a level in the order they were completed), their points one run
// after another without gaps.
struct Contour_Lines {
    std::vector<Contour_Line_Info> Lines;
    std::vector<Contour_Point> Points;
};

class clsMeshContour {
public:
    // Sets the grid size and geometry and allocates the node values (all 0)
    // and missing flags (all false) afresh, discarding the previous grid.
    // Throws std::invalid_argument for fewer than 2 nodes in either
    // direction (the node formula divides by the count - 1) or a grid too
    // large to address.
    void SetMeshInfo(int32_t XMesh_Num, int32_t YMesh_Num, double Xmesh_Size, double YMesh_Size, double X_plus,
                     double Y_Plus);

    // Node access; a node outside the grid throws std::out_of_range.  Values
    // are kept in double precision (16-bit and Single values exactly).
    void SetMeshValue(int32_t X, int32_t Y, double Value);
    double GetMeshValue(int32_t X, int32_t Y) const;
    void SetLack(int32_t X, int32_t Y, bool Value);
    bool GetLack(int32_t X, int32_t Y) const;

    bool Has_Grid() const { return xn_ > 0; }
    int32_t XMesh_Num() const { return xn_; }
    int32_t YMesh_Num() const { return yn_; }
    double Xmesh_Size() const { return x_size_; }
    double YMesh_Size() const { return y_size_; }
    double X_plus() const { return x_plus_; }
    double Y_Plus() const { return y_plus_; }

    // Traces the contour lines of every level (levels in any order) into
    // `out` (replaced) and returns the number of polylines.  Cells with a
    // missing corner are left out.  An instance without a grid, or an empty
    // level list, traces nothing.  With a progress label it shows
    // "等値線計算中1" over the levels while the cells are read and
    // "等値線計算中2" while their segments are joined, and hides it at the end.
    int32_t GetContourLines(const std::vector<double>& Levels, Contour_Lines& out, ProgressLabel* Progress = nullptr);

    // One side of the grid frame cut at the levels' crossings: side 0 is
    // the node column x = 0 (running along y), 1 the row y = 0, 2 the column
    // x = XMesh_Num - 1, 3 the row y = YMesh_Num - 1.  Points (replaced) run
    // along the side in increasing node index, from its first node to its
    // last; Bands(k) is the band of the stretch from point k to point k + 1
    // (for the last point, the band of the side's last node).  Band -1 lies
    // below the first level, band i between levels i and i + 1, band
    // count - 1 above the last; a value v is in band i when
    // level i + 0.0001 <= v < level i+1 + 0.0001.  Neighbouring stretches
    // always differ in band, so every point but the two ends is a place
    // where a contour line meets the side.  Levels must ascend (equal
    // neighbours allowed): otherwise the result is -1 and nothing is
    // returned.  Returns the point count (0 without a grid).  Missing flags
    // are not consulted.  A side outside 0 .. 3 throws std::out_of_range.
    int32_t GetFrameLines(int32_t Side, const std::vector<double>& Levels, std::vector<int32_t>& Bands,
                          std::vector<Contour_Point>& Points) const;

    // The work of the last GetContourLines: per level, the cells examined.
    // The block tree keeps it to the blocks whose value range holds the
    // level, against (XMesh_Num - 1) * (YMesh_Num - 1) for a whole scan.
    const std::vector<int64_t>& Cells_Visited() const { return cells_visited_; }

    // The offset added to every level.
    static constexpr double Level_Offset = 0.0001;

private:
    // A block of the min/max tree: its cells (leaves only), and the range of
    // its nodes that are not missing.
    struct Mesh_Block {
        int32_t x1 = 0, y1 = 0, x2 = -1, y2 = -1;
        double max = 0, min = 0;
        bool empty = true;
    };
    struct Segment {
        Contour_Point a, b;  // node units
    };

    size_t node(int32_t x, int32_t y) const;
    void check_node(int32_t x, int32_t y) const;
    Contour_Point to_caller(double x, double y) const;
    void build_tree();
    void collect_leaves(double level, std::vector<int32_t>& leaves) const;
    void cell_segments(int32_t x, int32_t y, double level, std::vector<Segment>& out) const;
    void join_segments(const std::vector<Segment>& segs, int32_t level_index, Contour_Lines& out) const;

    int32_t xn_ = 0, yn_ = 0;
    double x_size_ = 0, y_size_ = 0, x_plus_ = 0, y_plus_ = 0;
    std::vector<double> values_;    // row by row: [y * xn + x]
    std::vector<uint8_t> missing_;  // the same order

    int32_t depth_ = 0;
    std::vector<Mesh_Block> blocks_;  // level by level, Z order within a level
    std::vector<int64_t> cells_visited_;
};
