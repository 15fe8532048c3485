// An imported map in use, the main window's way: the data file opened with
// the map it names (from the user's map folder), its first item painted as
// a choropleth and the picture read at the representative points.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

struct Drawn_Choropleth {
    std::string Error;                  // "" when opened and drawn
    int Map_Objects = 0;                // objects of the map opened
    std::vector<double> Values;         // the first item's value of every data object
    // Name 1 and the colour (RGB) at the representative point of every
    // object of the group, in object order.
    std::vector<std::pair<std::string, unsigned>> Colours;
};

// `folder` holds the user folder "user" (with its map folder "Map"); the
// picture is saved to `png`; `group` "" reads every object.
Drawn_Choropleth Open_And_Draw_Choropleth(const std::string& folder, const std::string& data_file,
                                          const std::string& group, const std::string& png);

// A drawing of two objects in two classes (white to black): the second,
// of `second_value`, painted in another colour than the first and not white.
inline void Expect_Two_Classes(const Drawn_Choropleth& drawn, double second_value) {
    ASSERT_TRUE(drawn.Error.empty()) << drawn.Error;
    ASSERT_EQ(drawn.Map_Objects, 2);
    ASSERT_EQ(drawn.Values.size(), 2u);
    EXPECT_EQ(drawn.Values[1], second_value);
    ASSERT_EQ(drawn.Colours.size(), 2u);
    EXPECT_NE(drawn.Colours[0].second, drawn.Colours[1].second);
    EXPECT_NE(drawn.Colours[1].second, 0xffffffu);
}
