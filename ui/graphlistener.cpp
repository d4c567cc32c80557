#include "graphlistener.h"

#include "accessibility.h"
#include "graphsound.h"
#include "numbertext.h"
#include "platformservices.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace photometer::ui {

namespace {

// One decimal, and "0" rather than "0,0" or "-0" for a point on the line.
std::string residualText(double residual, char separator)
{
    return NumberText::formatDecimal(std::round(residual * 10.0) / 10.0 + 0.0, separator);
}

} // namespace

GraphListener::GraphListener(const CalibrationData& data, const CalibrationFit& fit,
                             PlatformServices& services, QWidget& window)
    : data_(data)
    , fit_(fit)
    , services_(services)
    , window_(window)
    , byConcentration_(data.points.size())
{
    std::iota(byConcentration_.begin(), byConcentration_.end(), std::size_t{0});
    std::stable_sort(byConcentration_.begin(), byConcentration_.end(),
                     [&points = data.points](std::size_t a, std::size_t b) {
                         return points[a].concentration < points[b].concentration;
                     });
}

GraphListener::~GraphListener()
{
    stop();
}

bool GraphListener::playGraph()
{
    return play(GraphSound::graphScore(data_.points, fit_));
}

bool GraphListener::playPoint(std::size_t index)
{
    if (index >= data_.points.size())
        return false;
    return play(GraphSound::pointScore(data_.points[index]));
}

bool GraphListener::playResidual(std::size_t index)
{
    if (index >= fit_.residuals.size())
        return false;
    return play(GraphSound::residualScore(fit_.residuals[index]));
}

void GraphListener::stop()
{
    services_.stopSound();
}

bool GraphListener::play(const GraphSound::Score& score)
{
    if (score.events.empty())
        return false;
    const PlatformServices::SoundOutcome outcome = services_.playSound(GraphSound::render(score));
    switch (outcome) {
    case PlatformServices::SoundOutcome::Playing:
        return true;
    case PlatformServices::SoundOutcome::NoDevice:
        services_.showCriticalMessage(
            &window_, errorTitle(),
            QStringLiteral("График не прослушать: на компьютере нет вывода звука."));
        break;
    case PlatformServices::SoundOutcome::NoModule:
        services_.showCriticalMessage(
            &window_, errorTitle(),
            QStringLiteral("График не прослушать: не найден модуль звука программы."));
        break;
    }
    return false;
}

void GraphListener::stepPointsWithArrows(QWidget& control)
{
    control.installEventFilter(this);
}

std::optional<std::size_t> GraphListener::steppedPoint() const
{
    if (!stepped_)
        return std::nullopt;
    return byConcentration_[*stepped_];
}

bool GraphListener::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::NoModifier &&
            (key->key() == Qt::Key_Right || key->key() == Qt::Key_Left)) {
            step(key->key() == Qt::Key_Right ? 1 : -1);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void GraphListener::step(int direction)
{
    if (byConcentration_.empty())
        return;
    const auto last = byConcentration_.size() - 1;
    if (!stepped_)
        stepped_ = direction > 0 ? 0 : last;
    else if (direction > 0)
        stepped_ = std::min(*stepped_ + 1, last);
    else if (*stepped_ > 0)
        stepped_ = *stepped_ - 1;
    const std::size_t index = byConcentration_[*stepped_];
    const CalibrationPoint& point = data_.points[index];
    const char separator = services_.decimalSeparator();
    QString text =
        QStringLiteral("Точка %1 из %2: концентрация %3, показание %4")
            .arg(*stepped_ + 1)
            .arg(byConcentration_.size())
            .arg(QString::fromStdString(NumberText::formatDecimal(point.concentration, separator)))
            .arg(QString::fromStdString(NumberText::formatDecimal(point.reading, separator)));
    GraphSound::Score score = GraphSound::pointScore(point);
    if (index < fit_.residuals.size()) {
        text += QStringLiteral(", отклонение от прямой %1")
                    .arg(QString::fromStdString(residualText(fit_.residuals[index], separator)));
        score = GraphSound::joined(score, GraphSound::residualScore(fit_.residuals[index]));
    }
    // Through the owner, as the window's own answers: a dialog's announcement
    // comes after its title and all its labels.
    announce(window_.parentWidget() ? *window_.parentWidget() : window_, text);
    play(score);
}

} // namespace photometer::ui
