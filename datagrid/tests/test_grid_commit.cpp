// OK of the attribute table without a window: the exact problem texts of
// the sheet check, the typing of the rebuilt items, refusals that leave the
// loaded data untouched, and cells users get wrong.
#include <gtest/gtest.h>

#include <functional>

#include "attrdata/accessors.h"
#include "datagrid/grid_commit.h"
#include "grid_fixture.h"

namespace {

using Col = Grid_Fixture::Column;
// Filler for columns whose values play no part in a case. The sheets that use it have one to three
// rows, so it holds more values than rows.
const std::vector<std::string> Five = {"1", "2", "3", "4", "5"};

// One row of the table: build fills a fresh fixture, and the expected text decides both the
// message and the pass flag that the loop compares.
struct Message_Case {
    const char* what;
    std::function<void(Grid_Fixture&)> build;
    const char* expected;  // the collected text; "" when the check passes
};

// Makes the map time-aware and gives A1 a shorter life than the other objects. Dates are written
// as year times 10000 plus the day of the year, so 20050365 is 2005/12/31, as the period message
// below prints it. An End of -1 leaves the name without an end.
void Time_Aware_A1(Grid_Fixture& f) {
    f.Map.Current_Map_Info.Time_Mode = true;
    for (int32_t o = 0; o < f.Map.Current_Map_Info.Object_Num; ++o) {
        Object_Name_Time& n = f.Map.Object_Data[o].Names[0];
        n.Start = 19000001;
        n.End = -1;
    }
    // Narrowing A1 has to come after the loop, which writes the open-ended period into every
    // object, A1 included.
    Object_Name_Time& a1 = f.Map.Object_Data[1].Names[0];
    a1.Start = 20000001;
    a1.End = 20050365;
    // The periods were written straight into the map, so the name lookup is rebuilt last to take
    // them in.
    f.Rebuild_Names();
}

}  // namespace

