// Heap in use around 1 000 openings and closings of the task window and of the
// about window, offscreen; each window is made afresh at every opening, so the
// figure should stay flat.
#include "mainwindow.h"
#include "quietservices.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <malloc.h>

#include <cstdio>

namespace {

class ClosingServices final : public QuietServices {
public:
    // As the desktop runs it: a modal event loop, left once the window is up.
    void runModal(QDialog& dialog) override
    {
        QTimer::singleShot(0, &dialog, &QDialog::close);
        dialog.exec();
    }
};

long heapInUse()
{
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    malloc_trim(0);
    return static_cast<long>(mallinfo2().uordblks);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ClosingServices services;
    photometer::ui::MainWindow window(services);
    window.show();
    QApplication::processEvents();

    const int openings = argc > 1 ? std::atoi(argv[1]) : 1000;
    for (QAction* command : {window.taskCommand(), window.aboutCommand()}) {
        command->trigger(); // the first opening loads what every later one shares
        const long before = heapInUse();
        for (int i = 0; i < openings; ++i)
            command->trigger();
        const long after = heapInUse();
        std::printf("%-22s %d openings: heap in use %+.1f KiB (%.0f bytes an opening)\n",
                    qPrintable(command->objectName()), openings, (after - before) / 1024.0,
                    double(after - before) / openings);
    }
    return 0;
}
