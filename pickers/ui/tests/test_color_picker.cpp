// The colour picker: its palette on screen, the swatch and system dialog
// choices, Cancel, and the hover highlight.
#include "pickers/ui/color_picker.h"

#include <QColorDialog>
#include <QPushButton>
#include <QTest>

#include "picker_fixture.h"
#include "styles/picker_rules.h"

namespace {

using ColorPicker = PickerTest;

TEST_F(ColorPicker, SwatchesCancelAndSystemDialog) {
    Scripted_Runner runner;
    runner.Then([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "色の指定");
        EXPECT_EQ(d.size(), QSize(243, 184));  // 3645 x 2760 twips
        auto* s23 = Find<Sample_Box>(&d, "picCol[23]");
        ASSERT_NE(s23, nullptr);
        // Swatch 23: column 3, row 2.
        EXPECT_EQ(s23->geometry(),
                  QRect(qRound((187.5 + 1.1 * 375 * 3) / 15), qRound((187.5 + 1.1 * 255 * 2) / 15), 25, 17));
        Shot(&d, "color_picker.png");
        Click(s23);
    });
    int32_t c = 5;
    EXPECT_TRUE(Show_Color_Dialog(c));
    EXPECT_EQ(c, 192);  // 192, 0, 0
    runner.Then([](QDialog& d) { Click(Find<QWidget>(&d, "picCol[13]")); });
    EXPECT_TRUE(Show_Color_Dialog(c));
    EXPECT_EQ(c, 0);  // black, not light grey
    runner.Then([](QDialog& d) { Click(Find<QWidget>(&d, "picCol[19]")); });
    EXPECT_TRUE(Show_Color_Dialog(c));
    EXPECT_EQ(c, 255 + 256 * 255 + 65536 * 192);
    // Cancel, Esc and the close box leave the colour alone.
    c = 77;
    runner.Then([](QDialog& d) { Click(Find<QPushButton>(&d, "cmdCancel")); });
    EXPECT_FALSE(Show_Color_Dialog(c));
    runner.Then([](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    EXPECT_FALSE(Show_Color_Dialog(c));
    runner.Then([](QDialog& d) { d.close(); });
    EXPECT_FALSE(Show_Color_Dialog(c));
    EXPECT_EQ(c, 77);
    EXPECT_FALSE(runner.Last_Accepted());
    // "詳細": a cancelled system dialog keeps the palette open; a confirmed
    // one returns its colour even when no swatch has it.
    runner.Then([](QDialog& d) {
        Click(Find<QPushButton>(&d, "cmdDetailColor"));
        EXPECT_TRUE(d.isVisible());
        Click(Find<QPushButton>(&d, "cmdDetailColor"));
    });
    runner.Then([](QDialog& d) { d.reject(); });
    runner.Then([](QDialog& d) {
        auto& cd = dynamic_cast<QColorDialog&>(d);
        cd.setCurrentColor(QColor(1, 2, 3));
        cd.accept();
    });
    EXPECT_TRUE(Show_Color_Dialog(c));
    EXPECT_EQ(c, 1 + 256 * 2 + 65536 * 3);
}

TEST_F(ColorPicker, OneSwatchHighlighted) {
    frmColor d;
    d.show();
    Process_Events();
    Hover(d.picCol[3]);
    EXPECT_EQ(d.Highlighted(), 3);
    Hover(d.picCol[4]);
    EXPECT_EQ(d.Highlighted(), 4);
    EXPECT_EQ(d.picCol[3]->frameStyle(), QFrame::Box | QFrame::Plain);
    EXPECT_EQ(d.picCol[4]->frameStyle(), int(QFrame::NoFrame));
    Hover(&d);
    EXPECT_EQ(d.Highlighted(), -1);
    for (int i = 0; i < 56; ++i) EXPECT_EQ(d.picCol[i]->Color(), Color_Palette()[i]);
    d.hide();
}

}  // namespace
