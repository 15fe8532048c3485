// The program's windows as a window manager frames them: the main window
// starts with its whole frame on the screen, and the windows opened again
// and again (the shapefile import windows of the main window and of the
// map editor, the output window at each load) open where they were.  The
// tests run themselves again under xvfb-run with openbox; the frames are
// read from the X server (xwininfo and _NET_FRAME_EXTENTS).
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

#include "editorwindow/ui/map_editor_window.h"
#include "main_window_fixture.h"
#include "output/ui/print_window.h"

namespace {

bool In_Child() { return qEnvironmentVariableIsSet("ZV_MAIN_PLACEMENT_X11_CHILD"); }

void Run_In_The_X_Server(const char* test) {
    Expect_Pass_Under_Window_Manager("ZV_MAIN_PLACEMENT_X11_CHILD", QString("Main_Window_Test.") + test);
}

std::string Text(const QRect& r) {
    return "(" + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height()) + ")";
}

// The frames a window had at its openings are all the first one.
void Expect_Same_Frames(const char* name, const std::vector<QRect>& frames) {
    ASSERT_FALSE(frames.empty()) << name;
    EXPECT_TRUE(frames[0].isValid()) << name << ": never framed";
    for (std::size_t i = 1; i < frames.size(); ++i)
        EXPECT_EQ(frames[i], frames[0]) << name << ": opening " << i + 1 << " at " << Text(frames[i])
                                        << ", the first at " << Text(frames[0]);
}

}  // namespace

// Started as the program starts it, the main window has its frame, title
// bar included, at the top-left corner of the screen.
TEST_F(Main_Window_Test, X11TheMainWindowStartsWithItsFrameOnTheScreen) {
    if (!In_Child()) return Run_In_The_X_Server("X11TheMainWindowStartsWithItsFrameOnTheScreen");
    Scripted_Runner runner;
    runner.Then([](QDialog& d) { d.reject(); });  // the start dialogue
    auto w = std::make_unique<frmSettei>(places, "");
    w->show();
    const QRect frame = Settled_X_Frame(w.get());
    ASSERT_TRUE(frame.isValid()) << "never framed";
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_GT(frame.height(), w->height()) << "no title bar: " << Text(frame);
    EXPECT_EQ(frame.topLeft(), screen.topLeft()) << Text(frame);
    EXPECT_TRUE(screen.contains(frame)) << Text(frame);
    EXPECT_EQ(runner.Shown(), 1);
}

// Opened six times, the shapefile import windows and the output window
// open where they opened the first time.
TEST_F(Main_Window_Test, X11WindowsOpenedAgainOpenWhereTheyWere) {
    if (!In_Child()) return Run_In_The_X_Server("X11WindowsOpenedAgainOpenWhereTheyWere");
    Scripted_Runner runner;
    runner.Then([](QDialog& d) { d.reject(); });  // the start dialogue
    auto w = std::make_unique<frmSettei>(places, "");
    w->show();
    ASSERT_TRUE(Settled_X_Frame(w.get()).isValid());
    constexpr int openings = 6;

    std::vector<QRect> frames;
    auto record_and_cancel = [&frames](QDialog& d) {
        frames.push_back(Settled_X_Frame(&d));
        d.reject();
    };
    for (int i = 0; i < openings; ++i) {
        runner.Then(record_and_cancel);
        w->Menu_Item("mnuShapeFileGet")->trigger();
    }
    Expect_Same_Frames("the main window's shapefile window", frames);

    // The output window at each load of the data.
    frames.clear();
    for (int i = 0; i < openings; ++i) {
        boxes.Box->Answers = {Box_Answer::Yes};  // the data loaded before are discarded
        ASSERT_TRUE(w->Open_Data_File(Sample_Csv()));
        w->cmdPrintGo->click();
        ASSERT_NE(w->Print_Window, nullptr);
        frames.push_back(Settled_X_Frame(w->Print_Window));
    }
    Expect_Same_Frames("the output window", frames);

    // The map editor's shapefile window.
    boxes.Box->Answers = {Box_Answer::Yes};
    w->Menu_Item("mnuMapEditor")->trigger();
    frmMapEditor* editor = w->Map_Editor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(Settled_X_Frame(editor).isValid());
    frames.clear();
    for (int i = 0; i < openings; ++i) {
        runner.Then(record_and_cancel);
        editor->Menu_Item("mnuShapeFile")->trigger();
    }
    Expect_Same_Frames("the map editor's shapefile window", frames);
}
