// The clipboard seen by another X program: a copy read back with xclip has
// Tab between cells and CR-LF after every row, and text that xclip puts on
// the clipboard pastes into the grid.  The test runs itself again under
// xvfb-run on the X11 platform, so it needs no display of its own.
#include "ui_fixture.h"

#include "common/testing/xvfb_child.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QProcess>
#include <QStandardPaths>

namespace {

bool In_Child() { return qEnvironmentVariableIsSet("NWGRID_X11_CHILD"); }

// Runs ClipboardX11.InTheXServer of this program again under xvfb-run on
// the X11 platform and expects it to pass there.
void Expect_Pass_In_The_X_Server() {
    ASSERT_FALSE(QStandardPaths::findExecutable("xclip").isEmpty()) << "xclip is not installed (scripts/deps.sh)";
    Run_Child_Under_Xvfb("NWGRID_X11_CHILD", "ClipboardX11.InTheXServer");
}

TEST(ClipboardX11, XclipReadsAndWritesTheGridsText) {
    if (In_Child()) GTEST_SKIP() << "the child runs the other test";
    Expect_Pass_In_The_X_Server();
}

// In the X server of xvfb-run; started anywhere else, it starts that server
// and runs there.
TEST(ClipboardX11, InTheXServer) {
    if (!In_Child()) return Expect_Pass_In_The_X_Server();
    auto g = Make_Grid({{"A", 5, 10}});
    g->GridData(0, 1, 2, "東京");
    QTest::mousePress(Surface(*g), Qt::LeftButton, Qt::NoModifier, Cell_Centre(*g, 0, 1));
    QTest::mouseMove(Surface(*g), Cell_Centre(*g, 1, 2));
    QTest::mouseRelease(Surface(*g), Qt::LeftButton, Qt::NoModifier, Cell_Centre(*g, 1, 2));
    QTest::keyClick(Surface(*g), Qt::Key_C, Qt::ControlModifier);

    // The grid owns the clipboard and answers xclip while the events run.
    QProcess read;
    read.start("xclip", {"-selection", "clipboard", "-o"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return read.state() == QProcess::NotRunning; }, 60000));
    EXPECT_EQ(read.readAllStandardOutput(), QByteArray("0,1\t1,1\r\n0,2\t東京\r\n"));

    QProcess write;
    write.start("xclip", {"-selection", "clipboard", "-i", "-quiet"});
    write.write("p\tq\r\nr\t大阪\r\n");
    write.closeWriteChannel();
    ASSERT_TRUE(
        QTest::qWaitFor([] { return QGuiApplication::clipboard()->text() == QString("p\tq\r\nr\t大阪\r\n"); }, 60000));
    Click_Cell(*g, 3, 5);
    QTest::keyClick(Surface(*g), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(g->GridData(0, 3, 5), "p");
    EXPECT_EQ(g->GridData(0, 4, 5), "q");
    EXPECT_EQ(g->GridData(0, 4, 6), "大阪");
    write.kill();
    write.waitForFinished(5000);
}

}  // namespace
