/*
 * Builds and runs the modal options dialog for the output screen. The constructor lays out six tab
 * pages and then calls Load, which saves a copy of the settings and fills the controls from them.
 * From there edits take two paths: the line, tile, mark, font, compass and interval pickers write
 * straight into d_.Style while the dialog is open, but check boxes, options and text boxes are
 * read back in OK. Cancel therefore has to put the saved copy back. Controls are found again by
 * object name, so a name given in a Build method must match the one used in Load and OK.
 */
#include "output/ui/view_style_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include "attrdata/mode_styles.h"
#include "common/numbers.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/launchers.h"
#include "common/ui/message_box.h"
#include "common/ui/placement.h"
#include "draw/accessory_defaults.h"
#include "mapdata/angle_text.h"
#include "mapdata/map_ops.h"
#include "mapdata/ui/idokedo_dialogs.h"
#include "output/ui/compass_dialog.h"
#include "output/view_values.h"
#include "pickers/ui/font_picker.h"
#include "pickers/ui/hatch_picker.h"
#include "pickers/ui/line_pattern_dialogs.h"
#include "pickers/ui/mark_dialogs.h"
#include "pickers/ui/picker_widgets.h"

namespace {

// A null pointer counts as not checked, so a failed lookup reads as off.
bool Checked(const QCheckBox* c) { return c && c->isChecked(); }
// On is stored as -1 and off as 0. Load tests these settings with == -1, so a stored 1 would show
// as unticked.
int16_t Flag(const QCheckBox* c) { return Checked(c) ? -1 : 0; }

// The chosen index of an option array name[0..n-1].
int32_t Option_Index(const QWidget* root, const char* name, int n) {
    // The buttons are looked up as name[0], name[1] and so on. If none of them is checked the
    // result is 0, the same as for the first option, so a caller can't tell the two apart.
    for (int i = 0; i < n; ++i)
        if (auto* r = root->findChild<QRadioButton*>(Indexed(name, i)); r && r->isChecked()) return i;
    return 0;
}
// An index with no button of that number changes nothing. Otherwise Qt unchecks the other radio
// buttons under the same parent, so no explicit clearing is needed.
void Choose(const QWidget* root, const char* name, int i) {
    if (auto* r = root->findChild<QRadioButton*>(Indexed(name, i))) r->setChecked(true);
}
// Stacks one radio button per caption in a single column, step apart: the five trip legend
// positions with top 260 and step 300 land at 260, 560, 860, 1160 and 1460. Radio buttons exclude
// each other per parent, so each group needs a parent of its own, here a group box.
std::vector<QRadioButton*> Options(QWidget* parent, const char* name, std::initializer_list<const char*> captions,
                                   double left, double top, double step) {
    std::vector<QRadioButton*> out(captions.size());
    Put_Array<QRadioButton>(out, parent, name, captions, left, top, 2400, 260, 0, step);
    return out;
}

std::string Interval_Text(float degrees) { return Get_IdoKedo_String(degrees, true, false, false); }

// The limits of one number box and the messages that go with them. A side without a value has no
// limit, as with the upper side of the scale bar distance.
struct Box_Rule {
    std::optional<double> Max, Min;
    const char* Max_Message;
    const char* Min_Message;
};

// Keyed by the object name of the box. The constructor walks this table to install the event
// filter and Check_Box looks its rule up here, so a new entry is enough to have an existing line
// edit checked.
const std::map<QString, Box_Rule>& Box_Rules() {
    static const std::map<QString, Box_Rule> rules{
        {"txtScaleBarDistance", {std::nullopt, 0.0, "", "0より大きくして下さい。"}},
        {"txtScaleBarKugiri", {50.0, 1.0, "最大は50です。", "最小は1です。"}},
        {"txtOverLegendTitleWidth", {100.0, 0.0, "100より小さくして下さい。", "0より大きくして下さい。"}},
    };
    return rules;
}

}  // namespace

// The order matters: the pages must exist before the event filters and Load, because both find
// their controls by name. Load comes last and also decides which tab is in front.
frmPrintViewStyle::frmPrintViewStyle(View_Style_Data style_data, QWidget* parent) : QDialog(parent), d_(style_data) {
    Set_Form(this, "frmPrintViewStyle", QString::fromUtf8("出力画面オプション"), 9000, 6300);
    SSTab1 = Put<QTabWidget>(this, "SSTab1", nullptr, 60, 60, 8880, 5500);
    const char* pages[6] = {"全般", "背景設定", "凡例設定", "欠損値の凡例", "スケール設定", "トリップデータ"};
    std::array<QWidget*, 6> page{};
    // The tab widget takes ownership of the pages. The index given here is used as a number later:
    // Load enables and selects the trip page as tab 5, so a page inserted before it would shift
    // that.
    for (int i = 0; i < 6; ++i) {
        page[size_t(i)] = new QWidget;
        SSTab1->addTab(page[size_t(i)], QString::fromUtf8(pages[i]));
    }
    Build_Page0(page[0]);
    Build_Page1(page[1]);
    Build_Page2(page[2]);
    Build_Page3(page[3]);
    Build_Page4(page[4]);
    Build_Page5(page[5]);
    Command1 = Put_Button(this, "Command1", "OK", 6240, 5700, 1200, 400);
    Command2 = Put_Button(this, "Command2", "ｷｬﾝｾﾙ", 7620, 5700, 1200, 400);
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &frmPrintViewStyle::OK);
    connect(Command2, &QPushButton::clicked, this, &frmPrintViewStyle::Cancel);
    // The margin boxes and the trip path height box get the same filter in their Build methods.
    // They have no rule in the table, so for them the filter selects the text on entry but checks
    // nothing on leaving.
    for (const auto& [name, rule] : Box_Rules())
        if (QLineEdit* box = Control<QLineEdit>(name.toUtf8().constData())) box->installEventFilter(this);
    Command1->installEventFilter(this);
    Load();
}

// ---- pages ------------------------------------------------------------------------

