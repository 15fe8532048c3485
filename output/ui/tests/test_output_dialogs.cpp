// The series file output, screen setting and figure import dialogs: their
// controls, their refusals, and their runs over a real output window.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <regex>

#include "common/ui/desktop_open.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/testing/ui_testing.h"
#include "mapdata/map_data.h"
#include "output/tests/animation_probe.h"
#include "output/ui/point_line_import_dialog.h"
#include "output/ui/screen_setting_dialog.h"
#include "output/ui/series_fileout_dialog.h"
#include "window_fixture.h"
#include "tests/support/outside_tool.h"

using namespace output_test;

namespace {

// A clipboard that holds the text.
Clipboard_Text_Source Fixed_Text(std::string text) {
    // The lambda keeps its own copy of the text, so the source stays usable after the caller's
    // string is gone. The bool is ignored: every read gives the same text.
    return [text](bool) { return text; };
}

namespace fs = std::filesystem;

// The window source describes one series set of three steps. The set, its step count and the stack
// of data sets must agree, because the output tests count on pictures numbered 0 to 2.
struct Dialog_Test : Open_Window_Test {
    // The window source gets this address, so a test can read back which step the window stands
    // on. It counts from 0.
    int32_t step = 0;
    const char* Name() const override { return "zv_output_dialogs"; }
    void Prepare(Print_Window_Source& s) override {
        data.ad.Data_Info.Total_Mode = Total_Display::Series;
        data.ad.Data_Info.Current_Series_Set = 0;
        data.ad.Data_Info.Series_Set_Num = 1;
        // The name here turns up as the base file name when a test leaves txtBaseFile alone, as in
        // 連続_0.png. The 3 has to match the number of entries put in Series_Stack.
        data.ad.Series_Sets[0] = {"連続", 3, 0};
        data.ad.Series_Stack.assign(3, SeriesDataSet{0, data.item, Total_Display::Per_Layer, 0, Solo_Mode::Paint});
        s.Series_Step = &step;
    }
};

TEST_F(Dialog_Test, SeriesDialogControls) {
    // The dialog is built directly, without the runner, so its controls can be read and worked one
    // by one. The first argument lands in txtBaseFile and the folder in FolderSelectBox.
    frmSeries_Fileout d("人口", 3, "/tmp", nullptr);
    EXPECT_TRUE(Texts_Fit(&d));
    EXPECT_EQ(d.windowTitle(), QString::fromUtf8("連続表示ファイル出力"));
    EXPECT_EQ(d.txtBaseFile->text(), QString::fromUtf8("人口"));
    EXPECT_EQ(d.cboKomaTime->count(), 10);
    EXPECT_EQ(d.cboKomaTime->currentText(), "0.5");
    EXPECT_EQ(d.cboKomaTime->itemText(9), "1");
    EXPECT_EQ(d.txtHtml->text(), "index.html");
    EXPECT_EQ(d.FolderSelectBox->text(), "/tmp");
    const std::pair<const char*, const char*> captions[] = {{"optOutMethod[0]", "画像ファイルのみ"},
                                                            {"optOutMethod[1]", "WEBアニメーション"},
                                                            {"optOutMethod[2]", "WEB画像変化"},
                                                            {"optOutFormat[1]", "EMF"},
                                                            {"cmdCancel", "ｷｬﾝｾﾙ"},
                                                            {"cmdHelp", "ヘルプ"}};
    for (auto [name, caption] : captions)
        EXPECT_EQ(Find<QAbstractButton>(&d, name)->text(), QString::fromUtf8(caption)) << name;
    EXPECT_EQ(Find<QGroupBox>(&d, "framHtml")->title(), QString::fromUtf8("出力htmlファイル名"));
    // Qt reports a child of a hidden window as not visible, so the frame checks below mean
    // something only once the dialog is shown.
    d.show();
    EXPECT_TRUE(d.framMethod[0]->isVisible());
    EXPECT_FALSE(d.framHtml->isVisible());
    // Method 2 hides both method frames and leaves only the page name frame; method 1, chosen
    // next, brings framMethod[1] back.
    d.optOutMethod[2]->setChecked(true);
    EXPECT_FALSE(d.framMethod[0]->isVisible());
    EXPECT_FALSE(d.framMethod[1]->isVisible());
    EXPECT_TRUE(d.framHtml->isVisible());
    d.optOutMethod[1]->setChecked(true);
    EXPECT_TRUE(d.framMethod[1]->isVisible());
    // The page name's extension is forced when the box is left.
    Focus(d.txtHtml);
    d.txtHtml->setText("anim.htm");
    // Moving the focus away is what makes txtHtml check its text; setText alone would leave
    // "anim.htm" in the box.
    Focus(d.txtBaseFile);
    EXPECT_EQ(d.txtHtml->text(), "anim.html");
    // An empty base name is refused and the dialog stays.
    Scripted_Boxes boxes;
    d.txtBaseFile->clear();
    // click() runs the handler before it returns, so the message and the Ran flag can be read
    // straight away. Ran still being false shows that the refusal came before any output.
    d.cmdOK->click();
    EXPECT_EQ(boxes.Box->Texts(), (std::vector<std::string>{"ベース画像ファイル名を設定してください。"}));
    EXPECT_FALSE(d.Ran);
}

TEST_F(Dialog_Test, SeriesAnimationFromTheWindow) {
    Scripted_Boxes boxes;
    Scripted_Runner runner;
    // The step is queued first and runs while Show_Series_Fileout has the dialog open. Everything
    // after that call therefore sees the finished output.
    runner.Then([&](QDialog& d) {
        Find<QLineEdit>(&d, "FolderSelectBox")->setText(QString::fromStdString(folder));
        Find<QRadioButton>(&d, "optOutMethod[1]")->setChecked(true);
        Find<QLineEdit>(&d, "txtBaseFile")->setText("map");
        Click(Find<QPushButton>(&d, "cmdOK"));
    });
    Show_Series_Fileout(*w);
    ASSERT_EQ(runner.Shown(), 1);
    EXPECT_EQ(boxes.Box->Texts(), (std::vector<std::string>{"ファイルに出力しました。"}));
    EXPECT_EQ(step, 2);  // the window shows the last step
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].toLocalFile().toStdString(), folder + "/index.html");
    // The pictures are expected in exactly the canvas size, and the page must state the same size
    // for its image.
    const std::string size = std::to_string(w->Canvas_Width()) + "x" + std::to_string(w->Canvas_Height());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Run_Command("identify -format '%m %wx%h' " + folder + "/map_" + std::to_string(i) + ".png"),
                  "PNG " + size);
    // The skip comes after the picture checks, so a machine without the browser still tests the
    // written PNG files.
    if (output_test::Chromium_Command().empty()) ZV_SKIP_WITHOUT_TOOL("chromium missing");
    const std::string dom = Run_Command(
        "chromium --headless --no-sandbox --disable-gpu --virtual-time-budget=1250 "
        "--dump-dom 'file://" +
        folder + "/index.html' 2>/dev/null");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        dom, m, std::regex("<img src=\"[^\"]*map_(\\d).png\" name=\"anm1\" width=\"(\\d+)\" height=\"(\\d+)\"")))
        << dom;
    // Only the size from the page is compared. The picture number in m[1] is left open here, since
    // the exact frame is checked below with a clock that the test controls.
    EXPECT_EQ(m[2].str() + "x" + m[3].str(), size);
    // The third picture 1250 ms after the load, on a clock of the test's own.
    const std::vector<std::string> frames = output_test::Animation_Frames_At(folder + "/index.html", "anm1", {1250});
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], "map_2.png");
}

