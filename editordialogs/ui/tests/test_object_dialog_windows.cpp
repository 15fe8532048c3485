// The object dialogs driven offscreen: from the map editor's menus (the
// representative points, the default attribute table and its display, the
// aggregated objects from a table, the name copy and the object popup's
// values) and, for the editing panel's commands, through a scripted host.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <functional>

#include "common/ui/dialog_runner.h"
#include "common/ui/message_window.h"
#include "common/ui/testing/ui_testing.h"
#include "editordialogs/tests/dialog_fixture.h"
#include "editordialogs/ui/object_dialogs.h"
#include "editordialogs/ui/tests/editor_dialog_fixture.h"
#include "editordialogs/ui/tests/window_fixture.h"
#include "editorwindow/ui/map_editor_window.h"
#include "mapdata/dates.h"
#include "mapdata/map_load.h"
#include "nwGrid/ui/nw_grid.h"
#include "nwGrid/ui/tests/numbers_shown.h"

namespace {

// Pixels of a strong green (text is drawn smoothed, so near the colour).
int Green_Pixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // The comparison adds 0 or 1 to the count. Pure green (0, 255, 0) passes, while the
            // grey 0x808080 has 128 in every channel and fails all three limits, so grey marks are
            // not counted.
            n += qGreen(p) > 150 && qRed(p) < 100 && qBlue(p) < 100;
        }
    return n;
}

}  // namespace

// The editor is opened twice: with a plane coordinate system the command must answer with a
// message box and no dialog, and with the map of the fixture it runs a refused table and then an
// accepted one.
TEST_F(Editor_Dialog_Test, RepresentativePointsFromTheMenu) {
    Map_Data plane = Dialog_Map();
    plane.Current_Map_Info.Coordinate.System = System_Plane;
    Open(plane);
    Scripted_Runner runner;
    Menu("mnuCenterPSet");
    EXPECT_EQ(runner.Shown(), 0);
    EXPECT_EQ(boxes.Box->Texts(), std::vector<std::string>{"緯度経度座標系でないと実行できません。"});
    // The first window is closed and released before Open is called again, so that the menu calls
    // below go to the editor of the second map.
    w->close();
    w.reset();

    Open(Dialog_Map());
    // This value is the reference for both runs below: the cancelled one must give the same bytes,
    // the confirmed one different bytes.
    const std::string before = Map_Bytes(map);
    // A table with a bad row: listed, OK refused, the map unchanged.
    clip.Clip->Held = "甲町\t36\t136\r\n無い町\t35\t135\r\n";
    // A script is queued before the menu call, because Menu comes back only when the dialog has
    // gone. The lambda captures by reference, which works because it runs while this test is still
    // inside Menu.
    runner.Then([&](QDialog& d) {
        Click(In<QPushButton>(d, "cmdGet"));
        auto* list = In<QTreeWidget>(d, "lstResult");
        // An ASSERT inside a script leaves only the lambda, not the test: the statements after
        // Menu still run when it fails.
        ASSERT_EQ(list->topLevelItemCount(), 2);
        EXPECT_EQ(list->topLevelItem(1)->text(1).toStdString(), "該当オブジェクト名なし");
        ASSERT_NE(Message_Window(), nullptr);
        Click(In<QPushButton>(d, "cmdOK"));
        EXPECT_TRUE(d.isVisible());
        Picture(d, "frmMED_CenterPointSet");
        Click(In<QPushButton>(d, "cmdCancel"));
    });
    Menu("mnuCenterPSet");
    EXPECT_EQ(Map_Bytes(map), before);
    EXPECT_TRUE(Shown_Text(boxes, "代表点リストを設定してください。"));
    // A clean table in the order longitude, latitude.
    clip.Clip->Held = "甲町\t136\t36\n";
    runner.Then([&](QDialog& d) {
        // The column order is chosen before cmdGet reads the clipboard. With longitude first, the
        // row "甲町, 136, 36" has 36 as its latitude, and that value must stand in column 2 of the
        // result.
        Click(In<QRadioButton>(d, "optSort[1]"));
        Click(In<QPushButton>(d, "cmdGet"));
        EXPECT_EQ(In<QTreeWidget>(d, "lstResult")->topLevelItem(0)->text(2).toStdString(), "36");
        Click(In<QPushButton>(d, "cmdOK"));
    });
    Menu("mnuCenterPSet");
    EXPECT_NE(Map_Bytes(map), before);
    // The byte comparison only shows that something changed; this check ties the change to the
    // representative point of the first object.
    EXPECT_NE(map.Object_Data[0].Center[0].X, 5);
}

