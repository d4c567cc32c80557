#include "graphwindow.h"
#include "spokentext.h"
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
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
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
    void answerIsKeptBackUntilDoneOrFailed();
    void answerThatIsNoConcentrationIsRefused_data();
    void answerThatIsNoConcentrationIsRefused();
    void outlierIsDecidedBeforeTheVerdict();
    void looseFitIsDecidedBeforeTheVerdict();
    void everyPointLeftOutIsSaid();
    void failedSaveTakesTheEarlierNoteAway();
    void worksOnWhatItWasOpenedWith();
    void plotAndPointsOutliveTheWindow();
    void pointsTableChecksTheFirstColumnOnly();
    void pointLeftOutAndTakenBack();
    void manyTogglesEqualAFreshOpening();
    void readingFromTheLineThroughTheOrigin();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void windowFitsTheScreen();
    void correctedEntryKeepsTheConcentrationAxis();
    void leavingOutTheLineKeepsTheFocus();
    void figuresAreReadWithTheWindowOnce();
    void spokenTextsCarryOnlyCommasAndFullStops();
    void figuresAreSummedUpAndSaidInFullByAKey();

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
        if (!HeardAnnouncements::all(graph).isEmpty())
            return QStringLiteral("(said through the graph window)");
        return HeardAnnouncements::latest(window_);
    }
    // As if the task window had drawn these values, in this order.
    void taskDrew(std::initializer_list<int> values)
    {
        for (const int value : values)
            window_->graphWork().taskDraws.push_back(value);
    }
    // An answer, with Enter.
    void answer(GraphWindow& graph, const QString& answer)
    {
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
    taskDrew({57});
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
    QTest::addColumn<int>("task");
    QTest::addColumn<bool>("outside");
    QTest::newRow("task value") << 57 << false;
    QTest::newRow("beyond the points") << 95 << true;
    QTest::newRow("below the points") << 3 << true;
}

