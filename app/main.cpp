#include "commandline.h"
#include "mainwindow.h"
#include "windowtoolkit.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[])
{
    if (const auto status = photometer::app::handleCommandLine(argc, argv))
        return *status;
    QApplication app(argc, argv);
#ifdef PHOTOMETER_APP_ID
    QGuiApplication::setDesktopFileName(QStringLiteral(PHOTOMETER_APP_ID));
#endif
    photometer::ui::DesktopServices desktop;
    photometer::ui::MainWindow window(desktop);
    photometer::ui::centreWindow(window);
    window.show();
    // Qt's own texts first appear in a context menu or a message box, never in
    // the first frame: load them once the event loop runs.
    QTimer::singleShot(0, &app, [&app] { photometer::ui::installRussianTranslation(app); });
    return QApplication::exec();
}