// One dialog is opened four times on the same map: OK writes, Cancel after computed columns leaves
// silently, Cancel after an edit asks first, and Escape acts as Cancel. The three later runs share
// the bytes taken after the first, so none of them may write.
TEST_F(Editor_Dialog_Test, DefaultAttributeTableFromTheMenu) {
    Open(Dialog_Map());
    Scripted_Runner runner;
    // The area into the empty sheet of 市区町村, a value typed beside it.
    runner.Then([&](QDialog& d) {
        auto* grid = In<nwGrid>(d, "nwGrid");
        // Layers follow the object groups: what is done on layers 0 and 1 is checked further down
        // in ObjectKind_Data[0] and ObjectKind_Data[1].
        ASSERT_EQ(grid->LayerMax(), 3);
        grid->Layer(0);
        Click(In<QPushButton>(d, "cmdArea"));
        // The arguments are layer, column and heading row. Heading row 2 carries the title of the
        // item and row 1 its kind of data.
        EXPECT_EQ(grid->FixedYSData(0, 0, 2).toStdString(), "面積");
        EXPECT_EQ(grid->FixedYSData(0, 0, 1).toStdString(), "通常のデータ");
        grid->Layer(1);
        Click(In<QPushButton>(d, "cmdArea"));  // a point group: refused
        Picture(d, "frmMED_DefAttData");
        Click(In<QPushButton>(d, "cmdOk"));
    });
    Menu("mnuDefAttDataEdit");
    EXPECT_TRUE(Shown_Text(boxes, "選択中のオブジェクトグループは面形状ではありません。"));
    // One click on layer 0 gives exactly one item with its unit. The refused click on layer 1 must
    // leave group 1 with none, which the last check of this block confirms.
    ASSERT_EQ(map.ObjectKind_Data[0].DefAttr_Num, 1);
    EXPECT_EQ(map.ObjectKind_Data[0].DefAttr[0].Unit, "km^2");
    EXPECT_FALSE(map.Object_Data[0].DefAttr_Data.empty());
    EXPECT_EQ(map.Object_Data[2].DefAttr_Data, "");  // the open object has no area
    EXPECT_EQ(map.ObjectKind_Data[1].DefAttr_Num, 0);

    // Only the computed columns: Cancel asks nothing and writes nothing.
    const std::string before = Map_Bytes(map);
    // The earlier requests are dropped so that the comparison of the whole list below sees only
    // the messages of the next opening.
    boxes.Box->Requests.clear();
    runner.Then([&](QDialog& d) {
        In<nwGrid>(d, "nwGrid")->Layer(0);
        Click(In<QPushButton>(d, "cmdPointGet"));
        Click(In<QPushButton>(d, "cmdCancel"));
        EXPECT_FALSE(d.isVisible());
    });
    Menu("mnuDefAttDataEdit");
    EXPECT_EQ(boxes.Box->Texts(), std::vector<std::string>{"代表点を取得しました。"});
    EXPECT_EQ(Map_Bytes(map), before);

    // A changed value and Cancel: the question, No keeps the dialog, Yes leaves without writing.
    boxes.Box->Answers = {Box_Answer::No, Box_Answer::Yes};
    // The answers are used in order: the first Cancel receives No and the dialog stays, the second
    // receives Yes and it closes.
    runner.Then([&](QDialog& d) {
        auto* grid = In<nwGrid>(d, "nwGrid");
        grid->Layer(0);
        // With a fourth argument GridData sets the cell, here column 0, row 0 of layer 0. The
        // value comes from code and not from the keyboard, so the test raises ChangeData itself to
        // report an edit.
        grid->GridData(0, 0, 0, "9");
        emit grid->ChangeData();
        Click(In<QPushButton>(d, "cmdCancel"));
        EXPECT_TRUE(d.isVisible());
        Click(In<QPushButton>(d, "cmdCancel"));
        EXPECT_FALSE(d.isVisible());
    });
    Menu("mnuDefAttDataEdit");
    EXPECT_EQ(Map_Bytes(map), before);
    EXPECT_EQ(boxes.Box->Texts().back(), "データが変更されていますが、記録せずに終了します。\r\nよろしいですか？");

    // Escape, with the grid holding the focus, is Cancel.
    runner.Then([&](QDialog& d) {
        auto* grid = In<nwGrid>(d, "nwGrid");
        // Escape has to pass through the grid to reach the dialog, so the focus must really lie
        // within the grid before any key is sent.
        grid->setFocus();
        Process_Events();
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(grid->isAncestorOf(focus)) << focus->objectName().toStdString();
        // A cell being typed into: the first Escape takes the typing back,
        // the second closes the window.
        grid->Layer(0);
        auto* surface = grid->findChild<QWidget*>("picGrid");
        ASSERT_NE(surface, nullptr);
        // The widths of the fixed columns and the heights of the fixed rows add up to the corner
        // of the first data cell. Fixed columns of 40 and 60 pixels, for example, give x = 100,
        // and the click at 110 lands inside the cell.
        int x = 0, y = 0;
        for (int32_t i = 0; i < grid->FixedXsNum(0); ++i) x += grid->FixedXSWidth(0, i);
        for (int32_t i = 0; i < grid->FixedYsNum(0); ++i) y += grid->FixedYSHeight(0, i);
        QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, QPoint(x + 10, y + 8));
        Process_Events();
        // The focus widget is fetched again before each key, since opening or closing the cell's
        // input may move the focus and the key must go to the widget that holds it then.
        focus = QApplication::focusWidget();
        QTest::keyClick(focus, Qt::Key_5);
        Process_Events();
        focus = QApplication::focusWidget();
        QTest::keyClick(focus, Qt::Key_Escape);
        Process_Events();
        EXPECT_TRUE(d.isVisible());
        focus = QApplication::focusWidget();
        QTest::keyClick(focus, Qt::Key_Escape);
        Process_Events();
        EXPECT_FALSE(d.isVisible());
        // If the second Escape failed to close the window, Menu would never return and the test
        // would hang; rejecting here turns that into an ordinary failure.
        if (d.isVisible()) d.reject();
    });
    Menu("mnuDefAttDataEdit");
    EXPECT_EQ(Map_Bytes(map), before);
}

