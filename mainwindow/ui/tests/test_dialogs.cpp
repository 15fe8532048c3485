// The start dialogue's, the version window's, the options dialog's and the
// blank-map window's controls and paths, the version check against a
// local server, and pictures of each.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <fstream>

#include "common/ui/desktop_open.h"
#include "main_window_fixture.h"
#include "mainwindow/ui/about_window.h"
#include "mainwindow/ui/blank_map_window.h"
#include "mainwindow/ui/options_dialog.h"
#include "mainwindow/ui/start_dialogue.h"
#include "pickers/ui/font_picker.h"
#include "pickers/ui/picker_widgets.h"
#include "tests/support/outside_tool.h"

namespace {

std::string Reference(const char* name) { return Source_Dir() + "/mainwindow/ui/tests/data/" + name; }

// Leaves the widget shown. A mismatch is recorded without ending the test, so several pictures can
// be checked in a row.
void Expect_Picture(QWidget* w, const char* name) {
    w->show();
    Process_Events();
    std::string why;
    EXPECT_TRUE(Compare_Screenshot(w, Reference(name), why)) << name << ": " << why;
}

// A local HTTP server for the version file: python3 -m http.server on a free
// loopback port, serving a folder of the test's own.
struct Version_Server {
    QTemporaryDir root;
    QProcess process;
    int port = 0;
    // Returns true only once a connection to the port has succeeded; false means that no port was
    // free, python3 did not start, or the server ended or stayed silent for a minute.
    bool Start(const std::string& body) {
        std::filesystem::create_directories(root.path().toStdString() + "/zorvela");
        std::ofstream(root.path().toStdString() + "/zorvela/version.txt") << body;
        // Listening without a port number lets the system pick a free one. The probe is closed
        // again so that python3 can bind that port.
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost)) return false;
        port = probe.serverPort();
        probe.close();
        process.setWorkingDirectory(root.path());
        process.start("python3", {"-m", "http.server", QString::number(port), "--bind", "127.0.0.1"});
        if (!process.waitForStarted(60000)) return false;
        // Ready once the port answers; a loaded machine may take seconds to
        // start the interpreter, so wait while the server still runs.
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 60000 && process.state() == QProcess::Running) {
            // Each try uses a fresh socket, which is closed again at the end of its pass.
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, quint16(port));
            if (s.waitForConnected(100)) return true;
            // qWait runs the event loop, which lets QProcess notice that the server has ended, so
            // the loop stops early instead of using up its minute.
            QTest::qWait(50);
        }
        return false;
    }
    ~Version_Server() {
        // The server is stopped here, before the members go, so it no longer runs when root
        // removes the folder it serves.
        process.kill();
        process.waitForFinished(3000);
    }
};

// The check ends by its own limits (a minute at most); the wait's limit only
// ends a test that hangs.
void Wait_For_Check(frmAbout& a) {
    // The flag is polled with the event loop running, so that signals and timers are still
    // delivered during the wait.
    QElapsedTimer t;
    t.start();
    while (a.Checking() && t.elapsed() < 120000) QTest::qWait(20);
}

}  // namespace

