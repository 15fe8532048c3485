// The dBase table: the byte layout it writes, checked byte for byte and by
// GDAL reading the file back; files GDAL writes (Shift_JIS and UTF-8 with
// .cpg) read back; damaged files refused with the table unchanged.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <optional>
#include <sstream>

#include "exchange/dbf.h"
#include "exchange/tests/exchange_fixture.h"
#include "mapdata/tests/map_fixtures.h"

namespace {

struct Field_Case {
    const char* Name;
    int16_t Text;
    std::vector<std::string> Values;
    int Width, Decimals;
    std::vector<std::string> Written;  // the bytes of each value in its record
};

const Field_Case Field_Cases[] = {
    {"T", -1, {"日本語", "ab"}, 6, 0, {"日本語", "ab    "}},
    {"N", 0, {"12.5", "-3", "0.25"}, 6, 2, {" 12.50", " -3.00", "  0.25"}},
    {"H", 0, {"0.5"}, 3, 1, {"0.5"}},
    {"E", 0, {""}, 1, 0, {" "}},
    {"P", 0, {"5", "", "12", " "}, 2, 0, {" 5", "  ", "12", "  "}},
    {"I", 0, {"100", "7"}, 3, 0, {"100", "  7"}},
};

std::string Sjis(const std::string& utf8);

}  // namespace

#include "common/text_encoding.h"

namespace {
std::string Sjis(const std::string& utf8) { return Utf8_to_Sjis_Lenient(utf8); }

}  // namespace

TEST(Dbf, WritesTheLayoutByteForByte) {
    Temp_Folder dir;
    for (const Field_Case& c : Field_Cases) {
        SCOPED_TRACE(c.Name);
        DBF t;
        t.Init(1, int32_t(c.Values.size()));
        t.FieldName(0, c.Name);
        t.FieldStringData_Flag(0, c.Text);
        for (std::size_t r = 0; r < c.Values.size(); ++r) t.DataValueSet(0, int32_t(r), c.Values[r]);
        const std::string path = dir / (std::string(c.Name) + ".dbf");
        std::string message;
        ASSERT_TRUE(t.SaveDBF(path, &message, Dbf_Date{2024, 5, 17})) << message;
        const std::string b = Read_Bytes(path);
        const std::size_t R = c.Values.size();
        ASSERT_EQ(b.size(), 32u + 32u + 1u + R * (1u + std::size_t(c.Width)) + 1u);
        EXPECT_EQ(uint8_t(b[0]), 3);
        EXPECT_EQ(uint8_t(b[1]), 124);
        EXPECT_EQ(uint8_t(b[2]), 5);
        EXPECT_EQ(uint8_t(b[3]), 17);
        EXPECT_EQ(uint8_t(b[4]), R);
        EXPECT_EQ(uint8_t(b[8]), 65);
        EXPECT_EQ(uint8_t(b[10]), 1 + c.Width);
        EXPECT_EQ(b[32 + 11], c.Text ? 'C' : 'N');
        EXPECT_EQ(uint8_t(b[32 + 16]), c.Width);
        EXPECT_EQ(uint8_t(b[32 + 17]), c.Decimals);
        EXPECT_EQ(uint8_t(b[64]), 0x0D);
        for (std::size_t r = 0; r < R; ++r) {
            const std::size_t at = 65 + r * (1 + std::size_t(c.Width));
            EXPECT_EQ(b[at], ' ');
            EXPECT_EQ(b.substr(at + 1, std::size_t(c.Width)), Sjis(c.Written[r]));
        }
        EXPECT_EQ(uint8_t(b.back()), 0x1A);
        // GDAL reads the same values and field types.
        const std::string info = Run_Command("ogrinfo -ro -al -so -oo ENCODING=CP932 " + Quote(path) + " 2>&1");
        const std::string type = std::string(c.Name) + ": " + (c.Text ? "String" : c.Decimals ? "Real" : "Integer") +
                                 " (" + std::to_string(c.Width) + "." + std::to_string(c.Decimals) + ")";
        EXPECT_NE(info.find(type), std::string::npos) << info;
        // An empty number is dBase's empty value, which GDAL reads as null:
        // a concealed or unknown figure never becomes 0.
        std::vector<std::string> values;
        for (const std::string& v : c.Values) {
            const bool empty = v.find_first_not_of(' ') == std::string::npos;
            values.push_back(empty ? "" : c.Text ? v : std::to_string(std::stod(v)));
        }
        EXPECT_EQ(Gdal_Field_Values(path, "CP932"), values);
    }
}

