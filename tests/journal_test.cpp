#include "controls.h"
#include "uihelpers.h"
#include "windowfixture.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <memory>

using photometer::ui::ListBox;
using photometer::ui::MainWindow;

class JournalTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void firstEntryRecordsTheInitialState();
    void entryRecordsTextAsTypedAndReadingAsShown_data();
    void entryRecordsTextAsTypedAndReadingAsShown();
    void numberingRestartsAfterClearing();
    void clearingAnEmptyJournalKeepsCounterAtZero();
    void appendingSelectsNothingAndDoesNotScroll();
    void accessKeysPressTheJournalButtons();

private:
    void clickAdd() { QTest::mouseClick(window_->addEntryButton(), Qt::LeftButton); }
    void clickClear() { QTest::mouseClick(window_->clearEntriesButton(), Qt::LeftButton); }
    QStringList entries() const
    {
        QStringList lines;
        for (int row = 0; row < window_->journalList()->count(); ++row)
            lines << window_->journalList()->item(row);
        return lines;
    }

    std::unique_ptr<WindowFixture> fixture_;
    FakeServices* services_ = nullptr;
    MainWindow* window_ = nullptr;
};

void JournalTest::init()
{
    fixture_ = std::make_unique<WindowFixture>();
    QVERIFY(fixture_->show());
    services_ = &fixture_->services;
    window_ = &fixture_->window;
}

void JournalTest::cleanup()
{
    fixture_.reset();
}

void JournalTest::firstEntryRecordsTheInitialState()
{
    clickAdd();
    QCOMPARE(entries(), QStringList{QStringLiteral("No1   C=0,5  D=0")});
    QCOMPARE(window_->journal().lastEntryNumber(), 1);
}

void JournalTest::entryRecordsTextAsTypedAndReadingAsShown_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("pressEnter");
    QTest::addColumn<int>("pageDowns"); // slider moves of 5 before adding
    QTest::addColumn<QString>("entry");

    QTest::newRow("unreadable, never entered") << "abc" << false << 0 << "No1   C=abc  D=0";
    QTest::newRow("typed, not entered") << "0,4" << false << 18 << "No1   C=0,4  D=90";
    QTest::newRow("entered") << "0,4" << true << 2 << "No1   C=0,4  D=10";
    QTest::newRow("corrected on entry") << "5" << true << 0 << "No1   C=0,99  D=0";
    QTest::newRow("reset after invalid entry") << "x" << true << 36 << "No1   C=0,5  D=180";
    QTest::newRow("blanks kept") << " 0,3 " << false << 1 << "No1   C= 0,3   D=5";
}

void JournalTest::entryRecordsTextAsTypedAndReadingAsShown()
{
    QFETCH(QString, typed);
    QFETCH(bool, pressEnter);
    QFETCH(int, pageDowns);
    QFETCH(QString, entry);

    uitest::typeInto(window_->concentrationBox(), typed);
    if (pressEnter)
        QTest::keyClick(window_->concentrationBox(), Qt::Key_Return);
    window_->diaphragmSlider()->setFocus();
    for (int i = 0; i < pageDowns; ++i)
        QTest::keyClick(window_->diaphragmSlider(), Qt::Key_PageDown);
    clickAdd();
    QCOMPARE(entries(), QStringList{entry});
}

void JournalTest::numberingRestartsAfterClearing()
{
    clickAdd();
    window_->diaphragmSlider()->setFocus();
    QTest::keyClick(window_->diaphragmSlider(), Qt::Key_Left);
    clickAdd();
    QCOMPARE(entries(),
             (QStringList{QStringLiteral("No1   C=0,5  D=0"), QStringLiteral("No2   C=0,5  D=1")}));
    clickClear();
    QVERIFY(entries().isEmpty());
    QCOMPARE(window_->journal().lastEntryNumber(), 0);
    clickAdd();
    QCOMPARE(entries(), QStringList{QStringLiteral("No1   C=0,5  D=1")});
}

void JournalTest::clearingAnEmptyJournalKeepsCounterAtZero()
{
    clickClear();
    clickClear();
    QVERIFY(entries().isEmpty());
    QCOMPARE(window_->journal().lastEntryNumber(), 0);
    clickAdd();
    QCOMPARE(entries(), QStringList{QStringLiteral("No1   C=0,5  D=0")});
}

void JournalTest::appendingSelectsNothingAndDoesNotScroll()
{
    ListBox* list = window_->journalList();
    QSignalSpy selections(list, &ListBox::currentRowChanged);
    QVERIFY(!list->verticalScrollBar()->isVisible());
    const int entriesToOverfill = list->visibleRows() * 3;
    for (int i = 0; i < entriesToOverfill; ++i)
        clickAdd();
    QCOMPARE(list->count(), entriesToOverfill);
    QCOMPARE(list->item(entriesToOverfill - 1),
             QStringLiteral("No%1   C=0,5  D=0").arg(entriesToOverfill));
    QCOMPARE(list->currentRow(), -1);
    QCOMPARE(selections.size(), 0);
    QCOMPARE(list->firstVisibleRow(), 0);
    QApplication::processEvents(); // the scroll area shows its bar from a queued call
    QVERIFY(list->verticalScrollBar()->isVisible());
    QCOMPARE(list->verticalScrollBar()->maximum(), entriesToOverfill - list->visibleRows());

    // The student can still scroll to the end and pick a line.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_End);
    QCOMPARE(list->currentRow(), entriesToOverfill - 1);
    QCOMPARE(list->firstVisibleRow(), entriesToOverfill - list->visibleRows());
}

void JournalTest::accessKeysPressTheJournalButtons()
{
    QSignalSpy adds(window_->addEntryButton(), &QPushButton::clicked);
    uitest::pressAltLetter(window_->concentrationBox(), QChar(0x0434)); // Alt+Д
    QVERIFY(adds.wait());
    QCOMPARE(entries(), QStringList{QStringLiteral("No1   C=0,5  D=0")});

    QSignalSpy clears(window_->clearEntriesButton(), &QPushButton::clicked);
    uitest::pressAltLetter(window_->concentrationBox(), QChar(0x043E)); // Alt+О
    QVERIFY(clears.wait());
    QVERIFY(entries().isEmpty());
}

QTEST_MAIN(JournalTest)
#include "journal_test.moc"
