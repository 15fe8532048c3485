// Movement data.
#include <algorithm>
#include <cmath>
#include <random>

#include "attrdata/accessors.h"
#include "attrdata/layer_rows.h"
#include "attrdata/search_condition.h"
#include "common/text_split.h"
#include "draw/line_pattern.h"
#include "draw/marks.h"
#include "draw/mode_frame.h"
#include "draw/text_draw.h"
#include "draw/trip_draw.h"
#include "mapdata/dates.h"
#include "mapdata/time_query.h"

namespace {

// Items of a movement data row.
constexpr int32_t Place_Item = 0, Arrival_Item = 1, Departure_Item = 2;

// A row's date-time: the part asked for (1 arrival, 2 departure), the other
// one when it is missing; false when both are.
bool Row_Time(const Attribute_Data& ad, int32_t layer, int32_t row, int part, double& t) {
    // A row with a single time therefore arrives and leaves at that same moment.
    const int32_t want = part == 1 ? Arrival_Item : Departure_Item;
    const int32_t other = part == 1 ? Departure_Item : Arrival_Item;
    for (int32_t item : {want, other})
        if (!Check_Missing_Value(ad, item, row, layer)) {
            t = Get_Data_Value(ad, item, row, layer);
            // A value that is not finite counts as missing and the other item is tried. It has
            // been written to t by then, so callers must not use t after false.
            if (std::isfinite(t)) return true;
        }
    return false;
}

// The row's place (a map object), or -1 when it is missing or names none.
int32_t Row_Place(const Attribute_Data& ad, const Map_Data& map, int32_t layer, int32_t row) {
    if (Check_Missing_Value(ad, Place_Item, row, layer)) return -1;
    const double v = Get_Data_Value(ad, Place_Item, row, layer);
    // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
    // The last test refuses fractions such as 3.5, and the cast comes only once the value is known
    // to fit.
    if (!(v >= 0 && v < map.Current_Map_Info.Object_Num) || v != std::floor(v)) return -1;
    return static_cast<int32_t>(v);
}

// Place, arrival and departure are items 0 to 2, so a layer with fewer than three items cannot be
// read as movement data.
bool Has_Items(const Layer_Data& ly) { return ly.Item_Num >= 3; }

// Builds the segments of one drawing.
class Trip_Builder {
public:
    Trip_Builder(Map_Draw_Pass& pass, int32_t layer)
        : pass_(pass),
          ad_(pass.Attr),
          layer_(layer),
          start_(pass.Record.Trip_Period_Start),
          end_(pass.Record.Trip_Period_End) {
        const Trip_Style_View s = Options(pass);
        view_3d_ = s.View_3D;
        overlap_ = s.Overlap;
        // One entry for each map object, made only with the overlap option; without it the cache
        // is empty and must not be indexed.
        if (overlap_) cache_.assign(static_cast<size_t>(std::max(pass.Map.Current_Map_Info.Object_Num, 0)), Place{});
    }

    struct Trip_Style_View {
        bool View_3D, Ground_Mark, Ground_Line, Drop_Line, Overlap;
    };
    // The ground and overlap options count only in the 3-D view.
    static Trip_Style_View Options(const Map_Draw_Pass& pass) {
        const TripStyle_Setting& t = pass.Style.Trip_Style;
        // Settings and view use -1 for yes. With the 3-D view off all the options are false, and
        // the ground, drop line and overlap steps fall away together.
        const bool on = pass.Ctx.View_3D.On == -1;
        return {on, on && t.Ground_Stay_Points == -1, on && t.Ground_Move_Lines == -1, on && t.Vertical_Lines == -1,
                on && t.Overlap_Shift == -1};
    }

    // A new subject: its own points at the places it reaches.
    void New_Subject() {
        // Only the placed flags are cleared. The counts of subjects stay, so the next subject to
        // reach a place gets the next number there.
        for (Place& p : cache_) p.Placed = false;
    }

