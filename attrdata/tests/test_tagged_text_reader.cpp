/*
 * Checks the reader of tagged text tables from the splitting of lines up to finished attribute
 * data. The first tests drive Tagged_Line_Reader and Detect_Tagged_Delimiter alone; the later ones
 * hand a whole text to Read_Run, which reads it against scripted maps and a scripted dialog, and
 * then look at the data built, the map, the problem list and the warnings. Rows are found through
 * the layer's First_Object, because the objects of all layers share one array. Warnings go to the
 * host, while Problems and Failure are in the result, so a test has to look in the right place for
 * each message.
 */
#include <gtest/gtest.h>
#include <filesystem>

#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "attrdata/accessors.h"
#include "attrdata/tagged_text_reader.h"
#include "common/text_file.h"
#include "common/text_split.h"
#include "mapdata/dates.h"
#include "tagged_fixture.h"
#include "test_data_file_fixture.h"

using namespace tagged_test;

namespace {

// Reads from the reader's present place to its end, so a second call gives no lines unless the
// reader is rewound in between.
std::vector<std::string> Lines_of(Tagged_Line_Reader& r) {
    std::vector<std::string> out;
    while (!r.At_End()) out.push_back(r.Next_Line());
    return out;
}

std::vector<std::string> All_Lines(const std::string& text) {
    Tagged_Line_Reader r(text);
    return Lines_of(r);
}

// A reader of the text handed over by a source in pieces of `piece` bytes
// (empty pieces between them, as a source may give).
Tagged_Line_Reader Reader_in_Pieces(const std::string& text, std::size_t piece) {
    // The lambdas below copy what they capture and outlive this function. Shared pointers let all
    // the copies work on one read position, while the text itself is copied into them.
    auto at = std::make_shared<std::size_t>(0);
    auto empty = std::make_shared<bool>(false);
    Tagged_Line_Reader::Source source;
    source.Next = [=](std::string& out, std::string&) {
        // Only false means the end of the text. The check comes before the switch of the flag, so
        // asking again at the end changes nothing.
        if (*at >= text.size()) return false;
        *empty = !*empty;
        // Calls alternate between an empty piece and a filled one, beginning with an empty one. A
        // reader that took an empty piece for the end would lose the rest of the text.
        if (*empty) return true;
        // The append stops at the end of the text by itself, but the position still moves on by
        // the full piece and may run past the end.
        out.append(text, *at, piece);
        *at += piece;
        return true;
    };
    source.Rewind = [=] { *at = 0; };
    // The position is held down to the size: with 5 bytes in pieces of 2 it counts 2, 4, 6, and 5
    // is reported.
    source.Position = [=] { return std::min(*at, text.size()); };
    source.Size = text.size();
    return Tagged_Line_Reader(std::move(source));
}

// The row number counts within its layer, so the layer's first index is added to reach the shared
// array.
std::string Row_Name(const Attribute_Data& ad, int32_t row, int32_t layer) {
    return ad.Layer_Objects[ad.Layers[layer].First_Object + row].Name;
}

}  // namespace

// ---- lines and separators -------------------------------------------------------------

TEST(TaggedLines, LineEnds) {
    // Line ends may be CR LF, CR or LF, mixed in one text. A line end inside a properly quoted
    // cell belongs to the cell, whereas a stray or unclosed quote must not pull the following
    // lines into its own.
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"CR LF, last line open", "a\r\nb", {"a", "b"}},
        {"CR alone", "a\rb\r", {"a", "b"}},
        {"LF alone (Linux clipboard)", "a\nb\n", {"a", "b"}},
        {"LF inside a CR LF text stays in its line", "TITLE\t\"x\ny\"\r\nb\r\n", {"TITLE\t\"x\ny\"", "b"}},
        {"quoted cell with LF in an LF text", "TITLE,\"x\ny\",z\nb\n", {"TITLE,\"x\ny\",z", "b"}},
        {"stray quote does not swallow lines", "a\"b\nc\"d\n", {"a\"b", "c\"d"}},
        {"doubled quotes inside a quoted cell with LF",
         "TITLE,\"x \"\"y\"\"\nz\",w\nb\n",
         {"TITLE,\"x \"\"y\"\"\nz\",w", "b"}},
        {"unclosed quote after doubled quotes", "a,\"x\"\"\nb\n", {"a,\"x\"\"", "b"}},
        {"empty lines are lines of their own", "\n\na\n", {"", "", "a"}},
        {"CR LF header lines, LF data lines", "MAP,j\r\nTITLE,v\r\nA0,1\nA1,2\n", {"MAP,j", "TITLE,v", "A0,1", "A1,2"}},
        {"every line end in one text", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"CR LF inside a quoted cell", "TITLE,\"x\r\ny\",z\r\nb\n", {"TITLE,\"x\r\ny\",z", "b"}},
    };
    for (const Case& c : cases) EXPECT_EQ(All_Lines(c.text), c.lines) << c.name;
    // The same texts after a first line grown by 1 to 17 bytes, so that the
    // line ends and quotes fall at every place of the eight-byte steps.
    for (const Case& c : cases)
        for (std::size_t k = 1; k <= 17; ++k) {
            // Only the first expected line changes, as the added bytes stand before everything
            // else. For the text with two empty lines at its start, the first of them becomes the
            // run of x.
            std::vector<std::string> lines = c.lines;
            lines[0].insert(0, std::string(k, 'x'));
            EXPECT_EQ(All_Lines(std::string(k, 'x') + c.text), lines) << c.name << " +" << k;
        }
    // Handed over in pieces of every size, the lines are those of the whole
    // text, and again after a rewind.
    for (const Case& c : cases)
        for (std::size_t piece = 1; piece <= c.text.size() + 1; ++piece) {
            // Pieces of one byte part each CR from its LF and each doubled quote from its partner.
            // The largest size, one more than the text, gives the whole text in one piece.
            Tagged_Line_Reader r = Reader_in_Pieces(c.text, piece);
            EXPECT_EQ(Lines_of(r), c.lines) << c.name << " in pieces of " << piece;
            // The first pass has used up the source, so this also checks that the reader drops
            // what it remembers of that pass.
            r.Rewind();
            EXPECT_EQ(Lines_of(r), c.lines) << c.name << " in pieces of " << piece << ", rewound";
        }
}

// The first line that contains a separator decides, and a tab there counts before a comma. Lines
// without one are passed over, and -1 says that none was found in the text.
TEST(TaggedLines, SeparatorDetection) {
    struct Case {
        const char* name;
        std::string text;
        int16_t kind;
    };
    const std::vector<Case> cases = {
        {"tab", "MAP\tjapan\r\nA0\t1\r\n", Delimiter_Tab},
        {"comma", "MAP,japan\r\nA0,1\r\n", Delimiter_Comma},
        {"blank", "MAP japan\r\nA0 1\r\n", Delimiter_Space},
        {"tab wins over comma in the same line", "MAP\tja,pan\r\n", Delimiter_Tab},
        {"empty lines and a word alone are passed over", "\r\n\r\nMAP\r\nA0,1\r\n", Delimiter_Comma},
        {"no separator at all", "MAP\r\nEND\r\n", -1},
    };
    for (const Case& c : cases) {
        Tagged_Line_Reader r(c.text);
        EXPECT_EQ(Detect_Tagged_Delimiter(r), c.kind) << c.name;
        // Detection reads ahead but must leave the reader at the start. The same reader is
        // afterwards used to read the data, which would otherwise lack its first lines.
        EXPECT_EQ(r.Position(), 0u) << c.name;
    }
}

// ---- the main road ---------------------------------------------------------------------

