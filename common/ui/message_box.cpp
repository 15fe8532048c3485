/*
 * Turns a question into a modal box and its answer: MsgBox gathers the request, the installed box
 * or else the Qt one shows it, and the button pressed comes back as a Box_Answer. The Qt box is
 * filled, fitted to the screen, placed and then run, in that order, because placing needs the
 * final size. The armed position is one flag shared by all callers and used up by the next MsgBox.
 */
#include "common/ui/message_box.h"

#include <QCursor>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include "common/twips.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/placement.h"
#include "common/window_placement.h"
#include "nwGrid/ui/nw_grid.h"

const char* const Product_Name = "Zorvela";

namespace {

// Null means that the Qt box answers. As a local static it is made at the first call, whatever the
// order in which other statics are set up.
std::unique_ptr<Message_Box>& Installed_Box() {
    static std::unique_ptr<Message_Box> box;
    return box;
}

bool& Position_Armed() {
    static bool armed = false;
    return armed;
}

struct Button_Set {
    std::vector<std::pair<QMessageBox::StandardButton, Box_Answer>> buttons;
};

// The order of the pairs matters: Default_Button counts along it from 0, so 1 with Yes_No means
// No.
Button_Set Buttons_Of(Box_Buttons b) {
    using S = QMessageBox;
    switch (b) {
    case Box_Buttons::OK_Cancel: return {{{S::Ok, Box_Answer::OK}, {S::Cancel, Box_Answer::Cancel}}};
    case Box_Buttons::Yes_No: return {{{S::Yes, Box_Answer::Yes}, {S::No, Box_Answer::No}}};
    case Box_Buttons::Yes_No_Cancel:
        return {{{S::Yes, Box_Answer::Yes}, {S::No, Box_Answer::No}, {S::Cancel, Box_Answer::Cancel}}};
    case Box_Buttons::Retry_Cancel: return {{{S::Retry, Box_Answer::Retry}, {S::Cancel, Box_Answer::Cancel}}};
    case Box_Buttons::OK: break;
    }
    return {{{S::Ok, Box_Answer::OK}}};
}

}  // namespace

Message_Box& Current_Message_Box() {
    static Qt_Message_Box qt_box;
    return Installed_Box() ? *Installed_Box() : static_cast<Message_Box&>(qt_box);
}

// Ownership goes both ways: the box given is kept here, and the earlier one, or null, is handed
// back for the caller to restore. Installing null brings the Qt box back.
std::unique_ptr<Message_Box> Install_Message_Box(std::unique_ptr<Message_Box> box) {
    std::unique_ptr<Message_Box> old = std::move(Installed_Box());
    Installed_Box() = std::move(box);
    return old;
}

void Install_Grid_Message_Box() {
    // The grid's questions go through MsgBox too, so an installed box answers them and they use up
    // an armed position. An answer the grid's switch does not list reaches it as Cancel.
    nwGrid::Set_Message_Box([](const QString& text, nwGrid::Box_Buttons buttons, bool exclamation) {
        using B = nwGrid::Box_Buttons;
        const Box_Buttons ours = buttons == B::OK_Cancel       ? Box_Buttons::OK_Cancel
                                 : buttons == B::Yes_No        ? Box_Buttons::Yes_No
                                 : buttons == B::Yes_No_Cancel ? Box_Buttons::Yes_No_Cancel
                                                               : Box_Buttons::OK;
        switch (MsgBox(text.toStdString(), ours, exclamation ? Box_Icon::Exclamation : Box_Icon::None)) {
        case Box_Answer::OK: return nwGrid::Box_Answer::OK;
        case Box_Answer::Yes: return nwGrid::Box_Answer::Yes;
        case Box_Answer::No: return nwGrid::Box_Answer::No;
        default: return nwGrid::Box_Answer::Cancel;
        }
    });
}

Box_Answer Default_Answer(const Box_Request& request) {
    const Button_Set set = Buttons_Of(request.Buttons);
    // An index outside the set falls back to the first button: with Yes_No_Cancel, 2 gives Cancel,
    // while -1 and 5 both give Yes. Prepare_Message_Box chooses its default by the same rule, and
    // the two must agree.
    const std::size_t i = std::size_t(std::max(request.Default_Button, 0));
    return set.buttons[i < set.buttons.size() ? i : 0].second;
}

void MsgBox_Position_Set() { Position_Armed() = true; }

Box_Answer MsgBox(const std::string& text, Box_Buttons buttons, Box_Icon icon, int32_t default_button) {
    Box_Request r{text, buttons, icon, default_button, Position_Armed(), ""};
    // Disarmed before the box is shown, since another MsgBox may be called while this one waits
    // and must not inherit the position.
    Position_Armed() = false;
    return Current_Message_Box().Show(r);
}

void Show_MsgBox(const std::string& text, int32_t kind) {
    MsgBox_Position_Set();
    const Box_Icon icon = kind == 1 ? Box_Icon::Exclamation : kind == 2 ? Box_Icon::Critical : Box_Icon::None;
    MsgBox(text, Box_Buttons::OK, icon);
}

