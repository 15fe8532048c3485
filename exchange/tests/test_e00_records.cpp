// The E00 codec alone, one record kind at a time: arcs, label points,
// polygon records and INFO table rows read from small coverages as GDAL's
// AVCE00 driver reads the same files, and a cut or corrupt record of each
// kind refused with its reason.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "exchange/e00_records.h"
#include "exchange/tests/exchange_fixture.h"

using namespace e00_test;

namespace {

const std::string Head = "EXP  0 /TMP/T.E00\n";

// GDAL's features of a layer: each field's value by name, the geometry as
// "geometry", the feature's number (an arc's number) as "fid".
using Feature = std::map<std::string, std::string>;
std::vector<Feature> Gdal_Features(const std::string& path, const std::string& layer) {
    std::istringstream in(Run_Command("ogrinfo -ro -q " + Quote(path) + " " + layer + " 2>&1"));
    std::vector<Feature> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("OGRFeature(", 0) == 0) {
            out.emplace_back();
            out.back()["fid"] = line.substr(line.find("):") + 2);
            continue;
        }
        if (out.empty() || line.size() < 3 || line.substr(0, 2) != "  ") continue;
        const std::string l = line.substr(2);
        const std::size_t type = l.find(" ("), eq = l.find(") = ");
        if (type != std::string::npos && eq != std::string::npos && type < eq)
            out.back()[l.substr(0, type)] = l.substr(eq + 4);
        else
            out.back()["geometry"] = l;
    }
    return out;
}

std::string Num(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}
// Two values alike: token by token (a geometry's coordinates, split at
// blanks, brackets and commas), the same number where both are numbers,
// else the same text.
bool Same_Value(const std::string& a, const std::string& b) {
    const auto tokens = [](std::string s) {
        for (char& ch : s)
            if (ch == '(' || ch == ')' || ch == ',') ch = ' ';
        std::istringstream in(s);
        std::vector<std::string> t;
        for (std::string w; in >> w;) t.push_back(w);
        return t;
    };
    const std::vector<std::string> x = tokens(a), y = tokens(b);
    if (x.size() != y.size()) return false;
    for (std::size_t k = 0; k < x.size(); ++k) {
        char *ex = nullptr, *ey = nullptr;
        const double u = std::strtod(x[k].c_str(), &ex), v = std::strtod(y[k].c_str(), &ey);
        if (*ex == '\0' && *ey == '\0' ? u != v : x[k] != y[k]) return false;
    }
    return true;
}
std::string Point_Text(const Point_Data& p) { return Num(p.X) + " " + Num(p.Y); }

// A record kind GDAL sees: the coverage, the layer showing it, and what the
// codec read of it as GDAL's features would give it.
struct Good_Case {
    const char* Kind;
    std::string Text;
    const char* Layer;
    std::function<std::vector<Feature>(const E00_Coverage&)> Expected;
};

