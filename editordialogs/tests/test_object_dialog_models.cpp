// The editor's object dialogs without their windows: clipboard tables,
// member periods, representative points, aggregated objects, line kinds and
// the object name list.
#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "editordialogs/aggregated_objects.h"
#include "editordialogs/center_points.h"
#include "editordialogs/line_kinds_names.h"
#include "editordialogs/member_periods.h"
#include "mapdata/dates.h"
#include "mapdata/projection.h"

namespace {

// Turns clipboard text into plain rows for comparison. The reader returns the number of rows, and
// each row is read to the common width Dim2, so short rows come out padded with empty cells.
std::vector<std::vector<std::string>> Rows(const std::string& text) {
    String_Table t;
    const int32_t n = Read_Clip_Table(text, t);
    std::vector<std::vector<std::string>> out;
    for (int32_t i = 0; i < n; ++i) {
        out.emplace_back();
        for (int32_t j = 0; j < t.Dim2; ++j) out.back().push_back(t.Cell(i, j));
    }
    return out;
}

}  // namespace

TEST(ClipTable, LineEndsAndQuotedCellsReadAlike) {
    // The second row is given with two cells in most of the texts and has to come out with an
    // empty third one, because the table is as wide as its widest row.
    const std::vector<std::vector<std::string>> expected = {{"甲町", "35.5", "135"}, {"乙 町", "36", ""}};
    // The same table with CR LF, LF and CR as line ends, with quoted cells, and with blanks around
    // the cells. Blanks at the edges are dropped, the one inside 乙 町 stays.
    for (const char* text : {"甲町\t35.5\t135\r\n乙 町\t36\r\n", "甲町\t35.5\t135\n乙 町\t36\n", "甲町\t35.5\t135\r乙 町\t36",
                             "\"甲町\"\t35.5\t\"135\"\r\n\"乙 町\"\t 36 \r\n", " 甲町 \t35.5\t135\r\n乙 町\t36\t\r\n"})
        EXPECT_EQ(Rows(text), expected) << text;
    // A quoted cell keeps its Tab, line end and doubled quote.
    EXPECT_EQ(Rows("\"a\tb\"\t\"x\r\ny\"\t\"say \"\"hi\"\"\"\r\nz\r\n"),
              (std::vector<std::vector<std::string>>{{"a\tb", "x\r\ny", "say \"hi\""}, {"z", "", ""}}));
    // A quote that is never closed counts as an ordinary character, so the Tab after it separates
    // cells again.
    EXPECT_EQ(Rows("\"unclosed\tq\r\n"), (std::vector<std::vector<std::string>>{{"\"unclosed", "q"}}));
    EXPECT_TRUE(Rows("").empty());
    // Many rows and one very wide row: only the columns asked for are kept.
    std::string wide(200000, '\t');
    for (int i = 0; i < 200000; ++i) wide += "a\r\n";
    String_Table t;
    int32_t width = 0;
    EXPECT_EQ(Read_Clip_Table(wide, t, 3, &width), 200000);
    // The width reported is that of the text, not the limited one, so a caller can tell that
    // columns were left out.
    EXPECT_EQ(width, 200001);
    EXPECT_EQ(t.Dim2, 3);
    EXPECT_EQ(t.Cell(1, 0), "a");
    // A lone line end makes one empty row, while empty text makes none.
    EXPECT_EQ(Rows("\r\n").size(), 1u);
}

// ---- member use periods --------------------------------------------------------

namespace {

// Builds a map whose working copy Edit_Object is an aggregated object with one member per list of
// periods. The members refer to objects 0 and 1 in turn, so different members can share an object.
Map_Data Aggregate_Being_Edited(const std::vector<std::vector<Time_Span>>& spans) {
    Map_Data m = Dialog_Map();
    Init_Object(m.Edit_Object);
    // Group 2 is the aggregated one, 地域.
    m.Edit_Object.Kind = 2;
    m.Edit_Object.Element.clear();
    for (size_t i = 0; i < spans.size(); ++i)
        m.Edit_Object.Element.push_back({int32_t(i % 2), int32_t(spans[i].size()), spans[i]});
    // The count is kept beside the list and has to be set by hand after the members are pushed.
    m.Edit_Object.Element_Num = int32_t(spans.size());
    return m;
}

}  // namespace

