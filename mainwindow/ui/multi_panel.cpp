/*
 * Shows the graph, label and movement datasets of the current layer on three stacked pages and
 * writes edits straight back into them. MultiMode_Set refills the dataset lists;
 * cboMultiDataset_Click then makes one entry current, stores its document-wide position in a
 * Shown_ number and calls Show_Graph, Show_Label or Show_Trip to load the controls. Graph(),
 * Label() and Trip() look the dataset up by that number without a check, so it has to be set
 * first. Control handlers change the dataset and call Changed, while filling_ marks loading, when
 * control signals must neither store values nor report a change.
 */
#include "mainwindow/ui/multi_panel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "attrdata/accessors.h"
#include "attrdata/layer_rows.h"
#include "attrdata/ui/pickers.h"
#include "common/numbers.h"
#include "common/ui/desktop_open.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"
#include "common/ui/placement.h"
#include "draw/draw_context.h"
#include "draw/line_pattern.h"
#include "draw/tile_pattern.h"
#include "mainwindow/multi_mode.h"
#include "mainwindow/multi_sets.h"
#include "mainwindow/panel_values.h"
#include "mainwindow/solo_mode.h"
#include "mainwindow/ui/multi_dialogs.h"
#include "mapdata/ui/time_dialogs.h"
#include "pickers/ui/color_picker.h"
#include "pickers/ui/font_picker.h"
#include "pickers/ui/hatch_picker.h"
#include "pickers/ui/line_pattern_dialogs.h"
#include "pickers/ui/mark_dialogs.h"
#include "styles/style_presets.h"

