#include "mainwindow.h"

#include "aboutwindow.h"
#include "accessibility.h"
#include "art/cuvette.h"
#include "controls.h"
#include "defaultbutton.h"
#include "experimentjournal.h"
#include "focusstyle.h"
#include "graphwindow.h"
#include "journalview.h"
#include "lesson.h"
#include "lessonwork.h"
#include "numbertext.h"
#include "numberwords.h"
#include "photometer.h"
#include "platformservices.h"
#include "protocol.h"
#include "safesave.h"
#include "spokentext.h"
#include "studentdialog.h"
#include "taskwindow.h"
#include "teacherwindow.h"
#include "windowtoolkit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QSlider>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace photometer::ui {

namespace {

// Geometry in twips; children of a frame are placed relative to that frame.
namespace layout {
constexpr int clientWidth = 8895; // below the menu bar
constexpr int clientHeight = 4290;

constexpr TwipsRect inputFrame{120, 0, 6375, 1935};             // Рамка1
constexpr TwipsRect cuvetteEmpty{240, 350, 825, 585};           //   Изображение2
constexpr TwipsRect cuvetteFilled{240, 765, 825, 1005};         //   Изображение1
constexpr QPoint rearEdgeFrom{480, 360}, rearEdgeTo{480, 800};  //   Строка1
constexpr TwipsRect concentrationCaption{1440, 360, 4575, 255}; // Метка1
constexpr TwipsRect concentrationBox{2880, 840, 855, 405};      //   c
constexpr TwipsRect unitLabel{3840, 840, 375, 375};             //   Метка2
constexpr TwipsRect enterButton{4800, 1320, 1215, 375};         //   Комманда3

constexpr TwipsRect photometerFrame{120, 2040, 6375, 2055}; // Рамка2
constexpr TwipsRect sampleHalf{480, 360, 1575, 1455};       //   ok2
constexpr TwipsRect referenceHalf{2040, 360, 1575, 1455};   //   ok1
constexpr TwipsRect diaphragmCaption{4440, 600, 1095, 255}; //   Метка3
constexpr TwipsRect diaphragmSlider{3840, 840, 2295, 495};  //   sl1
constexpr TwipsRect readingCaption{3960, 1440, 375, 255};   //   Метка5
constexpr TwipsRect reading{4320, 1440, 495, 255};          //   m
constexpr TwipsRect unitsCaption{4800, 1440, 1215, 255};    //   Метка4

constexpr TwipsRect resultsFrame{6600, 0, 2175, 4095}; // Рамка3
constexpr TwipsRect journalList{120, 360, 1935, 2400}; //   spis1
constexpr TwipsRect addButton{480, 3000, 1215, 375};   //   Комманда1
constexpr TwipsRect clearButton{480, 3480, 1215, 375}; //   Комманда2
} // namespace layout

// A whole number after "от", "до", "из", in words: a voice reads digits in the nominative.
QString inGenitive(long long value)
{
    return QString::fromStdString(NumberWords::genitive(value));
}

// How bright a tint is, for a screen reader: "188 из двухсот пятидесяти пяти".
QString brightness(const GreyTint& tint)
{
    return QStringLiteral("%1 из %2").arg(tint.red).arg(inGenitive(255));
}

// Fills a half of the eyepiece field and tells a screen reader how bright it is.
void paintHalf(ShapeWidget& half, const GreyTint& tint)
{
    half.setFillColor(QColor(tint.red, tint.green, tint.blue));
    half.setAccessibleDescription(QStringLiteral("Яркость ") + brightness(tint));
}

// "начало шкалы" at D = 0, "конец шкалы" at D = 180, else nothing.
QString scaleEnd(int reading)
{
    if (reading == diaphragmReading(MAX_DIAPHRAGM_POSITION).reading)
        return QStringLiteral("начало шкалы");
    if (reading == diaphragmReading(MIN_DIAPHRAGM_POSITION).reading)
        return QStringLiteral("конец шкалы");
    return {};
}

// After each move of the diaphragm, which a screen reader follows with the
// reading D as the slider's value: which way D went, then how the reference
// half stands to the sample half, as the eye compares them: "меньше, светлее",
// "больше, поля сравнялись"; at an end, that it is the end.
QString movedTo(int reading, int before, const GreyTint& reference, const QColor& sample)
{
    QString said = reading > before ? QStringLiteral("больше, ") : QStringLiteral("меньше, ");
    if (reference.red == sample.red())
        said += QStringLiteral("поля сравнялись");
    else
        said += reference.red > sample.red() ? QStringLiteral("светлее") : QStringLiteral("темнее");
    if (const QString end = scaleEnd(reading); !end.isEmpty())
        said += QStringLiteral(", ") + end;
    return said;
}

// Shows the reading D, and says it with its meaning to a screen reader.
void showReading(QLabel& label, const QString& reading)
{
    label.setText(reading);
    label.setAccessibleName(QStringLiteral("Показание ") + reading);
}

// A button's access key is answered with an animated click that lands about
// 100 ms later, by then perhaps inside a modal window opened in between, which
// may be working on the journal: while one of the program's modal windows is
// open, the main window takes no command.
auto unlessModalOpen(MainWindow* window, void (MainWindow::*command)())
{
    return [window, command] {
        if (!QApplication::activeModalWidget())
            (window->*command)();
    };
}

} // namespace

