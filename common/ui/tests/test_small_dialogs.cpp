/*
 * Drives the program's modal dialogs for picking from a list and for thinning sizes, then checks a
 * font name lookup and a menu of recent files. A modal call returns only after its dialog has
 * closed, so each test first hands the runner a script, then makes the call that opens the dialog.
 * The script reads and fills the controls by object name and closes the dialog; the test then
 * checks the return value and the arguments passed by reference.
 */
#include "common/ui/small_dialogs.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

#include "common/ui/desktop_open.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/launchers.h"
#include "common/ui/testing/ui_testing.h"

namespace {

const std::string Small_Dialog_Shots = std::string(ZV_TEST_DIR) + "/screenshots/";

TEST(SelectList, ChoiceCancelAndCloseBox) {
    Test_App();
    Scripted_Runner runner;
    const std::vector<std::string> items{"人口", "面積", "世帯数"};
    runner.Then([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Zorvela");
        auto* combo = Find<QComboBox>(&d, "cboList");
        EXPECT_EQ(combo->count(), 3);
        EXPECT_EQ(combo->currentIndex(), 1);
        EXPECT_EQ(Find<QLabel>(&d, "lblTitle")->text(), "並べ替える項目");
        std::string why;
        EXPECT_TRUE(Compare_Screenshot(&d, Small_Dialog_Shots + "select_list.png", why)) << why;
        // Changed only after the picture is compared, which shows row 1 chosen. The result 2 below
        // then proves that the row at OK is returned, not the one passed in.
        combo->setCurrentIndex(2);
        Click(Find<QPushButton>(&d, "cmdOK"));
    });
    EXPECT_EQ(Select_from_List(3, items, "並べ替える項目", 1), 2);
    EXPECT_TRUE(runner.Last_Accepted());
    // Row 0 is preselected here, so -1 tells a cancelled list from a choice of the first row.
    runner.Then([](QDialog& d) { Click(Find<QPushButton>(&d, "cmdCencel")); });
    EXPECT_EQ(Select_from_List(3, items, "t", 0), -1);
    runner.Then([](QDialog& d) { d.close(); });
    EXPECT_EQ(Select_from_List(3, items, "t", 0), -1);
    runner.Then([](QDialog& d) { Click(Find<QPushButton>(&d, "cmdOK")); });
    EXPECT_EQ(Select_from_List(3, items, "t", -1), -1);  // OK with nothing chosen
}

TEST(ThinningDialog, FieldsRefusalsAndResults) {
    Test_App();
    Scripted_Runner runner;
    Scripted_Boxes boxes;
    struct Shown {
        std::string distance, area;
    };
    // Opens the dialog with both fields enabled, notes the texts it starts with and cancels. The
    // script runs inside the call below, so `s` is filled before it is returned.
    auto show = [&](float distance, float area) {
        Shown s;
        runner.Then([&](QDialog& d) {
            s.distance = Find<QLineEdit>(&d, "txtSize[0]")->text().toStdString();
            s.area = Find<QLineEdit>(&d, "txtSize[1]")->text().toStdString();
            Click(Find<QPushButton>(&d, "cmdCancel"));
        });
        int16_t note = 0;
        EXPECT_FALSE(Input_ThinningPoint_Distance(true, true, distance, area, note, "km"));
        return s;
    };
    EXPECT_EQ(show(123.456f, 2).distance, "123.46");  // five significant digits
    EXPECT_EQ(show(0.5f, 2).distance, "0.5");
    EXPECT_EQ(show(12.34567f, 2).distance, "12.346");
    // The whole part is never shortened to five digits: 123456.7 keeps six and loses only its
    // fraction.
    EXPECT_EQ(show(123456.7f, 2).distance, "123457");
    EXPECT_EQ(show(1, 0.25f).area, "0.25");

    // A negative value is refused, also in a disabled field; then OK.
    std::vector<QUrl> opened;
    // The help button's address is recorded here instead of being opened.
    Install_Url_Opener([&](const QUrl& u) {
        opened.push_back(u);
        return true;
    });
    Help_File_Path = std::string(ZV_SOURCE_DIR) + "/data/help/index.html";
    runner.Then([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "ポイント・小ループ間引き設定");
        EXPECT_FALSE(Find<QGroupBox>(&d, "framSize[0]")->isEnabled());
        EXPECT_TRUE(Find<QLabel>(&d, "lblExplanation")->isVisible());
        EXPECT_EQ(Find<QLabel>(&d, "lblUnit[0]")->text(), "km");
        EXPECT_EQ(Find<QLabel>(&d, "lblUnit[1]")->text(), "km^2");
        std::string why;
        EXPECT_TRUE(Compare_Screenshot(&d, Small_Dialog_Shots + "thinning.png", why)) << why;
        Click(Find<QPushButton>(&d, "cmdHelp"));
        Find<QLineEdit>(&d, "txtSize[0]")->setText("-1");
        Click(Find<QPushButton>(&d, "cmdOK"));
        // The refused -1 leaves the dialog open, so the same script can correct it and press OK
        // again.
        EXPECT_TRUE(d.isVisible());
        Find<QLineEdit>(&d, "txtSize[0]")->setText("3");
        Find<QLineEdit>(&d, "txtSize[1]")->setText("7.5");
        Click(Find<QPushButton>(&d, "cmdOK"));
        EXPECT_FALSE(d.isVisible());
    });
    float distance = 10, area = 20;
    int16_t note = -1;
    // The first flag disables the distance group: the 3 typed there is dropped and 10 stays, while
    // 7.5 replaces the area's 20.
    EXPECT_TRUE(Input_ThinningPoint_Distance(false, true, distance, area, note, "km"));
    EXPECT_EQ(distance, 10);  // its field was not enabled: not read back
    EXPECT_EQ(area, 7.5f);
    EXPECT_EQ(boxes.Box->Texts(), (std::vector<std::string>{"数値は0以上を指定してください。"}));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].fragment(), "topic-410");
    // The recording opener refers to the local `opened`, so it is replaced before that list goes
    // away.
    Install_Url_Opener({});

    // The close box acts as Cancel.
    runner.Then([](QDialog& d) { d.close(); });
    EXPECT_FALSE(Input_ThinningPoint_Distance(true, true, distance, area, note, "km"));
    EXPECT_EQ(area, 7.5f);
    EXPECT_FALSE(runner.Last_Accepted());
}

TEST(Launchers, FontNameAndRecentMenu) {
    Test_App();
    EXPECT_EQ(Check_Font_Name("IPAGothic", "base"), "IPAGothic");
    EXPECT_EQ(Check_Font_Name("ＭＳ ゴシック", "IPAGothic"), "IPAGothic");
    QAction a("old"), b("old");
    // The second entry's flags are false: its action is disabled and keeps its old text.
    Set_FileCareer_Menu({&a, &b}, {{true, true, "x.zvl (&1)"}, {false, false, ""}});
    EXPECT_EQ(a.text(), "x.zvl (&1)");
    EXPECT_TRUE(a.isEnabled());
    EXPECT_EQ(b.text(), "old");
    EXPECT_FALSE(b.isEnabled());
}

}  // namespace
