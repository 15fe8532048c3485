// The shapefile import dialog driven from the map editor's menu under the
// offscreen platform: the .prj choice, the file list, the messages that
// keep it open, and an import that lands in the editor's map.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <sstream>

#include "common/binary_io.h"
#include "common/program_settings.h"
#include "common/ui/desktop_open.h"
#include "common/ui/testing/ui_testing.h"
#include "editorwindow/ui/map_editor_window.h"
#include "editorwindow/ui/tests/editor_window_fixture.h"
#include "exchange/tests/exchange_fixture.h"
#include "exchange/shapefile_writer.h"
#include "exchange/ui/shape_file_dialog.h"
#include "exchange/ui/shapefile_out_dialog.h"
#include "mapdata/map_build.h"
#include "mapdata/map_file.h"

namespace {

// The help anchors a window's help buttons opened, through a recording opener.
struct Help_Recorder {
    std::vector<std::string> Anchors;
    Help_Recorder() {
        Help_File_Path = std::string(ZV_SOURCE_DIR) + "/data/help/index.html";
        Install_Url_Opener([this](const QUrl& u) {
            Anchors.push_back(u.fragment().toStdString());
            return true;
        });
    }
    ~Help_Recorder() { Install_Url_Opener({}); }
};

struct Dialog_Test : ::testing::Test {
    Map_Data map;
    Program_Settings settings;
    MapFile_Folders folders;
    Scripted_Boxes boxes;
    Scripted_Files files;
    Temp_Folder dir;
    std::unique_ptr<frmMapEditor> w;
    void SetUp() override {
        Test_App();
        Clear_MapData(map);
        Initialize_Option(settings);
        Make_Shapefile(dir.Path, "pref",
                       "WKT,NAME,POP\n\"POLYGON ((139 35,139 36,140 36,140 35,139 35))\",甲,100\n"
                       "\"POLYGON ((140 35,140 36,141 36,141 35,140 35))\",乙,200\n",
                       "-nlt POLYGON -lco ENCODING=CP932 -a_srs EPSG:4301");
        Make_Shapefile(dir.Path, "plane", "WKT,NAME\n\"POINT (-1000 2000)\",a\n",
                       "-nlt POINT -a_srs EPSG:30169");
        w = Show_Map_Editor(map, settings, folders);
    }
    // The window of the editor's menu item `menu` on a new map, `file` chosen
    // through its file button: `then` gets the window and the number of boxes
    // shown by then.  Whether the window was accepted in the end.
    bool Run_Window_On(const char* menu, const std::string& file,
                       const std::function<void(QDialog&, std::size_t)>& then) {
        New_Map();
        files.Dialogs->Answers.push_back({file});
        Scripted_Runner runner;
        runner.Then([&](QDialog& d) {
            Click(Find<QPushButton>(&d, "cmdKojiLandPriceFile"));
            then(d, boxes.Box->Texts().size());
        });
        w->Menu_Item(menu)->trigger();
        Process_Events();
        return runner.Last_Accepted();
    }
    // The editor's new map, the one it holds given up.
    void New_Map() {
        if (!Check_MapData_Exists(map)) return;
        boxes.Box->Answers.push_back(Box_Answer::Yes);
        w->Menu_Item("mnuNew")->trigger();
        Process_Events();
        ASSERT_FALSE(Check_MapData_Exists(map));
    }
};

}  // namespace

TEST_F(Dialog_Test, ImportFromTheEditorMenu) {
    QAction* item = w->Menu_Item("mnuShapeFile");
    ASSERT_TRUE(item);
    ASSERT_TRUE(item->isEnabled());
    files.Dialogs->Answers.push_back({dir / "pref.shp"});
    Scripted_Runner runner;
    runner.Then([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("シェープファイル読み込み"));
        EXPECT_EQ(Find<QPushButton>(&d, "cmdOK")->text(), QString::fromUtf8("ファイル変換"));
        // OK without a file keeps the dialog open with its message.
        Click(Find<QPushButton>(&d, "cmdOK"));
        ASSERT_FALSE(boxes.Box->Texts().empty());
        EXPECT_EQ(boxes.Box->Texts().back(), "シェープファイルを選択してください。");
        EXPECT_TRUE(d.isVisible());
        Click(Find<QPushButton>(&d, "cmdKojiLandPriceFile"));
        EXPECT_EQ(Find<QListWidget>(&d, "lstFile")->count(), 1);
        // The .prj names the Tokyo datum in latitude/longitude.
        EXPECT_TRUE(Find<QRadioButton>(&d, "optSokutikei[0]")->isChecked());
        EXPECT_FALSE(Find<QGroupBox>(&d, "framSokuti")->isEnabled());
        EXPECT_TRUE(Find<QRadioButton>(&d, "optZahyo[0]")->isChecked());
        EXPECT_FALSE(Find<QGroupBox>(&d, "FrameZahyo")->isEnabled());
        EXPECT_TRUE(Texts_Fit(&d));
        Click(Find<QPushButton>(&d, "cmdOK"));
    });
    item->trigger();
    Process_Events();
    EXPECT_EQ(runner.Shown(), 1);
    ASSERT_EQ(map.Current_Map_Info.Object_Num, 2);
    EXPECT_EQ(map.Current_Map_Info.Coordinate.Datum, Datum_Tokyo);
    EXPECT_EQ(map.Current_Map_Info.Coordinate.Projection, Map_Projection::Miller);  // Miller, the first choice
    EXPECT_EQ(map.Object_Data[0].Names[0].Name1, "pref.1");
    EXPECT_EQ(map.Object_Data[1].DefAttr_Data, "乙\t200");
    EXPECT_TRUE(w->MapFile_Path.empty());
}

