#include "fakeservices.h"
#include "numbertext.h"
#include "popplertools.h"
#include "protocol.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <vector>

using namespace photometer;
using photometer::ui::ProtocolPages;

class ProtocolTest : public QObject {
    Q_OBJECT
private slots:
    void pagesHoldEveryEntryOnce_data();
    void pagesHoldEveryEntryOnce();
    void graphFollowsTheTable();
    void printedPageReadsBack();
    void tableIsRuled();
    void pageRangeIsKept();
    void stoppedPrintKeepsTheEarlierFile();
    void progressShownByTimeTaken_data();
    void progressShownByTimeTaken();
    void checkAndPointsLeftOutReadBack();
    void graphStaysBelowTheTable_data();
    void graphStaysBelowTheTable();
    void decisionsAreRecorded();
    void conclusionComesOnce_data();
    void conclusionComesOnce();
};

namespace {

const QDateTime printedAt(QDate(2026, 3, 14), QTime(9, 5));

// Five readings on a line and an entry that is no number.
std::vector<JournalEntry> measuredJournal(int entries)
{
    static const char* const concentrations[] = {"0,1", "0,2", "0,3", "0,4", "0,5", "abc"};
    static const char* const readings[] = {"19", "36", "55", "71", "91", "0"};
    std::vector<JournalEntry> journal;
    for (int i = 0; i < entries; ++i)
        journal.push_back({i + 1, concentrations[i % 6], readings[i % 6]});
    return journal;
}

// Entries at one concentration: no line, no graph.
std::vector<JournalEntry> oneConcentration(int entries)
{
    std::vector<JournalEntry> journal;
    for (int i = 0; i < entries; ++i)
        journal.push_back({i + 1, "0;\"5\"", std::to_string(i % 181)});
    return journal;
}

struct PdfPage {
    QByteArray bytes;
    QBuffer buffer{&bytes};
    QPdfWriter writer{&buffer};
    PdfPage()
    {
        buffer.open(QIODevice::WriteOnly);
        writer.setPageLayout(ui::protocolPageLayout());
        writer.setResolution(1200);
    }
};

// Prints to a PDF file as the print dialog would have it; the failure text.
QString printToFile(const std::vector<JournalEntry>& journal, const QString& path, int fromPage = 0,
                    int toPage = 0, const ui::GraphWork* work = nullptr,
                    const ui::StudentName& student = {}, FakeServices&& services = {})
{
    FakePaper paper;
    FakePrinter printer(ui::protocolDocument(), paper);
    printer.pdfFile = path;
    printer.from = fromPage;
    printer.to = toPage;
    return ui::printProtocol({journal, printedAt, ',', work, student}, printer, nullptr, services)
        .shown;
}

} // namespace

void ProtocolTest::pagesHoldEveryEntryOnce_data()
{
    QTest::addColumn<int>("entries");
    QTest::newRow("none") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("first page") << 30;
    QTest::newRow("just over a page") << 36;
    QTest::newRow("300") << 300;
    QTest::newRow("3000") << 3000;
}

void ProtocolTest::pagesHoldEveryEntryOnce()
{
    QFETCH(int, entries);
    const std::vector<JournalEntry> journal = oneConcentration(entries);
    PdfPage pdf;
    const ProtocolPages pages({journal, printedAt, ','}, pdf.writer);

    std::size_t next = 0;
    for (int page = 0; page < pages.pageCount(); ++page) {
        const auto [first, count] = pages.rowsOn(page);
        QCOMPARE(first, next);
        QVERIFY(count > 0 || entries == 0);
        // 12 pt rows on an A4 page with 15 mm margins: some 30 to 40 a page.
        QVERIFY(count <= 45);
        if (page > 0 && page + 1 < pages.pageCount())
            QVERIFY(count >= 30);
        next += count;
    }
    QCOMPARE(next, journal.size());
    QVERIFY(!pages.graphHasOwnPage());
    QCOMPARE(ui::pageFooter(1, pages.pageCount()).isEmpty(), pages.pageCount() == 1);
    if (pages.pageCount() > 1)
        QCOMPARE(ui::pageFooter(2, pages.pageCount()),
                 QStringLiteral("Страница 2 из %1").arg(pages.pageCount()));
}

