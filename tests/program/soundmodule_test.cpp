#include "graphsound.h"
#include "platformservices.h"
#include "soundmodule.h"
#include "soundplayer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPluginLoader>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using photometer::ui::SoundModule;
using photometer::ui::SoundOutput;
using photometer::ui::SoundPlayer;
using Outcome = photometer::ui::PlatformServices::SoundOutcome;

namespace {

// Outputs that work until the sound server goes away; one made after that works again.
class FlakyModule final : public SoundModule {
public:
    int outputsMade = 0;
    int plays = 0;
    int stops = 0;
    bool serverGone = false;

    std::unique_ptr<SoundOutput> createOutput() override
    {
        ++outputsMade;
        serverGone = false;
        return std::make_unique<Output>(*this);
    }

private:
    class Output final : public SoundOutput {
    public:
        explicit Output(FlakyModule& module)
            : module_(module)
        {
        }
        bool play(const std::int16_t*, std::size_t, int) override
        {
            ++module_.plays;
            return !module_.serverGone;
        }
        void stop() override { ++module_.stops; }

    private:
        FlakyModule& module_;
    };
};

const std::int16_t someSamples[] = {0, 1000, 0, -1000};

Outcome playSome(SoundPlayer& player)
{
    return player.play(someSamples, std::size(someSamples), 8000);
}

QString moduleName()
{
    return QFileInfo(QStringLiteral(PHOTOMETER_SOUND_MODULE_PATH)).fileName();
}

} // namespace

Q_DECLARE_METATYPE(Outcome)

// The sound module as the program loads it, on a machine without sound, and
// the program's start without it.
class SoundModuleTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void programStartsWithoutItsModules();
    void noSoundDeviceIsAnOutcome();
    void missingModuleIsAnOutcome();
    void moduleIsLookedForWhereTheProgramBelongs();
    void moduleBesideACopyIsNotLoaded();
    void damagedModuleIsAnOutcome_data();
    void damagedModuleIsAnOutcome();
    void outputIsMadeAnewAfterAFailure();
};

void SoundModuleTest::initTestCase()
{
    // No sound server, whatever the machine has: the outcome is known.
    qputenv("PULSE_SERVER", "unix:/nonexistent/photometer-test");
}

void SoundModuleTest::programStartsWithoutItsModules()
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
    QVERIFY2(!maps.contains(QStringLiteral("PrintSupport")), qPrintable(maps));
    program.kill();
    program.waitForFinished();
    // The modules the program will load are beside it in the build tree.
    for (const char* module : {PHOTOMETER_SOUND_MODULE_PATH, PHOTOMETER_PRINT_MODULE_PATH})
        QVERIFY(QFileInfo::exists(QFileInfo(QStringLiteral(PHOTOMETER_EXECUTABLE)).absolutePath() +
                                  QLatin1Char('/') + QFileInfo(QString::fromUtf8(module)).fileName()));
}

void SoundModuleTest::noSoundDeviceIsAnOutcome()
{
    QPluginLoader loader(QStringLiteral(PHOTOMETER_SOUND_MODULE_PATH));
    auto* module = qobject_cast<photometer::ui::SoundModule*>(loader.instance());
    QVERIFY2(module, qPrintable(loader.errorString()));
    const std::unique_ptr<photometer::ui::SoundOutput> output = module->createOutput();
    QVERIFY(output);
    // At the rate the program plays.
    const int rate = photometer::GraphSound::SAMPLE_RATE;
    QVERIFY(!output->play(someSamples, std::size(someSamples), rate));
    output->stop();
    QVERIFY(!output->play(someSamples, std::size(someSamples), rate));
}

void SoundModuleTest::missingModuleIsAnOutcome()
{
    // Neither beside this test nor where an installed program keeps it.
    photometer::ui::DesktopServices desktop;
    const photometer::SoundClip clip{photometer::GraphSound::SAMPLE_RATE,
                                     {std::begin(someSamples), std::end(someSamples)}};
    QCOMPARE(desktop.playSound(clip), photometer::ui::PlatformServices::SoundOutcome::NoModule);
    desktop.stopSound();
    QCOMPARE(desktop.playSound(clip), photometer::ui::PlatformServices::SoundOutcome::NoModule);
}