namespace {

// Makes the radio buttons of one choice and numbers them by array position, so `click` receives 0
// for the first caption, 1 for the second and so on. The handler hangs on idClicked, which a
// user's click emits and setChecked does not; loading a dataset therefore does not run it.
template <size_t N> void Options(std::array<QRadioButton*, N>& a, QWidget* parent, const char* name,
                                 std::initializer_list<const char*> captions, double x, double y, double dx, double dy,
                                 double w, const std::function<void(int)>& click) {
    // Sibling radio buttons without a group exclude one another. The movement page puts two
    // choices directly on the page, and without separate groups, picking a drawing style would
    // uncheck the graph mode.
    auto* g = new QButtonGroup(parent);
    Put_Array<QRadioButton>(a, parent, name, captions, x, y, w, 330, dx, dy);
    for (size_t i = 0; i < N; ++i) g->addButton(a[i], int(i));
    QObject::connect(g, &QButtonGroup::idClicked, parent, click);
}

// The option that shows a movement dataset's way of drawing (the options
// follow Trip_Graphs); a stored number of no choice shows the nearest one.
size_t Trip_Graph_Option(Trip_Graph g) {
    const auto at = std::find(Trip_Graphs.begin(), Trip_Graphs.end(), g);
    if (at != Trip_Graphs.end()) return size_t(at - Trip_Graphs.begin());
    // The search failed here: a stored -1 shows option 0, any other unmatched number the last
    // option. Just the display is adjusted; the dataset keeps its number until an option is
    // clicked.
    return Stored_Number(g) < 0 ? 0 : Trip_Graphs.size() - 1;
}

// Selects an option from code. The group's idClicked stays silent, so the click handlers set up by
// Options do not write the value back. A button outside any group is accepted too.
void Check(QRadioButton* r) {
    QButtonGroup* g = r->group();
    r->setChecked(true);
    if (g) g->setExclusive(true);
}

// Draws the tile on an image 6 pixels smaller than the button each way, so a 40 by 20 button gets
// a 34 by 14 sample. The minimum of 4 keeps a very small button from asking for an empty or
// negative image, which QImage would make null.
void Show_Tile(QPushButton* b, const Tile_Pattern& t) {
    QImage img(std::max(b->width() - 6, 4), std::max(b->height() - 6, 4), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it needs a ground before a pattern with gaps or
    // transparency is drawn on it.
    img.fill(Qt::white);
    Draw_Tile_Sample(img, t, Current_Draw_Context);
    // Without this the icon would be fitted to the style's default icon size rather than shown at
    // the size it was drawn.
    b->setIconSize(img.size());
    b->setIcon(QPixmap::fromImage(img));
}

// The line counterpart of Show_Tile, with the same margin, minimum size and white ground. The
// sample is a picture taken now, so it must be drawn again after the pattern changes.
void Show_Line(QPushButton* b, const Line_Pattern& p) {
    QImage img(std::max(b->width() - 6, 4), std::max(b->height() - 6, 4), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    Draw_LinePattern_Sample(img, p, Current_Draw_Context);
    b->setIconSize(img.size());
    b->setIcon(QPixmap::fromImage(img));
}

// Red sits in the lowest byte of `c`, then green, then blue: 0x0000FF gives rgb(255, 0, 0) and
// 0xFF0000 gives rgb(0, 0, 255). The call replaces the widget's whole style sheet, not just its
// background.
void Set_Plain_Back_Color(QWidget* w, int32_t c) {
    w->setStyleSheet(
        QString("background-color: rgb(%1, %2, %3)").arg(c & 0xFF).arg((c >> 8) & 0xFF).arg((c >> 16) & 0xFF));
}

// Items count from 0 in the data and from 1 on screen, so item 0 reads "1:" followed by its title.
// `blank` puts a space in front. `item` has to be valid in `layer`; Show_Label_Item_List tests
// this before calling.
std::string Item_Entry(const Attribute_Data& ad, int32_t layer, int32_t item, bool blank) {
    return (blank ? " " : "") + std::to_string(item + 1) + ":" + Get_Data_Title(ad, item, layer);
}

}  // namespace

namespace {
// The graph page's data rows: the top of the first and the row pitch, the
// height of a number label.
constexpr double Graph_Rows_Top = 1440, Graph_Row_Pitch = 315;
}  // namespace

Multi_Mode_Panel::Multi_Mode_Panel(Main_Data& main_data, QWidget* parent) : QWidget(parent), d_(main_data) {
    setObjectName("Multi_Mode_Panel");
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Pages = new QStackedWidget;
    Pages->setObjectName("Multi_Pages");
    // The pages have a size of their own inside the scroll area, so a low panel scrolls instead of
    // squeezing them. resizeEvent later replaces the width but leaves this height.
    Size_Twips(Pages, 5220, 8880);
    scroll_->setWidget(Pages);
    auto* graph = new QWidget(Pages);
    auto* label = new QWidget(Pages);
    auto* trip = new QWidget(Pages);
    // The order of adding fixes the page numbers Show_Page relies on: graph 0, label 1, movement
    // 2. It differs from the index of the dataset controls below, where movement is 1 and label 2.
    for (QWidget* p : {graph, label, trip}) Pages->addWidget(p);
    // Dataset choice of each page: index 0 graph, 1 movement, 2 label.
    QWidget* owners[3] = {graph, trip, label};
    const char* set_frames[3] = {"グラフデータセット", "移動データセット", "ラベルデータセット"};
    for (int i = 0; i < 3; ++i) {
        QGroupBox* f = Put<QGroupBox>(owners[i], Indexed("framGraphData", i), set_frames[i], 0, 0, 5220, 1020);
        framGraphData[size_t(i)] = f;
        cboMultiDataset[size_t(i)] = Put<QComboBox>(f, Indexed("cboMultiDataset", i), nullptr, 120, 240, 2100, 330);
        Put<QLabel>(f, "", "タイトル", 2340, 280, 780, 255);
        txtMultiTitle[size_t(i)] = Put<QLineEdit>(f, Indexed("txtMultiTitle", i), nullptr, 3120, 255, 1980, 300);
        cmdAddDataSet[size_t(i)] =
            Put<QPushButton>(f, Indexed("cmdAddDataSet", i), "データセット追加", 120, 630, 2100, 330);
        cmdEraseDataSet[size_t(i)] =
            Put<QPushButton>(f, Indexed("cmdEraseDataSet", i), "現在のデータセット削除", 2340, 630, 2760, 330);
        // `activated` comes from a user's choice and not from setCurrentIndex, which is why
        // MultiMode_Set calls cboMultiDataset_Click itself after refilling a list.
        connect(cboMultiDataset[size_t(i)], &QComboBox::activated, this, [this, i](int) { cboMultiDataset_Click(i); });
        connect(cmdAddDataSet[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdAddDataSet_Click(i); });
        connect(cmdEraseDataSet[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdEraseDataSet_Click(i); });
        // The title is stored at each keystroke, and the entry in the dataset list is renamed
        // along with it. The lambda asks for the dataset when it runs, so it follows whichever one
        // is shown then.
        connect(txtMultiTitle[size_t(i)], &QLineEdit::textEdited, this, [this, i](const QString& t) {
            if (filling_) return;
            const std::string s = t.toStdString();
            if (i == 0) Graph().Title = s;
            if (i == 1) Trip().Title = s;
            if (i == 2) Label().Title = s;
            // An emptied title falls back to a numbered caption: the second entry, index 1,
            // becomes "2データセット". This keeps the list from showing a blank row.
            cboMultiDataset[size_t(i)]->setItemText(
                cboMultiDataset[size_t(i)]->currentIndex(),
                Qs(s.empty() ? std::to_string(cboMultiDataset[size_t(i)]->currentIndex() + 1) + "データセット" : s));
        });
    }
    Build_Graph_Page(graph);
    Build_Label_Page(label);
    Build_Trip_Page(trip);
}

// ---- building ------------------------------------------------------------------------------

void Multi_Mode_Panel::Build_Graph_Page(QWidget* page) {
    // The option numbers 0 pie, 1 band, 2 line and 3 bar are the `kind` that optMultiMode_Click
    // and Show_Graph_Frames take, so a change of order here has to be made there as well.
    Options(optMultiMode, page, "optMultiMode", {"円グラフ", "帯グラフ", "折れ線グラフ", "棒グラフ"}, 0, 1080, 1300, 0,
            1260, [this](int k) { optMultiMode_Click(k); });
    // The captions differ in length, so the even spacing is replaced: the buttons now start at 0,
    // 1150, 2300 and 3950, with the third the widest.
    Place_Twips(optMultiMode[1], 1150, 1080, 1150, 330);
    Place_Twips(optMultiMode[2], 2300, 1080, 1650, 330);
    Place_Twips(optMultiMode[3], 3950, 1080, 1250, 330);
    // The twelve data rows in one column, each under its number "①" … "⑫".
    static const char* const numbers[12] = {"①", "②", "③", "④", "⑤", "⑥", "⑦", "⑧", "⑨", "⑩", "⑪", "⑫"};
    for (int s = 0; s < 12; ++s) {
        // Row 0 starts at 1440 and row 11 at 1440 + 11 * 315 = 4905. The column therefore ends at
        // 5220, which is `rows_end` below.
        const double y = Graph_Rows_Top + s * Graph_Row_Pitch;
        lblMultiDataNumber[size_t(s)] =
            Put<QLabel>(page, Indexed("lblMultiDataNumber", s), numbers[s], 0, y, 360, Graph_Row_Pitch);
        lblMultiDataNumber[size_t(s)]->setAlignment(Qt::AlignCenter);
        picMultiDataColor[size_t(s)] = Put<QPushButton>(page, Indexed("picMultiDataColor", s), nullptr, 400, y, 420, 300);
        lblMultiDataName[size_t(s)] =
            Put<QPushButton>(page, Indexed("lblMultiDataName", s), "なし", 860, y, 4360, 300);
        // The name is a button dressed as a white text field. lblMultiDataName_Click swaps this
        // style for a yellow one while its dialog is open and then puts it back, so the two texts
        // should stay alike.
        lblMultiDataName[size_t(s)]->setStyleSheet("text-align: left; background-color: rgb(255, 255, 255)");
        connect(lblMultiDataName[size_t(s)], &QPushButton::clicked, this, [this, s] { lblMultiDataName_Click(s); });
        connect(picMultiDataColor[size_t(s)], &QPushButton::clicked, this, [this, s] {
            // The dialog is handed the dataset's own tile. The sample is redrawn and the change
            // reported after a true result alone.
            if (Show_Hatch_Dialog(Graph().Item_Tile[size_t(s)], this)) {
                Show_Tile(picMultiDataColor[size_t(s)], Graph().Item_Tile[size_t(s)]);
                Changed();
            }
        });
    }
    const double rows_end = Graph_Rows_Top + 12 * Graph_Row_Pitch;
    cmdBouGraphHatch = Put<QPushButton>(page, "cmdBouGraphHatch", "同一ハッチに設定", 0, rows_end + 60, 1800, 330);
    connect(cmdBouGraphHatch, &QPushButton::clicked, this, &Multi_Mode_Panel::cmdBouGraphHatch_Click);
    // The help of share graphs (pie, band) or of value graphs (line, bar).
    cmdModeHelp[3] = Put<QPushButton>(page, Indexed("cmdModeHelp", 3), "ヘルプ", 4440, rows_end + 60, 780, 330);
    // The topic is chosen at the click, since the kind may have changed since the page was built.
    // Graph_Kind_Shown checks the dataset number, so the button also works with no graph dataset
    // shown.
    connect(cmdModeHelp[3], &QPushButton::clicked, this,
            [this] { Show_Help(window(), Mode_Help_Topic(3, Graph_Kind_Shown())); });
    // The frames of pie and band graphs and those of line and bar graphs
    // share their places: only one family shows at a time.
    const double top = rows_end + 450, pitch = 720;
    // A frame's position in this table is its number in framMultiSet and in the visibility table
    // of Show_Graph_Frames. The pairs 0 and 8, 2 and 3, 4 and 5, and 6 and 7 lie on the same spot,
    // so no graph kind may show both of a pair.
    const struct {
        const char* Caption;
        double Left, Top, Width;
    } frames[9] = {
        {"線種", 2640, top, 2580},        {"帯グラフ表示", 0, top + 3 * pitch, 5220},
        {"最大サイズ", 0, top, 2580},     {"サイズ", 0, top, 2580},
        {"最大サイズの値", 0, top + pitch, 5220}, {nullptr, 0, top + pitch, 5220},
        {"枠", 0, top + 2 * pitch, 5220}, {nullptr, 0, top + 2 * pitch, 5220},
        {"線種", 2640, top, 2580},
    };
    for (int f = 0; f < 9; ++f)
        framMultiSet[size_t(f)] = Put<QGroupBox>(page, Indexed("framMultiSet", f), frames[f].Caption, frames[f].Left,
                                                 frames[f].Top, frames[f].Width, 660);
    QGroupBox* size_frame = framMultiSet[2];
    auto* size_spin = Put<QSpinBox>(size_frame, Indexed("txtCircleBlockMaxSize", 2), nullptr, 120, 270, 780, 300);
    Options(optMultiSize, size_frame, "optMultiSize", {"固定", "可変"}, 1000, 270, 780, 0, 760, [this](int k) {
        if (filling_) return;
        Graph().Size_Mode = int16_t(k);
        // The size mode decides which frames are wanted, but that also depends on the graph kind,
        // so the kind is read back from the checked option. With none checked, pie (0) is assumed.
        const auto on = std::find_if(optMultiMode.begin(), optMultiMode.end(), [](auto* r) { return r->isChecked(); });
        Show_Graph_Frames(on == optMultiMode.end() ? 0 : int(on - optMultiMode.begin()));
        Changed();
    });
    Options(optMultiMaxValue, framMultiSet[4], "optMultiMaxValue", {"選択データの最大値", "ユーザ設定"}, 120, 270,
            2100, 0, 2060, [this](int k) {
                if (filling_) return;
                GraphDataSet& g = Graph();
                g.Max_Value_Mode = int16_t(k);
                // Going back to the data's maximum overwrites a value the user typed with the
                // first share setting. Choosing option 1 keeps the present value as the start for
                // editing.
                if (k == 0) g.Max_Value = g.Share_Settings[0];
                txtMultiMaxValue->setEnabled(k == 1);
                txtMultiMaxValue->setText(Qs(General_Number_Text(g.Max_Value)));
                Changed();
            });
    // The second option is made narrower so that it ends at 3620, just before the value box at
    // 3660.
    Place_Twips(optMultiMaxValue[1], 2220, 270, 1400, 300);
    txtMultiMaxValue = Put<QLineEdit>(framMultiSet[4], "txtMultiMaxValue", nullptr, 3660, 240, 1440, 300);
    const char* legend_captions[3] = {"凡例値１：", "凡例値２：", "凡例値３："};
    for (int i = 0; i < 3; ++i) {
        Put<QLabel>(framMultiSet[7], "", legend_captions[i], 120 + i * 1700, 300, 960, 255);
        txtMultiHanVal[size_t(i)] =
            Put<QLineEdit>(framMultiSet[7], Indexed("txtMultiHanVal", i), nullptr, 1060 + i * 1700, 270, 620, 300);
    }
    Options(optTateYoko, framMultiSet[1], "optTateYoko", {"縦", "横"}, 120, 270, 640, 0, 600, [this](int k) {
        // No early return is needed while loading: the store is guarded here and Changed tests
        // filling_ itself. Several handlers below have this form.
        if (!filling_) Graph().Band_Direction = int16_t(k);
        Changed();
    });
    Put<QLabel>(framMultiSet[1], "", "長辺：短辺", 1500, 300, 1200, 255);
    Put<QLabel>(framMultiSet[1], "", "１：", 2760, 300, 360, 255);
    txtTanpen[0] = Put<QLineEdit>(framMultiSet[1], Indexed("txtTanpen", 0), nullptr, 3120, 270, 800, 300);
    auto* value_spin = Put<QSpinBox>(framMultiSet[3], Indexed("txtCircleBlockMaxSize", 3), nullptr, 120, 270, 780, 300);
    Put<QLabel>(framMultiSet[5], "", "縦：横＝　１：", 120, 300, 1500, 255);
    txtTanpen[1] = Put<QLineEdit>(framMultiSet[5], Indexed("txtTanpen", 1), nullptr, 1680, 270, 800, 300);
    picMultiBoaderColor[0] = Put<QPushButton>(framMultiSet[8], Indexed("picMultiBoaderColor", 0), nullptr, 120, 270,
                                              1200, 300);
    picMultiBoaderColor[1] = Put<QPushButton>(framMultiSet[0], Indexed("picMultiBoaderColor", 1), nullptr, 120, 270,
                                              1200, 300);
    Put<QLabel>(framMultiSet[6], "", "内部色：", 120, 300, 900, 255);
    picWakuInColor = Put<QPushButton>(framMultiSet[6], "picWakuInColor", nullptr, 1020, 270, 800, 300);
    Put<QLabel>(framMultiSet[6], "", "枠線：", 2100, 300, 700, 255);
    picWakuLineColor = Put<QPushButton>(framMultiSet[6], "picWakuLineColor", nullptr, 2820, 270, 800, 300);
    // The array index matches the number of the frame a box sits in: 2 for the maximum size of pie
    // and band graphs, 3 for the size of line and bar graphs. Index 2 is thus where the loop
    // starts.
    txtCircleBlockMaxSize[2] = size_spin;
    txtCircleBlockMaxSize[3] = value_spin;
    for (int i = 2; i < 4; ++i) {
        QSpinBox* spin = txtCircleBlockMaxSize[size_t(i)];
        // The range is set before the signal is connected, so clamping cannot reach the handler. A
        // stored size above 100 shows as 100 but stays as it is in the dataset.
        spin->setRange(0, 100);
        // valueChanged also fires on setValue, unlike the click signals used elsewhere. Without
        // the filling_ test, loading a size of 12.4 would show 12 and store 12 back.
        connect(spin, &QSpinBox::valueChanged, this, [this, i](int v) {
            if (filling_) return;
            (i == 2 ? Graph().Max_Size : Graph().Value_Size) = float(v);
            Changed();
        });
    }
    for (int i = 0; i < 2; ++i)
        connect(picMultiBoaderColor[size_t(i)], &QPushButton::clicked, this, [this, i] {
            // Button 0 lies in frame 8, shown for pie and band graphs, and edits the share line.
            // Button 1 lies in frame 0, shown for line and bar graphs, and edits the value line.
            Line_Pattern& p = i == 0 ? Graph().Share_Line : Graph().Value_Line;
            if (Show_LinePattern_Dialog(p, this)) Show_Graph_Samples();
            Changed();
        });
    connect(picWakuInColor, &QPushButton::clicked, this, [this] {
        if (Show_Hatch_Dialog(Graph().Frame_Tile, this)) Show_Graph_Samples();
        Changed();
    });
    connect(picWakuLineColor, &QPushButton::clicked, this, [this] {
        if (Show_LinePattern_Dialog(Graph().Frame_Line, this)) Show_Graph_Samples();
        Changed();
    });
    // These boxes have no change signal of their own. The event filter stores them when they lose
    // focus, so half-typed numbers do not reach the dataset. They must exist before this loop
    // runs.
    for (QLineEdit* box : {txtMultiMaxValue, txtMultiHanVal[0], txtMultiHanVal[1], txtMultiHanVal[2], txtTanpen[0],
                           txtTanpen[1]})
        Number_Box(box);
}

void Multi_Mode_Panel::Build_Label_Page(QWidget* page) {
    auto* width = Put<QGroupBox>(page, "framLabelWidth", "最大幅", 0, 1080, 1600, 660);
    txtLabelWidth = Put<QLineEdit>(width, "txtLabelWidth", nullptr, 120, 270, 900, 300);
    Put<QLabel>(width, "", "％", 1080, 300, 360, 255);
    Number_Box(txtLabelWidth);
    chkLabelMark = Put<QCheckBox>(page, "chkLabelMark", "表示位置に記号を表示", 1700, 1200, 2400);
    cmdLabelMark = Put<QPushButton>(page, "cmdLabelMark", "記号設定", 4160, 1160, 1060, 330);
    const char* prints[4] = {"単位を表示する", "オブジェクト名を表示する", "データ項目を表示する",
                             "データ項目名を表示する"};
    // Laid out two by two: index 3 gets x = 2620 and y = 2100. The left column holds the unit and
    // data item, the right one the object name and item name.
    for (int i = 0; i < 4; ++i)
        chkLabelPrint[size_t(i)] =
            Put<QCheckBox>(page, Indexed("chkLabelPrint", i), prints[i], (i % 2) * 2620, 1800 + (i / 2) * 300, 2600);
    // Both boxes carry the same caption and are told apart by column: the left one, index 0, wraps
    // the data values, the right one, index 1, the object name.
    for (int i = 0; i < 2; ++i)
        chkTurnLabelData[size_t(i)] =
            Put<QCheckBox>(page, Indexed("chkTurnLabelData", i), "最大幅を越えたら折り返す", i * 2620, 2400, 2600);
    const char* dummies[3] = {"ダミーオブジェクトのオブジェクト名", "ダミーオブジェクトグループのオブジェクト名",
                              "オブジェクト名１を優先"};
    for (int i = 0; i < 3; ++i)
        chkLabelDummy[size_t(i)] =
            Put<QCheckBox>(page, Indexed("chkLabelDummy", i), dummies[i], 0, 2700 + i * 300, 5200);
    for (int i = 0; i < 4; ++i) {
        cmdLabelFont[size_t(i)] =
            Put<QPushButton>(page, Indexed("cmdLabelFont", i), "フォント", i * 1300, 3660, 1260, 330);
        connect(cmdLabelFont[size_t(i)], &QPushButton::clicked, this, [this, i] {
            LabelDataSet& b = Label();
            // The order has to match the buttons' order: data, name, dummy object, dummy group.
            // The pointers lead into the shown dataset and are built at the click, so they cannot
            // go stale between clicks.
            Font_Info* fonts[4] = {&b.Data_Font, &b.Name_Font, &b.Dummy_Font, &b.DummyGroup_Font};
            if (Show_Font_Dialog(*fonts[i], this)) Changed();
        });
    }
    lstLabelPrintData = Put<QListWidget>(page, "lstLabelPrintData", nullptr, 0, 4080, 3900, 1500);
    cmdLabelDataAdd = Put<QPushButton>(page, "cmdLabelDataAdd", "追加", 4000, 4080, 1220, 330);
    cmdLabelDataErase = Put<QPushButton>(page, "cmdLabelDataErase", "消去", 4000, 4440, 1220, 330);
    for (int i = 0; i < 2; ++i) {
        cmdLabelArrow[size_t(i)] =
            Put<QPushButton>(page, Indexed("cmdLabelArrow", i), i ? "↓" : "↑", 4000 + i * 620, 4800, 600, 330);
        connect(cmdLabelArrow[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdLabelArrow_Click(i); });
    }
    Put<QLabel>(page, "", "線種", 0, 5700, 900, 255);
    picLabelWaku = Put<QPushButton>(page, "picLabelWaku", nullptr, 0, 5970, 900, 300);
    Put<QLabel>(page, "", "オブジェクト名背景", 1020, 5700, 1800, 255);
    picLabelBackColor[0] = Put<QPushButton>(page, Indexed("picLabelBackColor", 0), nullptr, 1020, 5970, 1500, 300);
    Put<QLabel>(page, "", "データ項目背景", 2940, 5700, 1600, 255);
    picLabelBackColor[1] = Put<QPushButton>(page, Indexed("picLabelBackColor", 1), nullptr, 2940, 5970, 1500, 300);
    auto* fringe = Put<QGroupBox>(page, "framFontFringe", "文字の縁取り", 0, 6390, 3200, 660);
    cboFontFringeLine = Put<QComboBox>(fringe, "cboFontFringeLine", nullptr, 120, 270, 1800, 300);
    // The row number itself is stored as Fringe: 0 none, 1 for 5%, 2 for 10%. Inserting or
    // reordering rows would change the meaning of stored datasets.
    for (const char* t : {"なし", "文字の5%", "文字の10%"}) cboFontFringeLine->addItem(QString::fromUtf8(t));
    picFontFringeColor = Put<QPushButton>(fringe, "picFontFringeColor", nullptr, 2040, 270, 800, 300);
    cmdModeHelp[2] = Put<QPushButton>(page, Indexed("cmdModeHelp", 2), "ヘルプ", 4440, 6500, 780, 330);
    connect(cmdModeHelp[2], &QPushButton::clicked, this, [this] { Show_Help(window(), Mode_Help_Topic(2)); });
    connect(picLabelWaku, &QPushButton::clicked, this, [this] {
        if (Show_LinePattern_Dialog(Label().Frame_Line, this)) Show_Label_Samples();
        Changed();
    });
    for (int i = 0; i < 2; ++i)
        connect(picLabelBackColor[size_t(i)], &QPushButton::clicked, this, [this, i] {
            if (Show_Hatch_Dialog(i == 0 ? Label().Name_Back : Label().Data_Back, this)) Show_Label_Samples();
            Changed();
        });
    connect(cboFontFringeLine, &QComboBox::activated, this, [this](int k) {
        if (!filling_) Label().Fringe = k;
        Changed();
    });
    connect(picFontFringeColor, &QPushButton::clicked, this, [this] {
        if (Show_Color_Dialog(Label().Fringe_Color, this)) Show_Label_Samples();
        Changed();
    });
    connect(cmdLabelDataAdd, &QPushButton::clicked, this, &Multi_Mode_Panel::cmdLabelDataAdd_Click);
    connect(cmdLabelDataErase, &QPushButton::clicked, this, &Multi_Mode_Panel::cmdLabelDataErase_Click);
    connect(cmdLabelMark, &QPushButton::clicked, this, [this] {
        if (Show_Mark_Dialog(Label().Mark, this)) Changed();
    });
    // Binds a check box to a bool of the label dataset through a member pointer. The dataset is
    // fetched at the click, so one connection serves whichever set is shown.
    auto flag = [this](QCheckBox* c, bool LabelDataSet::*field) {
        connect(c, &QCheckBox::clicked, this, [this, c, field] {
            if (!filling_) Label().*field = c->isChecked();
            Changed();
        });
    };
    flag(chkLabelMark, &LabelDataSet::Mark_Flag);
    flag(chkLabelPrint[0], &LabelDataSet::Unit_Flag);
    flag(chkLabelPrint[1], &LabelDataSet::Name_Flag);
    flag(chkLabelPrint[2], &LabelDataSet::Data_Flag);
    flag(chkLabelPrint[3], &LabelDataSet::Item_Name_Flag);
    flag(chkTurnLabelData[0], &LabelDataSet::Data_Wrap);
    flag(chkTurnLabelData[1], &LabelDataSet::Name_Wrap);
    flag(chkLabelDummy[0], &LabelDataSet::Dummy_Flag);
    flag(chkLabelDummy[1], &LabelDataSet::DummyGroup_Flag);
    // Name1_Priority is stored as a number, 1 or 0, so it cannot go through `flag`, which takes
    // bool members.
    connect(chkLabelDummy[2], &QCheckBox::clicked, this, [this] {
        if (!filling_) Label().Name1_Priority = chkLabelDummy[2]->isChecked() ? 1 : 0;
        Changed();
    });
}

void Multi_Mode_Panel::Build_Trip_Page(QWidget* page) {
    Options(optTripGraphMode, page, "optTripGraphMode",
            {"白地図", "移動主体定義レイヤのデータ項目を利用", "現在のレイヤのデータ項目を利用"}, 0, 1080, 0, 300, 5000,
            [this](int k) {
                // Turns the option number back into a stored mode through Trip_Graphs, the reverse
                // of Trip_Graph_Option. The captions above must follow the order of that table.
                if (!filling_) Trip().Graph_Mode = Trip_Graphs[size_t(k)];
                Changed();
            });
    cboTripDefinitionData = Put<QComboBox>(page, "cboTripDefinitionData", nullptr, 300, 2010, 2400, 330);
    Options(optTripDefinitionMode, page, "optTripDefinitionMode", {"ペイント", "線"}, 2760, 2010, 1250, 0, 1200,
            [this](int k) {
                if (!filling_) Trip().Definition_Drawing = Stored_Trip_Drawing(k);
                Changed();
            });
    // This list holds the definition layer's items with nothing before them, so the row is the
    // item number itself.
    connect(cboTripDefinitionData, &QComboBox::activated, this, [this](int i) {
        if (!filling_) Trip().Definition_Item = i;
        Changed();
    });
    const char* frames[2] = {"滞在データ", "移動データ"};
    std::array<QGroupBox*, 2> frame{};
    for (int i = 0; i < 2; ++i) {
        frame[size_t(i)] =
            Put<QGroupBox>(page, Indexed("framTripData", i), frames[i], 0, 2430 + i * 720, 5220, 660);
        cboTripData[size_t(i)] =
            Put<QComboBox>(frame[size_t(i)], Indexed("cboTripData", i), nullptr, 120, 240, 2400, 330);
        // Rows 0 and 1 are the fixed choices "表示しない" and "既定のライン" that MultiMode_Set puts first.
        // The row is stored as it is, so item 0 of the layer is kept as 2 and item 3 as 5.
        connect(cboTripData[size_t(i)], &QComboBox::activated, this, [this, i](int k) {
            if (filling_) return;
            (i == 0 ? Trip().Stay_Item : Trip().Move_Item) = k;
            Changed();
        });
    }
    // This choice and the next are children of their frames, so their positions count from the
    // frame and not from the page.
    Options(optTripStayDataMode, frame[0], "optTripStayDataMode", {"ペイント", "線"}, 2760, 270, 1250, 0, 1200,
            [this](int k) {
                if (!filling_) Trip().Stay_Drawing = Stored_Trip_Drawing(k);
                Changed();
            });
    Options(optTripMoveDataMode, frame[1], "optTripMoveDataMode", {"ペイント", "線"}, 2760, 270, 1250, 0, 1200,
            [this](int k) {
                if (!filling_) Trip().Move_Drawing = Stored_Trip_Drawing(k);
                Changed();
            });
    lblTripPrintStart = Put<QLabel>(page, "lblTripPrintStart", nullptr, 0, 3960, 2700, 255);
    lblTripPrintEnd = Put<QLabel>(page, "lblTripPrintEnd", nullptr, 0, 4260, 2700, 255);
    const char* periods[2] = {"表示期間設定", "既定に戻す"};
    for (int i = 0; i < 2; ++i) {
        cmdTripPrintDuration[size_t(i)] =
            Put<QPushButton>(page, Indexed("cmdTripPrintDuration", i), periods[i], 2760 + i * 1240, 3960, 1220, 330);
        connect(cmdTripPrintDuration[size_t(i)], &QPushButton::clicked, this,
                [this, i] { cmdTripPrintDuration_Click(i); });
    }
    cmdLimitSubjects = Put<QPushButton>(page, "cmdLimitSubjects", "移動主体表示設定", 0, 4680, 2200, 330);
    connect(cmdLimitSubjects, &QPushButton::clicked, this, &Multi_Mode_Panel::cmdLimitSubjects_Click);
    cmdModeHelp[7] = Put<QPushButton>(page, Indexed("cmdModeHelp", 7), "ヘルプ", 4440, 4680, 780, 330);
    connect(cmdModeHelp[7], &QPushButton::clicked, this, [this] { Show_Help(window(), Mode_Help_Topic(7)); });
}

// ---- number boxes ----------------------------------------------------------------------------

void Multi_Mode_Panel::Number_Box(QLineEdit* box) { box->installEventFilter(this); }

// Takes over a number box once its editing ends. The text is checked against the rule for that
// box, with the text from the start of the edit to fall back on, and the resulting text is put
// back in the box. A refused entry leaves the dataset unchanged.
void Multi_Mode_Panel::Store_Number_Box(QLineEdit* box) {
    // The label width is what remains when no comparison below matches. A further number box
    // therefore needs its own test here, or its value would be stored as the label width.
    Dataset_Box kind = Dataset_Box::Label_Width;
    int legend = -1;
    for (int i = 0; i < 3; ++i)
        if (box == txtMultiHanVal[size_t(i)]) kind = Dataset_Box::Graph_Legend, legend = i;
    if (box == txtMultiMaxValue) kind = Dataset_Box::Graph_Max;
    if (box == txtTanpen[0]) kind = Dataset_Box::Band_Ratio;
    if (box == txtTanpen[1]) kind = Dataset_Box::Axis_Ratio;
    const bool label = kind == Dataset_Box::Label_Width;
    // The label width has no use for a graph dataset, and Graph() must not be called when none may
    // be shown. The empty set is passed in that case.
    static const GraphDataSet no_graph{};
    const Value_Edit_Result r =
        Check_Value_Edit(Ss(box->text()), edit_old_text_, Dataset_Box_Rule(label ? no_graph : Graph(), kind));
    box->setText(Qs(r.Text));
    for (const std::string& m : r.Messages) MsgBox(m, Box_Buttons::OK, Box_Icon::Exclamation);
    // The ratio boxes go back to their old value without a word and let go.
    if (r.Refused && !r.Messages.empty()) QTimer::singleShot(0, box, [box] { box->setFocus(); });
    if (r.Refused) return;
    // An accepted result need not hold a number. Then nothing is stored and no change is reported.
    const double* v = std::get_if<double>(&r.Value);
    if (!v) return;
    if (label) {
        Label().Max_Width = float(*v);
        Changed();
        return;
    }
    GraphDataSet& g = Graph();
    switch (kind) {
    case Dataset_Box::Label_Width: break;
    // `legend` was set to 0, 1 or 2 together with this kind, and stays -1 for the others, so it
    // may be used as an index in this case alone.
    case Dataset_Box::Graph_Legend: g.Legend_Value[size_t(legend)] = *v; break;
    case Dataset_Box::Graph_Max: g.Max_Value = *v; break;
    case Dataset_Box::Band_Ratio: g.Band_Ratio = float(*v); break;
    case Dataset_Box::Axis_Ratio: g.Value_Ratio = float(*v); break;
    }
    Changed();
}

// Watches the boxes registered by Number_Box. Gaining focus remembers the box and its text, losing
// it stores the value, and the arrow keys move between the three legend boxes.
bool Multi_Mode_Panel::eventFilter(QObject* o, QEvent* e) {
    auto* box = qobject_cast<QLineEdit*>(o);
    if (!box) return QWidget::eventFilter(o, e);
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
        // Another window taking the focus and popups leave the edit going.
        const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
        // Returning here leaves edit_box_ and edit_old_text_ untouched. After a switch to another
        // window and back, the edit goes on with the text it began with, not with a half-typed one
        // as its old value.
        if (why == Qt::ActiveWindowFocusReason || why == Qt::PopupFocusReason) return QWidget::eventFilter(o, e);
    }
    if (e->type() == QEvent::FocusIn) {
        edit_box_ = box;
        edit_old_text_ = Ss(box->text());
    } else if (e->type() == QEvent::FocusOut && box == edit_box_) {
        // Cleared before storing, because Store_Number_Box can open a message box. A further loss
        // of focus during that no longer matches edit_box_ and cannot start a second store.
        edit_box_ = nullptr;
        // A box that loses focus because the panel is being hidden, or while a dataset is loading,
        // is not stored: by then the shown dataset may no longer be the one the text was typed
        // for.
        if (isVisible() && !filling_) Store_Number_Box(box);
    } else if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        const auto at = std::find(txtMultiHanVal.begin(), txtMultiHanVal.end(), box);
        // Returning false hands the key on to the box, so typing and the cursor keys work as
        // usual. Up and Down are taken over in the legend boxes alone.
        if ((key != Qt::Key_Up && key != Qt::Key_Down) || at == txtMultiHanVal.end()) return false;
        const size_t i = size_t(at - txtMultiHanVal.begin()), n = txtMultiHanVal.size();
        // The three boxes form a ring: Up from box 0 gives (0 + 3 - 1) % 3 = 2, Down from box 2
        // gives 0. Adding n first keeps the unsigned index from wrapping below zero. Moving the
        // focus also stores the box being left.
        txtMultiHanVal[key == Qt::Key_Up ? (i + n - 1) % n : (i + 1) % n]->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return QWidget::eventFilter(o, e);
}

// The scroll area is placed by hand, as the panel has no layout. Room for the vertical scroll bar
// is taken off the page width whether or not the bar shows, so the controls do not shift when it
// appears and, with no horizontal bar, are not covered by it.
void Multi_Mode_Panel::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    scroll_->setGeometry(rect());
    // The pages keep their height and follow the panel's width.
    Pages->setFixedWidth(std::max(rect().width() - scroll_->verticalScrollBar()->sizeHint().width(), 1));
}

