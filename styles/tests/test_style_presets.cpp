// The start-up style defaults, the preset line patterns and the conversion
// of the old compact line styles.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "styles/style_codec.h"
#include "styles/style_presets.h"

namespace {

constexpr int32_t Grey = 192 + 256 * 192 + 65536 * 192;

TEST(StylePresets, Defaults) {
    const Style_Presets s = Build_Style_Presets("ＭＳ ゴシック");
    const Line_Pattern& d = s.Default_Line_Pattern;
    EXPECT_EQ(d.Main.Style, 0);
    EXPECT_TRUE(d.Main.Broken[0].Use);
    EXPECT_FALSE(d.Main.Broken[1].Print);
    EXPECT_EQ(d.Main.Broken[1].Length, 0.5f);
    EXPECT_EQ(d.Cross.Part[3].Mark.Font_Name, "ＭＳ ゴシック");
    EXPECT_EQ(d.Cross.Part[3].Mark.Picture, -1);
    EXPECT_EQ(d.Parallel.Fill_Color, 0xFFFFFF);
    EXPECT_EQ(d.Parallel.Center.Broken[0].Length, 0.5f);
    EXPECT_EQ(d.Edge.Miter_Limit, 10.0f);
    EXPECT_EQ(s.Blank_Line_Pattern.Main.Style, -1);
    EXPECT_EQ(s.Default_Tile_Pattern.Kind, 8);
    EXPECT_EQ(s.Blank_Tile_Pattern.Kind, 7);
    EXPECT_EQ(s.Default_Font_Info.Size, 4.0f);
    EXPECT_EQ(s.Default_Font_Info.Background.Kind, 7);
    EXPECT_EQ(s.Default_Font_Info.Background.Line.Main.Color, 0xFFFFFF);
    EXPECT_EQ(s.Default_Font_Info.Frame.Main.Style, -1);
    const Mark_Info& m = s.Default_Mark_Info;
    EXPECT_EQ(m.Shape, 0);
    EXPECT_EQ(m.Fill.Line.Main.Color, Grey);
    EXPECT_EQ(m.Frame.Main.Color, 0);
    EXPECT_EQ(m.Font.Color, Grey);
    EXPECT_EQ(m.Font.Size, 2.0f);
    EXPECT_EQ(m.Picture, -1);
    EXPECT_EQ(s.Default_Arrow_Info.Head_Angle, 50.0f);
}

// Two records are the same when their file images are.
template <class Record, class Write> std::string Image_Of(const Record& r, Write write) {
    Binary_Writer w;
    write(w, r, "x");
    return w.Take_Bytes();
}
std::string Line_Image(const Line_Pattern& p) { return Image_Of(p, Write_Line_Pattern); }
std::string Tile_Image(const Tile_Pattern& t) { return Image_Of(t, Write_Tile_Pattern); }

bool Draws_Something(const Line_Pattern& p) {
    return p.Main.Style != -1 || p.Cross.On || (p.Parallel.On && p.Parallel.Fill_On);
}

TEST(StylePresets, LinePresetNames) {
    const Style_Presets s = Build_Style_Presets("x");
    const std::array<std::string, 21> names = {"実線",       "破線",   "点線",   "一点鎖線",   "二点鎖線",     "透明",
                                               "太線",       "極太線", "二重線", "幅広二重線", "極幅広二重線", "三重線",
                                               "幅広三重線", "ＪＲ線", "線路",   "地下鉄",     "丸線",         "四角線",
                                               "丸",         "四角",   "横線"};
    EXPECT_EQ(s.LinePattern_Preset_Name, names);
}

// What every preset line must satisfy, whatever its exact lengths.
TEST(StylePresets, LinePresetsAreBlackLinesThatOldFilesCanRecolour) {
    const Style_Presets s = Build_Style_Presets("ＭＳ ゴシック");
    EXPECT_EQ(Line_Image(s.LinePattern_Preset[0]), Line_Image(s.Default_Line_Pattern));  // 実線
    for (size_t i = 0; i < s.LinePattern_Preset.size(); ++i) {
        const Line_Pattern& p = s.LinePattern_Preset[i];
        SCOPED_TRACE(s.LinePattern_Preset_Name[i]);
        // Black everywhere, so that recolouring gives the old colour; bands white.
        EXPECT_EQ(p.Main.Color, 0);
        EXPECT_EQ(p.Parallel.Center.Color, 0);
        for (const Broken_Part& b : p.Main.Broken) EXPECT_EQ(b.Color, 0);
        for (const Cross_Part& c : p.Cross.Part) EXPECT_EQ(c.Color, 0);
        EXPECT_EQ(p.Parallel.Fill_Color, 0xFFFFFF);
        EXPECT_EQ(Draws_Something(p), i != 5);  // only 透明 draws nothing
        EXPECT_GE(p.Main.Width, 0);
        if (p.Main.Style == 1) {
            // The used parts come first and alternate dash and gap, from a dash.
            int used = 0;
            while (used < 6 && p.Main.Broken[used].Use) ++used;
            EXPECT_GE(used, 2);
            EXPECT_EQ(used % 2, 0);
            for (int k = 0; k < 6; ++k) {
                EXPECT_EQ(p.Main.Broken[k].Use, k < used) << k;
                if (k < used) {
                    EXPECT_EQ(p.Main.Broken[k].Print, k % 2 == 0) << k;
                    EXPECT_GT(p.Main.Broken[k].Length, 0) << k;
                }
            }
        }
        if (p.Cross.On) {
            EXPECT_TRUE(p.Cross.Part[0].Use);
            EXPECT_GT(p.Cross.Part[0].Length, 0);
            EXPECT_GT(p.Cross.Part[0].Interval, 0);
            EXPECT_GE(p.Cross.Part[0].Kind, 0);
            EXPECT_LE(p.Cross.Part[0].Kind, 2);  // ticks, circles or squares; no marks
        }
        if (p.Parallel.On) {
            EXPECT_GT(p.Parallel.Distance, 0);
            EXPECT_TRUE(p.Parallel.Fill_On);  // a band hiding what lies beneath
        }
    }
}

TEST(StylePresets, LinePresetFamiliesDifferAsTheirNamesSay) {
    const auto& P = Build_Style_Presets("x").LinePattern_Preset;
    // 実線 < 太線 < 極太線; 二重線 < 幅広二重線 < 極幅広二重線; 三重線 < 幅広三重線.
    EXPECT_LT(P[0].Main.Width, P[6].Main.Width);
    EXPECT_LT(P[6].Main.Width, P[7].Main.Width);
    EXPECT_LT(P[8].Parallel.Distance, P[9].Parallel.Distance);
    EXPECT_LT(P[9].Parallel.Distance, P[10].Parallel.Distance);
    EXPECT_LT(P[11].Parallel.Distance, P[12].Parallel.Distance);
    for (int i : {8, 9, 10}) EXPECT_FALSE(P[i].Parallel.Center_On) << i;   // two lines
    for (int i : {11, 12, 13}) EXPECT_TRUE(P[i].Parallel.Center_On) << i;  // and a centre line
    EXPECT_EQ(P[13].Parallel.Center.Style, 1);                             // ＪＲ線: a broken centre of its own
    EXPECT_FALSE(P[13].Parallel.Center_Same);
    // 破線, 点線, 一点鎖線, 二点鎖線 and 地下鉄 are broken, with 2, 2, 4, 6 and 2 parts.
    const std::pair<int, int> broken[] = {{1, 2}, {2, 2}, {3, 4}, {4, 6}, {15, 2}};
    for (auto [i, parts] : broken) {
        EXPECT_EQ(P[i].Main.Style, 1) << i;
        EXPECT_TRUE(P[i].Main.Broken[parts - 1].Use) << i;
    }
    // 丸線 and 丸 set circles, 四角線 and 四角 squares, 線路 and 横線 ticks; the
    // mark-only ones have no line of their own.
    const struct {
        int line, marks_only;
        int16_t kind;
    } crossed[] = {{16, 18, 1}, {17, 19, 2}, {14, 20, 0}};
    for (const auto& c : crossed) {
        EXPECT_EQ(P[c.line].Cross.Part[0].Kind, c.kind);
        EXPECT_EQ(P[c.marks_only].Cross.Part[0].Kind, c.kind);
        EXPECT_NE(P[c.line].Main.Style, -1);
        EXPECT_EQ(P[c.marks_only].Main.Style, -1);
    }
    Line_Pattern circles = P[16], squares = P[17];
    circles.Main.Style = squares.Main.Style = -1;
    EXPECT_EQ(Line_Image(circles), Line_Image(P[18]));  // 丸 is 丸線 without its line
    EXPECT_EQ(Line_Image(squares), Line_Image(P[19]));  // 四角 is 四角線 without its line
    // Dots, dashes of the railway lines and ticks end flat.
    for (int i : {2, 13, 14, 15}) EXPECT_EQ(P[i].Edge.Cap, 2) << i;
}

TEST(StylePresets, OldLineStyles) {
    const struct {
        int16_t code;
        int16_t preset;
        float width;
    } codes[] = {{0, 0, static_cast<float>(5 * 0.3)},
                 {3, 0, static_cast<float>(2 * 0.3)},
                 {6, 0, static_cast<float>(-1 * 0.3)},
                 {7, 7, 0},
                 {20, 20, 0}};
    for (const auto& c : codes) {
        const Old_Line_Pattern p = Convert_Old_LineWidth(c.code);
        EXPECT_EQ(p.Preset, c.preset) << c.code;
        EXPECT_EQ(p.Width, c.width) << c.code;
    }
    const Style_Presets s = Build_Style_Presets("x");
    Line_Pattern out;
    ASSERT_TRUE(Convert_Old_LinePattern(s, {13, 0.7f, 255}, out));
    EXPECT_EQ(out.Main.Color, 255);
    EXPECT_EQ(out.Main.Width, 0.7f);
    EXPECT_EQ(out.Main.Broken[4].Width, 0.7f);
    EXPECT_EQ(out.Cross.Part[1].Color, 255);
    EXPECT_EQ(out.Parallel.Center.Color, 255);
    EXPECT_EQ(out.Parallel.Center.Broken[0].Color, 255);
    // Not replaced: the band's fill, the cross marks' colours, the centre line's widths.
    EXPECT_EQ(out.Parallel.Fill_Color, 0xFFFFFF);
    EXPECT_EQ(out.Cross.Part[1].Mark.Outline_Color, 0);
    EXPECT_EQ(out.Parallel.Center.Broken[0].Width, 0.4f);
    EXPECT_FALSE(Convert_Old_LinePattern(s, {21, 0, 0}, out));
    EXPECT_FALSE(Convert_Old_LinePattern(s, {-1, 0, 0}, out));
    EXPECT_EQ(Get_Standard_Color(12), 255);
    EXPECT_EQ(Get_Standard_Color(9), 16711680);
    EXPECT_EQ(Get_Standard_Color(16), -1);
}

// What the default hatches of class c of n classes must satisfy.
TEST(StylePresets, DefaultHatchTableTellsTheClassesApart) {
    const Style_Presets s = Build_Style_Presets("IPAGothic");
    const auto& h = s.Default_Hatch_Table;
    const std::string dotted = Line_Image(s.LinePattern_Preset[2]);  // 点線
    EXPECT_NE(h[0][0].Kind, 7);                                      // a single class is hatched
    for (int n = 1; n <= 9; ++n) {
        std::set<std::string> seen;
        for (int c = 0; c < 9; ++c) {
            const Tile_Pattern& t = h[c][n - 1];
            SCOPED_TRACE(std::to_string(c) + " of " + std::to_string(n));
            if (c >= n) {  // no such class: left blank
                EXPECT_EQ(Tile_Image(t), Tile_Image(Tile_Pattern{}));
                continue;
            }
            EXPECT_TRUE(seen.insert(Tile_Image(t)).second);  // unlike every other class
            // The default tile but for kind, spacing and the hatch line: black
            // on no background.
            Tile_Pattern rest = t;
            rest.Kind = s.Default_Tile_Pattern.Kind;
            rest.Spacing = s.Default_Tile_Pattern.Spacing;
            rest.Line = s.Default_Tile_Pattern.Line;
            EXPECT_EQ(Tile_Image(rest), Tile_Image(s.Default_Tile_Pattern));
            if (n >= 2 && c == n - 1) {
                EXPECT_EQ(t.Kind, 7);  // the last of several is left plain
            }
            if (t.Kind == 7) continue;
            EXPECT_GE(t.Kind, 0);
            EXPECT_LE(t.Kind, 6);
            EXPECT_GT(t.Spacing, 0);
            EXPECT_EQ(t.Line.Main.Color, 0);
            if (t.Kind == 0) {
                EXPECT_GT(t.Line.Main.Width, 0);  // dots have a diameter
            }
            // Hatch lines are plain or dotted (点線); dots plain lines of a width.
            Line_Pattern plain = t.Line;
            if (t.Kind == 0) plain.Main.Width = 0;
            const std::string line = Line_Image(plain);
            EXPECT_TRUE(line == Line_Image(s.Default_Line_Pattern) || (t.Kind != 0 && line == dotted));
        }
    }
}

}  // namespace
