/*
 * Reads up to one XML file for each of fourteen layers and adds its contents to the edited
 * latitude/longitude map. Import_SmallScale_Map takes the chosen files in layer order:
 * Read_Layer_File parses a file into a staging of points, parts and features, and
 * Build_SmallScale_Layer turns that staging into object groups, line kinds, objects and lines. The
 * staging is all that passes between the two steps, and it is emptied before each file. Link text,
 * a group name followed by its line kind names, gathers over the layers and goes to the finishing
 * step just before the session is committed.
 */
#include "importers/small_scale_map.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <unordered_map>
#include <utility>

#include "common/file_util.h"
#include "common/text_encoding.h"
#include "common/text_file.h"
#include "common/text_split.h"
#include "common/xml_reader.h"
#include "importers/import_finish.h"
#include "importers/import_text.h"
#include "mapdata/map_build.h"
#include "mapdata/projection.h"
#include "mapops/import_session.h"
#include "styles/style_presets.h"

// The place in this table is the layer's number: it also indexes the request's files, the result
// of Find_Layer_Files and Layer_Builders, so all must keep the same order. The codes are compared
// with the upper-cased result of Layer_Code_of and so must be upper case; their dot makes the
// sixth character of a file name a dot, as in "abcBL.xml".
const std::array<SmallScale_Layer_Info, SmallScale_Layer_Num> SmallScale_Layers = {{
    {"chkBoundary", "境界", "BL."},
    {"chkCity", "都市", "CP."},
    {"chkWaterArea", "水部区域", "WA."},
    {"chkWaterBoundary", "水部界", "WL."},
    {"chkPort", "港", "PP."},
    {"chkAirport", "空港", "AP."},
    {"chkFerry", "フェリー航路", "FL."},
    {"chkRail", "鉄道", "RL."},
    {"chkRoad", "道路", "HL."},
    {"chkSeaDepth", "水深点", "DP."},
    {"chkMountain", "山岳標高点", "MP."},
    {"chkSeaContour", "等深線", "IL."},
    {"chkContour", "等高線", "CL."},
    {"chkTyuki", "注記", "NP."},
}};

// ---- reading -----------------------------------------------------------------

namespace {

// How an element is staged: a line gives one feature with one part, a point one feature with its
// coordinate and attributes and no part, an area one feature with one part for each ring.
enum Element_Reader { Read_Line, Read_Point, Read_Area };

struct Layer_Element_Name {
    std::string_view Local;
    Element_Reader Reader;
};

// The elements that make features, by local name, in the namespace the
// root element binds as its default (none for the product's files).
constexpr Layer_Element_Name Layer_Elements[] = {
    {"境界", Read_Line},   {"水部界", Read_Line},       {"都市", Read_Point},       {"道路", Read_Line},
    {"鉄道", Read_Line},   {"フェリー航路", Read_Line}, {"等高線", Read_Line},      {"等深線", Read_Line},
    {"空港", Read_Point},  {"港", Read_Point},          {"水部区域", Read_Area},    {"山岳標高点", Read_Point},
    {"水深点", Read_Point}, {"注記", Read_Point},
};

bool Has(std::string_view name, std::string_view word) { return name.find(word) != std::string_view::npos; }

// What an element inside a feature is to the readers, by the words its
// local name holds.
enum Inner_Word : uint16_t {
    Word_Name = 1,            // 名称
    Word_Population_Class = 2,  // 人口区分
    Word_Population = 4,      // 人口
    Word_Capital = 8,         // 県庁所在地
    Word_Coordinate = 16,     // coordinate
    Word_Category = 32,       // 種別, 標高値 or 水深値
    Word_Exact_Coordinate = 64,  // coordinate, the whole name
};

// The bits can overlap, so the order in which End tests them matters: "人口区分" also holds "人口" and
// gives 2 + 4 = 6, and "coordinate" gives 16 + 64 = 80.
uint16_t Inner_Words(std::string_view local) {
    uint16_t w = 0;
    if (Has(local, "名称")) w |= Word_Name;
    if (Has(local, "人口区分")) w |= Word_Population_Class;
    if (Has(local, "人口")) w |= Word_Population;
    if (Has(local, "県庁所在地")) w |= Word_Capital;
    if (Has(local, "coordinate")) w |= Word_Coordinate;
    if (Has(local, "種別") || Has(local, "標高値") || Has(local, "水深値")) w |= Word_Category;
    if (local == "coordinate") w |= Word_Exact_Coordinate;
    return w;
}

// A value as the files write it: the element's text, a leading "_" dropped.
std::string_view Value_of(std::string_view text) {
    // Just one "_" goes, so "__a" becomes "_a". The result is a view into the caller's text and
    // must be copied before that text changes.
    if (!text.empty() && text.front() == '_') text.remove_prefix(1);
    return text;
}

// Turns the reader's start and end events into staged features. Start opens a feature or a ring,
// and End collects values from inner elements and closes what Start opened. One feature is open at
// a time, and depth_ tells whether there is one.
class Layer_Reader {
public:
    Layer_Reader(Layer_Staging& s, ProgressLabel* progress) : s_(s), progress_(progress) {}