TEST_F(Dialog_Test, PrjZoneAndEraseAndCancel) {
    frmShapeFile d;
    d.Env = w->Import_Env();
    d.Add_Files({dir / "plane.shp"});
    EXPECT_TRUE(d.optSokutikei[0]->isChecked());
    EXPECT_TRUE(d.optZahyo[1]->isChecked());
    EXPECT_EQ(d.cboHeimenKei->currentText(), "9");
    EXPECT_FALSE(d.FrameZahyo->isEnabled());
    EXPECT_FALSE(d.framProjection->isEnabled());
    d.cmdErase_Click(1);
    EXPECT_EQ(d.lstFile->count(), 0);
    EXPECT_TRUE(d.FrameZahyo->isEnabled());
    EXPECT_TRUE(d.framSokuti->isEnabled());
    // Plane rectangular without a zone keeps the dialog open.
    d.Add_Files({dir / "pref.shp"});
    d.optZahyo[1]->setChecked(true);
    d.cboHeimenKei->setCurrentIndex(-1);
    const std::string before = Map_Bytes(map);
    d.cmdOK_Click();
    EXPECT_EQ(boxes.Box->Texts().back(), "平面直角座標系の系番号を指定してください。");
    EXPECT_EQ(Map_Bytes(map), before);
    // "その他" enables the upside-down box and disables the projection.
    d.optZahyo[2]->setChecked(true);
    d.optZahyo_Click(2);
    EXPECT_TRUE(d.chkY_Reverse->isEnabledTo(d.FrameZahyo));
    EXPECT_FALSE(d.framProjection->isEnabled());
}

TEST_F(Dialog_Test, CancelLeavesTheMap) {
    w->Open_Command_Line_Map(std::string(ZV_SOURCE_DIR) + "/samples/world.mpf");
    Process_Events();
    const std::string before = Map_Bytes(map);
    files.Dialogs->Answers.push_back({dir / "pref.shp"});
    Scripted_Runner runner;
    runner.Then([&](QDialog& d) {
        // The map holds data: its projection applies.
        EXPECT_FALSE(Find<QGroupBox>(&d, "framProjection")->isVisible());
        Click(Find<QPushButton>(&d, "cmdKojiLandPriceFile"));
        Click(Find<QPushButton>(&d, "cmdCancel"));
    });
    w->Menu_Item("mnuShapeFile")->trigger();
    Process_Events();
    EXPECT_EQ(Map_Bytes(map), before);
}

TEST_F(Dialog_Test, ExportFromTheEditorMenu) {
    w->Open_Command_Line_Map(std::string(ZV_SOURCE_DIR) + "/samples/world.mpf");
    Process_Events();
    QAction* item = w->Menu_Item("mnuShapeFileOut");
    ASSERT_TRUE(item->isEnabled());
    const std::string before = Map_Bytes(map);
    const std::string out = dir / "world.shp";
    Scripted_Runner runner;
    runner.Then([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("シェープファイル出力"));
        Click(Find<QPushButton>(&d, "cmdOK"));
        EXPECT_EQ(boxes.Box->Texts().back(), "出力ファイルを指定してください。");
        Find<QLineEdit>(&d, "FileSelect.Text")->setText(QString::fromStdString(out));
        EXPECT_TRUE(Texts_Fit(&d));
        Click(Find<QPushButton>(&d, "cmdOK"));
        EXPECT_EQ(boxes.Box->Texts().back(), out + "に出力しました。");
        EXPECT_TRUE(d.isVisible());  // open for another export
    });
    item->trigger();
    Process_Events();
    EXPECT_EQ(runner.Shown(), 1);
    EXPECT_EQ(Map_Bytes(map), before);
    // GDAL reads the group's objects back with their names.
    const std::string info = Run_Command("ogrinfo -ro -al -so " + Quote(out) + " 2>&1");
    EXPECT_NE(info.find("Feature Count: "), std::string::npos) << info;
    EXPECT_NE(info.find("ObjName1: String"), std::string::npos) << info;
}

