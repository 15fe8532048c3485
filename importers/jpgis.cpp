/*
 * Reads geometry, records and features from an XML file into JPGIS_Data, then makes map lines and
 * object elements from that data. The file is first walked to its end and its elements are
 * gathered with their references still as text ids, so the order of the elements does not matter.
 * Resolve() then turns the ids into indexes and appends everything behind what earlier files left
 * in the same data. The functions at the end give the bounding box of that data and make lines on
 * demand, noting each line's number in its curve so that objects can share it.
 */
#include "importers/jpgis.h"

#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/numbers.h"
#include "common/text_encoding.h"
#include "common/text_file.h"
#include "common/text_index.h"
#include "common/text_split.h"
#include "common/xml_reader.h"
#include "importers/import_text.h"
#include "mapdata/map_build.h"
#include "mapdata/projection.h"

namespace {

// The elements of a file as read.  Ids and references are views of the
// reader's arena of texts, without the file's prefix (only the features'
// ids leave the reader, with it).
struct File_Curve {
    std::string_view Id, Start, End;
    // The run [First, First + Count) of coordinates_: the vertices between the two ends, which are
    // kept apart as point references.
    int32_t First = 0, Count = 0;
};
struct File_Surface {
    std::string_view Id;
    // A run of generators_, where the boundary references of all surfaces follow one another.
    int32_t First = 0, Count = 0;
};
struct File_Record {
    // One Tab-separated text for each attribute block, in file order. The size matches
    // JPGIS_Feature::Attribute, which Resolve() fills slot by slot from here.
    std::array<std::string, 11> Blocks;
};
// A feature element: its attributes are the run [First_Attribute,
// First_Attribute + Attribute_Count) of the reader's attribute texts.
struct File_Feature {
    std::string_view Id, Geometry, Record;
    // Def is the index of the matching definition, in defs_ and names_ alike.
    uint32_t Def = 0, Attribute_Count = 0;
    std::size_t First_Attribute = 0;
};

// One object serves one Read(): the vectors are not cleared beforehand, and Resolve() may move
// some of them out, so a second run would mix in what the first one left.
class JPGIS_Reader {
public:
    JPGIS_Reader(const std::string& prefix, const std::vector<JPGIS_Feature_Def>& defs, ProgressLabel* progress)
        : prefix_(prefix), defs_(defs), progress_(progress) {}

    bool Read(const std::string& path, const std::string& caption, JPGIS_Data& data, std::string& message) {
        if (!in_.Open(path, message, Xml_Reader::Encoding::Declared)) return false;
        coordinate_ = in_.Intern("DirectPosition.coordinate");
        point_ref_ = in_.Intern("GM_PointRef.point");
        generator_ = in_.Intern("GM_CompositeCurve.generator");
        primitive_ = in_.Intern("GM_OrientablePrimitive.primitive");
        record_attributes_ = in_.Intern("Record.attributes");
        attribute_name_ = in_.Intern("AttributeName");
        any_ = in_.Intern("Any");
        if (progress_) {
            progress_->Set_Visible(true);
            // The size and the later positions are both divided by 128 so that they share a scale;
            // the 1 added keeps the maximum above zero for a very small file.
            progress_->Start(caption + "ファイル読み込み中", in_.Size() / 128 + 1);
        }
        // Resolve() is the one step that writes to data and runs only when every element was read,
        // so a file that fails half way leaves data as it was. The label is hidden on either
        // outcome.
        const bool ok = Read_Elements() && Resolve(data);
        if (progress_) progress_->Set_Visible(false);
        if (!ok) message = in_.Error();
        return ok;
    }

private:
    using Event = Xml_Reader::Event;
    using Atom = Xml_Reader::Atom;

