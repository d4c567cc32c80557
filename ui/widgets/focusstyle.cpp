#include "focusstyle.h"

#include "windowtoolkit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>
#include <cmath>

namespace photometer::ui {

namespace {

double luminance(const QColor& colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

// The colours a focus ring may take on a ground of palette's role, best first:
// the highlight, the ground's text colour, then black and white, one of which
// stands out from any colour by 4.5:1.
QList<QColor> ringColours(const QPalette& palette, QPalette::ColorRole ground)
{
    return {palette.color(QPalette::Highlight),
            palette.color(ground == QPalette::Base     ? QPalette::Text
                          : ground == QPalette::Button ? QPalette::ButtonText
                                                       : QPalette::WindowText),
            QColor(Qt::black), QColor(Qt::white)};
}

// The two lines of the ring, inset pixels inside rect.
QList<QRect> ringLines(const QRect& rect, int inset)
{
    return {rect.adjusted(inset, inset, -inset, -inset),
            rect.adjusted(inset + 1, inset + 1, -inset - 1, -inset - 1)};
}

// The colour of a ring over the control as it looks without the focus: the
// first that stands out by 3:1 from the ground and from (nearly) every pixel
// it covers, so that the ring is seen against the control's unfocused self,
// whatever the style draws there (a default button's frame in the highlight).
QColor ringColourOver(const QPalette& palette, QPalette::ColorRole ground, const QImage& unfocused,
                      const QList<QRect>& lines)
{
    QList<QColor> covered;
    const qreal scale = unfocused.devicePixelRatio();
    const auto sample = [&](int x, int y) {
        const QPoint device(qRound(x * scale), qRound(y * scale));
        if (unfocused.rect().contains(device))
            covered << unfocused.pixelColor(device);
    };
    for (const QRect& line : lines) {
        for (int x = line.left(); x <= line.right(); ++x) {
            sample(x, line.top());
            sample(x, line.bottom());
        }
        for (int y = line.top(); y <= line.bottom(); ++y) {
            sample(line.left(), y);
            sample(line.right(), y);
        }
    }
    QColor best;
    double bestShare = -1;
    for (const QColor& candidate : ringColours(palette, ground)) {
        if (contrastRatio(candidate, palette.color(ground)) < 3.0)
            continue;
        const auto standsOut = std::count_if(covered.begin(), covered.end(), [&](const QColor& c) {
            return contrastRatio(candidate, c) >= 3.0;
        });
        const double share = covered.isEmpty() ? 1.0 : double(standsOut) / double(covered.size());
        if (share >= 0.95)
            return candidate;
        if (share > bestShare) {
            bestShare = share;
            best = candidate;
        }
    }
    return best.isValid() ? best : focusColour(palette, ground);
}

// A two-pixel ring, inset pixels inside rect, on whole device pixels.
void drawRing(QPainter* painter, const QRect& rect, int inset, const QColor& colour)
{
    for (const QRect& line : ringLines(rect, inset))
        drawPixelBorder(*painter, line, colour);
}

// Marks the focus on a list or a tree (Qt's file dialog has both) all round it:
// the style marks only the current line, and none while there is none. Above
// the viewport, which would paint over a ring drawn by the view itself.
class ViewFocusRing final : public QWidget {
    Q_OBJECT
public:
    explicit ViewFocusRing(QAbstractScrollArea& view)
        : QWidget(&view)
    {
        // Named as Qt names the parts of its scroll areas, which are not controls.
        setObjectName(QStringLiteral("qt_focus_ring"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(view.rect());
        view.installEventFilter(this);
        raise();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Resize:
            setGeometry(parentWidget()->rect());
            break;
        case QEvent::ChildAdded:
            // Above anything the view adds later, a header or a border of its own.
            QMetaObject::invokeMethod(this, &QWidget::raise, Qt::QueuedConnection);
            break;
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            update();
            break;
        default:
            break;
        }
        return false;
    }
    void paintEvent(QPaintEvent*) override
    {
        if (!parentWidget()->hasFocus())
            return;
        QPainter painter(this);
        drawRing(&painter, rect(), 1, focusColour(palette(), QPalette::Base));
    }
};

class FocusStyle final : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    void polish(QWidget* widget) override
    {
        QProxyStyle::polish(widget);
        auto* view = qobject_cast<QAbstractItemView*>(widget);
        if (view && view->focusPolicy() != Qt::NoFocus &&
            !view->findChild<ViewFocusRing*>(QString(), Qt::FindDirectChildrenOnly))
            new ViewFocusRing(*view);
    }
    using QProxyStyle::polish;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override
    {
        // A lone Alt takes the keyboard to the menu bar, its first entry
        // highlighted, as on Windows, whatever the desktop's style would say.
        if (hint == SH_MenuBar_AltKeyNavigation)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        // A focus rectangle is the style's mark of its own: the ring stands in for it.
        if (element == PE_FrameFocusRect) {
            drawRing(painter, option->rect, 0, focusColour(option->palette, QPalette::Window));
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        // A tool button's ring goes round its very edge.
        if ((element == PE_PanelLineEdit || element == PE_PanelButtonCommand ||
             element == PE_IndicatorCheckBox || element == PE_IndicatorRadioButton) &&
            !(widget && widget->inherits("QToolButton")))
            drawEdge(painter, option->rect, option->palette);
        if (element == PE_PanelLineEdit && hasFocus(option)) {
            ringOver(option, painter, QPalette::Base, [&](QPainter* unfocused) {
                if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option)) {
                    QStyleOptionFrame copy = *frame;
                    copy.state &= ~State_HasFocus;
                    QProxyStyle::drawPrimitive(element, &copy, unfocused, widget);
                }
            });
        }
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        // The entry a lone Alt or an arrow key stands on in the menu bar: Fusion
        // highlights an entry only while it is pressed or its menu is open.
        if (element == CE_MenuBarItem && option->state.testFlag(State_Selected) && widget &&
            widget->hasFocus()) {
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
                QStyleOptionMenuItem selected = *item;
                selected.state |= State_Sunken;
                QProxyStyle::drawControl(element, &selected, painter, widget);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element == CE_ShapedFrame) {
            const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
            if (frame && frame->frameShape != QFrame::NoFrame && frame->frameShape != QFrame::HLine &&
                frame->frameShape != QFrame::VLine && frame->lineWidth > 0)
                drawEdge(painter, option->rect, option->palette);
        }
        if (element == CE_PushButton && hasFocus(option)) {
            const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
            ringOver(option, painter, QPalette::Button, [&](QPainter* unfocused) {
                QStyleOptionButton copy = *button;
                copy.state &= ~State_HasFocus;
                QProxyStyle::drawControl(element, &copy, unfocused, widget);
            });
        }
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override
    {
        if (control == CC_ToolButton && hasFocus(option)) {
            // Without the style's own mark, a dotted rectangle over the icon.
            if (const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(option)) {
                QStyleOptionToolButton copy = *tool;
                copy.state &= ~State_HasFocus;
                QProxyStyle::drawComplexControl(control, &copy, painter, widget);
                // Round the button's edge: most tool buttons have no frame
                // but while checked, and a small icon leaves little room inside.
                ringOver(
                    option, painter, QPalette::Button,
                    [&](QPainter* unfocused) {
                        QProxyStyle::drawComplexControl(control, &copy, unfocused, widget);
                    },
                    0);
                return;
            }
        }
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        if (control == CC_Slider && (option->subControls & SC_SliderHandle))
            // The groove on one side of the handle is filled in the highlight.
            drawEdge(painter, subControlRect(control, option, SC_SliderHandle, widget),
                     option->palette, option->palette.color(QPalette::Highlight));
        if ((control == CC_Slider || control == CC_ComboBox || control == CC_SpinBox) &&
            hasFocus(option)) {
            const QPalette::ColorRole ground =
                control == CC_Slider ? QPalette::Window : QPalette::Button;
            ringOver(option, painter, ground, [&](QPainter* unfocused) {
                drawWithoutFocus(control, option, unfocused, widget);
            });
        }
    }

private:
    // A one-pixel edge round rect that stands out from the window's ground by
    // 3:1 at least, whatever the palette: the style's own edges are greys that
    // fade into a dark or high contrast ground.
    static void drawEdge(QPainter* painter, const QRect& rect, const QPalette& palette,
                         const QColor& alsoBeside = {})
    {
        if (rect.width() < 3 || rect.height() < 3)
            return;
        drawPixelBorder(*painter, rect, edgeColour(palette, alsoBeside));
    }

    static bool hasFocus(const QStyleOption* option)
    {
        return option->state.testFlag(State_HasFocus) && option->state.testFlag(State_Enabled);
    }

    // A copy of the option of its own type: QStyleOption has no virtual
    // destructor, so it is never held through its base.
    template <typename Option>
    void drawCopyWithoutFocus(ComplexControl control, const QStyleOptionComplex* option,
                              QPainter* painter, const QWidget* widget) const
    {
        Option copy(*qstyleoption_cast<const Option*>(option));
        copy.state &= ~State_HasFocus;
        QProxyStyle::drawComplexControl(control, &copy, painter, widget);
    }
    void drawWithoutFocus(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const
    {
        if (control == CC_Slider)
            drawCopyWithoutFocus<QStyleOptionSlider>(control, option, painter, widget);
        else if (control == CC_ComboBox)
            drawCopyWithoutFocus<QStyleOptionComboBox>(control, option, painter, widget);
        else
            drawCopyWithoutFocus<QStyleOptionSpinBox>(control, option, painter, widget);
    }

    // A ring of two pixels just inside the control's frame, in a colour that
    // stands out from the control as drawUnfocused draws it without the focus.
    template <typename DrawUnfocused>
    static void ringOver(const QStyleOption* option, QPainter* painter, QPalette::ColorRole ground,
                         DrawUnfocused drawUnfocused, int inset = frameInset)
    {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QImage unfocused((QSizeF(option->rect.size()) * scale).toSize(),
                         QImage::Format_ARGB32_Premultiplied);
        unfocused.setDevicePixelRatio(scale);
        unfocused.fill(option->palette.color(ground));
        {
            QPainter offscreen(&unfocused);
            offscreen.translate(-option->rect.topLeft());
            drawUnfocused(&offscreen);
        }
        const QRect local(QPoint(0, 0), option->rect.size());
        const QColor colour =
            ringColourOver(option->palette, ground, unfocused, ringLines(local, inset));
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        drawRing(painter, option->rect, inset, colour);
        painter->restore();
    }

    // Inside the frame the style draws round a button or a box (in the
    // highlight, round a default button): on the face, which the ring is to
    // stand out from.
    static constexpr int frameInset = 2;
};

} // namespace

double contrastRatio(const QColor& first, const QColor& second)
{
    const double a = luminance(first);
    const double b = luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor edgeColour(const QPalette& palette, const QColor& alsoBeside)
{
    const QColor ground = palette.color(QPalette::Window);
    const QColor beside = alsoBeside.isValid() ? alsoBeside : ground;
    for (const QColor& colour : {palette.color(QPalette::Shadow), palette.color(QPalette::WindowText),
                                 QColor(Qt::black), QColor(Qt::white)}) {
        if (contrastRatio(colour, ground) >= 3.0 && contrastRatio(colour, beside) >= 3.0)
            return colour;
    }
    return palette.color(QPalette::WindowText);
}

QColor focusColour(const QPalette& palette, QPalette::ColorRole ground)
{
    const QColor background = palette.color(ground);
    const QColor highlight = palette.color(QPalette::Highlight);
    if (contrastRatio(highlight, background) >= 3.0)
        return highlight;
    return palette.color(ground == QPalette::Base     ? QPalette::Text
                         : ground == QPalette::Button ? QPalette::ButtonText
                                                      : QPalette::WindowText);
}

void installFocusStyle()
{
    if (dynamic_cast<FocusStyle*>(QApplication::style()))
        return;
    // Over a style of the same name as the desktop's, which the proxy owns.
    QApplication::setStyle(new FocusStyle(QStyleFactory::create(QApplication::style()->name())));
}

} // namespace photometer::ui

#include "focusstyle.moc"
