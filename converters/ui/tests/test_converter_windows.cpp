// The converter windows driven offscreen: Tivarel's window from its data
// folder to the CSV, its settings file and its refusals; Plentor's window
// from the input file, the preview marking and the column list to the
// conversion, its layout file, and its two dialogs.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>
#include <fstream>
#include <iterator>

#include "../../tests/land_price_fixture.h"
#include "common/text_encoding.h"
#include "common/text_file.h"
#include "common/ui/desktop_open.h"
#include "common/ui/testing/ui_testing.h"
#include "converters/cut_layout_file.h"
#include "converters/ui/converter_window_parts.h"
#include "converters/ui/fixed_length_dialogs.h"
#include "converters/ui/fixed_length_window.h"
#include "converters/ui/land_price_window.h"

using land_price_test::Record;
using land_price_test::Xml_Text;

namespace {

// Bytes come back as stored, so a comparison also sees CR LF and a byte order mark. A file that
// cannot be opened reads as an empty string, without a failure of its own.
std::string Read(const std::string& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}
// The temporary stream is closed at the end of the statement, so the window or Read can open the
// file on the next line. Existing content is replaced, and the string goes out by its length,
// which lets zero bytes through as well.
void Write(const std::string& p, const std::string& b) { std::ofstream(p, std::ios::binary) << b; }

void Save_Shot(QWidget* w, const char* name) { w->grab().save(Screenshot_Path(name)); }

// Three land price files and a settings file in a temporary folder that goes away with the object,
// so the setup has to outlive the window that reads it. The file names carry year and prefecture:
// L01-05_13 is listed as 2005年 and 13:東京都. Prefecture 13 has both years and 01 only 2006, a gap
// that the refusal test needs.
struct Tivarel_Setup {
    QTemporaryDir dir;
    std::string data, settings, out;
    Tivarel_Setup() {
        // Comes before any widget of the test is made. HelpOpensTheExplanationTexts has no setup
        // object and therefore calls it itself.
        Test_App();
        data = dir.path().toStdString() + "/data";
        settings = dir.path().toStdString() + "/config";
        out = dir.path().toStdString() + "/out.CSV";
        QDir().mkpath(QString::fromStdString(data));
        QDir().mkpath(QString::fromStdString(settings));
        Record a, b;
        a.Id = "1", a.Price = "1000", a.Address = "東京都千代田区1";
        // The second record differs in latitude, so the two rows of the CSV can be told apart by
        // position too: 35 against 35.5.
        b.Id = "2", b.Price = "2000", b.Address = "東京都中央区2", b.Admin_Code = "13102", b.Latitude = 35.5;
        Write(data + "/L01-05_13.xml", Xml_Text({a, b}));
        // Only the first price moves between the years, 1000 to 1100, while the second stays at
        // 2000. The change column must then read 100 in one row and 0 in the other.
        a.Price = "1100";
        Write(data + "/L01-06_13.xml", Xml_Text({a, b}));
        // The record inside is still the Tokyo one, yet the window lists the file as 01:北海道; the
        // address in the data plays no part in the list.
        Write(data + "/L01-06_01.xml", Xml_Text({a}));
        // The same bytes Write_Tivarel_Settings gives for a folder that Shift_JIS can hold: the
        // encoded name and one CR LF.
        Write(settings + "/varloten.ini", Utf8_to_Sjis_Lenient(data) + "\r\n");
    }
};

QListWidget* List(QWidget* w, const char* name) { return Find<QListWidget>(w, name); }

// Every control of the table is there, with its caption (a frame's title).
template <std::size_t N>
void Expect_Captions(QWidget* w, const std::pair<const char*, const char*> (&controls)[N]) {
    // The array length is deduced from the argument, so a table can grow without a count to keep
    // in step. A wrong caption is reported and the loop goes on to the next control.
    for (const auto& [name, caption] : controls) {
        QWidget* c = Find_Widget(w, name);
        // ASSERT leaves only this helper, not the test that called it: the rest of the table goes
        // unchecked, but the caller's next statements still run.
        ASSERT_NE(c, nullptr) << name;
        // A group box keeps its caption in "title", while labels, buttons and line edits have
        // "text". Reading by property name serves them all without a cast for each class. A
        // control lacking the property gives an empty string and so fails against a non-empty
        // caption.
        const QVariant text = c->property(qobject_cast<QGroupBox*>(c) ? "title" : "text");
        EXPECT_EQ(text.toString().toStdString(), caption) << name;
    }
}

// Texts are taken in row order, so comparing the result checks the sorting of a list as well as
// its content.
std::vector<std::string> Items(QListWidget* l) {
    std::vector<std::string> out;
    for (int i = 0; i < l->count(); ++i) out.push_back(l->item(i)->text().toStdString());
    return out;
}

}  // namespace

