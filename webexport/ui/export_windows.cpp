/*
 * Collects the options of a clickable HTML map or a KML document in a modal dialog and exports on
 * OK. Each constructor presets the controls from the source's layer; the OK handler reads them
 * into an options struct, has the file box agree to the path, and calls the exporter under a wait
 * cursor. Neither handler closes its dialog, so after a refusal, a failure or a success the
 * settings can be changed and used again. The source is held by reference and must outlive the
 * dialog; the Show functions keep to this, since their dialog is a local.
 */
#include "webexport/ui/export_windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "attrdata/accessors.h"
#include "attrdata/ui/pickers.h"
#include "common/file_util.h"
#include "common/numbers.h"
#include "common/ui/desktop_open.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/file_dialog.h"
#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"
#include "common/ui/placement.h"
#include "common/ui/wait_cursor.h"
#include "webexport/clickable_map.h"
#include "webexport/kml_document.h"
#include "webexport/ui/file_select.h"

namespace {

void Warn(const std::string& text) { MsgBox(text, Box_Buttons::OK, Box_Icon::Exclamation); }

// The rows come out in list order, not in the order they were clicked: with rows 3 and 0 selected
// the result is {0, 3}. No selection gives an empty vector. The windows pass the row numbers on as
// data item numbers, so the list must hold one row per item, in item order.
std::vector<int32_t> Selected_Rows(const QListWidget* list) {
    std::vector<int32_t> rows;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected()) rows.push_back(i);
    return rows;
}

// The button pointers are references so that the dialog's own members get filled. The second
// button starts 1260 to the right of the first, which leaves 60 between them at a width of 1200.
void Put_Select_Buttons(QWidget* parent, QListWidget* list, QPushButton*& all, QPushButton*& none, double left,
                        double top) {
    all = Put_Button(parent, "cmdAllSelect", "全て選択", left, top, 1200, 330);
    none = Put_Button(parent, "cmdAllNonSelect", "全て非選択", left + 1260, top, 1200, 330);
    // The parent is the context object, so the connections end with it, and the list, a child of
    // the same parent in both windows, is not used after that.
    QObject::connect(all, &QPushButton::clicked, parent, [list] { List_Select_All(list, true); });
    QObject::connect(none, &QPushButton::clicked, parent, [list] { List_Select_All(list, false); });
}

}  // namespace

// ---- the clickable HTML map ----------------------------------------------------

frmHtml_FileOut::frmHtml_FileOut(const Web_Export_Window_Source& source, QWidget* parent)
    : QDialog(parent), s_(source) {
    Set_Form(this, "frmHtml_FileOut", QString::fromUtf8("Webページとして保存"), 6000, 5400);
    const Web_Export_Source& src = s_.Source;
    // Image_Folder is optional; without it the box gets an empty start folder.
    FileSelect = new File_Select(this, "出力ファイル", "html", s_.Image_Folder ? *s_.Image_Folder : std::string());
    Place_Twips(FileSelect, 120, 60, 5760, 660);
    QGroupBox* f1 = Put<QGroupBox>(this, "Frame1", "表示されるデータ項目", 120, 780, 2760, 3360);
    lstData = Put<QListWidget>(f1, "lstData", nullptr, 120, 270, 2520, 2580);
    lstData->setSelectionMode(QAbstractItemView::MultiSelection);
    Set_DataItem_List(src.Attr, src.Layer, lstData, -1, -1, -1, -1, -1);
    const int32_t current = src.Attr.Layers[std::size_t(src.Layer)].Current_Item;
    // The current item may be out of range for the list; then nothing is preselected, because
    // item() would return null for such a row.
    if (current >= 0 && current < lstData->count()) lstData->item(current)->setSelected(true);
    Put_Select_Buttons(f1, lstData, cmdAllSelect, cmdAllNonSelect, 120, 2910);
    chkLink = Put<QCheckBox>(this, "chkLink", "URLリンクを表示", 3000, 840, 2880, 300);
    std::vector<std::vector<URL_Link>> table;
    // Just the return value matters here: -1 means the layer has no URL data, and the box is then
    // both cleared and disabled, so cmdOK_Click reads it as false. The table is filled for the
    // call and dropped.
    const bool links = Get_Layer_URL_Data(src.Attr, src.Layer, table) != -1;
    chkLink->setChecked(links);
    chkLink->setEnabled(links);
    QGroupBox* f2 = Put<QGroupBox>(this, "Frame2", "データ項目が表示される条件", 3000, 1260, 2880, 1260);
    // The order of the captions is fixed by cmdOK_Click, which reads index 1 as click alone and
    // index 2 as cursor alone; index 0 stands for both.
    Put_Array<QRadioButton>(optJyoken, f2, "optJyoken", {"カーソル通過時・クリック時", "クリック時", "カーソル通過時"},
                            120, 270, 2640, 300, 0, 320);
    optJyoken[0]->setChecked(true);
    chkTableOut = Put<QCheckBox>(this, "chkTableOut", "データ一覧表表示ボタン", 3000, 2640, 2880, 300);
    chkTableOut->setChecked(true);
    cmdOK = Put_Button(this, "cmdOK", "OK", 1920, 4380, 1215, 420);
    cmdCancel = Put_Button(this, "cmdCancel", "ｷｬﾝｾﾙ", 3240, 4380, 1215, 420);
    cmdHelp = Put_Button(this, "cmdHelp", "ヘルプ", 4560, 4380, 1215, 420);
    connect(cmdOK, &QPushButton::clicked, this, &frmHtml_FileOut::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { Show_Help(this, 454); });
}

