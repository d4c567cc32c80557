#pragma once

// Stands in for the desktop: records beeps and message boxes in the order they
// happen, answers modal windows through a handler, keeps its own clock, and
// keeps what would have been played.

#include "graphsound.h"
#include "platformservices.h"

#include <QDateTime>
#include <QDialog>
#include <QStringList>
#include <functional>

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
    std::function<bool(QPrinter&)> onPrint;
    int printDialogs = 0;
    bool choosePrinter(QWidget*, QPrinter& printer) override
    {
        ++printDialogs;
        return onPrint && onPrint(printer);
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
