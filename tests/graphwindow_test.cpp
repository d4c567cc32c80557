#include "graphwindow.h"
#include "uihelpers.h"
#include "windowfixture.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using photometer::ui::GraphWindow;
using photometer::ui::PlatformServices;

class GraphWindowTest : public WindowTest {
    Q_OBJECT
private slots:
    void opensFromTheJournal_data();
    void opensFromTheJournal();
    void figuresMatchAnIndependentFit();
    void readingIsTurnedBack_data();
    void readingIsTurnedBack();
    void withoutALineTheBoxIsOff();
    void savesThePicture_data();
    void savesThePicture();
    void keyboardWalksTheWindow();
    void drawsTheReading();
    void readingsOffThePlotDrawNothingStray_data();
    void readingsOffThePlotDrawNothingStray();
    void focusIsSeenUnderEveryPalette_data();
    void focusIsSeenUnderEveryPalette();

private:
    // The student measures: types C, presses Enter, moves the slider to D, adds.
    // An unreadable text is recorded as typed, without Enter (which would reset it).
    void measure(const QString& concentration, int reading)
    {
        uitest::typeInto(window_->concentrationBox(), concentration);
        if (concentration != QLatin1String("abc"))
            QTest::mouseClick(window_->enterButton(), Qt::LeftButton);
        window_->diaphragmSlider()->setValue(260 - reading);
        QTest::mouseClick(window_->addEntryButton(), Qt::LeftButton);
    }
    void measureFive()
    {
        const std::pair<const char*, int> readings[] = {
            {"0,1", 19}, {"0,2", 36}, {"0,3", 55}, {"0,4", 71}, {"0,5", 91}};
        for (const auto& [c, d] : readings)
            measure(QString::fromLatin1(c), d);
    }
    void openGraph(const std::function<void(GraphWindow&)>& check)
    {
        QVERIFY(fixture_->whileOpen(window_->graphCommand(), check));
    }
};

namespace {

// Least squares by the normal equations in long double, apart from the
// program's centred sums: (slope, intercept, s, Sxx, mean D).
struct Independent {
    long double slope, intercept, s, sxx, meanD;
};

Independent independentFit(const std::vector<std::pair<long double, long double>>& points)
{
    long double n = points.size(), sc = 0, sd = 0, scc = 0, scd = 0;
    for (const auto& [c, d] : points) {
        sc += c;
        sd += d;
        scc += c * c;
        scd += c * d;
    }
    const long double slope = (n * scd - sc * sd) / (n * scc - sc * sc);
    const long double intercept = (sd - slope * sc) / n;
    long double sse = 0;
    for (const auto& [c, d] : points)
        sse += (d - intercept - slope * c) * (d - intercept - slope * c);
    return {slope, intercept, std::sqrt(sse / (n - 2)), scc - sc * sc / n, sd / n};
}

QString fixed(long double value, int decimals)
{
    return QString::number(static_cast<double>(value), 'f', decimals).replace('.', ',');
}

int pixelsWhere(const QImage& image, bool (*colourIs)(const QColor&))
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += colourIs(image.pixelColor(x, y));
    return count;
}

// The reading's dashes are the one red of the picture, the line its blue.
bool readingRed(const QColor& c)
{
    return c.red() > 120 && c.green() < 90 && c.blue() < 90;
}
bool lineBlue(const QColor& c)
{
    return c.blue() > 110 && c.red() < 60;
}

const std::vector<std::pair<long double, long double>> fivePoints{
    {0.1L, 19}, {0.2L, 36}, {0.3L, 55}, {0.4L, 71}, {0.5L, 91}};

} // namespace

void GraphWindowTest::opensFromTheJournal_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Ctrl+G") << "keys";
    QTest::newRow("context menu") << "menu";
}

