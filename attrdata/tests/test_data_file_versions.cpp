// Files of every version from 1264 to 1275, written by the independent test
// encoder tests/tools/datafile_encoder.py from the format tables: each reads
// with the completions of its version, saves as 1275 and reads back the same.
#include "test_data_file_fixture.h"

#include <algorithm>

using namespace df_test;

namespace {

// The message can be filled even when ok is true, because a file that loads with warnings still
// counts as read.
struct Loaded {
    bool ok = false;
    std::string message;
    Data_File_Set set;
};

// Needs python3 on the path and ZV_SOURCE_DIR defined as a string literal. The file, for example
// v1264.zvl, stays in the scratch folder until rs is destroyed, so a test can open it again after
// loading.
Loaded Load_Version(int v, Read_Setup& rs) {
    const std::string path = rs.dir.path + "/v" + std::to_string(v) + ".zvl";
    const std::string cmd =
        "python3 '" ZV_SOURCE_DIR "/tests/tools/datafile_encoder.py' " + std::to_string(v) + " '" + path + "'";
    // ASSERT needs a void function, so a failing encoder is only recorded here and the read below
    // is still tried.
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    Loaded r;
    ObjectName_Index_Info index;
    std::string mp;
    r.ok = Read_DataFile(path, r.message, r.set, index, mp, rs.env);
    return r;
}

}  // namespace

class DataFileVersions : public ::testing::TestWithParam<int> {};

