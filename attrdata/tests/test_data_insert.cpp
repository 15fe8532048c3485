// Inserting a second data set: layers appended, references shifted.
#include "test_data_file_fixture.h"

#include "attrdata/data_file_peek.h"
#include "attrdata/data_insert.h"

using namespace df_test;

namespace {

// A set of n point layers with one item each, over the fixture map.
Data_File_Set Layers_Set(int n, const std::string& prefix) {
    // The set is built so that a merge has something to shift: an overlay entry, a figure and a
    // picture all refer to other records by number. The prefix gives two sets different names,
    // texts and pixels, so a test can tell which set a merged record came from.
    Data_File_Set s;
    s.Map = Make_DataFile_Map();
    Attribute_Data& ad = s.Attr;
    Redim_HAIRETU_Majar(ad, false);
    // The environment points at the map inside s, so it is used only while s is still in this
    // function and is not handed out.
    Attribute_Env env{&s.Map, nullptr, 1};
    ad.Data_Info.Map_File = "日本地図";
    for (int L = 0; L < n; ++L) {
        // Layers are named prefix plus number, "A0", "A1" and so on. One layer with an empty
        // prefix stays unnamed, which is the state the Name_Single_Layer test starts from.
        Add_Layer(ad, env, n == 1 && prefix.empty() ? "" : prefix + std::to_string(L), Layer_Point, -1, 2, 0);
        for (int r = 0; r < 2; ++r) {
            // Layer_Objects is one array shared by the layers, so a row is reached through
            // First_Object. Row r stands for map object r and takes its first name.
            Layer_Object& o = ad.Layer_Objects[ad.Layers[L].First_Object + r];
            o.Object_Number = r;
            o.Name = s.Map.Object_Data[r].Names[0].Name1;
        }
        // Both values are exact in binary, so a test may compare them with EXPECT_EQ. Each layer
        // adds two cells, so n layers fill 2n cells.
        Add_DataItem(ad, env, L, "値", "", {"1.5", "2.25"}, false);  // Single cells
    }
    // The array holds one record more than the count set below. The stack, series, picture and
    // figure arrays here follow the same pattern, so a merge has to append at the count and not at
    // the array's end.
    ad.OverLay_Sets.assign(2, OverLay_Set{});
    ad.Data_Info.OverLay_Set_Num = 1;
    ad.OverLay_Sets[0] = {"重ね", 1, 0, false};
    ad.OverLay_Stack.assign(2, OverLayDataSet{});
    // The entry names the last layer, counted from 0. With n = 2 it holds 1, which becomes 4
    // behind three loaded layers.
    ad.OverLay_Stack[0].Layer = n - 1;
    ad.Data_Count.OverLay_Entry_Num = 1;
    ad.Series_Sets.assign(2, Series_Set{});
    ad.Data_Info.Series_Set_Num = 1;  // one empty, untitled series set
    Fig_Counts& c = s.Output.Map_Accessory.Fig_Counts;
    // Figures count layers from 1, unlike the overlay stack: the text figure has 0, which binds it
    // to every layer, and the image figure has n, the last layer.
    s.Output.Figures.Fig_Index = {
        Fig_Index_Item{Fig_Kind_Text, 0, 0, 0, 0}, Fig_Index_Item{Fig_Kind_Image, 0, n, 0, 0}, {}};
    s.Output.Figures.Fig_Text = {Fig_Text_Info{prefix, 0, "0", "0", {}, 0, 0}, {}};
    s.Output.Figures.Fig_Image.assign(2, Fig_Image_Info{});
    // This is an index from 0 into Picture_List, so it has to move by the number of pictures
    // already loaded.
    s.Output.Figures.Fig_Image[0].Picture = 0;
    c.Fig_Num = 2, c.Fig_Text_Num = 1, c.Fig_Image_Num = 1;
    ad.Picture_List.assign(2, Picture_Info{});
    ad.Picture_List[0].Width = ad.Picture_List[0].Height = 1;
    ad.Data_Count.Picture_Num = 1;
    s.Output.Legend_Positions = {{1, 2}};
    // The first byte comes from the prefix, giving "Axy" or "Bxy", so the pixels show whose
    // picture they are.
    s.Output.Picture_Pixels = {prefix.empty() ? "abc" : prefix.substr(0, 1) + "xy"};
    return s;
}

}  // namespace

