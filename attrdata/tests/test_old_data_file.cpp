// Data files of the old versions 1234 to 1263, written by the independent
// test encoder tests/tools/old_datafile_encoder.py from the record layouts:
// each reads and converts with the completions of its version, saves as a
// current file that reads back the same, and a damaged copy is refused.
#include <cmath>
#include <cstring>
#include <random>

#include "attrdata/old_data_file.h"
#include "mapdata/dates.h"
#include "test_data_file_fixture.h"
#include "tests/support/sanitizer_share.h"

using namespace df_test;

namespace {

// The map of the old files: "日本地図" after one user point.
struct Old_Setup : Read_Setup {
    Old_Setup() : Read_Setup(Make_DataFile_Map()) { env.Presets = &Program_Style_Presets; }
    std::string Map_Path() const { return dir.path + "/日本地図.mpf"; }
};

// `options` go before the version (see the encoder's usage).
std::string Encode(int v, Old_Setup& rs, const std::string& options = "") {
    const std::string path = rs.dir.path + "/v" + std::to_string(v) + ".zvl";
    const std::string cmd = "python3 '" ZV_SOURCE_DIR "/tests/tools/old_datafile_encoder.py' " + options + " " +
                            std::to_string(v) + " '" + path + "' '" + rs.Map_Path() + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    return path;
}

struct Loaded {
    bool ok = false;
    std::string message;
    Data_File_Set set;
};

Loaded Load(const std::string& path, Old_Setup& rs) {
    Loaded r;
    ObjectName_Index_Info index;
    std::string mp;
    r.ok = Read_DataFile(path, r.message, r.set, index, mp, rs.env);
    return r;
}

std::string Bytes_Of(const Data_File_Set& s) {
    std::string bytes, error;
    EXPECT_TRUE(Build_DataFile_Bytes(s, bytes, error, Program_Style_Presets)) << error;
    return bytes;
}

}  // namespace

class OldDataFileVersions : public ::testing::TestWithParam<int> {};

