#include "accessibility.h"
#include "graphwindow.h"
#include "safesave.h"
#include "studentdialog.h"
#include "uihelpers.h"
#include "windowfixture.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTableView>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <memory>
#include <optional>
#if __has_include(<sys/resource.h>)
#include <sys/resource.h>
#define HAVE_FILE_SIZE_LIMIT 1
#endif

using photometer::ui::announce;
using photometer::ui::JournalView;
Q_DECLARE_METATYPE(photometer::ui::PlatformServices::PrinterChoice::Outcome)

#ifdef HAVE_FILE_SIZE_LIMIT
// Lowers the file size limit for its lifetime, so that a write fails as on a
// full disk. The signal such a write raises is left as it is: unless the
// program ignores it, it ends the test as it would end the program.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
};
#endif

// A home folder of its own for its lifetime, so that nothing a test does can
// touch, or depend on, the user's real one.
class TemporaryHome {
public:
    TemporaryHome()
        : oldHome_(qgetenv("HOME"))
        , oldConfig_(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("HOME", QFile::encodeName(folder_.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder_.filePath(QStringLiteral(".config"))));
    }
    ~TemporaryHome()
    {
        qputenv("HOME", oldHome_);
        qputenv("XDG_CONFIG_HOME", oldConfig_);
    }
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    bool isValid() const { return folder_.isValid(); }
    QString path() const { return folder_.path(); }
    QString filePath(const QString& name) const { return folder_.filePath(name); }

private:
    QTemporaryDir folder_;
    QByteArray oldHome_;
    QByteArray oldConfig_;
};

class JournalTest : public WindowTest {
    Q_OBJECT
private slots:

    void firstEntryRecordsTheInitialState();
    void spokenTextsCarryOnlyCommasAndFullStops();
    void copyConfirmationAgreesWithItsCount_data();
    void copyConfirmationAgreesWithItsCount();
    void entryRecordsTextAsTypedAndReadingAsShown_data();
    void entryRecordsTextAsTypedAndReadingAsShown();
    void numberingRestartsAfterClearing();
    void clearingAnEmptyJournalKeepsCounterAtZero();
    void appendingSelectsNothingAndDoesNotScroll();
    void noLineIsCut_data();
    void noLineIsCut();
    void contextMenuCommandsFollowTheJournal();
    void contextMenuOpens_data();
    void contextMenuOpens();
    void focusShowsOnTheEmptyList();
    void copyPutsTheWholeJournalOnTheClipboard();
    void saveWritesTheTableOverAnEarlierFile_data();
    void saveWritesTheTableOverAnEarlierFile();
    void cancelledSaveWritesNothing();
    void saveDialogOpensInTheDocumentsFolder_data();
    void saveDialogOpensInTheDocumentsFolder();
    void saveDialogReturnsToTheLastFolder();
    void desktopSaveDialogAddsTheExtensionAndKeepsNoHistory();
    void saveNamesAreTakenAsMeant_data();
    void saveNamesAreTakenAsMeant();
    void failedSaveKeepsTheEarlierFile_data();
    void failedSaveKeepsTheEarlierFile();
    void printingMakesTheProtocol();
    void protocolAsksForTheStudent();
    void printingOnAPrinterIsSaid();
    void printModuleFaultIsSaid_data();
    void printModuleFaultIsSaid();
    void shortcutsStayOutOfTheModalWindows_data();
    void shortcutsStayOutOfTheModalWindows();
    void accessKeysPressTheJournalButtons();
    void accessKeyClickWaitsOutTheGraphWindow_data();
    void accessKeyClickWaitsOutTheGraphWindow();
    void graphKeyOnAnEmptyJournalSaysWhy();

private:
    void clickAdd() { QTest::mouseClick(window_->addEntryButton(), Qt::LeftButton); }
    void clickClear() { QTest::mouseClick(window_->clearEntriesButton(), Qt::LeftButton); }
    QString lastAnnouncement() const
    {
        const QString latest = HeardAnnouncements::latest(window_);
        return latest.isEmpty() ? QStringLiteral("(none)") : latest;
    }
    // What a screen reader is given with the focus as a dialog closes.
    QString saidWithFocus() const
    {
        const QWidget* focus = window_->focusWidget();
        return focus ? focus->accessibleDescription() : QStringLiteral("(no focus)");
    }
    QStringList entries() const
    {
        QStringList lines;
        for (int row = 0; row < window_->journal().rowCount(); ++row)
            lines << window_->journal().entryLine(row);
        return lines;
    }
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

void JournalTest::firstEntryRecordsTheInitialState()
{
    clickAdd();
    QCOMPARE(entries(), QStringList{QStringLiteral("No1   C=0,5  D=0")});
    QCOMPARE(window_->journal().rowCount(), 1);
}

void JournalTest::spokenTextsCarryOnlyCommasAndFullStops()
{
    // A voice reads other signs out ("двоеточие", "косая черта", "кавычка"),
    // and a decimal comma as a pause between two numbers.
    QStringList said;
    const auto hear = [&] { said << lastAnnouncement(); };
    uitest::typeInto(window_->concentrationBox(), QStringLiteral("0,4"));
    QTest::keyClick(window_->concentrationBox(), Qt::Key_Return);
    hear();
    window_->diaphragmSlider()->setFocus();
    for (const Qt::Key key : {Qt::Key_PageUp, Qt::Key_Down, Qt::Key_Home, Qt::Key_Up, Qt::Key_End,
                              Qt::Key_Right}) {
        QTest::keyClick(window_->diaphragmSlider(), key);
        hear();
    }
    window_->diaphragmSlider()->setValue(188);
    hear();
    clickAdd();
    hear();
    uitest::typeInto(window_->concentrationBox(), QStringLiteral("0.125"));
    clickAdd();
    hear();
    uitest::typeInto(window_->concentrationBox(), QStringLiteral("2"));
    QTest::keyClick(window_->concentrationBox(), Qt::Key_Return);
    hear();
    window_->journalList()->setFocus();
    QTest::keyClick(window_->journalList(), Qt::Key_C, Qt::ControlModifier);
    hear();

    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    QVERIFY(QDir(scratch.path()).mkdir(QStringLiteral("9-А_класс")));
    const QDir folder(scratch.filePath(QStringLiteral("9-А_класс")));
    services_->saveAnswer = folder.filePath(QStringLiteral("опыт (1).v2.csv"));
    QTest::keyClick(window_, Qt::Key_S, Qt::ControlModifier);
    said << saidWithFocus();
    QCOMPARE(said.constLast(), QStringLiteral("Сохранено, файл опыт 1 v2, папка 9 А класс"));
    services_->onPrint = [&](FakePrinter& printer) {
        printer.pdfFile = folder.filePath(QStringLiteral("protocol.pdf"));
        return true;
    };
    QTest::keyClick(window_, Qt::Key_P, Qt::ControlModifier);
    said << saidWithFocus();
    QTest::mouseClick(window_->clearEntriesButton(), Qt::LeftButton);
    hear();
    QTest::keyClick(window_, Qt::Key_G, Qt::ControlModifier);
    hear();

    // The main window's names and descriptions, said as the focus reaches them.
    for (QWidget* widget : window_->findChildren<QWidget*>()) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
        if (!iface || widget->inherits("QMenuBar") || widget->inherits("QMenu"))
            continue;
        said << iface->text(QAccessible::Name) << iface->text(QAccessible::Description);
    }
    for (int row = 0; row < window_->journal().rowCount(); ++row)
        said << window_->journal().spokenLine(row);

