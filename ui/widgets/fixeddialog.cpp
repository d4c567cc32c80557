#include "fixeddialog.h"

#include "windowtoolkit.h"

#include <QEvent>
#include <QKeyEvent>
#include <QShowEvent>

namespace photometer::ui {

FixedDialog::FixedDialog(QWidget* owner, const QString& caption, QSize clientPixels,
                         EscapeCloses escape)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint)
    , escape_(escape)
{
    setWindowTitle(caption);
    setWindowModality(Qt::ApplicationModal);
    setWindowIcon(programIcon());
    setFixedSize(clientPixels);
    setFont(standardFont());
    setSizeGripEnabled(false);
}

void FixedDialog::showEvent(QShowEvent* event)
{
    // QDialog has placed its window by now, from the size without the frame.
    if (!event->spontaneous())
        centreWindow(*this, parentWidget());
    QDialog::showEvent(event);
}

void FixedDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized))
        QMetaObject::invokeMethod(
            this,
            [this] {
                setWindowState(windowState() & ~Qt::WindowMinimized);
                activateWindow();
            },
            Qt::QueuedConnection);
}

void FixedDialog::keyPressEvent(QKeyEvent* event)
{
    // QDialog would reject on Esc.
    if (event->key() == Qt::Key_Escape && escape_ == EscapeCloses::No) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace photometer::ui
