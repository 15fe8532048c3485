/*
 * Carries out the choices made for one data item in one mode: it maps modes to panel pages and
 * options, changes the class division, colours, marks and lines, and reorders categories or
 * derives a new category item. The functions change the records in place, found by layer and item
 * number or given as a Data_Item. An item's classes are a run in the shared ad.Classes, Class_Num
 * long from First_Class on. Reordering categories has two halves that must stay together: the
 * class records move, and the objects' stored values are renumbered to match.
 */
#include "mainwindow/solo_mode.h"

#include <algorithm>
#include <cmath>

#include "attrdata/accessors.h"
#include "attrdata/class_division.h"
#include "attrdata/layer_rows.h"
#include "attrdata/mode_styles.h"
#include "common/numbers.h"
#include "common/sorting_search.h"

namespace {

// The item's classes as one run.
Class_Data* Classes_Of(Attribute_Data& ad, const Data_Item& it) { return ad.Classes.data() + it.First_Class; }

}  // namespace

// ---- modes ------------------------------------------------------------------------------

namespace {

// These numbers are also the order of the flags from Solo_Pages_Available and the `tab` values
// Solo_Tab_Mode compares with.
constexpr int32_t Panel_Class_Page = 0, Panel_Symbol_Page = 1, Panel_Isoline_Page = 2;

// Gives -1 when the mode belongs to another page, which Solo_Tab_Mode takes as the sign to change
// the mode.
int32_t Option_On_Page(Solo_Mode mode, int32_t page) {
    const Solo_Mode_Row& r = Solo_Mode_Of(mode);
    return r.Panel_Page == page ? r.Panel_Option : -1;
}

// A negative option skips the lookup and an unlisted one finds no row; both give `otherwise`.
Solo_Mode Mode_At_Option(int32_t page, int32_t option, Solo_Mode otherwise) {
    const Solo_Mode_Row* r = option >= 0 ? Solo_Mode_At_Panel(page, option) : nullptr;
    return r ? r->Mode : otherwise;
}

}  // namespace

// A mode whose row has a negative page, so no page of its own, is shown on the class page.
int32_t Solo_Page_Of_Mode(Solo_Mode mode) { return std::max<int32_t>(Solo_Mode_Of(mode).Panel_Page, Panel_Class_Page); }

// The symbol page is available for either symbol size or symbol count; the other symbol modes are
// not asked for.
std::array<bool, 3> Solo_Pages_Available(const std::string& e) {
    return {Mode_Allowed(e, Solo_Mode::Paint),
            Mode_Allowed(e, Solo_Mode::Symbol_Size) || Mode_Allowed(e, Solo_Mode::Symbol_Count),
            Mode_Allowed(e, Solo_Mode::Isoline)};
}

Solo_Mode Class_Option_Mode(int32_t option) { return Mode_At_Option(Panel_Class_Page, option, Solo_Mode::Paint); }

int32_t Class_Option_Of_Mode(Solo_Mode mode) { return Option_On_Page(mode, Panel_Class_Page); }

Solo_Mode Symbol_Option_Mode(int32_t option) {
    return Mode_At_Option(Panel_Symbol_Page, option, Solo_Mode::Symbol_Size);
}

int32_t Symbol_Option_Of_Mode(Solo_Mode mode) { return Option_On_Page(mode, Panel_Symbol_Page); }

// Keeps the mode when it already belongs to the chosen tab, otherwise changes to the tab's first
// option: from the isoline mode, tab 0 gives the mode of class option 0. The isoline page has no
// options, hence its -1. Any tab number other than 1 and 2 is taken as the class page.
Solo_Tab_Choice Solo_Tab_Mode(int32_t tab, Solo_Mode mode) {
    if (tab == Panel_Symbol_Page) {
        const int32_t o = Symbol_Option_Of_Mode(mode);
        return o < 0 ? Solo_Tab_Choice{Symbol_Option_Mode(0), 0} : Solo_Tab_Choice{mode, o};
    }
    if (tab == Panel_Isoline_Page) return {Solo_Mode::Isoline, -1};
    const int32_t o = Class_Option_Of_Mode(mode);
    return o < 0 ? Solo_Tab_Choice{Class_Option_Mode(0), 0} : Solo_Tab_Choice{mode, o};
}

