// An XML file of the public map products read line by line as UTF-8 text,
// decoded from the encoding its declaration names: UTF-8 (also when the
// first line declares none) or Shift_JIS (CP932).  Any other encoding, and
// a line that is not text of the file's encoding, ends the reading with a
// Japanese message naming the file (and the line).
#pragma once

#include <cstdint>
#include <string>

#include "importers/import_text.h"

class Xml_Text_Lines {
public:
    // False, with the message, when the file cannot be read.
    bool Open(const std::string& path, std::string& message);
    // The next line, decoded; false at the end of the file or on an error
    // (then Error() tells what).
    bool Next(std::string& line);
    // The error that stopped the reading, empty at a plain end of file.
    const std::string& Error() const { return error_; }
    // Notes an error at the current line ("<path>の<n>行目: " + what) and
    // returns false.
    bool Fail(const std::string& what);
    // Notes that the file ended inside the element of the tag; false.
    bool Cut(const std::string& tag);
    Import_Line_Reader& File() { return in_; }

private:
    Import_Line_Reader in_;
    std::string error_;
    bool sjis_ = false;
};
