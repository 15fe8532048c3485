// The version-11 map file body: exact sizes, byte-identical round trips,
// text encoding, and damaged input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "map_fixtures.h"
#include "mapdata/map_file.h"
#include "tests/support/shell.h"

namespace {

// Turns a map into file bytes. Besides feeding the reader, the tests use this to compare whole
// maps: a map is taken as unchanged when it writes the same bytes before and after a call. A
// failed write is reported, but the calling test runs on with whatever bytes the writer had.
std::string Write_Bytes(const Map_Data& m) {
    Binary_Writer w;
    EXPECT_TRUE(Write_MapFile_Body(m, w)) << w.Error();
    return w.Take_Bytes();
}

// user_points is the number of objects at the front of m that the caller placed there before the
// read; with 0 the tests expect m to be replaced by the file. The message is copied out only when
// why is given.
bool Read_Bytes(const std::string& bytes, Map_Data& m, std::string* why = nullptr, int32_t user_points = 0) {
    Binary_Reader r(bytes);
    std::string message;
    const bool ok = Read_MapFile_Body(r, user_points, m, message, Test_Style_Presets());
    if (why) *why = message;
    return ok;
}

// Overwrites four bytes in place, in the machine's own byte order, so at + 4 must not pass the end
// of s.
void Put_Int32(std::string& s, std::size_t at, int32_t v) { std::memcpy(&s[at], &v, 4); }

TEST(MapFile, EmptyMapHasTheLayoutSize) {
    Map_Data m = Empty_Map();
    const std::string bytes = Write_Bytes(m);
    // An empty text costs two bytes, its Int16 length. So the sum is 4 + (64 + 4) + (2886 + 170) +
    // 8 = 3136. Later tests build their offsets on this number.
    ASSERT_EQ(bytes.size(), 3136u);  // 4 + (64 + 2 texts) + (2886 + 85 texts) + 8
    // 11.0f is 0x41300000, stored low byte first. The explicit length 4 is needed because the
    // literal starts with a zero byte and would otherwise give an empty string.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x00\x00\x30\x41", 4));
    // Of the 38 bytes this group adds, 20 are fixed fields and 2 each go to the empty name, the
    // unsized DefAttr and the unsized Use_ObjGroup. The remaining 12 hold the one line-kind flag
    // together with its array descriptor.
    Add_ObjectKind(m, "", Shape_Polygon, -1);
    // 20 bytes + empty name + unsized DefAttr + one flag + unsized Use_ObjGroup.
    EXPECT_EQ(Write_Bytes(m).size(), 3136u + 38u);
    Map_Data back = Empty_Map();
    ASSERT_TRUE(Read_Bytes(Write_Bytes(m), back));
    EXPECT_EQ(back.Current_Map_Info.ObjectKind_Num, 1);
    EXPECT_TRUE(back.ObjectKind_Data[0].DefAttr.empty());
    EXPECT_EQ(back.ObjectKind_Data[0].Use_LineKind.size(), 1u);
    EXPECT_TRUE(back.ObjectKind_Data[0].Use_ObjGroup.empty());
    EXPECT_EQ(Write_Bytes(back), Write_Bytes(m));
}

TEST(MapFile, RandomMapsRoundTripByteForByte) {
    for (uint32_t seed = 1; seed <= 25; ++seed) {
        const Map_Data m = Random_Map(seed);
        // A generated map that is itself invalid would make the read below fail for the wrong
        // reason, so the fixture is checked first.
        ASSERT_TRUE(Validate_MapData(m).empty()) << seed;
        const std::string first = Write_Bytes(m);
        Map_Data back = Empty_Map();
        std::string why;
        ASSERT_TRUE(Read_Bytes(first, back, &why)) << seed << " " << why;
        EXPECT_MAP_VALID(back);
        // Equal bytes show that the reader kept what the writer put out. They cannot show a field
        // that the writer leaves out, which is why the checks below compare with m itself.
        EXPECT_EQ(Write_Bytes(back), first) << seed;
        // Spot checks of fields that the byte comparison would not show by name.
        EXPECT_EQ(back.Current_Map_Info.Comment, m.Current_Map_Info.Comment);
        // The fixed indexes need Random_Map's default sizes to give at least 6 objects and 8 lines
        // for each seed.
        EXPECT_EQ(back.Object_Data[5].Names.size(), m.Object_Data[5].Names.size());
        EXPECT_EQ(back.Object_Data[5].Names[0].Name1, m.Object_Data[5].Names[0].Name1);
        EXPECT_EQ(back.Line_Data[7].Points.size(), m.Line_Data[7].Points.size());
        EXPECT_EQ(back.Map_Compass.Direction_Text[3], "東");
    }
}

TEST(MapFile, TextsAreWrittenAsCp932) {
    Map_Data m = Empty_Map();
    // Plain Shift_JIS has no ①, ㈱ or 髙, while CP932 does, so this name tells the two encodings
    // apart. Each of the four characters takes two bytes.
    const std::string name = "～①㈱髙";
    Add_ObjectKind(m, name, Shape_Point, -1);
    const std::string bytes = Write_Bytes(m);
    // iconv serves as an independent encoder, so the expected bytes do not come from the code
    // under test. The name sits inside single quotes in the shell command and must not contain
    // one; printf '%s' adds no newline that would be counted.
    const std::string expected = Run_Command("printf '%s' '" + name + "' | iconv -f UTF-8 -t CP932");
    ASSERT_EQ(expected.size(), 8u);
    // The group's name follows its Int32 type right after the header part.
    const std::size_t at = 3136 + 4;
    // The length is copied out with memcpy since its place in the buffer need not be aligned for
    // an int16_t.
    int16_t count;
    std::memcpy(&count, &bytes[at], 2);
    EXPECT_EQ(count, 8);  // bytes, not characters
    EXPECT_EQ(bytes.substr(at + 2, 8), expected);
    Map_Data back = Empty_Map();
    ASSERT_TRUE(Read_Bytes(bytes, back));
    EXPECT_EQ(back.ObjectKind_Data[0].Name, name);
}

TEST(MapFile, TooLongAndUnencodableTexts) {
    Map_Data m = Empty_Map();
    Add_ObjectKind(m, "g", Shape_Point, -1);
    Add_PointObject(m, 0, "a", "", 0, 0);
    // A text's length is stored as an Int16, so 32767 bytes is the most it can hold; 40000 is well
    // past that.
    m.Object_Data[0].DefAttr_Data = std::string(40000, 'x');
    Binary_Writer w;
    EXPECT_FALSE(Write_MapFile_Body(m, w));
    // The error has to name the object by index and name as well as the field, so that a user can
    // find the text to shorten.
    EXPECT_NE(w.Error().find("オブジェクト0「a」の初期属性データ"), std::string::npos) << w.Error();
    // 16384 two-byte characters are 32768 bytes: one too many.
    m.Object_Data[0].DefAttr_Data.clear();
    std::string long_name;
    for (int i = 0; i < 16384; ++i) long_name += "あ";
    m.Current_Map_Info.Comment = long_name;
    // Each write gets a new writer, so Error() and Unencodable_Texts() speak of that write alone.
    Binary_Writer w2;
    EXPECT_FALSE(Write_MapFile_Body(m, w2));
    EXPECT_NE(w2.Error().find("地図のコメント"), std::string::npos);

    m.Current_Map_Info.Comment.clear();
    m.Object_Data[0].Names[0].Name1 = "한국";  // not in CP932
    Binary_Writer w3;
    // A character outside CP932 does not stop the write, unlike a text that is too long. The write
    // succeeds and the affected text is listed in its original form, for the caller to report.
    EXPECT_TRUE(Write_MapFile_Body(m, w3));
    ASSERT_EQ(w3.Unencodable_Texts().size(), 1u);
    EXPECT_NE(w3.Unencodable_Texts()[0].find("한국"), std::string::npos);
}

TEST(MapFile, TheVersionRule) {
    using K = MapFile_Version_Kind;
    // The rows pin both sides of each limit. Whole numbers from 1 to 11 are readable, 12 and 255
    // are newer, and 256 is no map file. Anything above 0 and below 1 counts as version 1, down to
    // the smallest denormal, but the first float above 1 is refused, as are both zeros.
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float stored;
        K kind;
        int version;
    } cases[] = {
        {1.0f, K::Readable, 1},
        {7.0f, K::Readable, 7},
        {11.0f, K::Readable, 11},
        {12.0f, K::Newer, 12},
        {255.0f, K::Newer, 255},
        {256.0f, K::Not_MapFile, 0},
        {10.5f, K::Not_MapFile, 0},
        {0.5f, K::Readable, 1},
        {0.999f, K::Readable, 1},
        {std::numeric_limits<float>::denorm_min(), K::Readable, 1},
        {std::nextafter(1.0f, 0.0f), K::Readable, 1},
        {std::nextafter(1.0f, 2.0f), K::Not_MapFile, 0},
        {1.5f, K::Not_MapFile, 0},
        {0.0f, K::Not_MapFile, 0},
        {-0.0f, K::Not_MapFile, 0},
        {-0.5f, K::Not_MapFile, 0},
        {-1.0f, K::Not_MapFile, 0},
        {inf, K::Not_MapFile, 0},
        {-inf, K::Not_MapFile, 0},
        {std::numeric_limits<float>::quiet_NaN(), K::Not_MapFile, 0},
    };
    for (const Case& c : cases) {
        int version = 0;
        EXPECT_EQ(Classify_MapFile_Version(c.stored, version), c.kind) << c.stored;
        // For Not_MapFile the version output is not compared; the 0 in those rows is only a
        // filler.
        if (c.kind != K::Not_MapFile) {
            EXPECT_EQ(version, c.version) << c.stored;
        }
    }
}

