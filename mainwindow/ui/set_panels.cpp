/*
 * Lets the user arrange sets of map displays, either laid over one another or shown in sequence,
 * on two pages built alike. The widgets hold no state of their own: handlers change the sets in
 * the shared main data, then refill the widgets from it. A refill goes through the set list first
 * and then through its click handler, which stores the chosen set as current and shows its entries
 * and title. The current set's index lives in the main data, so it has to be right before anything
 * that calls Set() runs. Adding the present display starts with a check that can stop it.
 */
#include "mainwindow/ui/set_panels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <functional>

#include "common/ui/desktop_open.h"
#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"
#include "common/ui/message_window.h"
#include "common/ui/placement.h"
#include "draw/predraw_check.h"
#include "mainwindow/multi_sets.h"
#include "mainwindow/solo_mode.h"
#include "mainwindow/ui/mode_panel.h"
#include "styles/style_presets.h"

namespace {

// As much wider than their design as the main window's panel.
const double Extra = Solo_Mode_Panel::Extra_Width;

// Rows are flat, so the tree's expansion marks are switched off, and single selection lets the
// handlers work with one row number.
QTreeWidget* List_View(QWidget* parent, const char* name, const QStringList& headers, double y, double h) {
    auto* t = Put<QTreeWidget>(parent, name, nullptr, 120, y, 5220 + Extra, h);
    t->setRootIsDecorated(false);
    t->setHeaderLabels(headers);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    return t;
}

// A tree can have a current item that is not selected, so both are tested; -1 stands for no
// choice, and the callers test for it before they index anything.
int Selected_Row(QTreeWidget* t) {
    QTreeWidgetItem* i = t->currentItem();
    return i && i->isSelected() ? t->indexOfTopLevelItem(i) : -1;
}

// A row outside the list gives a null item and leaves the selection as it is.
void Select_Row(QTreeWidget* t, int row) {
    if (QTreeWidgetItem* i = t->topLevelItem(row)) {
        t->setCurrentItem(i);
        i->setSelected(true);
    }
}

// The list refilled with one row per entry; every column then fits its
// header and its texts.
void Fill_List(QTreeWidget* t, int32_t rows, const std::function<std::vector<std::string>(int32_t)>& texts_of) {
    // Clearing deletes the old items and with them the selection, so a caller that wants a row
    // kept selected must call Select_Row afterwards.
    t->clear();
    for (int32_t e = 0; e < rows; ++e) {
        QStringList texts;
        // One text per column, in the order of the headers given to List_View.
        for (const std::string& text : texts_of(e)) texts << Qs(text);
        t->addTopLevelItem(new QTreeWidgetItem(texts));
    }
    for (int c = 0; c < t->columnCount(); ++c) t->resizeColumnToContents(c);
}

// Closing the box without choosing Yes counts as No. The signature also serves as the confirmation
// callback handed to Add_OverLay_Display.
bool Yes_No(const std::string& question) {
    MsgBox_Position_Set();
    return MsgBox(question, Box_Buttons::Yes_No, Box_Icon::Question) == Box_Answer::Yes;
}

}  // namespace

bool Check_Display_For_Set(Main_Data& d) {
    std::string problems;
    // Only the result 1 stops the caller; the texts gathered in problems are shown just in that
    // case.
    if (Check_Mapping_Condition(d.Attr, d.Styles->Default_Line_Pattern, problems) == 1) {
        Show_Message(problems, "エラー", false);
        return false;
    }
    return true;
}

// ---- overlay sets ------------------------------------------------------------------------------

