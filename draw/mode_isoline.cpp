// The isoline mode: levels, lines and bands.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "attrdata/accessors.h"
#include "common/text_file.h"  // ProgressLabel
#include "draw/area_clip.h"
#include "draw/line_pattern.h"
#include "draw/mode_drawers.h"
#include "draw/mode_frame.h"
#include "draw/predraw_check.h"  // Variant_Number
#include "draw/primitives.h"
#include "draw/spline.h"
#include "draw/tile_pattern.h"
#include "mapdata/polygon.h"

namespace {

// ---- levels in decimal ----------------------------------------------------------------
//
// The limits and intervals are taken as the decimals their doubles show in
// 15 significant digits and brought to one power of ten, so that levels,
// limits and emphasized values are whole numbers of that unit and compare
// exactly: 0.7 by 0.1 stays below 1.0 after 0.9, where doubles would reach
// 0.9999999999999999.  Settings whose powers of ten lie too far apart for
// 128 bits fall back to double arithmetic.

using Int128 = __int128;

// The value is Mantissa x 10^Exponent. To_Decimal strips trailing zeros, so equal decimals have
// equal fields, and zero is held as 0 x 10^0.
struct Decimal {
    Int128 Mantissa = 0;
    int Exponent = 0;
};

// Reads the digits back from printed text: 0.7 prints as 7.00000000000000e-01, which gives the
// mantissa 700000000000000 with exponent -15 and, once the zeros are stripped, 7 with exponent -1.
// The value must be finite, since the text of an infinity has no digits to read.
Decimal To_Decimal(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.14e", v);
    Decimal d;
    const char* p = text;
    const bool negative = *p == '-';
    if (negative) ++p;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') d.Mantissa = d.Mantissa * 10 + (*p - '0');
    // The 14 digits after the point were read as part of a whole number, so the printed exponent
    // drops by 14.
    d.Exponent = (*p == 'e' ? std::atoi(p + 1) : 0) - 14;
    if (negative) d.Mantissa = -d.Mantissa;
    if (d.Mantissa == 0) d.Exponent = 0;
    while (d.Mantissa != 0 && d.Mantissa % 10 == 0) d.Mantissa /= 10, ++d.Exponent;
    return d;
}

// The nearest double of Mantissa x 10^Exponent.
double To_Double(Int128 m, int exponent) {
    // Goes through text so that strtod does the rounding: 9 with exponent -1 becomes "9e-1" and
    // yields the same double as the literal 0.9.
    std::string digits;
    const bool negative = m < 0;
    if (negative) m = -m;
    do {
        digits.insert(digits.begin(), char('0' + int(m % 10)));
        m /= 10;
    } while (m != 0);
    return std::strtod(((negative ? "-" : "") + digits + "e" + std::to_string(exponent)).c_str(), nullptr);
}

// Whole numbers of one power of ten: at most 10^18 times a mantissa below
// 10^15 leaves room for Max_Isoline_Levels intervals within 128 bits.
struct Decimal_Scale {
    int Exponent = 0;
    bool Fits = true;
    explicit Decimal_Scale(const std::vector<Decimal>& values) {
        if (values.empty()) return;
        // The first value sets the start even when it is zero, with exponent 0; other zeros are
        // passed over because they are zero in any unit.
        int lo = values[0].Exponent, hi = lo;
        for (const Decimal& d : values)
            if (d.Mantissa != 0) lo = std::min(lo, d.Exponent), hi = std::max(hi, d.Exponent);
        Exponent = lo;
        Fits = hi - lo <= 18;
    }
    // Meaningful only when Fits is true. On a scale with exponent -1, 1.0 is held as 1 x 10^0 and
    // is multiplied once to 10, while 0.7 stays 7.
    Int128 Units(const Decimal& d) const {
        Int128 m = d.Mantissa;
        for (int e = d.Exponent; e > Exponent; --e) m *= 10;
        return m;
    }
};

bool Finite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// Kind 0.
int32_t Regular_Levels(const Contour_Setting& c, std::vector<double>& levels, std::vector<Line_Pattern>& patterns) {
    // Returns the number of levels, 0 when the limits or the interval cannot be used, and -1 when
    // there would be more than Max_Isoline_Levels. In the double branch levels may already hold
    // entries when -1 is returned; Get_Isoline_Levels clears them.
    const Contour_Line_Set& s = c.Lines;
    if (!Finite({s.Lower, s.Interval, s.Upper}) || !(s.Interval > 0)) return 0;
    // Unusable emphasis settings only switch the emphasis off; the levels themselves are still
    // made.
    const bool emphasis = Finite({s.Emphasis_Lower, s.Emphasis_Interval, s.Emphasis_Upper}) && s.Emphasis_Interval > 0;
    const bool extra = !Variant_Is_Empty(s.Strong_Value) && std::isfinite(Variant_Number(s.Strong_Value));
    const double emphasis_upper = std::min(s.Upper, s.Emphasis_Upper);
    const double extra_value = extra ? Variant_Number(s.Strong_Value) : 0;

    // The order matters: 0 to 2 are the limits and the interval, 3 to 5 the emphasis when there is
    // one, and the extra value comes last, since the code below reads them by these positions and
    // by all.back().
    std::vector<Decimal> all = {To_Decimal(s.Lower), To_Decimal(s.Interval), To_Decimal(s.Upper)};
    if (emphasis)
        for (double v : {s.Emphasis_Lower, s.Emphasis_Interval, emphasis_upper}) all.push_back(To_Decimal(v));
    if (extra) all.push_back(To_Decimal(extra_value));
    const Decimal_Scale scale(all);

    std::vector<Int128> units;  // the levels in units of the scale (when it fits)
    if (scale.Fits) {
        const Int128 lower = scale.Units(all[0]), interval = scale.Units(all[1]), upper = scale.Units(all[2]);
        // The upper limit is excluded, but the lower one is still a level when it is not below the
        // upper: 0 by 10 up to 30 gives 0, 10 and 20, and 30 up to 30 gives 30.
        for (Int128 v = lower; units.empty() || v < upper; v += interval) {
            if (int32_t(units.size()) == Max_Isoline_Levels) return -1;
            units.push_back(v);
        }
        for (Int128 v : units) levels.push_back(To_Double(v, scale.Exponent));
    } else {
        // Each level is worked out from the lower limit and its index, so rounding errors do not
        // add up from level to level.
        for (double v = s.Lower; levels.empty() || v < s.Upper; v = s.Lower + s.Interval * double(levels.size())) {
            if (int32_t(levels.size()) == Max_Isoline_Levels) return -1;
            levels.push_back(v);
        }
    }
    patterns.assign(levels.size(), s.Line);

    // The emphasized values run from their own lower limit by their own
    // interval below both upper limits; each emphasizes the level equal to it.
    if (emphasis) {
        for (size_t k = 0; k < levels.size(); ++k) {
            bool hit;
            if (scale.Fits) {
                const Int128 from = scale.Units(all[3]), step = scale.Units(all[4]), below = scale.Units(all[5]);
                // With from 0, step 50 and below 200, the levels 0, 50, 100 and 150 hit and 200
                // does not. The step cannot be zero here, because emphasis requires a positive
                // interval.
                hit = units[k] >= from && units[k] < below && (units[k] - from) % step == 0;
            } else {
                // q is the nearest whole number of steps; the level counts only if stepping there
                // gives exactly the same double.
                const double q = std::round((levels[k] - s.Emphasis_Lower) / s.Emphasis_Interval);
                hit = q >= 0 && levels[k] < emphasis_upper && s.Emphasis_Lower + q * s.Emphasis_Interval == levels[k];
            }
            if (hit) patterns[k] = s.Emphasis_Line;
        }
    }
    // This runs after the emphasis, so a level that matches both ends up with Strong_Line.
    if (extra) {
        for (size_t k = 0; k < levels.size(); ++k)
            if (scale.Fits ? units[k] == scale.Units(all.back()) : levels[k] == extra_value)
                patterns[k] = s.Strong_Line;
    }
    return int32_t(levels.size());
}

// ---- progress -------------------------------------------------------------------------

// The pass's progress display for the grid builder and the contour tracer.
class Pass_Progress_Label : public ProgressLabel {
public:
    explicit Pass_Progress_Label(Draw_Progress& progress) : progress_(progress) {}
    void Start(const std::string& caption, int64_t maximum) override {
        // The display counts in 32 bits, so a larger total is capped at INT32_MAX instead of
        // wrapping.
        progress_.Start(caption, int32_t(std::clamp<int64_t>(maximum, 0, INT32_MAX)));
    }
    void Set_Value(int64_t value) override { progress_.Set(int32_t(std::clamp<int64_t>(value, 0, INT32_MAX))); }
    void Set_Visible(bool visible) override {
        if (!visible) progress_.Hide();
    }

private:
    Draw_Progress& progress_;
};

// ---- bands ----------------------------------------------------------------------------

// The traced lines in map points and, converted once when first asked for,
// in device points (smoothed with the spline flag).
struct Traced_Lines {
    const Contour_Lines& lines;
    std::vector<Point_Data> points;
    const Draw_Context& ctx;
    bool spline;
    float step;
    std::vector<std::vector<Device_Point>> device;
    std::vector<bool> converted;

