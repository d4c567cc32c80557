#include "graphlistener.h"

#include "accessibility.h"
#include "calibrationtext.h"
#include "graphsound.h"
#include "numbertext.h"
#include "numberwords.h"
#include "platformservices.h"
#include "spokentext.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace photometer::ui {

namespace {

GraphSound::Score pointWithResidual(const CalibrationPoint& point, std::optional<double> residual)
{
    GraphSound::Score score = GraphSound::pointScore(point);
    if (residual)
        score = GraphSound::joined(score, GraphSound::residualScore(*residual));
    return score;
}

} // namespace

GraphListener::GraphListener(const CalibrationData& data, const CalibrationFit& fit,
                             PlatformServices& services, QWidget& window)
    : data_(data)
    , fit_(fit)
    , services_(services)
    , window_(window)
    , figuresLater_(this)
{
    figuresLater_.setSingleShot(true);
    connect(&figuresLater_, &QTimer::timeout, this, [this] { say(figures_); });
}

std::vector<std::size_t> GraphListener::byConcentration() const
{
    std::vector<std::size_t> order(data_.points.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&points = data_.points](std::size_t a, std::size_t b) {
                         return points[a].concentration < points[b].concentration;
                     });
    return order;
}

GraphListener::~GraphListener()
{
    stop();
}

bool GraphListener::playGraph()
{
    GraphSound::Score score = GraphSound::graphScore(data_.points, fit_);
    if (!score.events.empty() && !data_.points.empty() && !std::exchange(steppingHintSaid_, true)) {
        say(QStringLiteral("Стрелки вправо и влево переходят по точкам"));
        score = GraphSound::joined(GraphSound::silence(GraphSound::STEPPING_HINT_PAUSE), score);
    }
    return play(score);
}

bool GraphListener::playPointWithResidual(const CalibrationPoint& point,
                                          std::optional<double> residual)
{
    return play(pointWithResidual(point, residual));
}

void GraphListener::stop()
{
    figuresLater_.stop();
    services_.stopSound();
}

void GraphListener::say(const QString& text)
{
    // Through the owner, as the window's own answers: a dialog's announcement
    // comes after its title and all its labels.
    announce(window_.parentWidget() ? *window_.parentWidget() : window_, text);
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
            QStringLiteral("График не прослушать: на компьютере нет вывода звука.\n"
                           "Включите звук (колонки, наушники) и нажмите «Прослушать» ещё раз; "
                           "если звука так и нет, сохраните результаты и запустите программу "
                           "заново."));
        break;
    case PlatformServices::SoundOutcome::NoModule:
        services_.showCriticalMessage(
            &window_, errorTitle(),
            QStringLiteral("График не прослушать: не найден модуль звука программы."));
        break;
    case PlatformServices::SoundOutcome::BrokenModule:
        services_.showCriticalMessage(
            &window_, errorTitle(),
            QStringLiteral("График не прослушать: модуль звука программы повреждён; "
                           "установите программу заново."));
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
    const std::vector<std::size_t> order = byConcentration();
    if (!stepped_ || *stepped_ >= order.size())
        return std::nullopt;
    return order[*stepped_];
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
    const std::vector<std::size_t> order = byConcentration();
    if (order.empty())
        return;
    const auto last = order.size() - 1;
    if (!stepped_ || *stepped_ > last)
        stepped_ = direction > 0 ? 0 : last;
    else if (direction > 0)
        stepped_ = std::min(*stepped_ + 1, last);
    else if (*stepped_ > 0)
        stepped_ = *stepped_ - 1;
    const std::size_t index = order[*stepped_];
    const CalibrationPoint& point = data_.points[index];
    std::optional<double> residual;
    if (index < fit_.residuals.size())
        residual = fit_.residuals[index];
    figures_ = QString::fromStdString(
        CalibrationText::spokenPoint(fit_, point, residual, services_.decimalSeparator()));
    // The number first and short, the sounds after it rather than under it,
    // then the figures.
    say(QStringLiteral("Точка %1 из %2")
            .arg(*stepped_ + 1)
            .arg(QString::fromStdString(
                NumberWords::genitive(static_cast<long long>(order.size())))));
    const GraphSound::Score score = GraphSound::joined(
        GraphSound::silence(GraphSound::POINT_PHRASE_PAUSE), pointWithResidual(point, residual));
    figuresLater_.stop();
    if (play(score)) {
        figuresLater_.start(static_cast<int>(std::lround(score.duration * 1000.0)));
    } else {
        say(figures_);
    }
}

} // namespace photometer::ui
