// The land-price converter: the data folder's scan, the reading of the XML
// files, the CSV built from them and its read-back by the tagged text
// reader of the main program.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "attrdata/accessors.h"
#include "attrdata/tests/tagged_fixture.h"
#include "attrdata/tests/test_data_file_fixture.h"
#include "common/text_encoding.h"
#include "common/text_file.h"
#include "converters/converter_progress.h"
#include "converters/land_price.h"
#include "converters/land_price_csv.h"
#include "land_price_fixture.h"
#include "mapdata/map_build.h"
#include "tests/support/memory_limit.h"
#include "tests/support/shell.h"
#include "tests/support/xml_layouts.h"

using df_test::Read_File;
using df_test::Write_File;
using land_price_test::Record;
using land_price_test::Xml_Text;

namespace {

// Empty files are enough where only names are looked at; the reader itself refuses a file of no
// bytes as cut short.
void Touch(const std::string& path) { Write_File(path, ""); }

// Reads the files of (prefecture i, year j) in that order into one
// conversion's tables.
struct Conversion {
    // Holds prefs × years entries: prefecture i with year j stands at i * Years + j, because the
    // year loop is the inner one.
    LandPrice_Files Files;
    LandPrice_Points Points;
    std::vector<std::string> Problems;
    Conversion(const std::string& folder, const std::string& kind, const std::vector<int32_t>& prefs,
               const std::vector<int32_t>& years) {
        Files.Prefs = static_cast<int32_t>(prefs.size());
        Files.Years = static_cast<int32_t>(years.size());
        for (int32_t code : prefs)
            for (int32_t year : years) {
                // The reference holds for the whole pass, since the next element is added to
                // Files.Files only in the next one; the read below adds to Points alone.
                LandPrice_File& f = Files.Files.emplace_back();
                f.Pref_Code = code;
                f.Year = year;
                f.File_Name = LandPrice_File_Name(kind, code, year);
                // Every file appends to the same point table, so its share is marked by the size
                // before the read and the growth after it. Two files of two records each get
                // First_Point 0 and 2, and Point_Count 2 both times.
                f.First_Point = static_cast<int32_t>(Points.Points.size());
                std::string problem;
                // A fatal ASSERT_ cannot be used in a constructor, so a read that fails is
                // reported here and the loop goes on. The entry then still gets its count, and the
                // table keeps its prefs × years shape.
                EXPECT_TRUE(Read_LandPrice_File(folder + "/" + f.File_Name, kind, Points, nullptr, problem));
                if (!problem.empty()) Problems.push_back(problem);
                f.Point_Count = static_cast<int32_t>(Points.Points.size()) - f.First_Point;
            }
    }
};

}  // namespace

TEST(LandPriceScan, ListsPrefecturesAndYearsOfTheKind) {
    df_test::Temp_Dir dir;
    // The names cover both letter cases, a file without a prefecture part, two-digit years on
    // either side of the change of century, the other kind, a prefecture number out of range, a
    // prefecture that is no number and a file of no kind.
    for (const char* name : {"L01-05_13.xml", "l01-06_13.XML", "L01-05.xml", "L01-83_01.xml", "L01-82_01.xml",
                             "L02-98.xml", "L01-05_99.xml", "L01-ab_13.xml", "readme.txt"})
        Touch(dir.path + "/" + name);
    const LandPrice_Scan l01 = Scan_Data_Folder(dir.path, "L01");
    // A name without a prefecture part, such as L01-05.xml, counts as code 48, the whole country.
    EXPECT_EQ(l01.Pref_Items, (std::vector<std::string>{"01:北海道", "13:東京都", "48:全国"}));
    // Years are ordered by their four digits, not by the two in the name: 83 becomes 1983 and
    // comes first, while 82 becomes 2082 and comes last.
    EXPECT_EQ(l01.Year_Items, (std::vector<std::string>{"1983年", "2005年", "2006年", "2082年"}));
    EXPECT_TRUE(l01.Data_Exist[13][Year_Index_of(5)]);
    // 1983 is in the year list because of prefecture 1 alone. The two lists do not say which pairs
    // have a file, so a pair has to be looked up in Data_Exist.
    EXPECT_FALSE(l01.Data_Exist[13][Year_Index_of(83)]);
    // Names of the kind that do not follow the pattern are listed, not read.
    EXPECT_EQ(l01.Skipped, (std::vector<std::string>{"L01-05_99.xml", "L01-ab_13.xml"}));

    const LandPrice_Scan l02 = Scan_Data_Folder(dir.path, "L02");
    EXPECT_EQ(l02.Pref_Items, (std::vector<std::string>{"48:全国"}));
    EXPECT_EQ(l02.Year_Items, (std::vector<std::string>{"1998年"}));
    // A folder that does not exist gives an empty scan, not a failure.
    EXPECT_TRUE(Scan_Data_Folder(dir.path + "/missing", "L01").Pref_Items.empty());
    // The way back from code and year to a name has to agree with the scan: two digits for each,
    // and no prefecture part for code 48.
    EXPECT_EQ(LandPrice_File_Name("L01", 13, 2005), "L01-05_13.xml");
    EXPECT_EQ(LandPrice_File_Name("L02", 48, 1998), "L02-98.xml");
}

