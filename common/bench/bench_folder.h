// A folder of the benchmark's own under the temporary folder, made at first
// use and removed with everything in it when the program ends.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace zv_bench {

inline const std::string& Bench_Folder() {
    struct Folder {
        std::string Path;
        Folder() {
            std::string pattern = (std::filesystem::temp_directory_path() / "zv_bench_XXXXXX").string();
            if (!mkdtemp(pattern.data())) std::abort();
            Path = pattern;
        }
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(Path, ec);
        }
    };
    static const Folder f;
    return f.Path;
}

// A file of that folder.
inline std::string Bench_File(const std::string& name) { return Bench_Folder() + "/" + name; }

}  // namespace zv_bench
