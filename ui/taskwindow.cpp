#include "taskwindow.h"

#include "controls.h"
#include "focusstyle.h"
#include "numbertext.h"
#include "taskvalue.h"
#include "windowtoolkit.h"

#include <QLabel>
#include <QPushButton>

namespace photometer::ui {

namespace {

// Geometry in twips; children of the frame are placed relative to it.
namespace layout {
constexpr int clientWidth = 5295;
constexpr int clientHeight = 3270;

constexpr TwipsRect frame{120, 0, 5055, 3135};       // Рамка1
constexpr TwipsRect banner{1440, 240, 2115, 405};    //   Изображение1
constexpr TwipsRect buildGraph{240, 720, 4695, 975}; //   Метка1
constexpr TwipsRect findValue{240, 1680, 4695, 495}; //   Метка2
constexpr TwipsRect taskValue{2160, 2160, 855, 255}; //   ko
constexpr TwipsRect okButton{1920, 2640, 1215, 375}; //   Комманда1
} // namespace layout

// The colour of the banner's letters, as art/task-banner.svg draws them.
constexpr QColor bannerLetters(51, 102, 153);

} // namespace

TaskWindow::TaskWindow(TaskValueGenerator& values, QWidget* owner)
    : FixedDialog(owner, QStringLiteral("Задание"),
                  toPixels(layout::clientWidth, layout::clientHeight))
{
    setObjectName(QStringLiteral("Форма2"));
    setBackground(*this, buttonFaceColor());

    auto* frame = place(new FrameBox(this), layout::frame, "Рамка1");
    // Left unnamed: a screen reader would read the whole task again as the
    // frame's when the focus comes to OK.
    auto* banner = place(new PictureWidget(frame, QStringLiteral(":/art/task-banner.svg")),
                         layout::banner, "Изображение1");
    banner->setAccessibleName(QStringLiteral("Задание:"));
    // The letters' colour is the picture's own, and around them the window's
    // ground shows, a system colour; where that ground leaves the letters under
    // 4.5:1 (a dark palette), the picture stands on a light ground of its own.
    if (contrastRatio(bannerLetters, buttonFaceColor()) < 4.5)
        setBackground(*banner, Qt::white);

    QLabel* buildGraph =
        placeLabel(frame,
                   QStringLiteral("1. Постройте график зависимости коэфицента поглащения в "
                                  "условных единицах от молярной концентрации раствора. Для "
                                  "этого измерьте коэфицент поглащения у растворов с "
                                  "произвольными  концентрациями. "),
                   layout::buildGraph, "Метка1");
    buildGraph->setWordWrap(true);
    QLabel* findValue =
        placeLabel(frame,
                   QStringLiteral("2. Вычислите по графику концентрацию раствора, для которого "
                                  "коэфицент поглащения равен:"),
                   layout::findValue, "Метка2");
    findValue->setWordWrap(true);

    taskValue_ = values.drawTaskValue();
    const QString value = QString::fromStdString(NumberText::formatInteger(taskValue_));
    taskValueLabel_ = placeLabel(frame, value, layout::taskValue, "ko", Qt::AlignHCenter);
    // A screen reader reads a dialog's labels of three words or more, never the
    // lone number: the sentence it ends carries it. It is said first too, before
    // the forty words of the task, so that the student hears it at once.
    buildGraph->setAccessibleName(QStringLiteral("Показание задания: %1. ").arg(value) +
                                  buildGraph->text());
    findValue->setAccessibleName(findValue->text() + QLatin1Char(' ') + value);

    okButton_ = place(new QPushButton(QStringLiteral("&OK"), frame), layout::okButton, "Комманда1");
    okButton_->setDefault(true);
    okButton_->setFocus();
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace photometer::ui
