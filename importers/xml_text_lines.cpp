#include "importers/xml_text_lines.h"


#include "common/text_encoding.h"
#include "common/text_split.h"

bool Xml_Text_Lines::Open(const std::string& path, std::string& message) {
    error_.clear();
    sjis_ = false;
    return in_.Open(path, message);
}

bool Xml_Text_Lines::Fail(const std::string& what) {
    // The first error is kept; later calls still return false but do not replace its message.
    if (error_.empty()) error_ = in_.Line_Message(what);
    return false;
}

bool Xml_Text_Lines::Cut(const std::string& tag) {
    if (error_.empty()) error_ = in_.Cut_Message(tag);
    return false;
}

bool Xml_Text_Lines::Next(std::string& line) {
    // Once an error is stored, no further line is read until Open clears it.
    if (!error_.empty()) return false;
    std::string raw;
    if (!in_.Next(raw)) return false;
    if (in_.Line_Number() == 1 && Line_Has(raw, "<?xml")) {
        const std::string declared = Get_Inner_Text(raw, "encoding=", "?>");
        std::string encoding = Get_Inner_Text(declared, "\"", "\"");
        // An empty result from double quotes leads to a second try with single quotes, as XML
        // allows both.
        if (encoding.empty()) encoding = Get_Inner_Text(declared, "'", "'");
        const std::string upper = Upper_Ascii(encoding);
        if (upper == "SHIFT_JIS" || upper == "SHIFT-JIS" || upper == "SJIS" || upper == "CP932" ||
            upper == "WINDOWS-31J" || upper == "MS932")
            sjis_ = true;
        else if (!encoding.empty() && upper != "UTF-8" && upper != "UTF8") {
            error_ = in_.Path() + "の文字コード「" + encoding + "」は読み込めません（UTF-8かShift_JISのファイルが必要です）。";
            return false;
        }
    }
    if (sjis_) {
        if (!Sjis_to_Utf8(raw, line).ok) return Fail("Shift_JISの文字として読めません。");
    } else {
        if (!Is_Valid_Utf8(raw)) return Fail("UTF-8の文字として読めません。文字コードを確かめてください。");
        line = std::move(raw);
    }
    return true;
}
