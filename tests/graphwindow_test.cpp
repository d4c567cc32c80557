#include "graphwindow.h"
#include "taskwindow.h"
#include "uihelpers.h"
#include "windowfixture.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSlider>
#include <QTableView>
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
    void exactReadingsShowNoJunkDigits();
    void answerFirstByKeyboard();
    void readingOffTheScaleIsRefused_data();
    void readingOffTheScaleIsRefused();
    void pointLeftOutAndTakenBack();
    void readingFromTheLineThroughTheOrigin();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void windowFitsTheScreen();
    void correctedEntryKeepsTheConcentrationAxis();
    void leavingOutTheLineKeepsTheFocus();
    void figuresAreReadWithTheWindowOnce();

private:
    void measureFive()
    {
        const std::pair<const char*, int> readings[] = {
            {"0,1", 19}, {"0,2", 36}, {"0,3", 55}, {"0,4", 71}, {"0,5", 91}};
        for (const auto& [c, d] : readings)
            measure(QString::fromLatin1(c), d);
    }
    void measureExact(int count)
    {
        for (int i = 1; i <= count; ++i)
            measure(QStringLiteral("0,%1").arg(i), 18 * i);
    }
    void openGraph(const std::function<void(GraphWindow&)>& check)
    {
        QVERIFY(fixture_->whileOpen(window_->graphCommand(), check));
    }
    // What the main window last had a screen reader say; the graph window
    // itself says nothing of its own, which Orca would bury under its labels.
    QString announced(QWidget* graph)
    {
        if (graph->findChild<QWidget*>(QStringLiteral("announcement")))
            return QStringLiteral("(said through the graph window)");
        // The latest stands first among the main window's notifications.
        const auto* notice = window_->findChild<QWidget*>(QStringLiteral("announcement"));
        return notice ? notice->accessibleName() : QString();
    }
    // The task D and an answer, each with Enter.
    void answer(GraphWindow& graph, const QString& reading, const QString& answer)
    {
        uitest::typeInto(graph.readingBox(), reading);
        QTest::keyClick(graph.readingBox(), Qt::Key_Return);
        uitest::typeInto(graph.answerBox(), answer);
        QTest::keyClick(graph.answerBox(), Qt::Key_Return);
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
        QCOMPARE(graph.leftOutList()->count(), 1);
        QCOMPARE(graph.leftOutList()->item(0)->text(), QStringLiteral("№ 6, «abc»: не число"));
        QCOMPARE(graph.leftOutList()->focusPolicy(), Qt::StrongFocus);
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
        answer(graph, typed, QStringLiteral("0,3"));
        const QStringList lines = graph.answerLabel()->text().split(QLatin1Char('\n'));
        QCOMPARE(graph.graph().reading.has_value(), drawn);
        if (!drawn) {
            QCOMPARE(services_->events.size(), 2); // at Enter in the box, and at the check
            QVERIFY(graph.answerLabel()->text().isEmpty());
            return;
        }
        const long double d = QString(typed).replace(',', '.').toDouble();
        const long double c = (d - fit.intercept) / fit.slope;
        const long double u =
            fit.s / std::abs(fit.slope) *
            std::sqrt(1 + 1.0L / 5 +
                      (d - fit.meanD) * (d - fit.meanD) / (fit.slope * fit.slope * fit.sxx));
        const int decimals = 1 - static_cast<int>(std::floor(std::log10(static_cast<double>(u))));
        QCOMPARE(lines[0], QStringLiteral("Ваш ответ: C = 0,3 моль/л"));
        QCOMPARE(lines[1], QStringLiteral("Расчёт: C = %1 ± %2 моль/л")
                               .arg(fixed(c, decimals), fixed(u, decimals)));
        const int verdict = outside.isEmpty() ? 2 : 3;
        if (!outside.isEmpty())
            QVERIFY(lines[2].startsWith(outside));
        const bool right = std::abs(c - 0.3L) <= 2 * u;
        QVERIFY(
            lines[verdict].startsWith(right ? QStringLiteral("Верно") : QStringLiteral("Неверно")));
        QCOMPARE(lines.size(), verdict + (right ? 1 : 2)); // a wrong answer gets a hint
        QVERIFY(std::abs(graph.graph().reading->concentration - c) < 1e-9);
    });
}

