#pragma once

// The program's sound module: where it may be, loaded at the first sound, and
// the output it makes, made anew after a failure.

#include "platformservices.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace photometer::ui {

class SoundModule;
class SoundOutput;

// Where the module is looked for, for a program in programFolder: beside it in
// the build folder, in the install folder when it runs from the install
// prefix, and nowhere else: a copy run from a folder anyone could have made
// (in /tmp) must not load what another user planted beside it.
QStringList soundModulePaths(const QString& programFolder);

class SoundPlayer {
public:
    // Finds the module among paths, in order, at the first sound.
    explicit SoundPlayer(QStringList modulePaths);
    // Plays through a module at hand.
    explicit SoundPlayer(SoundModule& module);
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    PlatformServices::SoundOutcome play(const std::int16_t* samples, std::size_t count,
                                        int sampleRate);
    void stop();

private:
    PlatformServices::SoundOutcome loadModule();

    QStringList modulePaths_;
    bool moduleTried_ = false;
    SoundModule* module_ = nullptr;
    PlatformServices::SoundOutcome moduleFault_ = PlatformServices::SoundOutcome::NoModule;
    std::unique_ptr<SoundOutput> output_;
};

} // namespace photometer::ui
