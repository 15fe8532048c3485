/*
 * Lets the user edit a copy of a compass record and hands it back only on OK. Show_Compass_Dialog
 * picks the record, runs the dialog and stores the result. The mark and font pickers change
 * Work_Compass as they go, while the four letters are read from their boxes when OK is pressed.
 * The click handlers hold the angles in step with each other and, for the output map's compass,
 * with the angle the dialog was opened with.
 */
#include "output/ui/compass_dialog.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/ui/desktop_open.h"
#include "common/ui/message_box.h"
#include "pickers/ui/font_picker.h"
#include "pickers/ui/mark_dialogs.h"

namespace {
// Text boxes top to bottom hold north, south, east, west; the record keeps
// north, south, west, east.
constexpr int Record_Index[4] = {0, 1, 3, 2};
}  // namespace

frmCPSSet::frmCPSSet(const Compass_Setting& compass, bool dir_f, QWidget* parent)
    : Picker_Dialog(parent, "frmCPSSet", "方位の設定", 3870, 2520), Work_Compass(compass), Dir_f(dir_f) {
    Put<QLabel>(this, "Label2", "方位の形状", 120, 120, 1200, 240);
    picCompass = new Sample_Box(this, "picCompass", 120, 400, 1300, 1300);
    QGroupBox* frame = Put<QGroupBox>(this, "Frame1", "方位文字", 1560, 60, 2160, 1700);
    Put<QLabel>(frame, "Label1", "北\n南\n東\n西", 120, 300, 300, 1300);
    for (int i = 0; i < 4; ++i) {
        txtStr[size_t(i)] = Put<QLineEdit>(frame, Indexed("txtStr", i), nullptr, 480, 260 + i * 330, 700, 300);
        // The third box (east) reads record slot 3 and the fourth (west) slot 2; the OK handler
        // writes back through the same table, so both must use it.
        txtStr[size_t(i)]->setText(Qs(Work_Compass.Direction_Text[size_t(Record_Index[i])]));
    }
    cmdfont = Put_Button(frame, "cmdfont", "フォント", 1260, 260, 780, 330);
    cmdModeHelp = Put_Button(this, Indexed("cmdModeHelp", 1), "ヘルプ", 120, 1900, 1000, 380);
    Command1 = Put_Button(this, "Command1", "OK", 1560, 1900, 1000, 380);
    Command2 = Put_Button(this, "Command2", "ｷｬﾝｾﾙ", 2700, 1900, 1000, 380);
    Command1->setDefault(true);
    Cancel_Button = Command2;
    picCompass->Show_Mark_Sample(Work_Compass.Mark);
    // Kept unchanged from here on, as the source of the angle that picCompass_Click puts back.
    loaded_ = Work_Compass;
    connect(picCompass, &Sample_Box::clicked, this, &frmCPSSet::picCompass_Click);
    connect(cmdfont, &QPushButton::clicked, this, &frmCPSSet::cmdFont_Click);
    connect(cmdModeHelp, &QPushButton::clicked, this, [this] { Show_Help(this, 408); });
    connect(Command1, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < 4; ++i)
            Work_Compass.Direction_Text[size_t(Record_Index[i])] = Ss(txtStr[size_t(i)]->text());
        Finish(true);
    });
    connect(Command2, &QPushButton::clicked, this, [this] { Finish(false); });
}

void frmCPSSet::picCompass_Click() {
    if (Show_Mark_Dialog(Work_Compass.Mark, this)) {
        // With Dir_f false only the angle is refused; the other changes to the mark stay.
        if (!Dir_f && Work_Compass.Mark.Font.Angle != loaded_.Mark.Font.Angle) {
            Show_MsgBox("角度は記号設定で変更してください。", 1);
            Work_Compass.Mark.Font.Angle = loaded_.Mark.Font.Angle;
        }
        picCompass->Show_Mark_Sample(Work_Compass.Mark);
    } else {
        Work_Compass.Font.Angle = Work_Compass.Mark.Font.Angle;
    }
}

// The letters must stand at the mark's angle, so a different angle from the font picker is
// overwritten while the rest of the font is kept.
void frmCPSSet::cmdFont_Click() {
    Show_Font_Dialog(Work_Compass.Font, this);
    if (Work_Compass.Font.Angle != Work_Compass.Mark.Font.Angle) {
        Show_MsgBox("角度は変更できません。", 1);
        Work_Compass.Font.Angle = Work_Compass.Mark.Font.Angle;
    }
}

// With dir_f true the compass argument is neither read nor written. A cancelled dialog leaves both
// records untouched, because the form works on its own copy.
bool Show_Compass_Dialog(QWidget* owner, Compass_Setting& compass, bool dir_f, Map_Data& map) {
    frmCPSSet d(dir_f ? map.Map_Compass : compass, dir_f, owner);
    if (!Run_Picker(d)) return false;
    if (dir_f) {
        map.Map_Compass = d.Work_Compass;
        map.Current_Map_Info.North_Angle = float(d.Work_Compass.Mark.Font.Angle);
    } else {
        compass = d.Work_Compass;
    }
    return true;
}