TEST(TivarelWindow, StartsFromTheSettingsFileWithItsControls) {
    Tivarel_Setup s;
    frmKokudoLandPrice w({s.settings});
    w.show();
    EXPECT_EQ(w.windowTitle().toStdString(), "国土数値情報JPGIS準拠地価データ→CSVファイル変換プログラム");
    EXPECT_EQ(Find<QLabel>(&w, "lblFolder")->text().toStdString(), s.data);
    EXPECT_EQ(Items(List(&w, "lstGyousei")), (std::vector<std::string>{"01:北海道", "13:東京都"}));
    EXPECT_EQ(Items(List(&w, "lstYear")), (std::vector<std::string>{"2005年", "2006年"}));
    const std::pair<const char*, const char*> controls[] = {
        {"cmdFolderSelect", "フォルダ選択"}, {"optData[0]", "地価公示"}, {"optData[1]", "都道府県地価調査"},
        {"cmdAllSelect", "すべて選択"},      {"cmdAllNonSelect", "選択クリア"}, {"cmdYearSelect", "すべて選択"},
        {"cmdYearClear", "選択クリア"},      {"chkPLP", "地価"},             {"chkChangeRate", "前年次からの地価変動率"},
        {"cmdKojiLandPriceFile", "設定"},    {"cmdCSVRelease", "解除"},       {"lblCSVOut", "未設定"},
        {"cmdOK", "変換"},                   {"cmdHelp", "解説"},             {"cmdEnd", "終了"},
    };
    Expect_Captions(&w, controls);
    // The price group is on from the start. The conversion test relies on it: it ticks only
    // chkChange and still expects the price columns.
    EXPECT_TRUE(Find<QCheckBox>(&w, "chkPLP")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>(&w, "chkAAC")->isChecked());
    EXPECT_TRUE(Texts_Fit(&w));
    Save_Shot(&w, "tivarel_window.png");

    // The other kind has no files here; both lists are refilled.
    Find<QRadioButton>(&w, "optData[1]")->click();
    EXPECT_EQ(List(&w, "lstGyousei")->count(), 0);
    Find<QRadioButton>(&w, "optData[0]")->click();
    // Going back to the first kind scans the folder again, and both prefectures return although
    // the lists had been emptied in between.
    EXPECT_EQ(List(&w, "lstGyousei")->count(), 2);
    // Without a settings file the folder starts empty.
    frmKokudoLandPrice fresh({s.settings + "/none"});
    EXPECT_EQ(Find<QLabel>(&fresh, "lblFolder")->text(), "");
}

// The window opens centred and wholly on its screen, and it is small
// enough for a screen 1000 pixels high with a title bar and a panel.
TEST(TivarelWindow, OpensWhollyOnTheScreenAndFitsAThousandPixels) {
    Tivarel_Setup s;
    frmKokudoLandPrice w({s.settings});
    // Starts from a place off the left edge and far down, so a pass can only come from
    // Show_Converter_Window moving the window.
    w.move(-300, 2000);
    Show_Converter_Window(&w);
    // Pending show and move events are handled first, so that the frame geometry read below is
    // that of the placed window.
    Process_Events();
    const QRect screen = w.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(w.frameGeometry()))
        << w.frameGeometry().x() << "," << w.frameGeometry().y() << " on " << screen.width() << "x" << screen.height();
    EXPECT_LE(w.frameGeometry().height() + 40 + 40, 1000);  // a title bar and a panel of 40 pixels each
    // Centres are whole pixels, so an odd and an even width can differ by one after halving; the
    // tolerance of 2 covers that rounding.
    EXPECT_NEAR(w.frameGeometry().center().x(), screen.center().x(), 2);
}

TEST(TivarelWindow, ConvertsTheChosenFiles) {
    Tivarel_Setup s;
    frmKokudoLandPrice w({s.settings});
    w.show();
    Scripted_Boxes boxes;
    Scripted_Files files;
    // The answer is queued before the click, because the dialog is answered while the click is
    // still being handled. The label below and the file read from out.CSV show where the extension
    // was added.
    files.Dialogs->Answers.push_back({s.dir.path().toStdString() + "/out"});  // no extension: .CSV added
    Click(Find<QPushButton>(&w, "cmdKojiLandPriceFile"));
    EXPECT_EQ(Find<QLabel>(&w, "lblCSVOut")->text(), "out.CSV");
    // Only row 1 is chosen. Row 0, 北海道, has no 2005 file and would stop the conversion once both
    // years are selected.
    List(&w, "lstGyousei")->item(1)->setSelected(true);  // 13:東京都
    Click(Find<QPushButton>(&w, "cmdYearSelect"));
    Click(Find<QCheckBox>(&w, "chkChange"));
    // Answers are used in the order the boxes appear: OK for the notice, then No to opening the
    // file, so no outside program is started.
    boxes.Box->Answers = {Box_Answer::OK, Box_Answer::No};
    Click(Find<QPushButton>(&w, "cmdOK"));
    // ASSERT rather than EXPECT, since the lines below index the first two requests and need both
    // to be there.
    ASSERT_EQ(boxes.Box->Texts(), (std::vector<std::string>{"ファイルを変換しました。", "出力したファイルを開きますか？"}));
    EXPECT_EQ(boxes.Box->Requests[0].Title, Tivarel_Title);
    // Both without an icon; Enter on the question leaves the file closed.
    EXPECT_EQ(boxes.Box->Requests[0].Icon, Box_Icon::None);
    EXPECT_EQ(boxes.Box->Requests[1].Icon, Box_Icon::None);
    EXPECT_EQ(Default_Answer(boxes.Box->Requests[1]), Box_Answer::No);
    std::string text;
    // The output is Shift_JIS, so it is decoded before it is compared with the UTF-8 literals, and
    // a failed decoding ends the test here.
    ASSERT_TRUE(Sjis_to_Utf8(Read(s.out), text).ok);
    // Prices stand in year order and the change is the later year minus the earlier: 1100 - 1000 =
    // 100 for the first address and 2000 - 2000 = 0 for the second. Values that did not move still
    // get their 0.
    EXPECT_EQ(text,
              "MAP,\r\nCOMMENT,国土数値情報地価公示データ\r\nMISSING,ON\r\n"
              "TITLE,緯度,経度,2005年公示価格,2006年公示価格,2005-2006年地価変動額\r\n"
              "UNIT,度,度,円／㎡,円／㎡,円／㎡\r\n"
              "東京都千代田区1(0),35,139,1000,1100,100\r\n東京都中央区2(1),35.5,139,2000,2000,0\r\n");
    EXPECT_FALSE(Find<QWidget>(&w, "ProgressBar")->isVisible());
}