void frmHtml_FileOut::cmdOK_Click() {
    const std::string path = FileSelect->Path();
    if (path.empty()) {
        Warn("出力ファイルを指定してください。");
        return;
    }
    Clickable_Options o;
    o.Items = Selected_Rows(lstData);
    o.Links = chkLink->isChecked();
    // Each flag is the negation of the other's exclusive choice. Index 0 gives both true, index 1
    // gives Click_f true and Cursor_f false, index 2 the reverse. As one radio button is always
    // checked, the two are never both false.
    o.Click_f = !optJyoken[2]->isChecked();
    o.Cursor_f = !optJyoken[1]->isChecked();
    o.Table_Out_F = chkTableOut->isChecked();
    // Asked after the path check and before anything is written; a refusal leaves the file and the
    // dialog as they were.
    if (!FileSelect->May_Write()) return;
    std::string message;
    bool ok;
    {
        // The block ends the wait cursor before the result is reported below.
        Wait_Cursor busy;
        // The exporter gets its questions and warnings as callbacks, so it can talk to the user
        // without knowing this window. The text for a failure comes back in message.
        ok = Clickable_Map(
            s_.Source, o, s_.Canvas, path,
            [](const std::string& q) { return MsgBox(q, Box_Buttons::Yes_No, Box_Icon::Question) == Box_Answer::Yes; },
            Warn, message, Ask_Replace_Question);
    }
    if (!ok) {
        Warn(message);
        return;
    }
    // The folder is updated after a successful export alone, so a failed one does not move the
    // start folder of later windows. The KML window reads this folder but does not change it.
    if (s_.Image_Folder) *s_.Image_Folder = Get_Folder_Name(path);
    MsgBox(path + "を保存しました。");
    Open_by_Association(path);
}

void Show_Html_FileOut(QWidget* owner, const Web_Export_Window_Source& source) {
    frmHtml_FileOut d(source, owner);
    Run_Modal(d);
}

// ---- KML --------------------------------------------------------------------------

