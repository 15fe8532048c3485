/*
 * Drives widgets and dialogs in tests and checks what they show. Test_App makes the one
 * application the rest stands on. The input helpers send mouse and key events and, except for
 * Post_Click, run the event queue before they return, so a test sees the effect at once. The
 * Scripted_ classes take the place of modal dialogs, message boxes and file dialogs while they
 * live, and answer from queues the test fills beforehand. The remaining functions compare
 * pictures, measure texts against the room their controls leave, and ask X tools where a window
 * stands.
 */
#include "common/ui/testing/ui_testing.h"

#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#ifdef ZV_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

#include "common/testing/xvfb_child.h"
#include "common/twips.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/launchers.h"
#include "common/ui/placement.h"
#include "common/ui/program_style.h"
#include "common/ui/x11_atom.h"
#include "nwGrid/ui/nw_grid.h"

// The first call makes the application and later calls return the same one. It is not deleted, so
// widgets held in static objects do not outlive it. The style, font and translation are installed
// here, before a test can build its first widget.
QApplication& Test_App() {
    static QApplication* app = [] {
        // The platform is read while the application object is made, so it has to be set before
        // that. A platform already named in the environment is kept, which lets the same tests run
        // on a real X server.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication keeps a reference to argc and the pointer to argv for its whole life, so
        // these must outlast the lambda.
        static int argc = 1;
        static char name[] = "zorvela_ui_test";
        static char* argv[] = {name, nullptr};
        auto* a = new QApplication(argc, argv);
        Install_Program_Style(*a);
        Apply_UI_Font(*a);
        Install_Qt_Translation(*a);
        // A fixed ratio gives the same pixel sizes on any screen: a button 1155 twips wide is 77
        // pixels wide.
        Twips_Per_Pixel_X = Twips_Per_Pixel_Y = 15;
        return a;
    }();
    return *app;
}

// The root itself is tried first, since findChild looks at descendants only. The result is null
// when nothing has the name, and the input helpers below throw on that null, so a misspelt name
// ends the test with a message.
QWidget* Find_Widget(QWidget* root, const QString& name) {
    if (!root) return nullptr;
    if (root->objectName() == name) return root;
    return root->findChild<QWidget*>(name);
}

void Process_Events() {
    // A few rounds: a zero-time timer may start another.
    for (int i = 0; i < 4; ++i) {
        // processEvents() alone can leave objects given to deleteLater() alive when no event loop
        // is running around it, so their deletions are sent explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// Presses and releases the left button at the middle of the control. If the click opens a modal
// dialog, this does not return before the dialog has ended; Post_Click is for a click that must
// not wait.
void Click(QWidget* w) {
    if (!w) throw std::invalid_argument("Click: no such control");
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    Process_Events();
}

// Queues the press and the release and returns at once, so the click happens when an event loop
// next runs, for instance inside a modal dialog opened later. The queue owns the events.
void Post_Click(QWidget* w) {
    if (!w) throw std::invalid_argument("Post_Click: no such control");
    const QPointF at = w->rect().center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(
            w, new QMouseEvent(type, at, w->mapToGlobal(at), Qt::LeftButton,
                               type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier));
}

void Focus(QWidget* w) {
    if (!w) throw std::invalid_argument("Focus: no such control");
    QWidget* window = w->window();
    // A widget has the keyboard focus only in the active window, and the offscreen platform has no
    // window manager to activate one.
    QApplication::setActiveWindow(window);
    w->setFocus(Qt::OtherFocusReason);
    Process_Events();
}

// Sends the text one character at a time and runs the events after each, so that handlers of a
// text change see every intermediate text, as they would with a typist.
void Type(QWidget* w, const QString& text) {
    if (!w) throw std::invalid_argument("Type: no such control");
    if (!w->hasFocus()) Focus(w);
    Process_Events();
    // With a focus proxy, the proxy holds the focus and handles the keys, so they are sent to it.
    QWidget* target = w->focusProxy() ? w->focusProxy() : w;
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(target, char(c.unicode()));
        else  // characters without a key of their own arrive as typed text
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
        Process_Events();
    }
}

// Enters the text as an input method does: first as a composition still open, then committed.
// False means that the focused widget takes no input method, either by its attribute or by its
// answer to the ImEnabled query, and then no text was sent.
bool Type_Through_IME(QWidget* w, const QString& text) {
    if (!w) throw std::invalid_argument("Type_Through_IME: no such control");
    if (!w->hasFocus()) Focus(w);
    // The focus may sit in a child or a proxy of `w`, so the events go to the widget that really
    // has it.
    QWidget* target = QApplication::focusWidget();
    if (!target || !target->testAttribute(Qt::WA_InputMethodEnabled)) return false;
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QApplication::sendEvent(target, &query);
    if (!query.value(Qt::ImEnabled).toBool()) return false;
    QInputMethodEvent composing(text, {});
    QApplication::sendEvent(target, &composing);
    QInputMethodEvent commit;
    // The commit event has an empty composition, which removes the composed text before the final
    // text goes in; the text therefore ends up there once.
    commit.setCommitString(text);
    QApplication::sendEvent(target, &commit);
    Process_Events();
    return true;
}

// The key goes to whichever widget has the focus. `w` receives it only when nothing is focused, so
// a test that needs the key in `w` calls Focus first.
void Key(QWidget* w, int key) {
    if (!w) throw std::invalid_argument("Key: no such control");
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key(key));
    Process_Events();
}

const char* Gesture_Name(List_Gesture how) {
    switch (how) {
    case List_Gesture::Click: return "click";
    case List_Gesture::Space: return "Space";
    case List_Gesture::Arrow_Keys: return "arrow keys";
    case List_Gesture::Drag: return "drag";
    }
    return "";
}

