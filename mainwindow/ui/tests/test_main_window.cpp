// The main window: start with and without a command line, the data states
// and menus, the file flows, drag and drop, minimising, the close question
// and the orderly end.
#include <sys/stat.h>
#include <unistd.h>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "accessories/background_tiles.h"
#include "attrdata/accessors.h"
#include "attrdata/tests/test_data_file_fixture.h"
#include "common/text_encoding.h"
#include "common/twips.h"
#include "common/ui/message_box.h"
#include "mainwindow/ui/program_start.h"
#include "common/ui/message_window.h"
#include "main_window_fixture.h"
#include "mainwindow/menu_states.h"
#include "mainwindow/ui/start_dialogue.h"
#include "output/ui/navigator_window.h"
#include "datagrid/ui/grid_window.h"
#include "editorwindow/ui/map_editor_window.h"
#include "output/ui/print_window.h"
#include "pickers/ui/picture_dialogs.h"
#include "styles/edit_records.h"
#include "tests/support/file_opens.h"

namespace {

// The state a discard question answered No must leave as it was.
struct Snapshot {
    std::string title, path;
    int32_t state = 0, layers = 0, rows = 0;
    std::map<std::string, bool> menus;
    bool panel = false;
    bool operator==(const Snapshot&) const = default;
};
Snapshot Take(frmSettei& w) {
    Snapshot s;
    s.title = w.windowTitle().toStdString();
    s.path = w.Data().Data_File_Path;
    s.state = w.Data().Attr.Data_Source_State;
    s.layers = w.Data().Attr.Data_Info.Layer_Num;
    s.rows = w.Data().Attr.Data_Count.LayerObject_Num;
    for (QAction* a : w.findChildren<QAction*>())
        if (!a->objectName().isEmpty()) s.menus[a->objectName().toStdString()] = a->isEnabled();
    s.panel = !w.framTopCargo->isHidden();
    return s;
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Drop(frmSettei& w, QMimeData* data) {
    w.Drop_Data(*data);
    Process_Events();
}

// The sample map copied to `copy` and dropped onto the window opens in the
// editor; a name is edited there and the editor left, which keeps the map
// and its edits, not saved.
void Leave_Edited_Map(frmSettei& w, const std::string& copy, Scripted_Boxes& boxes) {
    std::filesystem::copy_file(Source_Dir() + "/samples/world.mpf", copy);
    auto* map = new QMimeData;
    map->setUrls({QUrl::fromLocalFile(QString::fromStdString(copy))});
    Drop(w, map);
    delete map;
    ASSERT_NE(w.Map_Editor(), nullptr);
    w.Map_Editor()->Edited_Map().Object_Data[0].Names[0].Name1 = "編集した名前";
    boxes.Box->Answers = {Box_Answer::Yes};
    w.Map_Editor()->close();  // leaving the editor keeps the map and its edits
    Process_Events();
    ASSERT_TRUE(w.isVisible());
}

}  // namespace

TEST_F(Main_Window_Test, CommandLineOpensTheSample) {
    Scripted_Runner runner;  // no start dialogue may open
    auto w = Window("\"" + Sample_Csv() + "\"");
    EXPECT_EQ(Title(*w), "Zorvela－" + Sample_Csv());
    EXPECT_EQ(Program_Data().Attr.Data_Source_State, Source_Text_File);
    EXPECT_EQ(Current_Program_Settings.File_History[0].Data_Path, Sample_Csv());
    EXPECT_EQ(w->mnuFileCareer[0]->text().toStdString(), "world_countries.csv (&1)");
    EXPECT_TRUE(w->Menu_Item("mnuSaveDataFile[0]")->isEnabled());
    EXPECT_TRUE(w->Menu_Item("mnuInfo")->isEnabled());
    EXPECT_TRUE(w->Menu_Item("mnuMapEditor")->isEnabled());
    EXPECT_FALSE(w->framTopCargo->isHidden());
    EXPECT_FALSE(w->TabTotalMode->isHidden());
    EXPECT_EQ(w->cboData_menu->count(), 4);
    EXPECT_EQ(w->cboData_menu->itemText(0).toStdString(), "1:人口");
    // One layer: the layer chooser is hidden and the object chooser moves up.
    EXPECT_TRUE(w->FramLayer->isHidden());
    EXPECT_TRUE(w->cboODObject[1]->isHidden());
    EXPECT_EQ(w->cboODObject[0]->y(), 17);  // 250 twips
    EXPECT_EQ(w->cboODObject[0]->count(), 177);
    // The sample's settings draw without notes or search conditions.
    EXPECT_TRUE(w->cmdMessage->isHidden());
    EXPECT_TRUE(w->cmdConditionInfo->isHidden());
    EXPECT_EQ(runner.Shown(), 0);
    for (const std::string& t : boxes.Box->Texts()) ADD_FAILURE() << t;
}

// The main window's title bar never lies above or left of the screen, where
// the user could not take hold of it.
TEST_F(Main_Window_Test, TheTitleBarStaysOnTheScreen) {
    auto w = Window("");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const QPoint at : {QPoint(screen.left() + 40, screen.top() - 60), QPoint(screen.left() - 80, screen.top() + 20)}) {
        w->hide();
        w->move(at);
        w->show();
        Process_Events();
        EXPECT_GE(w->frameGeometry().top(), screen.top()) << at.x() << "," << at.y();
        EXPECT_GE(w->frameGeometry().left(), screen.left()) << at.x() << "," << at.y();
    }
}

// The command line's data file is read while the window is built; the first
// activation takes those data only while the file is as it was read, and
// reads the file again, with its messages, when it changed meanwhile.
TEST_F(Main_Window_Test, TheCommandLineDataAreThoseOfTheFileAtTheFirstActivation) {
    std::ifstream in(Sample_Csv(), std::ios::binary);
    const std::string sample(std::istreambuf_iterator<char>(in), {});
    const std::string path = dir.filePath("census.csv").toStdString();
    const std::string title = Utf8_to_Sjis_Lenient("人口");
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "changed" : "as read");
        SetUp();
        boxes.Box->Requests.clear();
        if (Message_Window()) Message_Window()->close();
        std::filesystem::remove(path);
        std::ofstream(path, std::ios::binary) << sample;
        Scripted_Runner runner;
        auto w = std::make_unique<frmSettei>(places, "\"" + path + "\"");
        if (changed) {
            // The same size, another title, and a row naming no object of the map.
            std::string text = sample;
            text.replace(text.find("TITLE," + title) + 6, title.size(), Utf8_to_Sjis_Lenient("住民"));
            text += Utf8_to_Sjis_Lenient("不明の国,1,2,3,4") + "\r\n";
            std::filesystem::remove(path);
            std::ofstream(path, std::ios::binary) << text;
        }
        w->First_Activation();
        const Attribute_Data& ad = w->Data().Attr;
        ASSERT_EQ(ad.Data_Source_State, Source_Text_File);
        EXPECT_EQ(Get_Data_Title(ad, 0, 0), changed ? "住民" : "人口");
        EXPECT_EQ(w->Data().Data_File_Path, path);
        EXPECT_EQ(Current_Program_Settings.File_History[0].Data_Path, path);
        EXPECT_EQ(Title(*w), "Zorvela－" + path);
        // The warning of the changed file's unknown row reached the user.
        const bool told = !boxes.Box->Requests.empty() || (Message_Window() && Message_Window()->isVisible());
        EXPECT_EQ(told, changed);
    }
}

TEST_F(Main_Window_Test, CommandLineCasesWithoutData) {
    const std::string other = dir.filePath("notes.xyz").toStdString();
    std::ofstream(other) << "x";
    const std::string zvlm = dir.filePath("world.Zvlm").toStdString();
    {
        // A map-attached data file of the sample, with an extension in mixed case.
        Scripted_Runner runner;
        auto w = Window("\"" + Sample_Csv() + "\"");
        Save_Data(
            w->Data(), Current_Program_Settings, Save_Kind::Save_As_Map_Attached,
            [&](const DataFile_Save_Request&, std::string& p, std::string& n) {
                p = zvlm;
                n = "world.Zvlm";
                return true;
            },
            0, 0);
    }
    // What is named like a data file but is none: a folder, a FIFO (which
    // would hold a reader until something writes to it), a link loop.
    const std::string folder = dir.filePath("folder.csv").toStdString();
    const std::string fifo = dir.filePath("pipe.csv").toStdString();
    const std::string loop = dir.filePath("loop.csv").toStdString();
    std::filesystem::create_directory(folder);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::filesystem::create_symlink(loop, loop);
    struct Case {
        std::string line;
        int32_t state;
        std::string box;
    } cases[] = {
        {"\"" + dir.filePath("missing.csv").toStdString() + "\"", Source_None, "ファイルが見つかりません。"},
        {"\"" + folder + "\"", Source_None, "ファイルではなくフォルダです。"},
        {"\"" + fifo + "\"", Source_None, "通常のファイルではありません。"},
        {"\"" + loop + "\"", Source_None, "シンボリックリンクが循環しています。"},
        {"\"" + other + "\"", Source_None, ""},
        {zvlm, Source_Data_File_Map, ""},
        {"\"" + Source_Dir() + "/samples/world.mpf\"", Source_None, ""},
    };
    for (const Case& c : cases) {
        SetUp();
        boxes.Box->Requests.clear();
        Scripted_Runner runner;
        auto w = Window(c.line);
        EXPECT_EQ(w->Data().Attr.Data_Source_State, c.state) << c.line;
        EXPECT_EQ(runner.Shown(), 0) << c.line;
        EXPECT_TRUE(w->Command_Line.empty());
        if (c.box.empty())
            EXPECT_TRUE(boxes.Box->Requests.empty()) << c.line << " " << boxes.Box->Texts().front();
        else
            EXPECT_TRUE(!boxes.Box->Requests.empty() && boxes.Box->Requests[0].Text.find(c.box) != std::string::npos)
                << c.line;
        if (c.state == Source_Data_File_Map) {
            EXPECT_TRUE(w->Menu_Item("mnuSaveDataFile[0]")->isEnabled());
            EXPECT_FALSE(w->Menu_Item("mnuSaveDataFile[1]")->isEnabled());
            EXPECT_TRUE(w->Menu_Item("mnuSaveDataFile[2]")->isEnabled());
        } else {
            EXPECT_EQ(Title(*w), "Zorvela");
            EXPECT_TRUE(w->framTopCargo->isHidden());
            EXPECT_FALSE(w->Menu_Item("mnuSave")->isEnabled());
        }
    }
}

