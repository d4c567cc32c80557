#pragma once

#include "fixeddialog.h"

class QLabel;

namespace photometer::ui {

class ClickableLabel;
class PlatformServices;

// Describes the exercise. Its OK is a label made to look like a button: a click
// shows it pressed for an eighth of a second, then the window closes.
class AboutWindow : public FixedDialog {
    Q_OBJECT
public:
    AboutWindow(PlatformServices& services, QWidget* owner);

    ClickableLabel* okLabel() const { return okLabel_; }

    // Click of the OK label.
    void pressEffect();

private:
    void placeBackground(); // the hatch and the banner
    // The labels; returns the credit line, which the rule stands under.
    QLabel* placeLines();
    void placeRule(QWidget& credit);
    void placeOk();

    PlatformServices& services_;
    ClickableLabel* okLabel_ = nullptr;
};

} // namespace photometer::ui
