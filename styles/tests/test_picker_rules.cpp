// The pickers' palette, box lists, corrections and checks.
#include "styles/picker_rules.h"

#include <gtest/gtest.h>

namespace {

// Has no cap, unlike the helper of the code under test, so the expected table must hold final
// channel values of at most 255.
int32_t Rgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }

// Compares all 56 swatches with literal channel values, so a change in rounding or capping shows
// up as a wrong colour.
TEST(PickerRules, PaletteIsTheFixedTable) {
    // Rows of the palette, column 0 .. 7 in each.
    const int table[7][8][3] = {
        {{0, 0, 255}, {0, 0, 128}, {0, 0, 64}, {64, 0, 0}, {64, 0, 64}, {0, 64, 0}, {0, 64, 64}, {64, 64, 0}},
        {{0, 255, 0}, {0, 128, 0}, {0, 0, 128}, {128, 0, 0}, {128, 0, 128}, {0, 128, 0}, {0, 128, 128}, {128, 128, 0}},
        {{0, 255, 255},
         {0, 128, 128},
         {0, 0, 192},
         {192, 0, 0},
         {192, 0, 192},
         {0, 192, 0},
         {0, 192, 192},
         {192, 192, 0}},
        {{255, 0, 0},
         {128, 0, 0},
         {85, 85, 192},
         {192, 85, 85},
         {192, 85, 192},
         {85, 192, 85},
         {85, 192, 192},
         {192, 192, 85}},
        {{255, 0, 255},
         {128, 0, 128},
         {171, 171, 192},
         {192, 171, 171},
         {192, 171, 192},
         {171, 192, 171},
         {171, 192, 192},
         {192, 192, 171}},
        {{255, 255, 0},
         {128, 128, 0},
         {255, 255, 192},
         {192, 255, 255},
         {192, 255, 192},
         {255, 192, 255},
         {255, 192, 192},
         {192, 192, 255}},
        {{255, 255, 255},
         {0, 0, 0},
         {219, 219, 219},
         {183, 183, 183},
         {146, 146, 146},
         {110, 110, 110},
         {73, 73, 73},
         {37, 37, 37}},
    };
    const auto p = Color_Palette();
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 8; ++col) {
            const auto& c = table[row][col];
            // The table is written row by row while the palette runs down the columns, hence 7 *
            // col + row.
            EXPECT_EQ(p[7 * col + row], Rgb(c[0], c[1], c[2])) << "row " << row << " column " << col;
        }
    EXPECT_EQ(p[13], 0);
    // Swatch 23 is 7 * 3 + 2, so column 3, row 2.
    EXPECT_EQ(p[23], Rgb(192, 0, 0));
    // Swatch 19 is column 2, row 5, where the computed 256 must be capped at 255. Without the cap
    // it would spill into the neighbouring channels.
    EXPECT_EQ(p[19], Rgb(255, 255, 192));
}

