#include "graphsound.h"
#include "platformservices.h"
#include "soundmodule.h"

#include <QFile>
#include <QFileInfo>
#include <QPluginLoader>
#include <QProcess>
#include <QTest>

// The sound module as the program loads it, on a machine without sound, and
// the program's start without it.
class SoundModuleTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void programStartsWithoutQtMultimedia();
    void noSoundDeviceIsAnOutcome();
    void missingModuleIsAnOutcome();
};

void SoundModuleTest::initTestCase()
{
    // No sound server, whatever the machine has: the outcome is known.
    qputenv("PULSE_SERVER", "unix:/nonexistent/photometer-test");
}

void SoundModuleTest::programStartsWithoutQtMultimedia()
{
#ifndef Q_OS_LINUX
    QSKIP("reads /proc");
#endif
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(PHOTOMETER_EXECUTABLE), {});
    QVERIFY(program.waitForStarted());
    // By the time the platform plugin is in, every library the program links
    // has long been mapped.
    QString maps;
    const auto readMaps = [&] {
        QFile file(QStringLiteral("/proc/%1/maps").arg(program.processId()));
        if (file.open(QIODevice::ReadOnly))
            maps = QString::fromLocal8Bit(file.readAll());
        return maps;
    };
    QTRY_VERIFY_WITH_TIMEOUT(readMaps().contains(QStringLiteral("libqoffscreen")), 20000);
    QVERIFY(maps.contains(QStringLiteral("libQt6Widgets")));
    QVERIFY2(!maps.contains(QStringLiteral("Multimedia")), qPrintable(maps));
    program.kill();
    program.waitForFinished();
    // The module the program will load is beside it in the build tree.
    QVERIFY(QFileInfo::exists(QFileInfo(QStringLiteral(PHOTOMETER_EXECUTABLE)).absolutePath() +
                              QLatin1Char('/') +
                              QFileInfo(QStringLiteral(PHOTOMETER_SOUND_MODULE_PATH)).fileName()));
}

void SoundModuleTest::noSoundDeviceIsAnOutcome()
{
    QPluginLoader loader(QStringLiteral(PHOTOMETER_SOUND_MODULE_PATH));
    auto* module = qobject_cast<photometer::ui::SoundModule*>(loader.instance());
    QVERIFY2(module, qPrintable(loader.errorString()));
    const std::unique_ptr<photometer::ui::SoundOutput> output = module->createOutput();
    QVERIFY(output);
    namespace GraphSound = photometer::GraphSound;
    const photometer::SoundClip clip = GraphSound::render(GraphSound::pointScore({1, 0.4, 72}));
    QVERIFY(!output->play(clip.samples.data(), clip.samples.size(), clip.sampleRate));
    output->stop();
    QVERIFY(!output->play(clip.samples.data(), clip.samples.size(), clip.sampleRate));
}

void SoundModuleTest::missingModuleIsAnOutcome()
{
    // Neither beside this test nor where an installed program keeps it.
    photometer::ui::DesktopServices desktop;
    const photometer::SoundClip clip =
        photometer::GraphSound::render(photometer::GraphSound::residualScore(2.0));
    QCOMPARE(desktop.playSound(clip), photometer::ui::PlatformServices::SoundOutcome::NoModule);
    desktop.stopSound();
    QCOMPARE(desktop.playSound(clip), photometer::ui::PlatformServices::SoundOutcome::NoModule);
}

QTEST_MAIN(SoundModuleTest)
#include "soundmodule_test.moc"
