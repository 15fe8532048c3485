// A uniform-grid spatial index over many small geometric objects of one kind:
// point objects (one or more points each), polylines, or axis-parallel
// rectangles.  Every object carries a caller-chosen tag; queries answer with
// object numbers (the order of adding, from 0) and their tags.
//
// Each object is entered into every grid cell that its points, its chunks of
// line or its rectangle touch, grown by a margin; a query looks only into the
// one cell that holds the query point, so the margin is also the largest
// distance at which the point and line queries find anything.  (Points with
// a margin and rectangles are stored once each and answer as if they were
// entered so: see below.)
//
// Calling order: Init, the adding operations, AddEnd, then any mix of queries,
// further adding (entered at once), removals, tag changes and Refresh.
#pragma once

#include "common/geometry.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Receives the messages an index shows when it is misused (an operation of
// another object kind).  `exclamation` tells whether the box carries the
// exclamation icon.  Without a handler the messages go to standard error.
using SpatialIndex_Message_Handler = std::function<void(const std::string& text, bool exclamation)>;

// A view of one stored object, valid until the next object is added.  A
// rectangle is stored as its two corner points.
struct SpatialIndex_Object {
    int32_t Point_Num = 0;
    const Point_Data* Points = nullptr;
    int32_t Tag = 0;
    bool Removed = false;
};

// One entry of a grid cell: the object and, for point objects, the point;
// for polylines the first point of the chunk; 0 for rectangles.
struct SpatialIndex_Entry {
    int32_t Object = 0;
    int32_t Point = 0;
};

class clsSpatialIndexSearch {
public:
    // Object kinds.
    static constexpr int32_t Kind_Point = 1;
    static constexpr int32_t Kind_Line = 2;
    static constexpr int32_t Kind_Rect = 3;

    // `messages` receives this index's misuse messages (see
    // SpatialIndex_Message_Handler).
    explicit clsSpatialIndexSearch(SpatialIndex_Message_Handler messages = {});

    // Starts a new empty index.  When any of X1, Y1, x2, y2 is non-zero the
    // extent is fixed to their rectangle grown by ExtraRange_Size; otherwise
    // AddEnd takes it from the data.
    void Init(int32_t ObjType, bool ExtraRangeFlag, float X1, float Y1, float x2, float y2, float ExtraRange_Size);
    // Sizes the grid and enters every live object.  Does nothing while the
    // index holds no object.
    void AddEnd();
    // Drops a fixed extent and rebuilds the grid over all stored points.
    void Refresh();

    // Point objects without size: the first object with a point exactly at
    // (X, Y); -1 when none (outputs unchanged).
    int32_t GetSamePointNumber(float X, float Y, int32_t& PointNumber, int32_t& Tag);
    // Point objects without size: every point exactly at (X, Y), in entry
    // order.  -1 when the index is empty or the point is outside the grid.
    int32_t GetSamePointNumberAlley(float X, float Y, std::vector<int32_t>& ObjNumber, std::vector<int32_t>& PNumber,
                                    std::vector<int32_t>& Tags);
    // Polylines: the nearest segment closer than Min(margin, BaseDistance);
    // PointNumber is the segment's first point.  -1 when none.
    int32_t GetNearestLineNumber(float X, float Y, float BaseDistance, int32_t& PointNumber, int32_t& Tag,
                                 float& Distance, float& NearestPX, float& NearestPY);
    // Point objects with size: all points at the smallest distance not greater
    // than Min(margin, BaseDistance), skipping the object ExceptionNumber and
    // (when given) the objects tagged ExceptionTag.  Returns their number.
    int32_t GetNearestPointNumber(float X, float Y, float BaseDistance, std::vector<int32_t>& Onumber,
                                  std::vector<int32_t>& PNumber, std::vector<int32_t>& Tags,
                                  int32_t ExceptionNumber = -1, std::optional<int32_t> ExceptionTag = std::nullopt);
    // Rectangles containing (X, Y), edges included.
    int32_t GetRectIn(float X, float Y, std::vector<int32_t>& Onumber, std::vector<int32_t>& Tags);
    // Rectangles overlapping (or touching) the rectangle spanned by P1 and P2,
    // each listed once, in the order the cells are visited.
    int32_t GetRectCross(const Point_Data& P1, const Point_Data& P2, std::vector<int32_t>& Onumber,
                         std::vector<int32_t>& Tags);

