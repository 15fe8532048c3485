// Outside tools from a test: the output of a shell command, and the folder
// for temporary files.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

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
