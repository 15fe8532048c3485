/*
 * Turns the bytes of text files and clipboard offers into UTF-8 text, lines or tables, and turns
 * such text back into file bytes. A whole-file read first collects the bytes under a size limit,
 * decoding UTF-16 on the way and leaving other encodings to Decode_Text_File_Bytes; the text is
 * then cut into lines and, if wanted, into fields. Detect_Text_Encoding makes the choice of
 * encoding for these paths, so a change there reaches files and clipboard alike. The UTF-8 to
 * Shift_JIS file conversion is separate: it works chunk by chunk and commits its target as the
 * last step. Utf16_Stream_Decoder keeps state between calls, so its pieces must come in file order
 * and be closed with Finish.
 */
#include "common/text_file.h"

#include "common/file_util.h"
#include "common/text_encoding.h"

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

namespace {

constexpr std::string_view Utf8_Bom = "\xEF\xBB\xBF";
// Read size of Convert_UTF8_to_SJIS_File. A chunk may end inside a character, which the carry
// there makes up for, so correctness does not hang on this number.
constexpr std::size_t Chunk_Bytes = 131072;

// Callers may pass a null `error` when they want no reason; the message is then dropped.
void Set_Error(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

// Opens a file to read; false with the reason the user sees.
bool Open_Source(const std::string& path, std::ifstream& in, std::string* error) {
    std::string reason;
    if (Open_Read_Stream(path, in, &reason)) return true;
    Set_Error(error, "ファイル「" + path + "」を開けません。" + reason);
    return false;
}

// UTF-16 code units (after the byte order mark) as UTF-8; false with the
// offset of the first unit that is no character (a lone surrogate, an odd
// last byte).
bool Utf16_to_Utf8(std::string_view bytes, bool big_endian, std::string& out, std::size_t& bad) {
    std::string text;
    // One two-byte unit gives at most three UTF-8 bytes and a four-byte pair gives four, so half
    // as much again is enough for the whole text.
    text.reserve(bytes.size() * 3 / 2);
    // A unit 0 is let through as a character here; Read_Text_Bytes refuses it earlier with a
    // decoder of its own that does not allow it.
    Utf16_Stream_Decoder decoder(big_endian, true);
    // Add accepts a text that ends in half a unit or half a pair, so Finish is needed to refuse
    // it. Bad() holds the offset in either case, and `out` is written only on success.
    if (!decoder.Add(bytes, text) || !decoder.Finish()) {
        bad = decoder.Bad();
        return false;
    }
    out = std::move(text);
    return true;
}

// Cuts decoded text into lines.  A text without any CR is a text with LF
// line ends; otherwise CR-LF or CR ends a line and a bare LF stays in its
// line (a line break inside a quoted cell of a spreadsheet's CSV).  A final
// line end adds no empty line.
std::vector<std::string> Cut_File_Lines(std::string_view text) {
    // Decided once for the whole text: "a\nb\r\nc" holds a CR, so it gives the two lines "a\nb"
    // and "c", while "a\nb" gives "a" and "b".
    bool lf_mode = text.find('\r') == std::string_view::npos;
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t p = text.find_first_of(lf_mode ? "\n" : "\r", start);
        if (p == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, p - start));
        start = p + 1;
        // Takes the LF of a CR-LF together with its CR. For "a\r\n" the CR is at 1, `start` goes
        // to 2 and then to 3, the end, so no empty line follows.
        if (!lf_mode && start < text.size() && text[start] == '\n') ++start;
    }
    return lines;
}