TEST(LandPriceReader, FieldsOfARecord) {
    df_test::Temp_Dir dir;
    Record a;
    a.Id = "1";
    a.Latitude = 35.681236, a.Longitude = 139.767125;
    a.Address = "東京都千代田区丸の内２－４　１";
    a.Zoning = "1中専";
    a.Price = "12300";
    Record b = a;
    b.Id = "2";
    b.Zoning = "1住居、準工";
    b.Price = "";
    b.Sewerage = "true";
    b.Coverage = "60.5";
    Record c = a;
    c.Id = "3";
    Write_File(dir.path + "/L01-05_13.xml", Xml_Text({a, b, c}));
    // Record 3 points at a position that is not there.
    std::string xml = Read_File(dir.path + "/L01-05_13.xml");
    // Both texts are 22 characters long, so only the id changes and the rest of the file keeps its
    // place.
    xml.replace(xml.find("<ksj:POS idref=\"_p3\"/>"), 22, "<ksj:POS idref=\"_p9\"/>");
    Write_File(dir.path + "/L01-05_13.xml", xml);

    LandPrice_Points read;
    // A reference into the table, bound before the read, so it shows the points once they are
    // added.
    const std::vector<LandPrice_Point>& points = read.Points;
    std::string problem;
    Progress_Display progress;
    // The progress display is optional: this call passes one, while most others here pass a null
    // pointer.
    ASSERT_TRUE(Read_LandPrice_File(dir.path + "/L01-05_13.xml", "L01", read, &progress, problem));
    EXPECT_EQ(problem, "");
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].Address, "東京都千代田区丸の内2-41");
    // A single known abbreviation is spelled out in Zoning_Name and leaves Other_Zoning empty. A
    // text naming two zones, as in record 2, does the opposite and is kept as written.
    EXPECT_EQ(points[0].Zoning_Name, "第一種中高層住居専用地域");
    EXPECT_EQ(points[0].Other_Zoning, "");
    EXPECT_EQ(points[1].Zoning_Name, "");
    EXPECT_EQ(points[1].Other_Zoning, "1住居、準工");
    EXPECT_EQ(points[0].Price, 12300);
    // An empty price is read as 0, the same value as a price written as 0.
    EXPECT_EQ(points[1].Price, 0);
    EXPECT_EQ(points[1].Coverage, 60);  // halves to even
    EXPECT_FALSE(points[0].Sewerage);
    EXPECT_TRUE(points[1].Sewerage);
    EXPECT_DOUBLE_EQ(points[0].Latitude, 35.681236);
    EXPECT_DOUBLE_EQ(points[0].Longitude, 139.767125);
    // A record whose position is missing stays in the table with latitude 0, and the read still
    // succeeds without a message.
    EXPECT_EQ(points[2].Latitude, 0);
    // This and the next two values were not set above; they are the defaults of the fixture's
    // Record.
    EXPECT_EQ(points[0].Admin_Code, 13101);
    EXPECT_EQ(points[0].Station_Distance, 500);
    EXPECT_EQ(points[0].Structure, "W2");
    // The bar has to be gone once the read returns, and a file this small may cause only a few
    // updates.
    EXPECT_FALSE(progress.State.Bar_Visible);
    EXPECT_LE(progress.Updates, 12);
}

// The address as the CSV shows it, whatever the bytes: ideographic spaces,
// full-width digits and hyphen-minus changed wherever they stand, the
// characters beside them in their code ranges and bytes that are no
// character kept.
TEST(LandPriceReader, AddressesNormalized) {
    // Full-width digits, the full-width hyphen and the ideographic space take three bytes in
    // UTF-8, so the neighbours test the ends of the ranges: ， and ． enclose the hyphen, while ／
    // and ： enclose the digits. Some expected texts are split into two literals because a hex
    // escape swallows every hex digit after it: \xBC followed by 2 would be one escape. The last
    // case writes U+3000 in four bytes instead of three, and it is dropped like the usual form.
    const std::pair<std::string, std::string> cases[] = {
        {"丸の内２－４　１", "丸の内2-41"},
        {"０１２３４５６７８９", "0123456789"},
        {"　　", ""},
        {"、〜，．／：＿Ａｰ", "、〜，．／：＿Ａｰ"},
        {"１\xEF\xBC", "1\xEF\xBC"},                // a character cut at the end
        {"\xEF\xBC２\xE3\x80", "\xEF\xBC" "2\xE3\x80"},  // lead bytes without their trail bytes
        {"\x80\xBF１\xFF", "\x80\xBF" "1\xFF"},
        // After a four-byte character, and a longer form of the space.
        {"\xF0\x9F\x98\x80－２　x", "\xF0\x9F\x98\x80-2x"},
        {"１\xF0\x83\x80\x80２", "12"},
    };
    for (const auto& [text, normalized] : cases) EXPECT_EQ(Normalize_Address(text), normalized) << text;
}