void frmPrintViewStyle::Build_Page0(QWidget* p) {
    // The slots below capture this reference by reference, which binds them to the settings object
    // itself and not to the local name. They stay valid after the method returns, as long as the
    // settings outlive the dialog.
    Accessory_Setting& a = d_.Style;
    QGroupBox* f1 = Put<QGroupBox>(p, "Frame1", "飾り", 120, 120, 4300, 2600);
    const char* shows[6][2] = {{"chkShow[5]", "地図表示"}, {"chkShow[0]", "タイトル表示"},
                               {"chkShow[3]", "方位表示"}, {"chkShow[4]", "図形表示"},
                               {nullptr, nullptr},         {nullptr, nullptr}};
    // Rows are 380 apart, at 300, 680, 1060 and 1440. The font button at 680 and the compass
    // button at 1060 are placed to stand beside the title and compass rows.
    for (int i = 0; i < 4; ++i) Put<QCheckBox>(f1, shows[i][0], shows[i][1], 120, 300 + i * 380, 1800, 300);
    connect(Put_Button(f1, Indexed("cmdFont", 0), "ﾌｫﾝﾄ設定", 2100, 680, 1100, 330), &QPushButton::clicked, this,
            [this, &a] { Font_Drawn_At_Once(a.Title.Font); });
    connect(Put_Button(f1, "cmdSetCompass", "方位設定", 2100, 1060, 1100, 330), &QPushButton::clicked, this,
            [this, &a] { Show_Compass_Dialog(this, a.Compass, false, d_.Map); });
    Put<QCheckBox>(f1, "chkSymbol_Line", "記号表示位置とオブジェクト代表点を線で結ぶ", 120, 1820, 4100, 300);
    connect(Put_Button(f1, "cmdSymbolLine", "線種設定", 2100, 2160, 1100, 330), &QPushButton::clicked, this,
            [this, &a] {
                // Confirming a line pattern also ticks the check box, so the chosen line is shown
                // without a second click. A cancelled picker leaves the tick as it was.
                if (Show_LinePattern_Dialog(a.Symbol_Line.Line, this))
                    Control<QCheckBox>("chkSymbol_Line")->setChecked(true);
            });
    QGroupBox* f9 = Put<QGroupBox>(p, "Frame9", "タイトル等の位置・記号のサイズ", 4600, 120, 4100, 1000);
    // Option 1 stands above option 0 here, which is why these two are placed by hand and not
    // through Options. The index counts, not the position: OK takes 1 as fixed to the window and 0
    // as fixed to the map.
    Put<QRadioButton>(f9, Indexed("optAccBase", 1), "ウインドウ上に固定", 120, 300, 2400, 260);
    Put<QRadioButton>(f9, Indexed("optAccBase", 0), "地図上に固定", 120, 620, 2400, 260);
    QGroupBox* f10 =
        Put<QGroupBox>(p, "Frame10", "点線オブジェクト・階級記号・線モードの描画順", 4600, 1220, 4100, 1300);
    // The order of the captions is the stored value: 0 follows the object order, 1 starts from the
    // lower categories, 2 from the upper ones. Reordering them would change the meaning of saved
    // settings, and a new caption needs a larger count in OK's Option_Index call.
    Options(f10, "optPoint_Paint_Order", {"オブジェクトの並び順", "カテゴリーの下位から", "カテゴリーの上位から"}, 120,
            300, 320);
    QGroupBox* f17 = Put<QGroupBox>(p, "Frame17", "総描", 120, 2800, 3900, 1300);
    Put<QCheckBox>(f17, "chkThinningPoint", "ポイント・ループ間引き", 120, 300, 2400, 300);
    connect(Put_Button(f17, "cmdThinningPoint", "設定", 2600, 280, 900, 330), &QPushButton::clicked, this, [this, &a] {
        int16_t note = 0;
        // The two thinning values are edited in place in the settings, with the map's scale unit.
        // The note argument is a local whose result is not used afterwards.
        if (Input_ThinningPoint_Distance(true, true, a.Thinning.Point_Distance, a.Thinning.Loop_Area, note,
                                         d_.Map.Current_Map_Info.Scale_Unit)) {
            // A confirmed distance turns thinning on and moves the focus to OK, so that Enter
            // finishes the dialog.
            Control<QCheckBox>("chkThinningPoint")->setChecked(true);
            Command1->setFocus();
        }
    });
    Put<QCheckBox>(f17, "chkObjSpline", "曲線近似", 120, 700, 2400, 300);
}

// Holds the frame and background samples, the four margins and the latitude and longitude lines.
// The sample boxes must be created before Line_Sample and Tile_Sample are called, since those find
// them by name.
void frmPrintViewStyle::Build_Page1(QWidget* p) {
    Accessory_Setting& a = d_.Style;
    QGroupBox* f4 = Put<QGroupBox>(p, "Frame4", "枠・背景", 120, 120, 3900, 1500);
    Put<QLabel>(f4, {}, "枠線種", 120, 300, 1400, 260);
    new Sample_Box(f4, "picWakuLine", 1600, 280, 2000, 300);
    Put<QLabel>(f4, {}, "背景", 120, 680, 1400, 260);
    new Sample_Box(f4, Indexed("picBackBack", 0), 1600, 660, 2000, 300);
    Put<QLabel>(f4, {}, "オブジェクト内部", 120, 1060, 1470, 260);
    new Sample_Box(f4, Indexed("picBackBack", 1), 1600, 1040, 2000, 300);
    Line_Sample("picWakuLine", a.Map_Frame.Frame_Line);
    Tile_Sample("picBackBack[0]", a.Map_Frame.Background);
    Tile_Sample("picBackBack[1]", a.Map_Frame.Object_Inner);
    QGroupBox* f7 = Put<QGroupBox>(p, "Frame7", "ウィンドウ内余白", 4200, 120, 3800, 1500);
    const char* labels[4] = {"上余白", "下余白", "左余白", "右余白"};
    // Lays the margins out in two columns and two rows, from i % 2 and i / 2: i = 3, the right
    // margin, gets its label at 1970, 820 and its box at 2750, 800. The order top, bottom, left,
    // right is repeated in Load and in OK.
    for (int i = 0; i < 4; ++i) {
        Put<QLabel>(f7, {}, labels[i], 120 + (i % 2) * 1850, 320 + (i / 2) * 500, 800, 260);
        QLineEdit* t =
            Put<QLineEdit>(f7, Indexed("txtMargin", i), nullptr, 900 + (i % 2) * 1850, 300 + (i / 2) * 500, 600, 300);
        t->installEventFilter(this);
        Put<QLabel>(f7, {}, "％", 1520 + (i % 2) * 1850, 320 + (i / 2) * 500, 200, 260);
    }
    QGroupBox* fk = Put<QGroupBox>(p, "FrameKeiisen", "経緯線", 120, 1800, 7880, 1900);
    Put<QCheckBox>(fk, "chkKeiisen", "表示", 120, 300, 1200, 300);
    QGroupBox* f18 = Put<QGroupBox>(fk, "Frame18", "表示階層", 120, 700, 2400, 1000);
    // The index is stored unchanged as Keiisen.Layer: 1 draws in front, 0 behind.
    Put<QRadioButton>(f18, Indexed("optKeiisenPosition", 1), "前面", 120, 300, 1500, 260);
    Put<QRadioButton>(f18, Indexed("optKeiisenPosition", 0), "背面", 120, 620, 1500, 260);
    connect(Put_Button(fk, "cmdKeiisenPat", "線種設定", 2700, 280, 1100, 330), &QPushButton::clicked, this,
            [this, &a] { Show_LinePattern_Dialog(a.Keiisen.Line, this); });
    QGroupBox* f19 = Put<QGroupBox>(fk, "Frame19", "間隔", 2700, 700, 4000, 1000);
    // The two labels start empty; Show_Intervals fills them from Load and again after the interval
    // dialog.
    Put<QLabel>(f19, Indexed("lblKeiisenInterval", 0), "", 120, 300, 2600, 260);
    Put<QLabel>(f19, Indexed("lblKeiisenInterval", 1), "", 120, 620, 2600, 260);
    connect(Put_Button(f19, "cmdSetIdoKedoInterval", "設定", 2800, 400, 900, 330), &QPushButton::clicked, this,
            [this, &a] {
                // The intervals are changed in the settings themselves, so the labels have to be
                // refreshed by hand. Confirming them also switches the lines on.
                if (Input_IdoKedo(a.Keiisen.Lat_Interval, a.Keiisen.Lon_Interval, 0, false)) {
                    Show_Intervals();
                    Control<QCheckBox>("chkKeiisen")->setChecked(true);
                    Command1->setFocus();
                }
            });
}