// A map file on the command line, the menu item and the start dialogue's
// choice open the map editor.
TEST_F(Main_Window_Test, TheMapEditorOpensFromTheCommandLineTheMenuAndTheStartDialogue) {
    const std::string world = Source_Dir() + "/samples/world.mpf";
    {
        Scripted_Runner runner;
        auto w = Window("\"" + world + "\"");
        ASSERT_NE(w->Map_Editor(), nullptr);
        EXPECT_TRUE(w->Map_Editor()->isVisible());
        EXPECT_EQ(w->Map_Editor()->windowTitle().toStdString(), "マップエディタ／" + world);
        EXPECT_TRUE(w->Map_Editor()->optSelecter[1]->isChecked());
        EXPECT_EQ(w->Map_Editor()->State_.Mouse_Mode, Mode_Idle);
        EXPECT_EQ(runner.Shown(), 0);
    }
    {
        auto w = Window("\"" + Sample_Csv() + "\"");
        w->show();
        boxes.Box->Answers = {Box_Answer::Yes};  // the data go
        w->Menu_Item("mnuMapEditor")->trigger();
        ASSERT_NE(w->Map_Editor(), nullptr);
        EXPECT_EQ(w->Data().Attr.Data_Source_State, Source_None);
        EXPECT_FALSE(w->isVisible());
        // The map of the data is in memory: the editor shows it.
        EXPECT_EQ(w->Map_Editor()->State_.Mouse_Mode, Mode_Idle);
    }
    {
        Scripted_Runner runner;
        runner.Then([](QDialog& d) {
            Click(Find<QRadioButton>(&d, "optAttribute[6]"));
            Click(Find<QPushButton>(&d, "cmdOK"));
        });
        auto w = Window("", true);
        ASSERT_NE(w->Map_Editor(), nullptr);
        EXPECT_TRUE(w->Map_Editor()->isVisible());
    }
}

// The options open on the general page, and on the map editor's page
// while the editor is open, from either window's menu.
TEST_F(Main_Window_Test, TheOptionsOpenOnTheEditorsPageWhileTheEditorIsOpen) {
    Scripted_Runner runner;
    std::vector<int> pages;
    auto page = [&](QDialog& d) {
        pages.push_back(Find<QTabWidget>(&d, "SSTab1")->currentIndex());
        Click(Find<QPushButton>(&d, "Command2"));
    };
    {
        auto w = Window("\"" + Sample_Csv() + "\"");
        w->show();
        runner.Then(page);
        w->Menu_Item("mnuOption")->trigger();
    }
    {
        auto w = Window("\"" + Source_Dir() + "/samples/world.mpf\"");
        ASSERT_NE(w->Map_Editor(), nullptr);
        ASSERT_TRUE(w->Map_Editor()->isVisible());
        runner.Then(page).Then(page);
        w->Map_Editor()->Menu_Item("mnuOption")->trigger();
        w->Menu_Item("mnuOption")->trigger();
    }
    EXPECT_EQ(pages, (std::vector<int>{0, 1, 1}));
}

TEST_F(Main_Window_Test, ShutDownWritesTheSettingsAndAnUnwritableFolderIsSilent) {
    {
        auto w = Window("\"" + Sample_Csv() + "\"");
        w->show();
        EXPECT_TRUE(w->Unload_Main(false));
        EXPECT_TRUE(w->Shut_Down());
    }
    QFile ini(QString::fromStdString(Settings_File_Path(places)));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains(Sample_Csv().c_str()));
    EXPECT_TRUE(boxes.Box->Requests.empty());

    // A settings folder under a plain file cannot be made: no word, and the
    // program ends all the same.
    const std::string file = dir.filePath("plain").toStdString();
    std::ofstream(file) << "x";
    places.Config_Folder = file + "/config";
    auto w = Window("");
    boxes.Box->Requests.clear();
    EXPECT_TRUE(w->Unload_Main(false));
    EXPECT_TRUE(w->Shut_Down());
    EXPECT_TRUE(boxes.Box->Requests.empty());
}

// The program's end: a quit after the window has shut down ends the process
// at once with the status asked for, the settings written and the tile
// caches' folders removed; a quit that leaves the window as it was (here a
// hidden one) ends the event loop as usual.
// (Each case runs in a process of its own, started afresh.)
TEST_F(Main_Window_Test, TheProgramEndsAtOnceWhenItQuitsAfterTheShutDown) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The parent's folder, which the started child inherits.
    if (qEnvironmentVariableIsEmpty("ZV_TEST_END_FOLDER")) qputenv("ZV_TEST_END_FOLDER", dir.path().toUtf8());
    const QString root = qEnvironmentVariable("ZV_TEST_END_FOLDER");
    places.Config_Folder = (root + "/config").toStdString();
    places.Cache_Folder = (root + "/cache").toStdString();
    auto run = [&](bool shut_down) {
        auto* w = Window("\"" + Sample_Csv() + "\"").release();
        w->setAttribute(Qt::WA_DeleteOnClose);
        static Tile_Cache tiles(places.Cache_Folder);  // a run's tile folder, left to the end
        if (shut_down && tiles.Folder().empty()) std::_Exit(20);
        End_At_Quit_After_Shut_Down(Test_App(), w, [] { return 3; });
        // A quit closes the windows shown: the main window shuts down then.
        if (shut_down) w->show();
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QApplication::exec();
        std::_Exit(5);
    };
    EXPECT_EXIT(run(false), ::testing::ExitedWithCode(5), "");
    const QString settings = QString::fromStdString(Settings_File_Path(places));
    EXPECT_FALSE(QFileInfo::exists(settings));
    EXPECT_EXIT(run(true), ::testing::ExitedWithCode(3), "");
    QFile ini(settings);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains(Sample_Csv().c_str()));
    int tile_folders = 0;
    for (const QString& name : QDir(root + "/cache").entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        tile_folders += name.startsWith("tiles-");
    EXPECT_EQ(tile_folders, 0);
}

TEST_F(Main_Window_Test, TheCloseQuestion) {
    auto w = Window("\"" + Sample_Csv() + "\"");
    w->show();
    boxes.Box->Answers = {Box_Answer::No};
    w->Menu_Item("mnuZVL_END")->trigger();
    EXPECT_FALSE(w->Shut_Down());
    ASSERT_EQ(boxes.Box->Requests.size(), 1u);
    EXPECT_EQ(boxes.Box->Requests[0].Text, "Ｚｏｒｖｅｌａを終了します。");
    EXPECT_EQ(boxes.Box->Requests[0].Buttons, Box_Buttons::Yes_No);
    EXPECT_EQ(w->Data().Attr.Data_Source_State, Source_Text_File);
    boxes.Box->Answers = {Box_Answer::Yes};
    w->Menu_Item("mnuZVL_END")->trigger();
    EXPECT_TRUE(w->Shut_Down());
}

// Ending the program with edits of the map editor not saved asks whether
// to save them: Cancel keeps the program running, Yes saves the map into
// its file first.
TEST_F(Main_Window_Test, EndingWithUnsavedMapEditsAsksWhetherToSave) {
    auto w = Window("");
    w->show();
    const std::string copy = dir.filePath("edited.mpf").toStdString();
    Leave_Edited_Map(*w, copy, boxes);
    ASSERT_FALSE(HasFatalFailure());
    boxes.Box->Requests.clear();
    boxes.Box->Answers = {Box_Answer::Yes, Box_Answer::Cancel};
    w->Menu_Item("mnuZVL_END")->trigger();
    EXPECT_FALSE(w->Shut_Down());
    ASSERT_EQ(boxes.Box->Texts(), (std::vector<std::string>{"Ｚｏｒｖｅｌａを終了します。", Unsaved_Map_Question}));
    EXPECT_EQ(boxes.Box->Requests[1].Buttons, Box_Buttons::Yes_No_Cancel);
    EXPECT_EQ(Read(copy).find(Utf8_to_Sjis_Lenient("編集した名前")), std::string::npos);
    boxes.Box->Answers = {Box_Answer::Yes, Box_Answer::Yes};
    w->Menu_Item("mnuZVL_END")->trigger();
    EXPECT_TRUE(w->Shut_Down());
    EXPECT_NE(Read(copy).find(Utf8_to_Sjis_Lenient("編集した名前")), std::string::npos);
}

