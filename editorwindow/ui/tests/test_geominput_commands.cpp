// The geometry input commands reached from the map editor's menus: point
// objects and lines from the clipboard, the projection conversion and the
// mesh maker, with their refusals, counts and follow-ups.
#include <gtest/gtest.h>

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QSlider>
#include <QLineEdit>
#include <QRadioButton>
#include <QPushButton>
#include <QRadioButton>

#include "common/binary_io.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/testing/ui_testing.h"
#include "editorwindow/ui/map_editor_window.h"
#include "editorwindow/ui/tests/editor_window_fixture.h"
#include "geominput/ui/digitiser_windows.h"
#include "geominput/ui/geominput_windows.h"
#include "mapdata/map_build.h"
#include "mapdata/map_file.h"
#include "mapdata/map_rect.h"
#include "mapdata/projection.h"
#include "styles/tests/stamped_presets.h"

namespace {

std::string Bytes_of(const Map_Data& m) {
    Binary_Writer w;
    EXPECT_TRUE(Write_MapFile_Body(m, w));
    return w.Bytes();
}

struct GeomInput_Commands : Editor_Window_Test {
    // A Sanson map over Kanto: one line and one polygon of it.
    void Make(Coord_System system = System_LatLong) {
        Map_Info& h = map.Current_Map_Info;
        h.Coordinate.System = system;
        h.Coordinate.Datum = Datum_JGD2000;
        h.Coordinate.Projection = system == System_LatLong ? Map_Projection::Sanson : Map_Projection::None;
        h.Coordinate.Center.X = 139.5f;
        h.Coordinate.Zone = 9;
        Add_ObjectKind(map, "県", Shape_Polygon, -1);
        Add_LineKind(map, "境界", Line_Pattern{}, -1);
        auto at = [&](float lon, float lat) {
            Point_Data p;
            IdoKedo_to_Zahyo(p.X, p.Y, lon, lat, h);
            return p;
        };
        Redim_Line_Data(map, 0);
        Init_Line(map.Line_Data[0]);
        map.Line_Data[0].Points = {at(139, 35.5f), at(140, 35.5f), at(140, 36), at(139, 36), at(139, 35.5f)};
        map.Line_Data[0].Point_Num = 5;
        h.Line_Num = 1;
        Redim_Object_Data(map, 0);
        Init_Object(map.Object_Data[0]);
        map.Object_Data[0].Names[0].Name1 = "四角";
        map.Object_Data[0].Shape = Shape_Polygon;
        map.Object_Data[0].Element_Num = 1;
        map.Object_Data[0].Element.assign(1, Object_Element{});
        h.Object_Num = 1;
        Set_Line_Rect(map, 0);
        Set_All_Object_Rect(map);
        Get_Map_Rect(map, h.Extent);
        Editor_Window_Test::Make();
    }
    void Menu(const char* name) {
        QAction* a = w->Menu_Item(name);
        ASSERT_NE(a, nullptr) << name;
        ASSERT_TRUE(a->isEnabled()) << name;
        a->trigger();
        Process_Events();
    }
    void TearDown() override {
        if (w) {
            boxes.Box->Answers.push_back(Box_Answer::No);
            w->close();
        }
    }
};

}  // namespace

TEST_F(GeomInput_Commands, PointObjectsFromTheClipboardIntoANewGroup) {
    Make();
    QApplication::clipboard()->setText("東京\t35.68\t139.76\r\n\t\t\r\n横浜\t35.44\t139.64\r\n");
    Scripted_Runner run;
    run.Then([](QDialog& d) {
        auto& f = dynamic_cast<frmPointObjectAdd&>(d);
        EXPECT_TRUE(f.optMethod[1]->isChecked());  // the clipboard holds text
        EXPECT_EQ(f.optSort[0]->text().toStdString(), "オブジェクト名－緯度－経度");
        EXPECT_EQ(f.lblZahyo->text().toStdString(), "※地図ファイルの測地系／世界測地系");
        d.grab().save(Screenshot_Path("zv_frmPointObjectAdd.png"));
        Click(f.cmdOk);  // no group name yet
        f.txtGroupName->setText("都市");
        Click(f.cmdOk);
    });
    // The latitude/longitude item: the plane rectangular one is off on this map.
    Menu("mnuGetPointObject_IdoKeido_HeimenTyokkaku[0]");
    EXPECT_EQ(run.Shown(), 1);
    const auto texts = boxes.Box->Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "オブジェクトグループ名を設定してください 。");
    EXPECT_EQ(texts[1], "2ポイントのオブジェクトを読み込みました。");
    ASSERT_EQ(map.Current_Map_Info.Object_Num, 3);
    EXPECT_EQ(map.ObjectKind_Data[1].Name, "都市");
    EXPECT_EQ(map.Object_Data[2].Names[0].Name1, "横浜");
    EXPECT_EQ(map.Object_Data[2].Kind, 1);
}

