// The shapefile reader against GDAL: sets made by ogr2ogr read equal to what
// OGR reads from them, and damaged sets are refused with the map untouched.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>

#include "common/binary_io.h"
#include "common/text_split.h"
#include "exchange/shapefile_reader.h"
#include "exchange/shapefile_records.h"
#include "exchange/tests/exchange_fixture.h"
#include "mapdata/map_build.h"
#include "mapdata/map_file.h"
#include "mapdata/tests/map_fixtures.h"

namespace {

// Our reading in the form of Ogr_Dump.
std::string Our_Dump(const Map_Data& map, int32_t group, const Shp_Read_Result& r) {
    // The text holds, for each record, a line F with its number from 0 and its part count, then a
    // line P for each part, then a line A for each column. The first record of the points case
    // gives "F 0 1", "P 139.5 35.25" and "A NAME=東京".
    std::string out;
    char buf[64];
    const Object_Kind& g = map.ObjectKind_Data[std::size_t(group)];
    for (std::size_t i = 0; i < r.Record_Numbers.size(); ++i) {
        // Relies on the reader adding one object for each record, in the order of the records,
        // from First_Object on. A null record must add an object too, or later objects would stand
        // beside the wrong rows.
        const Map_Object& o = map.Object_Data[std::size_t(r.First_Object) + i];
        const bool point = o.Shape == Shape_Point;
        // A null shape shows as an object without elements. A point object cannot show it this
        // way, so it always counts as one part; the set with a null record in Gdal_Cases is one of
        // polygons.
        const bool null = point ? false : o.Element_Num == 0;
        const int parts = point ? 1 : o.Element_Num;
        out += "F " + std::to_string(i) + " " + std::to_string(null ? 0 : parts) + "\n";
        if (point) {
            // Nine significant digits tell any two single precision values apart, so equal texts
            // mean equal coordinates.
            std::snprintf(buf, sizeof buf, "P %.9g %.9g\n", double(o.Center[0].X), double(o.Center[0].Y));
            out += buf;
        } else {
            for (int32_t e = 0; e < o.Element_Num; ++e) {
                // Each part is a line of its own, reached through the element's number, so holes
                // and further rings come out in the order the object lists them.
                const Map_Line& l = map.Line_Data[std::size_t(o.Element[std::size_t(e)].Number)];
                std::string t = "P";
                for (int32_t k = 0; k < l.Point_Num; ++k) {
                    std::snprintf(buf, sizeof buf, " %.9g %.9g", double(l.Points[std::size_t(k)].X),
                                  double(l.Points[std::size_t(k)].Y));
                    t += buf;
                }
                out += t + "\n";
            }
        }
        std::vector<std::string> values;
        std::size_t s = 0;
        for (int32_t f = 0; f < g.DefAttr_Num; ++f) {
            // The values of a row are one string with tabs between them. When the tabs run out, s
            // is set to the end and the remaining columns come out empty: "a\tb" with three
            // columns gives "a", "b" and "". So values has DefAttr_Num entries and the loop below
            // can index it by column.
            const std::size_t tab = o.DefAttr_Data.find('\t', s);
            values.push_back(o.DefAttr_Data.substr(s, tab == std::string::npos ? std::string::npos : tab - s));
            s = tab == std::string::npos ? o.DefAttr_Data.size() : tab + 1;
        }
        for (int32_t f = 0; f < g.DefAttr_Num; ++f)
            out += "A " + g.DefAttr[std::size_t(f)].Title + "=" + values[std::size_t(f)] + "\n";
    }
    return out;
}

// What one reading left behind. Dbf_Ok stays false when the shapes were refused, because the table
// is then not read; Message is shared by both steps.
struct Read_Set {
    Map_Data Map = Empty_Map();
    Shp_Read_Result Result;
    std::string Message;
    bool Ok = false;
    bool Dbf_Ok = false;
};

// Adds one object kind and one line kind, so the two zeros passed to the reader name kinds that
// exist. The object kind is a polygon kind for every set, also for points and lines; the kind of
// shape found is told by Result.Shape_Kind.
Read_Set Read_Into_New_Map(const std::string& shp, bool file_name_flag = false) {
    Read_Set s;
    Add_ObjectKind(s.Map, "g", Shape_Polygon, -1);
    Add_LineKind(s.Map, "k", Test_Pattern(0), -1);
    s.Ok = Get_Shp_File(s.Map, shp, 0, 0, false, file_name_flag, s.Result, nullptr, s.Message);
    // The table is joined to the objects that Result describes, so it can be read only after the
    // shapes have been accepted.
    if (s.Ok) {
        int32_t surplus = 0;
        s.Dbf_Ok = Get_Dbf_File_Map(s.Map, shp, 0, s.Result, surplus, s.Message);
    }
    return s;
}

// One set to make: the CSV with its geometry in the WKT column, the ogr2ogr options, and the shape
// kind expected from our readers, 0 for points, 1 for lines and 2 for polygons.
struct Gdal_Case {
    const char* Name;
    const char* Csv;
    const char* Options;
    int16_t Kind;
};

// Name is also the file name in the shared folder, so it must be unique. The record test picks out
// "pointz", "polygonz" and "pointm" by name, and the stop test takes the first entry and counts on
// its two rows with 大阪 in the second. Renaming or reordering entries means changing those tests.
const Gdal_Case Gdal_Cases[] = {
    {"points", "WKT,NAME\n\"POINT (139.5 35.25)\",東京\n\"POINT (135.1 34.7)\",大阪\n", "-nlt POINT -lco ENCODING=CP932", 0},
    {"pointz", "WKT,NAME\n\"POINT Z (1.5 2.5 9)\",a\n\"POINT Z (3 4 7)\",b\n", "-nlt POINTZ -lco ENCODING=CP932", 0},
    {"pointm", "WKT,NAME\n\"POINT M (1.5 2.5 9)\",a\n", "-nlt POINTM -lco ENCODING=CP932", 0},
    {"lines",
     "WKT,NAME\n\"LINESTRING (0 0,1 1,2 0.5)\",道1\n\"MULTILINESTRING ((5 5,6 6),(7 7,8 8,9 7))\",道2\n",
     "-nlt MULTILINESTRING -lco ENCODING=CP932", 1},
    {"polygons",
     "WKT,NAME\n\"POLYGON ((0 0,0 10,10 10,10 0,0 0),(2 2,4 2,4 4,2 4,2 2))\",穴あき\n"
     "\"MULTIPOLYGON (((20 20,20 30,30 30,20 20)),((40 40,40 50,50 50,40 40)))\",二つ\n",
     "-nlt MULTIPOLYGON -lco ENCODING=CP932", 2},
    {"nulls", "WKT,NAME\n\"POLYGON ((0 0,0 1,1 1,0 0))\",一\n\"\",空\n\"POLYGON ((5 5,5 6,6 6,5 5))\",三\n",
     "-nlt POLYGON -lco ENCODING=CP932", 2},
    {"polygonz", "WKT,NAME\n\"POLYGON Z ((0 0 1,0 1 2,1 1 3,0 0 1))\",z\n", "-nlt POLYGONZ", 2},
    {"utf8", "WKT,NAME\n\"POINT (1 2)\",北海道\n\"POINT (3 4)\",沖縄県\n", "-nlt POINT -lco ENCODING=UTF-8", 0},
};

// The sets of Gdal_Cases and GDAL's reading of each (as Ogr_Dump gives
// it), made and read by one process once for the whole run: the tests
// that take them do not change them.
struct Gdal_Case_Sets {
    std::string Folder;
    std::vector<std::string> Dumps;  // by the case's place in Gdal_Cases
    std::string Shp(const Gdal_Case& c) const { return Folder + "/" + c.Name + ".shp"; }
};
const Gdal_Case_Sets& Gdal_Sets() {
    // Made at the first call, by whichever test comes first; later calls get the same object, so a
    // test run alone works as well.
    static const Gdal_Case_Sets sets = [] {
        Gdal_Case_Sets made;
        made.Folder = Process_Temp_Folder() + "/gdal_cases";
        std::filesystem::create_directories(made.Folder);
        std::vector<Shapefile_Source> sources;
        for (const Gdal_Case& c : Gdal_Cases) sources.push_back({c.Name, c.Csv, c.Options});
        Make_Shapefiles(made.Folder, sources);
        std::vector<std::vector<std::string>> dumps;
        for (const Gdal_Case& c : Gdal_Cases) dumps.push_back({"dump", made.Shp(c)});
        // Answers are taken in the order of the requests, which is what lets a test use its case
        // number as the index into Dumps. A failed answer is reported but still added, so the
        // cases after it keep their places.
        for (const Gdal_Answer& a : Ogr_Batch(dumps)) {
            EXPECT_TRUE(a.Done) << a.Text;
            // Rounded because the map holds single precision, and Our_Dump can print no more than
            // that.
            made.Dumps.push_back(Single_Precision_Dump(a.Text));
        }
        return made;
    }();
    return sets;
}

}  // namespace