TEST(Dbf, NamesAreCutAtElevenBytesOnACharacterBoundary) {
    Temp_Folder dir;
    DBF t;
    t.Init(2, 1);
    t.FieldName(0, "ABCDEFGHIJKLM");
    t.FieldName(1, "ABCDEFGHIJ日");
    t.FieldStringData_Flag(0, -1);
    t.FieldStringData_Flag(1, -1);
    ASSERT_TRUE(t.SaveDBF(dir / "n.dbf", nullptr, Dbf_Date{2024, 1, 1}));
    const std::string b = Read_Bytes(dir / "n.dbf");
    EXPECT_EQ(b.substr(32, 11), "ABCDEFGHIJK");
    EXPECT_EQ(b.substr(64, 11), std::string("ABCDEFGHIJ") + '\0');
}

TEST(Dbf, ReadsWhatGdalWrites) {
    Temp_Folder dir;
    const std::string csv = "WKT,NAME,KANA\n\"POINT (1 1)\",東京都,とうきょう\n\"POINT (2 2)\",  ab ,x\n";
    for (const char* enc : {"CP932", "UTF-8"}) {
        SCOPED_TRACE(enc);
        const std::string name = std::string("t") + (enc[0] == 'C' ? "s" : "u");
        Make_Shapefile(dir.Path, name, csv, std::string("-nlt POINT -lco ENCODING=") + enc);
        DBF t;
        std::string message;
        ASSERT_TRUE(t.LoadDBF(dir / (name + ".dbf"), &message)) << message;
        ASSERT_EQ(t.FieldNumber(), 2);
        ASSERT_EQ(t.RecordNumber(), 2);
        EXPECT_EQ(t.FieldName(1), "KANA");
        EXPECT_EQ(t.FieldStringData_Flag(0), -1);
        EXPECT_EQ(t.DataValue(0, 0), "東京都");
        EXPECT_EQ(t.DataValue(1, 0), "とうきょう");
        EXPECT_EQ(t.DataValue(0, 1), "ab");
    }
}

TEST(Dbf, FieldTypesDeletedRecordsAndHeaderGaps) {
    Temp_Folder dir;
    DBF t;
    t.Init(3, 2);
    for (int f = 0; f < 3; ++f) {
        t.FieldName(f, std::string(1, char('A' + f)));
        t.FieldStringData_Flag(f, f == 0 ? -1 : 0);
        t.DataValueSet(f, 0, "1");
        t.DataValueSet(f, 1, "2");
    }
    std::string b;
    ASSERT_TRUE(t.Make_Bytes(b, nullptr, Dbf_Date{2024, 1, 1}));
    // Types D, F and an unknown one; record 2 marked deleted.
    std::string k = b;
    k[32 + 11] = 'D';
    k[64 + 11] = 'F';
    k[96 + 11] = 'X';
    k[129 + 4] = '*';
    DBF r;
    std::string message;
    ASSERT_TRUE(r.Load_Bytes(k, Dbf_Encoding::Shift_JIS, &message));
    EXPECT_EQ(r.FieldStringData_Flag(0), -1);
    EXPECT_EQ(r.FieldStringData_Flag(1), 0);
    EXPECT_EQ(r.FieldStringData_Flag(2), 0);
    EXPECT_EQ(r.RecordNumber(), 2);
    EXPECT_EQ(r.DataValue(0, 1), "2");
    // A header with 263 bytes after the descriptors (what some writers
    // leave): the records start at the header length, as GDAL reads them.
    Make_Shapefile(dir.Path, "g", "WKT,NAME,CODE\n\"POINT (1 1)\",甲,a1\n\"POINT (2 2)\",乙,b2\n",
                   "-nlt POINT -lco ENCODING=CP932");
    std::string gb = Read_Bytes(dir / "g.dbf");
    const uint16_t hl = uint16_t(uint8_t(gb[8]) | (uint8_t(gb[9]) << 8));
    std::string gap = gb.substr(0, hl) + std::string(263, '\0') + gb.substr(hl);
    gap[8] = char((hl + 263) & 0xFF);
    gap[9] = char((hl + 263) >> 8);
    Write_Bytes(dir / "g.dbf", gap);
    DBF g;
    ASSERT_TRUE(g.LoadDBF(dir / "g.dbf", &message)) << message;
    EXPECT_EQ(g.FieldNumber(), 2);
    const std::string csv = Run_Command("ogr2ogr -f CSV /vsistdout/ " + Quote(dir / "g.dbf") + " 2>&1");
    EXPECT_EQ(csv, "NAME,CODE\n" + g.DataValue(0, 0) + "," + g.DataValue(1, 0) + "\n" + g.DataValue(0, 1) + "," +
                       g.DataValue(1, 1) + "\n");
    EXPECT_EQ(g.DataValue(0, 1), "乙");
}