// A second export with the kept path, or a typed name of an existing set,
// asks before the set is replaced; No leaves it as it was.  The set the
// "..." dialog has just named (it asked there) is written at once.
TEST_F(Dialog_Test, ExportAsksBeforeReplacingAKeptOrTypedSet) {
    w->Open_Command_Line_Map(std::string(ZV_SOURCE_DIR) + "/samples/world.mpf");
    Process_Events();
    const std::string out = dir / "again.shp";
    std::string first, kept;
    Scripted_Runner runner;
    runner.Then([&](QDialog& d) {
        Find<QLineEdit>(&d, "FileSelect.Text")->setText(QString::fromStdString(out));
        Click(Find<QPushButton>(&d, "cmdOK"));  // a new set
        first = Read_Bytes(out);
        std::filesystem::resize_file(out, 100);  // marked: the header alone
        Click(Find<QPushButton>(&d, "cmdOK"));   // kept: asked, No
        kept = Read_Bytes(out);
        files.Dialogs->Answers.push_back({out});
        Click(Find<QPushButton>(&d, "FileSelect.Button"));
        Click(Find<QPushButton>(&d, "cmdOK"));  // chosen in the dialog
    });
    boxes.Box->Answers = {Box_Answer::OK, Box_Answer::No, Box_Answer::OK};
    const std::size_t before = boxes.Box->Texts().size();
    w->Menu_Item("mnuShapeFileOut")->trigger();
    Process_Events();
    ASSERT_EQ(runner.Shown(), 1);
    const std::vector<std::string> texts = boxes.Box->Texts();
    EXPECT_EQ(std::vector<std::string>(texts.begin() + std::ptrdiff_t(before), texts.end()),
              (std::vector<std::string>{out + "に出力しました。", out + "は存在します。上書きしますか？",
                                        out + "に出力しました。"}));
    EXPECT_EQ(kept.size(), 100u);
    EXPECT_EQ(Read_Bytes(out), first);
}

TEST_F(Dialog_Test, E00FromTheEditorMenu) {
    QAction* item = w->Menu_Item("mnuE00");
    ASSERT_TRUE(item && item->isEnabled());
    const std::string path = dir / "lab.e00";
    Write_Bytes(path, "EXP  0 /TMP/L.E00\nLAB  2\n         1         0 1.3950000E+02 3.5500000E+01\n"
                      " 1.3950000E+02 3.5500000E+01 1.3950000E+02 3.5500000E+01\n"
                      "        -1         0 0.0000000E+00 0.0000000E+00\nEOS\n");
    files.Dialogs->Answers.push_back({path});
    Scripted_Runner runner;
    runner.Then([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Export(E00)形式読み込み"));
        Help_Recorder help;
        Click(Find<QPushButton>(&d, "Command1"));
        EXPECT_EQ(help.Anchors, std::vector<std::string>{"topic-168"});
        Click(Find<QPushButton>(&d, "cmdOK"));
        EXPECT_EQ(boxes.Box->Texts().back(), "e00ファイルを選択してください。");
        Click(Find<QPushButton>(&d, "cmdKojiLandPriceFile"));
        EXPECT_FALSE(Find<QCheckBox>(&d, "chkTopology")->isVisible());
        EXPECT_TRUE(Texts_Fit(&d));
        Click(Find<QPushButton>(&d, "cmdOK"));
    });
    item->trigger();
    Process_Events();
    ASSERT_EQ(map.Current_Map_Info.Object_Num, 1);
    EXPECT_EQ(map.ObjectKind_Data[0].Name, "lab.e00");
    EXPECT_EQ(map.Current_Map_Info.Coordinate.Projection, Map_Projection::Miller);  // the shapefile dialog's Miller
    EXPECT_EQ(map.Current_Map_Info.Comment, "e00ファイル\r\n\r\nlab.e00\r\n");
}

