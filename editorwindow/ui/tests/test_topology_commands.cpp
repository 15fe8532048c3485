// The line topology commands and the edit-target dialog driven from the map
// editor window: the questions and reports, what a refusal leaves, and the
// map file on disk untouched until a save.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <sstream>

#include "common/binary_io.h"
#include "common/ui/testing/ui_testing.h"
#include "draw/canvas.h"
#include "draw/view_transform.h"
#include "editorwindow/ui/edit_target_dialog.h"
#include "editorwindow/ui/map_editor_window.h"
#include "editorwindow/ui/tests/editor_window_fixture.h"
#include "editpanel/ui/map_editor_panel.h"
#include "mapdata/map_build.h"
#include "mapdata/map_file.h"
#include "mapdata/map_load.h"
#include "mapdata/map_rect.h"
#include "mapdata/tests/map_fixtures.h"
#include "output/ui/navigator_window.h"
#include "styles/style_presets.h"

namespace {

std::string Body(const Map_Data& m) {
    Binary_Writer out;
    Write_MapFile_Body(m, out);
    return out.Bytes();
}

struct Topology_Commands : ::testing::Test {
    Map_Data map;
    Program_Settings settings;
    MapFile_Folders folders;
    Scripted_Boxes boxes;
    QTemporaryDir dir;
    std::string path;
    std::unique_ptr<frmMapEditor> w;

