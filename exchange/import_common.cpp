#include "exchange/import_common.h"

#include <algorithm>

#include "common/text_encoding.h"
#include "mapdata/map_build.h"
#include "mapdata/map_data.h"
#include "styles/style_presets.h"

void Add_Import_Group(Map_Data& map, const std::string& name, int16_t shape) {
    const int32_t group = Add_ObjectKind(map, name, shape, -1);
    if (shape == Shape_Point) return;
    const int32_t kind = Add_LineKind(map, name, Default_Line_Pattern, -1);
    std::vector<bool>& use = map.ObjectKind_Data[std::size_t(group)].Use_LineKind;
    if (use.size() < std::size_t(kind + 1)) use.resize(std::size_t(kind + 1), false);
    use[std::size_t(kind)] = true;
}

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
    if (std::none_of(p, p + e, [](unsigned char c) { return c >= 0x80; })) return;
    non_ascii_ = true;
    const std::string_view v(reinterpret_cast<const char*>(p), e);
    if (sample_.size() < Sample_Size) {
        std::size_t b = 0;
        while (b < v.size() && v[b] == ' ') ++b;
        const std::string_view t = v.substr(b);
        if (std::find(sample_.begin(), sample_.end(), t) == sample_.end()) sample_.emplace_back(t);
    }
    if (utf8_) {
        // A character cut by the end of the field does not count against it.
        const std::string_view w = Without_Cut_Utf8_Tail(v);
        utf8_ = Is_Valid_Utf8(w);
        if (utf8_ && std::any_of(w.begin(), w.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xE0; }))
            long_ = true;
    }
    // A lead byte cut by the end of the field does not count either.
    if (sjis_) sjis_ = Is_Valid_Sjis(Without_Cut_Sjis_Tail(v));
}
