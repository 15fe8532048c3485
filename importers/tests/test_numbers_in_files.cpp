// Whole numbers read from the importers' files that do not fit their type
// (an elevation of 1e10, 1e309 or -2147483649, codes of infinite sums):
// the file reads, the value is 0, and the sanitizer build sees no undefined
// conversion.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "common/numbers.h"
#include "common/program_settings.h"
#include "importers/import_text.h"
#include "importers/jpgis.h"
#include "importers/land_condition.h"
#include "importers/spatial_data_25000.h"
#include "importers/spatial_data_25000_import.h"
#include "importers/tests/importer_fixtures.h"
#include "importers/tests/spatial_25000_fixtures.h"
#include "mapdata/tests/map_fixtures.h"
#include "styles/style_presets.h"

TEST(NumbersInFiles, ElevationsOfThe25000DataOutsideTheIntegerRangeReadAsZero) {
    Temp_Folder dir;
    const struct {
        const char* Text;
        int32_t Hyoko;
    } cases[] = {
        {"12.5", 12},          {"-3.5", -4},           {"2147483647", 2147483647}, {"-2147483648", int32_t(-2147483647 - 1)},
        {"2147483648", 0},     {"-2147483649", 0},     {"1e10", 0},                {"-1e10", 0},
        {"1e309", 0},          {"-1e309", 0},          {"9e999999", 0},
    };
    for (const auto& c : cases) {
        const std::string text = Crlf({"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>", "<dataset>", "<KijunTen id='K1'>",
                                       "<position>503100.0 128400.0</position>", std::string("<Hyoko>") + c.Text + "</Hyoko>",
                                       "</KijunTen>", "</dataset>"});
        Write_Sjis_File(dir / "k.xml", text);
        Spatial_Staging s;
        std::string message;
        ASSERT_TRUE(Read_25000_XML(dir / "k.xml", s, nullptr, message)) << c.Text << ": " << message;
        ASSERT_EQ(s.Points.size(), 1u) << c.Text;
        EXPECT_EQ(s.Points[0].Hyoko, c.Hyoko) << c.Text;
    }
}

TEST(NumbersInFiles, LandConditionCodesOfInfiniteOrUndefinedSumsStayInRange) {
    const struct {
        const char* Name;
        std::array<const char*, 3> Values;
        int32_t Code;
    } cases[] = {
        {"lc:CLandformClass", {"1", "2", "3"}, 10203},
        {"lc:CLandformClass", {"1e309", "-1e309", "0"}, 0},  // inf - inf
        {"lc:CLandformClass", {"1e309", "0", "0"}, 2147483647},
        {"lc:CLandformClass", {"-1e309", "0", "0"}, int32_t(-2147483647 - 1)},
        {"lc:Contour", {"", "1e309", "-1e309"}, 0},
    };
    for (const auto& c : cases) {
        JPGIS_Feature f;
        f.Name = c.Name;
        for (std::size_t k = 0; k < 3; ++k) f.Attribute[k] = c.Values[k];
        EXPECT_EQ(TochiJoken_Feature_Code(f), c.Code) << c.Values[0] << " " << c.Values[1] << " " << c.Values[2];
    }
}

// Coordinates no map has, in a boundary file or a mesh elevation file: the
// grid is refused as too large, the mesh point falls outside.
TEST(NumbersInFiles, CoordinatesPastEveryGridAreRefusedOrLeftOutside) {
    Temp_Folder dir;
    spatial25000::Write_Set(dir);
    Program_Settings settings;
    Spatial_25000_Request r;
    r.Folder = dir.Path.string();
    r.Files = {"13101.xml"};
    r.Rail = false;
    r.Mesh_Elevation = true;
    std::vector<std::string> far = spatial25000::Chiyoda_Lines();
    for (std::string& l : far)
        if (l == spatial25000::Pt(503160, 128400)) l = "<controlPoint>1e30 -1e30</controlPoint>";
    Write_Sjis_File(dir / "13101.xml", Crlf(far));
    Map_Data map = Empty_Map();
    std::string message, warnings;
    EXPECT_FALSE(Import_Spatial_25000({&map, &settings, &Program_Style_Presets}, r, nullptr, message, warnings));
    EXPECT_EQ(message, "行政界の範囲が広すぎるため標高メッシュを作成できません。");

    spatial25000::Write_Set(dir);
    std::vector<std::string> mesh = spatial25000::Mesh_Lines("標高13101");
    for (std::string& l : mesh)
        if (l == "<position>500001 128401</position>") l = "<position>1e300 -1e300</position>";
    Write_Sjis_File(dir / "13101MH.xml", Crlf(mesh));
    Map_Data with_mesh = Empty_Map();
    ASSERT_TRUE(Import_Spatial_25000({&with_mesh, &settings, &Program_Style_Presets}, r, nullptr, message, warnings))
        << message;
    EXPECT_NE(warnings.find("標高メッシュの1点は行政界の範囲の外にあるため読み込みません。"), std::string::npos) << warnings;
}

