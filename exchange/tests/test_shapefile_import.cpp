// The shapefile import into the editor's map: groups, line kinds, default
// attributes, the coordinate conversion, the merge into a map holding data,
// and the map exactly as it was after every refused run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "attrdata/accessors.h"
#include "attrdata/attribute_data.h"
#include "attrdata/attribute_env.h"
#include "common/binary_io.h"
#include "common/program_settings.h"
#include "common/run_stop.h"
#include "common/text_file.h"
#include "exchange/layer_export.h"
#include "exchange/shapefile_import.h"
#include "exchange/shapefile_reader.h"
#include "exchange/shapefile_writer.h"
#include "exchange/tests/exchange_fixture.h"
#include "mapdata/area.h"
#include "mapdata/map_build.h"
#include "mapdata/map_file.h"
#include "mapdata/polygon.h"
#include "mapdata/projection.h"
#include "mapdata/tests/geometry_tool.h"
#include "mapdata/tests/map_fixtures.h"
#include "styles/style_presets.h"
#include "styles/tests/stamped_presets.h"

namespace {

struct Import_Files {
    Temp_Folder Dir;
    std::string Polygons, Points, Multipoint;
    Import_Files() {
        Make_Shapefile(Dir.Path, "pref",
                       "WKT,NAME,POP\n\"POLYGON ((139 35,139 36,140 36,140 35,139 35))\",甲,100\n"
                       "\"POLYGON ((140 35,140 36,141 36,141 35,140 35))\",乙,200\n",
                       "-nlt POLYGON -oo AUTODETECT_TYPE=YES -lco ENCODING=CP932");  // POP a number field
        Make_Shapefile(Dir.Path, "town", "WKT,NAME\n\"POINT (139.5 35.5)\",町\n", "-nlt POINT -lco ENCODING=CP932");
        Make_Shapefile(Dir.Path, "mp", "WKT,NAME\n\"MULTIPOINT ((1 1),(2 2))\",x\n", "-nlt MULTIPOINT");
        Polygons = Dir / "pref.shp";
        Points = Dir / "town.shp";
        Multipoint = Dir / "mp.shp";
    }
};

// A data import of one set into a map and attribute data of their own.
bool Import_As_Data(const std::string& file, Map_Data& map, Attribute_Data& ad, std::string& message) {
    Shapefile_Import_Options o;
    o.Files = {file};
    std::vector<std::string> warnings;
    return Run_Shapefile_Data_Import(o, Program_Option_Info{}, Attribute_Env{}, map, ad, nullptr, message, warnings);
}

// An import of the files into a new map of their own.
Map_Data Imported(const std::vector<std::string>& files) {
    Map_Data map = Empty_Map();
    Shapefile_Import_Options o;
    o.Files = files;
    std::string message;
    std::vector<std::string> warnings;
    EXPECT_TRUE(
        Run_Shapefile_Map_Import(map, o, Program_Option_Info{}, Program_Style_Presets, nullptr, message, warnings))
        << message;
    return map;
}

}  // namespace

TEST(ShapefileImport, TwoFilesTheFirstUnreadable) {
    Import_Files f;
    Map_Data map = Empty_Map();
    Shapefile_Import_Options o;
    o.Files = {f.Multipoint, f.Polygons};
    o.File_Name_Header = false;
    o.Projection = Map_Projection::Sanson;
    o.Topology = false;  // the rings as read (TopologyMakesSharedEdgesOneLine below)
    std::string message;
    std::vector<std::string> warnings;
    ASSERT_TRUE(
        Run_Shapefile_Map_Import(map, o, Program_Option_Info{}, Program_Style_Presets, nullptr, message, warnings))
        << message;
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("のシェープタイプは読み込めません。"), std::string::npos);
    const Map_Info& h = map.Current_Map_Info;
    ASSERT_EQ(h.ObjectKind_Num, 1);
    EXPECT_EQ(map.ObjectKind_Data[0].Name, "pref.shp");
    ASSERT_EQ(h.LineKind_Num, 1);
    EXPECT_TRUE(map.ObjectKind_Data[0].Use_LineKind[0]);
    EXPECT_EQ(h.Object_Num, 2);
    EXPECT_EQ(map.Object_Data[0].Names[0].Name1, "1-1");  // several files, no file name
    EXPECT_EQ(map.Object_Data[1].DefAttr_Data, "乙\t200");
    EXPECT_EQ(h.Comment, "シェープファイル\r\n\r\npref.shp\r\n");
    // Latitude/longitude by the Sanson projection about the box's middle.
    EXPECT_EQ(h.Coordinate.System, System_LatLong);
    EXPECT_EQ(h.Coordinate.Datum, Datum_JGD2000);
    EXPECT_EQ(h.Coordinate.Projection, Map_Projection::Sanson);
    EXPECT_FLOAT_EQ(h.Coordinate.Center.X, 140);
    EXPECT_FLOAT_EQ(h.Coordinate.Center.Y, 35.5);
    float x = 0, y = 0;
    IdoKedo_to_Zahyo(x, y, 139.0f, 35.0f, h);
    EXPECT_FLOAT_EQ(map.Line_Data[0].Points[0].X, x);
    EXPECT_FLOAT_EQ(map.Line_Data[0].Points[0].Y, y);
    // The extent is the box of the lines (the representative points lie inside).
    float x2 = 0, y2 = 0, xn = 0, yn = 0;
    IdoKedo_to_Zahyo(x2, y2, 141.0f, 35.0f, h);
    IdoKedo_to_Zahyo(xn, yn, 140.0f, 36.0f, h);
    EXPECT_NEAR(h.Extent.X1, x, 1e-3);
    EXPECT_NEAR(h.Extent.X2, x2, 1e-3);
    EXPECT_NEAR(h.Extent.Y1, yn, 1e-3);
    EXPECT_NEAR(h.Extent.Y2, y, 1e-3);
}

TEST(ShapefileImport, PlaneRectangularAndOther) {
    Import_Files f;
    struct Case {
        Coord_System System;  // chosen and kept
        bool Reverse;
        float Sign;
        float Scale;
    };
    for (const Case& c :
         {Case{System_Plane, false, -1, 1000}, Case{System_None, true, -1, 1}, Case{System_None, false, 1, 1}}) {
        Map_Data map = Empty_Map();
        Shapefile_Import_Options o;
        o.Files = {f.Points};
        o.System = c.System;
        o.Zone = 9;
        o.Datum = Datum_Tokyo;
        o.Y_Reverse = c.Reverse;
        std::string message;
        std::vector<std::string> warnings;
        ASSERT_TRUE(
            Run_Shapefile_Map_Import(map, o, Program_Option_Info{}, Program_Style_Presets, nullptr, message, warnings))
            << message;
        const Map_Info& h = map.Current_Map_Info;
        EXPECT_EQ(h.Coordinate.System, c.System);
        EXPECT_EQ(h.Coordinate.Datum, Datum_Tokyo);
        EXPECT_FLOAT_EQ(h.Scale_Value, c.Scale);
        if (c.System == System_Plane) {
            EXPECT_EQ(h.Coordinate.Zone, 9);
        }
        EXPECT_FLOAT_EQ(map.Object_Data[0].Center[0].Y, c.Sign * 35.5f);
        EXPECT_EQ(map.Object_Data[0].Names[0].Name1, "town.1");
        EXPECT_EQ(h.LineKind_Num, 1);  // "線種1" for a map of points
        EXPECT_EQ(map.LineKind_Data[0].Name, "線種1");
    }
}