TEST_F(GeomInput_Commands, AnExistingGroupOfAnotherShapeAsksFirstAndARefusedTableChangesNothing) {
    Make();
    QApplication::clipboard()->setText("A\t95\t139\r\n");
    const std::string before = Bytes_of(map);
    Scripted_Runner run;
    run.Then([this](QDialog& d) {
        auto& f = dynamic_cast<frmPointObjectAdd&>(d);
        Click(f.cmdOk);  // latitude above 90
        QApplication::clipboard()->setText("A\t35\t139\r\n");
        f.optGroup[1]->setChecked(true);
        EXPECT_FALSE(f.txtGroupName->isEnabled());
        boxes.Box->Answers.push_back(Box_Answer::No);
        Click(f.cmdOk);  // the clipboard is read at the press: now 35, and No to the shape
        Click(f.cmdCancel);
    });
    Menu("mnuGetPointObject_IdoKeido_HeimenTyokkaku[0]");
    const auto texts = boxes.Box->Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "緯度が90度を超えています。（A）");
    EXPECT_EQ(texts[1], "県は点形状ではありませんが、よろしいですか？");
    EXPECT_EQ(Bytes_of(map), before);
    // With a good table the shape question comes, and No imports nothing.
    Scripted_Runner again;
    again.Then([this](QDialog& d) {
        auto& f = dynamic_cast<frmPointObjectAdd&>(d);
        f.optGroup[1]->setChecked(true);
        boxes.Box->Answers.push_back(Box_Answer::Cancel);
        Click(f.cmdOk);
        Click(f.cmdCancel);
    });
    Menu("mnuGetPointObject_IdoKeido_HeimenTyokkaku[0]");
    EXPECT_EQ(boxes.Box->Texts().back(), "県は点形状ではありませんが、よろしいですか？");
    EXPECT_EQ(Bytes_of(map), before);
}

// What is on the clipboard when the button is pressed comes in, not what
// was there when the window opened.
TEST_F(GeomInput_Commands, TheClipboardIsReadAtThePress) {
    Make();
    QApplication::clipboard()->setText("A\t35.1\t139.1\r\n");
    Scripted_Runner run;
    run.Then([](QDialog& d) {
        auto& f = dynamic_cast<frmPointObjectAdd&>(d);
        EXPECT_TRUE(f.optMethod[1]->isChecked());
        QApplication::clipboard()->setText("B1\t35.2\t139.2\r\n");
        QApplication::clipboard()->setText("B2\t35.3\t139.3\r\n");
        f.txtGroupName->setText("点");
        Click(f.cmdOk);
    });
    Menu("mnuGetPointObject_IdoKeido_HeimenTyokkaku[0]");
    ASSERT_EQ(map.Current_Map_Info.Object_Num, 2);
    EXPECT_EQ(map.Object_Data[1].Names[0].Name1, "B2");
    // The mesh maker: a code copied after the window opened.
    QApplication::clipboard()->clear();
    Scripted_Runner mesh;
    mesh.Then([this](QDialog& d) {
        auto& f = dynamic_cast<frmMED_MakeMesh&>(d);
        f.optMesh[0]->setChecked(true);
        QApplication::clipboard()->setText("5339\r\n");
        boxes.Box->Answers.push_back(Box_Answer::Yes);
        Click(f.cmdMakeMesh_From_ClipBoard);
    });
    Menu("mnuMakeMeshObjectBase");
    for (const std::string& text : boxes.Box->Texts()) EXPECT_NE(text, "クリップボードにデータがありません。");
    bool made = false;
    for (int32_t i = 0; i < map.Current_Map_Info.Object_Num; ++i)
        made = made || map.Object_Data[size_t(i)].Names[0].Name1 == "5339";
    EXPECT_TRUE(made);
}

