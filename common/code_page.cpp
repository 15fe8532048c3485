/*
 * Gathers evidence on whether bytes are Shift_JIS or UTF-8, and prepares the question for bytes
 * that read as both. Code_Page_Sniffer judges separate fields or lines, forgiving a character cut
 * at the end, and keeps sample texts. Text_Code_Page_Pass judges a whole text piece by piece and
 * feeds a sniffer only while both readings are open. Its Add calls come first, in order; Choose
 * then settles the reading, asking through a sample built from that sniffer. The validity flags
 * only ever go from true to false.
 */
#include "common/code_page.h"

#include <algorithm>
#include <memory>

#include "common/text_encoding.h"

// Steps back over continuation bytes to the last lead byte and compares the length it announces
// with the bytes present. E3 81, the start of a three-byte character, has 2 of 3 and is dropped.
// Stray continuation bytes are kept, so a later validity check still rejects them.
std::string_view Without_Cut_Utf8_Tail(std::string_view text) {
    std::size_t k = text.size();
    while (k > 0 && (static_cast<unsigned char>(text[k - 1]) & 0xC0) == 0x80) --k;
    if (k > 0) {
        const unsigned char lead = static_cast<unsigned char>(text[k - 1]);
        const std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (lead >= 0xC0 && text.size() - (k - 1) < need) return text.substr(0, k - 1);
    }
    return text;
}

// Has to scan from the front, because a trail byte can have the value of a lead byte. In 83 83 the
// last byte completes a character; in 83 83 83 the third is a lead without its trail and is
// dropped.
std::string_view Without_Cut_Sjis_Tail(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (!Sjis_Lead_Byte(static_cast<unsigned char>(text[i]))) {
            ++i;
        } else if (i + 1 >= text.size()) {
            return text.substr(0, i);
        } else {
            i += 2;
        }
    }
    return text;
}

void Code_Page_Sniffer::Add(const unsigned char* p, std::size_t n) {
    std::size_t e = n;
    while (e > 0 && (p[e - 1] == ' ' || p[e - 1] == 0)) --e;
    // Pure ASCII reads the same either way, so it is no evidence and leaves every flag as it was.
    if (std::none_of(p, p + e, [](unsigned char c) { return c >= 0x80; })) return;
    non_ascii_ = true;
    const std::string_view v(reinterpret_cast<const char*>(p), e);
    // Leading blanks are dropped for the sample only, so texts that differ just in indentation
    // count as duplicates.
    if (sample_.size() < Sample_Size) {
        std::size_t b = 0;
        while (b < v.size() && v[b] == ' ') ++b;
        const std::string_view t = v.substr(b);
        if (std::find(sample_.begin(), sample_.end(), t) == sample_.end()) sample_.emplace_back(t);
    }
    if (utf8_) {
        // A character cut by the end of the field does not count against it.
        const std::string_view w = Without_Cut_Utf8_Tail(v);
        // Validity comes before the test for long characters: in valid UTF-8 a byte of 0xE0 or
        // more can only lead a character of three or four bytes. C3 A9 is valid without setting
        // long_, and is also two half-width katakana in Shift_JIS, hence ambiguous; E6 9D B1 sets
        // long_.
        utf8_ = Is_Valid_Utf8(w);
        if (utf8_ && std::any_of(w.begin(), w.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xE0; }))
            long_ = true;
    }
    // A lead byte cut by the end of the field does not count either.
    if (sjis_) sjis_ = Is_Valid_Sjis(Without_Cut_Sjis_Tail(v));
}

void Code_Page_Sniffer::Add_Lines(std::string_view text) {
    for (std::size_t b = 0; b < text.size() && !Done();) {
        // CR LF gives an empty text between the two bytes, which Add ignores. Without a further
        // line end the rest of the text is the last line.
        const std::size_t e = std::min(text.find_first_of("\r\n", b), text.size());
        Add(text.substr(b, e - b));
        b = e + 1;
    }
}

namespace {

// A sample text without NUL, CR and LF, cut to the sample's length.
std::string Sample_Bytes(std::string_view t) {
    std::string s;
    // The cut comes before the filtering and may split a character, so the caller trims the tail
    // for each reading.
    for (const char c : t.substr(0, Code_Page_Sample_Bytes))
        if (c != '\0' && c != '\r' && c != '\n') s.push_back(c);
    return s;
}

}  // namespace

Code_Page_Sample Code_Page_Sample_Of(const Code_Page_Sniffer& sniff, const std::string& path,
                                     Code_Page_Sample::Source from) {
    Code_Page_Sample sample;
    sample.Path = path;
    sample.From = from;
    for (const std::string& t : sniff.Sample()) {
        const std::string s = Sample_Bytes(t);
        // Each reading trims its own tail, since the cut may split a character in one encoding and
        // not in the other.
        sample.Shift_JIS.push_back(Sjis_to_Utf8_Lenient(Without_Cut_Sjis_Tail(s)));
        const std::string_view u = Without_Cut_Utf8_Tail(s);
        // Bytes that are not valid UTF-8 fall back to the lenient Shift_JIS conversion, so both
        // lists keep one entry per kept text, in the same order.
        sample.UTF8.emplace_back(Is_Valid_Utf8(u) ? std::string(u) : Sjis_to_Utf8_Lenient(u));
    }
    return sample;
}

