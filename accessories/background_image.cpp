/*
 * Chooses the source of a map's background, plans its downloads and paints pictures onto the map.
 * Settings of legacy kinds are first turned into the current kind, then the kind selects an image
 * set, the user's folder or a tile service. Planning and drawing make the same choice, so the
 * files fetched belong to the background drawn. Pictures with geographic edges are painted either
 * as one stretched box or, on latitude/longitude maps, row by row. The last functions load an
 * image file, find the world area in view and vet file names.
 */
#include "accessories/background_image.h"

#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <cmath>

#include "accessories/background_tiles.h"
#include "accessories/rvmap.h"
#include "accessories/tile_math.h"
#include "accessories/user_background.h"
#include "draw/canvas.h"
#include "draw/image_io.h"
#include "draw/view_transform.h"
#include "mapdata/projection.h"

// Rewrites a legacy kind as Back_Kind_GSI with a matching Tile_Set and leaves other kinds alone,
// so converting a setting again changes nothing.
void Convert_Legacy_Back_Image(BackImage_Setting& b, const Tile_Service_Tables& t) {
    switch (b.Kind) {
    case Back_Kind_Legacy_First: b.Tile_Set = 0; break;
    case Back_Kind_Legacy_Combo:
        // The old index is translated through the table; one outside it, such as 3 in a table of
        // three entries, becomes 0.
        b.Tile_Set = b.Tile_Set >= 0 && size_t(b.Tile_Set) < t.Old_Tile_Index_Map.size()
                         ? t.Old_Tile_Index_Map[size_t(b.Tile_Set)]
                         : 0;
        break;
    case Back_Kind_Legacy_Photo: b.Tile_Set = 10; break;
    default: return;
    }
    b.Kind = Back_Kind_GSI;
}

// The result points into t and is valid only as long as t. It is null for kinds without a tile
// service and for a Tile_Set outside its list. The conversion works on a copy.
const Tile_Service* Background_Tile_Service(const BackImage_Setting& back, const Tile_Service_Tables& t) {
    BackImage_Setting b = back;
    Convert_Legacy_Back_Image(b, t);
    auto at = [&b](const std::vector<Tile_Service>& list) -> const Tile_Service* {
        return b.Tile_Set >= 0 && size_t(b.Tile_Set) < list.size() ? &list[size_t(b.Tile_Set)] : nullptr;
    };
    switch (b.Kind) {
    case Back_Kind_Kiban: return &t.Tile_Service_Kiban;
    case Back_Kind_Kanto: return &t.Tile_Service_Kanto;
    case Back_Kind_OSM: return &t.Tile_Service_OSM;
    case Back_Kind_GSI: return at(t.Tile_Service_List);
    case Back_Kind_OldMap: return at(t.Tile_Service_OldMap_List);
    default: return nullptr;
    }
}

namespace {

// The sources' tile services; none when they name no tables.
const Tile_Service_Tables& Tables_Of(const Background_Sources& s) {
    // Static, so the returned reference outlives the call.
    static const Tile_Service_Tables none{};
    return s.Tile_Services ? *s.Tile_Services : none;
}

}  // namespace

void Draw_Background_Image(Map_Draw_Pass& pass, const Background_Sources& s) {
    const BackImage_Setting& back = pass.Style.Back_Image;
    const Tile_Service_Tables& tables = Tables_Of(s);
    // A copy is converted, so drawing leaves the style as it was.
    BackImage_Setting b = back;
    Convert_Legacy_Back_Image(b, tables);
    switch (b.Kind) {
    case Back_Kind_Image_Set:
        if (s.Image_Sets) Draw_RVMap_Background(pass, *s.Image_Sets, b.Image_Set, b.Image_Period);
        break;
    case Back_Kind_User: Draw_User_Background_Images(pass, b.User_Folder); break;
    default:
        // An unknown kind, an index out of range or no tile source draws nothing.
        if (const Tile_Service* service = Background_Tile_Service(b, tables); service && s.Tiles)
            Draw_Tile_Background(pass, *service, *s.Tiles, s.BackImageSpeed);
        break;
    }
}

