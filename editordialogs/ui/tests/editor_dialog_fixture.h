// The map editor opened offscreen on a map of the test's own, with
// scripted message boxes and clipboard, for the tests that open the
// editor's dialogs from its menus.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>

#include "common/ui/testing/ui_testing.h"
#include "editorwindow/ui/map_editor_window.h"
#include "editorwindow/ui/tests/editor_window_fixture.h"
#include "editordialogs/tests/dialog_fixture.h"
#include "editordialogs/ui/object_dialogs.h"
#include "editordialogs/ui/tests/window_fixture.h"
#include "mapdata/map_load.h"


// Whether a message box showed the text.
inline bool Shown_Text(const Scripted_Boxes& boxes, const std::string& text) {
    const std::vector<std::string> texts = boxes.Box->Texts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Saves a picture of the dialog for a look at it.
inline void Picture(QWidget& w, const char* name) { w.grab().save(Screenshot_Path(QString("zv_%1.png").arg(name))); }


// The editor opened on the dialogs' fixture map.
struct Editor_Dialog_Test : ::testing::Test {
    Map_Data map;
    Program_Settings settings;
    MapFile_Folders folders;
    Scripted_Boxes boxes;
    Scripted_Clip clip;
    QTemporaryDir dir;
    std::unique_ptr<frmMapEditor> w;
    const Style_Presets* styles = &Test_Style_Presets();  // what the editor opens with

    void Open(const Map_Data& fixture) {
        Test_App();
        Clear_MapData(map);
        Initialize_Option(settings);
        folders.MapFile_Folder = dir.path().toStdString();
        const std::string path = dir.filePath("dialogs.mpf").toStdString();
        Map_Message_List messages;
        ASSERT_TRUE(Save_MapFile(path, fixture, messages));
        w = Show_Map_Editor(map, settings, folders, 1000, 700, nullptr, *styles);
        ASSERT_TRUE(w->MapFile_Read(path, "dialogs.mpf"));
        Process_Events();
        boxes.Box->Requests.clear();
    }
    void Menu(const char* name) {
        QAction* a = w->Menu_Item(QString::fromUtf8(name));
        ASSERT_NE(a, nullptr) << name;
        EXPECT_TRUE(a->isEnabled()) << name;
        a->trigger();
        Process_Events();
    }
    void TearDown() override {
        if (w) {
            boxes.Box->Answers.push_back(Box_Answer::Yes);
            w->close();
        }
    }
};
