#pragma once

// The classic desktop controls Qt has no exact twin for:
// - ShapeWidget: a rectangle with a one-pixel border, solid or hatched;
// - LineWidget: a one-pixel level or upright line;
// - PictureWidget: an SVG picture stretched to the control;
// - LineArtWidget: crisp line art in units of its own (the cuvette);
// - FrameBox: the group box frame with its caption in the border;
// - TextBox: a text box that never cuts a paste;
// - DiaphragmSlider: a slider that a screen reader reads as the reading D;
// - ClickableLabel: a label that takes a click.

#include <QColor>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPalette>
#include <QPolygonF>
#include <QSlider>
#include <QWidget>

#include <optional>
#include <utility>

class QAction;
class QMenu;
class QSvgRenderer;

namespace photometer::ui {

class ShapeWidget : public QWidget {
    Q_OBJECT
public:
    enum class FillStyle { Solid, DownwardDiagonal };

    explicit ShapeWidget(QWidget* parent, FillStyle style = FillStyle::Solid,
                         const QColor& fill = Qt::white, const QColor& border = Qt::black);

    QColor fillColor() const { return fill_; }
    void setFillColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FillStyle style_;
    QColor fill_;
    QColor border_;
};

// A one-pixel level or upright line between two points given in the parent's
// pixels (the windows draw no other).
class LineWidget : public QWidget {
    Q_OBJECT
public:
    LineWidget(QWidget* parent, QPoint from, QPoint to, const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
};

// An SVG resource stretched to the widget, transparent where it draws nothing.
class PictureWidget : public QWidget {
    Q_OBJECT
public:
    PictureWidget(QWidget* parent, const QString& resource);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSvgRenderer* renderer_;
};

// A drawing of filled faces, then black lines, in units of its own.
struct LineArt {
    struct Face {
        QPolygonF outline;
        QColor fill;
    };
    struct Stroke {
        QPolygonF points;
        bool closed = false;
    };
    QSizeF units;
    QList<Face> faces;
    QList<Stroke> strokes;
    qreal strokeWidth = 1; // in units
};

// Line art stretched to the widget, transparent where it draws nothing. Drawn
// without antialiasing: its lines are about a pixel wide and must stay black,
// where smoothing would make two grey pixels of each.
class LineArtWidget : public QWidget {
    Q_OBJECT
public:
    LineArtWidget(QWidget* parent, LineArt art);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LineArt art_;
};

// A frame drawn as the classic group box: an etched border whose top line runs
// through the middle of the caption, and the parent's colour inside.
class FrameBox : public QGroupBox {
    Q_OBJECT
public:
    explicit FrameBox(QWidget* parent, const QString& caption = QString());

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

// A single-line text box that refuses, as a whole, any paste or drop that its
// length limit would cut: a cut number would be read as another number.
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    TextBox(const QString& text, QWidget* parent);

    // Whether inserting text in place of the selection keeps within the limit.
    bool holds(const QString& text) const;
    // The paste command of a standard text box context menu.
    static QAction* pasteCommand(const QMenu& menu);

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void selectAllPending();

    bool selectAllPending_ = false;
    std::pair<int, int> pendingCaret_; // caret and selection start as the focus came
    // The palette to show the selection with again, while the focus is away.
    std::optional<QPalette> hiddenSelection_;
};

// The diaphragm's slider: to a screen reader its value is the reading D it
// gives (accessibility.cpp), not a position shown nowhere. The position grows
// to the right and D = 260 - position falls: Left and Right move the handle
// the way they point, while Up and PageUp, which point nowhere on the track,
// raise D as they would any value, and Down and PageDown lower it.
class DiaphragmSlider final : public QSlider {
    Q_OBJECT
public:
    explicit DiaphragmSlider(QWidget* parent)
        : QSlider(Qt::Horizontal, parent)
    {
    }

signals:
    // A key that would move the handle beyond the end it stands at.
    void stoppedAtEnd();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// A label that reports a click: a press and release of the left button on it.
class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    ClickableLabel(const QString& text, QWidget* parent);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

} // namespace photometer::ui
