#include "controls.h"
#include "uihelpers.h"
#include "windowfixture.h"
#include "windowtoolkit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <functional>
#include <memory>
#include <numeric>

using photometer::ui::MainWindow;

class MainWindowTest : public WindowTest {
    Q_OBJECT
private slots:

    void startsInItsInitialState();
    void typingAtOnceReplacesTheInitialText();
    void hasTheClientSizeAndControlsOfItsLayout();
    void enterInTheBoxPaintsTheSample_data();
    void enterInTheBoxPaintsTheSample();
    void tooFewColoursAreSaidOnce_data();
    void tooFewColoursAreSaidOnce();
    void closedDialogGivesTheFocusToItsOwner();
    void correctedEntryBeepsThenReplacesTextThenPaints();
    void invalidEntryShowsMessageThenResetsTextAndKeepsSample_data();
    void invalidEntryShowsMessageThenResetsTextAndKeepsSample();
    void usesTheRegionalSeparator_data();
    void usesTheRegionalSeparator();
    void sliderKeysMoveTheReading_data();
    void sliderKeysMoveTheReading();
    void sliderDragUpdatesContinuously();
    void enterFromOtherControlsPressesEnterButton_data();
    void enterFromOtherControlsPressesEnterButton();
    void enterOnAFocusedButtonPressesThatButton();
    void accessKeyPressesEnterButton();
    void escapeLeavesTheWindowOpen();
    void tabOrderFollowsTheControls();
    void tabIntoTheBoxSelectsItsText_data();
    void tabIntoTheBoxSelectsItsText();
    void focusBackInTheBoxSelectsItsText_data();
    void focusBackInTheBoxSelectsItsText();
    void enterButtonStaysTheDefault();
    void framesAreClassicGroupBoxes_data();
    void framesAreClassicGroupBoxes();
    void labelsAreOpaqueOnTheButtonFace();
    void cuvetteIsDrawnInBlackLines();
    void centredTopLeftKeepsTheWindowOnScreen_data();
    void centredTopLeftKeepsTheWindowOnScreen();
    void helpKeyOpensTheAboutWindow();
    void keysReachTheMenuBarAndComeBack_data();
    void keysReachTheMenuBarAndComeBack();
    void taskWindowGivesTheFocusBack();
    void bannersAreDrawn_data();
    void bannersAreDrawn();
    void mainWindowTakesNoInputWhileADialogIsOpen_data();
    void mainWindowTakesNoInputWhileADialogIsOpen();
    void dialogsAreCentredOnTheMainWindow_data();
    void dialogsAreCentredOnTheMainWindow();
    void menusTakeTheMenuBarFont();
    void pasteThatWouldBeCutIsRefused_data();
    void pasteThatWouldBeCutIsRefused();
    void focusIsSeenUnderEveryPalette_data();
    void focusIsSeenUnderEveryPalette();
};

using uitest::grey;
using uitest::pressAltLetter;
using uitest::typeInto;

