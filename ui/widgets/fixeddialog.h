#pragma once

// What the program's modal windows have in common as windows.

#include <QDialog>

namespace photometer::ui {

// A modal window with a fixed single border, the program icon and no minimise
// or maximise button. Esc closes nothing unless the window says so: the task
// and about windows have no cancel button.
class FixedDialog : public QDialog {
    Q_OBJECT
public:
    enum class EscapeCloses { No, Yes };
    FixedDialog(QWidget* owner, const QString& caption, QSize clientPixels,
                EscapeCloses escape = EscapeCloses::No);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Centred on the owner as a whole, frame included, and kept on the screen.
    void showEvent(QShowEvent* event) override;
    // A window manager that draws a minimise button on every window (openbox)
    // minimises the window with its owner: it is shown again at once.
    void changeEvent(QEvent* event) override;

private:
    EscapeCloses escape_;
};

} // namespace photometer::ui
