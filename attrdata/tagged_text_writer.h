// The whole loaded data set as tab-separated tagged text, the form the
// tagged text reader reads: user-defined points, MAP, COMMENT, MISSING, and
// per layer LAYER, TIME, DUMMY, DUMMY_GROUP, TITLE, UNIT and one line per
// row.  Lines end in CR LF; cells are not quoted.  Display settings,
// classes, datasets and figures are not written.
#pragma once

#include <string>
#include <vector>

#include "attrdata/attribute_data.h"
#include "mapdata/map_data.h"

// Shown after the text has been put on the clipboard.
inline constexpr const char* Tagged_Copy_Message = "クリップボードにデータをコピーしました。";

// The warning that lists the texts whose Tabs or line breaks were written
// as blanks (the `replaced` list of Make_Tagged_Text).
std::string Tagged_Replaced_Warning(const std::vector<std::string>& replaced);

// Builds the text.  A title holding a line break is written as a quoted
// cell with LF line breaks (which the reader takes back); Tabs, CRs and LFs
// in any other cell, and Tabs in titles, would shift columns or start new
// rows when read back, so they are written as blanks and the original texts
// are listed in `replaced` (when given) for a warning.
std::string Make_Tagged_Text(const Attribute_Data& ad, const Map_Data& map,
                             std::vector<std::string>* replaced = nullptr);
