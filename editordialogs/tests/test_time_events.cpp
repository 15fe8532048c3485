// The bulk event table: the row checks as a table of cases, the order of
// application, each kind applied to a map of five municipalities, the
// all-or-nothing rule and a second application of the same table.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "editordialogs/tests/dialog_fixture.h"
#include "editordialogs/tests/time_fixture.h"
#include "editordialogs/time_events.h"
#include "mapdata/dates.h"
#include "mapdata/map_load.h"
#include "mapdata/tests/map_fixtures.h"
#include "mapdata/polygon.h"
#include "mapdata/time_query.h"

namespace {

int32_t D(int32_t y, int32_t mo, int32_t d) { return Make_Date(y, mo, d); }

// The full names of the objects of group 0 that exist at the date.
std::vector<std::string> Towns_at(const Map_Data& map, int32_t date) {
    std::vector<int32_t> list;
    const int32_t n = Get_Group_Objects_at_Time(map, 0, date, list);
    std::vector<std::string> names;
    for (int32_t i = 0; i < n; ++i) {
        std::string a, b, full;
        Get_Object_Name_at_Time(map, list[size_t(i)], date, a, b, full);
        names.push_back(full);
    }
    return names;
}

// The name entries of an object as the editor lists them, each ended by "|".
std::string Name_Entries(const Map_Data& map, int32_t object) {
    std::string text;
    const Map_Object& o = map.Object_Data[size_t(object)];
    for (int32_t i = 0; i < o.Name_Num; ++i) text += Get_ObjectNameTime_String(o.Names[size_t(i)]) + "|";
    return text;
}

// Reads and applies a table; the errors of the application go to `errors`.
bool Apply_Text(Map_Data& map, const std::string& text, std::string& errors) {
    const Time_Event_Reading r = Read_Time_Event_Table(map, text);
    EXPECT_TRUE(r.Ready()) << r.Refusal << r.Message;
    return Apply_Time_Events(map, r.Events, errors);
}

}  // namespace

TEST(TimeEventTable, RowChecks) {
    const Map_Data map = Five_Towns();
    struct Case {
        const char* what;
        std::string text;
        std::string message;  // the whole message text of the reading
        size_t events;        // records kept
    };
    const std::vector<Case> cases = {
        {"three columns: every kind but 開始 lacks columns",
         "2001.1.1\t開始\t甲町\r\n2001.1.1\t名称変更\t甲町\r\n2001.1.1\t名称変更逆\t甲町", "2行目:横方向が不足\r\n3行目:横方向が不足\r\n",
         1},
        {"empty lines count in the row numbers", "\r\n\r\n2001.1.1\t開始\t甲町\r\n\r\n2001.1.1\t開始X\t甲町",
         "5行目:開始X\r\n", 1},
        {"a date of two parts", "2001.4\t開始\t甲町", "1行目:2001.4\r\n", 0},
        {"month 13", "2001.13.1\t開始\t甲町", "1行目:2001.13.1\r\n", 0},
        {"a keyword of another width", "2001.1.1\tｵﾌﾞｼﾞｪｸﾄｸﾞﾙｰﾌﾟ変更\t甲町\tx\t駅",
         "1行目:ｵﾌﾞｼﾞｪｸﾄｸﾞﾙｰﾌﾟ変更\r\n", 0},
        {"a row of two fields in a five-column table", "2001.1.1\t合併\r\n2001.1.1\t開始\t甲町\t\t", "1行目\r\n", 2},
        {"a name pair of three parts is no error", "2001.1.1\t名称変更\t甲町\ta|b|c", "", 1},
        {"新設 of an unknown group and of no location", "2001.1.1\t新設\t県\t新町\t135|35\r\n2001.1.1\t新設\t駅\t新駅\t",
         "1行目:県\r\n2行目:\r\n", 2},
        {"オブジェクトグループ変更 into an unknown group", "2001.1.1\tオブジェクトグループ変更\t甲町\t甲\t県",
         "1行目:該当オブジェクトグループなし/県\r\n", 1},
        {"終了 without successors", "2001.1.1\t終了\t甲町\t", "", 1},
        {"継承 needs its successors", "2001.1.1\t継承\t甲町\t", "1行目\r\n", 1},
        {"columns beyond the fifth are ignored but count", "2001.1.1\t名称変更\t甲町\t甲市\t\tx\ty\r\n2001.1.1\t開始\t乙町",
         "", 2},
        {"LF line ends", "2001.1.1\t開始\t甲町\n\n2001.1.1\t開始X\t乙町\n", "3行目:開始X\r\n", 1},
    };
    for (const Case& c : cases) {
        const Time_Event_Reading r = Read_Time_Event_Table(map, c.text);
        EXPECT_TRUE(r.Read) << c.what;
        EXPECT_EQ(r.Message, c.message) << c.what;
        EXPECT_EQ(r.Events.size(), c.events) << c.what;
        EXPECT_EQ(r.Ready(), c.message.empty()) << c.what;
        for (const Time_Event_Row& row : r.Rows)
            EXPECT_EQ(row.Problem, c.message.find(std::to_string(row.Row) + "行目") != std::string::npos) << c.what;
    }
    EXPECT_EQ(Read_Time_Event_Table(map, "2001.13.1\t開始\t甲町").Date_Boxes,
              std::vector<std::string>{"月が間違っています"});
}