TEST(ShapefileImport, MergesIntoALatitudeLongitudeMap) {
    Import_Files f;
    Map_Data map = Imported({f.Polygons});
    Shapefile_Import_Options o;
    std::string message;
    std::vector<std::string> warnings;
    const Coordinate_Info before = map.Current_Map_Info.Coordinate;
    o.Files = {f.Points};
    o.Projection = Map_Projection::Sanson;  // the existing map's projection applies
    ASSERT_TRUE(
        Run_Shapefile_Map_Import(map, o, Program_Option_Info{}, Program_Style_Presets, nullptr, message, warnings))
        << message;
    const Map_Info& h = map.Current_Map_Info;
    EXPECT_EQ(h.ObjectKind_Num, 2);
    EXPECT_EQ(h.Object_Num, 3);
    EXPECT_EQ(map.Object_Data[2].Names[0].Name1, "town.1");
    EXPECT_EQ(h.Coordinate.Projection, before.Projection);
    float x = 0, y = 0;
    IdoKedo_to_Zahyo(x, y, 139.5f, 35.5f, h);
    EXPECT_NEAR(map.Object_Data[2].Center[0].X, x, 1e-3);
    EXPECT_NEAR(map.Object_Data[2].Center[0].Y, y, 1e-3);
}

TEST(ShapefileImport, RefusedRunsLeaveTheMapAsItWas) {
    Import_Files f;
    Map_Data map = Imported({f.Polygons});
    Shapefile_Import_Options o;
    std::string message;
    std::vector<std::string> warnings;
    const std::string before = Map_Bytes(map);
    std::filesystem::copy_file(f.Polygons, f.Dir / "cut.shp");
    std::filesystem::copy_file(f.Dir / "pref.shx", f.Dir / "cut.shx");
    std::filesystem::resize_file(f.Dir / "cut.shp", 120);
    // An index cut to its header once read as a set of 0 objects.
    for (const std::string ext : {".shp", ".shx", ".dbf"}) std::filesystem::copy_file(f.Dir / ("pref" + ext), f.Dir / ("idx" + ext));
    std::filesystem::resize_file(f.Dir / "idx.shx", 100);
    struct Case {
        const char* Name;
        std::vector<std::string> Files;
        Coord_System System;
        int Zone;
        const char* Message;
    };
    const Case cases[] = {
        {"no file", {}, System_LatLong, 0, "シェープファイルを選択してください。"},
        {"no zone", {f.Points}, System_Plane, 0, "平面直角座標系の系番号を指定してください。"},
        {"only unreadable files",
         {f.Multipoint, f.Dir / "cut.shp", f.Dir / "none.shp"},
         System_LatLong,
         0,
         "読み込めるシェープファイルがありませんでした。"},
        {"an index cut to its header",
         {f.Dir / "idx.shp"},
         System_LatLong,
         0,
         "読み込めるシェープファイルがありませんでした。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        o.Files = c.Files;
        o.System = c.System;
        o.Zone = c.Zone;
        warnings.clear();
        EXPECT_FALSE(
            Run_Shapefile_Map_Import(map, o, Program_Option_Info{}, Program_Style_Presets, nullptr, message, warnings));
        EXPECT_EQ(message, c.Message);
        EXPECT_EQ(Map_Bytes(map), before);
        // Each refused file is told with its reason.
        if (!c.Files.empty() && c.System == System_LatLong) {
            EXPECT_EQ(warnings.size(), c.Files.size());
        }
    }
    // A map in plane rectangular coordinates refuses the merge.
    Map_Data plane = Empty_Map();
    o.Files = {f.Points};
    o.System = System_Plane;
    o.Zone = 9;
    ASSERT_TRUE(
        Run_Shapefile_Map_Import(plane, o, Program_Option_Info{}, Program_Style_Presets, nullptr, message, warnings));
    const std::string plane_bytes = Map_Bytes(plane);
    o.System = System_LatLong;
    EXPECT_FALSE(
        Run_Shapefile_Map_Import(plane, o, Program_Option_Info{}, Program_Style_Presets, nullptr, message, warnings));
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(Map_Bytes(plane), plane_bytes);
}

TEST(ShapefileImport, DataImportMakesALayerPerTable) {
    Import_Files f;
    Map_Data map = Empty_Map();
    Attribute_Data ad;
    Shapefile_Import_Options o;
    o.Files = {f.Polygons, f.Multipoint, f.Points};
    std::string message;
    std::vector<std::string> warnings;
    ASSERT_TRUE(Run_Shapefile_Data_Import(o, Program_Option_Info{}, Attribute_Env{}, map, ad, nullptr, message, warnings))
        << message;
    EXPECT_EQ(ad.Data_Source_State, Source_Shapefile);
    ASSERT_EQ(ad.Data_Info.Layer_Num, 2);
    EXPECT_EQ(ad.Layers[0].Name, "pref.shp");
    EXPECT_EQ(ad.Layers[0].Shape, Layer_Area);
    EXPECT_EQ(ad.Layers[1].Shape, Layer_Point);
    EXPECT_EQ(ad.Layers[1].Object_Num, 1);  // one point, one column: rows and columns not swapped
    EXPECT_EQ(ad.Layers[1].Item_Num, 1);
    EXPECT_EQ(ad.Layers[0].Object_Num, 2);
    EXPECT_EQ(ad.Layers[0].Item_Num, 2);
    EXPECT_EQ(Get_Data_Title(ad, 1, 0), "POP");
    EXPECT_EQ(Get_Data_Kind(ad, 1, 0), 0);
    EXPECT_EQ(Get_LayerObject_Code(ad, 1, 0), 1);
    EXPECT_EQ(Get_LayerObject_Code(ad, 0, 1), 2);  // the point file's object follows the two polygons
    EXPECT_EQ(ad.Data_Info.Comment, "pref.shp\r\ntown.shp\r\n");
    // A run without any readable file keeps the data as they were.
    const std::string before = Map_Bytes(map);
    o.Files = {f.Multipoint};
    EXPECT_FALSE(Run_Shapefile_Data_Import(o, Program_Option_Info{}, Attribute_Env{}, map, ad, nullptr, message, warnings));
    EXPECT_EQ(Map_Bytes(map), before);
    EXPECT_EQ(ad.Data_Info.Layer_Num, 2);
}

// The layer read from a shapefile set goes back out with its values, its
// item titles as field names.
TEST(ShapefileImport, LayerExportWritesTheItemsBack) {
    Import_Files f;
    Map_Data map = Empty_Map();
    Attribute_Data ad;
    std::string message;
    ASSERT_TRUE(Import_As_Data(f.Polygons, map, ad, message)) << message;
    std::vector<int32_t> objects;
    Shp_Attribute_Table t;
    Make_Layer_Export(ad, 0, objects, t);
    EXPECT_EQ(objects, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(t.Names, (std::vector<std::string>{"ObjName", "NAME", "POP"}));
    EXPECT_EQ(t.Text_Flags, (std::vector<int16_t>{-1, -1, 0}));
    ASSERT_TRUE(Save_ShapeFile(map, f.Dir / "back.shp", objects, -1, t, nullptr, message)) << message;
    const std::string d = Ogr_Dump(f.Dir / "back.shp");
    EXPECT_NE(d.find("A ObjName=pref.1\nA NAME=甲\nA POP=100\n"), std::string::npos) << d;
    // The polygons come back at their longitudes and latitudes.
    EXPECT_NE(Ogr_Dump(f.Dir / "back.shp").find("F 0 1\nP "), std::string::npos);
    EXPECT_EQ(Run_Command("gdalsrsinfo -e " + Quote(f.Dir / "back.prj") + " 2>/dev/null | grep -o 'EPSG:[0-9]*'"),
              "EPSG:4612\n");
    // Japanese item titles that fit the ten bytes of a CP932 field name are
    // kept; longer ones and a repeated one become Data<item>; GDAL reads them.
    struct Case {
        const char* Title1;
        const char* Title2;
        const char* Field1;
        const char* Field2;
    };
    const Case cases[] = {
        {"市区町村名", "人口", "市区町村名", "人口"},
        {"人口増減率", "世帯数（総数）", "人口増減率", "Data2"},
        {"人口", "人口", "人口", "Data2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Field2);
        Get_Item_Ref(ad, 0, 0).Title = c.Title1;
        Get_Item_Ref(ad, 1, 0).Title = c.Title2;
        Make_Layer_Export(ad, 0, objects, t);
        EXPECT_EQ(t.Names, (std::vector<std::string>{"ObjName", c.Field1, c.Field2}));
        ASSERT_TRUE(Save_ShapeFile(map, f.Dir / "jp.shp", objects, -1, t, nullptr, message)) << message;
        const std::string fields =
            Run_Command("ogrinfo -ro -so -al " + Quote(f.Dir / "jp.shp") + " 2>&1 | grep -E '^[^ ]+: (String|Real|Integer)'");
        EXPECT_EQ(fields, std::string("ObjName: String (6.0)\n") + c.Field1 + ": String (2.0)\n" + c.Field2 + ": Integer (3.0)\n");
    }
}

// With the topology box, the edge two neighbouring polygons of a file share
// becomes one line used by both; without it each keeps its own ring.
TEST(ShapefileImport, TopologyMakesSharedEdgesOneLine) {
    Import_Files f;
    for (bool topology : {false, true}) {
        SCOPED_TRACE(topology);
        Map_Data map = Empty_Map();
        Shapefile_Import_Options o;
        o.Files = {f.Polygons};
        o.Topology = topology;
        std::string message;
        std::vector<std::string> warnings;
        ASSERT_TRUE(
            Run_Shapefile_Map_Import(map, o, Program_Option_Info{}, Program_Style_Presets, nullptr, message, warnings))
            << message;
        ASSERT_EQ(map.Current_Map_Info.Object_Num, 2);
        std::set<int32_t> a, b;
        for (const Object_Element& e : map.Object_Data[0].Element) a.insert(e.Number);
        for (const Object_Element& e : map.Object_Data[1].Element) b.insert(e.Number);
        std::vector<int32_t> shared;
        std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(shared));
        if (topology) {
            ASSERT_EQ(shared.size(), 1u);
            const Map_Line& l = map.Line_Data[std::size_t(shared[0])];
            ASSERT_EQ(l.Point_Num, 2);
            EXPECT_FLOAT_EQ(l.Points[0].X, l.Points[1].X);  // the meridian 140 between them
            EXPECT_EQ(map.Current_Map_Info.Line_Num, 3);
        } else {
            EXPECT_TRUE(shared.empty());
            EXPECT_EQ(map.Current_Map_Info.Line_Num, 2);
        }
        // Both polygons still close.
        for (int32_t i = 0; i < 2; ++i) {
            float x = 0, y = 0;
            EXPECT_GT(Get_Object_InnerPoint(map, i, x, y, -1), 0) << i;
        }
    }
}

// Areas each the union of two grid cells, made by GDAL/GEOS with shared
// edges 6e-15 degrees apart or touching: with the topology box every one
// stays an area whose rings close, and its export is a valid area of the
// same size as GEOS reads it.
TEST(ShapefileImport, TopologyKeepsNearlyTouchingCellsAreas) {
    Temp_Folder dir;
    const std::string script = Quote(std::string(ZV_SOURCE_DIR) + "/exchange/tests/make_cells.py");
    for (int seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE(seed);
        const std::string in = dir / ("cells" + std::to_string(seed) + ".shp");
        const std::string out = dir / ("out" + std::to_string(seed) + ".shp");
        ASSERT_EQ(Run_Command("/usr/bin/python3 " + script + " make " + Quote(in) + " " + std::to_string(seed)), "47\n");
        Map_Data map = Empty_Map();
        Shapefile_Import_Options o;
        o.Files = {in};
        std::string message;
        std::vector<std::string> warnings;
        ASSERT_TRUE(
            Run_Shapefile_Map_Import(map, o, Program_Option_Info{}, Program_Style_Presets, nullptr, message, warnings))
            << message;
        ASSERT_EQ(map.Current_Map_Info.Object_Num, 47);
        int areas = 0;
        for (int32_t i = 0; i < 47; ++i) {
            const bool area = Get_Object_Shape_AllTime(map, i) == Shape_Polygon;
            EXPECT_TRUE(area) << map.Object_Data[std::size_t(i)].Names[0].Name1;
            areas += area ? 1 : 0;
        }
        EXPECT_EQ(areas, 47);
        // Every line borders one area or two, once each: the edges areas
        // share are single lines, none lies inside an area.
        std::vector<std::set<int32_t>> users(std::size_t(map.Current_Map_Info.Line_Num));
        for (int32_t i = 0; i < 47; ++i) {
            const Map_Object& ob = map.Object_Data[std::size_t(i)];
            for (int32_t e = 0; e < ob.Element_Num; ++e) {
                const int32_t l = ob.Element[std::size_t(e)].Number;
                EXPECT_TRUE(users[std::size_t(l)].insert(i).second) << ob.Names[0].Name1 << " uses line " << l << " twice";
            }
        }
        int shared = 0;
        for (const std::set<int32_t>& u : users) {
            EXPECT_TRUE(u.size() == 1 || u.size() == 2) << u.size();
            shared += u.size() == 2 ? 1 : 0;
        }
        EXPECT_GT(shared, 47);
        std::vector<int32_t> objects;
        Shp_Attribute_Table table;
        Make_Group_Export(map, 0, -1, objects, table);
        ASSERT_TRUE(Save_ShapeFile(map, out, objects, -1, table, nullptr, message)) << message;
        EXPECT_EQ(Run_Command("/usr/bin/python3 " + script + " check " + Quote(in) + " " + Quote(out)), "47 47\n");
    }
}

namespace {

// The Tokyo datum and JGD2000 as PROJ strings with the three-parameter
// shift between them (the one the Japanese survey publishes).
const char* const Tokyo_LatLong = "+proj=longlat +ellps=bessel +towgs84=-146.414,507.337,680.507 +no_defs";
const char* const Tokyo_Zone9 =
    "+proj=tmerc +lat_0=36 +lon_0=139.833333333333 +k=0.9999 +x_0=0 +y_0=0 +ellps=bessel "
    "+towgs84=-146.414,507.337,680.507 +units=m +no_defs";
const char* const World_LatLong = "+proj=longlat +ellps=GRS80 +towgs84=0,0,0 +no_defs";
const char* const World_Zone9 =
    "+proj=tmerc +lat_0=36 +lon_0=139.833333333333 +k=0.9999 +x_0=0 +y_0=0 +ellps=GRS80 +towgs84=0,0,0 +units=m "
    "+no_defs";

}  // namespace

// Files of different systems in one run, each taken by its own .prj: into
// latitude/longitude a plane zone's metres and the other datum's degrees
// are converted, and into a zone degrees of either datum, as PROJ converts
// them (ogr2ogr), read back by OGR from the set the map exports group by
// group; what cannot be converted (one zone or datum's zone into another
// zone, a projection that is no zone into degrees) is refused naming the
// file, the map as it was.
// Both the editor's import and the main window's data import.
TEST(ShapefileImport, EachFileIsTakenByItsOwnPrj) {
    Temp_Folder dir;
    struct Set {
        const char* Name;
        const char* Geometry;
        const char* Wkt;
        const char* Srs;
    };
    const Set sets[] = {
        {"wgs", "POINT", "POINT (139.5 35.5)", "EPSG:4326"},
        {"tokyo", "POINT", "POINT (139.75 35.25)", "EPSG:4301"},
        {"zone9", "LINESTRING", "LINESTRING (-1000 2000,30000 -40000,-52000 61000)", "EPSG:6677"},
        {"zone10", "POINT", "POINT (1000 2000)", "EPSG:6678"},
        {"tokyo9", "POINT", "POINT (-12000 -8000)", "EPSG:30169"},
        {"utm", "POINT", "POINT (400000 3900000)", "EPSG:6691"},
        {"wgsutm", "POINT", "POINT (400000 3900000)", "EPSG:32654"},
        {"lcc", "POINT", "POINT (10000 20000)",
         "'+proj=lcc +lat_1=30 +lat_2=40 +lat_0=35 +lon_0=135 +x_0=0 +y_0=0 +ellps=GRS80 +units=m +no_defs'"},
    };
    std::vector<Shapefile_Source> sources;
    for (const Set& s : sets)
        sources.push_back({s.Name, std::string("WKT,NAME\n\"") + s.Wkt + "\",x\n",
                           std::string("-nlt ") + s.Geometry + " -a_srs " + s.Srs});
    ASSERT_NO_FATAL_FAILURE(Make_Shapefiles(dir.Path, sources));
    // The readings OGR is asked for once every run is done: what PROJ makes
    // of a set in another system (To "": the set as it is), asked once
    // however many runs take it, and the set each group went out as.
    std::vector<Ogr_Reading> readings;
    std::map<std::string, std::size_t> oracle_of;  // a conversion's reading
    auto oracle = [&](const std::string& name, const std::string& from, const std::string& to) {
        const auto [at, added] = oracle_of.emplace(name + "\n" + from + "\n" + to, readings.size());
        if (added) readings.push_back({dir / (name + ".shp"), from, to});
        return at->second;
    };
    struct Comparison {
        std::string Trace;
        std::size_t Want, Got;
        double Tolerance;
    };
    std::vector<Comparison> comparisons;
    struct Take {
        const char* Name;
        std::string From, To;  // PROJ's conversion into the run's system
    };
    struct Case {
        const char* Title;
        Geodetic_Datum Datum;
        Coord_System System;
        int Zone;
        std::vector<Take> Files;
        std::vector<std::string> Refused;  // the files the message names
    };
    const std::vector<Case> cases = {
        {"a zone into world degrees",
         Datum_JGD2000,
         System_LatLong,
         0,
         {{"wgs", "", ""}, {"zone9", "", "EPSG:6668"}},
         {}},
        {"the Tokyo datum into world degrees",
         Datum_JGD2000,
         System_LatLong,
         0,
         {{"zone9", "", "EPSG:6668"}, {"tokyo", Tokyo_LatLong, World_LatLong}},
         {}},
        {"a Tokyo zone into world degrees", Datum_JGD2000, System_LatLong, 0, {{"wgs", "", ""}, {"tokyo9", Tokyo_Zone9, World_LatLong}}, {}},
        {"world degrees into the Tokyo datum", Datum_Tokyo, System_LatLong, 0, {{"tokyo", "", ""}, {"wgs", World_LatLong, Tokyo_LatLong}}, {}},
        {"a projection of no zone as other", Datum_JGD2000, System_None, 0, {{"utm", "", ""}}, {}},
        {"degrees into a zone", Datum_JGD2000, System_Plane, 9, {{"zone9", "", ""}, {"wgs", "", "EPSG:6677"}}, {}},
        {"Tokyo degrees into a world zone", Datum_JGD2000, System_Plane, 9, {{"tokyo", Tokyo_LatLong, World_Zone9}}, {}},
        {"world degrees into a Tokyo zone", Datum_Tokyo, System_Plane, 9, {{"wgs", World_LatLong, Tokyo_Zone9}}, {}},
        {"another datum's zone", Datum_JGD2000, System_Plane, 9, {{"zone9", "", ""}, {"tokyo9", "", ""}}, {"tokyo9"}},
        {"another zone", Datum_JGD2000, System_Plane, 9, {{"zone9", "", ""}, {"zone10", "", ""}}, {"zone10"}},
        {"JGD2011 UTM into degrees", Datum_JGD2000, System_LatLong, 0, {{"utm", "", ""}}, {"utm"}},
        {"WGS 84 UTM beside degrees", Datum_JGD2000, System_LatLong, 0, {{"wgs", "", ""}, {"wgsutm", "", ""}}, {"wgsutm"}},
        {"Lambert conformal conic into degrees", Datum_JGD2000, System_LatLong, 0, {{"lcc", "", ""}}, {"lcc"}},
        {"degrees and zones as other",
         Datum_JGD2000,
         System_None,
         0,
         {{"utm", "", ""}, {"wgs", "", ""}, {"zone9", "", ""}},
         {"wgs", "zone9"}},
    };
    for (const Case& c : cases) {
        for (const bool data : {false, true}) {
            const std::string trace = std::string(c.Title) + (data ? " (data)" : " (map)");
            SCOPED_TRACE(trace);
            Shapefile_Import_Options o;
            for (const Take& t : c.Files) o.Files.push_back(dir / (std::string(t.Name) + ".shp"));
            o.Datum = c.Datum;
            o.System = c.System;
            o.Zone = c.Zone;
            o.Y_Reverse = false;
            Map_Data map = Empty_Map();
            Attribute_Data ad;
            const std::string before = Map_Bytes(map);
            std::string message;
            std::vector<std::string> warnings;
            const bool ok = data ? Run_Shapefile_Data_Import(o, Program_Option_Info{}, Attribute_Env{}, map, ad,
                                                             nullptr, message, warnings)
                                 : Run_Shapefile_Map_Import(map, o, Program_Option_Info{}, Program_Style_Presets,
                                                            nullptr, message, warnings);
            if (!c.Refused.empty()) {
                EXPECT_FALSE(ok);
                EXPECT_EQ(message.rfind("座標系の異なるファイルが含まれています。", 0), 0u) << message;
                for (const Take& t : c.Files) {
                    const bool named = message.find(dir / (std::string(t.Name) + ".shp")) != std::string::npos;
                    EXPECT_EQ(named, std::find(c.Refused.begin(), c.Refused.end(), t.Name) != c.Refused.end())
                        << t.Name << "\n"
                        << message;
                }
                EXPECT_EQ(Map_Bytes(map), before);
                EXPECT_EQ(Check_Shapefile_Import_Options(o), message);  // the window refuses it before a run
                continue;
            }
            ASSERT_TRUE(ok) << message;
            ASSERT_EQ(map.Current_Map_Info.ObjectKind_Num, int32_t(c.Files.size()));
            for (std::size_t g = 0; g < c.Files.size(); ++g) {
                const Take& t = c.Files[g];
                SCOPED_TRACE(t.Name);
                std::vector<int32_t> objects;
                Shp_Attribute_Table table;
                Make_Group_Export(map, int32_t(g), -1, objects, table);
                const std::string out = dir / (std::to_string(comparisons.size()) + "_" + t.Name + "_out.shp");
                ASSERT_TRUE(Save_ShapeFile(map, out, objects, -1, table, nullptr, message)) << message;
                // The map keeps single precision: of degrees (1e-5 is a metre), or of
                // metres kept as they are.
                const double tolerance = c.System == System_LatLong ? 1e-5 : 0.05;
                const std::size_t want = oracle(t.Name, t.From, t.To);
                comparisons.push_back({trace + ", " + t.Name, want, readings.size(), tolerance});
                readings.push_back({out, "", ""});
            }
        }
    }
    const auto points = Ogr_Readings(readings);
    for (const Comparison& c : comparisons) {
        SCOPED_TRACE(c.Trace);
        const auto& want = points[c.Want];
        const auto& got = points[c.Got];
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t k = 0; k < got.size(); ++k) {
            EXPECT_NEAR(got[k].first, want[k].first, c.Tolerance) << k;
            EXPECT_NEAR(got[k].second, want[k].second, c.Tolerance) << k;
        }
    }
}

// Every JGD2011 plane zone (EPSG 6669-6687) in one run beside a WGS 84
// set: each zone's metres come in as the degrees PROJ gives (ogr2ogr to
// EPSG 6668), read back by OGR group by group.  Every UTM zone over Japan
// on JGD2000, JGD2011 and WGS 84 listed together is refused into
// latitude/longitude, each file named.
TEST(ShapefileImport, EveryPlaneZoneAndEveryUtmZone) {
    Temp_Folder dir;
    std::vector<Shapefile_Source> sources = {
        {"wgs", "WKT,NAME\n\"POINT (139.5 35.5)\",a\n", "-nlt POINT -a_srs EPSG:4326"}};
    Shapefile_Import_Options o;
    o.Files = {dir / "wgs.shp"};
    for (int zone = 1; zone <= 19; ++zone) {
        const std::string name = "zone" + std::to_string(zone);
        sources.push_back({name, "WKT,NAME\n\"LINESTRING (-20000 15000,0 0,35000 -42000)\",x\n",
                           "-nlt LINESTRING -a_srs EPSG:" + std::to_string(6668 + zone)});
        o.Files.push_back(dir / (name + ".shp"));
    }
    // The UTM sets (their zones checked below) made in the same process.
    struct Utm {
        int Zone, Epsg;
    };
    std::vector<Utm> utm_sets;
    for (int zone = 51; zone <= 55; ++zone)
        for (const int epsg : {3046 + zone, 6637 + zone, 32600 + zone}) {
            utm_sets.push_back({zone, epsg});
            sources.push_back({"utm" + std::to_string(epsg), "WKT,NAME\n\"POINT (400000 3900000)\",x\n",
                               "-nlt POINT -a_srs EPSG:" + std::to_string(epsg)});
        }
    ASSERT_NO_FATAL_FAILURE(Make_Shapefiles(dir.Path, sources));
    Map_Data map = Empty_Map();
    std::string message;
    std::vector<std::string> warnings;
    ASSERT_TRUE(
        Run_Shapefile_Map_Import(map, o, Program_Option_Info{}, Program_Style_Presets, nullptr, message, warnings))
        << message;
    ASSERT_EQ(map.Current_Map_Info.ObjectKind_Num, 20);
    EXPECT_EQ(map.Current_Map_Info.Coordinate.System, System_LatLong);
    // Per zone the reading of what went out, then PROJ's conversion.
    std::vector<Ogr_Reading> readings;
    for (int zone = 1; zone <= 19; ++zone) {
        SCOPED_TRACE(zone);
        const std::string name = "zone" + std::to_string(zone);
        std::vector<int32_t> objects;
        Shp_Attribute_Table table;
        Make_Group_Export(map, zone, -1, objects, table);
        ASSERT_TRUE(Save_ShapeFile(map, dir / (name + "_out.shp"), objects, -1, table, nullptr, message)) << message;
        readings.push_back({dir / (name + "_out.shp"), "", ""});
        readings.push_back({dir / (name + ".shp"), "", "EPSG:6668"});
    }
    const auto points = Ogr_Readings(readings);
    for (int zone = 1; zone <= 19; ++zone) {
        SCOPED_TRACE(zone);
        const auto& got = points[std::size_t(2 * zone - 2)];
        const auto& want = points[std::size_t(2 * zone - 1)];
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t k = 0; k < got.size(); ++k) {
            EXPECT_NEAR(got[k].first, want[k].first, 1e-5) << k;  // single precision of degrees
            EXPECT_NEAR(got[k].second, want[k].second, 1e-5) << k;
        }
    }

    Shapefile_Import_Options utm;
    utm.Files = {dir / "wgs.shp"};
    std::vector<std::vector<std::string>> srs_of;  // gdalsrsinfo -o wkt1 of each .prj
    for (const Utm& u : utm_sets) srs_of.push_back({"srs", dir / ("utm" + std::to_string(u.Epsg) + ".prj")});
    const std::vector<Gdal_Answer> srs = Ogr_Batch(srs_of);
    for (std::size_t i = 0; i < utm_sets.size(); ++i) {
        const Utm& u = utm_sets[i];
        ASSERT_NE(srs[i].Text.find("UTM zone " + std::to_string(u.Zone) + "N"), std::string::npos) << u.Epsg << "\n"
                                                                                                   << srs[i].Text;
        utm.Files.push_back(dir / ("utm" + std::to_string(u.Epsg) + ".shp"));
    }
    const std::string before = Map_Bytes(map);
    EXPECT_FALSE(
        Run_Shapefile_Map_Import(map, utm, Program_Option_Info{}, Program_Style_Presets, nullptr, message, warnings));
    EXPECT_EQ(message.rfind("座標系の異なるファイルが含まれています。", 0), 0u) << message;
    for (std::size_t k = 1; k < utm.Files.size(); ++k)
        EXPECT_NE(message.find(utm.Files[k]), std::string::npos) << utm.Files[k];
    EXPECT_EQ(message.find(utm.Files[0]), std::string::npos);
    EXPECT_EQ(Map_Bytes(map), before);
}

