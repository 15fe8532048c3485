/*
 * Builds the period and single-date dialogs from one shared row layout and runs them for the
 * caller. An opener fills the boxes, sets the tab order where needed and calls Run_Modal; the OK
 * button leads to OK_Click, which sends each row through Checked_Row and closes the form when
 * nothing is refused. The opener then reads the boxes a second time, so whatever OK fills in must
 * be written back to them. The caller's variables are assigned after acceptance, which is why
 * Cancel leaves them alone.
 */
#include "mapdata/ui/time_dialogs.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cmath>
#include <limits>

#include "common/numbers.h"
#include "common/ui/desktop_open.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"
#include "common/ui/placement.h"
#include "mapdata/dates.h"

namespace {

QComboBox* Combo(QWidget* parent, const QString& name, int first, int last, double left, double top) {
    auto* c = Put<QComboBox>(parent, name, nullptr, left, top, 660, 330);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    for (int v = first; v <= last; ++v) c->addItem(QString::number(v));
    // Adding the first item to an empty combo makes it current. Without this reset an untouched
    // month box would read 1, not blank.
    c->setCurrentIndex(-1);
    c->setEditText(QString());
    return c;
}

int32_t Combo_Number(const QComboBox* c) {
    const double v = Lenient_Number_Value(c->currentText().toStdString());
    // Written as a negated comparison so that NaN is caught too; it then fails v > 0 and gives 0.
    // A number too large, such as 3000000000, becomes 2147483647, and one too far below zero
    // becomes 0, so the cast below stays in range.
    if (!(std::fabs(v) < 2147483647.0)) return v > 0 ? std::numeric_limits<int32_t>::max() : 0;
    return int32_t(std::nearbyint(v));
}

// Changes the edit text and not the selected item; Combo_Number reads that same text, so the two
// stay in step.
void Set_Combo(QComboBox* c, int32_t value, bool empty_when_zero) {
    c->setEditText(empty_when_zero && value == 0 ? QString() : QString::number(value));
}

}  // namespace

