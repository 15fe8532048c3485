#include "draw/canvas.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPolygon>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace {

// Coordinates beyond this are cut before they reach the painter, so that
// far-off vertices at extreme zoom cannot upset the rasteriser.  Every real
// device (a 600 dpi page in metafile units included) lies well inside.
constexpr int32_t kGuard = 1 << 22;

bool Inside_Guard(const Device_Point& p) { return p.X <= kGuard && p.X >= -kGuard && p.Y <= kGuard && p.Y >= -kGuard; }

// A device point is handed to the painter as a QPoint of the same two ints.
static_assert(sizeof(QPoint) == sizeof(Device_Point) && std::is_trivially_copyable_v<QPoint>);

bool Needs_Guard(const Device_Point* p, int n) {
    for (int i = 0; i < n; ++i)
        if (!Inside_Guard(p[i])) return true;
    return false;
}

// Liang-Barsky: the part of the segment inside the guard box.
bool Clip_Segment(double& x1, double& y1, double& x2, double& y2) {
    const double lo = -kGuard, hi = kGuard;
    double t0 = 0, t1 = 1;
    const double dx = x2 - x1, dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - lo, hi - x1, y1 - lo, hi - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
        } else {
            const double t = q[i] / p[i];
            if (p[i] < 0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
        }
    }
    if (t0 > t1) return false;
    const double nx1 = x1 + t0 * dx, ny1 = y1 + t0 * dy;
    x2 = x1 + t1 * dx;
    y2 = y1 + t1 * dy;
    x1 = nx1;
    y1 = ny1;
    return true;
}

// Sutherland-Hodgman against the guard box (keeps the winding numbers of
// every point inside the box, so both fill rules give the same result there).
QPolygonF Clip_Polygon(const Device_Point* p, int n) {
    QPolygonF poly;
    for (int i = 0; i < n; ++i) poly << QPointF(p[i].X, p[i].Y);
    for (int edge = 0; edge < 4; ++edge) {
        auto inside = [edge](const QPointF& q) {
            switch (edge) {
            case 0: return q.x() >= -kGuard;
            case 1: return q.x() <= kGuard;
            case 2: return q.y() >= -kGuard;
            default: return q.y() <= kGuard;
            }
        };
        auto cut = [edge](const QPointF& a, const QPointF& b) {
            const double v = (edge == 0 || edge == 2) ? -kGuard : kGuard;
            if (edge < 2) {
                const double t = (v - a.x()) / (b.x() - a.x());
                return QPointF(v, a.y() + t * (b.y() - a.y()));
            }
            const double t = (v - a.y()) / (b.y() - a.y());
            return QPointF(a.x() + t * (b.x() - a.x()), v);
        };
        QPolygonF out;
        for (int i = 0; i < poly.size(); ++i) {
            const QPointF& cur = poly[i];
            const QPointF& prev = poly[(i + poly.size() - 1) % poly.size()];
            if (inside(cur)) {
                if (!inside(prev)) out << cut(prev, cur);
                out << cur;
            } else if (inside(prev)) {
                out << cut(prev, cur);
            }
        }
        poly = out;
        if (poly.isEmpty()) break;
    }
    return poly;
}

QPolygonF To_Polygon(const Device_Point* p, int n) {
    if (Needs_Guard(p, n)) return Clip_Polygon(p, n);
    QPolygonF poly;
    poly.reserve(n);
    for (int i = 0; i < n; ++i) poly << QPointF(p[i].X, p[i].Y);
    return poly;
}

Qt::FillRule To_Qt(Fill_Rule r) { return r == Fill_Rule::Winding ? Qt::WindingFill : Qt::OddEvenFill; }

QPainterPath Parts_Path(const Device_Point* points, const int32_t* counts, int parts, Fill_Rule rule) {
    QPainterPath path;
    path.setFillRule(To_Qt(rule));
    int start = 0;
    for (int i = 0; i < parts; ++i) {
        const int n = counts[i];
        if (n > 0) {
            QPolygonF poly = To_Polygon(points + start, n);
            if (!poly.isEmpty()) path.addPolygon(poly), path.closeSubpath();
        }
        start += std::max(n, 0);
    }
    return path;
}

}  // namespace

