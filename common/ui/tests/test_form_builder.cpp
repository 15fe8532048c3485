/*
 * Builds controls on a plain widget with the Put functions and compares their names, captions,
 * parents and pixel rectangles. Positions are given in twips and turned into pixels with the
 * global Twips_Per_Pixel_X and Twips_Per_Pixel_Y as they stand at the call. A Scale object
 * therefore has to exist before the controls are made, and its destructor puts the old factors
 * back for the tests that follow.
 */
#include "common/ui/form_builder.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <array>

#include "common/twips.h"
#include "common/ui/testing/ui_testing.h"

namespace {

// The screen's twips per pixel for one test, put back afterwards.
class Scale {
public:
    // The old factors are saved in the initialiser list, before the body overwrites them. Nested
    // scales must end in reverse order, which block scope sees to.
    Scale(float x, float y) : x_(Twips_Per_Pixel_X), y_(Twips_Per_Pixel_Y) {
        Twips_Per_Pixel_X = x;
        Twips_Per_Pixel_Y = y;
    }
    ~Scale() {
        Twips_Per_Pixel_X = x_;
        Twips_Per_Pixel_Y = y_;
    }

private:
    float x_, y_;
};

TEST(FormBuilder, ControlsNamedCaptionedAndPlacedInTwips) {
    Test_App();
    QWidget form;
    // 15 twips a pixel at 96 dpi, 12 at 120 dpi (the logical dpi of a
    // screen set to 125 %).
    struct Case {
        double dpi;
        QRect geometry;
    };
    // At 15 twips a pixel 120, 240, 1200, 330 give 8, 16, 80, 22. At 12 the height is 27.5, which
    // is rounded up to 28.
    for (const Case c : {Case{96, QRect(8, 16, 80, 22)}, Case{120, QRect(10, 20, 100, 28)}}) {
        Scale scale(Twips_Per_Pixel_for_Dpi(c.dpi), Twips_Per_Pixel_for_Dpi(c.dpi));
        auto* frame = Put<QGroupBox>(&form, "framSize", "大きさ", 120, 240, 1200, 330);
        EXPECT_EQ(frame->geometry(), c.geometry) << c.dpi;
        EXPECT_EQ(frame->objectName(), "framSize");
        EXPECT_EQ(frame->title(), "大きさ");
        delete frame;
    }
    // The loop's scale has ended here, so the default height is compared through TwipsY and not
    // with a fixed number.
    auto* frame = Put<QGroupBox>(&form, "framSize", "", 120, 240, 1200, 900);
    auto* label = Put<QLabel>(frame, {}, QString("％"), 60, 60, 300);  // the default height: 330 twips
    EXPECT_EQ(label->parentWidget(), frame);
    EXPECT_EQ(label->objectName(), "");
    EXPECT_EQ(label->text(), "％");
    EXPECT_EQ(label->height(), TwipsY(330));
    auto* box = Put<QLineEdit>(frame, "txtSize", nullptr, 60, 420, 900, 300);
    EXPECT_TRUE(box->text().isEmpty());  // no caption: the box stays empty
    auto* check = Put<QCheckBox>(&form, "chkShow", "表示", 0, 0, 900, 300);
    EXPECT_EQ(check->text(), "表示");
}

TEST(FormBuilder, ButtonsListsTablesAndArrays) {
    Test_App();
    Scale scale(15, 15);
    QWidget form;
    QPushButton* ok = Put_Button(&form, "cmdOK", "OK", 150, 150, 1200, 375);
    EXPECT_FALSE(ok->autoDefault());  // Enter presses only the focused button
    EXPECT_EQ(ok->geometry(), QRect(10, 10, 80, 25));
    QComboBox* sizes = Put_Combo(&form, "cboSize", true, {"0.5", "1", "2"}, 0, 0, 900, 330);
    EXPECT_EQ(sizes->count(), 3);
    EXPECT_EQ(sizes->completer(), nullptr);
    EXPECT_EQ(sizes->insertPolicy(), QComboBox::NoInsert);
    Set_Combo_Text(sizes, "1");
    EXPECT_EQ(sizes->currentIndex(), 1);
    Set_Combo_Text(sizes, "7");  // not listed: shown as typed
    EXPECT_EQ(sizes->currentText(), "7");

    QLabel* title = nullptr;
    QLabel* unit = nullptr;
    // The address of a pointer comes first in a row and receives the control made. The title gives
    // no height and gets 330 twips, 22 pixels; the unit's 255 make 17.
    Put_Rows<QLabel>(&form, {{&title, "lblTitle", "題名", 0, 600, 1500}, {&unit, nullptr, "cm", 1500, 600, 300, 255}});
    EXPECT_EQ(title->objectName(), "lblTitle");
    EXPECT_EQ(title->geometry(), QRect(0, 40, 100, 22));
    EXPECT_EQ(unit->objectName(), "");
    EXPECT_EQ(unit->text(), "cm");
    EXPECT_EQ(unit->geometry(), QRect(100, 40, 20, 17));

    std::array<QRadioButton*, 3> options{};
    // The array's size sets how many buttons are made, not the two captions. The last two numbers
    // are the step across and down: 300 twips move each button 20 pixels below the one before,
    // from 60.
    Put_Array<QRadioButton>(options, &form, "optKind", {"点", "線"}, 150, 900, 900, 300, 0, 300);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(options[size_t(i)]->objectName(), Indexed("optKind", i));
        EXPECT_EQ(options[size_t(i)]->geometry(), QRect(10, 60 + 20 * i, 60, 20));
        EXPECT_EQ(form.findChild<QRadioButton*>(QString("optKind[%1]").arg(i)), options[size_t(i)]);
    }
    EXPECT_EQ(options[1]->text(), "線");
    EXPECT_EQ(options[2]->text(), "");  // past the captions' end
}

}  // namespace
