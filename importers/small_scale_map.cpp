#include "importers/small_scale_map.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>
#include <utility>

#include "common/file_util.h"
#include "common/text_encoding.h"
#include "common/text_file.h"
#include "common/text_split.h"
#include "mapops/import_session.h"
#include "importers/import_finish.h"
#include "importers/import_text.h"
#include "mapdata/map_build.h"
#include "mapdata/projection.h"
#include "styles/style_presets.h"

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

enum Element_Reader { Read_Line, Read_Point, Read_Area };

struct Layer_Keyword {
    const char* Search;
    const char* Tag;
    Element_Reader Reader;
};

// Tried in this order on every line outside an element; the first found wins.
constexpr Layer_Keyword Layer_Keywords[] = {
    {"境界 ", "境界", Read_Line},          {"水部界 ", "水部界", Read_Line},
    {"都市 ", "都市", Read_Point},         {"道路 ", "道路", Read_Line},
    {"鉄道 ", "鉄道", Read_Line},          {"フェリー航路 ", "フェリー航路", Read_Line},
    {"等高線 ", "等高線", Read_Line},      {"等深線 ", "等深線", Read_Line},
    {"空港 ", "空港", Read_Point},         {"<港 ", "港", Read_Point},
    {"水部区域", "水部区域", Read_Area},   {"山岳標高点", "山岳標高点", Read_Point},
    {"水深点", "水深点", Read_Point},      {"<注記 ", "注記", Read_Point},
};

constexpr std::string_view Coordinate_Tag = "<column><direct><coordinate";

std::string Value_of(const std::string& line) { return Get_Inner_Text(line, ">", "<", true); }

class Layer_Reader {
public:
    Layer_Reader(Layer_Staging& s, ProgressLabel* progress) : s_(s), progress_(progress) {}

    bool Read(const std::string& path, std::string& message) {
        if (!in_.Open(path, message)) return false;
        in_.Limit_Line_Length(std::size_t(1) << 20);  // one element or value a line
        if (progress_) {
            progress_->Set_Visible(true);
            progress_->Start("ファイル読み込み中", in_.Size() / 128 + 1);
        }
        std::string line;
        int counter = 0;
        bool ok = true;
        while (ok && Next(line)) {
            if (in_.Line_Number() == 1 && !Check_Declaration(line)) {
                ok = false;
                break;
            }
            Track_Root(line);
            for (const Layer_Keyword& k : Layer_Keywords) {
                if (!Line_Has(line, k.Search)) continue;
                tag_ = k.Tag;
                end_tag_ = "</" + tag_ + ">";
                ok = k.Reader == Read_Line ? Line_Element(line) : k.Reader == Read_Point ? Point_Element(line)
                                                                                         : Area_Element(line);
                break;
            }
            if (++counter >= 100) {
                counter = 0;
                if (progress_) progress_->Set_Value(in_.Position() / 128);
            }
        }
        if (progress_) progress_->Set_Visible(false);
        // The file is whole when its root element closes.
        if (ok && error_.empty() && !root_closed_)
            error_ = root_.empty() ? in_.Path() + "にはXMLの要素がありません。ファイルが壊れているか、途中までしかありません。"
                                   : in_.Cut_Message(root_);
        if (!error_.empty()) message = error_;
        return ok && error_.empty();
    }

private:
    bool Next(std::string& line) {
        if (!in_.Next(line)) {
            if (in_.Too_Long()) error_ = in_.Too_Long_Message();
            return false;
        }
        if (!Is_Valid_Utf8(line)) {
            error_ = in_.Path() + "の" + std::to_string(in_.Line_Number()) +
                     "行目はUTF-8の文字として読めません。文字コードを確かめてください。";
            return false;
        }
        return true;
    }
    // A line inside an element; false, with the message, at the end of the
    // file (the element is cut off) or on a line that cannot be read.
    bool Inner(std::string& line) {
        if (Next(line)) return true;
        if (error_.empty())
            error_ = in_.Cut_Message(tag_);
        return false;
    }
    bool Check_Declaration(const std::string& line) {
        if (!Line_Has(line, "<?xml")) return true;
        std::string encoding = Get_Inner_Text(line, "encoding=\"", "\"");
        if (encoding.empty()) return true;
        const std::string upper = Upper_Ascii(encoding);
        if (upper == "UTF-8" || upper == "UTF8") return true;
        error_ = in_.Path() + "の文字コード「" + encoding + "」は読み込めません（UTF-8のファイルが必要です）。";
        return false;
    }
    // The root element: the first start tag of the file (after the
    // declaration and comments), and whether its end tag has come.
    void Track_Root(const std::string& line) {
        if (root_closed_) return;
        if (!root_.empty()) {
            root_closed_ = Line_Has(line, "</" + root_ + ">");
            return;
        }
        for (std::size_t lt = line.find('<'); lt != std::string::npos; lt = line.find('<', lt + 1)) {
            if (lt + 1 >= line.size() || line[lt + 1] == '?' || line[lt + 1] == '!' || line[lt + 1] == '/') continue;
            const std::size_t end = line.find_first_of(" \t\r>/", lt + 1);
            root_ = line.substr(lt + 1, end == std::string::npos ? std::string::npos : end - lt - 1);
            const std::size_t close = line.find('>', lt);
            root_closed_ = (close != std::string::npos && close > 0 && line[close - 1] == '/') ||
                           Line_Has(std::string_view(line).substr(lt), "</" + root_ + ">");
            return;
        }
    }
    bool Ends(const std::string& line) const { return Line_Has(line, end_tag_); }
    std::string Identifier(const std::string& line) const { return Get_Inner_Text(line, "\"", "\"", true); }