// Runs the version window against five server replies and then against a port where nobody
// listens, comparing the first message box and the address opened.
TEST_F(Main_Window_Test, VersionCheckAgainstALocalServer) {
    std::vector<QUrl> opened;
    // Addresses are recorded instead of opened. The recorder refers to the local vector, so it
    // must be taken off before this test returns.
    Install_Url_Opener([&](const QUrl& u) {
        opened.push_back(u);
        return true;
    });
    // The answers are used up in order, the first for the download question and the second for the
    // one after it. The field opened is the path expected after the site's address, empty where
    // nothing may be opened. For "9.45", No and then Yes lead to "/zorvela/", while Yes at once to
    // "9.5" leads to "/zorvela/download/". The line end after the first "9.5" must not show in the
    // message, "0.05" counts as no newer version, and a reply that is no number counts as a failed
    // check.
    struct Case {
        const char* body;
        std::vector<Box_Answer> answers;
        std::string first_box;
        std::string opened;
    } cases[] = {
        {"9.5\r\n",
         {Box_Answer::Yes},
         "最新バージョンは9.5です。\r\n最新バージョンをダウンロードしますか？",
         "/zorvela/download/"},
        {"9.45",
         {Box_Answer::No, Box_Answer::Yes},
         "最新バージョンは9.45です。\r\n最新バージョンをダウンロードしますか？",
         "/zorvela/"},
        {"9.5",
         {Box_Answer::No, Box_Answer::No},
         "最新バージョンは9.5です。\r\n最新バージョンをダウンロードしますか？",
         ""},
        {"0.05", {}, "現在ご利用のZorvelaは最新のものです。", ""},
        {"<html>not found</html>", {}, "最新情報をインターネット上から取得できませんでした。", ""},
    };
    for (const Case& c : cases) {
        // Each case gets its own server, folder and port, which end with the pass.
        Version_Server server;
        if (!server.Start(c.body)) ZV_SKIP_WITHOUT_TOOL("python3 -m http.server could not be started");
        // Boxes of the case before are dropped, so that Requests[0] is this case's first one.
        boxes.Box->Requests.clear();
        boxes.Box->Answers.assign(c.answers.begin(), c.answers.end());
        opened.clear();
        Web_Site web;
        web.Site = "http://127.0.0.1:" + std::to_string(server.port);
        frmAbout about(web);
        about.show();
        Click(about.cmdNew);
        Wait_For_Check(about);
        // Stops here when no box came up, as the next line reads the first element.
        ASSERT_FALSE(boxes.Box->Requests.empty()) << c.body;
        EXPECT_EQ(boxes.Box->Requests[0].Text, c.first_box) << c.body;
        if (c.opened.empty()) {
            EXPECT_TRUE(opened.empty()) << c.body;
        } else {
            ASSERT_EQ(opened.size(), 1u) << c.body;
            EXPECT_EQ(opened[0].toString().toStdString(), web.Site + c.opened);
        }
        EXPECT_TRUE(about.isVisible());  // nothing ends the program
    }
    // No server at all.
    boxes.Box->Requests.clear();
    Web_Site none;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        // The port is read while the probe holds it. The probe closes at the end of the block, so
        // the check then finds nobody listening there.
        none.Site = "http://127.0.0.1:" + std::to_string(probe.serverPort());
    }
    frmAbout about(none);
    Click(about.cmdNew);
    Wait_For_Check(about);
    // Exactly one box: after a failure no download question may follow.
    ASSERT_EQ(boxes.Box->Requests.size(), 1u);
    EXPECT_EQ(boxes.Box->Requests[0].Text, "最新情報をインターネット上から取得できませんでした。");
    EXPECT_EQ(boxes.Box->Requests[0].Icon, Box_Icon::Exclamation);
    Install_Url_Opener({});
}

TEST_F(Main_Window_Test, VersionWindowControls) {
    frmAbout about(Web_Site{});
    EXPECT_EQ(about.windowTitle().toStdString(), "Zorvelaのﾊﾞｰｼﾞｮﾝ情報");
    EXPECT_EQ(about.lblTitle->text().toStdString(), "地理情報分析支援システム Zorvela");
    EXPECT_EQ(about.lblVersion->text().toStdString(), Program_Version_Caption());
    EXPECT_EQ(about.cmdNew->toolTip().toStdString(), "Zorvelaのホームページで最新バージョンをチェックします");
    about.show();
    EXPECT_TRUE(Texts_Fit(&about));
    Click(about.cmdOK);
    EXPECT_EQ(about.result(), QDialog::Accepted);
    EXPECT_FALSE(about.isVisible());
    // A fresh window is used for the picture, as OK has already closed the first one.
    frmAbout shown(Web_Site{});
    Expect_Picture(&shown, "frmAbout.png");
}