QPen To_QPen(const Device_Pen& p) {
    if (p.Style == 5) return QPen(Qt::NoPen);
    QPen pen(Rgb_to_QColor(p.Color));
    pen.setWidth(std::max(p.Width, 0));
    switch (p.Style) {
    case 1: pen.setStyle(Qt::DashLine); break;
    case 2: pen.setStyle(Qt::DotLine); break;
    case 3: pen.setStyle(Qt::DashDotLine); break;
    case 4: pen.setStyle(Qt::DashDotDotLine); break;
    default: pen.setStyle(Qt::SolidLine); break;
    }
    if (p.Geometric) {
        pen.setCapStyle(p.Cap == 1 ? Qt::SquareCap : p.Cap == 2 ? Qt::FlatCap : Qt::RoundCap);
        pen.setJoinStyle(p.Join == 1 ? Qt::BevelJoin : p.Join == 2 ? Qt::SvgMiterJoin : Qt::RoundJoin);
        // The miter limit is the ratio of the miter length to the pen width;
        // a longer miter becomes a bevel.  Qt's SVG miter join has exactly
        // this rule (its plain miter join clips the point instead).
        if (p.Join == 2) pen.setMiterLimit(std::max(1.0f, p.Miter_Limit));
    } else {
        // A plain wide pen has round ends and joins.
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    return pen;
}

Draw_Canvas::Draw_Canvas(QPainter& painter, const Draw_Context& context) : painter_(painter), context_(context) {
    // The SVG generator and the program's own metafile device (an engine of
    // a user type) have no clipping of their own.
    const QPaintEngine* engine = painter_.paintEngine();
    soft_clip_ = engine && (engine->type() == QPaintEngine::SVG || engine->type() >= QPaintEngine::User);
    raster_ = engine && engine->type() == QPaintEngine::Raster;
    antialias_was_ = painter_.testRenderHint(QPainter::Antialiasing);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    QPaintDevice* device = painter_.device();
    if (device && device->devType() == QInternal::Image && painter_.deviceTransform().isIdentity()) {
        QImage* image = static_cast<QImage*>(device);
        const QImage::Format f = image->format();
        const bool plain =
            f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied;
        const QRect whole(0, 0, image->width(), image->height());
        if (!painter_.hasClipping()) {
            outer_clip_ = whole;
        } else {
            const QRegion clip = painter_.clipRegion();
            if (clip.rectCount() == 1) outer_clip_ = clip.boundingRect() & whole;
        }
        if (plain && image->devicePixelRatio() == 1) direct_image_ = image;
    }
}

Draw_Canvas::~Draw_Canvas() {
    if (!painter_.isActive()) return;
    while (clip_depth_ > 0) Pop_Clip();
    // The whole-image clip of Prepare_Stroke, unless the painter's clip has
    // been changed since.
    if (stroke_clip_ && painter_.hasClipping() && painter_.clipBoundingRect() == QRectF(*stroke_clip_))
        painter_.setClipping(false);
    painter_.setRenderHint(QPainter::Antialiasing, antialias_was_);
}

void Draw_Canvas::Report(const std::string& message) {
    if (std::find(messages_.begin(), messages_.end(), message) == messages_.end()) messages_.push_back(message);
}

int Draw_Canvas::Width() const { return painter_.device() ? painter_.device()->width() : 0; }
int Draw_Canvas::Height() const { return painter_.device() ? painter_.device()->height() : 0; }

Rect_Long_Data Draw_Canvas::Guard_Rect() const { return {-kGuard, -kGuard, kGuard, kGuard}; }

namespace {

bool Same_Pen(const Device_Pen& a, const Device_Pen& b) {
    return a.Color == b.Color && a.Width == b.Width && a.Style == b.Style && a.Geometric == b.Geometric &&
           a.Cap == b.Cap && a.Join == b.Join && a.Miter_Limit == b.Miter_Limit;
}

}  // namespace

const QPen& Draw_Canvas::Make_Pen(const Device_Pen& pen) {
    if (!Same_Pen(pen, last_pen_)) {
        last_qpen_ = To_QPen(pen);
        last_pen_ = pen;
    }
    return last_qpen_;
}

void Draw_Canvas::Prepare_Stroke() {
    if (stroke_prepared_ || painter_.hasClipping()) return;
    stroke_prepared_ = true;
    if (!direct_image_) return;
    const QImage::Format f = direct_image_->format();
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32_Premultiplied) return;
    stroke_clip_ = direct_image_->rect();
    painter_.setClipRect(*stroke_clip_);
}

