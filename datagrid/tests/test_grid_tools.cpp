// After OK the view follows the new data's extent, and accessories that
// now lie far outside the map come back near it.
#include <gtest/gtest.h>

#include <cstring>

#include "datagrid/grid_tools.h"
#include "grid_fixture.h"

namespace {

// The test map's areas A0..A4 lie at (0..4, 0..4) on a diagonal.
struct Fit_Fixture : Grid_Fixture {
    Data_File_Output out;
    void Commit_Rows(const std::vector<std::string>& rows) {
        Book.Sheets.clear();
        std::vector<std::string> values(rows.size(), "1");
        Add("L", rows, {{"v", "", values}});
        ASSERT_EQ(Commit_Grid(Input(), Target).Outcome, Grid_Commit_Result::Stage::Done);
        Target.Data_Source_State = Source_Text_File;
    }
};

bool Same_Bytes(const Screen_View& a, const Screen_View& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST(GridTools, AnUnchangedExtentLeavesTheViewAsItWas) {
    Fit_Fixture f;
    f.Commit_Rows({"A0", "A4"});
    ASSERT_TRUE(Fit_Accessories_To_Map(f.Target, f.Map, 0, f.out));
    f.out.Map_View.View_Rect = {1, 1, 2, 2};  // the user's zoom
    f.out.Map_Accessory.Title.X = 1000;
    const Screen_View kept = f.out.Map_View;
    EXPECT_FALSE(Fit_Accessories_To_Map(f.Target, f.Map, 0, f.out));
    EXPECT_TRUE(Same_Bytes(kept, f.out.Map_View));
    EXPECT_EQ(f.out.Map_Accessory.Title.X, 1000);
}

TEST(GridTools, ANewExtentKeepsTheZoomInsideItAndBringsAccessoriesBack) {
    Fit_Fixture f;
    f.Commit_Rows({"A0", "A4"});
    Fit_Accessories_To_Map(f.Target, f.Map, 0, f.out);
    // Zoomed on (3..10) x (0.5..1); then the data shrink to A0..A2.
    f.out.Map_View.View_Rect = {3, 0.5f, 10, 1};
    f.out.Legend_Positions = {{100, 100}, {1, 1}};
    f.out.Map_Accessory.Legend_Style.Position_Num = 2;
    f.out.Map_Accessory.Title = Title_Setting{-1, 50, 50, {}};
    f.out.Map_Accessory.Scale_Bar.X = -50;
    f.out.Map_Accessory.Scale_Bar.Y = 1;
    f.out.Map_Accessory.Compass.X = 10;
    f.out.Map_Accessory.Compass.Y = 2.2f;
    f.Commit_Rows({"A0", "A1", "A2"});
    ASSERT_TRUE(Fit_Accessories_To_Map(f.Target, f.Map, 0, f.out));
    const Rect_Data E = f.out.Map_View.Map_Extent;
    const float w = E.X2 - E.X1, h = E.Y2 - E.Y1;
    const Rect_Data V = f.out.Map_View.View_Rect;
    // X: 3..10 lies wholly outside the new extent, so it takes the extent's
    // range; Y keeps the zoom's part inside it.
    EXPECT_FLOAT_EQ(V.X1, E.X1);
    EXPECT_FLOAT_EQ(V.X2, E.X2);
    EXPECT_FLOAT_EQ(V.Y1, std::max(0.5f, E.Y1));
    EXPECT_FLOAT_EQ(V.Y2, 1);
    const Point_Data l0 = f.out.Legend_Positions[0];
    EXPECT_FLOAT_EQ(l0.X, E.X2 + w / 50);
    EXPECT_FLOAT_EQ(l0.Y, (E.Y1 + E.Y2) / 2 + h / 50);
    EXPECT_FLOAT_EQ(f.out.Legend_Positions[1].X, 1);  // inside: untouched
    EXPECT_FLOAT_EQ(f.out.Map_Accessory.Title.X, (E.X1 + E.X2) / 2);
    EXPECT_FLOAT_EQ(f.out.Map_Accessory.Title.Y, E.Y2 + h / 20);
    EXPECT_FLOAT_EQ(f.out.Map_Accessory.Scale_Bar.X, E.X1 + 4 * w / 5);
    EXPECT_FLOAT_EQ(f.out.Map_Accessory.Scale_Bar.Y, E.Y2 + h / 30);
    // The compass is pulled in on the axis where it lies far out only.
    EXPECT_FLOAT_EQ(f.out.Map_Accessory.Compass.X, E.X2 - 0.1f * w);
    EXPECT_FLOAT_EQ(f.out.Map_Accessory.Compass.Y, 2.2f);
}

TEST(GridTools, PositionsKeptAsFractionsOfTheWindowStay) {
    Fit_Fixture f;
    f.Commit_Rows({"A0", "A4"});
    Fit_Accessories_To_Map(f.Target, f.Map, 0, f.out);
    f.out.Map_Accessory.Acc_Base = -1;
    f.out.Map_Accessory.Title.X = 0.5f;
    f.out.Map_Accessory.Title.Y = 9;
    f.Commit_Rows({"A0", "A1"});
    EXPECT_TRUE(Fit_Accessories_To_Map(f.Target, f.Map, 0, f.out));
    EXPECT_EQ(f.out.Map_Accessory.Title.X, 0.5f);
    EXPECT_EQ(f.out.Map_Accessory.Title.Y, 9);
}

TEST(GridTools, DefaultAttributesOfTheSheetsObjects) {
    Grid_Fixture f;
    f.Map.ObjectKind_Data[1].DefAttr_Num = 2;
    f.Map.ObjectKind_Data[1].DefAttr = {{"乗客", "人"}, {"路線", "STR"}};
    f.Map.Object_Data[5].DefAttr_Data = "100\t本線";
    f.Map.Object_Data[6].DefAttr_Data = "7";  // fewer values than items
    Grid_Sheet& s = f.Add("駅", {"P0", "", "P1"}, {{"v", "", {"1", "2", "3"}}});
    std::string message;
    ASSERT_TRUE(Add_DefAttr_To_Sheet(s, f.Map, f.Names, message)) << message;
    ASSERT_EQ(s.Xsize, 3);
    EXPECT_EQ(s.Titles[1], "乗客");
    EXPECT_EQ(s.Kind_Captions[2], "文字データ");
    EXPECT_EQ(s.Cell(1, 0), "100");
    EXPECT_EQ(s.Cell(2, 0), "本線");
    EXPECT_EQ(s.Cell(1, 2), "7");
    EXPECT_EQ(s.Cell(2, 2), "");
    EXPECT_EQ(s.Cell(0, 2), "3");
    // Rows of two groups: refused, nothing added.
    Grid_Sheet& mixed = f.Add("混在", {"P0", "A0"}, {{"v", "", {"1", "2"}}});
    EXPECT_FALSE(Add_DefAttr_To_Sheet(mixed, f.Map, f.Names, message));
    EXPECT_EQ(message, "オブジェクトグループがレイヤ内で統一されていません。");
    EXPECT_EQ(mixed.Xsize, 1);
    Grid_Sheet& areas = f.Add("面", {"A0"}, {{"v", "", {"1"}}});
    EXPECT_FALSE(Add_DefAttr_To_Sheet(areas, f.Map, f.Names, message));
    EXPECT_EQ(message, "市区町村には初期属性データがありません。");
}
