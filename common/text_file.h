// Text files: reading whole files into lines or tables, the line terminator
// of a file, reading one line for a terminator, and copying a UTF-8 file
// into a Shift_JIS file (for the XML importers).
//
// Files are Shift_JIS (CP932) unless they are detected as UTF-8 (a byte
// order mark, or valid UTF-8 with non-ASCII bytes) or UTF-16 (a byte order
// mark, as a spreadsheet's Unicode text has, or NUL bytes on one side of
// the units); text in memory is UTF-8.
// A file without any CR has LF line ends; otherwise CR-LF or CR ends a line
// and a bare LF stays in its line (as in a quoted cell of a spreadsheet's
// CSV), so both forms of a file read the same.
#pragma once

#include "common/code_page.h"
#include "common/text_split.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>  // std::istream
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The progress display of long operations: a caption and a count.
class ProgressLabel {
public:
    virtual ~ProgressLabel() = default;
    virtual void Start(const std::string& caption, int64_t maximum) = 0;
    virtual void Set_Value(int64_t value) = 0;
    virtual void Set_Visible(bool visible) = 0;
};

enum class Text_File_Encoding { Shift_JIS, UTF8, UTF16LE, UTF16BE };

// UTF-16 when the bytes start with a UTF-16 byte order mark (FF FE little-
// endian, FE FF big-endian), or, without a mark, when they hold NUL bytes
// (Shift_JIS and UTF-8 text has none) all at odd offsets (little-endian) or
// all at even offsets (big-endian) and read as UTF-16 in that order; else
// Shift_JIS unless they start with a UTF-8 byte order mark or are valid
// UTF-8 holding non-ASCII bytes.
Text_File_Encoding Detect_Text_Encoding(std::string_view bytes);

// The bytes of a text file that the program's reading takes back whole:
// its Shift_JIS form when every character has one, else the UTF-8 text
// after a byte order mark (which Detect_Text_Encoding recognises), so that
// no character becomes "?".
std::string Text_File_Bytes(std::string_view text);
// The same for lines, each ended by CR LF, handed to `put` in pieces of
// about a megabyte; false as soon as `put` is.
bool Put_Text_File_Lines(const std::vector<std::string>& lines, const std::function<bool(std::string_view bytes)>& put);

// The text of a file's bytes as UTF-8 (a byte order mark dropped).  False,
// with a Japanese message, when the bytes are not valid in their encoding.
bool Decode_Text_File_Bytes(std::string_view bytes, std::string& text, std::string* error = nullptr);
// The same, taking the bytes: bytes that are already the UTF-8 text become
// the text without a copy.
bool Decode_Text_File_Bytes(std::string&& bytes, std::string& text, std::string* error = nullptr);

// Who is asked about bytes without a byte order mark that read as
// Shift_JIS and as UTF-8 alike (two-byte UTF-8 characters only), and what
// the question names: the file, or the clipboard.  No question: UTF-8.
struct Code_Page_Asking {
    Code_Page_Question Ask;
    std::string Path;
    Code_Page_Sample::Source From = Code_Page_Sample::Source::Text;
};
// The same, with such bytes read as `asking` answers; false with `stopped`
// set and no message when the user stops the reading there.
bool Decode_Text_File_Bytes(std::string_view bytes, std::string& text, std::string* error,
                            const Code_Page_Asking& asking, bool& stopped);

// The text of a clipboard offer's bytes as UTF-8: `charset` is the one its
// type names (text/plain;charset=...), empty when it names none.  A
// Shift_JIS name (shift_jis, sjis, cp932, windows-31j, ...) reads the bytes
// as CP932; UTF-8 named reads them as UTF-8; no name, or another one, tells
// the encoding from the bytes as a file's are told (Detect_Text_Encoding),
// so that Shift_JIS bytes offered as plain text are read as Shift_JIS, and
// bytes that read both ways are read as `ask` answers (no question:
// UTF-8).  False, with a Japanese message, when the bytes are not valid in
// it; false with `stopped` set and no message when the user stops there.
bool Decode_Clipboard_Bytes(std::string_view charset, std::string_view bytes, std::string& text,
                            std::string* error = nullptr, const Code_Page_Question& ask = {}, bool* stopped = nullptr);

// Whether the start of a file tells UTF-16 (as Detect_Text_Encoding does,
// and also when the start less its last unit does, in case the start cut a
// surrogate pair): its order (true big-endian), or none.  `mark` receives
// the bytes of its byte order mark (0 or 2).
std::optional<bool> Utf16_Order_of_Start(std::string_view start, std::size_t& mark);

// The message for a byte 0 (a unit 0 in UTF-16) at `offset` of a text
// file: no text holds one, so a file of zeros after a valid start is
// refused where the zeros begin.
std::string Zero_Byte_Message(const std::string& path, std::size_t offset);

