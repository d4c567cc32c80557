#include "graphlistener.h"
#include "graphsound.h"
#include "graphwindow.h"
#include "numbertext.h"
#include "soundmeasure.h"
#include "uihelpers.h"
#include "windowfixture.h"

#include <QAccessible>
#include <QPushButton>
#include <QSlider>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

using photometer::ui::GraphWindow;
using photometer::ui::PlatformServices;
namespace GraphSound = photometer::GraphSound;

// The graph window's sound, on a desktop that keeps what it would play.
class GraphListenerTest : public WindowTest {
    Q_OBJECT
private slots:
    void keysPlayTheGraph_data();
    void keysPlayTheGraph();
    void withoutSoundAMessageSaysSo_data();
    void withoutSoundAMessageSaysSo();
    void arrowsStepThroughThePointsInOrderOfC();
    void pointAndResidualForTheTable();
    void figuresSaidAsTheTableShowsThem();
    void nothingToPlayWithoutPoints();
    void closingStopsTheSound();

private:
    // A careful student's readings, D = 180·C, not in order of C.
    void measureExactly()
    {
        const std::pair<const char*, int> readings[] = {
            {"0,3", 54}, {"0,1", 18}, {"0,4", 72}, {"0,2", 36}};
        for (const auto& [c, d] : readings)
            measure(QString::fromLatin1(c), d);
    }
    void openGraph(const std::function<void(GraphWindow&)>& check)
    {
        QVERIFY(fixture_->whileOpen(window_->graphCommand(), check));
    }
    // Marks the latest announcement as heard: "-" until the next.
    void announceNothingNew() { HeardAnnouncements::heard(*window_, QStringLiteral("-")); }
    QString announced() { return HeardAnnouncements::latest(window_); }
};

namespace {

using photometer::SoundClip;
using soundmeasure::Span;

// What is heard, measured from the samples: the scale as the student hears
// it, 220 Hz at D = 0 and an octave up every 90 units.
double pitchOfReading(double reading)
{
    return 220.0 * std::exp2(reading / 90.0);
}

// Nothing for `pause` seconds; the C axis's buzz at 220 Hz; each of readings
// as a short tone in turn; the line from the first to the last as a 3 s
// sweep with a click at each point.
void expectGraph(const SoundClip& clip, double pause, const std::vector<double>& readings)
{
    const std::vector<Span> sounds = soundmeasure::soundsIn(clip);
    QCOMPARE(sounds.size(), readings.size() + 2);
    QVERIFY2(std::abs(sounds.front().start - pause) < 0.01,
             qPrintable(QStringLiteral("starts at %1 s").arg(sounds.front().start)));
    soundmeasure::comparePitch(soundmeasure::pitchOf(clip, sounds.front()), 220.0);
    for (std::size_t i = 0; i < readings.size(); ++i)
        soundmeasure::comparePitch(soundmeasure::pitchOf(clip, sounds[1 + i]),
                                   pitchOfReading(readings[i]));
    const Span sweep = sounds.back();
    QVERIFY(std::abs(sweep.length() - 3.0) < 0.01);
    soundmeasure::comparePitch(soundmeasure::pitchOf(clip, sweep.start + 0.02, sweep.start + 0.07),
                               pitchOfReading(readings.front()), 0.02);
    soundmeasure::comparePitch(soundmeasure::pitchOf(clip, sweep.end - 0.07, sweep.end - 0.02),
                               pitchOfReading(readings.back()), 0.02);
    QCOMPARE(soundmeasure::clicksIn(clip, sweep).size(), readings.size());
}

// Nothing for `pause` seconds; the point's tone; then, where it has one, the
// line's buzz at 440 Hz and the residual's tone a semitone a unit above or
// below it, two octaves at most.
void expectPoint(const SoundClip& clip, double pause, double reading,
                 std::optional<double> residual)
{
    const std::vector<Span> sounds = soundmeasure::soundsIn(clip, 0.03);
    QCOMPARE(sounds.size(), residual ? std::size_t{3} : std::size_t{1});
    QVERIFY2(std::abs(sounds.front().start - pause) < 0.01,
             qPrintable(QStringLiteral("starts at %1 s").arg(sounds.front().start)));
    soundmeasure::comparePitch(soundmeasure::pitchOf(clip, sounds[0]), pitchOfReading(reading));
    if (!residual)
        return;
    const double reference = soundmeasure::pitchOf(clip, sounds[1]);
    soundmeasure::comparePitch(reference, 440.0);
    const double semitones =
        soundmeasure::semitonesBetween(reference, soundmeasure::pitchOf(clip, sounds[2]));
    QVERIFY2(std::abs(semitones - std::clamp(*residual, -24.0, 24.0)) < 0.1,
             qPrintable(QStringLiteral("%1 semitones for %2").arg(semitones).arg(*residual)));
}

// Enter on a row of the table of points.
void enterOnRow(GraphWindow& graph, int row)
{
    graph.pointsTable()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), graph.pointsTable());
    graph.pointsTable()->setCurrentIndex(graph.pointsTable()->model()->index(row, 0));
    QTest::keyClick(graph.pointsTable(), Qt::Key_Return);
}

} // namespace