    bool Fail(const std::string& what) { return in_.Fail(what); }
    // The value of the current start's attribute, kept in the arena.
    std::string_view Id_of(std::string_view attribute) { return texts_.Add(in_.Attribute(attribute)); }
    bool Coordinate(Point_Data& p) {
        double lat = 0, lon = 0;
        // The text gives latitude first, while Point_Data wants longitude as X: "35.5 139.7"
        // becomes X 139.7, Y 35.5.
        if (!Get_XY_from_Text(in_.Text(), lat, lon)) return Fail("座標が「緯度 経度」の二つの数として読めません。");
        p = {float(lon), float(lat)};
        return true;
    }
    // The names of the definitions, resolved once the root is known.
    void Set_Names() {
        // These built-in names are compared before the caller's definitions in Read_Elements(), so
        // a definition with one of the same names would not be reached.
        for (auto [match, local] : {std::pair{&point_, "GM_Point"}, {&curve_, "GM_Curve"}, {&surface_, "GM_Surface"},
                                    {&orientable_name_, "GM_OrientableCurve"}, {&record_, "Record"}})
            match->Set(in_, std::string("jps:") + local);
        names_.resize(defs_.size());
        for (std::size_t d = 0; d < defs_.size(); ++d) {
            Def_Names& n = names_[d];
            n.Tag.Set(in_, defs_[d].Tag);
            n.Geometry.Set(in_, defs_[d].Geometry_Tag);
            n.Reference.Set(in_, defs_[d].Reference_Tag);
            // Tags past the eleventh are dropped here, because the position in this list is later
            // used directly as the index into the eleven attributes of a feature.
            n.Attribute.resize(std::min<std::size_t>(defs_[d].Attribute_Tag.size(), 11));
            for (std::size_t i = 0; i < n.Attribute.size(); ++i) n.Attribute[i].Set(in_, defs_[d].Attribute_Tag[i]);
        }
    }

    bool Read_Elements() {
        int passes = 0;
        bool named = false;
        while (true) {
            const Event e = in_.Next();
            if (e == Event::Done) return true;
            if (e == Event::Failed) return false;
            if (e != Event::Start) continue;
            // The names can be set only at the first start element, and must be set before the
            // first comparison below.
            if (!named) {
                Set_Names();
                named = true;
            }
            if (++passes % 100 == 0 && progress_) progress_->Set_Value(in_.Position() / 128);
            // An element that matches nothing is not skipped: the loop goes on to its children,
            // which is how elements nested in unknown wrappers are found. A matched one is
            // consumed by its own method through Walk_Inside.
            bool ok = true;
            in_.Mark_Element();
            if (point_(in_))
                ok = Point();
            else if (curve_(in_))
                ok = Curve();
            else if (surface_(in_))
                ok = Surface();
            else if (orientable_name_(in_))
                ok = Orientable();
            else if (record_(in_))
                ok = Record();
            else
                for (std::size_t d = 0; d < defs_.size(); ++d)
                    if (names_[d].Tag(in_)) {
                        // The first definition with this tag takes the element, so the order of
                        // the definitions decides when two share a tag.
                        ok = Feature(d);
                        break;
                    }
            if (!ok) return false;
        }
    }

