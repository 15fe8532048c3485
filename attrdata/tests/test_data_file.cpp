// Writing, reading and writing again gives the same bytes; damaged files are
// refused and leave the loaded data alone; saving replaces files safely.
#include "test_data_file_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <type_traits>

#include "child_peak.h"
#include "common/text_encoding.h"

using namespace df_test;

namespace {

std::string Bytes_Of(const Data_File_Set& s) {
    std::string b, e;
    EXPECT_TRUE(Build_DataFile_Bytes(s, b, e, Program_Style_Presets)) << e;
    return b;
}

// The set written and read back: the read succeeds and writing what was
// read gives the same bytes again.
Data_File_Set Read_Back(const Data_File_Set& s) {
    Read_Setup rs(s.Map);
    const std::string first = Bytes_Of(s);
    Data_File_Set back;
    ObjectName_Index_Info index;
    std::string msg, mp;
    EXPECT_TRUE(Read_DataFile_Bytes(first, msg, back, index, mp, rs.env)) << msg;
    EXPECT_TRUE(Same_Bytes(Bytes_Of(back), first));
    return back;
}

const char* const Damaged_Text = "データファイルが壊れているか、途中で切れています。";

// Where the header record of the set's file ends (after the version).
std::size_t Header_End(const Data_File_Set& s) {
    Binary_Writer head;
    Write_DataFile_Header(head, s.Attr.Data_Info, s.Attr.Data_Count);
    return 2 + head.Size();
}

// The message of a refused read, or "accepted".
std::string Refusal_Of(const std::string& bytes, Data_File_Set& target, const DataFile_Read_Env& env) {
    ObjectName_Index_Info index;
    std::string msg, mp;
    return Read_DataFile_Bytes(bytes, msg, target, index, mp, env) ? "accepted" : msg;
}

}  // namespace

class DataFileRoundTrip : public ::testing::TestWithParam<bool> {};

TEST_P(DataFileRoundTrip, WriteReadWriteIsByteIdentical) {
    const bool attached = GetParam();
    Data_File_Set s = Make_Set(attached);
    ASSERT_TRUE(Check_Attribute_Data(s.Attr).empty()) << Check_Attribute_Data(s.Attr).front();
    Read_Setup rs(s.Map);
    const std::string first = Bytes_Of(s);
    ASSERT_GT(first.size(), 1000u);
    EXPECT_EQ(*reinterpret_cast<const int16_t*>(first.data()), 1275);

    Data_File_Set back;
    ObjectName_Index_Info index;
    std::string msg, map_path;
    ASSERT_TRUE(Read_DataFile_Bytes(first, msg, back, index, map_path, rs.env)) << msg;
    EXPECT_EQ(msg, "");
    EXPECT_TRUE(Same_Bytes(Bytes_Of(back), first));

    // A few values came back as they were.
    EXPECT_EQ(back.Attr.Data_Info.Comment, "コメント\r\n二行目");
    EXPECT_EQ(back.Attr.Data_Source_State, attached ? Source_Data_File_Map : Source_Data_File);
    EXPECT_EQ(Get_Data_Value(back.Attr, 1, 1, 0), 300);
    EXPECT_EQ(Get_Data_String(back.Attr, 5, 3, 0), "え");
    EXPECT_EQ(back.Output.Picture_Pixels[2], s.Output.Picture_Pixels[2]);
    EXPECT_EQ(back.Output.Map_Accessory.Back_Image.User_Folder, "/tmp/背景");
    EXPECT_EQ(back.Map.Current_Map_Info.Object_Num, 6);
    EXPECT_FLOAT_EQ(back.Output.Base_Size, std::sqrt(50.0f));
}

INSTANTIATE_TEST_SUITE_P(PlainAndAttached, DataFileRoundTrip, ::testing::Bool());

TEST(DataFile, AttachedFormHoldsTheMapBodyAfterTheUserPoints) {
    Data_File_Set plain = Make_Set(false), att = Make_Set(true);
    const std::string a = Bytes_Of(plain), b = Bytes_Of(att);
    Binary_Writer body;
    ASSERT_TRUE(Write_MapFile_Body(att.Map, body));
    EXPECT_EQ(b.size(), a.size() + body.Size());
    // Version, header and totals are the same but for the flag.
    const std::size_t header = b.find(body.Bytes());
    ASSERT_NE(header, std::string::npos);
    EXPECT_EQ(a.substr(header), b.substr(header + body.Size()));
}