// A line kind the line import makes takes the first line preset of the
// presets the editor was opened with.
TEST_F(GeomInput_Commands, ANewLineKindTakesTheEditorsPresets) {
    const Style_Presets stamped = Stamped_Style_Presets();
    styles = &stamped;
    Make();
    QApplication::clipboard()->setText("35.6\t139.2\r\n35.7\t139.3\r\n");
    Scripted_Runner run;
    run.Then([](QDialog& d) {
        auto& f = dynamic_cast<frmLineAdd&>(d);
        f.txtGroupName->setText("道");
        Click(f.cmdOk);
    });
    Click(w->optSelecter[0]);
    Menu("mnuGetLine");
    ASSERT_EQ(map.Current_Map_Info.LineKind_Num, 2);
    EXPECT_EQ(map.LineKind_Data[1].Name, "道");
    EXPECT_EQ(map.LineKind_Data[1].Pattern[0].Edge.Miter_Limit, Stamp_First_Preset);
}

TEST_F(GeomInput_Commands, LinesFromTheClipboardWithAPreview) {
    Make();
    QApplication::clipboard()->setText("35.6\t139.2\r\n35.7\t139.3\r\n\t\r\n35.8\t139.4\r\n35.9\t141.5\r\n");
    Scripted_Runner run;
    std::string preview_title;
    run.Then([](QDialog& d) {
           auto& f = dynamic_cast<frmLineAdd&>(d);
           EXPECT_EQ(f.optSort[1]->text().toStdString(), "経度－緯度");
           EXPECT_TRUE(f.optGroup[1]->isEnabled());
           d.grab().save(Screenshot_Path("zv_frmLineAdd.png"));
           Click(f.cmdPreview);
           f.txtGroupName->setText("道");
           Click(f.cmdOk);
       })
        .Then([&](QDialog& d) {
            preview_title = d.windowTitle().toStdString();
            d.reject();
        });
    Click(w->optSelecter[0]);  // lines are imported in line editing
    Menu("mnuGetLine");
    EXPECT_EQ(run.Shown(), 2);
    EXPECT_NE(preview_title.find("ライン読み込み"), std::string::npos);
    EXPECT_EQ(boxes.Box->Texts().back(), "2本のラインを読み込みました。");
    ASSERT_EQ(map.Current_Map_Info.Line_Num, 3);
    EXPECT_EQ(map.LineKind_Data[1].Name, "道");
    // The view shows the whole grown map.
    EXPECT_EQ(w->Context().Map_View.Map_Extent.X2, map.Current_Map_Info.Extent.X2);
    EXPECT_GE(w->Context().Map_View.View_Rect.X2, map.Line_Data[2].Rect.X2);
    EXPECT_EQ(map.Line_Data[2].Kind[0].Kind, 1);
}

TEST_F(GeomInput_Commands, ProjectionConversionFromTheMenu) {
    Make();
    Scripted_Runner run;
    run.Then([this](QDialog& d) {
        auto& f = dynamic_cast<frmProjectionConvert&>(d);
        EXPECT_EQ(f.lblGenzai->text().toStdString(), "サンソン図法");
        EXPECT_TRUE(f.optProjection[0]->isChecked());
        EXPECT_EQ(f.optCenterX[0]->text().toStdString(), "変更なし(139.5度)");
        d.grab().save(Screenshot_Path("zv_frmProjectionConvert.png"));
        Click(f.cmdOK);  // the same projection
        f.optCenterX[2]->setChecked(true);
        f.txtCenterX->setText("181");
        Click(f.cmdOK);
        f.txtCenterX->setText("180");
        f.optProjection[2]->setChecked(true);
        boxes.Box->Answers.push_back(Box_Answer::Yes);
        Click(f.cmdOK);
    });
    Menu("mnuProjectionConvert");
    const auto texts = boxes.Box->Texts();
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], "現在の投影法と同じです。");
    EXPECT_EQ(texts[1], "中央経線の指定値は-180～180の間です。");
    EXPECT_EQ(texts[2], "投影法を変換します。");
    EXPECT_EQ(texts[3], "投影法を変換しました。");
    EXPECT_EQ(map.Current_Map_Info.Coordinate.Projection, Map_Projection::Mercator);
    EXPECT_EQ(map.Current_Map_Info.Coordinate.Center.X, 180);
    float lon = 0, lat = 0;
    Zahyo_to_IdoKedo(lon, lat, map.Line_Data[0].Points[1].X, map.Line_Data[0].Points[1].Y, map.Current_Map_Info);
    EXPECT_NEAR(lon, 140, 1e-3);
    EXPECT_NEAR(lat, 35.5, 1e-3);
}