TEST_P(OldDataFileVersions, ReadsAndConvertsEveryRecordOfItsVersion) {
    const int v = GetParam();
    Old_Setup rs;
    Loaded r = Load(Encode(v, rs), rs);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.message, "");
    const Attribute_Data& ad = r.set.Attr;
    const Data_File_Output& o = r.set.Output;
    const Accessory_Setting& a = o.Map_Accessory;

    // Header, map and user point.
    EXPECT_EQ(ad.Data_Info.Map_File, "日本地図");
    EXPECT_EQ(ad.Data_Info.Comment, v >= 1253 ? "旧版のコメント" : "");
    EXPECT_EQ(ad.Data_Info.Total_Mode, v >= 1258 ? Total_Display::Overlay : Total_Display::Per_Layer);
    EXPECT_FALSE(ad.Data_Info.Map_Attached);
    ASSERT_EQ(r.set.Map.UserPoint_Num, 1);
    EXPECT_EQ(r.set.Map.Object_Data[0].Names[0].Name1, "基準点");
    EXPECT_EQ(r.set.Map.Object_Data[0].Center[0].X, 7.0f);
    EXPECT_EQ(r.set.Map.Object_Data[0].Center[0].Y, 8.0f);

    // Layers: names, kinds, dates (stored from 1246, as YYYYMMDD up to 1251).
    ASSERT_EQ(ad.Data_Info.Layer_Num, 2);
    const Layer_Data& L0 = ad.Layers[0];
    const Layer_Data& L1 = ad.Layers[1];
    EXPECT_EQ(L0.Name, "人口");
    EXPECT_EQ(L1.Name, "面積");
    EXPECT_EQ(L0.Shape, Layer_Point);
    EXPECT_EQ(L1.Shape, Layer_Area);
    EXPECT_EQ(L0.Date, v >= 1246 ? YYYYMMDD_to_Date(20050401) : -1);
    EXPECT_EQ(L0.Current_Item, 1);
    EXPECT_EQ(L0.Object_Mark.Fill.Spacing, 1.5f);  // density code 2 or 150 %
    const std::size_t groups = std::size_t(r.set.Map.Current_Map_Info.ObjectKind_Num);
    ASSERT_EQ(L0.Dummy_Group.size(), groups);
    EXPECT_EQ(L0.Dummy_Group[1], v >= 1252);
    ASSERT_EQ(L0.Dummy_Objects.size(), 1u);
    EXPECT_EQ(L0.Dummy_Objects[0].Name, "仙台");
    EXPECT_EQ(L0.Dummy_Objects[0].Object_Number, 6);
    EXPECT_EQ(L0.Dummy_Objects[0].Point.X, 5.0f);

    // Rows: map objects re-found by name; from 1255 a synthetic object row.
    ASSERT_EQ(L0.Object_Num, 4);
    const char* names[] = {"東京", "大阪", "名古屋", "札幌"};
    for (int k = 0; k < 4; ++k) {
        const Layer_Object& lo = ad.Layer_Objects[L0.First_Object + k];
        EXPECT_EQ(lo.Name, names[k]);
        EXPECT_EQ(lo.Object_Number, k + 1);
        EXPECT_EQ(lo.Kind, Layer_Object_Kind::Map_Object);
    }
    EXPECT_EQ(ad.Layer_Objects[0].URL_Name, v >= 1238 ? "地図" : "");
        EXPECT_EQ(ad.Layer_Objects[1].Symbol_Point.Y, v >= 1258 ? 1.5f : 9.0f);
    ASSERT_EQ(L1.Object_Num, v >= 1255 ? 3 : 2);
    if (v >= 1255) {
        const Layer_Object& so = ad.Layer_Objects[L1.First_Object + 2];
        EXPECT_EQ(so.Kind, Layer_Object_Kind::Synthetic_Object);
        EXPECT_EQ(so.Object_Number, 0);
        ASSERT_EQ(ad.Data_Count.Synthetic_Num, 1);
        EXPECT_EQ(ad.Synthetic_Objects[0].Name, "合成");
        ASSERT_EQ(ad.Synthetic_Objects[0].Members.size(), 1u);
        EXPECT_EQ(ad.Synthetic_Objects[0].Members[0].Name, "東京");
        EXPECT_TRUE(ad.Synthetic_Objects[0].Members[0].Present);
        if (v <= 1257) {
            EXPECT_EQ(so.Symbol_Point.X, 2.5f);
        }
    } else {
        EXPECT_EQ(ad.Data_Count.Synthetic_Num, 0);
    }

    // Items: values, missing rows (flags from 1241), categories, classes.
    ASSERT_EQ(ad.Data_Count.DataItem_Num, 3);
    const Data_Item& d0 = ad.Data_Items[L0.First_Item];
    const Data_Item& d1 = ad.Data_Items[L0.First_Item + 1];
    EXPECT_EQ(d0.Title, "人口");
    EXPECT_EQ(d0.Unit, "人");
    EXPECT_EQ(Get_Data_Value(ad, 0, 0, 0), 100);
    EXPECT_EQ(Get_Data_Value(ad, 0, 1, 0), 200);
    EXPECT_EQ(d0.Missing_Num, v >= 1241 ? 1 : 0);
    if (v >= 1241) {
        EXPECT_EQ(ad.Missing_List[d0.First_Missing], 2);
    }
    EXPECT_EQ(d0.Class_Num, 5);
    EXPECT_EQ(d0.Mapping_Mode, Solo_Mode::Paint);  // mode 7 of the old model
    EXPECT_EQ(d0.Mode_Enable, "11111111");
    EXPECT_EQ(d1.Data_Type, Data_Category);
    // Up to 1236 the values 5, 3, 5, 7 of a "CAT" item become categories.
    EXPECT_EQ(d1.Class_Num, v <= 1236 ? 4 : 3);  // stored without the category flag
    EXPECT_EQ(Get_Data_Values(ad, 1, 0), (std::vector<double>{0, 1, 0, 2}));
    EXPECT_EQ(d1.Max_Value, 2);
    EXPECT_EQ(d1.Min_Value, 0);
    EXPECT_EQ(d1.Range, 2);
    EXPECT_EQ(Get_Data_Value(ad, 0, 1, 1), 7);
    if (v >= 1255) {
        EXPECT_EQ(Get_Data_Value(ad, 0, 2, 1), 3);
    }
    // Class records: whole from 1251; before, built from the item's arrays.
    const Class_Data& c1 = ad.Classes[d0.First_Class + 1];
    if (v >= 1251) {
        EXPECT_EQ(c1.Name, "階級1");
        EXPECT_EQ(c1.Lower_Value, 10.0);
        EXPECT_EQ(c1.Color, 0x40);
        EXPECT_EQ(c1.Mark.Word, "字1");
    } else {
        EXPECT_EQ(c1.Name, "名1");
        EXPECT_EQ(c1.Lower_Value, 5.0);
        EXPECT_EQ(c1.Color, 0x20);
        EXPECT_EQ(c1.Mark.Word, "階1");
        EXPECT_EQ(c1.Mark.Kind, 1);
    }
    // Class lines: derived up to 1248 (width 1, the last class code 5).
    if (v <= 1248) {
        EXPECT_EQ(ad.Classes[d0.First_Class + 4].Line.Main.Width, 1.0f);
        EXPECT_EQ(ad.Classes[d0.First_Class + 4].Line.Main.Color, 0x50);
    }
    // Symbol-size settings: whole from 1238; 1234-1237 from colours.
    const MarkSize_Setting& ms = d0.Settings.Size_Settings;
    EXPECT_EQ(ms.Max_Value, 500.0);
    EXPECT_EQ(ms.Legend_Value[0], 400.0);
    EXPECT_EQ(ms.Mark.Shape, 5);
    EXPECT_EQ(ms.Mark.Word, "記");
    EXPECT_EQ(ms.Mark.Picture, -1);
    EXPECT_EQ(ms.Mark.Font.Background.Kind, 7);
    EXPECT_EQ(ms.Inner_Data.Flag, v >= 1238);
    EXPECT_EQ(ms.Negative_Tile.Line.Main.Color, 0xFF0000);
    EXPECT_EQ(d0.Settings.Count_Settings.Value, 50.0);
    // Isolines: stored from 1243; before, from the class bounds.
    const Contour_Setting& cs = d0.Settings.Contour_Settings;
    if (v >= 1243) {
        EXPECT_EQ(cs.Kind, Isoline_Kind::Single_Values);
        EXPECT_EQ(cs.Density, 3);
        EXPECT_EQ(cs.Lines.Interval, 10.0);
        EXPECT_EQ(std::get<double>(cs.Lines.Strong_Value), 42.0);
        EXPECT_EQ(std::get<double>(cs.Single_Value[2]), 7.0);
    } else {
        EXPECT_EQ(cs.Density, 2);
        EXPECT_EQ(cs.Lines.Upper, d0.Max_Value);
        EXPECT_TRUE(Variant_Is_Empty(cs.Lines.Strong_Value));
    }
    EXPECT_EQ(d0.Settings.Turn_Settings.Turn_Value, 360.0);
    EXPECT_EQ(d0.Settings.Turn_Settings.Mark.Shape, 14);
    // Line origins: stored from 1249; before, the first row named in the title.
    if (v >= 1249) {
        EXPECT_EQ(d0.Settings.Line_Settings.Origin_Object, 1);
        EXPECT_TRUE(d0.Settings.Line_Settings.Arrow.End_On);
    } else {
        EXPECT_EQ(d0.Settings.Line_Settings.Origin_Layer, 0);
        EXPECT_EQ(d0.Settings.Line_Settings.Origin_Object, 0);
    }

    // Curves: one on cell 1 (item 0, row 1) from 1249, midpoint of the two points.
    if (v >= 1249) {
        ASSERT_EQ(ad.Data_Count.Curve_Num, 1);
        EXPECT_EQ(ad.Curve_Stack[0].Layer, 0);
        EXPECT_EQ(ad.Curve_Stack[0].Object, 1);
        EXPECT_EQ(ad.Curve_Stack[0].Data_Item, 0);
        EXPECT_EQ(ad.Curve_Stack[0].X, 5.0f);
        EXPECT_EQ(ad.Curve_Stack[0].Y, 2.0f);
    } else {
        EXPECT_EQ(ad.Data_Count.Curve_Num, 0);
    }

    // Graph sets: a share graph of items 1 and 2 on layer 0, an empty set on
    // layer 1; each drawable layer one label dataset.
    ASSERT_EQ(L0.Graph.Num, 1);
    ASSERT_EQ(L1.Graph.Num, 1);
    const GraphDataSet& g = ad.Graph_DataSets[L0.Graph.First];
    EXPECT_EQ(g.Title, "構成");
    EXPECT_EQ(g.Graph_Kind, Graph_Type::Share);
    EXPECT_EQ(g.Item_Num, 2);
    EXPECT_EQ(g.Item[1], 2);
    EXPECT_EQ(g.Max_Value, 600.0);
    EXPECT_EQ(ad.Graph_DataSets[L1.Graph.First].Item_Num, 0);
    EXPECT_EQ(ad.Data_Count.Label_DataSet_Num, 2);

    // Overlays: up to 1257 one set built from the per-layer choices in
    // drawing order (mode 3, mode 0, then the share graph); later stored.
    ASSERT_EQ(ad.Data_Info.OverLay_Set_Num, 1);
    if (v <= 1257) {
        EXPECT_EQ(ad.OverLay_Sets[0].Title, "重ね合わせ1");
        ASSERT_EQ(ad.Data_Count.OverLay_Entry_Num, 3);
        EXPECT_EQ(ad.OverLay_Stack[0].Mode, Solo_Mode::Isoline);
        EXPECT_EQ(ad.OverLay_Stack[0].Item_or_Set, 0);
        EXPECT_EQ(ad.OverLay_Stack[1].Mode, Solo_Mode::Paint);
        EXPECT_EQ(ad.OverLay_Stack[1].Item_or_Set, 1);
        EXPECT_EQ(ad.OverLay_Stack[2].Kind, 1);
    } else {
        EXPECT_EQ(ad.OverLay_Sets[0].Title, "重ね");
        ASSERT_EQ(ad.Data_Count.OverLay_Entry_Num, 2);
        EXPECT_EQ(ad.OverLay_Stack[0].Mode, Solo_Mode::Symbol_Size);
        EXPECT_EQ(ad.OverLay_Stack[1].Kind, 1);
    }
    EXPECT_EQ(ad.Data_Info.Series_Set_Num, 1);
    EXPECT_EQ(ad.Data_Count.Series_Entry_Num, v >= 1262 ? 1 : 0);
    if (v >= 1262) {
        EXPECT_EQ(ad.Series_Sets[0].Title, "連続");
    }

    // The line kind takes its stored style from 1238.
    const Line_Pattern& lk = r.set.Map.LineKind_Data[0].Pattern[0];
    if (v >= 1238) {
        EXPECT_EQ(lk.Main.Color, 0x0000FF);
        EXPECT_EQ(lk.Main.Width, 0.5f);
    } else {
        EXPECT_EQ(lk.Main.Width, 0.5f);  // the map's own
    }
    EXPECT_EQ(a.Legend_Style.LineKind_Legend.Show_Flags, "1");

    // Figures and the picture.
    const Fig_Counts& fc = a.Fig_Counts;
    if (v <= 1236) {
        EXPECT_EQ(fc.Fig_Num, 2);
        EXPECT_EQ(fc.Fig_Text_Num, 2);
        EXPECT_EQ(fc.Fig_Image_Num, 0);
        EXPECT_EQ(o.Figures.Fig_Text[1].Text, "注記二");
        EXPECT_EQ(o.Figures.Fig_Index[1].Num, 1);
        EXPECT_EQ(o.Figures.Fig_Index[0].Drawn, -1);
        EXPECT_EQ(o.Figures.Fig_Index[1].Drawn, 0);
    } else {
        EXPECT_EQ(fc.Fig_Num, 5);
        EXPECT_EQ(fc.Fig_Line_Point_Num, 2);
        EXPECT_EQ(fc.Fig_Image_Num, 1);
        EXPECT_EQ(o.Figures.Fig_Text[0].Text, "注記");
        EXPECT_TRUE(o.Figures.Fig_Line[0].Arrow.Start_On);
        EXPECT_TRUE(o.Figures.Fig_Line[0].Arrow.End_On);
        EXPECT_EQ(o.Figures.Fig_Line_Points[1].X, 3.0f);
        EXPECT_EQ(o.Figures.Fig_Circle[0].Angle, 30.0f);
        EXPECT_EQ(o.Figures.Fig_Point_Points[0].X, 2.0f);
        ASSERT_EQ(ad.Data_Count.Picture_Num, 1);
        EXPECT_EQ(ad.Picture_List[0].Width, 2);
        EXPECT_EQ(ad.Picture_List[0].Height, 4);
        const char px[] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0};
        EXPECT_EQ(o.Picture_Pixels[0], std::string(px, 24));
        // 10 % of the base size sqrt(5 x 10) for the width, centred; the
        // size is that of the longer side.
        const Fig_Image_Info& fi = o.Figures.Fig_Image[0];
        const double S = std::sqrt(50.0) * 0.1;
        EXPECT_NEAR(fi.X, 1 + S / 2, 1e-5);
        EXPECT_NEAR(fi.Y, 1 + S, 1e-5);
        EXPECT_EQ(fi.Size, 20.0f);
        EXPECT_EQ(fi.Picture, 0);
    }
    // The first text was stored by its top-left corner (1, 2) and is kept by
    // its centre: right of and below that corner (map Y grows downwards, as
    // on the screen), by half its width and half its one line's height; its
    // font is 5 % of the base size high, a byte of its text half as wide.
    {
        const Fig_Text_Info& ft = o.Figures.Fig_Text[0];
        const double height = std::sqrt(50.0) * 5 / 100;
        const double bytes = v <= 1236 ? 6 : 4;  // "注記一", "注記"
        EXPECT_NEAR(std::stod(ft.X_List), 1 + bytes * height / 2 / 2, 1e-5);
        EXPECT_NEAR(std::stod(ft.Y_List), 2 + height / 2, 1e-5);
    }

    // Output window and accessories.
    EXPECT_EQ(o.Map_View.Print_Window_Pos.Width, 10752.0f);
    EXPECT_EQ(o.Map_View.Print_Window_Pos.Height, 8064.0f);
    EXPECT_EQ(o.Map_View.Print_Window_Pos.Left, 2304.0f);
    EXPECT_EQ(o.Map_View.Print_Window_Pos.Top, 50.0f);
    EXPECT_EQ(o.Map_View.Map_Extent.X2, 5.0f);
    EXPECT_EQ(o.Map_View.Margin_Left, v >= 1254 ? 5.0f : 4.0f);
    EXPECT_EQ(o.Map_View.Margin_Right, v >= 1254 ? 7.0f : 20.0f);
    EXPECT_EQ(a.View_3D.Angle_X, 30);
    EXPECT_EQ(a.View_3D.Zoom, 150);
    EXPECT_EQ(a.Legend_Style.Symbol_Legend.Positive_Word, v >= 1259 ? "正" : "正の値");
    EXPECT_EQ(a.Legend_Style.Symbol_Legend.Count_Text, v <= 1237 ? "１個あたり" : v == 1238 ? "一個あたり" : "１個");
    EXPECT_EQ(a.Legend_Style.Position_Num, v == 1263 ? 3 : 10);
    EXPECT_EQ(o.Legend_Positions[1].Y, 0.2f);
    EXPECT_EQ(a.Title.Font.Face, "タイトル");
    EXPECT_EQ(a.Title.Font.Size, 6.0f);
    EXPECT_EQ(a.Scale_Bar.X, 1.0f);
    EXPECT_EQ(a.Scale_Bar.Background.Line.Main.Color, 0xFFFFFF);
    EXPECT_TRUE(a.Compass.Visible);
    EXPECT_EQ(a.Compass.Mark.Shape, 9);
    EXPECT_EQ(a.Missing_Legend.Word, v >= 1241 ? "欠測" : "欠損値");
    EXPECT_EQ(a.Missing_Legend.Show, v >= 1259 ? 0 : -1);
    EXPECT_EQ(a.Point_Paint_Order, v == 1263 ? 2 : 1);
    EXPECT_EQ(a.Back_Image.Kind, 7);
    EXPECT_EQ(a.Back_Image.Transparency, 50);
    EXPECT_EQ(a.Keiisen.Show, 0);
    EXPECT_EQ(a.Class_Boundary.Show, 0);
    EXPECT_EQ(a.Symbol_Line.Show, v >= 1258 ? -1 : 0);
    EXPECT_EQ(a.Trip_Style.Path_Height, v >= 1260 ? 40.0f : 0.0f);
    EXPECT_EQ(ad.ObjectKind_Mark.size(), groups);
    EXPECT_EQ(ad.ObjectKind_Mark[0].Shape, v == 1263 ? 11 : v >= 1252 ? 9 : 0);
    EXPECT_EQ(ad.ObjectKind_Mark[1].Shape, v >= 1252 && v <= 1262 ? 9 : 0);
    EXPECT_EQ(ad.Data_Count.Search_Condition_Set_Num, 0);
    EXPECT_EQ(ad.Data_Count.Screen_Setting_Num, 0);
}