std::vector<Good_Case> Good_Cases() {
    const std::string labels =
        "LAB  2\n" + F("%10d%10d%14.7E%14.7E\n", 1, 0, 1.5, 2.5) + F("%14.7E%14.7E%14.7E%14.7E\n", 1.5, 2.5, 1.5, 2.5) +
        F("%10d%10d%14.7E%14.7E\n", 2, 0, -3.25, 4.0) + F("%14.7E%14.7E%14.7E%14.7E\n", -3.25, 4.0, -3.25, 4.0) +
        F("%10d%10d%14.7E%14.7E\n", -1, 0, 0.0, 0.0);
    return {
        {"arcs",
         Head + "ARC  2\n" + Arc_Record(4, {{0, 0}, {0, 10}, {10, 10}, {12.5, 3}, {1, 1}}) +
             Arc_Record(9, {{10, 10}, {10, 0}}) + End7 + "EOS\n",
         "ARC",
         [](const E00_Coverage& c) {
             std::vector<Feature> f;
             for (const E00_Arc& a : c.Arcs) {
                 std::string wkt;
                 for (const Point_Data& p : a.Points) wkt += (wkt.empty() ? "" : ",") + Point_Text(p);
                 f.push_back({{"fid", std::to_string(a.Number)}, {"geometry", "LINESTRING (" + wkt + ")"}});
             }
             return f;
         }},
        {"label points", Head + labels + "EOS\n", "LAB",
         [](const E00_Coverage& c) {
             std::vector<Feature> f;
             for (const Point_Data& p : c.Labels) f.push_back({{"geometry", "POINT (" + Point_Text(p) + ")"}});
             return f;
         }},
        {"polygon records", Polygon_Coverage(10, "TOKYO"), "PAL",
         [](const E00_Coverage& c) {
             std::vector<Feature> f;
             // GDAL leaves out the universe polygon, the first record.
             for (std::size_t p = 1; p < c.Polygons.size(); ++p) {
                 const std::vector<E00_Ref>& refs = c.Polygons[p];
                 std::string ids;
                 for (const E00_Ref& r : refs) {
                     const int64_t n = r.Arc < 0 ? 0 : c.Arcs[std::size_t(r.Arc)].Number;
                     ids += "," + std::to_string(r.Reversed ? -n : n);
                 }
                 f.push_back({{"ArcIds", "(" + std::to_string(refs.size()) + ":" + ids.substr(1) + ")"}});
             }
             return f;
         }},
        {"INFO rows", Polygon_Coverage(31, "SAITAMA-KEN-NO-NAGAI-NAMAE", "OUTSIDE"), "PAL",
         [](const E00_Coverage& c) {
             std::vector<Feature> f;
             // The rows of the polygons GDAL shows, the universe polygon's left out.
             for (std::size_t r = 1; r < c.Records.size(); ++r) {
                 Feature one;
                 for (std::size_t k = 0; k < c.Columns.size(); ++k)
                     one[E00_Trim(c.Columns[k])] = E00_Trim(c.Records[r][k]);
                 f.push_back(one);
             }
             return f;
         }},
    };
}

}  // namespace

TEST(E00Records, EachRecordKindReadsAsGdalReadsIt) {
    Temp_Folder dir;
    for (const Good_Case& t : Good_Cases()) {
        SCOPED_TRACE(t.Kind);
        const std::string path = dir / "good.e00";
        Write_Bytes(path, t.Text);
        E00_Coverage c;
        std::string message;
        ASSERT_TRUE(Read_E00_Sections(path, c, message, false)) << message;
        const std::vector<Feature> expected = t.Expected(c);
        const std::vector<Feature> gdal = Gdal_Features(path, t.Layer);
        ASSERT_FALSE(expected.empty());
        ASSERT_EQ(gdal.size(), expected.size());
        for (std::size_t i = 0; i < gdal.size(); ++i)
            for (const auto& [name, value] : expected[i]) {
                const auto it = gdal[i].find(name);
                ASSERT_NE(it, gdal[i].end()) << i << " " << name;
                EXPECT_TRUE(Same_Value(it->second, value)) << i << " " << name << ": " << it->second << " / " << value;
            }
    }
}

// The codec's own reading where GDAL shows no difference: the arc
// numbers of polygon records that name no arc, the items of the table.
TEST(E00Records, PolygonRecordsAndTableItemsAsTheFileListsThem) {
    Temp_Folder dir;
    const std::string path = dir / "pal.e00";
    std::string e = Polygon_Coverage(10, "TOKYO");
    // A third polygon record naming arc 5, which the file has not, beside arc 2
    // run backwards, and an island separator.
    const std::size_t end = e.find(End7, e.find("PAL  2\n"));
    e.insert(end, F("%10d%14.7E%14.7E%14.7E%14.7E\n", 3, 0.0, 0.0, 10.0, 10.0) +
                      F("%10d%10d%10d%10d%10d%10d\n", 5, 1, 1, 0, 0, 0) + F("%10d%10d%10d\n", -2, 1, 1));
    Write_Bytes(path, e);
    E00_Coverage c;
    std::string message;
    ASSERT_TRUE(Read_E00_Sections(path, c, message, false)) << message;
    EXPECT_TRUE(c.Arc_Read && c.Lab_Read && c.Pal_Read);
    ASSERT_EQ(c.Polygons.size(), 3u);
    EXPECT_EQ(c.Bad_Arcs, 1);
    ASSERT_EQ(c.Polygons[2].size(), 2u);
    EXPECT_EQ(c.Polygons[2][0].Arc, -1);
    EXPECT_EQ(c.Polygons[2][1].Arc, 1);
    EXPECT_TRUE(c.Polygons[2][1].Reversed);
    ASSERT_EQ(c.Columns.size(), 5u);
    EXPECT_EQ(c.Columns[0], "TEST#");
    EXPECT_EQ(c.Columns[4], "NAME");
    EXPECT_EQ(c.Text_Columns, (std::vector<bool>{false, false, false, false, true}));
    ASSERT_EQ(c.Records.size(), 2u);
    EXPECT_EQ(c.Records[1][4], "TOKYO     ");  // as the file's columns hold it
}