    bool Point() {
        const std::string_view id = Id_of("id");
        Point_Data at{};
        // If several coordinates occur, the last one stays; without any, the point keeps 0, 0.
        const bool ok = in_.Walk_Inside([] {}, [&] { return !in_.At(coordinate_) || Coordinate(at); });
        if (!ok) return false;
        // point_ids_ and points_ run in parallel. Both grow only after the element was read in
        // full, so an index found by id is also the index of the position.
        in_.Append(point_ids_, id);
        in_.Append(points_, at);
        return true;
    }
    bool Curve() {
        File_Curve c;
        c.Id = Id_of("id");
        // Coordinates go straight into the shared vector; the size before and after the walk marks
        // this curve's run.
        c.First = int32_t(coordinates_.size());
        bool first = true;
        const bool ok = in_.Walk_Inside(
            [&] {
                // The first point reference is the start, and each later one overwrites the end.
                // References p1, p2 give Start p1 and End p2.
                if (in_.At(point_ref_)) {
                    (first ? c.Start : c.End) = Id_of("idref");
                    first = false;
                }
            },
            [&] {
                if (!in_.At(coordinate_)) return true;
                Point_Data p;
                if (!Coordinate(p)) return false;
                in_.Append(coordinates_, p);
                return true;
            });
        if (!ok) return false;
        // A curve that names a single point is closed: it ends where it starts. Resolve() then
        // finds the same point twice and the line gets that vertex at both ends.
        if (c.End.empty()) c.End = c.Start;
        c.Count = int32_t(coordinates_.size()) - c.First;
        in_.Append(curves_, c);
        return true;
    }
    bool Surface() {
        File_Surface s;
        s.Id = Id_of("id");
        // As with the coordinates of a curve, the references of this surface form one run that
        // starts at the present size.
        s.First = int32_t(generators_.size());
        const bool ok = in_.Walk_Inside(
            [&] {
                // The reference is stored as written; it may name a curve directly or an
                // orientable curve, and Resolve() tells which.
                if (in_.At(generator_)) in_.Append(generators_, Id_of("idref"));
            },
            [] {});
        if (!ok) return false;
        s.Count = int32_t(generators_.size()) - s.First;
        in_.Append(surfaces_, s);
        return true;
    }
    bool Orientable() {
        const std::string_view id = Id_of("id");
        std::string_view target;
        const bool ok = in_.Walk_Inside(
            [&] {
                if (in_.At(primitive_)) target = Id_of("idref");
            },
            [] {});
        if (!ok) return false;
        // The last element of an id counts.
        const int32_t k = orientable_.Emplace(id, int32_t(orientable_targets_.size()));
        // Emplace gives back the number already stored for a known id, otherwise the one offered.
        // If "c1" comes twice, the first gets 0 and is appended; the second gets 0 again while the
        // size is 1, so its target replaces the first.
        if (std::size_t(k) == orientable_targets_.size())
            orientable_targets_.push_back(target);
        else
            orientable_targets_[std::size_t(k)] = target;
        return true;
    }
    bool Record() {
        File_Record r;
        const std::string id(in_.Attribute("id"));
        std::size_t block = 0;
        std::string text;
        bool in_block = false;
        const bool ok = in_.Walk_Inside(
            [&] {
                if (in_.At(record_attributes_)) {
                    in_block = true;
                    text.clear();
                }
            },
            [&] {
                if (in_block && (in_.At(attribute_name_) || in_.At(any_))) {
                    // Each child adds its element name and its text, both ended by a Tab. A block
                    // with name 大分類 and value 1 becomes "AttributeName", 大分類, "Any", 1. Resolve()
                    // relies on this strict alternation to pick out the texts.
                    text += in_.Local();
                    text += '\t';
                    text += in_.Text();
                    text += '\t';
                } else if (in_.At(record_attributes_)) {
                    in_block = false;
                    // Blocks are numbered from 0 as they close, so the check fires at the twelfth,
                    // before anything is written past the array.
                    if (block == r.Blocks.size()) return Fail("レコードの属性が11組を超えているため読み込めません。");
                    r.Blocks[block++] = text;
                }
                return true;
            });
        // A later record with the same id replaces the earlier one.
        if (ok) records_[id] = std::move(r);
        return ok;
    }
    bool Feature(std::size_t d) {
        const Def_Names& names = names_[d];
        File_Feature f;
        f.Id = Id_of("id");
        f.Def = uint32_t(d);
        f.First_Attribute = attributes_.size();
        const bool ok = in_.Walk_Inside(
            [&] {
                if (names.Geometry(in_))
                    f.Geometry = Id_of("idref");
                else if (names.Reference(in_))
                    f.Record = Id_of("idref");
            },
            [&] {
                // The geometry and the record reference were taken at their start, so their text
                // must not be compared with the attribute names as well.
                if (names.Geometry(in_) || names.Reference(in_)) return;
                for (std::size_t i = 0; i < names.Attribute.size(); ++i)
                    if (names.Attribute[i](in_)) {
                        // Stored with the attribute's index rather than in fixed slots, so absent
                        // attributes take no room. A repeated element is stored again, and
                        // Resolve() lets the later text win.
                        in_.Append(attributes_, i, texts_.Add(in_.Text()));
                        break;
                    }
            });
        if (!ok) return false;
        f.Attribute_Count = uint32_t(attributes_.size() - f.First_Attribute);
        in_.Append(features_, f);
        return true;
    }