TEST(TaggedReader, CommaTableBecomesOneAreaLayer) {
    // One plain table that touches the usual cell forms: a quoted number with a thousands comma, a
    // percentage, a category column, a text column and a quoted comma. The columns get their kinds
    // from the UNIT row, where CAT and STR are marks and other words are units.
    Read_Run run;
    ASSERT_TRUE(
        run.Read("MAP,japan\r\nTITLE,人口,種別,備考\r\nUNIT,人,CAT,STR\r\n"
                 "A0,\"1,200\",b,x\r\nA1,50%,a,y\r\nA2,7,b,\"z, w\"\r\n"))
        << run.host.All_Warnings();
    const Attribute_Data& ad = run.ad;
    ASSERT_EQ(ad.Data_Info.Layer_Num, 1);
    EXPECT_EQ(ad.Layers[0].Shape, Layer_Area);
    EXPECT_EQ(ad.Layers[0].Object_Num, 3);
    ASSERT_EQ(ad.Layers[0].Item_Num, 3);
    // The data keep the bare map name, whereas the result keeps the full path with folder and
    // extension that was used to find the file.
    EXPECT_EQ(ad.Data_Info.Map_File, "japan");
    EXPECT_EQ(run.result.Map_Path, "/maps/japan.MPF");
    EXPECT_EQ(Get_Data_Title(ad, 0, 0), "人口");
    // The comma in "1,200" is dropped, and so is the sign of "50%" in the next row, which reads as
    // 50 and not as 0.5.
    EXPECT_EQ(Get_Data_Value(ad, 0, 0, 0), 1200);
    EXPECT_EQ(Get_Data_Value(ad, 0, 1, 0), 50);
    EXPECT_EQ(Get_Data_Kind(ad, 1, 0), Data_Category);
    // A category cell is read back by its name, whatever number the category has been given.
    EXPECT_EQ(Get_Data_CategoryName(ad, 1, 2, 0), "b");
    EXPECT_EQ(Get_Data_Kind(ad, 2, 0), Data_String);
    EXPECT_EQ(Get_Data_String(ad, 2, 2, 0), "z, w");
    EXPECT_EQ(Row_Name(ad, 1, 0), "A1");
    EXPECT_EQ(ad.Layer_Objects[ad.Layers[0].First_Object + 2].Object_Number, 2);
    EXPECT_TRUE(run.result.Problems.empty());
    EXPECT_TRUE(Check_Attribute_Data(ad).empty());
}

TEST(TaggedReader, MixedLineEndsLoseNoRowsAndLongNumbersKeepTheirValue) {
    // A spreadsheet's header lines end in CR LF, the appended rows in LF.
    const std::string big = "1" + std::string(85, '0');
    Read_Run run;
    ASSERT_TRUE(run.Read("MAP,japan\r\nTITLE,v,w\r\nUNIT,人,人\r\nA0,1," + big + "\nA1,2,3\nA2,3,4\n"))
        << run.host.All_Warnings();
    // The row A0 is the first that ends in LF alone. If that LF did not end the line, A1 and A2
    // would be swallowed into it and the count would be 1.
    EXPECT_EQ(run.ad.Layers[0].Object_Num, 3);
    EXPECT_EQ(run.ad.Layers[0].Item_Num, 2);
    EXPECT_EQ(Get_Data_Value(run.ad, 0, 2, 0), 3);
    // The cell has 86 digits, a 1 and 85 zeros, far more than an integer type holds. It has to
    // give exactly the same double as the literal.
    EXPECT_EQ(Get_Data_Value(run.ad, 1, 0, 0), 1e85);
    EXPECT_TRUE(run.result.Problems.empty()) << run.result.Problems;
}

TEST(TaggedReader, CellsOfVeryLongLinesKeepTheirText) {
    // Cells are kept by their place in a line up to 64 KB into it; a cell
    // longer than that, and the cells behind it, are kept as copies.
    const std::string long_text(70000, 'x');
    // With "A1," before it this cell starts at byte 3 and ends at 65537, just past 64 KB (65536).
    // It is shorter than the limit itself, but the cell "z" behind it starts beyond the limit.
    const std::string mid_text(65534, 'y');
    Read_Run run;
    ASSERT_TRUE(run.Read("MAP,japan\r\nTITLE,s,t,v\r\nUNIT,STR,STR,人\r\nA0," + long_text + ",after,5\r\nA1," +
                         mid_text + ",z,6\r\nA2,short,w,7\r\n"))
        << run.host.All_Warnings();
    ASSERT_EQ(run.ad.Layers[0].Item_Num, 3);
    EXPECT_EQ(Get_Data_String(run.ad, 0, 0, 0), long_text);
    // The cells behind a long one are the likely ones to go wrong, since their places in the line
    // no longer fit the short form.
    EXPECT_EQ(Get_Data_String(run.ad, 1, 0, 0), "after");
    EXPECT_EQ(Get_Data_Value(run.ad, 2, 0, 0), 5);
    EXPECT_EQ(Get_Data_String(run.ad, 0, 1, 0), mid_text);
    EXPECT_EQ(Get_Data_String(run.ad, 1, 1, 0), "z");
    EXPECT_EQ(Get_Data_Value(run.ad, 2, 1, 0), 6);
    // A normal row after the long ones shows that the reader goes back to keeping places without
    // mixing up the rows.
    EXPECT_EQ(Get_Data_String(run.ad, 0, 2, 0), "short");
    EXPECT_EQ(Get_Data_Value(run.ad, 2, 2, 0), 7);
}

// Spellings of the MAP line that must lead to the same map. A name without an extension gets .MPF,
// a given extension keeps its case, and a name with a folder of its own is not put under the
// default folder.
TEST(TaggedReader, TagForms) {
    struct Case {
        const char* name;
        std::string text;
        std::string map_read;  // the path the map was asked for
    };
    const std::vector<Case> cases = {
        {"lower-case tags", "map\tjapan\r\ntitle\tv\r\nA0\t1\r\nA1\t2\r\n", "/maps/japan.MPF"},
        {"MAP and name in one CSV cell, rest of the line dropped", "MAP japan,ignored,x\r\nTITLE,v\r\nA0,1\r\nA1,2\r\n",
         "/maps/japan.MPF"},
        {"MAP and name in one tab cell", "MAP japan\tjunk\r\nTITLE\tv\r\nA0\t1\r\nA1\t2\r\n", "/maps/japan.MPF"},
        {"extension given", "MAP,japan.mpf\r\nA0,1\r\nA1,2\r\n", "/maps/japan.mpf"},
        {"Windows folder in the name", "MAP,sub\\japan.MPF\r\nA0,1\r\nA1,2\r\n", "sub/japan.MPF"},
        {"blank-separated text", "MAP japan\r\nTITLE v\r\nA0 1\r\nA1 2\r\n", "/maps/japan.MPF"},
    };
    for (const Case& c : cases) {
        Read_Run run;
        EXPECT_TRUE(run.Read(c.text)) << c.name << "\n" << run.host.All_Warnings();
        // The next line reads the first entry, so an empty list has to end the test here.
        ASSERT_FALSE(run.host.Map_Reads.empty()) << c.name;
        EXPECT_EQ(run.host.Map_Reads[0], c.map_read) << c.name;
        EXPECT_EQ(run.ad.Layers[0].Object_Num, 2) << c.name;
    }
}

// The MISSING switch is looked at when a layer ends, not when its rows are read, so a line after
// the rows still changes how their empty cells count. Only the word ON, in any case, switches it
// on.
TEST(TaggedReader, MissingSwitchTiming) {
    struct Case {
        const char* name;
        std::string text;
        bool missing;
    };
    const std::string rows = "A0,1\r\nA1,\r\nA2,3\r\n";
    const std::vector<Case> cases = {
        {"no MISSING: empty reads 0", "MAP,japan\r\n" + rows, false},
        {"MISSING ON before the rows", "MAP,japan\r\nMISSING,ON\r\n" + rows, true},
        {"MISSING on (any case) after the rows, before the layer ends", "MAP,japan\r\n" + rows + "missing,on\r\n",
         true},
        {"MISSING ON then MISSING OFF before the end", "MAP,japan\r\nMISSING,ON\r\n" + rows + "MISSING,OFF\r\n", false},
        {"MISSING with any other word", "MAP,japan\r\nMISSING,yes\r\n" + rows, false},
    };
    for (const Case& c : cases) {
        Read_Run run;
        ASSERT_TRUE(run.Read(c.text)) << c.name << run.host.All_Warnings();
        // Row 1 is A1, whose only value is empty.
        EXPECT_EQ(Check_Missing_Value(run.ad, 0, 1, 0), c.missing) << c.name;
        if (!c.missing) {
            EXPECT_EQ(Get_Data_Value(run.ad, 0, 1, 0), 0) << c.name;
        }
    }
    // The switch in force at a layer's end applies to that layer only.
    Read_Run run;
    // Layer a ends at the line "LAYER,b" with the switch on. Layer b ends with the text, after
    // MISSING,OFF, so the same empty cell is missing in the one and 0 in the other.
    ASSERT_TRUE(run.Read("MAP,japan\r\nLAYER,a\r\n" + rows + "MISSING,ON\r\nLAYER,b\r\n" + rows + "MISSING,OFF\r\n"));
    EXPECT_TRUE(Check_Missing_Value(run.ad, 0, 1, 0));
    EXPECT_FALSE(Check_Missing_Value(run.ad, 0, 1, 1));
}

