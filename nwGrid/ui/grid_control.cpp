/*
 * Connects the grid's widgets (tabs, drawing surface, scroll bars, edit box, menus) with the cell
 * storage in Sheets. Input comes in through eventFilter, signals and menu actions; the handlers
 * change the current layer, then lay out, set the scroll bars and paint into the image Picture,
 * which a paint event merely copies to the surface. EditX and EditY name the cell that a commit
 * writes and a single-cell paint draws. The flags tab_off_ and ending_edit_ keep widget changes
 * made by the code itself from being taken for user actions. Host slots run inside the emitted
 * signals, so state has to be looked up again after them.
 */
#include "nwGrid/ui/grid_control.h"

#include "nwGrid/grid_search.h"
#include "nwGrid/key_codes.h"
#include "nwGrid/ui/cell_painter.h"
#include "nwGrid/ui/nw_grid.h"
#include "nwGrid/ui/qt_keys.h"

#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// The length is passed along because a string_view need not end with a null.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
std::string U8(const QString& s) { return s.toStdString(); }

// Red sits in the lowest byte: 0xFF8000 gives red 0, green 128 and blue 255.
QColor Colour(int32_t rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

// The font of the drawing surface: the Japanese UI font at 11 points.
QFont Grid_Font() {
    QFont f(QStringLiteral("IPAGothic"));
    f.setPointSize(11);
    return f;
}

// Design width of a layer tab in twips: room for a name of seven Japanese
// characters ("新しいレイヤ1") in the IPA fonts.
constexpr int32_t Tab_Width_Twips = 1800;

Box_Answer Qt_Message_Box(QWidget* parent, const QString& text, Box_Buttons buttons, bool exclamation) {
    QMessageBox box(exclamation ? QMessageBox::Warning : QMessageBox::NoIcon, QString(), text, QMessageBox::NoButton,
                    parent);
    switch (buttons) {
    case Box_Buttons::OK: box.setStandardButtons(QMessageBox::Ok); break;
    case Box_Buttons::OK_Cancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case Box_Buttons::Yes_No: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case Box_Buttons::Yes_No_Cancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Ok: return Box_Answer::OK;
    case QMessageBox::Yes: return Box_Answer::Yes;
    case QMessageBox::No: return Box_Answer::No;
    // Whatever is not one of the three answers above counts as Cancel, so a caller that waits for
    // Yes does nothing.
    default: return Box_Answer::Cancel;
    }
}

}  // namespace

// ---- creation ----------------------------------------------------------------

nwGrid::Message_Box_Function Grid_Control::Host_Message_Box;
// When set, this supplies the text of a paste instead of the system clipboard. It is static, so
// one function serves every grid; CopySelection does not go through it.
nwGrid::Clipboard_Text_Function Grid_Control::Host_Clipboard_Text;

// Builds the widgets and menus first and calls Clear and the setters last, since those reach into
// the edit box, the tab bar and the menu actions. The object is a child of the owner, so Qt
// deletes it together with the owner.
Grid_Control::Grid_Control(nwGrid* owner) : QObject(owner), q(owner) {
    Message_Box = [this](const QString& text, Box_Buttons buttons, bool exclamation) {
        // Tested at each call and not once here, so a host function set after the grid was made
        // still takes effect.
        if (Host_Message_Box) return Host_Message_Box(text, buttons, exclamation);
        return Qt_Message_Box(q, text, buttons, exclamation);
    };
    Input_Box = [this](const QString& prompt, const QString& answer) -> std::optional<QString> {
        bool ok = false;
        QString text = QInputDialog::getText(q, QString(), prompt, QLineEdit::Normal, answer, &ok);
        // A cancelled dialog gives no value, while an empty line that was confirmed gives an empty
        // string.
        if (!ok) return std::nullopt;
        return text;
    };

    QFont ui_font(QStringLiteral("IPAGothic"));
    ui_font.setPointSize(9);
    // Child widgets without a font of their own inherit this one; picGrid sets its own, larger
    // font below.
    q->setFont(ui_font);

    picTabCursor = new QWidget(q);
    picTabCursor->setObjectName("picTabCursor");
    picTabCursor->setAutoFillBackground(true);
    for (int i = 0; i < 2; ++i) {
        cmdTabCursor[i] = new QPushButton(i == 0 ? QStringLiteral("←") : QStringLiteral("→"), picTabCursor);
        cmdTabCursor[i]->setObjectName(QStringLiteral("cmdTabCursor[%1]").arg(i));
        cmdTabCursor[i]->setGeometry(Twips(i == 0 ? 0 : 240), 0, Twips(255), Twips(495));
        cmdTabCursor[i]->setFocusPolicy(Qt::NoFocus);
        connect(cmdTabCursor[i], &QPushButton::clicked, this, [this, i] { Scroll_Tabs(i); });
    }
    picTabIn = new QWidget(picTabCursor);
    picTabIn->setObjectName("picTabIn");
    picTabIn->setAutoFillBackground(true);
    SSTab = new QTabBar(picTabIn);
    SSTab->setObjectName("SSTab");
    SSTab->setExpanding(false);
    SSTab->setUsesScrollButtons(false);
    SSTab->setElideMode(Qt::ElideRight);
    SSTab->setFocusPolicy(Qt::NoFocus);
    SSTab->setStyleSheet(QStringLiteral("QTabBar::tab { width: %1px; height: %2px; }")
                             .arg(Twips(Tab_Width_Twips) - 12)
                             .arg(Twips(450) - 8));
    // The bar also reports changes made by code. tab_off_ is set around those that must not switch
    // the layer or reach the host.
    connect(SSTab, &QTabBar::currentChanged, this, [this](int index) {
        if (!tab_off_) SSTab_Click(index);
    });
    connect(SSTab, &QTabBar::tabBarDoubleClicked, this, [this](int) {
        if (Settings.TabClickEnabled) BeginLayerRename();
    });
    SSTab->installEventFilter(this);
    txtLayerName = new QLineEdit(picTabCursor);
    txtLayerName->setObjectName("txtLayerName");
    txtLayerName->hide();
    txtLayerName->installEventFilter(this);

    picGridFrame = new QWidget(q);
    picGridFrame->setObjectName("picGridFrame");
    picGridFrame->setAutoFillBackground(true);
    QPalette frame_palette = picGridFrame->palette();
    frame_palette.setColor(QPalette::Window, QColor(224, 224, 224));
    picGridFrame->setPalette(frame_palette);
    picGrid = new QWidget(picGridFrame);
    picGrid->setObjectName("picGrid");
    picGrid->setFont(Grid_Font());
    picGrid->setFocusPolicy(Qt::StrongFocus);
    // Moves without a pressed button are needed: Mouse_Move uses them to find a border under the
    // pointer, and Mouse_Down relies on the ResizeKind they leave.
    picGrid->setMouseTracking(true);
    // Qt may then skip erasing the background, which works because Surface_Event fills the whole
    // rectangle before it copies the picture.
    picGrid->setAttribute(Qt::WA_OpaquePaintEvent);
    picGrid->installEventFilter(this);
    VscrollGrid = new QScrollBar(Qt::Vertical, picGridFrame);
    VscrollGrid->setObjectName("VscrollGrid");
    VscrollGrid->setRange(0, VScroll_Max);
    VscrollGrid->setPageStep(VScroll_Large_Change);
    VscrollGrid->setSingleStep(VScroll_Small_Change);
    VscrollGrid->hide();
    // An open edit is committed before TopRow changes, because the paint that follows would load
    // the stored text into the box again. SyncScrollBars sets the bar with its signals blocked, so
    // a value computed from TopRow does not come back here.
    connect(VscrollGrid, &QScrollBar::valueChanged, this, [this](int value) {
        if (Sheets.LayerCount() == 0) return;
        if (txtTextBox->isVisible()) End_Edit(true);
        Grid_Layer& l = Sheets.Current();
        l.TopRow = VScroll_TopRow(value, l.Ysize);
        PaintGrid(Paint_All);
    });
    HScrollGrid = new QScrollBar(Qt::Horizontal, picGridFrame);
    HScrollGrid->setObjectName("HScrollGrid");
    HScrollGrid->setSingleStep(1);
    HScrollGrid->setPageStep(1);
    HScrollGrid->hide();
    connect(HScrollGrid, &QScrollBar::valueChanged, this, [this](int value) {
        if (Sheets.LayerCount() == 0) return;
        // The typing in an open edit box is kept before the columns move.
        if (txtTextBox->isVisible()) End_Edit(true);
        Sheets.Current().LeftCol = value;
        PaintGrid(Paint_All);
    });
    txtTextBox = new QLineEdit(picGrid);
    txtTextBox->setObjectName("txtTextBox");
    txtTextBox->setFrame(false);
    txtTextBox->hide();
    txtTextBox->installEventFilter(this);
    // setText raises textChanged again, but the second call finds nothing left to remove and ends
    // there.
    connect(txtTextBox, &QLineEdit::textChanged, this, [this](const QString& text) {
        QString kept = text;
        kept.remove(u'\r').remove(u'\n').remove(u'\t');
        if (kept != text) {
            txtTextBox->setText(kept);
            txtTextBox->setCursorPosition(int(kept.size()));
        }
    });
    TimerMouse = new QTimer(this);
    TimerMouse->setObjectName("TimerMouse");
    // While a drag is held still outside the cells no mouse moves arrive, so the timer keeps the
    // scrolling going with a tick every 5 milliseconds.
    TimerMouse->setInterval(5);
    connect(TimerMouse, &QTimer::timeout, this, [this] { Auto_Scroll(); });

    Build_Menus();

    // Creation, then the settings of a new instance through their setters.
    Clear();
    mnuUndo->setEnabled(false);
    Settings = Grid_Settings{};
    DefaultSettings = Settings;
    // The defaults go through the setter one by one because it also updates the frame, the tab
    // tooltip and the menu texts; assigning the structure alone would leave those widgets behind.
    for (std::string_view name : Persisted_Properties) Apply_Setting(name, Setting(DefaultSettings, name));
}