    // The lines and the context are held by reference and must outlive this object. The device
    // list gets one slot per line here and is not resized later, so references returned by Device
    // stay valid.
    Traced_Lines(const Contour_Lines& l, const Draw_Context& c, bool smooth, float spline_step)
        : lines(l), ctx(c), spline(smooth), step(spline_step), device(l.Lines.size()), converted(l.Lines.size()) {
        points.reserve(l.Points.size());
        for (const Contour_Point& p : l.Points) points.push_back({float(p.X), float(p.Y)});
    }
    // A line can be asked for by the band on each side of it and again when it is drawn itself, so
    // the result is kept; the fill's edge and the line then share the same points.
    const std::vector<Device_Point>& Device(size_t k) {
        if (converted[k]) return device[k];
        converted[k] = true;
        const Contour_Line_Info& info = lines.Lines[k];
        std::vector<Device_Point>& out = device[k];
        if (spline) {
            int32_t count = info.Point_Count;
            Spline_Points(ctx, info.First_Point, count, points, step, out);
        } else {
            out.reserve(size_t(info.Point_Count));
            for (int32_t i = 0; i < info.Point_Count; ++i)
                out.push_back(MapPointData_to_ScrPoint(ctx, points[size_t(info.First_Point + i)]));
        }
        return out;
    }
    Point_Data First(size_t k) const { return points[size_t(lines.Lines[k].First_Point)]; }
    Point_Data Last(size_t k) const {
        const Contour_Line_Info& info = lines.Lines[k];
        return points[size_t(info.First_Point + info.Point_Count - 1)];
    }
};

// The border of the grid cut at the levels: its points side after side, and
// per side its first point and count.
struct Frame_Sides {
    std::vector<Point_Data> points;
    std::vector<int32_t> bands;  // per point: the band index from the contour generator
    int32_t start[4] = {};
    int32_t count[4] = {};
};

// One band: its traced lines and the frame segments (the index of a
// segment's first point in the frame points) that bound it.
struct Band_Pieces {
    std::vector<int32_t> lines;
    std::vector<int32_t> segments;
};

// Chains the band's lines and frame segments into loops and fills them:
// the class colour (band mode paint) or the class hatch (hatch), alternate
// rule.
// Band b lies above level b - 1 and below level b and takes class n - b.
void Fill_Isoline_Band(Map_Draw_Pass& pass, int32_t item, int32_t layer, int32_t band, int32_t level_count,
                       Solo_Mode band_mode, const Band_Pieces& pieces, Traced_Lines& traced, const Frame_Sides& frame) {
    // With 3 levels, band 0 takes class 3 and band 3 takes class 0; a band whose class is not
    // found stays unfilled.
    const Class_Data* cd = Get_Class(pass, item, layer, level_count - band);
    if (!cd) return;
    std::vector<Point_Data> starts, ends;
    // Traced lines go in first and frame segments after them, so a piece number below
    // pieces.lines.size() means a line and a higher one a segment.
    for (int32_t k : pieces.lines) {
        starts.push_back(traced.First(size_t(k)));
        ends.push_back(traced.Last(size_t(k)));
    }
    for (int32_t p : pieces.segments) {
        starts.push_back(frame.points[size_t(p)]);
        ends.push_back(frame.points[size_t(p) + 1]);
    }
    Loop_Table table;
    std::vector<Loop_Line> loop_lines;
    const int32_t loops = Chain_Lines_to_Loops(int32_t(starts.size()), starts, ends, table, loop_lines);
    if (loops <= 0) return;
    const size_t line_pieces = pieces.lines.size();
    std::vector<Device_Point> points;
    std::vector<int32_t> sizes;
    for (int32_t l = 0; l < loops; ++l) {
        const size_t before = points.size();
        for (int32_t j = 0; j < table[size_t(l)].Num; ++j) {
            const Loop_Line& e = loop_lines[size_t(table[size_t(l)].Start + j)];
            const size_t piece = size_t(e.Line);
            if (piece < line_pieces) {
                const std::vector<Device_Point>& d = traced.Device(size_t(pieces.lines[piece]));
                // A piece walked against its own direction is added back to front, so that the
                // loop's outline runs on without jumping.
                if (e.Direction == 1)
                    points.insert(points.end(), d.begin(), d.end());
                else
                    points.insert(points.end(), d.rbegin(), d.rend());
            } else {
                const size_t p = size_t(pieces.segments[piece - line_pieces]);
                Device_Point a = MapPointData_to_ScrPoint(pass.Ctx, frame.points[p]);
                Device_Point b = MapPointData_to_ScrPoint(pass.Ctx, frame.points[p + 1]);
                if (e.Direction != 1) std::swap(a, b);
                points.push_back(a);
                points.push_back(b);
            }
        }
        // All loops go into one fill call, so under the alternate rule a loop inside another is
        // left open as a hole.
        sizes.push_back(int32_t(points.size() - before));
    }
    if (band_mode == Solo_Mode::Paint)
        Fill_PolyPolygon(points.data(), int32_t(sizes.size()), sizes.data(), cd->Color, pass.DC);
    else
        Fill_Tile_Polygon(points.data(), sizes.data(), int32_t(sizes.size()), cd->Tile, pass.DC, 0);
}

// The bands of a band kind under the lines, filled by its band mode;
// nothing when a side refuses the levels (bounds out of order in a file).
void Draw_Isoline_Bands(Map_Draw_Pass& pass, int32_t item, int32_t layer, Solo_Mode band_mode,
                        const std::vector<double>& levels, Traced_Lines& traced) {
    const clsMeshContour& mesh = pass.Isoline->Contour_Mesh;
    Frame_Sides frame;
    std::vector<int32_t> bands;
    std::vector<Contour_Point> side_points;
    for (int32_t s = 0; s < 4; ++s) {
        const int32_t count = mesh.GetFrameLines(s, levels, bands, side_points);
        if (count < 0) return;
        frame.start[s] = int32_t(frame.points.size());
        frame.count[s] = count;
        for (int32_t i = 0; i < count; ++i) {
            // Narrowed to float as the traced points are, so a frame point and a line end that are
            // equal as doubles stay equal for the chaining.
            frame.points.push_back({float(side_points[size_t(i)].X), float(side_points[size_t(i)].Y)});
            frame.bands.push_back(bands[size_t(i)]);
        }
    }
    const int32_t n = int32_t(levels.size());
    std::vector<Band_Pieces> band(size_t(n) + 1);
    for (size_t k = 0; k < traced.lines.Lines.size(); ++k) {
        const int32_t q = traced.lines.Lines[k].Level;
        // The line of level q separates band q below it from band q + 1 above it and so bounds
        // both; a line of level 0 goes to bands 0 and 1.
        band[size_t(q)].lines.push_back(int32_t(k));
        band[size_t(q) + 1].lines.push_back(int32_t(k));
    }
    // Segments stay within one side: 5 points give 4 segments, and the last point of a side is not
    // joined to the first of the next.
    for (int32_t s = 0; s < 4; ++s)
        for (int32_t p = frame.start[s]; p + 1 < frame.start[s] + frame.count[s]; ++p) {
            // The generator's index is one lower than the band number used here: -1 becomes band
            // 0.
            const int32_t b = frame.bands[size_t(p)] + 1;
            if (b >= 0 && b <= n) band[size_t(b)].segments.push_back(p);
        }
    Progress_Scope progress(pass, n + 1);
    for (int32_t b = 0; b <= n; ++b) {
        progress.Set(b + 1);
        const Band_Pieces& pieces = band[size_t(b)];
        if (!pieces.lines.empty() || !pieces.segments.empty())
            Fill_Isoline_Band(pass, item, layer, b, n, band_mode, pieces, traced, frame);
    }
}

}  // namespace

