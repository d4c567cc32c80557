#include "aboutwindow.h"
#include "accessibility.h"
#include "controls.h"
#include "platformservices.h"
#include "protocol.h"
#include "spokentext.h"
#include "taskwindow.h"
#include "uihelpers.h"
#include "version.h"
#include "windowfixture.h"
#include "windowtoolkit.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <QScopeGuard>
#include <QSet>

#include <functional>
#include <memory>
#include <utility>

using photometer::ui::AboutWindow;
using photometer::ui::TaskWindow;

class AccessibilityTest : public WindowTest {
    Q_OBJECT
private slots:
    void initTestCase();

    void everyControlOfEveryWindowIsNamed_data();
    void everyControlOfEveryWindowIsNamed();
    void controlsHaveTheirRoles();
    void halvesDescribeTheirBrightness();
    void readingAndJournalAreReadable();
    void journalMenuIsReadable();
    void menuCommandsAreSaidWithoutSigns_data();
    void menuCommandsAreSaidWithoutSigns();
    void textBoxTextIsReadAtEveryOffset_data();
    void textBoxTextIsReadAtEveryOffset();
    void textBoxEditsLikeTheKeyboard();
    void dialogTextBoxesReadTheirWholeText();
    void saveDialogSaysTheNameOnce();
    void captionsAreSaidWithoutColons();
    void foreignAndCaptionTextsLoseTheirSigns_data();
    void foreignAndCaptionTextsLoseTheirSigns();
    void printDialogListBoxesSayTheirChoice();
    void measurementsAreAnnounced();
    void diaphragmComparesTheHalvesByEar_data();
    void diaphragmComparesTheHalvesByEar();
    void diaphragmValueFollowsItsKeys_data();
    void diaphragmValueFollowsItsKeys();
    void announcementsAreSaidWithoutTheirRole();
    void announcementsDoNotOverwriteOneAnother();
    void confirmationWaitsUntilTheDialogHasGone();
    void confirmationInAWindowWithoutFocusGoesToItsAnnouncer();
    void confirmationKeepsWhatTheFocusSays_data();
    void confirmationKeepsWhatTheFocusSays();
    void symbolsHaveWords();
    void gtkHighContrastThemesAreKnown_data();
    void gtkHighContrastThemesAreKnown();
    void highContrastPaletteStandsOut_data();
    void highContrastPaletteStandsOut();
    void everyFocusStopIsSeen_data();
    void everyFocusStopIsSeen();
    void readerHearsOfEachChange();
    void tabIntoTheBoxIsReadOnce();
    void leavingTheBoxSaysNothingOfItsSelection();
    void shortLabelsAreReadWithTheirNeighbours();
    void journalListSaysWhenItIsEmpty();
    void journalListSaysTheEntryItTakesTheFocusOn();
    void aboutOkIsAButtonThatCanBePressed();
    void qtTextsAreRussian();
    void exerciseCanBeDoneByKeyboardAlone();
    void passwordBoxHandsOnItsMaskOnly();

private:
    // Empty where the desktop's accessibility bridge is active, or was asked for
    // (QT_LINUX_ACCESSIBILITY_ALWAYS_ON, as scripts/desktop-matrix.sh does): then
    // a bridge that does not come is a failure. Otherwise why there is none.
    static QString whyNoBridge()
    {
        // Qt's offscreen and minimal platforms have no bridge at all.
        const QString platform = QGuiApplication::platformName();
        if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
            return platform + QStringLiteral(" platform: no accessibility bridge "
                                             "(scripts/desktop-matrix.sh runs this with one)");
        // The bridge turns active once it has reached the accessibility bus.
        if (QTest::qWaitFor([] { return QAccessible::isActive(); }, 5000) ||
            qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
            return {};
        return QStringLiteral("no screen reader on the accessibility bus");
    }
    // Runs whileOpen with a modal dialog over the main window, which is then
    // in front again.
    void overADialog(const std::function<void()>& whileOpen)
    {
        {
            QDialog dialog(window_);
            dialog.setModal(true);
            dialog.show();
            QVERIFY(uitest::activate(&dialog));
            whileOpen();
        }
        QVERIFY(uitest::activate(window_));
    }
    QAccessibleInterface* interfaceOf(QObject* object)
    {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
        [&] { QVERIFY2(iface, qPrintable(object->objectName())); }();
        return iface;
    }
};

namespace {

// What a screen reader's bridge is sent, while it lives: Qt hands every
// accessibility event to the one update handler, once a bridge is active.
class AccessibilityEvents {
public:
    struct Seen {
        QAccessible::Event type;
        QObject* object;
        QString name;
        QAccessible::State changed; // for state changes
        QStringList text;           // inserted and removed, for text changes
    };

    AccessibilityEvents() { QAccessible::installUpdateHandler(&AccessibilityEvents::record); }
    ~AccessibilityEvents()
    {
        QAccessible::installUpdateHandler(nullptr);
        seen().clear();
    }
    AccessibilityEvents(const AccessibilityEvents&) = delete;
    AccessibilityEvents& operator=(const AccessibilityEvents&) = delete;

    // Every event since the last call, in order.
    QList<Seen> takeAll() const { return std::exchange(seen(), {}); }
    // The events of this type since the last call, and no other.
    QList<Seen> take(QAccessible::Event type) const
    {
        QList<Seen> taken;
        for (const Seen& event : std::exchange(seen(), {})) {
            if (event.type == type)
                taken << event;
        }
        return taken;
    }

private:
    static QList<Seen>& seen()
    {
        static QList<Seen> events;
        return events;
    }
    static void record(QAccessibleEvent* event)
    {
        QAccessibleInterface* iface = event->accessibleInterface();
        QAccessible::State changed;
        if (event->type() == QAccessible::StateChanged)
            changed = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates();
        QString name = iface ? iface->text(QAccessible::Name) : QString();
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        if (event->type() == QAccessible::Announcement)
            name = static_cast<QAccessibleAnnouncementEvent*>(event)->message();
#endif
        QStringList text;
        if (event->type() == QAccessible::TextInserted)
            text << static_cast<QAccessibleTextInsertEvent*>(event)->textInserted();
        else if (event->type() == QAccessible::TextRemoved)
            text << static_cast<QAccessibleTextRemoveEvent*>(event)->textRemoved();
        else if (event->type() == QAccessible::TextUpdated)
            text << static_cast<QAccessibleTextUpdateEvent*>(event)->textInserted()
                 << static_cast<QAccessibleTextUpdateEvent*>(event)->textRemoved();
        seen() << Seen{event->type(), event->object(), name, changed, text};
    }
};

// Every widget in the window with its interface, depth first.
void collect(QWidget* widget, QList<QWidget*>& widgets)
{
    for (QObject* child : widget->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow() || !w->isVisibleTo(widget->window()))
            continue;
        // The scroll area's own parts are the toolkit's, not controls of ours.
        if (w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        // A plain QWidget is the client area that holds the controls, not one of them.
        if (w->metaObject() != &QWidget::staticMetaObject)
            widgets << w;
        if (!qobject_cast<photometer::ui::JournalView*>(w) && !qobject_cast<QLineEdit*>(w) &&
            !qobject_cast<QSlider*>(w))
            collect(w, widgets);
    }
}

} // namespace

void AccessibilityTest::initTestCase()
{
    photometer::ui::installRussianTranslation(*QCoreApplication::instance());
}

void AccessibilityTest::everyControlOfEveryWindowIsNamed_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("main") << "main";
    QTest::newRow("task") << "task";
    QTest::newRow("about") << "about";
}

