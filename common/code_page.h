// The code page of texts that name none (a dBase table without a .cpg or
// language byte, the INFO tables of an E00 file, a text data file without a
// byte order mark), told from their bytes, and the question asked when they
// read as Shift_JIS and as UTF-8 alike.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A Shift_JIS lead byte (0x81-0x9F, 0xE0-0xFC).
inline bool Sjis_Lead_Byte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// The text without a UTF-8 character cut off at its end.
std::string_view Without_Cut_Utf8_Tail(std::string_view text);
// The text without a Shift_JIS lead byte cut off at its end.
std::string_view Without_Cut_Sjis_Tail(std::string_view text);

// What the texts of a file that names no code page are, told from their
// bytes as they are met: UTF-8 when they are valid UTF-8 with characters of
// three or four bytes (CJK text, which Shift_JIS text almost never is) or
// are no Shift_JIS; ambiguous when they read both ways with two-byte
// characters only; Shift_JIS otherwise.  Blanks and NULs that pad a text are
// not read, nor a character cut by the end of its field.  The first few
// distinct texts that are not ASCII are kept as the sample a question shows.
class Code_Page_Sniffer {
public:
    void Add(const unsigned char* p, std::size_t n);
    void Add(std::string_view text) { Add(reinterpret_cast<const unsigned char*>(text.data()), text.size()); }
    // Each line of a text (ended by CR or LF) as a text of its own, until
    // nothing more can change the result.
    void Add_Lines(std::string_view text);
    // Nothing more can change the result.
    bool Done() const { return non_ascii_ && (!utf8_ || long_ || !sjis_); }
    bool Utf8() const { return non_ascii_ && utf8_ && (long_ || !sjis_); }
    bool Ambiguous() const { return non_ascii_ && utf8_ && sjis_ && !long_; }
    // The kept texts, as their bytes.
    const std::vector<std::string>& Sample() const { return sample_; }
    static constexpr std::size_t Sample_Size = 3;

private:
    bool non_ascii_ = false, utf8_ = true, sjis_ = true, long_ = false;
    std::vector<std::string> sample_;
};

enum class Code_Page { Shift_JIS, UTF8 };

// The readings offered when texts that name their code page nowhere read
// as Shift_JIS and as UTF-8 alike: the file, and a few of its texts in each
// reading.
struct Code_Page_Sample {
    // What names no code page: a dBase table, the INFO tables of an E00
    // file, a text file, or text on the clipboard (Path empty).
    enum class Source { Dbf, E00, Text, Clipboard };
    std::string Path;
    std::vector<std::string> Shift_JIS, UTF8;
    Source From = Source::Dbf;
};
// The sample of the texts a sniffer kept, in each reading (a text of more
// than `Code_Page_Sample_Bytes` bytes cut to about that length).
Code_Page_Sample Code_Page_Sample_Of(const Code_Page_Sniffer& sniff, const std::string& path,
                                     Code_Page_Sample::Source from = Code_Page_Sample::Source::Dbf);
inline constexpr std::size_t Code_Page_Sample_Bytes = 255;
// The question asked then: the reading the user takes, or nothing when the
// user stops the reading (Cancel).  Windows answer it with a box
// (Code_Page_Question_Text, Ask_Code_Page_By_Box in common/ui).
using Code_Page_Question = std::function<std::optional<Code_Page>(const Code_Page_Sample&)>;
// The text of that box, in which Yes takes Shift_JIS, No UTF-8 and Cancel
// stops the reading.
std::string Code_Page_Question_Text(const Code_Page_Sample& sample);

// A question that asks `ask` once and gives its first answer (a reading or
// the stop) again to every later question: two readings of one file, as
// the look at a data file's map name and the load of its data, read it one
// way.
Code_Page_Question Ask_Code_Page_Once(Code_Page_Question ask);

// The reading of a text that names its code page by nothing but a UTF-8
// byte order mark, told from its bytes a piece at a time (each piece cut
// after a line end, the first at offset 0): UTF-8 after a mark or when the
// bytes are valid UTF-8 holding non-ASCII bytes, Shift_JIS otherwise; and
// asked (Code_Page_Question) when, without a mark, they read both ways
// with two-byte UTF-8 characters only.  Text files and clipboard text
// without a named character set are read by it.
class Text_Code_Page_Pass {
public:
    // False as soon as the text can be read neither way (Error tells why).
    bool Add(std::string_view piece, std::size_t offset);
    // After the last piece: the reading taken, with `ask` asked when the
    // text reads both ways (no question: UTF-8); nothing when the user
    // stops the reading there (Stopped) or when the chosen reading cannot
    // read the text (Error).
    std::optional<Code_Page> Choose(const Code_Page_Question& ask, const std::string& path,
                                    Code_Page_Sample::Source from);
    bool Mark() const { return mark_; }  // the text starts with a UTF-8 byte order mark
    bool Non_Ascii() const { return non_ascii_; }
    bool Stopped() const { return stopped_; }
    const std::string& Error() const { return error_; }

private:
    bool non_ascii_ = false, utf8_ = true, sjis_ = true, mark_ = false, stopped_ = false;
    std::size_t sjis_error_ = 0;
    Code_Page_Sniffer sniff_;
    std::string error_;
};