// The bytes of a text file of at most `limit` bytes, read a piece at a
// time: a byte 0 (a unit 0 in UTF-16, whose text is then decoded as it is
// read) ends the reading where it stands.  True with the raw bytes in
// `bytes`, or the decoded text of UTF-16 in `text` (`decoded` true).
bool Read_Text_Bytes(const std::string& path, std::size_t limit, std::string& bytes, std::string& text,
                     bool& decoded, std::string* error) {
    std::ifstream in;
    if (!Open_Source(path, in, error)) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // A failed seek or tell leaves the stream in a failed state in which reads return nothing.
    // Clearing it lets a source that cannot tell its size still be read.
    in.clear();
    in.seekg(0, std::ios::beg);
    const auto too_large = [&] {
        Set_Error(error, "ファイル「" + path + "」は大きすぎます（" + std::to_string(limit >> 20) +
                             "MBまでのファイルを読み込めます）。");
        return false;
    };
    // Refuses a large file before any of it is read. The size may be unknown (-1) or the file may
    // grow, so the loop checks the limit again against the bytes that really came.
    if (size > 0 && static_cast<uint64_t>(size) > limit) return too_large();
    constexpr std::size_t piece = std::size_t(1) << 20;
    std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(piece);
    std::optional<Utf16_Stream_Decoder> utf16;
    // `offset` counts raw file bytes before the current block, byte order mark included, so that
    // messages give positions in the file.
    std::size_t offset = 0, mark = 0;
    decoded = false;
    for (;;) {
        in.read(buffer.get(), static_cast<std::streamsize>(piece));
        const std::size_t got = static_cast<std::size_t>(in.gcount());
        // A short last read sets the fail state but still counts its bytes; the read after it
        // counts 0 and ends the loop. An error ends it the same way, hence the bad() check below.
        if (got == 0) break;
        std::string_view block(buffer.get(), got);
        if (offset + got > limit) return too_large();
        if (offset == 0) {
            // Only the first block is examined, and at most its first 64 KiB; the order found
            // there holds for the rest of the file.
            if (const std::optional<bool> big = Utf16_Order_of_Start(block.substr(0, std::size_t(1) << 16), mark)) {
                utf16.emplace(*big);
                // The decoder must not see the mark, which would otherwise become a character of
                // the text. Its offsets therefore start after the mark, and Error_Message adds
                // `mark` back.
                block.remove_prefix(mark);
            }
        }
        if (utf16) {
            if (!utf16->Add(block, text)) {
                Set_Error(error, utf16->Error_Message(path, mark));
                return false;
            }
        } else {
            const std::size_t zero = block.find('\0');
            if (zero != std::string_view::npos) {
                Set_Error(error, Zero_Byte_Message(path, offset + zero));
                return false;
            }
            bytes.append(block);
        }
        offset += got;
    }
    if (in.bad()) {
        Set_Error(error, "ファイル「" + path + "」を読み込めません。");
        return false;
    }
    if (utf16 && !utf16->Finish()) {
        Set_Error(error, utf16->Error_Message(path, mark));
        return false;
    }
    decoded = utf16.has_value();
    return true;
}

// The lines of a text file; with `ask` a text that reads both ways is read
// as it answers (`stopped` when the user stops there).
bool Read_File_Lines(const std::string& path, std::vector<std::string>& lines, std::size_t limit, std::string* error,
                     const Code_Page_Question* ask = nullptr, bool* stopped = nullptr) {
    std::string bytes, text;
    bool decoded = false;
    if (stopped) *stopped = false;
    if (!Read_Text_Bytes(path, limit, bytes, text, decoded, error)) return false;
    std::string message;
    bool quit = false;
    // With a question the bytes are only viewed; without one they are given away, so that plain
    // ASCII or valid UTF-8 becomes the text without a second copy of a large file.
    if (!decoded && !(ask ? Decode_Text_File_Bytes(bytes, text, &message, Code_Page_Asking{*ask, path}, quit)
                          : Decode_Text_File_Bytes(std::move(bytes), text, &message))) {
        if (stopped) *stopped = quit;
        // After a stop `error` is left alone, so the caller tells a stop from a failure by
        // `stopped`.
        if (!quit) Set_Error(error, "ファイル「" + path + "」: " + message);
        return false;
    }
    lines = Cut_File_Lines(text);
    return true;
}

