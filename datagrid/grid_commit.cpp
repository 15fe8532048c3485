/*
 * Turns the sheets of the table into attribute data. Commit_Sheets builds the name lookup and
 * hands everything to Commit_Grid, which checks the sheets, rebuilds the data in a copy, checks
 * that copy and finally moves it over the target. The order matters, because the rebuild does not
 * report missing or repeated names itself and relies on Check_Grid_Data having refused them.
 * Relink_Synthetic_Objects stands apart from this path and updates the members of the snapshot's
 * synthetic objects against a name lookup.
 */
#include "datagrid/grid_commit.h"

#include <algorithm>

#include "attrdata/accessors.h"
#include "attrdata/dataset_init.h"
#include "attrdata/layer_names.h"
#include "attrdata/trip_check.h"
#include "common/text_split.h"
#include "mapdata/dates.h"
#include "mapdata/time_query.h"

namespace {

const char* const CrLf = "\r\n";

// Any index other than the two movement sheets gives a point layer.
int32_t Layer_Kind_of(int32_t kind_index) {
    return kind_index == Sheet_Trip_Definition ? Layer_Trip_Definition
           : kind_index == Sheet_Trip_Data     ? Layer_Trip_Data
                                               : Layer_Point;
}

// The URL titles are ruled out first, in upper or lower case, so a sheet with only such columns
// has no data item. A column without a title counts as soon as one cell is filled, even in a row
// without a name.
bool Counts_As_Data_Column(const Grid_Sheet& s, int32_t c) {
    const std::string t = Upper_Ascii(s.Titles[c]);
    if (t == "URL" || t == "URL_NAME") return false;
    if (!s.Titles[c].empty()) return true;
    for (int32_t r = 0; r < s.Ysize; ++r)
        if (!s.Cell(c, r).empty()) return true;
    return false;
}

// The periods of every name entry of every object one of whose names is
// `name`, each followed by CR LF.
std::string Name_Periods(const Map_Data& map, const std::string& name) {
    std::string s;
    for (int32_t o = 0; o < map.Current_Map_Info.Object_Num; ++o) {
        const Map_Object& obj = map.Object_Data[static_cast<std::size_t>(o)];
        for (int32_t k = 0; k < obj.Name_Num && k < static_cast<int32_t>(obj.Names.size()); ++k) {
            const Object_Name_Time& n = obj.Names[static_cast<std::size_t>(k)];
            if (n.Name1 == name || n.Name2 == name) s += Get_TimeSpan_String(n.Start, n.End) + CrLf;
        }
    }
    return s;
}

}  // namespace