TEST(PickerRules, BoxLists) {
    using L = std::vector<std::string>;
    // The parentheses around the list keep the macro from splitting it at its commas.
    EXPECT_EQ(Solid_Width_List(), (L{"最小", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1.0",
                                     "2.0", "3.0", "4.0", "5.0"}));
    EXPECT_EQ(Part_Size_List(false), (L{"0.1", "0.3", "0.5", "0.7", "0.9", "1.0", "2.0", "3.0", "4.0", "5.0"}));
    // The ten sizes of the plain list plus the minimum entry.
    EXPECT_EQ(Part_Size_List(true).size(), 11u);
    EXPECT_EQ(Part_Size_List(true).front(), "最小");
    EXPECT_EQ(Parallel_Distance_List(),
              (L{"0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1.0", "1.5", "2.0", "2.5", "3.0"}));
    // 1.0 must appear once, although one loop ends there and the next goes on in whole steps.
    EXPECT_EQ(Hatch_Size_List(), (L{"最小", "0.05", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9",
                                    "1.0", "2.0", "3.0", "4.0", "5.0"}));
    EXPECT_EQ(Hatch_Spacing_List(), (L{"0.5", "1.0", "1.5", "2.0", "2.5"}));
    const L fonts = Font_Size_List();
    // ASSERT rather than EXPECT, because the fixed indices below need a list of this length. The
    // 25 entries are ten half steps and the whole sizes 6 to 20.
    ASSERT_EQ(fonts.size(), 25u);
    EXPECT_EQ(fonts.front(), "0.5");
    EXPECT_EQ(fonts[1], "1");
    EXPECT_EQ(fonts[9], "5");
    EXPECT_EQ(fonts[10], "6");  // nothing between 5 and 6
    EXPECT_EQ(fonts.back(), "20");
    const L marks = Mark_Size_List();
    ASSERT_EQ(marks.size(), 25u);
    // The same size reads "1" in the font list, so this pins the difference between the two
    // formats.
    EXPECT_EQ(marks[1], "1.0");
    EXPECT_EQ(marks.back(), "20.0");
}

TEST(PickerRules, BoxTexts) {
    EXPECT_EQ(Box_Width_Text(0), "最小");
    EXPECT_EQ(Box_Width_Text(2), "2");
    // 0.35 has no exact float value; the text must still come out short, without stray digits.
    EXPECT_EQ(Box_Number_Text(0.35f), "0.35");
    // Covers a leading blank and trailing letters in one text.
    EXPECT_EQ(Box_Number(" 12.5abc"), 12.5f);
    // Together with the first check this shows that width 0 survives the trip to text and back.
    EXPECT_EQ(Box_Number("最小"), 0);
    EXPECT_EQ(Box_Number(""), 0);
}

TEST(PickerRules, Corrections) {
    EXPECT_EQ(Correct_Font_Size_Text("-3"), "0.1");
    // Text without a number reads as 0 and is corrected like a zero size.
    EXPECT_EQ(Correct_Font_Size_Text("abc"), "0.1");
    EXPECT_EQ(Correct_Font_Size_Text("0"), "0.1");
    EXPECT_EQ(Correct_Font_Size_Text("2.5"), "2.5");
    // This and the next value are ties that go to the even neighbour, one down and one up, which
    // plain rounding up would not satisfy.
    EXPECT_EQ(Whole_Degrees(12.5), 12);
    EXPECT_EQ(Whole_Degrees(13.5), 14);
    EXPECT_EQ(Whole_Degrees(12.7), 13);
    // The tie rule holds below zero too: -2.5 goes to -2, not -3.
    EXPECT_EQ(Whole_Degrees(-2.5), -2);
    // Far outside 32 bits, so the result must stop at the limit instead of wrapping.
    EXPECT_EQ(Whole_Degrees(1e12), INT32_MAX);
    EXPECT_EQ(Correct_Mark_Size(0), 0.5f);
    EXPECT_EQ(Correct_Mark_Size(-4), 0.5f);
    EXPECT_EQ(Correct_Mark_Size(45), 30.0f);
    // The upper limit itself is allowed and stays unchanged.
    EXPECT_EQ(Correct_Mark_Size(30), 30.0f);
    EXPECT_EQ(Correct_Mark_Size(25), 25.0f);
}

TEST(PickerRules, ArrowChecksBothEndsAndLastMessage) {
    // The messages are repeated here in full, so a change of wording or of the closing CR LF fails
    // the test.
    const std::string angle = "角度は30°から180度の間で指定してください。\r\n";
    const std::string ratio = "線幅の比は1から2の間で指定してください。\r\n";
    const std::string plus = "線幅の加算量は0から5の間で指定してください。\r\n";
    struct Case {
        double a, r, p;
        std::string message;
    };
    // The first two cases sit exactly on the lower and upper limits, and the next six step just
    // outside one limit each. In the last two several values are wrong: {20, 3, 0} must report the
    // ratio and {20, 3, 9} the added width, as the last failure wins.
    const Case cases[] = {
        {30, 1, 0, ""},       {180, 2, 5, ""},      {29.99, 1, 0, angle}, {180.01, 1, 0, angle},
        {30, 0.99, 0, ratio}, {30, 2.01, 0, ratio}, {30, 1, -0.01, plus}, {30, 1, 5.01, plus},
        {0, 1, 0, angle},     {20, 3, 0, ratio},    {20, 3, 9, plus},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Check_Arrow_Values(c.a, c.r, c.p), c.message) << c.a << " " << c.r << " " << c.p;
}

