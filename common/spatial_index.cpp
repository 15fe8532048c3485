#include "common/spatial_index.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace {

SpatialIndex_Message_Handler& message_handler() {
    static SpatialIndex_Message_Handler handler;
    return handler;
}

void show_message(const std::string& text, bool exclamation) {
    if (message_handler()) {
        message_handler()(text, exclamation);
    } else {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
}

const char* const kMsgPointsOnly = "点以外はできません。";
const char* const kMsgLinesOnly = "線以外はできません。";
const char* const kMsgRectsOnly = "四角以外はできません。";
const char* const kMsgSameWithSize = "GetSamePointNumberは大きさのあるポイントには実装されていません。";
const char* const kMsgNearestWithoutSize = "GetSamePointNumberは大きさのないポイントには実装されていません。";

// Cell index along one axis, Int((v - origin) / size), clamped into 0..n.
int32_t clamped_index(float v, float origin, float size, int32_t n) {
    const float f = std::floor((v - origin) / size);
    if (!(f >= 0)) return 0;  // also NaN
    if (f > float(n)) return n;
    return int32_t(f);
}

}  // namespace

void Set_SpatialIndex_Message_Handler(SpatialIndex_Message_Handler handler) { message_handler() = std::move(handler); }

// ---- building ----------------------------------------------------------------

