// Attribute search condition sets: the evaluator beside SQLite on random
// layers and condition sets, the data file keeping the sets byte for byte,
// the editing steps of the set list and the editor, bad conditions, and the
// carry-over of the sets to edited data.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <random>
#include <string>
#include <vector>

#include "attrdata/tests/attr_fixture.h"
#include "attrdata/tests/test_data_file_fixture.h"
#include "attrdata/accessors.h"
#include "attrdata/data_file.h"
#include "attrdata/search_condition.h"
#include "common/binary_io.h"
#include "common/numbers.h"
#include "datagrid/condition_sets.h"

using attr_test::Fixture;

namespace {

// ---- the oracle ------------------------------------------------------------

struct Column {
    // Used as an index into units in the oracle test, so the code relies on the three kinds having
    // the values 0, 1 and 2 in this order.
    int32_t kind;  // Data_Numeric, Data_Category, Data_String
    std::vector<std::string> texts;  // "" missing
};

// The words mix letter case, half and full width, kana and kanji, so an order by anything other
// than character code would differ from SQLite's binary order. The digit words tell text order
// from number order: as text, "10" sorts before "9".
const char* const Words[] = {"a", "b", "ab", "B", "Ａ", "あ", "い", "あい", "亜", "z", "Zz", "ｱ", "1", "10", "9"};

// Joins one or two words, so equal texts can arise in different ways: "ab" is a word by itself and
// also "a" followed by "b".
std::string Random_Word(std::mt19937& rng) {
    std::uniform_int_distribution<int> w(0, std::size(Words) - 1), n(1, 2);
    std::string s;
    for (int i = n(rng); i > 0; --i) s += Words[w(rng)];
    return s;
}

std::string Random_Number_Text(std::mt19937& rng) {
    // Halves and integers: every storage type holds them exactly.
    std::uniform_int_distribution<int> v(-40, 40);
    // A draw of 7 gives 3.5, and the range is -20 to 20. The text comes from the same formatter
    // that Sql_Condition uses for its round-trip check.
    return General_Number_Text(v(rng) / 2.0);
}

// Each cell is missing with a chance of 15 percent. Category cells pick from a pool of four words,
// which may contain duplicates, so equality conditions often match several rows; string cells draw
// a fresh word each time. The pool is drawn for every kind, so it uses up random numbers even for
// a numeric column.
Column Random_Column(std::mt19937& rng, int32_t kind, int32_t rows) {
    Column c{kind, {}};
    std::bernoulli_distribution missing(0.15);
    std::vector<std::string> pool;  // a category's few classes
    for (int i = 0; i < 4; ++i) pool.push_back(Random_Word(rng));
    std::uniform_int_distribution<size_t> pick(0, pool.size() - 1);
    for (int32_t r = 0; r < rows; ++r) {
        if (missing(rng)) {
            c.texts.push_back("");
            continue;
        }
        c.texts.push_back(kind == Data_Numeric ? Random_Number_Text(rng) : kind == Data_Category ? pool[pick(rng)]
                                                                                                : Random_Word(rng));
    }
    // Never all missing: an item needs one text.
    if (c.texts[0].empty()) c.texts[0] = kind == Data_Numeric ? "0" : "a";
    return c;
}

// Indexed by the stored number of the comparison code, so the order must follow that numbering,
// from 0 for "<" to 5 for "<>".
const char* const Sql_Operators[6] = {"<", "<=", "=", ">=", ">", "<>"};

std::string Sql_Quote(const std::string& s) {
    std::string q = "'";
    // SQL writes a quote inside a literal as two quotes, so each one is doubled.
    for (char c : s) q += c == '\'' ? std::string("''") : std::string(1, c);
    return q + "'";
}

// One condition as SQL.  Conditions naming no item of the layer, and
// numeric conditions whose value is no number, hold for no row.
std::string Sql_Condition(const std::vector<Column>& cols, const Search_Condition& c) {
    // The constant 0 is false for each row: it fails an AND stage, while in an OR stage it leaves
    // the result to the other conditions.
    if (c.Data_Item < 0 || static_cast<size_t>(c.Data_Item) >= cols.size()) return "0";
    const std::string col = "c" + std::to_string(c.Data_Item);
    // The code is checked before it is used as an index, so an unknown comparison yields an empty
    // operator instead of reading past the six entries.
    const std::string op = Is_Comparison_Code(c.Comparison) ? Sql_Operators[Stored_Number(c.Comparison)] : "";
    if (op.empty()) return "0";
    if (cols[c.Data_Item].kind == Data_Numeric) {
        // The value goes into the SQL without quotes, so it must be a number text that formats
        // back to exactly itself. Any other text, such as "abc", makes the condition false for all
        // rows.
        if (c.Value.empty() || !Is_Data_Number_Text(c.Value) ||
            General_Number_Text(Lenient_Number_Value(c.Value)) != c.Value)
            return "0";
        return "(" + col + " " + op + " " + c.Value + ")";
    }
    // Missing cells are NULL in the table, and a comparison with NULL is never true, not even
    // "<>". That gives the rule that a missing value fails each condition.
    return "(" + col + " " + op + " " + Sql_Quote(c.Value) + ")";
}

// The WHERE clause of the active sets of the layer.
std::string Sql_Where(const Attribute_Data& ad, const std::vector<Column>& cols, int32_t layer) {
    // With no active set for the layer the clause stays "1" and all rows pass. Sets and stages are
    // both joined by AND, so one failing stage rejects the row.
    std::string where = "1";
    for (int32_t i = 0; i < ad.Data_Count.Search_Condition_Set_Num; ++i) {
        if (!ad.Search_Condition_Sets[i].Active || ad.Search_Condition_Sets[i].Layer != layer) continue;
        for (int32_t s = 0; s < 5; ++s) {
            const Search_Condition_Stage& st = ad.Search_Condition_Stages[i][s];
            const bool is_or = st.Join != 0;
            // Each stage starts from the neutral value of its join: 1 for AND, 0 for OR. Two
            // conditions give "1 AND x AND y" or "0 OR x OR y", and an empty stage therefore
            // passes all rows under AND and none under OR.
            std::string stage = is_or ? "0" : "1";
            for (int32_t k = 0; k < st.Condition_Num; ++k)
                stage += std::string(is_or ? " OR " : " AND ") + Sql_Condition(cols, ad.Search_Conditions[i][s][k]);
            where += " AND (" + stage + ")";
        }
    }
    return where;
}

struct Db {
    // Owned by this object and closed in the destructor. A copy would close the same handle twice,
    // so keep one Db per table.
    sqlite3* db = nullptr;
    Db() { EXPECT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK); }
    ~Db() { sqlite3_close(db); }
    // A failing ASSERT returns from Exec only. The test is marked failed, but the caller goes on.
    void Exec(const std::string& sql) {
        char* err = nullptr;
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "") << "\n" << sql;
    }
    // Returns the passing row numbers in ascending order, so that the result compares directly
    // with a list built by counting rows upwards. ASSERT cannot be used in a function that returns
    // a value, hence EXPECT. If preparing fails, the statement stays null, stepping it returns no
    // row and the result is empty.
    std::vector<int32_t> Rows(const std::string& where) {
        std::vector<int32_t> out;
        sqlite3_stmt* st = nullptr;
        const std::string sql = "SELECT row FROM t WHERE " + where + " ORDER BY row";
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db) << sql;
        while (sqlite3_step(st) == SQLITE_ROW) out.push_back(sqlite3_column_int(st, 0));
        sqlite3_finalize(st);
        return out;
    }
};