TEST_F(Dialog_Test, PrjOfAnUnknownSystemIsReported) {
    Make_Shapefile(dir.Path, "uk", "WKT,NAME\n\"POINT (400000 300000)\",a\n", "-nlt POINT -a_srs EPSG:27700");
    frmShapeFile d;
    d.Env = w->Import_Env();
    d.Add_Files({dir / "uk.shp"});
    ASSERT_FALSE(boxes.Box->Texts().empty());
    EXPECT_NE(boxes.Box->Texts().back().find("の座標系はこのシステムでは判別できません。"), std::string::npos);
    EXPECT_TRUE(d.FrameZahyo->isEnabled());  // the user chooses
    EXPECT_TRUE(d.framSokuti->isEnabled());
}

TEST_F(Dialog_Test, ExportOfATimeSpaceMapNeedsADate) {
    Map_Data m = map;
    Add_ObjectKind(m, "点", Shape_Point, -1);
    Add_PointObject(m, 0, "甲", "", 1, 2);
    m.Current_Map_Info.Time_Mode = true;
    frmShapefileOut d(m, dir.Path);
    EXPECT_TRUE(d.framTime->isEnabled());
    Find<QLineEdit>(&d, "FileSelect.Text")->setText(QString::fromStdString(dir / "t.shp"));
    d.cmdOK_Click();
    EXPECT_EQ(boxes.Box->Texts().back(), "時期を指定してください。");
    EXPECT_FALSE(std::filesystem::exists(dir / "t.shp"));
}

TEST_F(Dialog_Test, ShapefilesAndE00FilesOpenTheirOwnHelpTopics) {
    Help_Recorder help;
    for (const Shape_File_Mode mode : {Shape_File_Mode::Map, Shape_File_Mode::Data, Shape_File_Mode::E00}) {
        frmShapeFile d;
        d.Mode = mode;
        Click(d.Command1);
    }
    EXPECT_EQ(help.Anchors, (std::vector<std::string>{"topic-164", "topic-164", "topic-168"}));
}

// Two imports in a row through the one window the editor keeps, each
// exported and read back by GDAL: a JGD2011 zone IX set comes in as
// "世界測地系" zone 9, and a WGS 84 latitude/longitude set after it as
// latitude/longitude again, not as metres of zone IX.
TEST_F(Dialog_Test, ALatitudeLongitudeSetAfterAPlaneZoneSetStaysDegrees) {
    Make_Shapefile(dir.Path, "zone9", "WKT,NAME\n\"POINT (-1000 2000)\",a\n\"POINT (3000 -4000)\",b\n",
                   "-nlt POINT -a_srs EPSG:6677");
    Make_Shapefile(dir.Path, "wgs", "WKT,NAME\n\"POINT (139.5 35.5)\",c\n\"POINT (140.25 36.25)\",d\n",
                   "-nlt POINT -a_srs EPSG:4326");
    ASSERT_NE(Read_Bytes(dir / "zone9.prj").find("D_JGD_2011"), std::string::npos);
    struct Step {
        std::string Name;
        int Datum, System, Zone;  // the window's choices
        const char* Proj;         // what GDAL finds in the exported .prj
        std::vector<std::pair<double, double>> Points;
    };
    const std::vector<Step> steps = {
        {"zone9", 1, 1, 9, "+proj=tmerc +lat_0=36 +lon_0=139.833333333333", {{-1000, 2000}, {3000, -4000}}},
        {"wgs", 1, 0, 0, "+proj=longlat +ellps=GRS80", {{139.5, 35.5}, {140.25, 36.25}}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.Name);
        ASSERT_NO_FATAL_FAILURE(New_Map());
        files.Dialogs->Answers.push_back({dir / (s.Name + ".shp")});
        Scripted_Runner runner;
        runner.Then([&](QDialog& d) {
            // The set of the run before is taken off the list first.
            Click(Find<QPushButton>(&d, "cmdErase[1]"));
            Click(Find<QPushButton>(&d, "cmdKojiLandPriceFile"));
            EXPECT_TRUE(Find<QRadioButton>(&d, QString("optSokutikei[%1]").arg(s.Datum))->isChecked());
            EXPECT_TRUE(Find<QRadioButton>(&d, QString("optZahyo[%1]").arg(s.System))->isChecked());
            EXPECT_FALSE(Find<QGroupBox>(&d, "FrameZahyo")->isEnabled());
            if (s.Zone) {
                EXPECT_EQ(Find<QComboBox>(&d, "cboHeimenKei")->currentText().toStdString(), std::to_string(s.Zone));
            }
            Click(Find<QPushButton>(&d, "cmdOK"));
        });
        w->Menu_Item("mnuShapeFile")->trigger();
        Process_Events();
        ASSERT_TRUE(runner.Last_Accepted());
        ASSERT_EQ(map.Current_Map_Info.Object_Num, 2);
        EXPECT_EQ(map.Current_Map_Info.Coordinate.System, s.System == 0 ? System_LatLong : System_Plane);
        std::vector<int32_t> objects;
        Shp_Attribute_Table table;
        Make_Group_Export(map, 0, -1, objects, table);
        const std::string out = dir / (s.Name + "_out.shp");
        std::string message;
        ASSERT_TRUE(Save_ShapeFile(map, out, objects, -1, table, nullptr, message)) << message;
        const std::string proj = Run_Command("gdalsrsinfo -o proj4 " + Quote(dir / (s.Name + "_out.prj")) + " 2>&1");
        EXPECT_NE(proj.find(s.Proj), std::string::npos) << proj;
        std::istringstream dump(Ogr_Dump(out));
        std::string line;
        std::size_t k = 0;
        while (std::getline(dump, line)) {
            if (line.rfind("P ", 0) != 0) continue;
            ASSERT_LT(k, s.Points.size());
            double x = 0, y = 0;
            std::istringstream(line.substr(2)) >> x >> y;
            const double tolerance = s.System == 0 ? 1e-4 : 0.01;
            EXPECT_NEAR(x, s.Points[k].first, tolerance) << line;
            EXPECT_NEAR(y, s.Points[k].second, tolerance) << line;
            ++k;
        }
        EXPECT_EQ(k, s.Points.size());
    }
    // An emptied list puts both frames back as the window first shows them.
    auto* d = w->findChild<frmShapeFile*>();
    ASSERT_TRUE(d);
    d->Add_Files({dir / "zone9.shp"});
    d->cmdErase_Click(1);
    EXPECT_TRUE(d->optSokutikei[1]->isChecked());
    EXPECT_TRUE(d->optZahyo[0]->isChecked());
    EXPECT_EQ(d->cboHeimenKei->currentIndex(), -1);
    EXPECT_TRUE(d->FrameZahyo->isEnabled());
    EXPECT_TRUE(d->framSokuti->isEnabled());
    EXPECT_TRUE(d->framProjection->isEnabled());
}

