// The line pattern pickers: presets, designer and part editors, driven as a
// user does; each checks what reaches the caller's record.
#include "pickers/ui/line_pattern_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "draw/line_pattern.h"
#include "picker_fixture.h"
#include "pickers/ui/color_picker.h"

namespace {

// Red sits in the lowest byte of a stored colour, so 255 is full red without green or blue.
constexpr int32_t Pattern_Red = 255;
const int32_t Pattern_Red_Swatch = 3;  // column 0, row 3

// The working copy the designer (or a part editor) shown edits.
Line_Pattern& Work(QDialog& d) { return dynamic_cast<Line_Pattern_Window&>(d).Work(); }

// The preset window survives between calls and remembers its colour, so it is dropped both before
// and after a test. Without that, the result of one test would depend on which ran before it.
class LinePatternPickers : public PickerTest {
protected:
    void SetUp() override {
        PickerTest::SetUp();
        Forget_Preset_Window();
    }
    void TearDown() override { Forget_Preset_Window(); }
    // Returns a reference into the program's shared preset table. Tests that change a pattern copy
    // it into a local first, so the table stays fit for later comparisons.
    const Line_Pattern& Preset(int i) { return Program_Style_Presets.LinePattern_Preset[i]; }
};

TEST_F(LinePatternPickers, PresetTakenInTheChosenColour) {
    Scripted_Runner runner;
    runner.Then([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "基本ラインパターン");
        EXPECT_EQ(Find<QLabel>(&d, "lblTag[13]")->text(), " ＪＲ線");
        // The button is shown when the window is opened for a caller's record; opened from within
        // the designer, the same window hides it.
        EXPECT_TRUE(Find<QPushButton>(&d, "cmdDeatil")->isVisible());
        Shot(&d, "line_presets.png");
        // A click on a sample both chooses it and closes the window with success; there is no
        // separate confirmation.
        Click(Find<QWidget>(&d, "picLine[3]"));  // no colour chosen: black
    });
    Line_Pattern p = Program_Style_Presets.Default_Line_Pattern;
    EXPECT_TRUE(Show_LinePattern_Dialog(p));
    EXPECT_EQ(Bytes(p), Bytes(Set_LinePattern_Color(Preset(3), 0)));

    // "二重線" in red: red lines, the white fill kept.
    runner.Then([](QDialog& d) {
        // This click opens the colour picker and returns only when that has closed. The handler
        // queued next runs inside it, which is why the following line can already expect red.
        Click(Find<QWidget>(&d, "picCol"));
        EXPECT_EQ(Find<Sample_Box>(&d, "picCol")->Color(), Pattern_Red);
        Click(Find<QWidget>(&d, "picLine[8]"));
    });
    runner.Then([](QDialog& d) { Click(Find<QWidget>(&d, Indexed("picCol", Pattern_Red_Swatch))); });
    EXPECT_TRUE(Show_LinePattern_Dialog(p));
    // The single fields are checked ahead of the whole record, so a failure tells whether the line
    // colour, the parallel switch or the fill went wrong.
    EXPECT_EQ(p.Main.Color, Pattern_Red);
    EXPECT_TRUE(p.Parallel.On);
    EXPECT_EQ(p.Parallel.Fill_Color, 0xFFFFFF);
    EXPECT_EQ(Bytes(p), Bytes(Set_LinePattern_Color(Preset(8), Pattern_Red)));

    // The window was kept: it opens with red; after Cancel it starts black.
    runner.Then([](QDialog& d) {
        EXPECT_EQ(Find<Sample_Box>(&d, "picCol")->Color(), Pattern_Red);
        // The list is moved off the top so that the next opening can show that its position, too,
        // goes back to 0.
        Find<QScrollBar>(&d, "VScroll")->setValue(3);
        Click(Find<QPushButton>(&d, "cmdCancel"));
    });
    const std::string before = Bytes(p);
    EXPECT_FALSE(Show_LinePattern_Dialog(p));
    EXPECT_EQ(Bytes(p), before);
    runner.Then([](QDialog& d) {
        EXPECT_EQ(Find<Sample_Box>(&d, "picCol")->Color(), 0);
        EXPECT_EQ(Find<QScrollBar>(&d, "VScroll")->value(), 0);
        d.close();  // the close box cancels as well
    });
    EXPECT_FALSE(Show_LinePattern_Dialog(p));
    EXPECT_EQ(Bytes(p), before);
}