// Returns the number of levels, with patterns matching levels index by index. -1 means too many
// regular levels and 0 that there are none; both lists are empty in either case.
int32_t Get_Isoline_Levels(const Attribute_Data& ad, int32_t item, int32_t layer, std::vector<double>& levels,
                           std::vector<Line_Pattern>& patterns) {
    levels.clear();
    patterns.clear();
    const Contour_Setting& c = Get_Item_Ref(ad, item, layer).Settings.Contour_Settings;
    switch (c.Kind) {
    case Isoline_Kind::Regular: {
        const int32_t n = Regular_Levels(c, levels, patterns);
        if (n <= 0) levels.clear(), patterns.clear();
        return n;
    }
    case Isoline_Kind::Single_Values:
        // Empty values are skipped together with their line; the rest keep the order of the
        // settings and are not sorted.
        for (size_t t = 0; t < c.Single_Value.size(); ++t)
            if (!Variant_Is_Empty(c.Single_Value[t])) {
                levels.push_back(Variant_Number(c.Single_Value[t]));
                patterns.push_back(c.Single_Line[t]);
            }
        return int32_t(levels.size());
    case Isoline_Kind::Painted_Bands:
    case Isoline_Kind::Hatched_Bands: {
        const int32_t classes = Get_Data_ClassCount(ad, item, layer), first = Get_Data_ClassStart(ad, item, layer);
        for (int32_t q = 0; q <= classes - 2; ++q) {
            // Walks from the last class but one back to the first, which fits the rule that band b
            // takes class n - b: with first 10 and 4 classes, k runs 12, 11, 10. The last class
            // gives no level of its own. The sum is made in 64 bits so that it cannot overflow.
            const int64_t k = int64_t(first) + classes - 2 - q;
            if (k < 0 || k >= int64_t(ad.Classes.size())) break;
            levels.push_back(ad.Classes[size_t(k)].Lower_Value);
        }
        patterns.assign(levels.size(), c.Lines.Line);
        return int32_t(levels.size());
    }
    default: return 0;
    }
}

