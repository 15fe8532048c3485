/*
 * Lets the user choose printer, paper, orientation, size and place for one canvas image, and turns
 * the choice into the print zoom and offsets of a view. The Print_Session outlives each dialog and
 * holds the printer and the last placement. A change of printer, paper or orientation sets
 * Paper_Changed to -1 and calls PaperSizeSet, which rebuilds the preview at 100 percent. Sizing
 * and dragging then alter area_, kept in twips relative to the printable part, and the print
 * button converts it into Placement.
 */
#include "output/ui/print_dialog.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include "common/program_module.h"
#include "common/twips.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"
#include "common/ui/placement.h"
#include "viewrecords/screen_view.h"

const char* const Pdf_Printer_Name = "PDFファイル";

namespace {


constexpr double Outer = 3615;  // the preview square, twips

// The papers offered for the PDF file.
const QPageSize::PageSizeId Pdf_Papers[] = {QPageSize::A3, QPageSize::A4,     QPageSize::A5,   QPageSize::B4,
                                            QPageSize::B5, QPageSize::Letter, QPageSize::Legal};

// The fixed list serves the PDF file, and also a printer that reports no papers or a program
// without the printer module, so the result is never empty.
QList<QPageSize> Papers_Of(const Print_Session& s) {
    if (!s.Is_Pdf())
        if (const Printer_Functions* printers = Printer_Module()) {
            const QList<QPageSize> list = printers->Page_Sizes(QString::fromStdString(s.Printer_Name));
            if (!list.isEmpty()) return list;
        }
    QList<QPageSize> list;
    for (QPageSize::PageSizeId id : Pdf_Papers) list << QPageSize(id);
    return list;
}

}  // namespace

// Can be null, and every caller tests for that; the dialog then offers the PDF name alone.
const Printer_Functions* Printer_Module() {
    return Program_Module_Table<Printer_Functions>(ZV_PRINTER_MODULE_NAME, ZV_PRINTER_MODULE_TABLE,
                                                   Printer_Module_Version);
}

Print_Session::Print_Session() {
    const Printer_Functions* printers = Printer_Module();
    const QString def = printers ? printers->Default_Printer() : QString();
    Choose_Printer(def.isEmpty() ? Pdf_Printer_Name : def.toStdString());
}
Print_Session::~Print_Session() = default;

// Returns whether the chosen printer is usable. Without the printer module Printer is left null,
// so Page() must not be called after that failure.
bool Print_Session::Choose_Printer(const std::string& name) {
    const Printer_Functions* printers = Printer_Module();
    if (!printers) {
        Printer.reset();
        Printer_Name = Pdf_Printer_Name;
        Paper_Changed = -1;
        return false;
    }
    // An empty name asks the module for the PDF device. The device has the last word: if it
    // reports a PDF file, the session takes the PDF name whatever was asked for.
    std::unique_ptr<Printer_Device> p(
        printers->New_Printer(name == Pdf_Printer_Name ? QString() : QString::fromStdString(name)));
    Printer_Name = p->Pdf_File() ? Pdf_Printer_Name : name;
    // The same paper and orientation as before, where the new printer has them.
    if (Printer) {
        // The old device is still needed here and is destroyed only by the move below.
        p->Device().setPageOrientation(Printer->Device().pageLayout().orientation());
        p->Device().setPageSize(Printer->Device().pageLayout().pageSize());
    }
    Printer = std::move(p);
    Paper_Changed = -1;
    return Printer->Valid();
}

// Sizes in device pixels: the full sheet, then the part inside the margins. A portrait Letter
// sheet of 8.5 by 11 inches at 600 dpi has a full size of 5100 by 6600. Printer must not be null.
Print_Page Print_Session::Page() const {
    const int res = Printer->Resolution();
    const QRect full = Printer->Device().pageLayout().fullRectPixels(res);
    const QRect paint = Printer->Device().pageLayout().paintRectPixels(res);
    return {double(full.width()), double(full.height()), double(paint.width()), double(paint.height())};
}

namespace {

// Holds an empty pointer until the first real use, so that the two accessors below can share it
// and one can look without creating.
std::unique_ptr<Print_Session>& Program_Print_Session() {
    static std::unique_ptr<Print_Session> session;
    return session;
}

}  // namespace

Print_Session& Current_Print_Session() {
    std::unique_ptr<Print_Session>& s = Program_Print_Session();
    if (!s) s = std::make_unique<Print_Session>();
    return *s;
}

// Null while no session exists; asking does not create one and so does not query the printers.
Print_Session* Current_Print_Session_If_Made() { return Program_Print_Session().get(); }

