// The legends of a drawing: what every legend drawer reads (the pass, the
// text measuring, working copies of the legend font and of the
// missing-value settings) and what it gives back (the legend's size, its
// background box and its shapes at device positions).
//
// A drawer follows one convention: it gets the legend's top-left corner
// (X, Y), the height r and width w of the title above it (0 without a
// title), and for data legends the unit text, the layer and the item; its
// content starts at Y + r.  It measures the whole legend first, then lays
// out its content; the dispatcher tests the box against the view, draws
// the background box, the content and the title, and records the size.
// No drawer returns a layout for a legend it does not have.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "accessories/accessory_shapes.h"
#include "accessories/text_measure.h"
#include "draw/map_pass.h"

struct Legend_Env {
    Legend_Env(Map_Draw_Pass& pass, Text_Measure& measure);

    Map_Draw_Pass& Pass;
    Text_Measure& Measure;
    Font_Info Font;                 // working copy of the legend font
    MissingLegend_Setting Missing;  // working copy: isoline legends hide the missing entry
    // What a Draw_X_Legend does with the layout it makes: add the title
    // (when there is one, at Title_X, Title_Y), then, with Paint, draw the
    // legend and, for an entry (Entry >= 0), record its size.
    bool Paint = true;
    int32_t Entry = -1;
    // The tallest a legend may be (its margin included) to stand inside the
    // canvas with the gap Place_Default_Accessories keeps, or the column
    // height that placing chose for the entry: a class legend that is
    // taller is laid out in columns.
    double Max_Height = 0;
    std::string Title;
    double Title_X = 0, Title_Y = 0;

    const Draw_Context& Ctx() const { return Pass.Ctx; }
    const Style_Presets& Styles() const { return Context_Styles(Pass.Ctx); }
    const Attribute_Data& Attr() const { return Pass.Attr; }
    const LegendStyle_Setting& Style() const { return Pass.Style.Legend_Style; }
    int16_t Comma() const { return Pass.Style.Comma_Flag; }
    // Size_to_Pixel and Get_Circle_Radius of the view.
    double Px(double percent) const;
    double Radius(double percent, double value, double maximum) const;
    // The legend's text unit fh.
    double Fh() const { return Px(Font.Size); }
    double Width(const std::string& text) { return Width(text, Font); }
    double Height(const std::string& text) { return Height(text, Font); }
    double Width(const std::string& text, const Font_Info& font);
    double Height(const std::string& text, const Font_Info& font);
    // The item has missing values and they are shown.
    bool Missing_Entry(int32_t item, int32_t layer) const;
};

struct Legend_Layout {
    double X = 0, Y = 0;  // top-left corner in device pixels
    double W = 0, H = 0;  // the measured legend: visibility test and background box
    // The size the drawer hands back when it differs from the measured one
    // (graph legends widen it after drawing); negative: W and H.
    double Out_W = -1, Out_H = -1;
    double Margin = 0;  // of the background box on every side
    Line_Pattern Frame;
    Tile_Pattern Background;
    Shape_List Shapes;  // the content, then the title

    double Result_W() const { return Out_W < 0 ? W : Out_W; }
    double Result_H() const { return Out_H < 0 ? H : Out_H; }
};

// A layout at (x, y) with the title size (r, w) passed in, the legend
// style's frame and background and the margin Size_to_Pixel(1).
Legend_Layout Start_Layout(const Legend_Env& env, double x, double y);

// Formats the value (grouped by the legend comma setting), appends the unit
// when unit_flag is 0, adds the text at (x, y), left and top aligned in the
// legend font, when draw is set, and returns the text's width.
double Draw_Legend_Value_Label(Legend_Env& env, Shape_List& shapes, double x, double y, double value,
                               const std::string& unit, int unit_flag, bool draw);

// ---- the drawers ---------------------------------------------------------------
// Each legend kind has its drawer Draw_X_Legend: it lays the legend out with
// Layout_X_Legend (the layout half, which draws nothing), adds the title and
// draws it (Finish_Legend).  It returns the layout, or nullopt when there is
// no such legend or, painting, its box lies wholly outside the view.
//
// r and w: the title's height and width.  fill_kind 0 paint, 1 hatch.
std::optional<Legend_Layout> Layout_Area_Legend(Legend_Env& env, double x, double y, double r, double w,
                                                const std::string& unit, int32_t layer, int32_t item, int fill_kind);
std::optional<Legend_Layout> Layout_LineLayer_Paint_Legend(Legend_Env& env, double x, double y, double r, double w,
                                                           const std::string& unit, int32_t layer, int32_t item);
// The lines legend of the item's classes drawn with the given line patterns
// (one per class; empty: the classes' own patterns).
std::optional<Legend_Layout> Layout_Lines_Legend(Legend_Env& env, double x, double y, double r, double w,
                                                 const std::string& unit, int32_t layer, int32_t item,
                                                 const std::vector<Line_Pattern>& lines = {});
std::optional<Legend_Layout> Layout_Symbol_Size_Legend(Legend_Env& env, double x, double y, double r, double w,
                                                       const std::string& unit, int32_t layer, int32_t item);
std::optional<Legend_Layout> Layout_Symbol_Count_Legend(Legend_Env& env, double x, double y, double r, double w,
                                                        const std::string& unit, int32_t layer, int32_t item);
std::optional<Legend_Layout> Layout_Class_Symbol_Legend(Legend_Env& env, double x, double y, double r, double w,
                                                        const std::string& unit, int32_t layer, int32_t item);
