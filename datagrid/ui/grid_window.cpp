/*
 * Shows attribute data as editable sheets, one grid tab per layer, and on OK builds the data anew
 * from them. Activate fills the grid once, at the first show, and keeps the data it started from
 * in snapshot_; after that the edits live in the grid widget, and Read_Book turns them back into
 * sheets for the commit. A chosen map is the exception: it reaches the host and snapshot_ at once.
 * map_changed_ and data_changed_ decide what Cancel asks and drops, and OK, Cancel and Unload all
 * end in Finish.
 */
#include "datagrid/ui/grid_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "attrdata/layer_names.h"
#include "common/numbers.h"
#include "common/text_split.h"
#include "common/twips.h"
#include "common/ui/desktop_open.h"
#include "common/ui/file_dialog.h"
#include "common/ui/form_builder.h"
#include "common/ui/launchers.h"
#include "common/ui/message_box.h"
#include "common/ui/message_window.h"
#include "common/ui/placement.h"
#include "common/ui/wait_cursor.h"
#include "datagrid/grid_tools.h"
#include "datagrid/ui/restructure_windows.h"
#include "editordialogs/ui/object_dialogs.h"
#include "mapdata/dates.h"
#include "mapdata/ui/time_dialogs.h"
#include "nwGrid/ui/column_fit.h"
#include "nwGrid/ui/nw_grid.h"

namespace {
// fromStdString reads its bytes as UTF-8 and toStdString writes UTF-8, so the program's own
// strings must be UTF-8 too.
QString U(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }
// Both are in twips. Build places the widgets by them and Arrange_Grid_Window turns them into
// pixels again at a resize, so the two places have to go on sharing these constants.
constexpr double Top_Band = 1800;
constexpr double Side_Width = 3255;
// The tab of a sheet from an unnamed layer shows the layer's stand-in name;
// reading the sheets back turns that name, unchanged, into no name again.
std::string Sheet_Tab_Name(const Grid_Sheet& s, const Attribute_Data& ad) {
    return s.Name.empty() ? Get_Layer_Shown_Name(ad, s.Source_Layer()) : s.Name;
}
bool Is_Unnamed_Stand_In(const Grid_Sheet& s, const Attribute_Data& ad) {
    const int32_t L = s.Source_Layer();
    return Valid_Layer(ad, L) && ad.Layers[static_cast<size_t>(L)].Name.empty() &&
           s.Name == Get_Layer_Shown_Name(ad, L);
}

}  // namespace

const char* Grid_Window_Caption(Grid_Mode mode) {
    switch (mode) {
    case Grid_Mode::New_Data: return "新規属性データ作成";
    case Grid_Mode::Edit: return "属性データ編集";
    default: return "属性データ表示";
    }
}

// Build has to run first, since Set_Enabled_By_Mode touches the widgets it creates. The grid holds
// no sheets yet when the constructor returns; Activate adds them at the first show.
frmGrid::frmGrid(Grid_Window_Host host, Grid_Mode mode, QWidget* parent)
    : QMainWindow(parent), host_(std::move(host)), mode_(mode) {
    setObjectName("frmGrid");
    // Closing only hides the window, its owner deletes it. Finish depends on this, as it still
    // reads host_ after close().
    setAttribute(Qt::WA_DeleteOnClose, false);
    Build();
    // Set before Set_Enabled_By_Mode, which reads it. Activate later passes the same flag to
    // Put_Sheet, so it also decides whether the cells can be edited.
    Change_Enable = mode != Grid_Mode::View;
    Set_Enabled_By_Mode();
    setWindowTitle(QString::fromUtf8(Grid_Window_Caption(mode)));
    // Kept as a replaceable function. Cancel gives nullopt, while OK on an empty line gives an
    // empty string, so a caller can tell the two apart.
    Input_Box = [this](const std::string& prompt, const std::string& text) -> std::optional<std::string> {
        bool ok = false;
        const QString answer = QInputDialog::getText(this, QString::fromUtf8(Product_Name), U(prompt),
                                                     QLineEdit::Normal, U(text), &ok);
        if (!ok) return std::nullopt;
        return S(answer);
    };
}

frmGrid::~frmGrid() = default;

