#include "importers/fgd.h"

#include <algorithm>
#include <iterator>

#include "common/numbers.h"
#include "common/program_settings.h"
#include "common/text_file.h"
#include "common/text_split.h"
#include "mapops/import_session.h"
#include "exchange/shapefile_import.h"
#include "importers/import_finish.h"
#include "common/text_index.h"
#include "common/xml_numbers.h"
#include "common/xml_reader.h"
#include "importers/import_text.h"
#include "mapdata/line_joining.h"
#include "mapdata/map_build.h"
#include "mapdata/map_ops.h"
#include "styles/style_presets.h"

const std::vector<std::string> Kiban_Kinds = {"ADMAREA", "RAILCL", "WL",     "RDEDG",  "BLDA",  "GCP",
                                              "WA",      "ELEVPT", "SBBDRY", "SBAPT", "COMMPT", "COMMBDRY"};

namespace {

// The namespace of the FG-GML elements, bound to whatever prefix (or as the
// default namespace) a file chooses.
constexpr std::string_view Fgd_Namespace = "http://fgd.gsi.go.jp/spec/2008/FGD_GMLSchema";

// The first group of the name and shape (CommPt's point group and
// AdmArea's first polygon group share their name), or -1.
int32_t Fgd_Group(const Map_Data& map, std::string_view name, int16_t shape) {
    for (int32_t g = 0; g < map.Current_Map_Info.ObjectKind_Num; ++g)
        if (map.ObjectKind_Data[std::size_t(g)].Name == name && map.ObjectKind_Data[std::size_t(g)].Shape == shape)
            return g;
    return -1;
}

int32_t Fgd_Line_Kind(const Map_Data& map, std::string_view name) {
    for (int32_t k = 0; k < map.Current_Map_Info.LineKind_Num; ++k)
        if (map.LineKind_Data[std::size_t(k)].Name == name) return k;
    return -1;
}

void Fgd_Allow(Map_Data& map, int32_t group, int32_t kind) {
    std::vector<bool>& flags = map.ObjectKind_Data[std::size_t(group)].Use_LineKind;
    if (flags.size() <= std::size_t(kind)) flags.resize(std::size_t(kind) + 1, false);
    flags[std::size_t(kind)] = true;
}

// The position of a type in its table; a type the table lacks (or none)
// takes the table's "不明" entry, or its first when it has none.
int32_t Fgd_Type_Position(const std::vector<std::string_view>& table, std::string_view type) {
    int32_t unknown = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (type == table[i]) return int32_t(i);
        if (table[i] == "不明") unknown = int32_t(i);
    }
    return unknown;
}

// The texts of a feature the readers take.
enum Fgd_Field : int {
    Field_Name,
    Field_Fid,
    Field_Type,
    Field_Adm_Code,
    Field_Alti,
    Field_Org_Name,
    Field_Gcp_Class,
    Field_Gcp_Code,
    Field_Latitude,   // the first word of the gml:pos
    Field_Longitude,  // and the rest of it
    Field_Count
};

// The values of one feature, emptied at every feature start.  The texts
// are views into one buffer the file keeps from feature to feature (its
// room stays), not a string each: a text set again replaces the earlier.
class Fgd_Feature {
public:
    bool Has_Position = false;
    double X = 0, Y = 0;

    void Clear() {
        texts_.clear();
        for (Span& s : spans_) s = Span{};
        Has_Position = false;
        X = Y = 0;
    }
    void Set(Fgd_Field field, std::string_view text) {
        spans_[field] = Span{texts_.size(), text.size()};
        texts_.append(text);
    }
    std::string_view operator[](Fgd_Field field) const {
        return std::string_view(texts_).substr(spans_[field].At, spans_[field].Size);
    }

private:
    struct Span {
        std::size_t At = 0, Size = 0;
    };
    std::string texts_;
    Span spans_[Field_Count];
};

