// The E00 codec alone, one record kind at a time: arcs, label points,
// polygon records and INFO table rows yielded from small coverages as GDAL's
// AVCE00 driver reads the same files, in the file's order up to its end line,
// and a cut or corrupt record of each kind refused with its reason after the
// good records before it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/text_encoding.h"
#include "exchange/e00_records.h"
#include "exchange/tests/exchange_fixture.h"

using namespace e00_test;

namespace {

const std::string Head = "EXP  0 /TMP/T.E00\n";

// Every record the codec yields from a file, and how the reading ended.
struct Read_Records {
    std::vector<E00_Record> Records;
    bool Ok = false;  // read up to its end line
    std::string Message;
    bool Arc_Section = false, Lab_Section = false, Pal_Section = false;
    bool Lead_At_Break = false;
    Code_Page_Sniffer Texts;
    std::vector<E00_Record> Of(E00_Record_Kind kind) const {
        std::vector<E00_Record> out;
        for (const E00_Record& r : Records)
            if (r.Kind == kind) out.push_back(r);
        return out;
    }
};
Read_Records Read_All(const std::string& path, bool join_sjis = false) {
    Read_Records out;
    E00_Records e00;
    if (!e00.Open(path, out.Message, join_sjis)) return out;
    E00_Record r;
    while (e00.Next(r, out.Message)) out.Records.push_back(r);
    out.Ok = !e00.Failed();
    out.Arc_Section = e00.Arc_Section();
    out.Lab_Section = e00.Lab_Section();
    out.Pal_Section = e00.Pal_Section();
    out.Lead_At_Break = e00.Lead_At_Break();
    out.Texts = e00.Texts();
    return out;
}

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
    std::function<std::vector<Feature>(const Read_Records&)> Expected;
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
         [](const Read_Records& c) {
             std::vector<Feature> f;
             for (const E00_Record& r : c.Of(E00_Record_Kind::Arc)) {
                 const E00_Arc& a = r.Arc;
                 std::string wkt;
                 for (const Point_Data& p : a.Points) wkt += (wkt.empty() ? "" : ",") + Point_Text(p);
                 f.push_back({{"fid", std::to_string(a.Number)}, {"geometry", "LINESTRING (" + wkt + ")"}});
             }
             return f;
         }},
        {"label points", Head + labels + "EOS\n", "LAB",
         [](const Read_Records& c) {
             std::vector<Feature> f;
             for (const E00_Record& r : c.Of(E00_Record_Kind::Label))
                 f.push_back({{"geometry", "POINT (" + Point_Text(r.Label) + ")"}});
             return f;
         }},
        {"polygon records", Polygon_Coverage(10, "TOKYO"), "PAL",
         [](const Read_Records& c) {
             std::vector<Feature> f;
             const std::vector<E00_Record> arcs = c.Of(E00_Record_Kind::Arc);
             const std::vector<E00_Record> polygons = c.Of(E00_Record_Kind::Polygon);
             // GDAL leaves out the universe polygon, the first record.
             for (std::size_t p = 1; p < polygons.size(); ++p) {
                 const std::vector<E00_Ref>& refs = polygons[p].Refs;
                 std::string ids;
                 for (const E00_Ref& r : refs) {
                     const int64_t n = r.Arc < 0 ? 0 : arcs[std::size_t(r.Arc)].Arc.Number;
                     ids += "," + std::to_string(r.Reversed ? -n : n);
                 }
                 f.push_back({{"ArcIds", "(" + std::to_string(refs.size()) + ":" + ids.substr(1) + ")"}});
             }
             return f;
         }},
        {"INFO rows", Polygon_Coverage(31, "SAITAMA-KEN-NO-NAGAI-NAMAE", "OUTSIDE"), "PAL",
         [](const Read_Records& c) {
             std::vector<Feature> f;
             const std::vector<E00_Record> tables = c.Of(E00_Record_Kind::Table);
             const std::vector<E00_Record> rows = c.Of(E00_Record_Kind::Row);
             if (tables.size() != 1) return f;
             const std::vector<std::string>& columns = tables[0].Columns;
             // The rows of the polygons GDAL shows, the universe polygon's left out.
             for (std::size_t r = 1; r < rows.size(); ++r) {
                 Feature one;
                 for (std::size_t k = 0; k < columns.size(); ++k)
                     one[E00_Trim(columns[k])] = E00_Trim(rows[r].Values.at(k));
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
        const Read_Records c = Read_All(path);
        ASSERT_TRUE(c.Ok) << c.Message;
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
    const Read_Records c = Read_All(path);
    ASSERT_TRUE(c.Ok) << c.Message;
    EXPECT_TRUE(c.Arc_Section && c.Lab_Section && c.Pal_Section);
    const std::vector<E00_Record> polygons = c.Of(E00_Record_Kind::Polygon);
    ASSERT_EQ(polygons.size(), 3u);
    EXPECT_EQ(polygons[0].Bad_Arcs + polygons[1].Bad_Arcs, 0);
    EXPECT_EQ(polygons[2].Bad_Arcs, 1);
    const std::vector<E00_Ref>& refs = polygons[2].Refs;
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(refs[0].Arc, -1);
    EXPECT_EQ(refs[1].Arc, 1);
    EXPECT_TRUE(refs[1].Reversed);
    const std::vector<E00_Record> tables = c.Of(E00_Record_Kind::Table);
    ASSERT_EQ(tables.size(), 1u);
    ASSERT_EQ(tables[0].Columns.size(), 5u);
    EXPECT_EQ(tables[0].Columns[0], "TEST#");
    EXPECT_EQ(tables[0].Columns[4], "NAME");
    EXPECT_EQ(tables[0].Text_Columns, (std::vector<bool>{false, false, false, false, true}));
    const std::vector<E00_Record> rows = c.Of(E00_Record_Kind::Row);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].Values.at(4), "TOKYO     ");  // as the file's columns hold it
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
        const Read_Records c = Read_All(path);
        EXPECT_FALSE(c.Ok);
        EXPECT_EQ(c.Message, path + "\n" + t.Reason);
    }
}

