// The isoline page of the single-item mode panel: regular and irregular
// intervals, their lines and the paint or hatch between them.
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

// Builds the page once under p. Its handlers write straight into the settings of Current(), looked
// up at the moment of the click, so no copy of the settings is kept in the page. Each change made
// through the options and boxes is dropped while Ready() is false.
void Solo_Mode_Panel::Build_Isoline_Page(QWidget* p) {
    auto* g = new QButtonGroup(p);
    // Button i takes row i of Isoline_Kinds as its caption and i as its group id, which
    // optContorInterval_Click later receives. The four stand in a two by two grid: i = 3 lands at
    // x 2360, y 360.
    for (int i = 0; i < 4; ++i)
        optContorInterval[i] =
            Radio(p, g, Indexed("optContorInterval", i), Isoline_Kinds[static_cast<size_t>(i)].Caption, i,
                  60 + (i % 2) * 2300, 60 + (i / 2) * 300, i % 2 ? 2100 : 2300);
    cmdModeHelp[6] = Put<QPushButton>(p, Indexed("cmdModeHelp", 6), "ヘルプ", 4500 + Extra_Width, 60, 600, 330);
    connect(cmdModeHelp[6], &QPushButton::clicked, this, [this] { Show_Help(window(), Mode_Help_Topic(6)); });
    // A change of option toggles two buttons, the old one off and the new one on. Only the "on"
    // half is passed on, so that one change is handled once.
    connect(g, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on) optContorInterval_Click(id);
    });
    chkDraw_in_Polygon_F = Put<QCheckBox>(p, "chkDraw_in_Polygon_F", nullptr, 60, 700, 2400, 270);
    chkDraw_in_Polygon_F->setText(U8("ポリゴン内部のみ"));
    chkContourSpline = Put<QCheckBox>(p, "chkContourSpline", nullptr, 60, 1020, 2400, 270);
    chkContourSpline->setText(U8("等値線を曲線で近似"));
    cboContourDetail = Put<QComboBox>(p, "cboContourDetail", nullptr, 3300 + Extra_Width, 670, 1800, 330);
    // The order of these entries fixes the stored number: the handler below stores row - 1, so the
    // first row gives -1, "普通" in row 3 gives 2 and "粗い" gives 3. A new entry anywhere but at the
    // end would shift the meaning of stored settings.
    for (const char* l : {"非常に細かい", "細かい", "少し細かい", "普通", "粗い"}) cboContourDetail->addItem(U8(l));
    // clicked is raised by the user's click and not by setChecked, so filling the page from an
    // item does not write back into it.
    connect(chkDraw_in_Polygon_F, &QCheckBox::clicked, this, [this](bool on) {
        if (Ready()) Current().Settings.Contour_Settings.Inside_Only = on;
    });
    connect(chkContourSpline, &QCheckBox::clicked, this, [this](bool on) {
        if (Ready()) Current().Settings.Contour_Settings.Spline = on;
    });
    connect(cboContourDetail, &QComboBox::activated, this, [this](int i) {
        if (Ready()) Current().Settings.Contour_Settings.Density = i - 1;
    });

    // Makes a button that edits one line pattern. The pattern comes as a function rather than a
    // reference because the current item may change after the page is built; it is called at the
    // click and so finds the item shown then.
    auto line_box = [this](QWidget* parent, QPushButton*& box, const QString& name, double x, double y,
                           std::function<Line_Pattern&()> pattern) {
        // The member must be set before the connect below: the handler copies the pointer held in
        // box at that moment.
        box = Put<QPushButton>(parent, name, "", x, y, 1200, 300);
        connect(box, &QPushButton::clicked, this, [this, box, pattern] {
            if (!Ready()) return;
            // The button stays yellow while its dialog is open, to show which line is being
            // edited; the empty style sheet afterwards gives it back its normal look.
            box->setStyleSheet("background-color: rgb(255,255,0)");
            Show_LinePattern_Dialog(pattern(), this);
            box->setStyleSheet(QString());
            Show_Mode_Samples();
            Changed();
        });
    };
    // This frame and the two built after it take the same rectangle of the page, so no more than
    // one of them should be visible at a time.
    framRegular = Put<QGroupBox>(p, "framRegular", "", 60, 1380, 5040 + Extra_Width, 3000);
    const char* heads[2] = {"通常の等値線", "上のうち強調する等値線"};
    for (int k = 0; k < 2; ++k) {
        Put<QLabel>(framRegular, {}, heads[k], 120, 120 + k * 1000, 2600, 255);
        const char* parts[3] = {"下限値", "上限値", "間隔"};
        for (int j = 0; j < 3; ++j) {
            Put<QLabel>(framRegular, {}, parts[j], 120 + j * 1300, 420 + k * 1000, 1200, 255);
            // The six boxes are numbered row by row: 0 to 2 are the lower limit, upper limit and
            // interval of the normal lines, 3 to 5 those of the emphasised ones. With k = 1 and j
            // = 2 the box is number 5, at x 2720, y 1680.
            const int idx = k * 3 + j;
            txtContourVal[idx] =
                Number(framRegular, Value_Box::Contour_Value, idx, 120 + j * 1300, 680 + k * 1000, 1200);
            txtContourVal[idx]->setObjectName(Indexed("txtContourVal", idx));
        }
    }
    // The written return type matters: without it the lambda would return a copy, and the
    // references taken from it below would point into a temporary.
    auto lines = [this]() -> Contour_Line_Set& { return Current().Settings.Contour_Settings.Lines; };
    line_box(framRegular, picConLinePat[0], Indexed("picConLinePat", 0), 3800, 680,
             [lines]() -> Line_Pattern& { return lines().Line; });
    line_box(framRegular, picConLinePat[1], Indexed("picConLinePat", 1), 3800, 1680,
             [lines]() -> Line_Pattern& { return lines().Emphasis_Line; });
    Put<QLabel>(framRegular, {}, "上のうち一本だけさらに強調する", 120, 2120, 3600, 255);
    txtEXContourval = Number(framRegular, Value_Box::Strong_Contour, 0, 120, 2400, 1500);
    txtEXContourval->setObjectName("txtEXContourval");
    line_box(framRegular, picConLinePat[2], Indexed("picConLinePat", 2), 3800, 2400,
             [lines]() -> Line_Pattern& { return lines().Strong_Line; });

    framIrregular = Put<QGroupBox>(p, "framIrregular", "", 60, 1380, 5040 + Extra_Width, 3000);
    for (int i = 0; i < 10; ++i) {
        // Two columns of five: i = 7 falls in the second column, third row, at x 2620, y 900, with
        // its line button at x 3780.
        const double x = 120 + (i / 5) * 2500, y = 120 + (i % 5) * 390;
        txtIrContourval[i] = Number(framIrregular, Value_Box::Single_Contour, i, x, y, 1100);
        txtIrContourval[i]->setObjectName(Indexed("txtIrContourval", i));
        line_box(framIrregular, picIrLine_Pat[i], Indexed("picIrLine_Pat", i), x + 1160, y,
                 [this, i]() -> Line_Pattern& {
                     return Current().Settings.Contour_Settings.Single_Line[static_cast<size_t>(i)];
                 });
    }
    cmdGet_ClassValue =
        Put<QPushButton>(framIrregular, "cmdGet_ClassValue", "階級区分の値を取得", 120, 2200, 2600, 330);
    // After the class bounds are taken over, all ten boxes are filled again from the stored
    // values, so that none goes on showing an earlier number.
    connect(cmdGet_ClassValue, &QPushButton::clicked, this, [this] {
        if (!Ready()) return;
        Class_Bounds_To_Isolines(d_.Attr, Layer(), Item());
        for (int i = 0; i < 10; ++i)
            txtIrContourval[i]->setText(U(Value_Box_Text(d_.Attr, Layer(), Item(), Value_Box::Single_Contour, i)));
        Changed();
    });

    framContourPaintHatch = Put<QGroupBox>(p, "framContourPaintHatch", "", 60, 1380, 5040 + Extra_Width, 3000);
    Put<QLabel>(framContourPaintHatch, {}, "通常の等値線", 120, 120, 2600, 255);
    // Button 3 edits the same Line as button 0 of the regular frame, so a change made in one frame
    // also holds in the other.
    line_box(framContourPaintHatch, picConLinePat[3], Indexed("picConLinePat", 3), 120, 420,
             [lines]() -> Line_Pattern& { return lines().Line; });
    // No frame is shown until optContorInterval_Click picks one by the kind of isoline.
    for (QWidget* w : {static_cast<QWidget*>(framRegular), static_cast<QWidget*>(framIrregular),
                       static_cast<QWidget*>(framContourPaintHatch)})
        w->hide();
}

// Translates the button's position into the stored kind and lets that kind decide which frame
// appears. Calls made before the panel is ready change neither the frames nor the item.
void Solo_Mode_Panel::optContorInterval_Click(int index) {
    if (!Ready()) return;
    const Isoline_Kind kind = Stored_Isoline_Kind(index);
    framRegular->setVisible(kind == Isoline_Kind::Regular);
    framIrregular->setVisible(kind == Isoline_Kind::Single_Values);
    framContourPaintHatch->setVisible(Isoline_Bands(kind));
    Current().Settings.Contour_Settings.Kind = kind;
    Changed();
}

// While color_guard_ is set the option only refreshes the paint box pointers and leaves the
// colours alone. Otherwise the gradation anchor is dropped, the colour set is changed and, except
// for option 2, the boxes are shown anew; the pointers are set last in both cases.
void Solo_Mode_Panel::optColorSet_Click(int index) {
    if (!Ready()) return;
    if (!color_guard_) {
        Gradation_Anchor = -1;
        Change_Color_Set(d_.Attr, Layer(), Item(), static_cast<int16_t>(index));
        if (index != 2) Show_Class_Paint_Boxes();
    }
    Set_PaintBox_Pointers();
}