TEST_P(OldDataFileVersions, SavesAsCurrentFileThatReadsBackTheSame) {
    const int v = GetParam();
    Old_Setup rs;
    Loaded r = Load(Encode(v, rs), rs);
    ASSERT_TRUE(r.ok) << r.message;
    const std::string first = Bytes_Of(r.set);
    ASSERT_EQ(first.substr(0, 2), std::string("\xFB\x04", 2));  // version 1275
    const std::string path = rs.dir.path + "/saved.zvl";
    Write_File(path, first);
    Loaded back = Load(path, rs);
    ASSERT_TRUE(back.ok) << back.message;
    // Every field the writer stores came back: the second save is the first.
    EXPECT_TRUE(Same_Bytes(Bytes_Of(back.set), first));
    EXPECT_EQ(Get_Data_Value(back.set.Attr, 0, 1, 0), 200);
    EXPECT_EQ(back.set.Attr.Data_Items[1].Data_Type, Data_Category);
}

// Every cut of the file and a few hundred seeded byte changes: refused
// with the damage message (or read, for changes that leave it sound),
// never a crash, and the caller's data stay as they were.  The sanitizer
// build takes every cut of the first 64 bytes and of the last 16, and
// between them every eighth, from an offset of the version's own (the
// thirty versions take each of the eight offsets); and an eighth of the
// byte changes.
TEST_P(OldDataFileVersions, DamagedCopiesAreRefusedWithoutTouchingLoadedData) {
    const int v = GetParam();
    Old_Setup rs;
    rs.env.Ask.Ask_Yes_No = [](const std::string&) { return false; };
    const std::string bytes = Read_File(Encode(v, rs));
    Data_File_Set target = Make_Set(false);
    const std::string before = Bytes_Of(target);
    auto read = [&](const std::string& b, std::string& msg) {
        ObjectName_Index_Info index;
        std::string mp;
        return Read_DataFile_Bytes(b, msg, target, index, mp, rs.env);
    };
    const std::size_t stride = Sanitizer_Share > 1 ? 8 : 1;
    for (std::size_t n = 2; n < bytes.size(); ++n) {
        if (n >= 64 && n + 16 < bytes.size() && (n + std::size_t(v)) % stride != 0) continue;
        std::string msg;
        ASSERT_FALSE(read(bytes.substr(0, n), msg)) << "cut at " << n;
        ASSERT_NE(msg.find("データファイルが壊れているか、途中で切れています。"), std::string::npos)
            << "cut at " << n << ": " << msg;
    }
    EXPECT_TRUE(Same_Bytes(Bytes_Of(target), before));
    // ZV_MUTATION_ROUNDS runs a longer loop by hand.
    const char* rounds_text = std::getenv("ZV_MUTATION_ROUNDS");
    const int rounds = rounds_text ? std::atoi(rounds_text) : Sanitizer_Share > 1 ? 40 : 300;
    std::mt19937 rnd{uint32_t(v)};
    // A change that still reads replaces the data: from then on they must
    // stay what that copy reads as.
    std::string last_read;
    for (int k = 0; k < rounds; ++k) {
        std::string b = bytes;
        const int changes = 1 + int(rnd() % 3);
        for (int c = 0; c < changes; ++c) b[2 + rnd() % (b.size() - 2)] = char(rnd());
        std::string msg;
        if (read(b, msg)) {
            last_read = std::move(b);
            continue;
        }
        ASSERT_FALSE(msg.empty());
    }
    std::string expected = before;
    if (!last_read.empty()) {
        Data_File_Set again;
        std::string msg;
        ObjectName_Index_Info index;
        std::string mp;
        ASSERT_TRUE(Read_DataFile_Bytes(last_read, msg, again, index, mp, rs.env)) << msg;
        expected = Bytes_Of(again);
    }
    EXPECT_TRUE(Same_Bytes(Bytes_Of(target), expected));
}