OverLay_Panel::OverLay_Panel(Main_Data& main_data, QWidget* parent) : QWidget(parent), d_(main_data) {
    setObjectName("OverLay_Panel");
    cboOverLayDataSet = Put<QComboBox>(this, "cboOverLayDataSet", nullptr, 120, 120, 1560);
    cmdAddOverLayDataSet = Put<QPushButton>(this, "cmdAddOverLayDataSet", "データセット追加", 1720, 120, 1560);
    cmdEraseOverLayDataSet =
        Put<QPushButton>(this, "cmdEraseOverLayDataSet", "現在のデータセット削除", 3320, 120, 2020);
    Put<QLabel>(this, "", "タイトル", 120, 540, 900, 255);
    txtOverLayTitle = Put<QLineEdit>(this, "txtOverLayTitle", nullptr, 1020, 510, 3000 + Extra, 300);
    chkAlwaysOver = Put<QCheckBox>(this, "chkAlwaysOver", "常に重ねる", 4100 + Extra, 510, 1240, 300);
    ListViewOverLay = List_View(this, "ListViewOverLay",
                                {QString::fromUtf8("レイヤ"), QString::fromUtf8("データ項目"),
                                 QString::fromUtf8("表示モード"), QString::fromUtf8("凡例")},
                                900, 3600);
    chkOverLayLegend = Put<QCheckBox>(this, "chkOverLayLegend", "凡例を表示する", 120, 4560, 2000, 300);
    for (int i = 0; i < 2; ++i) {
        cmdOverLayDataItemMove[size_t(i)] = Put<QPushButton>(this, QString("cmdOverLayDataItemMove[%1]").arg(i),
                                                             i ? "↓" : "↑", 2200 + i * 560, 4560, 520);
        connect(cmdOverLayDataItemMove[size_t(i)], &QPushButton::clicked, this, [this, i] {
            const int b = Selected_Row(ListViewOverLay);
            // With no row chosen, or when the move is refused, list and selection stay untouched.
            if (b < 0 || !Move_OverLay_Item(d_.Attr, Set(), b, i == 0 ? -1 : 1)) return;
            Show_OverLay_List();
            // The refill dropped the selection, so it is put back on the moved entry: row 2 moved
            // up is selected again as row 1, and repeated presses carry the same entry along.
            Select_Row(ListViewOverLay, b + (i == 0 ? -1 : 1));
        });
    }
    cmdErase = Put<QPushButton>(this, "cmdErase", "消去", 3360 + Extra, 4560, 900);
    Command1 = Put<QPushButton>(this, "Command1", "全て消去", 4300 + Extra, 4560, 1040);
    cmdModeHelp = Put<QPushButton>(this, "cmdModeHelp[5]", "ヘルプ", 5400, 120, 660);
    connect(cmdModeHelp, &QPushButton::clicked, this, [this] { Show_Help(window(), Mode_Help_Topic(5)); });

    connect(cboOverLayDataSet, &QComboBox::activated, this, [this](int) { cboOverLayDataSet_Click(); });
    // textEdited comes only from the user's typing, so the setText() in cboOverLayDataSet_Click()
    // does not run this. The caption in the set list is made anew with each edit because it may
    // depend on the title.
    connect(txtOverLayTitle, &QLineEdit::textEdited, this, [this](const QString& t) {
        d_.Attr.OverLay_Sets[static_cast<size_t>(Set())].Title = t.toStdString();
        cboOverLayDataSet->setItemText(Set(), Qs(OverLay_Set_Caption(d_.Attr, Set())));
    });
    connect(chkAlwaysOver, &QCheckBox::clicked, this, [this](bool on) { Set_Always_OverLay(d_.Attr, Set(), on); });
    // The legend box follows the entry chosen, by a click, the keys or a
    // drag: whichever of the current entry and the selection moves last.
    const auto follow = [this] { ListViewOverLay_ItemClick(Selected_Row(ListViewOverLay)); };
    connect(ListViewOverLay, &QTreeWidget::itemSelectionChanged, this, follow);
    connect(ListViewOverLay, &QTreeWidget::currentItemChanged, this, follow);
    connect(chkOverLayLegend, &QCheckBox::clicked, this, [this](bool on) {
        const int r = Selected_Row(ListViewOverLay);
        if (legend_off_ || r < 0) return;
        const OverLay_Set& s = d_.Attr.OverLay_Sets[static_cast<size_t>(Set())];
        // The sets share one stack, and a set's entries are the run of Num entries beginning at
        // First. With First = 4, row 2 of the list is stack entry 6.
        d_.Attr.OverLay_Stack[static_cast<size_t>(s.First + r)].Legend = on;
        // Only the legend column (index 3) is rewritten; a full refill would lose the chosen row.
        ListViewOverLay->topLevelItem(r)->setText(3, QString::fromUtf8(on ? "表示" : "非表示"));
    });
    connect(cmdAddOverLayDataSet, &QPushButton::clicked, this, [this] {
        Add_OverLay_Set(d_.Attr);
        Set_OverLay_Data();
    });
    connect(cmdEraseOverLayDataSet, &QPushButton::clicked, this, [this] {
        // A refused deletion changes nothing on the page, so it ends with the message and without
        // a refill.
        if (!Delete_OverLay_Set(d_.Attr, Set())) {
            Show_MsgBox("これ以上重ね合わせデータセットは削除できません。", 1);
            return;
        }
        Set_OverLay_Data();
    });
    connect(cmdErase, &QPushButton::clicked, this, [this] {
        const int r = Selected_Row(ListViewOverLay);
        if (r < 0) {
            Show_MsgBox("項目が選択してありません。", 1);
            return;
        }
        // The refill below runs after either answer, so a No also leaves the list without a
        // selected row.
        if (Yes_No("選択した重ね合わせ項目をクリアします。")) Delete_OverLay_Items(d_.Attr, Set(), r, 1);
        Set_OverLay_Data();
    });
    connect(Command1, &QPushButton::clicked, this, [this] {
        if (!Yes_No("現在のデータセットの重ね合わせ項目を全てクリアします。")) return;
        // Start 0 with the set's whole Num empties the set but keeps the set itself and its title
        // in the list.
        Delete_OverLay_Items(d_.Attr, Set(), 0, d_.Attr.OverLay_Sets[static_cast<size_t>(Set())].Num);
        Set_OverLay_Data();
    });
}

