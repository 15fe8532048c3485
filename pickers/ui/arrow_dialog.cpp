/*
 * Builds the arrow dialog and carries an Arrow_Info through it. The constructor lays out the
 * controls, paints the two head samples once and connects the buttons; it knows nothing of a
 * record. Show_Arrow_Dialog fills the controls, runs the dialog and reads them back only after OK.
 * The OK handler lets the dialog finish only when Check_Arrow_Values has no message, so the
 * numbers read back have passed that check.
 */
#include "pickers/ui/arrow_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include "common/numbers.h"
#include "common/ui/message_box.h"
#include "common/ui/placement.h"
#include "draw/draw_context.h"
#include "draw/line_pattern.h"
#include "draw/primitives.h"
#include "draw/view_transform.h"
#include "styles/picker_rules.h"
#include "styles/style_presets.h"

frmArrow::frmArrow(QWidget* parent) : Picker_Dialog(parent, "frmArrow", "矢印設定", 4320, 2880) {
    // The captions stay empty here, because Show_Arrow_Dialog sets them for each call.
    chkArrow[0] = Put<QCheckBox>(this, "chkArrow[0]", "", 120, 120, 1920, 300);
    chkArrow[1] = Put<QCheckBox>(this, "chkArrow[1]", "", 2160, 120, 1920, 300);
    QGroupBox* size = Put<QGroupBox>(this, "framSize", "角度・大きさ", 120, 540, 2520, 1680);
    // The wide spaces in this label and the line-width label leave gaps for the text boxes. The
    // boxes are created after their labels so that they lie on top of them.
    Put<QLabel>(size, {}, "角度　　　　 　　°", 120, 360, 2280, 255);
    txtKakudo = Put<QLineEdit>(size, "txtKakudo", nullptr, 600, 300, 840, 330);
    Put<QLabel>(size, {}, "線幅×　　　　　　＋", 120, 840, 2280, 255);
    txtLWidthRatio = Put<QLineEdit>(size, "txtLWidthRatio", nullptr, 720, 780, 840, 330);
    txtLWidthPlus = Put<QLineEdit>(size, "txtLWidthPlus", nullptr, 1950, 780, 510, 330);
    Put<QLabel>(size, {}, "矢の最大幅(%)", 720, 1230, 1680, 255);
    QGroupBox* shape = Put<QGroupBox>(this, "framShape", "形状", 2760, 540, 1440, 1680);
    for (int i = 0; i < 2; ++i) {
        // Both options sit in the same group box, which makes Qt treat them as exclusive.
        optArrow[i] = Put<QRadioButton>(shape, Indexed("optArrow", i), "", 120, 420 + i * 600, 300, 300);
        picArrow[i] = new Sample_Box(shape, Indexed("picArrow", i), 480, 300 + i * 600, 840, 540);
    }
    Command1 = Put_Button(this, "Command1", "OK", 1920, 2370, 1080, 375);
    Command2 = Put_Button(this, "Command2", "ｷｬﾝｾﾙ", 3120, 2370, 1080, 375);
    Cancel_Button = Command2;

    // The two shapes: a shaft and an open or a filled head, in the default
    // line, simplified.
    for (int i = 0; i < 2; ++i) {
        QImage img = picArrow[i]->Blank();
        {
            // The inner block ends the painter before the image is handed to Show_Image; the
            // canvas, declared after it, goes first.
            QPainter painter(&img);
            Draw_Canvas dc(painter, Current_Draw_Context);
            const double w = img.width(), h = img.height();
            const Line_Pattern& plain = Context_Styles(dc.Context()).Default_Line_Pattern;
            Draw_Line_2Point(Round_Long(0.1 * w), Round_Long(0.5 * h), Round_Long(0.9 * w), Round_Long(0.5 * h), plain,
                             dc, 2);
            // Upper barb, tip, lower barb, and the first point again to close the ring. In a 100 x
            // 60 box these are (60, 12), (90, 30), (60, 48) and (60, 12), with the tip on the end
            // of the shaft.
            const Device_Point head[4] = {{Round_Long(0.6 * w), Round_Long(0.2 * h)},
                                          {Round_Long(0.9 * w), Round_Long(0.5 * h)},
                                          {Round_Long(0.6 * w), Round_Long(0.8 * h)},
                                          {Round_Long(0.6 * w), Round_Long(0.2 * h)}};
            if (i == 0) {
                // Three points leave the back of the head open; the filled head takes all four.
                Draw_Pattern_Line(head, 3, plain, dc, 2);
            } else {
                Draw_Polygon(head, 4, 0, 0, 0, 0, dc);
            }
        }
        picArrow[i]->Show_Image(img);
    }
    connect(Command1, &QPushButton::clicked, this, [this] {
        const std::string message =
            Check_Arrow_Values(Box_Number(Ss(txtKakudo->text())), Box_Number(Ss(txtLWidthRatio->text())),
                               Box_Number(Ss(txtLWidthPlus->text())));
        if (!message.empty()) {
            MsgBox(message, Box_Buttons::OK, Box_Icon::Exclamation);
            // Leaving without Finish keeps the dialog open with the typed texts, so the user can
            // correct them.
            return;
        }
        Finish(true);
    });
    connect(Command2, &QPushButton::clicked, this, [this] { Finish(false); });
}

bool Show_Arrow_Dialog(Arrow_Info& arrow, const std::string& start_caption, const std::string& end_caption,
                       QWidget* owner) {
    frmArrow d(owner);
    const std::string* captions[2] = {&start_caption, &end_caption};
    const bool flags[2] = {arrow.Start_On, arrow.End_On};
    for (int i = 0; i < 2; ++i) {
        d.chkArrow[i]->setVisible(!captions[i]->empty());
        d.chkArrow[i]->setText(Qs(*captions[i]));
        // Set even on a hidden box, since the flags are read back from both boxes after OK.
        d.chkArrow[i]->setChecked(flags[i]);
    }
    // The test also guards the index, as there are only two options. With another type neither
    // option is checked.
    if (arrow.Arrow_Type == 0 || arrow.Arrow_Type == 1) d.optArrow[arrow.Arrow_Type]->setChecked(true);
    d.txtKakudo->setText(Qs(Box_Number_Text(arrow.Head_Angle)));
    d.txtLWidthRatio->setText(Qs(Box_Number_Text(arrow.Width_Ratio)));
    d.txtLWidthPlus->setText(Qs(Box_Number_Text(arrow.Width_Plus)));
    // Nothing has been written to the record up to here, so a cancelled dialog leaves it
    // untouched.
    if (!Run_Picker(d)) return false;
    arrow.Start_On = d.chkArrow[0]->isChecked();
    arrow.End_On = d.chkArrow[1]->isChecked();
    const int32_t type = Get_Option_Index({d.optArrow.begin(), d.optArrow.end()});
    if (type >= 0) arrow.Arrow_Type = int16_t(type);  // a type none of the options shows is kept
    // The numbers are read from the boxes even when nobody edited them, so each comes back as its
    // displayed text reads.
    arrow.Head_Angle = Box_Number(Ss(d.txtKakudo->text()));
    arrow.Width_Ratio = Box_Number(Ss(d.txtLWidthRatio->text()));
    arrow.Width_Plus = Box_Number(Ss(d.txtLWidthPlus->text()));
    return true;
}