// Selects the entries first to last, both included, by imitating one way a user would do it. A
// null list counts as having no entries and throws like a range outside the list. Click and Space
// toggle, so an entry that was already selected would be deselected by them.
void Choose_Entries(QAbstractItemView* list, int first, int last, List_Gesture how) {
    const int count = list ? list->model()->rowCount(list->rootIndex()) : 0;
    if (first < 0 || last < first || last >= count) throw std::invalid_argument("Choose_Entries: no such entries");
    Focus(list);
    QWidget* view = list->viewport();
    const auto index = [&](int r) { return list->model()->index(r, 0, list->rootIndex()); };
    const auto at = [&](int r) { return list->visualRect(index(r)).center(); };
    // Moves the current entry without touching the selection, so that what ends up selected comes
    // from the keys sent afterwards.
    const auto current = [&](int r) {
        list->selectionModel()->setCurrentIndex(index(r), QItemSelectionModel::NoUpdate);
    };
    const bool toggles = list->selectionMode() == QAbstractItemView::MultiSelection;
    // In a MultiSelection list a plain click or Space toggles an entry. In the other modes Ctrl is
    // held, as a plain click would replace the selection made so far.
    const Qt::KeyboardModifiers add = toggles ? Qt::NoModifier : Qt::ControlModifier;
    switch (how) {
    case List_Gesture::Click:
        for (int r = first; r <= last; ++r) QTest::mouseClick(view, Qt::LeftButton, add, at(r));
        break;
    case List_Gesture::Space:
        current(first);
        for (int r = first; r <= last; ++r) {
            // For entries 2 to 4 the keys are Space, Down, Space, Down, Space. Down carries the
            // same modifier, because without Ctrl it would select the entry it reaches and drop
            // the others.
            if (r > first) QTest::keyClick(list, Qt::Key_Down, add);
            QTest::keyClick(list, Qt::Key_Space, add);
        }
        break;
    case List_Gesture::Arrow_Keys:
        if (toggles) {
            current(first);
            for (int r = first; r <= last; ++r) {
                if (r > first) QTest::keyClick(list, Qt::Key_Down);
                QTest::keyClick(list, Qt::Key_Space);
            }
            break;
        }
        // Onto the first entry from its neighbour, then on with Shift.
        if (first > 0) {
            current(first - 1);
            QTest::keyClick(list, Qt::Key_Down);
        } else {
            // The first entry has no neighbour above, so it is reached from entry 1 with Up. In a
            // list of one entry min(1, 0) gives 0, and Home is pressed instead.
            current(std::min(1, count - 1));
            QTest::keyClick(list, count > 1 ? Qt::Key_Up : Qt::Key_Home);
        }
        // Shift extends the selection from the entry reached last without it. For entries 2 to 4
        // the current entry starts at 1, Down selects 2, and two presses of Shift+Down add 3 and
        // 4.
        for (int r = first + 1; r <= last; ++r) QTest::keyClick(list, Qt::Key_Down, Qt::ShiftModifier);
        break;
    case List_Gesture::Drag: {
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, at(first));
        for (int r = first; r <= last; ++r) {
            const QPoint p = at(r);
            // The event names the left button as held, which is what makes the view treat the move
            // as a drag and not as hovering. One move per entry takes the pointer over all of them
            // in turn.
            QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(view->mapToGlobal(p)), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(view, &move);
        }
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, at(last));
        break;
    }
    }
    Process_Events();
}

// Installs a handler that stands where a modal dialog would wait for the user. It shows the
// dialog, runs the next script on it and returns its result. The application is made first, since
// dialogs need it.
Scripted_Runner::Scripted_Runner() {
    Test_App();
    Install_Dialog_Runner([this](QDialog& d) {
        ++shown_;
        Titles.push_back(d.windowTitle());
        // A dialog used a second time may still hold its earlier result; this makes Rejected the
        // result unless the script brings about another.
        d.setResult(QDialog::Rejected);
        d.show();
        QApplication::setActiveWindow(&d);
        Process_Events();
        if (scripts_.empty()) {
            ADD_FAILURE() << "a modal dialog was shown without a script: " << d.windowTitle().toStdString();
            // Without a script nothing would ever close the dialog, so it is rejected and the test
            // goes on, already marked as failed.
            d.done(QDialog::Rejected);
            Results.push_back(d.result());
            return d.result();
        }
        // Every dialog a test opens is checked for texts cut by their controls.
        EXPECT_TRUE(Texts_Fit(&d)) << "in the dialog \"" << d.windowTitle().toStdString() << "\"";
        // The script leaves the queue before it runs. It may itself open a dialog, which enters
        // this handler again and must find the next script at the front.
        auto script = std::move(scripts_.front());
        scripts_.pop_front();
        script(d);
        Process_Events();
        if (d.isVisible()) d.done(QDialog::Rejected);
        // With nested dialogs the inner one ends first, so Results follows the order of ending
        // while Titles follows the order of showing.
        Results.push_back(d.result());
        return d.result();
    });
}

// The installed handler holds a pointer to this object, so it must be taken out before the object
// goes.
Scripted_Runner::~Scripted_Runner() { Install_Dialog_Runner({}); }

// Scripts run in the order they were added, one for each dialog shown; returning the runner lets
// calls be chained.
Scripted_Runner& Scripted_Runner::Then(std::function<void(QDialog&)> script) {
    scripts_.push_back(std::move(script));
    return *this;
}

// Takes the answers in the order the test queued them. Once they have run out, a box gets its
// default answer, so a test lists answers only up to the last box where the choice matters. The
// request is kept in either case.
Box_Answer Scripted_Message_Box::Show(const Box_Request& request) {
    Requests.push_back(request);
    if (Answers.empty()) return Default_Answer(request);
    const Box_Answer a = Answers.front();
    Answers.pop_front();
    return a;
}

std::vector<std::string> Scripted_Message_Box::Texts() const {
    std::vector<std::string> t;
    for (const Box_Request& r : Requests) t.push_back(r.Text);
    return t;
}

