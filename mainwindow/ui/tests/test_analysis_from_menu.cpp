// The analysis menu's dialogs opened from the main window on the bundled
// sample: their results become data items of the layer (listed at once and
// drawable), a layer, or a table on the clipboard and in the message grid;
// a stopped run changes nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

#include <cmath>

#include "attrdata/accessors.h"
#include "attrdata/layer_rows.h"
#include "datagrid/analysis.h"
#include "common/ui/message_window.h"
#include "datagrid/ui/analysis_windows.h"
#include "main_window_fixture.h"
#include "mapdata/projection.h"

#include <geos_c.h>

namespace {

struct Analysis_Menu_Test : Main_Window_Test {
    std::unique_ptr<frmSettei> w;
    void Open() {
        w = Window(Sample_Csv());
        w->show();
        ASSERT_EQ(w->Data().Attr.Data_Source_State, Source_Text_File);
    }
    Attribute_Data& ad() { return w->Data().Attr; }
    int32_t Items() { return ad().Layers[0].Item_Num; }
    void Trigger(const char* item) {
        QAction* a = w->Menu_Item(item);
        ASSERT_TRUE(a && a->isEnabled()) << item;
        a->trigger();
        Process_Events();
    }
    // The main window's item list after a run.
    std::string Last_Listed() { return w->cboData_menu->itemText(w->cboData_menu->count() - 1).toStdString(); }
};

// The buffer, distance and layer-combining dialogs open centred on the screen.
bool Centred_On_Screen(const QWidget& d) {
    const QRect screen = d.screen()->availableGeometry();
    return (d.frameGeometry().center() - screen.center()).manhattanLength() <= 4;
}

}  // namespace

TEST_F(Analysis_Menu_Test, BufferInsideAreasAddsTheCountAndTheMeanAndStopChangesNothing) {
    Open();
    const int32_t before = Items();
    Scripted_Runner runner;
    // First run: stopped at its first step.
    runner.Then([](QDialog& d) {
        auto& b = dynamic_cast<frmBuffer&>(d);
        EXPECT_EQ(b.windowTitle().toStdString(), "バッファ");
        EXPECT_TRUE(Centred_On_Screen(b)) << b.frameGeometry().x() << "," << b.frameGeometry().y();
        EXPECT_TRUE(b.optBufferMode[1]->isChecked());  // an area layer
        b.chkObjectCount->setChecked(true);
        b.chkObjectData->setChecked(true);
        b.lstRegistData->item(0)->setSelected(true);
        b.Progress->Stop_Hook = [](Analysis_Progress_Row& p) { Click(p.Stop_Button()); };
        Click(b.Command4);
        EXPECT_TRUE(b.isVisible());
    });
    Trigger("mnuBaffer");
    EXPECT_EQ(Items(), before);
    runner.Then([](QDialog& d) {
        auto& b = dynamic_cast<frmBuffer&>(d);
        b.chkObjectCount->setChecked(true);
        b.chkObjectData->setChecked(true);
        b.lstRegistData->item(0)->setSelected(true);
        Click(b.Command4);
    });
    Trigger("mnuBaffer");
    ASSERT_EQ(Items(), before + 2);
    const std::string layer = ad().Layers[0].Name;
    EXPECT_EQ(Get_Data_Title(ad(), before, 0), layer + "のオブジェクト数");
    EXPECT_EQ(Get_Data_Title(ad(), before + 1, 0), layer + "：" + Get_Data_Title(ad(), 0, 0) + "：平均値");
    EXPECT_EQ(Last_Listed(), std::to_string(before + 2) + ":" + Get_Data_Title(ad(), before + 1, 0));
    EXPECT_EQ(boxes.Box->Texts().back(), "バッファの集計が終了しました。");
    // Every country holds at least its own representative point.
    int32_t with_self = 0;
    for (int32_t r = 0; r < ad().Layers[0].Object_Num; ++r) with_self += Get_Data_Value(ad(), before, r, 0) >= 1;
    EXPECT_GT(with_self, ad().Layers[0].Object_Num / 2);
    // The new count can be drawn at once.
    ad().Layers[0].Current_Item = before;
    w->Start_Drawing(false);
    Process_Events();
}