Search_Condition Random_Condition(std::mt19937& rng, const std::vector<Column>& cols) {
    std::uniform_int_distribution<int> item(0, static_cast<int>(cols.size()) - 1), code(0, 5), odd(0, 39);
    Search_Condition c;
    c.Data_Item = static_cast<int16_t>(item(rng));
    // One time in forty the item is one past the last column, the smallest index that names
    // nothing.
    if (odd(rng) == 0) c.Data_Item = static_cast<int16_t>(cols.size());  // an item that is not there
    c.Comparison = Stored_Comparison_Code(code(rng));
    // The index may just have been made invalid, so it is checked before cols is read. A condition
    // without a column gets a number as its value.
    const int32_t kind = static_cast<size_t>(c.Data_Item) < cols.size() ? cols[c.Data_Item].kind : Data_Numeric;
    // A new draw, independent of the one that spoils the item.
    const int o = odd(rng);
    if (o == 0) {
        c.Value = "abc";  // a text in a number comparison
    } else if (o == 1 && static_cast<size_t>(c.Data_Item) < cols.size()) {
        std::uniform_int_distribution<size_t> r(0, cols[c.Data_Item].texts.size() - 1);
        // Guarantees a value that occurs in the column, so equality and the boundary of "<=" and
        // ">=" are hit. A missing cell gives an empty text, which is replaced by "0".
        c.Value = cols[c.Data_Item].texts[r(rng)];  // a value of the column itself
        if (c.Value.empty()) c.Value = "0";
    } else {
        c.Value = kind == Data_Numeric ? Random_Number_Text(rng) : Random_Word(rng);
    }
    return c;
}

}  // namespace