    bool Read(const std::string& path, std::string& message) {
        if (!in_.Open(path, message)) return false;
        // elements_ runs parallel to Layer_Elements, so an index found in one picks the reader in
        // the other. The names are interned once so that Start compares atoms and not text.
        for (std::size_t k = 0; k < std::size(Layer_Elements); ++k) elements_[k] = in_.Intern(Layer_Elements[k].Local);
        control_point_ = in_.Intern("controlPoint");
        if (progress_) {
            progress_->Set_Visible(true);
            // Progress counts in steps of 128; the + 1 keeps the range above zero for a very small
            // file (100 / 128 + 1 = 1).
            progress_->Start("ファイル読み込み中", in_.Size() / 128 + 1);
        }
        bool first = true;
        int counter = 0;
        for (;;) {
            const Xml_Reader::Event e = in_.Next();
            if (e == Xml_Reader::Event::Done || e == Xml_Reader::Event::Failed) break;
            if (first) {
                // The layer's elements are in the root element's namespace,
                // whatever prefix binds it (none in the product's files).
                namespace_ = in_.Namespace_Atom();
                first = false;
            }
            if (e == Xml_Reader::Event::Start)
                Start();
            else
                End();
            if (++counter >= 100) {
                counter = 0;
                if (progress_) progress_->Set_Value(in_.Position() / 128);
            }
        }
        if (progress_) progress_->Set_Visible(false);
        // Done and Failed both leave the loop, and the error text tells them apart. Whatever was
        // staged before a failure is still in the staging, so its contents count only when true is
        // returned.
        if (!in_.Error().empty()) {
            message = in_.Error();
            return false;
        }
        return true;
    }

private:
    // Elements of another namespace open no feature and give no value, even when their local names
    // match.
    bool Ours() const { return in_.Namespace_Atom() == namespace_; }

    // The words of the current element's local name, known once a name.
    uint16_t Words() {
        // The atom is the key, so the substring searches of Inner_Words run once for a cached
        // name. The cache stops at 64 entries, which keeps this linear search short; later names
        // are worked out again each time.
        const Xml_Reader::Atom local = in_.Local_Atom();
        for (const auto& [atom, words] : words_)
            if (atom == local) return words;
        const uint16_t words = Inner_Words(in_.Local());
        // A file of ever new names keeps the first ones.
        if (words_.size() < 64) words_.emplace_back(local, words);
        return words;
    }

    void Start() {
        if (!Ours()) return;
        // Outside a feature only the elements of Layer_Elements matter. Inside one they are not
        // looked for, so an element of the same name nested in a feature does not start another.
        if (depth_ == 0) {
            for (std::size_t k = 0; k < std::size(Layer_Elements); ++k) {
                if (!in_.At(elements_[k])) continue;
                Begin(Layer_Elements[k].Reader);
                return;
            }
            return;
        }
        // In an area each controlPoint element is a ring. The test on ring_ keeps a nested one
        // from opening a second part while the first is still taking points.
        if (reader_ == Read_Area && ring_ < 0 && in_.At(control_point_)) {
            ring_ = New_Part();
            ring_depth_ = in_.Depth();
        }
    }

    void Begin(Element_Reader reader) {
        in_.Mark_Element();
        reader_ = reader;
        depth_ = in_.Depth();
        feature_ = Layer_Feature();
        feature_.Name = Value_of(in_.Attribute("id"));
        // A line has its part from the start, because its category and coordinates are written to
        // it as they come. An area gets its parts ring by ring, and a point gets none.
        part_ = reader == Read_Line ? New_Part() : -1;
        ring_ = -1;
        // The id serves as the name until a name element is met, so an area without one still has
        // named rings.
        area_name_ = feature_.Name;
    }

