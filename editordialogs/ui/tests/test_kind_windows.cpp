// The object group and line kind dialogs, their merges and the name replace
// driven offscreen from the map editor's menus.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "common/ui/dialog_runner.h"
#include "common/ui/placement.h"
#include "draw/ui/map_canvas.h"
#include "editordialogs/ui/tests/editor_dialog_fixture.h"
#include "editordialogs/ui/time_dialogs.h"
#include "editpanel/ui/map_editor_panel.h"
#include "styles/tests/stamped_presets.h"

namespace {

// Sends a real mouse click to the viewport, the widget that takes the mouse in an item view, so
// the dialog's own refusals run. The assertion keeps item(row) from being null, but a failure
// leaves this helper only, not the calling test.
void Click_Row(QListWidget* list, int row) {
    ASSERT_LT(row, list->count());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    Process_Events();
}

// Names instead of numbers, because reordering or merging renumbers the groups. Equal lists before
// and after show that each object followed its group to the new number.
std::vector<std::string> Object_Group_Names(const Map_Data& m) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < m.Current_Map_Info.Object_Num; ++i)
        out.push_back(m.ObjectKind_Data[size_t(m.Object_Data[size_t(i)].Kind)].Name);
    return out;
}

// One entry for each kind period of each line, so a line with two periods adds two names. Like the
// group names, the list survives a renumbering of the kinds.
std::vector<std::string> Line_Kind_Names(const Map_Data& m) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < m.Current_Map_Info.Line_Num; ++i)
        for (const LineKind_Time& t : m.Line_Data[size_t(i)].Kind) out.push_back(m.LineKind_Data[size_t(t.Kind)].Name);
    return out;
}

// The fixture with a second polygon group, so that two groups can merge.
Map_Data Kind_Map() {
    Map_Data m = Dialog_Map();
    Add_ObjectKind(m, "町域", Shape_Polygon, -1);  // 3
    // Puts an object in the new group, so that a merge of groups 0 and 3 has one to renumber.
    m.Object_Data[2].Kind = 3;
    return m;
}

}  // namespace

// Two passes through the same dialog. The first tries refused and accepted changes and cancels;
// the second repeats the reorder and the added group and confirms, and the map and the editor's
// panel are checked afterwards.
TEST_F(Editor_Dialog_Test, ObjectGroupSettingsFromTheMenu) {
    Open(Kind_Map());
    const std::vector<std::string> before = Object_Group_Names(map);
    // The whole map as bytes, so that a change left behind by Cancel shows up wherever it is.
    const std::string bytes = Map_Bytes(map);
    // Steps are queued before the menu call, because the call returns only after the dialog has
    // closed. Each opened dialog takes the next step.
    Scripted_Runner runner;
    // Refusals, changes, then Cancel: the map as it was.
    runner.Then([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "オブジェクトグループ設定");
        Click(In<QPushButton>(d, "cmdEraseObjectKind"));  // 市区町村 has objects
        Click(In<QRadioButton>(d, "optGroupType[1]"));
        // The refused type change has to leave the button unchecked, besides showing its message.
        EXPECT_FALSE(In<QRadioButton>(d, "optGroupType[1]")->isChecked());
        Click(In<QPushButton>(d, "cmdArrow[1]"));
        Click(In<QPushButton>(d, "cmdAdd"));
        Click(In<QPushButton>(d, "cmdCancel"));
    });
    Menu("mnuObjectkindUseLine");
    EXPECT_TRUE(Shown_Text(boxes, "選択したオブジェクトグループはまだ使用されているので、削除できません"));
    EXPECT_TRUE(Shown_Text(boxes, "選択したオブジェクトグループはまだ使用されているので、タイプを変更できません"));
    EXPECT_EQ(Map_Bytes(map), bytes);

    // Reordered, a group added and made aggregated, OK: every object in its group.
    runner.Then([&](QDialog& d) {
        auto* list = In<QListWidget>(d, "lstObjectKind");
        // Moves the first group, 市区町村, down one row: it becomes row 1 and 駅 becomes row 0.
        Click(In<QPushButton>(d, "cmdArrow[1]"));
        EXPECT_EQ(list->currentRow(), 1);
        EXPECT_EQ(list->item(0)->text().toStdString(), "駅");
        Click(In<QPushButton>(d, "cmdAdd"));
        // The four groups of the fixture fill rows 0 to 3, so the added one is row 4.
        EXPECT_EQ(list->item(4)->text().toStdString(), "新規1");
        // Type adds to the text already in the box, so 新規1 becomes 新規1広域, and the list follows.
        Type(In<QLineEdit>(d, "txtNewName"), QString::fromUtf8("広域"));
        EXPECT_EQ(list->item(4)->text().toStdString(), "新規1広域");
        // Accepted here, unlike in the first pass, since the new group has no objects yet.
        Click(In<QRadioButton>(d, "optGroupType[1]"));
        auto* use = In<QListWidget>(d, "lstUseObjectKind");
        EXPECT_TRUE(use->isVisible());
        Click_Row(use, 4);  // itself
        EXPECT_FALSE(use->item(4)->isSelected());
        Click_Row(use, 1);  // 市区町村
        EXPECT_TRUE(use->item(1)->isSelected());
        Picture(d, "frmMED_ObjectKind");
        Click(In<QPushButton>(d, "cmdOK"));
    });
    Menu("mnuObjectkindUseLine");
    EXPECT_TRUE(Shown_Text(boxes, "自分自身は選択できません。"));
    // 駅 and 市区町村 have swapped numbers, so equal names mean that the objects were renumbered with
    // them.
    EXPECT_EQ(Object_Group_Names(map), before);
    ASSERT_EQ(map.Current_Map_Info.ObjectKind_Num, 5);
    EXPECT_EQ(map.ObjectKind_Data[0].Name, "駅");
    EXPECT_EQ(map.ObjectKind_Data[4].Type, ObjGroup_Aggregated);
    // The editor's own group list has to show the new order too, not just the map.
    EXPECT_EQ(w->Panel()->cboObjKind->itemText(0).toStdString(), "駅");
    EXPECT_TRUE(w->cmdN_A->isVisibleTo(w.get()));
}