    const QString unsayable = uitest::unsayable(said);
    QVERIFY2(unsayable.isEmpty(), qPrintable(unsayable));
    QVERIFY2(said.contains(QStringLiteral("Записано, опыт 2, концентрация ноль целых сто "
                                          "двадцать пять тысячных, показание 72")),
             qPrintable(said.join(QLatin1Char('\n'))));
    QVERIFY2(said.contains(QStringLiteral("Исправлено на ноль целых девяносто девять сотых. Поле "
                                          "раствора, яркость 82 из двухсот пятидесяти пяти")),
             qPrintable(said.join(QLatin1Char('\n'))));
}

void JournalTest::copyConfirmationAgreesWithItsCount_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("said");
    QTest::newRow("1") << 1 << "Скопирована 1 запись";
    QTest::newRow("2") << 2 << "Скопированы 2 записи";
    QTest::newRow("5") << 5 << "Скопировано 5 записей";
    QTest::newRow("11") << 11 << "Скопировано 11 записей";
    QTest::newRow("21") << 21 << "Скопирована 21 запись";
}

void JournalTest::copyConfirmationAgreesWithItsCount()
{
    QFETCH(int, count);
    QFETCH(QString, said);
    for (int i = 0; i < count; ++i)
        clickAdd();
    window_->copyCommand()->trigger();
    QCOMPARE(lastAnnouncement(), said);
}

void JournalTest::entryRecordsTextAsTypedAndReadingAsShown_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("pressEnter");
    QTest::addColumn<int>("pageUps"); // slider moves of 5 before adding, each raising D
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
    QFETCH(int, pageUps);
    QFETCH(QString, entry);

    uitest::typeInto(window_->concentrationBox(), typed);
    if (pressEnter)
        QTest::keyClick(window_->concentrationBox(), Qt::Key_Return);
    window_->diaphragmSlider()->setFocus();
    for (int i = 0; i < pageUps; ++i)
        QTest::keyClick(window_->diaphragmSlider(), Qt::Key_PageUp);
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
    QCOMPARE(window_->journal().rowCount(), 0);
    clickAdd();
    QCOMPARE(entries(), QStringList{QStringLiteral("No1   C=0,5  D=1")});
}

void JournalTest::clearingAnEmptyJournalKeepsCounterAtZero()
{
    clickClear();
    clickClear();
    QVERIFY(entries().isEmpty());
    QCOMPARE(window_->journal().rowCount(), 0);
    clickAdd();
    QCOMPARE(entries(), QStringList{QStringLiteral("No1   C=0,5  D=0")});
}

void JournalTest::appendingSelectsNothingAndDoesNotScroll()
{
    JournalView* list = window_->journalList();
    QVERIFY(!list->verticalScrollBar()->isVisible());
    const int rowHeight =
        list->sizeHintForRow(0) > 0 ? list->sizeHintForRow(0) : list->fontMetrics().height();
    const int entriesToOverfill = 3 * list->viewport()->height() / rowHeight;
    for (int i = 0; i < entriesToOverfill; ++i)
        clickAdd();
    QApplication::processEvents(); // the view lays its items out from a queued call
    QCOMPARE(window_->journal().rowCount(), entriesToOverfill);
    QCOMPARE(window_->journal().entryLine(entriesToOverfill - 1),
             QStringLiteral("No%1   C=0,5  D=0").arg(entriesToOverfill));
    QVERIFY(!list->selectionModel()->hasSelection());
    QCOMPARE(list->verticalScrollBar()->value(), 0);
    QVERIFY(list->verticalScrollBar()->isVisible());
    QCOMPARE(list->indexAt(QPoint(2, 2)).row(), 0);

    // The student can still scroll to the end and pick a line.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_End);
    QCOMPARE(list->currentIndex().row(), entriesToOverfill - 1);
    QVERIFY(list->viewport()->rect().contains(list->visualRect(list->currentIndex())));
}

