/*
 * Sorts a target by tests in a fixed order, the first failure setting the message. The web test
 * comes first; any other text holding "://" is refused before it can be read as a path. What is
 * left becomes a local path that must exist, be a regular file and have a listed extension.
 */
#include "common/open_target.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "common/file_util.h"

namespace {

std::string Lower(std::string s) {
    // tolower is undefined for negative values, so bytes above 0x7F must arrive as unsigned char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

bool Is_Web_Address(const std::string& target) {
    const std::string t = Lower(target);
    std::string_view rest;
    // Only the copy is lowered, byte for byte, so offsets 7 and 8 also fit the target, whose case
    // is kept.
    if (t.starts_with("http://"))
        rest = std::string_view(target).substr(7);
    else if (t.starts_with("https://"))
        rest = std::string_view(target).substr(8);
    else
        return false;
    if (rest.empty() || rest.front() == '/') return false;  // no host
    // Blanks and control bytes refuse the address; UTF-8 bytes from 0x80 up pass.
    return std::none_of(target.begin(), target.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7F; });
}

}  // namespace

bool Is_Document_Extension(const std::string& extension) {
    static constexpr std::array<std::string_view, 25> known = {
        "html", "htm", "xhtml", "pdf", "txt",  "csv", "tsv",  "xml", "kml", "kmz", "svg",  "png", "jpg",
        "jpeg", "gif", "bmp",   "tif", "tiff", "xls", "xlsx", "ods", "odt", "doc", "docx", "rtf"};
    const std::string e = Lower(extension);
    return std::find(known.begin(), known.end(), e) != known.end();
}

Open_Target_Check Check_Open_Target(const std::string& target) {
    Open_Target_Check r;
    if (Is_Web_Address(target)) {
        r.Allowed = r.Web = true;
        r.Location = target;
        return r;
    }
    if (target.empty() || target.find("://") != std::string::npos) {
        r.Message = "ファイルを開けません。";
        return r;
    }
    namespace fs = std::filesystem;
    const std::string path = Local_Path(target);
    std::error_code ec;
    // With the error code nothing is thrown; a path whose status cannot be read counts as not
    // existing.
    const fs::file_status st = fs::status(path, ec);  // follows links
    if (!fs::exists(st)) {
        const std::string folder = Get_Folder_Name(path);
        // A name without a folder part gets the file message, not the folder one.
        const bool folder_exists = folder == path || folder.empty() || fs::is_directory(folder, ec);
        r.Message = folder_exists ? "ファイルが見つかりません。" : "パスが見つかりません。";
        return r;
    }
    if (!fs::is_regular_file(st)) {
        r.Message = "ファイルを開けません。";
        return r;
    }
    if (!Is_Document_Extension(Get_Extension(path))) {
        r.Message = "関連付けが指定されていません。";
        return r;
    }
    r.Allowed = true;
    r.Location = fs::absolute(path, ec).string();
    if (ec) r.Location = path;
    return r;
}

std::string Help_Topic_Anchor(int32_t topic) { return "topic-" + std::to_string(topic); }
