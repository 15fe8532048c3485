/*
 * Builds the dialog that collects the choices for a web map page and hands them to Google_Map. One
 * set of layer controls serves the tabs in turn: changing tabs writes the controls into Settings
 * for the layer being left, then loads the new layer's entry. The painted and symbol lists also
 * drive lstLayerZorder, whose captions alone decide which layers are exported and in what order.
 * OK stores the tab still on screen, joins a copy of Settings with the page-wide controls, and
 * runs the export under a busy cursor.
 */
#include "webexport/ui/webmap_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>

#include "attrdata/layer_names.h"
#include "attrdata/ui/pickers.h"
#include "common/numbers.h"
#include "common/ui/desktop_open.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/file_dialog.h"
#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"
#include "common/ui/placement.h"
#include "common/ui/wait_cursor.h"
#include "webexport/ui/file_select.h"

namespace {

// The position in this list is the outline width in pixels, 0 meaning no outline, so the index
// goes into Outline_Width and back without conversion.
const std::vector<std::string> Outline_Entries = {"輪郭線なし", "1ピクセル", "2ピクセル",
                                                  "3ピクセル", "4ピクセル", "5ピクセル"};

int Selected_Count(const QListWidget* l) { return int(l->selectedItems().size()); }

}  // namespace

frmGoogleMapsFileOut::frmGoogleMapsFileOut(const Web_Export_Window_Source& source, QWidget* parent)
    : QDialog(parent), s_(source) {
    Set_Form(this, "frmGoogleMapsFileOut", QString::fromUtf8("Googleマップへ出力"), 11640, 7440);
    const Attribute_Data& ad = s_.Source.Attr;
    Settings = Default_WebMap_Settings(ad);
    tabLayer = new QTabBar(this);
    tabLayer->setObjectName("tabLayer");
    Place_Twips(tabLayer, 120, 60, 7000, 360);
    tabLayer->setExpanding(false);
    QWidget* page = Put<QGroupBox>(this, "framLayer", "", 120, 420, 7000, 4620);
    const char* frames[3] = {"クリック時に表示されるデータ項目", "ペイントモードで表示されるデータ項目",
                             "記号の大きさモードで表示されるデータ項目"};
    // k is 0 for the click list, 1 for the painted items and 2 for the symbols, so a mapping list
    // sits at k - 1 in lstMappingData while its buttons sit at k.
    for (int k = 0; k < 3; ++k) {
        QGroupBox* f = Put<QGroupBox>(page, Indexed("Frame", k + 1), frames[k], 120 + (k == 0 ? 0 : 3120), k == 2 ? 2280 : 120,
                                      k == 0 ? 2940 : 3720, k == 0 ? 4380 : 2100);
        QListWidget* list = Put<QListWidget>(f, k == 0 ? QString("lstInfoData") : Indexed("lstMappingData", k - 1), nullptr,
                                             120, 270, k == 0 ? 2700 : 3480, k == 0 ? 3600 : 1320);
        list->setSelectionMode(QAbstractItemView::MultiSelection);
        if (k == 0)
            lstInfoData = list;
        else
            lstMappingData[std::size_t(k - 1)] = list;
        cmdAllSelect[std::size_t(k)] = Put_Button(f, Indexed("cmdAllSelect", k), "全て選択", 120, k == 0 ? 3930 : 1650, 1300, 330);
        cmdAllNonSelect[std::size_t(k)] =
            Put_Button(f, Indexed("cmdAllNonSelect", k), "全て非選択", 1480, k == 0 ? 3930 : 1650, 1300, 330);
        connect(cmdAllSelect[std::size_t(k)], &QPushButton::clicked, this, [list] { List_Select_All(list, true); });
        connect(cmdAllNonSelect[std::size_t(k)], &QPushButton::clicked, this, [list] { List_Select_All(list, false); });
    }
    for (int k = 0; k < 2; ++k)
        connect(lstMappingData[std::size_t(k)], &QListWidget::itemSelectionChanged, this, [this, k] {
            QListWidget* l = lstMappingData[std::size_t(k)];
            lstMappingData_Click(k, l->currentRow());
        });
    QGroupBox* below = Put<QGroupBox>(this, "framLayerStyle", "", 120, 5100, 7000, 1020);
    chkLayerVisible = Put<QCheckBox>(below, "chkLayerVisible", "表示", 120, 120, 1000, 300);
    chkLegendVisible = Put<QCheckBox>(below, "chkLegendVisible", "凡例の表示", 120, 540, 1600, 300);
    Put<QLabel>(below, "Label1", "透過度", 1800, 150, 800, 270);
    std::vector<std::string> toka;
    // The labels run from 0% (transparent) to 100% (opaque), so the index is the opacity in
    // tenths: entry 7 reads 70% and becomes .opacity = 0.7 in the data script.
    for (int k = 0; k <= 10; ++k) toka.push_back(std::to_string(k * 10) + (k == 0 ? "%(透明)" : k == 10 ? "%(不透明)" : "%"));
    cboToka = Put_Combo(below, "cboToka", false, toka, 2640, 120, 1560, 330);
    cboToka->setMaxVisibleItems(11);
    frameLine = Put<QGroupBox>(below, "frameLine", "輪郭線", 4920, 60, 1920, 900);
    Put<QLabel>(frameLine, "Label2", "幅", 120, 300, 300, 270);
    cboPolyOutline = Put_Combo(frameLine, "cboPolyOutline", false, Outline_Entries, 420, 270, 1380, 330);
    Put<QLabel>(frameLine, "Label3", "ピクセル　色", 120, 600, 1100, 270);
    picPolyLineColor = Put_Button(frameLine, "picPolyLineColor", "", 1260, 580, 540, 270);
    connect(picPolyLineColor, &QPushButton::clicked, this, [this] {
        int32_t c = Swatch_Color;
        if (!Choose_Color(this, c)) return;
        Swatch_Color = c;
        Set_Color_Swatch(picPolyLineColor, c);
    });

    QGroupBox* whole = Put<QGroupBox>(this, "Frame4", "全体設定", 7200, 60, 4320, 6060);
    QGroupBox* order = Put<QGroupBox>(whole, "framselectedLayer", "選択されているレイヤの描画順", 120, 270, 4080, 1800);
    lstLayerZorder = Put<QListWidget>(order, "lstLayerZorder", nullptr, 120, 270, 3840, 1020);
    cmdlayerZorder[0] = Put_Button(order, "cmdlayerZorder[0]", "先に描画（下に表示）", 120, 1350, 1900, 330);
    cmdlayerZorder[1] = Put_Button(order, "cmdlayerZorder[1]", "後に描画（上に表示）", 2060, 1350, 1900, 330);
    for (int k = 0; k < 2; ++k)
        connect(cmdlayerZorder[std::size_t(k)], &QPushButton::clicked, this, [this, k] { cmdlayerZorder_Click(k); });
    QGroupBox* types = Put<QGroupBox>(whole, "Frame5", "追加マップタイプ", 120, 2130, 4080, 1800);
    lstAddMaptype = Put<QListWidget>(types, "lstAddMaptype", nullptr, 120, 270, 3840, 1440);
    lstAddMaptype->setSelectionMode(QAbstractItemView::MultiSelection);
    // Row k has to stay type k: cmdOK_Click reads the rows by position into Map_Types, and the
    // data script pairs that position with WebMap_Type_Keys.
    for (const char* name : WebMap_Type_Names) lstAddMaptype->addItem(QString::fromUtf8(name));
    chkLatLonBox = Put<QCheckBox>(whole, "chkLatLonBox", "緯度経度の表示", 120, 4020, 3000, 300);
    Put<QLabel>(whole, "Label6", "最大ズームレベル", 120, 4440, 1600, 270);
    std::vector<std::string> zooms = {"指定なし"};
    // Entry 0 means no limit and entry 1 is zoom 10, which is why cmdOK_Click adds 9 to the index;
    // entry 12 gives 21.
    for (int z = 10; z <= 21; ++z) zooms.push_back(std::to_string(z));
    cboMaxZoomLevel = Put_Combo(whole, "cboMaxZoomLevel", false, zooms, 1800, 4410, 1320, 330);
    Put<QLabel>(whole, "Label7", "地図の幅", 120, 4860, 1000, 270);
    txtMapWidth = Put<QLineEdit>(whole, "txtMapWidth", "650", 1200, 4830, 900, 300);
    Put<QLabel>(whole, "Label8", "ピクセル", 2160, 4860, 1000, 270);
    Put<QLabel>(whole, "Label9", "地図の高さ", 120, 5280, 1000, 270);
    txtMapHeight = Put<QLineEdit>(whole, "txtMapHeight", "500", 1200, 5250, 900, 300);
    Put<QLabel>(whole, "Label10", "ピクセル", 2160, 5280, 1000, 270);
    Put<QLabel>(this, "Label11", "タイトル：", 120, 6270, 1000, 270);
    txtMapTitle = Put<QLineEdit>(this, "txtMapTitle", "", 1140, 6240, 5980, 300);
    FileSelect = new File_Select(this, "出力ファイル", "html", s_.Image_Folder ? *s_.Image_Folder : std::string());
    Place_Twips(FileSelect, 120, 6600, 7000, 660);
    cmdOK = Put_Button(this, "cmdOK", "OK", 7800, 6780, 1140, 420);
    cmdCancel = Put_Button(this, "cmdCancel", "ｷｬﾝｾﾙ", 9060, 6780, 1140, 420);
    cmdHelp = Put_Button(this, "cmdHelp", "ヘルプ", 10320, 6780, 1140, 420);
    connect(cmdOK, &QPushButton::clicked, this, &frmGoogleMapsFileOut::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { Show_Help(this, 492); });

    // The tabs are added before the signal is connected, because QTabBar makes the first tab
    // current and emits currentChanged at once. The explicit call below then loads the first layer
    // exactly once; without layers the index is -1 and the call returns.
    for (int32_t L = 0; L < ad.Data_Info.Layer_Num; ++L) tabLayer->addTab(Tab_Caption(L));
    connect(tabLayer, &QTabBar::currentChanged, this, &frmGoogleMapsFileOut::tabLayer_Click);
    tabLayer_Click(tabLayer->currentIndex());
    lstLayerZorder->clear();
    chkLatLonBox->setChecked(false);
}