TEST(Dbf, EmptyTablesAndRefusals) {
    Temp_Folder dir;
    DBF t;
    t.Init(0, 0);
    ASSERT_TRUE(t.SaveDBF(dir / "e.dbf", nullptr, Dbf_Date{2024, 1, 1}));
    DBF r;
    ASSERT_TRUE(r.LoadDBF(dir / "e.dbf"));
    EXPECT_EQ(r.FieldNumber(), 0);
    EXPECT_EQ(r.RecordNumber(), 0);
    // A value over 254 bytes is refused naming the field, and nothing is written.
    DBF big;
    big.Init(1, 1);
    big.FieldName(0, "LONG");
    big.FieldStringData_Flag(0, -1);
    big.DataValueSet(0, 0, std::string(300, 'x'));
    std::string message;
    EXPECT_FALSE(big.SaveDBF(dir / "big.dbf", &message));
    EXPECT_NE(message.find("LONG"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "big.dbf"));
    // A missing file is not created; a loaded table stays as it was.
    DBF kept;
    kept.Init(1, 1);
    kept.DataValueSet(0, 0, "keep");
    EXPECT_FALSE(kept.LoadDBF(dir / "missing.dbf", &message));
    EXPECT_FALSE(message.empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "missing.dbf"));
    EXPECT_EQ(kept.DataValue(0, 0), "keep");
    EXPECT_THROW(kept.DataValue(1, 0), std::out_of_range);
    EXPECT_THROW(kept.DataValue(0, 1), std::out_of_range);
}