// UTF-16 written without a byte order mark: Shift_JIS and UTF-8 text holds
// no NUL byte, while UTF-16 holds one in every unit of an ASCII character,
// always on the same side of the unit (the second byte little-endian, the
// first big-endian).  The NULs decide the order when they all fall on one
// side and the bytes read as UTF-16 in that order.
std::optional<Text_File_Encoding> Utf16_Without_Mark(std::string_view bytes) {
    if (bytes.size() < 2 || bytes.size() % 2 != 0 || bytes.find('\0') == std::string_view::npos) return std::nullopt;
    std::size_t even = 0, odd = 0;
    // In the bytes 41 00 the NUL is at offset 1, which counts as odd and means little-endian; in
    // 00 41 it is at offset 0, which means big-endian.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\0') ++(i % 2 == 0 ? even : odd);
    if ((even == 0) == (odd == 0)) return std::nullopt;  // no NUL, or NULs on both sides
    const bool big_endian = even > 0;
    std::string text;
    std::size_t bad = 0;
    // The converted text is thrown away: the conversion serves only to prove that every unit and
    // pair is well formed in this order.
    if (!Utf16_to_Utf8(bytes, big_endian, text, bad)) return std::nullopt;
    return big_endian ? Text_File_Encoding::UTF16BE : Text_File_Encoding::UTF16LE;
}

}  // namespace

std::optional<bool> Utf16_Order_of_Start(std::string_view start, std::size_t& mark) {
    const auto order = [](std::string_view b) -> std::optional<bool> {
        const Text_File_Encoding e = Detect_Text_Encoding(b);
        if (e == Text_File_Encoding::UTF16LE) return false;
        if (e == Text_File_Encoding::UTF16BE) return true;
        return std::nullopt;
    };
    std::optional<bool> big = order(start);
    // A start cut between the halves of a surrogate pair fails the check for unmarked UTF-16, so
    // it is tried again without its last unit. A start with a mark never needs this, as the mark
    // alone decides.
    if (!big && start.size() > 4) big = order(start.substr(0, start.size() - 2));
    // Unmarked UTF-16 gives 0, since its first two bytes are already text and must not be skipped.
    mark = big && (start.substr(0, 2) == "\xFF\xFE" || start.substr(0, 2) == "\xFE\xFF") ? 2 : 0;
    return big;
}

std::string Zero_Byte_Message(const std::string& path, std::size_t offset) {
    return "ファイル「" + path + "」は文字のファイルではありません（" + std::to_string(offset) +
           "バイト目に値0のバイトがあります）。";
}

bool Utf16_Stream_Decoder::Add(std::string_view piece, std::string& out) {
    if (failed_) return false;
    // A unit or pair cut off at the end of the last piece goes in front.
    std::string joined;
    // Without a carry the piece is decoded in place. With one, `b` views `joined`, a separate
    // copy, so that `carry_` can be assigned from `b` at the end.
    std::string_view b = piece;
    if (!carry_.empty()) {
        joined = carry_;
        joined.append(piece);
        b = joined;
    }
    // Stream offset of b[0]. After a first piece of 3 bytes one byte is carried and `offset_` is
    // 3, so the next piece is counted from 2.
    const std::size_t at = offset_ - carry_.size();
    offset_ += piece.size();
    const auto unit = [&](std::size_t i) {
        // Going through unsigned char keeps bytes from 80 up from turning negative and spoiling
        // the combined unit.
        const auto x = static_cast<unsigned char>(b[i]), y = static_cast<unsigned char>(b[i + 1]);
        return big_endian_ ? char32_t(x << 8 | y) : char32_t(y << 8 | x);
    };
    std::size_t i = 0;
    // Each break leaves `i` at the unit that stopped the loop. What lies before it has already
    // been appended to `out`, so a failed Add may leave part of the text there.
    for (; i + 1 < b.size(); i += 2) {
        char32_t c = unit(i);
        if (c == 0 && !zero_allowed_) {
            zero_ = true;
            break;
        }
        if (c >= 0xDC00 && c <= 0xDFFF) break;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 3 >= b.size()) break;  // the pair may go on in the next piece
            const char32_t d = unit(i + 2);
            if (d < 0xDC00 || d > 0xDFFF) break;
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step of `i`
            // below covers the second unit of the pair.
            c = 0x10000 + ((c - 0xD800) << 10) + (d - 0xDC00);
            i += 2;
        }
        Utf8_Append(out, c);
    }
    // Tells a high surrogate whose partner has not fully arrived from one followed by a wrong
    // unit. The first waits for the next piece; the second is an error.
    const bool cut_pair = !zero_ && i + 1 < b.size() && i + 3 >= b.size() && unit(i) >= 0xD800 && unit(i) <= 0xDBFF;
    if (i + 1 < b.size() && !cut_pair) {
        failed_ = true;
        bad_ = at + i;
        return false;
    }
    // Holds at most three bytes: one byte of a unit, or a high surrogate with or without the first
    // byte of its partner.
    carry_.assign(b.substr(i));
    return true;
}

