// The map editor window made over a map of the test's own, with scripted
// message boxes and file dialogs and a temporary map folder.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "common/ui/testing/ui_testing.h"
#include "editorwindow/ui/map_editor_window.h"
#include "mapdata/map_build.h"
#include "mapdata/tests/map_fixtures.h"

// The bundled world map.
inline std::string World() { return std::string(ZV_SOURCE_DIR) + "/samples/world.mpf"; }

// A file's bytes ("" when it cannot be read).
inline std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A picture of the window under a strip with its caption (as its title
// bar) into the folder ZV_SHOT names, when it is set.
inline void Keep_Shot(QWidget& w, const char* name) {
    const char* k = std::getenv("ZV_SHOT");
    if (!k) return;
    const QImage shot = w.grab().toImage();
    QImage framed(shot.width(), shot.height() + 24, QImage::Format_RGB32);
    framed.fill(QColor(60, 70, 100));
    QPainter p(&framed);
    p.setPen(Qt::white);
    p.drawText(QRect(6, 0, shot.width() - 12, 24), Qt::AlignVCenter | Qt::AlignLeft, w.windowTitle());
    p.drawImage(0, 24, shot);
    p.end();
    framed.save(QString::fromStdString(std::string(k) + "/" + name));
}

// The map editor over the map with the settings and the map folders (and
// the program's record of the map when given), shown at width x height,
// with the tests' presets or the ones given.
inline std::unique_ptr<frmMapEditor> Show_Map_Editor(Map_Data& map, Program_Settings& settings,
                                                     MapFile_Folders& folders, int width = 1000, int height = 700,
                                                     Editor_Map_Record* record = nullptr,
                                                     const Style_Presets& styles = Test_Style_Presets()) {
    Map_Editor_Env env;
    env.Map = &map;
    env.Settings = &settings;
    env.Folders = &folders;
    env.Styles = &styles;
    env.Record = record;
    auto w = std::make_unique<frmMapEditor>(std::move(env));
    w->resize(width, height);
    w->show();
    Process_Events();
    return w;
}

// Opens the popup the next press brings up and triggers one of its items.
inline void Choose_In_Next_Popup(frmMapEditor& w, const char* item, std::string* shown = nullptr,
                                 bool* enabled = nullptr) {
    QTimer::singleShot(0, [&w, item, shown, enabled] {
        QMenu* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!m) return;
        if (shown) *shown = m->objectName().toStdString();
        QAction* a = w.Menu_Item(item);
        if (enabled) *enabled = a->isEnabled();
        if (a->isEnabled()) a->trigger();
        m->close();
    });
}

struct Editor_Window_Test : ::testing::Test {
    // The program's record of the edited map, when the test plays the
    // program (declared first: it outlives the window).
    Editor_Map_Record program_record;
    Map_Data map;
    Program_Settings settings;
    MapFile_Folders folders;
    Scripted_Boxes boxes;
    Scripted_Files files;
    QTemporaryDir dir;
    std::unique_ptr<frmMapEditor> w;
    Editor_Map_Record* record = nullptr;
    const Style_Presets* styles = &Test_Style_Presets();  // what the editor opens with
    void SetUp() override {
        Test_App();
        Clear_MapData(map);
        Initialize_Option(settings);
        folders.MapFile_Folder = dir.path().toStdString();
    }
    // The editor over `map`, shown at 1200 x 720.
    void Make() { w = Show_Map_Editor(map, settings, folders, 1200, 720, record, *styles); }
};