void GraphWindowTest::opensFromTheJournal()
{
    QFETCH(QString, how);
    measureFive();
    bool opened = false;
    services_->onModal = [&](QDialog& dialog) {
        auto* graph = qobject_cast<GraphWindow*>(&dialog);
        QVERIFY(graph);
        QVERIFY(QTest::qWaitForWindowActive(graph));
        opened = true;
        QCOMPARE(graph->windowTitle(), QStringLiteral("Градуировочный график"));
        QVERIFY(graph->isModal());
        QCOMPARE(graph->fit().pointCount, std::size_t{5});
        // The focus starts on the box for the task's D.
        QTRY_COMPARE(QApplication::focusWidget(), graph->readingBox());
    };
    if (how == QStringLiteral("keys")) {
        QTest::keyClick(window_, Qt::Key_G, Qt::ControlModifier);
    } else {
        // The offscreen platform makes no context menu event of the Menu key.
        QWidget* list = window_->journalList();
        list->setFocus();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(1, 1),
                                list->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(list, &event);
        QMenu* menu = window_->journalMenu();
        QVERIFY(menu->isVisible());
        menu->setActiveAction(window_->graphCommand());
        QTest::keyClick(menu, Qt::Key_Return);
    }
    QTRY_VERIFY(opened);
    services_->onModal = nullptr;
    QCOMPARE(services_->modalWindowsShown, 1);
}

void GraphWindowTest::figuresMatchAnIndependentFit()
{
    measureFive();
    measure(QStringLiteral("abc"), 40); // left out, and said so
    measure(QStringLiteral("2"), 40);   // corrected on Enter to 0,99, counted as 0,99
    std::vector<std::pair<long double, long double>> points = fivePoints;
    points.emplace_back(0.99L, 40);
    const Independent expected = independentFit(points);

    openGraph([&](GraphWindow& graph) {
        QVERIFY(std::abs(graph.fit().slope - expected.slope) < 1e-9);
        QVERIFY(std::abs(graph.fit().intercept - expected.intercept) < 1e-9);
        const QString figures = graph.figuresLabel()->text();
        const QString sign = expected.intercept < 0 ? QStringLiteral("−") : QStringLiteral("+");
        const QString equation =
            QStringLiteral("D = %1·C %2 %3")
                .arg(fixed(expected.slope, 0), sign, fixed(std::abs(expected.intercept), 0));
        QVERIFY2(figures.startsWith(equation + QLatin1Char('\n')),
                 qPrintable(equation + QLatin1String(" / ") + figures));
        QVERIFY2(figures.contains(QStringLiteral("Точек: 6")), qPrintable(figures));
        QCOMPARE(graph.leftOutLabel()->text(), QStringLiteral("Не учтены:\n№ 6, «abc»: не число"));
        QCOMPARE(graph.leftOutLabel()->focusPolicy(), Qt::StrongFocus);
    });
}

void GraphWindowTest::readingIsTurnedBack_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("drawn");
    QTest::addColumn<QString>("outside"); // the second line's start, if any

    QTest::newRow("task value") << "57" << true << "";
    QTest::newRow("point under comma") << "57.5" << true << "";
    QTest::newRow("beyond the points") << "150" << true << "D вне измеренного диапазона";
    QTest::newRow("below the points") << "3" << true << "D вне измеренного диапазона";
    QTest::newRow("not a number") << "abc" << false << "";
}

void GraphWindowTest::readingIsTurnedBack()
{
    QFETCH(QString, typed);
    QFETCH(bool, drawn);
    QFETCH(QString, outside);
    measureFive();
    const Independent fit = independentFit(fivePoints);

    openGraph([&](GraphWindow& graph) {
        uitest::typeInto(graph.readingBox(), typed);
        QTest::keyClick(graph.readingBox(), Qt::Key_Return); // the window's default button
        const QStringList lines = graph.answerLabel()->text().split(QLatin1Char('\n'));
        QCOMPARE(graph.graph().reading.has_value(), drawn);
        if (!drawn) {
            QCOMPARE(lines, QStringList{QStringLiteral("Введите D числом, например 57.")});
            return;
        }
        const long double d = QString(typed).replace(',', '.').toDouble();
        const long double c = (d - fit.intercept) / fit.slope;
        const long double u =
            fit.s / std::abs(fit.slope) *
            std::sqrt(1 + 1.0L / 5 +
                      (d - fit.meanD) * (d - fit.meanD) / (fit.slope * fit.slope * fit.sxx));
        const int decimals = 1 - static_cast<int>(std::floor(std::log10(static_cast<double>(u))));
        QCOMPARE(lines.first(),
                 QStringLiteral("C = %1 ± %2 моль/л").arg(fixed(c, decimals), fixed(u, decimals)));
        QCOMPARE(lines.size(), outside.isEmpty() ? 1 : 2);
        if (!outside.isEmpty())
            QVERIFY(lines.last().startsWith(outside));
        QVERIFY(std::abs(graph.graph().reading->concentration - c) < 1e-9);
    });
}

