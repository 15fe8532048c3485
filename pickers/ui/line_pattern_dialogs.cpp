/*
 * Chooses and edits line styles in a chain of windows: a list of drawn presets, from there a
 * designer, and from the designer one editor for each group of settings. A preset taken from the
 * list replaces the caller's pattern directly. The designer path works on a local copy instead,
 * passed by reference through the windows and assigned back only when Run_Picker returns true. The
 * part editors fill their controls from that copy and store most values in their OK handlers,
 * after which the designer redraws its sample. One preset window is held in a shared slot so that
 * the next choice can reuse it.
 */
#include "pickers/ui/line_pattern_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <cmath>
#include <memory>

#include "common/numbers.h"
#include "common/twips.h"
#include "common/ui/desktop_open.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/placement.h"
#include "pickers/ui/color_picker.h"
#include "pickers/ui/hatch_picker.h"
#include "styles/edit_records.h"
#include "styles/picker_rules.h"
#include "styles/style_presets.h"

namespace {

// The row captions of the six parts of a broken line and of its crossings.
constexpr const char* Part_Captions[6] = {"パーツ１", "パーツ２", "パーツ３", "パーツ４", "パーツ５", "パーツ６"};

// Returns a reference into the pattern, so what an editor assigns through it lands in the working
// copy. This is what lets the solid and broken editors serve both the main line and the centre
// line of a double line without knowing which one they edit.
Line_Stroke& Stroke(Line_Pattern& work, Line_Target t) {
    return t == Line_Target::Main ? work.Main : work.Parallel.Center;
}

// Reads the text shown in the box and not the selected index, so a typed number that is not in the
// list counts as well.
float Combo_Number(const QComboBox* c) { return Box_Number(Ss(c->currentText())); }

// A colour box that opens the colour picker and shows what was chosen.
void Pick_Color_On_Click(Sample_Box* box, QWidget* owner) {
    // The box itself holds the choice: its colour is the picker's starting value and takes the
    // result, and a cancelled picker leaves it alone. The pattern is not touched here; each window
    // reads box->Color() when it needs it. Passing owner as the context ends the connection when
    // that window is destroyed.
    QObject::connect(box, &Sample_Box::clicked, owner, [box, owner] {
        int32_t c = box->Color();
        if (Show_Color_Dialog(c, owner)) box->Set_Color(c);
    });
}

// The one slot for a preset window kept between choices. It returns a reference to the pointer so
// that callers can empty or refill the slot; whoever empties it takes over the duty to delete the
// window.
frmLPatBasic*& Kept() {
    static frmLPatBasic* kept = nullptr;
    return kept;
}

}  // namespace

// ---- presets ---------------------------------------------------------------------

frmLPatBasic::frmLPatBasic(QWidget* parent) : Picker_Dialog(parent, "frmLPatBasic", "基本ラインパターン", 4800, 5040) {
    // The frame is the fixed viewport and picBack the taller sheet of rows inside it. With 21
    // presets the sheet is 21 * 375 = 7875 twips high against a viewport of 4200, so Qt clips the
    // rest and the scroll bar moves the sheet.
    picFrame = Put<QWidget>(this, "picFrame", nullptr, 120, 120, 4260, 4200);
    picFrame->setAutoFillBackground(true);
    picFrame->setPalette(QPalette(Qt::white));
    const auto& presets = Program_Style_Presets.LinePattern_Preset;
    const auto& names = Program_Style_Presets.LinePattern_Preset_Name;
    // n is the last index, not the count, which is why the sheet is n + 1 rows high and the loop
    // runs to i <= n. The list needs at least one preset, because row 0 is measured below, and at
    // most 21, the size of picLine and lblTag. It also needs a name for each preset.
    const int n = int(presets.size()) - 1;
    const double h = 375;  // row height in twips
    picBack = Put<QWidget>(picFrame, "picBack", nullptr, 0, 0, 4260, h * (n + 1));
    for (int i = 0; i <= n; ++i) {
        picLine[i] = new Sample_Box(picBack, Indexed("picLine", i), 0, h * i, 2400, h);
        picLine[i]->setFrameStyle(QFrame::NoFrame);
        lblTag[i] = Put<QLabel>(picBack, Indexed("lblTag", i), "", 2460, h * i + 60, 1740, 255);
        lblTag[i]->setAutoFillBackground(true);
        lblTag[i]->setPalette(QPalette(Qt::white));
        lblTag[i]->setText(" " + Qs(names[i]));
        picLine[i]->Show_Line_Sample(presets[i]);
        // The index is captured by value, so each sample keeps its own row number after the loop
        // has ended.
        connect(picLine[i], &Sample_Box::clicked, this, [this, i] { Take(i); });
    }
    // Scrolling moves the sheet in pixels while the layout is given in twips, so the height is
    // taken from a sample that has already been placed.
    row_height_ = picLine[0]->height();
    VScroll = Put<QScrollBar>(this, "VScroll", nullptr, 4380, 120, 255, 4200);
    const int fit = int(std::nearbyint(picFrame->height())) / int(std::nearbyint(row_height_));
    VScroll->setRange(0, std::max(0, n - fit));
    VScroll->setValue(0);
    // The bar counts rows, not pixels. With rows 25 pixels high, a value of 3 puts the sheet at y
    // = -75, which brings row 3 to the top of the frame.
    connect(VScroll, &QScrollBar::valueChanged, this, [this](int v) { picBack->move(0, -int(v * row_height_)); });
    Put<QLabel>(this, {}, "色", 120, 4500, 300, 255);
    picCol = new Sample_Box(this, "picCol", 420, 4440, 600, 330);
    picCol->Set_Color(0);
    Pick_Color_On_Click(picCol, this);
    cmdDeatil = Put_Button(this, "cmdDeatil", "詳細設定へ", 1200, 4440, 1200, 375);
    cmdCancel = Put_Button(this, "cmdCancel", "ｷｬﾝｾﾙ", 2460, 4440, 1080, 375);
    cmdHelp = Put_Button(this, "cmdHelp", "ヘルプ", 3600, 4440, 1080, 375);
    Cancel_Button = cmdCancel;
    connect(cmdDeatil, &QPushButton::clicked, this, [this] {
        // Leaves with the same true result as taking a preset; only Tag tells
        // Show_LinePattern_Dialog that the designer is wanted.
        Tag = "DETAIL";
        Finish(true);
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        Tag.clear();
        Finish(false);
    });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { Show_Help(this, 404); });
}