void frmPrintViewStyle::Build_Page2(QWidget* p) {
    // The slots and samples of this page keep references into this settings object, so nothing may
    // replace it by another object while the dialog lives.
    Accessory_Setting& a = d_.Style;
    LegendStyle_Setting& l = a.Legend_Style;
    Put<QCheckBox>(p, Indexed("chkShow", 1), "凡例を表示する", 120, 120, 2400, 300);
    Put<QCheckBox>(p, "chkComma", "桁区切りカンマを表示する", 2700, 120, 3000, 300);
    SSTabLegend = Put<QTabWidget>(p, "SSTabLegend", nullptr, 60, 500, 8600, 4500);
    const char* inner[4] = {"凡例の背景・フォント", "階級区分", "記号・円グラフ", " 線種・点ダミーオブジェクトの凡例"};
    std::array<QWidget*, 4> pg{};
    for (int i = 0; i < 4; ++i) SSTabLegend->addTab(pg[size_t(i)] = new QWidget, QString::fromUtf8(inner[i]));
    // The frame line and background samples of the legends (i 0) and of
    // the line kind legends (i 1), each below its caption's row.
    auto frame_and_back = [&](int i, QWidget* page, double x, double y, double caption_width, double box_width,
                              Line_Pattern& line, Tile_Pattern& back) {
        // The box starts 100 to the right of its caption: 120 + 1200 + 100 = 1420 on the first
        // inner page and 3300 + 1000 + 100 = 4400 on the last.
        const double box_x = x + caption_width + 100;
        Put<QLabel>(page, {}, "凡例枠", x, y + 20, caption_width, 260);
        // The new box is passed on directly, so no lookup by name is needed. The pattern is kept
        // by reference in the click slot after this lambda returns, so it must be a member of the
        // settings and not a temporary.
        Line_Sample(new Sample_Box(page, Indexed("picLegendLine", i), box_x, y, box_width, 300), line);
        Put<QLabel>(page, {}, "凡例背景", x, y + 420, caption_width, 260);
        Tile_Sample(new Sample_Box(page, Indexed("picLegendBack", i), box_x, y + 400, box_width, 300), back);
    };
    // Inner page 0.
    frame_and_back(0, pg[0], 120, 200, 1200, 2000, l.Frame_Line, l.Background);
    // Unlike the title and scale bar fonts, this one goes straight to the font dialog and is not
    // redrawn over the map while the options dialog is open.
    connect(Put_Button(pg[0], Indexed("cmdFont", 1), "凡例フォント設定", 3700, 200, 1800, 330), &QPushButton::clicked,
            this, [this, &l] { Show_Font_Dialog(l.Font, this); });
    QGroupBox* f11 = Put<QGroupBox>(pg[0], "Frame11", "重ね合わせの凡例タイトル", 120, 1100, 4000, 1000);
    Put<QCheckBox>(f11, "chkOverLegendTitle", "表示する", 120, 300, 1400, 300);
    Put<QLabel>(f11, {}, "最大幅:", 1700, 320, 800, 260);
    Put<QLineEdit>(f11, "txtOverLegendTitleWidth", nullptr, 2500, 300, 700, 300);
    Put<QLabel>(f11, {}, "％", 3250, 320, 300, 260);
    // Inner page 1.
    QGroupBox* f16 = Put<QGroupBox>(pg[1], "Frame16", "凡例の表示方法", 120, 120, 2600, 1000);
    Options(f16, "optPaint_Legend", {"通常表示", "分離表示"}, 120, 300, 320);
    QGroupBox* f22 = Put<QGroupBox>(pg[1], "Frame22", "分離表示の文字", 2900, 120, 2600, 1000);
    Options(f22, "optSeparateClassWords", {"以上/未満", "or more/ less than"}, 120, 300, 320);
    QGroupBox* f21 = Put<QGroupBox>(pg[1], "Frame21", "階級区分枠", 120, 1250, 5400, 1000);
    Put<QLabel>(f21, {}, "ラインパターン", 120, 320, 1400, 260);
    new Sample_Box(f21, "picPaintFrame", 1600, 300, 1600, 300);
    Line_Sample("picPaintFrame", l.Class_Legend.Frame_Line);
    Put<QCheckBox>(f21, "chkClassMarkFrame", "階級記号モードでも表示する", 120, 660, 3500, 300);
    QGroupBox* f20 = Put<QGroupBox>(pg[1], "Frame20", "凡例の幅（文字の高さとの比）", 5700, 120, 2600, 1000);
    // The list is left empty here; Load adds the preset ratios and then restores the stored width.
    Put_Combo(f20, "cboClassPaintWidth", true, {}, 120, 400, 1500, 300);
    QGroupBox* f6 = Put<QGroupBox>(pg[1], "Frame6", "面形状階級区分オブジェクト間の境界線", 120, 2400, 5400, 800);
    Put<QCheckBox>(f6, "chkClassBoundary", "表示", 120, 320, 1000, 300);
    new Sample_Box(f6, "picClassBoundary", 1600, 300, 1600, 300);
    Line_Sample("picClassBoundary", a.Class_Boundary.Line);
    // Inner page 2.
    Put<QLabel>(pg[2], {}, "記号の大きさモードの円、円・縦帯グラフの際の凡例線", 120, 220, 5000, 260);
    new Sample_Box(pg[2], "picMultiEnLine", 5200, 200, 1600, 300);
    Line_Sample("picMultiEnLine", l.Symbol_Legend.Legend_Line);
    Put<QLabel>(pg[2], {}, "負の値の記号モードの凡例文字", 120, 620, 3000, 260);
    Put<QLineEdit>(pg[2], Indexed("txtMarkPlusMinus", 0), nullptr, 3200, 600, 1200, 300);
    Put<QLineEdit>(pg[2], Indexed("txtMarkPlusMinus", 1), nullptr, 4500, 600, 1200, 300);
    Put<QLabel>(pg[2], {}, "記号の数モードの際の凡例文字", 120, 1020, 3000, 260);
    Put<QLineEdit>(pg[2], "txtBlockModeComment", nullptr, 3200, 1000, 2500, 300);
    Put<QCheckBox>(pg[2], "chkMark_Circle_Mini", "記号の大きさモードで円の凡例をコンパクトにまとめる", 120, 1400, 5500,
                   300);
    QGroupBox* f15 = Put<QGroupBox>(pg[2], "Frame15", "円グラフの凡例形状", 120, 1800, 3000, 1000);
    Options(f15, "optEnGraphPattern", {"複数の扇形に分ける", "１つの円"}, 120, 300, 320);
    // Inner page 3.
    Put<QCheckBox>(pg[3], "chkLineKindLegend", "線種の凡例を表示", 120, 120, 2500, 300);
    auto* list = Put<QListWidget>(pg[3], "lstLineKindLegendShow", nullptr, 120, 500, 3000, 2600);
    // Each click switches one row on or off without touching the others, as the rows stand for
    // independent show flags.
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    QGroupBox* f14 = Put<QGroupBox>(pg[3], "Frame14", "線の描き方", 3300, 120, 2200, 1000);
    Options(f14, "optLinePattern", {"＼／＼", "───"}, 120, 300, 320);
    Put<QCheckBox>(pg[3], "chkPointDummy", "点オブジェクトのダミーの凡例を表示", 3300, 1250, 4000, 300);
    frame_and_back(1, pg[3], 3300, 1700, 1000, 1600, l.LineKind_Frame_Line, l.LineKind_Background);
}

