/*
 * Turns bytes into record fields and fields back into bytes, with one sticky error per object. The
 * typed reads go through Take, which checks the bounds, finds the bytes in memory or in a file
 * window that Fill loads, and moves pos_; they build on Read_Value, Read_String_Bytes and
 * Read_Bytes. After a failure Take gives nothing more, so callers may test ok() late. The writer
 * appends to one buffer and does not stop on a failure, so ok() has to be tested before its bytes
 * are used. The array header functions sit on top of both.
 */
#include "common/binary_io.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "common/file_util.h"
#include "common/text_encoding.h"

// Values are copied byte for byte between memory and the stored form, with no swapping anywhere
// below.
static_assert(std::endian::native == std::endian::little, "little-endian host expected");

namespace {

// Decides when conversion can be skipped, since bytes below 0x80 pass unchanged between UTF-8 and
// CP932 here. The cast matters where char is signed: 0x80 would compare as negative.
bool Is_Ascii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

}  // namespace

std::string Binary_End_Message(std::size_t offset) {
    return "データが途中で終わっています（" + std::to_string(offset) + "バイト目）。";
}

// ---- reader -----------------------------------------------------------------

void Binary_Reader::Fail(std::string message) {
    // An empty error_ means ok(), so an empty message is replaced by a general one; otherwise the
    // failure would go unseen.
    if (error_.empty()) error_ = message.empty() ? std::string("読み込みに失敗しました。") : std::move(message);
}

// data_ stays empty; a non-null file_ is what sends Take to the window. The size is taken once,
// here.
Binary_Reader::Binary_Reader(const Read_Only_File& file)
    : size_(static_cast<std::size_t>(file.Size())), file_(&file) {}

// Loads the window from pos_ on. The caller has checked that n bytes remain. With 3,000,000 bytes
// left, a 4-byte read loads 1,048,576 bytes, while a 2,000,000-byte read loads exactly that many.
bool Binary_Reader::Fill(std::size_t n) {
    constexpr std::size_t window = std::size_t(1) << 20;
    const std::size_t want = std::max(n, std::min(window, size_ - pos_));
    window_.resize(want);
    std::string why;
    if (!file_->Read_At(pos_, window_.data(), want, &why)) {
        Fail(why);
        return false;
    }
    // Set only after a successful read; after a failed one the reader is marked failed, so Take
    // never looks at the window again.
    window_start_ = pos_;
    return true;
}

// On success p points into the window or the caller's buffer. For a file it holds only until the
// next Take, which may refill the window, so callers copy the bytes at once.
bool Binary_Reader::Take(std::size_t n, const char*& p) {
    if (!ok()) return false;
    if (n > Remaining()) {
        Fail(Binary_End_Message(pos_));
        return false;
    }
    if (file_) {
        if (pos_ < window_start_ || pos_ + n > window_start_ + window_.size()) {
            if (!Fill(n)) return false;
        }
        p = window_.data() + (pos_ - window_start_);
    } else {
        p = data_.data() + pos_;
    }
    pos_ += n;
    return true;
}

bool Binary_Reader::Check_Count(int64_t count, std::size_t item_size) {
    if (!ok()) return false;
    // Tested before the cast below, which would turn -1 into a huge unsigned count.
    if (count < 0) {
        Fail("データの個数が不正です（" + std::to_string(count) + "、" + std::to_string(pos_) + "バイト目）。");
        return false;
    }
    if (item_size == 0) item_size = 1;
    // Dividing avoids the overflow that count * item_size could have. With 10 bytes left and
    // 4-byte items, 10 / 4 = 2, so a count of 3 fails.
    if (static_cast<uint64_t>(count) > Remaining() / item_size) {
        Fail("データの個数" + std::to_string(count) + "が残りのデータより多すぎます（" + std::to_string(pos_) +
             "バイト目）。");
        return false;
    }
    return true;
}

uint8_t Binary_Reader::Read_Byte() {
    const char* p;
    if (!Take(1, p)) return 0;
    return static_cast<uint8_t>(*p);
}

// A little-endian value; 0 (and the reader failed) when too few bytes are left.
template <class T> T Binary_Reader::Read_Value() {
    const char* p;
    T v = 0;
    // Copied with memcpy because fields are packed without gaps, so p need not be aligned for T.
    if (Take(sizeof(T), p)) std::memcpy(&v, p, sizeof(T));
    return v;
}

int16_t Binary_Reader::Read_Int16() { return Read_Value<int16_t>(); }

int32_t Binary_Reader::Read_Int32() { return Read_Value<int32_t>(); }

float Binary_Reader::Read_Single() { return Read_Value<float>(); }

double Binary_Reader::Read_Double() { return Read_Value<double>(); }

std::string Binary_Reader::Read_String_Bytes() {
    // Kept so that a message names where the text's length field begins, not where reading
    // stopped.
    std::size_t start = pos_;
    int16_t n = Read_Int16();
    if (!ok()) return {};
    if (n < 0) {
        Fail("文字列の長さが不正です（" + std::to_string(start) + "バイト目）。");
        return {};
    }
    const char* p;
    if (!Take(static_cast<std::size_t>(n), p)) return {};
    return std::string(p, static_cast<std::size_t>(n));
}