// The leading number keeps captions distinct when two layers share a name. lstLayerZorder is
// searched by this text and cmdOK_Click reads the number back from it, so the part before the
// colon must stay layer + 1.
QString frmGoogleMapsFileOut::Tab_Caption(int32_t layer) const {
    return QString::number(layer + 1) + ":" + Qs(Get_Layer_Shown_Name(s_.Source.Attr, layer));
}

// Copies the controls into the entry of the layer they belong to; -1, when no layer has been shown
// yet, and other indexes outside Settings.Layers are ignored. Row i of each list stands for data
// item i, and the copy stops at the shorter of list and flags.
void frmGoogleMapsFileOut::Store_Layer_Settings(int32_t layer) {
    if (layer < 0 || std::size_t(layer) >= Settings.Layers.size()) return;
    WebMap_Layer_Setting& l = Settings.Layers[std::size_t(layer)];
    auto take = [](const QListWidget* list, std::vector<bool>& flags) {
        for (int i = 0; i < list->count() && std::size_t(i) < flags.size(); ++i) flags[std::size_t(i)] = list->item(i)->isSelected();
    };
    take(lstMappingData[0], l.Paint);
    take(lstMappingData[1], l.Mark);
    take(lstInfoData, l.Click);
    l.Selected_Count = int16_t(Selected_Count(lstMappingData[0]) + Selected_Count(lstMappingData[1]));
    l.Transparency = int16_t(std::max(cboToka->currentIndex(), 0));
    l.Outline_Width = std::max(cboPolyOutline->currentIndex(), 0);
    l.Outline_Color = Swatch_Color;
    l.Legend_Visible = chkLegendVisible->isChecked();
    l.Layer_Visible = chkLayerVisible->isChecked();
}

