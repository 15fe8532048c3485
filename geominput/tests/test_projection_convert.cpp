// Re-projecting a whole map, checked point by point against PROJ run
// in-process, with the refusals that leave the map untouched.
#include <gtest/gtest.h>
#include <proj.h>

#include <cmath>

#include "common/binary_io.h"
#include "common/program_settings.h"
#include "geominput/projection_convert.h"
#include "mapdata/map_file.h"
#include "mapdata/map_rect.h"
#include "mapdata/projection.h"
#include "mapdata/tests/map_fixtures.h"
#include "styles/style_presets.h"
#include "styles/tests/stamped_presets.h"

namespace {

// Japan lays out a map from longitudes and latitudes in a chosen projection,
// Convert_Map_Projection changes it in place, and a copy or byte image taken beforehand serves as
// the yardstick. The main test rebuilds each conversion as a PROJ pipeline and keeps the largest
// deviation; the others cover a round trip, a refusal, the choice of central longitude and the
// presets behind the compass. These names are picked by Stored_Number of a projection, so their
// order must follow those numbers.
const char* const Proj_Names[] = {"sinu", "eqc", "merc", "mill", "cea"};

// A latitude/longitude map over Japan: lines and point objects with two
// representative points (two periods).
Map_Data Japan(Map_Projection projection, float center) {
    Map_Data m = Empty_Map();
    // h refers into m and the lambda below reads it at each call, so system, datum, projection and
    // centre must be set before the first point is placed.
    Map_Info& h = m.Current_Map_Info;
    h.Coordinate.System = System_LatLong;
    h.Coordinate.Datum = Datum_JGD2000;
    h.Coordinate.Projection = projection;
    h.Coordinate.Center.X = center;
    auto at = [&](float lon, float lat) {
        Point_Data p;
        IdoKedo_to_Zahyo(p.X, p.Y, lon, lat, h);
        return p;
    };
    Add_ObjectKind(m, "点", Shape_Point, -1);
    for (int i = 0; i < 6; ++i) {
        std::vector<Point_Data> pts;
        // Longitudes run from 123.5 to 123.5 + 3.7 * 7 = 149.4 and latitudes from 24.5 to 24.5 +
        // 16.5 + 1.4 = 42.4, so the lines reach to both sides of the central longitudes used here.
        for (int j = 0; j < 8; ++j) pts.push_back(at(123.5f + 3.7f * float(j), 24.5f + 3.3f * float(i) + 0.2f * float(j)));
        Add_Test_Line(m, pts);
        Add_PointObject(m, 0, "P" + std::to_string(i), "", pts[0].X, pts[0].Y);
        Map_Object& o = m.Object_Data[size_t(i)];
        // The first period ends the day before the second starts, so they do not overlap.
        // Center_Num is a separate count and has to be raised along with the vector.
        o.Center[0].End = 20000101;
        o.Center.push_back({pts[5].X, pts[5].Y, 20000102, -1});
        o.Center_Num = 2;
    }
    for (int32_t l = 0; l < h.Line_Num; ++l) Set_Line_Rect(m, l);
    Set_All_Object_Rect(m);
    Get_Map_Rect(m, h.Extent);
    return m;
}

}  // namespace

