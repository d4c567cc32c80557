// Heap in use around 1 000 openings and closings of the task window, the about
// window, and the desktop's message box, save dialog and print dialog; each is
// made afresh at every opening, so the figure should stay flat.
#include "mainwindow.h"
#include "protocol.h"
#include "quietservices.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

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
    const auto measure = [openings](const char* name, const std::function<void()>& open) {
        open(); // the first opening loads what every later one shares
        const long before = heapInUse();
        for (int i = 0; i < openings; ++i)
            open();
        const long after = heapInUse();
        std::printf("%-22s %d openings: heap in use %+.1f KiB (%.0f bytes an opening)\n", name,
                    openings, (after - before) / 1024.0, double(after - before) / openings);
    };
    for (QAction* command : {window.taskCommand(), window.aboutCommand()})
        measure(qPrintable(command->objectName()), [command] { command->trigger(); });

    // The desktop's own dialogs, each closed as soon as its modal loop runs.
    photometer::ui::DesktopServices desktop({QStringLiteral(PHOTOMETER_PRINT_MODULE_PATH)});
    const auto closeWhenUp = [] {
        QTimer::singleShot(0, [] {
            if (QWidget* dialog = QApplication::activeModalWidget())
                dialog->close();
        });
    };
    measure("message box", [&] {
        closeWhenUp();
        desktop.showCriticalMessage(&window, QStringLiteral("Ошибка"),
                                    QStringLiteral("Неверный ввод!"));
    });
    measure("save dialog", [&] {
        closeWhenUp();
        desktop.chooseSaveFile(&window, QStringLiteral("/tmp/Результаты опытов.csv"),
                               photometer::ui::PlatformServices::SaveKind::Table);
    });
    measure("print dialog", [&] {
        closeWhenUp();
        desktop.choosePrinter(&window, photometer::ui::protocolDocument());
    });
    return 0;
}
