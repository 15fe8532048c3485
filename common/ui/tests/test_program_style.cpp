// The program's style: drawn as the Fusion style draws, picture for
// picture, and the start's windows shown without an image-format plug-in.
#include <gtest/gtest.h>
#include <link.h>

#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QSemaphore>
#include <QStyleFactory>
#include <QTabWidget>
#include <QThreadPool>
#include <QVBoxLayout>
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "common/ui/program_style.h"
#include "common/ui/testing/ui_testing.h"

namespace {

// Empty where the two are the same picture; else where they differ.
std::string Pixel_Differences(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.format() != b.format()) return "not the same size or format";
    int64_t count = 0;
    std::string first;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && count++ == 0)
                first = "(" + std::to_string(x) + "," + std::to_string(y) + ") " +
                        QString::number(a.pixel(x, y), 16).toStdString() + " against " +
                        QString::number(b.pixel(x, y), 16).toStdString();
    return count == 0 ? std::string() : std::to_string(count) + " pixels differ, the first at " + first;
}

QImage Drawn_With(QStyle* style, const QString& title, bool checkable, bool flat, bool enabled) {
    QGroupBox box(title);
    box.setStyle(style);
    box.setCheckable(checkable);
    box.setFlat(flat);
    box.setEnabled(enabled);
    box.resize(150, 80);
    return box.grab().toImage();
}

TEST(ProgramStyle, GroupBoxesAndTheMenuExtensionLookAsInFusion) {
    Test_App();
    std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
    ASSERT_TRUE(fusion);
    Program_Style ours(QStyleFactory::create("Fusion"));
    for (const QString& title : {QString::fromUtf8("表示モード"), QString()})
        for (bool checkable : {false, true})
            for (bool flat : {false, true})
                for (bool enabled : {true, false}) {
                    const QImage a = Drawn_With(fusion.get(), title, checkable, flat, enabled);
                    const QImage b = Drawn_With(&ours, title, checkable, flat, enabled);
                    ASSERT_FALSE(a.isNull());
                    EXPECT_EQ("", Pixel_Differences(a, b)) << title.toStdString() << " checkable " << checkable
                                                           << " flat " << flat << " enabled " << enabled;
                }
    const QIcon theirs = fusion->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    const QIcon mine = ours.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    ASSERT_FALSE(theirs.isNull());
    EXPECT_EQ(theirs.availableSizes(), mine.availableSizes());
    for (int size : {8, 12, 16, 24, 32, 48})
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
            EXPECT_EQ(theirs.pixmap(size, mode).toImage(), mine.pixmap(size, mode).toImage())
                << size << " mode " << mode;
    // Other pictures are the style's own.
    EXPECT_EQ(fusion->standardIcon(QStyle::SP_TitleBarCloseButton).pixmap(16).toImage(),
              ours.standardIcon(QStyle::SP_TitleBarCloseButton).pixmap(16).toImage());
}

