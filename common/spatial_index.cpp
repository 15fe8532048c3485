/*
 * Finds points, line segments and rectangles near or at a place through a uniform grid laid over
 * the extent of the stored objects, which are all of one kind. Objects are first only stored;
 * AddEnd then fixes extent, cell size and margin and files them, and objects added later go into
 * the grid as it stands. Points without a margin and pieces of lines lie in lists per cell, points
 * with a margin are filed once under a home cell, and rectangles lie in levels of growing block
 * size beside a loose list. Object numbers are adding positions and stay valid, because removal
 * only marks an object. The rectangle and nearest-point queries share scratch buffers, so one
 * instance serves one such query at a time.
 */
#include "common/spatial_index.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "common/memory_pages.h"

namespace {

// The first three refuse a call meant for another kind of object, the last two a point query that
// does not fit the margin mode chosen in Init.
const char* const kMsgPointsOnly = "点以外はできません。";
const char* const kMsgLinesOnly = "線以外はできません。";
const char* const kMsgRectsOnly = "四角以外はできません。";
const char* const kMsgSameWithSize = "GetSamePointNumberは大きさのあるポイントには実装されていません。";
const char* const kMsgNearestWithoutSize = "GetSamePointNumberは大きさのないポイントには実装されていません。";

// Cell index along one axis, Int((v - origin) / size), clamped into 0..n.
int32_t clamped_index(float v, float origin, float size, int32_t n) {
    // Index n is a cell of its own: a value exactly on the far bound gives n, which is why the
    // grid has n + 1 cells along each axis. With origin 0, size 10 and n 4, the value 25 gives 2,
    // 40 gives 4, and 95 is clamped to 4.
    const float f = std::floor((v - origin) / size);
    if (!(f >= 0)) return 0;  // also NaN
    // This must come before the cast, since converting a float beyond the int32_t range is
    // undefined.
    if (f > float(n)) return n;
    return int32_t(f);
}

}  // namespace

clsSpatialIndexSearch::clsSpatialIndexSearch(SpatialIndex_Message_Handler messages) : messages_(std::move(messages)) {}

