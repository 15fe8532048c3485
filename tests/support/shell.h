// Outside tools from a test: the output of a shell command, and the folder
// for temporary files.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// What the command writes on its standard output (bytes as they come); empty
// when it cannot be started.
inline std::string Run_Command(const std::string& cmd) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

// $TMPDIR, or /tmp.
inline std::string Temp_Dir() {
    const char* t = std::getenv("TMPDIR");
    return t ? t : "/tmp";
}

// A folder of this process's own in Temp_Dir(), under a name of its own
// (mkdtemp), made on first use and removed with what it holds when the
// process ends: files made there once serve the whole run, and two runs at
// once never share one.
inline const std::string& Process_Temp_Folder() {
    struct Owner {
        std::string Path;
        Owner() {
            std::string name = Temp_Dir() + "/zv_run_XXXXXX";
            if (::mkdtemp(name.data())) Path = name;
        }
        ~Owner() {
            std::error_code ec;
            if (!Path.empty()) std::filesystem::remove_all(Path, ec);
        }
    };
    static const Owner owner;
    return owner.Path;
}