// A WGS 84 set and a JGD2011 zone IX set listed together, in one add or
// two, in either order, or the zone's set kept on the list from the run
// before: the window settles on latitude/longitude, which takes both, and
// the run converts the zone's metres into degrees as PROJ does (ogr2ogr),
// read back by OGR from the set the map exports.
TEST_F(Dialog_Test, FilesOfDifferentSystemsAreEachConverted) {
    Make_Shapefile(dir.Path, "wgs", "WKT,NAME\n\"POINT (139.5 35.5)\",a\n", "-nlt POINT -a_srs EPSG:4326");
    Make_Shapefile(dir.Path, "zone9", "WKT,NAME\n\"POINT (-1000 2000)\",b\n\"POINT (30000 -40000)\",c\n",
                   "-nlt POINT -a_srs EPSG:6677");
    const auto degrees = Ogr_Converted_Points(dir / "zone9.shp", dir / "zone9_deg.shp", "", "EPSG:6668");
    const auto metres = Ogr_Points(dir / "zone9.shp");
    ASSERT_EQ(degrees.size(), 2u);
    struct Case {
        const char* Title;
        std::vector<std::vector<std::string>> Adds;
        bool Keep;   // the list of the run before stays
        int System;  // the window's choice: 0 latitude/longitude, 1 the zone
    };
    const Case cases[] = {
        {"in one add", {{dir / "wgs.shp", dir / "zone9.shp"}}, false, 0},
        {"degrees added first", {{dir / "wgs.shp"}, {dir / "zone9.shp"}}, false, 0},
        {"the zone added first", {{dir / "zone9.shp"}, {dir / "wgs.shp"}}, false, 0},
        {"the zone alone", {{dir / "zone9.shp"}}, false, 1},
        {"degrees added to the list of the run before", {{dir / "wgs.shp"}}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Title);
        ASSERT_NO_FATAL_FAILURE(New_Map());
        for (const auto& add : c.Adds) files.Dialogs->Answers.push_back(add);
        Scripted_Runner runner;
        runner.Then([&](QDialog& d) {
            if (!c.Keep) Click(Find<QPushButton>(&d, "cmdErase[1]"));
            for (std::size_t k = 0; k < c.Adds.size(); ++k) Click(Find<QPushButton>(&d, "cmdKojiLandPriceFile"));
            EXPECT_TRUE(Find<QRadioButton>(&d, "optSokutikei[1]")->isChecked());
            EXPECT_TRUE(Find<QRadioButton>(&d, QString("optZahyo[%1]").arg(c.System))->isChecked());
            EXPECT_FALSE(Find<QGroupBox>(&d, "FrameZahyo")->isEnabled());
            Click(Find<QPushButton>(&d, "cmdOK"));
        });
        w->Menu_Item("mnuShapeFile")->trigger();
        Process_Events();
        ASSERT_TRUE(runner.Last_Accepted());
        EXPECT_EQ(map.Current_Map_Info.Coordinate.System, c.System == 0 ? System_LatLong : System_Plane);
        int32_t group = -1;
        for (int32_t g = 0; g < map.Current_Map_Info.ObjectKind_Num; ++g)
            if (map.ObjectKind_Data[std::size_t(g)].Name == "zone9.shp") group = g;
        ASSERT_GE(group, 0);
        std::vector<int32_t> objects;
        Shp_Attribute_Table table;
        Make_Group_Export(map, group, -1, objects, table);
        const std::string out = dir / "zone9_out.shp";
        std::string message;
        ASSERT_TRUE(Save_ShapeFile(map, out, objects, -1, table, nullptr, message)) << message;
        const auto got = Ogr_Points(out);
        const auto& want = c.System == 0 ? degrees : metres;
        // Single precision: of degrees, or of the zone's metres.
        const double tolerance = c.System == 0 ? 1e-5 : 0.01;
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t k = 0; k < got.size(); ++k) {
            EXPECT_NEAR(got[k].first, want[k].first, tolerance) << k;
            EXPECT_NEAR(got[k].second, want[k].second, tolerance) << k;
        }
    }
}

