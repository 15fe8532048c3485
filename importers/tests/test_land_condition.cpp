// The land condition edition: the class table and codes, the run over
// files written here (xmllint counts the elements, cs2cs projects the
// vertices), its choices, a second run, a merge and broken files.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/program_settings.h"
#include "importers/jpgis.h"
#include "importers/land_condition.h"
#include "importers/tests/land_fixtures.h"
#include "mapdata/map_build.h"
#include "mapdata/tests/map_fixtures.h"
#include "mapops/import_session.h"
#include "styles/style_presets.h"

namespace {

// xmllint's count of the elements of the local name.
int TochiJoken_Element_Count(const std::string& path, const std::string& name) {
    // local-name() drops the namespace prefix, so SLandformClass finds lc:SLandformClass and
    // GM_Curve finds jps:GM_Curve without a namespace being declared to xmllint.
    return Xml_Count(path, "//*[local-name()=\"" + name + "\"]");
}

// The number paired with a file name becomes the prefix of its object names, whatever the file's
// place in the list: {3, "D.xml"} gives I3_fA. The classes and both contour flags start switched
// on, so a caller that wants less has to clear them first.
TochiJoken_Request TochiJoken_All_Of(const Temp_Folder& dir, std::vector<std::pair<int, std::string>> files) {
    TochiJoken_Request r;
    r.Folder = dir.Path.string();
    r.Files = std::move(files);
    r.Classes.fill(true);
    r.Contour = {true, true};
    return r;
}

}  // namespace

TEST(TochiJoken, ClassTableAndFeatureCodes) {
    const auto& classes = TochiJoken_Classes();
    EXPECT_TRUE(std::is_sorted(classes.begin(), classes.end(), [](auto& a, auto& b) { return a.Code < b.Code; }));
    EXPECT_EQ(classes[0].Name, "斜面:斜面（山地）");
    EXPECT_EQ(classes[61].Code, 11204);
    EXPECT_EQ(classes[61].Name, "火山地形:溶岩流地形");
    EXPECT_EQ(classes[std::size_t(TochiJoken_Class_Index(10203))].Name, "変形地:崩壊地");
    // A code the table lacks gives -1. Callers that subscript with the index have to use codes of
    // the table, since a cast to std::size_t turns -1 into a huge number.
    EXPECT_EQ(TochiJoken_Class_Index(10309), -1);
    struct Case {
        const char* Name;
        std::array<const char*, 3> Attributes;
        int32_t Code;
        const char* Attribute1;  // after the code ("" unchanged)
    };
    // Area attributes carry their name, so their order is free: 1, 2, 3 give 1 * 10000 + 2 * 100 +
    // 3 = 10203, and a missing 小分類 counts as 0, giving 10300. Line attributes are bare values
    // taken by position: 1, 11, 01 give 11101. The plain contour rows fit (second - 1) * 10 +
    // third: 03 and 5 give 25, 5 and 2 give 42. The exact text 05 makes it third + 0.5, then
    // rounded: 1.5 gives 2.
    const Case cases[] = {
        {"lc:SLandformClass", {"大分類\t1\t", "中分類\t2\t", "小分類\t3\t"}, 10203, ""},
        {"lc:SLandformClass", {"小分類\t3\t", "大分類\t1\t", "中分類\t02\t"}, 10203, ""},
        {"lc:SLandformClass", {"大分類\t1\t", "", "中分類\t3\t"}, 10300, ""},
        {"lc:CLandformClass", {"1", "11", "01"}, 11101, ""},
        {"lc:Contour", {"2", "03", "5"}, 25, "等地盤高線"},
        {"lc:Contour", {"2", "05", "1.5"}, 2, "等地盤高補助曲線"},
        {"lc:Contour", {"2", "05", "2"}, 2, "等地盤高補助曲線"},  // 2.5, halves to even
        {"lc:Contour", {"2", "05", "3"}, 4, "等地盤高補助曲線"},  // 3.5
        {"lc:Contour", {"2", "5", "2"}, 42, "等地盤高線"},       // 5 is not "05"
        {"ksj:EC01", {"1", "2", "3"}, 0, ""},
        {"lc:CLandformClass", {"1e30", "0", "0"}, 2147483647, ""},  // kept within the integer range
    };
    for (const Case& c : cases) {
        JPGIS_Feature f;
        f.Name = c.Name;
        for (int k = 0; k < 3; ++k) f.Attribute[std::size_t(k)] = c.Attributes[std::size_t(k)];
        // Copied before the call, because TochiJoken_Feature_Code rewrites the attributes of the
        // feature it is given; read afterwards, the value could not show whether it was left
        // alone.
        const std::string before1 = f.Attribute[1].str();
        EXPECT_EQ(TochiJoken_Feature_Code(f), c.Code) << c.Name << " " << c.Attributes[1] << " " << c.Attributes[2];
        EXPECT_EQ(f.Attribute[0], std::to_string(c.Code));
        EXPECT_EQ(f.Attribute[1], *c.Attribute1 ? std::string(c.Attribute1) : before1) << c.Name;
    }
}

