// The window variants under the offscreen platform: the dialog appears with
// its texts while the work runs, the caller's events keep flowing, the cancel
// button stops the work, and the owner window is disabled and restored.
#include "common/ui/launchers.h"
#include "common/ui/testing/ui_testing.h"
#include "qpak/qpak.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstring>
#include <functional>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

bool In_X11_Child() { return qEnvironmentVariableIsSet("QPAK_X11_CHILD"); }

QApplication& App() {
    static int argc = 1;
    static char name[] = "qpak_window_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        // The X11 test's child runs where its parent put it.
        if (!In_X11_Child()) qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* a = new QApplication(argc, argv);
        Apply_UI_Font(*a);  // the program's font, so that texts are measured as shown
        return a;
    }();
    return *app;
}

// Noise with some structure: slow enough to pack that the dialog's events
// get a chance to run many times.
Bytes Sample(size_t n) {
    std::mt19937 rng(5);
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i % 97 < 40 ? rng() : i / 64);
    return b;
}

QDialog* Find_Dialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "qpak_progress_dialog" && w->isVisible()) return qobject_cast<QDialog*>(w);
    return nullptr;
}

// What the test saw of the dialog while the work ran.
struct Seen {
    bool dialog = false;
    QString title;
    QStringList labels;
    bool cancel_visible = false;
    bool owner_enabled = true;
    QString kb_first;
    QString kb_last;
    double bar_drawn = -1;  // share of the bar in the highlight colour at the last look
    double bar_done = -1;   // share of the work done then
    int ticks = 0;
    std::vector<std::string> cut;  // texts cut by their controls, as first seen
    QRect placed;                  // the dialog's place and size as first seen
};

// Runs op while a timer watches the dialog; when press_cancel is set the
// cancel button is clicked on the watcher's first sight of the dialog.
double bar_done_of(const QPAK_CWINDOW& block) { return static_cast<double>(block.done) / block.total; }

int32_t Watch(const std::function<int32_t()>& op, Seen& seen, QWidget* owner, bool press_cancel,
              const QPAK_CWINDOW* block = nullptr) {
    App();
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++seen.ticks;
        QDialog* d = Find_Dialog();
        if (!d) return;
        auto* kb = d->findChild<QLabel*>("qpak_progress_kb");
        if (seen.cut.empty()) seen.cut = Clipped_Texts(d);
        if (!seen.dialog) {
            seen.dialog = true;
            seen.title = d->windowTitle();
            seen.placed = QRect(d->pos(), d->size());
            for (QLabel* l : d->findChildren<QLabel*>()) seen.labels << l->text();
            auto* button = d->findChild<QPushButton*>("qpak_progress_cancel");
            seen.cancel_visible = button && button->isVisible();
            seen.owner_enabled = owner ? owner->isEnabled() : true;
            seen.kb_first = kb ? kb->text() : QString();
            if (press_cancel && button) button->click();
        }
        if (kb) seen.kb_last = kb->text();
        if (auto* bar = d->findChild<QFrame*>("qpak_progress_bar"); bar && block && block->total > 0) {
            const QImage image = bar->grab().toImage();
            const QRgb lit = bar->palette().color(QPalette::Active, QPalette::Highlight).rgb();
            const QRect inner = bar->contentsRect();
            int count = 0;
            for (int x = inner.left(); x <= inner.right(); ++x) count += image.pixel(x, inner.center().y()) == lit;
            seen.bar_drawn = static_cast<double>(count) / inner.width();
            seen.bar_done = static_cast<double>(bar_done_of(*block));
        }
    });
    timer.start();
    const int32_t rc = op();
    timer.stop();
    return rc;
}

