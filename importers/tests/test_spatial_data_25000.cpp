// The 25000 spatial data XML reader on Shift_JIS files written here in the
// product's line layout; xmllint counts the elements independently.
#include <gtest/gtest.h>

#include "importers/spatial_data_25000.h"
#include "importers/tests/importer_fixtures.h"

namespace {

// Checks Read_25000_XML on one Shift_JIS sample and on broken forms of it. Spatial_Lines gives the
// sample as UTF-8 lines, which Write_Sjis_File converts when it writes them. The good file is read
// into a staging whose lines and points refer by first index and count into shared coordinate and
// reference arrays. That filled staging is then handed to the failing reads, which have to leave
// it unchanged, so the good read must come first.
std::vector<std::string> Spatial_Lines() {
    return {"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>",
            "<dataset>",
            "<datasetCitation>",
            "<title>テスト数値地図</title>",
            "<date>2003-04-01</date>",
            "</datasetCitation>",
            "<GyoseiKai id='G1'>",
            "<Shurui>町村指定都市の区界</Shurui>",
            "<controlPoint>503123.5 128456.25</controlPoint>",
            "<controlPoint>503200.0 128400.0</controlPoint>",
            "</GyoseiKai>",
            "<GyoseiDaihyoten id='D1'>",
            "<Kai idref='G1'/>",
            "<position>503150.0 128450.0</position>",
            "<Namae>千代田区</Namae>",
            "</GyoseiDaihyoten>",
            "<GyoseiDaihyoten id='D2'>",
            "<position>1 2</position>",
            "</GyoseiDaihyoten>",
            "<TetsudoKukan id='T1'>",
            "<Shubetsu>普通鉄道JR</Shubetsu>",
            "<Namae></Namae>",
            "<Namae>山手線</Namae>",
            "<Namae>別名</Namae>",
            "<controlPoint>503110.0 128410.0</controlPoint>",
            "<controlPoint>503190.0 128440.0</controlPoint>",
            "</TetsudoKukan>",
            "<Eki id='E1'>",
            "<Kankei idref='T1'/>",
            "<Namae>東京</Namae>",
            "<Namae>東京駅</Namae>",
            "</Eki>",
            "<KijunTen id='K1'>",
            "<position>503100.0 128400.0</position>",
            "<Hyoko>12.5</Hyoko>",
            "</KijunTen>",
            "</dataset>"};
}

}  // namespace

TEST(SpatialData25000Reader, ElementsValuesReferencesAndCitations) {
    Temp_Folder dir;
    Write_Sjis_File(dir / "13101.xml", Crlf(Spatial_Lines()));
    // Proves the sample well-formed before xmllint is used to count in it. Errors are sent to the
    // same output, so any complaint breaks the exact match with "ok".
    ASSERT_EQ(Run_Command("xmllint --noout '" + dir / "13101.xml" + "' 2>&1 && echo ok"), "ok\n");
    Spatial_Staging s;
    std::string message;
    ASSERT_TRUE(Read_25000_XML(dir / "13101.xml", s, nullptr, message)) << message;
    // Every line element and every point element but a file's second
    // representative point, as xmllint counts them.
    EXPECT_EQ(int(s.Lines.size()), Xml_Count(dir / "13101.xml", "//GyoseiKai | //TetsudoKukan"));
    // Two representative points, a station and a control point make four; D2, the second
    // representative point, is dropped, which leaves three.
    EXPECT_EQ(int(s.Points.size()), Xml_Count(dir / "13101.xml", "//GyoseiDaihyoten | //Eki | //KijunTen") - 1);
    EXPECT_EQ(int(s.Coordinates.size()), Xml_Count(dir / "13101.xml", "//controlPoint"));
    const Spatial_Line_Feature& g = s.Lines[0];
    EXPECT_EQ(g.ID, "G1");
    EXPECT_EQ(g.Element_Name, "GyoseiKai");
    EXPECT_EQ(g.Shurui, "町村指定都市の区界");
    EXPECT_EQ(g.Point_Count, 2);
    // The text is longitude, then latitude, in seconds of arc, and is staged without conversion to
    // degrees.
    EXPECT_DOUBLE_EQ(s.Coordinates[0].X, 503123.5);
    EXPECT_DOUBLE_EQ(s.Coordinates[0].Y, 128456.25);
    // T1 has three name lines: an empty one, 山手線 and 別名. The empty one is passed over and the
    // later one does not replace the first.
    EXPECT_EQ(s.Lines[1].Namae, "山手線");  // the first non-empty one
    // G1 took coordinates 0 and 1, so T1 begins at 2.
    EXPECT_EQ(s.Lines[1].Point_First, 2);
    EXPECT_EQ(s.Points[0].Namae, "千代田区");
    EXPECT_DOUBLE_EQ(s.Points[0].X, 503150.0);
    ASSERT_EQ(s.Points[0].Ref_Count, 1);
    EXPECT_EQ(s.Refs[std::size_t(s.Points[0].Ref_First)], "G1");
    EXPECT_EQ(s.Points[1].Element_Name, "Eki");
    // Stations go the other way from railways: of 東京 and 東京駅 the later line wins.
    EXPECT_EQ(s.Points[1].Namae, "東京駅");  // the last one
    EXPECT_EQ(s.Refs[std::size_t(s.Points[1].Ref_First)], "T1");
    EXPECT_EQ(s.Points[2].Hyoko, 12);  // 12.5 to even
    EXPECT_EQ(s.Citations, "テスト数値地図(2003-04-01)\r\n");

    // Broken files: the message and the staging as it was.
    const std::string good = Crlf(Spatial_Lines());
    struct Case {
        const char* What;
        std::string Text;
        bool Sjis;
        const char* Message;
    };
    // The broken coordinate has its closing tags put back, so the missing second number is what is
    // reported and not an open element. The UTF-8 case still declares Shift_JIS.
    const Case cases[] = {
        {"cut inside an element", good.substr(0, good.find("</Eki>")), true, "は「Eki」の要素の途中で終わっています"},
        {"cut inside the citation", good.substr(0, good.find("</datasetCitation>")), true, "「datasetCitation」の要素の途中"},
        {"a coordinate without its latitude", good.substr(0, good.find("503123.5 128456.25")) + "503123.5</controlPoint>\r\n</GyoseiKai>\r\n",
         true, "座標が「経度 緯度」の二つの数として読めません。"},
        {"UTF-8 text", good, false, "Shift_JISの文字として読めません。"},
    };
    for (const Case& c : cases) {
        if (c.Sjis)
            Write_Sjis_File(dir / "bad.xml", c.Text);
        else
            Write_File(dir / "bad.xml", c.Text);
        // The staging still holds the good file here. A failing read has to take back whatever it
        // had added, which the sizes and the citation text are compared for.
        const Spatial_Staging before = s;
        EXPECT_FALSE(Read_25000_XML(dir / "bad.xml", s, nullptr, message)) << c.What;
        EXPECT_NE(message.find(c.Message), std::string::npos) << c.What << ": " << message;
        EXPECT_EQ(s.Points.size(), before.Points.size()) << c.What;
        EXPECT_EQ(s.Coordinates.size(), before.Coordinates.size()) << c.What;
        EXPECT_EQ(s.Citations, before.Citations) << c.What;
    }
}