void AccessibilityTest::everyControlOfEveryWindowIsNamed()
{
    QFETCH(QString, window);
    const auto check = [this](QWidget& top) {
        QAccessibleInterface* topInterface = interfaceOf(&top);
        QVERIFY(!topInterface->text(QAccessible::Name).isEmpty());
        QList<QWidget*> widgets;
        collect(&top, widgets);
        QVERIFY(widgets.size() >= 5);
        for (QWidget* widget : widgets) {
            QAccessibleInterface* iface = interfaceOf(widget);
            const QString what = widget->objectName() + QLatin1Char(' ') +
                                 QString::fromLatin1(widget->metaObject()->className());
            // The task window's one frame holds all of it: named, it would have
            // a screen reader read the task twice.
            if (qobject_cast<TaskWindow*>(&top) && qobject_cast<QGroupBox*>(widget)) {
                QVERIFY2(iface->text(QAccessible::Name).isEmpty(), qPrintable(what));
                continue;
            }
            QVERIFY2(!iface->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(what));
            QVERIFY2(iface->role() != QAccessible::Client, qPrintable(what));
        }
    };
    if (window == QLatin1String("main")) {
        check(*window_);
        return;
    }
    QAction* command =
        window == QLatin1String("task") ? window_->taskCommand() : window_->aboutCommand();
    QVERIFY(fixture_->whileOpen<QDialog>(command, check));
}

void AccessibilityTest::controlsHaveTheirRoles()
{
    const QList<QPair<QObject*, QAccessible::Role>> expected{
        {window_->concentrationBox(), QAccessible::EditableText},
        {window_->enterButton(), QAccessible::Button},
        {window_->sampleHalf(), QAccessible::Graphic},
        {window_->referenceHalf(), QAccessible::Graphic},
        {window_->diaphragmSlider(), QAccessible::Slider},
        {window_->readingLabel(), QAccessible::StaticText},
        {window_->journalList(), QAccessible::List},
        {window_->findChild<QWidget*>(QStringLiteral("Рамка2")), QAccessible::Grouping},
        {window_->findChild<QWidget*>(QStringLiteral("Изображение1")), QAccessible::Graphic},
    };
    for (const auto& [object, role] : expected)
        QCOMPARE(interfaceOf(object)->role(), role);
    QCOMPARE(interfaceOf(window_->enterButton())->text(QAccessible::Name),
             QStringLiteral("Ввести"));
}

void AccessibilityTest::halvesDescribeTheirBrightness()
{
    QAccessibleInterface* sample = interfaceOf(window_->sampleHalf());
    QAccessibleInterface* reference = interfaceOf(window_->referenceHalf());
    QCOMPARE(sample->text(QAccessible::Description), QStringLiteral("Яркость 255 из двухсот пятидесяти пяти"));

    uitest::typeInto(window_->concentrationBox(), QStringLiteral("0,4"));
    QTest::keyClick(window_->concentrationBox(), Qt::Key_Return);
    QCOMPARE(sample->text(QAccessible::Description), QStringLiteral("Яркость 188 из двухсот пятидесяти пяти"));

    window_->diaphragmSlider()->setFocus();
    QTest::keyClick(window_->diaphragmSlider(), Qt::Key_Home);
    QCOMPARE(reference->text(QAccessible::Description), QStringLiteral("Яркость 80 из двухсот пятидесяти пяти"));
    // Nothing changes on screen for it.
    QCOMPARE(window_->sampleHalf()->fillColor(), uitest::grey(188));
}

void AccessibilityTest::readingAndJournalAreReadable()
{
    window_->diaphragmSlider()->setFocus();
    QTest::keyClick(window_->diaphragmSlider(), Qt::Key_PageUp);
    QCOMPARE(interfaceOf(window_->readingLabel())->text(QAccessible::Name),
             QStringLiteral("Показание 5"));

    QAccessibleInterface* list = interfaceOf(window_->journalList());
    QCOMPARE(list->childCount(), 0);
    QTest::mouseClick(window_->addEntryButton(), Qt::LeftButton);
    QTest::mouseClick(window_->addEntryButton(), Qt::LeftButton);
    QCOMPARE(list->childCount(), 2);
    QAccessibleInterface* second = list->child(1);
    QVERIFY(second);
    QCOMPARE(second->role(), QAccessible::ListItem);
    QCOMPARE(second->text(QAccessible::Name),
             QStringLiteral("опыт 2, концентрация ноль целых пять десятых, показание 5"));
    QCOMPARE(list->indexOfChild(second), 1);
    QCOMPARE(second->parent(), list);

    // Looked up again after clearing: with a screen reader's bridge active, Qt
    // deletes the entries' interfaces at once.
    const QAccessible::Id secondId = QAccessible::uniqueId(second);
    QTest::mouseClick(window_->clearEntriesButton(), Qt::LeftButton);
    QCOMPARE(list->childCount(), 0);
    QAccessibleInterface* stale = QAccessible::accessibleInterface(secondId);
    QVERIFY(!stale || !stale->isValid());
}

void AccessibilityTest::journalMenuIsReadable()
{
    QAccessibleInterface* menu = interfaceOf(window_->journalMenu());
    QCOMPARE(menu->role(), QAccessible::PopupMenu);
    QCOMPARE(menu->text(QAccessible::Name), QStringLiteral("Действия с результатами"));
    const QList<QPair<QString, QString>> expected{
        {QStringLiteral("Копировать"), QStringLiteral("Ctrl+C")},
        {QStringLiteral("Сохранить как"), QStringLiteral("Ctrl+S")},
        {QStringLiteral("Печать"), QStringLiteral("Ctrl+P")},
        {QStringLiteral("График"), QStringLiteral("Ctrl+G")},
    };
    // Then the control solution's, which needs no entry.
    QCOMPARE(menu->childCount(), expected.size() + 1);
    QAccessibleInterface* control = menu->child(int(expected.size()));
    QCOMPARE(control->text(QAccessible::Name), QStringLiteral("Контрольный раствор"));
    QCOMPARE(control->text(QAccessible::Accelerator), QStringLiteral("Ctrl+K"));
    QVERIFY(!control->state().disabled);
    const auto everyCommandIs = [&](bool available) {
        for (int i = 0; i < expected.size(); ++i) {
            QAccessibleInterface* item = menu->child(i);
            QCOMPARE(item->role(), QAccessible::MenuItem);
            QCOMPARE(item->text(QAccessible::Name), expected[i].first);
            QCOMPARE(item->text(QAccessible::Accelerator), expected[i].second);
            QCOMPARE(item->state().disabled, !available);
        }
    };
    everyCommandIs(false);
    QTest::mouseClick(window_->addEntryButton(), Qt::LeftButton);
    everyCommandIs(true);
    QTest::mouseClick(window_->clearEntriesButton(), Qt::LeftButton);
    everyCommandIs(false);
}

void AccessibilityTest::menuCommandsAreSaidWithoutSigns_data()
{
    // Where the command stands: the help menu's title on the bar, or the
    // command of that caption in the menu bar's or the journal's menu.
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("help menu") << "?" << "Справка";
    QTest::newRow("about") << "О программе..." << "О программе";
    QTest::newRow("save") << "&Сохранить как..." << "Сохранить как";
    QTest::newRow("print") << "&Печать..." << "Печать";
    QTest::newRow("copy") << "&Копировать" << "Копировать";
}

