// The layers of an old data file with their overlay strings, curves and
// synthetic objects.
#include "attrdata/old_data_reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>

#include "attrdata/accessors.h"
#include "attrdata/dataset_init.h"
#include "attrdata/mode_styles.h"
#include "common/text_encoding.h"
#include "mapdata/dates.h"
#include "mapdata/map_build.h"
#include "mapdata/map_load.h"
#include "mapdata/time_query.h"

namespace old_data {

namespace {
// NaN fails both comparisons, so the negated test sends it to 0 along with values outside the
// 32-bit range. In the default rounding mode halves go to the even neighbour: 2.5 gives 2.
int32_t Round_To_Int32(double x) {
    if (!(x > -2147483648.0 && x < 2147483648.0)) return 0;
    return int32_t(std::nearbyint(x));
}
}  // namespace

// The share-graph block; a layer's record up to 1257 has its title and item
// count where the dataset record keeps a text, and no text after it.
void Old_Reader::Read_Share_Block(Old_Share& a, std::string* title, int16_t* item_num) {
    // The comma operator runs these reads from left to right, so the order of the assignments is
    // the order of the fields in the file.
    a.a = I16(), a.b = F32();
    for (double& x : a.c) x = F64();
    a.Line = Line(), a.d = F32(), a.e = I16(), a.f = F64(), a.g = F64();
    // A caller that passes title must pass item_num as well, because it is written through without
    // a test of its own.
    if (title) *title = S(), *item_num = I16();
    else a.Text = S();
    a.h = I16(), a.i = I16(), a.j = F64();
}

// Flag, read near the end, later decides in which row Sort_OverLay_Set places a dataset of type 1.
void Old_Reader::Read_Value_Block(Old_Value& b, std::string* title, int16_t* item_num) {
    b.a = F32(), b.Line_A = Line(), b.b = F32();
    for (double& x : b.c) x = F64();
    if (title) *title = S(), *item_num = I16();
    else b.Text = S();
    b.Flag = I16(), b.Fill_B = Tile(), b.Line_B = Line();
}

void Old_Reader::Read_OverLay_Strings(Old_Layer& L) {
    overlay_title = S();
    // Slot -1 goes to Slots[0], so slot_count + 1 strings are read: with slot_count 3 this loop
    // fills Slots[0] to Slots[3] and the one below clears Slots[4] to Slots[8].
    for (int32_t slot = -1; slot < slot_count && ok(); ++slot) {
        std::string t;
        if (v == 1234) {
            const int16_t x = I16();
            if (x != -1) {
                // A 1234 file holds one number per slot instead of a string. Padding it to four
                // characters gives it the width at which Build_OverLay_Entries cuts the strings;
                // -1 leaves the slot empty.
                t = "    " + std::to_string(x);
                t = t.substr(t.size() - 4);
            }
        } else {
            t = S();
        }
        if (slot + 1 < 9) L.Slots[std::size_t(slot + 1)] = t;
    }
    for (int32_t slot = std::max(slot_count, 0); slot < 8; ++slot) L.Slots[std::size_t(slot + 1)].clear();
}

namespace {
// The leading number of a text, 0 when there is none.
int32_t Text_Number(const std::string& t) {
    std::size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    bool neg = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) neg = t[i] == '-', ++i;
    // The limit in the loop keeps the result within 32 bits: the largest value still extended is
    // 99999999, which can grow to 999999999.
    int64_t x = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9' && x < 100000000) x = x * 10 + (t[i++] - '0');
    return int32_t(neg ? -x : x);
}
}  // namespace

