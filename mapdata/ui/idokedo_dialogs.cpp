/*
 * Opens modal dialogs that take latitudes and longitudes as text and hands them back as signed
 * floats. A shared base form checks its boxes through an event filter: gaining the focus remembers
 * a box's text, and losing it tests the new text and may put the old one back. Input_IdoKedo
 * splits each value into a magnitude and a hemisphere option, runs one of two entry forms and
 * joins the parts again after OK. The two-point dialog calls it for each point and holds the
 * results in its own members, so its caller's values change only on the outer OK.
 */
#include "mapdata/ui/idokedo_dialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <cmath>
#include <memory>

#include "common/numbers.h"
#include "common/twips.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"
#include "common/ui/placement.h"
#include "mapdata/angle_text.h"
#include "mapdata/map_data.h"

namespace {

QString Number_Text(float v) { return QString::fromStdString(General_Number_Text(v)); }

// Uses the same parser as Check_Text_Value, so the number that was range-checked and the number
// that is returned are read from a text in the same way.
double Box_Number(const QLineEdit* box) { return Lenient_Number_Value(box->text().toStdString()); }

}  // namespace

// ---- the entry dialogs ---------------------------------------------------------

IdoKedo_Entry_Form::IdoKedo_Entry_Form(double height_twips, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromUtf8("緯度経度入力"));
    Size_Twips(this, 5400, height_twips);
    setFixedSize(size());
    const char* hemi[2][2] = {{"北緯", "南緯"}, {"東経", "西経"}};
    for (int k = 0; k < 2; ++k) {
        // Each pair of options sits in its own group box because Qt makes radio buttons exclusive
        // among siblings; in one shared parent, choosing a longitude side would clear the latitude
        // side.
        framKeii[k] = Put<QGroupBox>(this, Indexed("framKeii", k), nullptr, 3600, 120 + k * 600, 1680, 540);
        QRadioButton** opt = k == 0 ? optIdo1 : optKedo1;
        for (int j = 0; j < 2; ++j)
            opt[j] = Put<QRadioButton>(framKeii[k], Indexed(k == 0 ? "optIdo1" : "optKedo1", j), hemi[k][j],
                                       90 + j * 780, 150, 1200, 300);
        opt[0]->setChecked(true);
    }
    cmdOk = Put_Button(this, "cmdOk", "OK", 1860, height_twips - 540, 1095, 375);
    cmdCancel = Put_Button(this, "cmdCancel", "ｷｬﾝｾﾙ", 3060, height_twips - 540, 1095, 375);
    cmdOk->setDefault(true);
    connect(cmdOk, &QPushButton::clicked, this, [this] {
        // Reading the flag also clears it, so a refusal swallows one press of OK only. Without
        // this the dialog could close with the restored text although the user had just been told
        // the entry was refused.
        if (std::exchange(refused_, false)) return;  // a box was just refused
        // Enter presses OK with the focus still in a box: its text is checked
        // first, as leaving the box checks it, and a refused text keeps the
        // dialog open.
        for (const Field& f : fields_)
            if (f.Box == current_ && f.Box->hasFocus()) {
                // The message of a refusal can take the focus from the box. With checking_ set,
                // the event filter ignores that focus change and does not check the same box a
                // second time.
                checking_ = true;
                const bool taken = Check_Text_Value(f);
                checking_ = false;
                // The refusal is handled right here through the return value. The box may still
                // have the focus, in which case no FocusIn follows to clear the flag, and the next
                // press of OK would be ignored.
                refused_ = false;
                if (!taken) return;
            }
        done(Accepted);
    });
    // Calls done directly and must not call reject: the override of reject clicks this button, so
    // the two would call each other without end.
    connect(cmdCancel, &QPushButton::clicked, this, [this] { done(Rejected); });
}

// Registers the box for the checks: without the filter and the entry in fields_, its text would be
// neither remembered nor tested. Both limits are inclusive. `whole` makes the range test drop the
// fraction.
QLineEdit* IdoKedo_Entry_Form::Add_Box(const QString& name, double left, double top, double min, double max,
                                       bool whole) {
    auto* box = Put<QLineEdit>(this, name, nullptr, left, top, 660, 330);
    box->setAlignment(Qt::AlignRight);
    box->installEventFilter(this);
    fields_.push_back({box, min, max, whole});
    return box;
}

