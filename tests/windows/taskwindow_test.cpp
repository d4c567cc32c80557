#include "controls.h"
#include "taskvalue.h"
#include "taskwindow.h"
#include "uihelpers.h"
#include "windowfixture.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

using photometer::TaskValueGenerator;
using photometer::ui::TaskWindow;

class TaskWindowTest : public WindowTest {
    Q_OBJECT
private slots:

    void showsTheAssignment();
    void drawsAFreshValueAtEveryOpening();
    void okHasTheFocusAndEnterCloses();
    void escapeDoesNotClose();
    void closeButtonCloses();
    void headingStandsOutUnderEveryPalette_data();
    void headingStandsOutUnderEveryPalette();

private:
    // Opens the task window from the menu and runs check while it is open.
    void openTask(const std::function<void(TaskWindow&)>& check)
    {
        QVERIFY(fixture_->whileOpen(window_->taskCommand(), check));
    }
};

void TaskWindowTest::showsTheAssignment()
{
    openTask([&](TaskWindow& task) {
        QCOMPARE(task.windowTitle(), QStringLiteral("Задание"));
        QCOMPARE(task.size(), QSize(353, 218));
        QCOMPARE(task.minimumSize(), task.maximumSize());
        QVERIFY(!(task.windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(task.windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(task.findChild<QLabel*>(QStringLiteral("Метка1"))->text(),
                 QStringLiteral("1. Постройте график зависимости коэфицента поглащения в условных "
                                "единицах от молярной концентрации раствора. Для этого измерьте "
                                "коэфицент поглащения у растворов с произвольными  "
                                "концентрациями. "));
        QCOMPARE(task.findChild<QLabel*>(QStringLiteral("Метка2"))->text(),
                 QStringLiteral("2. Вычислите по графику концентрацию раствора, для которого "
                                "коэфицент поглащения равен:"));
        QCOMPARE(task.okButton()->text(), QStringLiteral("&OK"));
        QVERIFY(task.okButton()->isDefault());
        QVERIFY(task.taskValueLabel()->alignment() & Qt::AlignHCenter);
    });
    QCOMPARE(services_->modalWindowsShown, 1);
}

void TaskWindowTest::drawsAFreshValueAtEveryOpening()
{
    // The same seeds through a generator of our own give the values to expect.
    std::uint64_t seed = services_->nextSeed;
    TaskValueGenerator expected([&seed] { return seed++; });
    QSet<QString> shown;
    for (int opening = 0; opening < 30; ++opening) {
        const QString value = QString::number(expected.drawTaskValue());
        openTask([&](TaskWindow& task) {
            const QString text = task.taskValueLabel()->text();
            QCOMPARE(text, value);
            bool whole = false;
            const int number = text.toInt(&whole);
            QVERIFY(whole && number >= 0 && number <= 99);
            shown.insert(text);
        });
    }
    QVERIFY2(shown.size() > 10, "values repeat across openings");
}

void TaskWindowTest::okHasTheFocusAndEnterCloses()
{
    openTask([](TaskWindow& task) {
        QTRY_COMPARE(QApplication::focusWidget(), task.okButton()); // comes with activation
        QTest::keyClick(task.okButton(), Qt::Key_Return);
        QVERIFY(!task.isVisible());
    });
}

void TaskWindowTest::escapeDoesNotClose()
{
    openTask([](TaskWindow& task) {
        QTest::keyClick(task.okButton(), Qt::Key_Escape);
        QTest::keyClick(&task, Qt::Key_Escape);
        QVERIFY(task.isVisible());
        QTest::keyClick(task.okButton(), Qt::Key_Space);
        QVERIFY(!task.isVisible());
    });
}

void TaskWindowTest::closeButtonCloses()
{
    openTask([](TaskWindow& task) {
        // What the title bar's close button sends.
        QVERIFY(task.close());
        QVERIFY(!task.isVisible());
    });
}

void TaskWindowTest::headingStandsOutUnderEveryPalette_data()
{
    uitest::addPaletteRows();
}

void TaskWindowTest::headingStandsOutUnderEveryPalette()
{
    QFETCH(QPalette, palette);
    const uitest::ApplicationPalette applied(palette);
    const QColor letters(51, 102, 153);
    openTask([&](TaskWindow& task) {
        auto* banner = task.findChild<QWidget*>(QStringLiteral("Изображение1"));
        QVERIFY(banner);
        const QImage shot = banner->grab().toImage();
        // The corner shows no letter: it is the ground the letters stand on.
        const QColor ground = shot.pixelColor(0, 0);
        const double contrast = photometer::ui::contrastRatio(letters, ground);
        QVERIFY2(contrast >= 4.5, qPrintable(QString::number(contrast)));
        int inLetterColour = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                inLetterColour += shot.pixelColor(x, y) == letters;
        QVERIFY(inLetterColour > 50);
        // Where the window's own ground serves, the window's ground shows round
        // the letters, as the picture is drawn.
        const QColor window = task.palette().color(QPalette::Window);
        if (photometer::ui::contrastRatio(letters, window) >= 4.5)
            QCOMPARE(ground, window);
    });
}

QTEST_MAIN(TaskWindowTest)
#include "taskwindow_test.moc"
