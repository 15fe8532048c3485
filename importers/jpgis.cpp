#include "importers/jpgis.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "common/numbers.h"
#include "common/text_encoding.h"
#include "common/text_file.h"
#include "common/text_split.h"
#include "importers/import_text.h"
#include "mapdata/map_build.h"
#include "mapdata/projection.h"

namespace {

struct File_Point {
    std::string Id;
    double X = 0, Y = 0;
};
struct File_Curve {
    std::string Id, Start, End;
    int32_t First = 0, Count = 0;
};
struct File_Surface {
    std::string Id;
    int32_t First = 0, Count = 0;
};
struct File_Record {
    std::string Id;
    std::array<std::string, 11> Blocks;
};
struct File_Feature {
    std::array<std::string, 11> Attribute;
    std::string Name, Id, Geometry, Record;
    int32_t Kind = 0;
};

class JPGIS_Reader {
public:
    JPGIS_Reader(const std::string& prefix, const std::vector<JPGIS_Feature_Def>& defs, ProgressLabel* progress)
        : prefix_(prefix), defs_(defs), progress_(progress) {}

    bool Read(const std::string& path, const std::string& caption, JPGIS_Data& data, std::string& message) {
        if (!in_.Open(path, message)) return false;
        if (progress_) {
            progress_->Set_Visible(true);
            progress_->Start(caption + "ファイル読み込み中", in_.Size() / 128 + 1);
        }
        const bool ok = Read_Lines() && Resolve(data);
        if (progress_) progress_->Set_Visible(false);
        if (!ok) message = error_;
        return ok;
    }

private:
    bool Fail(const std::string& what) {
        error_ = in_.Line_Message(what);
        return false;
    }
    bool Next(std::string& line) {
        std::string raw;
        if (!in_.Next(raw)) return false;
        if (in_.Line_Number() == 1) {
            const std::string upper = Upper_Ascii(raw);
            if (Line_Has(upper, "UTF-8"))
                utf8_ = true;
            else if (!Line_Has(raw, "Shift_JIS"))
                return Fail("文字コードがUTF-8でもShift_JISでもないため読み込めません。");
        }
        if (utf8_) {
            if (!Is_Valid_Utf8(raw)) return Fail("UTF-8の文字として読めません。");
            line = std::move(raw);
        } else if (!Sjis_to_Utf8(raw, line).ok) {
            return Fail("Shift_JISの文字として読めません。");
        }
        return true;
    }
    // The next line of an element; false at the end of the file.
    bool Inner(std::string& line, const std::string& tag) {
        if (Next(line)) return true;
        if (error_.empty())
            error_ = in_.Cut_Message(tag);
        return false;
    }
    std::string Id_of(const std::string& line) const { return prefix_ + Get_Inner_Text(line, "\"", "\""); }
    bool Coordinate(const std::string& line, double& x, double& y) {
        double lat = 0, lon = 0;
        if (!Get_XY_from_Tag(line, lat, lon)) return Fail("座標が「緯度 経度」の二つの数として読めません。");
        x = lon;
        y = lat;
        return true;
    }

    bool Read_Lines() {
        std::string line;
        int passes = 0;
        while (true) {
            if (++passes % 100 == 0 && progress_) progress_->Set_Value(in_.Position() / 128);
            if (!Next(line)) return error_.empty();
            bool ok = true;
            if (Line_Has(line, "jps:GM_Point"))
                ok = Point(line);
            else if (Line_Has(line, "jps:GM_Curve"))
                ok = Curve(line);
            else if (Line_Has(line, "jps:GM_Surface"))
                ok = Surface(line);
            else if (Line_Has(line, "jps:GM_OrientableCurve"))
                ok = Orientable(line);
            else if (Line_Has(line, "jps:Record "))
                ok = Record(line);
            else
                for (const JPGIS_Feature_Def& d : defs_)
                    if (!d.Tag.empty() && Line_Has(line, d.Tag)) {
                        ok = Feature(line, d);
                        break;
                    }
            if (!ok) return false;
        }
    }