MainWindow::MainWindow(PlatformServices& services, QWidget* parent)
    : QMainWindow(parent)
    , services_(services)
    , taskValues_([&services] { return services.timeOfDaySeed(); })
{
    installAccessibleControls();
    // Before any control takes its system colours.
    useDesktopHighContrast();
    installFocusStyle();
    returnFocusToOwners();
    setObjectName(QStringLiteral("Форма1"));
    setWindowTitle(QStringLiteral("Измерение концентрации  растворов фотометром"));
    setWindowIcon(programIcon());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(standardFont());

    auto* client = new QWidget(this);
    client->setFixedSize(toPixels(layout::clientWidth, layout::clientHeight));
    setBackground(*client, buttonFaceColor());
    setCentralWidget(client);

    buildInputFrame(client);
    buildPhotometerFrame(client);
    buildResultsFrame(client);
    buildMenu();
    buildJournalMenu();

    setTabOrder(concentrationBox_, enterButton_);
    setTabOrder(enterButton_, diaphragmSlider_);
    setTabOrder(diaphragmSlider_, journalList_);
    setTabOrder(journalList_, addEntryButton_);
    setTabOrder(addEntryButton_, clearEntriesButton_);
    concentrationBox_->setFocus();
    // As after Tab: what the student types at once replaces the text.
    concentrationBox_->selectAll();

    makeWindowDefault(*enterButton_);

    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void MainWindow::buildInputFrame(QWidget* client)
{
    auto* frame = place(new FrameBox(client), layout::inputFrame, "Рамка1");
    frame->setAccessibleName(QStringLiteral("Исследуемый раствор"));
    // Later siblings paint over earlier ones: the filled part lies behind the
    // empty glass, and the rear edge in front of both.
    place(new LineArtWidget(frame, art::cuvetteFilled()), layout::cuvetteFilled, "Изображение1")
        ->setAccessibleName(QStringLiteral("Кювета, раствор"));
    place(new LineArtWidget(frame, art::cuvetteEmpty()), layout::cuvetteEmpty, "Изображение2")
        ->setAccessibleName(QStringLiteral("Кювета, пустая часть"));
    (new LineWidget(frame, pointToPixels(layout::rearEdgeFrom.x(), layout::rearEdgeFrom.y()),
                    pointToPixels(layout::rearEdgeTo.x(), layout::rearEdgeTo.y()), Qt::black))
        ->setAccessibleName(QStringLiteral("Задняя грань кюветы"));

    auto* caption = placeLabel(frame, QStringLiteral("Концентрация исследуемого раствора:"),
                               layout::concentrationCaption, "Метка1");
    caption->setFont(toolkitFont(Typeface::SansSerif, 9.75, true));
    // A voice reads the colon out.
    caption->setAccessibleName(QStringLiteral("Концентрация исследуемого раствора"));

    // The untouched text must pass the first Enter under any regional separator.
    concentrationBox_ = place(new TextBox(QString::fromStdString(NumberText::formatDecimal(
                                              RESET_CONCENTRATION, services_.decimalSeparator())),
                                          frame),
                              layout::concentrationBox, "c");
    concentrationBox_->setAlignment(Qt::AlignCenter);
    concentrationBox_->setFont(toolkitFont(Typeface::Serif, 15.75, true));
    concentrationBox_->setAccessibleName(
        QStringLiteral("Концентрация, %1").arg(QString::fromUtf8(MOLAR_SPOKEN)));

    auto* unit = placeLabel(frame, QStringLiteral("М"), layout::unitLabel, "Метка2");
    unit->setFont(toolkitFont(Typeface::SansSerif, 18, true));
    // Words for the symbols, which a Russian voice would spell or read in English.
    // It labels the box: a screen reader says it as the box's name, once, and
    // not again with the frame.
    unit->setAccessibleName(concentrationBox_->accessibleName());
    unit->setBuddy(concentrationBox_);

    enterButton_ =
        place(new QPushButton(QStringLiteral("&Ввести"), frame), layout::enterButton, "Комманда3");
    connect(enterButton_, &QPushButton::clicked, this,
            unlessModalOpen(this, &MainWindow::enterConcentration));
}

void MainWindow::buildPhotometerFrame(QWidget* client)
{
    auto* frame =
        place(new FrameBox(client, QStringLiteral("Фотометр:")), layout::photometerFrame, "Рамка2");
    frame->setAccessibleName(QStringLiteral("Фотометр"));
    // The reference half comes second so that its left border covers the 15-twip overlap:
    // the two shapes read as one field split down the middle.
    sampleHalf_ = place(new ShapeWidget(frame), layout::sampleHalf, "ok2");
    referenceHalf_ = place(new ShapeWidget(frame), layout::referenceHalf, "ok1");
    sampleHalf_->setAccessibleName(QStringLiteral("Поле раствора"));
    referenceHalf_->setAccessibleName(QStringLiteral("Поле сравнения"));
    paintHalf(*sampleHalf_, greyTint(BASE_LEVEL));
    paintHalf(*referenceHalf_, greyTint(BASE_LEVEL));

    placeLabel(frame, QStringLiteral("Диафрагма:"), layout::diaphragmCaption, "Метка3")
        ->setAccessibleName(QStringLiteral("Диафрагма"));

    auto* diaphragm = place(new DiaphragmSlider(frame), layout::diaphragmSlider, "sl1");
    diaphragmSlider_ = diaphragm;
    diaphragmSlider_->setRange(MIN_DIAPHRAGM_POSITION, MAX_DIAPHRAGM_POSITION);
    diaphragmSlider_->setValue(MAX_DIAPHRAGM_POSITION);
    diaphragmSlider_->setSingleStep(1);
    diaphragmSlider_->setPageStep(5);
    diaphragmSlider_->setTickPosition(QSlider::TicksBelow);
    diaphragmSlider_->setTickInterval(1);
    // Said when the slider takes the focus; a screen reader says no description
    // there. Its value, said at each move, is the reading (DiaphragmSlider).
    diaphragmSlider_->setAccessibleName(
        QStringLiteral(
            "Диафрагма, показание от %1 до %2, уравнивает поле сравнения с полем раствора")
            .arg(inGenitive(diaphragmReading(MAX_DIAPHRAGM_POSITION).reading),
                 inGenitive(diaphragmReading(MIN_DIAPHRAGM_POSITION).reading)));
    connect(diaphragmSlider_, &QSlider::valueChanged, this, &MainWindow::moveDiaphragm);
    // The reader says nothing where the value stays.
    connect(diaphragm, &DiaphragmSlider::stoppedAtEnd, this, [this] {
        const int reading = diaphragmReading(diaphragmSlider_->value()).reading;
        QString end = scaleEnd(reading);
        end[0] = end[0].toUpper();
        announce(*this, QStringLiteral("%1, показание %2").arg(end).arg(reading));
    });

    auto* readingCaption =
        placeLabel(frame, QStringLiteral("D ="), layout::readingCaption, "Метка5");
    readingCaption->setFont(toolkitFont(Typeface::SansSerif, 8.25, true));
    readingCaption->setAccessibleName(QStringLiteral("Показание"));
    readingLabel_ = placeLabel(frame, QString(), layout::reading, "m", Qt::AlignHCenter);
    showReading(*readingLabel_, QStringLiteral("0"));
    placeLabel(frame, QStringLiteral("Условные ед."), layout::unitsCaption, "Метка4")
        ->setAccessibleName(QStringLiteral("условных единиц"));
}

void MainWindow::buildResultsFrame(QWidget* client)
{
    auto* frame = place(new FrameBox(client, QStringLiteral("Результаты опытов:")),
                        layout::resultsFrame, "Рамка3");
    frame->setAccessibleName(QStringLiteral("Результаты опытов"));
    journalList_ = place(new JournalView(frame), layout::journalList, "spis1");
    // Not the frame's caption again: a screen reader says both on the way in.
    journalList_->setAccessibleName(QStringLiteral("Записи опытов"));
    journal_ = new ExperimentJournal(this);
    journalList_->setModel(journal_);
    addEntryButton_ =
        place(new QPushButton(QStringLiteral("&Добавить"), frame), layout::addButton, "Комманда1");
    clearEntriesButton_ = place(new QPushButton(QStringLiteral("&Очистить"), frame),
                                layout::clearButton, "Комманда2");
    connect(addEntryButton_, &QPushButton::clicked, this,
            unlessModalOpen(this, &MainWindow::addEntry));
    connect(clearEntriesButton_, &QPushButton::clicked, this,
            unlessModalOpen(this, &MainWindow::clearEntries));
}

void MainWindow::buildMenu()
{
    menuBar()->setAccessibleName(QStringLiteral("Меню"));
    // Drop-down and context menus are windows of their own, so they would not
    // take the window's font.
    QApplication::setFont(menuBar()->font(), "QMenu");
    taskCommand_ = menuBar()->addAction(QStringLiteral("&Задание"));
    taskCommand_->setObjectName(QStringLiteral("задание"));
    QMenu* help = menuBar()->addMenu(QStringLiteral("?"));
    help->setObjectName(QStringLiteral("help"));
    help->setAccessibleName(QStringLiteral("Справка"));
    aboutCommand_ = help->addAction(QStringLiteral("О программе..."));
    aboutCommand_->setObjectName(QStringLiteral("опрогр"));
    // Shown as they are, said without the signs a voice would read out.
    sayMenuCommandAs(*help->menuAction(), help->accessibleName());
    sayMenuCommandAs(*aboutCommand_, spokenCaption(aboutCommand_->text()));
    // The help key, as on any desktop, shown nowhere so that the menu stays as it
    // is. With Orca 43 running, Enter in an open menu does not reach Qt's menus,
    // and "?" has no access key: this is the keyboard's way to the about window.
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, aboutCommand_,
            &QAction::trigger);
    // The teacher's window, shown nowhere: the student's windows stay as they are.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K), this),
            &QShortcut::activated, this, [this] {
                TeacherWindow teacher(services_, this);
                services_.runModal(teacher);
                returnFocus();
            });
    connect(taskCommand_, &QAction::triggered, this, unlessModalOpen(this, &MainWindow::openTask));
    connect(aboutCommand_, &QAction::triggered, this,
            unlessModalOpen(this, &MainWindow::openAbout));

    // F10 reaches the menu bar, as on other desktops; with a screen reader
    // running a lone Alt may not hold it. The arrows move along it, Enter runs
    // the entry, Esc goes back to the control the student came from.
    connect(new QShortcut(QKeySequence(Qt::Key_F10), this), &QShortcut::activated, this, [this] {
        // Qt's bar, as it lets go, gives the focus to where it last took it
        // from in its own keyboard mode, which an Alt long ago may have left.
        barReachedFrom_ = QApplication::focusWidget();
        menuBar()->setFocus(Qt::MenuBarFocusReason);
        menuBar()->setActiveAction(taskCommand_);
    });
    menuBar()->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && now->window() == this && now != menuBar())
            lastControl_ = now;
    });
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != menuBar() || event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    QAction* entry = menuBar()->activeAction();
    // Esc is the bar's own, so that it leaves its keyboard mode (or a lone Alt
    // would next turn the mode off); then the focus goes back, where a bar
    // reached by F10 would leave it on itself.
    if (key == Qt::Key_Escape) {
        QMetaObject::invokeMethod(this, &MainWindow::returnFocus, Qt::QueuedConnection);
        return false;
    }
    // An entry that is a command runs once the menu bar has let go, or the bar
    // would take the highlight back when the command's window closes.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && entry &&
        !entry->menu()) {
        menuBar()->setActiveAction(nullptr);
        returnFocus();
        entry->trigger();
        return true;
    }
    return false;
}