Grid_Control::~Grid_Control() = default;

// An inch has 1440 twips, so at 96 dpi a pixel is 15 twips: 240 become 16 pixels and 495 become
// 33. The horizontal resolution is used for heights too.
int32_t Grid_Control::Twips(int32_t twips) const { return qRound(twips * q->logicalDpiX() / 1440.0); }

// Creates both popup menus as children of the owner and ties the entries to their commands. The
// texts that name rows, columns or layers are starting values, since Apply_Captions replaces them
// with ones built from the caption settings.
void Grid_Control::Build_Menus() {
    auto item = [](QMenu* menu, const QString& text, const QString& name) {
        QAction* a = menu->addAction(text);
        a->setObjectName(name);
        return a;
    };
    auto separator = [](QMenu* menu, const QString& name) { menu->addSeparator()->setObjectName(name); };
    auto submenu = [](QMenu* menu, const QString& text, const QString& name) {
        QMenu* sub = menu->addMenu(text);
        sub->setObjectName(name);
        sub->menuAction()->setObjectName(name);
        return sub;
    };

    mnuGridRightButton = new QMenu(QStringLiteral("グリッド右ボタン(&G)"), q);
    mnuGridRightButton->setObjectName("mnuGridRightButton");
    QMenu* m = mnuGridRightButton;
    mnuUndo = item(m, QStringLiteral("元に戻す(&U)"), "mnuUndo");
    separator(m, "mnuSepa");
    const QString base[3] = {QStringLiteral("コピー(&C)"), QStringLiteral("貼り付け(&P)"),
                             QStringLiteral("切り取り(&T)")};
    for (int i = 0; i < 3; ++i) mnuBaseMenu[i] = item(m, base[i], QStringLiteral("mnuBaseMenu[%1]").arg(i));
    separator(m, "mnuSepa3");
    mnuRowColNumber[0] = item(m, QStringLiteral("行数指定"), "mnuRowColNumber[0]");
    mnuRowColNumber[1] = item(m, QStringLiteral("列数指定"), "mnuRowColNumber[1]");
    separator(m, "muSepa2");
    mnuInsertRow = submenu(m, QStringLiteral("行挿入"), "mnuInsertRow");
    mnuInsertCol = submenu(m, QStringLiteral("列挿入"), "mnuInsertCol");
    for (int i = 0; i < 2; ++i) {
        const QString text = i == 0 ? QStringLiteral("前に挿入") : QStringLiteral("後ろに挿入");
        mnuGridRightMenuInsertRow[i] = item(mnuInsertRow, text, QStringLiteral("mnuGridRightMenuInsertRow[%1]").arg(i));
        mnuGridRightMenuInsertCol[i] = item(mnuInsertCol, text, QStringLiteral("mnuGridRightMenuInsertCol[%1]").arg(i));
        connect(mnuGridRightMenuInsertRow[i], &QAction::triggered, this,
                [this, i] { Insert_Bands_At_Selection(true, i); });
        connect(mnuGridRightMenuInsertCol[i], &QAction::triggered, this,
                [this, i] { Insert_Bands_At_Selection(false, i); });
    }
    mnuRowHeight = item(m, QStringLiteral("行高変更"), "mnuRowHeight");
    mnuColWidth = item(m, QStringLiteral("列幅変更"), "mnuColWidth");
    separator(m, "mnuSepa4");
    mnuDeleteRow = item(m, QStringLiteral("行削除"), "mnuDeleteRow");
    mnuDeleteCol = item(m, QStringLiteral("列削除"), "mnuDeleteCol");

    connect(mnuUndo, &QAction::triggered, this, [this] { UndoLastChange(); });
    connect(mnuBaseMenu[0], &QAction::triggered, this, [this] { CopySelection(); });
    connect(mnuBaseMenu[1], &QAction::triggered, this, [this] { Paste_Clipboard(); });
    connect(mnuBaseMenu[2], &QAction::triggered, this, [this] { Cut(); });
    connect(mnuRowColNumber[0], &QAction::triggered, this, [this] { Band_Count_Command(true); });
    connect(mnuRowColNumber[1], &QAction::triggered, this, [this] { Band_Count_Command(false); });
    connect(mnuRowHeight, &QAction::triggered, this, [this] { Band_Size_Command(true); });
    connect(mnuColWidth, &QAction::triggered, this, [this] { Band_Size_Command(false); });
    connect(mnuDeleteRow, &QAction::triggered, this, [this] { Delete_Selected_Bands(true); });
    connect(mnuDeleteCol, &QAction::triggered, this, [this] { Delete_Selected_Bands(false); });

    mnuTabRightButton = new QMenu(QStringLiteral("タブ右ボタン"), q);
    mnuTabRightButton->setObjectName("mnuTabRightButton");
    m = mnuTabRightButton;
    mnuTabRightMenu[0] = item(m, QStringLiteral("レイヤ名の変更"), "mnuTabRightMenu[0]");
    mnuTabRightMenuMoveMenu = submenu(m, QStringLiteral("レイヤの移動"), "mnuTabRightMenu[1]");
    // The submenu's action stands in the same array as the plain entries, so Apply_Captions can
    // set the four texts in one loop.
    mnuTabRightMenu[1] = mnuTabRightMenuMoveMenu->menuAction();
    // The order has to match the cases in Move_Layer_Command: one forward, one back, to the front,
    // to the end.
    const QString moves[4] = {QStringLiteral("一つ前に移動"), QStringLiteral("一つ後ろに移動"),
                              QStringLiteral("先頭に移動"), QStringLiteral("末尾に移動")};
    for (int i = 0; i < 4; ++i) {
        mnuTabRightMenuMove[i] =
            item(mnuTabRightMenuMoveMenu, moves[i], QStringLiteral("mnuTabRightMenuMove[%1]").arg(i));
        connect(mnuTabRightMenuMove[i], &QAction::triggered, this, [this, i] { Move_Layer_Command(i); });
    }
    mnuTabRightMenuInsertMenu = submenu(m, QStringLiteral("新しいレイヤの挿入"), "mnuTabRightMenu[2]");
    mnuTabRightMenu[2] = mnuTabRightMenuInsertMenu->menuAction();
    for (int i = 0; i < 2; ++i) {
        mnuTabRightMenuInsert[i] =
            item(mnuTabRightMenuInsertMenu, i == 0 ? QStringLiteral("前に挿入") : QStringLiteral("後ろに挿入"),
                 QStringLiteral("mnuTabRightMenuInsert[%1]").arg(i));
        connect(mnuTabRightMenuInsert[i], &QAction::triggered, this, [this, i] {
            mnuUndo->setEnabled(false);
            // Nothing is inserted here; the host is asked to do it. With tab 2 shown, inserting
            // before asks for place 2 and inserting after for place 3.
            emit q->AddLayerRequest(shown_tab_ + i);
        });
    }
    mnuTabRightMenu[3] = item(m, QStringLiteral("レイヤの削除"), "mnuTabRightMenu[3]");
    connect(mnuTabRightMenu[0], &QAction::triggered, this, [this] { BeginLayerRename(); });
    connect(mnuTabRightMenu[3], &QAction::triggered, this, [this] { Delete_Layer_Command(); });
}