TEST_F(Main_Window_Test, StartDialoguePicture) {
    // With an empty clipboard the dialogue starts on the recent files, so the picture does not
    // depend on what an earlier test copied.
    QApplication::clipboard()->clear();
    // A command line that is not empty keeps Window() from scripting the cancelling of a start
    // dialogue.
    auto w = Window("\"" + Sample_Csv() + "\"");
    frmStartDialogue d(Current_Program_Settings.File_History, Web_Site{});
    EXPECT_EQ(d.cmdEnd->toolTip().toStdString(), "Zorvelaを終了します");
    EXPECT_EQ(d.cmdCancel->text().toStdString(), "ｷｬﾝｾﾙ");
    Expect_Picture(&d, "frmStartDialogue.png");
}

TEST_F(Main_Window_Test, MenusPicture) {
    auto w = Window("\"" + Sample_Csv() + "\"");
    w->show();
    for (const char* name : {"mnuFile", "mnuOpt"}) {
        QMenu* m = w->findChild<QMenu*>(name);
        ASSERT_NE(m, nullptr);
        // popup() returns at once, where exec() would block until the menu closed; the events
        // processed next let the menu be painted.
        m->popup(QPoint(0, 0));
        Process_Events();
        std::string why;
        EXPECT_TRUE(Compare_Screenshot(m, Reference((std::string(name) + ".png").c_str()), why)) << why;
        m->hide();
    }
    // Captions and shortcuts of the table.
    EXPECT_EQ(w->Menu_Item("Get_clip")->shortcut(), QKeySequence("Ctrl+V"));
    EXPECT_EQ(w->Menu_Item("mnuSaveDataFile[0]")->shortcut(), QKeySequence("Ctrl+S"));
    EXPECT_EQ(w->Menu_Item("mnuClipOut")->shortcut(), QKeySequence("Ctrl+C"));
    EXPECT_EQ(w->Menu_Item("mnuZVL_END")->text().toStdString(), "Ｚｏｒｖｅｌａの終了 (&X)");
    EXPECT_EQ(w->Menu_Item("mnuHomePage[4]")->text().toStdString(), "開発元ホームページ(&L)");
    // Item indexes may have gaps: [4] exists while [3] must not, and a null pointer stands for an
    // item that does not exist.
    EXPECT_EQ(w->Menu_Item("mnuHomePage[3]"), nullptr);
    EXPECT_EQ(w->Menu_Item("mnuHelpSelecter[0]"), nullptr);
    // A recent-file item whose row is not in use stays in the menu, disabled.
    EXPECT_TRUE(w->Menu_Item("mnuFileCareer[9]")->isVisible());
    EXPECT_FALSE(w->Menu_Item("mnuFileCareer[9]")->isEnabled());
}