void MainWindowTest::startsInItsInitialState()
{
    QCOMPARE(window_->windowTitle(),
             QStringLiteral("Измерение концентрации  растворов фотометром"));
    QCOMPARE(window_->concentrationBox()->text(), QStringLiteral("0,5"));
    QCOMPARE(window_->sampleHalf()->fillColor(), QColor(Qt::white));
    QCOMPARE(window_->referenceHalf()->fillColor(), QColor(Qt::white));
    QCOMPARE(window_->readingLabel()->text(), QStringLiteral("0"));
    QCOMPARE(window_->diaphragmSlider()->value(), 260);
    QCOMPARE(window_->diaphragmSlider()->minimum(), 80);
    QCOMPARE(window_->diaphragmSlider()->maximum(), 260);
    QCOMPARE(window_->journal().rowCount(), 0);
    QTRY_COMPARE(QApplication::focusWidget(), window_->concentrationBox());
    QVERIFY(!(window_->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(window_->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(services_->events.isEmpty());
}

void MainWindowTest::typingAtOnceReplacesTheInitialText()
{
    // Shown and activated as a window manager does it, nothing clicked or tabbed.
    QLineEdit* box = window_->concentrationBox();
    QTRY_COMPARE(QApplication::focusWidget(), box);
    QCOMPARE(box->selectedText(), QStringLiteral("0,5"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0,4"));
    QCOMPARE(box->text(), QStringLiteral("0,4"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(services_->events, QStringList());
    QCOMPARE(window_->sampleHalf()->fillColor(), grey(188));
}

void MainWindowTest::hasTheClientSizeAndControlsOfItsLayout()
{
    QCOMPARE(window_->centralWidget()->size(), QSize(593, 286));
    QCOMPARE(window_->minimumSize(), window_->maximumSize());
    // Spot checks through the frames: twips / 15, relative to the frame.
    QCOMPARE(window_->concentrationBox()->geometry(), QRect(192, 56, 57, 27));
    QCOMPARE(window_->sampleHalf()->geometry(), QRect(32, 24, 105, 97));
    QCOMPARE(window_->referenceHalf()->geometry(), QRect(136, 24, 105, 97));
    QCOMPARE(window_->diaphragmSlider()->geometry(), QRect(256, 56, 153, 33));
    QCOMPARE(window_->journalList()->geometry(), QRect(8, 24, 129, 160));
    QCOMPARE(window_->sampleHalf()->parentWidget()->geometry(), QRect(8, 136, 425, 137));
}

void MainWindowTest::tooFewColoursAreSaidOnce_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("said");
    QTest::newRow("16 bits") << 16 << true;
    QTest::newRow("15 bits") << 15 << true;
    QTest::newRow("24 bits") << 24 << false;
    QTest::newRow("30 bits") << 30 << false;
}

void MainWindowTest::tooFewColoursAreSaidOnce()
{
    QFETCH(int, depth);
    QFETCH(bool, said);
    services_->depth = depth;
    const QString message = QStringLiteral(
        "message:Ошибка:Экран показывает слишком мало цветов (%1 бит на точку): близкие оттенки "
        "серого на нём не различить, и поля выглядят одинаково при нескольких показаниях "
        "подряд. Для точного уравнивания нужен экран с 24-битным цветом.")
                                .arg(depth);
    // Nothing before the first grey; a refused text shows none.
    typeInto(window_->concentrationBox(), QStringLiteral("abc"));
    QTest::keyClick(window_->concentrationBox(), Qt::Key_Return);
    QCOMPARE(services_->events, QStringList{QStringLiteral("message:Ошибка:Неверный ввод!")});
    services_->events.clear();
    for (const QString& text : {QStringLiteral("0,4"), QStringLiteral("0,2")}) {
        typeInto(window_->concentrationBox(), text);
        QTest::keyClick(window_->concentrationBox(), Qt::Key_Return);
    }
    QCOMPARE(services_->events, said ? QStringList{message} : QStringList());
    QCOMPARE(window_->sampleHalf()->fillColor(), grey(224));
    // By ear without the brackets, the colon and the hyphen a voice reads out.
    QVERIFY2(uitest::unsayable(services_->spokenMessages).isEmpty(),
             qPrintable(services_->spokenMessages.join('|')));
}

void MainWindowTest::closedDialogGivesTheFocusToItsOwner()
{
    QDialog first(window_);
    QDialog second(window_);
    for (QDialog* dialog : {&first, &second}) {
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
    }
    // Another of the program's windows is active: it keeps the focus.
    QVERIFY(uitest::activate(&second));
    first.hide();
    // What the window system was asked for, it has answered by now.
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::activeWindow(), &second);
    // The active one closes: its owner takes the focus back.
    second.hide();
    QTRY_COMPARE(QApplication::activeWindow(), window_);
}

void MainWindowTest::enterInTheBoxPaintsTheSample_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("level");

    QTest::newRow("0,4") << "0,4" << 188;
    QTest::newRow("0,125") << "0,125" << 238;
    QTest::newRow("0,375") << "0,375" << 192;
    QTest::newRow("0,9999") << "0,9999" << 80;
    QTest::newRow("0") << "0" << 255;
    QTest::newRow("-1") << "-1" << 255;
}

void MainWindowTest::enterInTheBoxPaintsTheSample()
{
    QFETCH(QString, text);
    QFETCH(int, level);
    typeInto(window_->concentrationBox(), text);
    QTest::keyClick(window_->concentrationBox(), Qt::Key_Return);
    QCOMPARE(window_->sampleHalf()->fillColor(), grey(level));
    QCOMPARE(window_->concentrationBox()->text(), text);
    QVERIFY(services_->events.isEmpty());
    // The reference half is the slider's business alone.
    QCOMPARE(window_->referenceHalf()->fillColor(), QColor(Qt::white));

    // What is on screen, not only the property.
    const QImage shot = window_->sampleHalf()->grab().toImage();
    QCOMPARE(shot.pixelColor(shot.width() / 2, shot.height() / 2), grey(level));
}

void MainWindowTest::correctedEntryBeepsThenReplacesTextThenPaints()
{
    QStringList seenAtBeep;
    services_->onEvent = [&] {
        seenAtBeep << window_->concentrationBox()->text()
                   << window_->sampleHalf()->fillColor().name();
    };
    typeInto(window_->concentrationBox(), QStringLiteral("7,5"));
    QTest::keyClick(window_->concentrationBox(), Qt::Key_Enter);

    QCOMPARE(services_->events, QStringList{QStringLiteral("beep")});
    // At the beep, neither the text nor the sample had changed yet.
    QCOMPARE(seenAtBeep, (QStringList{QStringLiteral("7,5"), QStringLiteral("#ffffff")}));
    QCOMPARE(window_->concentrationBox()->text(), QStringLiteral("0,99"));
    QCOMPARE(window_->sampleHalf()->fillColor(), grey(82));
}

void MainWindowTest::invalidEntryShowsMessageThenResetsTextAndKeepsSample_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("letters") << "abc";
    QTest::newRow("empty") << "";
    QTest::newRow("level beyond 16 bits") << "-200";
    QTest::newRow("beyond a double") << "1e400";
    QTest::newRow("lone separator") << ",";
}

void MainWindowTest::invalidEntryShowsMessageThenResetsTextAndKeepsSample()
{
    QFETCH(QString, text);
    QLineEdit* box = window_->concentrationBox();
    typeInto(box, QStringLiteral("0,4"));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(window_->sampleHalf()->fillColor(), grey(188));

    QStringList seenAtMessage;
    services_->onEvent = [&] { seenAtMessage << box->text(); };
    typeInto(box, text);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(services_->events, QStringList{QStringLiteral("message:Ошибка:Неверный ввод!")});
    QCOMPARE(seenAtMessage, QStringList{text}); // the text is replaced only afterwards
    QCOMPARE(box->text(), QStringLiteral("0,5"));
    QCOMPARE(window_->sampleHalf()->fillColor(), grey(188));
    // The student retypes at once: the text put back is selected, in the focus.
    QCOMPARE(QApplication::focusWidget(), box);
    QCOMPARE(box->selectedText(), QStringLiteral("0,5"));
    QTest::keyClicks(box, QStringLiteral("0,2"));
    QCOMPARE(box->text(), QStringLiteral("0,2"));
}

void MainWindowTest::usesTheRegionalSeparator_data()
{
    QTest::addColumn<char>("separator");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("corrected");
    QTest::newRow("comma") << ',' << QStringLiteral("0,5") << QStringLiteral("0,99");
    QTest::newRow("point") << '.' << QStringLiteral("0.5") << QStringLiteral("0.99");
}

void MainWindowTest::usesTheRegionalSeparator()
{
    QFETCH(char, separator);
    QFETCH(QString, initial);
    QFETCH(QString, corrected);
    FakeServices services;
    services.separator = separator;
    MainWindow window(services);
    window.show();
    QLineEdit* box = window.concentrationBox();

    // The untouched initial text is taken at the first Enter.
    QCOMPARE(box->text(), initial);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(services.events, QStringList());
    QCOMPARE(window.sampleHalf()->fillColor(), grey(170));
    typeInto(box, QStringLiteral("2"));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(box->text(), corrected);

    // The text put back after an invalid entry is the regional one too.
    typeInto(box, QStringLiteral("x"));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(services.events.last(), QStringLiteral("message:Ошибка:Неверный ввод!"));
    QCOMPARE(box->text(), initial);
}

void MainWindowTest::sliderKeysMoveTheReading_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("position");

    // The position grows to the right, D = 260 - position the other way; the
    // keys that point nowhere on the track, Up and the page keys, go as D goes.
    QTest::newRow("left") << QList<int>{Qt::Key_Left} << 259;
    QTest::newRow("left x5 stays white")
        << QList<int>{Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left} << 255;
    QTest::newRow("up raises D") << QList<int>{Qt::Key_Up} << 259;
    QTest::newRow("page up raises D by 5") << QList<int>{Qt::Key_PageUp} << 255;
    QTest::newRow("two pages and one back")
        << QList<int>{Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_Right} << 251;
    QTest::newRow("down and page down lower D")
        << QList<int>{Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_Down, Qt::Key_PageDown} << 256;
    QTest::newRow("home") << QList<int>{Qt::Key_Home} << 80;
    QTest::newRow("end") << QList<int>{Qt::Key_Home, Qt::Key_End} << 260;
    QTest::newRow("right at the end stays") << QList<int>{Qt::Key_Right} << 260;
    QTest::newRow("page down at the end stays") << QList<int>{Qt::Key_PageDown} << 260;
}

void MainWindowTest::sliderKeysMoveTheReading()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, position);
    QSlider* slider = window_->diaphragmSlider();
    slider->setFocus();
    for (const int key : keys)
        QTest::keyClick(slider, static_cast<Qt::Key>(key));
    QCOMPARE(slider->value(), position);
    QCOMPARE(window_->readingLabel()->text(), QString::number(260 - position));
    QCOMPARE(window_->referenceHalf()->fillColor(), grey(qMin(position, 255)));
    QCOMPARE(window_->sampleHalf()->fillColor(), QColor(Qt::white));
}

