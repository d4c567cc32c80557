// Every bordered control keeps all four border lines on screen, at the scale
// factor CTest runs this with (QT_SCALE_FACTOR): rounding at fractional scales
// can let a child paint over its parent's border.
#include "controls.h"
#include "windowfixture.h"
#include "windowtoolkit.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <memory>

class BordersTest : public WindowTest {
    Q_OBJECT
private slots:
    void everyBorderLineIsOnScreen_data();
    void everyBorderLineIsOnScreen();
};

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

QTEST_MAIN(BordersTest)
#include "borders_test.moc"
