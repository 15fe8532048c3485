// The print dialog frmPrinter ("印刷"): printer, paper and orientation, the
// printer's own page settings, and a to-scale preview of the page where the
// map is sized (percent) and dragged into place.  It does not print: after
// 印刷実行 it gives the print zoom and offsets for the view record.
//
// The chosen printer, paper and orientation live in the print session for
// the run of the program; they are never written into the system's printer
// settings.  Besides the installed printers the session offers a PDF file.
#pragma once

#include <QDialog>
#include <QImage>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "output/print_layout.h"
#include "output/ui/printer_module.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
struct Screen_View;

// The name of the PDF pseudo-printer in the printer list.
extern const char* const Pdf_Printer_Name;

struct Print_Session {
    Print_Session();
    ~Print_Session();
    // The current printer, with its paper and orientation; null without the
    // printer module.
    std::unique_ptr<Printer_Device> Printer;
    std::string Printer_Name;           // Pdf_Printer_Name or an installed printer
    std::string Pdf_Path;               // the PDF file printed to last, offered at the next print
    // -1 when the preview must be rebuilt (the output window refitted its
    // canvas, or the paper changed).
    int16_t Paper_Changed = -1;
    // What the dialog showed when it was last closed with 印刷実行; a
    // Cancel forgets it.
    bool Kept = false;
    int32_t Percent = 100;
    Control_Box Area;
    // Chooses a printer by name (the PDF printer when none of that name is
    // installed); false when it cannot be used (or there is no printer
    // module).
    bool Choose_Printer(const std::string& name);
    bool Is_Pdf() const { return Printer_Name == Pdf_Printer_Name; }
    Print_Page Page() const;
};

// The program's session (the system's default printer, else the PDF file),
// made at the first call (asking the system for its printers).
Print_Session& Current_Print_Session();
// The program's session when made already, else null.
Print_Session* Current_Print_Session_If_Made();

class frmPrinter : public QDialog {
    Q_OBJECT
public:
    frmPrinter(Print_Session& session, const QImage& canvas, QWidget* parent = nullptr);

    QGroupBox *framPrinter, *framPaper, *framDir, *framSize;
    QComboBox *cboPrinter, *cboPaperSize, *cboMaxSize;
    QPushButton *cmdPrinterProperty, *cmdPrintGo, *Command2;
    std::array<QRadioButton*, 3> optPaperDir{};  // [1] 縦, [2] 横
    QFrame *framP, *picOuter, *picPaper, *picScaleSize;
    QLabel* picPrintArea;

    // The preview's boxes (twips) and the percentage.
    const Print_Preview& Preview() const { return preview_; }
    Control_Box Area() const { return area_; }
    int32_t Percent() const { return percent_; }
    // After 印刷実行: what goes into the view record.
    Print_Placement Placement;

    // Rebuilds the preview when the paper changed, else refreshes the thumbnail.
    void PaperSizeSet();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;
    // キャンセル, Escape and the close box alike: the next show starts afresh.
    void reject() override;

private:
    bool Get_Printer_Property();
    void Fill_Paper_List();
    void Size_Changed();
    void Place_Area();
    void SetBitMap();
    Print_Session& session_;
    QImage canvas_;
    Print_Preview preview_;
    Control_Box area_;
    int32_t percent_ = 100;
    bool has_preview_ = false;
    bool filling_ = false;
    QPoint drag_start_;
    Control_Box drag_from_;
    bool dragging_ = false;
};

// Shows the dialog modally; on 印刷実行 writes the print zoom and offsets
// into the view and returns true; false on キャンセル or the close box.
bool Show_Print_Dialog(QWidget* parent, Print_Session& session, const QImage& canvas, Screen_View& view);