void JournalTest::noLineIsCut_data()
{
    QTest::addColumn<int>("longRow"); // which of five entries has the long text

    QTest::newRow("long first, short after") << 0;
    QTest::newRow("long in the middle") << 2;
    QTest::newRow("long last") << 4;
}

void JournalTest::noLineIsCut()
{
    QFETCH(int, longRow);

    JournalView* list = window_->journalList();
    const QString longText = QStringLiteral("0,123456789").repeated(8);
    for (int row = 0; row < 5; ++row) {
        window_->concentrationBox()->setText(row == longRow ? longText : QStringLiteral("0,5"));
        clickAdd();
    }
    QApplication::processEvents();
    const int lineWidth =
        list->fontMetrics().horizontalAdvance(window_->journal().entryLine(longRow));
    QVERIFY(lineWidth > list->viewport()->width());
    QVERIFY(list->horizontalScrollBar()->isVisible());
    QVERIFY(list->horizontalScrollBar()->maximum() + list->viewport()->width() >= lineWidth);

    clickClear();
    QApplication::processEvents();
    QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
}

void JournalTest::contextMenuCommandsFollowTheJournal()
{
    QMenu* menu = window_->journalMenu();
    QVERIFY(!menu->accessibleName().isEmpty());
    const QList<QAction*> commands{window_->copyCommand(), window_->saveCommand(),
                                   window_->printCommand(), window_->graphCommand()};
    // The control solution is measured before any entry: always there.
    QCOMPARE(menu->actions(), commands + QList<QAction*>{window_->controlCommand()});
    QCOMPARE(window_->controlCommand()->text(), QStringLiteral("Ко&нтрольный раствор"));
    QCOMPARE(window_->controlCommand()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
    QVERIFY(window_->controlCommand()->isEnabled());
    QCOMPARE(window_->copyCommand()->text(), QStringLiteral("&Копировать"));
    QCOMPARE(window_->saveCommand()->text(), QStringLiteral("&Сохранить как..."));
    QCOMPARE(window_->printCommand()->text(), QStringLiteral("&Печать..."));
    QCOMPARE(window_->copyCommand()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    QCOMPARE(window_->saveCommand()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    QCOMPARE(window_->printCommand()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    QCOMPARE(window_->graphCommand()->text(), QStringLiteral("&График..."));
    QCOMPARE(window_->graphCommand()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));

    const auto enabled = [&] {
        QList<bool> states;
        for (QAction* command : commands)
            states << command->isEnabled();
        return states;
    };
    QCOMPARE(enabled(), (QList<bool>{false, false, false, false}));
    clickAdd();
    QCOMPARE(enabled(), (QList<bool>{true, true, true, true}));
    clickClear();
    QCOMPARE(enabled(), (QList<bool>{false, false, false, false}));
}

void JournalTest::contextMenuOpens_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("right click") << "mouse";
    QTest::newRow("Menu key") << "menu";
    QTest::newRow("Shift+F10") << "shiftF10";
}

void JournalTest::contextMenuOpens()
{
    QFETCH(QString, how);

    JournalView* list = window_->journalList();
    clickAdd();
    list->setFocus();
    // The desktop turns a right click and the Menu key into context menu events
    // (the offscreen platform does not); Shift+F10 is the list's own.
    const QModelIndex current = list->currentIndex();
    if (how == QLatin1String("mouse")) {
        const QPoint at(10, 5);
        // The press comes first; a classic list box does not select on it.
        QTest::mousePress(list->viewport(), Qt::RightButton, {}, at);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &event);
    } else if (how == QLatin1String("menu")) {
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(1, 1),
                                list->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(list, &event);
    } else {
        QTest::sendKeyEvent(QTest::Click, window_->windowHandle(), Qt::Key_F10, QString(),
                            Qt::ShiftModifier);
    }
    QMenu* menu = window_->journalMenu();
    QSignalSpy hidden(menu, &QMenu::aboutToHide);
    QVERIFY(menu->isVisible());
    // From the keyboard the first command is current, as a screen reader says:
    // Enter runs it. A click leaves none current, for the pointer to choose.
    if (how == QLatin1String("mouse")) {
        QCOMPARE(menu->activeAction(), nullptr);
        menu->close();
    } else {
        QCOMPARE(menu->activeAction(), window_->copyCommand());
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QTest::keyClick(menu, Qt::Key_Return);
        QTRY_VERIFY(!menu->isVisible());
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("№\tC, моль/л\tD, усл. ед.\n1\t0,5\t0\n"));
    }
    if (how == QLatin1String("mouse"))
        QTest::mouseRelease(list->viewport(), Qt::RightButton, {}, QPoint(10, 5));
    // Closed as a menu closes: it says so, and the list has the focus again.
    QCOMPARE(hidden.count(), 1);
    QTRY_COMPARE(QApplication::focusWidget(), list);
    QCOMPARE(window_->journal().rowCount(), 1);
    QVERIFY(!list->selectionModel()->hasSelection());
    QCOMPARE(list->currentIndex(), current);
}

void JournalTest::focusShowsOnTheEmptyList()
{
    JournalView* list = window_->journalList();
    const QColor highlight = list->palette().color(QPalette::Highlight);
    const auto bandShown = [&] {
        const QImage shot = list->grab().toImage();
        const int middle = shot.height() / 2;
        return shot.pixelColor(1, middle) == highlight && shot.pixelColor(2, middle) == highlight;
    };
    window_->concentrationBox()->setFocus();
    QVERIFY(!bandShown());
    list->setFocus(Qt::TabFocusReason);
    QVERIFY(list->hasFocus());
    QVERIFY(bandShown());
}