    bool Point(const std::string& start) {
        File_Point p;
        p.Id = Id_of(start);
        std::string line;
        do {
            if (!Inner(line, "jps:GM_Point")) return false;
            if (Line_Has(line, "DirectPosition.coordinate") && !Coordinate(line, p.X, p.Y)) return false;
        } while (!Line_Has(line, "</jps:GM_Point>"));
        points_.push_back(std::move(p));
        return true;
    }
    bool Curve(const std::string& start) {
        File_Curve c;
        c.Id = Id_of(start);
        c.First = int32_t(coordinates_.size());
        bool first = true;
        std::string line;
        do {
            if (!Inner(line, "jps:GM_Curve")) return false;
            if (Line_Has(line, "GM_PointRef.point")) {
                (first ? c.Start : c.End) = Id_of(line);
                first = false;
            } else if (Line_Has(line, "DirectPosition.coordinate")) {
                Point_Data_D p;
                if (!Coordinate(line, p.X, p.Y)) return false;
                coordinates_.push_back(p);
            }
        } while (!Line_Has(line, "</jps:GM_Curve>"));
        if (c.End.empty()) c.End = c.Start;
        c.Count = int32_t(coordinates_.size()) - c.First;
        curves_.push_back(std::move(c));
        return true;
    }
    bool Surface(const std::string& start) {
        File_Surface s;
        s.Id = Id_of(start);
        s.First = int32_t(generators_.size());
        std::string line;
        do {
            if (!Inner(line, "jps:GM_Surface")) return false;
            if (Line_Has(line, "GM_CompositeCurve.generator")) generators_.push_back(Id_of(line));
        } while (!Line_Has(line, "</jps:GM_Surface>"));
        s.Count = int32_t(generators_.size()) - s.First;
        surfaces_.push_back(std::move(s));
        return true;
    }
    bool Orientable(const std::string& start) {
        const std::string id = Id_of(start);
        std::string target, line;
        do {
            if (!Inner(line, "jps:GM_OrientableCurve")) return false;
            if (Line_Has(line, "GM_OrientablePrimitive.primitive")) target = Id_of(line);
        } while (!Line_Has(line, "</jps:GM_OrientableCurve>"));
        orientable_[id] = target;
        return true;
    }
    bool Record(const std::string& start) {
        File_Record r;
        r.Id = Id_of(start);
        std::size_t block = 0;
        std::string line;
        do {
            if (!Inner(line, "jps:Record")) return false;
            if (Line_Has(line, "<jps:Record.attributes>")) {
                std::string text;
                do {
                    if (!Inner(line, "jps:Record.attributes")) return false;
                    if (Line_Has(line, "AttributeName"))
                        text += "AttributeName\t" + Get_Inner_Text(line, ">", "<") + "\t";
                    else if (Line_Has(line, "Any"))
                        text += "Any\t" + Get_Inner_Text(line, ">", "<") + "\t";
                } while (!Line_Has(line, "</jps:Record.attributes>"));
                if (block == r.Blocks.size()) return Fail("レコードの属性が11組を超えているため読み込めません。");
                r.Blocks[block++] = text;
            }
        } while (!Line_Has(line, "</jps:Record>"));
        records_[r.Id] = std::move(r);
        return true;
    }
    bool Feature(const std::string& start, const JPGIS_Feature_Def& d) {
        File_Feature f;
        f.Name = d.Tag;
        if (!f.Name.empty() && f.Name.front() == '<') f.Name.erase(0, 1);
        while (!f.Name.empty() && f.Name.back() == ' ') f.Name.pop_back();
        f.Id = Id_of(start);
        f.Kind = d.Kind;
        const std::string end = "</" + f.Name + ">";
        const std::size_t attributes = std::min<std::size_t>(d.Attribute_Tag.size(), 11);
        std::string line;
        do {
            if (!Inner(line, f.Name)) return false;
            if (!d.Geometry_Tag.empty() && Line_Has(line, d.Geometry_Tag)) {
                f.Geometry = Id_of(line);
            } else if (!d.Reference_Tag.empty() && Line_Has(line, d.Reference_Tag)) {
                f.Record = Id_of(line);
            } else {
                for (std::size_t i = 0; i < attributes; ++i)
                    if (Line_Has(line, d.Attribute_Tag[i])) {
                        f.Attribute[i] = Get_Inner_Text(line, ">", "<");
                        break;
                    }
            }
        } while (!Line_Has(line, end));
        features_.push_back(std::move(f));
        return true;
    }

