#include "plotwidget.h"

#include "windowtoolkit.h"

#include <QPainter>

#include <utility>

namespace photometer::ui {

QFont graphFont()
{
    return toolkitFont(Typeface::SansSerif, 9);
}

PlotWidget::PlotWidget(QWidget* parent, std::shared_ptr<const CalibrationGraph> graph)
    : QWidget(parent)
    , graph_(std::move(graph))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PlotWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawCalibrationGraph(painter, rect(), *graph_, graphFont());
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace photometer::ui
