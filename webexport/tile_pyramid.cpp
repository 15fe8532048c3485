/*
 * Cuts a map into web tiles on disk and writes two sample pages that show them. Get_Tile_Range
 * decides which tiles a level has, and the count, the cutting and the building of the upper levels
 * all rely on it, so they agree. Make_Tile_Map works from the maximum zoom down to the minimum,
 * and the order matters because each later level reads its four children back from the files just
 * saved. Tile_Path gives the one naming scheme for writing and reading, and the sample pages spell
 * out the same scheme in their scripts. Failures come back as text in the result or the message
 * argument.
 */
#include "webexport/tile_pyramid.h"

#include <QBuffer>
#include <QPainter>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "common/file_util.h"
#include "common/numbers.h"
#include "draw/image_io.h"
#include "webexport/web_text.h"
#include "webexport/webmap_script.h"

namespace fs = std::filesystem;

namespace {

// Pixels along a tile's side, and tiles along a rendered block's side, so a block is 768 pixels
// wide and high. The Google page below writes 256 out again in its tileSize.
constexpr int Tile = 256, Block = 3;

// True when the folder is there already or could be made; otherwise the message names the path,
// ready to be shown to the user.
bool Ensure_Folder(const std::string& path, std::string& message) {
    if (Folder_Exist(path) || Make_Folder(path)) return true;
    message = "フォルダを作成できませんでした\r\n" + path;
    return false;
}

// Column before row, as the sample pages' scripts ask for them: zoom 8, column 227, row 100 as PNG
// is <Folder>/8/227/100.png.
std::string Tile_Path(const Tile_Pyramid_Request& r, int32_t z, int64_t x, int64_t y) {
    return r.Folder + "/" + std::to_string(z) + "/" + std::to_string(x) + "/" + std::to_string(y) +
           (r.Jpeg ? ".jpg" : ".png");
}

// A tile is encoded in memory and written to a temporary file renamed over
// the tile: thousands of tiles, so without the flush to the disk that a
// document's save makes.
bool Save_Tile(const Tile_Pyramid_Request& r, const QImage& img, const std::string& path) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Three bytes a pixel: the PNG writer takes them as they are, twice as
    // fast as from 32-bit pixels.
    if (!img.convertToFormat(QImage::Format_RGB888).save(&buffer, r.Jpeg ? "JPEG" : "PNG", r.Jpeg ? 80 : -1))
        return false;
    // The temporary file lies in the tile's own folder, so the rename stays within one file system
    // and replaces an older tile in one step.
    const std::string temp = path + ".part";
    {
        // The stream lives in its own block so that it is closed before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        // The explicit flush brings out a write error, such as a full disk, while the temporary
        // file can still be dropped; left to the destructor, the error would be lost and a short
        // file renamed over the tile.
        if (!out.write(bytes.constData(), bytes.size()) || !out.flush()) {
            // Closed first, since Windows does not remove a file that is still open.
            out.close();
            std::error_code ec;
            fs::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (!ec) return true;
    fs::remove(temp, ec);
    return false;
}

}  // namespace

// Rows count from the north, so the north-west corner gives the first column and row and the
// south-east corner the last. Both corner tiles are included.
Tile_Range Get_Tile_Range(int32_t z, const Tile_Area& a) {
    Tile_Range t;
    IdoKedo_to_TileXY(z, a.West, a.North, t.X1, t.Y1);
    IdoKedo_to_TileXY(z, a.East, a.South, t.X2, t.Y2);
    // At zoom 3 this is 7, for columns and rows 0 to 7. The shift is made in 64 bits and needs z
    // from 0 to 62.
    const int64_t last = (int64_t(1) << z) - 1;
    // An area wholly outside the grid is not emptied by this but held to the edge: columns -3 to
    // -1 become 0 to 0, one column.
    t.X1 = std::clamp<int64_t>(t.X1, 0, last), t.X2 = std::clamp<int64_t>(t.X2, 0, last);
    t.Y1 = std::clamp<int64_t>(t.Y1, 0, last), t.Y2 = std::clamp<int64_t>(t.Y2, 0, last);
    return t;
}

int64_t Count_Tile_Files(const Tile_Area& area, int32_t min_zoom, int32_t max_zoom) {
    int64_t n = 0;
    for (int32_t z = min_zoom; z <= max_zoom; ++z) n += Get_Tile_Range(z, area).Count();
    return n;
}

// The accepted combination is tested first, so what follows only has to explain what differs. A
// map without a coordinate system or datum gets its own sentence, as no conversion can start from
// it.
std::string Tile_Map_Refusal(const Coordinate_Info& c) {
    if (c.System == System_LatLong && c.Datum == Datum_JGD2000 && c.Projection == Map_Projection::Mercator) return "";
    const std::string text =
        "タイルマップを作れるのは、世界測地系の緯度経度座標系でメルカトル図法の地図ファイルを使用している場合に限られ"
        "ます。\r\n";
    if (c.System <= System_None || c.Datum <= Datum_None)
        return text + "この地図ファイルには座標系・測地系が設定されていません。";
    // The editor's commands that make such a map, in the order to run them.
    std::vector<std::string> steps;
    // A plane map on the Tokyo datum gets all three steps in this order, while a
    // latitude/longitude map on that datum already in Mercator gets only the datum step.
    if (c.System == System_Plane) steps.push_back("「設定」→「座標変換」→「平面直角座標系を緯度経度座標に変換」");
    if (c.Datum == Datum_Tokyo)
        steps.push_back("「設定」→「座標変換」→「緯度経度座標系の測地系変換」→「日本測地系→世界測地系」");
    // A plane map is sent through the projection step whatever its projection field says.
    if (c.System == System_Plane || c.Projection != Map_Projection::Mercator)
        steps.push_back("「設定」→「投影法変換」でメルカトル図法");
    std::string joined;
    for (const std::string& step : steps) joined += (joined.empty() ? "" : "、") + step;
    return text + "マップエディタで地図ファイルを読み込み、" + joined + "に変換して保存した地図ファイルを使用してください。";
}

std::string Tile_Files_Text(int64_t files) {
    return Format_Number_Auto(double(files), -1) + "ファイルが生成されます。";
}

std::string Tile_Files_Question(int64_t files) { return Tile_Files_Text(files) + "\r\n時間がかかりますが、出力しますか？"; }

// Works on pairs of source rows and writes one row for each, so a 512 x 512 image gives a 256 x
// 256 tile. With an odd width or height the last column or row is left out.
QImage Shrink_Tile_2x2(const QImage& big) {
    // RGB32 guarantees one QRgb per pixel, which the row pointer casts below depend on.
    const QImage src = big.convertToFormat(QImage::Format_RGB32);
    QImage out(src.width() / 2, src.height() / 2, QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        const QRgb* a = reinterpret_cast<const QRgb*>(src.constScanLine(2 * y));
        const QRgb* b = reinterpret_cast<const QRgb*>(src.constScanLine(2 * y + 1));
        QRgb* o = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p[4] = {a[2 * x], a[2 * x + 1], b[2 * x], b[2 * x + 1]};
            // Starting at 2 makes the division by 4 round to nearest with halves up: 0, 0, 1, 1
            // sums to 4 and gives 1, where plain truncation would give 0. Four times 255 gives
            // 1022 / 4 = 255, so nothing overflows a channel.
            int r = 2, g = 2, bl = 2;
            for (QRgb q : p) r += qRed(q), g += qGreen(q), bl += qBlue(q);
            o[x] = qRgb(r / 4, g / 4, bl / 4);
        }
    }
    return out;
}