Scripted_Boxes::Scripted_Boxes() {
    auto box = std::make_unique<Scripted_Message_Box>();
    // Ownership passes to the installer in the next line; the plain pointer stays behind so that
    // the test can fill the answers and read the requests.
    Box = box.get();
    Install_Message_Box(std::move(box));
}
Scripted_Boxes::~Scripted_Boxes() { Install_Message_Box(nullptr); }

std::vector<std::string> Scripted_File_Dialogs::Ask(const File_Dialog_Request& request) {
    Requests.push_back(request);
    // With no answer queued, the caller gets an empty list of files.
    if (Answers.empty()) return {};
    std::vector<std::string> a = std::move(Answers.front());
    Answers.pop_front();
    return a;
}

Scripted_Files::Scripted_Files() {
    auto d = std::make_unique<Scripted_File_Dialogs>();
    // As with the message boxes, the pointer is taken before the object is handed over, and is
    // good for as long as this one stays installed.
    Dialogs = d.get();
    Install_File_Dialogs(std::move(d));
}
Scripted_Files::~Scripted_Files() { Install_File_Dialogs(nullptr); }

// Accepts small differences spread over the picture and larger ones in a few pixels, each under
// its own limit. Example: in a picture of 100 x 100, 50 pixels that are off by 80 in all three
// channels give a mean of 50 * 240 / 30000 = 0.4 and a share of 50 / 10000 = 0.005. `why` is
// written only on a mismatch.
bool Compare_Images(const QImage& actual_in, const QImage& reference_in, std::string& why, double mean_tolerance,
                    double outlier_share) {
    // Both pictures are brought to 32 bits per pixel, which the casts of the scan lines to QRgb
    // below rely on.
    const QImage a = actual_in.convertToFormat(QImage::Format_RGB32);
    const QImage r = reference_in.convertToFormat(QImage::Format_RGB32);
    if (a.size() != r.size()) {
        why = "size " + std::to_string(a.width()) + "x" + std::to_string(a.height()) + " against " +
              std::to_string(r.width()) + "x" + std::to_string(r.height());
        return false;
    }
    double sum = 0;
    int64_t outliers = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* pr = reinterpret_cast<const QRgb*>(r.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int d[3] = {std::abs(qRed(pa[x]) - qRed(pr[x])), std::abs(qGreen(pa[x]) - qGreen(pr[x])),
                              std::abs(qBlue(pa[x]) - qBlue(pr[x]))};
            sum += d[0] + d[1] + d[2];
            // A pixel counts once, however many of its channels are off by more than 64.
            if (d[0] > 64 || d[1] > 64 || d[2] > 64) ++outliers;
        }
    }
    const double pixels = double(a.width()) * a.height();
    // Two empty pictures have no pixels to divide by; their mean and share are 0.
    const double mean = pixels > 0 ? sum / (3 * pixels) : 0;
    const double share = pixels > 0 ? outliers / pixels : 0;
    if (mean <= mean_tolerance && share <= outlier_share) return true;
    why = "mean difference " + std::to_string(mean) + ", share of differing pixels " + std::to_string(share);
    return false;
}

QString Screenshot_Path(const QString& file_name) {
    const QString folder = QStringLiteral(ZV_BUILD_DIR "/screenshots");
    QDir().mkpath(folder);
    return folder + "/" + file_name;
}

// A picture that differs from its reference is kept beside the build's
// outputs ("<build>/screenshots/<reference name>.actual.png"), never in the
// folder the test happens to run in.
static void Save_Actual_Shot(const QImage& shot, const QString& ref) {
    shot.save(Screenshot_Path(QFileInfo(ref).fileName() + ".actual.png"));
}

// Writes a small JPEG into memory and reads it back without naming the format, so that the reader
// has to be found from the bytes. Only the sizes are compared, as JPEG does not keep colours
// exactly. False also covers a Qt that cannot write JPEG.
bool Jpeg_Reads_Back_By_Content() {
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    if (!picture.save(&out, "JPEG")) return false;
    QImage back;
    return back.loadFromData(bytes) && back.size() == picture.size();
}

// Grabs the widget and compares it with the reference file. On a mismatch, or when there is no
// reference, the grabbed picture is saved for a look and `why` tells the reason.
bool Compare_Screenshot(QWidget* widget, const std::string& reference_png, std::string& why, double mean_tolerance,
                        double outlier_share) {
    Process_Events();
    QImage shot = widget->grab().toImage();
    if (widget->isWindow()) {
        // The offscreen platform draws no frame: a plain strip with the
        // window's caption stands in for the title bar.
        const int strip = 20;
        QImage framed(shot.width(), shot.height() + strip, QImage::Format_RGB32);
        framed.fill(QColor(60, 70, 100));
        QPainter p(&framed);
        p.setPen(Qt::white);
        p.setFont(QApplication::font());
        p.drawText(QRect(6, 0, shot.width() - 12, strip), Qt::AlignVCenter | Qt::AlignLeft, widget->windowTitle());
        p.drawImage(0, strip, shot);
        // The painter has to let go of the picture before it is copied to `shot`.
        p.end();
        shot = framed;
    }
    const QString ref = QString::fromStdString(reference_png);
    // In this mode the picture becomes the new reference and the check passes without comparing
    // anything, so such a run proves nothing about the look.
    if (qEnvironmentVariable("ZV_UPDATE_SCREENSHOTS") == "1") {
        QDir().mkpath(QFileInfo(ref).absolutePath());
        if (!shot.save(ref, "PNG")) {
            why = "cannot write " + reference_png;
            return false;
        }
        return true;
    }
    QImage reference;
    if (!reference.load(ref)) {
        why = "no reference picture " + reference_png + " (run with ZV_UPDATE_SCREENSHOTS=1 to make it)";
        Save_Actual_Shot(shot, ref);
        return false;
    }
    if (Compare_Images(shot, reference, why, mean_tolerance, outlier_share)) return true;
    Save_Actual_Shot(shot, ref);
    return false;
}

// ---- texts cut by their controls ------------------------------------------