// The text elements every kind shares, by local name, and where they go.
struct Fgd_Text_Tag {
    const char* Local;
    Fgd_Field Field;
};
constexpr Fgd_Text_Tag Text_Tags[] = {{"type", Field_Type},          {"name", Field_Name},
                                      {"fid", Field_Fid},            {"admCode", Field_Adm_Code},
                                      {"alti", Field_Alti},          {"orgName", Field_Org_Name},
                                      {"gcpClass", Field_Gcp_Class}, {"gcpCode", Field_Gcp_Code}};

// One file's elements, with the feature loop every reader shares.  The
// readers stage what the features make (in tables that grow with the file,
// their texts in the file's arena) and build it into the map at the file's
// end: the map's tables then take their room once, its pages present,
// rather than growing with the file, every object and line moved at each
// growth.
class Fgd_File {
public:
    Fgd_File(Map_Data& map, const Kiban_File_Info& file, int64_t& skipped) : map_(map), file_(file), skipped_(skipped) {}

    bool Open(std::string& message) {
        if (!in_.Open(file_.Path, message)) return false;
        fgd_namespace_ = in_.Intern(Fgd_Namespace);
        for (std::size_t t = 0; t < std::size(Text_Tags); ++t) text_tags_[t] = in_.Intern(Text_Tags[t].Local);
        return true;
    }
    const std::string& Error() const { return in_.Error(); }

    // Calls on_inner at the end of every element inside each feature of the
    // element (the reader at that end) and on_end at the feature's end.
    // False, with Error(), when the file is not well-formed XML of its
    // encoding or ends before its root element closes.
    template <typename Inner, typename End> bool Features(const std::string& element, Inner on_inner, End on_end) {
        using Event = Xml_Reader::Event;
        bool named = false;
        while (true) {
            Event e = in_.Next();
            if (e == Event::Done) return true;
            if (e == Event::Failed) return false;
            if (e != Event::Start) continue;
            if (!named) {
                pos_.Set(in_, "gml:pos");
                pos_list_.Set(in_, "gml:posList");
                root_namespace_ = in_.Namespace_Atom();
                element_ = in_.Intern(element);
                named = true;
            }
            if (!in_.At(element_) || !Ours()) continue;
            in_.Mark_Element();
            Fgd_Feature& f = feature_;
            f.Clear();
            const bool ok = in_.Walk_Inside(
                [&] {
                    if (pos_list_(in_)) in_.Mark_Element();
                },
                [&] { return on_inner(f); });
            if (!ok) return false;
            on_end(f);
        }
    }

    bool At_Pos_List() const { return pos_list_(in_); }
    // The vertices of the posList ending here: pairs of latitude and
    // longitude, X the second number.
    [[gnu::flatten]] void Pos_List(std::vector<Point_Data>& points) const {
        points.clear();
        const std::string_view t = in_.Text();
        const char* p = t.data();
        const char* const end = p + t.size();
        auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
        // One pass over the text, the vertices going straight into the block
        // the map's line takes over, sized for a pair of the files' nine-place
        // decimals in some 24 bytes of text (so rarely grown, and never by
        // much too large).
        points.reserve(t.size() / 24 + 1);
        // The number of the word at p, p then past the word: a plain
        // decimal in the one pass that finds the word's end, anything else
        // as Xml_Number_Value converts the word.
        auto number = [&]() {
            const char* const from = p;
            double v;
            const char* after;
            const bool plain = Xml_Plain_Decimal(from, end, v, after);
            if (plain) p = after;
            while (p < end && !blank(*p)) ++p;
            return plain ? v : Xml_Number_Value(std::string_view(from, std::size_t(p - from)));
        };
        auto skip_blanks = [&] {
            while (p < end && blank(*p)) ++p;
            return p < end;
        };
        while (skip_blanks()) {
            const double y = number();
            const double x = skip_blanks() ? number() : 0;
            points.push_back(Point_Data{float(x), float(y)});
        }
    }

    // The text elements every kind shares, at their end; true when taken.
    bool Text_Element(Fgd_Feature& f) const {
        if (!Ours()) return false;
        for (std::size_t t = 0; t < std::size(Text_Tags); ++t)
            if (in_.At(text_tags_[t])) {
                f.Set(Text_Tags[t].Field, in_.Text());
                return true;
            }
        return false;
    }