// Cancel has to leave the map byte for byte as it was. The second pass reorders, adds two kinds of
// the same name, is refused, renames one and links it to a group before OK is accepted.
TEST_F(Editor_Dialog_Test, LineKindSettingsFromTheMenu) {
    Open(Kind_Map());
    const std::vector<std::string> before = Line_Kind_Names(map);
    const std::string bytes = Map_Bytes(map);
    Scripted_Runner runner;
    runner.Then([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "線種設定");
        Click(In<QPushButton>(d, "cmdEraseLineKind"));  // 境界 is used
        Click(In<QPushButton>(d, "cmdArrowLK[1]"));
        Click(In<QPushButton>(d, "cmdAdd"));
        Click(In<QPushButton>(d, "cmdCancel"));
    });
    Menu("mnuLinePat");
    EXPECT_TRUE(Shown_Text(boxes, "選択した線種は3箇所で使用されているので、削除できません"));
    EXPECT_EQ(Map_Bytes(map), bytes);

    runner.Then([&](QDialog& d) {
        auto* list = In<QListWidget>(d, "lstLineKind");
        Click(In<QPushButton>(d, "cmdArrowLK[1]"));
        // 境界 moved from row 0 to row 1, which puts 県境 first; the panel is checked for that at the
        // end.
        EXPECT_EQ(list->item(1)->text().toStdString(), "境界");
        Click(In<QPushButton>(d, "cmdAdd"));
        Click(In<QPushButton>(d, "cmdAdd"));
        Click(In<QPushButton>(d, "cmdOK"));  // two of "新規"
        // Still visible, so the duplicate name stopped OK from closing the dialog.
        EXPECT_TRUE(d.isVisible());
        // The kind added last is the current one, and typing turns its name 新規 into 新規道. The names
        // now differ and the next OK passes.
        Type(In<QLineEdit>(d, "txtNewName"), QString::fromUtf8("道"));
        // Linked to a group: the pattern list shows it.
        In<QRadioButton>(d, "optType[1]")->click();
        // Queued from inside a running step, because the next click opens a second dialog that
        // needs a step of its own.
        runner.Then([](QDialog& pick) { Click(Find<QPushButton>(&pick, "cmdOK")); });
        Click(In<QPushButton>(d, "cmdObjGAdd"));
        auto* links = In<QListWidget>(d, "lstObjG");
        ASSERT_EQ(links->count(), 1);
        // The group dialog was confirmed without choosing anything, so the entry it had preset is
        // the one that got linked.
        EXPECT_EQ(links->item(0)->text().toStdString(), "1:市区町村");
        Picture(d, "frmMED_LineKind");
        Click(In<QPushButton>(d, "cmdOK"));
    });
    Menu("mnuLinePat");
    EXPECT_TRUE(Shown_Text(boxes, "同じ線種名が存在しています。"));
    EXPECT_EQ(Line_Kind_Names(map), before);
    // Three kinds of the fixture and the two added ones.
    ASSERT_EQ(map.Current_Map_Info.LineKind_Num, 5);
    EXPECT_EQ(map.LineKind_Data[4].Name, "新規道");
    // With one group linked, the kind holds two patterns.
    EXPECT_EQ(map.LineKind_Data[4].Pattern_Num, 2);
    EXPECT_EQ(w->Panel()->cboLineKind->itemText(0).toStdString(), "県境");
}