void IdoKedo_Entry_Form::showEvent(QShowEvent* e) {
    Form_Position_at_Cursor(this, 0);
    QDialog::showEvent(e);
}

// The close box takes the same path as Cancel: the event is ignored and the button's handler ends
// the dialog with Rejected. Escape arrives through reject and does the same.
void IdoKedo_Entry_Form::closeEvent(QCloseEvent* e) {
    e->ignore();
    cmdCancel->click();
}

void IdoKedo_Entry_Form::reject() { cmdCancel->click(); }

// Starts the editing of a box. The text stored here is what a refused or emptied entry falls back
// to, and clearing refused_ lets OK work again. The selection waits for the event loop, because a
// mouse press that gave the focus would otherwise set the cursor afterwards and undo it.
void IdoKedo_Entry_Form::Select_Text_on_Focus(QLineEdit* box) {
    current_ = box;
    remembered_ = box->text();
    refused_ = false;
    QTimer::singleShot(0, box, &QLineEdit::selectAll);
}

// Returns false only for a value outside the limits. An emptied box counts as taken and gets its
// remembered text back, so clearing a box never yields zero. In a latitude degrees box 90 passes
// and 91 is refused.
bool IdoKedo_Entry_Form::Check_Text_Value(const Field& f) {
    const std::string text = To_Hankaku_Number(f.Box->text().toStdString());
    double value = Lenient_Number_Value(text);
    // Affects the comparison only: 59.5 is tested as 59, while the box keeps the text as typed.
    if (f.Whole) value = std::floor(value);
    auto refuse = [&](const char* message) {
        f.Box->setText(remembered_);
        refused_ = true;
        Show_MsgBox(message, 1);
        // The box gets the focus back once the focus change under way is
        // done, its text selected as on any entry.
        QLineEdit* box = f.Box;
        QTimer::singleShot(0, box, [box] { box->setFocus(); });
        return false;
    };
    if (!text.empty() && value > f.Max) return refuse("値が大きすぎます");
    if (!text.empty() && value < f.Min) return refuse("値が小さすぎます");
    if (text.empty()) {
        f.Box->setText(remembered_);
        return true;
    }
    f.Box->setText(QString::fromStdString(text));
    return true;
}

