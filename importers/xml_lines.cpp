/*
 * Delivers a UTF-8 or Shift_JIS file as UTF-8 lines. Open reads the first line to choose the
 * decoder and holds it back; Next returns that line first, then reads on.
 */
#include "importers/xml_lines.h"

#include <cctype>

#include "common/text_encoding.h"

bool Xml_Line_Reader::Open(const std::string& path, std::string& message) {
    error_.clear();
    pending_ = false;
    if (!in_.Open(path, message)) return false;
    if (!in_.Next(first_)) {
        message = path + "は空のファイルです。";
        return false;
    }
    std::string upper = first_;
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    // Only the UTF-8 test uses the upper-cased copy; Shift_JIS is looked up in the line as
    // written.
    utf8_ = Line_Has(upper, "UTF-8");
    if (!utf8_ && !Line_Has(first_, "Shift_JIS")) {
        message = in_.Line_Message("文字コードがUTF-8でもShift_JISでもないため読み込めません。");
        return false;
    }
    pending_ = true;
    return true;
}

bool Xml_Line_Reader::Next(std::string& line) {
    std::string raw;
    if (pending_) {
        pending_ = false;
        // The held line is decoded like the others, so bad bytes in the declaration fail here, not
        // in Open.
        raw = std::move(first_);
    } else if (!in_.Next(raw)) {
        return false;
    }
    if (utf8_) {
        if (Is_Valid_Utf8(raw)) {
            line = std::move(raw);
            return true;
        }
        error_ = in_.Line_Message("UTF-8の文字として読めません。");
        return false;
    }
    if (Sjis_to_Utf8(raw, line).ok) return true;
    error_ = in_.Line_Message("Shift_JISの文字として読めません。");
    return false;
}