void JournalTest::copyPutsTheWholeJournalOnTheClipboard()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("before"));
    JournalView* list = window_->journalList();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), QStringLiteral("before")); // nothing to copy yet

    window_->concentrationBox()->setText(QStringLiteral("0,125"));
    clickAdd();
    window_->diaphragmSlider()->setValue(80);
    clickAdd();
    const QString table = QStringLiteral("№\tC, моль/л\tD, усл. ед.\n"
                                         "1\t0,125\t0\n"
                                         "2\t0,125\t180\n");
    list->setFocus();
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), table);
    // Nothing shows it on screen: a screen reader is told.
    QCOMPARE(lastAnnouncement(), QStringLiteral("Скопированы 2 записи"));

    clipboard->setText(QStringLiteral("before"));
    window_->copyCommand()->trigger();
    QCOMPARE(clipboard->text(), table);

    // Ctrl+C in the text box copies its selection, not the journal.
    uitest::typeInto(window_->concentrationBox(), QStringLiteral("0,3"));
    window_->concentrationBox()->selectAll();
    QTest::keyClick(window_->concentrationBox(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), QStringLiteral("0,3"));
}

void JournalTest::saveWritesTheTableOverAnEarlierFile_data()
{
    QTest::addColumn<char>("separator");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("comma")
        << ','
        << QByteArray("\xEF\xBB\xBF\xE2\x84\x96;C, \xD0\xBC\xD0\xBE\xD0\xBB\xD1\x8C/\xD0\xBB;"
                      "D, \xD1\x83\xD1\x81\xD0\xBB. \xD0\xB5\xD0\xB4.\r\n"
                      "1;0,5;0\r\n2;\"'=1;2\";0\r\n");
    QTest::newRow("point")
        << '.'
        << QByteArray("\xEF\xBB\xBF\xE2\x84\x96,\"C, \xD0\xBC\xD0\xBE\xD0\xBB\xD1\x8C/\xD0\xBB\","
                      "\"D, \xD1\x83\xD1\x81\xD0\xBB. \xD0\xB5\xD0\xB4.\"\r\n"
                      "1,\"0,5\",0\r\n2,'=1;2,0\r\n");
}

void JournalTest::saveWritesTheTableOverAnEarlierFile()
{
    QFETCH(char, separator);
    QFETCH(QByteArray, bytes);

    services_->separator = separator;
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    // A folder a voice can say by its name.
    QVERIFY(QDir(scratch.path()).mkdir(QStringLiteral("Работы")));
    const QDir folder(scratch.filePath(QStringLiteral("Работы")));
    const QString path = folder.filePath(QStringLiteral("Результаты опытов.csv"));
    writeFile(path, "earlier");
    services_->saveAnswer = path;

    QTest::keyClick(window_, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(services_->saveOffers.isEmpty()); // nothing to save yet

    window_->concentrationBox()->setText(QStringLiteral("0,5"));
    clickAdd();
    window_->concentrationBox()->setText(QStringLiteral("=1;2"));
    clickAdd();
    QTest::keyClick(window_, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(services_->saveOffers.size(), 1);
    QVERIFY(services_->saveOffers.first().endsWith(QStringLiteral("/Результаты опытов.csv")));
    QCOMPARE(readFile(path), bytes);
    QVERIFY(services_->events.isEmpty());
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QFileInfo(path).fileName()});
    // A screen reader hears what was saved and where.
    QCOMPARE(saidWithFocus(), QStringLiteral("Сохранено, файл Результаты опытов, папка Работы"));
}

void JournalTest::cancelledSaveWritesNothing()
{
    const TemporaryHome home;
    QVERIFY(home.isValid());
    clickAdd();
    services_->saveAnswer.clear();
    window_->saveCommand()->trigger();
    QCOMPARE(services_->saveOffers.size(), 1);
    QVERIFY(services_->events.isEmpty());
    QVERIFY(!QFileInfo::exists(services_->saveOffers.first()) ||
            QFileInfo(services_->saveOffers.first()).lastModified() <
                QDateTime::currentDateTime().addSecs(-5));
    QVERIFY(QDir(home.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

void JournalTest::saveDialogOpensInTheDocumentsFolder_data()
{
    QTest::addColumn<bool>("documentsExist");
    QTest::addColumn<QString>("folder");
    QTest::newRow("documents folder") << true << QStringLiteral("/Documents");
    QTest::newRow("no documents folder: home") << false << QString();
}

void JournalTest::saveDialogOpensInTheDocumentsFolder()
{
    QFETCH(bool, documentsExist);
    QFETCH(QString, folder);

    const TemporaryHome home;
    QVERIFY(home.isValid());
    if (documentsExist)
        QVERIFY(QDir(home.path()).mkdir(QStringLiteral("Documents")));

    window_->concentrationBox()->setText(QStringLiteral("0,5"));
    clickAdd();
    window_->saveCommand()->trigger();
    QCOMPARE(services_->saveOffers,
             QStringList{home.path() + folder + QStringLiteral("/Результаты опытов.csv")});
}

void JournalTest::saveDialogReturnsToTheLastFolder()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    clickAdd();
    services_->saveAnswer = folder.filePath(QStringLiteral("первый.csv"));
    window_->saveCommand()->trigger();
    window_->saveCommand()->trigger();
    QCOMPARE(services_->saveOffers.size(), 2);
    QCOMPARE(services_->saveOffers.at(1), folder.filePath(QStringLiteral("Результаты опытов.csv")));
}

void JournalTest::desktopSaveDialogAddsTheExtensionAndKeepsNoHistory()
{
    const TemporaryHome home;
    QVERIFY(home.isValid());

    // The student types a name without an extension and presses Enter.
    QTimer student;
    bool answered = false;
    connect(&student, &QTimer::timeout, this, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        student.stop();
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name) {
            dialog->reject();
            return;
        }
        name->setText(QStringLiteral("Итоги"));
        static_cast<QDialog*>(dialog)->accept(); // what Enter in the name box does
        answered = true;
    });
    student.start(10);
    QString chosen;
    {
        photometer::ui::DesktopServices desktop;
        chosen =
            desktop.chooseSaveFile(window_, home.filePath(QStringLiteral("Результаты опытов.csv")),
                                   photometer::ui::PlatformServices::SaveKind::Table);
    }
    QVERIFY(answered);
    QCOMPARE(chosen, home.filePath(QStringLiteral("Итоги.csv")));
    // The dialog is gone: whatever it kept would be on disk by now.
    const QStringList left =
        QDir(home.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char(' '))));
}