    void RemoveObject(int32_t Number);
    void RemoveObject_byTag(int32_t TagNumber);
    // Adds ChangeValue to every tag between the two bounds (either order).
    void ChangeTagValue(int32_t ChangeValue, int32_t StartRangeValue, int32_t LastRangeValue);

    // Room for that many more objects and points, so that adding them
    // moves nothing.  The room is taken for objects about to be added: its
    // pages are made present at once.
    void Reserve(int32_t objects, int32_t points);
    // Adding point objects (kind 1).
    void AddPointObject(int32_t n, const Point_Data* P, int32_t Tag);
    void AddPointObject(const std::vector<Point_Data>& P, int32_t Tag);
    void AddTwoPoints(const Point_Data& P1, const Point_Data& P2, int32_t Tag);
    void AddPoint(const Point_Data& P, int32_t Tag);
    // n one-point objects, numbered consecutively, all with the same tag.
    void AddPoints_Each(int32_t n, const Point_Data* P, int32_t Tag);
    void AddPoints_Each(const std::vector<Point_Data>& P, int32_t Tag);
    // Adding polylines (kind 2).
    void AddLine(int32_t n, const Point_Data* P, int32_t Tag);
    void AddLine(const std::vector<Point_Data>& P, int32_t Tag);
    // Adding rectangles (kind 3).
    void AddRect_byPoints(const Point_Data& P1, const Point_Data& P2, int32_t Tag);
    void AddRect(const Rect_Data& R, int32_t Tag);

    // State, for callers and tests.
    int32_t Object_Count() const { return object_count_; }
    int32_t ObjType() const { return obj_type_; }
    SpatialIndex_Object Object(int32_t number) const;
    const Rect_Data& Extent() const { return extent_; }
    int32_t Cell_Max() const { return n_; }  // highest cell index
    float Cell_Width() const { return cell_w_; }
    float Cell_Height() const { return cell_h_; }
    float ExtraRange_Size() const { return extra_range_; }
    int32_t Chunk_Length() const { return chunk_; }
    bool Built() const { return built_; }

private:
    // A stored object: its points are points_ from First up to the next
    // object's First (or the end), as objects keep the order of adding.
    // Twelve bytes: an index of a million points holds a million of them.
    struct Stored_Object {
        int32_t First = 0;
        int32_t Tag = 0;
        bool Removed = false;
    };
    static_assert(sizeof(Stored_Object) == 12);
    int32_t count_of(size_t number) const {
        const size_t end = number + 1 < objects_.size() ? size_t(objects_[number + 1].First) : points_.size();
        return int32_t(end - size_t(objects_[number].First));
    }
    // A cell's entries are entries_[Start .. Start + Count), with room up to
    // Start + Room.  Built cells have no spare room; a cell that fills up
    // after the build moves to the end of entries_ with twice its room.
    struct Cell {
        uint32_t Start = 0;
        uint32_t Count = 0;
        uint32_t Room = 0;
    };

    // Rectangles are stored once each, not in every cell they cover, so the
    // index stays linear in their number whatever their size.  A rectangle's
    // first cell is the lowest column and row of the cells its box grown by
    // the margin covers, clamped to the grid, and its span the larger of its
    // column and row counts less one.  Levels hold rectangles of growing
    // span: level L files each rectangle under the block of 2^Shift x 2^Shift
    // cells that holds its first cell, column-major, blocks in object order.
    struct Rect_Entry {
        Rect_Data Rect;
        int32_t Object = 0;  // -1 once removed
        int32_t Tag = 0;
    };
    struct Rect_Level {
        int32_t Shift = 0;
        int32_t Side = 0;             // blocks per column
        int32_t Span = 0;             // the largest span of its rectangles
        std::vector<uint32_t> Start;  // Side x Side + 1 offsets into Entries
        std::vector<Rect_Entry> Entries;
    };
    // A found rectangle and the place the window query lists it at: the
    // first window cell of its cells (column, then row) and its number.
    struct Rect_Hit {
        uint64_t Key = 0;
        int32_t Tag = 0;
    };