std::string Tile_Map_Replaced(const Tile_Pyramid_Request& r) {
    // Levels are looked at from the minimum zoom up and before the pages. A plain file bearing a
    // level's name counts too, since the level's folder needs that name.
    for (int32_t z = r.Min_Zoom; z <= r.Max_Zoom; ++z)
        if (const std::string lv = r.Folder + "/" + std::to_string(z); Folder_Exist(lv) || File_Exist(lv)) return lv;
    for (const char* page : {"/google_maps_api_sample.html", "/leaflet_sample.html"})
        if (File_Exist(r.Folder + page)) return r.Folder + page;
    return {};
}

// Returns early with Ok false when a folder cannot be made, a rendering fails or the user stops;
// tiles saved until then stay on disk and are counted in Files. A tile that cannot be saved does
// not end the run but is counted, and makes the result fail at the end. The progress pointer may
// be null.
Tile_Pyramid_Result Make_Tile_Map(const Tile_Pyramid_Request& r, const Tile_Block_Renderer& render,
                                  Tile_Progress* progress) {
    Tile_Pyramid_Result res;
    int64_t failed = 0;
    // Fills in the result as well as answering, so the callers just return res.
    auto stopped = [&] {
        if (progress && progress->Stopped()) {
            res.Stopped = true;
            res.Message = "中断しました。";
            return true;
        }
        return false;
    };
    // The maximum level, from renderings of 3 x 3 tiles.
    const int32_t zmax = r.Max_Zoom;
    const Tile_Range top = Get_Tile_Range(zmax, r.Area);
    const std::string level = r.Folder + "/" + std::to_string(zmax);
    if (!Ensure_Folder(level, res.Message)) return res;
    if (progress) progress->Start("最大ズームレベル生成中", top.X2 - top.X1 + 1);
    QImage block;
    // Blocks start at the area's first column and row, not at multiples of three. For columns 10
    // to 14 they start at 10 and 13, and the second block saves only columns 13 and 14, its third
    // lying beyond X2.
    for (int64_t bx = top.X1; bx <= top.X2; bx += Block) {
        if (progress) progress->Set(bx - top.X1 + 1);
        if (stopped()) return res;
        for (int64_t by = top.Y1; by <= top.Y2; by += Block) {
            // A larger image is accepted, but only its top left 768 x 768 pixels are used. A
            // smaller one is refused, because copying beyond its edge would yield blank tiles
            // without any error.
            if (!render(zmax, bx, by, block) || block.width() < Block * Tile || block.height() < Block * Tile) {
                res.Message = "地図を描画できませんでした。";
                return res;
            }
            for (int64_t i = 0; i < Block && bx + i <= top.X2; ++i) {
                if (!Ensure_Folder(level + "/" + std::to_string(bx + i), res.Message)) return res;
                for (int64_t j = 0; j < Block && by + j <= top.Y2; ++j) {
                    // Tile (i, j) of the block starts at pixel (256 i, 256 j); i = 2, j = 1 is cut
                    // from (512, 256).
                    const QImage tile = block.copy(int(Tile * i), int(Tile * j), Tile, Tile);
                    if (Save_Tile(r, tile, Tile_Path(r, zmax, bx + i, by + j)))
                        ++res.Files;
                    else
                        ++failed;
                }
            }
        }
    }
    // The levels above, each from the one below.
    if (progress) progress->Start("上位タイル生成中", int64_t(zmax) - r.Min_Zoom + 1);
    // One canvas of 2 x 2 child tiles serves for every parent tile.
    QImage four(2 * Tile, 2 * Tile, QImage::Format_RGB32), child;
    // Starts one below the maximum zoom, so with equal minimum and maximum zoom nothing is built
    // here.
    for (int32_t z = zmax - 1; z >= r.Min_Zoom; --z) {
        if (progress) progress->Set(zmax - z);
        const std::string lv = r.Folder + "/" + std::to_string(z);
        if (!Ensure_Folder(lv, res.Message)) return res;
        const Tile_Range t = Get_Tile_Range(z, r.Area);
        for (int64_t x = t.X1; x <= t.X2; ++x) {
            if (stopped()) return res;
            if (!Ensure_Folder(lv + "/" + std::to_string(x), res.Message)) return res;
            for (int64_t y = t.Y1; y <= t.Y2; ++y) {
                // The canvas still holds the previous tile's children, so it has to be cleared
                // before each tile.
                four.fill(Qt::white);
                for (int qx = 0; qx < 2; ++qx)
                    for (int qy = 0; qy < 2; ++qy) {
                        // Tile (x, y) covers columns 2x and 2x + 1 and rows 2y and 2y + 1 one zoom
                        // deeper: column 5 is made from columns 10 and 11.
                        const std::string path = Tile_Path(r, z + 1, 2 * x + qx, 2 * y + qy);
                        // A parent on the area's edge can have children outside the range. If the
                        // deeper level starts at column 11, parent column 5 finds no column 10 and
                        // that half stays white. An unreadable child is passed over in the same
                        // way.
                        if (!File_Exist(path)) continue;
                        if (!(r.Jpeg ? Load_JPG(path, child) : Load_PNG(path, child)).Ok()) continue;
                        // The painter ends with each pass of the loop, so none is active on the
                        // canvas when it is shrunk and saved.
                        QPainter p(&four);
                        p.drawImage(QPoint(Tile * qx, Tile * qy), child, QRect(0, 0, Tile, Tile));
                    }
                if (Save_Tile(r, Shrink_Tile_2x2(four), Tile_Path(r, z, x, y)))
                    ++res.Files;
                else
                    ++failed;
            }
        }
    }
    if (failed > 0) {
        res.Message = std::to_string(failed) + "個のタイル画像を保存できませんでした。";
        return res;
    }
    res.Ok = true;
    return res;
}