// The controls are filled before any signal is connected, so loading triggers no handler. The
// session is kept by reference and must outlive the dialog.
frmPrinter::frmPrinter(Print_Session& session, const QImage& canvas, QWidget* parent)
    : QDialog(parent), session_(session), canvas_(canvas) {
    Set_Form(this, "frmPrinter", Qs("印刷"), 4200, 6435);

    framPrinter = Put<QGroupBox>(this, "framPrinter", Qs("プリンタ"), 120, 60, 3960, 1095);
    cboPrinter = Put<QComboBox>(framPrinter, "cboPrinter", nullptr, 120, 360, 2520, 330);
    cmdPrinterProperty = Put<QPushButton>(framPrinter, "cmdPrinterProperty", Qs("プロパティ"), 2730, 338, 1110, 375);
    cmdPrinterProperty->setAutoDefault(false);

    framPaper = Put<QGroupBox>(this, "framPaper", Qs("用紙"), 120, 1215, 2400, 660);
    cboPaperSize = Put<QComboBox>(framPaper, "cboPaperSize", nullptr, 120, 240, 2160, 330);

    framDir = Put<QGroupBox>(this, "framDir", Qs(" 用紙の向き"), 2640, 1215, 1440, 660);
    // Index 0 is a filler, so that i matches the button numbers: 1 portrait, 2 landscape.
    const char* dirs[3] = {"", "縦", "横"};
    for (int i = 1; i <= 2; ++i) {
        optPaperDir[i] =
            Put<QRadioButton>(framDir, Indexed("optPaperDir", i), Qs(dirs[i]), 120 + (i - 1) * 660, 270, 600, 300);
    }

    framSize = Put<QGroupBox>(this, "framSize", Qs("サイズ"), 120, 1935, 1560, 660);
    cboMaxSize = Put<QComboBox>(framSize, "cboMaxSize", nullptr, 120, 240, 1035, 330);
    cboMaxSize->setEditable(true);
    cboMaxSize->setInsertPolicy(QComboBox::NoInsert);
    // 100 has to stay the first entry: PaperSizeSet selects index 0 when it goes back to full
    // size.
    for (int v = 100; v >= 10; v -= 10) cboMaxSize->addItem(QString::number(v));
    cboMaxSize->setCurrentIndex(0);
    Put<QLabel>(framSize, "Label1", Qs("％"), 1200, 285, 300, 270);

    cmdPrintGo = Put<QPushButton>(this, "cmdPrintGo", Qs("印刷実行"), 1800, 2040, 1095, 450);
    cmdPrintGo->setAutoDefault(false);
    Command2 = Put<QPushButton>(this, "Command2", Qs("キャンセル"), 2985, 2040, 1095, 450);
    Command2->setAutoDefault(false);

    framP = Put<QFrame>(this, "framP", nullptr, 292, 2700, Outer, Outer);
    picOuter = Put<QFrame>(framP, "picOuter", nullptr, 0, 0, Outer, Outer);
    picOuter->setStyleSheet("#picOuter { background: rgb(128, 128, 128); }");
    // The frames are nested: paper in the grey square, printable part in the paper, image in the
    // printable part. Each position is therefore relative to its parent, which is why area_ can be
    // checked against the printable size alone.
    picPaper = new QFrame(picOuter);
    picPaper->setObjectName("picPaper");
    picPaper->setStyleSheet("#picPaper { background: white; }");
    picScaleSize = new QFrame(picPaper);
    picScaleSize->setObjectName("picScaleSize");
    picScaleSize->setStyleSheet("#picScaleSize { background: rgb(235, 235, 235); }");
    picPrintArea = new QLabel(picScaleSize);
    picPrintArea->setObjectName("picPrintArea");
    picPrintArea->setScaledContents(false);
    picPrintArea->setCursor(Qt::SizeAllCursor);
    picPrintArea->installEventFilter(this);

    // Loading: the printers, the current one's settings and the preview.
    if (const Printer_Functions* printers = Printer_Module())
        for (const QString& name : printers->Printer_Names()) cboPrinter->addItem(name);
    cboPrinter->addItem(Qs(Pdf_Printer_Name));
    cboPrinter->setCurrentText(QString::fromStdString(session_.Printer_Name));
    if (Get_Printer_Property()) {
        Fill_Paper_List();
        // After 印刷実行 the next show keeps the size and the place, unless
        // the canvas was refitted meanwhile.
        const bool keep = session_.Kept && session_.Paper_Changed == 0;
        // keep had to be worked out before this line overwrites the flag. PaperSizeSet then builds
        // the preview and resets size and place, so the kept values can only be put back after it.
        session_.Paper_Changed = -1;
        PaperSizeSet();
        if (keep) {
            percent_ = session_.Percent;
            cboMaxSize->setCurrentText(QString::number(percent_));
            area_ = session_.Area;
            Place_Area();
        }
    }

    // The activated signal comes from the user's choice only, not from setting the text in code.
    // With an unusable printer the handler stops early, since there is no paper to list.
    connect(cboPrinter, &QComboBox::activated, this, [this](int) {
        session_.Choose_Printer(cboPrinter->currentText().toStdString());
        if (!Get_Printer_Property()) return;
        Fill_Paper_List();
        session_.Paper_Changed = -1;
        PaperSizeSet();
    });
    connect(cboPaperSize, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Clearing the list reports index -1, and filling it reports rows the user did not choose;
        // neither may reach the printer.
        if (filling_ || i < 0) return;
        const QPageSize size = cboPaperSize->itemData(i).value<QPageSize>();
        if (size.isEquivalentTo(session_.Printer->Device().pageLayout().pageSize())) return;  // the same paper: nothing
        session_.Printer->Device().setPageSize(size);
        session_.Paper_Changed = -1;
        PaperSizeSet();
    });
    for (int i = 1; i <= 2; ++i)
        connect(optPaperDir[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // A switch toggles both buttons, one off and one on; only the one going on acts.
            if (!on || filling_) return;
            const auto want = i == 1 ? QPageLayout::Portrait : QPageLayout::Landscape;
            if (session_.Printer->Device().pageLayout().orientation() == want) return;
            session_.Printer->Device().setPageOrientation(want);
            session_.Paper_Changed = -1;
            PaperSizeSet();
        });
    connect(cboMaxSize, &QComboBox::activated, this, [this](int) { Size_Changed(); });
    // Covers a typed number, on Enter or on leaving the box; the connection above covers a choice
    // from the list.
    connect(cboMaxSize->lineEdit(), &QLineEdit::editingFinished, this, [this] { Size_Changed(); });
    connect(cmdPrinterProperty, &QPushButton::clicked, this, [this] {
        // The sheet's result is not looked at. Comparing the layouts tells whether anything
        // changed, and an unchanged layout keeps the current size and place.
        const QPageLayout before = session_.Printer->Device().pageLayout();
        const std::unique_ptr<QDialog> sheet(session_.Printer->New_Page_Setup(this));
        Run_Modal(*sheet);
        if (!session_.Printer->Device().pageLayout().isEquivalentTo(before)) {
            Fill_Paper_List();
            session_.Paper_Changed = -1;
            PaperSizeSet();
        }
    });
    connect(cmdPrintGo, &QPushButton::clicked, this, [this] {
        // With an up-to-date preview the first call only redraws the image. The second takes in a
        // number still standing in the size box, so both must precede the placement, which is
        // computed from area_ and percent_.
        PaperSizeSet();
        Size_Changed();
        Placement = Print_Placement_of(session_.Page(), preview_, area_, percent_, canvas_.width());
        session_.Kept = true;
        session_.Percent = percent_;
        session_.Area = area_;
        accept();
    });
    connect(Command2, &QPushButton::clicked, this, &frmPrinter::reject);
}