    // Every reference to its element's index; false, with the message, for
    // one that names no element of the file.
    bool Resolve(JPGIS_Data& data) {
        std::unordered_map<std::string, int32_t> points, curves, surfaces;
        for (std::size_t i = 0; i < points_.size(); ++i) points.emplace(points_[i].Id, int32_t(i));
        for (std::size_t i = 0; i < curves_.size(); ++i) curves.emplace(curves_[i].Id, int32_t(i));
        for (std::size_t i = 0; i < surfaces_.size(); ++i) surfaces.emplace(surfaces_[i].Id, int32_t(i));
        auto missing = [&](const std::string& id) {
            if (id.size() <= prefix_.size())
                error_ = in_.Path() + ": 参照先の書かれていない要素があります。";
            else
                error_ = in_.Path() + ": 参照先「" + id.substr(prefix_.size()) + "」の要素がファイルにありません。";
            return false;
        };
        const int32_t point_base = int32_t(data.Points.size()), curve_base = int32_t(data.Curves.size()),
                      surface_base = int32_t(data.Surfaces.size()),
                      coordinate_base = int32_t(data.Coordinates.size()),
                      generator_base = int32_t(data.Surface_Curves.size());
        JPGIS_Data add;
        for (const File_Point& p : points_) add.Points.push_back({float(p.X), float(p.Y)});
        for (const Point_Data_D& p : coordinates_) add.Coordinates.push_back({float(p.X), float(p.Y)});
        for (const File_Curve& c : curves_) {
            auto a = points.find(c.Start), b = points.find(c.End);
            if (a == points.end()) return missing(c.Start);
            if (b == points.end()) return missing(c.End);
            add.Curves.push_back({a->second + point_base, b->second + point_base, c.First + coordinate_base, c.Count, -1});
        }
        for (std::string g : generators_) {
            if (auto o = orientable_.find(g); o != orientable_.end()) g = o->second;
            auto c = curves.find(g);
            if (c == curves.end()) return missing(g);
            add.Surface_Curves.push_back(c->second + curve_base);
        }
        for (const File_Surface& s : surfaces_) add.Surfaces.push_back({s.First + generator_base, s.Count});
        for (File_Feature& f : features_) {
            JPGIS_Feature out;
            out.ID = f.Id;
            out.Name = f.Name;
            out.Attribute = f.Attribute;
            if (!f.Record.empty())
                if (auto r = records_.find(f.Record); r != records_.end())
                    for (std::size_t k = 0; k < 11; ++k) {
                        std::string joined;
                        const std::vector<std::string> parts = Split_Tabs(r->second.Blocks[k]);
                        for (std::size_t e = 1; e < parts.size(); e += 2) joined += parts[e] + "\t";
                        out.Attribute[k] = joined;
                    }
            // A kind outside point, curve and surface has no geometry to look up.
            if (f.Kind >= 0 && f.Kind <= 2) {
                const auto& table = f.Kind == 0 ? points : f.Kind == 1 ? curves : surfaces;
                const int32_t base = f.Kind == 0 ? point_base : f.Kind == 1 ? curve_base : surface_base;
                auto g = table.find(f.Geometry);
                if (g == table.end()) return missing(f.Geometry);
                out.Geometry = g->second + base;
            }
            add.Features.push_back(std::move(out));
        }
        auto append = [](auto& to, auto& from) { to.insert(to.end(), from.begin(), from.end()); };
        append(data.Points, add.Points);
        append(data.Coordinates, add.Coordinates);
        append(data.Curves, add.Curves);
        append(data.Surface_Curves, add.Surface_Curves);
        append(data.Surfaces, add.Surfaces);
        append(data.Features, add.Features);
        return true;
    }

    static std::vector<std::string> Split_Tabs(const std::string& text) {
        std::vector<std::string> parts;
        std::size_t from = 0;
        while (from < text.size()) {
            const std::size_t tab = text.find('\t', from);
            parts.push_back(text.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
            if (tab == std::string::npos) break;
            from = tab + 1;
        }
        return parts;
    }

    struct Point_Data_D {
        double X = 0, Y = 0;
    };

    std::string prefix_;
    const std::vector<JPGIS_Feature_Def>& defs_;
    ProgressLabel* progress_;
    Import_Line_Reader in_;
    bool utf8_ = false;
    std::string error_;
    std::vector<File_Point> points_;
    std::vector<File_Curve> curves_;
    std::vector<Point_Data_D> coordinates_;
    std::vector<File_Surface> surfaces_;
    std::vector<std::string> generators_;
    std::unordered_map<std::string, std::string> orientable_;
    std::unordered_map<std::string, File_Record> records_;
    std::vector<File_Feature> features_;
};

}  // namespace

bool Read_JPGIS_File(const std::string& path, const std::string& prefix, const std::vector<JPGIS_Feature_Def>& defs,
                     JPGIS_Data& data, const std::string& caption, ProgressLabel* progress, std::string& message) {
    return JPGIS_Reader(prefix, defs, progress).Read(path, caption, data, message);
}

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

bool Set_JPGIS_Curve_Line(Map_Data& map, JPGIS_Data& data, int32_t curve, int32_t kind, const Rect_Data& rect) {
    JPGIS_Curve& c = data.Curves[std::size_t(curve)];
    const Point_Data& a = data.Points[std::size_t(c.StartPoint)];
    const Point_Data& b = data.Points[std::size_t(c.EndPoint)];
    auto inside = [&](const Point_Data& p) { return p.X >= rect.X1 && p.X <= rect.X2 && p.Y >= rect.Y1 && p.Y <= rect.Y2; };
    if (!inside(a) && !inside(b)) return false;
    const Map_Info& info = map.Current_Map_Info;
    std::vector<Point_Data> points(std::size_t(c.CoordinateCount + 2));
    auto put = [&](int32_t i, const Point_Data& p) {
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