TEST(ShapefileReader, ReadsWhatOgrReads) {
    Temp_Folder dir;
    const Gdal_Case_Sets& sets = Gdal_Sets();
    for (std::size_t n = 0; n < std::size(Gdal_Cases); ++n) {
        const Gdal_Case& c = Gdal_Cases[n];
        SCOPED_TRACE(c.Name);
        const std::string shp = sets.Shp(c);
        // Tells a set that was never made from one our reader refuses.
        ASSERT_TRUE(std::filesystem::exists(shp));
        Read_Set s = Read_Into_New_Map(shp);
        ASSERT_TRUE(s.Ok) << s.Message;
        ASSERT_TRUE(s.Dbf_Ok) << s.Message;
        EXPECT_EQ(s.Result.Shape_Kind, c.Kind);
        // One comparison covers record order, part counts, coordinates, column titles and decoded
        // values, since all of them are in the text.
        EXPECT_EQ(Our_Dump(s.Map, 0, s.Result), sets.Dumps[n]);
        // Every line of the set names the caller's line kind.
        for (int32_t i = 0; i < s.Map.Current_Map_Info.Line_Num; ++i)
            EXPECT_EQ(s.Map.Line_Data[std::size_t(i)].Kind[0].Kind, 0);
    }
    // Records of more than 64 KB are read in pieces: a ring of 9000
    // vertices (144 KB of points) between two small polygons.
    std::string ring;
    char xy[64];
    for (int i = 0; i < 9000; ++i) {
        // The remainder closes the ring: vertex 8999 has the angle of vertex 0, so both are
        // printed with the same digits. That makes 8999 different positions and 9000 vertices.
        const double a = 6.283185307179586 * (i % 8999) / 8999;
        std::snprintf(xy, sizeof xy, "%s%.6f %.6f", i ? "," : "", 100 * std::cos(a), 100 * std::sin(a));
        ring += xy;
    }
    Make_Shapefile(dir.Path, "large",
                   "WKT,NAME\n\"POLYGON ((0 0,0 1,1 1,0 0))\",小\n\"POLYGON ((" + ring + "))\",大\n"
                   "\"POLYGON ((5 5,5 6,6 6,5 5))\",小\n",
                   "-nlt POLYGON -lco ENCODING=CP932");
    const std::string shp = dir / "large.shp";
    Read_Set s = Read_Into_New_Map(shp);
    ASSERT_TRUE(s.Ok) << s.Message;
    ASSERT_TRUE(s.Dbf_Ok) << s.Message;
    // Each of the three polygons has one ring and so one line, which puts the large ring at index
    // 1. The count shows that no vertex is lost or doubled where two pieces meet.
    EXPECT_EQ(s.Map.Line_Data[1].Point_Num, 9000);
    EXPECT_EQ(Our_Dump(s.Map, 0, s.Result), Ogr_Dump(shp));
}