TEST(MapFile, VersionsAreChecked) {
    Map_Data m = Random_Map(3);
    const std::string good = Write_Bytes(m);
    const std::string before = good;
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float version;
        const char* message;
    } cases[] = {{12.0f, MapFile_Too_New_Message},
                 {100.0f, MapFile_Too_New_Message},
                 {inf, Not_MapFile_Message},
                 {std::numeric_limits<float>::quiet_NaN(), Not_MapFile_Message},
                 {10.5f, Not_MapFile_Message},
                 {0.0f, Not_MapFile_Message},
                 {-3.0f, Not_MapFile_Message},
                 {1.5f, Not_MapFile_Message},
                 {-0.5f, Not_MapFile_Message},
                 // Between 0 and 1 is the first layout, which this body is not.
                 {0.5f, Not_MapFile_Message}};
    for (const Case& c : cases) {
        std::string bytes = good;
        std::memcpy(&bytes[0], &c.version, 4);
        // The target starts as a full map, so a reader that cleared it before refusing the version
        // would change the bytes compared below.
        Map_Data target = m;
        std::string why;
        EXPECT_FALSE(Read_Bytes(bytes, target, &why)) << c.version;
        EXPECT_EQ(why, c.message) << c.version;
        EXPECT_EQ(Write_Bytes(target), before);
    }
}