// Builds the result when a sample is clicked, so the colour that counts is the one in picCol at
// that moment, although the samples are drawn in the presets' own colours. Tag is emptied because
// that is how the caller recognises a taken preset.
void frmLPatBasic::Take(int index) {
    chosen_ = Set_LinePattern_Color(Program_Style_Presets.LinePattern_Preset[index], picCol->Color());
    Tag.clear();
    Finish(true);
}

// The caller gets a look at the window and not its ownership: the next choice may delete it, and
// so does Forget_Preset_Window.
frmLPatBasic* Kept_Preset_Window() { return Kept(); }

// The kept window has no Qt parent that would delete it, so it is released here. Its samples are
// drawn once, when it is built, so a kept window goes on showing the presets as they were then;
// after this call the next choice builds a new one. With nothing kept, deleting null does nothing.
void Forget_Preset_Window() {
    delete Kept();
    Kept() = nullptr;
}

// Runs the same line end editor as the designer does, but on a local copy, so the caller's pattern
// changes only after OK.
bool Show_Line_Edge_Dialog(Line_Pattern& pattern, QWidget* owner) {
    Line_Pattern work = pattern;
    Picture_Uses_Follower follower(work);
    frmMakeLineEdgePattern d(work, owner);
    if (!Run_Picker(d)) return false;
    pattern = work;
    return true;
}

bool Show_LinePattern_Dialog(Line_Pattern& pattern, QWidget* owner) {
    // Takes the window out of the slot for as long as it runs. A nested choice or a call to
    // Forget_Preset_Window then finds the slot empty and cannot delete or reuse the window that is
    // on screen. From here on this function owns it and either deletes it or puts it back.
    frmLPatBasic* presets = Kept() ? Kept() : new frmLPatBasic;
    Kept() = nullptr;
    presets->cmdDeatil->setVisible(true);
    if (!Run_Picker(*presets)) {
        delete presets;
        return false;
    }
    // An empty Tag means that a preset was taken and Chosen() is valid; otherwise the user asked
    // for the designer.
    if (presets->Tag.isEmpty()) {
        Kept() = presets;  // shown again as it was left at the next choice
        pattern = presets->Chosen();
        return true;
    }
    // The preset window goes before the designer opens, so the next choice starts with a fresh
    // one. The designer starts from the caller's pattern and not from a preset.
    delete presets;
    Line_Pattern work = pattern;
    Picture_Uses_Follower follower(work);
    frmMakeLinePattern designer(work, owner);
    if (!Run_Picker(designer)) return false;
    pattern = work;
    return true;
}

// ---- designer --------------------------------------------------------------------

