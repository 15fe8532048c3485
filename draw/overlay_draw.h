// Overlays: several displays drawn over one another in one map (single
// data items in their mapping modes, graph, label and movement datasets).
// Display kind 1 draws the current overlay set entry by entry in its stored
// order; a set marked "常に重ねる" is drawn together with whatever is shown,
// in a fixed order of kinds so that area fills lie under lines, symbols,
// graphs, movement data and labels.  Consecutive symbol entries of one
// layer are told their place in their run so that their symbols stand side
// by side.
#pragma once

#include <cstdint>
#include <vector>

#include "draw/map_pass.h"

// The always-overlay set with the current display; the entries drawn, in
// their order, are left in the record's OverLay_Draw_List.
void Draw_OverLay_AlwaysOver(Map_Draw_Pass& pass);
// The current overlay set, with the run of every entry.
void Draw_OverLay_Set(Map_Draw_Pass& pass);
void Draw_OverLay_Entry(Map_Draw_Pass& pass, const OverLayDataSet& entry);

// The first set marked always-overlay, or -1.
int32_t Find_AlwaysOver_Set(const Attribute_Data& ad);

// The run of each entry: its length and the entry's place in it (0 first).
// A run goes on over single-item entries of the run's layer in the mode of
// its first entry; a run of lines (mode 6) and every dataset entry stand
// alone.
struct Overlay_Run {
    int16_t Count = 1;
    int16_t Index = 0;
};
std::vector<Overlay_Run> Get_Overlay_Runs(const std::vector<OverLayDataSet>& entries);