std::string Utf16_Stream_Decoder::Error_Message(const std::string& path, std::size_t mark) const {
    if (zero_) return Zero_Byte_Message(path, mark + bad_);
    return "ファイル「" + path + "」: UTF-16のファイルですが、" + std::to_string(mark + bad_) +
           "バイト目にUTF-16として読めない文字があります。";
}

bool Utf16_Stream_Decoder::Finish() {
    if (failed_) return false;
    // Nothing carried means that the last piece ended on a whole character. Otherwise the offset
    // reported is that of the first carried byte.
    if (carry_.empty()) return true;
    failed_ = true;
    bad_ = offset_ - carry_.size();
    return false;
}

Text_File_Encoding Detect_Text_Encoding(std::string_view bytes) {
    if (bytes.substr(0, 2) == "\xFF\xFE") return Text_File_Encoding::UTF16LE;
    if (bytes.substr(0, 2) == "\xFE\xFF") return Text_File_Encoding::UTF16BE;
    if (bytes.substr(0, 3) == Utf8_Bom) return Text_File_Encoding::UTF8;
    // Must come before the UTF-8 test: NUL is valid in UTF-8, so unmarked UTF-16 of mostly ASCII
    // text could otherwise pass for one of the other encodings.
    if (const auto order = Utf16_Without_Mark(bytes)) return *order;
    bool non_ascii = false;
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) {
            non_ascii = true;
            break;
        }
    // Pure ASCII is reported as Shift_JIS although it is valid UTF-8 too. A UTF-8 mark was
    // accepted above without looking at the rest, so decoders still have to validate the bytes.
    return non_ascii && Is_Valid_Utf8(bytes) ? Text_File_Encoding::UTF8 : Text_File_Encoding::Shift_JIS;
}

std::string Text_File_Bytes(std::string_view text) {
    std::string sjis;
    if (Utf8_to_Sjis(text, sjis).ok) return sjis;
    return std::string(Utf8_Bom) + std::string(text);
}

bool Put_Text_File_Lines(const std::vector<std::string>& lines,
                         const std::function<bool(std::string_view bytes)>& put) {
    std::string sjis;
    // One line that Shift_JIS cannot hold turns the whole output to UTF-8, since a file has a
    // single encoding. This needs a full pass before the first byte is handed out; the lines are
    // converted again below.
    const bool utf8 =
        !std::all_of(lines.begin(), lines.end(), [&](const std::string& l) { return Utf8_to_Sjis(l, sjis).ok; });
    // The mark sits in the first block only; later blocks start empty after the clear.
    std::string block = utf8 ? std::string(Utf8_Bom) : std::string();
    for (const std::string& line : lines) {
        if (utf8) {
            block += line;
        } else {
            Utf8_to_Sjis(line, sjis);
            block += sjis;
        }
        block += "\r\n";
        // Checked after a whole line is added, so a piece is never cut inside a line and may
        // exceed 1 MiB by the length of its last line.
        if (block.size() > (1 << 20)) {
            if (!put(block)) return false;
            block.clear();
        }
    }
    // Hands over the remainder even when it is empty, so `put` is called once for an empty list
    // too.
    return put(block);
}

namespace {

// UTF-8 bytes as the text, a byte order mark dropped; false with the message
// when they are not valid UTF-8.
bool Utf8_Text(std::string_view bytes, std::string& text, std::string* error) {
    if (bytes.substr(0, 3) == Utf8_Bom) bytes.remove_prefix(3);
    if (!Is_Valid_Utf8(bytes)) {
        Set_Error(error, "UTF-8として読めない文字があります。");
        return false;
    }
    text.assign(bytes);
    return true;
}

}  // namespace

