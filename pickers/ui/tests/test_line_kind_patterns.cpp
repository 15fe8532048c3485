// The line kind patterns window on a small map.
#include "pickers/ui/line_kind_patterns.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include "mapdata/map_data.h"
#include "picker_fixture.h"
#include "pickers/ui/line_pattern_dialogs.h"

namespace {

using LineKindPatterns = PickerTest;

// Two line kinds; the first has patterns for two object groups.
Map_Data Small_Map() {
    Map_Data m;
    m.Current_Map_Info.ObjectKind_Num = 2;
    m.ObjectKind_Data.resize(2);
    m.ObjectKind_Data[0].Name = "市";
    m.ObjectKind_Data[1].Name = "町";
    m.Current_Map_Info.LineKind_Num = 2;
    m.LineKind_Data.resize(2);
    m.LineKind_Data[0].Name = "境界";
    m.LineKind_Data[0].Pattern_Num = 3;
    m.LineKind_Data[0].Pattern_Link = {{}, {0, false}, {1, false}};
    m.LineKind_Data[0].Pattern.assign(3, Default_Line_Pattern);
    m.LineKind_Data[1].Name = "道路";
    m.LineKind_Data[1].Pattern_Num = 1;
    m.LineKind_Data[1].Pattern_Link.resize(1);
    m.LineKind_Data[1].Pattern.assign(1, Program_Style_Presets.LinePattern_Preset[13]);
    return m;
}

std::string Kinds(const Map_Data& m) {
    std::string s;
    for (const Line_Kind& k : m.LineKind_Data)
        for (const Line_Pattern& p : k.Pattern) s += Bytes(p);
    return s;
}

TEST_F(LineKindPatterns, RowsCancelAndOK) {
    Forget_Preset_Window();
    Scripted_Runner runner;
    Map_Data map = Small_Map();
    const std::string before = Kinds(map);
    auto edit_two_rows = [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "線種ラインパターン設定");
        EXPECT_EQ(Find<QLabel>(&d, "Label1[0]")->text(), "境界");
        EXPECT_EQ(Find<QLabel>(&d, "Label1[1]")->text(), "-市");
        EXPECT_EQ(Find<QLabel>(&d, "Label1[2]")->text(), "-町");
        EXPECT_EQ(Find<QLabel>(&d, "Label1[3]")->text(), "道路");
        EXPECT_EQ(Find<QWidget>(&d, "picLp[4]"), nullptr);
        EXPECT_FALSE(Find<QScrollBar>(&d, "VScroll")->isVisible());  // the list fits
        Click(Find<QWidget>(&d, "picLp[1]"));
        Click(Find<QWidget>(&d, "picLp[3]"));
        Click(Find<QWidget>(&d, "picLp[0]"));  // cancelled: that row unchanged
        EXPECT_EQ(Find<Sample_Box>(&d, "picLp[0]")->Color(), 0xFFFFFF);
    };
    auto take = [](int preset) {
        return [preset](QDialog& p) { Click(Find<QWidget>(&p, Indexed("picLine", preset))); };
    };
    runner.Then([&](QDialog& d) {
        edit_two_rows(d);
        Click(Find<QPushButton>(&d, "Command2"));
    });
    runner.Then(take(2)).Then(take(6)).Then([](QDialog& p) { Click(Find<QPushButton>(&p, "cmdCancel")); });
    EXPECT_FALSE(Show_LineKind_Patterns_Dialog(map));
    EXPECT_EQ(Kinds(map), before);
    runner.Then([&](QDialog& d) {
        edit_two_rows(d);
        Shot(&d, "line_kinds.png");
        Click(Find<QPushButton>(&d, "Command1"));
    });
    runner.Then(take(2)).Then(take(6)).Then([](QDialog& p) { Click(Find<QPushButton>(&p, "cmdCancel")); });
    EXPECT_TRUE(Show_LineKind_Patterns_Dialog(map));
    const auto& presets = Program_Style_Presets.LinePattern_Preset;
    EXPECT_EQ(Bytes(map.LineKind_Data[0].Pattern[1]), Bytes(Set_LinePattern_Color(presets[2], 0)));
    EXPECT_EQ(Bytes(map.LineKind_Data[1].Pattern[0]), Bytes(Set_LinePattern_Color(presets[6], 0)));
    EXPECT_EQ(Bytes(map.LineKind_Data[0].Pattern[0]), Bytes(Default_Line_Pattern));
    Forget_Preset_Window();
}

}  // namespace
