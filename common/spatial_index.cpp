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
const char* const kMsgNearestWithoutSize =
    "GetSamePointNumberは大きさのないポイントには実装されていません。";

// Cell index along one axis, Int((v - origin) / size), clamped into 0..n.
int32_t clamped_index(float v, float origin, float size, int32_t n) {
    const float f = std::floor((v - origin) / size);
    if (!(f >= 0)) return 0;  // also NaN
    if (f > float(n)) return n;
    return int32_t(f);
}

// Enters the object into a cell's list, or removes its first entry there.
void enter_or_remove(std::vector<SpatialIndex_Entry>& entries, int32_t number, int32_t point,
                     bool enter) {
    if (enter) {
        if (entries.capacity() == 0) entries.reserve(6);
        entries.push_back({number, point});
        return;
    }
    auto it = std::find_if(entries.begin(), entries.end(),
                           [number](const SpatialIndex_Entry& e) { return e.Object == number; });
    if (it != entries.end()) entries.erase(it);
}

}  // namespace

void Set_SpatialIndex_Message_Handler(SpatialIndex_Message_Handler handler) {
    message_handler() = std::move(handler);
}

// ---- building ----------------------------------------------------------------

void clsSpatialIndexSearch::Init(int32_t ObjType, bool ExtraRangeFlag, float X1, float Y1,
                                 float x2, float y2, float ExtraRange_Size) {
    obj_type_ = ObjType;
    object_count_ = 0;
    objects_.clear();
    objects_.reserve(101);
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
    int64_t total = 0;
    for (const auto& o : objects_) total += o.Point_Num;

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
    default:
        n = int64_t(std::floor(root));
        break;
    }
    n_ = int32_t(std::max<int64_t>(n, 2));

    grid_.clear();
    grid_.shrink_to_fit();
    grid_.resize(size_t(n_ + 1) * size_t(n_ + 1));

    if (!fixed_extent_) {
        bool first = true;
        Rect_Data r;
        for (const auto& o : objects_) {
            for (const auto& p : o.Points) {
                if (first) {
                    r = {p.X, p.Y, p.X, p.Y};
                    first = false;
                } else {
                    Extend_Rect_by_Point(p.X, p.Y, r);
                }
            }
        }
        // Objects without any point leave the extent at the origin.
        extent_ = {r.X1 - extra_range_, r.Y1 - extra_range_, r.X2 + extra_range_,
                   r.Y2 + extra_range_};
    }

    cell_w_ = extent_.X2 == extent_.X1 ? 1.0f : (extent_.X2 - extent_.X1) / float(n_);
    cell_h_ = extent_.Y2 == extent_.Y1 ? 1.0f : (extent_.Y2 - extent_.Y1) / float(n_);
    // A cell size that is not a positive finite number (coordinates beyond
    // the float range, or an extent given with swapped bounds) falls back to 1.
    if (!(cell_w_ > 0) || !std::isfinite(cell_w_)) cell_w_ = 1;
    if (!(cell_h_ > 0) || !std::isfinite(cell_h_)) cell_h_ = 1;
    extra_range_ = std::min(extra_range_, std::min(cell_w_, cell_h_));

    for (int32_t i = 0; i < object_count_; ++i) {
        if (!objects_[i].Removed) place_object(i, true);
    }
    built_ = true;
}

void clsSpatialIndexSearch::Refresh() {
    fixed_extent_ = false;
    AddEnd();
}

// ---- adding ------------------------------------------------------------------

bool clsSpatialIndexSearch::check_kind(int32_t kind) {
    if (obj_type_ == kind) return true;
    show_message(kind == Kind_Point  ? kMsgPointsOnly
                 : kind == Kind_Line ? kMsgLinesOnly
                                     : kMsgRectsOnly,
                 true);
    return false;
}

