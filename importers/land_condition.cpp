/*
 * Imports land classification maps: the chosen XML files are read into one JPGIS_Data, and the
 * features whose class or contour type was requested become map objects. The class table fixes the
 * order of the classes, and the flags of a request are indexed by that same order. Each feature's
 * attributes are condensed into one numeric code, which is looked up in the table to decide on its
 * group, line kind and text. An import checks the request, reads every file, sets the map header,
 * adds the layers, adds the objects and finally commits the session; the header must come before
 * the objects because lines are projected with it.
 */
#include "importers/land_condition.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "common/file_util.h"
#include "common/numbers.h"
#include "common/text_file.h"
#include "common/text_split.h"
#include "mapops/import_session.h"
#include "importers/import_finish.h"
#include "importers/import_text.h"
#include "importers/jpgis.h"
#include "mapdata/map_build.h"
#include "styles/style_presets.h"

namespace {

struct TochiJoken_Group {
    int32_t Code;
    const char* Name;
    std::vector<std::pair<int32_t, const char*>> Classes;
};

// The order of the pairs is the order of TochiJoken_Classes(), and so the meaning of each position
// in a request's class flags. Inserting or moving a row shifts those positions, and the number of
// pairs must agree with TochiJoken_Class_Num, the size of the array they are copied into.
const std::vector<TochiJoken_Group>& TochiJoken_Groups() {
    static const std::vector<TochiJoken_Group> groups = {
        {10100, "斜面", {{10101, "斜面（山地）"}}},
        {10200, "変形地",
         {{10201, "崖"}, {10202, "壁岩"}, {10203, "崩壊地"}, {10204, "禿しゃ地・露岩"}, {10205, "地すべり(崩壊部）"},
          {10206, "地すべり(堆積部)"}, {10207, "地すべり地"}}},
        {10300, "台地・段丘",
         {{10301, "高位面"}, {10302, "上位面"}, {10303, "中位面"}, {10304, "下位面"}, {10305, "低位面"},
          {10306, "台地・段丘"}, {10307, "対比困難な段丘"}, {10308, "洪積台地"}, {10310, "岩石台地"}, {10312, "溶岩台地"}}},
        {10400, "山麓堆積地形",
         {{10401, "麓屑面"}, {10402, "崖錐"}, {10403, "土石流堆"}, {10404, "土石流段丘"}, {10407, "崖錐・麓屑面・土石流堆"}}},
        {10500, "低地の微高地",
         {{10501, "扇状地"}, {10502, "緩扇状地"}, {10503, "自然堤防"}, {10504, "砂丘"}, {10505, "砂（礫）堆・州"},
          {10506, "天井川沿微高地"}, {10507, "旧天井川の微高地"}, {10508, "台地・段丘状の地形"}, {10509, "自然堤防・砂州・砂堆"}}},
        {10600, "凹地・浅い谷", {{10601, "凹地・浅い谷"}}},
        {10700, "低地の一般面",
         {{10701, "谷底平野・氾濫平野"}, {10702, "海岸平野・三角州"}, {10703, "後背低地"}, {10704, "旧河道"},
          {10705, "湖岸平野・三角州"}}},
        {10800, "頻水地形",
         {{10801, "天井川の部分"}, {10802, "高水敷"}, {10803, "低水敷・浜"}, {10804, "湿地・水草地"}, {10805, "落堀"},
          {10806, "潮汐平地"}, {10807, "低水敷・浜・潮汐低地"}}},
        {10900, "水部", {{10901, "水部"}}},
        {11000, "人工地形",
         {{11001, "平坦化地"}, {11002, "農耕平坦化地"}, {11003, "切土斜面"}, {11004, "盛土斜面"}, {11005, "高い盛土地"},
          {11006, "盛土地"}, {11007, "埋土地"}, {11008, "干拓地"}, {11009, "凹陥地"}, {11010, "改変工事中"}}},
        {11100, "遷急線等", {{11101, "遷急線"}, {11102, "主要分水界"}}},
        {11200, "火山地形", {{11201, "火砕丘"}, {11202, "溶岩円頂丘"}, {11203, "火口"}, {11204, "溶岩流地形"}}},
    };
    return groups;
}

// The areas take their class from a record, so they list no attribute elements. The two curve
// definitions fill slots 0, 1 and 2 with major, middle and minor class; TochiJoken_Feature_Code()
// depends on that order. The tags also return as the feature names compared further down.
const std::vector<JPGIS_Feature_Def>& TochiJoken_Defs() {
    static const std::vector<JPGIS_Feature_Def> defs = {
        {2, "lc:SLandformClass", "jps:CV_GeometryValuePair.geometry", "jps:CV_GeometryValuePair.value", {}},
        {1, "lc:CLandformClass", "lc:CLandformClass.edge", "",
         {"lc:CLandformClass.majorClass", "lc:CLandformClass.middleClass", "lc:CLandformClass.minorClass"}},
        {1, "lc:Contour", "lc:Contour.edge", "", {"lc:Contour.majorClass", "lc:Contour.middleClass", "lc:Contour.minorClass"}},
    };
    return defs;
}

// The number after the first Tab of a record attribute ("大分類", Tab, 1, Tab).
double TochiJoken_Record_Value(const std::string& attribute) {
    const std::size_t tab = attribute.find('\t');
    // For "大分類", Tab, 1, Tab the text handed on is 1 with a Tab after it, so the number reading
    // has to tolerate what follows the digits. Without a Tab the value is 0.
    return tab == std::string::npos ? 0 : Lenient_Number_Value(std::string_view(attribute).substr(tab + 1));
}

// The groups, line kinds and link lines of the run; -1 for those not made.
struct TochiJoken_Layers {
    int32_t Area_Group = -1, Line_Group = -1, Area_Kind = -1, Line_Kind = -1;
    // Index 0 is the main contour and index 1 the auxiliary one, as in the request's Contour.
    std::array<int32_t, 2> Contour_Group{-1, -1}, Contour_Kind{-1, -1};
    // One line for each object group: its name, a Tab and the name of the line kind it uses. It is
    // handed to the finishing step.
    std::string Link_Text;
};

TochiJoken_Layers Add_TochiJoken_Layers(Map_Data& map, const Style_Presets& presets,
                                        const TochiJoken_Request& request) {
    TochiJoken_Layers l;
    // One selected class is enough to make both the area and the line layers, whether or not the
    // files hold features for each.
    if (std::any_of(request.Classes.begin(), request.Classes.end(), [](bool b) { return b; })) {
        l.Area_Kind = Add_LineKind(map, "地形分類（面）境界", presets.Default_Line_Pattern, -1);
        l.Line_Kind = Add_LineKind(map, "地形分類（線）", presets.Default_Line_Pattern, -1);
        l.Area_Group = Add_ObjectKind(map, "地形分類（面）", Shape_Polygon, -1);
        Add_DefAttr_Item(map, l.Area_Group, "地形分類（面）", "CAT");
        l.Line_Group = Add_ObjectKind(map, "地形分類（線）", Shape_Line, -1);
        Add_DefAttr_Item(map, l.Line_Group, "地形分類（線）", "CAT");
        l.Link_Text += "地形分類（面）\t地形分類（面）境界\r\n地形分類（線）\t地形分類（線）\r\n";
    }
    if (request.Contour[0]) {
        l.Contour_Group[0] = Add_ObjectKind(map, "等地盤高線", Shape_Line, -1);
        Add_DefAttr_Item(map, l.Contour_Group[0], "等地盤高線", "m");
        l.Contour_Kind[0] = Add_LineKind(map, "等地盤高線", presets.Default_Line_Pattern, -1);
        l.Link_Text += "等地盤高線\t等地盤高線\r\n";
    }
    if (request.Contour[1]) {
        l.Contour_Group[1] = Add_ObjectKind(map, "等地盤高補助曲線", Shape_Line, -1);
        l.Contour_Kind[1] = Add_LineKind(map, "等地盤高線", presets.Default_Line_Pattern, -1);
        Add_DefAttr_Item(map, l.Contour_Group[1], "等地盤高補助曲線", "m");
        l.Link_Text += "等地盤高補助曲線\t等地盤高線\r\n";
    }
    return l;
}

void Set_TochiJoken_MapData(Map_Data& map, JPGIS_Data& data, const Rect_Data& rect, const TochiJoken_Request& request,
                            const TochiJoken_Layers& layers) {
    const auto& classes = TochiJoken_Classes();
    for (JPGIS_Feature& f : data.Features) {
        // This has to come first and run once for each feature: it rewrites attributes 0 and 1.
        // The contour test below reads the name it leaves in attribute 1, and a second call would
        // take its own result for raw class numbers.
        const int32_t code = TochiJoken_Feature_Code(f);
        int32_t group = -1, kind = -1;
        std::string text;
        if (f.Name == "lc:SLandformClass" || f.Name == "lc:CLandformClass") {
            const int row = TochiJoken_Class_Index(code);
            // A code missing from the table gives row -1, and the feature is then passed over like
            // one of a class not requested.
            if (row >= 0 && request.Classes[std::size_t(row)]) {
                text = classes[std::size_t(row)].Name;
                const bool area = f.Name == "lc:SLandformClass";
                group = area ? layers.Area_Group : layers.Line_Group;
                kind = area ? layers.Area_Kind : layers.Line_Kind;
            }
        } else if (f.Name == "lc:Contour") {
            const int k = f.Attribute[1] == "等地盤高線" ? 0 : 1;
            if (request.Contour[std::size_t(k)]) {
                group = layers.Contour_Group[std::size_t(k)];
                kind = layers.Contour_Kind[std::size_t(k)];
                // By now attribute 0 holds the computed value as text, not the major class that
                // was read.
                text = f.Attribute[0];
            }
        }
        f.Flag = group >= 0 ? -1 : 0;
        if (group < 0) continue;
        const bool area = f.Name == "lc:SLandformClass";
        const int32_t n = Add_Empty_Object(map, group, area ? Shape_Polygon : Shape_Line, f.ID, {}, text);
        // The reference is taken after the object was added, since adding may move the objects
        // already there.
        Map_Object& o = map.Object_Data[std::size_t(n)];
        if (area)
            Add_JPGIS_Surface_Elements(map, data, f.Geometry, kind, rect, o);
        else
            Add_JPGIS_Curve_Element(map, data, f.Geometry, kind, rect, o);
    }
}

}  // namespace