TEST_F(Analysis_Menu_Test, DistanceToTheNearestOfTwoCountriesAndToTheClipboard) {
    Open();
    const int32_t before = Items();
    Scripted_Runner runner;
    runner.Then([](QDialog& d) {
        auto& g = dynamic_cast<frmGetDistance&>(d);
        EXPECT_EQ(g.windowTitle().toStdString(), "距離測定");
        EXPECT_TRUE(Centred_On_Screen(g));
        EXPECT_EQ(g.ssTab->currentIndex(), 2);
        Click(g.cmdOK);  // no names yet
        g.txtObjectName->setText("どこにもない国");
        Click(g.cmdAdd[1]);
        Click(g.cmdOK);  // a name no object bears
        ASSERT_NE(Message_Window(), nullptr);
        EXPECT_TRUE(Message_Window()->windowTitle().contains("以下のオブジェクトが見つかりません"));
        Click(g.cmdDelete[1]);
        EXPECT_EQ(g.lstMapObject->count(), 0);
        g.ssTab->setCurrentIndex(0);
        Click(g.cmdOK);  // nothing selected
        EXPECT_FALSE(g.optGetMode[0]->isEnabled());
        g.lstObject->item(1)->setSelected(true);
        g.lstObject->item(2)->setSelected(true);
        EXPECT_TRUE(g.optGetMode[0]->isEnabled());
        g.optGetMode[0]->setChecked(true);
        Click(g.cmdOK);
    });
    Trigger("mnuMesure_Distance");
    const std::vector<std::string> refusals = boxes.Box->Texts();
    ASSERT_GE(refusals.size(), 2u);
    EXPECT_EQ(refusals[0], "オブジェクトを指定してください。");
    EXPECT_EQ(refusals[1], "オブジェクトを選択してください。");
    ASSERT_EQ(Items(), before + 2);
    EXPECT_EQ(Get_Data_Title(ad(), before, 0), "最も近いオブジェクト");
    EXPECT_EQ(Get_Data_Title(ad(), before + 1, 0), "最も近いオブジェクトとの距離");
    EXPECT_EQ(Get_Data_Kind(ad(), before, 0), 1);
    EXPECT_EQ(boxes.Box->Texts().back(), "距離データを出力しました。");
    // Names typed on the map-object page, each origin to the clipboard.
    const std::string a = Get_LayerObject_StoredName(ad(), 1, 0), b = Get_LayerObject_StoredName(ad(), 2, 0);
    runner.Then([&](QDialog& d) {
        auto& g = dynamic_cast<frmGetDistance&>(d);
        for (const std::string& n : {a, b}) {
            g.txtObjectName->setText(QString::fromStdString(n));
            Click(g.cmdAdd[1]);
        }
        EXPECT_EQ(g.lstMapObject->count(), 2);
        g.optOutput[0]->setChecked(true);
        Click(g.cmdOK);
    });
    Trigger("mnuMesure_Distance");
    EXPECT_EQ(Items(), before + 2);
    const std::string clip = QApplication::clipboard()->text().toStdString();
    EXPECT_EQ(clip.substr(0, clip.find("\r\n")), "\t" + a + "との距離\t" + b + "との距離");
}