// Holes that meet their outer ring at one point of its south side (inside
// the side, or at a vertex there), the enclave that fills one of them, and
// an island touching the hole it lies in, imported with and without the
// topology box and exported again: GEOS reads every area valid and the
// same as the one imported.
TEST(ShapefileImport, TouchingHolesAndEnclavesComeBackAsTheyWent) {
    Temp_Folder dir;
    const std::vector<std::string> wkts = {
        "POLYGON ((135.0 35.0,135.05 35.0,135.1 35.0,135.1 35.1,135.0 35.1,135.0 35.0),"
        "(135.05 35.0,135.07 35.04,135.03 35.04,135.05 35.0))",
        "POLYGON ((135.05 35.0,135.03 35.04,135.07 35.04,135.05 35.0))",
        "POLYGON ((135.1 35.0,135.2 35.0,135.2 35.1,135.1 35.1,135.1 35.0),"
        "(135.15 35.0,135.17 35.04,135.13 35.04,135.15 35.0))",
        "MULTIPOLYGON (((135.2 35.0,135.3 35.0,135.3 35.1,135.2 35.1,135.2 35.0),"
        "(135.22 35.02,135.28 35.02,135.28 35.08,135.22 35.08,135.22 35.02)),"
        "((135.25 35.02,135.27 35.06,135.23 35.06,135.25 35.02)))"};
    std::string csv = "WKT,NAME\n";
    for (std::size_t k = 0; k < wkts.size(); ++k) csv += "\"" + wkts[k] + "\",a" + std::to_string(k) + "\n";
    Make_Shapefile(dir.Path, "touch", csv, "-nlt MULTIPOLYGON -a_srs EPSG:6668");
    for (bool topology : {false, true}) {
        SCOPED_TRACE(topology);
        Map_Data map = Empty_Map();
        Shapefile_Import_Options o;
        o.Files = {dir / "touch.shp"};
        o.Topology = topology;
        std::string message;
        std::vector<std::string> warnings;
        ASSERT_TRUE(
            Run_Shapefile_Map_Import(map, o, Program_Option_Info{}, Program_Style_Presets, nullptr, message, warnings))
            << message;
        EXPECT_TRUE(warnings.empty()) << warnings[0];
        std::vector<int32_t> objects;
        Shp_Attribute_Table table;
        Make_Group_Export(map, 0, -1, objects, table);
        const std::string out = dir / "out.shp";
        ASSERT_TRUE(Save_ShapeFile(map, out, objects, -1, table, nullptr, message)) << message;
        EXPECT_EQ(message, "");
        const auto got = geometry_test::Run_Shapely("layer_check " + Quote(out) + " 1e-3", wkts);
        ASSERT_EQ(got.size(), wkts.size());
        for (std::size_t k = 0; k < wkts.size(); ++k) EXPECT_EQ(got[k].substr(0, 8), "Valid 1 ") << k << ": " << got[k];
    }
}

