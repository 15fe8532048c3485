// The shapefile import into the editor's map: groups, line kinds, default
// attributes, the coordinate conversion, the merge into a map holding data,
// and the map exactly as it was after every refused run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <set>
#include <sstream>

#include "common/binary_io.h"
#include "common/program_settings.h"
#include "attrdata/accessors.h"
#include "attrdata/attribute_data.h"
#include "attrdata/attribute_env.h"
#include "exchange/layer_export.h"
#include "exchange/shapefile_writer.h"
#include "exchange/shapefile_import.h"
#include "exchange/tests/exchange_fixture.h"
#include "mapdata/map_build.h"
#include "mapdata/map_file.h"
#include "mapdata/area.h"
#include "mapdata/polygon.h"
#include "mapdata/projection.h"
#include "mapdata/tests/map_fixtures.h"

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
    EXPECT_TRUE(Run_Shapefile_Map_Import(map, o, Program_Option_Info{}, nullptr, message, warnings)) << message;
    return map;
}

}  // namespace

TEST(ShapefileImport, TwoFilesTheFirstUnreadable) {
    Import_Files f;
    Map_Data map = Empty_Map();
    Shapefile_Import_Options o;
    o.Files = {f.Multipoint, f.Polygons};
    o.File_Name_Header = false;
    o.Projection = 0;
    o.Topology = false;  // the rings as read (TopologyMakesSharedEdgesOneLine below)
    std::string message;
    std::vector<std::string> warnings;
    ASSERT_TRUE(Run_Shapefile_Map_Import(map, o, Program_Option_Info{}, nullptr, message, warnings)) << message;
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
    EXPECT_EQ(h.Coordinate.Projection, 0);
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
        int System;
        bool Reverse;
        float Sign;
        int Kind;
        float Scale;
    };
    for (const Case& c : {Case{1, false, -1, 1, 1000}, Case{2, true, -1, -1, 1}, Case{2, false, 1, -1, 1}}) {
        Map_Data map = Empty_Map();
        Shapefile_Import_Options o;
        o.Files = {f.Points};
        o.System = c.System;
        o.Zone = 9;
        o.Datum = 0;
        o.Y_Reverse = c.Reverse;
        std::string message;
        std::vector<std::string> warnings;
        ASSERT_TRUE(Run_Shapefile_Map_Import(map, o, Program_Option_Info{}, nullptr, message, warnings)) << message;
        const Map_Info& h = map.Current_Map_Info;
        EXPECT_EQ(h.Coordinate.System, c.Kind);
        EXPECT_EQ(h.Coordinate.Datum, Datum_Tokyo);
        EXPECT_FLOAT_EQ(h.Scale_Value, c.Scale);
        if (c.System == 1) {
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
    o.Projection = 0;  // the existing map's projection applies
    ASSERT_TRUE(Run_Shapefile_Map_Import(map, o, Program_Option_Info{}, nullptr, message, warnings)) << message;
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
        int System, Zone;
        const char* Message;
    };
    const Case cases[] = {
        {"no file", {}, 0, 0, "シェープファイルを選択してください。"},
        {"no zone", {f.Points}, 1, 0, "平面直角座標系の系番号を指定してください。"},
        {"only unreadable files", {f.Multipoint, f.Dir / "cut.shp", f.Dir / "none.shp"}, 0, 0,
         "読み込めるシェープファイルがありませんでした。"},
        {"an index cut to its header", {f.Dir / "idx.shp"}, 0, 0, "読み込めるシェープファイルがありませんでした。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        o.Files = c.Files;
        o.System = c.System;
        o.Zone = c.Zone;
        warnings.clear();
        EXPECT_FALSE(Run_Shapefile_Map_Import(map, o, Program_Option_Info{}, nullptr, message, warnings));
        EXPECT_EQ(message, c.Message);
        EXPECT_EQ(Map_Bytes(map), before);
        // Each refused file is told with its reason.
        if (!c.Files.empty() && c.System == 0) {
            EXPECT_EQ(warnings.size(), c.Files.size());
        }
    }
    // A map in plane rectangular coordinates refuses the merge.
    Map_Data plane = Empty_Map();
    o.Files = {f.Points};
    o.System = 1;
    o.Zone = 9;
    ASSERT_TRUE(Run_Shapefile_Map_Import(plane, o, Program_Option_Info{}, nullptr, message, warnings));
    const std::string plane_bytes = Map_Bytes(plane);
    o.System = 0;
    EXPECT_FALSE(Run_Shapefile_Map_Import(plane, o, Program_Option_Info{}, nullptr, message, warnings));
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
        ASSERT_TRUE(Run_Shapefile_Map_Import(map, o, Program_Option_Info{}, nullptr, message, warnings)) << message;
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
        ASSERT_TRUE(Run_Shapefile_Map_Import(map, o, Program_Option_Info{}, nullptr, message, warnings)) << message;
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
    {"DAY", "Date", {"1869/08/15", "", "2000/01/01"}, "CAT", "String", {"1869/08/15", "", "2000/01/01"}},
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