TEST(ShapefileReader, ObjectNamesAndHoles) {
    Temp_Folder dir;
    Make_Shapefile(dir.Path, "road", "WKT,N\n\"POLYGON ((0 0,0 10,10 10,10 0,0 0),(2 2,4 2,4 4,2 4,2 2))\",a\n\"POLYGON ((20 20,20 30,30 30,20 20))\",b\n",
                   "-nlt POLYGON");
    const std::string shp = dir / "road.shp";
    {
        // With the file name flag the objects are called by the file's name, a dot and the record
        // number from 1.
        Read_Set s = Read_Into_New_Map(shp, true);
        ASSERT_TRUE(s.Ok) << s.Message;
        ASSERT_EQ(s.Map.Current_Map_Info.Object_Num, 2);
        EXPECT_EQ(s.Map.Object_Data[0].Names[0].Name1, "road.1");
        EXPECT_EQ(s.Map.Object_Data[1].Names[0].Name1, "road.2");
        EXPECT_EQ(s.Map.Object_Data[0].Element_Num, 2);  // outer ring and hole
    }
    // This map has no kinds and is read into twice, so the second reading has to append to the
    // first.
    Map_Data m = Empty_Map();
    Shp_Read_Result r;
    std::string message;
    // With 1 as the number after the path and the first flag set, names get that number plus one
    // in front: the first record becomes "2-1".
    ASSERT_TRUE(Get_Shp_File(m, shp, 1, 0, true, false, r, nullptr, message));
    EXPECT_EQ(m.Object_Data[0].Names[0].Name1, "2-1");
    ASSERT_TRUE(Get_Shp_File(m, shp, 0, 0, false, false, r, nullptr, message));
    // The first reading made objects 0 and 1, so the second starts at 2. With both flags off the
    // name is the bare record number, counted anew for each reading.
    EXPECT_EQ(m.Object_Data[2].Names[0].Name1, "1");
}

TEST(ShapefileReader, DbfKindsAndRecordJoin) {
    Temp_Folder dir;
    Make_Shapefile(dir.Path, "t", "WKT,NAME,POP\n\"POINT (1 1)\",甲,10\n\"POINT (2 2)\",乙,20.5\n",
                   "-nlt POINT -oo AUTODETECT_TYPE=YES -lco ENCODING=CP932");
    // AUTODETECT_TYPE makes POP a numeric column; without it the CSV driver gives text for every
    // column, and both would get the unit "CAT" that marks text here.
    Read_Set s = Read_Into_New_Map(dir / "t.shp");
    ASSERT_TRUE(s.Dbf_Ok) << s.Message;
    const Object_Kind& g = s.Map.ObjectKind_Data[0];
    ASSERT_EQ(g.DefAttr_Num, 2);
    EXPECT_EQ(g.DefAttr[0].Title, "NAME");
    EXPECT_EQ(g.DefAttr[0].Unit, "CAT");
    EXPECT_EQ(g.DefAttr[1].Title, "POP");
    EXPECT_EQ(g.DefAttr[1].Unit, "");
    // Five bytes: three for 乙 in UTF-8, the tab and the first digit. How many decimals 20.5 is
    // written with is left open on purpose of the comparison's length.
    EXPECT_EQ(s.Map.Object_Data[1].DefAttr_Data.substr(0, 5), "乙\t2");
}

namespace {

// Big-endian and little-endian 32-bit values written into a copy of a file.
void Put_BE(std::string& b, std::size_t at, uint32_t v) {
    // The highest byte goes first: 0x00FFFFFF becomes 00 FF FF FF. Shapefiles use this order for
    // file lengths, record headers and index entries. The string must already reach to at + 3.
    for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = char((v >> (24 - 8 * i)) & 0xFF);
}
void Put_LE(std::string& b, std::size_t at, uint32_t v) {
    // The lowest byte goes first: 8 becomes 08 00 00 00. Shape types, part and point counts, part
    // starts and the dBase record count are stored this way.
    for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = char((v >> (8 * i)) & 0xFF);
}

// Damage gets the path of the set without its extension, so one case can remove or edit any of the
// three files. It is a plain function pointer, so the lambdas given to it cannot capture.
struct Damage_Case {
    const char* Name;
    void (*Damage)(const std::string& base);
    // True also for damage in the .dbf when reading the shapes already refuses it, as with a wrong
    // record count. Only the missing .dbf lets the shapes through and fails at the table.
    bool Shp_Refused;  // else the .dbf
};

void Edit(const std::string& path, void (*f)(std::string&)) {
    // Rewrites the whole file. The editors below only overwrite bytes, so the size stays and the
    // changed field alone is wrong.
    std::string b = Read_Bytes(path);
    f(b);
    Write_Bytes(path, b);
}

// The first .shp record has its header at 100 and its contents at 108. After the type (4 bytes)
// and the box (32) come the part count at +36, the point count at +40 and the first part start at
// +44. Byte 104 is the record's length and byte 32 the file's shape type. Index entries of 8 bytes
// start at 100 and 108 of the .shx. In the .dbf, the record count is at 4 and the header length at
// 8, where FF 7F gives 32767.
const Damage_Case Damage_Cases[] = {
    {"missing shx", [](const std::string& b) { std::filesystem::remove(b + ".shx"); }, true},
    {"missing dbf", [](const std::string& b) { std::filesystem::remove(b + ".dbf"); }, false},
    {"truncated shp",
     [](const std::string& b) { std::filesystem::resize_file(b + ".shp", std::filesystem::file_size(b + ".shp") - 9); },
     true},
    {"part count 2^31-1", [](const std::string& b) { Edit(b + ".shp", [](std::string& s) { Put_LE(s, 100 + 8 + 36, 0x7FFFFFFF); }); },
     true},
    {"point count 2^31-1",
     [](const std::string& b) { Edit(b + ".shp", [](std::string& s) { Put_LE(s, 100 + 8 + 40, 0x7FFFFFFF); }); }, true},
    {"negative part start",
     [](const std::string& b) { Edit(b + ".shp", [](std::string& s) { Put_LE(s, 100 + 8 + 44, 0xFFFFFFF0u); }); }, true},
    {"negative offset", [](const std::string& b) { Edit(b + ".shx", [](std::string& s) { Put_BE(s, 100, 0xFFFFFF00u); }); },
     true},
    {"offset beyond the file", [](const std::string& b) { Edit(b + ".shx", [](std::string& s) { Put_BE(s, 108, 0x00FFFFFFu); }); },
     true},
    {"content length 2^31-1", [](const std::string& b) { Edit(b + ".shp", [](std::string& s) { Put_BE(s, 104, 0x7FFFFFFF); }); },
     true},
    {"multipoint type", [](const std::string& b) { Edit(b + ".shp", [](std::string& s) { Put_LE(s, 32, 8); }); }, true},
    {"dbf record count beyond the file",
     [](const std::string& b) { Edit(b + ".dbf", [](std::string& s) { Put_LE(s, 4, 1000000); }); }, true},
    {"dbf header length beyond the file",
     [](const std::string& b) { Edit(b + ".dbf", [](std::string& s) { s[8] = char(0xFF); s[9] = char(0x7F); }); }, true},
};

}  // namespace