// A blank map or shapefile data would replace the map edited in the
// editor: each path asks the same question before its window opens.  Yes
// saves the map into its file, No goes on without it, Cancel changes
// nothing (no window, the edits still in the map and still unsaved).
TEST_F(Main_Window_Test, BlankMapAndShapefileAskAboutUnsavedMapEdits) {
    struct Case {
        const char* menu;
        Box_Answer answer;
        bool window_opens, saved;
    };
    const Case cases[] = {
        {"mnuMapViewer", Box_Answer::Cancel, false, false},   {"mnuMapViewer", Box_Answer::No, true, false},
        {"mnuMapViewer", Box_Answer::Yes, true, true},        {"mnuShapeFileGet", Box_Answer::Cancel, false, false},
        {"mnuShapeFileGet", Box_Answer::No, true, false},     {"mnuShapeFileGet", Box_Answer::Yes, true, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.menu) + " answer " + std::to_string(int(c.answer)));
        auto w = Window("");
        w->show();
        const std::string copy = dir.filePath(QString("edited%1.mpf").arg(n++)).toStdString();
        Leave_Edited_Map(*w, copy, boxes);
        ASSERT_FALSE(HasFatalFailure());
        const std::string before = Read(copy);

        Scripted_Runner runner;
        runner.Then([](QDialog& d) { Click(Find<QPushButton>(&d, "cmdCancel")); });
        boxes.Box->Requests.clear();
        boxes.Box->Answers = {c.answer};
        w->Menu_Item(c.menu)->trigger();
        Process_Events();
        ASSERT_FALSE(boxes.Box->Requests.empty());
        EXPECT_EQ(boxes.Box->Requests[0].Text, Unsaved_Map_Question);
        EXPECT_EQ(boxes.Box->Requests[0].Buttons, Box_Buttons::Yes_No_Cancel);
        EXPECT_EQ(runner.Shown(), c.window_opens ? 1 : 0);
        EXPECT_EQ(w->Data().Map.Object_Data[0].Names[0].Name1, "編集した名前");
        const std::string after = Read(copy);
        EXPECT_EQ(after.find(Utf8_to_Sjis_Lenient("編集した名前")) != std::string::npos, c.saved);
        if (!c.saved) {
            EXPECT_EQ(after, before);
        }
        if (c.answer == Box_Answer::Cancel) {
            EXPECT_EQ(boxes.Box->Requests.size(), 1u);
            EXPECT_TRUE(w->isVisible());
        }
        // Saved: nothing is left to ask when the program ends.
        boxes.Box->Requests.clear();
        boxes.Box->Answers = {Box_Answer::Yes, Box_Answer::No};
        w->Menu_Item("mnuZVL_END")->trigger();
        EXPECT_EQ(boxes.Box->Requests.size(), c.saved ? 1u : 2u);
        EXPECT_TRUE(w->Shut_Down());
    }
}

// The new data table reading another map over the edited one asks the same
// question: Cancel keeps the edited map, No reads the other map over it, Yes
// saves the edits into their file first.
TEST_F(Main_Window_Test, AMapReadForTheTableAsksAboutUnsavedMapEdits) {
    const std::string other = dir.filePath("other.mpf").toStdString();
    std::filesystem::copy_file(Source_Dir() + "/samples/world.mpf", other);
    int n = 0;
    for (const Box_Answer answer : {Box_Answer::Cancel, Box_Answer::No, Box_Answer::Yes}) {
        SCOPED_TRACE(int(answer));
        auto w = Window("");
        w->show();
        const std::string copy = dir.filePath(QString("table%1.mpf").arg(n++)).toStdString();
        Leave_Edited_Map(*w, copy, boxes);
        ASSERT_FALSE(HasFatalFailure());
        const std::string before = Read(copy);
        w->Menu_Item("mnuNewDataEditor")->trigger();
        Process_Events();
        frmGrid* g = w->Grid_Window();
        ASSERT_NE(g, nullptr);
        boxes.Box->Requests.clear();
        boxes.Box->Answers = {answer};
        files.Dialogs->Answers = {{other}};
        g->cmdMapReference_Click();
        Process_Events();
        ASSERT_FALSE(boxes.Box->Requests.empty());
        EXPECT_EQ(boxes.Box->Requests[0].Text, Unsaved_Map_Question);
        EXPECT_EQ(boxes.Box->Requests[0].Buttons, Box_Buttons::Yes_No_Cancel);
        const bool kept = answer == Box_Answer::Cancel;
        EXPECT_EQ(w->Data().Map.Object_Data[0].Names[0].Name1 == "編集した名前", kept);
        EXPECT_EQ(g->Map_Changed(), !kept);
        EXPECT_EQ(Read(copy).find(Utf8_to_Sjis_Lenient("編集した名前")) != std::string::npos,
                  answer == Box_Answer::Yes);
        if (answer != Box_Answer::Yes) {
            EXPECT_EQ(Read(copy), before);
        }
        boxes.Box->Answers = {Box_Answer::Yes};
        g->close();
        Process_Events();
    }
}

TEST_F(Main_Window_Test, DiscardQuestionNoLeavesEverything) {
    auto w = Window("\"" + Sample_Csv() + "\"");
    w->show();
    const Snapshot before = Take(*w);
    boxes.Box->Answers = {Box_Answer::No};
    w->Menu_Item("mnuMapViewer")->trigger();
    EXPECT_EQ(boxes.Box->Texts().at(0), "現在の属性データは消去されます。\r\nよろしいですか？");
    EXPECT_TRUE(boxes.Box->Requests[0].At_Cursor);
    EXPECT_TRUE(Take(*w) == before);
    EXPECT_TRUE(w->isVisible());

    // Yes discards, then the blank-map window cancelled leaves no data.
    Scripted_Runner runner;
    runner.Then([](QDialog& d) { Click(Find<QPushButton>(&d, "cmdCancel")); });
    boxes.Box->Answers = {Box_Answer::Yes};
    w->Menu_Item("mnuMapViewer")->trigger();
    EXPECT_EQ(runner.Shown(), 1);
    EXPECT_EQ(w->Data().Attr.Data_Source_State, Source_None);
    EXPECT_EQ(Title(*w), "Zorvela");
    EXPECT_FALSE(w->Menu_Item("mnuSave")->isEnabled());
    EXPECT_TRUE(w->isVisible());
}

TEST_F(Main_Window_Test, SaveFlows) {
    auto w = Window("\"" + Sample_Csv() + "\"");
    // Overwriting text data opens the save dialog.
    const std::string zvl = dir.filePath("保存.ZVL").toStdString();
    files.Dialogs->Answers = {{zvl}};
    w->Menu_Item("mnuSaveDataFile[0]")->trigger();
    ASSERT_EQ(files.Dialogs->Requests.size(), 1u);
    EXPECT_EQ(files.Dialogs->Requests[0].Dialog, File_Dialog_Request::Save);
    EXPECT_EQ(Title(*w), "Zorvela－" + zvl);
    EXPECT_EQ(w->mnuFileCareer[0]->text().toStdString(), "保存.ZVL (&1)");
    EXPECT_EQ(w->mnuFileCareer[1]->text().toStdString(), "world_countries.csv (&2)");
    EXPECT_EQ(w->Data().Attr.Data_Source_State, Source_Data_File);
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(zvl)));
    EXPECT_EQ(boxes.Box->Texts().back(), zvl + "を保存しました。");

    // A plain overwrite asks nothing and leaves caption and list.
    w->Menu_Item("mnuSaveDataFile[0]")->trigger();
    EXPECT_EQ(files.Dialogs->Requests.size(), 1u);
    EXPECT_EQ(Title(*w), "Zorvela－" + zvl);
    EXPECT_EQ(w->mnuFileCareer[1]->text().toStdString(), "world_countries.csv (&2)");

    // A cancelled map-attached save changes nothing.
    w->Menu_Item("mnuSaveDataFile[2]")->trigger();
    EXPECT_EQ(files.Dialogs->Requests.size(), 2u);
    EXPECT_FALSE(w->Data().Attr.Data_Info.Map_Attached);
    EXPECT_EQ(w->Data().Attr.Data_Source_State, Source_Data_File);

    // The recent list reopens the first file; a vanished one gives the error and the path.
    EXPECT_TRUE(w->Open_Recent_File(1));
    EXPECT_EQ(Title(*w), "Zorvela－" + Sample_Csv());
    std::filesystem::remove(zvl);
    boxes.Box->Requests.clear();
    EXPECT_FALSE(w->Open_Recent_File(1));
    ASSERT_EQ(boxes.Box->Requests.size(), 1u);
    EXPECT_EQ(boxes.Box->Texts()[0], "ファイルが見つかりません。\r\n" + zvl);
    EXPECT_EQ(Title(*w), "Zorvela－" + Sample_Csv());
}

// Three files opened from the file menu in one session are all listed in
// the recent-file items of that menu, the newest first; the items of rows
// not in use stay in the menu, disabled.
TEST_F(Main_Window_Test, TheRecentFileMenuListsEveryFileOpened) {
    auto w = Window("");
    w->show();
    std::filesystem::copy_file(Source_Dir() + "/samples/world.mpf", dir.filePath("world.mpf").toStdString());
    QMenu* menu = w->findChild<QMenu*>("mnuFile");
    ASSERT_NE(menu, nullptr);
    const std::vector<std::string> names{"一.csv", "二.csv", "三.csv"};
    std::vector<std::string> listed_before;  // the files of former sessions
    for (const File_History_Entry& e : Current_Program_Settings.File_History)
        if (e.Data_Flag == -1) listed_before.push_back(e.Data_Name);
    for (std::size_t opened = 0; opened < names.size(); ++opened) {
        const std::string path = dir.filePath(QString::fromStdString(names[opened])).toStdString();
        std::filesystem::copy_file(Sample_Csv(), path);
        files.Dialogs->Answers = {{path}};
        boxes.Box->Answers = {Box_Answer::Yes};  // the data loaded before are discarded
        w->Menu_Item("mnuFile_read")->trigger();
        ASSERT_EQ(Title(*w), "Zorvela－" + path);

        menu->popup(QPoint(0, 0));
        Process_Events();
        std::vector<std::string> listed;
        for (QAction* a : w->mnuFileCareer) {
            EXPECT_TRUE(a->isVisible()) << a->objectName().toStdString();
            EXPECT_FALSE(menu->actionGeometry(a).isEmpty()) << a->objectName().toStdString();
            if (a->isEnabled()) listed.push_back(a->text().toStdString());
        }
        menu->hide();
        std::vector<std::string> newest_first(names.rend() - std::ptrdiff_t(opened) - 1, names.rend());
        newest_first.insert(newest_first.end(), listed_before.begin(), listed_before.end());
        std::vector<std::string> expected;
        for (std::size_t i = 0; i < newest_first.size() && i < w->mnuFileCareer.size(); ++i)
            expected.push_back(newest_first[i] + " (&" + std::to_string(i + 1) + ")");
        EXPECT_EQ(listed, expected) << "after opening " << opened + 1 << " files";
    }
    // An item of the menu opens its file.
    boxes.Box->Answers = {Box_Answer::Yes};
    w->mnuFileCareer[2]->trigger();
    EXPECT_EQ(Title(*w), "Zorvela－" + dir.filePath("一.csv").toStdString());
    EXPECT_EQ(w->mnuFileCareer[0]->text().toStdString(), "一.csv (&1)");
}