// The records come in the file's order, a table's items before its rows,
// each section told once it is met; at the end line the reading ends, what
// follows is not read, and it stays ended.
TEST(E00Records, RecordsComeOneAtATimeInTheFilesOrderUpToItsEndLine) {
    Temp_Folder dir;
    const std::string path = dir / "order.e00";
    // After the end line a line no section could hold.
    Write_Bytes(path, Polygon_Coverage(10, "TOKYO") + std::string(100000, 'x') + "\n");
    E00_Records e00;
    std::string message;
    E00_Record r;
    EXPECT_FALSE(e00.Next(r, message));  // nothing opened, nothing read
    EXPECT_FALSE(e00.Failed());
    ASSERT_TRUE(e00.Open(path, message, false)) << message;
    using K = E00_Record_Kind;
    const struct {
        K Kind;
        bool Arc, Lab, Pal;  // the sections met once it is read
    } expected[] = {
        {K::Arc, true, false, false},   {K::Arc, true, false, false},   {K::Label, true, true, false},
        {K::Polygon, true, true, true}, {K::Polygon, true, true, true}, {K::Table, true, true, true},
        {K::Row, true, true, true},     {K::Row, true, true, true},
    };
    int64_t arc = 0;
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(e00.Next(r, message)) << message;
        EXPECT_EQ(r.Kind, expected[i].Kind);
        EXPECT_EQ(e00.Arc_Section(), expected[i].Arc);
        EXPECT_EQ(e00.Lab_Section(), expected[i].Lab);
        EXPECT_EQ(e00.Pal_Section(), expected[i].Pal);
        if (r.Kind == K::Arc) {
            EXPECT_EQ(r.Arc.Number, ++arc);
        }
        if (r.Kind == K::Label) {
            EXPECT_EQ(Point_Text(r.Label), "5 5");
        }
    }
    for (int again = 0; again < 2; ++again) {
        EXPECT_FALSE(e00.Next(r, message));
        EXPECT_FALSE(e00.Failed());
    }
    EXPECT_EQ(message, "");
}