TEST(TimeEventTable, RefusalsAndParameters) {
    const Map_Data map = Five_Towns();
    EXPECT_EQ(Read_Time_Event_Table(map, "").Refusal, "クリップボードにデータがありません。");
    EXPECT_EQ(Read_Time_Event_Table(map, "2001.1.1\t開始").Refusal, "横方向のデータが足りません。");

    Time_Event_Reading r = Read_Time_Event_Table(
        map, "2001.1.1\t編入\t甲町|丙町\t丙町\r\n2001.1.1\t編入\t丙町\t丙町\r\n2001.1.1\t名称変更\t甲町\ta|b|c\r\n"
             "2001.1.1\t新設\t駅\t新駅|しんえき\t 3.5 | 4x \r\n2001.4.1\t合併\t甲町|乙町\t東市\t\"地域\"");
    ASSERT_TRUE(r.Ready()) << r.Message;
    ASSERT_EQ(r.Events.size(), 5u);
    EXPECT_EQ(r.Events[0].Names, (std::vector<std::string>{"甲町", "丙町"}));
    EXPECT_EQ(r.Events[0].Receive, 1);
    EXPECT_EQ(r.Events[1].Names, std::vector<std::string>{"丙町"});
    EXPECT_EQ(r.Events[1].Receive, 0);
    EXPECT_EQ(r.Events[2].Name1, "");
    EXPECT_EQ(r.Events[2].Name2, "");
    EXPECT_EQ(r.Events[3].Group, 1);
    EXPECT_EQ(r.Events[3].Name1, "新駅");
    EXPECT_EQ(r.Events[3].Name2, "しんえき");
    // A map without a coordinate system takes the location as it is.
    EXPECT_FLOAT_EQ(r.Events[3].X, 3.5f);
    EXPECT_FLOAT_EQ(r.Events[3].Y, 4.0f);
    EXPECT_EQ(r.Events[4].Date, 2001 * 10000 + 91);
    EXPECT_EQ(r.Events[4].Group_Name, "\"地域\"");  // quotes stay

    // More than eleven rows of one kind are all kept, numbered in their kind.
    std::string many;
    for (int i = 0; i < 13; ++i) many += "2001.1.1\t開始\t甲町\r\n";
    r = Read_Time_Event_Table(map, many);
    ASSERT_EQ(r.Events.size(), 13u);
    EXPECT_EQ(r.Events[12].Index, 12);
    EXPECT_EQ(r.Events[12].Row, 13);
}

TEST(TimeEventTable, OrderIsByDateThenKindThenRow) {
    std::vector<Time_Event> events;
    // (date, kind) of rows 1..7
    const std::pair<int32_t, int32_t> rows[] = {{20010101, Event_End},    {20000101, Event_Rename},
                                                {20010101, Event_Rename}, {20010101, Event_End},
                                                {20000101, Event_New},    {20010101, Event_Rename},
                                                {20000101, Event_GroupChange}};
    for (int i = 0; i < 7; ++i) {
        Time_Event e;
        e.Date = rows[i].first;
        e.Kind = rows[i].second;
        e.Row = i + 1;
        events.push_back(e);
    }
    std::vector<int32_t> order;
    for (const Time_Event& e : Sort_Time_Events(events)) order.push_back(e.Row);
    EXPECT_EQ(order, (std::vector<int32_t>{5, 2, 7, 3, 6, 1, 4}));
}

