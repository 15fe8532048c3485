// The layer builders and the import run of the 2500 XML edition.
#include <algorithm>
#include <filesystem>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/file_util.h"
#include "common/numbers.h"
#include "common/text_file.h"
#include "mapops/import_session.h"
#include "importers/import_finish.h"
#include "importers/xml2500.h"
#include "mapdata/line_joining.h"
#include "mapdata/map_build.h"
#include "mapdata/map_ops.h"
#include "mapdata/polygon.h"
#include "mapdata/projection.h"
#include "styles/style_presets.h"

namespace {

// A line kind made by a layer: its name and pattern (-1 the default one,
// else an entry of the presets).
struct X2500_Kind {
    const char* Name;
    int Preset;
};

// The order matters: Get_Gyousei_Data links the first five kinds to 市区町村 and the first six to
// 大字・町丁目, and looks up a boundary's 種別 among all seven.
constexpr X2500_Kind X2500_Admin_Kinds[] = {{"海岸線", 6},          {"河口部海岸線", 6},     {"都府県", 6},
                                            {"郡市・特別区", 6},    {"町村・指定都市区", 6}, {"大字・町丁目", -1},
                                            {"座標系界", 6}};
// The names are the values of 立地 and are compared with it while lines are made; Finish_Line_Layer
// puts the group name in front afterwards. Entry 0 also serves curves with an unknown 立地.
constexpr X2500_Kind X2500_Rail_Kinds[] = {{"通常", 6}, {"高架", 6}, {"地下", 15}};
constexpr X2500_Kind X2500_Road_Kinds[] = {{"通常", -1}, {"高架", 8}, {"地下", 2}};
// The administrative kind a boundary of an unknown 種別 gets: every
// administrative group may use it, and its area stays closed.
constexpr int32_t X2500_Fallback_Admin_Kind = 4;

// Turns staged features into groups, kinds, lines and objects of the map, one layer at a time.
// Get_Gyousei_Data has to run first, because it sets Range_Rect, against which the other layers
// are tested. Before each further layer the caller reads that layer's file into Staging. Skip_Flag
// has two uses here: it leaves a feature out from the start, and it marks one already taken into
// an object. The map, presets, folder and request are held by reference and must outlive the
// builder.
class X2500_Builder {
public:
    X2500_Builder(Map_Data& map, const Style_Presets& presets, const Xml2500_Folder& folder,
                  const Xml2500_Request& request, ProgressLabel* progress)
        : map_(map),
          presets_(presets),
          info_(map.Current_Map_Info),
          folder_(folder),
          request_(request),
          o_(request.Options),
          progress_(progress) {}

    // Holds one layer at a time. The Line_Number of its curves remembers the map line already
    // made, so two neighbouring areas share one line instead of getting a copy each.
    Xml2500_Staging Staging;
    // Gathers one row per group over all layers, such as "水部区域", a tab, "水部界" and a line end.
    // Import_2500XML applies it after the last layer.
    std::string LineKind_Link_Text;

