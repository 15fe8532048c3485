// The dialog frmSynbolLocSet: the symbol or the label position of every row
// of the current layer set from one or two numeric data items holding the
// horizontal and the vertical coordinate (longitude and latitude on
// latitude/longitude maps).  Its Tag names the point it sets and begins its
// closing message.
#pragma once

#include <array>
#include <string>

#include "attrdata/attribute_data.h"
#include "draw/draw_context.h"
#include "mapdata/map_data.h"
#include "pickers/ui/picker_widgets.h"

class QComboBox;
class frmPrint;

// What the dialog changes: the data and the map, the view the output window
// draws with, and the output window whose canvas the view is fitted to and
// whose 3-D settings window follows (may be null).
struct Symbol_Location_Target {
    Attribute_Data* Attr = nullptr;
    Map_Data* Map = nullptr;
    Draw_Context* Context = nullptr;
    int16_t Dummy_Extent_Flag = 0;  // -1: dummy objects count in the map extent
    frmPrint* Output = nullptr;
};

class frmSynbolLocSet : public Picker_Dialog {
    Q_OBJECT
public:
    frmSynbolLocSet(const Symbol_Location_Target& target, QWidget* parent = nullptr);

    std::array<QLabel*, 2> lblMoji{};
    QComboBox* cboSymbolX = nullptr;
    QComboBox* cboSymbolY = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QString Tag;

private:
    void cboSymbol_Click(QComboBox* combo);
    void Command1_Click();
    Symbol_Location_Target target_;
};

// Opens the dialog modally with the caption and Tag of the command:
// "記号表示位置の設定" / "記号表示位置" for symbol positions,
// "ラベル表示位置の設定" / "ラベル表示位置" for label positions.  True when
// positions were changed.
bool Show_Symbol_Location_Dialog(QWidget* owner, const Symbol_Location_Target& target, const std::string& caption,
                                 const std::string& tag);
