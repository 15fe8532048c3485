/*
 * Checks the decoding of Japanese grid square codes into rectangles in degrees, X being longitude
 * and Y latitude. Decode feeds all the rectangle tests, and the level passed with a code decides
 * the cell's size and how many digits count. Corners worked out by hand are compared within a
 * tolerance, while edges shared by two cells must be the same float, because the tiling test rests
 * on exact equality.
 */
#include "common/mesh_code.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// MeshCode_to_Rect fills a rectangle handed to it; returning it by value lets two decodings stand
// in one comparison.
Rect_Data Decode(int level, const std::string& code) {
    Rect_Data r;
    MeshCode_to_Rect(r, level, code);
    return r;
}

// The step is 2^-16, about 0.00001526. Longitudes near 139 fall in this range; latitudes near 35
// have finer steps.
constexpr double kTol = 1.6e-5;  // one single-precision step between 128 and 256 degrees

TEST(MeshCode, CellSizes) {
    struct Case {
        int level;
        double w, h;
    };
    // Levels 2 to 5 halve both sides each time. Level 6 does not continue that row: it is a tenth
    // of level 2, 45 / 10 = 4.5 seconds wide and 30 / 10 = 3 high.
    const Case cases[] = {
        {0, 1, 40.0 / 60},
        {1, 0.125, 5.0 / 60},
        {2, 45.0 / 3600, 30.0 / 3600},
        {3, 22.5 / 3600, 15.0 / 3600},
        {4, 11.25 / 3600, 7.5 / 3600},
        {5, 5.625 / 3600, 3.75 / 3600},
        {6, 4.5 / 3600, 3.0 / 3600},
        {7, 0, 0},
        {-1, 0, 0},
    };
    for (const Case& c : cases) {
        // Starting at -1 shows that an unknown level really writes zeros and does not just leave
        // the outputs alone.
        double w = -1, h = -1;
        Get_Mesh_Size(c.level, w, h);
        EXPECT_DOUBLE_EQ(w, c.w) << c.level;
        EXPECT_DOUBLE_EQ(h, c.h) << c.level;
    }
}

TEST(MeshCode, LevelNamesAndCodeLengths) {
    // Position in the list is the level. Levels 4 and 6 both have ten digits, so the length of a
    // code does not settle its level and callers must pass it: one adds two quadrant digits to the
    // eight, the other a row and a column digit.
    const std::vector<std::pair<std::string, int>> want = {
        {"１次メッシュ", 4}, {"２次メッシュ", 6}, {"３次メッシュ", 8}, {"1/2メッシュ", 9},
        {"1/4メッシュ", 10}, {"1/8メッシュ", 11}, {"1/10メッシュ", 10}};
    for (int level = 0; level <= 6; ++level) {
        EXPECT_EQ(Mesh_Level_Name(level), want[std::size_t(level)].first) << level;
        EXPECT_EQ(Mesh_Code_Length(level), want[std::size_t(level)].second) << level;
    }
    for (int level : {-1, 7}) {
        EXPECT_EQ(Mesh_Level_Name(level), "");
        EXPECT_EQ(Mesh_Code_Length(level), 0);
    }
}