// ---- class method and count ------------------------------------------------------------

bool Change_Class_Method(Attribute_Data& ad, int32_t layer, int32_t item, int32_t method,
                         const std::vector<float>& row_areas) {
    // Refused before anything is changed: this method divides by the objects' areas, which only a
    // layer of area shape has.
    if (method == Class_Area_Quantile && ad.Layers[static_cast<size_t>(layer)].Shape != Layer_Area) return false;
    // The method is stored first, because Set_Class_Division is not given it and has to find it in
    // the item.
    Get_Item_Ref(ad, item, layer).Class_Method = method;
    Set_Class_Division(ad, item, layer, row_areas);
    return true;
}

bool Change_Class_Number(Attribute_Data& ad, const Style_Presets& styles, int32_t layer, int32_t item, int32_t n,
                         const std::vector<float>& row_areas) {
    const Data_Item& before = Get_Item_Ref(ad, item, layer);
    if (before.Data_Type != Data_Numeric || n < 1) return false;
    // Copied before Set_Class_Number changes the item that `before` refers to; the old count is
    // needed below to tell kept classes from new ones.
    const int32_t old = before.Class_Num;
    Set_Class_Number(ad, item, layer, n);
    const Data_Item& it = Get_Item_Ref(ad, item, layer);
    // Under colour set 2 each class has a colour picked by itself, which a new gradation would
    // overwrite.
    if (it.Settings.Paint_Settings.Color_Set != 2) Set_Class_Color_Gradation(ad, item, layer);
    Init_Class_Style(ad, styles, item, layer, std::max(old - 1, 0));
    switch (it.Class_Method) {
    case Class_Free:
        // From 5 classes to 7 this clears indexes 4, 5 and 6: the former last class is now an
        // inner one and needs a bound, while the bounds before it stay as entered. With fewer
        // classes than before the loop does not run.
        for (int32_t k = std::max(old - 1, 0); k < n; ++k) Classes_Of(ad, it)[k].Lower_Value = 0;
        break;
    case Class_Std_Dev: break;
    // The remaining methods compute their bounds, so a new count needs a new division.
    default: Set_Class_Division(ad, item, layer, row_areas);
    }
    return true;
}

// ---- paint colours ----------------------------------------------------------------------

void Change_Color_Set(Attribute_Data& ad, int32_t layer, int32_t item, int16_t method) {
    Data_Item& it = Get_Item_Ref(ad, item, layer);
    it.Settings.Paint_Settings.Color_Set = method;
    // Method 2 leaves the class colours as they are, so picking single colours starts from the
    // gradation last shown.
    if (method != 2) Set_Class_Color_Gradation(ad, item, layer);
}

// Method 0 blends between the two ends, so only these can be set: with 5 classes, boxes 0 and 4.
// The other methods accept any box of the item.
bool Paint_Box_Settable(int16_t method, int32_t i, int32_t n) {
    if (i < 0 || i >= n) return false;
    return method != 0 || i == 0 || i == n - 1;
}