void Draw_Canvas::Pixel(int32_t x, int32_t y, int32_t color) {
    if (!Inside_Guard({x, y})) return;
    QPainterPath path;
    path.addRect(QRectF(x, y, 1, 1));
    if (Soft_Clipped())
        Fill_Path(path, Rgb_to_QColor(color));
    else
        painter_.fillRect(QRect(x, y, 1, 1), Rgb_to_QColor(color));
}

void Draw_Canvas::Polyline(const Device_Point* points, int count, const Device_Pen& pen) {
    if (count < 2 || pen.Style == 5) return;
    const QPen& qpen = Make_Pen(pen);
    painter_.setPen(qpen);
    painter_.setBrush(Qt::NoBrush);
    if (!Soft_Clipped()) {
        // Whole points straight to the painter (which widens them to the
        // same coordinates a QPointF copy would hold) when every point lies
        // inside the guard box.
        if (!Needs_Guard(points, count)) {
            line_.resize(static_cast<size_t>(count));
            std::memcpy(static_cast<void*>(line_.data()), points, static_cast<size_t>(count) * sizeof(QPoint));
            Prepare_Stroke();
            painter_.drawPolyline(line_.data(), count);
            return;
        }
    } else if (!Needs_Guard(points, count)) {
        QPolygonF poly;
        poly.reserve(count);
        for (int i = 0; i < count; ++i) poly << QPointF(points[i].X, points[i].Y);
        Stroke_Polyline(poly, qpen);
        return;
    }
    // Cut the line to the guard box; runs that leave it become separate lines.
    QPolygonF run;
    for (int i = 0; i + 1 < count; ++i) {
        double x1 = points[i].X, y1 = points[i].Y, x2 = points[i + 1].X, y2 = points[i + 1].Y;
        const bool start_inside = Inside_Guard(points[i]);
        if (!Clip_Segment(x1, y1, x2, y2)) {
            if (run.size() > 1) Stroke_Polyline(run, qpen);
            run.clear();
            continue;
        }
        if (!start_inside || run.isEmpty()) {
            if (run.size() > 1) Stroke_Polyline(run, qpen);
            run.clear();
            run << QPointF(x1, y1);
        }
        run << QPointF(x2, y2);
        if (!Inside_Guard(points[i + 1])) {
            if (run.size() > 1) Stroke_Polyline(run, qpen);
            run.clear();
        }
    }
    if (run.size() > 1) Stroke_Polyline(run, qpen);
}

void Draw_Canvas::Stroke_Polyline(const QPolygonF& line, const QPen& pen) {
    if (!Soft_Clipped()) {
        Prepare_Stroke();
        painter_.setPen(pen);
        painter_.setBrush(Qt::NoBrush);
        painter_.drawPolyline(line);
        return;
    }
    // Cut every segment where it crosses the clip's outline and keep the
    // pieces whose middle lies inside.
    const QPainterPath& clip = soft_clips_.back();
    const QList<QPolygonF> rings = clip.toSubpathPolygons();
    painter_.setPen(pen);
    painter_.setBrush(Qt::NoBrush);
    QPolygonF piece;
    auto flush = [&] {
        if (piece.size() > 1) painter_.drawPolyline(piece);
        piece.clear();
    };
    for (int i = 0; i + 1 < line.size(); ++i) {
        const QPointF a = line[i], b = line[i + 1];
        std::vector<double> ts{0.0, 1.0};
        const QPointF d = b - a;
        for (const QPolygonF& ring : rings)
            for (int k = 0; k + 1 < ring.size(); ++k) {
                const QPointF c = ring[k], e = ring[k + 1] - ring[k];
                const double den = d.x() * e.y() - d.y() * e.x();
                if (den == 0) continue;
                const QPointF ac = c - a;
                const double t = (ac.x() * e.y() - ac.y() * e.x()) / den;
                const double u = (ac.x() * d.y() - ac.y() * d.x()) / den;
                if (t > 0 && t < 1 && u >= 0 && u <= 1) ts.push_back(t);
            }
        std::sort(ts.begin(), ts.end());
        for (size_t j = 0; j + 1 < ts.size(); ++j) {
            if (ts[j + 1] - ts[j] <= 0) continue;
            const QPointF p0 = a + d * ts[j], p1 = a + d * ts[j + 1];
            if (clip.contains((p0 + p1) / 2)) {
                if (piece.isEmpty() || piece.last() != p0) {
                    flush();
                    piece << p0;
                }
                piece << p1;
            } else {
                flush();
            }
        }
    }
    flush();
}

