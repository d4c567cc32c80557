#include "printdialogspeech.h"

#include "accessibility.h"
#include "spokentext.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QWidget>

namespace photometer::ui {

namespace {

// A screen reader names a focused list box by its label and says nothing of
// its choice ("Название: combo box"): each label of a list box in dialog is
// given the choice too, kept up to date. For Qt's print dialog (the file
// dialog's list boxes have no labels, and are named by their choice).
void nameListBoxesByTheirChoice(QWidget& dialog)
{
    for (auto* label : dialog.findChildren<QLabel*>()) {
        auto* box = qobject_cast<QComboBox*>(label->buddy());
        if (!box)
            continue;
        const auto name = [label, box] {
            label->setAccessibleName(spokenCaption(label->text()) + QLatin1Char(' ') +
                                     spokenName(box->currentText()));
        };
        name();
        QObject::connect(box, &QComboBox::currentTextChanged, label, name);
    }
}

// The print dialog's "...", which chooses the file to print into, would be read
// as "точка точка точка": it is named by what it does.
void nameWordlessButtons(QWidget& dialog)
{
    for (auto* button : dialog.findChildren<QAbstractButton*>()) {
        if (button->text() == QLatin1String("...") && button->accessibleName().isEmpty())
            button->setAccessibleName(QStringLiteral("Выбрать файл"));
    }
}

} // namespace

void sayPrintDialogPlainly(QWidget& dialog)
{
    sayCaptionsWithoutColons(dialog);
    nameListBoxesByTheirChoice(dialog);
    nameWordlessButtons(dialog);
}

} // namespace photometer::ui
