/*
 * Turns the XML edition of national land numerical information into map objects: the
 * municipalities of the chosen prefectures, and with them lakes, rivers, railways, DID areas,
 * public facilities and school districts where the request asks for them and the folder holds
 * them. Find_Kokudo_XML_Files tells the window what a folder offers; Import_Kokudo_XML then drives
 * one KsjXml_Run, whose readers each load features into the shared Data and write objects and
 * lines to the map. The boundaries come first, because their box, Rect, limits what the later
 * readers keep and its centre goes into the map header. The map is first changed after an
 * Import_Session is opened, so a reader that fails ends the run before the commit.
 */
#include "importers/national_land_xml.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unordered_map>
#include <utility>

#include "common/file_util.h"
#include "common/numbers.h"
#include "common/prefecture_names.h"
#include "common/text_file.h"
#include "common/text_split.h"
#include "mapops/import_session.h"
#include "importers/import_finish.h"
#include "importers/import_text.h"
#include "importers/jpgis.h"
#include "importers/municipality_names.h"
#include "mapdata/line_joining.h"
#include "mapdata/map_build.h"
#include "mapdata/projection.h"
#include "styles/style_presets.h"

// An entry's position is also the index of its tick in the request's PubFacility, so the order
// matters beyond display and is not the order of the codes: 03003 follows 03005, and 16005 to
// 16007 follow 16011. Moving an entry changes which class a tick selects.
const std::array<Kokudo_XML_PubFacility_Class, Kokudo_XML_PubFacility_Num> Kokudo_XML_PubFacility_Classes = {{
    {"03001", "美術館"}, {"03002", "資料館・記念館・博物館・科学館"}, {"03004", "水族館"}, {"03005", "動植物園"},
    {"03003", "図書館"}, {"09001", "公共企業体・政府関係機関"}, {"09002", "独立行政法人・大学共同利用機関法人"},
    {"11100", "国会"}, {"11101", "会計検査院"}, {"11102", "人事院"}, {"11103", "内閣法制局"}, {"11110", "内閣府"},
    {"11111", "内閣官房"}, {"11112", "宮内庁"}, {"11113", "金融庁"}, {"11114", "公正取引委員会"},
    {"11120", "国家公安委員会"}, {"11121", "警察庁"}, {"11130", "防衛庁"}, {"11131", "防衛施設庁"},
    {"11140", "総務省"}, {"11142", "消防庁"}, {"11144", "公害等調整委員会"}, {"11150", "法務省"},
    {"11151", "検察庁"}, {"11152", "公安調査庁"}, {"11153", "公安審査委員会"}, {"11160", "外務省"},
    {"11161", "外国公館"}, {"11170", "財務省"}, {"11171", "国税庁"}, {"11180", "文部科学省"}, {"11181", "文化庁"},
    {"11190", "厚生労働省"}, {"11191", "社会保険庁"}, {"11192", "中央労働委員会"}, {"11200", "農林水産省"},
    {"11202", "林野庁"}, {"11203", "水産庁"}, {"11210", "経済産業省"}, {"11211", "資源エネルギー庁"},
    {"11212", "特許庁"}, {"11213", "中小企業庁"}, {"11220", "国土交通省"}, {"11221", "海上保安庁"},
    {"11222", "海難審判庁"}, {"11223", "気象庁"}, {"11224", "船員労働委員会"}, {"11230", "環境省"},
    {"11240", "裁判所"}, {"12001", "都道府県庁"}, {"12002", "区役所（東京都）、市役所"},
    {"12003", "区役所（政令指定都市）"}, {"12004", "町村役場"}, {"12005", "都道府県の出先機関"},
    {"13001", "保健所"}, {"14001", "都道府県警察本部"}, {"14002", "警察署"}, {"14003", "交番"},
    {"14004", "駐在所"}, {"14005", "派出所"}, {"14006", "警察学校（都道府県管轄）"}, {"15001", "消防本部"},
    {"15002", "消防署"}, {"16001", "小学校"}, {"16002", "中学校"}, {"16003", "中等教育学校"},
    {"16004", "高等学校"}, {"16008", "盲学校"}, {"16009", "ろう学校"}, {"16010", "養護学校"},
    {"16011", "幼稚園"}, {"16005", "高等専門学校"}, {"16006", "短期大学"}, {"16007", "大学"},
    {"17001", "一般病院、国立療養所、医療センター"}, {"17002", "精神病院"}, {"17003", "結核療養所"},
    {"17004", "伝染病院"}, {"17005", "主要な診療所"}, {"17006", "地域医療支援病院"}, {"18001", "普通郵便局"},
    {"18002", "特定郵便局（集配局）"}, {"18003", "特定郵便局（無集配局）"}, {"18004", "簡易郵便局"},
    {"18005", "地域区分局"}, {"19001", "老人福祉施設"}, {"19002", "老人憩の家"}, {"19003", "老人休養ホーム"},
    {"19004", "有料老人ホーム"}, {"19005", "保護施設"}, {"19006", "婦人保護施設"},
    {"19007", "身体障害者更生援護施設"}, {"19008", "児童福祉施設"}, {"19009", "知的障害者援護施設"},
    {"19010", "精神障害者社会復帰施設"}, {"19011", "母子福祉施設"}, {"19012", "その他の社会福祉施設"},
    {"19013", "保育所"}, {"19014", "へき地保育所"},
}};

