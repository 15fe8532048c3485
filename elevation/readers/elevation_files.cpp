/*
 * Gives the readers one wording for a failed read.
 */
#include "elevation/readers/elevation_files.h"

std::string Elevation_Read_Error(const std::string& path, const std::string& why) {
    return "標高ファイル " + path + " を読み込めません。\n" + why;
}
