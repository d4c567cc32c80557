#pragma once

// What the windows take from the desktop for their looks: twips geometry, the
// two classic typefaces with their substitutes, system colours, the icon,
// centring, and borders on whole pixels. The services a test cannot watch on
// screen are in platformservices.h.

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QRect>
#include <QString>

class QCoreApplication;
class QLabel;
class QPainter;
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

// The desktop's high-contrast themes, HighContrast (dark on light) and
// HighContrastInverse (light on dark), by the name GTK knows them: Qt 6.4 turns
// a GTK theme into its light or its dark palette only, and loses them.
enum class HighContrast {
    None,
    Light,
    Dark,
};
HighContrast highContrastOfGtkTheme(const QString& themeName);
// The theme GTK applies here (GTK_THEME, or GTK's own setting once Qt's GTK
// platform theme has loaded it); empty where there is none.
QString desktopGtkTheme();
// The system colours of such a theme: black and white, the selection in a
// colour that stands out from both grounds.
QPalette highContrastPalette(HighContrast kind);
// Makes the desktop's high-contrast theme the application's palette, if it has
// one; cheap after the first call.
void useDesktopHighContrast();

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

// When a dialog of the program closes and none of the program's windows is
// active, the nearest of its owners still shown takes the focus back: a window
// manager may give the focus to the dialog's owner after a question closes,
// while the dialog itself closes too (openbox, a save's question answered by
// its access key), and leave it nowhere. Cheap after the first call.
void returnFocusToOwners();

// A one-pixel border (two at 150 % and over) just inside rect, on whole device
// pixels: at fractional scales a line drawn on the edge of a widget can fall
// outside what the widget is allowed to paint, and a border goes missing.
void drawPixelBorder(QPainter& painter, const QRect& rect, const QColor& color);
// rect filled on whole device pixels, for a line that is a rectangle.
void fillPixelRect(QPainter& painter, const QRect& rect, const QColor& color);

void setBackground(QWidget& widget, const QColor& color);
void setTextColor(QWidget& widget, const QColor& color);

// Hands the memory freed since to the system: glibc keeps what a large window
// freed for the next allocation, and the program would stay at its largest.
void giveBackFreedMemory();

} // namespace photometer::ui