// Sets the colour of box i and recolours the other boxes as the method requires. The caller keeps
// `anchor` between calls: it is the inner box last set under method 3, or -1 when there is none.
// The other methods neither read nor change it.
bool Set_Paint_Color(Attribute_Data& ad, int32_t layer, int32_t item, int32_t i, int32_t c, int16_t& anchor) {
    Data_Item& it = Get_Item_Ref(ad, item, layer);
    Paint_Setting& ps = it.Settings.Paint_Settings;
    const int32_t n = it.Class_Num;
    if (!Paint_Box_Settable(ps.Color_Set, i, n)) return false;
    // With a single class box 0 is both first and last: method 2 then sets both end colours, the
    // other methods the start colour only.
    const bool first = i == 0, last = i == n - 1;
    switch (ps.Color_Set) {
    case 2:
        Classes_Of(ad, it)[i].Color = c;
        if (first) ps.Start_Color = c;
        if (last) ps.End_Color = c;
        break;
    case 3:
        if (first || last) {
            (first ? ps.Start_Color : ps.End_Color) = c;
            // A new end colour rebuilds the whole gradation and so drops the inner picks made
            // before; the anchor is reset with them.
            Set_Class_Color_Gradation(ad, item, layer);
            anchor = -1;
        } else if (anchor < 0) {
            // Stored before the split, which gets no colour argument. With 7 classes and no
            // anchor, setting box 3 splits the gradation there and makes 3 the anchor.
            ps.Middle_Color = c;
            Set_Class_Color_Split(ad, item, layer, i);
            anchor = static_cast<int16_t>(i);
        } else {
            // Continuing that example, setting box 5 passes 5 with the old anchor 3, and 5 becomes
            // the anchor. The colour goes in as an argument here, so Middle_Color can follow
            // afterwards.
            Set_Class_Color_Anchor(ad, item, layer, i, anchor, c);
            anchor = static_cast<int16_t>(i);
            Get_Item_Ref(ad, item, layer).Settings.Paint_Settings.Middle_Color = c;
        }
        break;
    default:  // two- and three-colour gradation
        if (first || last) {
            (first ? ps.Start_Color : ps.End_Color) = c;
            Set_Class_Color_Gradation(ad, item, layer);
        } else {
            ps.Middle_Color = c;
            Set_Class_Color_Split(ad, item, layer, i);
        }
    }
    return true;
}

// ---- style buttons ------------------------------------------------------------------------

namespace {

// Calls f with each class, its index and the class count. The pointer to the run is taken once, so
// f must not add or remove classes.
template <class F> void Each_Class(Attribute_Data& ad, int32_t layer, int32_t item, F f) {
    const Data_Item& it = Get_Item_Ref(ad, item, layer);
    Class_Data* c = Classes_Of(ad, it);
    for (int32_t i = 0; i < it.Class_Num; ++i) f(c[i], i, it.Class_Num);
}

}  // namespace

// Set_LinePattern_Color returns the changed pattern, which therefore has to be assigned back. The
// hatch kind is left alone.
void Copy_Paint_To_Hatch(Attribute_Data& ad, int32_t layer, int32_t item) {
    Each_Class(ad, layer, item,
               [](Class_Data& c, int32_t, int32_t) { c.Tile.Line = Set_LinePattern_Color(c.Tile.Line, c.Color); });
}

void Set_Hatch_Solid(Attribute_Data& ad, int32_t layer, int32_t item) {
    Each_Class(ad, layer, item, [](Class_Data& c, int32_t, int32_t) { c.Tile.Kind = 8; });
}

void Copy_Paint_To_Mark(Attribute_Data& ad, int32_t layer, int32_t item) {
    Each_Class(ad, layer, item, [](Class_Data& c, int32_t, int32_t) {
        // The colour goes into both the fill and the font, without asking which of the two the
        // mark's kind uses.
        c.Mark.Fill.Line.Main.Color = c.Color;
        c.Mark.Font.Color = c.Color;
    });
}

void Set_Default_Hatches(Attribute_Data& ad, const Style_Presets& styles, int32_t layer, int32_t item) {
    Each_Class(ad, layer, item, [&styles](Class_Data& c, int32_t i, int32_t n) {
        // The table's row is the class and its column the class count less one: 4 classes take
        // rows 0 to 3 of column 3. With 12 classes the first nine use the nine-class column, and
        // the last three get the default tile with kind 7.
        const int32_t k = std::clamp(n, 0, 9);
        if (i <= 8 && k >= 1) {
            c.Tile = styles.Default_Hatch_Table[static_cast<size_t>(i)][static_cast<size_t>(k - 1)];
        } else {
            c.Tile = styles.Default_Tile_Pattern;
            c.Tile.Kind = 7;
        }
    });
}