// Each record takes the first position of its id, wherever in the file
// that position stands: before the record or after it, the id short or
// long, later positions of the same id ignored.
TEST(LandPriceReader, RecordsTakeTheFirstPositionOfTheirId) {
    df_test::Temp_Dir dir;
    std::vector<Record> recs(4);
    const std::vector<std::string> ids = {"1", "a_position_id_longer_than_sixteen_bytes", "3", "4"};
    for (std::size_t k = 0; k < recs.size(); ++k) {
        recs[k].Id = ids[k];
        // The coordinates carry the record's index, so a wrong match shows which position was
        // taken: 32 and 132 belong to index 2.
        recs[k].Latitude = 30 + double(k), recs[k].Longitude = 130 + double(k);
    }
    std::string xml = Xml_Text(recs);
    // Gives the start and end offsets of a position element with its line end. The lambda searches
    // the text as it is at the time of the call, so offsets have to be fetched again after an
    // erase.
    auto position_of = [&](const std::string& id) {
        const std::size_t from = xml.find("<jps:GM_Point id=\"_p" + id + "\">");
        const std::size_t to = xml.find("</jps:GM_Point>", from) + std::string("</jps:GM_Point>\r\n").size();
        return std::pair{from, to};
    };
    // Position 3 after its record and after record 4; positions 1, the
    // long one and 3 again, with other coordinates, at the end.
    const auto [from, to] = position_of("3");
    // The copy has to be made before the erase, because afterwards position 3 can no longer be
    // found in the text.
    const std::string third = xml.substr(from, to - from);
    xml.erase(from, to - from);
    std::string later;
    for (const std::string& id : {ids[0], ids[1], ids[2]}) {
        std::string again = third;
        // Position 3 is out of the text by now, so its copy serves for the third id; the other two
        // are still found in place.
        if (id != ids[2]) {
            const auto [f, t] = position_of(id);
            again = xml.substr(f, t - f);
        }
        // The tag has 27 characters, so 29 takes in the first two of the coordinate as well and
        // puts a 9 in their stead. The repeated position thus differs from the first one with that
        // id.
        again.replace(again.find("<DirectPosition.coordinate>"), 29, "<DirectPosition.coordinate>9");
        later += again;
    }
    // The unchanged position 3 goes in ahead of its altered copy, which makes it the first of its
    // id although it follows the records.
    xml.insert(xml.rfind("</ksj:Dataset>"), third + later);
    Write_File(dir.path + "/L01-05_13.xml", xml);

    LandPrice_Points read;
    const std::vector<LandPrice_Point>& points = read.Points;
    std::string problem;
    ASSERT_TRUE(Read_LandPrice_File(dir.path + "/L01-05_13.xml", "L01", read, nullptr, problem));
    ASSERT_EQ(points.size(), 4u);
    for (std::size_t k = 0; k < points.size(); ++k) {
        EXPECT_DOUBLE_EQ(points[k].Latitude, 30 + double(k)) << k;
        EXPECT_DOUBLE_EQ(points[k].Longitude, 130 + double(k)) << k;
    }
}

// The same over files of many positions sharing few ids: records that
// name the positions in their order, with jumps back and forth, ids met
// again later or earlier, and ids no position has (seeded, so that a
// failure repeats).
TEST(LandPriceReader, RecordsInAndOutOfThePositionsOrder) {
    df_test::Temp_Dir dir;
    const std::vector<std::string> ids = {"1", "2", "3", "4", "5", "6", "7", "8", "a_position_id_longer_than_sixteen_bytes"};
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        // The standard fixes the numbers mt19937 gives for a seed, and they are reduced with %
        // instead of a library distribution, whose results may differ between platforms.
        std::mt19937 random(seed);
        // Positions of ids drawn from the first few ids (more of them in
        // later rounds: fewer repeats).
        std::vector<Record> positions(40);
        for (std::size_t j = 0; j < positions.size(); ++j) {
            // Round 1 draws from 3 ids and round 7 from all 9; the minimum keeps round 8 from
            // reaching past the list. With 40 positions over at most 9 ids, repeats are certain in
            // every round.
            positions[j].Id = ids[random() % std::min<std::size_t>(ids.size(), 2 + seed)];
            positions[j].Latitude = 30 + double(j), positions[j].Longitude = 130 + double(j);
        }
        std::vector<Record> records;
        // The walk steps through the positions in order and wraps round, as 60 records are more
        // than 40 positions. On average one draw in eight jumps to a random position and goes on
        // from there, and one in eight keeps its place but names an id that no position has.
        for (std::size_t j = 0; records.size() < 60; j = (j + 1) % positions.size()) {
            const uint32_t pick = random() % 8;
            if (pick == 0) j = random() % positions.size();
            Record r = positions[j];
            if (pick == 1) r.Id = "none";
            records.push_back(r);
        }
        // Xml_Text writes a position for each record it is given, so the file is joined from two
        // texts: the head and positions of the first, then the records and the end of the second.
        // The records' own positions are thereby left out.
        const std::string with_positions = Xml_Text(positions), with_records = Xml_Text(records);
        const std::string xml = with_positions.substr(0, with_positions.find("<ksj:DA01")) +
                                with_records.substr(with_records.find("<ksj:DA01"));
        Write_File(dir.path + "/L01-05_13.xml", xml);

        LandPrice_Points read;
        const std::vector<LandPrice_Point>& points = read.Points;
        std::string problem;
        ASSERT_TRUE(Read_LandPrice_File(dir.path + "/L01-05_13.xml", "L01", read, nullptr, problem)) << problem;
        ASSERT_EQ(points.size(), records.size());
        for (std::size_t k = 0; k < records.size(); ++k) {
            // The expected answer comes from a plain search from the front. If positions 4 and 17
            // share an id, records copied from either one must get 34 and 134.
            const auto first = std::find_if(positions.begin(), positions.end(),
                                            [&](const Record& p) { return p.Id == records[k].Id; });
            // -1 stands for an id without a position, for which both coordinates have to be 0.
            const double j = first == positions.end() ? -1 : double(first - positions.begin());
            // Exact comparison is right here, since small whole numbers have an exact double.
            EXPECT_EQ(points[k].Latitude, j < 0 ? 0 : 30 + j) << seed << ": " << k;
            EXPECT_EQ(points[k].Longitude, j < 0 ? 0 : 130 + j) << seed << ": " << k;
        }
    }
}

