/*
 * Runs the period and date dialogs with scripted input and checks both the boxes on screen and the
 * numbers returned. A lambda queued with Then plays the user while the Set_..._by_Dialog call
 * blocks, and it has to end the dialog itself. Several tests call an opener repeatedly on the same
 * variables, so a later step starts from the values the earlier one returned and their order
 * matters. Dates are compared in their packed form, where -1 stands for an unset date.
 */
#include "mapdata/ui/time_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include "common/ui/desktop_open.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/testing/ui_testing.h"
#include "mapdata/dates.h"

namespace {

const std::string Time_Shots = std::string(ZV_TEST_DIR) + "/screenshots/";

struct Row {
    QString year, month, day;
};
// Copies the three texts of a row as they stand in the boxes, so blanks and filled-in values can
// be told apart.
Row Shown(QDialog& d, int i) {
    return {Find<QLineEdit>(&d, QString("txtYear[%1]").arg(i))->text(),
            Find<QComboBox>(&d, QString("cboMonth[%1]").arg(i))->currentText(),
            Find<QComboBox>(&d, QString("cboDay[%1]").arg(i))->currentText()};
}
QComboBox* Month(QDialog& d, int i) { return Find<QComboBox>(&d, QString("cboMonth[%1]").arg(i)); }
QComboBox* Day(QDialog& d, int i) { return Find<QComboBox>(&d, QString("cboDay[%1]").arg(i)); }
QLineEdit* Year(QDialog& d, int i) { return Find<QLineEdit>(&d, QString("txtYear[%1]").arg(i)); }
void Time_OK(QDialog& d) { Click(Find<QPushButton>(&d, "cmdOK")); }

TEST(TimeDialogs, OpenEndedPeriodShownAndReturned) {
    Test_App();
    Scripted_Runner runner;
    runner.Then([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "期間設定");
        Row s = Shown(d, 0), e = Shown(d, 1);
        EXPECT_EQ(s.year, "1990");
        EXPECT_EQ(s.month, "4");
        EXPECT_EQ(s.day, "1");
        // An unset date is shown as year -1, with the month and day 0 turned into empty boxes.
        EXPECT_EQ(e.year, "-1");
        EXPECT_EQ(e.month, "");
        EXPECT_EQ(e.day, "");
        EXPECT_FALSE(Find<QComboBox>(&d, "cboHour[0]")->isVisible());
        std::string why;
        EXPECT_TRUE(Compare_Screenshot(&d, Time_Shots + "time_span.png", why)) << why;
        Time_OK(d);
    });
    int32_t start = Make_Date(1990, 4, 1), end = -1;
    Set_TimeSpan_by_Dialog(start, end);
    EXPECT_EQ(start, Make_Date(1990, 4, 1));
    EXPECT_EQ(end, -1);
}

// Tab goes year, month, day of each row: typing never moves the focus by
// itself, so a Tab after a four-digit year lands in the month box.
TEST(TimeDialogs, FillInAndTabOrder) {
    Test_App();
    Scripted_Runner runner;
    // Sends the key to whichever widget has the focus, then lets the pending events run so that
    // the next check sees where the focus went.
    auto tab = [] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        Process_Events();
    };
    // True for the control itself and for a widget inside it, so one check serves both the line
    // edits and the editable combos.
    auto in = [](QWidget* w) { return w == QApplication::focusWidget() || w->isAncestorOf(QApplication::focusWidget()); };
    runner.Then([&](QDialog& d) {
        Year(d, 0)->clear();
        Month(d, 0)->setEditText("");
        Day(d, 0)->setEditText("");
        Type(Year(d, 0), "2000");
        EXPECT_TRUE(in(Year(d, 0)));
        tab();
        EXPECT_TRUE(in(Month(d, 0)));
        tab();
        EXPECT_TRUE(in(Day(d, 0)));
        tab();
        EXPECT_TRUE(in(Year(d, 1)));
        // The box held -1; its text is selected when the focus arrives, so the typed digits
        // replace it.
        Type(Year(d, 1), "2005");
        tab();
        EXPECT_TRUE(in(Month(d, 1)));
        Type(Month(d, 1), "2");
        tab();
        EXPECT_TRUE(in(Day(d, 1)));
        tab();
        EXPECT_TRUE(in(Find<QPushButton>(&d, "cmdOK")));
        Time_OK(d);
        // The form still exists while the lambda runs, so the values that OK wrote into the blank
        // boxes can be read after it was accepted.
        EXPECT_EQ(Shown(d, 0).month, "1");
        EXPECT_EQ(Shown(d, 0).day, "1");
        EXPECT_EQ(Shown(d, 1).day, "28");  // filled in and shown
    });
    int32_t start = -1, end = -1;
    Set_TimeSpan_by_Dialog(start, end);
    EXPECT_EQ(start, 20000001);
    // A packed date is the year times 10000 plus the day of the year: 28 February is day 31 + 28 =
    // 59, hence 20050059, and 1 January 2000 is 20000001.
    EXPECT_EQ(end, 20050059);

    runner.Then([](QDialog& d) {
        Click(Find<QPushButton>(&d, "cmdClear[0]"));
        Click(Find<QPushButton>(&d, "cmdClear[1]"));
        Type(Year(d, 0), "1999");
        Type(Month(d, 0), "12");
        Type(Year(d, 1), "1999");
        Time_OK(d);
    });
    Set_TimeSpan_by_Dialog(start, end);
    EXPECT_EQ(start, Make_Date(1999, 12, 1));
    // The same kind of blank is filled in by row: the start's missing day becomes the 1st, the
    // end's missing month and day become 31 December.
    EXPECT_EQ(end, Make_Date(1999, 12, 31));
}