void GraphWindowTest::withoutALineTheBoxIsOff()
{
    measure(QStringLiteral("0,4"), 72);
    openGraph([&](GraphWindow& graph) {
        QVERIFY(!graph.readingBox()->isEnabled());
        QVERIFY(!graph.checkButton()->isEnabled());
        QVERIFY(!graph.answerBox()->isEnabled());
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

    QString saidSaved; // in the window, where it stays
    QString heard;     // by a screen reader, with the focus
    openGraph([&](GraphWindow& graph) {
        QVERIFY(uitest::activate(&graph));
        graph.saveButton()->setFocus();
        QTest::keyClick(graph.saveButton(), Qt::Key_Space);
        if (graph.savedLabel()->isVisible())
            saidSaved = graph.savedLabel()->text();
        heard = graph.saveButton()->accessibleDescription();
    });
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
    QCOMPARE(saidSaved.isEmpty(), starts.isEmpty());
    QCOMPARE(heard, saidSaved);
    if (!starts.isEmpty())
        QCOMPARE(saidSaved, QStringLiteral("График сохранён в файл «%1», папка %2")
                                .arg(name, QDir::toNativeSeparators(folder.path())));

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
        const QList<QWidget*> stops{graph.answerBox(),    graph.checkButton(),  graph.originBox(),
                                    graph.figuresLabel(), graph.pointsTable(),  graph.leftOutList(),
                                    graph.saveButton(),   graph.listenButton(), graph.closeButton(),
                                    graph.readingBox()};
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
        uitest::typeInto(graph.answerBox(), QStringLiteral("0,3"));
        QTest::mouseClick(graph.checkButton(), Qt::LeftButton);
        QVERIFY(redPixels() > 100);
        // Leaving every point but one out takes the line away, and the reading with it.
        for (int row = 0; row < 4; ++row)
            graph.togglePoint(row);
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
        const photometer::CalibrationData data{points, {}, {}};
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
                                        {graph.answerBox(), QPalette::Base},
                                        {graph.checkButton(), QPalette::Button},
                                        {graph.figuresLabel(), QPalette::Window},
                                        {graph.saveButton(), QPalette::Button},
                                        {graph.closeButton(), QPalette::Button}});
    });
}

void GraphWindowTest::exactReadingsShowNoJunkDigits()
{
    measureExact(4);
    QTemporaryDir folder;
    services_->saveAnswer = folder.filePath(QStringLiteral("graph.svg"));
    openGraph([&](GraphWindow& graph) {
        const QString figures = graph.figuresLabel()->text();
        QVERIFY2(figures.startsWith(QStringLiteral("D = 180,0·C\nНаклон b = 180,0 ± 1,3")),
                 qPrintable(figures));
        QVERIFY(figures.contains(QStringLiteral("Точки лежат на прямой точнее цены деления")));
        // No run of zeros or nines anywhere: the arithmetic's last bits stay hidden.
        const QRegularExpression junk(QStringLiteral("00000|99999"));
        QVERIFY2(!figures.contains(junk), qPrintable(figures));
        answer(graph, QStringLiteral("11"), QStringLiteral("0,061"));
        QVERIFY2(graph.answerLabel()->text().contains(
                     QStringLiteral("Расчёт: C = 0,0611 ± 0,0022 моль/л")),
                 qPrintable(graph.answerLabel()->text()));
        for (int row = 0; row < 4; ++row) {
            const auto* model = graph.pointsTable()->model();
            QCOMPARE(model->index(row, 4).data().toString(), QStringLiteral("0"));
            QCOMPARE(model->index(row, 3).data().toString(),
                     QStringLiteral("%1,00").arg(18 * (row + 1)));
        }
        QVERIFY(!announced(&graph).contains(junk));
        QTest::mouseClick(graph.saveButton(), Qt::LeftButton);
    });
    QFile file(services_->saveAnswer);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString svg = QString::fromUtf8(file.readAll());
    QVERIFY(svg.contains(QStringLiteral("D = 180,0·C")));
    QVERIFY(!svg.contains(QStringLiteral("180,000")));
}