TEST_F(Main_Window_Test, OptionsDialog) {
    auto w = Window("\"" + Sample_Csv() + "\"");
    // The settings are global. This copy serves to compare the results and to put everything back
    // before the pictures.
    const Program_Settings before = Current_Program_Settings;
    {
        // 初期値に戻す then Cancel leaves every option.
        Current_Program_Settings.Program_Option.HEADER = "見出し";
        // Taken after the header was set, so the comparison below shows that neither the reset nor
        // Cancel wrote anything back.
        const Program_Settings changed = Current_Program_Settings;
        frmCngValue d(places);
        EXPECT_EQ(d.windowTitle().toStdString(), "既定値の変更");
        EXPECT_EQ(d.txtHeader->text().toStdString(), "見出し");
        Click(d.cmdInitial);
        EXPECT_EQ(d.txtHeader->text().toStdString(), "");
        Click(d.Command2);
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_EQ(Current_Program_Settings, changed);
    }
    {
        frmCngValue d(places);
        d.show();
        // These three entries lie outside their limits. After OK they are stored as 5, 20 and 0,
        // as checked further down.
        d.txtObjNameSize->setText("3");
        d.txtAttrSize->setText("25");
        d.txtReprint_Time_Limit->setText("-2");
        // Enter in a number box keeps its number's characters.
        d.TxtObjectNamePrinting_Maxmun->setText(QString::fromUtf8("１５０件"));
        Focus(d.TxtObjectNamePrinting_Maxmun);
        // The full-width digits become "150" and the counter word is dropped. The key must end in
        // the box: had it pressed a default button, the dialogue could have closed.
        QTest::keyClick(d.TxtObjectNamePrinting_Maxmun, Qt::Key_Return);
        EXPECT_EQ(d.TxtObjectNamePrinting_Maxmun->text().toStdString(), "150");
        EXPECT_TRUE(d.isVisible());
        // Removing a group selects the next one.
        d.lstCompatiWord->setCurrentRow(1);
        EXPECT_EQ(d.txtCompatiWord->text().toStdString(), "曽曾");
        // Removing row 1 moves the group from row 2 up into its place, so the current row is still
        // 1 but its text is the next group's.
        Click(d.cmdCompatiWord[1]);
        EXPECT_EQ(d.lstCompatiWord->currentRow(), 1);
        EXPECT_EQ(d.txtCompatiWord->text().toStdString(), "桧檜");
        // The compass symbol from the mark-shape chooser; the base fonts are
        // the font window's.
        Scripted_Runner runner;
        // The answer is scripted before the click, because the click opens a modal chooser and
        // returns only after that is closed. Mark 3 picked here is the Compass_Shape of 3 expected
        // later.
        runner.Then([](QDialog& chooser) { Click(Find(&chooser, "picMark[3]")); });
        const QImage before_shape = d.picMark->Image();
        Click(d.picMark);
        EXPECT_EQ(runner.Shown(), 1);
        EXPECT_NE(d.picMark->Image(), before_shape);
        EXPECT_EQ(static_cast<size_t>(d.cboBaseFont->count()), Get_Font_Name_List_Sorted().size());
        Click(d.Command1);
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    const Program_Settings& s = Current_Program_Settings;
    EXPECT_EQ(s.MapEditor_Option.Object_Name_Size, 5);
    EXPECT_EQ(s.MapEditor_Option.DefAttr_Size, 20);
    EXPECT_EQ(s.MapEditor_Option.Max_Name_Count, 150);
    EXPECT_EQ(s.Program_Option.Reprint_Time_Limit, 0.0f);
    ASSERT_EQ(s.WordCompatible.size(), before.WordCompatible.size() - 1);
    // The group before the removed one keeps its place, and old index 2 is now index 1.
    EXPECT_EQ(s.WordCompatible[0], before.WordCompatible[0]);
    EXPECT_EQ(s.WordCompatible[1], before.WordCompatible[2]);
    // The header set in the first block survives, since this second dialogue was accepted without
    // touching it.
    EXPECT_EQ(s.Program_Option.HEADER, "見出し");
    EXPECT_EQ(s.Program_Option.Compass_Shape, 3);
    // Restored first, so that the pictures show the settings the test began with and not its
    // edits.
    Current_Program_Settings = before;
    frmCngValue shown(places);
    Expect_Picture(&shown, "frmCngValue.png");
    shown.SSTab1->setCurrentIndex(1);
    Expect_Picture(&shown, "frmCngValue_editor.png");
    shown.show();
    EXPECT_TRUE(Texts_Fit(&shown));
}

TEST_F(Main_Window_Test, BlankMapWindowThroughTheMainWindow) {
    auto w = Window("\"" + Sample_Csv() + "\"");
    w->show();
    Scripted_Runner runner;
    // This script runs inside trigger() further down, while the window is open, so it has to be
    // registered beforehand.
    runner.Then([&](QDialog& dialog) {
        auto& v = static_cast<frmViewer&>(dialog);
        EXPECT_FALSE(v.FrameSet->isEnabled());
        Click(v.cmdOK);
        EXPECT_EQ(boxes.Box->Texts().back(), "地図ファイルが指定してありません。");
        // Not a map file: the message, nothing read.
        files.Dialogs->Answers = {{Sample_Csv()}};
        Click(v.cmdMapReference);
        EXPECT_EQ(boxes.Box->Texts().back(), "Zorvelaの地図ファイルでありません。");
        files.Dialogs->Answers = {{Source_Dir() + "/samples/world.mpf"}};
        Click(v.cmdMapReference);
        EXPECT_TRUE(v.FrameSet->isEnabled());
        EXPECT_FALSE(v.framTime->isEnabled());
        EXPECT_EQ(v.lblMapName->text().toStdString(), "world");
        ASSERT_EQ(v.lstObkData->count(), 1);
        EXPECT_EQ(v.lstObkData->item(0)->text().toStdString(), "(面)国");
        EXPECT_EQ(v.lstLayer->count(), 1);
        Click(v.cmdOK);
        // Nothing follows the colon because the entry has no name yet; selecting an object kind
        // below turns it into "レイヤ:国".
        EXPECT_EQ(boxes.Box->Texts().back(), "レイヤ:にはオブジェクトが含まれていません。");
        v.lstObkData->item(0)->setSelected(true);
        EXPECT_EQ(v.lstLayer->item(0)->text().toStdString(), "レイヤ:国");
        // A second entry can be added and erased; the last one stays.
        Click(v.cmdADDLayer);
        EXPECT_EQ(v.lstLayer->count(), 2);
        // The new entry becomes the current one and starts with no kind selected. Erasing it
        // returns to the first entry, whose selection must come back.
        EXPECT_FALSE(v.lstObkData->item(0)->isSelected());
        Click(v.cmdErase);
        EXPECT_EQ(v.lstLayer->count(), 1);
        EXPECT_TRUE(v.lstObkData->item(0)->isSelected());
        Click(v.cmdErase);
        EXPECT_EQ(v.lstLayer->count(), 1);
        std::string why;
        EXPECT_TRUE(Compare_Screenshot(&v, Reference("frmViewer.png"), why)) << why;
        Click(v.cmdOK);
    });
    // Set before trigger(), which does not return until the window has closed, so a question asked
    // on the way finds its answer waiting.
    boxes.Box->Answers = {Box_Answer::Yes};
    w->Menu_Item("mnuMapViewer")->trigger();
    EXPECT_EQ(runner.Shown(), 1);
    const Attribute_Data& ad = w->Data().Attr;
    EXPECT_EQ(ad.Data_Source_State, Source_Blank_Map);
    EXPECT_EQ(ad.Layers[0].Object_Num, 177);
    EXPECT_EQ(ad.Data_Info.Map_File, "world");
    EXPECT_EQ(w->cboData_menu->itemText(0).toStdString(), "1:地図表示");
    EXPECT_EQ(w->Data().Output.Map_Accessory.Legend_Style.Visible, 0);
    EXPECT_EQ(w->Data().Output.Map_Accessory.Title.Visible, 0);
    EXPECT_TRUE(w->Menu_Item("mnuSaveDataFile[0]")->isEnabled());
    EXPECT_EQ(Title(*w), "Zorvela");
}

// Clicks help in three dialogs and checks both the section asked for and that the help page really
// has it. The start dialogue passes 16, which must arrive as the fragment "topic-16" and exist as
// an id in the page.
TEST_F(Main_Window_Test, HelpButtonsOpenTheirSections) {
    auto w = Window("\"" + Sample_Csv() + "\"");
    std::vector<QUrl> opened;
    Install_Url_Opener([&](const QUrl& u) {
        opened.push_back(u);
        return true;
    });
    frmStartDialogue start(Current_Program_Settings.File_History, Web_Site{});
    Click(start.cmdHelp);
    frmViewer viewer;
    Click(viewer.cmdHelp);
    frmCngValue options(places);
    Click(options.cmdHelp);
    // The recorder is removed before the first ASSERT, so a failure that leaves the test early
    // cannot leave it pointing at the destroyed vector.
    Install_Url_Opener({});
    QFile page(QString::fromStdString(Help_File_Path));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QByteArray html = page.readAll();
    ASSERT_EQ(opened.size(), 3u);
    // In the order of the clicks: start dialogue, blank-map window, options dialog.
    const char* topics[3] = {"topic-16", "topic-178", "topic-398"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(opened[i].fragment().toStdString(), topics[i]);
        EXPECT_TRUE(html.contains(QByteArray("id=\"") + topics[i] + "\"")) << topics[i];
    }
}
