/*
 * Measures texts in CP932 bytes and finds a moved file below a folder, gathering all matches in
 * one walk before choosing which to return.
 */
#include "common/system_wrappers.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

#include "common/file_util.h"
#include "common/text_encoding.h"

int32_t Get_ByteLength(const std::string& text) { return int32_t(Sjis_ByteLength(text)); }

std::string Search_File_in_Folder_Tree(const std::string& path, const std::string& root) {
    namespace fs = std::filesystem;
    const std::string name = Get_File_Name(path);
    if (name.empty()) return {};
    auto lower = [](std::string s) {
        // tolower needs the unsigned value: a negative char, such as a byte of a UTF-8 name, is
        // outside its range.
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return s;
    };
    const std::string lower_name = lower(name);
    std::vector<std::string> exact, other_case;
    std::error_code ec;
    fs::recursive_directory_iterator it(Local_Path(root), fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string found = it->path().filename().string();
        // An error here skips only this entry, as the increment sets ec anew before the loop tests
        // it.
        if (!it->is_regular_file(ec)) continue;
        if (found == name)
            exact.push_back(it->path().string());
        else if (lower(found) == lower_name)
            other_case.push_back(it->path().string());
    }
    std::vector<std::string>& hits = exact.empty() ? other_case : exact;
    if (hits.empty()) return {};
    // Directory order is unspecified, so the smallest path keeps the answer repeatable.
    return *std::min_element(hits.begin(), hits.end());
}
