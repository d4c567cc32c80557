// The program run from a terminal without a display: the command line answers
// and exits, and a start without a display, or with one that does not open,
// says why in one line.
#include "version.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

namespace {

bool waylandPluginInstalled()
{
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                         QStringLiteral("/platforms"));
    return !platforms.entryList({QStringLiteral("*wayland*")}, QDir::Files).isEmpty();
}

} // namespace

class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void answersWithoutADisplay_data();
    void answersWithoutADisplay();
    void answerThatCannotBeWrittenFails_data();
    void answerThatCannotBeWrittenFails();
};

void CommandLineTest::answersWithoutADisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    const QString usage = QStringLiteral("Использование: ");
    QTest::newRow("--help") << QStringList{"--help"} << QStringList{} << 0 << usage << QString();
    QTest::newRow("-h") << QStringList{"-h"} << QStringList{} << 0 << QStringLiteral("--version")
                        << QString();
    QTest::newRow("--help-all") << QStringList{"--help-all"} << QStringList{} << 0
                                << QStringLiteral("-platform") << QString();
    QTest::newRow("--version") << QStringList{"--version"} << QStringList{} << 0
                               << QStringLiteral("photometer " PHOTOMETER_VERSION "\n")
                               << QString();
    QTest::newRow("-v") << QStringList{"-v"} << QStringList{} << 0 << QStringLiteral("photometer ")
                        << QString();
    // Qt 6.8 would say first, in four lines, that it switched to a UTF-8 locale.
    const QStringList cLocale{"LC_ALL=C", "LANG=C"};
    QTest::newRow("--version under the C locale")
        << QStringList{"--version"} << cLocale << 0
        << QStringLiteral("photometer " PHOTOMETER_VERSION "\n") << QString();
    QTest::newRow("--help under the C locale")
        << QStringList{"--help"} << cLocale << 0 << usage << QString();
    QTest::newRow("no display under the C locale") << QStringList{} << cLocale << 1 << QString()
                                                   << QStringLiteral("нужен графический дисплей");
    QTest::newRow("unknown option") << QStringList{"--bogus"} << QStringList{} << 2 << QString()
                                    << QStringLiteral("Неизвестный параметр «bogus».\n") + usage;
    QTest::newRow("stray argument")
        << QStringList{"file.csv"} << QStringList{} << 2 << QString() << usage;
    QTest::newRow("no display") << QStringList{} << QStringList{} << 1 << QString()
                                << QStringLiteral("нужен графический дисплей");
    QTest::newRow("--help names --teacher")
        << QStringList{"--help"} << QStringList{} << 0 << QStringLiteral("--teacher") << QString();
    QTest::newRow("--teacher, no display")
        << QStringList{"--teacher"} << QStringList{} << 1 << QString()
        << QStringLiteral("нужен графический дисплей");
    QTest::newRow("Qt's own option, no display")
        << QStringList{"-style", "fusion"} << QStringList{} << 1 << QString()
        << QStringLiteral("нужен графический дисплей");

    // Qt would abort with its own English message and status 134.
    const QString noWindow = QStringLiteral("photometer: не удалось открыть окно");
    QTest::newRow("no X server at DISPLAY")
        << QStringList{} << QStringList{"DISPLAY=:987"} << 1 << QString() << noWindow;
    QTest::newRow("DISPLAY not a display")
        << QStringList{} << QStringList{"DISPLAY=not a display"} << 1 << QString() << noWindow;
    QTest::newRow("nothing behind WAYLAND_DISPLAY")
        << QStringList{} << QStringList{"WAYLAND_DISPLAY=photometer-test-nothing"} << 1 << QString()
        << noWindow;
    // Debian's Qt has no Wayland plugin without qt6-wayland; no X server to fall back on.
    const QString noWaylandPlugin = QStringLiteral(
        "photometer: не удалось открыть окно: нет модуля платформы Qt «wayland» для Wayland");
    QTest::newRow("Wayland without its plugin")
        << QStringList{} << QStringList{"WAYLAND_DISPLAY=wayland-0"} << 1 << QString()
        << noWaylandPlugin;
    QTest::newRow("-platform wayland without its plugin")
        << QStringList{"-platform", "wayland"} << QStringList{"DISPLAY=:987"} << 1 << QString()
        << noWaylandPlugin;
    QTest::newRow("-platform bogus names the plugin")
        << QStringList{"-platform", "bogus"} << QStringList{} << 1 << QString()
        << QStringLiteral("нет модуля платформы Qt «bogus» (-platform bogus).\n");
    QTest::newRow("an X server missing, the plugin there")
        << QStringList{} << QStringList{"DISPLAY=:987", "WAYLAND_DISPLAY=wayland-0"} << 1
        << QString()
        << (waylandPluginInstalled() ? noWindow : QStringLiteral("графический дисплей недоступен"));
    QTest::newRow("-display, no X server")
        << QStringList{"-display", ":987"} << QStringList{} << 1 << QString() << noWindow;
    QTest::newRow("-platform bogus")
        << QStringList{"-platform", "bogus"} << QStringList{} << 1 << QString() << noWindow;
    QTest::newRow("QT_QPA_PLATFORM=bogus")
        << QStringList{} << QStringList{"QT_QPA_PLATFORM=bogus"} << 1 << QString() << noWindow;
}

void CommandLineTest::answersWithoutADisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    if (err.contains(QStringLiteral("«wayland»")) && waylandPluginInstalled())
        QSKIP("qt6-wayland is installed");

    QProcessEnvironment started = QProcessEnvironment::systemEnvironment();
    // A private runtime folder: Wayland looks for its socket there.
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    started.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        started.remove(QString::fromLatin1(variable));
    for (const QString& setting : environment)
        started.insert(setting.section(QLatin1Char('='), 0, 0),
                       setting.section(QLatin1Char('='), 1));
    QProcess program;
    program.setProcessEnvironment(started);
    program.start(QStringLiteral(PHOTOMETER_EXECUTABLE), arguments);
    QVERIFY(program.waitForFinished(10000));
    const QString stdOut = QString::fromUtf8(program.readAllStandardOutput());
    const QString stdErr = QString::fromUtf8(program.readAllStandardError());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == status, qPrintable(stdOut + stdErr));
    QVERIFY2(stdOut.contains(out), qPrintable(stdOut));
    QVERIFY2(stdErr.contains(err), qPrintable(stdErr));
    if (status == 0)
        QVERIFY2(stdErr.isEmpty(), qPrintable(stdErr));
    if (status != 0)
        QVERIFY2(stdOut.isEmpty(), qPrintable(stdOut));
    if (status == 1)
        QVERIFY2(stdErr.count(QLatin1Char('\n')) == 1, qPrintable(stdErr)); // one line
}

void CommandLineTest::answerThatCannotBeWrittenFails_data()
{
    QTest::addColumn<QString>("option");
    QTest::newRow("--help") << "--help";
    QTest::newRow("--help-all") << "--help-all";
    QTest::newRow("--version") << "--version";
}

void CommandLineTest::answerThatCannotBeWrittenFails()
{
    QFETCH(QString, option);
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        QSKIP("needs /dev/full");
    QProcess program;
    program.setStandardOutputFile(QStringLiteral("/dev/full"));
    program.start(QStringLiteral(PHOTOMETER_EXECUTABLE), {option});
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    const QString stdErr = QString::fromUtf8(program.readAllStandardError());
    QCOMPARE(stdErr,
             QStringLiteral("photometer: не удалось вывести ответ: на устройстве нет места.\n"));
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "commandline_test.moc"
