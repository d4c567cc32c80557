#include "calibrationgraph.h"

#include "calibrationtext.h"
#include "numbertext.h"
#include "photometer.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_set>

namespace photometer::ui {

namespace {

const QColor lineColour(0, 70, 140);
const QColor pointColour(0, 0, 0);
const QColor readingColour(170, 0, 0);
const QColor gridColour(215, 215, 215);

// An axis from low to high in steps of 1, 2 or 5 times a power of ten, about
// `intervals` of them, with the decimals its labels need.
struct Axis {
    double low = 0.0;
    double high = 1.0;
    double step = 0.2;
    int decimals = 1;
};

Axis niceAxis(double low, double high, double intervals = 5.0)
{
    if (!(high > low))
        high = low + 1.0;
    const double raw = (high - low) / intervals;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    Axis axis;
    axis.step = 10.0 * magnitude;
    for (const double multiple : {1.0, 2.0, 5.0}) {
        if (raw <= multiple * magnitude * (1.0 + 1e-9)) {
            axis.step = multiple * magnitude;
            break;
        }
    }
    axis.low = std::floor(low / axis.step + 1e-9) * axis.step;
    axis.high = std::ceil(high / axis.step - 1e-9) * axis.step;
    axis.decimals = std::max(0, -static_cast<int>(std::floor(std::log10(axis.step) + 1e-9)));
    return axis;
}

// With the minus sign of typeset text, as every figure.
QString tickText(double value, const Axis& axis, char separator)
{
    return QString::fromStdString(
        CalibrationText::typeset(NumberText::formatFixed(value, axis.decimals, separator)));
}

// Values between low and high, the ends included, at the axis's steps.
template <typename Visit>
void forEachTick(const Axis& axis, Visit visit)
{
    const auto count = static_cast<int>(std::lround((axis.high - axis.low) / axis.step));
    for (int i = 0; i <= count; ++i)
        visit(axis.low + i * axis.step);
}

QPen pen(const QColor& colour, double width, Qt::PenStyle style = Qt::SolidLine)
{
    return QPen(colour, width, style, Qt::FlatCap, Qt::MiterJoin);
}

// The pixel a point falls on, as one key.
std::uint64_t pixelOf(QPointF at)
{
    const auto cell = [](double v) {
        return static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(v)));
    };
    return std::uint64_t{cell(at.x())} << 32 | cell(at.y());
}

// The plot's frame inside the area, its axes and the scale of the type.
struct Frame {
    QRectF plot;
    Axis c;
    Axis d;
    double lineHeight = 0.0; // the type's
    double unit = 0.0;       // widths follow the type, on screen and on paper

    double x(double concentration) const
    {
        return plot.left() + (concentration - c.low) / (c.high - c.low) * plot.width();
    }
    double y(double reading) const
    {
        return plot.bottom() - (reading - d.low) / (d.high - d.low) * plot.height();
    }
};

const QColor originColour(0, 130, 60);
const QColor outlierColour(200, 110, 0);

// Concentrations start at zero, readings at zero or below; the reading of the
// task's D widens them while it stays within the photometer's scale.
std::pair<Axis, Axis> graphAxes(const CalibrationGraph& graph, const CalibrationData& data,
                                const CalibrationFit& fit)
{
    const bool none = data.points.empty() && data.leftOutByHand.empty();
    double highC = none ? LIMIT_CONCENTRATION : fit.highestConcentration;
    double lowD = none ? 0.0 : std::min(0.0, fit.lowestReading);
    double highD = none ? HIGHEST_READING : fit.highestReading;
    for (const CalibrationPoint& point : data.leftOutByHand) {
        highC = std::max(highC, point.concentration);
        lowD = std::min(lowD, point.reading);
        highD = std::max(highD, point.reading);
    }
    if (graph.reading) {
        if (graph.reading->concentration > 0.0 &&
            graph.reading->concentration < LIMIT_CONCENTRATION)
            highC = std::max(highC, graph.reading->concentration);
        if (graph.reading->reading >= -HIGHEST_READING &&
            graph.reading->reading <= 2 * HIGHEST_READING) {
            lowD = std::min(lowD, graph.reading->reading);
            highD = std::max(highD, graph.reading->reading);
        }
    }
    // A little room beyond the highest values, so that no point sits on the
    // frame; none past the photometer's limit, which a corrected 0,99 nears.
    const double roomC =
        highC <= LIMIT_CONCENTRATION ? std::min(highC * 1.04, LIMIT_CONCENTRATION) : highC * 1.04;
    return {niceAxis(0.0, roomC), niceAxis(lowD, highD + (highD - lowD) * 0.04)};
}

