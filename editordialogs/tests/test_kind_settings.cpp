// The object group and line kind settings, their merges and the name
// replace on the dialogs' small map: identity of groups and kinds across
// reordering, the refusals with their texts, Cancel back to the bytes of
// the map at load.
#include <gtest/gtest.h>

#include "editordialogs/kind_settings.h"
#include "editordialogs/tests/dialog_fixture.h"
#include "mapdata/map_ops.h"

namespace {

// The group name of every object and the group names of every linked
// pattern: what must survive any reordering.
std::vector<std::string> Group_Identity(const Map_Data& m) {
    // Names are collected instead of indices, because a reorder changes the index of a group while
    // the name behind it has to stay the same.
    std::vector<std::string> out;
    for (int32_t i = 0; i < m.Current_Map_Info.Object_Num; ++i)
        out.push_back(m.ObjectKind_Data[size_t(m.Object_Data[size_t(i)].Kind)].Name);
    for (int32_t k = 0; k < m.Current_Map_Info.LineKind_Num; ++k) {
        const Line_Kind& lk = m.LineKind_Data[size_t(k)];
        // Pattern 0 is the base pattern and is linked to no group, so the walk starts at 1. A kind
        // with one pattern adds nothing.
        for (int32_t p = 1; p < lk.Pattern_Num; ++p)
            out.push_back("link:" + m.ObjectKind_Data[size_t(lk.Pattern_Link[size_t(p)].ObjGroup)].Name);
    }
    return out;
}

// The kind name of every kind entry of every line, and for every normal
// group the names of the kinds it may use.
std::vector<std::string> Kind_Identity(const Map_Data& m) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < m.Current_Map_Info.Line_Num; ++i)
        for (const LineKind_Time& t : m.Line_Data[size_t(i)].Kind)
            out.push_back(m.LineKind_Data[size_t(t.Kind)].Name + "@" + std::to_string(t.Start));
    // Remembers where the line entries end. They keep their order in the result, so entries
    // swapped within a line show as a difference; only the flags after this point are sorted.
    const size_t entries = out.size();
    for (int32_t g = 0; g < m.Current_Map_Info.ObjectKind_Num; ++g) {
        const Object_Kind& og = m.ObjectKind_Data[size_t(g)];
        if (og.Type != ObjGroup_Normal) continue;
        for (int32_t k = 0; k < m.Current_Map_Info.LineKind_Num; ++k)
            if (og.Use_LineKind[size_t(k)]) out.push_back(og.Name + ">" + m.LineKind_Data[size_t(k)].Name);
    }
    std::sort(out.begin() + long(entries), out.end());  // the flags by name, whatever the kind order
    return out;
}

// The fixture with a line kind linked to the station group.
Map_Data Linked_Map() {
    Map_Data m = Dialog_Map();
    Line_Kind& k = m.LineKind_Data[1];
    // Pattern_Num, Pattern and Pattern_Link have to agree in length. The kind ends with two of
    // each: the base at 0 and a copy of it at 1.
    k.Pattern_Num = 2;
    k.Pattern.push_back(k.Pattern[0]);
    // The entry at index 0 only holds the place of the base pattern, so that the link pushed next
    // lands at 1, beside the pattern it belongs to.
    k.Pattern_Link.resize(1);
    k.Pattern_Link.push_back(Pattern_Link_Item{1, true});
    return m;
}

}  // namespace