void MainWindow::returnFocus()
{
    // A window closed from the menu gives the focus back to the menu bar, where
    // nothing is highlighted and a screen reader says only the title.
    QWidget* focus = QApplication::focusWidget();
    if (const QPointer<QWidget> from = std::exchange(barReachedFrom_, nullptr);
        from && from != menuBar()) {
        if (focus != from)
            from->setFocus(Qt::OtherFocusReason);
        return;
    }
    if ((!focus || focus == menuBar()) && lastControl_)
        lastControl_->setFocus(Qt::OtherFocusReason);
}

void MainWindow::buildJournalMenu()
{
    journalMenu_ = new QMenu(this);
    journalMenu_->setAccessibleName(QStringLiteral("Действия с результатами"));
    // Disabled while the journal is empty: then neither the menu nor a shortcut runs them.
    const auto command = [this](const QString& caption, const QKeySequence& keys,
                                void (MainWindow::*handler)()) {
        auto* action = journalMenu_->addAction(caption);
        action->setShortcut(keys);
        action->setEnabled(false);
        connect(action, &QAction::triggered, this, unlessModalOpen(this, handler));
        return action;
    };
    copyCommand_ =
        command(QStringLiteral("&Копировать"), QKeySequence::Copy, &MainWindow::copyJournal);
    saveCommand_ = command(QStringLiteral("&Сохранить как..."), QKeySequence(Qt::CTRL | Qt::Key_S),
                           &MainWindow::saveJournal);
    printCommand_ =
        command(QStringLiteral("&Печать..."), QKeySequence::Print, &MainWindow::printJournal);
    graphCommand_ = command(QStringLiteral("&График..."), QKeySequence(Qt::CTRL | Qt::Key_G),
                            &MainWindow::openGraph);
    // Measured before any entry: the only command of the menu that is.
    controlCommand_ = command(QStringLiteral("Ко&нтрольный раствор"),
                              QKeySequence(Qt::CTRL | Qt::Key_K), &MainWindow::showControl);
    controlCommand_->setEnabled(true);
    // Copy belongs to the list, as in any list: the list runs it on Ctrl+C, and
    // its shortcut is only shown. Saving, printing and the graph belong to the window.
    copyCommand_->setShortcutContext(Qt::WidgetShortcut);
    journalList_->setCopyCommand(copyCommand_);
    addAction(saveCommand_);
    addAction(printCommand_);
    addAction(graphCommand_);
    addAction(controlCommand_);
    journalList_->setContextMenu(journalMenu_);
    for (QAction* action : journalMenu_->actions())
        sayMenuCommandAs(*action, spokenCaption(action->text()));

    // A disabled command's key does nothing at all: a student who cannot see the
    // greyed menu is told why no graph opens.
    auto* noGraph = new QShortcut(graphCommand_->shortcut(), this);
    connect(noGraph, &QShortcut::activated, this,
            [this] { announce(*this, QStringLiteral("График не открыт, записей нет")); });

    const auto journalChanged = [this, noGraph] {
        const bool any = !journal_->isEmpty();
        for (QAction* action : {copyCommand_, saveCommand_, printCommand_, graphCommand_})
            setCommandEnabled(*action, any);
        noGraph->setEnabled(!any);
        // A screen reader counts the entries of a list itself, but says nothing of an empty one.
        journalList_->setAccessibleDescription(any ? QString() : QStringLiteral("пусто"));
    };
    journalChanged();
    connect(journal_, &QAbstractItemModel::rowsInserted, this, journalChanged);
    connect(journal_, &QAbstractItemModel::modelReset, this, journalChanged);
}