// A table that names no code page is read in UTF-8 when its texts are
// UTF-8 that is no Shift_JIS text, in Shift_JIS otherwise, and says so when
// both readings are possible.
TEST(Dbf, TablesNamingNoCodePageAreReadInTheirCodePage) {
    Temp_Folder dir;
    struct Case {
        const char* Name;
        const char* Written;  // the code page GDAL writes
        std::vector<std::string> Values;
        const char* Read;  // the code page the values are to be read in
        bool Told;         // the user is told of the choice
    };
    const Case cases[] = {
        {"guangdong", "UTF-8", {"湘桥区", "潮安区", "饶平县", "广州市"}, "UTF-8", false},
        {"sapporo", "UTF-8", {"札幌市中央区", "ｻｯﾎﾟﾛ"}, "UTF-8", false},
        {"tokyo", "CP932", {"東京都", "ﾄｳｷｮｳ", "千代田区"}, "CP932", false},
        // "é" in UTF-8 is two half-width katakana in Shift_JIS.
        {"cafe", "UTF-8", {"café"}, "CP932", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string csv = "WKT,NAME\n";
        for (const std::string& v : c.Values) csv += "\"POINT (1 1)\"," + v + "\n";
        const std::string dbf = Unnamed_Code_Page_Set(dir.Path, c.Name, csv, c.Written);
        const std::vector<std::string> gdal = Gdal_Field_Values(dbf, c.Read);
        if (std::string(c.Read) == c.Written) {
            ASSERT_EQ(gdal, c.Values);
        }
        DBF t;
        std::string message;
        ASSERT_TRUE(t.LoadDBF(dbf, &message)) << message;
        EXPECT_EQ(t.Encoding, std::string(c.Read) == "UTF-8" ? Dbf_Encoding::UTF8 : Dbf_Encoding::Shift_JIS);
        ASSERT_EQ(t.RecordNumber(), int32_t(gdal.size()));
        for (int32_t r = 0; r < t.RecordNumber(); ++r) EXPECT_EQ(t.DataValue(0, r), gdal[std::size_t(r)]);
        EXPECT_EQ(t.Encoding_Note.empty(), !c.Told) << t.Encoding_Note;
        if (c.Told) {
            EXPECT_NE(t.Encoding_Note.find("Shift_JISとしてもUTF-8としても読めるため"), std::string::npos);
        }
    }
}

// A table that names no code page and reads both ways asks which reading
// to take, showing a few texts in both; each answer reads the table as GDAL
// reads it in that code page, and Cancel leaves the table as it was.
TEST(Dbf, TablesReadingBothWaysAskWhichReading) {
    Temp_Folder dir;
    const std::vector<std::string> values = {"café", "Zoë", "café", "naïve"};
    std::string csv = "WKT,NAME\n";
    for (const std::string& v : values) csv += "\"POINT (1 1)\"," + v + "\n";
    const std::string dbf = Unnamed_Code_Page_Set(dir.Path, "both", csv, "UTF-8");
    const std::vector<std::string> as_utf8 = Gdal_Field_Values(dbf, "UTF-8"), as_sjis = Gdal_Field_Values(dbf, "CP932");
    ASSERT_EQ(as_utf8, values);
    ASSERT_NE(as_sjis, values);
    // The three distinct texts, in each reading.
    const std::vector<std::string> sample_utf8 = {as_utf8[0], as_utf8[1], as_utf8[3]};
    const std::vector<std::string> sample_sjis = {as_sjis[0], as_sjis[1], as_sjis[3]};
    struct Case {
        const char* Name;
        std::optional<Code_Page> Answer;
        const std::vector<std::string>* Read;  // null: the load stops
    };
    const Case cases[] = {
        {"Shift_JIS", Code_Page::Shift_JIS, &as_sjis},
        {"UTF-8", Code_Page::UTF8, &as_utf8},
        {"Cancel", std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        DBF t;
        t.Init(1, 1);
        t.DataValueSet(0, 0, "kept");
        std::vector<Code_Page_Sample> asked;
        t.Ask_Encoding = [&](const Code_Page_Sample& s) {
            asked.push_back(s);
            return c.Answer;
        };
        std::string message = "before";
        const bool ok = t.LoadDBF(dbf, &message);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].Path, dbf);
        EXPECT_EQ(asked[0].UTF8, sample_utf8);
        EXPECT_EQ(asked[0].Shift_JIS, sample_sjis);
        const std::string text = Code_Page_Question_Text(asked[0]);
        EXPECT_NE(text.find("Shift_JISとして読むと：「" + as_sjis[0] + "」"), std::string::npos) << text;
        EXPECT_NE(text.find("UTF-8として読むと：「café」「Zoë」「naïve」"), std::string::npos) << text;
        if (!c.Read) {
            EXPECT_FALSE(ok);
            EXPECT_TRUE(t.Stopped);
            EXPECT_EQ(message, "");
            ASSERT_EQ(t.RecordNumber(), 1);
            EXPECT_EQ(t.DataValue(0, 0), "kept");
            continue;
        }
        ASSERT_TRUE(ok) << message;
        EXPECT_FALSE(t.Stopped);
        EXPECT_EQ(t.Encoding_Note, "");
        ASSERT_EQ(t.RecordNumber(), int32_t(values.size()));
        for (int32_t r = 0; r < t.RecordNumber(); ++r) EXPECT_EQ(t.DataValue(0, r), (*c.Read)[std::size_t(r)]);
    }
    // Tables that read one way only are not asked about.
    const std::pair<const char*, const char*> one_way[] = {{"湘桥区", "UTF-8"}, {"東京都", "CP932"}};
    for (const auto& [value, written] : one_way) {
        const std::string path =
            Unnamed_Code_Page_Set(dir.Path, written, std::string("WKT,NAME\n\"POINT (1 1)\",") + value + "\n", written);
        DBF t;
        int asked = 0;
        t.Ask_Encoding = [&](const Code_Page_Sample&) {
            ++asked;
            return std::optional<Code_Page>();
        };
        std::string message;
        EXPECT_TRUE(t.LoadDBF(path, &message)) << message;
        EXPECT_EQ(asked, 0) << written;
    }
}