    // The administrative areas; false when they made no line.
    bool Get_Gyousei_Data() {
        // The seven kinds lie side by side from k0, so an offset t found by Find_Kind means kind
        // k0 + t.
        const int32_t k0 = Add_Kinds(X2500_Admin_Kinds);
        int32_t gM = -1, gO = -1;
        if (o_.Municipality[0]) {
            gM = Add_ObjectKind(map_, "市区町村", Shape_Polygon, -1);
            Link("市区町村", k0, 5);
        }
        if (o_.Municipality[1]) {
            gO = Add_ObjectKind(map_, "大字・町丁目", Shape_Polygon, -1);
            Link("大字・町丁目", k0, 6);
        }
        // Features of municipalities that were not chosen are flagged before the loop, so they
        // start no object and add no lines.
        Select_Municipality_Features();
        std::unordered_map<std::string, std::vector<int32_t>> same;
        for (int32_t i = 0; i < F(); ++i) {
            const Stage_Feature& f = Feature(i);
            // Name and code together form the key: parts of one town in one municipality become
            // one object, while towns of the same name in two municipalities stay apart.
            same[f.Name + '\t' + f.Admin_Code].push_back(i);
        }
        Start("行政界データ読み込み中");
        for (int32_t i = 0; i < F(); ++i) {
            Step(i);
            const Stage_Feature fi = Feature(i);
            if (fi.Skip_Flag) continue;
            // A group that was not chosen has index -1, so features of its 種別 fail this test and
            // the next.
            const bool municipality = fi.Category == "市区町村" && gM >= 0;
            if (!municipality && !(fi.Category == "大字・町丁目" && gO >= 0)) continue;
            std::string name = fi.Name;
            // The prefix goes into the local name alone; the key below must be built from the
            // staged name to match `same`.
            if (!municipality && o_.Municipality_Prefix) name = Prefix(fi.Admin_Code) + name;
            Map_Object& o = New_Object(municipality ? gM : gO, Shape_Polygon, name);
            // Takes in the later features with the same key and flags them, so that the outer loop
            // does not start a second object for them.
            for (int32_t j : same[fi.Name + '\t' + fi.Admin_Code]) {
                if (j < i) continue;
                Stage_Feature& fj = Feature(j);
                fj.Skip_Flag = true;
                for (int32_t r = 0; r < fj.Ref_Count; ++r) {
                    const int32_t u = Curve_of_Ref(fj.First_Ref + r);
                    if (u < 0) continue;
                    Stage_Curve& c = Staging.Staged_Curves[std::size_t(u)];
                    if (c.Line_Number < 0) {
                        // A 種別 of 都府県 gives offset 2 and so kind k0 + 2. An unknown one gives -1
                        // and takes offset 4, which lies within the links of both groups.
                        int32_t t = Find_Kind(k0, 7, c.Category);
                        if (t < 0) t = X2500_Fallback_Admin_Kind;
                        if (!Set_Curve_to_Line(u, k0 + t, false)) continue;
                    }
                    Add_Element(o, c.Line_Number);
                }
            }
            info_.Object_Num++;
        }
        End();
        // The second number is the last object's index, not a count, so the call is made only when
        // there is an object.
        if (info_.Object_Num > 0) Join_Object_Lines(map_, 0, info_.Object_Num - 1, true, progress_);
        // The box of the administrative lines, (east, north).
        bool any = false;
        for (int32_t l = 0; l < info_.Line_Num; ++l) {
            const Map_Line& line = map_.Line_Data[std::size_t(l)];
            for (int32_t p = 0; p < line.Point_Num; ++p) {
                // Map Y is north with its sign turned, so the minus brings back the north value
                // that In_Range compares with.
                const float x = line.Points[std::size_t(p)].X, y = -line.Points[std::size_t(p)].Y;
                // The first point sets the rectangle. Growing it from its zero start would pull
                // the origin into the range.
                if (!any) Range_Rect = {x, y, x, y};
                any = true;
                Extend_Rect_by_Point(x, y, Range_Rect);
            }
        }
        return any;
    }

    // Railways and stations come from the same file and share the staging. Each part sets
    // Skip_Flag anew for every feature instead of adding to it, so the flags left by the railway
    // pass do not hide the stations.
    void Get_Rail_Station_Data() {
        if (o_.Rail) {
            const int32_t first = info_.Object_Num;
            const int32_t g = Add_ObjectKind(map_, "鉄道", Shape_Line, -1);
            const int32_t k = Add_Kinds(X2500_Rail_Kinds);
            for (Stage_Feature& f : Staging.Staged_Features)
                f.Skip_Flag = !(f.Element_Name == "鉄道" && Curve_in_Range(f.First_Ref));
            Make_Line_Objects(k, 3, g, "鉄道データ読み込み中");
            // Has to follow Make_Line_Objects, which finds the kinds by their bare names, before
            // this call renames them.
            Finish_Line_Layer("鉄道", k, 3, first);
        }
        if (o_.Station) {
            const int32_t g = Add_ObjectKind(map_, "駅", Shape_Point, -1);
            for (Stage_Feature& f : Staging.Staged_Features) {
                f.Skip_Flag = !(f.Element_Name == "駅" && In_Range(f.Rep_East, f.Rep_North));
                if (!f.Skip_Flag && o_.Eki) f.Name += "駅";
            }
            Make_Point_Objects(g, "駅データ読み込み中");
            // Make_Point_Objects makes an object for each station without grouping by name, so
            // equal names can occur up to this point.
            Rename_Same_Name_Objects(map_);
        }
    }