TEST(TochiJoken, FileListTakesXmlFilesInAnyCase) {
    Temp_Folder dir;
    for (const char* name : {"A.XML", "b.xml", "c.txt"}) Write_File(dir / name, "x");
    // The extension alone does not admit an entry: d.xml matches but is a directory, so it stays
    // out of the list.
    std::filesystem::create_directory(dir.Path / "d.xml");
    EXPECT_EQ(Find_TochiJoken_Files(dir.Path.string()), (std::vector<std::string>{"A.XML", "b.xml"}));
}

TEST(TochiJoken, ImportMakesAreasLinesAndContoursSharingBoundaries) {
    Temp_Folder dir;
    const Jpgis_Lines j = TochiJoken_Lines();
    Write_Sjis_File(dir / "LC.XML", j.Text());
    Program_Settings settings;
    Map_Data map = Empty_Map();
    std::string message;
    ASSERT_TRUE(Import_TochiJoken({&map, &settings, &Program_Style_Presets}, TochiJoken_All_Of(dir, {{0, "LC.XML"}}),
                                  nullptr, message))
        << message;
    const Map_Info& info = map.Current_Map_Info;
    // Every area but the one of code 10309, every line and contour.
    const std::string xml = dir / "LC.XML";
    // The imported file is Shift_JIS; xmllint gets a UTF-8 copy whose declaration is changed to
    // agree with its bytes. The copy lies in the same folder but is not named in the request, so
    // it adds no objects.
    Write_File(dir / "utf8.xml", Replace_First(j.Text(), "Shift_JIS", "UTF-8"));
    EXPECT_EQ(info.Object_Num, TochiJoken_Element_Count(dir / "utf8.xml", "SLandformClass") - 1 + TochiJoken_Element_Count(dir / "utf8.xml", "CLandformClass") +
                                   TochiJoken_Element_Count(dir / "utf8.xml", "Contour"));
    // Lines: the curves of the taken features, the shared one once.
    EXPECT_EQ(info.Line_Num, TochiJoken_Element_Count(dir / "utf8.xml", "GM_Curve") - 1);
    ASSERT_EQ(info.ObjectKind_Num, 4);
    EXPECT_EQ(map.ObjectKind_Data[0].Name, "地形分類（面）");
    EXPECT_EQ(map.ObjectKind_Data[3].Name, "等地盤高補助曲線");
    EXPECT_EQ(map.ObjectKind_Data[2].DefAttr[0].Unit, "m");
    ASSERT_EQ(info.LineKind_Num, 4);
    EXPECT_EQ(map.LineKind_Data[3].Name, "等地盤高線");
    // Both contour groups may use both line kinds of that name.
    EXPECT_TRUE(map.ObjectKind_Data[2].Use_LineKind[2] && map.ObjectKind_Data[2].Use_LineKind[3]);
    EXPECT_FALSE(map.ObjectKind_Data[0].Use_LineKind[1]);
    struct Want {
        const char* Name;
        int32_t Group;
        int16_t Shape;
        const char* Attribute;
    };
    // Areas come first, then lines, then contours, and the contours of both groups stay mixed in
    // the order k1 to k4. The checks below address objects by these positions: 0 and 1 are the
    // neighbouring areas, 4 is the auxiliary contour k2. A contour's attribute is its number as
    // text, that of the others their class name.
    const Want want[] = {{"I0_fA", 0, Shape_Polygon, "変形地:崩壊地"}, {"I0_fB", 0, Shape_Polygon, "低地の一般面:後背低地"},
                         {"I0_fL", 1, Shape_Line, "遷急線等:遷急線"},   {"I0_k1", 2, Shape_Line, "25"},
                         {"I0_k2", 3, Shape_Line, "2"},                 {"I0_k3", 3, Shape_Line, "2"},
                         {"I0_k4", 2, Shape_Line, "42"}};
    ASSERT_EQ(info.Object_Num, int32_t(std::size(want)));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        const Map_Object& o = map.Object_Data[i];
        EXPECT_EQ(o.Names[0].Name1, want[i].Name);
        EXPECT_EQ(o.Kind, want[i].Group) << want[i].Name;
        EXPECT_EQ(o.Shape, want[i].Shape) << want[i].Name;
        EXPECT_EQ(o.DefAttr_Data, want[i].Attribute) << want[i].Name;
    }
    // The two areas share the line of their common curve, of the first area's kind.
    ASSERT_EQ(map.Object_Data[0].Element_Num, 2);
    ASSERT_EQ(map.Object_Data[1].Element_Num, 2);
    // Comparing line numbers shows that both areas refer to one stored line; two separate lines of
    // equal shape would pass a comparison of vertices.
    EXPECT_EQ(map.Object_Data[0].Element[1].Number, map.Object_Data[1].Element[1].Number);
    EXPECT_EQ(map.Line_Data[std::size_t(map.Object_Data[0].Element[1].Number)].Kind[0].Kind, 0);
    EXPECT_EQ(map.Line_Data[std::size_t(map.Object_Data[4].Element[0].Number)].Kind[0].Kind, 3);
    // Latitude/longitude on JGD2000 about the data's centre; the vertices as PROJ projects them.
    EXPECT_EQ(info.Coordinate.System, System_LatLong);
    EXPECT_EQ(info.Coordinate.Datum, Datum_JGD2000);
    EXPECT_EQ(info.Coordinate.Projection, Map_Projection::Sanson);
    EXPECT_FLOAT_EQ(info.Coordinate.Center.X, 139.015f);
    EXPECT_FLOAT_EQ(info.Coordinate.Center.Y, 35.01f);
    EXPECT_EQ(info.Scale_Unit, "km");
    // The points are longitude, latitude. The last argument has to equal the longitude of the
    // map's centre checked above, because Sanson measures x from the central meridian; another
    // value would move the expected vertices. The points run round three sides of a square that is
    // open along 139.01, so proj[0] marks its east edge and proj[1] its west edge.
    const auto proj = Proj_Sanson({{139.01, 35.01}, {139.00, 35.01}, {139.00, 35.0}, {139.01, 35.0}}, 139.015);
    const Map_Line& first = map.Line_Data[0];
    ASSERT_EQ(first.Point_Num, 4);
    ASSERT_EQ(proj.size(), 4u);
    for (std::size_t v = 0; v < 4; ++v) {
        EXPECT_NEAR(first.Points[v].X, proj[v].X, 2e-3) << v;
        EXPECT_NEAR(first.Points[v].Y, proj[v].Y, 2e-3) << v;
    }
    // Every object has its representative point: inside its square for the areas.
    EXPECT_GT(map.Object_Data[0].Center[0].X, proj[1].X);
    EXPECT_LT(map.Object_Data[0].Center[0].X, proj[0].X);
    EXPECT_EQ(info.Comment, "使用した地図データ:数値地図25000(土地条件)\r\n\r\n使用したファイル\r\nLC.XML\r\n\r\n");
}

