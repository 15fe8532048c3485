/*
 * Edits the mark drawn for a point: a built-in shape, a text or a picture, with its fill, outline,
 * background, frame, size and angle. The editor changes its own copy of the mark while the user
 * works, and Show_Mark_Dialog hands that copy back only after OK. The kind of mark is the
 * exception, as it lives in the option buttons until OK. A second window shows the built-in shapes
 * as a grid and returns the index of the clicked one.
 */
#include "pickers/ui/mark_dialogs.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "common/twips.h"
#include "common/ui/desktop_open.h"
#include "common/ui/message_box.h"
#include "common/ui/placement.h"
#include "draw/draw_context.h"
#include "draw/text_draw.h"
#include "pickers/ui/color_picker.h"
#include "pickers/ui/font_picker.h"
#include "pickers/ui/hatch_picker.h"
#include "pickers/ui/line_pattern_dialogs.h"
#include "pickers/ui/picture_dialogs.h"
#include "styles/edit_records.h"
#include "styles/picker_rules.h"
#include "styles/style_presets.h"

// ---- mark editor ------------------------------------------------------------------------

frmMark_Set::frmMark_Set(const Mark_Info& start, QWidget* parent)
    : Picker_Dialog(parent, "frmMark_Set", "記号設定", 7755, 2865), mark_(start) {
    QGroupBox* shape = Put<QGroupBox>(this, "framShape", "表示記号", 120, 120, 3960, 2580);
    const char* kinds[3] = {"既定記号", "文字記号", "画像"};
    const char* tips[3] = {"既定記号から選択", "好みの文字を表示", "画像を表示"};
    for (int i = 0; i < 3; ++i) {
        optMark[i] = Put<QRadioButton>(shape, Indexed("optMark", i), kinds[i], 120, 360 + i * 420, 1200, 300);
        optMark[i]->setToolTip(QString::fromUtf8(tips[i]));
        // The three panels lie on the same spot, one for each kind of mark, so just one of them
        // may be visible at a time.
        framMarkSelecter[i] =
            Put<QGroupBox>(shape, Indexed("framMarkSelecter", i), i == 1 ? "文字フォント" : "", 1380, 180, 2460, 2280);
        connect(optMark[i], &QRadioButton::clicked, this, [this, i] {
            // Only the panels and samples change here. The kind is stored on OK, so trying another
            // option does not alter the mark.
            for (int k = 0; k < 3; ++k) framMarkSelecter[k]->setVisible(k == i);
            Refresh_Mark_Samples();
        });
    }
    framMarkSelecter[1]->setToolTip(QString::fromUtf8("文字記号のフォントを設定"));
    picMark = new Sample_Box(framMarkSelecter[0], "picMark", 120, 240, 1140, 1140);
    picMark->setToolTip(QString::fromUtf8("記号の指定"));
    Put<QLabel>(framMarkSelecter[0], {}, "輪郭", 1380, 300, 600, 255);
    Picture2 = new Sample_Box(framMarkSelecter[0], "Picture2", 1380, 600, 960, 300);
    Picture2->setToolTip(QString::fromUtf8("記号の輪郭のラインパターン"));
    txtWordMark = Put<QLineEdit>(framMarkSelecter[1], "txtWordMark", nullptr, 120, 360, 2220, 390);
    txtWordMark->setToolTip(QString::fromUtf8("文字記号入力"));
    cmdWordFont = Put_Button(framMarkSelecter[1], "cmdWordFont", "フォント", 120, 900, 1200, 375);
    cmdWordFont->setToolTip(QString::fromUtf8("文字記号のフォントを設定"));
    picGazo = new Sample_Box(framMarkSelecter[2], "picGazo", 120, 240, 1140, 1140);
    picGazo->setToolTip(QString::fromUtf8("画像選択"));
    cmdGazo = Put_Button(framMarkSelecter[2], "cmdGazo", "選択解除", 1380, 240, 960, 375);
    cmdGazo->setToolTip(QString::fromUtf8("選択解除"));

    QGroupBox* style = Put<QGroupBox>(this, "framStyle", "色・模様", 4200, 120, 3435, 1200);
    Put<QLabel>(style, {}, "内部", 120, 330, 480, 255);
    Picture1 = new Sample_Box(style, "Picture1", 600, 270, 720, 330);
    Put<QLabel>(style, {}, "背景", 1500, 330, 480, 255);
    picBGColor = new Sample_Box(style, "picBGColor", 1980, 270, 1320, 330);
    Put<QLabel>(style, {}, "枠線種", 120, 780, 720, 255);
    picWakuLine = new Sample_Box(style, "picWakuLine", 840, 720, 2460, 330);
    QGroupBox* size = Put<QGroupBox>(this, "framSize", "", 4200, 1380, 3435, 900);
    size->setToolTip(QString::fromUtf8("画面の大きさに対する記号の大きさを設定"));
    Put<QLabel>(size, {}, "サイズ", 120, 120, 720, 255);
    cboSize = Put_Combo(size, "cboSize", true, Mark_Size_List(), 960, 60, 1080, 330);
    Put<QLabel>(size, {}, "％", 2100, 120, 300, 255);
    Put<QLabel>(size, {}, "回転角度", 120, 540, 720, 255);
    txtKakudo = Put<QLineEdit>(size, "txtKakudo", nullptr, 960, 480, 1080, 330);
    txtKakudo->setToolTip(QString::fromUtf8("回転角度入力"));
    Put<QLabel>(size, {}, "度", 2100, 540, 300, 255);
    cmdOK = Put_Button(this, "cmdOK", "OK", 4200, 2370, 1065, 375);
    cmdCancel = Put_Button(this, "cmdCancel", "キャンセル", 5385, 2370, 1065, 375);
    cmdHelp = Put_Button(this, "cmdHelp", "ヘルプ", 6570, 2370, 1065, 375);
    Cancel_Button = cmdCancel;

    Mark_Info& m = mark_;
    cboSize->setEditText(Qs(Box_Number_Text(m.Font.Size)));
    // A kind outside 0 to 2 is shown as a built-in shape, and OK then stores 0 for it.
    const int kind = m.Kind >= 0 && m.Kind <= 2 ? m.Kind : 0;
    optMark[kind]->setChecked(true);
    for (int k = 0; k < 3; ++k) framMarkSelecter[k]->setVisible(k == kind);
    txtWordMark->setFont(Make_Draw_Font(m.Font, txtWordMark->fontMetrics().height()));
    txtWordMark->setText(Qs(m.Word));
    txtKakudo->setText(Qs(Box_Number_Text(float(m.Font.Angle))));
    Picture2->Show_Line_Sample(m.Frame);
    // Comes after the option is checked, because it asks Chosen_Kind which samples to draw.
    Refresh_Mark_Samples();

    connect(picMark, &Sample_Box::clicked, this, [this] {
        const int32_t chosen = Show_Mark_Shape_Dialog(this);
        // A negative result means the chooser was cancelled. Zero is a valid shape, so the test
        // must not include it.
        if (chosen < 0) return;
        mark_.Shape = int16_t(chosen);
        Refresh_Mark_Samples();
        cmdOK->setFocus();
    });
    connect(Picture2, &Sample_Box::clicked, this, [this] {
        // The result needs no check: on Cancel the outline is as it was, and drawing it again
        // changes nothing.
        Show_LinePattern_Dialog(mark_.Frame, this);
        Picture2->Show_Line_Sample(mark_.Frame);
    });
    connect(Picture1, &Sample_Box::clicked, this, [this] {
        Mark_Info& w = mark_;
        // A built-in shape can be filled with a hatch, while text and pictures take a plain
        // colour. Either way the font colour is set to the fill's line colour, so that the two
        // stay the same.
        if (optMark[0]->isChecked()) {
            if (!Show_Hatch_Dialog(w.Fill, this)) return;
            Picture1->Show_Tile_Sample(w.Fill);
            w.Font.Color = w.Fill.Line.Main.Color;
        } else {
            int32_t c = 0;
            if (!Show_Color_Dialog(c, this)) return;
            Set_Fill_Color(c);
            Picture1->Set_Color(c);
            w.Font.Color = c;
        }
    });
    connect(picBGColor, &Sample_Box::clicked, this, [this] {
        if (Show_Hatch_Dialog(mark_.Font.Background, this)) picBGColor->Show_Tile_Sample(mark_.Font.Background);
    });
    connect(picWakuLine, &Sample_Box::clicked, this, [this] {
        if (Show_LinePattern_Dialog(mark_.Font.Frame, this)) picWakuLine->Show_Line_Sample(mark_.Font.Frame);
    });
    connect(cmdWordFont, &QPushButton::clicked, this, [this] {
        Mark_Info& w = mark_;
        // The font window edits one colour, Font.Color. It is given the fill's colour first, and
        // its answer is written back to the fill. The size and angle fields are then filled again
        // because the font window works on the same Font record.
        w.Font.Color = w.Fill.Line.Main.Color;
        if (!Show_Font_Dialog(w.Font, this)) return;
        Set_Fill_Color(w.Font.Color);
        cboSize->setEditText(Qs(Box_Number_Text(w.Font.Size)));
        txtWordMark->setFont(Make_Draw_Font(w.Font, txtWordMark->fontMetrics().height()));
        txtKakudo->setText(Qs(Box_Number_Text(float(w.Font.Angle))));
        Refresh_Mark_Samples();
        cmdOK->setFocus();
    });
    connect(picGazo, &Sample_Box::clicked, this, [this] {
        Choose_Picture(mark_.Picture, this);
        Refresh_Mark_Samples();
        cmdOK->setFocus();
    });
    connect(cmdGazo, &QPushButton::clicked, this, [this] {
        // -1 stands for no picture; the OK handler refuses a picture mark in that state.
        mark_.Picture = -1;
        Refresh_Mark_Samples();
        cmdOK->setFocus();
    });
    connect(cboSize->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        // The typed size is corrected when the field is left, and the corrected number is shown so
        // that the user sees what is stored.
        const float v = Correct_Mark_Size(Box_Number(Ss(cboSize->currentText())));
        cboSize->setEditText(Qs(Box_Number_Text(v)));
        mark_.Font.Size = v;
    });
    connect(txtKakudo, &QLineEdit::editingFinished, this, [this] {
        const float v = Box_Number(Ss(txtKakudo->text()));
        txtKakudo->setText(Qs(Box_Number_Text(v)));
        // The mark keeps what Whole_Degrees makes of the number, while the field goes on showing
        // the number itself.
        mark_.Font.Angle = Whole_Degrees(v);
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        Mark_Info& w = mark_;
        // Size, kind and text are read from the controls here. The angle is not among them; it was
        // stored when its field reported the end of editing.
        w.Font.Size = Correct_Mark_Size(Box_Number(Ss(cboSize->currentText())));
        w.Kind = int16_t(Chosen_Kind());
        w.Word = Ss(txtWordMark->text());
        // A picture mark without a picture keeps the window open. What was stored just above
        // affects only this window's copy.
        if (w.Kind == 2 && w.Picture == -1) {
            Show_MsgBox("画像が選択されていません。", 1);
            return;
        }
        Finish(true);
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Finish(false); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { Show_Help(this, 402); });
    Enter_Moves_Focus_To(cmdOK);
}

