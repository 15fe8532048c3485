// A layer's header and its data items of an old data file: symbols, contours,
// classes, categories and graph settings.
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

// From 1258 the file stores where the layer's lists start; before that the starts come from the
// running totals, which are raised here for objects, items and cells. run_dummies comes in by
// value, so the caller has to raise it.
bool Old_Reader::Read_Layer_Header(Old_Layer& L, int64_t& run_objects, int64_t& run_items, int64_t& run_cells,
                                   int64_t run_dummies) {
    L.Name = S();
    L.Kind = I16();
    if (v >= 1258) {
        L.Date = I32(), L.First_Cell = I32(), L.Current_Item = I32(), L.First_Item = I32(), L.Item_Num = I32();
        L.Object_Num = I32(), L.First_Object = I32(), L.First_Synthetic = I32(), L.Synthetic_Num = I32();
        L.Dummy_Num = I32(), L.First_Dummy = I32();
        I32();
        L.First_Set = I32(), L.Set_Num = I32();
        L.Mark = Mark();
    } else {
        if (v <= 1237) {
            L.Dummy_Num = I16();
            I16();
            L.Item_Num = I16();
            L.Object_Num = I32();
        } else if (v <= 1250) {
            L.Dummy_Num = I16(), L.Object_Num = I16(), L.Item_Num = I16();
            // No date is kept up to 1245. Versions 1246 to 1251 store it as a YYYYMMDD number,
            // which is converted; from 1252 the stored number is used as it is.
            if (v <= 1245) I16();
            else L.Date = YYYYMMDD_to_Date(I32());
        } else {
            L.Dummy_Num = I32(), L.Object_Num = I32(), L.Item_Num = I32();
            const int32_t d = I32();
            L.Date = v == 1251 ? YYYYMMDD_to_Date(d) : d;
            if (v >= 1255) L.First_Synthetic = I32(), L.Synthetic_Num = I32();
            if (v == 1257) L.Current_Item = I32();
        }
        if (!ok()) return false;
        if (L.Dummy_Num < 0 || L.Object_Num < 0 || L.Item_Num < 0 || L.Synthetic_Num < 0 || L.First_Synthetic < 0)
            return Damage("レイヤ" + L.Name + "の数が正しくありません。");
        // Starts are taken before the layer's own count is added: layers with 3 and 5 items start
        // at 0 and 3, and the total ends at 8. The cell count is multiplied in 64 bits, as items
        // times objects can pass the 32-bit range.
        L.First_Dummy = int32_t(run_dummies);
        L.First_Object = int32_t(run_objects);
        if (!Add_Total(run_objects, L.Object_Num, "オブジェクト")) return false;
        L.First_Item = int32_t(run_items);
        if (!Add_Total(run_items, L.Item_Num, "データ項目")) return false;
        L.First_Cell = int32_t(run_cells);
        if (!Add_Total(run_cells, int64_t(L.Item_Num) * L.Object_Num, "データ")) return false;
    }
    return ok();
}

void Old_Reader::Read_MarkSize(Old_Item& d, int32_t j) {
    if (v >= 1238) {
        d.Size_Negative = I32(), d.Size_Flag = I16(), d.Size_Full = F64();
        for (double& x : d.Size_Legend) x = F64();
        d.Size_Mark = Mark();
        if (v >= 1251) {
            d.Inner_On = I16(), d.Inner_Item = I32(), d.Inner_Mode = I16();
        } else {
            d.Inner_On = I16(), d.Inner_Item = I16(), d.Inner_Mode = I16();
        }
        return;
    }
    const int32_t fill = I32();
    d.Size_Negative = I32();
    const int32_t frame = I32();
    d.Size_Flag = I16(), d.Size_Full = F64();
    for (double& x : d.Size_Legend) x = F64();
    d.Size_Mark = Mark_1237(fill, frame, [] {});
    d.Inner_On = 0, d.Inner_Item = j, d.Inner_Mode = 0;
}