void MainWindowTest::sliderDragUpdatesContinuously()
{
    QSlider* slider = window_->diaphragmSlider();
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = Qt::Horizontal;
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->value();
    option.sliderValue = slider->value();
    const QRect handle = slider->style()->subControlRect(QStyle::CC_Slider, &option,
                                                         QStyle::SC_SliderHandle, slider);

    QStringList readings;
    connect(slider, &QSlider::valueChanged, this,
            [&] { readings << window_->readingLabel()->text(); });
    QTest::mousePress(slider, Qt::LeftButton, {}, handle.center());
    for (int step = 1; step <= 3; ++step)
        QTest::mouseMove(slider, handle.center() - QPoint(20 * step, 0));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, handle.center() - QPoint(60, 0));

    QVERIFY2(readings.size() >= 3, qPrintable(readings.join(' ')));
    QCOMPARE(window_->readingLabel()->text(), QString::number(260 - slider->value()));
    QVERIFY(slider->value() < 260);
    QCOMPARE(window_->referenceHalf()->fillColor(), grey(qMin(slider->value(), 255)));
}

void MainWindowTest::enterFromOtherControlsPressesEnterButton_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("slider") << "sl1";
    QTest::newRow("list") << "spis1";
}

void MainWindowTest::enterFromOtherControlsPressesEnterButton()
{
    QFETCH(QString, control);
    auto* widget = window_->findChild<QWidget*>(control);
    QVERIFY(widget);
    typeInto(window_->concentrationBox(), QStringLiteral("0,4"));
    widget->setFocus();
    QSignalSpy clicks(window_->enterButton(), &QPushButton::clicked);
    QTest::keyClick(widget, Qt::Key_Return);
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(window_->sampleHalf()->fillColor(), grey(188));
}