TEST_F(GeomInput_Commands, PlaneMapsAreRefusedByTheConversionAndTheMeshMaker) {
    Make(System_Plane);
    Menu("mnuProjectionConvert");
    // The mesh item is off on a plane map; reached all the same (the map's
    // coordinates changed after the item was set), it refuses.
    EXPECT_FALSE(w->Menu_Item("mnuMakeMeshObjectBase")->isEnabled());
    map.Current_Map_Info.Coordinate.System = System_LatLong;
    Click(w->optSelecter[1]);
    map.Current_Map_Info.Coordinate.System = System_Plane;
    Menu("mnuMakeMeshObjectBase");
    const auto texts = boxes.Box->Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "緯度経度座標系でないと変換できません。");
    EXPECT_EQ(texts[1], "緯度経度座標系でないと実行できません。");
}

TEST_F(GeomInput_Commands, MeshObjectsOverTheMapAndFromTheClipboard) {
    Make();
    Scripted_Runner run;
    run.Then([](QDialog& d) {
        auto& f = dynamic_cast<frmMED_MakeMesh&>(d);
        EXPECT_TRUE(f.optMesh[1]->isChecked());
        EXPECT_FALSE(f.chkNuki->isHidden());
        d.grab().save(Screenshot_Path("zv_frmMED_MakeMesh.png"));
        f.optMesh[0]->setChecked(true);
        Click(f.cmdOK);
    });
    Menu("mnuMakeMeshObjectBase");
    EXPECT_EQ(boxes.Box->Texts().back(), "メッシュオブジェクトを作成しました。");
    // 139..140E, 35.5..36N: first-level squares 5339 and 5439 (and the
    // boundary squares west and south of the map's corner).
    int32_t group = -1;
    for (int32_t g = 0; g < map.Current_Map_Info.ObjectKind_Num; ++g)
        if (map.ObjectKind_Data[size_t(g)].Name == "１次メッシュ") group = g;
    ASSERT_GE(group, 0);
    std::set<std::string> codes;
    for (int32_t i = 0; i < map.Current_Map_Info.Object_Num; ++i)
        if (map.Object_Data[size_t(i)].Kind == group) codes.insert(map.Object_Data[size_t(i)].Names[0].Name1);
    EXPECT_TRUE(codes.count("5339"));
    EXPECT_TRUE(codes.count("5439"));
    // From the clipboard: a wrong code refuses and the dialog stays open.
    QApplication::clipboard()->setText("533946\r\n53394\r\n");
    const std::string before = Bytes_of(map);
    Scripted_Runner clip;
    clip.Then([this](QDialog& d) {
        auto& f = dynamic_cast<frmMED_MakeMesh&>(d);
        boxes.Box->Answers.push_back(Box_Answer::Yes);
        Click(f.cmdMakeMesh_From_ClipBoard);
        EXPECT_TRUE(d.isVisible());
        Click(f.cmdCancel);
    });
    Menu("mnuMakeMeshObjectBase");
    EXPECT_EQ(boxes.Box->Texts().back(), "２次メッシュではないメッシュが含まれています。\r\n53394");
    EXPECT_EQ(Bytes_of(map), before);
}

