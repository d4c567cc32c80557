#pragma once

// What the program does before it opens a window: read the command line, and
// make sure there is a display to open it on. Both work from a bare terminal.

#include <optional>

namespace photometer::app {

// The exit status when the program must stop here (--help, --version, an
// unknown option, no display); empty when the window may open.
std::optional<int> handleCommandLine(int argc, char* argv[]);

} // namespace photometer::app