// The map picture is measured before and after the values are switched on. Green is kept out of
// everything else, so green pixels can only come from the drawn values.
TEST_F(Editor_Dialog_Test, DefaultValuesShownBesideTheObjects) {
    Map_Data m = Dialog_Map();
    Add_DefAttr_Item(m, 0, "人口", "人");
    Add_DefAttr_Item(m, 0, "コード", "STR");
    // The values of an object are one string, separated by tabs in the order of the group's items:
    // item 0 (人口) is 120000 and item 1 (コード) is 13101.
    m.Object_Data[0].DefAttr_Data = "120000\t13101";
    m.Object_Data[1].DefAttr_Data = "80000\t13102";
    // The representative-point marks in grey (a group's editor colour may be green).
    for (Object_Kind& k : m.ObjectKind_Data) k.Color = 0x808080;
    Open(m);
    // Green is the middle byte, so this value means green whether the red or the blue byte comes
    // first.
    settings.MapEditor_Option.DefAttr_Color = 0x00FF00;  // a colour nothing else uses
    // The map is drawn again after the colour is set, so that the count below is taken with the
    // same settings as the later one and differs only by the values shown.
    w->EditMapping(false);
    const int before = Green_Pixels(w->Map_Picture());
    Scripted_Runner runner;
    runner.Then([&](QDialog& d) {
        auto* data = In<QComboBox>(d, "cboData");
        EXPECT_EQ(data->count(), 2);
        EXPECT_TRUE(In<QRadioButton>(d, "optVisible[0]")->isChecked());
        data->setCurrentIndex(1);
        // Qt emits activated only when a user picks an entry, not on setCurrentIndex, so the test
        // emits it to make the dialog react. The reaction checked here is that choosing an item
        // also switches the display option on.
        emit data->activated(1);
        EXPECT_TRUE(In<QRadioButton>(d, "optVisible[1]")->isChecked());
        Picture(d, "frmMED_DefAttrShow");
        Click(In<QPushButton>(d, "cmdOk"));
    });
    Menu("mnuDefAtrShow");
    EXPECT_TRUE(w->State_.DefAttr_Visible);
    EXPECT_EQ(w->State_.DefAttr_Obk, 0);
    EXPECT_EQ(w->State_.DefAttr_AttrNum, 1);
    // A start of zero is needed for the later count to mean anything: with green already in the
    // picture, more than 20 pixels would prove nothing.
    EXPECT_EQ(before, 0);
    w->Map_Picture().save(Screenshot_Path("zv_editor_defattr.png"));
    EXPECT_GT(Green_Pixels(w->Map_Picture()), 20);
    // "表示" without an item refuses; Cancel changes nothing and does not redraw.
    runner.Then([&](QDialog& d) {
        auto* obk = In<QComboBox>(d, "cboObk");
        // Group 1 was given no items, so choosing it leaves the item list without a choice and OK
        // has to refuse. After Cancel the state still holds item 1 from the first run.
        obk->setCurrentIndex(1);
        emit obk->activated(1);
        Click(In<QPushButton>(d, "cmdOk"));
        EXPECT_TRUE(d.isVisible());
        Click(In<QPushButton>(d, "cmdCancel"));
    });
    Menu("mnuDefAtrShow");
    EXPECT_EQ(boxes.Box->Texts().back(), "表示初期属性データ項目が選択されていません。");
    EXPECT_EQ(w->State_.DefAttr_AttrNum, 1);
}