TEST(LandPriceReader, LineEndsAndL02Tags) {
    df_test::Temp_Dir dir;
    Record a;
    a.Id = "1";
    a.Price = "5000";
    a.Address = "大阪府大阪市";
    for (const char* eol : {"\n", "\r", "\r\n"}) {
        // The text starts with a UTF-8 byte order mark, and a lone carriage return is tried as a
        // line end too.
        Write_File(dir.path + "/L02-10_27.xml", "\xEF\xBB\xBF" + Xml_Text({a}, false, eol));
        LandPrice_Points read;
        std::vector<LandPrice_Point>& points = read.Points;
        std::string problem;
        ASSERT_TRUE(Read_LandPrice_File(dir.path + "/L02-10_27.xml", "L02", read, nullptr, problem));
        ASSERT_EQ(points.size(), 1u);
        EXPECT_EQ(points[0].Price, 5000);
        EXPECT_EQ(points[0].Address, "大阪府大阪市");
        // L01's records are not read as L02's.
        points.clear();
        // A file without records of the wanted kind is read successfully and adds nothing; it is
        // not an error.
        ASSERT_TRUE(Read_LandPrice_File(dir.path + "/L02-10_27.xml", "L01", read, nullptr, problem));
        EXPECT_TRUE(points.empty());
    }
}

TEST(LandPriceReader, FilesCutAnywhereAreRefusedAndAddNoPoints) {
    df_test::Temp_Dir dir;
    Record a, b;
    a.Id = "1", b.Id = "2";
    const std::string xml = Xml_Text({a, b});
    // Cut anywhere before the root element closes (after every element and
    // at every seventh byte), between two records and inside one: refused
    // with the readers' message, the points as they were.
    LandPrice_Points read;
    std::vector<LandPrice_Point>& points = read.Points;
    // One point is there beforehand, so a refused read has to take back what it added without
    // clearing what earlier files left.
    points.resize(1);
    std::string problem;
    // The end of the root's closing tag. What follows it is not needed for a complete file, so the
    // cuts stop before this length.
    const std::size_t whole = xml.rfind("</ksj:Dataset>") + std::string("</ksj:Dataset>").size();
    for (std::size_t n = 0; n < whole; ++n) {
        // The test for n > 0 comes first because n - 1 would wrap round at 0. The empty file is
        // still tried, as 0 is a multiple of 7.
        if (n > 0 && xml.compare(n - 1, 1, ">") != 0 && n % 7 != 0) continue;
        Write_File(dir.path + "/cut.xml", xml.substr(0, n));
        EXPECT_FALSE(Read_LandPrice_File(dir.path + "/cut.xml", "L01", read, nullptr, problem)) << n;
        EXPECT_EQ(points.size(), 1u) << n;
        // rfind with position 0 can match only at the start, so the message has to begin with the
        // file name, without its folder.
        EXPECT_EQ(problem.rfind("cut.xml", 0), 0u) << n << ": " << problem;
        EXPECT_NE(problem.find("途中までしかありません"), std::string::npos) << n << ": " << problem;
    }
    Write_File(dir.path + "/cut.xml", xml);
    ASSERT_TRUE(Read_LandPrice_File(dir.path + "/cut.xml", "L01", read, nullptr, problem)) << problem;
    // The same table is still usable after the many refusals: the point from before plus the two
    // records.
    EXPECT_EQ(points.size(), 3u);
    EXPECT_FALSE(Read_LandPrice_File(dir.path + "/none.xml", "L01", read, nullptr, problem));
    EXPECT_NE(problem.find("none.xml"), std::string::npos);
}

