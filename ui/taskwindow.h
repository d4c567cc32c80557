#pragma once

#include "fixeddialog.h"

class QLabel;
class QPushButton;

namespace photometer {
class TaskValueGenerator;
}

namespace photometer::ui {

// The assignment: build the calibration graph, then find the concentration
// whose reading is the value drawn here afresh at every opening.
class TaskWindow : public FixedDialog {
    Q_OBJECT
public:
    TaskWindow(TaskValueGenerator& values, QWidget* owner);

    QLabel* taskValueLabel() const { return taskValueLabel_; }
    // The D drawn at this opening.
    int taskValue() const { return taskValue_; }
    QPushButton* okButton() const { return okButton_; }

private:
    QLabel* taskValueLabel_ = nullptr;
    int taskValue_ = 0;
    QPushButton* okButton_ = nullptr; // Комманда1
};

} // namespace photometer::ui
