/*
 * Checks a byte count and a file search by name, run on a scratch tree that is removed at the end.
 */
#include "common/system_wrappers.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(SystemWrappers, ByteLengthAndTreeSearch) {
    // 3 for "abc" plus 2 for each kanji; UTF-8 would give 9.
    EXPECT_EQ(Get_ByteLength("abc日本"), 7);
    const fs::path root = fs::temp_directory_path() / ("zv_tree_" + std::to_string(::getpid()));
    fs::create_directories(root / "a" / "b");
    fs::create_directories(root / "c");
    std::ofstream(root / "a" / "b" / "Japan.MPF") << "x";
    std::ofstream(root / "c" / "other.mpf") << "x";
    fs::create_directory_symlink(root, root / "c" / "loop");  // not followed
    EXPECT_EQ(Search_File_in_Folder_Tree("C:\\maps\\Japan.MPF", root.string()),
              (root / "a" / "b" / "Japan.MPF").string());
    // Letter case is ignored, yet the result keeps the spelling on disk.
    EXPECT_EQ(Search_File_in_Folder_Tree("/old/japan.mpf", root.string()), (root / "a" / "b" / "Japan.MPF").string());
    EXPECT_EQ(Search_File_in_Folder_Tree("/old/none.mpf", root.string()), "");
    // A missing root gives an empty result, not an exception.
    EXPECT_EQ(Search_File_in_Folder_Tree("x.mpf", (root / "missing").string()), "");
    fs::remove_all(root);
}

}  // namespace