void Draw_Canvas::Fill_Path(const QPainterPath& path, const QColor& colour) {
    if (Soft_Clipped())
        painter_.fillPath(path.intersected(soft_clips_.back()), colour);
    else
        painter_.fillPath(path, colour);
}

void Draw_Canvas::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const Device_Pen& pen) {
    const Device_Point p[2] = {{x1, y1}, {x2, y2}};
    Polyline(p, 2, pen);
}

void Draw_Canvas::Polygon(const Device_Point* points, int count, std::optional<int32_t> fill, const Device_Pen& pen,
                          Fill_Rule rule) {
    if (count < 2) return;
    QPolygonF poly = To_Polygon(points, count);
    if (poly.isEmpty()) return;
    if (Soft_Clipped()) {
        QPainterPath path;
        path.setFillRule(To_Qt(rule));
        path.addPolygon(poly);
        path.closeSubpath();
        if (fill) Fill_Path(path, Rgb_to_QColor(*fill));
        if (pen.Style != 5) Stroke_Polyline(QPolygonF(poly) << poly.first(), Make_Pen(pen));
        return;
    }
    if (pen.Style != 5) Prepare_Stroke();
    painter_.setPen(Make_Pen(pen));
    painter_.setBrush(fill ? QBrush(Rgb_to_QColor(*fill)) : QBrush(Qt::NoBrush));
    painter_.drawPolygon(poly, To_Qt(rule));
}

void Draw_Canvas::Poly_Polygon(const Device_Point* points, const int32_t* counts, int parts, int32_t fill,
                               Fill_Rule rule) {
    if (parts <= 0) return;
    if (!Soft_Clipped() && Fill_Direct(points, counts, parts, fill, rule)) return;
    if (!Soft_Clipped() && raster_ && Join_Parts(points, counts, parts)) {
        // One polygon straight from the reused buffer, without a path: in
        // pixels the joining edges cancel exactly.  Vector devices get the
        // parts as subpaths of one path, since their renderers may show
        // the joining edges as hairlines.
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(Rgb_to_QColor(fill));
        painter_.drawPolygon(joined_.data(), static_cast<int>(joined_.size()), To_Qt(rule));
        return;
    }
    QPainterPath path = Parts_Path(points, counts, parts, rule);
    Fill_Path(path, Rgb_to_QColor(fill));
}

namespace {

// Calls part(first point, count) for every part; false (stopping) when a
// count is negative or part returns false.
template <class F> bool For_Each_Part(const Device_Point* points, const int32_t* counts, int parts, F&& part) {
    int start = 0;
    for (int i = 0; i < parts; ++i) {
        const int n = counts[i];
        if (n < 0 || !part(points + start, n)) return false;
        start += n;
    }
    return true;
}

// The painter's rasteriser holds coordinates in 16.16 fixed point; fills
// whose points all lie this close to the origin are filled directly.
constexpr int32_t kDirect = 16000;

}  // namespace

