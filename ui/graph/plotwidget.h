#pragma once

#include "calibrationgraph.h"

#include <QWidget>

#include <memory>

class QFont;

namespace photometer::ui {

// The type of the graph's figures on screen and in a saved picture: a size up
// from the controls'.
QFont graphFont();

// The graph window's plot. It shares the graph it draws (and the points and
// fit the graph points to) with the window, so that it can outlive the
// window's own members as the window's children are deleted.
class PlotWidget final : public QWidget {
    Q_OBJECT
public:
    PlotWidget(QWidget* parent, std::shared_ptr<const CalibrationGraph> graph);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const std::shared_ptr<const CalibrationGraph> graph_;
};

} // namespace photometer::ui
