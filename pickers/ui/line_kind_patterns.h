// The line kind patterns window frmLpat "線種ラインパターン設定": every pattern
// of every line kind of the map with its caption and sample; a click edits
// one, OK writes them all back into the map's line kinds.
#pragma once

#include <vector>

#include "mapdata/map_ops.h"
#include "pickers/ui/picker_widgets.h"

class QPushButton;
class QScrollBar;
struct Map_Data;

class frmLpat : public Picker_Dialog {
    Q_OBJECT
public:
    explicit frmLpat(const Map_Data& map, QWidget* parent = nullptr);

    QWidget* picFrame;
    QWidget* picBack;
    std::vector<QLabel*> Label1;
    std::vector<Sample_Box*> picLp;
    QScrollBar* VScroll;
    QPushButton* Command1;
    QPushButton* Command2;

    std::vector<LinePattern_Entry> Entries;  // the window's own copies
};

// Lets the user restyle the line kinds of the map; true after OK, when every
// pattern was written back.
bool Show_LineKind_Patterns_Dialog(Map_Data& map, QWidget* owner = nullptr);