// The map-object page's "オブジェクト名コピーパネル" opens the name copy panel
// (modal, without the button of both names); the names copied there come
// back through "クリップボードから追加" and are measured.
TEST_F(Analysis_Menu_Test, DistanceOriginsFromTheObjectNameCopyPanel) {
    Open();
    const int32_t before = Items();
    QApplication::clipboard()->clear();
    Scripted_Runner runner;
    std::vector<std::string> names;
    runner.Then([&](QDialog& d) {
        auto& g = dynamic_cast<frmGetDistance&>(d);
        ASSERT_TRUE(g.cmdObjCopyPanel->isVisible());
        EXPECT_EQ(g.cmdObjCopyPanel->text().toStdString(), "オブジェクト名コピーパネル");
        EXPECT_TRUE(Texts_Fit(&g));
        g.grab().save(Screenshot_Path("zv_frmGetDistance.png"));
        runner.Then([&](QDialog& panel) {
            EXPECT_EQ(panel.objectName().toStdString(), "frmCopyObjectName");
            EXPECT_FALSE(Find<QPushButton>(&panel, "cmdCopy[2]")->isVisible());
            auto* rows = Find<QListWidget>(&panel, "lstList");
            ASSERT_GE(rows->count(), 2);
            rows->item(0)->setSelected(true);
            rows->item(1)->setSelected(true);
            Click(Find<QPushButton>(&panel, "cmdCopy[0]"));
            Click(Find<QPushButton>(&panel, "cmdEnd"));
        });
        Click(g.cmdObjCopyPanel);
        Click(g.cmdAdd[0]);
        ASSERT_EQ(g.lstMapObject->count(), 2);
        for (int i = 0; i < 2; ++i) names.push_back(g.lstMapObject->item(i)->text().toStdString());
        g.optOutput[0]->setChecked(true);
        Click(g.cmdOK);
    });
    Trigger("mnuMesure_Distance");
    EXPECT_EQ(runner.Shown(), 2);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(Items(), before);
    const std::string clip = QApplication::clipboard()->text().toStdString();
    EXPECT_EQ(clip.substr(0, clip.find("\r\n")), "\t" + names[0] + "との距離\t" + names[1] + "との距離");
}

TEST_F(Analysis_Menu_Test, CrossTableGoesToTheClipboardAndTheMessageGrid) {
    Open();
    Scripted_Runner runner;
    std::string text;
    runner.Then([&](QDialog& d) {
        auto& c = dynamic_cast<frmCross&>(d);
        EXPECT_EQ(c.windowTitle().toStdString(), "クロス集計");
        EXPECT_EQ(c.cboZData->itemText(0).toStdString(), "なし");
        Click(c.cmdOK);  // nothing vertical yet
        c.lstOrigin->item(0)->setSelected(true);
        Click(c.cmdArrowRight[0]);
        Click(c.cmdArrowRight[0]);  // the same item again adds nothing
        EXPECT_EQ(c.lstTateYoko[0]->count(), 1);
        c.lstOrigin->clearSelection();
        c.lstOrigin->item(1)->setSelected(true);
        Click(c.cmdArrowRight[1]);
        c.optObject[3]->setChecked(true);
        EXPECT_TRUE(c.FramData->isVisible());
        c.cboData->setCurrentIndex(2);
        c.optData[1]->setChecked(true);
        text = c.Run();
        EXPECT_TRUE(c.isVisible());  // stays open for the next table
    });
    Trigger("mnuCross");
    EXPECT_EQ(boxes.Box->Texts().front(), "縦方向のデータ項目を選択してください。");
    Cross_Settings s;
    s.Layer = 0;
    s.Vertical = {0};
    s.Horizontal = {1};
    s.Add_Mode = 3;
    s.Add_Data = 2;
    s.Add_Data_Mode = 1;
    s.Mode_Caption = "データ項目集計";
    s.Kind_Caption = "平均値";
    EXPECT_EQ(text, Cross_Table_Text(ad(), s));
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), text);
    ASSERT_NE(Message_Window(), nullptr);
    EXPECT_TRUE(Message_Window()->windowTitle().contains("クロス集計"));
    EXPECT_EQ(text.substr(0, text.find("\r\n")), "データ項目集計");
}

