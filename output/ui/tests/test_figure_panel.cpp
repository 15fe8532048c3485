// The figure panel over a real output window: its controls, figure mode,
// drawing and registering figures with the mouse, selecting and erasing
// them, the layer and data choice, the refusals, and the ellipse opened for
// editing.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <functional>

#include "attrdata/accessors.h"
#include "attrdata/layer_rows.h"
#include "common/ui/testing/ui_testing.h"
#include "mapdata/map_data.h"
#include "output/figure_pools.h"
#include "output/ui/figure_panel.h"
#include "output/ui/print_tools.h"
#include "styles/tests/stamped_presets.h"
#include "window_fixture.h"

using namespace output_test;

namespace {

struct Panel_Test : ::testing::Test {
    struct App_First {
        App_First() { Test_App(); }
    } app_first;
    Output_Data data;
    std::string folder = Temp_Dir();
    frmPrint* w = nullptr;
    Fig_Counts& counts() { return data.style.Fig_Counts; }
    void SetUp() override {
        w = new frmPrint;
        Print_Window_Source s = Window_Source(data);
        s.Output_Folder = &folder;
        s.Drawer = nullptr;  // the program's drawer, which draws the figures
        w->Set_Source(s);
        w->resize(360, 400);
        w->Draw_Current_Data();
        Process_Events();
    }
    void TearDown() override { delete w; }
    frmPrintFigPanel& Panel() { return Figure_Panel(*w); }
    void Press(QPoint p, Qt::MouseButton b = Qt::LeftButton) { QTest::mousePress(w->picMap, b, {}, p); }
    void Release(QPoint p, Qt::MouseButton b = Qt::LeftButton) { QTest::mouseRelease(w->picMap, b, {}, p); }
    void Click_At(QPoint p) {
        Press(p);
        Release(p);
    }
    void Mode(int tab) { Panel().lblFigMode_Click(tab); }
};

// The figure editor takes the presets of the window's drawing context: a
// new text starts in their default font.
TEST_F(Panel_Test, NewFiguresTakeThePresetsOfTheWindowsContext) {
    const Style_Presets stamped = Stamped_Style_Presets();
    data.ctx.Styles = &stamped;
    Start_Figure_Mode(*w);
    Figure_Editor& ed = Panel().Editor();
    EXPECT_EQ(ed.Env().Presets, &stamped);
    EXPECT_EQ(ed.Fig_Text_Font.Face, Stamp_Font_Face);
}

TEST_F(Panel_Test, ControlsAndFigureMode) {
    Start_Figure_Mode(*w);
    frmPrintFigPanel& p = Panel();
    EXPECT_TRUE(Texts_Fit(&p));
    EXPECT_EQ(p.windowTitle(), QString::fromUtf8("図形編集パネル"));
    EXPECT_EQ(p.width(), 3570 / 15);
    const char* modes[8] = {"文字", "線１", "線２", "円1", "円2", "点", "画像", "図指定"};
    for (int j = 0; j < 8; ++j)
        EXPECT_EQ(Find<QLabel>(&p, QString("lblFigMode[%1]").arg(j))->text(), QString::fromUtf8(modes[j]));
    const std::pair<const char*, const char*> buttons[] = {{"cmdTabFigure_ok", "登録"},
                                                           {"cmdFigure_cancel", "ｷｬﾝｾﾙ"},
                                                           {"cmdFigure_erase", "削除"},
                                                           {"cmdTopBottom[0]", "前へ"},
                                                           {"cmdTopBottom[1]", "後ろへ"},
                                                           {"cmdFig_Obj_Select", "図形モード終了"},
                                                           {"cmdHelp", "ﾍﾙﾌﾟ"},
                                                           {"cmdWordsArrange", "整列"},
                                                           {"cmdRect", "長方形化"},
                                                           {"cmdLoop", "ループ化"},
                                                           {"cmdArrowSet", "矢印設定"},
                                                           {"fig_line_kind", "線種設定"},
                                                           {"cmdPointLineAdd[0]", "点取り込み"},
                                                           {"cmdPointLineAdd[1]", "座標取り込み"},
                                                           {"lblSend[0]", "→"},
                                                           {"lblSend[1]", "←"},
                                                           {"cmdGetGazo", "画像選択"},
                                                           {"cmdFigGazoPositioning", "２点位置合せ"},
                                                           {"cmdGazoPositioningIdoKedo", "緯経位置合せ"},
                                                           {"cmdFigGazoLine", "枠線種"},
                                                           {"cmdPointCaptionFont", "フォント"}};
    for (auto [name, caption] : buttons)
        EXPECT_EQ(Find<QPushButton>(&p, name)->text(), QString::fromUtf8(caption)) << name;
    const std::pair<const char*, const char*> options[] = {
        {"optLineMode[0]", "赤方向追加"},     {"optLineMode[5]", "全体移動"},
        {"optCircleMode[1]", "移動"},         {"optPointMode[1]", "削除"},
        {"chkGazo_Back", "地図の背景にする"}, {"chkWord_Individual", "個別位置指定"},
        {"chkSPLine[0]", "曲線近似"},         {"chkFill", "塗りつぶし"},
        {"chkPointCaption", "凡例表示"}};
    for (auto [name, caption] : options)
        EXPECT_EQ(Find<QAbstractButton>(&p, name)->text(), QString::fromUtf8(caption)) << name;
    EXPECT_EQ(Find<QPushButton>(&p, "cmdMapDrag")->toolTip(), QString::fromUtf8("地図をドラッグして移動します"));
    // Figure mode on the select page.
    EXPECT_EQ(w->Mouse_Mode(), Print_Mode::Figure);
    EXPECT_EQ(w->Menu("mnuPointingFigure")->text(), QString::fromUtf8("図形モード終了"));
    EXPECT_EQ(w->Status_Panels[0]->text(), QString::fromUtf8("図形モード"));
    EXPECT_EQ(p.tabFigure->currentIndex(), 7);
    EXPECT_FALSE(p.cmdTabFigure_ok->isEnabled());
    EXPECT_TRUE(p.framBlind->isVisibleTo(&p));
    // The menu item again ends it.
    w->Menu("mnuPointingFigure")->trigger();
    EXPECT_EQ(w->Mouse_Mode(), Print_Mode::Pointer);
    EXPECT_EQ(w->Menu("mnuPointingFigure")->text(), QString::fromUtf8("図形モード"));
    EXPECT_FALSE(p.isVisible());
}

TEST_F(Panel_Test, LineDrawnWithTheMouseRegisteredSelectedAndErased) {
    Start_Figure_Mode(*w);
    frmPrintFigPanel& p = Panel();
    Mode(1);
    EXPECT_TRUE(p.framLineFirst->isVisibleTo(&p));
    EXPECT_FALSE(p.cmdFigure_erase->isEnabled());
    const QImage before = w->Map_Canvas().copy();
    // First vertex by press, second by release after a drag, a third by a click.
    Press({40, 60});
    QTest::mouseMove(w->picMap, {120, 60});
    Release({120, 60});
    EXPECT_TRUE(p.framLineSecond->isVisibleTo(&p));
    EXPECT_TRUE(p.optLineMode[0]->isChecked());
    Click_At({120, 140});
    EXPECT_EQ(p.Editor().Line().Point_Num, 3);
    EXPECT_NE(w->Map_Canvas(), before);                                     // the edit view is on the canvas
    EXPECT_EQ(QColor(w->Map_Canvas().pixel(120, 140)), QColor(255, 0, 0));  // the red end
    p.cmdTabFigure_ok->click();
    ASSERT_EQ(counts().Fig_Line_Num, 1);
    EXPECT_EQ(counts().Fig_Num, 1);
    EXPECT_EQ(counts().Fig_Line_Point_Num, 3);
    EXPECT_EQ(Check_Figure_Lists(data.figures, counts()), "");
    EXPECT_EQ(p.Editor().Fig_Edit_Index, 1);  // a new line is started
    // The select page picks the drawn line and opens it.
    Mode(7);
    Click_At({80, 61});
    EXPECT_EQ(p.tabFigure->currentIndex(), 1);
    EXPECT_TRUE(p.cmdFigure_erase->isEnabled());
    EXPECT_EQ(p.Editor().Fig_Edit_Points.size(), 3u);
    p.cmdFigure_erase->click();
    EXPECT_EQ(counts().Fig_Num + counts().Fig_Line_Num + counts().Fig_Line_Point_Num, 0);
    EXPECT_EQ(p.tabFigure->currentIndex(), 7);
}

TEST_F(Panel_Test, TextsRefusalsAndTheLayerChoice) {
    Scripted_Boxes boxes;
    Start_Figure_Mode(*w);
    frmPrintFigPanel& p = Panel();
    Mode(0);
    p.cmdTabFigure_ok->click();
    Mode(5);
    p.cmdTabFigure_ok->click();
    Mode(1);
    p.cmdTopBottom[0]->click();
    EXPECT_EQ(boxes.Box->Texts(),
              (std::vector<std::string>{"文字列を入力してください", "一箇所以上点を設定してください",
                                        "現在編集中の図形は登録されていません"}));
    EXPECT_EQ(counts().Fig_Num, 0);
    // Several layers: "全レイヤ" offers only "全データ"; a layer offers its items.
    Mode(0);
    ASSERT_EQ(p.cboLay->count(), 1 + data.ad.Data_Info.Layer_Num);
    EXPECT_EQ(p.cboLay->itemText(0), QString::fromUtf8("全レイヤ"));
    EXPECT_EQ(p.cboData->count(), 1);
    p.cboLay->setCurrentIndex(1);
    EXPECT_EQ(p.cboData->itemText(0), QString::fromUtf8("全データ"));
    EXPECT_EQ(p.cboData->itemText(p.cboData->count() - 1), QString::fromUtf8("グラフ・ラベル表示モード"));
    p.cboData->setCurrentIndex(1);
    // One layer: "全レイヤ" and the layer; a data item chosen under "全レイヤ"
    // moves the layer choice to the layer and keeps the items.
    const int32_t layers = data.ad.Data_Info.Layer_Num;
    data.ad.Data_Info.Layer_Num = 1;
    p.Show_Fig_Tab(0);
    ASSERT_EQ(p.cboLay->count(), 2);
    p.cboLay->setCurrentIndex(0);
    const int items = p.cboData->count();
    ASSERT_GT(items, 2);
    p.cboData->setCurrentIndex(1);
    EXPECT_EQ(p.cboLay->currentIndex(), 1);
    EXPECT_EQ(p.cboData->count(), items);
    EXPECT_EQ(p.cboData->currentIndex(), 1);
    data.ad.Data_Info.Layer_Num = layers;
    p.txtText->insertPlainText(QString::fromUtf8("注記"));
    p.cmdTabFigure_ok->click();
    ASSERT_EQ(counts().Fig_Text_Num, 1);
    EXPECT_EQ(data.figures.Fig_Text[0].Text, "注記");
    EXPECT_EQ(data.figures.Fig_Index[0].Layer, 1);
    EXPECT_EQ(data.figures.Fig_Index[0].Data, 1);
    EXPECT_TRUE(p.txtText->toPlainText().isEmpty());  // the next text starts empty
}

TEST_F(Panel_Test, TheEllipseOpensForDeforming) {
    Scripted_Boxes boxes;
    w->mnuDaen_Click();
    ASSERT_EQ(counts().Fig_Circle_Num, 1);
    EXPECT_EQ(w->Mouse_Mode(), Print_Mode::Figure);
    frmPrintFigPanel& p = Panel();
    EXPECT_EQ(p.Editor().Fig_Mode, 5);
    EXPECT_EQ(p.Editor().Fig_Sub_Mode, 0);
    EXPECT_TRUE(p.Editor().Registered());
    EXPECT_EQ(p.tabFigure->currentIndex(), 3);
    EXPECT_TRUE(p.framCircleSecond->isVisibleTo(&p));
    EXPECT_EQ(Check_Figure_Lists(data.figures, counts()), "");
}

// Figure mode from the menu refuses a stale picture and hidden figures, each
// with its message, and stays off.
TEST_F(Panel_Test, FigureModeRefusesAStalePictureAndHiddenFigures) {
    Scripted_Boxes boxes;
    const struct {
        int16_t reprint, visible;
        const char* text;
        Box_Icon icon;
    } cases[] = {
        {-1, -1, "もう一度描画してから図形モードにしてください。", Box_Icon::Exclamation},
        {0, 0,
         "図形が非表示になっています。\r\n［オプション］＞［オプション］＞［飾り設定］で図形を表示にチェックしてください。",
         Box_Icon::None},
    };
    for (const auto& c : cases) {
        w->Reprint_Flag = c.reprint;
        counts().Fig_Visible = c.visible;
        w->Menu("mnuPointingFigure")->trigger();
        EXPECT_EQ(w->Mouse_Mode(), Print_Mode::Pointer) << c.text;
        ASSERT_FALSE(boxes.Box->Requests.empty()) << c.text;
        EXPECT_EQ(boxes.Box->Texts().back(), c.text);
        EXPECT_EQ(boxes.Box->Requests.back().Icon, c.icon) << c.text;
        EXPECT_EQ(w->findChild<frmPrintFigPanel*>("frmPrintFigPanel"), nullptr);
    }
    // Drawn anew with the figures shown, it starts.
    w->Re_Mapping();
    counts().Fig_Visible = -1;
    const size_t before = boxes.Box->Requests.size();
    w->Menu("mnuPointingFigure")->trigger();
    EXPECT_EQ(w->Mouse_Mode(), Print_Mode::Figure);
    EXPECT_EQ(boxes.Box->Requests.size(), before);
}

// Enter in a number box takes its value as Tab does: the ellipse's red
// radius and angle change and the focus stays in the panel.
TEST_F(Panel_Test, EnterInANumberBoxAppliesItsValue) {
    Scripted_Boxes boxes;
    w->mnuDaen_Click();
    frmPrintFigPanel& p = Panel();
    ASSERT_EQ(p.Editor().Fig_Mode, 5);
    const float unit = p.Editor().Env().Scale_Value;
    Focus(p.txtRChange[0]);
    p.txtRChange[0]->setText("2.5");
    QTest::keyClick(p.txtRChange[0], Qt::Key_Return);
    EXPECT_FLOAT_EQ(p.Editor().Circle().Radius_Red, 2.5f * unit);
    EXPECT_NE(p.focusWidget(), p.txtRChange[0]);  // gone on, as with Tab
    p.txtRChange[2]->setText("30");
    QTest::keyClick(p.txtRChange[2], Qt::Key_Enter);
    EXPECT_FLOAT_EQ(p.Editor().Circle().Angle, 30.0f);
}

// The map-drag button shows a picture (it has no caption) that is not blank.
TEST_F(Panel_Test, TheMapDragButtonHasAPicture) {
    Start_Figure_Mode(*w);
    auto* b = Find<QPushButton>(&Panel(), "cmdMapDrag");
    ASSERT_FALSE(b->icon().isNull());
    const QImage picture = b->icon().pixmap(b->iconSize()).toImage();
    ASSERT_FALSE(picture.isNull());
    int dark = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(picture.pixel(x, y)) > 128 && qGray(picture.pixel(x, y)) < 100) ++dark;
    EXPECT_GT(dark, picture.width() * picture.height() / 10);
    EXPECT_LT(b->iconSize().height(), b->height());
}