TEST(MemberPeriods, ReferencesAndNamePeriods) {
    // Member 0, the one loaded below, has no period. Members 1 and 2 have equal ones, and member 3
    // shares their start but ends five years later.
    Map_Data m = Aggregate_Being_Edited({{}, {{19900401, 20000331}}, {{19900401, 20000331}}, {{19900401, 20050331}}});
    m.Object_Data[0].Names.push_back({"甲市", "", 20000401, -1});
    // The first name has to end on the day before the second begins, so that the two periods do
    // not overlap.
    m.Object_Data[0].Names[0].End = 20000331;
    m.Object_Data[0].Name_Num = 2;
    Member_Periods d;
    // The references are the periods of the members other than the loaded one. The name periods
    // come from the object that the member refers to.
    ASSERT_TRUE(d.Load(m, 0));
    // Equal periods of two members give one line; a different end a second.
    ASSERT_EQ(d.References.size(), 2u);
    EXPECT_EQ(d.References[0].End, 20000331);
    EXPECT_EQ(d.References[1].End, 20050331);
    EXPECT_EQ(d.Member_Name, "甲町");
    ASSERT_EQ(d.Name_Periods.size(), 2u);
    EXPECT_EQ(d.Name_Periods[1].Start, 20000401);
    // The aggregate has four members, so index 9 names none and Load reports failure.
    EXPECT_FALSE(d.Load(m, 9));

    // No member has a period here, so there is nothing to offer as a reference.
    Map_Data lone = Aggregate_Being_Edited({{}, {}});
    ASSERT_TRUE(lone.Edit_Object.Element_Num == 2);
    Member_Periods e;
    ASSERT_TRUE(e.Load(lone, 1));
    EXPECT_TRUE(e.References.empty());  // the reference frame is disabled
}

TEST(MemberPeriods, StoreChecksTheOrderedList) {
    // The list is put in order first and checked afterwards, so the second case passes although it
    // is entered backwards. Both end days belong to a period, which is why ending on the day the
    // next one starts is an overlap.
    struct Case {
        const char* what;
        std::vector<Time_Span> list;
        const char* message;  // empty: stored
    } cases[] = {
        {"empty list: a member at every date", {}, ""},
        {"ordered on store", {{20000101, -1}, {-1, 19991231}}, ""},
        {"two open ends", {{19900101, -1}, {20000101, -1}}, "終了時期が未設定にできるのは最後の時期だけです。"},
        {"two open starts", {{-1, 19801231}, {-1, 19951231}}, "開始時期が未設定にできるのは最初の時期だけです。"},
        {"ends the day the next starts", {{19900101, 20000101}, {20000101, -1}}, "期間設定が重なっています。"},
    };
    for (const Case& c : cases) {
        // The member starts with the period {1, 2}, which no case contains, so it can be
        // recognised after a refusal.
        Map_Data m = Aggregate_Being_Edited({{{1, 2}}, {}});
        Member_Periods d;
        ASSERT_TRUE(d.Load(m, 0));
        // The list is replaced directly, as an edit in the dialog would leave it, and is checked
        // only by Store.
        d.Periods = c.list;
        const std::string before = Map_Bytes(m);
        // A copy of the working object from before Store, to compare with after a refusal. The map
        // bytes do not show changes of the working object.
        const Map_Object kept = m.Edit_Object;
        std::string message;
        const bool stored = d.Store(m, message);
        EXPECT_EQ(stored, std::string(c.message).empty()) << c.what << ": " << message;
        if (stored) {
            const Object_Element& e = m.Edit_Object.Element[0];
            EXPECT_EQ(e.Span_Num, int32_t(c.list.size())) << c.what;
            // An open start is -1 and so sorts before every date as a plain number.
            for (int32_t i = 1; i < e.Span_Num; ++i) EXPECT_LE(e.Span[i - 1].Start, e.Span[i].Start) << c.what;
        } else {
            // Only a part of the text is compared, so the message may say more than the reason.
            EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
            EXPECT_EQ(m.Edit_Object.Element[0].Span_Num, kept.Element[0].Span_Num) << c.what;
            EXPECT_EQ(m.Edit_Object.Element[0].Span[0].Start, 1) << c.what;
        }
        EXPECT_EQ(Map_Bytes(m), before) << c.what;  // the map's objects wait for the panel's register
    }
}

