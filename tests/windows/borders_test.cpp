// Every bordered control keeps all four border lines on screen, at the scale
// factor CTest runs this with (QT_SCALE_FACTOR): rounding at fractional scales
// can let a child paint over its parent's border.
#include "controls.h"
#include "focusstyle.h"
#include "uihelpers.h"
#include "windowfixture.h"
#include "windowtoolkit.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTest>

#include <memory>

class BordersTest : public WindowTest {
    Q_OBJECT
private slots:
    void everyBorderLineIsOnScreen_data();
    void everyBorderLineIsOnScreen();
    void everyEdgeStandsOutUnderEveryPalette_data();
    void everyEdgeStandsOutUnderEveryPalette();
    void framedViewsStandOutUnderEveryPalette_data();
    void framedViewsStandOutUnderEveryPalette();
};

namespace {

// Whether each side of device, a rectangle of shot, has a line within reach
// of it that stands out by 3:1 from the pixel just outside, along most of it.
QString sideThatFades(const QImage& shot, const QRect& device, int reach)
{
    const auto standsOut = [&](bool horizontal, int outside, int step) {
        const int from = horizontal ? device.left() + reach : device.top() + reach;
        const int to = horizontal ? device.right() - reach : device.bottom() - reach;
        int seen = 0;
        for (int i = from; i <= to; ++i) {
            const QPoint out = horizontal ? QPoint(i, outside) : QPoint(outside, i);
            const QColor surround = shot.pixelColor(out);
            for (int depth = 1; depth <= reach + 1; ++depth) {
                const QPoint in = horizontal ? QPoint(i, outside + depth * step)
                                             : QPoint(outside + depth * step, i);
                if (photometer::ui::contrastRatio(shot.pixelColor(in), surround) >= 3.0) {
                    ++seen;
                    break;
                }
            }
        }
        return seen * 10 >= (to - from + 1) * 8;
    };
    if (!standsOut(true, device.top() - 1, 1))
        return QStringLiteral("top");
    if (!standsOut(true, device.bottom() + 1, -1))
        return QStringLiteral("bottom");
    if (!standsOut(false, device.left() - 1, 1))
        return QStringLiteral("left");
    if (!standsOut(false, device.right() + 1, -1))
        return QStringLiteral("right");
    return {};
}

} // namespace

void BordersTest::everyBorderLineIsOnScreen_data()
{
    QTest::addColumn<QString>("control");
    for (const char* name : {"spis1", "c", "ok1", "ok2", "Комманда1", "Комманда3"})
        QTest::newRow(name) << QString::fromUtf8(name);
}

void BordersTest::everyBorderLineIsOnScreen()
{
    QFETCH(QString, control);
    photometer::ui::MainWindow& window = fixture_->window;
    auto* widget = window.findChild<QWidget*>(control);
    QVERIFY(widget);
    if (control == QLatin1String("spis1")) {
        // With lines in it, so that the viewport paints.
        QTest::mouseClick(window.addEntryButton(), Qt::LeftButton);
        QTest::mouseClick(window.addEntryButton(), Qt::LeftButton);
    }
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.repaint();

    // What is on screen, in device pixels, a pixel round the control.
    const qreal ratio = window.devicePixelRatio();
    const QRect logical(widget->mapTo(&window, QPoint(0, 0)), widget->size());
    const QImage whole = window.grab().toImage();
    QVERIFY(!whole.isNull());
    const QRect device(
        QPoint(qFloor((logical.left() - 1) * ratio), qFloor((logical.top() - 1) * ratio)),
        QPoint(qCeil((logical.right() + 2) * ratio) - 1,
               qCeil((logical.bottom() + 2) * ratio) - 1));
    QVERIFY2(whole.rect().contains(device),
             qPrintable(QStringLiteral("%1x%2").arg(whole.width()).arg(whole.height())));
    const QImage shot = whole.copy(device);
    const QColor face = photometer::ui::buttonFaceColor();
    const QRect inside(QPoint(qCeil(ratio), qCeil(ratio)),
                       QPoint(shot.width() - 1 - qCeil(ratio), shot.height() - 1 - qCeil(ratio)));
    // An edge is there if, within two device pixels of where it belongs, a
    // line runs along most of it in a colour other than the window's.
    const auto edgeFound = [&](bool horizontal, int from, int step) {
        for (int depth = 0; depth < qCeil(2 * ratio) + 1; ++depth) {
            const int at = from + depth * step;
            int marked = 0, total = 0;
            const int length = horizontal ? inside.width() : inside.height();
            for (int i = 0; i < length; ++i) {
                const QPoint p =
                    horizontal ? QPoint(inside.left() + i, at) : QPoint(at, inside.top() + i);
                const QColor c = shot.pixelColor(p);
                marked += c != face && c != QColor(Qt::white) && qGray(c.rgb()) < 235;
                ++total;
            }
            if (marked * 10 >= total * 8)
                return true;
        }
        return false;
    };
    QVERIFY2(edgeFound(true, 0, 1), "top");
    QVERIFY2(edgeFound(true, shot.height() - 1, -1), "bottom");
    QVERIFY2(edgeFound(false, 0, 1), "left");
    QVERIFY2(edgeFound(false, shot.width() - 1, -1), "right");
}