// Creates the widgets and connects their signals, without reading any data. Grid, ProgressLabel
// and cboDataKind start hidden: Activate shows the first once it is filled, cmdOK_Click the second
// during a commit, and Open_DataKind_Picker the third over a header cell.
void frmGrid::Build() {
    auto* mb = menuBar();
    mnuEdit = mb->addMenu(QString::fromUtf8("検索(&F)"));
    mnuEdit->setObjectName("mnuEdit");
    mnuObjectSearch = mnuEdit->addAction(QString::fromUtf8("検索(&F)"));
    mnuObjectSearch->setObjectName("mnuObjectSearch");
    mnuNextSearch[0] = mnuEdit->addAction(QString::fromUtf8("次を検索(&N)"));
    mnuNextSearch[0]->setObjectName("mnuNextSearch[0]");
    mnuNextSearch[1] = mnuEdit->addAction(QString::fromUtf8("前を検索(&B)"));
    mnuNextSearch[1]->setObjectName("mnuNextSearch[1]");
    mnuAddDefAtt = mb->addMenu(QString::fromUtf8("初期属性追加(&A)"));
    mnuAddDefAtt->setObjectName("mnuAddDefAtt");
    mnuAddDefAtt2PresentLayer = mnuAddDefAtt->addAction(QString::fromUtf8("現在のレイヤに追加(&P)"));
    mnuAddDefAtt2PresentLayer->setObjectName("mnuAddDefAtt2PresentLayer");
    mnuAddDefAttObjectGroup = mnuAddDefAtt->addAction(QString::fromUtf8("新しいレイヤにオブジェクトグループ単位で追加(&O)"));
    mnuAddDefAttObjectGroup->setObjectName("mnuAddDefAttObjectGroup");

    auto* c = new QWidget(this);
    setCentralWidget(c);
    Frame1 = Put<QGroupBox>(c, "Frame1", "地図ファイル", 360, 120, 3375, 1095);
    lblMapName = Put<QLabel>(Frame1, "lblMapName", "未設定", 120, 420, 2160, 300);
    cmdMapReference = Put_Button(Frame1, "cmdMapReference", "参照", 2400, 360, 855, 375);
    Frame3 = Put<QGroupBox>(c, "Frame3", "空白セルの扱い", 3840, 120, 2175, 1095);
    cboMissingValue = Put_Combo(Frame3, "cboMissingValue", false, {Missing_Choice_Texts[0], Missing_Choice_Texts[1]},
                                120, 420, 1935, 330);
    cboMissingValue->setCurrentIndex(0);
    // The captions need more room in the IPA fonts than the design gave:
    // the copy button is wider and the buttons beside it move right.
    cmdObjectNameCopy = Put_Button(c, "cmdObjectNameCopy", "オブジェクト名コピーパネル", 6240, 600, 2880, 375);
    connect(cmdObjectNameCopy, &QPushButton::clicked, this, [this] { cmdObjectNameCopy_Click(); });
    ProgressLabel = Put<QLabel>(c, "ProgressLabel", "", 9360, 0, 3000, 420);
    ProgressLabel->hide();
    cmdOK = Put_Button(c, "cmdOK", "OK", 9360, 600, 900, 375);
    cmdCancel = Put_Button(c, "cmdCancel", "ｷｬﾝｾﾙ", 10320, 600, 900, 375);
    cmdHelp = Put_Button(c, "cmdHelp", "ヘルプ", 11280, 600, 900, 375);

    Grid = new nwGrid(c);
    Grid->setObjectName("nwGrid");
    Grid->TabVisible(true);  // one tab per layer
    // A provisional size; Arrange_Grid_Window replaces it as soon as the sheets are in.
    Place_Twips(Grid, 0, Top_Band, 9000, 6000);
    Grid->hide();
    picTimeSet = new QWidget(c);
    picTimeSet->setObjectName("picTimeSet");
    Place_Twips(picTimeSet, 9000, Top_Band + 490, Side_Width, 2800);
    Frame6 = Put<QGroupBox>(picTimeSet, "Frame6", "レイヤの種類", 120, 120, 3015, 1320);
    // The order of the entries is the numbering of the kinds: cboLayerData_Click stores the chosen
    // index as the sheet's kind, and Show_Layer_Panel selects an entry by that number.
    cboLayerData = Put_Combo(Frame6, "cboLayerData", false,
                             {Layer_Kind_Texts[0], Layer_Kind_Texts[1], Layer_Kind_Texts[2]}, 120, 360, 2775, 330);
    lblLayerShape = Put<QLabel>(Frame6, "lblLayerShape", "", 120, 840, 2775, 300);
    Frame4 = Put<QGroupBox>(picTimeSet, "Frame4", "時期設定", 120, 1560, 3015, 1095);
    lblTimeSet = Put<QLabel>(Frame4, "lblTimeSet", "未設定", 120, 360, 2775, 300);
    cmdTimeSet = Put_Button(Frame4, "cmdTimeSet", "設定", 1920, 660, 975, 375);
    std::vector<std::string> kinds(Data_Kind_Texts.begin(), Data_Kind_Texts.end());
    // One combo serves the kind cells of all sheets. It is a child of the central widget, not of
    // the grid, so its position must be worked out in the central widget's coordinates.
    cboDataKind = Put_Combo(c, "cboDataKind", false, kinds, 0, 0, 1500, 330);
    cboDataKind->hide();
    // The filter lets eventFilter see the combo lose the focus, which counts as accepting the
    // entry it shows.
    cboDataKind->installEventFilter(this);
    Set_Combo_DropWidth(cboDataKind);
    Set_Combo_DropWidth(cboLayerData);
    Size_Twips(this, 12480, 9000);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { Show_Help(this, 224); });
    connect(cmdMapReference, &QPushButton::clicked, this, [this] { cmdMapReference_Click(); });
    connect(cmdTimeSet, &QPushButton::clicked, this, [this] { cmdTimeSet_Click(); });
    // activated fires only on a choice by the user. With currentIndexChanged, the setCurrentIndex
    // in Show_Layer_Panel would come back here and mark the data as changed on a mere tab switch.
    connect(cboLayerData, qOverload<int>(&QComboBox::activated), this, [this](int i) { cboLayerData_Click(i); });
    connect(cboDataKind, &QComboBox::textActivated, this, [this](const QString& t) { Data_Kind_Chosen(t); });
    connect(mnuObjectSearch, &QAction::triggered, this, [this] { mnuObjectSearch_Click(); });
    for (int i = 0; i < 2; ++i) connect(mnuNextSearch[i], &QAction::triggered, this, [this, i] { mnuNextSearch_Click(i); });
    connect(mnuAddDefAtt2PresentLayer, &QAction::triggered, this, [this] { mnuAddDefAtt2PresentLayer_Click(); });
    connect(mnuAddDefAttObjectGroup, &QAction::triggered, this, [this] { mnuAddDefAttObjectGroup_Click(); });

    auto changed = [this] { data_changed_ = true; };
    connect(Grid, &nwGrid::ChangeData, this, [this] {
        Fit_Column_Widths(*Grid, Grid->Layer(), 1);
        data_changed_ = true;
    });
    connect(Grid, &nwGrid::ChangeFixedXS, this, changed);
    connect(Grid, &nwGrid::ChangeFixedUpperLeft, this, changed);
    // A title or unit may have been edited, and the kind caption and the column's alignment are
    // derived from these, so both are worked out again.
    connect(Grid, &nwGrid::ChangeFixedYS, this, [this] {
        Refresh_Captions(Grid->Layer());
        Grid->Refresh();
        data_changed_ = true;
    });
    connect(Grid, &nwGrid::AddLayerRequest, this, [this](int at) { Add_Sheet(at); });
    connect(Grid, &nwGrid::ChangeLayerSelect, this, [this](int, int) { Show_Layer_Panel(); });
    connect(Grid, &nwGrid::ClickFixedYS2, this,
            [this](int layer, int x, int y, const QString& value, float top, float left, float width, float) {
                Open_DataKind_Picker(layer, x, y, value, top, left, width);
            });
    // After a deletion another sheet is the current one, so the side panel has to be read again;
    // other changes of the tabs only count as an edit.
    connect(Grid, &nwGrid::ChangeLayer, this, [this](bool, bool, bool deleted) {
        data_changed_ = true;
        if (deleted) Show_Layer_Panel();
    });
}