// The object lists of 線２ and 円2 hold every row of the current layer each
// time their page is shown: a line joins the chosen objects, and after the
// current layer changed a circle goes on the chosen row of the new layer.
TEST_F(Panel_Test, TheObjectPagesListTheCurrentLayersRows) {
    Scripted_Boxes boxes;
    auto names = [&](int32_t layer) {
        std::vector<QString> out;
        for (int32_t r = 0; r < data.ad.Layers[std::size_t(layer)].Object_Num; ++r)
            out.push_back(QString::fromStdString(Get_LayerObject(data.ad, r, layer).Name));
        return out;
    };
    auto rows = [](QListWidget* list) {
        std::vector<QString> out;
        for (int r = 0; r < list->count(); ++r) out.push_back(list->item(r)->text());
        return out;
    };
    auto point = [&](int32_t row, int32_t layer) {
        Point_Data p;
        EXPECT_TRUE(Get_LayerObject_Point(data.ad, data.em.map, p.X, p.Y, row, layer));
        return p;
    };
    Start_Figure_Mode(*w);
    frmPrintFigPanel& p = Panel();
    // 線２: two objects joined, registered as a line through their points.
    Mode(2);
    ASSERT_EQ(rows(p.lstLine_SourceObject), names(0));
    p.grab().save(Screenshot_Path("zv_figure_panel_lines_between_objects.png"));
    for (int row : {0, 2}) {
        p.lstLine_SourceObject->setCurrentRow(row);
        p.lblSend[0]->click();
    }
    EXPECT_EQ(p.lstLine_ConnectObject->count(), 2);
    p.cmdTabFigure_ok->click();
    EXPECT_TRUE(boxes.Box->Texts().empty());
    ASSERT_EQ(counts().Fig_Line_Num, 1);
    const Fig_Line_Info& line = data.figures.Fig_Line[0];
    ASSERT_EQ(line.Point_Num, 2);
    for (int k : {0, 1}) {
        const Point_Data want = point(k * 2, 0), got = data.figures.Fig_Line_Points[std::size_t(line.First_Point + k)];
        EXPECT_FLOAT_EQ(got.X, want.X) << k;
        EXPECT_FLOAT_EQ(got.Y, want.Y) << k;
    }
    EXPECT_EQ(rows(p.lstLine_SourceObject), names(0));  // the next line starts over the same rows
    EXPECT_EQ(p.lstLine_ConnectObject->count(), 0);
    // 円2 over the first layer, then over the stations once the current
    // layer changed outside figure mode.
    Mode(4);
    EXPECT_EQ(rows(p.lstCircleObject), names(0));
    p.End_Figure_Mode();
    const int32_t stations = 2;
    ASSERT_GT(data.ad.Layers[std::size_t(stations)].Object_Num, 1);
    data.ad.Data_Info.Current_Layer = stations;
    Start_Figure_Mode(*w);
    Mode(4);
    ASSERT_EQ(rows(p.lstCircleObject), names(stations));
    p.grab().save(Screenshot_Path("zv_figure_panel_circles_on_objects.png"));
    p.lstCircleObject->item(1)->setSelected(true);
    p.txtHankei->setText("1");
    p.cmdTabFigure_ok->click();
    EXPECT_TRUE(boxes.Box->Texts().empty());
    ASSERT_EQ(counts().Fig_Circle_Num, 1);
    const Point_Data want = point(1, stations);
    EXPECT_FLOAT_EQ(data.figures.Fig_Circle[0].X, want.X);
    EXPECT_FLOAT_EQ(data.figures.Fig_Circle[0].Y, want.Y);
    // The next circles start with no row chosen and an empty radius.
    EXPECT_TRUE(p.lstCircleObject->selectedItems().isEmpty());
    EXPECT_TRUE(p.txtHankei->text().isEmpty());
}

