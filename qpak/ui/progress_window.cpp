// The window variants of qpak: QPAK_Compress and QPAK_Expand with a small
// progress dialog (caption, bar, kilobytes done and a cancel button) that keeps
// the caller's Qt application responsive while the work runs.

#include "qpak/qpak.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QWindow>

#include <algorithm>

namespace {

// Sent to the dialog when the progress it shows has changed.
constexpr QEvent::Type kProgressEvent = static_cast<QEvent::Type>(1124);

// The application's events are processed this often while the work runs
// (milliseconds): often enough for a responsive window and a prompt cancel,
// seldom enough that repainting costs little.
constexpr qint64 kPumpInterval = 15;

// Dialog size and control places in dialog units (a quarter of the average
// character width across, an eighth of the character height down).
constexpr int kDialogWidth = 195;
constexpr int kDialogHeight = 57;

// The bar area: filled from the left in the highlight colour up to the part done.
class Progress_Bar : public QFrame {
public:
    explicit Progress_Bar(QWidget* parent) : QFrame(parent) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setObjectName("qpak_progress_bar");
    }

    void Set_Progress(int32_t done, int32_t total) {
        done_ = done;
        total_ = total;
        update();
    }

    int32_t Done() const { return done_; }

protected:
    void paintEvent(QPaintEvent* e) override {
        QFrame::paintEvent(e);
        if (total_ <= 0) return;
        const QRect r = contentsRect();
        const int64_t edge = r.left() + static_cast<int64_t>(done_) * r.width() / total_;
        const int x = static_cast<int>(std::min<int64_t>(edge, r.right() + 1));
        QPainter p(this);
        const QPalette& pal = palette();
        if (x > r.left())
            p.fillRect(QRect(r.left(), r.top(), x - r.left(), r.height()),
                       pal.color(QPalette::Active, QPalette::Highlight));
        if (x + 1 <= r.right())
            p.fillRect(QRect(x + 1, r.top(), r.right() - x, r.height()), pal.color(QPalette::Button));
    }

private:
    int32_t done_ = 0;
    int32_t total_ = 0;
};

class Progress_Dialog : public QDialog {
public:
    explicit Progress_Dialog(QPAK_CWINDOW* block) : block_(block) {
        setObjectName("qpak_progress_dialog");
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
        QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
        f.setPointSize(9);
        setFont(f);
        const QFontMetrics fm(font());
        const double ux =
            fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52.0 / 4.0;
        const double uy = fm.height() / 8.0;
        auto place = [&](QWidget* w, int x, int y, int cx, int cy) {
            w->setGeometry(qRound(x * ux), qRound(y * uy), qRound(cx * ux), qRound(cy * uy));
        };
        setFixedSize(qRound(kDialogWidth * ux), qRound(kDialogHeight * uy));

        auto* heading = new QLabel(QStringLiteral("進行状況 :"), this);
        heading->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        place(heading, 7, 7, 40, 8);
        bar_ = new Progress_Bar(this);
        place(bar_, 7, 18, 181, 13);
        kb_ = new QLabel(this);
        kb_->setObjectName("qpak_progress_kb");
        kb_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        place(kb_, 116, 37, 72, 8);
        cancel_ = new QPushButton(QStringLiteral("中断"), this);
        cancel_->setObjectName("qpak_progress_cancel");
        cancel_->setAutoDefault(false);
        place(cancel_, 79, 36, 35, 14);
        connect(cancel_, &QPushButton::clicked, this, [this] { block_->cancel |= QPAK_CANCEL_PRESSED; });

        setWindowTitle(
            QString::fromUtf8(block_->caption, static_cast<int>(qstrnlen(block_->caption, sizeof block_->caption))));
        Draw_Progress(0, block_->total);
        if (block_->flags & QPAK_FLAG_HIDE_CANCEL) cancel_->hide();
        pump_clock_.start();
    }

    // Shows done and total (nothing when the total is not positive).
    void Draw_Progress(int32_t done, int32_t total) {
        if (total <= 0) return;
        kb_->setText(QString::asprintf("%d/%d KB", done / 1024, total / 1024));
        bar_->Set_Progress(done, total);
    }

