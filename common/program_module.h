// The program's modules: shared objects built with the program and loaded
// at their first use, so that a start that does not use them loads neither
// them nor the libraries they link (the network module over Qt Network,
// the metafile module over libEMF and Qt Svg).
//
// A module is looked for in fixed places only: beside the running program
// and in <program's folder>/../lib/zorvela/ (a test program also in the
// build tree's module folder); never in a folder named by the environment,
// the current folder or anything read.  A module file, or its folder, that
// another user owns or may write is not loaded.
//
// The files the program is shipped with (its tables, help page, samples and
// web map viewer) are found the same way: in <program's folder>/../share/
// zorvela/ (installed, or the build's copy in build/share/zorvela/ beside
// build/mainwindow/), a test program's in the build's copy; never in the
// source tree, a folder named by the environment or one another user owns
// or may write.
#pragma once

#include <mutex>
#include <string>

// The address of the export `symbol` of the module file `file_name`, taken
// from the first place that holds a module with it; null when none does.
// Each call looks again: the callers keep what they found.
void* Program_Module_Export(const std::string& file_name, const char* symbol);

// The address of the export `symbol` of the module at that absolute path, or
// null (no such file, not a module, no such export, a file or folder
// another user owns or may write); what Program_Module_Export tries at each
// place.
void* Load_Module_Export(const std::string& path, const char* symbol);

// The folder of the running program (as /proc/self/exe leads), or empty.
std::string Running_Program_Folder();

// True when the file or folder, both as named and as its links lead, is
// owned by root or this user and writable by no one else, and so is the
// folder that holds it: no other user could have put it there.
bool Kept_By_User_Or_Root(const std::string& path);

// The folder of the files the program is shipped with: the folder
// `program_folder`/../share/zorvela when it is kept by root or this user
// alone (Kept_By_User_Or_Root); else, in a test program, the build's copy;
// else empty.  Its samples are in its samples/, the web map viewer in its
// viewer/.
std::string Program_Share_Folder(const std::string& program_folder);
// The same for the running program's folder.
std::string Program_Share_Folder();
// The file (or folder) of that name in the running program's
// Program_Share_Folder; empty when it has none.
std::string Program_Share_File(const std::string& name);

// The table of functions that a module exports as `symbol` (a struct whose
// first member is its int Version), loaded at the first call for that
// table: null when the module cannot be loaded or its table is not of
// `version`.  Thread-safe.
template <class Table>
const Table* Program_Module_Table(const char* file_name, const char* symbol, int version) {
    static std::once_flag once;
    static const Table* table = nullptr;
    std::call_once(once, [&] {
        const auto* found = static_cast<const Table*>(Program_Module_Export(file_name, symbol));
        if (found && found->Version == version) table = found;
    });
    return table;
}