void JournalTest::saveNamesAreTakenAsMeant_data()
{
    QTest::addColumn<QString>("typed");    // in the save dialog's name box
    QTest::addColumn<QString>("existing"); // none, file, link, dangling link: at "old.csv"
    QTest::addColumn<QString>("question"); // asked before the save, %1 the folder
    QTest::addColumn<QString>("written");  // the file the table went to
    QTest::addColumn<QString>("failure");  // the message's second line, if any

    // 127 letters of two bytes each and ".csv": 258 bytes, past the 255 a name may have.
    const QString longName = QString(127, QChar(0x0436));
    QTest::newRow("name too long")
        << longName << "none" << "" << ""
        << "Имя файла слишком длинное: 258 байт, а можно не больше 255; выберите имя короче.";
    // The longest a name may be: 125 letters, "a" and ".csv".
    const QString longest = QString(125, QChar(0x0436)) + QStringLiteral("a");
    QTest::newRow("name of 255 bytes")
        << longest << "none" << "" << longest + QStringLiteral(".csv") << "";
    QTest::newRow("pasted line break") << "Итоги\nопыта"
                                       << "none"
                                       << ""
                                       << "Итогиопыта.csv"
                                       << "";
    QTest::newRow("tab, escape, delete")
        << "\tИтоги\x1b\x7f.csv"
        << "none"
        << ""
        << "Итоги.csv"
        << "";
    QTest::newRow("earlier file") << "old.csv"
                                  << "file"
                                  << "old.csv уже существует.\nЗаменить его?"
                                  << "old.csv"
                                  << "";
    QTest::newRow("link to an earlier file")
        << "old.csv"
        << "link"
        << "«old.csv» — ссылка на файл «%1/target.csv», который уже существует.\n"
           "Заменить его?"
        << "target.csv"
        << "";
    QTest::newRow("dangling link") << "old.csv"
                                   << "dangling link"
                                   << "«old.csv» — ссылка на файл «%1/target.csv», которого ещё "
                                      "нет.\nСоздать его?"
                                   << "target.csv"
                                   << "";
}

void JournalTest::saveNamesAreTakenAsMeant()
{
    QFETCH(QString, typed);
    QFETCH(QString, existing);
    QFETCH(QString, question);
    QFETCH(QString, written);
    QFETCH(QString, failure);

    const TemporaryHome home;
    QVERIFY(home.isValid());
    const QString old = home.filePath(QStringLiteral("old.csv"));
    const QString target = home.filePath(QStringLiteral("target.csv"));
    if (existing == QLatin1String("file"))
        writeFile(old, "earlier");
    if (existing.endsWith(QLatin1String("link"))) {
        if (existing == QLatin1String("link"))
            writeFile(target, "earlier");
        QVERIFY(QFile::link(target, old));
    }
    clickAdd();

    // The student types the name, presses Enter, and says yes to any question.
    QStringList asked;
    QStringList askedAloud; // what a screen reader is given of the question
    QTimer student;
    bool typedIn = false;
    connect(&student, &QTimer::timeout, this, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->isVisible()) {
            asked << box->text();
            for (auto* label : box->findChildren<QLabel*>()) {
                if (label->text() == box->text())
                    askedAloud << QAccessible::queryAccessibleInterface(label)->text(
                        QAccessible::Name);
            }
            box->button(QMessageBox::Yes)->click();
            return;
        }
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog || !dialog->isVisible() || typedIn)
            return;
        typedIn = true;
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name) {
            dialog->reject();
            return;
        }
        name->setText(typed);
        // What Enter in the name box does; outside this timer, which is to answer the question.
        QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
    });
    student.start(10);
    QString chosen;
    {
        photometer::ui::DesktopServices desktop;
        chosen = desktop.chooseSaveFile(window_, home.filePath(QStringLiteral("Результаты.csv")),
                                        photometer::ui::PlatformServices::SaveKind::Table);
    }
    student.stop();
    QVERIFY(typedIn);
    if (question.contains(QLatin1String("%1")))
        question = question.arg(QDir::toNativeSeparators(home.path()));
    QCOMPARE(asked, question.isEmpty() ? QStringList() : QStringList{question});
    // Said with only commas and full stops, the files by their names.
    QCOMPARE(askedAloud.size(), asked.size());
    QVERIFY2(uitest::unsayable(askedAloud).isEmpty(), qPrintable(askedAloud.join('|')));
    if (!asked.isEmpty())
        QVERIFY2(askedAloud.first().startsWith(QStringLiteral("old")) &&
                     !askedAloud.first().contains(QStringLiteral("csv")),
                 qPrintable(askedAloud.first()));
    services_->saveAnswer = chosen;
    window_->saveCommand()->trigger();
    if (failure.isEmpty()) {
        QCOMPARE(services_->events, QStringList());
        QVERIFY(readFile(home.filePath(written)).contains("C, моль/л"));
        if (existing.endsWith(QLatin1String("link")))
            QVERIFY(QFileInfo(old).isSymLink());
    } else {
        QCOMPARE(services_->events.size(), 1);
        QCOMPARE(services_->events.first().section(QLatin1Char('\n'), 1, 1), failure);
        const QStringList aloud = services_->spokenMessages;
        QVERIFY2(uitest::unsayable(aloud).isEmpty(), qPrintable(aloud.join('|')));
        QVERIFY2(uitest::digitsInAnotherCase(aloud).isEmpty(), qPrintable(aloud.join('|')));
    }
    // Nothing else is left behind.
    QStringList expected{QStringLiteral(".config")};
    if (!written.isEmpty())
        expected << written;
    if (existing != QLatin1String("none"))
        expected << QStringLiteral("old.csv");
    QStringList left = QDir(home.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                   QDir::NoDotAndDotDot);
    left.removeAll(QStringLiteral(".config"));
    expected.removeAll(QStringLiteral(".config"));
    expected.removeDuplicates();
    expected.sort();
    left.sort();
    QCOMPARE(left, expected);
}

