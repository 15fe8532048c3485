/*
 * Holds two dialogs, one for a tile fill and one for the mark used in mark tilings; each works on
 * its own copy, and the caller's record changes only after OK. In the fill dialog the control
 * handlers change tile_ and then call Draw_Sample, which redraws the line, mark and tile samples
 * from it. The mark dialog opens from there on tile_.Mark. It takes shape, colour and picture into
 * its copy as they are chosen, but reads kind, word and font name from the controls when OK is
 * pressed.
 */
#include "pickers/ui/hatch_picker.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "common/ui/message_box.h"
#include "common/ui/placement.h"
#include "draw/draw_context.h"
#include "draw/pictures.h"
#include "draw/text_draw.h"
#include "pickers/ui/color_picker.h"
#include "pickers/ui/font_picker.h"
#include "pickers/ui/line_pattern_dialogs.h"
#include "pickers/ui/mark_dialogs.h"
#include "pickers/ui/picture_dialogs.h"
#include "styles/edit_records.h"
#include "styles/picker_rules.h"
#include "styles/style_presets.h"

namespace {

// A combo box's "click" (an entry chosen) and "lost focus" (typing ended).
template <class F> void On_Combo_Change(QComboBox* combo, QObject* owner, F f) {
    // Choosing an entry and later leaving the box can both run f for a single change, so f must
    // tolerate being called again with the same text.
    QObject::connect(combo, &QComboBox::activated, owner, [f](int) { f(); });
    // lineEdit is null for a combo box that cannot be typed into.
    if (combo->lineEdit()) QObject::connect(combo->lineEdit(), &QLineEdit::editingFinished, owner, f);
}

}  // namespace

// ---- fill picker ---------------------------------------------------------------------

