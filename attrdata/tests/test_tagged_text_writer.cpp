/*
 * Checks Make_Tagged_Text by reading a tagged text, writing the resulting model back out, and
 * comparing the output with expected text or with a second reading. Reloaded_Text does the reading
 * and keeps the data and the map together, since the writer needs both. Model_Summary flattens a
 * model into strings so that two readings can be compared in one assertion. Some tests alter the
 * model between reading and writing, to put the writer in front of values the source text did not
 * contain.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attrdata/accessors.h"
#include "attrdata/layer_rows.h"
#include "attrdata/tagged_text_writer.h"
#include "mapdata/dates.h"
#include "tagged_fixture.h"

using namespace tagged_test;

namespace {

// Reads a text and returns the run (data and map).
struct Reloaded_Text : Read_Run {
    // A constructor cannot use the ASSERT macros, which return from the function, so a failed read
    // is recorded as a failure with the host's warnings and the problem text, and the test body
    // still runs.
    explicit Reloaded_Text(const std::string& text) { EXPECT_TRUE(Read(text)) << host.All_Warnings() << result.Problems; }
};

// Everything of a data set that the text carries, as comparable strings.
std::vector<std::string> Model_Summary(const Attribute_Data& ad, const Map_Data& map) {
    // The comment, map name and point count always form the first string. The round-trip test
    // depends on that position when it replaces the one entry that is expected to differ.
    std::vector<std::string> s;
    s.push_back("comment=" + ad.Data_Info.Comment + " map=" + ad.Data_Info.Map_File +
                " points=" + std::to_string(ad.Data_Info.UserPoint_Num));
    // The user points are read as the first UserPoint_Num objects of the map. std::to_string
    // prints six decimals, so a smaller shift in a coordinate would not show up as a difference.
    for (int32_t k = 0; k < ad.Data_Info.UserPoint_Num; ++k)
        s.push_back("point " + map.Object_Data[k].Names[0].Name1 + " " +
                    std::to_string(map.Object_Data[k].Center[0].X) + " " +
                    std::to_string(map.Object_Data[k].Center[0].Y));
    for (int32_t L = 0; L < ad.Data_Info.Layer_Num; ++L) {
        const Layer_Data& ly = ad.Layers[L];
        std::string groups;
        // One digit per flag in group order, so flags of no, yes, no give "010".
        for (bool g : ly.Dummy_Group) groups += g ? '1' : '0';
        s.push_back("layer " + ly.Name + " kind=" + std::to_string(ly.Shape) + " date=" + std::to_string(ly.Date) +
                    " groups=" + groups);
        for (int32_t d = 0; d < ly.Dummy_Num; ++d)
            s.push_back("dummy " + ly.Dummy_Objects[d].Name + " " + std::to_string(ly.Dummy_Objects[d].Object_Number));
        for (int32_t i = 0; i < ly.Item_Num; ++i) {
            const Data_Item& it = Get_Item_Ref(ad, i, L);
            s.push_back("item " + it.Title + " / " + it.Unit + " type=" + std::to_string(it.Data_Type));
        }
        for (int32_t r = 0; r < ly.Object_Num; ++r) {
            // Row records of all layers share one array, so the layer's row r is found at
            // First_Object + r, while Get_Data_Value_Text takes the row number within the layer.
            const Layer_Object& lo = ad.Layer_Objects[ly.First_Object + r];
            std::string row = "row " + lo.Name + " obj=" + std::to_string(lo.Object_Number) + " links=" + lo.URL_Name.str() +
                              "|" + lo.URL_Address.str() + " values=";
            // The "<missing>" marker keeps a missing value apart from an empty string in the
            // summary. The unit handed back is ignored because the item lines already carry it.
            for (int32_t i = 0; i < ly.Item_Num; ++i) {
                std::string unit;
                row += Data_Variant_Text(Get_Data_Value_Text(ad, r, i, L, "<missing>", unit)) + ";";
            }
            s.push_back(row);
        }
    }
    return s;
}

}  // namespace

TEST(TaggedWriter, SingleUnnamedLayer) {
    Reloaded_Text in("MAP,japan\r\nMISSING,ON\r\nTITLE,人口,種別\r\nUNIT,人,CAT\r\nA0,1200,b\r\nA1,,a\r\n");
    // The commas of the source come back as tabs. TITLE, UNIT and data rows end each cell with a
    // tab, the last one included, while MAP and MISSING lines have no closing tab. The unnamed
    // layer gets no LAYER line.
    EXPECT_EQ(Make_Tagged_Text(in.ad, in.map),
              "MAP\tjapan\r\n"
              "MISSING\tON\r\n"
              "TITLE\t人口\t種別\t\r\n"
              "UNIT\t人\tCAT\t\r\n"
              "A0\t1200\tb\t\r\n"
              "A1\t\ta\t\r\n");  // a missing value is an empty cell between two tabs
}

TEST(TaggedWriter, LayersDatesDummiesPointsAndComment) {
    Reloaded_Text in(
        "DEFINITION\r\nU1,1.5,-2\r\nEND\r\nMAP,japan\r\nCOMMENT,line one\r\n"
        "LAYER,a\r\nTIME,2005,3,2\r\nTITLE,v\r\nA0,1\r\nU1,2\r\nDUMMY,A2,END\r\nDUMMY_GROUP,道路,END\r\n"
        "LAYER,b\r\nTITLE,w\r\nP0,5\r\nP1,6\r\n");
    // The expected text is in the writer's own order: the dummies stand before TITLE although the
    // source gave them after the rows, and each name has its own line up to END. A UNIT line with
    // an empty cell appears even though the source had none.
    EXPECT_EQ(Make_Tagged_Text(in.ad, in.map),
              "DEFINITION\t\r\nU1\t1.5\t-2\r\nEND\r\n"
              "MAP\tjapan\r\n"
              "COMMENT\tline one\r\n"
              "COMMENT\t\r\n"  // the reader's line break comes back as an empty last line
              "LAYER\ta\r\nTIME\t2005\t3\t2\r\nDUMMY\r\nA2\r\nEND\r\nDUMMY_GROUP\r\n道路\r\nEND\r\n"
              "TITLE\tv\t\r\nUNIT\t\t\r\nA0\t1\t\r\nU1\t2\t\r\n"
              "LAYER\tb\r\nTITLE\tw\t\r\nUNIT\t\t\r\nP0\t5\t\r\nP1\t6\t\r\n");
}

TEST(TaggedWriter, MovementLayer) {
    Reloaded_Text in(
        "MAP,japan\r\nLAYER,人,TRIP_DEFINITION\r\nTITLE,年齢\r\nB,30\r\nA,40\r\n"
        "LAYER,移動,TRIP\r\nTITLE,場所,到着,出発\r\nA,P0,200501010900,200501011000\r\n");
    // Only three lines are searched for, so the test does not fix the rest of the text. A movement
    // row starts with subject and place, followed by arrival and departure as twelve digits, such
    // as 200501010900 for 09:00 on 1 January 2005.
    const std::string text = Make_Tagged_Text(in.ad, in.map);
    EXPECT_NE(text.find("LAYER\t人\tTRIP_DEFINITION\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("LAYER\t移動\tTRIP\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\nA\tP0\t200501010900\t200501011000\t\r\n"), std::string::npos) << text;
}

TEST(TaggedWriter, LinkColumns) {
    Reloaded_Text in(
        "MAP\tjapan\r\nTITLE\tv\tURL_NAME\tURL\tURL_NAME\tURL\r\n"
        "A0\t1\tサイト\thttp://a/\t\thttp://b/\r\nA1\t2\r\n");
    const std::string text = Make_Tagged_Text(in.ad, in.map);
    // The UNIT line covers the link columns too: one tab after the word and one for each of the
    // five empty cells, six in all.
    EXPECT_NE(text.find("TITLE\tv\tURL_NAME\tURL\tURL_NAME\tURL\t\r\nUNIT\t\t\t\t\t\t\r\n"), std::string::npos) << text;
    // The second link has no name: its name cell is empty.  The second row has no links.
    EXPECT_NE(text.find("A0\t1\tサイト\thttp://a/\t\thttp://b/\t\r\n"), std::string::npos) << text;
    // A row without links stops after its data cell and is not padded to the width of the TITLE
    // line.
    EXPECT_NE(text.find("A1\t2\t\r\n"), std::string::npos) << text;
}

TEST(TaggedWriter, WriteThenReadGivesTheSameModel) {
    // The source combines a user point, a comment, missing cells, numeric, category and text
    // items, links, dummies and a pair of movement layers, so that one round trip covers them
    // together.
    const std::string source =
        "DEFINITION\r\n本社,100.5,-20\r\nEND\r\nMAP,japan\r\nCOMMENT,note\r\nMISSING,ON\r\n"
        "LAYER,面,\r\nTIME,2001,4,1\r\nTITLE,人口,比率,種別,名前,URL_NAME,URL\r\nUNIT,人,%,CAT,STR\r\n"
        "A0,100,0.25,x,名前1,サイト,http://a/\r\nA1,,1.5,y,,,\r\nA2,3000000,,x,名前3\r\n"
        "DUMMY,A3,END\r\nDUMMY_GROUP,駅,END\r\n"
        "LAYER,点\r\nTITLE,v\r\n本社,1\r\nP1,2\r\nP2,3\r\n"
        "LAYER,人,TRIP_DEFINITION\r\nTITLE,年齢\r\nB,30\r\nA,40\r\n"
        "LAYER,移動,TRIP\r\nTITLE,場所,到着,出発,人数\r\n"
        "B,P1,200501010800,200501010900,1\r\nA,P0,200501010900,200501011000,2\r\n";
    Reloaded_Text first(source);
    const std::string text = Make_Tagged_Text(first.ad, first.map);
    Reloaded_Text second(text);
    std::vector<std::string> a = Model_Summary(first.ad, first.map);
    std::vector<std::string> b = Model_Summary(second.ad, second.map);
    // The documented difference: each COMMENT line gains a line break.
    ASSERT_FALSE(b.empty());
    // The first reading holds "note" and one line break. That is written as a COMMENT line with
    // the note and an empty one, and reading those two lines gives two line breaks. Entry 0 is
    // checked here and then overwritten, so that the comparison below covers the rest.
    EXPECT_EQ(b[0], "comment=note\r\n\r\n map=japan points=1");
    b[0] = a[0];
    EXPECT_EQ(a, b);
    // Written again, the text is the same but for the extra comment line.
    std::string again = Make_Tagged_Text(second.ad, second.map);
    const std::string extra = "COMMENT\t\r\n";
    // The search cannot hit the line with the note, because the pattern needs the line break
    // straight after the tab. The second text has two identical empty comment lines, so it does
    // not matter which one is erased.
    const size_t at = again.find(extra);
    ASSERT_NE(at, std::string::npos);
    again.erase(at, extra.size());
    EXPECT_EQ(again, text);
}

TEST(TaggedWriter, CellsThatWouldBreakTheTable) {
    Reloaded_Text in("MAP\tjapan\r\nTITLE\tv\tw\r\nUNIT\t\tSTR\r\nA0\t1\ta\r\nA1\t2\tb\r\n");
    Attribute_Data& ad = in.ad;
    // The values are put straight into the model: a line break in the first item's title, and a
    // tab and a line feed in the second item's cell for row 0.
    ad.Data_Items[ad.Layers[0].First_Item].Title = "人口\r\n総数";
    ad.String_Cells[ad.Data_Items[ad.Layers[0].First_Item + 1].First_Cell] = "x\ty\nz";
    std::vector<std::string> replaced;
    const std::string text = Make_Tagged_Text(ad, in.map, &replaced);
    // A title may keep its line break: it is written in quotes with a bare line feed and is not
    // reported. A text cell gets a space for each tab or line feed, and its old value is added to
    // `replaced`.
    EXPECT_NE(text.find("TITLE\t\"人口\n総数\"\tw\t\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("A0\t1\tx y z\t\r\n"), std::string::npos) << text;
    EXPECT_EQ(replaced, (std::vector<std::string>{"x\ty\nz"}));
    Reloaded_Text back(text);
    EXPECT_EQ(back.ad.Layers[0].Object_Num, 2);
    // The quoted title is restored with CR LF, whereas the cell keeps the spaces it was written
    // with.
    EXPECT_EQ(Get_Data_Title(back.ad, 0, 0), "人口\r\n総数");
    EXPECT_EQ(Get_Data_String(back.ad, 1, 0, 0), "x y z");
}

TEST(TaggedWriter, DocumentedRoundTripDifferences) {
    // MISSING ON applies to every layer on reading: an empty string of a
    // layer without missing values comes back missing.
    Reloaded_Text in(
        "MAP,japan\r\nLAYER,a\r\nMISSING,ON\r\nA0,1\r\nA1,\r\nLAYER,b\r\nMISSING,OFF\r\n"
        "TITLE,名\r\nUNIT,STR\r\nA0,x\r\nA1,\r\nA2,z\r\n");
    // Makes sure of the starting point: in layer b, read with MISSING OFF, the empty text of row 1
    // is a real value. Without this the check after the round trip would prove nothing.
    ASSERT_FALSE(Check_Missing_Value(in.ad, 0, 1, 1));
    // A synthetic object is written by its name and is not found on reading.
    Layer_Object& synthetic = in.ad.Layer_Objects[in.ad.Layers[1].First_Object + 2];
    synthetic.Kind = Layer_Object_Kind::Synthetic_Object;
    synthetic.Name = "合成";
    Reloaded_Text back(Make_Tagged_Text(in.ad, in.map));
    EXPECT_TRUE(Check_Missing_Value(back.ad, 0, 1, 1));
    // Three rows were written and two come back. The unknown name is listed in Problems, yet the
    // read as a whole still succeeds, as Reloaded_Text expects.
    EXPECT_EQ(back.ad.Layers[1].Object_Num, 2);
    EXPECT_NE(back.result.Problems.find("合成\r\n"), std::string::npos);
}
