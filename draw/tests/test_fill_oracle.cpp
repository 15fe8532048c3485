// The paint-mode fill against an outside rasteriser: the fixture polygons
// are written as GeoJSON and burnt by gdal_rasterize at the same extent and
// size; the two masks agree away from the polygon edges.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "draw/mode_drawers.h"
#include "engine_fixture.h"

using namespace engine_test;

namespace {

namespace fs = std::filesystem;

// The ring of cell (i, j) from its nodes, in GeoJSON's Y-up frame (map Y
// grows downwards on the canvas, so it is negated).
std::string Ring(const std::vector<Point_Data>& pts) {
    std::ostringstream s;
    s << "[";
    for (size_t k = 0; k < pts.size(); ++k) s << (k ? "," : "") << "[" << pts[k].X << "," << -pts[k].Y << "]";
    s << "]";
    return s.str();
}

// Builds one polygon feature per cell of the 3 x 3 mesh, so the burnt mask is the union of nine
// cells less the hole.
std::string Mesh_GeoJSON() {
    std::ostringstream s;
    s << "{\"type\":\"FeatureCollection\",\"features\":[";
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // The first node comes again at the end because GeoJSON wants closed rings.
            const std::vector<Point_Data> outer = {Mesh_Node(i, j), Mesh_Node(i + 1, j), Mesh_Node(i + 1, j + 1),
                                                   Mesh_Node(i, j + 1), Mesh_Node(i, j)};
            // i + j is 0 for cell (0, 0) alone, so the other eight features get a comma in front.
            s << (i + j ? "," : "") << "{\"type\":\"Feature\",\"properties\":{},\"geometry\":{\"type\":\"Polygon\","
              << "\"coordinates\":[" << Ring(outer);
            // A second ring in a GeoJSON polygon is a hole: the middle cell is burnt without it.
            if (i == 1 && j == 1) s << "," << Ring(Hole_Ring());
            s << "]}}";
        }
    s << "]}";
    return s.str();
}

}  // namespace

TEST(FillOracle, PaintFillAgreesWithGdalRasterize) {
    ASSERT_FALSE(Run_Command("command -v gdal_rasterize").empty())
        << "gdal_rasterize is missing (gdal-bin: scripts/deps.sh)";
    // The process id keeps runs side by side out of each other's files.
    const fs::path dir = fs::path(Temp_Dir()) / ("zv_fill_oracle_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string json = (dir / "mesh.geojson").string(), tif = (dir / "mesh.tif").string(),
                      png = (dir / "mesh.png").string();
    std::ofstream(json) << Mesh_GeoJSON();
    const std::string size = " -ts " + std::to_string(kW) + " " + std::to_string(kH);
    // The order is xmin ymin xmax ymax. With Y negated the canvas spans -kH to 0, so map Y 0 lands
    // on the top row and one pixel is one map unit.
    const std::string extent = " -te 0 -" + std::to_string(kH) + " " + std::to_string(kW) + " 0";
    Run_Command("gdal_rasterize -q -burn 255 -init 0 -ot Byte" + size + extent + " " + json + " " + tif);
    Run_Command("gdal_translate -q -of PNG " + tif + " " + png);
    QImage oracle(QString::fromStdString(png));
    ASSERT_FALSE(oracle.isNull()) << "gdal_rasterize gave no image";
    ASSERT_EQ(oracle.size(), QSize(kW, kH));

    Engine_Data d;
    d.ad.Layers[0].Date = Make_Date(1990, 1, 1);           // every cell closes
    d.em.map.LineKind_Data[0].Pattern[0].Main.Style = -1;  // the fill alone
    const int32_t item =
        Add_Class_Item(d.ad, d.em.map, 0, "区分", {"a", "b", "c", "b", "c", "a", "c", "a", "b"}, Solo_Mode::Paint);
    const QImage ours = Render(d, [&](Map_Draw_Pass& p) { Draw_Paint_Mode(p, item, 0); });
    Keep_Image(ours, "oracle_ours");

    auto burnt = [&](int x, int y) { return qGray(oracle.pixel(x, y)) > 127; };
    int both = 0, either = 0, edge = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // A pixel is compared when its 3 x 3 block in the oracle has one value. Clamping
            // repeats the border pixels, so the canvas rim does not count as an edge by itself.
            bool uniform = true;
            for (int dy = -1; dy <= 1 && uniform; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = std::clamp(x + dx, 0, kW - 1), ny = std::clamp(y + dy, 0, kH - 1);
                    if (burnt(nx, ny) != burnt(x, y)) uniform = false;
                }
            if (!uniform) {
                ++edge;
                continue;
            }
            // The three classes have their own colours, so anything not white counts as filled;
            // this needs the lines switched off above.
            const bool a = burnt(x, y), b = !Is_White(ours, x, y);
            both += a && b;
            either += a || b;
        }
    // Keeps two empty masks from passing and the division below from having a zero divisor.
    ASSERT_GT(either, 80000);
    const double iou = static_cast<double>(both) / either;
    std::cout << "IoU " << iou << " over " << either << " pixels, " << edge << " edge pixels left out\n";
    // At 80000 pixels in the union, 0.995 lets 400 of them be filled in one mask alone.
    EXPECT_GE(iou, 0.995);
    if (Keep_Dir().empty()) fs::remove_all(dir);
}
