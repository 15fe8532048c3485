// The import windows of the public map data, opened from the map editor's
// import menu under the offscreen platform and driven by their controls.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QUrl>
#include <fstream>

#include "common/ui/desktop_open.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/folder_box.h"
#include "common/ui/testing/ui_testing.h"
#include "editorwindow/ui/map_editor_window.h"
#include "editorwindow/ui/tests/editor_window_fixture.h"
#include "elevation/maps/tests/mesh_index_fixture.h"
#include "importers/tests/importer_fixtures.h"
#include "importers/ui/import_windows.h"
#include "importers/ui/tests/help_topic_check.h"
#include "mapdata/map_build.h"

namespace {

// A click on a check box's or option button's indicator, where the user clicks.
void Tick(QAbstractButton* b) {
    ASSERT_TRUE(b);
    // A real mouse event, so a disabled box keeps its state, where setChecked() would change it.
    // The click toggles, so a second Tick on a check box takes the mark off again.
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(8, b->height() / 2));
    Process_Events();
}

// The editor over an empty map, and a folder of product files.
struct Import_Window_Test : Editor_Window_Test {
    // Starts empty; each test writes the files it needs and then points the window at the folder.
    Temp_Folder data;
    void SetUp() override {
        Editor_Window_Test::SetUp();
        Make();
    }
};

}  // namespace

// Imports into a map that already holds objects, then opens the kept window again over a damaged
// file. The first half shows that the layers are merged, the second that a failure leaves the
// merged map alone.
TEST_F(Import_Window_Test, TheGeneralMapWindowImportsTheTickedLayersFromTheEditorMenu) {
    Write_Product(data);
    w->Open_Command_Line_Map(World());
    // The map is not empty here, so the import is measured against this count.
    const int32_t before = map.Current_Map_Info.Object_Num;
    const std::string before_bytes = Map_Bytes(map);
    QAction* item = w->Menu_Item("mnuSuchiTizuData[7]");
    ASSERT_TRUE(item && item->isEnabled());
    Scripted_Runner runner;
    runner.Then([&](QDialog& d) {
        EXPECT_EQ(d.objectName(), "frmSuchiTizu500MAN");
        auto* f = static_cast<frmSuchiTizu500MAN*>(&d);
        for (QCheckBox* b : f->Layer_Box) EXPECT_FALSE(b->isEnabled());  // no folder yet
        f->FolderSelectBox->Set_Folder(QString::fromStdString(data.Path.string()));
        // Setting the folder enables just the boxes whose layer was found in it, here 0, 1 and 8;
        // the other boxes stay disabled.
        for (int k = 0; k < SmallScale_Layer_Num; ++k)
            EXPECT_EQ(f->Layer_Box[k]->isEnabled(), k == 0 || k == 1 || k == 8) << k;
        Tick(Find<QCheckBox>(&d, "chkRoad"));
        Tick(Find<QCheckBox>(&d, "chkBoundary"));
        d.grab().save(Screenshot_Path("zv_suchitizu500man.png"));
        Click(f->cmdOK);
        EXPECT_FALSE(d.isVisible());
    });
    item->trigger();
    EXPECT_EQ(runner.Shown(), 1);
    // Three layers can be ticked but only two are, and those two bring the 3 new objects.
    EXPECT_EQ(map.Current_Map_Info.Object_Num, before + 3);
    // The map was opened from a file, but after the merge the editor has no path for it.
    EXPECT_TRUE(w->MapFile_Path.empty());
    EXPECT_EQ(settings.Folder_Setting.Folder[Folder_SuchiTizu500MAN], data.Path.string());
    // The window is kept: the next opening has the folder and the ticks.  A
    // file cut short: the message, the window open, the map unchanged; then Cancel.
    const std::string merged = Map_Bytes(map);
    // Compared inside EXPECT_TRUE, so a failure does not print both byte strings.
    EXPECT_TRUE(merged != before_bytes);
    // Replaces the road file with one that ends inside its first feature. The box for it is still
    // ticked, so the next OK reads it.
    Write_File(data / "500HL.XML", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<GI>\r\n<道路 id=\"_R1\">\r\n");
    runner.Then([&](QDialog& d) {
        auto* f = static_cast<frmSuchiTizu500MAN*>(&d);
        EXPECT_TRUE(f->Layer_Box[8]->isChecked());
        Click(f->cmdOK);
        EXPECT_TRUE(d.isVisible());
        ASSERT_FALSE(boxes.Box->Requests.empty());
        EXPECT_NE(boxes.Box->Requests.back().Text.find("の要素の途中で終わっています"), std::string::npos);
        // Help opens the page's section of the window's topic.
        Expect_Help_Topic(f->cmdHelp, 156, "数値地図500万（総合）読み込み");
        Click(f->cmdCancel);
    });
    item->trigger();
    EXPECT_EQ(runner.Shown(), 2);
    // Neither the broken import nor Cancel left a trace in the map.
    EXPECT_EQ(Map_Bytes(map), merged);
}

