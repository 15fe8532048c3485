/*
 * Shows a text, a list or a table in the one window that Instance() tracks, either modal or
 * modeless. An opener destroys the earlier window, makes a new one, leaves one of the three
 * content controls unhidden, fills it and ends in Show_Message_Window. From then on hidden flags
 * carry the state: the unhidden content control decides what Copy_Text returns, and a hidden
 * cmdCancel means the window is modeless. Cancel and the close box merely hide the window. It is
 * deleted after a modal run, by OK or copy when modeless, or by the next opener.
 */
#include "common/ui/message_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTreeWidget>
#include <array>

#include "common/twips.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/form_builder.h"
#include "common/ui/placement.h"
#include "nwGrid/ui/nw_grid.h"

namespace {

// The QPointer turns null by itself when the window is destroyed, be it by deleteLater or along
// with a parent dialog, so callers never see a dangling pointer.
QPointer<frmMessage>& Instance() {
    static QPointer<frmMessage> w;
    return w;
}

std::array<QWidget*, 3> Contents(const frmMessage& w) { return {w.txtMessage, w.ListMessage, w.Grid}; }

// Unloads the open window and loads a new one with the caption.
frmMessage& New_Window(const std::string& caption) {
    delete Instance().data();
    Instance() = new frmMessage;
    Instance()->setWindowTitle(QString::fromStdString(caption));
    return *Instance();
}

// Makes `content` the only visible one of the three content controls.
void Show_Only(frmMessage& w, QWidget* content) {
    // Sets the state of all three explicitly, because Copy_Text later asks isHidden(), which
    // reports this setting even while the window itself is not shown.
    for (QWidget* c : Contents(w)) c->setVisible(c == content);
}

// Line ends are first reduced to LF and then widened, so an existing CR LF does not become CR CR
// LF: "a\r\nb\nc" turns into "a\nb\nc" and then "a\r\nb\r\nc".
std::string To_CrLf(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QChar('\n'), QStringLiteral("\r\n"));
    return t.toStdString();
}

// Keeps the nesting the grid hands over and transposes nothing, although the same type also serves
// data_, whose outer index is the row.
Message_List_Rows Area(const QList<QStringList>& columns) {
    Message_List_Rows area;
    area.reserve(std::size_t(columns.size()));
    for (const QStringList& column : columns) {
        std::vector<std::string>& out = area.emplace_back();
        out.reserve(std::size_t(column.size()));
        for (const QString& text : column) out.push_back(text.toStdString());
    }
    return area;
}

constexpr double Content_Left = 120, Content_Top = 240;

// The grid draws a cell's text 2 px inside it and cuts a text that does not
// leave 4 px: a column is a text's width and this much wide.
constexpr int Grid_Cell_Padding = 6;

}  // namespace

frmMessage::frmMessage(QWidget* parent) : QDialog(parent) {
    setObjectName("frmMessage");
    setWindowTitle("Message");
    // Closing must not destroy the window: after a modal run Show_Message_Window still reads its
    // text and then deletes it itself.
    setAttribute(Qt::WA_DeleteOnClose, false);
    txtMessage = new QPlainTextEdit(this);
    txtMessage->setObjectName("txtMessage");
    txtMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ListMessage = new QTreeWidget(this);
    ListMessage->setObjectName("ListMessage");
    ListMessage->setRootIsDecorated(false);
    ListMessage->setSortingEnabled(false);
    ListMessage->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListMessage->header()->setSectionsClickable(true);
    ListMessage->header()->setStretchLastSection(false);
    Grid = new nwGrid(this);
    Grid->setObjectName("nwGrid");
    for (QWidget* w : Contents(*this)) Place_Twips(w, Content_Left, Content_Top, 5175, 3255);
    auto button = [this](const char* name, const char* caption, double left) {
        auto* b = Put<QPushButton>(this, name, QString::fromUtf8(caption), left, 3720, 855, 375);
        // Buttons in a QDialog are auto-default unless told otherwise, and one of them would then
        // take Enter even after Show_Message_Window has removed the default from OK.
        b->setAutoDefault(false);
        return b;
    };
    cmdCopy = button("cmdCopy", "コピー", 1560);
    cmdOK = button("cmdOK", "OK", 2880);
    cmdCancel = button("cmdCancel", "ｷｬﾝｾﾙ", 4200);
    cmdOK->setDefault(true);
    Size_Twips(this, 5580, 4170);
    // Comes after the sizing because the place is worked out from the window's size.
    Form_Position_at_Cursor(this, -1);

    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (!Modal_Form()) {
            // This runs inside the button's own click, so the deletion is left to the event loop
            // and the window is hidden at once.
            deleteLater();
            hide();
            return;
        }
        done(Accepted);
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        done(Rejected);
    });
    connect(cmdCopy, &QPushButton::clicked, this, [this] {
        QClipboard* c = QApplication::clipboard();
        c->clear();
        c->setText(QString::fromStdString(Copy_Text()));
        // Copying also closes a modeless window, while a modal one stays open for OK or Cancel.
        if (!Modal_Form()) {
            deleteLater();
            hide();
        }
    });
    connect(ListMessage->header(), &QHeaderView::sectionClicked, this, [this](int c) { Sort_By(c); });
    txtMessage->installEventFilter(this);
}

