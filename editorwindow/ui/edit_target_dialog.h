// The edit-target dialog frmLEdit ("編集対象の選択"): which lines (by line
// kind, node ends, number of using objects) and which objects (by group,
// shape and, in time-space mode, the date they are valid at) the editor
// edits, and whether normal or aggregated objects are edited.
#pragma once

#include <QDialog>
#include <array>

#include "editor/editor_state.h"
#include "mapdata/map_data.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

class frmLEdit : public QDialog {
public:
    // Loaded from the map's kinds and groups and the editor's settings;
    // `page` 0 shows the line page, 1 the object page.
    frmLEdit(Map_Data& map, Map_Editor_State& state, int page, QWidget* parent = nullptr);

    QTabWidget* SSTab1;
    QListWidget* lstLineKind;
    QListWidget* lstObjectKind;
    std::array<QPushButton*, 2> cmdAllSelect{};
    std::array<QPushButton*, 2> cmdSelectClear{};
    std::array<QCheckBox*, 4> chkUsedNum{};
    std::array<QCheckBox*, 4> chkConnect{};
    std::array<QCheckBox*, 3> chkShape{};
    QGroupBox* FramObjTime;
    QCheckBox* chkObjectTime;
    QCheckBox* chkLineTime;
    QPushButton* cmdObjTimeSet;
    QLabel* lblObjTime;
    std::array<QRadioButton*, 2> optGroupType{};
    QPushButton* Command1;
    QPushButton* Command2;

private:
    void chkObjectTime_Click();
    void cmdObjTimeSet_Click();
    void Command1_Click();
    void Show_Date();

    Map_Data& map_;
    Map_Editor_State& state_;
};

// Opens the dialog modally; true after OK, when the choices are written
// into the line kinds, the groups and the edit-target settings (the date is
// written at once by its own controls, also when the dialog is cancelled).
bool Show_Edit_Targets(Map_Data& map, Map_Editor_State& state, int page, QWidget* parent);