// `widget` painted into an image of `format` over a colour its translucent
// parts blend with, as on the screen (at whole pixels: the shortcuts) or
// through a painter scaled twice (where the style draws itself).
QImage Rendered(QWidget& widget, QImage::Format format, bool scaled) {
    // Laid out as a shown window is (a tab widget places its frame then).
    widget.setAttribute(Qt::WA_DontShowOnScreen);
    widget.show();
    QImage image(widget.size() * (scaled ? 2 : 1), format);
    image.fill(QColor(70, 140, 200));
    QPainter painter(&image);
    if (scaled) painter.scale(2, 2);
    widget.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

struct Paint_Case {
    QImage::Format Format;
    bool Scaled;
};
const Paint_Case Paint_Cases[] = {{QImage::Format_RGB32, false},
                                  {QImage::Format_ARGB32_Premultiplied, false},
                                  {QImage::Format_RGB32, true},
                                  {QImage::Format_ARGB32_Premultiplied, true}};

TEST(ProgramStyle, GroupBoxesOfEverySizeAsInFusion) {
    Test_App();
    std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
    Program_Style ours(QStyleFactory::create("Fusion"));
    // Below, at and above the picture's margins; taller than the thread
    // pool's threshold.
    for (QSize size : {QSize(10, 10), QSize(13, 13), QSize(40, 30), QSize(150, 80), QSize(420, 330)})
        for (const QString& title : {QString::fromUtf8("表示モード"), QString()})
            for (const Paint_Case& c : Paint_Cases) {
                QImage drawn[2];
                for (int i = 0; i < 2; ++i) {
                    QGroupBox box(title);
                    box.setStyle(i == 0 ? fusion.get() : static_cast<QStyle*>(&ours));
                    box.resize(size);
                    drawn[i] = Rendered(box, c.Format, c.Scaled);
                }
                EXPECT_EQ("", Pixel_Differences(drawn[0], drawn[1]))
                    << size.width() << "x" << size.height() << " titled " << !title.isEmpty() << " format " << c.Format
                    << " scaled " << c.Scaled;
            }
}

QPalette Dark_Palette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(53, 53, 60));
    dark.setColor(QPalette::Button, QColor(40, 70, 45));
    dark.setColor(QPalette::WindowText, Qt::white);
    return dark;
}

TEST(ProgramStyle, TabWidgetFramesAsInFusion) {
    Test_App();
    std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
    Program_Style ours(QStyleFactory::create("Fusion"));
    const QPalette dark = Dark_Palette();
    QPalette textured = QApplication::palette();
    textured.setBrush(QPalette::Window, QBrush(Qt::gray, Qt::Dense4Pattern));
    struct Look {
        const char* Name;
        QPalette Palette;
        bool Enabled;
    };
    const Look looks[] = {{"default", QApplication::palette(), true},
                          {"disabled", QApplication::palette(), false},
                          {"dark", dark, true},
                          {"textured", textured, true}};
    for (const Look& look : looks)
        for (QTabWidget::TabPosition position :
             {QTabWidget::North, QTabWidget::South, QTabWidget::West, QTabWidget::East})
            for (QTabWidget::TabShape shape : {QTabWidget::Rounded, QTabWidget::Triangular})
                for (QSize size : {QSize(120, 70), QSize(430, 390)})
                    for (const Paint_Case& c : Paint_Cases) {
                        QImage drawn[2];
                        for (int i = 0; i < 2; ++i) {
                            QTabWidget tabs;
                            tabs.setStyle(i == 0 ? fusion.get() : static_cast<QStyle*>(&ours));
                            tabs.setPalette(look.Palette);
                            tabs.setEnabled(look.Enabled);
                            tabs.setTabPosition(position);
                            tabs.setTabShape(shape);
                            tabs.addTab(new QWidget, QString::fromUtf8("単独表示"));
                            tabs.addTab(new QWidget, QString::fromUtf8("重ね合わせ"));
                            tabs.resize(size);
                            drawn[i] = Rendered(tabs, c.Format, c.Scaled);
                        }
                        EXPECT_EQ("", Pixel_Differences(drawn[0], drawn[1]))
                            << look.Name << " position " << position << " shape " << shape << " " << size.width() << "x"
                            << size.height() << " format " << c.Format << " scaled " << c.Scaled;
                    }
}

// True when `paint` is done while the thread pool's only thread is held
// (for at most `hold_ms`): it did not wait for the pool.
bool Done_While_The_Pool_Is_Held(const std::function<void()>& paint, int hold_ms) {
    QThreadPool* pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    pool->waitForDone();  // and no idle thread left to take the work
    pool->setMaxThreadCount(1);
    QSemaphore release, started;
    std::atomic<bool> gave_up{false};
    pool->start([&] {
        started.release();
        if (!release.tryAcquire(1, hold_ms)) gave_up = true;
    });
    started.acquire();
    paint();
    release.release();
    pool->waitForDone();
    pool->setMaxThreadCount(threads);
    return !gave_up;
}