    // A gml:pos ending here: the point and its two texts.
    bool Position(Fgd_Feature& f) const {
        if (!pos_(in_)) return false;
        std::string_view lat, lon;
        if (!Get_XY_Words_from_Text(in_.Text(), lat, lon)) return true;
        f.Has_Position = true;
        f.X = Xml_Number_Value(lon);
        f.Y = Xml_Number_Value(lat);
        f.Set(Field_Latitude, lat);
        f.Set(Field_Longitude, lon);
        return true;
    }

    // Appends to a table the file fills (it grows ahead of the file).
    template <class T> void Stage(std::vector<T>& staged, T&& item) const { in_.Append(staged, std::move(item)); }
    // A copy of the text that lasts while the file is read.
    std::string_view Keep(std::string_view text) { return texts_.Add(text); }

    void Skip() { ++skipped_; }
    Map_Data& Map() { return map_; }
    const Kiban_File_Info& File() const { return file_; }

private:
    Map_Data& map_;
    const Kiban_File_Info& file_;
    int64_t& skipped_;
    Xml_Reader in_;
    Xml_Name pos_, pos_list_;
    Xml_Reader::Atom fgd_namespace_ = nullptr, root_namespace_ = nullptr, element_ = nullptr;
    Xml_Reader::Atom text_tags_[std::size(Text_Tags)] = {};
    Fgd_Feature feature_;  // the feature being read
    Text_Arena texts_;     // the staged names and values

    // Whether the current element is one of FG-GML's: in its namespace, or
    // in the root element's (none in a file that binds none).
    bool Ours() const {
        const Xml_Reader::Atom ns = in_.Namespace_Atom();
        return ns == fgd_namespace_ || ns == root_namespace_;
    }
};

// ---- point kinds --------------------------------------------------------------

// The texts joined, with `between` between them, in `room`; a view of it.
std::string_view Fgd_Join(std::string& room, const Fgd_Feature& f, std::initializer_list<Fgd_Field> fields,
                          std::string_view between) {
    room.clear();
    bool first = true;
    for (const Fgd_Field field : fields) {
        if (!first) room += between;
        first = false;
        room += f[field];
    }
    return room;
}

// A kind's object name and default attribute values of a feature: a view
// of the feature's text, or of the texts joined in `room`.
using Fgd_Point_Text = std::string_view (*)(const Fgd_Feature& f, std::string& room);

struct Fgd_Point_Kind {
    const char* Element;
    const char* Group;
    std::vector<std::pair<const char*, const char*>> Items;  // title, unit
    Fgd_Point_Text Name, Values;
};

const std::vector<Fgd_Point_Kind>& Fgd_Point_Kinds() {
    static const std::vector<Fgd_Point_Kind> kinds = {
        {"CommPt", "大字・町・丁目", {{"市区町村コード", ""}},
         [](const Fgd_Feature& f, std::string& room) { return Fgd_Join(room, f, {Field_Name, Field_Adm_Code}, ""); },
         [](const Fgd_Feature& f, std::string&) { return f[Field_Adm_Code]; }},
        {"ElevPt", "標高点", {{"標高", "m"}}, [](const Fgd_Feature& f, std::string&) { return f[Field_Fid]; },
         [](const Fgd_Feature& f, std::string&) { return f[Field_Alti]; }},
        {"GCP",
         "基準点",
         {{"計画機関名", "STR"},
          {"種別", "STR"},
          {"等級種別", "CAT"},
          {"基準点コード", ""},
          {"点名称", "STR"},
          {"緯度", "度"},
          {"経度", "度"},
          {"標高", "m"}},
         [](const Fgd_Feature& f, std::string& room) { return Fgd_Join(room, f, {Field_Type, Field_Name}, ":"); },
         [](const Fgd_Feature& f, std::string& room) {
             return Fgd_Join(room, f,
                             {Field_Org_Name, Field_Type, Field_Gcp_Class, Field_Gcp_Code, Field_Name, Field_Latitude,
                              Field_Longitude, Field_Alti},
                             "\t");
         }},
        {"SBAPt", "街区", {}, [](const Fgd_Feature& f, std::string&) { return f[Field_Fid]; },
         [](const Fgd_Feature&, std::string&) { return std::string_view(); }},
    };
    return kinds;
}