void MainWindowTest::enterOnAFocusedButtonPressesThatButton()
{
    QSignalSpy enterClicks(window_->enterButton(), &QPushButton::clicked);
    QSignalSpy addClicks(window_->addEntryButton(), &QPushButton::clicked);
    window_->addEntryButton()->setFocus();
    QTest::keyClick(window_->addEntryButton(), Qt::Key_Return);
    QTest::keyClick(window_->addEntryButton(), Qt::Key_Space);
    QCOMPARE(addClicks.size(), 2);
    QCOMPARE(enterClicks.size(), 0);
}

void MainWindowTest::accessKeyPressesEnterButton()
{
    typeInto(window_->concentrationBox(), QStringLiteral("0,4"));
    // An access key animates the press, so the click arrives from the event loop.
    QSignalSpy clicks(window_->enterButton(), &QPushButton::clicked);
    pressAltLetter(window_->concentrationBox(), QChar(0x0432)); // Alt+В
    QVERIFY(clicks.wait());
    QCOMPARE(window_->sampleHalf()->fillColor(), grey(188));
}

void MainWindowTest::escapeLeavesTheWindowOpen()
{
    for (QWidget* widget : {static_cast<QWidget*>(window_->concentrationBox()),
                            static_cast<QWidget*>(window_->diaphragmSlider()),
                            static_cast<QWidget*>(window_->journalList())}) {
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_Escape);
        QVERIFY(window_->isVisible());
    }
    QCOMPARE(window_->concentrationBox()->text(), QStringLiteral("0,5"));
}

void MainWindowTest::tabIntoTheBoxSelectsItsText_data()
{
    QTest::addColumn<bool>("typeAtOnce"); // before the window has handled any other event
    QTest::newRow("then a pause") << false;
    QTest::newRow("typed at once") << true;
}

void MainWindowTest::tabIntoTheBoxSelectsItsText()
{
    QFETCH(bool, typeAtOnce);
    window_->enterButton()->setFocus();
    QTest::keyClick(window_->enterButton(), Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), window_->concentrationBox());
    if (!typeAtOnce)
        QTRY_COMPARE(window_->concentrationBox()->selectedText(), QStringLiteral("0,5"));
    // Whatever is typed next takes the place of the whole text.
    QTest::keyClicks(window_->concentrationBox(), QStringLiteral("0,3"));
    QCOMPARE(window_->concentrationBox()->text(), QStringLiteral("0,3"));
}

// A way for the focus to leave the box and come back.
using FocusTrip = std::function<void(photometer::ui::MainWindow&)>;
Q_DECLARE_METATYPE(FocusTrip)

void MainWindowTest::focusBackInTheBoxSelectsItsText_data()
{
    using photometer::ui::MainWindow;
    QTest::addColumn<FocusTrip>("trip");
    QTest::addColumn<bool>("selected");
    const auto f10 = [](MainWindow& window) {
        QTest::sendKeyEvent(QTest::Click, window.windowHandle(), Qt::Key_F10, QString(),
                            Qt::NoModifier);
        QTRY_VERIFY(window.menuBar()->hasFocus());
    };
    QTest::newRow("menu bar by F10, Esc") << FocusTrip([f10](MainWindow& window) {
        f10(window);
        QTest::keyClick(window.menuBar(), Qt::Key_Escape);
    }) << true;
    QTest::newRow("task window from the menu bar") << FocusTrip([f10](MainWindow& window) {
        f10(window);
        QTest::keyClick(window.menuBar(), Qt::Key_Return);
    }) << true;
    QTest::newRow("task window by Alt+З") << FocusTrip([](MainWindow& window) {
        pressAltLetter(window.concentrationBox(), QChar(u'з'));
    }) << true;
    QTest::newRow("about window by F1") << FocusTrip([](MainWindow& window) {
        QTest::keyClick(window.concentrationBox(), Qt::Key_F1);
    }) << true;
    QTest::newRow("another window") << FocusTrip([](MainWindow& window) {
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }) << true;
    QTest::newRow("a click places the caret") << FocusTrip([](MainWindow& window) {
        window.enterButton()->setFocus();
        QTest::mouseClick(window.concentrationBox(), Qt::LeftButton, {},
                          window.concentrationBox()->rect().center());
    }) << false;
}