TEST_F(LinePatternPickers, TransparentPresetShowsItsWord) {
    // The window is built but not shown: the samples are drawn by the time the constructor
    // returns, so their images can be read straight away.
    frmLPatBasic d;
    // A precondition of the test: were preset 5 visible, the dark pixels counted below could
    // belong to a line instead of the word.
    EXPECT_FALSE(Check_LinePattern_Visible(Preset(5)));
    // The word is drawn in black in the middle of an otherwise white sample.
    const QImage& img = d.picLine[5]->Image();
    int dark = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) dark += qGray(img.pixel(x, y)) < 128;
    // The bound is low on purpose, since the number of dark pixels in a word depends on the font
    // at hand.
    EXPECT_GT(dark, 10);
    // The counterpart: preset 0 is an ordinary line, and it runs dark through the centre of its
    // sample.
    const QImage& solid = d.picLine[0]->Image();
    EXPECT_LT(qGray(solid.pixel(solid.width() / 2, solid.height() / 2)), 128);
}

TEST_F(LinePatternPickers, DesignerCancelLeavesTheCallerAsItWas) {
    Scripted_Runner runner;
    Line_Pattern p = Preset(1);
    const std::string before = Bytes(p);
    // The designer is reached through the preset window, so two handlers are needed for one call.
    runner.Then([](QDialog& d) { Click(Find<QPushButton>(&d, "cmdDeatil")); });
    runner.Then([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "ラインパターン設定");
        Press(Find<QRadioButton>(&d, "optStyle[0]"));
        Press(Find<QCheckBox>(&d, "chkParallelLine"));
        // The tick has reached the designer's working copy. That makes the unchanged bytes of p
        // after Cancel a proof that the copy is separate from the caller's record.
        EXPECT_TRUE(Work(d).Parallel.On);
        Click(Find<QPushButton>(&d, "cmdCancel"));
    });
    EXPECT_FALSE(Show_LinePattern_Dialog(p));
    EXPECT_EQ(Bytes(p), before);
    // The way through the designer leaves no preset window behind for a later call.
    EXPECT_EQ(Kept_Preset_Window(), nullptr);
}

TEST_F(LinePatternPickers, DesignerStylesSwitchesAndSample) {
    Scripted_Runner runner;
    Line_Pattern p = Preset(0);
    runner.Then([](QDialog& d) { Click(Find<QPushButton>(&d, "cmdDeatil")); });
    runner.Then([](QDialog& d) {
        auto* solid = Find<QPushButton>(&d, "cmdSolidSet");
        auto* broken = Find<QPushButton>(&d, "cmdBrokenSet");
        EXPECT_TRUE(Find<QRadioButton>(&d, "optStyle[0]")->isChecked());
        EXPECT_TRUE(solid->isEnabled());
        EXPECT_FALSE(broken->isEnabled());
        EXPECT_FALSE(Find<QPushButton>(&d, "cmdCrossLineSet")->isEnabled());
        Shot(&d, "line_designer.png");
        // A style enables only the editor that belongs to it. The third one has no editor, and it
        // is stored as -1, not as its button index 2.
        Press(Find<QRadioButton>(&d, "optStyle[1]"));
        EXPECT_FALSE(solid->isEnabled());
        EXPECT_TRUE(broken->isEnabled());
        Press(Find<QRadioButton>(&d, "optStyle[2]"));
        EXPECT_FALSE(solid->isEnabled());
        EXPECT_FALSE(broken->isEnabled());
        EXPECT_EQ(Work(d).Main.Style, -1);
        // Cross parts kept while switched off, back when switched on.
        Work(d).Cross.Part[2].Length = 3.5f;
        auto* cross = Find<QCheckBox>(&d, "chkXline");
        // Pressed twice, on and then off. The length put into part 2 must survive both, as the
        // switch is only a flag and does not clear the parts.
        Press(cross);
        EXPECT_TRUE(Work(d).Cross.On);
        EXPECT_TRUE(Find<QPushButton>(&d, "cmdCrossLineSet")->isEnabled());
        Press(cross);
        EXPECT_FALSE(Work(d).Cross.On);
        EXPECT_EQ(Work(d).Cross.Part[2].Length, 3.5f);
        Click(Find<QPushButton>(&d, "cmdOK"));
    });
    EXPECT_TRUE(Show_LinePattern_Dialog(p));
    EXPECT_EQ(p.Main.Style, -1);
    EXPECT_FALSE(p.Cross.On);
    // The stored length also passes through OK while the cross lines are off, so the user gets it
    // back when switching them on later.
    EXPECT_EQ(p.Cross.Part[2].Length, 3.5f);
}