void Set_Hatch_Color(Attribute_Data& ad, int32_t layer, int32_t item, int32_t colour) {
    Each_Class(ad, layer, item,
               [colour](Class_Data& c, int32_t, int32_t) { c.Tile.Line = Set_LinePattern_Color(c.Tile.Line, colour); });
}

void Set_Same_Mark(Attribute_Data& ad, int32_t layer, int32_t item, const Mark_Info& mark) {
    Each_Class(ad, layer, item, [&mark](Class_Data& c, int32_t, int32_t) { c.Mark = mark; });
}

void Set_Line_Color(Attribute_Data& ad, int32_t layer, int32_t item, int32_t colour) {
    Each_Class(ad, layer, item,
               [colour](Class_Data& c, int32_t, int32_t) { c.Line = Set_LinePattern_Color(c.Line, colour); });
}

void Copy_Paint_To_Lines(Attribute_Data& ad, int32_t layer, int32_t item) {
    Each_Class(ad, layer, item,
               [](Class_Data& c, int32_t, int32_t) { c.Line = Set_LinePattern_Color(c.Line, c.Color); });
}

// Spreads the widths evenly between the first class and the last drawn one; the widths of these
// two stay as they are.
void Set_Line_Widths(Attribute_Data& ad, int32_t layer, int32_t item) {
    const Data_Item& it = Get_Item_Ref(ad, item, layer);
    const int32_t n = it.Class_Num;
    if (n < 1) return;
    Class_Data* c = Classes_Of(ad, it);
    // A last class with line style -1 is not drawn, so the class before it becomes the far end.
    const int32_t b = c[n - 1].Line.Main.Style == -1 ? n - 2 : n - 1;
    if (b <= 0) return;  // no class between the first and the last drawn one
    const float top = c[0].Line.Main.Width;
    const float step = (top - c[b].Line.Main.Width) / static_cast<float>(b);
    // With width 9 at class 0 and 1 at class 4 the step is 2, and classes 1 to 3 get 7, 5 and 3.
    for (int32_t i = 1; i < b; ++i) c[i].Line = Set_LinePattern_Width(c[i].Line, top - step * static_cast<float>(i));
}

// ---- symbols and isolines ------------------------------------------------------------------

void Change_Size_Max_Mode(Data_Item& it, int16_t mode) {
    MarkSize_Setting& s = it.Settings.Size_Settings;
    s.Max_Value_Mode = mode;
    // Mode 0 takes the maximum from the data as the larger absolute value: a range of -80 to 50
    // gives 80. Another mode leaves Max_Value as it stands.
    if (mode == 0) s.Max_Value = std::max(std::fabs(it.Max_Value), std::fabs(it.Min_Value));
}

// Modes other than symbol count and rotation get the mark of the size settings. The result refers
// into the item, so a change made through the other overload goes straight into its settings.
const Mark_Info& Symbol_Mark(const Data_Item& it, Solo_Mode mode) {
    const Mode_Settings& m = it.Settings;
    return mode == Solo_Mode::Symbol_Count      ? m.Count_Settings.Mark
           : mode == Solo_Mode::Symbol_Rotation ? m.Turn_Settings.Mark
                                                : m.Size_Settings.Mark;
}
Mark_Info& Symbol_Mark(Data_Item& it, Solo_Mode mode) {
    // The const_cast is allowed because the item passed to this overload is not const; the choice
    // by mode stays in one place.
    return const_cast<Mark_Info&>(Symbol_Mark(static_cast<const Data_Item&>(it), mode));
}

// Symbol rotation has no fill for negative values and gives nullptr, so callers have to test the
// result. Otherwise the pointer leads into the item.
Tile_Pattern* Negative_Fill(Data_Item& it, Solo_Mode mode) {
    if (mode == Solo_Mode::Symbol_Count) return &it.Settings.Count_Settings.Negative_Tile;
    if (mode == Solo_Mode::Symbol_Rotation) return nullptr;
    return &it.Settings.Size_Settings.Negative_Tile;
}

