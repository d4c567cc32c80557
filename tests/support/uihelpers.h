#pragma once

#include "focusstyle.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QRegularExpression>
#include <QStringList>
#include <QStyle>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace uitest {

inline QColor grey(int level)
{
    return {level, level, level};
}

// Brings the widget's window to the front with the keyboard focus, as a click
// on it would; false if the platform would not make it active.
inline bool activate(QWidget* widget)
{
    widget->activateWindow();
    // A dialog counts as active while its owner has the focus: wait for its own.
    return QTest::qWaitFor([widget] { return QApplication::activeWindow() == widget->window(); }) &&
           QTest::qWaitForWindowActive(widget);
}

// Makes the widget's window the active one even where the platform will not:
// Qt's offscreen desktop never activates a window with nothing to focus, and
// only the call Qt 6.8 deprecates does it then.
inline void forceActive(QWidget* widget)
{
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setActiveWindow(widget->window());
    QT_WARNING_POP
}

// Replaces the box's text by typing, as the student would.
inline void typeInto(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

// QTest::keyClick takes Latin keys only; access keys here are Cyrillic letters.
// Sent through the window, as the desktop does, so that shortcuts see them.
inline void pressAltLetter(QWidget* widget, QChar letter)
{
    const auto key = static_cast<Qt::Key>(letter.toUpper().unicode());
    QTest::sendKeyEvent(QTest::Click, widget->window()->windowHandle(), key, QString(letter),
                        Qt::AltModifier);
}

// The palettes a focus must be seen under: the style's own, a dark one whose
// highlight hardly stands out from its grey, and two of high contrast.
inline QList<QPair<QByteArray, QPalette>> focusPalettes()
{
    const auto palette = [](QColor window, QColor text, QColor base, QColor highlight) {
        QPalette p(window);
        p.setColor(QPalette::WindowText, text);
        p.setColor(QPalette::Base, base);
        p.setColor(QPalette::Text, text);
        p.setColor(QPalette::Button, window);
        p.setColor(QPalette::ButtonText, text);
        p.setColor(QPalette::Highlight, highlight);
        p.setColor(QPalette::HighlightedText, base);
        return p;
    };
    return {
        {"style's own", QApplication::style()->standardPalette()},
        {"dark", palette(QColor(0x35, 0x35, 0x35), Qt::white, QColor(0x2d, 0x2d, 0x2d),
                         QColor(0x15, 0x53, 0x9e))},
        {"high contrast, dark", palette(Qt::black, Qt::white, Qt::black, QColor(0x1a, 0xeb, 0xff))},
        {"high contrast, light",
         palette(Qt::white, Qt::black, Qt::white, QColor(0x00, 0x00, 0x80))},
    };
}

inline void addPaletteRows()
{
    QTest::addColumn<QPalette>("palette");
    for (const auto& [name, palette] : focusPalettes())
        QTest::newRow(name.constData()) << palette;
}

// The application's palette for its lifetime.
class ApplicationPalette {
public:
    explicit ApplicationPalette(const QPalette& palette)
        : before_(QApplication::palette())
    {
        QApplication::setPalette(palette);
    }
    ~ApplicationPalette() { QApplication::setPalette(before_); }
    ApplicationPalette(const ApplicationPalette&) = delete;
    ApplicationPalette& operator=(const ApplicationPalette&) = delete;

private:
    QPalette before_;
};

// The pixels of widget that differ between its two looks by 3:1 at least, in
// device pixels.
inline int pixelsChangedByThreeToOne(const QImage& unfocused, const QImage& focused)
{
    int changed = 0;
    const int width = std::min(unfocused.width(), focused.width());
    const int height = std::min(unfocused.height(), focused.height());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            changed += photometer::ui::contrastRatio(unfocused.pixelColor(x, y),
                                                     focused.pixelColor(x, y)) >= 3.0;
    return changed;
}

// Each control, given the focus, differs from its unfocused self by 3:1 at
// least over an area as large as a one-pixel line round it, and shows a mark
// near its left edge that stands out from its ground by 3:1 at least.
inline void checkFocusRings(QWidget& window,
                            const QList<QPair<QWidget*, QPalette::ColorRole>>& stops)
{
    for (const auto& [widget, ground] : stops) {
        const QString what = widget->objectName();
        window.setFocus();
        QTRY_VERIFY(!widget->hasFocus());
        const QImage without = widget->grab().toImage();
        widget->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(widget->hasFocus());
        const QImage with = widget->grab().toImage();
        const int changed = pixelsChangedByThreeToOne(without, with);
        const qreal scale = with.devicePixelRatio();
        const auto needed =
            static_cast<int>(2 * (widget->width() + widget->height()) * scale * scale);
        QVERIFY2(changed >= needed,
                 qPrintable(QStringLiteral("%1: %2 of %3").arg(what).arg(changed).arg(needed)));
        const QColor groundColour = widget->palette().color(ground);
        double best = 0;
        // The first four pixels, at any scale.
        const auto edge = static_cast<int>(4 * with.devicePixelRatio());
        for (int x = 0; x < edge; ++x) {
            const int y = with.height() / 2;
            if (photometer::ui::contrastRatio(with.pixelColor(x, y), without.pixelColor(x, y)) >=
                3.0)
                best = std::max(best,
                                photometer::ui::contrastRatio(with.pixelColor(x, y), groundColour));
        }
        QVERIFY2(best >= 3.0, qPrintable(QStringLiteral("%1: %2").arg(what).arg(best)));
    }
}

// Every focus stop of window, as Tab reaches it, differs from its unfocused
// self by 3:1 at least over an area as large as a one-pixel line round it (a
// ring of two pixels gives twice that), as WCAG 2.2 asks of a focus indicator.
// Returns the stops that do not, with what they show, for the message.
inline QStringList stopsWithoutAVisibleFocus(QWidget& window)
{
    QList<QWidget*> stops;
    for (QWidget* widget = window.nextInFocusChain(); widget != &window;
         widget = widget->nextInFocusChain()) {
        if (widget->isVisible() && widget->isEnabled() && !widget->isWindow() &&
            (widget->focusPolicy() & Qt::TabFocus) && !stops.contains(widget) &&
            !widget->focusProxy())
            stops << widget;
    }
    if (stops.isEmpty())
        return {QStringLiteral("(no focus stop)")};
    QStringList unseen;
    for (qsizetype i = 0; i < stops.size(); ++i) {
        QWidget* stop = stops[i];
        // On the next stop; a window of one stop has the focus nowhere.
        if (stops.size() > 1)
            stops[(i + 1) % stops.size()]->setFocus(Qt::TabFocusReason);
        else
            stop->clearFocus();
        if (!QTest::qWaitFor([stop] { return !stop->hasFocus(); }, 2000)) {
            unseen << stop->objectName() + QStringLiteral(" (keeps the focus)");
            continue;
        }
        const QImage unfocused = stop->grab().toImage();
        stop->setFocus(Qt::TabFocusReason);
        if (!QTest::qWaitFor([stop] { return stop->hasFocus(); }, 2000)) {
            unseen << stop->objectName() + QStringLiteral(" (takes no focus)");
            continue;
        }
        const QImage focused = stop->grab().toImage();
        const int changed = pixelsChangedByThreeToOne(unfocused, focused);
        const qreal scale = focused.devicePixelRatio();
        const auto needed = static_cast<int>(2 * (stop->width() + stop->height()) * scale * scale);
        if (changed < needed)
            unseen << QStringLiteral("%1 %2 (%3 of %4)")
                          .arg(QString::fromLatin1(stop->metaObject()->className()),
                               stop->objectName())
                          .arg(changed)
                          .arg(needed);
    }
    return unseen;
}

// The first of the texts a voice would not say as written: a sign other than a
// comma or a full stop (read aloud: "двоеточие", "косая черта", "кавычка"),
// or a decimal number in digits (its comma heard as a pause between two
// numbers); empty if every one is sayable.
inline QString unsayable(const QStringList& said)
{
    static const QRegularExpression onlyWords(QStringLiteral("^[\\p{L}\\p{N} ,.]*$"));
    static const QRegularExpression decimalInDigits(QStringLiteral("\\d[,.]\\d"));
    for (const QString& text : said)
        if (!onlyWords.match(text).hasMatch() || decimalInDigits.match(text).hasMatch())
            return text;
    return {};
}

// The first of the texts with a number in digits where the words before it
// ask for a case other than the one a voice reads digits in ("по 5 точкам"
// heard as "по пять точкам"); empty if there is none.
inline QString digitsInAnotherCase(const QStringList& said)
{
    static const QRegularExpression governed(
        QStringLiteral("(^|\\s)(по|от|до|из|после|меньше|больше|около) \\d"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString& text : said)
        if (governed.match(text).hasMatch())
            return text;
    return {};
}

} // namespace uitest