TEST_F(LinePatternPickers, DesignerTakesAPresetFromTheList) {
    Scripted_Runner runner;
    // This designer works directly on the record handed to it, so changes can be read from work
    // while the window is still there.
    Line_Pattern work = Preset(0);
    frmMakeLinePattern designer(work);
    EXPECT_TRUE(Texts_Fit(&designer));
    // Queued before the click, because Click(designer.cmdDefLine) does not return until the preset
    // window it opens has been closed.
    runner.Then([](QDialog& d) {
        EXPECT_FALSE(Find<QPushButton>(&d, "cmdDeatil")->isVisible());
        Click(Find<QPushButton>(&d, "cmdCancel"));
    });
    Click(designer.cmdDefLine);
    EXPECT_EQ(Bytes(work), Bytes(Preset(0)));
    runner.Then([](QDialog& d) { Click(Find<QWidget>(&d, "picLine[8]")); });
    Click(designer.cmdDefLine);
    EXPECT_EQ(Bytes(work), Bytes(Set_LinePattern_Color(Preset(8), 0)));
    // Taking a preset replaces the whole record, so the designer has to refresh its switches as
    // well. Preset 8 has parallel lines, and its box and button must follow.
    EXPECT_TRUE(designer.chkParallelLine->isChecked());
    EXPECT_TRUE(designer.cmdParallelSet->isEnabled());
}

TEST_F(LinePatternPickers, SolidEditorWidthsAndLines) {
    Scripted_Runner runner;
    Line_Pattern work = Preset(0);
    // The main and centre lines get different widths, 0 and 0.35, so an editor reading or writing
    // the wrong one of them would be noticed.
    work.Main.Width = 0;
    work.Parallel.Center.Width = 0.35f;
    {
        frmMakeLineSolidPattern main(work, Line_Target::Main);
        EXPECT_TRUE(Texts_Fit(&main));
        EXPECT_EQ(main.windowTitle(), "ラインパターン／実線設定");
        EXPECT_EQ(main.cboSize->count(), 15);
        EXPECT_EQ(main.cboSize->currentText(), "最小");
        Choose(main.cboSize, "2.0");
        runner.Then([](QDialog& d) { Click(Find<QWidget>(&d, Indexed("picCol", Pattern_Red_Swatch))); });
        // The colour picker is confirmed here, but its result is held by the editor until the
        // editor's own OK.
        Click(main.picColor);
        EXPECT_EQ(work.Main.Color, 0);  // written only on OK
        Click(main.cmdOK);
    }
    EXPECT_EQ(work.Main.Width, 2.0f);
    EXPECT_EQ(work.Main.Color, Pattern_Red);
    // An editor opened for Line_Target::Main leaves the centre line's width alone.
    EXPECT_EQ(work.Parallel.Center.Width, 0.35f);
    {
        frmMakeLineSolidPattern centre(work, Line_Target::Center);
        EXPECT_EQ(centre.cboSize->currentText(), "0.35");  // not in the list, shown as stored
        Choose(centre.cboSize, "最小");
        Click(centre.cmdOK);
    }
    // The entry "最小" stands for width 0 in both directions: 0 is shown as that word, and choosing
    // the word stores 0.
    EXPECT_EQ(work.Parallel.Center.Width, 0.0f);
    EXPECT_EQ(work.Main.Width, 2.0f);
}

