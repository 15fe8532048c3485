/*
 * Records what a QPainter draws as an enhanced metafile held in memory. Emf_Device describes a
 * canvas with 100 logical units per pixel and owns the paint engine. The engine's begin() opens a
 * libEMF context on a temporary file, the draw calls map their geometry through the painter's
 * transform and record GDI calls, and end() closes the context and reads the file into the
 * device's bytes_. State changes are only noted when they arrive; GDI objects are made when a
 * drawing needs them. The bytes are complete only after end() has succeeded; on failure error_
 * holds the reason.
 */
#include "output/emf_device.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTextItem>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "draw/view_transform.h"

#include "output/metafile_module.h"

namespace {

// The logical units of one canvas pixel.
constexpr int kUnits = 100;

// libEMF records no bitmaps (its StretchDIBits writes nothing).  Each bitmap
// leaves a pixel record at this X with its number as Y, and the finished
// file gets the bitmap record in its place.
constexpr LONG kBitmap_Marker_X = -2147000000;

// memcpy is used because a byte array promises no alignment for a 32-bit access. Neither function
// checks the range: the caller makes sure that at + 4 lies within the array.
void Put_U32(QByteArray& b, int at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); }
uint32_t Get_U32(const QByteArray& b, int at) {
    uint32_t v;
    std::memcpy(&v, b.constData() + at, 4);
    return v;
}

// Infinite and NaN values become 0, and 3e9 becomes 2000000000, which fits a 32-bit LONG. The
// lower limit also stays above kBitmap_Marker_X, so no mapped coordinate can be taken for a bitmap
// marker.
LONG To_Long(double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<LONG>(Round_Long(std::clamp(v, -2.0e9, 2.0e9)));
}

// toRgb() comes first because the colour may be held in another model such as HSV. The alpha is
// dropped: a COLORREF has none.
COLORREF To_Colorref(const QColor& c) {
    const QColor rgb = c.toRgb();
    return RGB(rgb.red(), rgb.green(), rgb.blue());
}

// The uniform scale of a transform (lengths of pen widths and fonts).
double Scale_Of(const QTransform& t) { return std::sqrt(std::abs(t.determinant())); }

// A pen without a brush bitmap names no bitmap: offsets 0 where the sizes
// are 0 (the writer leaves them pointing past the record, which strict
// readers refuse).
bool Clear_Empty_Pen_Bitmaps(QByteArray& emf) {
    int at = 0;
    while (at + 8 <= emf.size()) {
        const uint32_t type = Get_U32(emf, at), size = Get_U32(emf, at + 4);
        // A size below 8 could not even hold the type and size fields, and 0 would keep the loop
        // in place. The 64-bit sum cannot overflow on a huge size.
        if (size < 8 || at + int64_t(size) > emf.size()) return false;
        if (type == 95 /* EMR_EXTCREATEPEN */ && size >= 28) {
            if (Get_U32(emf, at + 16) == 0) Put_U32(emf, at + 12, 0);  // cbBmi -> offBmi
            if (Get_U32(emf, at + 24) == 0) Put_U32(emf, at + 20, 0);  // cbBits -> offBits
        }
        at += int(size);
    }
    return true;
}

}  // namespace

// Pixels in hundredths of a millimetre, the unit of a metafile frame: 96 pixels at 96 dpi are one
// inch, 2540. A dpi that is zero, negative or NaN counts as 96.
int32_t Emf_Frame_Units(int32_t pixels, double dpi) {
    if (!(dpi > 0)) dpi = 96;
    return Round_Long(pixels * 2540.0 / dpi);
}

// The engine refers back to the device that owns it and writes its results there. The context, the
// file and the GDI objects exist only between begin() and end(), so the drawing functions return
// when dc_ is 0.
class Emf_Paint_Engine : public QPaintEngine {
public:
    // AllFeatures tells Qt to emulate nothing, so transforms, gradients and opacity arrive here as
    // they are and have to be handled by the drawing functions.
    explicit Emf_Paint_Engine(Emf_Device& device) : QPaintEngine(QPaintEngine::AllFeatures), device_(device) {}