std::string Binary_Reader::Read_String() {
    std::size_t start = pos_;
    std::string raw = Read_String_Bytes();
    if (!ok() || raw.empty() || Is_Ascii(raw)) return raw;
    std::string out;
    Text_Convert_Result r = Sjis_to_Utf8(raw, out);
    if (!r.ok) {
        Fail("文字列（" + std::to_string(start) + "バイト目）の" + Text_Convert_Error_Message(r, true));
        return {};
    }
    return out;
}

std::string Binary_Reader::Read_Bytes(std::size_t n) {
    const char* p;
    if (!Take(n, p)) return {};
    return std::string(p, n);
}

bool Binary_Reader::Read_Raw(void* dest, std::size_t n) {
    // A long run of a file goes straight to its place.
    if (file_ && n > (std::size_t(1) << 20) && ok() && n <= Remaining()) {
        // The window is left alone: it still describes its own range, and the next Take compares
        // pos_ with that range and refills when needed. Short, failed or oversized requests fall
        // through to Take, which also sets the end message.
        std::string why;
        if (!file_->Read_At(pos_, dest, n, &why)) {
            Fail(why);
            return false;
        }
        pos_ += n;
        return true;
    }
    const char* p;
    if (!Take(n, p)) return false;
    if (n > 0) std::memcpy(dest, p, n);
    return true;
}

void Binary_Reader::Skip(std::size_t n) {
    if (!ok()) return;
    if (n > Remaining()) {
        Fail(Binary_End_Message(pos_));
        return;
    }
    // Only the position moves; skipped bytes of a file are not read unless a window happens to
    // cover them.
    pos_ += n;
}

// ---- writer -----------------------------------------------------------------

void Binary_Writer::Fail(std::string message) {
    if (error_.empty()) error_ = message.empty() ? std::string("書き込みに失敗しました。") : std::move(message);
}

template <class T> void Binary_Writer::Write_Value(T v) {
    char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    buf_.append(b, sizeof(T));
}

void Binary_Writer::Write_Int16(int16_t v) { Write_Value(v); }

void Binary_Writer::Write_Int32(int32_t v) { Write_Value(v); }

void Binary_Writer::Write_Single(float v) { Write_Value(v); }

void Binary_Writer::Write_Double(double v) { Write_Value(v); }

// The limit applies to the converted bytes: 11,000 kanji take 33,000 bytes in UTF-8 but 22,000 in
// CP932, and fit. Too_Long wins over Unencodable when both hold.
Binary_Writer::Text_Status Binary_Writer::Write_Text(std::string_view utf8) {
    Text_Status status = Text_Status::Ok;
    std::string converted;
    std::string_view bytes = utf8;
    if (!Is_Ascii(utf8)) {
        Text_Convert_Result r = Utf8_to_Sjis(utf8, converted);
        if (!r.ok) {
            converted = Utf8_to_Sjis_Lenient(utf8);
            status = Text_Status::Unencodable;
        }
        // The view is taken only once converted has its final content, as changing the string
        // would invalidate it.
        bytes = converted;
    }
    if (bytes.size() > 32767) {
        // A zero length keeps the record's layout intact for the fields that follow.
        Write_Int16(0);
        return Text_Status::Too_Long;
    }
    Write_Int16(static_cast<int16_t>(bytes.size()));
    buf_.append(bytes);
    return status;
}

void Binary_Writer::Note_Text_Status(Text_Status status, std::string_view utf8, std::string_view field) {
    if (status == Text_Status::Unencodable) {
        unencodable_.push_back(std::string(field) + ": " + std::string(utf8));
    } else if (status == Text_Status::Too_Long) {
        // The converted length is worked out again only here, on the failure path.
        Fail(std::string(field) + "の文字列が長すぎるため保存できません（" + std::to_string(Sjis_ByteLength(utf8)) +
             "バイト、最大32767バイト）。");
    }
}

void Binary_Writer::Write_String(std::string_view utf8, std::string_view field) {
    Note_Text_Status(Write_Text(utf8), utf8, field);
}

// ---- dynamic arrays ---------------------------------------------------------

void Write_Array_Header(Binary_Writer& out, std::size_t count) {
    // An empty array takes 2 bytes, any other a 10-byte header: 1, the count, then the lower bound
    // 0.
    if (count == 0) {
        out.Write_Int16(0);
        return;
    }
    out.Write_Int16(1);
    out.Write_Int32(static_cast<int32_t>(count));
    out.Write_Int32(0);
}

// A result of 0 means unsized, empty or failed; only in.ok() tells them apart.
int32_t Read_Array_Header(Binary_Reader& in, std::size_t min_item) {
    const std::size_t at = in.Position();
    const int16_t dims = in.Read_Int16();
    if (!in.ok() || dims == 0) return 0;
    if (dims != 1) {
        in.Fail("配列の次元数" + std::to_string(dims) + "が正しくありません（" + std::to_string(at) + "バイト目）。");
        return 0;
    }
    const int32_t count = in.Read_Int32();
    const int32_t lower = in.Read_Int32();
    if (!in.ok()) return 0;
    if (lower != 0) {
        in.Fail("配列の下限" + std::to_string(lower) + "が正しくありません（" + std::to_string(at) + "バイト目）。");
        return 0;
    }
    // Runs after the whole header is read, so only element bytes count as remaining: 5 elements of
    // 4 bytes with 18 bytes left fail, since 18 / 4 = 4.
    if (!in.Check_Count(count, min_item == 0 ? 1 : min_item)) return 0;
    return count;
}