TEST_F(LinePatternPickers, BrokenEditorRows) {
    Line_Pattern work = Preset(3);
    frmMakeLineBrokenPattern d(work, Line_Target::Main);
    EXPECT_TRUE(Texts_Fit(&d));
    // isVisible() is true only when the window itself is shown, so the visibility checks below
    // need this first.
    d.show();
    Process_Events();
    Shot(&d, "line_broken.png");
    EXPECT_EQ(d.cboPartsLength[0]->count(), 10);
    EXPECT_EQ(d.cboPartsWidth[0]->count(), 11);
    // Unticking "使用する" hides the row, OK still stores what it held.
    d.chkUsePart[0]->setChecked(true);
    // The value is typed, not picked from the list, so it also shows that the box takes a free
    // number and OK turns it into 1.7f.
    Type_And_Leave(d.cboPartsLength[0], "1.7");
    Press(d.chkUsePart[0]);
    EXPECT_FALSE(d.picPartsFrame[0]->isVisible());
    // A gap shows only its length.
    d.chkUsePart[1]->setChecked(true);
    // The box has the opposite sense of the field: ticked means a gap, and OK stores Print as
    // false.
    d.chkPartsPrint[1]->setChecked(true);
    EXPECT_FALSE(d.cboPartsWidth[1]->isVisible());
    EXPECT_FALSE(d.picPartsCol[1]->isVisible());
    EXPECT_TRUE(d.cboPartsLength[1]->isVisible());
    Click(d.cmdOK);
    EXPECT_FALSE(work.Main.Broken[0].Use);
    EXPECT_EQ(work.Main.Broken[0].Length, 1.7f);
    EXPECT_TRUE(work.Main.Broken[1].Use);
    EXPECT_FALSE(work.Main.Broken[1].Print);
}

TEST_F(LinePatternPickers, ParallelEditorCancelUndoesTheCentreLine) {
    Scripted_Runner runner;
    Line_Pattern work = Preset(8);
    // Forced to solid so that the solid editor's button can be used whatever the preset holds. It
    // comes before the bytes are saved, so that it belongs to the state Cancel must bring back.
    work.Parallel.Center.Style = 0;
    const std::string before = Bytes(work);
    {
        frmMakeLineParallelPattern d(work);
        EXPECT_EQ(d.cboPartsWidth->count(), 14);
        d.show();
        Process_Events();
        Shot(&d, "line_parallel.png");
        runner.Then([](QDialog& s) {
            Choose(Find<QComboBox>(&s, "cboSize"), "3.0");
            Click(Find<QPushButton>(&s, "cmdOK"));
        });
        // The nested editor writes into work as soon as its own OK is clicked, while this window
        // is still open. Cancel therefore has to restore the centre line; merely not writing would
        // leave the width at 3.0.
        Click(d.cmdSolidSet);
        EXPECT_EQ(work.Parallel.Center.Width, 3.0f);
        EXPECT_EQ(work.Main.Width, Preset(8).Main.Width);  // the main line untouched
        Press(d.optStyle[1]);
        EXPECT_EQ(work.Parallel.Center.Style, 1);
        EXPECT_TRUE(d.cmdBrokenSet->isEnabled());
        // The frame is visible exactly while the box is unticked. Comparing the two with each
        // other keeps the check valid for either starting state, and it is repeated after a press
        // to cover both.
        EXPECT_EQ(d.framCenterLinePat->isVisible(), !d.chkCenterLinePat->isChecked());
        Press(d.chkCenterLinePat);
        EXPECT_EQ(d.framCenterLinePat->isVisible(), !d.chkCenterLinePat->isChecked());
        Click(d.cmdCancel);
    }
    // Covers both changes at once: the width of 3.0 from the nested editor and the style 1 chosen
    // in this window.
    EXPECT_EQ(Bytes(work), before);
    {
        frmMakeLineParallelPattern d(work);
        Choose(d.cboPartsWidth, "2.5");
        Press(d.chkCenterLine);
        Click(d.cmdOK);
    }
    EXPECT_EQ(work.Parallel.Distance, 2.5f);
    // A press flips whatever the preset had, so the expected value is the preset's opposite, not a
    // fixed one.
    EXPECT_EQ(work.Parallel.Center_On, !Preset(8).Parallel.Center_On);
}