// Applies Change_Enable to the widgets that lead to an edit. cmdTimeSet is left enabled here, and
// its handler returns at once in View mode instead. Each menu is switched together with its
// menuAction, the entry seen in the menu bar.
void frmGrid::Set_Enabled_By_Mode() {
    const bool on = Change_Enable;
    for (QWidget* w : {static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Frame3), static_cast<QWidget*>(cmdOK),
                       static_cast<QWidget*>(cboLayerData)})
        w->setEnabled(on);
    mnuAddDefAtt->setEnabled(on);
    mnuEdit->setEnabled(on);
    mnuAddDefAtt->menuAction()->setEnabled(on);
    mnuEdit->menuAction()->setEnabled(on);
    cmdObjectNameCopy->setVisible(on);
}

// Works as a toggle: a press while the panel is visible destroys it. A panel the user closed by
// its own means is still held but not visible, so the next press goes on and replaces it with a
// new one.
void frmGrid::cmdObjectNameCopy_Click() {
    if (name_copy_ && name_copy_->isVisible()) {
        name_copy_.reset();
        return;
    }
    if (!host_.Map || !host_.Attr || host_.Attr->Data_Info.Map_File.empty()) {
        Show_MsgBox("地図ファイルを設定してください。", 1);
        return;
    }
    // The names valid at the date of the current sheet.
    Name_Copy_Opening opening;
    // Slot 2 of the layer data holds the sheet's date as text. Without time mode, or with no
    // sheet, the opening keeps its default date.
    if (host_.Map->Current_Map_Info.Time_Mode && Grid->LayerMax() > 0)
        opening.Date = static_cast<int32_t>(Lenient_Number_Value(S(Grid->LayerData(Grid->Layer(), 2))));
    // The date comes from the sheet, so the panel does not offer one of its own.
    opening.Date_Frame_Enabled = false;
    name_copy_.reset(Make_Object_Name_Copy(*host_.Map, host_.Rules, opening, this));
    name_copy_->setWindowFlag(Qt::WindowStaysOnTopHint);
    name_copy_->show();
}

