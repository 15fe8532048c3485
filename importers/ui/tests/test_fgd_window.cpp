// The fundamental geospatial data window, opened from the map editor's
// import menu under the offscreen platform: files added through the file
// dialog and checked by name, removed, imported; the imported map saved,
// opened again in the editor and drawn.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "common/ui/dialog_runner.h"
#include "common/ui/testing/ui_testing.h"
#include "editorwindow/ui/map_editor_window.h"
#include "editorwindow/ui/tests/editor_window_fixture.h"
#include "importers/tests/fgd_fixture.h"
#include "importers/tests/importer_fixtures.h"
#include "importers/ui/tests/help_topic_check.h"
#include "importers/ui/fgd_window.h"

using namespace fgd_test;

namespace {

// Three files of one mesh square, with two areas, one line and one point between them: the four
// objects the test later counts. They lie in a temporary folder that the settings name as the
// import's folder.
struct Fgd_Window_Test : Editor_Window_Test {
    Temp_Folder data;
    std::string adm, road, elev;
    void SetUp() override {
        Editor_Window_Test::SetUp();
        adm = data / File_Name("AdmArea", "533945");
        Write_File(adm, Document(Join({Area_Feature("AdmArea", "A1", {Square(35.69, 139.75, 0.02)},
                                                    {{"type", "郡市・東京都の区"}, {"admCode", "13101"}}),
                                       Area_Feature("AdmArea", "A2", {Square(35.69, 139.80, 0.02)},
                                                    {{"type", "郡市・東京都の区"}, {"admCode", "13102"}})})));
        road = data / File_Name("RdEdg", "533945");
        Write_File(road, Document(Line_Feature("RdEdg", "R1", {"35.68 139.74", "35.70 139.79"}, {{"type", "真幅道路"}})));
        elev = data / File_Name("ElevPt", "533945");
        Write_File(elev, Document(Point_Feature("ElevPt", "E1", "35.685 139.752", {{"alti", "20.1"}})));
        settings.Folder_Setting.Folder[Folder_KibanTizu] = data.Path.string();
        Make();
    }
    // Reads the names from the list widget and checks on the way that the window's own records
    // match it row by row. EXPECT_EQ does not stop on a mismatch, so the loop is bounded by both
    // sizes to keep from reading past the shorter one.
    std::vector<std::string> Listed(frmKibanTizu* f) {
        std::vector<std::string> out;
        for (int i = 0; i < f->lstFile->count(); ++i) out.push_back(f->lstFile->item(i)->text().toStdString());
        EXPECT_EQ(f->Kiban_File_Num(), f->lstFile->count());
        for (int i = 0; i < f->Kiban_File_Num() && i < int(out.size()); ++i)
            EXPECT_EQ(f->Kiban_File()[std::size_t(i)].File_Name, out[std::size_t(i)]);
        return out;
    }
};

}  // namespace