void GraphListenerTest::keysPlayTheGraph_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("button") << QStringLiteral("button");
    QTest::newRow("access key Alt+Л") << QStringLiteral("alt");
    QTest::newRow("Ctrl+L") << QStringLiteral("ctrl");
    QTest::newRow("Space on the focused button") << QStringLiteral("space");
}

void GraphListenerTest::keysPlayTheGraph()
{
    QFETCH(QString, how);
    measureExactly();
    openGraph([&](GraphWindow& graph) {
        QCOMPARE(graph.listenButton()->text(), QStringLiteral("Прос&лушать"));
        QVERIFY(graph.listenButton()->isEnabled());
        if (how == QLatin1String("button")) {
            QTest::mouseClick(graph.listenButton(), Qt::LeftButton);
        } else if (how == QLatin1String("alt")) {
            uitest::pressAltLetter(graph.readingBox(), QChar(0x043B)); // л
        } else if (how == QLatin1String("ctrl")) {
            QTest::sendKeyEvent(QTest::Click, graph.windowHandle(), Qt::Key_L, QStringLiteral("l"),
                                Qt::ControlModifier);
        } else {
            graph.listenButton()->setFocus();
            QTest::keyClick(graph.listenButton(), Qt::Key_Space);
        }
        QTRY_COMPARE(services_->sounds.size(), std::size_t{1});
        QCOMPARE(services_->events, QStringList());
        // The window's own points in order of C, and its line.
        QCOMPARE(graph.fit().slope, 180.0);
        const std::vector<double> inOrderOfC{18, 36, 54, 72};
        // The first time after the reader's word on the arrows, not under it.
        expectGraph(services_->sounds.front(), GraphSound::STEPPING_HINT_PAUSE, inOrderOfC);
        QCOMPARE(announced(), QStringLiteral("Стрелки вправо и влево переходят по точкам"));
        // Said once.
        announceNothingNew();
        QVERIFY(graph.listener().playGraph());
        QCOMPARE(services_->sounds.size(), std::size_t{2});
        expectGraph(services_->sounds.back(), 0.0, inOrderOfC);
        QCOMPARE(announced(), QStringLiteral("-"));
        QVERIFY(graph.isVisible());
    });
}

void GraphListenerTest::withoutSoundAMessageSaysSo_data()
{
    QTest::addColumn<PlatformServices::SoundOutcome>("outcome");
    QTest::addColumn<QString>("message");
    QTest::newRow("no sound device")
        << PlatformServices::SoundOutcome::NoDevice
        << QStringLiteral("message:Ошибка:График не прослушать: на компьютере нет вывода звука.\n"
                          "Включите звук (колонки, наушники) и нажмите «Прослушать» ещё раз; "
                          "если звука так и нет, сохраните результаты и запустите программу "
                          "заново.");
    QTest::newRow("no sound module")
        << PlatformServices::SoundOutcome::NoModule
        << QStringLiteral("message:Ошибка:График не прослушать: не найден модуль звука программы.");
    QTest::newRow("damaged sound module")
        << PlatformServices::SoundOutcome::BrokenModule
        << QStringLiteral("message:Ошибка:График не прослушать: модуль звука программы "
                          "повреждён; установите программу заново.");
}

