/*
 * Works out the folders the program uses and derives the start-up folder slots and recent-file
 * lists from them. Default_Program_Places is the root: it fills a Program_Places that the other
 * functions take as input, so tests can pass one of their own. Default_Folder_Setting and
 * Default_File_History supply the values in force before the settings file is read, and
 * Fallback_Missing_Folders goes back to the former afterwards. Folder_Writable is the one function
 * here that touches the disk by creating a file.
 */
#include "mainwindow/program_places.h"

#include <QStandardPaths>
#include <QString>

#include <unistd.h>
#include <algorithm>
#include <cstdlib>  // mkstemp
#include <filesystem>

#include "common/file_util.h"
#include "common/program_module.h"

namespace fs = std::filesystem;

namespace {

std::string Standard_Folder(QStandardPaths::StandardLocation where) {
    return QStandardPaths::writableLocation(where).toStdString();
}

// Returns bare file names, not paths. Sorting comes before the File_History_Num limit, so when
// there are too many matches the first ones in sort order are kept, whatever order the folder
// lists them in.
std::vector<std::string> Files_With_Extensions(const std::string& folder, const std::vector<std::string>& exts) {
    std::vector<std::string> names, out;
    if (folder.empty()) return out;
    Get_File_List(folder, names, false);
    std::sort(names.begin(), names.end());
    for (const std::string& n : names)
        if (std::find(exts.begin(), exts.end(), Get_Extension(n)) != exts.end() && out.size() < File_History_Num)
            out.push_back(n);
    return out;
}

}  // namespace

Program_Places Default_Program_Places(const std::string& program_dir) {
    Program_Places p;
    p.Config_Folder = Standard_Folder(QStandardPaths::GenericConfigLocation) + "/Zorvela";
    p.User_Folder = Standard_Folder(QStandardPaths::GenericDataLocation) + "/Zorvela";
    p.Cache_Folder = Standard_Folder(QStandardPaths::GenericCacheLocation) + "/Zorvela";
    p.Home_Folder = Standard_Folder(QStandardPaths::HomeLocation);
    p.Data_Folder = Program_Share_Folder(program_dir);
    // Without a data folder Samples_Folder stays empty, and the two searches below then return
    // empty lists.
    if (!p.Data_Folder.empty()) p.Samples_Folder = p.Data_Folder + "/samples";
    p.Sample_Data_Names = Files_With_Extensions(p.Samples_Folder, {"ZVL", "ZVLM", "CSV", "TXT", "PRN"});
    p.Sample_Map_Names = Files_With_Extensions(p.Samples_Folder, {"MPF"});
    return p;
}

std::string Settings_File_Path(const Program_Places& places) { return places.Config_Folder + "/Zorvela.ini"; }
std::string Program_Map_Folder(const Program_Places& places) { return places.User_Folder + "/Map"; }
// Gives an empty string rather than "/" + name, which would point at the root of the file system.
std::string Data_File_Path(const Program_Places& places, const std::string& name) {
    return places.Data_Folder.empty() ? std::string() : places.Data_Folder + "/" + name;
}

Folder_Setting_Info Default_Folder_Setting(const Program_Places& places) {
    Folder_Setting_Info f;
    // Every slot gets the home folder first; the lines below then replace single slots, so this
    // loop has to run before them.
    for (std::string& s : f.Folder) s = places.Home_Folder;
    f.Folder[Folder_MapFolder_Rule].clear();
    f.Folder[Folder_DataFile] = places.Samples_Folder;
    f.Folder[Folder_MapFile] = Program_Map_Folder(places);
    f.Folder[Folder_OldMapFile] = Program_Map_Folder(places);
    f.Folder[Folder_MapGazoFile] = places.User_Folder + "/BitMap";
    f.Folder[Folder_RVMap] = places.User_Folder + "/raveloma";
    f.MapFolder = 0;
    return f;
}

std::array<File_History_Entry, File_History_Num> Default_File_History(const Program_Places& places) {
    // Entries past the last sample keep these initial values. Data and map names are filled
    // independently, so entry i does not pair a data file with its map.
    std::array<File_History_Entry, File_History_Num> h{};
    for (size_t i = 0; i < h.size(); ++i) {
        if (i < places.Sample_Data_Names.size()) {
            h[i].Data_Name = places.Sample_Data_Names[i];
            h[i].Data_Path = places.Samples_Folder + "/" + h[i].Data_Name;
            h[i].Data_Flag = -1;
        }
        // The sample maps stay beside the sample data, read-only.
        if (i < places.Sample_Map_Names.size()) {
            h[i].Map_Name = places.Sample_Map_Names[i];
            h[i].Map_Path = places.Samples_Folder + "/" + h[i].Map_Name;
            h[i].Map_Flag = -1;
        }
    }
    return h;
}

void Fallback_Missing_Folders(Folder_Setting_Info& folders, const Program_Places& places) {
    const Folder_Setting_Info start = Default_Folder_Setting(places);
    for (int32_t i = 0; i < Folder_Slot_Num; ++i) {
        // This slot is left empty by Default_Folder_Setting and is not checked as a folder.
        if (i == Folder_MapFolder_Rule) continue;
        std::string& f = folders.Folder[i];
        const std::string local = f.empty() ? f : Local_Path(f);
        // A slot may name a file as well as a folder, so either one counts as existing.
        const bool exists = !local.empty() && (Folder_Exist(local) || File_Exist(local));
        f = (exists && i != Folder_Output) ? local : start.Folder[i];
    }
}

bool Folder_Writable(const std::string& folder) {
    // mkstemp replaces the six X characters in place, so afterwards probe holds the real name that
    // unlink needs.
    std::string probe = folder + "/.zorvela-XXXXXX";
    const int fd = ::mkstemp(probe.data());
    // A folder that does not exist also ends here, so false does not by itself mean
    // write-protected.
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}