void AccessibilityTest::menuCommandsAreSaidWithoutSigns()
{
    // The captions stay as they are on screen; a screen reader hears no "?",
    // no "..." ("вопросительный знак", "троеточие").
    QFETCH(QString, caption);
    QFETCH(QString, spoken);
    // The journal's commands available, as they are with an entry.
    QTest::mouseClick(window_->addEntryButton(), Qt::LeftButton);
    QList<QMenu*> menus = window_->menuBar()->findChildren<QMenu*>();
    menus << window_->journalMenu();
    QAction* command = nullptr;
    QWidget* owner = nullptr;
    for (QAction* action : window_->menuBar()->actions()) {
        if (action->text() == caption)
            std::tie(command, owner) = std::pair{action, window_->menuBar()};
    }
    for (QMenu* menu : menus) {
        for (QAction* action : menu->actions()) {
            if (action->text() == caption)
                std::tie(command, owner) = std::pair{action, menu};
        }
    }
    QVERIFY2(command, qPrintable(caption));
    QAccessibleInterface* ownerItem = interfaceOf(owner);
    QAccessibleInterface* item = nullptr;
    for (int i = 0; i < ownerItem->childCount(); ++i) {
        if (ownerItem->child(i)->object() == command)
            item = ownerItem->child(i);
    }
    QVERIFY(item);
    QCOMPARE(item->text(QAccessible::Name), spoken);
    QCOMPARE(item->role(), QAccessible::MenuItem);
    QCOMPARE(item->parent(), ownerItem);
    QCOMPARE(ownerItem->indexOfChild(item), static_cast<int>(owner->actions().indexOf(command)));
    // What it does, as Qt's own item: a menu shown, a command run.
    QAccessibleActionInterface* actions = item->actionInterface();
    QVERIFY(actions);
    // Seen only while its menu is, the current one while it is highlighted.
    const bool onTheBar = owner == window_->menuBar();
    QCOMPARE(item->state().invisible, !onTheBar);
    QVERIFY(!item->state().focused);
    if (auto* menu = qobject_cast<QMenu*>(owner)) {
        menu->popup(window_->mapToGlobal(QPoint()));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        menu->setActiveAction(command);
    } else {
        window_->menuBar()->setActiveAction(command);
    }
    QVERIFY(!item->state().invisible);
    QVERIFY(item->state().focused);
    QCOMPARE(item->rect().center(),
             owner->mapToGlobal(onTheBar ? window_->menuBar()->actionGeometry(command).center()
                                         : qobject_cast<QMenu*>(owner)->actionGeometry(command).center()));
    if (command->menu()) {
        QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::showMenuAction()});
        QCOMPARE(item->childCount(), 1);
        QCOMPARE(item->child(0)->object(), command->menu());
        QTRY_VERIFY(command->menu()->isVisible());
        const QPoint inside = command->menu()->mapToGlobal(command->menu()->rect().center());
        QCOMPARE(item->childAt(inside.x(), inside.y()), item->child(0));
        command->menu()->hide();
    } else {
        qobject_cast<QMenu*>(owner)->hide();
        QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        QSignalSpy triggered(command, &QAction::triggered);
        // The about window closed as it opens.
        QTimer::singleShot(0, this, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        actions->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(triggered.count(), 1);
    }
}

void AccessibilityTest::aboutOkIsAButtonThatCanBePressed()
{
    bool closed = false;
    const bool opened =
        fixture_->whileOpen<AboutWindow>(window_->aboutCommand(), [&](AboutWindow& about) {
            QAccessibleInterface* ok = interfaceOf(about.okLabel());
            QCOMPARE(ok->role(), QAccessible::Button);
            QCOMPARE(ok->text(QAccessible::Name), QStringLiteral("OK"));
            QAccessibleActionInterface* actions = ok->actionInterface();
            QVERIFY(actions);
            QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
            actions->doAction(QAccessibleActionInterface::pressAction());
            closed = !about.isVisible();
        });
    QVERIFY(opened);
    QVERIFY(closed);
}

void AccessibilityTest::qtTextsAreRussian()
{
    std::unique_ptr<QMenu> menu(window_->concentrationBox()->createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator())
            texts << action->text();
    }
    QVERIFY2(texts.size() >= 5, qPrintable(texts.join(' ')));
    for (const QString& text : texts) {
        const bool cyrillic = std::any_of(
            text.begin(), text.end(), [](QChar c) { return c.script() == QChar::Script_Cyrillic; });
        QVERIFY2(cyrillic, qPrintable(text));
    }
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "OK").isEmpty(), false);
    QVERIFY(QCoreApplication::translate("QPlatformTheme", "Cancel") != QLatin1String("Cancel"));
}

void AccessibilityTest::exerciseCanBeDoneByKeyboardAlone()
{
    QVERIFY(uitest::activate(window_));
    const auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };

    // The window opens with the text selected: what is typed replaces it.
    QTest::keyClicks(window_->concentrationBox(), QStringLiteral("0,54"));
    press(Qt::Key_Return);
    QCOMPARE(window_->sampleHalf()->fillColor(), uitest::grey(163));
    press(Qt::Key_Tab); // Ввести
    press(Qt::Key_Tab); // the slider
    for (int i = 0; i < 19; ++i)
        press(Qt::Key_PageUp);
    press(Qt::Key_Left);
    QCOMPARE(window_->readingLabel()->text(), QStringLiteral("96"));
    press(Qt::Key_Tab); // the list
    press(Qt::Key_Tab); // Добавить
    press(Qt::Key_Space);
    QCOMPARE(window_->journal().entryLine(0), QStringLiteral("No1   C=0,54  D=96"));
    press(Qt::Key_Tab); // Очистить
    press(Qt::Key_Return);
    QCOMPARE(window_->journal().rowCount(), 0);

    // The menu: Alt+З opens the task window, whose OK closes on Enter.
    QStringList opened;
    services_->onModal = [&](QDialog& dialog) {
        opened << dialog.windowTitle();
        QVERIFY(uitest::activate(&dialog));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
    };
    QSignalSpy task(window_->taskCommand(), &QAction::triggered);
    uitest::pressAltLetter(window_->concentrationBox(), QChar(0x0437)); // Alt+З
    QVERIFY(task.size() == 1 || task.wait());
    QCOMPARE(opened, QStringList{QStringLiteral("Задание")});

    // "?" -> "О программе..." through the menu bar's keyboard navigation.
    services_->onModal = [&](QDialog& dialog) {
        opened << dialog.windowTitle();
        dialog.close(); // the title bar's close button, or Alt+F4
    };
    QMenuBar* bar = window_->menuBar();
    QTest::keyClick(window_, Qt::Key_Alt); // Alt alone puts the focus in the menu bar
    QTest::keyClick(bar, Qt::Key_Right);
    QTest::keyClick(bar, Qt::Key_Down);
    QMenu* help = window_->findChild<QMenu*>(QStringLiteral("help"));
    QVERIFY(help && help->isVisible());
    QTest::keyClick(help, Qt::Key_Return);
    QCOMPARE(opened, (QStringList{QStringLiteral("Задание"), QStringLiteral("О программе..")}));
}

void AccessibilityTest::textBoxTextIsReadAtEveryOffset_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("boundary");
    QTest::addColumn<QString>("pieces"); // the piece at each offset, end included, by "|"
    const auto row = [](const char* name, const char* text, QAccessible::TextBoundaryType type,
                        const char* pieces) {
        QTest::newRow(name) << QString::fromUtf8(text) << int(type) << QString::fromUtf8(pieces);
    };
    row("line", "0,5", QAccessible::LineBoundary, "0,5|0,5|0,5|0,5");
    row("sentence", "0,5", QAccessible::SentenceBoundary, "0,5|0,5|0,5|0,5");
    row("word", "0,5", QAccessible::WordBoundary, "0,5|0,5|0,5|0,5");
    row("words", "1 2", QAccessible::WordBoundary, "1| |2|2");
    row("characters", "0,5", QAccessible::CharBoundary, "0|,|5|");
    row("empty, word", "", QAccessible::WordBoundary, "");
    row("empty, line", "", QAccessible::LineBoundary, "");
}

void AccessibilityTest::textBoxTextIsReadAtEveryOffset()
{
    QFETCH(QString, text);
    QFETCH(int, boundary);
    QFETCH(QString, pieces);
    QLineEdit* box = window_->concentrationBox();
    box->setText(text);
    QAccessibleTextInterface* reader = interfaceOf(box)->textInterface();
    QVERIFY(reader);
    QCOMPARE(reader->characterCount(), text.size());
    const QStringList expected = pieces.split(QLatin1Char('|'));
    const auto type = QAccessible::TextBoundaryType(boundary);
    for (int offset = 0; offset <= text.size(); ++offset) {
        int start = -2, end = -2;
        const QString piece = reader->textAtOffset(offset, type, &start, &end);
        QCOMPARE(piece, expected.value(offset));
        QCOMPARE(text.mid(start, end - start), piece);
        // Around it: what stands before and after, never past the ends.
        reader->textBeforeOffset(offset, type, &start, &end);
        QVERIFY(start == -1 || (0 <= start && end <= text.size()));
        reader->textAfterOffset(offset, type, &start, &end);
        QVERIFY(start == -1 || (0 <= start && end <= text.size()));
    }
    // Where each character stands, for a reader's magnifier and its pointer:
    // on screen inside the box, left to right, and found again there.
    const QRect onScreen(box->mapToGlobal(QPoint(0, 0)), box->size());
    int right = onScreen.left();
    for (int offset = 0; offset < text.size(); ++offset) {
        const QRect character = reader->characterRect(offset);
        QVERIFY2(!character.isEmpty() && onScreen.contains(character), qPrintable(text));
        QVERIFY(character.left() >= right);
        right = character.right();
        QCOMPARE(reader->offsetAtPoint(character.center()), offset);
    }
    QVERIFY(reader->characterRect(int(text.size())).isEmpty());
}

