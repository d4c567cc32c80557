// The longest the main window goes without handling an event while it prints
// the protocol to a PDF file, saves the journal and opens the graph window, at
// each journal size given (default 1 000 and 100 000 entries): a timer of
// 10 ms records how late each of its ticks comes. Also the resident memory
// before the graph window opens and after it closes, and after malloc_trim.
// Run it on a quarter of a core with bench/quarter-core.sh.
#include "mainwindow.h"
#include "quietservices.h"

#include <QAction>
#include <QLineEdit>
#include <QSlider>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

const QString pdfPath = QDir::temp().filePath(QStringLiteral("photometer-gaps.pdf"));
const QString csvPath = QDir::temp().filePath(QStringLiteral("photometer-gaps.csv"));

// The desktop as the program meets it, with every dialog answered at once.
class AnsweringServices final : public QuietServices {
public:
    AnsweringServices() { clock_.start(); }
    double clockSeconds() override { return double(clock_.nsecsElapsed()) * 1e-9; }
    void runModal(QDialog& dialog) override
    {
        QTimer::singleShot(0, &dialog, &QDialog::accept);
        dialog.exec();
    }
    QString chooseSaveFile(QWidget*, const QString&, SaveKind) override { return csvPath; }
    PrinterChoice choosePrinter(QWidget*, const photometer::ui::PrintDocument& document) override
    {
        return {PrinterChoice::Outcome::Chosen, std::make_unique<PdfFileChoice>(document, pdfPath)};
    }

private:
    QElapsedTimer clock_;
};

long residentKiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// Triggers command once the window is idle, and returns the longest interval
// between the ticks of a 10 ms timer around it, and how long it took, in ms.
std::pair<double, double> longestGap(QAction& command)
{
    QElapsedTimer clock;
    clock.start();
    double last = 0.0;
    double longest = 0.0;
    double took = 0.0;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const double now = double(clock.nsecsElapsed()) * 1e-6;
        longest = std::max(longest, now - last);
        last = now;
    });
    QEventLoop loop;
    QTimer::singleShot(100, [&] {
        const double start = double(clock.nsecsElapsed()) * 1e-6;
        command.trigger();
        took = double(clock.nsecsElapsed()) * 1e-6 - start;
        QTimer::singleShot(100, &loop, &QEventLoop::quit);
    });
    last = double(clock.nsecsElapsed()) * 1e-6;
    ticks.start(10);
    loop.exec();
    return {longest, took};
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {1000, 100000};
    std::printf("longest interval between ticks of a 10 ms timer, ms (the action's own time)\n");
    for (const int size : sizes) {
        AnsweringServices services;
        photometer::ui::MainWindow window(services);
        window.show();
        for (int i = 0; i < size; ++i) {
            // Five concentrations with a little scatter, as a class records them.
            const int step = i % 5 + 1;
            window.concentrationBox()->setText(QStringLiteral("0,%1").arg(step));
            window.diaphragmSlider()->setValue(36 * step + i % 3 - 1);
            window.addEntry();
        }
        QApplication::processEvents();
        QFile::remove(pdfPath);
        const auto [printGap, printTook] = longestGap(*window.printCommand());
        QFile::remove(csvPath);
        const auto [saveGap, saveTook] = longestGap(*window.saveCommand());
        QApplication::processEvents();
        const long before = residentKiB();
        const auto [graphGap, graphTook] = longestGap(*window.graphCommand());
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const long after = residentKiB();
        malloc_trim(0);
        const long trimmed = residentKiB();
        std::printf("%7d entries: print %6.1f (%7.1f), save %6.1f (%6.1f), graph window %6.1f "
                    "(%6.1f)\n",
                    size, printGap, printTook, saveGap, saveTook, graphGap, graphTook);
        std::printf("%7d entries: resident memory around the graph window: %.1f -> %.1f MiB, "
                    "%.1f MiB after malloc_trim\n",
                    size, before / 1024.0, after / 1024.0, trimmed / 1024.0);
        std::fflush(stdout);
    }
    QFile::remove(pdfPath);
    QFile::remove(csvPath);
    return 0;
}