bool Fgd_Read_Points(Fgd_File& in, const Fgd_Point_Kind& kind) {
    Map_Data& map = in.Map();
    int32_t group = Fgd_Group(map, kind.Group, Shape_Point);
    if (group < 0) {
        group = Add_ObjectKind(map, kind.Group, Shape_Point, -1);
        for (const auto& [title, unit] : kind.Items) Add_DefAttr_Item(map, group, title, unit);
    }
    std::string name_room, values_room;  // kept from point to point
    // A point object to be: its position, name and values (in the file's
    // arena).
    struct Staged_Point {
        double X = 0, Y = 0;
        std::string_view Name, Values;
    };
    std::vector<Staged_Point> points;
    const bool ok = in.Features(
        kind.Element,
        [&](Fgd_Feature& f) {
            if (!in.Position(f)) in.Text_Element(f);
            return true;
        },
        [&](const Fgd_Feature& f) {
            if (!f.Has_Position) return in.Skip();
            in.Stage(points, Staged_Point{f.X, f.Y, in.Keep(kind.Name(f, name_room)), in.Keep(kind.Values(f, values_room))});
        });
    Reserve_Map_Room(map, points.size(), 0);
    for (const Staged_Point& p : points) Add_PointObject_DefAttr(map, group, p.Name, p.X, p.Y, p.Values);
    return ok;
}

// ---- line kinds -----------------------------------------------------------------

struct Fgd_Line_Kind_Table {
    const char* Element;
    const char* Group;
    std::vector<std::string_view> Types;  // the line kinds, in order
    std::vector<int> Presets;             // -1 the default pattern
    bool Per_Feature;                     // RdEdg: an object per feature
    int Allowed;                          // kinds the group may use: the first n (-1 all)
};

const std::vector<Fgd_Line_Kind_Table>& Fgd_Line_Kinds() {
    static const std::vector<Fgd_Line_Kind_Table> kinds = {
        {"RdEdg", "道路",
         {"真幅道路", "軽車道", "徒歩道", "庭園路等", "トンネル内の道路", "建設中の道路", "その他", "不明"},
         {-1, -1, -1, -1, -1, -1, -1, -1}, true, -1},
        {"WL", "水涯線",
         {"水涯線（河川）", "水涯線（湖池等）", "水涯線（湖池）", "一条河川", "桟橋（鉄，コンクリート）",
          "桟橋（木製，浮桟橋）", "敷石斜坂", "露岩", "被覆", "せき", "水門", "その他", "不明"},
         std::vector<int>(13, -1), false, -1},
        {"RailCL", "鉄道",
         {"普通鉄道", "路面の鉄道", "特殊軌道", "索道", "トンネル内の鉄道", "建設中の鉄道", "その他", "不明"},
         {13, 14, -1, -1, 15, 1, -1, -1}, false, -1},
        {"CommBdry", "町字界線",
         {"都道府県界", "郡市・東京都の区界", "町村・指定都市の区界", "大字・町・丁目界", "その他", "不明",
          "北海道総合振興局・振興局界", "市区町村界"},
         std::vector<int>(8, -1), false, 1},
        {"SBBdry", "街区境界線", {"街区境界線"}, {-1}, false, -1},
    };
    return kinds;
}

// The kind's line kinds, made in table order the first time; the first.
int32_t Fgd_Make_Line_Kinds(Map_Data& map, const Fgd_Line_Kind_Table& t, int32_t group, const Style_Presets& presets) {
    int32_t first = Fgd_Line_Kind(map, t.Types[0]);
    if (first >= 0) return first;
    first = map.Current_Map_Info.LineKind_Num;
    for (std::size_t i = 0; i < t.Types.size(); ++i) {
        const int32_t k = Add_LineKind(map, t.Types[i], Preset_Or_Default_Line(presets, t.Presets[i]), -1);
        if (group >= 0) Fgd_Allow(map, group, k);
    }
    return first;
}