// Builds 40 random layers, loads each into the evaluator's data and into a SQLite table, and runs
// 25 random groups of sets against both. The seed is fixed, so a run repeats with the same
// standard library; another library may draw other cases, because the standard does not fix the
// algorithms of the distributions.
TEST(ConditionOracle, PassingRowsEqualSqliteForAThousandRandomCases) {
    std::mt19937 rng(20261216);
    int cases = 0, some = 0, none = 0, all = 0;  // cases in which some rows pass and some fail
    for (int layout = 0; layout < 40; ++layout) {
        Fixture f;
        std::uniform_int_distribution<int> rows_d(5, 40), cols_d(1, 5), kind_d(0, 2);
        const int32_t rows = rows_d(rng);
        std::vector<int32_t> objects;
        // The object numbers wrap after 12, so a longer layer names the same object in several
        // rows: with 40 rows, object 0 stands in rows 0, 12, 24 and 36.
        for (int32_t r = 0; r < rows; ++r) objects.push_back(r % 12);
        const int32_t L = f.Layer("本", Layer_Point, objects);
        // Some sets are placed on this second layer. They must have no effect on the rows of L.
        const int32_t other = f.Layer("他", Layer_Point, {0, 1});
        f.Item(other, "x", "", {"1", "2"});
        std::vector<Column> cols;
        const int ncols = cols_d(rng);
        // Indexed by the column kind. The unit decides how the item is treated, and the assertion
        // after the item is added confirms that each unit gives the intended kind.
        const char* const units[3] = {"人", "CAT", "STR"};
        for (int j = 0; j < ncols; ++j) {
            cols.push_back(Random_Column(rng, kind_d(rng), rows));
            f.Item(L, "項目" + std::to_string(j), units[cols.back().kind], cols.back().texts);
            ASSERT_EQ(Get_Data_Kind(f.ad, j, L), cols.back().kind);
        }
        Db db;
        // Columns are named c0, c1 and so on, the names Sql_Condition builds from the item number.
        // REAL makes SQLite compare numbers, and BINARY makes it compare texts byte by byte.
        std::string create = "CREATE TABLE t(row INTEGER";
        for (int j = 0; j < ncols; ++j)
            create += ", c" + std::to_string(j) + (cols[j].kind == Data_Numeric ? " REAL" : " TEXT COLLATE BINARY");
        db.Exec(create + ")");
        for (int32_t r = 0; r < rows; ++r) {
            std::string ins = "INSERT INTO t VALUES(" + std::to_string(r);
            for (int j = 0; j < ncols; ++j) {
                const std::string& t = cols[j].texts[r];
                // Both sides must agree on which cells are missing before any condition is
                // compared, since the same test decides where NULL is inserted.
                ASSERT_EQ(Check_Missing_Value(f.ad, j, r, L), t.empty()) << j << " " << r;
                ins += ", " + (t.empty() ? std::string("NULL") : cols[j].kind == Data_Numeric ? t : Sql_Quote(t));
            }
            db.Exec(ins + ")");
        }
        for (int k = 0; k < 25; ++k, ++cases) {
            Attribute_Data& ad = f.ad;
            // The layer data is reused for all 25 cases. Setting the count to zero makes the next
            // prepared set start at slot 0 again.
            ad.Data_Count.Search_Condition_Set_Num = 0;
            std::uniform_int_distribution<int> sets_d(1, 2), count_d(1, 3), coin(0, 3), rare(0, 9), fifth(0, 4);
            const int nsets = rare(rng) == 0 ? 0 : sets_d(rng);
            for (int s = 0; s < nsets; ++s) {
                // Returns the slot for a new set without raising the count. The count is raised
                // only after the stages and conditions are filled in.
                const int32_t p = Prepare_Condition_Set(ad, coin(rng) == 0 ? other : L);
                ad.Search_Condition_Sets[p].Active = rare(rng) != 0;
                for (int st = 0; st < 5; ++st) {
                    // Most stages empty, as users leave them; now and then a full one.
                    const int n = fifth(rng) != 0 ? 0 : rare(rng) == 0 ? 10 : count_d(rng);
                    // An empty OR stage is rare: it fails every row.
                    const int join = (n > 1 && coin(rng) < 2) || (n == 0 && rare(rng) == 0 && coin(rng) == 0 && fifth(rng) == 0) ? 1 : 0;
                    // The join is OR for half of the stages with two or more conditions. A single
                    // condition keeps AND, as both joins then give the same result. An empty stage
                    // becomes OR about once in 200 times (1/10 x 1/4 x 1/5).
                    ad.Search_Condition_Stages[p][st] = {n, join};
                    for (int c = 0; c < n; ++c) ad.Search_Conditions[p][st][c] = Random_Condition(rng, cols);
                }
                ad.Data_Count.Search_Condition_Set_Num = p + 1;
            }
            std::vector<int32_t> ours;
            for (int32_t r = 0; r < rows; ++r)
                if (Check_Object_Condition(ad, r, L)) ours.push_back(r);
            const std::string where = Sql_Where(ad, cols, L);
            // The WHERE text in the message is enough to replay a differing case by hand. The
            // assertion stops at the first difference.
            ASSERT_EQ(ours, db.Rows(where)) << "case " << cases << ": " << where;
            // A layer has at least five rows, so each case falls into exactly one of the three
            // counters.
            some += !ours.empty() && static_cast<int32_t>(ours.size()) < rows;
            none += ours.empty();
            all += static_cast<int32_t>(ours.size()) == rows;
            EXPECT_EQ(Count_Condition_Objects(ad, L), static_cast<int32_t>(ours.size()));
        }
    }
    EXPECT_EQ(cases, 1000);
    // Guards against an empty proof: if nearly all cases passed all rows or none, equal results
    // would say little about the single comparisons.
    EXPECT_GT(some, 200) << none << " " << all;
}