// A tall tab widget's frame and group box, painted as on the screen: the
// Fusion style's own wait for the thread pool (the control), the
// program's do not, in the default palette and in one where the frame's
// inner line shows.
TEST(ProgramStyle, TallFramesAreDrawnWithoutWaitingForTheThreadPool) {
    Test_App();
    std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
    Program_Style ours(QStyleFactory::create("Fusion"));
    for (const QPalette& palette : {QApplication::palette(), Dark_Palette()})
        for (QStyle* style : {fusion.get(), static_cast<QStyle*>(&ours)}) {
            QTabWidget tabs;
            tabs.setStyle(style);
            tabs.setPalette(palette);
            tabs.addTab(new QWidget, QString::fromUtf8("単独表示"));
            tabs.resize(420, 400);
            QGroupBox box(QString::fromUtf8("表示モード"));
            box.setStyle(style);
            box.resize(420, 400);
            for (QWidget* widget : {static_cast<QWidget*>(&tabs), static_cast<QWidget*>(&box)}) {
                const bool waited = !Done_While_The_Pool_Is_Held(
                    [&] { (void)Rendered(*widget, QImage::Format_RGB32, false); }, style == &ours ? 20000 : 300);
                EXPECT_EQ(waited, style != &ours)
                    << widget->metaObject()->className() << (style == &ours ? " (ours)" : "");
            }
        }
}

TEST(ProgramStyle, AnotherStyleIsLeftAsItIs) {
    Test_App();
    std::unique_ptr<QStyle> windows(QStyleFactory::create("Windows"));
    ASSERT_TRUE(windows);
    Program_Style ours(QStyleFactory::create("Windows"));
    EXPECT_EQ(Drawn_With(windows.get(), QString::fromUtf8("表示モード"), false, false, true),
              Drawn_With(&ours, QString::fromUtf8("表示モード"), false, false, true));
    EXPECT_EQ(windows->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).pixmap(16).toImage(),
              ours.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).pixmap(16).toImage());
    // The application keeps the style it chose (offscreen, Fusion, unless
    // one is named) beneath the program's.
    const auto* installed = dynamic_cast<Program_Style*>(QApplication::style());
    ASSERT_NE(installed, nullptr);
    const std::unique_ptr<QStyle> chosen(QStyleFactory::create(qEnvironmentVariable("QT_STYLE_OVERRIDE", "Fusion")));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(installed->baseStyle()->name(), chosen->name());
    Install_Program_Style(Test_App());  // once: nothing more
    EXPECT_EQ(QApplication::style(), installed);
}

int Image_Plugins_Loaded() {
    int count = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            if (info->dlpi_name && std::string(info->dlpi_name).find("/imageformats/") != std::string::npos)
                ++*static_cast<int*>(data);
            return 0;
        },
        &count);
    return count;
}

// Its own process (a suite of its own): no plug-in was loaded before.
TEST(ProgramStyleStart, AWindowWithAMenuBarAndAGroupBoxLoadsNoImagePlugIn) {
    Test_App();
    ASSERT_NE(dynamic_cast<Program_Style*>(QApplication::style()), nullptr);
    if (Image_Plugins_Loaded() != 0) GTEST_SKIP() << "needs a process of its own, as ctest runs it";
    QMainWindow window;
    window.menuBar()->addMenu(QString::fromUtf8("ファイル(&F)"));
    auto* box = new QGroupBox(QString::fromUtf8("表示モード"));
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(new QLabel(QString::fromUtf8("階級区分")));
    window.setCentralWidget(box);
    window.resize(300, 200);
    window.show();
    const QImage shown = window.grab().toImage();
    EXPECT_FALSE(shown.isNull());
    EXPECT_EQ(Image_Plugins_Loaded(), 0);
    // A picture of the user's is read by its content: the plug-ins come then.
    EXPECT_TRUE(Jpeg_Reads_Back_By_Content());
    EXPECT_GT(Image_Plugins_Loaded(), 0);
}

}  // namespace