// The rows decide how many items a layer has, not the TITLE line. With four titles and rows of two
// values there are two items; with one title and a row of three values there are three, two of
// them untitled.
TEST(TaggedReader, TitleAndRowWidths) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> titles;
    };
    const std::vector<Case> cases = {
        {"TITLE longer than every row: extra columns give no items",
         "MAP,japan\r\nTITLE,a,b,c,d\r\nA0,1,2\r\nA1,3,4\r\n",
         {"a", "b"}},
        {"row longer than TITLE: extra values give untitled items",
         "MAP,japan\r\nTITLE,a\r\nA0,1,2,3\r\nA1,3,4\r\n",
         {"a", "", ""}},
        {"later TITLE replaces the earlier one", "MAP,japan\r\nTITLE,a\r\nA0,1\r\nTITLE,z\r\nA1,3\r\n", {"z"}},
        {"UNIT before TITLE", "MAP,japan\r\nUNIT,人\r\nTITLE,a\r\nA0,1\r\nA1,3\r\n", {"a"}},
    };
    for (const Case& c : cases) {
        Read_Run run;
        ASSERT_TRUE(run.Read(c.text)) << c.name << run.host.All_Warnings();
        ASSERT_EQ(run.ad.Layers[0].Item_Num, static_cast<int32_t>(c.titles.size())) << c.name;
        for (size_t i = 0; i < c.titles.size(); ++i) EXPECT_EQ(Get_Data_Title(run.ad, i, 0), c.titles[i]) << c.name;
    }
    // Short rows read as empty cells.
    Read_Run run;
    // Row A1 has a value for item a only. The switch is on so that the absent cell shows as
    // missing and can be told from a real 0.
    ASSERT_TRUE(run.Read("MAP,japan\r\nMISSING,ON\r\nTITLE,a,b\r\nA0,1,2\r\nA1,3\r\n"));
    EXPECT_TRUE(Check_Missing_Value(run.ad, 1, 1, 0));
}

TEST(TaggedReader, TitleCellWithLineBreak) {
    Read_Run run;
    ASSERT_TRUE(run.Read("MAP\tjapan\r\nTITLE\t\"人口\n総数\"\r\nA0\t1\r\nA1\t2\r\n"));
    // The line break in a quoted title comes in as LF and is stored as CR LF.
    EXPECT_EQ(Get_Data_Title(run.ad, 0, 0), "人口\r\n総数");
}

TEST(TaggedReader, DuplicateAndUnknownObjects) {
    Read_Run run;
    // A0 stands twice in layer a, which is a repeat, and once in layer b, which is not: names have
    // to be unique within a layer only.
    ASSERT_TRUE(run.Read("MAP,japan\r\nLAYER,a\r\nA0,1\r\nA1,2\r\nA0,9\r\nLAYER,b\r\nA0,5\r\nA1,6\r\n"));
    EXPECT_EQ(run.ad.Layers[0].Object_Num, 2);
    EXPECT_EQ(Get_Data_Value(run.ad, 0, 0, 0), 1);  // the first row counts
    EXPECT_EQ(run.ad.Layers[1].Object_Num, 2);      // the same object in another layer
    EXPECT_EQ(
        run.result.Problems,
        "以下のオブジェクトは同一レイヤ内に複数含まれていました。最初に出てきたものが採用されています。\r\n\r\nA0\r\n");

    std::string text = "MAP,japan\r\nA0,1\r\nA1,1\r\n";
    // Sixty unknown names go past the length of the list, which writes out 50 and gives the rest
    // as a number, here 10. The two valid rows let the read succeed.
    for (int i = 0; i < 60; ++i) text += "X" + std::to_string(i) + ",1\r\n";
    Read_Run many;
    ASSERT_TRUE(many.Read(text));
    std::string expected = "以下のオブジェクトは地図ファイルに含まれていません。\r\n\r\n";
    for (int i = 0; i < 50; ++i) expected += "X" + std::to_string(i) + "\r\n";
    expected += "\r\nほか10オブジェクト\r\n\r\n\r\n";
    EXPECT_EQ(many.result.Problems, expected);

    // Objects given twice are listed the same way.
    text = "MAP,japan\r\nA0,1\r\nA1,1\r\n";
    // One A0 row comes before the loop, so all 53 added here are repeats: 50 are listed and 3 are
    // counted.
    for (int i = 0; i < 53; ++i) text += "A0,1\r\n";
    Read_Run twice;
    ASSERT_TRUE(twice.Read(text));
    expected = "以下のオブジェクトは同一レイヤ内に複数含まれていました。最初に出てきたものが採用されています。\r\n\r\n";
    // The list has a line for each repeated row, not for each name, so A0 appears again and again.
    for (int i = 0; i < 50; ++i) expected += "A0\r\n";
    expected += "\r\nほか3オブジェクト\r\n";
    EXPECT_EQ(twice.result.Problems, expected);
}

// A row that repeats an earlier row's name is taken back whatever line
// follows it: a UNIT or TITLE line (whose cells the row table keeps after
// the row's), another layer, the end of the text, a row with a cell too long
// to be kept as a place in its line; the lines after it read as they are.
TEST(TaggedReader, RepeatedRowsGoWhateverLineFollows) {
    // Longer than the 64 KB up to which a cell is kept by its place, so its row has to give back a
    // copied text as well.
    const std::string long_cell(70000, 'x');
    struct Case {
        const char* what;
        std::string text;
        std::vector<int> objects;    // by layer
        // The values left after the repeat is gone. In the first case A1 reads 2, from its first
        // row, and A2 follows directly with 4; a row only half taken back would shift these
        // values.
        std::vector<double> values;  // item 0 of layer 0, by row
        const char* unit;            // of item 0 of layer 0
    };
    const Case cases[] = {
        {"before UNIT", "MAP,japan\r\nTITLE,v\r\nA0,1\r\nA1,2\r\nA1,3\r\nUNIT,人\r\nA2,4\r\n", {3}, {1, 2, 4}, "人"},
        {"before TITLE", "MAP,japan\r\nA0,1\r\nA0,3\r\nTITLE,v\r\nUNIT,％\r\nA1,5\r\n", {2}, {1, 5}, "％"},
        {"at the end", "MAP,japan\r\nUNIT,人\r\nA0,1\r\nA1,2\r\nA0,9", {2}, {1, 2}, "人"},
        {"before a layer", "MAP,japan\r\nUNIT,人\r\nA0,1\r\nA0,2\r\nLAYER,b\r\nA0,7\r\nA1,8\r\n", {1, 2}, {1}, "人"},
        {"with a long cell",
         "MAP,japan\r\nUNIT,人,STR\r\nA0,1,a\r\nA0,2," + long_cell + "\r\nA1,3,b\r\n",
         {2},
         {1, 3},
         "人"},
    };
    for (const Case& c : cases) {
        Read_Run run;
        ASSERT_TRUE(run.Read(c.text)) << c.what;
        ASSERT_EQ(run.ad.Data_Info.Layer_Num, static_cast<int>(c.objects.size())) << c.what;
        for (std::size_t l = 0; l < c.objects.size(); ++l)
            EXPECT_EQ(run.ad.Layers[l].Object_Num, c.objects[l]) << c.what << " layer " << l;
        for (std::size_t r = 0; r < c.values.size(); ++r)
            EXPECT_EQ(Get_Data_Value(run.ad, 0, static_cast<int>(r), 0), c.values[r]) << c.what << " row " << r;
        // The unit may come from a line directly behind the repeated row, which shows that taking
        // the row back did not take the cells of that line too.
        EXPECT_EQ(Get_Item_Ref(run.ad, 0, 0).Unit, c.unit) << c.what;
        EXPECT_NE(run.result.Problems.find("複数含まれていました"), std::string::npos) << c.what;
    }
    // The long cell's row went; the next row's text is its own.
    Read_Run run;
    // Case 4 is the one with the long cell. Its rows are A0 and A1, so row 1 must show the "b" of
    // A1 and not the text of the row removed before it.
    ASSERT_TRUE(run.Read(cases[4].text));
    EXPECT_EQ(Get_Data_String(run.ad, 1, 1, 0), "b");
}