    bool begin(QPaintDevice*) override;
    bool end() override;
    void updateState(const QPaintEngineState& state) override;
    void drawPath(const QPainterPath& path) override;
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override;
    void drawLines(const QLineF* lines, int count) override;
    void drawRects(const QRectF* rects, int count) override;
    void drawEllipse(const QRectF& rect) override;
    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override;
    void drawImage(const QRectF& r, const QImage& image, const QRectF& sr, Qt::ImageConversionFlags flags) override;
    void drawTextItem(const QPointF& p, const QTextItem& item) override;
    Type type() const override { return QPaintEngine::User; }

private:
    // Pens, brushes and fonts are made when a drawing needs them and
    // replaced (the old one deleted) when the painter's state changed.
    void Use_Pen(bool with_pen);
    void Use_Brush(bool with_brush);
    void Use_Fill_Mode(Qt::FillRule rule);
    void Select(HGDIOBJ& current, HGDIOBJ object);
    bool Has_Pen() const { return pen_.style() != Qt::NoPen; }
    bool Has_Brush() const { return brush_.style() != Qt::NoBrush; }
    std::vector<POINT> Map(const QPolygonF& polygon, bool drop_closing) const;
    void Polygons(const QList<QPolygonF>& parts, bool fill, bool stroke, Qt::FillRule rule);
    void Bitmap(const QRect& dest, const QImage& rgb);
    bool Put_Bitmaps(QByteArray& emf) const;

    Emf_Device& device_;
    const Metafile_Functions* gdi_ = nullptr;  // libEMF, from the metafile module
    FILE* file_ = nullptr;
    HDC dc_ = 0;
    QPen pen_;
    QBrush brush_;
    QFont font_;
    QTransform transform_;
    double opacity_ = 1;
    // Set when the painter's state no longer matches the GDI object, or when that object was
    // deleted in favour of the stock null one.
    bool pen_dirty_ = true, brush_dirty_ = true;
    bool pen_null_ = false, brush_null_ = false;
    HGDIOBJ pen_obj_ = 0, brush_obj_ = 0, font_obj_ = 0;
    // 0 is neither ALTERNATE nor WINDING, so the first fill records its mode.
    int fill_mode_ = 0;
    // RGB() leaves the top byte 0, so this value equals no real colour and the first text records
    // its own.
    COLORREF text_colour_ = 0xffffffff;
    std::vector<QByteArray> bitmaps_;  // finished EMR_STRETCHDIBITS records
    LONG viewport_w_ = 0, viewport_h_ = 0;
    // What the selected font was made from. Text items with an equal key share one font object
    // instead of recording a new one each.
    struct Font_Key {
        QString face;
        LONG height = 0, escapement = 0, weight = 0;
        bool italic = false, underline = false, strike = false;
        bool operator==(const Font_Key&) const = default;
    } font_key_;
};