// ---- the data file ----------------------------------------------------------

namespace {

// Compares all ten slots of each stage, not only those below Condition_Num, because the file
// stores the unused slots as well. Both sides must have at least n sets.
bool Same_Condition_Records(const Attribute_Data& a, const Attribute_Data& b, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        const auto &x = a.Search_Condition_Sets[i], &y = b.Search_Condition_Sets[i];
        if (x.Active != y.Active || x.Layer != y.Layer || x.Title != y.Title) return false;
        for (int s = 0; s < 5; ++s) {
            if (a.Search_Condition_Stages[i][s].Condition_Num != b.Search_Condition_Stages[i][s].Condition_Num ||
                a.Search_Condition_Stages[i][s].Join != b.Search_Condition_Stages[i][s].Join)
                return false;
            for (int k = 0; k < 10; ++k) {
                const auto &c = a.Search_Conditions[i][s][k], &d = b.Search_Conditions[i][s][k];
                if (c.Data_Item != d.Data_Item || c.Comparison != d.Comparison || c.Value != d.Value) return false;
            }
        }
    }
    return true;
}

}  // namespace

TEST(ConditionDataFile, SetsAndEverySlotComeBackByteForByte) {
    std::mt19937 rng(7);
    for (int round = 0; round < 5; ++round) {
        // Supplies the environment for reading, built from the map of a separate data set of the
        // same make as the one written below.
        df_test::Read_Setup rs(df_test::Make_Set(false).Map);
        Data_File_Set s = df_test::Make_Set(false);
        Attribute_Data& ad = s.Attr;
        ad.Data_Count.Search_Condition_Set_Num = 0;
        const int nsets = round + 1;
        for (int i = 0; i < nsets; ++i) {
            const int32_t p = Prepare_Condition_Set(ad, i % 2);
            // Even sets have an empty title and odd ones a Japanese title, so both forms are
            // written as soon as there are two sets.
            ad.Search_Condition_Sets[p].Title = i % 2 ? "人口の多い市" : "";
            ad.Search_Condition_Sets[p].Active = i != 1;
            for (int st = 0; st < 5; ++st) {
                // Modulo 11 gives counts from 0 to 10, so empty and full stages both occur. Values
                // in a braced list are evaluated from left to right, which keeps the order of the
                // draws fixed.
                ad.Search_Condition_Stages[p][st] = {static_cast<int32_t>(rng() % 11), static_cast<int32_t>(rng() % 2)};
                // Slots beyond the count are stored too.
                for (int k = 0; k < 10; ++k)
                    ad.Search_Conditions[p][st][k] = {static_cast<int16_t>(rng() % 3), 0,
                                                      Stored_Comparison_Code(static_cast<int32_t>(rng() % 6)),
                                                      Random_Word(rng)};
            }
            ad.Data_Count.Search_Condition_Set_Num = p + 1;
        }
        std::string first, second, e;
        Data_File_Set back;
        ASSERT_TRUE(df_test::Write_And_Read(s, rs.env, first, back));
        // Writes the data that was just read a second time. Equal bytes show that reading lost
        // nothing that the file holds.
        ASSERT_TRUE(Build_DataFile_Bytes(back, second, e, Program_Style_Presets)) << e;
        EXPECT_TRUE(df_test::Same_Bytes(second, first));
        ASSERT_EQ(back.Attr.Data_Count.Search_Condition_Set_Num, nsets);
        // Needed beside the byte comparison: a field left out by the writer would be absent from
        // both files, and their bytes would still match.
        EXPECT_TRUE(Same_Condition_Records(ad, back.Attr, nsets));
        // The file holds the titles in Shift_JIS.
        if (nsets > 1) {
            // Searches for the encoded title bytes. Only odd sets carry the title, so the first
            // round, with a single set, has nothing to find.
            EXPECT_NE(first.find("\x90\x6c\x8c\xfb"), std::string::npos);  // 人口
        }
    }
}

