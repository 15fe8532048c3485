// Wildcard matching and the search walk over all layers.
#include "nwGrid/grid_search.h"
#include "sheet_fixture.h"

#include <gtest/gtest.h>

namespace {

TEST(Search, WildcardTable) {
    struct Case {
        const char* text;
        const char* pattern;
        bool match;
    };
    for (Case c : {
             Case{"abc", "abc", true},
             Case{"abc", "ab", false},
             Case{"xabcx", "*abc*", true},
             Case{"abc", "*", true},
             Case{"", "*", true},
             Case{"", "?", false},
             Case{"abc", "a?c", true},
             Case{"ac", "a?c", false},
             Case{"a1c", "a#c", true},
             Case{"abc", "a#c", false},
             Case{"b", "[abc]", true},
             Case{"d", "[abc]", false},
             Case{"d", "[!abc]", true},
             Case{"a", "[!abc]", false},
             Case{"m", "[a-z]", true},
             Case{"M", "[a-z]", false},
             Case{"ABC", "abc", false},
             Case{"ａｂｃ", "abc", false},
             Case{"東京都", "東京*", true},
             Case{"東京都", "??都", true},
             Case{"東京都", "?都", false},
             Case{"aXbXc", "a*b*c", true},
             Case{"aXbX", "a*b*c", false},
             Case{"[x", "[x", true},
             Case{"ab", "a[]b", true},
             Case{"a*b", "a[*]b", true},
             Case{"a-b", "a[-]b", true},
             Case{"mississippi", "*sip*", true},
             Case{"mississippi", "m*iss*ppi", true},
         }) {
        EXPECT_EQ(Like_Match(c.text, c.pattern), c.match) << c.text << " ~ " << c.pattern;
    }
}

// Two layers with one matching cell each; the walk runs down each column.
Grid_Sheets Two_Layers() {
    Grid_Sheets s;
    // Two fixed bands each way give this layer coordinates from -2 to 2. Band -1 is searched and
    // band -2 is not, so one fixed band would leave no header cell to find.
    s.Insert_Layer("A", 0, Shape(3, 3, 2, 0, 2, 0), 18, 0);
    s.Insert_Layer("B", 1, Shape(2, 2), 18, 0);
    return s;
}

TEST(Search, ForwardAndBackwardThroughAllLayers) {
    Grid_Sheets s = Two_Layers();
    s.SetCellText(0, 1, 0, "hit", false);
    s.SetCellText(0, 0, 2, "hit", false);
    s.SetCellText(1, 1, 1, "hit", false);
    s.SetCellText(0, -1, -1, "hit", false);
    std::vector<std::tuple<int32_t, int32_t, int32_t>> forward;
    // Four cells match, so the fifth step has to wrap round to the first hit again.
    for (int i = 0; i < 5; ++i) {
        Find_Hit h = Find_Cell(s, "hit", false);
        ASSERT_TRUE(h.Found);
        forward.emplace_back(h.Layer, h.X, h.Y);
        Show_Hit(s, h);
        // The next search goes on from the selection of CurrentLayer, so both the selection and
        // the layer must move to the hit.
        s.CurrentLayer = h.Layer;
    }
    using T = std::tuple<int32_t, int32_t, int32_t>;
    EXPECT_EQ(forward, (std::vector<T>{T{0, 0, 2}, T{0, 1, 0}, T{1, 1, 1}, T{0, -1, -1}, T{0, 0, 2}}));
    std::vector<T> backward;
    // The walk starts on the last forward hit, (0, 0, 2). Going back it therefore meets the header
    // cell first and comes to its own starting hit last.
    for (int i = 0; i < 4; ++i) {
        Find_Hit h = Find_Cell(s, "hit", true);
        ASSERT_TRUE(h.Found);
        backward.emplace_back(h.Layer, h.X, h.Y);
        Show_Hit(s, h);
        s.CurrentLayer = h.Layer;
    }
    EXPECT_EQ(backward, (std::vector<T>{T{0, -1, -1}, T{1, 1, 1}, T{0, 1, 0}, T{0, 0, 2}}));
}

TEST(Search, TheStartCellAndTheOutermostBandsAreNeverReported) {
    Grid_Sheets s = Two_Layers();
    s.SetCellText(0, 2, 1, "only", false);
    s.SetCellText(0, -2, 0, "only", false);  // the outermost fixed column
    s.SetCellText(0, 0, -2, "only", false);  // the outermost fixed row
    Find_Hit h = Find_Cell(s, "only", false);
    ASSERT_TRUE(h.Found);
    Show_Hit(s, h);
    // The one searchable match is now the selected start cell, which a search skips in both
    // directions.
    EXPECT_FALSE(Find_Cell(s, "only", false).Found);
    EXPECT_FALSE(Find_Cell(s, "only", true).Found);
    // Without a selection the first searched cell is the start.
    Grid_Sheets t = Two_Layers();
    t.SetCellText(0, -1, -1, "first", false);
    EXPECT_FALSE(Find_Cell(t, "first", false).Found);
    t.SetCellText(0, 2, 2, "last", false);
    // Going backward without a selection, the start is the far corner (2, 2), so the text there is
    // missed; the forward search starts at (-1, -1) and reaches it.
    EXPECT_FALSE(Find_Cell(t, "last", true).Found);
    EXPECT_TRUE(Find_Cell(t, "last", false).Found);
}

TEST(Search, AHitBecomesTheCurrentAndTopLeftCell) {
    Grid_Sheets s;
    s.Insert_Layer("A", 0, Shape(5, 50, 2, 0, 1, 0), 18, 0);
    s.SetCellText(0, 3, 40, "x", false);
    s.SetCellText(0, -1, 10, "y", false);
    Find_Hit h = Find_Cell(s, "x", false);
    Show_Hit(s, h);
    const Grid_Layer& l = s.Layer(0);
    EXPECT_TRUE(l.Selected);
    EXPECT_EQ(l.SelStartX, 3);
    EXPECT_EQ(l.SelEndY, 40);
    EXPECT_EQ(l.TopRow, 40);
    // The layer scrolls so that cell (3, 40) is the first one shown after the fixed bands.
    EXPECT_EQ(l.LeftCol, 3);
    // A header hit: the view goes to the first column.
    Show_Hit(s, Find_Cell(s, "y", false));
    EXPECT_EQ(l.SelStartX, -1);
    EXPECT_EQ(l.LeftCol, 0);
    EXPECT_EQ(l.TopRow, 10);
}

TEST(Search, NoMatchEndsAfterOneRoundEvenFromAStaleSelection) {
    Grid_Sheets s = Two_Layers();
    Grid_Layer& l = s.Layer(0);
    l.Selected = true;
    // Cell (40, 40) does not exist in a 3 x 3 layer, so a walk that stopped only on meeting its
    // start cell again would never end.
    l.SelStartX = 40;  // left behind by the host's own changes
    l.SelStartY = 40;
    EXPECT_FALSE(Find_Cell(s, "nothing", false).Found);
    EXPECT_FALSE(Find_Cell(s, "nothing", true).Found);
    EXPECT_FALSE(Find_Cell(Grid_Sheets{}, "x", false).Found);
}

}  // namespace