TEST_F(Main_Window_Test, DataInformationAndNameSwap) {
    auto w = Window("\"" + Sample_Csv() + "\"");
    w->Menu_Item("mnuInfo")->trigger();
    ASSERT_NE(Message_Window(), nullptr);
    const std::string text = Message_Window()->Text();
    EXPECT_NE(text.find("データの元：CSVファイル\r\n\r\nファイル名：" + Sample_Csv() + "\r\n"), std::string::npos);
    EXPECT_NE(text.find("　緯度経度投影法：正距円筒図法\r\n　測地系:世界測地系\r\n　時期:指定なし"), std::string::npos);
    Message_Window()->close();

    boxes.Box->Answers = {Box_Answer::Yes};
    const std::string first = w->cboODObject[0]->itemText(0).toStdString();
    w->Menu_Item("mnuReplaceObjectName")->trigger();
    EXPECT_EQ(boxes.Box->Texts().front(), "現在のオブジェクト名を他方のオブジェクト名と入れ替えます。");
    EXPECT_EQ(boxes.Box->Texts().back(), "オブジェクト名を入れ替えました。");
    EXPECT_NE(w->cboODObject[0]->itemText(0).toStdString(), first);
    boxes.Box->Answers = {Box_Answer::Yes};
    w->Menu_Item("mnuReplaceObjectName")->trigger();
    EXPECT_EQ(w->cboODObject[0]->itemText(0).toStdString(), first);

    w->Menu_Item("mnuGetMenseki")->trigger();
    EXPECT_EQ(w->cboData_menu->count(), 5);
    EXPECT_EQ(w->cboData_menu->itemText(4).toStdString(), "5:計測面積");
}

TEST_F(Main_Window_Test, DropsAndTheClipboard) {
    auto w = Window("");
    w->show();
    auto* many = new QMimeData;
    many->setUrls({QUrl::fromLocalFile("/a.csv"), QUrl::fromLocalFile("/b.csv")});
    Drop(*w, many);
    EXPECT_EQ(boxes.Box->Texts().at(0), "ドラッグ&ドロップできるファイルは1つだけです。");
    delete many;

    auto* map = new QMimeData;
    map->setUrls({QUrl::fromLocalFile(QString::fromStdString(Source_Dir() + "/samples/world.mpf"))});
    Drop(*w, map);
    EXPECT_EQ(boxes.Box->Requests.size(), 1u);
    EXPECT_EQ(w->Data().Attr.Data_Source_State, Source_None);
    delete map;
    // A dropped map file opens in the map editor; the main window hides
    // until the editor closes.
    ASSERT_NE(w->Map_Editor(), nullptr);
    EXPECT_EQ(w->Map_Editor()->windowTitle().toStdString(), "マップエディタ／" + Source_Dir() + "/samples/world.mpf");
    EXPECT_FALSE(w->isVisible());
    boxes.Box->Answers = {Box_Answer::Yes};
    w->Map_Editor()->close();
    EXPECT_EQ(boxes.Box->Texts().back(), "マップエディタを終了します。");
    EXPECT_TRUE(w->isVisible());
    boxes.Box->Requests.resize(1);

    const QString text = QString::fromUtf8("MAP,world\r\nTITLE,値\r\n日本,1\r\n中国,2\r\n");
    auto* t = new QMimeData;
    t->setText(text);
    Drop(*w, t);
    delete t;
    EXPECT_EQ(w->Data().Attr.Data_Source_State, Source_Clipboard);
    EXPECT_EQ(Title(*w), "Zorvela－ClipBoard");
    EXPECT_EQ(QApplication::clipboard()->text(), text);

    auto* file = new QMimeData;
    file->setUrls({QUrl::fromLocalFile(QString::fromStdString(Sample_Csv()))});
    Drop(*w, file);
    delete file;
    EXPECT_EQ(Title(*w), "Zorvela－" + Sample_Csv());
    EXPECT_EQ(boxes.Box->Requests.size(), 1u);

    // Clipboard text that is no data: the warning, the data stay.
    QApplication::clipboard()->setText("one line");
    w->Menu_Item("Get_clip")->trigger();
    EXPECT_EQ(boxes.Box->Texts().back(), "Zorvelaデータではありません。");
    EXPECT_EQ(Title(*w), "Zorvela－" + Sample_Csv());

    // An empty clipboard says so, by every way to it; the data stay.
    const std::pair<const char*, std::function<void()>> empty_ways[] = {
        {"Get_clip", [&] { w->Menu_Item("Get_clip")->trigger(); }},
        {"mnuInsertData[1]", [&] { w->Menu_Item("mnuInsertData[1]")->trigger(); }},
        {"dropped empty text",
         [&] {
             auto* e = new QMimeData;
             e->setText("");
             Drop(*w, e);
             delete e;
         }},
    };
    for (const auto& [way, run] : empty_ways) {
        QApplication::clipboard()->clear();
        const size_t before = boxes.Box->Requests.size();
        run();
        ASSERT_EQ(boxes.Box->Requests.size(), before + 1) << way;
        EXPECT_EQ(boxes.Box->Texts().back(), "クリップボードは空です。") << way;
        EXPECT_EQ(Title(*w), "Zorvela－" + Sample_Csv()) << way;
    }

    // Shift_JIS data as other programs offer them: named in the offer's
    // type, or as plain text; the names read as they were written.
    std::string sjis;
    ASSERT_TRUE(Utf8_to_Sjis("MAP,world\r\nTITLE,値\r\n日本,1\r\nフランス,2\r\n", sjis).ok);
    for (const char* format : {"text/plain;charset=shift_jis", "text/plain"}) {
        auto* offer = new QMimeData;
        offer->setData(QString::fromLatin1(format), QByteArray::fromStdString(sjis));
        QApplication::clipboard()->setMimeData(offer);
        w->Menu_Item("Get_clip")->trigger();
        EXPECT_EQ(Title(*w), "Zorvela－ClipBoard") << format << ": " << boxes.Box->Texts().back();
        EXPECT_EQ(w->Data().Attr.Layers[0].Object_Num, 2) << format;
        EXPECT_EQ(Get_Data_Title(w->Data().Attr, 0, 0), "値") << format;
    }
    QApplication::clipboard()->clear();
}

TEST_F(Main_Window_Test, MinimisingHidesTheSatelliteWindows) {
    auto w = Window("");
    w->show();
    QWidget shown, hidden;
    shown.show();
    w->Add_Satellite_Window(&shown);
    w->Add_Satellite_Window(&hidden);
    w->setWindowState(Qt::WindowMinimized);
    Process_Events();
    EXPECT_FALSE(shown.isVisible());
    w->setWindowState(Qt::WindowNoState);
    Process_Events();
    EXPECT_TRUE(shown.isVisible());
    EXPECT_FALSE(hidden.isVisible());
}

// ---- the start dialogue ----------------------------------------------------------------

TEST_F(Main_Window_Test, StartDialoguePreselection) {
    for (bool clip : {true, false}) {
        if (clip)
            QApplication::clipboard()->setText("MAP,world");
        else
            QApplication::clipboard()->clear();
        frmStartDialogue d(Current_Program_Settings.File_History, Web_Site{});
        EXPECT_EQ(d.optAttribute[0]->isChecked(), clip);
        EXPECT_EQ(d.optAttribute[2]->isChecked(), !clip);
        EXPECT_EQ(d.lstLatestData->currentRow(), clip ? -1 : 0);
        EXPECT_EQ(d.lstLatestData->count(), 10);
        EXPECT_EQ(d.windowTitle().toStdString(), "地理情報分析支援システム Zorvela ");
        EXPECT_TRUE(d.optAttribute[3]->isEnabled());  // new data in the attribute table
        EXPECT_TRUE(d.optAttribute[5]->isEnabled());   // shapefiles
        EXPECT_TRUE(d.optAttribute[6]->isEnabled());   // the map editor
        EXPECT_TRUE(d.optAttribute[4]->isEnabled());
    }
    QApplication::clipboard()->clear();
}

// A recent file chosen with the keys or by dragging is opened as a clicked one.
TEST_F(Main_Window_Test, StartDialogueRecentFileChosenAnyWay) {
    for (const List_Gesture how : All_List_Gestures) {
        SCOPED_TRACE(Gesture_Name(how));
        frmStartDialogue d(Current_Program_Settings.File_History, Web_Site{});
        d.show();
        Process_Events();
        Click(d.optAttribute[1]);
        Choose_Entries(d.lstLatestData, 3, 3, how);
        Click(d.cmdOK);
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(d.Choice(), 2);
        EXPECT_EQ(d.Recent_Row(), 3);
    }
}

