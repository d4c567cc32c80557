#pragma once

// Stands in for the desktop: records beeps and message boxes in the order they
// happen, answers modal windows through a handler, keeps its own clock, and
// keeps what would have been played.

#include "graphsound.h"
#include "platformservices.h"

#include <QBuffer>
#include <QDateTime>
#include <QDialog>
#include <QPdfWriter>
#include <QStringList>
#include <functional>
#include <memory>

// What a printer was sent, as a PDF, and whether it was stopped midway.
struct FakePaper {
    QByteArray printed;
    bool aborted = false;
};

// A printer as the print dialog would leave it: a PDF file chosen in place of
// a printer, or a printer that prints on paper.
class FakePrinter final : public photometer::ui::Printer {
public:
    FakePrinter(photometer::ui::PrintDocument offered, FakePaper& paper)
        : document(std::move(offered))
        , paper_(paper)
    {
    }

    photometer::ui::PrintDocument document;
    QString pdfFile;
    QString name = QStringLiteral("Кабинет 12");
    int from = 0;
    int to = 0;

    QString documentName() const override { return document.name; }
    QString pdfFileName() const override { return pdfFile; }
    QString printerName() const override { return name; }
    int fromPage() const override { return from; }
    int toPage() const override { return to; }
    int resolution() const override { return 1200; }
    QPageLayout pageLayout() const override { return document.layout; }
    QPagedPaintDevice& device() override
    {
        if (!writer_) {
            buffer_.open(QIODevice::WriteOnly);
            writer_ = std::make_unique<QPdfWriter>(&buffer_);
            writer_->setPageLayout(document.layout);
            writer_->setResolution(resolution());
        }
        return *writer_;
    }
    void abort() override { paper_.aborted = true; }

private:
    FakePaper& paper_;
    QBuffer buffer_{&paper_.printed};
    std::unique_ptr<QPdfWriter> writer_;
};

class FakeServices final : public photometer::ui::PlatformServices {
public:
    // Every beep and message box, in order, as "beep" or "message:<title>:<text>".
    QStringList events;
    // Called when either happens, while it is "on screen".
    std::function<void()> onEvent;
    // Called with each modal window while it is open; the window is closed
    // after, as by its OK.
    std::function<void(QDialog&)> onModal;

    char separator = ',';
    double now = 1000.0;
    double clockStep = 0.01; // each reading of the clock lets this much time pass
    int clockReads = 0;
    std::function<void()> onClockRead;
    std::uint64_t nextSeed = 1;
    int modalWindowsShown = 0;

    // What a screen reader is given of each message box, in order.
    QStringList spokenMessages;
    void showCriticalMessage(QWidget*, const QString& title, const QString& text,
                             const QString& spoken = {}) override
    {
        events << QStringLiteral("message:%1:%2").arg(title, text);
        spokenMessages << (spoken.isEmpty() ? text : spoken);
        if (onEvent)
            onEvent();
    }
    void beep() override
    {
        events << QStringLiteral("beep");
        if (onEvent)
            onEvent();
    }
    char decimalSeparator() const override { return separator; }
    void runModal(QDialog& dialog) override
    {
        ++modalWindowsShown;
        dialog.show(); // modal if the window says so, as exec() would make it anyway
        if (onModal)
            onModal(dialog);
        if (dialog.isVisible())
            dialog.accept();
    }
    double clockSeconds() override
    {
        ++clockReads;
        if (onClockRead)
            onClockRead();
        const double reading = now;
        now += clockStep;
        return reading;
    }
    void pause(double seconds) override { now += seconds; }
    std::uint64_t timeOfDaySeed() override { return nextSeed++; }
    std::uint64_t unguessableSeed() override { return nextSeed++; }

    QDateTime printedAt{QDate(2026, 3, 14), QTime(9, 5)};
    QDateTime currentDateTime() override { return printedAt; }

    // What the save dialog answers (empty: cancelled), and what it was offered.
    QString saveAnswer;
    QStringList saveOffers;
    QList<SaveKind> saveKinds;
    QString chooseSaveFile(QWidget*, const QString& suggested, SaveKind kind) override
    {
        saveOffers << suggested;
        saveKinds << kind;
        return saveAnswer;
    }

    // Called with the printer the print dialog would set up; false: cancelled.
    std::function<bool(FakePrinter&)> onPrint;
    int printDialogs = 0;
    QStringList printTitles; // of each print dialog shown
    // Other than Chosen: the print module's fault, and no dialog.
    PrinterChoice::Outcome printModule = PrinterChoice::Outcome::Chosen;
    FakePaper paper;
    PrinterChoice choosePrinter(QWidget*, const photometer::ui::PrintDocument& document) override
    {
        if (printModule != PrinterChoice::Outcome::Chosen)
            return {printModule, nullptr};
        ++printDialogs;
        printTitles << document.dialogTitle;
        auto printer = std::make_unique<FakePrinter>(document, paper);
        if (!onPrint || !onPrint(*printer))
            return {};
        return {PrinterChoice::Outcome::Chosen, std::move(printer)};
    }

    // What the open dialog answers (empty: cancelled), and the kinds it was asked for.
    QStringList openAnswer;
    QList<OpenKind> openKinds;
    QStringList chooseOpenFiles(QWidget*, OpenKind kind) override
    {
        openKinds << kind;
        return openAnswer;
    }

    // Each clip played, in order; what the sound output answers.
    std::vector<photometer::SoundClip> sounds;
    SoundOutcome soundOutcome = SoundOutcome::Playing;
    int soundStops = 0;
    SoundOutcome playSound(const photometer::SoundClip& clip) override
    {
        if (soundOutcome == SoundOutcome::Playing)
            sounds.push_back(clip);
        return soundOutcome;
    }
    void stopSound() override { ++soundStops; }

    int depth = 24; // of the screen
    int screenDepth(const QWidget&) const override { return depth; }
};
