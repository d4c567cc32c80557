#pragma once

// The calibration graph, drawn by one routine for the window, the printed
// protocol and a saved picture: the points (hollow where left out by hand,
// ringed where they may be outliers), the fitted line (dashed beyond the
// measured concentrations), the line through the origin if asked for, the
// equation, a reading of the task's D as dashed lines to both axes, and under
// it all the residual plot.

#include "calibrationfit.h"

#include <QRectF>

#include <QString>

#include <optional>

class QFont;
class QPainter;

namespace photometer::ui {

struct GraphReading {
    double reading = 0.0;       // D0
    double concentration = 0.0; // C0
};

struct CalibrationGraph {
    const CalibrationData* data = nullptr;
    const CalibrationFit* fit = nullptr;
    std::optional<GraphReading> reading;
    char decimalSeparator = ',';
    bool originLine = false; // D = b0·C drawn too
    // The share of the height the residual plot takes under the graph.
    double residualShare = 0.27;
};

// The graph's title, on screen, in the protocol and as a picture's name.
inline QString graphTitle()
{
    return QStringLiteral("Градуировочный график");
}

// Draws the graph filling area, on a white ground, its text in font.
void drawCalibrationGraph(QPainter& painter, const QRectF& area, const CalibrationGraph& graph,
                          const QFont& font);

} // namespace photometer::ui