INSTANTIATE_TEST_SUITE_P(Versions, OldDataFileVersions, ::testing::Range(1234, 1264),
                         [](const ::testing::TestParamInfo<int>& i) { return "v" + std::to_string(i.param); });

// The conventions of the old style records.
TEST(OldDataFile, LineCodesAndDensityCodes) {
    struct {
        int16_t code;
        float width;
        int16_t line_code;
    } lines[] = {{6, 0.3f, 0}, {8, 0.9f, 0}, {5, 0, 5}, {0, 0, 0}, {4, 0, 4}};
    for (const auto& c : lines) {
        const Old_Line_Code l = Convert_Old_Data_LineWidth(c.code);
        EXPECT_FLOAT_EQ(l.Width, c.width) << c.code;
        EXPECT_EQ(l.Code, c.line_code) << c.code;
    }
    const int16_t percent[] = {250, 200, 150, 100, 50};
    for (int16_t k = 0; k < 5; ++k) EXPECT_EQ(Old_Density_Percent(k), percent[k]);
    EXPECT_EQ(Old_Density_Percent(9), 100);  // an unknown code reads on
}

// Versions below the oldest the reader knows are refused with their own message.
TEST(OldDataFile, VersionsBeforeTheOldestAreRefused) {
    Old_Setup rs;
    Data_File_Set t;
    ObjectName_Index_Info index;
    std::string mp, msg;
    const std::string b("\xD1\x04\0\0\0\0", 6);  // 1233
    EXPECT_FALSE(Read_DataFile_Bytes(b, msg, t, index, mp, rs.env));
    EXPECT_NE(msg.find("Zorvelaデータファイルではありません"), std::string::npos) << msg;
}