void frmGrid::Put_Sheet(int32_t i, const Grid_Sheet& s, bool editable) {
    // The rows of a layer of synthetic objects are its objects': neither
    // their names nor their number may change.
    const bool names = editable && !s.Names_Fixed;
    // The grid gets at least one column and one row even when the sheet has none, while the loops
    // below run over the sheet's real size. A sheet of 0 x 0 thus appears as a single blank cell,
    // and Read_Book reads it back as 1 x 1.
    Grid->AddLayer(U(Sheet_Tab_Name(s, snapshot_)), i, std::max(s.Xsize, 1), std::max(s.Ysize, 1), 2, 1, 4, 2, editable, editable, names,
                   editable, names, editable, false);
    // These texts travel with the tab and tie it to its origin: slot 1 is the kind and slot 2 the
    // date. Show_Layer_Panel and Read_Book decode them again through Grid_Sheet.
    for (int k = 0; k < 3; ++k) Grid->LayerData(i, k, U(s.Layer_Data[static_cast<size_t>(k)]));
    Grid->FixedXSWidth(i, 0, 50);
    Grid->FixedXSWidth(i, 1, 150);
    Grid->FixedYSHeight(i, 2, 38);
    // Header row 1 holds the kind, row 2 the title and row 3 the unit, and fixed column 1 holds
    // the object names. Read_Book, Refresh_Captions and Data_Kind_Chosen use the same positions,
    // so a change here must be made there as well.
    Grid->FixedUpperLeftData(i, 1, 1, QString::fromUtf8("データの種類"));
    Grid->FixedUpperLeftData(i, 1, 2, QString::fromUtf8("タイトル"));
    Grid->FixedUpperLeftData(i, 1, 3, QString::fromUtf8("単位"));
    for (int32_t c = 0; c < s.Xsize; ++c) {
        Grid->FixedYSData(i, c, 1, U(s.Kind_Captions[c]));
        Grid->FixedYSData(i, c, 2, U(s.Titles[c]));
        Grid->FixedYSData(i, c, 3, U(s.Units[c]));
        Grid->GridAlligntment(i, c, Column_Alignment(s.Titles[c], s.Units[c]));
        for (int32_t r = 0; r < s.Ysize; ++r) {
            const std::string& t = s.Cell(c, r);
            // Blank cells are skipped to save a call for each of them; this relies on a newly
            // added layer being blank.
            if (!t.empty()) Grid->GridData(i, c, r, U(t));
        }
    }
    for (int32_t r = 0; r < s.Ysize; ++r)
        if (!s.Names[r].empty()) Grid->FixedXSData(i, 1, r, U(s.Names[r]));
    // Comes last, because the widths are fitted to the texts just written.
    Fit_Column_Widths(*Grid, i, 1);
}

// The reverse of Put_Sheet. Sizes come from the grid and not from snapshot_, since rows, columns
// and whole tabs may have been added or removed meanwhile. The grid itself is not changed, so a
// refused OK can simply be tried again.
Sheet_Book frmGrid::Read_Book() const {
    Sheet_Book book;
    book.Missing_Choice = cboMissingValue->currentIndex() == 1 ? 1 : 0;
    for (int32_t i = 0; i < Grid->LayerMax(); ++i) {
        const int32_t w = Grid->Xsize(i), h = Grid->Ysize(i);
        Grid_Sheet s(S(Grid->LayerName(i)), w, h);
        for (int k = 0; k < 3; ++k) s.Layer_Data[static_cast<size_t>(k)] = S(Grid->LayerData(i, k));
        // Must follow the copying of Layer_Data, because the test finds the sheet's source layer
        // through those texts.
        if (Is_Unnamed_Stand_In(s, snapshot_)) s.Name.clear();
        // The blocks are fetched whole, once per sheet, and indexed by column first, then by row:
        // head[c][2] is the title of column c, and names[1][r] the object name of row r.
        const QList<QStringList> head = Grid->GetFixedYSDataAlley(i);
        const QList<QStringList> names = Grid->GetFixedXSDataAlley(i);
        const QList<QStringList> cells = Grid->GetGridDataAlley(i);
        for (int32_t c = 0; c < w; ++c) {
            s.Kind_Captions[c] = S(head[c][1]);
            s.Titles[c] = S(head[c][2]);
            s.Units[c] = S(head[c][3]);
            const QStringList& col = cells[c];
            for (int32_t r = 0; r < h; ++r)
                if (!col[r].isEmpty()) s.Cell(c, r) = S(col[r]);
        }
        for (int32_t r = 0; r < h; ++r) s.Names[r] = S(names[1][r]);
        s.Names_Fixed = i < static_cast<int32_t>(snapshot_.Layers.size()) && Is_Synthetic_Sheet(s, snapshot_);
        book.Sheets.push_back(std::move(s));
    }
    return book;
}

// Header row 1 is a derived text, made from the sheet's kind, the column's position, its title and
// its unit. Call this after any of them changes, or the row goes stale. An index outside the tabs
// is ignored.
void frmGrid::Refresh_Captions(int32_t i) {
    if (i < 0 || i >= Grid->LayerMax()) return;
    const int32_t kind = static_cast<int32_t>(Lenient_Number_Value(S(Grid->LayerData(i, 1))));
    for (int32_t c = 0; c < Grid->Xsize(i); ++c) {
        const std::string t = S(Grid->FixedYSData(i, c, 2)), u = S(Grid->FixedYSData(i, c, 3));
        Grid->FixedYSData(i, c, 1, U(DataKind_Caption(kind, c, t, u)));
        Grid->GridAlligntment(i, c, Column_Alignment(t, u));
    }
    Fit_Column_Widths(*Grid, i, 1);
}