TEST(MemberPeriods, AddEraseAndCopies) {
    // Member 0 is edited and has no period. The period of member 1 is the only reference.
    Map_Data m = Aggregate_Being_Edited({{}, {{19900101, 19991231}}});
    Member_Periods d;
    ASSERT_TRUE(d.Load(m, 0));
    // A new period is open at both ends, and each adding call returns the index of the period it
    // appended.
    EXPECT_EQ(d.Add(), 0);
    EXPECT_EQ(d.Periods[0].Start, -1);
    EXPECT_EQ(d.Periods[0].End, -1);
    EXPECT_EQ(d.Add_Reference(0), 1);
    EXPECT_EQ(d.Periods[1].End, 19991231);
    // 甲町 has a name period to copy even though the fixture sets no second name.
    EXPECT_EQ(d.Add_Name_Period(0), 2);
    // There is no reference 5; the call returns -1 and adds nothing.
    EXPECT_EQ(d.Add_Reference(5), -1);
    d.Erase(0);
    // Index 7 does not exist and is ignored. The erase before it took away the open period, so the
    // copied reference has moved to the front.
    d.Erase(7);
    EXPECT_EQ(d.Periods.size(), 2u);
    EXPECT_EQ(d.Periods[0].End, 19991231);
}

// ---- representative points -------------------------------------------------------

TEST(CenterPoints, RowsOfATable) {
    const Map_Data m = Dialog_Map();
    // The limits of latitude belong to the range: 90 and -90 pass and 90.5 does not. With
    // longitude_first the second and third columns change places, so the row with 135 before 35 is
    // valid.
    struct Case {
        const char* line;
        bool longitude_first;
        const char* status;
        float latitude;
    } cases[] = {
        {"甲町\t35\t135", false, "OK", 35},
        {"甲町\t90\t135", false, "OK", 90},
        {"甲町\t-90\t135", false, "OK", -90},
        {"甲町\t90.5\t135", false, "緯度不適切", 90.5f},
        {"甲町\t135\t35", true, "OK", 35},
        {"甲町\t\t", false, "緯度経度未設定", 0},
        {"無い町\t35\t135", false, "該当オブジェクト名なし", 35},
        {"無い町\t91\t135", false, "緯度不適切", 91},  // the later text wins
        {"甲町\t35度\tx", false, "OK", 35},            // leading numbers; none reads 0
    };
    for (const Case& c : cases) {
        const CenterPoint_Reading r =
            Read_CenterPoint_Table(m, Name_Match_Rules{}, std::string(c.line) + "\r\n", c.longitude_first, -1);
        ASSERT_TRUE(r.Read) << c.line << r.Message;
        ASSERT_EQ(r.Rows.size(), 1u);
        EXPECT_EQ(r.Rows[0].Status, c.status) << c.line;
        // The latitude that was read stays in the row even if the row is refused, for example 91
        // for an unknown name. Unset cells read as 0.
        EXPECT_FLOAT_EQ(r.Rows[0].Latitude, c.latitude) << c.line;
        // One row that is not OK is enough to keep the whole table from being ready.
        EXPECT_EQ(r.Ready(), std::string(c.status) == "OK") << c.line;
    }
    // A table can also fail as a whole, with Read false: no text, fewer than three columns, or no
    // row with a name in its first column.
    struct Refusal {
        const char* text;
        const char* message;
    } refusals[] = {{"", "データがありません。"},
                    {"甲町\t35\r\n", "横方向のデータが足りません。"},
                    {"\t\t35\r\n\t\t1\r\n", "データがありません。"}};
    for (const Refusal& c : refusals) {
        const CenterPoint_Reading r = Read_CenterPoint_Table(m, Name_Match_Rules{}, c.text, false, -1);
        EXPECT_FALSE(r.Read) << c.text;
        EXPECT_EQ(r.Message, c.message) << c.text;
    }
}

