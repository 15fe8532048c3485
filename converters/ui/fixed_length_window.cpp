/*
 * Runs the main window that cuts fixed-length text into CSV columns. The window's Layout is the
 * single source: the list, the edit fields and the preview boxes are all redrawn from it, and the
 * canvas reads it through a pointer. Typing in a field, or dragging on the canvas, which types
 * into the fields through Mark(), goes to Field_Changed(), which writes the selected column.
 * Fields_Ready holds back the signals that the window's own updates cause. Changes to the columns
 * follow one order: change Layout, rebuild the list, select a row, then refresh what depends on
 * the selection.
 */
#include "converters/ui/fixed_length_window.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScrollBar>
#include <QTreeWidget>
#include <cmath>

#include "common/code_page.h"
#include "common/file_util.h"
#include "common/numbers.h"
#include "common/sorting_search.h"
#include "common/text_encoding.h"
#include "common/ui/desktop_open.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/form_builder.h"
#include "converters/cut_layout_file.h"
#include "converters/ui/converter_window_parts.h"
#include "converters/ui/fixed_length_dialogs.h"

namespace {

Box_Answer Plentor_Box(const std::string& text, Box_Buttons buttons = Box_Buttons::OK, Box_Icon icon = Box_Icon::None) {
    return Converter_Box(Plentor_Title, text, buttons, icon);
}
void Plentor_Warn(const std::string& text) { Plentor_Box(text, Box_Buttons::OK, Box_Icon::Exclamation); }

QFont Preview_Font() {
    // The canvas places text by byte, one digit width to a byte, so the glyphs fit their cells
    // only in a fixed-pitch font. The style hint asks for such a font when this family is not
    // installed.
    QFont f("IPAGothic");
    f.setStyleHint(QFont::Monospace);
    f.setPointSize(9);
    return f;
}

}  // namespace

// There is no dot between minor and revision: 1, 2 and 0 give "Ver1.20".
std::string Plentor_Caption(int major, int minor, int revision) {
    return "固定長テキストファイル→CSVファイル変換 Ver" + std::to_string(major) + "." + std::to_string(minor) +
           std::to_string(revision);
}

// ---- the preview canvas ------------------------------------------------------------------

Preview_Canvas::Preview_Canvas(QWidget* parent) : QWidget(parent) {
    setFont(Preview_Font());
    // Without tracking, Qt sends move events only while a button is held, and the position label
    // could not follow a hovering mouse.
    setMouseTracking(true);
    setAutoFillBackground(false);
}

double Preview_Canvas::Cell_Width() const { return QFontMetricsF(font()).horizontalAdvance(QStringLiteral("8")); }
int Preview_Canvas::Line_Height() const { return QFontMetrics(font()).height(); }

// Turns a pixel into a position counted from 1. With a cell of 6 pixels, x = 13 gives floor(13 /
// 6) + 1 = 3. A drag past the left edge gives 0 or less, which Mark() evens out by keeping the
// width at 1 or more. A cell that rounds to nothing answers 1 instead of dividing by zero.
int32_t Preview_Canvas::Position_at(double x) const {
    const double c = std::nearbyint(Cell_Width());
    if (c <= 0) return 1;
    return static_cast<int32_t>(std::floor(std::nearbyint(x) / c)) + 1;
}

// Lines hold Shift_JIS bytes, and a byte is one cell, so the byte length is the width in cells. At
// 6.5 pixels a cell, 81 bytes give 526.5, rounded up to 527 so that the last cell is not cut.
int Preview_Canvas::Widest_Line() const {
    std::size_t widest = 0;
    for (const std::string& l : Lines) widest = Get_Max(widest, l.size());
    return static_cast<int>(std::ceil(double(widest) * Cell_Width()));
}

