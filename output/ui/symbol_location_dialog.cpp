/*
 * Writes symbol or label positions from the chosen data items, then brings the views in line with
 * them. Show_Symbol_Location_Dialog checks the target, builds the dialog and sets its Tag, which
 * must be in place before OK because it selects the kind of position. The lists hold the current
 * layer's items behind a "no change" entry, and OK turns their indexes back into item numbers. The
 * target's pointers are kept, not the objects, so these must outlive the dialog.
 */
#include "output/ui/symbol_location_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "attrdata/ui/pickers.h"
#include "common/ui/message_box.h"
#include "draw/predraw_check.h"
#include "draw/view_fit.h"
#include "output/ui/navigator_window.h"
#include "output/ui/print_tools.h"
#include "output/ui/print_window.h"
#include "output/ui/set3d_window.h"
#include "output/view_values.h"

namespace {
const char* const No_Change = "変更なし";
}  // namespace

frmSynbolLocSet::frmSynbolLocSet(const Symbol_Location_Target& target, QWidget* parent)
    : Picker_Dialog(parent, "frmSynbolLocSet", "記号表示位置の設定", 4500, 1900), target_(target) {
    // Attr and Map are dereferenced without a test here; the null and layer range checks in
    // Show_Symbol_Location_Dialog come first.
    const Attribute_Data& ad = *target_.Attr;
    const Coord_System system = target_.Map->Current_Map_Info.Coordinate.System;
    const char* captions[2] = {"Ｘ座標:", "Ｙ座標:"};
    // The first list is the horizontal coordinate. Plane survey coordinates count X northward and
    // Y eastward, so there the captions are swapped.
    if (system == System_LatLong)
        captions[0] = "経度:", captions[1] = "緯度:";
    else if (system == System_Plane)
        captions[0] = "Ｙ座標:", captions[1] = "Ｘ座標:";
    std::array<QComboBox*, 2> combos{};
    const char* names[2] = {"cboSymbolX", "cboSymbolY"};
    for (int i = 0; i < 2; ++i) {
        lblMoji[size_t(i)] = Put<QLabel>(this, Indexed("lblMoji", i), captions[i], 120, 180 + i * 480, 1000, 240);
        combos[size_t(i)] = Put_Combo(this, names[i], false, {}, 1200, 120 + i * 480, 3150, 300);
        Set_DataItem_List(ad, ad.Data_Info.Current_Layer, combos[size_t(i)], -1, -1, 0, 0, -1);
        // Inserted in front, this shifts the data items by one: item 0 stands at list index 1.
        combos[size_t(i)]->insertItem(0, QString::fromUtf8(No_Change));
        combos[size_t(i)]->setCurrentIndex(0);
        QComboBox* c = combos[size_t(i)];
        // Connected after the list is filled, so the filling itself does not run the check.
        connect(c, &QComboBox::currentIndexChanged, this, [this, c] { cboSymbol_Click(c); });
    }
    cboSymbolX = combos[0];
    cboSymbolY = combos[1];
    Command1 = Put_Button(this, "Command1", "OK", 1920, 1140, 1100, 380);
    Command2 = Put_Button(this, "Command2", "キャンセル", 3180, 1140, 1100, 380);
    Command1->setDefault(true);
    Cancel_Button = Command2;
    connect(Command1, &QPushButton::clicked, this, &frmSynbolLocSet::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, [this] { Finish(false); });
}

// A category or string item ("*") cannot give coordinates: the list goes
// back to "変更なし".  Both lists refuse them, so that OK never reads such
// an item as numbers.
void frmSynbolLocSet::cboSymbol_Click(QComboBox* combo) {
    // Keeps the reset to index 0 from calling this handler again.
    const QSignalBlocker block(combo);
    if (!Check_Star_Combo(combo)) combo->setCurrentIndex(0);
}

void frmSynbolLocSet::Command1_Click() {
    Attribute_Data& ad = *target_.Attr;
    Map_Data& map = *target_.Map;
    const int kind = Tag == QString::fromUtf8("ラベル表示位置") ? 1 : 0;
    // Undoes the shift of the "no change" entry: list index 3 is item 2, and index 0 becomes -1.
    const int32_t x = cboSymbolX->currentIndex() - 1, y = cboSymbolY->currentIndex() - 1;
    if (Set_Positions_From_Items(ad, map, ad.Data_Info.Current_Layer, kind, x, y)) {
        Draw_Context& ctx = *target_.Context;
        // The order matters: the extent is renewed from the moved positions before the view is
        // fitted to the canvas, and the 3-D settings window and the navigator then read the fitted
        // view.
        Set_All_Layer_Extent(ad, map, target_.Dummy_Extent_Flag, ctx.Map_View, ctx.Base_Size);
        if (frmPrint* w = target_.Output) {
            Fit_Map_to_Screen(float(w->Canvas_Width()), float(w->Canvas_Height()), ctx.Map_View);
            if (ctx.View_3D.On == -1)
                w->Tools().Set3D_Window()->Set3D_Form_Values(ctx, w->Canvas_Width(), w->Canvas_Height());
        }
        Navigator_Window().SetSphereScreen(ad, map, ctx.Map_View);
        Show_MsgBox(Ss(Tag) + "を変更しました。", 0);
    }
    Finish(true);
}

bool Show_Symbol_Location_Dialog(QWidget* owner, const Symbol_Location_Target& target, const std::string& caption,
                                 const std::string& tag) {
    if (!target.Attr || !target.Map || !target.Context) return false;
    const int32_t L = target.Attr->Data_Info.Current_Layer;
    // Layer indexes run from 0 to size - 1; with no layers every index is refused.
    if (L < 0 || L >= int32_t(target.Attr->Layers.size())) return false;
    frmSynbolLocSet d(target, owner);
    d.setWindowTitle(Qs(caption));
    d.Tag = Qs(tag);
    // OK with both lists left at "no change" counts as false, like Cancel.
    return Run_Picker(d) && (d.cboSymbolX->currentIndex() > 0 || d.cboSymbolY->currentIndex() > 0);
}