frmMakeLinePattern::frmMakeLinePattern(Line_Pattern& work, QWidget* parent)
    : Line_Pattern_Window(work, parent, "frmMakeLinePattern", "ラインパターン設定", 6720, 3960) {
    QGroupBox* style = Put<QGroupBox>(this, "framStyle", "スタイル", 120, 120, 2400, 2040);
    const char* captions[3] = {"実　線", "破　線", "透　明"};
    for (int i = 0; i < 3; ++i) {
        optStyle[i] = Put<QRadioButton>(style, Indexed("optStyle", i), captions[i], 240, 300 + i * 360, 1800, 300);
        // Maps the option's place to the stored style: solid is 0 and broken is 1 like their
        // indexes, but transparent, the third option, is stored as -1.
        const int16_t value = i == 2 ? -1 : int16_t(i);
        // clicked is sent for the user's clicks and not for setChecked, so
        // Refresh_From_Working_Copy can set the options without writing back into the pattern. The
        // two check boxes below rely on the same difference.
        connect(optStyle[i], &QRadioButton::clicked, this, [this, value] {
            Set_Style(value);
            Redraw();
        });
    }
    chkXline = Put<QCheckBox>(style, "chkXline", "交差線・記号を表示", 240, 1380, 2100, 300);
    chkParallelLine = Put<QCheckBox>(style, "chkParallelLine", "二重線にする", 240, 1680, 2100, 300);
    cmdSolidSet = Put_Button(this, "cmdSolidSet", "実線設定", 2640, 240, 1800, 375);
    cmdBrokenSet = Put_Button(this, "cmdBrokenSet", "破線設定", 2640, 660, 1800, 375);
    cmdCrossLineSet = Put_Button(this, "cmdCrossLineSet", "交差線設定", 2640, 1080, 1800, 375);
    cmdParallelSet = Put_Button(this, "cmdParallelSet", "二重線設定", 2640, 1500, 1800, 375);
    cmdEdge = Put_Button(this, "cmdEdge", "線端・中間点接合設定", 4560, 240, 2040, 375);
    cmdDefLine = Put_Button(this, "cmdDefLine", "基本線種", 4560, 660, 2040, 375);
    QGroupBox* sample = Put<QGroupBox>(this, "framSample", "描画サンプル", 120, 2280, 6480, 1080);
    picSample = new Sample_Box(sample, "picSample", 120, 270, 6240, 690);
    cmdOK = Put_Button(this, "cmdOK", "OK", 3120, 3480, 1080, 375);
    cmdCancel = Put_Button(this, "cmdCancel", "ｷｬﾝｾﾙ", 4320, 3480, 1080, 375);
    cmdHelp = Put_Button(this, "cmdHelp", "ヘルプ", 5520, 3480, 1080, 375);
    Cancel_Button = cmdCancel;

    connect(chkXline, &QCheckBox::clicked, this, [this](bool on) {
        // The switch is stored in the working copy at once, not on OK. Cancel still loses it as
        // far as the caller is concerned, since Show_LinePattern_Dialog assigns the copy back only
        // when the designer returns true.
        work_.Cross.On = on;
        cmdCrossLineSet->setEnabled(on);
        Redraw();
    });
    connect(chkParallelLine, &QCheckBox::clicked, this, [this](bool on) {
        work_.Parallel.On = on;
        cmdParallelSet->setEnabled(on);
        Redraw();
    });
    // A part editor redraws the sample only when it was confirmed.
    auto open = [this](auto make) {
        // Returns a click handler that builds its editor anew on each click, so the controls start
        // from the current working copy, and destroys it when the handler ends. The handler holds
        // its own copy of make, because the local open is gone once the constructor has returned.
        return [this, make] {
            auto editor = make(work_, this);
            if (Run_Picker(*editor)) Redraw();
        };
    };
    connect(cmdSolidSet, &QPushButton::clicked, this, open([](Line_Pattern& w, QWidget* p) {
                return std::make_unique<frmMakeLineSolidPattern>(w, Line_Target::Main, p);
            }));
    connect(cmdBrokenSet, &QPushButton::clicked, this, open([](Line_Pattern& w, QWidget* p) {
                return std::make_unique<frmMakeLineBrokenPattern>(w, Line_Target::Main, p);
            }));
    connect(cmdCrossLineSet, &QPushButton::clicked, this,
            open([](Line_Pattern& w, QWidget* p) { return std::make_unique<frmMakeLineCrossPattern>(w, p); }));
    connect(cmdParallelSet, &QPushButton::clicked, this,
            open([](Line_Pattern& w, QWidget* p) { return std::make_unique<frmMakeLineParallelPattern>(w, p); }));
    connect(cmdEdge, &QPushButton::clicked, this,
            open([](Line_Pattern& w, QWidget* p) { return std::make_unique<frmMakeLineEdgePattern>(w, p); }));
    connect(cmdDefLine, &QPushButton::clicked, this, [this] {
        // A separate window, not the kept one, with the way to the designer hidden because the
        // designer is already open. Without that button a true result can only mean a taken
        // preset, so Tag needs no check.
        frmLPatBasic presets(this);
        presets.cmdDeatil->setVisible(false);
        if (!Run_Picker(presets)) return;
        // Replaces the whole pattern, including cross parts, double line and line ends, so every
        // control has to be set again.
        work_ = presets.Chosen();
        Refresh_From_Working_Copy();
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] { Finish(true); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Finish(false); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { Show_Help(this, 404); });
    Refresh_From_Working_Copy();
}

// Stores the main line's style and enables just the editor that belongs to it. The transparent
// style, -1, matches neither test and leaves both buttons disabled.
void frmMakeLinePattern::Set_Style(int16_t style) {
    work_.Main.Style = style;
    cmdSolidSet->setEnabled(style == 0);
    cmdBrokenSet->setEnabled(style == 1);
}

void frmMakeLinePattern::Refresh_From_Working_Copy() {
    const int16_t style = work_.Main.Style;
    // Goes from the stored style back to the option's index: -1 gives 2, while 0 and 1 stay as
    // they are. Any other value gives -1, which selects no option and leaves the stored style
    // unchanged.
    const int option = style == -1 ? 2 : style == 0 ? 0 : style == 1 ? 1 : -1;
    for (QRadioButton* o : optStyle) {
        // Qt does not let the checked button of an exclusive group be unchecked. Exclusivity is
        // lifted for the moment so that a style without an option can show all three buttons off.
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
    if (option >= 0) {
        optStyle[option]->setChecked(true);
        // setChecked sends no clicked signal, so the part buttons have to be brought into line by
        // this call.
        Set_Style(style);
    } else {
        cmdSolidSet->setEnabled(false);
        cmdBrokenSet->setEnabled(false);
    }
    chkXline->setChecked(work_.Cross.On);
    cmdCrossLineSet->setEnabled(work_.Cross.On);
    chkParallelLine->setChecked(work_.Parallel.On);
    cmdParallelSet->setEnabled(work_.Parallel.On);
    Redraw();
}

// Draws from the working copy, so a change must be stored there before this is called.
void frmMakeLinePattern::Redraw() { picSample->Show_Line_Sample(work_); }

// ---- solid line ----------------------------------------------------------------

frmMakeLineSolidPattern::frmMakeLineSolidPattern(Line_Pattern& work, Line_Target target, QWidget* parent)
    : Line_Pattern_Window(work, parent, "frmMakeLineSolidPattern", "ラインパターン／実線設定", 3600, 1920),
      target_(target) {
    QGroupBox* frame = Put<QGroupBox>(this, "framSolid", "実線", 120, 120, 3360, 1140);
    Put<QLabel>(frame, {}, "線幅", 240, 330, 600, 255);
    cboSize = Put_Combo(frame, "cboSize", true, Solid_Width_List(), 900, 270, 1320, 330);
    Put<QLabel>(frame, {}, "％", 2280, 330, 300, 255);
    Put<QLabel>(frame, {}, "色", 240, 750, 600, 255);
    picColor = new Sample_Box(frame, "picColor", 900, 690, 600, 330);
    // Only width and colour are loaded and stored here. The stroke's Style belongs to the window
    // that opened this editor and stays as it is.
    const Line_Stroke& s = Stroke(work_, target_);
    Set_Combo_Text(cboSize, Box_Width_Text(s.Width));
    picColor->Set_Color(s.Color);
    Pick_Color_On_Click(picColor, this);
    cmdOK = Put_Button(this, "cmdOK", "OK", 1200, 1410, 1080, 375);
    cmdCancel = Put_Button(this, "cmdCancel", "ｷｬﾝｾﾙ", 2400, 1410, 1080, 375);
    Cancel_Button = cmdCancel;
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        // The stroke is looked up again through target_, and this is the only place where this
        // editor writes to the pattern; Cancel therefore has nothing to undo.
        Line_Stroke& w = Stroke(work_, target_);
        w.Width = Combo_Number(cboSize);
        w.Color = picColor->Color();
        Finish(true);
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Finish(false); });
}

