// Where the program keeps and finds its files on this system.
//
// The settings file lives in the user's configuration folder; the tables
// the program is shipped with (mark shapes, tile-service endpoints) and the
// sample data in the shipped files' folder "share/zorvela" beside the
// program (common/program_module.h: installed, or the build's copy); the
// user's maps,
// pictures and image sets in the user's data folder.  Folder names that data
// files, settings and map sets store map as follows:
//   sample folder ("\SAMPLE")            -> Samples_Folder
//   map folders ("\Map", "\MAP")         -> User_Folder + "/Map"
//   scanned map images ("\BitMap")       -> User_Folder + "/BitMap"
//   historical image sets ("c:\raveloma") -> User_Folder + "/raveloma"
//   the importers' and the output's start folder (the program folder)
//                                        -> the home folder
// Tests build their own places inside a temporary folder.
#pragma once

#include <string>
#include <vector>

#include "common/program_settings.h"

struct Program_Places {
    std::string Config_Folder;   // the settings file's folder
    std::string Data_Folder;     // bundled tables
    std::string Samples_Folder;  // bundled sample data and maps
    std::string User_Folder;     // the user's maps, pictures and image sets
    std::string Cache_Folder;
    std::string Home_Folder;
    // The sample files the recent-file lists start with (file names in
    // Samples_Folder), at most ten each.
    std::vector<std::string> Sample_Data_Names;
    std::vector<std::string> Sample_Map_Names;
};

// The places of this user on this machine: the configuration, data and
// cache folders of "Zorvela" under the user's standard folders, and the
// shipped files' folder of the program in `program_dir` (the folder of the
// executable: Program_Share_Folder, common/program_module.h), with its
// samples/; both empty when it has none.  The sample names are the data and
// map files found in the sample folder.
Program_Places Default_Program_Places(const std::string& program_dir);

// The settings file: Config_Folder + "/Zorvela.ini".
std::string Settings_File_Path(const Program_Places& places);
// The program's map folder, where map files are looked up under the first
// map folder rule.
std::string Program_Map_Folder(const Program_Places& places);
// A bundled table by its file name, in Data_Folder (empty without one).
std::string Data_File_Path(const Program_Places& places, const std::string& name);

// The start-up value of every folder slot.
Folder_Setting_Info Default_Folder_Setting(const Program_Places& places);
// The recent-file lists at start-up: the sample data and map files, in use.
std::array<File_History_Entry, File_History_Num> Default_File_History(const Program_Places& places);

// Every folder slot whose folder (or file) does not exist here, read as this
// system's path, goes back to its start-up value, so a folder of another
// machine or one since removed is never offered; the others keep their
// local form.  The output slot is always the start-up value.
void Fallback_Missing_Folders(Folder_Setting_Info& folders, const Program_Places& places);

// True when a new file can be made in the folder.
bool Folder_Writable(const std::string& folder);
