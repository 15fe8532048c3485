// Map files of every format version, made by an independent generator
// (tests/tools/make_map_fixtures.py) from the record layouts: the map read
// from each must equal the generator's expectation field by field, and the
// version-11 file must come back byte for byte from our writer.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "map_fixtures.h"
#include "mapdata/map_file.h"

namespace {

// Prints a Map_Data as text lines and compares them with the text the generator script wrote
// beside each binary file. SetUpTestSuite runs the script once into folder_, the only state the
// tests share; they read the vNN files from there, and TearDownTestSuite deletes the folder. Each
// read starts from a fresh Empty_Map, so nothing carries over from one version to the next. A
// formatted piece is cut at 1023 bytes, which is why names and comments are appended as strings
// and not passed through a format.
std::string Fmt(const char* f, ...) {
    char buf[1024];
    va_list ap;
    va_start(ap, f);
    std::vsnprintf(buf, sizeof buf, f, ap);
    va_end(ap);
    return buf;
}

// Nine significant digits tell any two different finite floats apart, so equal text means an equal
// value: 0.1f prints as 0.100000001, not as 0.1.
std::string G(float v) { return Fmt("%.9g", static_cast<double>(v)); }

std::string Rect_Text(const Rect_Data& r) { return G(r.X1) + " " + G(r.Y1) + " " + G(r.X2) + " " + G(r.Y2); }

// The flags {true, false, true} become "101". An empty list becomes an empty string, and the
// blanks around it stay in the line.
std::string Flags(const std::vector<bool>& v) {
    std::string s;
    for (bool b : v) s += b ? '1' : '0';
    return s;
}

// The count n comes from the map's own records, not from v.size(), so v must hold at least n
// elements and any beyond n are not printed. With n = 0 the result is empty.
template <class T, class F> std::string Join(const std::vector<T>& v, int32_t n, const char* sep, F f) {
    std::string s;
    for (int32_t i = 0; i < n; ++i) {
        if (i) s += sep;
        s += f(v[i]);
    }
    return s;
}

// The map as text lines, in the form the generator writes its expectation.
std::vector<std::string> Dump(const Map_Data& m) {
    std::vector<std::string> out;
    const Map_Info& h = m.Current_Map_Info;
    out.push_back(Fmt("header %d %d %d %d ", h.ObjectKind_Num, h.Object_Num, h.LineKind_Num, h.Line_Num) +
                  G(h.North_Angle) + " " + G(h.Scale_Value) + " " + h.Scale_Unit + " " + h.Comment + " " +
                  (h.Time_Mode ? "1" : "0"));
    out.push_back("extent " + Rect_Text(h.Extent));
    const Coordinate_Info& c = h.Coordinate;
    out.push_back(Fmt("coord %d %d %d %d ", Stored_Number(c.System), Stored_Number(c.Datum), c.Zone,
                      Stored_Number(c.Projection)) +
                  G(c.Center.X) + " " + G(c.Center.Y));
    const Compass_Setting& cp = m.Map_Compass;
    out.push_back(Fmt("compass %d ", cp.Visible ? 1 : 0) + G(cp.X) + " " + G(cp.Y) + Fmt(" %d ", cp.Mark.Shape) +
                  G(cp.Mark.Font.Size) +
                  Fmt(" %d %d %d ", cp.Mark.Font.Angle, cp.Mark.Frame.Main.Style, cp.Mark.Frame.Main.Color) +
                  G(cp.Mark.Frame.Main.Width));
    out.push_back(Fmt("precision %d %d", m.Map_Precision.Distance_Precision, m.Map_Precision.Direction_Precision));
    for (int32_t i = 0; i < h.ObjectKind_Num; ++i) {
        const Object_Kind& g = m.ObjectKind_Data[i];
        // Of the default attributes only the count is printed; the title of the first one is
        // checked separately in the version-11 test.
        out.push_back(Fmt("group %d %d ", i, g.Type) + g.Name +
                      Fmt(" %d %d %d %d %d ", g.Shape, g.Mesh, g.Color, g.Edit_Target ? 1 : 0, g.DefAttr_Num) +
                      Flags(g.Use_LineKind) + " " + Flags(g.Use_ObjGroup));
    }
    for (int32_t i = 0; i < h.Object_Num; ++i) {
        const Map_Object& o = m.Object_Data[i];
        out.push_back(Fmt("object %d %d %d %d ", i, o.Kind, o.Shape, o.Edit_Target ? 1 : 0) + Rect_Text(o.Rect) + " " +
                      o.DefAttr_Data);
        // An object takes five lines: its own and four lists that begin with a blank. The lists
        // are printed even when their count is 0, so the number of lines depends only on the
        // header counts.
        out.push_back(Fmt(" names %d ", o.Name_Num) + Join(o.Names, o.Name_Num, " ; ", [](const Object_Name_Time& n) {
                          return n.Name1 + "," + n.Name2 + Fmt(",%d,%d", n.Start, n.End);
                      }));
        out.push_back(Fmt(" centers %d ", o.Center_Num) +
                      Join(o.Center, o.Center_Num, " ; ", [](const CenterPoint_Time& p) {
                          return G(p.X) + "," + G(p.Y) + Fmt(",%d,%d", p.Start, p.End);
                      }));
        // An element shows its number and span count, then a start and end for each span: element
        // 7 with one span from 0 to 0 gives "7/1,0,0".
        out.push_back(Fmt(" elements %d ", o.Element_Num) +
                      Join(o.Element, o.Element_Num, " ; ", [](const Object_Element& e) {
                          std::string s = Fmt("%d/%d", e.Number, e.Span_Num);
                          for (int32_t k = 0; k < e.Span_Num; ++k) s += Fmt(",%d,%d", e.Span[k].Start, e.Span[k].End);
                          return s;
                      }));
        out.push_back(Fmt(" successions %d ", o.Succession_Num) +
                      Join(o.Succession, o.Succession_Num, " ; ",
                           [](const Object_Succession& s) { return Fmt("%d,%d", s.Number, s.Date); }));
    }
    for (int32_t k = 0; k < h.LineKind_Num; ++k) {
        const Line_Kind& lk = m.LineKind_Data[k];
        // Only the first pattern is printed, whatever Pattern_Num says, so a line kind must have
        // at least one pattern here.
        const Line_Pattern& p = lk.Pattern[0];
        out.push_back(
            Fmt("kind %d ", k) + lk.Name +
            Fmt(" %d %d %d %d %d ", lk.Pattern_Num, lk.Mesh, lk.Edit_Target ? 1 : 0, p.Main.Style, p.Main.Color) +
            G(p.Main.Width) + Fmt(" %d ", p.Parallel.On ? 1 : 0) + G(p.Parallel.Distance));
    }
    for (int32_t i = 0; i < h.Line_Num; ++i) {
        const Map_Line& l = m.Line_Data[i];
        // The bars part the rectangle, the kinds and the points, so an empty list still shows as a
        // gap between them.
        out.push_back(Fmt("line %d %d %d %d ", i, l.Point_Num, l.End_Connect, l.Use_Num) + Rect_Text(l.Rect) + " | " +
                      Join(l.Kind, l.Kind_Num, " ; ",
                           [](const LineKind_Time& k) { return Fmt("%d,%d,%d", k.Kind, k.Start, k.End); }) +
                      " | " +
                      Join(l.Points, l.Point_Num, " ", [](const Point_Data& p) { return G(p.X) + "," + G(p.Y); }));
    }
    return out;
}

// A file that cannot be opened gives an empty string and no error, so a caller that needs the
// content has to check the size itself.
std::string Read_File(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// A closing newline adds no empty line: "a\nb\n" gives two lines, as Dump would. A line break
// inside a map's text would split here but not in Dump, so the fixtures' texts must not contain
// one.
std::vector<std::string> Lines_Of(const std::string& text) {
    std::vector<std::string> v;
    std::stringstream ss(text);
    std::string line;
    while (std::getline(ss, line)) v.push_back(line);
    return v;
}

class MapFileVersions : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process id keeps two test runs at the same time from writing to, or deleting, each
        // other's files.
        folder_ = testing::TempDir() + "map_fixtures_" + std::to_string(::getpid());
        const std::string cmd =
            "python3 " + std::string(ZV_SOURCE_DIR) + "/tests/tools/make_map_fixtures.py " + folder_;
        // The status covers the shell as well as the script, so a missing python3 also ends up
        // here as a value other than 0.
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    static void TearDownTestSuite() { std::system(("rm -rf " + folder_).c_str()); }
    static std::string folder_;
};
std::string MapFileVersions::folder_;

TEST_F(MapFileVersions, EveryVersionReadsAsTheLayoutsSay) {
    for (int v = 1; v <= 11; ++v) {
        SCOPED_TRACE("version " + std::to_string(v));
        // The number is padded to two digits: version 1 is read from v01, version 11 from v11.
        const std::string base = folder_ + Fmt("/v%02d", v);
        const std::string bytes = Read_File(base + ".mpf");
        ASSERT_FALSE(bytes.empty());
        Map_Data m = Empty_Map();
        Binary_Reader in(bytes);
        std::string why;
        ASSERT_TRUE(Read_MapFile_Body(in, 0, m, why, Test_Style_Presets())) << why;
        // Every byte must be used up. A layout read too short at its end could still give the
        // right fields, and only the bytes left over would show it.
        EXPECT_EQ(in.Remaining(), 0u);
        EXPECT_MAP_VALID(m);
        const std::vector<std::string> got = Dump(m);
        const std::vector<std::string> want = Lines_Of(Read_File(base + ".txt"));
        // This check has to stop the test, because the loop below uses the index of got for want
        // as well.
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i;
    }
}

// A stored version between 0 and 1 is the first layout: the version-1
// file with such a value reads exactly as with 1.0.
TEST_F(MapFileVersions, VersionsBelowOneReadAsVersion1) {
    const std::string v1 = Read_File(folder_ + "/v01.mpf");
    // The copy below overwrites four bytes, so the file must have at least that many.
    ASSERT_GE(v1.size(), 4u);
    const std::vector<std::string> want = Lines_Of(Read_File(folder_ + "/v01.txt"));
    for (float stored : {0.5f, 0.001f, 0.99f}) {
        SCOPED_TRACE(stored);
        std::string bytes = v1;
        // The version is a float in the first four bytes. Only these change; the records behind
        // them stay those of version 1.
        std::memcpy(&bytes[0], &stored, 4);
        Map_Data m = Empty_Map();
        Binary_Reader in(bytes);
        std::string why;
        ASSERT_TRUE(Read_MapFile_Body(in, 0, m, why, Test_Style_Presets())) << why;
        EXPECT_EQ(in.Remaining(), 0u);
        EXPECT_EQ(Dump(m), want);
    }
}

TEST_F(MapFileVersions, OurVersion11BytesEqualTheGenerators) {
    const std::string bytes = Read_File(folder_ + "/v11.mpf");
    Map_Data m = Empty_Map();
    Binary_Reader in(bytes);
    std::string why;
    ASSERT_TRUE(Read_MapFile_Body(in, 0, m, why, Test_Style_Presets())) << why;
    Binary_Writer out;
    ASSERT_TRUE(Write_MapFile_Body(m, out));
    // The sizes are compared first so that a difference in length is reported as two numbers.
    ASSERT_EQ(out.Size(), bytes.size());
    // EXPECT_TRUE keeps the binary content out of the failure message, where EXPECT_EQ would print
    // both strings.
    EXPECT_TRUE(out.Bytes() == bytes);
    // The old-format details that the dump leaves out.
    EXPECT_EQ(m.LineKind_Data[0].Pattern[0].Cross.Part[2].Mark.Word, "〒");
    // Equal bytes alone would not reveal a reader and a writer that swap two fields in the same
    // way, so single members are compared with known values too.
    EXPECT_EQ(m.LineKind_Data[0].Pattern[0].Edge.Cap, 2);
    EXPECT_EQ(m.LineKind_Data[0].Pattern_Link[1].ObjGroup, 2);
    EXPECT_TRUE(m.LineKind_Data[0].Pattern_Link[1].Layer_Only);
    EXPECT_EQ(m.Map_Compass.Direction_Text[0], "北");
    EXPECT_EQ(m.Map_Compass.Font.Face, "ＭＳ 明朝");
    EXPECT_EQ(m.ObjectKind_Data[0].DefAttr[0].Title, "人口");
}

TEST_F(MapFileVersions, OldVersionsGetTheDefaultStyles) {
    for (int v : {1, 5, 8}) {
        SCOPED_TRACE("version " + std::to_string(v));
        Map_Data m = Empty_Map();
        const std::string bytes = Read_File(folder_ + Fmt("/v%02d.mpf", v));
        Binary_Reader in(bytes);
        std::string why;
        ASSERT_TRUE(Read_MapFile_Body(in, 0, m, why, Test_Style_Presets())) << why;
        const Mark_Info& mark = m.Map_Compass.Mark;
        EXPECT_EQ(mark.Fill.Line.Main.Color, 0);
        EXPECT_EQ(mark.Picture, -1);
        EXPECT_EQ(m.Map_Compass.Font.Size, 4.0f);
        for (const std::string& t : m.Map_Compass.Direction_Text) EXPECT_TRUE(t.empty());
        // Every colour and width of the preset follows the old pattern.
        const Line_Pattern& p = m.LineKind_Data[1].Pattern[0];
        EXPECT_EQ(p.Main.Broken[3].Color, p.Main.Color);
        EXPECT_EQ(p.Cross.Part[5].Width, p.Main.Width);
        // The fill colour is the exception: it does not follow the pattern's main colour.
        EXPECT_EQ(p.Parallel.Fill_Color, 0xFFFFFF);
        EXPECT_EQ(m.LineKind_Data[1].Pattern_Link.size(), 1u);
    }
}

TEST_F(MapFileVersions, CoordinatePeekOfOldFiles) {
    Coordinate_Info c;
    std::string why;
    for (int v = 1; v <= 9; ++v) {
        // Values other than the expected ones are put in before each call, so a peek that leaves
        // the fields untouched fails the checks below.
        c.Zone = 5, c.Projection = Stored_Map_Projection(5), c.Center = {1, 1};
        ASSERT_TRUE(Get_MapFile_Coordinate_Info(folder_ + Fmt("/v%02d.mpf", v), c, why)) << v << " " << why;
        EXPECT_EQ(c.System, System_None) << v;
        EXPECT_EQ(c.Datum, Datum_None) << v;
        EXPECT_EQ(c.Zone, 0) << v;
        EXPECT_EQ(c.Projection, Map_Projection::Sanson) << v;
        EXPECT_EQ(c.Center.X, 0) << v;
    }
    // After the loop c still holds zone 0 and Sanson from version 9, so zone 9 and Mercator can
    // only come from this call.
    ASSERT_TRUE(Get_MapFile_Coordinate_Info(folder_ + "/v10.mpf", c, why)) << why;
    EXPECT_EQ(c.Zone, 9);
    EXPECT_EQ(c.Projection, Map_Projection::Mercator);
}

TEST_F(MapFileVersions, DamagedOldFilesFailCleanly) {
    for (int v : {1, 4, 7, 9, 10}) {
        const std::string bytes = Read_File(folder_ + Fmt("/v%02d.mpf", v));
        // Every cut is shorter than the file, starting with no bytes at all. Since 7 and 4 have no
        // common factor, the cuts fall at all four positions within a 4-byte value.
        for (std::size_t cut = 0; cut < bytes.size(); cut += 7) {
            Map_Data m = Empty_Map();
            Binary_Reader in(std::string_view(bytes).substr(0, cut));
            std::string why;
            EXPECT_FALSE(Read_MapFile_Body(in, 0, m, why, Test_Style_Presets())) << v << " " << cut;
            // A failed read must not leave the counts of a half-read map behind.
            EXPECT_EQ(m.Current_Map_Info.ObjectKind_Num, 0);
        }
        // The version is the seed, so a failing case comes up again in the next run with the same
        // standard library.
        std::mt19937 rng(static_cast<uint32_t>(v));
        for (int i = 0; i < 200; ++i) {
            std::string damaged = bytes;
            // The first four bytes are spared: with another version the reader would follow a
            // different layout, and the damage would no longer test this one.
            const std::size_t at = std::uniform_int_distribution<std::size_t>(4, bytes.size() - 1)(rng);
            damaged[at] = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(rng));
            Map_Data m = Empty_Map();
            Binary_Reader in(damaged);
            std::string why;
            // Both results are allowed. The new byte may equal the old one, or may change only a
            // colour or a letter; what counts is a valid map after success and an empty one after
            // failure.
            if (Read_MapFile_Body(in, 0, m, why, Test_Style_Presets())) {
                EXPECT_MAP_VALID(m);
            } else {
                EXPECT_EQ(m.Current_Map_Info.ObjectKind_Num, 0);
            }
        }
    }
}

}  // namespace