void clsSpatialIndexSearch::Init(int32_t ObjType, bool ExtraRangeFlag, float X1, float Y1, float x2, float y2,
                                 float ExtraRange_Size) {
    obj_type_ = ObjType;
    object_count_ = 0;
    objects_.clear();
    objects_.reserve(101);
    points_.clear();
    rects_.clear();
    extra_range_ = ExtraRange_Size;
    extra_range_flag_ = ExtraRangeFlag;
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

void clsSpatialIndexSearch::AddEnd() {
    if (object_count_ == 0) return;
    const int64_t total = int64_t(points_.size());

    const double root = std::sqrt(double(total));
    int64_t n = 0;
    switch (obj_type_) {
    case Kind_Point:
        n = int64_t(std::floor(root));
        if (extra_range_ == 0) n *= 2;
        break;
    case Kind_Line:
        n = int64_t(std::floor(root / 8));
        chunk_ = int32_t(std::max<int64_t>(total / object_count_, 50));
        break;
    default: n = int64_t(std::floor(root)); break;
    }
    n_ = int32_t(std::max<int64_t>(n, 2));

    if (!fixed_extent_) {
        // Objects without any point leave the extent at the origin.
        Rect_Data r;
        if (!points_.empty()) {
            r = {points_[0].X, points_[0].Y, points_[0].X, points_[0].Y};
            for (const Point_Data& p : points_) Extend_Rect_by_Point(p.X, p.Y, r);
        }
        extent_ = {r.X1 - extra_range_, r.Y1 - extra_range_, r.X2 + extra_range_, r.Y2 + extra_range_};
    }

    cell_w_ = extent_.X2 == extent_.X1 ? 1.0f : (extent_.X2 - extent_.X1) / float(n_);
    cell_h_ = extent_.Y2 == extent_.Y1 ? 1.0f : (extent_.Y2 - extent_.Y1) / float(n_);
    // A cell size that is not a positive finite number (coordinates beyond
    // the float range, or an extent given with swapped bounds) falls back to 1.
    if (!(cell_w_ > 0) || !std::isfinite(cell_w_)) cell_w_ = 1;
    if (!(cell_h_ > 0) || !std::isfinite(cell_h_)) cell_h_ = 1;
    extra_range_ = std::min(extra_range_, std::min(cell_w_, cell_h_));

    // The cells in one array: count the entries of each cell, lay the cells
    // out one after the other, then fill them in object order.
    cells_.assign(size_t(n_ + 1) * size_t(n_ + 1), Cell{});
    for (int32_t i = 0; i < object_count_; ++i) {
        if (!objects_[size_t(i)].Removed) for_each_cell(i, [this](size_t c, int32_t) { ++cells_[c].Count; });
    }
    uint32_t start = 0;
    for (Cell& c : cells_) {
        c.Start = c.Room = start;  // Room holds the fill position until all are placed
        start += c.Count;
    }
    entries_.assign(start, SpatialIndex_Entry{});
    rect_entries_.assign(obj_type_ == Kind_Rect ? start : 0, Rect_Entry{});
    for (int32_t i = 0; i < object_count_; ++i) {
        if (objects_[size_t(i)].Removed) continue;
        for_each_cell(i, [&](size_t c, int32_t point) {
            const uint32_t k = cells_[c].Room++;
            entries_[k] = {i, point};
            if (obj_type_ == Kind_Rect) rect_entries_[k] = rect_entry(i, c);
        });
    }
    for (Cell& c : cells_) c.Room = c.Count;
    built_ = true;
    packed_ = true;
}

void clsSpatialIndexSearch::Refresh() {
    fixed_extent_ = false;
    AddEnd();
}

// ---- adding ------------------------------------------------------------------

bool clsSpatialIndexSearch::check_kind(int32_t kind) {
    if (obj_type_ == kind) return true;
    show_message(kind == Kind_Point ? kMsgPointsOnly : kind == Kind_Line ? kMsgLinesOnly : kMsgRectsOnly, true);
    return false;
}

void clsSpatialIndexSearch::add_object(int32_t kind, int32_t n, const Point_Data* P, int32_t Tag) {
    if (!check_kind(kind)) return;
    Stored_Object o;
    o.First = int32_t(points_.size());
    o.Count = std::max(n, 0);
    o.Tag = Tag;
    points_.insert(points_.end(), P, P + o.Count);
    objects_.push_back(o);
    if (kind == Kind_Rect) rects_.push_back(Get_Rect_of_Two_Points(P[0], P[1]));
    if (built_) enter(object_count_);
    ++object_count_;
}

SpatialIndex_Object clsSpatialIndexSearch::Object(int32_t number) const {
    const Stored_Object& o = objects_[size_t(number)];
    return {o.Count, points_of(number), o.Tag, o.Removed};
}

void clsSpatialIndexSearch::AddPointObject(int32_t n, const Point_Data* P, int32_t Tag) {
    add_object(Kind_Point, n, P, Tag);
}

void clsSpatialIndexSearch::AddPointObject(const std::vector<Point_Data>& P, int32_t Tag) {
    add_object(Kind_Point, int32_t(P.size()), P.data(), Tag);
}

void clsSpatialIndexSearch::AddTwoPoints(const Point_Data& P1, const Point_Data& P2, int32_t Tag) {
    const Point_Data p[2] = {P1, P2};
    add_object(Kind_Point, 2, p, Tag);
}

void clsSpatialIndexSearch::AddPoint(const Point_Data& P, int32_t Tag) { add_object(Kind_Point, 1, &P, Tag); }

void clsSpatialIndexSearch::AddPoints_Each(int32_t n, const Point_Data* P, int32_t Tag) {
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
    const float c = std::floor((X - extent_.X1) / cell_w_);
    const float r = std::floor((Y - extent_.Y1) / cell_h_);
    if (!(c >= 0 && c <= float(n_) && r >= 0 && r <= float(n_))) return false;
    col = int32_t(c);
    row = int32_t(r);
    return true;
}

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
    if (Check_Rect_Relation(r, extent_) == -1) return;
    const int32_t c1 = clamped_index(r.X1, extent_.X1, cell_w_, n_);
    const int32_t c2 = clamped_index(r.X2, extent_.X1, cell_w_, n_);
    const int32_t r1 = clamped_index(r.Y1, extent_.Y1, cell_h_, n_);
    const int32_t r2 = clamped_index(r.Y2, extent_.Y1, cell_h_, n_);
    for (int32_t c = c1; c <= c2; ++c) {
        for (int32_t w = r1; w <= r2; ++w) f(cell_index(c, w), point);
    }
}

