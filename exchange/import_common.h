// Small steps the importers of this folder build their maps with.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/geometry.h"

struct Map_Data;

// Appends the object group of a file, and for lines and polygons a line
// kind of the same name that the group may use.
void Add_Import_Group(Map_Data& map, const std::string& name, int16_t shape);

// Byte-level helpers of the readers and writers.
// A Shift_JIS lead byte (0x81-0x9F, 0xE0-0xFC).
inline bool Sjis_Lead_Byte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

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

// The text without a UTF-8 character cut off at its end.
std::string_view Without_Cut_Utf8_Tail(std::string_view text);
// The text without a Shift_JIS lead byte cut off at its end.
std::string_view Without_Cut_Sjis_Tail(std::string_view text);

// Four bytes little-endian.
inline uint32_t Get_LE32(const unsigned char* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
// The lowest `bytes` bytes of v, little-endian.
inline void Append_LE(std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}
