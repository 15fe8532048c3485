/*
 * Builds the background image dialog, fills it from the caller's data and writes the choice back
 * on OK. The constructor creates the controls, connects their signals and then calls Load;
 * afterwards the signals keep source option, lists and check box in step. The flag loading_ holds
 * back those reactions while code, not the user, sets the controls. OK_Click gathers the controls
 * into one value record and lets Apply_Background_Dialog judge and store it, whereas the folder
 * handlers change the caller's data at once.
 */
#include "accessories/ui/background_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "accessories/background_image.h"
#include "accessories/background_settings.h"
#include "accessories/rvmap.h"
#include "accessories/user_background.h"
#include "common/ui/desktop_open.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/folder_box.h"
#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"
#include "common/ui/placement.h"
#include "common/ui/progress_line.h"

namespace {

QString U(const std::string& s) { return QString::fromStdString(s); }

// An option button that takes a click anywhere on it, not only on its
// circle and caption.
class Option_Button : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// Selecting the first entry raises the combo's change signal, so outside loading a fill also
// selects the matching source option.
void Fill_Menu_Names(QComboBox* combo, const std::vector<Tile_Service>& list, int32_t rows) {
    for (const Tile_Service& s : list) combo->addItem(U(s.Menu_Name));
    Set_Combo_DropWidth(combo);
    Set_Combo_ListCount(combo, rows);
    if (combo->count() > 0) combo->setCurrentIndex(0);
}

}  // namespace