template <class F> void clsSpatialIndexSearch::for_each_cell(int32_t number, F&& f) const {
    const Stored_Object& o = objects_[size_t(number)];
    const Point_Data* pts = points_of(number);
    const float e = extra_range_;
    switch (obj_type_) {
    case Kind_Point:
        for (int32_t i = 0; i < o.Count; ++i) {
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
        for (int32_t s = 0; s <= o.Count - 1; s += chunk_) {
            const int32_t last = std::min(s + chunk_, o.Count - 1);
            Rect_Data r = Get_Points_Rect(pts, s, last - s + 1);
            for_each_rect_cell({r.X1 - e, r.Y1 - e, r.X2 + e, r.Y2 + e}, s, f);
        }
        break;
    case Kind_Rect:
        if (o.Count >= 2) {
            const Rect_Data& r = rects_[size_t(number)];
            for_each_rect_cell({r.X1 - e, r.Y1 - e, r.X2 + e, r.Y2 + e}, 0, f);
        }
        break;
    default: break;
    }
}

clsSpatialIndexSearch::Rect_Entry clsSpatialIndexSearch::rect_entry(int32_t number, size_t cell) const {
    Rect_Entry re;
    re.Rect = rects_[size_t(number)];
    re.Object = number;
    re.Tag = objects_[size_t(number)].Tag;
    const float e = extra_range_;
    const size_t side = size_t(n_) + 1;
    re.First_Col = cell / side == size_t(clamped_index(re.Rect.X1 - e, extent_.X1, cell_w_, n_));
    re.First_Row = cell % side == size_t(clamped_index(re.Rect.Y1 - e, extent_.Y1, cell_h_, n_));
    return re;
}

void clsSpatialIndexSearch::enter(int32_t number) {
    const bool rect = obj_type_ == Kind_Rect;
    packed_ = false;
    for_each_cell(number, [&](size_t ci, int32_t point) {
        Cell& c = cells_[ci];
        if (c.Count == c.Room) {
            // Full: move the cell to the end of the entry array with room to grow.
            const uint32_t room = std::max<uint32_t>(6, 2 * c.Count);
            const uint32_t start = uint32_t(entries_.size());
            entries_.resize(entries_.size() + room);
            std::copy_n(entries_.begin() + c.Start, c.Count, entries_.begin() + start);
            if (rect) {
                rect_entries_.resize(entries_.size());
                std::copy_n(rect_entries_.begin() + c.Start, c.Count, rect_entries_.begin() + start);
            }
            c.Start = start;
            c.Room = room;
        }
        if (rect) rect_entries_[c.Start + c.Count] = rect_entry(number, ci);
        entries_[c.Start + c.Count++] = {number, point};
    });
}

void clsSpatialIndexSearch::take_out(int32_t number) {
    packed_ = false;
    for_each_cell(number, [this, number](size_t ci, int32_t) {
        Cell& c = cells_[ci];
        SpatialIndex_Entry* first = entries_.data() + c.Start;
        SpatialIndex_Entry* last = first + c.Count;
        SpatialIndex_Entry* it =
            std::find_if(first, last, [number](const SpatialIndex_Entry& e) { return e.Object == number; });
        if (it == last) return;
        std::copy(it + 1, last, it);
        if (obj_type_ == Kind_Rect) {
            Rect_Entry* r = rect_entries_.data() + (it - entries_.data());
            std::copy(r + 1, rect_entries_.data() + (last - entries_.data()), r);
        }
        --c.Count;
    });
}

// ---- queries -----------------------------------------------------------------

int32_t clsSpatialIndexSearch::GetSamePointNumber(float X, float Y, int32_t& PointNumber, int32_t& Tag) {
    if (!check_kind(Kind_Point)) return 0;
    if (extra_range_flag_) {
        show_message(kMsgSameWithSize, false);
        return 0;
    }
    if (object_count_ == 0) return -1;
    const SpatialIndex_Entry* en;
    uint32_t count;
    if (!query_cell(X, Y, en, count)) return -1;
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
    float best = std::min(extra_range_, BaseDistance);
    int32_t found = -1, found_i = 0;
    float fx = 0, fy = 0;
    for (uint32_t k = 0; k < count; ++k) {
        const Point_Data* pts = points_of(en[k].Object);
        const int32_t last = std::min(en[k].Point + chunk_, objects_[size_t(en[k].Object)].Count - 1);
        for (int32_t i = en[k].Point; i < last; ++i) {
            float nx, ny;
            const double d = Get_Point_Segment_Distance(X, Y, pts[i].X, pts[i].Y, pts[i + 1].X, pts[i + 1].Y, nx, ny);
            if (d < best) {
                best = float(d);
                found = en[k].Object;
                found_i = i;
                fx = nx;
                fy = ny;
            }
        }
    }
    if (found >= 0) {
        PointNumber = found_i;
        Tag = objects_[size_t(found)].Tag;
        Distance = best;
        NearestPX = fx;
        NearestPY = fy;
    }
    return found;
}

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
    const SpatialIndex_Entry* en;
    uint32_t count;
    if (!query_cell(X, Y, en, count)) return 0;
    float best = std::min(BaseDistance, extra_range_);
    float last = best - 1;
    Onumber.clear();
    PNumber.clear();
    for (uint32_t k = 0; k < count; ++k) {
        const int32_t o = en[k].Object;
        if (o == ExceptionNumber) continue;
        if (ExceptionTag && objects_[size_t(o)].Tag == *ExceptionTag) continue;
        const Point_Data& p = points_of(o)[en[k].Point];
        const float d = float(std::sqrt((double(X) - p.X) * (double(X) - p.X) + (double(Y) - p.Y) * (double(Y) - p.Y)));
        if (d <= best) {
            if (d != last) {
                Onumber.clear();
                PNumber.clear();
            }
            Onumber.push_back(o);
            PNumber.push_back(en[k].Point);
            best = d;
            last = d;
        }
    }
    Tags.resize(Onumber.size());
    for (size_t k = 0; k < Onumber.size(); ++k) Tags[k] = objects_[size_t(Onumber[k])].Tag;
    return int32_t(Onumber.size());
}

