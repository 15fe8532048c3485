#include "common/message_list.h"

#include "common/numbers.h"
#include "common/sorting_search.h"

std::vector<Message_List_Header_Data> Message_List_Header;
Message_List_Rows Message_List_Data;

const std::string& Message_List_Cell(const Message_List_Rows& data, std::size_t row, std::size_t column) {
    static const std::string empty;
    if (row >= data.size() || column >= data[row].size()) return empty;
    return data[row][column];
}

std::vector<int32_t> Sort_Message_List(std::vector<Message_List_Header_Data>& header,
                                       const Message_List_Rows& data, int32_t column) {
    const int32_t n = int32_t(data.size());
    std::vector<int32_t> order(n);
    for (int32_t i = 0; i < n; ++i) order[i] = i;
    if (column < 0 || column >= int32_t(header.size())) return order;

    SortingSearch list;
    if (header[column].Numeric_Flag) {
        list.AddInit(SortingSearch::Type_Double);
        for (int32_t r = 0; r < n; ++r) list.AddDouble(Lenient_Number_Value(Message_List_Cell(data, r, column)));
    } else {
        list.AddInit(SortingSearch::Type_String);
        for (int32_t r = 0; r < n; ++r) list.AddString(Message_List_Cell(data, r, column));
    }
    list.AddEnd();

    int32_t& state = header[column].Sort_Order;
    state = state == 0 ? 1 : 0;
    for (int32_t i = 0; i < n; ++i) order[i] = list.DataPosition(state == 0 ? i : n - 1 - i);
    return order;
}

std::string Message_List_Copy_Text(const std::string& caption,
                                   const std::vector<Message_List_Header_Data>& header,
                                   const Message_List_Rows& data, const std::vector<int32_t>& display_order) {
    std::string text = caption + "\r\n\r\n";
    for (std::size_t c = 0; c < header.size(); ++c) {
        if (c > 0) text += '\t';
        text += header[c].Caption;
    }
    text += "\r\n";
    for (int32_t r : display_order) {
        for (std::size_t c = 0; c < header.size(); ++c) {
            if (c > 0) text += '\t';
            text += Message_List_Cell(data, std::size_t(r), c);
        }
        text += "\r\n";
    }
    return text;
}
