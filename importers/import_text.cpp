/*
 * Reads text files one line at a time and splits coordinate texts into number pairs. Open measures
 * the file and finds its line end, which Next then uses to cut lines while counting them for the
 * messages. Once the length limit is passed, the reader stays stopped. The pair functions work on
 * text already in memory and change their outputs only on success.
 */
#include "importers/import_text.h"

#include <algorithm>
#include <filesystem>

#include "common/numbers.h"
#include "common/text_file.h"
#include "common/xml_numbers.h"

bool Import_Line_Reader::Open(const std::string& path, std::string& message) {
    path_ = path;
    // The length limit is not reset here, so it may be set before Open.
    line_number_ = 0;
    too_long_ = false;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    in_.open(path, std::ios::binary);
    // On an error the size is no usable number, so ec is tested before it is stored.
    if (ec || !in_) {
        message = path + "を開けません。";
        return false;
    }
    size_ = static_cast<int64_t>(size);
    code_ = Get_LineEnd_Code(path);
    return true;
}

bool Import_Line_Reader::Next(std::string& line) {
    // As Line_Input_byCode reads a line, a buffer at a time: an LF file
    // ends its lines at LF, any other at CR (and the LF after it).
    const char end = code_ == "\n" ? '\n' : '\r';
    if (longest_ == 0) {
        if (!std::getline(in_, line, end)) return false;
    } else {
        // The rest of an overlong line is still unread; going on would return it as a line of its
        // own.
        if (too_long_) return false;
        line.clear();
        std::streambuf& b = *in_.rdbuf();
        int c = b.sbumpc();
        if (c == std::char_traits<char>::eof()) {
            // Reading the buffer directly does not touch the stream's state, so the end is
            // recorded by hand.
            in_.setstate(std::ios::eofbit);
            return false;
        }
        for (; c != std::char_traits<char>::eof() && c != end; c = b.sbumpc()) {
            // Tested before adding: with a limit of 3, "abc" passes and "abcd" stops at the d.
            if (line.size() >= longest_) {
                too_long_ = true;
                return false;
            }
            line.push_back(char(c));
        }
        if (c == std::char_traits<char>::eof()) in_.setstate(std::ios::eofbit);
    }
    if (end == '\r' && in_.peek() == '\n') in_.get();
    ++line_number_;
    return true;
}

std::string Import_Line_Reader::Too_Long_Message() const {
    // The overlong line was never counted: after four good lines the count is 4 and the message
    // says 5.
    return path_ + "の" + std::to_string(line_number_ + 1) +
           "行目が長すぎます。ファイルが壊れているか、このデータのファイルではありません。";
}

std::string Import_Line_Reader::Line_Message(const std::string& what) const {
    return path_ + "の" + std::to_string(line_number_) + "行目: " + what;
}

std::string Import_Line_Reader::Cut_Message(const std::string& tag) const {
    return path_ + "は「" + tag + "」の要素の途中で終わっています。ファイルが壊れているか、途中までしかありません。";
}

int64_t Import_Line_Reader::Position() {
    const auto p = in_.tellg();
    // tellg gives -1 once the end has been reached, which counts as the whole file read.
    return p < 0 ? size_ : static_cast<int64_t>(p);
}

namespace {
// The blanks between and around the two numbers of a coordinate text.
bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Looks at the start only: "-.5" and "1abc" pass, "-" and "." do not.
bool Is_Number_Start(std::string_view t) {
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    if (i < t.size() && t[i] == '.') ++i;
    return i < t.size() && t[i] >= '0' && t[i] <= '9';
}
}  // namespace

// Both results are views into the caller's text and must not outlive it. For " 1 2 3 " they are
// "1" and "2 3", as only the first run of blanks divides.
bool Get_XY_Words_from_Text(std::string_view t, std::string_view& first, std::string_view& second) {
    const char* p = t.data();
    const char* end = p + t.size();
    while (p < end && blank(*p)) ++p;
    while (end > p && blank(end[-1])) --end;
    const char* a = p;
    while (p < end && !blank(*p)) ++p;
    // Empty text or a single word ends here; otherwise the trimming above guarantees that a second
    // word follows.
    if (p == end) return false;
    const std::string_view first_word(a, std::size_t(p - a));
    while (p < end && blank(*p)) ++p;
    const std::string_view rest(p, std::size_t(end - p));
    if (!Is_Number_Start(first_word) || !Is_Number_Start(rest)) return false;
    first = first_word;
    second = rest;
    return true;
}

bool Get_XY_from_Text(std::string_view t, double& first, double& second) {
    const char* p = t.data();
    const char* end = p + t.size();
    while (p < end && blank(*p)) ++p;
    // The text of nearly every coordinate, two plain decimals between
    // blanks ("35.681 139.767"), in one pass: a plain decimal is a word
    // that starts like a number, and the values are the ones below.
    {
        const char* q = p;
        double a, b;
        if (Xml_Plain_Decimal(q, end, a, q) && q < end && blank(*q)) {
            while (q < end && blank(*q)) ++q;
            if (Xml_Plain_Decimal(q, end, b, q)) {
                while (q < end && blank(*q)) ++q;
                // Anything left over, such as a third word, goes to the general route below.
                if (q == end) {
                    first = a;
                    second = b;
                    return true;
                }
            }
        }
    }
    std::string_view a, b;
    if (!Get_XY_Words_from_Text(t, a, b)) return false;
    first = Xml_Number_Value(a);
    second = Xml_Number_Value(b);
    return true;
}

std::string File_Name_of(const std::string& path) { return std::filesystem::path(path).filename().string(); }

bool File_Ends_Its_Last_Line(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // An empty file counts as ended, while a failed tellg (-1) gives false.
    if (size <= 0) return size == 0;
    char tail[2] = {0, 0};
    const std::streamoff n = std::min<std::streamoff>(size, 2);
    in.seekg(size - n);
    in.read(tail, n);
    // A one-byte file has no byte before the last, so a line end is assumed and a lone 0x1A
    // passes.
    const char last = tail[n - 1], before = n == 2 ? tail[0] : '\n';
    const auto line_end = [](char c) { return c == '\r' || c == '\n'; };
    return line_end(last) || (last == '\x1a' && line_end(before));
}
