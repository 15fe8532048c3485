/*
 * Builds a map of municipalities, and optionally of water areas, from the XML files of the chosen
 * prefectures. All files are read into JPGIS_Data first, and the map is changed only once they
 * have proved readable and contain coordinates. Areas with the same code, or water areas with the
 * same name, become one polygon object whose elements are map lines. A curve is turned into a line
 * once and its number kept in the data, so neighbouring objects share their boundary. Flag on a
 * feature marks it as used or left out, which keeps the loops from taking it twice.
 */
#include "importers/admin_boundary_xml.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unordered_map>

#include "common/file_util.h"
#include "common/numbers.h"
#include "common/text_file.h"
#include "common/text_split.h"
#include "mapops/import_session.h"
#include "importers/import_finish.h"
#include "importers/import_text.h"
#include "importers/jpgis.h"
#include "importers/municipality_names.h"
#include "mapdata/line_joining.h"
#include "mapdata/map_build.h"
#include "styles/style_presets.h"

namespace {

// Attributes of the municipality areas, in the order of their definition.
enum { Pref_Name_Attr, Shicho_Attr, Gun_Attr, Cho_Attr, Code_Attr, Special_Attr };

// The order of the area's attribute names must match the enum above, which is used to index them:
// Code_Attr is 4 and finds 行政コード. The list is built at the first call and shared afterwards.
const std::vector<JPGIS_Feature_Def>& Gyosei_Defs() {
    static const std::vector<JPGIS_Feature_Def> defs = {
        {2, "<行政区域", "面", "", {"都道府県名", "支庁名", "郡市または東京都特別区名", "町村または指定都市の区名", "行政コード", "特殊コード"}},
        {1, "<行政界 ", "<線", "", {"データ項目"}},
        {1, "<海岸線 ", "<線", "", {}},
    };
    return defs;
}

// Attribute 0 and attribute 1 of a water area become the two names of its object, so their order
// matters.
const std::vector<JPGIS_Feature_Def>& Suibu_Defs() {
    static const std::vector<JPGIS_Feature_Def> defs = {{2, "<水部区域", "面", "", {"名称", "水部コード"}}};
    return defs;
}

// Keeps only references, so the map, the data and the rectangle must outlive it. What has been
// done so far is recorded in the data itself, in the features' Flag and the curves' LineNumber.
class Gyosei_Build {
public:
    Gyosei_Build(Map_Data& map, JPGIS_Data& data, const Rect_Data& rect) : map_(map), data_(data), rect_(rect) {}