frmWMSImage::frmWMSImage(Background_Dialog_Data& values, QWidget* parent) : QDialog(parent), data_(values) {
    Set_Form(this, "frmWMSImage", QString::fromUtf8("背景画像設定"), 8400, 8220);

    Frame2 = Put<QGroupBox>(this, "Frame2", "透過度", 120, 60, 8160, 960);
    ScrAlpha = Put<QScrollBar>(Frame2, "ScrAlpha", nullptr, 240, 330, 7680, 255);
    ScrAlpha->setOrientation(Qt::Horizontal);
    ScrAlpha->setRange(0, 100);
    Label38 = Put<QLabel>(Frame2, "Label38", "0                50             100％", 240, 630, 7680, 240);

    FramData = Put<QGroupBox>(this, "FramData", "表示画像", 120, 1140, 8160, 5640);
    struct Option {
        int index;
        const char* caption;
        int top;
    };
    // The index is both the slot in optData and the kind number stored in the setting, so it must
    // not be renumbered when the display order changes. Slots 0, 1 and 6 get no button and stay
    // null, which is why users of optData check the pointer.
    const Option options[] = {
        {9, "オープンストリートマップ", 300},
        {8, "Raveloマップタイルマップサービス", 660},
        {7, "国土地理院タイルマップサービス", 1380},
        {5, "ユーザー画像ファイル・ワールドファイル付き画像ファイル", 2100},
        {4, "歴史的農業環境閲覧システム（関東地方の明治期作成の迅速測図）", 2850},
        {3, "基盤地図情報25000WMS配信サービス", 3210},
        {2, "Raveloマップ２", 3570},
    };
    for (const Option& o : options) {
        QRadioButton* r = Put<Option_Button>(FramData, Indexed("optData", o.index), QString::fromUtf8(o.caption), 240,
                                             o.top, 7680, 300);
        optData[size_t(o.index)] = r;
        // Choosing a source by hand also ticks the box that shows the background. The signal comes
        // for the button being switched off as well, hence the test of on.
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on && !loading_) chkBackImage->setChecked(true);
        });
    }
    cboRVMapTileMap = Put<QComboBox>(FramData, "cboRVMapTileMap", nullptr, 600, 990, 7440, 315);
    cboGSITileMap = Put<QComboBox>(FramData, "cboGSITileMap", nullptr, 600, 1710, 7440, 315);
    FolderSelectUserGazo = Put<Folder_Box>(FramData, "FolderSelectUserGazo", nullptr, 600, 2430, 7440, 345);
    FolderSelect = Put<Folder_Box>(FramData, "FolderSelect", nullptr, 600, 3900, 7440, 345);
    lstRVMapDataset = Put<QListWidget>(FramData, "lstRVMapDataset", nullptr, 600, 4320, 4200, 1140);
    cboRVMapTime = Put<QComboBox>(FramData, "cboRVMapTime", nullptr, 4920, 4320, 3120, 315);

    framTiming = Put<QGroupBox>(this, "framTiming", "描画タイミング", 120, 6900, 4080, 660);
    const char* timing[2] = {"データ描画前", "データ描画後"};
    for (int i = 0; i < 2; ++i) {
        optImageTiming[size_t(i)] = Put<Option_Button>(framTiming, Indexed("optImageTiming", i),
                                                       QString::fromUtf8(timing[i]), 240 + i * 1920, 280, 1800, 300);
    }
    chkBackImage = Put<QCheckBox>(this, "chkBackImage", "背景画像を表示", 4440, 7080, 3840, 300);
    ProgressLabel = Progress_Line::Put(this, "ProgressLabel", Progress_Line::Layout::Beside, 120, 7710, 4440, 330);
    cmdOk = Put<QPushButton>(this, "cmdOk", "OK", 4680, 7680, 1155, 375);
    cmdOk->setDefault(true);
    cmdCancel = Put<QPushButton>(this, "cmdCancel", "キャンセル", 5925, 7680, 1155, 375);
    cmdHelp = Put<QPushButton>(this, "cmdHelp", "ヘルプ", 7170, 7680, 1155, 375);

    // Picking an entry in a list selects the source it belongs to, and through that button's
    // toggled signal ticks chkBackImage too.
    connect(cboGSITileMap, &QComboBox::currentIndexChanged, this, [this] { Select_Option(Back_Kind_GSI); });
    connect(cboRVMapTileMap, &QComboBox::currentIndexChanged, this, [this] { Select_Option(Back_Kind_OldMap); });
    connect(cboRVMapTime, &QComboBox::currentIndexChanged, this, [this] { Select_Option(Back_Kind_Image_Set); });
    connect(lstRVMapDataset, &QListWidget::currentRowChanged, this, [this](int row) { DataSet_Click(row); });
    connect(FolderSelect, &Folder_Box::Folder_Changed, this, [this](const QString& f) { Image_Set_Folder_Changed(f); });
    connect(FolderSelectUserGazo, &Folder_Box::Folder_Changed, this,
            [this](const QString& f) { User_Folder_Changed(f); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { OK_Click(); });
    // Calls the base class directly: the dialog's own reject() clicks this button, so calling it
    // here would recurse without end.
    connect(cmdCancel, &QPushButton::clicked, this, [this] { QDialog::reject(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { Show_Help(this, 486); });
    // Must follow the connects, because Load relies on the data set list's signal to have
    // DataSet_Click fill the periods.
    Load();
}

void frmWMSImage::Select_Option(int kind) {
    if (!loading_ && optData[size_t(kind)]) optData[size_t(kind)]->setChecked(true);
}

void frmWMSImage::Load() {
    const Tile_Service_Tables& t = data_.Tile_Services;
    Fill_Menu_Names(cboGSITileMap, t.Tile_Service_List, int32_t(t.Tile_Service_List.size()));
    Fill_Menu_Names(cboRVMapTileMap, t.Tile_Service_OldMap_List, 20);
    loading_ = true;
    // The folders as set (their events stay silent while loading), then the setting.
    FolderSelectUserGazo->Set_Folder(U(data_.Back_Image.User_Folder));
    FolderSelect->Set_Folder(U(data_.Folders.Folder[Folder_RVMap]));
    const Background_Dialog_Values v =
        Open_Background_Dialog(data_.Back_Image, t, data_.Image_Sets, data_.Map_Extent, data_.Map);
    // Set after the service lists are filled: their signals, raised before loading_ is set, can
    // tick this box, and the stored value has to win.
    chkBackImage->setChecked(v.Shown);
    ScrAlpha->setValue(v.Transparency);
    if (v.Kind >= 0 && size_t(v.Kind) < optData.size() && optData[size_t(v.Kind)])
        optData[size_t(v.Kind)]->setChecked(true);
    if (v.Kind == Back_Kind_GSI) cboGSITileMap->setCurrentIndex(v.GSI_Index);
    if (v.Kind == Back_Kind_OldMap) cboRVMapTileMap->setCurrentIndex(v.OldMap_Index);
    optImageTiming[size_t(v.Timing)]->setChecked(true);
    // Selects the first data set, which fills the periods; the stored choice then replaces it.
    Fill_DataSet_List();
    if (v.Image_Set_Usable) {
        // The row goes before the period, since changing the row empties and refills the period
        // list.
        lstRVMapDataset->setCurrentRow(v.Data_Set);
        cboRVMapTime->setCurrentIndex(v.Period);
    }
    // Only hidden: the buttons keep the stored timing, so OK reads the same value back.
    if (data_.Editor_Visible) framTiming->hide();
    if (!v.Japan) {
        // Of the seven kinds in the options table, 5 and 9 stay selectable. A kind added there has
        // to be considered here too.
        for (int k : {2, 3, 4, 7, 8}) optData[size_t(k)]->setEnabled(false);
        optData[Back_Kind_User]->setChecked(true);
    }
    loading_ = false;
}

void frmWMSImage::Fill_DataSet_List() {
    lstRVMapDataset->clear();
    const RVMap& rv = data_.Image_Sets;
    const bool usable = rv.Enabled() && rv.DataSetNum() > 0;
    lstRVMapDataset->setEnabled(usable);
    cboRVMapTime->setEnabled(usable);
    // With no rows DataSet_Click never gets to refill the periods, so old ones are cleared here.
    if (!usable) {
        cboRVMapTime->clear();
        return;
    }
    for (int32_t k = 0; k < rv.DataSetNum(); ++k) lstRVMapDataset->addItem(U(rv.DataSetName(k)));
    // Runs DataSet_Click for row 0. After a folder change by the user, that also selects the image
    // set as source.
    lstRVMapDataset->setCurrentRow(0);
}

void frmWMSImage::DataSet_Click(int row) {
    // Row -1 means that the list has no current row.
    if (row < 0) return;
    // This runs both inside Load and on a user's click. Restoring the former value, rather than
    // false, keeps the rest of Load silent.
    const bool was_loading = loading_;
    loading_ = true;  // the period list is filled by code
    cboRVMapTime->clear();
    const RVMap& rv = data_.Image_Sets;
    for (int32_t p = 0; p < rv.DataSetTimeNum(row); ++p) cboRVMapTime->addItem(U(rv.DataSetTimeTitle(row, p)));
    // Five periods select index 4; with none the index is -1, which means no selection.
    cboRVMapTime->setCurrentIndex(cboRVMapTime->count() - 1);  // the newest
    Set_Combo_DropWidth(cboRVMapTime);
    Set_Combo_ListCount(cboRVMapTime, cboRVMapTime->count());
    loading_ = was_loading;
    // The combo's own signal was held back above, so the source is selected explicitly; during
    // Load this call does nothing.
    Select_Option(Back_Kind_Image_Set);
}

void frmWMSImage::Image_Set_Folder_Changed(const QString& folder) {
    // Done even while loading, so that the image sets match the folder before Load reads them;
    // only the message and the refilling are left out then.
    const bool usable = Choose_Image_Set_Folder(folder.toStdString(), data_.Image_Sets, data_.Folders);
    if (loading_) return;
    if (!usable) MsgBox(Image_Set_Files_Missing, Box_Buttons::OK, Box_Icon::Exclamation);
    Fill_DataSet_List();
}

void frmWMSImage::User_Folder_Changed(const QString& qfolder) {
    if (loading_) return;
    const std::string folder = qfolder.toStdString();
    // A folder is stored only if it already has a position list or one is made for it below.
    if (Has_Position_List(folder)) {
        data_.Back_Image.User_Folder = folder;
        return;
    }
    MsgBox(Position_List_Missing_Message, Box_Buttons::OK, Box_Icon::Exclamation);
    // After No the stored folder stays as it was, while the folder box keeps the new one, which
    // OK_Click passes on.
    if (MsgBox(Ask_Make_Position_List, Box_Buttons::Yes_No, Box_Icon::Question) != Box_Answer::Yes) return;
    std::string problem;
    if (Make_Position_List(folder, ProgressLabel, &problem) > 0) {
        MsgBox(Position_List_Made);
        // A list can be made although something went wrong on the way; the folder is then accepted
        // and the problem still reported.
        if (!problem.empty()) MsgBox(problem, Box_Buttons::OK, Box_Icon::Exclamation);
        data_.Back_Image.User_Folder = folder;
    } else {
        MsgBox(problem.empty() ? No_World_Files : problem, Box_Buttons::OK, Box_Icon::Exclamation);
    }
}

void frmWMSImage::OK_Click() {
    Background_Dialog_Values v;
    // The whole array is passed, empty slots included, so that the index found is the kind number
    // itself.
    v.Kind = Get_Option_Index(std::vector<QRadioButton*>(optData.begin(), optData.end()));
    v.Shown = chkBackImage->isChecked();
    v.Transparency = ScrAlpha->value();
    v.Timing = std::max(Get_Option_Index(std::vector<QRadioButton*>(optImageTiming.begin(), optImageTiming.end())), 0);
    // An empty combo reports -1, which is raised to 0 here and for the old maps.
    v.GSI_Index = std::max(cboGSITileMap->currentIndex(), 0);
    v.OldMap_Index = std::max(cboRVMapTileMap->currentIndex(), 0);
    // Data_Set and Period may be -1 when no image sets are usable; this flag tells that case
    // apart.
    v.Image_Set_Usable = lstRVMapDataset->isEnabled();
    v.Data_Set = lstRVMapDataset->currentRow();
    v.Period = cboRVMapTime->currentIndex();
    v.User_Folder = FolderSelectUserGazo->Folder().toStdString();
    const std::string warning = Apply_Background_Dialog(v, data_.Back_Image);
    // A warning keeps the dialog open, so the user can correct the choice or cancel.
    if (!warning.empty()) {
        MsgBox(warning, Box_Buttons::OK, Box_Icon::Exclamation);
        return;
    }
    accept();
}

// QDialog calls this for the Escape key and the close box, so both take the same way out as the
// Cancel button.
void frmWMSImage::reject() { cmdCancel->click(); }

bool Show_Background_Dialog(Background_Dialog_Data& data, QWidget* owner) {
    frmWMSImage dialog(data, owner);
    // The result only tells how the dialog was closed; the choices themselves are already in data,
    // which the dialog holds by reference.
    return Run_Modal(dialog) == QDialog::Accepted;
}