// Runs at every show but works only once; filling again would overwrite what the user has typed
// since.
void frmGrid::Activate() {
    if (activated_) return;
    Attribute_Data& ad = *host_.Attr;
    Sheet_Book book;
    // With nothing loaded there are no old layers to compare with: snapshot_ is emptied and the
    // window starts with a single new sheet. A map may be named already, and its name is then
    // shown.
    if (ad.Data_Source_State == Source_None) {
        snapshot_ = Attribute_Data{};
        book.Sheets.push_back(New_Grid_Sheet("新しいレイヤ"));
        if (!ad.Data_Info.Map_File.empty()) lblMapName->setText(U(ad.Data_Info.Map_File));
    } else {
        // A full copy, because cmdOK_Click has the commit write into this same Attribute_Data
        // while it still needs the old state to compare the sheets with.
        snapshot_ = ad;
        book = Fill_Grid_From_Data(ad);
        lblMapName->setText(U(ad.Data_Info.Map_File));
        cboMissingValue->setCurrentIndex(book.Missing_Choice);
    }
    for (size_t i = 0; i < book.Sheets.size(); ++i)
        Put_Sheet(static_cast<int32_t>(i), book.Sheets[i], Change_Enable);
    Arrange_Grid_Window();
    // Show is the grid's own method; show is QWidget's and undoes the hide() from Build.
    Grid->Show();
    Grid->show();
    Show_Layer_Panel();
    activated_ = true;
    // Cleared after the filling, so that any change signals it raised do not make Cancel ask about
    // edits nobody made.
    data_changed_ = false;
}

void frmGrid::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    Activate();
}

// Sizes that arrive before the sheets are in can be passed over, since Activate arranges the
// window itself.
void frmGrid::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    if (activated_ && !isMinimized()) Arrange_Grid_Window();
}

// The grid takes what the top band and the side panel leave, and never less than 0. At 15 twips to
// the pixel the band is 120 and the side 217 pixels, so a centre of 832 x 580 gives a grid of 615
// x 460 at y = 120, with the side panel at x = 615, y = 152.
void frmGrid::Arrange_Grid_Window() {
    QWidget* c = centralWidget();
    const int top = static_cast<int>(Top_Band / Twips_Per_Pixel_Y);
    const int side = static_cast<int>(Side_Width / Twips_Per_Pixel_X);
    const int w = std::max(c->width() - side, 0);
    const int h = std::max(c->height() - top, 0);
    Grid->setGeometry(0, top, w, h);
    picTimeSet->move(w, top + static_cast<int>(490 / Twips_Per_Pixel_Y));
}

// Brings the side panel in line with the current tab. The local Grid_Sheet holds no cells and
// serves only to decode the three layer texts.
void frmGrid::Show_Layer_Panel() {
    const int32_t s = Grid->Layer();
    if (s < 0 || s >= Grid->LayerMax()) return;
    Grid_Sheet sheet;
    for (int k = 0; k < 3; ++k) sheet.Layer_Data[static_cast<size_t>(k)] = S(Grid->LayerData(s, k));
    // The kind comes from a text in the grid, so it is kept within the combo's three entries.
    const int32_t kind = std::clamp(sheet.Kind_Index(), 0, 2);
    cboLayerData->setCurrentIndex(kind);
    // -1 marks a sheet that no loaded layer stands behind: its kind is still open and it has no
    // shape to show. The kind of a sheet from a loaded layer is fixed.
    if (sheet.Source_Layer() == -1) {
        cboLayerData->setEnabled(Change_Enable);
        lblLayerShape->clear();
    } else {
        cboLayerData->setEnabled(false);
        lblLayerShape->setText(U(Sheet_Shape_Caption(sheet, snapshot_)));
    }
    lblTimeSet->setText(U(Get_Date_String(sheet.Date())));
}

void frmGrid::Add_Sheet(int at) {
    // New_Sheet_Name gets a book with nothing but the tab names, which avoids reading all the
    // cells just to find a name.
    const Sheet_Book names_only = [&] {
        Sheet_Book b;
        for (int32_t i = 0; i < Grid->LayerMax(); ++i) {
            Grid_Sheet s;
            s.Name = S(Grid->LayerName(i));
            b.Sheets.push_back(std::move(s));
        }
        return b;
    }();
    // LayerMax itself is allowed and appends the sheet after the last tab.
    at = std::clamp(at, 0, static_cast<int>(Grid->LayerMax()));
    Put_Sheet(at, New_Grid_Sheet(New_Sheet_Name(names_only)), true);
    Grid->Layer(at);
    Refresh_Captions(at);
    Grid->Refresh();
    Show_Layer_Panel();
    data_changed_ = true;
}