    // A new object of the group, its elements the lines of the features'
    // surfaces (each curve made a line once, of the kind `kind_of` gives);
    // counted only when it has an element.
    template <typename Kind_Of>
    void Object(int32_t group, const std::string& name1, const std::string& name2, const std::vector<std::size_t>& features,
                Kind_Of kind_of) {
        Map_Info& info = map_.Current_Map_Info;
        // o refers into the map's object list, so nothing in the loop below may add another object
        // while it is in use.
        Map_Object& o = map_.Object_Data[std::size_t(Add_Empty_Object(map_, group, Shape_Polygon, name1, name2))];
        for (std::size_t k : features) {
            JPGIS_Feature& f = data_.Features[k];
            // Marks the feature as taken, so that the caller's loop passes over the other members
            // of the same group.
            f.Flag = -1;
            const JPGIS_Surface& s = data_.Surfaces[std::size_t(f.Geometry)];
            for (int32_t e = 0; e < s.CurveCount; ++e) {
                const int32_t c = data_.Surface_Curves[std::size_t(s.FirstCurve + e)];
                // A LineNumber of -1 means no line yet. The second area along a shared curve finds
                // the number set and reuses the line, whose kind was settled at the first use.
                if (data_.Curves[std::size_t(c)].LineNumber == -1) Set_JPGIS_Curve_Line(map_, data_, c, kind_of(c), rect_);
                const int32_t line = data_.Curves[std::size_t(c)].LineNumber;
                // The number is still -1 when no line came of the curve, and the curve is then
                // left out of the object.
                if (line != -1) o.Element.push_back(Object_Element{line, 0, {}});
            }
        }
        o.Element_Num = int32_t(o.Element.size());
        if (o.Element_Num == 0) info.Object_Num--;
    }

private:
    Map_Data& map_;
    JPGIS_Data& data_;
    const Rect_Data& rect_;
};

// A null progress means that nothing is to be shown. After the loop the caller hides the line
// again.
void Start_Progress(ProgressLabel* progress, const char* caption, std::size_t n) {
    if (!progress) return;
    progress->Set_Visible(true);
    progress->Start(caption, int64_t(n));
}

void Set_Gyosei_Objects(Map_Data& map, const Style_Presets& presets, JPGIS_Data& data, const Rect_Data& rect,
                        bool load_islands, const std::array<int, 2>& modes, std::string& link_text,
                        ProgressLabel* progress) {
    // Taken before the kinds are added, so the five new ones are kind_base to kind_base + 4 in the
    // order of the table below. kind_of depends on that order.
    const int32_t kind_base = map.Current_Map_Info.LineKind_Num;
    const int32_t group = Add_ObjectKind(map, "市区町村", Shape_Polygon, -1);
    const char* kinds[5] = {"都府県界", "支庁界", "郡市・特別区界", "町村・区界", "海岸線"};
    link_text += "市区町村";
    for (int k = 0; k < 5; ++k) {
        const bool thick = k == 0 || k == 4;
        Add_LineKind(map, kinds[k], thick ? presets.LinePattern_Preset[6] : presets.Default_Line_Pattern, -1);
        link_text += std::string("\t") + kinds[k];
    }
    link_text += "\t\r\n";
    // The boundary or coast feature of each curve (the first in reading
    // order), and the municipality areas of each code.
    std::vector<int32_t> curve_feature(data.Curves.size(), -1);
    // The values are positions in data.Features, so that list must not be reordered while they are
    // in use. An area's Geometry is a surface number, but that of a boundary or coast is a curve
    // number, which is why it can index curve_feature.
    std::unordered_map<std::string, std::vector<std::size_t>> by_code;
    for (std::size_t i = 0; i < data.Features.size(); ++i) {
        const JPGIS_Feature& f = data.Features[i];
        if (f.Name == "行政区域")
            by_code[f.Attribute[Code_Attr].str()].push_back(i);
        else if ((f.Name == "行政界" || f.Name == "海岸線") && curve_feature[std::size_t(f.Geometry)] == -1)
            curve_feature[std::size_t(f.Geometry)] = int32_t(i);
    }
    // A curve of no boundary feature, and a boundary of an unknown data
    // item, are town boundaries.
    auto kind_of = [&](int32_t curve) {
        const int32_t m = curve_feature[std::size_t(curve)];
        if (m < 0) return kind_base + 3;
        const JPGIS_Feature& f = data.Features[std::size_t(m)];
        if (f.Name == "海岸線") return kind_base + 4;
        const double item = std::round(Lenient_Number_Value(f.Attribute[0]));
        // Items 1 to 4 map to the first four kinds: 2 gives kind_base + 1, the 支庁界, while 7 falls
        // outside and gives kind_base + 3, the 町村・区界.
        return item >= 1 && item <= 4 ? kind_base + int32_t(item) - 1 : kind_base + 3;
    };
    Gyosei_Build build(map, data, rect);
    Start_Progress(progress, "行政界データ読み込み中", data.Features.size());
    for (std::size_t j = 0; j < data.Features.size(); ++j) {
        if (progress && j % 10 == 0) progress->Set_Value(int64_t(j));
        JPGIS_Feature& f = data.Features[j];
        // The first area of a code makes the object for all areas of that code, and the later ones
        // arrive here with Flag already set.
        if (f.Name != "行政区域" || f.Flag != 0) continue;
        const std::string pref = f.Attribute[Pref_Name_Attr].str(), code = f.Attribute[Code_Attr].str();
        const std::vector<std::size_t>& same = by_code[code];
        // Without the islands, areas of 東京都 with a code from 13361 up make no object: 13361 is
        // skipped and 13308 stays. Flagging all areas of the code spares testing them again.
        if (pref == "東京都" && Lenient_Number_Value(code) >= 13361 && !load_islands) {
            for (std::size_t k : same) data.Features[k].Flag = -1;
            continue;
        }
        const std::string gun = f.Attribute[Gun_Attr].str(), cho = f.Attribute[Cho_Attr].str();
        std::string name1, name2;
        // An area with a special code takes that as its only name; the second name stays empty.
        // Other areas get both names, one for each chosen naming mode.
        if (!f.Attribute[Special_Attr].empty()) {
            name1 = f.Attribute[Special_Attr];
        } else {
            name1 = Make_Municipality_Name(modes[0], code, pref, gun, cho);
            name2 = Make_Municipality_Name(modes[1], code, pref, gun, cho);
        }
        build.Object(group, name1, name2, same, kind_of);
    }
    if (progress) progress->Set_Visible(false);
    // Covers the lines made up to this point. The water lines are added later and so lie outside
    // this range.
    Connect_Lines_in_Range(map, 0, map.Current_Map_Info.Line_Num - 1, progress != nullptr, progress);
}

void Set_Suibu_Objects(Map_Data& map, const Style_Presets& presets, JPGIS_Data& data, const Rect_Data& rect,
                       std::string& link_text, ProgressLabel* progress) {
    const int32_t kind = Add_LineKind(map, "水部界", presets.Default_Line_Pattern, -1);
    const int32_t group = Add_ObjectKind(map, "水部", Shape_Polygon, -1);
    link_text += "水部\t水部界\r\n";
    // Areas of one name are joined into a single object, even when they lie apart. Those without a
    // name share the empty key. The second name comes from the first area in reading order.
    std::unordered_map<std::string, std::vector<std::size_t>> by_name;
    for (std::size_t i = 0; i < data.Features.size(); ++i) by_name[data.Features[i].Attribute[0].str()].push_back(i);
    Gyosei_Build build(map, data, rect);
    Start_Progress(progress, "水部データ読み込み中", data.Features.size());
    for (std::size_t i = 0; i < data.Features.size(); ++i) {
        if (progress && i % 10 == 0) progress->Set_Value(int64_t(i));
        const JPGIS_Feature& f = data.Features[i];
        if (f.Flag != 0) continue;
        build.Object(group, f.Attribute[0].str(), f.Attribute[1].str(), by_name[f.Attribute[0].str()], [kind](int32_t) { return kind; });
    }
    if (progress) progress->Set_Visible(false);
}

}  // namespace

