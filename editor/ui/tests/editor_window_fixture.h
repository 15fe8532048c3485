// The map editor window made over a map of the test's own, with scripted
// message boxes and file dialogs and a temporary map folder.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "common/ui/testing/ui_testing.h"
#include "editor/ui/map_editor_window.h"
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

struct Editor_Window_Test : ::testing::Test {
    Map_Data map;
    Program_Settings settings;
    MapFile_Folders folders;
    Scripted_Boxes boxes;
    Scripted_Files files;
    QTemporaryDir dir;
    std::unique_ptr<frmMapEditor> w;
    void SetUp() override {
        Test_App();
        Clear_MapData(map);
        Initialize_Option(settings);
        folders.MapFile_Folder = dir.path().toStdString();
    }
    // The editor over `map`, shown at 1200 x 720.
    void Make() {
        Map_Editor_Env env;
        env.Map = &map;
        env.Settings = &settings;
        env.Folders = &folders;
        w = std::make_unique<frmMapEditor>(std::move(env));
        w->resize(1200, 720);
        w->show();
        Process_Events();
    }
};