TEST_F(Editor_Dialog_Test, AggregatedObjectsFromATableFromTheMenu) {
    Map_Data none = Dialog_Map();
    // Group 2 is the aggregated group of the test map. Making it a normal one leaves no group the
    // command could fill, and the menu must answer with a message instead of the dialog.
    none.ObjectKind_Data[2].Type = ObjGroup_Normal;
    none.ObjectKind_Data[2].Use_ObjGroup.clear();
    Open(none);
    Scripted_Runner runner;
    Menu("mnuSetAggrObject");
    EXPECT_EQ(boxes.Box->Texts(), std::vector<std::string>{"集成オブジェクトグループが設定されていません。"});
    w->close();
    w.reset();

    Open(Dialog_Map());
    // The first name is in quotes, as a spreadsheet may copy it, and must still be matched. Three
    // rows name two targets: 北部 with two members and 南部 with one.
    clip.Clip->Held = "\"甲町\"\t北部\r\n乙町\t北部\r\n丙村\t南部\r\n";
    runner.Then([&](QDialog& d) {
        auto* group = In<QComboBox>(d, "cboUpperClassObjK");
        group->setCurrentIndex(0);
        emit group->activated(0);  // "*市区町村" cannot stay chosen
        EXPECT_EQ(group->currentIndex(), -1);
        Click(In<QPushButton>(d, "cmdGet"));
        EXPECT_EQ(boxes.Box->Texts().back(), "設定オブジェクトグループを選択してください。");
        group->setCurrentIndex(2);
        emit group->activated(2);
        Click(In<QPushButton>(d, "cmdGet"));
        EXPECT_EQ(In<QTreeWidget>(d, "lstResult")->topLevelItemCount(), 3);
        EXPECT_TRUE(In<QPushButton>(d, "cmdOK")->isEnabled());
        Picture(d, "frmMED_AggrObjClipSet");
        Click(In<QPushButton>(d, "cmdOK"));
    });
    Menu("mnuSetAggrObject");
    EXPECT_EQ(boxes.Box->Texts().back(), "2の集成オブジェクトを作成しました。");
    // The four objects of the map plus the two new ones make 6. New objects are appended in the
    // order of the table, so 北部 has index 4 and holds 甲町 and 乙町.
    ASSERT_EQ(map.Current_Map_Info.Object_Num, 6);
    EXPECT_EQ(map.Object_Data[4].Names[0].Name1, "北部");
    EXPECT_EQ(map.Object_Data[4].Element_Num, 2);
}

TEST_F(Editor_Dialog_Test, ObjectNamesCopiedFromTheMenu) {
    Open(Dialog_Map());
    Scripted_Runner runner;
    runner.Then([&](QDialog& d) {
        auto* list = In<QListWidget>(d, "lstList");
        EXPECT_EQ(list->count(), 4);
        Click(In<QCheckBox>(d, "chkShape[0]"));  // no points
        EXPECT_EQ(list->count(), 3);
        Click(In<QRadioButton>(d, "optOrder[1]"));
        EXPECT_EQ(list->item(0)->text().toStdString(), "甲町");
        auto* name = In<QLineEdit>(d, "txtName");
        // The asterisk is a wildcard and the filter takes effect on Return, so the field needs the
        // focus before the key is sent. Of the listed names only 乙町 fits.
        name->setText("乙*");
        Focus(name);
        Key(name, Qt::Key_Return);
        ASSERT_EQ(list->count(), 1);
        Click(In<QPushButton>(d, "cmdSelectAll[0]"));
        Click(In<QPushButton>(d, "cmdCopy[2]"));
        name->setText("無*");
        Focus(name);
        Key(name, Qt::Key_Return);
        // A pattern without a match brings up the caution label.
        EXPECT_TRUE(In<QLabel>(d, "lblCaution")->isVisible());
        Picture(d, "frmCopyObjectName");
        Click(In<QPushButton>(d, "cmdEnd"));
    });
    Menu("mnuObjectNameCopy");
    // The later search without a match leaves the clipboard alone. The copied line is the name, a
    // tab, an empty second field and the line end.
    EXPECT_EQ(clip.Clip->Held, "乙町\t\r\n");
}