// The first dialog collects refusals and is cancelled. The second merges two polygon groups, and
// the same menu command then opens the group settings as a third dialog.
TEST_F(Editor_Dialog_Test, MergingGroupsThenTheirSettings) {
    Open(Kind_Map());
    Scripted_Runner runner;
    // Refusals first: no name, one entry, different shapes; the map stays.
    const std::string bytes = Map_Bytes(map);
    runner.Then([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "オブジェクトグループ統合");
        auto* name = In<QLineEdit>(d, "txtNewName");
        Click_Row(In<QListWidget>(d, "lstBase"), 0);
        // Choosing an entry proposes its name, so the first OK fails for having a single entry and
        // not for lack of a name.
        EXPECT_EQ(name->text().toStdString(), "市区町村");
        Click(In<QPushButton>(d, "cmdOK"));
        // Adds a second entry to the first; 市区町村 and 駅 have different shapes.
        Click_Row(In<QListWidget>(d, "lstBase"), 1);
        Click(In<QPushButton>(d, "cmdOK"));
        // The two different shapes are still selected, yet the expected message is about the name,
        // so the name is checked before the shapes.
        name->clear();
        Click(In<QPushButton>(d, "cmdOK"));
        Click(In<QPushButton>(d, "cmdCancel"));
    });
    Menu("mnuObjKindCombine");
    // Compared as a whole list, so the order counts and an extra message would fail as well.
    EXPECT_EQ(boxes.Box->Texts(), (std::vector<std::string>{"二つ以上選択してください。",
                                                            "異なる形状のオブジェクトグループが選択されています。",
                                                            "統合後の名称を設定してください。"}));
    EXPECT_EQ(Map_Bytes(map), bytes);

    // Yes confirms the merge and OK closes the notice that follows it. Assigning the list also
    // throws away replies left from before.
    boxes.Box->Answers = {Box_Answer::Yes, Box_Answer::OK};
    runner.Then([&](QDialog& d) {
        auto* list = In<QListWidget>(d, "lstBase");
        Click_Row(list, 0);
        // 市区町村 and 町域, the two polygon groups.
        Click_Row(list, 3);
        Picture(d, "frmMED_ObjectKindCombine");
        Click(In<QPushButton>(d, "cmdOK"));
    });
    runner.Then([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "オブジェクトグループ設定");
        Click(In<QPushButton>(d, "cmdOK"));
    });
    Menu("mnuObjKindCombine");
    // The cancelled dialog, the merge and the settings opened after it.
    EXPECT_EQ(runner.Shown(), 3);
    EXPECT_TRUE(Shown_Text(boxes, "2つを統合します。\r\nよろしいですか。"));
    EXPECT_TRUE(Shown_Text(boxes, "新しいオブジェクトグループの詳細を設定してください。"));
    // Four groups less the two merged plus the result make three. The result takes number 0, so
    // object 2 goes from 3 to 0, while object 3 is in group 1.
    ASSERT_EQ(map.Current_Map_Info.ObjectKind_Num, 3);
    EXPECT_EQ(map.Object_Data[2].Kind, 0);
    EXPECT_EQ(map.Object_Data[3].Kind, 1);
}

// Selects by button and by click, both of which must leave the mesh kind out, then merges the
// remaining two kinds of the fixture and checks the renumbering.
TEST_F(Editor_Dialog_Test, MergingLineKinds) {
    Open(Kind_Map());
    Scripted_Runner runner;
    boxes.Box->Answers = {Box_Answer::Yes};
    runner.Then([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "線種統合");
        auto* list = In<QListWidget>(d, "lstBase");
        // "すべて選択" leaves out what a click would refuse.
        Click(In<QPushButton>(d, "cmdAllSelect"));
        EXPECT_TRUE(list->item(0)->isSelected());
        EXPECT_FALSE(list->item(2)->isSelected());
        Click(In<QPushButton>(d, "cmdAllNonSelect"));
        Click_Row(list, 2);  // the mesh kind is refused
        EXPECT_FALSE(list->item(2)->isSelected());
        Click_Row(list, 1);
        Click_Row(list, 0);
        // The name still comes from the refused click on the mesh kind; the later clicks on rows 1
        // and 0 did not replace it.
        EXPECT_EQ(In<QLineEdit>(d, "txtNewName")->text().toStdString(), "メッシュ");
        // setText replaces the proposed name, where Type would add to it.
        In<QLineEdit>(d, "txtNewName")->setText(QString::fromUtf8("境界線"));
        Picture(d, "frmMED_LineKindCombine");
        Click(In<QPushButton>(d, "cmdOK"));
    });
    Menu("mnuLineKindCombine");
    EXPECT_TRUE(Shown_Text(boxes, "メッシュラインは結合できません。"));
    // Three kinds less the two merged plus the result. The merged kind is 0, and the mesh kind
    // goes from 2 to 1.
    ASSERT_EQ(map.Current_Map_Info.LineKind_Num, 2);
    EXPECT_EQ(map.LineKind_Data[0].Name, "境界線");
    EXPECT_EQ(map.Line_Data[3].Kind[0].Kind, 0);  // was 県境
    EXPECT_EQ(map.Line_Data[4].Kind[0].Kind, 1);  // the mesh kind moved down
    EXPECT_EQ(w->Panel()->cboLineKind->count(), 2);
}