// Goes from grid to levels to traced lines, and only then sets clips and paints, so both early
// returns leave with no clip set.
void Draw_Isoline_Mode(Map_Draw_Pass& pass, int32_t item, int32_t layer) {
    const Attribute_Data& ad = pass.Attr;
    const Layer_Data& ly = ad.Layers[size_t(layer)];
    const Contour_Setting& setting = Get_Item_Ref(ad, item, layer).Settings.Contour_Settings;
    Isoline_Grid& grid = *pass.Isoline;
    Pass_Progress_Label label(*pass.Progress);
    if (grid.Isoline_Grid_Stale) Build_Isoline_Grid(ad, pass.Map, pass.Ctx, item, layer, grid, &label);

    const std::vector<bool> missing = Get_Missing_Flags(ad, item, layer);
    // Done before the levels are worked out, so these objects count as drawn even when one of the
    // returns below ends the drawing.
    for (int32_t r = 0; r < ly.Object_Num; ++r)
        if (!missing[size_t(r)]) Set_Object_Drawn(pass, r, layer);

    std::vector<double> levels;
    std::vector<Line_Pattern> patterns;
    const int32_t n = Get_Isoline_Levels(ad, item, layer, levels, patterns);
    if (n < 0) {
        pass.Report("「" + Get_Data_Title(ad, item, layer) + "」は等値線の本数が多すぎるため、描画できません。");
        return;
    }
    Contour_Lines lines;
    const int32_t line_count = grid.Contour_Mesh.GetContourLines(levels, lines, &label);
    if (line_count == 0) {
        pass.Report("該当する等値線が取得できませんでした。\r\n下限値・上限値を変更してください。");
        return;
    }

    // The reference map: under the lines for the line kinds, over the bands
    // (at the end) for the band kinds.
    const bool bands = Isoline_Bands(setting.Kind);
    Clip_State clip_a, clip_b;
    bool clipped_a = false;
    if (ly.Dummy_Clip) {
        if (!bands) Draw_Dummy_Objects(pass, layer, true, false);
        clipped_a = Set_Dummy_Area_Clip(pass, layer, false, true, clip_a);
        if (!bands) {
            Draw_Layer_Object_Boundaries(pass, layer);
            Draw_Dummy_Objects(pass, layer, !clipped_a, true);
        }
    } else if (!bands) {
        Draw_Layer_Object_Boundaries(pass, layer);
        Draw_Dummy_Objects(pass, layer, true, true);
    }
    const float step = setting.Density > 1 ? 0.2f : 0.4f;
    // The second clip is tried only when Inside_Only is set; clipped_b remembers whether it took
    // effect, so that the release below matches.
    const bool clipped_b = setting.Inside_Only && Set_Dummy_Area_Clip(pass, layer, true, !ly.Dummy_Clip, clip_b);

    Traced_Lines traced(lines, pass.Ctx, setting.Spline, step);
    // Bands are filled before the line loop, or they would cover the lines.
    if (bands) Draw_Isoline_Bands(pass, item, layer, Isoline_Kind_Of(setting.Kind).Band_Mode, levels, traced);

    std::vector<Drawn_Isoline>& drawn = pass.Record.Drawn_Isolines;
    std::vector<Point_Data>& drawn_points = pass.Record.Drawn_Isoline_Points;
    drawn.reserve(drawn.size() + lines.Lines.size());
    drawn_points.reserve(drawn_points.size() + traced.points.size());
    {
        Progress_Scope progress(pass, line_count);
        for (size_t k = 0; k < lines.Lines.size(); ++k) {
            progress.Set(int32_t(k));
            const Contour_Line_Info& info = lines.Lines[k];
            Drawn_Isoline d;
            d.Layer = layer;
            d.Item = item;
            d.Level = levels[size_t(info.Level)];
            d.Point_Count = info.Point_Count;
            // Counts in the pass's shared point list, not in this trace: if 120 points are already
            // recorded, the first line starts at 120.
            d.First_Point = int32_t(drawn_points.size());
            const Point_Data first = traced.points[size_t(info.First_Point)];
            d.Rect = {first.X, first.Y, first.X, first.Y};
            for (int32_t i = 0; i < info.Point_Count; ++i) {
                const Point_Data& p = traced.points[size_t(info.First_Point + i)];
                Extend_Rect_by_Point(p.X, p.Y, d.Rect);
                // The record keeps the unsmoothed map points, even when the line on screen is a
                // spline.
                drawn_points.push_back(p);
            }
            drawn.push_back(d);
            const std::vector<Device_Point>& device = traced.Device(k);
            if (!device.empty())
                Draw_Pattern_Line(device.data(), int(device.size()), patterns[size_t(info.Level)], pass.DC, 0);
        }
    }

    // The clips are released in the reverse order of setting. For band kinds clip_b is gone before
    // the reference map is drawn, while clip_a still holds for it.
    if (clipped_b) Release_Clip_Region(pass, clip_b);
    if (bands) {
        Draw_Layer_Object_Boundaries(pass, layer);
        Draw_Dummy_Objects(pass, layer, true, true);
    }
    if (clipped_a) Release_Clip_Region(pass, clip_a);
}