// Opens the same window three times from the menu: the first time it refuses, lists, removes and
// imports, the second time it meets a damaged file, and the third time it shows an empty list.
// Each later part builds on the state that the one before left.
TEST_F(Fgd_Window_Test, FilesAreCheckedListedRemovedAndImportedFromTheEditorMenu) {
    QAction* item = w->Menu_Item("mnuKibanTizu");
    ASSERT_TRUE(item && item->isEnabled());
    // The bytes of the untouched map, the baseline that shows after the dialog that the import
    // changed it.
    const std::string empty = Map_Bytes(map);
    Scripted_Runner runner;
    // The step is only queued here. It runs when trigger() below opens the dialog, so everything
    // it captures by reference must still be alive then.
    runner.Then([&](QDialog& d) {
        EXPECT_EQ(d.objectName(), "frmKibanTizu");
        EXPECT_EQ(d.windowTitle().toStdString(), "基盤地図情報読み込み");
        auto* f = static_cast<frmKibanTizu*>(&d);
        EXPECT_EQ(f->lblKibanFile->text().toStdString(), "未設定");
        const std::pair<const char*, const char*> captions[] = {
            {"cmdAddFile", "追加"},     {"cmdErase[0]", "取り消し"}, {"cmdErase[1]", "全て取り消し"},
            {"cmdOK", "ファイル変換"}, {"cmdCancel", "キャンセル"}, {"cmdHelp", "ヘルプ"}};
        for (const auto& [name, caption] : captions) {
            auto* b = d.findChild<QPushButton*>(name);
            // A failed ASSERT leaves only this lambda; the test goes on after trigger().
            ASSERT_TRUE(b) << name;
            EXPECT_EQ(b->text().toStdString(), caption) << name;
        }
        EXPECT_EQ(d.findChild<QLabel*>("Label1")->text().toStdString(), "読み込むGMLファイル");
        // Help opens the page's section of the window's topic.
        Expect_Help_Topic(f->cmdHelp, 482, "基盤地図情報読み込み");
        // With no file listed OK gives a message and keeps the window open.
        Click(f->cmdOK);
        EXPECT_EQ(boxes.Box->Texts().back(), "基盤地図情報GMLファイルを選択してください。");
        EXPECT_TRUE(d.isVisible());
        // Chosen in the file dialog: three good names and three refused.
        files.Dialogs->Answers = {{adm, "/x/FG-GML-533945-ADMAREA.xml", road, "/x/XX-GML-1-ADMAREA-2-3.xml",
                                   "/x/FG-GML-533945-RDCL-20160101-0001.xml", elev}};
        // The number of boxes shown so far, so that the messages of earlier clicks can be cut off
        // below.
        const std::size_t shown = boxes.Box->Texts().size();
        Click(f->cmdAddFile);
        ASSERT_EQ(files.Dialogs->Requests.size(), 1u);
        EXPECT_EQ(files.Dialogs->Requests[0].Folder, data.Path.string());
        EXPECT_EQ(files.Dialogs->Requests[0].Title, "XMLファイル");
        EXPECT_EQ(files.Dialogs->Requests[0].Filters[0].Pattern, "*.xml");
        std::vector<std::string> texts = boxes.Box->Texts();
        texts.erase(texts.begin(), texts.begin() + long(shown));
        // One message for each refused name. The /x/ paths are not files made by this test, so the
        // refusals have to rest on the names alone.
        EXPECT_EQ(texts, (std::vector<std::string>{"基盤地図情報のファイルではありません。",
                                                   "基盤地図情報のGMLファイルではありません。", "RDCLは読み込めません。"}));
        // The refused names lay between the good ones, and the good ones still keep the order in
        // which they were picked.
        EXPECT_EQ(Listed(f), (std::vector<std::string>{File_Name("AdmArea", "533945"), File_Name("RdEdg", "533945"),
                                                       File_Name("ElevPt", "533945")}));
        // The second removed: the first and the third stay, in order.
        f->lstFile->setCurrentRow(1);
        // Button [0] removes the selected row, button [1] below empties the whole list.
        Click(f->cmdErase[0]);
        EXPECT_EQ(Listed(f), (std::vector<std::string>{File_Name("AdmArea", "533945"), File_Name("ElevPt", "533945")}));
        f->lstFile->clearSelection();
        Click(f->cmdErase[0]);  // nothing selected: nothing removed
        EXPECT_EQ(f->Kiban_File_Num(), 2);
        Click(f->cmdErase[1]);
        EXPECT_EQ(f->Kiban_File_Num(), 0);
        // Added again, the road file twice: read twice.
        files.Dialogs->Answers = {{adm, road, elev}};
        // The list was emptied just before, so it now holds three files; the second opening counts
        // on that number.
        Click(f->cmdAddFile);
        EXPECT_TRUE(Texts_Fit(&d));
        d.grab().save(Screenshot_Path("zv_kibantizu.png"));
        Click(f->cmdOK);
        EXPECT_FALSE(d.isVisible());
    });
    item->trigger();
    EXPECT_EQ(runner.Shown(), 1);
    EXPECT_NE(Map_Bytes(map), empty);
    // Two areas, one line and one point make 4.
    ASSERT_EQ(map.Current_Map_Info.Object_Num, 4);
    // The name is the area's admCode, not its gml id "A1" or its type.
    EXPECT_EQ(map.Object_Data[0].Names[0].Name1, "13101");
    EXPECT_EQ(map.Current_Map_Info.Coordinate.Projection, Map_Projection::Miller);  // the shapefile dialog's Miller
    // The import leaves the map without a file path, so the save below has to ask for one.
    EXPECT_TRUE(w->MapFile_Path.empty());

    // Saved, opened again in the editor and drawn.
    const std::string saved = (std::filesystem::path(dir.path().toStdString()) / "kiban.mpf").string();
    // The answer must be queued before the save asks for a file name.
    files.Dialogs->Answers = {{saved}};
    w->mnuSaveMapFile_Click(1);
    ASSERT_TRUE(std::filesystem::exists(saved));
    const std::string imported = Map_Bytes(map);
    // Cleared first, so that equal bytes after opening can only come from the saved file.
    Clear_MapData(map);
    w->Open_Command_Line_Map(saved);
    EXPECT_EQ(Map_Bytes(map), imported);
    EXPECT_EQ(w->windowTitle().toStdString(), "マップエディタ／" + saved);
    const QImage& pic = w->Map_Picture();
    // Looks at every second pixel in both directions, a quarter of the picture, so more than 100
    // hits stand for roughly 400 dark pixels. Each pixel with a grey value below 160 adds one.
    int dark = 0;
    for (int y = 0; y < pic.height(); y += 2)
        for (int x = 0; x < pic.width(); x += 2) dark += qGray(pic.pixel(x, y)) < 160;
    EXPECT_GT(dark, 100);
    w->grab().save(Screenshot_Path("zv_kibantizu_editor.png"));

    // The window is kept with its list; a file cut short: the message, the
    // window open, the map unchanged; the close box then empties the list.
    const std::string opened = Map_Bytes(map);
    const std::string cut = Document({"<RdEdg gml:id=\"R1\">", "<gml:posList>", "35.1 139.1"});
    // "35.1 139.1" is 10 characters long, so the text ends right behind the first coordinate and
    // the posList is never closed. The road file is overwritten under its old path, which the kept
    // window still lists.
    Write_File(road, cut.substr(0, cut.find("35.1 139.1") + 10));
    runner.Then([&](QDialog& d) {
        auto* f = static_cast<frmKibanTizu*>(&d);
        // OK only hid the window after the import, so its three files are still there.
        EXPECT_EQ(f->Kiban_File_Num(), 3);
        Click(f->cmdOK);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(boxes.Box->Texts().back(), road + "は「gml:posList」の要素の途中で終わっています。ファイルが壊れているか、途中までしかありません。");
        d.close();
    });
    item->trigger();
    // The failed import must leave the map byte for byte as it was, with nothing of the files that
    // could be read.
    EXPECT_EQ(Map_Bytes(map), opened);
    runner.Then([&](QDialog& d) {
        EXPECT_EQ(static_cast<frmKibanTizu*>(&d)->Kiban_File_Num(), 0);
        Click(static_cast<frmKibanTizu*>(&d)->cmdCancel);
    });
    item->trigger();
    // The runner counts all openings since it was made, the three of this test.
    EXPECT_EQ(runner.Shown(), 3);
    EXPECT_EQ(Map_Bytes(map), opened);
}