// The frame leaves room for the D labels at the left, the C labels and title
// below, the D title above.
// `residual`, if any, is the residual plot's axis: both plots share the left edge.
Frame layOutFrame(const QRectF& area, const Axis& c, const Axis& d, const Axis* residual,
                  const QFontMetricsF& metrics, char separator)
{
    Frame frame{{}, c, d, metrics.height(), metrics.height() / 14.0};
    const double lineHeight = frame.lineHeight;
    double labelWidth = 0.0;
    for (const Axis* axis : {&d, residual}) {
        if (!axis)
            continue;
        forEachTick(*axis, [&](double value) {
            labelWidth =
                std::max(labelWidth, metrics.horizontalAdvance(tickText(value, *axis, separator)));
        });
    }
    frame.plot =
        area.adjusted(labelWidth + lineHeight * 0.8, lineHeight * 1.6,
                      -std::max(metrics.horizontalAdvance(tickText(c.high, c, separator)) / 2.0 +
                                    lineHeight * 0.3,
                                lineHeight * 0.8),
                      -lineHeight * 2.8);
    return frame;
}

void drawGridAndTicks(QPainter& painter, const QRectF& area, const Frame& frame, char separator,
                      bool cLabels)
{
    const QRectF& plot = frame.plot;
    const double lineHeight = frame.lineHeight;
    painter.setPen(pen(gridColour, frame.unit));
    forEachTick(frame.c, [&](double c) {
        painter.drawLine(QPointF(frame.x(c), plot.top()), QPointF(frame.x(c), plot.bottom()));
    });
    forEachTick(frame.d, [&](double d) {
        painter.drawLine(QPointF(plot.left(), frame.y(d)), QPointF(plot.right(), frame.y(d)));
    });
    painter.setPen(pen(Qt::black, frame.unit));
    forEachTick(frame.c, [&](double c) {
        painter.drawLine(QPointF(frame.x(c), plot.bottom()),
                         QPointF(frame.x(c), plot.bottom() + lineHeight * 0.3));
        if (cLabels)
            painter.drawText(QRectF(frame.x(c) - lineHeight * 3, plot.bottom() + lineHeight * 0.35,
                                    lineHeight * 6, lineHeight),
                             Qt::AlignHCenter | Qt::AlignTop, tickText(c, frame.c, separator));
    });
    forEachTick(frame.d, [&](double d) {
        painter.drawLine(QPointF(plot.left() - lineHeight * 0.3, frame.y(d)),
                         QPointF(plot.left(), frame.y(d)));
        painter.drawText(QRectF(area.left(), frame.y(d) - lineHeight / 2,
                                plot.left() - area.left() - lineHeight * 0.35, lineHeight),
                         Qt::AlignRight | Qt::AlignVCenter, tickText(d, frame.d, separator));
    });
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
}

void drawAxisTitles(QPainter& painter, const QRectF& area, const Frame& frame)
{
    // The axes are named as the table's columns.
    const double lineHeight = frame.lineHeight;
    painter.drawText(QRectF(frame.plot.left(), frame.plot.bottom() + lineHeight * 1.4,
                            frame.plot.width(), lineHeight),
                     Qt::AlignHCenter | Qt::AlignTop, QString::fromUtf8(JournalTable::HEADER[1]));
    painter.drawText(QRectF(area.left() + lineHeight * 0.3, area.top() + lineHeight * 0.15,
                            frame.plot.width(), lineHeight * 1.2),
                     Qt::AlignLeft | Qt::AlignTop, QString::fromUtf8(JournalTable::HEADER[2]));
}

// The piece of a line from C = from to C = to, cut to the readings the axis
// shows: a steep line would run far off the page, where the painter's
// coordinates give out.
void drawLinePiece(QPainter& painter, const Frame& frame, const CalibrationFit& fit,
                   CalibrationLine line, double from, double to)
{
    const double intercept = fit.interceptOf(line);
    const double slope = fit.slopeOf(line);
    if (slope != 0.0) {
        const double first = (frame.d.low - intercept) / slope;
        const double second = (frame.d.high - intercept) / slope;
        from = std::max(from, std::min(first, second));
        to = std::min(to, std::max(first, second));
    }
    if (from < to)
        painter.drawLine(QPointF(frame.x(from), frame.y(fit.lineAt(from, line))),
                         QPointF(frame.x(to), frame.y(fit.lineAt(to, line))));
}