void frmGoogleMapsFileOut::tabLayer_Click(int index) {
    if (index < 0) return;
    // This must come before the lists are refilled, or the new layer's rows would be saved as the
    // old layer's choices. On the first call the index is still -1, so the defaults are not
    // overwritten by blank controls.
    if (Shown_Settings_Layer != -1) Store_Layer_Settings(Shown_Settings_Layer);
    // Refilling and reselecting emit itemSelectionChanged. Unmuted, lstMappingData_Click would run
    // while Shown_Settings_Layer still names the layer being left, and could drop that layer from
    // the drawing order on seeing the lists empty.
    quiet_ = true;
    const Attribute_Data& ad = s_.Source.Attr;
    Set_DataItem_List(ad, index, lstInfoData, -1, -1, -1, -1, -1);
    Set_DataItem_List(ad, index, lstMappingData[0], -1, -1, -1, 0, -1);
    Set_DataItem_List(ad, index, lstMappingData[1], -1, -1, 0, 0, -1);
    const int16_t shape = ad.Layers[std::size_t(index)].Shape;
    frameLine->setVisible(shape == Layer_Area);
    picPolyLineColor->setEnabled(shape == Layer_Area);
    const WebMap_Layer_Setting& l = Settings.Layers[std::size_t(index)];
    auto give = [](QListWidget* list, const std::vector<bool>& flags) {
        for (int i = 0; i < list->count() && std::size_t(i) < flags.size(); ++i) list->item(i)->setSelected(flags[std::size_t(i)]);
    };
    give(lstMappingData[0], l.Paint);
    give(lstMappingData[1], l.Mark);
    give(lstInfoData, l.Click);
    cboToka->setCurrentIndex(l.Transparency);
    cboPolyOutline->setCurrentIndex(l.Outline_Width);
    Swatch_Color = l.Outline_Color;
    Set_Color_Swatch(picPolyLineColor, Swatch_Color);
    chkLayerVisible->setChecked(l.Layer_Visible);
    chkLegendVisible->setChecked(l.Legend_Visible);
    quiet_ = false;
    Shown_Settings_Layer = index;
}