bool Emf_Paint_Engine::begin(QPaintDevice*) {
    device_.bytes_.clear();
    device_.error_.clear();
    gdi_ = Metafile_Module();
    if (!gdi_) {
        device_.error_ = kMetafile_Module_Missing;
        return false;
    }
    file_ = std::tmpfile();
    if (!file_) {
        device_.error_ = "一時ファイルを作成できません。";
        return false;
    }
    RECT frame{0, 0, device_.frame_w_, device_.frame_h_};
    dc_ = gdi_->CreateEnhMetaFileWithFILEW(0, file_, &frame, nullptr);
    if (!dc_) {
        // Closed here because end() returns at once when dc_ is 0.
        std::fclose(file_);
        file_ = nullptr;
        device_.error_ = "メタファイルを作成できません。";
        return false;
    }
    // The viewport is the frame in the reference device's pixels; the
    // window carries 100 units per canvas pixel.
    const double px_per_mm_x = double(gdi_->GetDeviceCaps(dc_, HORZRES)) / gdi_->GetDeviceCaps(dc_, HORZSIZE);
    const double px_per_mm_y = double(gdi_->GetDeviceCaps(dc_, VERTRES)) / gdi_->GetDeviceCaps(dc_, VERTSIZE);
    // The mode is set before the extents: SetWindowExtEx and SetViewportExtEx have an effect only
    // in a scalable mode.
    gdi_->SetMapMode(dc_, MM_ANISOTROPIC);
    gdi_->SetWindowOrgEx(dc_, 0, 0, nullptr);
    gdi_->SetWindowExtEx(dc_, device_.Logical_Width(), device_.Logical_Height(), nullptr);
    gdi_->SetViewportOrgEx(dc_, 0, 0, nullptr);
    // Hundredths of a millimetre to millimetres to device pixels: a frame of 2540 at 4 pixels per
    // millimetre gives 101.6, so 102.
    viewport_w_ = To_Long(device_.frame_w_ / 100.0 * px_per_mm_x);
    viewport_h_ = To_Long(device_.frame_h_ / 100.0 * px_per_mm_y);
    gdi_->SetViewportExtEx(dc_, viewport_w_, viewport_h_, nullptr);
    gdi_->SetBkMode(dc_, TRANSPARENT);
    // Qt hands text over with the left end of its baseline, so the context has to align text the
    // same way.
    gdi_->SetTextAlign(dc_, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
    pen_dirty_ = brush_dirty_ = true;
    fill_mode_ = 0;
    text_colour_ = 0xffffffff;
    font_key_ = {};
    bitmaps_.clear();
    return true;
}

bool Emf_Paint_Engine::end() {
    if (!dc_) return false;
    // One blank at the logical origin, so that the recorded picture always
    // reaches it.
    const WCHAR blank[1] = {u' '};
    gdi_->ExtTextOutW(dc_, 0, 0, 0, nullptr, blank, 1, nullptr);
    // Closing completes the records in the file, so it has to come before the size is taken and
    // the bytes are read.
    HENHMETAFILE metafile = gdi_->CloseEnhMetaFileWithFILE(dc_);
    dc_ = 0;
    if (metafile) gdi_->DeleteEnhMetaFile(metafile);
    pen_obj_ = brush_obj_ = font_obj_ = 0;
    bool ok = metafile != 0 && std::fflush(file_) == 0 && std::fseek(file_, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file_) : -1;
    // The size is the position at the end of the file; an empty file counts as a failure.
    if (ok && size > 0 && std::fseek(file_, 0, SEEK_SET) == 0) {
        device_.bytes_.resize(size);
        ok = std::fread(device_.bytes_.data(), 1, size_t(size), file_) == size_t(size);
    } else {
        ok = false;
    }
    std::fclose(file_);
    file_ = nullptr;
    // Both passes walk the records from one size field to the next and fail on a size that does
    // not fit.
    if (ok) ok = Clear_Empty_Pen_Bitmaps(device_.bytes_) && Put_Bitmaps(device_.bytes_);
    bitmaps_.clear();
    if (!ok) {
        // A partly read or half-changed picture is not left for the caller.
        device_.bytes_.clear();
        device_.error_ = "メタファイルを書き出せません。";
    }
    return ok;
}

// Only copies the state and marks what has to be made anew; nothing is recorded here. The font
// needs no mark, because drawTextItem compares its key, which includes the scale and the turn.
void Emf_Paint_Engine::updateState(const QPaintEngineState& s) {
    const DirtyFlags f = s.state();
    if (f & DirtyPen) {
        pen_ = s.pen();
        pen_dirty_ = true;
    }
    if (f & DirtyBrush) {
        brush_ = s.brush();
        brush_dirty_ = true;
    }
    if (f & DirtyFont) font_ = s.font();
    if (f & DirtyTransform) {
        transform_ = s.transform();
        pen_dirty_ = true;  // the width follows the scale
    }
    if (f & DirtyOpacity) opacity_ = s.opacity();
}

// The new object is selected before the old one is deleted, since GDI does not delete an object
// that is still selected. The slot then owns the new object; 0 in it means there was none.
void Emf_Paint_Engine::Select(HGDIOBJ& current, HGDIOBJ object) {
    gdi_->SelectObject(dc_, object);
    if (current) gdi_->DeleteObject(current);
    current = object;
}

// Selects the stock null pen, or a pen made from the painter's state. Repeated calls with nothing
// changed record nothing, so the drawing functions call it before each shape.
void Emf_Paint_Engine::Use_Pen(bool with_pen) {
    if (!with_pen || !Has_Pen()) {
        if (!pen_null_) {
            gdi_->SelectObject(dc_, gdi_->GetStockObject(NULL_PEN));
            if (pen_obj_) gdi_->DeleteObject(pen_obj_);
            pen_obj_ = 0;
            pen_null_ = true;
            // The real pen has just been given up, so the next outline has to build it again.
            pen_dirty_ = true;
        }
        return;
    }
    if (!pen_dirty_ && !pen_null_) return;
    LOGBRUSH lb{BS_SOLID, To_Colorref(pen_.color()), 0};
    // Qt draws a pen of width 0 as a cosmetic one, so both take the same branch.
    const bool cosmetic = pen_.isCosmetic() || pen_.widthF() <= 0;
    DWORD style = 0;
    switch (pen_.style()) {
    case Qt::DashLine: style |= PS_DASH; break;
    case Qt::DotLine: style |= PS_DOT; break;
    case Qt::DashDotLine: style |= PS_DASHDOT; break;
    case Qt::DashDotDotLine: style |= PS_DASHDOTDOT; break;
    default: style |= PS_SOLID; break;
    }
    // A one-pixel (cosmetic) line is one canvas pixel wide, as on the screen:
    // players draw cosmetic EMF pens at widths of their own choice.
    DWORD width = kUnits;
    if (cosmetic) {
        style |= PS_ENDCAP_ROUND | PS_JOIN_ROUND;
    } else {
        switch (pen_.capStyle()) {
        case Qt::FlatCap: style |= PS_ENDCAP_FLAT; break;
        case Qt::SquareCap: style |= PS_ENDCAP_SQUARE; break;
        default: style |= PS_ENDCAP_ROUND; break;
        }
        switch (pen_.joinStyle()) {
        case Qt::MiterJoin:
        case Qt::SvgMiterJoin: style |= PS_JOIN_MITER; break;
        case Qt::BevelJoin: style |= PS_JOIN_BEVEL; break;
        default: style |= PS_JOIN_ROUND; break;
        }
        // At least one canvas pixel, as every line is on the canvas.
        width = DWORD(std::max<LONG>(kUnits, To_Long(pen_.widthF() * Scale_Of(transform_))));
        if (pen_.joinStyle() == Qt::MiterJoin || pen_.joinStyle() == Qt::SvgMiterJoin)
            gdi_->SetMiterLimit(dc_, float(pen_.miterLimit()), nullptr);
    }
    // The pen is geometric even for cosmetic lines: GDI allows cosmetic pens no width but 1, and
    // this one is at least 100 units wide.
    Select(pen_obj_, gdi_->ExtCreatePen(style | PS_GEOMETRIC, width, &lb, 0, nullptr));
    pen_null_ = false;
    pen_dirty_ = false;
}

void Emf_Paint_Engine::Use_Brush(bool with_brush) {
    if (!with_brush || !Has_Brush()) {
        if (!brush_null_) {
            gdi_->SelectObject(dc_, gdi_->GetStockObject(NULL_BRUSH));
            if (brush_obj_) gdi_->DeleteObject(brush_obj_);
            brush_obj_ = 0;
            brush_null_ = true;
            brush_dirty_ = true;
        }
        return;
    }
    if (!brush_dirty_ && !brush_null_) return;
    QColor colour = brush_.color();
    // The brush is solid, so a gradient is reduced to the colour of its first stop: red to blue
    // fills with red.
    if (brush_.gradient() && !brush_.gradient()->stops().isEmpty()) colour = brush_.gradient()->stops().first().second;
    LOGBRUSH lb{BS_SOLID, To_Colorref(colour), 0};
    Select(brush_obj_, gdi_->CreateBrushIndirect(&lb));
    brush_null_ = false;
    brush_dirty_ = false;
}

void Emf_Paint_Engine::Use_Fill_Mode(Qt::FillRule rule) {
    const int mode = rule == Qt::WindingFill ? WINDING : ALTERNATE;
    if (mode == fill_mode_) return;
    gdi_->SetPolyFillMode(dc_, mode);
    fill_mode_ = mode;
}

// Transforms the points and rounds them to logical units. Neighbours that fall on the same unit
// are merged, and drop_closing removes a last point equal to the first, because GDI closes a
// polygon itself. With no transform, (0,0) (0.3,0) (100,0) (100,100) (0,0) becomes three points.
std::vector<POINT> Emf_Paint_Engine::Map(const QPolygonF& polygon, bool drop_closing) const {
    std::vector<POINT> out;
    out.reserve(size_t(polygon.size()));
    for (const QPointF& p : polygon) {
        const QPointF q = transform_.map(p);
        const POINT pt{To_Long(q.x()), To_Long(q.y())};
        if (!out.empty() && out.back().x == pt.x && out.back().y == pt.y) continue;
        out.push_back(pt);
    }
    if (drop_closing && out.size() > 1 && out.front().x == out.back().x && out.front().y == out.back().y)
        out.pop_back();
    return out;
}

// Parts are in user coordinates.  Filled parts go out as one polygon set;
// closed outlines as unfilled polygons, open ones as polylines.
void Emf_Paint_Engine::Polygons(const QList<QPolygonF>& parts, bool fill, bool stroke, Qt::FillRule rule) {
    if (!dc_) return;
    if (fill) {
        std::vector<POINT> all;
        std::vector<INT> counts;
        for (const QPolygonF& part : parts) {
            std::vector<POINT> pts = Map(part, true);
            // After rounding, fewer than three points enclose no area.
            if (pts.size() < 3) continue;
            all.insert(all.end(), pts.begin(), pts.end());
            counts.push_back(INT(pts.size()));
        }
        if (!counts.empty()) {
            // The parts go out in one call because the fill rule works across them: a ring keeps
            // its hole only when both outlines are in the same set. The null pen keeps the fill
            // from drawing an outline, which follows on its own.
            Use_Fill_Mode(rule);
            Use_Brush(true);
            Use_Pen(false);
            if (counts.size() == 1)
                gdi_->Polygon(dc_, all.data(), counts[0]);
            else
                gdi_->PolyPolygon(dc_, all.data(), counts.data(), INT(counts.size()));
        }
    }
    if (!stroke) return;
    for (const QPolygonF& part : parts) {
        const bool closed = part.size() > 2 && part.first() == part.last();
        std::vector<POINT> pts = Map(part, closed);
        if (pts.empty()) continue;
        // A part that shrank to one point is doubled, so that the polyline has a segment and the
        // pen can leave a dot.
        if (pts.size() == 1) pts.push_back(pts.front());
        Use_Pen(true);
        // A polygon joins its last side to its first, where a polyline would put two line ends.
        // The null brush keeps the fill already drawn from being covered.
        if (closed && pts.size() > 2) {
            Use_Brush(false);
            gdi_->Polygon(dc_, pts.data(), INT(pts.size()));
        } else {
            gdi_->Polyline(dc_, pts.data(), INT(pts.size()));
        }
    }
}

// Curves become short line segments here, in user coordinates, before Map() applies the transform.
void Emf_Paint_Engine::drawPath(const QPainterPath& path) {
    if (path.isEmpty()) return;
    Polygons(path.toSubpathPolygons(), Has_Brush(), Has_Pen(), path.fillRule());
}

// Draws fill and outline with one GDI call, unlike Polygons(); Use_Brush and Use_Pen choose the
// null objects when the painter has no brush or pen. A polyline is never filled and keeps a last
// point equal to its first.
void Emf_Paint_Engine::drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) {
    if (count < 2 || !dc_) return;
    QPolygonF poly;
    poly.reserve(count);
    for (int i = 0; i < count; ++i) poly << points[i];
    if (mode == PolylineMode) {
        if (!Has_Pen()) return;
        std::vector<POINT> pts = Map(poly, false);
        if (pts.size() == 1) pts.push_back(pts.front());
        Use_Pen(true);
        gdi_->Polyline(dc_, pts.data(), INT(pts.size()));
        return;
    }
    std::vector<POINT> pts = Map(poly, true);
    if (pts.size() < 2) return;
    Use_Fill_Mode(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
    Use_Brush(true);
    Use_Pen(true);
    gdi_->Polygon(dc_, pts.data(), INT(pts.size()));
}

void Emf_Paint_Engine::drawLines(const QLineF* lines, int count) {
    for (int i = 0; i < count; ++i) {
        const QPointF pts[2] = {lines[i].p1(), lines[i].p2()};
        drawPolygon(pts, 2, PolylineMode);
    }
}

// The four corners go through drawPolygon one by one, so a turned or sheared rectangle comes out
// right. The lower right corner of a QRectF is the true edge, with no pixel to add.
void Emf_Paint_Engine::drawRects(const QRectF* rects, int count) {
    for (int i = 0; i < count; ++i) {
        const QRectF& r = rects[i];
        const QPointF pts[4] = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
        drawPolygon(pts, 4, OddEvenMode);
    }
}

void Emf_Paint_Engine::drawEllipse(const QRectF& rect) {
    if (!dc_) return;
    // GDI's Ellipse takes an upright box only, so a rotated or sheared ellipse is drawn as a path.
    if (transform_.type() > QTransform::TxScale) {
        QPainterPath path;
        path.addEllipse(rect);
        drawPath(path);
        return;
    }
    const QRectF r = transform_.mapRect(rect);
    Use_Brush(true);
    Use_Pen(true);
    gdi_->Ellipse(dc_, To_Long(r.left()), To_Long(r.top()), To_Long(r.right()), To_Long(r.bottom()));
}

void Emf_Paint_Engine::drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) {
    drawImage(r, pm.toImage(), sr, Qt::AutoColor);
}