// Files of other kinds, as a user may rename them: each is said to be no
// map file, not a newer one.
std::vector<std::pair<std::string, std::string>> Foreign_Files() {
    // The first four bytes, read as a float, decide the outcome. "MAP" and a tab give about
    // 2.5e-33, which falls between 0 and 1 and so meets the first-layout refusal, while the PNG
    // signature gives about 52816.5, far above 255. Strings with zero bytes inside carry an
    // explicit length, or they would be cut at the first one.
    return {
        {"text", "MAP\tjapan\r\nTITLE\t人口\r\n"},
        {"csv", "1,2,3\r\n"},
        {"png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"jpeg", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 20)},
        {"zeros", std::string(64, '\0')},
        {"data file", std::string("\xFB\x04\x00\x00\x05\x00", 6)},
    };
}

TEST(MapFile, ForeignFilesAreNoMapFiles) {
    for (const auto& [what, bytes] : Foreign_Files()) {
        Map_Data target = Empty_Map();
        std::string why;
        EXPECT_FALSE(Read_Bytes(bytes, target, &why)) << what;
        EXPECT_EQ(why, Not_MapFile_Message) << what;
    }
}

TEST(MapFile, HugeCountsAreRefusedBeforeAllocating) {
    Map_Data m = Random_Map(4, 5, 5);
    const std::string good = Write_Bytes(m);
    // Four Int32 counts follow the 4-byte version, at offsets 4, 8, 12 and 16. Each in turn is set
    // to the largest Int32 while the others stay correct, so each count is shown to be checked by
    // itself.
    for (std::size_t field = 0; field < 4; ++field) {
        std::string bytes = good;
        Put_Int32(bytes, 4 + 4 * field, 0x7FFFFFFF);
        Map_Data target = m;
        std::string why;
        EXPECT_FALSE(Read_Bytes(bytes, target, &why));
        // The text says that data is lacking, which shows that the refusal came from comparing the
        // counts with the bytes present and not from a failed allocation.
        EXPECT_NE(why.find("足りません"), std::string::npos) << why;
    }
    // A huge array descriptor inside a record.
    std::string bytes = good;
    Map_Data one = Empty_Map();
    Add_ObjectKind(one, "g", Shape_Point, -1);
    bytes = Write_Bytes(one);
    // The group's Use_LineKind descriptor: type, empty name, shape, mesh,
    // colour, edit flag, DefAttr_Num, unsized DefAttr, then dims 1, count.
    const std::size_t at = 3136 + 4 + 2 + 2 + 4 + 4 + 2 + 4 + 2 + 2;
    Put_Int32(bytes, at, 0x7FFFFFFF);
    Map_Data target = Empty_Map();
    EXPECT_FALSE(Read_Bytes(bytes, target));
    // A refusal in the middle of a record must not leave the group counted in the target.
    EXPECT_EQ(target.Current_Map_Info.ObjectKind_Num, 0);
}

// A version-10 header whose group and line-kind counts are both near the
// 32-bit limit: the bytes the per-group line-kind flags need (groups x kinds
// x 2) together with the other records pass the 64-bit range, and must
// still be refused before anything is allocated.
TEST(MapFile, GroupTimesKindFlagsDoNotOverflowTheSizeCheck) {
    // All bytes start as zero, so apart from the version and the three counts set below the header
    // holds zeros and empty texts, and nothing else can cause the refusal.
    std::string bytes(4 + 40 + 52 + 3056 + 8 + 64, '\0');
    const float version = 10.0f;
    std::memcpy(&bytes[0], &version, 4);
    // With 2147483645 groups and as many kinds, the flags need 2 x 2147483645 x 2147483645 bytes,
    // which is 2^63 - 25769803758. That still fits a signed 64-bit number, with about 12 bytes per
    // group to spare, so it is the sum with the other records that passes the limit. A wrapped sum
    // could look small enough to fit.
    Put_Int32(bytes, 4 + 0, 0x7FFFFFFD);   // object groups
    Put_Int32(bytes, 4 + 28, 0x7FFFFFFD);  // line kinds
    Put_Int32(bytes, 4 + 36, 0x7FFFFFFD);  // vertex pool
    Map_Data target = Empty_Map();
    // One named group makes the target differ from an empty map, so clearing it would show in the
    // last check.
    Add_ObjectKind(target, "元", Shape_Point, -1);
    const std::string before = Write_Bytes(target);
    std::string why;
    EXPECT_FALSE(Read_Bytes(bytes, target, &why));
    EXPECT_NE(why.find("足りません"), std::string::npos) << why;
    EXPECT_EQ(Write_Bytes(target), before);
}

TEST(MapFile, TruncatedFilesFailAndLeaveTheMap) {
    const Map_Data source = Random_Map(5, 20, 30);
    const std::string bytes = Write_Bytes(source);
    // The target comes from another seed and has other sizes than the source, so any part of the
    // source that leaked into it would change its bytes.
    Map_Data target = Random_Map(6, 5, 5);
    const std::string before = Write_Bytes(target);
    std::mt19937 rng(11);
    // The fixed cuts fall inside the version (0, 1, 3), right after it (4), inside the first count
    // (5), one byte short of the empty map's size (3135) and just before the last byte.
    std::vector<std::size_t> cuts{0, 1, 3, 4, 5, 3135, bytes.size() - 1};
    // The upper bound is size - 1, because a cut at the full size would be the undamaged file,
    // which loads.
    for (int i = 0; i < 300; ++i) cuts.push_back(std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(rng));
    for (std::size_t cut : cuts) {
        std::string why;
        EXPECT_FALSE(Read_Bytes(bytes.substr(0, cut), target, &why)) << cut;
        EXPECT_FALSE(why.empty());
    }
    // One comparison after the loop is enough: the same target went through all the cuts, and none
    // of them may have altered it.
    EXPECT_EQ(Write_Bytes(target), before);
}

TEST(MapFile, ChangedBytesNeverCrashOrHalfLoad) {
    const Map_Data source = Random_Map(7, 20, 30);
    const std::string bytes = Write_Bytes(source);
    std::mt19937 rng(12);
    int loaded = 0;
    for (int i = 0; i < 400; ++i) {
        std::string damaged = bytes;
        // n runs through 1, 2, 3, 4 with i, so a round changes up to four bytes. The generator's
        // fixed seed makes a failing round repeatable with the same standard library.
        for (int k = 0, n = 1 + i % 4; k < n; ++k) {
            const std::size_t at = std::uniform_int_distribution<std::size_t>(0, damaged.size() - 1)(rng);
            damaged[at] = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(rng));
        }
        // A new target is needed in each round because a successful read replaces its content.
        Map_Data target = Empty_Map();
        Add_ObjectKind(target, "元", Shape_Point, -1);
        const std::string before = Write_Bytes(target);
        if (Read_Bytes(damaged, target)) {
            ++loaded;
            // Damage that still loads is acceptable only if the result keeps the map's rules; a
            // wrong coordinate may pass, but an index out of range may not.
            EXPECT_MAP_VALID(target);
        } else {
            EXPECT_EQ(Write_Bytes(target), before);
        }
    }
    // Without this check the test would also pass if the reader refused everything, and the
    // validity check above would never have run.
    EXPECT_GT(loaded, 0);  // most changes hit coordinates and texts
}

