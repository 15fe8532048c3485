// The lists of the map editor's settings and time-space menus: the map
// information, the changes of object names and the successions, as rows
// of two texts for the message window.
#pragma once

#include <string>

#include "common/message_list.h"

struct Map_Data;

// Rows: the file, datum, coordinate system, projection (latitude/longitude
// maps only; both cells empty otherwise), the four counts, the scale and
// the time-space mode, then the objects per group and, after two empty
// rows, the lines per line kind (a line counts once per kind it carries).
Message_List_Rows Map_Information_Rows(const Map_Data& map, const std::string& path);

// The starts, ends and changes of the objects' name periods by date: a
// period that follows the one before without a gap reads "old→new" at its
// start; others start with "の開始"; a period that no next period follows
// the next day ends with "の終了" and the successions dated the next day.
Message_List_Rows Name_Change_Rows(const Map_Data& map);

// Every succession by date: the name the holder bears the day before ("の一部"
// when none of its name periods ends that day), "→" and the name the related
// object bears at the date.
Message_List_Rows Succession_Rows(const Map_Data& map);
