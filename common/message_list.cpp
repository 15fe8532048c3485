/*
 * Builds the row order, the clipboard texts and the grid table behind the message window's list.
 * Sorting returns a vector of row indexes and leaves the rows where they are; the list copy text
 * takes such a vector and writes the rows in the order it gives. Cells are read through one
 * bounds-checked lookup, so short rows and missing area cells come out as empty text.
 */
#include "common/message_list.h"

#include "common/numbers.h"
#include "common/sorting_search.h"

#include <algorithm>
#include <string_view>

std::vector<Message_List_Header_Data> Message_List_Header;
Message_List_Rows Message_List_Data;

const std::string& Message_List_Cell(const Message_List_Rows& data, std::size_t row, std::size_t column) {
    // One shared empty string outlives the call, so the returned reference stays valid for a
    // missing cell; for a present one it lasts only as long as that cell in `data`.
    static const std::string empty;
    if (row >= data.size() || column >= data[row].size()) return empty;
    return data[row][column];
}

std::vector<int32_t> Sort_Message_List(std::vector<Message_List_Header_Data>& header, const Message_List_Rows& data,
                                       int32_t column) {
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
    // Ties are reversed too in descending order: with 3 rows, display rows 0, 1, 2 take sorted
    // positions 2, 1, 0.
    for (int32_t i = 0; i < n; ++i) order[i] = list.DataPosition(state == 0 ? i : n - 1 - i);
    return order;
}

std::string Message_List_Copy_Text(const std::string& caption, const std::vector<Message_List_Header_Data>& header,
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

namespace {

// The pieces are views into `text`, which must outlive them; a text without the separator comes
// back as one piece. The separator must not be empty, or the loop would never end.
std::vector<std::string_view> Split_At(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> pieces;
    for (;;) {
        const std::size_t at = text.find(separator);
        pieces.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return pieces;
        text.remove_prefix(at + separator.size());
    }
}

// The cell [x][y] of an area, empty outside it.
const std::string& Area_Cell(const Message_List_Rows& area, int32_t x, int32_t y) {
    return Message_List_Cell(area, std::size_t(x), std::size_t(y));
}

}  // namespace

Message_Grid_Table Split_Message_Grid_Table(const std::string& text) {
    const std::vector<std::string_view> lines = Split_At(text, "\r\n");
    Message_Grid_Table table;
    // Adding 2 to r, not subtracting it from the unsigned size, avoids a wrap when there is one
    // piece. "A" followed by two line breaks splits into "A" and two empty pieces, so one row
    // remains.
    for (std::size_t r = 0; r + 2 < lines.size(); ++r) {
        std::vector<std::string> cells;
        for (std::string_view cell : Split_At(lines[r], "\t")) cells.emplace_back(cell);
        while (!cells.empty() && cells.back().empty()) cells.pop_back();
        // A line of Tabs alone still counts one column; an empty line none.
        const int32_t columns = lines[r].empty() ? 0 : std::max(int32_t(cells.size()), 1);
        table.Columns = std::max(table.Columns, columns);
        table.Rows.push_back(std::move(cells));
    }
    return table;
}

std::string Message_Grid_Copy_Text(const Message_Grid_Areas& g) {
    std::string text;
    for (int32_t y = 1; y < g.FixedYsNum; ++y) {
        // Without the lower bound, a FixedXsNum of 0 would turn -1 into a huge unsigned count.
        text.append(std::size_t(std::max(g.FixedXsNum - 1, 0)), '\t');
        for (int32_t x = 0; x < g.Xsize; ++x) (text += Area_Cell(g.FixedYS, x, y)) += '\t';
        text += "\r\n";
    }
    for (int32_t y = 0; y < g.Ysize; ++y) {
        for (int32_t x = 1; x < g.FixedXsNum; ++x) (text += Area_Cell(g.FixedXS, x, y)) += '\t';
        for (int32_t x = 0; x < g.Xsize; ++x) (text += Area_Cell(g.Grid, x, y)) += '\t';
        text += "\r\n";
    }
    return text;
}