TEST(LandPriceCsv, TheWritersExampleLines) {
    df_test::Temp_Dir dir;
    Record a, b, c;
    a.Id = "1", a.Address = "東京都千代田区1", a.Price = "1000", a.Admin_Code = "13101";
    b.Id = "2", b.Address = "東京都中央区2", b.Price = "2000", b.Admin_Code = "13102", b.Latitude = 35.5;
    Write_File(dir.path + "/L01-05_13.xml", Xml_Text({a, b}));
    a.Price = "1100";
    c.Id = "3", c.Address = "東京都港区3", c.Price = "3000", c.Admin_Code = "13103", c.Latitude = 35.25;
    Write_File(dir.path + "/L01-06_13.xml", Xml_Text({a, c}));

    Conversion run(dir.path, "L01", {13}, {2005, 2006});
    LandPrice_Columns cols;
    cols.Change = true;
    int32_t series = 0;
    const std::vector<std::string> lines = Build_LandPrice_Lines(run.Files, run.Points, "L01", cols, &series);
    // Four points make three series, because the point of 千代田区 is found in both years and shares
    // one row.
    EXPECT_EQ(series, 3);
    // The number in brackets is the row's own, counted from 0. A year without a point leaves its
    // cell empty, and so does a change that lacks one of its two prices: 1000 and 1100 give 100,
    // while 2000 alone gives nothing.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "MAP,", "COMMENT,国土数値情報地価公示データ", "MISSING,ON",
                         "TITLE,緯度,経度,2005年公示価格,2006年公示価格,2005-2006年地価変動額",
                         "UNIT,度,度,円／㎡,円／㎡,円／㎡",
                         "東京都千代田区1(0),35,139,1000,1100,100",
                         "東京都中央区2(1),35.5,139,2000,,",
                         "東京都港区3(2),35.25,139,,3000,",
                     }));
}

TEST(LandPriceCsv, ColumnGroupsInTheirOrder) {
    df_test::Temp_Dir dir;
    Record a;
    a.Id = "1";
    a.Price = "1000";
    Write_File(dir.path + "/L01-05_13.xml", Xml_Text({a}));
    a.Price = "1500";
    a.Sewerage = "true";
    Write_File(dir.path + "/L01-06_13.xml", Xml_Text({a}));
    Conversion run(dir.path, "L01", {13}, {2005, 2006});
    LandPrice_Columns all;
    // PLP, the price columns, is not in the list because it is on by default; further down it has
    // to be switched off.
    all.AAC = all.AC1 = all.PU1 = all.BS1 = all.WAF = all.GAF = all.SEF = all.RCL = all.BC1 = all.FR1 = all.Ds1 =
        all.Change = all.ChangeRate = true;
    const std::vector<std::string> lines = Build_LandPrice_Lines(run.Files, run.Points, "L01", all);
    // Columns go group by group with the years side by side within each group. The change and its
    // rate have one column for each pair of neighbouring years, so two years give one of each.
    EXPECT_EQ(lines[3],
              "TITLE,緯度,経度,2005年公示価格,2006年公示価格,2005-2006年地価変動額,2005-2006年地価変動率,"
              "2005年用途地域,2006年用途地域,2005年用途地域2,2006年用途地域2,2005年建ぺい率,2006年建ぺい率,"
              "2005年容積率,2006年容積率,2005行政コード,2006行政コード,2005年利用現況,2006年利用現況,2005年地積,"
              "2006年地積,2005年建物構造,2006年建物構造,2005年駅からの距離,2006年駅からの距離,"
              "2005年水道供給施設有無,2006年水道供給施設有無,2005年ガス供給施設有無,2006年ガス供給施設有無,"
              "2005年下水供給施設有無,2006年下水供給施設有無");
    EXPECT_EQ(lines[4],
              "UNIT,度,度,円／㎡,円／㎡,円／㎡,％,CAT,CAT,CAT,CAT,％,％,％,％,CAT,CAT,CAT,CAT,㎡,㎡,CAT,CAT,m,m,CAT,CAT,"
              "CAT,CAT,CAT,CAT");
    // Index 5 is the first row, after five heading lines. The rate is (1500 - 1000) / 1000 = 50
    // per cent, the two empty cells are the second zoning columns, and False, True shows the
    // sewerage changed between the files.
    EXPECT_EQ(lines[5],
              "東京都千代田区1(0),35,139,1000,1500,500,50,商業地域,商業地域,,,80,80,400,400,13101,13101,住宅,住宅,100,"
              "100,W2,W2,500,500,True,True,True,True,False,True");

    // One year: no change columns, whatever is checked.
    Conversion one(dir.path, "L01", {13}, {2006});
    LandPrice_Columns price;
    price.Change = price.ChangeRate = true;
    EXPECT_EQ(Build_LandPrice_Lines(one.Files, one.Points, "L01", price)[3], "TITLE,緯度,経度,2006年公示価格");
    LandPrice_Columns none;
    none.PLP = false;
    // With the price off as well, the name and the two coordinates remain; they do not depend on
    // the chosen columns.
    EXPECT_EQ(Build_LandPrice_Lines(one.Files, one.Points, "L01", none)[5], "東京都千代田区1(0),35,139");
}