void AccessibilityTest::textBoxEditsLikeTheKeyboard()
{
    QLineEdit* box = window_->concentrationBox();
    QAccessibleInterface* iface = interfaceOf(box);
    QAccessibleEditableTextInterface* editor = iface->editableTextInterface();
    QVERIFY(editor);
    QVERIFY(iface->state().editable);
    QCOMPARE(iface->text(QAccessible::Value), QStringLiteral("0,5"));
    editor->replaceText(2, 3, QStringLiteral("25"));
    QCOMPARE(box->text(), QStringLiteral("0,25"));
    editor->insertText(0, QStringLiteral("1"));
    QCOMPARE(box->text(), QStringLiteral("10,25"));
    editor->deleteText(0, 1);
    QCOMPARE(box->text(), QStringLiteral("0,25"));
    // As a paste: what the box would cut is refused whole.
    editor->insertText(0, QString(box->maxLength(), QLatin1Char('0')));
    QCOMPARE(box->text(), QStringLiteral("0,25"));
}

void AccessibilityTest::dialogTextBoxesReadTheirWholeText()
{
    // Qt's own reading of the save dialog's name box gave Orca "Результаты опытов.cs".
    QFileDialog files;
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setAcceptMode(QFileDialog::AcceptSave);
    files.selectFile(QStringLiteral("Результаты опытов.csv"));
    QLineEdit* name = nullptr;
    for (auto* box : files.findChildren<QLineEdit*>()) {
        if (box->text() == QStringLiteral("Результаты опытов.csv"))
            name = box;
    }
    QVERIFY(name);
    QDialog dialog;
    auto* password = new QLineEdit(QStringLiteral("секрет"), &dialog);
    password->setEchoMode(QLineEdit::Password);
    for (QLineEdit* box : {name, password}) {
        QAccessibleTextInterface* reader = interfaceOf(box)->textInterface();
        QVERIFY(reader);
        // A box holds one line: the whole of it, wherever the caret stands.
        for (int offset = 0; offset <= reader->characterCount(); ++offset) {
            int start = -1, end = -1;
            QCOMPARE(reader->textAtOffset(offset, QAccessible::LineBoundary, &start, &end),
                     box->displayText());
        }
        QCOMPARE(interfaceOf(box)->text(QAccessible::Value), box->displayText());
    }
    QVERIFY(!interfaceOf(password)->text(QAccessible::Value).contains(QStringLiteral("секрет")));
}

namespace {

// Calls then with a window of the given class as it is shown.
template <typename Window>
class AsShown final : public QObject {
public:
    explicit AsShown(std::function<void(Window&)> then)
        : then_(std::move(then))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (auto* window = qobject_cast<Window*>(watched); window && event->type() == QEvent::Show)
            then_(*window);
        return false;
    }

private:
    std::function<void(Window&)> then_;
};

} // namespace

void AccessibilityTest::saveDialogSaysTheNameOnce()
{
    // Qt's dialog selected the name as it gave the box the focus while it
    // showed, before it was the active window, and Orca, lagging, took that
    // for a change made with the focus there: it said the name, then again
    // with the focus. Selected before, with nothing told of the dialog's boxes
    // until it shows, the name is read with the focus alone; and the box's
    // caption without the colon a voice reads out.
    AccessibilityEvents events;
    QString selectedAsShown, caption, boxName;
    QStringList toldBefore;
    const AsShown<QFileDialog> showing([&](QFileDialog& dialog) {
        for (const AccessibilityEvents::Seen& event : events.takeAll()) {
            if (event.type == QAccessible::TextSelectionChanged ||
                event.type == QAccessible::TextCaretMoved)
                toldBefore << QString::number(event.type, 16);
        }
        for (auto* box : dialog.findChildren<QLineEdit*>()) {
            if (box->hasSelectedText())
                selectedAsShown = box->selectedText();
            for (auto* label : dialog.findChildren<QLabel*>()) {
                if (label->buddy() == box) {
                    caption = interfaceOf(label)->text(QAccessible::Name);
                    boxName = interfaceOf(box)->text(QAccessible::Name);
                }
            }
        }
    });
    QTimer student;
    connect(&student, &QTimer::timeout, this, [&] {
        auto* open = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (open && open->isVisible())
            open->reject();
    });
    student.start(10);
    photometer::ui::DesktopServices desktop;
    desktop.chooseSaveFile(window_, QDir::temp().filePath(QStringLiteral("Результаты опытов.csv")),
                           photometer::ui::PlatformServices::SaveKind::Table);
    QCOMPARE(selectedAsShown, QStringLiteral("Результаты опытов.csv"));
    QVERIFY2(!caption.isEmpty() && uitest::unsayable({caption}).isEmpty(), qPrintable(caption));
    // The box named by it as well, which Orca 48 says in its place.
    QCOMPARE(boxName, caption);
    // A reader hears of nothing before the dialog shows, and of every change
    // again after.
    if (const QString why = whyNoBridge(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QCOMPARE(toldBefore, QStringList());
    window_->concentrationBox()->selectAll();
    window_->concentrationBox()->deselect();
    QVERIFY(!events.take(QAccessible::TextSelectionChanged).isEmpty());
}

void AccessibilityTest::foreignAndCaptionTextsLoseTheirSigns_data()
{
    QTest::addColumn<bool>("caption"); // a caption, or a text of the system's
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("system's words") << false << "Cannot open /tmp/x: (denied)"
                                    << "Cannot open tmp x denied";
    QTest::newRow("commas and full stops kept") << false << "Нет места, диск полон." << "Нет места, диск полон.";
    QTest::newRow("caption's colon") << true << "Имя &файла:" << "Имя файла";
    QTest::newRow("command's ellipsis") << true << "&Печать..." << "Печать";
    QTest::newRow("title's two dots") << true << "О программе.." << "О программе";
    QTest::newRow("ellipsis character") << true << "Сохранить как…" << "Сохранить как";
}

void AccessibilityTest::foreignAndCaptionTextsLoseTheirSigns()
{
    QFETCH(bool, caption);
    QFETCH(QString, text);
    QFETCH(QString, spoken);
    QCOMPARE(caption ? photometer::ui::spokenCaption(text) : photometer::ui::spokenForeignText(text),
             spoken);
}

void AccessibilityTest::captionsAreSaidWithoutColons()
{
    // A caption of a control; a label that is no caption, whose text is its
    // own; and a caption already named, which keeps its name.
    QDialog dialog;
    QLineEdit box(&dialog), other(&dialog);
    QLabel caption(QStringLiteral("Имя &файла:"), &dialog);
    QLabel plain(QStringLiteral("Папка:"), &dialog);
    QLabel named(QStringLiteral("Тип:"), &dialog);
    caption.setBuddy(&box);
    named.setBuddy(&other);
    named.setAccessibleName(QStringLiteral("Своё"));
    photometer::ui::sayCaptionsWithoutColons(dialog);
    QCOMPARE(interfaceOf(&caption)->text(QAccessible::Name), QStringLiteral("Имя файла"));
    QCOMPARE(interfaceOf(&plain)->text(QAccessible::Name), QStringLiteral("Папка:"));
    QCOMPARE(interfaceOf(&named)->text(QAccessible::Name), QStringLiteral("Своё"));
}

void AccessibilityTest::printDialogListBoxesSayTheirChoice()
{
    // While the desktop's dialog is open: each list box's label is read with
    // the box's choice, also after another choice, without the colon and
    // brackets a voice would read out ("Название: Печать в файл (PDF)").
    QStringList heard;
    QTimer student;
    connect(&student, &QTimer::timeout, this, [&] {
        auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!open || !open->isVisible())
            return;
        student.stop();
        for (auto* label : open->findChildren<QLabel*>()) {
            auto* box = qobject_cast<QComboBox*>(label->buddy());
            if (!box || !box->isVisibleTo(open) || box->count() == 0)
                continue;
            box->setCurrentIndex(box->count() - 1);
            const QString name = interfaceOf(label)->text(QAccessible::Name);
            // The choice's words, whatever signs stood between them.
            const QString choice =
                box->currentText()
                    .split(QRegularExpression(QStringLiteral("[^\\p{L}\\p{N}]+")),
                           Qt::SkipEmptyParts)
                    .join(QLatin1Char(' '));
            if (name.endsWith(QLatin1Char(' ') + choice) && uitest::unsayable({name}).isEmpty())
                heard << name;
            else
                heard << QStringLiteral("wrong: ") + name;
        }
        // Its "..." button, read as dots, is named by what it does; the
        // others keep their own words.
        for (auto* button : open->findChildren<QAbstractButton*>()) {
            const QString name = interfaceOf(button)->text(QAccessible::Name);
            if (button->text() == QLatin1String("..."))
                heard << QStringLiteral("... ") + name;
            else if (name == QStringLiteral("Выбрать файл"))
                heard << QStringLiteral("wrong: ") + button->text();
        }
        open->reject();
    });
    student.start(10);
    photometer::ui::DesktopServices desktop({QStringLiteral(PHOTOMETER_PRINT_MODULE_PATH)});
    QCOMPARE(desktop.choosePrinter(window_, photometer::ui::protocolDocument()).outcome,
             photometer::ui::PlatformServices::PrinterChoice::Outcome::Cancelled);
    QVERIFY2(!heard.isEmpty() && !heard.join(QLatin1Char('|')).contains(QStringLiteral("wrong")),
             qPrintable(heard.join(QLatin1Char('|'))));
    QVERIFY2(heard.contains(QStringLiteral("... Выбрать файл")), qPrintable(heard.join('|')));
}

void AccessibilityTest::measurementsAreAnnounced()
{
    const auto announced = [this]() -> QString {
        const QString latest = HeardAnnouncements::latest(window_);
        return latest.isEmpty() ? QStringLiteral("(none)") : latest;
    };
    uitest::typeInto(window_->concentrationBox(), QStringLiteral("0,4"));
    QTest::keyClick(window_->concentrationBox(), Qt::Key_Return);
    QCOMPARE(announced(), QStringLiteral("Поле раствора, яркость 188 из двухсот пятидесяти пяти"));

    // The slider's value is the reading, which a reader says at each move; the
    // announcement adds the reference half.
    window_->diaphragmSlider()->setFocus();
    QAccessibleValueInterface* value = interfaceOf(window_->diaphragmSlider())->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->minimumValue().toInt(), 0);
    QCOMPARE(value->maximumValue().toInt(), 180);
    QCOMPARE(value->currentValue().toInt(), 0);
    QTest::keyClick(window_->diaphragmSlider(), Qt::Key_PageUp);
    QCOMPARE(value->currentValue().toInt(), 5);
    QCOMPARE(interfaceOf(window_->diaphragmSlider())->text(QAccessible::Value),
             window_->readingLabel()->text());
    QCOMPARE(announced(), QStringLiteral("больше, светлее"));
    QTest::keyClick(window_->diaphragmSlider(), Qt::Key_Home);
    QCOMPARE(value->currentValue().toInt(), 180);
    QCOMPARE(announced(), QStringLiteral("больше, темнее, конец шкалы"));
    // Where the value cannot move, the reader says nothing of the slider itself.
    QTest::keyClick(window_->diaphragmSlider(), Qt::Key_Up);
    QCOMPARE(announced(), QStringLiteral("Конец шкалы, показание 180"));
    QTest::keyClick(window_->diaphragmSlider(), Qt::Key_End);
    QCOMPARE(announced(), QStringLiteral("меньше, светлее, начало шкалы"));
    QTest::keyClick(window_->diaphragmSlider(), Qt::Key_Right);
    QCOMPARE(announced(), QStringLiteral("Начало шкалы, показание 0"));
    value->setCurrentValue(72);
    QCOMPARE(window_->readingLabel()->text(), QStringLiteral("72"));

    QTest::mouseClick(window_->addEntryButton(), Qt::LeftButton);
    QCOMPARE(announced(),
             QStringLiteral("Записано, опыт 1, концентрация ноль целых четыре десятых, показание 72"));

    // A corrected text is said, not only beeped; clearing is confirmed.
    uitest::typeInto(window_->concentrationBox(), QStringLiteral("2"));
    QTest::keyClick(window_->concentrationBox(), Qt::Key_Return);
    QCOMPARE(announced(), QStringLiteral("Исправлено на ноль целых девяносто девять сотых. "
                                         "Поле раствора, яркость 82 из двухсот пятидесяти пяти"));
    QTest::mouseClick(window_->clearEntriesButton(), Qt::LeftButton);
    QCOMPARE(announced(), QStringLiteral("Результаты очищены"));

    // The slider says what it sets and its range when it takes the focus.
    const QString slider = interfaceOf(window_->diaphragmSlider())->text(QAccessible::Name);
    QVERIFY2(slider.startsWith(QStringLiteral("Диафрагма")) &&
                 slider.contains(QStringLiteral("показание от нуля до ста восьмидесяти")),
             qPrintable(slider));
}