TEST(TimeDialogs, OrderMessageClearAndEmptyYear) {
    Test_App();
    Scripted_Runner runner;
    Scripted_Boxes boxes;
    int32_t start = Make_Date(2005, 1, 1), end = Make_Date(2004, 12, 31);
    runner.Then([](QDialog& d) {
        // The start is one day after the end, which is enough for the refusal.
        Time_OK(d);
        EXPECT_TRUE(d.isVisible());  // stays open
        Click(Find<QPushButton>(&d, "cmdCancel"));
    });
    Set_TimeSpan_by_Dialog(start, end);
    EXPECT_EQ(boxes.Box->Texts(), (std::vector<std::string>{"開始時期よりも終了時期の方が早くなっています。"}));
    EXPECT_EQ(boxes.Box->Requests[0].Icon, Box_Icon::Exclamation);
    EXPECT_EQ(start, Make_Date(2005, 1, 1));  // cancelled: unchanged

    // An unset start is never later; the clear button unsets the end.
    runner.Then([](QDialog& d) {
        Click(Find<QPushButton>(&d, "cmdClear[0]"));
        EXPECT_EQ(Shown(d, 0).year, "-1");
        Time_OK(d);
    });
    Set_TimeSpan_by_Dialog(start, end);
    EXPECT_EQ(start, -1);
    EXPECT_EQ(end, Make_Date(2004, 12, 31));
    runner.Then([](QDialog& d) {
        Click(Find<QPushButton>(&d, "cmdClear[1]"));
        Time_OK(d);
    });
    Set_TimeSpan_by_Dialog(start, end);
    EXPECT_EQ(end, -1);

    // An empty year box is year 0, not unset.
    runner.Then([](QDialog& d) {
        Year(d, 0)->clear();
        Time_OK(d);
    });
    Set_TimeSpan_by_Dialog(start, end);
    // Month and day were blank as well, and because year 0 is not the unset -1 they are filled in
    // as 1 January.
    EXPECT_EQ(start, Make_Date(0, 1, 1));

    // A year too large for a date, and a year beyond 32 bits.
    boxes.Box->Requests.clear();
    runner.Then([](QDialog& d) {
        // The two years are refused at different steps. 300000 fits 32 bits, so Read_Row takes it
        // and Check_Date supplies the message; 99999999999 already fails in Read_Row, and
        // Checked_Row builds the message from the text.
        Year(d, 0)->setText("300000");
        Time_OK(d);
        Year(d, 0)->setText("99999999999");
        Time_OK(d);
        EXPECT_TRUE(d.isVisible());
        d.close();  // the close box cancels
    });
    EXPECT_FALSE(Set_TimeSpan_by_Dialog(start, end));
    EXPECT_EQ(boxes.Box->Texts(),
              (std::vector<std::string>{"300000年では大きすぎます。", "99999999999年では大きすぎます。"}));
}