namespace {

// The value of characters from..from+n-1 (1-based) of a name; -1 when the
// name is shorter.
int KsjXml_Chars_Value(const std::string& name, std::size_t from, std::size_t n) {
    // Checked first because substr throws when the start lies past the end of the name. For
    // "W05-07_13.xml", from 8 with n 2 gives 13 and from 5 gives 7.
    if (name.size() < from - 1 + n) return -1;
    return int(std::floor(Lenient_Number_Value(name.substr(from - 1, n))));
}

// Pads to at least two digits, as the file name patterns need: 5 gives "05", and 0, the two-digit
// form of 2000, gives "00".
std::string KsjXml_Two_Digits(int v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

// The names of a folder's files by their upper-case names: the data files'
// names are built by pattern and matched whatever their case.
class KsjXml_Folder {
public:
    // Sorting before emplace settles names that differ only in case: emplace keeps the first entry
    // of a key, so the first name in byte order wins whatever order the folder was listed in.
    explicit KsjXml_Folder(const std::string& folder) : folder_(folder) {
        std::vector<std::string> names;
        Get_File_List(folder, names, false);
        std::sort(names.begin(), names.end());
        for (const std::string& n : names) by_upper_.emplace(Upper_Ascii(n), n);
    }
    // The name as it is in the folder; "" when there is no such file.
    std::string Find(const std::string& name) const {
        // An empty result also serves as the "not there" answer for callers, which skip the
        // dataset instead of failing the run.
        auto it = by_upper_.find(Upper_Ascii(name));
        return it == by_upper_.end() ? std::string() : it->second;
    }
    std::string Path(const std::string& name) const { return (std::filesystem::path(folder_) / name).string(); }

private:
    std::string folder_;
    std::unordered_map<std::string, std::string> by_upper_;
};

// Attributes of the administrative areas.
enum { KsjXml_PRN, KsjXml_SUN, KsjXml_CON, KsjXml_CN2, KsjXml_AAC };

// The prefecture test is needed beside the code, since every code of the prefectures after Tokyo
// is larger too: 14100 passes the comparison but is in Kanagawa. Within Tokyo the mainland codes
// lie below the limit, so 13308 is no island while 13361 and 13421 are.
bool KsjXml_Is_Island(const JPGIS_Feature& f) {
    return f.Attribute[KsjXml_PRN] == "東京都" && Lenient_Number_Value(f.Attribute[KsjXml_AAC]) >= 13361;
}

// The box of the administrative areas' coordinates; without the islands,
// of every area but Tokyo's island municipalities (whatever its latitude,
// so that the southern coasts of other prefectures stay inside).
bool KsjXml_Import_Rect(const JPGIS_Data& d, bool islands, Rect_Data& rect) {
    // With the islands included no feature has to be left out, so the box of the whole data
    // serves.
    if (islands) return Get_JPGIS_Data_Rect(true, d, rect);
    bool any = false;
    auto add = [&](const Point_Data& p) {
        // The first point sets the box itself. Starting from a zero box would stretch it to the
        // point 0, 0.
        if (!any)
            rect = Rect_Data{p.X, p.Y, p.X, p.Y};
        else
            Extend_Rect_by_Point(p.X, p.Y, rect);
        any = true;
    };
    for (const JPGIS_Feature& f : d.Features) {
        if (KsjXml_Is_Island(f)) continue;
        // Geometry indexes Surfaces here because the boundary definition has geometry number 2. A
        // surface owns a run of CurveCount entries in Surface_Curves, and each entry is the index
        // of a curve.
        const JPGIS_Surface& s = d.Surfaces[std::size_t(f.Geometry)];
        for (int32_t e = 0; e < s.CurveCount; ++e) {
            const JPGIS_Curve& c = d.Curves[std::size_t(d.Surface_Curves[std::size_t(s.FirstCurve + e)])];
            // A curve's end points are held apart from its coordinates, in Points, so both places
            // are visited to cover the whole curve.
            add(d.Points[std::size_t(c.StartPoint)]);
            add(d.Points[std::size_t(c.EndPoint)]);
            for (int32_t k = 0; k < c.CoordinateCount; ++k) add(d.Coordinates[std::size_t(c.FirstCoordinate + k)]);
        }
    }
    // False when no area was left to measure, for instance when only island areas were read and
    // the islands are left out. In that case rect has not been set.
    return any;
}

// Both ends are included, and an empty attribute still keeps its Tab, so the values stay under the
// items of their group. From 4 to 9 gives six values with five Tabs between them.
std::string KsjXml_Join_Tabs(const JPGIS_Feature& f, int from, int to) {
    std::string s;
    for (int k = from; k <= to; ++k) s += (k > from ? "\t" : "") + f.Attribute[std::size_t(k)].str();
    return s;
}

// The name of a code by a table of names from `first` on; "" outside.
template <std::size_t N> std::string KsjXml_Code_Name(const std::string& text, int first, const std::array<const char*, N>& names) {
    // Fractions and values outside the table give "" instead of a wrong index. With first 11 and
    // the 15 railway class names, 11 is the first entry, 21 is entry 10 (軌道), and 26 is outside.
    const double v = Lenient_Number_Value(text);
    if (v != std::floor(v) || v < first || v >= first + int(N)) return {};
    return names[std::size_t(int(v) - first)];
}

constexpr std::array<const char*, 9> KsjXml_Kasen_Class_Names = {"不明", "1級直轄区間", "1級指定区間", "2級河川区間", "指定区間外",
                                                          "1級直轄区間でかつ湖沼区間を兼ねる場合",
                                                          "1級指定区間でかつ湖沼区間を兼ねる場合",
                                                          "2級河川区間でかつ湖沼区間を兼ねる場合",
                                                          "指定区間外でかつ湖沼区間を兼ねる場合"};
// The three empty names hold the places of codes 18 to 20. Without them 軌道 would no longer be
// found under 21.
constexpr std::array<const char*, 15> KsjXml_Rail_Class_Names = {"普通鉄道JR", "普通鉄道", "鋼索鉄道", "懸垂式鉄道", "跨座式鉄道",
                                                          "案内軌条式鉄道", "無軌条鉄道", "", "", "", "軌道",
                                                          "懸垂式モノレール", "跨座式モノレール", "案内軌条式", "浮上式"};
constexpr std::array<const char*, 5> KsjXml_Rail_Operator_Names = {"新幹線", "JR在来線", "公営鉄道", "民営鉄道", "第三セクター"};

// One attribute item of an object group. The items stand in the order of the Tab-separated values
// written to DefAttr_Data; text and category items carry "STR" or "CAT" in place of a unit.
struct KsjXml_Item {
    const char* Title;
    const char* Unit;
};

// One run: the data read, the rectangle, the file list and the link text
// that the readers share, and the steps they share.
class KsjXml_Run {
public:
    // The run keeps references to all of these except the progress label, which may be null, so
    // the map, presets, request and folder must outlive it.
    KsjXml_Run(Map_Data& map, const Style_Presets& presets, const Kokudo_XML_Request& request,
               const KsjXml_Folder& folder, ProgressLabel* progress)
        : map_(map), presets_(presets), r_(request), folder_(folder), progress_(progress) {}

    // The features being worked on. Their Geometry and curve numbers are indexes into this same
    // object, so a reader that replaces Data must first be done with the features it held.
    JPGIS_Data Data;
    // In longitude and latitude, the coordinates of Data, not those of the map. It is set once
    // from the boundaries and stays the same for every dataset after them.
    Rect_Data Rect;
    std::string Used_Files, Link_Text, Error;
    std::vector<std::string> Notes;  // of every file read
    // Indexed by prefecture code 1 to 47; place 0 stays unused.
    std::array<bool, 48> Pref_Selected{};

    // The files of a name pattern of the ticked prefectures that are in
    // the folder, in code order.
    template <typename Name_Of> std::vector<std::string> Prefecture_Files(Name_Of name_of) const {
        // Name_Of receives a prefecture code and returns the file name to look for. A ticked
        // prefecture without such a file is passed over, so an empty list means the dataset has
        // nothing to read.
        std::vector<std::string> files;
        for (int p = 1; p <= 47; ++p)
            if (Pref_Selected[std::size_t(p)])
                if (std::string f = folder_.Find(name_of(p)); !f.empty()) files.push_back(f);
        return files;
    }

    // Adds to Data without clearing it, which lets several files be gathered before objects are
    // made; a reader that wants only its own features empties Data first.
    bool Read(const std::string& name, const std::string& prefix, const std::vector<JPGIS_Feature_Def>& defs,
              const std::string& caption) {
        Used_Files += name + "\r\n";
        // Data.Notes may already hold the notes of earlier files, so only those from this position
        // on are copied. Notes itself survives when a reader empties Data.
        const std::size_t had = Data.Notes.size();
        if (!Read_JPGIS_File(folder_.Path(name), prefix, defs, Data, caption, progress_, Error)) return false;
        Notes.insert(Notes.end(), Data.Notes.begin() + std::ptrdiff_t(had), Data.Notes.end());
        return true;
    }

    // A group with its items and, unless `kind` is empty, its own line kind
    // (added first, so that `line_kind` is its index) and link line.
    int32_t Group(const std::string& name, int16_t shape, const std::string& kind, const Line_Pattern& pattern,
                  std::initializer_list<KsjXml_Item> items, int32_t* line_kind = nullptr) {
        // With an empty kind no line kind is made and *line_kind is left as it was. The point
        // groups need none, and Rail adds its line kinds and link lines itself.
        if (!kind.empty()) {
            const int32_t k = Add_LineKind(map_, kind, pattern, -1);
            if (line_kind) *line_kind = k;
        }
        const int32_t g = Add_ObjectKind(map_, name, shape, -1);
        // One line of link text: the group name, a Tab and the line kind name. The collected text
        // is handed over when the import is finished.
        if (!kind.empty()) Link_Text += name + "\t" + kind + "\r\n";
        for (const KsjXml_Item& i : items) Add_DefAttr_Item(map_, g, i.Title, i.Unit);
        return g;
    }

    // The next object slot, fresh, not yet counted.
    Map_Object& New_Object(int32_t group, int16_t shape, const std::string& name1, const std::string& defattr) {
        // Object_Num is not raised here but in Keep. An object that got no element is therefore
        // simply overwritten by the next call, so the returned reference must not be used after
        // that call.
        const int32_t n = map_.Current_Map_Info.Object_Num;
        Redim_Object_Data(map_, n);
        Map_Object& o = map_.Object_Data[std::size_t(n)];
        Init_Object(o);
        o.Kind = group;
        o.Shape = shape;
        o.Element.clear();
        o.Element_Num = 0;
        o.Names[0].Name1 = name1;
        o.DefAttr_Data = defattr;
        return o;
    }
    // The curve's line (made on its first use, when an end lies in the
    // rectangle) as the next element of the object; its first vertex is the
    // object's point when it is the first element.
    void Curve_Element(Map_Object& o, int32_t curve, int32_t kind) {
        // A curve shared by two neighbouring areas has its line number set by the first, and the
        // second uses the same line. The kind given counts only on that first use. A curve whose
        // line is not made adds nothing to the object.
        if (Data.Curves[std::size_t(curve)].LineNumber == -1 && !Set_JPGIS_Curve_Line(map_, Data, curve, kind, Rect)) return;
        // Looked up again, because the number was still -1 before the line was made.
        const int32_t line = Data.Curves[std::size_t(curve)].LineNumber;
        o.Element.push_back(Object_Element{line, 0, {}});
        o.Element_Num = int32_t(o.Element.size());
        if (o.Element_Num == 1) {
            // Taken from the line and not from Data, since Center is in map coordinates.
            const Point_Data& p = map_.Line_Data[std::size_t(line)].Points[0];
            o.Center[0].X = p.X;
            o.Center[0].Y = p.Y;
        }
    }
    void Surface_Elements(Map_Object& o, const JPGIS_Feature& f, int32_t kind) {
        const JPGIS_Surface& s = Data.Surfaces[std::size_t(f.Geometry)];
        for (int32_t e = 0; e < s.CurveCount; ++e) Curve_Element(o, Data.Surface_Curves[std::size_t(s.FirstCurve + e)], kind);
    }
    // Counts the object when it got an element (an object without any line
    // in the rectangle would have no shape and no point of its own).
    void Keep(const Map_Object& o) {
        // Must follow the last element of an object and come before the next New_Object, or the
        // object is lost.
        if (o.Element_Num > 0) map_.Current_Map_Info.Object_Num++;
    }

    // The features of each key, in array order.
    template <typename Key_Of> std::unordered_map<std::string, std::vector<std::size_t>> Gather(Key_Of key_of) const {
        // Features already flagged are listed too, since Gather does not look at Flag; readers
        // that flag features beforehand must test it again when they walk a list. The lists hold
        // indexes into Data.Features and are useless once Data is replaced.
        std::unordered_map<std::string, std::vector<std::size_t>> same;
        for (std::size_t i = 0; i < Data.Features.size(); ++i) same[key_of(Data.Features[i])].push_back(i);
        return same;
    }

    // The total is the present number of features, so this comes after the dataset has been read.
    void Start(const std::string& caption) {
        if (!progress_) return;
        progress_->Set_Visible(true);
        progress_->Start(caption, int64_t(Data.Features.size()));
    }
    void Step(std::size_t i) {
        // Shows only every tenth feature, to keep the label from being updated for each one.
        if (progress_ && i % 10 == 0) progress_->Set_Value(int64_t(i));
    }
    void Stop() {
        if (progress_) progress_->Set_Visible(false);
    }

    // Reads no file and so cannot fail: it works on the boundaries that Import_Kokudo_XML has
    // already loaded into Data. The readers below return true when there is nothing to read and
    // false, with Error set by Read, when a file cannot be read.
    void Gyousei(bool islands, const std::array<int, 2>& modes);
    bool Lake();
    bool River();
    bool Rail();
    bool DID(int index);
    bool Public_Facility();
    bool School();

private:
    Map_Data& map_;
    const Style_Presets& presets_;  // the run's, for its new line kinds
    const Kokudo_XML_Request& r_;
    const KsjXml_Folder& folder_;
    ProgressLabel* progress_;
};

const std::vector<JPGIS_Feature_Def>& KsjXml_Gyousei_Kokudo_Defs() {
    // The leading number tells which array a feature's Geometry indexes: 2 goes with Surfaces, 1
    // with Curves and 0 with Points. The order of the tags fixes the attribute indexes, so it must
    // match the enum KsjXml_PRN to KsjXml_AAC.
    static const std::vector<JPGIS_Feature_Def> defs = {
        {2, "ksj:EC01", "ksj:ARE", "", {"ksj:PRN", "ksj:SUN", "ksj:CON", "ksj:CN2", "ksj:AAC"}}};
    return defs;
}

void KsjXml_Run::Gyousei(bool islands, const std::array<int, 2>& modes) {
    int32_t kind = 0;
    const int32_t group = Group("市区町村", Shape_Polygon, "行政境・海岸線", presets_.Default_Line_Pattern, {}, &kind);
    // All areas with the same prefecture and names form one municipality, such as a mainland part
    // and its islets. The Tabs keep names from running together across fields.
    auto key = [](const JPGIS_Feature& f) {
        return f.Attribute[KsjXml_PRN].str() + "\t" + f.Attribute[KsjXml_CON].str() + "\t" + f.Attribute[KsjXml_CN2].str();
    };
    auto same = Gather(key);
    Start("行政界データ読み込み中");
    for (std::size_t i = 0; i < Data.Features.size(); ++i) {
        Step(i);
        const JPGIS_Feature& f = Data.Features[i];
        // A Flag other than 0 marks an area already taken into an earlier object. Islands are
        // skipped here as well as in the box, since an island may still reach into the rectangle.
        if (f.Flag != 0 || (!islands && KsjXml_Is_Island(f))) continue;
        const std::string pref = f.Attribute[KsjXml_PRN].str();
        std::string city = f.Attribute[KsjXml_CON].str(), ward = f.Attribute[KsjXml_CN2].str();
        // Tokyo's wards stand where other prefectures have the city, so 千代田区 moves from city to
        // ward and city becomes empty.
        if (pref == "東京都" && Ends_With(city, "区")) ward = std::exchange(city, "");
        // A ward of a designated city becomes one name: 横浜市 and 鶴見区 give the ward 横浜市鶴見区 with an
        // empty city. Tokyo's wards do not come here, as their city is already empty.
        if (Ends_With(city, "市") && Ends_With(ward, "区")) ward = std::exchange(city, "") + ward;
        const std::string code = f.Attribute[KsjXml_AAC].str();
        Map_Object& o = New_Object(group, Shape_Polygon, Make_Municipality_Name(modes[0], code, pref, city, ward), "");
        o.Names[0].Name2 = Make_Municipality_Name(modes[1], code, pref, city, ward);
        // The key is taken from the feature's own attributes, which the moves between city and
        // ward above have not changed. The list includes feature i itself, so it is flagged along
        // with the others.
        for (std::size_t k : same[key(f)]) {
            Data.Features[k].Flag = -1;
            Surface_Elements(o, Data.Features[k], kind);
        }
        Keep(o);
    }
    Stop();
}

bool KsjXml_Run::Lake() {
    const std::string name = folder_.Find(r_.Lake_File);
    if (r_.Lake_File.empty() || name.empty()) return true;
    // Frees the boundaries, which are finished by now. Line numbers go with the curves, so a shore
    // that follows a boundary gets a line of its own.
    Data = {};
    static const std::vector<JPGIS_Feature_Def> defs = {{2, "ksj:GC01", "ksj:ARE", "", {"ksj:LPN", "ksj:LDM", "ksj:HOW"}}};
    if (!Read(name, "", defs, "湖面")) return false;
    int32_t kind = 0;
    // The three items answer to attributes 0 to 2 of the definition above, in that order. Each
    // lake feature becomes an object of its own, without gathering.
    const int32_t group = Group("湖", Shape_Polygon, "湖岸線", presets_.Default_Line_Pattern,
                                {{"湖沼名", "STR"}, {"最大水深", "m"}, {"水面標高", "m"}}, &kind);
    Start("湖面データ読み込み中");
    for (std::size_t i = 0; i < Data.Features.size(); ++i) {
        Step(i);
        const JPGIS_Feature& f = Data.Features[i];
        Map_Object& o = New_Object(group, Shape_Polygon, f.Attribute[0].str(), KsjXml_Join_Tabs(f, 0, 2));
        Surface_Elements(o, f, kind);
        Keep(o);
    }
    Stop();
    return true;
}

bool KsjXml_Run::River() {
    std::vector<std::string> files;
    for (int p = 1; p <= 47; ++p)
        if (Pref_Selected[std::size_t(p)] && !r_.Kasen_File[std::size_t(p)].empty())
            if (std::string f = folder_.Find(r_.Kasen_File[std::size_t(p)]); !f.empty()) files.push_back(f);
    if (files.empty()) return true;
    int32_t kind = 0;
    const int32_t group =
        Group("河川", Shape_Line, "河川", presets_.Default_Line_Pattern, {{"区間種別", "CAT"}}, &kind);
    Data = {};
    static const std::vector<JPGIS_Feature_Def> defs = {{1, "ksj:GB02", "ksj:LOC", "", {"ksj:RIC", "ksj:COP", "ksj:RIN", "ksj:DFD"}}};
    // The files of all chosen prefectures are read before any object is made, so that sections of
    // one river in several prefectures can be gathered into one object.
    for (const std::string& f : files)
        if (!Read(f, "", defs, "河川")) return false;
    // Attributes 0 and 2 decide what belongs together. Attribute 1, the class, is not part of the
    // key, so the object's name ending and class text are those of the first section met.
    auto key = [](const JPGIS_Feature& f) { return f.Attribute[0].str() + "\t" + f.Attribute[2].str(); };
    auto same = Gather(key);
    Start("河川データ処理中");
    for (std::size_t k = 0; k < Data.Features.size(); ++k) {
        Step(k);
        const JPGIS_Feature& f = Data.Features[k];
        if (f.Flag != 0) continue;
        Map_Object& o = New_Object(group, Shape_Line, f.Attribute[2].str() + f.Attribute[0].str() + "-" + f.Attribute[1].str(),
                                   KsjXml_Code_Name(f.Attribute[1].str(), 0, KsjXml_Kasen_Class_Names));
        for (std::size_t l : same[key(f)]) {
            Data.Features[l].Flag = -1;
            Curve_Element(o, Data.Features[l].Geometry, kind);
        }
        Keep(o);
    }
    Stop();
    return true;
}

// Attributes of railway sections and stations.
enum { KsjXml_Rail_RAC, KsjXml_Rail_INT, KsjXml_Rail_LIN, KsjXml_Rail_OPC, KsjXml_Rail_STN };

bool KsjXml_Run::Rail() {
    // Rail holds three line groups and, in place 3, the stations; any one of them is reason enough
    // to read the file.
    if (std::none_of(r_.Rail.begin(), r_.Rail.end(), [](bool b) { return b; })) return true;
    const std::string name = folder_.Find(r_.Rail_File);
    if (r_.Rail_File.empty() || name.empty()) return true;
    static const std::vector<JPGIS_Feature_Def> defs = {
        {1, "ksj:EB02", "ksj:LOC", "", {"ksj:RAC", "ksj:INT", "ksj:LIN", "ksj:OPC"}},
        {1, "ksj:EB03", "ksj:LOC", "", {"ksj:RAC", "ksj:INT", "ksj:LIN", "ksj:OPC", "ksj:STN"}}};
    Data = {};
    if (!Read(name, "", defs, "鉄道")) return false;
    // The group and line kind of each operator kind code 1..5.
    std::array<int32_t, 6> kind_group, kind_line;
    // -1 marks an operator kind without a group. Place 0 stays at -1 for good, which is how a
    // section whose code is not 1 to 5 gets dropped.
    kind_group.fill(-1);
    kind_line.fill(-1);
    const std::initializer_list<KsjXml_Item> items = {{"事業者種別", "CAT"}, {"鉄道区分", "CAT"}, {"路線名", "STR"}, {"運営会社", "STR"}};
    // The line kinds are numbered here before they exist: the loop below adds them in the same
    // order. With 4 kinds present and boxes 0 and 2 ticked, code 1 gets kind 4 and codes 3 to 5
    // share kind 5. Nothing may add another line kind in between, which is why Group is called
    // with an empty kind.
    const int32_t first_kind = map_.Current_Map_Info.LineKind_Num;
    int made = 0;
    std::array<bool, 3> group_made{};
    for (int b = 0; b < 3; ++b) {
        if (!r_.Rail[std::size_t(b)]) continue;
        const int32_t g =
            Group(Kokudo_XML_Rail_Captions[std::size_t(b)], Shape_Line, "", presets_.Default_Line_Pattern, items);
        // Boxes 0 and 1 stand for operator kinds 1 and 2, while box 2 takes the public, private
        // and third-sector kinds together.
        for (int code : b == 2 ? std::vector<int>{3, 4, 5} : std::vector<int>{b + 1}) {
            kind_group[std::size_t(code)] = g;
            kind_line[std::size_t(code)] = first_kind + made;
        }
        group_made[std::size_t(b)] = true;
        ++made;
    }
    int32_t station_group = -1;
    if (r_.Rail[3])
        station_group = Group(
            "駅", Shape_Point, "", presets_.Default_Line_Pattern,
            {{"事業者種別", "CAT"}, {"鉄道区分", "CAT"}, {"路線名", "STR"}, {"運営会社", "STR"}, {"駅名", "STR"}});
    // Finds a line pattern by its preset name and falls back on the default pattern when the
    // presets have none of that name.
    auto preset = [this](const char* preset_name) -> const Line_Pattern& {
        const auto& names = presets_.LinePattern_Preset_Name;
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == preset_name) return presets_.LinePattern_Preset[i];
        return presets_.Default_Line_Pattern;
    };
    for (int b = 0; b < 3; ++b) {
        if (!group_made[std::size_t(b)]) continue;
        const std::string caption = Kokudo_XML_Rail_Captions[std::size_t(b)];
        Add_LineKind(map_, caption, preset(b < 2 ? "ＪＲ線" : "線路"), -1);
        Link_Text += caption + "\t" + caption + "\r\n";
    }
    // Gives 0 for anything but a whole number from 1 to 5, so the result can index kind_group and
    // kind_line without a further check.
    auto operator_kind = [](const JPGIS_Feature& f) {
        const double v = Lenient_Number_Value(f.Attribute[KsjXml_Rail_INT]);
        return v == std::floor(v) && v >= 1 && v <= 5 ? int(v) : 0;
    };
    // Features that were not asked for are flagged as done before the main loop. Stations are kept
    // whatever their operator kind, even if the lines of that kind are not ticked.
    for (JPGIS_Feature& f : Data.Features) {
        if (f.Name == "ksj:EB02" && (made == 0 || kind_group[std::size_t(operator_kind(f))] < 0)) f.Flag = -1;
        if (f.Name == "ksj:EB03" && !r_.Rail[3]) f.Flag = -1;
    }
    // The feature name leads both keys, so a section and a station never share a list. Sections
    // are joined by line and operator, stations by operator and station name, whatever line they
    // are on.
    auto section_key = [](const JPGIS_Feature& f) { return f.Name + "\t" + f.Attribute[KsjXml_Rail_LIN].str() + "\t" + f.Attribute[KsjXml_Rail_OPC].str(); };
    auto station_key = [](const JPGIS_Feature& f) { return f.Name + "\t" + f.Attribute[KsjXml_Rail_OPC].str() + "\t" + f.Attribute[KsjXml_Rail_STN].str(); };
    auto sections = Gather(section_key), stations = Gather(station_key);
    Start("鉄道・駅データ読み込み中");
    // Taken before the first railway line is made, so that the joining at the end leaves the lines
    // of boundaries, lakes and rivers alone.
    const int32_t first_line = map_.Current_Map_Info.Line_Num;
    const Map_Info& info = map_.Current_Map_Info;
    for (std::size_t i = 0; i < Data.Features.size(); ++i) {
        Step(i);
        const JPGIS_Feature& f = Data.Features[i];
        if (f.Flag != 0) continue;
        const int code = operator_kind(f);
        const std::string attr = (code > 0 ? std::string(KsjXml_Rail_Operator_Names[std::size_t(code - 1)]) : std::string()) + "\t" +
                                 KsjXml_Code_Name(f.Attribute[KsjXml_Rail_RAC].str(), 11, KsjXml_Rail_Class_Names) + "\t" +
                                 f.Attribute[KsjXml_Rail_LIN].str() + "\t" + f.Attribute[KsjXml_Rail_OPC].str();
        if (f.Name == "ksj:EB02") {
            const std::string name1 = (r_.Rosen ? f.Attribute[KsjXml_Rail_OPC].str() : std::string()) + f.Attribute[KsjXml_Rail_LIN].str();
            Map_Object& o = New_Object(kind_group[std::size_t(code)], Shape_Line, name1, attr);
            for (std::size_t j : sections[section_key(f)]) {
                // One line and operator can hold sections of several operator kinds. Those of an
                // unticked kind are already flagged and must stay out of this object.
                if (Data.Features[j].Flag != 0) continue;
                Data.Features[j].Flag = -1;
                Curve_Element(o, Data.Features[j].Geometry, kind_line[std::size_t(code)]);
            }
            Keep(o);
        } else {
            std::string name1 = f.Attribute[KsjXml_Rail_STN].str();
            // The parts are put on from the inside outwards: with all three options the name reads
            // operator, line, station, 駅. The attribute text below keeps the bare station name.
            if (r_.Eki[0]) name1 += "駅";
            if (r_.Eki[1]) name1 = f.Attribute[KsjXml_Rail_LIN].str() + name1;
            if (r_.Eki[2]) name1 = f.Attribute[KsjXml_Rail_OPC].str() + name1;
            double x = 0, y = 0;
            int n = 0;
            // A station listed once for each line becomes one point at the mean of the start
            // points of its curves. Starts at 10 and 12 give 11.
            for (std::size_t j : stations[station_key(f)]) {
                if (Data.Features[j].Flag != 0) continue;
                Data.Features[j].Flag = -1;
                const Point_Data& p = Data.Points[std::size_t(Data.Curves[std::size_t(Data.Features[j].Geometry)].StartPoint)];
                x += p.X;
                y += p.Y;
                ++n;
            }
            // n is at least 1, because feature i is in its own list and was not flagged when the
            // loop reached it.
            x /= n;
            y /= n;
            // The test is made in longitude and latitude, before the conversion, since Rect is in
            // those units. A station outside is dropped as a whole; its features are already
            // flagged and do not come back.
            if (!Check_Point_in_Rect(float(x), float(y), 0, Rect)) continue;
            double mx = 0, my = 0;
            IdoKedo_to_Zahyo(mx, my, x, y, info);
            Add_PointObject_DefAttr(map_, station_group, name1, mx, my, attr + "\t" + f.Attribute[KsjXml_Rail_STN].str());
        }
    }
    Stop();
    // With only stations ticked no line was made and there is nothing to join.
    if (made > 0) Connect_Lines_in_Range(map_, first_line, map_.Current_Map_Info.Line_Num - 1, progress_ != nullptr, progress_);
    return true;
}

bool KsjXml_Run::DID(int index) {
    // Index 0 is 1960 and each step is five years. Index 9 gives 2005, whose file for prefecture
    // 13 is "A16-05_13.xml".
    const int year = 1960 + 5 * index;
    const std::string y = std::to_string(year);
    const std::vector<std::string> files = Prefecture_Files([&](int p) {
        return "A16-" + KsjXml_Two_Digits(year % 100) + "_" + KsjXml_Two_Digits(p) + ".xml";
    });
    if (files.empty()) return true;
    int32_t kind = 0;
    const int32_t group = Group(y + "年DID", Shape_Polygon, y + "年DID界", presets_.Default_Line_Pattern,
                                {{"人口", "人"},
                                 {"面積", "k㎡"},
                                 {"前回人口", "人"},
                                 {"前回面積", "k㎡"},
                                 {"全域に占める人口集中地区の人口割合", "％"},
                                 {"全域に占める人口集中地区の面積割合", "％"}},
                                &kind);
    // Attributes 4 to 9 are the six values written for the group's six items; 0 and 2 go into the
    // object name. A tag put in between would shift them all.
    static const std::vector<JPGIS_Feature_Def> defs = {
        {2, "ksj:DI01", "ksj:ARE", "",
         {"ksj:DID", "ksj:AAC", "ksj:CN2", "ksj:DIC", "ksj:POP", "ksj:AR2", "ksj:PPO", "ksj:PAR", "ksj:PRA", "ksj:ARA"}}};
    for (const std::string& file : files) {
        // Each prefecture is worked through by itself, so equal district codes in two files stay
        // separate objects, while the group and line kind made above serve all of them.
        Data = {};
        if (!Read(file, "", defs, "DID")) return false;
        auto same = Gather([](const JPGIS_Feature& f) { return f.Attribute[0].str(); });
        Start("DID" + file + "データ読み込み中");
        for (std::size_t l = 0; l < Data.Features.size(); ++l) {
            Step(l);
            const JPGIS_Feature& f = Data.Features[l];
            if (f.Flag != 0) continue;
            Map_Object& o = New_Object(group, Shape_Polygon, "DID" + f.Attribute[2].str() + f.Attribute[0].str() + "(" + y + ")",
                                       KsjXml_Join_Tabs(f, 4, 9));
            for (std::size_t m : same[f.Attribute[0].str()]) {
                Data.Features[m].Flag = -1;
                Surface_Elements(o, Data.Features[m], kind);
            }
            Keep(o);
        }
        Stop();
    }
    return true;
}

bool KsjXml_Run::Public_Facility() {
    if (std::none_of(r_.PubFacility.begin(), r_.PubFacility.end(), [](bool b) { return b; })) return true;
    const int32_t group = Group("公共施設", Shape_Point, "", presets_.Default_Line_Pattern, {{"種別", "CAT"}});
    std::unordered_map<std::string, int> by_code;
    // Leads from a class code to its place in the table, which is also its place among the ticks.
    for (int k = 0; k < Kokudo_XML_PubFacility_Num; ++k) by_code.emplace(Kokudo_XML_PubFacility_Classes[std::size_t(k)].Code, k);
    static const std::vector<JPGIS_Feature_Def> defs = {{0, "ksj:FB01", "ksj:POS", "", {"ksj:NA0", "ksj:PCI"}}};
    const Map_Info& info = map_.Current_Map_Info;
    for (const std::string& file : Prefecture_Files([](int p) { return "P02-06_" + KsjXml_Two_Digits(p) + ".xml"; })) {
        Data = {};
        if (!Read(file, "", defs, "公共施設" + file)) return false;
        Start("公共施設" + file + "データ読み込み中");
        for (std::size_t i = 0; i < Data.Features.size(); ++i) {
            Step(i);
            const JPGIS_Feature& f = Data.Features[i];
            auto k = by_code.find(f.Attribute[1].str());
            // A code missing from the table is passed over like a class that is not ticked.
            if (k == by_code.end() || !r_.PubFacility[std::size_t(k->second)]) continue;
            const Point_Data& p = Data.Points[std::size_t(f.Geometry)];
            if (!Check_PointRec_in_Rect(p, 0, Rect)) continue;
            double x = 0, y = 0;
            IdoKedo_to_Zahyo(x, y, p.X, p.Y, info);
            Add_PointObject_DefAttr(map_, group, f.Attribute[0], x, y, Kokudo_XML_PubFacility_Classes[std::size_t(k->second)].Name);
        }
        Stop();
    }
    return true;
}

bool KsjXml_Run::School() {
    // A negative year means no school districts are wanted. Year 0 is valid and looks for files
    // starting with "A27-00_".
    if (r_.School_Year < 0) return true;
    const std::vector<std::string> files = Prefecture_Files([&](int p) {
        return "A27-" + KsjXml_Two_Digits(r_.School_Year) + "_" + KsjXml_Two_Digits(p) + ".xml";
    });
    if (files.empty()) return true;
    int32_t kind = 0;
    const int32_t group = Group("小学校区", Shape_Polygon, "小学校区", presets_.Default_Line_Pattern,
                                {{"市町村", "STR"}, {"学校名", "STR"}, {"所在地", "STR"}}, &kind);
    static const std::vector<JPGIS_Feature_Def> defs = {{2, "ksj:SD02", "ksj:ARE", "", {"ksj:INS", "ksj:ESN", "ksj:ADS"}},
                                                        {0, "ksj:SD01", "ksj:POS", "", {"ksj:INS", "ksj:ESN", "ksj:ADS"}}};
    Map_Info& info = map_.Current_Map_Info;
    for (const std::string& file : files) {
        // The first object of this file. The matching loop below starts here, so a school is
        // compared only with districts of its own file.
        const int32_t first = info.Object_Num;
        Data = {};
        if (!Read(file, "", defs, "小学校区")) return false;
        Start("小学校区データ" + file + "読み込み中");
        // The schools by municipality and school name; of two alike the first.
        std::unordered_map<std::string, Point_Data> schools;
        for (std::size_t i = 0; i < Data.Features.size(); ++i) {
            Step(i);
            const JPGIS_Feature& f = Data.Features[i];
            if (f.Name == "ksj:SD01") {
                // The key is built just like a district's object name, which is what lets the loop
                // below look schools up by Name1.
                schools.emplace(f.Attribute[0].str() + f.Attribute[1].str(), Data.Points[std::size_t(f.Geometry)]);
            } else {
                Map_Object& o = New_Object(group, Shape_Polygon, f.Attribute[0].str() + f.Attribute[1].str(), KsjXml_Join_Tabs(f, 0, 2));
                Surface_Elements(o, f, kind);
                Keep(o);
            }
        }
        // A second pass, because a school may come after its district in the file. A district
        // without a matching school keeps the point Curve_Element gave it, the first vertex of its
        // first line.
        for (int32_t o = first; o < info.Object_Num; ++o) {
            Map_Object& object = map_.Object_Data[std::size_t(o)];
            auto s = schools.find(object.Names[0].Name1);
            if (s != schools.end()) IdoKedo_to_Zahyo(object.Center[0].X, object.Center[0].Y, s->second.X, s->second.Y, info);
        }
        Stop();
    }
    return true;
}

}  // namespace