bool Decode_Text_File_Bytes(std::string_view bytes, std::string& text, std::string* error,
                            const Code_Page_Asking& asking, bool& stopped) {
    stopped = false;
    const Text_File_Encoding encoding = Detect_Text_Encoding(bytes);
    if (encoding == Text_File_Encoding::UTF16LE || encoding == Text_File_Encoding::UTF16BE)
        return Decode_Text_File_Bytes(bytes, text, error);
    Text_Code_Page_Pass pass;
    const std::optional<Code_Page> chosen =
        pass.Add(bytes, 0) ? pass.Choose(asking.Ask, asking.Path, asking.From) : std::nullopt;
    // No code page means that the bytes were refused or that no choice was made; Stopped() tells a
    // stop, which carries no message, from an error.
    if (!chosen) {
        stopped = pass.Stopped();
        if (!stopped) Set_Error(error, pass.Error());
        return false;
    }
    if (*chosen == Code_Page::UTF8) return Utf8_Text(bytes, text, error);
    std::string out;
    const Text_Convert_Result r = Sjis_to_Utf8(bytes, out);
    if (!r.ok) {
        Set_Error(error, Text_Convert_Error_Message(r, true));
        return false;
    }
    text = std::move(out);
    return true;
}

bool Decode_Clipboard_Bytes(std::string_view charset, std::string_view bytes, std::string& text, std::string* error,
                            const Code_Page_Question& ask, bool* stopped) {
    if (stopped) *stopped = false;
    std::string name;
    // Charset parameters may be quoted and in mixed case: "Shift_JIS" in quotes becomes shift_jis
    // before it is compared. The unsigned cast is needed because tolower is undefined for negative
    // values.
    for (const char c : charset)
        if (c != '"' && c != ' ') name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const char* const sjis_names[] = {"shift_jis", "shift-jis",   "sjis",     "x-sjis",
                                             "cp932",     "windows-31j", "ms_kanji", "csshiftjis"};
    if (std::find(std::begin(sjis_names), std::end(sjis_names), name) != std::end(sjis_names)) {
        const Text_Convert_Result r = Sjis_to_Utf8(bytes, text);
        if (!r.ok) Set_Error(error, Text_Convert_Error_Message(r, true));
        return r.ok;
    }
    if (name == "utf-8" || name == "utf8") return Utf8_Text(bytes, text, error);
    // The decoder needs a bool to refer to, while `stopped` may be null here; the local one
    // bridges the two.
    bool quit = false;
    const bool ok = Decode_Text_File_Bytes(bytes, text, error,
                                           Code_Page_Asking{ask, {}, Code_Page_Sample::Source::Clipboard}, quit);
    if (stopped) *stopped = quit;
    return ok;
}

bool Decode_Text_File_Bytes(std::string_view bytes, std::string& text, std::string* error) {
    const Text_File_Encoding encoding = Detect_Text_Encoding(bytes);
    if (encoding == Text_File_Encoding::UTF16LE || encoding == Text_File_Encoding::UTF16BE) {
        const std::size_t mark = bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF" ? 2 : 0;
        std::size_t bad = 0;
        if (!Utf16_to_Utf8(bytes.substr(mark), encoding == Text_File_Encoding::UTF16BE, text, bad)) {
            // `bad` counts from after the mark, so the mark is added to give the place in the
            // file.
            Set_Error(error, "UTF-16のファイルですが、" + std::to_string(bad + mark) +
                                 "バイト目にUTF-16として読めない文字があります。");
            return false;
        }
        return true;
    }
    if (encoding == Text_File_Encoding::UTF8) return Utf8_Text(bytes, text, error);
    // Converted into a local string so that `text` keeps its old value when the bytes are refused.
    std::string out;
    Text_Convert_Result r = Sjis_to_Utf8(bytes, out);
    if (!r.ok) {
        Set_Error(error, Text_Convert_Error_Message(r, true));
        return false;
    }
    text = std::move(out);
    return true;
}