TEST(CenterPoints, ABadRowChangesNothingAndEveryBadRowIsListed) {
    Map_Data m = Dialog_Map();
    const std::string before = Map_Bytes(m);
    // Row 1 is good, row 2 is blank, row 3 has an unknown name and row 4 a latitude of 95. The
    // blank row is passed over but still counted, so the bad rows are reported as 3 and 4.
    const CenterPoint_Reading r =
        Read_CenterPoint_Table(m, Name_Match_Rules{}, "甲町\t35\t135\r\n\t\t\r\n無い町\t1\t2\r\n乙町\t95\t1\r\n", false, -1);
    ASSERT_TRUE(r.Read);
    EXPECT_FALSE(r.Ready());
    // One row could be applied, yet Ready is false: the table is taken completely or not at all.
    EXPECT_EQ(r.Usable, 1);
    EXPECT_NE(r.Failures.find("3行目"), std::string::npos) << r.Failures;
    EXPECT_NE(r.Failures.find("4行目"), std::string::npos) << r.Failures;
    EXPECT_EQ(r.Failures.find("1行目"), std::string::npos) << r.Failures;
    EXPECT_EQ(Map_Bytes(m), before);
}

TEST(CenterPoints, OnlyTheFirstEntryMoves) {
    Map_Data m = Dialog_Map();
    // Object 0 gets a second point from 2000 on, and the first is closed the day before.
    // Center_Num has to follow the list.
    m.Object_Data[0].Center.push_back({7, 7, 20000101, -1});
    m.Object_Data[0].Center[0].End = 19991231;
    m.Object_Data[0].Center_Num = 2;
    const CenterPoint_Reading r = Read_CenterPoint_Table(m, Name_Match_Rules{}, "甲町\t36\t136\r\n", false, -1);
    ASSERT_TRUE(r.Ready());
    // The result is the number of objects moved. The second point must keep its place, and the
    // first its period.
    EXPECT_EQ(Apply_CenterPoints(m, r.Rows), 1);
    float x = 0, y = 0;
    // The expected position comes from the map's own projection. It takes the longitude first,
    // while the table row gave the latitude first.
    IdoKedo_to_Zahyo(x, y, 136.f, 36.f, m.Current_Map_Info);
    EXPECT_FLOAT_EQ(m.Object_Data[0].Center[0].X, x);
    EXPECT_FLOAT_EQ(m.Object_Data[0].Center[0].Y, y);
    EXPECT_EQ(m.Object_Data[0].Center[0].End, 19991231);
    EXPECT_FLOAT_EQ(m.Object_Data[0].Center[1].X, 7);
    // The extent of the map has to grow with the point if the point falls outside it.
    EXPECT_GE(m.Current_Map_Info.Extent.Y2, y);
}

// ---- aggregated objects -----------------------------------------------------------

