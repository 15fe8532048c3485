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
#include <QMargins>
#include <QPixmap>
#include <QPointer>
#include <QRadioButton>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#ifdef ZV_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

#include "common/twips.h"
#include "common/ui/file_dialog.h"
#include "common/ui/x11_atom.h"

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

namespace {

// True once the window is on the screen: its platform window shown (which
// follows the widget's show) and exposed.  Till then the platform window
// may still stand where the window was last shown.
bool On_Screen(const QWidget* window) {
    const QWindow* h = window->windowHandle();
    return window->isVisible() && h && h->isVisible() && h->isExposed();
}

// The frame of a top-level window: once on the screen, as the platform
// window has it (the widget keeps the extents Qt first learnt, which may
// be those of a frame not yet finished); else where Qt will put it.
QRect Window_Frame(const QWidget* window) {
    return On_Screen(window) ? window->windowHandle()->frameGeometry() : window->frameGeometry();
}

// Puts a window's frame at the point: a window on the screen goes by the
// margins of the platform's frame (QWidget::move would go by the widget's
// own).
void Move_Window_Frame(QWidget* window, QPoint frame_top_left) {
    if (On_Screen(window)) {
        const QMargins m = window->windowHandle()->frameMargins();
        window->setGeometry(QRect(frame_top_left + QPoint(m.left(), m.top()), window->size()));
    } else {
        window->move(frame_top_left);
    }
}

}  // namespace

void Form_Position_at_Cursor(QWidget* form, int16_t centre) {
    // A window never sized takes its size from its layout at its first show:
    // take it now, so that it is placed by the size it will have.
    if (!form->isVisible() && !form->testAttribute(Qt::WA_Resized)) form->adjustSize();
    const QPoint cursor = QCursor::pos();
    const QSize size = Window_Frame(form).size();
    const Window_Place p = Form_Place_at_Cursor(cursor.x(), cursor.y(), size.width(), size.height(), centre == -1,
                                                Available_Screen_Area(cursor));
    Move_Window_Frame(form, QPoint(int(p.Left), int(p.Top)));
}

void Form_Center(QWidget* form) {
    const QSize size = Window_Frame(form).size();
    const Window_Place p =
        Form_Place_Center(size.width(), size.height(), Available_Screen_Area(form->geometry().center()));
    Move_Window_Frame(form, QPoint(int(p.Left), int(p.Top)));
}

void Keep_Window_On_Screen(QWidget* window) {
    const QRect f = Window_Frame(window);
    const Window_Place p =
        Keep_Frame_On_Screen(f.left(), f.top(), f.width(), f.height(), Available_Screen_Area(f.center()));
    if (QPoint(int(p.Left), int(p.Top)) != f.topLeft()) Move_Window_Frame(window, QPoint(int(p.Left), int(p.Top)));
}

namespace {

// A window's frame as its window manager reports it: the frame's place and
// the margins it adds round the window's inside.
struct Reported_Frame {
    QRect Frame;
    QMargins Margins;
};

#ifdef ZV_HAVE_XCB
// On X11 a manager that offers _NET_FRAME_EXTENTS puts them on a window
// once it has framed it; Qt's own margins may be read before that, from
// the window tree of a frame not yet finished, and kept.  The window's
// place is the X server's.  Empty while not framed; no value at all where
// the manager offers no extents (the platform's frame stands then).
std::optional<std::optional<Reported_Frame>> X11_Frame(const QWindow* h, QString& seen) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return std::nullopt;
    xcb_connection_t* c = x11->connection();
    // The names are the connection's for its lifetime: asked once.
    static xcb_connection_t* named_on = nullptr;
    static xcb_atom_t extents = XCB_ATOM_NONE, supported = XCB_ATOM_NONE;
    if (named_on != c) {
        extents = X11_Atom("_NET_FRAME_EXTENTS");
        supported = X11_Atom("_NET_SUPPORTED");
        named_on = c;
    }
    // 32-bit values of a property of a window.
    auto values = [c](xcb_window_t w, xcb_atom_t property, xcb_atom_t type) {
        std::vector<uint32_t> v;
        xcb_get_property_reply_t* r =
            xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, 4096), nullptr);
        if (r && r->format == 32 && r->type == type) {
            const auto* d = static_cast<const uint32_t*>(xcb_get_property_value(r));
            v.assign(d, d + xcb_get_property_value_length(r) / 4);
        }
        std::free(r);
        return v;
    };
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen) return std::nullopt;
    const std::vector<uint32_t> offered = values(screen->root, supported, XCB_ATOM_ATOM);
    if (extents == XCB_ATOM_NONE || std::find(offered.begin(), offered.end(), extents) == offered.end())
        return std::nullopt;
    const auto window = xcb_window_t(h->winId());
    // Mapped by the manager, so framed at this opening (extents of a former
    // one may be left on the window).  Qt's exposure does not tell: a
    // window hidden under another is mapped and not exposed.
    xcb_get_window_attributes_reply_t* a =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(a);
    if (!viewable) {
        seen = QString("X window %1 not mapped yet").arg(window);
        return std::optional<Reported_Frame>();
    }
    const std::vector<uint32_t> e = values(window, extents, XCB_ATOM_CARDINAL);
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    xcb_translate_coordinates_reply_t* t =
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, screen->root, 0, 0), nullptr);
    std::optional<Reported_Frame> frame;
    if (e.size() == 4 && g && t) {
        // Device pixels to Qt's; the extents are left, right, top, bottom.
        const qreal ratio = h->devicePixelRatio() > 0 ? h->devicePixelRatio() : 1;
        auto px = [ratio](double v) { return int(std::lround(v / ratio)); };
        const QMargins m(px(e[0]), px(e[2]), px(e[1]), px(e[3]));
        const QRect inside(px(t->dst_x), px(t->dst_y), px(g->width), px(g->height));
        frame = Reported_Frame{inside.marginsAdded(m), m};
    } else {
        seen = QString("X window %1 mapped, %2 frame extents, %3 place")
                   .arg(window)
                   .arg(e.size())
                   .arg(g && t ? "a" : "no");
    }
    std::free(g);
    std::free(t);
    return frame;
}
#endif