namespace {

// A run of pixels [Left, Right) across a control, in its own coordinates.
struct Run {
    int Left = 0, Right = 0;
};

// The page of a stack widget counts as shown whichever page is current.
bool Stack_Page(const QWidget* w) { return qobject_cast<const QStackedWidget*>(w->parentWidget()) != nullptr; }

// Tells a widget hidden on purpose from one that is merely not shown yet. Qt marks both as hidden,
// but the first attribute is set only once show or hide was asked for on the widget itself.
bool Explicitly_Hidden(const QWidget* w) {
    return w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->testAttribute(Qt::WA_WState_Hidden);
}

// The window itself is not looked at, so the controls of a window that was never shown can be
// checked too. One hidden ancestor below the window is enough to leave a control out.
bool Shown_In(const QWidget* w, const QWidget* window) {
    for (const QWidget* p = w; p && p != window; p = p->parentWidget())
        if (Explicitly_Hidden(p) && !Stack_Page(p)) return false;
    return true;
}

// The part of the control's width that its ancestors up to the window leave
// uncovered.  A page of a stack is taken at the stack's place (a page not
// shown yet may keep a stale geometry); a scrolled viewport stops the walk,
// as what it cuts can be scrolled to.
Run Uncut_Run(const QWidget* w, const QWidget* window) {
    Run r{0, w->width()};
    int x = 0;  // the control's left edge in the current ancestor
    const QWidget* c = w;
    for (const QWidget* p = w->parentWidget(); p && c != window; c = p, p = p->parentWidget()) {
        if (Stack_Page(c)) {
            const auto* stack = static_cast<const QStackedWidget*>(p);
            x += stack->currentWidget() ? stack->currentWidget()->x() : 0;
        } else {
            x += c->x();
        }
        const auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
        if (area && area->viewport() == p) break;
        if (Stack_Page(p)) continue;  // the stack above cuts instead
        // A tab widget not shown yet (on a page not shown, or in a window
        // not shown) has not laid out its stack.
        if (qobject_cast<const QStackedWidget*>(p) && !p->isVisible()) continue;
        // In the control's coordinates the ancestor reaches from -x to its width minus x. A
        // control 100 px wide at x = 250 in an ancestor 300 px wide keeps [0, 50), since 300 - 250
        // = 50. Each further ancestor can only narrow the run.
        r.Left = std::max(r.Left, -x);
        r.Right = std::min(r.Right, p->width() - x);
    }
    return r;
}

// Names a control for a message. One without a name of its own is given by its nearest named
// ancestor and its class, for example "framSize[0]/QLabel".
QString Control_Name(const QWidget* w) {
    QString name = w->objectName();
    if (!name.isEmpty()) return name;
    name = QString::fromLatin1(w->metaObject()->className());
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (!p->objectName().isEmpty()) return p->objectName() + "/" + name;
    return name;
}

// The text's run in a room [left, right) by its horizontal alignment.
Run Aligned(int left, int right, int need, Qt::Alignment align, Qt::LayoutDirection dir) {
    // Turns a leading or trailing alignment into left or right by the layout direction, so the
    // tests below need no case for right-to-left layouts.
    const Qt::Alignment h = QStyle::visualAlignment(dir, align) & Qt::AlignHorizontal_Mask;
    if (h & Qt::AlignRight) return {right - need, right};
    if (h & Qt::AlignHCenter) {
        // A text wider than its room sticks out on both sides: 120 px in [0, 100) gives [-10,
        // 110).
        const int l = left + (right - left - need) / 2;
        return {l, l + need};
    }
    return {left, left + need};
}

// Goes through the controls of a window and works out, for each kind it knows, how wide its text
// is and where the style puts it. Check then compares that with the control's room and its
// ancestors' edges. Texts that do not fit are added to Found as ready messages.
class Text_Walk {
public:
    Text_Walk(QWidget* window, Text_Check check) : window_(window), check_(check) {}
    std::vector<std::string> Found;

    // A text needing `need` px, drawn at `text` inside the control's room
    // [room_left, room_right).
    void Check(const QWidget* w, const QString& what, const QString& text, int need, int room_left, int room_right,
               Run at) {
        const Run uncut = Uncut_Run(w, window_);
        const int has = std::min(room_right, uncut.Right) - std::max(room_left, uncut.Left);
        // The text must fit the room, and the run it is drawn in must lie in the uncovered part. A
        // control may thus be partly covered as long as its text is not: with a room of [0, 100)
        // cut at 50, a left-aligned text of 40 px passes, and one of 60 px is reported as having
        // 50.
        const bool fits = need <= room_right - room_left && at.Left >= uncut.Left && at.Right <= uncut.Right;
        if (fits) return;
        QString line = Control_Name(w) + " (" + QString::fromLatin1(w->metaObject()->className()) + ")";
        if (!what.isEmpty()) line += " " + what;
        // A control wholly beyond an ancestor's edge gives a negative width, which is shown as 0.
        line += QString(" \"%1\": needs %2 px, has %3 px").arg(text).arg(need).arg(std::max(has, 0));
        if (has < room_right - room_left) line += QString(" (cut by an ancestor's edge)");
        Found.push_back(line.toStdString());
    }

