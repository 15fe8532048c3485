// A data set with every section of the data file filled, over a small map,
// for the data file tests.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <string>

#include "attrdata/accessors.h"
#include "attrdata/data_file.h"
#include "attrdata/data_file_reader.h"
#include "attrdata/data_file_writer.h"
#include "mapdata/map_build.h"
#include "mapdata/map_file.h"
#include "mapdata/map_load.h"

namespace df_test {

// The order of the six names matters, because Make_Set refers to these points by index as well as
// by name. Kinds alternate by i % 2 and positions run along a falling line: 名古屋 is index 2, of
// kind 0, at (2, 8), and 仙台 is index 5, of kind 1, at (5, 5).
inline Map_Data Make_DataFile_Map() {
    Map_Data m;
    Add_ObjectKind(m, "駅", Shape_Point, -1);
    Add_ObjectKind(m, "市区町村", Shape_Point, -1);
    Line_Pattern lp;
    lp.Main.Width = 0.5f;
    Add_LineKind(m, "道路", lp, -1);
    const char* names[] = {"東京", "大阪", "名古屋", "札幌", "福岡", "仙台"};
    for (int i = 0; i < 6; ++i) Add_PointObject(m, i % 2, names[i], "", float(i), float(10 - i));
    return m;
}

// Different k give different shape, word, font size and colour, so a mark that ends up in the
// wrong place after a round trip shows as a difference. For k = 2 the shape is 2, the word 記2, the
// size 4.5 and the colour 0x123458.
inline Mark_Info Sample_Mark(int k) {
    Mark_Info m;
    m.Kind = 1;
    m.Shape = static_cast<int16_t>(k);
    m.Word = "記" + std::to_string(k);
    m.Font.Face = "ＭＳ ゴシック";
    m.Font.Size = 2.5f + k;
    m.Fill.Kind = 8;
    m.Fill.Line.Main.Color = 0x123456 + k;
    m.Frame.Cross.Part[1].Mark.Word = "x";
    return m;
}

// Every section of the file gets at least one entry.
inline Data_File_Set Make_Set(bool attached) {
    Data_File_Set s;
    s.Map = Make_DataFile_Map();
    Attribute_Data& ad = s.Attr;
    Redim_HAIRETU_Majar(ad, false);
    // Holds a pointer to s.Map, so the map is filled before this and s has to stay in place while
    // env is used.
    Attribute_Env env{&s.Map, nullptr, 1};
    ad.Data_Info.Map_File = "日本地図";
    ad.Data_Info.Comment = "コメント\r\n二行目";
    ad.Data_Info.Map_Attached = attached;
    // The last two arguments match what is filled in below: four object rows and one dummy object
    // here, two rows and no dummy for the second layer.
    Add_Layer(ad, env, "人口", Layer_Point, 20200101, 4, 1);
    Add_Layer(ad, env, "面積", Layer_Area, -1, 2, 0);
    for (int r = 0; r < 4; ++r) {
        // Rows of both layers share one array, so a row is reached through its layer's
        // First_Object and not by r alone.
        Layer_Object& o = ad.Layer_Objects[ad.Layers[0].First_Object + r];
        o.Object_Number = r;
        o.Name = s.Map.Object_Data[r].Names[0].Name1;
        o.Symbol_Point = {float(r), 1.5f};
        o.Label_Point = {float(r), 2.5f};
        // Just row 1 gets a link, so both filled and empty strings go through the file.
        o.URL_Name = r == 1 ? "地図" : "";
        o.URL_Address = r == 1 ? "https://example.jp/" : "";
    }
    for (int r = 0; r < 2; ++r) {
        Layer_Object& o = ad.Layer_Objects[ad.Layers[1].First_Object + r];
        // Number and name must mean the same map object, since the reader looks objects up by
        // name. Rows 0 and 1 take objects 4 and 5, that is 福岡 and 仙台.
        o.Object_Number = 4 + r;
        o.Name = s.Map.Object_Data[4 + r].Names[0].Name1;
    }
    // Entry 0 must exist already, so this comes after Add_Layer. Number, name and position agree
    // with point 5 of the map.
    ad.Layers[0].Dummy_Objects[0] = {5, "仙台", {5, 5}};
    ad.Layers[0].Dummy_Group[1] = true;
    ad.Layers[0].Dummy_Clip = true;
    ad.Layers[0].Object_Mark = Sample_Mark(4);
    auto texts = [](std::initializer_list<const char*> t) { return std::vector<std::string>(t.begin(), t.end()); };
    // The texts decide the storage type. 1 to 3 fit a byte, -1 and 300 do not, 40000 is above the
    // 16-bit limit of 32767, and 1.2345678 has more digits than a Single keeps. For strings and
    // categories the unit argument carries the marker STR or CAT. Each list has one text per row
    // of its layer, four or two.
    Add_DataItem(ad, env, 0, "小", "", texts({"1", "2", "3", ""}), true);           // Byte, one missing
    Add_DataItem(ad, env, 0, "中", "人", texts({"-1", "300", "2", "5"}), true);     // Integer
    Add_DataItem(ad, env, 0, "大", "", texts({"40000", "1", "2", "3"}), true);      // Long
    Add_DataItem(ad, env, 0, "率", "%", texts({"0.5", "1.25", "2", "3"}), true);    // Single
    Add_DataItem(ad, env, 0, "精", "", texts({"1.2345678", "2", "3", "4"}), true);  // Double
    Add_DataItem(ad, env, 0, "名", "STR", texts({"あ", "い", "", "え"}), true);     // String
    Add_DataItem(ad, env, 0, "類", "CAT", texts({"甲", "乙", "甲", "丙"}), true);   // Category
    Add_DataItem(ad, env, 1, "面積", "km2", texts({"12.5", "7"}), true);
    for (int i = 0; i < ad.Data_Count.DataItem_Num; ++i) {
        Data_Item& d = ad.Data_Items[i];
        d.Mode_Enable = "11111111";
        // The contour values are variants that are read back with std::get<double>, so the
        // literals here are written as doubles.
        d.Settings.Contour_Settings.Lines.Strong_Value = 3.5;
        d.Settings.Contour_Settings.Single_Value[2] = 7.0;
        d.Settings.Size_Settings.Mark = Sample_Mark(i);
        d.Settings.Turn_Settings.Turn_Value = 180;
        d.Settings.Count_Settings.Overlap = 2;
        d.Settings.Line_Settings.Arrow.Head_Angle = 25;
    }
    // Runs after the last Add_DataItem, so that Class_Num covers the classes of all items. The
    // marks repeat with a period of three.
    for (int i = 0; i < ad.Data_Count.Class_Num; ++i) ad.Classes[i].Mark = Sample_Mark(i % 3);

    // Appends at position count, not at the end of the vector, because the counter is the valid
    // length and the vector may already hold spare elements. With size 1 and count 0, element 0 is
    // overwritten, the size stays 1 and the count becomes 1.
    auto add = [](auto& v, auto& count, auto value) {
        if (v.size() < std::size_t(count) + 1) v.resize(std::size_t(count) + 1);
        v[count] = value;
        ++count;
    };
    SyntheticObject so;
    so.Name = "合成";
    // Has to equal the number of entries in Members. One member is flagged true and one false to
    // cover both.
    so.Member_Num = 2;
    so.Members = {{0, "東京", true}, {1, "大阪", false}};
    so.Box = {0, 0, 1, 1};
    add(ad.Synthetic_Objects, ad.Data_Count.Synthetic_Num, so);
    ad.Layers[1].First_Synthetic = 0, ad.Layers[1].Synthetic_Num = 1;
    GraphDataSet g;
    g.Title = "グラフ";
    g.Item_Num = 2;
    g.Item[0] = 1, g.Item[1] = 2;
    g.Share_Text = "s";
    g.Share_Settings = {99, -7.25};
    add(ad.Graph_DataSets, ad.Data_Count.Graph_DataSet_Num, g);
    ad.Layers[0].Graph = {0, 0, 1};
    TripDataSet t;
    t.Title = "移動";
    t.Subjects = "A\tB";
    add(ad.Trip_DataSets, ad.Data_Count.Trip_DataSet_Num, t);
    ad.Layers[1].Trip = {0, 0, 1};
    LabelDataSet lb;
    lb.Title = "ラベル";
    lb.Fringe = 1;
    lb.Fringe_Color = 0xFF00;
    add(ad.Label_DataSets, ad.Data_Count.Label_DataSet_Num, lb);
    ad.Layers[0].Label = {0, 0, 1};
    // The 2 in the set matches the two stack entries added next, as the 1 in the series set
    // matches its single entry. The set counters live in Data_Info and the entry counters in
    // Data_Count.
    add(ad.OverLay_Sets, ad.Data_Info.OverLay_Set_Num, OverLay_Set{"重ね", 2, 0, true});
    add(ad.OverLay_Stack, ad.Data_Count.OverLay_Entry_Num, OverLayDataSet{0, 1, 0, Solo_Mode::Paint, true});
    add(ad.OverLay_Stack, ad.Data_Count.OverLay_Entry_Num, OverLayDataSet{1, 0, 0, Solo_Mode::Paint, false});
    add(ad.Series_Sets, ad.Data_Info.Series_Set_Num, Series_Set{"連続", 1, 0});
    add(ad.Series_Stack, ad.Data_Count.Series_Entry_Num,
        SeriesDataSet{1, 0, Total_Display::Per_Layer, 0, Solo_Mode::Paint});
    add(ad.Curve_Stack, ad.Data_Count.Curve_Num, Curve_Entry{0, 1, 2, 3.5f, 4.5f});
    add(ad.Search_Condition_Sets, ad.Data_Count.Search_Condition_Set_Num, Search_Condition_Set{true, 1, "検索"});
    ad.Search_Condition_Stages.resize(2);
    ad.Search_Conditions.resize(2);
    ad.Search_Condition_Stages[0][0] = {1, 0};
    ad.Search_Conditions[0][0][0] = {0, 0, Comparison_Code::Greater_Equal, "２"};

    Data_File_Output& o = s.Output;
    o.Map_View.Map_Extent = {0, 0, 5, 10};
    o.Map_View.View_Rect = {1, 1, 4, 9};
    o.Map_View.Margin_Left = 4;
    o.Map_View.Print_Window_Pos = {10, 20, 300, 400};
    // pictures: a 1x1, a uniform and an incompressible one
    auto pic = [&](int w, int h, bool random) {
        Picture_Info p;
        p.Width = w, p.Height = h, p.Transparent = true, p.Transparent_Color = 0xFFFFFF;
        // Three bytes per pixel: 3 bytes for the 1x1 picture, 3600 for 40x30 and 768 for 16x16.
        std::string px(std::size_t(w) * h * 3, '\x40');
        // A fixed seed makes the noise the same in each run, so byte comparisons are repeatable.
        // The generator relies on unsigned wraparound, and the shift by 16 skips the low bits,
        // which vary least.
        uint32_t x = 12345;
        if (random)
            for (char& c : px) x = x * 1103515245 + 12345, c = char(x >> 16);
        add(ad.Picture_List, ad.Data_Count.Picture_Num, p);
        // Pushed together with the Picture_List entry, so both lists keep the same order.
        o.Picture_Pixels.push_back(px);
    };
    pic(1, 1, false);
    pic(40, 30, false);
    pic(16, 16, true);
    // The counters sit in Map_Accessory and the lists in Figures, so each add below has to be
    // given the matching pair.
    Fig_Counts& c = o.Map_Accessory.Fig_Counts;
    Figure_Lists& f = o.Figures;
    add(f.Fig_Text, c.Fig_Text_Num, Fig_Text_Info{"文字", 0, "1.5", "2.5", {}, 1, 0xFF});
    Fig_Line_Info fl;
    // Points are kept in a separate flat list, so this must equal the number of points added for
    // the line below, here (1, 2) and (3, 4).
    fl.Point_Num = 2;
    fl.Fill_Tile.Kind = 8;
    add(f.Fig_Line, c.Fig_Line_Num, fl);
    add(f.Fig_Line_Points, c.Fig_Line_Point_Num, Point_Data{1, 2});
    add(f.Fig_Line_Points, c.Fig_Line_Point_Num, Point_Data{3, 4});
    Fig_Circle_Info fc;
    fc.Radius_Red = 3;
    add(f.Fig_Circle, c.Fig_Circle_Num, fc);
    Fig_Point_Info fp;
    fp.Point_Num = 1;
    fp.Caption = "点";
    add(f.Fig_Point, c.Fig_Point_Num, fp);
    add(f.Fig_Point_Points, c.Fig_Point_Point_Num, Point_Data{2, 2});
    Fig_Image_Info fi;
    fi.Picture = 1;
    add(f.Fig_Image, c.Fig_Image_Num, fi);
    // One index item for each of the five figures added above, in the same order: text, line,
    // circle, point, image.
    for (int16_t k = 0; k < 5; ++k) add(f.Fig_Index, c.Fig_Num, Fig_Index_Item{k, 0, k == 4 ? 2 : 0, 0, 0});
    Accessory_Setting& a = o.Map_Accessory;
    a.Title.Font.Face = "タイトル";
    // Matches the two entries of Legend_Positions set below.
    a.Legend_Style.Position_Num = 2;
    a.Legend_Style.Symbol_Legend.Positive_Word = "正の値";
    a.Legend_Style.LineKind_Legend.Show_Flags = "1";
    a.Compass.Direction_Text = {"N", "S", "W", "E"};
    a.Missing_Legend.Word = "欠損値";
    a.Back_Image.User_Folder = "/tmp/背景";
    a.Keiisen.Show = -1;
    a.View_3D = {-1, 65, 0, 0, 100};
    o.Legend_Positions = {{1, 1}, {2, 2}};
    Screen_Setting_Info ss;
    ss.Name = "画面1";
    ss.Legend_X = "1\t2";
    add(o.Screen_Setting_List, ad.Data_Count.Screen_Setting_Num, ss);
    // One mark for each of the two object kinds of the map.
    ad.ObjectKind_Mark = {Sample_Mark(1), Sample_Mark(2)};
    return s;
}

// Equal bytes, or where they first differ.
inline ::testing::AssertionResult Same_Bytes(const std::string& a, const std::string& b) {
    if (a == b) return ::testing::AssertionSuccess();
    // If one string is a prefix of the other, i stops at the shorter length: "abc" and "abcd" give
    // sizes 3 and 4 and byte 3.
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return ::testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size() << ", first difference at byte "
                                         << i;
}

// The set written to bytes and read back into `back`.
inline ::testing::AssertionResult Write_And_Read(const Data_File_Set& s, const DataFile_Read_Env& env,
                                                 std::string& bytes, Data_File_Set& back) {
    // The failure text says whether writing or reading went wrong. The bytes are handed out so
    // that a caller can write `back` again and compare. Warnings from a successful read are
    // dropped, so a test that needs them has to call the reader itself.
    std::string e;
    if (!Build_DataFile_Bytes(s, bytes, e, Program_Style_Presets)) return ::testing::AssertionFailure() << "write: " << e;
    ObjectName_Index_Info index;
    std::string msg, map_path;
    if (!Read_DataFile_Bytes(bytes, msg, back, index, map_path, env))
        return ::testing::AssertionFailure() << "read: " << msg;
    return ::testing::AssertionSuccess();
}

// A scratch folder removed at the end of the test.
struct Temp_Dir {
    std::string path;
    Temp_Dir() {
        // mkdtemp replaces the X characters in place, so the template must be a writable array and
        // not a pointer to a literal.
        char t[] = "/tmp/zv_datafile_XXXXXX";
        path = ::mkdtemp(t);
    }
    ~Temp_Dir() { std::system(("rm -rf '" + path + "'").c_str()); }
};

inline std::string Read_File(const std::string& p) {
    std::ifstream f(p, std::ios::binary);
    // Binary mode keeps line ends and zero bytes as they are. A file that cannot be opened gives
    // an empty string.
    return std::string(std::istreambuf_iterator<char>(f), {});
}
inline void Write_File(const std::string& p, const std::string& b) {
    // Replaces an existing file. The data is flushed when f goes out of scope, so the file is
    // complete once the function returns.
    std::ofstream f(p, std::ios::binary);
    f << b;
}

// The environment for reading: the map folder holds "日本地図.mpf".
struct Read_Setup {
    // Declared first and therefore destroyed last, so the folder outlives the members that refer
    // to it.
    Temp_Dir dir;
    MapFile_Folders folders;
    DataFile_Read_Env env{&Program_Style_Presets};
    explicit Read_Setup(const Map_Data& map) {
        folders.MapFile_Folder = dir.path;
        folders.Program_Folder = dir.path;
        Map_Message_List m;
        // The file name has to be the Map_File value of the data set plus ".mpf", or the reader
        // will not find the map. ASSERT macros cannot be used in a constructor, so a failed save
        // is recorded and the test runs on.
        EXPECT_TRUE(Save_MapFile(dir.path + "/日本地図.mpf", map, m));
        // Points into this object, so pass a Read_Setup by reference and keep it alive for as long
        // as env is used.
        env.Folders = &folders;
    }
};

}  // namespace df_test