TEST(AggregatedObjects, ClipboardTableStatuses) {
    Map_Data m = Dialog_Map();
    // A second 甲町 (another period) of the same group, and an existing 地域 name.
    Add_Test_Object(m, 0, "甲町", {0}, 20100101, -1);  // 4
    Add_Test_Object(m, 1, "乙町", {}, -1, -1, Shape_Point);  // 5, a station group the aggregate may not hold
    Add_Test_Object(m, 2, "既存地域", {1});  // 6
    const std::string text =
        "甲町\t北部\r\n"          // 1 both 甲町 objects
        "乙町\t北部\r\n"          // 2 joins the entry; the station of the same name is refused
        "\t\r\n"                  // 3 skipped, no row
        "甲町\t南部\r\n"          // 4 already taken
        "中央駅\t南部\r\n"        // 5 group outside
        "丙村\t既存地域\r\n"      // 6 the name exists
        "丙村\r\n"                // 7 no aggregate
        "無い町\t南部\r\n";       // 8 no such source
    // The last argument is the text and 2 the aggregated group that the new objects will belong
    // to. Nothing is created by reading.
    const AggrClip_Reading r = Read_AggrClip_Table(m, 2, text);
    ASSERT_TRUE(r.Read) << r.Message;
    // Line numbers count the skipped line too, so the list goes from 2 to 4 and has seven rows for
    // eight lines.
    const std::vector<std::pair<int32_t, std::string>> expected = {
        {1, "OK"}, {2, "OK"}, {4, "元オブジェクトが既にリストにあり"}, {5, "元グループが要素外"},
        {6, "集成オブジェクト名が重複"}, {7, "集成オブジェクト設定なし"}, {8, "元オブジェクト該当無し"}};
    ASSERT_EQ(r.Rows.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(r.Rows[i].Line, expected[i].first);
        EXPECT_EQ(r.Rows[i].Status, expected[i].second) << r.Rows[i].Line;
    }
    // 南部 gets no entry, because each of the rows that name it was refused.
    ASSERT_EQ(r.Entries.size(), 1u);
    EXPECT_EQ(r.Entries[0].Members, (std::vector<int32_t>{0, 4, 1}));
    // Bad rows: OK stays refused, every one listed by its line number.
    EXPECT_FALSE(r.Ready());
    for (int line : {4, 5, 6, 7, 8}) EXPECT_NE(r.Bad_Rows.find(std::to_string(line) + "行目"), std::string::npos) << line;
}

TEST(AggregatedObjects, CreatedFromACleanTable) {
    Map_Data m = Dialog_Map();
    const std::string text = "甲町\t北部\n乙町\t北部\n丙村\t南部\n";
    const AggrClip_Reading r = Read_AggrClip_Table(m, 2, text);
    ASSERT_TRUE(r.Ready()) << r.Bad_Rows;
    Init_Object(m.Edit_Object);
    // A name is put into the working copy, so that a creation that uses Edit_Object without
    // restoring it would be noticed.
    m.Edit_Object.Names[0].Name1 = "編集中";
    // One object is made per entry. They are appended behind the four of the fixture, so 北部 is 4
    // and 南部 is 5.
    EXPECT_EQ(Create_AggrClip_Objects(m, 2, r.Entries), 2);
    ASSERT_EQ(m.Current_Map_Info.Object_Num, 6);
    const Map_Object& north = m.Object_Data[4];
    EXPECT_EQ(north.Kind, 2);
    EXPECT_EQ(north.Names[0].Name1, "北部");
    EXPECT_EQ(north.Names[0].Start, -1);  // valid at every date
    EXPECT_EQ(north.Names[0].End, -1);
    ASSERT_EQ(north.Element_Num, 2);
    // No period means that the member belongs to the aggregate at every date.
    EXPECT_EQ(north.Element[0].Span_Num, 0);
    EXPECT_FLOAT_EQ(north.Center[0].X, 10);  // mean of 5 and 15
    EXPECT_FLOAT_EQ(north.Center[0].Y, 5);
    EXPECT_EQ(m.Edit_Object.Names[0].Name1, "編集中");  // the working copy is left as it was
    EXPECT_MAP_VALID(m);
}