// ---- broken line -----------------------------------------------------------------

frmMakeLineBrokenPattern::frmMakeLineBrokenPattern(Line_Pattern& work, Line_Target target, QWidget* parent)
    : Line_Pattern_Window(work, parent, "frmMakeLineBrokenPattern", "ラインパターン／破線設定", 6720, 3960),
      target_(target) {
    QGroupBox* frame = Put<QGroupBox>(this, "framBroken", "破線", 120, 120, 6480, 3120);
    const double x0 = 1800;
    Put<QLabel>(frame, {}, "使用する", 900, 300, 780, 255);
    Put<QLabel>(frame, {}, "長さ(%)", x0, 300, 1200, 255);
    Put<QLabel>(frame, {}, "空白", x0 + 1500, 300, 600, 255);
    Put<QLabel>(frame, {}, "幅(%)", x0 + 2280, 300, 1200, 255);
    Put<QLabel>(frame, {}, "色", x0 + 3600, 300, 600, 255);
    const Line_Stroke& s = Stroke(work_, target_);
    for (int i = 0; i < 6; ++i) {
        // Rows lie 405 twips apart. The last one, i = 5, starts at 660 + 5 * 405 = 2685, and its
        // panel of 360 twips from 2670 ends at 3030, inside the group's 3120.
        const double top = 660 + i * 405;
        Put<QLabel>(frame, {}, Part_Captions[i], 180, top + 30, 780, 255);
        chkUsePart[i] = Put<QCheckBox>(frame, Indexed("chkUsePart", i), "", 1140, top, 300, 300);
        picPartsFrame[i] = Put<QWidget>(frame, Indexed("picPartsFrame", i), nullptr, x0, top - 15, 4560, 360);
        cboPartsLength[i] =
            Put_Combo(picPartsFrame[i], Indexed("cboPartsLength", i), true, Part_Size_List(false), 0, 0, 1200, 330);
        chkPartsPrint[i] = Put<QCheckBox>(picPartsFrame[i], Indexed("chkPartsPrint", i), "", 1560, 15, 300, 300);
        cboPartsWidth[i] =
            Put_Combo(picPartsFrame[i], Indexed("cboPartsWidth", i), true, Part_Size_List(true), 2280, 0, 1200, 330);
        picPartsCol[i] = new Sample_Box(picPartsFrame[i], Indexed("picPartsCol", i), 3600, 15, 600, 300);
        const Broken_Part& b = s.Broken[i];
        chkUsePart[i]->setChecked(b.Use);
        Set_Combo_Text(cboPartsLength[i], Box_Number_Text(b.Length));
        // The box stands under the heading for a blank, so it is the reverse of Print: checked
        // means a gap. The OK handler turns it round again when storing.
        chkPartsPrint[i]->setChecked(!b.Print);
        Set_Combo_Text(cboPartsWidth[i], Box_Width_Text(b.Width));
        picPartsCol[i]->Set_Color(b.Color);
        Pick_Color_On_Click(picPartsCol[i], this);
        // The row is shown by hand once its controls are filled, because the toggled signals are
        // connected only afterwards.
        Show_Row(i);
        connect(chkUsePart[i], &QCheckBox::toggled, this, [this, i] { Show_Row(i); });
        connect(chkPartsPrint[i], &QCheckBox::toggled, this, [this, i] { Show_Row(i); });
    }
    cmdOK = Put_Button(this, "cmdOK", "OK", 4200, 3420, 1080, 375);
    cmdCancel = Put_Button(this, "cmdCancel", "ｷｬﾝｾﾙ", 5400, 3420, 1080, 375);
    Cancel_Button = cmdCancel;
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        Line_Stroke& w = Stroke(work_, target_);
        // All six parts are stored, unused ones included, so a row that is switched off keeps its
        // values for the next time it is opened.
        for (int i = 0; i < 6; ++i) {
            Broken_Part& b = w.Broken[i];
            b.Use = chkUsePart[i]->isChecked();
            b.Length = Combo_Number(cboPartsLength[i]);
            b.Print = !chkPartsPrint[i]->isChecked();
            b.Width = Combo_Number(cboPartsWidth[i]);
            b.Color = picPartsCol[i]->Color();
        }
        Finish(true);
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Finish(false); });
}

