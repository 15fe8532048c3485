// The time-space dialogs driven offscreen from the map editor: the bulk
// event table from its menu, the names by period from the editing panel's
// object page.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "common/ui/dialog_runner.h"
#include "common/ui/testing/ui_testing.h"
#include "editorwindow/ui/map_editor_window.h"
#include "editorwindow/ui/tests/editor_window_fixture.h"
#include "editordialogs/tests/dialog_fixture.h"
#include "editordialogs/tests/time_fixture.h"
#include "editordialogs/ui/object_dialogs.h"
#include "editordialogs/ui/tests/window_fixture.h"
#include "editordialogs/ui/time_dialogs.h"
#include "editpanel/ui/map_editor_panel.h"
#include "mapdata/dates.h"
#include "mapdata/time_query.h"

namespace {

// Whether a message box showed the text.
bool Shown_Box(const Scripted_Boxes& boxes, const std::string& text) {
    // The search covers the texts of the boxes shown so far, not just the last one, and a text has
    // to match whole, line breaks included.
    const std::vector<std::string> texts = boxes.Box->Texts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The editor over the five towns, in time-space mode.
struct Time_Window_Test : Editor_Window_Test {
    // Stands in for the clipboard: a test writes its table to clip.Clip->Held, and cmdGet in the
    // bulk event dialog reads it from there.
    Scripted_Clip clip;
    void SetUp() override {
        Editor_Window_Test::SetUp();
        // The map is filled before Make() builds the window, so the editor starts on the five
        // towns. They have the indexes 0 to 4, with 甲町, 乙町 and 丙町 as 0, 1 and 2.
        map = Five_Towns();
        Make();
        w->MapEdit_Start();
        Process_Events();
    }
    void TearDown() override {
        // Closing the editor asks a question, so the answer has to be in the queue before close()
        // is called.
        boxes.Box->Answers.push_back(Box_Answer::No);
        w->close();
    }
    // Triggers a menu item as a user would. A dialog it opens is run inside trigger(), so the
    // runner's steps must be queued before the call. A failed ASSERT here leaves only this helper,
    // and the calling test goes on.
    void Menu(const char* name) {
        QAction* a = w->Menu_Item(QString::fromUtf8(name));
        ASSERT_NE(a, nullptr) << name;
        ASSERT_TRUE(a->isEnabled()) << name;
        a->trigger();
        Process_Events();
    }
};

}  // namespace

TEST_F(Time_Window_Test, BulkEventTableFromTheMenu) {
    // The serialized map is the yardstick for "nothing changed": equal bytes afterwards mean that
    // no object, line or name was touched.
    const std::string before = Map_Bytes(map);
    // Steps are queued with Then() and used up in order, one for each dialog that opens. Shown()
    // keeps counting over the runner's whole life and does not restart with each menu call.
    Scripted_Runner runner;
    // A table with a bad row: every row listed, the bad one marked, OK off.
    clip.Clip->Held = "2000.4.1\t合併\t甲町|乙町\t東市\t\r\n\r\n2001.4\t名称変更\t丙町\t丙市\t";
    std::string problems;
    runner
        .Then([&](QDialog& d) {
            EXPECT_FALSE(In<QPushButton>(d, "cmdOK")->isEnabled());
            Click(In<QPushButton>(d, "cmdGet"));
            auto* list = In<QTreeWidget>(d, "lstResult");
            // The text has three lines, but the empty middle one makes no row. The second row
            // still carries 3, its line number in the text, so a user can find it there.
            ASSERT_EQ(list->topLevelItemCount(), 2);
            EXPECT_EQ(list->topLevelItem(1)->text(0).toStdString(), "3");
            // The row is bad because its date, 2001.4, has no day. The first row, with the full
            // date 2000.4.1, has an empty mark.
            EXPECT_EQ(list->topLevelItem(1)->text(6).toStdString(), "!");
            EXPECT_EQ(list->topLevelItem(0)->text(6).toStdString(), "");
            EXPECT_FALSE(In<QPushButton>(d, "cmdOK")->isEnabled());
            d.grab().save(Screenshot_Path("zv_frmMED_AutoObjectTimeSet.png"));
            Click(In<QPushButton>(d, "cmdCancel"));
        })
        .Then([&](QDialog& d) { problems = d.windowTitle().toStdString(); });
    Menu("mnuAutoTimeObjectSet");
    // The table dialog and the problem list, which is recognised by its window title.
    EXPECT_EQ(runner.Shown(), 2);
    EXPECT_EQ(problems, "データに問題があります。");
    EXPECT_EQ(Map_Bytes(map), before);

    // A table whose only problem is a name no town bears: the application
    // lists it and the map stays as it was.
    clip.Clip->Held = "2000.4.1\t合併\t甲町|乙町\t東市\t\r\n2001.4.1\t名称変更\t某町\t某市\t";
    runner
        .Then([&](QDialog& d) {
            Click(In<QPushButton>(d, "cmdGet"));
            // Reading the table checks its form only, so OK is enabled here. That 某町 does not
            // exist comes out when the rows are applied.
            ASSERT_TRUE(In<QPushButton>(d, "cmdOK")->isEnabled());
            Click(In<QPushButton>(d, "cmdOK"));
            // A failed application keeps the table dialog open, so it still has to be cancelled
            // for Menu() to return.
            EXPECT_TRUE(d.isVisible());
            Click(In<QPushButton>(d, "cmdCancel"));
        })
        .Then([&](QDialog& d) { problems = d.windowTitle().toStdString(); });
    Menu("mnuAutoTimeObjectSet");
    EXPECT_EQ(problems, "エラーがあります。");
    // The first row could have been applied by itself, yet the bytes are the same: one failing row
    // means that none of the table's rows stays in the map.
    EXPECT_EQ(Map_Bytes(map), before);

    // A clean table is applied and the editor redraws.
    clip.Clip->Held = "2000.4.1\t合併\t甲町|乙町\t東市\t\r\n2001.4.1\t名称変更\t丙町\t丙市\t";
    runner.Then([&](QDialog& d) {
        Click(In<QPushButton>(d, "cmdGet"));
        Click(In<QPushButton>(d, "cmdOK"));
    });
    Menu("mnuAutoTimeObjectSet");
    EXPECT_TRUE(runner.Last_Accepted());
    EXPECT_EQ(boxes.Box->Texts().back(), "設定しました。");
    // The merger adds 東市 as a new object behind the five towns, at index 5, and the merged towns
    // keep their places. The renaming adds no object.
    ASSERT_EQ(map.Current_Map_Info.Object_Num, 6);
    std::string n1, n2, full;
    Get_Object_Name_at_Time(map, 5, Make_Date(2001, 1, 1), n1, n2, full);
    EXPECT_EQ(full, "東市");
    // Asked for the very day of the change: a name is already valid on its start date.
    Get_Object_Name_at_Time(map, 2, Make_Date(2001, 4, 1), n1, n2, full);
    EXPECT_EQ(full, "丙市");

    // The close box and the Cancel button change nothing.
    const std::string applied = Map_Bytes(map);
    for (int shown = 0; shown < 2; ++shown) {
        runner.Then([&](QDialog& d) { d.close(); });
        Menu("mnuAutoTimeObjectSet");
        // Closing the window counts as a rejection, just like the Cancel button.
        EXPECT_FALSE(runner.Last_Accepted());
        EXPECT_EQ(Map_Bytes(map), applied);
    }
    runner.Then([&](QDialog& d) { Click(In<QPushButton>(d, "cmdCancel")); });
    Menu("mnuAutoTimeObjectSet");
    EXPECT_FALSE(runner.Last_Accepted());
    EXPECT_EQ(Map_Bytes(map), applied);
}

TEST_F(Time_Window_Test, NamesByPeriodFromThePanel) {
    frmMapEditorPanel* panel = w->Panel();
    // Selecting loads the object into map.Edit_Object, the working copy that the panel's dialogs
    // read and write. The checks below therefore look there and not in Object_Data.
    panel->Object_Select(0);
    Process_Events();
    ASSERT_TRUE(panel->cmdObjNameTimeSet->isEnabled());
    Scripted_Runner runner;
    // Cancel after edits writes nothing.
    runner.Then([&](QDialog& d) {
        Click(In<QPushButton>(d, "cmdAdd"));
        Type(In<QLineEdit>(d, "txtName[0]"), "x");
        Click(In<QPushButton>(d, "cmdCancel"));
    });
    Click(panel->cmdObjNameTimeSet);
    // The dialog had two rows by then, but it works on its own list and writes to Edit_Object only
    // on OK.
    EXPECT_EQ(map.Edit_Object.Name_Num, 1);

    // A second name period: the first ends 1999/12/31, the second is typed.
    map.Edit_Object.Names[0].End = Make_Date(1999, 12, 31);
    // The step is only stored here and runs when the button is clicked below, so it sees the end
    // date set just above.
    runner.Then([&](QDialog& d) {
        auto* list = In<QListWidget>(d, "lstList");
        ASSERT_EQ(list->count(), 1);
        EXPECT_EQ(In<QLineEdit>(d, "txtName[0]")->text().toStdString(), "甲町");
        Click(In<QPushButton>(d, "cmdAdd"));
        ASSERT_EQ(list->count(), 2);
        // The new row becomes the current one, so the text typed next goes to the second period
        // and not to 甲町.
        EXPECT_EQ(list->currentRow(), 1);
        Type(In<QLineEdit>(d, "txtName[0]"), "  甲市 ");
        // Moving the focus away ends the edit, and the list row then shows the new name. The
        // spaces around it are trimmed, and the start is the day after the previous end:
        // 1999/12/31 gives 2000/1/1.
        Focus(In<QPushButton>(d, "cmdOK"));
        EXPECT_EQ(list->item(1)->text().toStdString(), "【甲市】2000/1/1 -  終了未設定");
        d.grab().save(Screenshot_Path("zv_frmMED_ObjectNameTimeSet.png"));
        Click(In<QPushButton>(d, "cmdOK"));
    });
    Click(panel->cmdObjNameTimeSet);
    ASSERT_EQ(map.Edit_Object.Name_Num, 2);
    EXPECT_EQ(map.Edit_Object.Names[1].Name1, "甲市");
    EXPECT_EQ(map.Edit_Object.Names[1].Start, Make_Date(2000, 1, 1));
    EXPECT_EQ(panel->lstObjtNameTime->count(), 2);
    // After OK the focus goes to the register button, since the names are so far only in the
    // working copy.
    EXPECT_EQ(panel->window()->focusWidget(), panel->cmdObjectRegist);
    EXPECT_EQ(Name_Input_Method(0), 1);  // kanji: the input method on
}

TEST_F(Time_Window_Test, LineKindsByPeriodFromTheLinePageAndTheMultiLinePage) {
    frmMapEditorPanel* panel = w->Panel();
    // Line 1 is the side 甲町 and 乙町 share; 甲町's bottom (line 6) touches it.
    map.Line_Data[6].Kind = {{0, Make_Date(2000, 1, 1), Make_Date(2005, 12, 31)}};
    // The neighbour's period is set before the line is selected and the dialog opened, because the
    // reference list is drawn from the lines that touch this one.
    panel->Line_Select(1);
    Process_Events();
    ASSERT_TRUE(panel->cmdLineTimekindSet->isEnabled());
    Scripted_Runner runner;
    runner.Then([&](QDialog& d) {
        EXPECT_TRUE(In<QWidget>(d, "framRef")->isVisible());
        auto* refs = In<QListWidget>(d, "lstTimeREF");
        ASSERT_EQ(refs->count(), 1);
        EXPECT_EQ(refs->item(0)->text().toStdString(), "2000/1/1 - 2005/12/31");
        // Copies the dates of the reference into the current row. The line kind, 境界, stays as it
        // was.
        Click(In<QPushButton>(d, "cmdSetRef"));
        EXPECT_EQ(In<QListWidget>(d, "lstLineList")->item(0)->text().toStdString(), "【境界】2000/1/1 - 2005/12/31");
        d.grab().save(Screenshot_Path("zv_frmMED_LineKindTimeSet.png"));
        Click(In<QPushButton>(d, "cmdOK"));
    });
    Click(panel->cmdLineTimekindSet);
    ASSERT_EQ(map.Edit_Line.Kind_Num, 1);
    EXPECT_EQ(map.Edit_Line.Kind[0].End, Make_Date(2005, 12, 31));
    EXPECT_EQ(panel->lstLineKindTIme->item(0)->text().toStdString(), "【境界】2000/1/1 - 2005/12/31");

    // Several lines: no references, one row, and every line gets the list.
    panel->Session().Selection.Lines = {3, 4};
    runner.Then([&](QDialog& d) {
        EXPECT_FALSE(In<QWidget>(d, "framRef")->isVisible());
        auto* list = In<QListWidget>(d, "lstLineList");
        ASSERT_EQ(list->count(), 1);
        // Adds a second row with neither start nor end, next to a first row that is just as open.
        Click(In<QPushButton>(d, "cmdAdd"));
        Click(In<QPushButton>(d, "cmdOK"));  // two open rows: refused
        EXPECT_TRUE(d.isVisible());
        Click(In<QPushButton>(d, "cmdCancel"));
    });
    panel->cmdTimeMuliLineSet->click();
    // One box carries all three complaints: the first row has no end but is not the last, the
    // second has no start but is not the first, and two unlimited periods overlap.
    EXPECT_TRUE(Shown_Box(boxes, "終了時期が未設定にできるのは最後の時期だけです。\r\n"
                                 "開始時期が未設定にできるのは最初の時期だけです。\r\n"
                                 "期間設定が重なっています。\r\n"));
    // The refused and then cancelled list has not reached the selected lines.
    EXPECT_EQ(map.Line_Data[3].Kind_Num, 1);
    runner.Then([&](QDialog& d) {
        Click(In<QPushButton>(d, "cmdOK"));
    });
    map.Line_Data[3].Kind[0] = {0, Make_Date(1990, 1, 1), -1};
    panel->cmdTimeMuliLineSet->click();
    EXPECT_EQ(map.Line_Data[4].Kind[0].Start, Make_Date(1990, 1, 1));
}

TEST_F(Time_Window_Test, RepresentativePointsByPeriodFromThePanel) {
    frmMapEditorPanel* panel = w->Panel();
    panel->Object_Select(0);
    Process_Events();
    ASSERT_TRUE(panel->cmdCenterPSet->isEnabled());
    // The start date marks the original point, so that it can be told from the added one, which
    // has no dates, once the rows change places.
    map.Edit_Object.Center[0].Start = Make_Date(2000, 1, 1);
    Scripted_Runner runner;
    runner.Then([&](QDialog& d) {
        auto* list = In<QListWidget>(d, "lstList");
        Click(In<QPushButton>(d, "cmdErase"));  // the only point stays
        ASSERT_EQ(list->count(), 1);
        Click(In<QPushButton>(d, "cmdAdd"));
        ASSERT_EQ(list->count(), 2);
        // The letter comes from the row's position and not from the point itself, so it changes
        // when the list is sorted.
        EXPECT_EQ(list->item(1)->text().toStdString(), "B/開始未設定 -  終了未設定");
        d.grab().save(Screenshot_Path("zv_frmMED_ObjectCPTimeSet.png"));
        Click(In<QPushButton>(d, "cmdOK"));
        // OK sorts the rows before it checks them and then refuses, as the two periods clash. An
        // unset start comes before 2000/1/1, which moves the new point to the top.
        EXPECT_TRUE(d.isVisible());
        // Ordered, the new point is A; erased, the first point is left.
        EXPECT_EQ(list->item(0)->text().toStdString(), "A/開始未設定 -  終了未設定");
        list->setCurrentRow(0);
        Click(In<QPushButton>(d, "cmdErase"));
        Click(In<QPushButton>(d, "cmdOK"));
    });
    Click(panel->cmdCenterPSet);
    EXPECT_TRUE(Shown_Box(boxes, "代表点は最低一つは必要です。"));
    ASSERT_EQ(map.Edit_Object.Center_Num, 1);
    // The date proves which point survived: the original one, not the one added in the dialog.
    EXPECT_EQ(map.Edit_Object.Center[0].Start, Make_Date(2000, 1, 1));
}

TEST_F(Time_Window_Test, SuccessionsFromThePanel) {
    frmMapEditorPanel* panel = w->Panel();
    // The end is set in Object_Data before the selection, because Object_Select copies the object
    // from there into Edit_Object.
    map.Object_Data[0].Names[0].End = Make_Date(2004, 3, 31);
    panel->Object_Select(0);
    Process_Events();
    ASSERT_TRUE(panel->cmdObjSuccession->isEnabled());
    Scripted_Runner runner;
    runner.Then([&](QDialog& d) {
        auto* list = In<QListWidget>(d, "lstList");
        EXPECT_EQ(list->count(), 0);
        ASSERT_EQ(In<QListWidget>(d, "lstTimeREF")->count(), 1);
        // A reference date makes the first entry; its successor is still unset.
        Click(In<QPushButton>(d, "cmdSetRef"));
        ASSERT_EQ(list->count(), 1);
        Click(In<QPushButton>(d, "cmdOK"));
        // An entry without a successor is refused, and the dialog stays open so that one can be
        // chosen.
        EXPECT_TRUE(d.isVisible());
        auto* candidates = In<QListWidget>(d, "lstObjRef");
        ASSERT_EQ(candidates->count(), 1);
        EXPECT_EQ(candidates->item(0)->text().toStdString(), "乙町");
        candidates->setCurrentRow(0);
        Click(In<QPushButton>(d, "cmdSetObjRef"));
        EXPECT_EQ(In<QLabel>(d, "lblObjName")->text().toStdString(), "乙町");
        d.grab().save(Screenshot_Path("zv_frmMED_ObjectSuccession.png"));
        Click(In<QPushButton>(d, "cmdOK"));
    });
    Click(panel->cmdObjSuccession);
    EXPECT_TRUE(Shown_Box(boxes, "オブジェクトが設定していない箇所があります。"));
    ASSERT_EQ(map.Edit_Object.Succession_Num, 1);
    // The successor is stored as an object index, and 乙町 is object 1. The date is the day after
    // the name ends: 2004/3/31 gives 2004/4/1.
    EXPECT_EQ(map.Edit_Object.Succession[0].Number, 1);
    EXPECT_EQ(map.Edit_Object.Succession[0].Date, Make_Date(2004, 4, 1));
}

TEST_F(Time_Window_Test, TimeSeriesViewFromThePanel) {
    map.Object_Data[0].Names = {{"甲町", "", -1, Make_Date(2000, 3, 31)}, {"甲市", "", Make_Date(2000, 4, 1), -1}};
    map.Object_Data[0].Name_Num = 2;
    map.Line_Data[1].Kind = {{0, -1, Make_Date(2000, 3, 31)}};  // the side to 乙町 ends with the old name
    frmMapEditorPanel* panel = w->Panel();
    panel->Object_Select(0);
    Process_Events();
    ASSERT_TRUE(panel->cmdTestObject->isEnabled());
    // Taken after the object is selected, because selecting may itself write to the working copy
    // inside the map.
    const std::string before = Map_Bytes(map);
    Scripted_Runner runner;
    runner.Then([&](QDialog& d) {
        auto* combo = In<QComboBox>(d, "cboTime");
        // One row for each event: the old name ends on 2000/3/31, the line's kind ends on the same
        // day, and the new name starts on 2000/4/1. Equal dates are not merged.
        ASSERT_EQ(combo->count(), 3);
        EXPECT_EQ(combo->currentIndex(), 0);
        EXPECT_EQ(In<QLabel>(d, "lblTime")->text().toStdString(), "表示時期:2000/3/31");
        const QImage at_end = In<QLabel>(d, "picMap")->pixmap().toImage();
        // Goes on to the next later date and not simply to the next row: from row 0 it passes row
        // 1, which has the same date.
        Click(In<QPushButton>(d, "cmdEvent[1]"));
        EXPECT_EQ(combo->currentIndex(), 2);  // both rows of 2000/3/31 stepped over
        EXPECT_EQ(In<QLabel>(d, "lblTime")->text().toStdString(), "表示時期:2000/4/1");
        // The side that ended is no longer drawn red.
        const QImage after = In<QLabel>(d, "picMap")->pixmap().toImage();
        // Counts pixels of exactly 255, 0, 0, the colour in which the object's lines are drawn.
        // Only the comparison matters, as the number itself depends on the size of the picture and
        // the line width.
        auto red = [](const QImage& im) {
            int n = 0;
            for (int y = 0; y < im.height(); ++y)
                for (int x = 0; x < im.width(); ++x) n += QColor(im.pixel(x, y)) == QColor(255, 0, 0);
            return n;
        };
        EXPECT_GT(red(at_end), red(after));
        // Index 1 goes back a day here, from 2000/4/1 to 2000/3/31, while index 1 of cmdEvent goes
        // forward.
        Click(In<QPushButton>(d, "cmdNextDay[1]"));
        EXPECT_EQ(In<QLabel>(d, "lblTime")->text().toStdString(), "表示時期:2000/3/31");
        d.grab().save(Screenshot_Path("zv_frmMED_Object_Time_Series.png"));
        // A date taken away in 時期設定 leaves the whole object alone: no line red.
        runner.Then([](QDialog& date) {
            Find<QLineEdit>(&date, "txtYear[0]")->setText("-1");
            Click(Find<QPushButton>(&date, "cmdOK"));
        });
        // The date dialog opens inside this click, which returns only when that dialog is closed.
        // Its step therefore had to be queued beforehand, from within the running step.
        Click(In<QPushButton>(d, "cmdTimeSet"));
        EXPECT_EQ(In<QLabel>(d, "lblTime")->text().toStdString(), "表示時期:未設定");
        // With no date set, the picture has no red pixel at all, unlike the dated views before it.
        EXPECT_EQ(red(In<QLabel>(d, "picMap")->pixmap().toImage()), 0);
        Click(In<QPushButton>(d, "cmdCancel"));
    });
    Click(panel->cmdTestObject);
    EXPECT_EQ(runner.Shown(), 2);       // the view and its date dialog
    EXPECT_EQ(Map_Bytes(map), before);  // the view changes nothing
}

TEST_F(Time_Window_Test, UsePeriodsOfAnObjectLine) {
    // The object line popup's item answers "TIMESET" to the panel.
    Menu("mnuObjectLineTimeSet");
    EXPECT_EQ(w->Menu_Item("mnuObjectLineSelect")->data().toString().toStdString(), "TIMESET");
    frmMapEditorPanel* panel = w->Panel();
    panel->Object_Select(0);
    Process_Events();
    // No runner exists yet to answer a dialog, so element 9 has to be turned down without opening
    // one.
    EXPECT_FALSE(Show_Line_Use_Time_Set(*w, 0, 9));
    Scripted_Runner runner;
    runner.Then([&](QDialog& d) {
        EXPECT_EQ(In<QLabel>(d, "lblLineNO")->text().toStdString(), "ライン番号：1");
        EXPECT_FALSE(In<QWidget>(d, "framRef")->isEnabled());
        auto* kinds = In<QListWidget>(d, "lstLineRef");
        ASSERT_EQ(kinds->count(), 1);
        // Takes the period of the line's own kind as the period in which the object uses the line.
        Click(In<QPushButton>(d, "cmdSetLineRefTime"));
        ASSERT_EQ(In<QListWidget>(d, "lstLineList")->count(), 1);
        d.grab().save(Screenshot_Path("zv_frmMED_LineCodeTime.png"));
        Click(In<QPushButton>(d, "cmdOK"));
    });
    // Set after the step is queued but before the dialog opens, which is early enough, since the
    // dialog reads the line when it is shown.
    map.Line_Data[1].Kind = {{0, Make_Date(2000, 1, 1), -1}};
    ASSERT_TRUE(Show_Line_Use_Time_Set(*w, 0, 2));  // 甲町's element 2 is line 1
    ASSERT_EQ(map.Edit_Object.Element[2].Span_Num, 1);
    EXPECT_EQ(map.Edit_Object.Element[2].Span[0].Start, Make_Date(2000, 1, 1));
}

TEST_F(Time_Window_Test, TheObjectLinePopupsTimeSetOpensTheLineUsePeriods) {
    // The mouse engine calls the panel's element hook when the popup answered
    // "TIMESET" on a line of the object being edited.
    frmMapEditorPanel* panel = w->Panel();
    panel->Object_Select(0);
    Process_Events();
    // The hook has to be set before it can be called, so the test stops here if the window has not
    // connected it.
    ASSERT_TRUE(panel->Element_Periods_Dialog);
    Scripted_Runner runner;
    runner.Then([&](QDialog& d) {
        EXPECT_EQ(In<QLabel>(d, "lblLineNO")->text().toStdString(), "ライン番号：1");
        Click(In<QPushButton>(d, "cmdCancel"));
    });
    // The argument is an element index of the edited object, as in Show_Line_Use_Time_Set, and not
    // a line number.
    panel->Element_Periods_Dialog(2);
    EXPECT_EQ(runner.Shown(), 1);
    EXPECT_TRUE(w->Menu_Item("mnuObjectLineTimeSet")->isEnabled());
}

TEST_F(Time_Window_Test, CombiningInTimeSpaceMode) {
    Scripted_Runner runner;
    Time_Combine_Choice choice;
    runner.Then([&](QDialog& d) {
        EXPECT_EQ(In<QListWidget>(d, "lstObjects")->count(), 2);
        // The date box is ticked at first but holds no date, so OK shows a message and keeps the
        // dialog open.
        Click(In<QPushButton>(d, "cmdOK"));  // the date is asked for
        EXPECT_TRUE(d.isVisible());
        // 編入 locks the date and keeps the name; back to 新設 frees both.
        In<QRadioButton>(d, "optConnectForm[1]")->click();
        EXPECT_FALSE(In<QCheckBox>(d, "chkNewObjStartTime")->isEnabled());
        EXPECT_TRUE(In<QCheckBox>(d, "chkObjectNameChange")->isChecked());
        EXPECT_FALSE(In<QLineEdit>(d, "txtName[0]")->isEnabled());
        EXPECT_EQ(In<QGroupBox>(d, "framDest")->title().toStdString(), "編入先オブジェクト");
        In<QRadioButton>(d, "optConnectForm[0]")->click();
        EXPECT_TRUE(In<QCheckBox>(d, "chkNewObjStartTime")->isEnabled());
        EXPECT_TRUE(In<QLineEdit>(d, "txtName[0]")->isEnabled());
        // No date: the objects neither end nor pass on.
        Click(In<QCheckBox>(d, "chkNewObjStartTime"));
        // Unticking the date clears both follow-up choices, because an end or a succession needs a
        // day on which it happens. The succession box is also disabled.
        EXPECT_FALSE(In<QCheckBox>(d, "chkObjectEnd")->isChecked());
        EXPECT_FALSE(In<QCheckBox>(d, "chkObjSuccess")->isChecked());
        EXPECT_FALSE(In<QCheckBox>(d, "chkObjSuccess")->isEnabled());
        // Keeping the point object's name needs that object.
        Click(In<QCheckBox>(d, "chkObjectNameChange"));
        // The click would tick the box, but no representative object is chosen yet, so a message
        // appears and the tick is taken back.
        EXPECT_FALSE(In<QCheckBox>(d, "chkObjectNameChange")->isChecked());
        Type(In<QLineEdit>(d, "txtName[0]"), "新市");
        d.grab().save(Screenshot_Path("zv_frmMED_TimeObjectCombine.png"));
        Click(In<QPushButton>(d, "cmdCancel"));
    });
    EXPECT_FALSE(Show_Time_Object_Combine(*w, {0, 1}, choice));
    // The first text comes from OK without a date, the second from the refused tick. Both were
    // shown inside the one cancelled dialog.
    EXPECT_TRUE(Shown_Box(boxes, "結合時期を設定してください。"));
    EXPECT_TRUE(Shown_Box(boxes, "新設オブジェクトの代表点を設定してください"));
    // Opened again, the cancelled choices are there; OK hands them over.
    runner.Then([&](QDialog& d) {
        EXPECT_FALSE(In<QCheckBox>(d, "chkNewObjStartTime")->isChecked());
        EXPECT_EQ(In<QLineEdit>(d, "txtName[0]")->text().toStdString(), "新市");
        In<QListWidget>(d, "lstObjects")->setCurrentRow(1);
        Click(In<QPushButton>(d, "cmdOK"));
    });
    ASSERT_TRUE(Show_Time_Object_Combine(*w, {0, 1}, choice));
    EXPECT_TRUE(choice.New_Object);
    EXPECT_FALSE(choice.Has_Date);
    // The position in the list passed in, {0, 1}, which is the row picked in lstObjects.
    EXPECT_EQ(choice.Selected, 1);
    EXPECT_EQ(choice.Name1, "新市");
}

// The choices of a cancelled combination stay while the editor is open; the
// editor closed and opened again starts the dialog afresh.
TEST_F(Time_Window_Test, CancelledCombineChoicesLastUntilTheEditorCloses) {
    Scripted_Runner runner;
    Time_Combine_Choice choice;
    // The date box starts ticked, so this single click unticks it. Both changes differ from a
    // fresh dialog, which makes it visible whether they were kept.
    auto cancelled = [&](QDialog& d) {
        Type(In<QLineEdit>(d, "txtName[0]"), "新市");
        Click(In<QCheckBox>(d, "chkNewObjStartTime"));
        Click(In<QPushButton>(d, "cmdCancel"));
    };
    // Reads the two values before it cancels, as the dialog's widgets should not be used once it
    // has closed.
    auto shown = [&](QDialog& d) {
        const auto s = std::make_pair(In<QCheckBox>(d, "chkNewObjStartTime")->isChecked(),
                                      In<QLineEdit>(d, "txtName[0]")->text().toStdString());
        Click(In<QPushButton>(d, "cmdCancel"));
        return s;
    };
    std::pair<bool, std::string> again, afresh;
    runner.Then(cancelled).Then([&](QDialog& d) { again = shown(d); });
    EXPECT_FALSE(Show_Time_Object_Combine(*w, {0, 1}, choice));
    EXPECT_FALSE(Show_Time_Object_Combine(*w, {0, 1}, choice));
    EXPECT_EQ(again, std::make_pair(false, std::string("新市"))) << "kept while the editor is open";

    boxes.Box->Answers.push_back(Box_Answer::Yes);  // マップエディタを終了します。
    w->close();
    // The old window is destroyed and a new one built over the same map, so a difference in the
    // dialog can come only from the editor and not from the data.
    w.reset();
    Make();
    w->MapEdit_Start();
    Process_Events();
    runner.Then([&](QDialog& d) { afresh = shown(d); });
    EXPECT_FALSE(Show_Time_Object_Combine(*w, {0, 1}, choice));
    // The runner outlives the first editor: two dialogs there and one in the new window.
    EXPECT_EQ(runner.Shown(), 3);
    EXPECT_EQ(afresh, std::make_pair(true, std::string())) << "a new editor starts afresh";
}

TEST_F(Time_Window_Test, NamePeriodBoxesTakeJapaneseAfterAnAsciiName) {
    frmMapEditorPanel* panel = w->Panel();
    panel->Object_Select(0);
    Process_Events();
    // The mode remembered from an ASCII name prefers Latin input in empty
    // boxes for the session, but never keeps Japanese out.
    Name_Input_Method(0) = 2;
    // Each of the two name boxes has its own remembered mode, 0 for txtName[0] and 1 for
    // txtName[1]. The modes outlive a dialog, so the test sets both itself and does not rely on
    // earlier ones.
    Name_Input_Method(1) = 2;
    Scripted_Runner runner;
    runner.Then([&](QDialog& d) {
        for (const char* name : {"txtName[0]", "txtName[1]"}) {
            auto* box = In<QLineEdit>(d, name);
            box->clear();
            Type(box, "Tokyo");
            // The input hint is worked out when the box gains the focus, so the focus has to leave
            // and come back after the text changes.
            Focus(In<QPushButton>(d, "cmdOK"));
            Focus(box);
            EXPECT_TRUE(box->inputMethodHints().testFlag(Qt::ImhPreferLatin)) << name;
            // Puts the cursor behind the text without selecting it. If the text were selected, the
            // composed 都 would replace Tokyo and not follow it.
            box->end(false);
            ASSERT_TRUE(Type_Through_IME(box, QString::fromUtf8("都"))) << name;
            EXPECT_EQ(box->text().toStdString(), "Tokyo都") << name;
            // The second round starts from an empty box, where no text can decide the hint and the
            // remembered mode does.
            box->clear();
            Focus(In<QPushButton>(d, "cmdOK"));
            Focus(box);
            EXPECT_TRUE(box->inputMethodHints().testFlag(Qt::ImhPreferLatin)) << name;
            ASSERT_TRUE(Type_Through_IME(box, QString::fromUtf8("東京"))) << name;
            EXPECT_EQ(box->text().toStdString(), "東京") << name;
        }
        // rfind with position 0 tests for a prefix only: the row begins with both names joined by
        // a slash, and the dates behind them are left open.
        EXPECT_EQ(In<QListWidget>(d, "lstList")->item(0)->text().toStdString().rfind("【東京/東京】", 0), 0u);
        Click(In<QPushButton>(d, "cmdOK"));
    });
    Click(panel->cmdObjNameTimeSet);
    EXPECT_EQ(runner.Shown(), 1);
    EXPECT_EQ(map.Edit_Object.Names[0].Name1, "東京");
    // Accepting a kanji name moves the remembered mode from 2 back to 1.
    EXPECT_EQ(Name_Input_Method(0), 1);
}

TEST_F(Time_Window_Test, CentroidOnlyForAreaGroupsPeriodsNotForMeshLines) {
    frmMapEditorPanel* panel = w->Panel();
    // "重心" by the shape of the object's group.
    const struct {
        int16_t Shape;
        bool Enabled;
    } shapes[] = {{Shape_Point, false}, {Shape_Line, false}, {Shape_Polygon, true}};
    for (const auto& c : shapes) {
        map.ObjectKind_Data[0].Shape = c.Shape;
        // The group's shape is changed first, because the buttons are enabled or disabled when the
        // object is selected.
        panel->Object_Select(0);
        Process_Events();
        ASSERT_EQ(w->State_.Mouse_Mode, Mode_Edit_Object);
        EXPECT_EQ(panel->cmdGSet->isEnabled(), c.Enabled) << c.Shape;
        // Back to idle, so that the next shape is met by a new selection and not by an object
        // still being edited.
        Click(panel->cmdObjectCancel);
        ASSERT_EQ(w->State_.Mouse_Mode, Mode_Idle);
    }
    // "線種・有効期間設定" keeps the line kind of a mesh line.
    for (const int32_t mesh : {3, -1}) {
        // A Mesh of -1 marks an ordinary line kind, and 3 makes it a mesh line. Only the ordinary
        // one may have its kind or its periods changed.
        map.LineKind_Data[0].Mesh = mesh;
        panel->Line_Select(1);
        Process_Events();
        ASSERT_EQ(w->State_.Mouse_Mode, Mode_Edit_Line);
        EXPECT_EQ(panel->cmdLineTimekindSet->isEnabled(), mesh == -1) << mesh;
        EXPECT_EQ(panel->cboLineKind->isEnabled(), mesh == -1) << mesh;
        Click(panel->Command2[2]);
        ASSERT_EQ(w->State_.Mouse_Mode, Mode_Idle);
    }
}

// The object search window a succession picks with is unloaded after the
// pick; every later use starts from what its caller asks: the editor's name
// search returns every object chosen, and the multi-object page's search
// fixes the edit-target date only while there is one.
TEST_F(Time_Window_Test, ObjectSearchStartsFromWhatItsCallerAsks) {
    frmMapEditorPanel* panel = w->Panel();
    map.Object_Data[0].Names[0].End = Make_Date(2004, 3, 31);
    panel->Object_Select(0);
    Process_Events();
    Scripted_Runner runner;
    QPointer<QDialog> picker;
    runner.Then([&](QDialog& d) {
        Click(In<QPushButton>(d, "cmdSetRef"));
        // Queued from inside the first step, because the search window opens within the click on
        // cmdObjSet below.
        runner.Then([&](QDialog& s) {
            picker = &s;
            EXPECT_EQ(s.objectName(), "frmSearch_Object");
            EXPECT_EQ(In<QLabel>(s, "lblObjTime")->text().toStdString(), "2004/4/1");
            // The search takes its date from the succession entry, the day after 2004/3/31, and
            // the user cannot change it here.
            EXPECT_FALSE(In<QGroupBox>(s, "FramObjTime")->isEnabled());
            Click(In<QPushButton>(s, "Command2"));
        });
        Click(In<QPushButton>(d, "cmdObjSet"));
        // A window may be deleted by way of the event loop, so the events are run before the
        // check. The QPointer turns null by itself once the dialog is gone.
        Process_Events();
        EXPECT_TRUE(picker.isNull());  // unloaded
        Click(In<QPushButton>(d, "cmdCancel"));
    });
    Click(panel->cmdObjSuccession);
    ASSERT_EQ(runner.Shown(), 2);

    // Chooses two rows at once. A search still limited to a single pick, as for a succession,
    // could not return both.
    const auto choose_two = [&](QDialog& s) {
        Click(In<QPushButton>(s, "cmdSearch"));
        auto* list = In<QListWidget>(s, "lstList");
        ASSERT_GE(list->count(), 2);
        list->item(0)->setSelected(true);
        list->item(1)->setSelected(true);
        Click(In<QPushButton>(s, "cmdOK"));
    };
    std::vector<int32_t> many;
    // Replaces the window's own handler, so the result can be counted first and is then passed to
    // the panel by hand.
    w->Multi_Object_Select = [&](const std::vector<int32_t>& objects) { many = objects; };
    runner.Then(choose_two);
    Menu("mnuSearch_Object");
    ASSERT_EQ(many.size(), 2u);
    panel->Multi_Object_Select(many);

    // The multi-object page: first with an edit-target date, then without.
    Edit_Target_Settings& t = w->Editor_State().Targets;
    const struct {
        bool Time_F;
        const char* Shown;
        bool Free;
    } cases[] = {{true, "2004/4/1", false}, {false, "未設定", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Shown);
        t.Time_F = c.Time_F;
        // The date is the same in both cases, so only Time_F decides whether the search is fixed
        // to it or shows 未設定 and leaves the choice free.
        t.Time = Make_Date(2004, 4, 1);
        runner.Then([&](QDialog& s) {
            EXPECT_EQ(In<QLabel>(s, "lblObjTime")->text().toStdString(), c.Shown);
            EXPECT_EQ(In<QGroupBox>(s, "FramObjTime")->isEnabled(), c.Free);
            Click(In<QPushButton>(s, "Command2"));
        });
        panel->lstMultiObjectCommand->setCurrentRow(0);
        Click(panel->cmdMultiObjectExe);
    }
    // Two dialogs for the succession, one for the name search and one for each of the two cases: 2
    // + 1 + 2 = 5.
    EXPECT_EQ(runner.Shown(), 5);
}