// ---- storage and lifecycle ---------------------------------------------------

void Grid_Control::Clear() {
    // Hiding a box that has the focus can bring a focus loss, which eventFilter turns into a
    // commit. While the flag is set End_Edit returns at once, so the typing is dropped and not
    // written.
    ending_edit_ = true;
    txtTextBox->hide();
    txtLayerName->hide();
    ending_edit_ = false;
    TimerMouse->stop();
    ButtonDown = false;
    ResizeKind = Border_None;
    Sheets.Clear();
    UndoRecord = Undo_Record{};
    mnuUndo->setEnabled(false);
    // The tab area back to its start: the strip above the grid frame, the
    // tabs scrolled to the first one.
    tab_off_ = true;
    {
        // Removing the current tab makes the bar choose another one and report it; with its
        // signals blocked it does so silently.
        QSignalBlocker block(SSTab);
        while (SSTab->count() > 0) SSTab->removeTab(SSTab->count() - 1);
    }
    picTabCursor->move(0, 0);
    picTabCursor->resize(picTabCursor->width(), Twips(495));
    // The inner strip starts right of the two scroll buttons: 240 + 255 twips, which is 33 pixels
    // at 96 dpi.
    picTabIn->setGeometry(Twips(240 + 255), 0, picTabIn->width(), Twips(495));
    SSTab->setGeometry(0, 0, Tab_Width() + Twips(10), Twips(450));
    tab_off_ = false;
    shown_tab_ = 0;
    EditX = EditY = 0;
}

void Grid_Control::InsertLayer(const QString& name, int32_t at, const Layer_Shape& shape) {
    // The text keeps 2 pixels above and 2 below it, so a row of one line is the font height plus
    // 4.
    int32_t row_height = QFontMetrics(picGrid->font()).height() + 4;
    bool shifted = Sheets.Insert_Layer(U8(name), at, shape, row_height, Settings.GridLineColor);
    RebuildTabs();
    // The bar still points at the old index. It is set to CurrentLayer with tab_off_ on, so no
    // switch runs, the layer's view stays as it is and the host gets no ChangeLayerSelect.
    if (shifted) {
        tab_off_ = true;
        SSTab->setCurrentIndex(Sheets.CurrentLayer);
        tab_off_ = false;
        shown_tab_ = Sheets.CurrentLayer;
    }
    ForgetUndo();
}

// To be called after rows or columns of a layer were added or removed. The undo record goes even
// when another layer is on show, while the layout is redone for the shown layer only. Painting is
// left to the caller.
void Grid_Control::Structure_Changed(int32_t layer) {
    ForgetUndo();
    if (layer != Sheets.CurrentLayer) return;
    const Grid_Layer& l = Sheets.Current();
    // Keeps the edit cell inside a layer that shrank: column 9 becomes 4 when five columns are
    // left. Negative indexes, which name header cells, pass through unchanged.
    EditX = std::min(EditX, l.Xsize - 1);
    EditY = std::min(EditY, l.Ysize - 1);
    LayoutGrid();
}

// Starts the display at the first layer. Unlike a click on a tab this raises no ChangeLayerSelect
// and leaves EditX and EditY alone; UpdateMenuStates at the end also drops the undo record.
// Without layers the called methods return early.
void Grid_Control::Show() {
    ending_edit_ = true;
    txtTextBox->hide();
    ending_edit_ = false;
    Sheets.CurrentLayer = 0;
    tab_off_ = true;
    SSTab->setCurrentIndex(0);
    tab_off_ = false;
    shown_tab_ = 0;
    LayoutFrame();
    PaintGrid(Paint_All);
    UpdateMenuStates();
}

// The reading side of Apply_Setting. Both know the same names and have to be extended together,
// since the constructor feeds the values read here into the setter. An unknown name gives an
// invalid QVariant.
QVariant Grid_Control::Setting(const Grid_Settings& s, std::string_view name) {
    if (name == "GridColor") return s.GridColor;
    if (name == "SelectedGridColor") return s.SelectedGridColor;
    if (name == "FrameColor") return s.FrameColor;
    if (name == "SelectedFrameColor") return s.SelectedFrameColor;
    if (name == "FixedGridColor") return s.FixedGridColor;
    if (name == "SelectedFixedGridColor") return s.SelectedFixedGridColor;
    if (name == "GridLineColor") return s.GridLineColor;
    if (name == "TabVisible") return s.TabVisible;
    if (name == "TabClickEnabled") return s.TabClickEnabled;
    if (name == "RowCaption") return Q(s.RowCaption);
    if (name == "ColCaption") return Q(s.ColCaption);
    if (name == "LayerCaption") return Q(s.LayerCaption);
    return {};
}

// Colours are stored without a repaint, so they show with the next PaintGrid. GridLineColor
// reaches a layer when InsertLayer hands it on; existing layers are drawn with their own
// LineColor. The tab and caption settings change their widgets at once, and an unknown name is
// ignored.
void Grid_Control::Apply_Setting(std::string_view name, const QVariant& value) {
    Grid_Settings& s = Settings;
    if (name == "GridColor")
        s.GridColor = value.toInt();
    else if (name == "SelectedGridColor")
        s.SelectedGridColor = value.toInt();
    else if (name == "FrameColor")
        s.FrameColor = value.toInt();
    else if (name == "SelectedFrameColor")
        s.SelectedFrameColor = value.toInt();
    else if (name == "FixedGridColor")
        s.FixedGridColor = value.toInt();
    else if (name == "SelectedFixedGridColor")
        s.SelectedFixedGridColor = value.toInt();
    else if (name == "GridLineColor")
        s.GridLineColor = value.toInt();
    else if (name == "TabVisible") {
        s.TabVisible = value.toBool();
        LayoutFrame();
    } else if (name == "TabClickEnabled") {
        s.TabClickEnabled = value.toBool();
        SSTab->setToolTip(s.TabClickEnabled ? Q(Tab_Tooltip) : QString());
    } else if (name == "RowCaption" || name == "ColCaption" || name == "LayerCaption") {
        std::string text = U8(value.toString());
        (name == "RowCaption" ? s.RowCaption : name == "ColCaption" ? s.ColCaption : s.LayerCaption) = text;
        Apply_Captions();
    }
}

void Grid_Control::Apply_Captions() {
    const Grid_Settings& s = Settings;
    mnuRowColNumber[0]->setText(Q(Count_Caption(s.RowCaption)));
    mnuInsertRow->setTitle(Q(Insert_Caption(s.RowCaption)));
    mnuDeleteRow->setText(Q(Delete_Caption(s.RowCaption)));
    mnuRowColNumber[1]->setText(Q(Count_Caption(s.ColCaption)));
    mnuInsertCol->setTitle(Q(Insert_Caption(s.ColCaption)));
    mnuDeleteCol->setText(Q(Delete_Caption(s.ColCaption)));
    for (int i = 0; i < 4; ++i) mnuTabRightMenu[i]->setText(Q(Layer_Menu_Caption(s.LayerCaption, i)));
}

// ---- layout and painting -----------------------------------------------------

int32_t Grid_Control::Tab_Width() const {
    // The style sheet gives the tabs one width, so the first stands for the others. Without tabs
    // the design width is used, 120 pixels at 96 dpi.
    return SSTab->count() > 0 ? SSTab->tabRect(0).width() : Twips(Tab_Width_Twips);
}

void Grid_Control::LayoutFrame() {
    int top = 0;
    if (Settings.TabVisible) {
        picTabCursor->show();
        top = picTabCursor->height();
    } else {
        picTabCursor->hide();
    }
    // The frame takes what the tab strip leaves, at least 0 when the control is lower than the
    // strip. It comes before the two resizes below because they read its width.
    picGridFrame->setGeometry(0, top, q->width(), std::max(0, q->height() - top));
    picTabCursor->resize(picGridFrame->width(), Twips(495));
    picTabIn->resize(picGridFrame->width(), Twips(495));
    LayoutGrid();
}