TEST_F(Editor_Dialog_Test, EditedObjectValuesFromThePopup) {
    Map_Data m = Dialog_Map();
    Open(m);
    Scripted_Runner runner;
    // The editor works on the map of the fixture after Open, not on the local m, so the edited
    // object and the new items below are set in map directly.
    Init_Object(map.Edit_Object);
    map.Edit_Object.Kind = 0;
    Menu("mnuObjDefAttrSet");
    EXPECT_EQ(boxes.Box->Texts(), std::vector<std::string>{"オブジェクトグループに初期属性が設定されていません。"});
    Add_DefAttr_Item(map, 0, "人口", "人");
    Add_DefAttr_Item(map, 0, "面積", "km^2");
    // Three values are given for two items. The surplus one is dropped when OK writes the values
    // back: with 7 put into the first cell, "1, 2, 3" becomes "7, 2".
    map.Edit_Object.DefAttr_Data = "1\t2\t3";
    map.Edit_Object.Names[0].Name1 = "編集中";
    runner.Then([&](QDialog& d) {
        EXPECT_EQ(In<QLabel>(d, "lblObjName")->text().toStdString(), "編集中");
        auto* grid = In<nwGrid>(d, "nwGrid");
        EXPECT_EQ(grid->FixedXSData(0, 0, 1).toStdString(), "面積");
        EXPECT_EQ(grid->GridData(0, 0, 1).toStdString(), "2");
        grid->GridData(0, 0, 0, "7");
        Picture(d, "frmMED_ObjDefAttr");
        Click(In<QPushButton>(d, "cmdOk"));
    });
    Menu("mnuObjDefAttrSet");
    EXPECT_EQ(map.Edit_Object.DefAttr_Data, "7\t2");
}

// ---- the editing panel's dialogs through a scripted host ------------------------------

namespace {

// Stands in for the editor window, so that the panel's dialogs can be run without it. It lends
// them its own map, state, rules and path by reference, which lets a test read afterwards what a
// dialog has written. The calls that start editing or switch controls do nothing.
struct Scripted_Host : Map_Editor_Host {
    Map_Data Map = Dialog_Map();
    Map_Editor_State State;
    Name_Match_Rules Rules;
    std::string Path;
    QWidget Window;
    int Redraws = 0;
    Map_Data& Edited_Map() override { return Map; }
    Map_Editor_State& Editor_State() override { return State; }
    // There are no program settings here, so the dialogs opened through this host have to manage
    // with a null pointer.
    Program_Settings* Editor_Settings() override { return nullptr; }
    const Name_Match_Rules& Name_Rules() override { return Rules; }
    std::string& Edited_Map_Path() override { return Path; }
    const Style_Presets& Styles() const override { return Program_Style_Presets; }
    void EditMapping(bool) override { ++Redraws; }
    void MapEdit_Start() override {}
    void EnableOff() override {}
    void EnableOn() override {}
    QWidget* Editor_Window() override { return &Window; }
    // The object picker: records what was asked and answers with `Picked`.
    std::vector<Object_Pick> Picks;
    std::vector<int32_t> Picked;
    // The request is recorded before the answer, so a test can inspect it even when nothing is
    // picked. The caller's list is overwritten with Picked, and an empty Picked returns false.
    bool Pick_Objects(const Object_Pick& pick, std::vector<int32_t>& objects) override {
        Picks.push_back(pick);
        objects = Picked;
        return !objects.empty();
    }
};

struct Panel_Dialog_Test : ::testing::Test {
    void SetUp() override { Test_App(); }
    Scripted_Boxes boxes;
    Scripted_Runner runner;
    Scripted_Host host;
};

}  // namespace

