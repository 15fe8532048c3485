// What passes between the print dialog's session (zv_output_ui) and its
// printer module (output/ui/printer, libzv_printer.so, over Qt
// PrintSupport), loaded at the first print dialog through
// common/program_module.h: a start that prints nothing loads no Qt
// PrintSupport.  The system's printers, and a printer as a paged paint
// device with what a printer adds to one.  Raise Printer_Module_Version with
// any change here; a table of another version is not used.
#pragma once

#include <QList>
#include <QPagedPaintDevice>
#include <QPageSize>
#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

inline constexpr int Printer_Module_Version = 1;

// One printer (or the PDF file), at high resolution, not full page.
class Printer_Device {
public:
    virtual ~Printer_Device() = default;
    virtual QPagedPaintDevice& Device() = 0;  // its paper, orientation and pages
    virtual bool Valid() const = 0;
    virtual bool Pdf_File() const = 0;        // the PDF file, not an installed printer
    virtual int Resolution() const = 0;       // dots per inch
    virtual void Set_Output_File(const QString& path) = 0;
    // The printer's own page setup sheet over `parent`, to be run (and
    // deleted) by the caller.
    virtual QDialog* New_Page_Setup(QWidget* parent) = 0;
};

struct Printer_Functions {
    int Version;
    QStringList (*Printer_Names)();          // the installed printers
    QString (*Default_Printer)();            // empty when there is none
    QList<QPageSize> (*Page_Sizes)(const QString& printer);  // empty when unknown
    // The installed printer of that name, or the PDF file when `printer` is
    // empty or names none.
    Printer_Device* (*New_Printer)(const QString& printer);
};

// The module's one export, the table.
#define ZV_PRINTER_MODULE_TABLE "zv_printer_functions"

// The table, loaded at the first call; null when the module cannot be
// loaded or is of another version.  Thread-safe.
const Printer_Functions* Printer_Module();