// Turns the slot strings of the layers into the entries of a single overlay set. Dataset types are
// looked up in sets and the sort looks at layer kinds, so both lists must be complete before the
// call.
void Old_Reader::Build_OverLay_Entries() {
    entries.clear();
    for (int32_t j = 0; j < int32_t(layers.size()); ++j) {
        const Old_Layer& L = layers[std::size_t(j)];
        for (int k = 0; k < 8; ++k) {
            const std::string& t = L.Slots[std::size_t(k + 1)];
            // Slots 1 to 8 stand for modes 0 to 7 and hold numbers of four characters each.
            // Slots[3] with "   2  11" gives two entries of mode 2, with the numbers 2 and 11.
            for (std::size_t p = 0; p < t.size(); p += 4) entries.push_back({j, 0, Text_Number(t.substr(p, 4)), k, -1});
        }
        if (!L.Slots[0].empty()) {
            // Slots[0] names a dataset by its type, while an entry needs its position within the
            // layer. If several datasets have the type the last one counts; if none has it the
            // position is 0.
            const int32_t g = Text_Number(L.Slots[0]);
            int32_t num = 0;
            for (int32_t s = 0; s < L.Set_Num; ++s)
                if (sets[std::size_t(L.First_Set + s)].Type == g) num = s;
            entries.push_back({j, 1, num, 0, -1});
        }
    }
    overlays.assign(1, Old_OverLay{overlay_title, int32_t(entries.size()), 0, 0});
    Sort_OverLay_Set(overlays[0]);
}

// Orders the entries of one set by the table: for each row in turn it collects the entries whose
// layer kind and mode match, and within a row they keep their former order. On a layer of kind 2,
// mode 4 (second row) therefore comes before mode 3 (fourth row).
void Old_Reader::Sort_OverLay_Set(const Old_OverLay& s) {
    // A mode character stands in at most one row of a given kind, so no entry is emitted twice and
    // the result cannot outgrow its range. A new row that repeats a mode of its kind would break
    // this.
    static const struct {
        int16_t kind;
        const char* modes;
    } rows[15] = {{2, "0"},      {2, "4"}, {1, "01"}, {2, "3"}, {2, "1256A"}, {2, "B"}, {1, "234"}, {0, "3"},
                  {0, "0"},      {0, "12456A"}, {0, "B"}, {4, "A"}, {2, "7"}, {1, "7"}, {0, "7"}};
    if (s.First < 0 || s.Num <= 0 || int64_t(s.First) + s.Num > int64_t(entries.size())) return;
    const std::vector<Old_Entry> copy(entries.begin() + s.First, entries.begin() + s.First + s.Num);
    std::vector<Old_Entry> out;
    for (const auto& row : rows) {
        const std::string modes = row.modes;
        auto has = [&](const std::string& x) { return modes.find(x) != std::string::npos; };
        for (const Old_Entry& e : copy) {
            if (e.Layer < 0 || e.Layer >= int32_t(layers.size())) continue;
            const Old_Layer& L = layers[std::size_t(e.Layer)];
            if (L.Kind != row.kind) continue;
            bool emit = false;
            if (e.Kind == 0) {
                emit = has(std::to_string(e.Mode));
            } else if (e.Kind == 1) {
                if (L.Kind == Layer_Trip_Data) {
                    emit = has("A");
                } else if (e.Number >= 0 && e.Number < L.Set_Num &&
                           std::size_t(L.First_Set + e.Number) < sets.size()) {
                    const Old_Set& g = sets[std::size_t(L.First_Set + e.Number)];
                    // Entries of kind 1 are matched by a letter instead of a mode digit. Type 0,
                    // and type 1 with Flag 1, go with the A rows; type 1 with Flag 0 goes with the
                    // B rows, which come later for the same layer kind.
                    if (has("A")) emit = g.Type == 0 || (g.Type == 1 && g.B.Flag == 1);
                    else if (has("B")) emit = g.Type == 1 && g.B.Flag == 0;
                }
            }
            if (emit) out.push_back(e);
        }
    }
    std::copy(out.begin(), out.end(), entries.begin() + s.First);
}

// Inverts the cell layout First_Cell + item * Object_Num + object. With First_Cell 100 and 20
// objects, cell 145 has offset 45 and belongs to item 2, object 5. The out parameters may have
// been changed even when the result is false.
bool Old_Reader::Find_Cell_Owner(int64_t cell, int32_t& layer, int32_t& item, int32_t& object) const {
    layer = -1;
    // The last layer starting at or before the cell wins, which needs First_Cell to rise with the
    // layer index. If an empty layer shares its start with the next one, the later one is taken.
    for (int32_t L = 0; L < int32_t(layers.size()); ++L)
        if (layers[std::size_t(L)].First_Cell <= cell) layer = L;
    if (layer < 0) return false;
    const Old_Layer& L = layers[std::size_t(layer)];
    if (L.Object_Num <= 0) return false;
    const int64_t off = cell - L.First_Cell;
    item = int32_t(off / L.Object_Num);
    object = int32_t(off % L.Object_Num);
    return item < L.Item_Num;
}