TEST(TivarelWindow, RefusalsLeaveAnExistingFileAsItWas) {
    Tivarel_Setup s;
    frmKokudoLandPrice w({s.settings});
    w.show();
    Scripted_Boxes boxes;
    // Nothing is selected yet. The three clicks on cmdOK each meet one more condition than the
    // last, which fixes the order of the checks: prefectures, then years, then the output file.
    Click(Find<QPushButton>(&w, "cmdOK"));
    // Selects 北海道 along with 東京都, which later brings up the missing 2005 file.
    Click(Find<QPushButton>(&w, "cmdAllSelect"));
    Click(Find<QPushButton>(&w, "cmdOK"));
    Click(Find<QPushButton>(&w, "cmdYearSelect"));
    Click(Find<QPushButton>(&w, "cmdOK"));
    EXPECT_EQ(boxes.Box->Texts(), (std::vector<std::string>{"変換する都道府県を選択してください。",
                                                            "取得する年次を選択してください。",
                                                            "属性データ出力CSVファイルを設定してください。"}));
    EXPECT_EQ(boxes.Box->Requests[0].Icon, Box_Icon::Exclamation);
    // 北海道 has no 2005 file: the conversion stops before anything is read,
    // and the existing output keeps its content.
    Write(s.out, "earlier output");
    Scripted_Files files;
    files.Dialogs->Answers.push_back({s.out});
    Click(Find<QPushButton>(&w, "cmdKojiLandPriceFile"));
    // Requests pile up over the whole test, so they are cleared to leave only the boxes of the
    // next click in Texts().
    boxes.Box->Requests.clear();
    Click(Find<QPushButton>(&w, "cmdOK"));
    // Two prefectures and two years ask for four files, and three exist. The second box lists the
    // one gap on a line of its own with its line ending, after a first box that only says files
    // are short.
    EXPECT_EQ(boxes.Box->Texts(),
              (std::vector<std::string>{"ファイルが足りません。", "北海道の2005年のファイルがありません。\r\n"}));
    EXPECT_EQ(Read(s.out), "earlier output");
    // "解除" forgets the output file.
    Click(Find<QPushButton>(&w, "cmdCSVRelease"));
    // Prefectures and years are still selected at this point, so the output file is the only
    // condition left that can refuse.
    boxes.Box->Requests.clear();
    Click(Find<QPushButton>(&w, "cmdOK"));
    EXPECT_EQ(boxes.Box->Texts(), (std::vector<std::string>{"属性データ出力CSVファイルを設定してください。"}));
}

TEST(TivarelWindow, EndWritesTheSettingsTheCloseBoxDoesNot) {
    Tivarel_Setup s;
    const std::string ini = s.settings + "/varloten.ini";
    {
        frmKokudoLandPrice w({s.settings});
        w.show();
        Scripted_Files files;
        files.Dialogs->Answers.push_back({s.dir.path().toStdString()});
        Click(Find<QPushButton>(&w, "cmdFolderSelect"));
        EXPECT_EQ(files.Dialogs->Requests[0].Dialog, File_Dialog_Request::Choose_Folder);
        // The chosen folder holds the data folder but no land price file directly. An empty list
        // shows both that the new folder was scanned at once and that subfolders are not searched.
        EXPECT_EQ(List(&w, "lstGyousei")->count(), 0);
        w.close();
    }
    // The first window had already switched folders when it was closed, yet the file still names
    // the old one. The second window then makes the same choice and leaves by cmdEnd, so the way
    // out is the only difference.
    EXPECT_EQ(Read(ini), Utf8_to_Sjis_Lenient(s.data) + "\r\n");
    frmKokudoLandPrice w({s.settings});
    w.show();
    Scripted_Files files;
    files.Dialogs->Answers.push_back({s.dir.path().toStdString()});
    Click(Find<QPushButton>(&w, "cmdFolderSelect"));
    Click(Find<QPushButton>(&w, "cmdEnd"));
    EXPECT_EQ(Read(ini), Utf8_to_Sjis_Lenient(s.dir.path().toStdString()) + "\r\n");
    // cmdEnd also takes the window off the screen; the test does not close it.
    EXPECT_FALSE(w.isVisible());
}

// The settings file keeps a folder with no Shift_JIS form in UTF-8 after a
// byte order mark, so that the reading, which asks nothing, takes it back
// whole; a folder Shift_JIS holds is written in Shift_JIS.
TEST(TivarelWindow, SettingsKeepEveryFolderName) {
    QTemporaryDir dir;
    const std::string ini = dir.path().toStdString() + "/varloten.ini";
    struct Case {
        std::string Folder;
        bool Utf8;
    };
    for (const Case& c :
         {Case{"/data/café", true}, Case{"/data/\xF0\xA9\xB8\xBD鮮魚", true}, Case{"/data/地価公示", false}}) {
        std::string message;
        // All cases write to one path, so the last one also shows that a Shift_JIS file fully
        // replaces a UTF-8 one and leaves no byte order mark behind.
        ASSERT_TRUE(Write_Tivarel_Settings(ini, c.Folder, message)) << message;
        const std::string bytes = Read(ini);
        // Compares two truth values, so a mark that is missing and a mark that should not be there
        // both fail. The first two folders need it: é and the four-byte character have no
        // Shift_JIS form.
        EXPECT_EQ(bytes.substr(0, 3) == "\xEF\xBB\xBF", c.Utf8) << c.Folder;
        if (!c.Utf8) {
            EXPECT_EQ(bytes, Utf8_to_Sjis_Lenient(c.Folder) + "\r\n");
        }
        EXPECT_EQ(Read_Tivarel_Settings(ini), c.Folder);
    }
}

// ---- Plentor ----------------------------------------------------------------------

