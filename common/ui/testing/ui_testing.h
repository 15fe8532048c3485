// Driving windows in tests under the offscreen platform.
//
//   Test_App();                                  // once, before any widget
//   Scripted_Runner runner;                      // modal shows come here
//   runner.Then([](QDialog& d) { Type(Find<QLineEdit>(&d, "txtYear[0]"), "2000");
//                                Click(Find<QPushButton>(&d, "cmdOK")); });
//   Set_Date_by_Dialog(date);                    // the launcher under test
//
// Controls are found by their objectName (control arrays as "name[i]").
// Every modal show made while a runner is installed is shown, handed to the
// next script (after checking that no text of it is cut, see Texts_Fit)
// and then, if the script left it open, rejected; a modal show
// without a script fails the test.  Message boxes and file dialogs are
// answered from queues and recorded.
#pragma once

#include <QDialog>
#include <QRect>
#include <QString>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/ui/file_dialog.h"
#include "common/ui/message_box.h"

class QApplication;
class QImage;
class QAbstractItemView;

// The application, created on first use under the offscreen platform with
// the Japanese user-interface font and a 96-dpi twips factor.
QApplication& Test_App();

// The descendant of `root` of that objectName, or null.
QWidget* Find_Widget(QWidget* root, const QString& name);
template <class T = QWidget> T* Find(QWidget* root, const QString& name) {
    return qobject_cast<T*>(Find_Widget(root, name));
}

// Clicks the middle of a control; keys and text typed into the control that
// has to have the focus first.
void Click(QWidget* w);
// A click of the middle of a control, posted: it waits in the queue until
// events are next let in (a run's progress that lets the user's input in).
void Post_Click(QWidget* w);
void Focus(QWidget* w);
void Type(QWidget* w, const QString& text);
void Key(QWidget* w, int key);
// Text composed by the input method and committed into the control, as an
// input method delivers it: focused first, then only when the focus widget
// has input methods enabled (its attribute and its answer to the ImEnabled
// query).  False when the control refused them.
bool Type_Through_IME(QWidget* w, const QString& text);
// Lets queued events (timers of 0 ms, deferred deletes) run.
void Process_Events();
// Whether a shown window lies where it opens at the mouse cursor as it
// stands (just right of it, or centred on it), within a few pixels.
bool At_The_Cursor(const QWidget* window);

// The ways a user chooses entries of a list, each as the user does it:
// a click on each entry (with Ctrl where the list extends its selection),
// Space on each entry reached with the arrow keys (Ctrl+Space there), the
// arrow keys alone (with Shift; Space where arrows only move), and a drag
// of the pressed mouse from the first entry over the others.
enum class List_Gesture { Click, Space, Arrow_Keys, Drag };
inline constexpr List_Gesture All_List_Gestures[] = {List_Gesture::Click, List_Gesture::Space, List_Gesture::Arrow_Keys,
                                                     List_Gesture::Drag};
const char* Gesture_Name(List_Gesture how);
// Chooses the entries `first` to `last` (first <= last, none of them
// chosen before) of the list, or the top rows of the tree, the way named.
void Choose_Entries(QAbstractItemView* list, int first, int last, List_Gesture how);

// Modal shows driven by scripts.
class Scripted_Runner {
public:
    Scripted_Runner();
    ~Scripted_Runner();
    Scripted_Runner& Then(std::function<void(QDialog&)> script);
    int Shown() const { return shown_; }
    std::vector<QString> Titles;  // window titles of the dialogs shown
    std::vector<int> Results;     // how each closed (QDialog::Accepted or Rejected)
    // How the last dialog shown closed: true when accepted.
    bool Last_Accepted() const { return !Results.empty() && Results.back() == QDialog::Accepted; }

private:
    std::deque<std::function<void(QDialog&)>> scripts_;
    int shown_ = 0;
};

// Message boxes recorded and answered from a queue; an empty queue answers
// with the box's default button.  Installed for its lifetime.
class Scripted_Message_Box : public Message_Box {
public:
    Box_Answer Show(const Box_Request& request) override;
    std::vector<Box_Request> Requests;
    std::deque<Box_Answer> Answers;
    std::vector<std::string> Texts() const;
};
struct Scripted_Boxes {
    Scripted_Boxes();
    ~Scripted_Boxes();
    Scripted_Message_Box* Box;  // owned by the installation
};

// File dialogs recorded and answered from a queue; an empty answer (or an
// empty queue) cancels.
class Scripted_File_Dialogs : public File_Dialogs {
public:
    std::vector<std::string> Ask(const File_Dialog_Request& request) override;
    std::vector<File_Dialog_Request> Requests;
    std::deque<std::vector<std::string>> Answers;
};
struct Scripted_Files {
    Scripted_Files();
    ~Scripted_Files();
    Scripted_File_Dialogs* Dialogs;
};