    void SetUp() override {
        Test_App();
        Clear_MapData(map);
        Initialize_Option(settings);
        folders.MapFile_Folder = dir.path().toStdString();
    }
    // A map of the lines (kind `kinds[i]`, 0 when not given) with a polygon
    // group, written to a file and opened in the editor.
    void Open(const std::vector<std::vector<Point_Data>>& lines, int32_t line_kinds = 1,
              const std::vector<int32_t>& kinds = {}) {
        Map_Data m = Empty_Map();
        for (int32_t k = 0; k < line_kinds; ++k) Add_LineKind(m, "線種" + std::to_string(k), Test_Pattern(k), -1);
        Add_ObjectKind(m, "区域", Shape_Polygon, -1);
        m.ObjectKind_Data[0].Use_LineKind.assign(size_t(line_kinds), true);
        for (size_t i = 0; i < lines.size(); ++i) {
            const int32_t l = Add_Test_Line(m, lines[i], {{kinds.empty() ? 0 : kinds[i], -1, -1}});
            Set_Line_Rect(m, l);
        }
        if (lines.empty()) Add_PointObject(m, 0, "点", "", 1, 1);
        const Rect_Data small{0, 0, 10, 10};
        Open_Map(m, "topo.mpf", lines.empty() ? &small : nullptr);
        ASSERT_EQ(map.Current_Map_Info.Line_Num, int32_t(lines.size()));
    }
    // The map in km, its extent that of its objects (or the one given),
    // written to a file of the name and opened in the editor.
    void Open_Map(Map_Data m, const char* file, const Rect_Data* extent = nullptr) {
        m.Current_Map_Info.Scale_Value = 1;
        m.Current_Map_Info.Scale_Unit = "km";
        Set_All_Object_Rect(m);
        Get_Map_Rect(m, m.Current_Map_Info.Extent);
        if (extent) m.Current_Map_Info.Extent = *extent;
        path = dir.filePath(file).toStdString();
        Map_Message_List messages;
        ASSERT_TRUE(Save_MapFile(path, m, messages));
        w = Show_Map_Editor(map, settings, folders);
        w->Open_Command_Line_Map(path);
        Process_Events();
    }
    // Runs a menu item, which has to be enabled, and returns the texts of
    // the boxes it showed.
    std::vector<std::string> Run(const char* item) {
        QAction* a = w->Menu_Item(item);
        EXPECT_TRUE(a != nullptr && a->isEnabled()) << item;
        boxes.Box->Requests.clear();
        if (a) a->trigger();
        Process_Events();
        return boxes.Box->Texts();
    }
};

using Texts = std::vector<std::string>;

TEST_F(Topology_Commands, CutAtCrossingsAsksCutsAndReports) {
    Open({{{0, 0}, {10, 10}}, {{0, 10}, {10, 0}}});
    const std::string on_disk = Bytes(path);
    EXPECT_EQ(Run("mnuCutLine_by_CrossPoint"), (Texts{"編集対象のラインの交点でラインを切断します。",
                                                      "2本のラインについて作業を行います。よろしいですか？",
                                                      "切断した結果、2本ラインが増加しました。"}));
    EXPECT_EQ(boxes.Box->Requests[0].Buttons, Box_Buttons::OK);
    EXPECT_EQ(map.Current_Map_Info.Line_Num, 4);
    EXPECT_EQ(map.Line_Data[0].End_Connect, 1);  // ends recounted: each piece meets three others at the crossing
    EXPECT_EQ(Bytes(path), on_disk);             // undone by not saving
    w->grab().save(Screenshot_Path("zv_editor_cut.png"));

    // No crossing left.
    EXPECT_EQ(Run("mnuCutLine_by_CrossPoint").back(), "交差しているラインはありませんでした。");
}

TEST_F(Topology_Commands, CutAtCrossingsWithTwoKindsAsksAboutTheSameKind) {
    Open({{{0, 0}, {10, 10}}, {{0, 10}, {10, 0}}, {{0, 2}, {10, 2}}}, 2, {0, 0, 1});
    const std::string before = Body(map);
    boxes.Box->Answers = {Box_Answer::Cancel};
    EXPECT_EQ(Run("mnuCutLine_by_CrossPoint"),
              (Texts{"編集対象のラインの交点でラインを切断します。\r\n同一線種同士でも切断しますか？"}));
    EXPECT_EQ(boxes.Box->Requests[0].Buttons, Box_Buttons::Yes_No_Cancel);
    EXPECT_EQ(Body(map), before);

    boxes.Box->Answers = {Box_Answer::Yes, Box_Answer::No};  // refused at the confirmation
    EXPECT_EQ(Run("mnuCutLine_by_CrossPoint").back(), "3本のラインについて作業を行います。よろしいですか？");
    EXPECT_EQ(Body(map), before);

    boxes.Box->Answers = {Box_Answer::No, Box_Answer::Yes};  // lines of one kind are not cut against each other
    EXPECT_EQ(Run("mnuCutLine_by_CrossPoint").back(), "切断した結果、4本ラインが増加しました。");
    EXPECT_EQ(map.Current_Map_Info.Line_Num, 7);
}

TEST_F(Topology_Commands, LinesWithSeveralPeriodsAreLeftOutAndCounted) {
    Open({{{0, 0}, {10, 10}}, {{0, 10}, {10, 0}}, {{0, 2}, {10, 2}}});
    map.Line_Data[2].Kind = {{0, 19000101, 19501231}, {0, 19510101, -1}};
    map.Line_Data[2].Kind_Num = 2;
    boxes.Box->Answers = {Box_Answer::OK, Box_Answer::No};
    EXPECT_EQ(
        Run("mnuCutLine_by_CrossPoint").back(),
        "2本のラインについて作業を行います。\r\n時間が複数設定してある1のラインは対象外です。\r\nよろしいですか？");
}

TEST_F(Topology_Commands, SharedStretchesAndTooFewLines) {
    Open({{{0, 1}, {1, 0}, {2, 0}, {3, 0}, {4, 1}}, {{4, -1}, {3, 0}, {2, 0}, {1, 0}, {0, -1}}});
    const std::string on_disk = Bytes(path);
    EXPECT_EQ(Run("mnuTopologyStructureLine"), (Texts{"編集対象のラインの共有部分を別ラインとして設定します。",
                                                      "2本のラインについて作業を行います。よろしいですか？",
                                                      "切断した結果、3本ラインが増加しました。"}));
    EXPECT_EQ(map.Current_Map_Info.Line_Num, 5);
    EXPECT_EQ(Bytes(path), on_disk);

    // Clearing every line kind in the edit-target dialog leaves no line to work on.
    Scripted_Runner runner;
    runner.Then([](QDialog& d) {
        Click(Find<QPushButton>(&d, "cmdSelectClear[1]"));
        Click(Find<QPushButton>(&d, "Command1"));
    });
    w->optSelecter[0]->click();
    Click(w->cmdEditedSelect);
    Process_Events();
    EXPECT_EQ(runner.Shown(), 1);
    EXPECT_FALSE(map.LineKind_Data[0].Edit_Target);
    EXPECT_EQ(Run("mnuTopologyStructureLine").back(), "対象のラインが足りません。");
    EXPECT_EQ(boxes.Box->Requests.back().Icon, Box_Icon::Exclamation);
    boxes.Box->Answers = {Box_Answer::Yes};
    EXPECT_EQ(Run("mnuCutLine_by_CrossPoint").back(), "編集対象のラインが足りません。");
    EXPECT_EQ(Run("mnuNodalPointMake").back(), "端点結合の必要なラインはありません。");
}

TEST_F(Topology_Commands, NodeJoiningAndLineConnection) {
    Open({{{0, 0}, {10, 0}}, {{10.001f, 0}, {20, 0}}, {{20, 0}, {20, 10}}});
    ASSERT_GT(w->State_.Std_Dis, 0.001f);
    boxes.Box->Answers = {Box_Answer::No};
    EXPECT_EQ(Run("mnuNodalPointMake"), (Texts{"編集対象ラインの非結節点の末端同士を移動して、結合します。"}));
    EXPECT_EQ(map.Line_Data[0].Points[1].X, 10);
    EXPECT_EQ(Run("mnuNodalPointMake").back(), "1箇所のラインの末端が結合されました。");
    EXPECT_EQ(map.Line_Data[0].Points[1].X, 10.001f);
    EXPECT_EQ(map.Line_Data[0].End_Connect, 1);
    EXPECT_EQ(Run("mnuNodalPointMake").back(), "端点結合されたラインはありません。");

    EXPECT_EQ(Run("mnuLineConnect"),
              (Texts{"結合可能なラインを結合して整理します。（編集対象外の線種も含む）\r\n"
                     "時間がかかることがありますが、処理を始めますか？",
                     "結合処理が終了しました。\r\n結合処理前のライン数：3\r\n結合処理後のライン数：1"}));
    EXPECT_EQ(map.Current_Map_Info.Line_Num, 1);
}

TEST_F(Topology_Commands, NodeJoiningOnAMapWithoutLines) {
    Open({});
    EXPECT_EQ(Run("mnuNodalPointMake").back(), "端点結合の必要なラインはありません。");
    EXPECT_EQ(Run("mnuLineConnect").back(),
              "結合処理が終了しました。\r\n結合処理前のライン数：0\r\n結合処理後のライン数：0");
}

TEST_F(Topology_Commands, EditTargetDialogFromTheToolStrip) {
    Open({{{0, 0}, {10, 10}}, {{0, 10}, {10, 0}}});
    ASSERT_TRUE(w->cmdEditedSelect->isEnabled());
    Scripted_Runner runner;
    runner.Then([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("編集対象の選択"));
        auto* tab = Find<QTabWidget>(&d, "SSTab1");
        EXPECT_EQ(tab->currentIndex(), 1);  // objects are being edited
        // No aggregated group: "集成" is off; outside time-space mode the period frame is hidden.
        EXPECT_FALSE(Find<QRadioButton>(&d, "optGroupType[1]")->isEnabled());
        EXPECT_TRUE(Find<QRadioButton>(&d, "optGroupType[0]")->isChecked());
        EXPECT_TRUE(Find<QGroupBox>(&d, "FramObjTime")->isHidden());
        EXPECT_EQ(Find<QListWidget>(&d, "lstObjectKind")->count(), 1);
        d.grab().save(Screenshot_Path("zv_frmLEdit_objects.png"));
        tab->setCurrentIndex(0);
        Process_Events();
        d.grab().save(Screenshot_Path("zv_frmLEdit_lines.png"));
        Find<QCheckBox>(&d, "chkConnect[3]")->setChecked(false);
        Find<QCheckBox>(&d, "chkUsedNum[0]")->setChecked(false);
        Click(Find<QPushButton>(&d, "Command1"));
    });
    Click(w->cmdEditedSelect);
    Process_Events();
    EXPECT_EQ(runner.Shown(), 1);
    EXPECT_EQ(w->State_.Targets.LineEnd_F[3], 0);
    EXPECT_EQ(w->State_.Targets.LineUse_F[0], 0);
    // The lines are used by no object: none is an edit target now.
    EXPECT_FALSE(map.Line_Data[0].Edit_Target);
    EXPECT_FALSE(map.Line_Data[1].Edit_Target);