    void Get_Water_Data() {
        const int32_t g = Add_ObjectKind(map_, "水部区域", Shape_Polygon, -1);
        const int32_t k = Add_LineKind(map_, "水部界", presets_.Default_Line_Pattern, -1);
        Link("水部区域", k, 1);
        for (int32_t i = 0; i < F(); ++i) {
            Stage_Feature& f = Feature(i);
            if (!f.Name.empty()) continue;
            // An unnamed feature is left out or named by its index: feature 12 becomes 水部区域12. The
            // number keeps unnamed waters apart, since Make_Area_Objects puts equal names into one
            // object.
            if (o_.Water_Skip_Unnamed)
                f.Skip_Flag = true;
            else
                f.Name = "水部区域" + std::to_string(i);
        }
        Make_Area_Objects(k, g, "水部データ読み込み中", false);
    }

    void Get_Jyoti_Data() {
        const int32_t g = Add_ObjectKind(map_, "場地区域", Shape_Polygon, -1);
        const int32_t k = Add_LineKind(map_, "場地界", presets_.Default_Line_Pattern, -1);
        Link("場地区域", k, 1);
        Make_Area_Objects(k, g, "場地データ読み込み中", false);
    }

    void Get_Tatemono_Data() {
        const bool points = o_.Tatemono_Point;
        int32_t k = -1;
        const int32_t g = Add_ObjectKind(map_, "公共建物区域", points ? Shape_Point : Shape_Polygon, -1);
        // Points have no curves to test, so their range is checked here by position. Outlines are
        // tested curve by curve in Make_Area_Objects, and k stays -1 for points because no line is
        // made.
        if (points) {
            for (Stage_Feature& f : Staging.Staged_Features)
                if (!In_Range(f.Rep_East, f.Rep_North)) f.Skip_Flag = true;
        } else {
            k = Add_LineKind(map_, "公共建物界", presets_.Default_Line_Pattern, -1);
            Link("公共建物区域", k, 1);
        }
        // For a feature without a name the suffix goes to its 種別, from which Make_Area_Objects
        // then builds the name. At index 7 that gives the 種別, "(建物)" and 7.
        if (o_.Tatemono_Suffix)
            for (Stage_Feature& f : Staging.Staged_Features)
                (f.Name.empty() ? f.Category : f.Name) += "(建物)";
        Make_Area_Objects(k, g, "公共建物データ読み込み中", points);
    }

    void Get_Gaiku_Data() {
        const int32_t g = Add_ObjectKind(map_, "街区区域", Shape_Polygon, -1);
        const int32_t k = Add_LineKind(map_, "街区界", presets_.Default_Line_Pattern, -1);
        Link("街区区域", k, 1);
        // Blocks carry an 行政コード, so they are chosen by municipality first; their curves must still
        // pass the range test in Make_Area_Objects.
        Select_Municipality_Features();
        for (Stage_Feature& f : Staging.Staged_Features) {
            if (f.Skip_Flag) continue;
            // For blocks Category holds the 街区符号, so the name is the optional municipality, the
            // staged name and the block number. This runs before the features are grouped, because
            // the full name is the key.
            f.Name = (o_.Municipality_Prefix ? Prefix(f.Admin_Code) : std::string()) + f.Name + f.Category;
        }
        Make_Area_Objects(k, g, "街区データ読み込み中", false);
    }

    void Get_Road_Data() {
        const int32_t first = info_.Object_Num;
        const int32_t g = Add_ObjectKind(map_, "道路", Shape_Line, -1);
        const int32_t k = Add_Kinds(X2500_Road_Kinds);
        for (Stage_Feature& f : Staging.Staged_Features) {
            // Unnamed roads are left out or all named 道路. Since Make_Line_Objects groups by name,
            // the second choice puts them into one object.
            if (f.Name.empty()) {
                if (o_.Road_Skip_Unnamed)
                    f.Skip_Flag = true;
                else
                    f.Name = "道路";
            }
            // The vertices are searched only for roads still wanted, and a road flagged above
            // stays flagged.
            if (!f.Skip_Flag) f.Skip_Flag = !Curve_in_Range(f.First_Ref);
        }
        Make_Line_Objects(k, 3, g, "道路データ読み込み中");
        Finish_Line_Layer("道路", k, 3, first);
    }