bool Fgd_Read_Lines(Fgd_File& in, const Fgd_Line_Kind_Table& t, const Style_Presets& presets) {
    Map_Data& map = in.Map();
    int32_t group = -1;
    if (t.Per_Feature) {
        group = Fgd_Group(map, t.Group, Shape_Line);
        if (group < 0) group = Add_ObjectKind(map, t.Group, Shape_Line, -1);
    }
    const int32_t first_kind = Fgd_Make_Line_Kinds(map, t, group, presets);
    Map_Info& info = map.Current_Map_Info;
    const int32_t first_line = info.Line_Num;
    std::vector<Point_Data> curve;
    bool has_curve = false;
    // A line to be: its vertices, kind and the name of its object (RdEdg,
    // in the file's arena).
    struct Staged_Line {
        std::vector<Point_Data> Points;
        int32_t Kind = 0;
        std::string_view Name;
    };
    std::vector<Staged_Line> lines;
    const bool ok = in.Features(
        t.Element,
        [&](Fgd_Feature& f) {
            if (in.At_Pos_List()) {
                in.Pos_List(curve);
                has_curve = !curve.empty();
            } else {
                in.Text_Element(f);
            }
            return true;
        },
        [&](const Fgd_Feature& f) {
            if (!has_curve) return in.Skip();
            has_curve = false;
            const int32_t kind =
                first_kind + Fgd_Type_Position(t.Types, t.Types.size() == 1 ? std::string_view() : f[Field_Type]);
            const std::string_view name =
                !t.Per_Feature ? std::string_view() : in.Keep(f[Field_Name].empty() ? f[Field_Fid] : f[Field_Name]);
            in.Stage(lines, Staged_Line{std::move(curve), kind, name});
        });
    Reserve_Map_Room(map, t.Per_Feature ? lines.size() : 1, lines.size());
    for (Staged_Line& l : lines) {
        if (t.Per_Feature) {
            Map_Object& o = map.Object_Data[std::size_t(Add_Empty_Object(map, group, Shape_Line, l.Name))];
            Append_Object_Element(o, info.Line_Num);
        }
        Append_Line(map, std::move(l.Points), l.Kind);
    }
    if (!ok || t.Per_Feature) return ok;
    // One object of the file's lines, named by the group and the mesh.
    group = Fgd_Group(map, t.Group, Shape_Line);
    if (group < 0) group = Add_ObjectKind(map, t.Group, Shape_Line, -1);
    if (info.Line_Num > first_line) {
        Map_Object& o = map.Object_Data[std::size_t(
            Add_Empty_Object(map, group, Shape_Line, t.Group + std::to_string(in.File().Mesh)))];
        for (int32_t l = first_line; l < info.Line_Num; ++l) Append_Object_Element(o, l);
    }
    const int32_t allowed = t.Allowed < 0 ? int32_t(t.Types.size()) : t.Allowed;
    for (int32_t i = 0; i < allowed; ++i) Fgd_Allow(map, group, first_kind + i);
    return true;
}

// ---- area kinds -----------------------------------------------------------------

struct Fgd_Area_Kind {
    const char* Element;
    std::vector<std::string_view> Types;
    bool Type_Is_Line_Kind;  // WA: the type picks the line kind, else the group
    const char* Line_Kind;   // the one line kind (AdmArea, BldA)
    const char* Group;       // the one group (WA)
};

const std::vector<Fgd_Area_Kind>& Fgd_Area_Kinds() {
    static const std::vector<Fgd_Area_Kind> kinds = {
        {"AdmArea", {"大字・町・丁目", "町村・指定都市の区", "郡市・東京都の区", "その他", "不明"}, false, "行政界", ""},
        {"BldA", {"普通建物", "堅ろう建物", "普通無壁舎", "堅ろう無壁舎", "その他", "不明"}, false, "建物", ""},
        {"WA", {"海", "河川", "湖池", "その他", "不明", "河川・湖池"}, true, "", "水域"},
    };
    return kinds;
}