TEST_F(Main_Window_Test, StartDialogueClicks) {
    frmStartDialogue d(Current_Program_Settings.File_History, Web_Site{});
    EXPECT_TRUE(Texts_Fit(&d));
    d.show();
    Process_Events();
    // A double click on choice 2 does not press OK; on a list row it does.
    QTest::mouseDClick(d.optAttribute[2], Qt::LeftButton);
    Process_Events();
    EXPECT_TRUE(d.isVisible());
    Click(d.optAttribute[1]);
    EXPECT_EQ(d.lstLatestData->currentRow(), -1);
    Click(d.optAttribute[2]);
    EXPECT_EQ(d.lstLatestData->currentRow(), 0);
    QListWidgetItem* row = d.lstLatestData->item(0);
    const QRect r = d.lstLatestData->visualItemRect(row);
    QTest::mouseClick(d.lstLatestData->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    QTest::mouseDClick(d.lstLatestData->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    Process_Events();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.Choice(), 2);
    EXPECT_EQ(d.Recent_Row(), 0);
    // A double click on another choice presses OK.
    frmStartDialogue e(Current_Program_Settings.File_History, Web_Site{});
    e.show();
    Process_Events();
    QTest::mouseDClick(e.optAttribute[4], Qt::LeftButton);
    Process_Events();
    EXPECT_FALSE(e.isVisible());
    EXPECT_EQ(e.Choice(), 4);
}

TEST_F(Main_Window_Test, StartDialogueChoicesThroughTheMainWindow) {
    QApplication::clipboard()->clear();
    {
        // The recent row 0 is the sample (the start-up list of a new user).
        Scripted_Runner runner;
        runner.Then([](QDialog& d) { Click(Find<QPushButton>(&d, "cmdOK")); });
        auto w = Window("", true);
        EXPECT_EQ(runner.Shown(), 1);
        EXPECT_EQ(Title(*w), "Zorvela－" + Sample_Csv());
    }
    {
        // The close box acts as Cancel: empty main window, still running.
        SetUp();
        Scripted_Runner runner;
        runner.Then([](QDialog& d) { d.close(); });
        auto w = Window("", true);
        EXPECT_EQ(w->Data().Attr.Data_Source_State, Source_None);
        EXPECT_FALSE(w->Shut_Down());
    }
    {
        // 終了 ends the program without the close question.
        SetUp();
        boxes.Box->Requests.clear();
        Scripted_Runner runner;
        runner.Then([](QDialog& d) { Click(Find<QPushButton>(&d, "cmdEnd")); });
        auto w = Window("", true);
        EXPECT_TRUE(w->Shut_Down());
        EXPECT_TRUE(boxes.Box->Requests.empty());
    }
    {
        // Choice 1 with the open dialog cancelled: nothing loaded.
        SetUp();
        Scripted_Runner runner;
        runner.Then([](QDialog& d) {
            Click(Find<QRadioButton>(&d, "optAttribute[1]"));
            Click(Find<QPushButton>(&d, "cmdOK"));
        });
        auto w = Window("", true);
        EXPECT_EQ(files.Dialogs->Requests.size(), 1u);
        EXPECT_EQ(files.Dialogs->Requests[0].Title, "Zorvela用データファイル読み込み");
        EXPECT_EQ(w->Data().Attr.Data_Source_State, Source_None);
    }
    {
        // Choice 2 on an empty row: the warning, an empty main window.
        SetUp();
        boxes.Box->Requests.clear();
        Scripted_Runner runner;
        runner.Then([](QDialog& d) {
            Click(Find<QRadioButton>(&d, "optAttribute[2]"));
            Find<QListWidget>(&d, "lstLatestData")->setCurrentRow(5);
            Click(Find<QPushButton>(&d, "cmdOK"));
        });
        auto w = Window("", true);
        ASSERT_EQ(boxes.Box->Requests.size(), 1u);
        EXPECT_EQ(boxes.Box->Requests[0].Icon, Box_Icon::Exclamation);
        EXPECT_EQ(w->Data().Attr.Data_Source_State, Source_None);
    }
}

// The README's picture: the main window with the sample loaded.  The
// caption names the file's path, which differs from checkout to checkout:
// the picture shows it under one short path, so that it is the same
// everywhere.
TEST_F(Main_Window_Test, ScreenshotWithTheSample) {
    auto w = Window(Sample_Csv());
    EXPECT_EQ(Title(*w), "Zorvela－" + Sample_Csv());
    w->setWindowTitle(QString::fromUtf8("Zorvela－/tmp/zorvela_sample/world_countries.csv"));
    w->show();
    EXPECT_TRUE(Texts_Fit(w.get()));
    std::string why;
    EXPECT_TRUE(Compare_Screenshot(w.get(), Source_Dir() + "/docs/main_window.png", why)) << why;
}

// A data file without layers, as a save writes it, opens as data on its
// map; the window stays usable.
TEST_F(Main_Window_Test, ADataFileWithoutLayersOpens) {
    auto w = Window("\"" + Sample_Csv() + "\"");
    Data_File_Set empty;
    empty.Map = w->Data().Map;
    Redim_HAIRETU_Majar(empty.Attr, false);
    empty.Attr.Data_Info.Map_File = w->Data().Attr.Data_Info.Map_File;
    ASSERT_EQ(empty.Attr.Data_Info.Layer_Num, 0);
    const std::string zvl = dir.filePath("空.ZVL").toStdString();
    std::string message;
    ASSERT_TRUE(Save_DataFile(zvl, empty, message, Program_Style_Presets)) << message;
    w->show();
    EXPECT_TRUE(w->Open_Data_File(zvl)) << ::testing::PrintToString(boxes.Box->Texts());
    Process_Events();
    EXPECT_EQ(w->Data().Attr.Data_Info.Layer_Num, 0);
    EXPECT_EQ(w->Data().Map.Current_Map_Info.Object_Num, empty.Map.Current_Map_Info.Object_Num);
    EXPECT_EQ(Title(*w), "Zorvela－" + zvl);
    EXPECT_TRUE(w->isVisible());
    w->grab().save(Screenshot_Path("zv_main_window_no_layers.png"));
    // Drawing it draws the map alone.
    w->Start_Drawing(false);
    Process_Events();
    ASSERT_NE(w->Print_Window, nullptr);
    EXPECT_FALSE(w->Print_Window->Map_Canvas().isNull());
}

TEST_F(Main_Window_Test, AFailedLoadKeepsTheDataAndTheirState) {
    auto w = Window("\"" + Sample_Csv() + "\"");
    const Snapshot before = Take(*w);
    const std::string bad = dir.filePath("bad.ZVL").toStdString();
    std::ofstream(bad) << "not a data file";
    EXPECT_FALSE(w->Open_Data_File(bad));
    EXPECT_FALSE(boxes.Box->Requests.empty());
    EXPECT_TRUE(Take(*w) == before);
}

// With two layers the layer frame stands above the data-item chooser: the
// class page still shows all its buttons, none cut by the window's bottom.
TEST_F(Main_Window_Test, TheClassPageFitsUnderTheLayerFrame) {
    auto w = Window("\"" + Sample_Csv() + "\"");
    const std::string more = dir.filePath("more.csv").toStdString();
    std::ofstream(more) << "MAP,world\r\nTITLE,指数\r\nUNIT,点\r\n日本,7\r\nカナダ,8\r\n";
    files.Dialogs->Answers = {{more}};
    w->Menu_Item("mnuInsertData[0]")->trigger();
    ASSERT_EQ(w->Data().Attr.Data_Info.Layer_Num, 2);
    w->show();
    w->findChild<QTabWidget*>("tabSoloMode")->setCurrentIndex(0);  // "階級区分"
    Process_Events();
    ASSERT_TRUE(w->findChild<QWidget*>("FramLayer")->isVisible());
    EXPECT_TRUE(Texts_Fit(w.get()));
    const QWidget* panel = w->findChild<QWidget*>("SoloModePanel");
    ASSERT_TRUE(w->findChild<QPushButton*>("cmdShowStatistics")->isVisible());
    for (const char* name : {"cmdFrequency", "cmdCategorize", "cmdShowData", "cmdShowStatistics"}) {
        const auto* b = w->findChild<QPushButton*>(name);
        if (!b->isVisible()) continue;
        const QRect in_panel(b->mapTo(panel, QPoint(0, 0)), b->size());
        EXPECT_TRUE(panel->rect().contains(in_panel)) << name << " ends at " << in_panel.bottom() << " of "
                                                      << panel->height();
    }
}

// Data insertion from the file menu: a second set on the same map is
// appended; another map is refused and the loaded data stay.
TEST_F(Main_Window_Test, DataInsertionThroughTheFileMenu) {
    auto w = Window("\"" + Sample_Csv() + "\"");
    QAction* from_file = w->Menu_Item("mnuInsertData[0]");
    QAction* from_clipboard = w->Menu_Item("mnuInsertData[1]");
    ASSERT_TRUE(from_file && from_clipboard);
    EXPECT_TRUE(from_file->isEnabled());
    EXPECT_TRUE(from_clipboard->isEnabled());

    const std::string other = dir.filePath("other.csv").toStdString();
    std::ofstream(other) << "MAP,japan\r\nTITLE,人口\r\nUNIT,人\r\n東京都,1\r\n";
    const Snapshot before = Take(*w);
    files.Dialogs->Answers = {{other}};
    from_file->trigger();
    EXPECT_EQ(files.Dialogs->Requests.back().Title, "Zorvela用データファイル挿入");
    EXPECT_EQ(boxes.Box->Texts().back(), "使用する地図ファイルが一致していません。");
    EXPECT_TRUE(Take(*w) == before);

    const std::string more = dir.filePath("more.csv").toStdString();
    std::ofstream(more) << "MAP,world\r\nTITLE,指数\r\nUNIT,点\r\n日本,7\r\nカナダ,8\r\n";
    files.Dialogs->Answers = {{more}};
    // The look at the map it names and the load read the file once (the
    // window opens it before, only to see that it can).
    File_Open_Count opens(more);
    ASSERT_TRUE(opens.Watching());
    from_file->trigger();
    EXPECT_EQ(opens.Reads(), 1);
    const Attribute_Data& ad = w->Data().Attr;
    ASSERT_EQ(ad.Data_Info.Layer_Num, 2);
    EXPECT_EQ(ad.Layers[0].Name, "world_countries.csv");
    EXPECT_EQ(ad.Layers[1].Name, "more.csv");
    EXPECT_EQ(ad.Layers[0].Object_Num, 177);
    EXPECT_EQ(ad.Layers[1].Object_Num, 2);
    EXPECT_EQ(Get_Data_Title(ad, 0, 1), "指数");
    EXPECT_EQ(Get_Data_Value(ad, 0, 1, 1), 8);
    // The merged data keep the identity of the data loaded first.
    EXPECT_EQ(w->Data().Data_File_Path, Sample_Csv());
    EXPECT_EQ(Title(*w), "Zorvela－" + Sample_Csv());
    EXPECT_EQ(ad.Data_Source_State, Source_Text_File);

    // From the clipboard: tab-separated text of the same map.
    QApplication::clipboard()->setText(QString::fromUtf8("MAP\tworld\r\nTITLE\t値\r\n日本\t3\r\n"));
    from_clipboard->trigger();
    ASSERT_EQ(ad.Data_Info.Layer_Num, 3);
    EXPECT_EQ(ad.Layers[2].Name, "Clipboard");
}

// A chosen file that cannot be read is said so and the same dialog comes
// back, for insertion as for reading; the file then chosen is taken.
TEST_F(Main_Window_Test, AnUnreadableChoiceBringsTheDataDialogBack) {
    auto w = Window("\"" + Sample_Csv() + "\"");
    const std::string gone = dir.filePath("消えた.csv").toStdString();
    const std::string more = dir.filePath("more.csv").toStdString();
    std::ofstream(more) << "MAP,world\r\nTITLE,指数\r\nUNIT,点\r\n日本,7\r\nカナダ,8\r\n";
    struct Way {
        const char* menu;
        const char* title;
        int32_t layers;
    };
    for (const Way& way : {Way{"mnuInsertData[0]", "Zorvela用データファイル挿入", 2},
                           Way{"mnuFile_read", "Zorvela用データファイル読み込み", 1}}) {
        files.Dialogs->Requests.clear();
        const size_t boxes_before = boxes.Box->Texts().size();
        files.Dialogs->Answers = {{gone}, {more}};
        // The box saying the file cannot be read, then (for reading) the
        // data loaded before are discarded.
        boxes.Box->Answers = {Box_Answer::OK, Box_Answer::Yes};
        ASSERT_NE(w->Menu_Item(way.menu), nullptr) << way.menu;
        w->Menu_Item(way.menu)->trigger();
        Process_Events();
        ASSERT_EQ(files.Dialogs->Requests.size(), 2u) << way.menu;
        EXPECT_EQ(files.Dialogs->Requests[0].Title, way.title);
        EXPECT_EQ(files.Dialogs->Requests[1].Title, way.title);
        EXPECT_GT(boxes.Box->Texts().size(), boxes_before) << way.menu;
        EXPECT_EQ(w->Data().Attr.Data_Info.Layer_Num, way.layers) << way.menu;
    }
}

// A text file that reads as Shift_JIS and as UTF-8 alike, opened from the
// file menu, and the same bytes offered on the clipboard as plain text
// without a character set, read from its menu item: the box asks which
// reading to take (Yes Shift_JIS, No UTF-8); Cancel stops the load without
// another word and the loaded data stay.  So does an insertion of such a
// file: one question for the look at its map and its load.
TEST_F(Main_Window_Test, TheOpenCommandsAskTheCodePageOfATextThatReadsBothWays) {
    auto w = Window("\"" + Sample_Csv() + "\"");
    const std::string both = dir.filePath("both.csv").toStdString();
    const std::string bytes = "MAP,world\r\nTITLE,caf\xC3\xA9\r\nJapan,7\r\nCanada,8\r\n";
    std::ofstream(both, std::ios::binary) << bytes;
    const auto offer = [&] {
        auto* o = new QMimeData;
        o->setData(QStringLiteral("text/plain"), QByteArray::fromStdString(bytes));
        return o;
    };
    struct Way {
        const char* Name;
        std::function<void()> Run;
        std::string Question;  // how the question starts
        std::string Path;      // the data's path after the load
    };
    const std::string clipboard_question = "クリップボードの文字列の文字コードは示されておらず、";
    const Way ways[] = {
        {"mnuFile_read", [&] { w->Menu_Item("mnuFile_read")->trigger(); },
         both + "\nこのテキストファイルの文字コードはBOMで示されておらず、", both},
        {"Get_clip", [&] { w->Menu_Item("Get_clip")->trigger(); }, clipboard_question, "ClipBoard"},
        {"dropped text",
         [&] {
             std::unique_ptr<QMimeData> dropped(offer());
             Drop(*w, dropped.get());
         },
         clipboard_question, "ClipBoard"},
    };
    struct Case {
        Box_Answer Answer;
        std::string Title;  // empty: the load stops
    };
    const Case cases[] = {
        {Box_Answer::Cancel, ""},
        {Box_Answer::No, "café"},
        {Box_Answer::Yes, Sjis_to_Utf8_Lenient("caf\xC3\xA9")},
    };
    for (const Way& way : ways)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(way.Name) + " " + std::to_string(int(c.Answer)));
            const Snapshot before = Take(*w);
            QApplication::clipboard()->setMimeData(offer());
            boxes.Box->Requests.clear();
            files.Dialogs->Answers = {{both}};
            boxes.Box->Answers = {c.Answer};
            way.Run();
            Process_Events();
            ASSERT_EQ(boxes.Box->Requests.size(), 1u) << testing::PrintToString(boxes.Box->Texts());
            const Box_Request& asked = boxes.Box->Requests[0];
            EXPECT_EQ(asked.Buttons, Box_Buttons::Yes_No_Cancel);
            EXPECT_EQ(asked.Icon, Box_Icon::Question);
            EXPECT_EQ(asked.Text.rfind(way.Question, 0), 0u) << asked.Text;
            EXPECT_NE(asked.Text.find("UTF-8として読むと：「TITLE,café」"), std::string::npos) << asked.Text;
            if (c.Title.empty()) {
                EXPECT_TRUE(Take(*w) == before);
                continue;
            }
            EXPECT_EQ(w->Data().Data_File_Path, way.Path);
            EXPECT_EQ(Get_Data_Title(w->Data().Attr, 0, 0), c.Title);
            EXPECT_EQ(w->Data().Attr.Layers[0].Object_Num, 2);
        }
    QApplication::clipboard()->clear();

    // A file inserted: asked once, and the answer read into the new layer.
    boxes.Box->Requests.clear();
    files.Dialogs->Answers = {{both}};
    boxes.Box->Answers = {Box_Answer::Yes};
    w->Menu_Item("mnuInsertData[0]")->trigger();
    Process_Events();
    ASSERT_EQ(boxes.Box->Requests.size(), 1u) << testing::PrintToString(boxes.Box->Texts());
    EXPECT_EQ(boxes.Box->Requests[0].Buttons, Box_Buttons::Yes_No_Cancel);
    ASSERT_EQ(w->Data().Attr.Data_Info.Layer_Num, 2);
    EXPECT_EQ(Get_Data_Title(w->Data().Attr, 0, 1), Sjis_to_Utf8_Lenient("caf\xC3\xA9"));
}