// Consumes the whole record, a flag and four floats, even when no curve is kept, so that the next
// read starts at the right place. Read_Cells calls this too, for the record behind each value.
bool Old_Reader::Read_Curve_Record(int64_t cell) {
    const int16_t flag = I16();
    Old_Curve c;
    c.X1 = F32(), c.Y1 = F32(), c.X2 = F32(), c.Y2 = F32();
    if (!ok()) return false;
    if (flag == -1 && Find_Cell_Owner(cell, c.Layer, c.Item, c.Object)) curves.push_back(c);
    return true;
}

bool Old_Reader::Read_Curve_Points() {
    if (v <= 1248) {
        Derive_Origins();
        return true;
    }
    const int32_t n = I32();
    if (!Count(int64_t(n) + 1, 18, "曲線")) return false;
    // The stored n is the highest index, not the count: 9 means ten records, 0 to 9, hence n + 1
    // in the check above.
    for (int64_t c = 0; c <= n && ok(); ++c) Read_Curve_Record(c);
    return ok();
}

// Gives an item the first object, going through the layers and their objects in order, whose name
// occurs inside the item's title. An item without a match keeps the origin it had.
void Old_Reader::Derive_Origins() {
    for (const Old_Layer& L : layers)
        for (int32_t j = 0; j < L.Item_Num; ++j) {
            Old_Item& d = items[std::size_t(L.First_Item + j)];
            bool found = false;
            for (int32_t M = 0; M < int32_t(layers.size()) && !found; ++M) {
                const Old_Layer& K = layers[std::size_t(M)];
                for (int32_t k = 0; k < K.Object_Num; ++k)
                    if (d.Title.find(objects[std::size_t(K.First_Object + k)].Name) != std::string::npos) {
                        d.Origin_Layer = M, d.Origin_Object = k, found = true;
                        break;
                    }
            }
        }
}

bool Old_Reader::Read_Synthetics() {
    if (v <= 1254) {
        t_syn = t_members = 0;
        return true;
    }
    if (!Count(t_syn, 46, "合成オブジェクト")) return false;
    synthetics.resize(std::size_t(t_syn));
    for (Old_Synthetic& s : synthetics) {
        s.A = I32(), s.Member_Num = I32(), s.First_Member = I32(), s.Name = S(), s.B = I32(), s.C = I32();
        s.X = F32(), s.Y = F32(), s.Flag = I16();
        s.Box.X1 = F32(), s.Box.Y1 = F32(), s.Box.X2 = F32(), s.Box.Y2 = F32();
        if (!ok()) return false;
    }
    // A 1255 record lacks the 16-bit flag, which accounts for the two bytes between 6 and 8.
    if (!Count(t_members, v == 1255 ? 6 : 8, "合成オブジェクトの構成オブジェクト")) return false;
    members.resize(std::size_t(t_members));
    for (Old_Member& m : members) {
        m.Number = I32(), m.Name = S();
        m.Flag = v == 1255 ? int16_t(-1) : I16();
        if (!ok()) return false;
    }
    for (const Old_Synthetic& s : synthetics)
        if (s.Member_Num < 0 || s.First_Member < 0 || int64_t(s.First_Member) + s.Member_Num > t_members)
            return Damage("合成オブジェクト" + s.Name + "の構成オブジェクトの範囲が正しくありません。");
    return true;
}