// All pickers on this page work on Missing_Legend, which Cancel restores as a whole; the check box
// and the texts are read in OK.
void frmPrintViewStyle::Build_Page3(QWidget* p) {
    MissingLegend_Setting& m = d_.Style.Missing_Legend;
    Put<QCheckBox>(p, "chkMissingPrintFlag", "欠損値を表示", 120, 120, 2000, 300);
    Put<QLabel>(p, {}, "欠損値の凡例文字", 120, 520, 2200, 260);
    Put<QLineEdit>(p, "txtMissingWord", nullptr, 2400, 500, 2000, 300);
    const char* fills[2] = {"ペイントモードの凡例", "ハッチモードの凡例"};
    for (int i = 0; i < 2; ++i) {
        Put<QLabel>(p, {}, fills[i], 120, 920 + i * 400, 2200, 260);
        new Sample_Box(p, Indexed("picMissingLegend", i), 2400, 900 + i * 400, 1600, 300);
    }
    Tile_Sample("picMissingLegend[0]", m.Paint_Fill);
    Tile_Sample("picMissingLegend[1]", m.Hatch_Fill);
    const char* marks[4] = {"記号の大きさモードの凡例記号", "記号の数モードの凡例記号", "階級記号モードの凡例記号",
                            "記号の回転モードの凡例記号"};
    for (int i = 0; i < 4; ++i) {
        Put<QLabel>(p, {}, marks[i], 4600, 120 + i * 400, 2600, 260);
        Put_Button(p, Indexed("cmdMarkSet", i), "記号設定", 7300, 100 + i * 400, 1000, 330);
        // The temporary byte array lives until the call ends, which is long enough because
        // Mark_Button uses the name just for the lookup and does not keep it.
        Mark_Button(Indexed("cmdMarkSet", i).toUtf8().constData(), m.Marks[size_t(i)]);
    }
    Put<QLabel>(p, {}, "ラベルモードの凡例文字", 120, 1820, 2200, 260);
    Put<QLineEdit>(p, "txtLabelMode", nullptr, 2400, 1800, 2000, 300);
    Put<QLabel>(p, {}, "線形状オブジェクトの凡例", 120, 2220, 2200, 260);
    // The third box of this array holds a line pattern and not a tile, so it is made apart from
    // the loop above and connected through Line_Sample.
    new Sample_Box(p, Indexed("picMissingLegend", 2), 2400, 2200, 1600, 300);
    Line_Sample("picMissingLegend[2]", m.Line);
}

void frmPrintViewStyle::Build_Page4(QWidget* p) {
    // The click slot for the automatic setting reads the distance and the divisions through this
    // reference at the moment of the click, not as they were when the page was built.
    ScaleBar_Setting& s = d_.Style.Scale_Bar;
    Put<QCheckBox>(p, Indexed("chkShow", 2), "スケール表示", 120, 120, 2000, 300);
    connect(Put_Button(p, Indexed("cmdFont", 2), "ﾌｫﾝﾄ設定", 2300, 100, 1100, 330), &QPushButton::clicked, this,
            [this, &s] { Font_Drawn_At_Once(s.Font); });
    QGroupBox* f13 = Put<QGroupBox>(p, "Frame13", "スケールバーの種類", 120, 600, 3000, 1000);
    Options(f13, "optScalebar", {"└┴┴┘", "■□■□"}, 120, 300, 320);
    QGroupBox* f12 = Put<QGroupBox>(p, "Frame12", "スケールバーの長さ・間隔", 3300, 600, 4600, 1800);
    QCheckBox* automatic = Put<QCheckBox>(f12, "chkScaleBarAuto", "スケールバー自動設定", 120, 300, 2600, 300);
    QGroupBox* fs = Put<QGroupBox>(f12, "framScaleBar", "", 120, 700, 4300, 1000);
    Put<QLabel>(fs, {}, "スケールバーの距離", 120, 220, 2000, 260);
    // This box and the one for the divisions get their range checks through the names in
    // Box_Rules; renaming either one would silently switch its check off.
    Put<QLineEdit>(fs, "txtScaleBarDistance", nullptr, 2300, 200, 1200, 300);
    Put<QLabel>(fs, {}, "スケールバーの区切り数", 120, 620, 2000, 260);
    Put<QLineEdit>(fs, "txtScaleBarKugiri", nullptr, 2300, 600, 1200, 300);
    // The clicked signal comes from the user and not from setChecked, so Load has to set the group
    // and the texts itself. Switching automatic on blanks both boxes; switching it off shows the
    // stored values again, so a number typed before and not yet confirmed with OK is lost.
    connect(automatic, &QCheckBox::clicked, this, [this, fs, &s](bool on) {
        fs->setEnabled(!on);
        Control<QLineEdit>("txtScaleBarDistance")->setText(on ? QString() : Qs(General_Number_Text(s.Distance)));
        Control<QLineEdit>("txtScaleBarKugiri")->setText(on ? QString() : QString::number(s.Divisions));
    });
    Put<QLabel>(p, {}, "スケール背景", 120, 1820, 1400, 260);
    new Sample_Box(p, "picScaleBack", 1600, 1800, 1600, 300);
    Put<QLabel>(p, {}, "スケール枠", 120, 2220, 1400, 260);
    new Sample_Box(p, "picScaleLine", 1600, 2200, 1600, 300);
    Tile_Sample("picScaleBack", s.Background);
    Line_Sample("picScaleLine", s.Frame_Line);
}