// Places the surface and the scroll bars for the current layer but draws nothing. PaintGrid is a
// separate step and notices by itself when the surface has a new size.
void Grid_Control::LayoutGrid() {
    QFont edit_font = txtTextBox->font();
    edit_font.setFamily(picGrid->font().family());
    txtTextBox->setFont(edit_font);
    const int bar = q->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int w = picGridFrame->width(), h = picGridFrame->height();
    if (Sheets.LayerCount() == 0) {
        picGrid->setGeometry(0, 0, std::max(0, w - bar), std::max(0, h - bar));
        VscrollGrid->hide();
        HScrollGrid->hide();
        return;
    }
    // The leading :: picks the free function that computes the rectangles; without it the name
    // would mean this method.
    Grid_Frame_Layout g = ::LayoutGrid(Sheets.Current(), w, h, bar, bar);
    picGrid->setGeometry(0, 0, g.Surface_Width, g.Surface_Height);
    VscrollGrid->setGeometry(g.VBar_Left, g.VBar_Top, bar, g.VBar_Height);
    VscrollGrid->setVisible(g.VBar_Visible);
    HScrollGrid->setGeometry(g.HBar_Left, g.HBar_Top, g.HBar_Width, bar);
    HScrollGrid->setVisible(g.HBar_Visible);
    {
        // A smaller range can move the bar's value, and the handler would then write it to LeftCol
        // and paint in the middle of the layout. SyncScrollBars sets the value from LeftCol right
        // after.
        QSignalBlocker block(HScrollGrid);
        HScrollGrid->setRange(0, g.HBar_Max);
    }
    SyncScrollBars();
}

void Grid_Control::SyncScrollBars() {
    if (Sheets.LayerCount() == 0) return;
    const Grid_Layer& l = Sheets.Current();
    // The layer is the source here and the bars follow. With signals on, each setValue could run a
    // handler that commits an open edit, writes the position back and paints.
    QSignalBlocker block_v(VscrollGrid), block_h(HScrollGrid);
    VscrollGrid->setValue(VScroll_Value(l.TopRow, l.Ysize));
    HScrollGrid->setValue(l.LeftCol);
}

// Draws into Picture: the visible cells for Paint_All, otherwise just the cell at EditX, EditY.
// Header cells have negative indexes, so with two fixed columns the columns -2 and -1 stand left
// of column 0. The three loops below cover rows with their headers, column headers and the corner.
void Grid_Control::PaintGrid(int32_t mode) {
    if (Sheets.LayerCount() == 0) return;
    Grid_Layer& l = Sheets.Current();
    const bool box_visible = txtTextBox->isVisible();
    const QSize size = picGrid->size();
    // A new image holds no earlier cells, so a request for a single cell becomes a full paint. The
    // image is at least 1 by 1 because QPainter cannot work on an empty one.
    if (Picture.size() != size) {
        Picture = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        mode = Paint_All;
    }
    QPainter p(&Picture);
    if (mode == Paint_All) Picture.fill(picGrid->palette().color(QPalette::Base));
    Paint_Plan plan = Plan_Paint(l, size.width(), size.height());
    p.setFont(picGrid->font());
    const QFontMetrics fm = p.fontMetrics();
    const QColor line = Colour(l.LineColor);
    const Grid_Settings& s = Settings;
    const int32_t layer = Sheets.CurrentLayer;
    auto draw = [&](int32_t x, int32_t y, int left, int top, int width, int height) {
        ++Cells_Drawn;
        bool selected = Drawn_Selected(l, x, y);
        int32_t fill = 0;
        switch (Fill_Kind(l, x, y)) {
        case Cell_Fill::Grid: fill = selected ? s.SelectedGridColor : s.GridColor; break;
        case Cell_Fill::Fixed: fill = selected ? s.SelectedFixedGridColor : s.FixedGridColor; break;
        case Cell_Fill::Frame: fill = selected ? s.SelectedFrameColor : s.FrameColor; break;
        }
        Draw_Cell(p, fm, Q(Sheets.GetCellText(layer, x, y)), Cell_Alignment(l, x, y), left, top, width, height, line,
                  Colour(fill));
    };
    const bool all = mode == Paint_All;
    // Grid rows with their row headers.
    for (const Band_Span& row : plan.Rows) {
        if (!all && row.Index != EditY) continue;
        for (const Band_Span& col : plan.Columns)
            if (all || col.Index == EditX) draw(col.Index, row.Index, col.Pos, row.Pos, col.Size, row.Size);
        int x = 0;
        for (int32_t c = 0; c < l.FixedXsNum; ++c) {
            int32_t ux = c - l.FixedXsNum, w = l.FixedColFormat[std::size_t(c)].Size;
            if (all || ux == EditX) draw(ux, row.Index, x, row.Pos, w, row.Size);
            // Moves on for skipped headers too, as a header's position is the sum of the sizes
            // before it.
            x += w;
        }
    }
    // Column headers.
    for (const Band_Span& col : plan.Columns) {
        if (!all && col.Index != EditX) continue;
        int y = 0;
        for (int32_t r = 0; r < l.FixedYsNum; ++r) {
            int32_t uy = r - l.FixedYsNum, h = l.FixedRowFormat[std::size_t(r)].Size;
            if (all || uy == EditY) draw(col.Index, uy, col.Pos, y, col.Size, h);
            y += h;
        }
    }
    // The upper-left block.
    int x = 0;
    for (int32_t c = 0; c < l.FixedXsNum; ++c) {
        int y = 0, w = l.FixedColFormat[std::size_t(c)].Size;
        for (int32_t r = 0; r < l.FixedYsNum; ++r) {
            int32_t ux = c - l.FixedXsNum, uy = r - l.FixedYsNum, h = l.FixedRowFormat[std::size_t(r)].Size;
            if (all || (ux == EditX && uy == EditY)) draw(ux, uy, x, y, w, h);
            y += h;
        }
        x += w;
    }
    p.end();
    picGrid->update();
    // An open box follows its cell while that is in view. ShowEditBox loads the stored text, so
    // typing not yet committed would be lost here; this is why the scroll bars and the wheel end
    // the edit before they paint.
    if (box_visible && l.SelStartX >= l.LeftCol && l.SelStartX <= l.RightCol && l.SelStartY >= l.TopRow &&
        l.SelStartY <= l.BottomRow)
        ShowEditBox(l.SelStartX, l.SelStartY);
}

void Grid_Control::ShowEditBox(int32_t x, int32_t y) {
    if (Sheets.LayerCount() == 0) return;
    const Grid_Layer& l = Sheets.Current();
    if (!l.Valid_Cell(x, y)) return;
    Cell_Box b = Cell_Rect(l, x, y);
    // The box lies inside the border lines: a cell at 50, 40 of 100 by 20 pixels gets a box at 51,
    // 41 of 99 by 19.
    txtTextBox->setGeometry(b.Left + 1, b.Top + 1, std::max(0, b.Width - 1), std::max(0, b.Height - 1));
    switch (Edit_Alignment(l, x)) {
    case -1: txtTextBox->setAlignment(Qt::AlignLeft | Qt::AlignVCenter); break;
    case 0: txtTextBox->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter); break;
    case 1: txtTextBox->setAlignment(Qt::AlignRight | Qt::AlignVCenter); break;
    default: break;
    }
    txtTextBox->setText(Q(Sheets.GetCellText(Sheets.CurrentLayer, x, y)));
    txtTextBox->setCursorPosition(int(txtTextBox->text().size()));
    QPalette pal = txtTextBox->palette();
    pal.setColor(QPalette::Base, Colour(Settings.EditBoxColor));
    txtTextBox->setPalette(pal);
    txtTextBox->show();
    txtTextBox->setFocus();
}

// ---- editing, clipboard, undo and commands -------------------------------------

void Grid_Control::Raise(const Event_List& events) {
    // A slot of the host can run inside each emit and change the grid, even remove its layers.
    // Code that goes on after a commit therefore asks for LayerCount and the current layer again.
    for (::Grid_Event e : events) {
        switch (e) {
        case ::Grid_Event::ChangeData: emit q->ChangeData(); break;
        case ::Grid_Event::ChangeFixedYS: emit q->ChangeFixedYS(); break;
        case ::Grid_Event::ChangeFixedXS: emit q->ChangeFixedXS(); break;
        case ::Grid_Event::ChangeFixedUpperLeft: emit q->ChangeFixedUpperLeft(); break;
        default: break;
        }
    }
}

void Grid_Control::CommitEdit() {
    if (Sheets.LayerCount() == 0) return;
    const Grid_Layer& l = Sheets.Current();
    if (!l.Valid_Cell(EditX, EditY)) return;
    std::string text = U8(txtTextBox->text());
    // Leaving the box without a change makes no undo entry and raises no event.
    if (text == Sheets.GetCellText(Sheets.CurrentLayer, EditX, EditY)) return;
    // Saved before the cell is written, as the record must hold the old text. The caption carries
    // the new one: typing 12 gives 12の入力.
    SaveCellUndo(UndoRecord, Sheets, EditX, EditY, text + "の入力");
    Set_Undo_Caption(Q(UndoRecord.Caption));
    Sheets.SetCellText(Sheets.CurrentLayer, EditX, EditY, text, true);
    Raise(Cell_Change_Events(l, EditX, EditY));
}