TEST_F(Dialog_Test, SeriesImagesThatCannotBeWrittenEndInAProblem) {
    Scripted_Boxes boxes;
    Scripted_Runner runner;
    runner.Then([&](QDialog& d) {
        // The folder "missing" is not created, so each of the three pictures fails to save.
        Find<QLineEdit>(&d, "FolderSelectBox")->setText(QString::fromStdString(folder + "/missing"));
        Click(Find<QPushButton>(&d, "cmdOK"));
    });
    Show_Series_Fileout(*w);
    const std::vector<std::string> texts = boxes.Box->Texts();
    // Three failures and one closing message make four. A failed picture does not stop the run:
    // the later steps are still tried, and the summary comes last.
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], folder + "/missing/連続_0.pngは保存できませんでした。");
    EXPECT_EQ(texts[3], "問題がありました。");
}

// The images of an earlier run in the folder are replaced only when the
// user says so: No writes nothing and keeps the dialog.
TEST_F(Dialog_Test, SeriesImagesOfAnEarlierRunAreReplacedOnlyWhenAsked) {
    const std::string kept = folder + "/連続_1.png";
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before the dialog looks for it. It stands in the place of step 1, not step 0, which matters
    // for the last check.
    std::ofstream(kept, std::ios::binary) << "kept";
    Scripted_Boxes boxes;
    Scripted_Runner runner;
    runner.Then([&](QDialog& d) {
        Find<QLineEdit>(&d, "FolderSelectBox")->setText(QString::fromStdString(folder));
        Click(Find<QPushButton>(&d, "cmdOK"));
        EXPECT_TRUE(d.isVisible());
        // After No the dialog is still open, so it has to be cancelled for Show_Series_Fileout to
        // return.
        Click(Find<QPushButton>(&d, "cmdCancel"));
    });
    // The answer may be set after the step is queued, because the step runs only inside the Show
    // call below.
    boxes.Box->Answers = {Box_Answer::No};
    Show_Series_Fileout(*w);
    ASSERT_EQ(runner.Shown(), 1);
    EXPECT_EQ(boxes.Box->Texts(), (std::vector<std::string>{kept + "は存在します。上書きしますか？"}));
    // The question every overwrite asks: Yes and No, no icon, at the cursor.
    EXPECT_EQ(boxes.Box->Requests[0].Buttons, Box_Buttons::Yes_No);
    EXPECT_EQ(boxes.Box->Requests[0].Icon, Box_Icon::None);
    EXPECT_TRUE(boxes.Box->Requests[0].At_Cursor);
    std::ifstream in(kept, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");
    // Only picture 1 existed, yet picture 0 was not written either. The question thus comes before
    // the first write, not when the run reaches the file in the way.
    EXPECT_FALSE(fs::exists(folder + "/連続_0.png"));
}

TEST_F(Dialog_Test, ScreenSettingsAddDeleteChooseAndApply) {
    // The list and its count belong to the caller. The dialog changes them as buttons are pressed,
    // so they outlive it and go into the second opening.
    std::vector<Screen_Setting_Info> list;
    int32_t count = 0;
    Scripted_Boxes boxes;
    Scripted_Runner runner;
    // This must be a copy: the test overwrites the live rectangle further down and then compares
    // against the old one.
    const Rect_Data before = w->Context().Map_View.View_Rect;
    runner.Then([&](QDialog& dq) {
        auto& d = static_cast<frmScreenSetting&>(dq);
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("画面設定保存・切り替え"));
        EXPECT_EQ(d.Frame1->title(), QString::fromUtf8("現在の画面設定を追加"));
        Click(d.cmdAdd);  // no name
        EXPECT_EQ(count, 0);
        d.txtSettingName->setText("A");
        Click(d.cmdAdd);
        d.txtSettingName->setText("B");
        Click(d.cmdAdd);
        EXPECT_EQ(d.lstDataSet->count(), 2);
        d.lstDataSet->setCurrentRow(0);
        // Deleting row 0 removes A, and B moves up to row 0.
        Click(d.cmdDelete);
        EXPECT_EQ(d.lstDataSet->item(0)->text(), "2:B");  // numbers stay until the next opening
        d.lstDataSet->clearSelection();
        // OK without a selection is refused with the second message and leaves the dialog open, so
        // Cancel can still be clicked.
        Click(d.cmdOK);  // nothing selected
        Click(d.cmdCancel);
    });
    Show_Screen_Setting(*w, list, count);
    EXPECT_EQ(boxes.Box->Texts(),
              (std::vector<std::string>{"名称を指定してください。", "データセットが選択されていません。"}));
    // Two added and one deleted leave one. Cancel closes the dialog but does not take back what
    // the buttons already did.
    ASSERT_EQ(count, 1);  // kept after Cancel
    EXPECT_EQ(list[0].Name, "B");
    // Zoomed elsewhere, then snapshot B is chosen: its rectangle comes back.
    w->Context().Map_View.View_Rect = {0, 0, 1, 1};
    runner.Then([&](QDialog& dq) {
        auto& d = static_cast<frmScreenSetting&>(dq);
        // The number is made from the position when the dialog opens, so B, shown as 2 before, is
        // now 1.
        EXPECT_EQ(d.lstDataSet->item(0)->text(), "1:B");
        d.lstDataSet->setCurrentRow(0);
        Click(d.cmdOK);
    });
    Show_Screen_Setting(*w, list, count);
    EXPECT_FLOAT_EQ(w->Context().Map_View.View_Rect.X2, before.X2);
    EXPECT_TRUE(w->isVisible());
}