void ProtocolTest::graphFollowsTheTable()
{
    PdfPage pdf;
    // However short the journal, the graph keeps a height a ruler reads: 12,5 cm
    // with its residual plot, 10 cm of it the graph's own.
    const double least = 125 / 25.4 * pdf.writer.resolution();
    for (const int entries : {3, 4}) {
        const ProtocolPages few({measuredJournal(entries), printedAt, ','}, pdf.writer);
        QVERIFY(few.pageCount() <= 2);
        QVERIFY2(few.graphHeight() >= least - 1,
                 qPrintable(QStringLiteral("%1 of %2").arg(few.graphHeight()).arg(least)));
    }
    // No line, no graph.
    QCOMPARE(ProtocolPages({oneConcentration(3), printedAt, ','}, pdf.writer).graphHeight(), 0.0);

    // A first page full of rows leaves no room: the graph takes a page of its own.
    const ProtocolPages many({measuredJournal(1000), printedAt, ','}, pdf.writer);
    const std::size_t firstPage = many.rowsOn(0).second + 30;
    const std::vector<JournalEntry> journal = measuredJournal(static_cast<int>(firstPage));
    const ProtocolPages full({journal, printedAt, ','}, pdf.writer);
    QVERIFY(full.graphHasOwnPage());
    const auto [first, count] = full.rowsOn(full.pageCount() - 1);
    QCOMPARE(count, std::size_t{0});
    QCOMPARE(first, journal.size());
}

void ProtocolTest::printedPageReadsBack()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("protocol.pdf"));
    QCOMPARE(printToFile(measuredJournal(6), path), QString());

    const QString info = popplerOutput(QStringLiteral("pdfinfo"), {path});
    REQUIRE_POPPLER(info);
    QVERIFY2(info.contains(
                 QRegularExpression(QStringLiteral("Page size: +595[.\\d]* x 84[12][.\\d]* pts"))),
             qPrintable(info));
    // The table, then the graph on a page of its own.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages: +2\\n"))), qPrintable(info));

    const QString text = popplerOutput(QStringLiteral("pdftotext"),
                                       {QStringLiteral("-layout"), path, QStringLiteral("-")})
                             .simplified();
    for (const QString& expected :
         {QStringLiteral("Результаты опытов Студент: Группа: Напечатано 14.03.2026 09:05"),
          QStringLiteral("№ C, моль/л D, усл. ед. Не учтена 1 0,1 19 2 0,2 36"),
          QStringLiteral("6 abc 0 не число"), QStringLiteral("Градуировочный график"),
          QStringLiteral("D = 179,0·C + 0,7"),
          QStringLiteral("Наклон b = 179,0 ± 3,2 усл. ед. на моль/л"),
          QStringLiteral("r² = 0,9990"), QStringLiteral("C, моль/л")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral("\n") + text));
    // The entries left out stand in a column of their own beside the figures.
    QVERIFY(popplerOutput(QStringLiteral("pdftotext"), {path, QStringLiteral("-")})
                .simplified()
                .contains(QStringLiteral("Не учтены: № 6, «abc»: не число")));
    QVERIFY(text.contains(QStringLiteral("Страница 2 из 2")));

    // Every word at least 15 mm from the edges of the page, and the table's
    // type at 11 to 12 pt (a word's box is about 1.15 times the type size).
    const QString boxes = popplerOutput(QStringLiteral("pdftotext"),
                                        {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    const double margin = 15 / 25.4 * 72;
    const QRegularExpression word(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                                                 "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)<"));
    int words = 0;
    for (const QRegularExpressionMatch& match : word.globalMatch(boxes)) {
        ++words;
        const double left = match.captured(1).toDouble();
        const double top = match.captured(2).toDouble();
        const double right = match.captured(3).toDouble();
        const double bottom = match.captured(4).toDouble();
        QVERIFY2(left >= margin - 0.5 && top >= margin - 0.5 && right <= 595.3 - margin + 0.5 &&
                     bottom <= 841.9 - margin + 0.5,
                 qPrintable(match.captured(0)));
        if (match.captured(5) == QLatin1String("Напечатано")) {
            const double height = bottom - top;
            QVERIFY2(height >= 11 * 1.05 && height <= 12 * 1.3, qPrintable(match.captured(0)));
        }
    }
    QVERIFY(words > 50);
}