// Shapes the map cannot keep as the file has them are said in the import's
// warning: a ring of two points is left out, and so is a ring of more
// points without area (a line run out and back: along a side of the
// ring, or out of it), a bow tie becomes the two triangles it shows, Z and
// M values are not kept.  The export afterwards writes every object, valid
// for GEOS.
TEST(ShapefileImport, DegenerateRingsZAndMAreCountedAndTheRestKept) {
    Temp_Folder dir;
    const std::vector<std::string> wkts = {
        "POLYGON ((139 35,139.1 35,139.1 35.1,139 35.1,139 35))",
        "POLYGON ((139.2 35,139.3 35.1,139.3 35,139.2 35.1,139.2 35))",
        "MULTIPOLYGON (((139.4 35,139.5 35,139.5 35.1,139.4 35)),((139.6 35,139.7 35.1,139.6 35)))"};
    std::string csv = "WKT,NAME\n";
    for (std::size_t k = 0; k < wkts.size(); ++k) csv += "\"" + wkts[k] + "\",a" + std::to_string(k) + "\n";
    Make_Shapefile(dir.Path, "bad", csv, "-nlt MULTIPOLYGON -a_srs EPSG:6668");
    // A square with a second ring run out and back along its south side,
    // and a triangle with one run out of its corner.
    const std::string square = "(139 35,139.1 35,139.1 35.1,139 35.1,139 35)";
    const std::string triangle = "((139.2 35,139.3 35,139.3 35.1,139.2 35))";
    Make_Shapefile(dir.Path, "along",
                   "WKT,NAME\n\"POLYGON (" + square + ",(139 35,139.1 35,139.05 35,139 35))\",s\n\"MULTIPOLYGON (" +
                       triangle + ",((139.3 35,139.4 35,139.35 35,139.3 35)))\",o\n",
                   "-nlt MULTIPOLYGON -a_srs EPSG:6668");
    Make_Shapefile(dir.Path, "zm", "WKT,NAME\n\"POLYGON ZM ((139 35 5 1,139.1 35 5 2,139.1 35.1 5 3,139 35 5 1))\",z\n",
                   "-nlt POLYGONZM -a_srs EPSG:6668");
    Make_Shapefile(dir.Path, "m", "WKT,NAME\n\"POINT M (139 35 7)\",m\n", "-nlt POINTM -a_srs EPSG:6668");
    Make_Shapefile(dir.Path, "flat", "WKT,NAME\n\"POINT Z (139 35 0)\",f\n", "-nlt POINTZ -a_srs EPSG:6668");
    const std::string z = "Z値（高さ）のあるレコード1件のZ値は読み込みませんでした。";
    const std::string m = "M値（計測値）のあるレコード1件のM値は読み込みませんでした。";
    struct Case {
        std::string File;
        std::vector<std::string> Warnings;
        std::vector<std::string> Exported;  // what GEOS reads from the export, if asked
    };
    const Case cases[] = {
        {"bad",
         {"\n3点に満たない輪1個は面にならないため読み込みませんでした。"
          "\n自分自身と交差する輪1個は交点で分けた単純な輪として読み込みました。"},
         {wkts[0],
          "MULTIPOLYGON (((139.2 35,139.25 35.05,139.2 35.1,139.2 "
          "35)),((139.25 35.05,139.3 35.1,139.3 35,139.25 35.05)))",
          "POLYGON ((139.4 35,139.5 35,139.5 35.1,139.4 35))"}},
        {"along",
         {"\n面積のない輪2個は面にならないため読み込みませんでした。"},
         {"POLYGON (" + square + ")", "POLYGON " + triangle}},
        {"zm", {"\n" + z + "\n" + m}, {}},
        {"m", {"\n" + m}, {}},
        {"flat", {}, {}},  // heights of 0 carry nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        Map_Data map = Empty_Map();
        Shapefile_Import_Options o;
        o.Files = {dir / (c.File + ".shp")};
        std::string message;
        std::vector<std::string> warnings;
        ASSERT_TRUE(
            Run_Shapefile_Map_Import(map, o, Program_Option_Info{}, Program_Style_Presets, nullptr, message, warnings))
            << message;
        std::vector<std::string> want;
        for (const std::string& w : c.Warnings) want.push_back(dir / (c.File + ".shp") + w);
        EXPECT_EQ(warnings, want);
        if (c.Exported.empty()) continue;
        std::vector<int32_t> objects;
        Shp_Attribute_Table table;
        Make_Group_Export(map, 0, -1, objects, table);
        ASSERT_TRUE(Save_ShapeFile(map, dir / "out.shp", objects, -1, table, nullptr, message)) << message;
        EXPECT_EQ(message, "");
        const auto got = geometry_test::Run_Shapely("layer_check " + Quote(dir / "out.shp") + " 1e-3", c.Exported);
        ASSERT_EQ(got.size(), c.Exported.size());
        for (std::size_t k = 0; k < got.size(); ++k) EXPECT_EQ(got[k].substr(0, 8), "Valid 1 ") << k << ": " << got[k];
    }
}

