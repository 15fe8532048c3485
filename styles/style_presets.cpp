/*
 * Builds the complete set of default style records, preset line patterns and hatches for a given
 * font face, and converts old compact line styles with their help. Build_Style_Presets works in
 * dependency order: the default line comes first, then the presets copied from it, then the tile,
 * font and mark, and last the hatch table, which needs both the tile and preset 2. Records are
 * copied by value, so a later change to one does not reach those already made from it.
 * Program_Style_Presets is the one shared, changeable instance, and Init_Style_Defaults replaces
 * its contents.
 */
#include "styles/style_presets.h"

// Built during static initialisation, so initialisers in other source files cannot count on it
// being ready. The colours and the hatch rows defined further down are constexpr and therefore
// already set when this runs.
Style_Presets Program_Style_Presets = Build_Style_Presets(std::string());

namespace {

constexpr int32_t Black = 0;
constexpr int32_t White = 0xFFFFFF;
constexpr int32_t Grey192 = 192 + 256 * 192 + 65536 * 192;

// Picture is set to -1 explicitly, because 0 would be a valid index.
Cross_Mark Default_Cross_Mark(const std::string& font) {
    Cross_Mark m;
    m.Kind = 0;
    m.Shape = 0;
    m.Font_Name = font;
    m.Picture = -1;
    m.Angle = 0;
    m.Outline_Color = Black;
    return m;
}

Line_Pattern Make_Default_Line(const std::string& font) {
    Line_Pattern p;
    p.Main.Style = 0;
    p.Main.Color = Black;
    p.Main.Width = 0;
    for (Broken_Part& b : p.Main.Broken) b = Broken_Part{false, true, 0.5f, 0, Black};
    // Parts 0 and 1 are in use, one printed and one not, although the default stroke is solid. A
    // preset that switches to Style 1 thus starts from a dash and a gap.
    p.Main.Broken[0].Use = true;
    p.Main.Broken[1].Use = true;
    p.Main.Broken[1].Print = false;
    p.Cross.On = false;
    for (Cross_Part& c : p.Cross.Part) {
        c = Cross_Part{};
        c.Use = false;
        c.Kind = 0;
        c.Length = 1.0f;
        c.Width = 0;
        c.Color = Black;
        c.Interval = 1.0f;
        c.Mark = Default_Cross_Mark(font);
    }
    p.Cross.Part[0].Use = true;
    p.Parallel.On = false;
    p.Parallel.Distance = 0.4f;
    p.Parallel.Fill_On = true;
    p.Parallel.Fill_Color = White;
    p.Parallel.Center_On = false;
    p.Parallel.Center_Same = true;
    // Must follow the settings of Main above. It is a copy, so presets that change Main afterwards
    // leave Center as it is.
    p.Parallel.Center = p.Main;
    p.Edge.Cap = 0;
    p.Edge.Join = 0;
    p.Edge.Miter_Limit = 10.0f;
    return p;
}

// Turns the double line on with a white fill between the lines. Main and Center are left alone, so
// a caller passing center_same as false fills in Center itself, as preset 13 does.
void Set_Parallel(Line_Pattern& p, float distance, bool center_on, bool center_same) {
    p.Parallel.On = true;
    p.Parallel.Distance = distance;
    p.Parallel.Fill_On = true;
    p.Parallel.Fill_Color = White;
    p.Parallel.Center_Same = center_same;
    p.Parallel.Center_On = center_on;
}

// Sets one dash or gap but keeps its width and colour. Parts that are not named keep their earlier
// state, and i must be a valid index of Broken.
void Use_Broken(Line_Pattern& p, int i, float length, bool print) {
    p.Main.Broken[i].Use = true;
    p.Main.Broken[i].Length = length;
    p.Main.Broken[i].Print = print;
}

// Needs Default_Line_Pattern to be set already. Several presets start as copies of earlier ones (9
// from 8, 10 from 9, 12 from 11, 17 and 18 from 16, 19 from 17, 20 from 14), so the order of the
// blocks matters and an edit to a source also changes its copies.
void Init_LinePattern_Presets(Style_Presets& s) {
    static const char* const names[21] = {"実線",       "破線",   "点線",   "一点鎖線",   "二点鎖線",     "透明",
                                          "太線",       "極太線", "二重線", "幅広二重線", "極幅広二重線", "三重線",
                                          "幅広三重線", "ＪＲ線", "線路",   "地下鉄",     "丸線",         "四角線",
                                          "丸",         "四角",   "横線"};
    auto& P = s.LinePattern_Preset;
    for (int i = 0; i < 21; ++i) {
        P[i] = s.Default_Line_Pattern;
        s.LinePattern_Preset_Name[i] = names[i];
    }
    P[1].Main.Style = 1;
    // A dash of 2.0 and a gap of 0.8 repeat every 2.8.
    Use_Broken(P[1], 0, 2.0f, true);
    Use_Broken(P[1], 1, 0.8f, false);

    P[2].Main.Style = 1;
    Use_Broken(P[2], 0, 0.3f, true);
    Use_Broken(P[2], 1, 0.3f, false);
    P[2].Edge.Cap = 2;

    P[3].Main.Style = 1;
    {
        const float len[4] = {1.5f, 0.5f, 0.5f, 0.5f};
        // Even parts are printed and odd ones are gaps: 1.5 on, 0.5 off, 0.5 on, 0.5 off, a period
        // of 3.0.
        for (int i = 0; i < 4; ++i) Use_Broken(P[3], i, len[i], i % 2 == 0);
    }
    P[4].Main.Style = 1;
    {
        const float len[6] = {1.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
        for (int i = 0; i < 6; ++i) Use_Broken(P[4], i, len[i], i % 2 == 0);
    }
    // Style -1 means no main line; presets 18 to 20 use it to keep only their cross parts.
    P[5].Main.Style = -1;
    P[6].Main.Width = 0.3f;
    P[7].Main.Width = 0.5f;
    Set_Parallel(P[8], 0.3f, false, true);
    P[9] = P[8];
    P[9].Main.Width = 0.1f;
    P[9].Parallel.Distance = 0.5f;
    // Takes over the main width 0.1 from preset 9, so only the distance differs.
    P[10] = P[9];
    P[10].Parallel.Distance = 0.9f;
    Set_Parallel(P[11], 0.5f, true, true);
    P[12] = P[11];
    P[12].Main.Width = 0.1f;
    P[12].Parallel.Distance = 1.0f;

    P[13].Edge.Cap = 2;
    Set_Parallel(P[13], 0.4f, true, false);
    {
        // The centre gets its own stroke of 1.0 printed and 1.0 blank; Main stays solid.
        Line_Stroke& c = P[13].Parallel.Center;
        c.Style = 1;
        c.Broken[0].Use = true;
        c.Broken[0].Print = true;
        c.Broken[0].Length = 1.0f;
        c.Broken[0].Width = 0.4f;
        c.Broken[1].Use = true;
        c.Broken[1].Print = false;
        c.Broken[1].Length = 1.0f;
    }
    P[14].Edge.Cap = 2;
    P[14].Main.Width = 0.1f;
    P[14].Cross.On = true;
    P[14].Cross.Part[0].Use = true;
    P[14].Cross.Part[0].Kind = 0;
    P[14].Cross.Part[0].Length = 0.5f;
    P[14].Cross.Part[0].Width = 0;
    P[14].Cross.Part[0].Interval = 1.0f;

    P[15].Main.Style = 1;
    // Replaces the whole part, so the colour is passed through from the default.
    P[15].Main.Broken[0] = Broken_Part{true, true, 0.7f, 0.3f, P[15].Main.Broken[0].Color};
    P[15].Main.Broken[1] = Broken_Part{true, false, 1.0f, 0.3f, P[15].Main.Broken[1].Color};
    P[15].Edge.Cap = 2;

    P[16].Cross.On = true;
    P[16].Cross.Part[0].Use = true;
    P[16].Cross.Part[0].Kind = 1;
    P[16].Cross.Part[0].Length = 0.6f;
    P[16].Cross.Part[0].Width = 0;
    P[16].Cross.Part[0].Interval = 1.0f;
    P[17] = P[16];
    P[17].Main.Width = 0.1f;
    P[17].Cross.Part[0].Kind = 2;
    P[18] = P[16];
    P[18].Main.Style = -1;
    P[19] = P[17];
    P[19].Main.Style = -1;
    P[20] = P[14];
    P[20].Main.Style = -1;
    P[20].Cross.Part[0].Length = 1.0f;
    P[20].Cross.Part[0].Interval = 0.5f;
}

// Kind and spacing of each class by class count; 'd' dots of diameter 0.2,
// 'p' the dotted hatch line of preset 2, 7 no hatch.
struct Hatch_Entry {
    int16_t Kind;
    // The 0 given with kind 7 is a filler that is not copied.
    float Spacing;
    char Mark;
};
// Row n - 1 holds n entries. The remaining ones are zero-filled, which would read as kind 0 with
// spacing 0, so loops must stop at the class count. With three classes the kinds are 6 at 1.0, 3
// at 1.5, and 7.
constexpr Hatch_Entry Hatch_Rows[9][9] = {
    {{6, 1.5f, 0}},
    {{6, 1.0f, 0}, {7, 0, 0}},
    {{6, 1.0f, 0}, {3, 1.5f, 0}, {7, 0, 0}},
    {{6, 1.0f, 0}, {3, 1.5f, 0}, {0, 1.0f, 'd'}, {7, 0, 0}},
    {{6, 0.5f, 0}, {6, 1.0f, 0}, {3, 1.5f, 0}, {0, 1.0f, 'd'}, {7, 0, 0}},
    {{6, 0.5f, 0}, {4, 0.5f, 0}, {3, 1.0f, 0}, {4, 1.5f, 0}, {0, 1.0f, 'd'}, {7, 0, 0}},
    {{6, 0.5f, 0}, {4, 0.5f, 0}, {3, 1.0f, 0}, {4, 1.5f, 0}, {2, 1.5f, 'p'}, {0, 1.0f, 'd'}, {7, 0, 0}},
    {{6, 0.5f, 0}, {4, 0.5f, 0}, {3, 1.0f, 0}, {4, 1.5f, 0}, {2, 1.5f, 'p'}, {0, 1.0f, 'd'}, {0, 1.5f, 'd'}, {7, 0, 0}},
    {{6, 0.5f, 0},
     {4, 0.5f, 0},
     {3, 1.0f, 0},
     {4, 1.5f, 0},
     {3, 1.5f, 'p'},
     {2, 2.0f, 'p'},
     {0, 1.0f, 'd'},
     {0, 1.5f, 'd'},
     {7, 0, 0}},
};

// Every entry starts as the default tile (black, no background); the last
// class of two or more has no hatch.
void Init_Default_Hatch_Table(Style_Presets& s) {
    for (int n = 1; n <= 9; ++n)
        for (int c = 0; c < n; ++c) {
            const Hatch_Entry& e = Hatch_Rows[n - 1][c];
            // The indices are swapped against Hatch_Rows: class first, then class count.
            Tile_Pattern& t = s.Default_Hatch_Table[c][n - 1];
            t = s.Default_Tile_Pattern;
            t.Kind = e.Kind;
            // Leaves the default spacing of 1.5 in place instead of the row's 0.
            if (e.Kind == 7) continue;
            t.Spacing = e.Spacing;
            // For dots, the main line's width serves as the diameter.
            if (e.Mark == 'd') t.Line.Main.Width = 0.2f;
            // Replaces the entire line, so the presets must have been built before this table.
            if (e.Mark == 'p') t.Line = s.LinePattern_Preset[2];
        }
}

}  // namespace

Style_Presets Build_Style_Presets(const std::string& base_font) {
    Style_Presets s;
    s.Default_Line_Pattern = Make_Default_Line(base_font);
    s.Blank_Line_Pattern = s.Default_Line_Pattern;
    s.Blank_Line_Pattern.Main.Style = -1;
    Init_LinePattern_Presets(s);

    Tile_Pattern& t = s.Default_Tile_Pattern;
    t.Kind = 8;
    t.Line = s.Default_Line_Pattern;
    t.Spacing = 1.5f;
    t.Back_On = false;
    t.Back_Color = White;
    t.Mark = Default_Cross_Mark(base_font);
    s.Blank_Tile_Pattern = t;
    s.Blank_Tile_Pattern.Kind = 7;

    Font_Info& f = s.Default_Font_Info;
    f.Color = Black;
    f.Size = 4.0f;
    f.Italic = f.Bold = f.Underline = 0;
    f.Face = base_font;
    f.Angle = 0;
    // Copies the finished default tile; the kind is then set to 7 so that text has no filled box
    // behind it.
    f.Background = t;
    f.Background.Kind = 7;
    f.Background.Line.Main.Color = White;
    f.Background.Back_Color = White;
    f.Frame = s.Default_Line_Pattern;
    f.Frame.Main.Style = -1;

    Mark_Info& m = s.Default_Mark_Info;
    m.Kind = 0;
    m.Shape = 0;
    m.Fill = t;
    m.Fill.Line.Main.Color = Grey192;
    m.Frame = s.Default_Line_Pattern;
    m.Word.clear();
    // Copied once f is complete, so the mark inherits the empty box and frame; only colour and
    // size differ from the default font.
    m.Font = f;
    m.Font.Color = Grey192;
    m.Font.Size = 2.0f;
    m.Picture = -1;

    Arrow_Info& a = s.Default_Arrow_Info;
    a.Start_On = a.End_On = false;
    a.Arrow_Type = 0;
    a.Head_Angle = 50.0f;
    a.Width_Ratio = 1.0f;
    a.Width_Plus = 2.0f;

    Init_Default_Hatch_Table(s);
    return s;
}

const Style_Presets& Blank_Style_Presets() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const Style_Presets blank{};
    return blank;
}