// The option buttons are the only record of the kind while the window is open, in the order 0
// shape, 1 text, 2 picture.
int frmMark_Set::Chosen_Kind() const { return Get_Option_Index({optMark.begin(), optMark.end()}); }

// The fill's colour is kept in its line pattern, and the rest of this window reads it back as
// Fill.Line.Main.Color.
void frmMark_Set::Set_Fill_Color(int32_t colour) { mark_.Fill.Line = Set_LinePattern_Color(mark_.Fill.Line, colour); }

// Draws the samples of the visible kind from the edited copy. Picture1 is shared by all three
// kinds: it shows the fill as a tile for a shape and as a plain colour for text and pictures.
// Background and frame apply to each kind and are drawn every time.
void frmMark_Set::Refresh_Mark_Samples() {
    const Mark_Info& m = mark_;
    const int32_t fill_colour = m.Fill.Line.Main.Color;
    switch (Chosen_Kind()) {
    case 0: {
        // The shape in the default mark's fill and outline, not in the edited ones.
        Mark_Info sample = Program_Style_Presets.Default_Mark_Info;
        sample.Shape = m.Shape;
        picMark->Show_Mark_Sample(sample);
        Picture1->Show_Tile_Sample(m.Fill);
        break;
    }
    case 1: Picture1->Set_Color(fill_colour); break;
    case 2:
        Show_Picture_Sample(picGazo, m.Picture);
        Picture1->Set_Color(fill_colour);
        break;
    default: break;
    }
    picBGColor->Show_Tile_Sample(m.Font.Background);
    picWakuLine->Show_Line_Sample(m.Font.Frame);
}