TEST(ShapefileReader, DamagedSetsAreRefusedAndTheMapStays) {
    Temp_Folder dir;
    const std::string csv = "WKT,NAME\n\"POLYGON ((0 0,0 10,10 10,10 0,0 0))\",a\n\"POLYGON ((20 20,20 30,30 30,20 20))\",b\n";
    for (const Damage_Case& c : Damage_Cases) {
        SCOPED_TRACE(c.Name);
        // Named by the case's place in the array, d0, d1 and so on, because the case names hold
        // spaces and signs unfit for file names. This needs the loop to run by reference; the
        // address of a copy would give no index.
        const std::string name = std::string("d") + std::to_string(&c - Damage_Cases);
        Make_Shapefile(dir.Path, name, csv, "-nlt POLYGON");
        c.Damage(dir / name);
        Map_Data m = Empty_Map();
        Add_ObjectKind(m, "g", Shape_Polygon, -1);
        // The map starts with content of its own, so a refusal that cleared the map would show in
        // the bytes as clearly as one that left new objects behind.
        Add_Test_Line(m, {{0, 0}, {1, 1}});
        const std::string before = Map_Bytes(m);
        Shp_Read_Result r;
        std::string message;
        const bool shp_ok = Get_Shp_File(m, dir / (name + ".shp"), 0, 0, false, false, r, nullptr, message);
        if (c.Shp_Refused) {
            EXPECT_FALSE(shp_ok);
            EXPECT_FALSE(message.empty());
            EXPECT_EQ(Map_Bytes(m), before);
        } else {
            // Stops the test here, because the table step needs a result that describes real
            // objects.
            ASSERT_TRUE(shp_ok) << message;
            // The shapes are in the map by now, so the state to keep is taken again: a refused
            // table must leave these objects without undoing them.
            const std::string after_shp = Map_Bytes(m);
            int32_t surplus = 0;
            EXPECT_FALSE(Get_Dbf_File_Map(m, dir / (name + ".shp"), 0, r, surplus, message));
            EXPECT_FALSE(message.empty());
            EXPECT_EQ(Map_Bytes(m), after_shp);
        }
    }
}

