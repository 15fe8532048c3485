// The symbol page of the single-item mode panel: the mark, block and
// line-shape symbols with their sizes, inner data and colours.
#include "mainwindow/ui/mode_panel.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDrag>
#include <QDropEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include "attrdata/accessors.h"
#include "attrdata/class_division.h"
#include "attrdata/layer_rows.h"
#include "common/message_list.h"
#include "common/numbers.h"
#include "common/twips.h"
#include "common/ui/desktop_open.h"
#include "common/ui/form_builder.h"
#include "common/ui/launchers.h"
#include "common/ui/message_box.h"
#include "common/ui/message_window.h"
#include "common/ui/placement.h"
#include "draw/draw_context.h"
#include "draw/line_pattern.h"
#include "draw/marks.h"
#include "draw/predraw_check.h"
#include "draw/tile_pattern.h"
#include "mainwindow/multi_mode.h"
#include "mainwindow/program_startup.h"
#include "mainwindow/solo_mode.h"
#include "mainwindow/ui/mode_panel_parts.h"
#include "styles/style_presets.h"
#include "pickers/ui/color_picker.h"
#include "pickers/ui/hatch_picker.h"
#include "pickers/ui/line_pattern_dialogs.h"
#include "pickers/ui/mark_dialogs.h"

using namespace solo_panel;