TEST(ProjectionConvert, EveryPointAgreesWithProj) {
    PJ_CONTEXT* ctx = proj_context_create();
    Program_Option_Info options;
    for (const Map_Projection_Row& from_row : Map_Projections)
        for (const Map_Projection_Row& to_row : Map_Projections) {
            const Map_Projection from = from_row.Projection, to = to_row.Projection;
            // A pair of equal projections still gets a new centre, 135 to 139.5, so its points
            // have to move too; other pairs go from 135 to 140.
            const float c0 = 135, c1 = to == from ? 139.5f : 140;
            Map_Data m = Japan(from, c0);
            const Map_Data before = m;
            std::string msg;
            ASSERT_TRUE(Convert_Map_Projection(m, to, c1, options, Program_Style_Presets, msg)) << msg;
            EXPECT_EQ(m.Current_Map_Info.Coordinate.Projection, to);
            EXPECT_FLOAT_EQ(m.Current_Map_Info.Coordinate.Center.X, c1);
            // The first step undoes the source projection at 135 and yields longitude and
            // latitude, the second projects them at the new centre. The radius has to equal the
            // map's sphere, or distances would be off by a constant factor.
            const std::string pipe = std::string("+proj=pipeline +step +inv +proj=") + Proj_Names[Stored_Number(from)] +
                                     " +R=6370000 +lon_0=135 +step +proj=" + Proj_Names[Stored_Number(to)] +
                                     " +R=6370000 +lon_0=" + std::to_string(c1);
            PJ* p = proj_create(ctx, pipe.c_str());
            ASSERT_NE(p, nullptr) << pipe;
            double worst = 0;
            auto check = [&](Point_Data old_p, Point_Data new_p) {
                // Map coordinates are kilometres with Y growing southwards, PROJ's are metres with
                // northing upwards. A map Y of -4000 goes in as +4000000, and the result is scaled
                // and flipped back before the comparison.
                PJ_COORD in = proj_coord(double(old_p.X) * 1000, -double(old_p.Y) * 1000, 0, 0);
                PJ_COORD out = proj_trans(p, PJ_FWD, in);
                worst = std::max({worst, std::abs(out.xy.x / 1000 - double(new_p.X)),
                                  std::abs(-out.xy.y / 1000 - double(new_p.Y))});
            };
            for (int32_t l = 0; l < m.Current_Map_Info.Line_Num; ++l)
                for (int32_t v = 0; v < m.Line_Data[size_t(l)].Point_Num; ++v)
                    check(before.Line_Data[size_t(l)].Points[size_t(v)], m.Line_Data[size_t(l)].Points[size_t(v)]);
            for (int32_t o = 0; o < m.Current_Map_Info.Object_Num; ++o)
                for (int32_t k = 0; k < 2; ++k) {
                    const CenterPoint_Time& a = before.Object_Data[size_t(o)].Center[size_t(k)];
                    const CenterPoint_Time& b = m.Object_Data[size_t(o)].Center[size_t(k)];
                    check({a.X, a.Y}, {b.X, b.Y});
                    EXPECT_EQ(a.Start, b.Start);
                }
            // 1 m; Mercator and Miller take the map's own pi (3.141592)
            // into their quarter-turn constant too, which shifts them by a
            // few metres against PROJ's.
            const bool cylinder = from == Map_Projection::Mercator || from == Map_Projection::Miller ||
                                  to == Map_Projection::Mercator || to == Map_Projection::Miller;
            // worst is in kilometres, so the bounds are 4 m and 1 m.
            EXPECT_LT(worst, cylinder ? 4e-3 : 1e-3)
                << Proj_Names[Stored_Number(from)] << " -> " << Proj_Names[Stored_Number(to)];
            proj_destroy(p);
            // Rectangles and the extent follow, the compass is back at its place.
            Rect_Data e;
            Get_Map_Rect(m, e);
            EXPECT_EQ(m.Current_Map_Info.Extent.X1, e.X1);
            EXPECT_EQ(m.Current_Map_Info.Extent.Y2, e.Y2);
            EXPECT_TRUE(m.Map_Compass.Visible);
            EXPECT_EQ(m.Current_Map_Info.Coordinate.Datum, Datum_JGD2000);
            EXPECT_MAP_VALID(m);
        }
    proj_context_destroy(ctx);
}