void frmPrintViewStyle::Build_Page5(QWidget* p) {
    TripStyle_Setting& t = d_.Style.Trip_Style;
    const char* lines[3] = {"移動ライン", "滞在ライン", "枠線種"};
    // This array is local and gone when the method returns, so the slots below copy the pointer
    // out of it and do not refer to the array.
    Line_Pattern* patterns[3] = {&t.Move_Line, &t.Stay_Line, &t.Frame_Line};
    for (int i = 0; i < 3; ++i) {
        Put<QLabel>(p, {}, lines[i], 120, 140 + i * 400, 1400, 260);
        auto* box = new Sample_Box(p, Indexed("picTripStayLine", i), 1600, 120 + i * 400, 1600, 300);
        box->Show_Line_Sample(*patterns[i]);
        connect(box, &Sample_Box::clicked, this, [this, box, pattern = patterns[i]] {
            // The box is yellow while its picker is open, to show which of the three lines is
            // being edited. This is why these boxes have their own slot in place of Line_Sample.
            // Afterwards it turns white and the sample is drawn again, whether or not the picker
            // was confirmed.
            box->Set_Color(RGB_Color(255, 255, 0));
            Show_LinePattern_Dialog(*pattern, this);
            box->Set_Color(RGB_Color(255, 255, 255));
            box->Show_Line_Sample(*pattern);
        });
    }
    Put_Button(p, Indexed("cmdStart_EndPoint", 0), "開始地点の記号", 3400, 120, 1600, 330);
    Put_Button(p, Indexed("cmdStart_EndPoint", 1), "終了地点の記号", 3400, 520, 1600, 330);
    Mark_Button("cmdStart_EndPoint[0]", t.Start_Mark);
    Mark_Button("cmdStart_EndPoint[1]", t.End_Mark);
    Put<QCheckBox>(p, "chkTripStart_End_Print", "開始・終了地点に記号を表示", 5200, 140, 2800, 300);
    QGroupBox* f5 = Put<QGroupBox>(p, "Frame5", "３Ｄモード時", 120, 1400, 7880, 3000);
    Put<QLabel>(f5, {}, "パスの高さ", 120, 320, 1200, 260);
    QLineEdit* height = Put<QLineEdit>(f5, "txtTripPathHeight", nullptr, 1400, 300, 800, 300);
    height->installEventFilter(this);
    Put<QLabel>(f5, {}, "％", 2250, 320, 300, 260);
    Put<QCheckBox>(f5, "chkTripFrame", "枠を表示", 120, 700, 1600, 300);
    QGroupBox* f8 = Put<QGroupBox>(f5, "Frame8", "時間軸凡例位置", 2700, 200, 2400, 1800);
    // The index is stored as Time_Legend_Position, from 0 for the upper left to 3 for the lower
    // left, with 4 for no legend.
    Options(f8, "optTripTime", {"左上", "右上", "右下", "左下", "なし"}, 120, 260, 300);
    Put<QLabel>(f5, {}, "時間軸凡例フォント", 5300, 320, 1800, 260);
    connect(Put_Button(f5, "cmdTimeLegendFont", "ﾌｫﾝﾄ設定", 5300, 620, 1100, 330), &QPushButton::clicked, this,
            [this, &t] { Show_Font_Dialog(t.Time_Legend_Font, this); });
    Put<QCheckBox>(f5, "chkTripZeroPoint", "地上に滞在地点表示", 120, 2100, 2400, 300);
    Put_Button(f5, "cmdTripZeroPoint", "記号設定", 2600, 2080, 1000, 330);
    Mark_Button("cmdTripZeroPoint", t.Ground_Point_Mark);
    Put<QCheckBox>(f5, "chkTripZeroLine", "地上に移動ラインを表示", 120, 2500, 2400, 300);
    Put_Button(f5, "cmdTripZeroLine", "線種設定", 2600, 2480, 1000, 330);
    Line_Button("cmdTripZeroLine", t.Ground_Line);
    Put<QCheckBox>(f5, "chkTripVerticalLine", "垂線を表示", 3800, 2100, 1800, 300);
    Put_Button(f5, "cmdVerticalLine", "線種設定", 5700, 2080, 1000, 330);
    Line_Button("cmdVerticalLine", t.Vertical_Line);
    Put<QCheckBox>(f5, "chkTripOverLap", "滞在位置が重なった場合にずらす", 3800, 2500, 3500, 300);
}

// A line sample redraws after its picker closes, confirmed or not; a tile
// sample only after a confirmed picker.
void frmPrintViewStyle::Line_Sample(const char* name, Line_Pattern& pattern) {
    // The box must already exist under this name, as the other overload uses the pointer at once.
    Line_Sample(Control<Sample_Box>(name), pattern);
}
// The slot keeps a reference to the pattern for the life of the box, so callers pass members of
// the settings. The picker changes the pattern directly and the sample is then redrawn from it.
void frmPrintViewStyle::Line_Sample(Sample_Box* box, Line_Pattern& pattern) {
    box->Show_Line_Sample(pattern);
    connect(box, &Sample_Box::clicked, this, [this, box, &pattern] {
        Show_LinePattern_Dialog(pattern, this);
        box->Show_Line_Sample(pattern);
    });
}
void frmPrintViewStyle::Tile_Sample(const char* name, Tile_Pattern& tile) {
    Tile_Sample(Control<Sample_Box>(name), tile);
}
// The tile is held by reference, as with the line samples, and the picker edits it in place.
void frmPrintViewStyle::Tile_Sample(Sample_Box* box, Tile_Pattern& tile) {
    box->Show_Tile_Sample(tile);
    connect(box, &Sample_Box::clicked, this, [this, box, &tile] {
        if (Show_Hatch_Dialog(tile, this)) box->Show_Tile_Sample(tile);
    });
}
// The button shows no sample, so nothing needs redrawing after the picker closes. The button must
// have been created before this call.
void frmPrintViewStyle::Mark_Button(const char* name, Mark_Info& mark) {
    connect(Control<QPushButton>(name), &QPushButton::clicked, this, [this, &mark] { Show_Mark_Dialog(mark, this); });
}
void frmPrintViewStyle::Line_Button(const char* name, Line_Pattern& pattern) {
    connect(Control<QPushButton>(name), &QPushButton::clicked, this,
            [this, &pattern] { Show_LinePattern_Dialog(pattern, this); });
}

// The title's and the scale bar's fonts: a confirmed font shows over the
// map at once, while the dialog is still open.
void frmPrintViewStyle::Font_Drawn_At_Once(Font_Info& font) {
    // The font dialog runs first, so a confirmed font stays in the settings even when there is no
    // redraw callback; it is then just not shown early.
    if (!Show_Font_Dialog(font, this) || !d_.Redraw_Accessories) return;
    // Tells Cancel that the map now shows a font that may have to be taken back.
    fonts_drawn_ = true;
    d_.Redraw_Accessories();
}

// Reads the settings and not the labels, so it has to be called after the intervals have changed.
void frmPrintViewStyle::Show_Intervals() {
    const Keiisen_Setting& k = d_.Style.Keiisen;
    Control<QLabel>("lblKeiisenInterval[0]")->setText(Qs("緯度：" + Interval_Text(k.Lat_Interval)));
    Control<QLabel>("lblKeiisenInterval[1]")->setText(Qs("経度：" + Interval_Text(k.Lon_Interval)));
}

// ---- load, OK, Cancel ------------------------------------------------------------

