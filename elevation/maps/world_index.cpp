/*
 * Reads and writes the world outline file and holds the range of one-degree cells that the user
 * marks over it. Load has to come first, because the conversions between map points and degrees
 * use the coordinate system it copies into info_. A drag runs Press, Move, Release: Press fixes
 * the anchor cell, Move rebuilds both corners from it, and Release settles the end corner. Drawing
 * goes through View, whose transform turns map points into device pixels for the outlines, the
 * graticule and the range boxes alike.
 */
#include "elevation/maps/world_index.h"

#include <cmath>
#include <utility>

#include "common/binary_io.h"
#include "common/file_util.h"
#include "common/numbers.h"
#include "draw/canvas.h"
#include "draw/line_pattern.h"
#include "draw/view_transform.h"
#include "mapdata/angle_text.h"
#include "mapdata/projection.h"
#include "styles/style_presets.h"

namespace {

// The red component sits in the lowest byte of these colour numbers.
constexpr int32_t Range_Red = 0x0000FF;

// The braces of a Rect_Data would hide the file order, so the four values are read one by one: X1,
// Y1, X2, Y2. Write_Rect keeps the same order.
Rect_Data Read_Rect(Binary_Reader& r) {
    Rect_Data x;
    x.X1 = r.Read_Single();
    x.Y1 = r.Read_Single();
    x.X2 = r.Read_Single();
    x.Y2 = r.Read_Single();
    return x;
}

void Write_Rect(Binary_Writer& w, const Rect_Data& x) {
    w.Write_Single(x.X1);
    w.Write_Single(x.Y1);
    w.Write_Single(x.X2);
    w.Write_Single(x.Y2);
}

}  // namespace

bool Read_World_Index_File(const std::string& path, World_Index_File& out, std::string& message) {
    File_Bytes bytes;
    std::string why;
    const std::string head = "世界地図ファイル " + path + " を読み込めません。";
    if (!Read_File_Bytes(path, bytes, &why)) {
        message = head + "\n" + why;
        return false;
    }
    Binary_Reader r(bytes.View());
    World_Index_File f;
    f.Coordinate.System = Stored_Coord_System(r.Read_Int32());
    f.Coordinate.Datum = Stored_Geodetic_Datum(r.Read_Int32());
    f.Coordinate.Zone = int16_t(r.Read_Int32());
    f.Coordinate.Projection = Stored_Map_Projection(r.Read_Int32());
    f.Coordinate.Center.X = r.Read_Single();
    f.Coordinate.Center.Y = r.Read_Single();
    const int32_t count = r.Read_Int32();
    f.Extent = Read_Rect(r);
    // A polyline takes at least 20 bytes, its int32 point count and four float32 of rectangle, so
    // the count is tested against that before memory is reserved for it.
    if (r.ok() && r.Check_Count(count, 20)) f.Lines.reserve(size_t(count));
    for (int32_t i = 0; r.ok() && i < count; ++i) {
        World_Index_Polyline l;
        const int32_t n = r.Read_Int32();
        l.Rect = Read_Rect(r);
        // Each point is two float32, 8 bytes. The test stands before the resize so that a damaged
        // count cannot size the vector.
        if (!r.Check_Count(n, 8)) break;
        l.Points.resize(size_t(n));
        for (Point_Data& p : l.Points) {
            p.X = r.Read_Single();
            p.Y = r.Read_Single();
        }
        f.Lines.push_back(std::move(l));
    }
    if (r.ok() && r.Remaining() != 0) r.Fail("最後の線の後に余分なデータがあります。");
    if (!r.ok()) {
        message = head + "\n" + r.Error();
        return false;
    }
    // The only write to the caller's object, reached after every check has passed.
    out = std::move(f);
    return true;
}

std::string World_Index_File_Bytes(const World_Index_File& f) {
    Binary_Writer w;
    w.Write_Int32(Stored_Number(f.Coordinate.System));
    w.Write_Int32(Stored_Number(f.Coordinate.Datum));
    w.Write_Int32(f.Coordinate.Zone);
    w.Write_Int32(Stored_Number(f.Coordinate.Projection));
    w.Write_Single(f.Coordinate.Center.X);
    w.Write_Single(f.Coordinate.Center.Y);
    // The count goes before the extent, and for each polyline before its rectangle, in step with
    // the reader.
    w.Write_Int32(int32_t(f.Lines.size()));
    Write_Rect(w, f.Extent);
    for (const World_Index_Polyline& l : f.Lines) {
        w.Write_Int32(int32_t(l.Points.size()));
        Write_Rect(w, l.Rect);
        for (const Point_Data& p : l.Points) {
            w.Write_Single(p.X);
            w.Write_Single(p.Y);
        }
    }
    return w.Bytes();
}