// Built once, on the first call, by flattening the groups in table order: code 10201 becomes
// "変形地:崖".
const std::array<TochiJoken_Class, TochiJoken_Class_Num>& TochiJoken_Classes() {
    static const std::array<TochiJoken_Class, TochiJoken_Class_Num> classes = [] {
        std::array<TochiJoken_Class, TochiJoken_Class_Num> out{};
        std::size_t i = 0;
        // Each class is shown under the name of its group, the class code with its last two digits 0.
        for (const TochiJoken_Group& g : TochiJoken_Groups())
            for (const auto& [code, name] : g.Classes) out[i++] = {code, std::string(g.Name) + ":" + name};
        return out;
    }();
    return classes;
}

// The result can be used directly as an index into the class flags of a request; -1 means that the
// table has no such code, and callers must test for it.
int TochiJoken_Class_Index(int32_t code) {
    const auto& classes = TochiJoken_Classes();
    for (int i = 0; i < TochiJoken_Class_Num; ++i)
        if (classes[std::size_t(i)].Code == code) return i;
    return -1;
}

std::vector<std::string> Find_TochiJoken_Files(const std::string& folder) {
    std::vector<std::string> names, out;
    Get_File_List(folder, names, false);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        // The ending is compared in upper case, so "a.xml" and "A.XML" both count. A name shorter
        // than four characters is compared whole and cannot match. Sorting before the filter
        // leaves the result sorted too.
        const std::string tail = Upper_Ascii(name.size() >= 4 ? std::string_view(name).substr(name.size() - 4) : name);
        if (tail == ".XML") out.push_back(name);
    }
    return out;
}