// Data naming a map that is not there: the question for the map file lists
// map files.
TEST_F(Main_Window_Test, TheMapFileQuestionListsMapFiles) {
    auto w = Window("");
    const std::string csv = dir.filePath("lost.csv").toStdString();
    std::ofstream(csv) << "MAP,nowhere.mpf\r\nTITLE,人口\r\nUNIT,人\r\nA,1\r\n";
    files.Dialogs->Answers = {{}};
    EXPECT_FALSE(w->Open_Data_File(csv));
    ASSERT_FALSE(files.Dialogs->Requests.empty());
    const File_Dialog_Request& r = files.Dialogs->Requests.back();
    EXPECT_EQ(r.Title, "使用する地図ファイル");
    ASSERT_EQ(r.Filters.size(), 1u);
    EXPECT_EQ(r.Filters[0].Description, "地図ファイル");
    EXPECT_EQ(r.Filters[0].Pattern, "*.mpf");
}

// A data text that cannot be read says why: the map file its MAP row names
// that is not there, or the MAP row it lacks; the optional TITLE and UNIT
// rows are never given as the reason.
// A text with its MAP row and rows of data but no TITLE or UNIT row is
// read, its items untitled.
TEST_F(Main_Window_Test, AFailedTextLoadSaysWhichMapFileAndWhichRowsAreMissing) {
    auto w = Window("\"" + Sample_Csv() + "\"");
    const Snapshot before = Take(*w);
    const std::string advice = "一列目にMAP（地図ファイル名）、TITLE（データ項目名）、UNIT（単位）の行を置いてください。";
    const std::string failed = "Zorvelaデータとして読み込めませんでした。\r\n\r\n";
    struct Case {
        const char* name;
        const char* text;
        std::string last_box;  // empty: the text is read
    };
    const Case cases[] = {
        {"map file not there", "MAP,nowhere\r\nTITLE,人口\r\nUNIT,人\r\n日本,1\r\n",
         failed + "地図ファイル nowhere.MPF が見つかりません。"},
        {"map file not there, no UNIT", "MAP,lost.mpf\r\nTITLE,人口\r\n日本,1\r\n",
         failed + "地図ファイル lost.mpf が見つかりません。"},
        {"no tag rows", "名前,人口\r\n日本,1\r\n", failed + "データにMAPの行がありません。" + advice},
        {"no MAP row", "TITLE,人口\r\nUNIT,人\r\n日本,1\r\n", failed + "データにMAPの行がありません。" + advice},
        {"a heading row instead of TITLE and UNIT", "MAP,world\r\n名前,人口\r\nAtlantis,1\r\n",
         "Zorvelaデータとして読み込めませんでした。"},
        {"MAP row and data rows only", "MAP,world\r\n日本,1\r\nカナダ,2\r\n", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string csv = dir.filePath(QString("case%1.csv").arg(n++)).toStdString();
        std::ofstream(csv) << c.text;
        boxes.Box->Requests.clear();
        files.Dialogs->Answers = {{}};  // the map file question is cancelled
        const bool read = w->Open_Data_File(csv);
        EXPECT_EQ(read, c.last_box.empty()) << c.name;
        if (c.last_box.empty()) {
            EXPECT_EQ(w->Data().Attr.Layers[0].Object_Num, 2) << c.name;
            continue;
        }
        ASSERT_FALSE(boxes.Box->Requests.empty()) << c.name;
        EXPECT_EQ(boxes.Box->Texts().back(), c.last_box) << c.name;
        EXPECT_TRUE(Take(*w) == before) << c.name;  // the loaded data stay
    }
}

TEST_F(Main_Window_Test, CommentAndCopyToTheClipboard) {
    auto w = Window("\"" + Sample_Csv() + "\"");
    const std::string comment = w->Data().Attr.Data_Info.Comment;
    EXPECT_NE(comment.find("country-json"), std::string::npos);
    Scripted_Runner runner;
    runner.Then([](QDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "属性データのコメント");
        auto* text = d.findChild<QPlainTextEdit*>("txtMessage");
        ASSERT_NE(text, nullptr);
        text->setPlainText(QString::fromUtf8("新しいコメント"));
        Click(Find<QPushButton>(&d, "cmdOK"));
    });
    w->Menu_Item("mnuComment")->trigger();
    EXPECT_EQ(w->Data().Attr.Data_Info.Comment, "新しいコメント");
    w->Menu_Item("mnuClipOut")->trigger();
    const std::string copied = QApplication::clipboard()->text().toStdString();
    EXPECT_EQ(copied.rfind("MAP", 0), 0u) << copied.substr(0, 40);
    EXPECT_NE(copied.find("日本"), std::string::npos);
    // The copy is reported; a text whose Tab became a blank is named first.
    EXPECT_EQ(boxes.Box->Texts(), std::vector<std::string>{"クリップボードにデータをコピーしました。"});
    runner.Then([](QDialog& d) {
        d.findChild<QPlainTextEdit*>("txtMessage")->setPlainText(QString::fromUtf8("表\tの中"));
        Click(Find<QPushButton>(&d, "cmdOK"));
    });
    w->Menu_Item("mnuComment")->trigger();
    const size_t before = boxes.Box->Texts().size();
    w->Menu_Item("mnuClipOut")->trigger();
    EXPECT_NE(QApplication::clipboard()->text().toStdString().find("COMMENT\t表 の中"), std::string::npos);
    const std::vector<std::string> texts = boxes.Box->Texts();
    EXPECT_EQ(std::vector<std::string>(texts.begin() + std::ptrdiff_t(before), texts.end()),
              (std::vector<std::string>{"次の文字列にはタブまたは改行が含まれているため、その文字を空白に置き換えて"
                                        "コピーしました。\r\n表\tの中",
                                        "クリップボードにデータをコピーしました。"}));
    QApplication::clipboard()->clear();
}

