// Plays a tone of 0,3 s at 1 kHz, its strength rising evenly from 2 000 to
// 16 000 so that the strength heard first tells how much of it was cut,
// through the sound module given, and prints the wall-clock time of the call in microseconds;
// bench/sound-start.sh records what the sound server made of it.
#include "soundmodule.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPluginLoader>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SOUND_MODULE\n", argv[0]);
        return 2;
    }
    QPluginLoader loader(QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath());
    auto* module = qobject_cast<photometer::ui::SoundModule*>(loader.instance());
    if (!module) {
        std::fprintf(stderr, "%s\n", qPrintable(loader.errorString()));
        return 1;
    }
    constexpr int rate = 44100;
    std::vector<std::int16_t> tone(rate * 3 / 10);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<std::int16_t>(
            (2000 + 14000 * double(i) / double(tone.size())) *
            std::sin(2 * std::numbers::pi * 1000 * double(i) / rate));
    const auto output = module->createOutput();
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    if (!output->play(tone.data(), tone.size(), rate)) {
        std::fprintf(stderr, "no sound output\n");
        return 1;
    }
    std::printf("%lld\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
    std::fflush(stdout);
    QTimer::singleShot(1500, &app, &QCoreApplication::quit);
    const int status = app.exec();
    output->stop();
    return status;
}