void JournalTest::failedSaveKeepsTheEarlierFile_data()
{
    QTest::addColumn<QString>("file"); // what is written: the table, the protocol, the graph
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("cause"); // the message's second line

    const QString cut = QStringLiteral(
        "Запись прервалась: на диске нет места, или файл превысил допустимый размер.");
    const QString readOnly =
        QStringLiteral("Прежний файл защищён от записи или принадлежит другому пользователю.");
    QTest::newRow("folder missing") << "results.csv"
                                    << "missing folder"
                                    << "Файл нельзя создать: папки «";
    QTest::newRow("file size limit") << "results.csv"
                                     << "size limit" << cut;
    // A name as long as a name may be is not what failed.
    QTest::newRow("longest name, file size limit")
        << QString(125, QChar(0x0436)) + QStringLiteral("a.csv") << "size limit" << cut;
    QTest::newRow("earlier file read-only") << "results.csv"
                                            << "read-only file" << readOnly;
    QTest::newRow("folder read-only") << "results.csv"
                                      << "read-only folder"
                                      << "Файл нельзя создать: нет права на запись в папку «";
    QTest::newRow("protocol, file size limit") << "protocol.pdf"
                                               << "size limit" << cut;
    QTest::newRow("protocol, earlier file read-only") << "protocol.pdf"
                                                      << "read-only file" << readOnly;
    QTest::newRow("graph, file size limit") << "graph.svg"
                                            << "size limit" << cut;
    QTest::newRow("graph as PNG, file size limit") << "graph.png"
                                                   << "size limit" << cut;
}

