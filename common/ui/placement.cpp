#include "common/ui/placement.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputMethod>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPointer>
#include <QRadioButton>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>
#include <QWindow>
#include <memory>
#include <optional>

#include "common/twips.h"
#include "common/ui/file_dialog.h"

void Init_Twips_Per_Pixel() {
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        Twips_Per_Pixel_X = Twips_Per_Pixel_for_Dpi(s->logicalDotsPerInchX());
        Twips_Per_Pixel_Y = Twips_Per_Pixel_for_Dpi(s->logicalDotsPerInchY());
    }
}

void Place_Twips(QWidget* w, double left, double top, double width, double height) {
    w->setGeometry(TwipsX(left), TwipsY(top), TwipsX(width), TwipsY(height));
}

void Size_Twips(QWidget* w, double width, double height) { w->resize(TwipsX(width), TwipsY(height)); }

Screen_Area Available_Screen_Area(const QPoint& point) {
    QScreen* s = QGuiApplication::screenAt(point);
    if (!s) s = QGuiApplication::primaryScreen();
    if (!s) return {0, 0, 1024, 768};
    const QRect r = s->availableGeometry();
    return {double(r.left()), double(r.top()), double(r.width()), double(r.height())};
}

void Form_Position_at_Cursor(QWidget* form, int16_t centre) {
    // A window never sized takes its size from its layout at its first show:
    // take it now, so that it is placed by the size it will have.
    if (!form->isVisible() && !form->testAttribute(Qt::WA_Resized)) form->adjustSize();
    const QPoint cursor = QCursor::pos();
    const QSize size = form->frameGeometry().size();
    const Window_Place p = Form_Place_at_Cursor(cursor.x(), cursor.y(), size.width(), size.height(), centre == -1,
                                                Available_Screen_Area(cursor));
    form->move(int(p.Left), int(p.Top));
}

void Form_Center(QWidget* form) {
    const QSize size = form->frameGeometry().size();
    const Window_Place p =
        Form_Place_Center(size.width(), size.height(), Available_Screen_Area(form->geometry().center()));
    form->move(int(p.Left), int(p.Top));
}

void Keep_Window_On_Screen(QWidget* window) {
    const QRect f = window->frameGeometry();
    const Window_Place p =
        Keep_Frame_On_Screen(f.left(), f.top(), f.width(), f.height(), Available_Screen_Area(f.center()));
    if (QPoint(int(p.Left), int(p.Top)) != f.topLeft()) window->move(int(p.Left), int(p.Top));
}

namespace {

// Watches a window from its show until the window manager has framed it,
// then puts the frame where it was asked for.  A window manager frames a
// window after it was mapped, so the frame counts only once the window is
// exposed; a frame Qt knows earlier is one of a former opening.  The
// placer stays until it has seen the frame there (a manager may place the
// window once more as it maps it), moving it at most a few times; gone
// when the window hides.
class Frame_Placer : public QObject {
public:
    Frame_Placer(QWidget* window, QPoint wanted) : QObject(window), window_(window), wanted_(wanted) {
        setObjectName(Name);
        window->installEventFilter(this);
        Watch_Handle();
        // The frame's extents may reach Qt after the window's last move,
        // resize and expose events (a loaded machine orders them so), and
        // no event tells of them: the placer also looks again a while.
        poll_.setInterval(Poll_Interval_ms);
        connect(&poll_, &QTimer::timeout, this, [this] {
            if (++polls_ > Most_Polls) return poll_.stop();
            Check();
        });
        poll_.start();
    }
    static constexpr const char* Name = "zv_frame_placer";
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == window_ && e->type() == QEvent::Hide) {
            Stop();
        } else if (o == window_ && e->type() == QEvent::Show) {
            Watch_Handle();
            polls_ = 0;
            poll_.start();
        } else if (e->type() == QEvent::Move || e->type() == QEvent::Resize || e->type() == QEvent::Expose) {
            Check();
        }
        return false;
    }
    // Moves the window once it is framed and its frame is not there yet.
    void Check() {
        if (!handle_ || !window_->isVisible() || !handle_->isExposed()) return;
        const QRect f = window_->frameGeometry();
        if (f == window_->geometry()) return;  // not framed yet
        // Framed: where the frame was asked for, on the screen.
        const Window_Place p =
            Keep_Frame_On_Screen(wanted_.x(), wanted_.y(), f.width(), f.height(), Available_Screen_Area(f.center()));
        const QPoint place(int(p.Left), int(p.Top));
        if (place == f.topLeft() || moves_ == Most_Moves) return Stop();
        ++moves_;
        window_->move(place);
    }