void GraphWindowTest::answerFirstByKeyboard()
{
    measureExact(4);
    // The task window drew a D: the graph window starts with it.
    int task = -1;
    QVERIFY(fixture_->whileOpen<photometer::ui::TaskWindow>(
        window_->taskCommand(),
        [&](photometer::ui::TaskWindow& window) { task = window.taskValue(); }));
    QVERIFY(task >= 0);
    openGraph([&](GraphWindow& graph) {
        QCOMPARE(graph.readingBox()->text(), QString::number(task));
        QTRY_COMPARE(QApplication::focusWidget(), graph.readingBox());
        uitest::typeInto(graph.readingBox(), QStringLiteral("57"));
        QTest::keyClick(graph.readingBox(), Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), graph.answerBox());
        // The program's C only after an answer.
        QVERIFY(graph.answerLabel()->text().isEmpty());
        QVERIFY(!graph.graph().reading);

        QTest::keyClicks(graph.answerBox(), QStringLiteral("0,4"));
        QTest::keyClick(graph.answerBox(), Qt::Key_Return);
        const QString wrong = graph.answerLabel()->text();
        QVERIFY2(wrong.contains(QStringLiteral("Расчёт: C = 0,3167 ± 0,0019 моль/л")),
                 qPrintable(wrong));
        QVERIFY2(wrong.contains(QStringLiteral("Неверно")), qPrintable(wrong));
        QVERIFY(wrong.contains(QStringLiteral("взята концентрация точки № 4")));
        // Said in words, through the main window.
        const QString said = announced(&graph);
        QVERIFY2(said.startsWith(QStringLiteral("Ваш ответ: концентрация равна 0,4 моль на литр. "
                                                "Расчёт: концентрация равна 0,3167 плюс-минус")),
                 qPrintable(said));
        QVERIFY(said.contains(QStringLiteral("Неверно")));
        QVERIFY2(!said.contains(QStringLiteral("..")), qPrintable(said));
        // Read again from the label when the window is back from a message box: in words too.
        QCOMPARE(graph.answerLabel()->accessibleName(), said);

        uitest::typeInto(graph.answerBox(), QStringLiteral("0,317"));
        QTest::keyClick(graph.answerBox(), Qt::Key_Return);
        QVERIFY(graph.answerLabel()->text().contains(QStringLiteral("\nВерно: ")));
        QVERIFY(announced(&graph).contains(QStringLiteral("Верно")));
        QVERIFY(services_->events.isEmpty());
    });
    // The protocol and the next opening keep the check.
    openGraph([&](GraphWindow& graph) {
        QCOMPARE(graph.answerBox()->text(), QStringLiteral("0,317"));
        QVERIFY(graph.answerLabel()->text().contains(QStringLiteral("Верно")));
    });
}

void GraphWindowTest::readingOffTheScaleIsRefused_data()
{
    QTest::addColumn<QString>("reading");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("message");
    const QString badD = QStringLiteral(
        "message:Ошибка:Введите показание D задания числом от 0 до 180 (шкала прибора).");
    QTest::newRow("above the scale") << "181"
                                     << "0,5" << badD;
    QTest::newRow("below the scale") << "-1"
                                     << "0,5" << badD;
    QTest::newRow("no number") << "abc"
                               << "0,5" << badD;
    QTest::newRow("answer no number")
        << "57"
        << "one third"
        << "message:Ошибка:Введите ваш ответ C числом в моль/л, прочитав его по своему графику, "
           "например 0,32.";
}