    // Cancel writes nothing.
    runner.Then([](QDialog& d) {
        Find<QCheckBox>(&d, "chkUsedNum[0]")->setChecked(true);
        Click(Find<QPushButton>(&d, "Command2"));
    });
    Click(w->cmdEditedSelect);
    Process_Events();
    EXPECT_EQ(w->State_.Targets.LineUse_F[0], 0);
}

TEST_F(Topology_Commands, EditTargetDialogChoosesAggregatedObjectsAndDates) {
    Open({{{0, 0}, {10, 0}, {10, 10}, {0, 0}}});
    // An aggregated group and time-space mode.
    Add_ObjectKind(map, "集成", Shape_Polygon, -1);
    Make_Aggregated(map, 1);
    w->State_.TimeSpaceMode_Flag = true;
    w->State_.Targets.Time_F = true;
    w->State_.Targets.Time = 20000101;
    Scripted_Runner runner;
    runner.Then([](QDialog& d) {
        EXPECT_TRUE(Find<QRadioButton>(&d, "optGroupType[1]")->isEnabled());
        EXPECT_FALSE(Find<QGroupBox>(&d, "FramObjTime")->isHidden());
        EXPECT_TRUE(Find<QPushButton>(&d, "cmdObjTimeSet")->isEnabled());
        d.grab().save(Screenshot_Path("zv_frmLEdit_time.png"));
        Find<QRadioButton>(&d, "optGroupType[1]")->click();
        Click(Find<QCheckBox>(&d, "chkObjectTime"));  // unchecked: the date goes at once
        EXPECT_FALSE(Find<QPushButton>(&d, "cmdObjTimeSet")->isEnabled());
        EXPECT_EQ(Find<QLabel>(&d, "lblObjTime")->text(), QString::fromUtf8("未設定"));
        Click(Find<QPushButton>(&d, "Command1"));
    });
    Click(w->cmdEditedSelect);
    Process_Events();
    EXPECT_EQ(w->State_.Targets.ObjGroupType, ObjGroup_Aggregated);
    EXPECT_FALSE(w->State_.Targets.Time_F);
    EXPECT_EQ(w->State_.Targets.Time, -1);
    EXPECT_EQ(w->Menu_Item("mnuAllLineObjectSelect")->text(), QString::fromUtf8("全オブジェクト選択"));

    // Unchecking the date box and cancelling still leaves the date unset.
    w->State_.Targets.Time_F = true;
    w->State_.Targets.Time = 20000101;
    runner.Then([](QDialog& d) {
        Click(Find<QCheckBox>(&d, "chkObjectTime"));
        Click(Find<QPushButton>(&d, "Command2"));
    });
    Click(w->cmdEditedSelect);
    Process_Events();
    EXPECT_TRUE(w->State_.Targets.Time_F);
    EXPECT_EQ(w->State_.Targets.Time, -1);
}