// ---- state -----------------------------------------------------------------------------------

int32_t Multi_Mode_Panel::Layer() const { return d_.Attr.Data_Info.Current_Layer; }
// Unlike Graph(), this checks the number against the list and answers Share when no graph dataset
// is shown.
Graph_Type Multi_Mode_Panel::Graph_Kind_Shown() const {
    const auto& sets = d_.Attr.Graph_DataSets;
    return Shown_GraphSet >= 0 && size_t(Shown_GraphSet) < sets.size() ? sets[size_t(Shown_GraphSet)].Graph_Kind
                                                                       : Graph_Type::Share;
}
// The number counts through the document's whole list, not within the layer. It is not checked, so
// call this and the two below after cboMultiDataset_Click has chosen a set. Fetch the reference
// anew once datasets have been added or deleted.
GraphDataSet& Multi_Mode_Panel::Graph() { return d_.Attr.Graph_DataSets[static_cast<size_t>(Shown_GraphSet)]; }
LabelDataSet& Multi_Mode_Panel::Label() { return d_.Attr.Label_DataSets[static_cast<size_t>(Shown_LabelSet)]; }
TripDataSet& Multi_Mode_Panel::Trip() { return d_.Attr.Trip_DataSets[static_cast<size_t>(Shown_TripSet)]; }