TEST(TochiJoken, ChoicesDecideGroupsAndObjects) {
    Temp_Folder dir;
    Write_Sjis_File(dir / "LC.XML", TochiJoken_Lines().Text());
    struct Case {
        const char* What;
        std::vector<int32_t> Classes;  // codes chosen
        std::array<bool, 2> Contour;
        int32_t Groups, Kinds;
        std::vector<std::string> Objects;
    };
    // Groups follow the choices, not the features found. Choosing a class of areas or lines brings
    // two groups and two line kinds, even when no feature has that class, and a contour flag
    // brings one of each. With everything chosen that makes 2 + 1 + 1 = 4. A run that makes no
    // object still succeeds.
    const Case cases[] = {
        {"contours only", {}, {true, false}, 1, 1, {"I0_k1", "I0_k4"}},
        {"auxiliary contours only", {}, {false, true}, 1, 1, {"I0_k2", "I0_k3"}},
        {"one class, no contours", {10703}, {false, false}, 2, 2, {"I0_fB"}},
        {"a class of no feature", {10101}, {false, false}, 2, 2, {}},
    };
    for (const Case& c : cases) {
        TochiJoken_Request r = TochiJoken_All_Of(dir, {{0, "LC.XML"}});
        r.Classes.fill(false);
        for (int32_t code : c.Classes) r.Classes[std::size_t(TochiJoken_Class_Index(code))] = true;
        r.Contour = c.Contour;
        Program_Settings settings;
        // A new map for each case, since an import into a map that holds data adds to it and the
        // counts would include the previous case.
        Map_Data map = Empty_Map();
        std::string message;
        ASSERT_TRUE(Import_TochiJoken({&map, &settings, &Program_Style_Presets}, r, nullptr, message))
            << c.What << message;
        EXPECT_EQ(map.Current_Map_Info.ObjectKind_Num, c.Groups) << c.What;
        EXPECT_EQ(map.Current_Map_Info.LineKind_Num, c.Kinds) << c.What;
        std::vector<std::string> names;
        for (int32_t o = 0; o < map.Current_Map_Info.Object_Num; ++o) names.push_back(map.Object_Data[std::size_t(o)].Names[0].Name1);
        EXPECT_EQ(names, c.Objects) << c.What;
    }
}

