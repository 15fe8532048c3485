// The census small-area import from the map editor's menu: the question
// before the edited map is given up, the window's list, a refused run and
// Cancel that leave the map byte for byte, and the import that replaces it.
#include <gtest/gtest.h>

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <functional>

#include "common/binary_io.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/folder_box.h"
#include "common/ui/testing/ui_testing.h"
#include "editorwindow/ui/map_editor_window.h"
#include "editorwindow/ui/tests/editor_window_fixture.h"
#include "geominput/census_run.h"
#include "geominput/tests/census_fixtures.h"
#include "geominput/ui/census_window.h"
#include "mapdata/map_file.h"
#include "mapdata/tests/map_fixtures.h"

namespace {

std::string Census_Map_Bytes(const Map_Data& m) {
    Binary_Writer out;
    EXPECT_TRUE(Write_MapFile_Body(m, out));
    return out.Bytes();
}

}  // namespace

TEST_F(Editor_Window_Test, TheCensusImportAsksReplacesTheMapAndCancelKeepsIt) {
    QTemporaryDir census;
    ASSERT_TRUE(census_fixture::Write_Set(census.path().toStdString()));
    map = Random_Map(5);
    Make();
    QAction* item = w->Menu_Item("mnuCensusSmallArea");
    ASSERT_TRUE(item && item->isEnabled());
    const std::string before = Census_Map_Bytes(map);
    Scripted_Runner runner;
    // No to the question: no window.
    boxes.Box->Answers.push_back(Box_Answer::No);
    item->trigger();
    EXPECT_EQ(boxes.Box->Texts().back(), Census_Discard_Question);
    EXPECT_EQ(runner.Shown(), 0);
    // Yes, then a refused run and Cancel.
    boxes.Box->Answers.push_back(Box_Answer::Yes);
    runner.Then([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "統計GIS国勢調査小地域統計データ読み込み");
        auto* f = static_cast<frmMEDTokeiGIS*>(&d);
        EXPECT_EQ(f->lstGyousei->count(), 0);
        f->FolderSelectBox->Set_Folder(census.path());
        ASSERT_EQ(f->lstGyousei->count(), 2);
        EXPECT_EQ(f->lstGyousei->item(0)->text().toStdString(), "h22ka13101.shp");
        EXPECT_TRUE(Clipped_Texts(&d).empty()) << Clipped_Texts(&d)[0];
        d.grab().save(Screenshot_Path("zv_census_small_area.png"));
        Click(f->cmdOK);
        EXPECT_EQ(boxes.Box->Texts().back(), "取得市区町村を選択してください。");
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(Census_Map_Bytes(map), before);
        Click(f->cmdAllSelect);
        Click(f->cmdCancel);
    });
    item->trigger();
    EXPECT_EQ(runner.Shown(), 1);
    EXPECT_FALSE(runner.Last_Accepted());
    EXPECT_EQ(Census_Map_Bytes(map), before);
    // The import: the new map in place of the old one.
    boxes.Box->Answers.push_back(Box_Answer::Yes);
    runner.Then([&](QDialog& d) {
        auto* f = static_cast<frmMEDTokeiGIS*>(&d);
        // Cancel unloaded the window: the remembered folder (stored by the
        // refused run) and nothing chosen.
        EXPECT_EQ(f->FolderSelectBox->Folder(), census.path());
        EXPECT_EQ(f->lstGyousei->count(), 2);
        EXPECT_EQ(f->lstGyousei->selectedItems().size(), 0);
        Click(f->cmdAllSelect);
        Click(f->cmdOK);
        EXPECT_FALSE(d.isVisible());
    });
    item->trigger();
    EXPECT_TRUE(runner.Last_Accepted());
    ASSERT_EQ(map.Current_Map_Info.ObjectKind_Num, 1);
    EXPECT_EQ(map.ObjectKind_Data[0].Name, "統計GIS小地域");
    EXPECT_EQ(map.Current_Map_Info.Object_Num, 4);
    EXPECT_EQ(map.Current_Map_Info.Comment.rfind("使用したファイル\r\n", 0), 0u);
    EXPECT_EQ(settings.Folder_Setting.Folder[Folder_TokeiGIS], census.path().toStdString());
    EXPECT_MAP_VALID(map);
}

// While the import works, キャンセル, Escape and the close box stop it: no
// box, the edited map byte for byte, the window open with its choice; the
// next press of ファイル変換 is not stopped by the last one's.  Each press is
// posted before the run: it arrives at the run's first report.
TEST_F(Editor_Window_Test, AStopFromTheCensusWindowDuringTheImportKeepsTheMap) {
    QTemporaryDir census;
    ASSERT_TRUE(census_fixture::Write_Set(census.path().toStdString()));
    map = Random_Map(5);
    Make();
    const std::string before = Census_Map_Bytes(map);
    struct Press {
        const char* Name;
        std::function<void(frmMEDTokeiGIS&)> Post;
    };
    const Press presses[] = {
        {"キャンセル", [](frmMEDTokeiGIS& f) { Post_Click(f.cmdCancel); }},
        {"Escape",
         [](frmMEDTokeiGIS& f) {
             QCoreApplication::postEvent(&f, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
         }},
        {"the close box", [](frmMEDTokeiGIS& f) { QCoreApplication::postEvent(&f, new QCloseEvent); }},
    };
    Scripted_Runner runner;
    boxes.Box->Answers.push_back(Box_Answer::Yes);
    runner.Then([&](QDialog& d) {
        auto* f = static_cast<frmMEDTokeiGIS*>(&d);
        f->FolderSelectBox->Set_Folder(census.path());
        Click(f->cmdAllSelect);
        const std::size_t shown = boxes.Box->Texts().size();
        // The window while the run works: キャンセル alone can be pressed.
        bool grabbed = false;
        const QMetaObject::Connection grab = QObject::connect(f->ProgressLabel, &QProgressBar::valueChanged, f, [&] {
            if (grabbed) return;
            grabbed = true;
            EXPECT_TRUE(f->cmdCancel->isEnabled());
            EXPECT_FALSE(f->cmdOK->isEnabled() || f->lstGyousei->isEnabled() || f->cmdAllSelect->isEnabled());
            d.grab().save(Screenshot_Path("zv_census_small_area_running.png"));
        });
        for (const Press& p : presses) {
            SCOPED_TRACE(p.Name);
            p.Post(*f);
            Click(f->cmdOK);
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(boxes.Box->Texts().size(), shown);
            EXPECT_EQ(Census_Map_Bytes(map), before);
            EXPECT_EQ(f->lstGyousei->selectedItems().size(), 2);
            EXPECT_TRUE(f->cmdOK->isEnabled() && f->lstGyousei->isEnabled());
            EXPECT_FALSE(f->ProgressLabel->isVisible());
        }
        EXPECT_TRUE(grabbed);
        QObject::disconnect(grab);
        Click(f->cmdOK);
        EXPECT_FALSE(d.isVisible());
    });
    w->Menu_Item("mnuCensusSmallArea")->trigger();
    EXPECT_TRUE(runner.Last_Accepted());
    EXPECT_EQ(map.Current_Map_Info.Object_Num, 4);
    EXPECT_MAP_VALID(map);
}