// After 集計 has shown its table, Enter presses 集計 again: the dialog keeps
// the keyboard, its table window stays in front for reading.
TEST_F(Analysis_Menu_Test, EnterAfterACrossTableMakesItAgain) {
    Open();
    Scripted_Runner runner;
    int runs = 0;
    runner.Then([&](QDialog& d) {
        auto& c = dynamic_cast<frmCross&>(d);
        c.lstOrigin->item(0)->setSelected(true);
        Click(c.cmdArrowRight[0]);
        Click(c.cmdOK);
        Process_Events();
        const std::string first = QApplication::clipboard()->text().toStdString();
        ASSERT_FALSE(first.empty());
        ASSERT_NE(Message_Window(), nullptr);
        EXPECT_TRUE(Message_Window()->isVisible());
        QApplication::clipboard()->clear();
        QWidget* keys = QApplication::focusWidget();
        ASSERT_NE(keys, nullptr);
        EXPECT_EQ(keys->window(), &d) << keys->objectName().toStdString();
        QTest::keyClick(keys, Qt::Key_Return);
        Process_Events();
        EXPECT_EQ(QApplication::clipboard()->text().toStdString(), first);
        EXPECT_TRUE(c.isVisible());
        runs = 1;
    });
    Trigger("mnuCross");
    EXPECT_EQ(runs, 1);
}

TEST_F(Analysis_Menu_Test, CombiningLayersMakesANewLayerOfBoth) {
    Open();
    Trigger("mnuLayerObjectCombine");
    EXPECT_EQ(boxes.Box->Texts().back(), "レイヤが一つしかありません。");
    // A second layer of the first ten countries.
    Attribute_Env env{&w->Data().Map, &Program_Style_Presets, 1};
    {
        Attribute_Data& a = ad();
        const int32_t n = 10;
        Add_Layer(a, env, "十国", a.Layers[0].Shape, a.Layers[0].Date, n, 0);
        for (int32_t r = 0; r < n; ++r)
            a.Layer_Objects[size_t(a.Layers[1].First_Object + r)] = Get_LayerObject(a, r, 0);
        Add_DataItem(a, env, 1, "順位", "", std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, true);
    }
    Scripted_Runner runner;
    runner.Then([](QDialog& d) {
        auto& c = dynamic_cast<frmLayerObjectCombine&>(d);
        EXPECT_EQ(c.windowTitle().toStdString(), "レイヤ間オブジェクト集計");
        EXPECT_TRUE(Centred_On_Screen(c));
        EXPECT_EQ(c.txtNewLayerName->text().toStdString(), "新しいレイヤ1");
        Click(c.cmdOK);  // none checked
        EXPECT_TRUE(c.isVisible());
        c.lstLayer->item(0)->setCheckState(Qt::Checked);
        c.lstLayer->item(1)->setCheckState(Qt::Checked);
        c.optObject[0]->setChecked(true);
        Click(c.cmdOK);
    });
    Trigger("mnuLayerObjectCombine");
    ASSERT_EQ(ad().Data_Info.Layer_Num, 3);
    EXPECT_EQ(ad().Layers[2].Name, "新しいレイヤ1");
    EXPECT_EQ(ad().Layers[2].Object_Num, 10);
    EXPECT_EQ(ad().Layers[2].Item_Num, ad().Layers[0].Item_Num + 1);
    EXPECT_EQ(w->cboLayer_Menu->count(), 3);
    const std::vector<std::string> t = boxes.Box->Texts();
    EXPECT_NE(std::find(t.begin(), t.end(), "集計するレイヤを複数選択してください。"), t.end());
    EXPECT_EQ(t.back(), "集計が終了しました。\r\n結果は新しいレイヤ1に入っています。");

    // The second layer as if time-series summing had made it: the combining
    // dialog lists it with "*" and cannot check it; the buffer dialog refuses
    // it as the target and goes back to the first layer.
    ad().Layers[1].Synthetic_Num = 1;
    runner.Then([](QDialog& d) {
        auto& c = dynamic_cast<frmLayerObjectCombine&>(d);
        EXPECT_EQ(c.lstLayer->item(1)->text().toStdString(), "十国*");
        EXPECT_FALSE(c.lstLayer->item(1)->flags() & Qt::ItemIsUserCheckable);
        EXPECT_TRUE(c.lstLayer->item(0)->flags() & Qt::ItemIsUserCheckable);
        Click(c.cmdCancel);
    });
    Trigger("mnuLayerObjectCombine");
    runner.Then([&](QDialog& d) {
        auto& b = dynamic_cast<frmBuffer&>(d);
        b.cboHandledLayer->setCurrentIndex(1);
        Process_Events();
        EXPECT_EQ(boxes.Box->Texts().back(), "時系列集計されたレイヤは指定できません。");
        EXPECT_EQ(b.cboHandledLayer->currentIndex(), 0);
        EXPECT_EQ(b.lstRegistData->count(), ad().Layers[0].Item_Num);
        Click(b.Command3);
    });
    Trigger("mnuBaffer");
    EXPECT_EQ(runner.Shown(), 3);  // the first combining and these two
    ad().Layers[1].Synthetic_Num = 0;
    EXPECT_EQ(ad().Data_Info.Layer_Num, 3);
}