bool Draw_Canvas::Fill_Direct(const Device_Point* points, const int32_t* counts, int parts, int32_t colour,
                              Fill_Rule rule) {
    const std::optional<QRect> direct = Direct_Clip();
    if (!direct) return false;
    const QRect clip = *direct;
    edges_.clear();
    const bool near = For_Each_Part(points, counts, parts, [this](const Device_Point* p, int n) {
        for (int k = 0; k < n; ++k) {
            const Device_Point& a = p[k];
            const Device_Point& b = p[k + 1 < n ? k + 1 : 0];
            // Far-off points take the painter's path (which cuts them).
            if (a.X < -kDirect || a.X > kDirect || a.Y < -kDirect || a.Y > kDirect) return false;
            if (a.Y == b.Y) continue;
            const Device_Point& t = a.Y < b.Y ? a : b;
            const Device_Point& u = a.Y < b.Y ? b : a;
            const double slope = double(u.X - t.X) * 64 / (double(u.Y - t.Y) * 64);
            edges_.push_back({t.X, t.Y, u.Y, static_cast<int32_t>(slope * 65536.), a.Y < b.Y ? 1 : -1});
        }
        return true;
    });
    if (!near) return false;
    if (edges_.empty() || clip.isEmpty()) return true;
    int32_t y_begin = edges_.front().Y0, y_end = edges_.front().Y1;
    for (const Fill_Edge& e : edges_) y_begin = std::min(y_begin, e.Y0), y_end = std::max(y_end, e.Y1);
    const int32_t top = std::max(y_begin, clip.top());
    const int32_t bottom = std::min(y_end, clip.bottom() + 1);
    if (top >= bottom) return true;
    const int32_t left = clip.left(), right = clip.right() + 1;
    const uint32_t pixel = 0xff000000u | Rgb_to_QColor(colour).rgb();
    uchar* bits = direct_image_->bits();
    const qsizetype stride = direct_image_->bytesPerLine();
    // The crossings of every row in one array, row after row: the rows'
    // counts from where each edge begins and ends, then every edge's
    // crossings row by row.
    const size_t rows = static_cast<size_t>(bottom - top);
    std::vector<int>& count = starts_;  // free outside Join_Parts
    count.assign(rows + 1, 0);
    for (const Fill_Edge& e : edges_) {
        const int32_t r0 = std::max(e.Y0, top), r1 = std::min(e.Y1, bottom);
        if (r0 < r1) ++count[static_cast<size_t>(r0 - top)], --count[static_cast<size_t>(r1 - top)];
    }
    std::vector<size_t>& at = active_;  // where each row's next crossing goes
    at.assign(rows + 1, 0);
    for (size_t r = 0, run = 0; r < rows; ++r) {
        run += static_cast<size_t>(count[r]);
        at[r + 1] = at[r] + run;
    }
    crossings_.resize(at[rows]);
    for (const Fill_Edge& f : edges_) {
        const int32_t r0 = std::max(f.Y0, top), r1 = std::min(f.Y1, bottom);
        if (r0 >= r1) continue;
        // Where the row's centre line meets the edge, in the painter's own
        // 16.16 fixed point: half a pixel to the right of the crossing, the
        // slope truncated and added once per row from the first row
        // scanned; the span starts at the pixel the value falls in.
        const int64_t first = std::max<int64_t>(f.Y0, 0);
        int64_t x = f.X0 * int64_t(65536) + 32768 + ((f.Slope * (65536 * (first - f.Y0) + 32768)) >> 16) +
                    (r0 - first) * f.Slope;
        for (int32_t y = r0; y < r1; ++y, x += f.Slope)
            crossings_[at[static_cast<size_t>(y - top)]++] = {static_cast<int32_t>(x >> 16), f.Winding};
    }
    // at[r] now marks the end of row r's crossings, the start of row r + 1's.
    for (size_t r = 0; r < rows; ++r) {
        auto* c = crossings_.data() + (r == 0 ? 0 : at[r - 1]);
        const size_t n = static_cast<size_t>(crossings_.data() + at[r] - c);
        std::sort(c, c + n);
        uint32_t* row = reinterpret_cast<uint32_t*>(bits + stride * (top + static_cast<qsizetype>(r)));
        int winding = 0;
        for (size_t k = 0; k + 1 < n; ++k) {
            winding += rule == Fill_Rule::Winding ? c[k].second : 1;
            const bool inside = rule == Fill_Rule::Winding ? winding != 0 : (winding & 1) != 0;
            if (!inside) continue;
            const int32_t x0 = std::max(c[k].first, left);
            const int32_t x1 = std::min(c[k + 1].first, right);
            if (x0 < x1) std::fill(row + x0, row + x1, pixel);
        }
    }
    return true;
}

