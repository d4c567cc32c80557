#include "soundplayer.h"

#include "soundmodule.h"

#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

#include <utility>

namespace photometer::ui {

namespace {

bool sameFolder(const QString& one, const QString& other)
{
    const QString canonical = QFileInfo(one).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(other).canonicalFilePath();
}

} // namespace

QStringList soundModulePaths(const QString& programFolder)
{
    const QString name = QStringLiteral(PHOTOMETER_SOUND_MODULE);
    QStringList paths;
    if (sameFolder(programFolder, QStringLiteral(PHOTOMETER_BUILD_FOLDER)))
        paths << QDir(programFolder).filePath(name);
    if (sameFolder(programFolder, QStringLiteral(PHOTOMETER_INSTALL_BINDIR)))
        paths << QDir(QStringLiteral(PHOTOMETER_SOUND_MODULE_DIR)).filePath(name);
    return paths;
}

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
        for (const QString& path : std::as_const(modulePaths_)) {
            if (!QFileInfo::exists(path))
                continue;
            // The loader keeps the module's one instance, and the module stays
            // loaded to the end: the outputs made by it run its code.
            QPluginLoader loader(path);
            module_ = qobject_cast<SoundModule*>(loader.instance());
            if (!module_)
                moduleFault_ = Outcome::BrokenModule;
            break;
        }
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