TEST(LandPriceCsv, FollowingPointsThroughTheYears) {
    df_test::Temp_Dir dir;
    Record moved, gone, twin1, twin2, zero;
    // The codes fall from 13105 to 13102 in the order of reading, so rows in the order of the file
    // would not pass.
    moved.Id = "1", moved.Address = "A町1", moved.Admin_Code = "13105", moved.Latitude = 35.1;
    gone.Id = "2", gone.Address = "B町2", gone.Admin_Code = "13104", gone.Latitude = 35.2;
    twin1.Id = "3", twin1.Address = "C町3", twin1.Admin_Code = "13103", twin1.Latitude = 35.3;
    zero.Id = "4", zero.Address = "D町4", zero.Admin_Code = "13102", zero.Latitude = 35.4, zero.Price = "0";
    Write_File(dir.path + "/L01-05_13.xml", Xml_Text({moved, gone, twin1, zero}));
    // 2006: the first point renamed at the same place; the second missing;
    // two points match the third; the fourth's previous price was 0.
    moved.Address = "A町1番地";
    twin1.Price = "200";
    twin2 = twin1;
    twin2.Id = "5", twin2.Price = "300", twin2.Latitude = 35.35;
    zero.Price = "100";
    Write_File(dir.path + "/L01-06_13.xml", Xml_Text({moved, twin1, twin2, zero}));
    gone.Price = "7";
    // This point has the address and place of the one from 2005, but another code and no point of
    // 2006 between them. It has to start a row of its own.
    gone.Admin_Code = "13106";
    Write_File(dir.path + "/L01-07_13.xml", Xml_Text({gone}));

    Conversion run(dir.path, "L01", {13}, {2005, 2006, 2007});
    LandPrice_Columns cols;
    cols.ChangeRate = true;
    const std::vector<std::string> lines = Build_LandPrice_Lines(run.Files, run.Points, "L01", cols);
    ASSERT_EQ(lines.size(), 5u + 5u);
    // Rows by administrative code: D (13102), C (13103), B (13104), A
    // (13105), then the point of 2007 that starts a new series (13106).
    EXPECT_EQ(lines[5], "D町4(0),35.4,139,0,100,,,");
    // Of the two points that match, the later one in the file is taken, with its price and its
    // latitude 35.35. The rate is (300 - 100000) / 100000 = -99.7 per cent. The other match makes
    // no row.
    EXPECT_EQ(lines[6], "C町3(1),35.35,139,100000,300,,-99.7,");
    EXPECT_EQ(lines[7], "B町2(2),35.2,139,100000,,,,");
    // The place ties the renamed point to its series, and the row shows the newer address. An
    // unchanged price gives a rate of 0, which is not the same as an empty cell.
    EXPECT_EQ(lines[8], "A町1番地(3),35.1,139,100000,100000,,0,");
    EXPECT_EQ(lines[9], "B町2(4),35.2,139,,,7,,");
}

TEST(LandPriceCsv, CommasAndQuotesStayInTheirCells) {
    df_test::Temp_Dir dir;
    Record a;
    a.Id = "1";
    a.Address = "東京都\"港区\",1";
    a.Use = "住宅,店舗";
    Write_File(dir.path + "/L01-05_13.xml", Xml_Text({a}));
    Conversion run(dir.path, "L01", {13}, {2005});
    LandPrice_Columns cols;
    cols.PU1 = true;
    // A cell with a comma is put in quotes, row number included. Straight quotes inside the
    // address become full-width ones, so the only straight quotes left are those around cells.
    EXPECT_EQ(Build_LandPrice_Lines(run.Files, run.Points, "L01", cols)[5],
              "\"東京都＂港区＂,1(0)\",35,139,100000,\"住宅,店舗\"");
}