void AccessibilityTest::diaphragmComparesTheHalvesByEar_data()
{
    QTest::addColumn<QString>("concentration"); // entered; empty: none, the sample half white
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("said");
    // 0,4 gives the sample level 188, which the position 188 matches.
    // Reached from position 80 (D = 180), so D is the less; 80 from 81.
    QTest::newRow("lighter") << "0,4" << 190 << "меньше, светлее";
    QTest::newRow("one step lighter") << "0,4" << 189 << "меньше, светлее";
    QTest::newRow("equal") << "0,4" << 188 << "меньше, поля сравнялись";
    QTest::newRow("passed: darker") << "0,4" << 187 << "меньше, темнее";
    QTest::newRow("darkest") << "0,4" << 80 << "больше, темнее, конец шкалы";
    QTest::newRow("both white, nothing entered") << "" << 257 << "меньше, поля сравнялись";
    QTest::newRow("darker than white") << "" << 254 << "меньше, темнее";
    QTest::newRow("white at the start") << "" << 260 << "меньше, поля сравнялись, начало шкалы";
}

void AccessibilityTest::diaphragmComparesTheHalvesByEar()
{
    QFETCH(QString, concentration);
    QFETCH(int, position);
    QFETCH(QString, said);
    if (!concentration.isEmpty()) {
        uitest::typeInto(window_->concentrationBox(), concentration);
        QTest::keyClick(window_->concentrationBox(), Qt::Key_Return);
    }
    // Reached from the other side, so that the last move is the one to position.
    window_->diaphragmSlider()->setValue(position == 80 ? 81 : 80);
    window_->diaphragmSlider()->setValue(position);
    const QString heard = HeardAnnouncements::latest(window_);
    QVERIFY2(heard.endsWith(said), qPrintable(heard));
    // Short: a few words at each step, not a sentence.
    QString move = heard;
    move.remove(QRegularExpression(QStringLiteral(", (начало|конец) шкалы$")));
    QVERIFY2(move.split(QLatin1Char(' ')).size() <= 4, qPrintable(heard));
    // The screen shows nothing of it.
    QCOMPARE(window_->referenceHalf()->accessibleDescription(),
             QStringLiteral("Яркость %1 из двухсот пятидесяти пяти").arg(std::min(position, 255)));
}

void AccessibilityTest::diaphragmValueFollowsItsKeys_data()
{
    QTest::addColumn<int>("from"); // the reading D before the key
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to");
    // The arrows that point along the track move the handle their way (the
    // position grows to the right, D = 260 - position); Up and the page keys
    // raise and lower D itself, the value a reader says.
    QTest::newRow("Up raises by 1") << 90 << int(Qt::Key_Up) << 91;
    QTest::newRow("Down lowers by 1") << 90 << int(Qt::Key_Down) << 89;
    QTest::newRow("PageUp raises by 5") << 90 << int(Qt::Key_PageUp) << 95;
    QTest::newRow("PageDown lowers by 5") << 90 << int(Qt::Key_PageDown) << 85;
    QTest::newRow("Left, handle to the left") << 90 << int(Qt::Key_Left) << 91;
    QTest::newRow("Right, handle to the right") << 90 << int(Qt::Key_Right) << 89;
    QTest::newRow("Home, left end") << 90 << int(Qt::Key_Home) << 180;
    QTest::newRow("End, right end") << 90 << int(Qt::Key_End) << 0;
    QTest::newRow("PageUp stops at 180") << 178 << int(Qt::Key_PageUp) << 180;
    QTest::newRow("PageDown stops at 0") << 3 << int(Qt::Key_PageDown) << 0;
    QTest::newRow("Up at 180") << 180 << int(Qt::Key_Up) << 180;
    QTest::newRow("Down at 0") << 0 << int(Qt::Key_Down) << 0;
}