// The control arrays hold two entries, so rows must be 1 or 2. Positions are in twips: two rows
// give a height of 120 + 1680 + 600 = 2400, one row gives 1560.
Time_Set_Form::Time_Set_Form(int rows, const char* caption, int32_t help_topic, QWidget* parent)
    : QDialog(parent), rows_(rows) {
    setWindowTitle(QString::fromUtf8(caption));
    const double row_height = 840;
    Size_Twips(this, 6060, 120 + rows * row_height + 600);
    setFixedSize(size());
    const char* frame_caption[2] = {"開始時期", "終了時期"};
    for (int i = 0; i < rows; ++i) {
        QGroupBox* f = Frame1[i] =
            Put<QGroupBox>(this, Indexed("Frame1", i), frame_caption[i], 120, 120 + i * row_height, 5820, 735);
        txtYear[i] = Put<QLineEdit>(f, Indexed("txtYear", i), nullptr, 120, 300, 720, 330);
        txtYear[i]->setAlignment(Qt::AlignRight);
        txtYear[i]->installEventFilter(this);
        Label2[3 * i] = Put<QLabel>(f, Indexed("Label2", 3 * i), "年", 870, 330, 240, 270);
        cboMonth[i] = Combo(f, Indexed("cboMonth", i), 1, 12, 1110, 300);
        Label2[3 * i + 1] = Put<QLabel>(f, Indexed("Label2", 3 * i + 1), "月", 1800, 330, 240, 270);
        cboDay[i] = Combo(f, Indexed("cboDay", i), 1, 31, 2040, 300);
        Label2[3 * i + 2] = Put<QLabel>(f, Indexed("Label2", 3 * i + 2), "日", 2730, 330, 240, 270);
        Set_Combo_ListCount(cboMonth[i], 12);
        Set_Combo_ListCount(cboDay[i], 16);
        // In the one-row form these pointers stay null, which is why Read_Time, Show_Time and the
        // tab chain test them.
        if (rows == 2) {
            cboHour[i] = Combo(f, Indexed("cboHour", i), 0, 23, 2970, 300);
            lblHourMinute[i] = Put<QLabel>(f, Indexed("lblHourMinute", i), "時", 3660, 330, 240, 270);
            cboMinute[i] = Combo(f, Indexed("cboMinute", i), 0, 59, 3900, 300);
            lblHourMinute[i + 2] = Put<QLabel>(f, Indexed("lblHourMinute", i + 2), "分", 4590, 330, 240, 270);
        }
        // Without hour and minute boxes the button moves left into their place: 4620 - 1500 =
        // 3120.
        cmdClear[i] = Put_Button(f, Indexed("cmdClear", i), "設定解除", 4620 + (rows == 2 ? 0 : -1500), 270, 1095, 375);
        // The index is captured by value, since the loop variable is gone by the time of a click.
        // Year -1 with blank month and day is how an unset date looks in the boxes.
        connect(cmdClear[i], &QPushButton::clicked, this, [this, i] {
            txtYear[i]->setText("-1");
            cboMonth[i]->setEditText(QString());
            cboDay[i]->setEditText(QString());
        });
    }
    const double top = 120 + rows * row_height + 60;
    cmdOK = Put_Button(this, "cmdOK", "OK", 2460, top, 1095, 375);
    cmdCancel = Put_Button(this, "cmdCancel", "ｷｬﾝｾﾙ", 3660, top, 1095, 375);
    cmdHelp = Put_Button(this, "cmdHelp", "ヘルプ", 4860, top, 1095, 375);
    cmdOK->setDefault(true);
    // The lambda puts the virtual call off until a click, when the derived form is complete;
    // called directly in this constructor, OK_Click would not reach it.
    connect(cmdOK, &QPushButton::clicked, this, [this] { OK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { done(Rejected); });
    connect(cmdHelp, &QPushButton::clicked, this, [this, help_topic] { Show_Help(this, help_topic); });
    // Tab goes year, month, day (hour, minute) of the start row, then of the
    // end row, then OK.
    QWidget* previous = nullptr;
    // Links each control to the one before it and passes over null pointers, so the one-row form
    // goes straight from the day to OK.
    auto next = [&previous](QWidget* w) {
        if (!w) return;
        if (previous) setTabOrder(previous, w);
        previous = w;
    };
    for (int i = 0; i < rows; ++i) {
        next(txtYear[i]);
        next(cboMonth[i]);
        next(cboDay[i]);
        next(cboHour[i]);
        next(cboMinute[i]);
    }
    next(cmdOK);
}

bool Time_Set_Form::Read_Row(int row, int32_t& year, int32_t& month, int32_t& day) const {
    const double y = std::nearbyint(Lenient_Number_Value(txtYear[row]->text().toStdString()));
    month = Combo_Number(cboMonth[row]);
    day = Combo_Number(cboDay[row]);
    // The range is tested while the year is still a double, because casting a value outside it is
    // undefined; NaN fails the test as well. On false the year is left untouched, but month and
    // day are already set.
    if (!(y >= std::numeric_limits<int32_t>::min() && y <= std::numeric_limits<int32_t>::max())) return false;
    year = int32_t(y);
    return true;
}

void Time_Set_Form::Read_Time(int row, int32_t& hour, int32_t& minute) const {
    hour = cboHour[row] ? Combo_Number(cboHour[row]) : 0;
    minute = cboMinute[row] ? Combo_Number(cboMinute[row]) : 0;
}

void Time_Set_Form::Write_Row(int row, int32_t date) {
    int32_t y = 0, m = 0, d = 0;
    Split_Date(date, y, m, d);
    txtYear[row]->setText(QString::number(y));
    Set_Combo(cboMonth[row], m, true);
    Set_Combo(cboDay[row], d, true);
}

void Time_Set_Form::Show_Time(bool on) {
    for (int i = 0; i < rows_; ++i) {
        if (cboHour[i]) cboHour[i]->setVisible(on), cboMinute[i]->setVisible(on);
        if (lblHourMinute[i]) lblHourMinute[i]->setVisible(on), lblHourMinute[i + 2]->setVisible(on);
    }
}

// Turns a row into a packed date in three steps: read the boxes, fill in blanks if asked, then
// check. The order matters, as the check has to see the filled-in day. The date is assigned on
// success alone.
bool Time_Set_Form::Checked_Row(int row, bool fill_in, int32_t& date) {
    int32_t y = 0, m = 0, d = 0;
    if (!Read_Row(row, y, m, d)) {
        // Quotes the text of the box, since the number itself does not fit the integer.
        Show_MsgBox(txtYear[row]->text().trimmed().toStdString() + "年では大きすぎます。", 1);
        return false;
    }
    // Fills in when the day is blank and the year is not the unset -1. The start row takes the
    // earliest day and the end row the latest: 2005 alone ends on 31 December, 2005 with month 2
    // on the 28th. A typed day with a blank month goes to the check as it is.
    if (fill_in && d == 0 && y != -1) {
        if (m == 0) {
            m = row == 0 ? 1 : 12;
            d = row == 0 ? 1 : 31;
        } else {
            d = row == 0 ? 1 : Get_Month_Days(y, m);
        }
        // The opener reads the boxes again after the dialog closes, so without this it would get
        // the blanks back as 0.
        Set_Combo(cboMonth[row], m, false);
        Set_Combo(cboDay[row], d, false);
    }
    std::string message;
    if (!Check_Date(y, m, d, &message)) {
        Show_MsgBox(message, 1);
        return false;
    }
    date = Make_Date(y, m, d);
    return true;
}

void Time_Set_Form::showEvent(QShowEvent* e) {
    Form_Position_at_Cursor(this, 0);
    QDialog::showEvent(e);
}

void Time_Set_Form::closeEvent(QCloseEvent* e) {
    // The close box is turned into a press of Cancel, whose done(Rejected) ends the dialog, so
    // there is one way out without a result.
    e->ignore();
    cmdCancel->click();
}

// QDialog calls this for Escape. The Cancel button must go on using done and not reject, or the
// two would call each other without end.
void Time_Set_Form::reject() { cmdCancel->click(); }

bool Time_Set_Form::eventFilter(QObject* watched, QEvent* event) {
    // The selection waits for the next turn of the event loop, because a mouse press that brings
    // the focus also places the cursor and would undo it. The event is still passed on.
    if (event->type() == QEvent::FocusIn)
        for (int i = 0; i < rows_; ++i)
            if (watched == txtYear[i]) QTimer::singleShot(0, txtYear[i], &QLineEdit::selectAll);
    return QDialog::eventFilter(watched, event);
}

frmTimeSet::frmTimeSet(QWidget* parent) : Time_Set_Form(2, "期間設定", 122, parent) { setObjectName("frmTimeSet"); }

void frmTimeSet::OK_Click() {
    int32_t date[2] = {-1, -1};
    // Stops at the first refused row, so one press of OK shows one message.
    for (int i = 0; i < 2; ++i)
        if (!Checked_Row(i, true, date[i])) return;
    // An end of -1 leaves the period open and is not compared. An unset start needs no test of its
    // own, since -1 is not greater than a later date.
    if (date[1] != -1 && date[0] > date[1]) {
        Show_MsgBox("開始時期よりも終了時期の方が早くなっています。", 1);
        return;
    }
    done(Accepted);
}

frmTimeOneSet::frmTimeOneSet(QWidget* parent) : Time_Set_Form(1, "時期設定", 124, parent) {
    setObjectName("frmTimeOneSet");
    setTabOrder(txtYear[0], cboMonth[0]);
    setTabOrder(cboMonth[0], cboDay[0]);
}

void frmTimeOneSet::OK_Click() {
    int32_t date = -1;
    // No filling in here: a blank month and day stay blank in the boxes and reach Check_Date and
    // Make_Date as 0.
    if (!Checked_Row(0, false, date)) return;
    done(Accepted);
}

void frmTimeOneSet::changeEvent(QEvent* e) {
    // Runs each time the window becomes active, so the focus also returns to the year after a
    // message box has closed.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) txtYear[0]->setFocus();
    QDialog::changeEvent(e);
}

bool Set_TimeSpan_by_Dialog(int32_t& start, int32_t& end) {
    frmTimeSet d;
    d.Show_Time(false);
    d.Write_Row(0, start);
    d.Write_Row(1, end);
    QWidget::setTabOrder(d.txtYear[0], d.cboMonth[0]);
    QWidget::setTabOrder(d.cboMonth[0], d.cboDay[0]);
    // The base class put the hour and minute boxes between these two; they are hidden here, so the
    // day is joined directly to the year of the end row.
    QWidget::setTabOrder(d.cboDay[0], d.txtYear[1]);
    QWidget::setTabOrder(d.txtYear[1], d.cboMonth[1]);
    QWidget::setTabOrder(d.cboMonth[1], d.cboDay[1]);
    QWidget::setTabOrder(d.cboDay[1], d.cmdOK);
    if (Run_Modal(d) != QDialog::Accepted) return false;
    int32_t result[2];
    for (int i = 0; i < 2; ++i) {
        int32_t y = 0, m = 0, day = 0;
        // The return value can be ignored, because OK accepted the form after the same read had
        // succeeded.
        d.Read_Row(i, y, m, day);
        result[i] = Make_Date(y, m, day);
    }
    start = result[0];
    end = result[1];
    return true;
}

bool Set_DateTimeSpan_by_Dialog(double& start, double& end) {
    frmTimeSet d;
    d.cmdHelp->hide();
    d.cmdClear[0]->hide();
    d.cmdClear[1]->hide();
    const double serial[2] = {start, end};
    for (int i = 0; i < 2; ++i) {
        int32_t y = 1, m = 1, day = 0, h = 0, min = 0;
        // On failure the starting values are set again, so nothing the call may have written is
        // shown: year 1, month 1, a blank day and 0:00.
        if (!Split_DateTime(serial[i], y, m, day, h, min)) y = 1, m = 1, day = 0, h = 0, min = 0;
        d.txtYear[i]->setText(QString::number(y));
        d.cboMonth[i]->setEditText(m == 0 ? QString() : QString::number(m));
        d.cboDay[i]->setEditText(day == 0 ? QString() : QString::number(day));
        d.cboHour[i]->setEditText(QString::number(h));
        d.cboMinute[i]->setEditText(QString::number(min));
    }
    QWidget* order[] = {d.txtYear[0],  d.cboMonth[0], d.cboDay[0],  d.cboHour[0],   d.cboMinute[0], d.txtYear[1],
                        d.cboMonth[1], d.cboDay[1],   d.cboHour[1], d.cboMinute[1], d.cmdOK};
    for (std::size_t k = 0; k + 1 < std::size(order); ++k) QWidget::setTabOrder(order[k], order[k + 1]);
    if (Run_Modal(d) != QDialog::Accepted) return false;
    double result[2];
    for (int i = 0; i < 2; ++i) {
        int32_t y = 0, m = 0, day = 0, h = 0, min = 0;
        d.Read_Row(i, y, m, day);
        d.Read_Time(i, h, min);
        // The hour and minute come straight from the boxes, as OK compares and checks dates alone;
        // hour 25 makes this end -1.
        result[i] = Make_DateTime(y, m, day, h, min);
    }
    start = result[0];
    end = result[1];
    return true;
}

bool Set_Date_by_Dialog(int32_t& date) {
    frmTimeOneSet d;
    d.Write_Row(0, date);
    if (Run_Modal(d) != QDialog::Accepted) return false;
    int32_t y = 0, m = 0, day = 0;
    d.Read_Row(0, y, m, day);
    date = Make_Date(y, m, day);
    return true;
}