TEST(QpakWindow, CompressShowsProgressAndMatchesPlainCompress) {
    App();
    QWidget owner;
    owner.show();
    const Bytes src = Sample(3 << 20);
    Bytes plain(src.size() * 2 + 5);
    int32_t plain_len = 0;
    ASSERT_EQ(QPAK_Compress(src.data(), static_cast<int32_t>(src.size()), plain.data(),
                            static_cast<int32_t>(plain.size()), &plain_len, nullptr, nullptr),
              QPAK_OK);

    QPAK_CWINDOW block;
    ASSERT_EQ(QPAK_InitCWindow(&block, sizeof block, &owner, QPAK_MODE_COMPRESS), QPAK_OK);
    Bytes dst(plain.size());
    int32_t len = 0;
    Seen seen;
    const int32_t rc = Watch(
        [&] {
            return QPAK_CompressWindow(src.data(), static_cast<int32_t>(src.size()), dst.data(),
                                       static_cast<int32_t>(dst.size()), &len, &block);
        },
        seen, &owner, false, &block);
    ASSERT_EQ(rc, QPAK_OK);
    EXPECT_EQ(len, plain_len);
    EXPECT_EQ(seen.cut, std::vector<std::string>{});
    // The bar was filled in proportion to the work done (to within the
    // progress steps not yet drawn at that moment).
    EXPECT_GT(seen.bar_done, 0.0);
    EXPECT_NEAR(seen.bar_drawn, seen.bar_done, 0.1);
    EXPECT_TRUE(std::equal(dst.begin(), dst.begin() + len, plain.begin()));
    EXPECT_TRUE(seen.dialog);
    EXPECT_GT(seen.ticks, 2);
    EXPECT_EQ(seen.title, QString::fromUtf8("データ圧縮中..."));
    EXPECT_TRUE(seen.labels.contains(QString::fromUtf8("進行状況 :")));
    EXPECT_TRUE(seen.cancel_visible);
    EXPECT_FALSE(seen.owner_enabled);
    EXPECT_TRUE(seen.kb_first.endsWith("/3072 KB")) << seen.kb_first.toStdString();
    EXPECT_NE(seen.kb_last, seen.kb_first);
    // Afterwards: owner enabled again, dialog gone, block holds the end.
    EXPECT_TRUE(owner.isEnabled());
    EXPECT_EQ(Find_Dialog(), nullptr);
    EXPECT_EQ(block.dialog, nullptr);
    EXPECT_EQ(block.done, 3 << 20);
    EXPECT_EQ(block.total, 3 << 20);
    EXPECT_EQ(block.permille, 1000);
    EXPECT_EQ(block.cancel, 0);
}

TEST(QpakWindow, CancelButtonStopsTheWork) {
    App();
    const Bytes src = Sample(3 << 20);
    Bytes dst(src.size() * 2 + 5);
    QPAK_CWINDOW block;
    ASSERT_EQ(QPAK_InitCWindow(&block, sizeof block, nullptr, QPAK_MODE_COMPRESS), QPAK_OK);
    int32_t len = -7;
    Seen seen;
    const int32_t rc = Watch(
        [&] {
            return QPAK_CompressWindow(src.data(), static_cast<int32_t>(src.size()), dst.data(),
                                       static_cast<int32_t>(dst.size()), &len, &block);
        },
        seen, nullptr, true);
    EXPECT_EQ(rc, QPAK_ERR_CANCEL);
    EXPECT_EQ(len, -7);
    EXPECT_EQ(block.cancel & QPAK_CANCEL_PRESSED, QPAK_CANCEL_PRESSED);
    EXPECT_LT(block.done, block.total);
}

TEST(QpakWindow, ExpandWithHiddenCancelAndOwnerLeftEnabled) {
    App();
    QWidget owner;
    owner.show();
    const Bytes src = Sample(4 << 20);
    Bytes packed(src.size() * 2 + 5);
    int32_t len = 0;
    ASSERT_EQ(QPAK_Compress(src.data(), static_cast<int32_t>(src.size()), packed.data(),
                            static_cast<int32_t>(packed.size()), &len, nullptr, nullptr),
              QPAK_OK);
    QPAK_CWINDOW block;
    ASSERT_EQ(QPAK_InitCWindow(&block, sizeof block, &owner, QPAK_MODE_EXPAND), QPAK_OK);
    block.flags = QPAK_FLAG_HIDE_CANCEL;
    Bytes out(src.size());
    Seen seen;
    const int32_t rc =
        Watch([&] { return QPAK_ExpandWindow(packed.data(), len, out.data(), &block); }, seen, &owner, false);
    ASSERT_EQ(rc, QPAK_OK);
    EXPECT_EQ(out, src);
    ASSERT_TRUE(seen.dialog);
    EXPECT_EQ(seen.title, QString::fromUtf8("データ展開中..."));
    EXPECT_FALSE(seen.cancel_visible);
    EXPECT_TRUE(seen.owner_enabled);
    EXPECT_TRUE(owner.isEnabled());
}