// Builds two stacked bands. In the upper one framMarkSet and framLineShape share a rectangle, in
// the lower one framMark, framBlock and framTurn do. Which of them is seen is settled by
// optMark_Block_Click and Show_Symbol_Frames, so a new frame in either band must be switched there
// too.
void Solo_Mode_Panel::Build_Symbol_Page(QWidget* p) {
    auto* g = new QButtonGroup(p);
    // The id i is the symbol option: Symbol_Option_Mode turns it into the display mode, whose
    // table row gives the caption, and the same number later selects the lower frame.
    for (int i = 0; i < 3; ++i)
        optMark_Block[i] = Radio(p, g, Indexed("optMark_Block", i), Solo_Mode_Of(Symbol_Option_Mode(i)).Caption, i,
                                 60 + i * 1700, 60, 1650);
    connect(g, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on) optMark_Block_Click(id);
    });
    framMarkSet = Put<QGroupBox>(p, "framMarkSet", "", 60, 330, 5040 + Extra_Width, 1020);
    picMark = Put<QPushButton>(framMarkSet, "picMark", "", 840, 60, 900, 900);
    connect(picMark, &QPushButton::clicked, this, [this] {
        if (!Ready()) return;
        Data_Item& it = Current();
        // The mode is read once, so the mark shown in the dialog and the follow-up work in
        // Symbol_Mark_Chosen belong to the same mode.
        const Solo_Mode mode = it.Mapping_Mode;
        if (!Show_Mark_Dialog(Symbol_Mark(it, mode), this)) return;
        // isHidden gives the state that Show_Symbol_Frames set on the frame itself, whereas
        // isVisible would also be false whenever a parent is not on screen.
        Symbol_Mark_Chosen(it, mode, !framMinusColor->isHidden());
        Show_Mode_Samples();
    });
    framMinusColor = Put<QGroupBox>(framMarkSet, "framMinusColor", "負の値の内部色", 1260, 60, 1500, 900);
    picMinusColor = Put<QPushButton>(framMinusColor, "picMinusColor", "", 300, 300, 900, 480);
    connect(picMinusColor, &QPushButton::clicked, this, [this] {
        if (!Ready()) return;
        Data_Item& it = Current();
        Tile_Pattern* fill = Negative_Fill(it, it.Mapping_Mode);
        // A null fill means that the present mode has no fill for negative values, and the click
        // does nothing.
        if (!fill) return;
        // Where the negative fill is told apart by colour, only a colour is asked for; it is
        // chosen on the copy c and stored when the dialog is confirmed. In the other case the
        // hatch dialog gets the fill itself.
        if (Negative_Fill_By_Colour(it, it.Mapping_Mode)) {
            int32_t c = fill->Line.Main.Color;
            if (Show_Color_Dialog(c, this)) Set_Negative_Colour(*fill, c);
        } else {
            Show_Hatch_Dialog(*fill, this);
        }
        Show_Mode_Samples();
    });
    cmdStayMark = Put<QPushButton>(framMarkSet, "cmdStayMark", "非3Dモード時の記号設定", 2880 + Extra_Width, 360, 2100, 330);
    cmdInnerData[0] = Put<QPushButton>(framMarkSet, "cmdInnerData[0]", "内部データ（設定なし）", 2880 + Extra_Width, 660, 2100, 330);
    connect(cmdInnerData[0], &QPushButton::clicked, this, [this] { cmdInnerData_Click(0); });
    cmdInnerData[0]->setToolTip(U("記号内に他のデータ項目を示します"));
    // This mark belongs to the layer and not to the item, so the setting is shared by the items of
    // the layer. Confirming it redraws the point mark buttons rather than the mode samples.
    connect(cmdStayMark, &QPushButton::clicked, this, [this] {
        if (!Ready()) return;
        if (Show_Mark_Dialog(d_.Attr.Layers[static_cast<size_t>(Layer())].Object_Mark, this)) Show_Point_Marks();
    });

    // Symbol sizes of line layers are line widths.
    framLineShape = Put<QGroupBox>(p, "framLineShape", "", 60, 330, 5040 + Extra_Width, 1020);
    // The x of 600 is for an item without negative values; Show_Symbol_Frames moves the frame left
    // when the frame for negative values is shown as well.
    framLineShapeSet = Put<QGroupBox>(framLineShape, "framLineShapeSet", "", 600, 60, 2880, 900);
    Put<QLabel>(framLineShapeSet, {}, "最大線幅", 120, 120, 1000, 255);
    cboLineShapeSize = Put<QComboBox>(framLineShapeSet, "cboLineShapeSize", nullptr, 120, 420, 780, 330);
    cboLineShapeSize->setEditable(true);
    for (const std::string& t : Line_Shape_Size_Items()) cboLineShapeSize->addItem(U(t));
    // Typing into the editable box does not by itself raise activated, so the panel also watches
    // the events of the box.
    cboLineShapeSize->installEventFilter(this);
    // The text is passed on, not the row, because the box is editable and its content need not be
    // one of the listed sizes.
    connect(cboLineShapeSize, &QComboBox::activated, this, [this] {
        if (Ready()) Set_Line_Shape_Size(Current(), cboLineShapeSize->currentText().toStdString());
    });
    Put<QLabel>(framLineShapeSet, {}, "％", 930, 460, 240, 255);
    picLineShapeColor = Put<QPushButton>(framLineShapeSet, "picLineShapeColor", "", 1200, 420, 540, 330);
    connect(picLineShapeColor, &QPushButton::clicked, this, [this] {
        if (!Ready()) return;
        int32_t c = Current().Settings.Size_Settings.Mark.Fill.Line.Main.Color;
        if (!Show_Color_Dialog(c, this)) return;
        Set_Line_Shape_Colour(Current(), c);
        // The button's face is plain background colour and not a drawn sample, so it is set here
        // from the same value that was stored.
        Set_Back_Color(picLineShapeColor, c);
    });
    cmdLineShapeEdgePattern[1] =
        Put<QPushButton>(framLineShapeSet, Indexed("cmdLineShapeEdgePattern", 1), "線端設定", 1860, 420, 900, 330);
    connect(cmdLineShapeEdgePattern[1], &QPushButton::clicked, this, [this] {
        // The line ends are kept in the frame line of the size mark, the same Mark whose fill
        // holds the line colour.
        if (Ready()) Show_Line_Edge_Dialog(Current().Settings.Size_Settings.Mark.Frame, this);
    });
    framMinusColorLine = Put<QGroupBox>(framLineShape, "framMinusColorLine", "負の値の線色", 3120 + Extra_Width, 60, 1800, 900);
    picMinusColorLine = Put<QPushButton>(framMinusColorLine, "picMinusColorLine", "", 300, 420, 900, 330);
    connect(picMinusColorLine, &QPushButton::clicked, this, [this] {
        if (!Ready()) return;
        int32_t c = Current().Settings.Size_Settings.Negative_Tile.Line.Main.Color;
        if (!Show_Color_Dialog(c, this)) return;
        Set_Negative_Line_Colour(Current(), c);
        Set_Back_Color(picMinusColorLine, c);
    });
    framLineShape->hide();

    framMark = Put<QGroupBox>(p, "framMark", "", 60, 1380, 5040 + Extra_Width, 3300);
    for (int i = 0; i < 5; ++i) {
        // Full-width digits take several bytes in UTF-8, so they cannot be reached by adding i to
        // a character and are picked whole: i = 2 gives "凡例値３：". The std::string around the choice
        // lets + join it to the literal before it.
        const std::string caption = "凡例値" +
                                    std::string(i == 0   ? "１"
                                                : i == 1 ? "２"
                                                : i == 2 ? "３"
                                                : i == 3 ? "４"
                                                         : "５") +
                                    "：";
        Put<QLabel>(framMark, {}, U(caption), 120, 300 + i * 390, 1000, 255);
        txtCircleModeHanVal[i] = Number(framMark, Value_Box::Size_Legend, i, 1140, 260 + i * 390, 1500);
        txtCircleModeHanVal[i]->setObjectName(Indexed("txtCircleModeHanVal", i));
    }
    auto* mg = new QButtonGroup(framMark);
    optCircleModeMaxValue[0] =
        Radio(framMark, mg, Indexed("optCircleModeMaxValue", 0), "データ項目の最大値", 0, 2800, 300, 2100);
    optCircleModeMaxValue[1] =
        Radio(framMark, mg, Indexed("optCircleModeMaxValue", 1), "ユーザ設定", 1, 2800, 630, 2100);
    txtCircleModeMaxValue = Number(framMark, Value_Box::Size_Max, 0, 2800, 960, 2000);
    txtCircleModeMaxValue->setObjectName("txtCircleModeMaxValue");
    // Id 0 takes the largest value of the data, id 1 a value set by the user. The mode is changed
    // before the box is filled, so the text shows the maximum that is stored after the change; the
    // box can be edited for id 1 only.
    connect(mg, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (!on || !Ready()) return;
        Change_Size_Max_Mode(Current(), static_cast<int16_t>(id));
        txtCircleModeMaxValue->setEnabled(id == 1);
        txtCircleModeMaxValue->setStyleSheet(id == 1 ? "color: black" : "color: rgb(128,128,128)");
        txtCircleModeMaxValue->setText(U(General_Number_Text(Current().Settings.Size_Settings.Max_Value)));
    });

    framBlock = Put<QGroupBox>(p, "framBlock", "", 60, 1380, 5040 + Extra_Width, 3300);
    Put<QLabel>(framBlock, {}, "１記号当たりの値", 120, 300, 1800, 255);
    txtBlock_Value = Number(framBlock, Value_Box::Block_Value, 0, 1980, 260, 1800);
    txtBlock_Value->setObjectName("txtBlock_Value");
    auto* ag = new QButtonGroup(framBlock);
    // The position of a caption is the number stored in Arrangement: 0 for block, 1 for vertical,
    // 2 for horizontal. Reordering the captions would change what existing settings mean.
    const char* arr[3] = {"ブロック", "縦", "横"};
    for (int i = 0; i < 3; ++i)
        optBlockArrange[i] = Radio(framBlock, ag, Indexed("optBlockArrange", i), arr[i], i, 120 + i * 1300, 700, 1250);
    auto* hg = new QButtonGroup(framBlock);
    // Again the id is what is stored: 0 hides the remainder and 1 shows it.
    const char* has[2] = {"非表示", "表示"};
    for (int i = 0; i < 2; ++i)
        optBlockHasu[i] = Radio(framBlock, hg, Indexed("optBlockHasu", i), has[i], i, 120 + i * 1300, 1060, 1250);
    cboBlockOverlap = Put<QComboBox>(framBlock, "cboBlockOverlap", nullptr, 120, 1420, 2000, 330);
    // The row number goes into Overlap unchanged, from 0 for slightly apart over 1 for touching to
    // 4 for three quarters overlapped, so the order must stay as it is.
    for (const char* o : {"少し離す", "ぴったり", "1/4重ねる", "1/2重ねる", "3/4重ねる"})
        cboBlockOverlap->addItem(U8(o));
    connect(ag, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on && Ready()) Current().Settings.Count_Settings.Arrangement = static_cast<int16_t>(id);
    });
    connect(hg, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on && Ready()) Current().Settings.Count_Settings.Remainder = static_cast<int16_t>(id);
    });
    connect(cboBlockOverlap, &QComboBox::activated, this, [this](int i) {
        if (Ready()) Current().Settings.Count_Settings.Overlap = i;
    });

    framTurn = Put<QGroupBox>(p, "framTurn", "", 60, 1380, 5040 + Extra_Width, 3300);
    auto* tg = new QButtonGroup(framTurn);
    optTurnDirection[0] = Radio(framTurn, tg, Indexed("optTurnDirection", 0), "反時計回り", 0, 120, 300, 1800);
    optTurnDirection[1] = Radio(framTurn, tg, Indexed("optTurnDirection", 1), "時計回り", 1, 2000, 300, 1800);
    Put<QLabel>(framTurn, {}, "一周の値：", 120, 700, 1200, 255);
    txtOneTurnValue = Number(framTurn, Value_Box::Turn_Value, 0, 1380, 660, 1800);
    txtOneTurnValue->setObjectName("txtOneTurnValue");
    // Direction takes the id directly: 0 is anticlockwise, 1 clockwise.
    connect(tg, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on && Ready()) Current().Settings.Turn_Settings.Direction = id;
    });
}