// The use box hides or shows the whole panel, and the blank box then decides about width and
// colour inside it. Hidden controls keep their contents, so switching a row off and on loses
// nothing.
void frmMakeLineBrokenPattern::Show_Row(int i) {
    picPartsFrame[i]->setVisible(chkUsePart[i]->isChecked());
    const bool dash = !chkPartsPrint[i]->isChecked();  // a gap has only a length
    cboPartsWidth[i]->setVisible(dash);
    picPartsCol[i]->setVisible(dash);
}

// ---- double line -----------------------------------------------------------------

frmMakeLineParallelPattern::frmMakeLineParallelPattern(Line_Pattern& work, QWidget* parent)
    : Line_Pattern_Window(work, parent, "frmMakeLineParallelPattern", "ラインパターン／二重線設定", 5160, 3960) {
    const Line_Parallel_Set& p = work_.Parallel;
    QGroupBox* gap = Put<QGroupBox>(this, "framDistance", "間隔", 120, 120, 2280, 720);
    cboPartsWidth = Put_Combo(gap, "cboPartsWidth", true, Parallel_Distance_List(), 180, 300, 1320, 330);
    Put<QLabel>(gap, {}, "％", 1620, 360, 300, 255);
    Set_Combo_Text(cboPartsWidth, Box_Number_Text(p.Distance));
    QGroupBox* inner = Put<QGroupBox>(this, "framInner", "内部", 2520, 120, 2520, 720);
    chkInnerCol = Put<QCheckBox>(inner, "chkInnerCol", "塗り潰し", 120, 330, 1140, 300);
    Put<QLabel>(inner, {}, "内部色", 1320, 360, 600, 255);
    picCol = new Sample_Box(inner, "picCol", 1920, 330, 480, 300);
    chkInnerCol->setChecked(p.Fill_On);
    picCol->Set_Color(p.Fill_Color);
    // The fill colour can be changed only while filling is on. The first state is set here because
    // the connection below acts only on later changes.
    picCol->setEnabled(p.Fill_On);
    Pick_Color_On_Click(picCol, this);
    connect(chkInnerCol, &QCheckBox::toggled, picCol, &QWidget::setEnabled);

    QGroupBox* center = Put<QGroupBox>(this, "framCenter", "中心線", 120, 960, 4920, 2340);
    chkCenterLine = Put<QCheckBox>(center, "chkCenterLine", "中心線の表示", 240, 300, 2040, 300);
    chkCenterLinePat = Put<QCheckBox>(center, "chkCenterLinePat", "平行線と同じ線種", 2400, 300, 2400, 300);
    framCenterLinePat = Put<QGroupBox>(center, "framCenterLinePat", "線種", 240, 720, 4440, 1440);
    optStyle[0] = Put<QRadioButton>(framCenterLinePat, "optStyle[0]", "実　線", 240, 360, 1200, 300);
    optStyle[1] = Put<QRadioButton>(framCenterLinePat, "optStyle[1]", "破　線", 240, 780, 1200, 300);
    cmdSolidSet = Put_Button(framCenterLinePat, "cmdSolidSet", "実線設定", 1680, 300, 1560, 375);
    cmdBrokenSet = Put_Button(framCenterLinePat, "cmdBrokenSet", "破線設定", 1680, 720, 1560, 375);
    chkCenterLine->setChecked(p.Center_On);
    chkCenterLinePat->setChecked(p.Center_Same);
    // The centre line's own style matters only when it does not take the style of the parallel
    // lines, so its group is hidden in that case.
    framCenterLinePat->setVisible(!p.Center_Same);
    connect(chkCenterLinePat, &QCheckBox::toggled, this, [this](bool on) { framCenterLinePat->setVisible(!on); });
    // Runs on a click and writes the centre line's style into the working copy straight away. This
    // is one of the changes that Cancel takes back through saved_.
    auto style = [this](int16_t s) {
        work_.Parallel.Center.Style = s;
        cmdSolidSet->setEnabled(s == 0);
        cmdBrokenSet->setEnabled(s == 1);
    };
    for (int i = 0; i < 2; ++i) connect(optStyle[i], &QRadioButton::clicked, this, [style, i] { style(int16_t(i)); });
    const int16_t cs = p.Center.Style;
    // A style other than 0 or 1 checks no option and disables both buttons, until the user picks
    // one.
    if (cs == 0 || cs == 1) optStyle[cs]->setChecked(true);
    cmdSolidSet->setEnabled(cs == 0);
    cmdBrokenSet->setEnabled(cs == 1);
    // The centre line's editors write into the working copy at once; Cancel
    // puts back the copy taken here.
    connect(cmdSolidSet, &QPushButton::clicked, this, [this] {
        frmMakeLineSolidPattern editor(work_, Line_Target::Center, this);
        Run_Picker(editor);
    });
    connect(cmdBrokenSet, &QPushButton::clicked, this, [this] {
        frmMakeLineBrokenPattern editor(work_, Line_Target::Center, this);
        Run_Picker(editor);
    });
    // Nothing in this constructor has written to work_ so far, so this is the state at opening.
    // The whole pattern is copied, and Cancel restores it as a whole.
    saved_ = work_;

    cmdOK = Put_Button(this, "cmdOK", "OK", 2760, 3450, 1080, 375);
    cmdCancel = Put_Button(this, "cmdCancel", "ｷｬﾝｾﾙ", 3960, 3450, 1080, 375);
    Cancel_Button = cmdCancel;
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        // The values held only by the controls are stored here; the centre line's style and stroke
        // are already in the working copy by now.
        Line_Parallel_Set& w = work_.Parallel;
        w.Distance = Combo_Number(cboPartsWidth);
        w.Fill_On = chkInnerCol->isChecked();
        w.Fill_Color = picCol->Color();
        w.Center_On = chkCenterLine->isChecked();
        w.Center_Same = chkCenterLinePat->isChecked();
        Finish(true);
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        work_ = saved_;
        Finish(false);
    });
}

