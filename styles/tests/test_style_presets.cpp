// The start-up style defaults, the preset line patterns and the conversion
// of the old compact line styles.
#include <gtest/gtest.h>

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

TEST(StylePresets, LinePresets) {
    const Style_Presets s = Build_Style_Presets("x");
    const auto& P = s.LinePattern_Preset;
    struct Case {
        int n;
        const char* name;
        int16_t style;
        bool cross, parallel, center;
        float width, distance;
    } cases[] = {
        {0, "実線", 0, false, false, false, 0, 0.4f},      {1, "破線", 1, false, false, false, 0, 0.4f},
        {5, "透明", -1, false, false, false, 0, 0.4f},     {7, "極太線", 0, false, false, false, 0.5f, 0.4f},
        {10, "極幅広二重線", 0, false, true, false, 0.1f, 0.9f}, {12, "幅広三重線", 0, false, true, true, 0.1f, 1.0f},
        {13, "ＪＲ線", 0, false, true, true, 0, 0.4f},     {18, "丸", -1, true, false, false, 0, 0.4f},
        {19, "四角", -1, true, false, false, 0.1f, 0.4f},  {20, "横線", -1, true, false, false, 0.1f, 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(s.LinePattern_Preset_Name[c.n], c.name);
        EXPECT_EQ(P[c.n].Main.Style, c.style);
        EXPECT_EQ(P[c.n].Cross.On, c.cross);
        EXPECT_EQ(P[c.n].Parallel.On, c.parallel);
        EXPECT_EQ(P[c.n].Parallel.Center_On, c.center);
        EXPECT_EQ(P[c.n].Main.Width, c.width);
        EXPECT_EQ(P[c.n].Parallel.Distance, c.distance);
    }
    EXPECT_EQ(P[4].Main.Broken[5].Length, 0.5f);
    EXPECT_FALSE(P[4].Main.Broken[5].Print);
    EXPECT_EQ(P[2].Edge.Cap, 2);
    EXPECT_EQ(P[17].Cross.Part[0].Kind, 2);
    EXPECT_EQ(P[20].Cross.Part[0].Interval, 0.5f);
    EXPECT_FALSE(P[13].Parallel.Center_Same);
    EXPECT_EQ(P[13].Parallel.Center.Broken[0].Width, 0.4f);
}

TEST(StylePresets, OldLineStyles) {
    const struct {
        int16_t code;
        int16_t preset;
        float width;
    } codes[] = {{0, 0, static_cast<float>(5 * 0.3)}, {3, 0, static_cast<float>(2 * 0.3)}, {6, 0, static_cast<float>(-1 * 0.3)},
                 {7, 7, 0}, {20, 20, 0}};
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

}  // namespace

TEST(StylePresets, DefaultHatchTable) {
    const Style_Presets s = Build_Style_Presets("IPAGothic");
    const auto& h = s.Default_Hatch_Table;
    // One class: a cross hatch of spacing 1.5; two classes: the second has none.
    EXPECT_EQ(h[0][0].Kind, 6);
    EXPECT_FLOAT_EQ(h[0][0].Spacing, 1.5f);
    EXPECT_EQ(h[1][1].Kind, 7);
    for (int n = 2; n <= 9; ++n) EXPECT_EQ(h[n - 1][n - 1].Kind, 7) << n;
    struct Case { int c, n; int16_t kind; float spacing; };
    const Case cases[] = {{1, 3, 3, 1.5f}, {2, 4, 0, 1.0f}, {1, 6, 4, 0.5f}, {5, 9, 2, 2.0f}, {7, 9, 0, 1.5f}};
    for (const Case& k : cases) {
        EXPECT_EQ(h[k.c][k.n - 1].Kind, k.kind) << k.c << "/" << k.n;
        EXPECT_FLOAT_EQ(h[k.c][k.n - 1].Spacing, k.spacing) << k.c << "/" << k.n;
    }
    // Dots are 0.2 across; the entries marked with the dotted line share preset 2.
    EXPECT_FLOAT_EQ(h[2][3].Line.Main.Width, 0.2f);
    ASSERT_NE(s.LinePattern_Preset[2].Main.Style, s.Default_Line_Pattern.Main.Style);
    EXPECT_EQ(h[4][6].Line.Main.Style, s.LinePattern_Preset[2].Main.Style);
    EXPECT_FLOAT_EQ(h[4][6].Line.Main.Width, s.LinePattern_Preset[2].Main.Width);
    EXPECT_EQ(h[4][8].Line.Main.Style, s.LinePattern_Preset[2].Main.Style);
    EXPECT_EQ(h[0][0].Line.Main.Style, s.Default_Line_Pattern.Main.Style);
    EXPECT_EQ(h[0][0].Line.Main.Color, 0);
    EXPECT_FALSE(h[0][0].Back_On);
}