void JournalTest::failedSaveKeepsTheEarlierFile()
{
    QFETCH(QString, file);
    QFETCH(QString, fault);
    QFETCH(QString, cause);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString earlier = folder.filePath(file);
    writeFile(earlier, "earlier");
    const QString target = fault == QStringLiteral("missing folder")
                               ? folder.filePath(QStringLiteral("missing/") + file)
                               : earlier;
    services_->saveAnswer = target;
    services_->onPrint = [&](FakePrinter& printer) {
        printer.pdfFile = target;
        return true;
    };
    const auto restore = qScopeGuard([&] {
        QFile::setPermissions(folder.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(earlier, QFile::ReadOwner | QFile::WriteOwner);
    });
    if (fault.startsWith(QStringLiteral("read-only"))) {
        QFile::setPermissions(fault == QStringLiteral("read-only file") ? earlier : folder.path(),
                              QFile::ReadOwner | QFile::ExeOwner);
        if (QFileInfo(earlier).isWritable() && QFileInfo(folder.path()).isWritable())
            QSKIP("permissions do not bind this user (root)");
    }

    window_->concentrationBox()->setText(QStringLiteral("0,5").repeated(200));
    for (int i = 0; i < 20; ++i)
        clickAdd();

    {
        // A file size limit fails the write as a full disk does, for any user.
#ifdef HAVE_FILE_SIZE_LIMIT
        std::optional<FileSizeLimit> limit;
        if (fault == QStringLiteral("size limit"))
            limit.emplace(1024);
#else
        if (fault == QStringLiteral("size limit"))
            QSKIP("a file size limit needs POSIX, which this system lacks");
#endif
        if (file.endsWith(QStringLiteral(".csv")))
            window_->saveCommand()->trigger();
        else if (file.endsWith(QStringLiteral(".pdf")))
            window_->printCommand()->trigger();
        else
            QVERIFY(fixture_->whileOpen<photometer::ui::GraphWindow>(
                window_->graphCommand(),
                [](photometer::ui::GraphWindow& graph) { graph.saveGraph(); }));
    }
    QCOMPARE(services_->events.size(), 1);
    const QString message = services_->events.first();
    const QString notSaved =
        file.endsWith(QStringLiteral(".csv")) ? QStringLiteral("Результаты не сохранены")
        : file.endsWith(QStringLiteral(".pdf")) ? QStringLiteral("Протокол не сохранён")
                                                : QStringLiteral("График не сохранён");
    QVERIFY2(
        message.startsWith(QStringLiteral("message:Ошибка:%1 в файл «%2».\n").arg(notSaved, file)),
        qPrintable(message));
    QVERIFY2(message.section(QLatin1Char('\n'), 1, 1).startsWith(cause), qPrintable(message));
    // By ear the same, with only commas and full stops, the file by its name:
    // no quotation marks, no folder's path, no brackets round the system's words.
    const QStringList aloud = services_->spokenMessages;
    QVERIFY2(uitest::unsayable(aloud).isEmpty(), qPrintable(aloud.join('|')));
    QVERIFY2(aloud.first().startsWith(QStringLiteral("%1 в файл %2. ")
                                          .arg(notSaved, QFileInfo(file).completeBaseName())),
             qPrintable(aloud.first()));
    QVERIFY2(aloud.first().contains(cause.section(QLatin1Char(':'), 0, 0)),
             qPrintable(aloud.first()));
    // The system's own words, shown in brackets on a line of their own, said too.
    const QString system = message.section(QLatin1Char('\n'), 2, 2);
    if (fault == QStringLiteral("missing folder"))
        QVERIFY2(system.startsWith(QLatin1Char('(')), qPrintable(message));
    const auto words = [](const QString& text) {
        return text.split(QRegularExpression(QStringLiteral("[^\\p{L}\\p{N}]+")), Qt::SkipEmptyParts)
            .join(QLatin1Char(' '));
    };
    if (!system.isEmpty())
        QVERIFY2(words(aloud.first()).endsWith(QLatin1Char(' ') + words(system)),
                 qPrintable(aloud.first()));
    QCOMPARE(readFile(earlier), QByteArray("earlier"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{file});
    QCOMPARE(window_->journal().rowCount(), 20);
}

void JournalTest::printingMakesTheProtocol()
{
    clickAdd();
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    QVERIFY(QDir(scratch.path()).mkdir(QStringLiteral("Протоколы")));
    const QDir folder(scratch.filePath(QStringLiteral("Протоколы")));
    const QString pdf = folder.filePath(QStringLiteral("protocol.pdf"));
    services_->onPrint = [&](FakePrinter& printer) {
        printer.pdfFile = pdf;
        return true;
    };
    QTest::keyClick(window_, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(services_->printDialogs, 1);
    QVERIFY(readFile(pdf).startsWith("%PDF"));
    QVERIFY(services_->events.isEmpty());
    QCOMPARE(saidWithFocus(), QStringLiteral("Протокол сохранён, файл protocol, папка Протоколы"));
    // What the page shows, read back from the PDF: the title, the date, the table.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("reading the PDF back needs pdftotext (poppler-utils)");
    const auto pageText = [&] {
        QProcess reader;
        reader.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        [&] { QVERIFY(reader.waitForFinished(30000)); }();
        return QString::fromUtf8(reader.readAllStandardOutput()).simplified();
    };
    QString text = pageText();
    QVERIFY2(text.startsWith(
                 QStringLiteral("Результаты опытов Студент: Группа: Напечатано 14.03.2026 09:05")),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("№ C, моль/л D, усл. ед. Не учтена 1 0,5 0")),
             qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("Страница")), qPrintable(text));

    // A protocol of several pages numbers them.
    for (int i = 0; i < 199; ++i)
        clickAdd();
    window_->printCommand()->trigger();
    text = pageText();
    QVERIFY2(text.contains(QStringLiteral("200 0,5 0")), qPrintable(text.right(200)));
    QVERIFY2(text.contains(QStringLiteral("Страница 1 из ")), qPrintable(text.left(200)));
    QVERIFY2(text.contains(QStringLiteral("Страница 2 из ")), qPrintable(text.right(200)));

    services_->onPrint = [](FakePrinter&) { return false; }; // cancelled
    const QByteArray printed = readFile(pdf);
    announce(*window_, QStringLiteral("before"));
    const QString heard = saidWithFocus();
    window_->printCommand()->trigger();
    QCOMPARE(services_->printDialogs, 3);
    QCOMPARE(readFile(pdf), printed);
    // Nothing was printed, and nothing is said.
    QCOMPARE(lastAnnouncement(), QStringLiteral("before"));
    QCOMPARE(saidWithFocus(), heard);
}

void JournalTest::printingOnAPrinterIsSaid()
{
    clickAdd();
    services_->onPrint = [](FakePrinter&) { return true; };
    QTest::keyClick(window_, Qt::Key_P, Qt::ControlModifier);
    QVERIFY(services_->events.isEmpty());
    QVERIFY(services_->paper.printed.startsWith("%PDF"));
    QVERIFY(!services_->paper.aborted);
    QCOMPARE(saidWithFocus(), QStringLiteral("Протокол отправлен на печать, принтер Кабинет 12"));
}

void JournalTest::printModuleFaultIsSaid_data()
{
    using Outcome = photometer::ui::PlatformServices::PrinterChoice::Outcome;
    QTest::addColumn<Outcome>("fault");
    QTest::addColumn<QString>("said");
    QTest::newRow("missing") << Outcome::NoModule
                             << "Протокол не напечатать: не найден модуль печати программы.";
    QTest::newRow("broken") << Outcome::BrokenModule
                            << "Протокол не напечатать: модуль печати программы повреждён; "
                               "установите программу заново.";
}

void JournalTest::printModuleFaultIsSaid()
{
    using Outcome = photometer::ui::PlatformServices::PrinterChoice::Outcome;
    QFETCH(Outcome, fault);
    QFETCH(QString, said);
    clickAdd();
    services_->printModule = fault;
    services_->onPrint = [](FakePrinter&) { return true; };
    announce(*window_, QStringLiteral("before"));
    window_->printCommand()->trigger();
    QCOMPARE(services_->events, QStringList{QStringLiteral("message:Ошибка:") + said});
    QCOMPARE(services_->printDialogs, 0);
    QVERIFY(services_->paper.printed.isEmpty());
    QCOMPARE(lastAnnouncement(), QStringLiteral("before"));
}

void JournalTest::shortcutsStayOutOfTheModalWindows_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("task") << "task";
    QTest::newRow("about") << "about";
}