// Closes the edit box, writing its text first if commit is set. Hiding the box or a slot run by
// the commit can cause a focus loss that leads back here; ending_edit_ stops that second run.
void Grid_Control::End_Edit(bool commit) {
    if (ending_edit_) return;
    ending_edit_ = true;
    if (commit) CommitEdit();
    txtTextBox->hide();
    ending_edit_ = false;
    // Comes after the box is hidden, since PaintGrid would show a visible box again. Only the cell
    // at EditX, EditY is redrawn.
    PaintGrid(Paint_Cell);
    // The grid takes the focus back unless the user gave it to another
    // control of the host.
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus == txtTextBox || q->isAncestorOf(focus)) picGrid->setFocus();
}

void Grid_Control::Set_Undo_Caption(const QString& caption) {
    mnuUndo->setText(caption);
    mnuUndo->setEnabled(true);
}

void Grid_Control::ForgetUndo() {
    UndoRecord = Undo_Record{};
    mnuUndo->setEnabled(false);
}

// Also forgets the undo record, so this belongs to a change of layer and is no harmless refresh of
// the menus. Key_Down asks the paste and cut entries for their state, so Ctrl+V and Ctrl+X follow
// RightClickEnabled as well; copying stays possible.
void Grid_Control::UpdateMenuStates() {
    ForgetUndo();
    if (Sheets.LayerCount() == 0) return;
    const Grid_Layer& l = Sheets.Current();
    mnuBaseMenu[1]->setEnabled(l.RightClickEnabled);
    mnuBaseMenu[2]->setEnabled(l.RightClickEnabled);
    mnuInsertRow->menuAction()->setEnabled(l.GridRowEnabled);
    mnuDeleteRow->setEnabled(l.GridRowEnabled);
    mnuRowColNumber[0]->setEnabled(l.GridRowEnabled);
    mnuInsertCol->menuAction()->setEnabled(l.GridColEnabled);
    mnuDeleteCol->setEnabled(l.GridColEnabled);
    mnuRowColNumber[1]->setEnabled(l.GridColEnabled);
}

void Grid_Control::CopySelection() {
    if (Sheets.LayerCount() == 0) return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(Q(Copy_Text(Sheets.Current())));
    QGuiApplication::restoreOverrideCursor();
}

void Grid_Control::Paste_Clipboard() {
    if (Sheets.LayerCount() == 0) return;
    const QString text = Host_Clipboard_Text ? Host_Clipboard_Text() : QGuiApplication::clipboard()->text();
    if (text.isEmpty()) return;
    Paste_Result r = PasteText(Sheets, UndoRecord, U8(text));
    // In this case the undo caption, the picture and the host's events are left alone.
    if (r.Case == Paste_Case::Other) {
        Message_Box(QStringLiteral("この形状には対応していません。"), Box_Buttons::OK_Cancel, false);
        return;
    }
    Set_Undo_Caption(Q(UndoRecord.Caption));
    PaintGrid(Paint_All);
    // The events go out last, when the record, the menu and the picture already agree, because a
    // slot may call back into the grid.
    Raise(r.Events);
}

void Grid_Control::Grid_Clear() {
    if (Sheets.LayerCount() == 0) return;
    bool done = false;
    Event_List events = Clear_Selection(Sheets, UndoRecord, done);
    if (!done) return;
    Set_Undo_Caption(Q(UndoRecord.Caption));
    PaintGrid(Paint_All);
    Raise(events);
}

void Grid_Control::Cut() {
    if (Sheets.LayerCount() == 0) return;
    CopySelection();
    bool had = Sheets.Current().Selected;
    Grid_Clear();
    // Cutting makes no undo record of its own. It keeps the one from Grid_Clear and replaces only
    // the caption in the menu.
    if (had) Set_Undo_Caption(Q(Undo_Cut_Caption));
}

void Grid_Control::UndoLastChange() {
    if (Sheets.LayerCount() == 0) return;
    Event_List events = ::UndoLastChange(UndoRecord, Sheets);
    const Grid_Layer& l = Sheets.Current();
    EditX = std::min(EditX, l.Xsize - 1);
    EditY = std::min(EditY, l.Ysize - 1);
    Raise(events);
    // Undo goes one step back. The record is used up and the entry disabled, so another Ctrl+Z
    // finds nothing to do.
    ForgetUndo();
    LayoutGrid();
    PaintGrid(Paint_All);
}

// A position of 0 inserts before the selection and 1 after it, the index of the menu entry.
void Grid_Control::Insert_Bands_At_Selection(bool rows, int32_t position) {
    if (Sheets.LayerCount() == 0) return;
    std::string caption = Insert_Caption(rows ? Settings.RowCaption : Settings.ColCaption);
    bool done = rows ? InsertRowsAtSelection(Sheets, UndoRecord, position, caption)
                     : InsertColsAtSelection(Sheets, UndoRecord, position, caption);
    if (!done) {
        // The entry for undo stays usable only if the record still holds something to put back.
        if (UndoRecord.Blocks.empty()) mnuUndo->setEnabled(false);
        return;
    }
    Set_Undo_Caption(Q(UndoRecord.Caption));
    LayoutGrid();
    // New rows bring new row headers, which lie in the fixed columns; so rows raise ChangeFixedXS
    // and columns ChangeFixedYS.
    Raise({rows ? ::Grid_Event::ChangeFixedXS : ::Grid_Event::ChangeFixedYS, ::Grid_Event::ChangeData});
    PaintGrid(Paint_All);
}

void Grid_Control::Delete_Selected_Bands(bool rows) {
    if (Sheets.LayerCount() == 0) return;
    std::string caption = Delete_Caption(rows ? Settings.RowCaption : Settings.ColCaption);
    bool done =
        rows ? DeleteSelectedRows(Sheets, UndoRecord, caption) : DeleteSelectedCols(Sheets, UndoRecord, caption);
    if (!done) return;
    Set_Undo_Caption(Q(UndoRecord.Caption));
    const Grid_Layer& l = Sheets.Current();
    EditX = std::min(EditX, l.Xsize - 1);
    EditY = std::min(EditY, l.Ysize - 1);
    LayoutGrid();
    PaintGrid(Paint_All);
    Raise({rows ? ::Grid_Event::ChangeFixedXS : ::Grid_Event::ChangeFixedYS, ::Grid_Event::ChangeData});
}

// Takes the wanted total and adds or removes at the end. With 10 rows an answer of 7 deletes 3
// rows from index 7, and 12 inserts 2 rows at index 10. Zero, a negative number or the present
// count changes nothing.
void Grid_Control::Band_Count_Command(bool rows) {
    if (Sheets.LayerCount() == 0) return;
    const int32_t count = rows ? Sheets.Current().Ysize : Sheets.Current().Xsize;
    QString prompt = Q((rows ? Settings.RowCaption : Settings.ColCaption) + "数指定");
    std::optional<QString> answer = Input_Box(prompt, QString::number(count));
    // The dialog runs an event loop of its own, in which the host may remove the layers; hence the
    // second look at LayerCount.
    if (!answer || answer->isEmpty() || Sheets.LayerCount() == 0) return;
    int64_t n = Leading_Whole_Number(U8(*answer));
    if (n <= 0 || n == count) return;
    const int32_t layer = Sheets.CurrentLayer;
    try {
        if (n < count) {
            if (Message_Box(QStringLiteral("現在よりも少なくなります。よろしいですか？"), Box_Buttons::Yes_No, false) !=
                Box_Answer::Yes)
                return;
            if (rows)
                Sheets.DeleteRows(layer, int32_t(n), count - int32_t(n));
            else
                Sheets.DeleteCols(layer, int32_t(n), count - int32_t(n));
        } else {
            // n has 64 bits, so a number too large for int32_t is turned away before the casts
            // below would cut it.
            if (n > INT32_MAX) return;
            if (rows)
                Sheets.InsertRows(layer, count, int32_t(n) - count);
            else
                Sheets.InsertCols(layer, count, int32_t(n) - count);
        }
    } catch (const Grid_Error&) {
        // When Sheets refuses the change, nothing is laid out again and the host hears of no
        // change.
        return;
    }
    // The record would address cells that moved.
    Structure_Changed(layer);
    // Structure_Changed has laid out the grid without painting it.
    PaintGrid(Paint_All);
    Raise({rows ? ::Grid_Event::ChangeFixedXS : ::Grid_Event::ChangeFixedYS, ::Grid_Event::ChangeData});
}