// A JGD2011 / UTM 54N set: the window says it cannot tell the system and
// leaves both frames to the user; OK with latitude/longitude is refused
// naming the file, the map untouched, and "その他" takes the metres as
// they are (Y turned), as OGR reads them.
TEST_F(Dialog_Test, AProjectionOfNoZoneWaitsForTheUsersChoice) {
    Make_Shapefile(dir.Path, "utm", "WKT,NAME\n\"POINT (400000 3900000)\",a\n", "-nlt POINT -a_srs EPSG:6691");
    ASSERT_NE(Run_Command("gdalsrsinfo -o wkt1 " + Quote(dir / "utm.prj")).find("UTM zone 54N"), std::string::npos);
    const std::string before = Map_Bytes(map);
    files.Dialogs->Answers.push_back({dir / "utm.shp"});
    Scripted_Runner runner;
    runner.Then([&](QDialog& d) {
        Click(Find<QPushButton>(&d, "cmdKojiLandPriceFile"));
        ASSERT_FALSE(boxes.Box->Texts().empty());
        EXPECT_EQ(boxes.Box->Texts().back(),
                  dir / "utm.prj" + "\nの座標系はこのシステムでは判別できません。測地系と座標系を指定してください。");
        EXPECT_TRUE(Find<QGroupBox>(&d, "FrameZahyo")->isEnabled());
        EXPECT_TRUE(Find<QGroupBox>(&d, "framSokuti")->isEnabled());
        Click(Find<QPushButton>(&d, "cmdOK"));
        EXPECT_EQ(boxes.Box->Texts().back().rfind("座標系の異なるファイルが含まれています。", 0), 0u);
        EXPECT_NE(boxes.Box->Texts().back().find(dir / "utm.shp"), std::string::npos);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(Map_Bytes(map), before);
        Click(Find<QRadioButton>(&d, "optZahyo[2]"));
        Click(Find<QPushButton>(&d, "cmdOK"));
    });
    w->Menu_Item("mnuShapeFile")->trigger();
    Process_Events();
    ASSERT_TRUE(runner.Last_Accepted());
    EXPECT_EQ(map.Current_Map_Info.Coordinate.System, System_None);
    const auto read = Ogr_Points(dir / "utm.shp");
    ASSERT_EQ(read.size(), 1u);
    ASSERT_EQ(map.Current_Map_Info.Object_Num, 1);
    EXPECT_DOUBLE_EQ(map.Object_Data[0].Center[0].X, read[0].first);
    EXPECT_DOUBLE_EQ(map.Object_Data[0].Center[0].Y, -read[0].second);
}