private:
    void Watch_Handle() {
        QWindow* h = window_->windowHandle();
        if (!h || h == handle_) return;
        if (handle_) handle_->removeEventFilter(this);
        handle_ = h;
        h->installEventFilter(this);
    }
    void Stop() {
        poll_.stop();
        window_->removeEventFilter(this);
        if (handle_) handle_->removeEventFilter(this);
        handle_ = nullptr;
        deleteLater();
    }
    static constexpr int Most_Moves = 3;
    // Looked at again every 25 ms for five seconds after each show.
    static constexpr int Poll_Interval_ms = 25;
    static constexpr int Most_Polls = 200;
    QTimer poll_{this};
    int polls_ = 0;
    QWidget* window_;
    QPoint wanted_;
    QPointer<QWindow> handle_;
    int moves_ = 0;
};

}  // namespace

void Place_Frame_Once_Framed(QWidget* window, QPoint frame_top_left) {
    // A place asked for before the frame came replaces the one before it.
    for (QObject* old : window->findChildren<QObject*>(QString::fromLatin1(Frame_Placer::Name), Qt::FindDirectChildrenOnly)) {
        window->removeEventFilter(old);
        if (QWindow* h = window->windowHandle()) h->removeEventFilter(old);
        old->setObjectName(QString());
        old->deleteLater();
    }
    window->move(frame_top_left);
    Keep_Window_On_Screen(window);
    // A window shown and framed is there at once; any other is placed once
    // the manager has framed it.
    (new Frame_Placer(window, window->frameGeometry().topLeft()))->Check();
}

namespace {

// Puts a window's frame at each opening where it was when the window
// closed, or where it was put since.
class Frame_Keeper : public QObject {
public:
    explicit Frame_Keeper(QWidget* window) : QObject(window), window_(window) {
        setObjectName(Name);
        window->installEventFilter(this);
    }
    static constexpr const char* Name = "zv_frame_keeper";
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o != window_ || e->spontaneous()) return false;
        if (e->type() == QEvent::Hide) {
            // Known only once framed; a dialog that Qt centres at every
            // opening (not moved on purpose) goes back there.
            if (window_->frameGeometry() != window_->geometry()) closed_at_ = window_->pos();
        } else if (e->type() == QEvent::Show) {
            const bool moved = window_->testAttribute(Qt::WA_Moved);
            Place_Frame_Once_Framed(window_, !moved && closed_at_ ? *closed_at_ : window_->pos());
        }
        return false;
    }

private:
    QWidget* window_;
    std::optional<QPoint> closed_at_;
};

}  // namespace

void Keep_Frame_Between_Openings(QWidget* window) {
    if (!window->findChild<QObject*>(QString::fromLatin1(Frame_Keeper::Name), Qt::FindDirectChildrenOnly))
        new Frame_Keeper(window);
}

void Place_Beside_Window(QWidget* window, const QWidget* other) {
    const QRect o = other->frameGeometry();
    // A window not shown yet has no frame: it will get one like the other's.
    const QSize size = window->isVisible() ? window->frameGeometry().size()
                                           : window->size() + (o.size() - other->size());
    const Window_Place p = Frame_Place_Beside({double(o.left()), double(o.top()), double(o.width()), double(o.height())},
                                              size.width(), size.height(), Available_Screen_Area(o.center()));
    window->move(int(p.Left), int(p.Top));
}

void Place_Panel_Beside_Item(QWidget* panel, const QRect& item, const QWidget* keep_clear) {
    QRect frame = panel->frameGeometry();
    if (!panel->isVisible()) {
        // No frame yet: the owner's frame margins stand for it.
        const QWidget* owner = panel->parentWidget() ? panel->parentWidget()->window() : nullptr;
        const QSize margins = owner ? owner->frameGeometry().size() - owner->size() : QSize();
        frame = QRect(panel->pos(), panel->size() + margins);
    }
    QRect strip;
    if (keep_clear && keep_clear->isVisible()) strip = QRect(keep_clear->mapToGlobal(QPoint(0, 0)), keep_clear->size());
    auto area = [](const QRect& r) { return Screen_Area{double(r.left()), double(r.top()), double(r.width()), double(r.height())}; };
    const Window_Place p =
        Panel_Place_Beside_Item(area(frame), area(item), area(strip), Available_Screen_Area(item.center()));
    if (QPoint(int(p.Left), int(p.Top)) != frame.topLeft()) panel->move(int(p.Left), int(p.Top));
}

