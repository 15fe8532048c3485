// The pieces the windows share: the progress line in each of its styles,
// the folder box in its two styles, and the run frame of the import
// windows.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "common/ui/folder_box.h"
#include "common/ui/form_builder.h"
#include "common/ui/progress_line.h"
#include "common/ui/run_frame.h"
#include "common/ui/testing/ui_testing.h"

namespace {

using Pump = Progress_Line::Pump;

// Counts the events posted to it that were delivered.
struct Event_Counter : QObject {
    int Delivered = 0;
    // Only QEvent::User is counted; everything else goes on to QObject, so Qt's own events cannot
    // disturb the numbers.
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User) return QObject::event(e);
        ++Delivered;
        return true;
    }
    // Posting only queues the event, and Qt deletes it after delivery. Delivered therefore rises
    // only when something under test runs the posted events.
    void Post() { QCoreApplication::postEvent(this, new QEvent(QEvent::User)); }
};

// A window holding a caption label and a bar placed apart.
struct Label_And_Bar {
    // The window is the parent of both widgets and deletes them with itself, so a Progress_Line
    // built on them has to be declared after this struct.
    QWidget window;
    QLabel* caption = new QLabel(&window);
    QProgressBar* bar = new QProgressBar(&window);
};

}  // namespace

// Each row runs Start and then one Set_Value on fresh widgets. Rows with a bar expect the plain
// caption and check the bar's numbers; rows without one expect the count behind the caption, and
// their last two columns are not looked at.
TEST(Progress_Line, TheCountShowsInTheBarOrAfterTheCaption) {
    Test_App();
    // Four times the largest int32, 8589934588, which a QProgressBar cannot hold as its int
    // maximum. The row with it expects both maximum and value to end at 2147483647, a full bar,
    // instead of wrapping round.
    constexpr int64_t Huge = int64_t(std::numeric_limits<int32_t>::max()) * 4;
    struct Case {
        const char* Name;
        Progress_Line::Style Style;
        bool With_Bar;
        int64_t Maximum, Value;
        QString Text;                // the label's text
        int Bar_Maximum, Bar_Value;  // when there is a bar
    };
    Progress_Line::Style percent;
    percent.Shown = Progress_Line::Count::Percent;
    Progress_Line::Style of_total;
    of_total.Shown = Progress_Line::Count::Of_Total;
    // The counting style differs from the default at a maximum of 0: the default passes 0 on,
    // which a QProgressBar shows as a busy bar, while this one makes the maximum 1 so that the bar
    // stands empty at 0. In the percent rows 2 of 8 gives 25%, and a maximum of 0 gives 100% with
    // no division by zero.
    const Progress_Line::Style counting = Progress_Line::Counting(Pump::Nothing);
    const std::vector<Case> cases = {
        {"bar", {}, true, 10, 4, "読み込み中", 10, 4},
        {"bar past its end", {}, true, 10, 15, "読み込み中", 10, 10},
        {"bar below its start", {}, true, 10, -3, "読み込み中", 10, 0},
        {"busy bar without a maximum", {}, true, 0, 0, "読み込み中", 0, 0},
        {"a counting bar counts to 1 at least", counting, true, 0, 0, "読み込み中", 1, 0},
        {"a maximum past the bar's range", {}, true, Huge, Huge, "読み込み中", std::numeric_limits<int32_t>::max(),
         std::numeric_limits<int32_t>::max()},
        {"percent", percent, false, 8, 2, "読み込み中 25%", 0, 0},
        {"percent without a maximum", percent, false, 0, 1, "読み込み中 100%", 0, 0},
        {"of the total", of_total, false, 10, 4, "読み込み中 4/10", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Label_And_Bar w;
        Progress_Line line(w.caption, c.With_Bar ? w.bar : nullptr, c.Style);
        line.Start("読み込み中", c.Maximum);
        line.Set_Value(c.Value);
        EXPECT_EQ(w.caption->text(), c.Text);
        if (c.With_Bar) {
            EXPECT_EQ(w.bar->maximum(), c.Bar_Maximum);
            EXPECT_EQ(w.bar->value(), c.Bar_Value);
        }
    }
}

// Three arrangements are checked: a line over the window's own label and bar, a label alone that
// carries the count, and a line that Put creates with a frame of its own. The windows are shown
// first because isVisible is true only when the parents are visible too.
TEST(Progress_Line, ItShowsItsFrameOrTheWindowsLabelAndBar) {
    Test_App();
    {
        Label_And_Bar w;
        w.window.show();
        Progress_Line line(w.caption, w.bar, {});
        line.Set_Visible(false);
        EXPECT_TRUE(w.caption->isHidden());
        EXPECT_TRUE(w.bar->isHidden());
        line.Set_Visible(true);
        EXPECT_TRUE(w.caption->isVisible());
        EXPECT_TRUE(w.bar->isVisible());
        // With widgets that belong to the window there is no frame, so callers must expect a null
        // Frame() here.
        EXPECT_EQ(line.Frame(), nullptr);
    }
    {
        // The counted label stands in front of what was put over it, as
        // wide as its text.
        Label_And_Bar w;
        w.window.show();
        w.caption->hide();
        // Created after the caption, this label lies above it until Start raises the caption.
        auto* over = new QLabel(&w.window);
        over->show();
        Progress_Line::Style style;
        style.Shown = Progress_Line::Count::Of_Total;
        Progress_Line line(w.caption, nullptr, style);
        line.Start("ダウンロード中", 12);
        EXPECT_TRUE(w.caption->isVisible());
        // Raising a widget moves it to the end of its parent's child list, so being last there
        // means being drawn on top of its siblings.
        EXPECT_EQ(w.window.children().last(), w.caption);
        EXPECT_EQ(w.caption->width(), w.caption->sizeHint().width());
    }
    for (const auto layout : {Progress_Line::Layout::Beside, Progress_Line::Layout::Under}) {
        QWidget window;
        window.show();
        Progress_Line* line = Progress_Line::Put(&window, "ProgressLabel", layout, 120, 300, 3000, 330);
        QWidget* frame = Find_Widget(&window, "ProgressLabel");
        ASSERT_TRUE(frame);
        EXPECT_EQ(line->Frame(), frame);
        EXPECT_EQ(line->parent(), frame);  // the frame owns the line
        // Put takes its position and size in units of 1/15 pixel: 120, 300, 3000 and 330 become 8,
        // 20, 200 and 22.
        EXPECT_EQ(frame->geometry(), QRect(8, 20, 200, 22));
        EXPECT_TRUE(frame->isHidden());  // until a run shows it
        EXPECT_FALSE(line->Bar()->isTextVisible());
        // Text and count are set while the frame is still hidden and must be there once it is
        // shown; neither call shows the frame by itself.
        line->Start("計算中", 5);
        line->Set_Value(2);
        line->Set_Visible(true);
        EXPECT_TRUE(frame->isVisible());
        EXPECT_EQ(line->Caption_Label()->text(), "計算中");
        EXPECT_EQ(line->Bar()->value(), 2);
        const QRect caption = line->Caption_Label()->geometry(), bar = line->Bar()->geometry();
        if (layout == Progress_Line::Layout::Beside)
            EXPECT_LT(caption.right(), bar.left());
        else
            EXPECT_LT(caption.bottom(), bar.top());
    }
}

// Pumps holds one setting each for Start, Set_Value, showing and hiding, then the shortest time in
// milliseconds between two pumps made by counts. In the row with 60000 the Start has already
// pumped, so both counts fall inside the minute and deliver nothing, while showing and hiding are
// not held back.
TEST(Progress_Line, EachReportLetsWhatItsStyleSays) {
    Test_App();
    struct Case {
        const char* Name;
        Progress_Line::Pumps Pumps;
        std::vector<int> Delivered;  // after Start, Set_Value, Set_Value, Set_Visible(true), Set_Visible(false)
    };
    const std::vector<Case> cases = {
        {"nothing", {}, {0, 0, 0, 0, 0}},
        {"every report", {Pump::Without_Input, Pump::Without_Input, Pump::Without_Input, Pump::Without_Input, 0},
         {1, 1, 1, 1, 1}},
        {"every event at the start, the window's at each count",
         {Pump::All, Pump::Without_Input, Pump::Nothing, Pump::Nothing, 0},
         {1, 1, 1, 0, 0}},
        {"shown only", {Pump::Nothing, Pump::Nothing, Pump::Without_Input, Pump::Nothing, 0}, {0, 0, 0, 1, 0}},
        {"the counts at most once a minute",
         {Pump::Without_Input, Pump::Without_Input, Pump::Without_Input, Pump::Without_Input, 60000},
         {1, 0, 0, 1, 1}},
        {"a repaint runs no event", {Pump::Repaint, Pump::Repaint, Pump::Repaint, Pump::Repaint, 0}, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Label_And_Bar w;
        Progress_Line::Style style;
        style.Events = c.Pumps;
        Progress_Line line(w.caption, w.bar, style);
        Event_Counter counter;
        std::vector<int> delivered;
        // Posts one event, makes one call and notes whether that call delivered it. The
        // sendPostedEvents at the end clears an event the call left waiting; otherwise the next
        // report could deliver two and its number would be wrong.
        auto report = [&](const std::function<void()>& f) {
            counter.Delivered = 0;
            counter.Post();
            f();
            delivered.push_back(counter.Delivered);
            QCoreApplication::sendPostedEvents(&counter);
        };
        report([&] { line.Start("処理中", 3); });
        report([&] { line.Set_Value(1); });
        report([&] { line.Set_Value(2); });
        report([&] { line.Set_Visible(true); });
        report([&] { line.Set_Visible(false); });
        EXPECT_EQ(delivered, c.Delivered);
    }
}

TEST(Progress_Line, AStopPressedInItsWindowReachesTheRunAtACount) {
    Test_App();
    Label_And_Bar w;
    auto* stop = new QPushButton(QString::fromUtf8("中止"), &w.window);
    stop->setGeometry(0, 40, 80, 24);
    w.window.show();
    // Pump::All is needed here: the click is an input event, which a count pumping Without_Input
    // would leave in the queue.
    Progress_Line line(w.caption, w.bar, Progress_Line::Counting(Pump::All));
    QObject::connect(stop, &QPushButton::clicked, &line, [&line] { line.Ask_Stop(); });
    // The run asks the stop it finds beside its progress.
    const ProgressLabel* progress = &line;
    // A run is handed only a ProgressLabel, so the stop has to be found from that pointer. The
    // result must be the line itself, the object on which the button calls Ask_Stop.
    const Run_Stop* asked = Run_Stop_Of(progress);
    ASSERT_EQ(asked, static_cast<const Run_Stop*>(&line));
    line.Start("読み込み中", 10);
    EXPECT_FALSE(Stop_Asked(asked));
    // The press arrives while the run works; its next count lets it happen.
    Post_Click(stop);
    // The click is only posted so far. The flag changes inside Set_Value(1), which runs the events
    // and with them the button's slot.
    EXPECT_FALSE(Stop_Asked(asked));
    line.Set_Value(1);
    EXPECT_TRUE(Stop_Asked(asked));
    // The window clears it before its next run.
    line.Ask_Stop(false);
    EXPECT_FALSE(Stop_Asked(asked));
}

TEST(Folder_Box, TheBoxTellsEveryFolderSetOrChosen) {
    Test_App();
    // Takes the place of the real file dialogs: each request is recorded in Requests and served
    // with the next entry of Answers, an empty entry meaning a cancelled dialog.
    Scripted_Files files;
    QDialog window;
    auto* box = Put<Folder_Box>(&window, "FolderSelectBox", nullptr, 120, 120, 4000, 360);
    EXPECT_TRUE(box->txtFolder->isReadOnly());
    EXPECT_EQ(box->cmdFolder->text(), "...");
    EXPECT_EQ(box->cmdFolder->width(), 32);
    EXPECT_TRUE(box->cmdFolder->autoDefault());
    std::vector<QString> told;
    QObject::connect(box, &Folder_Box::Folder_Changed, [&told](const QString& f) { told.push_back(f); });
    box->Set_Folder("/data/a");
    EXPECT_EQ(box->Folder(), "/data/a");
    files.Dialogs->Answers.push_back({"/data/b"});
    files.Dialogs->Answers.push_back({});  // cancelled: nothing changes
    Click(box->cmdFolder);
    Click(box->cmdFolder);
    ASSERT_EQ(files.Dialogs->Requests.size(), 2u);
    EXPECT_EQ(files.Dialogs->Requests[0].Dialog, File_Dialog_Request::Choose_Folder);
    EXPECT_EQ(files.Dialogs->Requests[0].Folder, "/data/a");
    EXPECT_EQ(files.Dialogs->Requests[0].Title, "");
    // The second dialog opens at /data/b, so the first choice had already become the box's folder.
    EXPECT_EQ(files.Dialogs->Requests[1].Folder, "/data/b");
    EXPECT_EQ(box->Folder(), "/data/b");
    // Set_Folder from code is told just like a choice in the dialog, and the cancelled dialog adds
    // no third entry.
    EXPECT_EQ(told, (std::vector<QString>{"/data/a", "/data/b"}));
}

TEST(Folder_Box, ACaptionedBoxTakesATypedPathAndTitlesItsDialog) {
    Test_App();
    Scripted_Files files;
    QDialog window;
    Folder_Box* box =
        Put_Folder_Box(&window, "FolderSelectBox", Folder_Box::Captioned("標高メッシュフォルダ"), 120, 3650, 9060, 650);
    EXPECT_EQ(box->objectName(), "FolderSelectBox");
    // The same 1/15 pixel units with the fractions dropped: 3650 / 15 is 243.3 and gives 243, 650
    // / 15 is 43.3 and gives 43.
    EXPECT_EQ(box->geometry(), QRect(8, 243, 604, 43));
    window.show();
    const QList<QLabel*> captions = box->findChildren<QLabel*>();
    ASSERT_EQ(captions.size(), 1);
    EXPECT_EQ(captions[0]->text(), "標高メッシュフォルダ");
    EXPECT_LT(captions[0]->geometry().bottom(), box->txtFolder->geometry().top());
    EXPECT_FALSE(box->txtFolder->isReadOnly());
    EXPECT_EQ(box->cmdFolder->text(), "参照...");
    EXPECT_FALSE(box->cmdFolder->autoDefault());
    EXPECT_TRUE(Texts_Fit(&window));
    Type(box->txtFolder, "/typed");
    EXPECT_EQ(box->Folder(), "/typed");
    files.Dialogs->Answers.push_back({"/chosen"});
    Click(box->cmdFolder);
    ASSERT_EQ(files.Dialogs->Requests.size(), 1u);
    // The typed path counts as the current folder at once, so the dialog starts there although
    // nothing was chosen before.
    EXPECT_EQ(files.Dialogs->Requests[0].Folder, "/typed");
    EXPECT_EQ(files.Dialogs->Requests[0].Title, "標高メッシュフォルダ");
    EXPECT_EQ(box->Folder(), "/chosen");
}

namespace {

// One way for a run to end and what must come of it. A null No_Reason_Text means that a failure
// without a reason opens no box, yet the result is still Failed.
struct Run_Case {
    const char* Name;
    bool Ok;
    std::string Reason;              // what the run gives back
    const char* No_Reason_Text;      // the frame's text for a failure without one
    Import_Result Result;            // what the window gets
    std::vector<std::string> Shown;  // the boxes shown
};

}  // namespace

TEST(Run_Frame, EveryFailureIsShownAndADoneRunShowsNothing) {
    const std::vector<Run_Case> cases = {
        {"done", true, "", Import_Failed_Text, Import_Result::Done, {}},
        {"done, a stray text", true, "途中の注記", Import_Failed_Text, Import_Result::Done, {}},
        {"failed with its reason", false, "ファイルが壊れています。", Import_Failed_Text, Import_Result::Failed,
         {"ファイルが壊れています。"}},
        {"failed without a reason", false, "", Import_Failed_Text, Import_Result::Failed, {Import_Failed_Text}},
        {"failed without a reason, no text for it", false, "", nullptr, Import_Result::Failed, {}},
    };
    Test_App();
    for (const Run_Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Scripted_Boxes boxes;
        QDialog w;
        Progress_Line* line = Progress_Line::Put(&w, "ProgressLabel", Progress_Line::Layout::Beside, 0, 0, 3000, 300);
        // Both start at the opposite of what is expected, so the checks also fail if the run is
        // not called at all.
        bool enabled_while_running = true, busy_while_running = false;
        ProgressLabel* given = nullptr;
        Run_Frame_Options options;
        options.No_Reason_Text = c.No_Reason_Text;
        const Import_Outcome out = Run_Disabled(w, {line}, [&](ProgressLabel* progress, std::string& message) {
            enabled_while_running = w.isEnabled();
            busy_while_running = QGuiApplication::overrideCursor() != nullptr;
            given = progress;
            message = c.Reason;
            return c.Ok;
        }, options);
        EXPECT_FALSE(enabled_while_running);
        EXPECT_TRUE(busy_while_running);
        EXPECT_EQ(given, line);
        EXPECT_TRUE(w.isEnabled());
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(out.Result, c.Result);
        EXPECT_EQ(out.Done(), c.Ok);
        EXPECT_EQ(boxes.Box->Texts(), c.Shown);
        // The frame's own text steps in only when the run gave no reason and such a text exists;
        // with neither, the reason stays empty. A done run reports an empty reason even if it left
        // a text in message, as the "stray text" row shows.
        const std::string reason = c.Reason.empty() && c.No_Reason_Text ? c.No_Reason_Text : c.Reason;
        EXPECT_EQ(out.Reason, c.Ok ? std::string() : reason);
    }
}

// The two lines start with different event settings, none for a and Pump::All for b, so the checks
// after the run show that each got its own back and not a common default.
TEST(Run_Frame, TheLinesRepaintTheWindowWhileTheRunWorksAndAreHiddenAfterIt) {
    Test_App();
    for (const bool hide : {false, true}) {
        SCOPED_TRACE(hide ? "hidden after the run" : "left as the run left them");
        Scripted_Boxes boxes;
        QDialog w;
        w.show();
        Progress_Line* a = Progress_Line::Put(&w, "ProgressLabelF", Progress_Line::Layout::Under, 0, 0, 3000, 500);
        Label_And_Bar apart;
        Progress_Line b(apart.caption, apart.bar, Progress_Line::Counting(Pump::All));
        Run_Frame_Options options;
        options.Hide_Lines = hide;
        std::vector<std::string> order;
        // Pins the order at the end of a failed run: the window is enabled, then Ended is called,
        // then the box with the reason appears.
        options.Ended = [&] {
            order.push_back(w.isEnabled() && boxes.Box->Texts().empty() ? "ended, the window back, no box yet"
                                                                        : "ended too early or too late");
        };
        Event_Counter counter;
        const Import_Outcome out = Run_Disabled(w, {a, &b}, [&](ProgressLabel* progress, std::string& reason) {
            // While the run works, the frame's settings replace those of every line passed in, not
            // only of the one the run reports to.
            for (Progress_Line* line : {a, &b}) {
                EXPECT_EQ(line->Events().Value, Pump::Without_Input);
                EXPECT_EQ(line->Events().Value_Every_ms, 50);
            }
            // A start lets the window's events run at once, a count right
            // after it waits.
            counter.Post();
            progress->Start("読み込み中", 10);
            EXPECT_EQ(counter.Delivered, 1);
            counter.Post();
            // This count comes within 50 ms of the Start, so it must not pump and the second event
            // stays queued. The sendPostedEvents below then empties the queue before the run goes
            // on.
            progress->Set_Value(1);
            EXPECT_EQ(counter.Delivered, 1);
            QCoreApplication::sendPostedEvents(&counter);
            // Both lines are shown on purpose: with Hide_Lines off they must still be shown
            // afterwards, and with it on only the frame can have hidden them.
            a->Set_Visible(true);
            b.Set_Visible(true);
            reason = "壊れています。";
            return false;
        }, options);
        EXPECT_FALSE(out.Done());
        EXPECT_EQ(order, std::vector<std::string>{"ended, the window back, no box yet"});
        EXPECT_EQ(boxes.Box->Texts(), std::vector<std::string>{"壊れています。"});
        // Their own styles are back.
        EXPECT_EQ(a->Events().Value, Pump::Nothing);
        EXPECT_EQ(b.Events().Value, Pump::All);
        EXPECT_EQ(b.Events().Value_Every_ms, 0);
        // isHidden looks at the widget's own state, so it also works for the caption in apart,
        // whose window is not shown in this test.
        EXPECT_EQ(a->Frame()->isHidden(), hide);
        EXPECT_EQ(apart.caption->isHidden(), hide);
    }
}
