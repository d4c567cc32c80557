// Ten thousand random student actions, with a fixed seed: typing of every kind,
// Enter, slider keys and drags, the journal buttons and the menu commands, with
// the modal windows answered at random. After each action the window must still
// follow the rules and still handle events.
#include "aboutwindow.h"
#include "controls.h"
#include "experimentjournal.h"
#include "fakeservices.h"
#include "journalview.h"
#include "mainwindow.h"
#include "numbertext.h"
#include "taskwindow.h"
#include "uihelpers.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <cmath>
#include <optional>
#include <random>

using namespace photometer;
using photometer::ui::AboutWindow;
using photometer::ui::MainWindow;
using photometer::ui::TaskWindow;

class StressTest : public QObject {
    Q_OBJECT
private slots:
    void expectationKeepsTheTellingValues_data();
    void expectationKeepsTheTellingValues();
    void randomActionsKeepTheRules();
};

namespace {

constexpr int actionCount = 10000;

const QStringList fragments{
    QStringLiteral("0"),
    QStringLiteral("1"),
    QStringLiteral("9"),
    QStringLiteral(","),
    QStringLiteral("."),
    QStringLiteral("-"),
    QStringLiteral("+"),
    QStringLiteral("e"),
    QStringLiteral("E"),
    QStringLiteral(" "),
    QStringLiteral("abc"),
    QStringLiteral("0,4"),
    QStringLiteral("0.125"),
    QStringLiteral("1e400"),
    QStringLiteral("1e-400"),
    QStringLiteral("-180,5"),
    QStringLiteral("-180,6"),
    QStringLiteral("0,9999"),
    QStringLiteral("7,5"),
    QStringLiteral("inf"),
    QStringLiteral("nan"),
    QStringLiteral("0x1p3"),
    QStringLiteral("1 000"),
    QStringLiteral("5₽"),
    QStringLiteral("мол"),
    QStringLiteral("\t"),
    QStringLiteral("٫"),
    QStringLiteral("１"),
    QStringLiteral("0,5"),
    QStringLiteral("0,125"),
    QStringLiteral("0,375"),
    QStringLiteral("0,99"),
    QStringLiteral("-1"),
    QStringLiteral("-200"),
    QString(),
};

enum class Outcome { Accepted, Corrected, Invalid };

struct Expected {
    Outcome outcome;
    int level = 0; // of the sample half, accepted or corrected
};

// What Enter must do with a text, from the photometer's rules rather than from
// the code under test: the level is 260 - 180 C rounded half to even; from 1 on,
// the text becomes 0,99 and the level 82; a text that is no number, or a level
// that is not finite or does not fit 16 bits, is invalid.
Expected expectedEntry(const QString& text, char separator)
{
    const std::optional<double> c = NumberText::parseDecimal(text.toStdString(), separator);
    if (!c)
        return {Outcome::Invalid};
    if (*c >= 1.0)
        return {Outcome::Corrected, 82};
    const double level = 260.0 - 180.0 * *c;
    if (!std::isfinite(level))
        return {Outcome::Invalid};
    double whole = std::floor(level);
    const double fraction = level - whole;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0))
        whole += 1.0;
    if (whole < -32768.0 || whole > 32767.0)
        return {Outcome::Invalid};
    return {Outcome::Accepted, static_cast<int>(whole)};
}

QString withSeparator(const char* comma, char separator)
{
    return QString::fromLatin1(comma).replace(QLatin1Char(','), QLatin1Char(separator));
}

} // namespace

void StressTest::expectationKeepsTheTellingValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("level");
    const auto row = [](const char* text, Outcome outcome, int level) {
        QTest::newRow(text) << QString::fromUtf8(text) << static_cast<int>(outcome) << level;
    };
    row("0,5", Outcome::Accepted, 170);
    row("0,4", Outcome::Accepted, 188);
    row("0,125", Outcome::Accepted, 238);
    row("0,375", Outcome::Accepted, 192);
    row("0,99", Outcome::Accepted, 82);
    row("0", Outcome::Accepted, 260);
    row("-1", Outcome::Accepted, 440);
    row("-180,5", Outcome::Accepted, 32750);
    row("1", Outcome::Corrected, 82);
    row("7,5", Outcome::Corrected, 82);
    row("-180,6", Outcome::Invalid, 0);
    row("-200", Outcome::Invalid, 0);
    row("abc", Outcome::Invalid, 0);
    row("", Outcome::Invalid, 0);
}