TEST(TimeEventTable, TwoMergersAndARenamingSavedAndDrawnAtThreeDates) {
    Map_Data map = Five_Towns();
    std::string errors;
    ASSERT_TRUE(Apply_Text(map,
                           "2005.1.1\t名称変更\t戊村\t南村\t\r\n"
                           "2000.4.1\t合併\t甲町|乙町\t東市|ひがしし\t\r\n"
                           "2003.10.1\t合併\t丙町|丁町\t西町\t市区町村",
                           errors))
        << errors;
    ASSERT_EQ(map.Current_Map_Info.Object_Num, 7);

    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zv_time_events_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "towns.mpf").string();
    Map_Message_List messages;
    ASSERT_TRUE(Save_MapFile(path, map, messages));
    Map_Data loaded;
    Clear_MapData(loaded);
    MapFile_Folders folders;
    std::string p = path;
    ASSERT_TRUE(Read_MapFile(p, 0, loaded, folders, messages, Test_Style_Presets()));
    EXPECT_EQ(Map_Bytes(loaded), Map_Bytes(map));
    std::filesystem::remove_all(dir);

    EXPECT_EQ(Towns_at(loaded, D(1999, 1, 1)), (std::vector<std::string>{"甲町", "乙町", "丙町", "丁町", "戊村"}));
    EXPECT_EQ(Towns_at(loaded, D(2000, 3, 31)), (std::vector<std::string>{"甲町", "乙町", "丙町", "丁町", "戊村"}));
    EXPECT_EQ(Towns_at(loaded, D(2001, 1, 1)), (std::vector<std::string>{"丙町", "丁町", "戊村", "東市/ひがしし"}));
    EXPECT_EQ(Towns_at(loaded, D(2006, 1, 1)), (std::vector<std::string>{"南村", "東市/ひがしし", "西町"}));

    // The merged town is drawn by the outline of both squares: the side they
    // shared is gone, and it closes.
    const int32_t east = 5;
    std::vector<Object_Line_Item> lines;
    EXPECT_EQ(Get_Object_Lines_at_Time(loaded, east, D(2001, 1, 1), lines, false), 6);
    for (int32_t i = 0; i < 6; ++i) EXPECT_NE(lines[size_t(i)].Line, 1);
    EXPECT_EQ(Get_Object_Shape_AllTime(loaded, east), Shape_Polygon);
    float x = 0, y = 0;
    ASSERT_TRUE(Get_CenterPoint_at_Time(loaded, east, D(2001, 1, 1), x, y));
    EXPECT_FLOAT_EQ(x, 5);  // 甲町's point
    // Both merged towns end the day before and pass on to it.
    for (int32_t o : {0, 1}) {
        const Map_Object& ob = loaded.Object_Data[size_t(o)];
        EXPECT_EQ(ob.Names[0].End, D(2000, 3, 31));
        ASSERT_EQ(ob.Succession_Num, 1);
        EXPECT_EQ(ob.Succession[0].Number, east);
        EXPECT_EQ(ob.Succession[0].Date, D(2000, 4, 1));
    }

    // The same table once more: the merged towns are not found any more,
    // so it is refused and the map stays as it was.
    const std::string before = Map_Bytes(map);
    EXPECT_FALSE(Apply_Text(map,
                            "2005.1.1\t名称変更\t戊村\t南村\t\r\n"
                            "2000.4.1\t合併\t甲町|乙町\t東市|ひがしし\t\r\n"
                            "2003.10.1\t合併\t丙町|丁町\t西町\t市区町村",
                            errors));
    EXPECT_EQ(errors,
              "2行目:該当オブジェクトなし/甲町\r\n2行目:該当オブジェクトなし/乙町\r\n"
              "3行目:該当オブジェクトなし/丙町\r\n3行目:該当オブジェクトなし/丁町\r\n1行目:該当オブジェクトなし/戊村\r\n");
    EXPECT_EQ(Map_Bytes(map), before);
}