int32_t clsSpatialIndexSearch::GetRectIn(float X, float Y, std::vector<int32_t>& Onumber, std::vector<int32_t>& Tags) {
    if (!check_kind(Kind_Rect)) return 0;
    if (object_count_ == 0) return 0;
    const SpatialIndex_Entry* en;
    uint32_t count;
    if (!query_cell(X, Y, en, count)) return 0;
    Onumber.clear();
    Tags.clear();
    const Rect_Entry* re = rect_entries_.data() + (en - entries_.data());
    for (uint32_t k = 0; k < count; ++k) {
        if (Check_Point_in_Rect(X, Y, 0, re[k].Rect)) {
            Onumber.push_back(en[k].Object);
            Tags.push_back(re[k].Tag);
        }
    }
    return int32_t(Onumber.size());
}

int32_t clsSpatialIndexSearch::GetRectCross(const Point_Data& P1, const Point_Data& P2, std::vector<int32_t>& Onumber,
                                            std::vector<int32_t>& Tags) {
    if (!check_kind(Kind_Rect)) return 0;
    if (object_count_ == 0 || !built_ || cells_.empty()) return 0;
    const Rect_Data q = Get_Rect_of_Two_Points(P1, P2);
    if (Check_Rect_Relation(q, extent_) == -1) return 0;
    const int32_t c1 = clamped_index(q.X1, extent_.X1, cell_w_, n_);
    const int32_t c2 = clamped_index(q.X2, extent_.X1, cell_w_, n_);
    const int32_t r1 = clamped_index(q.Y1, extent_.Y1, cell_h_, n_);
    const int32_t r2 = clamped_index(q.Y2, extent_.Y1, cell_h_, n_);
    // Cells are visited column by column; a rectangle is listed in the
    // first of its cells the visit reaches, its own first cell unless that
    // lies before the window's first column or row, so each once, in the
    // order of that first visit.  Every entry is written out and kept or not
    // by the tests, without a branch.
    const Cell* cells = cells_.data();
    const Rect_Entry* rect_entries = rect_entries_.data();
    const size_t side = size_t(n_) + 1;
    size_t found = 0;
    // Reads the entries [begin, end) of column col; those before row_end lie
    // in the window's first row.
    auto scan = [&](int32_t col, uint32_t begin, uint32_t row_end, uint32_t end) {
        if (Onumber.size() < found + (end - begin)) {
            Onumber.resize(2 * (found + (end - begin)));
            Tags.resize(Onumber.size());
        }
        int32_t* on = Onumber.data();
        int32_t* tg = Tags.data();
        const bool first_col = col == c1;
        for (uint32_t k = begin; k < end; ++k) {
            const Rect_Entry& re = rect_entries[k];
            const bool first = (first_col | re.First_Col) & ((k < row_end) | re.First_Row);
            const bool touches =
                !((re.Rect.X1 > q.X2) | (re.Rect.Y1 > q.Y2) | (re.Rect.X2 < q.X1) | (re.Rect.Y2 < q.Y1));
            on[found] = re.Object;
            tg[found] = re.Tag;
            found += first & touches;
        }
    };
    if (packed_) {
        // The columns' entries are fetched ahead all at once, their cells
        // first, so that the memory waits overlap.
        for (int32_t col = c1; col <= c2; ++col) {
            __builtin_prefetch(cells + size_t(col) * side + r1);
            __builtin_prefetch(cells + size_t(col) * side + r2);
        }
        for (int32_t col = c1; col <= c2; ++col) {
            const Cell* column = cells + size_t(col) * side;
            const char* p = reinterpret_cast<const char*>(rect_entries + column[r1].Start);
            const char* e = reinterpret_cast<const char*>(rect_entries + column[r2].Start + column[r2].Count);
            for (; p < e; p += 64) __builtin_prefetch(p);
        }
    }
    for (int32_t col = c1; col <= c2; ++col) {
        const Cell* column = cells + size_t(col) * side;
        if (packed_) {
            // As built, the entries of a column's cells follow each other.
            scan(col, column[r1].Start, column[r1].Start + column[r1].Count, column[r2].Start + column[r2].Count);
        } else {
            for (int32_t row = r1; row <= r2; ++row) {
                const Cell& c = column[row];
                scan(col, c.Start, row == r1 ? c.Start + c.Count : c.Start, c.Start + c.Count);
            }
        }
    }
    Onumber.resize(found);
    Tags.resize(found);
    return int32_t(Onumber.size());
}