frmKMLFileout::frmKMLFileout(const Web_Export_Window_Source& source, QWidget* parent) : QDialog(parent), s_(source) {
    Set_Form(this, "frmKMLFileout", QString::fromUtf8("KML出力"), 8400, 6360);
    const Web_Export_Source& src = s_.Source;
    const Attribute_Data& ad = src.Attr;
    const int32_t L = src.Layer;
    const int32_t shape = ad.Layers[std::size_t(L)].Shape;
    const int32_t item = ad.Layers[std::size_t(L)].Current_Item;
    // The display mode of the current item decides further down whether a legend can be written
    // and whether the symbol shape applies.
    const Mode_Kml kml = Solo_Mode_Of(Get_Data_Mode(ad, item, L)).Kml;
    FileSelect = new File_Select(this, "出力ファイル", "kml", s_.Image_Folder ? *s_.Image_Folder : std::string());
    Place_Twips(FileSelect, 120, 60, 8160, 660);

    framPoint = Put<QGroupBox>(this, "framPoint", "記号の形状", 120, 780, 1800, 700);
    cboPoint = Put_Combo(framPoint, "cboPoint", false, {"○", "□", "◇", "△", "▽"}, 120, 270, 1560, 330);
    QGroupBox* fr = Put<QGroupBox>(this, "Frame3", "Regionタグの設定", 2040, 780, 2280, 1440);
    chkRegion = Put<QCheckBox>(fr, "chkRegion", "設定する", 120, 250, 2000, 300);
    txtRegionLod[0] = Put<QLineEdit>(fr, "txtRegionLod[0]", "100", 120, 600, 500, 300);
    Put<QLabel>(fr, "Label1", "ピクセル以上", 660, 620, 1500, 270);
    // In KML an upper limit of -1 pixels means no limit, so by default a region stays visible
    // however large it grows on screen.
    txtRegionLod[1] = Put<QLineEdit>(fr, "txtRegionLod[1]", "-1", 120, 960, 500, 300);
    Put<QLabel>(fr, "Label2", "ピクセル以下", 660, 980, 1500, 270);

    QGroupBox* fn = Put<QGroupBox>(this, "Frame5", "オブジェクト名", 120, 2340, 4200, 3780);
    chkObjectName = Put<QCheckBox>(fn, "chkObjectName", "オブジェクト名をつける", 120, 250, 3000, 300);
    chkObjectName->setChecked(true);
    QGroupBox* fnr = Put<QGroupBox>(fn, "Frame6", "Regionタグの設定", 120, 600, 3960, 720);
    chkObjectNameRegion = Put<QCheckBox>(fnr, "chkObjectNameRegion", "設定する", 80, 270, 1120, 300);
    chkObjectNameRegion->setChecked(true);
    txtObjectNameLod[0] = Put<QLineEdit>(fnr, "txtObjectNameLod[0]", "200", 1260, 270, 400, 300);
    Put<QLabel>(fnr, "Label3", "ピクセル以上", 1700, 290, 1140, 270);
    txtObjectNameLod[1] = Put<QLineEdit>(fnr, "txtObjectNameLod[1]", "-1", 2900, 270, 420, 300);
    Put<QLabel>(fnr, "Label4", "以下", 3380, 290, 500, 270);
    QGroupBox* fd = Put<QGroupBox>(fn, "Frame7", "表示されるデータ項目", 120, 1380, 3960, 2280);
    lstData = Put<QListWidget>(fd, "lstData", nullptr, 120, 270, 3720, 1500);
    lstData->setSelectionMode(QAbstractItemView::MultiSelection);
    Set_DataItem_List(ad, L, lstData, -1, -1, -1, -1, -1);
    Put_Select_Buttons(fd, lstData, cmdAllSelect, cmdAllNonSelect, 120, 1830);

    framAltitude = Put<QGroupBox>(this, "framAltitude", "高さ", 4440, 780, 3840, 2160);
    // Each as wide as its caption with room before the next one.
    Put_Rows<QRadioButton>(framAltitude, {{&optAltitude[0], "optAltitude[0]", "地面に固定", 120, 270, 1260, 300},
                                          {&optAltitude[1], "optAltitude[1]", "地面から", 1500, 270, 1080, 300},
                                          {&optAltitude[2], "optAltitude[2]", "海面から", 2640, 270, 1080, 300}});
    optAltitude[0]->setChecked(true);
    Put<QLabel>(framAltitude, "Label5", "高さデータ", 120, 720, 1100, 270);
    cboAltiData = Put<QComboBox>(framAltitude, "cboAltiData", nullptr, 1260, 690, 2460, 330);
    Set_DataItem_List(ad, L, cboAltiData, -1, -1, 0, 0, -1);
    // Rows are item numbers here too. An index that the combo box does not have leaves it without
    // a selection, which cmdOK_Click turns into item 0.
    cboAltiData->setCurrentIndex(item);
    chkExtrude = Put<QCheckBox>(framAltitude, "chkExtrude", "地面まで降ろす", 120, 1140, 3000, 300);
    chkExtrude->setChecked(true);
    Put<QLabel>(framAltitude, "Label6", "最大の高さ", 120, 1620, 1100, 270);
    txtMaxAltitude = Put<QLineEdit>(framAltitude, "txtMaxAltitude", "50", 1260, 1590, 900, 300);
    Put<QLabel>(framAltitude, "Label7", "km", 2220, 1620, 500, 270);

    QGroupBox* fo = Put<QGroupBox>(this, "Frame8", "輪郭線", 4440, 3000, 3840, 720);
    cboPolyOutline = Put_Combo(fo, "cboPolyOutline", true,
                               {"輪郭線なし", "1ピクセル", "2ピクセル", "3ピクセル", "4ピクセル", "5ピクセル"}, 120, 270,
                               1800, 330);
    // The row number is the width in pixels, with row 0 for no outline, so the captions must stay
    // in this order.
    cboPolyOutline->setCurrentIndex(1);
    Put<QLabel>(fo, "Label9", "色", 2100, 300, 360, 270);
    picPolyLineColor = Put_Button(fo, "picPolyLineColor", "", 2520, 270, 600, 330);
    Set_Color_Swatch(picPolyLineColor, Outline_Color);
    // For a line layer the button is hidden, so the colour cannot be changed from this window;
    // cmdOK_Click still passes on the value it has.
    picPolyLineColor->setVisible(shape != Layer_Line);
    connect(picPolyLineColor, &QPushButton::clicked, this, &frmKMLFileout::Show_Color);

    QGroupBox* ft = Put<QGroupBox>(this, "Frame9", "透過度", 4440, 3780, 3840, 780);
    Put<QLabel>(ft, "Label10", "透明", 120, 300, 540, 270);
    HScroll = Put<QScrollBar>(ft, "HScroll", nullptr, 720, 300, 2340, 270);
    // A QScrollBar created with just a parent is vertical, so the orientation has to be set.
    HScroll->setOrientation(Qt::Horizontal);
    // The position is used as the alpha value without conversion: 0 at the left is transparent,
    // 255 at the right opaque, and the preset 200 is about 78 percent opaque.
    HScroll->setRange(0, 255);
    HScroll->setValue(200);
    Put<QLabel>(ft, "Label11", "不透明", 3120, 300, 700, 270);

    QGroupBox* fl = Put<QGroupBox>(this, "Frame10", "凡例", 4440, 4620, 3840, 660);
    chkLegend = Put<QCheckBox>(fl, "chkLegend", "凡例画像を出力する", 120, 270, 3000, 300);
    // In other modes the box is cleared as well as disabled, because cmdOK_Click reads its check
    // mark without looking at whether it is enabled.
    chkLegend->setEnabled(kml == Mode_Kml::Class_Styles);
    chkLegend->setChecked(kml == Mode_Kml::Class_Styles);

    // Point layers can always choose a symbol; area layers can when their mode draws sized
    // symbols. Disabling the frame disables the combo box in it, whose row 0 is then still passed
    // on as the shape.
    framPoint->setEnabled(shape == Layer_Point || (kml == Mode_Kml::Sized_Symbols && shape == Layer_Area));
    cboPoint->setCurrentIndex(0);

    cmdOK = Put_Button(this, "cmdOK", "OK", 4440, 5520, 1215, 420);
    cmdCancel = Put_Button(this, "cmdCancel", "ｷｬﾝｾﾙ", 5760, 5520, 1215, 420);
    cmdHelp = Put_Button(this, "cmdHelp", "ヘルプ", 7080, 5520, 1200, 420);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmKMLFileout::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { Show_Help(this, 460); });
}