    int32_t New_Part() {
        Layer_Part p;
        p.First_Point = static_cast<int32_t>(s_.Points.size());
        s_.Parts.push_back(std::move(p));
        return static_cast<int32_t>(s_.Parts.size()) - 1;
    }
    void Add_Point(const std::string& line) {
        const std::size_t at = line.find(Coordinate_Tag);
        const std::size_t gt = line.find('>', at + Coordinate_Tag.size());
        if (gt == std::string::npos) return;
        const std::size_t lt = line.find('<', gt);
        double lat = 0, lon = 0;
        if (!Get_XY_from_Tag(std::string_view(line).substr(gt, lt == std::string::npos ? std::string::npos : lt - gt + 1),
                             lat, lon))
            return;
        s_.Points.push_back({lon, lat});
    }
    void Close_Part(int32_t a) {
        s_.Parts[a].Point_Num = static_cast<int32_t>(s_.Points.size()) - s_.Parts[a].First_Point;
    }

    bool Point_Element(const std::string& start) {
        Layer_Feature f;
        f.Name = Identifier(start);
        if (!Ends(start)) {
            std::string line;
            do {
                if (!Inner(line)) return false;
                if (Line_Has(line, "名称"))
                    f.Name = Value_of(line);
                else if (Line_Has(line, "人口区分"))
                    f.Attribute[0] = Value_of(line);
                else if (Line_Has(line, "人口"))
                    f.Attribute[1] = Value_of(line);
                else if (Line_Has(line, "県庁所在地"))
                    f.Attribute[2] = Value_of(line);
                else if (Line_Has(line, "coordinate"))
                    Get_XY_from_Tag(line, f.Latitude, f.Longitude);
                else if (Line_Has(line, "種別") || Line_Has(line, "標高値") || Line_Has(line, "水深値"))
                    f.Attribute[0] = Value_of(line);
            } while (!Ends(line));
        }
        s_.Features.push_back(std::move(f));
        return true;
    }

    bool Line_Element(const std::string& start) {
        const int32_t a = New_Part();
        Layer_Feature f;
        f.Name = Identifier(start);
        f.Part = a;
        if (!Ends(start)) {
            std::string line;
            do {
                if (!Inner(line)) return false;
                if (Line_Has(line, Coordinate_Tag))
                    Add_Point(line);
                else if (Line_Has(line, "種別") || Line_Has(line, "標高値") || Line_Has(line, "水深値"))
                    s_.Parts[a].Category = Value_of(line);
                else if (Line_Has(line, "名称"))
                    f.Name = Value_of(line);
            } while (!Ends(line));
        }
        Close_Part(a);
        s_.Features.push_back(std::move(f));
        return true;
    }

    bool Area_Element(const std::string& start) {
        std::string name = Identifier(start);
        if (Ends(start)) return true;
        std::string line;
        do {
            if (!Inner(line)) return false;
            if (Line_Has(line, "<controlPoint")) {
                const int32_t a = New_Part();
                do {
                    if (!Inner(line)) return false;
                    if (Line_Has(line, Coordinate_Tag)) Add_Point(line);
                } while (!Line_Has(line, "controlPoint>"));
                Close_Part(a);
                Layer_Feature f;
                f.Name = name;
                f.Part = a;
                s_.Features.push_back(std::move(f));
            } else if (Line_Has(line, "名称")) {
                name = Value_of(line) + "(面)";
            }
        } while (!Ends(line));
        return true;
    }

    Layer_Staging& s_;
    ProgressLabel* progress_;
    Import_Line_Reader in_;
    std::string tag_, end_tag_, error_, root_;
    bool root_closed_ = false;
};

}  // namespace

bool Read_Layer_File(const std::string& path, Layer_Staging& staging, ProgressLabel* progress,
                     std::string& message) {
    staging = Layer_Staging();
    Layer_Reader reader(staging, progress);
    return reader.Read(path, message);
}

// ---- building ----------------------------------------------------------------

