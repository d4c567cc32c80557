#pragma once

// The calibration graph by ear (graphsound.h), played through the desktop's
// sound output; where the machine has none, a message box says so.

#include "calibrationfit.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <cstddef>
#include <optional>
#include <vector>

class QWidget;

namespace photometer::GraphSound {
struct Score;
}

namespace photometer::ui {

class PlatformServices;

class GraphListener final : public QObject {
    Q_OBJECT
public:
    // data and fit are the window's, and outlive this; so does window.
    GraphListener(const CalibrationData& data, const CalibrationFit& fit,
                  PlatformServices& services, QWidget& window);
    // Stops what is still playing: the sound goes with the window.
    ~GraphListener() override;

    // The axis's reference tone, the points in order of C, the fitted line
    // with a click at each point. The first time, a screen reader is told
    // first how the arrows step through the points. False if nothing plays.
    bool playGraph();
    // A point's tone, then the line's reference tone and its residual above
    // or below it, if it has one: for a table whose rows are not data.points
    // one for one.
    bool playPointWithResidual(const CalibrationPoint& point, std::optional<double> residual);
    void stop();

    // Right and Left on control step through the points in order of C: a
    // screen reader hears the point's number, then its tone and its
    // residual's sound, then its figures.
    void stepPointsWithArrows(QWidget& control);
    // The point the arrows last reached, as an index of data.points.
    std::optional<std::size_t> steppedPoint() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool play(const GraphSound::Score& score);
    void say(const QString& text);
    void step(int direction);
    // Indices of data.points in order of C, as the points stand now.
    std::vector<std::size_t> byConcentration() const;

    const CalibrationData& data_;
    const CalibrationFit& fit_;
    PlatformServices& services_;
    QWidget& window_;
    std::optional<std::size_t> stepped_; // a place in byConcentration()
    bool steppingHintSaid_ = false;
    // The stepped point's figures, said once its sounds are over; a child,
    // so that a test sees whether more is still to come.
    QTimer figuresLater_;
    QString figures_;
};

} // namespace photometer::ui