// ---- removing and retagging ----------------------------------------------------

void clsSpatialIndexSearch::RemoveObject(int32_t Number) {
    if (Number < 0 || Number >= object_count_) return;
    Stored_Object& o = objects_[size_t(Number)];
    if (o.Removed) return;
    o.Removed = true;
    if (built_ && !cells_.empty()) take_out(Number);
}

void clsSpatialIndexSearch::RemoveObject_byTag(int32_t TagNumber) {
    for (int32_t i = 0; i < object_count_; ++i) {
        if (!objects_[size_t(i)].Removed && objects_[size_t(i)].Tag == TagNumber) RemoveObject(i);
    }
}

void clsSpatialIndexSearch::ChangeTagValue(int32_t ChangeValue, int32_t StartRangeValue, int32_t LastRangeValue) {
    const int32_t lo = std::min(StartRangeValue, LastRangeValue);
    const int32_t hi = std::max(StartRangeValue, LastRangeValue);
    for (auto& o : objects_) {
        if (o.Tag >= lo && o.Tag <= hi) o.Tag += ChangeValue;
    }
    // The copies beside the rectangle entries change alike (the entries of a
    // cell beyond its count are left-overs and may change too).
    for (Rect_Entry& re : rect_entries_) {
        if (re.Tag >= lo && re.Tag <= hi) re.Tag += ChangeValue;
    }
}