TEST_F(Analysis_Menu_Test, AreaOfAnEditedRingThatCrossesItselfIsItsFill) {
    Open();
    Map_Data& map = w->Data().Map;
    const Map_Info& info = map.Current_Map_Info;
    ASSERT_EQ(info.Coordinate.System, System_LatLong);
    // The first row's object made a square of one line, as the map editor
    // leaves it after one of its corners is dragged across the opposite
    // side: the ring crosses itself, two triangles of opposite turn.
    const int32_t object = ad().Layer_Objects[size_t(ad().Layers[0].First_Object)].Object_Number;
    Map_Object& o = map.Object_Data[size_t(object)];
    o.Element.resize(1);
    o.Element_Num = 1;
    Map_Line& line = map.Line_Data[size_t(o.Element[0].Number)];
    const double degrees[][2] = {{137, 36}, {138, 36}, {138, 37}, {138.5, 36.5}, {137, 36}};
    line.Points.clear();
    for (const auto& d : degrees) {
        float x = 0, y = 0;
        IdoKedo_to_Zahyo(x, y, float(d[0]), float(d[1]), info);
        line.Points.push_back({x, y});
    }
    line.Point_Num = int32_t(line.Points.size());
    line.Rect = Get_Points_Rect(line.Points, 0, line.Point_Num);
    o.Rect = line.Rect;

    // The reference: GEOS's valid form of the ring in the equal-area plane
    // areas are measured in (square kilometres).
    Map_Info equal_area = info;
    equal_area.Coordinate.Projection = Map_Projection::Lambert;
    std::string wkt = "POLYGON((";
    for (const Point_Data& p : line.Points) {
        float lon = 0, lat = 0, x = 0, y = 0;
        Zahyo_to_IdoKedo(lon, lat, p.X, p.Y, info);
        IdoKedo_to_Zahyo(x, y, lon, lat, equal_area);
        wkt += (&p == line.Points.data() ? "" : ",") + std::to_string(x) + " " + std::to_string(y);
    }
    GEOSContextHandle_t h = GEOS_init_r();
    GEOSWKTReader* reader = GEOSWKTReader_create_r(h);
    GEOSGeometry* g = GEOSWKTReader_read_r(h, reader, (wkt + "))").c_str());
    ASSERT_NE(g, nullptr);
    GEOSGeometry* valid = GEOSMakeValid_r(h, g);
    double ref = 0;
    GEOSArea_r(h, valid, &ref);
    GEOSGeom_destroy_r(h, valid);
    GEOSGeom_destroy_r(h, g);
    GEOSWKTReader_destroy_r(h, reader);
    GEOS_finish_r(h);
    ASSERT_GT(ref, 1000);

    const int32_t before = Items();
    Trigger("mnuGetMenseki");
    ASSERT_EQ(Items(), before + 1);
    EXPECT_EQ(Get_Data_Title(ad(), before, 0), "計測面積");
    // The crossing is cut where the screen shows it, a little off where it
    // lies on the equal-area plane; the drawn ring's area is a few km^2.
    EXPECT_NEAR(Get_Data_Value(ad(), before, 0, 0), ref, ref * 1e-3);
}