// Each case compares the whole collected text, so wording, order, line ends and the absence of
// further messages are all fixed here.
TEST(GridCheck, MessageTableOfTheSheetCheck) {
    const Message_Case cases[] = {
        {"all names empty", [](Grid_Fixture& f) { f.Add("L", {"", ""}, {{"v", "", {"1", "2"}}}); },
         "Lレイヤには有効なオブジェクトがありません。\r\n"},
        {"name not in the map", [](Grid_Fixture& f) { f.Add("L", {"A0", "ZZ"}, {{"v", "", Five}}); },
         "Lレイヤの「ZZ」は地図ファイル中に存在しません。\r\n"},
        {"same object twice in one sheet: once, for the second row",
         [](Grid_Fixture& f) { f.Add("L", {"A0", "A1", "A0"}, {{"v", "", Five}}); },
         "Lレイヤの「A0」は複数回使用されています。\r\n"},
        {"same object in two sheets is accepted",
         [](Grid_Fixture& f) {
             // A0 stands in both sheets and the expected text is empty: repeated use is judged
             // within one sheet, not across the book.
             f.Add("L", {"A0", "A1"}, {{"v", "", Five}});
             f.Add("M", {"A0"}, {{"w", "", Five}});
         },
         ""},
        {"only link columns", [](Grid_Fixture& f) { f.Add("L", {"A0"}, {{"URL", "", {"a"}}, {"url_name", "", {"b"}}}); },
         "Lレイヤにはデータ項目がありません。\r\n"},
        {"only columns without title and values", [](Grid_Fixture& f) { f.Add("L", {"A0"}, {{"", "人", {""}}}); },
         "Lレイヤにはデータ項目がありません。\r\n"},
        {"one single point object", [](Grid_Fixture& f) { f.Add("L", {"P0"}, {{"v", "", Five}}); },
         "点オブジェクトが一つだけのデータは無効です。\r\n"},
        {"one single polygon object is accepted", [](Grid_Fixture& f) { f.Add("L", {"A0"}, {{"v", "", Five}}); }, ""},
        {"two definition layers: once",
         [](Grid_Fixture& f) {
             // Three definition sheets still give a single message, so it is reported per book and
             // not per surplus sheet.
             f.Add("D1", {"s"}, {{"v", "", Five}}, Sheet_Trip_Definition);
             f.Add("D2", {"s"}, {{"v", "", Five}}, Sheet_Trip_Definition);
             f.Add("D3", {"s"}, {{"v", "", Five}}, Sheet_Trip_Definition);
         },
         "移動主体定義レイヤは一つしか設定できません。\r\n"},
        {"movement sheet of two columns",
         [](Grid_Fixture& f) { f.Add("T", {"s"}, {{"場所", "", {"A0"}}, {"到着", "", {""}}}, Sheet_Trip_Data); },
         "移動データレイヤにはデータ項目が３つ以上必要です。\r\n"},
        {"problems in the order found, sheet by sheet",
         [](Grid_Fixture& f) {
             // This sheet breaks three rules at once. The unknown ZZ comes first, then the second
             // A0, and the missing data item last, since the only column is a link column. The
             // problem of sheet M follows after all of these.
             f.Add("L", {"ZZ", "A0", "A0"}, {{"URL", "", {}}});
             f.Add("M", {"", ""}, {{"v", "", Five}});
         },
         "Lレイヤの「ZZ」は地図ファイル中に存在しません。\r\n"
         "Lレイヤの「A0」は複数回使用されています。\r\n"
         "Lレイヤにはデータ項目がありません。\r\n"
         "Mレイヤには有効なオブジェクトがありません。\r\n"},
        {"time-aware map, date unset: only the date message",
         [](Grid_Fixture& f) {
             // The sheet is added without a date. Although A1 has a limited period, no message
             // about names appears, because periods can't be judged until the layer has a date.
             Time_Aware_A1(f);
             f.Add("L", {"A0", "A1"}, {{"v", "", Five}});
         },
         "Lレイヤは時期設定が必要です。\r\n"},
        {"time-aware map, name of another period",
         [](Grid_Fixture& f) {
             Time_Aware_A1(f);
             // 20100001 is the first day of 2010, after A1's end in 2005. A0 has no end and
             // passes, so only A1 is reported, together with its valid period.
             f.Add("L", {"A0", "A1"}, {{"v", "", Five}}, Sheet_Normal, 20100001);
         },
         "Lレイヤの「A1」は時期が違っています。正しい有効期間は\r\n2000/1/1 - 2005/12/31\r\nです。\r\n"},
        {"time-aware map, a definition layer needs no date",
         [](Grid_Fixture& f) {
             // The row name "s" is not reported as missing from the map either: rows of a
             // definition sheet are not held against the map's names.
             Time_Aware_A1(f);
             f.Add("D", {"s"}, {{"v", "", Five}}, Sheet_Trip_Definition);
         },
         ""},
    };
    for (const Message_Case& c : cases) {
        // A new fixture for each case keeps sheets and the time-aware mode of one case out of the
        // next.
        Grid_Fixture f;
        c.build(f);
        const Grid_Check_Result r = Check_Grid_Data(f.Input());
        EXPECT_EQ(r.Text, c.expected) << c.what;
        EXPECT_EQ(r.Ok, std::string(c.expected).empty()) << c.what;
        // Even the case of the unset date puts its message into Text. Date_Message is kept for a
        // date that is set but invalid, which the next test covers.
        EXPECT_TRUE(r.Date_Message.empty()) << c.what;
    }
}

// 20000400 would be day 400 of the year 2000, which does not exist. The sheet also names the
// unknown ZZ, yet Text stays empty: an invalid date ends the check before names are reported.
TEST(GridCheck, InvalidLayerDateShowsOnlyTheDateMessage) {
    Grid_Fixture f;
    Time_Aware_A1(f);
    f.Add("L", {"ZZ"}, {{"v", "", Five}}, Sheet_Normal, 20000400);
    const Grid_Check_Result r = Check_Grid_Data(f.Input());
    EXPECT_FALSE(r.Ok);
    EXPECT_FALSE(r.Date_Message.empty());
    EXPECT_TRUE(r.Text.empty());
    Attribute_Data before = f.Target;
    const Grid_Commit_Result c = Commit_Grid(f.Input(), f.Target);
    EXPECT_EQ(c.Outcome, Grid_Commit_Result::Stage::Date_Problem);
    // The commit passes on the message of the check unchanged, so both ways of asking show the
    // user the same words.
    EXPECT_EQ(c.Message, r.Date_Message);
}

TEST(GridCommit, NewDataWithoutMapFileAreRefused) {
    Grid_Fixture f;
    // The sheet itself has valid names and values, so the empty map file name is the only thing
    // left to cause the refusal.
    f.Target.Data_Info.Map_File.clear();
    f.Add("L", {"A0", "A1"}, {{"v", "", Five}});
    const Grid_Commit_Result c = Commit_Grid(f.Input(), f.Target);
    EXPECT_EQ(c.Outcome, Grid_Commit_Result::Stage::No_Map);
    EXPECT_EQ(c.Message, "地図ファイルを設定してください。");
    EXPECT_EQ(f.Target.Data_Info.Layer_Num, 0);
}