TEST(ObjectKindSettings, ReorderAddEraseKeepEveryObjectInItsGroup) {
    Map_Data m = Linked_Map();
    const std::vector<std::string> before = Group_Identity(m);
    // The settings hold on to the map they are built with: OK and Cancel take no map and still
    // change m. The map must therefore outlive them.
    ObjectKind_Settings s(m);
    // The second argument is true for up and false for down. The result is the new index of the
    // group, or the old one if it could not move.
    EXPECT_EQ(s.Move(0, false), 1);  // 駅 市区町村 地域
    EXPECT_EQ(s.Move(2, true), 1);   // 駅 地域 市区町村
    EXPECT_EQ(s.Move(0, true), 0);   // at the top: stays
    const int32_t a = s.Add();
    EXPECT_EQ(s.Group(a).Name, "新規1");
    EXPECT_EQ(s.Origin(a), -1);
    // The added group goes from 3 to 2, which gives 駅, 地域, 新規1, 市区町村. That pushes 市区町村 to 3, the
    // index of the flag tested below.
    EXPECT_EQ(s.Move(a, true), 2);
    std::string msg;
    // The aggregated group's flags moved with the groups: it still uses 市区町村.
    EXPECT_TRUE(s.Group(1).Use_ObjGroup[3]);
    // The new group holds no object and can go. On OK the objects must follow the remaining order:
    // old group 0 becomes 2, 1 becomes 0 and 2 becomes 1.
    ASSERT_TRUE(s.Erase(2, msg)) << msg;
    ASSERT_TRUE(s.OK(msg)) << msg;
    EXPECT_EQ(Group_Identity(m), before);
    EXPECT_EQ(m.ObjectKind_Data[0].Name, "駅");
    EXPECT_EQ(m.Current_Map_Info.ObjectKind_Num, 3);
}

TEST(ObjectKindSettings, CancelPutsTheGroupsBackByteForByte) {
    Map_Data m = Linked_Map();
    // Taken before the settings are built, so a change made by their constructor would be noticed
    // too.
    const std::string bytes = Map_Bytes(m);
    ObjectKind_Settings s(m);
    s.Move(1, false);
    s.Add();
    s.Set_Name(0, "別名");
    s.Set_Color(1, 255);
    std::string msg, warn;
    // Index 3 is the group added above. No object is in it, so its type may still change, and the
    // flag set next is one that aggregated groups have.
    s.Set_Type(3, ObjGroup_Aggregated, msg);
    s.Set_Use_ObjGroup(3, 0, true, msg, warn);
    s.Cancel();
    EXPECT_EQ(Map_Bytes(m), bytes);
}

TEST(ObjectKindSettings, RefusalsAndTheirTexts) {
    Map_Data m = Linked_Map();
    const int32_t unused = Add_ObjectKind(m, "空き", Shape_Polygon, -1);
    m.ObjectKind_Data[2].Use_ObjGroup[size_t(unused)] = true;  // 地域 may hold 空き
    // One settings object serves all the cases, so a refusal that altered its state could disturb
    // the cases after it.
    ObjectKind_Settings s(m);
    std::string msg, warn;
    struct Case {
        const char* what;
        // The calls are stored, not run, while the table is built. They capture msg by reference,
        // so each writes its text when the loop below calls it.
        std::function<bool()> act;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"erase a used group", [&] { return s.Erase(0, msg); },
         "選択したオブジェクトグループはまだ使用されているので、削除できません"},
        {"type of a used group", [&] { return s.Set_Type(0, ObjGroup_Aggregated, msg); },
         "選択したオブジェクトグループはまだ使用されているので、タイプを変更できません"},
        {"aggregated group using itself", [&] { return s.Set_Use_ObjGroup(2, 2, true, msg, warn); },
         "自分自身は選択できません。"},
        {"erase a group an aggregated group uses", [&] { return s.Erase(unused, msg); },
         "選択したオブジェクトグループは集成オブジェクトで使用されているので、削除できません"},
    };
    for (const Case& c : cases) {
        // Without this, the text of the previous case could pass for the answer of the current
        // one.
        msg.clear();
        // Taken again for each case, so that a change of the map is reported under the case that
        // made it.
        const std::string bytes = Map_Bytes(m);
        EXPECT_FALSE(c.act()) << c.what;
        EXPECT_EQ(msg, c.text) << c.what;
        EXPECT_EQ(Map_Bytes(m), bytes) << c.what;
    }
    // A new group whose shape is unspecified cannot be aggregated.
    const int32_t n = s.Add();
    s.Set_Shape(n, -1);
    EXPECT_FALSE(s.Set_Use_ObjGroup(2, n, true, msg, warn));
    EXPECT_EQ(msg, "形状の指定されていないオブジェクトグループは選択できません。");
    // A refused call must leave the flag as it was, besides returning false.
    EXPECT_FALSE(s.Group(2).Use_ObjGroup[size_t(n)]);
}