void Old_Reader::Read_MarkBlock(Old_Item& d) {
    if (v >= 1238) {
        d.Count_Negative = I32(), d.Count_Value = F64(), d.Count_A = I16(), d.Count_B = I16();
        d.Count_Mark = Mark();
        return;
    }
    const int32_t fill = I32();
    d.Count_Negative = I32();
    const int32_t frame = I32();
    d.Count_Value = F64();
    // Count_A and Count_B stand inside the old mark record, so Mark_1237 gets a callback that
    // reads them at their place.
    d.Count_Mark = Mark_1237(fill, frame, [&] { d.Count_A = I16(), d.Count_B = I16(); });
}

void Old_Reader::Read_Contour_Whole(Old_Item& d) {
    d.Contour_1 = I32(), d.Contour_Area = I16(), d.Contour_Flag = I16(), d.Contour_2 = I32();
    for (double& x : d.Lines) x = F64();
    d.Line_Style = Line();
    for (double& x : d.Index) x = F64();
    d.Index_Style = Line();
    Variant(d.Extra, d.Extra_Type);
    d.Extra_Style = Line();
    for (int k = 0; k < 10; ++k) Variant(d.Values[k], d.Value_Types[k]);
    for (OLine& l : d.Value_Styles) l = Line();
}

// From 1243 the contour settings are stored; before that 16 bytes are skipped and the settings are
// built from the item's classes and maximum, so both must be in place before this call.
void Old_Reader::Read_Contour(Old_Item& d, const Old_Layer& L) {
    if (v >= 1243) {
        Read_Contour_Whole(d);
        return;
    }
    in.Skip(16);
    d.Contour_1 = 0, d.Contour_2 = 2, d.Contour_Area = L.Kind == Layer_Area ? -1 : 0, d.Contour_Flag = 0;
    const int32_t n = d.Class_Num, c = d.First_Class;
    const bool cat = d.Kind == -1;
    const int32_t k = cat ? n - 1 : n - 2;
    auto bound = [&](int32_t i) {
        return i >= 0 && c + i < int32_t(classes.size()) ? classes[std::size_t(c + i)].Lower : 0.0;
    };
    const double s = bound(k);
    // With five classes that are not categories and lower bounds 40, 30, 20, 10 and 0, k is 3: the
    // lines start at 10 and the step is (20 - 10) / 2 = 5, with an index step of 25. A single such
    // class gives k = -1, where `bound` returns 0, and a step of 1.
    const double step = (cat || n == 1) ? 1.0 : (bound(k - 1) - s) / 2;
    d.Lines[0] = s, d.Lines[1] = step, d.Lines[2] = d.Max;
    d.Index[0] = s, d.Index[1] = 5 * step, d.Index[2] = d.Max;
    d.Line_Style = def_line;
    d.Index_Style = Line_Of(0xFF0000);  // light blue: RGB(0, 0, 255)
    d.Extra_Style = Line_Of(0x0000FF);  // light red: RGB(255, 0, 0)
}

// From 1251 on there is nothing to read here. Before that the file has ten slots per item whatever
// the class number is, so ten are read and the first n are kept.
void Old_Reader::Read_Class_Hatches(Old_Item& d) {
    if (v >= 1251) return;
    const int32_t n = d.Class_Num, c = d.First_Class;
    if (v >= 1238) {
        for (int i = 0; i < 10; ++i) {
            const OTile t = Tile();
            if (i < n) classes[std::size_t(c + i)].Hatch = t;
        }
        return;
    }
    // Up to 1237 the slots are stored by column, ten kinds, then ten colours and so on, so whole
    // columns are read before a hatch can be put together. Widths are in tenths: 5 becomes 0.5.
    int16_t kind[10], width[10], dens[10];
    int32_t colour[10];
    for (int16_t& x : kind) x = I16();
    for (int32_t& x : colour) x = I32();
    for (int16_t& x : width) x = I16();
    for (int16_t& x : dens) x = I16();
    for (int i = 0; i < std::min(n, 10); ++i) {
        OTile& t = classes[std::size_t(c + i)].Hatch;
        t.Kind = kind[i], t.Line.Color = colour[i], t.Density = dens[i], t.Line.Width = float(width[i]) * 0.1f;
        t.Back = Old_White, t.Flag = 0;
    }
}