void drawLines(QPainter& painter, const Frame& frame, const CalibrationFit& fit, bool originLine)
{
    if (!fit.hasLine())
        return;
    // The lines end at the frame.
    painter.setClipRect(frame.plot);
    if (originLine && fit.proportionalSlope) {
        painter.setPen(pen(originColour, frame.unit * 1.5, Qt::DashDotLine));
        drawLinePiece(painter, frame, fit, CalibrationLine::ThroughOrigin, frame.c.low,
                      frame.c.high);
    }
    painter.setPen(pen(lineColour, frame.unit * 2));
    drawLinePiece(painter, frame, fit, CalibrationLine::Fitted, fit.lowestConcentration,
                  fit.highestConcentration);
    // Beyond the measured concentrations the line is a guess: dashed.
    painter.setPen(pen(lineColour, frame.unit * 1.5, Qt::DashLine));
    drawLinePiece(painter, frame, fit, CalibrationLine::Fitted, frame.c.low,
                  fit.lowestConcentration);
    drawLinePiece(painter, frame, fit, CalibrationLine::Fitted, fit.highestConcentration,
                  frame.c.high);
    painter.setClipping(false);
}

// Dots at (C, value(point, index)): the points of the fit filled, ringed when
// they may be outliers, those left out by hand hollow. Points on the frame's
// edge show whole.
template <typename Value>
void drawDots(QPainter& painter, const Frame& frame, const CalibrationData& data,
              const CalibrationFit& fit, double radius, Value value)
{
    const QRectF& plot = frame.plot;
    const double lineHeight = frame.lineHeight;
    painter.setClipRect(
        plot.adjusted(-lineHeight * 0.3, -lineHeight * 0.3, lineHeight * 0.3, lineHeight * 0.3));
    const QRectF shown = plot.adjusted(-radius, -radius, radius, radius);
    // A point less than a pixel from one drawn already adds nothing to the
    // picture: with every point painted, 100 000 entries took the window 164 ms
    // to open, with those left out 9 ms.
    std::unordered_set<std::uint64_t> drawn;
    painter.setPen(Qt::NoPen);
    painter.setBrush(pointColour);
    for (std::size_t i = 0; i < data.points.size(); ++i) {
        const QPointF at(frame.x(data.points[i].concentration), value(data.points[i], i));
        if (!shown.contains(at) || !drawn.insert(pixelOf(at)).second)
            continue;
        painter.drawEllipse(at, radius, radius);
        if (i < fit.possibleOutliers.size() && fit.possibleOutliers[i]) {
            painter.setPen(pen(outlierColour, frame.unit * 1.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(at, radius * 2.2, radius * 2.2);
            painter.setPen(Qt::NoPen);
            painter.setBrush(pointColour);
        }
    }
    painter.setPen(pen(pointColour, frame.unit * 1.3));
    painter.setBrush(Qt::white);
    for (const CalibrationPoint& point : data.leftOutByHand) {
        const QPointF at(frame.x(point.concentration), value(point, data.points.size()));
        if (shown.contains(at))
            painter.drawEllipse(at, radius, radius);
    }
    painter.setClipping(false);
}

void drawReading(QPainter& painter, const Frame& frame, const GraphReading& reading, double radius)
{
    // Level and upright lines: a reading off the axes shows as much of them
    // as falls on the plot.
    const QRectF& plot = frame.plot;
    painter.setClipRect(plot.adjusted(-frame.lineHeight * 0.3, -frame.lineHeight * 0.3,
                                      frame.lineHeight * 0.3, frame.lineHeight * 0.3));
    const QPointF at(frame.x(reading.concentration), frame.y(reading.reading));
    const QPointF corner(std::clamp(at.x(), plot.left(), plot.right()),
                         std::clamp(at.y(), plot.top(), plot.bottom()));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(pen(readingColour, frame.unit * 1.5, Qt::DashLine));
    if (corner.y() == at.y())
        painter.drawLine(QPointF(plot.left(), at.y()), corner);
    if (corner.x() == at.x())
        painter.drawLine(corner, QPointF(at.x(), plot.bottom()));
    if (corner == at) {
        painter.setPen(pen(readingColour, frame.unit * 1.5));
        painter.drawEllipse(at, radius * 1.6, radius * 1.6);
    }
    painter.setClipping(false);
}

// The equation in the upper left corner, where a rising line leaves room.
void drawEquation(QPainter& painter, const Frame& frame, const CalibrationFit& fit, char separator)
{
    QString text = QString::fromStdString(CalibrationText::equation(fit, separator).shown);
    if (text.isEmpty())
        return;
    if (fit.rSquared)
        text +=
            QLatin1Char('\n') + QString::fromStdString(CalibrationText::rSquared(fit, separator));
    const double lineHeight = frame.lineHeight;
    const QRectF room(frame.plot.left() + lineHeight * 0.6, frame.plot.top() + lineHeight * 0.4,
                      frame.plot.width() - lineHeight * 1.2, lineHeight * 3);
    const QRectF box =
        painter.boundingRect(room, Qt::AlignLeft | Qt::AlignTop, text)
            .adjusted(-lineHeight * 0.3, -lineHeight * 0.15, lineHeight * 0.3, lineHeight * 0.15);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 230));
    painter.drawRect(box);
    painter.setPen(Qt::black);
    painter.drawText(room, Qt::AlignLeft | Qt::AlignTop, text);
}