bool Draw_Canvas::Join_Parts(const Device_Point* points, const int32_t* counts, int parts) {
    // The parts one after another, each closed on its first point; from the
    // last part the outline walks back over the first points of the parts
    // before it.  Every joining edge is thus gone over once in each
    // direction: its crossings cancel under both fill rules, and the parts
    // fill as the separate rings of a path would.
    joined_.clear();
    starts_.clear();
    const bool inside = For_Each_Part(points, counts, parts, [this](const Device_Point* p, int n) {
        if (n == 0) return true;
        if (Needs_Guard(p, n)) return false;
        starts_.push_back(static_cast<int>(joined_.size()));
        for (int k = 0; k < n; ++k) joined_.emplace_back(p[k].X, p[k].Y);
        if (!(p[n - 1] == p[0])) joined_.emplace_back(p[0].X, p[0].Y);
        return true;
    });
    if (!inside || joined_.empty()) return false;
    for (size_t k = starts_.size(); k-- > 1;) joined_.push_back(joined_[static_cast<size_t>(starts_[k - 1])]);
    return true;
}

namespace {
int32_t Clamp_Guard(int32_t v) { return std::clamp(v, -kGuard, kGuard); }

// Clamps a box to the guard range and orders its corners; false when it
// has no area.
bool Order_Device_Box(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) {
    left = Clamp_Guard(left), top = Clamp_Guard(top), right = Clamp_Guard(right), bottom = Clamp_Guard(bottom);
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    return right != left && bottom != top;
}
}  // namespace

void Draw_Canvas::Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom, std::optional<int32_t> fill,
                            const Device_Pen& pen) {
    if (!Order_Device_Box(left, top, right, bottom)) return;
    if (Soft_Clipped()) {
        QPainterPath path;
        path.addRect(QRectF(left, top, right - left, bottom - top));
        if (fill) Fill_Path(path, Rgb_to_QColor(*fill));
        if (pen.Style != 5) {
            const QRectF r(left, top, right - left - 1, bottom - top - 1);
            Stroke_Polyline(QPolygonF(r), Make_Pen(pen));
        }
        return;
    }
    if (fill) painter_.fillRect(QRect(left, top, right - left, bottom - top), Rgb_to_QColor(*fill));
    if (pen.Style != 5) {
        painter_.setPen(Make_Pen(pen));
        painter_.setBrush(Qt::NoBrush);
        painter_.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
    }
}

void Draw_Canvas::Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom, std::optional<int32_t> fill,
                          const Device_Pen& pen) {
    if (!Order_Device_Box(left, top, right, bottom)) return;
    if (Soft_Clipped()) {
        QPainterPath path;
        path.addEllipse(QRectF(left, top, right - left, bottom - top));
        if (fill) Fill_Path(path, Rgb_to_QColor(*fill));
        if (pen.Style != 5) {
            QPainterPath ring;
            ring.addEllipse(QRectF(left, top, right - left - 1, bottom - top - 1));
            for (const QPolygonF& p : ring.toSubpathPolygons()) Stroke_Polyline(p, Make_Pen(pen));
        }
        return;
    }
    if (Stamp_Ellipse(left, top, right, bottom, fill, pen)) return;
    if (fill) {
        // The disk covers the pixels whose centres lie inside the ellipse
        // inscribed in the box; the tiny widening keeps the rasteriser from
        // dropping a row that the ellipse just reaches.
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(Rgb_to_QColor(*fill));
        painter_.drawEllipse(QRectF(left, top, right - left, bottom - top).adjusted(-0.01, -0.01, 0.01, 0.01));
    }
    if (pen.Style != 5) {
        painter_.setPen(Make_Pen(pen));
        painter_.setBrush(Qt::NoBrush);
        painter_.drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
    }
}