// Texts cut by their controls: every caption, label, button, tab and
// check box, radio button or group box title of the window and its
// descendants whose text (in the control's own font) is wider than the room
// the control gives it: the contents rectangle less the indicator of check
// and radio boxes and the frame of buttons, cut further where the control
// reaches past an ancestor's edge.  Hidden controls are skipped; every page
// of a stack or tab widget counts as shown (tabs are checked once their
// tab widget has shown: show the window first).  A wrapped label is cut when its
// lines are taller than it.  The cells, headings and row headings of a grid
// control's shown layer are cut when a line of their text is wider than the
// column leaves it.  Each entry names the control and the widths.
// Text_Check::Not_Grid_Cells leaves out the cells and row headings of grid
// controls whose values are the user's data (a data sheet shows a long value
// or object name cut until its column is widened, as any sheet does); the
// column headings are still checked.
enum class Text_Check { All, Not_Grid_Cells };
std::vector<std::string> Clipped_Texts(QWidget* window, Text_Check check = Text_Check::All);
// Passes when no text of the window is cut; the failure lists them all.
::testing::AssertionResult Texts_Fit(QWidget* window, Text_Check check = Text_Check::All);

// Pairs of shown, named controls of one parent that overlap or stand less
// than `gap` pixels apart side by side, so that their texts run into each
// other; each entry names both.  Controls_Apart passes when there is none.
std::vector<std::string> Touching_Controls(QWidget* window, int gap = 2);
::testing::AssertionResult Controls_Apart(QWidget* window, int gap = 2);

// Where a test saves a picture it takes for a person to look at: the file
// `file_name` in the folder "screenshots" of the build folder (made when
// needed), never a fixed name in the shared temporary folder.
QString Screenshot_Path(const QString& file_name);

// An 8 × 8 picture written as JPEG into memory and read back by its
// content, as a user's picture file is read (which loads the image-format
// plug-ins): true when it was written and comes back at its size.
bool Jpeg_Reads_Back_By_Content();

// Compares a picture of the widget with a reference PNG (a window gets a
// strip with its caption on top, as its title bar): same size, and
// the mean difference of all channels at most `mean_tolerance` (0..255)
// with at most `outlier_share` of the pixels differing by more than 64 in
// a channel.  With ZV_UPDATE_SCREENSHOTS=1 in the environment the reference
// is written instead.  A differing picture is saved in the build folder as
// screenshots/<reference name>.actual.png; `why` says what differed.
bool Compare_Screenshot(QWidget* widget, const std::string& reference_png, std::string& why,
                        double mean_tolerance = 3.0, double outlier_share = 0.01);
bool Compare_Images(const QImage& actual, const QImage& reference, std::string& why, double mean_tolerance,
                    double outlier_share);

// ---- the clipboard as another X program sees it ----
// The clipboard tests run themselves again under xvfb-run on the X11
// platform: this runs the test `filter` of this program there, with the
// environment variable `child_variable` set, and expects it to pass.
void Expect_Pass_Under_Xvfb(const char* child_variable, const QString& filter);
// What xclip writes for the arguments while the events run; empty when it
// does not finish in a minute (a loaded machine may be slow to start it).
QByteArray Run_Xclip(const QStringList& args);

// ---- windows as a window manager frames them ----
// The placement tests run themselves again under xvfb-run with the openbox
// window manager, which frames every top-level window with a title bar:
// this runs the test `filter` there, with `child_variable` set, and
// expects it to pass.
void Expect_Pass_Under_Window_Manager(const char* child_variable, const QString& filter);
// The frame of a top-level window as the X server has it: the window's
// place read with xwininfo, widened by the manager's _NET_FRAME_EXTENTS.
// Empty while the window is not viewable or not framed yet.
QRect X_Frame(const QWidget* window);
// Runs the events until the window is framed, the program has done placing
// it (Frame_Placement_Pending) and its frame has stayed in one place for
// ten reads since (at most a minute); returns that frame.  When it never
// settled: an empty frame, and a failure that tells how long the placement
// was pending, what the placer last saw (Frame_Placement_Report) and the
// frame the X server last showed.
QRect Settled_X_Frame(const QWidget* window);
// Asks the window manager to take the decorations off a shown top-level
// window, or to put them back, as its own window menu does (openbox's
// undecorated state, asked for through _NET_WM_STATE): the frame changes
// and the window's inside stays where it was.  False when it could not be
// asked (not on X11).
bool Set_Decorated_By_Window_Manager(const QWidget* window, bool decorated);