namespace {

// A field kind with its bytes in four records (the last marked deleted) and
// the values the row reader yields for them.
struct Kind_Case {
    const char* Name;
    char Type;
    uint8_t Width, Decimals;
    std::vector<std::string> Bytes, Values;
};

const Kind_Case Kind_Cases[] = {
    {"C", 'C', 6, 0, {"ab    ", "      ", "x     ", "del   "}, {"ab", "", "x", "del"}},
    {"N, blank and * empty", 'N', 6, 2, {" 12.50", "      ", "******", "    -3"}, {"12.50", "", "", "-3"}},
    {"F, blank and * empty", 'F', 8, 3, {"   0.125", "        ", "********", "     1e2"}, {"0.125", "", "", "1e2"}},
    {"D, blank and 00000000 empty",
     'D',
     8,
     0,
     {"20240105", "        ", "00000000", "19991231"},
     {"2024/01/05", "", "", "1999/12/31"}},
    {"L", 'L', 1, 0, {"T", "?", "F", "y"}, {"T", "?", "F", "y"}},
};

// A dBase III table of the cases' fields, record 4 marked deleted.
std::string Kinds_Table() {
    const std::size_t n = std::size(Kind_Cases);
    std::string t(32, '\0');
    t[0] = 3;
    t[1] = 124;
    t[2] = t[3] = 1;
    t[4] = 4;
    const std::size_t header = 32 + 32 * n + 1;
    std::size_t record = 1;
    for (const Kind_Case& k : Kind_Cases) record += k.Width;
    t[8] = char(header & 0xFF);
    t[9] = char(header >> 8);
    t[10] = char(record);
    for (std::size_t f = 0; f < n; ++f) {
        std::string d(32, '\0');
        d.replace(0, 2, "K" + std::to_string(f));
        d[11] = Kind_Cases[f].Type;
        d[16] = char(Kind_Cases[f].Width);
        d[17] = char(Kind_Cases[f].Decimals);
        t += d;
    }
    t += '\r';
    for (std::size_t r = 0; r < 4; ++r) {
        t += r == 3 ? '*' : ' ';
        for (const Kind_Case& k : Kind_Cases) t += k.Bytes[r];
    }
    return t + '\x1a';
}

}  // namespace

TEST(Dbf, RowsOfEveryFieldKindAsGdalReadsThem) {
    Temp_Folder dir;
    const std::string path = dir / "kinds.dbf";
    Write_Bytes(path, Kinds_Table());
    Dbf_Records table;
    std::string message;
    ASSERT_TRUE(table.Open(path, &message, Dbf_Encoding::Shift_JIS)) << message;
    Dbf_Rows rows(table);
    std::vector<Dbf_Row> read;
    for (Dbf_Row row; rows.Next(row, &message);) read.push_back(row);
    EXPECT_FALSE(rows.Failed()) << message;
    ASSERT_EQ(read.size(), 4u);
    // GDAL's reading, a line per record it keeps (not the deleted one),
    // an empty field for a null.
    std::istringstream csv(Run_Command("ogr2ogr -f CSV /vsistdout/ " + Quote(path) + " 2>&1"));
    std::vector<std::vector<std::string>> gdal;
    std::string line;
    std::getline(csv, line);  // the field names
    while (std::getline(csv, line)) {
        gdal.emplace_back();
        std::istringstream cells(line + ",");
        for (std::string cell; std::getline(cells, cell, ',');) gdal.back().push_back(cell);
    }
    ASSERT_EQ(gdal.size(), 3u);
    for (std::size_t f = 0; f < std::size(Kind_Cases); ++f) {
        const Kind_Case& k = Kind_Cases[f];
        SCOPED_TRACE(k.Name);
        for (std::size_t r = 0; r < read.size(); ++r) {
            SCOPED_TRACE(r);
            EXPECT_EQ(read[r].Number, r);
            EXPECT_EQ(read[r].Deleted, r == 3);
            ASSERT_EQ(read[r].Values.size(), std::size(Kind_Cases));
            EXPECT_EQ(read[r].Values[f], k.Values[r]);
            if (r == 3) continue;
            ASSERT_EQ(gdal[r].size(), std::size(Kind_Cases));
            const std::string& ours = read[r].Values[f];
            if (k.Type == 'N' || k.Type == 'F') {
                ASSERT_EQ(ours.empty(), gdal[r][f].empty());
                if (!ours.empty()) {
                    EXPECT_DOUBLE_EQ(std::stod(ours), std::stod(gdal[r][f]));
                }
            } else {
                EXPECT_EQ(ours, gdal[r][f]);
            }
        }
    }
    // The table's load takes the same rows.
    DBF t;
    ASSERT_TRUE(t.LoadDBF(path, &message, Dbf_Encoding::Shift_JIS)) << message;
    for (std::size_t f = 0; f < std::size(Kind_Cases); ++f)
        for (int32_t r = 0; r < 4; ++r) EXPECT_EQ(t.DataValue(int32_t(f), r), Kind_Cases[f].Values[std::size_t(r)]);
}