Download_Plan Plan_Background_Downloads(BackImage_Setting& back, const Draw_Context& ctx, const Map_Info& map,
                                        const Background_Sources& s) {
    const Tile_Service_Tables& tables = Tables_Of(s);
    // Unlike drawing, this converts the caller's own setting, and does so before the tests below,
    // so even an empty plan leaves it converted.
    Convert_Legacy_Back_Image(back, tables);
    // A hidden background and the 3D view need no downloads.
    if (back.Show != -1 || ctx.View_3D.On == -1) return {};
    const Rect_Data& visible = ctx.Map_View.Visible_Rect;
    if (back.Kind == Back_Kind_Image_Set)
        return s.Image_Sets ? Plan_RVMap_Downloads(visible, map, *s.Image_Sets, back.Image_Set, back.Image_Period)
                            : Download_Plan{};
    // The user's own folder has no tile service, so it ends here with an empty plan.
    const Tile_Service* service = Background_Tile_Service(back, tables);
    if (!service || !s.Tiles) return {};
    return Plan_Tile_Downloads(visible, map, *service, *s.Tiles, s.BackImageSpeed);
}

// Transparency in percent becomes an alpha from 0 to 255, rounded down: 0 gives 255, 50 gives 127,
// 100 gives 0. Values outside 0 to 100 are clamped first.
int32_t Background_Alpha(int32_t transparency) { return (100 - std::clamp(transparency, 0, 100)) * 255 / 100; }

namespace {

struct Span {
    int64_t From, To;  // device units, From < To
};

// The part of an image span [from, to) of `pixels` source pixels that meets
// [low, high): the source pixels and the device span they cover.
void Crop_Span(Span& dest, int& first, int& count, int pixels, int64_t low, int64_t high) {
    // Device units per source pixel. For 10 pixels over 0 to 1000 this is 100, and a window of 250
    // to 420 keeps pixels 2 to 4, so the span becomes 200 to 500.
    const double per = double(dest.To - dest.From) / pixels;
    // Rounding outward keeps partly visible pixels, and the clamps leave at least one pixel even
    // when the window touches only an edge.
    const int a = std::clamp(int(std::floor(double(low - dest.From) / per)), 0, pixels - 1);
    const int b = std::clamp(int(std::ceil(double(high - dest.From) / per)), a + 1, pixels);
    first = a;
    count = b - a;
    // Kept because dest.From changes before dest.To is worked out from it.
    const int64_t from = dest.From;
    dest.From = from + std::llround(a * per);
    dest.To = from + std::llround(b * per);
}

}  // namespace

// Places the picture by its north-west and south-east corners only and stretches it evenly between
// them, so curved edges or uneven latitude spacing are not followed. The edges are world geodetic
// degrees.
void Draw_Background_Picture(Map_Draw_Pass& pass, const QImage& picture, double north, double west, double south,
                             double east) {
    if (picture.isNull()) return;
    const Map_Info& map = pass.Map.Current_Map_Info;
    // World degrees go to the map's datum, then to map coordinates, then to whole device units.
    auto device = [&](double lon, double lat, int64_t& x, int64_t& y) {
        float dlon = float(lon), dlat = float(lat);
        Convert_World_IdoKedo(float(lon), float(lat), dlon, dlat, map);
        float mx = 0, my = 0;
        IdoKedo_to_Zahyo(mx, my, dlon, dlat, map);
        x = MapX_to_ScrX(pass.Ctx, mx);
        y = MapY_to_ScrY(pass.Ctx, my);
    };
    Span h, v;
    device(west, north, h.From, v.From);
    device(east, south, h.To, v.To);
    QImage image = picture;
    // Where a device axis runs against the picture, the span is swapped so From is below To, and
    // the image is mirrored to match.
    const bool flip_x = h.To < h.From, flip_y = v.To < v.From;
    if (flip_x) std::swap(h.From, h.To);
    if (flip_y) std::swap(v.From, v.To);
    if (flip_x || flip_y) image = image.mirrored(flip_x, flip_y);
    if (h.To <= h.From || v.To <= v.From) return;

    const Rect_Long_Data& d = pass.View().Device_Rect;
    // One unit wider than the canvas on each side; min and max accept the rectangle's corners in
    // either order.
    const int64_t left = std::min(d.Left, d.Right) - 1, right = std::max(d.Left, d.Right) + 1;
    const int64_t top = std::min(d.Top, d.Bottom) - 1, bottom = std::max(d.Top, d.Bottom) + 1;
    if (h.To <= left || h.From >= right || v.To <= top || v.From >= bottom) return;
    // A box far larger than the canvas: stretch only the pixels that show.
    if (h.To - h.From > 2 * (right - left) || v.To - v.From > 2 * (bottom - top)) {
        int x0 = 0, w = image.width(), y0 = 0, hgt = image.height();
        // Cropping moves the span together with the pixels, so the visible part keeps its place
        // and scale.
        Crop_Span(h, x0, w, image.width(), std::max(left, h.From), std::min(right, h.To));
        Crop_Span(v, y0, hgt, image.height(), std::max(top, v.From), std::min(bottom, v.To));
        image = image.copy(x0, y0, w, hgt);
    }
    const int32_t t = pass.Style.Back_Image.Transparency;
    const double opacity = t > 0 ? Background_Alpha(t) / 255.0 : 1.0;
    pass.DC.Image(int32_t(h.From), int32_t(v.From), int32_t(h.To - h.From), int32_t(v.To - v.From), image, true,
                  opacity);
}

