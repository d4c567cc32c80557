#pragma once

// What a screen reader hears of Qt's print dialog, which the program does not
// build: captions without their colons, list boxes with their choice, the
// file button by what it does.

class QWidget;

namespace photometer::ui {

// Call on the dialog before it shows.
void sayPrintDialogPlainly(QWidget& dialog);

} // namespace photometer::ui