frmHatchSelecter::frmHatchSelecter(const Tile_Pattern& start, QWidget* parent)
    : Picker_Dialog(parent, "frmHatchSelecter", "ハッチ設定", 6240, 4560), tile_(start) {
    QGroupBox* kinds = Put<QGroupBox>(this, "framTile", "模様", 120, 120, 2400, 3780);
    const char* captions[10] = {"・（点）",     "－（横線）",  "｜（縦線）", "／（斜線）",    "＼（斜線）",
                                "＋（クロス）", "×（クロス）", "□（空白）",  "■（ベタ塗り）", "（記号）"};
    for (int i = 0; i < 10; ++i) {
        // The button's index is the value stored in Kind, so reordering the captions would change
        // the meaning of existing records.
        optTile[i] = Put<QRadioButton>(kinds, Indexed("optTile", i), captions[i], 180, 300 + i * 340, 2160, 300);
        connect(optTile[i], &QRadioButton::clicked, this, [this, i] { Kind_Chosen(i); });
    }
    framCol = Put<QGroupBox>(this, "framCol", "色", 2640, 120, 1200, 660);
    picColor = new Sample_Box(framCol, "picColor", 180, 270, 840, 300);
    framLine = Put<QGroupBox>(this, "framLine", "線種設定", 3960, 120, 2160, 660);
    picLine = new Sample_Box(framLine, "picLine", 120, 270, 1920, 300);
    framDensity = Put<QGroupBox>(this, "framDensity", "間隔", 2640, 840, 1740, 660);
    cboDensity = Put_Combo(framDensity, "cboDensity", true, Hatch_Spacing_List(), 120, 270, 1200, 330);
    Put<QLabel>(framDensity, {}, "％", 1380, 330, 300, 255);
    framPointSize = Put<QGroupBox>(this, "framPointSize", "点・記号の大きさ", 4440, 840, 1680, 660);
    cboSize = Put_Combo(framPointSize, "cboSize", true, Hatch_Size_List(), 120, 270, 1200, 330);
    Put<QLabel>(framPointSize, {}, "％", 1380, 330, 300, 255);
    framBack = Put<QGroupBox>(this, "framBack", "背景色", 2640, 1560, 3480, 660);
    picBGCol = new Sample_Box(framBack, "picBGCol", 120, 270, 600, 300);
    optBGCol[0] = Put<QRadioButton>(framBack, "optBGCol[0]", "透明", 900, 270, 1080, 300);
    optBGCol[1] = Put<QRadioButton>(framBack, "optBGCol[1]", "不透明", 2040, 270, 1200, 300);
    framMark = Put<QGroupBox>(this, "framMark", "記号", 2640, 2280, 1200, 900);
    picMark = new Sample_Box(framMark, "picMark", 180, 270, 840, 540);
    QGroupBox* sample = Put<QGroupBox>(this, "framSample", "ｻﾝﾌﾟﾙ", 3960, 2280, 2160, 1620);
    picSample = new Sample_Box(sample, "picSample", 120, 270, 1920, 1230);
    cmdOK = Put_Button(this, "cmdOK", "ＯＫ", 3840, 4050, 1080, 375);
    cmdOK->setDefault(true);
    cmdCancel = Put_Button(this, "cmdCancel", "キャンセル", 5040, 4050, 1080, 375);
    Cancel_Button = cmdCancel;

    // The controls are loaded before the handlers below are connected, so setting them does not
    // write anything back into tile_.
    picColor->Set_Color(tile_.Line.Main.Color);
    optBGCol[tile_.Back_On ? 1 : 0]->setChecked(true);
    Show_Size();
    picBGCol->Set_Color(tile_.Back_Color);
    Set_Combo_Text(cboDensity, Box_Number_Text(tile_.Spacing));
    // setChecked does not emit clicked, so Kind_Chosen is called by hand to arrange the frames. A
    // kind outside 0 to 9 checks no button and leaves all the frames visible.
    if (tile_.Kind >= 0 && tile_.Kind <= 9) {
        optTile[tile_.Kind]->setChecked(true);
        Kind_Chosen(tile_.Kind);
    }
    // Draw_Sample returned at once during loading, including the call made by Kind_Chosen, so the
    // first samples are drawn explicitly here.
    loading_ = false;
    Draw_Sample();

    On_Combo_Change(cboSize, this, [this] {
        // The main width of the line doubles as the size of dots and marks, which is why the size
        // box writes to it.
        tile_.Line.Main.Width = Box_Number(Ss(cboSize->currentText()));
        Draw_Sample();
    });
    On_Combo_Change(cboDensity, this, [this] {
        tile_.Spacing = Box_Number(Ss(cboDensity->currentText()));
        Draw_Sample();
    });
    connect(picColor, &Sample_Box::clicked, this, [this] {
        int32_t c = 0;
        if (!Show_Color_Dialog(c, this)) return;
        tile_.Line = Set_LinePattern_Color(tile_.Line, c);
        picColor->Set_Color(c);
        Draw_Sample();
    });
    connect(picLine, &Sample_Box::clicked, this, [this] {
        Show_LinePattern_Dialog(tile_.Line, this);
        // The line dialog can change the main colour as well, so the colour box is reloaded from
        // the line.
        picColor->Set_Color(tile_.Line.Main.Color);
        Draw_Sample();
    });
    connect(picBGCol, &Sample_Box::clicked, this, [this] {
        int32_t c = 0;
        if (!Show_Color_Dialog(c, this)) return;
        picBGCol->Set_Color(c);
        tile_.Back_Color = c;
        // Picking a background colour also switches the background to opaque. The click runs that
        // button's handler, which sets Back_On and redraws; if it is already checked, only the
        // drawing is left to do.
        if (optBGCol[1]->isChecked())
            Draw_Sample();
        else
            optBGCol[1]->click();
    });
    for (int i = 0; i < 2; ++i)
        connect(optBGCol[i], &QRadioButton::clicked, this, [this, i] {
            tile_.Back_On = i == 1;
            Draw_Sample();
        });
    connect(picMark, &Sample_Box::clicked, this, [this] {
        if (Show_Hatch_Mark_Dialog(tile_.Mark, this)) Draw_Sample();
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        // The typed values are tried on a copy, so a refused OK leaves tile_ as it was and the
        // dialog open.
        Tile_Pattern t = tile_;
        // Only kinds 0 and 9 use the width as a size. For the others it is the thickness of the
        // hatch line, and the text of the size box must not overwrite it.
        if (t.Kind == 0 || t.Kind == 9) t.Line.Main.Width = Box_Number(Ss(cboSize->currentText()));
        t.Spacing = Box_Number(Ss(cboDensity->currentText()));
        // A spacing the fill cannot be drawn with is refused here, not drawn.
        const std::string message = Check_Hatch_Values(t.Kind, t.Spacing, t.Line.Main.Width);
        if (!message.empty()) {
            Show_MsgBox(message, 1);
            return;
        }
        tile_ = t;
        Finish(true);
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Finish(false); });
}

void frmHatchSelecter::Show_Size() {
    const float size = tile_.Line.Main.Width;
    // A width of exactly zero is shown as the entry for the smallest size, not as a number.
    if (size != 0)
        Set_Combo_Text(cboSize, Box_Number_Text(size));
    else
        Set_Combo_Text(cboSize, Min_Size_Entry);
}

// Reached from the radio buttons and from the constructor. It stores the kind, shows the frames
// that Hatch_Kind_Frames names for it, and redraws.
void frmHatchSelecter::Kind_Chosen(int kind) {
    tile_.Kind = int16_t(kind);
    const Hatch_Frames f = Hatch_Kind_Frames(kind);
    framCol->setVisible(f.Color);
    framLine->setVisible(f.Line);
    framDensity->setVisible(f.Spacing);
    framPointSize->setVisible(f.Size);
    framBack->setVisible(f.Back);
    framMark->setVisible(f.Mark);
    if (kind == 0 || kind == 9) {
        // The width may still be a line thickness from the previous kind, so it is turned into a
        // size for this kind with the spacing taken into account. The size box has to be reloaded
        // afterwards, as OK reads the size from it.
        tile_.Line.Main.Width = Hatch_Kind_Size(kind, tile_.Line.Main.Width, tile_.Spacing);
        Show_Size();
    }
    Draw_Sample();
}