void MainWindow::copyJournal()
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(
        JournalTable::clipboardText(journal_->entries(), services_.decimalSeparator())));
    const int count = journal_->rowCount();
    announce(
        *this,
        QStringLiteral("%1 %2 %3")
            .arg(QString::fromUtf8(
                NumberWords::countForm(count, "Скопирована", "Скопированы", "Скопировано")))
            .arg(count)
            .arg(QString::fromUtf8(NumberWords::countForm(count, "запись", "записи", "записей"))));
}

void MainWindow::saveJournal()
{
    const QString path = services_.chooseSaveFile(
        this, suggestedSavePath(protocolName(student_) + QStringLiteral(".csv"), saveFolder_),
        PlatformServices::SaveKind::Table);
    if (path.isEmpty())
        return;
    saveFolder_ = QFileInfo(path).absolutePath();
    const Message failure = saveFile(
        path, JournalTable::csvText(journal_->entries(), services_.decimalSeparator(),
                                    lessonHeading(student_, journal_->entries(), graphWork_)));
    if (!failure.isEmpty()) {
        services_.showCriticalMessage(this, errorTitle(), failure.shown, failure.spoken);
        return;
    }
    announceWhenBack(*this, spokenSavedTo(QStringLiteral("Сохранено"), path));
}

void MainWindow::printJournal()
{
    StudentDialog ask(student_, this);
    services_.runModal(ask);
    if (ask.result() != QDialog::Accepted || !takeStudent(ask.student()))
        return;
    const PlatformServices::PrinterChoice choice =
        services_.choosePrinter(this, protocolDocument(student_));
    if (const QString fault = printModuleFault(choice.outcome); !fault.isEmpty())
        services_.showCriticalMessage(this, errorTitle(), fault);
    if (!choice.printer)
        return;
    Printer& printer = *choice.printer;
    const Message failure = printProtocol({journal_->entries(), services_.currentDateTime(),
                                           services_.decimalSeparator(), &graphWork_, student_},
                                          printer, this, services_);
    if (!failure.isEmpty()) {
        services_.showCriticalMessage(this, errorTitle(), failure.shown, failure.spoken);
        return;
    }
    if (!printer.pdfFileName().isEmpty())
        announceWhenBack(*this,
                         spokenSavedTo(QStringLiteral("Протокол сохранён"), printer.pdfFileName()));
    else
        announceWhenBack(*this, QStringLiteral("Протокол отправлен на печать, принтер %1")
                                    .arg(spokenName(printer.printerName())));
}