TEST(PickerRules, HatchKinds) {
    struct Row {
        int kind;
        Hatch_Frames f;
    };
    // Kinds 1 and 6 stand for the ends of the range that shares one set of frames.
    const Row rows[] = {
        {0, {true, false, true, true, true, false}},    {1, {false, true, true, false, true, false}},
        {6, {false, true, true, false, true, false}},   {7, {false, false, false, false, false, false}},
        {8, {true, false, false, false, false, false}}, {9, {true, false, true, true, true, true}},
    };
    for (const Row& r : rows) {
        const Hatch_Frames f = Hatch_Kind_Frames(r.kind);
        // Hatch_Frames has no comparison operator, so its flags are compared as lists; the kind is
        // printed on failure.
        EXPECT_EQ(std::vector<bool>({f.Color, f.Line, f.Spacing, f.Size, f.Back, f.Mark}),
                  std::vector<bool>({r.f.Color, r.f.Line, r.f.Spacing, r.f.Size, r.f.Back, r.f.Mark}))
            << r.kind;
    }
    // Half of the spacing 1.5. The next two lines show that another kind, or a size already set,
    // is left alone.
    EXPECT_EQ(Hatch_Kind_Size(9, 0, 1.5f), 0.75f);
    EXPECT_EQ(Hatch_Kind_Size(0, 0, 1.5f), 0.0f);
    EXPECT_EQ(Hatch_Kind_Size(9, 0.3f, 1.5f), 0.3f);
    // Size 0 is accepted; only negative sizes are refused.
    EXPECT_EQ(Check_Hatch_Values(0, 1, 0), "");
    // The refusals are checked only for giving some message, not for its wording.
    EXPECT_NE(Check_Hatch_Values(0, 0, 0), "");
    EXPECT_NE(Check_Hatch_Values(3, -1, 0), "");
    EXPECT_NE(Check_Hatch_Values(9, 1, -0.5f), "");
    EXPECT_EQ(Check_Hatch_Values(8, 0, -1), "");  // a solid fill has no spacing or size
}

TEST(PickerRules, FontListAndSampleText) {
    // IPAGothic is listed twice to exercise the removal of duplicates.
    const std::vector<std::string> screen{"IPAGothic", "DejaVu Sans", "IPAMincho", "IPAGothic"};
    // Without a printer the list comes back unchanged, duplicate included.
    EXPECT_EQ(Build_Font_Name_List(screen, {}, false), screen);
    // The printer names are in another order, yet the result follows the screen. The lower-case
    // name matches nothing, since the comparison is exact.
    EXPECT_EQ(Build_Font_Name_List(screen, {"IPAMincho", "IPAGothic", "ipagothic"}, true),
              (std::vector<std::string>{"IPAGothic", "IPAMincho"}));
    EXPECT_TRUE(Build_Font_Name_List(screen, {"Other"}, true).empty());
    EXPECT_EQ(Font_Sample_Text("IPA明朝"), "サンプル表示 123ABC");
    // A backslash alone is enough to select the Japanese sample, even in an ASCII name.
    EXPECT_EQ(Font_Sample_Text("a\\b"), "サンプル表示 123ABC");
    EXPECT_EQ(Font_Sample_Text("DejaVu Sans"), "Font Sample 123ABC");
}

}  // namespace