// The unit decides first: CAT and STR, in either case of letters for CAT, ask for categories or
// strings. Other columns are numeric, and their values pick the narrowest storage that holds them.
TEST(GridCommit, ItemsAreTypedByUnitAndTexts) {
    for (int32_t choice : {0, 1}) {
        Grid_Fixture f;
        // The rows run from A0 to A256, more areas than the fixture's usual map has, so a map of
        // 300 replaces it and the name lookup is rebuilt to match.
        f.Map = tagged_test::Make_Test_Map(300);
        f.Rebuild_Names();
        std::vector<std::string> rows, cats;
        for (int i = 0; i < 257; ++i) {
            rows.push_back("A" + std::to_string(i));
            cats.push_back("c" + std::to_string(i));
        }
        // One value in each numeric column forces its storage: 255 still fits a byte, -1 and 300
        // do not, 40000 exceeds a signed 16-bit integer, 1.5 needs a fraction, and 1.2345678 has
        // more digits than single precision keeps. The column with two distinct categories stays a
        // category item, while the one with 257 does not.
        f.Add("L", rows,
              {{"小", "", {"1", "2", "", "4", "255"}},
               {"中", "人", {"-1", "300"}},
               {"大", "", {"40000", "1"}},
               {"率", "%", {"1.5", "2"}},
               {"精", "", {"1.2345678", "2"}},
               {"類", "cat", {"甲", "乙", "甲"}},
               {"多", "CAT", cats},
               {"名", "STR", {"あ", "", "う"}}});
        f.Book.Missing_Choice = choice;
        const Grid_Commit_Result c = Commit_Grid(f.Input(), f.Target);
        ASSERT_EQ(c.Outcome, Grid_Commit_Result::Stage::Done) << c.Message;
        const Attribute_Data& ad = f.Target;
        ASSERT_EQ(ad.Data_Info.Layer_Num, 1);
        ASSERT_EQ(ad.Layers[0].Item_Num, 8);
        const struct {
            int32_t type, storage;
        } expect[] = {{Data_Numeric, Storage_Byte},
                      {Data_Numeric, Storage_Integer},
                      {Data_Numeric, Storage_Long},
                      {Data_Numeric, Storage_Single},
                      {Data_Numeric, Storage_Double},
                      {Data_Category, Storage_None},
                      {Data_String, Storage_None},
                      {Data_String, Storage_None}};
        for (int32_t j = 0; j < 8; ++j) {
            EXPECT_EQ(Get_Data_Kind(ad, j, 0), expect[j].type) << j;
            // Storage is compared for numeric items only; the Storage_None entries of the table
            // are placeholders that are not checked.
            if (expect[j].type == Data_Numeric) {
                EXPECT_EQ(Get_Data_StorageType(ad, j, 0), expect[j].storage) << j;
            }
        }
        EXPECT_EQ(Get_Data_Unit(ad, 6, 0), "STR");  // 257 categories became a string item
        // Blank cells: missing with the first choice, 0 with the second.
        EXPECT_EQ(Check_Missing_Value(ad, 0, 2, 0), choice == 0);
        // The value reads as 0 under both choices, so only Check_Missing_Value tells a missing
        // cell from a real zero.
        EXPECT_EQ(Get_Data_Value(ad, 0, 2, 0), 0);
        // Row 10 lies beyond the five texts given for this column. Such cells follow the same
        // choice as the blank one in row 2.
        EXPECT_EQ(Check_Missing_Value(ad, 0, 10, 0), choice == 0);
        EXPECT_EQ(ad.Data_Source_State, Source_None);  // the caller sets it
    }
}