void GraphWindowTest::readingIsTurnedBack()
{
    QFETCH(int, task);
    QFETCH(bool, outside);
    measureFive();
    taskDrew({task});
    const Independent fit = independentFit(fivePoints);
    const long double d = task;
    const long double c = (d - fit.intercept) / fit.slope;
    const long double u =
        fit.s / std::abs(fit.slope) *
        std::sqrt(1 + 1.0L / 5 + (d - fit.meanD) * (d - fit.meanD) / (fit.slope * fit.slope * fit.sxx));
    const int decimals = 1 - static_cast<int>(std::floor(std::log10(static_cast<double>(u))));

    openGraph([&](GraphWindow& graph) {
        QCOMPARE(graph.readingBox()->text(), QString::number(task));
        // The right answer, to the program's own decimals: the task is done,
        // and only now is the program's C shown.
        answer(graph, fixed(c, decimals));
        const QStringList lines = graph.answerLabel()->text().split(QLatin1Char('\n'));
        QVERIFY2(lines[0].startsWith(QStringLiteral("Верно: ")), qPrintable(lines.join('|')));
        QCOMPARE(lines[1], QStringLiteral("Ваш ответ: C = %1 моль/л").arg(fixed(c, decimals)));
        QVERIFY2(lines.contains(QStringLiteral("Расчёт: C = %1 ± %2 моль/л")
                                    .arg(fixed(c, decimals), fixed(u, decimals))),
                 qPrintable(lines.join('|')));
        QCOMPARE(lines.contains(QStringLiteral("Задание выполнено.")), true);
        bool saysOutside = false;
        for (const QString& line : lines)
            saysOutside = saysOutside || line.startsWith(QStringLiteral("D вне измеренного диапазона"));
        QCOMPARE(saysOutside, outside);
        QVERIFY(std::abs(graph.graph().reading->concentration - c) < 1e-9);
        QVERIFY(graph.answerBox()->isReadOnly());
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
    if (!starts.isEmpty()) {
        QCOMPARE(saidSaved, QStringLiteral("График сохранён в файл «%1», папка %2")
                                .arg(name, QDir::toNativeSeparators(folder.path())));
        // Heard as the main window's save: no quotes, no slashes, no extension.
        QCOMPARE(heard, QStringLiteral("График сохранён, файл graph, папка %1")
                            .arg(photometer::ui::spokenFolderName(folder.filePath(name))));
    }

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
    taskDrew({57});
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
    taskDrew({57});
    openGraph([&](GraphWindow& graph) {
        const auto redPixels = [&] {
            return pixelsWhere(graph.plot()->grab().toImage(), readingRed);
        };
        const auto bluePixels = [&] {
            return pixelsWhere(graph.plot()->grab().toImage(), lineBlue);
        };
        QCOMPARE(redPixels(), 0);
        QVERIFY(bluePixels() > 200);
        // A wrong answer draws nothing of the program's.
        uitest::typeInto(graph.answerBox(), QStringLiteral("0,2"));
        QTest::mouseClick(graph.checkButton(), Qt::LeftButton);
        QCOMPARE(redPixels(), 0);
        uitest::typeInto(graph.answerBox(), QStringLiteral("0,31"));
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
    taskDrew({57});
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
    taskDrew({11});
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
        answer(graph, QStringLiteral("0,061"));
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
    // Before the task window has drawn a D, there is nothing to check, and the
    // window says where to get one.
    openGraph([&](GraphWindow& graph) {
        QVERIFY(graph.readingBox()->text().isEmpty());
        QVERIFY(!graph.answerBox()->isEnabled());
        QVERIFY(!graph.checkButton()->isEnabled());
        QVERIFY2(graph.answerLabel()->text().contains(QStringLiteral("откройте «Задание»")),
                 qPrintable(graph.answerLabel()->text()));
        QTRY_COMPARE(QApplication::focusWidget(), graph.figuresLabel());
    });
    // The task window drew twice: the graph window takes the last, and the
    // student cannot type another in its place.
    QList<int> drawn;
    for (int i = 0; i < 2; ++i)
        QVERIFY(fixture_->whileOpen<photometer::ui::TaskWindow>(
            window_->taskCommand(),
            [&](photometer::ui::TaskWindow& window) { drawn << window.taskValue(); }));
    QCOMPARE(window_->graphWork().taskDraws, (std::vector<int>{drawn[0], drawn[1]}));
    openGraph([&](GraphWindow& graph) {
        QCOMPARE(graph.readingBox()->text(), QString::number(drawn[1]));
        QVERIFY(graph.readingBox()->isReadOnly());
        QTRY_COMPARE(QApplication::focusWidget(), graph.readingBox());
        QTest::keyClicks(graph.readingBox(), QStringLiteral("90"));
        QCOMPARE(graph.readingBox()->text(), QString::number(drawn[1]));
        QTest::keyClick(graph.readingBox(), Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), graph.answerBox());
        QVERIFY(graph.answerLabel()->text().isEmpty());
        QVERIFY(!graph.graph().reading);
    });
}

void GraphWindowTest::answerIsKeptBackUntilDoneOrFailed()
{
    measureExact(4);
    taskDrew({57});
    QTemporaryDir folder;
    openGraph([&](GraphWindow& graph) {
        const auto redPixels = [&] {
            return pixelsWhere(graph.plot()->grab().toImage(), readingRed);
        };
        for (int wrong = 1; wrong <= 2; ++wrong) {
            services_->printedAt = services_->printedAt.addSecs(60);
            answer(graph, QStringLiteral("0,4"));
            const QString text = graph.answerLabel()->text();
            QVERIFY2(text.startsWith(QStringLiteral("Неверно: ")), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("Неверных ответов: %1 из 3").arg(wrong)),
                     qPrintable(text));
            // Nothing of the program's C: no calculation, no difference, no dashes.
            QVERIFY2(!text.contains(QStringLiteral("Расчёт")) &&
                         !text.contains(QStringLiteral("Разница")) &&
                         !text.contains(QStringLiteral("0,31")),
                     qPrintable(text));
            QCOMPARE(redPixels(), 0);
            // The verdict first, in words.
            QVERIFY2(announced(&graph).startsWith(QStringLiteral("Неверно. Ответ отличается")),
                     qPrintable(announced(&graph)));
            QVERIFY(graph.answerBox()->isEnabled() && !graph.answerBox()->isReadOnly());
        }
        answer(graph, QStringLiteral("0,25"));
        const QString failed = graph.answerLabel()->text();
        QVERIFY2(failed.contains(QStringLiteral("Задание не выполнено: 3 неверных ответа")),
                 qPrintable(failed));
        QVERIFY2(failed.contains(QStringLiteral("Расчёт: C = 0,3167 ± 0,0019 моль/л")),
                 qPrintable(failed));
        QVERIFY2(failed.contains(QStringLiteral("Разница ответа и расчёта −0,067 моль/л.")),
                 qPrintable(failed));
        QVERIFY(redPixels() > 100);
        QVERIFY(graph.answerBox()->isReadOnly());
        QVERIFY(!graph.checkButton()->isEnabled());
        // A right answer now changes nothing.
        graph.checkAnswer();
        QCOMPARE(window_->graphWork().attempts.size(), std::size_t{3});
    });
    const auto& attempts = window_->graphWork().attempts;
    QCOMPARE(attempts[0].answerText, QStringLiteral("0,4"));
    QCOMPARE(attempts[1].at, services_->printedAt);
    QVERIFY(std::ranges::none_of(attempts, [](const auto& a) { return a.right; }));
    // Closed and opened again: still failed.
    openGraph([&](GraphWindow& graph) {
        QVERIFY(graph.answerBox()->isReadOnly());
        QVERIFY(graph.answerLabel()->text().contains(QStringLiteral("Задание не выполнено")));
    });
    // A new D from the task window: a new task, answered afresh.
    taskDrew({60});
    openGraph([&](GraphWindow& graph) {
        QVERIFY(graph.answerBox()->isEnabled() && !graph.answerBox()->isReadOnly());
        QVERIFY(graph.answerLabel()->text().isEmpty());
        answer(graph, QStringLiteral("0,333"));
        QVERIFY(graph.answerLabel()->text().startsWith(QStringLiteral("Верно: ")));
        QVERIFY(graph.answerLabel()->text().contains(QStringLiteral("Задание выполнено.")));
        QVERIFY(graph.answerBox()->isReadOnly());
    });
}

void GraphWindowTest::answerThatIsNoConcentrationIsRefused_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("message");
    const QString ask = QStringLiteral(
        "Введите ваш ответ C числом в моль/л, прочитав его по своему графику, например 0,32.");
    QTest::newRow("no number") << "one third" << "message:Ошибка:" + ask;
    QTest::newRow("huge") << "1e308" << "message:Ошибка:Такой концентрации не бывает. " + ask;
    QTest::newRow("hugely negative") << "-2e5" << "message:Ошибка:Такой концентрации не бывает. " + ask;
}

void GraphWindowTest::answerThatIsNoConcentrationIsRefused()
{
    QFETCH(QString, answer);
    QFETCH(QString, message);
    measureExact(4);
    taskDrew({57});
    openGraph([&](GraphWindow& graph) {
        uitest::typeInto(graph.answerBox(), answer);
        QTest::mouseClick(graph.checkButton(), Qt::LeftButton);
        QCOMPARE(services_->events, QStringList{message});
        QVERIFY(graph.answerLabel()->text().isEmpty());
        QVERIFY(!graph.graph().reading);
        QVERIFY(window_->graphWork().attempts.empty());
        // The box has the focus, its text selected to be typed over.
        QTRY_COMPARE(QApplication::focusWidget(), graph.answerBox());
        QCOMPARE(graph.answerBox()->selectedText(), graph.answerBox()->text());
    });
}

void GraphWindowTest::outlierIsDecidedBeforeTheVerdict()
{
    measureExact(4);
    measure(QStringLiteral("0,5"), 110); // 20 off the line of the others
    taskDrew({57});
    openGraph([&](GraphWindow& graph) {
        answer(graph, QStringLiteral("0,3"));
        const QString asked = graph.answerLabel()->text();
        QVERIFY2(asked.startsWith(QStringLiteral("Точка № 5 похожа на промах")), qPrintable(asked));
        QVERIFY(!asked.contains(QStringLiteral("Верно")));
        QVERIFY(window_->graphWork().attempts.empty());
        // Kept on purpose, with one key on its row.
        QTableView* table = graph.pointsTable();
        table->setFocus();
        table->setCurrentIndex(table->model()->index(4, 0));
        QTest::keyClick(table, Qt::Key_Space, Qt::ShiftModifier);
        QVERIFY(announced(&graph).startsWith(QStringLiteral("Точка 5 оставлена нарочно")));
        QCOMPARE(table->model()->index(4, 5).data().toString(),
                 QStringLiteral("промах? оставлена"));
        QCOMPARE(graph.fit().pointCount, std::size_t{5});
        answer(graph, QStringLiteral("0,3"));
        QVERIFY2(graph.answerLabel()->text().contains(QStringLiteral("Верно")),
                 qPrintable(graph.answerLabel()->text()));
        QCOMPARE(window_->graphWork().attempts.size(), std::size_t{1});
    });
    QCOMPARE(window_->graphWork().keptOnPurpose, std::set<long long>{5});
}

void GraphWindowTest::looseFitIsDecidedBeforeTheVerdict()
{
    // Scattered readings, r² = 0,971, and none of them 3 s off the line of the others.
    const std::pair<const char*, int> readings[] = {
        {"0,1", 14}, {"0,2", 40}, {"0,3", 50}, {"0,4", 78}, {"0,5", 86}};
    for (const auto& [c, d] : readings)
        measure(QString::fromLatin1(c), d);
    taskDrew({57});
    openGraph([&](GraphWindow& graph) {
        QVERIFY(std::ranges::none_of(graph.fit().possibleOutliers, [](bool b) { return b; }));
        answer(graph, QStringLiteral("0,3"));
        QVERIFY2(graph.answerLabel()->text().startsWith(
                     QStringLiteral("Точки заметно отходят от прямой (r² меньше 0,99)")),
                 qPrintable(graph.answerLabel()->text()));
        QVERIFY(window_->graphWork().attempts.empty());
        QTableView* table = graph.pointsTable();
        table->setFocus();
        table->setCurrentIndex(table->model()->index(2, 0));
        QTest::keyClick(table, Qt::Key_Space, Qt::ShiftModifier);
        QVERIFY(announced(&graph).startsWith(QStringLiteral("Точки оставлены как есть нарочно")));
        answer(graph, QStringLiteral("0,3"));
        QCOMPARE(window_->graphWork().attempts.size(), std::size_t{1});
        QVERIFY(graph.answerLabel()->text().startsWith(QStringLiteral("Верно")));
    });
    QVERIFY(window_->graphWork().looseFitKept == window_->graphWork().leftOutByHand);
}

void GraphWindowTest::everyPointLeftOutIsSaid()
{
    measureExact(2);
    openGraph([&](GraphWindow& graph) {
        graph.togglePoint(0);
        graph.togglePoint(1);
        QVERIFY2(graph.figuresLabel()->text().startsWith(
                     QStringLiteral("Все точки исключены вручную")),
                 qPrintable(graph.figuresLabel()->text()));
        QVERIFY(graph.figuresLabel()->accessibleName().startsWith(
            QStringLiteral("Все точки исключены вручную.")));
    });
}

void GraphWindowTest::failedSaveTakesTheEarlierNoteAway()
{
    measureFive();
    QTemporaryDir folder;
    openGraph([&](GraphWindow& graph) {
        services_->saveAnswer = folder.filePath(QStringLiteral("graph.svg"));
        graph.saveGraph();
        QVERIFY(graph.savedLabel()->isVisibleTo(&graph));
        services_->saveAnswer = folder.filePath(QStringLiteral("missing/graph.svg"));
        graph.saveGraph();
        QCOMPARE(services_->events.size(), 1);
        QVERIFY(!graph.savedLabel()->isVisibleTo(&graph));
        QVERIFY(graph.savedLabel()->text().isEmpty());
        QVERIFY(graph.savedLabel()->accessibleName().isEmpty());
    });
}

void GraphWindowTest::worksOnWhatItWasOpenedWith()
{
    measureExact(3);
    openGraph([&](GraphWindow& graph) {
        // The journal emptied and refilled under the open window, as a click
        // that lands late would do it.
        window_->clearEntries();
        for (const char* c : {"0,05", "0,6", "0,9", "0,7"}) {
            window_->concentrationBox()->setText(QString::fromLatin1(c));
            window_->addEntry();
        }
        graph.togglePoint(0);
        graph.togglePoint(0);
        QCOMPARE(graph.fit().pointCount, std::size_t{3});
        QVERIFY(std::abs(graph.fit().slope - 180.0) < 1e-9);
        QCOMPARE(graph.pointsTable()->model()->index(2, 1).data().toString(),
                 QStringLiteral("0,3"));
    });
}

// The plot and the table of points are the window's children, deleted after
// its members: what they read must not go with those.
void GraphWindowTest::plotAndPointsOutliveTheWindow()
{
    measureFive();
    QWidget plotHolder;
    QObject modelHolder;
    QPointer<QWidget> plot;
    QPointer<QAbstractItemModel> model;
    QImage drawn;
    QStringList cells;
    openGraph([&](GraphWindow& graph) {
        plot = graph.plot();
        model = graph.pointsTable()->model();
        const QSize size = plot->size();
        plot->setParent(&plotHolder);
        plot->resize(size);
        drawn = plot->grab().toImage();
        model->setParent(&modelHolder);
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->index(4, column).data(Qt::AccessibleTextRole).toString();
    });
    QVERIFY(plot && model);
    QVERIFY(cells.join(QString()).contains(QStringLiteral("91")));
    // Read again once the window is gone, nothing changed.
    QStringList after;
    for (int column = 0; column < model->columnCount(); ++column)
        after << model->index(4, column).data(Qt::AccessibleTextRole).toString();
    QCOMPARE(after, cells);
    QCOMPARE(plot->grab().toImage(), drawn);
}

// The check of a row is the first column's; figures stand right, the remark
// left; each change of the points is shown in every cell of the table.
void GraphWindowTest::pointsTableChecksTheFirstColumnOnly()
{
    measureFive();
    openGraph([&](GraphWindow& graph) {
        QAbstractItemModel* model = graph.pointsTable()->model();
        const int last = model->columnCount() - 1;
        for (int column = 0; column <= last; ++column) {
            const QModelIndex cell = model->index(1, column);
            QCOMPARE(bool(cell.flags() & Qt::ItemIsUserCheckable), column == 0);
            QCOMPARE(cell.data(Qt::CheckStateRole).isValid(), column == 0);
            const auto alignment = Qt::Alignment(cell.data(Qt::TextAlignmentRole).toInt());
            QCOMPARE(alignment & Qt::AlignHorizontal_Mask,
                     column == last ? Qt::AlignLeft : Qt::AlignRight);
        }
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
        graph.togglePoint(1);
        QCOMPARE(model->index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QVERIFY(!changed.isEmpty());
        const QModelIndex from = changed.constLast().at(0).toModelIndex();
        const QModelIndex to = changed.constLast().at(1).toModelIndex();
        QCOMPARE(std::pair(from.row(), from.column()), std::pair(0, 0));
        QCOMPARE(std::pair(to.row(), to.column()), std::pair(model->rowCount() - 1, last));
    });
}

namespace {

// Everything the window shows of its points and fit, as text.
QStringList shownFigures(const GraphWindow& graph)
{
    QStringList shown{graph.figuresLabel()->text()};
    const QAbstractItemModel* model = graph.pointsTable()->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells{model->index(row, 0).data(Qt::CheckStateRole).toString()};
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->index(row, column).data().toString();
        shown << cells.join(QLatin1Char('|'));
    }
    for (int row = 0; row < graph.leftOutList()->count(); ++row)
        shown << graph.leftOutList()->item(row)->text();
    return shown;
}

// The points and entries left out, by number, reason and text as recorded.
QStringList described(const photometer::CalibrationData& data)
{
    QStringList out;
    for (const photometer::CalibrationPoint& point : data.points)
        out << QStringLiteral("point %1").arg(point.number);
    for (const photometer::CalibrationPoint& point : data.leftOutByHand)
        out << QStringLiteral("by hand %1").arg(point.number);
    for (const photometer::LeftOutEntry& entry : data.leftOut)
        out << QStringLiteral("left out %1 %2 %3")
                   .arg(entry.number)
                   .arg(int(entry.reason))
                   .arg(QString::fromStdString(entry.concentration));
    return out;
}

} // namespace

// Each fit after the opening starts from what the opening read: after many
// points left out and taken back, the window is as a fresh opening shows it.
void GraphWindowTest::manyTogglesEqualAFreshOpening()
{
    for (int i = 1; i <= 24; ++i)
        measure(i % 7 == 0 ? QStringLiteral("abc") : QStringLiteral("0,%1").arg(i % 9 + 1),
                18 * (i % 9 + 1) + i % 4);
    QStringList toggled;
    openGraph([&](GraphWindow& graph) {
        const int rows = graph.pointsTable()->model()->rowCount();
        QCOMPARE(rows, 21);
        // Every row in turn, nine or ten times: ten rows end left out.
        for (int i = 0; i < 200; ++i)
            graph.togglePoint(i * 5 % rows);
        QCOMPARE(described(graph.data()),
                 described(photometer::calibrationData(window_->journal().entries(), ',',
                                                       window_->graphWork().leftOutByHand)));
        toggled = shownFigures(graph);
    });
    QCOMPARE(window_->graphWork().leftOutByHand.size(), std::size_t{10});
    openGraph([&](GraphWindow& graph) { QCOMPARE(shownFigures(graph), toggled); });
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
        QCOMPARE(model->index(4, 5).data().toString(), QStringLiteral("промах?"));
        QVERIFY(
            graph.figuresLabel()->text().contains(QStringLiteral("Возможный промах: точка № 5")));
        // A screen reader says a row cell by cell: each fact once, in the cell it is in.
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->index(4, column).data(Qt::AccessibleTextRole).toString();
        const QString row = cells.join(QStringLiteral(". "));
        QVERIFY2(row.startsWith(QStringLiteral("Точка 5. концентрация ноль целых пять десятых. "
                                               "показание 110. показание по прямой")) &&
                     row.endsWith(QStringLiteral(". замечание возможный промах")),
                 qPrintable(row));
        QCOMPARE(row.count(QStringLiteral("концентрация")), 1);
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
    taskDrew({57});
    openGraph([&](GraphWindow& graph) {
        QVERIFY(!graph.graph().originLine);
        answer(graph, QStringLiteral("0,26"));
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
        // The verdict stays as it was given, from the line it was read from.
        QVERIFY2(text.startsWith(QStringLiteral("Верно: ")), qPrintable(text));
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
    taskDrew({57});
    openGraph([&](GraphWindow& graph) {
        uitest::typeInto(graph.answerBox(), QStringLiteral("0,3"));
        auto* focused = graph.findChild<QPushButton*>(button);
        focused->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), focused);
        QTest::keyClick(focused, Qt::Key_Return);
        QCOMPARE(services_->saveOffers.size(), button == QLatin1String("saveButton") ? 1 : 0);
        QCOMPARE(graph.isVisible(), button != QLatin1String("closeButton"));
        QCOMPARE(services_->sounds.size(), button == QLatin1String("listenButton") ? 1u : 0u);
        // 0,3 for D = 57 on D = 180·C, 0,317: farther off than the tolerance.
        const QString outcome = graph.answerLabel()->text();
        if (button == QLatin1String("checkButton"))
            QVERIFY2(outcome.startsWith(QStringLiteral("Неверно: ")), qPrintable(outcome));
        else
            QVERIFY2(outcome.isEmpty(), qPrintable(outcome));
    });
}

void GraphWindowTest::windowFitsTheScreen()
{
    // Run at 1, and by CTest at 2 on 1280×1024 and 1,5 on 1366×768.
    measureFive();
    measure(QStringLiteral("abc"), 40);
    measure(QStringLiteral("-0,1"), 40);
    taskDrew({95});
    openGraph([&](GraphWindow& graph) {
        // The longest the outcome gets: three wrong answers, the program's C,
        // an extrapolation and the tolerance in words.
        for (const char* wrong : {"0,1", "0,2", "0,25"})
            answer(graph, QString::fromLatin1(wrong));
        QVERIFY(graph.answerLabel()->text().contains(QStringLiteral("Задание не выполнено")));
        QApplication::processEvents();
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
        // The outcome is read whole: all its lines in view, or the area scrolls to them.
        QLabel* outcome = graph.answerLabel();
        const auto* area = qobject_cast<QAbstractScrollArea*>(outcome->parentWidget()->parentWidget());
        QVERIFY(area);
        // Laid out afresh once a scroll bar has come.
        QTRY_VERIFY2(outcome->width() <= area->viewport()->width(),
                     qPrintable(QStringLiteral("%1 in %2")
                                    .arg(outcome->width())
                                    .arg(area->viewport()->width())));
        QVERIFY2(outcome->height() >= outcome->heightForWidth(outcome->width()) ||
                     area->verticalScrollBar()->maximum() > 0,
                 qPrintable(QStringLiteral("%1 of %2")
                                .arg(outcome->height())
                                .arg(outcome->heightForWidth(outcome->width()))));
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
    taskDrew({50});
    openGraph([&](GraphWindow& graph) {
        answer(graph, QStringLiteral("0,28"));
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
            {graph.savedLabel(), graph.saveButton()}};
        // The unit, which the answer box's name says, is never read with the
        // window: "моль на литр" heard twice as the window opened.
        QCOMPARE(controllerOf(unit), graph.answerBox());
        QVERIFY(graph.answerBox()->accessibleName().endsWith(unit->accessibleName()));
        // The others read with the window as it first comes up,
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
        QCOMPARE(controllerOf(unit), graph.answerBox());
        // What they show is still theirs to say.
        QCOMPARE(
            QAccessible::queryAccessibleInterface(graph.figuresLabel())->text(QAccessible::Name),
            graph.figuresLabel()->accessibleName());
        QCOMPARE(QAccessible::queryAccessibleInterface(graph.figuresLabel())->role(),
                 QAccessible::StaticText);
    });
}

void GraphWindowTest::spokenTextsCarryOnlyCommasAndFullStops()
{
    // The figures, the table, the verdicts and the save, as a voice says them:
    // no sign read aloud, no decimal comma heard as a pause. Scattered
    // readings, so that the loose fit is warned of and decided first.
    const std::pair<const char*, int> readings[] = {
        {"0,1", 14}, {"0,2", 40}, {"0,3", 50}, {"0,4", 78}, {"0,5", 86}};
    for (const auto& [c, d] : readings)
        measure(QString::fromLatin1(c), d);
    measure(QStringLiteral("abc"), 5);
    taskDrew({50});
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    QVERIFY(QDir(scratch.path()).mkdir(QStringLiteral("9-А_класс")));
    services_->saveAnswer = QDir(scratch.filePath(QStringLiteral("9-А_класс")))
                                .filePath(QStringLiteral("опыт (1).v2.svg"));
    QStringList said;
    openGraph([&](GraphWindow& graph) {
        QVERIFY(uitest::activate(&graph));
        for (QWidget* widget : graph.findChildren<QWidget*>()) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
            if (iface && widget->isVisibleTo(&graph))
                said << iface->text(QAccessible::Name) << iface->text(QAccessible::Description);
        }
        const QAbstractItemModel* points = graph.pointsTable()->model();
        for (int column = 0; column < points->columnCount(); ++column) {
            said << points->headerData(column, Qt::Horizontal, Qt::AccessibleTextRole).toString();
            for (int row = 0; row < points->rowCount(); ++row)
                said << points->index(row, column).data(Qt::AccessibleTextRole).toString();
        }
        for (int row = 0; row < graph.leftOutList()->count(); ++row)
            said << graph.leftOutList()->item(row)->data(Qt::AccessibleTextRole).toString();
        graph.togglePoint(0);
        said << announced(&graph);
        graph.togglePoint(0);
        said << announced(&graph);
        answer(graph, QStringLiteral("0,3"));
        said << announced(&graph) << graph.answerLabel()->accessibleName();
        graph.keepOnPurpose(2);
        said << announced(&graph);
        for (const char* wrong : {"0,9", "0.8", "0,7"}) {
            answer(graph, QString::fromLatin1(wrong));
            said << announced(&graph) << graph.answerLabel()->accessibleName();
        }
        QTest::mouseClick(graph.saveButton(), Qt::LeftButton);
        said << graph.savedLabel()->accessibleName() << graph.saveButton()->accessibleDescription();
    });
    const QString unsayable = uitest::unsayable(said);
    QVERIFY2(unsayable.isEmpty(), qPrintable(unsayable));
    const QString miscased = uitest::digitsInAnotherCase(said);
    QVERIFY2(miscased.isEmpty(), qPrintable(miscased));
    // The saved file said as the main window says one.
    QVERIFY2(said.contains(QStringLiteral("График сохранён, файл опыт 1 v2, папка 9 А класс")),
             qPrintable(said.join(QLatin1Char('\n'))));
}

void GraphWindowTest::figuresAreSummedUpAndSaidInFullByAKey()
{
    // Read with the window as it opens: one sentence, and the key for the rest.
    measureFive();
    openGraph([&](GraphWindow& graph) {
        QVERIFY(uitest::activate(&graph));
        const QString summary = graph.figuresLabel()->accessibleName();
        QCOMPARE(summary, QStringLiteral("Показание равно 179 умножить на концентрацию плюс ноль "
                                         "целых семь десятых, все цифры по клавише F2."));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        const QString figures = announced(&graph);
        QVERIFY2(
            figures.startsWith(QStringLiteral("Показание равно 179 умножить на концентрацию")) &&
                figures.contains(QStringLiteral(" Наклон 179 плюс минус")) &&
                figures.contains(QStringLiteral(" Всего точек 5.")),
            qPrintable(figures));
        // From any control of the window.
        graph.pointsTable()->setFocus();
        graph.togglePoint(0);
        QTest::keyClick(graph.pointsTable(), Qt::Key_F2);
        QVERIFY2(announced(&graph).contains(QStringLiteral(" Всего точек 4.")),
                 qPrintable(announced(&graph)));
    });
}

QTEST_MAIN(GraphWindowTest)
#include "graphwindow_test.moc"