TEST(AggregatedObjects, TableRefusalsChangeNothing) {
    Map_Data m = Dialog_Map();
    const std::string before = Map_Bytes(m);
    struct Case {
        int32_t group;
        const char* text;
        const char* message;
    } cases[] = {{0, "甲町\t北部", "設定オブジェクトグループを選択してください。"},
                 {-1, "甲町\t北部", "設定オブジェクトグループを選択してください。"},
                 {2, "", "クリップボードにデータがありません。"},
                 {2, "甲町\r\n乙町\r\n", "横方向のデータが足りません。"},
                 {2, "\t\r\n\t\r\n", "データがありません。"}};
    for (const Case& c : cases) {
        const AggrClip_Reading r = Read_AggrClip_Table(m, c.group, c.text);
        EXPECT_FALSE(r.Read) << c.text;
        EXPECT_EQ(r.Message, c.message) << c.text;
    }
    // Here the table itself can be read, so Read is true. Its only source belongs to a group that
    // 地域 may not hold, which leaves no entry to create.
    const AggrClip_Reading none = Read_AggrClip_Table(m, 2, "中央駅\t北部\r\n");
    EXPECT_TRUE(none.Read);
    EXPECT_FALSE(none.Ready());
    EXPECT_EQ(none.Message, "有効なオブジェクトがありません。");
    EXPECT_EQ(Map_Bytes(m), before);
    // The list has one item per group, in the order of the groups. The star marks the groups that
    // are not aggregated, and choosing one is refused as above.
    EXPECT_EQ(AggrClip_Group_List(m), (std::vector<std::string>{"*市区町村", "*駅", "地域"}));
}

TEST(AggregatedObjects, AnswerChecks) {
    Map_Data m = Dialog_Map();
    // The second value of an answer tells whether an existing object is meant, and then an index
    // is needed. Otherwise a name is needed, and one already in use leads to a question instead of
    // a refusal.
    struct Case {
        AggrObj_Answer answer;
        AggrObj_Check result;
        const char* message;
    } cases[] = {{{true, true, -1, 2, ""}, AggrObj_Check::Refused, "既存オブジェクトを指定してください。"},
                 {{true, true, 1, 2, ""}, AggrObj_Check::Ok, ""},
                 {{true, false, -1, 2, ""}, AggrObj_Check::Refused, "オブジェクト名を指定してください。"},
                 {{true, false, -1, 2, "甲町"}, AggrObj_Check::Ask_Duplicate, "オブジェクト名が重複しています。よろしいですか？"},
                 {{true, false, -1, 2, "新地域"}, AggrObj_Check::Ok, ""}};
    for (const Case& c : cases) {
        std::string message;
        EXPECT_EQ(Check_AggrObj_Answer(m, c.answer, message), c.result) << c.answer.Name;
        EXPECT_EQ(message, c.message);
    }
    // Group 0 is not aggregated and member 99 does not exist. Both calls return -1, and the object
    // count below shows that no half-made object is left behind.
    EXPECT_EQ(Create_Aggregated_Object(m, 0, "x", {0}), -1);  // not an aggregated group
    EXPECT_EQ(Create_Aggregated_Object(m, 2, "x", {99}), -1);
    EXPECT_EQ(m.Current_Map_Info.Object_Num, 4);
}

// ---- line kinds of selected objects --------------------------------------------------