// Checks only that the session has a valid printer. If not, it tells the user and hides or
// disables whatever would use the device; choosing another printer runs it again and can bring the
// controls back.
bool frmPrinter::Get_Printer_Property() {
    const bool ok = session_.Printer && session_.Printer->Valid();
    if (!ok) Show_MsgBox("プリンタのプロパティを取得できませんでした。", 1);
    framPaper->setVisible(ok);
    framDir->setVisible(ok);
    framSize->setVisible(ok);
    cmdPrinterProperty->setEnabled(ok);
    cmdPrintGo->setEnabled(ok);
    return ok;
}

void frmPrinter::Fill_Paper_List() {
    // Adding the first row to an empty box makes it current. Without the flag, that would set the
    // printer to the first paper in the list.
    filling_ = true;
    cboPaperSize->clear();
    const QPageSize current = session_.Printer->Device().pageLayout().pageSize();
    int chosen = -1;
    for (const QPageSize& p : Papers_Of(session_)) {
        if (chosen < 0 && p.isEquivalentTo(current)) chosen = cboPaperSize->count();
        cboPaperSize->addItem(p.name(), QVariant::fromValue(p));
    }
    filling_ = false;
    // A printer whose paper is not in its own list gets the first one.
    if (chosen < 0 && cboPaperSize->count() > 0) {
        // The device is set directly, because the handler that would normally do it is held off
        // while the row is selected below.
        session_.Printer->Device().setPageSize(cboPaperSize->itemData(0).value<QPageSize>());
        chosen = 0;
    }
    filling_ = true;
    cboPaperSize->setCurrentIndex(chosen);
    const bool portrait = session_.Printer->Device().pageLayout().orientation() == QPageLayout::Portrait;
    optPaperDir[portrait ? 1 : 2]->setChecked(true);
    filling_ = false;
}

