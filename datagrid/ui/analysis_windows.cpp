/*
 * Builds four analysis dialogs (buffers, distances, cross tables and the combining of layers) and
 * the progress row that the first two use. Each constructor places the controls, fills the lists
 * from the host's attribute data and connects the signals. Run turns the controls into a settings
 * struct, has it checked and passes it to the calculation; a refusal is shown and leaves the
 * dialog open. Results go to the clipboard, into new data items or into a new layer, and the
 * host's callbacks are told of additions. The long runs yield to the event loop, so their dialogs
 * switch controls off meanwhile.
 */
#include "datagrid/ui/analysis_windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "attrdata/accessors.h"
#include "attrdata/layer_names.h"
#include "attrdata/layer_rows.h"
#include "attrdata/search_condition.h"
#include "attrdata/ui/pickers.h"
#include "common/numbers.h"
#include "common/text_split.h"
#include "common/ui/clipboard_text.h"
#include "common/ui/desktop_open.h"
#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"
#include "common/ui/message_window.h"
#include "common/ui/placement.h"
#include "common/ui/wait_cursor.h"
#include "datagrid/analysis.h"
#include "draw/accessory_defaults.h"
#include "editordialogs/ui/object_dialogs.h"
#include "mapdata/dates.h"
#include "mapdata/ui/time_dialogs.h"

// ---- the progress row ---------------------------------------------------------------

Analysis_Progress_Row::Analysis_Progress_Row(QWidget* parent, double left, double top, double width) : QWidget(parent) {
    setObjectName("ProgressLabel");
    Place_Twips(this, left, top, width, 330);
    caption_ = Put<QLabel>(this, "", "", 0, 0, 900, 330);
    // The caption takes 900 on the left and the button 1000 on the right, which leaves a gap of
    // 100: at a width of 6600 the bar ends at 5500 and the button starts at 5600.
    bar_ = Put<QProgressBar>(this, "", nullptr, 900, 0, width - 2000, 330);
    stop_ = Put_Button(this, "cmdStop", "中止", width - 1000, 0, 1000, 330);
    // The click only sets a flag; the calculation learns of it from the result of its next Step.
    QObject::connect(stop_, &QPushButton::clicked, this, [this] { stopped_ = true; });
    hide();
}

// Clears an earlier stop, so the row can serve several runs. Call it before the first Step, which
// depends on the scale set here.
void Analysis_Progress_Row::Start(const std::string& caption, int64_t maximum) {
    stopped_ = false;
    // QProgressBar counts in int, so a maximum above 1,000,000 is scaled down to that. For
    // 5,000,000 the scale is 5, and a Step of 2,500,000 shows as 500,000.
    scale_ = maximum > 1000000 ? double(maximum) / 1000000 : 1;
    caption_->setText(Qs(caption));
    bar_->setRange(0, int(double(maximum) / scale_));
    bar_->setValue(0);
    show();
    // Lets the row be painted before the calculation occupies the thread.
    QApplication::processEvents();
}

// Takes the value in the units given to Start and returns false once a stop was asked for, and
// from then on until the next Start. The calculation has to call it regularly, since a click on
// the stop button is only delivered while events are processed here.
bool Analysis_Progress_Row::Step(int64_t value) {
    bar_->setValue(int(double(value) / scale_));
    // Runs before the flag is read, so a stop made by the hook counts for this same step.
    if (Stop_Hook) Stop_Hook(*this);
    QApplication::processEvents();
    return !stopped_;
}

void Analysis_Progress_Row::Finish() { hide(); }

namespace {

// The buttons and other controls of a dialog stay off while a run yields.
struct Busy_Scope {
    std::vector<QWidget*> off;
    Wait_Cursor cursor;
    Busy_Scope(std::initializer_list<QWidget*> w) : off(w) {
        for (QWidget* c : off) c->setEnabled(false);
    }
    // Turns the controls on whatever their state was before, so list only controls that are
    // enabled when the run starts. It also runs on an early return, and the wait cursor goes with
    // the object.
    ~Busy_Scope() {
        for (QWidget* c : off) c->setEnabled(true);
    }
};

void Put_OK_Cancel_Help(QDialog* d, QPushButton*& ok, QPushButton*& cancel, QPushButton*& help, const char* ok_name,
                        const char* cancel_name, const char* help_name, const char* ok_caption,
                        const char* cancel_caption, double top, int32_t topic) {
    // The three pointers are the dialog's own members, filled in through the references. Only the
    // help button is connected here; the caller connects the other two.
    ok = Put_Button(d, ok_name, ok_caption, 300, top, 1300, 400);
    cancel = Put_Button(d, cancel_name, cancel_caption, 1750, top, 1300, 400);
    help = Put_Button(d, help_name, "ヘルプ", 3200, top, 1300, 400);
    ok->setDefault(true);
    QObject::connect(help, &QPushButton::clicked, d, [d, topic] { Show_Help(d, topic); });
}

// Returns -1 when none is checked. The callers use the index directly as the number of the method
// or kind, so the order of the buttons carries meaning.
int32_t Option_Index(QRadioButton* const* opts, int n) {
    for (int i = 0; i < n; ++i)
        if (opts[i]->isChecked()) return i;
    return -1;
}

void Put_Clipboard(const std::string& text) {
    QApplication::clipboard()->clear();
    QApplication::clipboard()->setText(Qs(text));
}

// The end of a finished run: the clipboard table, the new items, the
// closing message.
void Deliver(const Analysis_Host& host, int32_t layer, bool clip, const std::string& clip_text,
             const std::vector<Analysis_Item>& items, const char* done) {
    if (clip) Put_Clipboard(clip_text);
    // The items are added first and the host told afterwards, so that its callback finds them in
    // the data. The closing message waits for the user and therefore comes last.
    if (!items.empty()) {
        Add_Analysis_Items(*host.Attr, host.Env, layer, items);
        if (host.Items_Added) host.Items_Added(layer);
    }
    Show_MsgBox(done, 0);
}

// The number before the ":" of a list text, less 1 (-1 for a "*" entry).
int32_t Item_Of(const QString& text) {
    // "3:..." gives item 2. Without a colon indexOf returns -1 and left(-1) the whole text, so a
    // text that is no number ends up as -1.
    const int colon = text.indexOf(':');
    bool ok = false;
    const int n = text.left(colon).toInt(&ok);
    return ok ? n - 1 : -1;
}

}  // namespace