// Cells of number columns that hold no number read as 0 and are listed;
// full-width numbers are numbers.
TEST(TaggedReader, NonNumericCellsAreListed) {
    Read_Run run;
    ASSERT_TRUE(run.Read("MAP,japan\r\nMISSING,ON\r\nTITLE,人口,面積\r\nA0,不明,１２．５\r\nA1,3,\r\nA2,4,abc\r\n"));
    // A word in a number column reads as 0 even with MISSING on, since only an empty cell counts
    // as missing. That is why the list of problems is needed to tell it from a real 0.
    EXPECT_EQ(Get_Data_Value(run.ad, 0, 0, 0), 0);
    EXPECT_EQ(Get_Data_Value(run.ad, 1, 0, 0), 12.5);
    EXPECT_TRUE(Check_Missing_Value(run.ad, 1, 1, 0));  // empty: missing, not listed
    // Each entry gives the object, the item's title and the cell as written. The empty cell of A1
    // is not among them.
    EXPECT_EQ(run.result.Problems,
              "以下のデータは数値ではないため、0として読み込まれました。\r\n\r\n"
              "A0　人口：不明\r\nA2　面積：abc\r\n\r\n");
    // A column of words is a string item: nothing to list.
    Read_Run words;
    ASSERT_TRUE(words.Read("MAP,japan\r\nTITLE,名前\r\nUNIT,STR\r\nA0,あ\r\nA1,い\r\n"));
    EXPECT_TRUE(words.result.Problems.empty()) << words.result.Problems;
}

TEST(TaggedReader, NamesAreMatchedNormalised) {
    Read_Run run;
    // The map has one form of the character and the data row another. They meet only if both names
    // are normalised before they are compared.
    run.host.Maps["JAPAN"].Object_Data[0].Names[0].Name1 = "島田";
    ASSERT_TRUE(run.Read("MAP,japan\r\n嶋田,1\r\nA1,2\r\n")) << run.host.All_Warnings();
    EXPECT_EQ(run.ad.Layer_Objects[0].Object_Number, 0);
    // The row keeps the name as it was typed; the normalised form serves for the search alone.
    EXPECT_EQ(Row_Name(run.ad, 0, 0), "嶋田");
}

// Texts that must not load, with the warning that has to reach the host. Several pairs differ in
// one detail: a lone object fails only if it is a point, and a missing valid object is worded
// differently when the layer has a name.
TEST(TaggedReader, Failures) {
    struct Case {
        const char* name;
        std::string text;
        std::string message;  // empty: no message of the reader
    };
    const std::vector<Case> cases = {
        {"data rows only", "A0,1\r\nA1,2\r\n", ""},
        {"only a MAP line", "MAP,japan\r\n", "レイヤ「」にはオブジェクトがありません。"},
        {"a single point object", "MAP,japan\r\nP0,1\r\n", "点オブジェクトが一つだけのデータは無効です。"},
        {"no valid object", "MAP,japan\r\nZ0,1\r\nZ1,1\r\n", "データ中に有効なオブジェクトがありません。"},
        {"no valid object in a named layer", "MAP,japan\r\nLAYER,L\r\nZ0,1\r\n",
         "レイヤ「L」には有効なオブジェクトがありません。"},
        {"a layer without data items", "MAP,japan\r\nA0\r\nA1\r\n", "データの含まれていないレイヤがあります。"},
        {"DUMMY without END", "MAP,japan\r\nA0,1\r\nA1,1\r\nDUMMY,A2\r\n",
         "「DUMMY」に対応する「END」が記述されていません。"},
        {"DUMMY_GROUP without END", "MAP,japan\r\nA0,1\r\nA1,1\r\nDUMMY_GROUP,駅\r\n",
         "「DUMMY_GROUP」に対応する「END」が記述されていません。"},
        {"DEFINITION closed by full-width END only", "DEFINITION,\r\nU,1,2\r\nＥＮＤ\r\nMAP,japan\r\n",
         "「DEFINITION」に対応する「END」が記述されていません。"},
        {"DEFINITION after MAP", "MAP,japan\r\nDEFINITION\r\nU,1,2\r\nEND\r\nA0,1\r\nA1,1\r\n",
         "「DEFINITION」は「MAP」より前に記述してください。"},
        {"second movement-subject definition layer",
         "MAP,japan\r\nLAYER,s,TRIP_DEFINITION\r\nS1,1\r\nLAYER,t,trip_definition\r\nS2,1\r\n",
         "移動主体定義レイヤは１つしか設定できません。"},
        {"TIME date rejected", "MAP,japan\r\nTIME,2005,13,1\r\nA0,1\r\nA1,1\r\n", ""},
        {"map named by MAP not found and dialog cancelled", "MAP,nowhere\r\nA0,1\r\n",
         "使用する地図ファイルを指定して下さい。"},
    };
    for (const Case& c : cases) {
        Read_Run run;
        EXPECT_FALSE(run.Read(c.text)) << c.name;
        // An empty message says nothing about warnings; it asks only that the read fails.
        if (!c.message.empty()) {
            EXPECT_TRUE(run.host.Has_Warning(c.message)) << c.name << "\n" << run.host.All_Warnings();
        }
    }
    // Rows only: the reader stops at the first row without asking for a map.
    Read_Run rows_only;
    // No tag comes before the first row, so the text is not taken for tagged data at all. This
    // differs from a TITLE line without MAP, where the reader does ask for a map.
    EXPECT_FALSE(rows_only.Read("A0,1\r\nA1,2\r\n"));
    EXPECT_EQ(rows_only.host.Dialog_Calls, 0);
    EXPECT_TRUE(rows_only.host.Warnings.empty());
}

// Runs the same four texts twice, first with an answer ready for the map dialog and then without.
// The first run must load after one question; the second must fail with a reason that fits the
// text.
TEST(TaggedReader, AsksForTheMapWhenNeeded) {
    struct Case {
        const char* name;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"TITLE and rows without MAP: asked at the first row", "TITLE,v\r\nA0,1\r\nA1,2\r\n"},
        {"LAYER before MAP", "LAYER,a\r\nA0,1\r\nA1,2\r\n"},
        {"MAP without a name", "MAP\r\nTITLE,v\r\nA0,1\r\nA1,2\r\n"},
        {"MAP file not found", "MAP,nowhere\r\nA0,1\r\nA1,2\r\n"},
    };
    for (const Case& c : cases) {
        Read_Run run;
        // The scripted dialog returns this path when asked. A run that does not set it acts as if
        // the user had cancelled.
        run.host.Dialog_Answer = "/elsewhere/Japan.mpf";
        EXPECT_TRUE(run.Read(c.text)) << c.name << run.host.All_Warnings();
        EXPECT_EQ(run.host.Dialog_Calls, 1) << c.name;
        EXPECT_TRUE(run.host.Has_Warning("使用する地図ファイルを指定して下さい。")) << c.name;
        // The name is taken from the chosen file, without folder and extension, and keeps the
        // file's own case, "Japan", even if the MAP line named another map.
        EXPECT_EQ(run.ad.Data_Info.Map_File, "Japan") << c.name;
        EXPECT_EQ(run.result.Map_Path, "/elsewhere/Japan.mpf") << c.name;
    }
    // The question cancelled: the failure names the map file the MAP row
    // names, or the missing MAP row; never the optional TITLE and UNIT rows.
    const std::string advice = "一列目にMAP（地図ファイル名）、TITLE（データ項目名）、UNIT（単位）の行を置いてください。";
    // One entry for each case above, in the same order, so a case added there needs its reason
    // here. The entry for a MAP line without a name is empty: the tag is there, so the text "no
    // MAP row" would be untrue.
    const std::string failures[] = {
        "データにMAPの行がありません。" + advice,
        "データにMAPの行がありません。" + advice,
        "",
        "地図ファイル nowhere.MPF が見つかりません。",
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        Read_Run run;
        EXPECT_FALSE(run.Read(cases[i].text)) << cases[i].name;
        EXPECT_EQ(run.result.Failure, failures[i]) << cases[i].name;
    }
    // A reason the reader gave itself is not followed by guesses.
    Read_Run told;
    // The missing END is already reported as a warning, so Failure stays empty and the user is not
    // given a second, less exact reason.
    EXPECT_FALSE(told.Read("MAP,japan\r\nTITLE,v\r\nA0,1\r\nDUMMY,A1\r\n"));
    EXPECT_TRUE(told.host.Has_Warning("「DUMMY」に対応する「END」が記述されていません。"));
    EXPECT_EQ(told.result.Failure, "");
    // A MAP row naming a map that is there but cannot be read.
    const df_test::Temp_Dir own;
    const std::filesystem::path broken = std::filesystem::path(own.path) / "broken_map";
    std::filesystem::create_directories(broken);
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // the reader opens it.
    std::ofstream(broken / "bad.mpf") << "not a map";
    Read_Run unreadable;
    // The map folder is pointed at the directory just made, where the file exists but holds no
    // map. The reason must then say "could not be read" instead of "not found".
    unreadable.host.Host.MapFile_Folder = broken.string();
    EXPECT_FALSE(unreadable.Read("MAP,bad.mpf\r\nTITLE,v\r\nUNIT,u\r\nA0,1\r\n"));
    EXPECT_EQ(unreadable.result.Failure, "地図ファイル bad.mpf を読み込めませんでした。");
    Read_Run twice;
    // A second MAP line is warned of and passed over. The read goes on with the first map, and the
    // list of map reads shows that the other was not even tried.
    ASSERT_TRUE(twice.Read("MAP,japan\r\nMAP,other\r\nA0,1\r\nA1,2\r\n"));
    EXPECT_TRUE(twice.host.Has_Warning("MAPタグは一カ所しかつけることはできません。"));
    EXPECT_EQ(twice.host.Map_Reads.size(), 1u);
}