    // Follows the way QLabel lays out its text: margin and indent come off the contents first,
    // then the text is measured as rich or plain, on one line or wrapped. Width and wrapped height
    // are reported separately, so one label can give two messages.
    void Label(QLabel* l) {
        const QString text = l->text();
        if (text.isEmpty()) return;
        const QFontMetrics fm(l->font());
        QRect room = l->contentsRect();
        const int m = l->margin();
        room.adjust(m, m, -m, -m);
        int indent = l->indent();
        // A negative indent is QLabel's default: half the width of an "x" when the label has a
        // frame, otherwise none.
        if (indent < 0) indent = l->frameWidth() > 0 ? fm.horizontalAdvance(QLatin1Char('x')) / 2 : 0;
        const Qt::Alignment align = QStyle::visualAlignment(l->layoutDirection(), l->alignment());
        // The indent applies on the side the text is aligned to; a centred text gets none.
        if (align & Qt::AlignLeft) room.setLeft(room.left() + indent);
        if (align & Qt::AlignRight) room.setRight(room.right() - indent);
        const bool rich =
            l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
        int need = 0, tall = 0;
        if (rich) {
            QTextDocument doc;
            doc.setDefaultFont(l->font());
            doc.setDocumentMargin(0);
            doc.setHtml(text);
            if (l->wordWrap()) {
                doc.setTextWidth(room.width());
                // Document sizes are fractions of pixels; adding 0.999 before the cut rounds them
                // up, so 80.2 counts as 81.
                tall = int(doc.size().height() + 0.999);
                need = int(std::min(doc.idealWidth(), doc.size().width()) + 0.999);
            } else {
                need = int(doc.idealWidth() + 0.999);
            }
        } else {
            // An "&" marks a shortcut only in a label with a buddy. Elsewhere it is drawn and has
            // to count in the width.
            const int flags = l->buddy() ? Qt::TextShowMnemonic : 0;
            if (l->wordWrap()) {
                // The height of 1 << 20 leaves the wrapped text free to grow downwards. A single
                // word too long for the room still gives a box wider than it, and so fails the
                // width check.
                const QRect b = fm.boundingRect(QRect(0, 0, room.width(), 1 << 20), flags | Qt::TextWordWrap, text);
                need = b.width();
                tall = b.height();
            } else {
                need = fm.size(flags, text).width();
            }
        }
        // QRect::right() is the last pixel inside the rectangle, so 1 is added to get the open end
        // that runs use.
        Check(l, {}, text, need, room.left(), room.right() + 1,
              Aligned(room.left(), room.right() + 1, need, l->alignment(), l->layoutDirection()));
        if (l->wordWrap() && tall > room.height())
            Found.push_back((Control_Name(l) + QString(" (QLabel) \"%1\": wrapped lines need %2 px of height, has %3 px")
                                                     .arg(text)
                                                     .arg(tall)
                                                     .arg(room.height()))
                                 .toStdString());
    }

    static int Icon_Room(const QAbstractButton* b) {
        // The icon's width and a gap of 4 px beside it.
        return b->icon().isNull() ? 0 : b->iconSize().width() + 4;
    }

    // The style's description of a button with its text and icon.
    static QStyleOptionButton Button_Option(const QAbstractButton* b) {
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        opt.icon = b->icon();
        opt.iconSize = b->iconSize();
        return opt;
    }

    // The room is the contents rectangle the style gives for this button, so the option must carry
    // the features that may change it, such as flat or default. The text is measured without the
    // "&" of its shortcut.
    void Push_Button(QPushButton* b) {
        if (b->text().isEmpty()) return;
        QStyleOptionButton opt = Button_Option(b);
        if (b->isFlat()) opt.features |= QStyleOptionButton::Flat;
        if (b->menu()) opt.features |= QStyleOptionButton::HasMenu;
        if (b->autoDefault()) opt.features |= QStyleOptionButton::AutoDefaultButton;
        if (b->isDefault()) opt.features |= QStyleOptionButton::DefaultButton;
        const QRect room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
        int need = QFontMetrics(b->font()).size(Qt::TextShowMnemonic, b->text()).width() + Icon_Room(b);
        // The arrow of a button with a menu takes its place beside the text.
        if (b->menu()) need += b->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &opt, b);
        Check(b, {}, b->text(), need, room.left(), room.right() + 1,
              Aligned(room.left(), room.right() + 1, need, Qt::AlignHCenter, b->layoutDirection()));
    }

    // Serves check boxes and radio buttons alike; `contents` names the part of the style in which
    // the text of that kind lies, beside the indicator.
    void Check_Box(QAbstractButton* b, QStyle::SubElement contents) {
        if (b->text().isEmpty()) return;
        const QStyleOptionButton opt = Button_Option(b);
        const QRect room = b->style()->subElementRect(contents, &opt, b);
        const int need = QFontMetrics(b->font()).size(Qt::TextShowMnemonic, b->text()).width() + Icon_Room(b);
        Check(b, {}, b->text(), need, room.left(), room.right() + 1,
              Aligned(room.left(), room.right() + 1, need, Qt::AlignLeft, b->layoutDirection()));
    }

    void Tool_Button(QToolButton* b) {
        if (b->text().isEmpty() || b->toolButtonStyle() == Qt::ToolButtonIconOnly) return;
        // A button that follows the style is taken to show its icon alone when it has one, so its
        // text is not measured.
        if (!b->icon().isNull() && b->toolButtonStyle() == Qt::ToolButtonFollowStyle) return;
        const int fw = b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
        int need = QFontMetrics(b->font()).size(Qt::TextShowMnemonic, b->text()).width();
        if (b->toolButtonStyle() == Qt::ToolButtonTextBesideIcon) need += Icon_Room(b);
        Check(b, {}, b->text(), need, fw, b->width() - fw,
              Aligned(fw, b->width() - fw, need, Qt::AlignHCenter, b->layoutDirection()));
    }

    void Group_Box(QGroupBox* g) {
        if (g->title().isEmpty()) return;
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.lineWidth = 1;
        opt.midLineWidth = 0;
        opt.textAlignment = g->alignment();
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (g->isCheckable()) opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        if (g->isFlat()) opt.features |= QStyleOptionFrame::Flat;
        // The style gives the place where the title begins. The room then runs on to the right
        // edge of the box, and not to the end of the style's label rectangle.
        const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        const int need = QFontMetrics(g->font()).size(Qt::TextShowMnemonic, g->title()).width();
        Check(g, QStringLiteral("title"), g->title(), need, label.left(), g->width(),
              {label.left(), label.left() + need});
    }

