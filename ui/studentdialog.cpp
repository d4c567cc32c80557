#include "studentdialog.h"

#include "controls.h"
#include "lesson.h"
#include "platformservices.h"
#include "windowtoolkit.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace photometer::ui {

namespace {

namespace layout {
constexpr int clientWidth = 5295;
constexpr int clientHeight = 2040;
constexpr int variantRowHeight = 420; // the control's dialog has a fourth box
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

StudentDialog::StudentDialog(const StudentName& offered, QWidget* owner)
    : StudentDialog(offered, nullptr, owner, QStringLiteral("Протокол: студент"))
{
}

StudentDialog::StudentDialog(const StudentName& offered, PlatformServices& services,
                             QWidget* owner)
    : StudentDialog(offered, &services, owner, QStringLiteral("Контрольный раствор"))
{
}

StudentDialog::StudentDialog(const StudentName& offered, PlatformServices* services,
                             QWidget* owner, const QString& title)
    : FixedDialog(owner, title,
                  toPixels(layout::clientWidth,
                           layout::clientHeight + (services ? layout::variantRowHeight : 0)),
                  EscapeCloses::Yes)
    , offered_(offered)
    , services_(services)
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
    if (services_) {
        variantBox_ = box(offered.variant, QStringLiteral("&Вариант:"));
        variantBox_->setMaxLength(static_cast<int>(Lesson::VARIANT_CODE_LENGTH));
        variantBox_->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9]*")), variantBox_));
        variantBox_->setInputMethodHints(Qt::ImhDigitsOnly);
        variantBox_->setAccessibleName(QStringLiteral("Вариант"));
    }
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
    StudentName typed{cleaned(nameBox_->text()), cleaned(groupBox_->text()),
                      lessonBox_->text().simplified()};
    if (variantBox_)
        typed.variant = variantBox_->text();
    else if (typed.sameStudent(offered_))
        typed.variant = offered_.variant;
    return typed;
}

void StudentDialog::accept()
{
    if (variantBox_ && !Lesson::isVariantCode(variantBox_->text().toStdString())) {
        // The dialog stays, the code to be typed again.
        const QString message =
            variantBox_->text().isEmpty()
                ? QStringLiteral("Введите вариант с карточки: шесть цифр.")
                : QStringLiteral("Вариант набран с ошибкой: сверьте шесть цифр с карточкой.");
        services_->showCriticalMessage(this, errorTitle(), message);
        variantBox_->setFocus();
        variantBox_->selectAll();
        return;
    }
    FixedDialog::accept();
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