// Resamples the picture so that each device row shows the latitude it really has on the
// projection, with its own west and east ends. It works backwards, from output pixel to source
// pixel, so no gaps appear. Maps in other coordinate systems get the plain stretch.
void Draw_Background_Picture_By_Rows(Map_Draw_Pass& pass, const QImage& picture, double north, double west,
                                     double south, double east) {
    const Map_Info& map = pass.Map.Current_Map_Info;
    if (map.Coordinate.System != System_LatLong) {
        Draw_Background_Picture(pass, picture, north, west, south, east);
        return;
    }
    // Equal edges would divide by zero further down. One test of the sum is enough, since a NaN or
    // infinite edge leaves it non-finite.
    if (picture.isNull() || !std::isfinite(north + south + west + east) || north == south || west == east) return;
    const Draw_Context& ctx = pass.Ctx;
    // World geodetic degrees to fractional device units.
    auto device = [&](double lon, double lat, double& x, double& y) {
        float dlon = float(lon), dlat = float(lat);
        Convert_World_IdoKedo(float(lon), float(lat), dlon, dlat, map);
        double mx = 0, my = 0;
        IdoKedo_to_Zahyo(mx, my, double(dlon), double(dlat), map);
        x = MapX_to_ScrX_Exact(ctx, mx);
        y = MapY_to_ScrY_Exact(ctx, my);
    };
    // The world geodetic latitude of a device row's centre line (on every
    // projection here a latitude is a function of map Y alone), the datum
    // shifted at the picture's middle longitude.
    float map_lon = float((west + east) / 2), map_lat = float((north + south) / 2);
    Convert_World_IdoKedo(map_lon, map_lat, map_lon, map_lat, map);
    auto row_latitude = [&](double y) {
        double lon = 0, lat = 0;
        // Map X can be 0 because only the latitude is used.
        Zahyo_to_IdoKedo(lon, lat, 0.0, ScrY_to_MapY_Exact(ctx, y), map);
        float wlon = map_lon, wlat = float(lat);
        Convert_to_World_IdoKedo(map_lon, float(lat), wlon, wlat, map);
        return double(wlat);
    };

    // The box: the edges' rows, and the widest span of longitudes.
    double x_nw, y_n, x_ne, y_s, x_sw, x_se, unused;
    device(west, north, x_nw, y_n);
    device(east, north, x_ne, unused);
    device(west, south, x_sw, y_s);
    device(east, south, x_se, unused);
    // All four corners count, as the north and south edges may have different widths.
    double x_lo = std::min({x_nw, x_ne, x_sw, x_se}), x_hi = std::max({x_nw, x_ne, x_sw, x_se});
    if (map.Coordinate.Projection == Map_Projection::Sanson) {  // the span is widest on the row nearest the equator
        // The latitude in the picture closest to 0: a picture from 20 to 50 north uses 20, one
        // that crosses the equator uses 0. The corners alone would miss the widest row and cut the
        // picture's sides.
        const double lat0 = std::clamp(0.0, std::min(north, south), std::max(north, south));
        double x0, x1, y0;
        device(west, lat0, x0, y0);
        device(east, lat0, x1, y0);
        x_lo = std::min({x_lo, x0, x1});
        x_hi = std::max({x_hi, x0, x1});
    }
    const double y_lo = std::min(y_n, y_s), y_hi = std::max(y_n, y_s);
    const Rect_Long_Data& d = pass.View().Device_Rect;
    // Whole device pixels; a comparison that fails on NaN leaves the canvas edge.
    auto at_least = [](double v, double edge) { return v > edge ? v : edge; };
    auto at_most = [](double v, double edge) { return v < edge ? v : edge; };
    // The box is rounded outward to whole pixels and then cut to the canvas, so only visible
    // pixels are computed.
    const double left = at_least(std::floor(x_lo), double(std::min(d.Left, d.Right)));
    const double right = at_most(std::ceil(x_hi), double(std::max(d.Left, d.Right)));
    const double top = at_least(std::floor(y_lo), double(std::min(d.Top, d.Bottom)));
    const double bottom = at_most(std::ceil(y_hi), double(std::max(d.Top, d.Bottom)));
    // Written as a negation so that a NaN bound also returns.
    if (!(right > left && bottom > top) || !std::isfinite(x_lo + x_hi + y_lo + y_hi)) return;

    // The picture made at device resolution, or coarser for a huge device
    // (a printer page), at most 4096 pixels a side.
    const double k = std::min(1.0, 4096 / std::max(right - left, bottom - top));
    // A visible box 8192 wide gives k = 0.5 and an output 4096 wide. At least one pixel is kept
    // each way.
    const int out_w = std::max(1, int(std::ceil((right - left) * k))),
              out_h = std::max(1, int(std::ceil((bottom - top) * k)));
    // The source no larger than the box it fills, smoothed down first.
    const double box_w = (x_hi - x_lo) * k, box_h = (y_hi - y_lo) * k;
    QImage source = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The sampler reads only four neighbouring pixels, so a much larger source would lose detail
    // in between and look jagged. The clamps make sure this step never enlarges.
    if (source.width() > box_w * 1.5 || source.height() > box_h * 1.5)
        source = source.scaled(std::clamp(int(std::ceil(box_w)), 1, source.width()),
                               std::clamp(int(std::ceil(box_h)), 1, source.height()), Qt::IgnoreAspectRatio,
                               Qt::SmoothTransformation);
    const int sw = source.width(), sh = source.height();
    QImage out(out_w, out_h, QImage::Format_ARGB32_Premultiplied);
    // Pixels the loops skip stay transparent and let what is already on the canvas show.
    out.fill(Qt::transparent);
    // A bilinear sample at fractional source pixel coordinates (pixel
    // centres at .5), the edges held.
    auto sample = [&](double fx, double fy) {
        // With fx = 2.25, px is 1.75: a quarter of pixel 1 and three quarters of pixel 2. At the
        // border the clamp repeats the edge pixel.
        const double px = std::clamp(fx - 0.5, 0.0, double(sw - 1)), py = std::clamp(fy - 0.5, 0.0, double(sh - 1));
        const int x0 = int(px), y0 = int(py), x1 = std::min(x0 + 1, sw - 1), y1 = std::min(y0 + 1, sh - 1);
        const double ax = px - x0, ay = py - y0;
        const QRgb* r0 = reinterpret_cast<const QRgb*>(source.constScanLine(y0));
        const QRgb* r1 = reinterpret_cast<const QRgb*>(source.constScanLine(y1));
        // Blends one 8-bit channel. The weights add up to 1, so the result stays within 0 to 255,
        // and premultiplied colours keep transparent neighbours from tinting the edges.
        auto mix = [&](int shift) {
            auto c = [shift](QRgb v) { return double((v >> shift) & 0xFF); };
            const double top_c = c(r0[x0]) * (1 - ax) + c(r0[x1]) * ax,
                         bottom_c = c(r1[x0]) * (1 - ax) + c(r1[x1]) * ax;
            return uint32_t(std::lround(top_c * (1 - ay) + bottom_c * ay)) << shift;
        };
        return QRgb(mix(24) | mix(16) | mix(8) | mix(0));
    };
    for (int v = 0; v < out_h; ++v) {
        // The device position of the output row's centre: with k = 0.5, row 0 lies one unit below
        // top.
        const double y = top + (v + 0.5) / k;
        const double lat = row_latitude(y);
        // Source row 0 is the north edge: from 40 to 30 degrees over 200 rows, latitude 37.5 gives
        // 50.
        const double fy = (north - lat) / (north - south) * sh;
        // Rows outside the picture are skipped, and so is a NaN, which fails both comparisons.
        if (!(fy >= 0 && fy < sh)) continue;
        double x_w, x_e, yy;
        device(west, lat, x_w, yy);
        device(east, lat, x_e, yy);
        // A row whose two ends meet, as at a pole, has no width to divide by.
        if (!(x_e != x_w)) continue;
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(v));
        // The row's ends in output pixels, in either order, limit the inner loop to the part the
        // picture covers.
        const double u_from = (std::min(x_w, x_e) - left) * k, u_to = (std::max(x_w, x_e) - left) * k;
        const int u0 = std::max(0, int(std::floor(u_from))), u1 = std::min(out_w, int(std::ceil(u_to)));
        for (int u = u0; u < u1; ++u) {
            const double x = left + (u + 0.5) / k;
            // The signed width handles a reversed axis: if east lies left of west, fx simply runs
            // the other way and no mirroring is needed.
            const double fx = (x - x_w) / (x_e - x_w) * sw;
            if (fx >= 0 && fx < sw) line[u] = sample(fx, fy);
        }
    }
    const int32_t t = pass.Style.Back_Image.Transparency;
    const double opacity = t > 0 ? Background_Alpha(t) / 255.0 : 1.0;
    // The output goes over the full box, so a picture made at k below 1 is stretched back to its
    // size here.
    pass.DC.Image(int32_t(left), int32_t(top), int32_t(right - left), int32_t(bottom - top), out, k < 1, opacity);
}