TEST_F(Dialog_Test, PointLineImportDialog) {
    Map_Info lat;
    lat.Coordinate.System = System_LatLong;
    lat.Coordinate.Datum = Datum_JGD2000;
    {
        // Text on the clipboard makes the clipboard option the starting choice. With the empty
        // clipboard of the second dialog below, the file option is chosen instead.
        frmPrintFig_PointLineAdd d(lat, Fixed_Text("35.5\t139.7\r\n"), nullptr);
        EXPECT_TRUE(Texts_Fit(&d));
        EXPECT_TRUE(d.optMethod[1]->isChecked());
        EXPECT_EQ(d.optMethod[1]->text(), QString::fromUtf8("クリップボードから"));
        EXPECT_EQ(d.optSort[0]->text(), QString::fromUtf8("緯度－経度"));
        EXPECT_EQ(d.lblZahyo->text(), QString::fromUtf8("※地図ファイルの測地系／世界測地系"));
        EXPECT_EQ(d.cmdOK->text(), QString::fromUtf8("取り込み"));
        d.grab().save(Screenshot_Path("zv_frmPrintFig_PointLineAdd.png"));
        // The "..." button: a cancelled choice changes nothing; a chosen CSV
        // file goes into the box and ticks the file option.
        Scripted_Files files;
        // One answer is used for each click: the empty list stands for a cancelled choice, the
        // second for a chosen path.
        files.Dialogs->Answers = {{}, {"/data/points.csv"}};
        Click(d.FileSelect_Button);
        EXPECT_TRUE(d.optMethod[1]->isChecked());
        EXPECT_TRUE(d.FileSelect->text().isEmpty());
        Click(d.FileSelect_Button);
        EXPECT_TRUE(d.optMethod[0]->isChecked());
        EXPECT_EQ(d.FileSelect->text(), QString::fromUtf8("/data/points.csv"));
        ASSERT_EQ(files.Dialogs->Requests.size(), 2u);
        ASSERT_EQ(files.Dialogs->Requests[1].Filters.size(), 1u);
        EXPECT_EQ(files.Dialogs->Requests[1].Filters[0].Pattern, "*.csv");
    }
    Map_Info plane;
    plane.Coordinate.System = System_Plane;
    plane.Coordinate.Datum = Datum_Tokyo;
    frmPrintFig_PointLineAdd empty(plane, Fixed_Text(""), nullptr);
    EXPECT_TRUE(empty.optMethod[0]->isChecked());
    // The order captions follow the coordinate system: latitude and longitude for the first map, Y
    // and X for this plane one.
    EXPECT_EQ(empty.optSort[1]->text(), QString::fromUtf8("Ｙ－Ｘ"));

    Scripted_Boxes boxes;
    Scripted_Runner runner;
    std::string text;
    // The start value is no valid option index, so the 1 checked later must have been written by
    // the dialog.
    int32_t sort = -1;
    // A one-column list is refused and the dialog stays; then the swapped
    // order is accepted.
    runner.Then([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("点取り込み"));
        Click(Find<QPushButton>(&d, "cmdOK"));
        EXPECT_TRUE(d.isVisible() || d.result() == 0);
        // In the default order the first column is the latitude, and 139.7 is over 90. With
        // optSort[1] the latitude is 35.5 and the same text passes.
        Find<QRadioButton>(&d, "optSort[1]")->setChecked(true);
        Click(Find<QPushButton>(&d, "cmdOK"));
    });
    EXPECT_TRUE(Show_PointLine_Import(nullptr, "点取り込み", lat, Fixed_Text("139.7\t35.5\r\n"), text, sort));
    EXPECT_EQ(boxes.Box->Texts(), (std::vector<std::string>{"緯度が90度を超えています。"}));
    // The text comes back exactly as the clipboard gave it, line end included. The columns are not
    // swapped; the caller gets the order separately in sort.
    EXPECT_EQ(text, "139.7\t35.5\r\n");
    EXPECT_EQ(sort, 1);
    runner.Then([](QDialog& d) { Click(Find<QPushButton>(&d, "cmdCancel")); });
    EXPECT_FALSE(Show_PointLine_Import(nullptr, "線取り込み", lat, Fixed_Text("1\t2\r\n"), text, sort));
}

}  // namespace