    void End() {
        if (depth_ == 0) return;
        // The feature's own end is known by its depth alone and must be tested first: the code
        // below would take it for an inner element and the feature would stay open.
        if (in_.Depth() == depth_) {
            Finish();
            return;
        }
        if (!Ours()) return;
        const uint16_t words = Words();
        const std::string_view text = in_.Text();
        switch (reader_) {
            case Read_Point:
                // The first match wins. The population class has to come before the population,
                // since its name holds the shorter word too; the other way round the class would
                // land in Attribute[1]. Class and category share Attribute[0].
                if (words & Word_Name)
                    feature_.Name = Value_of(text);
                else if (words & Word_Population_Class)
                    feature_.Attribute[0] = Value_of(text);
                else if (words & Word_Population)
                    feature_.Attribute[1] = Value_of(text);
                else if (words & Word_Capital)
                    feature_.Attribute[2] = Value_of(text);
                else if (words & Word_Coordinate)
                    Get_XY_from_Text(text, feature_.Latitude, feature_.Longitude);
                else if (words & Word_Category)
                    feature_.Attribute[0] = Value_of(text);
                break;
            case Read_Line:
                // Lines and areas take only elements named exactly "coordinate", while a point
                // accepts a longer name that holds the word.
                if (words & Word_Exact_Coordinate)
                    Add_Point(text);
                else if (words & Word_Category)
                    s_.Parts[std::size_t(part_)].Category = Value_of(text);
                else if (words & Word_Name)
                    feature_.Name = Value_of(text);
                break;
            case Read_Area:
                // Inside a ring only coordinates and the ring's own end count. A ring becomes a
                // feature at its end and copies the area name as it stands then, so a name element
                // affects only the rings after it. With the name "_X" those rings are called
                // "X(面)".
                if (ring_ >= 0) {
                    if (words & Word_Exact_Coordinate) {
                        Add_Point(text);
                    } else if (in_.Depth() == ring_depth_) {
                        Close_Part(ring_);
                        Layer_Feature f;
                        f.Name = area_name_;
                        f.Part = ring_;
                        in_.Append(s_.Features, std::move(f));
                        ring_ = -1;
                    }
                } else if (words & Word_Name) {
                    area_name_.assign(Value_of(text)).append("(面)");
                }
                break;
        }
    }

    void Finish() {
        depth_ = 0;
        // An area's rings were staged as each one closed, so nothing is left to add here.
        if (reader_ == Read_Area) return;
        if (reader_ == Read_Line) {
            Close_Part(part_);
            feature_.Part = part_;
        }
        in_.Append(s_.Features, std::move(feature_));
    }

    // Opens a part at the present end of Points. A part is a contiguous run of that list, so one
    // part must be closed before the next is opened: opened at 120 points and closed at 150, it
    // has First_Point 120 and Point_Num 30.
    int32_t New_Part() {
        Layer_Part p;
        p.First_Point = static_cast<int32_t>(s_.Points.size());
        in_.Append(s_.Parts, std::move(p));
        return static_cast<int32_t>(s_.Parts.size()) - 1;
    }
    void Add_Point(std::string_view text) {
        double lat = 0, lon = 0;
        // The text gives latitude first, the staged point holds longitude first. Text that does
        // not parse adds no point, and the part just becomes shorter.
        if (Get_XY_from_Text(text, lat, lon)) in_.Append(s_.Points, Small_Layer_Point{lon, lat});
    }
    void Close_Part(int32_t a) {
        s_.Parts[std::size_t(a)].Point_Num = static_cast<int32_t>(s_.Points.size()) - s_.Parts[std::size_t(a)].First_Point;
    }

    Layer_Staging& s_;
    ProgressLabel* progress_;
    Xml_Reader in_;
    Xml_Reader::Atom namespace_ = nullptr;
    Xml_Reader::Atom elements_[std::size(Layer_Elements)] = {};
    Xml_Reader::Atom control_point_ = nullptr;
    std::vector<std::pair<Xml_Reader::Atom, uint16_t>> words_;
    // The feature being read: its element's depth (0 outside one), reader,
    // the feature, its part (a line element) and the ring being read with
    // its depth and the name its rings take (an area element).
    int32_t depth_ = 0;
    Element_Reader reader_ = Read_Line;
    Layer_Feature feature_;
    int32_t part_ = -1;
    int32_t ring_ = -1;
    int32_t ring_depth_ = 0;
    std::string area_name_;
};

}  // namespace

