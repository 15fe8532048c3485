// The number and text boxes of the mode panel: the check a box runs when
// it loses the focus, the bounds and messages of every number box and the
// field it stores into; and the texts the panel shows in the message
// window: the statistics of an item and its frequency table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "attrdata/attribute_data.h"
#include "common/message_list.h"

// ---- checking a box ----------------------------------------------------------------------

struct Value_Edit_Rule {
    bool Allow_Empty = false;
    bool As_Text = false;
    std::optional<double> Upper;  // inclusive
    std::optional<double> Lower;  // inclusive
    std::string Upper_Message;    // empty: refused without a word
    std::string Lower_Message;
};

struct Value_Edit_Result {
    std::string Text;                   // what the box shows afterwards
    Data_Variant Value;                 // empty, a number, or the text (As_Text)
    std::vector<std::string> Messages;  // warnings to show, in order
    bool Refused = false;               // the box takes the focus back
};

// The box's text checked against the rule; old_text is its text when it got
// the focus.  Numbers are read from their half-width numeric characters and
// shown again in plain decimal form; a refused or emptied text brings the
// old text back (and its number).
Value_Edit_Result Check_Value_Edit(const std::string& text, const std::string& old_text, const Value_Edit_Rule& rule);

// ---- the number boxes of one data item -----------------------------------------------------

enum class Value_Box {
    Class_Bound,       // txtDiv_val(i): lower bound of class i
    Block_Value,       // txtBlock_Value
    Size_Legend,       // txtCircleModeHanVal(i), i 0..4
    Size_Max,          // txtCircleModeMaxValue
    Turn_Value,        // txtOneTurnValue
    Contour_Value,     // txtContourVal(i), i 0..5
    Strong_Contour,    // txtEXContourval
    Single_Contour,    // txtIrContourval(i), i 0..9
    Line_Object_Size,  // txtLineObjectSize (the layer's point mark size)
};

Value_Edit_Rule Value_Box_Rule(const Data_Item& it, Value_Box box, int32_t index);
// Stores an accepted result (Check_Value_Edit's Value) in the item or layer.
void Store_Value_Box(Attribute_Data& ad, int32_t layer, int32_t item, Value_Box box, int32_t index,
                     const Data_Variant& value);
// The field's text as the box shows it (numbers in their general form).
std::string Value_Box_Text(const Attribute_Data& ad, int32_t layer, int32_t item, Value_Box box, int32_t index);

// ---- the number boxes of the graph and label datasets --------------------------------------

enum class Dataset_Box {
    Label_Width,   // txtLabelWidth: maximum label width, percent
    Graph_Legend,  // txtMultiHanVal(i), i 0..2
    Graph_Max,     // txtMultiMaxValue: the value the maximum size stands for
    Band_Ratio,    // txtTanpen(0): above 0 and at most 1, else the old value silently
    Axis_Ratio,    // txtTanpen(1): above 0, else the old value silently
};

// The rule of the box; the graph's largest row total bounds its maximum value.
Value_Edit_Rule Dataset_Box_Rule(const GraphDataSet& g, Dataset_Box box);

// ---- message window texts -------------------------------------------------------------------

// "統計値表示": the item's summary, lines ending in CR LF.
std::string Statistics_Text(const Attribute_Data& ad, int32_t layer, int32_t item);

// "度数分布表": the header and rows of the list: one row per class caption
// ("欠損値" last when values are missing) with its count over the objects the
// layer's search condition takes, then an empty row and
// "属性検索条件設定あり" when a condition is active.
void Frequency_Table(const Attribute_Data& ad, int32_t layer, int32_t item,
                     std::vector<Message_List_Header_Data>& header, Message_List_Rows& rows);

// "データ値表示": row number, object name and value ("欠損値" when missing).
void Data_Value_List(const Attribute_Data& ad, int32_t layer, int32_t item,
                     std::vector<Message_List_Header_Data>& header, Message_List_Rows& rows);