// The expectation the random actions are checked against, checked itself.
void StressTest::expectationKeepsTheTellingValues()
{
    QFETCH(QString, text);
    QFETCH(int, outcome);
    QFETCH(int, level);
    const Expected expected = expectedEntry(text, ',');
    QCOMPARE(static_cast<int>(expected.outcome), outcome);
    QCOMPARE(expected.level, level);
}

void StressTest::randomActionsKeepTheRules()
{
    FakeServices services;
    MainWindow window(services);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(uitest::activate(&window));

    std::mt19937 random(20261222);
    const auto pick = [&random](int count) {
        return std::uniform_int_distribution<int>(0, count - 1)(random);
    };

    services.onModal = [&](QDialog& dialog) {
        if (auto* task = qobject_cast<TaskWindow*>(&dialog)) {
            QTest::keyClick(task->okButton(), Qt::Key_Escape); // must not close
            QVERIFY(task->isVisible());
            switch (pick(3)) {
            case 0:
                QTest::keyClick(task->okButton(), Qt::Key_Return);
                break;
            case 1:
                QTest::mouseClick(task->okButton(), Qt::LeftButton);
                break;
            default:
                task->close();
                break;
            }
        } else if (auto* about = qobject_cast<AboutWindow*>(&dialog)) {
            QTest::keyClick(about, Qt::Key_Return);
            QVERIFY(about->isVisible());
            if (pick(2) == 0)
                QTest::mouseClick(about->okLabel(), Qt::LeftButton);
            else
                about->close();
        }
        QVERIFY(!dialog.isVisible());
    };

    QLineEdit* box = window.concentrationBox();
    QSlider* slider = window.diaphragmSlider();
    ui::JournalView* journal = window.journalList();
    const ui::ExperimentJournal& lines = window.journal();

    QColor expectedSample = Qt::white;
    int enterClicks = 0;
    int addClicks = 0;
    int expectedEntries = 0;
    connect(window.enterButton(), &QPushButton::clicked, this, [&] { ++enterClicks; });
    connect(window.addEntryButton(), &QPushButton::clicked, this, [&] { ++addClicks; });
    connect(window.clearEntriesButton(), &QPushButton::clicked, this,
            [&] { expectedEntries = -addClicks; });

    for (int action = 0; action < actionCount; ++action) {
        const QString textBefore = box->text();
        const char separator = services.separator;
        const int enterClicksBefore = enterClicks;
        const int eventsBefore = static_cast<int>(services.events.size());
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : box;

        switch (pick(14)) {
        case 0: { // typing
            box->setFocus();
            const int pieces = 1 + pick(4);
            for (int i = 0; i < pieces; ++i) {
                for (const QChar c : fragments[pick(static_cast<int>(fragments.size()))]) {
                    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c),
                                        Qt::NoModifier);
                }
            }
            break;
        }
        case 1: { // editing
            box->setFocus();
            static const Qt::Key keys[] = {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Home,
                                           Qt::Key_End,       Qt::Key_Left,   Qt::Key_Right};
            if (pick(5) == 0)
                QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(box, keys[pick(6)]);
            break;
        }
        case 2: // a pasted text, sometimes very long
            box->setText(pick(10) == 0 ? QString(pick(3000), QLatin1Char('9'))
                                       : fragments[pick(static_cast<int>(fragments.size()))]);
            break;
        case 3:
        case 4:
            QTest::keyClick(focus, pick(2) ? Qt::Key_Return : Qt::Key_Enter);
            break;
        case 5:
            QTest::keyClick(focus, pick(2) ? Qt::Key_Tab : Qt::Key_Backtab);
            break;
        case 6: { // slider keys
            slider->setFocus();
            static const Qt::Key keys[] = {Qt::Key_Left, Qt::Key_Right,  Qt::Key_Up,
                                           Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown,
                                           Qt::Key_Home, Qt::Key_End};
            QTest::keyClick(slider, keys[pick(8)]);
            break;
        }
        case 7: { // a drag or a click on the track
            const int y = slider->height() / 2;
            QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(pick(slider->width()), y));
            for (int i = pick(4); i > 0; --i)
                QTest::mouseMove(slider, QPoint(pick(slider->width() + 40) - 20, y));
            QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(pick(slider->width()), y));
            break;
        }
        case 8:
            QTest::mouseClick(window.addEntryButton(), Qt::LeftButton);
            break;
        case 9:
            if (pick(4) == 0)
                QTest::mouseClick(window.clearEntriesButton(), Qt::LeftButton);
            break;
        case 10:
            (pick(2) ? window.taskCommand() : window.aboutCommand())->trigger();
            break;
        case 11:
            QTest::keyClick(focus, pick(2) ? Qt::Key_Space : Qt::Key_Escape);
            break;
        case 12: { // the list
            static const Qt::Key keys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageDown, Qt::Key_End,
                                           Qt::Key_Home};
            journal->setFocus();
            QTest::keyClick(journal, keys[pick(5)]);
            QTest::mouseClick(journal->viewport(), Qt::LeftButton, {},
                              QPoint(5, pick(journal->viewport()->height())));
            break;
        }
        case 13: // the regional settings change between actions
            if (pick(20) == 0)
                services.separator = services.separator == ',' ? '.' : ',';
            break;
        }

        // Enter was pressed: the window must have applied the model's outcome.
        QVERIFY(enterClicks - enterClicksBefore <= 1);
        const QStringList newEvents = services.events.mid(eventsBefore);
        if (enterClicks > enterClicksBefore) {
            const Expected expected = expectedEntry(textBefore, separator);
            switch (expected.outcome) {
            case Outcome::Accepted:
                QCOMPARE(box->text(), textBefore);
                QCOMPARE(newEvents, QStringList());
                break;
            case Outcome::Corrected:
                QCOMPARE(box->text(), withSeparator("0,99", separator));
                QCOMPARE(newEvents, QStringList{QStringLiteral("beep")});
                break;
            case Outcome::Invalid:
                QCOMPARE(box->text(), withSeparator("0,5", separator));
                QCOMPARE(newEvents, QStringList{QStringLiteral("message:Ошибка:Неверный ввод!")});
                break;
            }
            if (expected.outcome != Outcome::Invalid)
                expectedSample = uitest::grey(qMin(expected.level, 255));
        } else {
            QVERIFY2(newEvents.isEmpty(), qPrintable(newEvents.join(' ')));
        }

        QCOMPARE(window.sampleHalf()->fillColor(), expectedSample);
        QCOMPARE(window.readingLabel()->text(), QString::number(260 - slider->value()));
        QCOMPARE(window.referenceHalf()->fillColor(), uitest::grey(qMin(slider->value(), 255)));
        QVERIFY(slider->value() >= 80 && slider->value() <= 260);

        const int entries = addClicks + expectedEntries;
        QCOMPARE(lines.rowCount(), entries);
        if (entries > 0) {
            QVERIFY(
                lines.entryLine(entries - 1).startsWith(QStringLiteral("No%1   C=").arg(entries)));
        }
        if (action % 1000 == 999) {
            for (int row = 0; row < entries; ++row)
                QVERIFY(lines.entryLine(row).startsWith(QStringLiteral("No%1   C=").arg(row + 1)));
        }

        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QVERIFY(window.isVisible());
        bool handled = false;
        QMetaObject::invokeMethod(
            &window, [&handled] { handled = true; }, Qt::QueuedConnection);
        QCoreApplication::processEvents();
        QVERIFY2(handled, "the event loop no longer handles events");
    }
}

QTEST_MAIN(StressTest)
#include "stress_test.moc"