// Two dialogs are nested here: cmdTimeSet in the first opens the period dialog, which the second
// queued script rejects. Both scripts must therefore be queued before the call, in the order in
// which the dialogs appear.
TEST_F(Panel_Dialog_Test, MemberPeriods) {
    Map_Object& o = host.Map.Edit_Object;
    Init_Object(o);
    o.Kind = 2;
    // Member 0 has no period and member 1 has one with an open start that ends on 1999/12/31.
    // Element_Num has to agree with the length of this list.
    o.Element = {{0, 0, {}}, {1, 1, {{-1, Make_Date(1999, 12, 31)}}}};
    o.Element_Num = 2;
    // Index 5 lies beyond the two members: the call returns false and shows no dialog, which the
    // count of two shown dialogs below confirms.
    EXPECT_FALSE(Show_Member_Periods(host, 5));
    // "期間設定" on the empty list adds an open period, then opens the period dialog.
    runner.Then([&](QDialog& d) {
        EXPECT_TRUE(In<QGroupBox>(d, "framRef")->isEnabled());
        EXPECT_EQ(In<QLabel>(d, "lblLineNO")->text().toStdString(), "甲町");
        Click(In<QPushButton>(d, "cmdTimeSet"));
        EXPECT_EQ(In<QListWidget>(d, "lstLineList")->count(), 1);
        // cmdSetRef takes over the period of the other member, so the list now has two entries,
        // both with an open start.
        Click(In<QPushButton>(d, "cmdSetRef"));
        // Two open starts: refused, the dialog stays with the ordered list.
        Click(In<QPushButton>(d, "cmdOk"));
        EXPECT_TRUE(d.isVisible());
        Picture(d, "frmMED_AggrObjUseTIme");
        Click(In<QPushButton>(d, "cmdErase"));  // nothing selected: nothing removed
        EXPECT_EQ(In<QListWidget>(d, "lstLineList")->count(), 2);
        for (int i = 0; i < 2; ++i) {
            // Row 0 is selected anew for each removal, because the remaining entry moves up and
            // cmdErase does nothing without a selection.
            In<QListWidget>(d, "lstLineList")->setCurrentRow(0);
            Click(In<QPushButton>(d, "cmdErase"));
        }
        Click(In<QPushButton>(d, "cmdSetRef"));
        Click(In<QPushButton>(d, "cmdOk"));
    });
    runner.Then([](QDialog& d) { d.reject(); });  // the period dialog
    EXPECT_TRUE(Show_Member_Periods(host, 0));
    EXPECT_EQ(runner.Shown(), 2);
    ASSERT_FALSE(boxes.Box->Texts().empty());
    EXPECT_NE(boxes.Box->Texts().back().find("開始時期が未設定にできるのは最初の時期だけです。\r\n"), std::string::npos)
        << ::testing::PrintToString(boxes.Box->Texts());
    // Only the period taken over last is left: the open one added by cmdTimeSet was erased, and
    // the rejected period dialog left nothing behind.
    ASSERT_EQ(o.Element[0].Span_Num, 1);
    EXPECT_EQ(o.Element[0].Span[0].End, Make_Date(1999, 12, 31));
}

TEST_F(Panel_Dialog_Test, AggregatedObjectChoice) {
    // The test map has objects 0 to 3, so the added aggregated object gets index 4, the number the
    // picker answers with.
    Add_Test_Object(host.Map, 2, "北部", {0, 1});  // 4
    host.State.Targets.Time_F = true;
    host.State.Targets.Time = Make_Date(2001, 4, 1);
    host.Picked = {4};
    runner.Then([&](QDialog& d) {
        Click(In<QPushButton>(d, "cmdOK"));
        EXPECT_EQ(boxes.Box->Texts().back(), "既存オブジェクトを指定してください。");
        Click(In<QPushButton>(d, "cmdObjSelect"));
        // The object search: one aggregated object of the candidate groups
        // at the editor's date.
        ASSERT_EQ(host.Picks.size(), 1u);
        EXPECT_EQ(host.Picks[0].Date, Make_Date(2001, 4, 1));
        EXPECT_EQ(host.Picks[0].Group_Type, ObjGroup_Aggregated);
        EXPECT_FALSE(host.Picks[0].Multiple);
        EXPECT_EQ(host.Picks[0].Groups, std::vector<int32_t>{2});
        EXPECT_EQ(In<QLabel>(d, "lblObjName")->text().toStdString(), "北部");
        Picture(d, "frmMED_AggrObjSet");
        Click(In<QRadioButton>(d, "optObject[1]"));
        EXPECT_FALSE(In<QPushButton>(d, "cmdObjSelect")->isEnabled());
        In<QLineEdit>(d, "txtName")->setText("甲町");
        // The question after OK is answered twice: No keeps the dialog open for another try, and
        // Yes goes on to the list of groups, which the second script confirms.
        boxes.Box->Answers = {Box_Answer::No};
        Click(In<QPushButton>(d, "cmdOK"));
        EXPECT_TRUE(d.isVisible());
        boxes.Box->Answers = {Box_Answer::Yes};
        Click(In<QPushButton>(d, "cmdOK"));
    });
    runner.Then([](QDialog& d) {  // the list offers the aggregated object only
        auto* list = Find<QComboBox>(&d, "cboList");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->count(), 1);
        Click(Find<QPushButton>(&d, "cmdOK"));
    });
    const AggrObj_Answer a = Show_AggrObj_Set(host, {2});
    EXPECT_TRUE(a.Confirmed);
    // An existing object was picked first, but the option chosen last decides: the answer
    // describes a new object with the typed name.
    EXPECT_FALSE(a.Existing);
    EXPECT_EQ(a.Group, 2);
    EXPECT_EQ(a.Name, "甲町");
    EXPECT_TRUE(runner.Last_Accepted());
}