void JournalTest::shortcutsStayOutOfTheModalWindows()
{
    QFETCH(QString, window);

    clickAdd();
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("before"));
    QAction* command =
        window == QLatin1String("task") ? window_->taskCommand() : window_->aboutCommand();
    QVERIFY(fixture_->whileOpen<QDialog>(command, [&](QDialog& dialog) {
        QVERIFY(uitest::activate(&dialog));
        for (const Qt::Key key : {Qt::Key_S, Qt::Key_P, Qt::Key_C})
            QTest::sendKeyEvent(QTest::Click, dialog.windowHandle(), key, QString(),
                                Qt::ControlModifier);
    }));
    QVERIFY(services_->saveOffers.isEmpty());
    QCOMPARE(services_->printDialogs, 0);
    QCOMPARE(clipboard->text(), QStringLiteral("before"));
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

void JournalTest::accessKeyClickWaitsOutTheGraphWindow_data()
{
    QTest::addColumn<QChar>("letter");
    QTest::newRow("Alt+Д, then Ctrl+G") << QChar(0x0434);
    QTest::newRow("Alt+О, then Ctrl+G") << QChar(0x043E);
}

void JournalTest::accessKeyClickWaitsOutTheGraphWindow()
{
    QFETCH(QChar, letter);
    using photometer::ui::GraphWindow;

    measure(QStringLiteral("0,1"), 18);
    measure(QStringLiteral("0,2"), 36);
    const QStringList before = entries();
    QPushButton* button = letter == QChar(0x0434) ? window_->addEntryButton()
                                                  : window_->clearEntriesButton();
    QSignalSpy clicks(button, &QPushButton::clicked);
    bool opened = false;
    services_->onModal = [&](QDialog& dialog) {
        auto* graph = qobject_cast<GraphWindow*>(&dialog);
        if (!graph)
            return;
        opened = true;
        // The access key's click is animated: it lands here, under the open window.
        QVERIFY(clicks.wait());
        QTableView* table = graph->pointsTable();
        table->setFocus(Qt::TabFocusReason);
        table->setCurrentIndex(table->model()->index(1, 0));
        QTest::keyClick(table, Qt::Key_Space);
        QCOMPARE(graph->fit().pointCount, std::size_t{1});
        QTest::keyClick(table, Qt::Key_Space);
        QCOMPARE(graph->fit().pointCount, std::size_t{2});
    };
    // Faster than the animated click.
    uitest::pressAltLetter(window_->concentrationBox(), letter);
    QTest::keyClick(window_, Qt::Key_G, Qt::ControlModifier);
    services_->onModal = nullptr;
    QVERIFY(opened);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(entries(), before);
}

void JournalTest::protocolAsksForTheStudent()
{
    clickAdd();
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("protocol.pdf"));
    QString documentName;
    services_->onPrint = [&](FakePrinter& printer) {
        documentName = printer.document.name;
        printer.pdfFile = pdf;
        return true;
    };
    using photometer::ui::StudentDialog;
    // Typed once, a pasted line break and a slash in it.
    services_->onModal = [&](QDialog& dialog) {
        auto* ask = qobject_cast<StudentDialog*>(&dialog);
        QVERIFY(ask);
        QVERIFY(ask->nameBox()->text().isEmpty());
        ask->nameBox()->setText(QStringLiteral("  Иванова\nМария "));
        ask->groupBox()->setText(QStringLiteral("ХТ/101"));
        QTest::keyClick(ask->groupBox(), Qt::Key_Return);
        QVERIFY(!ask->isVisible());
    };
    window_->printCommand()->trigger();
    QCOMPARE(services_->printDialogs, 1);
    // The file's name as the print dialog offers it follows the document's.
    QCOMPARE(documentName, QStringLiteral("Результаты опытов, Иванова Мария, ХТ 101"));
    QVERIFY(readFile(pdf).startsWith("%PDF"));
    // Offered again at the next print; cancelled there, nothing is printed.
    services_->onModal = [&](QDialog& dialog) {
        auto* ask = qobject_cast<StudentDialog*>(&dialog);
        QVERIFY(ask);
        QCOMPARE(ask->nameBox()->text(), QStringLiteral("Иванова Мария"));
        QCOMPARE(ask->groupBox()->text(), QStringLiteral("ХТ 101"));
        ask->reject();
    };
    window_->printCommand()->trigger();
    services_->onModal = nullptr;
    QCOMPARE(services_->printDialogs, 1);
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("reading the PDF back needs pdftotext (poppler-utils)");
    QProcess reader;
    reader.start(pdftotext, {pdf, QStringLiteral("-")});
    QVERIFY(reader.waitForFinished(30000));
    const QString text = QString::fromUtf8(reader.readAllStandardOutput()).simplified();
    QVERIFY2(text.contains(QStringLiteral("Студент: Иванова Мария Группа: ХТ 101")),
             qPrintable(text));
}

QTEST_MAIN(JournalTest)
void JournalTest::graphKeyOnAnEmptyJournalSaysWhy()
{
    window_->journalList()->setFocus();
    QTest::keyClick(window_, Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(services_->modalWindowsShown, 0);
    QCOMPARE(lastAnnouncement(), QStringLiteral("График не открыт, записей нет"));

    // With an entry the key opens the graph, and says nothing else.
    clickAdd();
    announce(*window_, QStringLiteral("before"));
    QTest::keyClick(window_, Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(services_->modalWindowsShown, 1);
    QCOMPARE(lastAnnouncement(), QStringLiteral("before"));

    // Cleared, the journal is empty again.
    clickClear();
    QTest::keyClick(window_, Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(services_->modalWindowsShown, 1);
    QCOMPARE(lastAnnouncement(), QStringLiteral("График не открыт, записей нет"));
}

#include "journal_test.moc"
