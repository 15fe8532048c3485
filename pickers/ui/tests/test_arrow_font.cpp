// The arrow settings and the font picker.
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <set>

#include "picker_fixture.h"
#include "pickers/ui/arrow_dialog.h"
#include "pickers/ui/font_picker.h"
#include "styles/picker_rules.h"

namespace {

using ArrowDialog = PickerTest;
using FontPicker = PickerTest;

// The script queued with Then runs on the next dialog that opens, and boxes stands in for the
// message box and keeps each request. The record a carries over from call to call, so an accepted
// call sets the starting values of the next one.
TEST_F(ArrowDialog, ValidationAcceptsBothEnds) {
    Scripted_Runner runner;
    Scripted_Boxes boxes;
    Arrow_Info a = Program_Style_Presets.Default_Arrow_Info;
    // Queues one script and then opens the dialog, so each call uses exactly the script it queued.
    // The inner lambda copies only the three pointers, which come from string literals and stay
    // valid while the dialog runs.
    auto set = [&](const char* angle, const char* ratio, const char* plus) {
        runner.Then([=](QDialog& d) {
            Type_And_Leave(Find<QLineEdit>(&d, "txtKakudo"), QString::fromUtf8(angle));
            Type_And_Leave(Find<QLineEdit>(&d, "txtLWidthRatio"), QString::fromUtf8(ratio));
            Type_And_Leave(Find<QLineEdit>(&d, "txtLWidthPlus"), QString::fromUtf8(plus));
            Click(Find<QPushButton>(&d, "Command1"));
            // A refused Command1 leaves the window open. Command2 then closes it, so the call can
            // return false.
            if (d.isVisible()) Click(Find<QPushButton>(&d, "Command2"));
        });
        return Show_Arrow_Dialog(a, "青矢印", "赤矢印");
    };
    // This call and the next use the two ends of each range: 30 and 180 for the angle, 1 and 2 for
    // the ratio, 0 and 5 for the addition. All are accepted, so the limits belong to the ranges.
    EXPECT_TRUE(set("30", "1", "0"));
    EXPECT_EQ(a.Head_Angle, 30.0f);
    EXPECT_TRUE(set("180", "2", "5"));
    EXPECT_EQ(a.Width_Ratio, 2.0f);
    EXPECT_EQ(a.Width_Plus, 5.0f);
    EXPECT_TRUE(boxes.Box->Requests.empty());
    EXPECT_TRUE(set("45", "1.5", ""));  // an empty addition reads 0
    EXPECT_EQ(a.Width_Plus, 0.0f);
    // Refused: the window stays and the record is not touched.
    const Arrow_Info before = a;
    // An empty angle is refused, while the empty addition above was read as 0.
    EXPECT_FALSE(set("", "1", "0"));
    // Both the angle 20 and the ratio 3 are out of range, but one message appears per press of
    // Command1.
    EXPECT_FALSE(set("20", "3", "0"));  // only the ratio's message
    // The angle is over 180 and the addition over 5. The single message is about the addition, so
    // here too the angle's complaint gives way to the other one.
    EXPECT_FALSE(set("180.5", "1", "5.5"));
    // ASSERT stops the test here on a wrong count, because the lines below index the entries.
    ASSERT_EQ(boxes.Box->Requests.size(), 3u);
    EXPECT_EQ(boxes.Box->Texts()[0], "角度は30°から180度の間で指定してください。\r\n");
    EXPECT_EQ(boxes.Box->Texts()[1], "線幅の比は1から2の間で指定してください。\r\n");
    EXPECT_EQ(boxes.Box->Texts()[2], "線幅の加算量は0から5の間で指定してください。\r\n");
    EXPECT_EQ(boxes.Box->Requests[0].Icon, Box_Icon::Exclamation);
    EXPECT_EQ(a.Head_Angle, before.Head_Angle);
}

// An empty first caption hides the check box of the start, and the second caption becomes the text
// of the other box.
TEST_F(ArrowDialog, CaptionsTypeAndHiddenHead) {
    Scripted_Runner runner;
    Arrow_Info a = Program_Style_Presets.Default_Arrow_Info;
    a.Start_On = true;
    a.End_On = false;
    a.Arrow_Type = 0;
    runner.Then([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "矢印設定");
        EXPECT_FALSE(Find<QCheckBox>(&d, "chkArrow[0]")->isVisible());
        auto* end = Find<QCheckBox>(&d, "chkArrow[1]");
        EXPECT_EQ(end->text(), "矢印をつける");
        EXPECT_EQ(Find<QLineEdit>(&d, "txtKakudo")->text(), "50");
        // Taken before the presses below, so the picture shows the dialog as it opened.
        Shot(&d, "arrow.png");
        Press(end);
        Press(Find<QRadioButton>(&d, "optArrow[1]"));
        Click(Find<QPushButton>(&d, "Command1"));
    });
    EXPECT_TRUE(Show_Arrow_Dialog(a, "", "矢印をつける"));
    EXPECT_TRUE(a.Start_On);  // hidden, unchanged
    EXPECT_TRUE(a.End_On);
    EXPECT_EQ(a.Arrow_Type, 1);
    // The close box leaves the record as it was.
    runner.Then([](QDialog& d) {
        // End_On is true from the first half, so this press unticks the box. The record must still
        // say true after the close box.
        Press(Find<QCheckBox>(&d, "chkArrow[1]"));
        d.close();
    });
    EXPECT_FALSE(Show_Arrow_Dialog(a, "", "矢印をつける"));
    EXPECT_TRUE(a.End_On);
}