// UTF-16 given a piece at a time (pieces may cut a unit or a surrogate
// pair), appended to `out` as UTF-8.  Add is false at the first unit that
// is no character or is 0 (Zero() tells which; Bad() is its offset in the
// bytes given so far); Finish is false when a unit or a pair was cut off at
// the end.  With `zero_allowed` a unit 0 is read as the character 0.
class Utf16_Stream_Decoder {
public:
    explicit Utf16_Stream_Decoder(bool big_endian, bool zero_allowed = false)
        : big_endian_(big_endian), zero_allowed_(zero_allowed) {}
    bool Add(std::string_view bytes, std::string& out);
    bool Finish();
    std::size_t Bad() const { return bad_; }
    bool Zero() const { return zero_; }
    // What the user is told when Add or Finish was false: the file named and
    // the offset in it (`mark`: the bytes before the first given, a byte
    // order mark).
    std::string Error_Message(const std::string& path, std::size_t mark) const;

private:
    bool big_endian_, zero_allowed_;
    std::string carry_;  // a byte or a high surrogate cut off at the end of the last piece
    std::size_t offset_ = 0, bad_ = 0;
    bool zero_ = false, failed_ = false;
};

// The most bytes the whole-file readers below take from a file unless told
// otherwise: the lists and tables they read are far smaller.
inline constexpr std::size_t Text_File_Limit = std::size_t(256) << 20;

// Reads every line of a text file.  Without `split` `out` receives the
// lines and the result is the line count; with it the lines are split as
// comma-separated into one flat list and the result is the field count.
// An empty file has 0 lines.  A file that cannot be opened or decoded,
// that is longer than `limit` bytes, or that holds a byte 0 (a unit 0 in
// UTF-16) returns -1 with a Japanese message and leaves `out` untouched;
// the file is read in pieces and its zeros are refused where they begin.
int32_t Read_Text_File(const std::string& path, bool split, std::vector<std::string>& out,
                       std::string* error = nullptr, std::size_t limit = Text_File_Limit);
// The same, split as comma-separated into a table (line, field); returns
// the line count.
int32_t Read_Text_File(const std::string& path, String_Table& table, std::string* error = nullptr,
                       std::size_t limit = Text_File_Limit);
// The same for a text the user gives: a text without a byte order mark
// that reads as Shift_JIS and as UTF-8 alike is read as `ask` answers (a
// sample of its lines in each reading); -1 with `stopped` set and no
// message when the user stops the reading there.
int32_t Read_Text_File(const std::string& path, bool split, std::vector<std::string>& out,
                       const Code_Page_Question& ask, bool& stopped, std::string* error = nullptr,
                       std::size_t limit = Text_File_Limit);
int32_t Read_Text_File(const std::string& path, String_Table& table, const Code_Page_Question& ask, bool& stopped,
                       std::string* error = nullptr, std::size_t limit = Text_File_Limit);

// The line terminator of a file: "\r\n", "\r", "\n", or "" when none is
// seen (also for an empty file or one that cannot be opened).
std::string Get_LineEnd_Code(const std::string& path);

// Reads one line of raw bytes (in the file's own encoding) for the
// terminator code: for "\n" up to the next LF, otherwise up to CR or CR-LF
// (a bare LF stays in the line).  False at the end of the input.
bool Line_Input_byCode(std::istream& in, std::string_view code, std::string& line);

// Writes the text of a UTF-8 file into a Shift_JIS file, in chunks, showing
// progress ("ファイル読み込み中", bytes) when `progress` is given; with
// `lf_to_crlf` every LF becomes CR-LF.  Characters Shift_JIS cannot hold
// become "?", counted in `replaced`; `replaced_texts` receives the texts
// they stood in (each up to the nearest markup, quote or line end).  The
// target is written as a temporary file in its folder and renamed over the
// old one.  False, with a Japanese message, when the source cannot be read
// or is not UTF-8, or the target cannot be written (the old target is then
// left as it was).
bool Convert_UTF8_to_SJIS_File(const std::string& source, const std::string& target, ProgressLabel* progress,
                               bool lf_to_crlf, std::string* error = nullptr, std::size_t* replaced = nullptr,
                               std::vector<std::string>* replaced_texts = nullptr);

// The path of a Shift_JIS version of an XML file.  A first line that names
// "UTF-8" (any case) gives a converted temporary copy ("ZVL" prefix in the
// temporary folder), `converted` -1, and the caller deletes it after
// reading; one that names "Shift_JIS" (exactly) gives the file itself and
// `converted` 0.  Any other file is refused: the result is "" with a
// Japanese message in `error`, and `converted` is left as it was.  A UTF-8
// file with characters Shift_JIS cannot hold gives a copy with "?" for them
// and the texts concerned in `changed`, for the caller to say; without
// `changed` it is refused with a message listing them.  (The program's XML
// readers read UTF-8 files as they are, through Xml_Reader.)
std::string Get_SJIS_XMLFile(const std::string& path, ProgressLabel* progress, int16_t& converted,
                             std::string* error = nullptr, std::vector<std::string>* changed = nullptr);
