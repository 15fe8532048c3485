// A main window on places of its own: the settings in a temporary folder,
// the bundled tables and samples of the source tree, scripted message boxes,
// file dialogs and modal dialogs.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "common/ui/dialog_runner.h"
#include "common/ui/testing/ui_testing.h"
#include "mainwindow/data_session.h"
#include "mainwindow/program_places.h"
#include "mainwindow/program_startup.h"
#include "mainwindow/ui/main_window.h"

inline std::string Source_Dir() { return ZV_SOURCE_DIR; }
inline std::string Sample_Csv() { return Source_Dir() + "/samples/world_countries.csv"; }

inline Program_Places Test_Places(const QTemporaryDir& dir) {
    Program_Places p;
    const std::string root = dir.path().toStdString();
    p.Config_Folder = root + "/config";
    p.Data_Folder = Source_Dir() + "/data";
    p.Samples_Folder = Source_Dir() + "/samples";
    p.User_Folder = root + "/user";
    p.Cache_Folder = root + "/cache";
    p.Home_Folder = root;
    p.Sample_Data_Names = {"world_countries.csv"};
    p.Sample_Map_Names = {"world.mpf"};
    return p;
}

struct Main_Window_Test : ::testing::Test {
    QTemporaryDir dir;
    Program_Places places;
    Scripted_Boxes boxes;
    Scripted_Files files;

    void SetUp() override {
        Test_App();
        places = Test_Places(dir);
        Program_Data().Attr = Attribute_Data{};
        Program_Data().Map = Map_Data{};
        Program_Data().Data_File_Path.clear();
        Program_Data().Data_File_Name.clear();
    }
    // A window after its first activation; without a command line its start
    // dialogue is cancelled unless the test scripts it (own_runner).
    std::unique_ptr<frmSettei> Window(const std::string& command_line, bool own_runner = false) {
        auto w = std::make_unique<frmSettei>(places, command_line);
        if (command_line.empty() && !own_runner) {
            Scripted_Runner runner;
            runner.Then([](QDialog& d) { d.reject(); });
            w->First_Activation();
        } else {
            w->First_Activation();
        }
        return w;
    }
    std::string Title(const frmSettei& w) const { return w.windowTitle().toStdString(); }
};