void MainWindow::enterConcentration()
{
    // Whatever the box holds now, it is what the student typed.
    controlShown_ = false;
    const char separator = services_.decimalSeparator();
    const ConcentrationOutcome outcome =
        acceptConcentration(concentrationBox_->text().toStdString(), separator);
    if (outcome.beep)
        services_.beep();
    if (outcome.kind == ConcentrationKind::Invalid) {
        // An exclamation mark on screen, a full stop by ear.
        const Message invalid = plainly(QStringLiteral("Неверный ввод")) +
                                Message{QStringLiteral("!"), QStringLiteral(".")};
        services_.showCriticalMessage(this, errorTitle(), invalid.shown, invalid.spoken);
        concentrationBox_->setText(QString::fromStdString(outcome.replacementText));
        // The student retypes at once.
        concentrationBox_->setFocus();
        concentrationBox_->selectAll();
        return;
    }
    QString said = QStringLiteral("Поле раствора, яркость ") + brightness(*outcome.sampleTint);
    if (!outcome.replacementText.empty()) {
        concentrationBox_->setText(QString::fromStdString(outcome.replacementText));
        // The beep is the only other cue that the text was replaced.
        said = QStringLiteral("Исправлено на %1. ")
                   .arg(spokenNumber(concentrationBox_->text(), separator)) +
               said;
    }
    paintHalf(*sampleHalf_, *outcome.sampleTint);
    announce(*this, said);
    sayIfTooFewColours();
}