void AccessibilityTest::diaphragmValueFollowsItsKeys()
{
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    QSlider* slider = window_->diaphragmSlider();
    slider->setFocus();
    QAccessibleValueInterface* value = interfaceOf(slider)->valueInterface();
    QVERIFY(value);
    value->setCurrentValue(from);
    QCOMPARE(value->currentValue().toInt(), from);
    QTest::keyClick(slider, static_cast<Qt::Key>(key));
    QCOMPARE(value->currentValue().toInt(), to);
    QCOMPARE(interfaceOf(slider)->text(QAccessible::Value), QString::number(to));
    // The way it went is said with it, or the end where it could not go.
    const QString heard = HeardAnnouncements::latest(window_);
    if (to > from)
        QVERIFY2(heard.startsWith(QStringLiteral("больше")), qPrintable(heard));
    else if (to < from)
        QVERIFY2(heard.startsWith(QStringLiteral("меньше")), qPrintable(heard));
    else
        QCOMPARE(heard, to == 0 ? QStringLiteral("Начало шкалы, показание 0")
                                : QStringLiteral("Конец шкалы, показание 180"));
}

void AccessibilityTest::announcementsAreSaidWithoutTheirRole()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QSKIP("Qt's own announcement event: no notification stands in the window");
#endif
    // Orca says "уведомление" before a notification's text, unless the
    // notification stands in a status bar.
    photometer::ui::announce(*window_, QStringLiteral("проба"));
    auto* notice = window_->findChild<QWidget*>(QStringLiteral("announcement"));
    QVERIFY(notice);
    QAccessibleInterface* iface = interfaceOf(notice);
    QCOMPARE(iface->role(), QAccessible::Notification);
    QAccessibleInterface* holder = iface->parent();
    QVERIFY(holder);
    QCOMPARE(holder->role(), QAccessible::StatusBar);
    QCOMPARE(holder->object()->parent(), window_);
    QVERIFY(!static_cast<QWidget*>(holder->object())->isVisible());
    // Nothing of it shows on screen.
    QVERIFY(!notice->isVisible());
}

void AccessibilityTest::announcementsDoNotOverwriteOneAnother()
{
    // A screen reader reads a notification's text only when it gets to its
    // event: two said at once must stand in two places, or the first is lost
    // (the save's confirmation and the list's entry, as the focus comes back).
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QSKIP("Qt's own announcement event carries its text");
#endif
    const QStringList texts{QStringLiteral("первое"), QStringLiteral("второе"),
                            QStringLiteral("третье")};
    for (const QString& text : texts)
        photometer::ui::announce(*window_, text);
    QStringList held;
    for (const QWidget* notice : window_->findChildren<QWidget*>(QStringLiteral("announcement")))
        held << notice->accessibleName();
    for (const QString& text : texts)
        QVERIFY2(held.contains(text), qPrintable(held.join(QLatin1Char('|'))));
    // The latest is found first.
    QCOMPARE(held.constFirst(), texts.constLast());
}

void AccessibilityTest::confirmationWaitsUntilTheDialogHasGone()
{
    const auto announced = [this](const QString& text) {
        return HeardAnnouncements::all(window_).contains(text);
    };
    QWidget* list = window_->journalList();
    list->setFocus();
    QTest::mouseClick(window_->addEntryButton(), Qt::LeftButton);
    list->setFocus();
    QCOMPARE(QApplication::focusWidget(), list);
    overADialog([&] {
        // Said now, over the dialog, it would be lost as the dialog closes.
        photometer::ui::announceWhenBack(*window_, QStringLiteral("Сохранено"));
        QVERIFY(!announced(QStringLiteral("Сохранено")));
        QCOMPARE(list->accessibleDescription(), QString());
    });
    // Said with the focus as it comes back, which a screen reader that lags
    // never drops, and not as a notification beside it.
    QTRY_COMPARE(QApplication::focusWidget(), list);
    QCOMPARE(interfaceOf(list)->text(QAccessible::Description), QStringLiteral("Сохранено"));
    QVERIFY(!announced(QStringLiteral("Сохранено")));
    // Once only: gone at the next key, and not back with the window.
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(list->accessibleDescription(), QString());
    {
        QWidget other;
        other.show();
        QVERIFY(uitest::activate(&other));
    }
    QVERIFY(uitest::activate(window_));
    QCOMPARE(list->accessibleDescription(), QString());
    QVERIFY(!announced(QStringLiteral("Сохранено")));

    // With the window in front and nothing over it, at once; the reader
    // hears of the change, or reads it with a focus it has yet to say.
    photometer::ui::announceWhenBack(*window_, QStringLiteral("Скопировано"));
    QCOMPARE(list->accessibleDescription(), QStringLiteral("Скопировано"));
    QVERIFY(!announced(QStringLiteral("Скопировано")));
}

void AccessibilityTest::confirmationInAWindowWithoutFocusGoesToItsAnnouncer()
{
    // A dialog in front with nothing focused in it: said at once, through the
    // announcer the caller named, as the graph window names its owner (a
    // dialog's own announcement comes after its title and all its labels).
    QDialog dialog(window_);
    dialog.setModal(true);
    dialog.show();
    QVERIFY(uitest::activate(&dialog));
    QCOMPARE(dialog.focusWidget(), nullptr);
    photometer::ui::announceWhenBack(dialog, QStringLiteral("График сохранён"), window_);
    const QStringList byWindow = HeardAnnouncements::all(window_);
    const QStringList byDialog = HeardAnnouncements::all(&dialog);
    QVERIFY2(byWindow.contains(QStringLiteral("График сохранён")),
             qPrintable(byWindow.join(QLatin1Char('|'))));
    QVERIFY2(!byDialog.contains(QStringLiteral("График сохранён")),
             qPrintable(byDialog.join(QLatin1Char('|'))));
}

void AccessibilityTest::confirmationKeepsWhatTheFocusSays_data()
{
    QTest::addColumn<QString>("leaving");
    QTest::newRow("a key") << "key";
    QTest::newRow("a click") << "click";
    QTest::newRow("the focus leaving") << "focus";
}

void AccessibilityTest::confirmationKeepsWhatTheFocusSays()
{
    // The empty list says "пусто" with the focus; a confirmation said with it
    // comes after that, and "пусто" alone stays once the user has moved on.
    QFETCH(QString, leaving);
    QWidget* list = window_->journalList();
    list->setFocus();
    QCOMPARE(list->accessibleDescription(), QStringLiteral("пусто"));
    overADialog([&] {
        photometer::ui::announceWhenBack(*window_, QStringLiteral("Результаты очищены"));
        photometer::ui::announceWhenBack(*window_, QStringLiteral("ещё"));
    });
    QCOMPARE(list->accessibleDescription(), QStringLiteral("пусто. Результаты очищены. ещё"));
    if (leaving == QLatin1String("key"))
        QTest::keyClick(list, Qt::Key_Down);
    else if (leaving == QLatin1String("click"))
        // Where a click on a list lands: its viewport.
        QTest::mouseClick(window_->journalList()->viewport(), Qt::LeftButton);
    else
        window_->addEntryButton()->setFocus();
    QCOMPARE(list->accessibleDescription(), QStringLiteral("пусто"));
}