TEST(TimeEventTable, OneUnknownNameLeavesTheMapAsItWas) {
    Map_Data map = Five_Towns();
    const std::string before = Map_Bytes(map);
    std::string errors;
    EXPECT_FALSE(Apply_Text(map,
                            "2000.4.1\t合併\t甲町|乙町\t東市\t\r\n2001.1.1\t名称変更\t丙町\t丙市\t\r\n"
                            "2002.1.1\t終了\t某村\t\t",
                            errors));
    EXPECT_EQ(errors, "3行目:該当オブジェクトなし/某村\r\n");
    EXPECT_EQ(Map_Bytes(map), before);
}

TEST(TimeEventTable, KindsOnOneDate) {
    Map_Data map = Five_Towns();
    std::string errors;
    // The end names the town by its new name: 名称変更 comes before 終了.
    // The new station exists from its date: 名称変更 finds it that day.
    ASSERT_TRUE(Apply_Text(map,
                           "2001.1.1\t終了\t甲市\t\t\r\n2001.1.1\t名称変更\t甲町\t甲市\t\r\n"
                           "2001.1.1\t名称変更\t新駅\t中央駅\t\r\n2001.1.1\t新設\t駅\t新駅\t1|2",
                           errors))
        << errors;
    // 甲市 still exists on the day it ends.
    EXPECT_EQ(Name_Entries(map, 0), "【甲町】開始未設定 - 2000/12/31|【甲市】2001/1/1 - 2001/1/1|");
    const Map_Object& st = map.Object_Data[5];
    EXPECT_EQ(st.Kind, 1);
    EXPECT_EQ(Name_Entries(map, 5), "【新駅】2001/1/1 - 2000/12/31|【中央駅】2001/1/1 -  終了未設定|");
    EXPECT_FLOAT_EQ(st.Center[0].X, 1);
}

TEST(TimeEventTable, RenamesAndReverseRenames) {
    Map_Data map = Five_Towns();
    map.Object_Data[0].Names[0].End = D(2010, 3, 31);
    std::string errors;
    ASSERT_TRUE(Apply_Text(map, "2001.1.1\t名称変更\t甲町\t甲市|こうし\r\n2001.1.1\t名称変更逆\t乙町\t旧乙村", errors))
        << errors;
    // The new name runs open although the old one had an end.
    EXPECT_EQ(Name_Entries(map, 0), "【甲町】開始未設定 - 2000/12/31|【甲市/こうし】2001/1/1 -  終了未設定|");
    EXPECT_EQ(Name_Entries(map, 1), "【旧乙村】開始未設定 - 2000/12/31|【乙町】2001/1/1 -  終了未設定|");
}

TEST(TimeEventTable, EndsWithSuccessorsAndSuccessions) {
    Map_Data map = Five_Towns();
    map.Object_Data[2].Names[0].Start = D(2001, 1, 2);  // 丙町 from the day after
    map.Object_Data[3].Names[0].Start = D(2002, 1, 1);  // 丁町 from 2002
    std::string errors;
    ASSERT_TRUE(Apply_Text(map,
                           "2001.1.1\t終了\t甲町\t丙町\r\n2002.1.1\t継承\t乙町\t丁町\r\n"
                           "2002.1.1\t継承\t乙町\t丙町|丁町",
                           errors))
        << errors;
    const Map_Object& a = map.Object_Data[0];
    ASSERT_EQ(a.Succession_Num, 1);
    EXPECT_EQ(a.Succession[0].Number, 2);
    EXPECT_EQ(a.Succession[0].Date, D(2001, 1, 2));
    const Map_Object& b = map.Object_Data[1];
    ASSERT_EQ(b.Succession_Num, 2);  // 丁町 once: the second row adds 丙町 only
    EXPECT_EQ(b.Succession[0].Number, 3);
    EXPECT_EQ(b.Succession[1].Number, 2);
    EXPECT_EQ(b.Succession[1].Date, D(2002, 1, 1));
    EXPECT_EQ(b.Names[0].End, -1);  // a succession leaves the names as they are

    // Applied a second time, the table changes nothing.
    const std::string before = Map_Bytes(map);
    ASSERT_TRUE(Apply_Text(map, "2002.1.1\t継承\t乙町\t丁町\r\n2002.1.1\t新設\t駅\t北駅\t1|1", errors)) << errors;
    const std::string once = Map_Bytes(map);
    EXPECT_NE(once, before);  // the station
    ASSERT_TRUE(Apply_Text(map, "2002.1.1\t継承\t乙町\t丁町\r\n2002.1.1\t新設\t駅\t北駅\t1|1", errors)) << errors;
    EXPECT_EQ(Map_Bytes(map), once);

    // Successors that do not exist the day after the end are problems.
    EXPECT_FALSE(Apply_Text(map, "2003.1.1\t終了\t戊村\t某町", errors));
    EXPECT_EQ(errors, "1行目:該当オブジェクトなし某町\r\n");
}