// The editor takes the mark as const and works on a copy, so after Cancel the caller's mark has
// not changed.
bool Show_Mark_Dialog(Mark_Info& mark, QWidget* owner) {
    frmMark_Set d(mark, owner);
    if (!Run_Picker(d)) return false;
    mark = d.Mark();
    return true;
}

// ---- shape chooser ----------------------------------------------------------------------

frmMark_Select::frmMark_Select(QWidget* parent) : Picker_Dialog(parent, "frmMark_Select", "記号の指定", 0, 0) {
    const double L0 = 120, T0 = 120, W0 = 525, H0 = 525, HL = 255;
    // The names and the shape index may differ in length. The longer one sets the number of cells,
    // and a cell without a name gets an empty caption.
    const int n = int(std::max(Mark_Shape_Names.size(), Current_Draw_Context.Mark_Shape_Index.size()));
    // A cell is 60 + 525 = 585 twips wide and 525 + 255 + 60 = 840 high, including its caption and
    // the space between cells.
    const double CW = L0 / 2 + W0, CH = H0 + HL + T0 / 2;
    // The window's size depends on the number of shapes, so the base is given 0 by 0. The limits
    // are lifted first because Qt clamps a resize to them, and the final size is fixed afterwards.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    Size_Twips(this, CW * 7.7, CH * (n / 7 + 2.5));
    setFixedSize(size());
    const double inner_w = CW * 7.7, inner_h = CH * (n / 7 + 2.5);
    cmdCancel = Put_Button(this, "cmdCancel", "ｷｬﾝｾﾙ", inner_w - 1.3 * 735, inner_h - 1.5 * 375, 735, 375);
    Cancel_Button = cmdCancel;
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Finish(false); });
    for (int i = 0; i < n; ++i) {
        // Seven cells to a row. Shape 8 is in column 1 of row 1, at left 585 + 120 = 705 and top
        // 840 + 120 = 960.
        const double left = CW * (i % 7) + L0, top = CH * (i / 7) + T0;
        auto* box = new Sample_Box(this, Indexed("picMark", i), left, top, W0, H0);
        // Without tracking Qt reports mouse moves only while a button is held down, and the
        // highlight is to follow the bare pointer.
        box->setMouseTracking(true);
        box->installEventFilter(this);
        // The caption one screen pixel below its sample.
        // Its caption as wide as the cell, centred under the sample.
        QLabel* caption = Put<QLabel>(this, Indexed("lblCaption", i), "", left - (CW - W0) / 2,
                                      top + H0 + Twips_Per_Pixel_Y, CW, HL);
        caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        caption->setText(i < int(Mark_Shape_Names.size()) ? Qs(Mark_Shape_Names[i]) : QString());
        Mark_Info sample = Program_Style_Presets.Default_Mark_Info;
        sample.Shape = int16_t(i);
        box->Show_Mark_Sample(sample);
        connect(box, &Sample_Box::clicked, this, [this, i] {
            nindex = int16_t(i);
            Finish(true);
        });
        picMark.push_back(box);
        lblCaption.push_back(caption);
    }
}

// Moves the plain frame from the last highlighted box to this one. nindex serves both as the
// highlighted box and as the window's result, so it changes while the pointer merely passes over
// the shapes; the result counts only when Run_Picker returned true.
void frmMark_Select::Hover(int index) {
    if (index == nindex) return;
    // The range test covers the case where no box is highlighted yet.
    if (nindex >= 0 && nindex < int(picMark.size())) picMark[nindex]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    picMark[index]->setFrameStyle(QFrame::Box | QFrame::Plain);
    nindex = int16_t(index);
}

// Only watches the sample boxes: the event is passed on to the base class in each case, so clicks
// still reach the box.
bool frmMark_Select::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter)
        for (int i = 0; i < int(picMark.size()); ++i)
            if (watched == picMark[i]) Hover(i);
    return Picker_Dialog::eventFilter(watched, event);
}

int32_t Show_Mark_Shape_Dialog(QWidget* owner) {
    frmMark_Select d(owner);
    // nindex may hold a shape that was only pointed at, so Cancel returns -1 instead of reading
    // it.
    if (!Run_Picker(d)) return -1;
    return d.nindex;
}