    // Every reference to its element's index; false, with the message, for
    // one that names no element of the file.
    bool Resolve(JPGIS_Data& data) {
        // Keyed by the ids of the arena (they stay put while this runs);
        // the first element of an id counts.
        // The slots of the ids a few turns ahead are fetched meanwhile.
        Text_Index points(point_ids_.size()), curves(curves_.size()), surfaces(surfaces_.size());
        // Purely a matter of speed: the prefetches in the loops below change no result, and each
        // one is bounded so that it does not read past the end of its vector.
        constexpr std::size_t ahead = Text_Index::Prefetch_Distance;
        for (std::size_t i = 0; i < point_ids_.size(); ++i) {
            if (i + ahead < point_ids_.size()) points.Prefetch(point_ids_[i + ahead]);
            points.Emplace(point_ids_[i], int32_t(i));
        }
        for (std::size_t i = 0; i < surfaces_.size(); ++i) {
            if (i + ahead < surfaces_.size()) surfaces.Prefetch(surfaces_[i + ahead].Id);
            surfaces.Emplace(surfaces_[i].Id, int32_t(i));
        }
        // A reference to no element of the file is left out (a curve
        // without its end point, a boundary without its curve, a feature
        // without its geometry) and counted for the note after the run.
        // What needs a curve left out goes with it, uncounted.
        Text_Index dropped;
        int64_t skipped = 0;
        std::string first_missing;
        auto missing = [&](std::string_view id) {
            if (skipped++ == 0) first_missing = std::string(id);
        };
        // These bases must be taken before anything is appended. Ids resolve to indexes within the
        // file, and adding the base makes them indexes in data: with 100 points from earlier
        // files, point 3 of this file becomes 103.
        const int32_t point_base = int32_t(data.Points.size()), curve_base = int32_t(data.Curves.size()),
                      surface_base = int32_t(data.Surfaces.size()),
                      coordinate_base = int32_t(data.Coordinates.size()),
                      generator_base = int32_t(data.Surface_Curves.size());
        // Nothing below refuses the file: what it holds goes into the data.
        JPGIS_Data& add = data;
        // The first file's points can be moved over whole, as the base is 0; later files are
        // appended. From here on points_ must not be read, while point_ids_ stays usable.
        if (add.Points.empty()) {
            add.Points = std::move(points_);
        } else {
            in_.Grow_Ahead(add.Points, points_.size());
            add.Points.insert(add.Points.end(), points_.begin(), points_.end());
        }
        if (add.Coordinates.empty()) {
            add.Coordinates = std::move(coordinates_);
        } else {
            in_.Grow_Ahead(add.Coordinates, coordinates_.size());
            add.Coordinates.insert(add.Coordinates.end(), coordinates_.begin(), coordinates_.end());
        }
        in_.Grow_Ahead(add.Curves, curves_.size());
        for (std::size_t k = 0; k < curves_.size(); ++k) {
            if (k + ahead < curves_.size()) {
                const File_Curve& next = curves_[k + ahead];
                points.Prefetch(next.Start);
                points.Prefetch(next.End);
                curves.Prefetch(next.Id);
            }
            const File_Curve& c = curves_[k];
            const int32_t a = points.Find(c.Start), b = points.Find(c.End);
            if (a == Text_Index::None || b == Text_Index::None) {
                // A curve lacking both ends is counted once, under its start.
                missing(a == Text_Index::None ? c.Start : c.End);
                // The id is remembered so that surfaces and features that need this curve can be
                // left out without counting the same gap again.
                dropped.Emplace(c.Id, 0);
                continue;
            }
            // The number is the place among the curves kept, not the place in the file: if the
            // first curve is dropped, the second gets 0. Only kept curves enter this index.
            curves.Emplace(c.Id, int32_t(add.Curves.size()) - curve_base);
            add.Curves.push_back({a + point_base, b + point_base, c.First + coordinate_base, c.Count, -1});
        }
        // For each reference, how many were kept before it, with one entry more for the end. It
        // converts a surface's run in the file into its run in data, where dropped references
        // leave no gap. If reference 3 of five is dropped, the entries are 0, 1, 2, 3, 3, 4; a
        // surface with First 2 and Count 3 then gets the run from 2 to 4, two curves.
        std::vector<int32_t> generator_at(generators_.size() + 1, 0);
        for (std::size_t k = 0; k < generators_.size(); ++k) {
            if (k + ahead < generators_.size()) curves.Prefetch(generators_[k + ahead]);
            generator_at[k] = int32_t(add.Surface_Curves.size()) - generator_base;
            std::string_view g = generators_[k];
            // An orientable curve is replaced by its target, one step only. The lookups below,
            // including the one in dropped, use the target's id.
            if (const int32_t o = orientable_.Find(g); o != Text_Index::None) g = orientable_targets_[std::size_t(o)];
            const int32_t c = curves.Find(g);
            if (c == Text_Index::None) {
                if (!dropped.Contains(g)) missing(g);
                continue;
            }
            add.Surface_Curves.push_back(c + curve_base);
        }
        generator_at[generators_.size()] = int32_t(add.Surface_Curves.size()) - generator_base;
        // Every surface is kept, even one with no curve left, because the index of surfaces counts
        // their places in the file and would otherwise point at the wrong one.
        for (const File_Surface& s : surfaces_) {
            const int32_t first = generator_at[std::size_t(s.First)], last = generator_at[std::size_t(s.First + s.Count)];
            add.Surfaces.push_back({first + generator_base, last - first});
        }
        // The features' names: their tags without "<" and trailing blanks.
        std::vector<std::string> feature_names;
        for (const JPGIS_Feature_Def& def : defs_) {
            std::string name = def.Tag;
            if (!name.empty() && name.front() == '<') name.erase(0, 1);
            while (!name.empty() && name.back() == ' ') name.pop_back();
            feature_names.push_back(std::move(name));
        }
        in_.Grow_Ahead(add.Features, features_.size());
        // The index a feature's geometry is found in (none for a kind
        // outside point, curve and surface).
        auto table_of = [&](const File_Feature& f) -> const Text_Index* {
            const int32_t kind = defs_[f.Def].Kind;
            return kind == 0 ? &points : kind == 1 ? &curves : kind == 2 ? &surfaces : nullptr;
        };
        for (std::size_t i = 0; i < features_.size(); ++i) {
            if (i + ahead < features_.size())
                if (const Text_Index* t = table_of(features_[i + ahead])) t->Prefetch(features_[i + ahead].Geometry);
            const File_Feature& f = features_[i];
            const int32_t kind = defs_[f.Def].Kind;
            // Stays -1 for a kind without a table; such a feature is kept without geometry,
            // whereas one whose geometry is not found is left out altogether.
            int32_t geometry = -1;
            if (const Text_Index* table = table_of(f)) {
                const int32_t base = kind == 0 ? point_base : kind == 1 ? curve_base : surface_base;
                const int32_t g = table->Find(f.Geometry);
                if (g == Text_Index::None) {
                    // A curve dropped above was already counted there, so a feature that needs it
                    // is left out silently.
                    if (kind != 1 || !dropped.Contains(f.Geometry)) missing(f.Geometry);
                    continue;
                }
                geometry = g + base;
            }
            // Made in place: a feature is large.
            JPGIS_Feature& out = add.Features.emplace_back();
            out.Geometry = geometry;
            out.ID.reserve(prefix_.size() + f.Id.size());
            out.ID.append(prefix_).append(f.Id);
            out.Name = feature_names[f.Def];
            // The last text of an attribute's element counts.
            for (std::size_t a = f.First_Attribute; a < f.First_Attribute + f.Attribute_Count; ++a)
                out.Attribute[attributes_[a].first] = attributes_[a].second;
            // A record that is found overwrites all eleven attributes, with an empty text where it
            // has no block, so texts read from the feature's own children do not survive it.
            if (!f.Record.empty())
                if (auto r = records_.find(std::string(f.Record)); r != records_.end())
                    for (std::size_t k = 0; k < 11; ++k) {
                        std::string joined;
                        const std::vector<std::string> parts = Split_Tabs(r->second.Blocks[k]);
                        // The odd parts are the texts, the even ones the element names.
                        // "AttributeName", 大分類, "Any", 1 thus becomes 大分類, Tab, 1, Tab.
                        for (std::size_t e = 1; e < parts.size(); e += 2) joined += parts[e] + "\t";
                        out.Attribute[k] = joined;
                    }
        }
        if (skipped > 0) {
            data.Skipped_References += skipped;
            // One note for each file, with its count and the first id not found; the total in data
            // runs over all files of the import.
            data.Notes.push_back(File_Name_of(in_.Path()) + ": 参照先の要素がファイルにない参照" + std::to_string(skipped) +
                                 "件を読み飛ばしました" +
                                 (first_missing.empty() ? std::string("。") : "（最初は「" + first_missing + "」）。"));
        }
        return true;
    }