TEST(GridCommit, RowsWithoutNameAreDroppedAndLaterRowsKeepTheirOrder) {
    Grid_Fixture f;
    // The unnamed second row carries 99, which must vanish with it: the result is A2 = 20, A0 = 0,
    // A1 = 10. A value shifted by one row would show at once. The two link columns become the link
    // of each object instead of data items, so one item remains.
    f.Add("L", {"A2", "", "A0", "A1"}, {{"v", "", {"20", "99", "0", "10"}}, {"URL_NAME", "", {"n", "", "", ""}},
                                         {"URL", "", {"http://a/", "", "", ""}}});
    ASSERT_EQ(Commit_Grid(f.Input(), f.Target).Outcome, Grid_Commit_Result::Stage::Done);
    const Attribute_Data& ad = f.Target;
    ASSERT_EQ(ad.Layers[0].Object_Num, 3);
    EXPECT_EQ(ad.Layers[0].Item_Num, 1);
    const char* names[] = {"A2", "A0", "A1"};
    const double values[] = {20, 0, 10};
    for (int32_t r = 0; r < 3; ++r) {
        EXPECT_EQ(Get_LayerObject_StoredName(ad, r, 0), names[r]);
        // Stored codes must agree with the name lookup, since the order of rows differs from the
        // order of objects in the map.
        EXPECT_EQ(Get_LayerObject_Code(ad, r, 0), f.Names.Find(names[r], -1));
        EXPECT_EQ(Get_Data_Value(ad, 0, r, 0), values[r]);
    }
    EXPECT_EQ(ad.Layers[0].Shape, Layer_Area);
    EXPECT_EQ(ad.Layer_Objects[ad.Layers[0].First_Object].URL_Address, "http://a/");
    EXPECT_EQ(ad.Layer_Objects[ad.Layers[0].First_Object].URL_Name, "n");
    EXPECT_TRUE(Check_Attribute_Data(ad).empty());
}

TEST(GridCommit, RefusedAfterTheRebuildLeavesTheLoadedDataAsTheyWere) {
    // The first OK makes the loaded data; the later ones are refused after
    // their rebuild (mixed shapes; a definition layer without movement data).
    Grid_Fixture f;
    f.Add("L", {"A0", "A1"}, {{"v", "", {"1", "2"}}});
    ASSERT_EQ(Commit_Grid(f.Input(), f.Target).Outcome, Grid_Commit_Result::Stage::Done);
    // A full copy taken before the refusals serves as the reference for the comparisons in the
    // loop.
    const Attribute_Data loaded = f.Target;
    // The first sheet mixes an area with two points; the second defines a moving subject without
    // any movement sheet.
    const std::function<void(Grid_Fixture&)> refusals[] = {
        [](Grid_Fixture& g) { g.Add("混在", {"A0", "P0", "P1"}, {{"v", "", {"1", "2", "3"}}}); },
        [](Grid_Fixture& g) { g.Add("主体", {"s"}, {{"v", "", {"1"}}}, Sheet_Trip_Definition); },
    };
    const Grid_Commit_Result::Stage stages[] = {Grid_Commit_Result::Stage::Shape_Problem,
                                                Grid_Commit_Result::Stage::Trip_Problem};
    for (int i = 0; i < 2; ++i) {
        // Without clearing, the sheet of the previous round would still be in the book and could
        // change the reason for the refusal.
        f.Book.Sheets.clear();
        refusals[i](f);
        const Grid_Commit_Result c = Commit_Grid(f.Input(), f.Target);
        EXPECT_EQ(c.Outcome, stages[i]);
        // The refused sheets bear other names, so a layer still called L shows that the rebuilt
        // data never replaced the loaded ones.
        EXPECT_EQ(f.Target.Data_Info.Layer_Num, 1);
        EXPECT_EQ(f.Target.Layers[0].Name, "L");
        EXPECT_EQ(f.Target.Data_Count.DataItem_Num, loaded.Data_Count.DataItem_Num);
        EXPECT_EQ(f.Target.Layer_Objects[0].Name, loaded.Layer_Objects[0].Name);
    }
    f.Book.Sheets.clear();
    f.Add("主体", {"s"}, {{"v", "", {"1"}}}, Sheet_Trip_Definition);
    EXPECT_EQ(Commit_Grid(f.Input(), f.Target).Message, "移動データレイヤが作成されていません。\r\n");
}

// Bad cells do not stop the commit: the outcome is Done and the complaint travels in
// Not_Number_Text, which a caller has to show separately.
TEST(GridCommit, CellsUsersGetWrongAreKeptAndReported) {
    Grid_Fixture f;
    const std::string long_text(100000, 'x');
    f.Add("L", {"A0", "A1", "A2"},
          {{"値", "", {"12", "abc", "３"}}, {"長文", "STR", {long_text, "改行\r\nあり", ""}}});
    const Grid_Commit_Result c = Commit_Grid(f.Input(), f.Target);
    ASSERT_EQ(c.Outcome, Grid_Commit_Result::Stage::Done);
    const Attribute_Data& ad = f.Target;
    EXPECT_EQ(Get_Data_Value(ad, 0, 0, 0), 12);
    EXPECT_EQ(Get_Data_Value(ad, 0, 1, 0), 0);  // not a number: read as 0, and said so
    EXPECT_EQ(Get_Data_Value(ad, 0, 2, 0), 3);  // full-width digits are numbers
    EXPECT_NE(c.Not_Number_Text.find("abc"), std::string::npos);
    EXPECT_NE(c.Not_Number_Text.find("0として読み込まれました"), std::string::npos);
    // The long text comes back uncut, and the line break inside the next cell survives as data.
    EXPECT_EQ(Get_Data_String(ad, 1, 0, 0), long_text);
    EXPECT_EQ(Get_Data_String(ad, 1, 1, 0), "改行\r\nあり");
}

