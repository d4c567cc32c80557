// The sound module: samples out through Qt Multimedia's QAudioSink.

#include "soundmodule.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QByteArray>
#include <QMediaDevices>
#include <QObject>

namespace photometer::ui {

namespace {

// Seconds. A new stream on PulseAudio's null sink loses its first 9 to 11 ms,
// and nothing from 20 ms of lead-in on; the rest is room for a real card's
// first period: every millisecond here is one more before the first tone.
constexpr double leadIn = 0.05;
constexpr double runOut = 2.0;

QByteArray silence(int sampleRate, double seconds)
{
    return QByteArray(static_cast<qsizetype>(sampleRate * seconds) *
                          static_cast<qsizetype>(sizeof(std::int16_t)),
                      '\0');
}

class AudioSinkOutput final : public SoundOutput {
public:
    ~AudioSinkOutput() override { stop(); }

    bool play(const std::int16_t* samples, std::size_t count, int sampleRate) override
    {
        stop();
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return false;
        QAudioFormat format;
        format.setSampleRate(sampleRate);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        if (!device.isFormatSupported(format))
            return false;
        // The sound server may cut the start of a new stream as it sets up, and
        // holds back the end of one that runs dry until more comes
        // (PulseAudio's prebuffering): silence before and after the sound
        // takes those losses.
        bytes_ = silence(sampleRate, leadIn) +
                 QByteArray(reinterpret_cast<const char*>(samples),
                            static_cast<qsizetype>(count * sizeof(std::int16_t))) +
                 silence(sampleRate, runOut);
        buffer_.setBuffer(&bytes_);
        buffer_.open(QIODevice::ReadOnly);
        sink_ = std::make_unique<QAudioSink>(device, format);
        // Kept to the next sound or stop(): stopped when it runs idle, the
        // sink would drop what the sound server has not yet played.
        sink_->start(&buffer_);
        if (sink_->error() != QAudio::NoError) {
            stop();
            return false;
        }
        return true;
    }

    void stop() override
    {
        if (sink_) {
            sink_->stop();
            sink_.reset();
        }
        buffer_.close();
    }

private:
    QByteArray bytes_;
    QBuffer buffer_;
    std::unique_ptr<QAudioSink> sink_;
};

} // namespace

class AudioSinkModule final : public QObject, public SoundModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PHOTOMETER_SOUND_MODULE_IID)
    Q_INTERFACES(photometer::ui::SoundModule)
public:
    std::unique_ptr<SoundOutput> createOutput() override
    {
        return std::make_unique<AudioSinkOutput>();
    }
};

} // namespace photometer::ui

#include "audiosinkmodule.moc"