void ProtocolTest::tableIsRuled()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("protocol.pdf"));
    QCOMPARE(printToFile(oneConcentration(5), path), QString());
    const QString prefix = folder.filePath(QStringLiteral("page"));
    popplerOutput(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-gray"), QStringLiteral("-r"), QStringLiteral("100"),
                   QStringLiteral("-png"), QStringLiteral("-singlefile"), path, prefix});
    const QImage page(prefix + QStringLiteral(".png"));
    if (page.isNull())
        QSKIP("reading the PDF back needs poppler-utils");

    // The table's top rule is the first line across the whole text width.
    const auto dark = [&](double mm, int y) {
        return qGray(page.pixel(qRound(page.width() * mm / 210), y)) < 128;
    };
    int ruleY = 0;
    for (int y = 0; y < page.height() && !ruleY; ++y)
        ruleY = dark(20.5, y) && dark(105, y) && dark(194.5, y) ? y : 0;
    QVERIFY(ruleY > 0);
    const auto darkRuns = [&](auto pixel, int length) {
        int runs = 0;
        bool inside = false;
        for (int i = 0; i < length; ++i) {
            const bool dark = qGray(pixel(i)) < 128;
            runs += dark && !inside;
            inside = dark;
        }
        return runs;
    };
    // Down the C column, away from its text, from there: one rule above the
    // header, one under it, one between rows, one under the last row.
    const int x = page.width() * (20 + 0.12 * 175 + 0.04 * 175) / 210;
    QCOMPARE(darkRuns([&](int y) { return page.pixel(x, ruleY - 2 + y); }, page.height() - ruleY),
             5 + 2);
    // Across the header: the table's two sides and the rules between its columns.
    int rules = 0;
    for (const double mm : {20.0, 20 + 0.12 * 175, 20 + 0.38 * 175, 20 + 0.58 * 175, 195.0}) {
        bool found = false;
        for (int dx = -3; dx <= 3; ++dx)
            found =
                found || qGray(page.pixel(qRound(page.width() * mm / 210) + dx, ruleY + 3)) < 128;
        rules += found;
    }
    QCOMPARE(rules, 5);
    // The table spreads over the width between the margins.
    int left = 0;
    while (left < page.width() && qGray(page.pixel(left, ruleY)) >= 128)
        ++left;
    int right = page.width() - 1;
    while (right > 0 && qGray(page.pixel(right, ruleY)) >= 128)
        --right;
    QVERIFY(qAbs(left - page.width() * 20 / 210) <= 2);
    QVERIFY(qAbs(right - page.width() * 195 / 210) <= 2);
}

void ProtocolTest::pageRangeIsKept()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("protocol.pdf"));
    QCOMPARE(printToFile(oneConcentration(300), path, 2, 3), QString());
    const QString info = popplerOutput(QStringLiteral("pdfinfo"), {path});
    REQUIRE_POPPLER(info);
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages: +2\\n"))), qPrintable(info));
    const QString text = popplerOutput(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    QVERIFY(text.contains(QStringLiteral("Страница 2 из ")));
    QVERIFY(text.contains(QStringLiteral("Страница 3 из ")));
    QVERIFY(!text.contains(QStringLiteral("Результаты опытов")));
}

void ProtocolTest::stoppedPrintKeepsTheEarlierFile()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("protocol.pdf"));
    {
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    // The student presses the progress window's button as soon as it shows.
    int shown = 0;
    QTimer watch;
    connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<QProgressDialog*>(widget);
            if (progress && progress->isVisible() && !progress->wasCanceled()) {
                ++shown;
                QTest::keyClick(progress, Qt::Key_Escape);
            }
        }
    });
    watch.start(0);
    QCOMPARE(printToFile(oneConcentration(4000), path), QString());
    watch.stop();
    QCOMPARE(shown, 1);
    QFile earlier(path);
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QCOMPARE(earlier.readAll(), QByteArray("earlier"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files),
             QStringList{QStringLiteral("protocol.pdf")});
}