// A press refused for too many squares leaves the window open with the
// polygons it was given: ticking "編集対象の面オブジェクトの内部に作成" and
// pressing again on a coarser level makes the squares inside the edit
// target only.
TEST_F(GeomInput_Commands, ARefusedMeshPressKeepsThePolygonsForTheNext) {
    Make();
    Map_Info& h = map.Current_Map_Info;
    map.Object_Data[0].Edit_Target = true;
    // The map reaches from 130E 30N to 145E 40N; the polygon covers 139..140E, 35.5..36N.
    for (const auto& corner : {std::pair<float, float>{130, 30}, std::pair<float, float>{145, 40}}) {
        float x = 0, y = 0;
        IdoKedo_to_Zahyo(x, y, corner.first, corner.second, h);
        h.Extent.X1 = std::min(h.Extent.X1, x);
        h.Extent.X2 = std::max(h.Extent.X2, x);
        h.Extent.Y1 = std::min(h.Extent.Y1, y);
        h.Extent.Y2 = std::max(h.Extent.Y2, y);
    }
    Scripted_Runner run;
    bool stayed = false;
    run.Then([&](QDialog& d) {
        auto& f = dynamic_cast<frmMED_MakeMesh&>(d);
        Click(f.optMesh[6]);  // 1/10: far too many squares over the whole map
        Click(f.cmdOK);
        stayed = d.isVisible();
        Click(f.optMesh[1]);
        Click(f.chkNuki);
        Click(f.cmdOK);
    });
    Menu("mnuMakeMeshObjectBase");
    EXPECT_TRUE(stayed);
    ASSERT_FALSE(boxes.Box->Texts().empty());
    EXPECT_EQ(boxes.Box->Texts().front(),
              "作成するメッシュの数が多すぎます。範囲を狭めるか、大きなメッシュを選んでください。");
    int32_t made = 0, outside = 0;
    for (int32_t i = 1; i < h.Object_Num; ++i) {
        const CenterPoint_Time& c = map.Object_Data[size_t(i)].Center[0];
        float lon = 0, lat = 0;
        Zahyo_to_IdoKedo(lon, lat, c.X, c.Y, h);
        ++made;
        // Squares inside the polygon, or touching its edge.
        if (lon < 139 - 0.125f || lon > 140 + 0.125f || lat < 35.5f - 1 / 12.0f || lat > 36 + 1 / 12.0f) ++outside;
    }
    EXPECT_GT(made, 0);
    EXPECT_LT(made, 100);
    EXPECT_EQ(outside, 0);
}

namespace {

// Two strokes crossing and a dot, with one grey pixel: a colour image.
QImage Scan_Picture(bool grey) {
    QImage img(60, 40, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int x = 5; x < 55; ++x)
        for (int y = 19; y < 22; ++y) img.setPixel(x, y, qRgb(0, 0, 0));
    for (int y = 5; y < 35; ++y)
        for (int x = 29; x < 32; ++x) img.setPixel(x, y, qRgb(0, 0, 0));
    img.setPixel(10, 10, qRgb(0, 0, 0));
    if (grey) img.setPixel(50, 35, qRgb(100, 100, 100));
    return img;
}

}  // namespace

TEST_F(GeomInput_Commands, TheDigitiserTracesAnImageIntoAnEmptyEditor) {
    Editor_Window_Test::Make();  // no map
    Scripted_Runner run;
    run.Then([this](QDialog& d) {
           auto& f = dynamic_cast<frmMapScan&>(d);
           EXPECT_FALSE(f.cmdOK->isEnabled());
           Click(f.cmdConv);  // no image
           ASSERT_TRUE(f.Add_Image(Scan_Picture(true), "", "Clipboard"));
           EXPECT_TRUE(f.cmdTwoValue->isEnabled());
           Click(f.cmdConv);  // not black and white
           Click(f.cmdTwoValue);
           EXPECT_FALSE(f.cmdTwoValue->isEnabled());
           f.txtMapScanCutLineLength->setText("2.5");  // rounds to 2
           Click(f.cmdConv);
           EXPECT_EQ(settings.MapEditor_Option.Scan_Cut_Line_Length, 2);
           EXPECT_TRUE(f.cmdOK->isEnabled());
           f.Working_Picture().save(Screenshot_Path("zv_frmMapScan_result.png"));
           d.grab().save(Screenshot_Path("zv_frmMapScan.png"));
           Click(f.cmdOK);
       })
        .Then([](QDialog& d) {
            auto& t = dynamic_cast<frmMapScanSiroKuro&>(d);
            EXPECT_EQ(t.HscrTwoValue->value(), 255);
            t.HscrTwoValue->setValue(128);  // the grey pixel turns black
            d.grab().save(Screenshot_Path("zv_frmMapScanSiroKuro.png"));
            Click(t.cmdOK);
        });
    Menu("mnuMapScan");
    const auto texts = boxes.Box->Texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "画像がありません。");
    EXPECT_EQ(texts[1], "白黒二値画像になっていないものがあります。");
    EXPECT_EQ(texts[2].substr(0, texts[2].find("\r\n")), "処理を終了しました｡");
    // The cross: four arms from one node; the dot: a point object.
    EXPECT_EQ(map.Current_Map_Info.Line_Num, 4);
    EXPECT_EQ(map.Current_Map_Info.Object_Num, 2);  // the dot and the former grey pixel
    EXPECT_EQ(map.LineKind_Data[0].Name, "線種1");
    EXPECT_EQ(map.ObjectKind_Data[0].Name, "オブジェクト1");
    EXPECT_EQ(w->MapFile_Path, "");  // a clipboard image names no file
    EXPECT_EQ(w->windowTitle().toStdString(), "マップエディタ");  // no file: no slash
}