void MainWindowTest::focusBackInTheBoxSelectsItsText()
{
    QFETCH(FocusTrip, trip);
    QFETCH(bool, selected);
    typeInto(window_->concentrationBox(), QStringLiteral("0,4"));
    QVERIFY(!window_->concentrationBox()->hasSelectedText());
    // A window opened is in front, as the student sees it, before it is closed.
    services_->onModal = [this](QDialog& dialog) {
        dialog.activateWindow();
        // Qt's offscreen desktop never activates a window with nothing to focus.
        if (!QTest::qWaitForWindowActive(&dialog))
            uitest::forceActive(&dialog);
        QTRY_VERIFY(!window_->concentrationBox()->hasFocus());
    };
    trip(*window_);
    // As a desktop gives the window back its activation once a dialog has closed.
    if (!window_->isActiveWindow()) {
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_));
    }
    QTRY_COMPARE(QApplication::focusWidget(), window_->concentrationBox());
    if (!selected) {
        QCoreApplication::processEvents();
        QCOMPARE(window_->concentrationBox()->selectedText(), QString());
        return;
    }
    QTRY_COMPARE(window_->concentrationBox()->selectedText(), QStringLiteral("0,4"));
    // The next concentration takes the place of the last.
    QTest::keyClicks(window_->concentrationBox(), QStringLiteral("0,1"));
    QCOMPARE(window_->concentrationBox()->text(), QStringLiteral("0,1"));
}

void MainWindowTest::tabOrderFollowsTheControls()
{
    const QList<QWidget*> expected{window_->concentrationBox(), window_->enterButton(),
                                   window_->diaphragmSlider(),  window_->journalList(),
                                   window_->addEntryButton(),   window_->clearEntriesButton()};
    window_->concentrationBox()->setFocus();
    for (int i = 1; i <= expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), expected[i % expected.size()]);
    }
}

void MainWindowTest::enterButtonStaysTheDefault()
{
    // Enter presses "Ввести" unless another command button has the focus.
    QPushButton* enter = window_->enterButton();
    const QList<QPair<QWidget*, bool>> walk{
        {window_->enterButton(), true},         {window_->diaphragmSlider(), true},
        {window_->journalList(), true},         {window_->addEntryButton(), false},
        {window_->clearEntriesButton(), false}, {window_->concentrationBox(), true},
        {window_->enterButton(), true},         {window_->diaphragmSlider(), true},
    };
    for (const auto& [widget, enterIsDefault] : walk) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), widget);
        QCOMPARE(enter->isDefault(), enterIsDefault);
        if (auto* button = qobject_cast<QPushButton*>(widget))
            QVERIFY(button->isDefault());
    }
    QSignalSpy clicks(enter, &QPushButton::clicked);
    QTest::keyClick(window_->diaphragmSlider(), Qt::Key_Return);
    QCOMPARE(clicks.size(), 1);
}

void MainWindowTest::menusTakeTheMenuBarFont()
{
    const QFontInfo bar(window_->menuBar()->font());
    QMenu* help = window_->findChild<QMenu*>(QStringLiteral("help"));
    std::unique_ptr<QMenu> boxMenu(window_->concentrationBox()->createStandardContextMenu());
    for (QMenu* menu : {help, window_->journalMenu(), boxMenu.get()}) {
        menu->ensurePolished(); // as on showing
        const QFontInfo font(menu->font());
        QCOMPARE(font.family(), bar.family());
        QCOMPARE(font.pointSizeF(), bar.pointSizeF());
    }
}

void MainWindowTest::pasteThatWouldBeCutIsRefused_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<QString>("result");
    const int limit = QLineEdit().maxLength();
    const QString huge = QString(100000, QLatin1Char('0')) + QStringLiteral(",5");
    const QString fits = QString(limit - 2, QLatin1Char('0')) + QStringLiteral(",5");
    QTest::newRow("ordinary, over the text") << QStringLiteral("0,25") << true << "0,25";
    QTest::newRow("ordinary, at the caret") << QStringLiteral("25") << false << "0,525";
    QTest::newRow("as long as the box holds") << fits << true << fits;
    QTest::newRow("one character too long") << fits + QLatin1Char('1') << true << "0,5";
    QTest::newRow("fits only in place of the text") << fits << false << "0,5";
    QTest::newRow("100 000 characters") << huge << true << "0,5";
}