bool Decode_Text_File_Bytes(std::string&& bytes, std::string& text, std::string* error) {
    const Text_File_Encoding encoding = Detect_Text_Encoding(bytes);
    // Shift_JIS keeps the bytes 00-7F as they are.
    bool as_is = false;
    if (encoding == Text_File_Encoding::UTF8) {
        const std::size_t bom = std::string_view(bytes).substr(0, 3) == Utf8_Bom ? 3 : 0;
        as_is = Is_Valid_Utf8(std::string_view(bytes).substr(bom));
        // The mark is removed only once the bytes are known to be valid; otherwise the overload
        // below gets them unchanged and produces the message.
        if (as_is) bytes.erase(0, bom);
    } else if (encoding == Text_File_Encoding::Shift_JIS) {
        as_is = std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    }
    if (!as_is) return Decode_Text_File_Bytes(std::string_view(bytes), text, error);
    text = std::move(bytes);
    return true;
}

namespace {

// Read_Text_File into a list or, without `list`, a table.
int32_t Read_Text_File_As(const std::string& path, bool split, std::vector<std::string>* list, String_Table* table,
                          std::string* error, std::size_t limit, const Code_Page_Question* ask, bool* stopped) {
    std::vector<std::string> lines;
    if (!Read_File_Lines(path, lines, limit, error, ask, stopped)) return -1;
    // Without a list the table is the target and must not be null; `split` plays no part then.
    if (!list) return Split_Lines_to_Fields(lines, int32_t(lines.size()), *table, Delimiter_Comma);
    if (split) return Split_Lines_to_Fields(lines, int32_t(lines.size()), *list, Delimiter_Comma);
    *list = std::move(lines);
    return int32_t(list->size());
}

}  // namespace

// The four public overloads differ only in target and question. Those without `ask` pass null, and
// bytes that read both ways are then settled by Detect_Text_Encoding alone.
int32_t Read_Text_File(const std::string& path, bool split, std::vector<std::string>& out, std::string* error,
                       std::size_t limit) {
    return Read_Text_File_As(path, split, &out, nullptr, error, limit, nullptr, nullptr);
}

int32_t Read_Text_File(const std::string& path, String_Table& table, std::string* error, std::size_t limit) {
    return Read_Text_File_As(path, false, nullptr, &table, error, limit, nullptr, nullptr);
}

int32_t Read_Text_File(const std::string& path, bool split, std::vector<std::string>& out,
                       const Code_Page_Question& ask, bool& stopped, std::string* error, std::size_t limit) {
    return Read_Text_File_As(path, split, &out, nullptr, error, limit, &ask, &stopped);
}

int32_t Read_Text_File(const std::string& path, String_Table& table, const Code_Page_Question& ask, bool& stopped,
                       std::string* error, std::size_t limit) {
    return Read_Text_File_As(path, false, nullptr, &table, error, limit, &ask, &stopped);
}

std::string Get_LineEnd_Code(const std::string& path) {
    std::ifstream in;
    if (!Open_Read_Stream(path, in)) return "";
    bool after_cr = false;
    // `c` is an int so that a byte FF, read as 255, is not taken for the end of the file.
    for (int c; (c = in.get()) != std::char_traits<char>::eof();) {
        // The byte after a CR decides between CR-LF and CR. The first line end settles the answer
        // for the file, unlike Cut_File_Lines, which looks for a CR in the whole text.
        if (after_cr) return c == '\n' ? "\r\n" : "\r";
        if (c == '\r')
            after_cr = true;
        else if (c == '\n')
            return "\n";
    }
    return "";
}

bool Line_Input_byCode(std::istream& in, std::string_view code, std::string& line) {
    line.clear();
    int c = in.get();
    // Only an input with no bytes left gives false. An empty line gives true with `line` empty,
    // and a last line without a terminator is still returned.
    if (c == std::char_traits<char>::eof()) return false;
    const bool lf_only = code == "\n";
    for (; c != std::char_traits<char>::eof(); c = in.get()) {
        if (lf_only) {
            if (c == '\n') break;
        } else if (c == '\r') {
            // Peeking first leaves the byte after a lone CR in the stream as the start of the next
            // line.
            if (in.peek() == '\n') in.get();
            break;
        }
        line += char(c);
    }
    return true;
}

