// The tables the analysis dialogs put on the clipboard, read back byte for
// byte by another X program (xclip).  The test runs itself again under
// xvfb-run on the X11 platform, so it needs no display of its own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "common/ui/testing/ui_testing.h"
#include "datagrid/tests/analysis_fixture.h"
#include "datagrid/ui/analysis_windows.h"

namespace {

// Both tests branch on this variable, and its name is also passed to Expect_Pass_Under_Xvfb below,
// so the two spellings must agree.
bool In_Child() { return qEnvironmentVariableIsSet("ZV_ANALYSIS_X11_CHILD"); }

void Expect_Pass_In_The_X_Server() {
    // The second argument must match the suite and name of the test below; renaming that test
    // means changing this string too.
    Expect_Pass_Under_Xvfb("ZV_ANALYSIS_X11_CHILD", "AnalysisClipboardX11.InTheXServer");
}

QByteArray Xclip_Text() { return Run_Xclip({"-selection", "clipboard", "-o"}); }

}  // namespace

TEST(AnalysisClipboardX11, XclipReadsTheTablesByteForByte) {
    // Without the skip, a child that reached this test would start a child of its own.
    if (In_Child()) GTEST_SKIP() << "the child runs the other test";
    Expect_Pass_In_The_X_Server();
}

TEST(AnalysisClipboardX11, InTheXServer) {
    if (!In_Child()) return Expect_Pass_In_The_X_Server();
    Test_App();
    Scripted_Boxes boxes;
    analysis_test::Map_Fixture f;
    // The points lie on one line at x = 0, 5 and 11, so A-B is 5, B-C is 6 and A-C is 11.
    const int32_t L = f.Layer("駅", Layer_Point, {f.Point("A", 0, 0), f.Point("B", 5, 0), f.Point("C", 11, 0)});
    f.Item(L, "人口", "人", {"1", "3", ""});
    Analysis_Host host;
    host.Attr = &f.ad;
    host.Map = &f.map;
    host.Env = f.env;
    host.Object_By_Name = [&](const std::string& name, int32_t) {
        for (int32_t o = 0; o < f.map.Current_Map_Info.Object_Num; ++o)
            if (f.map.Object_Data[size_t(o)].Names[0].Name1 == name) return o;
        return -1;
    };
    {
        frmBuffer b(host);
        b.optBufferMode[0]->setChecked(true);
        b.txtBufferScale->setText("5");
        b.chkClipOut->setChecked(true);
        ASSERT_TRUE(b.Run());
        // With radius 5, B at exactly 5 from A still counts, C at 6 from B does not, and each
        // object counts itself.
        EXPECT_EQ(Xclip_Text(), QByteArray("バッファ5km\r\n\t含まれるオブジェクト数\t含まれるオブジェクト\r\n"
                                           "A\t2\tA\tB\t\r\nB\t2\tA\tB\t\r\nC\t1\tC\t\r\n"));
    }
    {
        frmGetDistance g(host);
        for (const char* n : {"A", "C"}) {
            g.txtObjectName->setText(n);
            Click(g.cmdAdd[1]);
        }
        g.optOutput[0]->setChecked(true);
        ASSERT_TRUE(g.Run());
        // B was not added as a target, yet it has a row: 5 to A and 11 - 5 = 6 to C.
        EXPECT_EQ(Xclip_Text(), QByteArray("\tAとの距離\tCとの距離\r\nA\t0\t11\r\nB\t5\t6\r\nC\t11\t0\r\n"));
    }
    {
        frmCross c(host);
        c.lstOrigin->item(0)->setSelected(true);
        Click(c.cmdArrowRight[0]);
        const std::string text = c.Run();
        // Two empty texts would also compare equal below.
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(Xclip_Text(), QByteArray::fromStdString(text));
    }
}