    void rect_pack();
    // Cell range of a rectangle grown by the margin; false when it enters no
    // cell at all.
    bool rect_cells(const Rect_Data& r, int32_t& c1, int32_t& c2, int32_t& r1, int32_t& r2) const;
    // Calls f for every live entry of the level whose first cell may lie
    // in the columns c1 .. c2 and rows r1 .. r2 or reach into them.
    template <class F>
    void for_level_entries(const Rect_Level& level, int32_t c1, int32_t c2, int32_t r1, int32_t r2, F&& f) const;
    void rect_enter(int32_t number);
    void rect_take_out(int32_t number);
    uint64_t rect_key(int32_t col, int32_t row, int32_t object) const {
        return (uint64_t(uint32_t(col) * uint64_t(n_ + 1) + uint32_t(row)) << 32) | uint32_t(object);
    }
    // The key of a rectangle that touches the window of those first cells.
    uint64_t rect_key_in(const Rect_Data& r, int32_t object, int32_t c1, int32_t r1) const;

    void show_message(const std::string& text, bool exclamation) const;
    bool check_kind(int32_t kind);
    void add_object(int32_t kind, int32_t n, const Point_Data* P, int32_t Tag);
    // Calls f(cell index, point number) for every cell the object is entered
    // into, in the order of entering.
    template <class F> void for_each_cell(int32_t number, F&& f) const;
    template <class F> void for_each_rect_cell(const Rect_Data& r, int32_t point, F&& f) const;
    void enter(int32_t number);
    void take_out(int32_t number);
    bool cell_of(float X, float Y, int32_t& col, int32_t& row) const;
    size_t cell_index(int32_t col, int32_t row) const { return size_t(col) * size_t(n_ + 1) + size_t(row); }
    // The entries of the cell holding (X, Y); false outside the grid.
    bool query_cell(float X, float Y, const SpatialIndex_Entry*& entries, uint32_t& count) const;
    const Point_Data* points_of(int32_t number) const { return points_.data() + objects_[size_t(number)].First; }

    // Points with a margin are entered once each, into the cell that holds
    // the point (clamped to the grid), each cell's points ordered by X; a
    // query looks into the cells whose points may reach its cell, within
    // near_reach_ cells of it, and there only at the points whose X is
    // close enough.  A point counts as entered into the cells its square
    // (grown by the margin) covers, as for a rectangle.  Points with a
    // coordinate that is not finite lie at no finite distance and are left
    // out.  Points added after the build are listed in near_late_ until
    // they are many, then all are filed again on the same grid.
    void near_pack();
    // The square's cells and the point's own; false when it enters none.
    bool near_cells(const Point_Data& p, int32_t& c1, int32_t& c2, int32_t& r1, int32_t& r2, size_t& home,
                    int32_t& reach) const;
    void near_enter(int32_t number);
    int32_t object_of_point(uint32_t id) const;
    bool near_query(float X, float Y, float limit, int32_t ExceptionNumber, std::optional<int32_t> ExceptionTag);

    std::vector<Cell> cells_;  // (n + 1) x (n + 1), column-major
    std::vector<SpatialIndex_Entry> entries_;
    // Rectangles: level 0 holds the spans up to its Span and answers in the
    // window order as it scans; the others, and the loose rectangles (added
    // after the build, or with a coordinate that is not a number, or under
    // a negative margin), are sorted into that order.
    std::vector<Rect_Level> rect_levels_;
    std::vector<int32_t> rect_loose_;     // object numbers, ascending
    std::vector<uint64_t> rect_slot_;     // per object: level << 32 | entry, or loose / not entered
    bool rect_ordered_ = true;            // the margin lets a touching rectangle share a window cell
    std::vector<Rect_Hit> hits_, hits2_;  // query scratch
    std::vector<uint32_t> near_start_;  // (n + 1) x (n + 1) + 1 offsets into near_ids_
    std::vector<uint32_t> near_ids_;    // indexes into points_
    std::vector<uint32_t> near_late_;   // ascending
    std::vector<uint32_t> near_found_;  // query scratch: the points at the smallest distance
    int32_t near_reach_ = 0;
    bool one_point_each_ = true;        // objects hold one point each: point index = object number
    std::vector<uint64_t> sort_keys_;
    std::vector<int32_t> sort_tags_;
    int32_t n_ = 0;
    float cell_w_ = 1;
    float cell_h_ = 1;
    std::vector<Stored_Object> objects_;
    std::vector<Point_Data> points_;  // the points of all objects, in object order
    std::vector<Rect_Data> rects_;    // rectangles: each object's corners, smaller X and Y first
    int32_t obj_type_ = 0;
    Rect_Data extent_;
    bool fixed_extent_ = false;
    bool built_ = false;
    int32_t object_count_ = 0;
    float extra_range_ = 0;
    bool extra_range_flag_ = false;
    int32_t chunk_ = 0;
    SpatialIndex_Message_Handler messages_;
};