    // The box around the chosen administrative lines, filled by Get_Gyousei_Data. Until then it is
    // the zero rectangle and In_Range has no useful answer.
    Rect_Data Range_Rect{};

private:
    int32_t F() const { return static_cast<int32_t>(Staging.Staged_Features.size()); }
    Stage_Feature& Feature(int32_t i) { return Staging.Staged_Features[std::size_t(i)]; }

    // Adds the table's kinds in order and returns the index of the first. Callers reach the others
    // by offset, so no other kind may be added in between.
    template <std::size_t N> int32_t Add_Kinds(const X2500_Kind (&kinds)[N]) {
        const int32_t first = info_.LineKind_Num;
        for (const X2500_Kind& k : kinds) Add_LineKind(map_, k.Name, Preset_Or_Default_Line(presets_, k.Preset), -1);
        return first;
    }
    // The group's line of the link text with n kinds from k.
    void Link(const std::string& group, int32_t k, int32_t n) {
        LineKind_Link_Text += group;
        for (int32_t t = 0; t < n; ++t) LineKind_Link_Text += "\t" + map_.LineKind_Data[std::size_t(k + t)].Name;
        LineKind_Link_Text += "\r\n";
    }
    // The kind among n from k named as the text, as an offset; -1 for none.
    int32_t Find_Kind(int32_t k, int32_t n, const std::string& name) const {
        for (int32_t t = 0; t < n; ++t)
            if (map_.LineKind_Data[std::size_t(k + t)].Name == name) return t;
        return -1;
    }
    // Renames the layer's kinds, links them and joins the lines of its objects. The renaming comes
    // before Link, because the link text carries the final names. It turns 高架 into 鉄道高架 or 道路高架,
    // which also tells the two layers' equal kind names apart.
    void Finish_Line_Layer(const std::string& group, int32_t k, int32_t n, int32_t first) {
        for (int32_t t = 0; t < n; ++t) {
            std::string& name = map_.LineKind_Data[std::size_t(k + t)].Name;
            name = group + name;
        }
        Link(group, k, n);
        Join_Each_from(first);
    }
    // Joins the lines of each object from `first` on, object by object.
    void Join_Each_from(int32_t first) {
        std::vector<int32_t> each;
        for (int32_t o = first; o < info_.Object_Num; ++o) each.push_back(o);
        Join_Lines_of_Each_Object(map_, each, true, progress_);
    }
    // The code is text such as "1101" and is compared as a number. A code that the folder does not
    // list gives an empty prefix.
    std::string Prefix(const std::string& admin_code) const {
        return folder_.Municipality_Name(Truncated_Int32_or(Lenient_Number_Value(admin_code), 0));
    }
    int32_t Curve_of_Ref(int32_t r) const {
        if (r < 0 || r >= static_cast<int32_t>(Staging.Staged_Refs.size())) return -1;
        return Staging.Get_Curve_Number_by_ID(Staging.Staged_Refs[std::size_t(r)]);
    }
    // The values are narrowed to float because Range_Rect was gathered from float map points, so
    // both sides have the same precision.
    bool In_Range(double east, double north) const {
        return Check_Point_in_Rect(float(east), float(north), 0, Range_Rect);
    }
    // True as soon as one vertex lies in the range. A curve that crosses the box without a vertex
    // inside counts as outside, as do an empty curve and an index out of bounds.
    bool Curve_in_Range(int32_t c) const {
        if (c < 0 || c >= static_cast<int32_t>(Staging.Staged_Curves.size())) return false;
        const Stage_Curve& curve = Staging.Staged_Curves[std::size_t(c)];
        for (int32_t p = 0; p < curve.Point_Count; ++p) {
            const Stage_Point& pt = Staging.Staged_Points[std::size_t(curve.First_Point + p)];
            if (In_Range(pt.East, pt.North)) return true;
        }
        return false;
    }