void GraphWindowTest::withoutALineTheBoxIsOff()
{
    measure(QStringLiteral("0,4"), 72);
    openGraph([&](GraphWindow& graph) {
        QVERIFY(!graph.readingBox()->isEnabled());
        QVERIFY(!graph.findButton()->isEnabled());
        QVERIFY(graph.figuresLabel()->text().startsWith(QStringLiteral("Одна точка")));
        QTRY_COMPARE(QApplication::focusWidget(), graph.figuresLabel());
        QVERIFY(graph.saveButton()->isEnabled());
    });
}

void GraphWindowTest::savesThePicture_data()
{
    QTest::addColumn<QString>("name"); // empty: cancelled
    QTest::addColumn<QByteArray>("starts");
    QTest::addColumn<QString>("message");

    QTest::newRow("SVG") << "graph.svg" << QByteArray("<?xml") << "";
    QTest::newRow("PNG") << "graph.png" << QByteArray("\x89PNG") << "";
    QTest::newRow("capital suffix") << "graph.PNG" << QByteArray("\x89PNG") << "";
    QTest::newRow("other suffix") << "graph.jpg" << QByteArray()
                                  << "message:Ошибка:График сохраняется рисунком SVG или PNG";
    QTest::newRow("cancelled") << "" << QByteArray() << "";
}

void GraphWindowTest::savesThePicture()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, starts);
    QFETCH(QString, message);
    measureFive();
    QTemporaryDir folder;
    services_->saveAnswer = name.isEmpty() ? QString() : folder.filePath(name);

    openGraph([&](GraphWindow& graph) { QTest::mouseClick(graph.saveButton(), Qt::LeftButton); });
    QCOMPARE(services_->saveKinds, QList{PlatformServices::SaveKind::Picture});
    QVERIFY(services_->saveOffers.first().endsWith(QStringLiteral("/Градуировочный график.svg")));
    QFile file(services_->saveAnswer);
    if (starts.isEmpty()) {
        QVERIFY(name.isEmpty() || !file.exists());
    } else {
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith(starts));
        if (starts == "<?xml")
            QVERIFY(bytes.contains("моль/л") && bytes.contains("D = 179,0·C + 0,7"));
    }
    QCOMPARE(services_->events.size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty())
        QVERIFY(services_->events.first().startsWith(message));

    // The next save, of the table or the graph, starts in the same folder.
    if (!name.isEmpty()) {
        services_->saveAnswer.clear();
        window_->saveCommand()->trigger();
        QCOMPARE(QFileInfo(services_->saveOffers.last()).absolutePath(),
                 QFileInfo(folder.filePath(name)).absolutePath());
    }
}

void GraphWindowTest::keyboardWalksTheWindow()
{
    measureFive();
    measure(QStringLiteral("abc"), 40);
    openGraph([&](GraphWindow& graph) {
        QTRY_COMPARE(QApplication::focusWidget(), graph.readingBox());
        const QList<QWidget*> stops{
            graph.findButton(), graph.figuresLabel(), graph.leftOutLabel(), graph.listenButton(),
            graph.saveButton(), graph.closeButton(),  graph.readingBox()};
        for (QWidget* stop : stops) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTRY_COMPARE(QApplication::focusWidget(), stop);
            QVERIFY2(
                !QAccessible::queryAccessibleInterface(stop)->text(QAccessible::Name).isEmpty(),
                qPrintable(stop->objectName()));
        }
        // Alt+D reaches the box from anywhere in the window, Esc closes it.
        graph.saveButton()->setFocus();
        QTest::keyClick(&graph, Qt::Key_D, Qt::AltModifier);
        QTRY_COMPARE(QApplication::focusWidget(), graph.readingBox());
        QTest::keyClick(graph.readingBox(), Qt::Key_Escape);
        QTRY_VERIFY(!graph.isVisible());
    });
}