TEST(ObjectKindSettings, TheLastGroupStays) {
    Map_Data m = Empty_Map();
    Add_ObjectKind(m, "一つ", Shape_Point, -1);
    ObjectKind_Settings s(m);
    std::string msg;
    // The group holds no object and nothing uses it, so being the last one is the only ground left
    // for the refusal.
    EXPECT_FALSE(s.Erase(0, msg));
    EXPECT_EQ(msg, "オブジェクトグループは最低一つ必要です。");
}

TEST(ObjectKindSettings, AGroupALinkedPatternNamesIsNotErased) {
    // Line kinds are not edited by this dialog: erasing the group would leave
    // the pattern naming a group that is gone.
    Map_Data m = Linked_Map();
    // With an object still in 駅, the refusal for used groups could answer first and the check of
    // the patterns would not be reached.
    m.Object_Data[3].Kind = 0;  // 駅 holds no object now
    ObjectKind_Settings s(m);
    std::string msg;
    EXPECT_FALSE(s.Erase(1, msg));
    EXPECT_EQ(msg, "選択したオブジェクトグループは線種のパターンで使用されているので、削除できません");
}

TEST(ObjectKindSettings, NumberedNamesDuplicatesAndTypeChanges) {
    Map_Data m = Dialog_Map();
    // The number of a new name follows the one already in use, not the count of groups: with 新規7
    // among three groups the next is 新規8.
    m.ObjectKind_Data[1].Name = "新規7";
    ObjectKind_Settings s(m);
    const int32_t a = s.Add();
    EXPECT_EQ(s.Group(a).Name, "新規8");
    std::string msg, warn;
    // Added, made aggregated and back: one False flag per line kind.
    ASSERT_TRUE(s.Set_Type(a, ObjGroup_Aggregated, msg));
    ASSERT_TRUE(s.Set_Type(a, ObjGroup_Normal, msg));
    EXPECT_EQ(s.Group(a).Use_LineKind, std::vector<bool>(3, false));
    EXPECT_TRUE(s.Group(a).Use_ObjGroup.empty());
    // Mixed shapes warn once; the group takes the shape chosen last.
    ASSERT_TRUE(s.Set_Type(a, ObjGroup_Aggregated, msg));
    EXPECT_TRUE(s.Set_Use_ObjGroup(a, 0, true, msg, warn));
    EXPECT_TRUE(warn.empty());
    // Different shapes give a warning, not a refusal: the call returns true, sets the flag and
    // puts its text into warn instead of msg.
    EXPECT_TRUE(s.Set_Use_ObjGroup(a, 1, true, msg, warn));
    EXPECT_EQ(warn, "選択したオブジェクトグループの形状が異なっています。");
    EXPECT_EQ(s.Group(a).Shape, Shape_Point);
    // An aggregated group that uses this one cannot be used by it.
    ASSERT_TRUE(s.Set_Use_ObjGroup(2, a, true, msg, warn));
    // 地域 uses group a by now, so the reverse flag would make the two groups contain each other.
    EXPECT_FALSE(s.Set_Use_ObjGroup(a, 2, true, msg, warn));
    EXPECT_FALSE(s.Group(a).Use_ObjGroup[2]);
    // Set_Name lets the duplicate in; it is OK that refuses it. The settings stay open after the
    // refusal, so the name can be corrected and OK called again.
    s.Set_Name(a, "市区町村");
    EXPECT_FALSE(s.OK(msg));
    EXPECT_EQ(msg, "同じオブジェクトグループ名が存在しています。");
    // An empty name is no ground for refusal here, as long as no other group has the same one.
    s.Set_Name(a, "");
    EXPECT_TRUE(s.OK(msg));
}