// Where an expectation depends on v, the condition marks the version at which the result changes.
// With v <= 1270 ? 0 : 2, files from 1264 to 1270 must come out with the completed 0, and from
// 1271 on with the 2 from the file.
TEST_P(DataFileVersions, ReadsWithCompletionsAndSavesAs1275) {
    const int v = GetParam();
    Read_Setup rs(Make_DataFile_Map());
    rs.env.Presets = &Program_Style_Presets;
    Loaded r = Load_Version(v, rs);
    // Stops here on failure, since the lines below index into vectors that a failed read may leave
    // empty.
    ASSERT_TRUE(r.ok) << r.message;
    // The saved map agrees with the file, so there must be no warning at all. The last two tests
    // change the map to provoke them.
    EXPECT_EQ(r.message, "");
    const Attribute_Data& ad = r.set.Attr;
    const Data_File_Output& o = r.set.Output;
    const Accessory_Setting& a = o.Map_Accessory;

    // Layer, rows, dummies, synthetic objects.
    EXPECT_EQ(ad.Layers[0].Name, "旧レイヤ");
    EXPECT_EQ(ad.Layers[0].Dummy_Clip, v >= 1275);
    // The size is asserted first, so that indexing entry 0 cannot run past the end.
    ASSERT_EQ(ad.Layers[0].Dummy_Objects.size(), 1u);
    EXPECT_EQ(ad.Layers[0].Dummy_Objects[0].Object_Number, 1);
    EXPECT_EQ(ad.Layers[0].Dummy_Group, (std::vector<bool>{false, true}));
    EXPECT_EQ(ad.Layer_Objects[1].Kind, Layer_Object_Kind::Synthetic_Object);
    EXPECT_EQ(ad.Layer_Objects[1].Object_Number, 0);
    EXPECT_EQ(ad.Layer_Objects[1].Label_Point.X, v <= 1267 ? 2.0f : 7.0f);
    ASSERT_EQ(ad.Synthetic_Objects[0].Members.size(), 1u);
    EXPECT_EQ(ad.Synthetic_Objects[0].Members[0].Name, "東京");
    EXPECT_EQ(ad.ObjectKind_Mark[1].Kind, 2);
    EXPECT_EQ(r.set.Map.LineKind_Data[0].Mesh, -1);

    // Items: 1264-1267 values are re-typed from their Doubles.
    const Data_Item& d0 = ad.Data_Items[0];
    const Data_Item& d1 = ad.Data_Items[1];
    EXPECT_EQ(Get_Data_Value(ad, 0, 1, 0), 200);
    // The value 200 is the same for each version and just its storage differs. Up to 1267 the type
    // is chosen from the values, and 200 fits a byte; later files keep the Long they declare. The
    // second item likewise becomes a category in old files but still reads as the text 乙 in newer
    // ones.
    if (v <= 1267) {
        EXPECT_EQ(d0.Storage_Type, Storage_Byte);
        EXPECT_EQ(d1.Data_Type, Data_Category);
        EXPECT_EQ(d1.Unit, "CAT");
    } else {
        EXPECT_EQ(d0.Storage_Type, Storage_Long);
        EXPECT_EQ(Get_Data_String(ad, 1, 1, 0), "乙");
    }
    // The category item: flag -1 with Double values before 1268, Byte cells after.
    const Data_Item& d2 = ad.Data_Items[2];
    EXPECT_EQ(d2.Data_Type, Data_Category);
    EXPECT_EQ(d2.Storage_Type, Storage_Byte);
    EXPECT_EQ(Get_Data_CategoryName(ad, 2, 0, 0), "乙");
    EXPECT_EQ(Get_Data_CategoryName(ad, 2, 1, 0), "甲");
    EXPECT_EQ(d0.Mode_Enable[6], v < 1273 ? '1' : '0');
    EXPECT_EQ(d0.Settings.Count_Settings.Overlap, v <= 1272 ? 0 : 3);
    EXPECT_EQ(d0.Settings.Turn_Settings.Turn_Value, v <= 1271 ? 360.0 : 90.0);
    // The shape is checked just for versions where the mark is completed by the reader.
    if (v <= 1271) {
        EXPECT_EQ(d0.Settings.Turn_Settings.Mark.Shape, 14);
    }
    // std::get throws if the variant holds another type, so these lines check the conversion to
    // double as well as the value. 2.5, 7 and 1.5 are exact in binary, which makes plain equality
    // valid even for a value stored as Single.
    EXPECT_EQ(std::get<double>(d0.Settings.Contour_Settings.Lines.Strong_Value), 2.5);
    EXPECT_EQ(std::get<double>(d0.Settings.Contour_Settings.Single_Value[0]), 7.0);  // stored as Int16
    EXPECT_EQ(std::get<double>(d0.Settings.Contour_Settings.Single_Value[1]), 1.5);  // stored as Single

    // Datasets and figures.
    EXPECT_EQ(ad.Label_DataSets[0].Fringe, v <= 1270 ? 0 : 2);
    EXPECT_EQ(ad.Label_DataSets[0].Fringe_Color, v <= 1270 ? 0xFFFFFF : 0x00FF00);
    EXPECT_EQ(o.Figures.Fig_Text[0].Fringe_Color, v <= 1270 ? 0xFFFFFF : 255);
    EXPECT_EQ(o.Figures.Fig_Point[0].Caption, v <= 1264 ? "" : "点");
    EXPECT_EQ(o.Figures.Fig_Point[0].Legend_X, v <= 1264 ? 2.5f : 1.0f);
    // Two pixels of three bytes. A string built from a literal ends at the first zero byte, so the
    // sample has none.
    EXPECT_EQ(o.Picture_Pixels[0], std::string("\x01\x02\x03\x04\x05\x06"));

    // Output settings.
    EXPECT_EQ(a.Comma_Flag, v <= 1267 ? 0 : -1);
    EXPECT_EQ(a.Legend_Style.Class_Legend.Box_Width, v <= 1264 ? 1.0f : 1.5f);
    EXPECT_EQ(a.Legend_Style.Class_Legend.ClassMark_Frame, v <= 1272 ? -1 : 0);
    EXPECT_EQ(a.Legend_Style.LineKind_Legend.Line_Style, v <= 1264 ? 0 : 1);
    EXPECT_EQ(a.Legend_Style.LineKind_Legend.Point_Dummy, -1);
    EXPECT_EQ(a.Scale_Bar.Divisions, v <= 1264 ? 2 : 4);
    EXPECT_EQ(a.Scale_Bar.Background.Line.Main.Color, v <= 1264 ? 0xFFFFFF : 0);
    EXPECT_EQ(a.Map_Visible, v <= 1264 ? -1 : 0);
    EXPECT_EQ(a.Keiisen.Lat_Interval, v <= 1264 ? 1.0f : 0.5f);
    EXPECT_EQ(a.Thinning.On, v <= 1265 ? 0 : -1);
    EXPECT_EQ(a.OverLay_Title_F, v <= 1266 ? -1 : 0);
    EXPECT_EQ(a.OverLay_Title_Width, v <= 1266 ? 30.0f : 12.5f);
    EXPECT_EQ(a.Back_Image.Kind, v <= 1268 ? 7 : 3);
    EXPECT_EQ(a.Back_Image.Transparency, v <= 1268 ? 50 : 20);
    EXPECT_EQ(a.Back_Image.User_Folder, v >= 1274 ? "背景" : "");
    EXPECT_EQ(a.Class_Boundary.Show, v <= 1269 ? 0 : -1);
    EXPECT_EQ(a.Missing_Legend.Label_Text, "－");
    EXPECT_EQ(o.Screen_Setting_List[0].Name, "画面");
    // A screen setting carries its own legend and scale bar, so the completions checked above for
    // the map must reach these copies too.
    EXPECT_EQ(o.Screen_Setting_List[0].Legend_Layout.Class_Legend.Box_Width, v <= 1264 ? 1.0f : 1.5f);
    EXPECT_EQ(o.Screen_Setting_List[0].Scale_Bar.Divisions, v <= 1264 ? 2 : 4);

    // Saved as 1275 and read back: the same file again.
    std::string first, e;
    // Comparing two builds also covers written fields that have no expectation above: if reader
    // and writer disagree about one, the second file differs from the first.
    ASSERT_TRUE(Build_DataFile_Bytes(r.set, first, e, Program_Style_Presets)) << e;
    Data_File_Set back;
    ObjectName_Index_Info index;
    std::string msg, mp;
    ASSERT_TRUE(Read_DataFile_Bytes(first, msg, back, index, mp, rs.env)) << msg;
    std::string second;
    ASSERT_TRUE(Build_DataFile_Bytes(back, second, e, Program_Style_Presets)) << e;
    EXPECT_EQ(first, second);
    // Older inputs are saved in the 1275 layout, so just this version can be compared with the
    // encoder's file directly.
    if (v == 1275) {
        // The encoder's own 1275 file is what the writer writes.
        const std::string enc = Read_File(rs.dir.path + "/v1275.zvl");
        // The form with four iterators stops at the shorter end, so files of different length are
        // handled.
        const auto diff = std::mismatch(first.begin(), first.end(), enc.begin(), enc.end());
        EXPECT_TRUE(first == enc) << "first difference at byte " << (diff.first - first.begin()) << " of "
                                  << first.size() << " / " << enc.size();
    }
}