// ---- editing and bad conditions --------------------------------------------

namespace {

// One layer of three rows with a numeric item and a second one of the unit.
struct Three_Rows : Fixture {
    int32_t L = 0;
    Three_Rows(const std::vector<std::string>& numbers, const std::string& unit,
               const std::vector<std::string>& second) {
        // Item 0 is the numeric one and item 1 takes the given unit; the tests address them by
        // these numbers. Both lists need three texts, one for each row.
        L = Layer("", Layer_Point, {0, 1, 2});
        Item(L, "人口", "人", numbers);
        Item(L, "二", unit, second);
    }
};

}  // namespace

TEST(ConditionEditing, TypedValuesAreKeptAsTheirLeadingNumberOnNumericItems) {
    Three_Rows f({"1", "2", "3"}, "CAT", {"a", "b", "a"});
    const int32_t L = f.L;
    // On the numeric item the number ends at the first character that cannot continue it, so
    // "1,000" becomes 1 and a text with no number becomes 0. Formatting then drops the trailing
    // zero of "12.50" and writes out "1e3". Other items keep the text unchanged, comma included.
    struct Case {
        int32_t item;
        const char* typed;
        const char* kept;
    } cases[] = {
        {0, "1,000", "1"}, {0, "12.50", "12.5"}, {0, "abc", "0"}, {0, " -3x", "-3"},
        {0, "1e3", "1000"}, {1, "1,000", "1,000"}, {1, "Ａ", "Ａ"}, {5, "x", "x"},  // no such item: as typed
    };
    for (const Case& c : cases) EXPECT_EQ(Condition_Value_Text(f.ad, c.item, L, c.typed), c.kept) << c.typed;
}