void frmPrintViewStyle::Load() {
    const Accessory_Setting& a = d_.Style;
    const Map_Info& info = d_.Map.Current_Map_Info;
    // This copy is what Cancel restores. It is taken before the dialog is shown, and so before a
    // picker can change anything.
    saved_ = a;
    SSTabLegend->setCurrentIndex(0);
    Control<QCheckBox>("chkMissingPrintFlag")->setChecked(a.Missing_Legend.Show == -1);
    Control<QLineEdit>("txtMissingWord")->setText(Qs(a.Missing_Legend.Word));
    Control<QLineEdit>("txtLabelMode")->setText(Qs(a.Missing_Legend.Label_Text));
    // Any value other than 0 selects the window option, while OK writes -1 for it.
    Choose(this, "optAccBase", a.Acc_Base != 0 ? 1 : 0);
    Control<QCheckBox>("chkShow[1]")->setChecked(a.Legend_Style.Visible == -1);
    Control<QCheckBox>("chkShow[2]")->setChecked(a.Scale_Bar.Visible == -1);
    Control<QCheckBox>("chkShow[0]")->setChecked(a.Title.Visible == -1);
    // The compass flag is used directly as a truth value, without the comparison with -1 that the
    // neighbouring flags have.
    Control<QCheckBox>("chkShow[3]")->setChecked(a.Compass.Visible);
    Control<QCheckBox>("chkShow[4]")->setChecked(a.Fig_Counts.Fig_Visible == -1);
    Control<QCheckBox>("chkShow[5]")->setChecked(a.Map_Visible == -1);
    Control<QCheckBox>("chkComma")->setChecked(a.Comma_Flag == -1);
    // With the automatic scale bar the group is disabled and both boxes stay blank, the same state
    // that a click on the check box produces.
    const bool automatic = a.Scale_Bar.Auto == -1;
    Control<QCheckBox>("chkScaleBarAuto")->setChecked(automatic);
    Control<QGroupBox>("framScaleBar")->setEnabled(!automatic);
    Control<QLineEdit>("txtScaleBarDistance")
        ->setText(automatic ? QString() : Qs(General_Number_Text(a.Scale_Bar.Distance)));
    Control<QLineEdit>("txtScaleBarKugiri")->setText(automatic ? QString() : QString::number(a.Scale_Bar.Divisions));
    Choose(this, "optScalebar", a.Scale_Bar.Bar_Style);
    // Page 2.
    const LegendStyle_Setting& l = a.Legend_Style;
    // Row i of the list belongs to character i of Show_Flags. Rows beyond the end of the string
    // stay unselected: with flags "101" and four line kinds, rows 0 and 2 are selected, and OK
    // then writes "1010".
    auto* list = Control<QListWidget>("lstLineKindLegendShow");
    std::vector<LinePattern_Entry> entries;
    Get_LinePattern_List(d_.Map, entries);
    for (size_t i = 0; i < entries.size(); ++i) {
        list->addItem(Qs(entries[i].Caption));
        list->item(int(i))->setSelected(i < l.LineKind_Legend.Show_Flags.size() &&
                                        l.LineKind_Legend.Show_Flags[i] == '1');
    }
    Control<QCheckBox>("chkLineKindLegend")->setChecked(l.LineKind_Legend.Visible == -1);
    Choose(this, "optLinePattern", l.LineKind_Legend.Line_Style);
    Control<QCheckBox>("chkPointDummy")->setChecked(l.LineKind_Legend.Point_Dummy == -1);
    Control<QCheckBox>("chkSymbol_Line")->setChecked(a.Symbol_Line.Show == -1);
    Control<QCheckBox>("chkOverLegendTitle")->setChecked(a.OverLay_Title_F == -1);
    Control<QLineEdit>("txtOverLegendTitleWidth")->setText(Qs(General_Number_Text(a.OverLay_Title_Width)));
    // Page 5 only when some layer holds movement data.
    for (int32_t L = 0; L < d_.Attr.Data_Info.Layer_Num; ++L)
        if (d_.Attr.Layers[size_t(L)].Shape == Layer_Trip_Data) trip_page_ = true;
    // Without a movement layer the page is disabled, its controls are not filled, and OK skips
    // them, so the stored trip settings are left alone.
    SSTab1->setTabEnabled(5, trip_page_);
    const int32_t cur = d_.Attr.Data_Info.Current_Layer;
    // Valid_Layer must be tested first, because the current layer number is then used as an index.
    const bool trip_current = Valid_Layer(d_.Attr, cur) && d_.Attr.Layers[size_t(cur)].Shape == Layer_Trip_Data;
    SSTab1->setCurrentIndex(trip_current ? 5 : 0);
    if (trip_page_) {
        const TripStyle_Setting& t = a.Trip_Style;
        if (t.Start_End_Marks == -1) Control<QCheckBox>("chkTripStart_End_Print")->setChecked(true);
        if (t.Frame == -1) Control<QCheckBox>("chkTripFrame")->setChecked(true);
        Control<QLineEdit>("txtTripPathHeight")->setText(Qs(General_Number_Text(t.Path_Height)));
        Choose(this, "optTripTime", t.Time_Legend_Position);
        Control<QCheckBox>("chkTripZeroPoint")->setChecked(t.Ground_Stay_Points == -1);
        Control<QCheckBox>("chkTripZeroLine")->setChecked(t.Ground_Move_Lines == -1);
        Control<QCheckBox>("chkTripVerticalLine")->setChecked(t.Vertical_Lines == -1);
        Control<QCheckBox>("chkTripOverLap")->setChecked(t.Overlap_Shift == -1);
    }
    Choose(this, "optPaint_Legend", l.Class_Legend.Display_Method);
    Choose(this, "optSeparateClassWords", l.Class_Legend.Separator_Words);
    Control<QCheckBox>("chkClassMarkFrame")->setChecked(l.Class_Legend.ClassMark_Frame == -1);
    auto* width = Control<QComboBox>("cboClassPaintWidth");
    width->setEditText(Qs(General_Number_Text(l.Class_Legend.Box_Width)));
    width->addItems({"0.8", "1.0", "1.2", "1.5", "2.0"});
    // Adding items to an empty combo box makes Qt select the first one and put its text in the
    // edit field. Without this second call a stored width of 1.3 would appear as 0.8, and OK would
    // save that.
    width->setEditText(Qs(General_Number_Text(l.Class_Legend.Box_Width)));
    Control<QLineEdit>("txtMarkPlusMinus[0]")->setText(Qs(l.Symbol_Legend.Positive_Word));
    Control<QLineEdit>("txtMarkPlusMinus[1]")->setText(Qs(l.Symbol_Legend.Negative_Word));
    Control<QLineEdit>("txtBlockModeComment")->setText(Qs(l.Symbol_Legend.Count_Text));
    Control<QCheckBox>("chkMark_Circle_Mini")->setChecked(l.Symbol_Legend.Compact_Circles == -1);
    Choose(this, "optEnGraphPattern", l.Pie_Legend_Shape);
    // Disabling the check box does not change its tick, so OK reads back the value loaded above.
    // The same holds for the scale bar below.
    if (d_.Map.Map_Precision.Direction_Precision == 1) {
        Control<QPushButton>("cmdSetCompass")->setEnabled(false);
        Control<QCheckBox>("chkShow[3]")->setEnabled(false);
    }
    if (d_.Map.Map_Precision.Distance_Precision == 2) {
        Control<QPushButton>("cmdFont[2]")->setEnabled(false);
        Control<QCheckBox>("chkShow[2]")->setEnabled(false);
    }
    Choose(this, "optPoint_Paint_Order", a.Point_Paint_Order);
    // The group applies to maps in latitude and longitude. For other maps the check box stays
    // unticked and no layer option is chosen here, so OK stores 0 for both.
    const bool latlong = info.Coordinate.System == System_LatLong;
    Control<QGroupBox>("FrameKeiisen")->setEnabled(latlong);
    if (latlong) {
        Control<QCheckBox>("chkKeiisen")->setChecked(a.Keiisen.Show == -1);
        Choose(this, "optKeiisenPosition", a.Keiisen.Layer);
        Show_Intervals();
    }
    Control<QCheckBox>("chkThinningPoint")->setChecked(a.Thinning.On == -1);
    Control<QCheckBox>("chkObjSpline")->setChecked(a.Thinning.Spline == -1);
    // Thinning distances need a map scale, a unit and a usable distance precision. If one is
    // missing the box is unticked after the line above has set it, so OK stores thinning as off;
    // the curve option is not affected.
    if (!(info.Scale_Value != 0 && !info.Scale_Unit.empty() && d_.Map.Map_Precision.Distance_Precision != 2)) {
        Control<QCheckBox>("chkThinningPoint")->setChecked(false);
        Control<QCheckBox>("chkThinningPoint")->setEnabled(false);
    }
    const Screen_View& v = d_.Ctx.Map_View;
    // Same order as the boxes on the background page: 0 top, 1 bottom, 2 left, 3 right.
    const float margins[4] = {v.Margin_Top, v.Margin_Bottom, v.Margin_Left, v.Margin_Right};
    for (int i = 0; i < 4; ++i)
        Control<QLineEdit>(Indexed("txtMargin", i).toUtf8().constData())->setText(Qs(General_Number_Text(margins[i])));
    Control<QCheckBox>("chkClassBoundary")->setChecked(a.Class_Boundary.Show == -1);
}