// The loaded set has three layers and the inserted one two, so a shift by the wrong set's count
// gives a different number and fails.
TEST(DataInsert, ThreePlusTwoLayersGiveFiveWithShiftedReferences) {
    Data_File_Set a = Layers_Set(3, "A"), b = Layers_Set(2, "B");
    const Data_File_Set m = Merge_Data_Sets(a, b);
    const Attribute_Data& ad = m.Attr;
    // The checks below index deep into the arrays, so an inconsistent set ends the test here. The
    // streamed front() is evaluated only on failure, when the list has an entry.
    ASSERT_TRUE(Check_Attribute_Data(ad).empty()) << Check_Attribute_Data(ad).front();
    EXPECT_EQ(ad.Data_Info.Layer_Num, 5);
    // Layer 4 is the inserted set's layer 4 - 3 = 1.
    EXPECT_EQ(ad.Layers[4].Name, "B1");
    // The inserted set's overlay entry of its layer 1 now names layer 4.
    EXPECT_EQ(ad.Data_Info.OverLay_Set_Num, 2);
    EXPECT_EQ(ad.OverLay_Stack[1].Layer, 4);
    // The loaded set has one overlay entry, so the inserted overlay's entries start at 1.
    EXPECT_EQ(ad.OverLay_Sets[1].First, 1);
    // Its Single values follow the loaded set's Single cells.
    EXPECT_EQ(Get_Data_Value(ad, 0, 1, 4), 2.25);
    // The loaded layers use 3 * 2 = 6 cells and the inserted layer 0 two more, so layer 4 starts
    // at cell 8.
    EXPECT_EQ(ad.Data_Items[ad.Layers[4].First_Item].First_Cell, 3 * 2 + 2);
    // Figures: a figure bound to layer 2 (of 2) is bound to layer 2 + 3; one
    // bound to every layer stays so; the image shows the inserted picture.
    const Figure_Lists& f = m.Output.Figures;
    EXPECT_EQ(m.Output.Map_Accessory.Fig_Counts.Fig_Num, 4);
    EXPECT_EQ(f.Fig_Index[2].Layer, 0);
    // The figure's number within its own kind moves too: one text is loaded, so the inserted text
    // 0 becomes text 1.
    EXPECT_EQ(f.Fig_Index[2].Num, 1);
    EXPECT_EQ(f.Fig_Index[3].Layer, 5);
    EXPECT_EQ(f.Fig_Image[1].Picture, 1);
    EXPECT_EQ(f.Fig_Image[0].Picture, 0);
    EXPECT_EQ(m.Output.Picture_Pixels[1], "Bxy");
    // Exactly one empty series set survives.
    EXPECT_EQ(ad.Data_Info.Series_Set_Num, 1);
    // The helper sets no comment in either set, and the merged comment still holds the line break.
    EXPECT_EQ(ad.Data_Info.Comment, "\r\n");
}

// Merging in memory is not enough: the result must also pass the writer and come back through the
// reader with its five layers.
TEST(DataInsert, MergedSetSavesAndReadsBack) {
    Data_File_Set m = Merge_Data_Sets(Layers_Set(3, "A"), Layers_Set(2, "B"));
    Read_Setup rs(m.Map);
    std::string bytes;
    Data_File_Set back;
    ASSERT_TRUE(Write_And_Read(m, rs.env, bytes, back));
    EXPECT_EQ(back.Attr.Data_Info.Layer_Num, 5);
}

TEST(DataInsert, SingleUnnamedLayersAreNamedAfterTheirFiles) {
    Data_File_Set a = Layers_Set(1, ""), b = Layers_Set(1, "");
    // The layers are named before the merge, while each set still has just one layer. The name is
    // taken over whole, extension included.
    Name_Single_Layer(a, "first.zvl");
    Name_Single_Layer(b, "Clipboard");
    const Data_File_Set m = Merge_Data_Sets(a, b);
    EXPECT_EQ(m.Attr.Layers[0].Name, "first.zvl");
    EXPECT_EQ(m.Attr.Layers[1].Name, "Clipboard");
}

TEST(DataInsert, Refusals) {
    Data_File_Set a = Layers_Set(1, "A");
    // An empty string means the insertion is allowed; otherwise the result is the message for the
    // user. The last argument is the own value that Get_DataFile_MapName reports, and -1 is
    // refused even though the map name matches.
    EXPECT_EQ(Check_Insert_Data(a, "日本地図", 0), "");
    EXPECT_EQ(Check_Insert_Data(a, "ほかの地図", 0), "使用する地図ファイルが一致していません。");
    EXPECT_EQ(Check_Insert_Data(a, "日本地図", -1), "ユーザー定義点データを使用したファイルは挿入できません。");
    // Map names are compared without regard to case, so "JAPAN" matches "Japan".
    a.Attr.Data_Info.Map_File = "Japan";
    EXPECT_EQ(Check_Insert_Data(a, "JAPAN", 0), "");
    // Here the loaded set is the obstacle: the same matching map and own value 0 are refused once
    // it has user points.
    a.Attr.Data_Info.UserPoint_Num = 1;
    EXPECT_EQ(Check_Insert_Data(a, "Japan", 0), "ユーザー定義点データを使用しているのでこの機能は使えません。");
}