void SoundModuleTest::moduleIsLookedForWhereTheProgramBelongs()
{
    const QString buildFolder = QFileInfo(QStringLiteral(PHOTOMETER_EXECUTABLE)).absolutePath();
    QCOMPARE(photometer::ui::soundModulePaths(buildFolder),
             QStringList{QDir(buildFolder).filePath(moduleName())});
    // The same folder by another name is the same folder.
    QCOMPARE(photometer::ui::soundModulePaths(buildFolder + QStringLiteral("/tests/..")),
             QStringList{QDir(buildFolder + QStringLiteral("/tests/..")).filePath(moduleName())});
    const QString installed = QStringLiteral(PHOTOMETER_INSTALL_BINDIR);
    if (!QFileInfo(installed).isDir())
        QSKIP("the install folder of the program is not on this machine");
    QCOMPARE(photometer::ui::soundModulePaths(installed),
             QStringList{QStringLiteral(PHOTOMETER_INSTALL_LIBDIR "/photometer/") + moduleName()});
}

void SoundModuleTest::moduleBesideACopyIsNotLoaded()
{
    // A copy of the program in a folder another user made, with a working
    // module planted where the program's own would be.
    QTemporaryDir planted;
    QVERIFY(planted.isValid());
    const QDir root(planted.path());
    const QString multiarch = QFileInfo(QStringLiteral(PHOTOMETER_INSTALL_LIBDIR)).fileName();
    for (const QString& folder : {QStringLiteral("bin"), QStringLiteral("lib/photometer"),
                                 QStringLiteral("lib/%1/photometer").arg(multiarch)}) {
        QVERIFY(root.mkpath(folder));
        QVERIFY(QFile::copy(QStringLiteral(PHOTOMETER_SOUND_MODULE_PATH),
                            root.filePath(folder + QLatin1Char('/') + moduleName())));
    }
    const QString copy = root.filePath(QStringLiteral("bin"));
    QVERIFY(QFile::copy(QStringLiteral(PHOTOMETER_EXECUTABLE),
                        QDir(copy).filePath(QStringLiteral("photometer"))));
    QCOMPARE(photometer::ui::soundModulePaths(copy), QStringList{});
    SoundPlayer player(photometer::ui::soundModulePaths(copy));
    QCOMPARE(playSome(player), Outcome::NoModule);
    // Loaded, the planted module would have answered for the machine's sound.
    SoundPlayer planter({QDir(copy).filePath(moduleName())});
    QCOMPARE(playSome(planter), Outcome::NoDevice);
}

void SoundModuleTest::damagedModuleIsAnOutcome_data()
{
    QFile module(QStringLiteral(PHOTOMETER_SOUND_MODULE_PATH));
    QVERIFY(module.open(QIODevice::ReadOnly));
    const QByteArray whole = module.readAll();
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not a library") << QByteArray("#!/bin/sh\nrm -rf ~\n");
    QTest::newRow("cut short") << whole.left(4096);
    QTest::newRow("another library") << QByteArray();
}

void SoundModuleTest::damagedModuleIsAnOutcome()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(moduleName());
    if (QByteArray(QTest::currentDataTag()) == "another library") {
        // A library, and no module of the program's.
        QVERIFY(QFile::copy(QStringLiteral(PHOTOMETER_OTHER_LIBRARY), path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    // The first place empty, the second damaged: the damage is what is said.
    SoundPlayer player({folder.filePath(QStringLiteral("missing/") + moduleName()), path});
    QCOMPARE(playSome(player), Outcome::BrokenModule);
    QCOMPARE(playSome(player), Outcome::BrokenModule);
}

void SoundModuleTest::outputIsMadeAnewAfterAFailure()
{
    FlakyModule module;
    SoundPlayer player(module);
    QCOMPARE(playSome(player), Outcome::Playing);
    QCOMPARE(playSome(player), Outcome::Playing);
    QCOMPARE(module.outputsMade, 1);
    player.stop();
    QCOMPARE(module.stops, 1);

    // The sound server is killed and comes back: the output made before it fails once.
    module.serverGone = true;
    QCOMPARE(playSome(player), Outcome::NoDevice);
    player.stop(); // nothing left to stop
    QCOMPARE(module.stops, 1);
    QCOMPARE(playSome(player), Outcome::Playing);
    QCOMPARE(module.outputsMade, 2);
    QCOMPARE(module.plays, 4);
}

QTEST_MAIN(SoundModuleTest)
#include "soundmodule_test.moc"