// An upright bitmap (RGB888) stretched onto the logical box.
void Emf_Paint_Engine::Bitmap(const QRect& dest, const QImage& rgb) {
    const int w = rgb.width(), h = rgb.height();
    if (w <= 0 || h <= 0 || dest.width() == 0 || dest.height() == 0) return;
    // Bitmap rows are padded to a multiple of four bytes: 5 pixels are 15 bytes and take 16.
    const int stride = (w * 3 + 3) & ~3;
    std::vector<BYTE> bits(size_t(stride) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const uchar* src = rgb.constScanLine(y);
        BYTE* row = bits.data() + size_t(h - 1 - y) * size_t(stride);  // bottom-up rows
        for (int x = 0; x < w; ++x) {
            // RGB888 stores red first, the 24-bit bitmap blue first.
            row[3 * x] = src[3 * x + 2];
            row[3 * x + 1] = src[3 * x + 1];
            row[3 * x + 2] = src[3 * x];
        }
    }
    // EMR_STRETCHDIBITS: bounds, destination, source, the bitmap info and
    // bits after the fixed part, usage, raster operation, destination size.
    constexpr int fixed = 80, info_size = 40;
    // For 5 x 3 pixels this is 80 + 40 + 48 = 168 bytes. The padded rows keep the size a multiple
    // of four, as a metafile record needs.
    QByteArray rec(fixed + info_size + int(bits.size()), '\0');
    const int32_t l = dest.left(), t = dest.top(), dw = dest.width(), dh = dest.height();
    // The 20 values of 4 bytes fill exactly the 80 bytes of the fixed part; a change to the list
    // has to keep that size.
    const uint32_t head[] = {81u,
                             uint32_t(rec.size()),
                             0,
                             0,
                             uint32_t(viewport_w_ - 1),
                             uint32_t(viewport_h_ - 1),  // bounds: the whole picture
                             uint32_t(l),
                             uint32_t(t),
                             0,
                             0,
                             uint32_t(w),
                             uint32_t(h),
                             uint32_t(fixed),
                             uint32_t(info_size),
                             uint32_t(fixed + info_size),
                             uint32_t(bits.size()),
                             0 /* DIB_RGB_COLORS */,
                             0x00CC0020 /* SRCCOPY */,
                             uint32_t(dw),
                             uint32_t(dh)};
    std::memcpy(rec.data(), head, sizeof head);
    // Ten values, 40 bytes. The fourth packs two 16-bit fields, one plane and 24 bits per pixel.
    // The positive height means that the rows run from the bottom up, as they were copied.
    const uint32_t info[] = {uint32_t(info_size),
                             uint32_t(w),
                             uint32_t(h),
                             1u | (24u << 16),
                             0 /* BI_RGB */,
                             uint32_t(bits.size()),
                             0,
                             0,
                             0,
                             0};
    std::memcpy(rec.data() + fixed, info, sizeof info);
    std::memcpy(rec.data() + fixed + info_size, bits.data(), bits.size());
    // The pixel is recorded before the push, so its Y is the index the record is about to get. It
    // also holds the bitmap's place in the drawing order, so that later shapes still cover it.
    gdi_->SetPixel(dc_, kBitmap_Marker_X, LONG(bitmaps_.size()), 0);
    bitmaps_.push_back(std::move(rec));
}