// Problems are gathered over all sheets so that they can be shown together; only an invalid date
// ends the check at once and discards the text gathered so far.
Grid_Check_Result Check_Grid_Data(const Grid_Commit_Input& in) {
    Grid_Check_Result res;
    const Map_Data& map = *in.Map;
    const int32_t objects = map.Current_Map_Info.Object_Num;
    int32_t definition_layers = 0;
    // Runs over all sheets, like last_shape, so the single point object test at the end applies to
    // the whole book and not to each layer.
    int32_t map_rows = 0;
    int16_t last_shape = -1;
    std::string& text = res.Text;
    std::vector<bool> used;
    for (const Grid_Sheet& s : in.Book->Sheets) {
        // Cleared for each sheet: an object may appear in several layers but only once in each.
        // The flags go by object number, so two different names of one object also count as a
        // repetition.
        used.assign(static_cast<std::size_t>(std::max(objects, 0)), false);
        const int32_t kind = s.Kind_Index();
        // A sheet of an unnamed layer is told by the name its tab shows.
        const std::string sheet_name = s.Name.empty() ? Get_Layer_Shown_Name(*in.Snapshot, s.Source_Layer()) : s.Name;
        if (kind == Sheet_Trip_Definition) ++definition_layers;
        if (kind == Sheet_Trip_Data && s.Xsize < 3) text += std::string("移動データレイヤにはデータ項目が３つ以上必要です。") + CrLf;
        // Synthetic sheets skip the date and name checks, but the data column test below still
        // applies to them.
        if (!Is_Synthetic_Sheet(s, *in.Snapshot)) {
            int32_t d = -1;
            bool date_missing = false;
            if (map.Current_Map_Info.Time_Mode && kind != Sheet_Trip_Definition) {
                d = s.Date();
                if (d == -1) {
                    text += sheet_name + "レイヤは時期設定が必要です。" + CrLf;
                    date_missing = true;
                } else {
                    int32_t y = 0, m = 0, day = 0;
                    Split_Date(d, y, m, day);
                    std::string message;
                    if (!Check_Date(y, m, day, &message)) {
                        res.Ok = false;
                        // Date_Message must not stay empty here, because Commit_Grid tells a date
                        // problem from sheet problems by it.
                        res.Date_Message = message.empty() ? "日付が正しくありません。" : message;
                        res.Text.clear();
                        return res;
                    }
                }
            }
            int32_t valid = 0;
            for (int32_t r = 0; r < s.Ysize; ++r) {
                const std::string& name = s.Names[r];
                if (name.empty()) continue;
                // Rows of movement sheets name no map objects, so any non-empty name is valid and
                // is not looked up.
                if (kind != Sheet_Normal) {
                    ++valid;
                    continue;
                }
                // Without a lookup each name counts as not found. The date is -1 when the map has
                // no time mode or the sheet has no date.
                const int32_t obj = in.Names ? in.Names->Find(name, d) : -1;
                if (obj < 0 || obj >= objects) {
                    // A name that exists at other times is not reported when the layer has no
                    // date, as the missing date has already been reported for the sheet.
                    const std::string periods = Name_Periods(map, name);
                    if (periods.empty())
                        text += sheet_name + "レイヤの「" + name + "」は地図ファイル中に存在しません。" + CrLf;
                    else if (!date_missing)
                        text += sheet_name + "レイヤの「" + name + "」は時期が違っています。正しい有効期間は" + CrLf +
                                periods + "です。" + CrLf;
                } else if (used[static_cast<std::size_t>(obj)]) {
                    text += sheet_name + "レイヤの「" + name + "」は複数回使用されています。" + CrLf;
                } else {
                    used[static_cast<std::size_t>(obj)] = true;
                    ++valid;
                    ++map_rows;
                    last_shape = map.Object_Data[static_cast<std::size_t>(obj)].Shape;
                }
            }
            if (valid == 0) text += sheet_name + "レイヤには有効なオブジェクトがありません。" + CrLf;
        }
        bool any_column = false;
        for (int32_t c = 0; c < s.Xsize && !any_column; ++c) any_column = Counts_As_Data_Column(s, c);
        if (!any_column) text += sheet_name + "レイヤにはデータ項目がありません。" + CrLf;
    }
    if (definition_layers > 1) text += std::string("移動主体定義レイヤは一つしか設定できません。") + CrLf;
    if (map_rows == 1 && last_shape == 0) text += std::string("点オブジェクトが一つだけのデータは無効です。") + CrLf;
    res.Ok = text.empty();
    return res;
}