// A file cut inside a record, or before its end line, yields the records
// before the cut, then the refusal, and nothing after it.
TEST(E00Records, ACutFileYieldsItsGoodRecordsBeforeTheRefusal) {
    const std::string whole = Polygon_Coverage(10, "TOKYO");
    const std::string second_arc = Arc_Record(2, {{10, 10}, {10, 0}, {0, 0}});
    const std::string first_refs = F("%10d%10d%10d%10d%10d%10d\n", -1, 1, 2, -2, 1, 2);
    const std::size_t second_polygon = whole.find(first_refs) + first_refs.size();
    const std::size_t first_row = whole.find('\n', whole.find("NAME   ")) + 1;
    using K = E00_Record_Kind;
    const struct {
        const char* Where;
        std::size_t Cut;
        std::vector<K> Kinds;
        std::string Reason;
    } cases[] = {
        {"inside the second arc",
         whole.find(second_arc) + second_arc.find('\n') + 1,
         {K::Arc},
         "ARCセクションの途中でファイルが終わっています。"},
        {"inside the second polygon record",
         whole.find('\n', second_polygon) + 1,
         {K::Arc, K::Arc, K::Label, K::Polygon},
         "PALセクションの途中でファイルが終わっています。"},
        {"inside the second row",
         whole.find('\n', first_row) + 1,
         {K::Arc, K::Arc, K::Label, K::Polygon, K::Polygon, K::Table, K::Row},
         "INFOテーブルのレコードの途中でファイルが終わっています。"},
        {"before the end line",
         whole.find("EOS"),
         {K::Arc, K::Arc, K::Label, K::Polygon, K::Polygon, K::Table, K::Row, K::Row},
         "e00ファイルの終わり（EOS）がありません。ファイルが壊れているか、途中までしかありません。"},
    };
    Temp_Folder dir;
    for (const auto& t : cases) {
        SCOPED_TRACE(t.Where);
        const std::string path = dir / "cut.e00";
        Write_Bytes(path, whole.substr(0, t.Cut));
        E00_Records e00;
        std::string message;
        ASSERT_TRUE(e00.Open(path, message, false)) << message;
        E00_Record r;
        std::vector<K> kinds;
        while (e00.Next(r, message)) kinds.push_back(r.Kind);
        EXPECT_EQ(kinds, t.Kinds);
        EXPECT_TRUE(e00.Failed());
        EXPECT_EQ(message, path + "\n" + t.Reason);
        std::string again;
        EXPECT_FALSE(e00.Next(r, again));
        EXPECT_TRUE(e00.Failed());
        EXPECT_EQ(again, "");
    }
}

// The INFO texts read tell their code page; a Shift_JIS character split by
// a record's line break is noted when the lines are read as they are, and
// joined when asked.
TEST(E00Records, TheTextsTellTheirCodePageAndASplitCharacterIsJoinedWhenAsked) {
    // NAME starts at column 51: after 29 blanks 東 takes columns 80 and 81,
    // across the record's line break.
    const std::string split = std::string(29, ' ') + Utf8_to_Sjis_Lenient("東京");
    const std::string sjis = Utf8_to_Sjis_Lenient("東京都");
    const struct {
        const char* Kind;
        std::string Text;
        bool Join;
        bool Utf8, Ambiguous, Lead_At_Break;
        std::string Name;  // the second row's NAME as read
    } cases[] = {
        {"UTF-8", Polygon_Coverage(10, "湘桥区"), false, true, false, false, "湘桥区 "},
        {"Shift_JIS", Polygon_Coverage(10, sjis), false, false, false, false, sjis + "    "},
        {"both", Polygon_Coverage(10, "café"), false, false, true, false, "café     "},
        {"split, as read", Polygon_Coverage(40, split), false, false, false, true, split + "       "},
        {"split, joined", Polygon_Coverage(40, split), true, false, false, false, split + "       "},
    };
    Temp_Folder dir;
    for (const auto& t : cases) {
        SCOPED_TRACE(t.Kind);
        const std::string path = dir / "texts.e00";
        Write_Bytes(path, t.Text);
        const Read_Records c = Read_All(path, t.Join);
        ASSERT_TRUE(c.Ok) << c.Message;
        EXPECT_EQ(c.Texts.Utf8(), t.Utf8);
        EXPECT_EQ(c.Texts.Ambiguous(), t.Ambiguous);
        EXPECT_EQ(c.Lead_At_Break, t.Lead_At_Break);
        const std::vector<E00_Record> rows = c.Of(E00_Record_Kind::Row);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[1].Values.at(4), t.Name);
    }
}