    // Sets the flag both ways for every feature, so it has to run before any other rule that
    // leaves features out.
    void Select_Municipality_Features() {
        for (Stage_Feature& f : Staging.Staged_Features) {
            const int32_t code = Truncated_Int32_or(Lenient_Number_Value(f.Admin_Code), 0);
            f.Skip_Flag = std::find(request_.Codes.begin(), request_.Codes.end(), code) == request_.Codes.end();
        }
    }

    // A map line of a staged curve of kind k; with range_test only when a
    // vertex lies in Range_Rect.  A curve without points makes no line.
    bool Set_Curve_to_Line(int32_t c, int32_t k, bool range_test) {
        // A refused curve keeps Line_Number -1, so a later area that refers to it tests it again
        // and is refused as well.
        if (range_test && !Curve_in_Range(c)) return false;
        Stage_Curve& curve = Staging.Staged_Curves[std::size_t(c)];
        if (curve.Point_Count <= 0) return false;
        std::vector<Point_Data> points(std::size_t(curve.Point_Count));
        for (int32_t i = 0; i < curve.Point_Count; ++i) {
            const Stage_Point& p = Staging.Staged_Points[std::size_t(curve.First_Point + i)];
            // Converts with the map's header, so the zone and datum must be set before any curve
            // is built.
            IdoKedo_to_Zahyo(points[std::size_t(i)].X, points[std::size_t(i)].Y, float(p.East), float(p.North), info_);
        }
        // Keeping the index lets the next area with this boundary reuse the line.
        curve.Line_Number = Append_Line(map_, std::move(points), k);
        return true;
    }

    // A new object in the next slot; the caller keeps it by counting it.
    Map_Object& New_Object(int32_t group, int16_t shape, const std::string& name) {
        // The slot at Object_Num is prepared but not counted. If the caller does not raise
        // Object_Num, the next call resets and reuses the same slot, which is how objects without
        // lines disappear. Use the returned reference only until the next call, since that may
        // resize the array.
        Redim_Object_Data(map_, info_.Object_Num);
        Map_Object& o = map_.Object_Data[std::size_t(info_.Object_Num)];
        Init_Object(o);
        o.Kind = group;
        o.Shape = shape;
        o.Element_Num = 0;
        o.Element.clear();
        o.Names[0].Name1 = name;
        return o;
    }
    static void Add_Element(Map_Object& o, int32_t line) { Append_Object_Element(o, line); }
    void Set_Point(Map_Object& o, const Stage_Feature& f) {
        IdoKedo_to_Zahyo(o.Center[0].X, o.Center[0].Y, float(f.Rep_East), float(f.Rep_North), info_);
    }
    // The features of each name that are not skipped, in order.
    std::unordered_map<std::string, std::vector<int32_t>> By_Name() const {
        std::unordered_map<std::string, std::vector<int32_t>> by;
        // Indexes go in ascending order. The builders walk a group from its first member and rely
        // on this.
        for (int32_t i = 0; i < F(); ++i)
            if (!Staging.Staged_Features[std::size_t(i)].Skip_Flag)
                by[Staging.Staged_Features[std::size_t(i)].Name].push_back(i);
        return by;
    }

    // Makes one object for each name, from all features that bear it. In point mode the object
    // gets a position; otherwise it gets the lines of the boundaries with a vertex in Range_Rect.
    // The first index is noted so that the final join leaves the objects of earlier layers alone.
    void Make_Area_Objects(int32_t k, int32_t g, const char* caption, bool point_mode) {
        const int32_t first = info_.Object_Num;
        for (int32_t i = 0; i < F(); ++i) {
            Stage_Feature& f = Feature(i);
            // Must come before By_Name: with empty names all unnamed features would fall into one
            // group and become a single object.
            if (!f.Skip_Flag && f.Name.empty()) f.Name = f.Category + std::to_string(i);
        }
        auto by = By_Name();
        Start(caption);
        for (int32_t i = 0; i < F(); ++i) {
            Step(i);
            if (Feature(i).Skip_Flag) continue;
            Map_Object& o = New_Object(g, Shape_Polygon, Feature(i).Name);
            for (int32_t j : by[Feature(i).Name]) {
                Stage_Feature& fj = Feature(j);
                if (j < i || fj.Skip_Flag) continue;
                fj.Skip_Flag = true;
                if (point_mode) {
                    Set_Point(o, fj);
                    continue;
                }
                for (int32_t r = 0; r < fj.Ref_Count; ++r) {
                    const int32_t u = Curve_of_Ref(fj.First_Ref + r);
                    if (u < 0) continue;
                    const Stage_Curve& c = Staging.Staged_Curves[std::size_t(u)];
                    // A curve that is already a line has passed the range test and is added
                    // directly. The others are tested now and left out of the object if they fail.
                    if (c.Line_Number < 0 && !Set_Curve_to_Line(u, k, true)) continue;
                    Add_Element(o, c.Line_Number);
                }
            }
            if (point_mode) o.Shape = Shape_Point;
            // An area with no curve in range is not counted. With Object_Num at 20 it leaves slot
            // 20 to the next feature.
            if (o.Element_Num > 0 || point_mode) info_.Object_Num++;
        }
        End();
        // Joins within each object of this layer; points have no lines to join.
        if (!point_mode) Join_Each_from(first);
    }