    void Tabs(QTabBar* bar) {
        // The bar of a tab widget not shown yet has no place yet.
        if (!bar->isVisible()) return;
        const QFontMetrics fm(bar->font());
        const int pad = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
        for (int i = 0; i < bar->count(); ++i) {
            if (!bar->isTabVisible(i) || bar->tabText(i).isEmpty()) continue;
            const QRect tab = bar->tabRect(i);
            // A tab needs its text, the style's padding, the icon with its gap, and the widgets on
            // its two sides, such as a close button.
            int need = fm.size(Qt::TextShowMnemonic, bar->tabText(i)).width() + pad;
            if (!bar->tabIcon(i).isNull()) need += bar->iconSize().width() + 4;
            for (auto side : {QTabBar::LeftSide, QTabBar::RightSide})
                if (QWidget* extra = bar->tabButton(i, side)) need += extra->width();
            // The part of the tab that lies inside the bar. A tab over [280, 360) in a bar 320 px
            // wide has 40 px left for its text.
            const Run in_bar{std::max(tab.left(), 0), std::min(tab.right() + 1, bar->width())};
            // The run is capped at the tab's width, so a text too long for its tab is found by
            // comparing it with the room, and the run shows where the tab itself is cut.
            Check(bar, QString("tab %1").arg(i), bar->tabText(i), need, in_bar.Left, in_bar.Right,
                  Aligned(tab.left(), tab.right() + 1, std::min(need, tab.width()), Qt::AlignHCenter,
                          bar->layoutDirection()));
        }
    }

    // The cells of the grid's shown layer: the grid draws a text 2 px
    // inside its cell and cuts it unless 4 px are left (each line of a text
    // with line breaks on its own).
    void Grid(nwGrid* g) {
        // Without a layer there are no cells to ask for.
        if (g->LayerMax() == 0) return;
        const int32_t L = g->Layer();
        const QWidget* surface = g->findChild<QWidget*>(QStringLiteral("picGrid"));
        // The widths are measured in the font of the surface that is drawn on, when it is found,
        // as it may differ from the grid's.
        const QFontMetrics fm(surface ? surface->font() : g->font());
        auto cell = [&](const QString& where, const QString& text, int width) {
            for (const QString& line : text.split(QRegularExpression(QStringLiteral("\\r\\n|\\r|\\n")))) {
                // A line of 40 px needs a cell at least 45 px wide. Cells are compared with their
                // column's width alone; the edges of ancestors do not count here.
                const int need = fm.horizontalAdvance(line) + 5;
                if (line.isEmpty() || need <= width) continue;
                Found.push_back((Control_Name(g) + QString(" (nwGrid) %1 \"%2\": needs %3 px, has %4 px")
                                                      .arg(where, line)
                                                      .arg(need)
                                                      .arg(width))
                                    .toStdString());
            }
        };
        const int32_t X = g->Xsize(L), Y = g->Ysize(L);
        for (int32_t x = 0; x < X; ++x) {
            const int w = g->GridWidth(L, x);
            for (int32_t r = 0; r < g->FixedYsNum(L); ++r)
                cell(QString("heading (%1, %2)").arg(x).arg(r), g->FixedYSData(L, x, r), w);
            // The column headings above are checked in either mode; the cells and the row headings
            // can be many and are read only when all texts are asked for.
            if (check_ == Text_Check::All)
                for (int32_t y = 0; y < Y; ++y) cell(QString("cell (%1, %2)").arg(x).arg(y), g->GridData(L, x, y), w);
        }
        if (check_ == Text_Check::All)
            for (int32_t c = 0; c < g->FixedXsNum(L); ++c)
                for (int32_t y = 0; y < Y; ++y)
                cell(QString("row heading (%1, %2)").arg(c).arg(y), g->FixedXSData(L, c, y), g->FixedXSWidth(L, c));
    }

    // Brings sizes and fonts up to date, then hands each control shown to the measuring method of
    // its kind. Controls of other kinds are passed over.
    void Walk() {
        window_->ensurePolished();
        // A window not shown yet may have layouts that have not placed their controls; activating
        // them gives the geometry that the measuring reads.
        for (QLayout* l : window_->findChildren<QLayout*>()) l->activate();
        if (window_->layout()) window_->layout()->activate();
        QList<QWidget*> all = window_->findChildren<QWidget*>();
        // findChildren leaves out the window itself, which may be a control with a text of its
        // own.
        all.prepend(window_);
        for (QWidget* w : all) {
            if (!Shown_In(w, window_)) continue;
            if (auto* l = qobject_cast<QLabel*>(w))
                Label(l);
            else if (auto* b = qobject_cast<QPushButton*>(w))
                Push_Button(b);
            else if (auto* c = qobject_cast<QCheckBox*>(w))
                Check_Box(c, QStyle::SE_CheckBoxContents);
            else if (auto* r = qobject_cast<QRadioButton*>(w))
                Check_Box(r, QStyle::SE_RadioButtonContents);
            else if (auto* t = qobject_cast<QToolButton*>(w))
                Tool_Button(t);
            else if (auto* g = qobject_cast<QGroupBox*>(w))
                Group_Box(g);
            else if (auto* bar = qobject_cast<QTabBar*>(w))
                Tabs(bar);
            else if (auto* grid = qobject_cast<nwGrid*>(w))
                Grid(grid);
        }
    }

private:
    QWidget* window_;
    Text_Check check_;
};

}  // namespace

// Returns one message for each text found cut; an empty list means that no measured text is. The
// window need not be shown, but tab bars that are not visible are passed over.
std::vector<std::string> Clipped_Texts(QWidget* window, Text_Check check) {
    if (!window) throw std::invalid_argument("Clipped_Texts: no window");
    Text_Walk walk(window, check);
    walk.Walk();
    return walk.Found;
}