// The frame of a shown window, or none while its manager has not framed
// it yet.  Without a manager's extents the platform window's frame stands
// once the window is exposed: a platform without a window manager
// (offscreen) knows it at once.
std::optional<Reported_Frame> Frame_As_Reported(const QWindow* h, QString& seen) {
#ifdef ZV_HAVE_XCB
    if (auto x11 = X11_Frame(h, seen)) return *x11;
#endif
    if (!h->isExposed()) {
        seen = "not exposed yet";
        return std::nullopt;
    }
    return Reported_Frame{h->frameGeometry(), h->frameMargins()};
}

// Watches a window from its show until the window manager has framed it,
// then puts the frame where it was asked for.  The frame counts only as the
// manager reports it, once the window is mapped at this opening (on X11)
// or exposed (elsewhere); the window's own idea of
// its frame (QWidget::frameGeometry) keeps the first extents Qt read, which
// may be those of a frame not yet finished.  The placer waits for each of
// its moves to be carried out before it looks again, and is gone once the
// frame is there, when the window hides, or after a minute shown.
class Frame_Placer : public QObject {
public:
    Frame_Placer(QWidget* window, QPoint wanted) : QObject(window), window_(window), wanted_(wanted) {
        setObjectName(Name);
        window->installEventFilter(this);
        Watch_Handle();
        // A manager's extents reach the window with no event of Qt's: the
        // placer also looks again a while (a loaded machine may take many
        // seconds to frame a window).
        poll_.setInterval(Poll_Interval_ms);
        connect(&poll_, &QTimer::timeout, this, [this] {
            if (++polls_ <= Most_Polls) return Check();
            // Shown a minute and never framed there: the placer gives up.
            poll_.stop();
            if (window_->isVisible()) Stop();
        });
        poll_.start();
    }
    static constexpr const char* Name = "zv_frame_placer";
    // What the placer saw at its last look, and how far it went.
    std::string Report() const {
        const QString asked = asked_ ? QString("(%1,%2)").arg(asked_->x()).arg(asked_->y()) : QString("nothing");
        return QString("%1; %2 looks, %3 moves, the last to %4, %5 waits for it, %6 polls")
            .arg(seen_.isEmpty() ? QString("no look yet") : seen_)
            .arg(looks_)
            .arg(moves_)
            .arg(asked)
            .arg(waits_)
            .arg(polls_)
            .toStdString();
    }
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
        ++looks_;
        if (!handle_ || window_->windowHandle() != handle_ || !window_->isVisible() || !handle_->isVisible()) {
            seen_ = "not shown";
            return;
        }
        const std::optional<Reported_Frame> f = Frame_As_Reported(handle_, seen_);
        if (!f) return;  // not framed yet
        // Framed: where the frame was asked for, on the screen.
        const QRect& r = f->Frame;
        const Window_Place p =
            Keep_Frame_On_Screen(wanted_.x(), wanted_.y(), r.width(), r.height(), Available_Screen_Area(r.center()));
        const QPoint place(int(p.Left), int(p.Top));
        seen_ = QString("framed at %1 (inside %2 as Qt has it), wanted at %3")
                    .arg(Text(r), Text(handle_->geometry()), Text(QRect(place, r.size())));
        if (place == r.topLeft()) return Stop();
        // The inside goes by the reported margins (QWidget::move would go by
        // the window's own idea of its frame), through the platform window,
        // whose place follows every answer of the manager (the widget's
        // keeps the place last asked for when the manager answers that the
        // window stays).  Asked for already and not carried out yet (the
        // platform has the window there, the server not yet): the placer
        // waits a while, then asks again.
        const QPoint inside = place + QPoint(f->Margins.left(), f->Margins.top());
        const QSize size = handle_->geometry().size();
        if (handle_->geometry().topLeft() == inside && ++waits_ < Most_Waits) return;
        // Asking again for the same place is no new move.
        if (!asked_ || *asked_ != place) {
            if (moves_ == Most_Moves) return Stop();
            ++moves_;
            asked_ = place;
        }
        waits_ = 0;
        // A place equal to the one the platform has is not sent again:
        // one pixel off first.
        if (handle_->geometry().topLeft() == inside) handle_->setGeometry(QRect(inside + QPoint(0, 1), size));
        handle_->setGeometry(QRect(inside, size));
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
        setObjectName(QString());
        poll_.stop();
        window_->removeEventFilter(this);
        if (handle_) handle_->removeEventFilter(this);
        handle_ = nullptr;
        deleteLater();
    }
    static constexpr int Most_Moves = 3;
    // Looks at a move asked for and not carried out before asking again.
    static constexpr int Most_Waits = 40;
    // Looked at again every 25 ms for a minute after each show.
    static constexpr int Poll_Interval_ms = 25;
    static constexpr int Most_Polls = 2400;
    QTimer poll_{this};
    int polls_ = 0;
    QWidget* window_;
    QPoint wanted_;
    QPointer<QWindow> handle_;
    int moves_ = 0;
    int waits_ = 0;
    std::optional<QPoint> asked_;  // the place last asked for
    int looks_ = 0;
    QString seen_;
    static QString Text(const QRect& r) {
        return QString("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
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
    Move_Window_Frame(window, frame_top_left);
    Keep_Window_On_Screen(window);
    // A window shown and framed is there at once; any other is placed once
    // the manager has framed it.
    (new Frame_Placer(window, Window_Frame(window).topLeft()))->Check();
}

bool Frame_Placement_Pending(const QWidget* window) {
    return window->findChild<QObject*>(QString::fromLatin1(Frame_Placer::Name), Qt::FindDirectChildrenOnly) != nullptr;
}

std::string Frame_Placement_Report(const QWidget* window) {
    const auto* placer = dynamic_cast<const Frame_Placer*>(
        window->findChild<QObject*>(QString::fromLatin1(Frame_Placer::Name), Qt::FindDirectChildrenOnly));
    return placer ? placer->Report() : std::string();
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
            // Known only once framed, and as the platform has the frame (the
            // window's own idea of it may be that of a frame not finished);
            // a dialog that Qt centres at every opening (not moved on
            // purpose) goes back there.
            const QWindow* h = window_->windowHandle();
            if (h && !h->frameMargins().isNull()) closed_at_ = h->frameGeometry().topLeft();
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
    const QRect o = Window_Frame(other);
    // A window not shown yet has no frame: it will get one like the other's.
    const QSize size = window->isVisible() ? Window_Frame(window).size() : window->size() + (o.size() - other->size());
    const Window_Place p = Frame_Place_Beside({double(o.left()), double(o.top()), double(o.width()), double(o.height())},
                                              size.width(), size.height(), Available_Screen_Area(o.center()));
    Move_Window_Frame(window, QPoint(int(p.Left), int(p.Top)));
}

void Place_Panel_Beside_Item(QWidget* panel, const QRect& item, const QWidget* keep_clear) {
    QRect frame = Window_Frame(panel);
    if (!panel->isVisible()) {
        // No frame yet: the owner's frame margins stand for it.
        const QWidget* owner = panel->parentWidget() ? panel->parentWidget()->window() : nullptr;
        const QSize margins = owner ? Window_Frame(owner).size() - owner->size() : QSize();
        frame = QRect(panel->pos(), panel->size() + margins);
    }
    QRect strip;
    if (keep_clear && keep_clear->isVisible()) strip = QRect(keep_clear->mapToGlobal(QPoint(0, 0)), keep_clear->size());
    auto area = [](const QRect& r) { return Screen_Area{double(r.left()), double(r.top()), double(r.width()), double(r.height())}; };
    const Window_Place p =
        Panel_Place_Beside_Item(area(frame), area(item), area(strip), Available_Screen_Area(item.center()));
    if (QPoint(int(p.Left), int(p.Top)) != frame.topLeft()) Move_Window_Frame(panel, QPoint(int(p.Left), int(p.Top)));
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