// What an old file says about its map: a saved date that differs
// (1238-1247), a changed number of line kinds, a map that is not there.
TEST(OldDataFile, MapWarningsAndAMissingMap) {
    {
        Old_Setup rs;
        const std::string path = rs.dir.path + "/d.zvl";
        ASSERT_EQ(std::system(("python3 '" ZV_SOURCE_DIR "/tests/tools/old_datafile_encoder.py' 1240 '" + path + "'").c_str()), 0);
        Loaded r = Load(path, rs);
        ASSERT_TRUE(r.ok) << r.message;
        EXPECT_EQ(r.message.find("地図ファイルが新しくなっています\r\nエラーが発生する危険があります。\r\n"), 0u) << r.message;
        EXPECT_NE(r.message.find("の更新日:2001/01/01 0:00:00\r\n"), std::string::npos) << r.message;
    }
    {
        Map_Data m = Make_DataFile_Map();
        Add_LineKind(m, "鉄道", Line_Pattern{}, -1);
        Old_Setup rs;
        Map_Message_List ml;
        ASSERT_TRUE(Save_MapFile(rs.Map_Path(), m, ml));
        Loaded r = Load(Encode(1251, rs), rs);
        ASSERT_TRUE(r.ok) << r.message;
        EXPECT_EQ(r.message,
                  "地図ファイルが変更されており、線種の設定が変化しています。\r\n"
                  "描画して線種の設定を確認してください。\r\n\r\n");
        EXPECT_EQ(r.set.Map.LineKind_Data[0].Pattern[0].Main.Color, 0x0000FF);  // the stored one
        EXPECT_EQ(r.set.Map.LineKind_Data[1].Name, "鉄道");                     // keeps its own
    }
    for (int v : {1240, 1250, 1251, 1263}) {
        Old_Setup rs;
        const std::string path = Encode(v, rs);
        std::remove(rs.Map_Path().c_str());
        Data_File_Set target = Make_Set(false);
        ObjectName_Index_Info index;
        std::string mp, msg;
        EXPECT_FALSE(Read_DataFile(path, msg, target, index, mp, rs.env)) << v;
        EXPECT_NE(msg.find("地図ファイル 日本地図 が見つかりません。"), std::string::npos) << v << msg;
        EXPECT_EQ(target.Attr.Layers[0].Name, "人口") << v;
    }
}