void MainWindow::sayIfTooFewColours()
{
    // At 16 bits a pixel, neighbouring greys come out as one: the two halves
    // look alike over several readings (69 to 72 for 0,4).
    const int depth = services_.screenDepth(*this);
    if (fewColoursSaid_ || depth >= 24)
        return;
    fewColoursSaid_ = true;
    // Brackets and a colon on screen, commas by ear.
    const Message pause{QStringLiteral(" ("), QStringLiteral(", ")};
    const Message message =
        plainly(QStringLiteral("Экран показывает слишком мало цветов")) + pause +
        plainly(QStringLiteral("%1 бит на точку").arg(depth)) +
        Message{QStringLiteral("): "), QStringLiteral(", ")} +
        plainly(QStringLiteral("близкие оттенки серого на нём не различить, и поля выглядят "
                               "одинаково при нескольких показаниях подряд. Для точного "
                               "уравнивания нужен экран с ")) +
        Message{QStringLiteral("24-битным"), QStringLiteral("двадцатичетырёхбитным")} +
        plainly(QStringLiteral(" цветом."));
    services_.showCriticalMessage(this, errorTitle(), message.shown, message.spoken);
}

void MainWindow::moveDiaphragm(int position)
{
    const DiaphragmOutcome outcome = diaphragmReading(position);
    const int before = readingLabel_->text().toInt();
    showReading(*readingLabel_, QString::fromStdString(outcome.readingText));
    paintHalf(*referenceHalf_, outcome.referenceTint);
    announce(*this,
             movedTo(outcome.reading, before, outcome.referenceTint, sampleHalf_->fillColor()));
}

