#include "mainwindow.h"
#include "moduleloader.h"
#include "platformservices.h"
#include "protocol.h"
#include "studentdialog.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPagedPaintDevice>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using photometer::ui::DesktopServices;
using Outcome = photometer::ui::PlatformServices::PrinterChoice::Outcome;

namespace {

QString printModuleName()
{
    return QFileInfo(QStringLiteral(PHOTOMETER_PRINT_MODULE_PATH)).fileName();
}

// What this process has mapped, by file.
QString mapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(maps.readAll()) : QString();
}

Outcome chooseWith(const QStringList& modulePaths)
{
    DesktopServices desktop(modulePaths);
    QWidget window;
    return desktop.choosePrinter(&window, photometer::ui::protocolDocument()).outcome;
}

} // namespace


// The print module as the program loads it: not at start, at the first print.
class PrintModuleTest : public QObject {
    Q_OBJECT
private slots:
    void printSupportComesWithTheFirstPrint();
    void dialogLeavesThePrinterAsChosen();
    void moduleIsLookedForWhereTheProgramBelongs();
    void missingModuleIsAnOutcome();
    void damagedModuleIsAnOutcome_data();
    void damagedModuleIsAnOutcome();
};

void PrintModuleTest::printSupportComesWithTheFirstPrint()
{
#ifndef Q_OS_LINUX
    QSKIP("reads /proc");
#endif
    DesktopServices desktop({QStringLiteral(PHOTOMETER_PRINT_MODULE_PATH)});
    photometer::ui::MainWindow window(desktop);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(window.addEntryButton(), Qt::LeftButton);
    QVERIFY2(!mapped().contains(QStringLiteral("PrintSupport")), qPrintable(mapped()));
    QVERIFY(!mapped().contains(printModuleName()));

    // The student names themself, then leaves the print dialog; a message box
    // would say the module did not load.
    QStringList opened;
    QTimer student;
    connect(&student, &QTimer::timeout, this, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        opened << QString::fromUtf8(dialog->metaObject()->className());
        if (auto* ask = qobject_cast<photometer::ui::StudentDialog*>(dialog))
            ask->accept();
        else
            dialog->reject();
    });
    student.start(10);
    window.printCommand()->trigger();
    student.stop();
    QCOMPARE(opened, (QStringList{QStringLiteral("photometer::ui::StudentDialog"),
                                  QStringLiteral("QPrintDialog")}));
    QVERIFY(mapped().contains(QStringLiteral("libQt6PrintSupport")));
    QVERIFY(mapped().contains(printModuleName()));
}

void PrintModuleTest::dialogLeavesThePrinterAsChosen()
{
    DesktopServices desktop({QStringLiteral(PHOTOMETER_PRINT_MODULE_PATH)});
    QWidget window;
    // With no printer on the machine the dialog prints into a file, whose box
    // offers the home folder: the student names the file there, then prints.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("протокол.pdf"));
    bool named = false;
    QString title;
    QTimer student;
    connect(&student, &QTimer::timeout, this, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        title = dialog->windowTitle();
        for (auto* box : dialog->findChildren<QLineEdit*>()) {
            if (box->isVisible() && box->text().startsWith(QDir::homePath())) {
                box->setText(file);
                named = true;
            }
        }
        dialog->accept();
    });
    student.start(10);
    photometer::ui::PrintDocument document =
        photometer::ui::protocolDocument({QStringLiteral("Иванова Мария"), QStringLiteral("101")});
    QCOMPARE(document.dialogTitle, QStringLiteral("Печать результатов"));
    // The dialog says what is printed, as the window asks.
    document.dialogTitle = QStringLiteral("Печать ключа");
    const auto choice = desktop.choosePrinter(&window, document);
    student.stop();
    QCOMPARE(choice.outcome, Outcome::Chosen);
    QCOMPARE(title, document.dialogTitle);
    QVERIFY(choice.printer);
    photometer::ui::Printer& printer = *choice.printer;
    QCOMPARE(printer.documentName(), document.name);
    QVERIFY(printer.pageLayout().isEquivalentTo(document.layout));
    QVERIFY(printer.device().pageLayout().isEquivalentTo(document.layout));
    QCOMPARE(printer.fromPage(), 0);
    QCOMPARE(printer.toPage(), 0);
    QVERIFY(printer.resolution() >= 300);
    if (!named)
        QSKIP("the dialog chose this machine's printer, not a file");
    QCOMPARE(printer.pdfFileName(), file);
}

void PrintModuleTest::moduleIsLookedForWhereTheProgramBelongs()
{
    const QString buildFolder = QFileInfo(QStringLiteral(PHOTOMETER_EXECUTABLE)).absolutePath();
    QCOMPARE(photometer::ui::printModulePaths(buildFolder),
             QStringList{QDir(buildFolder).filePath(printModuleName())});
    // Not beside a copy elsewhere, such as this test.
    QCOMPARE(photometer::ui::printModulePaths(QCoreApplication::applicationDirPath()),
             QStringList{});
    const QString installed = QStringLiteral(PHOTOMETER_INSTALL_BINDIR);
    if (!QFileInfo(installed).isDir())
        QSKIP("the install folder of the program is not on this machine");
    QCOMPARE(photometer::ui::printModulePaths(installed),
             QStringList{QStringLiteral(PHOTOMETER_INSTALL_LIBDIR "/photometer/") +
                         printModuleName()});
}

void PrintModuleTest::missingModuleIsAnOutcome()
{
    // Neither beside this test nor where an installed program keeps it: said
    // before any dialog, and again at the next print.
    DesktopServices desktop;
    QWidget window;
    for (int print = 0; print < 2; ++print) {
        const auto choice = desktop.choosePrinter(&window, photometer::ui::protocolDocument());
        QCOMPARE(choice.outcome, Outcome::NoModule);
        QVERIFY(!choice.printer);
    }
    QCOMPARE(chooseWith({QDir::temp().filePath(QStringLiteral("missing/") + printModuleName())}),
             Outcome::NoModule);
}

void PrintModuleTest::damagedModuleIsAnOutcome_data()
{
    QTest::addColumn<QString>("copied");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("not a library") << QString() << QByteArray("#!/bin/sh\nrm -rf ~\n");
    // A module of the program's, and not the print module.
    QTest::newRow("the sound module") << QStringLiteral(PHOTOMETER_SOUND_MODULE_PATH)
                                      << QByteArray();
}

void PrintModuleTest::damagedModuleIsAnOutcome()
{
    QFETCH(QString, copied);
    QFETCH(QByteArray, bytes);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(printModuleName());
    if (!copied.isEmpty()) {
        QVERIFY(QFile::copy(copied, path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    QCOMPARE(chooseWith({folder.filePath(QStringLiteral("missing/") + printModuleName()), path}),
             Outcome::BrokenModule);
}

QTEST_MAIN(PrintModuleTest)
#include "printmodule_test.moc"