// ---- buffers ------------------------------------------------------------------------------

frmBuffer::frmBuffer(Analysis_Host host, QWidget* parent) : QDialog(parent), host_(std::move(host)) {
    Set_Form(this, "frmBuffer", "バッファ", 6900, 6900);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    const Attribute_Data& ad = *host_.Attr;
    const int32_t L = ad.Data_Info.Current_Layer;
    auto* frame2 = Put<QGroupBox>(this, "Frame2", "対象レイヤと方法", 120, 100, 6600, 2700);
    FramLayer = Put<QGroupBox>(frame2, "FramLayer", "検索対象レイヤ", 120, 250, 6300, 700);
    cboHandledLayer = Put_Combo(FramLayer, "cboHandledLayer", false, {}, 120, 280, 6000, 330);
    cboHandledLayer->setToolTip("距離を測定する対象となるオブジェクトを含むレイヤを選択");
    // The position is the method number in Buffer_Settings: 0 by distance, 1 inside the area, 2
    // containing objects. Refresh and Run compare with these numbers.
    Put_Array<QRadioButton>(optBufferMode, frame2, "optBufferMode",
                            {"バッファ距離を設定して内部のオブジェクトを探索する", "面領域内部のオブジェクトを探索する",
                             "元レイヤのオブジェクトを含むオブジェクトを検索する"},
                            120, 1000, 6300, 330, 0, 360);
    frameByfferDistance = Put<QGroupBox>(frame2, "frameByfferDistance", "バッファ距離", 120, 2080, 3300, 580);
    txtBufferScale = Put<QLineEdit>(frameByfferDistance, "txtBufferScale", "0", 120, 220, 1800, 330);
    txtBufferScale->setProperty("tag", "suji");
    txtBufferScale->setToolTip("バッファ元オブジェクトからの領域距離を設定");
    lblScaleUnit = Put<QLabel>(frameByfferDistance, "lblScaleUnit", "km", 2000, 220, 1200, 330);
    auto* frame3 = Put<QGroupBox>(this, "Frame3", "出力項目", 120, 2900, 6600, 3200);
    chkObjectCount = Put<QCheckBox>(frame3, "chkObjectCount", "含まれるオブジェクト数のカウント", 120, 250, 6300, 330);
    chkObjectCount->setToolTip(
        "バッファ領域に含まれるオブジェクトの数を数えて、バッファ元のデータベースに属性データとして付け加える");
    chkClipOut = Put<QCheckBox>(frame3, "chkClipOut", "含まれるオブジェクト名をクリップボードに出力", 120, 600, 6300, 330);
    chkObjectData = Put<QCheckBox>(frame3, "chkObjectData", "含まれるオブジェクトの属性データ集計", 120, 950, 6300, 330);
    chkObjectData->setToolTip(
        "カウントされたオブジェクトの属性値を集計し、バッファ元のデータベースに属性データとして付け加える");
    Put<QLabel>(frame3, "Label2", "集計データ項目", 360, 1300, 3000, 300);
    lstRegistData = Put<QListWidget>(frame3, "lstRegistData", nullptr, 360, 1600, 4200, 1450);
    lstRegistData->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstRegistData->setToolTip("集計するデータ項目を選択");
    lstRegistData->setEnabled(false);
    // The position is passed on as the kind of aggregation: 0 average, 1 total, 2 standard
    // deviation.
    Put_Array<QRadioButton>(optRegistMode, frame3, "optRegistMode", {"平均値", "合計値", "標準偏差"}, 4700, 1600, 1700,
                            330, 0, 400);
    optRegistMode[0]->setChecked(true);
    Progress = new Analysis_Progress_Row(this, 120, 6150, 6600);
    Put_OK_Cancel_Help(this, Command4, Command3, Command5, "Command4", "Command3", "Command5", "OK", "ｷｬﾝｾﾙ", 6450, 252);

    const bool polygon = ad.Layers[size_t(L)].Shape == Layer_Area;
    // Only an area layer has an inside to search, so method 1 is offered, and preselected, for
    // that shape alone.
    optBufferMode[1]->setEnabled(polygon);
    optBufferMode[polygon ? 1 : 0]->setChecked(true);
    // With a single layer there is nothing to choose, but the hidden list still supplies the
    // target layer to Run.
    FramLayer->setVisible(ad.Data_Info.Layer_Num >= 2);
    Set_Layer_List(ad, cboHandledLayer);
    lblScaleUnit->setText(Qs(host_.Map->Current_Map_Info.Scale_Unit));
    // Fills the item list for the chosen layer. It stays connected after the constructor has
    // ended, so it captures this alone and fetches the data anew on each call.
    auto fill_items = [this] {
        const Attribute_Data& a = *host_.Attr;
        const int32_t chosen = cboHandledLayer->currentIndex();
        if (Is_Time_Series_Layer(a, chosen)) {
            Show_MsgBox(Time_Series_Layer_Refusal, 1);
            for (int32_t k = 0; k < a.Data_Info.Layer_Num; ++k)
                if (!Is_Time_Series_Layer(a, k)) {
                    cboHandledLayer->setCurrentIndex(k);  // refills the list
                    // The change of index has already run this function again for layer k; going
                    // on would refill the list with the refused layer's items.
                    return;
                }
        }
        Set_DataItem_List(a, chosen, lstRegistData, -1, -1, 0, 0, -1);
    };
    // Connected before the layer is chosen, so that choosing it fills the list. Qt sends no signal
    // when the index stays the same, which is why that case calls the function directly.
    connect(cboHandledLayer, &QComboBox::currentIndexChanged, this, fill_items);
    // Choosing the current layer fills the item list (and refuses a layer
    // made by time-series summing) once, as a click on the list does.
    if (cboHandledLayer->currentIndex() == L)
        fill_items();
    else
        cboHandledLayer->setCurrentIndex(L);
    connect(lstRegistData, &QListWidget::itemSelectionChanged, this, [this] { Unselect_Star_Items(lstRegistData); });
    for (QRadioButton* o : optBufferMode) connect(o, &QRadioButton::toggled, this, [this] { Refresh(); });
    connect(chkObjectData, &QCheckBox::toggled, this, [this] { Refresh(); });
    // Shows the distance as it is understood. Run converts the text in the same way, so the figure
    // on display and the one used agree.
    connect(txtBufferScale, &QLineEdit::editingFinished, this, [this] {
        txtBufferScale->setText(Qs(General_Number_Text(Parse_Data_Number(To_Hankaku_Number(Ss(txtBufferScale->text()))))));
    });
    connect(Command4, &QPushButton::clicked, this, [this] {
        if (Run()) accept();
    });
    connect(Command3, &QPushButton::clicked, this, &QDialog::reject);
    // The options were preset before their signals were connected, so the dependent controls have
    // to be brought into line once by hand.
    Refresh();
    Form_Center(this);  // opens centred on the screen
}

