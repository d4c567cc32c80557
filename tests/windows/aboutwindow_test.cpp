#include "aboutwindow.h"
#include "controls.h"
#include "uihelpers.h"
#include "windowfixture.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <utility>

using photometer::ui::AboutWindow;

class AboutWindowTest : public WindowTest {
    Q_OBJECT
private slots:

    void showsTheDescription();
    void ruleIsReadBetweenTheDescriptionAndTheCredits();
    void pressEffectHoldsTheLabelDownThenCloses();
    void pauseGoesOnAtExactlyAnEighth();
    void closeButtonSkipsTheEffect();
    void enterAndEscapeDoNothing();
    void inputDuringThePauseComesToNothing_data();
    void inputDuringThePauseComesToNothing();

private:
    void openAbout(const std::function<void(AboutWindow&)>& check)
    {
        QVERIFY(fixture_->whileOpen(window_->aboutCommand(), check));
    }
};

void AboutWindowTest::ruleIsReadBetweenTheDescriptionAndTheCredits()
{
    openAbout([&](AboutWindow& about) {
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&about);
        QStringList read;
        for (int i = 0; i < window->childCount(); ++i)
            read << window->child(i)->text(QAccessible::Name);
        const qsizetype rule = read.indexOf(QStringLiteral("Разделитель"));
        QVERIFY2(rule > 0 && rule + 1 < read.size(), qPrintable(read.join(QLatin1Char('|'))));
        QCOMPARE(read.at(rule + 1), QStringLiteral("Учебная программа лабораторного практикума"));
        QVERIFY2(read.at(rule - 1).startsWith(QStringLiteral("В работе предлагается")),
                 qPrintable(read.join(QLatin1Char('|'))));
    });
}

void AboutWindowTest::showsTheDescription()
{
    openAbout([&](AboutWindow& about) {
        QCOMPARE(about.windowTitle(), QStringLiteral("О программе.."));
        QCOMPARE(about.size(), QSize(440, 262));
        QVERIFY(!(about.windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(about.windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(about.findChild<QLabel*>(QStringLiteral("Метка7"))->text(),
                 QStringLiteral("Данная программа является электронной версией лабораторной работы "
                                "\"Концентрационная калориметрия\". Представлен один из способов "
                                "измерения окрашенных растворов - фотометрия."));
        QCOMPARE(
            about.findChild<QLabel*>(QStringLiteral("Метка8"))->text(),
            QStringLiteral("В работе предлагается задание, которое имеет случайный характер."));
        QCOMPARE(about.findChild<QLabel*>(QStringLiteral("Метка2"))->text(),
                 QStringLiteral("Авторы:"));
        QCOMPARE(about.okLabel()->text(), QStringLiteral("OK"));
        QCOMPARE(about.okLabel()->pos(), QPoint(384, 216));
        QCOMPARE(about.okLabel()->size(), QSize(23, 19)); // 345 x 285 twips
        QCOMPARE(about.focusWidget(), nullptr);
        // Nothing takes the focus, so a screen reader is told how to leave.
        QCOMPARE(about.accessibleDescription(),
                 QStringLiteral("Окно закрывается щелчком по OK или клавишами Alt+F4."));
        // Its title said without the two dots a voice reads out.
        QCOMPARE(QAccessible::queryAccessibleInterface(&about)->text(QAccessible::Name),
                 QStringLiteral("О программе"));

        // The hatch: blue one-pixel diagonals over the dark background.
        const QImage shot = about.grab().toImage();
        int blue = 0;
        int dark = 0;
        for (int x = 100; x < 108; ++x) {
            const QColor pixel = shot.pixelColor(x, 250);
            blue += pixel == QColor(0, 0, 255);
            dark += pixel == QColor(64, 64, 64);
        }
        QVERIFY2(blue >= 1 && dark >= 5, qPrintable(QStringLiteral("%1 %2").arg(blue).arg(dark)));

        // The classic hatch brush: a line every 8 pixels across, and each row one
        // pixel to the right of the row above.
        const QImage hatch = about.findChild<QWidget*>(QStringLiteral("Форма1"))->grab().toImage();
        const auto lineStarts = [&](int y) {
            QList<int> xs;
            for (int x = 10; x < 200; ++x) {
                if (hatch.pixelColor(x, y) == QColor(0, 0, 255))
                    xs << x;
            }
            return xs;
        };
        for (int y = 20; y < 30; ++y) {
            const QList<int> row = lineStarts(y);
            QVERIFY(!row.isEmpty());
            for (int i = 1; i < row.size(); ++i)
                QCOMPARE(row[i] - row[i - 1], 8);
            QCOMPARE((lineStarts(y + 1).first() - row.first() + 8) % 8, 1);
        }
    });
}

void AboutWindowTest::pressEffectHoldsTheLabelDownThenCloses()
{
    const double start = services_->now;

    openAbout([&](AboutWindow& about) {
        const QPoint home = about.okLabel()->pos();
        QList<QPoint> positionsDuringWait;
        services_->onClockRead = [&] { positionsDuringWait << about.okLabel()->pos(); };

        QTest::mouseClick(about.okLabel(), Qt::LeftButton);

        QVERIFY(positionsDuringWait.size() >= 2);
        for (const QPoint& position : positionsDuringWait)
            QCOMPARE(position, home + QPoint(2, 2)); // 30 twips down and right
        QCOMPARE(about.okLabel()->pos(), home);
        QVERIFY(!about.isVisible());
    });
    // Time that passed between the first reading of the clock and the last.
    const double waited = services_->now - start - services_->clockStep;
    QVERIFY2(waited > 0.125, qPrintable(QString::number(waited)));
    QVERIFY2(waited < 0.2, qPrintable(QString::number(waited)));
}

void AboutWindowTest::pauseGoesOnAtExactlyAnEighth()
{
    // Each reading of the clock an eighth of a second after the last, exactly
    // (1000 and 1/8 are binary fractions): the second reading is 0,125 s on,
    // which is not yet more than an eighth.
    services_->now = 1000.0;
    services_->clockStep = 0.125;
    openAbout([&](AboutWindow& about) {
        const QPoint home = about.okLabel()->pos();
        QList<double> readings;
        QList<QPoint> positions;
        services_->onClockRead = [&] {
            readings << services_->now;
            positions << about.okLabel()->pos();
        };
        QTest::mouseClick(about.okLabel(), Qt::LeftButton);
        services_->onClockRead = nullptr;

        QVERIFY(readings.size() >= 2);
        QCOMPARE(readings[1] - readings[0], 0.125);
        const double waited = readings.last() - readings.first();
        QVERIFY2(waited > 0.125, qPrintable(QString::number(waited)));
        for (const QPoint& position : positions)
            QCOMPARE(position, home + QPoint(2, 2));
        QVERIFY(!about.isVisible());
    });
}

void AboutWindowTest::closeButtonSkipsTheEffect()
{
    openAbout([&](AboutWindow& about) {
        QVERIFY(about.close());
        QVERIFY(!about.isVisible());
    });
    QCOMPARE(services_->clockReads, 0);
}

void AboutWindowTest::enterAndEscapeDoNothing()
{
    openAbout([&](AboutWindow& about) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Space}) {
            QTest::keyClick(&about, key);
            QVERIFY(about.isVisible());
        }
        QCOMPARE(services_->clockReads, 0);
    });
}