// The toggle 通常集成 of the tool strip chooses what a click takes into
// editing: with aggregated objects chosen, the click on an aggregated
// object's point opens it for member editing and its popup offers
// 全オブジェクト選択; switched back, the click on a normal object's point
// opens that one, with 全ライン選択.
TEST_F(Topology_Commands, TheNormalAggregatedToggleChoosesWhatAClickEdits) {
    Map_Data m = Empty_Map();
    Add_LineKind(m, "線種0", Test_Pattern(0), -1);
    Add_ObjectKind(m, "区域", Shape_Polygon, -1);
    Add_ObjectKind(m, "集成", Shape_Polygon, -1);
    for (Object_Kind& k : m.ObjectKind_Data) k.Use_LineKind.assign(1, true);
    Make_Aggregated(m, 1);
    const int32_t line = Add_Test_Line(m, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    Set_Line_Rect(m, line);
    const int32_t town = Add_Test_Object(m, 0, "町", {line});
    const int32_t county = Add_Test_Object(m, 1, "郡", {town});
    m.Object_Data[size_t(town)].Center[0] = {2, 2, -1, -1};
    m.Object_Data[size_t(county)].Center[0] = {8, 8, -1, -1};
    Open_Map(m, "aggr.mpf");
    ASSERT_TRUE(w->cmdN_A->isVisible());
    ASSERT_TRUE(w->optSelecter[1]->isChecked());
    auto pixel = [&](int32_t o) {
        const CenterPoint_Time& c = map.Object_Data[size_t(o)].Center[0];
        return QPoint(MapX_to_ScrX(w->Context(), c.X), MapY_to_ScrY(w->Context(), c.Y));
    };
    // The object popup, cancelling the edit: its select-all item as it was shown.
    auto select_all_caption = [&](int32_t o) {
        std::string shown;
        Choose_In_Next_Popup(*w, "mnuCancelObject", &shown);
        QTest::mouseClick(w->Canvas(), Qt::RightButton, {}, pixel(o));
        Process_Events();
        EXPECT_EQ(shown, "mnuObjectCommand");
        EXPECT_EQ(w->State_.Mouse_Mode, Mode_Idle);
        return w->Menu_Item("mnuAllLineObjectSelect")->text().toStdString();
    };

    // The toggle pressed, then a click on the object's point: the mode it opens.
    auto toggle_and_click = [&](int32_t o) {
        Click(w->cmdN_A);
        Process_Events();
        QTest::mouseClick(w->Canvas(), Qt::LeftButton, {}, pixel(o));
        Process_Events();
        EXPECT_EQ(w->Panel()->Session().Obj.Edit_Object_Number, o);
        return w->State_.Mouse_Mode;
    };

    ASSERT_EQ(toggle_and_click(county), Mode_Edit_Aggregated);
    w->grab().save(Screenshot_Path("zv_editor_aggregated_editing.png"));
    EXPECT_EQ(select_all_caption(county), "全オブジェクト選択");
    ASSERT_EQ(toggle_and_click(town), Mode_Edit_Object);
    EXPECT_EQ(select_all_caption(town), "全ライン選択");
}

TEST_F(Topology_Commands, DisplayNavigatorFromTheToolStrip) {
    Open({{{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}, {{0, 0}, {100, 100}}});
    ASSERT_TRUE(w->cboMoveSphere->isEnabled());
    // A zoomed view, so that the box can move.
    Rect_Data& view = const_cast<Rect_Data&>(w->Context().Map_View.View_Rect);
    view = {10, 10, 40, 40};
    w->EditMapping(false);
    const Rect_Data before = w->Context().Map_View.View_Rect;
    Scripted_Runner runner;
    runner.Then([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("表示範囲の設定"));
        // The edited map's lines are in the picture.
        const QImage picture = Find<QLabel>(&d, "picScr")->pixmap().toImage();
        int drawn = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) drawn += picture.pixel(x, y) != qRgb(255, 255, 255);
        EXPECT_GT(drawn, 100);
        d.grab().save(Screenshot_Path("zv_editor_navigator.png"));
        Click(Find<QPushButton>(&d, "cmdArrow[2]"));  // to the right
        Click(Find<QPushButton>(&d, "Command1"));
    });
    Click(w->cboMoveSphere);
    Process_Events();
    EXPECT_EQ(runner.Shown(), 1);
    EXPECT_GT(w->Context().Map_View.View_Rect.X1, before.X1);

    // Cancel leaves the view.
    const Rect_Data moved = w->Context().Map_View.View_Rect;
    runner.Then([](QDialog& d) { Click(Find<QPushButton>(&d, "Command2")); });
    Click(w->cboMoveSphere);
    Process_Events();
    EXPECT_EQ(w->Context().Map_View.View_Rect.X1, moved.X1);
}

