// The point-object capture: the two reference points, the transform of the
// list onto them, the group found or made, and the refusals that add
// nothing.
#include <gtest/gtest.h>

#include "editpanel/point_capture.h"
#include "common/binary_io.h"
#include "editpanel/tests/session_fixture.h"
#include "mapdata/map_file.h"

namespace {

// Each test starts from the grid map and a list of three rows. Bytes writes the whole map out, so
// comparing two results detects any change that reaches the map body.
struct Capture_Test : Session_Test {
    Point_Capture_Page page{host, port};
    void SetUp() override {
        Grid_Map();
        ASSERT_TRUE(page.Start("a\t0\t0\r\nb\t10\t10\r\nc\t5\t5\r\n"));
    }
    std::string Bytes() const { return Map_Bytes_Of(m); }
    static std::string Map_Bytes_Of(const Map_Data& map) {
        Binary_Writer w;
        EXPECT_TRUE(Write_MapFile_Body(map, w));
        return w.Bytes();
    }
};

}  // namespace

TEST_F(Capture_Test, TwoPlacedRowsMapEveryRow) {
    // B first with row b, then A with row a: either order.
    page.Next = 1;
    // A click places the point that Next names and then moves Next to the other one, so starting
    // at 1 places B first.
    page.Click(1, 200, 100);
    page.Click(0, 100, 200);
    const int32_t before = m.Current_Map_Info.Object_Num;
    port.answers = {Panel_Answer::Yes};
    ASSERT_TRUE(page.Get());
    ASSERT_EQ(m.Current_Map_Info.Object_Num, before + 3);
    // No group of that name exists, so after the Yes a new one is appended and is the last.
    const int32_t g = m.Current_Map_Info.ObjectKind_Num - 1;
    EXPECT_EQ(m.ObjectKind_Data[size_t(g)].Name, "点オブジェクト");
    // Rows a and b fix the scales separately: X = 100 + 10x and Y = 200 - 10y. Row c at (5, 5)
    // therefore lands on (150, 150), and Y is allowed to run the other way.
    const struct {
        const char* name;
        float x, y;
    } expected[] = {{"a", 100, 200}, {"b", 200, 100}, {"c", 150, 150}};
    for (int i = 0; i < 3; ++i) {
        const Map_Object& o = m.Object_Data[size_t(before + i)];
        EXPECT_EQ(o.Kind, g);
        EXPECT_EQ(o.Names[0].Name1, expected[i].name);
        EXPECT_FLOAT_EQ(o.Center[0].X, expected[i].x) << expected[i].name;
        EXPECT_FLOAT_EQ(o.Center[0].Y, expected[i].y) << expected[i].name;
    }
}

TEST_F(Capture_Test, ChoosingTheOtherPointsRowReplacesIt) {
    page.Click(0, 1, 1);  // A
    EXPECT_EQ(page.Next, 1);
    page.Click(0, 2, 2);  // B would take A's row: A moves
    EXPECT_EQ(page.Ref[0].X, 2);
    EXPECT_EQ(page.Ref[1].Index, -1);
    // Row -1 means nothing is selected in the list, so the click only brings a message.
    page.Click(-1, 3, 3);
    EXPECT_EQ(port.Texts().back(), "点オブジェクトをリストから選択して下さい");
    page.Reset();
    EXPECT_EQ(page.Ref[0].Index, -1);
    EXPECT_EQ(page.Next, 0);
}

TEST_F(Capture_Test, RefusalsAddNothing) {
    const int32_t aggregated = Add_ObjectKind(m, "地域", Shape_Point, -1);
    Make_Aggregated(m, aggregated);
    struct Case {
        const char* what;
        std::function<void()> set;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"one point placed", [&] { page.Click(0, 100, 200); }, "二つのオブジェクトの位置を指定して下さい"},
        {"rows on one vertical line",
         [&] {
             // Row a has X = 0 too. With no difference in X between the two rows the X scale would
             // need a division by zero.
             page.PointObject_List[1].X = 0;
             page.Click(0, 100, 200);
             page.Click(1, 200, 100);
         },
         "二つの点のX座標またはY座標が同じため、位置を計算できません。別の点を選んで下さい。"},
        {"an aggregated group of that name",
         [&] {
             page.Group_Text = "地域";
             page.Click(0, 100, 200);
             page.Click(1, 200, 100);
         },
         "集成オブジェクトのグループには点オブジェクトを追加できません。"},
        {"a new group declined (names differ in case)",
         [&] {
             page.Group_Text = "ab";
             // "Ab" differs from the wanted "ab" only in case. The question for a new group proves
             // that names are compared with case.
             m.ObjectKind_Data[0].Name = "Ab";
             page.Click(0, 100, 200);
             page.Click(1, 200, 100);
             port.answers = {Panel_Answer::No};
         },
         "｢ab｣を新しいオブジェクトグループとして登録しますか？"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(page.Start("a\t0\t0\r\nb\t10\t10\r\n"));
        c.set();
        // The bytes are taken after the case's own setup, which may rename a group, so the
        // comparison covers just what Get does.
        const std::string bytes = Bytes();
        port.boxes.clear();
        EXPECT_FALSE(page.Get()) << c.what;
        EXPECT_EQ(port.Texts(), std::vector<std::string>{c.text}) << c.what;
        EXPECT_EQ(Bytes(), bytes) << c.what;
    }
    // Declined: both points stay placed.
    EXPECT_EQ(page.Ref[0].Index, 0);
    EXPECT_EQ(page.Ref[1].Index, 1);
    port.boxes.clear();
    // One row cannot supply two reference points, so Start refuses after its opening notice.
    EXPECT_FALSE(page.Start("a\t0\t0\r\n"));
    EXPECT_EQ(port.Texts(), (std::vector<std::string>{"クリップボードに貼り付けてある、オブジェクト名、Ｘ座標、Ｙ座標のデータを取り込みます。",
                                                      "２地点以上のデータを使用してください。"}));
    port.boxes.clear();
    EXPECT_FALSE(page.Start(""));
    EXPECT_EQ(port.Texts(), (std::vector<std::string>{"クリップボードに貼り付けてある、オブジェクト名、Ｘ座標、Ｙ座標のデータを取り込みます。",
                                                      "クリップボードにデータがありません。"}));
}