// Asks for the mode as well as for negative data, because Negative_Fill also returns a tile in
// modes where none is shown.
bool Negative_Fill_Shown(const Data_Item& it, Solo_Mode mode) {
    return (mode == Solo_Mode::Symbol_Size || mode == Solo_Mode::Symbol_Count) && it.Min_Value < 0;
}

bool Negative_Fill_By_Colour(const Data_Item& it, Solo_Mode mode) { return Symbol_Mark(it, mode).Kind != 0; }

// To be called once the new mark is in the item, as its kind is read from there. A kind other than
// 0 turns the negative fill to kind 8, in step with Negative_Fill_By_Colour.
void Symbol_Mark_Chosen(Data_Item& it, Solo_Mode mode, bool negative_shown) {
    Tile_Pattern* fill = Negative_Fill(it, mode);
    if (negative_shown && fill && Symbol_Mark(it, mode).Kind != 0) fill->Kind = 8;
}

void Set_Negative_Colour(Tile_Pattern& fill, int32_t colour) {
    fill.Kind = 8;
    fill.Line.Main.Color = colour;
}

std::vector<std::string> Line_Shape_Size_Items() {
    std::vector<std::string> items;
    // Half steps from 0.5 to 5, then whole numbers from 6 to 20, 25 items in all. Multiples of 0.5
    // are exact in binary, so no rounding digits appear in the texts.
    for (int k = 1; k <= 10; ++k) items.push_back(General_Number_Text(k * 0.5));
    for (int k = 6; k <= 20; ++k) items.push_back(std::to_string(k));
    return items;
}

// Line shapes have no size field of their own: the size is kept in the font size of the
// size-symbol mark, where Line_Shape_Size_Text reads it.
void Set_Line_Shape_Size(Data_Item& it, const std::string& text) {
    it.Settings.Size_Settings.Mark.Font.Size = static_cast<float>(Lenient_Number_Value(text));
}

std::string Line_Shape_Size_Text(const Data_Item& it) {
    return General_Number_Text(it.Settings.Size_Settings.Mark.Font.Size);
}

void Set_Line_Shape_Colour(Data_Item& it, int32_t colour) {
    it.Settings.Size_Settings.Mark.Fill.Line.Main.Color = colour;
}

void Set_Negative_Line_Colour(Data_Item& it, int32_t colour) {
    it.Settings.Size_Settings.Negative_Tile.Line.Main.Color = colour;
}

void Class_Bounds_To_Isolines(Attribute_Data& ad, int32_t layer, int32_t item) {
    Data_Item& it = Get_Item_Ref(ad, item, layer);
    Contour_Setting& cs = it.Settings.Contour_Settings;
    // The last class has no lower bound to draw, so n classes give n - 1 values, at most ten. With
    // 5 classes k is 3: slots 0 to 3 take the bounds of classes 3, 2, 1 and 0, and the rest are
    // emptied. With one class k is -1 and all slots are emptied.
    const int32_t k = std::min(it.Class_Num - 2, 9);
    for (int32_t j = 0; j < 10; ++j) {
        cs.Single_Value[static_cast<size_t>(j)] =
            j <= k ? Data_Variant(ad.Classes[static_cast<size_t>(it.First_Class + k - j)].Lower_Value) : Data_Variant{};
        cs.Single_Value_Type[static_cast<size_t>(j)] = 0;
    }
}

// ---- categories -----------------------------------------------------------------------------

const std::array<const char*, 6> Category_Sort_Names = {
    "オブジェクトの少ない順", "オブジェクトの多い順", "数字順(0 to 9)",
    "数字順(9 to 0)",         "文字コード順(A to Z)", "文字コード順(Z to A)",
};

