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
    auto first = Sort_Message_List(header, data, 0);   // ascending
    Sort_Message_List(header, data, 1);
    auto again = Sort_Message_List(header, data, 0);   // reverses the order it had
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

}  // namespace
