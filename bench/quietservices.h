#pragma once

// A desktop that makes no noise and shows nothing of its own, for benchmarks:
// beeps, message boxes, file dialogs and sounds do nothing, the clock stands still.

#include "platformservices.h"

#include <QDateTime>

class QuietServices : public photometer::ui::PlatformServices {
public:
    void showCriticalMessage(QWidget*, const QString&, const QString&, const QString&) override {}
    void beep() override {}
    char decimalSeparator() const override { return ','; }
    void runModal(QDialog&) override {}
    double clockSeconds() override { return 0; }
    void pause(double) override {}
    std::uint64_t timeOfDaySeed() override { return ++seed_; }
    QDateTime currentDateTime() override { return {}; }
    QString chooseSaveFile(QWidget*, const QString&, SaveKind) override { return {}; }
    bool choosePrinter(QWidget*, QPrinter&) override { return false; }
    SoundOutcome playSound(const photometer::SoundClip&) override { return SoundOutcome::NoDevice; }
    void stopSound() override {}
    int screenDepth(const QWidget&) const override { return 24; }

private:
    std::uint64_t seed_ = 0;
};
