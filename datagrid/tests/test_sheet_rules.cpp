// The column rules of the sheets: data-kind captions, alignment, the
// data-kind picker's effect on title and unit, and the names of new sheets.
#include <gtest/gtest.h>

#include "datagrid/sheet_book.h"

// The caption depends on all four inputs, the alignment on title and unit alone. A URL title wins
// over the unit "CAT", and upper or lower case does not matter in either.
TEST(SheetRules, DataKindCaptionsAndAlignmentFollowKindTitleAndUnit) {
    struct Case {
        // With kind 2, columns 0 to 2 have fixed captions whatever their title and unit; column 3
        // goes by its unit again.
        int32_t kind, column;
        const char *title, *unit, *caption;
        int32_t align;
    } cases[] = {
        {2, 0, "URL", "CAT", "場所", -1},          {2, 1, "", "", "到着時間", 1},
        {2, 2, "x", "STR", "出発時間", -1},        {2, 3, "", "CAT", "ｶﾃｺﾞﾘｰﾃﾞｰﾀ", -1},
        {0, 0, "url_name", "CAT", "URLの名称", -1}, {0, 0, "Url", "", "URLのアドレス", -1},
        {1, 1, "人口", "cat", "ｶﾃｺﾞﾘｰﾃﾞｰﾀ", -1},    {0, 2, "名前", "Str", "文字データ", -1},
        {0, 0, "人口", "人", "通常のデータ", 1},    {0, 0, "", "", "通常のデータ", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DataKind_Caption(c.kind, c.column, c.title, c.unit), c.caption) << c.title << "/" << c.unit;
        EXPECT_EQ(Column_Alignment(c.title, c.unit), c.align) << c.title << "/" << c.unit;
    }
}

TEST(SheetRules, DataKindPickerRewritesTitleAndUnit) {
    struct Case {
        const char *choice, *title, *unit, *new_title, *new_unit;
    } cases[] = {
        {"ｶﾃｺﾞﾘｰﾃﾞｰﾀ", "URL", "", "", "CAT"},     {"通常のデータ", "人口", "CAT", "人口", ""},
        {"通常のデータ", "url_name", "km", "", "km"}, {"文字データ", "名前", "人", "名前", "STR"},
        {"URLの名称", "名前", "STR", "URL_NAME", ""}, {"URLのアドレス", "名前", "CAT", "URL", ""},
        {"通常のデータ", "人口", "人", "人口", "人"},
    };
    for (const Case& c : cases) {
        // The choice rewrites both strings in place, so it works on copies. Choosing ordinary data
        // clears "CAT" but leaves a real unit such as "km".
        std::string t = c.title, u = c.unit;
        Apply_DataKind_Choice(c.choice, t, u);
        EXPECT_EQ(t, c.new_title) << c.choice << " " << c.title;
        EXPECT_EQ(u, c.new_unit) << c.choice << " " << c.unit;
    }
}

// The number follows the highest one in use and does not fill gaps: an unnumbered name and a 3
// give 4, not 1.
TEST(SheetRules, NewSheetsAreNumberedAfterTheHighestNumber) {
    Sheet_Book book;
    EXPECT_EQ(New_Sheet_Name(book), "新しいレイヤ1");
    book.Sheets.push_back(New_Grid_Sheet("新しいレイヤ"));
    book.Sheets.push_back(New_Grid_Sheet("新しいレイヤ3"));
    book.Sheets.push_back(New_Grid_Sheet("人口"));
    EXPECT_EQ(New_Sheet_Name(book), "新しいレイヤ4");
    // Taken after the last push_back, which could have moved the sheets. A new sheet continues no
    // old layer, hence the source of -1.
    const Grid_Sheet& s = book.Sheets[0];
    EXPECT_EQ(s.Xsize, 5);
    EXPECT_EQ(s.Ysize, 50);
    EXPECT_EQ(s.Source_Layer(), -1);
    EXPECT_EQ(s.Kind_Index(), 0);
    EXPECT_EQ(s.Date(), -1);
    EXPECT_EQ(s.Kind_Captions[4], "通常のデータ");
}
