#pragma once

// The sound output lives in a module of its own (photometer-sound), which
// alone links Qt Multimedia: the loader maps every library a program links
// at start, and the program must start as fast as a bare window. The module
// is loaded the first time something is played.

#include <QtPlugin>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace photometer::ui {

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Starts mono 16-bit samples, in place of anything still playing, and
    // returns at once; false where the machine has no sound output.
    virtual bool play(const std::int16_t* samples, std::size_t count, int sampleRate) = 0;
    virtual void stop() = 0;
};

class SoundModule {
public:
    virtual ~SoundModule() = default;
    virtual std::unique_ptr<SoundOutput> createOutput() = 0;
};

} // namespace photometer::ui

#define PHOTOMETER_SOUND_MODULE_IID "example.photometer.SoundModule/1"
Q_DECLARE_INTERFACE(photometer::ui::SoundModule, PHOTOMETER_SOUND_MODULE_IID)