TEST(ConditionEditing, SetsAndConditionsAddAndDelete) {
    Fixture f;
    const int32_t L = f.Layer("", Layer_Point, {0, 1});
    f.Item(L, "人口", "人", {"1", "2"});
    Attribute_Data& ad = f.ad;
    // A cancelled addition leaves the count and its slot is used again.
    EXPECT_EQ(Prepare_Condition_Set(ad, L), 0);
    EXPECT_EQ(ad.Data_Count.Search_Condition_Set_Num, 0);
    EXPECT_EQ(Prepare_Condition_Set(ad, L), 0);
    EXPECT_EQ(ad.Search_Condition_Sets[0].Title, "新しい条件");
    EXPECT_TRUE(ad.Search_Condition_Sets[0].Active);
    for (int i = 0; i < 3; ++i) {
        const int32_t p = Prepare_Condition_Set(ad, L);
        ad.Search_Condition_Sets[p].Title = "条件" + std::to_string(i);
        // Marks the very last slot, stage 4 condition 9, although the stage's count does not
        // include it. Finding the mark again later shows that deletion moves whole records.
        ad.Search_Conditions[p][4][9].Value = "末" + std::to_string(i);
        ad.Data_Count.Search_Condition_Set_Num = p + 1;
    }
    // Three sets have the indexes 0 to 2, so an index equal to the count is refused.
    EXPECT_FALSE(Delete_Condition_Set(ad, 3));
    ASSERT_TRUE(Delete_Condition_Set(ad, 0));
    ASSERT_EQ(ad.Data_Count.Search_Condition_Set_Num, 2);
    EXPECT_EQ(ad.Search_Condition_Sets[0].Title, "条件1");
    EXPECT_EQ(ad.Search_Conditions[1][4][9].Value, "末2");  // every slot moved down

    // The editing steps below work on this copy and not on the stored set.
    Condition_Set_Copy c = Copy_Condition_Set(ad, 0);
    // Set 0 still holds a value in its last slot, but all its stage counts are zero. The answer
    // goes by the counts, not by leftover values.
    EXPECT_FALSE(Has_Conditions(c));
    for (int k = 0; k < 10; ++k)
        EXPECT_TRUE(Add_Condition(c, 2, {0, 0, Stored_Comparison_Code(k % 6), std::to_string(k)}));
    EXPECT_FALSE(Add_Condition(c, 2, {0, 0, Comparison_Code::Less, "11"}));  // no eleventh slot
    // Stages run from 0 to 4, so 5 is refused even though there would be no full stage in the way.
    EXPECT_FALSE(Add_Condition(c, 5, {0, 0, Comparison_Code::Less, "1"}));
    EXPECT_EQ(c.Stages[2].Condition_Num, 10);
    c.Stages[2].Join = 1;
    // The later conditions move down by one, so the value "1" arrives in slot 0 and the count
    // falls from 10 to 9. Index 9 is then past the end.
    EXPECT_TRUE(Delete_Condition(c, 2, 0));
    EXPECT_EQ(c.Conditions[2][0].Value, "1");
    EXPECT_EQ(c.Stages[2].Condition_Num, 9);
    EXPECT_FALSE(Delete_Condition(c, 2, 9));
    // Deleting index 0 nine times empties the stage only because the remaining conditions move
    // down each time.
    for (int k = 0; k < 9; ++k) EXPECT_TRUE(Delete_Condition(c, 2, 0));
    EXPECT_EQ(c.Stages[2].Join, 1);  // the stage keeps its OR
    EXPECT_FALSE(Has_Conditions(c));
}