bool Fgd_Read_Areas(Fgd_File& in, const Fgd_Area_Kind& t, const Style_Presets& presets) {
    Map_Data& map = in.Map();
    int32_t first_group = -1, first_kind = -1;
    if (t.Type_Is_Line_Kind) {
        first_group = Fgd_Group(map, t.Group, Shape_Polygon);
        if (first_group < 0) {
            first_group = Add_ObjectKind(map, t.Group, Shape_Polygon, -1);
            for (const std::string_view type : t.Types)
                Fgd_Allow(map, first_group, Add_LineKind(map, type, presets.Default_Line_Pattern, -1));
        }
        first_kind = Fgd_Line_Kind(map, t.Types[0]);
    } else {
        first_group = Fgd_Group(map, t.Types[0], Shape_Polygon);
        if (first_group < 0) {
            first_kind = Add_LineKind(map, t.Line_Kind, presets.Default_Line_Pattern, -1);
            first_group = map.Current_Map_Info.ObjectKind_Num;
            for (const std::string_view type : t.Types)
                Fgd_Allow(map, Add_ObjectKind(map, type, Shape_Polygon, -1), first_kind);
        } else {
            first_kind = Fgd_Line_Kind(map, t.Line_Kind);
        }
    }
    const bool wa = t.Type_Is_Line_Kind, adm = std::string_view(t.Element) == "AdmArea";
    // An object to be: the position of its type in the table, its name (in
    // the file's arena) and its rings (of the staged ones).
    struct Staged_Area {
        int32_t Position = 0;
        std::string_view Name;
        std::size_t First_Ring = 0, Rings = 0;
    };
    std::vector<Staged_Area> areas;
    std::vector<std::vector<Point_Data>> rings;
    std::vector<Point_Data> ring;
    std::size_t first_ring = 0;  // the feature's first
    const bool ok = in.Features(
        t.Element,
        [&](Fgd_Feature& f) {
            if (in.At_Pos_List()) {
                in.Pos_List(ring);
                if (!ring.empty()) in.Stage(rings, std::move(ring));
            } else {
                in.Text_Element(f);
            }
            return true;
        },
        [&](const Fgd_Feature& f) {
            const std::string_view own = f[Field_Name];
            const std::string_view name =
                adm ? f[Field_Adm_Code] : own.empty() || (wa && own == "0") ? f[Field_Fid] : own;
            in.Stage(areas, Staged_Area{Fgd_Type_Position(t.Types, f[Field_Type]), in.Keep(name), first_ring,
                                        rings.size() - first_ring});
            first_ring = rings.size();
        });
    // The rings of a feature the file did not finish stay out.
    Reserve_Map_Room(map, areas.size(), first_ring);
    for (const Staged_Area& a : areas) {
        const int32_t group = wa ? first_group : first_group + a.Position;
        const int32_t kind = wa ? first_kind + a.Position : first_kind;
        Map_Object& o = map.Object_Data[std::size_t(Add_Empty_Object(map, group, Shape_Polygon, a.Name))];
        for (std::size_t r = a.First_Ring; r < a.First_Ring + a.Rings; ++r)
            Append_Object_Element(o, Append_Line(map, std::move(rings[r]), kind));
    }
    return ok;
}

// The parts of a name split at every "-".
std::vector<std::string> Fgd_Name_Parts(const std::string& name) {
    std::vector<std::string> parts(1);
    for (char c : name)
        if (c == '-')
            parts.emplace_back();
        else
            parts.back() += c;
    return parts;
}

}  // namespace

