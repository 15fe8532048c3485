// The line kind patterns window on a small map.
#include "pickers/ui/line_kind_patterns.h"

#include <QDir>
#include <QImage>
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
    // Counts and vectors are separate fields here, so adding a kind or a pattern means changing
    // both the number and the vector beside it.
    Map_Data m;
    m.Current_Map_Info.ObjectKind_Num = 2;
    m.ObjectKind_Data.resize(2);
    m.ObjectKind_Data[0].Name = "市";
    m.ObjectKind_Data[1].Name = "町";
    m.Current_Map_Info.LineKind_Num = 2;
    m.LineKind_Data.resize(2);
    m.LineKind_Data[0].Name = "境界";
    m.LineKind_Data[0].Pattern_Num = 3;
    // The first entry stays at its default and stands for the kind as a whole; the next two name
    // object kinds 0 and 1. The window shows them as the rows "境界", "-市" and "-町".
    m.LineKind_Data[0].Pattern_Link = {{}, {0, false}, {1, false}};
    m.LineKind_Data[0].Pattern.assign(3, Program_Style_Presets.Default_Line_Pattern);
    m.LineKind_Data[1].Name = "道路";
    m.LineKind_Data[1].Pattern_Num = 1;
    m.LineKind_Data[1].Pattern_Link.resize(1);
    m.LineKind_Data[1].Pattern.assign(1, Program_Style_Presets.LinePattern_Preset[13]);
    return m;
}

// Joins the bytes of the patterns, kind by kind, so that one string comparison tells whether a
// pattern changed. Names, counts and links are not covered.
std::string Kinds(const Map_Data& m) {
    std::string s;
    for (const Line_Kind& k : m.LineKind_Data)
        for (const Line_Pattern& p : k.Pattern) s += Bytes(p);
    return s;
}

TEST_F(LineKindPatterns, RowsCancelAndOK) {
    // A kept preset window would bring along the colour chosen last. Dropping it makes the picks
    // below come out in colour 0, as the expected values assume.
    Forget_Preset_Window();
    Scripted_Runner runner;
    Map_Data map = Small_Map();
    const std::string before = Kinds(map);
    // Rows run through the kinds and, within a kind, through its patterns: 3 + 1 gives rows 0 to
    // 3, so picLp[4] must not exist. Row 3 is therefore pattern 0 of the second kind.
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
    // The preset number is captured by value, because the returned handler runs long after this
    // call has ended.
    auto take = [](int preset) {
        return [preset](QDialog& p) { Click(Find<QWidget>(&p, Indexed("picLine", preset))); };
    };
    // Handlers are used up in the order the dialogs open. The list window comes first, then the
    // three preset windows that its row clicks open, so the queue must follow the order of those
    // clicks.
    runner.Then([&](QDialog& d) {
        edit_two_rows(d);
        Click(Find<QPushButton>(&d, "Command2"));
    });
    // Row 1 gets preset 2, row 3 gets preset 6, and the window opened from row 0 is cancelled.
    runner.Then(take(2)).Then(take(6)).Then([](QDialog& p) { Click(Find<QPushButton>(&p, "cmdCancel")); });
    EXPECT_FALSE(Show_LineKind_Patterns_Dialog(map));
    // Two rows had already taken a preset when Command2 was clicked, so equal bytes show that such
    // picks do not outlive a cancelled list.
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
    EXPECT_EQ(Bytes(map.LineKind_Data[0].Pattern[0]), Bytes(Program_Style_Presets.Default_Line_Pattern));
    Forget_Preset_Window();
}

// Every sample box shows its whole frame: a dark line on each of its four
// sides, on the white list, and the sample inside the frame.
TEST_F(LineKindPatterns, SamplesDrawTheirWholeFrame) {
    Scripted_Runner runner;
    Map_Data map = Small_Map();
    runner.Then([](QDialog& d) {
        for (int i = 0; i < 4; ++i) {
            auto* b = Find<Sample_Box>(&d, Indexed("picLp", i));
            // Stops the handler before the null pointer would be used in the lines below.
            ASSERT_NE(b, nullptr);
            const QImage img = b->grab().toImage();
            const int w = img.width(), h = img.height();
            auto dark = [&](int x, int y) { return qGray(img.pixel(x, y)) < 128; };
            const struct {
                const char* Side;
                // The probes lie on the outermost pixels, a third of the way along a side. In a 90
                // by 30 grab they are (30, 0), (30, 29), (0, 10) and (89, 10).
                int X, Y;
            } sides[] = {{"top", w / 3, 0}, {"bottom", w / 3, h - 1}, {"left", 0, h / 3}, {"right", w - 1, h / 3}};
            for (const auto& s : sides) EXPECT_TRUE(dark(s.X, s.Y)) << "row " << i << ", " << s.Side << " side";
            EXPECT_TRUE(b->contentsRect().contains(QRect(b->contentsRect().topLeft(), b->Image().size())))
                << "row " << i;
            EXPECT_LE(b->geometry().right(), b->parentWidget()->width() - 1);
            // The mapped point is one past the sample's last column, while right() is the frame's
            // last column itself, hence the + 1.
            EXPECT_LE(b->mapTo(&d, QPoint(b->width(), 0)).x(), Find<QWidget>(&d, "picFrame")->geometry().right() + 1);
        }
        d.grab().save(Screenshot_Path("line_kinds_frames.png"));
        Click(Find<QPushButton>(&d, "Command2"));
    });
    EXPECT_FALSE(Show_LineKind_Patterns_Dialog(map));
    // No row is clicked here, so the list window is the only dialog that may have opened.
    EXPECT_EQ(runner.Shown(), 1);
}

}  // namespace
