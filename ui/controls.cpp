#include "controls.h"

#include "windowtoolkit.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QSvgRenderer>

namespace photometer::ui {

ShapeWidget::ShapeWidget(QWidget* parent, FillStyle style, const QColor& fill, const QColor& border)
    : QWidget(parent)
    , style_(style)
    , fill_(fill)
    , border_(border)
{
}

void ShapeWidget::setFillColor(const QColor& color)
{
    if (color == fill_)
        return;
    fill_ = color;
    update();
}

void ShapeWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect inside = rect().adjusted(1, 1, -1, -1);
    if (style_ == FillStyle::Solid) {
        painter.fillRect(inside, fill_);
    } else {
        // One-pixel lines from upper left to lower right, 8 pixels apart as the
        // classic hatch brush draws them; the background shows between.
        painter.setClipRect(inside);
        painter.setPen(QPen(fill_, 0));
        constexpr int spacing = 8;
        for (int start = -height(); start < width(); start += spacing)
            painter.drawLine(start, 0, start + height(), height());
    }
    painter.setClipping(false);
    painter.setPen(QPen(border_, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

LineWidget::LineWidget(QWidget* parent, QPoint from, QPoint to, const QColor& color)
    : QWidget(parent)
    , color_(color)
{
    const QRect bounds = QRect(from, to).normalized();
    setGeometry(bounds);
    from_ = from - bounds.topLeft();
    to_ = to - bounds.topLeft();
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LineWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(color_, 0));
    painter.drawLine(from_, to_);
}

namespace {

// Each drawing is parsed once a run: the task and about windows are made afresh
// at every opening. The renderers belong to the application.
QSvgRenderer* sharedRenderer(const QString& resource)
{
    static QHash<QString, QPointer<QSvgRenderer>> renderers;
    QPointer<QSvgRenderer>& renderer = renderers[resource];
    if (!renderer) {
        ensureArtResources();
        renderer = new QSvgRenderer(resource, QCoreApplication::instance());
    }
    return renderer;
}

} // namespace

PictureWidget::PictureWidget(QWidget* parent, const QString& resource)
    : QWidget(parent)
    , renderer_(sharedRenderer(resource))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PictureWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer_->render(&painter, QRectF(rect()));
}

FixedDialog::FixedDialog(QWidget* owner, const QString& caption, QSize clientPixels)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(caption);
    setWindowModality(Qt::ApplicationModal);
    setWindowIcon(programIcon());
    setFixedSize(clientPixels);
    setFont(standardFont());
    setSizeGripEnabled(false);
}

void FixedDialog::keyPressEvent(QKeyEvent* event)
{
    // QDialog would reject on Esc.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

ClickableLabel::ClickableLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
}

void ClickableLabel::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click)
        emit clicked();
}

ListBox::ListBox(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(1);
}

int ListBox::rowHeight() const
{
    return fontMetrics().height();
}

int ListBox::firstVisibleRow() const
{
    return verticalScrollBar()->value();
}

int ListBox::visibleRows() const
{
    return qMax(1, viewport()->height() / rowHeight());
}

int ListBox::rowAt(int y) const
{
    const int row = firstVisibleRow() + y / rowHeight();
    return y >= 0 && row < count() ? row : -1;
}

QRect ListBox::rowRect(int row) const
{
    return {0, (row - firstVisibleRow()) * rowHeight(), viewport()->width(), rowHeight()};
}

void ListBox::updateScrollRange()
{
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(visibleRows());
    bar->setRange(0, qMax(0, count() - visibleRows()));
}

void ListBox::appendItem(const QString& text)
{
    items_.append(text);
    const int row = count() - 1;
    if (count() > visibleRows())
        updateScrollRange();
    if (row < firstVisibleRow() + visibleRows())
        viewport()->update(rowRect(row));
    announceChildren();
}

void ListBox::clear()
{
    items_.clear();
    setCurrentRow(-1);
    updateScrollRange();
    viewport()->update();
    announceChildren();
}

void ListBox::announceChildren()
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(this, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&event);
}

void ListBox::setCurrentRow(int row)
{
    row = qBound(-1, row, count() - 1);
    if (row == current_)
        return;
    current_ = row;
    viewport()->update();
    emit currentRowChanged(current_);
}

void ListBox::ensureVisible(int row)
{
    if (row < 0)
        return;
    QScrollBar* bar = verticalScrollBar();
    if (row < bar->value())
        bar->setValue(row);
    else if (row >= bar->value() + visibleRows())
        bar->setValue(row - visibleRows() + 1);
}

void ListBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const int first = firstVisibleRow() + event->rect().top() / rowHeight();
    const int last = qMin(count() - 1, firstVisibleRow() + event->rect().bottom() / rowHeight());
    const QPalette& colours = palette();
    for (int row = first; row <= last; ++row) {
        const QRect bounds = rowRect(row);
        const bool selected = row == current_;
        if (selected)
            painter.fillRect(bounds, colours.brush(QPalette::Highlight));
        painter.setPen(colours.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter.drawText(bounds.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         items_.at(row));
    }
    if (hasFocus()) {
        // A dotted frame round the current line, or round the first visible one
        // while nothing is picked: where the arrow keys will start.
        const int row = current_ >= 0 ? current_ : firstVisibleRow();
        painter.setPen(
            QPen(colours.color(row == current_ ? QPalette::HighlightedText : QPalette::Text), 0,
                 Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rowRect(row).adjusted(0, 0, -1, -1));
    }
}

void ListBox::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void ListBox::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void ListBox::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

void ListBox::keyPressEvent(QKeyEvent* event)
{
    int row = current_;
    switch (event->key()) {
    case Qt::Key_Up:
        row = qMax(0, row - 1);
        break;
    case Qt::Key_Down:
        row = row + 1;
        break;
    case Qt::Key_PageUp:
        row = qMax(0, row - visibleRows());
        break;
    case Qt::Key_PageDown:
        row = row < 0 ? 0 : row + visibleRows();
        break;
    case Qt::Key_Home:
        row = 0;
        break;
    case Qt::Key_End:
        row = count() - 1;
        break;
    default:
        // Enter and Esc belong to the window.
        event->ignore();
        return;
    }
    if (count() == 0)
        return;
    setCurrentRow(qMin(row, count() - 1));
    ensureVisible(current_);
}

void ListBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int row = rowAt(event->position().toPoint().y());
    if (row >= 0)
        setCurrentRow(row);
}

void ListBox::scrollContentsBy(int, int)
{
    viewport()->update();
}

void ListBox::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateScrollRange();
        viewport()->update();
    }
}

} // namespace photometer::ui
