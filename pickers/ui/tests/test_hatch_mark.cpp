// The fill picker, the mark editors and the shape chooser.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "draw/draw_context.h"
#include "draw/marks.h"
#include "picker_fixture.h"
#include "pickers/ui/hatch_picker.h"
#include "pickers/ui/mark_dialogs.h"
#include "styles/picker_rules.h"

namespace {

// Colours are stored as red + 256 * green + 65536 * blue, so 255 is pure red.
constexpr int32_t Red = 255;
// The object name of the swatch that returns Red, clicked wherever a test goes through the colour
// window.
const QString Red_Swatch = "picCol[3]";

using HatchPicker = PickerTest;
using MarkEditor = PickerTest;
using ShapeChooser = PickerTest;

// The order is colour, line, density, point size, background, mark, and the expected lists below
// rely on it. isVisible is true only once the window itself is shown, so call this after show().
std::vector<bool> Frames(frmHatchSelecter& d) {
    return {d.framCol->isVisible(),       d.framLine->isVisible(), d.framDensity->isVisible(),
            d.framPointSize->isVisible(), d.framBack->isVisible(), d.framMark->isVisible()};
}

// Each tiling kind shows only the frames whose settings it uses, and pressing another kind
// switches them at once.
TEST_F(HatchPicker, FramesPerKindAndSolidFill) {
    Tile_Pattern t = Program_Style_Presets.Default_Tile_Pattern;
    t.Kind = 8;
    t.Spacing = 1.5f;
    t.Line = Set_LinePattern_Color(t.Line, Red);
    frmHatchSelecter d(t);
    EXPECT_TRUE(Texts_Fit(&d));
    d.show();
    Process_Events();
    EXPECT_EQ(d.windowTitle(), "ハッチ設定");
    // Kind 8 is the solid fill, so the colour is all there is to set.
    EXPECT_EQ(Frames(d), (std::vector<bool>{true, false, false, false, false, false}));
    EXPECT_EQ(d.cboDensity->currentText(), "1.5");
    // A solid fill takes its colour from the line pattern, so even the centre pixel of the sample
    // is red.
    EXPECT_EQ(Centre_Colour(d.picSample), Red);
    EXPECT_EQ(d.cboSize->count(), 16);
    EXPECT_EQ(d.cboDensity->count(), 5);
    Press(d.optTile[3]);
    EXPECT_EQ(Frames(d), (std::vector<bool>{false, true, true, false, true, false}));
    // Kind 9, the mark tiling, shows everything but the line frame.
    Press(d.optTile[9]);
    EXPECT_EQ(Frames(d), (std::vector<bool>{true, false, true, true, true, true}));
    // Kind 7 has nothing to set, so all six frames are hidden.
    Press(d.optTile[7]);
    EXPECT_EQ(Frames(d), (std::vector<bool>(6, false)));
    Press(d.optTile[0]);
    Shot(&d, "hatch_picker.png");
    d.hide();
}

// The width of the line pattern also serves as the mark or dot size, so a change of kind must turn
// it into something the size box can show.
TEST_F(HatchPicker, MarkSizeFromSpacingAndSmallest) {
    Scripted_Runner runner;
    Tile_Pattern t = Program_Style_Presets.Default_Tile_Pattern;
    t.Kind = 1;
    t.Spacing = 2;
    t.Line.Main.Width = 0;
    runner.Then([](QDialog& dlg) {
        auto& d = dynamic_cast<frmHatchSelecter&>(dlg);
        // The width is 0 and the spacing 2. Choosing kind 9 fills the size box with 1, and OK
        // stores that 1 as the width although nobody typed it.
        Press(d.optTile[9]);
        EXPECT_EQ(d.cboSize->currentText(), "1");
        Click(d.cmdOK);
    });
    EXPECT_TRUE(Show_Hatch_Dialog(t));
    EXPECT_EQ(t.Kind, 9);
    EXPECT_EQ(t.Line.Main.Width, 1.0f);
    runner.Then([](QDialog& dlg) {
        auto& d = dynamic_cast<frmHatchSelecter&>(dlg);
        Press(d.optTile[0]);
        // This entry stands for a width of 0. The tile comes in with width 1 from the first half,
        // so the 0 checked below is really written by this choice.
        Choose(d.cboSize, "最小");
        Click(d.cmdOK);
    });
    EXPECT_TRUE(Show_Hatch_Dialog(t));
    EXPECT_EQ(t.Kind, 0);
    EXPECT_EQ(t.Line.Main.Width, 0.0f);
}

// Two scripts are queued in the order their windows open: first the hatch window, then the colour
// window that the click on picBGCol brings up. That click returns only after the colour window has
// closed, so the checks after it see the chosen colour.
TEST_F(HatchPicker, BackgroundColourMakesItOpaque) {
    Scripted_Runner runner;
    Tile_Pattern t = Program_Style_Presets.Default_Tile_Pattern;
    t.Kind = 3;
    t.Back_On = false;
    runner.Then([](QDialog& dlg) {
        auto& d = dynamic_cast<frmHatchSelecter&>(dlg);
        EXPECT_TRUE(d.optBGCol[0]->isChecked());
        Click(d.picBGCol);
        // The option moves from 0 to 1 without being pressed: picking a colour is enough to switch
        // the background on.
        EXPECT_TRUE(d.optBGCol[1]->isChecked());
        EXPECT_TRUE(d.Tile().Back_On);
        Click(d.cmdOK);
    });
    runner.Then([](QDialog& d) { Click(Find<QWidget>(&d, Red_Swatch)); });
    EXPECT_TRUE(Show_Hatch_Dialog(t));
    EXPECT_TRUE(t.Back_On);
    EXPECT_EQ(t.Back_Color, Red);
}

TEST_F(HatchPicker, CancelAndRefusedSpacing) {
    Scripted_Runner runner;
    Scripted_Boxes boxes;
    Tile_Pattern t = Program_Style_Presets.Default_Tile_Pattern;
    t.Kind = 5;
    t.Spacing = 1;
    const std::string before = Bytes(t);
    // The three rounds leave by the button, by Esc and by the close box. Each one first changes
    // the kind from 5 to 2 and the spacing from 1 to 2.5, and t must come out unchanged, so every
    // round starts from the same tile.
    for (int how = 0; how < 3; ++how) {
        runner.Then([how](QDialog& dlg) {
            auto& d = dynamic_cast<frmHatchSelecter&>(dlg);
            Press(d.optTile[2]);
            Choose(d.cboDensity, "2.5");
            if (how == 0) Click(d.cmdCancel);
            if (how == 1) QTest::keyClick(&d, Qt::Key_Escape);
            if (how == 2) d.close();
        });
        EXPECT_FALSE(Show_Hatch_Dialog(t));
        EXPECT_EQ(Bytes(t), before);
    }
    // A spacing of 0 cannot be drawn: refused with a message.
    runner.Then([](QDialog& dlg) {
        auto& d = dynamic_cast<frmHatchSelecter&>(dlg);
        Type_And_Leave(d.cboDensity, "0");
        // Leaving the box does not correct the 0; it is judged only when OK is pressed.
        EXPECT_EQ(d.cboDensity->currentText(), "0");
        Click(d.cmdOK);
        EXPECT_TRUE(d.isVisible());
        Type_And_Leave(d.cboDensity, "0.5");
        Click(d.cmdOK);
    });
    EXPECT_TRUE(Show_Hatch_Dialog(t));
    EXPECT_EQ(t.Spacing, 0.5f);
    // One message in all: the three cancelled rounds and the accepted 0.5 raise none.
    ASSERT_EQ(boxes.Box->Texts().size(), 1u);
    EXPECT_EQ(boxes.Box->Texts()[0], "間隔は0より大きい値を指定してください。");
}

// A line hatch and a dot hatch share the width field. It must survive OK while the size box is
// hidden, and appear in that box once a dot kind is chosen.
TEST_F(HatchPicker, LineHatchWidthKeptAndShownAsDotSize) {
    Scripted_Runner runner;
    Tile_Pattern t = Program_Style_Presets.Default_Tile_Pattern;
    t.Kind = 1;
    t.Spacing = 1;
    t.Line.Main.Width = 0.3f;
    runner.Then([](QDialog& dlg) {
        auto& d = dynamic_cast<frmHatchSelecter&>(dlg);
        Click(d.picLine);  // the line pattern picker: a thick preset
        // The picker's result is in the dialog's tile as soon as the picker closes, before OK.
        EXPECT_EQ(d.Tile().Line.Main.Width, Program_Style_Presets.LinePattern_Preset[7].Main.Width);
        Click(d.cmdOK);
    });
    runner.Then([](QDialog& d) { Click(Find<QWidget>(&d, "picLine[7]")); });
    EXPECT_TRUE(Show_Hatch_Dialog(t));
    const float thick = Program_Style_Presets.LinePattern_Preset[7].Main.Width;
    EXPECT_EQ(t.Line.Main.Width, thick);  // the hidden size box does not overwrite it
    runner.Then([thick](QDialog& dlg) {
        auto& d = dynamic_cast<frmHatchSelecter&>(dlg);
        // Kind 0 shows the size box, which must now read the preset's width.
        Press(d.optTile[0]);
        EXPECT_EQ(Ss(d.cboSize->currentText()), Box_Number_Text(thick));
        Click(d.cmdCancel);
    });
    EXPECT_FALSE(Show_Hatch_Dialog(t));
}

// Three windows nest here: the hatch window opens the mark editor, which opens the shape chooser.
// The scripts are queued in that order, and each click that opens a window waits until the inner
// one is done.
TEST_F(HatchPicker, MarkTilingThroughTheMarkEditor) {
    Scripted_Runner runner;
    Scripted_Boxes boxes;
    Tile_Pattern t = Program_Style_Presets.Default_Tile_Pattern;
    t.Kind = 9;
    t.Spacing = 2;
    t.Line.Main.Width = 1;
    t.Mark.Kind = 0;
    // -1 means no picture, which is what makes OK refuse the picture kind below.
    t.Mark.Picture = -1;
    runner.Then([](QDialog& dlg) {
        auto& d = dynamic_cast<frmHatchSelecter&>(dlg);
        Click(d.picMark);
        Click(d.cmdOK);
    });
    runner.Then([](QDialog& m) {
        EXPECT_EQ(m.windowTitle(), "ハッチ記号設定");
        auto* kinds = Find<QGroupBox>(&m, "framMarkSelecter[0]");
        EXPECT_TRUE(kinds->isVisible());
        Shot(&m, "hatch_mark.png");
        Click(Find<QWidget>(&m, "picMark"));  // the shape chooser
        // Text that is not a number turns into 0 when the box is left.
        Type_And_Leave(Find<QLineEdit>(&m, "txtKakudo"), "abc");
        EXPECT_EQ(Find<QLineEdit>(&m, "txtKakudo")->text(), "0");
        Type_And_Leave(Find<QLineEdit>(&m, "txtKakudo"), "12.5");
        Press(Find<QRadioButton>(&m, "optMark[2]"));
        Click(Find<QPushButton>(&m, "cmdOK"));  // no picture: refused
        EXPECT_TRUE(m.isVisible());
        // Back to a shape mark, which needs no picture, so the next OK goes through with Picture
        // still -1.
        Press(Find<QRadioButton>(&m, "optMark[0]"));
        Click(Find<QPushButton>(&m, "cmdOK"));
    });
    runner.Then([](QDialog& s) { Click(Find<QWidget>(&s, "picMark[4]")); });
    EXPECT_TRUE(Show_Hatch_Dialog(t));
    EXPECT_EQ(t.Mark.Shape, 4);
    // The angle of a hatch mark keeps its fraction, unlike Font.Angle in the mark editor, where
    // 12.7 becomes 13.
    EXPECT_EQ(t.Mark.Angle, 12.5f);
    EXPECT_EQ(t.Mark.Kind, 0);
    EXPECT_EQ(boxes.Box->Texts(), std::vector<std::string>{"画像が選択されていません。"});
}

TEST_F(HatchPicker, MarkEditorCancelKeepsTheTile) {
    Scripted_Runner runner;
    Cross_Mark mark;
    mark.Kind = 1;
    mark.Word = "A";
    mark.Font_Name = "IPAGothic";
    mark.Picture = -1;
    runner.Then([](QDialog& m) {
        auto& d = dynamic_cast<frmHatch_Mark&>(m);
        // The index of the visible frame equals the mark's Kind: 0 for a shape, 1 for a word, 2
        // for a picture.
        EXPECT_TRUE(d.framMarkSelecter[1]->isVisible());
        EXPECT_FALSE(d.framMarkSelecter[0]->isVisible());
        EXPECT_EQ(d.cboFontName->currentText(), "IPAGothic");
        Click(d.picLineCol);
        EXPECT_EQ(d.Mark().Outline_Color, Red);  // written at once ...
        d.close();
    });
    runner.Then([](QDialog& d) { Click(Find<QWidget>(&d, Red_Swatch)); });
    EXPECT_FALSE(Show_Hatch_Mark_Dialog(mark));
    EXPECT_EQ(mark.Outline_Color, 0);  // ... but not into the caller's mark
}

// The first half edits a word mark and cancels, so the second half starts from the same red word
// mark and switches it to a shape.
TEST_F(MarkEditor, WordMarkPageColourAndSizes) {
    Scripted_Runner runner;
    Mark_Info m = Program_Style_Presets.Default_Mark_Info;
    m.Kind = 1;
    m.Word = "人";
    m.Fill.Line = Set_LinePattern_Color(m.Fill.Line, Red);
    m.Font.Color = Red;
    const std::string before = Bytes(m);
    runner.Then([](QDialog& dlg) {
        auto& d = dynamic_cast<frmMark_Set&>(dlg);
        EXPECT_EQ(d.windowTitle(), "記号設定");
        EXPECT_TRUE(d.framMarkSelecter[1]->isVisible());
        EXPECT_FALSE(d.framMarkSelecter[0]->isVisible());
        EXPECT_EQ(d.Picture1->Color(), Red);
        Shot(&d, "mark_editor.png");
        struct Case {
            const char* typed;
            const char* shown;
        };
        // Sizes run from 0.5 to 30. Anything lower, or not a number, becomes 0.5, 45 comes down to
        // 30, and 25 is kept.
        for (const Case c :
             {Case{"0", "0.5"}, Case{"-2", "0.5"}, Case{"abc", "0.5"}, Case{"45", "30"}, Case{"25", "25"}}) {
            Type_And_Leave(d.cboSize, QString::fromUtf8(c.typed));
            EXPECT_EQ(d.cboSize->currentText().toStdString(), c.shown) << c.typed;
        }
        Type_And_Leave(d.txtKakudo, "12.7");
        EXPECT_EQ(d.txtKakudo->text(), "12.7");
        // The box goes on showing 12.7 while the record holds the rounded 13.
        EXPECT_EQ(d.Mark().Font.Angle, 13);
        Click(d.cmdCancel);
    });
    EXPECT_FALSE(Show_Mark_Dialog(m));
    EXPECT_EQ(Bytes(m), before);
    // Shape page: the sample is the default grey, whatever the fill.
    runner.Then([](QDialog& dlg) {
        auto& d = dynamic_cast<frmMark_Set&>(dlg);
        Press(d.optMark[0]);
        EXPECT_TRUE(d.framMarkSelecter[0]->isVisible());
        // The fill was set to red above, so a sample that followed the fill would fail here.
        EXPECT_EQ(Centre_Colour(d.picMark), Program_Style_Presets.Default_Mark_Info.Fill.Line.Main.Color);
        Type_And_Leave(d.txtKakudo, "13.5");
        Type_And_Leave(d.cboSize, "3");
        Click(d.cmdOK);
    });
    EXPECT_TRUE(Show_Mark_Dialog(m));
    EXPECT_EQ(m.Kind, 0);
    EXPECT_EQ(m.Font.Angle, 14);
    EXPECT_EQ(m.Font.Size, 3.0f);
}

// The fill colour and the font colour of a mark are kept equal, whichever of the two is edited.
// The first half changes the fill and looks at the font; the second goes the other way.
TEST_F(MarkEditor, ColourCouplingBothWays) {
    Scripted_Runner runner;
    Mark_Info m = Program_Style_Presets.Default_Mark_Info;
    // A hatch for a shape mark's fill also colours the font.
    runner.Then([](QDialog& dlg) {
        auto& d = dynamic_cast<frmMark_Set&>(dlg);
        Click(d.Picture1);
        EXPECT_EQ(d.Mark().Font.Color, Red);
        Click(d.cmdOK);
    });
    runner.Then([](QDialog& h) {
        // Kind 8 fills the whole mark, so the centre pixel checked below carries the chosen
        // colour.
        Press(Find<QRadioButton>(&h, "optTile[8]"));
        Click(Find<QWidget>(&h, "picColor"));
        Click(Find<QPushButton>(&h, "cmdOK"));
    });
    runner.Then([](QDialog& d) { Click(Find<QWidget>(&d, Red_Swatch)); });
    EXPECT_TRUE(Show_Mark_Dialog(m));
    EXPECT_EQ(m.Fill.Kind, 8);
    EXPECT_EQ(m.Fill.Line.Main.Color, Red);
    EXPECT_EQ(m.Font.Color, Red);
    // The mark as the map draws it: a red disk.
    QImage drawn(40, 40, QImage::Format_RGB32);
    Draw_Mark_Sample(drawn, m, Current_Draw_Context);
    EXPECT_EQ(drawn.pixel(20, 20), qRgb(255, 0, 0));
    // A word mark recoloured in the font picker recolours its fill.
    m.Kind = 1;
    // Blue is the highest of the three parts, 65536 * 255. The mark is still red from the first
    // half, so both checks below need a real change.
    const int32_t blue = 65536 * 255;
    runner.Then([](QDialog& dlg) {
        auto& d = dynamic_cast<frmMark_Set&>(dlg);
        Click(d.cmdWordFont);
        Click(d.cmdOK);
    });
    // The font window is the second one to open, and its picColor opens the colour window served
    // by the last script.
    runner.Then([](QDialog& f) {
        Click(Find<QWidget>(&f, "picColor"));
        Click(Find<QPushButton>(&f, "cmdOK"));
    });
    runner.Then([](QDialog& d) { Click(Find<QWidget>(&d, "picCol[0]")); });
    EXPECT_TRUE(Show_Mark_Dialog(m));
    EXPECT_EQ(m.Font.Color, blue);
    EXPECT_EQ(m.Fill.Line.Main.Color, blue);
}

// OK is pressed twice with Picture at -1, once at the start and once after cmdGazo. Both presses
// are refused with the same message, and only the close box ends the dialog.
TEST_F(MarkEditor, PictureMarkNeedsAPicture) {
    Scripted_Runner runner;
    Scripted_Boxes boxes;
    Mark_Info m = Program_Style_Presets.Default_Mark_Info;
    m.Kind = 2;
    m.Picture = -1;
    runner.Then([](QDialog& dlg) {
        auto& d = dynamic_cast<frmMark_Set&>(dlg);
        EXPECT_TRUE(d.framMarkSelecter[2]->isVisible());
        Click(d.cmdOK);
        EXPECT_TRUE(d.isVisible());
        Click(d.cmdGazo);
        Click(d.cmdOK);
        EXPECT_TRUE(d.isVisible());
        d.close();
    });
    EXPECT_FALSE(Show_Mark_Dialog(m));
    EXPECT_EQ(boxes.Box->Texts(),
              (std::vector<std::string>{"画像が選択されていません。", "画像が選択されていません。"}));
}

TEST_F(ShapeChooser, GridOfShapesAndHover) {
    const int n = int(Mark_Shape_Names.size());
    // Shape 7 is used below as the first of the second row, so at least eight shapes are needed.
    ASSERT_GE(n, 8);
    frmMark_Select d;
    d.show();
    Process_Events();
    EXPECT_EQ(d.windowTitle(), "記号の指定");
    EXPECT_EQ(d.nindex, -1);
    ASSERT_EQ(int(d.picMark.size()), n);
    EXPECT_EQ(d.picMark[7]->x(), d.picMark[0]->x());  // shape 7 starts the second row
    EXPECT_GT(d.picMark[7]->y(), d.picMark[0]->y());
    // Sizes are in twips, 15 to a pixel. n / 7 is an integer division: 20 shapes give 840 * (2 +
    // 2.5) / 15 = 252 pixels.
    EXPECT_EQ(d.height(), qRound(840 * (n / 7 + 2.5) / 15));
    EXPECT_EQ(d.width(), qRound(585 * 7.7 / 15));
    EXPECT_EQ(d.lblCaption[1]->text().toStdString(), Mark_Shape_Names[1]);
    // QRect::bottom is the last row inside the picture, so one blank row separates it from the
    // caption: a box at y 10 with height 20 has bottom 29 and its caption at 31.
    EXPECT_EQ(d.lblCaption[0]->y(), d.picMark[0]->geometry().bottom() + 2);
    Shot(&d, "mark_shapes.png");
    Hover(d.picMark[2]);
    Hover(d.picMark[5]);
    EXPECT_EQ(d.nindex, 5);
    // After two hovers exactly one box may have the plain frame, so marking a shape must also
    // unmark the one before.
    int flat = 0;
    for (Sample_Box* b : d.picMark) flat += b->frameStyle() == (QFrame::Box | QFrame::Plain);
    EXPECT_EQ(flat, 1);
    d.hide();
    Scripted_Runner runner;
    runner.Then([](QDialog& s) { Click(Find<QWidget>(&s, "picMark[6]")); });
    EXPECT_EQ(Show_Mark_Shape_Dialog(), 6);
    // Closing without a click gives -1, which cannot be mistaken for a shape because the numbers
    // start at 0.
    runner.Then([](QDialog& s) { s.close(); });
    EXPECT_EQ(Show_Mark_Shape_Dialog(), -1);
}

}  // namespace