std::optional<QRect> Draw_Canvas::Direct_Clip() const {
    if (!direct_image_ || !outer_clip_) return std::nullopt;
    if (painter_.testRenderHint(QPainter::Antialiasing) || painter_.opacity() != 1.0 ||
        painter_.compositionMode() != QPainter::CompositionMode_SourceOver || !painter_.deviceTransform().isIdentity())
        return std::nullopt;
    if (direct_clips_.empty()) return outer_clip_;
    return direct_clips_.back();
}

namespace {
// Larger boxes and wider pens go to the painter: their pictures would cost
// more than they save.
constexpr int32_t kStampSide = 256, kStampPen = 32;
constexpr size_t kStamps = 64;
}  // namespace

bool Draw_Canvas::Stamp_Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                std::optional<int32_t> fill, const Device_Pen& pen) {
    const int32_t w = right - left, h = bottom - top;
    // Dashes are laid along the outline as the painter walks it, which
    // depends on where the ellipse lies: those go to the painter.
    if (pen.Style != 0 && pen.Style != 5) return false;
    if (w > kStampSide || h > kStampSide || (pen.Style != 5 && pen.Width > kStampPen)) return false;
    if (left < -kDirect || left > kDirect || top < -kDirect || top > kDirect) return false;
    const std::optional<QRect> clip = Direct_Clip();
    if (!clip) return false;
    const bool outline = pen.Style != 5;
    auto same = [&](const Ellipse_Stamp& s) {
        return s.Width == w && s.Height == h && s.Fill == fill && s.Pen.Style == pen.Style &&
               (!outline || Same_Pen(s.Pen, pen));
    };
    auto found = std::find_if(stamps_.begin(), stamps_.end(), same);
    if (found == stamps_.end()) {
        Ellipse_Stamp s;
        s.Width = w, s.Height = h, s.Fill = fill, s.Pen = pen;
        s.Margin = outline ? std::max(pen.Width, 1) + 2 : 2;
        const int side_w = w + 2 * s.Margin, side_h = h + 2 * s.Margin;
        s.Rows = side_h;
        QImage picture(side_w, side_h, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        {
            QPainter p(&picture);
            p.setRenderHint(QPainter::Antialiasing, false);
            const int32_t l = s.Margin, t = s.Margin;
            if (fill) {
                p.setPen(Qt::NoPen);
                p.setBrush(Rgb_to_QColor(*fill));
                p.drawEllipse(QRectF(l, t, w, h).adjusted(-0.01, -0.01, 0.01, 0.01));
            }
            if (outline) {
                p.setPen(Make_Pen(pen));
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(QRect(l, t, w - 1, h - 1));
            }
        }
        s.Usable = true;
        for (int y = 0; y < side_h && s.Usable; ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            for (int x = 0; x < side_w;) {
                const QRgb c = row[x];
                const int a = qAlpha(c);
                if (a != 0 && a != 255) {
                    s.Usable = false;
                    break;
                }
                int end = x + 1;
                while (end < side_w && row[end] == c) ++end;
                if (a == 255) s.Runs.push_back({y, x, end, c});
                x = end;
            }
        }
        if (stamps_.size() < kStamps) {
            stamps_.push_back(std::move(s));
            found = stamps_.end() - 1;
        } else {
            found = stamps_.begin() + static_cast<std::ptrdiff_t>(next_stamp_);
            *found = std::move(s);
            next_stamp_ = (next_stamp_ + 1) % kStamps;
        }
    }
    const Ellipse_Stamp& s = *found;
    if (!s.Usable) return false;
    const int32_t x0 = left - s.Margin, y0 = top - s.Margin;
    const int32_t clip_l = clip->left(), clip_r = clip->right() + 1, clip_t = clip->top(), clip_b = clip->bottom() + 1;
    if (x0 >= clip_r || y0 >= clip_b || x0 + w + 2 * s.Margin <= clip_l || y0 + s.Rows <= clip_t) return true;
    uchar* bits = direct_image_->bits();
    const qsizetype stride = direct_image_->bytesPerLine();
    for (const Stamp_Run& r : s.Runs) {
        const int32_t y = y0 + r.Dy;
        if (y < clip_t || y >= clip_b) continue;
        const int32_t a = std::max(x0 + r.X0, clip_l), b = std::min(x0 + r.X1, clip_r);
        if (a >= b) continue;
        uint32_t* row = reinterpret_cast<uint32_t*>(bits + stride * y);
        std::fill(row + a, row + b, r.Pixel);
    }
    return true;
}

void Draw_Canvas::Push_Clip(const Device_Point* points, const int32_t* counts, int parts) {
    QPainterPath path = Parts_Path(points, counts, parts, Fill_Rule::Alternate);
    painter_.save();
    direct_clips_.push_back(std::nullopt);
    if (soft_clip_)
        soft_clips_.push_back(soft_clips_.empty() ? path : soft_clips_.back().intersected(path));
    else
        painter_.setClipPath(path, painter_.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    ++clip_depth_;
}

void Draw_Canvas::Push_Clip_Rect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    painter_.save();
    const QRect r(left, top, right - left, bottom - top);
    std::optional<QRect> in_force;
    if (r.isValid() && outer_clip_ && (direct_clips_.empty() || direct_clips_.back()))
        in_force = (direct_clips_.empty() ? *outer_clip_ : *direct_clips_.back()) & r;
    direct_clips_.push_back(in_force);
    if (soft_clip_) {
        QPainterPath path;
        path.addRect(r);
        soft_clips_.push_back(soft_clips_.empty() ? path : soft_clips_.back().intersected(path));
    } else {
        painter_.setClipRect(r, painter_.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    }
    ++clip_depth_;
}

void Draw_Canvas::Pop_Clip() {
    if (clip_depth_ == 0) return;
    painter_.restore();
    if (soft_clip_ && !soft_clips_.empty()) soft_clips_.pop_back();
    if (!direct_clips_.empty()) direct_clips_.pop_back();
    --clip_depth_;
}

void Draw_Canvas::Text(int32_t x, int32_t y, const QString& text, const QFont& font, int32_t color, double angle) {
    painter_.save();
    painter_.setFont(font);
    painter_.setPen(Rgb_to_QColor(color));
    painter_.translate(x, y);
    if (angle != 0) painter_.rotate(-angle);
    const QFontMetrics fm(font, painter_.device());
    if (Soft_Clipped()) {
        QPainterPath path;
        path.addText(QPointF(0, fm.ascent()), font, text);
        const QPainterPath clip = painter_.transform().inverted().map(soft_clips_.back());
        // Text wholly inside the clip stays text; only a cut one becomes outlines.
        if (clip.contains(path.boundingRect()))
            painter_.drawText(QPointF(0, fm.ascent()), text);
        else
            painter_.fillPath(path.intersected(clip), Rgb_to_QColor(color));
    } else {
        painter_.drawText(QPointF(0, fm.ascent()), text);
    }
    painter_.restore();
}

void Draw_Canvas::Text_Outline(int32_t x, int32_t y, const QString& text, const QFont& font, double angle,
                               const Device_Pen& pen) {
    if (pen.Style == 5) return;
    painter_.save();
    painter_.translate(x, y);
    if (angle != 0) painter_.rotate(-angle);
    const QFontMetrics fm(font, painter_.device());
    QPainterPath path;
    path.addText(QPointF(0, fm.ascent()), font, text);
    QPen qp = To_QPen(pen);
    qp.setCapStyle(Qt::RoundCap);
    qp.setJoinStyle(Qt::RoundJoin);
    painter_.strokePath(path, qp);
    painter_.restore();
}

void Draw_Canvas::Image(int32_t left, int32_t top, int32_t width, int32_t height, const QImage& image, bool smooth,
                        double opacity) {
    if (image.isNull() || width <= 0 || height <= 0) return;
    painter_.save();
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    painter_.setOpacity(opacity);
    const bool strong_shrink = smooth && (width * 2 < image.width() || height * 2 < image.height());
    if (strong_shrink && width < 1 << 15 && height < 1 << 15)
        painter_.drawImage(QRect(left, top, width, height),
                           image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    else
        painter_.drawImage(QRect(left, top, width, height), image);
    painter_.restore();
}
