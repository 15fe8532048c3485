// What the panels of several data do to the data: the layers' blocks of
// graph, label and movement datasets, the overlay sets and the series sets
// with their entries.  The windows call these and show what they leave.
//
// Dataset kinds follow the layer display types: 1 graph, 2 label, 3
// movement.  Entries refer to datasets by layer and index within the
// layer's block; deleting a dataset or an overlay set removes the entries
// that show it and renumbers the entries that show a later one, so every
// entry keeps showing what it showed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "attrdata/attribute_data.h"
#include "styles/style_presets.h"

// ---- dataset blocks --------------------------------------------------------------------

DataSet_Block& Layer_Block(Layer_Data& ly, int32_t kind);
const DataSet_Block& Layer_Block(const Layer_Data& ly, int32_t kind);
int32_t& DataSet_Total(Attribute_Data& ad, int32_t kind);
// The dataset's title as the lists show it: its own, or its number from 1
// followed by "データセット".
std::string DataSet_Caption(const Attribute_Data& ad, int32_t layer, int32_t kind, int32_t index);

// "データセット追加": a dataset with default settings at the end of the
// layer's block, which becomes its current one; later layers' blocks move
// up.  Returns its index within the block.
int32_t Add_Layer_DataSet(Attribute_Data& ad, const Style_Presets& styles, int32_t layer, int32_t kind);
// "現在のデータセット削除": false (nothing changed) when it is the layer's
// only one of the kind.  The layer's current one becomes 0.
bool Delete_Layer_DataSet(Attribute_Data& ad, int32_t layer, int32_t kind, int32_t index);

// ---- overlay sets ---------------------------------------------------------------------------

std::string OverLay_Set_Caption(const Attribute_Data& ad, int32_t set);
// One row of the entry list: layer, item title or display kind, mode name
// or dataset title, "表示"/"非表示".
std::vector<std::string> OverLay_Entry_Texts(const Attribute_Data& ad, int32_t set, int32_t entry);

void Add_OverLay_Set(Attribute_Data& ad);
// False when it is the last set.  Series entries that show it go.
bool Delete_OverLay_Set(Attribute_Data& ad, int32_t set);
void Delete_OverLay_Items(Attribute_Data& ad, int32_t set, int32_t first, int32_t count);
// Checking a set's "常に重ねる" clears it on every other set.
void Set_Always_OverLay(Attribute_Data& ad, int32_t set, bool on);
// "↑" (-1) and "↓" (+1) without wrap-around; false when nothing moved.
bool Move_OverLay_Item(Attribute_Data& ad, int32_t set, int32_t entry, int32_t step);

enum class Set_Result { Added, Replaced, Already, Refused };
// "重ね合わせセット": the current layer's display joins the current set
// (the settings check is the caller's).  `ask` answers the replacement
// questions (Yes true).
Set_Result Add_OverLay_Display(Attribute_Data& ad, const std::function<bool(const std::string&)>& ask);

// ---- series sets ---------------------------------------------------------------------------------

std::string Series_Set_Caption(const Attribute_Data& ad, int32_t set);
// One row of the list: number, layer, mode, title.
std::vector<std::string> Series_Entry_Texts(const Attribute_Data& ad, int32_t set, int32_t entry);

void Add_Series_Set(Attribute_Data& ad, const std::string& title = "");
bool Delete_Series_Set(Attribute_Data& ad, int32_t set);
// Opens a gap of n entries at `position` of the set: the entries behind it
// and the first entries of the sets behind it move up by n.
void Add_Series_Data(Attribute_Data& ad, int32_t set, int32_t position, int32_t n);
// Appends entries to the set (an empty set is placed at the stack's end).
void Append_Series_Entries(Attribute_Data& ad, int32_t set, const std::vector<SeriesDataSet>& entries);
void Delete_Series_Items(Attribute_Data& ad, int32_t set, int32_t first, int32_t count);
// "↑"/"↓" with wrap-around; false with no such entry.
bool Move_Series_Item(Attribute_Data& ad, int32_t set, int32_t entry, int32_t step);
// "連続表示セット": the display the panel shows (the current layer's, or the
// current overlay set in overlay display) as the set's last entry.
void Append_Current_Display(Attribute_Data& ad, int32_t set);