TEST_F(FontPicker, FontListIsWhatFontconfigHas) {
    // The window has to exist before Font_Name_List is read.
    Font_Window();
    QProcess fc;
    // The pattern ":" matches every font and "family" limits the output to family names, one line
    // per font.
    fc.start("fc-list", {":", "family"});
    ASSERT_TRUE(fc.waitForFinished(20000));
    std::set<std::string> fc_names;
    // One line can hold several names of the same family, split by commas: "A,B" gives the entries
    // A and B.
    for (const QString& line : QString::fromUtf8(fc.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
        for (const QString& name : line.split(',')) fc_names.insert(name.trimmed().toStdString());
    ASSERT_FALSE(Font_Name_List.empty());
    // Every offered name is a family fontconfig knows (Qt adds a foundry in
    // brackets where two foundries share a name, and offers fontconfig's
    // three generic aliases), and every family is offered.
    std::set<std::string> offered;
    const std::set<std::string> aliases{"Monospace", "Sans Serif", "Serif"};
    for (const std::string& f : Font_Name_List) {
        // "Name [Foundry]" becomes "Name". Without a bracket find gives npos, and substr then
        // keeps the whole name.
        const std::string bare = f.substr(0, f.find(" ["));
        offered.insert(bare);
        EXPECT_TRUE(fc_names.count(bare) || aliases.count(bare)) << f;
    }
    // The other direction needs the lines again, and the output of the first process has already
    // been read, so fc-list is run once more.
    for (const QString& line : QString::fromUtf8([] {
                                   QProcess p;
                                   p.start("fc-list", {":", "family"});
                                   p.waitForFinished(20000);
                                   return p.readAllStandardOutput();
                               }())
                                   .split('\n', Qt::SkipEmptyParts)) {
        // One offered name per line is enough: "A,B" passes when only B is in the picker.
        bool any = false;
        for (const QString& name : line.split(',')) any = any || offered.count(name.trimmed().toStdString());
        EXPECT_TRUE(any) << line.toStdString();
    }
    EXPECT_TRUE(offered.count("IPAGothic"));
    const auto sorted = Get_Font_Name_List_Sorted();
    // The order is that of std::string, by bytes and not by Japanese reading.
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
    EXPECT_EQ(Font_Window().cboFontName->count(), int(sorted.size()));
}

TEST_F(FontPicker, SizeAngleSampleAndCancel) {
    Scripted_Runner runner;
    Font_Info f = Program_Style_Presets.Default_Font_Info;
    f.Face = "IPAGothic";
    f.Size = 3;
    const std::string before = Bytes(f);
    runner.Then([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "フォントの設定");
        auto& w = dynamic_cast<frmFontSelect&>(d);
        EXPECT_EQ(w.cboFontSize->count(), 25);
        EXPECT_EQ(w.cboFontSize->currentText(), "3");
        EXPECT_EQ(w.Sample_Text(), "Font Sample 123ABC");
        // A size below the range is not refused but raised to 0.1, in the box and in the record
        // alike.
        Type_And_Leave(w.cboFontSize, "-3");
        EXPECT_EQ(w.cboFontSize->currentText(), "0.1");
        EXPECT_EQ(w.Font().Size, 0.1f);
        Type_And_Leave(w.txtKakudo, "12.5");
        EXPECT_EQ(w.txtKakudo->text(), "12.5");
        // The box keeps the fraction but the record holds a whole angle. Halves go to the even
        // neighbour: 12.5 gives 12 here, and 13.5 gives 14 further down.
        EXPECT_EQ(w.Font().Angle, 12);
        Press(w.chkBold);
        // A ticked box is stored as -1, not 1.
        EXPECT_EQ(w.Font().Bold, -1);
        Click(w.Command2);
    });
    EXPECT_FALSE(Show_Font_Dialog(f));
    // Comparing the file images covers every field that is written to a file, not just the three
    // changed above.
    EXPECT_EQ(Bytes(f), before);
    // The close box cancels and keeps the window for the next use.
    frmFontSelect* window = &Font_Window();
    runner.Then([](QDialog& d) { d.close(); });
    EXPECT_FALSE(Show_Font_Dialog(f));
    EXPECT_EQ(&Font_Window(), window);
    EXPECT_EQ(Bytes(f), before);
    // A Japanese face shows the Japanese sample; OK keeps the changes.
    runner.Then([](QDialog& d) {
        auto& w = dynamic_cast<frmFontSelect&>(d);
        const int i = w.cboFontName->findText("IPAMincho");
        ASSERT_GE(i, 0);
        w.cboFontName->setCurrentIndex(i);
        // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
        // test emits it.
        emit w.cboFontName->activated(i);
        Type_And_Leave(w.txtKakudo, "13.5");
        Choose(w.cboFontSize, "1.5");
        Shot(&d, "font_picker.png");
        Click(w.cmdOK);
    });
    EXPECT_TRUE(Show_Font_Dialog(f));
    EXPECT_EQ(f.Face, "IPAMincho");
    EXPECT_EQ(f.Angle, 14);
    EXPECT_EQ(f.Size, 1.5f);
}

TEST_F(FontPicker, JapaneseSampleAndEnterGoesToOK) {
    Scripted_Runner runner;
    Font_Info f = Program_Style_Presets.Default_Font_Info;
    f.Face = "IPA明朝";  // not offered by that name: kept as it is
    runner.Then([](QDialog& d) {
        auto& w = dynamic_cast<frmFontSelect&>(d);
        EXPECT_EQ(w.Sample_Text(), "サンプル表示 123ABC");
        Focus(w.cboFontSize->lineEdit());
        w.cboFontSize->lineEdit()->selectAll();
        Type(w.cboFontSize->lineEdit(), "2.5");
        // The size is typed without leaving the box, so Enter itself must pass 2.5 on to the
        // record.
        Key(w.cboFontSize->lineEdit(), Qt::Key_Return);
        EXPECT_TRUE(w.isVisible());  // the first Enter only moves to OK
        EXPECT_EQ(w.Font().Size, 2.5f);
        Click(w.cmdOK);
    });
    EXPECT_TRUE(Show_Font_Dialog(f));
    EXPECT_EQ(f.Face, "IPA明朝");
    EXPECT_EQ(f.Size, 2.5f);
}

}  // namespace