// Compares the named children of each parent pair by pair and reports those that overlap or stand
// closer side by side than `gap`. Only siblings are compared, as their geometries share one
// coordinate system.
std::vector<std::string> Touching_Controls(QWidget* window, int gap) {
    std::vector<std::string> found;
    std::vector<QWidget*> parents{window};
    for (QWidget* w : window->findChildren<QWidget*>()) parents.push_back(w);
    for (QWidget* parent : parents) {
        std::vector<QWidget*> named;
        for (QObject* o : parent->children()) {
            auto* c = qobject_cast<QWidget*>(o);
            // Names starting with "qt_" belong to the inner parts of Qt's own widgets, which may
            // well touch. isVisibleTo also answers for a window that is not shown itself.
            if (!c || c->isWindow() || !c->isVisibleTo(window) || c->objectName().isEmpty() ||
                c->objectName().startsWith("qt_"))
                continue;
            named.push_back(c);
        }
        for (std::size_t i = 0; i < named.size(); ++i)
            for (std::size_t j = i + 1; j < named.size(); ++j) {
                const QRect a = named[i]->geometry(), b = named[j]->geometry();
                // Only the sides are widened. With a gap of 2, a control over pixels 0 to 99
                // reaches to 101, so a neighbour starting at 101 is reported and one starting at
                // 102 is not. Controls one above the other are reported only when they overlap.
                if (!a.adjusted(-gap, 0, gap, 0).intersects(b)) continue;
                found.push_back(Control_Name(named[i]).toStdString() + " and " + Control_Name(named[j]).toStdString());
            }
    }
    return found;
}

::testing::AssertionResult Controls_Apart(QWidget* window, int gap) {
    const std::vector<std::string> found = Touching_Controls(window, gap);
    if (found.empty()) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure();
    failure << "controls touching in " << Control_Name(window).toStdString() << ":";
    for (const std::string& f : found) failure << "\n  " << f;
    return failure;
}

::testing::AssertionResult Texts_Fit(QWidget* window, Text_Check check) {
    const std::vector<std::string> found = Clipped_Texts(window, check);
    if (found.empty()) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure();
    failure << "texts cut in " << Control_Name(window).toStdString() << ":";
    for (const std::string& f : found) failure << "\n  " << f;
    return failure;
}

namespace {

// The output of a program of x11-utils; empty when it fails.
QByteArray Run_X_Tool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    // A program that cannot be started, runs for more than a minute or ends with an error gives
    // the same empty output.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return p.readAllStandardOutput();
}

}  // namespace

void Expect_Pass_Under_Xvfb(const char* child_variable, const QString& filter) {
    // A failed assertion leaves this function, not the test that called it; the child is then not
    // started.
    ASSERT_FALSE(QStandardPaths::findExecutable("xclip").isEmpty()) << "xclip is not installed (scripts/deps.sh)";
    Run_Child_Under_Xvfb(child_variable, filter, {});
}

void Expect_Pass_Under_Window_Manager(const char* child_variable, const QString& filter) {
    for (const char* tool : {"openbox", "xwininfo", "xprop"})
        ASSERT_FALSE(QStandardPaths::findExecutable(tool).isEmpty()) << tool << " is not installed (scripts/deps.sh)";
    // The manager keeps its cache in a folder of the test's own; the test
    // starts once the manager has started in full and runs the command it
    // was given for then (a loaded machine may take many seconds to start
    // it: a minute at most).  Its announcement on the root window comes
    // earlier, while it is still starting: a window mapped then was left
    // unmanaged, never mapped, for good.
    const QString cache = QDir::temp().filePath(QString("zv_openbox_%1").arg(QCoreApplication::applicationPid()));
    // The marker file is removed before the manager starts, so one left from an earlier run cannot
    // pass for this start. The loop looks for it up to 1200 times, 0.05 s apart, which makes the
    // minute. The last line replaces the shell with the test's own command, so that its exit code
    // is the one returned.
    const QString script =
        "mkdir -p \"$ZV_WM_CACHE\"\n"
        "rm -f \"$ZV_WM_CACHE/started\"\n"
        "start_wm() {\n"
        "  XDG_CACHE_HOME=\"$ZV_WM_CACHE\" openbox --sm-disable --startup \"touch '$ZV_WM_CACHE/started'\" \\\n"
        "    >>\"$ZV_WM_CACHE/openbox.log\" 2>&1 & wm=$!\n"
        "}\n"
        "start_wm\n"
        "i=0\n"
        "until [ -e \"$ZV_WM_CACHE/started\" ]; do\n"
        "  i=$((i + 1))\n"
        "  [ $i -lt 1200 ] || { echo 'openbox did not start:'; cat \"$ZV_WM_CACHE/openbox.log\"; exit 1; }\n"
        // A manager that gave up (the server not yet ready for it, say) is
        // started again.
        "  kill -0 $wm 2>/dev/null || start_wm\n"
        "  sleep 0.05\n"
        "done\n"
        "exec \"$@\"\n";
    // The script reads the folder from the environment, which it inherits from this process; the
    // folder's name holds the process number, so tests running side by side do not share one.
    qputenv("ZV_WM_CACHE", cache.toLocal8Bit());
    // The manager's log is added only when this run brought the failure, not when the test had
    // already failed before.
    const bool failed_before = ::testing::Test::HasFailure();
    // After "-c" and the script, the last "sh" becomes the script's $0, and the child's command
    // added behind it becomes "$@".
    Run_Child_Under_Xvfb(child_variable, filter, {"sh", "-c", script, "sh"});
    if (!failed_before && ::testing::Test::HasFailure()) {
        QFile log(QDir(cache).filePath("openbox.log"));
        if (log.open(QIODevice::ReadOnly)) ADD_FAILURE() << "what openbox wrote:\n" << log.readAll().toStdString();
    }
    QDir(cache).removeRecursively();
}