void MainWindow::openTask()
{
    TaskWindow task(taskValues_, this);
    graphWork_.taskDraws.push_back(task.taskValue());
    services_.runModal(task);
    returnFocus();
}

void MainWindow::openGraph()
{
    graphWork_.controlMeasured(student_.inLesson() ? lastControlReading(journal_->entries())
                                                   : std::nullopt);
    {
        GraphWindow graph(journal_->entries(), services_, saveFolder_, graphWork_, this);
        services_.runModal(graph);
    }
    // After the events the closing brought: on an old machine the two at once
    // would hold the window up.
    QTimer::singleShot(0, this, &giveBackFreedMemory);
}

void MainWindow::openAbout()
{
    AboutWindow about(services_, this);
    services_.runModal(about);
    returnFocus();
}

void MainWindow::addEntry()
{
    // The text alone does not make the control's entry: a student may type it.
    const bool control =
        controlShown_ && concentrationBox_->text() == QString::fromUtf8(Lesson::CONTROL_TEXT);
    journal_->addEntry(concentrationBox_->text(), readingLabel_->text(), control);
    announce(*this, QStringLiteral("Записано, ") + journal_->spokenLine(journal_->rowCount() - 1));
}

void MainWindow::showControl()
{
    const auto complete = [](const StudentName& student) {
        return student.inLesson() && !student.group.isEmpty() &&
               Lesson::isVariantCode(student.variant.toStdString());
    };
    if (controlShown_ || !complete(student_)) {
        StudentDialog ask(student_, services_, this);
        services_.runModal(ask);
        if (ask.result() != QDialog::Accepted)
            return;
        // Half a lesson changes nothing: the control shown, if any, stays the one recorded.
        if (!complete(ask.student())) {
            services_.showCriticalMessage(
                this, errorTitle(),
                QStringLiteral("Для контрольного раствора нужны фамилия и имя, группа или класс "
                               "и код урока с доски."));
            return;
        }
        if (!takeStudent(ask.student()))
            return;
    }
    const QString variant = student_.variant;
    const GreyTint tint = greyTint(
        static_cast<int>(sampleLevel(Lesson::controlConcentration(variant.toStdString()))));
    // Its concentration is what the student finds: no figure of it is shown
    // or said, not even the brightness, from which it follows.
    sampleHalf_->setFillColor(QColor(tint.red, tint.green, tint.blue));
    sampleHalf_->setAccessibleDescription(QStringLiteral("Контрольный раствор"));
    concentrationBox_->setText(QString::fromUtf8(Lesson::CONTROL_TEXT));
    // The word is wider than the box: seen from its start.
    concentrationBox_->setCursorPosition(0);
    controlShown_ = true;
    announce(*this,
             QStringLiteral("Поле раствора, контрольный раствор, вариант %1")
                 .arg(QString::fromStdString(Lesson::spokenVariantCode(variant.toStdString()))));
    // On to matching the field.
    diaphragmSlider_->setFocus(Qt::OtherFocusReason);
    sayIfTooFewColours();
}