TEST(LineKindSettings, ReorderAddAndOkKeepEveryLineItsKind) {
    Map_Data m = Dialog_Map();
    const std::vector<std::string> before = Kind_Identity(m);
    // These settings work on a copy of the line kinds: the map is passed again to OK, which writes
    // the result into it.
    LineKind_Settings s(m);
    s.Move(0, false);
    s.Move(2, true);
    const int32_t a = s.Add(Test_Pattern(9));
    s.Set_Name(a, "新線");
    // The two moves turned kinds 0, 1, 2 into 1, 2, 0. The new kind goes from 3 to 2, so the order
    // is 1, 2, new, 0, and index 2 is what the flags are tested at below.
    s.Move(a, true);
    std::string msg;
    ASSERT_TRUE(s.OK(m, msg)) << msg;
    EXPECT_EQ(Kind_Identity(m), before);
    EXPECT_EQ(m.Current_Map_Info.LineKind_Num, 4);
    // The new kind is allowed for no group.
    for (const Object_Kind& g : m.ObjectKind_Data) {
        if (g.Type == ObjGroup_Normal) {
            EXPECT_FALSE(g.Use_LineKind[2]);
        }
    }
}

TEST(LineKindSettings, RefusalsLeaveTheMapAndTheWork) {
    Map_Data m = Dialog_Map();
    m.Line_Data[0].Kind.push_back({0, 20000001, -1});
    m.Line_Data[0].Kind_Num = 2;
    const std::string bytes = Map_Bytes(m);
    LineKind_Settings s(m);
    std::string msg;
    EXPECT_FALSE(s.Erase(0, msg));
    EXPECT_EQ(msg, "選択した線種は4箇所で使用されているので、削除できません");
    s.Add(Test_Pattern(1));
    // Both new kinds get the same default name, unlike added object groups, which are numbered.
    // Left unnamed, they are the duplicate that OK refuses.
    s.Add(Test_Pattern(1));
    EXPECT_FALSE(s.OK(m, msg));
    EXPECT_EQ(msg, "同じ線種名が存在しています。");
    // The higher index goes first, since erasing 3 would move kind 4 down to its place.
    EXPECT_TRUE(s.Erase(4, msg));
    EXPECT_TRUE(s.Erase(3, msg));
    EXPECT_EQ(Map_Bytes(m), bytes);
}

TEST(LineKindSettings, LinkedPatternsCopyTheLastPattern) {
    Map_Data m = Dialog_Map();
    LineKind_Settings s(m);
    // The base pattern gets a colour of its own, so that the copy made by Add_Link can be
    // recognised.
    s.Kind(0).Pattern[0] = Test_Pattern(7);
    EXPECT_EQ(s.Add_Link(0, 1), 1);
    EXPECT_EQ(s.Kind(0).Pattern[1].Main.Color, 7);
    // Pattern 1 now differs from the base. The next link showing 8 and not 7 proves that the last
    // pattern is copied, not the first.
    s.Kind(0).Pattern[1] = Test_Pattern(8);
    EXPECT_EQ(s.Add_Link(0, 0), 2);
    EXPECT_EQ(s.Kind(0).Pattern[2].Main.Color, 8);
    // Moving link 2 up puts the link to group 0 before the link to group 1, and the result is its
    // new index.
    EXPECT_EQ(s.Move_Link(0, 2, true), 1);
    EXPECT_EQ(s.Kind(0).Pattern_Link[1].ObjGroup, 0);
    EXPECT_EQ(s.Move_Link(0, 1, true), 1);  // pattern 0 never moves
    // Deleting the link to group 0 lets the link to group 1 slide back to index 1.
    s.Delete_Link(0, 1);
    EXPECT_EQ(s.Kind(0).Pattern_Num, 2);
    EXPECT_EQ(s.Kind(0).Pattern_Link[1].ObjGroup, 1);
    // Turning the link off drops the linked patterns and leaves the base alone.
    s.Set_Linked(0, false);
    EXPECT_EQ(s.Kind(0).Pattern_Num, 1);
    // A mesh kind keeps its name and takes no link.
    s.Set_Name(2, "改名");
    EXPECT_EQ(s.Kind(2).Name, "メッシュ");
    EXPECT_EQ(s.Add_Link(2, 0), -1);
}