// The work is left to the Inner_Data_Clicked callback, which may be unset; then the button does
// nothing. An empty caption in return means there is nothing new to show, and the old text stays.
void Solo_Mode_Panel::cmdInnerData_Click(int index) {
    if (!Ready() || !Inner_Data_Clicked) return;
    const std::string caption = Inner_Data_Clicked(index);
    if (!caption.empty()) cmdInnerData[static_cast<size_t>(index)]->setText(U(caption));
}

// The item may have no inner data setting for this button. The null pointer then counts as "not
// set", which gives the same caption as a setting whose Flag is off.
void Solo_Mode_Panel::Show_Inner_Data_Caption(int index) {
    const Inner_Data_Setting* s = Inner_Setting(Current(), index);
    cmdInnerData[static_cast<size_t>(index)]->setText(U(std::string(Inner_Data_Caption(s && s->Flag))));
}

// Switches the item to the mode of the chosen option and brings the page into line with it: 0
// shows the size frame, 1 the block frame, 2 the turn frame.
void Solo_Mode_Panel::optMark_Block_Click(int index) {
    if (!Ready()) return;
    // The mode is stored before the calls below, since they look at the current item again and
    // must find the new mode there.
    Current().Mapping_Mode = Symbol_Option_Mode(index);
    framMark->setVisible(index == 0);
    framBlock->setVisible(index == 1);
    framTurn->setVisible(index == 2);
    Show_Symbol_Frames(index);
    Show_Inner_Data_Caption(0);
    Show_Mode_Samples();
    Changed();
}