namespace {

// The three input lines are cut by bytes, not characters. In Shift_JIS each kanji takes two bytes,
// so 漢字 fills bytes 1 to 4 just as 0101 does, and "ab  99" fills bytes 5 to 10. The second line
// has only 8 bytes and ends inside a column of bytes 5 to 10.
struct Plentor_Setup {
    QTemporaryDir dir;
    std::string input;
    Plentor_Setup() {
        Test_App();
        input = dir.path().toStdString() + "/data.txt";
        Write(input, Utf8_to_Sjis_Lenient("0101  1234\r\n0202  56\r\n漢字ab  99\r\n"));
    }
    std::string Path(const char* name) const { return dir.path().toStdString() + "/" + name; }
};

// Setting the text from code emits textChanged but not textEdited. The tests expect the selected
// column to follow such a call at once, so the window has to react to the former.
void Set_Text(QWidget* w, const char* name, const QString& text) { Find<QLineEdit>(w, name)->setText(text); }

}  // namespace

TEST(PlentorWindow, ConvertsTheExampleFromTheWindow) {
    Plentor_Setup s;
    frmTestCut w;
    w.show();
    // rfind with position 0 tests for a prefix, which leaves the version digits after "Ver" free
    // to change. The caption's full form is checked below with fixed numbers.
    EXPECT_EQ(w.windowTitle().toStdString().rfind("固定長テキストファイル→CSVファイル変換 Ver", 0), 0u);
    const std::pair<const char*, const char*> controls[] = {
        {"fraRead", "読み込み固定長テキストファイル"}, {"cmdReadFile", "参照"}, {"lblReadFile", "未設定"},
        {"fraWrite", "出力CSVファイル"}, {"cmdWriteFile", "参照"}, {"lblWiteFile", "未設定"},
        {"fraPreview", "データのプレビュー"}, {"Label1", "読み込み開始行："}, {"txtReadFirstLine", "1"},
        {"fraCut", "切り出し設定"}, {"Label2", "開始位置："}, {"Label3", "長さ："}, {"Label4", "タイトル："},
        {"Label5", "単位："}, {"cmdAdd", "追加"}, {"cmdDelete", "消去"}, {"cmdUpDown[0]", "↑"},
        {"cmdUpDown[1]", "↓"}, {"cmdDeleteAll", "全て消去"}, {"cmdSort", "開始位置でソート"},
        {"cmdInterval", "等間隔で設定"}, {"cmdLimitation", "取得データの限定"}, {"cmdSaveSet", "切り出し設定保存"},
        {"cmdLoadSet", "切り出し設定読み込み"}, {"cmdOK", "変換"}, {"cmdEnd", "終了"}, {"cmdHelp", "解説"},
    };
    Expect_Captions(&w, controls);
    EXPECT_EQ(Plentor_Caption(1, 2, 5), "固定長テキストファイル→CSVファイル変換 Ver1.25");
    Scripted_Boxes boxes;
    Scripted_Files files;
    files.Dialogs->Answers.push_back({s.input});
    Click(Find<QPushButton>(&w, "cmdReadFile"));
    EXPECT_EQ(Find<QLabel>(&w, "lblReadFile")->text(), "data.txt");
    // Choosing the input also proposes an output beside it: data.txt gives data.CSV, with no save
    // dialog shown.
    EXPECT_EQ(Find<QLabel>(&w, "lblWiteFile")->text(), "data.CSV");
    // The line ending after the last line does not count as a fourth, empty line.
    EXPECT_EQ(w.Canvas()->Lines.size(), 3u);

    Set_Text(&w, "txtWidth", "4");
    Set_Text(&w, "txtTitle", "コード");
    Click(Find<QPushButton>(&w, "cmdAdd"));
    // A new window already has one column, so one click on cmdAdd makes two. The new one starts
    // where the first ends, 1 + 4 = 5, and becomes the selected column that the fields edit from
    // then on.
    ASSERT_EQ(w.Layout.Cut_Columns.size(), 2u);
    EXPECT_EQ(w.Layout.Cut_Columns[1].Start, 5);
    EXPECT_EQ(w.Get_Selected_Column(), 1);
    Set_Text(&w, "txtWidth", "6");
    Set_Text(&w, "txtTitle", "人口");
    Set_Text(&w, "txtUnit", "人");
    // No button is pressed after typing: the fields write straight into the selected column, and
    // the list beside them shows the new title.
    EXPECT_EQ(w.Layout.Cut_Columns[1], (Cut_Column{5, 6, "人口", "人"}));
    EXPECT_EQ(Find<QTreeWidget>(&w, "ListView")->topLevelItem(1)->text(0), "人口");
    boxes.Box->Answers = {Box_Answer::OK, Box_Answer::No};
    Click(Find<QPushButton>(&w, "cmdOK"));
    EXPECT_EQ(boxes.Box->Texts(), (std::vector<std::string>{"変換を終了しました。", "出力したファイルを開きますか？"}));
    EXPECT_EQ(boxes.Box->Requests[0].Title, Plentor_Title);
    // The end of a conversion is told with the exclamation icon.
    EXPECT_EQ(boxes.Box->Requests[0].Icon, Box_Icon::Exclamation);
    // The question without an icon; Enter leaves the file closed.
    EXPECT_EQ(boxes.Box->Requests[1].Icon, Box_Icon::None);
    EXPECT_EQ(Default_Answer(boxes.Box->Requests[1]), Box_Answer::No);
    // Titles and units form the first two lines. Bytes 5 to 10 of the first input line are "
    // 1234" and come out as 1234, so outer blanks are dropped, while the inner ones of "ab  99"
    // stay. The short second line gives 56 without an error.
    EXPECT_EQ(Read(s.Path("data.CSV")),
              Utf8_to_Sjis_Lenient("コード,人口\r\n,人\r\n0101,1234\r\n0202,56\r\n漢字,ab  99\r\n"));

    // The column operations.
    Click(Find<QPushButton>(&w, "cmdUpDown[1]"));  // the last one: nothing
    EXPECT_EQ(w.Layout.Cut_Columns[1].Title, "人口");
    // Moves the selected column up one place, and the selection goes with it from 1 to 0, so a
    // further click would act on the same column.
    Click(Find<QPushButton>(&w, "cmdUpDown[0]"));
    EXPECT_EQ(w.Layout.Cut_Columns[0].Title, "人口");
    EXPECT_EQ(w.Get_Selected_Column(), 0);
    // Puts the column starting at byte 1 back before the one starting at byte 5.
    Click(Find<QPushButton>(&w, "cmdSort"));
    EXPECT_EQ(w.Layout.Cut_Columns[0].Title, "コード");
    Click(Find<QPushButton>(&w, "cmdDelete"));
    EXPECT_EQ(w.Layout.Cut_Columns.size(), 1u);
    Click(Find<QPushButton>(&w, "cmdDelete"));  // one column: nothing
    EXPECT_EQ(w.Layout.Cut_Columns.size(), 1u);
    // A layout keeps at least one column: deleting all leaves a single default one, just as
    // deleting the last one does nothing.
    Click(Find<QPushButton>(&w, "cmdDeleteAll"));
    EXPECT_EQ(w.Layout.Cut_Columns, (std::vector<Cut_Column>{Cut_Column{}}));

    // No output file.
    boxes.Box->Requests.clear();
    // A second window has neither input nor output chosen. The missing output is the only thing
    // reported.
    frmTestCut fresh;
    Click(Find<QPushButton>(&fresh, "cmdOK"));
    EXPECT_EQ(boxes.Box->Texts(), (std::vector<std::string>{"出力ファイルを指定してください。"}));
}

