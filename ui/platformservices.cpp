#include "platformservices.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QSettings>

#include <chrono>
#include <initializer_list>
#include <thread>

namespace photometer::ui {

namespace {

std::int64_t steadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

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

void DesktopServices::showCriticalMessage(QWidget* parent, const QString& title,
                                          const QString& text)
{
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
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

QDateTime DesktopServices::currentDateTime()
{
    return QDateTime::currentDateTime();
}

QString DesktopServices::chooseSaveFile(QWidget* parent, const QString& suggested)
{
    const QFileInfo start(suggested);
    QFileDialog dialog(parent, QStringLiteral("Сохранить результаты"), start.absolutePath(),
                       QStringLiteral("Таблица CSV (*.csv)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Qt's own dialog everywhere: a desktop's dialog (GTK's) keeps a history of
    // the files chosen, which the program must not leave behind.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // A name typed without an extension gets ".csv", as in other desktop programs.
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.selectFile(start.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

bool DesktopServices::choosePrinter(QWidget* parent, QPrinter& printer)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Печать результатов"));
    return dialog.exec() == QDialog::Accepted;
}

} // namespace photometer::ui