// Chooses the upper frame for the option. Line widths replace the mark only for option 0 on a line
// layer; the same layer with option 1 or 2 still gets the mark frame.
void Solo_Mode_Panel::Show_Symbol_Frames(int option) {
    const Data_Item& it = Current();
    const bool line = d_.Attr.Layers[static_cast<size_t>(Layer())].Shape == Layer_Line;
    const bool line_widths = line && option == 0;
    framMarkSet->setVisible(!line_widths);
    framLineShape->setVisible(line_widths);
    if (line_widths) {
        const MarkSize_Setting& z = it.Settings.Size_Settings;
        cboLineShapeSize->setCurrentText(U(Line_Shape_Size_Text(it)));
        Set_Back_Color(picLineShapeColor, z.Mark.Fill.Line.Main.Color);
        // One value below zero is enough: a minimum of -3 shows the negative colour and puts the
        // settings frame at x 120, while a minimum of 0 hides it and leaves the frame at x 600.
        const bool negative = it.Min_Value < 0;
        framMinusColorLine->setVisible(negative);
        Place_Twips(framLineShapeSet, negative ? 120 : 600, 60, 2880, 900);
        if (negative) Set_Back_Color(picMinusColorLine, z.Negative_Tile.Line.Main.Color);
        // The rest concerns controls inside framMarkSet, which is hidden in this case.
        return;
    }
    const bool negative = Negative_Fill_Shown(it, Symbol_Option_Mode(option));
    framMinusColor->setVisible(negative);
    // The mark button is 900 wide. At x 840 it would reach 1740 and run into the negative colour
    // frame, which starts at 1260; at x 240 it ends at 1140 and leaves a gap.
    Place_Twips(picMark, negative ? 240 : 840, 60, 900, 900);
}

// Draws the current layer's object mark into each of the point shape buttons. They share one mark,
// so a change to it needs all of them redrawn.
void Solo_Mode_Panel::Show_Point_Marks() {
    const Mark_Info& m = d_.Attr.Layers[static_cast<size_t>(Layer())].Object_Mark;
    for (QPushButton* b : picPoinsShape)
        Show_Sample(b, [&m](QImage& img) { Draw_Mark_Sample(img, m, Current_Draw_Context); });
}