void frmKMLFileout::Show_Color() {
    // The dialog works on a copy, so cancelling leaves both the member and the swatch unchanged.
    // After a choice the two are updated together, since the export uses the member and the user
    // sees the swatch.
    int32_t c = Outline_Color;
    if (!Choose_Color(this, c)) return;
    Outline_Color = c;
    Set_Color_Swatch(picPolyLineColor, c);
}

void frmKMLFileout::cmdOK_Click() {
    const std::string path = FileSelect->Path();
    if (path.empty()) {
        Warn("出力ファイルを指定してください。");
        return;
    }
    const Web_Export_Source& src = s_.Source;
    KML_Options o;
    // The index of the checked button is the altitude mode; 0 fixes the shapes to the ground.
    for (int i = 0; i < 3; ++i)
        if (optAltitude[std::size_t(i)]->isChecked()) o.Altitude_Mode = i;
    // A combo box without a selection reports -1, which becomes item 0.
    o.Height_Item = std::max(cboAltiData->currentIndex(), 0);
    // The height item is checked just for the modes that use a height. With mode 0 a text or
    // category item may stay selected and the export goes on.
    if (o.Altitude_Mode != 0) {
        if (Get_Data_Kind(src.Attr, o.Height_Item, src.Layer) != Data_Numeric) {
            Warn("カテゴリーデータ・文字列データは高さデータに設定できません。");
            return;
        }
        // Negative heights are allowed if the user agrees: a minimum of -5 asks, a minimum of 0
        // does not. Both No and Cancel return to the dialog.
        if (Get_Data_Min(src.Attr, o.Height_Item, src.Layer) < 0 &&
            MsgBox("高さデータに負の値が含まれています。このまま出力しますか?", Box_Buttons::Yes_No_Cancel) !=
                Box_Answer::Yes)
            return;
    }
    o.Extrude = chkExtrude->isChecked();
    // The box is in kilometres and the option in metres: the preset 50 becomes 50000.
    o.Max_Height = Lenient_Number_Value(Ss(txtMaxAltitude->text())) * 1000;
    // The clamp also turns the -1 of an empty selection into 0, no outline.
    o.Outline_Width = std::clamp(cboPolyOutline->currentIndex(), 0, 5);
    o.Outline_Color = Outline_Color;
    o.Alpha = HScroll->value();
    o.Symbol_Shape = std::max(cboPoint->currentIndex(), 0);
    // The pixel limits are read whether or not the region box is checked; the flag tells the
    // exporter if they count. The name region below works the same way.
    o.Region = chkRegion->isChecked();
    o.Region_Min = float(Lenient_Number_Value(Ss(txtRegionLod[0]->text())));
    o.Region_Max = float(Lenient_Number_Value(Ss(txtRegionLod[1]->text())));
    o.Object_Name = chkObjectName->isChecked();
    o.Name_Region = chkObjectNameRegion->isChecked();
    o.Name_Min = float(Lenient_Number_Value(Ss(txtObjectNameLod[0]->text())));
    o.Name_Max = float(Lenient_Number_Value(Ss(txtObjectNameLod[1]->text())));
    // An empty selection is passed on as an empty list, not refused.
    o.Name_Items = Selected_Rows(lstData);
    o.Legend = chkLegend->isChecked();
    // The last question before writing, placed after the height checks so that the user is not
    // asked about replacing a file for an export that is then turned down.
    if (!FileSelect->May_Write()) return;
    std::string message;
    bool ok;
    {
        Wait_Cursor busy;
        // Legend_PNG is handed over as a callback, so the legend picture can be made when the
        // exporter asks for it.
        ok = KML_Map(src, o, path, s_.Legend_PNG, message);
    }
    if (!ok) {
        Warn(message);
        return;
    }
    // Unlike the HTML window, this one asks before it opens the result.
    if (MsgBox(path + "を保存しました。\r\nこのファイルを開きますか？", Box_Buttons::Yes_No) == Box_Answer::Yes)
        Open_by_Association(path);
}

void Show_KML_FileOut(QWidget* owner, const Web_Export_Window_Source& source) {
    frmKMLFileout d(source, owner);
    Run_Modal(d);
}