// Each way a text fails, with and without its TITLE and UNIT rows: the
// failure names only what made the text fail, and a stop the reader has
// warned of gets nothing more.
TEST(TaggedReader, FailureNamesOnlyWhatMadeTheTextFail) {
    const std::string advice = "一列目にMAP（地図ファイル名）、TITLE（データ項目名）、UNIT（単位）の行を置いてください。";
    const df_test::Temp_Dir own;
    const std::filesystem::path broken = std::filesystem::path(own.path) / "broken_map";
    std::filesystem::create_directories(broken);
    std::ofstream(broken / "bad.mpf") << "not a map";
    struct Case {
        const char* name;
        // The text is put together from the parts map_row, title, unit and body in that order, so
        // title and unit can be left out without touching what makes the text fail.
        std::string map_row;  // before the TITLE and UNIT rows
        std::string body;     // after them
        std::string title, unit;
        // The exact expected reason. Empty is a demand of its own here: the result must then hold
        // no reason at all.
        std::string failure;
        std::string warning;  // empty: none asserted
    };
    const std::vector<Case> cases = {
        {"no MAP row, map question cancelled", "", "A0,1\r\nA1,2\r\n", "TITLE,v\r\n", "UNIT,u\r\n",
         "データにMAPの行がありません。" + advice, ""},
        {"MAP row without a name, question cancelled", "MAP\r\n", "A0,1\r\nA1,2\r\n", "TITLE,v\r\n", "UNIT,u\r\n",
         "", "使用する地図ファイルを指定して下さい。"},
        {"map file not there, question cancelled", "MAP,nowhere\r\n", "A0,1\r\nA1,2\r\n", "TITLE,v\r\n",
         "UNIT,u\r\n", "地図ファイル nowhere.MPF が見つかりません。", ""},
        {"map file unreadable", "MAP,bad.mpf\r\n", "A0,1\r\nA1,2\r\n", "TITLE,v\r\n", "UNIT,u\r\n",
         "地図ファイル bad.mpf を読み込めませんでした。", ""},
        {"no object rows", "MAP,japan\r\n", "", "TITLE,v\r\n", "UNIT,u\r\n", "",
         "レイヤ「」にはオブジェクトがありません。"},
        {"no valid object", "MAP,japan\r\n", "Z0,1\r\nZ1,1\r\n", "TITLE,v\r\n", "UNIT,u\r\n", "",
         "データ中に有効なオブジェクトがありません。"},
        {"no valid object in a named layer", "MAP,japan\r\nLAYER,L\r\n", "Z0,1\r\n", "TITLE,v\r\n", "UNIT,u\r\n", "",
         "レイヤ「L」には有効なオブジェクトがありません。"},
        {"a layer without data items", "MAP,japan\r\n", "A0\r\nA1\r\n", "TITLE\r\n", "UNIT\r\n", "",
         "データの含まれていないレイヤがあります。"},
        {"a single point object", "MAP,japan\r\n", "P0,1\r\n", "TITLE,v\r\n", "UNIT,u\r\n", "",
         "点オブジェクトが一つだけのデータは無効です。"},
        {"DUMMY without END", "MAP,japan\r\n", "A0,1\r\nA1,1\r\nDUMMY,A2\r\n", "TITLE,v\r\n", "UNIT,u\r\n", "",
         "「DUMMY」に対応する「END」が記述されていません。"},
        {"tags without MAP and no rows", "MISSING,ON\r\n", "", "TITLE,v\r\n", "UNIT,u\r\n", "",
         "データの一列目にMAP、TITLE等のタグが見つかりません。"},
    };
    // In the order of v below: 0 has both lines, 1 only TITLE, 2 only UNIT, 3 neither.
    const char* const variants[] = {"TITLE and UNIT", "TITLE only", "UNIT only", "neither"};
    for (const Case& c : cases)
        for (int v = 0; v < 4; ++v) {
            // TITLE is put in for v 0 and 1, UNIT for v 0 and 2. The expected reason is the same
            // for all four, since neither line is required.
            const std::string text =
                c.map_row + (v == 0 || v == 1 ? c.title : "") + (v == 0 || v == 2 ? c.unit : "") + c.body;
            if (text.empty()) continue;
            Read_Run run;
            // The default folder of the host is kept for the other cases; only the unreadable map
            // needs the directory made above.
            if (c.map_row.find("bad.mpf") != std::string::npos) run.host.Host.MapFile_Folder = broken.string();
            EXPECT_FALSE(run.Read(text)) << c.name << ", " << variants[v];
            EXPECT_EQ(run.result.Failure, c.failure) << c.name << ", " << variants[v];
            if (!c.warning.empty()) {
                EXPECT_TRUE(run.host.Has_Warning(c.warning))
                    << c.name << ", " << variants[v] << "\n" << run.host.All_Warnings();
            }
        }
}

// A TIME line gives a date to its layer. A month or day left out becomes 1, fractions are rounded,
// and the year -1 stands for no date.
TEST(TaggedReader, LayerDates) {
    struct Case {
        const char* name;
        std::string time_line;
        int32_t date;
    };
    const std::vector<Case> cases = {
        {"year -1: no date", "TIME,-1\r\n", -1},
        {"year alone: 1 January", "TIME,2005\r\n", Make_Date(2005, 1, 1)},
        {"full date", "TIME,2005,3,2\r\n", Make_Date(2005, 3, 2)},
        {"year with a thousands comma (quoted)", "TIME,\"2,005\",2\r\n", Make_Date(2005, 2, 1)},
        {"month and day rounded", "TIME,2000,2.4,28.6\r\n", Make_Date(2000, 2, 29)},
    };
    for (const Case& c : cases) {
        Read_Run run;
        // The TIME line comes before the rows, in a layer that no LAYER line has opened. For the
        // last case 2.4 becomes 2 and 28.6 becomes 29, a day that exists because 2000 is a leap
        // year.
        ASSERT_TRUE(run.Read("MAP,japan\r\n" + c.time_line + "A0,1\r\nA1,2\r\n")) << c.name << run.host.All_Warnings();
        EXPECT_EQ(run.ad.Layers[0].Date, c.date) << c.name;
    }
    Read_Run blank;
    // With blanks as separators the comma in "2,005" is part of the number and needs no quotes; 4
    // is then the month.
    ASSERT_TRUE(blank.Read("MAP japan\r\nTIME 2,005 4\r\nA0 1\r\nA1 2\r\n"));
    EXPECT_EQ(blank.ad.Layers[0].Date, Make_Date(2005, 4, 1));

    Read_Run second;
    ASSERT_TRUE(second.Read("MAP,japan\r\nTIME,2001\r\nTIME,2002\r\nA0,1\r\nA1,2\r\n"));
    EXPECT_TRUE(second.host.Has_Warning("一つのレイヤには一カ所しかTIMEタグは使用できません。"));
    // The first date stays in force, and the second TIME line causes only the warning.
    EXPECT_EQ(second.ad.Layers[0].Date, Make_Date(2001, 1, 1));

    // A time-space map needs a date on every layer.
    Read_Run spacetime;
    // The flag is set on the scripted map before the read, because the reader learns from the map
    // whether dates are required.
    spacetime.host.Maps["JAPAN"].Current_Map_Info.Time_Mode = true;
    EXPECT_FALSE(spacetime.Read("MAP,japan\r\nA0,1\r\nA1,2\r\n"));
    EXPECT_TRUE(
        spacetime.host.Has_Warning("この地図ファイルは、時空間モードで作成されています。\r\n\r\n"
                                   "レイヤごとに TIMEタグを 使用して属性データの時期を指定してください。"));
    Read_Run dated;
    dated.host.Maps["JAPAN"].Current_Map_Info.Time_Mode = true;
    EXPECT_TRUE(dated.Read("MAP,japan\r\nTIME,2000\r\nA0,1\r\nA1,2\r\n")) << dated.host.All_Warnings();
}