// Reports an edit to the owner of the panel. It does nothing while controls are loading or when no
// callback has been set.
void Multi_Mode_Panel::Changed() {
    if (!filling_ && Update_Setting_Buttons) Update_Setting_Buttons();
}

// The display types are the dataset kinds 1 graph, 2 label and 3 movement, so the page is one
// less. Any other type leaves the present page in place.
void Multi_Mode_Panel::Show_Page(int32_t display_type) {
    // Pages: 0 graph, 1 label, 2 movement.
    if (display_type >= 1 && display_type <= 3) Pages->setCurrentIndex(display_type - 1);
}

// Loads the panel again for the current layer. It has to run after the layer changes or datasets
// are added or deleted, since it renews both the lists and the Shown_ numbers. An invalid layer or
// a movement definition layer leaves the controls as they were.
void Multi_Mode_Panel::MultiMode_Set() {
    Attribute_Data& ad = d_.Attr;
    const int32_t L = Layer();
    if (!Valid_Layer(ad, L)) return;
    const Layer_Data& ly = ad.Layers[static_cast<size_t>(L)];
    if (ly.Shape == Layer_Trip_Definition) return;
    // Refills one dataset list, selects the layer's current entry and loads it. `index` counts the
    // controls, `kind` the datasets. With no entries the list stays at -1 and
    // cboMultiDataset_Click returns at its range check.
    auto fill = [&](int index, int32_t kind) {
        QComboBox* c = cboMultiDataset[size_t(index)];
        c->clear();
        const DataSet_Block& b = Layer_Block(ly, kind);
        for (int32_t j = 0; j < b.Num; ++j) c->addItem(Qs(DataSet_Caption(ad, L, kind, j)));
        c->setCurrentIndex(b.Current);
        cboMultiDataset_Click(index);
    };
    filling_ = true;
    if (ly.Shape == Layer_Trip_Data) {
        const int32_t D = Get_TripDefinition_Layer(ad);
        cboTripDefinitionData->clear();
        // Without a definition layer the list stays empty; Show_Trip then also disables the option
        // that would use it.
        if (D >= 0)
            for (int32_t i = 0; i < ad.Layers[static_cast<size_t>(D)].Item_Num; ++i)
                cboTripDefinitionData->addItem(Qs(Item_Entry(ad, D, i, true)));
        // The two fixed rows must stay first, because the stored row numbers count them. Both
        // lists are filled before the dataset is loaded, as Show_Trip selects rows in them.
        for (QComboBox* c : cboTripData) {
            c->clear();
            c->addItem(QString::fromUtf8("表示しない"));
            c->addItem(QString::fromUtf8("既定のライン"));
            for (int32_t i = 0; i < ly.Item_Num; ++i) c->addItem(Qs(Item_Entry(ad, L, i, false)));
        }
        // Lowered before `fill`, because cboMultiDataset_Click restores the value it finds and
        // then calls Changed. Were it still true, the setting buttons would not be updated.
        filling_ = false;
        fill(1, 3);
        return;
    }
    filling_ = false;
    // Layers of other shapes load both their graph and label sets, whichever page is in front, so
    // Graph() and Label() are ready when the user changes page.
    fill(0, 1);
    fill(2, 2);
}