// 50 to 99 are years of the 1900s and the rest of the 2000s: 60 gives 1960 and 11 gives 2011. The
// -1 of a name that is too short would come out as 1999, so the callers here make sure of the
// length first.
int Kokudo_XML_4Digit_Year(int two_digits) { return two_digits >= 50 && two_digits <= 99 ? 1900 + two_digits : 2000 + two_digits; }

std::string Kokudo_XML_Files::Rail_File() const {
    // A year below 1 means no railway file was found, and the empty name makes Rail skip the
    // dataset.
    return Rail_Year < 1 ? std::string() : "N02-" + KsjXml_Two_Digits(Rail_Year) + ".xml";
}
std::string Kokudo_XML_Files::Lake_File() const {
    return Lake_Year < 1 ? std::string() : "W09-" + KsjXml_Two_Digits(Lake_Year) + ".xml";
}

Kokudo_XML_Files Find_Kokudo_XML_Files(const std::string& folder) {
    std::vector<std::string> names;
    Get_File_List(folder, names, false);
    // With sorted names the outcome does not depend on the folder's listing order: of two files
    // for the same prefecture and year, the first in byte order is kept.
    std::sort(names.begin(), names.end());
    Kokudo_XML_Files found;
    std::array<Kokudo_XML_Files::Prefecture, 48> best{};
    std::array<int, 48> river_year{};
    for (const std::string& name : names) {
        const std::string upper = Upper_Ascii(name);
        auto starts = [&](const char* head) { return upper.rfind(head, 0) == 0; };
        if (starts("N03") && Ends_With(upper, ".XML")) {
            int code = -1;
            // The length tells where the prefecture code stands. "N03-11_13.xml" (13) and
            // "N03-11_13_110331.xml" (20) have it in characters 8-9, "N03-110331_13.xml" (17) in
            // characters 12-13. A name of another length leaves the code at -1 and is skipped.
            if (name.size() == 13 || name.size() == 20)
                code = KsjXml_Chars_Value(name, 8, 2);
            else if (name.size() == 17)
                code = KsjXml_Chars_Value(name, 12, 2);
            if (code < 1 || code > 47) continue;
            const int year = Kokudo_XML_4Digit_Year(KsjXml_Chars_Value(name, 5, 2));
            Kokudo_XML_Files::Prefecture& p = best[std::size_t(code)];
            p.Code = code;
            // Years are compared with four digits so that a file of 95 ranks below one of 05.
            if (year > p.Year) {
                p.Year = year;
                p.File = name;
            }
        } else if (starts("A27")) {
            found.School_Year = std::max(found.School_Year, KsjXml_Chars_Value(name, 5, 2));
        } else if (starts("N02")) {
            found.Rail_Year = std::max(found.Rail_Year, KsjXml_Chars_Value(name, 5, 2));
        } else if (starts("W09")) {
            found.Lake_Year = std::max(found.Lake_Year, KsjXml_Chars_Value(name, 5, 2));
        } else if (starts("P02-06")) {
            found.Has_PubFacility = true;
        } else if (starts("A16")) {
            found.Has_DID = true;
        } else if (starts("W05")) {
            found.Has_River = true;
            const int code = KsjXml_Chars_Value(name, 8, 2);
            if (code < 1 || code > 47) continue;
            const int year = Kokudo_XML_4Digit_Year(KsjXml_Chars_Value(name, 5, 2));
            if (year > river_year[std::size_t(code)]) {
                river_year[std::size_t(code)] = year;
                found.Kasen_File[std::size_t(code)] = name;
            }
        }
    }
    // Gives the list in code order, with one entry for each prefecture that has a file.
    for (int c = 1; c <= 47; ++c)
        if (!best[std::size_t(c)].File.empty()) found.Prefectures.push_back(best[std::size_t(c)]);
    return found;
}