TEST(LandPriceCsv, ReadBackByTheTaggedReader) {
    // Objects and values read back by the main program's reader, with a map
    // that holds the rows' objects.
    df_test::Temp_Dir dir;
    std::vector<Record> recs;
    for (int k = 0; k < 6; ++k) {
        Record r;
        r.Id = std::to_string(k + 1);
        r.Address = "北海道札幌市" + std::to_string(k);
        // Rising codes keep the rows in the order of the records. Row k therefore gets the number
        // k, on which the object names of the map below rely.
        r.Admin_Code = std::to_string(1100 + k);
        r.Price = std::to_string(1000 * (k + 1));
        // Eighths and sixteenths have short exact decimals and exact doubles, so the coordinates
        // can come back from the text unchanged.
        r.Latitude = 43 + k / 8.0;
        r.Longitude = 141.25 + k / 16.0;
        r.Use = k % 2 ? "住宅" : "店舗";
        recs.push_back(r);
    }
    Write_File(dir.path + "/L01-10_01.xml", Xml_Text(recs));
    // This appends a character and does not add five: 1000 becomes 10005.
    for (Record& r : recs) r.Price += "5";
    Write_File(dir.path + "/L01-11_01.xml", Xml_Text(recs));
    Conversion run(dir.path, "L01", {1}, {2010, 2011});
    LandPrice_Columns cols;
    cols.PU1 = cols.Change = true;
    std::string message;
    const std::string out = dir.path + "/out.csv";
    ASSERT_TRUE(Write_LandPrice_CSV(run.Files, run.Points, "L01", cols, out, message)) << message;

    std::string text;
    ASSERT_TRUE(Decode_Text_File_Bytes(Read_File(out), text));
    EXPECT_NE(text.find("\r\n"), std::string::npos);
    tagged_test::Scripted_Host host;
    Map_Data map;
    Clear_MapData(map);
    Add_ObjectKind(map, "地価", Shape_Point, -1);
    // The names have to equal the first cells of the CSV, row number included, for the rows to
    // find their objects.
    for (int k = 0; k < 6; ++k)
        Add_PointObject(map, 0, "北海道札幌市" + std::to_string(k) + "(" + std::to_string(k) + ")", "", float(k), 0);
    host.Maps["LANDPRICE"] = map;
    // The CSV's MAP line names no map, so the host is given both a map and an answer for its
    // dialog.
    host.Dialog_Answer = "/maps/landprice.mpf";
    Tagged_Line_Reader lines(text);
    // The delimiter is worked out from the same line reader before the data is read, and the
    // result is handed on to the read.
    const int16_t kind = Detect_Tagged_Delimiter(lines);
    Attribute_Data ad;
    Map_Data read_map;
    Tagged_Read_Result result;
    ASSERT_TRUE(Read_Tagged_Data(lines, kind, ad, read_map, host.Host, result)) << result.Problems;
    EXPECT_EQ(result.Problems, "");
    ASSERT_EQ(ad.Layers[0].Object_Num, 6);
    // Two coordinates, two prices, one change and two uses. The item numbers below follow that
    // order: 0 and 1, 2 and 3, 4, then 5 and 6.
    ASSERT_EQ(ad.Layers[0].Item_Num, 2 + 2 + 1 + 2);
    EXPECT_EQ(Get_Data_Title(ad, 2, 0), "2010年公示価格");
    EXPECT_EQ(Get_Data_Title(ad, 4, 0), "2010-2011年地価変動額");
    // The CAT in the UNIT line makes the column one of categories and not of numbers.
    EXPECT_EQ(Get_Data_Kind(ad, 5, 0), Data_Category);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(Get_LayerObject_StoredName(ad, k, 0), "北海道札幌市" + std::to_string(k) + "(" + std::to_string(k) + ")");
        EXPECT_DOUBLE_EQ(Get_Data_Value(ad, 0, k, 0), 43 + k / 8.0);
        EXPECT_DOUBLE_EQ(Get_Data_Value(ad, 1, k, 0), 141.25 + k / 16.0);
        EXPECT_EQ(Get_Data_Value(ad, 2, k, 0), 1000 * (k + 1));
        EXPECT_EQ(Get_Data_Value(ad, 3, k, 0), 10000 * (k + 1) + 5);
        // The second price less the first: for k = 2, 30005 - 3000 = 27005.
        EXPECT_EQ(Get_Data_Value(ad, 4, k, 0), 9000 * (k + 1) + 5);
        EXPECT_EQ(Get_Data_CategoryName(ad, 5, k, 0), k % 2 ? "住宅" : "店舗");
    }
}

// An address Shift_JIS cannot hold ("𠮷" of 𠮷野) is kept: the file is then
// UTF-8 after a byte order mark, and Python reads every line back as it was.
TEST(LandPriceCsv, AddressesBeyondShiftJisAreKeptInUtf8) {
    df_test::Temp_Dir dir;
    Record r;
    r.Id = "1", r.Price = "1000", r.Address = "東京都𠮷野町1", r.Admin_Code = "13101", r.Latitude = 35.5;
    Write_File(dir.path + "/L01-10_13.xml", Xml_Text({r}));
    Conversion run(dir.path, "L01", {13}, {2010});
    std::string message;
    const std::string out = dir.path + "/out.csv";
    ASSERT_TRUE(Write_LandPrice_CSV(run.Files, run.Points, "L01", {}, out, message)) << message;
    EXPECT_EQ(Read_File(out).substr(0, 3), "\xEF\xBB\xBF");
    // The utf-8-sig codec drops the byte order mark. The last line is the single data row, as the
    // heading lines come before it.
    const std::string lines = Run_Command(
        "python3 -c \"import sys; print(open(sys.argv[1], encoding='utf-8-sig').read()"
        ".splitlines()[-1])\" '" +
        out + "'");
    EXPECT_EQ(lines.substr(0, lines.find(',')), "東京都𠮷野町1(0)") << lines;
}

TEST(LandPriceCsv, WritesWholeFilesOnly) {
    df_test::Temp_Dir dir;
    Record a;
    a.Id = "1";
    Write_File(dir.path + "/L01-05_13.xml", Xml_Text({a}));
    Conversion run(dir.path, "L01", {13}, {2005});
    const std::string out = dir.path + "/sub/out.csv";
    std::string message;
    // The folder sub does not exist yet, so the write has to fail and say why.
    EXPECT_FALSE(Write_LandPrice_CSV(run.Files, run.Points, "L01", {}, out, message));
    EXPECT_FALSE(message.empty());
    // An existing file is replaced whole.
    ::mkdir((dir.path + "/sub").c_str(), 0755);
    Write_File(out, std::string(100000, 'x'));
    EXPECT_TRUE(Write_LandPrice_CSV(run.Files, run.Points, "L01", {}, out, message));
    // The text starts at the first byte here, with no byte order mark, unlike the UTF-8 file
    // above.
    EXPECT_EQ(Read_File(out).substr(0, 6), "MAP,\r\n");
}