// A line kind added in the settings and the kind several kinds merge into
// start from the default line of the presets the editor was opened with.
TEST_F(Editor_Dialog_Test, NewAndMergedLineKindsTakeTheEditorsPresets) {
    const Style_Presets stamped = Stamped_Style_Presets();
    // Has to be set before Open, which hands these presets to the editor.
    styles = &stamped;
    Open(Kind_Map());
    // Also the number the next added kind will get, since kinds count from 0.
    const int32_t kinds = map.Current_Map_Info.LineKind_Num;
    Scripted_Runner runner;
    runner.Then([&](QDialog& d) {
        Click(In<QPushButton>(d, "cmdAdd"));
        Click(In<QPushButton>(d, "cmdOK"));
    });
    Menu("mnuLinePat");
    ASSERT_EQ(map.Current_Map_Info.LineKind_Num, kinds + 1);
    // The miter limit serves as a marker: it holds the stamp when the pattern was copied from the
    // presets' default line.
    EXPECT_EQ(map.LineKind_Data[size_t(kinds)].Pattern[0].Edge.Miter_Limit, Stamp_Default_Line);
    // The kinds read from the file carry no stamp, so the marker on the new kind can only have
    // come from the presets.
    for (int32_t k = 0; k < kinds; ++k) EXPECT_FALSE(Has_Line_Stamp(map.LineKind_Data[size_t(k)].Pattern[0])) << k;

    boxes.Box->Answers = {Box_Answer::Yes};
    // "すべて選択" proposes no kind's pattern: the merge keeps the default.
    runner.Then([&](QDialog& d) {
        Click(In<QPushButton>(d, "cmdAllSelect"));
        In<QLineEdit>(d, "txtNewName")->setText(QString::fromUtf8("境界線"));
        Click(In<QPushButton>(d, "cmdOK"));
    });
    Menu("mnuLineKindCombine");
    ASSERT_LT(map.Current_Map_Info.LineKind_Num, kinds + 1);
    // An assertion, so that the pattern below is known to be that of the merged kind.
    ASSERT_EQ(map.LineKind_Data[0].Name, "境界線");
    EXPECT_EQ(map.LineKind_Data[0].Pattern[0].Edge.Miter_Limit, Stamp_Default_Line);
}

// Walks through search, a single replacement and replacement of all hits. The replacements reach
// the map at once: the dialog is left with Cancel, and the new names are still there.
TEST_F(Editor_Dialog_Test, ReplacingObjectNames) {
    Open(Kind_Map());
    Scripted_Runner runner;
    runner.Then([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "オブジェクト名の置換");
        Click(In<QPushButton>(d, "cmeNext"));  // empty text
        Type(In<QLineEdit>(d, "txtSearchStrings"), QString::fromUtf8("町"));
        Click(In<QPushButton>(d, "cmeNext"));
        auto* hits = In<QListWidget>(d, "lstObject");
        // 甲町 and 乙町 contain the text; 丙村 does not.
        ASSERT_EQ(hits->count(), 2);
        // No row is selected yet, so this only brings the message asking for one.
        Click(In<QPushButton>(d, "cmdReplace"));  // nothing chosen
        Type(In<QLineEdit>(d, "txtReplaceStrings"), QString::fromUtf8("市"));
        Click_Row(hits, 0);
        Click(In<QPushButton>(d, "cmdReplace"));
        // The search runs again after the replacement: 甲町 has become 甲市 and drops out, which
        // leaves 乙町 as row 0.
        ASSERT_EQ(hits->count(), 1);  // searched again
        EXPECT_EQ(hits->item(0)->text().toStdString(), "乙町");
        Picture(d, "frmReplaceObjectName");
        Click(In<QPushButton>(d, "cmdReplaceAll"));
        EXPECT_EQ(hits->count(), 0);
        Click(In<QPushButton>(d, "cmdCancel"));
    });
    Menu("mnuReplaceObjectName");
    // One message per refused or finished action, in the order of the clicks; the two successful
    // searches show none.
    EXPECT_EQ(boxes.Box->Texts(), (std::vector<std::string>{"検索文字列を入力してください。",
                                                            "置換するオブジェクト名を選択してください。",
                                                            "選択したオブジェクト名を置換しました。",
                                                            "すべての文字を置換しました。"}));
    EXPECT_EQ(map.Object_Data[0].Names[0].Name1, "甲市");
    EXPECT_EQ(map.Object_Data[1].Names[0].Name1, "乙市");
    EXPECT_EQ(map.Object_Data[2].Names[0].Name1, "丙村");
}

// ---- the multi-object page, reached by selecting through the editor ------------------