// Empties the staging first, so one staging can serve a whole run and no feature or point index of
// an earlier file survives.
bool Read_Layer_File(const std::string& path, Layer_Staging& staging, ProgressLabel* progress,
                     std::string& message) {
    staging = Layer_Staging();
    Layer_Reader reader(staging, progress);
    return reader.Read(path, message);
}

// ---- building ----------------------------------------------------------------

namespace {

// Make_Lines makes an object of each line. The two merged makers join features of one name into
// one object: One_Group puts them all in the layer's first group, By_Kind chooses the group by the
// line kind's index.
enum Object_Maker { Make_Lines, Make_Merged_One_Group, Make_Merged_By_Kind, Make_Points };

struct Kind_Def {
    std::string Name;
    int Preset = -1;  // -1: the default line pattern
};

// What one layer adds to the map, as data for Layer_Build. Kinds are named just as the files write
// the category, because Kind_of compares the two; Kind_Suffix is added only once the objects are
// made.
struct Layer_Builder {
    // Name and shape. Only Make_Merged_By_Kind reaches groups after the first.
    std::vector<std::pair<const char*, int16_t>> Groups;
    std::vector<Kind_Def> Kinds;
    std::vector<std::pair<const char*, const char*>> Items;
    Object_Maker Maker;
    // How many feature attributes go to a point object, in the order of Items; the two counts must
    // agree (3 for 都市, 1 for 水深点).
    int Attributes = 0;
    const char* Name_Suffix = "";
    const char* Kind_Suffix = "";
    int16_t Merged_Shape = Shape_Line;
    const char* Caption;
};

std::vector<Kind_Def> Depth_Kinds(std::initializer_list<int> depths) {
    std::vector<Kind_Def> kinds;
    for (int d : depths) kinds.push_back({std::to_string(d), -1});
    return kinds;
}

// One entry for each layer, in the order of SmallScale_Layers. The table is built on the first
// call and then shared, so the reference held by Layer_Build stays valid.
const std::array<Layer_Builder, SmallScale_Layer_Num>& Layer_Builders() {
    static const std::array<Layer_Builder, SmallScale_Layer_Num> builders = {{
        {{{"行政界", Shape_Line}},
         {{"国界", 2}, {"国界(海上)", 0}, {"行政界", 2}, {"軍事境界線", 0}},
         {},
         Make_Lines, 0, "", "", Shape_Line, "行政界データ読み込み中"},
        {{{"都市", Shape_Point}},
         {},
         {{"人口規模", "CAT"}, {"人口", "人"}, {"県庁所在地", "CAT"}},
         Make_Points, 3, "", "", Shape_Point, "都市データ読み込み中"},
        {{{"水部区域", Shape_Polygon}}, {{"水部区域", -1}}, {}, Make_Merged_One_Group, 0, "", "", Shape_Polygon,
         "水部区域データ読み込み中"},
        {{{"海岸線", Shape_Line}, {"河川・湖岸線", Shape_Line}},
         {{"海岸線", -1}, {"河川・湖岸線", -1}},
         {},
         Make_Merged_By_Kind, 0, "", "", Shape_Line, "水部界データ読み込み中"},
        {{{"港", Shape_Point}}, {}, {}, Make_Points, 0, "港", "", Shape_Point, "港データ読み込み中"},
        {{{"空港", Shape_Point}}, {}, {}, Make_Points, 0, "空港", "", Shape_Point, "空港データ読み込み中"},
        {{{"フェリー航路", Shape_Line}}, {{"フェリー航路", 0}}, {}, Make_Lines, 0, "", "", Shape_Line,
         "フェリー航路データ読み込み中"},
        {{{"鉄道", Shape_Line}}, {{"おもな鉄道", -1}, {"新幹線", -1}, {"鉄道のトンネル", -1}}, {}, Make_Lines, 0, "",
         "", Shape_Line, "鉄道データ読み込み中"},
        {{{"道路", Shape_Line}}, {{"おもな道路", -1}, {"高速自動車道", -1}, {"道路のトンネル", -1}}, {}, Make_Lines, 0,
         "", "", Shape_Line, "道路データ読み込み中"},
        {{{"水深点", Shape_Point}}, {}, {{"水深", "m"}}, Make_Points, 1, "", "", Shape_Point, "水深点データ読み込み中"},
        {{{"山岳標高点", Shape_Point}}, {}, {{"標高", "m"}}, Make_Points, 1, "", "", Shape_Point,
         "山岳標高点データ読み込み中"},
        {{{"等深線", Shape_Line}}, Depth_Kinds({200, 500, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000}), {},
         Make_Lines, 0, "", "m等深線", Shape_Line, "等深線データ読み込み中"},
        {{{"等高線", Shape_Line}}, Depth_Kinds({200, 500, 1000, 2000, 3000}), {}, Make_Lines, 0, "", "m等高線",
         Shape_Line, "等高線データ読み込み中"},
        {{{"注記", Shape_Point}}, {}, {{"注記種別", "CAT"}}, Make_Points, 1, "", "", Shape_Point, "注記データ読み込み中"},
    }};
    return builders;
}

// Adds one staged layer to the map. Run creates the groups, line kinds and attribute items first,
// since the makers refer to them by number, then makes the objects and finally writes the link
// text.
class Layer_Build {
public:
    Layer_Build(Map_Data& map, const Style_Presets& presets, const Layer_Builder& b, Layer_Staging& s,
                ProgressLabel* progress)
        : map_(map), presets_(presets), b_(b), s_(s), progress_(progress) {}