    static std::vector<std::string> Split_Tabs(const std::string& text) {
        std::vector<std::string> parts;
        std::size_t from = 0;
        // A Tab at the very end yields no empty last part, but an empty text between two Tabs
        // does, which keeps names and texts in step.
        while (from < text.size()) {
            const std::size_t tab = text.find('\t', from);
            parts.push_back(text.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
            if (tab == std::string::npos) break;
            from = tab + 1;
        }
        return parts;
    }

    std::string prefix_;
    // Held by reference, so the caller's definitions must outlive the reader.
    const std::vector<JPGIS_Feature_Def>& defs_;
    ProgressLabel* progress_;
    Xml_Reader in_;
    struct Def_Names {
        Xml_Name Tag, Geometry, Reference;
        std::vector<Xml_Name> Attribute;
    };
    // Parallel to defs_; the same index serves both.
    std::vector<Def_Names> names_;
    Xml_Name point_, curve_, surface_, orientable_name_, record_;
    // The local names of the elements inside the geometries and records.
    Atom coordinate_ = nullptr, point_ref_ = nullptr, generator_ = nullptr, primitive_ = nullptr,
         record_attributes_ = nullptr, attribute_name_ = nullptr, any_ = nullptr;
    // The ids, references and attribute texts of the file.
    Text_Arena texts_;
    std::vector<std::string_view> point_ids_;
    std::vector<Point_Data> points_;
    std::vector<File_Curve> curves_;
    std::vector<Point_Data> coordinates_;
    std::vector<File_Surface> surfaces_;
    std::vector<std::string_view> generators_;
    // The target of each orientable curve, by its id.
    Text_Index orientable_;
    // Indexed by the numbers that orientable_ holds.
    std::vector<std::string_view> orientable_targets_;
    std::unordered_map<std::string, File_Record> records_;
    std::vector<File_Feature> features_;
    std::vector<std::pair<std::size_t, std::string_view>> attributes_;  // index, text
};

}  // namespace

bool Read_JPGIS_File(const std::string& path, const std::string& prefix, const std::vector<JPGIS_Feature_Def>& defs,
                     JPGIS_Data& data, const std::string& caption, ProgressLabel* progress, std::string& message) {
    // A new reader for each call keeps the ids of one file from answering the references of
    // another.
    return JPGIS_Reader(prefix, defs, progress).Read(path, caption, data, message);
}

// When no point qualifies, rect is left untouched, so the caller must give it a value beforehand
// or heed the result. The first point that qualifies sets the box outright; whatever rect held
// before does not widen it.
bool Get_JPGIS_Data_Rect(bool all, const JPGIS_Data& data, Rect_Data& rect) {
    bool any = false;
    auto add = [&](const Point_Data& p) {
        if (!all && p.Y < 34.83f) return;
        if (!any)
            rect = Rect_Data{p.X, p.Y, p.X, p.Y};
        else
            Extend_Rect_by_Point(p.X, p.Y, rect);
        any = true;
    };
    for (const Point_Data& p : data.Coordinates) add(p);
    for (const Point_Data& p : data.Points) add(p);
    return any;
}

// Only the two ends are tested, borders included, so a curve that merely crosses the rectangle
// gets no line. The indexes are not checked: curve must be valid in data.Curves.
bool Set_JPGIS_Curve_Line(Map_Data& map, JPGIS_Data& data, int32_t curve, int32_t kind, const Rect_Data& rect) {
    JPGIS_Curve& c = data.Curves[std::size_t(curve)];
    const Point_Data& a = data.Points[std::size_t(c.StartPoint)];
    const Point_Data& b = data.Points[std::size_t(c.EndPoint)];
    auto inside = [&](const Point_Data& p) { return p.X >= rect.X1 && p.X <= rect.X2 && p.Y >= rect.Y1 && p.Y <= rect.Y2; };
    if (!inside(a) && !inside(b)) return false;
    const Map_Info& info = map.Current_Map_Info;
    // Room for both ends and the vertices between them: with 3 coordinates there are 5 vertices,
    // the start at 0, the coordinates at 1 to 3 and the end at 4.
    std::vector<Point_Data> points(std::size_t(c.CoordinateCount + 2));
    auto put = [&](int32_t i, const Point_Data& p) {
        // Projection uses the map's header as it stands now, so the header has to be final before
        // the first line is made.
        IdoKedo_to_Zahyo(points[std::size_t(i)].X, points[std::size_t(i)].Y, p.X, p.Y, info);
    };
    put(0, a);
    for (int32_t i = 0; i < c.CoordinateCount; ++i) put(i + 1, data.Coordinates[std::size_t(c.FirstCoordinate + i)]);
    put(c.CoordinateCount + 1, b);
    c.LineNumber = Append_Line(map, std::move(points), kind);
    return true;
}

void Add_JPGIS_Curve_Element(Map_Data& map, JPGIS_Data& data, int32_t curve, int32_t kind, const Rect_Data& rect,
                             Map_Object& object) {
    // The kind matters only for the caller that makes the line; later objects take the line as it
    // is. A curve outside the rectangle stays at -1 and is tried again on the next call.
    if (data.Curves[std::size_t(curve)].LineNumber == -1) Set_JPGIS_Curve_Line(map, data, curve, kind, rect);
    const int32_t line = data.Curves[std::size_t(curve)].LineNumber;
    if (line != -1) Append_Object_Element(object, line);
}

void Add_JPGIS_Surface_Elements(Map_Data& map, JPGIS_Data& data, int32_t surface, int32_t kind, const Rect_Data& rect,
                                Map_Object& object) {
    const JPGIS_Surface& s = data.Surfaces[std::size_t(surface)];
    for (int32_t e = 0; e < s.CurveCount; ++e)
        Add_JPGIS_Curve_Element(map, data, data.Surface_Curves[std::size_t(s.FirstCurve + e)], kind, rect, object);
}