// Walks through the window's refusals one after the other (no squares, files not there, too many
// names, no name) and imports at the end, all within one opening.
TEST_F(Import_Window_Test, TheBoundaryMeshWindowChecksItsChoicesAndImports) {
    // The one square with a file, holding one section, hence the single object at the end.
    Write_Sjis_File(data / "5339.mby", Crlf(Mesh_Lines({{0, 0, {Square_Section("13101", "千代田区")}}})));
    settings.Folder_Setting.Folder[Folder_SuchiTizu25000] = data.Path.string();
    // A second folder for the other map kind, different from the first, so that the switch below
    // shows in the folder box.
    settings.Folder_Setting.Folder[Folder_SuchiTizu200000] = "/nowhere";
    QAction* item = w->Menu_Item("mnuSuchiTizuData[5]");
    ASSERT_TRUE(item && item->isEnabled());
    Scripted_Runner runner;
    runner.Then([&](QDialog& d) {
        auto* f = static_cast<frmSuchiTizu*>(&d);
        EXPECT_EQ(f->FolderSelectBox->Folder().toStdString(), data.Path.string());
        EXPECT_TRUE(f->chkObject_name[1]->isChecked());
        Click(f->cmdOK);
        EXPECT_EQ(boxes.Box->Texts().back(), "取得範囲を指定してください");
        // The squares chosen on the index map: three, of which one file is there.
        f->Mesh_Index_File = data / "mesh.dat";
        ASSERT_TRUE(mesh_index_test::Write_Bytes(f->Mesh_Index_File,
                                                 Mesh_Index_File_Bytes(mesh_index_test::Small_Index())));
        // Queued while the outer step is still running. The click on cmdSelectMesh opens the index
        // map inside it, and that dialog takes this step, so it must be queued before the click.
        runner.Then([&](QDialog& index) {
            EXPECT_EQ(index.objectName(), "frmMeshIndexMap");
            Click(Find<QPushButton>(&index, "cmdAllSelect"));
            Click(Find<QPushButton>(&index, "cmdOK"));
        });
        Click(f->cmdSelectMesh);
        ASSERT_EQ(f->lstMeshList->count(), 3);
        EXPECT_EQ(f->lstMeshList->item(0)->text().toStdString(), "5339/東京");
        // Three squares are listed and one has its file; that is not enough for the import to
        // start.
        Click(f->cmdOK);
        EXPECT_EQ(boxes.Box->Texts().back(), "フォルダ内にファイルが見つかりません。");
        // The window's model takes the one square whose file is there.
        f->Set_Selected_Meshes({{"5339", "東京"}});
        EXPECT_EQ(f->lstMeshList->item(0)->text().toStdString(), "5339/東京");
        Tick(f->optMapKind[1]);  // the 1:200,000 folder, no ".sby" there
        EXPECT_EQ(f->FolderSelectBox->Folder().toStdString(), "/nowhere");
        Click(f->cmdOK);
        EXPECT_EQ(boxes.Box->Texts().back(), "フォルダ内にファイルが見つかりません。");
        // Back to the first kind, as the import at the end needs the folder that holds the file.
        Tick(f->optMapKind[0]);
        // Box 1 is ticked from the start. Ticking 0 makes two, and ticking 2 would make three, so
        // it is refused and 2 stays off. The next two clicks take 0 and 1 off, which leaves no
        // name at all and makes OK refuse. Ticking 2 then gives the single name used for the
        // import.
        Tick(f->chkObject_name[0]);
        Tick(f->chkObject_name[2]);
        EXPECT_EQ(boxes.Box->Texts().back(), "取得できるオブジェクト名は２つまでです。");
        EXPECT_FALSE(f->chkObject_name[2]->isChecked());
        Tick(f->chkObject_name[0]);
        Tick(f->chkObject_name[1]);
        Click(f->cmdOK);
        EXPECT_EQ(boxes.Box->Texts().back(), "オブジェクト名を設定してください。");
        // None of the refusals above has put anything into the map.
        EXPECT_EQ(map.Current_Map_Info.Object_Num, 0);
        Tick(f->chkObject_name[2]);
        d.grab().save(Screenshot_Path("zv_suchitizu_mesh.png"));
        Click(f->cmdOK);
        EXPECT_FALSE(d.isVisible());
    });
    item->trigger();
    EXPECT_EQ(runner.Shown(), 2);  // the window and its index map
    ASSERT_EQ(map.Current_Map_Info.Object_Num, 1);
    // With box 2 alone the object is named by the municipality, without the code 13101 that the
    // section also carries.
    EXPECT_EQ(map.Object_Data[0].Names[0].Name1, "千代田区");
    EXPECT_EQ(map.Current_Map_Info.Comment, "数値地図25000（行政界・海岸線）より作成");
    // rfind with position 0 finds the text only at the very start, so this tests the beginning of
    // the title.
    EXPECT_EQ(w->windowTitle().toStdString().rfind("マップエディタ", 0), 0u);
    // The window keeps its squares for the next use.
    runner.Then([&](QDialog& d) {
        EXPECT_EQ(static_cast<frmSuchiTizu*>(&d)->Selected_Meshes().size(), 1u);
        d.close();
    });
    item->trigger();
    // The close box counts as not accepted, so no second import is reported.
    EXPECT_FALSE(runner.Last_Accepted());
}