std::string Range_Degree_Text(int32_t value, bool latitude, bool decimal) {
    return Cut_Degree(Get_IdoKedo_String(float(value), latitude, decimal, true));
}

void World_Range_Map::Load(World_Index_File file, const World_Range& range) {
    file_ = std::move(file);
    // Starting from an empty Map_Info leaves nothing of an earlier file behind.
    info_ = Map_Info{};
    info_.Coordinate = file_.Coordinate;
    info_.Line_Num = int32_t(file_.Lines.size());
    info_.Extent = file_.Extent;
    range_ = range;
    dragging_ = false;
    View.Start(file_.Extent, 0);
}

void World_Range_Map::To_IdoKedo(float x, float y, float& latitude, float& longitude) const {
    // The conversion functions take longitude before latitude, the reverse of this class's own
    // order. All are floats, so a swap would compile unnoticed.
    Zahyo_to_IdoKedo(longitude, latitude, x, y, info_);
}
void World_Range_Map::To_Map(float latitude, float longitude, float& x, float& y) const {
    IdoKedo_to_Zahyo(x, y, longitude, latitude, info_);
}

void World_Range_Map::Cell_at(float x, float y, int32_t& lat, int32_t& lon) const {
    float la = 0, lo = 0;
    To_IdoKedo(x, y, la, lo);
    // A cell is named by its south-west corner. The limits 89 and 179 keep the cell inside the
    // world: latitude 90 gives cell 89, which reaches up to 90. Floor rather than a cast is needed
    // south and west of zero, where -0.5 belongs to cell -1.
    lat = int32_t(std::floor(Limit_Value(la, -90.f, 89.f)));
    lon = int32_t(std::floor(Limit_Value(lo, -180.f, 179.f)));
}

bool World_Range_Map::Press(float x, float y) {
    float la = 0, lo = 0;
    To_IdoKedo(x, y, la, lo);
    if (Check_Between(la, -90.f, 90.f) != 1 || Check_Between(lo, -180.f, 180.f) != 1) return false;
    // The pressed cell becomes the whole range: 35.7, 139.2 gives 35 to 36 and 139 to 140.
    anchor_lat_ = int32_t(std::floor(la));
    anchor_lon_ = int32_t(std::floor(lo));
    range_.SRTM_SIdo = anchor_lat_;
    range_.SRTM_SKedo = anchor_lon_;
    range_.SRTM_EIdo = anchor_lat_ + 1;
    range_.SRTM_EKedo = anchor_lon_ + 1;
    range_.SRTM_SetF = true;
    dragging_ = true;
    return true;
}

std::string World_Range_Map::Move(float x, float y, bool decimal) {
    int32_t a = 0, b = 0;
    Cell_at(x, y, a, b);
    if (dragging_) {
        // The corners are the far edges of the anchor cell and of the cursor's.
        auto span = [](int32_t anchor, int32_t cell, int32_t& start, int32_t& end) {
            // Keeps the anchor cell inside the range in both directions. With anchor 139, cell 141
            // gives 139 to 142, while cell 137 gives 140 to 137, the start moving to the anchor's
            // far edge.
            start = cell < anchor ? anchor + 1 : anchor;
            end = cell < anchor ? cell : cell + 1;
        };
        span(anchor_lat_, a, range_.SRTM_SIdo, range_.SRTM_EIdo);
        span(anchor_lon_, b, range_.SRTM_SKedo, range_.SRTM_EKedo);
    }
    return "緯度：" + Range_Degree_Text(a, true, decimal) + "\r\n経度：" + Range_Degree_Text(b, false, decimal);
}

void World_Range_Map::Release(float x, float y) {
    if (!dragging_) return;
    int32_t a = 0, b = 0;
    Cell_at(x, y, a, b);
    // The start corner stays as the last Move left it; only the end is taken again. A cell at or
    // beyond the start adds one to include itself: start 139 and cell 141 end at 142.
    range_.SRTM_EIdo = a + (a >= range_.SRTM_SIdo ? 1 : 0);
    range_.SRTM_EKedo = b + (b >= range_.SRTM_SKedo ? 1 : 0);
    dragging_ = false;
}

void World_Range_Map::Set_Corner(int corner, float latitude, float longitude) {
    // Halves go to the even degree in the default rounding mode: 34.5 becomes 34 and 35.5 becomes
    // 36.
    const int32_t la = int32_t(std::nearbyint(latitude)), lo = int32_t(std::nearbyint(longitude));
    if (corner == 0) {
        range_.SRTM_SIdo = la;
        range_.SRTM_SKedo = lo;
    } else {
        range_.SRTM_EIdo = la;
        range_.SRTM_EKedo = lo;
    }
    range_.SRTM_SetF = true;
}