// Checks the text of one box against its rule and returns false if it was refused. A box without a
// rule passes with its text untouched. The text held when the box got the focus, edit_old_, is
// handed over as well, so edit_old_ must belong to this box.
bool frmPrintViewStyle::Check_Box(QLineEdit* box) {
    const auto rule = Box_Rules().find(box->objectName());
    if (rule == Box_Rules().end()) return true;
    const Value_Check c = Check_Value_Edit(Ss(box->text()), Ss(edit_old_), rule->second.Max, rule->second.Max_Message,
                                           rule->second.Min, rule->second.Min_Message);
    // The resulting text is put in the box before the messages appear, so the user sees it behind
    // them. A refused box gets the focus back for another try.
    box->setText(Qs(c.Text));
    for (const std::string& m : c.Messages) Show_MsgBox(m, 1);
    if (c.Refused) box->setFocus();
    return !c.Refused;
}

// Runs the range check when a number box loses the focus. The event is passed on to the base class
// in every case, so the box still handles its focus as usual.
bool frmPrintViewStyle::eventFilter(QObject* watched, QEvent* event) {
    if (auto* box = qobject_cast<QLineEdit*>(watched)) {
        if (event->type() == QEvent::FocusIn) {
            edit_box_ = box;
            // Keeps the text from before the edit for Check_Box.
            edit_old_ = box->text();
            // The selection waits for the next turn of the event loop: when a mouse click gives
            // the focus, the press that follows would otherwise clear it. Tying the timer to the
            // box drops the call if the box is destroyed first.
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
        } else if (event->type() == QEvent::FocusOut && edit_box_ == box) {
            // Cleared before the check, because a message box takes the focus too and could bring
            // a second focus-out event for the same box; the test above then fails and the check
            // doesn't run twice.
            edit_box_ = nullptr;
            Check_Box(box);
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Reads the controls into the settings and the margins into the map view, then closes as accepted.
// Values set by pickers are already in place and are not read here.
void frmPrintViewStyle::OK() {
    // Enter presses OK with the focus still in a number box: its check runs
    // first, and a refused text keeps the dialog open.
    if (edit_box_) {
        QLineEdit* box = edit_box_;
        // Cleared for the time of the check for the same reason as in eventFilter. After a refusal
        // it is set again, so the next OK checks the box once more.
        edit_box_ = nullptr;
        if (!Check_Box(box)) {
            edit_box_ = box;
            return;
        }
    }
    Accessory_Setting& a = d_.Style;
    Screen_View& v = d_.Ctx.Map_View;
    const bool on_window = Option_Index(this, "optAccBase", 2) == 1;
    if (on_window) {
        // Runs just on the change from map to window, and before Acc_Base is changed. The view
        // still has its old margins here, as the new ones are written at the end of this method.
        if (a.Acc_Base == 0) Accessory_Position_to_Ratio(v, a, d_.Legend_Positions);
        a.Acc_Base = -1;
    } else if (a.Acc_Base == -1) {
        // Going back to the map replaces the whole compass, including its visible flag and
        // whatever the compass dialog set. This branch must therefore stay ahead of the line that
        // stores the compass check box.
        a.Compass = d_.Map.Map_Compass;
        a.Acc_Base = 0;
        Init_Accessory_Position(d_.Ctx, a, d_.Legend_Positions, d_.Canvas_Width, d_.Canvas_Height,
                                d_.Legend_Default_Places);
        // The view also returns to the full map extent on this change.
        v.View_Rect = v.Map_Extent;
    }
    a.Comma_Flag = Flag(Control<QCheckBox>("chkComma"));
    LegendStyle_Setting& l = a.Legend_Style;
    l.Visible = Flag(Control<QCheckBox>("chkShow[1]"));
    l.Pie_Legend_Shape = Option_Index(this, "optEnGraphPattern", 2);
    a.Scale_Bar.Visible = Flag(Control<QCheckBox>("chkShow[2]"));
    a.Title.Visible = Flag(Control<QCheckBox>("chkShow[0]"));
    // Stored as a plain truth value and not as -1 or 0, matching how Load reads it.
    a.Compass.Visible = Checked(Control<QCheckBox>("chkShow[3]"));
    a.Map_Visible = Flag(Control<QCheckBox>("chkShow[5]"));
    l.LineKind_Legend.Visible = Flag(Control<QCheckBox>("chkLineKindLegend"));
    a.Scale_Bar.Auto = Flag(Control<QCheckBox>("chkScaleBarAuto"));
    // With the automatic setting the two boxes are blank, so they are not read and the stored
    // distance and divisions survive for when it is switched off again.
    if (a.Scale_Bar.Auto != -1) {
        a.Scale_Bar.Distance = float(Lenient_Number_Value(Ss(Control<QLineEdit>("txtScaleBarDistance")->text())));
        // The divisions stay within 1..50 whatever the box holds.
        a.Scale_Bar.Divisions =
            std::clamp(int32_t(Lenient_Number_Value(Ss(Control<QLineEdit>("txtScaleBarKugiri")->text()))), 1, 50);
    }
    a.Scale_Bar.Bar_Style = Option_Index(this, "optScalebar", 2);
    l.Class_Legend.Display_Method = Option_Index(this, "optPaint_Legend", 2);
    l.Class_Legend.Separator_Words = Option_Index(this, "optSeparateClassWords", 2);
    l.Class_Legend.ClassMark_Frame = Flag(Control<QCheckBox>("chkClassMarkFrame"));
    // The combo box accepts typed text as well as the presets, so the text is parsed and not the
    // index taken.
    l.Class_Legend.Box_Width = float(Lenient_Number_Value(Ss(Control<QComboBox>("cboClassPaintWidth")->currentText())));
    auto* list = Control<QListWidget>("lstLineKindLegendShow");
    // Emptied first because the loop appends one character per row.
    l.LineKind_Legend.Show_Flags.clear();
    for (int i = 0; i < list->count(); ++i) l.LineKind_Legend.Show_Flags += list->item(i)->isSelected() ? '1' : '0';
    l.LineKind_Legend.Line_Style = Option_Index(this, "optLinePattern", 2);
    l.LineKind_Legend.Point_Dummy = Flag(Control<QCheckBox>("chkPointDummy"));
    a.Fig_Counts.Fig_Visible = Flag(Control<QCheckBox>("chkShow[4]"));
    a.Symbol_Line.Show = Flag(Control<QCheckBox>("chkSymbol_Line"));
    // The trip controls were filled only under the same condition; reading them without it would
    // overwrite the stored settings with empty boxes.
    if (trip_page_) {
        TripStyle_Setting& t = a.Trip_Style;
        t.Start_End_Marks = Flag(Control<QCheckBox>("chkTripStart_End_Print"));
        t.Frame = Flag(Control<QCheckBox>("chkTripFrame"));
        // Read as its leading number like the other boxes.
        t.Path_Height = float(Lenient_Number_Value(Ss(Control<QLineEdit>("txtTripPathHeight")->text())));
        // The count must match the number of captions given on the trip page, or the last
        // positions could never be found.
        t.Time_Legend_Position = Option_Index(this, "optTripTime", 5);
        t.Ground_Stay_Points = Flag(Control<QCheckBox>("chkTripZeroPoint"));
        t.Ground_Move_Lines = Flag(Control<QCheckBox>("chkTripZeroLine"));
        t.Vertical_Lines = Flag(Control<QCheckBox>("chkTripVerticalLine"));
        t.Overlap_Shift = Flag(Control<QCheckBox>("chkTripOverLap"));
    }
    a.Missing_Legend.Show = Flag(Control<QCheckBox>("chkMissingPrintFlag"));
    a.Missing_Legend.Word = Ss(Control<QLineEdit>("txtMissingWord")->text());
    a.Missing_Legend.Label_Text = Ss(Control<QLineEdit>("txtLabelMode")->text());
    l.Symbol_Legend.Positive_Word = Ss(Control<QLineEdit>("txtMarkPlusMinus[0]")->text());
    l.Symbol_Legend.Negative_Word = Ss(Control<QLineEdit>("txtMarkPlusMinus[1]")->text());
    l.Symbol_Legend.Count_Text = Ss(Control<QLineEdit>("txtBlockModeComment")->text());
    l.Symbol_Legend.Compact_Circles = Flag(Control<QCheckBox>("chkMark_Circle_Mini"));
    a.Point_Paint_Order = Option_Index(this, "optPoint_Paint_Order", 3);
    a.OverLay_Title_Width = float(Lenient_Number_Value(Ss(Control<QLineEdit>("txtOverLegendTitleWidth")->text())));
    a.OverLay_Title_F = Flag(Control<QCheckBox>("chkOverLegendTitle"));
    a.Keiisen.Show = Flag(Control<QCheckBox>("chkKeiisen"));
    a.Keiisen.Layer = Option_Index(this, "optKeiisenPosition", 2);
    a.Thinning.On = Flag(Control<QCheckBox>("chkThinningPoint"));
    a.Thinning.Spline = Flag(Control<QCheckBox>("chkObjSpline"));
    a.Class_Boundary.Show = Flag(Control<QCheckBox>("chkClassBoundary"));
    // Margins: each kept within 0..45 % so that the drawing area never
    // vanishes or turns over.
    auto margin = [&](int i) {
        // A text of 60 becomes 45 and -3 becomes 0. With two opposite margins at the limit, 100 -
        // 45 - 45 = 10 % of the side is left for drawing.
        return std::clamp(
            float(Lenient_Number_Value(Ss(Control<QLineEdit>(Indexed("txtMargin", i).toUtf8().constData())->text()))),
            0.0f, 45.0f);
    };
    // The arguments are box numbers in the order top, bottom, left, right, not in the order of
    // these lines.
    v.Margin_Left = margin(2);
    v.Margin_Top = margin(0);
    v.Margin_Right = margin(3);
    v.Margin_Bottom = margin(1);
    done(Accepted);
}

void frmPrintViewStyle::Cancel() {
    // Puts back the groups that a picker may have changed while the dialog was open. Members such
    // as Acc_Base, Comma_Flag and Point_Paint_Order are missing because OK alone writes them, as
    // it does the margins. A new picker that edits another member needs a line here.
    Accessory_Setting& a = d_.Style;
    a.Legend_Style = saved_.Legend_Style;
    a.Title = saved_.Title;
    a.Compass = saved_.Compass;
    a.Scale_Bar = saved_.Scale_Bar;
    a.Map_Frame = saved_.Map_Frame;
    a.Fig_Counts = saved_.Fig_Counts;
    a.Symbol_Line = saved_.Symbol_Line;
    a.Trip_Style = saved_.Trip_Style;
    a.Keiisen = saved_.Keiisen;
    a.Missing_Legend = saved_.Missing_Legend;
    a.Class_Boundary = saved_.Class_Boundary;
    a.Thinning = saved_.Thinning;
    // A font drawn over the map goes back with the settings.
    if (fonts_drawn_ && d_.Redraw_Accessories) d_.Redraw_Accessories();
    // Closes through done, because reject is overridden below to call Cancel and would come back
    // here.
    done(Rejected);
}

// Qt calls this for the Escape key. Its default would close the dialog without restoring the
// settings.
void frmPrintViewStyle::reject() { Cancel(); }

// The window's close button takes the same path as Cancel. The event is ignored because Cancel
// closes the dialog itself.
void frmPrintViewStyle::closeEvent(QCloseEvent* e) {
    e->ignore();
    Cancel();
}

// Returns true when the dialog was closed with OK. A page of 0 or more overrides the tab that Load
// put in front; a negative one keeps Load's choice, the trip page for a movement layer and the
// general page otherwise.
bool Show_View_Style_Dialog(QWidget* owner, View_Style_Data data, int page) {
    frmPrintViewStyle d(data, owner);
    if (page >= 0) d.SSTab1->setCurrentIndex(page);
    return Run_Modal(d) == QDialog::Accepted;
}