// An output file the window proposed (beside the input) or kept from an
// earlier conversion is asked about before it is replaced, in the window's
// own box; No leaves it as it was.  The file the save dialog has just
// named (it asked there) is written at once.
// A file with zeros after a valid start is refused by the preview with the
// readers' message, and nothing of it is shown.
TEST(PlentorWindow, PreviewRefusesAFileWithZeros) {
    Plentor_Setup s;
    frmTestCut w;
    w.show();
    const std::string zeros = s.Path("zeros.txt");
    // The valid first line is 10 characters plus CR LF, so the first zero byte stands at offset
    // 12, counted from 0. The expected message below names that offset.
    Write(zeros, "0101  1234\r\n" + std::string(4096, '\0'));
    Scripted_Boxes boxes;
    Scripted_Files files;
    // One answer for each of the two clicks: the good file first, so that there are lines on show
    // when the bad one is refused.
    files.Dialogs->Answers = {{s.input}, {zeros}};
    Click(Find<QPushButton>(&w, "cmdReadFile"));
    EXPECT_EQ(w.Canvas()->Lines.size(), 3u);
    EXPECT_TRUE(boxes.Box->Texts().empty());
    Click(Find<QPushButton>(&w, "cmdReadFile"));
    EXPECT_EQ(boxes.Box->Texts(), std::vector<std::string>{Zero_Byte_Message(zeros, 12)});
    ASSERT_EQ(boxes.Box->Requests.size(), 1u);
    EXPECT_EQ(boxes.Box->Requests[0].Title, Plentor_Title);
    EXPECT_EQ(boxes.Box->Requests[0].Icon, Box_Icon::Exclamation);
    // The refusal also removes the three lines of the earlier file, so the preview does not go on
    // showing text from a file no longer chosen.
    EXPECT_TRUE(w.Canvas()->Lines.empty());
}

TEST(ConverterWindows, KeptOrProposedOutputsAskBeforeReplacing) {
    {
        SCOPED_TRACE("Plentor");
        Plentor_Setup s;
        Write(s.Path("data.CSV"), "earlier");
        frmTestCut w;
        w.show();
        Scripted_Boxes boxes;
        Scripted_Files files;
        files.Dialogs->Answers.push_back({s.input});
        Click(Find<QPushButton>(&w, "cmdReadFile"));  // data.CSV proposed, and there
        boxes.Box->Answers = {Box_Answer::No};
        Click(Find<QPushButton>(&w, "cmdOK"));
        EXPECT_EQ(boxes.Box->Texts(),
                  (std::vector<std::string>{s.Path("data.CSV") + "は存在します。上書きしますか？"}));
        EXPECT_EQ(boxes.Box->Requests[0].Title, Plentor_Title);
        EXPECT_EQ(Read(s.Path("data.CSV")), "earlier");
        // The same path as before, but now named through the save dialog. That alone makes the
        // next conversion go ahead without the question.
        files.Dialogs->Answers.push_back({s.Path("data.CSV")});
        Click(Find<QPushButton>(&w, "cmdWriteFile"));
        boxes.Box->Requests.clear();
        boxes.Box->Answers = {Box_Answer::OK, Box_Answer::No};
        Click(Find<QPushButton>(&w, "cmdOK"));
        EXPECT_EQ(boxes.Box->Texts(),
                  (std::vector<std::string>{"変換を終了しました。", "出力したファイルを開きますか？"}));
        EXPECT_NE(Read(s.Path("data.CSV")), "earlier");
    }
    {
        SCOPED_TRACE("Tivarel");
        Tivarel_Setup s;
        frmKokudoLandPrice w({s.settings});
        w.show();
        Scripted_Boxes boxes;
        Scripted_Files files;
        files.Dialogs->Answers.push_back({s.out});
        Click(Find<QPushButton>(&w, "cmdKojiLandPriceFile"));
        List(&w, "lstGyousei")->item(1)->setSelected(true);  // 13:東京都
        Click(Find<QPushButton>(&w, "cmdYearSelect"));
        boxes.Box->Answers = {Box_Answer::OK, Box_Answer::No};
        Click(Find<QPushButton>(&w, "cmdOK"));  // chosen in the dialog: written
        ASSERT_EQ(boxes.Box->Texts(),
                  (std::vector<std::string>{"ファイルを変換しました。", "出力したファイルを開きますか？"}));
        // The dialog's choice counts for one conversion only. After it the path is merely kept, so
        // the second click asks, and this marker text shows that No left the file alone.
        Write(s.out, "earlier");
        boxes.Box->Requests.clear();
        boxes.Box->Answers = {Box_Answer::No};
        Click(Find<QPushButton>(&w, "cmdOK"));  // the kept file: asked
        EXPECT_EQ(boxes.Box->Texts(), (std::vector<std::string>{s.out + "は存在します。上書きしますか？"}));
        EXPECT_EQ(boxes.Box->Requests[0].Title, Tivarel_Title);
        EXPECT_EQ(Read(s.out), "earlier");
    }
}