void AccessibilityTest::symbolsHaveWords()
{
    // A Russian voice reads "D" and "М" as letters, in English for "D": the
    // screen keeps them, a screen reader hears words.
    const auto nameOf = [this](const char* label) {
        return interfaceOf(window_->findChild<QLabel*>(QString::fromUtf8(label)))
            ->text(QAccessible::Name);
    };
    QCOMPARE(window_->findChild<QLabel*>(QStringLiteral("Метка5"))->text(), QStringLiteral("D ="));
    QCOMPARE(nameOf("Метка5"), QStringLiteral("Показание"));
    QCOMPARE(window_->findChild<QLabel*>(QStringLiteral("Метка2"))->text(), QStringLiteral("М"));
    // The unit labels the box: heard once, as the box's name.
    QCOMPARE(nameOf("Метка2"), QStringLiteral("Концентрация, моль на литр"));
    QCOMPARE(window_->findChild<QLabel*>(QStringLiteral("Метка2"))->buddy(),
             window_->concentrationBox());
    QCOMPARE(interfaceOf(window_->concentrationBox())->text(QAccessible::Name),
             QStringLiteral("Концентрация, моль на литр"));
    QCOMPARE(nameOf("Метка4"), QStringLiteral("условных единиц"));
    // An entry is heard in words, though it shows as "No1   C=0,5  D=0".
    QTest::mouseClick(window_->addEntryButton(), Qt::LeftButton);
    const QString entry = interfaceOf(window_->journalList())->child(0)->text(QAccessible::Name);
    for (const QString& symbol : {QStringLiteral("No"), QStringLiteral("C="), QStringLiteral("D=")})
        QVERIFY2(!entry.contains(symbol), qPrintable(entry));
}

void AccessibilityTest::gtkHighContrastThemesAreKnown_data()
{
    using photometer::ui::HighContrast;
    QTest::addColumn<QString>("theme");
    QTest::addColumn<int>("kind");
    QTest::newRow("HighContrast") << "HighContrast" << int(HighContrast::Light);
    QTest::newRow("HighContrastInverse") << "HighContrastInverse" << int(HighContrast::Dark);
    QTest::newRow("HighContrast, dark variant") << "HighContrast:dark" << int(HighContrast::Dark);
    QTest::newRow("lower case") << "highcontrast" << int(HighContrast::Light);
    QTest::newRow("Adwaita") << "Adwaita" << int(HighContrast::None);
    QTest::newRow("Adwaita, dark") << "Adwaita:dark" << int(HighContrast::None);
    QTest::newRow("none") << "" << int(HighContrast::None);
}

void AccessibilityTest::gtkHighContrastThemesAreKnown()
{
    QFETCH(QString, theme);
    QFETCH(int, kind);
    QCOMPARE(int(photometer::ui::highContrastOfGtkTheme(theme)), kind);
    // As GTK_THEME names it, which wins over the desktop's setting.
    const bool wasSet = qEnvironmentVariableIsSet("GTK_THEME");
    const QByteArray before = qgetenv("GTK_THEME");
    const auto restore = qScopeGuard([&] {
        if (wasSet)
            qputenv("GTK_THEME", before);
        else
            qunsetenv("GTK_THEME");
    });
    qputenv("GTK_THEME", theme.toLocal8Bit());
    if (!theme.isEmpty())
        QCOMPARE(photometer::ui::desktopGtkTheme(), theme);
}

void AccessibilityTest::highContrastPaletteStandsOut_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("dark on light") << int(photometer::ui::HighContrast::Light);
    QTest::newRow("light on dark") << int(photometer::ui::HighContrast::Dark);
}

void AccessibilityTest::highContrastPaletteStandsOut()
{
    QFETCH(int, kind);
    using photometer::ui::contrastRatio;
    const QPalette palette =
        photometer::ui::highContrastPalette(photometer::ui::HighContrast(kind));
    const QList<QPair<QPalette::ColorRole, QPalette::ColorRole>> pairs{
        {QPalette::WindowText, QPalette::Window},
        {QPalette::Text, QPalette::Base},
        {QPalette::ButtonText, QPalette::Button},
        {QPalette::HighlightedText, QPalette::Highlight},
        {QPalette::Highlight, QPalette::Window},
        {QPalette::Highlight, QPalette::Base},
        {QPalette::ToolTipText, QPalette::ToolTipBase}};
    for (const auto& [front, ground] : pairs) {
        const double contrast = contrastRatio(palette.color(front), palette.color(ground));
        QVERIFY2(
            contrast >= 7.0,
            qPrintable(
                QStringLiteral("%1 on %2: %3").arg(int(front)).arg(int(ground)).arg(contrast)));
    }
    const double unavailable =
        contrastRatio(palette.color(QPalette::Disabled, QPalette::ButtonText),
                      palette.color(QPalette::Disabled, QPalette::Button));
    QVERIFY2(unavailable >= 4.5, qPrintable(QString::number(unavailable)));
    // Under it, the eyepiece keeps its greys; the window takes the palette's ground.
    const uitest::ApplicationPalette applied(palette);
    photometer::ui::MainWindow window(*services_);
    QCOMPARE(window.sampleHalf()->fillColor(), uitest::grey(255));
    uitest::typeInto(window.concentrationBox(), QStringLiteral("0,4"));
    QTest::keyClick(window.concentrationBox(), Qt::Key_Return);
    QCOMPARE(window.sampleHalf()->fillColor(), uitest::grey(188));
    window.diaphragmSlider()->setValue(188);
    QCOMPARE(window.referenceHalf()->fillColor(), uitest::grey(188));
    QCOMPARE(window.centralWidget()->palette().color(QPalette::Window),
             palette.color(QPalette::Button));
}

void AccessibilityTest::everyFocusStopIsSeen_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QPalette>("palette");
    for (const char* window : {"main", "task", "save", "print"}) {
        for (const auto& [name, palette] : uitest::focusPalettes())
            QTest::addRow("%s, %s", window, name.constData())
                << QString::fromLatin1(window) << palette;
    }
}

void AccessibilityTest::everyFocusStopIsSeen()
{
    QFETCH(QString, window);
    QFETCH(QPalette, palette);
    const uitest::ApplicationPalette applied(palette);
    QStringList unseen{QStringLiteral("(not opened)")};
    const auto check = [&](QWidget& top) { unseen = uitest::stopsWithoutAVisibleFocus(top); };
    if (window == QLatin1String("main")) {
        check(*window_);
    } else if (window == QLatin1String("task")) {
        QVERIFY(fixture_->whileOpen<QDialog>(window_->taskCommand(), check));
    } else {
        // Qt's own dialogs, as the desktop shows them.
        QTimer student;
        connect(&student, &QTimer::timeout, this, [&] {
            auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // Active too: under a window manager the focus comes with activation.
            if (!open || !open->isVisible() || !open->isActiveWindow())
                return;
            student.stop();
            check(*open);
            open->reject();
        });
        student.start(10);
        photometer::ui::DesktopServices desktop({QStringLiteral(PHOTOMETER_PRINT_MODULE_PATH)});
        if (window == QLatin1String("save")) {
            desktop.chooseSaveFile(window_, QDir::home().filePath(QStringLiteral("x.csv")),
                                   photometer::ui::PlatformServices::SaveKind::Table);
        } else {
            QCOMPARE(desktop.choosePrinter(window_, photometer::ui::protocolDocument()).outcome,
                     photometer::ui::PlatformServices::PrinterChoice::Outcome::Cancelled);
        }
    }
    QVERIFY2(unseen.isEmpty(), qPrintable(unseen.join(QStringLiteral("; "))));
}

