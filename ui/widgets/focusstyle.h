#pragma once

// The focus seen on every control. The desktop's style marks it in the
// palette's highlight colour, thinly or not at all (a push button, a slider, a
// selectable label), and under a dark palette that colour may hardly stand out
// from the ground. This style draws a ring of two pixels round the focused
// control, in the highlight colour where that stands out from the ground by
// 3:1 at least, and in the text colour where it does not. It also has a lone
// Alt take the keyboard to the menu bar.

#include <QColor>
#include <QPalette>

namespace photometer::ui {

// Puts the focus style over the application's own; cheap after the first call.
void installFocusStyle();

// The colour of the focus mark on a ground of palette's role.
QColor focusColour(const QPalette& palette, QPalette::ColorRole ground);

// The colour of a control's unfocused edge, which stands out by 3:1 at least
// from the window's ground (and from alsoBeside where given): the palette's
// shadow, its text colour, black or white, the first that does. The style's
// own edges are greys that fade into a dark or high contrast ground.
QColor edgeColour(const QPalette& palette, const QColor& alsoBeside = {});

// Contrast ratio of two colours as WCAG reckons it, 1 to 21.
double contrastRatio(const QColor& first, const QColor& second);

} // namespace photometer::ui