void Rebuild_Data_From_Grid(const Grid_Commit_Input& in, Attribute_Data& out, Not_Number_Cells* not_numbers) {
    const Sheet_Book& book = *in.Book;
    const Attribute_Data& snap = *in.Snapshot;
    const Map_Data& map = *in.Map;
    const bool missing = book.Missing_Choice == 0;
    const int32_t n = static_cast<int32_t>(book.Sheets.size());
    // The data's comment and user points are the data set's, not the
    // sheets': they stay.
    const std::string comment = out.Data_Info.Comment;
    const int32_t user_points = out.Data_Info.UserPoint_Num;
    Redim_HAIRETU_Majar(out, true);
    out.Data_Info.Layer_Num = 0;
    out.Data_Info.Comment = comment;
    out.Data_Info.UserPoint_Num = user_points;
    const Style_Presets& styles = in.Env.Styles ? *in.Env.Styles : Blank_Style_Presets();
    // Each sheet takes four steps: with three sheets the maximum is 12, and the second sheet
    // reports 4 to 7.
    auto progress = [&](int32_t v) {
        if (in.Progress) in.Progress("データ取得中", v, 4 * n);
    };
    for (int32_t i = 0; i < n; ++i) {
        const Grid_Sheet& s = book.Sheets[static_cast<std::size_t>(i)];
        progress(4 * i);
        // Maps the new object numbers to sheet rows; rows without a name are left out. Names "A",
        // "", "B" give {0, 2}, so object 1 takes its name and cells from row 2.
        std::vector<int32_t> kept;
        kept.reserve(static_cast<std::size_t>(s.Ysize));
        for (int32_t r = 0; r < s.Ysize; ++r)
            if (!s.Names[r].empty()) kept.push_back(r);
        const int32_t k = static_cast<int32_t>(kept.size());
        const int32_t kind = Layer_Kind_of(s.Kind_Index());
        const int32_t date = s.Date();
        const bool synthetic = Is_Synthetic_Sheet(s, snap);
        const Layer_Data* S = synthetic ? &snap.Layers[static_cast<std::size_t>(s.Source_Layer())] : nullptr;
        // A synthetic sheet's rows are its source layer's (its names cannot
        // be edited, so the counts agree; a differing count takes the source's).
        Add_Layer(out, in.Env, s.Name, kind, date, synthetic ? S->Object_Num : k, 0);
        // Layer_Num was set to 0 above and one layer is added per sheet, so layer i belongs to
        // sheet i.
        Layer_Data& ly = out.Layers[static_cast<std::size_t>(i)];
        progress(4 * i + 1);
        if (synthetic) {
            ly.Shape = S->Shape;
            // Moves synthetic object numbers from the snapshot's numbering to the new one, which
            // changes when sheets are removed or reordered. If the layer began at 5 and now begins
            // at 2, the shift is -3 and object 6 becomes 3. It must be worked out before
            // Synthetic_Num is raised below.
            const int32_t shift = out.Data_Count.Synthetic_Num - S->First_Synthetic;
            for (int32_t r = 0; r < S->Object_Num; ++r) {
                Layer_Object lo = snap.Layer_Objects[static_cast<std::size_t>(S->First_Object + r)];
                lo.URL_Name.clear();
                lo.URL_Address.clear();
                // Ordinary objects in a synthetic layer keep their map number unless the map
                // changed; then the number is found again by name at the layer's date.
                if (lo.Kind == Layer_Object_Kind::Synthetic_Object)
                    lo.Object_Number += shift;
                else if (in.Map_Changed && in.Names)
                    lo.Object_Number = in.Names->Find(lo.Name, date);
                out.Layer_Objects[static_cast<std::size_t>(ly.First_Object + r)] = std::move(lo);
            }
            ly.First_Synthetic = out.Data_Count.Synthetic_Num;
            ly.Synthetic_Num = S->Synthetic_Num;
            out.Data_Count.Synthetic_Num += S->Synthetic_Num;
            // Keeps one entry more than the count.
            if (static_cast<int32_t>(out.Synthetic_Objects.size()) < out.Data_Count.Synthetic_Num + 1)
                out.Synthetic_Objects.resize(static_cast<std::size_t>(out.Data_Count.Synthetic_Num) + 1);
            for (int32_t j = 0; j < S->Synthetic_Num; ++j)
                out.Synthetic_Objects[static_cast<std::size_t>(ly.First_Synthetic + j)] =
                    snap.Synthetic_Objects[static_cast<std::size_t>(S->First_Synthetic + j)];
        } else {
            const bool movement = kind == Layer_Trip_Definition || kind == Layer_Trip_Data;
            for (int32_t r = 0; r < k; ++r) {
                Layer_Object& lo = out.Layer_Objects[static_cast<std::size_t>(ly.First_Object + r)];
                lo = Layer_Object{};
                lo.Name = s.Names[kept[r]];
                // Movement rows carry only their name, with no map object and no position from the
                // map.
                if (movement) continue;
                lo.Object_Number = in.Names ? in.Names->Find(lo.Name, date) : -1;
                // A name without an object leaves both points at (0, 0).
                float x = 0, y = 0;
                if (lo.Object_Number >= 0) Get_CenterPoint_at_Time(map, lo.Object_Number, date, x, y);
                lo.Symbol_Point = {x, y};
                lo.Label_Point = lo.Symbol_Point;
            }
            if (!movement && k > 0) {
                // The shape comes from the first object alone; Commit_Grid has the shapes of the
                // layers checked after the rebuild.
                const int32_t o = out.Layer_Objects[static_cast<std::size_t>(ly.First_Object)].Object_Number;
                if (o >= 0 && o < map.Current_Map_Info.Object_Num)
                    ly.Shape = static_cast<int16_t>(std::clamp<int32_t>(map.Object_Data[static_cast<std::size_t>(o)].Shape, 0, 2));
            }
        }
        progress(4 * i + 2);
        // Taken from the layer and not from k, since a synthetic layer has its source's row count.
        // If that is 5 and only 4 rows are named, the last cell of each column stays empty.
        const int32_t rows = ly.Object_Num;
        std::vector<std::vector<std::string>> columns(static_cast<std::size_t>(s.Xsize));
        for (int32_t c = 0; c < s.Xsize; ++c) {
            std::vector<std::string>& col = columns[static_cast<std::size_t>(c)];
            col.resize(static_cast<std::size_t>(rows));
            for (int32_t r = 0; r < rows && r < k; ++r) col[r] = s.Cell(c, kept[r]);
        }
        Set_STRData_To_Cell(out, in.Env, i, s.Xsize, rows, missing, s.Titles, s.Units, columns, in.Names,
                            not_numbers);
        Init_Layer_DataSets(out, styles, i);
        progress(4 * i + 3);
    }
}