// The dialog only collects the new line kinds and leaves the map as it is; Apply_LineKind_Change
// makes the change from its answer.
TEST_F(Panel_Dialog_Test, LineKindChange) {
    const std::string before = Map_Bytes(host.Map);
    runner.Then([&](QDialog& d) {
        EXPECT_TRUE(In<QCheckBox>(d, "chkKyoyuLine")->isEnabled());
        EXPECT_EQ(In<QLabel>(d, "lblBefore[2]")->text().toStdString(), "メッシュ");
        // The refusal for a mesh line comes before the list of kinds opens, so this click uses up
        // none of the two queued choices.
        QTest::mouseClick(In<QLabel>(d, "lblAfter[2]"), Qt::LeftButton);
        EXPECT_EQ(boxes.Box->Texts().back(), "メッシュラインは変更できません。");
        QTest::mouseClick(In<QLabel>(d, "lblAfter[0]"), Qt::LeftButton);  // to メッシュ: refused
        EXPECT_EQ(boxes.Box->Texts().back(), "メッシュラインには変更できません。");
        QTest::mouseClick(In<QLabel>(d, "lblAfter[0]"), Qt::LeftButton);
        EXPECT_EQ(In<QLabel>(d, "lblAfter[0]")->text().toStdString(), "県境");
        Click(In<QCheckBox>(d, "chkKyoyuLine"));
        Picture(d, "frmMED_ChengeLineKind_in_Multiobject");
        Click(In<QPushButton>(d, "cmdOk"));
    });
    auto choose = [](int k) {
        return [k](QDialog& d) {
            Find<QComboBox>(&d, "cboList")->setCurrentIndex(k);
            Click(Find<QPushButton>(&d, "cmdOK"));
        };
    };
    // Both choices belong to lblAfter[0]: entry 2 is the mesh kind and is refused, entry 1 is 県境
    // and becomes After in the first row.
    runner.Then(choose(2)).Then(choose(1));
    LineKind_Change_Answer answer;
    ASSERT_TRUE(Show_LineKind_Change(host, {0, 1, 2}, answer));
    EXPECT_TRUE(answer.Shared);
    ASSERT_EQ(answer.Rows.size(), 3u);
    EXPECT_EQ(answer.Rows[0].After, 1);
    EXPECT_EQ(Map_Bytes(host.Map), before);  // the panel applies the answer
    EXPECT_EQ(Apply_LineKind_Change(host.Map, {0, 1, 2}, answer.Rows, answer.Shared), 3);
}

TEST_F(Panel_Dialog_Test, ValuesOfSeveralObjects) {
    Add_DefAttr_Item(host.Map, 0, "人口", "人");
    Add_DefAttr_Item(host.Map, 0, "種別", "CAT");
    // The third value has no item and disappears when OK writes the objects back, leaving "1, 市".
    host.Map.Object_Data[0].DefAttr_Data = "1\t市\t余分";
    runner.Then([&](QDialog& d) {
        auto* grid = In<nwGrid>(d, "nwGrid");
        EXPECT_EQ(grid->FixedYSData(0, 1, 1).toStdString(), "ｶﾃｺﾞﾘｰﾃﾞｰﾀ");
        EXPECT_EQ(grid->FixedXSData(0, 1, 1).toStdString(), "丙村");
        // The arguments are layer, column and row. Row 1 is the second object of the list {0, 2},
        // so the 5 goes to object 2 as its first item.
        grid->GridData(0, 0, 1, "5");
        Picture(d, "frmMED_MultiObjDefAttr");
        Click(In<QPushButton>(d, "cmdOk"));
    });
    runner.Then([&](QDialog& d) {
        In<nwGrid>(d, "nwGrid")->GridData(0, 0, 0, "99");
        Click(In<QPushButton>(d, "cmdCancel"));
    });
    EXPECT_TRUE(Show_Multi_Object_DefAttr(host, 0, {0, 2}));
    EXPECT_EQ(host.Map.Object_Data[0].DefAttr_Data, "1\t市");
    // The second item was never filled in, but its tab is written all the same, so the number of
    // fields matches the number of items.
    EXPECT_EQ(host.Map.Object_Data[2].DefAttr_Data, "5\t");
    EXPECT_FALSE(Show_Multi_Object_DefAttr(host, 0, {0}));
    EXPECT_EQ(host.Map.Object_Data[0].DefAttr_Data, "1\t市");
}

