#include "soundplayer.h"

#include "soundmodule.h"

#include <utility>

namespace photometer::ui {

SoundPlayer::SoundPlayer(QStringList modulePaths)
    : modulePaths_(std::move(modulePaths))
{
}

SoundPlayer::SoundPlayer(SoundModule& module)
    : moduleTried_(true)
    , module_(&module)
{
}

SoundPlayer::~SoundPlayer() = default;

PlatformServices::SoundOutcome SoundPlayer::loadModule()
{
    using Outcome = PlatformServices::SoundOutcome;
    if (!moduleTried_) {
        moduleTried_ = true;
        const LoadedModule loaded = loadProgramModule(modulePaths_);
        module_ = qobject_cast<SoundModule*>(loaded.instance);
        if (!module_ && loaded.found)
            moduleFault_ = Outcome::BrokenModule;
    }
    return module_ ? Outcome::Playing : moduleFault_;
}

PlatformServices::SoundOutcome SoundPlayer::play(const std::int16_t* samples, std::size_t count,
                                                 int sampleRate)
{
    using Outcome = PlatformServices::SoundOutcome;
    if (const Outcome module = loadModule(); module != Outcome::Playing)
        return module;
    if (!output_)
        output_ = module_->createOutput();
    if (output_ && output_->play(samples, count, sampleRate))
        return Outcome::Playing;
    // The sound server may have gone and come back since: the next sound
    // starts on an output of its own.
    output_.reset();
    return Outcome::NoDevice;
}

void SoundPlayer::stop()
{
    if (output_)
        output_->stop();
}

} // namespace photometer::ui