// The end of Range is excluded, which gives twelve runs, 1264 to 1275.
INSTANTIATE_TEST_SUITE_P(AllVersions, DataFileVersions, ::testing::Range(1264, 1276));

TEST(DataFileVersions, ChangedGroupsAndLineKindsAreReported) {
    Map_Data m = Make_DataFile_Map();
    m.ObjectKind_Data[1].Shape = Shape_Polygon;  // the dummy group changed its shape
    m.LineKind_Data[0].Name = "鉄道";
    // The map is changed before this line because the constructor saves it. The data file still
    // describes the unchanged map, and that is the mismatch under test.
    Read_Setup rs(m);
    Loaded r = Load_Version(1275, rs);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_NE(r.message.find("オブジェクトグループが変化しています。"), std::string::npos);
    EXPECT_NE(r.message.find("線種が変化しています。"), std::string::npos);
    // The file sets the flag of the second group, but it is dropped because that group's shape no
    // longer matches.
    EXPECT_EQ(r.set.Attr.Layers[0].Dummy_Group, (std::vector<bool>{false, false}));
}

TEST(DataFileVersions, RenamedObjectBecomesObjectZeroWithWarning) {
    Map_Data m = Make_DataFile_Map();
    // Object 0 was 東京, the name the data file still uses. The lookup fails, and the substitute
    // named in the warning is object 0 under its new name.
    m.Object_Data[0].Names[0].Name1 = "東京都";
    Read_Setup rs(m);
    Loaded r = Load_Version(1275, rs);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_NE(r.message.find("東京は地図ファイル中に見つかりません。"), std::string::npos);
    EXPECT_NE(r.message.find("暫定的に東京都に置き換えます"), std::string::npos);
    EXPECT_NE(r.message.find("合成オブジェクトを構成するオブジェクト「東京」が見つかりませんでした。"),
              std::string::npos);
    // A synthetic object's member is not replaced by object 0. It keeps the lost name behind a
    // prefix that marks it as unknown.
    EXPECT_EQ(r.set.Attr.Synthetic_Objects[0].Members[0].Name, "不明のオブジェクト:東京");
}