// Through the editor's menus: the import says which rings it left out or
// cut, and an export of a group with an object whose lines no longer close
// writes the rest and names that one after "出力しました".
TEST_F(Dialog_Test, ShapesChangedAtImportAndUnwritableAtExportAreSaid) {
    Make_Shapefile(dir.Path, "bad",
                   "WKT,NAME\n\"POLYGON ((139 35,139.1 35,139.1 35.1,139 35.1,139 35))\",a\n"
                   "\"POLYGON ((139.2 35,139.3 35.1,139.3 35,139.2 35.1,139.2 35))\",b\n"
                   "\"MULTIPOLYGON (((139.4 35,139.5 35,139.5 35.1,139.4 35)),((139.6 35,139.7 35.1,139.6 35)))\",c\n",
                   "-nlt MULTIPOLYGON -a_srs EPSG:6668");
    files.Dialogs->Answers.push_back({dir / "bad.shp"});
    Scripted_Runner runner;
    runner.Then([&](QDialog& d) {
        Click(Find<QPushButton>(&d, "cmdKojiLandPriceFile"));
        Click(Find<QPushButton>(&d, "cmdOK"));
    });
    w->Menu_Item("mnuShapeFile")->trigger();
    Process_Events();
    ASSERT_TRUE(runner.Last_Accepted());
    ASSERT_EQ(map.Current_Map_Info.Object_Num, 3);
    ASSERT_FALSE(boxes.Box->Texts().empty());
    EXPECT_EQ(boxes.Box->Texts().back(), dir / "bad.shp" +
                                             "\n3点に満たない輪1個は面にならないため読み込みませんでした。"
                                             "\n自分自身と交差する輪1個は交点で分けた単純な輪として読み込みました。\n");
    // The first area's ring opened.
    ASSERT_EQ(map.Object_Data[0].Element_Num, 1);
    Map_Line& l = map.Line_Data[std::size_t(map.Object_Data[0].Element[0].Number)];
    l.Points.pop_back();
    --l.Point_Num;
    const std::string out = dir / "bad_out.shp";
    Scripted_Runner export_runner;
    export_runner.Then([&](QDialog& d) {
        Find<QLineEdit>(&d, "FileSelect.Text")->setText(QString::fromStdString(out));
        Click(Find<QPushButton>(&d, "cmdOK"));
        EXPECT_EQ(boxes.Box->Texts().back(),
                  out +
                      "に出力しました。\n\n次の1件のオブジェクトは面形状になっていないか面積がないため、"
                      "図形のないレコードとして出力しました。\nbad.1");
    });
    w->Menu_Item("mnuShapeFileOut")->trigger();
    Process_Events();
    EXPECT_EQ(export_runner.Shown(), 1);
    const auto got = Run_Command("ogrinfo -ro -al -q " + Quote(out) + " 2>&1 | grep -c 'MULTIPOLYGON\\|POLYGON'");
    EXPECT_EQ(got, "2\n");
}