TEST(DataFile, PicturesArePackedOnlyWhenSmaller) {
    Data_File_Set s = Make_Set(false);
    const std::string b = Bytes_Of(s);
    // The 1x1 and the random picture are stored raw behind a stored size 0.
    auto raw_at = [&](const std::string& px) {
        std::string needle(4, '\0');
        needle += px;
        return b.find(needle) != std::string::npos;
    };
    EXPECT_TRUE(raw_at(s.Output.Picture_Pixels[0]));
    EXPECT_TRUE(raw_at(s.Output.Picture_Pixels[2]));
    EXPECT_EQ(b.find(s.Output.Picture_Pixels[1]), std::string::npos);  // the uniform one is packed
}

TEST(DataFile, StringsAreCp932WithByteCount) {
    Binary_Writer w;
    Write_DataFile_Header(w, Data_Header{1, 0, Total_Display::Per_Layer, "地図", 0, 0, 0, 0, 0, "", false},
                          Data_Totals{});
    std::string sj;
    Utf8_to_Sjis("地図", sj);
    EXPECT_EQ(w.Bytes().substr(12, 2), std::string("\x04\x00", 2));
    EXPECT_EQ(w.Bytes().substr(14, 4), sj);
}

TEST(DataFile, DamagedFilesAreRefusedAndLeaveTheDataAlone) {
    Data_File_Set s = Make_Set(true);
    Read_Setup rs(s.Map);
    const std::string good = Bytes_Of(s);
    Data_File_Set loaded = Make_Set(false);
    const std::string before = Bytes_Of(loaded);
    ObjectName_Index_Info index;
    std::string msg, mp;
    // Cut at sampled offsets.
    for (std::size_t cut = 2; cut < good.size(); cut += 1 + good.size() / 41) {
        EXPECT_FALSE(Read_DataFile_Bytes(good.substr(0, cut), msg, loaded, index, mp, rs.env)) << cut;
        EXPECT_EQ(msg.find("データファイルが壊れているか、途中で切れています。"), 0u) << cut << ": " << msg;
    }
    // Random bytes changed: never a crash; a refused file changes nothing.
    std::mt19937 rng(7);
    int refused = 0;
    for (int k = 0; k < 60; ++k) {
        std::string bad = good;
        for (int j = 0; j < 4; ++j) bad[rng() % bad.size()] = char(rng());
        Data_File_Set target = loaded;
        if (!Read_DataFile_Bytes(bad, msg, target, index, mp, rs.env)) {
            ++refused;
            EXPECT_EQ(Bytes_Of(target), before);
        }
    }
    EXPECT_GT(refused, 0);
    EXPECT_EQ(Bytes_Of(loaded), before);
}

TEST(DataFile, HugeCountsAreRefusedBeforeAllocating) {
    Data_File_Set s = Make_Set(false);
    Read_Setup rs(s.Map);
    const std::string good = Bytes_Of(s);
    // The layer count (after the version) and the object group count (after
    // the user points; no user points here, so right after the totals).
    const std::size_t header_end = Header_End(s);
    ASSERT_EQ(good.substr(header_end, 4), std::string("\x02\x00\x00\x00", 4));
    for (std::size_t at : {std::size_t(2), header_end}) {
        std::string bad = good;
        const int32_t n = 0x7FFFFFFF;
        bad.replace(at, 4, reinterpret_cast<const char*>(&n), 4);
        Data_File_Set t;
        const std::string msg = Refusal_Of(bad, t, rs.env);
        EXPECT_EQ(msg.find(Damaged_Text), 0u) << at << ": " << msg;
    }
}

