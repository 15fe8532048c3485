// The temporary folder of a benchmark program: made under a name of its own
// in the system's temporary folder on first use, and removed with what it
// holds when the program ends.  A fixture written there once serves every
// repetition of a benchmark, and two runs at once never share a file.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace zv_bench {

inline const std::filesystem::path& Own_Temp_Folder() {
    struct Owner {
        std::filesystem::path Path;
        Owner() {
            std::string name = (std::filesystem::temp_directory_path() / "zv_bench_XXXXXX").string();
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

}  // namespace zv_bench