void Grid_Control::Band_Size_Command(bool rows) {
    if (Sheets.LayerCount() == 0) return;
    Grid_Layer& l = Sheets.Current();
    // The dialog starts with the size of the row or column where the selection begins.
    int32_t current = rows ? l.Row_Height(l.SelStartY) : l.Column_Width(l.SelStartX);
    std::optional<QString> answer =
        Input_Box(rows ? QStringLiteral("行高変更（ピクセル）") : QStringLiteral("列幅変更（ピクセル）"),
                  QString::number(current));
    // Other events can run while the dialog is open, so from here on the layer is fetched again
    // and l is not used.
    if (Sheets.LayerCount() == 0) return;
    if (answer && !answer->isEmpty()) {
        // Sizes below one pixel would leave a band that cannot be grabbed again.
        int64_t size = Leading_Whole_Number(U8(*answer));
        if (size >= 1) {
            // A number beyond int32_t is lowered to the maximum here, whereas Band_Count_Command
            // ignores it.
            int32_t s = int32_t(std::min<int64_t>(size, INT32_MAX));
            if (rows)
                Set_Selected_Row_Heights(Sheets.Current(), s);
            else
                Set_Selected_Column_Widths(Sheets.Current(), s);
        }
    }
    LayoutGrid();
    PaintGrid(Paint_All);
}

// ---- tabs ----------------------------------------------------------------------

void Grid_Control::RebuildTabs() {
    // Tabs are added or removed at the end and then all named from Sheets, so layers that changed
    // places need no moving of tabs; choosing the current tab is left to the caller. The former
    // flag is put back at the end, which keeps it set for a caller that had set it.
    const bool old = tab_off_;
    tab_off_ = true;
    {
        QSignalBlocker block(SSTab);
        while (SSTab->count() > Sheets.LayerCount()) SSTab->removeTab(SSTab->count() - 1);
        while (SSTab->count() < Sheets.LayerCount()) SSTab->addTab(QString());
        for (int32_t i = 0; i < Sheets.LayerCount(); ++i)
            SSTab->setTabText(i, Q(Sheets.LayerInfo[std::size_t(i)].Name));
    }
    // Three tabs of 120 pixels at 96 dpi make a strip of 361, the 10 twips rounding to one pixel.
    // Without layers there is still room for one tab.
    SSTab->resize(Tab_Width() * std::max<int32_t>(1, Sheets.LayerCount()) + Twips(10), Twips(450));
    tab_off_ = old;
}

// setCurrentIndex reports a change only if the index differs. After layers moved or went away the
// bar may already stand on the index while shown_tab_ does not; the click handler is then called
// directly. If both agree nothing happens.
void Grid_Control::Select_Tab(int32_t index) {
    if (SSTab->currentIndex() != index)
        SSTab->setCurrentIndex(index);
    else if (index != shown_tab_)
        SSTab_Click(index);
}

void Grid_Control::SSTab_Click(int32_t index) {
    if (tab_off_ || index < 0 || index >= Sheets.LayerCount()) return;
    // CommitEdit writes to CurrentLayer, so the typing has to be stored before the layer changes.
    if (txtTextBox->isVisible()) End_Edit(true);
    // Switch_Work overwrites shown_tab_, so the old index is taken first for the event.
    int32_t previous = shown_tab_;
    Switch_Work(index);
    emit q->ChangeLayerSelect(Sheets.CurrentLayer, previous);
}

// Makes a layer the shown one without an event; the caller raises what fits. The edit cell moves
// to the first column and row in view, and an undo record does not outlive the switch.
void Grid_Control::Switch_Work(int32_t index) {
    Sheets.CurrentLayer = index;
    shown_tab_ = index;
    const Grid_Layer& l = Sheets.Current();
    EditX = l.LeftCol;
    EditY = l.TopRow;
    ForgetUndo();
    LayoutGrid();
    SyncScrollBars();
    PaintGrid(Paint_All);
    UpdateMenuStates();
}

void Grid_Control::BeginLayerRename() {
    if (Sheets.LayerCount() == 0) return;
    int32_t i = SSTab->currentIndex();
    // Remembered because the current tab may change while the field is open; End_Rename then still
    // writes to the layer the field was opened for.
    rename_index_ = i;
    QRect r = SSTab->tabRect(i);
    // The field is a child of picTabCursor, but the tab's rectangle is relative to SSTab inside
    // picTabIn, so the offsets add up. At 96 dpi with an unscrolled strip, a tab starting at 120
    // puts the field at 0 + 120 + 33 + 3 = 156.
    txtLayerName->setGeometry(SSTab->x() + r.x() + picTabIn->x() + Twips(50), SSTab->y() + Twips(100),
                              std::max(0, r.width() - Twips(50)), txtLayerName->sizeHint().height());
    txtLayerName->setText(SSTab->tabText(i));
    txtLayerName->setCursorPosition(int(txtLayerName->text().size()));
    txtLayerName->show();
    txtLayerName->raise();
    txtLayerName->setFocus();
}

void Grid_Control::End_Rename() {
    // Both a key and the focus loss that follows it lead here. The second call finds the field
    // hidden and ends, so a name is stored and reported once.
    if (!txtLayerName->isVisible()) return;
    txtLayerName->hide();
    int32_t i = rename_index_;
    if (i < 0 || i >= Sheets.LayerCount()) return;
    std::string text = U8(txtLayerName->text());
    if (text == Sheets.LayerInfo[std::size_t(i)].Name) return;
    SSTab->setTabText(i, txtLayerName->text());
    Sheets.LayerInfo[std::size_t(i)].Name = text;
    // The flags tell the host what changed: the first a name, the second the order as in
    // Move_Layer_Command, the third a removal as in Delete_Layer_Command.
    emit q->ChangeLayer(true, false, false);
}

void Grid_Control::Move_Layer_Command(int32_t index) {
    const int32_t c = shown_tab_, n = Sheets.LayerCount();
    int32_t target = -1;
    switch (index) {
    // A target of -1 means there is nowhere to go. With four layers and the second one shown (c =
    // 1), the commands aim at 0, 2, 0 and 3.
    case 0: target = c > 0 ? c - 1 : -1; break;
    case 1: target = c < n - 1 ? c + 1 : -1; break;
    case 2: target = c > 0 ? 0 : -1; break;
    case 3: target = c < n - 1 ? n - 1 : -1; break;
    }
    if (target >= 0) {
        if (index < 2)
            Sheets.SwapLayers(c, target);
        else
            Sheets.Move_Layer(c, target);
        emit q->ChangeLayer(false, true, false);
        RebuildTabs();
        // The moved layer stands at target while the bar still points at its old place. Selecting
        // it keeps the user on the same layer and raises ChangeLayerSelect after ChangeLayer.
        Select_Tab(target);
    }
    mnuUndo->setEnabled(false);
}

void Grid_Control::Delete_Layer_Command() {
    int32_t c = shown_tab_;
    if (Sheets.LayerCount() <= 1) return;
    QString text = Q(Settings.LayerCaption + "を削除すると元に戻せません。\r\nよろしいですか？");
    // No and Cancel both leave the layer in place.
    if (Message_Box(text, Box_Buttons::Yes_No_Cancel, false) != Box_Answer::Yes) return;
    // The typing is committed while its layer still exists; after the removal the same index could
    // mean another layer.
    if (txtTextBox->isVisible()) End_Edit(true);
    Sheets.RemoveLayer(c);
    RebuildTabs();
    // Removing the last of three layers leaves c = 2 beyond the end, so it becomes 1. shown_tab_
    // is still 2, and the bar may have moved to 1 with its signals blocked, which is the case
    // Select_Tab handles by a direct call.
    if (c > Sheets.LayerCount() - 1) c = Sheets.LayerCount() - 1;
    if (c != shown_tab_)
        Select_Tab(c);
    else
        Switch_Work(c);  // another layer at the same place: its flags, view and no old undo
    emit q->ChangeLayer(false, false, true);
    LayoutGrid();
    PaintGrid(Paint_All);
}

void Grid_Control::Scroll_Tabs(int32_t index) {
    // The rename field was placed over its tab and would not move along with the strip.
    if (txtLayerName->isVisible()) return;
    const int32_t w = Tab_Width();
    int32_t left = SSTab->x();
    if (index == 0) {
        left -= w;
        // The step is taken back if less than one tab would stay in view. With tabs of 120 in a
        // strip of 361 the left edge goes to -120 and -240, where 121 pixels remain; -360 would
        // leave 1 and is undone.
        if (w > left + SSTab->width()) left += w;
    } else {
        left += w;
        // The strip never moves right of its starting place.
        if (left > 0) left = 0;
    }
    SSTab->move(left, SSTab->y());
    picGrid->setFocus();
}