// Zeros where the header's records should be: refused as damaged, and the
// file is not read into memory beyond its start.
TEST(DataFile, ZerosAfterTheVersionAreRefusedAsDamaged) {
    Data_File_Set s = Make_Set(false);
    Read_Setup rs(s.Map);
    const std::string good = Bytes_Of(s);
    const std::string version = good.substr(0, 2);
    const std::string zeros(1 << 20, '\0');
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"the version, then zeros", version + zeros},
        {"version 1264, then zeros", std::string("\xF0\x04", 2) + zeros},
        {"the whole header, then zeros", good.substr(0, Header_End(s)) + zeros},
        {"the version and a few zeros", version + std::string(40, '\0')},
    };
    for (const Case& c : cases) {
        Data_File_Set target = Make_Set(false);
        const std::string before = Bytes_Of(target);
        EXPECT_EQ(Refusal_Of(c.bytes, target, rs.env).find(Damaged_Text), 0u) << c.what;
        EXPECT_EQ(Bytes_Of(target), before) << c.what;
    }
    // A file of 512 MB: the version, then zeros (a sparse file).  Read in a
    // child process, whose peak resident size shows how much was read.
    const std::string path = rs.dir.path + "/zeros.zvl";
    { std::ofstream(path, std::ios::binary) << version; }
    ASSERT_EQ(::truncate(path.c_str(), off_t(512) << 20), 0);
    const child_peak::Outcome out = child_peak::Run([&] {
        Data_File_Set target;
        ObjectName_Index_Info index;
        std::string msg, mp;
        if (Read_DataFile(path, msg, target, index, mp, rs.env)) return 1;
        return msg.find(Damaged_Text) == 0 ? 0 : 2;
    });
    ASSERT_TRUE(out.Exited);
    EXPECT_EQ(out.Code, 0) << "1 accepted, 2 another message";
    EXPECT_GE(out.Grown_KB, 0);
    EXPECT_LT(out.Grown_KB, 64 * 1024) << "kB: the file was read into memory";
    std::remove(path.c_str());
}

// A data set without layers, as a save writes it (with its map beside it
// or inside), reads back as the same empty set.
TEST(DataFile, AnEmptyDataSetRoundTrips) {
    for (const bool attached : {false, true}) {
        Data_File_Set s;
        s.Map = Make_DataFile_Map();
        Redim_HAIRETU_Majar(s.Attr, false);
        s.Attr.Data_Info.Map_File = "日本地図";
        s.Attr.Data_Info.Map_Attached = attached;
        ASSERT_EQ(s.Attr.Data_Info.Layer_Num, 0);
        Read_Setup rs(s.Map);
        const std::string path = rs.dir.path + "/empty.zvl";
        std::string msg;
        ASSERT_TRUE(Save_DataFile(path, s, msg, Program_Style_Presets)) << msg;
        Data_File_Set back;
        ObjectName_Index_Info index;
        std::string mp;
        ASSERT_TRUE(Read_DataFile(path, msg, back, index, mp, rs.env)) << attached << ": " << msg;
        EXPECT_EQ(back.Attr.Data_Info.Layer_Num, 0) << attached;
        EXPECT_EQ(back.Map.Current_Map_Info.Object_Num, s.Map.Current_Map_Info.Object_Num) << attached;
        EXPECT_TRUE(Same_Bytes(Bytes_Of(back), Read_File(path))) << attached;
    }
}

TEST(DataFile, VariantsKeepTheirStoredType) {
    Data_File_Set s = Make_Set(false);
    Contour_Setting& c = s.Attr.Data_Items[0].Settings.Contour_Settings;
    c.Single_Value[0] = 7.0, c.Single_Value_Type[0] = 2;   // Int16
    c.Single_Value[1] = 1.5, c.Single_Value_Type[1] = 4;   // Single
    c.Single_Value[3] = 2.5, c.Single_Value_Type[3] = 2;   // no longer whole: Double
    c.Single_Value[4] = 12.5, c.Single_Value_Type[4] = 6;  // Currency
    const Data_File_Set back = Read_Back(s);
    const Contour_Setting& b = back.Attr.Data_Items[0].Settings.Contour_Settings;
    EXPECT_EQ(b.Single_Value_Type[0], 2);
    EXPECT_EQ(b.Single_Value_Type[1], 4);
    EXPECT_EQ(b.Single_Value_Type[3], 5);
    EXPECT_EQ(std::get<double>(b.Single_Value[3]), 2.5);
    EXPECT_EQ(b.Single_Value_Type[4], 6);
    EXPECT_EQ(std::get<double>(b.Single_Value[4]), 12.5);
}