// Rewrites the objects' values after the categories changed places: new_number[v] is the new
// number of old category v. Each row is read and written once, so exchanged numbers are not mapped
// twice. The class records are the caller's part.
void Renumber_Category_Values(Attribute_Data& ad, int32_t layer, int32_t item, const std::vector<int32_t>& new_number) {
    const int32_t rows = ad.Layers[static_cast<size_t>(layer)].Object_Num;
    const std::vector<bool> miss = Get_Missing_Flags(ad, item, layer);
    for (int32_t r = 0; r < rows; ++r) {
        if (miss[static_cast<size_t>(r)]) continue;
        const auto v = static_cast<int32_t>(std::nearbyint(Get_Data_Value(ad, item, r, layer)));
        // A value without an entry in the table stays as it is.
        if (v >= 0 && v < static_cast<int32_t>(new_number.size()))
            Set_Data_Value(ad, static_cast<double>(new_number[static_cast<size_t>(v)]), item, r, layer);
    }
}

// `order` is an index into Category_Sort_Names. The six orders form pairs sorted by object count,
// by the name as a number and by the name as text; the odd one of each pair reads the same sort
// backwards.
void Sort_Categories(Attribute_Data& ad, int32_t layer, int32_t item, int32_t order) {
    const Data_Item& it = Get_Item_Ref(ad, item, layer);
    const int32_t n = it.Class_Num;
    if (n < 1 || order < 0 || order > 5) return;
    // A copy is needed because the classes are written back into the same run in another order.
    const std::vector<Class_Data> old(ad.Classes.begin() + it.First_Class, ad.Classes.begin() + it.First_Class + n);
    SortingSearch keys;
    if (order <= 1) {
        std::vector<int32_t> count(static_cast<size_t>(n), 0);
        // Objects without a class have a negative number and are not counted.
        for (int32_t c : Get_All_Object_Class(ad, item, layer))
            if (c >= 0 && c < n) ++count[static_cast<size_t>(c)];
        keys.AddInit(SortingSearch::Type_Long);
        for (int32_t c : count) keys.AddLong(c);
    } else if (order <= 3) {
        keys.AddInit(SortingSearch::Type_Double);
        for (const Class_Data& c : old) keys.AddDouble(Lenient_Number_Value(c.Name));
    } else {
        keys.AddInit(SortingSearch::Type_String);
        for (const Class_Data& c : old) keys.AddString(c.Name);
    }
    keys.AddEnd();
    std::vector<int32_t> new_number(static_cast<size_t>(n));
    const Data_Item snapshot = it;
    for (int32_t j = 0; j < n; ++j) {
        // Old category o goes to place j. With counts 7, 2 and 5 and order 0, o runs through 1, 2
        // and 0, so new_number becomes 2, 0, 1.
        const int32_t o = order % 2 == 0 ? keys.DataPosition(j) : keys.DataPositionRev(j);
        ad.Classes[static_cast<size_t>(snapshot.First_Class + j)] = old[static_cast<size_t>(o)];
        new_number[static_cast<size_t>(o)] = j;
    }
    Renumber_Category_Values(ad, layer, item, new_number);
}

// Takes category s out and puts it in at j, moving those between by one place. Out-of-range
// numbers and s equal to j change nothing.
void Move_Category(Attribute_Data& ad, int32_t layer, int32_t item, int32_t s, int32_t j) {
    const Data_Item& it = Get_Item_Ref(ad, item, layer);
    // Sized by the class count: the highest categories may have no objects
    // left, so the item's maximum can lie below the last row.
    const int32_t n = it.Class_Num;
    if (s < 0 || j < 0 || s >= n || j >= n || s == j) return;
    Class_Data* c = Classes_Of(ad, it);
    std::vector<int32_t> order(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k) order[static_cast<size_t>(k)] = k;
    // Kept aside, because the first step of either loop below overwrites c[s].
    Class_Data moved = c[s];
    if (j < s) {
        // Runs from s downwards so that each record is copied before it is overwritten. With 4
        // categories, moving 3 to 1 gives the new numbers 0, 2, 3, 1.
        for (int32_t k = s - 1; k >= j; --k) {
            c[k + 1] = c[k];
            ++order[static_cast<size_t>(k)];
        }
    } else {
        // The mirror case runs upwards: with 3 categories, moving 0 to 2 gives the new numbers 2,
        // 0, 1.
        for (int32_t k = s; k <= j - 1; ++k) {
            c[k] = c[k + 1];
            --order[static_cast<size_t>(k + 1)];
        }
    }
    c[j] = std::move(moved);
    order[static_cast<size_t>(s)] = j;
    Renumber_Category_Values(ad, layer, item, order);
}