// The navigator's picture of the edited map leaves out the lines of mesh
// line kinds and the objects of mesh groups, draws the other lines in the
// plain default line, not their kind's pattern, and marks every object of
// the other groups that has a representative point, whatever its shape.
TEST_F(Topology_Commands, TheNavigatorLeavesOutTheMesh) {
    Map_Data m = Empty_Map();
    const int32_t red = 255;
    Add_LineKind(m, "道路", Test_Pattern(red, 3), -1);
    Add_LineKind(m, "メッシュ線", Test_Pattern(red, 3), 1);
    const int32_t roads = Add_ObjectKind(m, "道路", Shape_Line, -1);
    const int32_t points = Add_ObjectKind(m, "地点", Shape_Point, -1);
    const int32_t cells = Add_ObjectKind(m, "メッシュ", Shape_Point, 1);
    for (int32_t g = 0; g < 3; ++g) m.ObjectKind_Data[size_t(g)].Use_LineKind.assign(2, true);
    const int32_t road = Add_Test_Line(m, {{0, 20}, {100, 20}}, {{0, -1, -1}});
    Add_Test_Line(m, {{0, 80}, {100, 80}}, {{1, -1, -1}});
    for (int32_t l = 0; l < 2; ++l) Set_Line_Rect(m, l);
    const int32_t o = Add_Test_Object(m, roads, "国道", {road}, -1, -1, Shape_Line);
    m.Object_Data[size_t(o)].Center = {CenterPoint_Time{70, 50, -1, -1}};
    m.Object_Data[size_t(o)].Center_Num = 1;
    Add_PointObject(m, points, "駅", "", 30, 50);
    Add_PointObject(m, cells, "セル", "", 50, 60);
    const Rect_Data wide{-20, 0, 120, 100};  // the lines inside the picture's box
    Open_Map(m, "mesh.mpf", &wide);
    ASSERT_EQ(map.Current_Map_Info.Line_Num, 2);
    ASSERT_EQ(map.Current_Map_Info.Object_Num, 3);

    Scripted_Runner runner;
    runner.Then([](QDialog& d) {
        auto& nav = static_cast<frmSphere&>(d);
        const QImage picture = nav.Picture();
        auto at = [&](float x, float y) { return QPoint(nav.View().SphereX(x), nav.View().SphereY(y)); };
        // The pixels along a line's middle part, a pixel above and below too.
        auto along = [&](float y) {
            std::vector<QColor> out;
            for (int dy = -1; dy <= 1; ++dy)
                for (int x = at(10, y).x(); x <= at(90, y).x(); ++x)
                    out.push_back(picture.pixel(x, at(10, y).y() + dy));
            return out;
        };
        const QColor white(255, 255, 255), plain = Rgb_to_QColor(Program_Style_Presets.Default_Line_Pattern.Main.Color);
        int drawn = 0;
        for (const QColor& c : along(20)) {
            if (c == white) continue;
            ++drawn;
            EXPECT_EQ(c, plain);  // not the kind's red
        }
        EXPECT_GT(drawn, at(90, 20).x() - at(10, 20).x());
        for (const QColor& c : along(80)) EXPECT_EQ(c, white);  // the mesh line
        const QRgb magenta = qRgb(255, 0, 255);
        EXPECT_EQ(picture.pixel(at(70, 50)), magenta);  // the road's point
        EXPECT_EQ(picture.pixel(at(30, 50)), magenta);
        EXPECT_NE(picture.pixel(at(50, 60)), magenta);  // the mesh cell
        d.grab().save(Screenshot_Path("zv_editor_navigator_mesh.png"));
        Click(Find<QPushButton>(&d, "Command2"));
    });
    Click(w->cboMoveSphere);
    Process_Events();
    EXPECT_EQ(runner.Shown(), 1);
}

}  // namespace