namespace {

// Counts the progress windows seen while printing; each is stopped at once
// if asked to.
class ProgressWatch {
public:
    explicit ProgressWatch(bool stop)
    {
        QObject::connect(&timer_, &QTimer::timeout, [this, stop] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* progress = qobject_cast<QProgressDialog*>(widget);
                if (progress && progress->isVisible() && !seen_.contains(progress)) {
                    seen_ << progress;
                    if (stop)
                        QTest::keyClick(progress, Qt::Key_Escape);
                }
            }
        });
        timer_.start(0);
    }
    int shown() const { return int(seen_.size()); }

private:
    QTimer timer_;
    QList<QProgressDialog*> seen_;
};

} // namespace

void ProtocolTest::progressShownByTimeTaken_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<double>("secondsPerPage");
    QTest::addColumn<int>("shown");
    QTest::newRow("few pages, quick") << 300 << 0.0 << 0;
    QTest::newRow("few pages, brisk") << 300 << 0.004 << 0;
    QTest::newRow("few pages, slow") << 300 << 0.03 << 1;
    QTest::newRow("many pages, quick") << 3000 << 0.0 << 0;
    QTest::newRow("many pages, slow") << 3000 << 0.03 << 1;
}

// An old machine's slow pages show the progress window whatever their count.
void ProtocolTest::progressShownByTimeTaken()
{
    QFETCH(int, entries);
    QFETCH(double, secondsPerPage);
    QFETCH(int, shown);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("protocol.pdf"));
    FakeServices services;
    services.clockStep = secondsPerPage;
    const ProgressWatch watch(false);
    QCOMPARE(printToFile(oneConcentration(entries), path, 0, 0, nullptr, {}, std::move(services)),
             QString());
    QCOMPARE(watch.shown(), shown);
    QVERIFY(QFile::exists(path));
}

namespace {

// A careful student's four exact readings, a fifth far off, an entry no number.
std::vector<JournalEntry> exactJournal()
{
    return {{1, "0,1", "18"}, {2, "0,2", "36"},  {3, "0,3", "54"},
            {4, "0,4", "72"}, {5, "0,5", "110"}, {6, "abc", "0"}};
}

} // namespace