// Each marker pixel record becomes its bitmap; the header's byte count and
// bounds follow.
bool Emf_Paint_Engine::Put_Bitmaps(QByteArray& emf) const {
    if (bitmaps_.empty()) return true;
    if (emf.size() < 88) return false;
    QByteArray out;
    out.reserve(emf.size());
    int at = 0;
    size_t put = 0;
    while (at + 8 <= emf.size()) {
        const uint32_t type = Get_U32(emf, at), size = Get_U32(emf, at + 4);
        if (size < 8 || at + int(size) > emf.size()) return false;
        // The pixel record carries X at offset 8 and Y, the bitmap's number, at offset 12.
        if (type == 15 /* EMR_SETPIXELV */ && size >= 20 && LONG(Get_U32(emf, at + 8)) == kBitmap_Marker_X) {
            const uint32_t n = Get_U32(emf, at + 12);
            if (n >= bitmaps_.size()) return false;
            out += bitmaps_[n];
            ++put;
        } else {
            out += emf.mid(at, int(size));
        }
        at += int(size);
    }
    // A marker that did not reach the file would mean a lost picture, so the counts have to agree.
    if (put != bitmaps_.size()) return false;
    // Only the byte count changes: each marker is replaced by one record, so the number of records
    // stays the same.
    Put_U32(out, 48, uint32_t(out.size()));  // nBytes
    // The bounds (device pixels) are the whole picture: the markers lay far off.
    Put_U32(out, 8, 0);
    Put_U32(out, 12, 0);
    Put_U32(out, 16, uint32_t(viewport_w_ - 1));
    Put_U32(out, 20, uint32_t(viewport_h_ - 1));
    emf = std::move(out);
    return true;
}