// Remembers the clicked cell in picker_sheet_, picker_x_ and picker_y_, because the choice arrives
// later, through Data_Kind_Chosen, without saying which cell it is for.
void frmGrid::Open_DataKind_Picker(int layer, int x, int y, const QString& value, float top, float left, float width) {
    if (!Change_Enable) return;
    picker_sheet_ = layer;
    picker_x_ = x;
    picker_y_ = y;
    // The grid reports the cell relative to itself, so its own position is added. Narrow columns
    // still get a picker 80 pixels wide.
    cboDataKind->setGeometry(Grid->x() + static_cast<int>(left), Grid->y() + static_cast<int>(top),
                             std::max(static_cast<int>(width), 80), cboDataKind->height());
    // findText gives -1 for a text that is not in the list; the combo then shows no entry, and
    // eventFilter hides it without writing anything.
    cboDataKind->setCurrentIndex(cboDataKind->findText(value));
    cboDataKind->show();
    cboDataKind->raise();
    cboDataKind->setFocus();
    // The list opens only after the click has been fully handled. By then the picker may have lost
    // the focus and gone, hence the test.
    QTimer::singleShot(0, cboDataKind, [this] {
        if (cboDataKind->isVisible()) cboDataKind->showPopup();
    });
}

bool frmGrid::eventFilter(QObject* watched, QEvent* e) {
    // The picker leaves when it loses the focus (not to its own list): the
    // header cell takes the entry it shows.
    if (watched == cboDataKind && e->type() == QEvent::FocusOut && cboDataKind->isVisible() &&
        !cboDataKind->view()->isVisible()) {
        if (cboDataKind->currentIndex() >= 0)
            Data_Kind_Chosen(cboDataKind->currentText());
        else
            cboDataKind->hide();
    }
    return QMainWindow::eventFilter(watched, e);
}

// The chosen kind is kept in the title and unit: Apply_DataKind_Choice adjusts these two texts,
// they are written back, and Refresh_Captions derives the caption from them again.
void frmGrid::Data_Kind_Chosen(const QString& text) {
    cboDataKind->hide();
    const int32_t s = picker_sheet_, c = picker_x_;
    // The sheet or column may have been removed while the picker was open, so the remembered
    // position is checked first.
    if (s < 0 || s >= Grid->LayerMax() || c < 0 || c >= Grid->Xsize(s)) return;
    Grid->FixedYSData(s, c, picker_y_, text);
    std::string t = S(Grid->FixedYSData(s, c, 2)), u = S(Grid->FixedYSData(s, c, 3));
    Apply_DataKind_Choice(S(text), t, u);
    Grid->FixedYSData(s, c, 2, U(t));
    Grid->FixedYSData(s, c, 3, U(u));
    Refresh_Captions(s);
    Grid->Refresh();
    data_changed_ = true;
}

void frmGrid::cboLayerData_Click(int index) {
    const int32_t s = Grid->Layer();
    if (index == Sheet_Trip_Data && Grid->Xsize(s) < 3) {
        MsgBox("移動データレイヤのデータ項目数は３以上必要です。", Box_Buttons::OK, Box_Icon::Exclamation);
        Show_Layer_Panel();  // the combo shows the kind the sheet kept
        return;
    }
    // Stored as text, the third entry as "2". The captions depend on the kind, so they are
    // refreshed next.
    Grid->LayerData(s, 1, QString::number(index));
    Refresh_Captions(s);
    Grid->Refresh();
    data_changed_ = true;
}

// Warns only when no map is named and no data are loaded either; loaded data pass even with an
// empty map name.
bool frmGrid::Have_Map_Or_Warn() {
    if (host_.Attr->Data_Info.Map_File.empty() && host_.Attr->Data_Source_State == Source_None) {
        MsgBox("地図ファイルを設定してください。", Box_Buttons::OK, Box_Icon::Exclamation);
        return false;
    }
    return true;
}

// Has the host read another map and takes over its name. This acts at once and does not wait for
// OK, which is why loaded data call for a confirmation first and why map_changed_ is kept apart
// from data_changed_.
void frmGrid::cmdMapReference_Click() {
    if (host_.Attr->Data_Source_State != Source_None) {
        MsgBox_Position_Set();
        if (MsgBox("地図ファイルを変更すると属性データにも影響する可能性があります。\r\nよろしいですか？",
                   Box_Buttons::Yes_No_Cancel, Box_Icon::Question) != Box_Answer::Yes)
            return;
    }
    std::string path, name;
    std::string folder = host_.Map_Folder ? *host_.Map_Folder : std::string();
    if (!Open_File_Dialog(this, folder, "使用する地図ファイル", "地図ファイル\t*.mpf\t", path, name)) return;
    // The length is tested first, as size() - 4 would wrap around on a shorter path. The ending
    // may be in either case.
    if (path.size() < 4 || Upper_Ascii(path.substr(path.size() - 4)) != ".MPF") {
        MsgBox_Position_Set();
        Show_MsgBox("フォルダが違うか、地図ファイルでありません。", 1);
        return;
    }
    Wait_Cursor busy;
    // A host without Read_Map counts as a refusal.
    const bool ok = host_.Read_Map && host_.Read_Map(path);
    busy.End();
    // A refused file changes nothing: the label keeps the loaded map's name
    // and the synthetic objects keep their members.
    if (!ok) return;
    // Drops the four characters of the extension: "sample.mpf" becomes "sample".
    const std::string base = name.size() >= 4 ? name.substr(0, name.size() - 4) : name;
    lblMapName->setText(U(base));
    map_changed_ = data_changed_ = true;
    host_.Attr->Data_Info.Map_File = name.find('.') != std::string::npos ? base : name;
    // The lookup has to be built after Read_Map, so that the synthetic objects in snapshot_ are
    // linked to objects of the new map. The text returned lists what went wrong and is empty when
    // there is nothing to tell.
    Object_Name_Lookup names;
    names.Build(*host_.Map, host_.Rules);
    const std::string text = Relink_Synthetic_Objects(snapshot_, names);
    if (!text.empty()) Show_Message(text, "時系列集計オブジェクトのエラー", false);
}

