#include "common/text_encoding.h"

#include <iconv.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "common/code_page.h"

namespace {

class Iconv_Handle {
public:
    Iconv_Handle(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Iconv_Handle() { iconv_close(cd_); }
    Iconv_Handle(const Iconv_Handle&) = delete;
    Iconv_Handle& operator=(const Iconv_Handle&) = delete;
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

// Converts as far as possible, appending to `out`.  `skip` says what to do
// with a sequence that does not convert: when null, stop there; otherwise
// append `*skip` and go on after `skip_len(in)` input bytes.
template <class SkipLen> Text_Convert_Result Convert_Append(Iconv_Handle& h, std::string_view in, std::string& out,
                                                            const char* skip, SkipLen skip_len) {
    Text_Convert_Result res;
    char* src = const_cast<char*>(in.data());
    std::size_t src_left = in.size();
    char buf[4096];
    while (src_left > 0) {
        char* dst = buf;
        std::size_t dst_left = sizeof buf;
        std::size_t rc = iconv(h.get(), &src, &src_left, &dst, &dst_left);
        out.append(buf, dst - buf);
        if (rc != static_cast<std::size_t>(-1)) continue;
        if (errno == E2BIG) continue;
        // EILSEQ, or EINVAL for a sequence cut off at the end.
        if (res.ok) {
            res.ok = false;
            res.error_offset = static_cast<std::size_t>(src - in.data());
        }
        if (!skip) return res;
        out += skip;
        std::size_t n = skip_len(std::string_view(src, src_left));
        src += n;
        src_left -= n;
        iconv(h.get(), nullptr, nullptr, nullptr, nullptr);
    }
    return res;
}

// One converter a thread for each direction, kept: opening one costs more
// than converting most texts.  Its state is reset before every text.
Iconv_Handle& From_Sjis() {
    thread_local Iconv_Handle h("UTF-8", "CP932");
    return h;
}

Iconv_Handle& To_Sjis() {
    thread_local Iconv_Handle h("CP932", "UTF-8");
    return h;
}

template <class SkipLen>
Text_Convert_Result Convert(Iconv_Handle& h, std::string_view in, std::string& out, const char* skip, SkipLen skip_len) {
    iconv(h.get(), nullptr, nullptr, nullptr, nullptr);
    out.clear();
    out.reserve(in.size() * 3 / 2 + 4);
    return Convert_Append(h, in, out, skip, skip_len);
}

std::size_t Utf8_Seq_Len(std::string_view s) {
    unsigned char c = static_cast<unsigned char>(s[0]);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (n > s.size()) return 1;
    for (std::size_t i = 1; i < n; ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 1;
    return n;
}

std::size_t One_Byte(std::string_view) { return 1; }

// The UTF-8 the converter gives for each CP932 character of a byte 80-FF,
// alone or leading a pair, found out the first time a thread meets it (the
// single bytes all at once, a pair when it is first met).  Length 0: the
// converter refuses the sequence or reads it otherwise (a byte it takes as a
// lead though it is none, or the reverse), and the text goes through the
// converter itself.
class Sjis_Table {
public:
    struct Entry {
        char Bytes[3];
        uint8_t Length;
    };
    explicit Sjis_Table(Iconv_Handle& h) : h_(h) {}
    const Entry& Single(unsigned char c) {
        if (!single_done_) {
            for (int b = 0x80; b < 0x100; ++b) single_[b - 0x80] = Convert_One(std::string(1, char(b)));
            single_done_ = true;
        }
        return single_[c - 0x80];
    }
    const Entry& Pair(unsigned char lead, unsigned char trail) {
        const Entry* page = pairs_[lead - 0x80].get();
        if (page && page[trail].Length != Not_Yet) return page[trail];
        return Pair_First_Met(lead, trail);
    }

private:
    // A pair not met before: its page of the table made when it is the
    // first of its lead byte, the pair converted.
    [[gnu::noinline]] const Entry& Pair_First_Met(unsigned char lead, unsigned char trail) {
        std::unique_ptr<Entry[]>& page = pairs_[lead - 0x80];
        if (!page) {
            // A lead byte alone is an incomplete sequence to the converter.
            char one = char(lead), buf[8];
            char* src = &one;
            char* dst = buf;
            std::size_t left = 1, room = sizeof buf;
            iconv(h_.get(), nullptr, nullptr, nullptr, nullptr);
            const bool is_lead = iconv(h_.get(), &src, &left, &dst, &room) == static_cast<std::size_t>(-1) &&
                                 errno == EINVAL && dst == buf;
            page = std::make_unique<Entry[]>(256);
            std::fill_n(page.get(), 256, is_lead ? Entry{{0, 0, 0}, Not_Yet} : Entry{{0, 0, 0}, 0});
        }
        Entry& e = page[trail];
        if (e.Length == Not_Yet) e = Convert_One(std::string{char(lead), char(trail)});
        return e;
    }

    // The sequence as one character of one to three bytes of UTF-8, or Length 0.
    Entry Convert_One(std::string in) {
        iconv(h_.get(), nullptr, nullptr, nullptr, nullptr);
        char* src = in.data();
        std::size_t left = in.size();
        char buf[8];
        char* dst = buf;
        std::size_t room = sizeof buf;
        const std::size_t rc = iconv(h_.get(), &src, &left, &dst, &room);
        const std::size_t n = static_cast<std::size_t>(dst - buf);
        Entry e{{0, 0, 0}, 0};
        if (rc == static_cast<std::size_t>(-1) || left != 0 || n == 0 || n > 3 || Utf8_Seq_Len({buf, n}) != n) return e;
        std::memcpy(e.Bytes, buf, n);
        e.Length = static_cast<uint8_t>(n);
        return e;
    }
    static constexpr uint8_t Not_Yet = 0xFF;  // a pair not converted yet
    Iconv_Handle& h_;
    bool single_done_ = false;
    Entry single_[128] = {};
    std::unique_ptr<Entry[]> pairs_[128];
};

}  // namespace

namespace {

Sjis_Table& Table_From_Sjis() {
    thread_local Sjis_Table table(From_Sjis());
    return table;
}

// The number of bytes 80-FF in `s`, eight at a time: the top bits of each
// byte summed in the bytes of a word, for up to 255 words at once.
std::size_t High_Bytes(std::string_view s) {
    constexpr uint64_t low_bits = 0x0101010101010101ull;
    std::size_t high = 0, at = 0;
    while (at + 8 <= s.size()) {
        uint64_t sums = 0;
        for (int w = 0; w < 255 && at + 8 <= s.size(); ++w, at += 8) {
            uint64_t x;
            std::memcpy(&x, s.data() + at, 8);
            sums += (x >> 7) & low_bits;
        }
        // Each byte of `sums` holds at most 255: their total by a multiply
        // would overflow a byte, so they are added as halves of 16 bits.
        const uint64_t pairs = (sums & 0x00FF00FF00FF00FFull) + ((sums >> 8) & 0x00FF00FF00FF00FFull);
        high += static_cast<std::size_t>((pairs * 0x0001000100010001ull) >> 48);
    }
    for (; at < s.size(); ++at) high += static_cast<unsigned char>(s[at]) >> 7;
    return high;
}

// Converts the CP932 bytes from `src` to `end` through the table, writing
// the UTF-8 at `dst` (Write; otherwise the characters are only looked up
// and `dst` is left as it is); stops with false at a sequence the table
// does not take (a character it does not know, a lead byte at the end),
// `src` and `dst` then at that sequence.  `dst` has room for the bytes left
// and two more for each byte 80-FF left, and for eight more: each word of
// eight bytes is stored whole and `dst` moves on by its bytes 00-7F before
// the first other one.
template <bool Write = true>
inline bool Sjis_Table_Run(Sjis_Table& table, const unsigned char*& src, const unsigned char* end, char*& dst) {
    // The places are kept in locals: a store through `d` might otherwise be
    // taken to change them.
    const unsigned char* s = src;
    char* d = dst;
    bool known = true;
    while (s < end) {
        if (end - s >= 8) {
            uint64_t x;
            std::memcpy(&x, s, 8);
            if constexpr (Write) std::memcpy(d, &x, 8);
            const uint64_t high = x & 0x8080808080808080ull;
            if (high == 0) {
                s += 8;
                if constexpr (Write) d += 8;
                continue;
            }
            const int ascii =
                (std::endian::native == std::endian::little ? std::countr_zero(high) : std::countl_zero(high)) >> 3;
            s += ascii;
            if constexpr (Write) d += ascii;
        } else if (*s < 0x80) {
            if constexpr (Write) *d++ = static_cast<char>(*s);
            ++s;
            continue;
        }
        // *s is a byte 80-FF, alone or leading a pair: it and the
        // characters right after it of such bytes, one at a time.
        do {
            const unsigned char c = *s;
            const bool lead = Sjis_Lead_Byte(c);
            const Sjis_Table::Entry* e = !lead ? &table.Single(c) : end - s >= 2 ? &table.Pair(c, s[1]) : nullptr;
            if (!e || e->Length == 0) {
                known = false;
                break;
            }
            if constexpr (Write) {
                std::memcpy(d, e->Bytes, sizeof e->Bytes);
                d += e->Length;
            }
            s += lead ? 2 : 1;
        } while (s < end && *s >= 0x80);
        if (!known) break;
    }
    src = s;
    dst = d;
    return known;
}

// Appends the UTF-8 of `sjis` to `out` when the table knows every character
// of 80-FF in it; false otherwise (`out` then holds a part of it).
bool Sjis_Append_Known(std::string_view sjis, std::string& out) {
    const std::size_t kept = out.size();
    out.resize(kept + sjis.size() + 2 * High_Bytes(sjis) + 8);
    const auto* s = reinterpret_cast<const unsigned char*>(sjis.data());
    char* d = out.data() + kept;
    const bool known = Sjis_Table_Run(Table_From_Sjis(), s, s + sjis.size(), d);
    out.resize(static_cast<std::size_t>(d - out.data()));
    return known;
}

// Appends the UTF-8 of `sjis` to `out`.  On a sequence that is not CP932
// the result is !ok (its offset in `sjis`) and `out` holds what was
// converted before it.
Text_Convert_Result Sjis_Append(std::string_view sjis, std::string& out) {
    Text_Convert_Result res;
    // Most texts hold only characters the table knows.
    const std::size_t kept = out.size();
    if (Sjis_Append_Known(sjis, out)) return res;
    out.resize(kept);
    // Otherwise runs of 00-7F are copied (CP932 keeps them as they are) and
    // each run between them goes through the table, or through iconv when
    // the table does not know one of its characters (a lead byte takes its
    // trail byte along, which may lie in 40-7E).
    Sjis_Table& table = Table_From_Sjis();
    const std::size_t n = sjis.size();
    std::size_t i = 0;
    while (i < n) {
        std::size_t j = i;
        while (j < n && static_cast<unsigned char>(sjis[j]) < 0x80) ++j;
        out.append(sjis, i, j - i);
        if (j == n) break;
        std::size_t k = j;
        while (k < n && static_cast<unsigned char>(sjis[k]) >= 0x80)
            k += Sjis_Lead_Byte(static_cast<unsigned char>(sjis[k])) ? 2 : 1;
        k = std::min(k, n);
        const std::size_t run = out.size();
        std::size_t p = j;
        while (p < k) {
            const unsigned char c = static_cast<unsigned char>(sjis[p]);
            const bool pair = Sjis_Lead_Byte(c);
            if (pair && p + 1 >= k) break;
            const Sjis_Table::Entry& e =
                pair ? table.Pair(c, static_cast<unsigned char>(sjis[p + 1])) : table.Single(c);
            if (e.Length == 0) break;
            out.append(e.Bytes, e.Length);
            p += pair ? 2 : 1;
        }
        if (p == k) {
            i = k;
            continue;
        }
        out.resize(run);
        // The converter is reset only before it is used: the table needs no state.
        Iconv_Handle& h = From_Sjis();
        iconv(h.get(), nullptr, nullptr, nullptr, nullptr);
        res = Convert_Append(h, sjis.substr(j, k - j), out, nullptr, One_Byte);
        if (!res.ok) {
            res.error_offset += j;
            return res;
        }
        i = k;
    }
    return res;
}

}  // namespace

std::size_t Sjis_to_Utf8_Buffer(std::string_view sjis, char* out) {
    // Three bytes a byte leave room for the words stored whole: one is
    // stored only while eight bytes are left.
    const auto* s = reinterpret_cast<const unsigned char*>(sjis.data());
    char* d = out;
    if (!Sjis_Table_Run(Table_From_Sjis(), s, s + sjis.size(), d)) return std::string_view::npos;
    return std::size_t(d - out);
}

Text_Convert_Result Sjis_to_Utf8(std::string_view sjis, std::string& out) {
    out.clear();
    return Sjis_Append(sjis, out);
}

Text_Convert_Result Sjis_to_Utf8_Append(std::string_view sjis, std::string& out) { return Sjis_Append(sjis, out); }

Text_Convert_Result Utf8_to_Sjis(std::string_view utf8, std::string& out) {
    return Convert(To_Sjis(), utf8, out, nullptr, One_Byte);
}

std::string Sjis_to_Utf8_Lenient(std::string_view sjis) {
    std::string out;
    Sjis_to_Utf8_Lenient_Append(sjis, out);
    return out;
}

void Sjis_to_Utf8_Lenient_Append(std::string_view sjis, std::string& out) {
    // Most texts convert whole, through the table; only one that holds a
    // sequence the converter refuses is converted again with replacements.
    const std::size_t kept = out.size();
    if (Sjis_Append(sjis, out).ok) return;
    out.resize(kept);
    Iconv_Handle& h = From_Sjis();
    iconv(h.get(), nullptr, nullptr, nullptr, nullptr);
    Convert_Append(h, sjis, out, "\xEF\xBF\xBD", One_Byte);
}

std::string Utf8_to_Sjis_Lenient(std::string_view utf8) {
    std::string out;
    Convert(To_Sjis(), utf8, out, "?", Utf8_Seq_Len);
    return out;
}

std::size_t Sjis_ByteLength(std::string_view utf8) {
    bool ascii = true;
    for (char c : utf8)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii) return utf8.size();
    return Utf8_to_Sjis_Lenient(utf8).size();
}

bool Is_Valid_Utf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t n;
        unsigned cp;
        if ((c >> 5) == 6) {
            n = 2;
            cp = c & 0x1F;
        } else if ((c >> 4) == 14) {
            n = 3;
            cp = c & 0x0F;
        } else if ((c >> 3) == 30) {
            n = 4;
            cp = c & 0x07;
        } else
            return false;
        if (i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        static const unsigned min_cp[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < min_cp[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n;
    }
    return true;
}

bool Is_Valid_Sjis(std::string_view bytes) {
    // Texts of characters the table knows are only looked up.
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    char* nowhere = nullptr;
    if (Sjis_Table_Run<false>(Table_From_Sjis(), s, s + bytes.size(), nowhere)) return true;
    std::string out;
    return Sjis_to_Utf8(bytes, out).ok;
}

std::string Text_Convert_Error_Message(const Text_Convert_Result& r, bool from_sjis) {
    if (r.ok) return std::string();
    std::string where = std::to_string(r.error_offset);
    if (from_sjis) return where + "バイト目にShift_JISとして読めない文字があります。";
    return where + "バイト目にShift_JISで表せない文字があります。";
}

std::string Listed_Texts(std::string caption, const std::vector<std::string>& texts) {
    const std::size_t shown = texts.size() < 50 ? texts.size() : 50;
    for (std::size_t i = 0; i < shown; ++i) caption += "\r\n" + texts[i];
    if (texts.size() > shown) caption += "\r\nほか" + std::to_string(texts.size() - shown) + "件";
    return caption;
}

std::string Unencodable_Texts_Warning(const std::vector<std::string>& texts) {
    return Listed_Texts("次の文字列にはShift_JISで表せない文字があるため、その文字を「?」に置き換えて保存しました。",
                        texts);
}

std::string Unencodable_Texts_Question(const std::vector<std::string>& texts) {
    return Listed_Texts(
        "次の文字列にはShift_JISで表せない文字があり、保存するとその文字は「?」に置き換わります。保存しますか？",
        texts);
}

std::string Unencodable_Texts_Refusal(const std::vector<std::string>& texts) {
    return Listed_Texts("次の文字列にはShift_JISで表せない文字があるため、保存しませんでした。", texts);
}