TEST(ConditionEditing, BadConditionsFailCleanly) {
    // Row 1 has no number, so a comparison on item 0 must fail there whatever its operator.
    Three_Rows f({"1", "", "3"}, "STR", {"a", "b", "c"});
    const int32_t L = f.L;
    struct Case {
        const char* what;
        std::vector<std::pair<int32_t, Search_Condition>> conditions;  // (stage join, condition)
        int32_t empty_stage_join;                                      // -1: no empty stage set
        std::vector<bool> pass;
    } cases[] = {
        {"a deleted item", {{0, {7, 0, Comparison_Code::Equal, "1"}}}, -1, {false, false, false}},
        {"a negative item", {{0, {-1, 0, Comparison_Code::Equal, "1"}}}, -1, {false, false, false}},
        {"a text in a number comparison", {{0, {0, 0, Comparison_Code::Not_Equal, "abc"}}}, -1, {false, false, false}},
        {"an unknown comparison", {{0, {0, 0, Stored_Comparison_Code(9), "1"}}}, -1, {false, false, false}},
        {"missing fails even 以外", {{0, {0, 0, Comparison_Code::Not_Equal, "7"}}}, -1, {true, false, true}},
        {"an empty OR stage fails all", {}, 1, {false, false, false}},
        {"an empty AND stage passes all", {}, 0, {true, true, true}},
        {"a string compared by code", {{0, {1, 0, Comparison_Code::Greater_Equal, "b"}}}, -1, {false, true, true}},
    };
    // Each case follows the order of the editor: prepare a slot, copy it, change the copy, store
    // it, and raise the count last. Conditions go to stage 2 and the empty stage under test is
    // stage 4, so the two do not mix.
    for (const Case& c : cases) {
        Attribute_Data& ad = f.ad;
        ad.Data_Count.Search_Condition_Set_Num = 0;
        const int32_t p = Prepare_Condition_Set(ad, L);
        Condition_Set_Copy set = Copy_Condition_Set(ad, p);
        for (const auto& [join, cond] : c.conditions) {
            set.Stages[2].Join = join;
            Add_Condition(set, 2, cond);
        }
        // The stage gets only a join and no condition. With -1 it stays as the prepared set has
        // it.
        if (c.empty_stage_join >= 0) set.Stages[4].Join = c.empty_stage_join;
        Store_Condition_Set(ad, p, set);
        ad.Data_Count.Search_Condition_Set_Num = 1;
        std::vector<bool> got;
        for (int32_t r = 0; r < 3; ++r) got.push_back(Check_Object_Condition(ad, r, L));
        EXPECT_EQ(got, c.pass) << c.what;
        // A caption must be produced for broken conditions too, such as one whose item does not
        // exist.
        EXPECT_FALSE(Get_Condition_Caption(ad, L).empty()) << c.what;
    }
    // A set naming a layer that is not there, and a count past the slots.
    f.ad.Search_Condition_Sets[0].Layer = 9;
    // The set left from the last case rejects row 0, since "a" is not greater than or equal to
    // "b". The row passes here only because the set no longer belongs to layer L.
    EXPECT_TRUE(Check_Object_Condition(f.ad, 0, L));
    f.ad.Search_Condition_Sets[0].Layer = L;
    // A stage has ten slots, so a count of 99 must not be followed literally. The check is that
    // the call comes back without a fatal failure; the result for the row is left open.
    f.ad.Search_Condition_Stages[0][0].Condition_Num = 99;
    EXPECT_NO_FATAL_FAILURE(Check_Object_Condition(f.ad, 0, L));
}

// ---- carry-over -------------------------------------------------------------

