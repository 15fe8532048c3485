// The use periods of one member of the aggregated object being edited
// (Edit_Object): the working list, the reference periods of the other
// members and of the member object's names, and the check before storing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mapdata/map_data.h"

struct Member_Periods {
    int32_t Element_Number = -1;
    std::vector<Time_Span> Periods;     // the working list
    std::vector<Time_Span> References;  // the other members' distinct periods, by start
    std::vector<Time_Span> Name_Periods;  // the member object's name entries, in entry order
    std::string Member_Name;              // name 1 of the member's first name entry

    // Loads element `element` of Edit_Object; false (nothing loaded) when
    // Edit_Object has no such element.
    bool Load(const Map_Data& map, int32_t element);
    // Appends an open period; returns its index.
    int32_t Add();
    // Removes period i (no effect outside the list).
    void Erase(int32_t i);
    // Appends a copy of reference i or of name period i; -1 when there is none.
    int32_t Add_Reference(int32_t i);
    int32_t Add_Name_Period(int32_t i);
    // Orders the list by start (an open start first, ties in list order) and
    // checks it; on success the element's periods become the list.  False
    // with the messages, one per line, and Edit_Object unchanged otherwise
    // (the list stays ordered).
    bool Store(Map_Data& map, std::string& message);
};
