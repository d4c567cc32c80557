#include "aboutwindow.h"
#include "controls.h"
#include "taskwindow.h"
#include "uihelpers.h"
#include "windowfixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <memory>

using photometer::ui::AboutWindow;
using photometer::ui::MainWindow;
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
    void aboutOkIsAButtonThatCanBePressed();
    void qtTextsAreRussian();
    void exerciseCanBeDoneByKeyboardAlone();

private:
    QAccessibleInterface* interfaceOf(QObject* object)
    {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
        [&] { QVERIFY2(iface, qPrintable(object->objectName())); }();
        return iface;
    }
};

namespace {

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
    QCOMPARE(sample->text(QAccessible::Description), QStringLiteral("Яркость 255 из 255"));

    uitest::typeInto(window_->concentrationBox(), QStringLiteral("0,4"));
    QTest::keyClick(window_->concentrationBox(), Qt::Key_Return);
    QCOMPARE(sample->text(QAccessible::Description), QStringLiteral("Яркость 188 из 255"));

    window_->diaphragmSlider()->setFocus();
    QTest::keyClick(window_->diaphragmSlider(), Qt::Key_Home);
    QCOMPARE(reference->text(QAccessible::Description), QStringLiteral("Яркость 80 из 255"));
    // Nothing changes on screen for it.
    QCOMPARE(window_->sampleHalf()->fillColor(), uitest::grey(188));
}

void AccessibilityTest::readingAndJournalAreReadable()
{
    window_->diaphragmSlider()->setFocus();
    QTest::keyClick(window_->diaphragmSlider(), Qt::Key_PageDown);
    QCOMPARE(interfaceOf(window_->readingLabel())->text(QAccessible::Name),
             QStringLiteral("Показание D: 5"));

    QAccessibleInterface* list = interfaceOf(window_->journalList());
    QCOMPARE(list->childCount(), 0);
    QTest::mouseClick(window_->addEntryButton(), Qt::LeftButton);
    QTest::mouseClick(window_->addEntryButton(), Qt::LeftButton);
    QCOMPARE(list->childCount(), 2);
    QAccessibleInterface* second = list->child(1);
    QVERIFY(second);
    QCOMPARE(second->role(), QAccessible::ListItem);
    QCOMPARE(second->text(QAccessible::Name), QStringLiteral("No2   C=0,5  D=5"));
    QCOMPARE(list->indexOfChild(second), 1);
    QCOMPARE(second->parent(), list);

    QTest::mouseClick(window_->clearEntriesButton(), Qt::LeftButton);
    QCOMPARE(list->childCount(), 0);
    QVERIFY(!second->isValid());
}

void AccessibilityTest::journalMenuIsReadable()
{
    QAccessibleInterface* menu = interfaceOf(window_->journalMenu());
    QCOMPARE(menu->role(), QAccessible::PopupMenu);
    QCOMPARE(menu->text(QAccessible::Name), QStringLiteral("Действия с результатами"));
    const QList<QPair<QString, QString>> expected{
        {QStringLiteral("Копировать"), QStringLiteral("Ctrl+C")},
        {QStringLiteral("Сохранить как..."), QStringLiteral("Ctrl+S")},
        {QStringLiteral("Печать..."), QStringLiteral("Ctrl+P")},
    };
    QCOMPARE(menu->childCount(), expected.size());
    const auto everyCommandIs = [&](bool available) {
        for (int i = 0; i < menu->childCount(); ++i) {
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
    QApplication::setActiveWindow(window_);
    QVERIFY(QTest::qWaitForWindowActive(window_));
    const auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };

    QTest::keyClicks(window_->concentrationBox(), QStringLiteral("4"));
    press(Qt::Key_Return); // "0,54"
    QCOMPARE(window_->sampleHalf()->fillColor(), uitest::grey(163));
    press(Qt::Key_Tab); // Ввести
    press(Qt::Key_Tab); // the slider
    for (int i = 0; i < 19; ++i)
        press(Qt::Key_PageDown);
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
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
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

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