void Old_Reader::Read_Class_Texts(Old_Item& d) {
    if (v >= 1251) return;
    const int32_t n = d.Class_Num, c = d.First_Class;
    std::array<std::string, 10> texts;
    for (std::string& t : texts) t = S();
    if (v >= 1241) {
        for (int i = 0; i < 10; ++i) {
            const OFont f = Font();
            if (i < n) classes[std::size_t(c + i)].Text = texts[i], classes[std::size_t(c + i)].Font = f;
        }
        return;
    }
    // Up to 1240 the font is only a face and a size, in columns after the texts; the 40 bytes
    // behind them are skipped to reach the next block.
    std::array<std::string, 10> faces;
    for (std::string& t : faces) t = S();
    int16_t sizes[10];
    for (int16_t& x : sizes) x = I16();
    in.Skip(40);
    for (int i = 0; i < std::min(n, 10); ++i) {
        Old_Class& k = classes[std::size_t(c + i)];
        k.Text = texts[i], k.Font.Face = faces[i], k.Font.Size = float(sizes[i]);
        k.Font.Italic = k.Font.Bold = k.Font.Underline = 0;
    }
}

void Old_Reader::Read_LineShape(Old_Item& d, int32_t layer) {
    const int32_t n = d.Class_Num, c = d.First_Class;
    if (v >= 1249) {
        d.Origin_Layer = I32(), d.Origin_Object = I32(), d.Line_Flag = I16();
        if (v <= 1250)
            for (int i = 0; i < 10; ++i) {
                const OLine l = Line();
                if (i < n) classes[std::size_t(c + i)].Line = l;
            }
        return;
    }
    // Up to 1248 no class line styles are read; they are made from the class colours, which must
    // be in place by now.
    for (int i = 0; i < std::min(n, 10); ++i) {
        Old_Class& k = classes[std::size_t(c + i)];
        k.Line = Line_Of(k.Color, 0, 1.0f);
        if ((d.Kind == 0 && i == n - 1) || (d.Kind != 0 && i == n - 2)) k.Line.Code = 5;
    }
    d.Origin_Layer = layer, d.Origin_Object = 0, d.Line_Flag = 0;
}

namespace {
// The position of the text in the tab-separated list, appended when absent.
int32_t Get_Category_Index(std::string text, std::string& list, bool& empty) {
    if (text.empty()) text = std::string(1, '\0');
    if (empty) {
        list = text;
        empty = false;
        return 0;
    }
    int32_t k = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = list.find('\t', start);
        const std::string e = list.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
        if (e == text) return k;
        ++k;
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    // With the entries A, B and C, text C returns 2 from the loop; text D is appended and gets 3.
    list += "\t" + text;
    return k;
}

// The decimal text of a value as the old writer made it: a blank before
// values of 0 and above.
std::string Old_Number_Text(double x) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", x);
    std::string t = buf;
    return x >= 0 ? " " + t : t;
}
}  // namespace

// Turns items whose unit reads CAT, in upper or lower case, into category items with values from 0
// up. Cells are found through the layer's First_Cell, so this has to happen before Run sets it to
// -1.
void Old_Reader::Convert_Category_Items(const Old_Layer& L) {
    for (int32_t j = 0; j < L.Item_Num; ++j) {
        Old_Item& d = items[std::size_t(L.First_Item + j)];
        std::string unit = d.Unit;
        for (char& ch : unit) ch = char(std::toupper(static_cast<unsigned char>(ch)));
        if (unit != "CAT") continue;
        auto cell = [&](int32_t k) -> double& {
            return cells[std::size_t(L.First_Cell) + std::size_t(j) * std::size_t(L.Object_Num) + std::size_t(k)];
        };
        if (d.Kind == -1) {
            // An item already stored as categories is counted from the other end: with Min 2 and
            // Max 5, value 5 becomes 0 and 2 becomes 3. Max may change only after the loop that
            // uses it.
            for (int32_t k = 0; k < L.Object_Num; ++k) cell(k) = d.Max - cell(k);
            d.Max = d.Max - d.Min;
        } else {
            std::string list;
            bool empty = true;
            for (int32_t k = 0; k < L.Object_Num; ++k) {
                const std::string t = Old_Number_Text(cell(k));
                // Numbers go out in order of first appearance: values 7, 3, 7 become 0, 1, 0 and
                // Max ends at 1. A layer without objects keeps its Max.
                if (k == 0) d.Max = 0;
                const int32_t idx = Get_Category_Index(t, list, empty);
                cell(k) = idx;
                d.Max = std::max(d.Max, double(idx));
            }
        }
        d.Min = 0;
        d.Range = d.Max - d.Min;
        d.Kind = -1;
    }
}