// Keeps the two mapping lists exclusive for the clicked item and the drawing order in step with
// the selection. Picking row 3 in the painted list clears row 3 in the symbol list, and the
// reverse.
void frmGoogleMapsFileOut::lstMappingData_Click(int index, int row) {
    if (quiet_ || Shown_Settings_Layer < 0) return;
    QListWidget* list = lstMappingData[std::size_t(index)];
    QListWidget* other = lstMappingData[std::size_t(1 - index)];
    if (row >= 0 && row < list->count() && list->item(row)->isSelected() && row < other->count() &&
        other->item(row)->isSelected()) {
        // Deselecting in the other list emits its own change signal; quiet_ keeps that nested call
        // from running before this one has finished.
        quiet_ = true;
        other->item(row)->setSelected(false);
        quiet_ = false;
    }
    const QString caption = Tab_Caption(Shown_Settings_Layer);
    const auto found = lstLayerZorder->findItems(caption, Qt::MatchExactly);
    const int sum = Selected_Count(lstMappingData[0]) + Selected_Count(lstMappingData[1]);
    // A layer's first chosen item appends it to the end of the order, so it is drawn on top.
    // Losing its last item removes it, and its place is forgotten; deleting a QListWidgetItem also
    // takes it out of its list.
    if (sum > 0 && found.isEmpty()) lstLayerZorder->addItem(caption);
    if (sum == 0 && !found.isEmpty()) delete found.front();
}

void frmGoogleMapsFileOut::cmdlayerZorder_Click(int index) {
    const int b = lstLayerZorder->currentRow();
    if (b < 0 || !lstLayerZorder->currentItem()->isSelected()) return;
    const int to = index == 0 ? b - 1 : b + 1;
    if (to < 0 || to >= lstLayerZorder->count()) return;
    // takeItem hands the item over to this code until insertItem gives it back to the list. The
    // target needs no adjustment after the removal: with three rows, moving row 1 down inserts at
    // 2, now the end.
    QListWidgetItem* item = lstLayerZorder->takeItem(b);
    lstLayerZorder->insertItem(to, item);
    lstLayerZorder->setCurrentRow(to);
    lstLayerZorder->setFocus();
}

void frmGoogleMapsFileOut::cmdOK_Click() {
    const std::string path = FileSelect->Path();
    if (path.empty()) {
        MsgBox("出力ファイルを指定してください。", Box_Buttons::OK, Box_Icon::Exclamation);
        return;
    }
    // The tab on screen is otherwise saved only when another tab is chosen, so its latest edits
    // would be missing from the copy made below.
    Store_Layer_Settings(Shown_Settings_Layer);
    if (lstLayerZorder->count() == 0) {
        MsgBox("出力するデータを指定してください。", Box_Buttons::OK, Box_Icon::Exclamation);
        return;
    }
    WebMap_Settings s = Settings;
    s.Order.clear();
    // A caption such as "3:Roads" is cut at its first colon and gives layer index 2; colons inside
    // the name do no harm.
    for (int i = 0; i < lstLayerZorder->count(); ++i)
        s.Order.push_back(int32_t(Lenient_Number_Value(Ss(lstLayerZorder->item(i)->text().section(':', 0, 0)))) - 1);
    s.Max_Zoom = cboMaxZoomLevel->currentIndex() <= 0 ? -1 : 9 + cboMaxZoomLevel->currentIndex();
    s.LatLon_Box = chkLatLonBox->isChecked();
    for (int k = 0; k < WebMap_Type_Count; ++k) s.Map_Types[std::size_t(k)] = lstAddMaptype->item(k)->isSelected();
    s.Width = Lenient_Number_Value(Ss(txtMapWidth->text()));
    s.Height = Lenient_Number_Value(Ss(txtMapHeight->text()));
    s.Title = Ss(txtMapTitle->text());
    if (!FileSelect->May_Write()) return;
    std::string message;
    Wait_Cursor busy;
    const bool ok = Google_Map(s_.Source, s, path, WebMap_Viewer_Folder(), message);
    // Ended by hand so the busy cursor does not stay up over the message boxes that follow.
    busy.End();
    if (!ok) {
        MsgBox(message, Box_Buttons::OK, Box_Icon::Exclamation);
        return;
    }
    if (MsgBox(path + "を保存しました。\r\nこのファイルを開きますか？", Box_Buttons::Yes_No) == Box_Answer::Yes)
        Open_by_Association(path);
}

// The dialog keeps only a reference to source, which must therefore outlive the modal run. Its
// choices go away with it, so each opening starts from the defaults.
void Show_GoogleMaps_FileOut(QWidget* owner, const Web_Export_Window_Source& source) {
    frmGoogleMapsFileOut d(source, owner);
    Run_Modal(d);
}