bool Old_Reader::Read_Layers() {
    if (v >= 1249) slot_count = I32();
    if (v >= 1251 && v <= 1257) class_records = I32();
    if (v >= 1252) group_flag_num = I32();
    if (!ok()) return false;
    if (slot_count < 0 || slot_count > 8) return Damage("重ね合わせ表示の設定数が正しくありません。");
    if (class_records < 0 || class_records > 10000) return Damage("階級の数が正しくありません。");
    if (!Count(group_flag_num, 0, "オブジェクトグループ")) return false;
    if (v >= 1252 && !Count(int64_t(group_flag_num) * layer_num, 2, "オブジェクトグループ")) return false;
    // Sized for the larger of the file's group count and the map's, so either can index the flags;
    // groups the file does not mention stay false.
    const std::size_t groups =
        std::size_t(std::max<int64_t>(group_flag_num, std::max(map.Current_Map_Info.ObjectKind_Num, 0)));
    int64_t run_objects = 0, run_items = 0, run_cells = 0, run_dummies = 0, run_classes = 0, run_missing = 0;
    for (int32_t Li = 0; Li < layer_num && ok(); ++Li) {
        if (env.Progress) env.Progress("ファイル読込中", int64_t(in.Size()), int64_t(in.Position()));
        Old_Layer& L = layers[std::size_t(Li)];
        if (!Read_Layer_Header(L, run_objects, run_items, run_cells, run_dummies)) return false;
        if (v <= 1237) {
            L.Mark = def_mark;
            L.Mark.Size = F32();
        } else if (v <= 1257) {
            L.Mark = Mark();
        }
        L.Group_Flags.assign(groups, false);
        if (v >= 1252)
            for (int32_t g = 0; g < group_flag_num; ++g) L.Group_Flags[std::size_t(g)] = I16() != 0;
        // From 1258 on the layer record ends here. Items, objects, classes and the rest stand in
        // lists for the whole file, which Read_New_Lists takes in.
        if (v >= 1258) continue;
        // dummy objects
        if (!Count(L.Dummy_Num, 2, "ダミーオブジェクト")) return false;
        for (int32_t k = 0; k < L.Dummy_Num && ok(); ++k) {
            Old_Dummy d;
            d.Number = v <= 1250 ? I16() : I32();
            if (v >= 1252) d.Name = S();
            if (!ok()) return false;
            // Versions 1248 to 1251 store only the number, so the name is looked up by it. From
            // 1252 on the stored name goes to Refind together with the number and the layer's
            // date.
            if (v >= 1248 && v <= 1251) d.Name = Map_Object_Name(d.Number);
            if (v >= 1252) Refind(d.Number, d.Name, L.Date);
            dummies.push_back(d);
        }
        run_dummies += L.Dummy_Num;
        // data items
        if (!Count(L.Item_Num, 16, "データ項目")) return false;
        for (int32_t j = 0; j < L.Item_Num && ok(); ++j) {
            Old_Item d;
            d.Title = S(), d.Unit = S(), d.Kind = I16();
            std::array<std::string, 9> names;
            if (v <= 1250)
                for (std::string& t : names) t = S();
            d.Max = F64(), d.Min = F64(), d.Average = F64(), d.Std_Dev = F64(), d.Sum = F64(), d.Range = F64();
            if (v >= 1241) {
                d.Valid = I32(), d.Missing = I32();
                if (!ok()) return false;
                if (d.Missing < 0 || d.Missing > L.Object_Num || d.Valid < 0)
                    return Damage("データ項目" + d.Title + "の欠損値の数が正しくありません。");
                d.First_Missing = int32_t(run_missing);
                if (!Add_Total(run_missing, d.Missing, "欠損値")) return false;
            } else {
                d.Valid = L.Object_Num, d.Missing = 0, d.First_Missing = 0;
            }
            double paint[3];
            for (double& x : paint) x = F64();
            d.Paint_Flag = I16();
            const int16_t base = I16();
            // Up to 1250 the names, lower bounds and colours of the classes stand apart within the
            // item record, so they are held in arrays until the class count is known. The tenth
            // class gets a colour only.
            std::array<double, 9> lower{};
            std::array<int32_t, 10> colour{};
            if (v <= 1250) {
                for (double& x : lower) x = F64();
                for (int32_t& x : colour) x = I32();
            }
            if (!ok()) return false;
            for (int k = 0; k < 3; ++k) d.Paint[k] = Round_To_Int32(paint[k]);
            // The stored number is smaller than the class count: 3 means five classes for kind 0
            // and four for other kinds.
            d.Class_Num = base + (d.Kind == 0 ? 2 : 1);
            if (base < 0 || d.Class_Num > 10000) return Damage("データ項目" + d.Title + "の階級の数が正しくありません。");
            d.First_Class = int32_t(run_classes);
            if (!Add_Total(run_classes, d.Class_Num, "階級")) return false;
            // Classes take room of their own from 1251 on; before, an item
            // keeps ten of them: a count far beyond the file is damage.
            if (run_classes > 1000 + int64_t(in.Size()) / 4)
                return Damage("データ項目" + d.Title + "の階級の数が正しくありません。");
            classes.resize(std::size_t(run_classes));
            if (v <= 1250)
                for (int32_t k = 0; k < std::min(d.Class_Num, 10); ++k) {
                    Old_Class& c = classes[std::size_t(d.First_Class + k)];
                    c.Color = colour[std::size_t(k)];
                    if (k <= 8) c.Name = names[std::size_t(k)], c.Lower = lower[std::size_t(k)];
                }
            Read_MarkSize(d, j);
            Read_MarkBlock(d);
            Read_Contour(d, L);
            Read_Class_Hatches(d);
            Read_Class_Texts(d);
            Read_LineShape(d, Li);
            d.Mode_Enable = S();
            d.Mode = I16();
            if (v >= 1251) {
                if (!Count(int64_t(class_records) + 1, 30, "階級")) return false;
                // The file holds class_records + 1 records per item whatever its class count. With
                // class_records 9 and four classes, ten are read and the last six dropped, which
                // keeps the reader in step.
                for (int32_t k = 0; k <= class_records && ok(); ++k) {
                    const Old_Class c = Class_Record();
                    if (k < d.Class_Num) classes[std::size_t(d.First_Class + k)] = c;
                }
            }
            items.push_back(d);
        }
        if (!ok()) return false;
        // layer objects and values
        if (!Count(L.Object_Num, std::size_t(2 + 8 * int64_t(L.Item_Num)), "オブジェクト")) return false;
        if (int64_t(cells.size()) < run_cells) cells.resize(std::size_t(run_cells), 0.0);
        missing.resize(std::size_t(run_missing), 0);
        std::vector<int32_t> missing_done(std::size_t(L.Item_Num), 0);
        for (int32_t k = 0; k < L.Object_Num && ok(); ++k) {
            Old_Object o;
            o.Number = v <= 1250 ? I16() : I32();
            if (v >= 1252) o.Name = S();
            if (v >= 1248 && v <= 1251) o.Name = S();
            if (!ok()) return false;
            if (v >= 1248) Refind(o.Number, o.Name, L.Date);
            if (v >= 1238) o.URL_Name = S(), o.URL_Address = S();
            // The file goes object by object but memory goes item by item, so the value lands j *
            // Object_Num + k places after First_Cell, the layout Find_Cell_Owner takes apart.
            for (int32_t j = 0; j < L.Item_Num; ++j)
                cells[std::size_t(L.First_Cell) + std::size_t(j) * std::size_t(L.Object_Num) + std::size_t(k)] = F64();
            if (v >= 1241)
                for (int32_t j = 0; j < L.Item_Num; ++j) {
                    if (I16() != -1) continue;
                    const Old_Item& d = items[std::size_t(L.First_Item + j)];
                    int32_t& done = missing_done[std::size_t(j)];
                    // Without this stop, a flag too many would write into the missing rows of the
                    // next item. Too few flags are caught after the loop, so each range is filled
                    // exactly.
                    if (done >= d.Missing)
                        return Damage("データ項目" + d.Title + "の欠損値の数が正しくありません。");
                    missing[std::size_t(d.First_Missing + done++)] = k;
                }
            objects.push_back(o);
        }
        if (!ok()) return false;
        for (int32_t j = 0; j < L.Item_Num; ++j)
            if (missing_done[std::size_t(j)] != items[std::size_t(L.First_Item + j)].Missing)
                return Damage("データ項目" + items[std::size_t(L.First_Item + j)].Title + "の欠損値の数が正しくありません。");
        if (v <= 1236) Convert_Category_Items(L);
        Read_Graph_Settings(L);
        Read_OverLay_Strings(L);
    }
    if (v <= 1257) {
        t_cells = run_cells, t_items = run_items, t_objects = run_objects, t_dummies = run_dummies;
        t_classes = run_classes, t_missing = run_missing, t_sets = int64_t(sets.size());
    }
    return ok();
}

}  // namespace old_data