namespace {

// One field of a set GDAL writes from typed CSV columns, what item it
// becomes and what GDAL reads back from our export of it.
struct Typed_Field {
    const char* Name;
    const char* Csv_Type;  // the .csvt type GDAL writes the field from
    std::vector<std::string> Values;
    const char* Unit;               // the item read from the set
    const char* Back_Type;          // GDAL's type of the exported field
    std::vector<std::string> Back;  // GDAL's values of it ("" null)
};

const Typed_Field Typed_Fields[] = {
    // Codes held as text keep their zeros: joins on them still work.
    {"PREF", "String", {"01", "02", "13"}, "CAT", "String", {"01", "02", "13"}},
    {"CITY", "String", {"01100", "02201", "13101"}, "CAT", "String", {"01100", "02201", "13101"}},
    // A concealed figure (GDAL writes a null number as "*") stays empty.
    {"POP", "Integer", {"1973395", "", "100"}, "", "Integer", {"1973395", "", "100"}},
    {"RATE", "Real", {"", "0.5", "-2.25"}, "", "Real", {"", "0.50", "-2.25"}},
    // A date is a date, not the number 18690815; an empty date stays empty.
    // It goes back out as a date (D) field.
    {"DAY", "Date", {"1869/08/15", "", "2000/01/01"}, "CAT", "Date", {"1869/08/15", "", "2000/01/01"}},
};

// The fields as GDAL reads them: "T name type" and "A name=value" lines.
std::string Expected_Back(const std::vector<std::string>& before,
                          const std::vector<std::vector<std::string>>& rows_before) {
    std::string t;
    for (const std::string& b : before) t += "T " + b + " String\n";
    for (const Typed_Field& f : Typed_Fields) t += std::string("T ") + f.Name + " " + f.Back_Type + "\n";
    for (std::size_t r = 0; r < 3; ++r) {
        t += "F " + std::to_string(r) + " 1\nP *\n";
        for (std::size_t k = 0; k < before.size(); ++k) t += "A " + before[k] + "=" + rows_before[r][k] + "\n";
        for (const Typed_Field& f : Typed_Fields) t += std::string("A ") + f.Name + "=" + f.Back[r] + "\n";
    }
    return t;
}

// GDAL's dump with the coordinates left out.
std::string Without_Points(const std::string& dump) {
    std::istringstream in(dump);
    std::string line, out;
    while (std::getline(in, line)) out += (line.rfind("P ", 0) == 0 ? std::string("P *") : line) + "\n";
    return out;
}

}  // namespace