// Accepts the same four formats as downloaded backgrounds. The picture is read into a local first,
// so image is untouched when this returns false.
bool Load_Background_File(const std::string& path, QImage& image) {
    QFile file;
    std::string reason;
    if (!Open_Image_File(path, file, reason)) return false;
    QImageReader reader(&file);
    const QByteArray format = reader.format().toLower();
    if (format != "png" && format != "jpeg" && format != "gif" && format != "bmp") return false;
    QImage read;
    if (!reader.read(&read) || read.isNull()) return false;
    image = std::move(read);
    return true;
}

// Gives the world geodetic bounds of the part of the map in view, and false when the view misses
// the map's extent or a corner cannot be converted.
bool Background_World_Area(const Rect_Data& visible, const Map_Info& map, Tile_Area& area) {
    const Rect_Data r = Get_Rect_Intersect(visible, map.Extent);
    // The negated form also rejects NaN bounds.
    if (!(r.X1 <= r.X2 && r.Y1 <= r.Y2)) return false;
    const Rect_Data ll = Get_IdoKedo_Rect(r, map);
    // Latitude grows with Y here, so north comes from Y2 and south from Y1.
    float west = ll.X1, north = ll.Y2, east = ll.X2, south = ll.Y1;
    if (Convert_to_World_IdoKedo(ll.X1, ll.Y2, west, north, map) != Coord_Status::OK ||
        Convert_to_World_IdoKedo(ll.X2, ll.Y1, east, south, map) != Coord_Status::OK)
        return false;
    area = {north, west, south, east};
    // Area is already written when this test fails, so callers may use it only after true.
    return std::isfinite(area.North) && std::isfinite(area.West) && std::isfinite(area.South) &&
           std::isfinite(area.East) && area.West <= area.East && area.South <= area.North;
}

// Accepts a name only as a single path component, so joining it to a folder cannot lead out of
// that folder: no separators, no dot names and no drive prefix such as C:.
bool Is_Plain_File_Name(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    if (name.size() >= 2 && name[1] == ':') return false;
    // Unsigned, so the bytes of UTF-8 names from 0x80 up are not taken for negative values below
    // 0x20.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
    return true;
}