TEST(ProjectionConvert, MercatorToSansonAndBackReturnsEveryPoint) {
    Map_Data m = Japan(Map_Projection::Mercator, 135);
    const Map_Data before = m;
    Program_Option_Info options;
    std::string msg;
    ASSERT_TRUE(Convert_Map_Projection(m, Map_Projection::Sanson, 135, options, Program_Style_Presets, msg));
    ASSERT_TRUE(Convert_Map_Projection(m, Map_Projection::Mercator, 135, options, Program_Style_Presets, msg));
    for (int32_t l = 0; l < m.Current_Map_Info.Line_Num; ++l)
        for (int32_t v = 0; v < m.Line_Data[size_t(l)].Point_Num; ++v) {
            const Point_Data a = before.Line_Data[size_t(l)].Points[size_t(v)], b = m.Line_Data[size_t(l)].Points[size_t(v)];
            // The tolerance is relative above 1 km and fixed below it: a coordinate of 1000 km may
            // be off by 0.4 km, one of 0.2 km by 0.4 m, so values near zero do not get a vanishing
            // bound.
            EXPECT_NEAR(a.X, b.X, 4e-4f * std::max(1.0f, std::abs(a.X)));
            EXPECT_NEAR(a.Y, b.Y, 4e-4f * std::max(1.0f, std::abs(a.Y)));
        }
}

TEST(ProjectionConvert, PolarPointsRefuseMercatorAndMillerWithTheMapUntouched) {
    Map_Data m = Japan(Map_Projection::Sanson, 135);
    float x = 0, y = 0;
    // At 89.99 degrees the Sanson parallel reaches about 3.49 km to either side of the central
    // meridian (pi * 6370 * cos 89.99), so the second vertex, 1 km east, is still a point of the
    // globe.
    IdoKedo_to_Zahyo(x, y, 135.0f, 89.99f, m.Current_Map_Info);
    Add_Test_Line(m, {{x, y}, {x + 1, y}});
    const std::string before = Map_Bytes(m);
    Program_Option_Info options;
    std::string msg;
    EXPECT_FALSE(Convert_Map_Projection(m, Map_Projection::Mercator, 135, options, Program_Style_Presets, msg));
    EXPECT_FALSE(msg.empty());
    EXPECT_EQ(Map_Bytes(m), before);
    // Sanson and the others hold the pole.
    EXPECT_TRUE(Convert_Map_Projection(m, Map_Projection::Equirectangular, 135, options, Program_Style_Presets, msg));
}

TEST(ProjectionConvert, CentralLongitudeChoices) {
    const Map_Data m = Japan(Map_Projection::Sanson, 135);
    struct Case {
        int32_t choice;
        const char* text;
        bool ok;
        const char* message;
    } cases[] = {
        {0, "", true, ""},
        {2, "", false, "中央経線の経度を指定してください。"},
        {2, "180", true, ""},
        {2, "-180", true, ""},
        {2, "180.01", false, "中央経線の指定値は-180～180の間です。"},
        {2, "-181", false, "中央経線の指定値は-180～180の間です。"},
        {2, "abc", true, ""},  // not a number: 0
    };
    for (const Case& c : cases) {
        float x = -999;
        std::string msg;
        EXPECT_EQ(Get_Convert_Center(m, c.choice, c.text, x, msg), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_EQ(msg, c.message);
        }
    }
    float x = 0;
    std::string msg;
    ASSERT_TRUE(Get_Convert_Center(m, 1, "", x, msg));
    const Rect_Data r = Get_IdoKedo_Rect(m.Current_Map_Info.Extent, m.Current_Map_Info);
    EXPECT_FLOAT_EQ(x, (r.X1 + r.X2) / 2);
    // The vertices span 123.5 to 149.4, whose middle is 136.45. Sanson meridians curve, so the
    // edges of the projected rectangle need not fall on exactly those longitudes.
    EXPECT_NEAR(x, 136.45, 0.5);
}

TEST(ProjectionConvert, TheCompassTakesTheMarkAndFontOfThePresetsPassed) {
    Map_Data m = Japan(Map_Projection::Mercator, 135);
    std::string msg;
    ASSERT_TRUE(
        Convert_Map_Projection(m, Map_Projection::Sanson, 135, Program_Option_Info{}, Stamped_Style_Presets(), msg))
        << msg;
    // The stamped word and font face tell the passed presets apart from Program_Style_Presets, so
    // a conversion that fell back on the latter would fail.
    EXPECT_EQ(m.Map_Compass.Mark.Word, Stamp_Mark_Word);
    EXPECT_EQ(m.Map_Compass.Font.Face, Stamp_Font_Face);
}