// ---- cross parts -------------------------------------------------------------------

frmMakeLineCrossPattern::frmMakeLineCrossPattern(Line_Pattern& work, QWidget* parent)
    : Line_Pattern_Window(work, parent, "frmMakeLineCrossPattern", "ラインパターン／交差線・円・記号設定", 8760, 3960) {
    QGroupBox* frame = Put<QGroupBox>(this, "framCross", "交差線", 120, 120, 8520, 3120);
    const double x0 = 1800;
    Put<QLabel>(frame, {}, "使用する", 900, 300, 780, 255);
    Put<QLabel>(frame, {}, "形状", x0, 300, 960, 255);
    Put<QLabel>(frame, {}, "長さ・大きさ(%)", x0 + 1080, 300, 1320, 255);
    lblWidthHeading = Put<QLabel>(frame, "lblWidthHeading", "幅(%)", x0 + 2520, 300, 1080, 255);
    Put<QLabel>(frame, {}, "色", x0 + 3720, 300, 600, 255);
    Put<QLabel>(frame, {}, "間隔(%)", x0 + 4440, 300, 1080, 255);
    // The order is the stored Kind: 0 line, 1 circle, 2 square, 3 mark. Shape_Chosen and the OK
    // handler use the list index as that code, so a new shape can only be added at the end.
    const std::vector<std::string> shapes{"線", "円", "四角", "記号"};
    for (int i = 0; i < 6; ++i) {
        const Cross_Part& c = work_.Cross.Part[i];
        const double top = 660 + i * 405;
        Put<QLabel>(frame, {}, Part_Captions[i], 180, top + 30, 780, 255);
        chkUseXPart[i] = Put<QCheckBox>(frame, Indexed("chkUseXPart", i), "", 1140, top, 300, 300);
        QWidget* row = picXPartsFrame[i] =
            Put<QWidget>(frame, Indexed("picXPartsFrame", i), nullptr, x0, top - 15, 6600, 360);
        cboXlineShape[i] = Put_Combo(row, Indexed("cboXlineShape", i), false, shapes, 0, 0, 960, 330);
        cboXPartsLength[i] =
            Put_Combo(row, Indexed("cboXPartsLength", i), true, Part_Size_List(false), 1080, 0, 1320, 330);
        cboXPartsWidth[i] =
            Put_Combo(row, Indexed("cboXPartsWidth", i), true, Part_Size_List(true), 2520, 0, 1080, 330);
        picXPartsCol[i] = new Sample_Box(row, Indexed("picXPartsCol", i), 3720, 15, 600, 300);
        cboXPartsInterval[i] =
            Put_Combo(row, Indexed("cboXPartsInterval", i), true, Part_Size_List(false), 4440, 0, 1080, 330);
        cmdMark[i] = Put_Button(row, Indexed("cmdMark", i), "記号設定", 5640, 0, 960, 330);
        chkUseXPart[i]->setChecked(c.Use);
        row->setVisible(c.Use);
        if (c.Kind >= 0 && c.Kind <= 3) cboXlineShape[i]->setCurrentIndex(c.Kind);
        Set_Combo_Text(cboXPartsLength[i], Box_Number_Text(c.Length));
        Set_Combo_Text(cboXPartsWidth[i], Box_Width_Text(c.Width));
        picXPartsCol[i]->Set_Color(c.Color);
        Set_Combo_Text(cboXPartsInterval[i], Box_Number_Text(c.Interval));
        Pick_Color_On_Click(picXPartsCol[i], this);
        // The index change signal is connected only below, so the row's controls are matched to
        // the loaded shape by hand.
        Shape_Chosen(i);
        connect(chkUseXPart[i], &QCheckBox::toggled, row, &QWidget::setVisible);
        connect(cboXlineShape[i], &QComboBox::currentIndexChanged, this, [this, i] { Shape_Chosen(i); });
        // The mark is stored at once: it stays even when this editor is then
        // cancelled.
        connect(cmdMark[i], &QPushButton::clicked, this,
                [this, i] { Show_Hatch_Mark_Dialog(work_.Cross.Part[i].Mark, this); });
    }
    cmdOK = Put_Button(this, "cmdOK", "OK", 6240, 3420, 1080, 375);
    cmdCancel = Put_Button(this, "cmdCancel", "ｷｬﾝｾﾙ", 7440, 3420, 1080, 375);
    Cancel_Button = cmdCancel;
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < 6; ++i) {
            Cross_Part& c = work_.Cross.Part[i];
            c.Use = chkUseXPart[i]->isChecked();
            c.Kind = int16_t(cboXlineShape[i]->currentIndex());
            c.Length = Combo_Number(cboXPartsLength[i]);
            c.Width = Combo_Number(cboXPartsWidth[i]);
            c.Color = picXPartsCol[i]->Color();
            c.Interval = Combo_Number(cboXPartsInterval[i]);
        }
        Finish(true);
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Finish(false); });
}