// 点取り込み and 座標取り込み read the clipboard when 取り込み is pressed: rows
// copied after the import window opened are the ones that come in.
TEST_F(Panel_Test, TheImportReadsTheClipboardAtThePress) {
    data.em.map.Current_Map_Info.Coordinate.System = System_LatLong;
    Start_Figure_Mode(*w);
    frmPrintFigPanel& p = Panel();
    const struct {
        int tab, button;  // 点 with 点取り込み, 線１ with 座標取り込み
    } cases[] = {{5, 0}, {1, 1}};
    for (const auto& c : cases) {
        Mode(c.tab);
        QApplication::clipboard()->setText("35.1\t139.1\r\n");
        Scripted_Runner runner;
        runner.Then([](QDialog& d) {
            QApplication::clipboard()->setText("35.2\t139.2\r\n35.3\t139.3\r\n35.4\t139.4\r\n");
            Click(Find<QPushButton>(&d, "cmdOK"));
        });
        ASSERT_TRUE(p.cmdPointLineAdd[std::size_t(c.button)]->isEnabled());
        p.cmdPointLineAdd[std::size_t(c.button)]->click();
        EXPECT_EQ(runner.Shown(), 1) << c.tab;
        EXPECT_EQ(c.tab == 5 ? p.Editor().Point().Point_Num : p.Editor().Line().Point_Num, 3) << c.tab;
    }
    QApplication::clipboard()->clear();
}

}  // namespace

