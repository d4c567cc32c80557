// The program run from a terminal without a display: the command line answers
// and exits, and a start without a display says why in one line.
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void answersWithoutADisplay_data();
    void answersWithoutADisplay();
};

void CommandLineTest::answersWithoutADisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    const QString usage = QStringLiteral("Использование: ");
    QTest::newRow("--help") << QStringList{"--help"} << 0 << usage << QString();
    QTest::newRow("-h") << QStringList{"-h"} << 0 << QStringLiteral("--version") << QString();
    QTest::newRow("--help-all") << QStringList{"--help-all"} << 0 << QStringLiteral("-platform")
                                << QString();
    QTest::newRow("--version") << QStringList{"--version"} << 0
                               << QStringLiteral("photometer " PHOTOMETER_VERSION "\n")
                               << QString();
    QTest::newRow("-v") << QStringList{"-v"} << 0 << QStringLiteral("photometer ") << QString();
    QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << QString()
                                    << QStringLiteral("Неизвестный параметр «bogus».\n") + usage;
    QTest::newRow("stray argument") << QStringList{"file.csv"} << 2 << QString() << usage;
    QTest::newRow("no display") << QStringList{} << 1 << QString()
                                << QStringLiteral("нужен графический дисплей");
    QTest::newRow("Qt's own option, no display")
        << QStringList{"-style", "fusion"} << 1 << QString()
        << QStringLiteral("нужен графический дисплей");
}

void CommandLineTest::answersWithoutADisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(variable));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(PHOTOMETER_EXECUTABLE), arguments);
    QVERIFY(program.waitForFinished(10000));
    const QString stdOut = QString::fromUtf8(program.readAllStandardOutput());
    const QString stdErr = QString::fromUtf8(program.readAllStandardError());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == status, qPrintable(stdOut + stdErr));
    QVERIFY2(stdOut.contains(out), qPrintable(stdOut));
    QVERIFY2(stdErr.contains(err), qPrintable(stdErr));
    if (status != 0)
        QVERIFY2(stdOut.isEmpty(), qPrintable(stdOut));
    if (arguments.isEmpty())
        QCOMPARE(stdErr.count(QLatin1Char('\n')), 1); // one line
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "commandline_test.moc"
