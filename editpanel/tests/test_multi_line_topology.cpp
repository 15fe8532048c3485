// The multi-line page's whole-line commands: cutting the selected lines at
// their crossings, their shared stretches as lines of their own, and
// joining their free ends, with the questions and reports they give.
#include <gtest/gtest.h>

#include "session_fixture.h"

namespace {

struct Multi_Lines : Session_Test {
    // Lines of the given vertices, kind 0, edit targets, none selected.
    void Lines(const std::vector<std::vector<Point_Data>>& lines) {
        m = Empty_Map();
        Add_LineKind(m, "境界", Test_Pattern(0), -1);
        Add_LineKind(m, "道路", Test_Pattern(0), -1);
        for (const auto& l : lines) Add_Test_Line(m, l);
        m.Current_Map_Info.Extent = {-20, -20, 40, 40};
        host.state.Std_Dis = 0.5f;
        host.state.Mouse_Mode = Mode_Multi_Line;
        Settle(m);
        s.Init();
        s.Picking.Make_Line_Index();
        s.Page = Page_Multi_Line;
    }
};

}  // namespace

TEST_F(Multi_Lines, CuttingAtCrossingsAsksCutsAndReports) {
    // A plus sign of one kind: each line cut in two.
    Lines({{{0, 5}, {10, 5}}, {{5, 0}, {5, 10}}});
    s.Selection.Lines = {0, 1};
    s.Cut_Selected_Lines_at_Crossings();
    EXPECT_EQ(port.Texts(), (std::vector<std::string>{"選択中のラインの交点でラインを切断します。",
                                                      "2本のラインについて作業を行います。よろしいですか？",
                                                      "切断した結果、2本ラインが増加しました。"}));
    EXPECT_EQ(m.Current_Map_Info.Line_Num, 4);
    for (int32_t l = 0; l < 4; ++l) EXPECT_EQ(m.Line_Data[size_t(l)].End_Connect, 1) << l;
    EXPECT_EQ(s.Page, Page_Hidden);
    EXPECT_EQ(host.checked_redraws, 1);
    EXPECT_TRUE(s.Selection.Lines.empty());

    // Two kinds: the three-way question; Cancel leaves the lines.
    Lines({{{0, 5}, {10, 5}}, {{5, 0}, {5, 10}}});
    m.Line_Data[1].Kind[0].Kind = 1;
    s.Selection.Lines = {0, 1};
    port.boxes.clear();
    port.answers = {Panel_Answer::Cancel};
    s.Cut_Selected_Lines_at_Crossings();
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].Text, "選択中のラインの交点でラインを切断します。\r\n同一線種同士でも切断しますか？");
    EXPECT_EQ(port.boxes[0].Buttons, Panel_Buttons::Yes_No_Cancel);
    EXPECT_EQ(m.Current_Map_Info.Line_Num, 2);

    // A line with two periods is left out and counted; one target is too few.
    Lines({{{0, 5}, {10, 5}}, {{5, 0}, {5, 10}}, {{0, 8}, {10, 8}}});
    m.Line_Data[2].Kind = {{0, -1, 20001231}, {1, 20010101, -1}};
    m.Line_Data[2].Kind_Num = 2;
    s.Selection.Lines = {0, 1, 2};
    port.boxes.clear();
    port.answers = {Panel_Answer::No};
    s.Cut_Selected_Lines_at_Crossings();
    EXPECT_EQ(port.Texts().back(),
              "2本のラインについて作業を行います。\r\n時間が複数設定してある1のラインは対象外です。\r\nよろしいですか？");
    EXPECT_EQ(m.Current_Map_Info.Line_Num, 3);
    s.Selection.Lines = {0};
    port.boxes.clear();
    s.Cut_Selected_Lines_at_Crossings();
    EXPECT_EQ(port.Texts().back(), "対象のラインが足りません。");

    // Lines that do not cross.
    Lines({{{0, 0}, {10, 0}}, {{0, 5}, {10, 5}}});
    s.Selection.Lines = {0, 1};
    port.boxes.clear();
    s.Cut_Selected_Lines_at_Crossings();
    EXPECT_EQ(port.Texts().back(), "交差しているラインはありませんでした。");
    EXPECT_EQ(m.Current_Map_Info.Line_Num, 2);
}

TEST_F(Multi_Lines, SharedStretchesBecomeLinesOfTheirOwn) {
    // Two lines sharing the stretch (10, 0)-(20, 0).
    Lines({{{0, 0}, {10, 0}, {20, 0}}, {{10, 0}, {20, 0}, {20, 10}}});
    s.Selection.Lines = {0, 1};
    s.Shared_Stretches_as_Lines();
    const std::vector<std::string> texts = port.Texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "選択中のラインの共有部分を別ラインとして設定します。");
    EXPECT_EQ(texts[1], "2本のラインについて作業を行います。よろしいですか？");
    EXPECT_EQ(texts[2], "切断した結果、" + std::to_string(m.Current_Map_Info.Line_Num - 2) + "本ラインが増加しました。");
    EXPECT_GT(m.Current_Map_Info.Line_Num, 2);
    // Every line is one of the three stretches.
    for (int32_t l = 0; l < m.Current_Map_Info.Line_Num; ++l) EXPECT_EQ(m.Line_Data[size_t(l)].Point_Num, 2) << l;
    EXPECT_EQ(s.Page, Page_Hidden);
    EXPECT_EQ(host.checked_redraws, 1);
}

TEST_F(Multi_Lines, FreeEndsWithinFivePickDistancesAreJoined) {
    // The gap of 2 is within 5 x 0.5; the far line is not.
    Lines({{{0, 0}, {10, 0}}, {{12, 0}, {20, 0}}, {{0, 30}, {10, 30}}});
    s.Selection.Lines = {0, 1, 2};
    s.Join_Free_Ends();
    EXPECT_EQ(port.Texts(), (std::vector<std::string>{"選択ラインの非結節点の末端同士を移動して、結合します。",
                                                      "1箇所のラインの末端が結合されました。"}));
    EXPECT_EQ(m.Line_Data[0].End_Connect, 1);
    EXPECT_EQ(m.Line_Data[1].End_Connect, 1);
    EXPECT_EQ(host.checked_redraws, 1);
    // Nothing left to join, then no candidates at all.
    port.boxes.clear();
    s.Selection.Lines = {2};
    s.Join_Free_Ends();
    EXPECT_EQ(port.Texts().back(), "端点結合されたラインはありません。");
    Lines({{{0, 0}, {10, 0}, {10, 10}, {0, 0}}});
    s.Selection.Lines = {0};
    port.boxes.clear();
    s.Join_Free_Ends();
    EXPECT_EQ(port.Texts().back(), "端点結合の必要なラインはありません。");
    // No: nothing moves.
    Lines({{{0, 0}, {10, 0}}, {{12, 0}, {20, 0}}});
    s.Selection.Lines = {0, 1};
    port.boxes.clear();
    port.answers = {Panel_Answer::No};
    s.Join_Free_Ends();
    EXPECT_EQ(m.Line_Data[0].Points[1].X, 10);
    EXPECT_EQ(port.boxes.size(), 1u);
}
