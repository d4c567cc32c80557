#include "characterlocale.h"
#include "commandline.h"
#include "mainwindow.h"
#include "platformservices.h"
#include "teacherwindow.h"
#include "windowmanagerstart.h"
#include "windowtoolkit.h"

#include <QApplication>

#include <memory>
#include <optional>

int main(int argc, char* argv[])
{
    photometer::app::chooseUtf8Characters();
    auto first = photometer::app::FirstWindow::Main;
    if (const auto status = photometer::app::handleCommandLine(argc, argv, first))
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
    std::unique_ptr<QWidget> window;
    if (first == photometer::app::FirstWindow::TeacherKey)
        window = std::make_unique<photometer::ui::TeacherWindow>(desktop);
    else
        window = std::make_unique<photometer::ui::MainWindow>(desktop);
    photometer::ui::centreWindow(*window);
    window->show();
    photometer::app::mapUntilManaged(*window);
    return QApplication::exec();
}