// Rows are read a megabyte of records at a time: every row comes once, in
// order, across the pieces.
TEST(Dbf, RowsComeInOrderAcrossThePieces) {
    const int32_t n = 12000;  // records of about 200 bytes: three pieces
    DBF t;
    t.Init(2, n);
    t.FieldName(0, "ID");
    t.FieldStringData_Flag(0, -1);
    t.FieldName(1, "PAD");
    t.FieldStringData_Flag(1, -1);
    for (int32_t r = 0; r < n; ++r) {
        t.DataValueSet(0, r, std::to_string(r));
        t.DataValueSet(1, r, std::string(190, 'a' + char(r % 26)));
    }
    std::string bytes, message;
    ASSERT_TRUE(t.Make_Bytes(bytes, &message, Dbf_Date{2024, 1, 1})) << message;
    Dbf_Records table;
    ASSERT_TRUE(table.Open_Bytes(bytes, Dbf_Encoding::Shift_JIS, &message, "pieces.dbf")) << message;
    ASSERT_GT(std::size_t(n) * table.Record_Length(), 2u << 20);
    Dbf_Rows rows(table);
    Dbf_Row row;
    uint32_t count = 0;
    while (rows.Next(row, &message)) {
        ASSERT_EQ(row.Number, count);
        ASSERT_EQ(row.Values[0], std::to_string(count));
        ASSERT_EQ(row.Values[1], std::string(190, 'a' + char(count % 26)));
        ++count;
    }
    EXPECT_FALSE(rows.Failed()) << message;
    EXPECT_EQ(count, uint32_t(n));
    EXPECT_FALSE(rows.Next(row, &message));  // and stays at the end
}

// A load asks the run's stop before each row: stopped at any of them it is
// false with no message, Stopped set and the table as it was; the next load
// not stopped reads every row.
TEST(Dbf, AStopBeforeARowLeavesTheTableAsItWas) {
    DBF t;
    t.Init(1, 3);
    t.FieldName(0, "ID");
    t.FieldStringData_Flag(0, -1);
    for (int32_t r = 0; r < 3; ++r) t.DataValueSet(0, r, "r" + std::to_string(r));
    std::string bytes, message;
    ASSERT_TRUE(t.Make_Bytes(bytes, &message, Dbf_Date{2024, 1, 1})) << message;
    DBF kept;
    ASSERT_TRUE(kept.Load_Bytes(bytes, Dbf_Encoding::Shift_JIS, &message)) << message;
    kept.DataValueSet(0, 1, "kept");
    for (int at = 1; at <= 4; ++at) {
        SCOPED_TRACE(at);
        Scripted_Stop stop;
        stop.Stop_At = at;
        kept.Stop = &stop;
        message = "before";
        EXPECT_FALSE(kept.Load_Bytes(bytes, Dbf_Encoding::Shift_JIS, &message));
        EXPECT_TRUE(kept.Stopped);
        EXPECT_EQ(message, "");
        EXPECT_EQ(kept.RecordNumber(), 3);
        EXPECT_EQ(kept.DataValue(0, 1), "kept");
    }
    Scripted_Stop never;
    kept.Stop = &never;
    ASSERT_TRUE(kept.Load_Bytes(bytes, Dbf_Encoding::Shift_JIS, &message)) << message;
    EXPECT_FALSE(kept.Stopped);
    EXPECT_EQ(kept.DataValue(0, 1), "r1");
    EXPECT_EQ(never.Asked, 4);  // before each row and after the last
}

// Joined rows hold the values of every field kind one Tab apart, each found
// again at its end, with the number and deletion mark of the row.
TEST(Dbf, JoinedRowsHoldEveryValueOneTabApart) {
    const std::string bytes = Kinds_Table();
    Dbf_Records table;
    std::string message;
    ASSERT_TRUE(table.Open_Bytes(bytes, Dbf_Encoding::Shift_JIS, &message, "kinds.dbf")) << message;
    Dbf_Rows rows(table, Dbf_Row_Form::Joined);
    Dbf_Row row;
    uint32_t r = 0;
    for (; rows.Next(row, &message); ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(row.Number, r);
        EXPECT_EQ(row.Deleted, r == 3);
        std::string joined;
        for (std::size_t f = 0; f < std::size(Kind_Cases); ++f) {
            const std::string& value = Kind_Cases[f].Values[r];
            joined += (f ? "\t" : "") + value;
            EXPECT_EQ(row.Joined_Value(f), value) << Kind_Cases[f].Name;
        }
        EXPECT_EQ(row.Joined, joined);
    }
    EXPECT_FALSE(rows.Failed()) << message;
    EXPECT_EQ(r, 4u);
}