void Multi_Mode_Panel::cboMultiDataset_Click(int index) {
    Attribute_Data& ad = d_.Attr;
    const int32_t L = Layer();
    // Control index 0, 1, 2 stands for dataset kind 1, 3, 2: graph, movement, label. The add and
    // erase commands use the same mapping.
    const int32_t kind = index == 0 ? 1 : index == 1 ? 3 : 2;
    DataSet_Block& b = Layer_Block(ad.Layers[static_cast<size_t>(L)], kind);
    const int i = cboMultiDataset[size_t(index)]->currentIndex();
    if (i < 0 || i >= b.Num) return;
    // The choice is kept in the layer's block, so MultiMode_Set comes back to the same entry
    // later.
    b.Current = i;
    // The old value is saved rather than assumed false, so a caller that is already loading stays
    // in that state afterwards.
    const bool was = filling_;
    filling_ = true;
    if (kind == 1) {
        // The block's sets lie together in the document's list from First on: with First = 3, the
        // entry at row 1 is set 4.
        Shown_GraphSet = b.First + i;
        Show_Graph();
    } else if (kind == 3) {
        Shown_TripSet = b.First + i;
        Show_Trip();
    } else {
        Shown_LabelSet = b.First + i;
        Show_Label();
    }
    filling_ = was;
    Changed();
}

