// The computing of the layer-object windows: links, the synthetic object
// listing, dummy objects and the legend copy's choice of destinations.
#include <gtest/gtest.h>

#include <functional>

#include "attrdata/accessors.h"
#include "attrdata/tests/attr_fixture.h"
#include "attrdata/tests/tagged_fixture.h"
#include "datagrid/layer_objects.h"
#include "mapdata/dates.h"
#include "mapdata/map_load.h"

namespace {

// Both fields hold tab-separated lists, and a name belongs to the address at the same position.
Layer_Object With_Links(const std::string& names, const std::string& addresses) {
    Layer_Object o;
    o.URL_Name = names;
    o.URL_Address = addresses;
    return o;
}

// The brackets make the number of links, their order and empty parts visible in one string.
std::string Texts_of(const std::vector<Link_Entry>& links) {
    std::string s;
    for (const Link_Entry& l : links) s += "[" + Link_List_Text(l) + "]";
    return s;
}

}  // namespace

// The addresses decide how many links are read: names x, y, z with the single address a give one
// link, while the name x with addresses a, b gives two, the second without a name.
TEST(ObjectLinks, ReadEditAndStore) {
    struct Case {
        const char* what;
        std::string names, addresses;  // stored before
        // Left empty when the user presses OK without edits; the loop then skips the call.
        std::function<void(std::vector<Link_Entry>&)> edit;
        std::string read;                           // the list as the editor opens it
        std::string stored_names, stored_addresses;  // after OK
    };
    const Case cases[] = {
        {"no links: one empty link to fill; OK without edits reads back as no links", "", "", {}, "[リンク/]",
         "リンク", ""},
        {"two links", "x\ty", "a\tb", {}, "[x/a][y/b]", "x\ty", "a\tb"},
        {"names beyond the addresses are dropped, missing ones empty", "x\ty\tz", "a", {}, "[x/a]", "x", "a"},
        {"a missing name", "x", "a\tb", {}, "[x/a][/b]", "x\t", "a\tb"},
        {"an empty address before a filled one keeps its place", "", "", [](auto& l) {
             // The untouched first link stays in front of the added one. Its empty address is
             // stored as a leading Tab, without which the new address would move to the first
             // place.
             l.push_back({"リンク", "https://example.jp/"});
         },
         "[リンク/]", "リンク\tリンク", "\thttps://example.jp/"},
        {"deleting the first of three keeps the others in order", "x\ty\tz", "a\tb\tc",
         [](auto& l) { l.erase(l.begin()); }, "[x/a][y/b][z/c]", "y\tz", "b\tc"},
        {"deleting the only link empties both fields", "x", "a", [](auto& l) { l.clear(); }, "[x/a]", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Layer_Object o = With_Links(c.names, c.addresses);
        std::vector<Link_Entry> links = Read_Object_Links(o);
        EXPECT_EQ(Texts_of(links), c.read);
        if (c.edit) c.edit(links);
        Store_Object_Links(o, links);
        EXPECT_EQ(o.URL_Name, c.stored_names);
        EXPECT_EQ(o.URL_Address, c.stored_addresses);
    }
    // What OK stores without edits on an object without links reads as an
    // object without links again.
    Layer_Object o;
    Store_Object_Links(o, Read_Object_Links(o));
    EXPECT_EQ(Texts_of(Read_Object_Links(o)), "[リンク/]");
}

namespace {

// Three layers: the first and last with synthetic objects, the middle
// without; rows of kind 1 stand for them.
struct Synthetic_Fixture : attr_test::Fixture {
    Synthetic_Fixture() {
        const int32_t a = Layer("甲", Layer_Area, {0, 1, 2});
        Layer("乙", Layer_Area, {0});
        const int32_t c = Layer("丙", Layer_Area, {3, 4});
        // Builds one synthetic object from member names alone; the number -1 leaves the members
        // without a map object, and a date of -1 is an unset one.
        auto synthetic = [&](const std::string& name, std::vector<std::string> members, int32_t start,
                             int32_t end) {
            SyntheticObject s;
            s.Name = name;
            s.Start_Date = start;
            s.End_Date = end;
            for (std::string& m : members) s.Members.push_back({-1, m, true});
            // The count is stored beside the vector and has to be kept equal to its size.
            s.Member_Num = int32_t(s.Members.size());
            ad.Synthetic_Objects.push_back(s);
        };
        // Emptied first so that the three objects get the indexes 0, 1 and 2, on which the layer
        // ranges and rows below rely.
        ad.Synthetic_Objects.clear();
        synthetic("北", {"g0o0", "g0o1"}, Make_Date(2000, 4, 1), Make_Date(2005, 3, 31));
        synthetic("南", {}, -1, -1);
        synthetic("東", {"g0o3"}, -1, -1);
        // Each layer owns a consecutive run of the common list: indexes 0 and 1 belong to the
        // first layer, index 2 to the last.
        ad.Layers[a].First_Synthetic = 0, ad.Layers[a].Synthetic_Num = 2;
        ad.Layers[c].First_Synthetic = 2, ad.Layers[c].Synthetic_Num = 1;
        ad.Data_Count.Synthetic_Num = 3;
        // Turns row r of layer L into synthetic object s, under an old name that differs from the
        // object's own, so that a later renaming can be seen.
        auto row = [&](int32_t L, int32_t r, int32_t s) {
            Layer_Object& o = ad.Layer_Objects[ad.Layers[L].First_Object + r];
            o.Kind = Layer_Object_Kind::Synthetic_Object, o.Object_Number = s, o.Name = "旧" + std::to_string(s);
        };
        // Ordinary rows remain between the synthetic ones, to show that renaming leaves them
        // alone.
        row(a, 0, 0), row(a, 2, 1), row(c, 1, 2);
    }
};

}  // namespace

// The first header carries the period of 北 although 南 has no dates; the last layer, whose only
// object has none, shows 未設定 twice.
TEST(SyntheticObjects, ListingByteExactAndNamesOnOK) {
    Synthetic_Fixture f;
    EXPECT_EQ(Synthetic_Layers(f.ad), (std::vector<int32_t>{0, 2}));
    // Headers without a trailing Tab, object lines with one after every
    // name, an object without members with one Tab, an empty line after
    // each layer, the layer without synthetic objects left out.
    EXPECT_EQ(Synthetic_Object_Listing(f.ad),
              "甲\t2000/4/1\t2005/3/31\r\n"
              "北\tg0o0\tg0o1\t\r\n"
              "南\t\r\n"
              "\r\n"
              "丙\t未設定\t未設定\r\n"
              "東\tg0o3\t\r\n"
              "\r\n");
    f.ad.Synthetic_Objects[1].Name = "";  // an emptied name is kept empty
    f.ad.Synthetic_Objects[2].Name = "西";
    // Copies the names of the synthetic objects to the rows that refer to them. Rows 0, 2 and 5 of
    // the whole list change, the second of them to an empty name, and the ordinary rows keep
    // theirs.
    Apply_Synthetic_Object_Names(f.ad);
    std::vector<std::string> names;
    for (int32_t r = 0; r < f.ad.Data_Count.LayerObject_Num; ++r) names.push_back(f.ad.Layer_Objects[r].Name);
    EXPECT_EQ(names, (std::vector<std::string>{"北", "g0o1", "", "g0o0", "g0o3", "西"}));
}

namespace {

// The map holds four areas followed by the points, so P0 is object 4 and P3 object 7. The layer
// starts without a date, which each case may set before adding.
struct Dummy_Fixture {
    Map_Data map = tagged_test::Make_Test_Map(4);
    ObjectName_Index_Info index;
    Name_Match_Rules rules;
    Layer_Data layer;
    Dummy_Fixture() {
        // P3 bears its name only from 2010 on.
        Map_Object& p3 = map.Object_Data[7];
        p3.Names[0].Start = Make_Date(2010, 1, 1);
        // The representative point gets the same start as the name, so that both begin to exist
        // together.
        p3.Center[0].Start = p3.Names[0].Start;
        map.Current_Map_Info.Time_Mode = true;
        // Built after P3's period and the time-aware mode are set, so that the index is made from
        // the final map.
        Make_ObjectName_Index(map, rules, index);
        layer.Date = -1;
    }
    Dummy_Add_Result Add(std::vector<std::string> names) {
        return Add_Dummy_Objects(layer, map, index, rules, names);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> n;
        for (const Dummy_Object& d : layer.Dummy_Objects) n.push_back(d.Name);
        return n;
    }
};

}  // namespace

TEST(DummyObjects, AddReportsAndKeepsTheRest) {
    struct Case {
        const char* what;
        int32_t date;
        // Each inner list is one call of Add on the same layer, which lets a later call meet names
        // added earlier.
        std::vector<std::vector<std::string>> batches;
        std::vector<std::string> added;
        std::vector<std::string> last_problems;
    };
    const int32_t d2000 = Make_Date(2000, 1, 1);
    // A bad name never blocks the others of its batch. Without a date an unknown name is simply
    // not found; with one, P3, which begins in 2010, and the unknown Z9 get the same wording.
    const Case cases[] = {
        {"one name", -1, {{"P1"}}, {"P1"}, {}},
        {"the second add of a name is reported", -1, {{"P1"}, {"P1", "A0"}}, {"P1", "A0"},
         {"P1は既にダミーオブジェクトに含まれています。"}},
        {"an unknown name without a date", -1, {{"Z9", "P2"}}, {"P2"}, {"オブジェクトZ9が見つかりません。"}},
        {"a name of another date", d2000, {{"P3", "P0", "Z9"}}, {"P0"},
         {"オブジェクトP3が存在しないか、時期が異なっています。", "オブジェクトZ9が存在しないか、時期が異なっています。"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dummy_Fixture f;
        f.layer.Date = c.date;
        Dummy_Add_Result r;
        // The result is overwritten by each batch, so the problems compared below are those of the
        // last one.
        for (const auto& batch : c.batches) r = f.Add(batch);
        EXPECT_EQ(f.Names(), c.added);
        EXPECT_EQ(f.layer.Dummy_Num, int32_t(c.added.size()));
        EXPECT_EQ(r.Problems, c.last_problems);
        EXPECT_EQ(r.All_Added, c.last_problems.empty());
    }
    // The record holds the object and its representative point.
    Dummy_Fixture f;
    f.Add({"P2"});
    ASSERT_EQ(f.layer.Dummy_Objects.size(), 1u);
    // Four areas come before the points, which makes P2 object 4 + 2 = 6.
    EXPECT_EQ(f.layer.Dummy_Objects[0].Object_Number, 6);
    EXPECT_EQ(f.layer.Dummy_Objects[0].Point.X, 12.0f);
    EXPECT_EQ(f.layer.Dummy_Objects[0].Point.Y, 2.0f);
    // P2 already occupies position 0, so the first of the two new entries is at 1.
    EXPECT_EQ(f.Add({"A1", "A2"}).First_New, 1);
}

TEST(DummyObjects, ClipboardNamesAndDeleting) {
    // Tabs and line breaks both separate names, surrounding blanks are trimmed, and empty pieces
    // are dropped. A repeated name counts at its first place, so P1, P2, P2, A0, P1 become P1, P2,
    // A0.
    EXPECT_EQ(Dummy_Names_from_Text("P1\tP2\r\n P2 \tA0\r\n\r\nP1\n"),
              (std::vector<std::string>{"P1", "P2", "A0"}));
    EXPECT_EQ(Dummy_Names_from_Text("A0\nA1\n"), (std::vector<std::string>{"A0", "A1"}));  // LF only
    EXPECT_TRUE(Dummy_Names_from_Text("").empty());
    Dummy_Fixture f;
    f.Add({"P0", "P1", "P2", "A0"});
    // One flag per list position: places 0 and 2 go, and the remaining P1 and A0 keep their order.
    Delete_Dummy_Objects(f.layer, {true, false, true, false});
    EXPECT_EQ(f.Names(), (std::vector<std::string>{"P1", "A0"}));
    EXPECT_EQ(f.layer.Dummy_Num, 2);
}

TEST(LegendCopy, DestinationsOfTheSourceTypeOnly) {
    attr_test::Fixture f;
    const int32_t L = f.Layer("L", Layer_Area, {0, 1, 2});
    const int32_t n1 = f.Item(L, "n1", "", {"1", "2", "3"});
    const int32_t n2 = f.Item(L, "n2", "", {"5", "6", "7"});
    const int32_t c1 = f.Item(L, "c1", "CAT", {"a", "b", "a"});
    const int32_t s1 = f.Item(L, "s1", "STR", {"x", "y", "z"});
    EXPECT_EQ(Legend_Paste_Type(Data_Numeric), Data_Numeric);
    EXPECT_EQ(Legend_Paste_Type(Data_Category), Data_Category);
    // -1 means that string items have no type of destination, so nothing can be pasted from them.
    EXPECT_EQ(Legend_Paste_Type(Data_String), -1);
    // The source itself and items of another type are never changed.
    Get_Item_Ref(f.ad, n1, L).Settings.Size_Settings.Max_Value = 42;
    std::array<bool, 8> modes{};
    modes[1] = true;
    // The destinations deliberately include the source and items of other types; with mode 1 set,
    // the size settings reach n2 alone.
    Copy_Legend_Settings(f.ad, L, n1, L, {n1, n2, c1, s1}, modes, false);
    EXPECT_EQ(Get_Item_Ref(f.ad, n2, L).Settings.Size_Settings.Max_Value, 42);
    EXPECT_NE(Get_Item_Ref(f.ad, c1, L).Settings.Size_Settings.Max_Value, 42);
    // The class-symbol mode brings the class symbols' inner data along.
    Get_Item_Ref(f.ad, n1, L).Settings.ClassMark_Settings = {true, 1, 1};
    modes[5] = true;
    Copy_Legend_Settings(f.ad, L, n1, L, {n2}, modes, false);
    EXPECT_TRUE(Get_Item_Ref(f.ad, n2, L).Settings.ClassMark_Settings.Flag);
    EXPECT_EQ(Get_Item_Ref(f.ad, n2, L).Settings.ClassMark_Settings.Inner_Mode, 1);
    Get_Item_Ref(f.ad, s1, L).Settings.Size_Settings.Max_Value = 7;
    // Mode 1 is still switched on, so a copy from the string item would bring its 7 along. The 42
    // that stays in n2 shows that the source type alone prevents it.
    Copy_Legend_Settings(f.ad, L, s1, L, {n1, n2}, modes, false);
    EXPECT_EQ(Get_Item_Ref(f.ad, n2, L).Settings.Size_Settings.Max_Value, 42);
    f.Expect_Consistent();
}