void MainWindowTest::pasteThatWouldBeCutIsRefused()
{
    QFETCH(QString, clipboard);
    QFETCH(bool, selectAll);
    QFETCH(QString, result);
    QLineEdit* box = window_->concentrationBox();
    QGuiApplication::clipboard()->setText(clipboard);
    const auto prepare = [&] {
        box->setText(QStringLiteral("0,5"));
        box->setFocus();
        if (selectAll)
            box->selectAll();
        else
            box->end(false);
    };

    prepare();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->text(), result);
    prepare();
    QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(box->text(), result);

    // The context menu's "Вставить" is offered only when the paste fits.
    prepare();
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(1, 1),
                              box->mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(box, &menuKey);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QAction* paste = photometer::ui::TextBox::pasteCommand(*menu);
    QVERIFY(paste);
    QCOMPARE(paste->isEnabled(), result != QLatin1String("0,5"));
    menu->close();
}

void MainWindowTest::framesAreClassicGroupBoxes_data()
{
    QTest::addColumn<QString>("frame");
    QTest::newRow("Фотометр:") << QStringLiteral("Рамка2");
    QTest::newRow("Результаты опытов:") << QStringLiteral("Рамка3");
}

void MainWindowTest::framesAreClassicGroupBoxes()
{
    QFETCH(QString, frame);
    auto* box = window_->findChild<QGroupBox*>(frame);
    QVERIFY(box);
    const QImage shot = box->grab().toImage();
    const QColor face = photometer::ui::buttonFaceColor();
    const int top = QFontMetrics(box->font()).height() / 2 - 1;
    const int captionEnd = 7 + QFontMetrics(box->font()).horizontalAdvance(box->title());
    const auto darkIn = [&](int x0, int x1, int y0, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (qGray(shot.pixel(x, y)) < 128)
                    return true;
        return false;
    };
    // The border's top line runs left and right of the caption, and the
    // caption's letters stand both above and below it.
    QVERIFY(shot.pixelColor(3, top) != face);
    QVERIFY(shot.pixelColor(captionEnd + 4, top) != face);
    QVERIFY(darkIn(7, captionEnd, 0, top - 1));
    QVERIFY(darkIn(7, captionEnd, top + 1, top + 4));
    QCOMPARE(shot.pixelColor(captionEnd, top), face); // the gap after the caption
    // Inside, the window's own colour.
    QCOMPARE(shot.pixelColor(4, top + 6), face);
    QCOMPARE(shot.pixelColor(4, shot.height() - 5), face);
}

void MainWindowTest::labelsAreOpaqueOnTheButtonFace()
{
    const QList<QLabel*> labels = window_->findChildren<QLabel*>();
    QVERIFY(labels.size() >= 6);
    for (QLabel* label : labels) {
        QVERIFY2(label->autoFillBackground(), qPrintable(label->objectName()));
        QCOMPARE(label->palette().color(label->backgroundRole()),
                 photometer::ui::buttonFaceColor());
    }
}

void MainWindowTest::cuvetteIsDrawnInBlackLines()
{
    QWidget* empty = window_->findChild<QWidget*>(QStringLiteral("Изображение2"));
    QWidget* filled = window_->findChild<QWidget*>(QStringLiteral("Изображение1"));
    QVERIFY(empty && filled);
    const QRect cuvette = empty->geometry().united(filled->geometry());
    const QImage shot = empty->parentWidget()->grab(cuvette).toImage();
    const QSet<QRgb> allowed{qRgb(0, 0, 0), photometer::ui::buttonFaceColor().rgb(),
                             qRgb(0, 204, 255), qRgb(50, 214, 255), qRgb(0, 164, 205)};
    QMap<QRgb, int> others;
    int black = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb pixel = shot.pixel(x, y) | 0xff000000;
            black += pixel == qRgb(0, 0, 0);
            if (!allowed.contains(pixel))
                ++others[pixel];
        }
    QVERIFY2(others.isEmpty(), qPrintable(QStringLiteral("%1 pixels of %2 other colours")
                                              .arg(std::accumulate(others.begin(), others.end(), 0))
                                              .arg(others.size())));
    // Every edge is there: the outlines, the front's top edges and the rear edge.
    QVERIFY2(black > 300, qPrintable(QString::number(black)));
    const int frontTop = qRound(31 * empty->height() / 121.0) + empty->y() - cuvette.y();
    int frontTopBlack = 0;
    for (int x = 2; x < empty->width() * 3 / 4; ++x)
        frontTopBlack += QColor(shot.pixel(x, frontTop)) == Qt::black ||
                         QColor(shot.pixel(x, frontTop - 1)) == Qt::black;
    QVERIFY2(frontTopBlack >= empty->width() * 3 / 4 - 3,
             qPrintable(QString::number(frontTopBlack)));
}

