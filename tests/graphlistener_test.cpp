#include "graphlistener.h"
#include "graphsound.h"
#include "graphwindow.h"
#include "numbertext.h"
#include "uihelpers.h"
#include "windowfixture.h"

#include <QAccessible>
#include <QPushButton>
#include <QSlider>
#include <QTableView>

#include <cmath>

using photometer::CalibrationPoint;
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
    void announceNothingNew()
    {
        if (auto* notice = window_->findChild<QWidget*>(QStringLiteral("announcement")))
            notice->setAccessibleName(QStringLiteral("-"));
    }
    QString announced()
    {
        auto* notice = window_->findChild<QWidget*>(QStringLiteral("announcement"));
        return notice ? QAccessible::queryAccessibleInterface(notice)->text(QAccessible::Name)
                      : QString();
    }
};

namespace {

bool sameSound(const photometer::SoundClip& a, const photometer::SoundClip& b)
{
    return a.sampleRate == b.sampleRate && a.samples == b.samples;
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
        // The window's own points and line, as the model plays them.
        QCOMPARE(graph.fit().slope, 180.0);
        std::vector<CalibrationPoint> exact{{1, 0.3, 54}, {2, 0.1, 18}, {3, 0.4, 72}, {4, 0.2, 36}};
        // The first time after the reader's word on the arrows, not under it.
        QVERIFY(sameSound(services_->sounds.front(),
                          GraphSound::render(GraphSound::joined(
                              GraphSound::silence(GraphSound::STEPPING_HINT_PAUSE),
                              GraphSound::graphScore(exact, graph.fit())))));
        QCOMPARE(announced(), QStringLiteral("Стрелки вправо и влево переходят по точкам"));
        // Said once.
        announceNothingNew();
        QVERIFY(graph.listener().playGraph());
        QCOMPARE(services_->sounds.size(), std::size_t{2});
        QVERIFY(sameSound(services_->sounds.back(),
                          GraphSound::render(GraphSound::graphScore(exact, graph.fit()))));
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
        QVERIFY(!graph.listener().playPoint(0));
        QCOMPARE(services_->events.size(), 2);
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
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(button, Qt::Key_Right);
            QCOMPARE(QApplication::focusWidget(), button);
            QVERIFY(graph.listener().steppedPoint());
            const std::size_t index = *graph.listener().steppedPoint();
            QCOMPARE(data[index].concentration, expectedC[i]);
            QCOMPARE(services_->sounds.size(), std::size_t(i + 1));
            const double residual = graph.fit().residuals[index];
            // The point's number first, its sounds after the phrase.
            QVERIFY(sameSound(services_->sounds.back(),
                              GraphSound::render(GraphSound::joined(
                                  GraphSound::silence(GraphSound::POINT_PHRASE_PAUSE),
                                  GraphSound::joined(GraphSound::pointScore(data[index]),
                                                     GraphSound::residualScore(residual))))));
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
        // Past the last point the arrows stay on it; Left goes back.
        QTest::keyClick(button, Qt::Key_Right);
        QCOMPARE(*graph.listener().steppedPoint(), off);
        QTest::keyClick(button, Qt::Key_Left);
        QTest::keyClick(button, Qt::Key_Left);
        QCOMPARE(data[*graph.listener().steppedPoint()].concentration, 0.25);
        QCOMPARE(announced(), QStringLiteral("Точка 3 из пяти"));
        QTRY_VERIFY_WITH_TIMEOUT(
            announced().endsWith(QStringLiteral("показание 50, отклонение от прямой 4")), 8000);
    });
}

void GraphListenerTest::pointAndResidualForTheTable()
{
    measureExactly();
    measure(QStringLiteral("0,5"), 95);
    openGraph([&](GraphWindow& graph) {
        photometer::ui::GraphListener& listener = graph.listener();
        const auto& data = graph.graph().data->points;
        QVERIFY(listener.playPoint(4));
        QVERIFY(sameSound(services_->sounds.back(),
                          GraphSound::render(GraphSound::pointScore(data[4]))));
        QVERIFY(listener.playResidual(4));
        QVERIFY(graph.fit().residuals[4] > 0.0);
        QVERIFY(sameSound(services_->sounds.back(),
                          GraphSound::render(GraphSound::residualScore(graph.fit().residuals[4]))));
        // Enter on a row of the table of points: its tone, then its residual's.
        graph.pointsTable()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), graph.pointsTable());
        const int row = 4; // entry 5, numbered as measured
        graph.pointsTable()->setCurrentIndex(graph.pointsTable()->model()->index(row, 0));
        QTest::keyClick(graph.pointsTable(), Qt::Key_Return);
        QVERIFY(sameSound(services_->sounds.back(),
                          GraphSound::render(GraphSound::joined(
                              GraphSound::pointScore(data[4]),
                              GraphSound::residualScore(graph.fit().residuals[4])))));
        QVERIFY(graph.isVisible());
        // A point given by the caller: its tone, and a residual alone.
        QVERIFY(listener.playPointTone({7, 0.45, 80}));
        QVERIFY(sameSound(services_->sounds.back(),
                          GraphSound::render(GraphSound::pointScore({7, 0.45, 80}))));
        QVERIFY(listener.playResidualTone(-3.0));
        QVERIFY(sameSound(services_->sounds.back(),
                          GraphSound::render(GraphSound::residualScore(-3.0))));
        // No such point: nothing plays, nothing is said.
        QVERIFY(!listener.playPoint(5));
        QVERIFY(!listener.playResidual(5));
        QCOMPARE(services_->sounds.size(), std::size_t{5});
        QCOMPARE(services_->events, QStringList());
    });
}

void GraphListenerTest::nothingToPlayWithoutPoints()
{
    // One concentration: points, but no line and so no residual.
    measure(QStringLiteral("0,2"), 36);
    measure(QStringLiteral("0,2"), 37);
    openGraph([&](GraphWindow& graph) {
        QVERIFY(graph.listenButton()->isEnabled());
        QVERIFY(graph.listener().playPoint(1));
        QVERIFY(!graph.listener().playResidual(1));
        QVERIFY(graph.listener().playGraph());
        QCOMPARE(services_->sounds.size(), std::size_t{2});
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
    QCOMPARE(services_->sounds.size(), std::size_t{2});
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