    // The stay of the row: from its arrival to its departure (in the cube),
    // or its arrival's point alone.
    bool Stay(int32_t row, bool height, Device_Point out[2]) {
        Point_Data p;
        double t1 = 0, t2 = 0;
        if (!Place_Point(row, p) || !Row_Time(ad_, layer_, row, 1, t1) || !Row_Time(ad_, layer_, row, 2, t2))
            return false;
        // Times are cut to the period: a stay from day 2 to day 9 in a period from 4 to 7 is drawn
        // from 4 to 7. Without height both ends are the same point on the ground.
        out[0] = Device(p, Clamp(t1), height);
        out[1] = height ? Device(p, Clamp(t2), height) : out[0];
        return true;
    }

    // The move from the row's place at its departure to the next row's
    // place at its arrival, cut to the period.
    bool Move(int32_t row, bool height, Device_Point out[2]) {
        Point_Data p1, p2;
        double t1 = 0, t2 = 0;
        // Reads the row after this one, so the caller must make sure that it exists and belongs to
        // the same subject. With the overlap option this call also fixes the subject's point at
        // the next place, which the later stay there then finds.
        if (!Place_Point(row, p1) || !Place_Point(row + 1, p2) || !Row_Time(ad_, layer_, row, 2, t1) ||
            !Row_Time(ad_, layer_, row + 1, 1, t2))
            return false;
        // Straight interpolation in time: t1 gives p1, t2 gives p2, and with times 10 and 20 a w
        // of 15 gives the middle. Equal times would divide by zero, so they give p1.
        auto at = [&](double w) {
            if (t1 == t2) return Device(p1, w, height);
            const Point_Data q{static_cast<float>((p1.X * (w - t2) + p2.X * (t1 - w)) / (t1 - t2)),
                               static_cast<float>((p1.Y * (w - t2) + p2.Y * (t1 - w)) / (t1 - t2))};
            return Device(q, w, height);
        };
        // A move under way at the period's start begins where the subject was at that moment: from
        // 10 to 20 with a start of 12, a fifth of the way along. The end is cut likewise.
        out[0] = t1 < start_ && t2 >= start_ ? at(start_) : Device(p1, Clamp(t1), height);
        out[1] = t2 > end_ && t1 <= end_ ? at(end_) : Device(p2, Clamp(t2), height);
        return true;
    }

private:
    struct Place {
        // Subjects counts those that have reached the place during the whole drawing, while Placed
        // and Point belong to the current subject.
        int32_t Subjects = 0;
        bool Placed = false;
        Point_Data Point;
    };

    // std::clamp needs its lower bound not to exceed the upper one; a reversed period shrinks to
    // its start.
    double Clamp(double t) const { return std::clamp(t, start_, std::max(start_, end_)); }

    Device_Point Device(const Point_Data& p, double t, bool height) const {
        double z = 0;
        // Height grows with time, up to Path_Height percent of the base size: with a base size of
        // 200 and a height of 50, the middle of the period lies at 50. The test on the period also
        // prevents a division by zero.
        if (view_3d_ && height && end_ > start_)
            z = pass_.Ctx.Base_Size * pass_.Style.Trip_Style.Path_Height / 100.0 * (t - start_) / (end_ - start_);
        int32_t x = 0, y = 0;
        MapXYZ_to_ScrXY(pass_.Ctx, p.X, p.Y, z, x, y);
        return {x, y};
    }