void MainWindowTest::centredTopLeftKeepsTheWindowOnScreen_data()
{
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QRect>("around");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("topLeft");
    const QRect desktop(0, 0, 1280, 1024);
    QTest::newRow("on the screen") << QSize(595, 325) << desktop << desktop << QPoint(342, 349);
    QTest::newRow("second screen") << QSize(595, 325) << QRect(1280, 24, 1920, 1056)
                                   << QRect(1280, 24, 1920, 1056) << QPoint(1942, 389);
    QTest::newRow("screen smaller than the window")
        << QSize(595, 325) << QRect(0, 0, 400, 300) << QRect(0, 0, 400, 300) << QPoint(0, 0);
    QTest::newRow("on the owner") << QSize(355, 239) << QRect(342, 349, 595, 325) << desktop
                                  << QPoint(462, 392);
    QTest::newRow("owner by the right edge")
        << QSize(355, 239) << QRect(1100, 349, 595, 325) << desktop << QPoint(925, 392);
    QTest::newRow("owner above the top")
        << QSize(355, 239) << QRect(100, -300, 595, 325) << desktop << QPoint(220, 0);
}

void MainWindowTest::centredTopLeftKeepsTheWindowOnScreen()
{
    QFETCH(QSize, frame);
    QFETCH(QRect, around);
    QFETCH(QRect, screen);
    QFETCH(QPoint, topLeft);
    QCOMPARE(photometer::ui::centredTopLeft(frame, around, screen), topLeft);
}

void MainWindowTest::keysReachTheMenuBarAndComeBack_data()
{
    QTest::addColumn<bool>("loneAlt");
    QTest::newRow("F10") << false;
    QTest::newRow("lone Alt") << true;
}

void MainWindowTest::keysReachTheMenuBarAndComeBack()
{
    QFETCH(bool, loneAlt);
    QMenuBar* bar = window_->menuBar();
    window_->diaphragmSlider()->setFocus();
    const auto pressF10 = [&] {
        if (loneAlt) {
            QTest::sendKeyEvent(QTest::Press, window_->windowHandle(), Qt::Key_Alt, QString(),
                                Qt::AltModifier);
            QTest::sendKeyEvent(QTest::Release, window_->windowHandle(), Qt::Key_Alt, QString(),
                                Qt::NoModifier);
        } else {
            QTest::sendKeyEvent(QTest::Click, window_->windowHandle(), Qt::Key_F10, QString(),
                                Qt::NoModifier);
        }
        QTRY_VERIFY(bar->hasFocus());
        // The first entry is highlighted, and seen to be.
        QCOMPARE(bar->activeAction(), window_->taskCommand());
        const QImage shot = bar->grab().toImage();
        const QRect entry = bar->actionGeometry(window_->taskCommand());
        const QColor highlight = bar->palette().color(QPalette::Highlight);
        int highlighted = 0;
        for (int y = entry.top(); y <= entry.bottom(); ++y)
            for (int x = entry.left(); x <= entry.right(); ++x)
                highlighted += shot.pixelColor(x, y) == highlight;
        QVERIFY2(highlighted > entry.width() * entry.height() / 3,
                 qPrintable(QString::number(highlighted)));
    };
    pressF10();
    QTest::keyClick(bar, Qt::Key_Escape);
    QTRY_COMPARE(QApplication::focusWidget(), window_->diaphragmSlider());
    QCOMPARE(bar->activeAction(), nullptr);

    // The keys reach the bar again (Qt's own keyboard mode was left), and Enter
    // runs the entry; once its window closes, the focus is where it was.
    QStringList opened;
    services_->onModal = [&](QDialog& dialog) { opened << dialog.windowTitle(); };
    pressF10();
    QTest::keyClick(bar, Qt::Key_Return);
    QCOMPARE(opened, QStringList{QStringLiteral("Задание")});
    QTRY_COMPARE(QApplication::focusWidget(), window_->diaphragmSlider());
}

void MainWindowTest::taskWindowGivesTheFocusBack()
{
    // A click on "Задание" gives the menu bar the focus, which it would keep,
    // with nothing highlighted, once the task window closes.
    QMenuBar* bar = window_->menuBar();
    window_->diaphragmSlider()->setFocus();
    QStringList opened;
    services_->onModal = [&](QDialog& dialog) { opened << dialog.windowTitle(); };
    bar->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(bar, Qt::LeftButton, {},
                      bar->actionGeometry(window_->taskCommand()).center());
    QCOMPARE(opened, QStringList{QStringLiteral("Задание")});
    QTRY_COMPARE(QApplication::focusWidget(), window_->diaphragmSlider());
}