TEST(QpakWindow, DisabledOwnerStaysDisabledAndEmptySourceWorks) {
    App();
    QWidget owner;
    owner.setEnabled(false);
    QPAK_CWINDOW block;
    ASSERT_EQ(QPAK_InitCWindow(&block, sizeof block, &owner, QPAK_MODE_COMPRESS), QPAK_OK);
    uint8_t dst[8];
    int32_t len = 0;
    EXPECT_EQ(QPAK_CompressWindow(nullptr, 0, dst, 8, &len, &block), QPAK_OK);
    EXPECT_EQ(len, 4);
    EXPECT_FALSE(owner.isEnabled());
    EXPECT_EQ(block.done, 0);
    EXPECT_EQ(block.total, 0);
}

// As a window manager frames the owner: the dialog is centred on the
// owner's frame as the X server has it, also after the manager changed
// that frame without moving the owner's inside (its decorations taken off
// from the manager's window menu), which Qt's widget learns only at its
// next move.  The test runs itself again under xvfb-run with openbox.
TEST(QpakWindow, X11CentredOnTheOwnersFrameAsTheManagerHasIt) {
    if (!In_X11_Child())
        return Expect_Pass_Under_Window_Manager("QPAK_X11_CHILD",
                                                "QpakWindow.X11CentredOnTheOwnersFrameAsTheManagerHasIt");
    App();
    QWidget owner;
    owner.resize(500, 400);
    owner.show();
    const QRect first = Settled_X_Frame(&owner);
    ASSERT_TRUE(first.isValid());
    // Moved by its inside, through its platform window, as the program's
    // windows are placed once framed.
    owner.windowHandle()->setGeometry(QRect(QPoint(300, 250), owner.size()));
    const QRect decorated = Settled_X_Frame(&owner);
    ASSERT_TRUE(decorated.isValid());
    ASSERT_NE(decorated, first);
    ASSERT_TRUE(Set_Decorated_By_Window_Manager(&owner, false));
    QRect frame;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (frame = Settled_X_Frame(&owner)).isValid() && frame.height() < decorated.height(); }, 120000));

    const Bytes src = Sample(3 << 20);
    Bytes dst(src.size() * 2 + 5);
    int32_t len = 0;
    QPAK_CWINDOW block;
    ASSERT_EQ(QPAK_InitCWindow(&block, sizeof block, &owner, QPAK_MODE_COMPRESS), QPAK_OK);
    Seen seen;
    const int32_t rc = Watch(
        [&] {
            return QPAK_CompressWindow(src.data(), static_cast<int32_t>(src.size()), dst.data(),
                                       static_cast<int32_t>(dst.size()), &len, &block);
        },
        seen, &owner, false);
    ASSERT_EQ(rc, QPAK_OK);
    ASSERT_TRUE(seen.dialog);
    auto text = [](const QRect& r) {
        return QString("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
    };
    EXPECT_TRUE(seen.placed.center() == frame.center())
        << "the dialog at " << text(seen.placed) << ", the owner's frame at " << text(frame);
}

TEST(QpakWindow, BlockMustBeFilled) {
    App();
    QPAK_CWINDOW block;
    std::memset(&block, 0, sizeof block);
    uint8_t dst[8];
    int32_t len = 0;
    EXPECT_EQ(QPAK_CompressWindow(nullptr, 0, dst, 8, &len, &block), QPAK_ERR_PARAM);
    EXPECT_EQ(QPAK_ExpandWindow(dst, 4, dst, nullptr), QPAK_ERR_PARAM);
}

}  // namespace