    // The place's point at the layer's date; with the overlap option the
    // n-th subject at a place gets a point on a ring around it (the k-th
    // ring holds 10 k subjects, 0.4 % of the base size wide), and keeps it
    // for its later stays there.
    bool Place_Point(int32_t row, Point_Data& out) {
        const int32_t o = Row_Place(ad_, pass_.Map, layer_, row);
        if (o < 0) return false;
        float x = 0, y = 0;
        if (!Get_CenterPoint_at_Time(pass_.Map, o, ad_.Layers[layer_].Date, x, y)) return false;
        out = {x, y};
        if (!overlap_) return true;
        // Row_Place has checked o against the map's object count, which is also the size of the
        // cache.
        Place& pl = cache_[static_cast<size_t>(o)];
        if (pl.Placed) {
            out = pl.Point;
            return true;
        }
        pl.Placed = true;
        const int32_t n = ++pl.Subjects;
        // The first subject stays on the place itself. The test 5 k (k + 1) adds up the rings, 10,
        // 30, 60: subject 10 is still on ring 1, subject 11 goes to ring 2, at 0.4 to 0.8 percent
        // of the base size.
        if (n >= 2) {
            int32_t k = 1;
            while (5 * k * (k + 1) < n) ++k;
            std::uniform_real_distribution<double> u(0, 1);
            // Radius and angle take one random number each, in this order. Since the sequence is
            // fixed by the seed, changing the order in which places are asked for moves the points
            // of a drawing.
            const double r = 0.4 * (k - 1) + 0.4 * u(rng_);
            const double a = 2 * 3.141592 * u(rng_);
            out.X = static_cast<float>(x + r * std::cos(a) * pass_.Ctx.Base_Size / 100);
            out.Y = static_cast<float>(y + r * std::sin(a) * pass_.Ctx.Base_Size / 100);
        }
        pl.Point = out;
        return true;
    }