void ProtocolTest::checkAndPointsLeftOutReadBack()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("protocol.pdf"));
    // The task window drew 32, then 57, then 12; 57 was answered twice,
    // wrong and then right, against the line of the four exact points.
    ui::GraphWork work;
    work.taskDraws = {32, 57, 12};
    work.leftOutByHand = {5};
    const std::vector<JournalEntry> journal = exactJournal();
    const CalibrationData data = calibrationData(journal, ',', work.leftOutByHand);
    const CalibrationFit fit = fitCalibration(data.points);
    const auto attempt = [&](const char* answer, int minute) {
        const auto check =
            checkAnswer(fit, data.points, 57, *NumberText::parseDecimal(answer, ','),
                        CalibrationLine::Fitted);
        work.attempts.push_back({QDateTime(printedAt.date(), QTime(9, minute)), 1,
                                 QString::fromLatin1(answer), check->right,
                                 CalibrationText::verdict(*check, ',', check->right)});
    };
    attempt("0,4", 1);
    const auto pdfText = [&] {
        [&] { QCOMPARE(printToFile(journal, path, 0, 0, &work, {"Иванова Мария", "ХТ-101"}),
                       QString()); }();
        return popplerOutput(QStringLiteral("pdftotext"), {path, QStringLiteral("-")})
            .simplified();
    };
    // Printed midway: the answer so far, nothing of the program's own.
    const QString midway = pdfText();
    REQUIRE_POPPLER(midway);
    QVERIFY2(midway.contains(QStringLiteral("Верного ответа пока нет.")), qPrintable(midway));
    QVERIFY2(!midway.contains(QStringLiteral("Расчёт:")) && !midway.contains(QStringLiteral("0,3167")),
             qPrintable(midway));

    attempt("0,317", 4);
    const QString text = pdfText();
    // The line of the four exact points: C0 = 57/180, u worked out apart as
    // 0,2887/180·sqrt(1 + 1/4 + 12²/(180²·0,05)) = 0,00186.
    for (const QString& expected :
         {QStringLiteral("Студент: Иванова Мария Группа: ХТ-101"),
          QStringLiteral("Работа: определение концентрации раствора по градуировочному графику"),
          QStringLiteral("5 0,5 110 исключена вручную"), QStringLiteral("6 abc 0 не число"),
          QStringLiteral("Отклонение D от прямой, усл. ед."),
          QStringLiteral("D = 180,0·C Наклон b = 180,0 ± 1,3 усл. ед. на моль/л"),
          QStringLiteral("Точки лежат на прямой точнее цены деления; погрешности оценены по "
                         "цене деления 1 усл. ед., как при s = 0,29 усл. ед."),
          QStringLiteral("b₀ = 180,00 ± 0,53 усл. ед. на моль/л"),
          QStringLiteral("Не учтены: № 5, «0,5»: исключена вручную № 6, «abc»: не число"),
          QStringLiteral("Задание: окно «Задание» выдало по порядку D, усл. ед.: 32, 57 (ответ "
                         "проверялся), 12."),
          QStringLiteral("Ответы для D = 57: 09:01:00 C = 0,4 моль/л. Неверно: ответ "
                         "отличается от расчёта больше, чем на допуск 0,005 моль/л."),
          // Point 4's C is taken, but point 3 is the one nearest the task's D: no point hint.
          QStringLiteral("От D на оси показаний проведите горизонталь"),
          QStringLiteral("09:04:00 C = 0,317 моль/л. Верно: ответ отличается от расчёта не "
                         "больше, чем на допуск 0,005 моль/л."),
          QStringLiteral("Задание выполнено."),
          QStringLiteral("Расчёт: C = 0,3167 ± 0,0019 моль/л"),
          QStringLiteral("Допуск 0,005 моль/л — точность чтения графика на миллиметровой бумаге"),
          QStringLiteral("Для последнего D = 12 ответ в программе не проверялся."),
          QStringLiteral("Вывод:"), QStringLiteral("Проверил:"), QStringLiteral("Оценка:")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral("\n") + text));
    QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("00000|99999"))), qPrintable(text));
    // A D answered is not said to be unchecked.
    QVERIFY(!text.contains(QStringLiteral("D = 57 ответ в программе не проверялся")));

    // Many tasks answered wrong three times: the answers run on to further
    // pages, every word of them on the paper, the teacher's mark at the end.
    for (int i = 0; i < 6; ++i) {
        work.taskDraws.push_back(57);
        for (int wrong = 0; wrong < 3; ++wrong) {
            const auto check = checkAnswer(fit, data.points, 57, 0.25, CalibrationLine::Fitted);
            work.attempts.push_back({printedAt, work.taskDraws.size() - 1, QStringLiteral("0,25"),
                                     false, CalibrationText::verdict(*check, ',', wrong == 2)});
        }
    }
    QCOMPARE(printToFile(journal, path, 0, 0, &work, {"Иванова Мария", "ХТ-101"}), QString());
    const QString long_ =
        popplerOutput(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).simplified();
    QCOMPARE(long_.count(QStringLiteral("Задание не выполнено: 3 неверных ответа.")), 6);
    QVERIFY(long_.contains(QStringLiteral("Оценка:")));
    const QString boxes = popplerOutput(QStringLiteral("pdftotext"),
                                        {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    const QRegularExpression word(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                                                 "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)<"));
    const double margin = 15 / 25.4 * 72;
    int pages = 0;
    for (const QString& onPage : boxes.split(QStringLiteral("<page ")).mid(1)) {
        ++pages;
        // Above the page's number at its foot, every word of the page.
        double footer = 841.9;
        for (const QRegularExpressionMatch& match : word.globalMatch(onPage))
            if (match.captured(5) == QStringLiteral("Страница"))
                footer = match.captured(2).toDouble();
        const QRegularExpression pageNumber(QStringLiteral("^(Страница|из|\\d+)$"));
        for (const QRegularExpressionMatch& match : word.globalMatch(onPage)) {
            if (std::abs(match.captured(2).toDouble() - footer) < 1 &&
                match.captured(5).contains(pageNumber))
                continue;
            QVERIFY2(match.captured(4).toDouble() <= footer + 0.5 &&
                         match.captured(4).toDouble() <= 841.9 - margin + 0.5,
                     qPrintable(match.captured(0)));
        }
    }
    QVERIFY(pages >= 3);

    // Never opened: said so, nothing else.
    ui::GraphWork none;
    QCOMPARE(printToFile(journal, path, 0, 0, &none), QString());
    const QString unchecked =
        popplerOutput(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).simplified();
    QVERIFY(unchecked.contains(
        QStringLiteral("Задание: окно «Задание» не открывалось, ответ не проверялся.")));
    QVERIFY(!unchecked.contains(QStringLiteral("Расчёт:")));
}

