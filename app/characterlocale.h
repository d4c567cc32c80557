#pragma once

// Qt reads and writes text as UTF-8 whatever the locale says. Under a locale
// whose character set is something else (the C locale of a bare terminal, a
// service or a cron job) Qt 6.8 switches the character category to a UTF-8
// one itself, and says so in four lines on stderr before the program has said
// anything. The same switch is made here first, quietly.

namespace photometer::app {

// Call before any Qt application object exists. The character category
// becomes the same locale in UTF-8, or C.UTF-8 where that is not generated,
// through the environment, from which Qt reads the locale again; every other
// category stays as the environment set it.
void chooseUtf8Characters();

} // namespace photometer::app
