#include "mainwindow.h"
#include "windowtoolkit.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    photometer::ui::DesktopServices desktop;
    photometer::ui::MainWindow window(desktop);
    photometer::ui::centreOnScreen(window);
    window.show();
    return QApplication::exec();
}