    void Run(std::string& link_text) {
        Map_Info& info = map_.Current_Map_Info;
        // Taken before anything is added: the layer's own groups and kinds are numbered from here.
        // With 4 line kinds already in the map, the layer's kind 1 is line kind 5.
        first_group_ = info.ObjectKind_Num;
        first_kind_ = info.LineKind_Num;
        for (const auto& [name, shape] : b_.Groups) Add_ObjectKind(map_, name, shape, -1);
        for (const Kind_Def& k : b_.Kinds) {
            Add_LineKind(map_, k.Name, Preset_Or_Default_Line(presets_, k.Preset), -1);
        }
        for (const auto& [title, unit] : b_.Items) Add_DefAttr_Item(map_, first_group_, title, unit);
        Start();
        switch (b_.Maker) {
            case Make_Lines: Line_Objects(); break;
            case Make_Merged_One_Group:
            case Make_Merged_By_Kind: Merged_Objects(); break;
            case Make_Points: Point_Objects(); break;
        }
        if (progress_) progress_->Set_Visible(false);
        const int32_t kinds = static_cast<int32_t>(b_.Kinds.size());
        // Must come after the makers and before the link text. Contours are matched by the bare
        // "200" and only then become "200m等高線"; with the suffix added earlier no category would
        // match and every line would fall to the first kind.
        for (int32_t k = 0; k < kinds; ++k) map_.LineKind_Data[std::size_t(first_kind_ + k)].Name += b_.Kind_Suffix;
        // Point layers have no line kinds and add no link text. This also keeps the size() - 1
        // below from wrapping round at zero.
        if (kinds == 0) return;
        // Here group and kind pair up by index, one line each: "海岸線", tab, "海岸線". The other makers
        // write one line, with the first group followed by all the layer's kinds.
        if (b_.Maker == Make_Merged_By_Kind) {
            for (std::size_t g = 0; g < b_.Groups.size(); ++g)
                link_text += std::string(b_.Groups[g].first) + "\t" +
                             map_.LineKind_Data[std::size_t(first_kind_) + std::min(g, b_.Kinds.size() - 1)].Name +
                             "\r\n";
        } else {
            link_text += b_.Groups[0].first;
            for (int32_t k = 0; k < kinds; ++k) link_text += "\t" + map_.LineKind_Data[std::size_t(first_kind_ + k)].Name;
            link_text += "\r\n";
        }
    }

private:
    void Start() {
        if (!progress_) return;
        progress_->Set_Visible(true);
        progress_->Start(b_.Caption, static_cast<int64_t>(s_.Features.size()));
    }
    void Step(std::size_t i) {
        if (progress_ && i % 10 == 0) progress_->Set_Value(static_cast<int64_t>(i));
    }
    // The first of the layer's kinds named as the category, -1 for none.
    int32_t Kind_of(const std::string& category) const {
        for (std::size_t k = 0; k < b_.Kinds.size(); ++k)
            if (map_.LineKind_Data[std::size_t(first_kind_) + k].Name == category) return static_cast<int32_t>(k);
        return -1;
    }
    // The reference points into Object_Data, so the makers use it only until they add the next
    // object.
    Map_Object& New_Object(int32_t group, int16_t shape, const std::string& name) {
        return map_.Object_Data[std::size_t(Add_Empty_Object(map_, group, shape, name))];
    }
    void Add_Element(Map_Object& o, int32_t line) { Append_Object_Element(o, line); }
    // Copies a part's points, converted to map coordinates, into a new line and returns the line's
    // number. The conversion reads the map's header, which must therefore be set before any layer
    // is built.
    int32_t Add_Line_from_Part(const Layer_Part& part, int32_t kind) {
        const Map_Info& info = map_.Current_Map_Info;
        std::vector<Point_Data> points(std::size_t(std::max(part.Point_Num, 0)));
        for (int32_t i = 0; i < part.Point_Num; ++i) {
            const Small_Layer_Point& p = s_.Points[std::size_t(part.First_Point + i)];
            IdoKedo_to_Zahyo(points[std::size_t(i)].X, points[std::size_t(i)].Y, float(p.Longitude),
                             float(p.Latitude), info);
        }
        return Append_Line(map_, std::move(points), kind);
    }