// The result refers into presets, which must outlive it. The preset number must be at most 20, as
// the array access does no range check.
const Line_Pattern& Preset_Or_Default_Line(const Style_Presets& presets, int preset) {
    return preset < 0 ? presets.Default_Line_Pattern : presets.LinePattern_Preset[std::size_t(preset)];
}

// Overwrites the existing object, so references into it remain valid but show the new values, and
// earlier changes to it are lost.
void Init_Style_Defaults(const std::string& base_font) { Program_Style_Presets = Build_Style_Presets(base_font); }

int32_t Get_Standard_Color(int32_t n) {
    static const int32_t rgb[16][3] = {{0, 0, 0},       {0, 0, 128},   {0, 128, 0},   {0, 128, 128},
                                       {128, 0, 0},     {128, 0, 128}, {128, 128, 0}, {192, 192, 192},
                                       {128, 128, 128}, {0, 0, 255},   {0, 255, 0},   {0, 255, 255},
                                       {255, 0, 0},     {255, 0, 255}, {255, 255, 0}, {255, 255, 255}};
    if (n < 0 || n > 15) return -1;
    return rgb[n][0] + 256 * rgb[n][1] + 65536 * rgb[n][2];
}

// Code 2 gives preset 0 with width (5 - 2) x 0.3 = 0.9. Larger codes pass through without an upper
// limit here; Convert_Old_LinePattern refuses those above 20. Color stays 0 for the caller to fill
// in.
Old_Line_Pattern Convert_Old_LineWidth(int16_t code) {
    Old_Line_Pattern p;
    if (code <= 6) {
        p.Preset = 0;
        p.Width = static_cast<float>((5 - code) * 0.3);
    } else {
        p.Preset = code;
        p.Width = 0;
    }
    return p;
}

bool Convert_Old_LinePattern(const Style_Presets& presets, const Old_Line_Pattern& old, Line_Pattern& out) {
    // Tested before the array access; out is left untouched on failure.
    if (old.Preset < 0 || old.Preset > 20) return false;
    out = Set_LinePattern_Color_Width(presets.LinePattern_Preset[old.Preset], old.Color, old.Width);
    return true;
}