int32_t OverLay_Panel::Set() const { return d_.Attr.Data_Info.Current_OverLay_Set; }

// Needed after any change to the number of sets or to the current one, since it rebuilds the
// captions and then the rest of the page.
void OverLay_Panel::Set_OverLay_Data() {
    cboOverLayDataSet->clear();
    for (int32_t s = 0; s < d_.Attr.Data_Info.OverLay_Set_Num; ++s)
        cboOverLayDataSet->addItem(Qs(OverLay_Set_Caption(d_.Attr, s)));
    cboOverLayDataSet->setCurrentIndex(Set());
    // Called directly because the combo box sends activated only for the user's choice, not for
    // setCurrentIndex().
    cboOverLayDataSet_Click();
}

void OverLay_Panel::cboOverLayDataSet_Click() {
    const int i = cboOverLayDataSet->currentIndex();
    // An empty combo box gives -1, which would otherwise become a huge index after the cast to
    // size_t.
    if (i < 0 || i >= d_.Attr.Data_Info.OverLay_Set_Num) return;
    // Stored before the list is filled, because Show_OverLay_List() and Show_OverLay_Legend() find
    // their set through Set().
    d_.Attr.Data_Info.Current_OverLay_Set = i;
    Show_OverLay_List();
    // The box shows the first entry's legend until a row is chosen. It comes after the refill,
    // whose selection signals could otherwise set the box again.
    Show_OverLay_Legend(0);
    const OverLay_Set& s = d_.Attr.OverLay_Sets[static_cast<size_t>(i)];
    txtOverLayTitle->setText(Qs(s.Title));
    chkAlwaysOver->setChecked(s.Always);
    // The owner may leave the callback unset, and calling an empty std::function throws.
    if (Update_Setting_Status) Update_Setting_Status();
}

void OverLay_Panel::Show_OverLay_List() {
    Fill_List(ListViewOverLay, d_.Attr.OverLay_Sets[static_cast<size_t>(Set())].Num,
              [this](int32_t e) { return OverLay_Entry_Texts(d_.Attr, Set(), e); });
}