// The map drag of figure mode (the panel's map-drag button): each left drag
// moves the view and the tool stays; a drag cancelled by the right button
// leaves the view; a right click goes back to figure mode with the panel,
// the view menu and the figure-mode item enabled again.
TEST_F(Panel_Test, TheMapDragOfFigureModeMovesTheViewUntilTheRightClick) {
    Start_Figure_Mode(*w);
    const Rect_Data& view = data.ctx.Map_View.View_Rect;
    const float scale = data.ctx.Map_View.View_Scale;
    for (bool drag_first : {true, false}) {
        SCOPED_TRACE(drag_first ? "cancelled drag" : "right click");
        Click(Find<QPushButton>(&Panel(), "cmdMapDrag"));
        ASSERT_EQ(w->Mouse_Mode(), Print_Mode::Figure_Map_Drag);
        EXPECT_FALSE(Panel().isEnabled());
        EXPECT_FALSE(w->Menu("mnuView")->isEnabled());
        EXPECT_EQ(w->Status_Panels[1]->text(), QString::fromUtf8("右クリックで戻る"));
        const Rect_Data before = view;
        Press(QPoint(100, 200));
        QTest::mouseMove(w->picMap, QPoint(130, 180));
        Release(QPoint(130, 180));
        EXPECT_NEAR(view.X1, before.X1 - 30 / scale, 0.01);
        EXPECT_NEAR(view.Y1, before.Y1 + 20 / scale, 0.01);
        EXPECT_EQ(w->Mouse_Mode(), Print_Mode::Figure_Map_Drag);  // the tool stays
        const Rect_Data moved = view;
        if (drag_first) {
            Press(QPoint(100, 200));
            QTest::mouseMove(w->picMap, QPoint(160, 260));
            Release(QPoint(160, 260), Qt::RightButton);
        } else {
            Press(QPoint(100, 200), Qt::RightButton);
            Release(QPoint(100, 200), Qt::RightButton);
        }
        EXPECT_EQ(view.X1, moved.X1);
        EXPECT_EQ(view.Y1, moved.Y1);
        EXPECT_EQ(w->Mouse_Mode(), Print_Mode::Figure);
        EXPECT_TRUE(Panel().isEnabled());
        EXPECT_TRUE(w->Menu("mnuView")->isEnabled());
        EXPECT_TRUE(w->Menu("mnuPointingFigure")->isEnabled());
        EXPECT_TRUE(w->Status_Panels[1]->text().isEmpty());
    }
}