void GraphWindowTest::drawsTheReading()
{
    measureFive();
    openGraph([&](GraphWindow& graph) {
        const auto redPixels = [&] {
            return pixelsWhere(graph.plot()->grab().toImage(), readingRed);
        };
        const auto bluePixels = [&] {
            return pixelsWhere(graph.plot()->grab().toImage(), lineBlue);
        };
        QCOMPARE(redPixels(), 0);
        QVERIFY(bluePixels() > 200);
        uitest::typeInto(graph.readingBox(), QStringLiteral("57"));
        QTest::mouseClick(graph.findButton(), Qt::LeftButton);
        QVERIFY(redPixels() > 100);
        uitest::typeInto(graph.readingBox(), QStringLiteral("x"));
        QTest::mouseClick(graph.findButton(), Qt::LeftButton);
        QCOMPARE(redPixels(), 0);
    });
}

void GraphWindowTest::readingsOffThePlotDrawNothingStray_data()
{
    QTest::addColumn<double>("reading");
    QTest::addColumn<bool>("seen");
    QTest::newRow("on the plot") << 57.0 << true;
    QTest::newRow("far above") << 1e200 << false;
    QTest::newRow("far below") << -1e200 << false;
    QTest::newRow("largest double") << 1.7e308 << false;
}

void GraphWindowTest::readingsOffThePlotDrawNothingStray()
{
    QFETCH(double, reading);
    QFETCH(bool, seen);
    // A steep line too: its ends lie far beyond the page.
    for (const double slope : {180.0, 1e150}) {
        std::vector<photometer::CalibrationPoint> points;
        for (int i = 1; i <= 5; ++i)
            points.push_back({i, 0.1 * i, slope * 0.1 * i});
        const photometer::CalibrationData data{points, {}};
        const photometer::CalibrationFit fit = photometer::fitCalibration(points);
        QCOMPARE(fit.status, photometer::FitStatus::Complete);
        const auto found = photometer::readConcentration(fit, reading);
        QVERIFY(found);
        photometer::ui::CalibrationGraph graph{
            &data, &fit, photometer::ui::GraphReading{reading, found->concentration}, ','};
        QImage image(432, 360, QImage::Format_RGB32);
        {
            QPainter painter(&image);
            photometer::ui::drawCalibrationGraph(painter, image.rect(), graph, QFont());
        }
        const int red = pixelsWhere(image, readingRed);
        if (!seen)
            QCOMPARE(red, 0);
        else if (slope < 1e3)
            QVERIFY(red > 0);
    }
}

void GraphWindowTest::focusIsSeenUnderEveryPalette_data()
{
    uitest::addPaletteRows();
}

void GraphWindowTest::focusIsSeenUnderEveryPalette()
{
    QFETCH(QPalette, palette);
    const uitest::ApplicationPalette applied(palette);
    measureFive();
    measure(QStringLiteral("abc"), 40);
    openGraph([&](GraphWindow& graph) {
        uitest::checkFocusRings(graph, {{graph.readingBox(), QPalette::Base},
                                        {graph.findButton(), QPalette::Button},
                                        {graph.figuresLabel(), QPalette::Window},
                                        {graph.leftOutLabel(), QPalette::Window},
                                        {graph.saveButton(), QPalette::Button},
                                        {graph.closeButton(), QPalette::Button}});
    });
}

QTEST_MAIN(GraphWindowTest)
#include "graphwindow_test.moc"
