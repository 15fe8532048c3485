// An XML file of the public map products read line by line as UTF-8 text:
// its first line (the declaration) names the encoding, "UTF-8" (any case)
// or "Shift_JIS", and every line is decoded in memory (no temporary copy).
// Readers that test single lines (one element tag per line) share it.
#pragma once

#include <cstdint>
#include <string>

#include "importers/import_text.h"

class Xml_Line_Reader {
public:
    // Opens the file and reads its declaration.  False, with a Japanese
    // message naming the file, when it cannot be read, is empty or its
    // first line names neither encoding.
    bool Open(const std::string& path, std::string& message);
    // The next line (the declaration first) as UTF-8.  False at the end of
    // the file, and on a line that is not text of the file's encoding; then
    // Error() holds the message.
    bool Next(std::string& line);
    const std::string& Error() const { return error_; }
    // The message of a file that ends inside the element of the tag.
    std::string Cut_Message(const std::string& tag) const { return in_.Cut_Message(tag); }
    int64_t Line_Number() const { return in_.Line_Number(); }
    int64_t Position() { return in_.Position(); }
    int64_t Size() const { return in_.Size(); }
    bool Utf8() const { return utf8_; }

private:
    Import_Line_Reader in_;
    std::string first_;
    bool pending_ = false;
    bool utf8_ = false;
    std::string error_;
};