TEST(DataFilePeek, TaggedTextAndFiles) {
    // The start value 5 is neither 0 nor -1, the two results the peek gives here, so it shows
    // whether a call wrote own at all.
    int16_t own = 5;
    EXPECT_EQ(Get_DataFile_MapName("", "\r\n\r\nMAP\t日本\r\nTITLE\ta\r\n", own), "日本");
    EXPECT_EQ(own, 0);
    own = 5;
    EXPECT_EQ(Get_DataFile_MapName("", "definition\r\nA\t1\t2\r\n", own), "");
    EXPECT_EQ(own, -1);
    EXPECT_EQ(Get_DataFile_MapName("", "COMMENT,x\nMAP,Japan.mpf\n", own), "Japan");  // LF ends, ".MPF" dropped
    own = 5;
    // The file does not exist, so own 0 comes from the extension alone, matched in mixed case. The
    // unknown ".doc" below leaves own at 5.
    EXPECT_EQ(Get_DataFile_MapName("/nowhere/a.ZvLm", "", own), "");
    EXPECT_EQ(own, 0);
    own = 5;
    EXPECT_EQ(Get_DataFile_MapName("/nowhere/a.doc", "", own), "");
    EXPECT_EQ(own, 5);

    Temp_Dir d;
    Write_File(d.path + "/t.csv", "\r\nMAP,Tokyo\r\n");
    EXPECT_EQ(Get_DataFile_MapName(d.path + "/t.csv", "", own), "Tokyo");
    // Old and current binary headers.
    auto s16 = [](int16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    // These helpers write integers in the machine's byte order, and str puts a 16-bit byte count
    // before the text.
    auto s32 = [](int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto str = [&](const std::string& t) { return s16(int16_t(t.size())) + t; };
    // With 1240 the map name follows the number directly; with 1260 below it starts ten bytes
    // later, so the peek must branch on that first number.
    Write_File(d.path + "/a.zvl", s16(1240) + str("MAP1"));
    EXPECT_EQ(Get_DataFile_MapName(d.path + "/a.zvl", "", own), "MAP1");
    EXPECT_EQ(own, 0);
    Write_File(d.path + "/b.zvl",
               s16(1260) + std::string(10, '\0') + str("M2") + s32(12) + std::string(4, '\0') + str(""));
    EXPECT_EQ(Get_DataFile_MapName(d.path + "/b.zvl", "", own), "M2");
    EXPECT_EQ(own, -1);
    // The last header comes from the real writer, so the peek is held to what Save_DataFile
    // produces and not only to bytes built by hand.
    Data_File_Set s = Make_Set(false);
    std::string msg;
    ASSERT_TRUE(Save_DataFile(d.path + "/c.zvl", s, msg, Program_Style_Presets));
    EXPECT_EQ(Get_DataFile_MapName(d.path + "/c.zvl", "", own), "日本地図");
    EXPECT_EQ(own, 0);
}

// The peek reads tagged text with the reader's rules, so that every text the
// reader would load with a map finds its map name.
TEST(DataFilePeek, TaggedTextFollowsTheReader) {
    struct Case {
        const char* what;
        std::string text;
        std::string name;
        int16_t own;
    };
    // Own is 0 in each row, also where no name is found, so the name and own have to be judged
    // separately.
    const Case cases[] = {
        {"comma text with a tab in a later quoted cell", "MAP,japan\r\nTITLE,\"a\tb\"\r\nA0,1\r\n", "japan", 0},
        {"first line without separator decides nothing", "MAP\r\nMAP,japan\r\n", "", 0},
        {"one-cell MAP form, rest dropped", "MAP japan.MPF,x\r\n", "japan", 0},
        {"DUMMY block before MAP", "DUMMY,A0\r\nA1\r\nEND\r\nMAP,japan\r\n", "japan", 0},
        {"DUMMY closed by full-width END", "DUMMY\r\nA0\r\nＥＮＤ\r\nMAP,japan\r\n", "japan", 0},
        {"LAYER before MAP: the reader asks for the map", "LAYER,a\r\nMAP,japan\r\n", "", 0},
        {"DUMMY_GROUP before MAP: the reader asks for the map", "DUMMY_GROUP,駅,END\r\nMAP,japan\r\n", "", 0},
        {"multi-line TITLE cell of an LF text", "TITLE,\"a\nb\"\nMAP,japan\n", "japan", 0},
        {"data row before MAP", "TITLE,a\r\nA0,1\r\nMAP,japan\r\n", "", 0},
        {"blank-separated text", "\r\nmap japan\r\n", "japan", 0},
        {"CR LF header line, then LF lines", "COMMENT,x\r\nTITLE,a\nMAP,japan\n", "japan", 0},
    };
    for (const Case& c : cases) {
        int16_t own = 5;
        EXPECT_EQ(Get_DataFile_MapName("", c.text, own), c.name) << c.what;
        EXPECT_EQ(own, c.own) << c.what;
    }
    // A UTF-8 text file is decoded as the reader decodes it.
    Temp_Dir d;
    // The hex escape ends at M, which is no hex digit, so the byte order mark and the MAP key can
    // share one literal.
    Write_File(d.path + "/u.txt", "\xEF\xBB\xBFMAP\t日本地図\r\nA0\t1\r\n");
    Write_File(d.path + "/s.csv", std::string("MAP,") + "\x93\xfa\x96\x7b" + "\r\n");  // 日本 in CP932
    int16_t own = 5;
    EXPECT_EQ(Get_DataFile_MapName(d.path + "/u.txt", "", own), "日本地図");
    EXPECT_EQ(Get_DataFile_MapName(d.path + "/s.csv", "", own), "日本");
    // UTF-16 with its byte order mark, longer than the part looked at.
    std::string wide = "\xFF\xFE";
    std::string rows;
    // Each row has 6 characters, so 8000 rows make 96000 bytes in UTF-16. The cut-off part must
    // still decode to the MAP line near the start.
    for (int i = 0; i < 8000; ++i) rows += "A0\t1\r\n";
    // The text is pure ASCII, so a zero byte after each character gives little-endian UTF-16,
    // matching the FF FE mark.
    for (char c : "COMMENT\tx\r\nMAP\tjapan\r\n" + rows) wide += c, wide += '\0';
    Write_File(d.path + "/w.txt", wide);
    EXPECT_EQ(Get_DataFile_MapName(d.path + "/w.txt", "", own), "japan");
}

TEST(DataInsert, InsertingADataFileKeepsTheLoadedSetOnFailure) {
    Data_File_Set loaded = Layers_Set(1, "");
    Read_Setup rs(loaded.Map);
    Data_File_Set file = Layers_Set(2, "B");
    std::string msg;
    ASSERT_TRUE(Save_DataFile(rs.dir.path + "/b.zvl", file, msg, Program_Style_Presets)) << msg;
    int16_t own = 0;
    const std::string name = Get_DataFile_MapName(rs.dir.path + "/b.zvl", "", own);
    // The path is copied into the returned function, which therefore does not depend on the
    // argument's lifetime. The read setup is held by reference and must outlive it.
    auto load = [&](const std::string& path) {
        return [&, path](Data_File_Set& out, std::string& m) {
            ObjectName_Index_Info index;
            std::string mp;
            return Read_DataFile(path, m, out, index, mp, rs.env);
        };
    };
    // A file that cannot be read leaves the loaded set as it was.
    const Data_File_Set before = loaded;
    // Name and own come from the readable b.zvl, so the map check passes and the failure arises in
    // the reader.
    EXPECT_FALSE(Insert_Data_Set(loaded, "a.zvl", name, own, "x.zvl", load(rs.dir.path + "/none.zvl"), msg));
    EXPECT_NE(msg.find("が見つかりません。"), std::string::npos);
    EXPECT_EQ(loaded.Attr.Data_Info.Layer_Num, 1);
    // A successful insertion names this layer "a.zvl", so an empty name shows that the naming was
    // not kept either.
    EXPECT_EQ(loaded.Attr.Layers[0].Name, "");
    // The real file is appended.
    ASSERT_TRUE(Insert_Data_Set(loaded, "a.zvl", name, own, "b.zvl", load(rs.dir.path + "/b.zvl"), msg)) << msg;
    EXPECT_EQ(loaded.Attr.Data_Info.Layer_Num, 3);
    EXPECT_EQ(loaded.Attr.Layers[0].Name, "a.zvl");
    // The inserted set has two named layers, so "b.zvl" is not used and they stay "B0" and "B1".
    EXPECT_EQ(loaded.Attr.Layers[2].Name, "B1");
    EXPECT_TRUE(Check_Attribute_Data(loaded.Attr).empty());
}