TEST(TimeDialogs, DateTimeForm) {
    Test_App();
    Scripted_Runner runner;
    runner.Then([](QDialog& d) {
        EXPECT_FALSE(Find<QPushButton>(&d, "cmdHelp")->isVisible());
        EXPECT_FALSE(Find<QPushButton>(&d, "cmdClear[0]")->isVisible());
        EXPECT_TRUE(Find<QComboBox>(&d, "cboHour[0]")->isVisible());
        EXPECT_EQ(Shown(d, 1).year, "1");  // an unset serial shows as year 1, month 1
        EXPECT_EQ(Shown(d, 1).month, "1");
        EXPECT_EQ(Find<QComboBox>(&d, "cboMinute[1]")->currentText(), "0");
        std::string why;
        EXPECT_TRUE(Compare_Screenshot(&d, Time_Shots + "time_span_hours.png", why)) << why;
        Year(d, 1)->setText("2000");
        Day(d, 1)->setEditText("1");
        Find<QComboBox>(&d, "cboHour[0]")->setEditText("23");
        Find<QComboBox>(&d, "cboHour[1]")->setEditText("1");
        Time_OK(d);  // the same date: the hours are not compared
    });
    double start = Make_DateTime(2000, 1, 1, 0, 0), end = -1;
    Set_DateTimeSpan_by_Dialog(start, end);
    EXPECT_DOUBLE_EQ(start, Make_DateTime(2000, 1, 1, 23, 0));
    EXPECT_DOUBLE_EQ(end, Make_DateTime(2000, 1, 1, 1, 0));

    runner.Then([](QDialog& d) {
        // OK checks the date alone, so hour 25 does not keep the dialog open; the start comes back
        // unset instead.
        Find<QComboBox>(&d, "cboHour[0]")->setEditText("25");
        Time_OK(d);
    });
    Set_DateTimeSpan_by_Dialog(start, end);
    EXPECT_EQ(start, -1);
}

TEST(TimeDialogs, OneDate) {
    Test_App();
    Scripted_Runner runner;
    std::vector<QUrl> opened;
    // Takes the place of the real opener, so that the help button records its address here and no
    // browser starts.
    Install_Url_Opener([&](const QUrl& u) {
        opened.push_back(u);
        return true;
    });
    Help_File_Path = std::string(ZV_SOURCE_DIR) + "/data/help/index.html";
    runner.Then([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "時期設定");
        EXPECT_EQ(Shown(d, 0).year, "-1");
        EXPECT_TRUE(Year(d, 0)->hasFocus());  // the year box when activated
        EXPECT_EQ(Find<QWidget>(&d, "txtYear[1]"), nullptr);
        std::string why;
        EXPECT_TRUE(Compare_Screenshot(&d, Time_Shots + "time_one.png", why)) << why;
        Click(Find<QPushButton>(&d, "cmdHelp"));
        Type(Year(d, 0), "2010");
        Time_OK(d);
    });
    int32_t date = -1;
    EXPECT_TRUE(Set_Date_by_Dialog(date));
    EXPECT_EQ(date, 20100001);  // month and day empty: 1 January
    ASSERT_EQ(opened.size(), 1u);
    // The fragment carries the topic number 124 that frmTimeOneSet gives its base class.
    EXPECT_EQ(opened[0].fragment(), "topic-124");
    // The opener holds a reference to the local vector, so it must be removed before the test
    // returns.
    Install_Url_Opener({});

    runner.Then([](QDialog& d) { d.close(); });
    EXPECT_FALSE(Set_Date_by_Dialog(date));
    EXPECT_EQ(date, 20100001);
    Scripted_Boxes boxes;
    runner.Then([](QDialog& d) {
        // The year box already shows 2010 from the earlier result. That is not a leap year, so 30
        // February is refused with 28 as the last day.
        Month(d, 0)->setEditText("2");
        Day(d, 0)->setEditText("30");
        Time_OK(d);
        EXPECT_TRUE(d.isVisible());
        Click(Find<QPushButton>(&d, "cmdCancel"));
    });
    EXPECT_FALSE(Set_Date_by_Dialog(date));
    EXPECT_EQ(boxes.Box->Texts(), (std::vector<std::string>{"2010年2月は28日までです。"}));
}

}  // namespace