int32_t TochiJoken_Feature_Code(JPGIS_Feature& f) {
    // Every partial sum is a whole number, halves rounded to even.
    double value = 0;
    if (f.Name == "lc:SLandformClass") {
        // The major, middle and minor class are recognised by their names, so their order among
        // the first five blocks is free. Values 1, 2 and 3 add up to 10000 + 200 + 3 = 10203,
        // which is 崩壊地 in the table.
        for (int k = 0; k < 5; ++k) {
            const std::string a = f.Attribute[std::size_t(k)].str();
            if (Line_Has(a, "大分類"))
                value = std::nearbyint(value + 10000 * TochiJoken_Record_Value(a));
            else if (Line_Has(a, "中分類"))
                value = std::nearbyint(value + 100 * TochiJoken_Record_Value(a));
            else if (Line_Has(a, "小分類"))
                value = std::nearbyint(value + TochiJoken_Record_Value(a));
        }
    } else if (f.Name == "lc:CLandformClass") {
        value = std::nearbyint(10000 * Lenient_Number_Value(f.Attribute[0]) + 100 * Lenient_Number_Value(f.Attribute[1]) +
                               Lenient_Number_Value(f.Attribute[2]));
    } else if (f.Name == "lc:Contour") {
        if (f.Attribute[1] != "05") {
            // Middle class 2 with minor class 3 gives (2 - 1) * 10 + 3 = 13. The middle class is
            // read here before the next statement replaces it with the contour's name.
            value = std::nearbyint((Lenient_Number_Value(f.Attribute[1]) - 1) * 10 + Lenient_Number_Value(f.Attribute[2]));
            f.Attribute[1] = "等地盤高線";
        } else {
            value = std::nearbyint(Lenient_Number_Value(f.Attribute[2]) + 0.5);
            f.Attribute[1] = "等地盤高補助曲線";
        }
    }
    // Codes far outside any class are kept within the integer range.
    value = std::isnan(value) ? 0.0 : std::clamp(value, -2147483648.0, 2147483647.0);
    // The clamp has to precede this conversion, because converting a double outside the range of
    // int32_t, or one that is not a number, is undefined in C++.
    const int32_t code = int32_t(value);
    f.Attribute[0] = std::to_string(code);
    return code;
}