void AboutWindowTest::inputDuringThePauseComesToNothing_data()
{
    QTest::addColumn<QString>("input");
    QTest::newRow("click on Добавить") << "click add";
    QTest::newRow("Enter in the main window") << "enter";
}

void AboutWindowTest::inputDuringThePauseComesToNothing()
{
    QFETCH(QString, input);
    QWidget* add = window_->addEntryButton();
    uitest::typeInto(window_->concentrationBox(), QStringLiteral("x"));

    // Queued as the window system queues what arrives while the program sleeps.
    const auto queueClick = [](QWidget* target) {
        const QPointF centre = QRectF(target->rect()).center();
        const QPointF global = target->mapToGlobal(centre);
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(
                target,
                new QMouseEvent(type, centre, global, Qt::LeftButton,
                                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                Qt::NoModifier));
    };
    const auto queueKey = [](QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers,
                             const QString& text) {
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(target, new QKeyEvent(type, key, modifiers, text));
    };
    openAbout([&](AboutWindow& about) {
        bool queued = false;
        services_->onClockRead = [&] {
            if (std::exchange(queued, true))
                return;
            if (input == QLatin1String("click add"))
                queueClick(add);
            else
                queueKey(window_->concentrationBox(), Qt::Key_Return, Qt::NoModifier,
                         QStringLiteral("\r"));
        };
        QTest::mouseClick(about.okLabel(), Qt::LeftButton);
        services_->onClockRead = nullptr;
        QVERIFY(!about.isVisible());
    });
    QCoreApplication::processEvents();

    QCOMPARE(window_->journal().rowCount(), 0);
    QCOMPARE(services_->events, QStringList()); // "x" was never entered
}

QTEST_MAIN(AboutWindowTest)
#include "aboutwindow_test.moc"