void GraphWindowTest::readingOffTheScaleIsRefused()
{
    QFETCH(QString, reading);
    QFETCH(QString, answer);
    QFETCH(QString, message);
    measureExact(4);
    openGraph([&](GraphWindow& graph) {
        uitest::typeInto(graph.readingBox(), reading);
        uitest::typeInto(graph.answerBox(), answer);
        QTest::mouseClick(graph.checkButton(), Qt::LeftButton);
        QCOMPARE(services_->events, QStringList{message});
        QVERIFY(graph.answerLabel()->text().isEmpty());
        QVERIFY(!graph.graph().reading);
        // The box at fault has the focus, its text selected to be typed over.
        QLineEdit* atFault =
            message.contains(QStringLiteral("ответ")) ? graph.answerBox() : graph.readingBox();
        QTRY_COMPARE(QApplication::focusWidget(), atFault);
        QCOMPARE(atFault->selectedText(), atFault->text());
    });
}

void GraphWindowTest::pointLeftOutAndTakenBack()
{
    measureExact(4);
    measure(QStringLiteral("0,5"), 110); // 20 off the line of the others
    openGraph([&](GraphWindow& graph) {
        QTableView* table = graph.pointsTable();
        const QAbstractItemModel* model = table->model();
        QCOMPARE(model->rowCount(), 5);
        // The view shows them: a screen reader walks the view's rows, not the model's.
        QCOMPARE(table->verticalHeader()->count(), 5);
        QCOMPARE(QAccessible::queryAccessibleInterface(table)->tableInterface()->rowCount(), 5);
        QCOMPARE(model->index(4, 5).data().toString(), QStringLiteral("выброс?"));
        QVERIFY(
            graph.figuresLabel()->text().contains(QStringLiteral("Возможный выброс: точка № 5")));
        QVERIFY(model->index(4, 0)
                    .data(Qt::AccessibleTextRole)
                    .toString()
                    .startsWith(QStringLiteral("точка 5: концентрация 0,5, показание 110, "
                                               "отклонение от прямой")));
        const auto lineBluePixels = [&] {
            return pixelsWhere(graph.plot()->grab().toImage(), lineBlue);
        };
        const int before = lineBluePixels();

        table->setFocus();
        table->setCurrentIndex(model->index(4, 0));
        QTest::keyClick(table, Qt::Key_Space);
        QCOMPARE(graph.fit().pointCount, std::size_t{4});
        QVERIFY(std::abs(graph.fit().slope - 180.0) < 1e-9);
        QCOMPARE(model->index(4, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QCOMPARE(model->index(4, 5).data().toString(), QStringLiteral("исключена"));
        // Its difference from the line of the others: 110 − 90.
        QCOMPARE(model->index(4, 4).data().toString(), QStringLiteral("20,00"));
        QCOMPARE(graph.leftOutList()->count(), 1);
        QCOMPARE(graph.leftOutList()->item(0)->text(),
                 QStringLiteral("№ 5, «0,5»: исключена вручную"));
        QVERIFY(graph.leftOutList()->isEnabled());
        QVERIFY(graph.figuresLabel()->text().startsWith(QStringLiteral("D = 180,0·C\n")));
        QVERIFY(announced(&graph).startsWith(QStringLiteral("Точка 5 исключена")));
        QCOMPARE(QApplication::focusWidget(), table); // the student stays on the row
        QVERIFY(lineBluePixels() != before);          // the line drawn anew
        QCOMPARE(graph.graph().data->leftOutByHand.size(), std::size_t{1});

        // And back, by the row's check this time.
        QVERIFY(table->model()->setData(model->index(4, 0), Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(graph.fit().pointCount, std::size_t{5});
        QCOMPARE(graph.leftOutList()->count(), 0);
        QVERIFY(!graph.leftOutList()->isEnabled());
        QVERIFY(announced(&graph).startsWith(QStringLiteral("Точка 5 снова учтена")));
        QTest::keyClick(table, Qt::Key_Space);
    });
    // The choice holds for the next opening, and for the protocol.
    openGraph([&](GraphWindow& graph) {
        QCOMPARE(graph.fit().pointCount, std::size_t{4});
        QCOMPARE(graph.data().leftOutByHand.front().number, 5);
    });
}

void GraphWindowTest::readingFromTheLineThroughTheOrigin()
{
    // Ten units above 180·C everywhere: the two lines part.
    for (int i = 1; i <= 4; ++i)
        measure(QStringLiteral("0,%1").arg(i), 18 * i + 10);
    openGraph([&](GraphWindow& graph) {
        QVERIFY(!graph.graph().originLine);
        answer(graph, QStringLiteral("57"), QStringLiteral("0,26"));
        QVERIFY(!graph.answerLabel()->text().contains(QStringLiteral("через начало")));
        const double fitted = graph.graph().reading->concentration;
        QVERIFY(std::abs(fitted - 47.0 / 180.0) < 1e-9);

        graph.originBox()->setFocus();
        QTest::keyClick(graph.originBox(), Qt::Key_Space);
        QVERIFY(graph.graph().originLine);
        const QString text = graph.answerLabel()->text();
        QVERIFY2(text.contains(QStringLiteral("Отсчёт по прямой через начало координат.")),
                 qPrintable(text));
        // b0 = ΣCD/ΣC² = (54 + 10·1)/0,3 worked out apart: 0,3·180 + 10·(0,1+0,2+0,3+0,4) over 0,3.
        const double b0 = (0.3 * 180 + 10 * 1.0) / 0.3;
        QVERIFY(std::abs(graph.graph().reading->concentration - 57 / b0) < 1e-9);
        QVERIFY(text.contains(QStringLiteral("\nВерно: ")) ||
                text.contains(QStringLiteral("\nНеверно: ")));
    });
}

void GraphWindowTest::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("save") << "saveButton";
    QTest::newRow("close") << "closeButton";
    QTest::newRow("listen") << "listenButton";
    QTest::newRow("check") << "checkButton";
}

void GraphWindowTest::enterPressesTheFocusedButton()
{
    QFETCH(QString, button);
    measureExact(4);
    openGraph([&](GraphWindow& graph) {
        uitest::typeInto(graph.readingBox(), QStringLiteral("57"));
        uitest::typeInto(graph.answerBox(), QStringLiteral("0,3"));
        auto* focused = graph.findChild<QPushButton*>(button);
        focused->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), focused);
        QTest::keyClick(focused, Qt::Key_Return);
        QCOMPARE(services_->saveOffers.size(), button == QLatin1String("saveButton") ? 1 : 0);
        QCOMPARE(graph.isVisible(), button != QLatin1String("closeButton"));
        QCOMPARE(services_->sounds.size(), button == QLatin1String("listenButton") ? 1u : 0u);
        QCOMPARE(graph.answerLabel()->text().isEmpty(), button != QLatin1String("checkButton"));
    });
}

void GraphWindowTest::windowFitsTheScreen()
{
    // Run at 1, and by CTest at 2 on 1280×1024 and 1,5 on 1366×768.
    measureFive();
    measure(QStringLiteral("abc"), 40);
    measure(QStringLiteral("-0,1"), 40);
    openGraph([&](GraphWindow& graph) {
        const QRect screen = graph.screen()->availableGeometry();
        QVERIFY2(screen.contains(graph.frameGeometry()),
                 qPrintable(QStringLiteral("%1×%2 at %3,%4 on %5×%6")
                                .arg(graph.frameGeometry().width())
                                .arg(graph.frameGeometry().height())
                                .arg(graph.frameGeometry().x())
                                .arg(graph.frameGeometry().y())
                                .arg(screen.width())
                                .arg(screen.height())));
        // Nothing squeezed below its least size, nothing past the window's edge.
        QVERIFY(graph.layout()->minimumSize().width() <= graph.width());
        QVERIFY(graph.layout()->minimumSize().height() <= graph.height());
        for (QWidget* child : graph.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!child->isVisible())
                continue;
            QVERIFY2(graph.rect().contains(child->geometry()), qPrintable(child->objectName()));
            if (qobject_cast<QPushButton*>(child))
                QVERIFY2(child->width() >= child->minimumSizeHint().width(),
                         qPrintable(child->objectName()));
        }
        // Both entries left out are listed whole, the list scrolling if need be.
        QCOMPARE(graph.leftOutList()->count(), 2);
        QCOMPARE(graph.leftOutList()->item(1)->text(),
                 QStringLiteral("№ 7, «-0,1»: меньше 0: прибор такие не измеряет"));
    });
}