bool MainWindow::takeStudent(const StudentName& asked)
{
    const bool controlWork =
        std::any_of(journal_->entries().begin(), journal_->entries().end(),
                    [](const JournalEntry& entry) { return entry.control; }) ||
        std::any_of(graphWork_.attempts.begin(), graphWork_.attempts.end(),
                    [](const GraphWork::Attempt& attempt) { return attempt.control; });
    // Another name, or another variant, would carry this one's reading and
    // answers as its own.
    if (controlWork && !(asked.sameStudent(student_) && asked.variant == student_.variant)) {
        const QString variant = student_.variant;
        services_.showCriticalMessage(
            this, errorTitle(),
            QStringLiteral("Контрольный раствор уже измерен для варианта %1. Фамилия и имя, "
                           "группа, код урока и вариант в этой работе не меняются: чтобы начать "
                           "заново, закройте программу.")
                .arg(variant),
            QStringLiteral("Контрольный раствор уже измерен для варианта %1. Фамилия и имя, "
                           "группа, код урока и вариант в этой работе не меняются. Чтобы начать "
                           "заново, закройте программу.")
                .arg(QString::fromStdString(Lesson::spokenVariantCode(variant.toStdString()))));
        return false;
    }
    student_ = asked;
    return true;
}

void MainWindow::clearEntries()
{
    journal_->clearEntries();
    graphWork_.journalCleared();
    announce(*this, QStringLiteral("Результаты очищены"));
}

} // namespace photometer::ui
