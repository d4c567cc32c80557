#include "platformservices.h"

#include "accessibility.h"
#include "graphsound.h"
#include "moduleloader.h"
#include "printdialogspeech.h"
#include "safesave.h"
#include "soundplayer.h"
#include "spokentext.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QScreen>
#include <QSettings>
#include <QStringList>

#include <chrono>
#include <initializer_list>
#include <thread>
#include <utility>

namespace photometer::ui {

namespace {

std::int64_t steadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Qt's save dialog, taking the name as meant: without control characters, and
// asking before a save writes over an earlier file or through a symbolic link
// by the file that is written, which Qt's own question does not name.
class SaveDialog final : public QFileDialog {
    Q_OBJECT
public:
    using QFileDialog::QFileDialog;

    QString chosenPath() const
    {
        const QStringList files = selectedFiles();
        return files.isEmpty() ? QString() : withoutControlCharacters(files.constFirst());
    }

    void accept() override
    {
        const QString path = chosenPath();
        const Message question = QFileInfo(path).isDir() ? Message() : replaceQuestion(path);
        if (!question.isEmpty()) {
            QMessageBox ask(QMessageBox::Question, windowTitle(), question.shown,
                            QMessageBox::Yes | QMessageBox::No, this);
            ask.setDefaultButton(QMessageBox::No);
            sayLabelAs(ask, question.shown, question.spoken);
            if (ask.exec() != QMessageBox::Yes)
                return;
        }
        QFileDialog::accept();
    }
};

} // namespace

DesktopServices::DesktopServices()
    : startNanoseconds_(steadyNanoseconds())
{
    // Qt's file dialog keeps the folders visited in a settings file of its own;
    // on a classroom account that tells the next student where the last one
    // saved. The program keeps no settings: Qt's are sent where no file can be
    // made, for any user, root included.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
}

DesktopServices::DesktopServices(QStringList printModulePaths)
    : DesktopServices()
{
    printModulePaths_ = std::move(printModulePaths);
}

DesktopServices::~DesktopServices() = default;

void DesktopServices::showCriticalMessage(QWidget* parent, const QString& title,
                                          const QString& text, const QString& spoken)
{
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
    if (!spoken.isEmpty())
        sayLabelAs(box, text, spoken);
    box.exec();
}

void DesktopServices::beep()
{
    QApplication::beep();
}

char DesktopServices::decimalSeparator() const
{
    const QString point = QLocale::system().decimalPoint();
    // Regional separators outside ASCII are rare; the point is the safe reading then.
    if (point.size() == 1 && point.at(0).unicode() < 0x80)
        return static_cast<char>(point.at(0).unicode());
    return '.';
}

void DesktopServices::runModal(QDialog& dialog)
{
    dialog.exec();
}

double DesktopServices::clockSeconds()
{
    return static_cast<double>(steadyNanoseconds() - startNanoseconds_) * 1e-9;
}

void DesktopServices::pause(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

std::uint64_t DesktopServices::timeOfDaySeed()
{
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

std::uint64_t DesktopServices::unguessableSeed()
{
    return QRandomGenerator::system()->generate64();
}

QDateTime DesktopServices::currentDateTime()
{
    return QDateTime::currentDateTime();
}

namespace {

// What the save dialog's title says is saved.
QString saveTitle(PlatformServices::SaveKind kind)
{
    switch (kind) {
    case PlatformServices::SaveKind::Table:
        return QStringLiteral("Сохранить результаты");
    case PlatformServices::SaveKind::Picture:
        return QStringLiteral("Сохранить график");
    case PlatformServices::SaveKind::Key:
        return QStringLiteral("Сохранить ключ");
    case PlatformServices::SaveKind::Summary:
        return QStringLiteral("Сохранить сводку");
    }
    return {};
}

} // namespace

QString DesktopServices::chooseSaveFile(QWidget* parent, const QString& suggested, SaveKind kind)
{
    const QFileInfo start(suggested);
    const bool picture = kind == SaveKind::Picture;
    // Until it shows. Qt's dialog selects the name as it gives the box the
    // focus, before it is the active window, and Orca, lagging, read that
    // change as one made with the focus there: it said the name, and again
    // with the window. Selected before, unheard, it is read with the focus alone.
    ReadersNotTold untilShown;
    SaveDialog dialog(parent, saveTitle(kind), start.absolutePath());
    const QStringList filters = picture ? QStringList{QStringLiteral("Рисунок SVG (*.svg)"),
                                                      QStringLiteral("Рисунок PNG (*.png)")}
                                        : QStringList{QStringLiteral("Таблица CSV (*.csv)")};
    dialog.setNameFilters(filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Qt's own dialog everywhere: a desktop's dialog (GTK's) keeps a history of
    // the files chosen, which the program must not leave behind.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // A name typed without an extension gets the chosen type's, as in other
    // desktop programs.
    const auto suffixOf = [](const QString& filter) {
        return filter.section(QStringLiteral("(*."), 1).chopped(1);
    };
    dialog.setDefaultSuffix(suffixOf(filters.constFirst()));
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog, suffixOf](const QString& filter) { dialog.setDefaultSuffix(suffixOf(filter)); });
    for (const QString& filter : filters) {
        if (filter.endsWith(QStringLiteral("*.%1)").arg(start.suffix())))
            dialog.selectNameFilter(filter);
    }
    dialog.selectFile(start.fileName());
    for (auto* box : dialog.findChildren<QLineEdit*>()) {
        if (box->text() == start.fileName())
            box->selectAll();
    }
    sayCaptionsWithoutColons(dialog);
    untilShown.end();
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.chosenPath();
}

PlatformServices::PrinterChoice DesktopServices::choosePrinter(QWidget* parent,
                                                               const PrintDocument& document)
{
    using Outcome = PrinterChoice::Outcome;
    if (!printModuleTried_) {
        printModuleTried_ = true;
        const LoadedModule loaded = loadProgramModule(printModulePaths_.value_or(
            printModulePaths(QCoreApplication::applicationDirPath())));
        printModule_ = qobject_cast<PrintModule*>(loaded.instance);
        if (!printModule_ && loaded.found)
            printModuleFault_ = Outcome::BrokenModule;
    }
    if (!printModule_)
        return {printModuleFault_, nullptr};
    std::unique_ptr<Printer> printer =
        printModule_->choosePrinter(parent, document, sayPrintDialogPlainly);
    const Outcome outcome = printer ? Outcome::Chosen : Outcome::Cancelled;
    return {outcome, std::move(printer)};
}

QStringList DesktopServices::chooseOpenFiles(QWidget* parent, OpenKind kind)
{
    const bool names = kind == OpenKind::NameList;
    QFileDialog dialog(parent,
                       names ? QStringLiteral("Открыть список учеников")
                             : QStringLiteral("Открыть результаты учеников"),
                       suggestedSavePath(QString()));
    // Qt's own dialog, as for a save: no desktop's history of the files chosen.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    switch (kind) {
    case OpenKind::NameList:
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilters({QStringLiteral("Текст (*.txt)"), QStringLiteral("Все файлы (*)")});
        break;
    case OpenKind::Results:
        dialog.setFileMode(QFileDialog::ExistingFiles);
        dialog.setNameFilters(
            {QStringLiteral("Таблица CSV (*.csv)"), QStringLiteral("Все файлы (*)")});
        break;
    case OpenKind::ResultsFolder:
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

PlatformServices::SoundOutcome DesktopServices::playSound(const SoundClip& clip)
{
    if (!sound_)
        sound_ = std::make_unique<SoundPlayer>(
            soundModulePaths(QCoreApplication::applicationDirPath()));
    return sound_->play(clip.samples.data(), clip.samples.size(), clip.sampleRate);
}

int DesktopServices::screenDepth(const QWidget& window) const
{
    const QScreen* screen = window.screen();
    return screen ? screen->depth() : 24;
}

void DesktopServices::stopSound()
{
    if (sound_)
        sound_->stop();
}

} // namespace photometer::ui

#include "platformservices.moc"
