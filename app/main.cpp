#include "characterlocale.h"
#include "commandline.h"
#include "mainwindow.h"
#include "platformservices.h"
#include "windowmanagerstart.h"
#include "windowtoolkit.h"

#include <QApplication>

#include <optional>

int main(int argc, char* argv[])
{
    photometer::app::chooseUtf8Characters();
    if (const auto status = photometer::app::handleCommandLine(argc, argv))
        return *status;
    auto guard = std::make_optional<photometer::app::DisplayGuard>(argc, argv);
    QApplication app(argc, argv);
    guard.reset();
    photometer::app::reportLostDisplay();
#ifdef PHOTOMETER_APP_ID
    QGuiApplication::setDesktopFileName(QStringLiteral(PHOTOMETER_APP_ID));
#endif
    photometer::ui::installRussianTranslation(app);
    photometer::ui::DesktopServices desktop;
    photometer::ui::MainWindow window(desktop);
    photometer::ui::centreWindow(window);
    window.show();
    photometer::app::mapUntilManaged(window);
    return QApplication::exec();
}