TEST(PlentorWindow, DraggingOverThePreviewMarksTheCells) {
    Plentor_Setup s;
    frmTestCut w;
    w.show();
    Scripted_Files files;
    files.Dialogs->Answers.push_back({s.input});
    Click(Find<QPushButton>(&w, "cmdReadFile"));
    Preview_Canvas* canvas = w.Canvas();
    // Positions are worked out from the cell width rounded to whole pixels, so that the points
    // below fall inside the intended cells.
    const double c = std::nearbyint(canvas->Cell_Width());
    // Gives the middle of a cell counted from 1. With a width of 8, byte 3 covers 16 to 24 and the
    // result is 2 * 8 + 4 = 20.
    auto x_of = [&](int byte) { return int((byte - 1) * c + c / 2); };
    const int y = canvas->height() - 5;
    QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(x_of(3), y));
    QTest::mouseMove(canvas, QPoint(x_of(6), y));
    EXPECT_EQ(Find<QLabel>(&w, "lblPosition")->text(), "6");
    // Leaving the canvas with the button still down clears the position label but does not end the
    // drag: after coming back, the release still completes the range.
    QTest::mouseMove(Find_Widget(&w, "fraPreview"), QPoint(4, 4));
    EXPECT_EQ(Find<QLabel>(&w, "lblPosition")->text(), "");
    QTest::mouseMove(canvas, QPoint(x_of(6), y));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(x_of(6), y));
    EXPECT_EQ(w.Layout.Cut_Columns[0].Start, 3);
    // Both ends belong to the range, so a drag from 3 to 6 is 6 - 3 + 1 = 4 cells wide.
    EXPECT_EQ(w.Layout.Cut_Columns[0].Width, 4);
    // The picture: exactly the cells 3 to 6 are in the selected colour (on
    // a line with full-width characters too: the preview keeps one byte
    // per cell).
    QImage image(canvas->size(), QImage::Format_RGB32);
    QPainter p(&image);
    canvas->Draw(p);
    // The painter has to let go of the image before it is saved and its pixels are read.
    p.end();
    image.save(Screenshot_Path("plentor_preview.png"));
    for (int byte = 1; byte <= 9; ++byte) {
        const bool marked = byte >= 3 && byte <= 6;
        // Looks at the cells on both sides of the range too, so a mark one cell too wide fails as
        // well as one too narrow.
        EXPECT_EQ(image.pixelColor(x_of(byte), y) == QColor(155, 155, 255), marked) << byte;
    }
    // Preview lines are held as Shift_JIS bytes, which keeps one byte to a cell; they are decoded
    // here only for the comparison.
    const QString third = QString::fromStdString(Sjis_to_Utf8_Lenient(canvas->Lines[2]));
    EXPECT_TRUE(third.startsWith(QString::fromUtf8("漢字")));
    // Dragging right to left leaves width 1 at the press.
    QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(x_of(8), y));
    QTest::mouseMove(canvas, QPoint(x_of(2), y));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(x_of(2), y));
    EXPECT_EQ(w.Layout.Cut_Columns[0].Start, 8);
    EXPECT_EQ(w.Layout.Cut_Columns[0].Width, 1);
    // Columns of any start and width the fields accept draw without fault.
    for (const Cut_Column& odd : {Cut_Column{INT32_MAX, INT32_MAX, "", ""}, Cut_Column{-5, -3, "", ""},
                                  Cut_Column{INT32_MIN, INT32_MAX, "", ""}}) {
        // The odd columns add up, so the last round draws all three with the normal one. In the
        // first, start plus width is beyond the 32-bit range. The painter ends with each round,
        // because an image can have only one active painter.
        w.Layout.Cut_Columns.push_back(odd);
        QPainter q(&image);
        canvas->Draw(q);
    }
    // Drops the odd columns again, so the text check and the picture below see a normal layout.
    w.Layout.Cut_Columns.resize(1);
    EXPECT_TRUE(Texts_Fit(&w));
    Save_Shot(&w, "plentor_window.png");
}

