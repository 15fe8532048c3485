#include "common/program_module.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

// Test programs alone define them (the object zv_module_test_place, made by
// the build) to name the build tree's module folder and its copy of the
// shipped files; the installed program has no definition.
extern "C" const char* zv_module_test_folder() __attribute__((weak));
extern "C" const char* zv_share_test_folder() __attribute__((weak));

namespace {

// The places the module is looked for, in order (see program_module.h).
std::vector<std::filesystem::path> Module_Places(const std::string& file_name) {
    std::vector<std::filesystem::path> places;
    const std::string program_folder = Running_Program_Folder();
    if (!program_folder.empty()) {
        const std::filesystem::path folder = program_folder;
        places.push_back(folder / file_name);
        places.push_back(folder.parent_path() / "lib" / "zorvela" / file_name);
    }
    if (zv_module_test_folder)
        if (const char* folder = zv_module_test_folder()) places.push_back(std::filesystem::path(folder) / file_name);
    return places;
}

// Only the user or root may have changed it: owned by one of them and
// writable by no one else.
bool Owned_And_Kept(const struct stat& s) {
    return (s.st_uid == 0 || s.st_uid == geteuid()) && (s.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The module file and its folder are kept by the user or root alone
// (Kept_By_User_Or_Root): another user could not have put the file there
// nor can put another in its stead.
bool Trusted_Module_File(const std::string& path) {
    struct stat s {};
    return stat(path.c_str(), &s) == 0 && S_ISREG(s.st_mode) && Kept_By_User_Or_Root(path);
}

}  // namespace

std::string Running_Program_Folder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !program.is_absolute()) return {};
    return program.parent_path().string();
}

bool Kept_By_User_Or_Root(const std::string& path) {
    if (path.empty()) return false;
    char resolved[PATH_MAX];
    if (!realpath(path.c_str(), resolved)) return false;
    struct stat s {};
    if (stat(resolved, &s) != 0 || !Owned_And_Kept(s)) return false;
    for (const std::string& named : {path, std::string(resolved)}) {
        const std::string folder = std::filesystem::path(named).lexically_normal().parent_path().string();
        if (folder.empty() || stat(folder.c_str(), &s) != 0 || !S_ISDIR(s.st_mode) || !Owned_And_Kept(s)) return false;
    }
    return true;
}

std::string Program_Share_Folder(const std::string& program_folder) {
    if (!program_folder.empty()) {
        const std::filesystem::path share =
            (std::filesystem::path(program_folder) / ".." / "share" / "zorvela").lexically_normal();
        std::error_code error;
        if (std::filesystem::is_directory(share, error) && Kept_By_User_Or_Root(share.string())) return share.string();
    }
    if (zv_share_test_folder)
        if (const char* folder = zv_share_test_folder())
            if (Kept_By_User_Or_Root(folder)) return folder;
    return {};
}

std::string Program_Share_Folder() { return Program_Share_Folder(Running_Program_Folder()); }

std::string Program_Share_File(const std::string& name) {
    const std::string share = Program_Share_Folder();
    return share.empty() ? std::string() : share + "/" + name;
}

void* Load_Module_Export(const std::string& path, const char* symbol) {
    if (path.empty() || path.front() != '/') return nullptr;  // never looked up in a search path
    if (!Trusted_Module_File(path)) return nullptr;
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!module) return nullptr;
    void* address = dlsym(module, symbol);
    if (!address) dlclose(module);
    return address;
}

void* Program_Module_Export(const std::string& file_name, const char* symbol) {
    for (const std::filesystem::path& place : Module_Places(file_name)) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(place, error)) continue;
        if (void* address = Load_Module_Export(place.string(), symbol)) return address;
    }
    return nullptr;
}