void frmHatchSelecter::Draw_Sample() {
    if (loading_) return;
    picLine->Show_Line_Sample(tile_.Line);
    // The tile's mark holds only some of the fields of a Mark_Info; the program's defaults supply
    // the rest.
    Mark_Info m = Program_Style_Presets.Default_Mark_Info;
    m.Kind = tile_.Mark.Kind;
    m.Shape = tile_.Mark.Shape;
    m.Picture = tile_.Mark.Picture;
    // The default font is assigned whole, so it has to come before the face and angle, which it
    // would otherwise overwrite.
    m.Font = Program_Style_Presets.Default_Font_Info;
    m.Font.Face = tile_.Mark.Font_Name;
    m.Font.Angle = Whole_Degrees(tile_.Mark.Angle);
    m.Word = tile_.Mark.Word;
    picMark->Show_Mark_Sample(m);
    picSample->Show_Tile_Sample(tile_);
}

bool Show_Hatch_Dialog(Tile_Pattern& tile, QWidget* owner) {
    frmHatchSelecter d(tile, owner);
    if (!Run_Picker(d)) return false;
    // Tile refers to a member of the dialog, so the fill is copied out before d is destroyed.
    tile = d.Tile();
    return true;
}

// ---- mark of mark tilings ------------------------------------------------------------

void Show_Picture_Sample(Sample_Box* box, int32_t picture) {
    QImage img = box->Blank();
    {
        QPainter painter(&img);
        Draw_Canvas dc(painter, Current_Draw_Context);
        // A picture number of -1 stands for no picture.
        if (picture == -1) {
            Draw_Sample_Caption(dc, "×");
        } else {
            // For a blank of 120 by 80 pixels, half is 0.9 * 80 / 2 = 36, so the longer side of
            // the picture comes to 72.
            const double half = 0.9 * std::min(img.width(), img.height()) / 2.0;
            Draw_Gazo_Mark(picture, img.width() / 2.0, img.height() / 2.0, half, 0, 0, 0,
                           Context_Styles(dc.Context()).Blank_Line_Pattern, dc, 2);
        }
    }
    box->Show_Image(img);
}