void Emf_Paint_Engine::drawImage(const QRectF& r, const QImage& image, const QRectF& sr, Qt::ImageConversionFlags) {
    if (!dc_ || image.isNull() || r.isEmpty()) return;
    // The part is cut out only when the source is not the whole image; toAlignedRect() rounds
    // outwards to whole pixels.
    QImage part = sr.toAlignedRect() == image.rect() ? image : image.copy(sr.toAlignedRect());
    if (part.isNull()) return;
    // The bitmap is blended onto white with its alpha and the painter's
    // opacity: EMF bitmaps are opaque.
    auto flatten = [this](const QImage& img) {
        QImage out(img.size(), QImage::Format_RGB888);
        out.fill(Qt::white);
        QPainter p(&out);
        p.setOpacity(opacity_);
        p.drawImage(0, 0, img);
        p.end();
        return out;
    };
    if (transform_.type() <= QTransform::TxScale) {
        const QRectF d = transform_.mapRect(r);
        // A QRect made of two points includes the second one: from 100 to 300 it is 201 wide.
        // Taking 1 off gives the true 200.
        Bitmap(QRect(QPoint(To_Long(d.left()), To_Long(d.top())), QPoint(To_Long(d.right()), To_Long(d.bottom())))
                   .adjusted(0, 0, -1, -1),
               flatten(part));
        return;
    }
    // Turned: the upright bitmap of the bounding box at about the picture's
    // own resolution.
    const QRectF box = transform_.mapRect(r);
    // Picture pixels per logical unit, taken from the direction with more detail: 200 pixels
    // across 10000 units give 0.02, so a box 14000 units wide becomes 280 pixels. The factor never
    // exceeds one pixel per unit.
    const double k = std::min(1.0, std::max(part.width() / std::max(1.0, r.width() * Scale_Of(transform_)),
                                            part.height() / std::max(1.0, r.height() * Scale_Of(transform_))));
    // At least one pixel keeps the image valid, and 4096 limits the memory for a large box.
    const int bw = std::clamp(Round_Long(std::ceil(box.width() * k)), 1, 4096);
    const int bh = std::clamp(Round_Long(std::ceil(box.height() * k)), 1, 4096);
    QImage turned(bw, bh, QImage::Format_ARGB32_Premultiplied);
    turned.fill(Qt::transparent);
    {
        QPainter p(&turned);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The painter applies these steps to a point in reverse: first the picture's own
        // transform, then the shift of the box to the origin, then the scale down to the bitmap's
        // pixels. Another order would move the picture out of the bitmap.
        p.scale(bw / box.width(), bh / box.height());
        p.translate(-box.left(), -box.top());
        p.setTransform(transform_, true);
        p.drawImage(r, part);
    }
    Bitmap(QRect(QPoint(To_Long(box.left()), To_Long(box.top())), QPoint(To_Long(box.right()), To_Long(box.bottom())))
               .adjusted(0, 0, -1, -1),
           flatten(turned));
}