// ---- category data maker ------------------------------------------------------------------

int32_t Make_Category_Item(Attribute_Data& ad, const Attribute_Env& env, int32_t layer, int32_t item) {
    // A copy, not a reference, because adding the new item can move the item records; captions and
    // classes are read before that for the same reason.
    const Data_Item src = Get_Item_Ref(ad, item, layer);
    const std::vector<std::string> captions = Get_Class_Captions(ad, item, layer, 0);
    const std::vector<int32_t> cls = Get_All_Object_Class(ad, item, layer);
    std::vector<std::string> texts;
    texts.reserve(cls.size());
    bool missing = false;
    for (int32_t c : cls) {
        // The class number as text is the new item's data. An object without a class gets empty
        // text and makes the item one with missing values.
        texts.push_back(c < 0 ? std::string() : std::to_string(c));
        missing = missing || c < 0;
    }
    if (!Add_DataItem(ad, env, layer, src.Title + "（カテゴリー）", "CAT", texts, missing)) return -1;
    const int32_t made = ad.Layers[static_cast<size_t>(layer)].Item_Num - 1;
    Data_Item& it = Get_Item_Ref(ad, made, layer);
    // Uses the First_Class copied before the item was added, which holds as long as the adding
    // leaves the source's run in its place.
    const std::vector<Class_Data> from(ad.Classes.begin() + src.First_Class,
                                       ad.Classes.begin() + src.First_Class + src.Class_Num);
    for (int32_t k = 0; k < it.Class_Num; ++k) {
        Class_Data& c = Classes_Of(ad, it)[k];
        // The class names are still the number texts made above, so the name, not k, tells the
        // source class: the class named "3" takes the caption and styles of source class 3. It has
        // to be read before the caption replaces it.
        const auto m = static_cast<int32_t>(Lenient_Number_Value(c.Name));
        if (m < 0 || m >= src.Class_Num) continue;
        const Class_Data& s = from[static_cast<size_t>(m)];
        if (static_cast<size_t>(m) < captions.size()) c.Name = captions[static_cast<size_t>(m)];
        c.Color = s.Color;
        c.Tile = s.Tile;
        c.Mark = s.Mark;
        c.Line = s.Line;
    }
    // The source's mode unless a category item cannot be drawn in it (the
    // symbol modes of numbers): then the new item keeps its own.
    if (Mode_Allowed(it.Mode_Enable, src.Mapping_Mode)) it.Mapping_Mode = src.Mapping_Mode;
    return made;
}

std::string Category_Item_Added_Text(const Attribute_Data& ad, int32_t layer, int32_t new_item) {
    // Items are numbered from 0 inside and from 1 in the message.
    return "データ項目に追加しました。" + std::to_string(new_item + 1) + ":" + Get_Item_Ref(ad, new_item, layer).Title;
}

// ---- help ----------------------------------------------------------------------------------

int32_t Mode_Help_Topic(int32_t index, Graph_Type graph_kind) {
    switch (index) {
    case 0: return 278;
    case 1: return 290;
    case 2: return 308;
    case 3: return graph_kind != Graph_Type::Share ? 304 : 302;
    case 4: return 320;
    case 5: return 316;
    case 6: return 298;
    case 7: return 388;
    default: return 0;
    }
}