TEST(PlentorWindow, LayoutFileRoundTripAndBadFiles) {
    Plentor_Setup s;
    frmTestCut w;
    w.show();
    Scripted_Boxes boxes;
    Scripted_Files files;
    // The layout is set directly, past the fields, to have two columns and a condition to save at
    // once. The condition sits in stage index 1, leaving stage 0 empty, so a reader that shifted
    // the stages would be caught.
    w.Layout.Cut_Columns = {{1, 4, "コード", ""}, {5, 6, "人口", "人"}};
    w.Layout.Limit_Stages[1] = {1, 1};
    w.Layout.Limit_Conditions[1][0] = {1, 2, Comparison_Code::Greater_Equal, "01"};
    Set_Text(&w, "txtReadFirstLine", "2");
    files.Dialogs->Answers.push_back({s.Path("set")});
    Click(Find<QPushButton>(&w, "cmdSaveSet"));
    EXPECT_EQ(boxes.Box->Texts().back(), "切り出し設定を" + s.Path("set.CSV") + "に保存しました。");
    const Cut_Layout saved = w.Layout;

    // A separate window, so whatever it shows after loading must have come from the file and not
    // from the state of the first.
    frmTestCut other;
    other.show();
    files.Dialogs->Answers.push_back({s.Path("set.CSV")});
    Click(Find<QPushButton>(&other, "cmdLoadSet"));
    EXPECT_EQ(other.Layout, saved);
    EXPECT_EQ(Find<QLineEdit>(&other, "txtReadFirstLine")->text(), "2");
    EXPECT_EQ(Find<QTreeWidget>(&other, "ListView")->topLevelItemCount(), 2);
    EXPECT_EQ(Find<QLineEdit>(&other, "txtTitle")->text(), "コード");
    // A later save proposes the loaded file.
    files.Dialogs->Answers.push_back({});
    Click(Find<QPushButton>(&other, "cmdSaveSet"));
    EXPECT_EQ(files.Dialogs->Requests.back().Proposed, s.Path("set.CSV"));

    // A bad file: the message, and nothing changes.
    Write(s.Path("bad.CSV"), "x\r\n 0 \r\n1\r\n");
    files.Dialogs->Answers.push_back({s.Path("bad.CSV")});
    boxes.Box->Requests.clear();
    Click(Find<QPushButton>(&other, "cmdLoadSet"));
    EXPECT_EQ(boxes.Box->Texts(), (std::vector<std::string>{"データが正しくありません。"}));
    EXPECT_EQ(other.Layout, saved);
    EXPECT_EQ(Find<QLineEdit>(&other, "txtReadFirstLine")->text(), "2");
}

// Plentor's window with its dialogs' shows and message boxes scripted.
class PlentorDialogs : public ::testing::Test {
protected:
    void SetUp() override { w.show(); }
    Plentor_Setup s;
    frmTestCut w;
    Scripted_Boxes boxes;
    Scripted_Runner runner;
};

TEST_F(PlentorDialogs, RecordConditions) {
    // The callback is only stored here. It runs while the dialog is open, inside the click on
    // cmdLimitation below, so it must be registered first, and the layout can be checked only
    // after that click returns.
    runner.Then([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "限定");
        const std::pair<const char*, const char*> controls[] = {
            {"optAnd_Or[0]", "AND"}, {"optAnd_Or[1]", "OR"}, {"cmdDelete", "消去"}, {"fraSet", "設定"},
            {"cmdAdd", "追加"}, {"fraPos", "位置"}, {"Label2", "開始位置："}, {"Label3", "長さ："},
            {"fraCond", "条件"}, {"Label4", "条件："}, {"Label1", "条件値："}, {"cmdOK", "OK"},
            {"cmdCancel", "キャンセル"},
        };
        Expect_Captions(&d, controls);
        EXPECT_EQ(Find<QComboBox>(&d, "cboNumber")->itemText(4), "第５段階");
        EXPECT_EQ(Find<QComboBox>(&d, "cboCondition")->itemText(4), "より大きい");
        Save_Shot(&d, "plentor_limitation.png");
        // Combo box rows count from 0, so row 1 is the second stage and its edits land in
        // Limit_Stages[1] and Limit_Conditions[1].
        Find<QComboBox>(&d, "cboNumber")->setCurrentIndex(1);
        Click(Find<QRadioButton>(&d, "optAnd_Or[1]"));
        Click(Find<QPushButton>(&d, "cmdAdd"));  // empty: refused
        Set_Text(&d, "txtStartPosition", "1");
        Set_Text(&d, "txtWidth", "4");
        Set_Text(&d, "txtCondition", "0101");
        Find<QComboBox>(&d, "cboCondition")->setCurrentIndex(2);
        Click(Find<QPushButton>(&d, "cmdAdd"));
        // Adding a condition empties the value field, ready for the next one.
        EXPECT_EQ(Find<QLineEdit>(&d, "txtCondition")->text(), "");
        EXPECT_EQ(Find<QTreeWidget>(&d, "ListView")->topLevelItem(0)->text(3), "等しい");
        Click(Find<QPushButton>(&d, "cmdOK"));
    });
    Click(Find<QPushButton>(&w, "cmdLimitation"));
    EXPECT_EQ(boxes.Box->Texts(), (std::vector<std::string>{"値を設定してください。"}));
    // Mode 1 is OR. The refused empty attempt left nothing behind, so the count is 1 and the
    // condition is the first of its stage.
    EXPECT_EQ(w.Layout.Limit_Stages[1].Mode, 1);
    EXPECT_EQ(w.Layout.Limit_Stages[1].Count, 1);
    EXPECT_EQ(w.Layout.Limit_Conditions[1][0], (Limit_Condition{1, 4, Comparison_Code::Equal, "0101"}));

    // Cancel puts every stage back, the AND/OR choices too.
    const Cut_Layout before = w.Layout;
    // Edits two stages, deleting the condition in one and switching the other to OR, so restoring
    // just the stage on display would not be enough.
    runner.Then([&](QDialog& d) {
        Find<QComboBox>(&d, "cboNumber")->setCurrentIndex(1);
        EXPECT_TRUE(Find<QRadioButton>(&d, "optAnd_Or[1]")->isChecked());
        Find<QTreeWidget>(&d, "ListView")->topLevelItem(0)->setSelected(true);
        Click(Find<QPushButton>(&d, "cmdDelete"));
        Find<QComboBox>(&d, "cboNumber")->setCurrentIndex(3);
        Click(Find<QRadioButton>(&d, "optAnd_Or[1]"));
        Click(Find<QPushButton>(&d, "cmdCancel"));
    });
    Click(Find<QPushButton>(&w, "cmdLimitation"));
    EXPECT_EQ(w.Layout, before);
    // Escape is キャンセル; the close box keeps the edits, as OK does.
    for (bool escape : {true, false}) {
        runner.Then([&, escape](QDialog& d) {
            Find<QComboBox>(&d, "cboNumber")->setCurrentIndex(3);
            Click(Find<QRadioButton>(&d, "optAnd_Or[1]"));
            if (escape)
                QTest::keyClick(&d, Qt::Key_Escape);
            else
                d.close();
        });
        Click(Find<QPushButton>(&w, "cmdLimitation"));
        // Escape goes first, so the layout is still the old one when the close box is tried; only
        // the second round leaves OR in stage index 3. The old layout is put back after the loop.
        EXPECT_EQ(w.Layout.Limit_Stages[3].Mode, escape ? before.Limit_Stages[3].Mode : 1) << escape;
    }
    w.Layout = before;
    // A stage mode from a file that is neither AND nor OR shows neither.
    w.Layout.Limit_Stages[0].Mode = 7;
    runner.Then([&](QDialog& d) {
        EXPECT_FALSE(Find<QRadioButton>(&d, "optAnd_Or[0]")->isChecked());
        EXPECT_FALSE(Find<QRadioButton>(&d, "optAnd_Or[1]")->isChecked());
    });
    Click(Find<QPushButton>(&w, "cmdLimitation"));
    // One dialog for adding, one for cancelling, two in the loop and one for the unknown mode make
    // 5, which shows that each callback had its dialog.
    EXPECT_EQ(runner.Shown(), 5);
}