// Refreshes the twelve captions and colour samples alone, which is enough after a change of
// hatches.
void Multi_Mode_Panel::Show_Graph_Slots() {
    const GraphDataSet& g = Graph();
    for (size_t s = 0; s < 12; ++s) {
        lblMultiDataName[s]->setText(Qs(Graph_Slot_Caption(d_.Attr, Layer(), g, int32_t(s))));
        Show_Tile(picMultiDataColor[s], g.Item_Tile[s]);
    }
}

// Copies the graph dataset into its page. Call it with filling_ true, because setting the two size
// boxes emits valueChanged.
void Multi_Mode_Panel::Show_Graph() {
    const GraphDataSet& g = Graph();
    txtMultiTitle[0]->setText(Qs(g.Title));
    Show_Graph_Slots();
    // The kind comes from two fields: a share graph is band (1) if Band_Flag is set, else pie (0);
    // a value graph is bar (3) if Bar_Flag is set, else line (2). optMultiMode_Click does the
    // reverse.
    const int kind = g.Graph_Kind == Graph_Type::Share ? (g.Band_Flag != 0 ? 1 : 0) : (g.Bar_Flag != 0 ? 3 : 2);
    Check(optMultiMode[size_t(kind)]);
    // This must come before Show_Graph_Frames, which reads the fixed size option from the button
    // and not from the dataset.
    Check(optMultiSize[g.Size_Mode == 1 ? 1 : 0]);
    Show_Graph_Frames(kind);
    Check(optMultiMaxValue[g.Max_Value_Mode == 1 ? 1 : 0]);
    txtMultiMaxValue->setEnabled(g.Max_Value_Mode == 1);
    txtMultiMaxValue->setText(Qs(General_Number_Text(g.Max_Value)));
    for (size_t i = 0; i < 3; ++i) txtMultiHanVal[i]->setText(Qs(General_Number_Text(g.Legend_Value[i])));
    // The box takes whole numbers, and nearbyint in the default rounding mode sends halves to the
    // even side: 12.5 shows as 12, 13.5 as 14. The dataset keeps its fraction until the box is
    // changed.
    txtCircleBlockMaxSize[2]->setValue(int(std::nearbyint(g.Max_Size)));
    txtCircleBlockMaxSize[3]->setValue(int(std::nearbyint(g.Value_Size)));
    txtTanpen[0]->setText(Qs(General_Number_Text(g.Band_Ratio)));
    txtTanpen[1]->setText(Qs(General_Number_Text(g.Value_Ratio)));
    Check(optTateYoko[g.Band_Direction == 1 ? 1 : 0]);
    Show_Graph_Samples();
}