void clsSpatialIndexSearch::show_message(const std::string& text, bool exclamation) const {
    // Without a handler the text goes to stderr and the exclamation flag is dropped.
    if (messages_) {
        messages_(text, exclamation);
    } else {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
}

// ---- building ----------------------------------------------------------------

void clsSpatialIndexSearch::Init(int32_t ObjType, bool ExtraRangeFlag, float X1, float Y1, float x2, float y2,
                                 float ExtraRange_Size) {
    // Starts an empty index. Cells and rectangle levels of an earlier build are not emptied here;
    // built_ set to false keeps the queries away from them until AddEnd replaces them.
    obj_type_ = ObjType;
    object_count_ = 0;
    objects_.clear();
    objects_.reserve(101);
    points_.clear();
    rects_.clear();
    // Holds while each object has exactly one point. A point's position in points_ is then also
    // its object number, and object_of_point needs no search.
    one_point_each_ = true;
    near_start_.clear();
    near_ids_.clear();
    near_late_.clear();
    extra_range_ = ExtraRange_Size;
    extra_range_flag_ = ExtraRangeFlag;
    // Four zeros mean that no extent is given, and AddEnd takes it from the points. Otherwise the
    // corners may come in either order and the margin is added around them: (10, 0) and (0, 5)
    // with margin 2 give -2, -2 to 12, 7.
    if (X1 != 0 || Y1 != 0 || x2 != 0 || y2 != 0) {
        extent_.X1 = std::min(X1, x2) - ExtraRange_Size;
        extent_.Y1 = std::min(Y1, y2) - ExtraRange_Size;
        extent_.X2 = std::max(X1, x2) + ExtraRange_Size;
        extent_.Y2 = std::max(Y1, y2) + ExtraRange_Size;
        fixed_extent_ = true;
    } else {
        fixed_extent_ = false;
    }
    built_ = false;
}

// Fixes the grid and files the objects that are not removed. With no object stored it returns
// before built_ is set, so objects added afterwards are merely stored and need another AddEnd to
// be found.
void clsSpatialIndexSearch::AddEnd() {
    if (object_count_ == 0) return;
    // Points of removed objects still count here and in the extent, as removal leaves points_
    // alone.
    const int64_t total = int64_t(points_.size());

    const double root = std::sqrt(double(total));
    int64_t n = 0;
    // Cells per axis follow the root of the point count: 10,000 points give 100 for points with a
    // margin and for rectangles, 200 for points with margin size 0, and 12 for lines. The result
    // is never below 2.
    switch (obj_type_) {
    case Kind_Point:
        n = int64_t(std::floor(root));
        if (extra_range_ == 0) n *= 2;
        break;
    case Kind_Line:
        n = int64_t(std::floor(root / 8));
        // Lines are filed in pieces of this many segments: the average number of points per line,
        // but at least 50. 1,000 points in 4 lines give 250. GetNearestLineNumber reads chunk_ to
        // find where a piece ends, so it may change only together with a complete refiling.
        chunk_ = int32_t(std::max<int64_t>(total / object_count_, 50));
        break;
    default: n = int64_t(std::floor(root)); break;
    }
    n_ = int32_t(std::max<int64_t>(n, 2));

    // A fixed extent already got its margin in Init and must not be widened again.
    if (!fixed_extent_) {
        // Objects without any point leave the extent at the origin.
        Rect_Data r;
        if (!points_.empty()) {
            r = {points_[0].X, points_[0].Y, points_[0].X, points_[0].Y};
            for (const Point_Data& p : points_) Extend_Rect_by_Point(p.X, p.Y, r);
        }
        extent_ = {r.X1 - extra_range_, r.Y1 - extra_range_, r.X2 + extra_range_, r.Y2 + extra_range_};
    }

    // An extent without width would give a cell size of 0 and a division by it; with size 1 the
    // coordinates on it simply fall into index 0.
    cell_w_ = extent_.X2 == extent_.X1 ? 1.0f : (extent_.X2 - extent_.X1) / float(n_);
    cell_h_ = extent_.Y2 == extent_.Y1 ? 1.0f : (extent_.Y2 - extent_.Y1) / float(n_);
    // A cell size that is not a positive finite number (coordinates beyond
    // the float range, or an extent given with swapped bounds) falls back to 1.
    if (!(cell_w_ > 0) || !std::isfinite(cell_w_)) cell_w_ = 1;
    if (!(cell_h_ > 0) || !std::isfinite(cell_h_)) cell_h_ = 1;
    // The margin is cut to the shorter cell side, so that an object's margin spills over only into
    // adjoining cells. Cells of 5 by 8 turn a margin of 12 into 5. This has to happen before
    // filing, because filing and queries must work with the same margin.
    extra_range_ = std::min(extra_range_, std::min(cell_w_, cell_h_));

    built_ = true;
    if (obj_type_ == Kind_Rect) {
        cells_.clear();
        entries_.clear();
        rect_pack();
        return;
    }
    if (obj_type_ == Kind_Point && extra_range_flag_) {
        // Swapping with an empty vector gives the memory back, which clear() would not do. This
        // kind of index keeps its points in near_start_ and near_ids_ instead.
        std::vector<Cell>().swap(cells_);
        std::vector<SpatialIndex_Entry>().swap(entries_);
        near_pack();
        return;
    }
    // The cells in one array: count the entries of each cell, lay the cells
    // out one after the other, then fill them in object order.
    cells_.assign(size_t(n_ + 1) * size_t(n_ + 1), Cell{});
    // Both passes must visit the same cells, so nothing that for_each_cell depends on may change
    // between them.
    for (int32_t i = 0; i < object_count_; ++i) {
        if (!objects_[size_t(i)].Removed) for_each_cell(i, [this](size_t c, int32_t) { ++cells_[c].Count; });
    }
    // Counts of 2, 0 and 3 give the starts 0, 2 and 2 and an entry array of 5.
    uint32_t start = 0;
    for (Cell& c : cells_) {
        c.Start = c.Room = start;  // Room holds the fill position until all are placed
        start += c.Count;
    }
    entries_.assign(start, SpatialIndex_Entry{});
    for (int32_t i = 0; i < object_count_; ++i) {
        if (objects_[size_t(i)].Removed) continue;
        for_each_cell(i, [&](size_t c, int32_t point) { entries_[cells_[c].Room++] = {i, point}; });
    }
    // From here on Room is a capacity. It equals the count, so the first object entered into a
    // cell later makes enter move that cell.
    for (Cell& c : cells_) c.Room = c.Count;
}

// Rebuilds with an extent taken anew from the stored points, even when Init was given a fixed one.
// Objects added outside the old extent, which got no cell, can be found after this.
void clsSpatialIndexSearch::Refresh() {
    fixed_extent_ = false;
    AddEnd();
}

// ---- adding ------------------------------------------------------------------

bool clsSpatialIndexSearch::check_kind(int32_t kind) {
    // Callers return at once on false, so a refused call stores nothing and leaves its output
    // arguments untouched.
    if (obj_type_ == kind) return true;
    show_message(kind == Kind_Point ? kMsgPointsOnly : kind == Kind_Line ? kMsgLinesOnly : kMsgRectsOnly, true);
    return false;
}

// The common end of the Add calls. Points go to the end of one shared array, First records where
// they start, and the object's number is its place in objects_. A negative n stores an object
// without points.
void clsSpatialIndexSearch::add_object(int32_t kind, int32_t n, const Point_Data* P, int32_t Tag) {
    if (!check_kind(kind)) return;
    Stored_Object o;
    o.First = int32_t(points_.size());
    o.Tag = Tag;
    const int32_t count = std::max(n, 0);
    // An object without points ends the shortcut as well, since later point positions and object
    // numbers then drift apart.
    if (count != 1) one_point_each_ = false;
    points_.insert(points_.end(), P, P + count);
    objects_.push_back(o);
    // rects_ runs parallel to objects_, which works because one index holds only one kind.
    if (kind == Kind_Rect) rects_.push_back(Get_Rect_of_Two_Points(P[0], P[1]));
    // object_count_ is still the number of the new object here. The pushes above must come first,
    // as enter reads the object's points or rectangle by that number.
    if (built_) enter(object_count_);
    ++object_count_;
}

// The second number is the total of points over all these objects, not the points of each.
// Negative numbers ask for nothing.
void clsSpatialIndexSearch::Reserve(int32_t objects, int32_t points) {
    // The room is for objects about to be added: its pages are taken now.
    Reserve_More_For_Writing(objects_, size_t(std::max(objects, 0)));
    Reserve_More_For_Writing(points_, size_t(std::max(points, 0)));
}

// The number is not checked and must belong to a stored object; a removed one is still returned,
// with its flag set. Use the point pointer before the next Add, which may move the points.
SpatialIndex_Object clsSpatialIndexSearch::Object(int32_t number) const {
    const Stored_Object& o = objects_[size_t(number)];
    return {count_of(size_t(number)), points_of(number), o.Tag, o.Removed};
}

void clsSpatialIndexSearch::AddPointObject(int32_t n, const Point_Data* P, int32_t Tag) {
    add_object(Kind_Point, n, P, Tag);
}

void clsSpatialIndexSearch::AddPointObject(const std::vector<Point_Data>& P, int32_t Tag) {
    add_object(Kind_Point, int32_t(P.size()), P.data(), Tag);
}

// Makes one object with two points, so that a query reports the same object number for both and
// tells them apart by point number.
void clsSpatialIndexSearch::AddTwoPoints(const Point_Data& P1, const Point_Data& P2, int32_t Tag) {
    const Point_Data p[2] = {P1, P2};
    add_object(Kind_Point, 2, p, Tag);
}

void clsSpatialIndexSearch::AddPoint(const Point_Data& P, int32_t Tag) { add_object(Kind_Point, 1, &P, Tag); }

// Makes n objects of one point each, numbered one after another and sharing the tag, where
// AddPointObject makes a single object of the same points.
void clsSpatialIndexSearch::AddPoints_Each(int32_t n, const Point_Data* P, int32_t Tag) {
    // add_object checks too, but would show the message once for each point.
    if (!check_kind(Kind_Point)) return;
    for (int32_t i = 0; i < n; ++i) add_object(Kind_Point, 1, &P[i], Tag);
}

void clsSpatialIndexSearch::AddPoints_Each(const std::vector<Point_Data>& P, int32_t Tag) {
    AddPoints_Each(int32_t(P.size()), P.data(), Tag);
}

void clsSpatialIndexSearch::AddLine(int32_t n, const Point_Data* P, int32_t Tag) { add_object(Kind_Line, n, P, Tag); }

void clsSpatialIndexSearch::AddLine(const std::vector<Point_Data>& P, int32_t Tag) {
    add_object(Kind_Line, int32_t(P.size()), P.data(), Tag);
}

void clsSpatialIndexSearch::AddRect_byPoints(const Point_Data& P1, const Point_Data& P2, int32_t Tag) {
    const Point_Data p[2] = {P1, P2};
    add_object(Kind_Rect, 2, p, Tag);
}

void clsSpatialIndexSearch::AddRect(const Rect_Data& R, int32_t Tag) {
    const Point_Data p[2] = {{R.X1, R.Y1}, {R.X2, R.Y2}};
    add_object(Kind_Rect, 2, p, Tag);
}

// ---- grid cells --------------------------------------------------------------

bool clsSpatialIndexSearch::cell_of(float X, float Y, int32_t& col, int32_t& row) const {
    // Unlike clamped_index this gives a place outside the grid no cell, so queries there find
    // nothing. Index n_ is accepted, which takes in the far bound and up to one cell beyond. The
    // test is made on the floats, in a form that NaN fails, before anything is cast.
    const float c = std::floor((X - extent_.X1) / cell_w_);
    const float r = std::floor((Y - extent_.Y1) / cell_h_);
    if (!(c >= 0 && c <= float(n_) && r >= 0 && r <= float(n_))) return false;
    col = int32_t(c);
    row = int32_t(r);
    return true;
}

// Gives the entries of the cell holding (X, Y) as a pointer into entries_. It holds only until
// another object is entered, as that may move the array.
bool clsSpatialIndexSearch::query_cell(float X, float Y, const SpatialIndex_Entry*& entries, uint32_t& count) const {
    if (!built_ || cells_.empty()) return false;
    int32_t col, row;
    if (!cell_of(X, Y, col, row)) return false;
    const Cell& c = cells_[cell_index(col, row)];
    entries = entries_.data() + c.Start;
    count = c.Count;
    return true;
}

template <class F> void clsSpatialIndexSearch::for_each_rect_cell(const Rect_Data& r, int32_t point, F&& f) const {
    // Clamping alone would file a rectangle lying far outside into the border cells, so it is
    // dropped before the indexes are taken.
    if (Check_Rect_Relation(r, extent_) == -1) return;
    const int32_t c1 = clamped_index(r.X1, extent_.X1, cell_w_, n_);
    const int32_t c2 = clamped_index(r.X2, extent_.X1, cell_w_, n_);
    const int32_t r1 = clamped_index(r.Y1, extent_.Y1, cell_h_, n_);
    const int32_t r2 = clamped_index(r.Y2, extent_.Y1, cell_h_, n_);
    for (int32_t c = c1; c <= c2; ++c) {
        for (int32_t w = r1; w <= r2; ++w) f(cell_index(c, w), point);
    }
}

// Decides which cells an object occupies. AddEnd, enter and take_out all go through here, and so
// agree as long as extent, cell size, margin and chunk_ stay the same. Besides the cell, f gets a
// point number: the point itself for points, the first point of the piece for lines.
template <class F> void clsSpatialIndexSearch::for_each_cell(int32_t number, F&& f) const {
    const int32_t count = count_of(size_t(number));
    const Point_Data* pts = points_of(number);
    const float e = extra_range_;
    switch (obj_type_) {
    case Kind_Point:
        for (int32_t i = 0; i < count; ++i) {
            const Point_Data& p = pts[i];
            if (extra_range_flag_) {
                for_each_rect_cell({p.X - e, p.Y - e, p.X + e, p.Y + e}, i, f);
            } else {
                int32_t col, row;
                if (cell_of(p.X, p.Y, col, row)) f(cell_index(col, row), i);
            }
        }
        break;
    case Kind_Line:
        if (chunk_ <= 0) break;
        // A piece ends on the point where the next one starts, so no segment falls between two
        // pieces. With chunk_ 50 a line of 120 points is filed as points 0 to 50, 50 to 100 and
        // 100 to 119.
        for (int32_t s = 0; s <= count - 1; s += chunk_) {
            const int32_t last = std::min(s + chunk_, count - 1);
            Rect_Data r = Get_Points_Rect(pts, s, last - s + 1);
            // Widened by the margin, the piece is entered in the cell of any query point that lies
            // within the margin of it. That is why the nearest-line query can look into a single
            // cell.
            for_each_rect_cell({r.X1 - e, r.Y1 - e, r.X2 + e, r.Y2 + e}, s, f);
        }
        break;
    case Kind_Rect:
        if (count >= 2) {
            const Rect_Data& r = rects_[size_t(number)];
            for_each_rect_cell({r.X1 - e, r.Y1 - e, r.X2 + e, r.Y2 + e}, 0, f);
        }
        break;
    default: break;
    }
}

// Files an object added after AddEnd. The grid is not changed for it, so a part outside the extent
// stays without a cell.
void clsSpatialIndexSearch::enter(int32_t number) {
    if (obj_type_ == Kind_Rect) return rect_enter(number);
    if (obj_type_ == Kind_Point && extra_range_flag_) return near_enter(number);
    for_each_cell(number, [&](size_t ci, int32_t point) {
        Cell& c = cells_[ci];
        if (c.Count == c.Room) {
            // Full: move the cell to the end of the entry array with room to grow.
            const uint32_t room = std::max<uint32_t>(6, 2 * c.Count);
            const uint32_t start = uint32_t(entries_.size());
            entries_.resize(entries_.size() + room);
            // The resize comes first because it may invalidate iterators. Source and target cannot
            // overlap, as the target starts at the former end of the array.
            std::copy_n(entries_.begin() + c.Start, c.Count, entries_.begin() + start);
            c.Start = start;
            c.Room = room;
        }
        // The new object has the highest number, so appending keeps the cell in object order.
        entries_[c.Start + c.Count++] = {number, point};
    });
}

void clsSpatialIndexSearch::take_out(int32_t number) {
    if (obj_type_ == Kind_Rect) return rect_take_out(number);
    if (obj_type_ == Kind_Point && extra_range_flag_) return;  // the queries skip removed objects
    // An object may have several entries in one cell. The cell is then visited once for each of
    // them, and each visit removes the first one left, so none remains. The cells can still be
    // worked out because the object's points stay stored.
    for_each_cell(number, [this, number](size_t ci, int32_t) {
        Cell& c = cells_[ci];
        SpatialIndex_Entry* first = entries_.data() + c.Start;
        SpatialIndex_Entry* last = first + c.Count;
        SpatialIndex_Entry* it =
            std::find_if(first, last, [number](const SpatialIndex_Entry& e) { return e.Object == number; });
        if (it == last) return;
        // Closing the gap, rather than filling it with the last entry, keeps the object order. The
        // place freed stays within Room and can be used again.
        std::copy(it + 1, last, it);
        --c.Count;
    });
}

// ---- queries -----------------------------------------------------------------

int32_t clsSpatialIndexSearch::GetSamePointNumber(float X, float Y, int32_t& PointNumber, int32_t& Tag) {
    // Returns the object number of a point with exactly these coordinates, -1 when there is none,
    // and 0 after a message when the call is refused.
    if (!check_kind(Kind_Point)) return 0;
    if (extra_range_flag_) {
        show_message(kMsgSameWithSize, false);
        return 0;
    }
    if (object_count_ == 0) return -1;
    const SpatialIndex_Entry* en;
    uint32_t count;
    // Equal coordinates always lead to the same cell, so no neighbouring cell has to be searched.
    if (!query_cell(X, Y, en, count)) return -1;
    // Entries lie in object order and within an object in point order, so among coinciding points
    // the lowest object number is returned.
    for (uint32_t k = 0; k < count; ++k) {
        const Point_Data& p = points_of(en[k].Object)[en[k].Point];
        if (p.X == X && p.Y == Y) {
            PointNumber = en[k].Point;
            Tag = objects_[size_t(en[k].Object)].Tag;
            return en[k].Object;
        }
    }
    return -1;
}

int32_t clsSpatialIndexSearch::GetSamePointNumberAlley(float X, float Y, std::vector<int32_t>& ObjNumber,
                                                       std::vector<int32_t>& PNumber, std::vector<int32_t>& Tags) {
    if (!check_kind(Kind_Point)) return 0;
    if (extra_range_flag_) {
        show_message(kMsgSameWithSize, false);
        return 0;
    }
    if (object_count_ == 0) return -1;
    const SpatialIndex_Entry* en;
    uint32_t count;
    if (!query_cell(X, Y, en, count)) return -1;
    // An empty cell leaves the three lists as they were, whereas a cell with points but no match
    // empties them. Callers should go by the returned number, not by the list sizes.
    if (count == 0) return 0;
    ObjNumber.clear();
    PNumber.clear();
    Tags.clear();
    for (uint32_t k = 0; k < count; ++k) {
        const Point_Data& p = points_of(en[k].Object)[en[k].Point];
        if (p.X == X && p.Y == Y) {
            ObjNumber.push_back(en[k].Object);
            PNumber.push_back(en[k].Point);
            Tags.push_back(objects_[size_t(en[k].Object)].Tag);
        }
    }
    return int32_t(ObjNumber.size());
}

int32_t clsSpatialIndexSearch::GetNearestLineNumber(float X, float Y, float BaseDistance, int32_t& PointNumber,
                                                    int32_t& Tag, float& Distance, float& NearestPX, float& NearestPY) {
    if (!check_kind(Kind_Line)) return 0;
    if (object_count_ == 0) return -1;
    const SpatialIndex_Entry* en;
    uint32_t count;
    if (!query_cell(X, Y, en, count)) return -1;
    // Pieces are filed only as far out as the margin, so a larger BaseDistance is cut to it;
    // beyond that, this cell may not list the nearest line.
    float best = std::min(extra_range_, BaseDistance);
    int32_t found = -1, found_i = 0;
    float fx = 0, fy = 0;
    for (uint32_t k = 0; k < count; ++k) {
        const Point_Data* pts = points_of(en[k].Object);
        // These are the bounds with which for_each_cell filed the piece. last is at most the
        // line's last point, so pts[i + 1] below always exists.
        const int32_t last = std::min(en[k].Point + chunk_, count_of(size_t(en[k].Object)) - 1);
        for (int32_t i = en[k].Point; i < last; ++i) {
            float nx, ny;
            const double d = Get_Point_Segment_Distance(X, Y, pts[i].X, pts[i].Y, pts[i + 1].X, pts[i + 1].Y, nx, ny);
            // The strict test lets the first of equally near segments win and leaves out a segment
            // exactly at the limit.
            if (d < best) {
                best = float(d);
                found = en[k].Object;
                found_i = i;
                fx = nx;
                fy = ny;
            }
        }
    }
    // The output arguments are written only when a segment was found.
    if (found >= 0) {
        PointNumber = found_i;
        Tag = objects_[size_t(found)].Tag;
        Distance = best;
        NearestPX = fx;
        NearestPY = fy;
    }
    return found;
}

// Lists all points that share the smallest distance from (X, Y), within both BaseDistance and the
// margin, in the order of adding. The lists stay untouched when the call is refused or the place
// lies outside the grid, and come back empty when the search ran and found nothing.
int32_t clsSpatialIndexSearch::GetNearestPointNumber(float X, float Y, float BaseDistance,
                                                     std::vector<int32_t>& Onumber, std::vector<int32_t>& PNumber,
                                                     std::vector<int32_t>& Tags, int32_t ExceptionNumber,
                                                     std::optional<int32_t> ExceptionTag) {
    if (!check_kind(Kind_Point)) return 0;
    if (!extra_range_flag_) {
        show_message(kMsgNearestWithoutSize, false);
        return 0;
    }
    if (object_count_ == 0) return 0;
    if (!near_query(X, Y, std::min(BaseDistance, extra_range_), ExceptionNumber, ExceptionTag)) return 0;
    Onumber.clear();
    PNumber.clear();
    for (const uint32_t id : near_found_) {
        const int32_t o = object_of_point(id);
        Onumber.push_back(o);
        // The position in points_ less the object's first position is the point number: position
        // 17 in an object starting at 15 is its point 2.
        PNumber.push_back(int32_t(id) - objects_[size_t(o)].First);
    }
    Tags.resize(Onumber.size());
    for (size_t k = 0; k < Onumber.size(); ++k) Tags[k] = objects_[size_t(Onumber[k])].Tag;
    return int32_t(Onumber.size());
}

// ---- points with a margin -----------------------------------------------------

bool clsSpatialIndexSearch::near_cells(const Point_Data& p, int32_t& c1, int32_t& c2, int32_t& r1, int32_t& r2,
                                       size_t& home, int32_t& reach) const {
    // Gives the range of cells that the point covers with its margin, the home cell it is filed
    // under, and how far the range goes from home. Home column 5 and row 3 with columns 4 to 5 and
    // rows 3 to 4 give a reach of 1. Points that are not finite, or whose margin misses the
    // extent, get no cell and are not found.
    if (!std::isfinite(p.X) || !std::isfinite(p.Y)) return false;
    if (!rect_cells({p.X, p.Y, p.X, p.Y}, c1, c2, r1, r2)) return false;
    // Clamped, so a point just outside the extent whose margin reaches into it is filed under a
    // border cell.
    const int32_t col = clamped_index(p.X, extent_.X1, cell_w_, n_);
    const int32_t row = clamped_index(p.Y, extent_.Y1, cell_h_, n_);
    home = cell_index(col, row);
    reach = std::max({std::abs(col - c1), std::abs(c2 - col), std::abs(row - r1), std::abs(r2 - row)});
    return true;
}

// Files each point once under its home cell instead of in every cell its margin covers. The ids of
// cell c run from near_start_[c] to near_start_[c + 1], and near_reach_ is the largest reach met,
// which tells a query how many cells around its own it must search.
void clsSpatialIndexSearch::near_pack() {
    const size_t cells = size_t(n_ + 1) * size_t(n_ + 1);
    near_start_.assign(cells + 1, 0);
    near_late_.clear();
    near_reach_ = 0;
    // Each point's cell, or none: cells are fewer than 2^32 - 1 (n is about
    // the root of the point count).
    constexpr uint32_t none = UINT32_MAX;
    std::vector<uint32_t> home_of;
    Reserve_For_Writing(home_of, points_.size());
    home_of.assign(points_.size(), none);
    int32_t c1, c2, r1, r2, reach;
    size_t home;
    // This runs to objects_.size() because near_enter can call it while object_count_ does not yet
    // include the newest object.
    for (size_t number = 0; number < objects_.size(); ++number) {
        const Stored_Object& o = objects_[number];
        if (o.Removed) continue;
        const int32_t count = count_of(number);
        for (int32_t k = 0; k < count; ++k) {
            const size_t id = size_t(o.First + k);
            if (!near_cells(points_[id], c1, c2, r1, r2, home, reach)) continue;
            home_of[id] = uint32_t(home);
            ++near_start_[home];
            near_reach_ = std::max(near_reach_, reach);
        }
    }
    // Each offset moves on to its cell's end, and back to its start as the
    // cell is filled from its end.
    uint32_t sum = 0;
    // Counts of 2, 0 and 3 become the ends 2, 2 and 5, and the filling below brings them down to
    // the starts 0, 2 and 2.
    for (size_t c = 0; c < cells; ++c) near_start_[c] = sum += near_start_[c];
    near_start_[cells] = sum;
    Reserve_For_Writing(near_ids_, sum);
    near_ids_.resize(sum);
    for (size_t id = home_of.size(); id-- > 0;)
        if (home_of[id] != none) near_ids_[--near_start_[home_of[id]]] = uint32_t(id);
    for (size_t c = 0; c < cells; ++c) {
        if (near_start_[c + 1] - near_start_[c] < 2) continue;
        // The order by X lets near_query find its band by binary search. near_cells has kept out
        // NaN, which would break the ordering; points of equal X may come in any order, as the
        // query sorts its result by id.
        std::sort(near_ids_.begin() + near_start_[c], near_ids_.begin() + near_start_[c + 1],
                  [this](uint32_t a, uint32_t b) { return points_[a].X < points_[b].X; });
    }
}

void clsSpatialIndexSearch::near_enter(int32_t number) {
    const Stored_Object& o = objects_[size_t(number)];
    const int32_t count = count_of(size_t(number));
    int32_t c1, c2, r1, r2, reach;
    size_t home;
    for (int32_t k = 0; k < count; ++k) {
        const uint32_t id = uint32_t(o.First + k);
        // A later point goes into an unsorted list, which leaves the packed arrays as they are.
        if (near_cells(points_[id], c1, c2, r1, r2, home, reach)) near_late_.push_back(id);
    }
    // The late points are checked one by one: past a share of the whole,
    // all are filed again (the grid stays as it is).
    if (near_late_.size() > 64 + points_.size() / 16) near_pack();
}

int32_t clsSpatialIndexSearch::object_of_point(uint32_t id) const {
    if (one_point_each_) return int32_t(id);
    // First never falls from one object to the next, so the owner is the last object whose First
    // is not above id. With the values 0, 3, 3, 7 and id 4 the search stops at index 3 and gives
    // object 2; object 1, which has no points, is passed over.
    const auto it = std::upper_bound(objects_.begin(), objects_.end(), id,
                                     [](uint32_t v, const Stored_Object& o) { return v < uint32_t(o.First); });
    return int32_t(it - objects_.begin()) - 1;
}

// Leaves in near_found_ the ids of the points at the smallest distance not above limit, ascending.
// False means that no search took place, true with an empty near_found_ that nothing was near
// enough.
bool clsSpatialIndexSearch::near_query(float X, float Y, float limit, int32_t ExceptionNumber,
                                       std::optional<int32_t> ExceptionTag) {
    if (!built_ || near_start_.empty()) return false;
    int32_t col, row;
    if (!cell_of(X, Y, col, row)) return false;
    near_found_.clear();
    float best = limit;
    // A point at a distance not above best lies within this of X (the
    // distance is rounded to float; the slack covers that).
    double band = double(best) * (1 + 1e-5);
    auto consider = [&](uint32_t id) {
        const Point_Data& p = points_[id];
        const float d = float(std::sqrt((double(X) - p.X) * (double(X) - p.X) + (double(Y) - p.Y) * (double(Y) - p.Y)));
        if (!(d <= best)) return;
        int32_t c1, c2, r1, r2, reach;
        size_t home;
        // A point counts only when its margin covers the query's cell, just as if it had been
        // entered in each cell it covers. The cheaper distance test has already turned most
        // candidates away before this.
        if (!near_cells(p, c1, c2, r1, r2, home, reach) || col < c1 || col > c2 || row < r1 || row > r2) return;
        const int32_t o = object_of_point(id);
        const Stored_Object& so = objects_[size_t(o)];
        // These have to be dropped before best is lowered, or a removed or excepted point would
        // hide the nearest one that counts.
        if (so.Removed || o == ExceptionNumber || (ExceptionTag && so.Tag == *ExceptionTag)) return;
        // A nearer point discards what was gathered so far, an equally near one joins it:
        // distances 5, 3, 3, 4 leave the two at 3.
        if (d < best) {
            near_found_.clear();
            best = d;
            band = double(best) * (1 + 1e-5);
        }
        near_found_.push_back(id);
    };
    const int32_t reach = near_reach_;
    const uint32_t* ids = near_ids_.data();
    // No point filed farther away than near_reach_ can cover the query's cell, so these cells
    // suffice.
    for (int32_t c = std::max(col - reach, 0); c <= std::min(col + reach, n_); ++c) {
        for (int32_t w = std::max(row - reach, 0); w <= std::min(row + reach, n_); ++w) {
            const size_t ci = cell_index(c, w);
            const uint32_t* first = ids + near_start_[ci];
            const uint32_t* last = ids + near_start_[ci + 1];
            if (first == last) continue;
            // Skips the points more than band to the left of X; the loop after it ends at the
            // first one more than band to the right. band is read anew at each step, since
            // consider may have narrowed it.
            first = std::partition_point(first, last, [&](uint32_t id) { return double(X) - points_[id].X > band; });
            for (; first < last && double(points_[*first].X) - double(X) <= band; ++first) consider(*first);
        }
    }
    // Late points are in no cell, so each one is checked, with the cheap test along X first.
    for (const uint32_t id : near_late_) {
        const double dx = double(X) - points_[id].X;
        if (dx <= band && -dx <= band) consider(id);
    }
    // The points were met cell by cell and then from the late list; sorting by id restores the
    // order of adding.
    std::sort(near_found_.begin(), near_found_.end());
    return true;
}

// ---- rectangles --------------------------------------------------------------

namespace {

// Marks in rect_slot_ for a rectangle filed nowhere and for one in the loose list. Other slots
// hold the level in the upper 32 bits and the entry's place in the lower ones, so entry 5 of level
// 2 is 2 << 32 | 5; levels are far too few to reach these marks.
constexpr uint64_t kNoSlot = ~uint64_t(0);
constexpr uint64_t kLooseSlot = kNoSlot - 1;

bool has_nan(const Rect_Data& r) {
    return std::isnan(r.X1) || std::isnan(r.Y1) || std::isnan(r.X2) || std::isnan(r.Y2);
}

// Whether the rectangle a and the window q touch, as the window query has
// always tested it (a coordinate that is not a number touches).
inline bool touches(const Rect_Data& a, const Rect_Data& q) {
    // The comparisons are strict, so rectangles that merely share an edge touch. The bitwise
    // operators evaluate all four tests without branching.
    return !((a.X1 > q.X2) | (a.Y1 > q.Y2) | (a.X2 < q.X1) | (a.Y2 < q.Y1));
}

}  // namespace

// The range of cells a rectangle occupies with its margin, or false when it has none. near_cells
// passes a point as a rectangle without size.
bool clsSpatialIndexSearch::rect_cells(const Rect_Data& r, int32_t& c1, int32_t& c2, int32_t& r1, int32_t& r2) const {
    const float e = extra_range_;
    const Rect_Data g{r.X1 - e, r.Y1 - e, r.X2 + e, r.Y2 + e};
    if (Check_Rect_Relation(g, extent_) == -1) return false;
    c1 = clamped_index(g.X1, extent_.X1, cell_w_, n_);
    c2 = clamped_index(g.X2, extent_.X1, cell_w_, n_);
    r1 = clamped_index(g.Y1, extent_.Y1, cell_h_, n_);
    r2 = clamped_index(g.Y2, extent_.Y1, cell_h_, n_);
    // A negative margin can turn a small rectangle inside out, and a NaN bound is clamped to 0;
    // either can leave an empty range.
    return c1 <= c2 && r1 <= r2;
}

// Files each rectangle once, in the block of its first cell (c1, r1), by a counting pass and a
// filling pass. Queries make up for the single entry by starting their scan Span cells earlier.
// All slots and the loose list are rebuilt.
void clsSpatialIndexSearch::rect_pack() {
    const size_t count = objects_.size();
    rect_levels_.clear();
    rect_loose_.clear();
    rect_slot_.assign(count, kNoSlot);
    // A touching rectangle shares a window cell, and lies in the scanned
    // blocks, only when the margin does not shrink it and no coordinate is
    // NaN; the others are checked one by one.
    rect_ordered_ = extra_range_ >= 0;
    // A span of -1 marks rectangles that go into no level: removed, without cells, or loose.
    std::vector<int32_t> span(count, -1), col(count), row(count);
    std::vector<uint32_t> histogram(size_t(n_) + 1, 0);
    uint32_t ordered = 0;
    for (size_t i = 0; i < count; ++i) {
        if (objects_[i].Removed) continue;
        const Rect_Data& r = rects_[i];
        int32_t c1, c2, r1, r2;
        if (!rect_cells(r, c1, c2, r1, r2)) continue;
        if (!rect_ordered_ || has_nan(r)) {
            rect_loose_.push_back(int32_t(i));
            rect_slot_[i] = kLooseSlot;
            continue;
        }
        span[i] = std::max(c2 - c1, r2 - r1);
        col[i] = c1;
        row[i] = r1;
        ++histogram[size_t(span[i])];
        ++ordered;
    }
    // Level 0 takes the spans of 99 in 100 rectangles; each larger span
    // goes to the level whose blocks are at least as wide.
    int32_t fine = 0;
    // Finds the smallest span that covers enough rectangles: of 500 it stops once 495 are counted.
    // With none counted the condition is false at once and fine stays 0.
    for (uint32_t sum = histogram[0]; sum < ordered - ordered / 100; sum += histogram[size_t(++fine)]) {}
    // With fine 2, a span of 3 goes to level 2 with blocks of 4 cells, and a span of 9 to level 4
    // with blocks of 16.
    auto level_of = [fine](int32_t s) {
        if (s <= fine) return 0;
        int32_t k = 1;
        while ((int64_t(1) << k) < s) ++k;
        return k;
    };
    rect_levels_.resize(size_t(level_of(n_)) + 1);
    for (size_t L = 0; L < rect_levels_.size(); ++L) {
        rect_levels_[L].Shift = int32_t(L);
        // Blocks along one axis for the cells 0 to n_: with n_ 10, level 2 has three, holding the
        // cells 0 to 3, 4 to 7 and 8 to 10.
        rect_levels_[L].Side = (n_ >> L) + 1;
    }
    for (size_t i = 0; i < count; ++i) {
        if (span[i] < 0) continue;
        // Keeps level and span in one number for the filling pass: span 9 in level 4 becomes 4 <<
        // 24 | 9.
        span[i] = level_of(span[i]) << 24 | span[i];  // spans are below 2^24: cells are fewer than 2^32
        Rect_Level& level = rect_levels_[size_t(span[i] >> 24)];
        if (level.Start.empty()) level.Start.assign(size_t(level.Side) * size_t(level.Side) + 1, 0);
        level.Span = std::max(level.Span, span[i] & 0xFFFFFF);
        // Counted one place further on, so that after the running sum Start[b] is where block b
        // begins.
        ++level.Start[size_t(col[i] >> level.Shift) * size_t(level.Side) + size_t(row[i] >> level.Shift) + 1];
    }
    for (Rect_Level& level : rect_levels_) {
        for (size_t b = 1; b < level.Start.size(); ++b) level.Start[b] += level.Start[b - 1];
        if (!level.Start.empty()) level.Entries.resize(level.Start.back());
    }
    // Filled in object order, so each block holds its rectangles in that
    // order; the offsets move on to the block ends as they are filled and
    // are shifted back after.
    for (size_t i = 0; i < count; ++i) {
        if (span[i] < 0) continue;
        const size_t L = size_t(span[i] >> 24);
        Rect_Level& level = rect_levels_[L];
        const uint32_t k =
            level.Start[size_t(col[i] >> level.Shift) * size_t(level.Side) + size_t(row[i] >> level.Shift)]++;
        // Rectangle and tag are copied beside the number so that a scan need not look up the
        // object. ChangeTagValue has to change these tags as well.
        level.Entries[k] = {rects_[i], int32_t(i), objects_[i].Tag};
        // The slot lets rect_take_out go straight to the entry.
        rect_slot_[i] = (uint64_t(L) << 32) | k;
    }
    for (Rect_Level& level : rect_levels_) {
        // A level without entries is left out, which also keeps the shift below from an empty
        // Start, whose size() - 1 would wrap around.
        if (level.Entries.empty()) {
            level.Start.clear();
            continue;
        }
        for (size_t b = level.Start.size() - 1; b > 0; --b) level.Start[b] = level.Start[b - 1];
        level.Start[0] = 0;
    }
}

// Passes f the entries that are not removed from all blocks that could hold a rectangle reaching
// the given cells. This is a coarse choice, so f must still test the rectangle itself.
template <class F> void clsSpatialIndexSearch::for_level_entries(const Rect_Level& level, int32_t c1, int32_t c2,
                                                                 int32_t r1, int32_t r2, F&& f) const {
    if (level.Entries.empty()) return;
    const size_t side = size_t(level.Side);
    // A rectangle starts at most Span cells before any cell it covers, so the scan begins that far
    // back. In level 4 with Span 9, a query at row 20 takes the blocks 11 >> 4 = 0 to 20 >> 4 = 1.
    const int32_t b1 = std::max(0, r1 - level.Span) >> level.Shift, b2 = r2 >> level.Shift;
    for (int32_t b = std::max(0, c1 - level.Span) >> level.Shift; b <= c2 >> level.Shift; ++b) {
        const uint32_t* start = level.Start.data() + size_t(b) * side;
        // The blocks of one column lie one after another by row, so the rows b1 to b2 form a
        // single run of entries.
        for (uint32_t k = start[b1]; k < start[b2 + 1]; ++k)
            if (level.Entries[k].Object >= 0) f(level.Entries[k]);
    }
}

// Puts a later rectangle into the loose list, because inserting it into a level would move the
// entries that other slots point to. One without cells keeps kNoSlot and is not found.
void clsSpatialIndexSearch::rect_enter(int32_t number) {
    // objects_ already holds the new object; it is the highest number, so
    // the loose list stays ascending.
    rect_slot_.resize(objects_.size(), kNoSlot);
    int32_t c1, c2, r1, r2;
    if (!rect_cells(rects_[size_t(number)], c1, c2, r1, r2)) return;
    rect_loose_.push_back(number);
    rect_slot_[size_t(number)] = kLooseSlot;
    // Loose rectangles are checked one by one: past a share of the whole,
    // all are filed again (the grid stays as it is).
    if (rect_loose_.size() > 64 + objects_.size() / 16) rect_pack();
}

void clsSpatialIndexSearch::rect_take_out(int32_t number) {
    const uint64_t slot = rect_slot_[size_t(number)];
    if (slot == kNoSlot) return;
    if (slot == kLooseSlot) {
        // The binary search relies on the loose list being ascending, which erasing keeps.
        const auto it = std::lower_bound(rect_loose_.begin(), rect_loose_.end(), number);
        if (it != rect_loose_.end() && *it == number) rect_loose_.erase(it);
    } else {
        // The entry stays in its place with the number -1, so that offsets and other slots remain
        // right. Scans skip it, and the next rect_pack leaves it out.
        rect_levels_[size_t(slot >> 32)].Entries[size_t(slot & 0xFFFFFFFFu)].Object = -1;
    }
    rect_slot_[size_t(number)] = kNoSlot;
}

int32_t clsSpatialIndexSearch::GetRectIn(float X, float Y, std::vector<int32_t>& Onumber, std::vector<int32_t>& Tags) {
    if (!check_kind(Kind_Rect)) return 0;
    if (object_count_ == 0 || !built_) return 0;
    int32_t col, row;
    // Outside the grid the lists keep what they held before, and only the returned 0 says that
    // nothing was found.
    if (!cell_of(X, Y, col, row)) return 0;
    Onumber.clear();
    Tags.clear();
    // Every rectangle holding the point and entered into its cell, in
    // object order.
    hits_.clear();
    for (const Rect_Level& level : rect_levels_) {
        for_level_entries(level, col, col, row, row, [&](const Rect_Entry& re) {
            if (Check_Point_in_Rect(X, Y, 0, re.Rect)) hits_.push_back({uint32_t(re.Object), re.Tag});
        });
    }
    for (int32_t o : rect_loose_) {
        int32_t c1, c2, r1, r2;
        const Rect_Data& r = rects_[size_t(o)];
        // No block scan has narrowed the loose rectangles down, so the cell test is made here and
        // they answer as filed ones do.
        if (rect_cells(r, c1, c2, r1, r2) && col >= c1 && col <= c2 && row >= r1 && row <= r2 &&
            Check_Point_in_Rect(X, Y, 0, r))
            hits_.push_back({uint32_t(o), objects_[size_t(o)].Tag});
    }
    // A rectangle is either in one level or in the loose list, so no number occurs twice and the
    // order is fully determined.
    std::sort(hits_.begin(), hits_.end(), [](const Rect_Hit& a, const Rect_Hit& b) { return a.Key < b.Key; });
    for (const Rect_Hit& h : hits_) {
        Onumber.push_back(int32_t(uint32_t(h.Key)));
        Tags.push_back(h.Tag);
    }
    return int32_t(Onumber.size());
}

// Builds the sort key from the first window cell the rectangle occupies and its number. For a
// window starting at column 5, row 6, a rectangle starting at column 3, row 8 is keyed under
// column 5, row 8. The first cell must come out as in rect_cells, or filed and loose rectangles
// would not merge in one order.
uint64_t clsSpatialIndexSearch::rect_key_in(const Rect_Data& r, int32_t object, int32_t c1, int32_t r1) const {
    const float e = extra_range_;
    const int32_t col = clamped_index(r.X1 - e, extent_.X1, cell_w_, n_);
    const int32_t row = clamped_index(r.Y1 - e, extent_.Y1, cell_h_, n_);
    return rect_key(std::max(c1, col), std::max(r1, row), object);
}

namespace {

// Sorts a few hits by key, in place.
void sort_hits(std::vector<uint64_t>& keys, std::vector<int32_t>& tags, size_t from, size_t to) {
    // Longer ranges go through pairs and std::sort; short ones are sorted by insertion, moving
    // both arrays in step without an allocation. Keys contain the object number, so tags never
    // decide the order.
    if (to - from > 24) {
        std::vector<std::pair<uint64_t, int32_t>> v;
        for (size_t k = from; k < to; ++k) v.emplace_back(keys[k], tags[k]);
        std::sort(v.begin(), v.end());
        for (size_t k = from; k < to; ++k) keys[k] = v[k - from].first, tags[k] = v[k - from].second;
        return;
    }
    for (size_t k = from + 1; k < to; ++k) {
        const uint64_t key = keys[k];
        const int32_t tag = tags[k];
        size_t j = k;
        for (; j > from && keys[j - 1] > key; --j) keys[j] = keys[j - 1], tags[j] = tags[j - 1];
        keys[j] = key, tags[j] = tag;
    }
}

}  // namespace

// Lists the rectangles touching the window spanned by the two points. The lists keep their content
// when the kind is wrong, nothing is built or the window misses the extent. Otherwise they are
// overwritten in place and may be longer than the result until the last resize.
int32_t clsSpatialIndexSearch::GetRectCross(const Point_Data& P1, const Point_Data& P2, std::vector<int32_t>& Onumber,
                                            std::vector<int32_t>& Tags) {
    if (!check_kind(Kind_Rect)) return 0;
    if (object_count_ == 0 || !built_) return 0;
    const Rect_Data q = Get_Rect_of_Two_Points(P1, P2);
    if (Check_Rect_Relation(q, extent_) == -1) return 0;
    const int32_t c1 = clamped_index(q.X1, extent_.X1, cell_w_, n_);
    const int32_t c2 = clamped_index(q.X2, extent_.X1, cell_w_, n_);
    const int32_t r1 = clamped_index(q.Y1, extent_.Y1, cell_h_, n_);
    const int32_t r2 = clamped_index(q.Y2, extent_.Y1, cell_h_, n_);
    // Each rectangle touching the window is listed once, at the first
    // window cell of its cells in the visit (columns, rows within), and
    // within a cell in object order: the order of rect_key.  Level 0
    // answers in that order as it goes: the window's first column with the
    // rectangles reaching into it from the left, then per column its first
    // row with those reaching up into it, then the rest of the column,
    // whose cells hold their rectangles in that order already.
    size_t found = 0;
    // A window with a bound that is not a number can span no cell at all.
    const bool cells = c1 <= c2 && r1 <= r2;
    if (cells && !rect_levels_.empty() && !rect_levels_[0].Entries.empty()) {
        const Rect_Level& level = rect_levels_[0];
        const uint32_t* starts = level.Start.data();
        const Rect_Entry* entries = level.Entries.data();
        const size_t side = size_t(level.Side);
        // In level 0 a block is a single cell, so the offsets can be read by cell, and none of its
        // rectangles starts more than this many cells before a cell it covers.
        const int32_t reach = level.Span;
        const int32_t row0 = std::max(0, r1 - reach);
        // The entries of each column are fetched ahead, their offsets first,
        // so that the memory waits overlap.
        for (int32_t col = std::max(0, c1 - reach); col <= c2; ++col) {
            __builtin_prefetch(starts + size_t(col) * side + size_t(row0));
            __builtin_prefetch(starts + size_t(col) * side + size_t(r2) + 1);
        }
        for (int32_t col = std::max(0, c1 - reach); col <= c2; ++col) {
            const uint32_t* cs = starts + size_t(col) * side;
            const char* p = reinterpret_cast<const char*>(entries + cs[row0]);
            const char* e = reinterpret_cast<const char*>(entries + cs[r2 + 1]);
            for (; p < e; p += 64) __builtin_prefetch(p);
        }
        // Makes room ahead so that the loops can write without checking: 10 found and 20 more to
        // come grow the lists to 60. Pointers into the lists must be taken after this call, which
        // may move them.
        auto room = [&](size_t more) {
            if (Onumber.size() < found + more) {
                Onumber.resize(2 * (found + more));
                Tags.resize(Onumber.size());
            }
        };
        // The first column and the first rows: sorted by their keys.
        std::vector<uint64_t>& keys = sort_keys_;
        std::vector<int32_t>& key_tags = sort_tags_;
        keys.clear(), key_tags.clear();
        // All rectangles starting in or before column c1 are first seen in that column, whatever
        // column they start in, so only a sort by key brings them into order.
        for (int32_t col = std::max(0, c1 - reach); col <= c1; ++col) {
            const uint32_t* cs = starts + size_t(col) * side;
            for (uint32_t k = cs[row0]; k < cs[r2 + 1]; ++k) {
                const Rect_Entry& re = entries[k];
                if (re.Object >= 0 && touches(re.Rect, q)) {
                    keys.push_back(rect_key_in(re.Rect, re.Object, c1, r1));
                    key_tags.push_back(re.Tag);
                }
            }
        }
        sort_hits(keys, key_tags, 0, keys.size());
        room(keys.size());
        for (size_t k = 0; k < keys.size(); ++k)
            Onumber[found] = int32_t(uint32_t(keys[k])), Tags[found++] = key_tags[k];
        for (int32_t col = c1 + 1; col <= c2; ++col) {
            const uint32_t* cs = starts + size_t(col) * side;
            // The first row: those below reach up into it; by object.
            const uint32_t b = cs[row0], m = cs[r1 + 1], end = cs[r2 + 1];
            // Room for each entry of the column, not just for the hits, because the loops below
            // write an entry before testing it.
            room(end - b);
            int32_t* on = Onumber.data();
            int32_t* tg = Tags.data();
            const size_t first = found;
            for (uint32_t k = b; k < m; ++k) {
                const Rect_Entry& re = entries[k];
                on[found] = re.Object;
                tg[found] = re.Tag;
                // An entry that fails the test is not counted, and the next one overwrites it.
                found += touches(re.Rect, q) & (re.Object >= 0);
            }
            // When r1 equals row0 these entries come from a single cell, which holds them in
            // object order already.
            if (found - first > 1 && r1 > row0) {
                for (size_t k = first + 1; k < found; ++k) {
                    const int32_t o = on[k], t = tg[k];
                    size_t j = k;
                    for (; j > first && on[j - 1] > o; --j) on[j] = on[j - 1], tg[j] = tg[j - 1];
                    on[j] = o, tg[j] = t;
                }
            }
            // The rest of the column, written out and kept or not by the
            // test, without a branch.
            for (uint32_t k = m; k < end; ++k) {
                const Rect_Entry& re = entries[k];
                on[found] = re.Object;
                tg[found] = re.Tag;
                found += touches(re.Rect, q) & (re.Object >= 0);
            }
        }
    }
    // The other levels and the loose rectangles, sorted by key, then merged in.
    std::vector<Rect_Hit>& extra = hits_;
    extra.clear();
    for (size_t L = 1; cells && L < rect_levels_.size(); ++L) {
        for_level_entries(rect_levels_[L], c1, c2, r1, r2, [&](const Rect_Entry& re) {
            if (touches(re.Rect, q)) extra.push_back({rect_key_in(re.Rect, re.Object, c1, r1), re.Tag});
        });
    }
    for (size_t k = 0; cells && k < rect_loose_.size(); ++k) {
        const int32_t o = rect_loose_[k];
        int32_t a1, a2, b1, b2;
        const Rect_Data& r = rects_[size_t(o)];
        // The cell ranges must overlap as well, which for filed rectangles follows from the blocks
        // scanned.
        if (rect_cells(r, a1, a2, b1, b2) && a2 >= c1 && a1 <= c2 && b2 >= r1 && b1 <= r2 && touches(r, q))
            extra.push_back({rect_key(std::max(c1, a1), std::max(r1, b1), o), objects_[size_t(o)].Tag});
    }
    // Without hits from other levels or the loose list, the answer of level 0 stands as it is and
    // the merge is saved.
    if (!extra.empty()) {
        auto by_key = [](const Rect_Hit& a, const Rect_Hit& b) { return a.Key < b.Key; };
        std::sort(extra.begin(), extra.end(), by_key);
        // Level 0's answers are in key order already.
        std::vector<Rect_Hit>& mine = hits2_;
        mine.resize(found);
        // Level 0 kept only numbers and tags, so the keys for the merge are worked out again from
        // rects_.
        for (size_t k = 0; k < found; ++k)
            mine[k] = {rect_key_in(rects_[size_t(Onumber[k])], Onumber[k], c1, r1), Tags[k]};
        std::vector<Rect_Hit> merged(found + extra.size());
        // No rectangle is in both inputs, as each is filed in one place, so the merged list has no
        // duplicates.
        std::merge(mine.begin(), mine.end(), extra.begin(), extra.end(), merged.begin(), by_key);
        found = merged.size();
        Onumber.resize(found);
        Tags.resize(found);
        for (size_t k = 0; k < found; ++k) Onumber[k] = int32_t(uint32_t(merged[k].Key)), Tags[k] = merged[k].Tag;
    }
    // Cuts off the spare room that the lists were given in advance.
    Onumber.resize(found);
    Tags.resize(found);
    return int32_t(found);
}

// ---- removing and retagging ----------------------------------------------------

void clsSpatialIndexSearch::RemoveObject(int32_t Number) {
    // Unknown numbers and repeated removals are ignored. The object keeps its place in objects_,
    // so the numbers of the others do not shift.
    if (Number < 0 || Number >= object_count_) return;
    Stored_Object& o = objects_[size_t(Number)];
    if (o.Removed) return;
    o.Removed = true;
    // Before AddEnd nothing is filed yet and the mark alone is enough, since building skips
    // removed objects.
    if (built_) take_out(Number);
}

void clsSpatialIndexSearch::RemoveObject_byTag(int32_t TagNumber) {
    for (int32_t i = 0; i < object_count_; ++i) {
        // Tags need not be unique, so the search goes on after a hit.
        if (!objects_[size_t(i)].Removed && objects_[size_t(i)].Tag == TagNumber) RemoveObject(i);
    }
}

// Adds ChangeValue to the tags within the range, whose bounds are included and may come in either
// order; removed objects change too. With 1 and the range 9 to 5, the tags 5 to 9 become 6 to 10.
void clsSpatialIndexSearch::ChangeTagValue(int32_t ChangeValue, int32_t StartRangeValue, int32_t LastRangeValue) {
    const int32_t lo = std::min(StartRangeValue, LastRangeValue);
    const int32_t hi = std::max(StartRangeValue, LastRangeValue);
    for (auto& o : objects_) {
        if (o.Tag >= lo && o.Tag <= hi) o.Tag += ChangeValue;
    }
    // The copies beside the rectangle entries change alike.
    for (Rect_Level& level : rect_levels_) {
        for (Rect_Entry& re : level.Entries) {
            // The copies hold the same old values as the objects and pass through the same test,
            // so both stay equal.
            if (re.Tag >= lo && re.Tag <= hi) re.Tag += ChangeValue;
        }
    }
}
