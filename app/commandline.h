#pragma once

// What the program does before it opens a window: read the command line, and
// make sure there is a display to open it on. Both work from a bare terminal.

#include <optional>

namespace photometer::app {

// The window the program opens with.
enum class FirstWindow {
    Main,
    TeacherKey, // --teacher: the teacher's window alone
};

// The exit status when the program must stop here (--help, --version, an
// unknown option, no display); empty when the window may open, first then
// telling which. Also picks the Qt platform when the user names none.
std::optional<int> handleCommandLine(int argc, char* argv[], FirstWindow& first);

// From here to the end of the run: if the display goes away under the program
// (the X server ends), it says so in one line in Russian, not Qt's English one.
void reportLostDisplay();

// Lives while the application object opens the display: if Qt cannot open
// one, the program ends with one line in Russian and status 1, not an abort.
class DisplayGuard {
public:
    DisplayGuard(int argc, char* argv[]);
    ~DisplayGuard();
    DisplayGuard(const DisplayGuard&) = delete;
    DisplayGuard& operator=(const DisplayGuard&) = delete;
};

} // namespace photometer::app
