// A bare Qt window of the main window's size (593 x 286 below a one-entry menu
// bar): what the toolkit alone costs to start.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addAction(QStringLiteral("&Задание"));
    auto* client = new QWidget(&window);
    client->setFixedSize(593, 286);
    window.setCentralWidget(client);
    window.show();
    return QApplication::exec();
}
