#pragma once

// What the windows take from the desktop: twips geometry, the two classic
// typefaces with their substitutes, system colours, and the services a test
// cannot watch on screen (beep, message box, modal loop, clock, seed, regional
// decimal separator), gathered behind PlatformServices so tests can replace them.

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QRect>
#include <QString>
#include <cstdint>

class QCoreApplication;
class QDateTime;
class QDialog;
class QLabel;
class QPainter;
class QPrinter;
class QWidget;

namespace photometer::ui {

inline constexpr int TWIPS_PER_PIXEL = 15;

// A control's left, top, width and height in twips.
struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

constexpr int twipsToPixels(int twips)
{
    return (twips + (twips >= 0 ? TWIPS_PER_PIXEL / 2 : -TWIPS_PER_PIXEL / 2)) / TWIPS_PER_PIXEL;
}

QRect toPixels(const TwipsRect& rect);
QSize toPixels(int widthTwips, int heightTwips);
QPoint pointToPixels(int leftTwips, int topTwips);

// Names a control (objectName) and puts it where its twips say.
template <typename Widget>
Widget* place(Widget* widget, const TwipsRect& twips, const char* name)
{
    widget->setGeometry(toPixels(twips));
    widget->setObjectName(QString::fromUtf8(name));
    return widget;
}

enum class LabelBackground {
    ButtonFace, // opaque, as classic labels are
    Transparent,
};

// A plain-text label placed by its twips, its text at the top with the given
// horizontal alignment.
QLabel* placeLabel(QWidget* parent, const QString& text, const TwipsRect& twips, const char* name,
                   Qt::Alignment horizontal = Qt::AlignLeft,
                   LabelBackground background = LabelBackground::ButtonFace);

enum class Typeface {
    SansSerif, // "MS Sans Serif"
    Serif,     // "Times New Roman"
};

// The typeface at the given size, falling back to metric-compatible substitutes
// where the classic font is not installed.
QFont toolkitFont(Typeface typeface, double points, bool bold = false);
// "MS Sans Serif" 8.25 pt, the font of every control that names none.
QFont standardFont();

// Qt's own texts (context menus, standard buttons) in Russian, whatever the
// locale: every text of the program is Russian.
void installRussianTranslation(QCoreApplication& application);

// The eyepiece icon every window and the program file carry.
QIcon programIcon();

QColor buttonFaceColor();
QColor highlightTextColor();

// The top-left corner that puts a window of this size, frame included, in the
// middle of around, moved onto screen where it would stick out; a window larger
// than the screen keeps its top-left corner on it.
QPoint centredTopLeft(QSize frame, const QRect& around, const QRect& screen);
// Places a top-level window, title bar and border included, in the middle of its
// owner, or of its screen's available area when it has none; and again once the
// window manager has framed it, if the frame is not the one foreseen.
void centreWindow(QWidget& window, const QWidget* owner = nullptr);

// A one-pixel border (two at 150 % and over) just inside rect, on whole device
// pixels: at fractional scales a line drawn on the edge of a widget can fall
// outside what the widget is allowed to paint, and a border goes missing.
void drawPixelBorder(QPainter& painter, const QRect& rect, const QColor& color);
// rect filled on whole device pixels, for a line that is a rectangle.
void fillPixelRect(QPainter& painter, const QRect& rect, const QColor& color);

void setBackground(QWidget& widget, const QColor& color);
void setTextColor(QWidget& widget, const QColor& color);

class PlatformServices {
public:
    virtual ~PlatformServices() = default;

    // Modal: returns once the student has dismissed it.
    virtual void showCriticalMessage(QWidget* parent, const QString& title,
                                     const QString& text) = 0;
    virtual void beep() = 0;
    // The separator of the user's regional settings at the time of the call.
    virtual char decimalSeparator() const = 0;
    // Shows dialog modally and returns once it is closed.
    virtual void runModal(QDialog& dialog) = 0;
    // Seconds on a clock that only goes forward, fine enough for 1/8 s.
    virtual double clockSeconds() = 0;
    // Lets time pass without handling any event.
    virtual void pause(double seconds) = 0;
    // Seed for the task value, from the time of day.
    virtual std::uint64_t timeOfDaySeed() = 0;
    // The date and time a printed protocol carries.
    virtual QDateTime currentDateTime() = 0;
    // The save dialog, starting at suggested; empty if the student cancels.
    virtual QString chooseSaveFile(QWidget* parent, const QString& suggested) = 0;
    // The print dialog; false if the student cancels.
    virtual bool choosePrinter(QWidget* parent, QPrinter& printer) = 0;
};

// The real desktop.
class DesktopServices final : public PlatformServices {
public:
    DesktopServices();
    void showCriticalMessage(QWidget* parent, const QString& title, const QString& text) override;
    void beep() override;
    char decimalSeparator() const override;
    void runModal(QDialog& dialog) override;
    double clockSeconds() override;
    void pause(double seconds) override;
    std::uint64_t timeOfDaySeed() override;
    QDateTime currentDateTime() override;
    QString chooseSaveFile(QWidget* parent, const QString& suggested) override;
    bool choosePrinter(QWidget* parent, QPrinter& printer) override;

private:
    std::int64_t startNanoseconds_;
};

} // namespace photometer::ui