TEST(TaggedReader, CommentAndTagNamedObjects) {
    Read_Run run;
    // Object 1 gets a name that is also a tag in another case. Tags are matched without regard to
    // case, so its row is open to being misread.
    run.host.Maps["JAPAN"].Object_Data[1].Names[0].Name1 = "Unit";
    ASSERT_TRUE(
        run.Read("MAP,japan\r\nCOMMENT,first, cut here\r\nCOMMENT,\"kept, whole\"\r\nCOMMENT\r\n"
                 "TITLE,v\r\nA0,1\r\nUnit,5\r\nA2,3\r\n"));
    // A comment line gives its first cell after the tag and drops the others, so an unquoted comma
    // cuts the text and a quoted one does not. A bare COMMENT adds an empty line.
    EXPECT_EQ(run.ad.Data_Info.Comment, "first\r\nkept, whole\r\n\r\n");
    // The row of the object named "Unit" was read as a UNIT line.
    EXPECT_EQ(run.ad.Layers[0].Object_Num, 2);
    EXPECT_EQ(Get_Data_Unit(run.ad, 0, 0), "5");
}

// Columns titled URL_NAME and URL, in any case, become links of the row's object and not data
// items. Of the five columns only v is left as an item.
TEST(TaggedReader, LinkColumns) {
    Read_Run run;
    ASSERT_TRUE(
        run.Read("MAP\tjapan\r\nTITLE\tv\turl_name\tURL\tURL_NAME\tURL\r\n"
                 "A0\t1\tサイト\thttp://a/\t地図\thttp://b/\r\nA1\t2\t\t\t\t\r\nA2\t3\t\thttp://c/\r\n"));
    ASSERT_EQ(run.ad.Layers[0].Item_Num, 1);
    const Layer_Object* rows = &run.ad.Layer_Objects[run.ad.Layers[0].First_Object];
    // Two pairs of link columns are joined with tabs, names and addresses in the same order, so
    // that the parts at the same place belong together.
    EXPECT_EQ(rows[0].URL_Name, "サイト\t地図");
    EXPECT_EQ(rows[0].URL_Address, "http://a/\thttp://b/");
    // Empty link cells add nothing, not even the tab between two parts. Row A2 is shorter still,
    // and its missing last cells count as empty.
    EXPECT_EQ(rows[1].URL_Address, "");
    EXPECT_EQ(rows[2].URL_Name, "");
    EXPECT_EQ(rows[2].URL_Address, "http://c/");
}