Gyosei_XML_Files Find_Gyosei_XML_Files(const std::string& folder) {
    std::vector<std::string> names;
    Get_File_List(folder, names, false);
    // Sorting makes the result independent of the folder's listing order: of two files for the
    // same prefecture, or two water files, the later name wins.
    std::sort(names.begin(), names.end());
    // Has 48 places so that codes 1 to 47 index it directly; place 0 stays empty. Walking it by
    // code puts the prefectures in ascending order.
    std::array<std::string, 48> found;
    Gyosei_XML_Files files;
    for (const std::string& name : names) {
        const std::string upper = Upper_Ascii(name);
        if (name.rfind("AC", 0) == 0 && Ends_With(upper, ".XML")) {
            // The code is the two characters from position 3: AC-13-X.xml gives 13. A value
            // outside 1 to 47 leaves the file out.
            const double code = name.size() >= 5 ? Lenient_Number_Value(name.substr(3, 2)) : 0;
            if (code >= 1 && code <= 47 && code == std::floor(code)) found[std::size_t(code)] = name;
        } else if (upper.rfind("SUIBU", 0) == 0) {
            files.Suibu_File = name;
        }
    }
    for (int c = 1; c <= 47; ++c)
        if (!found[std::size_t(c)].empty()) files.Prefectures.push_back({c, found[std::size_t(c)]});
    return files;
}

bool Import_Gyosei_XML(const Map_Import_Env& env, const Gyosei_XML_Request& request,
                       const std::function<bool()>& ask_islands, ProgressLabel* progress, std::string& message,
                       std::vector<std::string>* notes) {
    if (request.Prefectures.empty()) {
        message = "都道府県を最低一つは選択してください。";
        return false;
    }
    const std::array<int, 2> modes = Ticked_Naming_Options(request.Naming);
    // Everything is read before the map is touched.
    JPGIS_Data data;
    Start_Progress(progress, "行政界取得中", request.Prefectures.size());
    for (std::size_t l = 0; l < request.Prefectures.size(); ++l) {
        if (progress) progress->Set_Value(int64_t(l));
        const std::string path = (std::filesystem::path(request.Folder) / request.Prefectures[l].second).string();
        // The files all go into the same data, and the prefix I0_, I1_ and so on differs for each
        // of them, so equal identifiers in two files do not become one.
        if (!Read_JPGIS_File(path, "I" + std::to_string(l) + "_", Gyosei_Defs(), data, "行政界", progress, message))
            return false;
    }
    if (progress) progress->Set_Visible(false);
    JPGIS_Data water;
    if (!request.Suibu_File.empty()) {
        const std::string path = (std::filesystem::path(request.Folder) / request.Suibu_File).string();
        if (!Read_JPGIS_File(path, "", Suibu_Defs(), water, "水部", progress, message)) return false;
    }
    bool load_islands = true;
    // The question is put only when prefecture 13 is among the chosen ones. Without a callback the
    // islands are loaded.
    if (ask_islands && std::any_of(request.Prefectures.begin(), request.Prefectures.end(),
                                   [](const auto& p) { return p.first == 13; }))
        load_islands = ask_islands();
    Rect_Data rect;
    // The answer about the islands must be known by now, because it is passed in when the extent
    // is worked out. The centre of that extent goes into the map header below.
    if (!Get_JPGIS_Data_Rect(load_islands, data, rect)) {
        message = "選択したファイルに座標データがありません。";
        return false;
    }
    Map_Data& map = *env.Map;
    // Opened before the first change to the map. A return before Commit leaves the import
    // uncommitted.
    Import_Session session(map);
    Map_Info& info = map.Current_Map_Info;
    Set_LatLong_Header(info, "使用した地図データ:数値地図25000（行政界・海岸線）", Datum_JGD2000,
                       Get_Rect_Center(rect));
    std::string link_text;
    Set_Gyosei_Objects(map, *env.Styles, data, rect, load_islands, modes, link_text, progress);
    if (!request.Suibu_File.empty()) Set_Suibu_Objects(map, *env.Styles, water, rect, link_text, progress);
    if (info.Object_Num == 0) {
        message = "選択したファイルに読み込める行政区域がありませんでした。";
        return false;
    }
    // Comes after both object steps because link_text must already hold the lines for the
    // municipalities and the water.
    Finish_With_Representative_Points(map, link_text, env, progress);
    if (!session.Commit(message)) return false;
    // The notes are handed over only after a successful commit, and are appended to what the
    // caller already has. A null pointer means they are not wanted.
    if (notes) {
        notes->insert(notes->end(), data.Notes.begin(), data.Notes.end());
        notes->insert(notes->end(), water.Notes.begin(), water.Notes.end());
    }
    return true;
}