// Paints in layers: the white ground, the column boxes in list order, then the text. The boxes are
// filled, so a later column covers an earlier one where they overlap, and text drawn before them
// would vanish.
void Preview_Canvas::Draw(QPainter& p) const {
    const double c = Cell_Width();
    const int h = Line_Height();
    p.fillRect(QRect(0, 0, width(), height()), Qt::white);
    if (Layout) {
        for (std::size_t i = 0; i < Layout->Cut_Columns.size(); ++i) {
            const Cut_Column& col = Layout->Cut_Columns[i];
            // Kept near the canvas, so that any start and width a field holds
            // stays a pixel position.
            auto pixel = [&](double x) { return static_cast<int>(std::clamp(std::nearbyint(x), -2.0, width() + 2.0)); };
            // Positions count from 1, hence the first minus one; the second puts the border a
            // pixel before the cell. With a cell of 6, Start 3 and Width 2 give left = 6 * 2 - 1 =
            // 11 and a right end of 12 + 11 + 1 = 24.
            const double left = std::nearbyint(c * (double(col.Start) - 1) - 1);
            const int x1 = pixel(left);
            const int x2 = pixel(c * double(col.Width) + left + 1);
            // Skips a negative width, and a column wholly beyond one side, whose two ends are
            // clamped to the same pixel. Width 0 still shows as a thin line, because the right end
            // is one past the left.
            if (x2 <= x1) continue;
            const QRect box(x1, -1, x2 - x1, height() + 1);
            p.fillRect(box, int32_t(i) == Selected ? QColor(155, 155, 255) : QColor(255, 255, 255));
            p.setPen(QPen(QColor(155, 155, 155), 1));
            p.setBrush(Qt::NoBrush);
            // With a one-pixel pen drawRect() covers one pixel more than the rectangle's size in
            // each direction, so the box is reduced by one to keep the border within the filled
            // area.
            p.drawRect(box.adjusted(0, 0, -1, -1));
        }
    }
    p.setPen(Qt::black);
    p.setFont(font());
    const int ascent = QFontMetrics(font()).ascent();
    double y = 0;
    for (const std::string& line : Lines) {
        // Steps by character while placing by byte. A lead byte with a byte after it is taken as a
        // pair, so a two-byte character at b = 4 is drawn at cell 4 and the next one at cell 6. A
        // lead byte that ends the line is taken alone, which keeps the read inside the string.
        for (std::size_t b = 0; b < line.size();) {
            const std::size_t n = Sjis_Lead_Byte(static_cast<unsigned char>(line[b])) && b + 1 < line.size() ? 2 : 1;
            const QString ch = QString::fromStdString(Sjis_to_Utf8_Lenient(line.substr(b, n)));
            p.drawText(QPointF(c * double(b), y + ascent), ch);
            b += n;
        }
        y = std::nearbyint(y + h);
    }
}

void Preview_Canvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Draw(p);
}

void Preview_Canvas::mousePressEvent(QMouseEvent* e) {
    // Set before the callback; while it stands, Mark() treats mouse moves as a drag.
    Tag = "MOUSEDOWN";
    if (Pressed) Pressed(Position_at(e->position().x()));
}
void Preview_Canvas::mouseMoveEvent(QMouseEvent* e) {
    if (Moved) Moved(Position_at(e->position().x()));
}
void Preview_Canvas::mouseReleaseEvent(QMouseEvent* e) {
    // The callback runs before Tag is emptied, because Mark() needs it once more to set the final
    // width at the point of release.
    if (Released) Released(Position_at(e->position().x()));
    Tag = "";
}

// ---- the window ---------------------------------------------------------------------------

frmTestCut::frmTestCut(QWidget* parent) : QWidget(parent) {
    // The order matters: Build() creates the widgets, a row can be selected only once the list is
    // filled, and both the fields and the preview read that selection.
    Build();
    Show_Column_List();
    Select_Column(0);
    Show_Column_Fields();
    Draw_Preview();
}

