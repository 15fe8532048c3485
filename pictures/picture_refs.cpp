/*
 * Finds and rewrites the picture indices held by the loaded data through one shared traversal.
 * Walk goes through the loaded parts of Picture_Places and hands their records to the Visit
 * overloads, which descend from marks to fills, frames and fonts until they reach the index
 * fields. There the visitor's callbacks take over: the listing collects place names, the
 * renumbering rewrites each field where it is stored. Records outside the places are not reached
 * by Walk; they register through Picture_Uses_Follower in one program-wide list that Renumber_All
 * runs through.
 */
#include "pictures/picture_refs.h"

#include <functional>
#include <vector>

namespace {

// One walk over every reference serves both the listing and the
// renumbering: Place names the place whose fields follow, Ref sees each
// field, Unshown each field that holds an index without showing a picture.
struct Visitor {
    // All three callbacks must be set before a walk, even when one has nothing to do: calling an
    // empty std::function throws.
    std::function<void(const std::string&)> Place;
    std::function<void(int32_t&)> Ref;
    std::function<void(int32_t&)> Unshown;
};

// A cross part shows its picture only as a picture mark (the compact marks
// of other parts are often left blank, index 0, in stored patterns); every
// index is renumbered all the same.
void Visit(Visitor& v, Line_Pattern& p) {
    for (Cross_Part& c : p.Cross.Part) {
        // Both kinds must match. A part of kind 3 whose mark has kind 0 goes to Unshown, so the
        // listing passes over its index while a renumbering still moves it.
        if (c.Kind == 3 && c.Mark.Kind == 2)
            v.Ref(c.Mark.Picture);
        else
            v.Unshown(c.Mark.Picture);
    }
}
// The tile's own mark is a plain index field and is not descended into, which is what ends the
// chain from mark to fill to mark.
void Visit(Visitor& v, Tile_Pattern& t) {
    v.Ref(t.Mark.Picture);
    Visit(v, t.Line);
}
void Visit(Visitor& v, Font_Info& f) {
    Visit(v, f.Background);
    Visit(v, f.Frame);
}
void Visit(Visitor& v, Mark_Info& m) {
    v.Ref(m.Picture);
    Visit(v, m.Fill);
    Visit(v, m.Frame);
    Visit(v, m.Font);
}
// The comma fold visits the records from left to right, and by reference, so that a callback
// changes the stored record and not a copy.
template <class... R> void Visit_All(Visitor& v, R&... records) { (Visit(v, records), ...); }

// Guards indices built from stored counts and offsets: one outside its list ends a loop or skips a
// record instead of reading past the end.
template <class T> bool Has(const std::vector<T>& list, int32_t i) { return i >= 0 && std::size_t(i) < list.size(); }

void Walk_Figures(Visitor& v, Data_File_Output& o) {
    Figure_Lists& f = o.Figures;
    const int32_t count = o.Map_Accessory.Fig_Counts.Fig_Num;
    for (int32_t i = 0; i < count && Has(f.Fig_Index, i); ++i) {
        // The position i in the drawing order becomes the number in the caption; e.Num is the
        // index into the list of the figure's own kind.
        const Fig_Index_Item& e = f.Fig_Index[i];
        const std::string n = std::to_string(i);
        switch (e.Kind) {
        case Fig_Kind_Text:
            // This break leaves only the switch: a figure without its record is passed over and
            // the next one keeps its number.
            if (!Has(f.Fig_Text, e.Num)) break;
            v.Place("図形モード：文字／図形番号：" + n);
            Visit(v, f.Fig_Text[e.Num].Font);
            break;
        case Fig_Kind_Line:
            if (!Has(f.Fig_Line, e.Num)) break;
            v.Place("図形モード：線／図形番号：" + n);
            Visit_All(v, f.Fig_Line[e.Num].Fill_Tile, f.Fig_Line[e.Num].Line_Pat);
            break;
        case Fig_Kind_Circle:
            if (!Has(f.Fig_Circle, e.Num)) break;
            v.Place("図形モード：円／図形番号：" + n);
            Visit_All(v, f.Fig_Circle[e.Num].Center_Mark, f.Fig_Circle[e.Num].Fill_Tile, f.Fig_Circle[e.Num].Line_Pat);
            break;
        case Fig_Kind_Point:
            if (!Has(f.Fig_Point, e.Num)) break;
            v.Place("図形モード：点／図形番号：" + n);
            Visit_All(v, f.Fig_Point[e.Num].Mark, f.Fig_Point[e.Num].Caption_Font);
            break;
        case Fig_Kind_Image:
            if (!Has(f.Fig_Image, e.Num)) break;
            v.Place("図形モード：画像／図形番号：" + n);
            v.Ref(f.Fig_Image[e.Num].Picture);
            Visit(v, f.Fig_Image[e.Num].Border_Line);
            break;
        default: break;
        }
    }
}

// The data items of every type are visited: a category or string item
// keeps the symbol settings it had as a numeric item, and its references
// must follow a deletion as well.
void Walk_Item(Visitor& v, Attribute_Data& ad, Data_Item& d) {
    const std::string item = "データ項目：" + d.Title;
    Mode_Settings& s = d.Settings;
    v.Place(item + "／記号の数モード");
    Visit_All(v, s.Count_Settings.Mark, s.Count_Settings.Negative_Tile);
    v.Place(item + "／記号の大きさモード");
    Visit_All(v, s.Size_Settings.Mark, s.Size_Settings.Negative_Tile);
    // Place is called anew although the caption repeats, so an item that uses the picture in both
    // modes is listed twice.
    v.Place(item + "／記号の数モード");  // the rotation mode's mark is listed under this caption
    Visit(v, s.Turn_Settings.Mark);
    v.Place(item + "／等値線モード");
    Contour_Setting& c = s.Contour_Settings;
    Visit_All(v, c.Lines.Line, c.Lines.Emphasis_Line, c.Lines.Strong_Line);
    for (Line_Pattern& l : c.Single_Line) Visit(v, l);
    // An item's classes lie side by side in the common list: First_Class 4 and Class_Num 2 give
    // classes 4 and 5. The captions are announced per class, so two classes with the same hatch
    // picture give two hatch lines.
    for (int32_t k = 0; k < d.Class_Num; ++k) {
        const int32_t ci = d.First_Class + k;
        if (!Has(ad.Classes, ci)) break;
        Class_Data& cl = ad.Classes[ci];
        v.Place(item + "／ハッチモード");
        Visit(v, cl.Tile);
        v.Place(item + "／階級記号モード");
        Visit(v, cl.Mark);
        v.Place(item + "／線モード");
        Visit(v, cl.Line);
    }
}

void Walk_Layers(Visitor& v, Attribute_Data& ad) {
    for (int32_t L = 0; L < ad.Data_Info.Layer_Num && Has(ad.Layers, L); ++L) {
        Layer_Data& layer = ad.Layers[L];
        for (int32_t k = 0; k < layer.Item_Num; ++k)
            if (Has(ad.Data_Items, layer.First_Item + k)) Walk_Item(v, ad, ad.Data_Items[layer.First_Item + k]);
        v.Place("点オブジェクトの表示記号");
        Visit(v, layer.Object_Mark);
        for (int32_t k = 0; k < layer.Label.Num; ++k) {
            if (!Has(ad.Label_DataSets, layer.Label.First + k)) break;
            LabelDataSet& s = ad.Label_DataSets[layer.Label.First + k];
            v.Place("ラベル表示モード：データセット：" + s.Title);
            Visit_All(v, s.Mark, s.Name_Back, s.Data_Back, s.Data_Font, s.Name_Font, s.Dummy_Font, s.DummyGroup_Font,
                      s.Frame_Line);
        }
        for (int32_t k = 0; k < layer.Graph.Num; ++k) {
            if (!Has(ad.Graph_DataSets, layer.Graph.First + k)) break;
            GraphDataSet& s = ad.Graph_DataSets[layer.Graph.First + k];
            v.Place("グラフ表示モード：データセット：" + s.Title);
            Visit(v, s.Frame_Tile);
            for (Tile_Pattern& t : s.Item_Tile) Visit(v, t);
            Visit_All(v, s.Share_Line, s.Value_Line, s.Frame_Line);
        }
    }
    // These marks belong to the data set and not to a layer, so they come after the layer loop and
    // share one place.
    v.Place("オブジェクトグループの表示記号");
    for (Mark_Info& m : ad.ObjectKind_Mark) Visit(v, m);
}

void Walk_Line_Kinds(Visitor& v, Map_Data& map) {
    for (Line_Kind& k : map.LineKind_Data) {
        v.Place("線種：" + k.Name);
        for (Line_Pattern& p : k.Pattern) Visit(v, p);
    }
}

// Names no place itself: the caller has announced the screen setting, and all its parts together
// give at most one line.
void Walk_Screen_Part(Visitor& v, ScaleBar_Setting& s, Title_Setting& t, Compass_Setting& c, LegendStyle_Setting& l) {
    Visit_All(v, s.Background, l.Background, c.Mark, s.Font, t.Font, l.Font, c.Font, s.Frame_Line, l.Frame_Line,
              l.LineKind_Background, l.LineKind_Frame_Line, l.Class_Legend.Frame_Line, l.Symbol_Legend.Legend_Line);
}

void Walk_Output(Visitor& v, Data_File_Output& o, Attribute_Data* ad) {
    Accessory_Setting& a = o.Map_Accessory;
    v.Place("欠損値の凡例");
    for (Mark_Info& m : a.Missing_Legend.Marks) Visit(v, m);
    Visit_All(v, a.Missing_Legend.Paint_Fill, a.Missing_Legend.Hatch_Fill, a.Missing_Legend.Line);
    v.Place("方位記号");
    Visit_All(v, a.Compass.Mark, a.Compass.Font);
    v.Place("移動データオプション");
    TripStyle_Setting& t = a.Trip_Style;
    Visit_All(v, t.Start_Mark, t.End_Mark, t.Time_Legend_Font, t.Ground_Point_Mark, t.Stay_Line, t.Move_Line,
              t.Frame_Line, t.Ground_Line, t.Vertical_Line);
    v.Place("凡例のフォント・背景");
    LegendStyle_Setting& l = a.Legend_Style;
    Visit_All(v, l.Background, l.Font, l.Frame_Line, l.LineKind_Background, l.LineKind_Frame_Line,
              l.Class_Legend.Frame_Line, l.Symbol_Legend.Legend_Line);
    v.Place("スケールのフォント・背景");
    Visit_All(v, a.Scale_Bar.Background, a.Scale_Bar.Font, a.Scale_Bar.Frame_Line);
    v.Place("タイトルのフォント");
    Visit(v, a.Title.Font);
    v.Place("地図の背景");
    Visit_All(v, a.Map_Frame.Background, a.Map_Frame.Object_Inner, a.Map_Frame.Frame_Line);
    v.Place("その他の出力設定の線種");
    Visit_All(v, a.Symbol_Line.Line, a.Keiisen.Line, a.Class_Boundary.Line);
    // With attribute data loaded its count decides, and list entries beyond it are left alone;
    // without it the whole list is walked.
    const int32_t screens = ad ? ad->Data_Count.Screen_Setting_Num : int32_t(o.Screen_Setting_List.size());
    for (int32_t i = 0; i < screens && Has(o.Screen_Setting_List, i); ++i) {
        Screen_Setting_Info& s = o.Screen_Setting_List[i];
        v.Place("画面設定：" + s.Name);
        Walk_Screen_Part(v, s.Scale_Bar, s.Title, s.Compass, s.Legend_Layout);
    }
}

// Output is visited at both ends, figures first and settings last, because the order of the walk
// is the order of the lines in the where-used text.
void Walk(const Picture_Places& p, Visitor& v) {
    if (p.Output) Walk_Figures(v, *p.Output);
    if (p.Attr) Walk_Layers(v, *p.Attr);
    if (p.Map) Walk_Line_Kinds(v, *p.Map);
    if (p.Output) Walk_Output(v, *p.Output, p.Attr);
}

}  // namespace