// Builds both pages in memory, copies Leaflet, then writes the pages, so a failed copy leaves no
// new page behind. The pages refer to the tiles and to Leaflet by relative paths and therefore
// have to lie in the request's folder.
bool Write_TileMap_Sample_Pages(const Tile_Pyramid_Request& r, const std::string& viewer_folder,
                                const Tile_Sample_Addresses& a, std::string& message) {
    const std::string lat = Single_Text((r.Area.North + r.Area.South) / 2);
    const std::string lon = Single_Text((r.Area.West + r.Area.East) / 2);
    // Whole-number division keeps the opening zoom within the exported levels: 8 and 15 give 11.
    const std::string Z = std::to_string((r.Max_Zoom + r.Min_Zoom) / 2);
    const std::string E = r.Jpeg ? "jpg" : "png";
    std::string g = Utf8_Bom, l = Utf8_Bom;
    // G adds a line to the Google page and Lf one to the Leaflet page; the opening lines common to
    // both go through the two together.
    auto G = [&g](const std::string& s) { (g += s) += CrLf; };
    auto Lf = [&l](const std::string& s) { (l += s) += CrLf; };
    for (const char* s : {"<!DOCTYPE html>", "<html>", "  <head>"}) G(s), Lf(s);
    G("    <title>Google Maps APIタイルマップサンプル</title>");
    G("    <meta http-equiv='content-type' content='text/html; charset=UTF-8'/>");
    G("    <script type='text/javascript' src='" + a.Google_Maps_Api + "?libraries=geometry&v=3&sensor=false'></script>");
    G("    <script>");
    G("      function myMapType() {");
    G("        myMapType.prototype.tileSize = new google.maps.Size(256,256);");
    G("        myMapType.prototype.getTile = function( tileXY, zoom, ownerDocument ) {");
    G("          var tileImage = ownerDocument.createElement('img');");
    G("          var src =   zoom + '/' + tileXY.x + '/' + tileXY.y + '." + E + "';");
    G("          tileImage.setAttribute('src', src);");
    G("          tileImage.style.opacity = 0.5;");
    G("          return tileImage;");
    G("        };");
    G("      }");
    G("      function init_google_map() {");
    G("        var mapOptions = {");
    G("          zoom:" + Z + ",");
    G("          center: new google.maps.LatLng(" + lat + "," + lon + ")");
    G("        };");
    G("        var map = new google.maps.Map( document.getElementById('map_canvas'),mapOptions);");
    G("        map.overlayMapTypes.insertAt(0,new myMapType);");
    G("      }");
    G("    </script>");
    G("    <style>");
    G("      body { margin:0; padding:0; }");
    G("      #map_canvas { position:absolute; top:0; bottom:0; width:100%; }");
    G("   </style>");
    G("  </head>");
    G("  <body onload='init_google_map()'>");
    G("    <div id='map_canvas'></div>");
    G("  </body>");
    G("</html>");

    // Has to match the target of the copy below, as the page loads its style sheet and script from
    // there.
    const std::string leaflet = std::string(WebMap_Viewer_Subfolder) + "/leaflet/";
    Lf("    <title>リーフレットタイルマップサンプル</title>");
    Lf("    <meta http-equiv='content-type' content='text/html; charset=UTF-8'/>");
    Lf("    <link rel='stylesheet' href='" + leaflet + "leaflet.css' />");
    Lf("    <script src='" + leaflet + "leaflet.js'></script>");
    Lf("    <script>");
    Lf("      function init() {");
    Lf("        var map = L.map('map',{center:[" + lat + "," + lon + "],zoom:" + Z + "})");
    // The credit stands inside a single-quoted script string, hence Js_Single.
    Lf("        L.tileLayer('" + a.Base_Layer + "', {attribution: '" + Js_Single(a.Base_Credit) + "'}).addTo(map);");
    Lf("        var options = {");
    Lf("          opacity: 0.5,");
    // The zoom limits keep Leaflet from asking for tiles of levels that were not exported.
    Lf("          minZoom: " + std::to_string(r.Min_Zoom) + ",");
    Lf("          maxZoom:" + std::to_string(r.Max_Zoom));
    Lf("        };");
    Lf("        L.tileLayer('{z}/{x}/{y}." + E + "', options).addTo(map)");
    Lf("      }");
    Lf("    </script>");
    Lf("    <style>");
    Lf("      body { margin:0; padding:0; }");
    Lf("      #map { position:absolute; top:0; bottom:0; width:100%; }");
    Lf("    </style>");
    Lf("  </head>");
    Lf("  <body onload='init()'>");
    Lf("    <div id='map'></div>");
    Lf("  </body>");
    Lf("</html>");
    std::error_code ec;
    fs::create_directories(fs::path(r.Folder) / WebMap_Viewer_Subfolder, ec);
    // Overwriting lets an export be repeated into the same folder. Only this call's error is
    // looked at, since it replaces the one from making the folder, and without that folder the
    // copy fails too.
    fs::copy(fs::path(viewer_folder) / "leaflet", fs::path(r.Folder) / WebMap_Viewer_Subfolder / "leaflet",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) {
        message = (fs::path(r.Folder) / WebMap_Viewer_Subfolder).string() + "\r\n" + File_Error_Text(ec.value());
        return false;
    }
    // The Leaflet page is not tried when the Google page could not be written, so the message
    // belongs to the first failure.
    return Write_Export_File(r.Folder + "/google_maps_api_sample.html", g, message) &&
           Write_Export_File(r.Folder + "/leaflet_sample.html", l, message);
}
