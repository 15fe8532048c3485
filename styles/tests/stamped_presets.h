// Style presets whose every line pattern carries a stamp of its own (its
// miter limit), so that a test can tell which presets, and which pattern of
// them, a run gave its new line kinds; the default mark and font carry a
// stamp in their word and face.  The program's own presets carry none of
// these stamps.
#pragma once

#include <string>

#include "styles/style_presets.h"

constexpr float Stamp_Default_Line = 480;
constexpr float Stamp_Blank_Line = 481;
constexpr float Stamp_First_Preset = 500;  // preset i: 500 + i
inline const std::string Stamp_Mark_Word = "StampMark";
inline const std::string Stamp_Font_Face = "StampFace";

inline Style_Presets Stamped_Style_Presets() {
    Style_Presets s = Build_Style_Presets(std::string());
    s.Default_Line_Pattern.Edge.Miter_Limit = Stamp_Default_Line;
    s.Blank_Line_Pattern.Edge.Miter_Limit = Stamp_Blank_Line;
    for (std::size_t i = 0; i < s.LinePattern_Preset.size(); ++i)
        s.LinePattern_Preset[i].Edge.Miter_Limit = Stamp_First_Preset + float(i);
    s.Default_Mark_Info.Word = Stamp_Mark_Word;
    s.Default_Font_Info.Face = Stamp_Font_Face;
    return s;
}

// Whether the pattern came from stamped presets (any of their patterns).
inline bool Has_Line_Stamp(const Line_Pattern& p) {
    const float m = p.Edge.Miter_Limit;
    return m == Stamp_Default_Line || m == Stamp_Blank_Line ||
           (m >= Stamp_First_Preset && m < Stamp_First_Preset + 21 && m == float(int(m)));
}