void GraphWindowTest::correctedEntryKeepsTheConcentrationAxis()
{
    // 0,99 (a corrected entry) with room beyond it: the axis ends at 1, the
    // photometer's limit, not at 1,5.
    const std::vector<photometer::CalibrationPoint> points{
        {1, 0.1, 18}, {2, 0.5, 90}, {3, 0.99, 178}};
    const photometer::CalibrationData data{points, {}, {}};
    const photometer::CalibrationFit fit = photometer::fitCalibration(points);
    const QString svg =
        QString::fromUtf8(photometer::ui::graphPicture({&data, &fit, std::nullopt, ','}, false));
    const QRegularExpression tick(QStringLiteral(">\\s*(\\d,\\d)\\s*<"));
    QStringList ticks;
    for (const QRegularExpressionMatch& match : tick.globalMatch(svg))
        ticks << match.captured(1);
    QVERIFY2(ticks.contains(QStringLiteral("1,0")), qPrintable(ticks.join(' ')));
    QVERIFY2(!ticks.contains(QStringLiteral("1,2")) && !ticks.contains(QStringLiteral("1,5")),
             qPrintable(ticks.join(' ')));
}

void GraphWindowTest::leavingOutTheLineKeepsTheFocus()
{
    // Two points: leaving one out takes the line, and the reading row, away.
    measureExact(2);
    openGraph([&](GraphWindow& graph) {
        answer(graph, QStringLiteral("50"), QStringLiteral("0,28"));
        QTableView* table = graph.pointsTable();
        table->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), table);
        table->setCurrentIndex(table->model()->index(1, 0));
        QTest::keyClick(table, Qt::Key_Space);
        QVERIFY(!graph.fit().hasLine());
        QVERIFY(!graph.answerBox()->isEnabled());
        QCOMPARE(QApplication::focusWidget(), table);
        QCOMPARE(table->currentIndex().row(), 1);
        QTest::keyClick(table, Qt::Key_Space);
        QVERIFY(graph.fit().hasLine());
        QCOMPARE(QApplication::focusWidget(), table);
        QVERIFY(graph.answerLabel()->text().contains(QStringLiteral("Верно")));
    });
}

