// The font database made on a worker thread at the start (Warm_Up_Fonts):
// the user-interface thread measuring texts, painting a group box and
// reading an image while the worker runs gets what it gets once it is done.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QThreadPool>

#include "common/ui/launchers.h"
#include "common/ui/testing/ui_testing.h"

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
    Warm_Up_Fonts();
    const Seen meanwhile = Look();
    QThreadPool::globalInstance()->waitForDone();
    Warm_Up_Fonts();  // once a process: starts nothing more
    EXPECT_EQ(QThreadPool::globalInstance()->activeThreadCount(), 0);
    const Seen after = Look();
    EXPECT_EQ(meanwhile.Widths, after.Widths);
    EXPECT_EQ(meanwhile.Box, after.Box);
    EXPECT_TRUE(meanwhile.Jpeg_Read);
    EXPECT_TRUE(QImageReader::supportedImageFormats().contains("jpeg"));
}

}  // namespace