TEST(MeshCode, Examples) {
    // The first two digits count rows of 40 minutes, 53 * 40 / 60 = 35.3333 degrees north, and the
    // next two are the degrees east beyond 100, here 139.
    const Rect_Data a = Decode(0, "5339");
    EXPECT_EQ(a.X1, 139);
    EXPECT_NEAR(a.Y1, 35.333333, kTol);
    EXPECT_EQ(a.X2, 140);
    EXPECT_EQ(a.Y2, 36);

    // Digits five and six are a row and a column of the 8 x 8 division: 4 * 5 minutes adds 0.3333
    // degrees north and 5 * 0.125 adds 0.625 east.
    const Rect_Data b = Decode(1, "533945");
    // 139.625 has an exact binary form, so equality holds here; the latitude has none and needs
    // the tolerance.
    EXPECT_EQ(b.X1, 139.625f);
    EXPECT_NEAR(b.Y1, 35.666667, kTol);
    EXPECT_NEAR(b.X2 - b.X1, 0.125, kTol);
    EXPECT_NEAR(b.Y2 - b.Y1, 0.083333, kTol);

    // An eight-digit code has the same corner at levels 2 to 5; only the size changes.
    const Rect_Data c2 = Decode(2, "53394547");
    // Digits seven and eight are row 4 and column 7 of the 10 x 10 division, in steps of 30
    // seconds north and 45 seconds (0.0125 degrees) east.
    EXPECT_NEAR(c2.X1, 139.625 + 7 * 0.0125, kTol);
    EXPECT_NEAR(c2.Y1, 35 + 20.0 / 60 + 20.0 / 60 + 4 * 0.5 / 60, kTol);
    for (int level = 3; level <= 5; ++level) {
        const Rect_Data c = Decode(level, "53394547");
        EXPECT_EQ(c.X1, c2.X1) << level;
        EXPECT_EQ(c.Y1, c2.Y1) << level;
        double w, h;
        Get_Mesh_Size(level, w, h);
        EXPECT_NEAR(c.X2 - c.X1, w, kTol) << level;
        EXPECT_NEAR(c.Y2 - c.Y1, h, kTol) << level;
    }

    // Half-mesh quadrant 4 lies 15 seconds north and 22.5 seconds east.
    const Rect_Data half = Decode(3, "533945474");
    EXPECT_NEAR(half.Y1 - c2.Y1, 15.0 / 3600, kTol);
    EXPECT_NEAR(half.X1 - c2.X1, 22.5 / 3600, kTol);
    // The north-east quadrant ends where its parent ends, and although the two edges come from
    // codes of different length they must be the same float.
    EXPECT_EQ(half.X2, c2.X2);
    EXPECT_EQ(half.Y2, c2.Y2);

    // Level 6 with digits 9 and 10 both 9 is the north-east cell of the 10 x 10 division.
    const Rect_Data tenth = Decode(6, "5339454799");
    EXPECT_EQ(tenth.X2, c2.X2);
    EXPECT_EQ(tenth.Y2, c2.Y2);
    EXPECT_NEAR(tenth.X1, c2.X1 + 9 * 4.5 / 3600, kTol);
    EXPECT_NEAR(tenth.Y1, c2.Y1 + 9 * 3.0 / 3600, kTol);

    // A level outside 0..6 gives an empty rectangle at the decoded corner.
    for (int level : {7, -1, 100}) {
        const Rect_Data z = Decode(level, "53394547");
        EXPECT_EQ(z.X1, c2.X1);
        EXPECT_EQ(z.Y1, c2.Y1);
        EXPECT_EQ(z.X2, z.X1);
        EXPECT_EQ(z.Y2, z.Y1);
    }
}

TEST(MeshCode, FillingCuttingAndOddCharacters) {
    struct Case {
        int level;
        std::string a, b;
    };
    // Each pair must decode alike. Short codes are filled with zeros on the right, so "5339" reads
    // as "53390000000", and digits past those the level uses have no effect: at level 3 the pair
    // "5339454740" and "53394547400" both end in quadrant 4.
    const Case same[] = {
        {0, "5339", "53390000000"},
        {1, "533945", "533945"},
        {2, "53394547", "5339454700000000"},  // cut to 11 characters
        {3, "5339454740", "53394547400"},
        {0, "", "0000"},
        {1, "5339x5", "533905"},       // a non-digit reads as 0
        {2, "5339454７", "53394540"},  // so does a full-width digit
        {3, "53394547９", "53394547"},
    };
    for (const Case& c : same) {
        const Rect_Data a = Decode(c.level, c.a), b = Decode(c.level, c.b);
        EXPECT_TRUE(Same_Rect(a, b)) << c.a << " vs " << c.b;
    }
    // Quadrant digits other than 1..4 add nothing.
    EXPECT_TRUE(Same_Rect(Decode(3, "533945475"), Decode(3, "533945471")));
    EXPECT_TRUE(Same_Rect(Decode(3, "533945470"), Decode(3, "533945471")));
}

// Every child code of a parent cell; children at the south-west come first.
struct Division {
    const char* what;
    int parent_level;
    std::string parent;
    int child_level;
    // Rows count northward and columns eastward from 0. The neighbour checks rely on this order,
    // so each `code` function must follow it.
    int rows, cols;
    std::function<std::string(int row, int col)> code;
};