void Emf_Paint_Engine::drawTextItem(const QPointF& p, const QTextItem& item) {
    if (!dc_) return;
    const QString text = item.text();
    if (text.isEmpty()) return;
    const QFont font = item.font();
    const double scale = Scale_Of(transform_);
    // pixelSize() is -1 for a font set in points. The device's dpi counts logical units, so 12
    // points at 96 dpi are 12 * 9600 / 72 = 1600 units, or 16 canvas pixels.
    double px = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * device_.logicalDpiY() / 72.0;
    Font_Key key;
    key.face = font.family().left(LF_FACESIZE - 1);
    // A negative height asks GDI for the character height instead of the cell height. It is at
    // least 1 in size, because 0 would pick a default.
    key.height = -std::max<LONG>(1, To_Long(px * scale));
    // Degrees counter-clockwise on the page, in tenths.
    const double turn = -std::atan2(transform_.m12(), transform_.m11()) * 180.0 / M_PI;
    // Adding 3600 before the remainder keeps the angle from going negative: a turn of 30 degrees
    // clockwise is -300 and becomes 3300.
    key.escapement = To_Long(std::fmod(turn * 10 + 3600, 3600));
    key.weight = font.weight();
    key.italic = font.italic();
    key.underline = font.underline();
    key.strike = font.strikeOut();
    if (!font_obj_ || !(key == font_key_)) {
        LOGFONTW lf{};
        lf.lfHeight = key.height;
        lf.lfEscapement = lf.lfOrientation = key.escapement;
        lf.lfWeight = key.weight;
        lf.lfItalic = key.italic;
        lf.lfUnderline = key.underline;
        lf.lfStrikeOut = key.strike;
        lf.lfCharSet = DEFAULT_CHARSET;
        lf.lfOutPrecision = OUT_TT_PRECIS;
        lf.lfQuality = DEFAULT_QUALITY;
        for (int i = 0; i < key.face.size(); ++i) lf.lfFaceName[i] = key.face.at(i).unicode();
        Select(font_obj_, gdi_->CreateFontIndirectW(&lf));
        font_key_ = key;
    }
    // Qt paints text in the colour of the pen, not of the brush.
    const COLORREF colour = To_Colorref(pen_.color());
    if (colour != text_colour_) {
        gdi_->SetTextColor(dc_, colour);
        text_colour_ = colour;
    }
    // Each character at Qt's own advance, so the text keeps its width.
    const QFontMetricsF fm(font);
    std::vector<WCHAR> units(size_t(text.size()));
    std::vector<INT> dx(size_t(text.size()), 0);
    double run = 0;
    LONG placed = 0;
    for (int i = 0; i < text.size(); ++i) {
        units[size_t(i)] = text.at(i).unicode();
        // The second half of a surrogate pair keeps an advance of 0; the first half carries that
        // of the whole character.
        if (text.at(i).isLowSurrogate()) continue;
        const int n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        run += fm.horizontalAdvance(text.mid(i, n)) * scale;
        // The running total is rounded, not each advance, so errors do not add up: three advances
        // of 33.4 reach 33, 67 and 100 and give steps of 33, 34 and 33.
        const LONG at = To_Long(run);
        dx[size_t(i)] = INT(at - placed);
        placed = at;
    }
    const QPointF o = transform_.map(p);
    gdi_->ExtTextOutW(dc_, To_Long(o.x()), To_Long(o.y()), 0, nullptr, units.data(), UINT(units.size()), dx.data());
}