void MainWindowTest::helpKeyOpensTheAboutWindow()
{
    QStringList opened;
    services_->onModal = [&](QDialog& dialog) { opened << dialog.windowTitle(); };
    QTest::keyClick(window_->concentrationBox(), Qt::Key_F1);
    QCOMPARE(opened, QStringList{QStringLiteral("О программе..")});
    // The menu shows no shortcut beside "О программе...".
    QVERIFY(window_->aboutCommand()->shortcut().isEmpty());
}

void MainWindowTest::bannersAreDrawn_data()
{
    QTest::addColumn<bool>("task");
    QTest::addColumn<QColor>("letters");
    QTest::newRow("Задание:") << true << QColor(51, 102, 153);
    QTest::newRow("Фотометрия") << false << QColor(255, 0, 255);
}

void MainWindowTest::bannersAreDrawn()
{
    QFETCH(bool, task);
    QFETCH(QColor, letters);
    QAction* command = task ? window_->taskCommand() : window_->aboutCommand();
    QVERIFY(fixture_->whileOpen<QDialog>(command, [&](QDialog& dialog) {
        auto* banner = dialog.findChild<QWidget*>(QStringLiteral("Изображение1"));
        QVERIFY(banner);
        // A picture that failed to load draws nothing at all.
        const QImage shot = banner->grab().toImage();
        int inLetterColour = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                inLetterColour += shot.pixelColor(x, y) == letters;
        QVERIFY2(inLetterColour > 50, qPrintable(QString::number(inLetterColour)));
    }));
}

void MainWindowTest::mainWindowTakesNoInputWhileADialogIsOpen_data()
{
    QTest::addColumn<bool>("task");
    QTest::newRow("Задание") << true;
    QTest::newRow("О программе...") << false;
}

void MainWindowTest::mainWindowTakesNoInputWhileADialogIsOpen()
{
    QFETCH(bool, task);
    // A real click on "Добавить", delivered as the desktop would.
    const auto clickAdd = [this] {
        QWidget* add = window_->addEntryButton();
        QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {},
                          add->mapTo(window_, add->rect().center()));
    };
    QAction* command = task ? window_->taskCommand() : window_->aboutCommand();
    QVERIFY(fixture_->whileOpen<QDialog>(command, [&](QDialog& dialog) {
        QCOMPARE(QApplication::activeModalWidget(), &dialog);
        clickAdd();
        QCOMPARE(window_->journal().rowCount(), 0);
    }));
    // Once it is closed, the same click goes through.
    clickAdd();
    QCOMPARE(window_->journal().rowCount(), 1);
}

void MainWindowTest::dialogsAreCentredOnTheMainWindow_data()
{
    QTest::addColumn<bool>("task");
    QTest::addColumn<bool>("byTheCorner");
    QTest::newRow("task") << true << false;
    QTest::newRow("about") << false << false;
    QTest::newRow("task, owner by the screen's corner") << true << true;
    QTest::newRow("about, owner by the screen's corner") << false << true;
}

void MainWindowTest::dialogsAreCentredOnTheMainWindow()
{
    QFETCH(bool, task);
    QFETCH(bool, byTheCorner);
    const QRect screen = window_->screen()->availableGeometry();
    if (byTheCorner)
        window_->move(screen.bottomRight() - QPoint(100, 100));
    else
        photometer::ui::centreWindow(*window_);
    // A window manager moves the owner a round trip later; a dialog opened
    // before then is centred on where the owner was.
    if (!byTheCorner)
        QTRY_VERIFY((window_->frameGeometry().center() - screen.center()).manhattanLength() <= 2);
    QAction* command = task ? window_->taskCommand() : window_->aboutCommand();
    QVERIFY(fixture_->whileOpen<QDialog>(command, [&](QDialog& dialog) {
        // Placed again once the window manager has put its frame round it.
        if (byTheCorner) {
            QTRY_VERIFY(screen.contains(dialog.frameGeometry()));
        } else {
            const auto offCentre = [&] {
                return dialog.frameGeometry().center() - window_->frameGeometry().center();
            };
            QTRY_VERIFY2(
                offCentre().manhattanLength() <= 1,
                qPrintable(QStringLiteral("%1, %2").arg(offCentre().x()).arg(offCentre().y())));
        }
    }));
}

QTEST_MAIN(MainWindowTest)
void MainWindowTest::focusIsSeenUnderEveryPalette_data()
{
    uitest::addPaletteRows();
}

void MainWindowTest::focusIsSeenUnderEveryPalette()
{
    QFETCH(QPalette, palette);
    const uitest::ApplicationPalette applied(palette);
    uitest::checkFocusRings(*window_, {{window_->concentrationBox(), QPalette::Base},
                                       {window_->enterButton(), QPalette::Button},
                                       {window_->diaphragmSlider(), QPalette::Window},
                                       {window_->journalList(), QPalette::Base},
                                       {window_->addEntryButton(), QPalette::Button},
                                       {window_->clearEntriesButton(), QPalette::Button}});
}

#include "mainwindow_test.moc"