TEST(MergeGroups, TwoAndFiveOfSeven) {
    Map_Data m = Empty_Map();
    for (int i = 0; i < 7; ++i) Add_ObjectKind(m, "G" + std::to_string(i), Shape_Polygon, -1);
    Add_LineKind(m, "A", Test_Pattern(0), -1);
    Add_LineKind(m, "B", Test_Pattern(0), -1);
    // The two groups to be merged allow different kinds, so only a union of their flags gives true
    // for both afterwards.
    m.ObjectKind_Data[2].Use_LineKind = {true, false};
    m.ObjectKind_Data[5].Use_LineKind = {false, true};
    // Object i is put into group i, which lets the list of expected groups below be read as a map
    // from old to new index.
    for (int g = 0; g < 7; ++g) Add_Test_Object(m, g, "o" + std::to_string(g), {});
    std::vector<bool> chosen(7, false);
    chosen[2] = chosen[5] = true;
    std::string msg;
    EXPECT_EQ(Check_ObjGroup_Merge(m, chosen, "統合", msg), 0);
    EXPECT_EQ(Merge_Question(chosen), "2つを統合します。\r\nよろしいですか。");
    ASSERT_TRUE(Merge_ObjGroups(m, chosen, "統合"));
    EXPECT_EQ(m.Current_Map_Info.ObjectKind_Num, 6);
    EXPECT_EQ(m.ObjectKind_Data[2].Name, "統合");
    EXPECT_EQ(m.ObjectKind_Data[2].Use_LineKind, (std::vector<bool>{true, true}));
    EXPECT_EQ(m.ObjectKind_Data[3].Name, "G3");
    EXPECT_EQ(m.ObjectKind_Data[5].Name, "G6");
    // The merged group takes the lowest chosen index, so 5 becomes 2. Groups 3 and 4 keep their
    // places, and 6 closes the gap and becomes 5.
    const std::vector<int32_t> kinds = {0, 1, 2, 3, 4, 2, 5};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(m.Object_Data[size_t(i)].Kind, kinds[size_t(i)]) << i;
}

TEST(MergeGroups, RefusalsInTheirOrder) {
    Map_Data m = Dialog_Map();
    struct Case {
        std::vector<bool> chosen;
        std::string name;
        int32_t code;
        const char* text;
    };
    // The first case breaks two rules, no name and only one group, and must report the name. Code
    // 1 stands for the name, code 2 for an unsuitable choice.
    const std::vector<Case> cases = {
        {{true, false, false}, "", 1, "統合後の名称を設定してください。"},
        {{true, false, false}, "x", 2, "二つ以上選択してください。"},
        {{true, true, false}, "x", 2, "異なる形状のオブジェクトグループが選択されています。"},
        {{true, false, true}, "x", 2, "異なるオブジェクトのタイプのオブジェクトグループが選択されています。"},
    };
    for (const Case& c : cases) {
        std::string msg;
        EXPECT_EQ(Check_ObjGroup_Merge(m, c.chosen, c.name, msg), c.code) << c.text;
        EXPECT_EQ(msg, c.text);
    }
    std::string msg;
    EXPECT_FALSE(Check_LineKind_Mergeable(m, 2, msg));
    EXPECT_EQ(msg, "メッシュラインは結合できません。");
    // In this map kind 1 has a linked pattern, which rules it out of a merge just as the mesh kind
    // is ruled out above.
    Map_Data l = Linked_Map();
    EXPECT_FALSE(Check_LineKind_Mergeable(l, 1, msg));
    EXPECT_EQ(msg, "オブジェクトグループ連動型は結合できません。");
    EXPECT_EQ(Check_LineKind_Merge(m, {true, false, false}, "x", msg), 2);
}

TEST(MergeGroups, AggregatedGroupsMergedDoNotUseThemselves) {
    Map_Data m = Dialog_Map();
    const int32_t b = Add_ObjectKind(m, "広域", Shape_Polygon, -1);
    Make_Aggregated(m, b);  // uses every group, 地域 too
    m.ObjectKind_Data[2].Use_ObjGroup.push_back(false);
    std::vector<bool> chosen = {false, false, true, true};
    ASSERT_TRUE(Merge_ObjGroups(m, chosen, "地域"));
    // 広域 had its flag for 地域 set. A plain union would carry it over to the merged group at index
    // 2, which would then contain itself.
    EXPECT_FALSE(m.ObjectKind_Data[2].Use_ObjGroup[2]);
}