// Paper_Changed 0 means the preview still fits the session's paper. Then only the image is
// redrawn, and size and place survive; otherwise everything is computed anew from the page and the
// canvas proportions.
void frmPrinter::PaperSizeSet() {
    if (session_.Paper_Changed == 0 && has_preview_) {
        SetBitMap();
        return;
    }
    preview_ = Paper_Size_Set(session_.Page(), canvas_.width(), canvas_.height(), Outer);
    Place_Twips(picPaper, preview_.Paper.Left, preview_.Paper.Top, preview_.Paper.Width, preview_.Paper.Height);
    Place_Twips(picScaleSize, preview_.Printable.Left, preview_.Printable.Top, preview_.Printable.Width,
                preview_.Printable.Height);
    // Selecting by code does not send activated, so Size_Changed does not run and percent_ and
    // area_ are set here by hand.
    cboMaxSize->setCurrentIndex(0);
    percent_ = 100;
    area_ = preview_.Area;
    has_preview_ = true;
    Place_Area();
    session_.Paper_Changed = 0;
}

void frmPrinter::Place_Area() {
    Place_Twips(picPrintArea, area_.Left, area_.Top, area_.Width, area_.Height);
    SetBitMap();
}

// Scales from the full canvas each time, so repeated resizing does not wear the image down. The
// box alone sets the shape, and a null canvas or an empty box clears the label.
void frmPrinter::SetBitMap() {
    const QSize box = picPrintArea->size();
    if (canvas_.isNull() || box.isEmpty()) {
        picPrintArea->clear();
        return;
    }
    picPrintArea->setPixmap(QPixmap::fromImage(canvas_.scaled(box, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
}

// Does nothing before the first preview, as there is no area to scale. The box is rewritten when
// its text is not the plain number in use: if "080" is read as 80, it then shows "80". The current
// area_ is passed in along with the new percentage.
void frmPrinter::Size_Changed() {
    if (!has_preview_) return;
    percent_ = Print_Size_Percent(cboMaxSize->currentText().toStdString());
    if (cboMaxSize->currentText() != QString::number(percent_)) cboMaxSize->setCurrentText(QString::number(percent_));
    area_ = Scale_Print_Area(preview_, area_, percent_);
    Place_Area();
}

bool frmPrinter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != picPrintArea) return QDialog::eventFilter(watched, event);
    const double tx = Twips_Per_Pixel_X, ty = Twips_Per_Pixel_Y;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(event);
        // The grab point within the image, subtracted later so that the image does not jump to put
        // its corner under the mouse.
        drag_start_ = m->position().toPoint();
        drag_from_ = area_;
        dragging_ = true;
        return true;
    }
    case QEvent::MouseMove: {
        if (!dragging_) break;
        auto* m = static_cast<QMouseEvent*>(event);
        // The label moves with the mouse, which shifts its own coordinates, so positions are
        // mapped to the fixed frame around it. Only the widget moves here; area_ waits for the
        // release.
        const QPoint in_box = picPrintArea->mapTo(picScaleSize, m->position().toPoint());
        picPrintArea->move(in_box - drag_start_);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!dragging_) break;
        dragging_ = false;
        auto* m = static_cast<QMouseEvent*>(event);
        const QPoint in_box = picPrintArea->mapTo(picScaleSize, m->position().toPoint());
        if (!picScaleSize->rect().contains(in_box)) {
            area_ = drag_from_;  // dropped elsewhere: nothing moves
        } else {
            // Pixels back to twips. Grabbed at (10, 5) and released at (50, 30) in the frame, the
            // corner is at (40, 25), which at 15 twips per pixel is 600 and 375.
            area_.Left = (in_box.x() - drag_start_.x()) * tx;
            area_.Top = (in_box.y() - drag_start_.y()) * ty;
            area_ = Check_Print_Area(area_, preview_.Printable.Width, preview_.Printable.Height);
        }
        // Needed in both cases: the label was moved freely during the drag and has to be set back
        // to area_.
        Place_Area();
        return true;
    }
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

void frmPrinter::keyPressEvent(QKeyEvent* e) {
    // Enter moves the focus to 印刷実行; it does not press it.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Takes in a typed size before the focus leaves the box.
        if (cboMaxSize->hasFocus()) Size_Changed();
        cmdPrintGo->setFocus();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Reached by the cancel button, Escape and closing the window. The next show then starts at 100
// percent instead of the kept size and place.
void frmPrinter::reject() {
    session_.Kept = false;
    QDialog::reject();
}

// The view is written only after acceptance; on cancel it keeps its zoom and offsets, though
// printer and paper choices remain in the session.
bool Show_Print_Dialog(QWidget* parent, Print_Session& session, const QImage& canvas, Screen_View& view) {
    frmPrinter d(session, canvas, parent);
    if (Run_Modal(d) != QDialog::Accepted) return false;
    view.Print_Zoom = d.Placement.Zoom;
    view.Print_Offset_X = d.Placement.Offset_X;
    view.Print_Offset_Y = d.Placement.Offset_Y;
    return true;
}