// The isoline kinds of the items, those of no row too, and the kinds of
// the layers' rows are stored as their numbers and come back as they were.
TEST(DataFile, IsolineAndRowKindsKeepTheirStoredNumbers) {
    Data_File_Set s = Make_Set(false);
    const int32_t stored[] = {0, 1, 2, 3, 7, -1};
    ASSERT_GE(s.Attr.Data_Count.DataItem_Num, int32_t(std::size(stored)));
    for (size_t i = 0; i < std::size(stored); ++i)
        s.Attr.Data_Items[i].Settings.Contour_Settings.Kind = Stored_Isoline_Kind(stored[i]);
    // The area layer's second row stands for its synthetic object.
    Layer_Object& row = s.Attr.Layer_Objects[size_t(s.Attr.Layers[1].First_Object + 1)];
    row.Kind = Layer_Object_Kind::Synthetic_Object;
    row.Object_Number = 0;
    const Data_File_Set back = Read_Back(s);
    for (size_t i = 0; i < std::size(stored); ++i)
        EXPECT_EQ(Stored_Number(back.Attr.Data_Items[i].Settings.Contour_Settings.Kind), stored[i]);
    EXPECT_EQ(back.Attr.Layer_Objects[size_t(back.Attr.Layers[1].First_Object)].Kind, Layer_Object_Kind::Map_Object);
    EXPECT_EQ(back.Attr.Layer_Objects[size_t(back.Attr.Layers[1].First_Object + 1)].Kind,
              Layer_Object_Kind::Synthetic_Object);
}

// The kind of a graph dataset and what a movement dataset draws its
// subjects by are stored as their numbers, those of no enumerator too.
TEST(DataFile, GraphKindsAndTripGraphsKeepTheirStoredNumbers) {
    static_assert(!std::is_convertible_v<int32_t, Graph_Type> && !std::is_convertible_v<Graph_Type, int32_t>);
    static_assert(!std::is_convertible_v<int32_t, Trip_Graph> && !std::is_convertible_v<Trip_Graph, int32_t>);
    for (const int32_t stored : {0, 1, 2, 7, -1}) {
        Data_File_Set s = Make_Set(false);
        s.Attr.Graph_DataSets[0].Graph_Kind = Stored_Graph_Type(stored);
        s.Attr.Trip_DataSets[0].Graph_Mode = Stored_Trip_Graph(stored);
        const Data_File_Set back = Read_Back(s);
        EXPECT_EQ(Stored_Number(back.Attr.Graph_DataSets[0].Graph_Kind), stored);
        EXPECT_EQ(Stored_Number(back.Attr.Trip_DataSets[0].Graph_Mode), stored);
    }
}

TEST(DataFile, VersionRefusals) {
    Read_Setup rs(Make_DataFile_Map());
    Data_File_Set t;
    ObjectName_Index_Info index;
    std::string msg, mp;
    EXPECT_FALSE(Read_DataFile_Bytes(std::string("\xD1\x04", 2), msg, t, index, mp, rs.env));  // 1233
    EXPECT_EQ(msg, "Zorvelaデータファイルではありません\r\n\r\n");
    EXPECT_FALSE(Read_DataFile_Bytes(std::string("\xFC\x04", 2), msg, t, index, mp, rs.env));  // 1276
    EXPECT_EQ(msg,
              "これは新しいデータファイルの形式なので、このバージョンでは読みこめません。\r\n"
              "最新のZorvelaをダウンロードして下さい。\r\n\r\n");
    EXPECT_FALSE(Read_DataFile(rs.dir.path + "/none.zvl", msg, t, index, mp, rs.env));
    EXPECT_EQ(msg, "データファイル " + rs.dir.path + "/none.zvl が見つかりません。\r\n\r\n");
    // A folder is there but is no data file; a path through a file names nothing.
    EXPECT_FALSE(Read_DataFile(rs.dir.path, msg, t, index, mp, rs.env));
    EXPECT_EQ(msg, "データファイルが読み込めません。\r\n\r\n");
    Write_File(rs.dir.path + "/plain", "x");
    EXPECT_FALSE(Read_DataFile(rs.dir.path + "/plain/a.zvl", msg, t, index, mp, rs.env));
    EXPECT_EQ(msg, "データファイル " + rs.dir.path + "/plain/a.zvl が見つかりません。\r\n\r\n");
}