// A set whose files disagree is refused as a whole, with a message naming
// the file that does not fit, and the map stays as it was: a cut index
// never reads as a shorter set, a table of another export never gives the
// shapes its rows.
TEST(ShapefileReader, SetsWhoseFilesDisagreeAreRefused) {
    Temp_Folder dir;
    const std::string two = "WKT,NAME\n\"POINT (1 1)\",one\n\"POINT (2 2)\",two\n";
    const std::string three = "WKT,NAME\n\"POINT (1 1)\",x\n\"POINT (2 2)\",y\n\"POINT (3 3)\",z\n";
    // Gives a table and an index that are sound in themselves but belong to three records, to be
    // put in place of those of a set of two.
    Make_Shapefile(dir.Path, "three", three, "-nlt POINT");
    Make_Shapefile(dir.Path, "lines", "WKT,N\n\"LINESTRING (0 0,1 1)\",a\n\"LINESTRING (0 0,1 1,2 2)\",b\n",
                   "-nlt LINESTRING");
    struct Case {
        const char* Name;
        const char* Named;  // the extension of the file the message names
        // A std::function, since these lambdas capture the folder and the helpers below.
        std::function<void(const std::string& base)> Damage;
    };
    // Leaves exactly n bytes. The length in the file's header is not touched, so the header now
    // promises more than the file holds.
    auto cut = [](const std::string& path, std::size_t n) { std::filesystem::resize_file(path, n); };
    // Adds n zero bytes at the end, again without changing the header. Eight of them make up one
    // more index entry.
    auto grow = [](const std::string& path, std::size_t n) {
        std::filesystem::resize_file(path, std::filesystem::file_size(path) + n);
    };
    // A point record takes 28 bytes, so the sound .shp has 156 bytes and the .shx 116. Cutting the
    // .shp at 128 leaves just the first record; cutting the .shx at 108 leaves one entry, and at
    // 112 half of the second.
    const Case cases[] = {
        {"index cut to its header", ".shx", [&](const std::string& b) { cut(b + ".shx", 100); }},
        {"index cut after one entry", ".shx", [&](const std::string& b) { cut(b + ".shx", 108); }},
        {"index cut inside an entry", ".shx", [&](const std::string& b) { cut(b + ".shx", 112); }},
        {"index longer than its header says", ".shx", [&](const std::string& b) { grow(b + ".shx", 8); }},
        {"shapes cut after the first record", ".shp", [&](const std::string& b) { cut(b + ".shp", 128); }},
        {"shapes cut to the header", ".shp", [&](const std::string& b) { cut(b + ".shp", 100); }},
        {"zeros after the shapes", ".shp", [&](const std::string& b) { grow(b + ".shp", 4096); }},
        {"table of another set (three rows)", ".dbf",
         [&](const std::string& b) {
             // The set's own table is already there, and copy_file fails on an existing target
             // unless told to overwrite. Three rows against two shapes are all that gives this
             // table away.
             std::filesystem::copy_file(dir / "three.dbf", b + ".dbf", std::filesystem::copy_options::overwrite_existing);
         }},
        {"index of another set", ".shp",
         [&](const std::string& b) {
             // This index agrees with its own header. Its first two entries even fit, but the
             // third points to byte 156, where the .shp ends, so the message is expected to name
             // the .shp.
             std::filesystem::copy_file(dir / "three.shx", b + ".shx", std::filesystem::copy_options::overwrite_existing);
         }},
        {"table cut inside its last row", ".dbf",
         [&](const std::string& b) { cut(b + ".dbf", std::filesystem::file_size(b + ".dbf") - 3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string name = std::string("c") + std::to_string(&c - cases);
        Make_Shapefile(dir.Path, name, two, "-nlt POINT");
        c.Damage(dir / name);
        Map_Data m = Empty_Map();
        Add_ObjectKind(m, "a", Shape_Point, -1);
        Add_Test_Line(m, {{0, 0}, {1, 1}});
        const std::string before = Map_Bytes(m);
        Shp_Read_Result r;
        std::string message;
        // Refused in the shape step in every case, the table's ones included, so a caller has no
        // shapes in the map before learning that the table does not belong to them.
        EXPECT_FALSE(Get_Shp_File(m, dir / (name + ".shp"), 0, 0, false, false, r, nullptr, message));
        // Searching backwards from position 0 can match only at the start, so the message must
        // begin with the full path of the file at fault.
        EXPECT_EQ(message.rfind(dir / (name + c.Named), 0), 0u) << message;
        EXPECT_EQ(Map_Bytes(m), before);
    }
    // Lines whose index entries give the other record's length.
    {
        std::string shx = Read_Bytes(dir / "lines.shx");
        // Swaps bytes 104 to 107 with 112 to 115, the lengths of the two entries. The records hold
        // 80 and 96 bytes, so the index now says 96 and 80. Offsets and file sizes stay right, and
        // only a comparison with the records' own headers finds the difference.
        std::swap_ranges(shx.begin() + 104, shx.begin() + 108, shx.begin() + 112);
        Write_Bytes(dir / "lines.shx", shx);
        Map_Data m = Empty_Map();
        Shp_Read_Result r;
        std::string message;
        EXPECT_FALSE(Get_Shp_File(m, dir / "lines.shp", 0, 0, false, false, r, nullptr, message));
        EXPECT_EQ(message.rfind(dir / "lines.shp", 0), 0u) << message;
    }
}

// Every truncation of a small set and a few hundred byte mutations: either a
// reading or a refusal with a message, never a crash, and a refusal leaves
// the map as it was.
TEST(ShapefileReader, TruncationsAndMutations) {
    Temp_Folder dir;
    Make_Shapefile(dir.Path, "s",
                   "WKT,NAME\n\"POLYGON ((0 0,0 10,10 10,10 0,0 0),(2 2,4 2,4 4,2 4,2 2))\",a\n\"\",b\n"
                   "\"POLYGON ((20 20,20 30,30 30,20 20))\",c\n",
                   "-nlt POLYGON");
    const std::string good_shp = Read_Bytes(dir / "s.shp"), good_shx = Read_Bytes(dir / "s.shx"),
                      good_dbf = Read_Bytes(dir / "s.dbf");
    Map_Data m = Empty_Map();
    Add_Test_Line(m, {{0, 0}, {1, 1}});
    const std::string before = Map_Bytes(m);
    // Writes all three files on every call, so nothing from the previous attempt remains. A
    // reading that succeeds is not compared with anything, since a changed byte may still give a
    // valid set with other values.
    auto try_read = [&](const std::string& shp, const std::string& shx, const std::string& dbf) {
        Write_Bytes(dir / "s.shp", shp);
        Write_Bytes(dir / "s.shx", shx);
        Write_Bytes(dir / "s.dbf", dbf);
        // A fresh copy for each attempt, so that a reading that succeeded does not change the
        // starting point and before stays valid for all of them.
        Map_Data t = m;
        Shp_Read_Result r;
        std::string message;
        if (!Get_Shp_File(t, dir / "s.shp", 0, 0, false, false, r, nullptr, message)) {
            EXPECT_FALSE(message.empty());
            EXPECT_EQ(Map_Bytes(t), before);
            return;
        }
        int32_t surplus = 0;
        // Taken between the two steps, because a table refused now must leave the shapes just
        // read.
        const std::string mid = Map_Bytes(t);
        if (!Get_Dbf_File_Map(t, dir / "s.shp", 0, r, surplus, message)) {
            EXPECT_FALSE(message.empty());
            EXPECT_EQ(Map_Bytes(t), mid);
        }
    };
    // From the empty file up to one byte short of the whole, one file at a time with the other two
    // sound.
    for (std::size_t n = 0; n < good_shp.size(); ++n) try_read(good_shp.substr(0, n), good_shx, good_dbf);
    for (std::size_t n = 0; n < good_shx.size(); ++n) try_read(good_shp, good_shx.substr(0, n), good_dbf);
    for (std::size_t n = 0; n < good_dbf.size(); ++n) try_read(good_shp, good_shx, good_dbf.substr(0, n));
    // A fixed seed gives the same mutations in every run, so a failure can be repeated. The
    // generator relies on unsigned arithmetic wrapping at 32 bits.
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    for (int i = 0; i < 300; ++i) {
        std::string shp = good_shp, shx = good_shx, dbf = good_dbf;
        // The three files take turns, so each gets 100 of the 300 mutations.
        std::string& target = i % 3 == 0 ? shp : i % 3 == 1 ? shx : dbf;
        const std::size_t at = next() % target.size();
        // Takes bits 16 to 23, because the low bits of such a generator repeat after short
        // periods. The position is drawn in a statement of its own before this, which keeps the
        // sequence fixed.
        target[at] = char(next() >> 16);
        try_read(shp, shx, dbf);
    }
}

TEST(ShapefileReader, PrjTextsFromGdal) {
    struct Prj_Case {
        std::string Srs;
        bool Tokyo, Jgd, Wgs;
        // 0 stands for latitude and longitude, without a plane zone.
        int Zone;
    };
    std::vector<Prj_Case> cases;
    // The codes of the 19 plane zones follow one another in both datums: zone 9 is EPSG:2451 on
    // JGD2000 and EPSG:30169 on the Tokyo datum.
    for (int z = 1; z <= 19; ++z) {
        cases.push_back({"EPSG:" + std::to_string(2442 + z), false, true, false, z});
        cases.push_back({"EPSG:" + std::to_string(30160 + z), true, false, false, z});
    }
    cases.push_back({"EPSG:4301", true, false, false, 0});
    cases.push_back({"EPSG:4612", false, true, false, 0});
    cases.push_back({"EPSG:4326", false, false, true, 0});
    std::vector<std::vector<std::string>> requests;  // gdalsrsinfo -o wkt_esri of every case, by one process
    for (const Prj_Case& c : cases) requests.push_back({"srs", c.Srs, "wkt_esri"});
    const std::vector<Gdal_Answer> answers = Ogr_Batch(requests);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Prj_Case& c = cases[i];
        SCOPED_TRACE(c.Srs);
        const std::string& wkt = answers[i].Text;
        ASSERT_TRUE(answers[i].Done) << wkt;
        ASSERT_FALSE(wkt.empty());
        Prj_Info info;
        ASSERT_TRUE(Parse_Prj_Text(wkt, info)) << wkt;
        EXPECT_EQ(info.Tokyo, c.Tokyo) << wkt;
        EXPECT_EQ(info.JGD2000, c.Jgd) << wkt;
        // WGS 84 has a flag of its own, yet Map_Datum gives Datum_JGD2000 for it, the same as for
        // JGD2000 itself.
        EXPECT_EQ(info.WGS84, c.Wgs) << wkt;
        EXPECT_EQ(info.Plane, c.Zone != 0) << wkt;
        EXPECT_EQ(info.Geographic, c.Zone == 0) << wkt;
        if (c.Zone) {
            EXPECT_EQ(info.Zone, c.Zone) << wkt;
        }
        // What the census import and the shapefile window take from it.
        EXPECT_EQ(info.Map_Datum(), c.Tokyo ? Datum_Tokyo : Datum_JGD2000) << wkt;
        EXPECT_EQ(info.Map_System(), c.Zone != 0 ? System_Plane : System_LatLong) << wkt;
    }
    // One info passes through all the texts that follow, so what zone 18 set must be gone when a
    // later text is found to be unknown.
    Prj_Info info;
    // The text has no parameters, so the zone can come only from the Roman numeral. XVIII also
    // contains XVII and XVI, and stopping at a shorter match would give 17 or 16.
    EXPECT_TRUE(Parse_Prj_Text("PROJCS[\"x\",GEOGCS[\"GCS_JGD_2000\",DATUM[\"D_JGD_2000\"]],PROJECTION[\"Japan_Plane_Rectangular_CS_XVIII\"]]", info));
    EXPECT_EQ(info.Zone, 18);
    // Refusal and ignorance differ: this text is not accepted at all, while the next one is
    // accepted as a coordinate system but settles neither datum nor system.
    EXPECT_FALSE(Parse_Prj_Text("LOCAL_CS[\"Undefined\"]", info));
    EXPECT_TRUE(Parse_Prj_Text("PROJCS[\"Foo\",GEOGCS[\"GCS_Foo\",DATUM[\"D_Foo\"]]]", info));
    EXPECT_TRUE(info.Unknown());
    EXPECT_EQ(info.Map_Datum(), std::nullopt);
    EXPECT_EQ(info.Map_System(), std::nullopt);
    // A world datum in a projection of no Japanese zone settles the datum only.
    EXPECT_TRUE(
        Parse_Prj_Text("PROJCS[\"WGS_1984_UTM_Zone_54N\",GEOGCS[\"GCS_WGS_1984\",DATUM[\"D_WGS_1984\"]]]", info));
    EXPECT_EQ(info.Map_Datum(), Datum_JGD2000);
    EXPECT_EQ(info.Map_System(), std::nullopt);
}

// JGD2011 as GDAL writes it into a .prj (EPSG 6668 latitude/longitude,
// 6669-6687 the 19 plane zones): the world datum, degrees or the zone.
TEST(ShapefileReader, Jgd2011PrjFromOgr2ogr) {
    Temp_Folder dir;
    std::vector<Shapefile_Source> sets;  // made by one process
    for (int epsg = 6668; epsg <= 6687; ++epsg)
        sets.push_back({"j" + std::to_string(epsg), "WKT,ID\n\"POINT (1 2)\",1\n",
                        "-nlt POINT -a_srs EPSG:" + std::to_string(epsg)});
    // A fatal failure inside a helper ends only the helper. This wrapper ends the test too,
    // instead of letting it go on to files that were not made.
    ASSERT_NO_FATAL_FAILURE(Make_Shapefiles(dir.Path, sets));
    for (int epsg = 6668; epsg <= 6687; ++epsg) {
        SCOPED_TRACE(epsg);
        const std::string name = "j" + std::to_string(epsg);
        const std::string prj = dir / (name + ".prj");
        // Makes sure that GDAL wrote the name of the newer datum; with another name in the file,
        // the checks below would say nothing about JGD2011.
        ASSERT_NE(Read_Bytes(prj).find("D_JGD_2011"), std::string::npos) << Read_Bytes(prj);
        Prj_Info info;
        ASSERT_TRUE(Get_Prj_File(prj, info));
        EXPECT_FALSE(info.Unknown());
        EXPECT_TRUE(info.JGD2011);
        EXPECT_TRUE(info.World());
        EXPECT_FALSE(info.Tokyo);
        EXPECT_EQ(info.Plane, epsg > 6668);
        EXPECT_EQ(info.Geographic, epsg == 6668);
        // The zone is the distance from 6668: 6669 gives 1, 6677 gives 9 and 6687 gives 19.
        // Latitude and longitude must leave it at 0.
        EXPECT_EQ(info.Zone, epsg > 6668 ? epsg - 6668 : 0);
        // JGD2011 keeps its own flag, but the map's datum for it is the one used for JGD2000.
        EXPECT_EQ(info.Map_Datum(), Datum_JGD2000);
        EXPECT_EQ(info.Map_System(), epsg > 6668 ? System_Plane : System_LatLong);
    }
}

// Projections that are no Japanese plane zone, as GDAL writes their .prj
// (UTM on JGD2000, JGD2011 and WGS 84, web Mercator, a Lambert conformal
// conic): the numbers are metres of that projection, so the text settles
// no coordinate system and counts as one this system cannot tell.
TEST(ShapefileReader, PrjOfAProjectionOfNoZone) {
    // The single quotes are for the shell, which would otherwise split the definition at its
    // spaces.
    const std::string lcc = "'+proj=lcc +lat_1=30 +lat_2=40 +lat_0=35 +lon_0=135 +ellps=GRS80 +units=m +no_defs'";
    for (const std::string& srs : {std::string("EPSG:3099"), std::string("EPSG:6691"), std::string("EPSG:32654"),
                                   std::string("EPSG:3857"), lcc}) {
        SCOPED_TRACE(srs);
        const std::string wkt = Run_Command("gdalsrsinfo -o wkt_esri " + srs + " 2>/dev/null");
        // A command that failed prints no PROJCS, and the test stops here before blaming the
        // parser.
        ASSERT_NE(wkt.find("PROJCS["), std::string::npos) << wkt;
        // PROJ itself takes it as projected.
        EXPECT_NE(Run_Command("gdalsrsinfo -o wkt2 " + srs + " 2>/dev/null").find("PROJCRS["), std::string::npos);
        Prj_Info info;
        ASSERT_TRUE(Parse_Prj_Text(wkt, info)) << wkt;
        // Projected says that the text names some projection, Plane that it is one of the Japanese
        // zones. Treating the first without the second as latitude and longitude would read metres
        // as degrees.
        EXPECT_TRUE(info.Projected);
        EXPECT_FALSE(info.Plane);
        EXPECT_FALSE(info.Geographic);
        // Holds even where the datum is recognised, as for UTM on WGS 84: a datum alone does not
        // say what the numbers mean.
        EXPECT_TRUE(info.Unknown()) << wkt;
        EXPECT_EQ(info.Map_System(), std::nullopt) << wkt;
    }
    // A plane zone stays known, and so does a datum in a text naming no projection.
    Prj_Info info;
    ASSERT_TRUE(Parse_Prj_Text(Run_Command("gdalsrsinfo -o wkt_esri EPSG:6677 2>/dev/null"), info));
    EXPECT_TRUE(info.Projected);
    EXPECT_FALSE(info.Unknown());
    EXPECT_EQ(info.Map_System(), System_Plane);
    // With no projection named, a known datum is taken to mean latitude and longitude.
    ASSERT_TRUE(Parse_Prj_Text("DATUM[\"D_Tokyo\"]", info));
    EXPECT_EQ(info.Map_System(), System_LatLong);
}

// The record reader alone, record by record: every kind of record (points
// with Z or M, polylines and polygons of several parts, holes, null
// shapes) holds the parts and points OGR reads, in single precision, and
// says whether it has Z or M values the map leaves out.
TEST(ShapefileRecords, EveryKindOfRecordHoldsWhatOgrReads) {
    const Gdal_Case_Sets& sets = Gdal_Sets();
    for (std::size_t n = 0; n < std::size(Gdal_Cases); ++n) {
        const Gdal_Case& c = Gdal_Cases[n];
        SCOPED_TRACE(c.Name);
        const std::string shp = sets.Shp(c);
        ASSERT_TRUE(std::filesystem::exists(shp));
        // Works on the file without a map, so a difference found here lies in reading the records
        // and not in building objects.
        Shp_Records records;
        std::string message;
        ASSERT_TRUE(records.Open(shp, message)) << message;
        EXPECT_EQ(records.Kind(), c.Kind);
        std::string ours;
        // Starting values that change nothing: false for "or", true for "and". Null records are
        // left out further down, as they have no coordinates to judge.
        bool any_z = false, all_z = true, all_m = true;
        // The same shape is filled again for each record, so Read must clear what the last one
        // left. Parts kept from the polygon before a null record would print extra P lines.
        Shp_Shape r;
        char buf[64];
        for (std::size_t k = 0; k < records.Count(); ++k) {
            ASSERT_TRUE(records.Read(k, r, message)) << message;
            // Records are asked for by index from 0 but carry numbers from 1.
            EXPECT_EQ(r.Number, int32_t(k + 1));
            // A point has its coordinates in X and Y and not in Parts, so its one part is counted
            // here by hand.
            const std::size_t parts = r.Null ? 0 : c.Kind == 0 ? 1 : r.Parts.size();
            ours += "F " + std::to_string(k) + " " + std::to_string(parts) + "\n";
            if (!r.Null && c.Kind == 0) {
                // Rounded to single precision before printing, to match the rounded dump; 135.1
                // prints as 135.100006 on both sides.
                std::snprintf(buf, sizeof buf, "P %.9g %.9g\n", double(float(r.X)), double(float(r.Y)));
                ours += buf;
            }
            for (const std::vector<Point_Data>& part : r.Parts) {
                ours += "P";
                for (const Point_Data& p : part) {
                    std::snprintf(buf, sizeof buf, " %.9g %.9g", double(p.X), double(p.Y));
                    ours += buf;
                }
                ours += "\n";
            }
            if (r.Null) continue;
            any_z = any_z || r.Z;
            all_z = all_z && r.Z;
            all_m = all_m && r.M;
        }
        // GDAL's reading without the table.
        std::istringstream gdal(sets.Dumps[n]);
        std::string theirs;
        // Leaves out the attribute lines, as the record reader does not open the table.
        for (std::string line; std::getline(gdal, line);)
            if (line.rfind("A ", 0) != 0) theirs += line + "\n";
        EXPECT_EQ(ours, theirs);
        const std::string name = c.Name;
        // Also demands that no other set claims Z values, "pointm" included. M is asserted only
        // for "pointm".
        EXPECT_EQ(any_z, name == "pointz" || name == "polygonz");
        if (name == "pointz" || name == "polygonz") {
            EXPECT_TRUE(all_z);
        }
        if (name == "pointm") {
            EXPECT_TRUE(all_m);
        }
    }
}

// A record the file does not hold as its index says is refused, naming the
// file and the record: a length other than the index's, a shape type
// other than the file's, part starts outside its points.
TEST(ShapefileRecords, ARecordUnlikeItsIndexOrItsFileIsRefused) {
    Temp_Folder dir;
    Make_Shapefile(dir.Path, "two",
                   "WKT,NAME\n\"LINESTRING (0 0,1 1)\",a\n\"MULTILINESTRING ((5 5,6 6),(7 7,8 8))\",b\n",
                   "-nlt MULTILINESTRING");
    const std::string shp = dir / "two.shp";
    const std::string good = Read_Bytes(shp);
    // The second record: 8 bytes of header at 100 + 8 + the first's length.
    const std::size_t second = 100 + 8 + 2 * std::size_t((uint8_t(good[106]) << 8) | uint8_t(good[107]));
    struct Case {
        const char* Name;
        std::size_t At;
        std::string Bytes;
        const char* Said;
    };
    // Offset 7 is the last byte of the record's length, raised by two words, or 4 bytes. Offset 8
    // is the shape type, changed from polyline to polygon. The contents hold the second part's
    // start at +48; it becomes 9 although the record has only 4 points.
    const Case cases[] = {
        {"length", second + 7, std::string(1, char(good[second + 7] + 2)),
         "レコード 2 の長さがインデックスに書かれた長さと異なります。"},
        {"shape type", second + 8, std::string("\x05", 1),
         "シェープタイプがファイルのものと異なります（レコード 2）。"},
        {"part start", second + 8 + 48, std::string("\x09", 1), "パーツの開始位置が不正です（レコード 2）。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string bad = good;
        bad.replace(c.At, c.Bytes.size(), c.Bytes);
        Write_Bytes(shp, bad);
        Shp_Records records;
        std::string message;
        // Each change keeps the file's size and leaves its header and index alone, so opening
        // succeeds and the fault appears when the record is read.
        ASSERT_TRUE(records.Open(shp, message)) << message;
        Shp_Shape r;
        // A damaged record does not keep the sound one before it from being read.
        ASSERT_TRUE(records.Read(0, r, message)) << message;
        EXPECT_FALSE(records.Read(1, r, message));
        EXPECT_EQ(message.rfind(shp + "\n", 0), 0u) << message;
        EXPECT_NE(message.find(c.Said), std::string::npos) << message;
    }
}

// The run's stop reaches the table read before each row: at any of them the
// read is false with no message, the user's stop told, and the group has
// neither items nor values; a stop never pressed reads it whole.
TEST(ShapefileReader, AStopBeforeARowOfTheTableLeavesTheGroupAsItWas) {
    Temp_Folder dir;
    Make_Shapefile(dir.Path, "s", Gdal_Cases[0].Csv, Gdal_Cases[0].Options);
    const std::string shp = dir / "s.shp";
    // 0 never stops; 1 and 2 stop before a row, and 3 stops at the last asking, when both rows
    // have been read.
    for (int at = 0; at <= 3; ++at) {
        SCOPED_TRACE(at);
        Map_Data m = Empty_Map();
        Add_ObjectKind(m, "g", Shape_Point, -1);
        Add_LineKind(m, "k", Test_Pattern(0), -1);
        Shp_Read_Result r;
        std::string message;
        ASSERT_TRUE(Get_Shp_File(m, shp, 0, 0, false, false, r, nullptr, message)) << message;
        // Taken after the shapes, since the stop is given only to the table step.
        const std::string before = Map_Bytes(m);
        Scripted_Stop stop;
        stop.Stop_At = at;
        Dbf_Questions q;
        q.Stop = &stop;
        int32_t surplus = 0;
        // Filled beforehand, so that the empty message expected below shows the reader cleared it.
        message = "before";
        const bool read = Get_Dbf_File_Map(m, shp, 0, r, surplus, message, nullptr, &q);
        // When stopped, the count equals the stop's place: once told to stop, the reader does not
        // ask again.
        EXPECT_EQ(stop.Asked, at == 0 ? 3 : at);  // before each of the 2 rows and after the last
        if (at == 0) {
            EXPECT_TRUE(read) << message;
            EXPECT_EQ(m.Object_Data[1].DefAttr_Data, "大阪");
            continue;
        }
        EXPECT_FALSE(read);
        EXPECT_TRUE(q.Stopped);
        EXPECT_EQ(message, "");
        // Holds for the stop after the last row as well, so columns and values may enter the map
        // only once that last asking is past.
        EXPECT_EQ(Map_Bytes(m), before);
    }
}
