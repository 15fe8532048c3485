#include "output/world_file.h"

#include <charconv>

#include "common/file_util.h"
#include "draw/draw_context.h"
#include "draw/image_io.h"
#include "draw/view_transform.h"
#include "mapdata/map_data.h"
#include "mapdata/projection.h"

namespace {

// The longitude and latitude under a canvas point.
void Degrees_At(const Draw_Context& ctx, const Map_Info& map, float sx, float sy, float& lon, float& lat) {
    Draw_Context screen = ctx;
    screen.Print_Flag = 0;
    lon = lat = 0;
    Zahyo_to_IdoKedo(lon, lat, ScrX_to_MapX(screen, sx), ScrY_to_MapY(screen, sy), map);
}

// Shortest text that reads back as the same value.
template <class T> std::string Number(T v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace

World_File Make_World_File(const Draw_Context& ctx, const Map_Info& map, int32_t W, int32_t H) {
    World_File w;
    float lon0, lat0, lon1, lat1, lon2, lat2;
    Degrees_At(ctx, map, 0, 0, lon0, lat0);
    Degrees_At(ctx, map, float(W + 1), 0, lon1, lat1);
    Degrees_At(ctx, map, 0, float(H + 1), lon2, lat2);
    w.Pixel_X = std::abs(double(lon1) - double(lon0)) / (W + 1);
    w.Pixel_Y = (double(lat2) - double(lat0)) / (H + 1);
    w.Left = lon0;
    w.Top = lat0;
    return w;
}

std::string World_File_Text(const World_File& w) {
    return Number(w.Pixel_X) + "\r\n0\r\n0\r\n" + Number(w.Pixel_Y) + "\r\n" + Number(w.Left) + "\r\n" + Number(w.Top) +
           "\r\n";
}

std::string World_File_Path(const std::string& image_path) { return image_path + "w"; }

World_File_Save Save_PNG_With_World_File(const QImage& canvas, const Draw_Context& ctx, const Map_Info& map,
                                         const std::string& path) {
    World_File_Save r;
    const Image_Result png = Save_PNG(canvas, path);
    if (!png) {
        r.Image_Error = png.Error;
        return r;
    }
    const std::string text = World_File_Text(Make_World_File(ctx, map, canvas.width(), canvas.height()));
    std::string message;
    if (!Replace_File(World_File_Path(path), text, &message)) r.World_Error = message;
    return r;
}