// Takes a row of the list, not a stack index. Row -1, meaning no selection, is allowed and
// unchecks the box.
void OverLay_Panel::Show_OverLay_Legend(int row) {
    const OverLay_Set& s = d_.Attr.OverLay_Sets[static_cast<size_t>(Set())];
    // While this is set, the box's click handler writes nothing back to the entry.
    legend_off_ = true;
    // An empty set shows the box unchecked.
    chkOverLayLegend->setChecked(row >= 0 && row < s.Num &&
                                 d_.Attr.OverLay_Stack[static_cast<size_t>(s.First + row)].Legend);
    legend_off_ = false;
}

void OverLay_Panel::ListViewOverLay_ItemClick(int row) { Show_OverLay_Legend(row); }

// Runs the check, then the addition, which may ask through Yes_No. Already is answered with a
// message, Refused ends silently, and any other result refills the page and names the set.
void OverLay_Panel::cmdOverLay_Set_Click() {
    if (!Check_Display_For_Set(d_)) return;
    const Set_Result r = Add_OverLay_Display(d_.Attr, Yes_No);
    if (r == Set_Result::Already) {
        Show_MsgBox("このデータセットはすでに重ね合わせモードに設定してあります。", 1);
        return;
    }
    if (r == Set_Result::Refused) return;
    Set_OverLay_Data();
    const OverLay_Set& s = d_.Attr.OverLay_Sets[static_cast<size_t>(Set())];
    // An untitled set is named by its number counted from 1: index 0 gives "1重ね合わせデータセット".
    const std::string title = s.Title.empty() ? std::to_string(Set() + 1) + "重ね合わせデータセット" : s.Title;
    Show_MsgBox("「" + title + "」にセットしました。", 0);
}

// ---- series sets ----------------------------------------------------------------------------------

Series_Panel::Series_Panel(Main_Data& main_data, QWidget* parent) : QWidget(parent), d_(main_data) {
    setObjectName("Series_Panel");
    cboSeriesDataSet = Put<QComboBox>(this, "cboSeriesDataSet", nullptr, 120, 120, 1560);
    cmdAddSeriesDataSet = Put<QPushButton>(this, "cmdAddSeriesDataSet", "データセット追加", 1720, 120, 1560);
    cmdEraseSeriesDataSet = Put<QPushButton>(this, "cmdEraseSeriesDataSet", "現在のデータセット削除", 3320, 120, 2020);
    Put<QLabel>(this, "", "タイトル", 120, 540, 900, 255);
    txtSeriesTitle = Put<QLineEdit>(this, "txtSeriesTitle", nullptr, 1020, 510, 4320 + Extra, 300);
    ListViewSeries = List_View(this, "ListViewSeries",
                               {QString::fromUtf8("番号"), QString::fromUtf8("レイヤ"), QString::fromUtf8("表示モード"),
                                QString::fromUtf8("データ項目")},
                               900, 3600);
    for (int i = 0; i < 2; ++i) {
        cmdArrow[size_t(i)] =
            Put<QPushButton>(this, QString("cmdArrow[%1]").arg(i), i ? "↓" : "↑", 120 + i * 560, 4560, 520);
        connect(cmdArrow[size_t(i)], &QPushButton::clicked, this, [this, i] {
            const int a = Selected_Row(ListViewSeries);
            // Unlike the overlay page's arrows, these tell the user when no row is chosen.
            if (a < 0) {
                Show_MsgBox("項目が選択してありません。", 1);
                return;
            }
            // At least 1 here, since a row is selected, so the remainder below never divides by
            // zero.
            const int32_t n = d_.Attr.Series_Sets[static_cast<size_t>(Set())].Num;
            Move_Series_Item(d_.Attr, Set(), a, i == 0 ? -1 : 1);
            Set_Series_Data();
            // The selection wraps at both ends. With n = 3, row 0 moved up gives (0 - 1 + 3) % 3 =
            // 2, and row 2 moved down gives (2 + 1 + 3) % 3 = 0. Adding n matters because % keeps
            // the sign of a negative left side.
            Select_Row(ListViewSeries, (a + (i == 0 ? -1 : 1) + n) % n);
        });
    }
    cmdEraseOneSeries = Put<QPushButton>(this, "cmdEraseOneSeries", "消去", 3360 + Extra, 4560, 900);
    cmdEraseAllSeries = Put<QPushButton>(this, "cmdEraseAllSeries", "全て消去", 4300 + Extra, 4560, 1040);
    cmdModeHelp = Put<QPushButton>(this, "cmdModeHelp[4]", "ヘルプ", 5400, 120, 660);
    connect(cmdModeHelp, &QPushButton::clicked, this, [this] { Show_Help(window(), Mode_Help_Topic(4)); });

    connect(cboSeriesDataSet, &QComboBox::activated, this, [this](int) { cboSeriesDataSet_Click(); });
    connect(txtSeriesTitle, &QLineEdit::textEdited, this, [this](const QString& t) {
        d_.Attr.Series_Sets[static_cast<size_t>(Set())].Title = t.toStdString();
        cboSeriesDataSet->setItemText(Set(), Qs(Series_Set_Caption(d_.Attr, Set())));
    });
    connect(cmdAddSeriesDataSet, &QPushButton::clicked, this, [this] {
        Add_Series_Set(d_.Attr);
        Set_Series_Data();
    });
    connect(cmdEraseSeriesDataSet, &QPushButton::clicked, this, [this] {
        if (!Delete_Series_Set(d_.Attr, Set())) {
            Show_MsgBox("これ以上連続表示データセットは削除できません。", 1);
            return;
        }
        Set_Series_Data();
    });
    connect(cmdEraseOneSeries, &QPushButton::clicked, this, [this] {
        const int r = Selected_Row(ListViewSeries);
        if (r < 0) {
            Show_MsgBox("項目が選択してありません。", 1);
            return;
        }
        // As on the overlay page, a No deletes nothing but the list is still refilled.
        if (Yes_No("選択した項目をクリアします。")) Delete_Series_Items(d_.Attr, Set(), r, 1);
        Set_Series_Data();
    });
    connect(cmdEraseAllSeries, &QPushButton::clicked, this, [this] {
        if (!Yes_No("現在のデータセットの項目を全てクリアします。")) return;
        Delete_Series_Items(d_.Attr, Set(), 0, d_.Attr.Series_Sets[static_cast<size_t>(Set())].Num);
        Set_Series_Data();
    });
}