std::optional<Legend_Layout> Layout_LineKind_Legend(Legend_Env& env, double x, double y);
std::optional<Legend_Layout> Layout_Dummy_Point_Legend(Legend_Env& env, double x, double y);
// dataset: the graph dataset within the layer.
std::optional<Legend_Layout> Layout_Line_Bar_Legend(Legend_Env& env, double x, double y, int32_t layer,
                                                    int32_t dataset);
std::optional<Legend_Layout> Layout_Pie_Band_Legend(Legend_Env& env, double x, double y, int32_t layer,
                                                    int32_t dataset);
std::optional<Legend_Layout> Layout_Pie_Sample_Legend(Legend_Env& env, double x, double y, int32_t layer,
                                                      int32_t dataset);

// ---- the drawers of the kinds (lay out, add the title, draw) -----------------
// Adds env's title to the layout and, with env.Paint, draws it: nothing
// when its box lies wholly outside the view, else the background box and
// the shapes, and a screen drawing records the size (map units) of the
// entry env.Entry.
std::optional<Legend_Layout> Finish_Legend(Legend_Env& env, std::optional<Legend_Layout> layout);

// The drawer of one legend kind: its layout half, then Finish_Legend; it
// takes the arguments of the layout half.
template <auto Layout> struct Legend_Drawer {
    template <class... Args> std::optional<Legend_Layout> operator()(Legend_Env& env, Args&&... args) const {
        return Finish_Legend(env, Layout(env, std::forward<Args>(args)...));
    }
};
inline constexpr Legend_Drawer<&Layout_Area_Legend> Draw_Area_Legend{};
inline constexpr Legend_Drawer<&Layout_LineLayer_Paint_Legend> Draw_LineLayer_Paint_Legend{};
inline constexpr Legend_Drawer<&Layout_Lines_Legend> Draw_Lines_Legend{};
inline constexpr Legend_Drawer<&Layout_Symbol_Size_Legend> Draw_Symbol_Size_Legend{};
inline constexpr Legend_Drawer<&Layout_Symbol_Count_Legend> Draw_Symbol_Count_Legend{};
inline constexpr Legend_Drawer<&Layout_Class_Symbol_Legend> Draw_Class_Symbol_Legend{};
inline constexpr Legend_Drawer<&Layout_LineKind_Legend> Draw_LineKind_Legend{};
inline constexpr Legend_Drawer<&Layout_Dummy_Point_Legend> Draw_Dummy_Point_Legend{};
inline constexpr Legend_Drawer<&Layout_Line_Bar_Legend> Draw_Line_Bar_Legend{};
inline constexpr Legend_Drawer<&Layout_Pie_Band_Legend> Draw_Pie_Band_Legend{};
inline constexpr Legend_Drawer<&Layout_Pie_Sample_Legend> Draw_Pie_Sample_Legend{};

// The five sample values of the item's symbol-size settings, largest first,
// and how many of them from the first are above 0.
int32_t Get_Legend_Sample_Values(const Attribute_Data& ad, int32_t layer, int32_t item, std::vector<double>& values);

// The nested circles of a size scale standing on one base line with their
// values on the right, at (x, y): values largest first (those <= 0 are
// left out), radius of a value Get_Circle_Radius(size, value, maximum).
// Sets height and width of the block measured from (x, y); the shapes are
// added when draw is set.
void Size_Circle_Scale(Legend_Env& env, Shape_List& shapes, double x, double y, double maximum,
                       const std::vector<double>& values, const std::string& unit, double size,
                       const Line_Pattern& outline, const Tile_Pattern& fill, double& height, double& width, bool draw);

// ---- the dispatcher ------------------------------------------------------------
// The legend of entry index of pass.Record.Legend_Settings at its place in
// pass.Legend_Positions, title included; nullopt when the entry has no
// legend (hidden legends, modes without one, a graph dataset that is not
// there).
std::optional<Legend_Layout> Layout_Legend(Legend_Env& env, int32_t index);
// Draws the legend when its box is not wholly outside the view; a screen
// drawing records its size (map units) in the entry.  True when drawn.
bool Draw_Legend(Map_Draw_Pass& pass, Text_Measure& measure, int32_t index);

// The legend's box on the canvas: the measured legend with its margin,
// widened to every shape of it (a text measured line by line with env's
// text measuring, a mark by its radius).
struct Legend_Box {
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};
Legend_Box Get_Legend_Box(Legend_Env& env, const Legend_Layout& l);

// The gap legends keep from the canvas's edges, each other and the other
// accessories.
double Legend_Gap(const Legend_Env& env);
double Accessory_Gap(const Draw_Context& c);

// On a screen drawing, before the accessories are drawn, those still at
// their default places are given places inside the canvas (less the gap)
// where none covers another: the title, then the scale bar (each moved the
// least way, up or down before aside, off the compass, the accessories the
// user put and those placed before it, and off the map's objects where
// there is room), then the legends (pass.Legend_Default_Places), stacked
// in the order of the entries one below the other with a gap, the first
// where its default place puts it, a legend that does not fit below the
// one before it starting a new column to the left.  A column moves the
// least way off all those and the map; where the canvas has no such place
// for it, it is laid out no taller than a free span (a class legend in more
// columns, fewer legends a column), and only where no height finds one
// does it cover the map, and failing that another accessory.  What is
// wider (taller) than the canvas stands at its left (top) edge, its start
// seen; a title is first wrapped to the canvas's width.  The places
// are written back (pass.Legend_Positions, pass.Accessory_Places: map
// points or fractions of the view, as the accessories are kept), the
// column height in each legend's entry.  What the user put stays there.
void Place_Default_Accessories(Map_Draw_Pass& pass, Text_Measure& measure);
