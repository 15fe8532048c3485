/*
 * Rebuilds a map's compass record from the presets and options passed in, then fits it to the map
 * header, whose North_Angle and Extent must already be set because nothing here follows later
 * changes.
 */
#include "mapdata/map_compass.h"

#include <cmath>
#include <limits>

#include "common/numbers.h"

namespace {

// The north angle in whole degrees (halves to even); NaN gives 0, values
// beyond the 32-bit range its ends.
int32_t Whole_Degrees(double v) {
    if (std::isnan(v)) return 0;
    if (v >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (v <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return Rounded_Int32_or(v, 0);
}

}  // namespace

void Init_Compass_Setting(Map_Data& map, const Mark_Info& default_mark, const Font_Info& default_font,
                          int32_t compass_mark, int16_t compass_size) {
    Compass_Setting& c = map.Map_Compass;
    for (std::string& t : c.Direction_Text) t.clear();
    // The whole preset is copied first, so that the assignments below it are not overwritten.
    c.Mark = default_mark;
    c.Mark.Shape = int16_t(compass_mark);
    c.Mark.Fill.Line.Main.Color = 0;
    c.Mark.Frame.Main.Width = 0.3f;
    c.Mark.Font.Size = compass_size;
    c.Mark.Font.Angle = Whole_Degrees(map.Current_Map_Info.North_Angle);
    c.Font = default_font;
    c.Visible = true;
    const Rect_Data& e = map.Current_Map_Info.Extent;
    // With X1 = 100 and X2 = 300, X becomes 110.
    c.X = e.X1 + (e.X2 - e.X1) / 20;
    c.Y = e.Y1 + (e.Y2 - e.Y1) / 20;
}
