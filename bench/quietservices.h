#pragma once

// A desktop that makes no noise and shows nothing of its own, for benchmarks:
// beeps, message boxes, file dialogs and sounds do nothing, the clock stands still.

#include "platformservices.h"

#include <QDateTime>
#include <QPagedPaintDevice>

#include <cstdlib>
#include <utility>

class QuietServices : public photometer::ui::PlatformServices {
public:
    void showCriticalMessage(QWidget*, const QString&, const QString&, const QString&) override {}
    void beep() override {}
    char decimalSeparator() const override { return ','; }
    void runModal(QDialog&) override {}
    double clockSeconds() override { return 0; }
    void pause(double) override {}
    std::uint64_t timeOfDaySeed() override { return ++seed_; }
    std::uint64_t unguessableSeed() override { return ++seed_; }
    QDateTime currentDateTime() override { return {}; }
    QString chooseSaveFile(QWidget*, const QString&, SaveKind) override { return {}; }
    PrinterChoice choosePrinter(QWidget*, const photometer::ui::PrintDocument&) override
    {
        return {};
    }
    QStringList chooseOpenFiles(QWidget*, OpenKind) override { return {}; }
    SoundOutcome playSound(const photometer::SoundClip&) override { return SoundOutcome::NoDevice; }
    void stopSound() override {}
    int screenDepth(const QWidget&) const override { return 24; }

private:
    std::uint64_t seed_ = 0;
};

// The print dialog's choice of a PDF file in place of a printer.
class PdfFileChoice final : public photometer::ui::Printer {
public:
    PdfFileChoice(photometer::ui::PrintDocument document, QString path)
        : document_(std::move(document))
        , path_(std::move(path))
    {
    }
    QString documentName() const override { return document_.name; }
    QString pdfFileName() const override { return path_; }
    QString printerName() const override { return {}; }
    int fromPage() const override { return 0; }
    int toPage() const override { return 0; }
    int resolution() const override { return 1200; }
    QPageLayout pageLayout() const override { return document_.layout; }
    // Never asked for: the program writes a PDF file itself.
    QPagedPaintDevice& device() override { std::abort(); }
    void abort() override {}

private:
    photometer::ui::PrintDocument document_;
    QString path_;
};
