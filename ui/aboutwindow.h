#pragma once

#include "controls.h"

namespace photometer::ui {

class PlatformServices;

// Describes the exercise. Its OK is a label made to look like a button: a click
// shows it pressed for an eighth of a second, then the window closes.
class AboutWindow : public FixedDialog {
    Q_OBJECT
public:
    AboutWindow(PlatformServices& services, QWidget* owner);

    ClickableLabel* okLabel() const { return ok_; }

    // Click of the OK label.
    void pressEffect();

private:
    PlatformServices& services_;
    ClickableLabel* ok_ = nullptr;
};

// Seconds from start to now on a clock that may run from 0 again at midnight.
double secondsSince(double start, double now);

} // namespace photometer::ui