// ---- search --------------------------------------------------------------------

void Grid_Control::Find(const QString& pattern, bool backward) {
    if (Sheets.LayerCount() == 0) return;
    Find_Hit hit = Find_Cell(Sheets, U8(pattern), backward);
    if (!hit.Found) {
        Message_Box(pattern + QStringLiteral("は見つかりません。"), Box_Buttons::OK, true);
        return;
    }
    Show_Hit(Sheets, hit);
    // Show_Hit works on Sheets, so the widgets are brought in line here. In the shown layer no tab
    // changes and the bars and picture are refreshed directly; for another layer the switch of the
    // tab does it.
    if (hit.Layer == Sheets.CurrentLayer) {
        SyncScrollBars();
        PaintGrid(Paint_All);
    } else {
        Select_Tab(hit.Layer);
    }
}

// ---- events --------------------------------------------------------------------

bool Grid_Control::eventFilter(QObject* watched, QEvent* event) {
    // The surface is a plain QWidget, so its painting, mouse and keys are handled from outside.
    // Returning true keeps an event from the watched widget, false lets it go on.
    if (watched == picGrid) return Surface_Event(event);
    // Switching to another window or opening a popup menu also takes the focus, but the user is
    // still typing then, so these two reasons do not close the boxes.
    const bool focus_lost = event->type() == QEvent::FocusOut &&
                            static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
                            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason;
    if (watched == txtTextBox) {
        if (event->type() == QEvent::KeyPress) return Edit_Box_Key(static_cast<QKeyEvent*>(event));
        if (focus_lost && txtTextBox->isVisible()) End_Edit(true);
        return false;
    }
    if (watched == txtLayerName) {
        if (event->type() == QEvent::KeyPress) {
            int key = static_cast<QKeyEvent*>(event)->key();
            // With the tab's text back in the field End_Rename finds no difference, so Escape ends
            // the rename through the same path as Enter.
            if (key == Qt::Key_Escape) txtLayerName->setText(SSTab->tabText(SSTab->currentIndex()));
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                End_Rename();
                picGrid->setFocus();
                return true;
            }
        }
        if (focus_lost) End_Rename();
        return false;
    }
    if (watched == SSTab && event->type() == QEvent::MouseButtonRelease) {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::RightButton && Settings.TabClickEnabled && SSTab->count() > 0) {
            // With tabs of equal width a division finds the tab: at 120 pixels a click at 250 is
            // tab 2. The limits turn a click past the last tab into the last one.
            int32_t t =
                std::clamp(int32_t(e->position().x()) / std::max(1, Tab_Width()), 0, int32_t(SSTab->count()) - 1);
            // The menu's commands act on the shown layer, so the clicked tab is selected before
            // the menu opens.
            Select_Tab(t);
            mnuTabRightButton->popup(e->globalPosition().toPoint());
            return true;
        }
    }
    return false;
}

bool Grid_Control::Surface_Event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Paint: {
        // No cell is drawn here. Until PaintGrid runs again the same picture is shown, and a
        // surface larger than the picture is filled with the base colour around it.
        QPainter p(picGrid);
        p.fillRect(picGrid->rect(), picGrid->palette().color(QPalette::Base));
        p.drawImage(0, 0, Picture);
        return true;
    }
    case QEvent::MouseButtonPress: Mouse_Down(static_cast<QMouseEvent*>(event)); return true;
    case QEvent::MouseMove: Mouse_Move(static_cast<QMouseEvent*>(event)); return true;
    case QEvent::MouseButtonRelease: Mouse_Up(static_cast<QMouseEvent*>(event)); return true;
    case QEvent::MouseButtonDblClick:
        // A double click arrives as press, release, double click, release:
        // the mark makes the last release open the cell like a second click.
        if (ResizeKind == Border_None && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            ButtonDown = true;
        return true;
    case QEvent::KeyPress: return Key_Down(static_cast<QKeyEvent*>(event));
    case QEvent::Wheel: Wheel(static_cast<QWheelEvent*>(event)); return true;
    case QEvent::ToolTip: Cell_Tooltip(static_cast<QHelpEvent*>(event)); return true;
    default: return false;
    }
}

void Grid_Control::Cell_Tooltip(QHelpEvent* event) {
    // The whole text of a cell that shows less of it.
    QString text;
    if (Sheets.LayerCount() > 0) {
        const Grid_Layer& l = Sheets.Current();
        const int32_t x = ColumnAt(l, event->pos().x(), true), y = RowAt(l, event->pos().y(), true);
        const Cell_Box box = Cell_Rect(l, x, y);
        // The right and bottom edges are left out, as the border there lies on the next cell. A
        // pointer outside the rectangle of the cell looked up gets no tooltip.
        const bool inside = event->pos().x() >= box.Left && event->pos().x() < box.Left + box.Width &&
                            event->pos().y() >= box.Top && event->pos().y() < box.Top + box.Height;
        if (inside) {
            const QString cell = Q(Sheets.GetCellText(Sheets.CurrentLayer, x, y));
            // Uses the font and alignment that PaintGrid uses, so that the tooltip comes for a
            // text the painting cuts.
            if (Cell_Text_Cut(QFontMetrics(picGrid->font()), cell, Cell_Alignment(l, x, y), box.Width, box.Height))
                text = cell;
        }
    }
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPos(), text, picGrid);
}

void Grid_Control::Mouse_Down(QMouseEvent* event) {
    if (Sheets.LayerCount() == 0) return;
    // Positions can be fractional and negative during a drag. Rounding down makes -0.5 into -1,
    // outside the surface; a plain cast would give 0, inside it.
    const int32_t x = int32_t(std::floor(event->position().x())), y = int32_t(std::floor(event->position().y()));
    if (ResizeKind != Border_None) {
        // ResizeKind comes from the last move without a button. The test is repeated for the place
        // of the press because Resize must also hold the edges that Drag_Resize_Line and EndResize
        // work from.
        Resize = HitTestBorder(Sheets.Current(), x, y);
        ResizeKind = Resize.Kind;
        ResizeFirstMove = true;
        // The picture without the resize lines; Drag_Resize_Line takes the pixels under the old
        // line from it, and Mouse_Up releases it.
        grid_back_ = Picture.copy();
        ButtonDown = true;
        return;
    }
    if (txtTextBox->isVisible()) End_Edit(true);
    if (Sheets.LayerCount() == 0) return;
    int32_t button = event->button() == Qt::LeftButton    ? Button_Left
                     : event->button() == Qt::RightButton ? Button_Right
                                                          : 0;
    if (button == 0) return;
    Grid_Layer& l = Sheets.Current();
    int32_t cx = ColumnAt(l, x, true), cy = RowAt(l, y, true);
    Press_Outcome o = Grid_Press(l, cx, cy, button);
    if (button == Button_Right) {
        PaintGrid(Paint_All);
        mnuGridRightButton->popup(event->globalPosition().toPoint());
        return;
    }
    if (o.Click_Fixed_YS2) {
        // The box is reported in coordinates of the whole control, so the frame's top is added:
        // below a tab strip of 33 pixels a box at 0 is reported at 33. The left needs nothing
        // added because LayoutFrame puts the frame at 0.
        emit q->ClickFixedYS2(Sheets.CurrentLayer, cx, o.Fixed_Row, Q(Sheets.GetCellText(Sheets.CurrentLayer, cx, cy)),
                              float(picGridFrame->y() + o.Box.Top), float(o.Box.Left), float(o.Box.Width),
                              float(o.Box.Height));
        if (Sheets.LayerCount() == 0) return;
    }
    ButtonDown = o.Drag;
    // The layer is fetched again because the slot of ClickFixedYS2 may have changed the layers,
    // after which l could refer to one that is gone.
    Press_Scroll_Home(Sheets.Current(), cx, cy);
    SyncScrollBars();
    PaintGrid(Paint_All);
}