void Error_Message(const std::string& text) {
    // An empty text shows nothing and leaves an armed position for the next box.
    if (text.empty()) return;
    Position_Armed() = false;
    MsgBox(text, Box_Buttons::OK, Box_Icon::Exclamation);
}

void Get_Cursor_Position(float& x, float& y) {
    const QPoint p = QCursor::pos();
    x = float(p.x() * double(Twips_Per_Pixel_X));
    y = float(p.y() * double(Twips_Per_Pixel_Y));
}

// Needs the window title already set. The text is measured in bold, so a title drawn bold still
// fits: 100 pixels of text ask for 220.
int Title_Room(const QWidget& box) {
    QFont bold = box.font();
    bold.setBold(true);
    // The title bar's buttons and margins beside the text.
    constexpr int buttons = 120;
    return QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + buttons;
}

void Prepare_Message_Box(QMessageBox& box, const Box_Request& request) {
    box.setWindowTitle(QString::fromStdString(request.Title.empty() ? std::string(Product_Name) : request.Title));
    box.setText(QString::fromStdString(request.Text));
    switch (request.Icon) {
    case Box_Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Box_Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    case Box_Icon::Question: box.setIcon(QMessageBox::Question); break;
    case Box_Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Box_Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    }
    const Button_Set set = Buttons_Of(request.Buttons);
    for (const auto& b : set.buttons) box.addButton(b.first);
    const std::size_t d = std::size_t(std::max(request.Default_Button, 0));
    // QMessageBox finds a standard button only among those already added, so this has to follow
    // the loop above.
    box.setDefaultButton(set.buttons[d < set.buttons.size() ? d : 0].first);
    // A short text would leave the box too narrow for its title: the window
    // manager would cut it.  QMessageBox sizes itself from its layout, so the
    // room goes in as a spacer under everything.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(Title_Room(box), 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0,
                      1, grid->columnCount());
}

void Fit_Message_Text(QMessageBox& box, const Screen_Area& screen) {
    auto* label = box.findChild<QLabel*>("qt_msgbox_label");
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!label || !grid) return;
    // Room for the title bar, the icon's margins and the buttons beside the
    // text: the text takes at most what is left of three fifths of the
    // screen's height, and its width at most three quarters of the screen.
    const int room = std::max(120, int(screen.Height * 3 / 5));
    const QSize text = label->sizeHint();
    if (text.height() <= room && text.width() <= int(screen.Width * 3 / 4)) return;
    const int index = grid->indexOf(label);
    if (index < 0) return;
    int row = 0, column = 0, rows = 1, columns = 1;
    // The cells are read before the label is taken out, because its index is no longer valid
    // afterwards; the scroll area then takes the same cells.
    grid->getItemPosition(index, &row, &column, &rows, &columns);
    grid->removeWidget(label);
    auto* scroll = new QScrollArea(&box);
    scroll->setObjectName("scrMessageText");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(label);
    // The bar's width is added to the text's, so that a tall text gets its vertical bar without
    // needing a horizontal one as well.
    const int bar = scroll->verticalScrollBar()->sizeHint().width();
    scroll->setFixedSize(std::min(text.width() + bar + 4, int(screen.Width * 3 / 4)),
                         std::min(text.height() + 4, room));
    grid->addWidget(scroll, row, column, rows, columns);
}

Box_Answer Qt_Message_Box::Show(const Box_Request& request) {
    QMessageBox box;
    Prepare_Message_Box(box, request);
    const QPoint cursor = QCursor::pos();
    const Screen_Area screen = Available_Screen_Area(cursor);
    Fit_Message_Text(box, screen);
    const Button_Set set = Buttons_Of(request.Buttons);
    if (request.At_Cursor) {
        const Window_Place p = MsgBox_Place_at_Cursor(cursor.x(), cursor.y(), screen);
        // Next to the cursor, but with the whole box (its buttons) on the
        // screen.
        box.adjustSize();
        // With the screen's right edge at 1920 and a box 400 wide, a proposed left of 1700 becomes
        // 1520.
        const int left = int(std::min(p.Left, screen.Right() - box.width())),
                  top = int(std::min(p.Top, screen.Bottom() - box.height()));
        // The left and top limits are applied last, so a box larger than the screen keeps its
        // upper left corner in view.
        box.move(std::max(left, int(screen.Left)), std::max(top, int(screen.Top)));
    } else {
        // The system's place: the middle of the screen (a window manager
        // left to itself may put it into a corner).
        box.adjustSize();
        Form_Center(&box);
    }
    Run_Modal(box);
    QAbstractButton* clicked = box.clickedButton();
    // Every button of the set was added to the box, so none looked up here is null and a null
    // clicked matches nothing.
    for (const auto& b : set.buttons)
        if (clicked == box.button(b.first)) return b.second;
    // Closed without a button (Esc): the cancelling button, else the only one.
    for (Box_Answer a : {Box_Answer::Cancel, Box_Answer::No})
        for (const auto& b : set.buttons)
            if (b.second == a) return a;
    return set.buttons.front().second;
}
