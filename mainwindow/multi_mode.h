// What the graph, label and movement pages of the mode panel and the
// inner-data and origin settings of one item do to the data: the graph's
// value axis and its slots with the legend values, the label item list,
// the movement period and subject filter, the inner-data choice and the
// origin object of origin-destination lines.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "attrdata/attribute_data.h"

// ---- graph datasets ----------------------------------------------------------------------

// The slot's caption: " 5:人口" (number with a leading blank), or "なし".
std::string Graph_Slot_Caption(const Attribute_Data& ad, int32_t layer, const GraphDataSet& g, int32_t slot);

// Line and bar graphs: the used slots counted and the value axis rounded
// over their items' extremes (bars start from 0 for a positive minimum).
void Set_GraphSet_Range(const Attribute_Data& ad, int32_t layer, GraphDataSet& g);

// The three legend values (large, middle, small) of the steps strictly
// inside the totals' range.
std::array<double, 3> Graph_Legend_Values(const std::vector<double>& steps);

// A slot's item chosen (item -1 for "なし"): pie and band graphs recount,
// take the largest and smallest row total over the used slots (the user's
// maximum goes back to the largest total) and the legend values; line and
// bar graphs recompute the axis.
void Set_Graph_Slot(const Attribute_Data& ad, int32_t layer, GraphDataSet& g, int32_t slot, int32_t item);

// "同一ハッチに設定": the fill of slot 1 copied into every slot.
void Same_Graph_Hatch(GraphDataSet& g);

// ---- label datasets ------------------------------------------------------------------------

std::vector<int32_t> Label_Items(const LabelDataSet& b);
void Set_Label_Items(LabelDataSet& b, const std::vector<int32_t>& items);
// Each returns the list entry to select afterwards (-1 none).  `selected`
// is the selected entry, -1 for none.
int32_t Label_Item_Add(LabelDataSet& b, int32_t selected, int32_t item);
int32_t Label_Item_Erase(LabelDataSet& b, int32_t selected);
int32_t Label_Item_Move(LabelDataSet& b, int32_t selected, int32_t step);

// ---- movement datasets ---------------------------------------------------------------------

// "既定に戻す": from the smallest minimum to the largest maximum of the
// layer's second and third items (its start and end times).
void Default_Trip_Period(const Attribute_Data& ad, int32_t layer, TripDataSet& t);
// "開始：2005年4月1日9時5分".
std::string Trip_Period_Text(const std::string& head, double date_time);

// The subjects dialog: which of `subjects` start selected, and what OK
// stores from the selection (listed subjects and whether they are the
// drawn ones).
std::vector<bool> Subject_Selection(const std::vector<std::string>& subjects, const TripDataSet& t);
void Store_Subject_Selection(const std::vector<std::string>& subjects, const std::vector<bool>& selected,
                             TripDataSet& t);

// ---- inner data and origins ----------------------------------------------------------------

// The inner-data setting the button edits (button 0 the symbol modes,
// 2 the class symbol mode), null when the item's mode has none.
Inner_Data_Setting* Inner_Setting(Data_Item& it, int32_t button);
// Whether "ハッチ" may fill the symbols.
bool Inner_Hatch_Allowed(const Attribute_Data& ad, int32_t layer, int32_t item, int32_t button);
const char* Inner_Data_Caption(bool on);

// A new origin object for the item's lines: its curve entries go.  Choosing
// the same object changes nothing (false).
bool Set_OD_Origin_Object(Attribute_Data& ad, int32_t layer, int32_t item, int32_t object);