// 拡大 in figure mode: each click zooms in around its point and the tool
// stays with the panel disabled; the right click goes back to figure mode.
TEST_F(Panel_Test, TheZoomClickOfFigureModeStaysUntilTheRightClick) {
    Start_Figure_Mode(*w);
    const Rect_Data& view = data.ctx.Map_View.View_Rect;
    ASSERT_TRUE(w->Menu("mnuPlus[0]")->isEnabled());
    w->Menu("mnuPlus[0]")->trigger();
    ASSERT_EQ(w->Mouse_Mode(), Print_Mode::Figure_Zoom);
    EXPECT_TRUE(w->Tools().Figure_Zoom().Zooms_In());
    EXPECT_FALSE(Panel().isEnabled());
    const float width = view.X2 - view.X1;
    Click_At(QPoint(150, 200));
    EXPECT_NEAR(view.X2 - view.X1, width / 2, 0.5);
    EXPECT_EQ(w->Mouse_Mode(), Print_Mode::Figure_Zoom);
    Press(QPoint(150, 200), Qt::RightButton);
    Release(QPoint(150, 200), Qt::RightButton);
    EXPECT_EQ(w->Mouse_Mode(), Print_Mode::Figure);
    EXPECT_TRUE(Panel().isEnabled());
    // While it runs the window does not close; 図形モード終了 ends figure
    // mode from it, and figure mode starts again with the panel enabled.
    w->Menu("mnuPlus[1]")->trigger();
    ASSERT_EQ(w->Mouse_Mode(), Print_Mode::Figure_Zoom);
    EXPECT_FALSE(w->Tools().Figure_Zoom().Zooms_In());  // 縮小
    {
        Scripted_Boxes boxes;
        w->close();
        EXPECT_EQ(boxes.Box->Texts(), std::vector<std::string>{"図形モード中は閉じられません。"});
    }
    w->Menu("mnuPointingFigure")->trigger();
    EXPECT_EQ(w->Mouse_Mode(), Print_Mode::Pointer);
    Start_Figure_Mode(*w);
    EXPECT_TRUE(Panel().isEnabled());
}