// Reads the share and value graph records in the form of the version and appends one or two sets
// to `sets`. The forms end in the same staging records, so the code after the reads needs no
// version test.
void Old_Reader::Read_Graph_Settings(Old_Layer& L) {
    Old_Graph_Record share, value;
    Old_Share a;
    Old_Value b;
    auto read_a = [&](bool form_b) {
        for (int32_t& x : share.Items) x = I16();
        if (form_b) {
            int16_t kind[12], width[12], dens[12];
            int32_t colour[12];
            for (int16_t& x : kind) x = I16();
            for (int32_t& x : colour) x = I32();
            for (int16_t& x : width) x = I16();
            for (int16_t& x : dens) x = I16();
            for (int k = 0; k < 12; ++k) {
                share.Fills[k] = Tile_Colour(colour[k]);
                share.Fills[k].Kind = kind[k], share.Fills[k].Line.Width = float(width[k]) * 0.1f;
                share.Fills[k].Density = dens[k];
            }
        } else {
            for (OTile& t : share.Fills) t = Tile_Colour(I32());
        }
        a.a = I16(), a.b = F32();
        for (double& x : a.c) x = F64();
        a.Line = Line_Of(I32());
        a.d = F32(), a.e = I16(), a.f = F64(), a.g = F64();
        share.Title = S(), share.Item_Num = I16();
        a.h = I16(), a.i = I16(), a.j = F64();
    };
    auto read_v = [&]() {
        for (int32_t& x : value.Items) x = I16();
        for (OTile& t : value.Fills) t = Tile_Colour(I32()), t.Flag = -1;
        b.a = F32(), b.Line_A = Line_Of(I32()), b.b = F32();
        for (double& x : b.c) x = F64();
        value.Title = S(), value.Item_Num = I16(), b.Flag = I16();
        const float w = F32();
        in.Skip(8);
        b.Fill_B = def_tile;
        b.Fill_B.Kind = 8, b.Fill_B.Flag = -1, b.Fill_B.Line.Color = Old_White, b.Fill_B.Line.Width = w * 0.3f;
        if (w == 0) b.Fill_B.Line.Code = 5;
        b.Line_B = def_line;
    };
    auto read_record = [&](Old_Graph_Record& r, bool share_form) {
        for (int32_t& x : r.Items) x = v >= 1251 ? I32() : I16();
        for (OTile& t : r.Fills) t = Tile();
        if (share_form) Read_Share_Block(a, &r.Title, &r.Item_Num);
        else Read_Value_Block(b, &r.Title, &r.Item_Num);
    };
    if (v <= 1235) {
        // Twelve pairs are stored and must be read through to keep the place in the stream; each
        // overwrites the one before, so the last pair stays.
        for (int k = 0; k < 12 && ok(); ++k) read_a(false), read_v();
    } else if (v <= 1237) {
        read_a(true), read_v();
    } else {
        read_record(share, true), read_record(value, false);
    }
    if (!ok()) return;
    L.First_Set = int32_t(sets.size()), L.Set_Num = 0;
    // Source 0 takes just the fills and leaves title and items at their defaults, 1 is the share
    // record and 2 the value record. A set gets both blocks a and b, whichever source it has.
    auto add = [&](int source) {
        Old_Set s;
        const Old_Graph_Record& r = source == 2 ? value : share;
        s.Fills = r.Fills;
        if (source != 0) s.Title = r.Title, s.Item_Num = r.Item_Num, s.Items = r.Items;
        s.Type = source == 2 ? 1 : 0;
        s.A = a, s.B = b;
        sets.push_back(s);
        ++L.Set_Num;
    };
    // A layer gets at least one set: two unused records give an empty one, two used records give
    // two, share first.
    if (share.Item_Num == 0 && value.Item_Num == 0) add(0);
    if (share.Item_Num != 0) add(1);
    if (value.Item_Num != 0) add(2);
}

}  // namespace old_data