// A map file that is there but cannot be read is reported as unreadable, in
// the map reader's words, not as missing; the loaded data stay.
TEST(OldDataFile, AMapFileThatCannotBeReadIsNotCalledMissing) {
    for (int v : {1240, 1250, 1251, 1263}) {
        Old_Setup rs;
        const std::string path = Encode(v, rs);
        Write_File(rs.Map_Path(), "これは地図ファイルではありません");
        Data_File_Set target = Make_Set(false);
        ObjectName_Index_Info index;
        std::string mp, msg;
        EXPECT_FALSE(Read_DataFile(path, msg, target, index, mp, rs.env)) << v;
        EXPECT_NE(msg.find("地図ファイル " + rs.Map_Path() + " が読み込めません。"), std::string::npos) << v << msg;
        EXPECT_EQ(msg.find("が見つかりません。"), std::string::npos) << v << msg;
        EXPECT_EQ(target.Attr.Layers[0].Name, "人口") << v;
    }
}

// A file that stores fewer value cells than its layers hold (1258-1263):
// the values it has are read, the ones it lacks are 0, and the user is told.
TEST(OldDataFile, ValuesTheFileLacksAreZeroWithAWord) {
    for (int v : {1258, 1262, 1263}) {
        Old_Setup rs;
        Loaded r = Load(Encode(v, rs, "--short-cells 1"), rs);
        ASSERT_TRUE(r.ok) << v << r.message;
        EXPECT_EQ(r.message, "データファイルに記録された値が1個足りません。足りない値は0としました。\r\n\r\n") << v;
        const Attribute_Data& ad = r.set.Attr;
        ASSERT_EQ(ad.Layers[1].Object_Num, 3) << v;
        EXPECT_EQ(Get_Data_Value(ad, 0, 0, 1), 12.5) << v;
        EXPECT_EQ(Get_Data_Value(ad, 0, 1, 1), 7) << v;
        EXPECT_EQ(Get_Data_Value(ad, 0, 2, 1), 0) << v;  // not stored
        EXPECT_EQ(Get_Data_Value(ad, 0, 1, 0), 200) << v;
    }
}