TEST_F(Editor_Dialog_Test, MultiObjectPageFromTheEditorsSelection) {
    Open(Dialog_Map());
    frmMapEditorPanel* panel = w->Panel();
    // The selection is called through a hook on the window; the test stops here if the editor has
    // not set it.
    ASSERT_TRUE(w->Multi_Object_Select);
    w->Multi_Object_Select({0, 1});
    Process_Events();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(w->Editor_State().Mouse_Mode, Mode_Multi_Object);
    EXPECT_EQ(panel->lblNum2->text().toStdString(), "2");
    // The tests pick commands by row, so a change in their order or number breaks them. Here row 2
    // combines and row 6 deletes; further down, 0 searches, 1 selects all, 3 sets boundaries, 9
    // makes a mesh, 10 changes line kinds and 11 sets an aggregated object.
    ASSERT_EQ(panel->lstMultiObjectCommand->count(), 14);
    EXPECT_TRUE(panel->cmdMultiObjectExe->isEnabled());
    Picture(*panel, "frmMapEditorPanel_multi");

    // A No leaves the map as it was and the page open.
    const std::string bytes = Map_Bytes(map);
    boxes.Box->Answers = {Box_Answer::No};
    panel->lstMultiObjectCommand->setCurrentRow(6);
    Click(panel->cmdMultiObjectExe);
    EXPECT_EQ(Map_Bytes(map), bytes);
    EXPECT_TRUE(panel->isVisible());

    // Combining: the object page with the outline of both squares.
    boxes.Box->Answers = {Box_Answer::Yes};
    panel->lstMultiObjectCommand->setCurrentRow(2);
    Click(panel->cmdMultiObjectExe);
    EXPECT_EQ(w->Editor_State().Mouse_Mode, Mode_Edit_Object);
    std::vector<int32_t> lines;
    // The combined outline waits in Edit_Object, apart from the registered objects, so the map's
    // bytes below are still equal.
    for (const Object_Element& e : map.Edit_Object.Element) lines.push_back(e.Number);
    EXPECT_EQ(lines, (std::vector<int32_t>{0, 2, 3}));  // the shared line 1 is gone
    EXPECT_EQ(Map_Bytes(map), bytes) << "the combined object is not registered yet";
    // Leaves the object page, so that the next selection starts from an idle editor with both
    // squares intact.
    Click(panel->cmdObjectCancel);
    EXPECT_EQ(w->Editor_State().Mouse_Mode, Mode_Idle);

    // Deleting both: the page ends and the editor is free again.
    w->Multi_Object_Select({0, 1});
    boxes.Box->Answers = {Box_Answer::Yes};
    panel->lstMultiObjectCommand->setCurrentRow(6);
    Click(panel->cmdMultiObjectExe);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(w->Editor_State().Mouse_Mode, Mode_Idle);
    // Four objects less two. 丙村, formerly object 2, moves up to 0.
    ASSERT_EQ(map.Current_Map_Info.Object_Num, 2);
    EXPECT_EQ(map.Object_Data[0].Names[0].Name1, "丙村");
    EXPECT_TRUE(Shown_Text(boxes, "指定したオブジェクトを削除しました。"));
    EXPECT_TRUE(w->Menu_Item("mnuReplaceObjectName")->isEnabled());
}

namespace {

// What a progress label read each time it was hidden.
struct Progress_Watch : QObject {
    QLabel* Caption;
    QProgressBar* Bar;
    std::vector<std::string> Seen;
    // Installs itself as the filter of the caption; Qt removes a filter when its object is
    // destroyed, so no clean-up is needed.
    Progress_Watch(QLabel* caption, QProgressBar* bar) : Caption(caption), Bar(bar) { caption->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        // The command runs to its end inside the click, so the label is hidden again before the
        // test can look. At the hide event the caption and the bar still hold their last values.
        if (e->type() == QEvent::Hide)
            Seen.push_back(Caption->text().toStdString() + " " + std::to_string(Bar->value()) + "/" +
                           std::to_string(Bar->maximum()));
        // False lets the event go on to the label; true would swallow it.
        return false;
    }
};

}  // namespace

TEST_F(Editor_Dialog_Test, AutomaticBoundaryShowsItsProgress) {
    Open(Dialog_Map());
    frmMapEditorPanel* panel = w->Panel();
    w->Multi_Object_Select({0, 1});
    Process_Events();
    ASSERT_EQ(w->Editor_State().Mouse_Mode, Mode_Multi_Object);
    EXPECT_TRUE(panel->ProgressLabel_Caption->isHidden());
    // A picture of the page with its progress label at half way.
    panel->Multi().Progress->Set_Visible(true);
    panel->Multi().Progress->Start("境界線設定中", 2);
    panel->Multi().Progress->Set_Value(1);
    Picture(*panel, "frmMapEditorPanel_boundary_progress");
    panel->Multi().Progress->Set_Visible(false);
    // Installed after the trial run above was hidden. Otherwise the first entry in Seen would be
    // that run's 1/2.
    Progress_Watch watch(panel->ProgressLabel_Caption, panel->ProgressLabel_Bar);
    boxes.Box->Answers = {Box_Answer::Yes};
    panel->lstMultiObjectCommand->setCurrentRow(3);
    Click(panel->cmdMultiObjectExe);
    EXPECT_TRUE(Shown_Text(boxes, "選択したオブジェクトの境界線を自動で設定します。"));
    // Shown with its caption and one step per selected object, then hidden.
    ASSERT_FALSE(watch.Seen.empty());
    // Two objects are selected, so the bar counts to 2 and has reached it when the label is
    // hidden.
    EXPECT_EQ(watch.Seen[0], "境界線設定中 2/2");
    EXPECT_TRUE(panel->ProgressLabel_Caption->isHidden());
    EXPECT_EQ(w->Editor_State().Mouse_Mode, Mode_Idle);
}

