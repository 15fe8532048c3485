// The compass dialog frmCPSSet ("方位の設定"): the mark of a compass, its
// four direction letters and their font, for the output map's compass
// (dir_f false: its angle stays the map's north) or the map's own compass
// (dir_f true: the mark's angle becomes the map's north).
#pragma once

#include <array>

#include "mapdata/map_data.h"
#include "pickers/ui/picker_widgets.h"

class frmCPSSet : public Picker_Dialog {
    Q_OBJECT
public:
    frmCPSSet(const Compass_Setting& compass, bool dir_f, QWidget* parent = nullptr);

    Sample_Box* picCompass = nullptr;
    std::array<QLineEdit*, 4> txtStr{};  // north, south, east, west (top to bottom)
    QPushButton* cmdfont = nullptr;
    QPushButton* cmdModeHelp = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

    Compass_Setting Work_Compass;
    bool Dir_f = false;

private:
    void picCompass_Click();
    void cmdFont_Click();
    Compass_Setting loaded_;
};

// Edits the compass; true (and the map's north angle set when dir_f) on OK.
bool Show_Compass_Dialog(QWidget* owner, Compass_Setting& compass, bool dir_f, Map_Data& map);