frmHatch_Mark::frmHatch_Mark(const Cross_Mark& start, QWidget* parent)
    : Picker_Dialog(parent, "frmHatch_Mark", "ハッチ記号設定", 5040, 3240), mark_(start) {
    QGroupBox* turn = Put<QGroupBox>(this, "framTurn", "回転", 120, 120, 1560, 660);
    txtKakudo = Put<QLineEdit>(turn, "txtKakudo", nullptr, 120, 270, 900, 330);
    Put<QLabel>(turn, {}, "度", 1110, 330, 300, 255);
    framShape = Put<QGroupBox>(this, "framShape", "表示記号", 120, 840, 4800, 1740);
    const char* kinds[3] = {"既定記号", "文字記号", "画像"};
    for (int i = 0; i < 3; ++i) {
        optMark[i] = Put<QRadioButton>(framShape, Indexed("optMark", i), kinds[i], 120, 300 + i * 360, 1320, 300);
        framMarkSelecter[i] = Put<QGroupBox>(framShape, Indexed("framMarkSelecter", i), i == 1 ? "文字フォント" : "",
                                             1500, 180, 3180, 1440);
        connect(optMark[i], &QRadioButton::clicked, this, [this, i] { Kind_Chosen(i); });
    }
    optMark[0]->setToolTip(QString::fromUtf8("右側の記号から選択"));
    optMark[1]->setToolTip(QString::fromUtf8("好みの文字を表示"));
    framMarkSelecter[1]->setToolTip(QString::fromUtf8("文字記号のフォントを設定"));
    picMark = new Sample_Box(framMarkSelecter[0], "picMark", 120, 180, 1140, 1140);
    Put<QLabel>(framMarkSelecter[0], {}, "線色", 1440, 300, 600, 255);
    picLineCol = new Sample_Box(framMarkSelecter[0], "picLineCol", 2040, 240, 600, 300);
    Put<QLabel>(framMarkSelecter[1], {}, "フォント", 120, 390, 840, 255);
    cboFontName = Put_Combo(framMarkSelecter[1], "cboFontName", false, {}, 960, 330, 2100, 330);
    txtWordMark = Put<QLineEdit>(framMarkSelecter[1], "txtWordMark", nullptr, 960, 780, 2100, 330);
    picGazo = new Sample_Box(framMarkSelecter[2], "picGazo", 120, 180, 1140, 1140);
    cmdGazo = Put_Button(framMarkSelecter[2], "cmdGazo", "選択解除", 1440, 240, 1200, 375);
    cmdOK = Put_Button(this, "cmdOK", "OK", 2640, 2730, 1080, 375);
    cmdCancel = Put_Button(this, "cmdCancel", "キャンセル", 3840, 2730, 1080, 375);
    Cancel_Button = cmdCancel;

    // If the font window does not exist yet, this call creates it in order to build the list of
    // names.
    for (const std::string& name : Get_Font_Name_List_Sorted()) cboFontName->addItem(Qs(name));
    const Cross_Mark& m = mark_;
    // A face missing from the list leaves the box without a selection, and the OK handler then
    // keeps the stored name.
    cboFontName->setCurrentIndex(cboFontName->findText(Qs(m.Font_Name)));
    txtKakudo->setText(Qs(Box_Number_Text(m.Angle)));
    txtWordMark->setText(Qs(m.Word));
    picLineCol->Set_Color(m.Outline_Color);
    // A kind outside 0 to 2 is shown as kind 0: a stored 5 checks the first button. The copy keeps
    // its old value until OK.
    const int kind = m.Kind >= 0 && m.Kind <= 2 ? m.Kind : 0;
    // The button must be checked before Kind_Chosen runs, because Draw_Sample finds the kind by
    // looking at the buttons.
    optMark[kind]->setChecked(true);
    Kind_Chosen(kind);

    connect(picMark, &Sample_Box::clicked, this, [this] {
        const int32_t shape = Show_Mark_Shape_Dialog(this);
        // A negative result means that no shape was chosen, and the old one stays.
        if (shape < 0) return;
        mark_.Shape = int16_t(shape);
        Draw_Sample();
        cmdOK->setFocus();
    });
    connect(picLineCol, &Sample_Box::clicked, this, [this] {
        int32_t c = 0;
        if (!Show_Color_Dialog(c, this)) return;
        mark_.Outline_Color = c;
        picLineCol->Set_Color(c);
        Draw_Sample();
    });
    connect(picGazo, &Sample_Box::clicked, this, [this] {
        Choose_Picture(mark_.Picture, this);
        Draw_Sample();
        cmdOK->setFocus();
    });
    connect(cmdGazo, &QPushButton::clicked, this, [this] {
        mark_.Picture = -1;
        Draw_Sample();
        cmdOK->setFocus();
    });
    connect(txtKakudo, &QLineEdit::editingFinished, this, [this] {
        const float v = Box_Number(Ss(txtKakudo->text()));
        txtKakudo->setText(Qs(Box_Number_Text(v)));
        // Nothing is redrawn, because the samples in this dialog do not use the angle.
        mark_.Angle = v;
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        // This is a reference, so the fields below change mark_ even if the picture test then
        // refuses. The dialog stays open in that case, and the caller's mark is still untouched.
        Cross_Mark& w = mark_;
        // A face the list does not offer (a font missing here) is kept.
        if (cboFontName->currentIndex() >= 0) w.Font_Name = Ss(cboFontName->currentText());
        w.Kind = int16_t(Get_Option_Index({optMark.begin(), optMark.end()}));
        w.Word = Ss(txtWordMark->text());
        w.Angle = Box_Number(Ss(txtKakudo->text()));
        // Kind 2 draws a picture, so OK is refused while none is selected.
        if (w.Kind == 2 && w.Picture == -1) {
            Show_MsgBox("画像が選択されていません。", 1);
            return;
        }
        Finish(true);
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Finish(false); });
}

void frmHatch_Mark::Kind_Chosen(int kind) {
    // The three frames occupy the same place, so exactly the one for the chosen kind may be
    // visible.
    for (int i = 0; i < 3; ++i) framMarkSelecter[i]->setVisible(i == kind);
    Draw_Sample();
}

void frmHatch_Mark::Draw_Sample() {
    const int kind = Get_Option_Index({optMark.begin(), optMark.end()});
    // Kind 1 matches neither branch: its frame holds only a font box and a text field, with no
    // sample to draw.
    if (kind == 0) {
        Mark_Info m = Program_Style_Presets.Default_Mark_Info;
        m.Shape = mark_.Shape;
        picMark->Show_Mark_Sample(m);
        picLineCol->Set_Color(mark_.Outline_Color);
    } else if (kind == 2) {
        Show_Picture_Sample(picGazo, mark_.Picture);
    }
}

bool Show_Hatch_Mark_Dialog(Cross_Mark& mark, QWidget* owner) {
    frmHatch_Mark d(mark, owner);
    if (!Run_Picker(d)) return false;
    mark = d.Mark();
    return true;
}