void GraphWindowTest::figuresAreReadWithTheWindowOnce()
{
    // Orca reads a dialog's every label that is tied to no control each time
    // the dialog comes back: the figures, the outcome and the saved file
    // would be read again after each message box and save dialog.
    measureFive();
    openGraph([&](GraphWindow& graph) {
        QVERIFY(uitest::activate(&graph));
        const auto controllerOf = [](QWidget* label) -> QObject* {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(label);
            if (!iface)
                return nullptr;
            const auto related = iface->relations(QAccessible::Controlled);
            return related.isEmpty() ? nullptr : related.constFirst().first->object();
        };
        QLabel* unit = nullptr;
        for (QLabel* label : graph.findChildren<QLabel*>())
            if (label->text() == QStringLiteral("моль/л"))
                unit = label;
        QVERIFY(unit);
        const QList<std::pair<QWidget*, QWidget*>> labels{
            {graph.figuresLabel(), graph.pointsTable()},
            {graph.answerLabel(), graph.checkButton()},
            {graph.savedLabel(), graph.saveButton()},
            {unit, graph.answerBox()}};
        // Read with the window as it first comes up,
        for (const auto& [label, controller] : labels)
            QCOMPARE(controllerOf(label), nullptr);
        // and tied to their controls once it has gone to the back.
        {
            QDialog over(&graph);
            over.show();
            QVERIFY(uitest::activate(&over));
        }
        for (const auto& [label, controller] : labels)
            QCOMPARE(controllerOf(label), controller);
        // What they show is still theirs to say.
        QCOMPARE(
            QAccessible::queryAccessibleInterface(graph.figuresLabel())->text(QAccessible::Name),
            graph.figuresLabel()->accessibleName());
        QCOMPARE(QAccessible::queryAccessibleInterface(graph.figuresLabel())->role(),
                 QAccessible::StaticText);
    });
}

QTEST_MAIN(GraphWindowTest)
#include "graphwindow_test.moc"
