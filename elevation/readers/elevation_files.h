// What the elevation readers share: the message of a file that cannot be
// read.
#pragma once

#include <string>

// "標高ファイル <path> を読み込めません。" and the reason on the next line.
std::string Elevation_Read_Error(const std::string& path, const std::string& why);