void ProtocolTest::graphStaysBelowTheTable_data()
{
    QTest::addColumn<int>("entries");
    QTest::newRow("graph on the table's page") << 4;
    QTest::newRow("graph under a second page of rows") << 40;
    QTest::newRow("graph on a page of its own") << 33;
}

void ProtocolTest::graphStaysBelowTheTable()
{
    QFETCH(int, entries);
    PdfPage pdf;
    const ProtocolPages pages({measuredJournal(entries), printedAt, ','}, pdf.writer);
    const auto rowsAbove = static_cast<double>(pages.rowsOn(pages.pageCount() - 1).second);
    QCOMPARE(pages.graphHasOwnPage(), rowsAbove == 0);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("protocol.pdf"));
    QCOMPARE(printToFile(measuredJournal(entries), path), QString());
    const QString boxes = popplerOutput(QStringLiteral("pdftotext"),
                                        {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    REQUIRE_POPPLER(boxes);
    // On the graph's page: the table's header (its word "учтена" is the
    // table's alone), then its rows, each at least 12 pt·1,5 high; the graph's
    // own words all below them.
    const QRegularExpression word(QStringLiteral("<word xMin=\"[\\d.]+\" yMin=\"([\\d.]+)\" "
                                                 "xMax=\"[\\d.]+\" yMax=\"([\\d.]+)\">([^<]*)<"));
    const QStringList graphWords{QStringLiteral("Градуировочный"), QStringLiteral("Отклонение"),
                                 QStringLiteral("Наклон"), QStringLiteral("Точек:"),
                                 QStringLiteral("Вывод:")};
    int graphWordsSeen = 0;
    for (const QString& onPage : boxes.split(QStringLiteral("<page "))) {
        double tableBottom = 0;
        QList<std::pair<QString, double>> graphTops;
        for (const QRegularExpressionMatch& match : word.globalMatch(onPage)) {
            if (match.captured(3) == QStringLiteral("учтена"))
                tableBottom = match.captured(2).toDouble() + rowsAbove * 12 * 1.5;
            if (graphWords.contains(match.captured(3)))
                graphTops.append({match.captured(3), match.captured(1).toDouble()});
        }
        for (const auto& [text, top] : graphTops) {
            ++graphWordsSeen;
            QVERIFY2(top >= tableBottom, qPrintable(QStringLiteral("%1 at %2, the table down to %3")
                                                        .arg(text)
                                                        .arg(top)
                                                        .arg(tableBottom)));
        }
    }
    QCOMPARE(graphWordsSeen, graphWords.size());
}

void ProtocolTest::decisionsAreRecorded()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("protocol.pdf"));
    const auto printed = [&](const std::vector<JournalEntry>& journal, const ui::GraphWork& work) {
        [&] { QCOMPARE(printToFile(journal, path, 0, 0, &work), QString()); }();
        return popplerOutput(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).simplified();
    };
    // Point 5 of the exact journal is 20 off the others' line: kept on purpose.
    ui::GraphWork kept;
    kept.keptOnPurpose = {5};
    const QString outlier = printed(exactJournal(), kept);
    REQUIRE_POPPLER(outlier);
    QVERIFY2(outlier.contains(
                 QStringLiteral("Точка № 5 похожа на промах, но оставлена студентом нарочно.")),
             qPrintable(outlier));
    // Scattered readings kept as they are, and then one left out: no longer the set kept.
    const std::vector<JournalEntry> scattered{
        {1, "0,1", "14"}, {2, "0,2", "40"}, {3, "0,3", "50"}, {4, "0,4", "78"}, {5, "0,5", "86"}};
    ui::GraphWork loose;
    loose.looseFitKept = std::set<long long>{};
    const QString keptLoose = printed(scattered, loose);
    QVERIFY2(keptLoose.contains(QStringLiteral(
                 "Точки оставлены студентом как есть нарочно, хотя r² меньше 0,99.")),
             qPrintable(keptLoose));
    loose.leftOutByHand = {3};
    QVERIFY(!printed(scattered, loose).contains(QStringLiteral("как есть нарочно")));
    QVERIFY(!printed(scattered, {}).contains(QStringLiteral("нарочно")));
}