TEST(ConditionCarryOver, SetsFollowTheirLayersAndItems) {
    Fixture f;
    const int32_t A = f.Layer("A", Layer_Point, {0, 1});
    const int32_t B = f.Layer("B", Layer_Point, {0, 1});
    for (int j = 0; j < 3; ++j) f.Item(A, "a" + std::to_string(j), "", {"1", "2"});
    f.Item(B, "b0", "", {"1", "2"});
    Attribute_Data& old = f.ad;
    // Appends a set to the old data from (stage, item) pairs. Stage 1 is always OR, and each
    // condition's value repeats its old item number.
    auto add_set = [&](int32_t layer, const std::string& title, std::vector<std::pair<int, int16_t>> conds) {
        const int32_t p = Prepare_Condition_Set(old, layer);
        Condition_Set_Copy c = Copy_Condition_Set(old, p);
        c.Set.Title = title;
        c.Stages[1].Join = 1;
        for (auto [stage, item] : conds)
            Add_Condition(c, stage, {item, 0, Comparison_Code::Equal, std::to_string(item)});
        Store_Condition_Set(old, p, c);
        old.Data_Count.Search_Condition_Set_Num = p + 1;
    };
    add_set(A, "A全部", {{0, 0}, {0, 1}, {0, 2}, {1, 1}});
    add_set(B, "B", {{0, 0}});
    add_set(A, "A2", {{1, 2}});

    struct Case {
        const char* operation;
        // Indexed by the old layer, giving its new number, or -1 if it was deleted. {-1, 0}
        // removes A and moves B to 0.
        std::vector<int32_t> layer_map;
        // Indexed by old layer and old item; each entry holds the new item followed by its new
        // layer, or -1 twice for a deleted item. When a2 moves to the front, a0, a1 and a2 map to
        // 1, 2 and 0, so conditions on items 0, 1, 2 become 1, 2, 0 in the same order.
        std::vector<std::vector<New_Item_Ref>> items;
        // per kept set: title, layer, stage 0 items, stage 1 items
        std::vector<std::tuple<std::string, int32_t, std::vector<int16_t>, std::vector<int16_t>>> expected;
    } cases[] = {
        {"delete column a1", {0, 1}, {{{0, 0}, {-1, -1}, {1, 0}}, {{0, 1}}},
         {{"A全部", 0, {0, 1}, {}}, {"B", 1, {0}, {}}, {"A2", 0, {}, {1}}}},
        {"move column a2 first", {0, 1}, {{{1, 0}, {2, 0}, {0, 0}}, {{0, 1}}},
         {{"A全部", 0, {1, 2, 0}, {2}}, {"B", 1, {0}, {}}, {"A2", 0, {}, {0}}}},
        {"delete sheet A", {-1, 0}, {{{-1, -1}, {-1, -1}, {-1, -1}}, {{0, 0}}}, {{"B", 0, {0}, {}}}},
        {"add sheet before", {1, 2}, {{{0, 1}, {1, 1}, {2, 1}}, {{0, 2}}},
         {{"A全部", 1, {0, 1, 2}, {1}}, {"B", 2, {0}, {}}, {"A2", 1, {}, {2}}}},
    };
    for (const Case& c : cases) {
        Attribute_Data out;
        Old_Item_Map m{c.items};
        Carry_Over_Search_Conditions(old, c.layer_map, m, out);
        // A set is dropped when its layer is gone, so deleting A leaves one of three. A set whose
        // layer stays is kept even if some of its conditions vanish with their items.
        ASSERT_EQ(out.Data_Count.Search_Condition_Set_Num, static_cast<int32_t>(c.expected.size())) << c.operation;
        // Requires at least one slot beyond the kept sets.
        ASSERT_GE(out.Search_Condition_Sets.size(), c.expected.size() + 1);
        for (size_t i = 0; i < c.expected.size(); ++i) {
            const auto& [title, layer, s0, s1] = c.expected[i];
            EXPECT_EQ(out.Search_Condition_Sets[i].Title, title) << c.operation;
            EXPECT_EQ(out.Search_Condition_Sets[i].Layer, layer) << c.operation;
            EXPECT_TRUE(out.Search_Condition_Sets[i].Active);
            const std::vector<int16_t>* want[2] = {&s0, &s1};
            for (int s = 0; s < 2; ++s) {
                std::vector<int16_t> got;
                for (int k = 0; k < out.Search_Condition_Stages[i][s].Condition_Num; ++k)
                    got.push_back(out.Search_Conditions[i][s][k].Data_Item);
                EXPECT_EQ(got, *want[s]) << c.operation << " set " << i << " stage " << s;
            }
            // The join survives even when the stage lost its only condition, as stage 1 of the
            // first set does when a1 is deleted.
            EXPECT_EQ(out.Search_Condition_Stages[i][1].Join, 1) << c.operation;
        }
    }
}