// Adds one digit, so a code that already ends in a quadrant goes one level deeper: "533945474"
// with row 0 and column 1 gives "5339454742".
std::string Quadrants(const std::string& parent, int row, int col) {
    return parent + std::to_string(1 + col + 2 * row);  // 1 SW, 2 SE, 3 NW, 4 NE
}

// Shows that children cover their parent without gap or overlap. All edges are compared without a
// tolerance, though each cell is decoded from its own code, so a change in the order of the float
// arithmetic can break this test while the tests with a tolerance still pass.
TEST(MeshCode, ChildrenTileTheirParentExactly) {
    // No division has more than ten rows or columns, so to_string gives one digit for each index
    // and the codes keep their length. The parents lie apart, "3036" at 20 north and 136 east,
    // "36225728" near 24 north and 122 east, so that rounding is tried at different magnitudes.
    const std::vector<Division> divisions = {
        {"second-level cells of a first-level cell", 0, "5339", 1, 8, 8,
         [](int row, int col) { return "5339" + std::to_string(row) + std::to_string(col); }},
        {"third-level cells of a second-level cell", 1, "533945", 2, 10, 10,
         [](int row, int col) { return "533945" + std::to_string(row) + std::to_string(col); }},
        {"half cells of a third-level cell", 2, "53394547", 3, 2, 2,
         [](int row, int col) { return Quadrants("53394547", row, col); }},
        {"quarter cells of a half cell", 3, "533945474", 4, 2, 2,
         [](int row, int col) { return Quadrants("533945474", row, col); }},
        {"eighth cells of a quarter cell", 4, "5339454742", 5, 2, 2,
         [](int row, int col) { return Quadrants("5339454742", row, col); }},
        {"tenth cells of a third-level cell", 2, "36225728", 6, 10, 10,
         [](int row, int col) { return "36225728" + std::to_string(row) + std::to_string(col); }},
        {"second-level cells far south-west", 0, "3036", 1, 8, 8,
         [](int row, int col) { return "3036" + std::to_string(row) + std::to_string(col); }},
    };
    for (const Division& d : divisions) {
        SCOPED_TRACE(d.what);
        const Rect_Data parent = Decode(d.parent_level, d.parent);
        // The whole grid is decoded before any check, since each cell is compared with the next
        // one to the east and to the north.
        std::vector<std::vector<Rect_Data>> cells(d.rows, std::vector<Rect_Data>(d.cols));
        for (int row = 0; row < d.rows; ++row)
            for (int col = 0; col < d.cols; ++col) cells[row][col] = Decode(d.child_level, d.code(row, col));
        for (int row = 0; row < d.rows; ++row) {
            for (int col = 0; col < d.cols; ++col) {
                const Rect_Data& c = cells[row][col];
                const std::string code = d.code(row, col);
                // Rules out cells of no size, which is what a level outside 0..6 would give.
                EXPECT_LT(c.X1, c.X2) << code;
                EXPECT_LT(c.Y1, c.Y2) << code;
                // Neighbours share their edges bit for bit: no gap, no overlap.
                if (col + 1 < d.cols) {
                    EXPECT_EQ(c.X2, cells[row][col + 1].X1) << code;
                    EXPECT_EQ(c.Y1, cells[row][col + 1].Y1) << code;
                }
                if (row + 1 < d.rows) {
                    EXPECT_EQ(c.Y2, cells[row + 1][col].Y1) << code;
                    EXPECT_EQ(c.X1, cells[row + 1][col].X1) << code;
                }
                // The outer children meet the parent's edges exactly.
                EXPECT_TRUE(col > 0 || c.X1 == parent.X1) << code;
                // Each of these reads as "if this is an outer row or column, then the edges
                // agree"; inner cells pass by the first half.
                EXPECT_TRUE(row > 0 || c.Y1 == parent.Y1) << code;
                EXPECT_TRUE(col < d.cols - 1 || c.X2 == parent.X2) << code;
                EXPECT_TRUE(row < d.rows - 1 || c.Y2 == parent.Y2) << code;
                // The relation is 1 for every child, those in the middle and those touching the
                // parent's edge alike.
                EXPECT_EQ(Check_Rect_Relation(c, parent), 1) << code;
            }
        }
    }
}

}  // namespace