namespace {

enum Object_Maker { Make_Lines, Make_Merged_One_Group, Make_Merged_By_Kind, Make_Points };

struct Kind_Def {
    std::string Name;
    int Preset = -1;  // -1: the default line pattern
};

struct Layer_Builder {
    std::vector<std::pair<const char*, int16_t>> Groups;
    std::vector<Kind_Def> Kinds;
    std::vector<std::pair<const char*, const char*>> Items;
    Object_Maker Maker;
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

class Layer_Build {
public:
    Layer_Build(Map_Data& map, const Layer_Builder& b, Layer_Staging& s, ProgressLabel* progress)
        : map_(map), b_(b), s_(s), progress_(progress) {}

    void Run(std::string& link_text) {
        Map_Info& info = map_.Current_Map_Info;
        first_group_ = info.ObjectKind_Num;
        first_kind_ = info.LineKind_Num;
        for (const auto& [name, shape] : b_.Groups) Add_ObjectKind(map_, name, shape, -1);
        for (const Kind_Def& k : b_.Kinds) {
            const Line_Pattern& pattern =
                k.Preset < 0 ? Default_Line_Pattern : Program_Style_Presets.LinePattern_Preset[std::size_t(k.Preset)];
            Add_LineKind(map_, k.Name, pattern, -1);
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
        for (int32_t k = 0; k < kinds; ++k) map_.LineKind_Data[std::size_t(first_kind_ + k)].Name += b_.Kind_Suffix;
        if (kinds == 0) return;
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
    Map_Object& New_Object(int32_t group, int16_t shape, const std::string& name) {
        return map_.Object_Data[std::size_t(Add_Empty_Object(map_, group, shape, name))];
    }
    void Add_Element(Map_Object& o, int32_t line) { Append_Object_Element(o, line); }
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
            const int32_t k = std::max(Kind_of(part.Category), 0);
            Map_Object& o = New_Object(first_group_, Shape_Line, f.Name);
            Add_Element(o, map_.Current_Map_Info.Line_Num);
            Add_Line_from_Part(part, first_kind_ + k);
        }
    }

    // All rings or lines of one name make one object, in the order of the
    // name's first feature; the kind chosen for the first serves them all.
    void Merged_Objects() {
        std::unordered_map<std::string, std::vector<std::size_t>> by_name;
        for (std::size_t i = 0; i < s_.Features.size(); ++i)
            if (s_.Features[i].Part >= 0) by_name[s_.Features[i].Name].push_back(i);
        for (std::size_t i = 0; i < s_.Features.size(); ++i) {
            Step(i);
            Layer_Feature& f = s_.Features[i];
            if (f.Part < 0 || f.Done) continue;
            int32_t k = 0;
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
            if (f.Part >= 0) continue;
            std::string attr;
            for (int a = 0; a < b_.Attributes; ++a) {
                if (a > 0) attr += '\t';
                attr += f.Attribute[std::size_t(a)];
            }
            float x = 0, y = 0;
            IdoKedo_to_Zahyo(x, y, float(f.Longitude), float(f.Latitude), info);
            Add_PointObject_DefAttr(map_, first_group_, f.Name + b_.Name_Suffix, x, y, attr);
        }
    }

    Map_Data& map_;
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
        if ((c & 0xC0) != 0x80) ++chars;
        if (chars >= 4 && chars <= 6) code += char(std::toupper(c));
        if (chars > 6) break;
    }
    return code;
}

}  // namespace

void Build_SmallScale_Layer(Map_Data& map, int layer, Layer_Staging& staging, std::string& link_text,
                            ProgressLabel* progress) {
    if (layer < 0 || layer >= SmallScale_Layer_Num) return;
    Layer_Build(map, Layer_Builders()[std::size_t(layer)], staging, progress).Run(link_text);
}

std::array<std::string, SmallScale_Layer_Num> Find_Layer_Files(const std::string& folder) {
    std::array<std::string, SmallScale_Layer_Num> found;
    std::vector<std::string> names;
    Get_File_List(folder, names, false);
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
    Import_Session session(map);
    Map_Info& info = map.Current_Map_Info;
    const Rect_Data product{105.9086f, 13.5847f, 164.7662f, 56.9781f};
    Set_LatLong_Header(info, "使用した地図データ:数値地図500万（総合）\r\n\r\n使用したファイル\r\n", 1,
                       Get_Rect_Center(product));
    std::string link_text;
    Layer_Staging staging;
    for (int k = 0; k < SmallScale_Layer_Num; ++k) {
        const std::string& file = request.Files[std::size_t(k)];
        if (file.empty()) continue;
        info.Comment += file + "\r\n";
        const std::string path = (std::filesystem::path(request.Folder) / file).string();
        if (!Read_Layer_File(path, staging, progress, message)) return false;
        Build_SmallScale_Layer(map, k, staging, link_text, progress);
    }
    if (info.Object_Num == 0 && info.Line_Num == 0) {
        message = "選択したファイルに読み込めるデータがありませんでした。";
        return false;
    }
    Finish_With_Representative_Points(map, link_text, env, progress);
    return session.Commit(message);
}
