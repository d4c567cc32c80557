#pragma once

#include "fixeddialog.h"
#include "graphwork.h"

class QLineEdit;
class QPushButton;

namespace photometer::ui {

// Asks for the student's name, group and lesson code before the protocol is
// printed or saved, for its pages and its file's name, and for the lesson's
// control solution; what was typed last is offered.
class StudentDialog final : public FixedDialog {
    Q_OBJECT
public:
    StudentDialog(const StudentName& offered, QWidget* owner,
                  const QString& title = QStringLiteral("Протокол: студент"));

    StudentName student() const;
    QLineEdit* nameBox() const { return nameBox_; }
    QLineEdit* groupBox() const { return groupBox_; }
    QLineEdit* lessonBox() const { return lessonBox_; }
    QPushButton* okButton() const { return okButton_; }

private:
    QLineEdit* nameBox_ = nullptr;
    QLineEdit* groupBox_ = nullptr;
    QLineEdit* lessonBox_ = nullptr;
    QPushButton* okButton_ = nullptr;
};

// "Результаты опытов, Иванов Иван, 101": the protocol's document and default
// file name, with nothing in it that a file name cannot hold.
QString protocolName(const StudentName& student);

} // namespace photometer::ui