TEST(DataFile, MissingMapFileAnsweredNoGivesFalseWithoutMessage) {
    Data_File_Set s = Make_Set(false);
    s.Attr.Data_Info.Map_File = "ない地図";
    Read_Setup rs(s.Map);
    std::string asked;
    rs.env.Ask.Ask_Yes_No = [&](const std::string& q) {
        asked = q;
        return false;
    };
    Data_File_Set t;
    ObjectName_Index_Info index;
    std::string msg, mp;
    EXPECT_FALSE(Read_DataFile_Bytes(Bytes_Of(s), msg, t, index, mp, rs.env));
    EXPECT_EQ(msg, "");
    EXPECT_NE(asked.find("ない地図"), std::string::npos);
}

TEST(DataFileSave, TempFileRenamedAndTooLongTextRefusedBeforeTouchingTheFile) {
    Temp_Dir d;
    const std::string p = d.path + "/a.zvl";
    Data_File_Set s = Make_Set(false);
    std::string msg;
    ASSERT_TRUE(Save_DataFile(p, s, msg, Program_Style_Presets)) << msg;
    EXPECT_EQ(msg, p + "を保存しました。");
    const std::string saved = Read_File(p);
    EXPECT_EQ(saved, Bytes_Of(s));

    Data_File_Set odd = s;
    odd.Attr.Layers[0].Name = "레이어";  // Hangul: not in CP932
    ASSERT_TRUE(Save_DataFile(p, odd, msg, Program_Style_Presets)) << msg;
    EXPECT_NE(msg.find("次の文字列にはShift_JISで表せない文字があるため、その文字を「?"
                       "」に置き換えて保存しました。\r\nレイヤ名: 레이어"),
              std::string::npos)
        << msg;

    Data_File_Set big = s;
    big.Attr.Data_Info.Comment = std::string(16384, 'a') + "漢";  // 16386 characters, 16386 bytes: fits
    EXPECT_TRUE(Save_DataFile(p, big, msg, Program_Style_Presets)) << msg;
    big.Attr.Data_Info.Comment =
        std::string(16384, 'a') + std::string(8192, 'b') + "漢字漢字漢字漢字漢字漢字漢字漢字漢字";
    big.Attr.Data_Info.Comment += std::string(8200, 'c');  // over 32767 bytes
    const std::string kept = Read_File(p);
    EXPECT_FALSE(Save_DataFile(p, big, msg, Program_Style_Presets));
    EXPECT_NE(msg.find("を保存できませんでした。"), std::string::npos);
    EXPECT_EQ(Read_File(p), kept);
    // No temporary file is left behind.
    EXPECT_EQ(std::system(("test $(ls '" + d.path + "' | wc -l) -eq 1").c_str()), 0);
}

TEST(DataFileSave, ReadOnlyTargetIsNotOverwritten) {
    Temp_Dir d;
    std::string m;
    ::mkdir((d.path + "/dir.zvl").c_str(), 0755);  // not a file: never replaced
    EXPECT_FALSE(Save_DataFile(d.path + "/dir.zvl", Make_Set(false), m, Program_Style_Presets));
    EXPECT_EQ(m, "上書きできません。");
    if (::geteuid() == 0) {
        // Root may write any file: the test runs again as an ordinary user.
        const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        const std::string command = "setpriv --reuid=nobody --regid=nogroup --clear-groups '" + self +
                                    "' --gtest_filter=DataFileSave.ReadOnlyTargetIsNotOverwritten 2>&1";
        FILE* child = ::popen(command.c_str(), "r");
        ASSERT_NE(child, nullptr);
        std::string out;
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, child)) > 0;) out.append(buf, n);
        EXPECT_EQ(::pclose(child), 0) << out;
        EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
        EXPECT_EQ(out.find("SKIPPED"), std::string::npos) << out;
        return;
    }
    const std::string p = d.path + "/ro.zvl";
    Write_File(p, "old");
    ::chmod(p.c_str(), 0444);
    std::string msg;
    EXPECT_FALSE(Save_DataFile(p, Make_Set(false), msg, Program_Style_Presets));
    EXPECT_EQ(msg, "上書きできません。");
    EXPECT_EQ(Read_File(p), "old");
}