// The files laid out otherwise (whitespace dropped or indented, attributes
// in single quotes, start tags over two lines, other prefixes) give the
// same CSV lines.
TEST(LandPriceReader, EveryLayoutGivesTheSameLines) {
    df_test::Temp_Dir dir;
    std::vector<Record> recs(3);
    for (int k = 0; k < 3; ++k) {
        recs[std::size_t(k)].Id = std::to_string(k + 1);
        recs[std::size_t(k)].Address = "東京都千代田区" + std::to_string(k);
        recs[std::size_t(k)].Price = std::to_string(100000 + 1000 * k);
        recs[std::size_t(k)].Latitude = 35 + k / 8.0;
    }
    Write_File(dir.path + "/L01-05_13.xml", Xml_Text(recs));
    recs[0].Price = "120000";
    // The second file also uses bare line feeds, so the two files differ in their line ends before
    // any new layout is applied.
    Write_File(dir.path + "/L01-06_13.xml", Xml_Text(recs, true, "\n"));
    LandPrice_Columns all;
    all.AAC = all.AC1 = all.PU1 = all.BS1 = all.WAF = all.GAF = all.SEF = true;
    all.RCL = all.BC1 = all.FR1 = all.Ds1 = all.Change = all.ChangeRate = true;
    xml_layouts::Expect_Same_In_Every_Layout({dir.path + "/L01-05_13.xml", dir.path + "/L01-06_13.xml"}, [&] {
        // The conversion is made inside the function so that each call reads the files afresh, in
        // the layout they have at that time.
        Conversion run(dir.path, "L01", {13}, {2005, 2006});
        std::string joined;
        for (const std::string& l : Build_LandPrice_Lines(run.Files, run.Points, "L01", all)) joined += l + "\n";
        // Three records in two files make six points. With any other number an empty text is
        // returned in place of the lines.
        return run.Points.Points.size() == 6 ? joined : std::string();
    });
}

// 100 MB of records without a line end are read in one pass: all of them,
// in memory that grows with the points, not the line.
TEST(LandPriceReader, AHundredMegabytesWithoutALineEnd) {
    df_test::Temp_Dir dir;
    const std::string path = dir.path + "/L01-05_13.xml";
    Record r;
    r.Id = "1";
    // An empty line end puts the whole file on one line. It is then cut into head, position,
    // record and tail, so that the middle parts can be repeated.
    std::string one = Xml_Text({r}, true, "");
    const std::size_t body = one.find("<jps:GM_Point"), end = one.rfind("</ksj:Dataset>");
    const std::string head = one.substr(0, body), tail = one.substr(end);
    const std::string point = one.substr(body, one.find("<ksj:DA01") - body);
    const std::string record = one.substr(one.find("<ksj:DA01"), end - one.find("<ksj:DA01"));
    std::size_t count = 0;
    {
        std::ofstream out(path, std::ios::binary);
        out << head;
        std::string block;
        for (int i = 0; i < 1000; ++i) block += point + record;
        // Whole blocks of 1000 pairs are written until at least 104857600 bytes are reached, and
        // count follows along. The positions all carry the id 1, so each record has to take the
        // first of them.
        for (std::size_t written = 0; written < (std::size_t(100) << 20); written += block.size(), count += 1000) out << block;
        out << tail;
    }
    // Room for the points (about 400 bytes each with their texts and
    // positions) and 32 MB besides: not for the 100 MB line.
    EXPECT_TRUE(memory_limit::Within((uint64_t(32) << 20) + 400 * count, [&] {
        LandPrice_Points read;
        std::vector<LandPrice_Point>& points = read.Points;
        // Reserving keeps the vector from growing by moving, when the old and the new array would
        // exist together and use up the allowance.
        points.reserve(count);
        std::string problem;
        // The size is compared first, so back() is not reached on an empty table. The last point
        // shows that the reading was still right at the end of the long line.
        return Read_LandPrice_File(path, "L01", read, nullptr, problem) && points.size() == count &&
               points.back().Price == 100000 && points.back().Latitude == 35.0;
    }));
    // Zeros after a valid header (3 GB, sparse) are refused at once.
    ASSERT_TRUE(memory_limit::Sparse_File(path, head, uint64_t(3) << 30));
    // With 64 MB allowed, the file cannot be loaded before it is judged. The message is the one
    // for unreadable XML, not the one for a file cut short.
    EXPECT_TRUE(memory_limit::Within(uint64_t(64) << 20, [&] {
        LandPrice_Points read;
        std::string problem;
        return !Read_LandPrice_File(path, "L01", read, nullptr, problem) && read.Points.empty() &&
               problem.find("XMLとして読めません") != std::string::npos;
    }));
}
