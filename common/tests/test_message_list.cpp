#include "common/message_list.h"
#include "common/sorting_search.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> Column(const Message_List_Rows& data, const std::vector<int32_t>& order, int c) {
    std::vector<std::string> out;
    for (int32_t r : order) out.push_back(data[r][c]);
    return out;
}

TEST(MessageList, NumericAndTextSort) {
    std::vector<Message_List_Header_Data> header{{"名前", false, -1}, {"人口", true, -1}};
    const Message_List_Rows data{{"a", "10"}, {"b", "9"}, {"c", "x"}};
    auto order = Sort_Message_List(header, data, 1);
    EXPECT_EQ(header[1].Sort_Order, 0);
    EXPECT_EQ(Column(data, order, 1), (std::vector<std::string>{"x", "9", "10"}));
    order = Sort_Message_List(header, data, 1);
    EXPECT_EQ(header[1].Sort_Order, 1);
    EXPECT_EQ(Column(data, order, 1), (std::vector<std::string>{"10", "9", "x"}));
    order = Sort_Message_List(header, data, 1);
    EXPECT_EQ(header[1].Sort_Order, 0);
    EXPECT_EQ(header[0].Sort_Order, -1);

    // The same texts as text: "10" before "9".
    header[1].Numeric_Flag = false;
    header[1].Sort_Order = -1;
    order = Sort_Message_List(header, data, 1);
    EXPECT_EQ(Column(data, order, 1), (std::vector<std::string>{"10", "9", "x"}));
}

TEST(MessageList, OtherColumnKeepsItsOrderAndTiesReverse) {
    std::vector<Message_List_Header_Data> header{{"A", true, -1}, {"B", false, -1}};
    const Message_List_Rows data{{"1", "q"}, {"2", "p"}, {"1", "r"}};
    auto first = Sort_Message_List(header, data, 0);  // ascending
    Sort_Message_List(header, data, 1);
    auto again = Sort_Message_List(header, data, 0);  // reverses the order it had
    EXPECT_EQ(header[0].Sort_Order, 1);
    // Descending is the ascending order reversed, equal values included.
    EXPECT_EQ(again, (std::vector<int32_t>(first.rbegin(), first.rend())));
}

TEST(MessageList, TiesInTheSortedListsOrder) {
    // Many equal values: the rows come in the order the sorted list leaves
    // them, which is not the order of the rows.
    std::vector<Message_List_Header_Data> header{{"v", true, -1}};
    Message_List_Rows data;
    const int values[] = {3, 1, 3, 2, 1, 3, 1, 2, 3, 1, 2, 3};
    SortingSearch reference;
    reference.AddInit(SortingSearch::Type_Double);
    for (int v : values) {
        data.push_back({std::to_string(v)});
        reference.AddDouble(v);
    }
    reference.AddEnd();
    std::vector<int32_t> expected;
    for (int i = 0; i < reference.NumofData(); ++i) expected.push_back(reference.DataPosition(i));
    EXPECT_EQ(Sort_Message_List(header, data, 0), expected);
}

TEST(MessageList, CopyText) {
    std::vector<Message_List_Header_Data> header{{"名前", false, -1}, {"人口", true, -1}};
    const Message_List_Rows data{{"札幌", "196"}, {"仙台", "109"}};
    EXPECT_EQ(Message_List_Copy_Text("一覧", header, data, {1, 0}),
              "一覧\r\n\r\n名前\t人口\r\n仙台\t109\r\n札幌\t196\r\n");
    // Short rows give empty cells; no Tab stands before CR LF.
    EXPECT_EQ(Message_List_Copy_Text("c", header, {{"x"}}, {0}), "c\r\n\r\n名前\t人口\r\nx\t\r\n");
}

TEST(MessageGrid, SplitsTable) {
    struct Case {
        const char* text;
        int32_t columns;
        Message_List_Rows rows;
    };
    const Case cases[] = {
        // The last line is empty and every line ends in CR LF.
        {"a\tb\t\t\r\nc\r\n\r\n", 2, {{"a", "b"}, {"c"}}},
        // Inner empty cells stay; an empty line is a row of no columns.
        {"\tx\r\n\r\n\r\n", 2, {{"", "x"}, {}}},
        // A line of Tabs alone counts one column.
        {"\t\t\r\n\r\n", 1, {{}}},
        // Fewer than two line breaks: no rows.  One line break only: the
        // line before it is not a row.
        {"", 0, {}},
        {"a\tb", 0, {}},
        {"a\r\n", 0, {}},
        {"a\r\nb\r\n", 1, {{"a"}}},
        // A lone LF is part of the cell.
        {"a\nb\r\n\r\n", 1, {{"a\nb"}}},
    };
    for (const Case& c : cases) {
        const Message_Grid_Table t = Split_Message_Grid_Table(c.text);
        EXPECT_EQ(t.Columns, c.columns) << c.text;
        EXPECT_EQ(t.Rows, c.rows) << c.text;
    }
}

TEST(MessageGrid, CopyText) {
    // One fixed row and column: the cells alone, each followed by a Tab.
    Message_Grid_Areas g;
    g.FixedXsNum = g.FixedYsNum = 1;
    g.Xsize = 2;
    g.Ysize = 2;
    g.FixedXS = {{"1", "2"}};
    g.FixedYS = {{"1"}, {"2"}};
    g.Grid = {{"市", "町"}, {"196", ""}};
    EXPECT_EQ(Message_Grid_Copy_Text(g), "市\t196\t\r\n町\t\t\r\n");

    // Two of each: the second header row after one Tab, the second row
    // header before each row; the first of each is left out.
    g.FixedXsNum = g.FixedYsNum = 2;
    g.FixedXS = {{"1", "2"}, {"北", "南"}};
    g.FixedYS = {{"1", "人口"}, {"2", "面積"}};
    EXPECT_EQ(Message_Grid_Copy_Text(g), "\t人口\t面積\t\r\n北\t市\t196\t\r\n南\t町\t\t\r\n");
}

}  // namespace