TEST(MapFile, MembershipCycleIsRefused) {
    Map_Data m = Empty_Map();
    Add_ObjectKind(m, "agg", Shape_Polygon, -1);
    Make_Aggregated(m, 0);
    Add_Test_Object(m, 0, "A", {1});
    // Object 0 has object 1 as its member and object 1 has object 0, so following the members from
    // either one leads back to it.
    Add_Test_Object(m, 0, "B", {0});
    Map_Data target = Empty_Map();
    std::string why;
    // The writer puts the cycle out without complaint; it is the reader that must detect it.
    EXPECT_FALSE(Read_Bytes(Write_Bytes(m), target, &why));
    EXPECT_NE(why.find("自分自身を含んで"), std::string::npos) << why;
    EXPECT_EQ(target.Current_Map_Info.ObjectKind_Num, 0);
}

TEST(MapFile, UserPointsComeFirst) {
    Map_Data file = Empty_Map();
    for (int g = 0; g < 3; ++g) Add_ObjectKind(file, "g" + std::to_string(g), Shape_Point, -1);
    Add_ObjectKind(file, "agg", Shape_Point, -1);
    Make_Aggregated(file, 3);
    for (int i = 0; i < 9; ++i) Add_PointObject(file, i % 3, "p" + std::to_string(i), "", float(i), 0);
    Add_Test_Object(file, 3, "agg", {2});
    // The second entry uses -1, which names no object. Succession_Num is kept by hand and has to
    // match the number of entries.
    file.Object_Data[9].Succession = {{4, 20000001}, {-1, 20000001}};
    file.Object_Data[9].Succession_Num = 2;
    const std::string bytes = Write_Bytes(file);

    Map_Data m = Empty_Map();
    Add_ObjectKind(m, "", Shape_Point, -1);
    for (int i = 0; i < 5; ++i) Add_PointObject(m, 0, "u" + std::to_string(i), "", 0, float(i));
    // The 5 tells the reader that the first five objects of m are user points to keep in front of
    // the file's ten objects.
    ASSERT_TRUE(Read_Bytes(bytes, m, nullptr, 5));
    EXPECT_MAP_VALID(m);
    // The file's four groups keep their numbers 0 to 3 and the user points' group goes behind them
    // as number 4, under a fixed name. The points therefore change from kind 0 to kind 4, though
    // they stay first among the objects.
    EXPECT_EQ(m.Current_Map_Info.ObjectKind_Num, 5);
    EXPECT_EQ(m.ObjectKind_Data[4].Name, "定義ポイント");
    EXPECT_EQ(m.ObjectKind_Data[4].Color, 0);
    EXPECT_EQ(m.Current_Map_Info.Object_Num, 15);
    EXPECT_EQ(m.UserPoint_Num, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(m.Object_Data[i].Names[0].Name1, "u" + std::to_string(i));
        EXPECT_EQ(m.Object_Data[i].Kind, 4);
    }
    EXPECT_EQ(m.Object_Data[5].Names[0].Name1, "p0");
    // References between stored objects move up with them.
    EXPECT_EQ(m.Object_Data[14].Element[0].Number, 7);
    // Stored object 9 is now 14, its member 2 is 7 and its successor 4 is 9, each moved up by the
    // five user points.
    EXPECT_EQ(m.Object_Data[14].Succession[0].Number, 9);
    // The -1 must not be shifted with the rest: adding 5 would give 4, which is a real object, the
    // last user point.
    EXPECT_EQ(m.Object_Data[14].Succession[1].Number, -1);
}