// The files are checked first, so a request lacking both files and items reports the missing
// files. A single class or either contour type is enough to pass the second check.
bool Check_TochiJoken_Request(const TochiJoken_Request& request, std::string& message) {
    if (request.Files.empty()) {
        message = TochiJoken_No_File;
        return false;
    }
    if (std::none_of(request.Classes.begin(), request.Classes.end(), [](bool b) { return b; }) && !request.Contour[0] &&
        !request.Contour[1]) {
        message = TochiJoken_No_Item;
        return false;
    }
    return true;
}

bool Import_TochiJoken(const Map_Import_Env& env, const TochiJoken_Request& request, ProgressLabel* progress,
                       std::string& message, std::vector<std::string>* notes) {
    if (!Check_TochiJoken_Request(request, message)) return false;
    // Everything is read before the map is touched.
    JPGIS_Data data;
    std::string used;
    for (const auto& [row, name] : request.Files) {
        const std::string path = (std::filesystem::path(request.Folder) / name).string();
        used += name + "\r\n";
        // The row makes the prefix: id "a1" in the file of row 2 becomes "I2_a1", which keeps
        // equal ids of different files apart as long as the rows differ. A failure here ends the
        // import before the map is changed.
        if (!Read_JPGIS_File(path, "I" + std::to_string(row) + "_", TochiJoken_Defs(), data, path, progress, message))
            return false;
    }
    // The zeros stand when the files hold no coordinate at all, as the next call then leaves the
    // rectangle alone.
    Rect_Data rect{0, 0, 0, 0};
    // With all set, the box covers every point read. The ends of each curve therefore lie inside
    // it, and the rectangle test made later for new lines turns none of them away.
    Get_JPGIS_Data_Rect(true, data, rect);
    Map_Data& map = *env.Map;
    // The session is opened before the first change to the map and committed after the last.
    Import_Session session(map);
    Set_LatLong_Header(map.Current_Map_Info,
                       "使用した地図データ:数値地図25000(土地条件)\r\n\r\n使用したファイル\r\n" + used + "\r\n",
                       Datum_JGD2000, Get_Rect_Center(rect));
    const TochiJoken_Layers layers = Add_TochiJoken_Layers(map, *env.Styles, request);
    Set_TochiJoken_MapData(map, data, rect, request, layers);
    Finish_With_Representative_Points(map, layers.Link_Text, env, progress);
    if (!session.Commit(message)) return false;
    // The notes on skipped references are handed over only after a successful commit; a caller
    // without interest in them passes null.
    if (notes) notes->insert(notes->end(), data.Notes.begin(), data.Notes.end());
    return true;
}