void clsSpatialIndexSearch::add_object(int32_t kind, int32_t n, const Point_Data* P, int32_t Tag) {
    if (!check_kind(kind)) return;
    SpatialIndex_Object o;
    o.Point_Num = std::max(n, 0);
    o.Points.assign(P, P + o.Point_Num);
    o.Tag = Tag;
    objects_.push_back(std::move(o));
    if (built_) place_object(object_count_, true);
    ++object_count_;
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

void clsSpatialIndexSearch::AddPoint(const Point_Data& P, int32_t Tag) {
    add_object(Kind_Point, 1, &P, Tag);
}

void clsSpatialIndexSearch::AddPoints_Each(int32_t n, const Point_Data* P, int32_t Tag) {
    if (!check_kind(Kind_Point)) return;
    for (int32_t i = 0; i < n; ++i) add_object(Kind_Point, 1, &P[i], Tag);
}

void clsSpatialIndexSearch::AddPoints_Each(const std::vector<Point_Data>& P, int32_t Tag) {
    AddPoints_Each(int32_t(P.size()), P.data(), Tag);
}

void clsSpatialIndexSearch::AddLine(int32_t n, const Point_Data* P, int32_t Tag) {
    add_object(Kind_Line, n, P, Tag);
}

void clsSpatialIndexSearch::AddLine(const std::vector<Point_Data>& P, int32_t Tag) {
    add_object(Kind_Line, int32_t(P.size()), P.data(), Tag);
}

void clsSpatialIndexSearch::AddRect_byPoints(const Point_Data& P1, const Point_Data& P2,
                                             int32_t Tag) {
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

const SpatialIndex_Cell* clsSpatialIndexSearch::query_cell(float X, float Y) const {
    if (!built_ || grid_.empty()) return nullptr;
    int32_t col, row;
    if (!cell_of(X, Y, col, row)) return nullptr;
    return &grid_[size_t(col) * (n_ + 1) + row];
}

void clsSpatialIndexSearch::place_rect(const Rect_Data& r, int32_t number, int32_t point,
                                       bool enter) {
    if (Check_Rect_Relation(r, extent_) == -1) return;
    const int32_t c1 = clamped_index(r.X1, extent_.X1, cell_w_, n_);
    const int32_t c2 = clamped_index(r.X2, extent_.X1, cell_w_, n_);
    const int32_t r1 = clamped_index(r.Y1, extent_.Y1, cell_h_, n_);
    const int32_t r2 = clamped_index(r.Y2, extent_.Y1, cell_h_, n_);
    for (int32_t c = c1; c <= c2; ++c) {
        for (int32_t w = r1; w <= r2; ++w) {
            enter_or_remove(cell(c, w).Entries, number, point, enter);
        }
    }
}

void clsSpatialIndexSearch::place_object(int32_t number, bool enter) {
    const SpatialIndex_Object& o = objects_[number];
    const float e = extra_range_;
    switch (obj_type_) {
    case Kind_Point:
        for (int32_t i = 0; i < o.Point_Num; ++i) {
            const Point_Data& p = o.Points[i];
            if (extra_range_flag_) {
                place_rect({p.X - e, p.Y - e, p.X + e, p.Y + e}, number, i, enter);
            } else {
                int32_t col, row;
                if (!cell_of(p.X, p.Y, col, row)) continue;
                enter_or_remove(cell(col, row).Entries, number, i, enter);
            }
        }
        break;
    case Kind_Line:
        if (chunk_ <= 0) break;
        for (int32_t s = 0; s <= o.Point_Num - 1; s += chunk_) {
            const int32_t last = std::min(s + chunk_, o.Point_Num - 1);
            Rect_Data r = Get_Points_Rect(o.Points.data(), s, last - s + 1);
            place_rect({r.X1 - e, r.Y1 - e, r.X2 + e, r.Y2 + e}, number, s, enter);
        }
        break;
    case Kind_Rect:
        if (o.Point_Num >= 2) {
            Rect_Data r = Get_Rect_of_Two_Points(o.Points[0], o.Points[1]);
            place_rect({r.X1 - e, r.Y1 - e, r.X2 + e, r.Y2 + e}, number, 0, enter);
        }
        break;
    default:
        break;
    }
}

// ---- queries -----------------------------------------------------------------

int32_t clsSpatialIndexSearch::GetSamePointNumber(float X, float Y, int32_t& PointNumber,
                                                  int32_t& Tag) {
    if (!check_kind(Kind_Point)) return 0;
    if (extra_range_flag_) {
        show_message(kMsgSameWithSize, false);
        return 0;
    }
    if (object_count_ == 0) return -1;
    const SpatialIndex_Cell* c = query_cell(X, Y);
    if (c == nullptr) return -1;
    for (const auto& en : c->Entries) {
        const SpatialIndex_Object& o = objects_[en.Object];
        const Point_Data& p = o.Points[en.Point];
        if (p.X == X && p.Y == Y) {
            PointNumber = en.Point;
            Tag = o.Tag;
            return en.Object;
        }
    }
    return -1;
}

int32_t clsSpatialIndexSearch::GetSamePointNumberAlley(float X, float Y,
                                                       std::vector<int32_t>& ObjNumber,
                                                       std::vector<int32_t>& PNumber,
                                                       std::vector<int32_t>& Tags) {
    if (!check_kind(Kind_Point)) return 0;
    if (extra_range_flag_) {
        show_message(kMsgSameWithSize, false);
        return 0;
    }
    if (object_count_ == 0) return -1;
    const SpatialIndex_Cell* c = query_cell(X, Y);
    if (c == nullptr) return -1;
    if (c->Entries.empty()) return 0;
    ObjNumber.clear();
    PNumber.clear();
    Tags.clear();
    for (const auto& en : c->Entries) {
        const SpatialIndex_Object& o = objects_[en.Object];
        const Point_Data& p = o.Points[en.Point];
        if (p.X == X && p.Y == Y) {
            ObjNumber.push_back(en.Object);
            PNumber.push_back(en.Point);
            Tags.push_back(o.Tag);
        }
    }
    return int32_t(ObjNumber.size());
}

int32_t clsSpatialIndexSearch::GetNearestLineNumber(float X, float Y, float BaseDistance,
                                                    int32_t& PointNumber, int32_t& Tag,
                                                    float& Distance, float& NearestPX,
                                                    float& NearestPY) {
    if (!check_kind(Kind_Line)) return 0;
    if (object_count_ == 0) return -1;
    const SpatialIndex_Cell* c = query_cell(X, Y);
    if (c == nullptr) return -1;
    float best = std::min(extra_range_, BaseDistance);
    int32_t found = -1, found_i = 0;
    float fx = 0, fy = 0;
    for (const auto& en : c->Entries) {
        const SpatialIndex_Object& o = objects_[en.Object];
        const int32_t last = std::min(en.Point + chunk_, o.Point_Num - 1);
        for (int32_t i = en.Point; i < last; ++i) {
            float nx, ny;
            const double d = Get_Point_Segment_Distance(X, Y, o.Points[i].X, o.Points[i].Y,
                                                    o.Points[i + 1].X, o.Points[i + 1].Y, nx, ny);
            if (d < best) {
                best = float(d);
                found = en.Object;
                found_i = i;
                fx = nx;
                fy = ny;
            }
        }
    }
    if (found >= 0) {
        PointNumber = found_i;
        Tag = objects_[found].Tag;
        Distance = best;
        NearestPX = fx;
        NearestPY = fy;
    }
    return found;
}

int32_t clsSpatialIndexSearch::GetNearestPointNumber(float X, float Y, float BaseDistance,
                                                     std::vector<int32_t>& Onumber,
                                                     std::vector<int32_t>& PNumber,
                                                     std::vector<int32_t>& Tags,
                                                     int32_t ExceptionNumber,
                                                     std::optional<int32_t> ExceptionTag) {
    if (!check_kind(Kind_Point)) return 0;
    if (!extra_range_flag_) {
        show_message(kMsgNearestWithoutSize, false);
        return 0;
    }
    if (object_count_ == 0) return 0;
    const SpatialIndex_Cell* c = query_cell(X, Y);
    if (c == nullptr) return 0;
    float best = std::min(BaseDistance, extra_range_);
    float last = best - 1;
    std::vector<int32_t> on, pn;
    for (const auto& en : c->Entries) {
        const SpatialIndex_Object& o = objects_[en.Object];
        if (en.Object == ExceptionNumber) continue;
        if (ExceptionTag && o.Tag == *ExceptionTag) continue;
        const Point_Data& p = o.Points[en.Point];
        const float d = float(std::sqrt((double(X) - p.X) * (double(X) - p.X) +
                                        (double(Y) - p.Y) * (double(Y) - p.Y)));
        if (d <= best) {
            if (d != last) {
                on.clear();
                pn.clear();
            }
            on.push_back(en.Object);
            pn.push_back(en.Point);
            best = d;
            last = d;
        }
    }
    Tags.resize(on.size());
    for (size_t k = 0; k < on.size(); ++k) Tags[k] = objects_[on[k]].Tag;
    Onumber = std::move(on);
    PNumber = std::move(pn);
    return int32_t(Onumber.size());
}

int32_t clsSpatialIndexSearch::GetRectIn(float X, float Y, std::vector<int32_t>& Onumber,
                                         std::vector<int32_t>& Tags) {
    if (!check_kind(Kind_Rect)) return 0;
    if (object_count_ == 0) return 0;
    const SpatialIndex_Cell* c = query_cell(X, Y);
    if (c == nullptr) return 0;
    Onumber.clear();
    Tags.clear();
    for (const auto& en : c->Entries) {
        const SpatialIndex_Object& o = objects_[en.Object];
        if (Check_Point_in_Rect(X, Y, 0, Get_Rect_of_Two_Points(o.Points[0], o.Points[1]))) {
            Onumber.push_back(en.Object);
            Tags.push_back(o.Tag);
        }
    }
    return int32_t(Onumber.size());
}

int32_t clsSpatialIndexSearch::GetRectCross(const Point_Data& P1, const Point_Data& P2,
                                            std::vector<int32_t>& Onumber,
                                            std::vector<int32_t>& Tags) {
    if (!check_kind(Kind_Rect)) return 0;
    if (object_count_ == 0 || !built_ || grid_.empty()) return 0;
    const Rect_Data q = Get_Rect_of_Two_Points(P1, P2);
    if (Check_Rect_Relation(q, extent_) == -1) return 0;
    const int32_t c1 = clamped_index(q.X1, extent_.X1, cell_w_, n_);
    const int32_t c2 = clamped_index(q.X2, extent_.X1, cell_w_, n_);
    const int32_t r1 = clamped_index(q.Y1, extent_.Y1, cell_h_, n_);
    const int32_t r2 = clamped_index(q.Y2, extent_.Y1, cell_h_, n_);
    std::vector<bool> seen(size_t(object_count_), false);
    Onumber.clear();
    Tags.clear();
    for (int32_t col = c1; col <= c2; ++col) {
        for (int32_t row = r1; row <= r2; ++row) {
            for (const auto& en : cell(col, row).Entries) {
                if (seen[en.Object]) continue;
                seen[en.Object] = true;
                const SpatialIndex_Object& o = objects_[en.Object];
                if (Check_Rect_Relation(Get_Rect_of_Two_Points(o.Points[0], o.Points[1]), q) !=
                    -1) {
                    Onumber.push_back(en.Object);
                    Tags.push_back(o.Tag);
                }
            }
        }
    }
    return int32_t(Onumber.size());
}

// ---- removing and retagging ----------------------------------------------------

void clsSpatialIndexSearch::RemoveObject(int32_t Number) {
    if (Number < 0 || Number >= object_count_) return;
    SpatialIndex_Object& o = objects_[Number];
    if (o.Removed) return;
    o.Removed = true;
    if (built_ && !grid_.empty()) place_object(Number, false);
}

void clsSpatialIndexSearch::RemoveObject_byTag(int32_t TagNumber) {
    for (int32_t i = 0; i < object_count_; ++i) {
        if (!objects_[i].Removed && objects_[i].Tag == TagNumber) RemoveObject(i);
    }
}

void clsSpatialIndexSearch::ChangeTagValue(int32_t ChangeValue, int32_t StartRangeValue,
                                           int32_t LastRangeValue) {
    const int32_t lo = std::min(StartRangeValue, LastRangeValue);
    const int32_t hi = std::max(StartRangeValue, LastRangeValue);
    for (auto& o : objects_) {
        if (o.Tag >= lo && o.Tag <= hi) o.Tag += ChangeValue;
    }
}