TEST(Name_Copy_Opening_Test, OpenersBesideTheEditor) {
    Test_App();
    Map_Data map = Dialog_Map();
    map.Current_Map_Info.Time_Mode = true;
    // 乙町 has its name from 2001/1/1 on, and the list is opened for 2000/1/1. With time mode on it
    // must be left out, which gives 3 of the 4 objects.
    map.Object_Data[1].Names[0].Start = Make_Date(2001, 1, 1);
    const Name_Match_Rules rules;
    Name_Copy_Opening opening;
    opening.Date = Make_Date(2000, 1, 1);
    opening.Date_Frame_Enabled = false;
    opening.Both_Names = false;
    // The dialog is declared after the map, the rules and the opening, so it is destroyed before
    // them.
    std::unique_ptr<QDialog> d(Make_Object_Name_Copy(map, rules, opening, nullptr));
    // The dialog is shown without a modal loop, so no script is needed. It has to be shown,
    // because Qt reports a child as visible only when its window is.
    d->show();
    Process_Events();
    EXPECT_TRUE(Find<QGroupBox>(d.get(), "FramObjTime")->isVisible());
    EXPECT_FALSE(Find<QGroupBox>(d.get(), "FramObjTime")->isEnabled());
    EXPECT_EQ(Find<QLabel>(d.get(), "lblObjTime")->text().toStdString(), "2000/1/1");
    EXPECT_FALSE(Find<QPushButton>(d.get(), "cmdCopy[2]")->isVisible());
    EXPECT_EQ(Find<QListWidget>(d.get(), "lstList")->count(), 3);  // 乙町 is named from 2001 only
    EXPECT_TRUE(Texts_Fit(d.get()));
}

// Long numbers in the default attribute tables are drawn whole: the table
// of every group, the values of the edited object and those of several
// objects widen their columns of values to the values.
TEST_F(Panel_Dialog_Test, LongNumbersInTheTablesAreShownWhole) {
    Add_DefAttr_Item(host.Map, 0, "人口密度", "人/km2");
    Add_DefAttr_Item(host.Map, 0, "種別", "CAT");
    // The values have 15 significant digits, and the one below adds a sign and an exponent, so
    // columns of a width meant for short numbers would cut them off.
    host.Map.Object_Data[0].DefAttr_Data = "240.081132075472\t市";
    host.Map.Object_Data[2].DefAttr_Data = "-1.23456789012345E+15\t村";
    Init_Object(host.Map.Edit_Object);
    host.Map.Edit_Object.Kind = 0;
    // The edited object gets the same values as object 0, so that one script with one expected
    // text serves all three windows.
    host.Map.Edit_Object.DefAttr_Data = host.Map.Object_Data[0].DefAttr_Data;
    const struct {
        const char* name;
        std::function<bool()> show;
    } windows[] = {{"frmMED_DefAttData", [&] { return Show_DefAttr_Data(host); }},
                   {"frmMED_ObjDefAttr", [&] { return Show_Object_DefAttr(host); }},
                   {"frmMED_MultiObjDefAttr", [&] {
                        return Show_Multi_Object_DefAttr(host, 0, {0, 2});
                    }}};
    for (const auto& w : windows) {
        // The window's name is added to each failure message, since the same checks run three
        // times.
        SCOPED_TRACE(w.name);
        // Set by the script and checked after the call: without it, a window that returned without
        // opening a dialog would skip all the checks and still pass.
        bool seen = false;
        runner.Then([&](QDialog& d) {
            auto* grid = In<nwGrid>(d, "nwGrid");
            grid->Layer(0);
            EXPECT_EQ(grid->GridData(0, 0, 0).toStdString(), "240.081132075472");
            EXPECT_TRUE(Numbers_Shown_Whole(*grid, 0));
            Picture(d, (std::string(w.name) + "_long_numbers").c_str());
            seen = true;
            Click(In<QPushButton>(d, "cmdCancel"));
        });
        w.show();
        EXPECT_TRUE(seen);
    }
}