// The output window is made with the first data loaded, not at the start
// (the first screen does without it); a later load hands the same window
// the new data.
TEST_F(Main_Window_Test, TheOutputWindowIsMadeWithTheFirstData) {
    auto w = Window("");
    EXPECT_EQ(w->Print_Window, nullptr);
    w->show();
    Process_Events();
    EXPECT_EQ(w->Print_Window, nullptr);
    frmPrint& made = w->Output_Window();
    EXPECT_EQ(w->Print_Window, &made);
    EXPECT_EQ(&w->Output_Window(), &made);
    EXPECT_FALSE(made.isVisible());
    w.reset();

    auto loaded = Window("\"" + Sample_Csv() + "\"");
    frmPrint* p = loaded->Print_Window;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Source().Attr, &loaded->Data().Attr);
    EXPECT_FALSE(p->isVisible());
}

// The picture library's file dialog starts in the map image folder the
// settings hold when 追加 is pressed, not the one they held at start-up.
TEST_F(Main_Window_Test, ThePictureLibraryStartsInTheMapImageFolderOfThePress) {
    auto w = Window("\"" + Sample_Csv() + "\"");
    ASSERT_NE(w->Print_Window, nullptr);
    QAction* library = w->Print_Window->findChild<QAction*>("mnuPictureViwer");
    ASSERT_NE(library, nullptr);
    std::string& folder = Current_Program_Settings.Folder_Setting.Folder[Folder_MapGazoFile];
    const std::string kept = folder;
    folder = dir.filePath("地図画像").toStdString();  // chosen by another window since
    Scripted_Runner runner;
    runner.Then([](QDialog& d) {
        Click(Find<QPushButton>(&d, "cmdAdd[0]"));
        Click(Find<QPushButton>(&d, "cmdCancel"));
    });
    files.Dialogs->Answers = {{}};
    library->trigger();
    EXPECT_EQ(runner.Shown(), 1);
    ASSERT_EQ(files.Dialogs->Requests.size(), 1u);
    EXPECT_EQ(files.Dialogs->Requests[0].Title, "画像データ読み込み");
    EXPECT_EQ(files.Dialogs->Requests[0].Folder, folder);
    folder = kept;
}

// The output window is there hidden once data are loaded and draws them;
// the view it draws with goes
// into a saved data file and comes back with it; discarding the data hides
// it with nothing left to draw.
TEST_F(Main_Window_Test, TheOutputWindowDrawsTheLoadedData) {
    auto w = Window("\"" + Sample_Csv() + "\"");
    EXPECT_FALSE(Mark_Shape_Names.empty());
    EXPECT_EQ(Mark_Shape_Names, Program_Mark_Shapes.Mark_Shape_Name);
    EXPECT_EQ(Picture_File_Folder, &Current_Program_Settings.Folder_Setting.Folder[Folder_MapGazoFile]);
    frmPrint* p = w->Print_Window;
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->isVisible());
    EXPECT_TRUE(w->cmdPrintGo->isEnabled());
    EXPECT_EQ(p->Source().Attr, &w->Data().Attr);
    EXPECT_EQ(p->Source().Style, &w->Data().Output.Map_Accessory);
    EXPECT_EQ(p->Source().LineKind_Table, &w->Data().LineKind_Table);
    EXPECT_EQ(p->Source().Folders, &Current_Program_Settings.Folder_Setting);  // the background's image sets
    EXPECT_EQ(p->Source().Back_Image_Speed, &Current_Program_Settings.Program_Option.BackImageSpeed);
    EXPECT_FALSE(p->Source().Blank_Map);

    p->Draw_Current_Data();
    Process_Events();
    EXPECT_TRUE(p->isVisible());
    EXPECT_GE(p->Drawings_Made(), 1);
    const QImage& canvas = p->Map_Canvas();
    ASSERT_FALSE(canvas.isNull());
    int64_t painted = 0;
    for (int y = 0; y < canvas.height(); y += 2)
        for (int x = 0; x < canvas.width(); x += 2)
            if (canvas.pixel(x, y) != qRgb(255, 255, 255)) ++painted;
    // The countries' outlines and symbols, the legend and the title.
    EXPECT_GT(painted * 4, int64_t(canvas.width()) * canvas.height() / 40);
    EXPECT_TRUE(boxes.Box->Requests.empty());

    // A zoomed view is saved with the data and restored from the file.
    Rect_Data& view = Current_Draw_Context.Map_View.View_Rect;
    view.X2 = (view.X1 + view.X2) / 2;
    const Rect_Data zoomed = view;
    const std::string zvl = dir.filePath("view.ZVL").toStdString();
    files.Dialogs->Answers = {{zvl}};
    w->Menu_Item("mnuSaveDataFile[1]")->trigger();
    ASSERT_EQ(w->Data().Attr.Data_Source_State, Source_Data_File);
    ASSERT_TRUE(p->Has_Picture());
    ASSERT_TRUE(w->Open_Data_File(Sample_Csv()));
    // The old map is gone from the output window: nothing of it is read
    // with the new data's view until it is drawn again.
    EXPECT_FALSE(p->Has_Picture());
    EXPECT_EQ(p->Reprint_Flag, -1);
    p->Draw_Current_Data();
    Process_Events();
    EXPECT_TRUE(p->Has_Picture());
    EXPECT_NE(Current_Draw_Context.Map_View.View_Rect.X2, zoomed.X2);  // text data: the whole map
    ASSERT_TRUE(w->Open_Data_File(zvl));
    EXPECT_EQ(Current_Draw_Context.Map_View.View_Rect.X1, zoomed.X1);
    EXPECT_EQ(Current_Draw_Context.Map_View.View_Rect.X2, zoomed.X2);
    EXPECT_EQ(Current_Draw_Context.Map_View.View_Rect.Y2, zoomed.Y2);

    Scripted_Runner runner;
    runner.Then([](QDialog& d) { Click(Find<QPushButton>(&d, "cmdCancel")); });
    boxes.Box->Answers = {Box_Answer::Yes};
    w->Menu_Item("mnuMapViewer")->trigger();
    EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(p->Source().Attr, nullptr);
}

// The navigator (表示位置移動 in the output window) shows the data loaded
// when it opens: the loaded map at first, the new data after another load.
TEST_F(Main_Window_Test, TheNavigatorShowsTheDataLoadedWhenItOpens) {
    auto w = Window("\"" + Sample_Csv() + "\"");
    frmPrint* p = w->Print_Window;
    ASSERT_NE(p, nullptr);
    auto drawn_afresh = [&] {
        frmSphere fresh;
        fresh.SetSphereScreen(w->Data().Attr, w->Data().Map, p->Context().Map_View);
        return fresh.Picture();
    };
    auto shown = [&](const char* screenshot) {
        QImage picture;
        Scripted_Runner runner;
        runner.Then([&](QDialog& d) {
            picture = static_cast<frmSphere&>(d).Picture();
            d.grab().save(Screenshot_Path(screenshot));
            Click(Find<QPushButton>(&d, "Command2"));  // ｷｬﾝｾﾙ
        });
        p->Menu("mnuMoveSphere")->trigger();
        return picture;
    };
    auto dark = [](const QImage& im) {
        int64_t n = 0;
        for (int y = 0; y < im.height(); ++y)
            for (int x = 0; x < im.width(); ++x)
                if (im.pixel(x, y) != qRgb(255, 255, 255)) ++n;
        return n;
    };
    const QImage sample = shown("zv_navigator_sample.png");
    ASSERT_FALSE(sample.isNull());
    EXPECT_EQ(sample, drawn_afresh());
    EXPECT_GT(dark(sample) * 50, int64_t(sample.width()) * sample.height());  // the countries' outlines

    // The same map without layers: no row draws its lines any more.
    Data_File_Set empty;
    empty.Map = w->Data().Map;
    Redim_HAIRETU_Majar(empty.Attr, false);
    empty.Attr.Data_Info.Map_File = w->Data().Attr.Data_Info.Map_File;
    const std::string zvl = dir.filePath("no_layers.ZVL").toStdString();
    std::string message;
    ASSERT_TRUE(Save_DataFile(zvl, empty, message, Program_Style_Presets)) << message;
    ASSERT_TRUE(w->Open_Data_File(zvl));
    const QImage none = shown("zv_navigator_no_layers.png");
    EXPECT_EQ(none, drawn_afresh());
    EXPECT_LT(dark(none), dark(sample) / 10);
}