// Where the table says what a field is, that decides the item, and the
// values go back out as they came in: codes as text, empty numbers empty,
// dates as dates; through the map import and the group export, and through
// the data import and the layer export.
TEST(ShapefileImport, FieldTypesDecideTheItemsThroughTheRoundTrip) {
    Temp_Folder dir;
    std::string csv = "WKT", csvt = "\"String\"";
    for (const Typed_Field& f : Typed_Fields) {
        csv += std::string(",") + f.Name;
        csvt += std::string(",\"") + f.Csv_Type + "\"";
    }
    csv += "\n";
    for (std::size_t r = 0; r < 3; ++r) {
        csv += "\"POINT (" + std::to_string(139 + r) + " 35)\"";
        for (const Typed_Field& f : Typed_Fields) csv += "," + f.Values[r];
        csv += "\n";
    }
    Write_Bytes(dir / "typed_src.csvt", csvt + "\n");
    Make_Shapefile(dir.Path, "typed", csv, "-nlt POINT");
    // GDAL wrote what the cases say.
    const std::string source = Ogr_Dump(dir / "typed.shp", true);
    for (const Typed_Field& f : Typed_Fields)
        ASSERT_NE(source.find(std::string("T ") + f.Name + " " + f.Csv_Type), std::string::npos) << source;

    Map_Data map = Imported({dir / "typed.shp"});
    const Object_Kind& g = map.ObjectKind_Data[0];
    ASSERT_EQ(g.DefAttr_Num, int32_t(std::size(Typed_Fields)));
    for (std::size_t k = 0; k < std::size(Typed_Fields); ++k)
        EXPECT_EQ(g.DefAttr[k].Unit, Typed_Fields[k].Unit) << g.DefAttr[k].Title;
    std::vector<int32_t> objects;
    Shp_Attribute_Table table;
    std::string message;
    Make_Group_Export(map, 0, -1, objects, table);
    ASSERT_TRUE(Save_ShapeFile(map, dir / "group.shp", objects, -1, table, nullptr, message)) << message;
    const std::vector<std::vector<std::string>> names = {{"typed.1", ""}, {"typed.2", ""}, {"typed.3", ""}};
    EXPECT_EQ(Without_Points(Ogr_Dump(dir / "group.shp", true)), Expected_Back({"ObjName1", "ObjName2"}, names));

    Map_Data data_map = Empty_Map();
    Attribute_Data ad;
    ASSERT_TRUE(Import_As_Data(dir / "typed.shp", data_map, ad, message)) << message;
    for (std::size_t k = 0; k < std::size(Typed_Fields); ++k) {
        EXPECT_EQ(Get_Data_Kind(ad, int32_t(k), 0), Typed_Fields[k].Unit[0] ? 1 : 0) << Typed_Fields[k].Name;
        for (int32_t r = 0; r < 3; ++r)
            EXPECT_EQ(Check_Missing_Value(ad, int32_t(k), r, 0), Typed_Fields[k].Values[std::size_t(r)].empty())
                << Typed_Fields[k].Name << " " << r;
    }
    Make_Layer_Export(ad, 0, objects, table);
    ASSERT_TRUE(Save_ShapeFile(data_map, dir / "layer.shp", objects, -1, table, nullptr, message)) << message;
    EXPECT_EQ(Without_Points(Ogr_Dump(dir / "layer.shp", true)),
              Expected_Back({"ObjName"}, {{"typed.1"}, {"typed.2"}, {"typed.3"}}));
}

