#pragma once

// The services of the desktop that a test cannot watch on screen: beep,
// message box, modal loop, clock, seed, regional decimal separator, date,
// save and print dialogs, sound output. The windows take them through PlatformServices, so
// that a test can stand in for the desktop (tests/support/fakeservices.h).

#include "printmodule.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

class QDateTime;
class QDialog;
class QWidget;

namespace photometer {
struct SoundClip;
}

namespace photometer::ui {

class SoundPlayer;

// The title of every message box of the program.
inline QString errorTitle()
{
    return QStringLiteral("Ошибка");
}

class PlatformServices {
public:
    virtual ~PlatformServices() = default;

    // Modal: returns once the student has dismissed it. A screen reader says
    // spoken in place of text where it is given.
    virtual void showCriticalMessage(QWidget* parent, const QString& title, const QString& text,
                                     const QString& spoken = {}) = 0;
    virtual void beep() = 0;
    // The separator of the user's regional settings at the time of the call.
    virtual char decimalSeparator() const = 0;
    // Shows dialog modally and returns once it is closed.
    virtual void runModal(QDialog& dialog) = 0;
    // Seconds on a clock that only goes forward, fine enough for 1/8 s.
    virtual double clockSeconds() = 0;
    // Lets time pass without handling any event.
    virtual void pause(double seconds) = 0;
    // Seed for the task value, from the time of day.
    virtual std::uint64_t timeOfDaySeed() = 0;
    // Seed for what must not be guessed, from the system's source of
    // randomness: a time of day is narrowed down by anyone who saw the clock.
    virtual std::uint64_t unguessableSeed() = 0;
    // The date and time a printed protocol carries.
    virtual QDateTime currentDateTime() = 0;
    enum class SaveKind {
        Table,   // the results, CSV
        Picture, // the graph, SVG or PNG
        Key,     // the teacher's key, CSV
        Summary, // the class summary, CSV
    };
    // The save dialog, starting at suggested; empty if the student cancels.
    virtual QString chooseSaveFile(QWidget* parent, const QString& suggested, SaveKind kind) = 0;
    struct PrinterChoice {
        enum class Outcome {
            Chosen,
            Cancelled,
            NoModule,     // the program's print module is not where it belongs
            BrokenModule, // it is there, and does not load
        };
        Outcome outcome = Outcome::Cancelled;
        std::unique_ptr<Printer> printer; // the one chosen
    };
    // The print dialog for document.
    virtual PrinterChoice choosePrinter(QWidget* parent, const PrintDocument& document) = 0;
    enum class OpenKind {
        NameList,      // a text file of names, one a line
        Results,       // students' saved results, several at once
        ResultsFolder, // a folder of them
    };
    // The open dialog: the files chosen, or the folder; empty if cancelled.
    virtual QStringList chooseOpenFiles(QWidget* parent, OpenKind kind) = 0;
    enum class SoundOutcome {
        Playing,
        NoDevice, // the machine has no sound output
        NoModule,     // the program's sound module is not where it belongs
        BrokenModule, // it is there, and does not load
    };
    // Starts clip in place of anything still playing, and returns at once.
    virtual SoundOutcome playSound(const SoundClip& clip) = 0;
    virtual void stopSound() = 0;
    // Bits of colour per pixel of the screen window is on.
    virtual int screenDepth(const QWidget& window) const = 0;
};

// The real desktop.
class DesktopServices final : public PlatformServices {
public:
    DesktopServices();
    // With the print module looked for among printModulePaths alone, in
    // place of where the program belongs.
    explicit DesktopServices(QStringList printModulePaths);
    ~DesktopServices() override;
    void showCriticalMessage(QWidget* parent, const QString& title, const QString& text,
                             const QString& spoken = {}) override;
    void beep() override;
    char decimalSeparator() const override;
    void runModal(QDialog& dialog) override;
    double clockSeconds() override;
    void pause(double seconds) override;
    std::uint64_t timeOfDaySeed() override;
    std::uint64_t unguessableSeed() override;
    QDateTime currentDateTime() override;
    QString chooseSaveFile(QWidget* parent, const QString& suggested, SaveKind kind) override;
    PrinterChoice choosePrinter(QWidget* parent, const PrintDocument& document) override;
    QStringList chooseOpenFiles(QWidget* parent, OpenKind kind) override;
    SoundOutcome playSound(const SoundClip& clip) override;
    void stopSound() override;
    int screenDepth(const QWidget& window) const override;

private:
    std::int64_t startNanoseconds_;
    // Made at the first sound.
    std::unique_ptr<SoundPlayer> sound_;
    std::optional<QStringList> printModulePaths_;
    // Loaded at the first print.
    bool printModuleTried_ = false;
    PrintModule* printModule_ = nullptr;
    PrinterChoice::Outcome printModuleFault_ = PrinterChoice::Outcome::NoModule;
};

} // namespace photometer::ui