TEST(LineKindChange, RowsSharedLinesAndMeshKinds) {
    Map_Data m = Dialog_Map();
    // The rows are the different line kinds found on the lines of the objects, one row per kind
    // and not per line.
    const LineKind_Change_Setup one = Prepare_LineKind_Change(m, {0});
    ASSERT_EQ(one.Rows.size(), 1u);
    EXPECT_EQ(one.Rows[0].Before, 0);
    EXPECT_FALSE(one.Shared_Lines);
    const LineKind_Change_Setup two = Prepare_LineKind_Change(m, {0, 1, 2});
    ASSERT_EQ(two.Rows.size(), 3u);
    EXPECT_TRUE(two.Shared_Lines);  // line 1 is used by 甲町 and 乙町
    std::string message;
    // Two separate rules protect mesh lines: this one forbids a mesh kind as the kind to be
    // changed, the next one as the kind to change to.
    EXPECT_FALSE(Check_LineKind_Changeable(m, 2, message));
    EXPECT_EQ(message, "メッシュラインは変更できません。");
    EXPECT_TRUE(Check_LineKind_Changeable(m, 0, message));
    EXPECT_FALSE(Check_LineKind_Target(m, 2, message));
    EXPECT_EQ(message, "メッシュラインには変更できません。");
    EXPECT_TRUE(Check_LineKind_Target(m, 1, message));

    for (bool shared : {false, true}) {
        Map_Data c = m;
        EXPECT_EQ(Apply_LineKind_Change(c, {0, 1}, {{0, 1}, {1, 0}}, shared), shared ? 4 : 3);
        EXPECT_EQ(c.Line_Data[0].Kind[0].Kind, 1);
        EXPECT_EQ(c.Line_Data[1].Kind[0].Kind, shared ? 1 : 0);  // the shared line
        EXPECT_EQ(c.Line_Data[3].Kind[0].Kind, 0);
        EXPECT_EQ(c.Line_Data[4].Kind[0].Kind, 2);  // not a line of the objects
    }
    // A mesh kind is never replaced nor given.
    Map_Data c = m;
    // Even if a caller passes a mesh kind without the checks above, the change does nothing and
    // returns 0.
    EXPECT_EQ(Apply_LineKind_Change(c, {2}, {{2, 0}}, true), 0);
    EXPECT_EQ(Apply_LineKind_Change(c, {0}, {{0, 2}}, true), 0);
    EXPECT_EQ(Map_Bytes(c), Map_Bytes(m));
}

// ---- object names for the clipboard -------------------------------------------------

namespace {

// Gives each row as the list shows it: with both names the target comes first and the other
// follows after a slash, as in こうし/甲市 for target 1.
std::vector<std::string> Shown(const Name_Copy_List& list, int32_t target) {
    std::vector<std::string> out;
    for (const auto& r : list.Rows) out.push_back(Name_Copy_Display(r, target));
    return out;
}

}  // namespace