// The editor keeps the shapefile and E00 windows: キャンセル and Escape hide
// them with their list and choices; the close box unloads them, so that the
// next opening starts with no file and the first choices.
TEST_F(Dialog_Test, TheCloseBoxOfTheEditorsShapefileAndE00WindowsUnloadsThem) {
    const std::string e00 = dir / "lab.e00";
    Write_Bytes(e00, "EXP  0 /TMP/L.E00\nEOS\n");
    struct Case {
        const char* Item;
        std::string File;
    };
    for (const Case& c : {Case{"mnuShapeFile", dir / "pref.shp"}, Case{"mnuE00", e00}}) {
        SCOPED_TRACE(c.Item);
        QAction* item = w->Menu_Item(c.Item);
        ASSERT_TRUE(item && item->isEnabled());
        using Kept = std::pair<int, bool>;  // files listed, name header ticked
        std::vector<Kept> seen;
        auto look = [&](QDialog& d) {
            auto& s = dynamic_cast<frmShapeFile&>(d);
            seen.push_back({s.lstFile->count(), s.chkObjectNameFileName->isChecked()});
        };
        files.Dialogs->Answers.push_back({c.File});
        Scripted_Runner runner;
        runner.Then([&](QDialog& d) {
            auto& s = dynamic_cast<frmShapeFile&>(d);
            look(d);
            Click(s.cmdKojiLandPriceFile);
            s.chkObjectNameFileName->setChecked(false);
            Click(s.cmdCancel);
        });
        runner.Then([&](QDialog& d) {
            look(d);
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        runner.Then([&](QDialog& d) {
            look(d);
            d.close();
        });
        runner.Then([&](QDialog& d) {
            look(d);
            Click(dynamic_cast<frmShapeFile&>(d).cmdCancel);
        });
        for (int i = 0; i < 4; ++i) {
            item->trigger();
            Process_Events();
        }
        EXPECT_EQ(runner.Shown(), 4);
        EXPECT_EQ(seen, (std::vector<Kept>{{0, true}, {1, false}, {1, false}, {0, true}}));
        EXPECT_FALSE(Check_MapData_Exists(map));
    }
}

// From the editor's menu: a table that names no code page and reads both
// ways is asked about, with its texts in both readings, and so are the INFO
// texts of an E00 file in the E00 window, through the same question;
// Cancel stops the run with no other box, keeps the window open and the map
// as it was; No reads the texts as UTF-8 (as GDAL reads them so).
TEST_F(Dialog_Test, ATableReadingBothWaysIsAskedAboutFromTheMenu) {
    const std::string dbf = Unnamed_Code_Page_Set(dir.Path, "both", "WKT,NAME\n\"POINT (139.5 35.5)\",café\n", "UTF-8");
    ASSERT_EQ(Gdal_Field_Values(dbf, "UTF-8"), std::vector<std::string>{"café"});
    const std::string as_sjis = Gdal_Field_Values(dbf, "CP932").at(0);
    const std::string e00 = dir / "both.e00";
    Write_Bytes(e00, e00_test::Polygon_Coverage(10, "café"));
    struct Case {
        const char* Menu;
        std::string File;
        std::string Asked;  // how the question begins
        int32_t Object;     // the object of the text
    };
    const Case cases[] = {
        {"mnuShapeFile", dir / "both.shp", dbf + "\nこのdBaseファイルの文字コードは", 0},
        {"mnuE00", e00, e00 + "\nこのe00ファイルのINFOテーブルの文字コードは", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Menu);
        const bool accepted = Run_Window_On(c.Menu, c.File, [&](QDialog& d, std::size_t shown) {
            const std::string before = Map_Bytes(map);
            boxes.Box->Answers.push_back(Box_Answer::Cancel);
            Click(Find<QPushButton>(&d, "cmdOK"));
            ASSERT_EQ(boxes.Box->Texts().size(), shown + 1);
            const Box_Request& asked = boxes.Box->Requests.back();
            EXPECT_EQ(asked.Buttons, Box_Buttons::Yes_No_Cancel);
            EXPECT_EQ(asked.Text.rfind(c.Asked, 0), 0u) << asked.Text;
            EXPECT_NE(asked.Text.find("Shift_JISとして読むと：「" + as_sjis + "」"), std::string::npos) << asked.Text;
            EXPECT_NE(asked.Text.find("UTF-8として読むと：「café」"), std::string::npos) << asked.Text;
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(Map_Bytes(map), before);
            boxes.Box->Answers.push_back(Box_Answer::No);
            Click(Find<QPushButton>(&d, "cmdOK"));
            EXPECT_EQ(boxes.Box->Texts().size(), shown + 2);
        });
        ASSERT_TRUE(accepted);
        ASSERT_EQ(map.Current_Map_Info.Object_Num, c.Object + 1);
        const std::string& d = map.Object_Data[std::size_t(c.Object)].DefAttr_Data;
        EXPECT_EQ(d.substr(d.rfind('\t') + 1), "café");
    }
}

// キャンセル while the import works stops it: no box, the map as it was, the
// window open with its files; the next ファイル変換 is not stopped by it.
// The press is posted before the run: it arrives at the run's first report
// (an E00 file's reading then stops before its first record).
TEST_F(Dialog_Test, CancelDuringTheImportStopsItAndKeepsTheMap) {
    Write_Bytes(dir / "pal.e00", e00_test::Polygon_Coverage(10, "TOKYO"));
    const struct {
        const char* Menu;
        std::string File;
    } cases[] = {{"mnuShapeFile", dir / "pref.shp"}, {"mnuE00", dir / "pal.e00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Menu);
        const bool accepted = Run_Window_On(c.Menu, c.File, [&](QDialog& d, std::size_t shown) {
            const std::string before = Map_Bytes(map);
            Post_Click(Find<QPushButton>(&d, "cmdCancel"));
            Click(Find<QPushButton>(&d, "cmdOK"));
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(boxes.Box->Texts().size(), shown);
            EXPECT_EQ(Map_Bytes(map), before);
            EXPECT_EQ(Find<QListWidget>(&d, "lstFile")->count(), 1);
            EXPECT_TRUE(Find<QPushButton>(&d, "cmdOK")->isEnabled());
            Click(Find<QPushButton>(&d, "cmdOK"));
            EXPECT_FALSE(d.isVisible());
        });
        EXPECT_TRUE(accepted);
        EXPECT_EQ(map.Current_Map_Info.Object_Num, 2);
    }
}