bool Check_Kiban_File_Name(const std::string& path, Kiban_File_Info& info, std::string& warning) {
    const std::string name = File_Name_of(path);
    const std::vector<std::string> parts = Fgd_Name_Parts(name);
    if (parts.size() != 6) {
        warning = "基盤地図情報のファイルではありません。";
        return false;
    }
    if (Upper_Ascii(parts[0]) != "FG" || Upper_Ascii(parts[1]) != "GML") {
        warning = "基盤地図情報のGMLファイルではありません。";
        return false;
    }
    const std::string& mesh = parts[2];
    if (mesh.empty() || mesh.size() > 9 ||
        !std::all_of(mesh.begin(), mesh.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        warning = name + "のメッシュ番号「" + mesh + "」が数字ではありません。";
        return false;
    }
    std::string kind = parts[3];
    if (Ends_With(kind, "25000")) kind.resize(kind.size() - 5);
    if (std::find(Kiban_Kinds.begin(), Kiban_Kinds.end(), Upper_Ascii(kind)) == Kiban_Kinds.end()) {
        warning = kind + "は読み込めません。";
        return false;
    }
    info.Path = path;
    info.File_Name = name;
    info.Mesh = std::stoi(mesh);
    info.Kind = kind;
    return true;
}

bool Read_Kiban_File(Map_Data& map, const Kiban_File_Info& file, const Style_Presets& presets, int64_t& skipped,
                     std::string& message) {
    Fgd_File in(map, file, skipped);
    if (!in.Open(message)) return false;
    const std::string kind = Upper_Ascii(file.Kind);
    auto same = [&](const char* element) { return Upper_Ascii(element) == kind; };
    bool ok = false, found = false;
    for (const Fgd_Point_Kind& k : Fgd_Point_Kinds())
        if (!found && same(k.Element)) found = true, ok = Fgd_Read_Points(in, k);
    for (const Fgd_Line_Kind_Table& k : Fgd_Line_Kinds())
        if (!found && same(k.Element)) found = true, ok = Fgd_Read_Lines(in, k, presets);
    for (const Fgd_Area_Kind& k : Fgd_Area_Kinds())
        if (!found && same(k.Element)) found = true, ok = Fgd_Read_Areas(in, k, presets);
    if (!found) {
        message = file.Kind + "は読み込めません。";
        return false;
    }
    if (!ok) message = in.Error();
    return ok;
}

bool Import_Kiban_Files(const Map_Import_Env& env, const Kiban_Import_Request& request, ProgressLabel* progress,
                        std::string& message, std::vector<std::string>& warnings) {
    if (request.Files.empty()) {
        message = Kiban_No_File_Message;
        return false;
    }
    Map_Data& map = *env.Map;
    Import_Session session(map);
    Map_Info& info = map.Current_Map_Info;
    info.Comment = "基盤地図情報\r\n\r\n";
    const int32_t n = int32_t(request.Files.size());
    if (progress) {
        progress->Set_Visible(true);
        progress->Start("基盤地図情報取得中", n + 2);
    }
    bool ok = true;
    for (int32_t i = 0; i < n && ok; ++i) {
        if (progress) progress->Set_Value(i + 1);
        const Kiban_File_Info& file = request.Files[std::size_t(i)];
        int64_t skipped = 0;
        ok = Read_Kiban_File(map, file, *env.Styles, skipped, message);
        if (skipped > 0)
            warnings.push_back(file.File_Name + ": 位置または線のない地物" + std::to_string(skipped) +
                               "件は読み込みませんでした。");
        info.Comment += file.File_Name + "\r\n";
    }
    if (progress) progress->Set_Visible(false);
    if (!ok) return false;
    if (progress) {
        progress->Set_Visible(true);
        progress->Start("基盤地図情報処理中", 4);
    }
    Delete_Invalid_Lines(map);
    Delete_Unused_LineKinds(map);
    // Objects left without lines (an area without rings, a road whose only
    // curve had one point) go with the groups left empty.
    Delete_Empty_Objects(map);
    Delete_Empty_ObjGroups(map);
    if (info.Object_Num == 0 && info.Line_Num == 0) {
        if (progress) progress->Set_Visible(false);
        message = "選択したファイルに読み込めるデータがありませんでした。";
        return false;
    }
    Zahyo_convert(map, Datum_JGD2000, System_LatLong, 0, request.Projection, false);
    if (progress) progress->Set_Value(1);
    Finish_With_Representative_Points(map, "", env, progress);
    return session.Commit(message);
}