TEST_F(Import_Window_Test, TheBoundaryXMLWindowListsPrefecturesAsksForTheIslandsAndImports) {
    // Both files have the same content, so the prefecture names listed below must come from the
    // numbers in the file names. AC_01 is written second and still listed first.
    Write_File(data / "AC_13.xml", Crlf(Gyosei_Tokyo_Lines()));
    Write_File(data / "AC_01.xml", Crlf(Gyosei_Tokyo_Lines()));
    settings.Folder_Setting.Folder[Folder_SuchiTizu25000GyoseiXML] = data.Path.string();
    QAction* item = w->Menu_Item("mnuSuchiTizuData[6]");
    ASSERT_TRUE(item && item->isEnabled());
    Scripted_Runner runner;
    runner.Then([&](QDialog& d) {
        auto* f = static_cast<frmSuchi25000GyoseiXML*>(&d);
        ASSERT_EQ(f->lstGyousei->count(), 2);
        EXPECT_EQ(f->lstGyousei->item(0)->text().toStdString(), "北海道:AC_01.xml");
        EXPECT_EQ(f->lstGyousei->item(1)->text().toStdString(), "東京都:AC_13.xml");
        EXPECT_FALSE(f->chkSuibu->isEnabled());
        // Nothing is selected when the window opens, so OK asks for a prefecture first.
        Click(f->cmdOK);
        EXPECT_EQ(boxes.Box->Texts().back(), "都道府県を最低一つは選択してください。");
        f->lstGyousei->item(1)->setSelected(true);
        // The answer to the question about the islands, queued before OK makes the window ask it.
        // No leaves the islands out but does not stop the import.
        boxes.Box->Answers.push_back(Box_Answer::No);
        d.grab().save(Screenshot_Path("zv_suchi25000_gyosei_xml.png"));
        Click(f->cmdOK);
        EXPECT_EQ(boxes.Box->Texts().back(), "東京都の伊豆諸島・小笠原諸島を読み込みますか？");
        EXPECT_FALSE(d.isVisible());
    });
    item->trigger();
    EXPECT_EQ(runner.Shown(), 1);
    EXPECT_EQ(map.Current_Map_Info.Object_Num, 2);  // without 大島町
    EXPECT_EQ(map.Object_Data[0].Names[0].Name1, "東京都千代田区");
}