bool IdoKedo_Entry_Form::eventFilter(QObject* watched, QEvent* event) {
    // While a check is running, focus events are passed on without action, so remembered_ and
    // current_ keep their values until the check is over. The base class still receives every
    // event that comes through here.
    if (!checking_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        for (const Field& f : fields_) {
            if (watched != f.Box) continue;
            if (event->type() == QEvent::FocusIn) {
                Select_Text_on_Focus(f.Box);
            } else if (f.Box == current_ && isVisible()) {
                // Reached only for the box whose FocusIn was recorded last and while the dialog is
                // visible, so focus lost through hiding the dialog brings up no message.
                checking_ = true;
                Check_Text_Value(f);
                checking_ = false;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

frmIdoKedoInout::frmIdoKedoInout(QWidget* parent) : IdoKedo_Entry_Form(1980, parent) {
    setObjectName("frmIdoKedoInout");
    const char* unit[3] = {"度", "分", "秒"};
    for (int row = 0; row < 2; ++row) {
        const double top = 240 + row * 600;
        Put<QLabel>(this, Indexed("Label1", row), row == 0 ? "緯度" : "経度", 120, top + 30, 480, 270);
        QLineEdit** boxes = row == 0 ? txtIdo60 : txtKedo60;
        for (int j = 0; j < 3; ++j) {
            // The upper limits are 90 for latitude degrees, 180 for longitude degrees and 60 for
            // minutes and seconds, with 60 itself accepted. Only the seconds, j = 2, are tested
            // with their fraction.
            boxes[j] = Add_Box(Indexed(row == 0 ? "txtIdo60" : "txtKedo60", j), 660 + j * 960, top, 0,
                               j == 0 ? (row == 0 ? 90 : 180) : 60, j < 2);
            Put<QLabel>(this, Indexed("Label2", row * 3 + j), unit[j], 1350 + j * 960, top + 30, 240, 270);
        }
    }
    // Automatic advance while the dialog is shown: full degrees and minutes
    // move on to the next box; the seconds never do.
    auto advance = [this](QLineEdit* from, QLineEdit* to, int length) {
        // The visibility test keeps the preset texts from moving the focus, and the focus test
        // does so for texts put back after a refusal. Moving on also triggers the check: typing 95
        // as latitude degrees reaches two characters, the focus leaves, 95 exceeds 90 and the
        // earlier text returns.
        connect(from, &QLineEdit::textChanged, this, [this, from, to, length](const QString& t) {
            if (isVisible() && from->hasFocus() && t.size() == length) to->setFocus();
        });
    };
    advance(txtIdo60[0], txtIdo60[1], 2);
    advance(txtIdo60[1], txtIdo60[2], 2);
    advance(txtKedo60[0], txtKedo60[1], 3);
    advance(txtKedo60[1], txtKedo60[2], 2);
}

frmIdoKedoInput60::frmIdoKedoInput60(QWidget* parent) : IdoKedo_Entry_Form(1980, parent) {
    setObjectName("frmIdoKedoInput60");
    Put<QLabel>(this, "Label1[0]", "緯度", 120, 270, 480, 270);
    txtIdo10 = Add_Box("txtIdo10", 660, 240, 0, 90, false);
    // Add_Box gives every box the width of a two or three digit entry; a decimal value needs more
    // room, so only the width is changed.
    txtIdo10->resize(TwipsX(1800), txtIdo10->height());
    Put<QLabel>(this, "Label2[0]", "度", 2520, 270, 240, 270);
    Put<QLabel>(this, "Label1[1]", "経度", 120, 870, 480, 270);
    txtKedo10 = Add_Box("txtKedo10", 660, 840, 0, 180, false);
    txtKedo10->resize(TwipsX(1800), txtKedo10->height());
    Put<QLabel>(this, "Label2[1]", "度", 2520, 870, 240, 270);
}

bool Input_IdoKedo(float& latitude, float& longitude, int16_t decimal_entry, bool with_hemisphere) {
    std::unique_ptr<IdoKedo_Entry_Form> form;
    frmIdoKedoInput60* dec = nullptr;
    frmIdoKedoInout* dms = nullptr;
    if (decimal_entry == -1)
        form.reset(dec = new frmIdoKedoInput60);
    else
        form.reset(dms = new frmIdoKedoInout);
    // Hidden options keep the first choice set by the constructor, so the sign step after OK
    // negates nothing when the hemisphere is not asked for.
    for (QGroupBox* f : form->framKeii) f->setVisible(with_hemisphere);
    if (with_hemisphere) {
        // Zero counts as north or east. A latitude of -35.5 selects the south option and shows
        // 35.5; after OK the option turns 35.5 back into -35.5.
        form->optIdo1[latitude >= 0 ? 0 : 1]->setChecked(true);
        form->optKedo1[longitude >= 0 ? 0 : 1]->setChecked(true);
    }
    const float lat = std::fabs(latitude), lon = std::fabs(longitude);
    if (dec) {
        dec->txtIdo10->setText(Number_Text(lat));
        dec->txtKedo10->setText(Number_Text(lon));
    } else {
        const float angle[2] = {lat, lon};
        for (int row = 0; row < 2; ++row) {
            int32_t d = 0, m = 0;
            float s = 0;
            Degree_to_DMS(angle[row], d, m, s);
            QLineEdit** boxes = row == 0 ? dms->txtIdo60 : dms->txtKedo60;
            boxes[0]->setText(QString::number(d));
            boxes[1]->setText(QString::number(m));
            boxes[2]->setText(Number_Text(s));
        }
    }
    if (Run_Modal(*form) != QDialog::Accepted) return false;
    // The results are rebuilt from the box texts even if nothing was edited, so they can differ
    // from the incoming floats by what the text form rounds away.
    float new_lat, new_lon;
    if (dec) {
        new_lat = float(Box_Number(dec->txtIdo10));
        new_lon = float(Box_Number(dec->txtKedo10));
    } else {
        auto angle = [](QLineEdit* const* boxes) {
            return DMS_to_Degree(int32_t(std::nearbyint(Box_Number(boxes[0]))),
                                 int32_t(std::nearbyint(Box_Number(boxes[1]))), float(Box_Number(boxes[2])));
        };
        new_lat = angle(dms->txtIdo60);
        new_lon = angle(dms->txtKedo60);
    }
    if (form->optIdo1[1]->isChecked()) new_lat = -new_lat;
    if (form->optKedo1[1]->isChecked()) new_lon = -new_lon;
    if (!with_hemisphere) {
        new_lat = std::fabs(new_lat);
        new_lon = std::fabs(new_lon);
    }
    latitude = new_lat;
    longitude = new_lon;
    return true;
}

// ---- two reference points --------------------------------------------------------

frmIdoKedoSet::frmIdoKedoSet(QWidget* parent) : QDialog(parent) {
    Set_Form(this, "frmIdoKedoSet", QString::fromUtf8("緯度経度設定"), 6240, 3840);
    const char* captions[2] = {"左上", "右下"};
    QLabel** values[2][2] = {{&lblIdo1, &lblKedo1}, {&lblIdo2, &lblKedo2}};
    const char* value_names[2][2] = {{"lblIdo1", "lblKedo1"}, {"lblIdo2", "lblKedo2"}};
    // The second frame numbers its labels in reverse: latitude is Label1[3] and longitude
    // Label1[2]. Object names and array slots both follow this table.
    const int title_index[2][2] = {{0, 1}, {3, 2}};
    for (int p = 0; p < 2; ++p) {
        framIdoKedo[p] = Put<QGroupBox>(this, Indexed("framIdoKedo", p), QString::fromUtf8(captions[p]), 120,
                                        120 + p * 1020, 6000, 930);
        for (int r = 0; r < 2; ++r) {
            Label1[title_index[p][r]] = Put<QLabel>(framIdoKedo[p], Indexed("Label1", title_index[p][r]),
                                                    r == 0 ? "緯度" : "経度", 120, 270 + r * 330, 480, 270);
            *values[p][r] = Put<QLabel>(framIdoKedo[p], value_names[p][r], "", 660, 270 + r * 330, 3840, 270);
        }
        QPushButton* set = Put_Button(framIdoKedo[p], p == 0 ? "cmdSet1" : "cmdSet2", "設定", 4680, 330, 1095, 375);
        (p == 0 ? cmdSet1 : cmdSet2) = set;
    }
    framSokutikei = Put<QGroupBox>(this, "framSokutikei", "測地系", 120, 2220, 2940, 660);
    optSokutikei[0] = Put<QRadioButton>(framSokutikei, "optSokutikei[0]", "日本測地系", 120, 270, 1200, 300);
    optSokutikei[1] = Put<QRadioButton>(framSokutikei, "optSokutikei[1]", "世界測地系", 1500, 270, 1200, 300);
    Frame1 = Put<QGroupBox>(this, "Frame1", "緯度経度の値", 3180, 2220, 2940, 660);
    optValueType[0] = Put<QRadioButton>(Frame1, "optValueType[0]", "度分秒", 120, 270, 1200, 300);
    optValueType[1] = Put<QRadioButton>(Frame1, "optValueType[1]", "10進数", 1500, 270, 1200, 300);
    optValueType[0]->setChecked(true);
    cmdOk = Put_Button(this, "cmdOk", "OK", 2580, 3360, 1095, 375);
    cmdCancel = Put_Button(this, "cmdCancel", "ｷｬﾝｾﾙ", 3780, 3360, 1095, 375);
    cmdHelp = Put_Button(this, "cmdHelp", "ヘルプ", 4980, 3360, 1095, 375);
    cmdOk->setDefault(true);

    // The references are bound to the dialog's own members, so an accepted entry changes them at
    // once, while a cancelled one leaves values, labels and focus alone. The focus then moves on,
    // from the first button to the second and from there to OK.
    auto set_point = [this](float& ido, float& kedo, QLabel* li, QLabel* lk, QWidget* next) {
        if (!Input_IdoKedo(ido, kedo, optValueType[1]->isChecked() ? -1 : 0, true)) return;
        const bool dec = optValueType[1]->isChecked();
        li->setText(QString::fromStdString(Get_IdoKedo_String(ido, true, dec, true)));
        lk->setText(QString::fromStdString(Get_IdoKedo_String(kedo, false, dec, true)));
        next->setFocus();
    };
    connect(cmdSet1, &QPushButton::clicked, this, [=, this] { set_point(Ido1, Kedo1, lblIdo1, lblKedo1, cmdSet2); });
    connect(cmdSet2, &QPushButton::clicked, this, [=, this] { set_point(Ido2, Kedo2, lblIdo2, lblKedo2, cmdOk); });
    // The clicked signal comes from the user only, not from setChecked, so code that changes the
    // values must call Write_Labels itself.
    for (QRadioButton* o : optValueType) connect(o, &QRadioButton::clicked, this, [this] { Write_Labels(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] {
        // Refuses only an exact match of both coordinates; points sharing just a latitude or just
        // a longitude pass. The dialog stays open for correction.
        if (Ido1 == Ido2 && Kedo1 == Kedo2) {
            Show_MsgBox("２つの緯度経度が同じになっています。", 1);
            return;
        }
        done(Accepted);
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { done(Rejected); });
}

// Only the texts are rebuilt from the stored floats, so switching between the two forms back and
// forth loses no precision.
void frmIdoKedoSet::Write_Labels() {
    const bool dec = optValueType[1]->isChecked();
    lblIdo1->setText(QString::fromStdString(Get_IdoKedo_String(Ido1, true, dec, true)));
    lblKedo1->setText(QString::fromStdString(Get_IdoKedo_String(Kedo1, false, dec, true)));
    lblIdo2->setText(QString::fromStdString(Get_IdoKedo_String(Ido2, true, dec, true)));
    lblKedo2->setText(QString::fromStdString(Get_IdoKedo_String(Kedo2, false, dec, true)));
}

void frmIdoKedoSet::closeEvent(QCloseEvent* e) {
    e->ignore();
    cmdCancel->click();
}

void frmIdoKedoSet::reject() { cmdCancel->click(); }

bool Input_IdoKedo_Points(float& latitude1, float& longitude1, float& latitude2, float& longitude2,
                          Geodetic_Datum& datum, bool datum_enabled, const std::string& caption1,
                          const std::string& caption2) {
    // Loaded on first use and only hidden afterwards: the value form stays.
    static QPointer<frmIdoKedoSet> kept;
    // The QPointer becomes null if the dialog is ever destroyed, and a new one is then made
    // instead of using a dangling pointer.
    if (!kept) kept = new frmIdoKedoSet;
    frmIdoKedoSet& d = *kept;
    Form_Position_at_Cursor(&d, 0);
    d.framIdoKedo[0]->setTitle(QString::fromStdString(caption1));
    d.framIdoKedo[1]->setTitle(QString::fromStdString(caption2));
    d.framSokutikei->setEnabled(datum_enabled);
    // Every datum other than Datum_Tokyo selects the second option and comes back as Datum_JGD2000
    // after OK, even when the choice is disabled.
    d.optSokutikei[datum != Datum_Tokyo ? 1 : 0]->setChecked(true);
    // The kept dialog still holds the points of its last use, including cancelled ones, so they
    // must be replaced before the labels are written.
    d.Ido1 = latitude1, d.Kedo1 = longitude1, d.Ido2 = latitude2, d.Kedo2 = longitude2;
    d.Write_Labels();
    if (Run_Modal(d) != QDialog::Accepted) return false;
    latitude1 = d.Ido1, longitude1 = d.Kedo1, latitude2 = d.Ido2, longitude2 = d.Kedo2;
    datum = d.optSokutikei[0]->isChecked() ? Datum_Tokyo : Datum_JGD2000;
    return true;
}