    // Makes one object for each name, with one line per feature. The caller has done the range
    // test through Skip_Flag, so curves are converted here without another one.
    void Make_Line_Objects(int32_t a, int32_t n, int32_t g, const char* caption) {
        auto by = By_Name();
        Start(caption);
        for (int32_t i = 0; i < F(); ++i) {
            Step(i);
            if (Feature(i).Skip_Flag) continue;
            Map_Object& o = New_Object(g, Shape_Line, Feature(i).Name);
            int32_t kind = a;
            for (int32_t j : by[Feature(i).Name]) {
                Stage_Feature& fj = Feature(j);
                if (j < i || fj.Skip_Flag) continue;
                fj.Skip_Flag = true;
                if (fj.First_Ref < 0 || fj.First_Ref >= static_cast<int32_t>(Staging.Staged_Curves.size())) continue;
                // The kind is chosen while the object has no line and then holds for all its
                // lines. If the first curve is 高架, offset 1 gives a + 1 for the whole object, even
                // if a later curve says 地下. An unknown 立地 gives -1, which max turns into offset 0.
                if (o.Element_Num == 0 && n > 1) {
                    // An unknown or missing 立地 takes the first kind.
                    kind = a + std::max(Find_Kind(a, n, Staging.Staged_Curves[std::size_t(fj.First_Ref)].Category), 0);
                }
                // Each line feature has a curve of its own, so there is no line to reuse, and the
                // one just appended is the last.
                if (Set_Curve_to_Line(fj.First_Ref, kind, false)) Add_Element(o, info_.Line_Num - 1);
            }
            if (o.Element_Num > 0) info_.Object_Num++;
        }
        End();
    }

    // Unlike the other builders this makes an object for every feature that is not skipped, so
    // equal names stay separate points.
    void Make_Point_Objects(int32_t a, const char* caption) {
        Start(caption);
        for (int32_t i = 0; i < F(); ++i) {
            Step(i);
            const Stage_Feature& f = Feature(i);
            if (f.Skip_Flag) continue;
            Map_Object& o = New_Object(a, Shape_Point, f.Name);
            Set_Point(o, f);
            info_.Object_Num++;
        }
        End();
    }

    void Start(const char* caption) {
        if (!progress_) return;
        progress_->Set_Visible(true);
        progress_->Start(caption, F());
    }
    void Step(int32_t i) {
        // Moves the bar at features 0, 10, 20 and so on, to keep the cost of updates down on large
        // files.
        if (progress_ && i % 10 == 0) progress_->Set_Value(i);
    }
    void End() {
        if (progress_) progress_->Set_Visible(false);
    }

    Map_Data& map_;
    const Style_Presets& presets_;  // the run's, for its new line kinds
    // The header of map_ itself and not a copy, so counts raised by the map functions show here at
    // once and Object_Num++ counts in the map.
    Map_Info& info_;
    const Xml2500_Folder& folder_;
    const Xml2500_Request& request_;
    const Xml2500_Options& o_;
    ProgressLabel* progress_;
};

}  // namespace