// Width applies to the line shape, index 0, and the mark button to the mark shape, index 3. Circle
// and square show neither of the two.
void frmMakeLineCrossPattern::Shape_Chosen(int i) {
    const int shape = cboXlineShape[i]->currentIndex();
    cboXPartsWidth[i]->setVisible(shape == 0);
    lblWidthHeading->setVisible(shape == 0);
    cmdMark[i]->setVisible(shape == 3);
}

// ---- line ends ---------------------------------------------------------------------

frmMakeLineEdgePattern::frmMakeLineEdgePattern(Line_Pattern& work, QWidget* parent)
    : Line_Pattern_Window(work, parent, "frmMakeLineEdgePattern", "ラインパターン／線端・中間点接合設定", 5640, 2880) {
    const Line_Edge_Style& e = work_.Edge;
    QGroupBox* ends = Put<QGroupBox>(this, "framEdge", "線端", 120, 120, 2160, 1560);
    QGroupBox* joins = Put<QGroupBox>(this, "framConnect", "中間点接合", 2400, 120, 3120, 1560);
    // The place in each list is the stored code: caps are 0 round, 1 square, 2 flat, and joins are
    // 0 round, 1 bevel, 2 miter.
    const char* caps[3] = {"丸い", "四角い", "たいら"};
    const char* connects[3] = {"丸い", "たいら（ベベル接合）", "とがった（マイター接合）"};
    for (int i = 0; i < 3; ++i) {
        optEdge[i] = Put<QRadioButton>(ends, Indexed("optEdge", i), caps[i], 240, 330 + i * 360, 1800, 300);
        optConnect[i] = Put<QRadioButton>(joins, Indexed("optConnect", i), connects[i], 240, 330 + i * 360, 2760, 300);
    }
    Put<QLabel>(this, {}, "マイター接合の限界値", 360, 1890, 2400, 255);
    txtMiterDir = Put<QLineEdit>(this, "txtMiterDir", nullptr, 2760, 1830, 1200, 330);
    // A code outside 0 to 2 leaves its group without a checked option, and the OK handler then
    // keeps that code.
    if (e.Cap >= 0 && e.Cap <= 2) optEdge[e.Cap]->setChecked(true);
    if (e.Join >= 0 && e.Join <= 2) optConnect[e.Join]->setChecked(true);
    txtMiterDir->setText(Qs(Box_Number_Text(e.Miter_Limit)));
    // The limit matters to mitered joins alone, so the field can be edited only while the third
    // option is checked. The OK handler stores its number for the other joins too.
    txtMiterDir->setEnabled(optConnect[2]->isChecked());
    connect(optConnect[2], &QRadioButton::toggled, txtMiterDir, &QWidget::setEnabled);
    cmdOK = Put_Button(this, "cmdOK", "OK", 3240, 2370, 1080, 375);
    cmdCancel = Put_Button(this, "cmdCancel", "ｷｬﾝｾﾙ", 4440, 2370, 1080, 375);
    Cancel_Button = cmdCancel;
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        Line_Edge_Style& w = work_.Edge;
        const int32_t cap = Get_Option_Index({optEdge.begin(), optEdge.end()});
        const int32_t join = Get_Option_Index({optConnect.begin(), optConnect.end()});
        if (cap >= 0) w.Cap = cap;  // a stored code none of the options stands for is kept
        if (join >= 0) w.Join = join;
        w.Miter_Limit = Box_Number(Ss(txtMiterDir->text()));
        Finish(true);
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Finish(false); });
}