    // Processes the application's pending events (among them the repaint of
    // a changed progress) once some time has passed since the last time.
    void Pump() {
        if (pump_clock_.elapsed() < kPumpInterval) return;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        pump_clock_.restart();
    }

protected:
    bool event(QEvent* e) override {
        if (e->type() == kProgressEvent) {
            Draw_Progress(block_->done, block_->total);
            return true;
        }
        return QDialog::event(e);
    }

private:
    QPAK_CWINDOW* block_;
    Progress_Bar* bar_ = nullptr;
    QLabel* kb_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QElapsedTimer pump_clock_;
};

// The progress callback of the window variants; user is the parameter block.
int32_t Window_Progress(int32_t done, int32_t total, void* user) {
    auto* block = static_cast<QPAK_CWINDOW*>(user);
    block->done = done;
    block->total = total;
    const int32_t permille = total > 0 ? static_cast<int32_t>(static_cast<int64_t>(done) * 1000 / total) : 1000;
    auto* dialog = static_cast<Progress_Dialog*>(block->dialog);
    const bool changed = permille != block->permille;
    if (changed) {
        block->permille = permille;
        QEvent redraw(kProgressEvent);
        QCoreApplication::sendEvent(dialog, &redraw);
    }
    dialog->Pump();
    return (block->cancel & QPAK_CANCEL_PRESSED) ? QPAK_ERR_CANCEL : QPAK_OK;
}

// The frame of the owner's window: once on the screen, as its platform
// window has it.  The widget keeps the frame margins Qt learnt at the
// window's last move or resize, which the window manager may have changed
// since (a frame finished late, the decorations taken off).
QRect Owner_Frame(const QWidget* owner) {
    const QWindow* h = owner->windowHandle();
    const bool on_screen = owner->isVisible() && h && h->isVisible() && h->isExposed();
    return on_screen ? h->frameGeometry() : owner->frameGeometry();
}

// Shows the dialog centred over the owner's window (or the screen), runs op
// with the window callback, and takes the dialog down again.  The dialog
// starts out showing 0 of total bytes.  The owner is re-enabled before the
// dialog goes when restore_first is set, after it otherwise.
template <typename Op> int32_t Run_With_Window(QPAK_CWINDOW* block, int32_t total, bool restore_first, Op op) {
    if (block == nullptr || block->size != static_cast<int32_t>(sizeof(QPAK_CWINDOW))) return QPAK_ERR_PARAM;
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app == nullptr || QThread::currentThread() != app->thread()) return QPAK_ERR_WINDOW;
    block->done = 0;
    block->total = total;

    QPointer<QWidget> owner(static_cast<QWidget*>(block->owner));
    auto* dialog = new Progress_Dialog(block);
    block->dialog = dialog;
    QWidget* owner_window = owner ? owner->window() : nullptr;
    if (owner_window) {
        dialog->winId();
        if (dialog->windowHandle() && owner_window->windowHandle())
            dialog->windowHandle()->setTransientParent(owner_window->windowHandle());
    }
    QRect area;
    if (owner_window) {
        area = Owner_Frame(owner_window);
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    }
    if (area.isValid()) dialog->move(area.center() - dialog->rect().center());
    dialog->show();
    dialog->repaint();

    block->cancel = 0;
    block->permille = 0;
    const bool was_enabled = owner ? owner->isEnabled() : true;
    if (owner && (block->flags & QPAK_FLAG_DISABLE_OWNER)) owner->setEnabled(false);
    // Let the window system map the dialog before the work starts.
    QCoreApplication::processEvents(QEventLoop::AllEvents);

    const int32_t status = op(block);

    if (restore_first && owner) owner->setEnabled(was_enabled);
    block->dialog = nullptr;
    delete dialog;
    if (!restore_first && owner) owner->setEnabled(was_enabled);
    return status;
}

}  // namespace

extern "C" {

int32_t QPAK_CompressWindow(const void* source, int32_t source_length, void* destination, int32_t destination_capacity,
                            int32_t* out_length, QPAK_CWINDOW* block) {
    return Run_With_Window(block, source_length, true, [&](QPAK_CWINDOW* b) {
        return QPAK_Compress(source, source_length, destination, destination_capacity, out_length, Window_Progress, b);
    });
}

int32_t QPAK_ExpandWindow(const void* stream, int32_t stream_length, void* destination, QPAK_CWINDOW* block) {
    const int32_t total = stream != nullptr && stream_length >= 4 ? QPAK_GetExpandSize(stream) : 0;
    return Run_With_Window(block, total, false, [&](QPAK_CWINDOW* b) {
        return QPAK_Expand(stream, stream_length, destination, Window_Progress, b);
    });
}

}  // extern "C"