namespace {

// The text around byte `at` of `chunk`: up to the nearest markup, quote or
// line end on either side, without its outer blanks.
std::string Text_Around(std::string_view chunk, std::size_t at) {
    constexpr std::string_view ends = "<>\"'\r\n";
    // In "<t> a€b </t>" with `at` 5, the ">" at 2 gives `begin` 3 and the next "<" gives `end` 10;
    // trimmed, the text is "a€b". Only this chunk is seen, so a text that crosses a chunk border
    // comes out shortened.
    const std::size_t before = chunk.substr(0, at).find_last_of(ends);
    const std::size_t begin = before == std::string_view::npos ? 0 : before + 1;
    const std::size_t end = std::min(chunk.find_first_of(ends, at), chunk.size());
    std::string_view text = chunk.substr(begin, end - begin);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return std::string(text);
}

}  // namespace

bool Convert_UTF8_to_SJIS_File(const std::string& source, const std::string& target, ProgressLabel* progress,
                               bool lf_to_crlf, std::string* error, std::size_t* replaced,
                               std::vector<std::string>* replaced_texts) {
    std::vector<std::string> texts;
    std::ifstream in;
    if (!Open_Source(source, in, error)) return false;
    std::error_code ec;
    auto total = std::filesystem::file_size(source, ec);
    // The size only sets the maximum of the progress display, so failing to get it does not stop
    // the conversion.
    if (ec) total = 0;

    File_Replacer out;
    if (!out.Open(target)) {
        Set_Error(error, "ファイル「" + target + "」に書き込めません。");
        return false;
    }

    if (progress) {
        progress->Set_Visible(true);
        progress->Start("ファイル読み込み中", int64_t(total));
    }
    std::size_t unencodable = 0;
    std::string carry, chunk, sjis, part;
    // Also steers the flow: the loop runs while it is empty, and each later check is skipped once
    // it is set, so the first reason is the one reported.
    std::string failure;
    int64_t position = 0;
    bool first = true;
    std::vector<char> buf(Chunk_Bytes);
    while (failure.empty()) {
        in.read(buf.data(), std::streamsize(buf.size()));
        std::size_t got = std::size_t(in.gcount());
        if (got == 0) break;
        position += int64_t(got);
        chunk = carry;
        chunk.append(buf.data(), got);
        carry.clear();
        if (first) {
            // Fewer than three bytes cannot yet show whether a UTF-8 mark is there, so they are
            // kept until more arrive or the file ends.
            if (chunk.size() < 3 && !in.eof()) {
                carry = chunk;
                continue;
            }
            if (std::string_view(chunk).substr(0, 3) == Utf8_Bom) chunk.erase(0, 3);
            first = false;
        }
        // Keep a character cut off at the end of the chunk for the next one.
        std::size_t cut = chunk.size();
        if (!in.eof()) {
            // Steps back over at most three continuation bytes to the lead byte. A chunk ending in
            // E3 81 has lead E3, which needs 3 bytes and has 2, so the cut falls before E3 and
            // both bytes are carried over.
            std::size_t k = chunk.size(), back = 0;
            while (k > 0 && back < 3 && (static_cast<unsigned char>(chunk[k - 1]) & 0xC0) == 0x80) --k, ++back;
            if (k > 0) {
                unsigned char lead = static_cast<unsigned char>(chunk[k - 1]);
                std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
                if (lead >= 0xC0 && chunk.size() - (k - 1) < need) cut = k - 1;
            }
        }
        carry = chunk.substr(cut);
        chunk.resize(cut);
        // Checked once the unfinished tail is off, so a character split between two chunks is not
        // mistaken for a bad one. In a last short chunk nothing is carried, and a cut character
        // fails here.
        if (!Is_Valid_Utf8(chunk)) {
            failure = "ファイル「" + source + "」にUTF-8として読めない文字があります。";
            break;
        }
        if (lf_to_crlf) {
            // Puts a CR before each LF, even one that already has a CR. Get_SJIS_XMLFile asks for
            // this only when the first line end it finds is a bare LF.
            std::string t;
            t.reserve(chunk.size() + chunk.size() / 16);
            for (char c : chunk) {
                if (c == '\n') t += '\r';
                t += c;
            }
            chunk = std::move(t);
        }
        sjis.clear();
        // Must be taken after the line ends are changed, as it views `chunk` and its offsets are
        // used to look up the surrounding text there.
        std::string_view rest(chunk);
        while (!rest.empty()) {
            Text_Convert_Result r = Utf8_to_Sjis(rest, part);
            // `part` supplies the characters before the one that failed; "?" then stands for that
            // one and the loop goes on behind it.
            sjis += part;
            if (r.ok) break;
            sjis += '?';
            ++unencodable;
            std::string text = Text_Around(chunk, std::size_t(rest.data() - chunk.data()) + r.error_offset);
            // Several such characters in one text stand next to each other in the list and give
            // one entry; the same text met again after a different one is listed again.
            if (texts.empty() || texts.back() != text) texts.push_back(std::move(text));
            rest.remove_prefix(r.error_offset + Utf8_Char_Length(rest, r.error_offset));
        }
        if (!out.Write(sjis)) failure = "ファイル「" + target + "」に書き込めません。";
        if (progress) progress->Set_Value(position);
    }
    // Reached when the file ends exactly on a full chunk: the end was not yet known there, so a
    // cut character was carried and nothing came to complete it.
    if (failure.empty() && !carry.empty()) failure = "ファイル「" + source + "」の末尾の文字が途中で切れています。";
    if (failure.empty() && in.bad()) failure = "ファイル「" + source + "」を読み込めません。";
    // Comes after all other checks, so the target is replaced only by a complete conversion.
    if (failure.empty() && !out.Commit()) failure = "ファイル「" + target + "」に書き込めません。";
    if (progress) progress->Set_Visible(false);
    if (!failure.empty()) {
        Set_Error(error, failure);
        return false;
    }
    // The count and the texts are handed out only on success; after a failure the caller's values
    // are unchanged.
    if (replaced) *replaced = unencodable;
    if (replaced_texts) *replaced_texts = std::move(texts);
    return true;
}

