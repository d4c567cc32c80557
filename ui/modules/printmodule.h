#pragma once

// Printing lives in a module of its own (photometer-print), which alone links
// Qt Print Support, for the reason the sound has one (soundmodule.h): the
// program starts without it, and the module is loaded at the first print.
// Saving a protocol as a PDF file needs none of it: the program writes the
// file itself.

#include <QPageLayout>
#include <QString>
#include <QtPlugin>

#include <functional>
#include <memory>

class QPagedPaintDevice;
class QWidget;

namespace photometer::ui {

// What is to be printed, as the print dialog offers it.
struct PrintDocument {
    QString name; // the name of a file printed into follows it
    QPageLayout layout;
    QString dialogTitle; // what the print dialog says is printed
};

// A printer as the print dialog left it.
class Printer {
public:
    virtual ~Printer() = default;
    virtual QString documentName() const = 0;
    // The PDF file chosen in place of a printer, or empty.
    virtual QString pdfFileName() const = 0;
    virtual QString printerName() const = 0;
    // The pages asked for, from 1; 0 for every page.
    virtual int fromPage() const = 0;
    virtual int toPage() const = 0;
    virtual int resolution() const = 0;
    virtual QPageLayout pageLayout() const = 0;
    // The printer to paint on.
    virtual QPagedPaintDevice& device() = 0;
    // Drops the pages painted so far, for a print stopped midway.
    virtual void abort() = 0;
};

class PrintModule {
public:
    virtual ~PrintModule() = default;
    // The print dialog, modal, once prepare has made it fit for a screen
    // reader (which needs the program's own texts, kept out of the module);
    // null if the student cancels.
    virtual std::unique_ptr<Printer>
    choosePrinter(QWidget* parent, const PrintDocument& document,
                  const std::function<void(QWidget& dialog)>& prepare) = 0;
};

} // namespace photometer::ui

#define PHOTOMETER_PRINT_MODULE_IID "example.photometer.PrintModule/3"
Q_DECLARE_INTERFACE(photometer::ui::PrintModule, PHOTOMETER_PRINT_MODULE_IID)