// n must be a real index: asked for -1, the listing would name the places that hold an empty
// field.
std::string Get_Picture_Uses(const Picture_Places& places, int32_t n) {
    // The walk reads only: Ref never writes here.
    std::string text, place;
    bool listed = false;
    Visitor v;
    v.Place = [&](const std::string& name) {
        place = name;
        listed = false;
    };
    v.Ref = [&](int32_t& ref) {
        // The flag keeps a place to one line, even when a mark holds n in its own field and in its
        // fill as well.
        if (ref == n && !listed) {
            text += place + "\r\n";
            listed = true;
        }
    };
    // Leftover indices are no uses, so they add no line.
    v.Unshown = [](int32_t&) {};
    Walk(places, v);
    return text;
}

namespace {
Visitor Renumbering(int32_t n) {
    Visitor v;
    v.Place = [](const std::string&) {};
    // n is captured by value because the visitor outlives this call.
    v.Ref = [n](int32_t& ref) {
        // With n = 2, index 4 becomes 3, 3 becomes 2, 2 becomes -1, and 1 and -1 stay. A field
        // must be visited once per deletion: a second visit would take 4 down to 2.
        if (ref > n)
            --ref;
        else if (ref == n)
            ref = -1;
    };
    v.Unshown = v.Ref;
    return v;
}
}  // namespace

