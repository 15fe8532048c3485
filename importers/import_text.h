// What the readers of the public map products share: a file read line by
// line (CR-LF, CR or LF line ends as the file has them) with its byte
// position for the progress display, the value between delimiters of an
// element line and the number pair of a coordinate text.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

class ProgressLabel;

class Import_Line_Reader {
public:
    // False, with "<path>を開けません。", when the file cannot be read.
    bool Open(const std::string& path, std::string& message);
    // The next line without its line end (Line_Input_byCode's rule); false
    // at the end of the file.
    bool Next(std::string& line);
    // A line longer than `longest` bytes stops the reading: Next gives false
    // and Too_Long() true (0, the default: no limit).  For the readers of
    // files of short lines, so that a file of zeros is not read into memory.
    void Limit_Line_Length(std::size_t longest) { longest_ = longest; }
    bool Too_Long() const { return too_long_; }
    // "<path>の<n>行目が長すぎます。…" for the line that was too long.
    std::string Too_Long_Message() const;
    // Lines read so far (the number of the last line read).
    int64_t Line_Number() const { return line_number_; }
    // Bytes read so far and the file's size.
    int64_t Position();
    int64_t Size() const { return size_; }
    const std::string& Path() const { return path_; }
    // The messages of a broken file: "<path>の<n>行目: " + what, and the
    // file cut off inside the element of the tag.
    std::string Line_Message(const std::string& what) const;
    std::string Cut_Message(const std::string& tag) const;

private:
    std::ifstream in_;
    std::string path_;
    std::string code_;
    int64_t size_ = 0;
    int64_t line_number_ = 0;
    std::size_t longest_ = 0;
    bool too_long_ = false;
};

// The two numbers of an element's text either side of its first run of
// blanks (space, tab, line ends), blanks around them trimmed.  False, with
// both left as they were, when the text has no blank between two numbers.
bool Get_XY_from_Text(std::string_view text, double& first, double& second);
// The two words of such a text, as written (the second up to the text's
// end, blanks around trimmed); false, with both left as they were, where
// Get_XY_from_Text is.
bool Get_XY_Words_from_Text(std::string_view text, std::string_view& first, std::string_view& second);

// Whether the line holds the text (case-sensitive), and whether a text ends
// with another.
inline bool Line_Has(std::string_view line, std::string_view word) { return line.find(word) != std::string_view::npos; }
inline bool Ends_With(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// The file name part of a path.
std::string File_Name_of(const std::string& path);

// Whether the file's last line ends with its line end (CR or LF), an
// end-of-file mark (0x1A) after it allowed: the product files end every
// line, so a last line without one was cut.  True for an empty file.
bool File_Ends_Its_Last_Line(const std::string& path);