TEST(ObjectNameCopy, FiltersAndOrder) {
    Map_Data m = Dialog_Map();
    m.Object_Data[0].Names[0].Name2 = "こうまち";
    // The object changes its name in 2000. A date in 1995 therefore finds 甲町 but not 甲市, while no
    // date finds both.
    m.Object_Data[0].Names[0].End = 19991231;
    m.Object_Data[0].Names.push_back({"甲市", "こうし", 20000101, -1});
    m.Object_Data[0].Name_Num = 2;
    Add_Test_Object(m, 1, "乙町", {}, -1, -1, Shape_Point);  // same name, another object
    // One of the two objects called 乙町 becomes a line, so the filter without line shapes must show
    // that name once instead of twice.
    m.Object_Data[1].Shape = Shape_Line;
    const Name_Match_Rules rules;
    struct Case {
        const char* what;
        Name_Copy_Filter filter;
        std::vector<std::string> shown;
    };
    Name_Copy_Filter all;
    Name_Copy_Filter second = all;
    // Target 1 lists by the second name and leaves out names that have none. The order follows the
    // second name too.
    second.Target = 1;
    Name_Copy_Filter down = all;
    down.Descending = true;
    Name_Copy_Filter no_lines = all;
    no_lines.Shapes[1] = false;
    Name_Copy_Filter dated = all;
    dated.Date = 19950101;
    Name_Copy_Filter kana = all;
    // The pattern is compared with both names: the rows found have 甲 in the first name and match
    // only by the second.
    kana.Pattern = "こう*";
    Name_Copy_Filter stations = all;
    stations.Groups = {false, true, true};
    Name_Copy_Filter none = all;
    none.Pattern = "[!*]#";
    const Case cases[] = {
        {"every name", all, {"不在", "丙村", "中央駅", "乙町", "乙町", "甲市/こうし", "甲町/こうまち"}},
        {"second names", second, {"こうし/甲市", "こうまち/甲町"}},
        {"descending", down, {"甲町/こうまち", "甲市/こうし", "乙町", "乙町", "中央駅", "丙村", "不在"}},
        {"no line shapes", no_lines, {"不在", "丙村", "中央駅", "乙町", "甲市/こうし", "甲町/こうまち"}},
        {"a date", dated, {"不在", "丙村", "中央駅", "乙町", "乙町", "甲町/こうまち"}},
        {"a pattern of the second name", kana, {"甲市/こうし", "甲町/こうまち"}},
        {"groups", stations, {"不在", "中央駅", "乙町"}},
        {"nothing", none, {}},
    };
    // A name of its own to show that order is by character code.
    Add_Test_Object(m, 1, "不在", {}, -1, -1, Shape_Point);
    // The names are collected here, after 不在 was added, so it appears in the cases above. By code
    // the order is 不 4E0D, 丙 4E19, 中 4E2D, 乙 4E59, 甲 7532.
    for (const Case& c : cases) {
        const Name_Copy_List list = Collect_Object_Names(m, rules, c.filter);
        EXPECT_EQ(Shown(list, c.filter.Target), c.shown) << c.what;
        // A caution is given only when nothing was found; none of these lists comes near the size
        // limit.
        EXPECT_EQ(list.Caution.empty(), !c.shown.empty()) << c.what;
    }
    const Name_Copy_List list = Collect_Object_Names(m, rules, all);
    std::vector<bool> selected(list.Rows.size(), false);
    // Row 5 is 甲市 and row 1 is 丙村. The text follows the order of the rows, so 丙村 comes first.
    selected[5] = selected[1] = true;
    EXPECT_EQ(Name_Copy_Text(list.Rows, selected, 0), "丙村\r\n甲市\r\n");
    // 丙村 has no second name but keeps its line, left empty, so the pasted lines still match the
    // selected rows.
    EXPECT_EQ(Name_Copy_Text(list.Rows, selected, 1), "\r\nこうし\r\n");
    EXPECT_EQ(Name_Copy_Text(list.Rows, selected, 2), "丙村\t\r\n甲市\tこうし\r\n");
    // With nothing selected the text is empty, without even a line end.
    EXPECT_EQ(Name_Copy_Text(list.Rows, std::vector<bool>(list.Rows.size(), false), 2), "");
}

TEST(ObjectNameCopy, TheLimitCompletesTheObjectThatCrossesIt) {
    Map_Data m = Dialog_Map();
    // Each object has two names, because the limit applies to names: half as many objects as names
    // are needed to reach it.
    for (int i = 0; i < 2498; ++i) {
        const int32_t o = Add_Test_Object(m, 1, "駅" + std::to_string(i), {}, -1, -1, Shape_Point);
        m.Object_Data[size_t(o)].Names.push_back({"別" + std::to_string(i), "", -1, -1});
        m.Object_Data[size_t(o)].Name_Num = 2;
    }
    // 4 names of the fixture and 4996 more make 5000; the next object passes it.
    const int32_t o = Add_Test_Object(m, 1, "最後", {}, -1, -1, Shape_Point);
    // Together with the name it was created with, this object has four names, and Name_Num is set
    // to match.
    for (int k = 0; k < 3; ++k) m.Object_Data[size_t(o)].Names.push_back({"最後" + std::to_string(k), "", -1, -1});
    m.Object_Data[size_t(o)].Name_Num = 4;
    // This object comes after the limit was passed, so its name must be missing from the result.
    Add_Test_Object(m, 1, "次", {}, -1, -1, Shape_Point);
    const Name_Copy_List list = Collect_Object_Names(m, Name_Match_Rules{}, Name_Copy_Filter{});
    // Exactly 5000 names do not stop the collection. 最後 is then taken with all of its four names,
    // which gives 5004, and 次 is not added.
    EXPECT_EQ(list.Rows.size(), 5004u);
    EXPECT_EQ(list.Caution, "条件に該当するオブジェクトが5000を超えています。条件を限定してください。");
}