void GraphListenerTest::withoutSoundAMessageSaysSo()
{
    QFETCH(PlatformServices::SoundOutcome, outcome);
    QFETCH(QString, message);
    measureExactly();
    services_->soundOutcome = outcome;
    openGraph([&](GraphWindow& graph) {
        QTest::mouseClick(graph.listenButton(), Qt::LeftButton);
        QTRY_COMPARE(services_->events, QStringList{message});
        enterOnRow(graph, 0);
        QCOMPARE(services_->events.size(), 2);
        // A point stepped to: with no sound to wait for, its figures at once.
        graph.listenButton()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), graph.listenButton());
        QTest::keyClick(graph.listenButton(), Qt::Key_Right);
        QCOMPARE(services_->events.size(), 3);
        QCOMPARE(announced(), QStringLiteral("концентрация ноль целых одна десятая, "
                                             "показание 18, отклонение от прямой 0"));
        QVERIFY(graph.isVisible());
    });
}

void GraphListenerTest::arrowsStepThroughThePointsInOrderOfC()
{
    measureExactly();
    measure(QStringLiteral("0,25"), 50); // 4 above the line through all five
    openGraph([&](GraphWindow& graph) {
        const auto& data = graph.graph().data->points;
        QCOMPARE(data.size(), std::size_t{5});
        QPushButton* button = graph.listenButton();
        button->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), button);
        const double expectedC[] = {0.1, 0.2, 0.25, 0.3, 0.4};
        const double expectedD[] = {18, 36, 50, 54, 72};
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(button, Qt::Key_Right);
            QCOMPARE(QApplication::focusWidget(), button);
            QVERIFY(graph.listener().steppedPoint());
            const std::size_t index = *graph.listener().steppedPoint();
            QCOMPARE(data[index].concentration, expectedC[i]);
            QCOMPARE(services_->sounds.size(), std::size_t(i + 1));
            // The point's number first, its sounds after the phrase.
            expectPoint(services_->sounds.back(), GraphSound::POINT_PHRASE_PAUSE, expectedD[i],
                        graph.fit().residuals[index]);
            QCOMPARE(announced(), QStringLiteral("Точка %1 из пяти").arg(i + 1));
        }
        const std::size_t off = *graph.listener().steppedPoint();
        // Then, once the sounds are over, its figures in words.
        const double rounded = std::round(graph.fit().residuals[off] * 10) / 10;
        QCOMPARE(rounded, -1.0);
        QTRY_COMPARE_WITH_TIMEOUT(announced(),
                                  QStringLiteral("концентрация ноль целых четыре десятых, "
                                                 "показание 72, отклонение от прямой минус 1"),
                                  8000);
        // Once: nothing more is to come of them.
        const auto* later = graph.listener().findChild<QTimer*>();
        QVERIFY(later);
        QVERIFY(!later->isActive());
        // Past the last point the arrows stay on it; Left goes back.
        QTest::keyClick(button, Qt::Key_Right);
        QCOMPARE(*graph.listener().steppedPoint(), off);
        QTest::keyClick(button, Qt::Key_Left);
        QTest::keyClick(button, Qt::Key_Left);
        QCOMPARE(data[*graph.listener().steppedPoint()].concentration, 0.25);
        QCOMPARE(announced(), QStringLiteral("Точка 3 из пяти"));
        QTRY_VERIFY_WITH_TIMEOUT(
            announced().endsWith(QStringLiteral("показание 50, отклонение от прямой 4")), 8000);
        // Left goes back to the first point and stays there.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(button, Qt::Key_Left);
        QCOMPARE(data[*graph.listener().steppedPoint()].concentration, 0.1);
        QCOMPARE(announced(), QStringLiteral("Точка 1 из пяти"));
    });
}

void GraphListenerTest::pointAndResidualForTheTable()
{
    measureExactly();
    measure(QStringLiteral("0,5"), 95);
    openGraph([&](GraphWindow& graph) {
        // Enter on a row of the table of points: its tone, then its residual's.
        enterOnRow(graph, 4); // entry 5, numbered as measured
        QCOMPARE(services_->sounds.size(), std::size_t{1});
        // The line through the five is D = 190·C − 2: 0,5 lies 2 above it.
        expectPoint(services_->sounds.back(), 0.0, 95, 2.0);
        // Another row, another point: entry 3, 2 below the line.
        enterOnRow(graph, 2);
        QCOMPARE(services_->sounds.size(), std::size_t{2});
        expectPoint(services_->sounds.back(), 0.0, 72, -2.0);
        QVERIFY(graph.isVisible());
        QCOMPARE(services_->events, QStringList());
    });
}