// A file of this process's own in the temporary folder; the caller removes it.
std::string Put_Temp_File(const std::string& name, const std::string& bytes) {
    // The process id keeps test processes that run at the same time apart. Within one process, a
    // repeated name overwrites the earlier file.
    const std::string path = Temp_Dir() + "/zv_map_file_" + std::to_string(::getpid()) + "_" + name;
    FILE* f = fopen(path.c_str(), "wb");
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    return path;
}

TEST(MapFile, CoordinatePeek) {
    Map_Data m = Random_Map(8, 3, 3);
    const std::string path = Put_Temp_File("peek.mpf", Write_Bytes(m));
    Coordinate_Info c;
    std::string why;
    ASSERT_TRUE(Get_MapFile_Coordinate_Info(path, c, why)) << why;
    EXPECT_EQ(c.System, System_LatLong);
    EXPECT_EQ(c.Datum, Datum_JGD2000);
    EXPECT_EQ(c.Zone, 9);
    EXPECT_EQ(c.Projection, Map_Projection::Mercator);
    // 35.25 has an exact binary form, so the float can be compared without a tolerance.
    EXPECT_EQ(c.Center.Y, 35.25f);
    EXPECT_FALSE(Get_MapFile_Coordinate_Info(path + ".none", c, why));
    EXPECT_EQ(why, "ファイルが見つかりません。");
    std::remove(path.c_str());
}

