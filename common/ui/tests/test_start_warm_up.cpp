// The font database made on a worker thread at the start (Warm_Up_Fonts):
// the user-interface thread measuring texts, painting a group box and
// reading an image while the worker runs gets what it gets once it is done.
// The font configuration read on a thread of its own from the start of
// main() (Read_Font_Configuration_Early): begun where nothing changes what
// it is read with meanwhile, and the fonts then as they are without it.
#include <gtest/gtest.h>
#include <sched.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QThreadPool>
#include <cstdlib>
#include <utility>
#include <vector>

#include "common/ui/launchers.h"
#include "common/ui/testing/ui_testing.h"
#include "common/work_split.h"

namespace {

struct Seen {
    std::vector<int> Widths;
    QImage Box;
    bool Jpeg_Read = false;
};

Seen Look() {
    Seen s;
    for (const char* face : {"IPAGothic", "IPAMincho", "IPAPGothic"})
        for (int points : {7, 9, 14})
            s.Widths.push_back(QFontMetrics(QFont(face, points)).horizontalAdvance(QString::fromUtf8("描画開始 Map 1,234")));
    QGroupBox box(QString::fromUtf8("表示モード"));
    box.resize(160, 90);
    s.Box = box.grab().toImage();
    s.Jpeg_Read = Jpeg_Reads_Back_By_Content();
    return s;
}

TEST(StartWarmUp, TheWindowsThreadMeanwhileSeesWhatItSeesAfterwards) {
    Test_App();
    const bool begun = Warm_Up_Fonts();
    EXPECT_EQ(begun, Usable_Processors() > 1);  // one CPU: nothing to run beside
    const Seen meanwhile = Look();
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(Warm_Up_Fonts(), begun);  // once a process: starts nothing more
    EXPECT_EQ(QThreadPool::globalInstance()->activeThreadCount(), 0);
    const Seen after = Look();
    EXPECT_EQ(meanwhile.Widths, after.Widths);
    EXPECT_EQ(meanwhile.Box, after.Box);
    EXPECT_TRUE(meanwhile.Jpeg_Read);
    EXPECT_TRUE(QImageReader::supportedImageFormats().contains("jpeg"));
}

// Each case in a process of its own, started afresh: the reading is begun
// once a process, before the application object is made.
TEST(StartWarmUp, TheFontConfigurationIsReadBesideTheApplicationsStart) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* Name;
        std::vector<std::pair<const char*, const char*>> Environment;
        bool One_CPU;
        bool Begun;  // where the process may run on two CPUs or more
    };
    const Case cases[] = {
        {"a UTF-8 locale", {{"LC_ALL", "C.UTF-8"}}, false, true},
        {"one CPU", {{"LC_ALL", "C.UTF-8"}}, true, false},
        {"a locale of another encoding", {{"LC_ALL", "C"}}, false, false},
        {"a desktop's start-up notice", {{"LC_ALL", "C.UTF-8"}, {"DESKTOP_STARTUP_ID", "zv-test"}}, false, false},
        {"an activation token", {{"LC_ALL", "C.UTF-8"}, {"XDG_ACTIVATION_TOKEN", "zv-test"}}, false, false},
        {"a Wayland session", {{"LC_ALL", "C.UTF-8"}, {"WAYLAND_DISPLAY", "wayland-zv-test"}}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto start = [&c] {
            // The environment as the program is started with: nothing
            // changes it once the reading is begun.
            unsetenv("DESKTOP_STARTUP_ID");
            unsetenv("XDG_ACTIVATION_TOKEN");
            unsetenv("WAYLAND_DISPLAY");
            if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
            for (const auto& [name, value] : c.Environment) setenv(name, value, 1);
            if (c.One_CPU) {
                cpu_set_t one;
                CPU_ZERO(&one);
                CPU_SET(sched_getcpu(), &one);
                if (sched_setaffinity(0, sizeof one, &one) != 0) std::_Exit(6);
            }
            const bool begun = c.Begun && Usable_Processors() > 1;
            if (Read_Font_Configuration_Early() != begun) std::_Exit(2);
            if (Read_Font_Configuration_Early() != begun) std::_Exit(3);  // once: tells the same
            Test_App();
            if (Warm_Up_Fonts() != (Usable_Processors() > 1)) std::_Exit(7);
            Wait_For_Font_Configuration();
            const Seen meanwhile = Look();
            QThreadPool::globalInstance()->waitForDone();
            const Seen after = Look();
            if (meanwhile.Widths != after.Widths || meanwhile.Box != after.Box) std::_Exit(4);
            if (!QFontDatabase::families().contains(QStringLiteral("IPAGothic"))) std::_Exit(5);
            std::_Exit(0);
        };
        EXPECT_EXIT(start(), ::testing::ExitedWithCode(0), "");
    }
}

}  // namespace