    void Line_Objects() {
        for (std::size_t i = 0; i < s_.Features.size(); ++i) {
            Step(i);
            const Layer_Feature& f = s_.Features[i];
            if (f.Part < 0) continue;
            const Layer_Part& part = s_.Parts[std::size_t(f.Part)];
            // An unknown or missing category falls to the layer's first kind. Among the roads
            // "高速自動車道" gives 1, and a word not in the list gives 0, "おもな道路".
            const int32_t k = std::max(Kind_of(part.Category), 0);
            Map_Object& o = New_Object(first_group_, Shape_Line, f.Name);
            // The line is not there yet: Line_Num is the number it will get from the next call, so
            // no other line may be added between the two.
            Add_Element(o, map_.Current_Map_Info.Line_Num);
            Add_Line_from_Part(part, first_kind_ + k);
        }
    }

    // All rings or lines of one name make one object, in the order of the
    // name's first feature; the kind chosen for the first serves them all.
    void Merged_Objects() {
        // Indexes are gathered in file order before any object is made. For features named A, B, A
        // the lists are A: 0, 2 and B: 1; the first pass makes A from both, the second makes B,
        // and the third finds its feature Done. Features with an empty name are joined in the same
        // way.
        std::unordered_map<std::string, std::vector<std::size_t>> by_name;
        for (std::size_t i = 0; i < s_.Features.size(); ++i)
            if (s_.Features[i].Part >= 0) by_name[s_.Features[i].Name].push_back(i);
        for (std::size_t i = 0; i < s_.Features.size(); ++i) {
            Step(i);
            Layer_Feature& f = s_.Features[i];
            if (f.Part < 0 || f.Done) continue;
            int32_t k = 0;
            // With a single kind the category is not looked at. With two, as for 水部界, kind 1 also
            // selects the layer's second group.
            if (b_.Kinds.size() > 1) k = std::max(Kind_of(s_.Parts[std::size_t(f.Part)].Category), 0);
            const int32_t group = b_.Maker == Make_Merged_By_Kind
                                      ? first_group_ + std::min<int32_t>(k, int32_t(b_.Groups.size()) - 1)
                                      : first_group_;
            Map_Object& o = New_Object(group, b_.Merged_Shape, f.Name);
            for (std::size_t j : by_name[f.Name]) {
                s_.Features[j].Done = true;
                const int32_t line = Add_Line_from_Part(s_.Parts[std::size_t(s_.Features[j].Part)], first_kind_ + k);
                Add_Element(o, line);
            }
        }
    }