TEST(DataFileSave, SaveAsOffersTheFormOfTheFlag) {
    Data_File_Set s = Make_Set(true);
    DataFile_Save_Request seen;
    std::string path, name, msg;
    EXPECT_FALSE(Save_DataFile_As(
        s,
        [&](const DataFile_Save_Request& r, std::string&, std::string&) {
            seen = r;
            return false;
        },
        path, name, msg, Program_Style_Presets));
    EXPECT_EQ(seen.Title, "地図ファイル付属形式でデータファイル保存");
    EXPECT_EQ(seen.Filter, "地図ファイル付属形式Zorvelaファイル\t*.zvlm\t");
    EXPECT_EQ(seen.Extension, "zvlm");
}

TEST(DataFile, UserPointsRoundTripInBothForms) {
    for (bool attached : {false, true}) {
        Data_File_Set s = Make_Set(attached);
        // The map as the reader builds it: the user points first, then the map.
        Map_Data m;
        Add_PointObject(m, 0, "点A", "", 1, 2);
        Add_PointObject(m, 0, "点B", "", 3, 4);
        Binary_Writer body;
        ASSERT_TRUE(Write_MapFile_Body(Make_DataFile_Map(), body));
        Binary_Reader in(body.Bytes());
        std::string why;
        ASSERT_TRUE(Read_MapFile_Body(in, 2, m, why, Program_Style_Presets)) << why;
        s.Map = m;
        s.Attr.Data_Info.UserPoint_Num = 2;
        // Every map object number moves up by the two points.
        for (int r = 0; r < s.Attr.Data_Count.LayerObject_Num; ++r) s.Attr.Layer_Objects[r].Object_Number += 2;
        s.Attr.Layers[0].Dummy_Objects[0].Object_Number += 2;
        for (auto& mb : s.Attr.Synthetic_Objects[0].Members) mb.Object_Number += 2;
        s.Attr.ObjectKind_Mark.resize(std::size_t(m.Current_Map_Info.ObjectKind_Num));
        for (auto& l : s.Attr.Layers)
            if (!l.Dummy_Group.empty()) l.Dummy_Group.resize(s.Attr.ObjectKind_Mark.size());
        Read_Setup rs(Make_DataFile_Map());
        const std::string first = Bytes_Of(s);
        Data_File_Set back;
        ObjectName_Index_Info index;
        std::string msg, mp;
        ASSERT_TRUE(Read_DataFile_Bytes(first, msg, back, index, mp, rs.env)) << msg;
        EXPECT_EQ(back.Map.Current_Map_Info.Object_Num, 8) << attached;
        EXPECT_EQ(back.Map.Object_Data[1].Names[0].Name1, "点B");
        EXPECT_EQ(back.Map.Object_Data[1].Center[0].Y, 4.0f);
        EXPECT_TRUE(Same_Bytes(Bytes_Of(back), first)) << attached;
    }
}

TEST(DataFile, DamagedPackedPictureIsReportedAndTheRestLoads) {
    Data_File_Set s = Make_Set(false);
    Read_Setup rs(s.Map);
    std::string b = Bytes_Of(s);
    // The uniform 40 x 30 picture is the only packed one: its stream starts
    // with its unpacked length 3600.
    const int32_t n = 40 * 30 * 3;
    const std::size_t at = b.find(std::string(reinterpret_cast<const char*>(&n), 4) + "\x40");
    ASSERT_NE(at, std::string::npos);
    b[at + 6] = '\0';  // a back-reference that reaches before the start
    b[at + 7] = '\xFF';
    b[at + 8] = '\xFF';
    b[at + 9] = '\x7F';
    Data_File_Set back;
    ObjectName_Index_Info index;
    std::string msg, mp;
    ASSERT_TRUE(Read_DataFile_Bytes(b, msg, back, index, mp, rs.env)) << msg;
    EXPECT_NE(msg.find("画像2のデータが壊れています。"), std::string::npos) << msg;
    EXPECT_EQ(back.Output.Picture_Pixels[1].size(), std::size_t(n));
}