void Set_Window_ZOrder(QWidget* form, int32_t mode) {
    const bool visible = form->isVisible();
    switch (Z_Order_from_Mode(mode)) {
    case Z_Order::Topmost:
    case Z_Order::Not_Topmost: {
        const bool on = Z_Order_from_Mode(mode) == Z_Order::Topmost;
        if (form->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != on) {
            form->setWindowFlag(Qt::WindowStaysOnTopHint, on);
            if (visible) form->show();  // changing the flag hides the window
        }
        if (visible) form->raise();
        break;
    }
    case Z_Order::Top:
        form->raise();
        form->activateWindow();
        break;
    case Z_Order::Bottom: form->lower(); break;
    }
}

void Set_Combo_DropWidth(QComboBox* combo) {
    const QFontMetrics fm(combo->font());
    std::vector<int32_t> widths;
    for (int i = 0; i < combo->count(); ++i) widths.push_back(fm.horizontalAdvance(combo->itemText(i)));
    combo->view()->setMinimumWidth(Combo_Drop_Width(combo->width(), widths));
}

void Set_Combo_ListCount(QComboBox* combo, int32_t count) {
    if (count > 0) combo->setMaxVisibleItems(count);
}

void Set_ListIndex_After_Delete(QListWidget* list, int32_t removed) {
    const int32_t i = ListIndex_After_Delete(removed, list->count());
    if (i >= 0) list->setCurrentRow(i);
}

void Set_IME_Mode(QWidget* box, int32_t mode) {
    box->setAttribute(Qt::WA_InputMethodEnabled, true);
    Qt::InputMethodHints hints = box->inputMethodHints() & ~Qt::InputMethodHints(Qt::ImhPreferLatin);
    if (mode == 2) hints |= Qt::ImhPreferLatin;
    if (hints == box->inputMethodHints()) return;
    box->setInputMethodHints(hints);
    if (box->hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImHints);
}

int32_t Get_IME_Mode(const QWidget* box) { return box->inputMethodHints().testFlag(Qt::ImhPreferLatin) ? 2 : 1; }

void List_Select_All(QListWidget* list, bool value) {
    // Hidden while the selection changes, so it repaints once; a list not
    // shown yet is left as it is, else it would stay hidden when its window
    // opens.
    const bool shown = list->isVisible();
    if (shown) list->setVisible(false);
    for (int i = list->count() - 1; i >= 0; --i) list->item(i)->setSelected(value);
    if (shown) list->setVisible(true);
}

std::vector<bool> Get_List_Selected(const QListWidget* list) {
    std::vector<bool> flags;
    for (int i = 0; i < list->count(); ++i) flags.push_back(list->item(i)->isSelected());
    if (flags.empty()) flags.push_back(false);
    return flags;
}

void On_Entry_Selection(QListWidget* list, std::function<void(QListWidgetItem*, bool)> changed) {
    auto inside = std::make_shared<bool>(false);
    QObject::connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, list,
                     [list, changed = std::move(changed), inside](const QItemSelection& on, const QItemSelection& off) {
                         if (*inside) return;
                         *inside = true;
                         for (const auto& [indexes, selected] : {std::pair{off.indexes(), false}, {on.indexes(), true}})
                             for (const QModelIndex& i : indexes)
                                 if (QListWidgetItem* e = list->item(i.row())) changed(e, selected);
                         *inside = false;
                     });
}

std::vector<bool> Get_CheckBox_Values(const std::vector<QCheckBox*>& boxes) {
    std::vector<bool> flags;
    for (const QCheckBox* b : boxes) flags.push_back(b && b->checkState() == Qt::Checked);
    return flags;
}

int32_t Get_Option_Index(const std::vector<QRadioButton*>& options) {
    for (std::size_t i = 0; i < options.size(); ++i)
        if (Check_Control_Exists(options[i]) && options[i]->isChecked()) return int32_t(i);
    return -1;
}

int32_t Get_ListView_Selected(const QTreeWidget* list) {
    int32_t last = -1;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->isSelected()) last = i;
    return last;
}

void Set_Drag_Cursor(QWidget* control, const QPixmap& icon) {
    control->setCursor(icon.isNull() ? QCursor(Qt::DragMoveCursor) : QCursor(icon));
}

bool Select_File_to_Label(QWidget* owner, QLabel* label, const std::string& extension, const std::string& folder,
                          const std::string& title, int16_t save_flag) {
    const std::string filters = One_Extension_Filter_List(extension);
    std::string path, name;
    const bool chosen = save_flag == -1 ? Save_File_Dialog(owner, folder, title, filters, extension, path, name)
                                        : Open_File_Dialog(owner, folder, title, filters, path, name);
    if (!chosen) return false;
    if (path.find('.') == std::string::npos) path += "." + extension;
    label->setText(QString::fromStdString(name));
    label->setProperty("Tag", QString::fromStdString(path));
    return true;
}