// A coordinate's text reads as its two words converted as the lenient
// conversion converts them (the second word up to the trimmed end), for
// plain decimals, exponents, signs, other blanks and texts with more or
// fewer words; a text without two words that start like numbers is
// refused and leaves the numbers alone.
TEST(NumbersInFiles, CoordinateTextsReadAsTheirWords) {
    auto bits = [](double v) {
        uint64_t b;
        std::memcpy(&b, &v, sizeof b);
        return b;
    };
    const struct {
        const char* Text;
        bool Read;
        const char *First, *Second;
    } cases[] = {
        {"35.6812 139.7671", true, "35.6812", "139.7671"},
        {"  -35.5\t+139.25 \r\n", true, "-35.5", "+139.25"},
        {"35.\n.5", true, "35.", ".5"},
        {"-.25 -0", true, "-.25", "-0"},
        {"1e5 2.5E-3", true, "1e5", "2.5E-3"},
        {"35.5 139.5e", true, "35.5", "139.5e"},
        {"12345678901234567890 1", true, "12345678901234567890", "1"},
        {"9007199254740993 0.1234567890123456789", true, "9007199254740993", "0.1234567890123456789"},
        {"1 2 3", true, "1", "2 3"},
        {"1 2x", true, "1", "2x"},
        {"1x 2", true, "1x", "2"},
        {"1,5 2", true, "1,5", "2"},
        {"35.5", false, "", ""},
        {"35.5   ", false, "", ""},
        {"", false, "", ""},
        {"abc 1", false, "", ""},
        {"1 abc", false, "", ""},
        {". 1", false, "", ""},
        {"1 -", false, "", ""},
    };
    for (const auto& c : cases) {
        double x = 7, y = 8;
        ASSERT_EQ(Get_XY_from_Text(c.Text, x, y), c.Read) << c.Text;
        if (!c.Read) {
            EXPECT_EQ(x, 7) << c.Text;
            EXPECT_EQ(y, 8) << c.Text;
            continue;
        }
        EXPECT_EQ(bits(x), bits(Lenient_Number_Value(c.First))) << c.Text;
        EXPECT_EQ(bits(y), bits(Lenient_Number_Value(c.Second))) << c.Text;
    }
    // Decimals of every length, sign and place of the point between runs of
    // blanks, as the files write them.
    std::mt19937_64 random(11);
    auto decimal = [&] {
        std::string w = random() % 4 == 0 ? "-" : "";
        const int digits = 1 + int(random() % 21), point = int(random() % (digits + 1));
        for (int d = 0; d < digits; ++d) {
            if (d == point && d > 0) w += '.';
            w += char('0' + random() % 10);
        }
        return w;
    };
    auto blanks = [&](bool some) {
        std::string b;
        for (int n = int(random() % 3) + (some ? 1 : 0); n > 0; --n) b += " \t\r\n"[random() % 4];
        return b;
    };
    for (int i = 0; i < 100000; ++i) {
        const std::string a = decimal(), b = decimal(), text = blanks(false) + a + blanks(true) + b + blanks(false);
        double x = 0, y = 0;
        ASSERT_TRUE(Get_XY_from_Text(text, x, y)) << text;
        ASSERT_EQ(bits(x), bits(Lenient_Number_Value(a))) << text;
        ASSERT_EQ(bits(y), bits(Lenient_Number_Value(b))) << text;
    }
}
