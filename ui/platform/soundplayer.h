#pragma once

// The program's sound module, loaded at the first sound, and the output it
// makes, made anew after a failure.

#include "moduleloader.h"
#include "platformservices.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace photometer::ui {

class SoundModule;
class SoundOutput;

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