TEST_F(PlentorDialogs, EqualIntervalColumns) {
    runner.Then([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "等間隔で設定");
        const std::pair<const char*, const char*> controls[] = {
            {"Label2", "開始位置："}, {"Label3", "１ブロックの長さ："}, {"Label1", "抽出間隔："},
            {"Label6", "回　　　数："}, {"Label4", "ベースタイトル："}, {"Label5", "単　　位："},
            {"chkInterval", "抽出間隔は１ブロックの長さに設定"}, {"chkTitle", "順番に番号を付ける"},
            {"cmdOK", "OK"}, {"cmdCancel", "キャンセル"},
        };
        Expect_Captions(&d, controls);
        EXPECT_TRUE(Find<QCheckBox>(&d, "chkInterval")->isChecked());
        EXPECT_FALSE(Find<QLineEdit>(&d, "txtInterval")->isEnabled());
        Save_Shot(&d, "plentor_interval.png");
        Click(Find<QPushButton>(&d, "cmdOK"));  // all empty: four messages, stays open
        Set_Text(&d, "txtStartPosition", "11");
        Set_Text(&d, "txtWidth", "5");
        // With chkInterval ticked the interval follows the block length and its field is locked,
        // so the blocks lie side by side.
        EXPECT_EQ(Find<QLineEdit>(&d, "txtInterval")->text(), "5");
        Set_Text(&d, "txtRepeat", "3");
        Set_Text(&d, "txtTitle", "月");
        Click(Find<QPushButton>(&d, "cmdOK"));
    });
    Click(Find<QPushButton>(&w, "cmdInterval"));
    // The four complaints arrive joined in a single box, in a fixed order that differs from the
    // order of the fields. A missing title is not among them. The second text is the notice after
    // the filled form was accepted.
    EXPECT_EQ(boxes.Box->Texts(),
              (std::vector<std::string>{"回数を指定してください。開始位置を指定してください。１ブロックの長さを指定"
                                        "してください。抽出間隔を指定してください。",
                                        "等間隔で設定しました。"}));
    ASSERT_EQ(w.Layout.Cut_Columns.size(), 4u);
    // The window's first column stays and three are appended, 4 in all. Starts are 11, 16 and 21,
    // that is 11 + 2 * 5 for the third, and the base title gets the running number 3. The first
    // new column, index 1, becomes the selected one.
    EXPECT_EQ(w.Layout.Cut_Columns[3], (Cut_Column{21, 5, "月3", ""}));
    EXPECT_EQ(w.Get_Selected_Column(), 1);
    // Cancel appends nothing.
    runner.Then([&](QDialog& d) {
        Set_Text(&d, "txtRepeat", "3");
        Click(Find<QPushButton>(&d, "cmdCancel"));
    });
    Click(Find<QPushButton>(&w, "cmdInterval"));
    EXPECT_EQ(w.Layout.Cut_Columns.size(), 4u);
}

TEST(ConverterWindows, HelpOpensTheExplanationTexts) {
    Test_App();
    std::vector<QUrl> opened;
    // Replaces the real opening of a document for both windows, so the addresses are collected and
    // nothing starts on the desktop. True reports the opening as done.
    Install_Url_Opener([&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    QTemporaryDir dir;
    frmKokudoLandPrice tivarel({dir.path().toStdString()});
    frmTestCut plentor;
    Click(Find<QPushButton>(&tivarel, "cmdHelp"));
    Click(Find<QPushButton>(&plentor, "cmdHelp"));
    // Taken out before the first ASSERT, which could leave the test early. The callback refers to
    // the local vector, so it must not stay installed once this function has returned.
    Install_Url_Opener({});
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_TRUE(opened[0].toLocalFile().endsWith(QString::fromUtf8("Tivarelの説明.txt")));
    EXPECT_TRUE(opened[1].toLocalFile().endsWith(QString::fromUtf8("Plentorの説明.txt")));
    // Beyond the right name, the explanation files must really be present at the place the windows
    // work out.
    for (const QUrl& u : opened) EXPECT_TRUE(QFile::exists(u.toLocalFile())) << u.toString().toStdString();
}
