#pragma once

// Roles and children for the controls of controls.h, so that a screen reader
// sees the eyepiece halves as pictures with a brightness and the about window's
// OK label as a button.

namespace photometer::ui {

// Installs the accessibility factory; cheap after the first call.
void installAccessibleControls();

} // namespace photometer::ui
