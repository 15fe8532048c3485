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
#include <QStyleFactory>
#include <QVBoxLayout>
#include <memory>
#include <string>

#include "common/ui/program_style.h"
#include "common/ui/testing/ui_testing.h"

namespace {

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
                    EXPECT_EQ(a, b) << title.toStdString() << " checkable " << checkable << " flat " << flat
                                    << " enabled " << enabled;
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