// A UTF-8 table without a .cpg (its language byte 0) comes in as written
// and goes back out so: no mojibake kept by the export.
TEST(ShapefileImport, Utf8TableWithoutCpgGoesBackOutAsWritten) {
    Temp_Folder dir;
    Make_Shapefile(dir.Path, "u", "WKT,NAME\n\"POINT (141.35 43.06)\",札幌市中央区\n\"POINT (140.74 40.82)\",青森市\n",
                   "-nlt POINT -lco ENCODING=UTF-8");
    std::filesystem::remove(dir / "u.cpg");
    std::string b = Read_Bytes(dir / "u.dbf");
    b[29] = '\0';
    Write_Bytes(dir / "u.dbf", b);
    Map_Data map = Imported({dir / "u.shp"});
    std::vector<int32_t> objects;
    Shp_Attribute_Table table;
    std::string message;
    Make_Group_Export(map, 0, -1, objects, table);
    ASSERT_TRUE(Save_ShapeFile(map, dir / "back.shp", objects, -1, table, nullptr, message)) << message;
    const std::string d = Ogr_Dump(dir / "back.shp");
    EXPECT_NE(d.find("A NAME=札幌市中央区\n"), std::string::npos) << d;
    EXPECT_NE(d.find("A NAME=青森市\n"), std::string::npos) << d;
}