TEST(TochiJoken, TwoFilesKeepTheirIdsApartRunTheSameTwiceAndMerge) {
    Temp_Folder dir;
    Write_Sjis_File(dir / "A.XML", TochiJoken_Lines().Text());
    Write_File(dir / "D.xml", TochiJoken_Lines("UTF-8").Text());
    const TochiJoken_Request r = TochiJoken_All_Of(dir, {{0, "A.XML"}, {3, "D.xml"}});
    Program_Settings settings;
    Map_Data map = Empty_Map(), again = Empty_Map();
    std::string message;
    ASSERT_TRUE(Import_TochiJoken({&map, &settings, &Program_Style_Presets}, r, nullptr, message)) << message;
    ASSERT_TRUE(Import_TochiJoken({&again, &settings, &Program_Style_Presets}, r, nullptr, message)) << message;
    EXPECT_TRUE(Map_Bytes(map) == Map_Bytes(again));
    ASSERT_EQ(map.Current_Map_Info.Object_Num, 14);
    EXPECT_EQ(map.Object_Data[0].Names[0].Name1, "I0_fA");
    EXPECT_EQ(map.Object_Data[7].Names[0].Name1, "I3_fA");
    // Both files hold the same ids and the same shapes, yet lines are shared within a file and not
    // between files. With 7 objects per file, index 7 is the first object of D.xml.
    EXPECT_NE(map.Object_Data[0].Element[1].Number, map.Object_Data[7].Element[1].Number);
    EXPECT_NE(map.Current_Map_Info.Comment.find("使用したファイル\r\nA.XML\r\nD.xml\r\n\r\n"), std::string::npos);
    // Into a map that holds data: added after its objects, in its coordinates.
    TochiJoken_Request contours = r;
    // The copied request keeps both contour flags, so with the classes cleared this run adds k1 to
    // k4: 14 + 4 = 18. The number 1 keeps the new names apart from those under I0_ and I3_.
    contours.Files = {{1, "A.XML"}};
    contours.Classes.fill(false);
    ASSERT_TRUE(Import_TochiJoken({&map, &settings, &Program_Style_Presets}, contours, nullptr, message)) << message;
    EXPECT_EQ(map.Current_Map_Info.Object_Num, 18);
    EXPECT_EQ(map.Object_Data[14].Names[0].Name1, "I1_k1");
    EXPECT_NEAR(map.Line_Data[std::size_t(map.Object_Data[14].Element[0].Number)].Points[0].X,
                map.Line_Data[std::size_t(map.Object_Data[3].Element[0].Number)].Points[0].X, 1e-4);
}