TEST(TimeEventTable, RefusedMixesAndGroupChanges) {
    Map_Data map = Five_Towns();
    const std::string before = Map_Bytes(map);
    struct Case {
        std::string text, errors;
    };
    const std::vector<Case> cases = {
        {"2001.1.1\tオブジェクトグループ変更\t甲町\t甲地域\t地域", "1行目:通常－集成間グループ変更不可\r\n"},
        {"2001.1.1\t合併\t甲町|乙町\t東\t地域", "1行目:通常－集成オブジェクト混在不可/\r\n"},
        {"2001.1.1\t合併\t甲町|乙町\t東\t県", "1行目:該当オブジェクトグループなし\r\n"},
        // An object that does not exist the day before cannot be merged.
        {"2001.1.1\t新設\t市区町村\t新町\t1|1\r\n2001.1.1\t合併\t新町|乙町\t東\t",
         "2行目:次のオブジェクトは合成する前日に存在しません。  新町\r\n"},
    };
    for (const Case& c : cases) {
        std::string errors;
        EXPECT_FALSE(Apply_Text(map, c.text, errors)) << c.text;
        if (c.errors.find("次の") == std::string::npos)
            EXPECT_EQ(errors, c.errors) << c.text;
        else
            EXPECT_EQ(errors.rfind("2行目:", 0), 0u) << errors;
        EXPECT_EQ(Map_Bytes(map), before) << c.text;
    }
}

TEST(TimeEventTable, IncorporationAndGroupChange) {
    Map_Data map = Five_Towns();
    Add_ObjectKind(map, "旧市区町村", Shape_Polygon, -1);  // 3
    std::string errors;
    ASSERT_TRUE(Apply_Text(map,
                           "2001.1.1\t編入\t甲町\t乙町\t\r\n2002.1.1\t編入名称変更\t丙町\t丁町\t丁市\r\n"
                           "2003.1.1\tオブジェクトグループ変更\t戊村\t戊村\t旧市区町村",
                           errors))
        << errors;
    EXPECT_EQ(map.Current_Map_Info.Object_Num, 6);
    // 乙町 takes in 甲町's lines from the date; the side they shared ends.
    std::vector<Object_Line_Item> lines;
    EXPECT_EQ(Get_Object_Lines_at_Time(map, 1, D(2001, 1, 1), lines, false), 6);
    EXPECT_EQ(Get_Object_Lines_at_Time(map, 1, D(2000, 1, 1), lines, false), 4);
    EXPECT_EQ(map.Object_Data[0].Succession[0].Number, 1);
    EXPECT_EQ(Towns_at(map, D(2002, 1, 1)), (std::vector<std::string>{"乙町", "丁市", "戊村"}));
    // 戊村 goes on in the other group from 2003.
    EXPECT_EQ(Towns_at(map, D(2003, 1, 1)), (std::vector<std::string>{"乙町", "丁市"}));
    const Map_Object& moved = map.Object_Data[5];
    EXPECT_EQ(moved.Kind, 3);
    EXPECT_EQ(moved.Element_Num, 4);
    EXPECT_EQ(moved.Names[0].Start, D(2003, 1, 1));
    EXPECT_EQ(map.Object_Data[4].Succession[0].Number, 5);
    // A second group change of the same table adds no second object.
    const std::string once = Map_Bytes(map);
    ASSERT_TRUE(Apply_Text(map, "2003.1.1\tオブジェクトグループ変更\t戊村\t戊村\t旧市区町村", errors)) << errors;
    EXPECT_EQ(Map_Bytes(map), once);
}