TEST_F(LinePatternPickers, CrossEditorKeepsAStoredMarkAfterCancel) {
    Scripted_Runner runner;
    Line_Pattern work = Preset(16);
    frmMakeLineCrossPattern d(work);
    d.show();
    Process_Events();
    Shot(&d, "line_cross.png");
    d.chkUseXPart[0]->setChecked(true);
    // The shape decides which controls a row shows: "記号" brings the mark button and hides the
    // width, "線" does the reverse. Going there and back shows that neither state sticks.
    Choose(d.cboXlineShape[0], "記号");
    EXPECT_TRUE(d.cmdMark[0]->isVisible());
    EXPECT_FALSE(d.cboXPartsWidth[0]->isVisible());
    Choose(d.cboXlineShape[0], "線");
    EXPECT_FALSE(d.cmdMark[0]->isVisible());
    EXPECT_TRUE(d.cboXPartsWidth[0]->isVisible());
    Choose(d.cboXlineShape[0], "記号");
    Type_And_Leave(d.cboXPartsInterval[0], "4.5");
    runner.Then([](QDialog& m) {
        EXPECT_EQ(m.windowTitle(), "ハッチ記号設定");
        Press(Find<QRadioButton>(&m, "optMark[1]"));
        Type_And_Leave(Find<QLineEdit>(&m, "txtWordMark"), "Ab");
        Click(Find<QPushButton>(&m, "cmdOK"));
    });
    // The mark dialog stores its result in work at once, when its own OK is clicked.
    Click(d.cmdMark[0]);
    // Cancel drops only what this window itself holds, the interval 4.5 and the shape. The mark
    // stays, unlike the centre line in the parallel editor, which is put back.
    Click(d.cmdCancel);
    EXPECT_EQ(work.Cross.Part[0].Mark.Kind, 1);
    EXPECT_EQ(work.Cross.Part[0].Mark.Word, "Ab");
    EXPECT_EQ(work.Cross.Part[0].Interval, Preset(16).Cross.Part[0].Interval);
    EXPECT_EQ(work.Cross.Part[0].Kind, Preset(16).Cross.Part[0].Kind);
}

TEST_F(LinePatternPickers, EdgeEditorMiterLimit) {
    Line_Pattern work = Preset(0);
    // The values are cap 1, join 0 and miter limit 10. Cap and join are stored as the index of
    // their radio button.
    work.Edge = {1, 0, 10};
    frmMakeLineEdgePattern d(work);
    d.show();
    Process_Events();
    Shot(&d, "line_edge.png");
    EXPECT_TRUE(d.optEdge[1]->isChecked());
    EXPECT_FALSE(d.txtMiterDir->isEnabled());
    Press(d.optConnect[2]);
    EXPECT_TRUE(d.txtMiterDir->isEnabled());
    Type_And_Leave(d.txtMiterDir, "4.5");
    // Leaving join 2 disables the miter limit but does not discard it: the 4.5 typed before is
    // still stored by OK, together with join 1.
    Press(d.optConnect[1]);
    EXPECT_FALSE(d.txtMiterDir->isEnabled());
    Press(d.optEdge[2]);
    Click(d.cmdOK);
    EXPECT_EQ(work.Edge.Cap, 2);
    EXPECT_EQ(work.Edge.Join, 1);
    EXPECT_EQ(work.Edge.Miter_Limit, 4.5f);
}

TEST_F(LinePatternPickers, SolidEditorFromTheDesigner) {
    // Designer -> solid editor -> colour picker, each confirmed; the
    // caller's record shows the change and its sample draws it.
    Scripted_Runner runner;
    Line_Pattern p = Preset(0);
    runner.Then([](QDialog& d) { Click(Find<QPushButton>(&d, "cmdDeatil")); });
    runner.Then([](QDialog& d) {
        // By the time this click returns, the solid editor and the colour picker inside it have
        // both been confirmed, so the sample must already be drawn in red.
        Click(Find<QPushButton>(&d, "cmdSolidSet"));
        EXPECT_EQ(Centre_Colour(Find<Sample_Box>(&d, "picSample")), Pattern_Red);
        Click(Find<QPushButton>(&d, "cmdOK"));
    });
    runner.Then([](QDialog& d) {
        Shot(&d, "line_solid.png");
        Choose(Find<QComboBox>(&d, "cboSize"), "5.0");
        Click(Find<QWidget>(&d, "picColor"));
        Click(Find<QPushButton>(&d, "cmdOK"));
    });
    // Comes last in the queue because the picker is opened from within the solid editor's handler,
    // after the three windows above it.
    runner.Then([](QDialog& d) { Click(Find<QWidget>(&d, Indexed("picCol", Pattern_Red_Swatch))); });
    EXPECT_TRUE(Show_LinePattern_Dialog(p));
    EXPECT_EQ(p.Main.Color, Pattern_Red);
    EXPECT_EQ(p.Main.Width, 5.0f);
}

}  // namespace