// What the reader refuses from the header alone the peek refuses too, with
// the reader's message.
TEST(MapFile, CoordinatePeekRefusesWhatTheReaderRefuses) {
    const std::string good = Write_Bytes(Random_Map(9, 3, 3));
    std::vector<std::pair<std::string, std::string>> cases = Foreign_Files();
    // By the size sum in the first test, the header part takes at least 72 bytes and the compass
    // follows it, so the cuts at 40 and 1000 end in two different parts.
    cases.push_back({"cut in the header", good.substr(0, 40)});
    cases.push_back({"cut in the compass", good.substr(0, 1000)});
    std::string newer = good;
    const float twelve = 12.0f;
    std::memcpy(&newer[0], &twelve, 4);
    cases.push_back({"newer", newer});
    std::string huge = good;
    Put_Int32(huge, 4 + 4, 0x7FFFFFFF);  // objects
    cases.push_back({"too many objects", huge});
    for (const auto& [what, bytes] : cases) {
        Map_Data target = Empty_Map();
        std::string read_why, peek_why;
        ASSERT_FALSE(Read_Bytes(bytes, target, &read_why)) << what;
        const std::string path = Put_Temp_File("peek_refused.mpf", bytes);
        Coordinate_Info c;
        EXPECT_FALSE(Get_MapFile_Coordinate_Info(path, c, peek_why)) << what;
        // The expected text is taken from the reader and not written out here, so the two
        // functions have to change their messages together.
        EXPECT_EQ(peek_why, read_why) << what;
        std::remove(path.c_str());
    }
}

