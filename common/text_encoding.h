#pragma once
// Text in memory is UTF-8; files, the clipboard and every byte count stored in
// a file use Shift_JIS as the Windows code page 932 ("CP932").  These are the
// only places where the two meet.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct Text_Convert_Result {
    bool ok = true;
    // Byte offset in the input of the first sequence that could not be
    // converted (only meaningful when !ok).
    std::size_t error_offset = 0;
};

// CP932 bytes to UTF-8.  On a byte sequence that is not CP932 the result is
// !ok and `out` holds what was converted before it.
Text_Convert_Result Sjis_to_Utf8(std::string_view sjis, std::string& out);
// The same appended to `out` (for texts joined as they are read).
Text_Convert_Result Sjis_to_Utf8_Append(std::string_view sjis, std::string& out);

// UTF-8 to CP932 bytes.  A character CP932 cannot hold (or invalid UTF-8)
// makes the result !ok; `out` holds what was converted before it.
Text_Convert_Result Utf8_to_Sjis(std::string_view utf8, std::string& out);

// Lenient forms for display and logging: undecodable bytes become U+FFFD,
// unencodable characters become '?'.
std::string Sjis_to_Utf8_Lenient(std::string_view sjis);
// Sjis_to_Utf8_Lenient appending to `out` (for texts joined as they are read).
void Sjis_to_Utf8_Lenient_Append(std::string_view sjis, std::string& out);

// The quick path of Sjis_to_Utf8 for the many short values of a table:
// writes the UTF-8 of `sjis` to `out`, which has room for three bytes per
// byte of `sjis`, and gives its length.  A text holding a sequence the
// quick path does not take (one that may not be CP932, or a lead byte at its
// end) gives npos; Sjis_to_Utf8 or its lenient form converts it.
std::size_t Sjis_to_Utf8_Buffer(std::string_view sjis, char* out);
std::string Utf8_to_Sjis_Lenient(std::string_view utf8);

// The number of bytes `utf8` takes in CP932 (characters CP932 cannot hold
// count as one byte, the '?' they are written as).
std::size_t Sjis_ByteLength(std::string_view utf8);

// True when `bytes` is well-formed UTF-8 (no overlongs, no surrogates).
bool Is_Valid_Utf8(std::string_view bytes);

// True when `bytes` decodes as CP932 without error.
bool Is_Valid_Sjis(std::string_view bytes);

// A Japanese message for a failed conversion, naming the byte offset.
std::string Text_Convert_Error_Message(const Text_Convert_Result& r, bool from_sjis);

// The caption with the texts one a line (CR LF) after it: the first 50 of
// them, then how many more there are ("ほか" n "件").
std::string Listed_Texts(std::string caption, const std::vector<std::string>& texts);

// The warning after a save that wrote characters CP932 cannot hold as '?':
// the texts concerned, one per line (the first 50, then how many more).
std::string Unencodable_Texts_Warning(const std::vector<std::string>& texts);
// The question before such a save, with the same list: Yes saves with "?".
std::string Unencodable_Texts_Question(const std::vector<std::string>& texts);
// The refusal of a save that cannot ask (a generator), with the same list.
std::string Unencodable_Texts_Refusal(const std::vector<std::string>& texts);