    void Point_Objects() {
        const Map_Info& info = map_.Current_Map_Info;
        for (std::size_t i = 0; i < s_.Features.size(); ++i) {
            Step(i);
            const Layer_Feature& f = s_.Features[i];
            // A feature with a part is a line or ring and has no place in a point layer; the other
            // makers skip features without a part in turn.
            if (f.Part >= 0) continue;
            std::string attr;
            for (int a = 0; a < b_.Attributes; ++a) {
                // The tab is written even around an empty value, so each attribute keeps its
                // column: "3", nothing and "1" give "3", two tabs, "1".
                if (a > 0) attr += '\t';
                attr += f.Attribute[std::size_t(a)];
            }
            float x = 0, y = 0;
            IdoKedo_to_Zahyo(x, y, float(f.Longitude), float(f.Latitude), info);
            Add_PointObject_DefAttr(map_, first_group_, f.Name + b_.Name_Suffix, x, y, attr);
        }
    }

    Map_Data& map_;
    const Style_Presets& presets_;  // the run's, for its new line kinds
    const Layer_Builder& b_;
    Layer_Staging& s_;
    ProgressLabel* progress_;
    int32_t first_group_ = 0;
    int32_t first_kind_ = 0;
};

// Characters 4 to 6 of a file name, upper-cased (ASCII letters only).
std::string Layer_Code_of(const std::string& name) {
    std::string code;
    int chars = 0;
    for (unsigned char c : name) {
        // UTF-8 continuation bytes do not count, so characters are counted and not bytes:
        // "地図帳bl.xml" has three characters in its first nine bytes and gives "BL.".
        if ((c & 0xC0) != 0x80) ++chars;
        if (chars >= 4 && chars <= 6) code += char(std::toupper(c));
        if (chars > 6) break;
    }
    return code;
}

}  // namespace

// An index outside the table adds nothing. The merged makers set the Done marks in the staging, so
// it must be read afresh before it is built again.
void Build_SmallScale_Layer(Map_Data& map, const Style_Presets& presets, int layer, Layer_Staging& staging,
                            std::string& link_text, ProgressLabel* progress) {
    if (layer < 0 || layer >= SmallScale_Layer_Num) return;
    Layer_Build(map, presets, Layer_Builders()[std::size_t(layer)], staging, progress).Run(link_text);
}

std::array<std::string, SmallScale_Layer_Num> Find_Layer_Files(const std::string& folder) {
    std::array<std::string, SmallScale_Layer_Num> found;
    std::vector<std::string> names;
    Get_File_List(folder, names, false);
    // Sorting makes the choice between files of one code predictable: the last name wins, so
    // "xyzBL.xml" replaces "abcBL.xml". A layer without a file keeps an empty name.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string code = Layer_Code_of(name);
        for (int k = 0; k < SmallScale_Layer_Num; ++k)
            if (code == SmallScale_Layers[std::size_t(k)].Code) found[std::size_t(k)] = name;
    }
    return found;
}

// ---- the import run ----------------------------------------------------------

bool Import_SmallScale_Map(const Map_Import_Env& env, const SmallScale_Import_Request& request,
                           ProgressLabel* progress, std::string& message) {
    if (std::all_of(request.Files.begin(), request.Files.end(), [](const std::string& f) { return f.empty(); })) {
        message = "読み込むレイヤを選択してください。";
        return false;
    }
    Map_Data& map = *env.Map;
    // Opened before the first change to the map. Every failure return below leaves the session
    // uncommitted, and only the last line commits it.
    Import_Session session(map);
    Map_Info& info = map.Current_Map_Info;
    // Only the middle of this rectangle is used, about 135.34 east and 35.28 north.
    const Rect_Data product{105.9086f, 13.5847f, 164.7662f, 56.9781f};
    Set_LatLong_Header(info, "使用した地図データ:数値地図500万（総合）\r\n\r\n使用したファイル\r\n", Datum_JGD2000,
                       Get_Rect_Center(product));
    std::string link_text;
    Layer_Staging staging;
    for (int k = 0; k < SmallScale_Layer_Num; ++k) {
        const std::string& file = request.Files[std::size_t(k)];
        if (file.empty()) continue;
        info.Comment += file + "\r\n";
        const std::string path = (std::filesystem::path(request.Folder) / file).string();
        if (!Read_Layer_File(path, staging, progress, message)) return false;
        Build_SmallScale_Layer(map, *env.Styles, k, staging, link_text, progress);
    }
    // Groups and line kinds are added even for a layer without features, so only the object and
    // line counts show whether the files gave anything.
    if (info.Object_Num == 0 && info.Line_Num == 0) {
        message = "選択したファイルに読み込めるデータがありませんでした。";
        return false;
    }
    Finish_With_Representative_Points(map, link_text, env, progress);
    return session.Commit(message);
}
