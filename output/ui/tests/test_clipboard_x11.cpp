// The copy command seen by another X program: xclip lists an image target
// and the vector targets, the image it reads is the canvas pixel for pixel,
// and the metafile target holds an EMF.  The test runs itself again under
// xvfb-run on the X11 platform, so it needs no display of its own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <filesystem>

#include "common/ui/testing/ui_testing.h"
#include "window_fixture.h"

using namespace output_test;

namespace {

bool In_Child() { return qEnvironmentVariableIsSet("ZV_OUTPUT_X11_CHILD"); }

QByteArray Xclip(const QStringList& args) { return Run_Xclip(args); }

// Runs ClipboardX11.InTheXServer of this program again under xvfb-run on
// the X11 platform and expects it to pass there.
void Expect_Pass_In_The_X_Server() { Expect_Pass_Under_Xvfb("ZV_OUTPUT_X11_CHILD", "ClipboardX11.InTheXServer"); }

TEST(ClipboardX11, CopyOffersTheCanvasAndTheMetafile) {
    if (In_Child()) GTEST_SKIP() << "the child runs the other test";
    Expect_Pass_In_The_X_Server();
}

// In the X server of xvfb-run; started anywhere else, it starts that server
// and runs there.
TEST(ClipboardX11, InTheXServer) {
    if (!In_Child()) return Expect_Pass_In_The_X_Server();
    Test_App();
    Output_Data data;
    frmPrint w;
    w.Set_Source(Window_Source(data));
    w.resize(320, 480);
    w.Draw_Current_Data();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, 60000));
    const QImage canvas = w.Map_Canvas().copy();
    w.mnuClip_Click();

    // The window owns the clipboard and answers xclip while the events run.
    const QByteArray targets = Xclip({"-selection", "clipboard", "-t", "TARGETS", "-o"});
    EXPECT_TRUE(targets.contains("image/png")) << targets.toStdString();
    EXPECT_TRUE(targets.contains("image/x-emf")) << targets.toStdString();
    EXPECT_TRUE(targets.contains("image/svg+xml")) << targets.toStdString();
    QImage pasted;
    ASSERT_TRUE(pasted.loadFromData(Xclip({"-selection", "clipboard", "-t", "image/png", "-o"}), "PNG"));
    EXPECT_EQ(pasted.size(), canvas.size());
    EXPECT_EQ(pasted.convertToFormat(QImage::Format_RGB32), canvas.convertToFormat(QImage::Format_RGB32));
    const QByteArray emf = Xclip({"-selection", "clipboard", "-t", "image/x-emf", "-o"});
    ASSERT_GT(emf.size(), 88);
    EXPECT_EQ(emf.mid(40, 4), QByteArray(" EMF"));
    // The canvas is as it was before the copy.
    EXPECT_EQ(w.Map_Canvas(), canvas);
}

}  // namespace
