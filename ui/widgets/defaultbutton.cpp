#include "defaultbutton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace photometer::ui {

namespace {

// Sees Enter once it has come up to the window: no control below took it.
class EnterPressesDefault final : public QObject {
    Q_OBJECT
public:
    explicit EnterPressesDefault(QPushButton& button)
        : QObject(&button)
        , button_(button)
    {
        button.window()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != button_.window() || event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        button_.click();
        return true;
    }

private:
    QPushButton& button_;
};

} // namespace

void makeWindowDefault(QPushButton& button)
{
    QWidget* window = button.window();
    for (QPushButton* each : window->findChildren<QPushButton*>())
        each->setAutoDefault(true);
    button.setDefault(true);
    new EnterPressesDefault(button);
    // Qt keeps the default look in dialogs only: in any other window the focus
    // passing through another button would take it for good.
    QObject::connect(qApp, &QApplication::focusChanged, &button, [&button](QWidget*, QWidget* now) {
        if (now && now->window() == button.window())
            button.setDefault(now == &button || !qobject_cast<QPushButton*>(now));
    });
}

} // namespace photometer::ui

#include "defaultbutton.moc"