void Renumber_Picture_Uses(const Picture_Places& places, int32_t n) {
    Visitor v = Renumbering(n);
    Walk(places, v);
}

template <class Record> void Renumber_Record(Record& record, int32_t n) {
    Visitor v = Renumbering(n);
    Visit(v, record);
}

void Renumber_Picture_Uses(Line_Pattern& record, int32_t n) { Renumber_Record(record, n); }
void Renumber_Picture_Uses(Tile_Pattern& record, int32_t n) { Renumber_Record(record, n); }
void Renumber_Picture_Uses(Font_Info& record, int32_t n) { Renumber_Record(record, n); }
void Renumber_Picture_Uses(Mark_Info& record, int32_t n) { Renumber_Record(record, n); }
// Renumbers the index whatever the mark's kind, as the walk does through Unshown.
void Renumber_Picture_Uses(Cross_Mark& record, int32_t n) {
    Visitor v = Renumbering(n);
    v.Ref(record.Picture);
}

namespace {

// The pointers are not owned. The list is made on first use, so it exists before the first
// follower is entered.
std::vector<Picture_Uses_Follower*>& Followers() {
    static std::vector<Picture_Uses_Follower*> followers;
    return followers;
}

}  // namespace

void Picture_Uses_Follower::Follow() { Followers().push_back(this); }

// Erases by address, so nested followers may end in any order.
Picture_Uses_Follower::~Picture_Uses_Follower() { std::erase(Followers(), this); }

// The loop runs over the live list, so a renumber_ call must not create or destroy a follower. Two
// followers on one record would shift it twice.
void Picture_Uses_Follower::Renumber_All(int32_t n) {
    for (Picture_Uses_Follower* f : Followers()) f->renumber_(n);
}