TEST_F(GeomInput_Commands, CancelAfterTwoDigitiserRunsPutsTheMapBack) {
    Make();
    const std::string before = Bytes_of(map);
    Scripted_Runner run;
    run.Then([&](QDialog& d) {
        auto& f = dynamic_cast<frmMapScan&>(d);
        ASSERT_TRUE(f.Add_Image(Scan_Picture(false), "scan.mpf", "scan.png"));
        Click(f.cmdConv);  // a map with data needs the corners' latitude and longitude
        f.Set_Georeference(36, 139, 35.5f, 140, Datum_JGD2000);
        Click(f.cmdConv);
        EXPECT_EQ(map.Current_Map_Info.Line_Num, 4);
        Click(f.cmdConv);
        EXPECT_EQ(map.Current_Map_Info.Line_Num, 4);  // the second run starts afresh
        Click(f.cmdCancel);
    });
    Menu("mnuMapScan");
    EXPECT_EQ(boxes.Box->Texts().front(), "地図の緯度経度を設定してください。");
    EXPECT_EQ(Bytes_of(map), before);
    // The same with OK merges the traced lines, placed by the corners, into the map,
    // which keeps its file. The corners entered through the latitude/longitude dialog.
    w->MapFile_Path = "/tmp/zv_edited.mpf";
    Scripted_Runner ok;
    auto point = [&](float lat, float lon) {
        ok.Then([lat, lon](QDialog& e) {
            EXPECT_EQ(e.objectName(), "frmIdoKedoInput60");
            Find<QLineEdit>(&e, "txtIdo10")->setText(QString::number(lat));
            Find<QLineEdit>(&e, "txtKedo10")->setText(QString::number(lon));
            Click(Find<QPushButton>(&e, "cmdOk"));
        });
    };
    ok.Then([&](QDialog& d) {
          auto& f = dynamic_cast<frmMapScan&>(d);
          f.Add_Image(Scan_Picture(false), "scan.mpf", "scan.png");
          Click(f.cmdIdoKedo);
          Click(f.cmdConv);
          Click(f.cmdOK);
      })
        .Then([&](QDialog& e) {
            EXPECT_EQ(Find<QGroupBox>(&e, "framIdoKedo[0]")->title().toStdString(), "最初の地図の左上");
            EXPECT_EQ(Find<QGroupBox>(&e, "framIdoKedo[1]")->title().toStdString(), "右下");
            EXPECT_TRUE(Find<QGroupBox>(&e, "framSokutikei")->isEnabled());
            Click(Find<QRadioButton>(&e, "optValueType[1]"));
            point(36, 139);
            Click(Find<QPushButton>(&e, "cmdSet1"));
            point(35.5f, 140);
            Click(Find<QPushButton>(&e, "cmdSet2"));
            Click(Find<QRadioButton>(&e, "optSokutikei[1]"));
            Click(Find<QPushButton>(&e, "cmdOk"));
        });
    Menu("mnuMapScan");
    EXPECT_EQ(w->MapFile_Path, "/tmp/zv_edited.mpf");
    ASSERT_EQ(map.Current_Map_Info.Line_Num, 5);
    EXPECT_EQ(map.Current_Map_Info.Coordinate.System, System_LatLong);
    float lon = 0, lat = 0;
    const Map_Line& arm = map.Line_Data[1];
    Zahyo_to_IdoKedo(lon, lat, arm.Points[0].X, arm.Points[0].Y, map.Current_Map_Info);
    EXPECT_NEAR(lon, 139 + 30.0 / 59, 0.02);  // the node at pixel (30, 20)
    EXPECT_NEAR(lat, 36 - 0.5 * 20 / 39, 0.02);
}