// Each point's difference from the line against C, round a zero line, on the
// graph's C axis.
double residualOf(const CalibrationFit& fit, const CalibrationPoint& point)
{
    return point.reading - fit.lineAt(point.concentration);
}

// A strip a few lines high: ticks at the zero and either side of it. Scaled
// by the fitted points alone: a point left out far off would flatten the
// residuals that matter; it shows at the strip's edge.
Axis residualAxis(const CalibrationFit& fit)
{
    double widest = fit.uncertaintyDeviation.value_or(READING_RESOLUTION_DEVIATION);
    for (const double residual : fit.residuals)
        widest = std::max(widest, std::abs(residual));
    return niceAxis(-widest * 1.1, widest * 1.1, 2.0);
}

void drawResidualPlot(QPainter& painter, const QRectF& area, const Frame& graphFrame,
                      const Axis& axis, const CalibrationData& data, const CalibrationFit& fit,
                      char separator)
{
    const double lineHeight = graphFrame.lineHeight;
    Frame frame = graphFrame;
    frame.d = axis;
    // Room below for the lowest tick's label, which stands across the bottom line.
    frame.plot = QRectF(graphFrame.plot.left(), area.top() + lineHeight * 1.3,
                        graphFrame.plot.width(), area.height() - lineHeight * 2.4);
    if (frame.plot.height() < lineHeight)
        return;
    painter.setPen(Qt::black);
    painter.drawText(
        QRectF(area.left() + lineHeight * 0.3, area.top(), area.width(), lineHeight * 1.2),
        Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Отклонение D от прямой, усл. ед."));
    drawGridAndTicks(painter, area, frame, separator, false);
    painter.setPen(pen(lineColour, frame.unit * 1.5));
    painter.drawLine(QPointF(frame.plot.left(), frame.y(0.0)),
                     QPointF(frame.plot.right(), frame.y(0.0)));
    drawDots(painter, frame, data, fit, frame.unit * 3,
             [&](const CalibrationPoint& point, std::size_t index) {
                 if (index < fit.residuals.size())
                     return frame.y(fit.residuals[index]);
                 return std::clamp(frame.y(residualOf(fit, point)), frame.plot.top(),
                                   frame.plot.bottom());
             });
}

} // namespace

void drawCalibrationGraph(QPainter& painter, const QRectF& area, const CalibrationGraph& graph,
                          const QFont& font)
{
    static const CalibrationData noData;
    static const CalibrationFit noFit;
    const CalibrationData& data = graph.data ? *graph.data : noData;
    const CalibrationFit& fit = graph.fit ? *graph.fit : noFit;
    const char separator = graph.decimalSeparator;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font);
    painter.fillRect(area, Qt::white);
    const QFontMetricsF metrics(font, painter.device());
    // The residual plot under the graph, once there is a line to differ from.
    const bool residuals = fit.hasLine() && area.height() > metrics.height() * 12;
    QRectF graphArea = area;
    if (residuals)
        graphArea.setBottom(area.bottom() - area.height() * graph.residualShare);
    const auto [cAxis, dAxis] = graphAxes(graph, data, fit);
    const Axis rAxis = residuals ? residualAxis(fit) : Axis{};
    const Frame frame =
        layOutFrame(graphArea, cAxis, dAxis, residuals ? &rAxis : nullptr, metrics, separator);
    if (frame.plot.width() < frame.lineHeight || frame.plot.height() < frame.lineHeight) {
        painter.restore();
        return;
    }
    drawGridAndTicks(painter, graphArea, frame, separator, true);
    drawAxisTitles(painter, graphArea, frame);
    drawLines(painter, frame, fit, graph.originLine);
    const double radius = frame.unit * 4;
    drawDots(painter, frame, data, fit, radius,
             [&](const CalibrationPoint& point, std::size_t) { return frame.y(point.reading); });
    if (graph.reading)
        drawReading(painter, frame, *graph.reading, radius);
    drawEquation(painter, frame, fit, separator);
    if (residuals)
        drawResidualPlot(painter,
                         QRectF(area.left(), graphArea.bottom(), area.width(),
                                area.bottom() - graphArea.bottom()),
                         frame, rAxis, data, fit, separator);
    painter.restore();
}

} // namespace photometer::ui
