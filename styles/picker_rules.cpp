/*
 * Holds the window-free computations behind the style pickers: a packed colour palette, ready-made
 * lists of size texts, and rules that correct or refuse typed values. Lists are made of texts, and
 * Box_Number turns a text back into a number. For fills, Hatch_Kind_Frames decides which settings
 * a kind has, and Check_Hatch_Values tests only those. The functions keep no state, so they can be
 * called in any order.
 */
#include "styles/picker_rules.h"

#include <cmath>
#include <cstdio>

#include "common/numbers.h"

namespace {

// Caps each channel because the palette's steps can reach 256, which would otherwise carry into
// the next channel. Negative values are not caught.
int32_t Rgb(int r, int g, int b) {
    auto ch = [](int v) { return v > 255 ? 255 : v; };
    return ch(r) + 256 * ch(g) + 65536 * ch(b);
}

std::string One_Decimal(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

int Nearest(double v) { return int(std::nearbyint(v)); }

}  // namespace

// The extern declaration in the header gives this constant external linkage; a namespace-scope
// const would otherwise be local to this file.
const char* const Min_Size_Entry = "最小";

std::array<int32_t, 56> Color_Palette() {
    std::array<int32_t, 56> c{};
    // Column 0: the bright colours; column 1 the dark ones, the last of which
    // is black.
    const int bright[7][3] = {{0, 0, 1}, {0, 1, 0}, {0, 1, 1}, {1, 0, 0}, {1, 0, 1}, {1, 1, 0}, {1, 1, 1}};
    for (int i = 0; i < 7; ++i) c[i] = Rgb(255 * bright[i][0], 255 * bright[i][1], 255 * bright[i][2]);
    for (int i = 0; i < 6; ++i) c[7 + i] = Rgb(128 * bright[i][0], 128 * bright[i][1], 128 * bright[i][2]);
    // Takes the place of the dark white, which is why the loop above stops at six.
    c[13] = Rgb(0, 0, 0);
    // Columns 2 .. 7: hue h selects blue (bit 0), red (bit 1) and green (bit 2).
    for (int col = 2; col < 8; ++col) {
        const int h = col - 1;
        const bool b = h & 1, r = h & 2, g = h & 4;
        for (int j = 0; j < 3; ++j) {
            // Gives 64, 128 and 192 for the channels the hue selects; the others stay 0.
            const int on = (j + 1) * 256 / 4;
            c[7 * col + j] = Rgb(r ? on : 0, g ? on : 0, b ? on : 0);
            // Here the selected channels stay at 192 and the others rise through 85, 171 and 256,
            // which Rgb caps at 255. Past 192 the unselected channels are the brighter ones.
            const int off = Nearest((j + 1) * 256 / 3.0);
            c[7 * col + 3 + j] = Rgb(r ? 192 : off, g ? 192 : off, b ? 192 : off);
        }
        // One grey per column, from 219 in column 2 down to 37 in column 7.
        const int grey = Nearest((7 - h) * 256 / 7.0);
        c[7 * col + 6] = Rgb(grey, grey, grey);
    }
    return c;
}

std::string Box_Number_Text(float value) { return General_Number_Text(value); }

std::string Box_Width_Text(float value) { return value == 0 ? Min_Size_Entry : General_Number_Text(value); }

float Box_Number(const std::string& text) { return float(Lenient_Number_Value(text)); }

std::vector<std::string> Solid_Width_List() {
    std::vector<std::string> l{Min_Size_Entry};
    for (int i = 1; i <= 9; ++i) l.push_back(One_Decimal(i / 10.0));
    for (int i = 1; i <= 5; ++i) l.push_back(One_Decimal(i));
    return l;
}

std::vector<std::string> Part_Size_List(bool with_min) {
    std::vector<std::string> l;
    if (with_min) l.push_back(Min_Size_Entry);
    for (int i = 1; i <= 9; i += 2) l.push_back(One_Decimal(i / 10.0));
    for (int i = 1; i <= 5; ++i) l.push_back(One_Decimal(i));
    return l;
}

std::vector<std::string> Parallel_Distance_List() {
    std::vector<std::string> l;
    for (int i = 1; i <= 9; ++i) l.push_back(One_Decimal(i / 10.0));
    for (int i = 2; i <= 6; ++i) l.push_back(One_Decimal(i / 2.0));
    return l;
}

std::vector<std::string> Hatch_Size_List() {
    // "0.05" is written out because One_Decimal would round it to one decimal.
    std::vector<std::string> l{Min_Size_Entry, "0.05"};
    for (int i = 1; i <= 10; ++i) l.push_back(One_Decimal(i / 10.0));
    for (int i = 2; i <= 5; ++i) l.push_back(One_Decimal(i));
    return l;
}

std::vector<std::string> Hatch_Spacing_List() {
    std::vector<std::string> l;
    for (int i = 1; i <= 5; ++i) l.push_back(One_Decimal(i / 2.0));
    return l;
}

std::vector<std::string> Font_Size_List() {
    std::vector<std::string> l;
    for (int i = 1; i <= 10; ++i) l.push_back(General_Number_Text(float(i / 2.0)));
    for (int i = 6; i <= 20; ++i) l.push_back(std::to_string(i));
    return l;
}

std::vector<std::string> Mark_Size_List() {
    std::vector<std::string> l;
    for (int i = 1; i <= 10; ++i) l.push_back(One_Decimal(i / 2.0));
    for (int i = 6; i <= 20; ++i) l.push_back(One_Decimal(i));
    return l;
}

std::string Correct_Font_Size_Text(const std::string& text) { return Lenient_Number_Value(text) > 0 ? text : "0.1"; }

int32_t Whole_Degrees(double value) {
    // Only NaN differs from itself. It has to leave here, since both range tests below are false
    // for it and the cast would be undefined.
    if (!(value == value)) return 0;
    const double r = std::nearbyint(value);
    if (r < -2147483648.0) return INT32_MIN;
    if (r > 2147483647.0) return INT32_MAX;
    return int32_t(r);
}

float Correct_Mark_Size(double value) {
    // The negated test also catches NaN.
    if (!(value > 0)) return 0.5f;
    if (value > 30) return 30;
    return float(value);
}

std::string Check_Arrow_Values(double head_angle, double width_ratio, double width_plus) {
    std::string message;
    // Each test is negated so that NaN counts as out of range. A later failure overwrites an
    // earlier message, so the order of the tests decides which one is shown.
    if (!(head_angle >= 30 && head_angle <= 180)) message = "角度は30°から180度の間で指定してください。\r\n";
    if (!(width_ratio >= 1 && width_ratio <= 2)) message = "線幅の比は1から2の間で指定してください。\r\n";
    if (!(width_plus >= 0 && width_plus <= 5)) message = "線幅の加算量は0から5の間で指定してください。\r\n";
    return message;
}

Hatch_Frames Hatch_Kind_Frames(int kind) {
    // Kind 7 and unknown kinds keep every frame off. The lists below follow the field order Color,
    // Line, Spacing, Size, Back, Mark.
    Hatch_Frames f;
    if (kind == 0)
        f = {true, false, true, true, true, false};
    else if (kind >= 1 && kind <= 6)
        f = {false, true, true, false, true, false};
    else if (kind == 8)
        f = {true, false, false, false, false, false};
    else if (kind == 9)
        f = {true, false, true, true, true, true};
    return f;
}

float Hatch_Kind_Size(int kind, float size, float spacing) {
    if (kind == 9 && size == 0) return spacing / 2;
    return size;
}

std::string Check_Hatch_Values(int kind, float spacing, float size) {
    const Hatch_Frames f = Hatch_Kind_Frames(kind);
    // Values whose frame is hidden are not tested, so kind 8 passes even with spacing 0.
    if (f.Spacing && !(spacing > 0)) return "間隔は0より大きい値を指定してください。";
    if (f.Size && size < 0) return "点・記号の大きさは0以上を指定してください。";
    return "";
}

std::vector<std::string> Build_Font_Name_List(const std::vector<std::string>& screen_fonts,
                                              const std::vector<std::string>& printer_fonts, bool has_printer) {
    // Duplicates in the screen list survive on this path.
    if (!has_printer) return screen_fonts;
    std::vector<std::string> taken;
    for (const std::string& s : screen_fonts) {
        bool on_printer = false, already = false;
        for (const std::string& p : printer_fonts) on_printer = on_printer || p == s;
        for (const std::string& t : taken) already = already || t == s;
        if (on_printer && !already) taken.push_back(s);
    }
    return taken;
}

std::string Font_Sample_Text(const std::string& face) {
    // The bytes are read as unsigned because a signed char could never reach 0x80.
    for (unsigned char ch : face)
        if (ch >= 0x80 || ch == '\\') return "サンプル表示 123ABC";
    return "Font Sample 123ABC";
}