Grid_Commit_Result Commit_Grid(const Grid_Commit_Input& in, Attribute_Data& target) {
    Grid_Commit_Result res;
    using Stage = Grid_Commit_Result::Stage;
    // Only new data can fail here: data opened from a source pass even without a map file name.
    if (in.Snapshot->Data_Source_State == Source_None && target.Data_Info.Map_File.empty()) {
        res.Outcome = Stage::No_Map;
        res.Message = "地図ファイルを設定してください。";
        return res;
    }
    const Grid_Check_Result check = Check_Grid_Data(in);
    if (!check.Ok) {
        res.Outcome = check.Date_Message.empty() ? Stage::Sheet_Problems : Stage::Date_Problem;
        res.Message = check.Date_Message.empty() ? check.Text : check.Date_Message;
        return res;
    }
    // The rebuild works on a copy, so each return before the final move leaves the target
    // untouched.
    Attribute_Data staging = target;
    Not_Number_Cells not_numbers;
    Rebuild_Data_From_Grid(in, staging, &not_numbers);
    std::string trip;
    // The movement check comes before the shape check and ends the commit, so only the first of
    // the two problems is reported.
    if (!Check_Trip_Data(staging, trip)) {
        res.Outcome = Stage::Trip_Problem;
        res.Message = trip;
        return res;
    }
    if (!Check_Layer_Shape_Type(staging, *in.Map, res.Shape_Reports)) {
        res.Outcome = Stage::Shape_Problem;
        return res;
    }
    // The text is made from the rebuilt data, so this has to happen before staging is moved away.
    if (not_numbers.Count > 0) res.Not_Number_Text = not_numbers.Text(staging);
    for (const Grid_Sheet& s : in.Book->Sheets) {
        const int32_t S = s.Source_Layer();
        // New data have no layers to continue, so each layer then gets -1, whatever source the
        // sheet names.
        res.Layer_Source.push_back(in.Snapshot->Data_Source_State != Source_None && Valid_Layer(*in.Snapshot, S) ? S
                                                                                                                 : -1);
    }
    // The source state is taken from the target, so a commit does not change it whatever the
    // rebuild left there.
    staging.Data_Source_State = target.Data_Source_State;
    target = std::move(staging);
    return res;
}

Grid_Commit_Result Commit_Sheets(const Sheet_Book& book, const Attribute_Data& snapshot, const Map_Data& map,
                                 const Name_Match_Rules& rules, const Attribute_Env& env, Attribute_Data& target,
                                 bool map_changed, std::function<void(const std::string&, int32_t, int32_t)> progress) {
    // The lookup lives only in this function; the input points to it, which is enough because
    // Commit_Grid finishes before the return.
    Object_Name_Lookup names;
    names.Build(map, rules);
    Grid_Commit_Input in;
    in.Book = &book;
    in.Snapshot = &snapshot;
    in.Map = &map;
    in.Names = &names;
    in.Env = env;
    // Set after the environment is copied, so that the rebuild uses the same map as the checks and
    // the name lookup.
    in.Env.Map = &map;
    in.Map_Changed = map_changed;
    in.Progress = std::move(progress);
    return Commit_Grid(in, target);
}

std::string Relink_Synthetic_Objects(Attribute_Data& snapshot, const Object_Name_Lookup& names) {
    std::string text;
    if (snapshot.Data_Source_State == Source_None) return text;
    for (int32_t i = 0; i < snapshot.Data_Count.Synthetic_Num; ++i) {
        SyntheticObject& so = snapshot.Synthetic_Objects[static_cast<std::size_t>(i)];
        for (SyntheticObject_Member& m : so.Members) {
            int32_t o = -1;
            // The lookup at the synthetic object's own date goes first, because a name may belong
            // to different objects at different times; date -1 is the fallback.
            if (m.Present) o = names.Find(m.Name, so.Start_Date);
            if (o < 0) o = names.Find(m.Name, -1);
            m.Object_Number = o;
            // The message is built before the name is changed, so it shows the name that was
            // searched for.
            if (o < 0) {
                text += "合成オブジェクトを構成するオブジェクト「" + m.Name + "」が見つかりませんでした。\r\n\r\n";
                m.Name = "不明のオブジェクト:" + m.Name;
                m.Present = false;
            }
        }
    }
    return text;
}