void BordersTest::everyEdgeStandsOutUnderEveryPalette_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<QString>("control");
    for (const auto& [name, palette] : uitest::focusPalettes()) {
        for (const char* control : {"c", "spis1", "Комманда1", "Комманда3", "sl1"})
            QTest::addRow("%s, %s", name.constData(), control)
                << palette << QString::fromUtf8(control);
    }
}

void BordersTest::everyEdgeStandsOutUnderEveryPalette()
{
    // Each side of a control, unfocused, stands out from what surrounds it by
    // 3:1 at least, as a line within two pixels of where it belongs: under a
    // dark or high contrast palette the style's greys may fade into the ground.
    QFETCH(QPalette, palette);
    QFETCH(QString, control);
    // The controls take their colours as the window is made.
    const uitest::ApplicationPalette applied(palette);
    WindowFixture fixture;
    QVERIFY(fixture.show());
    photometer::ui::MainWindow& window = fixture.window;
    auto* widget = window.findChild<QWidget*>(control);
    QVERIFY(widget);
    window.clearEntriesButton()->setFocus();
    QTRY_VERIFY(!widget->hasFocus());
    QRect logical(widget->mapTo(&window, QPoint(0, 0)), widget->size());
    if (auto* slider = qobject_cast<QSlider*>(widget)) {
        // Its handle against the groove and the frame behind it.
        QStyleOptionSlider option;
        option.initFrom(slider);
        option.orientation = slider->orientation();
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = option.sliderValue = slider->value();
        option.tickPosition = slider->tickPosition();
        // Moved in from the end, so that each side has a surround.
        slider->setValue((slider->minimum() + slider->maximum()) / 2);
        option.sliderPosition = option.sliderValue = slider->value();
        const QRect moved = slider->style()->subControlRect(QStyle::CC_Slider, &option,
                                                            QStyle::SC_SliderHandle, slider);
        logical = QRect(slider->mapTo(&window, moved.topLeft()), moved.size());
    }
    window.repaint();
    const QImage whole = window.grab().toImage();
    const qreal ratio = whole.devicePixelRatio();
    const QRect device(QPoint(qFloor(logical.left() * ratio), qFloor(logical.top() * ratio)),
                       QPoint(qCeil((logical.right() + 1) * ratio) - 1,
                              qCeil((logical.bottom() + 1) * ratio) - 1));
    QVERIFY(whole.rect().contains(device.adjusted(-1, -1, 1, 1)));
    const QString fades = sideThatFades(whole, device, qCeil(2 * ratio));
    QVERIFY2(fades.isEmpty(), qPrintable(fades));
}

void BordersTest::framedViewsStandOutUnderEveryPalette_data()
{
    uitest::addPaletteRows();
}

void BordersTest::framedViewsStandOutUnderEveryPalette()
{
    // The frames the style draws round a view (the graph window's lists and
    // table, the dialogs'), and none where a frame has no line.
    QFETCH(QPalette, palette);
    const uitest::ApplicationPalette applied(palette);
    QWidget host;
    host.resize(200, 140);
    auto* list = new QListWidget(&host);
    list->setGeometry(20, 20, 100, 100);
    auto* bare = new QFrame(&host);
    bare->setFrameShape(QFrame::StyledPanel);
    bare->setLineWidth(0);
    bare->setGeometry(140, 20, 40, 100);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    const QImage shot = host.grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    const auto toDevice = [ratio](const QRect& r) {
        return QRect(QPoint(qFloor(r.left() * ratio), qFloor(r.top() * ratio)),
                     QPoint(qCeil((r.right() + 1) * ratio) - 1, qCeil((r.bottom() + 1) * ratio) - 1));
    };
    const QString fades = sideThatFades(shot, toDevice(list->geometry()), qCeil(2 * ratio));
    QVERIFY2(fades.isEmpty(), qPrintable(fades));
    QCOMPARE(sideThatFades(shot, toDevice(bare->geometry()), qCeil(2 * ratio)),
             QStringLiteral("top"));
}

QTEST_MAIN(BordersTest)
#include "borders_test.moc"