// The window's outer rectangle on the screen, as the X server and the window manager report it and
// not as Qt believes it to be. It is empty while the window is not viewable or has no frame
// extents yet, which Settled_X_Frame takes as not ready.
QRect X_Frame(const QWidget* window) {
    const QString id = QString::number(window->winId());
    const QString info = QString::fromLatin1(Run_X_Tool("xwininfo", {"-id", id}));
    auto number = [&](const char* label) {
        const QRegularExpressionMatch m =
            QRegularExpression(QString::fromLatin1(label) + ":\\s*(-?\\d+)").match(info);
        return m.hasMatch() ? std::optional<int>(m.captured(1).toInt()) : std::nullopt;
    };
    const auto x = number("Absolute upper-left X"), y = number("Absolute upper-left Y");
    const auto w = number("Width"), h = number("Height");
    if (!info.contains("IsViewable") || !x || !y || !w || !h) return {};
    const QString extents = QString::fromLatin1(Run_X_Tool("xprop", {"-id", id, "_NET_FRAME_EXTENTS"}));
    const QRegularExpressionMatch m =
        QRegularExpression("=\\s*(\\d+),\\s*(\\d+),\\s*(\\d+),\\s*(\\d+)").match(extents);
    if (!m.hasMatch()) return {};
    const int left = m.captured(1).toInt(), right = m.captured(2).toInt();
    const int top = m.captured(3).toInt(), bottom = m.captured(4).toInt();
    // The extents come in the order left, right, top, bottom. A client area of 300 x 200 at (105,
    // 130) with extents 5, 5, 30, 5 gives a frame of 310 x 235 at (100, 100).
    return QRect(*x - left, *y - top, *w + left + right, *h + top + bottom);
}

// A loaded machine can take long to start the window manager and frame a
// window: the wait is bounded by a minute of wall time, not a count of
// rounds, and ends as soon as the program has done placing the window
// (however long the manager kept it waiting) and the frame has stood still
// for ten reads since.
QRect Settled_X_Frame(const QWidget* window) {
    QRect last;
    int same = 0, rounds = 0, pending = 0;
    std::string placer;  // what the placer last saw
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 60000) {
        // This wait runs the event loop, without which the window could not answer the window
        // manager or finish being placed.
        QTest::qWait(50);
        ++rounds;
        const bool placing = Frame_Placement_Pending(window);
        if (placing) ++pending, placer = Frame_Placement_Report(window);
        // While the placing is pending no frame is read, and the empty rectangle sets the count of
        // equal reads back to 0.
        const QRect f = placing ? QRect() : X_Frame(window);
        // The first valid read counts as 0, so the frame must be read ten more times unchanged,
        // about half a second at least.
        same = f.isValid() && f == last ? same + 1 : 0;
        last = f;
        if (same >= 10) return f;
    }
    auto text = [](const QRect& r) {
        return r.isValid() ? QString("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString()
                           : std::string("none");
    };
    // A frame that does not settle is hard to reproduce, so the message gathers what the placer,
    // Qt, the X server and the root window each say about it.
    ADD_FAILURE() << "the frame of " << Control_Name(window).toStdString() << " did not settle in a minute (" << rounds
                  << " rounds, the placement pending in " << pending << ", "
                  << (Frame_Placement_Pending(window) ? "pending still" : "pending no more")
                  << "); the placer's last look: " << (placer.empty() ? std::string("none") : placer)
                  << "; the X frame last read: " << text(last) << ", now: " << text(X_Frame(window)) << "; the window "
                  << (window->isVisible() ? "shown" : "hidden") << " at " << text(window->frameGeometry())
                  << "\nthe window as the X server has it:\n"
                  << Run_X_Tool("xwininfo", {"-id", QString::number(window->winId()), "-tree", "-stats"}).toStdString()
                  << Run_X_Tool("xprop", {"-id", QString::number(window->winId())}).toStdString()
                  << "the root window:\n"
                  << Run_X_Tool("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK", "_NET_CLIENT_LIST",
                                          "_NET_CURRENT_DESKTOP", "_NET_NUMBER_OF_DESKTOPS", "_NET_ACTIVE_WINDOW"})
                         .toStdString();
    return {};
}

// Asks the window manager to add or remove the window's frame. True means that the request was
// sent, not that it was followed; a caller waits for the frame to change. False means that there
// is no X connection to send it on.
bool Set_Decorated_By_Window_Manager(const QWidget* window, bool decorated) {
#ifdef ZV_HAVE_XCB
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return false;
    xcb_connection_t* c = x11->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen) return false;
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = xcb_window_t(window->winId());
    e.type = X11_Atom("_NET_WM_STATE");
    e.data.data32[0] = decorated ? 0 : 1;  // the undecorated state removed or added
    e.data.data32[1] = X11_Atom("_OB_WM_STATE_UNDECORATED");
    e.data.data32[3] = 1;  // asked by an application
    // Such a request goes to the root window with these two masks, as that is where a window
    // manager listens for it; sent to the window itself, it would reach only this program.
    xcb_send_event(c, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&e));
    // xcb keeps requests in a buffer, and without the flush this one might not leave the program.
    xcb_flush(c);
    return true;
#else
    (void)window;
    (void)decorated;
    return false;
#endif
}

// Runs xclip and returns what it wrote, or nothing when it took over a minute and was killed.
QByteArray Run_Xclip(const QStringList& args) {
    QProcess p;
    p.start("xclip", args);
    // xclip may be asking this very program for the clipboard's contents. The wait therefore keeps
    // handling events; a blocking wait would leave both waiting for each other.
    if (!QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, 60000)) {
        p.kill();
        p.waitForFinished(1000);
        return {};
    }
    return p.readAllStandardOutput();
}

// Works out where the placement rule puts a window of this size for the present cursor, both
// centred and not, and accepts either. The cursor must not have moved since the window was shown.
bool At_The_Cursor(const QWidget* window) {
    const QPoint cursor = QCursor::pos();
    const QRect frame = window->frameGeometry();
    const Screen_Area area = Available_Screen_Area(cursor);
    for (bool centre : {false, true}) {
        const Window_Place p =
            Form_Place_at_Cursor(cursor.x(), cursor.y(), frame.width(), frame.height(), centre, area);
        // The two distances are added up: a window off by 5 and 3 px is accepted, one off by 5 and
        // 4 is not.
        if ((frame.topLeft() - QPoint(int(p.Left), int(p.Top))).manhattanLength() <= 8) return true;
    }
    return false;
}