TEST(GridCommit, ASheetOfSyntheticObjectsKeepsItsRowsAndTheirMembersAreRelinked) {
    Grid_Fixture f;
    f.Add("合成", {"A0", "A1"}, {{"v", "", {"1", "2"}}});
    ASSERT_EQ(Commit_Grid(f.Input(), f.Target).Outcome, Grid_Commit_Result::Stage::Done);
    // Row 1 becomes a synthetic object of A1 and a vanished object.
    Attribute_Data& ad = f.Target;
    // The commit leaves the source state at Source_None, so the test sets it here in the caller's
    // place.
    ad.Data_Source_State = Source_Data_File;
    SyntheticObject so;
    so.Name = "A1+Z";
    so.Member_Num = 2;
    so.Shape = Layer_Area;  // made of areas
    // A1 is present under its map number 1. Z has number -1 and is marked absent, which stands for
    // an object that vanished.
    so.Members = {{1, "A1", true}, {-1, "Z", false}};
    ad.Synthetic_Objects.assign(2, SyntheticObject{});
    ad.Synthetic_Objects[0] = so;
    ad.Data_Count.Synthetic_Num = 1;
    ad.Layers[0].Synthetic_Num = 1;
    ad.Layers[0].First_Synthetic = 0;
    Layer_Object& row = ad.Layer_Objects[ad.Layers[0].First_Object + 1];
    row.Kind = Layer_Object_Kind::Synthetic_Object;
    // For a row of this kind the number is an index into Synthetic_Objects, not an object of the
    // map.
    row.Object_Number = 0;
    row.Name = "A1+Z";
    // The state was put together by hand, so its counts and references are verified first;
    // otherwise a failure later could come from this setup.
    ASSERT_TRUE(Check_Attribute_Data(ad).empty());
    // The snapshot keeps the synthetic object as it was before editing. The refilled sheet is
    // recognised against it, and the relinking at the end works on it.
    f.Snapshot = ad;
    f.Book = Fill_Grid_From_Data(ad);
    ASSERT_TRUE(f.Book.Sheets[0].Names_Fixed);
    EXPECT_TRUE(Is_Synthetic_Sheet(f.Book.Sheets[0], f.Snapshot));
    // The column comes first and the row second: this edits item 0 of the synthetic row.
    f.Book.Sheets[0].Cell(0, 1) = "20";
    const Grid_Commit_Result c = Commit_Grid(f.Input(), f.Target);
    ASSERT_EQ(c.Outcome, Grid_Commit_Result::Stage::Done) << c.Message;
    EXPECT_EQ(f.Target.Data_Count.Synthetic_Num, 1);
    EXPECT_EQ(f.Target.Layers[0].Synthetic_Num, 1);
    EXPECT_EQ(Get_LayerObject_Kind(f.Target, 1, 0), Layer_Object_Kind::Synthetic_Object);
    // Still the index of the synthetic object. A 1 here would mean that the row had been matched
    // to the area A1 instead.
    EXPECT_EQ(Get_LayerObject_Code(f.Target, 1, 0), 0);
    EXPECT_EQ(f.Target.Synthetic_Objects[0].Name, "A1+Z");
    EXPECT_EQ(Get_Data_Value(f.Target, 0, 1, 0), 20);
    EXPECT_TRUE(Check_Attribute_Data(f.Target).empty());
    // After a map change the members are looked up again; the one missing
    // keeps its place under a marked name and is reported.
    const std::string text = Relink_Synthetic_Objects(f.Snapshot, f.Names);
    EXPECT_EQ(text, "合成オブジェクトを構成するオブジェクト「Z」が見つかりませんでした。\r\n\r\n");
    const SyntheticObject& relinked = f.Snapshot.Synthetic_Objects[0];
    EXPECT_EQ(relinked.Members[0].Object_Number, f.Names.Find("A1", -1));
    EXPECT_EQ(relinked.Members[1].Name, "不明のオブジェクト:Z");
    EXPECT_FALSE(relinked.Members[1].Present);
    ASSERT_EQ(relinked.Members.size(), 2u);
}
