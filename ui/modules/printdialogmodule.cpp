// The print module: Qt's print dialog and the QPrinter it sets up.

#include "printmodule.h"

#include <QObject>
#include <QPrintDialog>
#include <QPrinter>

namespace photometer::ui {

namespace {

class DialogPrinter final : public Printer {
public:
    explicit DialogPrinter(const PrintDocument& document)
        : printer_(QPrinter::HighResolution)
    {
        printer_.setDocName(document.name);
        printer_.setPageLayout(document.layout);
    }

    QPrinter& printer() { return printer_; }

    QString documentName() const override { return printer_.docName(); }
    QString pdfFileName() const override
    {
        return printer_.outputFormat() == QPrinter::PdfFormat ? printer_.outputFileName()
                                                              : QString();
    }
    QString printerName() const override { return printer_.printerName(); }
    int fromPage() const override { return printer_.fromPage(); }
    int toPage() const override { return printer_.toPage(); }
    int resolution() const override { return printer_.resolution(); }
    QPageLayout pageLayout() const override { return printer_.pageLayout(); }
    QPagedPaintDevice& device() override { return printer_; }
    void abort() override { printer_.abort(); }

private:
    QPrinter printer_;
};

} // namespace

class PrintDialogModule final : public QObject, public PrintModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PHOTOMETER_PRINT_MODULE_IID)
    Q_INTERFACES(photometer::ui::PrintModule)
public:
    std::unique_ptr<Printer> choosePrinter(QWidget* parent, const PrintDocument& document,
                                           const std::function<void(QWidget&)>& prepare) override
    {
        auto chosen = std::make_unique<DialogPrinter>(document);
        QPrintDialog dialog(&chosen->printer(), parent);
        dialog.setWindowTitle(document.dialogTitle);
        prepare(dialog);
        if (dialog.exec() != QDialog::Accepted)
            return nullptr;
        return chosen;
    }
};

} // namespace photometer::ui

#include "printdialogmodule.moc"