void AccessibilityTest::tabIntoTheBoxIsReadOnce()
{
    if (const QString why = whyNoBridge(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QVERIFY2(QAccessible::isActive(), "the accessibility bridge was asked for and did not come");
    window_->enterButton()->setFocus();
    // As after the student has typed: nothing selected to come back to.
    window_->concentrationBox()->deselect();
    const AccessibilityEvents events;
    QTest::keyClick(window_->enterButton(), Qt::Key_Tab, Qt::ShiftModifier);
    QTRY_COMPARE(window_->concentrationBox()->selectedText(), QStringLiteral("0,5"));
    // A reader told of the selection before the focus reads the text twice.
    qsizetype focus = -1;
    qsizetype selection = -1;
    const QList<AccessibilityEvents::Seen> seen = events.takeAll();
    for (qsizetype i = 0; i < seen.size(); ++i) {
        if (seen[i].object != window_->concentrationBox())
            continue;
        if (seen[i].type == QAccessible::Focus && focus < 0)
            focus = i;
        if (seen[i].type == QAccessible::TextSelectionChanged && selection < 0)
            selection = i;
    }
    QVERIFY(focus >= 0 && selection >= 0);
    QVERIFY2(focus < selection, qPrintable(QStringLiteral("%1 %2").arg(focus).arg(selection)));
}

void AccessibilityTest::leavingTheBoxSaysNothingOfItsSelection()
{
    QLineEdit* box = window_->concentrationBox();
    box->setFocus();
    box->selectAll();
    QCoreApplication::processEvents();
    QTest::sendKeyEvent(QTest::Click, window_->windowHandle(), Qt::Key_Tab, QString(),
                        Qt::NoModifier);
    QCOMPARE(QApplication::focusWidget(), window_->enterButton());
    QCoreApplication::processEvents();
    // A selection dropped as the focus leaves is heard as "Текст не выделен":
    // it stays as the reader reads it, not seen while the focus is away.
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(box)->textInterface();
    QVERIFY(text);
    QCOMPARE(text->selectionCount(), 1);
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    QCOMPARE(std::pair(start, end), std::pair(0, 3));
    const QImage shown = box->grab().toImage();
    box->deselect();
    QCOMPARE(shown, box->grab().toImage());
}

void AccessibilityTest::passwordBoxHandsOnItsMaskOnly()
{
    if (const QString why = whyNoBridge(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QVERIFY2(QAccessible::isActive(), "the accessibility bridge was asked for and did not come");
    QDialog dialog(window_);
    auto* secret = new photometer::ui::TextBox(QString(), &dialog);
    secret->setEchoMode(QLineEdit::Password);
    auto* plain = new photometer::ui::TextBox(QString(), &dialog);
    plain->move(0, 40);
    dialog.show();
    QVERIFY(uitest::activate(&dialog));
    {
        const AccessibilityEvents events;
        // On top of the recorder, as it is on top of the desktop's bridge;
        // asked twice, still once.
        photometer::ui::maskPasswordsForReaders();
        photometer::ui::maskPasswordsForReaders();
        const auto textsOf = [&](QLineEdit* box) {
            QStringList texts;
            for (const AccessibilityEvents::Seen& seen : events.takeAll())
                if (seen.object == box)
                    texts << seen.text;
            return texts.join(QString());
        };
        uitest::typeInto(secret, QStringLiteral("secret"));
        QTest::keyClick(secret, Qt::Key_Backspace);
        secret->selectAll();
        QTest::keyClicks(secret, QStringLiteral("x"));
        secret->setText(QStringLiteral("geheim"));
        // Orca says what it is handed: the mask, as many as were typed, never a letter.
        const QChar mask = secret->displayText().front();
        const QString typed = textsOf(secret);
        QVERIFY2(typed.size() >= 14 && typed.count(mask) == typed.size(), qPrintable(typed));
        // Without an echo, nothing at all.
        secret->setEchoMode(QLineEdit::NoEcho);
        uitest::typeInto(secret, QStringLiteral("abc"));
        QCOMPARE(textsOf(secret), QString());
        // Another box as it is, what is deleted too.
        uitest::typeInto(plain, QStringLiteral("0,4"));
        QTest::keyClick(plain, Qt::Key_Backspace);
        const QString said = textsOf(plain);
        QVERIFY2(said.contains(QStringLiteral("0,4")) && said.endsWith(QLatin1Char('4')),
                 qPrintable(said));
    }
    // The recorder gone, the mask again on top of the bridge.
    photometer::ui::maskPasswordsForReaders();
}

void AccessibilityTest::readerHearsOfEachChange()
{
    if (const QString why = whyNoBridge(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QVERIFY2(QAccessible::isActive(), "the accessibility bridge was asked for and did not come");
    const AccessibilityEvents events;

    // An announcement reaches the bridge as one event, with its text: Qt's
    // own, or a notification that "appears".
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    constexpr QAccessible::Event announcement = QAccessible::Announcement;
#else
    constexpr QAccessible::Event announcement = QAccessible::ObjectShow;
#endif
    const auto announcedOnce = [&](const QString& text) {
        const QList<AccessibilityEvents::Seen> shown = events.take(announcement);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().name, text);
    };
    uitest::typeInto(window_->concentrationBox(), QStringLiteral("0,4"));
    events.take(announcement);
    QTest::keyClick(window_->concentrationBox(), Qt::Key_Return);
    announcedOnce(QStringLiteral("Поле раствора, яркость 188 из двухсот пятидесяти пяти"));
    window_->diaphragmSlider()->setFocus();
    events.take(announcement);
    QTest::keyClick(window_->diaphragmSlider(), Qt::Key_PageUp);
    announcedOnce(QStringLiteral("больше, светлее"));

    // A reader that caches states hears of each command becoming available and
    // unavailable again, once it has looked into the menu.
    QAccessibleInterface* menu = interfaceOf(window_->journalMenu());
    for (int i = 0; i < menu->childCount(); ++i)
        QVERIFY(menu->child(i));
    const auto eachCommandChanged = [&] {
        QSet<QObject*> changed;
        for (const AccessibilityEvents::Seen& event : events.take(QAccessible::StateChanged)) {
            if (event.changed.disabled)
                changed.insert(event.object);
        }
        QCOMPARE(changed, (QSet<QObject*>{window_->copyCommand(), window_->saveCommand(),
                                          window_->printCommand(), window_->graphCommand()}));
    };
    events.take(QAccessible::StateChanged);
    QTest::mouseClick(window_->addEntryButton(), Qt::LeftButton);
    eachCommandChanged();
    QTest::mouseClick(window_->clearEntriesButton(), Qt::LeftButton);
    eachCommandChanged();
}

void AccessibilityTest::shortLabelsAreReadWithTheirNeighbours()
{
    services_->nextSeed = 7;
    QVERIFY(fixture_->whileOpen<TaskWindow>(window_->taskCommand(), [&](TaskWindow& task) {
        const QString value = task.taskValueLabel()->text();
        const QString sentence =
            interfaceOf(task.findChild<QLabel*>(QStringLiteral("Метка2")))->text(QAccessible::Name);
        QVERIFY2(sentence.endsWith(QStringLiteral("равен: ") + value), qPrintable(sentence));
        // The value is heard first, before the forty words of the task.
        const QString first =
            interfaceOf(task.findChild<QLabel*>(QStringLiteral("Метка1")))->text(QAccessible::Name);
        QVERIFY2(first.startsWith(QStringLiteral("Показание задания: %1. 1. Постройте").arg(value)),
                 qPrintable(first));
        QVERIFY(task.findChild<QLabel*>(QStringLiteral("Метка1"))
                    ->text()
                    .startsWith(QStringLiteral("1. Постройте")));
    }));
    QVERIFY(fixture_->whileOpen<AboutWindow>(window_->aboutCommand(), [&](AboutWindow& about) {
        const auto name = [&](const char* label) {
            return interfaceOf(about.findChild<QLabel*>(QString::fromUtf8(label)))
                ->text(QAccessible::Name);
        };
        QVERIFY(name("Метка4").startsWith(QStringLiteral("Авторы: ")));
        QVERIFY(name("Label1").endsWith(QStringLiteral("Версия " PHOTOMETER_VERSION)));
    }));
}

void AccessibilityTest::journalListSaysTheEntryItTakesTheFocusOn()
{
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(window_->addEntryButton(), Qt::LeftButton);
    const auto latest = [this] { return HeardAnnouncements::latest(window_); };
    QCOMPARE(latest(),
             QStringLiteral("Записано, опыт 3, концентрация ноль целых пять десятых, показание 0"));
    window_->journalList()->setFocus(Qt::BacktabFocusReason);
    QTRY_COMPARE(latest(), QStringLiteral("опыт 1, концентрация ноль целых пять десятых, показание 0"));
}

void AccessibilityTest::journalListSaysWhenItIsEmpty()
{
    QAccessibleInterface* list = interfaceOf(window_->journalList());
    QCOMPARE(list->text(QAccessible::Description), QStringLiteral("пусто"));
    QTest::mouseClick(window_->addEntryButton(), Qt::LeftButton);
    QCOMPARE(list->text(QAccessible::Description), QString());
    QTest::mouseClick(window_->clearEntriesButton(), Qt::LeftButton);
    QCOMPARE(list->text(QAccessible::Description), QStringLiteral("пусто"));
}

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