std::string Code_Page_Question_Text(const Code_Page_Sample& sample) {
    auto quoted = [](const std::vector<std::string>& texts) {
        std::string t;
        for (const std::string& s : texts) t += "「" + s + "」";
        return t;
    };
    // Handled apart because there is no path to show and Cancel stops a paste, not a file load.
    if (sample.From == Code_Page_Sample::Source::Clipboard)
        return "クリップボードの文字列の文字コードは示されておらず、Shift_JISとしてもUTF-8としても読めます。"
               "\n\nShift_JISとして読むと：" +
               quoted(sample.Shift_JIS) + "\nUTF-8として読むと：" + quoted(sample.UTF8) +
               "\n\nShift_JISとして読みますか？\n「はい」でShift_JIS、「いいえ」でUTF-8として読みます。"
               "「キャンセル」で貼り付けを中止します。";
    const char* const unnamed =
        sample.From == Code_Page_Sample::Source::E00
            ? "\nこのe00ファイルのINFOテーブルの文字コードはファイルに示されておらず、"
        : sample.From == Code_Page_Sample::Source::Text
            ? "\nこのテキストファイルの文字コードはBOMで示されておらず、"
            : "\nこのdBaseファイルの文字コードは.cpgファイルにも言語ドライバIDにも示されておらず、";
    return sample.Path + unnamed + "Shift_JISとしてもUTF-8としても読めます。\n\nShift_JISとして読むと：" +
           quoted(sample.Shift_JIS) + "\nUTF-8として読むと：" + quoted(sample.UTF8) +
           "\n\nShift_JISとして読みますか？\n「はい」でShift_JIS、「いいえ」でUTF-8として読みます。"
           "「キャンセル」で読み込みを中止します。";
}

Code_Page_Question Ask_Code_Page_Once(Code_Page_Question ask) {
    // The outer optional tells whether the question was asked, the inner one holds the answer,
    // where empty means Cancel; a Cancel is thus remembered too. It is shared because copies of
    // the returned function must give the same answer.
    auto answer = std::make_shared<std::optional<std::optional<Code_Page>>>();
    return [ask = std::move(ask), answer](const Code_Page_Sample& sample) -> std::optional<Code_Page> {
        // Without a question the answer is UTF-8, as in Choose.
        if (!*answer) *answer = ask ? ask(sample) : std::optional<Code_Page>(Code_Page::UTF8);
        return **answer;
    };
}

bool Text_Code_Page_Pass::Add(std::string_view piece, std::size_t offset) {
    // The mark is removed before the byte tests, so it does not itself count as non-ASCII text.
    // Setting offset to 3 keeps error positions counted from the start of the text.
    if (offset == 0 && piece.substr(0, 3) == "\xEF\xBB\xBF") {
        mark_ = true;
        piece.remove_prefix(3);
        offset = 3;
    }
    if (!non_ascii_)
        non_ascii_ =
            std::any_of(piece.begin(), piece.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    // The check is strict about cut characters, which relies on pieces ending at a line end.
    if (utf8_ && !Is_Valid_Utf8(piece)) utf8_ = false;
    if (!mark_ && utf8_ && sjis_ && non_ascii_ && !sniff_.Done()) sniff_.Add_Lines(piece);
    // A piece is converted only to find where it stops being Shift_JIS.
    if (sjis_ && non_ascii_ && !Is_Valid_Sjis(piece)) {
        std::string scratch;
        const Text_Convert_Result r = Sjis_to_Utf8(piece, scratch);
        sjis_ = false;
        // Holds the first failure only, as sjis_ is not tested again: a piece at offset 1000
        // failing at its byte 12 gives 1012.
        sjis_error_ = offset + r.error_offset;
    }
    // Neither encoding can read the whole any more: said now.
    if (mark_ && !utf8_) {
        error_ = "UTF-8として読めない文字があります。";
        return false;
    }
    if (!mark_ && !utf8_ && !sjis_) {
        // The position may lie in an earlier piece, where Shift_JIS was ruled out while UTF-8 was
        // still possible.
        error_ = Text_Convert_Error_Message(Text_Convert_Result{false, sjis_error_}, true);
        return false;
    }
    return true;
}

std::optional<Code_Page> Text_Code_Page_Pass::Choose(const Code_Page_Question& ask, const std::string& path,
                                                     Code_Page_Sample::Source from) {
    if (!error_.empty()) return std::nullopt;
    // Pure ASCII without a mark comes out as Shift_JIS, which reads the same bytes.
    bool as_utf8 = mark_ || (non_ascii_ && utf8_);
    // Two-byte UTF-8 characters only are as well Shift_JIS text: asked.
    if (!mark_ && as_utf8 && sjis_ && sniff_.Ambiguous() && ask) {
        const std::optional<Code_Page> chosen = ask(Code_Page_Sample_Of(sniff_, path, from));
        if (!chosen) {
            // Leaves error_ empty, so the caller can tell a Cancel from an unreadable text.
            stopped_ = true;
            return std::nullopt;
        }
        as_utf8 = *chosen == Code_Page::UTF8;
    }
    if (!as_utf8 && !sjis_) {
        error_ = Text_Convert_Error_Message(Text_Convert_Result{false, sjis_error_}, true);
        return std::nullopt;
    }
    return as_utf8 ? Code_Page::UTF8 : Code_Page::Shift_JIS;
}