// A DUMMY or DUMMY_GROUP block may have names on the tag's own line and on the lines after it, and
// runs to END. Here END may be small or full-width, unlike in a DEFINITION block. Empty cells are
// passed over.
TEST(TaggedReader, DummyBlocks) {
    Read_Run run;
    ASSERT_TRUE(
        run.Read("MAP,japan\r\nA0,1\r\nA1,2\r\nDUMMY,A2,,\r\nA3,Z9\r\nｅｎｄ\r\n"
                 "DUMMY_GROUP\r\n道路,なし\r\nＥＮＤ\r\n"))
        << run.host.All_Warnings();
    const Layer_Data& ly = run.ad.Layers[0];
    // A2 and A3 are found; Z9 is unknown and leads to a warning without stopping the read.
    ASSERT_EQ(ly.Dummy_Num, 2);
    EXPECT_EQ(ly.Dummy_Objects[0].Name, "A2");
    EXPECT_EQ(ly.Dummy_Objects[0].Object_Number, 2);
    EXPECT_EQ(ly.Dummy_Objects[1].Object_Number, 3);
    EXPECT_EQ(ly.Dummy_Objects[1].Point.X, 3.0f);
    // There is one flag for each object group of the map, set for the groups named. 道路 is the
    // third, and the unknown なし sets none.
    EXPECT_EQ(ly.Dummy_Group, (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(run.host.Has_Warning("以下のダミーオブジェクト指定は、見つかりませんでした。\r\nZ9\r\n"));
    EXPECT_TRUE(run.host.Has_Warning("以下はオブジェクトグループに存在しません。\r\nなし\r\n"));

    // Blocks apply to the layer they follow, not to a later one.
    Read_Run two;
    // END may also close the block on the line that opens it, so the LAYER line after it is read
    // as a tag and not as a dummy's name.
    ASSERT_TRUE(two.Read("MAP,japan\r\nLAYER,a\r\nA0,1\r\nA1,2\r\nDUMMY,A2,END\r\nLAYER,b\r\nA0,1\r\nA1,2\r\n"));
    EXPECT_EQ(two.ad.Layers[0].Dummy_Num, 1);
    EXPECT_EQ(two.ad.Layers[1].Dummy_Num, 0);

    // Blocks before the first LAYER line while no layer has begun are dropped.
    Read_Run early;
    ASSERT_TRUE(early.Read("MAP,japan\r\nDUMMY,A2,END\r\nLAYER,a\r\nA0,1\r\nA1,2\r\n"));
    EXPECT_EQ(early.ad.Layers[0].Dummy_Num, 0);
}

// A DEFINITION block adds points of the user's own to the map before its objects. That shifts the
// number of each map object by the count of these points, so names have to be looked up after the
// points are in.
TEST(TaggedReader, UserDefinedPoints) {
    Read_Run run;
    ASSERT_TRUE(
        run.Read("DEFINITION,,\r\n本社,100.5,-20\r\n支社,3,4\r\nend\r\nMAP,japan\r\nTITLE,v\r\n本社,1\r\nA0,2\r\n"))
        << run.host.All_Warnings();
    EXPECT_EQ(run.ad.Data_Info.UserPoint_Num, 2);
    // The count is kept both in the data and in the map, and the two have to agree.
    EXPECT_EQ(run.map.UserPoint_Num, 2);
    const Map_Object& p = run.map.Object_Data[0];
    EXPECT_EQ(p.Names[0].Name1, "本社");
    EXPECT_EQ(p.Center[0].X, 100.5f);
    EXPECT_EQ(p.Center[0].Y, -20.0f);
    EXPECT_EQ(p.Shape, Shape_Point);
    EXPECT_EQ(run.ad.Layer_Objects[0].Object_Number, 0);
    EXPECT_EQ(run.ad.Layer_Objects[1].Object_Number, 2);  // A0 comes after the two points
    EXPECT_EQ(run.ad.Layers[0].Shape, Layer_Point);       // the first row's object is a point
}

// A layer holding one lone point object is refused, while a lone area or line is accepted. Two
// points are enough to pass.
TEST(TaggedReader, SinglePointRule) {
    struct Case {
        const char* name;
        std::string rows;
        bool ok;
    };
    const std::vector<Case> cases = {
        {"one point object", "P0,1\r\n", false},
        {"two point objects", "P0,1\r\nP1,2\r\n", true},
        {"one area object", "A0,1\r\n", true},
        {"one line object", "R0,1\r\n", true},
    };
    for (const Case& c : cases) {
        Read_Run run;
        EXPECT_EQ(run.Read("MAP,japan\r\n" + c.rows), c.ok) << c.name << run.host.All_Warnings();
    }
}

// Three kinds of layer in one text: subjects, their stays, and a normal layer. The kind comes from
// the cell after the layer's name, in any case. A stay row begins with the subject and then gives
// place, arrival, departure and further values.
TEST(TaggedReader, MovementLayers) {
    Read_Run run;
    ASSERT_TRUE(
        run.Read("MAP,japan\r\n"
                 "LAYER,人,trip_definition\r\nTITLE,年齢\r\nB,30\r\nA,40\r\n"
                 "LAYER,移動,TRIP\r\nTITLE,場所,到着,出発,人数\r\n"
                 "B,P1,200501010800,200501010900,1\r\nA,P0,2005010109,200501011000,2\r\nB,P2,200501011000,,3\r\n"
                 "LAYER,普通\r\nA0,1\r\nA1,2\r\n"))
        << run.host.All_Warnings() << run.result.Problems;
    const Attribute_Data& ad = run.ad;
    ASSERT_EQ(ad.Data_Info.Layer_Num, 3);
    EXPECT_EQ(ad.Layers[0].Shape, Layer_Trip_Definition);
    EXPECT_EQ(ad.Layers[1].Shape, Layer_Trip_Data);
    EXPECT_EQ(ad.Layers[2].Shape, Layer_Area);
    ASSERT_EQ(ad.Layers[1].Item_Num, 4);
    // Stays are ordered by subject and time and linked to the subject's row.
    const Layer_Object* rows = &ad.Layer_Objects[ad.Layers[1].First_Object];
    // The name of a stay joins subject and place with a tab. A comes first although its row was
    // second in the text.
    EXPECT_EQ(rows[0].Name, "A\tP0");
    // In a stay row the object number is the subject's row in the definition layer, not an object
    // of the map: A is row 1 there and B is row 0.
    EXPECT_EQ(rows[0].Object_Number, 1);
    EXPECT_EQ(rows[1].Name, "B\tP1");
    EXPECT_EQ(rows[1].Object_Number, 0);
    EXPECT_EQ(rows[2].Name, "B\tP2");
    EXPECT_EQ(Get_Data_Value(ad, 0, 0, 1), 5);  // P0 is object 5 of the map
    // The arrival was written as 2005010109, with an hour but no minutes, and reads as 09:00.
    EXPECT_EQ(Get_Data_Value(ad, 1, 0, 1), Make_DateTime(2005, 1, 1, 9, 0));
    // Row 2 is B at P2, whose departure cell is empty. It counts as missing although the text has
    // no MISSING line.
    EXPECT_TRUE(Check_Missing_Value(ad, 2, 2, 1));  // no departure
    // Row 1 is now B at P1 with its own value 1; the 2 of A has moved to row 0. The value columns
    // must be sorted along with the names.
    EXPECT_EQ(Get_Data_Value(ad, 3, 1, 1), 1);
}

TEST(TaggedReader, MovementRowsWithoutDeparture) {
    // Rows of place and arrival only: the departure, empty in every row,
    // makes no item.
    Read_Run run;
    ASSERT_TRUE(run.Read("MAP,japan\r\nLAYER,人,TRIP_DEFINITION\r\nTITLE,年齢\r\nB,30\r\nA,40\r\n"
                         "LAYER,移動,TRIP\r\nB,P1,200501010800\r\nA,P0,200501010900\r\n"))
        << run.host.All_Warnings() << run.result.Problems;
    const Attribute_Data& ad = run.ad;
    ASSERT_EQ(ad.Data_Info.Layer_Num, 2);
    // Only place and arrival are left as items. With other column counts in mind, code that
    // expects the departure at item 2 would reach past the end here.
    ASSERT_EQ(ad.Layers[1].Item_Num, 2);
    EXPECT_EQ(Get_Data_Value(ad, 0, 0, 1), 5);  // P0 is object 5 of the map
    EXPECT_EQ(Get_Data_Value(ad, 1, 0, 1), Make_DateTime(2005, 1, 1, 9, 0));
    // The allowed difference of 1/86400 is one second when times are counted in days.
    EXPECT_NEAR(Get_Data_Value(ad, 1, 1, 1), Make_DateTime(2005, 1, 1, 8, 0), 1.0 / 86400);
}

TEST(TaggedReader, LongNameCellsInNarrowAndWideLayers) {
    // Names too long for a place in their line are cells the reader keeps
    // as texts of their own; a layer of one value column and one of five
    // find them alike.
    Read_Run run;
    // Both names are 70001 bytes long, so each is past the 64 KB limit by itself, and the cells
    // behind it are too.
    const std::string x1 = std::string(70000, 'x') + "1", z3 = std::string(70000, 'z') + "3";
    // A map of its own is built for this test, because the long names have to exist as objects.
    // The text asks for "long", and the entry is kept under the upper-case name.
    Map_Data& m = run.host.Maps["LONG"];
    Clear_MapData(m);
    Add_ObjectKind(m, "地点", Shape_Point, -1);
    // The objects get the numbers 0, 1 and 2 in the order in which they are added: x1, y2, z3.
    for (const std::string& name : {x1, std::string("y2"), z3}) Add_PointObject(m, 0, name, "", 1, 2);
    // The wide layer has its rows in another order and leaves x1 out. Its rows therefore match the
    // right objects only if they are found by name and not by position.
    ASSERT_TRUE(run.Read("MAP,long\r\nLAYER,narrow\r\nTITLE,v\r\n" + x1 + ",10\r\ny2,20\r\n" + z3 +
                         ",30\r\nLAYER,wide\r\nTITLE,a,b,c,d,e\r\n" + z3 + ",1,2,3,4,5\r\ny2,6,7,8,9,10\r\n"))
        << run.host.All_Warnings() << run.result.Problems;
    const Attribute_Data& ad = run.ad;
    ASSERT_EQ(ad.Data_Info.Layer_Num, 2);
    ASSERT_EQ(ad.Layers[0].Object_Num, 3);
    ASSERT_EQ(ad.Layers[1].Object_Num, 2);
    struct Row {
        int layer, row;
        std::string name;
        int32_t object;
        int item;
        double value;
    };
    // In the wide layer z3 is row 0 but object 2. Items 0 and 4 are both read, 1 and 5, to check
    // the first and the last column behind the long name.
    const Row expected[] = {{0, 0, x1, 0, 0, 10}, {0, 1, "y2", 1, 0, 20}, {0, 2, z3, 2, 0, 30},
                            {1, 0, z3, 2, 4, 5},  {1, 1, "y2", 1, 4, 10}, {1, 0, z3, 2, 0, 1}};
    for (const Row& e : expected) {
        const Layer_Object& lo = ad.Layer_Objects[ad.Layers[e.layer].First_Object + e.row];
        EXPECT_EQ(lo.Name, e.name) << e.layer << " " << e.row;
        EXPECT_EQ(lo.Object_Number, e.object) << e.layer << " " << e.row;
        EXPECT_EQ(Get_Data_Value(ad, e.item, e.row, e.layer), e.value) << e.layer << " " << e.row;
    }
}

TEST(TaggedReader, MovementDummiesRefused) {
    Read_Run run;
    ASSERT_TRUE(
        run.Read("MAP,japan\r\nLAYER,人,TRIP_DEFINITION\r\nTITLE,年齢\r\nB,30\r\nA,40\r\nDUMMY,A0,END\r\n"
                 "LAYER,移動,TRIP\r\nB,P1,200501010800,200501010900\r\n"))
        << run.host.All_Warnings();
    // The block is refused with a warning, but the read as a whole succeeds and the layer is left
    // without dummies.
    EXPECT_TRUE(
        run.host.Has_Warning("移動主体定義レイヤにはダミーオブジェクト・ダミーオブジェクトグループは設定できません。"));
    EXPECT_EQ(run.ad.Layers[0].Dummy_Num, 0);
}

// Lets an independent CSV writer decide on the quotes, so the splitter is not tested only against
// texts quoted by hand.
TEST(TaggedReader, CommaSplittingMatchesPythonCsv) {
    // Cells written by python's csv module come back as they were written.
    const std::string script =
        "import csv,sys\n"
        "rows=[['MAP','japan'],['TITLE','a b','c,d','単位 e'],['UNIT','','CAT','STR'],['A0',' 1 "
        "','x,y','全角，カンマ'],['A1','2','w','v']]\n"
        "f=open(sys.argv[1],'w',newline='',encoding='cp932')\n"
        "csv.writer(f,quoting=csv.QUOTE_MINIMAL).writerows(rows)\n";
    const df_test::Temp_Dir own;
    const std::string tmp = own.path + "/tagged_csv_oracle";
    // The stream is a temporary and closes here, so python finds the script fully written.
    std::ofstream(tmp + ".py") << script;
    const std::string csv_path = tmp + ".csv";
    // This needs python3 on the path; without it the test fails here and does not skip.
    ASSERT_EQ(std::system(("python3 " + tmp + ".py " + csv_path).c_str()), 0);
    // Opened as binary so that the bytes, line ends included, reach the decoder as they were
    // written.
    std::ifstream in(csv_path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string text;
    // The script writes cp932, so the bytes have to be decoded before the reader sees the Japanese
    // titles.
    ASSERT_TRUE(Decode_Text_File_Bytes(bytes, text));
    Read_Run run;
    ASSERT_TRUE(run.Read(text)) << run.host.All_Warnings();
    EXPECT_EQ(Get_Data_Title(run.ad, 0, 0), "a b");
    EXPECT_EQ(Get_Data_Title(run.ad, 1, 0), "c,d");
    // The cell was written as " 1 " with blanks on both sides, which must not keep it from being a
    // number.
    EXPECT_EQ(Get_Data_Value(run.ad, 0, 0, 0), 1);
    EXPECT_EQ(Get_Data_CategoryName(run.ad, 1, 0, 0), "x,y");
    EXPECT_EQ(Get_Data_Title(run.ad, 2, 0), "単位 e");
    // A full-width comma is an ordinary character and does not split the cell. "x,y" above holds a
    // real comma and came back whole only because of its quotes.
    EXPECT_EQ(Get_Data_String(run.ad, 2, 0, 0), "全角，カンマ");
    std::remove((tmp + ".py").c_str());
    std::remove(csv_path.c_str());
}

TEST(TaggedReader, DummyGroupBeforeTheMapAsksForIt) {
    // The group names can only be looked up in a map, so it is asked for first.
    Read_Run run;
    // The text has no MAP line, so the read can go on only if the dialog gives a map.
    run.host.Dialog_Answer = "/maps/japan.mpf";
    ASSERT_TRUE(run.Read("DUMMY_GROUP,駅,END\r\nA0,1\r\nA1,2\r\n")) << run.host.All_Warnings();
    EXPECT_EQ(run.host.Dialog_Calls, 1);
    // 駅 is the second of the map's three groups. The flags can have this length only if the map
    // was known when they were built.
    EXPECT_EQ(run.ad.Layers[0].Dummy_Group, (std::vector<bool>{false, true, false}));
}

TEST(TaggedReader, ProgressFollowsTheText) {
    // Keeps the last value that was reported and not the whole series, as the test asks only where
    // the progress ends.
    struct Recorder : ProgressLabel {
        std::string caption;
        int64_t maximum = 0, last = 0;
        bool visible = false;
        void Start(const std::string& c, int64_t m) override { caption = c, maximum = m; }
        void Set_Value(int64_t v) override { last = v; }
        void Set_Visible(bool v) override { visible = v; }
    } progress;
    Read_Run run;
    run.host.Host.Progress = &progress;
    const std::string text = "MAP,japan\r\nA0,1\r\nA1,2\r\n";
    ASSERT_TRUE(run.Read(text));
    EXPECT_EQ(progress.caption, "データ読込中");
    // The scale is the size of the text in bytes, the same unit as the reader's position, and not
    // a number of lines or rows.
    EXPECT_EQ(progress.maximum, static_cast<int64_t>(text.size()));
    EXPECT_EQ(progress.last, static_cast<int64_t>(text.size()));
    // The label has to be hidden again when the read is over.
    EXPECT_FALSE(progress.visible);
}

// A text of many small layers: the arrays that every layer adds to grow
// their room geometrically, so they are moved a few times while it loads,
// not once per layer (which made 1,200 layers take quadratic time).
TEST(TaggedReader, ManyLayersMoveTheArraysAFewTimes) {
    constexpr int layers = 1200;
    // Uses the progress calls as a way to look at the arrays while the read is going on. A change
    // of capacity between two looks is counted as a move of that array.
    struct Watcher : ProgressLabel {
        const Attribute_Data* ad = nullptr;
        std::vector<std::size_t> last, last_size;
        std::vector<int> moves;
        void Start(const std::string&, int64_t) override {}
        void Set_Visible(bool) override {}
        void See(std::size_t k, std::size_t capacity, std::size_t size) {
            // Room grown under more than a placeholder element: a move.
            if (capacity > last[k] && last_size[k] > 1) ++moves[k];
            // Capacity and size are stored after the comparison, so the next look compares with
            // this one.
            last[k] = capacity;
            last_size[k] = size;
        }
        void Set_Value(int64_t) override {
            // Set up at the first call. The old size is then 0, so the first look at an array is
            // not counted as a move.
            if (last.empty()) last.assign(9, 0), last_size.assign(9, 0), moves.assign(9, 0);
            // The number k ties each array to its own counters. It has to be different for each
            // array and below 9, the length given to the three vectors.
            auto see = [&](std::size_t k, const auto& v) { See(k, v.capacity(), v.size()); };
            see(0, ad->Data_Items), see(1, ad->Classes), see(2, ad->Byte_Cells), see(3, ad->Integer_Cells);
            see(4, ad->Long_Cells), see(5, ad->Single_Cells), see(6, ad->Double_Cells), see(7, ad->Layers);
            see(8, ad->Layer_Objects);
        }
    } watcher;
    std::string text = "MAP,japan\r\n";
    for (int L = 0; L < layers; ++L)
        text += "LAYER,L" + std::to_string(L) + "\r\nTITLE,v,w\r\nA0,1,2.5\r\nA1,2,3.5\r\nA2,3,4.5\r\n";
    Read_Run run;
    // The watcher needs the address before the read starts, because the progress calls come in
    // while the data are being filled.
    watcher.ad = &run.ad;
    run.host.Host.Progress = &watcher;
    ASSERT_TRUE(run.Read(text)) << run.host.All_Warnings();
    ASSERT_EQ(run.ad.Data_Info.Layer_Num, layers);
    EXPECT_EQ(Get_Data_Value(run.ad, 1, 2, layers - 1), 4.5);
    // If no progress call came, the list would be empty and the loop below would pass without
    // having checked anything.
    ASSERT_FALSE(watcher.moves.empty());
    // The layers hold 3,600 rows in all. An array that doubles its room gets there in about twelve
    // moves, while one that grows with each layer would need about 1,200, so 40 parts the two
    // clearly.
    for (std::size_t k = 0; k < watcher.moves.size(); ++k) EXPECT_LT(watcher.moves[k], 40) << "array " << k;
}

TEST(TaggedReader, DamagedTextsNeverBreakTheReader) {
    // Cut and scrambled texts either read or fail; the data built stay consistent.
    const std::string base =
        "DEFINITION\r\nU,1,2\r\nEND\r\nMAP,japan\r\nMISSING,ON\r\nLAYER,a\r\nTIME,2000,2,3\r\nTITLE,v,w,URL\r\n"
        "UNIT,,CAT,\r\nA0,1,x,http://a/\r\nU,\"2,5\",y\r\nDUMMY,A2,END\r\nDUMMY_GROUP,駅,END\r\n"
        "LAYER,s,TRIP_DEFINITION\r\nB,1\r\nLAYER,t,TRIP\r\nB,P0,200001010000,200001020000,4\r\n";
    // The characters put in are those that matter to the reader: separators, line ends, quotes,
    // the letters of tags, and digits with a minus sign.
    const std::string alphabet = ",\t \r\n\"ENDMAP0-9";
    // A fixed seed gives the same 250 texts on each run, so a failure can be repeated.
    std::mt19937 rng(11);
    for (int round = 0; round < 250; ++round) {
        // The length runs from 0 to the whole text. A cut may fall inside a tag, a quoted cell, a
        // block without its END or a character of several bytes.
        std::string text = base.substr(0, rng() % (base.size() + 1));
        // Up to three bytes are replaced, and the length stays the same. An empty text is left
        // alone, as it has no place to change.
        for (int k = rng() % 4; k > 0 && !text.empty(); --k)
            text[rng() % text.size()] = alphabet[rng() % alphabet.size()];
        Tagged_Line_Reader lines(text);
        const int16_t kind = Detect_Tagged_Delimiter(lines);
        // Without a separator there is no kind to read with, so such a text ends here.
        if (kind == -1) continue;
        // Host, data, map and result are new in each round, so nothing left from a failed read can
        // reach the next one.
        Scripted_Host host;
        Attribute_Data ad;
        Map_Data map;
        Tagged_Read_Result result;
        // A failed read is a valid outcome and its half-built data are not looked at. Only data
        // from a read that reports success have to pass the check, and the text is printed if they
        // do not.
        if (Read_Tagged_Data(lines, kind, ad, map, host.Host, result)) {
            EXPECT_TRUE(Check_Attribute_Data(ad).empty()) << text;
        }
    }
}