void GraphListenerTest::figuresSaidAsTheTableShowsThem()
{
    measureExactly();
    // Just off the line through the others: s below the reading's resolution,
    // so the table shows the difference to two decimals.
    measure(QStringLiteral("0,33"), 59);
    openGraph([&](GraphWindow& graph) {
        const QAbstractItemModel* table = graph.pointsTable()->model();
        const QString shown = table->index(4, 4).data().toString();
        const QString said = QString::fromStdString(
            photometer::CalibrationText::spokenNumber(shown.toStdString(), ','));
        QVERIFY2(shown.startsWith(QChar(0x2212)) && shown.section(QLatin1Char(','), 1).size() == 2,
                 qPrintable(shown));
        QPushButton* button = graph.listenButton();
        button->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), button);
        for (int i = 0; i < 4; ++i) // 0,1, 0,2, 0,3, 0,33
            QTest::keyClick(button, Qt::Key_Right);
        QTRY_COMPARE_WITH_TIMEOUT(
            announced(),
            QStringLiteral("концентрация ноль целых тридцать три сотых, показание 59, "
                           "отклонение от прямой %1")
                .arg(said),
            8000);
        // The table's cell says its figure in the same words.
        QCOMPARE(table->index(4, 4).data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("отклонение от прямой %1").arg(said));
    });
}

void GraphListenerTest::nothingToPlayWithoutPoints()
{
    // One concentration: points, but no line and so no residual.
    measure(QStringLiteral("0,2"), 36);
    measure(QStringLiteral("0,2"), 37);
    openGraph([&](GraphWindow& graph) {
        QVERIFY(graph.listenButton()->isEnabled());
        // A point's tone alone, with no line to measure its residual from.
        enterOnRow(graph, 1);
        QCOMPARE(services_->sounds.size(), std::size_t{1});
        expectPoint(services_->sounds.back(), 0.0, 37, std::nullopt);
        // The axis and the two tones, and no sweep.
        QVERIFY(graph.listener().playGraph());
        QCOMPARE(services_->sounds.size(), std::size_t{2});
        QCOMPARE(soundmeasure::soundsIn(services_->sounds.back()).size(), std::size_t{3});
        // Stepped to by the arrows: the tone alone, and no residual in words.
        graph.listenButton()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), graph.listenButton());
        QTest::keyClick(graph.listenButton(), Qt::Key_Right);
        QCOMPARE(services_->sounds.size(), std::size_t{3});
        expectPoint(services_->sounds.back(), GraphSound::POINT_PHRASE_PAUSE, 36, std::nullopt);
        QTRY_COMPARE_WITH_TIMEOUT(
            announced(), QStringLiteral("концентрация ноль целых две десятых, показание 36"), 8000);
    });
    QTest::mouseClick(window_->clearEntriesButton(), Qt::LeftButton);
    measure(QStringLiteral("abc"), 40);
    openGraph([&](GraphWindow& graph) {
        QVERIFY(!graph.listenButton()->isEnabled());
        QVERIFY(!graph.listener().playGraph());
        graph.listenButton()->setFocus();
        QTest::keyClick(graph.listenButton(), Qt::Key_Right);
        QVERIFY(!graph.listener().steppedPoint());
    });
    QCOMPARE(services_->sounds.size(), std::size_t{3});
    QCOMPARE(services_->events, QStringList());
}

void GraphListenerTest::closingStopsTheSound()
{
    measureExactly();
    int stopsWhileOpen = -1;
    openGraph([&](GraphWindow& graph) {
        QTest::mouseClick(graph.listenButton(), Qt::LeftButton);
        QTRY_COMPARE(services_->sounds.size(), std::size_t{1});
        stopsWhileOpen = services_->soundStops;
        QTest::keyClick(&graph, Qt::Key_Escape);
        QTRY_VERIFY(!graph.isVisible());
    });
    QCOMPARE(stopsWhileOpen, 0);
    QCOMPARE(services_->soundStops, 1);
}

QTEST_MAIN(GraphListenerTest)
#include "graphlistener_test.moc"