namespace {

// An import window of no product.
struct Probe_Window : Import_Dialog {};

}  // namespace

// The 1:2500 windows and the old-format national land window keep their
// choices when キャンセル hides them; their close box unloads them, so the
// next opening from the menu starts afresh.
TEST_F(Import_Window_Test, TheCloseBoxUnloadsTheWindowsThatCancelOnlyHides) {
    struct Case {
        const char* item;
        const char* window;
        const char* box;
    } cases[] = {
        {"mnuSuchiTizuData[0]", "frmSuchi2500", "chkRail"},
        {"mnuSuchiTizuData[1]", "frmSuchi2500XML", "chkRail"},
        {"mnuKokudoData[0]", "frmKOKUDO", "chkEKI"},
    };
    // Looks for the button by its caption, because the three windows are handled here as plain
    // dialogs. Running out of buttons is a failure of the test.
    auto cancel = [](QDialog& d) {
        for (QPushButton* b : d.findChildren<QPushButton*>())
            if (b->text() == QString::fromUtf8("キャンセル")) return Click(b);
        ADD_FAILURE() << "no キャンセル in " << d.objectName().toStdString();
    };
    for (const Case& c : cases) {
        QAction* item = w->Menu_Item(c.item);
        ASSERT_TRUE(item && item->isEnabled()) << c.item;
        // A new runner for each window, so the count of openings starts again from zero.
        Scripted_Runner runner;
        bool initial = false, kept = false, afresh = false;
        // First opening: notes the box's state, flips it and cancels. The second opening reads
        // whether the flip survived and uses the close box; the third reads whether the state is
        // back to the first one.
        runner.Then([&](QDialog& d) {
            EXPECT_EQ(d.objectName().toStdString(), c.window);
            QCheckBox* b = Find<QCheckBox>(&d, c.box);
            ASSERT_TRUE(b) << c.box;
            initial = b->isChecked();
            b->setChecked(!initial);  // (some boxes wait for a folder before they take clicks)
            cancel(d);
        });
        runner.Then([&](QDialog& d) {
            kept = Find<QCheckBox>(&d, c.box)->isChecked();
            d.close();
        });
        runner.Then([&](QDialog& d) {
            afresh = Find<QCheckBox>(&d, c.box)->isChecked();
            cancel(d);
        });
        // Each trigger opens the dialog once and uses up one of the three queued steps, in order.
        for (int i = 0; i < 3; ++i) item->trigger();
        EXPECT_EQ(runner.Shown(), 3) << c.window;
        EXPECT_EQ(kept, !initial) << c.window << ": キャンセル keeps the choices";
        EXPECT_EQ(afresh, initial) << c.window << ": the close box unloaded the window";
    }
}

// One window is shown four times. The accept comes first, so its result must not carry over into
// the later runs, which end by reject, close and hide and must all count as no import.
TEST(Import_Run, TheWindowTellsDoneOnlyWhenItClosedAccepted) {
    Scripted_Runner runner;
    Probe_Window w;
    runner.Then([](QDialog& d) { d.accept(); });
    EXPECT_EQ(w.Run_Import_Window(), Import_Result::Done);
    runner.Then([](QDialog& d) { d.reject(); });
    EXPECT_EQ(w.Run_Import_Window(), Import_Result::Declined);
    runner.Then([](QDialog& d) { d.close(); });
    EXPECT_FALSE(w.Show_Import());
    runner.Then([](QDialog& d) { d.hide(); });
    EXPECT_FALSE(w.Show_Import()) << "a window only hidden did not import";
}
