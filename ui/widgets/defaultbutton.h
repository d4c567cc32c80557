#pragma once

// A default button for a window that is not a dialog. QDialog presses its
// default button on Enter from any control that leaves Enter alone, lets a
// focused command button take Enter itself, and shows the default look on
// the default button unless another command button has the focus; QMainWindow
// does none of this. Call once every command button of the window exists.

class QPushButton;

namespace photometer::ui {

void makeWindowDefault(QPushButton& button);

} // namespace photometer::ui