frmBuffer::~frmBuffer() = default;

// Derives what is shown and enabled from the method and the aggregation box. It changes no choice,
// so it may run repeatedly, as it does when one option goes off and another on.
void frmBuffer::Refresh() {
    const int32_t method = Option_Index(optBufferMode, 3);
    frameByfferDistance->setVisible(method == 0);
    // Method 2 disables the count and the clipboard output but leaves their check marks; that is
    // why Run asks for both checked and enabled.
    chkObjectCount->setEnabled(method != 2);
    chkClipOut->setEnabled(method != 2);
    const bool aggregate = chkObjectData->isChecked();
    lstRegistData->setEnabled(aggregate);
    for (QRadioButton* o : optRegistMode) o->setEnabled(aggregate && method != 2);
}

// Returns true only when the results were delivered, and the dialog closes on that. False means
// bad input or a run that did not complete, and the dialog stays open.
bool frmBuffer::Run() {
    const Attribute_Data& ad = *host_.Attr;
    Buffer_Settings s;
    s.Source_Layer = ad.Data_Info.Current_Layer;
    // An empty choice has index -1 and is taken as layer 0.
    s.Target_Layer = std::max(0, cboHandledLayer->currentIndex());
    s.Method = Option_Index(optBufferMode, 3);
    s.Distance = float(Parse_Data_Number(To_Hankaku_Number(Ss(txtBufferScale->text()))));
    s.Count = chkObjectCount->isChecked() && chkObjectCount->isEnabled();
    s.Clipboard = chkClipOut->isChecked() && chkClipOut->isEnabled();
    s.Aggregate = chkObjectData->isChecked();
    s.Kind = Option_Index(optRegistMode, 3);
    // The row number is passed on as the item number, so the list must keep a row for each item,
    // starred ones included. Starred rows are skipped here as well.
    for (int i = 0; i < lstRegistData->count(); ++i)
        if (lstRegistData->item(i)->isSelected() && !lstRegistData->item(i)->text().startsWith('*')) s.Items.push_back(i);
    const std::string problems = Buffer_Input_Check(ad, s);
    if (!problems.empty()) {
        Show_MsgBox(problems, 1);
        return false;
    }
    Buffer_Result r;
    {
        // The block ends before the closing message, so that the buttons and the normal cursor are
        // back by then. If the calculation returns false, nothing is delivered.
        Busy_Scope busy{Command4, Command3, Command5};
        if (!Buffer_Aggregate(ad, *host_.Map, s, Progress, r)) return false;
    }
    Deliver(host_, s.Source_Layer, s.Clipboard, r.Clip_Text, r.Items, "バッファの集計が終了しました。");
    return true;
}

// ---- distances ------------------------------------------------------------------------------