// Confirms the dialog without changing a row; the message still appears and the page closes. Then
// a new selection is left with the end button.
TEST_F(Editor_Dialog_Test, MultiObjectLineKindChangeOpensItsDialog) {
    Open(Dialog_Map());
    frmMapEditorPanel* panel = w->Panel();
    w->Multi_Object_Select({0, 1});
    Scripted_Runner runner;
    runner.Then([&](QDialog& d) { Click(In<QPushButton>(d, "cmdOk")); });
    panel->lstMultiObjectCommand->setCurrentRow(10);
    Click(panel->cmdMultiObjectExe);
    EXPECT_EQ(runner.Shown(), 1);
    EXPECT_TRUE(Shown_Text(boxes, "線種を変更しました"));
    EXPECT_FALSE(panel->isVisible());
    // The end button leaves the page without touching the map.
    w->Multi_Object_Select({2});
    const std::string bytes = Map_Bytes(map);
    Click(panel->cmdMultiObjectEnd);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(Map_Bytes(map), bytes);
    EXPECT_EQ(w->Editor_State().Mouse_Mode, Mode_Idle);
}

// ---- point objects placed by two points -----------------------------------------

TEST_F(Editor_Dialog_Test, PointCaptureFromTheMenuAndTwoClicks) {
    Open(Dialog_Map());
    frmMapEditorPanel* panel = w->Panel();
    // Written to Qt's own clipboard, not to the fixture's scripted one. The rows hold name, X and
    // Y separated by tabs.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("甲\t0\t0\r\n乙\t10\t10\r\n丙\t5\t5\r\n"));
    // Cleared so that the comparison below sees the messages of this command alone.
    boxes.Box->Requests.clear();
    Menu("mnuGetPointObject_TwoPoints");
    ASSERT_EQ(w->Editor_State().Mouse_Mode, Mode_Place_Two_Points);
    // The command says first what it takes from the clipboard.
    ASSERT_EQ(boxes.Box->Texts(), std::vector<std::string>{"クリップボードに貼り付けてある、オブジェクト名、Ｘ座標、Ｙ座標のデータを取り込みます。"});
    EXPECT_EQ(boxes.Box->Requests[0].Icon, Box_Icon::None);
    ASSERT_TRUE(panel->isVisible());
    ASSERT_EQ(panel->lstPointObject->count(), 3);
    EXPECT_EQ(panel->lstPointObject->item(2)->text().toStdString(), "丙 (5,5)");
    EXPECT_EQ(panel->cboPointObjectKind->currentText().toStdString(), "点オブジェクト");
    // Clicks on the map place the chosen rows.
    const QPoint pa(200, 300), pb(400, 150);
    // The selected row decides which object the next click on the map places, so a row is chosen
    // before each click.
    panel->lstPointObject->setCurrentRow(0);
    QTest::mouseClick(w->Canvas(), Qt::LeftButton, {}, pa);
    panel->lstPointObject->setCurrentRow(1);
    QTest::mouseClick(w->Canvas(), Qt::LeftButton, {}, pb);
    Process_Events();
    // The expected positions come from the same canvas points, so the test does not depend on the
    // scale at which the map is shown.
    const Point_Data a = w->Canvas()->To_Map(pa), b = w->Canvas()->To_Map(pb);
    ASSERT_EQ(panel->Capture().Ref[1].Index, 1);
    EXPECT_FLOAT_EQ(panel->Capture().Ref[0].X, a.X);
    Picture(*panel, "frmMapEditorPanel_points");
    Picture(*w, "frmMapEditor_points");
    const int32_t objects = map.Current_Map_Info.Object_Num;
    boxes.Box->Answers = {Box_Answer::Yes};
    Click(panel->cmdPointObjectGet);
    EXPECT_TRUE(Shown_Text(boxes, "｢点オブジェクト｣を新しいオブジェクトグループとして登録しますか？"));
    // All three objects are created, though only two were clicked.
    ASSERT_EQ(map.Current_Map_Info.Object_Num, objects + 3);
    // 丙 is the third row, at (5,5), halfway between 甲 at (0,0) and 乙 at (10,10). Its map position
    // therefore has to be the middle of the two clicked points.
    const CenterPoint_Time& mid = map.Object_Data[size_t(objects + 2)].Center[0];
    EXPECT_NEAR(mid.X, (a.X + b.X) / 2, 1e-3);
    EXPECT_NEAR(mid.Y, (a.Y + b.Y) / 2, 1e-3);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(w->Editor_State().Mouse_Mode, Mode_Idle);
    // The confirmed new group has to appear in the panel's list as well.
    EXPECT_EQ(panel->cboObjKind->count(), map.Current_Map_Info.ObjectKind_Num);

    // Cancel adds nothing.
    Menu("mnuGetPointObject_TwoPoints");
    // Taken after the command has opened its page, so the comparison covers what the cancel button
    // does.
    const std::string bytes = Map_Bytes(map);
    Click(panel->cmdPointObjectCancel);
    EXPECT_EQ(Map_Bytes(map), bytes);
    EXPECT_EQ(w->Editor_State().Mouse_Mode, Mode_Idle);
}