void ProtocolTest::conclusionComesOnce_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("tasks"); // each answered wrong twice, then right
    QTest::addColumn<QString>("where");
    // Everything under the graph on its page.
    QTest::newRow("no task") << 6 << 0 << "graph";
    // The answers fill the graph's page: the conclusion under the table.
    QTest::newRow("one task answered") << 6 << 1 << "table";
    // A full first page (-1: as many entries as it holds) and a full graph's
    // page: a page of its own.
    QTest::newRow("a full table") << -1 << 1 << "own";
    // Answers running on past the graph's page: under the last of them.
    QTest::newRow("many tasks") << 6 << 5 << "last";
}

void ProtocolTest::conclusionComesOnce()
{
    QFETCH(int, entries);
    QFETCH(int, tasks);
    QFETCH(QString, where);
    const ui::StudentName student{"Иванова Мария", "ХТ-101"};
    if (entries < 0) {
        PdfPage pdf;
        entries = static_cast<int>(
            ProtocolPages({measuredJournal(100), printedAt, ',', nullptr, student}, pdf.writer)
                .rowsOn(0)
                .second);
    }
    const std::vector<JournalEntry> journal = measuredJournal(entries);
    const CalibrationData data = calibrationData(journal, ',');
    const CalibrationFit fit = fitCalibration(data.points);
    ui::GraphWork work;
    for (int task = 0; task < tasks; ++task) {
        work.taskDraws.push_back(57);
        for (const double answer : {0.25, 0.4, 57 / 180.0}) {
            const auto check = checkAnswer(fit, data.points, 57, answer, CalibrationLine::Fitted);
            work.attempts.push_back({printedAt, work.taskDraws.size() - 1, QStringLiteral("0,3"),
                                     check->right, CalibrationText::verdict(*check, ',', check->right)});
        }
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("protocol.pdf"));
    QCOMPARE(printToFile(journal, path, 0, 0, &work, student), QString());
    const QString text = popplerOutput(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    REQUIRE_POPPLER(text);
    QStringList pages = text.split(QLatin1Char('\f'));
    if (pages.last().trimmed().isEmpty())
        pages.removeLast();
    int conclusionPage = -1;
    for (int page = 0; page < pages.size(); ++page) {
        if (pages[page].contains(QStringLiteral("Вывод:"))) {
            QCOMPARE(conclusionPage, -1);
            conclusionPage = page;
        }
    }
    QVERIFY(conclusionPage >= 0);
    QCOMPARE(text.count(QStringLiteral("Оценка:")), 1);
    QVERIFY(pages[conclusionPage].contains(QStringLiteral("Проверил:")));
    int graphPage = -1;
    for (int page = 0; page < pages.size(); ++page)
        if (pages[page].contains(QStringLiteral("Отклонение D от прямой")))
            graphPage = page;
    if (where == QStringLiteral("graph")) {
        QCOMPARE(conclusionPage, graphPage);
    } else if (where == QStringLiteral("table")) {
        QVERIFY2(conclusionPage < graphPage, qPrintable(QString::number(pages.size())));
        QVERIFY(pages[conclusionPage].contains(QStringLiteral("Не учтена")));
        QCOMPARE(pages.size(), graphPage + 1);
    } else if (where == QStringLiteral("own")) {
        QCOMPARE(conclusionPage, graphPage + 1);
        QVERIFY(!pages[conclusionPage].contains(QStringLiteral("Задание")));
    } else {
        QVERIFY(conclusionPage > graphPage + 1);
        QCOMPARE(conclusionPage, pages.size() - 1);
    }
}

QTEST_MAIN(ProtocolTest)
#include "protocol_test.moc"