TEST(DataFileHelpers, ChosenMapFileAndKeptObjectNumbers) {
    MapFile_Folders folders;
    folders.MapFile_Folder = "/nowhere";
    MapFile_Question ask;
    ask.Ask_Yes_No = [](const std::string& q) {
        EXPECT_EQ(q, "地図ファイル ない.mpf が/nowhereフォルダに見つかりません。これから地図ファイルを指定しますか？");
        return true;
    };
    ask.Pick_MapFile = [](std::string& path, std::string& name) {
        path = "/maps/Japan.mpf";
        name = "Japan.mpf";
        return true;
    };
    std::string stored = "ない", path;
    ASSERT_TRUE(Resolve_Data_MapFile(stored, path, folders, ask));
    EXPECT_EQ(stored, "Japan");
    EXPECT_EQ(path, "/maps/Japan.mpf");

    // Two objects bear one name: a stored number that still carries it is kept.
    Map_Data m = Make_DataFile_Map();
    m.Object_Data[3].Names[0].Name1 = "東京";
    ObjectName_Index_Info index;
    Name_Match_Rules rules;
    Make_ObjectName_Index(m, rules, index);
    const Name_Check_Env env{m, index, rules};
    int32_t n = 3;
    std::string warning;
    Refind_Object_by_Name(env, n, "東京", -1, warning);
    EXPECT_EQ(n, 3);
    n = 1;
    Refind_Object_by_Name(env, n, "福岡", -1, warning);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(warning, "");
    n = 2;
    Refind_Object_by_Name(env, n, "那覇", -1, warning);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(warning,
              "那覇は地図ファイル中に見つかりません。\r\nこの属性データファイルを保存した後に、地図ファイルが修正された"
              "ためと考えられます。\r\n"
              "暫定的に東京に置き換えます\r\n属性データ編集で修正するか、地図データを修正してください。\r\n\r\n");
}

// The writer and the reader take the default records from what they are
// given: a group without a mark of its own is written with the writer's
// default mark, and a map group the file holds no mark for gets the reader's.
// Two presets in one run give two files and two read-back marks.
TEST(DataFile, DefaultMarkComesFromTheGivenPresets) {
    Style_Presets a = Build_Style_Presets("ＭＳ ゴシック");
    Style_Presets b = a;
    a.Default_Mark_Info.Shape = 3;
    a.Default_Mark_Info.Word = "甲";
    b.Default_Mark_Info.Shape = 7;
    b.Default_Mark_Info.Word = "乙";

    Data_File_Set s = Make_Set(false);
    s.Attr.ObjectKind_Mark = {Sample_Mark(1)};  // the second group has none
    Map_Data read_map = s.Map;
    Add_ObjectKind(read_map, "空港", Shape_Point, -1);  // a group the file knows nothing of
    Read_Setup rs(read_map);

    std::string bytes_a, bytes_b, e;
    ASSERT_TRUE(Build_DataFile_Bytes(s, bytes_a, e, a)) << e;
    ASSERT_TRUE(Build_DataFile_Bytes(s, bytes_b, e, b)) << e;
    EXPECT_NE(bytes_a, bytes_b);

    const struct {
        const std::string* bytes;
        const Style_Presets* reader;
        const Style_Presets* writer;
    } cases[] = {{&bytes_a, &b, &a}, {&bytes_b, &a, &b}, {&bytes_a, &a, &a}};
    for (const auto& c : cases) {
        rs.env.Presets = c.reader;
        Data_File_Set back;
        ObjectName_Index_Info index;
        std::string msg, map_path;
        ASSERT_TRUE(Read_DataFile_Bytes(*c.bytes, msg, back, index, map_path, rs.env)) << msg;
        ASSERT_EQ(back.Attr.ObjectKind_Mark.size(), 3u);
        EXPECT_EQ(back.Attr.ObjectKind_Mark[0].Word, Sample_Mark(1).Word);
        EXPECT_EQ(back.Attr.ObjectKind_Mark[1].Word, c.writer->Default_Mark_Info.Word);
        EXPECT_EQ(back.Attr.ObjectKind_Mark[1].Shape, c.writer->Default_Mark_Info.Shape);
        EXPECT_EQ(back.Attr.ObjectKind_Mark[2].Word, c.reader->Default_Mark_Info.Word);
        EXPECT_EQ(back.Attr.ObjectKind_Mark[2].Shape, c.reader->Default_Mark_Info.Shape);
    }
}
