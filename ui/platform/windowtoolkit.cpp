#include "windowtoolkit.h"

#include <QApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QTranslator>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <dlfcn.h>
#include <initializer_list>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "art/icon16.xpm"
#include "art/icon32.xpm"

namespace photometer::ui {

void installRussianTranslation(QCoreApplication& application)
{
    auto* translator = new QTranslator(&application);
    if (translator->load(QStringLiteral(":/i18n/qtbase_ru.qm")))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

QIcon programIcon()
{
    // Built from the compiled-in arrays: reading the files through QImageReader
    // would scan the image format plugins first, a few milliseconds at start-up.
    // Built once and shared: the window system keeps the icon of every window
    // it was shown with, 6.4 KB for each opening of a dialog with its own copy.
    static const QIcon icon = [] {
        QIcon made;
        made.addPixmap(QPixmap(icon16));
        made.addPixmap(QPixmap(icon32));
        return made;
    }();
    return icon;
}

QRect toPixels(const TwipsRect& rect)
{
    return {twipsToPixels(rect.left), twipsToPixels(rect.top), twipsToPixels(rect.width),
            twipsToPixels(rect.height)};
}

QSize toPixels(int widthTwips, int heightTwips)
{
    return {twipsToPixels(widthTwips), twipsToPixels(heightTwips)};
}

QPoint pointToPixels(int leftTwips, int topTwips)
{
    return {twipsToPixels(leftTwips), twipsToPixels(topTwips)};
}

QLabel* placeLabel(QWidget* parent, const QString& text, const TwipsRect& twips, const char* name,
                   Qt::Alignment horizontal, LabelBackground background)
{
    auto* label = place(new QLabel(text, parent), twips, name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(horizontal | Qt::AlignTop);
    if (background == LabelBackground::ButtonFace)
        setBackground(*label, buttonFaceColor());
    return label;
}

namespace {

// The first of the names that is installed. Asked once: QFont::setFamilies with
// the missing classic name first costs every font its own lookup, start-up
// 1.10-1.13 x a bare Qt window against 1.06-1.07 x with this (61 runs each).
QString installedFamily(std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        QString family = QString::fromLatin1(name);
        if (QFontDatabase::hasFamily(family))
            return family;
    }
    return QString::fromLatin1(*names.begin()); // let the font matcher choose
}

} // namespace

QFont toolkitFont(Typeface typeface, double points, bool bold)
{
    static const QString sansSerif =
        installedFamily({"MS Sans Serif", "Liberation Sans", "DejaVu Sans"});
    static const QString serif =
        installedFamily({"Times New Roman", "Liberation Serif", "DejaVu Serif"});
    QFont font(typeface == Typeface::Serif ? serif : sansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QFont standardFont()
{
    return toolkitFont(Typeface::SansSerif, 8.25);
}

HighContrast highContrastOfGtkTheme(const QString& themeName)
{
    // "HighContrast:dark" names a variant; "HighContrastInverse" is the dark one.
    const QString name = themeName.section(QLatin1Char(':'), 0, 0).trimmed();
    const bool darkVariant =
        themeName.section(QLatin1Char(':'), 1).trimmed() == QLatin1String("dark");
    if (name.compare(QLatin1String("HighContrastInverse"), Qt::CaseInsensitive) == 0)
        return HighContrast::Dark;
    if (name.compare(QLatin1String("HighContrast"), Qt::CaseInsensitive) == 0)
        return darkVariant ? HighContrast::Dark : HighContrast::Light;
    return HighContrast::None;
}

namespace {

// A symbol of a library the process has loaded already, or null: the program
// does not load GTK itself.
template <typename Function>
Function* loadedSymbol(const char* library, const char* name)
{
    void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    if (!handle)
        return nullptr;
    void* symbol = dlsym(handle, name);
    dlclose(handle); // still loaded by whoever loaded it
    return reinterpret_cast<Function*>(symbol);
}

} // namespace

QString desktopGtkTheme()
{
    if (const QByteArray forced = qgetenv("GTK_THEME"); !forced.isEmpty())
        return QString::fromLocal8Bit(forced);
    using SettingsDefault = void*();
    using ObjectGet = void(void*, const char*, ...);
    using Free = void(void*);
    auto* settingsDefault =
        loadedSymbol<SettingsDefault>("libgtk-3.so.0", "gtk_settings_get_default");
    auto* objectGet = loadedSymbol<ObjectGet>("libgobject-2.0.so.0", "g_object_get");
    auto* free = loadedSymbol<Free>("libglib-2.0.so.0", "g_free");
    void* settings = settingsDefault && objectGet && free ? settingsDefault() : nullptr;
    if (!settings)
        return {};
    char* name = nullptr;
    objectGet(settings, "gtk-theme-name", &name, nullptr);
    const QString theme = QString::fromUtf8(name);
    free(name);
    return theme;
}

QPalette highContrastPalette(HighContrast kind)
{
    const bool dark = kind == HighContrast::Dark;
    const QColor ground = dark ? Qt::black : Qt::white;
    const QColor text = dark ? Qt::white : Qt::black;
    // Navy on white, cyan on black: 15:1 and 14:1 from the ground.
    const QColor selection = dark ? QColor(0x1a, 0xeb, 0xff) : QColor(0x00, 0x00, 0x80);
    // Frames and bevels in the text colour, so that each stands out as the text does.
    QPalette palette(text, ground, ground, text, text, text, ground, ground, ground);
    palette.setColor(QPalette::Shadow, text);
    palette.setColor(QPalette::Midlight, ground);
    palette.setColor(QPalette::Highlight, selection);
    palette.setColor(QPalette::HighlightedText, dark ? Qt::black : Qt::white);
    palette.setColor(QPalette::Link, selection);
    palette.setColor(QPalette::ToolTipBase, ground);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, text);
    // Unavailable commands in grey that still stands out by 4.5:1.
    const QColor unavailable = dark ? QColor(0xa0, 0xa0, 0xa0) : QColor(0x6e, 0x6e, 0x6e);
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::PlaceholderText})
        palette.setColor(QPalette::Disabled, role, unavailable);
    return palette;
}

void useDesktopHighContrast()
{
    static const bool applied = [] {
        const HighContrast kind = highContrastOfGtkTheme(desktopGtkTheme());
        if (kind != HighContrast::None)
            QApplication::setPalette(highContrastPalette(kind));
        return true;
    }();
    (void)applied;
}

QColor buttonFaceColor()
{
    return QApplication::palette().color(QPalette::Button);
}

QColor highlightTextColor()
{
    return QApplication::palette().color(QPalette::HighlightedText);
}

QPoint centredTopLeft(QSize frame, const QRect& around, const QRect& screen)
{
    const auto place = [](int centred, int size, int screenStart, int screenSize) {
        return std::max(screenStart, std::min(centred, screenStart + screenSize - size));
    };
    return {place(around.x() + (around.width() - frame.width()) / 2, frame.width(), screen.x(),
                  screen.width()),
            place(around.y() + (around.height() - frame.height()) / 2, frame.height(), screen.y(),
                  screen.height())};
}

namespace {

QMargins frameOf(const QWidget* window)
{
    const QWindow* handle = window ? window->windowHandle() : nullptr;
    return handle ? handle->frameMargins() : QMargins();
}

void centreWithFrame(QWidget& window, const QWidget* owner, const QMargins& frame)
{
    const QScreen* screen = owner ? owner->screen() : window.screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QPoint frameTopLeft =
        centredTopLeft(window.size().grownBy(frame), owner ? owner->frameGeometry() : area, area);
    // The client area's place: move() would mean the frame's corner or the
    // client's, depending on whether Qt has seen the frame yet.
    window.setGeometry(QRect(frameTopLeft + QPoint(frame.left(), frame.top()), window.size()));
}

// The window manager puts the frame round a window only once it is shown,
// under load after the first paint: once the frame is known, if it is not the
// one foreseen, the window is centred again, unless the student has moved it
// meanwhile.
class CentreWhenFramed final : public QObject {
    Q_OBJECT
public:
    CentreWhenFramed(QWidget& window, const QWidget* owner, const QMargins& foreseen)
        : QObject(&window)
        , window_(window)
        , owner_(owner)
        , foreseen_(foreseen)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            placedAt_ = window_.geometry().topLeft();
            shown_ = true;
        } else if (shown_ && (event->type() == QEvent::Paint || event->type() == QEvent::Move)) {
            const QMargins frame = frameOf(&window_);
            // Not framed yet; without a window manager, never.
            if (frame.isNull() && !foreseen_.isNull())
                return false;
            if (frame != foreseen_ && window_.geometry().topLeft() == placedAt_)
                centreWithFrame(window_, owner_, frame);
            window_.removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QWidget& window_;
    const QWidget* owner_;
    QMargins foreseen_;
    QPoint placedAt_;
    bool shown_ = false;
};

} // namespace

void centreWindow(QWidget& window, const QWidget* owner)
{
    if (QLayout* layout = window.layout())
        layout->activate();
    // Before its first showing a window has no frame yet: its owner's is the best guess.
    QMargins frame = frameOf(&window);
    if (frame.isNull())
        frame = frameOf(owner);
    centreWithFrame(window, owner, frame);
    if (!window.isVisible())
        new CentreWhenFramed(window, owner, frame);
}

namespace {

class FocusBackToOwner final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Hide || !watched->isWidgetType())
            return false;
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog || !dialog->isWindow())
            return false;
        QWidget* active = QApplication::activeWindow();
        if (active && active != dialog)
            return false;
        QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
        while (owner && !owner->isVisible())
            owner = owner->parentWidget() ? owner->parentWidget()->window() : nullptr;
        if (owner)
            owner->activateWindow();
        return false;
    }
};

} // namespace

