// The printer module (libzv_printer.so): Qt PrintSupport's printers for the
// print dialog's session, loaded at the first print dialog (see
// output/ui/printer_module.h).
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "output/ui/printer_module.h"

namespace {

// Holds the QPrinter by value, so the reference that Device() returns and the printer behind a
// page setup dialog last only as long as this object.
class Qt_Printer final : public Printer_Device {
public:
    explicit Qt_Printer(const QString& name) : printer_(QPrinter::HighResolution) {
        // An unknown name gives a null QPrinterInfo, the same as an empty one, so both end in the
        // PDF branch.
        const QPrinterInfo info = name.isEmpty() ? QPrinterInfo() : QPrinterInfo::printerInfo(name);
        if (!info.isNull()) {
            printer_.setPrinterName(info.printerName());
        } else {
            printer_.setOutputFormat(QPrinter::PdfFormat);
            printer_.setPageSize(QPageSize(QPageSize::A4));
        }
        printer_.setFullPage(false);
    }
    QPagedPaintDevice& Device() override { return printer_; }
    bool Valid() const override { return printer_.isValid(); }
    // Read back from the printer on each call, because QPrinter itself turns to PDF when
    // Set_Output_File passes a path ending in .pdf.
    bool Pdf_File() const override { return printer_.outputFormat() == QPrinter::PdfFormat; }
    int Resolution() const override { return printer_.resolution(); }
    void Set_Output_File(const QString& path) override { printer_.setOutputFileName(path); }
    QDialog* New_Page_Setup(QWidget* parent) override { return new QPageSetupDialog(&printer_, parent); }

private:
    QPrinter printer_;
};

QStringList Printer_Names() { return QPrinterInfo::availablePrinterNames(); }
QString Default_Printer() { return QPrinterInfo::defaultPrinterName(); }
QList<QPageSize> Page_Sizes(const QString& printer) { return QPrinterInfo::printerInfo(printer).supportedPageSizes(); }
Printer_Device* New_Printer(const QString& printer) { return new Qt_Printer(printer); }

}  // namespace

// The entries follow the field order of Printer_Functions. The extern "C" keeps the symbol's plain
// name, which must equal ZV_PRINTER_MODULE_TABLE, and gives this const object external linkage.
extern "C" __attribute__((visibility("default"))) const Printer_Functions zv_printer_functions = {
    Printer_Module_Version, &Printer_Names, &Default_Printer, &Page_Sizes, &New_Printer,
};