// Shows the frames that suit `kind`, which must be 0 to 3 as it indexes the strings below. It
// touches visibility alone and leaves the dataset as it is.
void Multi_Mode_Panel::Show_Graph_Frames(int kind) {
    // Per frame, the graph kinds (pie, band, line, bar) it shows for.
    static const char* const kinds[9] = {"0011", "0100", "1100", "0011", "1100", "0011", "0011", "1100", "1100"};
    const bool fixed = optMultiSize[0]->isChecked();
    for (size_t f = 0; f < framMultiSet.size(); ++f) {
        // For example, frame 1 has "0100" and shows for kind 1, band, alone; frame 6 has "0011"
        // and shows for line and bar.
        bool on = kinds[f][kind] == '1';
        if (kind < 2 && fixed && (f == 4 || f == 7)) on = false;  // a fixed size needs no maximum value
        framMultiSet[f]->setVisible(on);
    }
    for (QPushButton* b : picMultiDataColor) b->setVisible(kind != 2);  // line graphs draw no fills
    cmdBouGraphHatch->setVisible(kind == 3);
}

// Redraws the line and fill samples. The dialogs' handlers call it after a change, without loading
// the rest of the page.
void Multi_Mode_Panel::Show_Graph_Samples() {
    const GraphDataSet& g = Graph();
    Show_Line(picMultiBoaderColor[0], g.Share_Line);
    Show_Line(picMultiBoaderColor[1], g.Value_Line);
    Show_Tile(picWakuInColor, g.Frame_Tile);
    Show_Line(picWakuLineColor, g.Frame_Line);
}

// Also serves the label page's dialogs. The fringe has a plain colour and no pattern, so its
// button gets a background instead of a drawn sample.
void Multi_Mode_Panel::Show_Label_Samples() {
    const LabelDataSet& b = Label();
    Show_Line(picLabelWaku, b.Frame_Line);
    Show_Tile(picLabelBackColor[0], b.Name_Back);
    Show_Tile(picLabelBackColor[1], b.Data_Back);
    Set_Plain_Back_Color(picFontFringeColor, b.Fringe_Color);
}

// Copies the label dataset into its page. The check boxes react to `clicked`, which setChecked
// does not emit, so nothing is written back.
void Multi_Mode_Panel::Show_Label() {
    const LabelDataSet& b = Label();
    txtMultiTitle[2]->setText(Qs(b.Title));
    txtLabelWidth->setText(Qs(General_Number_Text(b.Max_Width)));
    chkLabelMark->setChecked(b.Mark_Flag);
    const bool prints[4] = {b.Unit_Flag, b.Name_Flag, b.Data_Flag, b.Item_Name_Flag};
    for (size_t i = 0; i < 4; ++i) chkLabelPrint[i]->setChecked(prints[i]);
    chkTurnLabelData[0]->setChecked(b.Data_Wrap);
    chkTurnLabelData[1]->setChecked(b.Name_Wrap);
    chkLabelDummy[0]->setChecked(b.Dummy_Flag);
    chkLabelDummy[1]->setChecked(b.DummyGroup_Flag);
    chkLabelDummy[2]->setChecked(b.Name1_Priority == 1);
    cboFontFringeLine->setCurrentIndex(b.Fringe);
    Show_Label_Samples();
    Show_Label_Item_List(-1);
}

// Rebuilds the list of printed items. Clearing loses the selection, so callers pass the row to
// select afterwards; -1 or a row past the end selects none.
void Multi_Mode_Panel::Show_Label_Item_List(int select) {
    lstLabelPrintData->clear();
    // An item number that is not valid in the layer still gets a row, with 4 shown as "5:".
    // Leaving it out would shift the later rows against the dataset's list, which the erase and
    // move commands address by row.
    for (int32_t e : Label_Items(Label()))
        lstLabelPrintData->addItem(
            Qs(Valid_Item(d_.Attr, e, Layer()) ? Item_Entry(d_.Attr, Layer(), e, false) : std::to_string(e + 1) + ":"));
    if (select >= 0 && select < lstLabelPrintData->count()) lstLabelPrintData->setCurrentRow(select);
}

