#include "controls.h"

#include "windowtoolkit.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QSvgRenderer>

#include <algorithm>
#include <utility>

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
    if (style_ == FillStyle::Solid) {
        painter.fillRect(rect(), fill_);
    } else {
        // One-pixel lines from upper left to lower right, 8 pixels apart as the
        // classic hatch brush draws them; the background shows between.
        painter.setClipRect(rect().adjusted(1, 1, -1, -1));
        painter.setPen(QPen(fill_, 0));
        constexpr int spacing = 8;
        for (int start = -height(); start < width(); start += spacing)
            painter.drawLine(start, 0, start + height(), height());
        painter.setClipping(false);
    }
    drawPixelBorder(painter, rect(), border_);
}

LineWidget::LineWidget(QWidget* parent, QPoint from, QPoint to, const QColor& color)
    : QWidget(parent)
    , color_(color)
{
    Q_ASSERT(from.x() == to.x() || from.y() == to.y());
    setGeometry(QRect(from, to).normalized());
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LineWidget::paintEvent(QPaintEvent*)
{
    // The widget is the line: a rectangle a pixel across, on whole device
    // pixels at any scale.
    QPainter painter(this);
    fillPixelRect(painter, rect(), color_);
}

namespace {

// Each drawing is parsed once a run: the task and about windows are made afresh
// at every opening. The renderers belong to the application.
QSvgRenderer* sharedRenderer(const QString& resource)
{
    static QHash<QString, QPointer<QSvgRenderer>> renderers;
    QPointer<QSvgRenderer>& renderer = renderers[resource];
    if (!renderer) {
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

LineArtWidget::LineArtWidget(QWidget* parent, LineArt art)
    : QWidget(parent)
    , art_(std::move(art))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LineArtWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const qreal xScale = width() / art_.units.width();
    const qreal yScale = height() / art_.units.height();
    const QTransform toPixels = QTransform::fromScale(xScale, yScale);
    painter.setPen(Qt::NoPen);
    for (const LineArt::Face& face : art_.faces) {
        painter.setBrush(face.fill);
        painter.drawPolygon(toPixels.map(face.outline));
    }
    // Never thinner than a pixel: a thinner line can fall between the pixels.
    const qreal lineWidth = std::max(1.0, art_.strokeWidth * std::min(xScale, yScale));
    painter.setPen(QPen(Qt::black, lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    for (const LineArt::Stroke& stroke : art_.strokes) {
        if (stroke.closed)
            painter.drawPolygon(toPixels.map(stroke.points));
        else
            painter.drawPolyline(toPixels.map(stroke.points));
    }
}

FrameBox::FrameBox(QWidget* parent, const QString& caption)
    : QGroupBox(caption, parent)
{
}

bool FrameBox::event(QEvent* event)
{
    // A group box takes the keys that press a button for its check box, even
    // without one, as they come up from its children; the GNOME platform theme
    // (also Xfce's, MATE's...) counts Enter among them, and Enter would never
    // reach the default button.
    if (!isCheckable() &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
        return QWidget::event(event);
    return QGroupBox::event(event);
}

void FrameBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFontMetrics metrics(font());
    // As the classic group box: an etched border (a dark line with a light one
    // inside and below it) whose top is at half the text height, the caption 7
    // pixels in, with a pixel of clear space either side of it.
    const int top = metrics.height() / 2 - 1;
    const QRect outer(0, top, width() - 1, height() - top - 1);
    drawPixelBorder(painter, outer.translated(1, 1), palette().color(QPalette::Light));
    drawPixelBorder(painter, outer, palette().color(QPalette::Dark));
    const QString caption = title();
    if (caption.isEmpty())
        return;
    constexpr int captionLeft = 7;
    const QRect text(captionLeft, 0, metrics.horizontalAdvance(caption), metrics.height());
    painter.fillRect(text.adjusted(-1, 0, 1, 0), palette().color(backgroundRole()));
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, caption);
}

QAction* TextBox::pasteCommand(const QMenu& menu)
{
    // Qt names none of its commands, but shows each with its shortcut.
    const QString shortcut =
        QLatin1Char('\t') + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    for (QAction* action : menu.actions()) {
        if (action->text().endsWith(shortcut))
            return action;
    }
    return nullptr;
}

TextBox::TextBox(const QString& text, QWidget* parent)
    : QLineEdit(text, parent)
{
}

bool TextBox::holds(const QString& text) const
{
    return this->text().size() - selectedText().size() + text.size() <= maxLength();
}

void TextBox::focusInEvent(QFocusEvent* event)
{
    // Whenever the focus comes back by the keyboard or with the window (Tab,
    // the menu bar, a dialog or another window closed), the text is selected
    // as at start, so that what the student types replaces it. A click places
    // the caret; the box's own context menu leaves the selection as it was.
    // Qt selects as Tab brings the focus, and tells a screen reader of the
    // selection before the focus, so the text is read twice: the selection
    // comes just after the focus instead, and before anything that would act on it.
    if (hiddenSelection_)
        setPalette(*std::exchange(hiddenSelection_, std::nullopt));
    if (event->reason() == Qt::MouseFocusReason || event->reason() == Qt::PopupFocusReason) {
        QLineEdit::focusInEvent(event);
        return;
    }
    QFocusEvent other(event->type(), Qt::OtherFocusReason);
    QLineEdit::focusInEvent(&other);
    selectAllPending_ = true;
    pendingCaret_ = {cursorPosition(), selectionStart()};
    QMetaObject::invokeMethod(this, &TextBox::selectAllPending, Qt::QueuedConnection);
}

void TextBox::focusOutEvent(QFocusEvent* event)
{
    // Qt drops the selection as the focus leaves, and a screen reader says
    // "Текст не выделен" of the box left behind at every Tab. As a classic
    // text box does, it keeps the selection while the focus is away, unseen.
    QFocusEvent keeping(event->type(), Qt::ActiveWindowFocusReason);
    QLineEdit::focusOutEvent(&keeping);
    if (!hiddenSelection_) {
        hiddenSelection_ = palette();
        QPalette unseen = palette();
        for (const auto group : {QPalette::Active, QPalette::Inactive}) {
            unseen.setColor(group, QPalette::Highlight, unseen.color(group, QPalette::Base));
            unseen.setColor(group, QPalette::HighlightedText, unseen.color(group, QPalette::Text));
        }
        setPalette(unseen);
    }
}

void TextBox::selectAllPending()
{
    // Where the program has put the caret itself since, it stays there.
    if (std::exchange(selectAllPending_, false) && selectedText() != text() &&
        pendingCaret_ == std::pair{cursorPosition(), selectionStart()})
        selectAll();
}

bool TextBox::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::DragEnter:
    case QEvent::FocusOut:
        selectAllPending();
        break;
    default:
        break;
    }
    return QLineEdit::event(event);
}

void TextBox::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste) && !holds(QGuiApplication::clipboard()->text())) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TextBox::mouseReleaseEvent(QMouseEvent* event)
{
    // The middle button pastes the X11 selection.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection() &&
        !holds(QGuiApplication::clipboard()->text(QClipboard::Selection))) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TextBox::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (QAction* paste = pasteCommand(*menu))
        paste->setEnabled(paste->isEnabled() && holds(QGuiApplication::clipboard()->text()));
    menu->popup(event->globalPos());
}

void TextBox::dragMoveEvent(QDragMoveEvent* event)
{
    QLineEdit::dragMoveEvent(event);
    if (event->mimeData()->hasText() && !holds(event->mimeData()->text()))
        event->ignore();
}

void TextBox::dropEvent(QDropEvent* event)
{
    if (event->mimeData()->hasText() && !holds(event->mimeData()->text())) {
        event->ignore();
        return;
    }
    QLineEdit::dropEvent(event);
}

void DiaphragmSlider::keyPressEvent(QKeyEvent* event)
{
    const int before = value();
    bool moveKey = true;
    switch (event->key()) {
    case Qt::Key_Up:
        triggerAction(SliderSingleStepSub);
        break;
    case Qt::Key_Down:
        triggerAction(SliderSingleStepAdd);
        break;
    case Qt::Key_PageUp:
        triggerAction(SliderPageStepSub);
        break;
    case Qt::Key_PageDown:
        triggerAction(SliderPageStepAdd);
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        QSlider::keyPressEvent(event);
        break;
    default:
        moveKey = false;
        QSlider::keyPressEvent(event);
        break;
    }
    if (!moveKey)
        return;
    event->accept();
    if (value() == before)
        emit stoppedAtEnd();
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

} // namespace photometer::ui