std::string Get_SJIS_XMLFile(const std::string& path, ProgressLabel* progress, int16_t& converted, std::string* error,
                             std::vector<std::string>* changed) {
    // Needed before the first line can be read, because Line_Input_byCode has to know whether an
    // LF alone ends it.
    std::string code = Get_LineEnd_Code(path);
    std::ifstream in;
    if (!Open_Source(path, in, error)) return "";
    std::string first_line;
    Line_Input_byCode(in, code, first_line);
    in.close();
    if (Upper_Ascii(first_line).find("UTF-8") != std::string::npos) {
        std::string tmp = Get_Temp_FileName(error);
        if (tmp.empty()) return "";
        std::vector<std::string> texts;
        if (!Convert_UTF8_to_SJIS_File(path, tmp, progress, code == "\n", error, nullptr, &texts)) {
            // The temporary file is deleted on each failing path; on success its path is returned
            // and it becomes the caller's to delete.
            std::remove(tmp.c_str());
            return "";
        }
        // A caller that does not say which texts changed gets none changed.
        if (!texts.empty() && !changed) {
            std::remove(tmp.c_str());
            Set_Error(error, Listed_Texts("ファイル「" + path +
                                              "」の次の文字列にはShift_JISで表せない文字があるため読み込めません。",
                                          texts));
            return "";
        }
        // Assigned even when no text was changed, so a list left from an earlier call is emptied.
        if (changed) *changed = std::move(texts);
        converted = -1;
        return tmp;
    }
    if (first_line.find("Shift_JIS") != std::string::npos) {
        converted = 0;
        return path;
    }
    Set_Error(error, "ファイル「" + path + "」の文字コードはUTF-8でもShift_JISでもないため読み込めません。");
    return "";
}
