#pragma once

// A window manager that is still starting can lose a window: openbox drops one
// whose mapping it takes over before it manages windows, and gives up one that
// it found mapped and took into its frame. Either never shows again. A kiosk or
// a desktop that starts the program at log-in, beside its window manager, meets it.

class QWidget;

namespace photometer::app {

// While the window is shown, it is asked for again each time the window
// manager changes the root window's properties (as it does while it starts) and
// finds the window neither mapped nor managed. Does nothing outside X11.
void mapUntilManaged(QWidget& window);

} // namespace photometer::app