// A table that names no code page and reads both ways: both imports ask
// which reading to take; the answer reads it as GDAL reads it in that code
// page, and the map export carries it back out so; Cancel stops the run
// with no message and leaves the map and the data as they were.
TEST(ShapefileImport, AStopFromTheProgressPutsTheMapBackAndIsNoFailure) {
    Import_Files f;
    Shapefile_Import_Options o;
    o.Files = {f.Polygons, f.Points};  // 2 + 1 records
    const Program_Option_Info program{};
    const auto map_import = [&](Map_Data& map, ProgressLabel* progress, std::string& message, Dbf_Questions& q) {
        std::vector<std::string> warnings;
        return Run_Shapefile_Map_Import(map, o, program, Program_Style_Presets, progress, message, warnings, &q);
    };
    Attribute_Data ad;
    const auto data_import = [&](Map_Data& map, ProgressLabel* progress, std::string& message, Dbf_Questions& q) {
        std::vector<std::string> warnings;
        return Run_Shapefile_Data_Import(o, program, Attribute_Env{}, map, ad, progress, message, warnings, &q);
    };
    struct Case {
        const char* Name;
        std::function<Map_Data()> Map;
        std::function<bool(Map_Data&, ProgressLabel*, std::string&, Dbf_Questions&)> Run;
    };
    const Case cases[] = {
        {"into a map holding data", [&] { return Imported({f.Polygons}); }, map_import},
        {"into an empty map", [] { return Empty_Map(); }, map_import},
        {"as attribute data", [&] { return Imported({f.Points}); }, data_import},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A progress that offers no stop, and one never pressed: done.
        for (const bool offers : {false, true}) {
            Map_Data map = c.Map();
            ad = Attribute_Data{};
            Scripted_Stop stop;
            Progress_Recorder plain;
            std::string message;
            Dbf_Questions q;
            ASSERT_TRUE(c.Run(map, offers ? static_cast<ProgressLabel*>(&stop) : &plain, message, q)) << message;
            EXPECT_FALSE(q.Stopped);
        }
        Scripted_Stop count;
        {
            Map_Data map = c.Map();
            std::string message;
            Dbf_Questions q;
            ASSERT_TRUE(c.Run(map, &count, message, q)) << message;
        }
        // Asked at each record at least.
        ASSERT_GE(count.Asked, 3);
        for (int n = 1; n <= count.Asked; ++n) {
            SCOPED_TRACE(n);
            Map_Data map = c.Map();
            ad = Attribute_Data{};
            const std::string before = Map_Bytes(map);
            Scripted_Stop stop;
            stop.Stop_At = n;
            std::string message;
            Dbf_Questions q;
            // Stopped: not done, no failure to tell, the map and its
            // objects, lines, kinds and layers as they were.
            EXPECT_FALSE(c.Run(map, &stop, message, q));
            EXPECT_TRUE(q.Stopped);
            EXPECT_EQ(message, "");
            EXPECT_EQ(Map_Bytes(map), before);
            EXPECT_EQ(ad.Data_Info.Layer_Num, 0);
            EXPECT_FALSE(stop.Visible);
        }
    }
}

TEST(ShapefileImport, TablesReadingBothWaysAreAskedAboutAndCancelStops) {
    Import_Files f;
    const std::vector<std::string> names = {"café", "Zoë", "naïve"};
    std::string csv = "WKT,NAME\n";
    for (std::size_t k = 0; k < names.size(); ++k)
        csv += "\"POINT (" + std::to_string(139 + k) + " 35)\"," + names[k] + "\n";
    Unnamed_Code_Page_Set(f.Dir.Path, "both", csv, "UTF-8");
    const std::string both = f.Dir / "both.shp";
    for (const std::optional<Code_Page> answer : {std::optional<Code_Page>(), std::optional<Code_Page>(Code_Page::UTF8),
                                                  std::optional<Code_Page>(Code_Page::Shift_JIS)}) {
        SCOPED_TRACE(answer ? int(*answer) : -1);
        Map_Data map = Imported({f.Polygons});
        const std::string before = Map_Bytes(map);
        Shapefile_Import_Options o;
        o.Files = {f.Points, both};
        std::string message;
        std::vector<std::string> warnings;
        int asked = 0;
        Dbf_Questions questions;
        questions.Encoding = [&](const Code_Page_Sample& s) {
            ++asked;
            EXPECT_EQ(s.UTF8, names);
            return answer;
        };
        const bool ok = Run_Shapefile_Map_Import(map, o, Program_Option_Info{}, Program_Style_Presets, nullptr, message,
                                                 warnings, &questions);
        EXPECT_EQ(asked, 1);
        // The data import asks the same.
        Map_Data data_map = Empty_Map();
        Attribute_Data ad;
        const std::string data_before = Map_Bytes(data_map);
        std::string data_message;
        const bool data_ok = Run_Shapefile_Data_Import(o, Program_Option_Info{}, Attribute_Env{}, data_map, ad, nullptr,
                                                       data_message, warnings, &questions);
        EXPECT_EQ(asked, 2);
        if (!answer) {
            EXPECT_FALSE(ok);
            EXPECT_FALSE(data_ok);
            EXPECT_TRUE(questions.Stopped);
            EXPECT_EQ(message, "");
            EXPECT_EQ(data_message, "");
            EXPECT_EQ(Map_Bytes(map), before);
            EXPECT_EQ(Map_Bytes(data_map), data_before);
            EXPECT_EQ(ad.Data_Info.Layer_Num, 0);
            continue;
        }
        ASSERT_TRUE(ok) << message;
        ASSERT_TRUE(data_ok) << data_message;
        EXPECT_FALSE(questions.Stopped);
        // What GDAL reads in the chosen code page, through the map export.
        const std::string code_page = *answer == Code_Page::UTF8 ? "UTF-8" : "CP932";
        const std::vector<std::string> expected = Gdal_Field_Values(f.Dir / "both.dbf", code_page);
        ASSERT_EQ(expected.size(), names.size());
        if (*answer == Code_Page::UTF8) {
            EXPECT_EQ(expected, names);
        }
        const int32_t group = map.Current_Map_Info.ObjectKind_Num - 1;
        std::vector<int32_t> objects;
        Shp_Attribute_Table table;
        Make_Group_Export(map, group, -1, objects, table);
        ASSERT_TRUE(Save_ShapeFile(map, f.Dir / "back.shp", objects, -1, table, nullptr, message)) << message;
        const std::string back = Ogr_Dump(f.Dir / "back.shp");
        for (const std::string& v : expected) EXPECT_NE(back.find("A NAME=" + v + "\n"), std::string::npos) << back;
        // The data import's layer of the table holds the same texts.
        ASSERT_EQ(ad.Data_Info.Layer_Num, 2);
        for (int32_t r = 0; r < 3; ++r) EXPECT_EQ(Get_Data_CategoryName(ad, 0, r, 1), expected[std::size_t(r)]);
    }
}

// The compass takes the mark and font of the presets passed, and the file's
// group a line kind of its own name with their default line.
TEST(ShapefileImport, TheCompassAndTheGroupLineKindTakeThePresetsPassed) {
    Import_Files f;
    Map_Data map = Empty_Map();
    Shapefile_Import_Options o;
    o.Files = {f.Polygons};
    o.Projection = Map_Projection::Sanson;
    std::string message;
    std::vector<std::string> warnings;
    ASSERT_TRUE(
        Run_Shapefile_Map_Import(map, o, Program_Option_Info{}, Stamped_Style_Presets(), nullptr, message, warnings))
        << message;
    EXPECT_EQ(map.Map_Compass.Mark.Word, Stamp_Mark_Word);
    EXPECT_EQ(map.Map_Compass.Font.Face, Stamp_Font_Face);
    Expect_Stamped_Group_Line_Kind(map, "pref.shp");
}