// Checks the request, builds the administrative areas from the folder's staging, then reads and
// builds the chosen layers and commits. env.Map and env.Styles are used without a test and must be
// set; warn and progress may be empty.
bool Import_2500XML(const Map_Import_Env& env, const Xml2500_Folder& folder, const Xml2500_Request& request,
                    const std::function<void(const std::string&)>& warn, ProgressLabel* progress,
                    std::string& message) {
    if (request.Codes.empty() || !folder.Listed) {
        message = "市区町村名を指定して下さい。";
        return false;
    }
    const Xml2500_Options& o = request.Options;
    if (!o.Municipality[0] && !o.Municipality[1]) {
        message = "市区町村か、大字町丁のどちらかは取得してください。";
        return false;
    }
    Map_Data& map = *env.Map;
    // Opened before the first change to the map. The returns further down that skip Commit count
    // on the session to leave the edited map as it was.
    Import_Session session(map);
    Map_Info& info = map.Current_Map_Info;
    Set_Plane_Header(info, "使用した地図データ:数値地図2500（空間データ基盤）地理情報標準版\r\n\r\n", Datum_JGD2000,
                     folder.Zone_Number);

    X2500_Builder b(map, *env.Styles, folder, request, progress);
    // A copy, because building changes names, flags and line numbers. The snapshot stays fresh, so
    // the window can run again without reading the administrative file.
    b.Staging = folder.AD_Snapshot;
    if (!b.Get_Gyousei_Data()) {
        message = "選択した市区町村の境界線が行政界のファイルにありません。";
        return false;
    }
    struct Step {
        int Layer;
        bool Chosen;
        void (X2500_Builder::*Build)();
    };
    // The first number is an index into Xml2500_Layers. Entry 0, the administrative layer, is
    // built above, so the steps start at 1. Railways and stations share a step because they share
    // a file, and the builder looks at each option itself.
    const Step steps[] = {{1, o.Rail || o.Station, &X2500_Builder::Get_Rail_Station_Data},
                          {2, o.Water, &X2500_Builder::Get_Water_Data},
                          {3, o.Jyoti, &X2500_Builder::Get_Jyoti_Data},
                          {4, o.Tatemono, &X2500_Builder::Get_Tatemono_Data},
                          {5, o.Gaiku, &X2500_Builder::Get_Gaiku_Data},
                          {6, o.Road, &X2500_Builder::Get_Road_Data}};
    for (const Step& s : steps) {
        if (!s.Chosen) continue;
        const Xml2500_Layer& layer = Xml2500_Layers[std::size_t(s.Layer)];
        // The names date from the listing, so the file may be gone by now. An empty name would
        // turn the path into the folder itself, hence the separate test for it.
        const std::string file = Get_XML_File_Name(folder.XML_File_Name, layer.Code);
        const std::string path = (std::filesystem::path(folder.Folder) / file).string();
        if (file.empty() || !File_Exist(path)) {
            if (warn) warn(std::string(layer.Label) + "データのファイルが見つかりません。");
            continue;
        }
        info.Comment += file + "\r\n";
        // The reader empties the staging first, so no feature of the previous layer gets into this
        // one. What must last across layers, the range and the link text, lives in the builder.
        if (!Read_2500XML_File(path, layer.Label, b.Staging, progress, message))
            return false;
        (b.*s.Build)();
    }
    // Waits for the last layer, when the link text is complete and the railway and road kinds have
    // their final names.
    Set_ObjectGroup_LineKind_Link(map, b.LineKind_Link_Text);
    // Each layer adds its whole table of kinds, whether or not a line uses them, so the leftovers
    // go here.
    Delete_Unused_LineKinds(map);
    for (int32_t i = 0; i < info.Object_Num; ++i) {
        Map_Object& obj = map.Object_Data[std::size_t(i)];
        // The builders gave each object the shape of its group. It is worked out again from the
        // finished object, because boundaries out of range were left out and an outline may no
        // longer close.
        obj.Shape = int16_t(Get_Object_Shape_at_Time(map, i, nullptr, nullptr, 0));
    }
    Finish_With_Representative_Points(map, b.LineKind_Link_Text, env, progress);
    // The merge into the edited map happens here and can still be refused, with the reason in
    // message.
    return session.Commit(message);
}