void Multi_Mode_Panel::Show_Trip_Period() {
    lblTripPrintStart->setText(Qs(Trip_Period_Text("開始：", Trip().Start_Time)));
    lblTripPrintEnd->setText(Qs(Trip_Period_Text("終了：", Trip().End_Time)));
}

// Copies the movement dataset into its page. The item lists must already be filled for the layer,
// or the rows chosen here would not exist.
void Multi_Mode_Panel::Show_Trip() {
    const TripDataSet& t = Trip();
    txtMultiTitle[1]->setText(Qs(t.Title));
    Check(optTripGraphMode[Trip_Graph_Option(t.Graph_Mode)]);
    // The second option draws with the items of the definition layer, so it can be picked only
    // where such a layer exists.
    optTripGraphMode[1]->setEnabled(Get_TripDefinition_Layer(d_.Attr) != -1);
    Show_Trip_Period();
    cboTripDefinitionData->setCurrentIndex(t.Definition_Item);
    Check(optTripDefinitionMode[t.Definition_Drawing == Trip_Drawing::Line ? 1 : 0]);
    // Stay_Item and Move_Item count the two fixed rows, so they fit the list without an offset.
    cboTripData[0]->setCurrentIndex(t.Stay_Item);
    cboTripData[1]->setCurrentIndex(t.Move_Item);
    Check(optTripStayDataMode[t.Stay_Drawing == Trip_Drawing::Line ? 1 : 0]);
    Check(optTripMoveDataMode[t.Move_Drawing == Trip_Drawing::Line ? 1 : 0]);
}

// ---- dataset commands ------------------------------------------------------------------------

void Multi_Mode_Panel::cmdAddDataSet_Click(int index) {
    const int32_t kind = index == 0 ? 1 : index == 1 ? 3 : 2;
    // The list is loaded again from the layer's block afterwards, so the selection and the Shown_
    // number come from the data and are not worked out here.
    Add_Layer_DataSet(d_.Attr, *d_.Styles, Layer(), kind);
    MultiMode_Set();
}

void Multi_Mode_Panel::cmdEraseDataSet_Click(int index) {
    const int32_t kind = index == 0 ? 1 : index == 1 ? 3 : 2;
    const DataSet_Block& b = Layer_Block(d_.Attr.Layers[static_cast<size_t>(Layer())], kind);
    const int32_t shown = kind == 1 ? Shown_GraphSet : kind == 3 ? Shown_TripSet : Shown_LabelSet;
    // The deletion wants the position within the layer: with set 5 shown and First = 3 it is 2. On
    // refusal the user is told and the panel needs no reload.
    if (!Delete_Layer_DataSet(d_.Attr, Layer(), kind, shown - b.First)) {
        Show_MsgBox("これ以上削除できません。", 1);
        return;
    }
    MultiMode_Set();
}

// ---- graph -------------------------------------------------------------------------------------

void Multi_Mode_Panel::lblMultiDataName_Click(int slot) {
    GraphDataSet& g = Graph();
    int32_t layer = Layer();
    // The slot stores one more than the item number: 3 opens the dialog on item 2, and 0 gives -1.
    int32_t item = g.Item[size_t(slot)] - 1;
    QPushButton* label = lblMultiDataName[size_t(slot)];
    // Yellow marks the slot being chosen while the dialog is open. The white is put back before
    // the result is tested, so a cancel clears the mark as well.
    label->setStyleSheet("text-align: left; background-color: rgb(255, 255, 0)");
    const bool chosen = Select_Layer_Data(d_.Attr, layer, item, -1, "なし", -1, 0, 0, -1);
    label->setStyleSheet("text-align: left; background-color: rgb(255, 255, 255)");
    if (!chosen) return;
    Set_Graph_Slot(d_.Attr, Layer(), g, slot, item);
    // Show_Graph sets the size boxes, whose signal would otherwise store rounded values. The whole
    // page is loaded, not just the slot, so other values of the set are shown as they now stand.
    filling_ = true;
    Show_Graph();
    filling_ = false;
    Changed();
}

// Splits the option number into family and flag: 1 gives a share graph with Band_Flag 1, 3 a value
// graph with Bar_Flag 1. The other family's flag is left as it was.
void Multi_Mode_Panel::optMultiMode_Click(int kind) {
    if (filling_) return;
    GraphDataSet& g = Graph();
    g.Graph_Kind = kind >= 2 ? Graph_Type::Value : Graph_Type::Share;
    if (kind < 2) g.Band_Flag = int16_t(kind);
    if (kind >= 2) {
        g.Bar_Flag = int16_t(kind - 2);
        Set_GraphSet_Range(d_.Attr, Layer(), g);
    }
    Show_Graph_Frames(kind);
    Changed();
}

void Multi_Mode_Panel::cmdBouGraphHatch_Click() {
    GraphDataSet& g = Graph();
    // The dialog works on the second slot's tile. After a cancel neither Same_Graph_Hatch nor the
    // redraw runs; otherwise the samples of the twelve rows are drawn again.
    if (!Show_Hatch_Dialog(g.Item_Tile[1], this)) return;
    Same_Graph_Hatch(g);
    Show_Graph_Slots();
    Changed();
}

// ---- label ---------------------------------------------------------------------------------------

void Multi_Mode_Panel::cmdLabelDataAdd_Click() {
    int32_t layer = Layer(), item = -1;
    if (!Select_Layer_Data(d_.Attr, layer, item, -1, "", -1, -1, -1, -1)) return;
    // The row is read and the dataset changed before the list is cleared, as the argument is
    // evaluated first. Label_Item_Add returns the row to select; it gets -1 when no row was
    // selected.
    Show_Label_Item_List(Label_Item_Add(Label(), lstLabelPrintData->currentRow(), item));
    Changed();
}

void Multi_Mode_Panel::cmdLabelDataErase_Click() {
    if (lstLabelPrintData->currentRow() < 0) return;
    Show_Label_Item_List(Label_Item_Erase(Label(), lstLabelPrintData->currentRow()));
    Changed();
}

void Multi_Mode_Panel::cmdLabelArrow_Click(int index) {
    if (lstLabelPrintData->currentRow() < 0) return;
    // Index 0 moves the entry up, by -1, and 1 moves it down. The row that comes back is selected
    // again, so the list keeps a selection for the next click.
    Show_Label_Item_List(Label_Item_Move(Label(), lstLabelPrintData->currentRow(), index == 0 ? -1 : 1));
    Changed();
}

// ---- movement ------------------------------------------------------------------------------------

void Multi_Mode_Panel::cmdTripPrintDuration_Click(int index) {
    TripDataSet& t = Trip();
    // Stays true for the reset, which asks nothing. A cancelled dialog makes it false and the
    // period labels are left alone.
    bool set = true;
    if (index == 0)
        set = Set_DateTimeSpan_by_Dialog(t.Start_Time, t.End_Time);
    else
        Default_Trip_Period(d_.Attr, Layer(), t);
    if (set) Show_Trip_Period();
    Changed();
}

void Multi_Mode_Panel::cmdLimitSubjects_Click() {
    // Takes the set's position in the document's whole list, so Shown_TripSet goes in as it is,
    // unlike in cmdEraseDataSet_Click. The result is not used: the setting buttons are updated
    // after a cancel too.
    Show_Trip_Subjects_Dialog(d_.Attr, Layer(), Shown_TripSet, this);
    Changed();
}