TEST(MergeLineKinds, EntriesOfMergedKindsNameTheMergedKind) {
    Map_Data m = Dialog_Map();
    Add_LineKind(m, "道", Test_Pattern(5), -1);  // 3
    m.Line_Data[0].Kind = {{0, -1, 20000001}, {1, 20000002, -1}};
    m.Line_Data[0].Kind_Num = 2;
    ASSERT_TRUE(Combine_LineKinds(m, {true, true, false, false}, "境界線", Test_Pattern(6)));
    EXPECT_EQ(m.Line_Data[0].Kind[0].Kind, 0);
    // The two entries now name the same kind, yet they are not joined into one: the second keeps
    // its own start.
    EXPECT_EQ(m.Line_Data[0].Kind[1].Kind, 0);
    EXPECT_EQ(m.Line_Data[0].Kind[1].Start, 20000002);
    EXPECT_EQ(m.LineKind_Data[0].Pattern[0].Main.Color, 6);
    // With kinds 0 and 1 merged into 0, 道 moves from index 3 to 2.
    EXPECT_EQ(m.LineKind_Data[2].Name, "道");
}

TEST(ReplaceNames, SearchReplaceAndReplaceAll) {
    Map_Data m = Dialog_Map();
    m.Object_Data[0].Names[0].Name2 = "甲町ab甲町";
    m.Object_Data[1].Names[0].Name2 = "ＡＢ";
    Object_Name_Replace r;
    std::string msg;
    EXPECT_FALSE(r.Search(m, {}, "", msg));
    EXPECT_EQ(msg, "検索文字列を入力してください。");
    // An empty list of groups means that every group is searched.
    ASSERT_TRUE(r.Search(m, {}, "町", msg));
    // A hit stands for a name, not for an occurrence: the second name of 甲町 has the character
    // twice and still counts once.
    ASSERT_EQ(r.Hits().size(), 3u);  // both names of 甲町, then 乙町
    EXPECT_TRUE(r.Hits()[0].First);
    EXPECT_FALSE(r.Hits()[1].First);
    // Groups not chosen are never searched.
    ASSERT_TRUE(r.Search(m, {false, true, true}, "町", msg));
    EXPECT_TRUE(r.Hits().empty());
    // Case and width differ.
    ASSERT_TRUE(r.Search(m, {}, "AB", msg));
    EXPECT_TRUE(r.Hits().empty());
    ASSERT_TRUE(r.Search(m, {}, "甲町", msg));
    // The list picks hits by their position, here the second name only. Both occurrences in it are
    // replaced, and the result counts one changed name.
    EXPECT_EQ(r.Replace(m, {false, true}, "甲町甲町", false), 1);
    EXPECT_EQ(m.Object_Data[0].Names[0].Name2, "甲町甲町ab甲町甲町");
    EXPECT_EQ(m.Object_Data[0].Names[0].Name1, "甲町");
    // With the last argument true the empty selection does not matter and both hits are replaced.
    // Five occurrences go, one in Name1 and four in Name2, but the result is 2 names.
    EXPECT_EQ(r.Replace(m, {}, "", true), 2);
    EXPECT_EQ(m.Object_Data[0].Names[0].Name1, "");
    EXPECT_EQ(m.Object_Data[0].Names[0].Name2, "ab");
}

TEST(ReplaceNames, TextReplacedLeftToRightWithoutOverlap) {
    // The search goes on behind each match, so "aaa" has one "aa" and keeps its last letter.
    // Inserted text is not searched again; otherwise replacing "ab" with "abab" would never end.
    const struct {
        const char *text, *what, *with, *out;
    } cases[] = {
        {"aaa", "aa", "b", "ba"},
        {"abab", "ab", "abab", "abababab"},
        {"xyz", "q", "r", "xyz"},
        {"市市", "市", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Replace_All_Text(c.text, c.what, c.with), c.out) << c.text;
}