frmGetDistance::frmGetDistance(Analysis_Host host, QWidget* parent) : QDialog(parent), host_(std::move(host)) {
    Set_Form(this, "frmGetDistance", "距離測定", 7800, 7600);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    const Attribute_Data& ad = *host_.Attr;
    const bool several = ad.Data_Info.Layer_Num >= 2;
    Put<QLabel>(this, "Label1", "距離取得元のオブジェクト", 120, 100, 4000, 300);
    ssTab = Put<QTabWidget>(this, "ssTab", nullptr, 120, 400, 7560, 3900);
    auto* p0 = new QWidget;
    auto* p1 = new QWidget;
    auto* p2 = new QWidget;
    ssTab->addTab(p0, "読込んだオブジェクト");
    ssTab->addTab(p1, "ダミーオブジェクト");
    ssTab->addTab(p2, "地図ファイル中のオブジェクト");
    // The list moves down below the layer frame when that is shown. Its height is 3300 less its
    // top, so it ends at 3300 in both layouts.
    const double list_top = several ? 800 : 100;
    // A layer page: the layer frame (with several layers), the list and its
    // two selection buttons.
    auto page = [&](QWidget* p, const char* frame, const char* combo, const char* list, const char* buttons,
                    QComboBox*& c, QListWidget*& l) {
        auto* f = Put<QGroupBox>(p, frame, "レイヤ", 100, 50, 6300, 700);
        c = Put_Combo(f, combo, false, {}, 120, 280, 6000, 330);
        // The frame is hidden with a single layer, but its combo box is still filled and read by
        // Run.
        f->setVisible(several);
        l = Put<QListWidget>(p, list, nullptr, 100, list_top, 4600, 3300 - list_top);
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // A local array is enough for the pointers, as the buttons themselves belong to the page.
        QPushButton* all[2];
        Put_Array<QPushButton>(all, p, buttons, {"全て選択", "クリア"}, 4850, list_top, 1500, 400, 0, 500);
        connect(all[0], &QPushButton::clicked, l, &QListWidget::selectAll);
        connect(all[1], &QPushButton::clicked, l, &QListWidget::clearSelection);
    };
    page(p0, "FramLayer", "cboLayer", "lstObject", "cmdGetALL", cboLayer, lstObject);
    page(p1, "framDummyLayer", "cboDummayLayer", "lstDummyObject", "cmdDummyGetALL", cboDummayLayer, lstDummyObject);
    lstMapObject = Put<QListWidget>(p2, "lstMapObject", nullptr, 100, 100, 3600, 3200);
    auto* f3 = Put<QGroupBox>(p2, "Frame3", nullptr, 3800, 50, 2600, 1500);
    txtObjectName = Put<QLineEdit>(f3, "txtObjectName", "", 100, 200, 2400, 330);
    // Index 1 adds the typed name and index 0 the names on the clipboard, although they are placed
    // the other way round. For deleting, 0 is the current row and 1 the whole list.
    cmdAdd[1] = Put_Button(f3, "cmdAdd[1]", "追加", 100, 600, 2400, 380);
    cmdAdd[0] = Put_Button(f3, "cmdAdd[0]", "クリップボードから追加", 100, 1030, 2400, 380);
    cmdDelete[0] = Put_Button(p2, "cmdDelete[0]", "削除", 3900, 1650, 2400, 380);
    cmdDelete[1] = Put_Button(p2, "cmdDelete[1]", "すべて削除", 3900, 2080, 2400, 380);
    // The names of the map's objects at the origins' date to the clipboard,
    // from where "クリップボードから追加" takes them.
    cmdObjCopyPanel = Put_Button(p2, "cmdObjCopyPanel", "オブジェクト名コピーパネル", 3900, 2600, 2400, 380);
    connect(cmdObjCopyPanel, &QPushButton::clicked, this,
            [this] { Show_Fixed_Date_Name_Copy(*host_.Map, host_.Rules, Origin_Date, this); });
    // The origins' date, on a time-space map only; the list gives it room.
    framTime = Put<QGroupBox>(p2, "framTime", "時期設定", 100, 2650, 3600, 650);
    cmdTimeSet = Put_Button(framTime, "cmdTimeSet", "設定", 120, 230, 900, 350);
    lblTimeSet = Put<QLabel>(framTime, "lblTimeSet", "未設定", 1150, 250, 2300, 330);
    const bool time_space = host_.Map->Current_Map_Info.Time_Mode;
    framTime->setVisible(time_space);
    // On a time-space map the list is shortened from 3200 to 2500, so that it ends at 2600, above
    // the date frame at 2650.
    if (time_space) Place_Twips(lstMapObject, 100, 100, 3600, 2500);
    connect(cmdTimeSet, &QPushButton::clicked, this, [this] {
        // The dialog works on a copy, so Origin_Date and its label change only when it is
        // confirmed with a different date. -1 means that no date has been set.
        int32_t date = Origin_Date;
        if (Set_Date_by_Dialog(date) && date != Origin_Date) {
            Origin_Date = date;
            lblTimeSet->setText(Qs(Get_Date_String(date)));
        }
    });
    auto* fg = Put<QGroupBox>(this, "framGetMode", "距離取得方法", 120, 4400, 7560, 1000);
    optGetMode[1] = Put<QRadioButton>(fg, "optGetMode[1]", "選択したオブジェクトそれぞれとの距離を取得", 120, 250, 6300, 330);
    optGetMode[0] = Put<QRadioButton>(fg, "optGetMode[0]", "選択したオブジェクトからの距離のうち、最も近い距離を取得", 120,
                                      600, 6300, 330);
    optGetMode[1]->setChecked(true);
    // The nearest distance makes sense from two origins on; Update_Nearest enables the option when
    // there are that many.
    optGetMode[0]->setEnabled(false);
    auto* f1 = Put<QGroupBox>(this, "Frame1", "出力先", 120, 5500, 7560, 650);
    optOutput[2] = Put<QRadioButton>(f1, "optOutput[2]", "データ項目に追加", 120, 250, 3000, 330);
    optOutput[0] = Put<QRadioButton>(f1, "optOutput[0]", "クリップボード", 3300, 250, 3000, 330);
    // There is no button at index 1. Loops over this array must allow for the null pointer.
    optOutput[1] = nullptr;
    optOutput[2]->setChecked(true);
    Progress = new Analysis_Progress_Row(this, 120, 6250, 7560);
    Put_OK_Cancel_Help(this, cmdOK, cmdCancel, cmdHelp, "cmdOK", "cmdCancel", "cmdHelp", "OK", "ｷｬﾝｾﾙ", 6750, 254);
    ssTab->setCurrentIndex(2);

    Set_Layer_List(ad, cboLayer);
    Set_Layer_List(ad, cboDummayLayer);
    // Refills the object list for the chosen layer. Row r is object r of the layer, and Run passes
    // the row number on as the origin.
    auto fill_objects = [this] {
        const Attribute_Data& a = *host_.Attr;
        lstObject->clear();
        const int32_t L = cboLayer->currentIndex();
        if (L < 0) return;
        const int32_t n = a.Layers[size_t(L)].Object_Num;
        // Up to 32768 objects are listed. Above that the list holds three lines of advice and is
        // disabled, which is how Run knows that its rows are not objects.
        if (n <= 32768) {
            for (int32_t r = 0; r < n; ++r) lstObject->addItem(Qs(Get_LayerObject_StoredName(a, r, L)));
            lstObject->setEnabled(true);
        } else {
            lstObject->addItems({"レイヤのオブジェクトが多すぎます。", "「地図ファイル中のオブジェクト」", "から選択してください｡ "});
            lstObject->setEnabled(false);
        }
        Update_Nearest();
    };
    connect(cboLayer, &QComboBox::currentIndexChanged, this, fill_objects);
    connect(cboDummayLayer, &QComboBox::currentIndexChanged, this, [this] { Fill_Dummies(); });
    cboLayer->setCurrentIndex(ad.Data_Info.Current_Layer);
    cboDummayLayer->setCurrentIndex(ad.Data_Info.Current_Layer);
    // Filled explicitly, because setting an index that is already current sends no signal. When
    // the signal did come, the second filling gives the same list, since both functions clear it
    // first.
    fill_objects();
    Fill_Dummies();
    for (QListWidget* l : {lstObject, lstDummyObject})
        connect(l, &QListWidget::itemSelectionChanged, this, [this] { Update_Nearest(); });
    connect(ssTab, &QTabWidget::currentChanged, this, [this] { Update_Nearest(); });
    connect(cmdAdd[0], &QPushButton::clicked, this, [this] {
        const std::optional<std::string> text = Clipboard_Text_Or_Say();
        if (!text) return;  // not read, or stopped at its code page: said already
        if (text->empty()) {
            MsgBox("クリップボードにデータがありません。", Box_Buttons::OK_Cancel);
            return;
        }
        std::vector<std::string> cells;
        Split_Text_Lines(*text, true, cells, 2);
        // Each cell that is not empty becomes one name. Whether the map knows it is found out in
        // Run, where the date is settled too.
        for (const std::string& cell : cells)
            if (!cell.empty()) lstMapObject->addItem(Qs(cell));
        Update_Nearest();
    });
    connect(cmdAdd[1], &QPushButton::clicked, this, [this] {
        std::string t = Ss(txtObjectName->text());
        // Takes one line end off the name; a text of nothing but that counts as empty.
        if (t.size() >= 2 && t.compare(t.size() - 2, 2, "\r\n") == 0) t.resize(t.size() - 2);
        if (t.empty()) {
            MsgBox("オブジェクト名が設定してありません。", Box_Buttons::OK_Cancel);
            return;
        }
        lstMapObject->addItem(Qs(t));
        txtObjectName->clear();
        Update_Nearest();
    });
    connect(cmdDelete[0], &QPushButton::clicked, this, [this] {
        // takeItem hands the item over to the caller, so it has to be deleted here. With no
        // current row the index is -1 and nothing is removed.
        if (lstMapObject->currentRow() >= 0) delete lstMapObject->takeItem(lstMapObject->currentRow());
        Update_Nearest();
    });
    connect(cmdDelete[1], &QPushButton::clicked, this, [this] {
        lstMapObject->clear();
        Update_Nearest();
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (Run()) accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    Form_Center(this);  // opens centred on the screen
}

frmGetDistance::~frmGetDistance() = default;

// Lists the layer's dummy objects, stopping at the smaller of their stated number and the size of
// the vector. Run uses the row as an index into the same vector, so the order must stay.
void frmGetDistance::Fill_Dummies() {
    lstDummyObject->clear();
    const int32_t L = cboDummayLayer->currentIndex();
    if (L < 0) return;
    const Layer_Data& ld = host_.Attr->Layers[size_t(L)];
    for (int32_t i = 0; i < ld.Dummy_Num && size_t(i) < ld.Dummy_Objects.size(); ++i)
        lstDummyObject->addItem(Qs(ld.Dummy_Objects[size_t(i)].Name));
}

// Counts the origins of the page in front: selected rows on the first two, all rows on the map
// page. With fewer than two the nearest option is disabled but can stay checked, which Run allows
// for.
void frmGetDistance::Update_Nearest() {
    int n = 0;
    switch (ssTab->currentIndex()) {
        case 0: n = int(lstObject->selectedItems().size()); break;
        case 1: n = int(lstDummyObject->selectedItems().size()); break;
        default: n = lstMapObject->count();
    }
    optGetMode[0]->setEnabled(n >= 2);
}

// Gathers the origins from the page in front, measures, and delivers. An origin's number means a
// row of the origin layer on page 0, and a map object on pages 1 and 2.
bool frmGetDistance::Run() {
    const Attribute_Data& ad = *host_.Attr;
    Distance_Settings s;
    s.Layer = ad.Data_Info.Current_Layer;
    s.Page = ssTab->currentIndex();
    s.Nearest = optGetMode[0]->isChecked();
    s.Clipboard = optOutput[0]->isChecked();
    const bool time_space = host_.Map->Current_Map_Info.Time_Mode;
    if (s.Page == 0) {
        s.Origin_Layer = cboLayer->currentIndex();
        // A disabled list holds advice instead of objects, so nothing is taken from it and the
        // empty selection is reported below.
        if (lstObject->isEnabled())
            for (int i = 0; i < lstObject->count(); ++i)
                if (lstObject->item(i)->isSelected()) s.Origins.push_back({i, Ss(lstObject->item(i)->text())});
    } else if (s.Page == 1) {
        const int32_t L = cboDummayLayer->currentIndex();
        const Layer_Data& ld = ad.Layers[size_t(L)];
        // The dummy objects are looked up at the date of their own layer, not at the one set on
        // the map page.
        s.Origin_Date = ld.Date;
        for (int i = 0; i < lstDummyObject->count(); ++i)
            if (lstDummyObject->item(i)->isSelected())
                s.Origins.push_back({ld.Dummy_Objects[size_t(i)].Object_Number, ld.Dummy_Objects[size_t(i)].Name});
    } else {
        // On a time-space map the names are looked up at a date, so one must be set before the
        // search; other maps use -1.
        if (time_space && Origin_Date == -1) {
            Show_MsgBox("時期を指定してください。", 1);
            return false;
        }
        if (lstMapObject->count() == 0) {
            Show_MsgBox("オブジェクトを指定してください。", 1);
            return false;
        }
        s.Origin_Date = time_space ? Origin_Date : -1;
        std::string missing;
        for (int i = 0; i < lstMapObject->count(); ++i) {
            const std::string name = Ss(lstMapObject->item(i)->text());
            // Without the host's lookup function each name counts as not found.
            const int32_t o = host_.Object_By_Name ? host_.Object_By_Name(name, s.Origin_Date) : -1;
            // Goes through the whole list before giving up, so that the unknown names are shown
            // together. A single one is enough to prevent the run.
            if (o < 0) missing += name + "\r\n";
            else s.Origins.push_back({o, name});
        }
        if (!missing.empty()) {
            Show_Message(missing, "以下のオブジェクトが見つかりません", false);
            return false;
        }
    }
    if (s.Origins.empty()) {
        Show_MsgBox("オブジェクトを選択してください。", 1);
        return false;
    }
    // The option may still be checked from a time when there were more origins; with one origin
    // each distance is taken as it is.
    if (s.Nearest && !optGetMode[0]->isEnabled()) s.Nearest = false;
    Distance_Result r;
    {
        // The tabs are switched off as well, so that the origins on show cannot be changed while
        // the run processes events.
        Busy_Scope busy{cmdOK, cmdCancel, cmdHelp, ssTab};
        if (!Measure_Distances(ad, *host_.Map, s, Progress, r)) return false;
    }
    Deliver(host_, s.Layer, s.Clipboard, r.Clip_Text, r.Items, "距離データを出力しました。");
    return true;
}

// ---- cross tables -----------------------------------------------------------------------------

frmCross::frmCross(Analysis_Host host, QWidget* parent) : QDialog(parent), host_(std::move(host)) {
    Set_Form(this, "frmCross", "クロス集計", 8400, 7000);
    const Attribute_Data& ad = *host_.Attr;
    const int32_t L = ad.Data_Info.Current_Layer;
    lstOrigin = Put<QListWidget>(this, "lstOrigin", nullptr, 120, 120, 3000, 3900);
    lstOrigin->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Index 0 is the vertical and 1 the horizontal direction, here and in Run; the second set of
    // controls sits 2000 lower.
    const char* heads[2] = {"縦方向", "横方向"};
    for (int i = 0; i < 2; ++i) {
        Put<QLabel>(this, "", heads[i], 3900, 120 + i * 2000, 2000, 300);
        lstTateYoko[i] = Put<QListWidget>(this, Indexed("lstTateYoko", i), nullptr, 3900, 420 + i * 2000, 4300, 1600);
        lstTateYoko[i]->setSelectionMode(QAbstractItemView::ExtendedSelection);
        cmdArrowRight[i] = Put_Button(this, Indexed("cmdArrowRight", i), "→", 3250, 600 + i * 2000, 550, 400);
        cmdArrowLeft[i] = Put_Button(this, Indexed("cmdArrowLeft", i), "←", 3250, 1100 + i * 2000, 550, 400);
        // The index is captured by value, as the loop variable is gone when the button is clicked.
        connect(cmdArrowRight[i], &QPushButton::clicked, this, [this, i] {
            for (int k = 0; k < lstOrigin->count(); ++k) {
                QListWidgetItem* it = lstOrigin->item(k);
                if (!it->isSelected() || it->text().startsWith('*')) continue;
                // The text starts with the item's number, so equal texts mean the same item, and
                // an item is entered once per direction. Run reads the number back from the text.
                if (lstTateYoko[i]->findItems(it->text(), Qt::MatchExactly).isEmpty()) lstTateYoko[i]->addItem(it->text());
            }
        });
        // Deleting a QListWidgetItem also takes it out of its list.
        connect(cmdArrowLeft[i], &QPushButton::clicked, this, [this, i] { qDeleteAll(lstTateYoko[i]->selectedItems()); });
    }
    auto* fz = Put<QGroupBox>(this, "", "３つめの次元のデータ項目", 120, 4100, 3900, 700);
    cboZData = Put_Combo(fz, "cboZData", false, {}, 120, 280, 3600, 330);
    auto* fo = Put<QGroupBox>(this, "", "集計項目", 120, 4900, 3900, 1600);
    // The position is the Add_Mode. Modes 2 and 3 need a kind of aggregation, and mode 3 an item
    // too; their frames share one place, and one is shown at a time.
    Put_Array<QRadioButton>(optObject, fo, "optObject",
                            {"含まれるオブジェクト数", "含まれるオブジェクト一覧", "横方向データ項目集計", "データ項目集計"},
                            120, 250, 3600, 330, 0, 330);
    framYokoData = Put<QGroupBox>(this, "framYokoData", "集計するデータ項目", 4200, 4100, 4000, 1700);
    Put_Array<QRadioButton>(optYokoData, framYokoData, "optYokoData", {"合計値", "平均値", "標準偏差", "オブジェクト数"},
                            120, 250, 3600, 330, 0, 330);
    optYokoData[0]->setChecked(true);
    FramData = Put<QGroupBox>(this, "FramData", "集計するデータ項目", 4200, 4100, 4000, 2400);
    cboData = Put_Combo(FramData, "cboData", false, {}, 120, 250, 3700, 330);
    Put_Array<QRadioButton>(optData, FramData, "optData", {"合計値", "平均値", "標準偏差", "オブジェクト数", "データの数値"},
                            120, 650, 3600, 330, 0, 330);
    optData[0]->setChecked(true);
    framYokoData->hide();
    FramData->hide();
    chkCondition = Put<QCheckBox>(this, "chkCondition", "属性検索の条件設定を使用する", 120, 6550, 4000, 330);
    chkCondition->setEnabled(Check_Layer_Condition(ad, L));
    Put_OK_Cancel_Help(this, cmdOK, cmdCancel, cmdHelp, "cmdOK", "cmdCancel", "cmdHelp", "集計", "終了", 6550, 260);
    // Moves the buttons to the right of the condition check box, which takes up 120 to 4120 twips
    // in the same row. move() counts in pixels.
    for (QPushButton* b : {cmdOK, cmdCancel, cmdHelp}) b->move(b->x() + 260, b->y());

    Set_DataItem_List(ad, L, lstOrigin, -1, -1, -1, 0, -1);
    Set_DataItem_List(ad, L, cboZData, -1, -1, -1, 0, -1);
    // The entry for no third item takes row 0, so the items start at row 1: row 3 is item 2. Run
    // subtracts the 1 again.
    cboZData->insertItem(0, "なし");
    cboZData->setCurrentIndex(0);
    Set_DataItem_List(ad, L, cboData, -1, -1, -1, 0, -1);
    if (cboData->count() > 0) cboData->setCurrentIndex(0);
    optObject[0]->setChecked(true);
    connect(lstOrigin, &QListWidget::itemSelectionChanged, this, [this] { Unselect_Star_Items(lstOrigin); });
    // activated comes from a choice by the user, not from an index set by the program.
    connect(cboZData, &QComboBox::activated, this, [this] { Check_Star_Combo(cboZData); });
    for (QRadioButton* o : optObject)
        connect(o, &QRadioButton::toggled, this, [this] {
            framYokoData->setVisible(optObject[2]->isChecked());
            FramData->setVisible(optObject[3]->isChecked());
        });
    // The aggregated item's type decides the kinds offered: for the item
    // chosen at the opening as for every later choice.
    const auto check_kind = [this](int index) {
        if (index < 0) return;
        const bool numeric = Get_Data_Kind(*host_.Attr, index, host_.Attr->Data_Info.Current_Layer) == 0;
        // The count is selected before the first three kinds are disabled, so that no disabled
        // kind stays checked. Coming back to a numeric item enables them but leaves the count
        // chosen.
        if (!numeric) optData[3]->setChecked(true);
        for (int i = 0; i < 3; ++i) optData[i]->setEnabled(numeric);
    };
    connect(cboData, &QComboBox::currentIndexChanged, this, check_kind);
    check_kind(cboData->currentIndex());
    // The dialog stays open after a table, so several can be made in a row; the returned text is
    // not needed here.
    connect(cmdOK, &QPushButton::clicked, this, [this] { Run(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Returns the table's text, or an empty string when the settings are refused.
std::string frmCross::Run() {
    const Attribute_Data& ad = *host_.Attr;
    Cross_Settings s;
    s.Layer = ad.Data_Info.Current_Layer;
    s.Add_Mode = Option_Index(optObject, 4);
    // An option is checked from the opening on, so the index is valid here.
    s.Mode_Caption = Ss(optObject[s.Add_Mode]->text());
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < lstTateYoko[k]->count(); ++i)
            if (const int32_t item = Item_Of(lstTateYoko[k]->item(i)->text()); item >= 0)
                (k == 0 ? s.Vertical : s.Horizontal).push_back(item);
    if (s.Add_Mode == 2) {
        s.Add_Data_Mode = Option_Index(optYokoData, 4);
        s.Kind_Caption = Ss(optYokoData[s.Add_Data_Mode]->text());
    } else if (s.Add_Mode == 3) {
        // This combo box has no extra first entry, so its row is the item number; -1 means an
        // empty list.
        s.Add_Data = cboData->currentIndex();
        s.Add_Data_Mode = Option_Index(optData, 5);
        s.Kind_Caption = Ss(optData[s.Add_Data_Mode]->text());
        if (s.Add_Data < 0) {
            Show_MsgBox("集計するデータ項目を選択してください。", 1);
            return "";
        }
    }
    s.Z_Item = cboZData->currentIndex() >= 1 ? cboZData->currentIndex() - 1 : -1;
    s.Condition = chkCondition->isEnabled() && chkCondition->isChecked();
    const std::string refusal = Check_Cross_Settings(ad, s);
    if (!refusal.empty()) {
        Show_MsgBox(refusal, 1);
        return "";
    }
    Wait_Cursor busy;
    const std::string text = Cross_Table_Text(ad, s);
    // The wait cursor ends before the table window opens, not at the end of the function.
    busy.End();
    Put_Clipboard(text);
    Show_Message_Grid("クロス集計", text, false);
    // The table stays in front to be read; the keys stay here, so that
    // Enter presses 集計 again.
    activateWindow();
    cmdOK->setFocus();
    return text;
}

// ---- combining layers ---------------------------------------------------------------------------

frmLayerObjectCombine::frmLayerObjectCombine(Analysis_Host host, QWidget* parent) : QDialog(parent), host_(std::move(host)) {
    Set_Form(this, "frmLayerObjectCombine", "レイヤ間オブジェクト集計", 6600, 6200);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    const Attribute_Data& ad = *host_.Attr;
    Put<QLabel>(this, "Label2", "オブジェクトを集計するレイヤ", 120, 100, 5000, 300);
    lstLayer = Put<QListWidget>(this, "lstLayer", nullptr, 120, 400, 6300, 2600);
    // Index 1 keeps objects found in only some of the layers and fills the gaps with missing
    // values; index 0 leaves them out. Run passes on whether 1 is checked.
    auto* f1 = Put<QGroupBox>(this, "Frame1", "レイヤ間で共通しないオブジェクトの処理", 120, 3100, 6300, 1100);
    optObject[1] = Put<QRadioButton>(f1, "optObject[1]", "新しいレイヤに入れ、存在しないレイヤのデータ項目は欠損値とする",
                                     120, 280, 6100, 330);
    optObject[0] = Put<QRadioButton>(f1, "optObject[0]", "新しいレイヤには入れない", 120, 650, 6100, 330);
    optObject[1]->setChecked(true);
    Put<QLabel>(this, "Label3", "新しいレイヤの名称", 120, 4350, 3000, 300);
    txtNewLayerName = Put<QLineEdit>(this, "txtNewLayerName", "", 120, 4650, 6300, 330);
    Put_OK_Cancel_Help(this, cmdOK, cmdCancel, cmdHelp, "cmdOK", "cmdCancel", "cmdHelp", "OK", "ｷｬﾝｾﾙ", 5300, 264);
    // Each layer gets a row, even one that cannot be checked, because Run takes the row number as
    // the layer number.
    for (int32_t i = 0; i < ad.Data_Info.Layer_Num; ++i) {
        const Layer_Data& ld = ad.Layers[size_t(i)];
        std::string text = Get_Layer_Shown_Name(ad, i);
        if (ld.Date != -1) text += "【" + Get_Date_String(ld.Date) + "】";
        const bool summed = Is_Time_Series_Layer(ad, i);
        if (summed) text += "*";
        auto* it = new QListWidgetItem(Qs(text), lstLayer);
        // A layer made by time-series summing cannot be checked.
        it->setFlags(summed ? (it->flags() & ~(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled))
                            : (it->flags() | Qt::ItemIsUserCheckable));
        // Qt draws the check box only once a check state has been set, so it is set for unchecked
        // rows too.
        it->setCheckState(Qt::Unchecked);
    }
    txtNewLayerName->setText(Qs(Get_New_Layer_Name(ad)));
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (Run()) accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    Form_Center(this);  // opens centred on the screen
}

// Returns true when the new layer has been made, and the dialog then closes. The checks on the
// choice and the name are left to Combine_Layers, whose text is shown when it refuses.
bool frmLayerObjectCombine::Run() {
    Combine_Settings s;
    for (int i = 0; i < lstLayer->count(); ++i)
        if (lstLayer->item(i)->checkState() == Qt::Checked) s.Layers.push_back(i);
    s.Union = optObject[1]->isChecked();
    s.Name = Ss(txtNewLayerName->text());
    Wait_Cursor busy;
    const std::string refusal = Combine_Layers(*host_.Attr, host_.Env, s);
    busy.End();
    if (!refusal.empty()) {
        Show_MsgBox(refusal, 1);
        return false;
    }
    // The new layer stands last, so its index is the increased layer count less 1: combining among
    // 3 layers gives index 3.
    const int32_t N = host_.Attr->Data_Info.Layer_Num - 1;
    if (host_.Layer_Added) host_.Layer_Added(N);
    Show_MsgBox("集計が終了しました。\r\n結果は" + s.Name + "に入っています。", 0);
    return true;
}