bool frmMessage::eventFilter(QObject* watched, QEvent* e) {
    // While OK is the default button (a text shown, not edited), Enter in
    // the text box presses it, as in every other window, instead of putting
    // a line break into the text.
    if (watched == txtMessage && e->type() == QEvent::KeyPress && cmdOK->isDefault()) {
        const auto* key = static_cast<QKeyEvent*>(e);
        // Enter on the numeric keypad carries the keypad modifier, which is deliberately absent
        // from this test; with Shift, Ctrl or Alt the key goes on to the text box.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
            cmdOK->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// Uses isHidden() rather than isVisible(), so the answer does not depend on the window being
// shown. A new window counts as modal until Show_Message_Window hides the button.
bool frmMessage::Modal_Form() const { return !cmdCancel->isHidden(); }

void frmMessage::Set_Text(const std::string& text) {
    QString t = QString::fromStdString(text);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    txtMessage->setPlainText(t);
}

// Undoes the conversion of Set_Text, except that a text given with bare LF line ends comes back
// with CR LF.
std::string frmMessage::Text() const { return To_CrLf(txtMessage->toPlainText()); }

void frmMessage::Fill_List(const std::vector<Message_List_Header_Data>& header, const Message_List_Rows& rows) {
    header_ = header;
    data_ = rows;
    QStringList labels;
    // Runs over the window's own copy, so resetting Sort_Order leaves the caller's headings alone.
    for (Message_List_Header_Data& h : header_) {
        labels << QString::fromStdString(h.Caption);
        h.Sort_Order = -1;
    }
    ListMessage->clear();
    ListMessage->setColumnCount(int(header_.size()));
    ListMessage->setHeaderLabels(labels);
    for (std::size_t c = 0; c < header_.size(); ++c) {
        // The first column stays left-aligned even when numeric. Show_Rows applies the same test
        // to the cells, so the two must change together.
        const bool right = header_[c].Numeric_Flag && c != 0;
        ListMessage->headerItem()->setTextAlignment(int(c),
                                                    (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    // Display starts in the given order, {0, 1, 2} for three rows. With {2, 0, 1} the top line
    // would show data_[2].
    order_.resize(data_.size());
    for (std::size_t r = 0; r < data_.size(); ++r) order_[r] = int32_t(r);
    Show_Rows();
    // Needs the rows in place to measure them, and comes before Show_Message_List adds up the
    // widths. Sorting does not repeat it, so widths the user has dragged survive.
    for (int c = 0; c < ListMessage->columnCount(); ++c) ListMessage->resizeColumnToContents(c);
}

void frmMessage::Fill_Grid(const std::string& caption, const std::string& table) {
    const Message_Grid_Table t = Split_Message_Grid_Table(table);
    const int32_t columns = std::max(t.Columns, 1), rows = std::max(int32_t(t.Rows.size()), 1);
    Grid->Clear();
    Grid->AddLayer(QString::fromStdString(caption), 0, columns, rows, 1, 1, 1, 1, false, false, false, false, false,
                   false, false);
    for (int32_t x = 0; x < columns; ++x) Grid->GridAlligntment(0, x, -1);
    for (std::size_t r = 0; r < t.Rows.size(); ++r)
        for (std::size_t c = 0; c < t.Rows[r].size(); ++c)
            if (!t.Rows[r][c].empty()) Grid->GridData(0, int32_t(c), int32_t(r), QString::fromStdString(t.Rows[r][c]));
    // Every column as wide as its longest text (titles and values with
    // their units), and the row numbers' column as wide as the last number.
    const QWidget* surface = Grid->findChild<QWidget*>(QStringLiteral("picGrid"));
    // Measures in the font of the picGrid child where there is one, since the grid's own font may
    // differ and give widths that cut the text.
    const QFontMetrics fm(surface ? surface->font() : Grid->font());
    // A cell with several lines needs only its longest one: "ab\r\nabcd" takes the width of "abcd"
    // plus 6 pixels.
    auto room = [&fm](const QString& text) {
        int widest = 0;
        for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
            widest = std::max(widest, fm.horizontalAdvance(line));
        return widest + Grid_Cell_Padding;
    };
    for (int32_t x = 0; x < columns; ++x) {
        // Starts from the present width, so a column can only grow: at 60 pixels it stays 60 for a
        // text of 40 and becomes 106 for one of 100.
        int need = Grid->GridWidth(0, x);
        for (int32_t y = 0; y < rows; ++y) need = std::max(need, room(Grid->GridData(0, x, y)));
        Grid->GridWidth(0, x, need);
    }
    Grid->FixedXSWidth(0, 0, std::max(Grid->FixedXSWidth(0, 0), room(QString::number(rows))));
    Grid->Show();
}

int frmMessage::Grid_Width_Needed() const {
    // Without a layer there is no layer 0 to ask for sizes.
    if (Grid->LayerMax() == 0) return 0;
    int w = 0;
    for (int32_t x = 0; x < Grid->FixedXsNum(0); ++x) w += Grid->FixedXSWidth(0, x);
    for (int32_t x = 0; x < Grid->Xsize(0); ++x) w += Grid->GridWidth(0, x);
    // The vertical scroll bar and the frame around the cells.
    return w + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
}

// Rebuilds every item from data_ in the sequence of order_, so a selection is lost when the list
// is sorted. The tree takes ownership of the items.
void frmMessage::Show_Rows() {
    ListMessage->clear();
    QList<QTreeWidgetItem*> items;
    for (int32_t r : order_) {
        auto* item = new QTreeWidgetItem;
        for (std::size_t c = 0; c < header_.size(); ++c) {
            item->setText(int(c), QString::fromStdString(Message_List_Cell(data_, std::size_t(r), c)));
            if (header_[c].Numeric_Flag && c != 0) item->setTextAlignment(int(c), Qt::AlignRight | Qt::AlignVCenter);
        }
        items << item;
    }
    ListMessage->addTopLevelItems(items);
}

void frmMessage::Sort_By(int column) {
    // Worked out from data_, not from the order now on display, which is simply replaced.
    order_ = Sort_Message_List(header_, data_, column);
    Show_Rows();
}

std::string frmMessage::Copy_Text() const {
    if (!txtMessage->isHidden()) return Text();
    if (!ListMessage->isHidden()) return Message_List_Copy_Text(windowTitle().toStdString(), header_, data_, order_);
    if (!Grid->isHidden() && Grid->LayerMax() > 0) {
        Message_Grid_Areas g;
        g.FixedXsNum = Grid->FixedXsNum(0);
        g.FixedYsNum = Grid->FixedYsNum(0);
        g.Xsize = Grid->Xsize(0);
        g.Ysize = Grid->Ysize(0);
        g.FixedXS = Area(Grid->GetFixedXSDataAlley(0));
        g.FixedYS = Area(Grid->GetFixedYSDataAlley(0));
        g.Grid = Area(Grid->GetGridDataAlley(0));
        return Message_Grid_Copy_Text(g);
    }
    return {};
}

void frmMessage::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    if (isMinimized()) return;
    // The text box's position is never changed here and serves as the margin for all three
    // controls. At 15 twips per pixel m is 8 and t is 16, so a 372 x 278 window gives a content
    // area of 356 x 198 with the buttons at y = 230.
    const int m = txtMessage->x(), t = txtMessage->y();
    const int W = std::max(width() - 2 * m, 0), H = std::max(height() - 5 * t, 0);
    txtMessage->resize(W, H);
    ListMessage->resize(W, H);
    Grid->resize(W, H);
    const int copy_left = width() - TwipsX(4000);
    cmdCopy->move(copy_left, 2 * t + H);
    cmdOK->move(copy_left + TwipsX(1160), 2 * t + H);
    cmdCancel->move(copy_left + 2 * TwipsX(1160), 2 * t + H);
}

void frmMessage::closeEvent(QCloseEvent* e) {
    // The close box acts as Cancel: the window is hidden, not unloaded.
    e->ignore();
    // click() works on a hidden button too, so a modeless window also ends in done(Rejected). It
    // then stays in Instance(), hidden, until the next opener deletes it.
    cmdCancel->click();
}

// Escape arrives here. The button's handler calls done() and not reject(), so this does not
// recurse.
void frmMessage::reject() { cmdCancel->click(); }

frmMessage* Message_Window() { return Instance(); }

std::string Show_Message(const std::string& text, const std::string& caption, bool edit) {
    frmMessage& w = New_Window(caption);
    Show_Only(w, w.txtMessage);
    w.txtMessage->setReadOnly(false);
    w.Set_Text(edit ? text : caption + "\r\n\r\n" + text);
    return Show_Message_Window(edit);
}

std::string Show_Message_List(const std::string& caption, bool modal) {
    frmMessage& w = New_Window(caption);
    Show_Only(w, w.ListMessage);
    w.Fill_List(Message_List_Header, Message_List_Data);
    int first_row = 0;
    for (int c = 0; c < w.ListMessage->columnCount(); ++c) first_row += w.ListMessage->columnWidth(c);
    const Screen_Area screen = Available_Screen_Area(w.geometry().center());
    // With columns of 700 pixels in all, a screen 1920 wide and x() = 8, this is min(700, 960) +
    // 64 = 764.
    const int width = std::min(first_row, int(screen.Width / 2)) + 8 * w.ListMessage->x();
    // Never narrower than its design width, so that its buttons stay in view.
    w.resize(std::max(width, TwipsX(5580)), w.height());
    return Show_Message_Window(modal);
}

std::string Show_Message_Grid(const std::string& caption, const std::string& table, bool modal) {
    frmMessage& w = New_Window(caption);
    Show_Only(w, w.Grid);
    w.Fill_Grid(caption, table);
    // As wide as its columns (at most half the screen), never narrower than
    // its design width.
    const Screen_Area screen = Available_Screen_Area(w.geometry().center());
    // With 351 pixels needed, a screen 1920 wide and x() = 8, this gives 367; at 15 twips per
    // pixel the design width of 372 then wins.
    const int width = std::min(w.Grid_Width_Needed(), int(screen.Width / 2)) + 2 * w.Grid->x();
    w.resize(std::max(width, TwipsX(5580)), w.height());
    return Show_Message_Window(modal);
}

std::string Show_Message_Window(bool modal) {
    frmMessage* w = Instance();
    if (!w) return {};
    if (modal) {
        w->cmdCancel->show();
        // Without a default button the event filter lets Enter through, so it breaks the line in
        // the text being edited.
        w->cmdOK->setDefault(false);
        // Taken before the user can type, as the answer for Cancel. For a list or grid the text
        // box was never filled, so the result is empty either way.
        const std::string before = w->Text();
        const bool confirmed = Run_Modal(*w) == QDialog::Accepted;
        std::string result;
        // Another opener may have replaced the window while the modal loop ran; w is then gone and
        // must not be touched, and the result stays empty.
        if (Instance() == w) {
            result = confirmed ? w->Text() : before;
            delete w;
        }
        return result;
    }
    // Shown from a modal dialog (a result of the cross tabulation, say), the
    // window belongs to that dialog, so that it takes input while the dialog
    // is open; when the dialog closes it stands on its own again.
    QWidget* owner = QApplication::activeModalWidget();
    if (owner && owner != w && !owner->isAncestorOf(w)) {
        // Read before setParent, which replaces the flags; Qt::Window is added so that the window
        // stays top-level instead of being embedded in the dialog.
        const Qt::WindowFlags flags = w->windowFlags();
        w->setParent(owner, flags | Qt::Window);
        if (auto* dialog = qobject_cast<QDialog*>(owner))
            QObject::connect(dialog, &QDialog::finished, w, [w, flags] {
                // Must be read first, because setParent hides the window. With w as the
                // connection's context, nothing runs if the window has been deleted by then.
                const bool shown = w->isVisible();
                w->setParent(nullptr, flags | Qt::Window);
                if (shown) w->show();
            });
    }
    // Changing a window flag hides a visible window, so this comes before show(). Hiding cmdCancel
    // is what makes Modal_Form() false for the button handlers.
    w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    w->cmdCancel->hide();
    w->show();
    w->raise();
    w->activateWindow();
    return {};
}