void returnFocusToOwners()
{
    static const bool installed = [] {
        qApp->installEventFilter(new FocusBackToOwner(qApp));
        return true;
    }();
    (void)installed;
}

namespace {

// rect in device pixels, shrunk to the whole pixels it covers.
QRect wholeDevicePixels(const QTransform& toDevice, const QRect& rect)
{
    constexpr qreal slack = 1e-6;
    const QRectF device = toDevice.mapRect(QRectF(rect));
    const int left = static_cast<int>(std::ceil(device.left() - slack));
    const int top = static_cast<int>(std::ceil(device.top() - slack));
    const int right = static_cast<int>(std::floor(device.right() + slack));
    const int bottom = static_cast<int>(std::floor(device.bottom() + slack));
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

void fillDevicePixels(QPainter& painter, const QTransform& toDevice, const QRect& device,
                      const QColor& color)
{
    painter.fillRect(toDevice.inverted().mapRect(QRectF(device)), color);
}

} // namespace

void drawPixelBorder(QPainter& painter, const QRect& rect, const QColor& color)
{
    const QTransform toDevice = painter.deviceTransform();
    const QRect device = wholeDevicePixels(toDevice, rect);
    const int line = std::max(1, static_cast<int>(std::lround(toDevice.m11())));
    for (const QRect& side :
         {QRect(device.left(), device.top(), device.width(), line),
          QRect(device.left(), device.bottom() + 1 - line, device.width(), line),
          QRect(device.left(), device.top(), line, device.height()),
          QRect(device.right() + 1 - line, device.top(), line, device.height())})
        fillDevicePixels(painter, toDevice, side, color);
}

void fillPixelRect(QPainter& painter, const QRect& rect, const QColor& color)
{
    const QTransform toDevice = painter.deviceTransform();
    QRect device = wholeDevicePixels(toDevice, rect);
    // A line narrower than a device pixel still takes one.
    device.setWidth(std::max(1, device.width()));
    device.setHeight(std::max(1, device.height()));
    fillDevicePixels(painter, toDevice, device, color);
}

void setBackground(QWidget& widget, const QColor& color)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, color);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

void setTextColor(QWidget& widget, const QColor& color)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, color);
    widget.setPalette(palette);
}

void giveBackFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace photometer::ui

#include "windowtoolkit.moc"
