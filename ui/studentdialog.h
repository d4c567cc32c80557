#pragma once

#include "fixeddialog.h"
#include "graphwork.h"

class QLineEdit;
class QPushButton;

namespace photometer::ui {

class PlatformServices;

// Asks for the student's name, group and lesson code before the protocol is
// printed or saved, for its pages and its file's name, and, with the variant
// code from the card, for the lesson's control solution; what was typed last
// is offered.
class StudentDialog final : public FixedDialog {
    Q_OBJECT
public:
    // For the protocol: the variant typed for the control is kept while the
    // name, class and lesson stay the same.
    explicit StudentDialog(const StudentName& offered, QWidget* owner);
    // For the control solution: the variant too, which closes the dialog
    // only with a right check digit.
    StudentDialog(const StudentName& offered, PlatformServices& services, QWidget* owner);

    StudentName student() const;
    QLineEdit* nameBox() const { return nameBox_; }
    QLineEdit* groupBox() const { return groupBox_; }
    QLineEdit* lessonBox() const { return lessonBox_; }
    QLineEdit* variantBox() const { return variantBox_; } // null for the protocol
    QPushButton* okButton() const { return okButton_; }

    void accept() override;

private:
    StudentDialog(const StudentName& offered, PlatformServices* services, QWidget* owner,
                  const QString& title);

    StudentName offered_;
    PlatformServices* services_ = nullptr; // with the variant box
    QLineEdit* nameBox_ = nullptr;
    QLineEdit* groupBox_ = nullptr;
    QLineEdit* lessonBox_ = nullptr;
    QLineEdit* variantBox_ = nullptr;
    QPushButton* okButton_ = nullptr;
};

// "Результаты опытов, Иванов Иван, 101": the protocol's document and default
// file name, with nothing in it that a file name cannot hold.
QString protocolName(const StudentName& student);

} // namespace photometer::ui