void World_Range_Map::Draw_World(Draw_Canvas& dc) const {
    const Rect_Data& v = View.View.Visible_Rect;
    float la = 0, lo1 = 0, lo2 = 0;
    To_IdoKedo(v.X1, v.Y1, la, lo1);
    To_IdoKedo(v.X2, v.Y1, la, lo2);
    const float w = std::abs(lo2 - lo1);
    // Every step divides both 90 and 180, so the loops below land on 0 and the equator and the
    // prime meridian are drawn in black. A width of 120 degrees gives a step of 10.
    const int32_t step = w > 200 ? 15 : w > 100 ? 10 : w > 50 ? 5 : w > 20 ? 2 : 1;
    const Line_Pattern& plain = Context_Styles(dc.Context()).Default_Line_Pattern;
    const Line_Pattern black = Set_LinePattern_Color(plain, 0);
    const Line_Pattern grey = Set_LinePattern_Color(plain, 100 | 100 << 8 | 100 << 16);
    // Only the two ends are projected, so each graticule line is one straight segment.
    auto line = [&](float lat1, float lon1, float lat2, float lon2, bool axis) {
        float x1, y1, x2, y2;
        To_Map(lat1, lon1, x1, y1);
        To_Map(lat2, lon2, x2, y2);
        Draw_Line_2Point(View.MapX(x1), View.MapY(y1), View.MapX(x2), View.MapY(y2), axis ? black : grey, dc, 2);
    };
    for (int32_t lat = -90; lat <= 90; lat += step) line(float(lat), -180, float(lat), 180, lat == 0);
    for (int32_t lon = -180; lon <= 180; lon += step) line(90, float(lon), -90, float(lon), lon == 0);
    std::vector<Device_Point> pts;
    for (const World_Index_Polyline& l : file_.Lines) {
        // The stored rectangle alone decides whether a polyline is skipped, so it must enclose the
        // points.
        if (l.Points.size() < 2 || Check_Rect_Relation(l.Rect, v) == -1) continue;
        pts.resize(l.Points.size());
        for (size_t k = 0; k < l.Points.size(); ++k) pts[k] = Device_Point{View.MapX(l.Points[k].X), View.MapY(l.Points[k].Y)};
        Draw_Pattern_Line(pts.data(), int(pts.size()), plain, dc, 2);
    }
}

std::vector<Rect_Long_Data> World_Range_Map::Range_Boxes() const {
    std::vector<Rect_Long_Data> out;
    if (!range_.SRTM_SetF) return out;
    auto px = [&](float lat, float lon, int32_t& x, int32_t& y) {
        float mx, my;
        To_Map(lat, lon, mx, my);
        x = View.MapX(mx);
        y = View.MapY(my);
    };
    int32_t sx, sy, ex, ey;
    px(float(range_.SRTM_SIdo), float(range_.SRTM_SKedo), sx, sy);
    px(float(range_.SRTM_EIdo), float(range_.SRTM_EKedo), ex, ey);
    // The start may lie north or south of the end, so the device rows are sorted.
    const int32_t top = std::min(sy, ey), bottom = std::max(sy, ey);
    if (range_.SRTM_SKedo < range_.SRTM_EKedo) {
        out.push_back(Rect_Long_Data{sx, top, ex, bottom});
    } else {
        // A start longitude at or above the end means running east through the 180th meridian: 170
        // to -170 becomes 170 to 180 and -180 to -170. Equal longitudes come here too and cover
        // the full circle.
        int32_t x180, y180, xm180, ym180;
        px(float(range_.SRTM_EIdo), 180, x180, y180);
        px(float(range_.SRTM_EIdo), -180, xm180, ym180);
        out.push_back(Rect_Long_Data{sx, top, x180, bottom});
        out.push_back(Rect_Long_Data{xm180, top, ex, bottom});
    }
    return out;
}

void World_Range_Map::Draw_Range(Draw_Canvas& dc, bool translucent) const {
    // A single red pixel, stretched over each box.
    QImage red(1, 1, QImage::Format_ARGB32);
    red.fill(QColor(255, 0, 0));
    for (const Rect_Long_Data& b : Range_Boxes()) {
        if (translucent)
            dc.Image(b.Left, b.Top, b.Right - b.Left, b.Bottom - b.Top, red, false, 127.0 / 255);
        else
            dc.Rectangle(b.Left, b.Top, b.Right + 1, b.Bottom + 1, std::nullopt, Device_Pen{Range_Red, 0, 0});
    }
}
