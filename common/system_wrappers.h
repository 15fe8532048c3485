// Small system questions the windows ask in a fixed form: the byte length
// of a text in the Windows code page, and the search for a moved file in a
// folder tree.
#pragma once

#include <cstdint>
#include <string>

// The number of bytes of the text in CP932 (a double-byte character counts 2).
int32_t Get_ByteLength(const std::string& text);

// The full path of a file with the file name of `path` somewhere below
// `root` (the root itself included), or the empty text.  The name is
// matched exactly first, then without regard to letter case (names written
// on Windows); among several the first in path order.  Links to folders are
// not followed, and unreadable folders are skipped.
std::string Search_File_in_Folder_Tree(const std::string& path, const std::string& root);