void frmTestCut::Build() {
    Set_Form(this, "frmTestCut", QString::fromStdString(Plentor_Caption(ZV_VERSION_MAJOR, ZV_VERSION_MINOR, 0)), Twips_Of(720),
             Twips_Of(596));
    auto* fraRead = Put<QGroupBox>(this, "fraRead", "読み込み固定長テキストファイル", Twips_Of(8), Twips_Of(8), Twips_Of(350), Twips_Of(56));
    auto* cmdReadFile = Put_Button(fraRead, "cmdReadFile", "参照", Twips_Of(10), Twips_Of(22), Twips_Of(60), Twips_Of(26));
    lblReadFile = Put<QLabel>(fraRead, "lblReadFile", "未設定", Twips_Of(76), Twips_Of(24), Twips_Of(264), Twips_Of(22));
    auto* fraWrite = Put<QGroupBox>(this, "fraWrite", "出力CSVファイル", Twips_Of(362), Twips_Of(8), Twips_Of(350), Twips_Of(56));
    auto* cmdWriteFile = Put_Button(fraWrite, "cmdWriteFile", "参照", Twips_Of(10), Twips_Of(22), Twips_Of(60), Twips_Of(26));
    lblWiteFile = Put<QLabel>(fraWrite, "lblWiteFile", "未設定", Twips_Of(76), Twips_Of(24), Twips_Of(264), Twips_Of(22));
    for (QLabel* l : {lblReadFile, lblWiteFile}) {
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        Set_Label_Tag(l, "");
    }
    lblLoadSetFileName = Put<QLabel>(this, "lblLoadSetFileName", "", 0, 0, Twips_Of(10), Twips_Of(10));
    lblSaveSetFileName = Put<QLabel>(this, "lblSaveSetFileName", "", 0, 0, Twips_Of(10), Twips_Of(10));
    // These two labels are never shown. They keep the paths of the last loaded and saved settings,
    // since Select_File_to_Label stores its result on a label.
    for (QLabel* l : {lblLoadSetFileName, lblSaveSetFileName}) {
        l->hide();
        Set_Label_Tag(l, "");
    }

    fraPreview = Put<QGroupBox>(this, "fraPreview", "データのプレビュー", Twips_Of(8), Twips_Of(70), Twips_Of(704), Twips_Of(204));
    // The mouse over the frame but off the canvas: no position.
    fraPreview->setMouseTracking(true);
    fraPreview->installEventFilter(this);
    Put<QLabel>(fraPreview, "Label1", "読み込み開始行：", Twips_Of(10), Twips_Of(24), Twips_Of(112), Twips_Of(22));
    txtReadFirstLine = Put<QLineEdit>(fraPreview, "txtReadFirstLine", "1", Twips_Of(124), Twips_Of(22), Twips_Of(60), Twips_Of(24));
    lblPosition = Put<QLabel>(fraPreview, "lblPosition", "", Twips_Of(200), Twips_Of(24), Twips_Of(120), Twips_Of(22));
    picOuter = Put<QWidget>(fraPreview, "picOuter", "", Twips_Of(10), Twips_Of(52), Twips_Of(684), Twips_Of(124));
    picOuter->setAutoFillBackground(true);
    // The canvas is a child of picOuter, which clips it. A canvas wider than its parent is
    // scrolled by moving it left, to -v for a scroll value of v.
    picDataPreview = new Preview_Canvas(picOuter);
    picDataPreview->setObjectName("picDataPreview");
    // The canvas keeps a pointer to the window's own Layout, so changed columns need only a
    // repaint and are not handed over again.
    picDataPreview->Layout = &Layout;
    picDataPreview->setGeometry(0, 0, picOuter->width(), picOuter->height());
    HScroll = Put<QScrollBar>(fraPreview, "HScroll", "", Twips_Of(10), Twips_Of(178), Twips_Of(684), Twips_Of(18));
    HScroll->setOrientation(Qt::Horizontal);
    HScroll->hide();

    auto* fraCut = Put<QGroupBox>(this, "fraCut", "切り出し設定", Twips_Of(8), Twips_Of(280), Twips_Of(704), Twips_Of(266));
    ListView = Put<QTreeWidget>(fraCut, "ListView", "", Twips_Of(10), Twips_Of(22), Twips_Of(380), Twips_Of(234));
    ListView->setHeaderLabels({"タイトル", "単位", "開始位置", "長さ"});
    ListView->setRootIsDecorated(false);
    ListView->setSelectionMode(QAbstractItemView::SingleSelection);
    const char* labels[4][3] = {{"Label2", "開始位置：", "txtStartPosition"},
                                {"Label3", "長さ：", "txtWidth"},
                                {"Label4", "タイトル：", "txtTitle"},
                                {"Label5", "単位：", "txtUnit"}};
    // The index k in this table is also the number Field_Changed() receives: 0 start, 1 width, 2
    // title, 3 unit. The order here and the cases there must stay in step.
    QLineEdit** fields[4] = {&txtStartPosition, &txtWidth, &txtTitle, &txtUnit};
    for (int k = 0; k < 4; ++k) {
        Put<QLabel>(fraCut, labels[k][0], labels[k][1], Twips_Of(400), Twips_Of(24 + 28 * k), Twips_Of(80), Twips_Of(22));
        *fields[k] = k < 2 ? Put<Select_All_Edit>(fraCut, labels[k][2], "", Twips_Of(482), Twips_Of(22 + 28 * k), Twips_Of(80), Twips_Of(24))
                           : Put<QLineEdit>(fraCut, labels[k][2], "", Twips_Of(482), Twips_Of(22 + 28 * k), Twips_Of(212), Twips_Of(24));
    }
    auto* cmdAdd = Put_Button(fraCut, "cmdAdd", "追加", Twips_Of(400), Twips_Of(138), Twips_Of(70), Twips_Of(26));
    auto* cmdDelete = Put_Button(fraCut, "cmdDelete", "消去", Twips_Of(476), Twips_Of(138), Twips_Of(70), Twips_Of(26));
    std::array<QPushButton*, 2> cmdUpDown{};
    Put_Array<QPushButton>(cmdUpDown, fraCut, "cmdUpDown", {"↑", "↓"}, Twips_Of(552), Twips_Of(138), Twips_Of(40), Twips_Of(26), Twips_Of(46), 0);
    auto* cmdDeleteAll = Put_Button(fraCut, "cmdDeleteAll", "全て消去", Twips_Of(400), Twips_Of(170), Twips_Of(100), Twips_Of(26));
    auto* cmdSort = Put_Button(fraCut, "cmdSort", "開始位置でソート", Twips_Of(506), Twips_Of(170), Twips_Of(188), Twips_Of(26));
    auto* cmdInterval = Put_Button(fraCut, "cmdInterval", "等間隔で設定", Twips_Of(400), Twips_Of(202), Twips_Of(144), Twips_Of(26));
    auto* cmdLimitation = Put_Button(fraCut, "cmdLimitation", "取得データの限定", Twips_Of(550), Twips_Of(202), Twips_Of(144), Twips_Of(26));
    auto* cmdSaveSet = Put_Button(fraCut, "cmdSaveSet", "切り出し設定保存", Twips_Of(400), Twips_Of(232), Twips_Of(144), Twips_Of(26));
    auto* cmdLoadSet = Put_Button(fraCut, "cmdLoadSet", "切り出し設定読み込み", Twips_Of(550), Twips_Of(232), Twips_Of(144), Twips_Of(26));

    ProgressBar = Put<QProgressBar>(this, "ProgressBar", "", Twips_Of(8), Twips_Of(560), Twips_Of(380), Twips_Of(20));
    ProgressBar->setTextVisible(false);
    ProgressBar->hide();
    auto* cmdOK = Put_Button(this, "cmdOK", "変換", Twips_Of(430), Twips_Of(556), Twips_Of(88), Twips_Of(32));
    auto* cmdEnd = Put_Button(this, "cmdEnd", "終了", Twips_Of(524), Twips_Of(556), Twips_Of(88), Twips_Of(32));
    auto* cmdHelp = Put_Button(this, "cmdHelp", "解説", Twips_Of(618), Twips_Of(556), Twips_Of(88), Twips_Of(32));

    connect(cmdReadFile, &QPushButton::clicked, this, [this] { Choose_Input(); });
    connect(cmdWriteFile, &QPushButton::clicked, this, [this] {
        const std::string tag = Label_Tag(lblWiteFile);
        // The result can be ignored, because a cancelled dialog leaves the label and its path as
        // they were.
        Select_File_to_Label(this, lblWiteFile, "CSV", tag.empty() ? Converter_Program_Folder() : tag,
                             "名前を付けてファイル保存", true);
    });
    connect(txtReadFirstLine, &QLineEdit::editingFinished, this, [this] { First_Line_Left(); });
    connect(HScroll, &QScrollBar::valueChanged, this, [this](int v) { picDataPreview->move(-v, 0); });
    connect(ListView, &QTreeWidget::itemSelectionChanged, this, [this] {
        // Clearing the list or selecting a row from code raises this signal too. Without the
        // check, the fields would be refilled in the middle of a list rebuild.
        if (!Fields_Ready) return;
        Show_Column_Fields();
        Draw_Preview();
    });
    for (int k = 0; k < 4; ++k)
        connect(*fields[k], &QLineEdit::textChanged, this, [this, k] { Field_Changed(k); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { Add_Column(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { Delete_Column(); });
    connect(cmdUpDown[0], &QPushButton::clicked, this, [this] { Move_Column(-1); });
    connect(cmdUpDown[1], &QPushButton::clicked, this, [this] { Move_Column(1); });
    connect(cmdDeleteAll, &QPushButton::clicked, this, [this] { Delete_All(); });
    connect(cmdSort, &QPushButton::clicked, this, [this] { Sort_Columns(); });
    connect(cmdInterval, &QPushButton::clicked, this, [this] { Interval(); });
    connect(cmdLimitation, &QPushButton::clicked, this, [this] { Limitation(); });
    connect(cmdSaveSet, &QPushButton::clicked, this, [this] { Save_Set(); });
    connect(cmdLoadSet, &QPushButton::clicked, this, [this] { Load_Set(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { Convert(); });
    connect(cmdEnd, &QPushButton::clicked, this, [this] { close(); });
    connect(cmdHelp, &QPushButton::clicked, this, [] { Open_by_Association(Converter_Data_File("Plentorの説明.txt")); });

    // One method serves the three mouse events, told apart by its flags: press, then release, with
    // both false for a move.
    picDataPreview->Pressed = [this](int32_t p) { Mark(p, true, false); };
    picDataPreview->Moved = [this](int32_t p) { Mark(p, false, false); };
    picDataPreview->Released = [this](int32_t p) { Mark(p, false, true); };
}

// Clears the position once the mouse is over the frame itself. The event is passed on to the base
// class and not swallowed.
bool frmTestCut::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fraPreview && event->type() == QEvent::MouseMove) lblPosition->setText("");
    return QWidget::eventFilter(watched, event);
}

// Rows are added in column order and the list is not sorted by the view, so the row number doubles
// as the index into Layout.Cut_Columns. Callers must handle -1, which means that no row is
// selected.
int32_t frmTestCut::Get_Selected_Column() const {
    const QModelIndexList rows = ListView->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// Selects a row without setting off the refresh tied to the selection signal; callers refresh what
// they need themselves. An index outside the list is ignored. The flag is put back to its former
// value, not simply to true, so the call also works where signals are already held back.
void frmTestCut::Select_Column(int32_t i) {
    if (i < 0 || i >= ListView->topLevelItemCount()) return;
    const bool ready = Fields_Ready;
    Fields_Ready = false;
    ListView->setCurrentItem(ListView->topLevelItem(i));
    ListView->topLevelItem(i)->setSelected(true);
    Fields_Ready = ready;
}

// Clearing the list also loses the selection, so callers follow this with Select_Column() before
// anything asks for the selected column.
void frmTestCut::Show_Column_List() {
    const bool ready = Fields_Ready;
    Fields_Ready = false;
    ListView->clear();
    for (const Cut_Column& c : Layout.Cut_Columns)
        new QTreeWidgetItem(ListView, {QString::fromStdString(c.Title), QString::fromStdString(c.Unit),
                                       QString::number(c.Start), QString::number(c.Width)});
    Fields_Ready = ready;
}

void frmTestCut::Show_Column_Fields() {
    const int32_t s = Get_Selected_Column();
    // setText() raises textChanged, and an open flag would let Field_Changed() write half-filled
    // fields back and rebuild the list. The flag ends as true whatever it was before. With no row
    // selected the fields keep their text.
    Fields_Ready = false;
    if (s >= 0) {
        const Cut_Column& c = Layout.Cut_Columns[static_cast<size_t>(s)];
        txtStartPosition->setText(QString::number(c.Start));
        txtWidth->setText(QString::number(c.Width));
        txtTitle->setText(QString::fromStdString(c.Title));
        txtUnit->setText(QString::fromStdString(c.Unit));
    }
    Fields_Ready = true;
}

void frmTestCut::Draw_Preview() {
    // The canvas holds its own copy of the selected index, so it is renewed here before each
    // requested repaint. update() only queues the painting.
    picDataPreview->Selected = Get_Selected_Column();
    picDataPreview->update();
}

void frmTestCut::Read_Preview(double first_line) {
    std::string refused;
    // Replaces the canvas's lines even when a message comes back in refused; the message is then
    // shown and the sizes below follow the new lines.
    picDataPreview->Lines = Read_Preview_Lines(Label_Tag(lblReadFile), first_line, 10, &refused);
    if (!refused.empty()) Plentor_Warn(refused);
    const int inner = picOuter->width();
    // The canvas is never narrower than its frame, so short lines leave no uncovered strip. For a
    // frame of 684 and a widest line of 1000 pixels, the scroll range is 0 to 316 and a single
    // step 171.
    const int wide = std::max(picDataPreview->Widest_Line(), inner);
    picDataPreview->setGeometry(0, 0, wide, picOuter->height());
    HScroll->hide();
    if (wide > inner) {
        HScroll->setRange(0, wide - inner);
        HScroll->setSingleStep(std::max(1, inner / 4));
        HScroll->setPageStep(inner);
        HScroll->setValue(0);
        HScroll->show();
    }
    Draw_Preview();
}

void frmTestCut::Choose_Input() {
    const std::string tag = Label_Tag(lblReadFile);
    if (!Select_File_to_Label(this, lblReadFile, "txt", tag.empty() ? Converter_Program_Folder() : tag,
                              "ファイル読み込み", false))
        return;
    Read_Preview(Lenient_Number_Value(txtReadFirstLine->text().toStdString()));
    // The output proposed beside the input: the name up to its first "."
    // followed by "CSV".
    const std::string path = Label_Tag(lblReadFile);
    const std::string name = lblReadFile->text().toStdString();
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::size_t dot = name.find('.');
    // "data.txt" gives "data.CSV", and "a.b.txt" gives "a.CSV" because the first dot counts.
    const std::string out_name = (dot == std::string::npos ? name : name.substr(0, dot + 1)) + "CSV";
    lblWiteFile->setText(QString::fromStdString(out_name));
    // The path is a proposal that no save dialog has asked about, so "Chosen" is not set here and
    // May_Write_Label_File can still put its question.
    Set_Label_Tag(lblWiteFile, folder + out_name);
}

void frmTestCut::First_Line_Left() {
    double n = Lenient_Number_Value(txtReadFirstLine->text().toStdString());
    if (n < 1) n = 1;
    if (!Label_Tag(lblReadFile).empty()) Read_Preview(n);
}

// Writes one edited field into the selected column. The list is rebuilt and the same row selected
// again, since the rebuild drops the selection. The fields themselves are not refilled, which
// would move the cursor while the user types.
void frmTestCut::Field_Changed(int which) {
    if (!Fields_Ready) return;
    const int32_t s = Get_Selected_Column();
    if (s < 0) return;
    Cut_Column& c = Layout.Cut_Columns[static_cast<size_t>(s)];
    switch (which) {
        case 0: c.Start = Field_Number(txtStartPosition->text().toStdString()); break;
        case 1: c.Width = Field_Number(txtWidth->text().toStdString()); break;
        case 2: c.Title = txtTitle->text().toStdString(); break;
        default: c.Unit = txtUnit->text().toStdString(); break;
    }
    Show_Column_List();
    Select_Column(s);
    // Title and unit do not appear on the canvas, so only start and width need a repaint.
    if (which < 2) Draw_Preview();
}

// Turns the mouse into edits of the start and width fields, whose signals carry the values into
// the selected column. A press sets the width to 1 and the start to the pressed position, which
// then stays fixed for the drag.
void frmTestCut::Mark(int32_t p, bool press, bool release) {
    if (press) {
        txtWidth->setText("1");
        txtStartPosition->setText(QString::number(p));
        return;
    }
    if (!release) lblPosition->setText(QString::number(p));
    // Hovering without a press leaves the width alone. Pressed at 5 and dragged to 9, the width is
    // 9 + 1 - 5 = 5; dragged back to 3 it would be -1 and is held at 1.
    if (picDataPreview->Tag == "MOUSEDOWN") {
        int32_t w = p + 1 - Field_Number(txtStartPosition->text().toStdString());
        if (w < 1) w = 1;
        txtWidth->setText(QString::number(w));
    }
    if (release) txtTitle->setFocus();
}

// Stores the fields in the selected column, then inserts a new column right behind it that
// continues where it ends. Start 11 and Width 5 give a next column with Start 16 and Width 5, its
// other members at their defaults.
void frmTestCut::Add_Column() {
    const int32_t s = Get_Selected_Column();
    if (s < 0) return;
    Cut_Column& c = Layout.Cut_Columns[static_cast<size_t>(s)];
    c.Start = Field_Number(txtStartPosition->text().toStdString());
    c.Width = Field_Number(txtWidth->text().toStdString());
    c.Title = txtTitle->text().toStdString();
    c.Unit = txtUnit->text().toStdString();
    Cut_Column next;
    // Summed in 64 bits and clamped, because a large start plus its width could overflow int32_t,
    // which is undefined behaviour.
    next.Start = int32_t(std::clamp<int64_t>(int64_t(c.Start) + c.Width, INT32_MIN, INT32_MAX));
    next.Width = c.Width;
    Layout.Cut_Columns.insert(Layout.Cut_Columns.begin() + s + 1, next);
    Show_Column_List();
    Select_Column(s + 1);
    Show_Column_Fields();
    Draw_Preview();
    txtTitle->setFocus();
}

void frmTestCut::Delete_Column() {
    const int32_t s = Get_Selected_Column();
    // The last remaining column is not deleted, so there is still one to select and edit.
    if (s < 0 || Layout.Cut_Columns.size() <= 1) return;
    Layout.Cut_Columns.erase(Layout.Cut_Columns.begin() + s);
    Show_Column_List();
    // The column that moved up into the gap is selected, or the new last one when the end was
    // deleted: with three columns, deleting row 2 selects min(2, 1) = 1.
    Select_Column(std::min<int32_t>(s, static_cast<int32_t>(Layout.Cut_Columns.size()) - 1));
    Show_Column_Fields();
    Draw_Preview();
    txtTitle->setFocus();
}

// Swaps the selected column with its neighbour, -1 for up and 1 for down, and lets the selection
// travel with it. At either end nothing happens. The fields need no refresh, as they already show
// this same column.
void frmTestCut::Move_Column(int step) {
    const int32_t s = Get_Selected_Column();
    const int32_t t = s + step;
    if (s < 0 || t < 0 || t >= static_cast<int32_t>(Layout.Cut_Columns.size())) return;
    std::swap(Layout.Cut_Columns[static_cast<size_t>(s)], Layout.Cut_Columns[static_cast<size_t>(t)]);
    Show_Column_List();
    Select_Column(t);
    Draw_Preview();
    txtTitle->setFocus();
}

void frmTestCut::Delete_All() {
    // Leaves one default column and not an empty list, so that a row can be selected and the
    // fields have something to edit.
    Layout.Cut_Columns.assign(1, Cut_Column{});
    Show_Column_List();
    Select_Column(0);
    Show_Column_Fields();
    Draw_Preview();
}

void frmTestCut::Sort_Columns() {
    std::vector<SortingSearch_Value> starts;
    for (const Cut_Column& c : Layout.Cut_Columns) starts.emplace_back(c.Start);
    // Sorts indices, not columns: the result names, for each new place, the old column that goes
    // there. An order of 2, 0, 1 puts the third column first. Whole columns are then copied in
    // that order, so title, unit and width stay with their start.
    const std::vector<int32_t> order = ShellSort_Index(static_cast<int32_t>(starts.size()), starts);
    std::vector<Cut_Column> sorted;
    for (int32_t i : order) sorted.push_back(Layout.Cut_Columns[static_cast<size_t>(i)]);
    Layout.Cut_Columns = std::move(sorted);
    Show_Column_List();
    Select_Column(0);
    Show_Column_Fields();
    Draw_Preview();
    txtTitle->setFocus();
}

void frmTestCut::Interval() {
    // The count before the dialog is also the index of the first column it appends, which is
    // selected afterwards. An unchanged count means nothing was added, and the window stays as it
    // is.
    const int32_t k = static_cast<int32_t>(Layout.Cut_Columns.size());
    frmIntervalSet dialog(Layout, this);
    Run_Modal(dialog);
    if (static_cast<int32_t>(Layout.Cut_Columns.size()) == k) return;
    Show_Column_List();
    Select_Column(k);
    Show_Column_Fields();
    Draw_Preview();
    txtTitle->setFocus();
}

void frmTestCut::Limitation() {
    // The dialog edits the conditions in Layout directly. This window does not display them, so
    // nothing is refreshed afterwards.
    frmLimitation dialog(Layout, this);
    Run_Modal(dialog);
}

std::string frmTestCut::Default_Set_Folder() const {
    const std::string program = Converter_Program_Folder();
    const std::string sub = program + "/固定長テキストファイル切り出し設定";
    return Folder_Exist(sub) ? sub : program;
}

void frmTestCut::Save_Set() {
    const std::string tag = Label_Tag(lblSaveSetFileName);
    // The dialog starts at the last settings path, or in the default folder when there is none
    // yet.
    if (!Select_File_to_Label(this, lblSaveSetFileName, "CSV", tag.empty() ? Default_Set_Folder() : tag,
                              "名前を付けてファイル保存", true))
        return;
    const std::string path = Label_Tag(lblSaveSetFileName);
    std::string message;
    // The start line is saved with the columns as the text in the field, not as a parsed number.
    if (!Save_Layout_File(path, Layout, txtReadFirstLine->text().toStdString(), message)) {
        Plentor_Warn(message);
        return;
    }
    Plentor_Box("切り出し設定を" + path + "に保存しました。");
}

void frmTestCut::Load_Set() {
    const std::string tag = Label_Tag(lblLoadSetFileName);
    const bool chosen = Select_File_to_Label(this, lblLoadSetFileName, "CSV", tag.empty() ? Default_Set_Folder() : tag,
                                             "ファイル読み込み", false);
    // The save dialog proposes the path on this label, so a later save starts from the settings
    // file last loaded.
    Set_Label_Tag(lblSaveSetFileName, Label_Tag(lblLoadSetFileName));
    if (!chosen) return;
    // Starts as the current field text and is passed to the loader, which can replace it; the
    // result goes back into the field below.
    std::string first = txtReadFirstLine->text().toStdString(), message;
    if (!Load_Layout_File(Label_Tag(lblLoadSetFileName), Layout, first, message)) {
        Plentor_Warn(message);
        return;
    }
    txtReadFirstLine->setText(QString::fromStdString(first));
    // setText() does not raise editingFinished, so the preview is reread by an explicit call for
    // the new start line.
    First_Line_Left();
    Show_Column_List();
    Select_Column(0);
    Draw_Preview();
    Show_Column_Fields();
    txtTitle->setFocus();
}

// Checks the output path, then the consent to overwrite, and only then converts. Returns true only
// when the conversion finished; a missing path, a refused overwrite and a failed conversion all
// give false. The input path is not checked here but handed on, and a failure comes back as
// r.Message.
bool frmTestCut::Convert() {
    const std::string out = Label_Tag(lblWiteFile);
    if (out.empty()) {
        Plentor_Warn("出力ファイルを指定してください。");
        return false;
    }
    if (!May_Write_Label_File(lblWiteFile, Plentor_Title)) return false;
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->show();
    const Convert_Outcome r = Convert_Fixed_Length(
        Label_Tag(lblReadFile), out, Layout, Lenient_Number_Value(txtReadFirstLine->text().toStdString()),
        [this](int64_t pos, int64_t total) {
            // Multiplying before dividing keeps the integer percentage: 50 of 200 gives 5000 / 200
            // = 25, where dividing first would give 0. A total of 0 counts as complete and avoids
            // a division by zero.
            ProgressBar->setValue(total > 0 ? static_cast<int>(pos * 100 / total) : 100);
        });
    // Hidden before the outcome is examined, so the bar is gone after a failure as well as after a
    // success.
    ProgressBar->hide();
    if (!r.Done) {
        Plentor_Warn(r.Message);
        return false;
    }
    Plentor_Box("変換を終了しました。", Box_Buttons::OK, Box_Icon::Exclamation);
    Offer_to_Open_Output(Plentor_Title, out);
    return true;
}