// The code must be 1 to 47, as it indexes Prefecture_Name. Code 13 and year 2011 give "13", the
// prefecture's name, "(2011):" and the file name.
std::string Kokudo_XML_Prefecture_Entry(const Kokudo_XML_Files::Prefecture& p) {
    return KsjXml_Two_Digits(p.Code) + Prefecture_Name[std::size_t(p.Code)] + "(" + std::to_string(p.Year) + "):" + p.File;
}

bool Import_Kokudo_XML(const Map_Import_Env& env, const Kokudo_XML_Request& request,
                       const std::function<bool()>& ask_islands, ProgressLabel* progress, std::string& message,
                       std::vector<std::string>* notes) {
    // The boundaries supply the rectangle and the header's centre, so no other dataset can be
    // imported without at least one prefecture.
    if (request.Prefectures.empty()) {
        message = "都道府県を最低一つは選択してください。";
        return false;
    }
    const std::array<int, 2> modes = Ticked_Naming_Options(request.Naming);
    const KsjXml_Folder folder(request.Folder);
    Map_Data& map = *env.Map;
    KsjXml_Run run(map, *env.Styles, request, folder, progress);
    // The administrative areas are read before the map is touched.
    if (progress) {
        progress->Set_Visible(true);
        progress->Start("行政界取得中", int64_t(request.Prefectures.size()));
    }
    for (std::size_t l = 0; l < request.Prefectures.size(); ++l) {
        if (progress) progress->Set_Value(int64_t(l));
        const auto& [code, file] = request.Prefectures[l];
        // Remembered for the later readers, which pick their files by these ticks. The range check
        // guards the 48 places of the array.
        if (code >= 1 && code <= 47) run.Pref_Selected[std::size_t(code)] = true;
        const std::string name = folder.Find(file);
        // All boundary files are gathered in one Data, each with its own prefix, "I0_", "I1_" and
        // so on. A file the folder no longer lists is still tried under the requested name.
        if (!run.Read(name.empty() ? file : name, "I" + std::to_string(l) + "_", KsjXml_Gyousei_Kokudo_Defs(), "行政界")) {
            message = run.Error;
            return false;
        }
    }
    if (progress) progress->Set_Visible(false);
    bool islands = true;
    // The question is put only when Tokyo is among the prefectures; without a function the islands
    // are read.
    if (ask_islands && run.Pref_Selected[13]) islands = ask_islands();
    if (!KsjXml_Import_Rect(run.Data, islands, run.Rect)) {
        message = "選択したファイルに座標データがありません。";
        return false;
    }
    // Opened after the boundaries have been read and measured, so the failures above return with
    // the map untouched. From here on a return without Commit leaves the edited map as it was.
    Import_Session session(map);
    Map_Info& info = map.Current_Map_Info;
    // Must come before the first reader, because converting longitude and latitude to map
    // coordinates uses this header.
    Set_LatLong_Header(info, "", Datum_JGD2000, Get_Rect_Center(run.Rect));
    // Must be the first reader: it uses the boundaries still in Data, which the others replace.
    run.Gyousei(islands, modes);
    // The && stops at the first reader that fails, so run.Error still holds that reader's reason.
    bool ok = (request.Lake_File.empty() || run.Lake()) && (!request.River || run.River()) && run.Rail();
    for (int i : request.DID_Years)
        if (ok && i >= 0 && i < Kokudo_XML_DID_Year_Num) ok = run.DID(i);
    ok = ok && run.Public_Facility() && run.School();
    if (progress) progress->Set_Visible(false);
    if (!ok) {
        message = run.Error;
        return false;
    }
    if (info.Object_Num == 0) {
        message = "選択したファイルに読み込めるデータがありませんでした。";
        return false;
    }
    info.Comment = "使用した地図データ:国土数値情報\r\n\r\n使用したファイル\r\n" + run.Used_Files + "\r\n";
    // The predicate takes in the polygons except the school districts, whose points School has
    // already placed at the schools.
    Finish_With_Representative_Points(map, run.Link_Text, env, progress, [&map](const Map_Object& o) {
        return o.Shape == Shape_Polygon && map.ObjectKind_Data[std::size_t(o.Kind)].Name != "小学校区";
    });
    // The commit can still refuse, with its reason in message. The notes are passed on only after
    // it has succeeded, so a failed run adds none.
    if (!session.Commit(message)) return false;
    if (notes) notes->insert(notes->end(), run.Notes.begin(), run.Notes.end());
    return true;
}
