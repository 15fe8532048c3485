// Places and settings for the tests of the settings file and the start-up:
// fixed places for byte-exact files, and temporary places on disk.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/program_settings.h"
#include "mainwindow/program_places.h"

namespace settings_test {

// Places that need not exist: the factory file is written for these.
inline Program_Places Fixed_Places() {
    Program_Places p;
    p.Config_Folder = "/home/u/.config/Zorvela";
    p.Data_Folder = "/opt/zv";
    p.Samples_Folder = "/opt/zv/samples";
    p.User_Folder = "/home/u/.local/share/Zorvela";
    p.Cache_Folder = "/home/u/.cache/Zorvela";
    p.Home_Folder = "/home/u";
    p.Sample_Data_Names = {"sample.csv", "人口.ZVL"};
    p.Sample_Map_Names = {"japan.mpf"};
    return p;
}

// The factory options and the start-up folders, recent files and digitiser
// values for the places.
inline Program_Settings Start_Settings(const Program_Places& p) {
    Program_Settings s;
    Initialize_Option(s);
    s.Folder_Setting = Default_Folder_Setting(p);
    s.File_History = Default_File_History(p);
    return s;
}

inline std::string Read_Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void Write_Bytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string Golden_Factory_File() { return Read_Bytes(std::string(ZV_TEST_DIR) + "/data/factory_Zorvela.ini"); }

// Places inside a temporary folder, each folder made.
struct Temp_Places {
    QTemporaryDir dir;
    Program_Places places;
    Temp_Places() {
        const std::string root = dir.path().toStdString();
        places.Config_Folder = root + "/config";
        places.Data_Folder = std::string(ZV_SOURCE_DIR) + "/data";
        places.Samples_Folder = root + "/samples";
        places.User_Folder = root + "/user";
        places.Cache_Folder = root + "/cache";
        places.Home_Folder = root + "/home";
        for (const std::string& f : {places.Config_Folder, places.Samples_Folder, places.User_Folder,
                                     places.User_Folder + "/Map", places.Home_Folder})
            std::filesystem::create_directories(f);
    }
    std::string Root() const { return dir.path().toStdString(); }
};

}  // namespace settings_test