// Does one of three things: without a pressed button it looks for a border and sets the cursor,
// during a resize it moves the line, and otherwise it extends the selection to the cell under the
// pointer.
void Grid_Control::Mouse_Move(QMouseEvent* event) {
    if (Sheets.LayerCount() == 0) return;
    Grid_Layer& l = Sheets.Current();
    const int32_t x = int32_t(std::floor(event->position().x())), y = int32_t(std::floor(event->position().y()));
    if (!ButtonDown) {
        ResizeKind = HitTestBorder(l, x, y).Kind;
        picGrid->setCursor(ResizeKind != Border_None ? Qt::CrossCursor : Qt::ArrowCursor);
        return;
    }
    if (ResizeKind != Border_None) {
        Drag_Resize_Line(x, y);
        return;
    }
    if (Outside_Cell_Area(l, x, y, picGrid->width(), picGrid->height())) {
        // The last place outside the cells is stored for Auto_Scroll, which goes on from it at
        // each tick even if the mouse rests.
        AutoScrollX = x;
        AutoScrollY = y;
        // Starting a running QTimer begins its interval anew, so steady movement could keep
        // putting off the tick.
        if (!TimerMouse->isActive()) TimerMouse->start();
        return;
    }
    TimerMouse->stop();
    bool frame = Drag_Allows_Frame(l);
    Drag_To(l, ColumnAt(l, x, frame), RowAt(l, y, frame));
    PaintGrid(Paint_All);
}

void Grid_Control::Mouse_Up(QMouseEvent* event) {
    if (!ButtonDown || Sheets.LayerCount() == 0) return;
    ButtonDown = false;
    Grid_Layer& l = Sheets.Current();
    const int32_t x = int32_t(std::floor(event->position().x())), y = int32_t(std::floor(event->position().y()));
    if (ResizeKind != Border_None) {
        EndResize(l, Resize, x, y);
        ResizeKind = Border_None;
        grid_back_ = QImage();
        LayoutGrid();
        // The full paint also wipes the resize lines out of the picture.
        PaintGrid(Paint_All);
        return;
    }
    TimerMouse->stop();
    Release_Outcome r = Grid_Release(l, ColumnAt(l, x, false), RowAt(l, y, false), EditX, EditY);
    if (r.Scrolled) {
        SyncScrollBars();
        PaintGrid(Paint_All);
    }
    if (r.Open_Editor) {
        // Painted before the box is shown, so PaintGrid finds no visible box and does not place it
        // a second time.
        PaintGrid(Paint_All);
        ShowEditBox(l.SelStartX, l.SelStartY);
    }
}

void Grid_Control::Drag_Resize_Line(int32_t x, int32_t y) {
    QPainter p(&Picture);
    p.setPen(Qt::black);
    const bool row = Resize.Kind == Border_Row;
    const int32_t length = row ? picGrid->width() : picGrid->height();
    // On the first move there is no old line, and rubber_pos_ may still hold the place from an
    // earlier resize. Later moves restore the single pixel row or column the line covered, not the
    // whole picture.
    if (!ResizeFirstMove) {
        if (row)
            p.drawImage(0, rubber_pos_, grid_back_, 0, rubber_pos_, length, 1);
        else
            p.drawImage(rubber_pos_, 0, grid_back_, rubber_pos_, 0, 1, length);
    }
    // Two lines are drawn: one stays at the near edge of the row or column, the other follows the
    // pointer and shows the new size. The near edge is drawn again each time because restoring
    // pixels may have wiped it where both lines met.
    const int32_t edge = row ? Resize.Row_Top : Resize.Col_Left;
    rubber_pos_ = Rubber_Line_Pos(edge, row ? y : x);
    if (row) {
        p.drawLine(0, edge, length, edge);
        p.drawLine(0, rubber_pos_, length, rubber_pos_);
    } else {
        p.drawLine(edge, 0, edge, length);
        p.drawLine(rubber_pos_, 0, rubber_pos_, length);
    }
    ResizeFirstMove = false;
    picGrid->update();
}

void Grid_Control::Auto_Scroll() {
    // Ends the timer when the button is up or the layers were removed while it was running.
    if (Sheets.LayerCount() == 0 || !ButtonDown) {
        TimerMouse->stop();
        return;
    }
    Auto_Scroll_Tick(Sheets.Current(), AutoScrollX, AutoScrollY, picGrid->width(), picGrid->height());
    SyncScrollBars();
    PaintGrid(Paint_All);
}

bool Grid_Control::Key_Down(QKeyEvent* event) {
    if (Sheets.LayerCount() == 0) return false;
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    // Qt reports Shift and Tab together as Key_Backtab, which counts as a shifted key here.
    const bool shift = (mods & Qt::ShiftModifier) || event->key() == Qt::Key_Backtab;
    // Ctrl together with Alt is left out, since AltGr can arrive as that pair.
    if (ctrl && !(mods & Qt::AltModifier)) {
        switch (event->key()) {
        case Qt::Key_C: CopySelection(); return true;
        case Qt::Key_V:
            // The key counts as handled even when the entry is disabled, so it does not travel on
            // to the parent.
            if (mnuBaseMenu[1]->isEnabled()) Paste_Clipboard();
            return true;
        case Qt::Key_X:
            if (mnuBaseMenu[2]->isEnabled()) Cut();
            return true;
        case Qt::Key_Z:
            if (mnuUndo->isEnabled()) UndoLastChange();
            return true;
        default: break;
        }
    }
    const int32_t key = Virtual_Key(event->key());
    // A key without a code for the grid is passed on, which lets the host use it.
    if (key == 0) return false;
    Key_Outcome o = Grid_Key_Down(Sheets.Current(), key, shift, ctrl, EditX, EditY);
    if (o.Clear) Grid_Clear();
    if (o.Paint == Paint_All) {
        SyncScrollBars();
        PaintGrid(Paint_All);
    } else if (o.Paint == Paint_Cell) {
        // PaintGrid draws the single cell named by EditX and EditY. They are set to the old cell
        // to redraw it without its mark, then back to the new one, so a step costs two cells and
        // not the whole surface.
        const int32_t new_x = EditX, new_y = EditY;
        EditX = o.Old_X;
        EditY = o.Old_Y;
        PaintGrid(Paint_Cell);
        EditX = new_x;
        EditY = new_y;
        PaintGrid(Paint_Cell);
    }
    return true;
}

bool Grid_Control::Edit_Box_Key(QKeyEvent* event) {
    if (Sheets.LayerCount() == 0) return false;
    Grid_Layer& l = Sheets.Current();
    // The box stands on the cell where the selection starts, so the edit cell is set from there
    // before CommitEdit writes to it.
    EditX = l.SelStartX;
    EditY = l.SelStartY;
    const int key = event->key();
    // Enter on the keypad carries this flag, and the comparison with AltModifier would fail if it
    // stayed in.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter && mods == Qt::AltModifier) return true;
    if (key == Qt::Key_Escape) {
        ShowEditBox(EditX, EditY);  // the stored text back
        l.Selected = true;
        End_Edit(false);
        return true;
    }
    if (key == Qt::Key_Left) return false;
    // Right leaves the cell only from the end of the text: in abc it moves the cursor at positions
    // 0 to 2 and the cell at 3. Left stays with the box.
    if (key == Qt::Key_Right && txtTextBox->cursorPosition() < txtTextBox->text().size()) return false;
    if (!(enter || key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Tab || key == Qt::Key_Backtab ||
          key == Qt::Key_Right))
        return false;
    // Writes the text but leaves the box open, so that it can move on to the next cell. It has to
    // come before MoveCurrentCell, while EditX and EditY still name the cell that was typed in.
    CommitEdit();
    if (Sheets.LayerCount() == 0) return true;
    Grid_Layer& now = Sheets.Current();
    const bool back = key == Qt::Key_Backtab || (key == Qt::Key_Tab && (mods & Qt::ShiftModifier));
    MoveCurrentCell(now, Virtual_Key(key), back, EditX, EditY);
    SyncScrollBars();
    PaintGrid(Paint_All);
    if (now.Editable(EditX, EditY)) {
        ShowEditBox(EditX, EditY);
    } else {
        now.Selected = true;
        // No commit here: the text was stored above, and EditX and EditY now name the new cell,
        // which would receive the old cell's text.
        End_Edit(false);
    }
    return true;
}

void Grid_Control::Wheel(QWheelEvent* event) {
    if (Sheets.LayerCount() == 0) return;
    // Devices with fine steps send less than 120 at a time, so the turns are added up. Three
    // events of 50 make 150: one step is taken and 30 stay for the next event.
    wheel_delta_ += event->angleDelta().y();
    bool turned = false;
    while (std::abs(wheel_delta_) >= 120) {
        int32_t direction = wheel_delta_ > 0 ? 1 : -1;
        wheel_delta_ -= direction * 120;
        // The typing in an open edit box is kept before the rows move.
        if (txtTextBox->isVisible()) End_Edit(true);
        if (Sheets.LayerCount() == 0) return;
        Wheel_Rows(Sheets.Current(), direction);
        turned = true;
    }
    // A turn that has not yet reached a full step changes nothing and needs no paint.
    if (!turned) return;
    SyncScrollBars();
    PaintGrid(Paint_All);
}