#ifdef ZV_PROGRAM_DIR
TEST(MainWindowAddIns, TheConverterProgramsStandBesideTheProgram) {
    // The add-in items look for their programs in Zorvela's own folder, as
    // the window does at every data state change: the two converters are
    // built there, so their items are enabled.
    Main_Menu_Inputs in;
    for (std::size_t i = 0; i < AddIn_Program_Files.size(); ++i)
        in.AddIn_Present[i] =
            QFileInfo(QString::fromUtf8(ZV_PROGRAM_DIR) + "/" + QString::fromUtf8(AddIn_Program_Files[i])).isExecutable();
    EXPECT_STREQ(AddIn_Program_Files[0], "Plentor");
    EXPECT_STREQ(AddIn_Program_Files[3], "Tivarel");
    EXPECT_TRUE(in.AddIn_Present[0]);
    EXPECT_TRUE(in.AddIn_Present[3]);
    std::map<std::string, bool> enabled;
    for (const auto& [name, on] : Main_Menu_Enabling(in)) enabled[name] = on;
    EXPECT_TRUE(enabled["mnuAddIn"]);
    EXPECT_TRUE(enabled["mnuAddInSub[0]"]);
    EXPECT_TRUE(enabled["mnuAddInSub[3]"]);
}
#endif

// A data file of an old version opens like a current one from the command
// line, the open dialog, the recent list and by drop.
TEST_F(Main_Window_Test, AnOldDataFileOpensByEveryRoad) {
    const std::string map_folder = places.User_Folder + "/Map";
    std::filesystem::create_directories(map_folder);
    Map_Message_List m;
    ASSERT_TRUE(Save_MapFile(map_folder + "/日本地図.mpf", df_test::Make_DataFile_Map(), m));
    auto old_file = [&](int v) {
        const std::string path = dir.filePath(QString("old%1.ZVL").arg(v)).toStdString();
        const std::string cmd = "python3 '" ZV_SOURCE_DIR "/tests/tools/old_datafile_encoder.py' " + std::to_string(v) +
                                " '" + path + "' '" + map_folder + "/日本地図.mpf'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        return path;
    };
    const std::string v1240 = old_file(1240), v1263 = old_file(1263);
    auto loaded = [](frmSettei& w, const std::string& path) {
        EXPECT_EQ(w.Data().Attr.Data_Source_State, Source_Data_File) << path;
        EXPECT_EQ(w.Data().Data_File_Path, path);
        ASSERT_EQ(w.Data().Attr.Data_Info.Layer_Num, 2) << path;
        EXPECT_EQ(w.Data().Attr.Layers[0].Name, "人口");
        EXPECT_EQ(Get_Data_Value(w.Data().Attr, 0, 1, 0), 200);
    };
    auto w = Window("\"" + v1240 + "\"");
    loaded(*w, v1240);
    // The stored place (width 0, top 50) fitted to this screen: 0.7 of its width.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_FLOAT_EQ(w->Data().Output.Map_View.Print_Window_Pos.Width, 0.7f * float(screen.width() * Twips_Per_Pixel_X));
    EXPECT_EQ(w->Data().Output.Map_View.Print_Window_Pos.Top, 50.0f);
    EXPECT_TRUE(boxes.Box->Requests.empty()) << boxes.Box->Texts().front();
    EXPECT_EQ(Title(*w), "Zorvela－" + v1240);

    files.Dialogs->Answers = {{v1263}};
    ASSERT_TRUE(w->Select_And_Open_Data_File());
    loaded(*w, v1263);

    ASSERT_TRUE(w->Open_Recent_File(1));
    loaded(*w, v1240);

    auto* file = new QMimeData;
    file->setUrls({QUrl::fromLocalFile(QString::fromStdString(v1263))});
    Drop(*w, file);
    delete file;
    loaded(*w, v1263);
    EXPECT_TRUE(boxes.Box->Requests.empty()) << boxes.Box->Texts().front();
}

// An old data file that stores fewer values than its layers hold opens from
// the open dialog; the message window says how many values were lacking.
TEST_F(Main_Window_Test, AnOldDataFileLackingValuesOpensWithAWord) {
    const std::string map_folder = places.User_Folder + "/Map";
    std::filesystem::create_directories(map_folder);
    Map_Message_List m;
    ASSERT_TRUE(Save_MapFile(map_folder + "/日本地図.mpf", df_test::Make_DataFile_Map(), m));
    const std::string path = dir.filePath("short.ZVL").toStdString();
    const std::string cmd = "python3 '" ZV_SOURCE_DIR "/tests/tools/old_datafile_encoder.py' --short-cells 1 1263 '" +
                            path + "' '" + map_folder + "/日本地図.mpf'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    auto w = Window("");
    files.Dialogs->Answers = {{path}};
    ASSERT_TRUE(w->Select_And_Open_Data_File());
    EXPECT_EQ(w->Data().Data_File_Path, path);
    ASSERT_EQ(w->Data().Attr.Data_Info.Layer_Num, 2);
    EXPECT_EQ(Get_Data_Value(w->Data().Attr, 0, 0, 1), 12.5);
    ASSERT_NE(Message_Window(), nullptr);
    EXPECT_NE(Message_Window()->Text().find("データファイルに記録された値が1個足りません。足りない値は0としました。"),
              std::string::npos)
        << Message_Window()->Text();
    Message_Window()->close();
}

// The layer-object windows from the items that open them: the legend copy
// and the synthetic objects from the main menu, the dummy objects from the
// output window's view menu.
TEST_F(Main_Window_Test, LayerObjectWindowsFromTheirItems) {
    auto w = Window("\"" + Sample_Csv() + "\"");
    Attribute_Data& ad = w->Data().Attr;
    for (const char* item : {"mnuSyntheticObject", "mnuLegendSetCopy"})
        EXPECT_TRUE(w->Menu_Item(item)->isEnabled()) << item;
    w->Menu_Item("mnuSyntheticObject")->trigger();  // none yet: a message instead
    EXPECT_EQ(boxes.Box->Texts(), (std::vector<std::string>{"合成オブジェクトは作成されていません。"}));

    Scripted_Runner runner;
    // Legend copy: the symbol size settings of the first item onto the second.
    Get_Item_Ref(ad, 0, 0).Mode_Enable = "01000000";
    Get_Item_Ref(ad, 0, 0).Settings.Size_Settings.Max_Value = 4242;
    ad.Layers[0].Current_Item = 0;
    runner.Then([](QDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "凡例設定コピー");
        EXPECT_FALSE(Find<QGroupBox>(&d, "FramLayer[0]")->isVisible());  // one layer
        Find<QListWidget>(&d, "lstPaste")->item(1)->setSelected(true);
        Click(Find<QPushButton>(&d, "cmdOK"));
    });
    w->Menu_Item("mnuLegendSetCopy")->trigger();
    EXPECT_EQ(Get_Item_Ref(ad, 1, 0).Settings.Size_Settings.Max_Value, 4242);
    EXPECT_EQ(boxes.Box->Texts().back(), "凡例設定をコピーしました。");

    // Dummy objects: two added in the window reach the layer after OK,
    // none after Cancel.
    QAction* dummy = w->Print_Window->Menu("mnuChangeDummyObjectGroup");
    ASSERT_TRUE(dummy->isEnabled());
    const std::string first = Get_LayerObject(ad, 0, 0).Name, second = Get_LayerObject(ad, 1, 0).Name;
    for (bool ok : {false, true}) {
        runner.Then([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle().toStdString(), "ダミーオブジェクト・グループ変更");
            Find<QLineEdit>(&d, "txtDummy")->setText(QString::fromStdString(first));
            Click(Find<QPushButton>(&d, "cmdAdd"));
            Find<QLineEdit>(&d, "txtDummy")->setText(QString::fromStdString(second));
            Click(Find<QPushButton>(&d, "cmdAdd"));
            Click(Find<QPushButton>(&d, ok ? "cmdOK" : "cmdCancel"));
        });
        dummy->trigger();
        EXPECT_EQ(ad.Layers[0].Dummy_Num, ok ? 2 : 0);
    }
    ASSERT_EQ(ad.Layers[0].Dummy_Objects.size(), 2u);
    EXPECT_EQ(ad.Layers[0].Dummy_Objects[1].Name, second);
    // Counting the dummy objects in the shown extent resets the view to the
    // whole extent.
    const int16_t flag = w->Data().Dummy_Extent_Flag;
    runner.Then([](QDialog& d) {
        Click(Find<QCheckBox>(&d, "chkDummy_Size"));
        Click(Find<QPushButton>(&d, "cmdOK"));
    });
    dummy->trigger();
    EXPECT_EQ(w->Data().Dummy_Extent_Flag, flag == -1 ? 0 : -1);
    const Screen_View& v = Current_Draw_Context.Map_View;
    EXPECT_EQ(v.View_Rect.X1, v.Map_Extent.X1);
    EXPECT_EQ(v.View_Rect.X2, v.Map_Extent.X2);
    EXPECT_EQ(runner.Shown(), 4);
}