TEST(E00Records, ACutOrCorruptRecordOfEachKindIsRefusedWithItsReason) {
    const std::string arc3 = Arc_Record(1, {{0, 0}, {0, 10}, {10, 10}});
    const std::string pal_head = F("%10d%14.7E%14.7E%14.7E%14.7E\n", 2, 0.0, 0.0, 10.0, 10.0);
    const std::string coverage = Polygon_Coverage(10, "TOKYO");
    const std::string ifo = coverage.substr(0, coverage.find("IFO  2\n"));
    const std::size_t first_row = coverage.find('\n', coverage.find("NAME   ")) + 1;
    const struct {
        const char* Kind;
        std::string Text;
        std::string Reason;
    } cases[] = {
        {"arc header short", Head + "ARC  2\n" + F("%10d%10d\n", 1, 1) + End7 + "EOS\n",
         "ARCセクションのレコードが不正です。"},
        {"arc cut", Head + "ARC  2\n" + arc3.substr(0, arc3.rfind('\n', arc3.size() - 2) + 1),
         "ARCセクションの途中でファイルが終わっています。"},
        {"arc coordinate",
         Head + "ARC  2\n" + F("%10d%10d%10d%10d%10d%10d%10d\n", 1, 1, 1, 1, 1, 2, 1) + F("%14s%14.7E\n", "abc", 0.0) +
             End7 + "EOS\n",
         "ARCセクションの座標が読み取れません。"},
        {"arc point count", Head + "ARC  2\n" + F("%10d%10d%10d%10d%10d%10d%10d\n", 1, 1, 1, 1, 1, 2, 999999999),
         "ARCセクションの点数が不正です。"},
        {"label coordinate", Head + "LAB  2\n" + F("%10d%10d%14s%14.7E\n", 1, 0, "x", 2.5) + "EOS\n",
         "LABセクションの座標が読み取れません。"},
        {"label cut", Head + "LAB  2\n" + F("%10d%10d%14.7E%14.7E\n", 1, 0, 1.5, 2.5),
         "LABセクションの途中でファイルが終わっています。"},
        {"polygon record", Head + Arcs() + "PAL  2\n" + "       abc\n", "PALセクションのレコードが不正です。"},
        {"polygon arc number",
         Head + Arcs() + "PAL  2\n" + pal_head + F("%10s%10d%10d%10d%10d%10d\n", "x", 1, 2, -2, 1, 2),
         "PALセクションの弧の番号が読み取れません。"},
        {"polygon arc count", Head + Arcs() + "PAL  2\n" + F("%10d%14.7E%14.7E%14.7E%14.7E\n", -5, 0.0, 0.0, 1.0, 1.0),
         "PALセクションの弧の数が不正です。"},
        {"polygon cut", Head + Arcs() + "PAL  2\n" + pal_head, "PALセクションの途中でファイルが終わっています。"},
        {"table header", ifo + "IFO  2\n" + F("%-32sXX%4d%4d%4d%10d\n", "TEST.PAT", 5, -5, 60, 2) + "EOI\nEOS\n",
         "INFOテーブルのヘッダが不正です。"},
        {"table item cut", coverage.substr(0, coverage.find("PERIMETER")),
         "INFOテーブルの項目定義の途中でファイルが終わっています。"},
        {"table row cut", coverage.substr(0, coverage.find('\n', first_row) + 1),
         "INFOテーブルのレコードの途中でファイルが終わっています。"},
    };
    Temp_Folder dir;
    for (const auto& t : cases) {
        SCOPED_TRACE(t.Kind);
        const std::string path = dir / "bad.e00";
        Write_Bytes(path, t.Text);
        E00_Coverage c;
        std::string message;
        EXPECT_FALSE(Read_E00_Sections(path, c, message, false));
        EXPECT_EQ(message, path + "\n" + t.Reason);
    }
}
