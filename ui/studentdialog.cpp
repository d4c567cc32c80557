#include "studentdialog.h"

#include "controls.h"
#include "windowtoolkit.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

namespace photometer::ui {

namespace {

namespace layout {
constexpr int clientWidth = 5295;
constexpr int clientHeight = 2040;
constexpr int margin = 120;
constexpr int nameLength = 80; // characters a box takes
} // namespace layout

// Blanks at the ends dropped, control characters (a pasted line break) and
// the signs no file name holds turned into blanks.
QString cleaned(const QString& text)
{
    QString result;
    for (const QChar c : text)
        result += c.isPrint() && c != QLatin1Char('/') && c != QLatin1Char('\\') ? c
                                                                                 : QLatin1Char(' ');
    return result.simplified();
}

} // namespace

StudentDialog::StudentDialog(const StudentName& offered, QWidget* owner, const QString& title)
    : FixedDialog(owner, title, toPixels(layout::clientWidth, layout::clientHeight),
                  EscapeCloses::Yes)
{
    setObjectName(QStringLiteral("student"));
    auto* form = new QFormLayout(this);
    const int margin = twipsToPixels(layout::margin);
    form->setContentsMargins(margin, margin, margin, margin);
    const auto box = [&](const QString& text, const QString& caption) {
        auto* edit = new TextBox(text, this);
        edit->setMaxLength(layout::nameLength);
        auto* label = new QLabel(caption, this);
        label->setBuddy(edit);
        form->addRow(label, edit);
        return edit;
    };
    nameBox_ = box(offered.name, QStringLiteral("&Фамилия и имя:"));
    nameBox_->setAccessibleName(QStringLiteral("Фамилия и имя"));
    groupBox_ = box(offered.group, QStringLiteral("&Группа:"));
    groupBox_->setAccessibleName(QStringLiteral("Группа"));
    // From the board, for the lesson's control solution; empty outside a lesson.
    lessonBox_ = box(offered.lessonCode, QStringLiteral("Код &урока:"));
    lessonBox_->setAccessibleName(QStringLiteral("Код урока"));
    auto* buttons = new QDialogButtonBox(this);
    okButton_ = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    okButton_->setDefault(true);
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    nameBox_->setFocus();
    nameBox_->selectAll();
}

StudentName StudentDialog::student() const
{
    // The lesson code goes in no file's name: as on the board, a slash kept.
    return {cleaned(nameBox_->text()), cleaned(groupBox_->text()), lessonBox_->text().simplified()};
}

QString protocolName(const StudentName& student)
{
    QString name = QStringLiteral("Результаты опытов");
    for (const QString& part : {cleaned(student.name), cleaned(student.group)})
        if (!part.isEmpty())
            name += QStringLiteral(", ") + part;
    return name;
}

} // namespace photometer::ui