void frmGrid::cmdTimeSet_Click() {
    if (mode_ == Grid_Mode::View) return;
    if (!Have_Map_Or_Warn()) return;
    const int32_t s = Grid->Layer();
    Grid_Sheet sheet;
    for (int k = 0; k < 3; ++k) sheet.Layer_Data[static_cast<size_t>(k)] = S(Grid->LayerData(s, k));
    if (!host_.Map->Current_Map_Info.Time_Mode) {
        MsgBox("この地図ファイルは時期を設定する必要はありません。");
        return;
    }
    if (Is_Synthetic_Sheet(sheet, snapshot_)) {
        MsgBox("時系列集計したレイヤは時期を変更できません。", Box_Buttons::OK, Box_Icon::Exclamation);
        return;
    }
    if (sheet.Kind_Index() == Sheet_Trip_Definition) {
        MsgBox("移動データの主体定義レイヤには時期を設定する必要はありません。", Box_Buttons::OK, Box_Icon::Exclamation);
        return;
    }
    int32_t date = sheet.Date();
    const int32_t before = date;
    // Choosing the same date again is no edit and leaves data_changed_ alone.
    if (!Set_Date_by_Dialog(date) || date == before) return;
    Grid->LayerData(s, 2, QString::number(date));
    Show_Layer_Panel();
    data_changed_ = true;
}

// The new columns are worked out on a copy read from the grid, so a refusal leaves the grid as it
// was. Only the added columns are then written back.
void frmGrid::mnuAddDefAtt2PresentLayer_Click() {
    if (!Have_Map_Or_Warn()) return;
    Sheet_Book book = Read_Book();
    const int32_t s = Grid->Layer();
    Grid_Sheet& sheet = book.Sheets[static_cast<size_t>(s)];
    Object_Name_Lookup names;
    names.Build(*host_.Map, host_.Rules);
    std::string message;
    // Taken before the call, which raises Xsize. With 5 columns before and 7 after, two are
    // inserted at position 5, and the loop fills columns 5 and 6.
    const int32_t old_columns = sheet.Xsize;
    if (!Add_DefAttr_To_Sheet(sheet, *host_.Map, names, message)) {
        MsgBox(message, Box_Buttons::OK, Box_Icon::Exclamation);
        return;
    }
    Grid->AddDataItem(s, old_columns, sheet.Xsize - old_columns);
    for (int32_t c = old_columns; c < sheet.Xsize; ++c) {
        Grid->FixedYSData(s, c, 2, U(sheet.Titles[c]));
        Grid->FixedYSData(s, c, 3, U(sheet.Units[c]));
        for (int32_t r = 0; r < sheet.Ysize; ++r)
            if (!sheet.Cell(c, r).empty()) Grid->GridData(s, c, r, U(sheet.Cell(c, r)));
    }
    Refresh_Captions(s);
    Grid->Refresh();
    data_changed_ = true;
}

void frmGrid::mnuAddDefAttObjectGroup_Click() {
    if (!Have_Map_Or_Warn()) return;
    const std::vector<int32_t> groups = DefAttr_Object_Groups(*host_.Map);
    if (groups.empty()) {
        MsgBox("初期属性データを持つオブジェクトグループはありません。", Box_Buttons::OK, Box_Icon::Exclamation);
        return;
    }
    std::vector<std::string> items;
    for (int32_t g : groups) items.push_back(host_.Map->ObjectKind_Data[static_cast<size_t>(g)].Name);
    // items runs parallel to groups, so the answer k is an index into groups and not the group's
    // own number. A negative answer means nothing was chosen.
    const int32_t k = Select_from_List(static_cast<int32_t>(items.size()), items, "オブジェクトグループ", 0);
    if (k < 0) return;
    // -1 stands for no date and stays so for a map without time mode. With time mode, cancelling
    // the date dialog ends here, before any sheet is added.
    int32_t date = -1;
    if (host_.Map->Current_Map_Info.Time_Mode) {
        MsgBox("レイヤの時期を指定してください。");
        if (!Set_Date_by_Dialog(date)) {
            MsgBox("初期属性データを取得できませんでした。");
            return;
        }
    }
    const int32_t at = Grid->LayerMax();
    Put_Sheet(at, DefAttr_Group_Sheet(*host_.Map, groups[static_cast<size_t>(k)], date), true);
    Grid->Layer(at);
    Grid->Refresh();
    Show_Layer_Panel();
    data_changed_ = true;
}