    // Held by reference, so the builder must not outlive the pass it was made for.
    Map_Draw_Pass& pass_;
    const Attribute_Data& ad_;
    int32_t layer_;
    double start_, end_;
    bool view_3d_ = false;
    bool overlap_ = false;
    std::vector<Place> cache_;
    // Seeded: a drawing places overlapping stays the same way every time.
    std::mt19937 rng_{1};
};

bool Segment_In_View(const Map_Draw_Pass& pass, const Device_Point& a, const Device_Point& b) {
    // The ends come in any order, so they are sorted into a proper box. The box may touch the
    // window where a slanting line itself does not.
    const Rect_Long_Data box{std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
    return Check_Rect_Relation_Long(box, pass.View().Device_Rect) != -1;
}

void Draw_Trip_Segment(Map_Draw_Pass& pass, const Device_Point p[2], const Line_Pattern& pattern) {
    if (Segment_In_View(pass, p[0], p[1])) Draw_Line_2Point(p[0].X, p[0].Y, p[1].X, p[1].Y, pattern, pass.DC, 0);
}

void Draw_Trip_Mark(Map_Draw_Pass& pass, const Device_Point& p, const Mark_Info& mark) {
    const int32_t r = Get_Circle_Radius(pass.Ctx, mark.Font.Size, 1, 1);
    if (Symbol_Box_In_View(pass, p.X, p.Y, r)) Draw_Mark(p.X, p.Y, r, mark, pass.DC, 0);
}

// The start marks (before the lines) or the end marks (after them).
void Draw_Trip_Marks(Map_Draw_Pass& pass, const std::vector<Trip_Segment>& segs, bool start) {
    const TripStyle_Setting& t = pass.Style.Trip_Style;
    if (t.Start_End_Marks != -1) return;
    for (const Trip_Segment& s : segs) {
        // The subject starts at its first stay, or at the head of the move when it enters the
        // period on the way. The end mark mirrors this: the end of the last move if there is one,
        // otherwise the end of the stay.
        if (start && s.Start_Mark && (s.Stay_Shown || s.Move_Shown))
            Draw_Trip_Mark(pass, s.Stay_Shown ? s.Stay[0] : s.Move[0], t.Start_Mark);
        if (!start && s.End_Mark && (s.Stay_Shown || s.Move_Shown))
            Draw_Trip_Mark(pass, s.Move_Shown ? s.Move[1] : s.Stay[1], t.End_Mark);
    }
}

// The shadows on the ground, drawn before anything else of the dataset.
void Draw_Trip_Ground(Map_Draw_Pass& pass, const std::vector<Trip_Segment>& segs) {
    // Make_Trip_Segments fills the ground points under these same options, so both must read them
    // from Options; a shadow drawn under another condition would use points that were not
    // computed.
    const Trip_Builder::Trip_Style_View o = Trip_Builder::Options(pass);
    const TripStyle_Setting& t = pass.Style.Trip_Style;
    if (o.Ground_Line)
        for (const Trip_Segment& s : segs)
            if (s.Move_Shown) Draw_Trip_Segment(pass, s.Ground_Move, t.Ground_Line);
    if (o.Ground_Mark)
        for (const Trip_Segment& s : segs)
            if (s.Stay_Shown) Draw_Trip_Mark(pass, s.Ground_Stay, t.Ground_Point_Mark);
    if (o.Drop_Line)
        for (const Trip_Segment& s : segs)
            if (s.Stay_Shown) {
                // The drop line falls from the stay's beginning to its shadow.
                const Device_Point d[2] = {s.Stay[0], s.Ground_Stay};
                Draw_Trip_Segment(pass, d, t.Vertical_Line);
            }
}

// The cube over the map extent with the dates of the period at a corner.
void Draw_Trip_Frame(Map_Draw_Pass& pass) {
    const TripStyle_Setting& t = pass.Style.Trip_Style;
    if (pass.Ctx.View_3D.On != -1 || t.Frame != -1) return;
    const Rect_Data& e = pass.View().Map_Extent;
    // The same height that Trip_Builder gives to the end of the period, so that paths just reach
    // the upper face.
    const double top = pass.Ctx.Base_Size * t.Path_Height / 100.0;
    const Point_Data corner[4] = {{e.X1, e.Y1}, {e.X2, e.Y1}, {e.X2, e.Y2}, {e.X1, e.Y2}};
    Device_Point face[2][5];
    for (int f = 0; f < 2; ++f) {
        // Face 0 lies on the ground and face 1 at the top. The fifth point repeats the first to
        // close the outline.
        for (int i = 0; i < 4; ++i) face[f][i] = MapXYZ_to_ScrPoint(pass.Ctx, corner[i].X, corner[i].Y, f * top);
        face[f][4] = face[f][0];
        Draw_Pattern_Line(face[f], 5, t.Frame_Line, pass.DC, 0);
    }
    for (int i = 0; i < 4; ++i)
        Draw_Line_2Point(face[0][i].X, face[0][i].Y, face[1][i].X, face[1][i].Y, t.Frame_Line, pass.DC, 0);
    const int32_t at = t.Time_Legend_Position;
    // A position that is not one of the four corners leaves the cube without labels.
    if (at < 0 || at > 3) return;
    // Inside the corner, so that a cube filling the view keeps its labels.
    const int h_align = at == 0 || at == 3 ? 0 : 2;
    // Corners 0 and 3 lie on the X1 side and corners 0 and 1 on the Y1 side, in the order of the
    // corner list above.
    const int v_align = at <= 1 ? 0 : 2;
    const double span = pass.Record.Trip_Period_End - pass.Record.Trip_Period_Start;
    // The ground stands for the start of the period and the top for its end, so the two labels sit
    // on one upright edge.
    Draw_Text(face[0][at].X, face[0][at].Y, Trip_Time_Label(pass.Record.Trip_Period_Start, span), h_align, v_align,
              t.Time_Legend_Font, pass.DC, 0, 0, 0);
    Draw_Text(face[1][at].X, face[1][at].Y, Trip_Time_Label(pass.Record.Trip_Period_End, span), h_align, v_align,
              t.Time_Legend_Font, pass.DC, 0, 0, 0);
}

// The line pattern of a class: the base pattern in the class's colour
// (painted) or the class's own line pattern (drawn in lines); null without a class.
const Class_Data* Class_Of(const Map_Draw_Pass& pass, int32_t item, int32_t layer, const std::vector<int32_t>& cls,
                           int32_t row) {
    // The row may be a subject code that matches nothing in the class list; the caller then gets
    // null and takes its fallback.
    if (row < 0 || static_cast<size_t>(row) >= cls.size()) return nullptr;
    return Get_Class(pass, item, layer, cls[static_cast<size_t>(row)]);
}
Line_Pattern Class_Pattern(const Class_Data& c, Trip_Drawing style, const Line_Pattern& base) {
    return style == Trip_Drawing::Line ? c.Line : Set_LinePattern_Color(base, c.Color);
}

const TripDataSet* Trip_Of(const Attribute_Data& ad, int32_t layer, int32_t dataset) {
    const Layer_Data& ly = ad.Layers[layer];
    // The dataset number counts within the layer, and First leads to the layer's part of the
    // common list: First 4 and dataset 1 give index 5. The index is used only after the tests
    // below.
    const size_t d = static_cast<size_t>(ly.Trip.First + dataset);
    if (dataset < 0 || dataset >= ly.Trip.Num || d >= ad.Trip_DataSets.size()) return nullptr;
    return &ad.Trip_DataSets[d];
}

// The frame of every kind of drawing: the segments with their shadows, the
// start marks, each segment drawn by the kind, the end marks, the cube.
template <class F> void Draw_Trip_Segments(Map_Draw_Pass& pass, int32_t layer, int32_t dataset, F&& draw_segment) {
    const std::vector<Trip_Segment> segs = Make_Trip_Segments(pass, layer, dataset);
    for (const Trip_Segment& s : segs) {
        // Recorded by row with both ends in device points. This comes before any view test, so
        // segments outside the window are in the list as well.
        if (s.Stay_Shown) pass.Record.Drawn_Trip_Marks.push_back({s.Row, s.Stay[0], s.Stay[1]});
        if (s.Move_Shown) pass.Record.Drawn_Trip_Marks.push_back({s.Row, s.Move[0], s.Move[1]});
    }
    Draw_Trip_Ground(pass, segs);
    Progress_Scope progress(pass, static_cast<int32_t>(segs.size()));
    Draw_Trip_Marks(pass, segs, true);
    for (size_t i = 0; i < segs.size(); ++i) {
        progress.Set(static_cast<int32_t>(i));
        draw_segment(segs[i]);
    }
    Draw_Trip_Marks(pass, segs, false);
    Draw_Trip_Frame(pass);
}

void Draw_Trip_By_Subject_Class(Map_Draw_Pass& pass, int32_t layer, const TripDataSet& ds, int32_t dataset) {
    const Attribute_Data& ad = pass.Attr;
    const TripStyle_Setting& t = pass.Style.Trip_Style;
    const int32_t def = Get_TripDefinition_Layer(ad);
    const bool classes = Valid_Item(ad, ds.Definition_Item, def);
    const std::vector<int32_t> cls =
        classes ? Get_All_Object_Class(ad, ds.Definition_Item, def) : std::vector<int32_t>{};
    const bool view_3d = pass.Ctx.View_3D.On == -1;
    Draw_Trip_Segments(pass, layer, dataset, [&](const Trip_Segment& s) {
        // The row's object code is the subject's row in the definition layer, where the classes
        // are taken from.
        const int32_t subject = Get_LayerObject_Code(ad, s.Row, layer);
        const Class_Data* c = classes ? Class_Of(pass, ds.Definition_Item, def, cls, subject) : nullptr;
        // With a class, stays and moves share one pattern built on the stay line; without one they
        // keep their own two lines.
        const Line_Pattern stay = c ? Class_Pattern(*c, ds.Definition_Drawing, t.Stay_Line) : t.Stay_Line;
        const Line_Pattern move = c ? stay : t.Move_Line;
        // On the flat map both ends of a stay fall on one point, so there is no line to draw.
        if (view_3d && s.Stay_Shown) Draw_Trip_Segment(pass, s.Stay, stay);
        if (s.Move_Shown) Draw_Trip_Segment(pass, s.Move, move);
    });
}

void Draw_Trip_By_Item_Class(Map_Draw_Pass& pass, int32_t layer, const TripDataSet& ds, int32_t dataset) {
    const Attribute_Data& ad = pass.Attr;
    const TripStyle_Setting& t = pass.Style.Trip_Style;
    // Setting 1 means the plain line of the style; the layer's items begin at 2, so a setting of 5
    // means item 3.
    const int32_t stay_item = ds.Stay_Item - 2, move_item = ds.Move_Item - 2;
    const bool stay_classes = Valid_Item(ad, stay_item, layer), move_classes = Valid_Item(ad, move_item, layer);
    const std::vector<int32_t> stay_cls =
        stay_classes ? Get_All_Object_Class(ad, stay_item, layer) : std::vector<int32_t>{};
    const std::vector<int32_t> move_cls =
        move_classes ? Get_All_Object_Class(ad, move_item, layer) : std::vector<int32_t>{};
    const bool view_3d = pass.Ctx.View_3D.On == -1;
    // The layer's mark copied once, painted: only its colour changes from
    // stay to stay.
    Mark_Info stay_mark = ad.Layers[layer].Object_Mark;
    stay_mark.Fill.Kind = 8;
    Draw_Trip_Segments(pass, layer, dataset, [&](const Trip_Segment& s) {
        if (s.Stay_Shown) {
            if (ds.Stay_Item == 1) {
                if (view_3d) Draw_Trip_Segment(pass, s.Stay, t.Stay_Line);
            } else if (const Class_Data* c =
                           stay_classes ? Class_Of(pass, stay_item, layer, stay_cls, s.Row) : nullptr) {
                // In the cube a stay is an upright line, on the flat map a mark at its point. The
                // mark takes just the colour of the class, from its line pattern or its paint
                // colour.
                if (view_3d) {
                    Draw_Trip_Segment(pass, s.Stay, Class_Pattern(*c, ds.Stay_Drawing, t.Stay_Line));
                } else {
                    stay_mark.Fill.Line.Main.Color =
                        ds.Stay_Drawing == Trip_Drawing::Line ? c->Line.Main.Color : c->Color;
                    Draw_Trip_Mark(pass, s.Stay[0], stay_mark);
                }
            }
        }
        if (s.Move_Shown) {
            if (ds.Move_Item == 1)
                Draw_Trip_Segment(pass, s.Move, t.Move_Line);
            else if (const Class_Data* c = move_classes ? Class_Of(pass, move_item, layer, move_cls, s.Row) : nullptr)
                Draw_Trip_Segment(pass, s.Move, Class_Pattern(*c, ds.Move_Drawing, t.Move_Line));
        }
    });
}

}  // namespace

// Finds which of a subject's rows, from c up to but not including e, touch the period. First and
// Last are both included. Entering says that the first row gives only its move, Leaving that the
// last row also moves on. The rows must be in order of time.
Trip_Cut Cut_Trip_Rows(const Attribute_Data& ad, int32_t layer, int32_t c, int32_t e, double start, double end) {
    Trip_Cut cut;
    // Rows without a place or without any time at the start are passed over.
    double t = 0;
    while (c < e && (Check_Missing_Value(ad, Place_Item, c, layer) || !Row_Time(ad, layer, c, 1, t))) ++c;
    if (c >= e) return cut;
    double first = 0, last = 0;
    Row_Time(ad, layer, c, 1, first);
    // If the last row has no time at all, the subject's first arrival serves as its end. The test
    // below then refuses subjects that lie wholly after or wholly before the period.
    if (!Row_Time(ad, layer, e - 1, 2, last)) last = first;
    if (first > end || last < start) return cut;
    // A row without times yields NAN, which fails all the comparisons below: it stops the search
    // from the start and is passed over in the search from the end.
    auto arrival = [&](int32_t r) {
        double v = 0;
        return Row_Time(ad, layer, r, 1, v) ? v : NAN;
    };
    auto departure = [&](int32_t r) {
        double v = 0;
        return Row_Time(ad, layer, r, 2, v) ? v : NAN;
    };
    // Passes over rows already finished at the start. With a start of 10 and stays 2 to 4, 8 to 9
    // and 12 to 15, j stops at the third.
    int32_t j = c;
    while (j < e && arrival(j) < start && departure(j) <= start) ++j;
    if (j >= e) {
        cut.First = e - 1;  // the last stay ends right at the start
    } else if (arrival(j) >= start) {
        // The subject was on its way at the start, so the row before is taken for its move: the
        // second in that example. If j is still the first row there is no earlier one, and the
        // trip just begins here.
        cut.First = j == c ? c : j - 1;
        cut.Entering = j != c;
    } else {
        cut.First = j;
    }
    cut.Last = e - 1;
    if (last > end) {
        // Searches back for the last row that counts. With an end of 20, stays 15 to 18 and 25 to
        // 30 give the first row, leaving, since its move crosses the end. Departure is tested
        // first, because a row that has departed has arrived as well.
        for (int32_t k = e - 1; k >= cut.First; --k) {
            if (departure(k) <= end) {
                cut.Last = k;
                cut.Leaving = k + 1 < e;
                break;
            }
            if (arrival(k) <= end) {
                cut.Last = k;
                break;
            }
        }
    }
    cut.Any = true;
    return cut;
}

// Turns the layer's rows into segments, a row's stay and the move that follows it. Neighbouring
// rows with the same main name form a subject, so a name that comes back later counts as a new
// one. Dataset -1 takes all subjects; an unknown dataset gives an empty list.
std::vector<Trip_Segment> Make_Trip_Segments(Map_Draw_Pass& pass, int32_t layer, int32_t dataset) {
    const Attribute_Data& ad = pass.Attr;
    const Layer_Data& ly = ad.Layers[layer];
    std::vector<Trip_Segment> segs;
    if (!Has_Items(ly)) return segs;
    std::vector<std::string> listed;
    bool only_listed = false;
    const TripDataSet* ds = dataset == -1 ? nullptr : Trip_Of(ad, layer, dataset);
    if (dataset != -1 && !ds) return segs;
    if (ds) {
        if (Split_Line_Data(ds->Subjects, 2, listed) == 0) listed.clear();
        only_listed = ds->Subject_Limit;
    }
    const Trip_Builder::Trip_Style_View o = Trip_Builder::Options(pass);
    // One builder serves all subjects, as it counts how many have reached each place.
    Trip_Builder b(pass, layer);
    const double start = pass.Record.Trip_Period_Start, end = pass.Record.Trip_Period_End;
    const int32_t def = Get_TripDefinition_Layer(ad);
    const int32_t n = ly.Object_Num;
    segs.reserve(static_cast<size_t>(std::max(n, 0)));
    // Started and hidden by hand, not by a scope: a return added between here and Hide would leave
    // the progress showing.
    pass.Progress->Start("座標取得中", n);
    for (int32_t v = 0; v < n;) {
        // The subject's rows: up to the next change of subject.
        const std::string subject = Get_Object_MainName(ad, v, layer);
        int32_t e = v + 1;
        while (e < n && Get_Object_MainName(ad, e, layer) == subject) ++e;
        const int32_t def_row = Get_LayerObject_Code(ad, v, layer);
        // A subject is tested by its row in the definition layer. Without such a layer or row
        // there is no condition to fail, and it passes.
        const bool passes =
            def < 0 || def_row < 0 || def_row >= ad.Layers[def].Object_Num || Check_Object_Condition(ad, def_row, def);
        const bool is_listed = std::find(listed.begin(), listed.end(), subject) != listed.end();
        // The list works both ways: with Subject_Limit it names the subjects to draw, without it
        // those to leave out.
        const bool selected = !ds || (only_listed ? is_listed : !is_listed);
        const Trip_Cut cut = passes && selected ? Cut_Trip_Rows(ad, layer, v, e, start, end) : Trip_Cut{};
        if (cut.Any) {
            for (int32_t j = cut.First; j <= cut.Last; ++j) {
                Trip_Segment s;
                s.Row = j;
                const bool first = j == cut.First, last = j == cut.Last;
                s.Start_Mark = first;
                s.End_Mark = last;
                // A subject entering on a move left its first row before the period, so that row's
                // stay is not shown. All rows but the last move on; the last does so only when
                // leaving.
                const bool stay = !(first && cut.Entering);
                const bool move = last ? cut.Leaving : true;
                if (stay) {
                    s.Stay_Shown = b.Stay(j, true, s.Stay);
                    Device_Point g[2];
                    if (s.Stay_Shown && (o.Ground_Mark || o.Drop_Line) && b.Stay(j, false, g)) s.Ground_Stay = g[0];
                }
                // Keeps Move from joining a subject's last row to the first row of the next
                // subject.
                if (move && j + 1 < e) {
                    s.Move_Shown = b.Move(j, true, s.Move);
                    if (s.Move_Shown && o.Ground_Line) b.Move(j, false, s.Ground_Move);
                }
                // Added even when a stay or move could not be built, so users of the list must
                // test the Shown flags before they read the points.
                segs.push_back(s);
            }
        }
        b.New_Subject();
        pass.Progress->Set(e - 1);
        v = e;
    }
    pass.Progress->Hide();
    return segs;
}

void Draw_Trip_Lines(Map_Draw_Pass& pass, int32_t layer, int32_t dataset) {
    const TripStyle_Setting& t = pass.Style.Trip_Style;
    const bool view_3d = pass.Ctx.View_3D.On == -1;
    Draw_Trip_Segments(pass, layer, dataset, [&](const Trip_Segment& s) {
        // Stays appear only in the cube, where they have a length.
        if (view_3d && s.Stay_Shown) Draw_Trip_Segment(pass, s.Stay, t.Stay_Line);
        if (s.Move_Shown) Draw_Trip_Segment(pass, s.Move, t.Move_Line);
    });
}

void Draw_Trip_Set(Map_Draw_Pass& pass, int32_t layer, int32_t dataset) {
    const TripDataSet* ds = Trip_Of(pass.Attr, layer, dataset);
    if (!ds) return;
    // The dummy objects are drawn before the trips and so lie beneath them, whichever graph mode
    // follows.
    Draw_Dummy_Objects(pass, layer, true, true);
    switch (ds->Graph_Mode) {
    case Trip_Graph::Blank_Map: Draw_Trip_Lines(pass, layer, dataset); break;
    case Trip_Graph::Definition_Items: Draw_Trip_By_Subject_Class(pass, layer, *ds, dataset); break;
    case Trip_Graph::Layer_Items: Draw_Trip_By_Item_Class(pass, layer, *ds, dataset); break;
    default: break;
    }
}

int32_t Get_Trip_Subjects(const Attribute_Data& ad, int32_t layer, std::vector<std::string>& names) {
    names.clear();
    const int32_t n = ad.Layers[layer].Object_Num;
    for (int32_t r = 0; r < n; ++r) {
        std::string s = Get_Object_MainName(ad, r, layer);
        // Compares with the last name only, so the rows A, A, B, A give three names, the same
        // grouping as in Make_Trip_Segments. The test for row 0 keeps back() from an empty list.
        if (r == 0 || s != names.back()) names.push_back(std::move(s));
    }
    return static_cast<int32_t>(names.size());
}

std::string Trip_Time_Label(double time, double span) {
    int32_t y = 0, mo = 0, d = 0, h = 0, mi = 0;
    // A time that cannot be split gives an empty label.
    if (!Split_DateTime(time, y, mo, d, h, mi)) return std::string();
    std::string s = std::to_string(y) + "年" + std::to_string(mo) + "月";
    // The span decides how fine the label is: 400 shows year and month, 30 adds the day, 0.5 the
    // hour and minute too. Both labels of a cube get the same span and so have the same parts.
    if (span <= 365) s += std::to_string(d) + "日";
    if (span <= 1) s += std::to_string(h) + "時" + std::to_string(mi) + "分";
    return s;
}
