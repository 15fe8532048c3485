// The output window's settings of an old data file: legend, accessories and
// view.
#include "attrdata/old_data_reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>

#include "attrdata/accessors.h"
#include "attrdata/dataset_init.h"
#include "attrdata/mode_styles.h"
#include "common/text_encoding.h"
#include "mapdata/dates.h"
#include "mapdata/map_build.h"
#include "mapdata/map_load.h"
#include "mapdata/time_query.h"

namespace old_data {

// Sets common defaults, reads what the file's version stores and at the end fills in what it
// lacks. That last step copies Back and Frame into k and l, so it must come after they have been
// read.
void Old_Reader::Read_Legend() {
    Old_Legend& g = legend;
    g = Old_Legend{};
    g.Position_Num = 10;
    g.Positions.assign(10, Point_Data{});
    g.g = def_line, g.b = def_line;
    if (v <= 1237) {
        for (int i = 0; i < 10 && ok(); ++i) {
            const int16_t shown = I16();
            g.Positions[std::size_t(i)].X = F32(), g.Positions[std::size_t(i)].Y = F32();
            OFont f;
            f.Color = I32(), f.Size = F32(), f.Italic = I16(), f.Bold = I16(), f.Face = S(), f.Underline = I16();
            // Each of the ten records has a flag and a font, but only those of the first are kept,
            // while all ten positions are. A flag other than 0 becomes -1.
            if (i == 0) g.a = shown != 0 ? -1 : 0, g.Font = f;
        }
        g.Back = def_tile, g.Back.Kind = 7;
        g.Frame = Line_Of(0, 5);
        g.Per_Symbol = "１個あたり";
    } else if (v <= 1262) {
        g.a = I16();
        // These versions store ten X and then ten Y, while 1263 stores pairs, so the two loops
        // must not be merged.
        for (Point_Data& p : g.Positions) p.X = F32();
        for (Point_Data& p : g.Positions) p.Y = F32();
        g.Font = Font();
        if (v == 1238) {
            const int16_t back_flag = I16();
            g.Back = Tile(), g.Frame = Line();
            // The flag comes ahead of the tile in the file but must act after it, since reading
            // the tile overwrites Kind.
            if (back_flag == 0) g.Back.Kind = 7;
            g.Per_Symbol = "一個あたり";
        } else {
            g.Back = Tile(), g.Frame = Line(), g.b = Line();
            if (v >= 1244) g.c = I32();
            g.g = Line(), g.Per_Symbol = S();
            if (v >= 1250) {
                g.d = I16();
                // From 1250 to 1262 this flag lies within the legend; in 1263
                // Read_Accessory_Settings reads it.
                closing_flag = I16();
            }
            if (v >= 1259) g.Positive = S(), g.Negative = S();
        }
    } else {
        g.a = I16(), g.Position_Num = I32(), g.Font = Font(), g.Back = Tile(), g.Frame = Line();
        g.b = Line(), g.c = I32();
        g.d = I16(), g.Positive = S(), g.Negative = S(), g.g = Line(), g.Per_Symbol = S();
        g.i = I16(), g.j = I16(), g.k = Tile(), g.l = Line();
        if (!ok()) return;
        if (g.Position_Num < 1 || !Count(g.Position_Num, 8, "凡例の位置")) {
            Damage("凡例の位置の数が正しくありません。");
            return;
        }
        g.Positions.assign(std::size_t(g.Position_Num), Point_Data{});
        for (Point_Data& p : g.Positions) p.X = F32(), p.Y = F32();
    }
    if (v <= 1249) g.d = -1;
    if (v <= 1258) g.Positive = "正の値", g.Negative = "負の値";
    if (v <= 1262) g.i = g.j = 0, g.k = g.Back, g.l = g.Frame;
}

// Lines and fills get their defaults ahead of the version tests, so a file without a block keeps
// them. Files before 1237 match neither branch of block A.
void Old_Reader::Read_Accessory_Settings() {
    // block A
    block_a_line = def_line, block_a_fill1 = block_a_fill2 = def_tile;
    if (v == 1237) {
        I16(), in.Skip(12), S(), in.Skip(8);
        block_a1 = I16();
        const int16_t code = I16();
        const int16_t colour = I16();
        block_a2 = I16();
        // The one stored code yields both the code and the width of the line.
        const Old_Line_Code lc = Convert_Old_Data_LineWidth(code);
        block_a_line = Line_Of(colour, lc.Code, lc.Width);
        block_a_fill1 = Tile_Colour(I32());
        block_a_fill2 = Tile_Colour(I32());
    } else if (v >= 1238) {
        // Up to 1262 another group of fields precedes block A. It is not kept but must be read to
        // reach block_a1.
        if (v <= 1262) I16(), Font(), I16(), Tile(), Line();
        block_a1 = I16(), block_a_line = Line(), block_a2 = I16(), block_a_fill1 = Tile(), block_a_fill2 = Tile();
    }
    // missing-value legend (`miss` still holds its defaults: the settings are read once)
    if (v <= 1240) {
        miss.Fill1 = def_tile, miss.Fill1.Kind = 6;
        miss.Fill2 = Tile_Colour(Old_White);
        miss.Mark1 = def_mark, miss.Mark1.Shape = 6;
        miss.Mark2 = def_mark, miss.Mark2.Shape = 6, miss.Mark2.Fill.Line.Color = Old_White;
        miss.Font = def_font;
    } else {
        if (v >= 1259) miss.Shown = I16();
        miss.Label = S(), miss.Fill1 = Tile(), miss.Fill2 = Tile(), miss.Mark1 = Mark(), miss.Mark2 = Mark();
        miss.Text = S(), miss.Font = Font();
        if (v == 1263) miss.Label2 = S();
    }
    // the group mark
    group_mark = def_mark;
    // These versions store one mark; 1263 has a list of marks at the end of these settings
    // instead.
    if (v >= 1252 && v <= 1262) group_mark = Mark();
    // block B
    block_b_line = def_line;
    if (v >= 1258) block_b = I16(), block_b_line = Line();
    // block C
    Old_Trip_Style& c = block_c;
    c.L1 = c.L2 = def_line;
    if (v >= 1260) {
        c.L1 = Line(), c.L2 = Line(), c.Path_Height = F32(), c.Frame = I16(), c.L3 = Line(), c.Legend_Position = I32();
        c.Font = Font(), c.Start_End = I16(), c.M1 = Mark(), c.M2 = Mark(), c.Ground_Stay = I16(), c.Ground_Move = I16();
        c.M3 = Mark(), c.L4 = Line(), c.Overlap = I16(), c.Vertical = I16(), c.L5 = Line();
    }
    if (v == 1263) closing_int = I32(), closing_flag = I16();
    else closing_int = 1;
    if (v >= 1254)
        for (float& m : margins) m = F32();
    if (v == 1263) {
        const int32_t n = I32();
        if (!Count(n, 30, "オブジェクトグループの記号")) return;
        OMark first_default = def_mark;
        first_default.Fill.Density = 150;
        // The whole array gets the default first, as the file may hold fewer marks than it has
        // places. Marks beyond its size are read and dropped.
        for (OMark& m : group_marks) m = first_default;
        for (int32_t k = 0; k < n && ok(); ++k) {
            const OMark m = Mark();
            if (std::size_t(k) < group_marks.size()) group_marks[std::size_t(k)] = m;
        }
    }
}

bool Old_Reader::Read_View_Settings() {
    float a = F32(), b = F32(), c = F32(), d = F32();
    // Before 1257 the two pairs of numbers stood in the reverse order.
    if (v >= 1257) place = {a, b, c, d};
    else place = {c, d, a, b};
    const float W = float(env.Screen_Width_Twips), H = float(env.Screen_Height_Twips);
    // The negated range tests also replace NaN. Width and Height are settled first because
    // centring uses them: on a screen 15360 wide, a bad width becomes 10752 and a bad Left 7680 -
    // 5376 = 2304.
    if (!(place.Width >= 500 && place.Width <= W)) place.Width = 0.7f * W;
    if (!(place.Height >= 500 && place.Height <= H)) place.Height = 0.7f * H;
    if (!(place.Left >= 0 && place.Left <= W)) place.Left = W / 2 - place.Width / 2;
    if (!(place.Top >= 0 && place.Top <= H)) place.Top = H / 2 - place.Height / 2;
    view_flag = v == 1263 ? I16() : int16_t(0);
    for (int16_t& x : lead) x = I16();
    Read_Legend();
    // Serves files before 1238, which store the font field by field. Flags are brought to -1 or 0,
    // whatever non-zero number stands in the file.
    auto generic = [&](Old_Text_Acc& t) {
        t.Shown = I16() != 0 ? -1 : 0;
        t.X = F32(), t.Y = F32();
        t.Font.Color = I32(), t.Font.Size = F32();
        t.Font.Italic = I16() != 0 ? -1 : 0;
        t.Font.Bold = I16() != 0 ? -1 : 0;
        t.Font.Face = S();
        t.Font.Underline = I16() != 0 ? -1 : 0;
    };
    if (v >= 1238) {
        acc1.Shown = I16(), acc1.X = F32(), acc1.Y = F32(), acc1.Font = Font();
        acc2.Shown = I16(), acc2.X = F32(), acc2.Y = F32(), acc2.Font = Font(), acc2.Flag = I16(), acc2.Back = Tile();
        acc2.Frame = Line();
        compass.Shown = I16(), compass.X = F32(), compass.Y = F32(), compass.Shape = I16(), compass.Frame = Line();
        compass.Size = F32();
    } else {
        generic(acc1);
        generic(acc2);
        acc2.Flag = 0, acc2.Back = Tile_Colour(Old_White), acc2.Frame = Line_Of(0, 5);
        compass.Shown = I16() != 0 ? -1 : 0;
        compass.X = F32(), compass.Y = F32(), compass.Shape = I16();
        // Four bytes between shape and size are passed over; otherwise Size would be read from the
        // wrong place.
        in.Skip(4);
        compass.Size = F32();
        compass.Frame = def_line, compass.Frame.Width = 0.3f;
    }
    Read_Accessory_Settings();
    return ok();
}

// Replaces density codes by percentages in place, so it must run just once and after the reading:
// a second run would take the percentages for codes.
void Old_Reader::Convert_Densities() {
    auto d = [](OTile& t) { t.Density = Old_Density_Percent(t.Density); };
    for (Old_Layer& L : layers) d(L.Mark.Fill);
    for (Old_Item& i : items) d(i.Size_Mark.Fill), d(i.Count_Mark.Fill);
    for (Old_Class& c : classes) d(c.Hatch);
    for (Old_Set& s : sets) {
        for (OTile& t : s.Fills) d(t);
        d(s.B.Fill_B);
    }
    for (Old_Fig_Text& t : f_text) d(t.Back);
    for (Old_Fig_Line& l : f_line) d(l.Fill);
    for (Old_Fig_Circle& c : f_circle) d(c.Fill);
    for (Old_Fig_Point& p : f_point) d(p.Mark.Fill);
    d(miss.Fill1), d(miss.Fill2), d(miss.Mark1.Fill), d(miss.Mark2.Fill), d(acc2.Back), d(legend.Back);
    // Up to 1262 k is a copy of Back, so converting Back does not reach it.
    d(legend.k);
    d(group_mark.Fill);
    // The copy follows the conversion of group_mark, so these marks receive the percentage and
    // need no conversion of their own.
    for (OMark& m : group_marks) m = group_mark;
    // Block A of 1234-1236 files holds the default fills, whose density is
    // a code as well.
    d(block_a_fill1), d(block_a_fill2);
}

}  // namespace old_data