int32_t Series_Panel::Set() const { return d_.Attr.Data_Info.Current_Series_Set; }

// Same order as Set_OverLay_Data(): captions, current index, then the click handler by hand to
// fill the rest.
void Series_Panel::Set_Series_Data() {
    cboSeriesDataSet->clear();
    for (int32_t s = 0; s < d_.Attr.Data_Info.Series_Set_Num; ++s)
        cboSeriesDataSet->addItem(Qs(Series_Set_Caption(d_.Attr, s)));
    cboSeriesDataSet->setCurrentIndex(Set());
    cboSeriesDataSet_Click();
}

void Series_Panel::cboSeriesDataSet_Click() {
    const int i = cboSeriesDataSet->currentIndex();
    if (i < 0 || i >= d_.Attr.Data_Info.Series_Set_Num) return;
    // Later edits of the title, moves and deletions act on this index through Set(), so it must
    // follow the combo box.
    d_.Attr.Data_Info.Current_Series_Set = i;
    Fill_List(ListViewSeries, d_.Attr.Series_Sets[static_cast<size_t>(i)].Num,
              [this, i](int32_t e) { return Series_Entry_Texts(d_.Attr, i, e); });
    txtSeriesTitle->setText(Qs(d_.Attr.Series_Sets[static_cast<size_t>(i)].Title));
    if (Update_Setting_Status) Update_Setting_Status();
}

// Past the check there is no question and no refusal: the display is appended to the current set,
// the page refilled and the set named in the message.
void Series_Panel::cmdSeriesSet_Click() {
    if (!Check_Display_For_Set(d_)) return;
    Append_Current_Display(d_.Attr, Set());
    Set_Series_Data();
    const Series_Set& s = d_.Attr.Series_Sets[static_cast<size_t>(Set())];
    const std::string title = s.Title.empty() ? std::to_string(Set() + 1) + "連続表示データセット" : s.Title;
    Show_MsgBox("「" + title + "」にセットしました。", 0);
}