// A line moved whole ("全体移動") on the canvas is left as before the press
// when its drag ends otherwise than by the left release: by a middle-button
// release, by Esc on the canvas, or by the map-drag button pressed mid-drag
// and figure mode taken back by the right click.  No gesture is left over:
// a later move without a button does not move it.
TEST_F(Panel_Test, ALineDragEndedOtherwiseLeavesTheLineAsBeforeThePress) {
    struct Case {
        const char* name;
        std::function<void(Panel_Test&)> end;
    };
    const Case cases[] = {
        {"middle release",
         [](Panel_Test& t) {
             t.Press({80, 90}, Qt::MiddleButton);
             t.Release({80, 90}, Qt::MiddleButton);
         }},
        {"Esc", [](Panel_Test& t) { QTest::keyClick(t.w->picMap, Qt::Key_Escape); }},
        {"map drag and back",
         [](Panel_Test& t) {
             // From the keyboard: the mouse is held on the canvas.
             t.Panel().cmdMapDrag->click();
             ASSERT_EQ(t.w->Mouse_Mode(), Print_Mode::Figure_Map_Drag);
             t.Release({80, 90});
             t.Press({80, 90}, Qt::RightButton);
             t.Release({80, 90}, Qt::RightButton);
             ASSERT_EQ(t.w->Mouse_Mode(), Print_Mode::Figure);
         }},
    };
    Start_Figure_Mode(*w);
    frmPrintFigPanel& p = Panel();
    Mode(1);
    Press({40, 60});
    QTest::mouseMove(w->picMap, {120, 60});
    Release({120, 60});
    Click_At({120, 140});
    ASSERT_EQ(p.Editor().Line().Point_Num, 3);
    p.optLineMode[5]->click();
    ASSERT_EQ(p.Editor().Fig_Sub_Mode, 5);
    const std::vector<Point_Data> start(p.Editor().Fig_Edit_Points.begin(), p.Editor().Fig_Edit_Points.begin() + 3);
    auto at_start = [&] {
        for (int i = 0; i < 3; ++i)
            if (!Same_Point(p.Editor().Fig_Edit_Points[std::size_t(i)], start[std::size_t(i)])) return false;
        return true;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Press({60, 60});
        QTest::mouseMove(w->picMap, {80, 90});
        ASSERT_FALSE(at_start());  // the line follows the pointer
        c.end(*this);
        Release({80, 90});
        EXPECT_TRUE(at_start());
        QTest::mouseMove(w->picMap, {120, 140});
        EXPECT_TRUE(at_start());
        EXPECT_EQ(w->Mouse_Mode(), Print_Mode::Figure);
    }
    w->grab().save(Screenshot_Path("zv_figure_mode_line_edit.png"));
    p.grab().save(Screenshot_Path("zv_figure_panel_line_page.png"));
}