// A canvas size of 0 or less becomes 1. At 96 dpi a canvas of 960 x 480 gets a frame of 25400 x
// 12700.
Emf_Device::Emf_Device(int32_t canvas_width, int32_t canvas_height, double screen_dpi)
    : canvas_w_(std::max(1, canvas_width)),
      canvas_h_(std::max(1, canvas_height)),
      frame_w_(Emf_Frame_Units(canvas_w_, screen_dpi)),
      frame_h_(Emf_Frame_Units(canvas_h_, screen_dpi)),
      dpi_(screen_dpi > 0 ? screen_dpi : 96),
      engine_(std::make_unique<Emf_Paint_Engine>(*this)) {}

// Defined here because the unique_ptr needs the complete engine class to delete it, and that class
// is known only in this file.
Emf_Device::~Emf_Device() = default;

QPaintEngine* Emf_Device::paintEngine() const { return engine_.get(); }

// Qt takes sizes and font scaling from these values, so they all count in logical units: 96 dpi is
// reported as 9600, since a canvas pixel has 100 units. The millimetres come from the frame.
int Emf_Device::metric(PaintDeviceMetric m) const {
    switch (m) {
    case PdmWidth: return Logical_Width();
    case PdmHeight: return Logical_Height();
    case PdmWidthMM: return int(std::lround(frame_w_ / 100.0));
    case PdmHeightMM: return int(std::lround(frame_h_ / 100.0));
    case PdmNumColors: return INT32_MAX;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return int(std::lround(dpi_ * kUnits));
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
    default: return 0;
    }
}