// A version-7 file of `lines` lines that all name the same `per_line`
// vertices and `objects` objects that all name the same `per_object`
// element entries.
std::string Shared_Range_File(int32_t lines, int32_t per_line, int32_t objects, int32_t per_object) {
    // The parts must be written in the order the old layout expects: counts, header, compass,
    // groups, objects, element pool, line kinds, lines, vertex pool. The two pools are sized for a
    // single record's range, so the file is consistent only with one line and one object.
    Binary_Writer w;
    w.Write_Single(7.0f);
    for (int32_t n : {1, objects, per_object, 1, lines, per_line}) w.Write_Int32(n);  // G O elements K L vertices
    w.Write_Single(0);                                                                // north
    w.Write_Single(0);                                                                // scale
    w.Write_Int16(0);                                                                 // scale unit
    w.Write_Int16(0);                                                                 // comment
    w.Write_Int16(0), w.Write_Single(0), w.Write_Single(0), w.Write_Int16(0);         // compass
    w.Write_Int16(0), w.Write_Single(0.3f), w.Write_Int32(0), w.Write_Int32(15);
    w.Write_Int32(0), w.Write_Int32(0);  // precision
    w.Write_String("g", "");             // the group
    w.Write_Int32(0);
    // Nothing in the record depends on i, so all the objects name the same entries of the element
    // pool. The lines below are built the same way.
    for (int32_t i = 0; i < objects; ++i) {
        w.Write_String("o", "");
        w.Write_Int32(0), w.Write_Int16(Shape_Polygon), w.Write_Int32(per_object), w.Write_Int32(0);
        w.Write_Single(0), w.Write_Single(0), w.Write_Int32(-1), w.Write_Int32(-1), w.Write_Int16(0);
        for (int k = 0; k < 4; ++k) w.Write_Single(0);
    }
    for (int32_t i = 0; i < per_object; ++i) w.Write_Int32(0);  // element pool: line 0
    w.Write_String("k", "");                                    // the line kind
    w.Write_Int16(0), w.Write_Single(1), w.Write_Int32(0), w.Write_Int16(0);
    for (int32_t i = 0; i < lines; ++i) {
        w.Write_Int32(0), w.Write_Int32(per_line), w.Write_Int32(0), w.Write_Int16(0), w.Write_Int32(1);
        for (int k = 0; k < 4; ++k) w.Write_Single(0);
        w.Write_Int32(0);
    }
    // Each vertex takes 8 bytes and the pool is written once, however many lines name it.
    for (int32_t i = 0; i < per_line; ++i) w.Write_Single(float(i)), w.Write_Single(0);
    return w.Take_Bytes();
}

// Old versions keep objects' elements and lines' vertices in pools by start
// and count.  Each record has its own entries, so the records may take no
// more than the pool holds in all; a small file whose records all name one
// large range would otherwise take memory growing with the square of its
// size.
TEST(MapFile, RecordsSharingAPoolRangeAreRefused) {
    {
        // Each record with its own range: read.
        Map_Data m = Empty_Map();
        std::string why;
        // One line naming 4000 vertices and one object naming 3 elements use up their pools
        // exactly, which must still be allowed.
        ASSERT_TRUE(Read_Bytes(Shared_Range_File(1, 4000, 1, 3), m, &why)) << why;
        EXPECT_EQ(m.Line_Data[0].Points.size(), 4000u);
        EXPECT_EQ(m.Object_Data[0].Element.size(), 3u);
    }
    struct Case {
        const char* what;
        int32_t lines, per_line, objects, per_object;
        const char* pool;
    } cases[] = {
        {"lines", 2000, 4000, 1, 1, "ラインの座標"},  // 110 KB naming 64 MB of vertices
        {"objects", 1, 2, 2000, 4000, "要素"},
    };
    // In each case only one pool is overused. The 2000 lines claim 8000000 vertices from a pool of
    // 4000, while the one object stays within its element pool; the second case is the reverse. So
    // the message must name the right pool.
    for (const Case& c : cases) {
        const std::string bytes = Shared_Range_File(c.lines, c.per_line, c.objects, c.per_object);
        // The file has to stay small for the test to mean anything: 2000 line records of 38 bytes
        // and 4000 vertices of 8 come to about 108 KB.
        EXPECT_LT(bytes.size(), 200000u) << c.what;
        Map_Data m = Empty_Map();
        Add_ObjectKind(m, "元", Shape_Point, -1);
        std::string why;
        EXPECT_FALSE(Read_Bytes(bytes, m, &why)) << c.what;
        // rfind with position 0 can match only at the start, so this checks that the message
        // begins with the general text about a damaged file; the specific cause comes after it.
        EXPECT_EQ(why.rfind("地図ファイルが壊れているか、不完全です。", 0), 0u) << why;
        EXPECT_NE(why.find(std::string(c.pool) + "のデータが重ねて使われています"), std::string::npos) << why;
        EXPECT_EQ(m.Current_Map_Info.ObjectKind_Num, 1);
    }
}

}  // namespace