// Object 0 is selected from the start and is among the hits chosen, yet it appears once in the
// result: {0} with rows 0 and 2 gives {0, 2}.
TEST_F(Editor_Dialog_Test, MultiObjectSearchAddsToTheSelection) {
    Open(Dialog_Map());
    frmMapEditorPanel* panel = w->Panel();
    w->Multi_Object_Select({0});
    Scripted_Runner runner;
    runner.Then([&](QDialog& d) {
        EXPECT_EQ(d.objectName(), "frmSearch_Object");
        Click(In<QPushButton>(d, "cmdSearch"));
        auto* list = In<QListWidget>(d, "lstList");
        // Keeps item(2) below from being null.
        ASSERT_GE(list->count(), 3);
        list->item(0)->setSelected(true);
        list->item(2)->setSelected(true);
        Click(In<QPushButton>(d, "cmdOK"));
    });
    panel->lstMultiObjectCommand->setCurrentRow(0);
    Click(panel->cmdMultiObjectExe);
    EXPECT_EQ(runner.Shown(), 1);
    EXPECT_EQ(panel->Multi().Selected(), (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(panel->lblNum2->text().toStdString(), "2");
    // Select all takes the normal objects that are edit targets.
    panel->lstMultiObjectCommand->setCurrentRow(1);
    Click(panel->cmdMultiObjectExe);
    EXPECT_EQ(panel->Multi().Selected(), (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(panel->lblNum2->text().toStdString(), "4");
}

TEST_F(Editor_Dialog_Test, MultiObjectMeshOpensTheMeshMaker) {
    Open(Dialog_Map());
    frmMapEditorPanel* panel = w->Panel();
    w->Multi_Object_Select({0, 1});
    const std::string bytes = Map_Bytes(map);
    Scripted_Runner runner;
    runner.Then([&](QDialog& d) {
        EXPECT_EQ(d.objectName(), "frmMED_MakeMesh");
        Click(In<QPushButton>(d, "cmdCancel"));
    });
    // Row 9 is the mesh command. Unlike the finished commands, a cancelled one keeps the page open
    // with its selection.
    panel->lstMultiObjectCommand->setCurrentRow(9);
    Click(panel->cmdMultiObjectExe);
    EXPECT_EQ(runner.Shown(), 1);
    // Cancelled: the map, the page and the selection stay.
    EXPECT_EQ(Map_Bytes(map), bytes);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->Multi().Selected(), (std::vector<int32_t>{0, 1}));
}

// Line kinds and groups chosen with the keys or by dragging are stored, and
// refused, as a click stores and refuses them.
TEST_F(Editor_Dialog_Test, KindListsTakeEveryWayOfChoosing) {
    // Each gesture starts on a freshly opened map, so choices stored in one round cannot help the
    // next. Open also clears the recorded messages, so a refusal found below belongs to its own
    // round.
    for (const List_Gesture how : All_List_Gestures) {
        SCOPED_TRACE(Gesture_Name(how));
        Open(Kind_Map());
        Scripted_Runner runner;
        // 町域's line kinds.
        std::vector<bool> shown;
        runner.Then([&](QDialog& d) {
            In<QListWidget>(d, "lstObjectKind")->setCurrentRow(3);
            // Empties the selection first, so what is shown afterwards comes from the gesture
            // alone.
            Click(In<QPushButton>(d, "cmdAllClear"));
            auto* use = In<QListWidget>(d, "lstUseLineKind");
            Choose_Entries(use, 0, 1, how);
            // Copied while the dialog is open; the list is gone once the menu call returns.
            shown = Get_List_Selected(use);
            Click(In<QPushButton>(d, "cmdOK"));
        });
        Menu("mnuObjectkindUseLine");
        EXPECT_EQ(shown, (std::vector<bool>{true, true, false}));
        std::vector<bool> stored = map.ObjectKind_Data[3].Use_LineKind;
        // The stored flags may be of another length than the list, so both are brought to three
        // entries before comparing.
        stored.resize(3, false);
        EXPECT_EQ(stored, shown);

        // 地域 (aggregated) may not take itself.
        runner.Then([&](QDialog& d) {
            In<QListWidget>(d, "lstObjectKind")->setCurrentRow(2);
            auto* use = In<QListWidget>(d, "lstUseObjectKind");
            // The gesture runs over entries 2 and 3, and 2 is the group itself. Entry 3 is taken
            // and 2 refused, while entry 0 stays selected from before.
            Choose_Entries(use, 2, 3, how);
            shown = Get_List_Selected(use);
            Click(In<QPushButton>(d, "cmdOK"));
        });
        Menu("mnuObjectkindUseLine");
        EXPECT_TRUE(Shown_Text(boxes, "自分自身は選択できません。"));
        EXPECT_EQ(shown, (std::vector<bool>{true, false, false, true}));
        stored = map.ObjectKind_Data[2].Use_ObjGroup;
        stored.resize(4, false);
        EXPECT_EQ(stored, shown);

        // The mesh kind cannot be merged.
        runner.Then([&](QDialog& d) {
            auto* list = In<QListWidget>(d, "lstBase");
            // Runs over the mergeable kind 1 and the mesh kind 2; the refusal of one must not undo
            // the choice of the other.
            Choose_Entries(list, 1, 2, how);
            shown = Get_List_Selected(list);
        });
        Menu("mnuLineKindCombine");
        EXPECT_TRUE(Shown_Text(boxes, "メッシュラインは結合できません。"));
        EXPECT_EQ(shown, (std::vector<bool>{false, true, false}));
    }
}

// 選択 of the aggregated object dialog searches by name with the editor's
// object search, among the aggregated objects of the candidate groups only.
TEST_F(Editor_Dialog_Test, AggregatedObjectChosenWithTheObjectSearch) {
    Map_Data m = Dialog_Map();
    // Group 2, 地域, is the aggregated group of the fixture. Two objects are added so that the
    // search has something to tell apart.
    Add_Test_Object(m, 2, "北部", {0, 1});  // 4
    Add_Test_Object(m, 2, "南部", {1});     // 5
    Open(m);
    frmMapEditorPanel* panel = w->Panel();
    w->Multi_Object_Select({0, 1});
    Scripted_Runner runner;
    runner.Then([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "集成オブジェクトに設定");
        // Queued within the outer step, just before the click that opens the search on top of this
        // dialog.
        runner.Then([&](QDialog& s) {
            EXPECT_EQ(s.objectName(), "frmSearch_Object");
            EXPECT_TRUE(In<QRadioButton>(s, "optGroupType[1]")->isChecked());
            // The type is fixed to aggregated for this search: the other choice is disabled, and
            // of the three groups only 地域 is selected.
            EXPECT_FALSE(In<QRadioButton>(s, "optGroupType[0]")->isEnabled());
            EXPECT_EQ(Get_List_Selected(In<QListWidget>(s, "lstObjectKind")), (std::vector<bool>{false, false, true}));
            // Matches 南部 but not 北部. With a single hit the search closes by itself, so the step
            // needs no click on OK.
            Type(In<QLineEdit>(s, "txtName"), QString::fromUtf8("南"));
            Click(In<QPushButton>(s, "cmdSearch"));  // one hit: taken at once
        });
        Click(In<QPushButton>(d, "cmdObjSelect"));
        EXPECT_EQ(In<QLabel>(d, "lblObjName")->text().toStdString(), "南部");
        Picture(d, "frmMED_AggrObjSet_searched");
        Click(In<QPushButton>(d, "cmdCancel"));
    });
    panel->lstMultiObjectCommand->setCurrentRow(11);
    Click(panel->cmdMultiObjectExe);
    EXPECT_EQ(runner.Shown(), 2);

    // The next name search of the editor has every group again.
    runner.Then([&](QDialog& s) {
        // The restriction held for that one search and must not carry over to the search opened
        // from the menu.
        EXPECT_EQ(Get_List_Selected(In<QListWidget>(s, "lstObjectKind")), (std::vector<bool>{true, true, true}));
        EXPECT_TRUE(In<QRadioButton>(s, "optGroupType[0]")->isEnabled());
        Click(In<QPushButton>(s, "Command2"));
    });
    Menu("mnuSearch_Object");
    EXPECT_EQ(runner.Shown(), 3);
}

// The editor's own settings dialogs (groups, line kinds, their merges, the
// name replace, the time-space combine and the time-series view) open where
// the system puts them over the editor, not at the mouse cursor as other
// dialogs do.
TEST_F(Editor_Dialog_Test, EditorSettingsDialogsAreNotMovedToTheCursor) {
    Open(Kind_Map());
    // A known position, against which At_The_Cursor can tell a moved dialog from one left alone.
    QCursor::setPos(QPoint(620, 410));
    Scripted_Runner runner;
    std::vector<std::string> moved;
    // Notes the dialogs found at the cursor and rejects each one, so that the call that opened it
    // returns and the next can follow.
    auto look = [&](QDialog& d) {
        if (At_The_Cursor(&d)) moved.push_back(d.objectName().toStdString());
        d.reject();
    };
    for (const char* item :
         {"mnuObjectkindUseLine", "mnuLinePat", "mnuObjKindCombine", "mnuLineKindCombine", "mnuReplaceObjectName"}) {
        runner.Then(look);
        Menu(item);
    }
    runner.Then(look);
    // The last two dialogs are opened by direct calls instead of menu items; the choice is not
    // looked at, since the dialog is rejected.
    Time_Combine_Choice choice;
    Show_Time_Object_Combine(*w, {0, 1}, choice);
    runner.Then(look);
    Show_Object_Time_Series(map, 0, w.get());
    // Five menu items and two direct calls. Without this count the test would also pass if no
    // dialog had opened.
    EXPECT_EQ(runner.Shown(), 7);
    EXPECT_TRUE(moved.empty()) << moved.size() << " moved, the first " << (moved.empty() ? "" : moved[0]);
}