void frmGrid::mnuObjectSearch_Click() {
    const std::optional<std::string> answer =
        Input_Box("検索文字列\r\n\r\n（ワイルドカード　*　?　使用可）", search_text_);
    // The text is remembered for the next and previous searches and offered again at the next
    // prompt; cancelling the prompt empties it.
    search_text_ = answer.value_or("");
    if (!search_text_.empty()) Grid->Find(U(search_text_));
}

void frmGrid::mnuNextSearch_Click(int index) {
    if (index == 0)
        Grid->Find(U(search_text_));
    else
        Grid->FindRev(U(search_text_));
}

// Commits the sheets and closes the window only when the outcome is Done. The other outcomes show
// their message and return with the grid untouched, so the user can correct the sheets and press
// OK again.
void frmGrid::cmdOK_Click() {
    Attribute_Data& ad = *host_.Attr;
    // Must be read before the commit, which writes into ad.
    const bool new_data = ad.Data_Source_State == Source_None;
    const Sheet_Book book = Read_Book();
    Wait_Cursor busy;
    Grid_Commit_Result r =
        Commit_Sheets(book, snapshot_, *host_.Map, host_.Rules, host_.Env, ad, map_changed_,
                      [this](const std::string& caption, int32_t value, int32_t max) {
                          ProgressLabel->setText(U(caption) + QString(" %1/%2").arg(value).arg(max));
                          ProgressLabel->show();
                      });
    ProgressLabel->hide();
    // The wait cursor ends before the message boxes below, which wait for the user.
    busy.End();
    using Stage = Grid_Commit_Result::Stage;
    switch (r.Outcome) {
    case Stage::No_Map: MsgBox(r.Message, Box_Buttons::OK, Box_Icon::Exclamation); return;
    case Stage::Date_Problem: MsgBox(r.Message, Box_Buttons::OK, Box_Icon::Exclamation); return;
    case Stage::Sheet_Problems:
        MsgBox_Position_Set();
        Show_MsgBox("エラーがあります。", 1);
        Show_Message(r.Message, "エラーがあります。", false);
        return;
    case Stage::Trip_Problem:
        if (!r.Message.empty()) Show_Message(r.Message, "移動データに問題があります", false);
        return;
    case Stage::Shape_Problem:
        for (const Shape_Mix_Report& rep : r.Shape_Reports) {
            MsgBox(rep.Box_Text, Box_Buttons::OK, Box_Icon::Exclamation);
            Show_Message(rep.Window_Text, "", false);
        }
        return;
    case Stage::Done: break;
    }
    // Comes after the commit because it matches the old items in snapshot_ with the new ones in
    // ad. New data have no old items to continue.
    if (!new_data) {
        // Which old item each column continues, as the user confirms it.
        r.Item_Source = Map_Old_Data_Items(this, snapshot_, ad, r.Layer_Source);
        // Points to a member of this window, so the receiver may use it only while the window
        // exists. Committed is therefore called before Finish.
        r.Snapshot = &snapshot_;
    }
    if (host_.Committed) host_.Committed(r, new_data, map_changed_);
    // Not an error: the data are already committed, and the user is only shown this text.
    if (!r.Not_Number_Text.empty()) Show_Message(r.Not_Number_Text, "", false);
    Finish(true);
}

void frmGrid::cmdCancel_Click() {
    if (map_changed_ || data_changed_) {
        MsgBox_Position_Set();
        if (MsgBox("データが変更されていますが、記録せずに終了します。\r\nよろしいですか？", Box_Buttons::Yes_No,
                   Box_Icon::Question) != Box_Answer::Yes)
            return;
    }
    // The host already holds the new map, which the loaded data were not made for. They are marked
    // as no data, and the host is told so that it can follow.
    if (map_changed_) {
        host_.Attr->Data_Source_State = Source_None;
        if (host_.Map_Change_Cancelled) host_.Map_Change_Cancelled();
    }
    Finish(false);
}

// Closes without asking, whatever has been changed.
void frmGrid::Unload() { Finish(false); }

void frmGrid::Finish(bool) {
    // Set before close(), which sends the closeEvent: without the flag that handler would refuse
    // the event and call Cancel again.
    closing_ = true;
    close();
    if (host_.Closed) host_.Closed();
}

void frmGrid::closeEvent(QCloseEvent* e) {
    if (closing_) {
        e->accept();
        return;
    }
    // The close box is Cancel: it asks after changes, and after a map change
    // the loaded data are dropped with it.
    e->ignore();
    cmdCancel_Click();
}
