// Window places as a window manager frames them: the frame (title bar
// included) where it was asked for at the first opening, and a window
// opened again where it was.  The tests run themselves again under
// xvfb-run with openbox, so they need no display of their own; the frame
// is read from the X server (xwininfo and _NET_FRAME_EXTENTS).
#include <gtest/gtest.h>

#include <QCursor>
#include <QDialog>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

#include "common/ui/dialog_runner.h"
#include "common/ui/message_box.h"
#include "common/ui/placement.h"
#include "common/ui/testing/ui_testing.h"

namespace {

bool In_Child() { return qEnvironmentVariableIsSet("ZV_PLACEMENT_X11_CHILD"); }

void Run_In_The_X_Server(const char* test) {
    Expect_Pass_Under_Window_Manager("ZV_PLACEMENT_X11_CHILD", QString("PlacementX11.") + test);
}

QString Text(const QRect& r) { return QString("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

// A window placed before its first show has its frame at that place, on
// the screen: at the top-left corner of the screen too.
TEST(PlacementX11, TheFrameIsWhereItWasAskedAtTheFirstShow) {
    if (!In_Child()) return Run_In_The_X_Server("TheFrameIsWhereItWasAskedAtTheFirstShow");
    Test_App();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const QPoint asked : {screen.topLeft(), screen.topLeft() + QPoint(200, 150)}) {
        QMainWindow w;
        w.resize(400, 300);
        Place_Frame_Once_Framed(&w, asked);
        w.show();
        const QRect frame = Settled_X_Frame(&w);
        ASSERT_TRUE(frame.isValid()) << "the window was never framed";
        EXPECT_GT(frame.height(), w.height()) << "no title bar: " << Text(frame).toStdString();
        EXPECT_EQ(frame.topLeft(), asked) << Text(frame).toStdString();
        EXPECT_TRUE(screen.contains(frame)) << Text(frame).toStdString();
        EXPECT_EQ(w.frameGeometry(), frame) << Text(w.frameGeometry()).toStdString();
    }
}

// Windows opened five times more stay where they were at the first opening:
// a dialog of a window opened modally again as it was, and a window put
// again at the place it kept when it closed.
TEST(PlacementX11, AWindowOpenedAgainStaysWhereItWas) {
    if (!In_Child()) return Run_In_The_X_Server("AWindowOpenedAgainStaysWhereItWas");
    Test_App();
    QMainWindow owner;
    owner.resize(500, 400);
    Place_Frame_Once_Framed(&owner, QPoint(0, 0));
    owner.show();
    ASSERT_TRUE(Settled_X_Frame(&owner).isValid());
    struct Case {
        const char* name;
        QWidget* window;
        bool placed_again;  // put at the place it kept at each opening
    };
    QDialog dialog(&owner);
    dialog.resize(300, 200);
    QMainWindow kept;
    kept.resize(300, 200);
    Place_Frame_Once_Framed(&kept, QPoint(120, 90));
    for (const Case& c : {Case{"dialog", &dialog, false}, Case{"kept place", &kept, true}}) {
        std::vector<QRect> frames;
        QPoint place;
        auto open = [&] {
            c.window->show();
            frames.push_back(Settled_X_Frame(c.window));
            place = c.window->pos();
            c.window->hide();
            Process_Events();
        };
        // Modal dialogs open through the program's one way of showing them.
        const Dialog_Runner before = Install_Dialog_Runner([&](QDialog&) { return open(), int(QDialog::Rejected); });
        for (int opening = 0; opening < 6; ++opening) {
            if (opening > 0 && c.placed_again) Place_Frame_Once_Framed(c.window, place);
            if (c.window == &dialog)
                Run_Modal(dialog);
            else
                open();
        }
        Install_Dialog_Runner(before);
        for (std::size_t i = 1; i < frames.size(); ++i)
            EXPECT_EQ(frames[i], frames[0]) << c.name << ": opening " << i << " at " << Text(frames[i]).toStdString()
                                            << ", the first at " << Text(frames[0]).toStdString();
        EXPECT_TRUE(frames[0].isValid()) << c.name;
    }
}

// As the window manager frames them: a dialog that its opener did not place
// opens just right of the mouse cursor, and a message box placed by the
// system lies on the middle of the screen, not in its corner.
TEST(PlacementX11, UnplacedDialogsAtTheCursorAndSystemBoxesInTheMiddle) {
    if (!In_Child()) return Run_In_The_X_Server("UnplacedDialogsAtTheCursorAndSystemBoxesInTheMiddle");
    Test_App();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint cursor = screen.topLeft() + QPoint(260, 170);
    QCursor::setPos(cursor);
    QRect frame;
    QSize inside;
    const Dialog_Runner before = Install_Dialog_Runner([&](QDialog& d) {
        inside = d.size();  // placed by the size it had before its frame came
        d.show();
        frame = Settled_X_Frame(&d);
        d.hide();
        Process_Events();
        return int(QDialog::Rejected);
    });
    QDialog dialog;
    dialog.resize(300, 200);
    Run_Modal(dialog);
    ASSERT_TRUE(frame.isValid());
    const Window_Place at = Form_Place_at_Cursor(cursor.x(), cursor.y(), inside.width(), inside.height(), false,
                                                 Available_Screen_Area(cursor));
    EXPECT_EQ(frame.topLeft(), QPoint(int(at.Left), int(at.Top))) << Text(frame).toStdString();

    Box_Request r;
    r.Text = "システムの位置に出るメッセージ";
    Current_Message_Box().Show(r);
    ASSERT_TRUE(frame.isValid());
    EXPECT_LE((frame.center() - screen.center()).manhattanLength(), 60)
        << Text(frame).toStdString() << " on " << Text(screen).toStdString();
    Install_Dialog_Runner(before);
}

}  // namespace