TEST(TochiJoken, BadChoicesAndBrokenFilesLeaveTheMapAsItWas) {
    Temp_Folder dir;
    const std::string good = TochiJoken_Lines("UTF-8").Text();
    Write_File(dir / "GOOD.XML", good);
    Program_Settings settings;
    Map_Data map = Empty_Map();
    std::string message;
    ASSERT_TRUE(Import_TochiJoken({&map, &settings, &Program_Style_Presets}, TochiJoken_All_Of(dir, {{0, "GOOD.XML"}}),
                                  nullptr, message))
        << message;
    const std::string before = Map_Bytes(map);
    struct Case {
        const char* What;
        std::string Text;  // "" no file written
        bool No_Items;
        const char* Message;
    };
    // The cut text stops just before the first closing tag of a contour, so that element is still
    // open at the end of the file. The EUC-JP row changes the declared name alone and leaves the
    // bytes as UTF-8. The bytes 0xFF and 0xFE occur in no UTF-8 character, so the last row fails
    // in decoding.
    const Case cases[] = {
        {"no file chosen", "", false, "取得するデータファイルを選択してください。"},
        {"nothing to take", good, true, "取得項目を選択してください。"},
        {"cut inside an element", good.substr(0, good.find("</lc:Contour>")), false, "の要素の途中で終わっています"},
        {"another encoding", Replace_First(good, "UTF-8", "EUC-JP"), false, "文字コードがUTF-8でもShift_JISでもないため読み込めません。"},
        {"bytes of no UTF-8 character", Replace_First(good, "大分類", "\xff\xfe"), false, "UTF-8の文字として読めません。"},
    };
    for (const Case& c : cases) {
        // GOOD.XML stands ahead of the broken file, so the unchanged bytes below also show that
        // nothing of a readable file reaches the map when a later one fails.
        TochiJoken_Request r = TochiJoken_All_Of(dir, {{0, "GOOD.XML"}, {1, "BAD.XML"}});
        if (c.Text.empty()) r.Files.clear();
        Write_File(dir / "BAD.XML", c.Text);
        if (c.No_Items) {
            r.Classes.fill(false);
            r.Contour = {false, false};
        }
        // Cleared so that the text of an earlier row cannot satisfy the search below if a failing
        // run writes no message.
        message.clear();
        EXPECT_FALSE(Import_TochiJoken({&map, &settings, &Program_Style_Presets}, r, nullptr, message)) << c.What;
        EXPECT_NE(message.find(c.Message), std::string::npos) << c.What << ": " << message;
        EXPECT_TRUE(Map_Bytes(map) == before) << c.What;
    }
    // A reference to no element of the file: what needs it is left out,
    // the rest imported and the count noted after the run.
    const Case unresolved[] = {
        {"a generator of no curve", Replace_First(good, "generator idref=\"cS\"", "generator idref=\"cX\""), false, "（最初は「cX」）。"},
        {"a surface of no element", Replace_First(good, "geometry idref=\"sB\"", "geometry idref=\"sZ\""), false, "（最初は「sZ」）。"},
        {"an edge without reference", Replace_First(good, "<lc:CLandformClass.edge idref=\"cL\"/>", "<lc:CLandformClass.edge/>"),
         false, "。"},
    };
    // In these rows Message is the end of the expected note. It quotes the first unresolved id; an
    // edge without idref has no id to quote, so its note ends right after the count.
    for (const Case& c : unresolved) {
        Write_File(dir / "BAD.XML", c.Text);
        Map_Data fresh = Empty_Map();
        std::vector<std::string> notes;
        ASSERT_TRUE(Import_TochiJoken({&fresh, &settings, &Program_Style_Presets},
                                      TochiJoken_All_Of(dir, {{1, "BAD.XML"}}), nullptr, message, &notes))
            << c.What << ": " << message;
        // The whole list is compared, so a second note or a higher count would fail. Replace_First
        // changes one occurrence, which is why the count is 1 even if the same id is referred to
        // elsewhere.
        EXPECT_EQ(notes, std::vector<std::string>{std::string("BAD.XML: 参照先の要素がファイルにない参照1件を読み飛ばしました") + c.Message})
            << c.What;
        EXPECT_GT(fresh.Current_Map_Info.Object_Num, 0) << c.What;
    }
}
