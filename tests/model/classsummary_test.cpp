#include "classsummary.h"

#include "numbertext.h"
#include "photometer.h"

#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

using namespace photometer;
using ClassSummary::ClassLineFit;
using ClassSummary::StudentResults;

namespace {

const Lesson::Student IVANOV{"Х-7", "9Б", "Иванов Иван"};
// The teacher's, which no file holds.
const std::string WORD = "марганцовка";

struct Saved {
    Lesson::Student student = IVANOV;
    std::vector<JournalEntry> entries;
    std::optional<int> control;
    std::string answer;  // empty: none
    std::string verdict; // with the answer
};

// A student's results as the program saves them.
std::string savedFile(const Saved& saved, char decimalSeparator)
{
    std::vector<JournalTable::HeadingLine> heading{
        {std::string(Lesson::Heading::STUDENT), saved.student.name},
        {std::string(Lesson::Heading::CLASS), saved.student.className},
        {std::string(Lesson::Heading::LESSON), saved.student.lessonCode},
        {std::string(Lesson::Heading::VARIANT), Lesson::variantCode(WORD, saved.student)}};
    if (saved.control)
        heading.emplace_back(Lesson::Heading::CONTROL_READING,
                             NumberText::formatInteger(*saved.control));
    if (!saved.answer.empty()) {
        heading.emplace_back(Lesson::Heading::CONTROL_ANSWER, saved.answer);
        heading.emplace_back(Lesson::Heading::CONTROL_VERDICT, saved.verdict);
    }
    return JournalTable::csvText(saved.entries, decimalSeparator, heading);
}

// The journal of readings D = slope·C + offset at 0,05 … 0,5, rounded as the
// scale is, then the control's.
std::vector<JournalEntry> journal(double slope, double offset, std::optional<int> control,
                                  char decimalSeparator = ',')
{
    std::vector<JournalEntry> entries;
    long long number = 0;
    for (int step = 1; step <= 10; ++step) {
        const double c = step * 0.05;
        entries.push_back({++number, NumberText::formatDecimal(c, decimalSeparator),
                           NumberText::formatInteger(std::lround(slope * c + offset))});
    }
    if (control)
        entries.push_back(
            {++number, std::string(Lesson::CONTROL_TEXT), NumberText::formatInteger(*control)});
    return entries;
}

// The journal of readings D = 180·C at 0,05 … 0,5, each off by its offset.
std::vector<JournalEntry> offJournal(const std::vector<int>& offsets, std::optional<int> control)
{
    std::vector<JournalEntry> entries = journal(180, 0, control);
    for (std::size_t i = 0; i < offsets.size(); ++i)
        entries[i].reading = NumberText::formatInteger(std::stoi(entries[i].reading) + offsets[i]);
    return entries;
}

StudentResults read(const std::string& bytes)
{
    const ClassSummary::ReadOutcome outcome = ClassSummary::readResults(bytes, WORD);
    if (!outcome.results)
        qWarning("refused: %s", outcome.error.c_str());
    return outcome.results.value_or(StudentResults{});
}

std::string replaced(std::string text, std::string_view from, std::string_view to)
{
    const std::size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// The least-squares line by its plain sums.
struct PlainFit {
    double slope = 0.0;
    double intercept = 0.0;
};
PlainFit plainFit(const std::vector<std::pair<double, double>>& points)
{
    double n = 0, sc = 0, sd = 0, scc = 0, scd = 0;
    for (const auto& [c, d] : points) {
        n += 1;
        sc += c;
        sd += d;
        scc += c * c;
        scd += c * d;
    }
    const double slope = (n * scd - sc * sd) / (n * scc - sc * sc);
    return {slope, (sd - slope * sc) / n};
}

} // namespace

class ClassSummaryTest : public QObject {
    Q_OBJECT
private slots:
    void readsWhatTheProgramSaves_data();
    void readsWhatTheProgramSaves();
    void readsWhatALessonMayLeave();
    void refusesWhatIsNotAStudentsFile_data();
    void refusesWhatIsNotAStudentsFile();
    void anotherLocalesDecimalPoint();
    void largeFilesAreReadWhole_data();
    void largeFilesAreReadWhole();
    void pooledLineIsTheFitOfEveryPoint();
    void studentOnTheInstrumentsLine();
    void studentOffTheClassLine();
    void answerIsCheckedTwice_data();
    void answerIsCheckedTwice();
    void keyToleranceHoldsAtItsEdge_data();
    void keyToleranceHoldsAtItsEdge();
    void keyIsJudgedWithTheKeysTolerance_data();
    void keyIsJudgedWithTheKeysTolerance();
    void rowsFollowTheList_data();
    void rowsFollowTheList();
    void repeatedFileCountsOnce();
    void answerShownAsTyped_data();
    void answerShownAsTyped();
    void keyRowsFollowTheLesson();
    void keyMatchesTheEyepiece();
    void namesOfAList_data();
    void namesOfAList();
    void textsSayTheFigures();
    void spokenTextsHaveNoSymbols();
    void csvReadsBack();
    void missingStudentsListed_data();
    void missingStudentsListed();
    void headingNamesEachLessonOnce();
};

void ClassSummaryTest::readsWhatTheProgramSaves_data()
{
    QTest::addColumn<QChar>("decimalSeparator");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("withControl");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("lineEnd"); // in place of CRLF; the mark dropped with it

    for (const QChar separator : {QLatin1Char(','), QLatin1Char('.')}) {
        const QByteArray form = separator == QLatin1Char(',') ? "comma" : "point";
        QTest::newRow(form + ", answered")
            << separator << "Иванов Иван" << true
            << (separator == QLatin1Char(',') ? "0,206" : "0.206") << "";
        QTest::newRow(form + ", measured, no answer")
            << separator << "Петрова; Анна \"Аня\"" << true << ""
            << "";
        QTest::newRow(form + ", no control") << separator << "Сидоров" << false << ""
                                             << "";
        QTest::newRow(form + ", a name like a formula") << separator << "=Сидоров" << true << "0"
                                                        << "";
        QTest::newRow(form + ", a name with its own apostrophe")
            << separator << "'Сидоров" << true << "ноль"
            << "";
        QTest::newRow(form + ", LF, no mark") << separator << "Иванов Иван" << true << "1"
                                              << "\n";
        QTest::newRow(form + ", CR, no mark") << separator << "Иванов Иван" << true << "1"
                                              << "\r";
        QTest::newRow(form + ", the last code point")
            << separator << "Иванов \U0010FFFF" << true << "1"
            << "";
    }
}

void ClassSummaryTest::readsWhatTheProgramSaves()
{
    QFETCH(QChar, decimalSeparator);
    QFETCH(QString, name);
    QFETCH(bool, withControl);
    QFETCH(QString, answer);
    QFETCH(QString, lineEnd);
    const char separator = decimalSeparator.toLatin1();

    Saved saved;
    saved.student.name = name.toStdString();
    saved.control = withControl ? std::optional(37) : std::nullopt;
    saved.entries = journal(180, 0, saved.control, separator);
    // A concentration typed as text is written defused, and read back as typed.
    saved.entries.push_back({12, "-x", "5"});
    saved.answer = answer.toStdString();
    saved.verdict = "Неверно";
    std::string bytes = savedFile(saved, separator);
    if (!lineEnd.isEmpty()) {
        bytes.erase(0, 3);
        for (std::size_t at = bytes.find("\r\n"); at != std::string::npos;
             at = bytes.find("\r\n", at + 1))
            bytes.replace(at, 2, lineEnd.toStdString());
    }

    const ClassSummary::ReadOutcome outcome = ClassSummary::readResults(bytes, WORD);
    QVERIFY2(outcome.results, outcome.error.c_str());
    QVERIFY(outcome.error.empty());
    const StudentResults& results = *outcome.results;
    QCOMPARE(results.decimalSeparator, separator);
    QCOMPARE(QString::fromStdString(results.student.name), name);
    QCOMPARE(results.student.className, IVANOV.className);
    QCOMPARE(results.student.lessonCode, IVANOV.lessonCode);
    QCOMPARE(results.variant, Lesson::variantCode(WORD, saved.student));
    QCOMPARE(results.controlReading, saved.control);
    QCOMPARE(results.controlAnswerText, saved.answer);
    QCOMPARE(results.controlVerdictText, saved.answer.empty() ? "" : "Неверно");
    QCOMPARE(results.controlAnswer, saved.answer.empty()
                                        ? std::nullopt
                                        : NumberText::parseDecimal(saved.answer, separator));
    QCOMPARE(results.entries.size(), saved.entries.size());
    for (std::size_t i = 0; i < saved.entries.size(); ++i) {
        QCOMPARE(results.entries[i].number, saved.entries[i].number);
        QCOMPARE(results.entries[i].concentration, saved.entries[i].concentration);
        QCOMPARE(results.entries[i].reading, saved.entries[i].reading);
    }
}

void ClassSummaryTest::readsWhatALessonMayLeave()
{
    // The control measured twice: the heading gives the last reading.
    Saved saved{IVANOV, journal(180, 0, 30), 37, "0,2", "Неверно"};
    saved.entries.push_back({12, std::string(Lesson::CONTROL_TEXT), "37"});
    StudentResults results = read(savedFile(saved, ','));
    QCOMPARE(results.controlReading, std::optional(37));
    QCOMPARE(results.entries.size(), std::size_t{12});

    // The control's word typed as a concentration, with no control measured.
    saved = {IVANOV, journal(180, 0, 40), {}, "", ""};
    results = read(savedFile(saved, ','));
    QCOMPARE(results.entries.back().concentration, std::string(Lesson::CONTROL_TEXT));
    QVERIFY(!results.controlReading);

    // Answered, then the journal cleared: checked against the key alone.
    saved = {IVANOV, {}, {}, "0,176", "Верно"};
    results = read(savedFile(saved, ','));
    QVERIFY(!results.controlReading);
    QCOMPARE(results.controlAnswer, std::optional(0.176));
    const ClassSummary::StudentRow row =
        ClassSummary::summarise(std::span(&results, 1)).rows.front();
    QVERIFY(!row.ownCheck);
    QCOMPARE(row.rightByKey, std::optional(true));
    QCOMPARE(ClassSummary::Text::summaryCells(row, ',')[7], std::string("в файле: Верно"));
}

void ClassSummaryTest::refusesWhatIsNotAStudentsFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");

    Saved saved;
    saved.control = 37;
    saved.entries = journal(180, 0, saved.control);
    saved.answer = "0,206";
    saved.verdict = "Верно";
    const std::string good = savedFile(saved, ',');
    const auto bytes = [](const std::string& text) { return QByteArray::fromStdString(text); };
    const QString notOurs = QStringLiteral("нет таблицы опытов");
    const QString edited = QStringLiteral("изменён");

    QTest::newRow("empty") << QByteArray() << notOurs;
    QTest::newRow("plain text") << QByteArray("Список класса\r\nИванов\r\n") << notOurs;
    QByteArray junk;
    for (int i = 0; i < 4096; ++i)
        junk += static_cast<char>((i * 7919) % 251);
    QTest::newRow("binary junk") << junk << QStringLiteral("UTF-8");
    QTest::newRow("a Windows code page")
        << bytes(replaced(good, "Иванов", "\xC8\xE2\xE0\xED\xEE\xE2")) << QStringLiteral("UTF-8");
    for (const auto& [what, sequence] :
         {std::pair{"an overlong slash", "\xC0\xAF"}, std::pair{"a surrogate", "\xED\xA0\x80"},
          std::pair{"past the last code point", "\xF4\x90\x80\x80"}})
        QTest::newRow(what) << bytes(replaced(good, "Иванов", sequence)) << QStringLiteral("UTF-8");
    QTest::newRow("cut inside a letter")
        << bytes(good.substr(0, good.size() - 2) + "\xE2\x84") << QStringLiteral("UTF-8");
    QTest::newRow("junk after the table")
        << bytes(good + std::string(1000, '\xFF')) << QStringLiteral("UTF-8");
    QTest::newRow("no heading: saved without a lesson")
        << bytes(JournalTable::csvText(saved.entries, ',')) << QStringLiteral("без урока");
    QTest::newRow("the header alone") << bytes(good.substr(good.find("№"))) << "без урока";
    for (const std::string_view label : {Lesson::Heading::STUDENT, Lesson::Heading::CLASS,
                                         Lesson::Heading::LESSON, Lesson::Heading::VARIANT}) {
        const std::size_t at = good.find(std::string(label) + ";");
        const std::string without = good.substr(0, at) + good.substr(good.find('\n', at) + 1);
        QTest::newRow(("no " + std::string(label)).c_str())
            << bytes(without) << "нет строки «" + QString::fromStdString(std::string(label)) + "»";
    }
    QTest::newRow("no name in its line")
        << bytes(replaced(good, "Ученик;Иванов Иван", "Ученик; ")) << "нет строки «Ученик»";
    const std::string variant = Lesson::variantCode(WORD, IVANOV);
    std::string slip = variant;
    slip[2] = slip[2] == '9' ? '0' : static_cast<char>(slip[2] + 1);
    QTest::newRow("a variant with a slip")
        << bytes(replaced(good, variant, slip)) << QStringLiteral("Код варианта");
    QTest::newRow("a variant of letters")
        << bytes(replaced(good, variant, "abcdef")) << QStringLiteral("Код варианта");
    QTest::newRow("another student's variant")
        << bytes(replaced(good, variant, Lesson::variantCode(WORD, {"Х-7", "9Б", "Петров"})))
        << QStringLiteral("Вариант не соответствует имени");
    QTest::newRow("the name changed") << bytes(replaced(good, "Иванов Иван", "Петров Пётр"))
                                      << QStringLiteral("Вариант не соответствует имени");
    // A code from a key of another word, or the summary's word mistyped.
    QTest::newRow("a variant of another word")
        << bytes(replaced(good, variant, Lesson::variantCode("перманганат", IVANOV)))
        << QStringLiteral("Вариант не соответствует имени, классу, коду урока и слову урока.");
    QTest::newRow("the lesson changed")
        << bytes(replaced(good, "Х-7", "Х-8")) << QStringLiteral("Вариант не соответствует имени");
    QTest::newRow("cut in a row") << bytes(good.substr(0, good.size() - 4)) << edited;
    QTest::newRow("cut in the heading")
        << bytes(good.substr(0, good.find("Вариант;") + std::string("Вариант;7").size()))
        << notOurs;
    QTest::newRow("a quote left open")
        << bytes(replaced(good, "\r\n1;", "\r\n\"1;")) << QStringLiteral("кавычки");
    QTest::newRow("text after a closing quote")
        << bytes(replaced(good, "\r\n1;", "\r\n\"1\"x;")) << QStringLiteral("кавычки");
    QTest::newRow("a field dropped")
        << bytes(replaced(good, "\r\n2;0,1;18", "\r\n2;0,1")) << edited;
    QTest::newRow("a field more") << bytes(replaced(good, "\r\n2;0,1;18", "\r\n2;0,1;18;1"))
                                  << edited;
    QTest::newRow("a reading not whole")
        << bytes(replaced(good, "\r\n2;0,1;18", "\r\n2;0,1;18,5")) << edited;
    QTest::newRow("a reading off the scale")
        << bytes(replaced(good, "\r\n2;0,1;18", "\r\n2;0,1;181")) << edited;
    QTest::newRow("a negative reading")
        << bytes(replaced(good, "\r\n2;0,1;18", "\r\n2;0,1;-18")) << edited;
    QTest::newRow("an entry not numbered")
        << bytes(replaced(good, "\r\n2;0,1;18", "\r\nдва;0,1;18")) << edited;
    QTest::newRow("a reading of a million digits")
        << bytes(replaced(good, "\r\n2;0,1;18", "\r\n2;0,1;" + std::string(1000000, '7')))
        << edited;
    QTest::newRow("a row of a million separators")
        << bytes(replaced(good, "\r\n2;0,1;18", "\r\n2;0,1;18" + std::string(1000000, ';')))
        << edited;
    QTest::newRow("a million blank lines, then a row")
        << bytes(replaced(good, "\r\n2;0,1;18", std::string(1000000, '\n') + "2;0,1;18")) << edited;
    QTest::newRow("a blank row inside the table")
        << bytes(replaced(good, "\r\n2;0,1;18", "\r\n\r\n2;0,1;18")) << edited;
    QTest::newRow("a line of another program above the table")
        << bytes(replaced(good, "Класс;", "Оценка;5\r\nКласс;")) << edited;
    QTest::newRow("a heading line after the blank one")
        << bytes(replaced(good, "\r\n\r\n№", "\r\n\r\nОценка;5\r\n№")) << edited;
    QTest::newRow("a heading line twice")
        << bytes(replaced(good, "Класс;", "Класс;9А\r\nКласс;")) << QStringLiteral("повторяется");
    QTest::newRow("the control's reading edited")
        << bytes(replaced(good, "Контрольный раствор, D;37", "Контрольный раствор, D;38"))
        << edited;
    QTest::newRow("the control's row edited")
        << bytes(replaced(good, ";контроль;37", ";контроль;38")) << edited;
    QTest::newRow("the control's reading off the scale")
        << bytes(replaced(good, "Контрольный раствор, D;37", "Контрольный раствор, D;999999"))
        << edited;
    QTest::newRow("the control's reading not whole")
        << bytes(replaced(good, "Контрольный раствор, D;37", "Контрольный раствор, D;37,0"))
        << edited;
    QTest::newRow("an answer without a verdict")
        << bytes(replaced(good, "Проверка;Верно\r\n", "")) << edited;
    QTest::newRow("a verdict without an answer")
        << bytes(replaced(good, "Ответ, C;0,206\r\n", "")) << edited;
    QTest::newRow("a verdict of another word")
        << bytes(replaced(good, "Проверка;Верно", "Проверка;Отлично")) << edited;
}

void ClassSummaryTest::refusesWhatIsNotAStudentsFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    const ClassSummary::ReadOutcome outcome = ClassSummary::readResults(bytes.toStdString(), WORD);
    QVERIFY(!outcome.results);
    const QString said = QString::fromStdString(outcome.error);
    QVERIFY2(said.contains(error), qPrintable(said));
    // Told apart for the teacher, who may have mistyped the word.
    QCOMPARE(outcome.wrongVariant, error.startsWith(QStringLiteral("Вариант не соответствует")));
    QVERIFY2(said.endsWith(QLatin1Char('.')) && said.front().isUpper(), qPrintable(said));
}

void ClassSummaryTest::anotherLocalesDecimalPoint()
{
    // Saved under a decimal comma, the points read as numbers as the program
    // reads them: with a point too.
    Saved saved;
    saved.control = 37;
    saved.entries = journal(180, 0, saved.control, '.');
    saved.answer = "0.206";
    saved.verdict = "Верно";
    const StudentResults commaFile = read(savedFile(saved, ','));
    QCOMPARE(commaFile.decimalSeparator, ',');
    QCOMPARE(commaFile.controlAnswer, std::optional(0.206));
    const ClassSummary::Summary fromComma = ClassSummary::summarise(std::span(&commaFile, 1));
    QCOMPARE(fromComma.rows.front().fit.pointCount, std::size_t{10});

    // Under a decimal point, "0,1" is no number to the program: those points
    // are left out, and the file is read all the same.
    saved.entries = journal(180, 0, saved.control, ',');
    saved.entries[0].concentration = "0.05";
    saved.answer = "0,206";
    const StudentResults pointFile = read(savedFile(saved, '.'));
    QCOMPARE(pointFile.decimalSeparator, '.');
    QCOMPARE(pointFile.entries.size(), saved.entries.size());
    QCOMPARE(pointFile.entries[1].concentration, std::string("0,1"));
    QVERIFY(!pointFile.controlAnswer);
    const ClassSummary::Summary fromPoint = ClassSummary::summarise(std::span(&pointFile, 1));
    const ClassSummary::StudentRow& row = fromPoint.rows.front();
    QCOMPARE(row.fit.pointCount, std::size_t{1});
    QVERIFY(!row.ownCheck);
    QVERIFY(!row.rightByKey);
    QCOMPARE(ClassSummary::Text::summaryCells(row, '.')[5], std::string("не число"));
}

void ClassSummaryTest::largeFilesAreReadWhole_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("concentrationLength");

    QTest::newRow("10 000 rows") << 10000 << 3;
    QTest::newRow("100 000 rows") << 100000 << 3;
    QTest::newRow("a concentration of a million characters") << 2 << 1000000;
    QTest::newRow("a million quotes") << 2 << -1000000;
    QTest::newRow("a million blank lines after the table") << 2 << 0;
}

// A reading that took quadratic time would run past the test's time-out.
void ClassSummaryTest::largeFilesAreReadWhole()
{
    QFETCH(int, rows);
    QFETCH(int, concentrationLength);
    Saved saved;
    for (int i = 1; i <= rows; ++i)
        saved.entries.push_back(i % 2 ? JournalEntry{i, "0,1", "18"}
                                      : JournalEntry{i, "0,2", "37"});
    saved.entries.back().concentration =
        concentrationLength > 0 ? std::string(static_cast<std::size_t>(concentrationLength), 'x')
                                : std::string(static_cast<std::size_t>(-concentrationLength), '"');
    std::string bytes = savedFile(saved, ',');
    if (concentrationLength == 0)
        bytes += std::string(1000000, '\n');
    const StudentResults results = read(bytes);
    QCOMPARE(results.entries.size(), static_cast<std::size_t>(rows));
    QCOMPARE(results.entries.back().concentration, saved.entries.back().concentration);
    const ClassSummary::Summary summary = ClassSummary::summarise(std::span(&results, 1));
    QCOMPARE(summary.pooledPoints.size(), static_cast<std::size_t>(rows - 1));
}

void ClassSummaryTest::pooledLineIsTheFitOfEveryPoint()
{
    const std::vector<Saved> class_{
        {{"Х-7", "9Б", "Иванов"}, journal(180, 0, 37), 37, "0,206", "Верно"},
        {{"Х-7", "9Б", "Петрова"}, journal(176, 2, std::nullopt), {}, "", ""},
        {{"Х-7", "9Б", "Сидоров"}, journal(185, -1.5, 60), 60, "0,33", "Неверно"}};
    std::vector<StudentResults> results;
    std::vector<std::pair<double, double>> every;
    for (const Saved& saved : class_) {
        results.push_back(read(savedFile(saved, ',')));
        std::vector<std::pair<double, double>> own;
        for (const JournalEntry& entry : saved.entries) {
            if (entry.concentration == Lesson::CONTROL_TEXT)
                continue;
            own.emplace_back(*NumberText::parseDecimal(entry.concentration, ','),
                             std::stod(entry.reading));
        }
        every.insert(every.end(), own.begin(), own.end());
        const ClassSummary::Summary alone = ClassSummary::summarise(std::span(&results.back(), 1));
        QCOMPARE(alone.rows.front().fit.slope, plainFit(own).slope);
    }
    const ClassSummary::Summary summary = ClassSummary::summarise(results);
    QCOMPARE(summary.rows.size(), class_.size());
    QCOMPARE(summary.pooledPoints.size(), every.size());
    const PlainFit expected = plainFit(every);
    QVERIFY(std::abs(summary.pooled.slope - expected.slope) < 1e-9);
    QVERIFY(std::abs(summary.pooled.intercept - expected.intercept) < 1e-9);
    for (std::size_t i = 0; i < class_.size(); ++i) {
        QCOMPARE(summary.rows[i].student.name, class_[i].student.name);
        QCOMPARE(summary.rows[i].fit.pointCount, std::size_t{10});
        QVERIFY(!summary.rows[i].repeated);
    }

    // A file opened twice is marked, both times, its rows together by name.
    results.push_back(results.front());
    const ClassSummary::Summary twice = ClassSummary::summarise(results);
    QVERIFY(twice.rows[0].repeated && twice.rows[1].repeated);
    QVERIFY(!twice.rows[2].repeated && !twice.rows[3].repeated);
    QCOMPARE(ClassSummary::Text::summaryCells(twice.rows[1], ',')[0],
             class_[0].student.name + " (повторяется)");
}

void ClassSummaryTest::studentOnTheInstrumentsLine()
{
    // D = 180·C exactly: the fit's spread is the scale's resolution alone.
    const std::string variant = Lesson::variantCode(WORD, IVANOV);
    const double key = Lesson::controlConcentration(variant);
    const int reading = Lesson::perfectReading(key);
    Saved saved{IVANOV, journal(180, 0, reading), reading, NumberText::formatFixed(key, 3, ','),
                "Верно"};
    const StudentResults results = read(savedFile(saved, ','));
    const ClassSummary::Summary summary = ClassSummary::summarise(std::span(&results, 1));
    const ClassSummary::StudentRow& row = summary.rows.front();
    QCOMPARE(row.fit.rSquared, std::optional(1.0));
    QVERIFY(row.fit.deviationAtResolution);
    QCOMPARE(row.fit.slope, 180.0);
    QCOMPARE(row.keyThousandths, Lesson::controlThousandths(variant));
    QCOMPARE(row.perfectReading, reading);
    QVERIFY(row.ownCheck && row.ownCheck->right);
    QCOMPARE(row.rightByKey, std::optional(true));
    QCOMPARE(row.keyTolerance, GRAPH_READING_TOLERANCE);
    QCOMPARE(row.classLine, ClassLineFit::Near);
    QCOMPARE(row.meanClassResidual, 0.0);
    QVERIFY(std::abs(row.classResidualLimit - 3 * READING_RESOLUTION_DEVIATION / std::sqrt(10.0)) <
            1e-12);
}

void ClassSummaryTest::studentOffTheClassLine()
{
    // Three read the instrument's line within a unit; one reads 4 units high throughout.
    const std::vector<Saved> class_{{{"Х-7", "9Б", "Иванов"}, journal(180, 0, {}), {}, "", ""},
                                    {{"Х-7", "9Б", "Петрова"}, journal(180, 0.4, {}), {}, "", ""},
                                    {{"Х-7", "9Б", "Орлов"}, journal(179, -0.4, {}), {}, "", ""},
                                    {{"Х-7", "9Б", "Сидоров"}, journal(180, 4, {}), {}, "", ""}};
    std::vector<StudentResults> results;
    for (const Saved& saved : class_)
        results.push_back(read(savedFile(saved, ',')));
    const ClassSummary::Summary summary = ClassSummary::summarise(results);
    QCOMPARE(summary.rows[0].classLine, ClassLineFit::Near);
    QCOMPARE(summary.rows[1].classLine, ClassLineFit::Near);
    QCOMPARE(summary.rows[2].classLine, ClassLineFit::Near);
    QCOMPARE(summary.rows[3].classLine, ClassLineFit::Off);
    QVERIFY(summary.rows[3].meanClassResidual > summary.rows[3].classResidualLimit);
    // Their mean distance from the class's line, by the plain sums.
    std::vector<std::pair<double, double>> every;
    for (const Saved& saved : class_)
        for (const JournalEntry& entry : saved.entries)
            every.emplace_back(*NumberText::parseDecimal(entry.concentration, ','),
                               std::stod(entry.reading));
    const PlainFit pooled = plainFit(every);
    double offSum = 0;
    for (const JournalEntry& entry : class_[3].entries)
        offSum +=
            std::stod(entry.reading) -
            (pooled.intercept + pooled.slope * *NumberText::parseDecimal(entry.concentration, ','));
    QVERIFY(std::abs(summary.rows[3].meanClassResidual - offSum / 10) < 1e-9);
    // Their own line is as straight as the others': only the class shows it.
    QCOMPARE(summary.rows[3].fit.rSquared, summary.rows[0].fit.rSquared);
    QCOMPARE(ClassSummary::Text::summaryCells(summary.rows[3], ',')[9], std::string("нет"));

    // Alone, a student has no class to be off from.
    const ClassSummary::Summary alone = ClassSummary::summarise(std::span(&results[3], 1));
    QCOMPARE(alone.rows.front().classLine, ClassLineFit::Near);
    QCOMPARE(ClassSummary::summarise({}).rows.size(), std::size_t{0});
    const StudentResults none = read(savedFile({}, ','));
    QCOMPARE(ClassSummary::summarise(std::span(&none, 1)).rows.front().classLine,
             ClassLineFit::NotJudged);
}

void ClassSummaryTest::answerIsCheckedTwice_data()
{
    QTest::addColumn<double>("slope");
    QTest::addColumn<double>("answerOffset");
    QTest::addColumn<QString>("savedVerdict");
    QTest::addColumn<bool>("rightByOwnLine");
    QTest::addColumn<bool>("rightByKey");
    QTest::addColumn<QString>("ownCell");

    // The reading is the perfect match's; the answer is read off the student's
    // own line, then put off by answerOffset.
    QTest::newRow("right both ways") << 180.0 << 0.0 << "Верно" << true << true << "верно";
    QTest::newRow("own line too steep: right by it, wrong by the key")
        << 220.0 << 0.0 << "Верно" << true << false << "верно";
    QTest::newRow("misread by twice the tolerance")
        << 180.0 << 0.01 << "Неверно" << false << false << "неверно";
    QTest::newRow("a saved verdict edited to right")
        << 180.0 << 0.05 << "Верно" << false << false << "неверно (в файле: Верно)";
}

void ClassSummaryTest::answerIsCheckedTwice()
{
    QFETCH(double, slope);
    QFETCH(double, answerOffset);
    QFETCH(QString, savedVerdict);
    QFETCH(bool, rightByOwnLine);
    QFETCH(bool, rightByKey);
    QFETCH(QString, ownCell);

    const double key = Lesson::controlConcentration(Lesson::variantCode(WORD, IVANOV));
    const int reading = Lesson::perfectReading(key);
    Saved saved{IVANOV, journal(slope, 0, reading), reading, "", savedVerdict.toStdString()};
    saved.answer = NumberText::formatFixed(reading / slope + answerOffset, 4, ',');
    const StudentResults results = read(savedFile(saved, ','));
    const ClassSummary::StudentRow row =
        ClassSummary::summarise(std::span(&results, 1)).rows.front();
    QVERIFY(row.ownCheck);
    QCOMPARE(row.ownCheck->right, rightByOwnLine);
    QCOMPARE(row.rightByKey, std::optional(rightByKey));
    QCOMPARE(row.keyTolerance, ClassSummary::KEY_TOLERANCE);
    QVERIFY(std::abs(row.keyDifference - (*row.controlAnswer - key)) < 1e-15);
    const auto cells = ClassSummary::Text::summaryCells(row, ',');
    QCOMPARE(QString::fromStdString(cells[7]), ownCell);
    QCOMPARE(cells[8], rightByKey ? std::string("верно") : std::string("неверно"));
}

void ClassSummaryTest::keyToleranceHoldsAtItsEdge_data()
{
    QTest::addColumn<int>("offByThousandths");
    QTest::addColumn<bool>("right");

    QTest::newRow("the key itself") << 0 << true;
    QTest::newRow("a tolerance over") << 5 << true;
    QTest::newRow("a tolerance under") << -5 << true;
    QTest::newRow("past it, over") << 6 << false;
    QTest::newRow("past it, under") << -6 << false;
}

// The answer as typed against the key, to the thousandth both are written in.
void ClassSummaryTest::keyToleranceHoldsAtItsEdge()
{
    QFETCH(int, offByThousandths);
    QFETCH(bool, right);
    const int key = Lesson::controlThousandths(Lesson::variantCode(WORD, IVANOV));
    const int reading = Lesson::perfectReading(key / 1000.0);
    Saved saved{IVANOV, journal(180, 0, reading), reading,
                "0," + std::to_string(1000 + key + offByThousandths).substr(1), "Верно"};
    const StudentResults results = read(savedFile(saved, ','));
    const ClassSummary::StudentRow row =
        ClassSummary::summarise(std::span(&results, 1)).rows.front();
    QCOMPARE(row.keyTolerance, GRAPH_READING_TOLERANCE);
    QCOMPARE(row.rightByKey, std::optional(right));
}

void ClassSummaryTest::keyIsJudgedWithTheKeysTolerance_data()
{
    QTest::addColumn<QList<int>>("offsets"); // of the readings from D = 180·C
    QTest::addColumn<bool>("rightByKey");

    QTest::newRow("careful: on D = 180·C") << QList<int>{} << true;
    // Scattered 2 to 4 units about a line 3 units low: the own line widens
    // the student's tolerance past the answer's distance from the key.
    QTest::newRow("sloppy: 2 to 4 units off")
        << QList<int>{-1, -5, -7, 1, -1, -5, -7, 1, -1, -5} << false;
}

// The answer read off the student's own line, the control measured at its
// perfect match.
void ClassSummaryTest::keyIsJudgedWithTheKeysTolerance()
{
    QFETCH(QList<int>, offsets);
    QFETCH(bool, rightByKey);
    const double key = Lesson::controlConcentration(Lesson::variantCode(WORD, IVANOV));
    const int reading = Lesson::perfectReading(key);
    Saved saved{IVANOV, offJournal({offsets.begin(), offsets.end()}, reading), reading, "",
                "Верно"};
    std::vector<std::pair<double, double>> points;
    for (const JournalEntry& entry : saved.entries)
        if (entry.concentration != Lesson::CONTROL_TEXT)
            points.emplace_back(*NumberText::parseDecimal(entry.concentration, ','),
                                std::stod(entry.reading));
    const PlainFit own = plainFit(points);
    saved.answer = NumberText::formatFixed((reading - own.intercept) / own.slope, 3, ',');
    const StudentResults results = read(savedFile(saved, ','));
    const ClassSummary::StudentRow row =
        ClassSummary::summarise(std::span(&results, 1)).rows.front();
    QVERIFY(row.ownCheck && row.ownCheck->right);
    QCOMPARE(row.rightByKey, std::optional(rightByKey));
    // The tolerance the key prints for this student.
    const std::vector<ClassSummary::KeyRow> keyRow = ClassSummary::keyRows(
        WORD, IVANOV.lessonCode, IVANOV.className, std::vector{IVANOV.name});
    QCOMPARE(row.keyTolerance, keyRow.front().tolerance);
    QVERIFY(std::abs(row.keyDifference - (*row.controlAnswer - key)) < 1e-15);
    if (!rightByKey) // what made it lenient: the own tolerance covers the miss
        QVERIFY(std::abs(row.keyDifference) < row.ownCheck->tolerance);
    QCOMPARE(ClassSummary::Text::summaryCells(row, ',')[8],
             std::string(rightByKey ? "верно" : "неверно"));
}

void ClassSummaryTest::rowsFollowTheList_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QStringList>("rows");

    // By the name as the variant takes it: «ё» as «е», the case ignored.
    QTest::newRow("no list: by name")
        << QStringList() << QStringList{"Егоров", "Ёлкин", "жуков", "Иванов", "Петрова Анна",
                                        "Сидоров"};
    QTest::newRow("the list's order, the rest after by name")
        << QStringList{" петрова  анна", "Сидоров", "Орлова", "Иванов"}
        << QStringList{"Петрова Анна", "Сидоров", "Иванов", "Егоров", "Ёлкин", "жуков"};
    QTest::newRow("a name listed twice: its first place")
        << QStringList{"Иванов", "Сидоров", "иванов"}
        << QStringList{"Иванов", "Сидоров", "Егоров", "Ёлкин", "жуков", "Петрова Анна"};
}

void ClassSummaryTest::rowsFollowTheList()
{
    QFETCH(QStringList, list);
    QFETCH(QStringList, rows);
    std::vector<StudentResults> results;
    for (const char* name : {"Сидоров", "Ёлкин", "Иванов", "Егоров", "Петрова Анна", "жуков"})
        results.push_back(
            read(savedFile({{"Х-7", "9Б", name}, journal(180, 0, 40), 40, "", ""}, ',')));
    std::vector<std::string> names;
    for (const QString& name : list)
        names.push_back(name.toStdString());
    QStringList order;
    for (const ClassSummary::StudentRow& row : ClassSummary::summarise(results, names).rows)
        order << QString::fromStdString(row.student.name);
    QCOMPARE(order, rows);
}

// A student who saved twice: the class's line takes the first file read.
void ClassSummaryTest::repeatedFileCountsOnce()
{
    const std::vector<Saved> class_{
        {{"Х-7", "9Б", "Иванов"}, journal(180, 0, 37), 37, "0,206", "Верно"},
        {{"Х-7", "9Б", "Петрова"}, journal(176, 2, std::nullopt), {}, "", ""},
        {{"Х-7", "9Б", "Сидоров"}, journal(185, -1.5, 60), 60, "0,33", "Неверно"}};
    Saved again = class_[0];
    again.entries.push_back({12, "0,25", "60"}); // a point far off, added after
    std::vector<StudentResults> results;
    for (const Saved& saved : class_)
        results.push_back(read(savedFile(saved, ',')));
    const ClassSummary::Summary once = ClassSummary::summarise(results);
    results.push_back(read(savedFile(again, ',')));
    const ClassSummary::Summary twice = ClassSummary::summarise(results);

    QCOMPARE(twice.rows.size(), std::size_t{4});
    QCOMPARE(twice.pooledPoints.size(), once.pooledPoints.size());
    QCOMPARE(twice.pooled.slope, once.pooled.slope);
    QCOMPARE(twice.pooled.intercept, once.pooled.intercept);
    // Both rows shown, marked, the first read first; the second judged
    // against the class's line all the same.
    QCOMPARE(twice.rows[0].fit.pointCount, std::size_t{10});
    QCOMPARE(twice.rows[1].fit.pointCount, std::size_t{11});
    QVERIFY(twice.rows[0].repeated && twice.rows[1].repeated);
    QCOMPARE(twice.rows[0].meanClassResidual, once.rows[0].meanClassResidual);
    double sum = 0;
    for (const JournalEntry& entry : again.entries)
        if (entry.concentration != Lesson::CONTROL_TEXT)
            sum += std::stod(entry.reading) -
                   twice.pooled.lineAt(*NumberText::parseDecimal(entry.concentration, ','));
    QVERIFY(std::abs(twice.rows[1].meanClassResidual - sum / 11) < 1e-9);
    QCOMPARE(twice.rows[1].classLine, ClassLineFit::Off);

    // Read first, the later save is the one the line takes.
    std::rotate(results.rbegin(), results.rbegin() + 1, results.rend());
    const ClassSummary::Summary laterFirst = ClassSummary::summarise(results);
    QCOMPARE(laterFirst.pooledPoints.size(), once.pooledPoints.size() + 1);
    QCOMPARE(laterFirst.rows[0].fit.pointCount, std::size_t{11});
}

void ClassSummaryTest::answerShownAsTyped_data()
{
    QTest::addColumn<QChar>("fileSeparator");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QChar>("shownSeparator");
    QTest::addColumn<QString>("shown");

    const QChar comma = QLatin1Char(',');
    const QChar point = QLatin1Char('.');
    QTest::newRow("its last zero kept") << comma << "0,110" << comma << "0,110";
    QTest::newRow("two decimals") << comma << "0,11" << comma << "0,11";
    QTest::newRow("more decimals than the key") << comma << "0,1104" << comma << "0,1104";
    QTest::newRow("a point for the comma, blanks") << comma << " 0.110 " << comma << "0,110";
    QTest::newRow("a point file, a comma shown") << point << "0.110" << comma << "0,110";
    QTest::newRow("a comma file, a point shown") << comma << "0,110" << point << "0.110";
    QTest::newRow("negative") << comma << "-0,020" << comma << "-0,020";
    QTest::newRow("no number") << comma << "abc" << comma << "не число";
}

void ClassSummaryTest::answerShownAsTyped()
{
    QFETCH(QChar, fileSeparator);
    QFETCH(QString, typed);
    QFETCH(QChar, shownSeparator);
    QFETCH(QString, shown);
    const char separator = shownSeparator.toLatin1();
    Saved saved{IVANOV, journal(180, 0, 20, fileSeparator.toLatin1()), 20, typed.toStdString(),
                "Неверно"};
    const StudentResults results = read(savedFile(saved, fileSeparator.toLatin1()));
    const ClassSummary::StudentRow row =
        ClassSummary::summarise(std::span(&results, 1)).rows.front();
    QCOMPARE(QString::fromStdString(ClassSummary::Text::summaryCells(row, separator)[5]), shown);
    const CalibrationText::Phrase said = ClassSummary::Text::summaryRow(row, separator);
    QVERIFY2(QString::fromStdString(said.shown).contains(QStringLiteral("ответ ") + shown),
             said.shown.c_str());
}

void ClassSummaryTest::keyRowsFollowTheLesson()
{
    const std::vector<std::string> names{"  Иванов Иван ", "",       "Петрова Анна", "   ",
                                         "ИВАНОВ  иван",   "Сидоров"};
    const std::vector<ClassSummary::KeyRow> rows = ClassSummary::keyRows(WORD, "Х-7", "9Б", names);
    QCOMPARE(rows.size(), std::size_t{4});
    QCOMPARE(rows[0].name, std::string("Иванов Иван"));
    QCOMPARE(rows[2].name, std::string("ИВАНОВ  иван"));
    QCOMPARE(rows[0].variant, std::string("270246"));
    for (const ClassSummary::KeyRow& row : rows) {
        QCOMPARE(row.variant, Lesson::variantCode(WORD, {"Х-7", "9Б", row.name}));
        QCOMPARE(row.thousandths, Lesson::controlThousandths(row.variant));
        QCOMPARE(row.concentration, Lesson::controlConcentration(row.variant));
        QCOMPARE(row.perfectReading, Lesson::perfectReading(row.concentration));
        QCOMPARE(row.tolerance, GRAPH_READING_TOLERANCE);
    }
    // The same name typed twice is the same variant, marked so.
    QCOMPARE(rows[2].variant, rows[0].variant);
    QVERIFY(rows[0].repeated && rows[2].repeated);
    QVERIFY(!rows[1].repeated && !rows[3].repeated);
    QCOMPARE(ClassSummary::Text::keyCells(rows[0], ',')[0],
             std::string("Иванов Иван (повторяется)"));
    QCOMPARE(ClassSummary::Text::keyCells(rows[1], ',')[0], std::string("Петрова Анна"));
    QVERIFY(ClassSummary::keyRows(WORD, "Х-7", "9Б", {}).empty());
}

void ClassSummaryTest::keyMatchesTheEyepiece()
{
    // Every control the key can give: the diaphragm at the key's D shows the
    // grey the control's concentration gives the sample's half.
    std::vector<std::string> names;
    for (int i = 0; i < 2000; ++i)
        names.push_back("Ученик " + std::to_string(i));
    std::set<int> thousandths;
    for (const ClassSummary::KeyRow& row : ClassSummary::keyRows(WORD, "Х-7", "9Б", names)) {
        thousandths.insert(row.thousandths);
        const std::string shown = ClassSummary::Text::keyCells(row, ',')[2];
        const ConcentrationOutcome sample = acceptConcentration(shown, ',');
        QCOMPARE(sample.kind, ConcentrationKind::Accepted);
        const DiaphragmOutcome match = diaphragmReading(BASE_LEVEL - row.perfectReading);
        QCOMPARE(match.referenceTint, *sample.sampleTint);
        QCOMPARE(match.reading, row.perfectReading);
        QVERIFY(row.thousandths % 50 != 0 && row.thousandths > 50 && row.thousandths < 500);
        QCOMPARE(shown, "0," + std::to_string(row.thousandths + 1000).substr(1));
    }
    QVERIFY(thousandths.size() > 300);
}

void ClassSummaryTest::namesOfAList_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");

    const QStringList three{"Иванов Иван", "Петрова Анна", "Сидоров"};
    QTest::newRow("LF") << "Иванов Иван\nПетрова Анна\nСидоров\n" << three;
    QTest::newRow("CRLF, blank lines")
        << "\r\nИванов Иван\r\n\r\nПетрова Анна\r\n  \r\nСидоров" << three;
    QTest::newRow("CR, blanks at the ends")
        << " Иванов Иван\t\r\u00a0Петрова Анна\u00a0\rСидоров  " << three;
    QTest::newRow("a byte-order mark") << "\ufeffИванов Иван\nПетрова Анна\nСидоров" << three;
    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("blanks only") << " \n\t\r\n" << QStringList();
}

void ClassSummaryTest::namesOfAList()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    QStringList read;
    for (const std::string& name : ClassSummary::namesOfList(text.toStdString()))
        read << QString::fromStdString(name);
    QCOMPARE(read, names);
}

void ClassSummaryTest::textsSayTheFigures()
{
    ClassSummary::KeyRow key;
    key.name = "Иванов Иван";
    key.variant = "794207";
    key.thousandths = 206;
    key.concentration = 0.206;
    key.perfectReading = 37;
    QCOMPARE(ClassSummary::Text::keyCells(key, ','),
             (std::array<std::string, 5>{"Иванов Иван", "794207", "0,206", "37", "0,005"}));
    QCOMPARE(ClassSummary::Text::keyCells(key, '.')[2], std::string("0.206"));
    const CalibrationText::Phrase keyText = ClassSummary::Text::keyRow(key, ',');
    QCOMPARE(keyText.shown, std::string("Иванов Иван: вариант 794207, C = 0,206 моль/л, D = 37, "
                                        "допуск ± 0,005 моль/л"));
    QCOMPARE(keyText.spoken,
             std::string("Иванов Иван. Вариант 7 9 4 2 0 7. Концентрация ноль целых двести "
                         "шесть тысячных моль на литр. Показание 37. Допуск плюс минус ноль "
                         "целых пять тысячных моль на литр."));

    // The key of 270246: 0,176 mol/L, D = 32.
    Saved saved{IVANOV, journal(180, 0, 32), 32, "0,18", "Верно"};
    const StudentResults results = read(savedFile(saved, ','));
    const ClassSummary::Summary summary = ClassSummary::summarise(std::span(&results, 1));
    QCOMPARE(ClassSummary::Text::summaryCells(summary.rows.front(), ','),
             (std::array<std::string, 10>{"Иванов Иван", "270246", "180,0", "1,0000", "32", "0,18",
                                          "0,176", "верно", "верно", "да"}));
    QCOMPARE(ClassSummary::Text::summaryRow(summary.rows.front(), ',').shown,
             std::string("Иванов Иван, вариант 270246: b = 180,0, r² = 1,0000; контроль D = 32, "
                         "ответ 0,18 моль/л; ключ 0,176 моль/л; по своей прямой верно; по ключу "
                         "верно; точки у линии класса."));
    QCOMPARE(ClassSummary::Text::summaryRow(summary.rows.front(), ',').spoken,
             std::string("Иванов Иван, вариант 2 7 0 2 4 6. Наклон 180, коэффициент "
                         "детерминации 1. Контроль, показание 32, ответ ноль целых восемнадцать "
                         "сотых моль на литр. Ключ ноль целых сто семьдесят шесть тысячных моль "
                         "на литр. По своей прямой верно. По ключу верно. Точки у линии класса."));
    const std::vector<CalibrationText::Phrase> pooled =
        ClassSummary::Text::pooledLine(summary, ',');
    QCOMPARE(pooled[1], CalibrationText::equation(summary.pooled, ','));
}

void ClassSummaryTest::spokenTextsHaveNoSymbols()
{
    std::vector<CalibrationText::Phrase> lines;
    ClassSummary::KeyRow key{"Иванов Иван",           "794207", 206, 0.206, 37,
                             GRAPH_READING_TOLERANCE, true};
    lines.push_back(ClassSummary::Text::keyRow(key, ','));
    const std::vector<Saved> class_{
        {{"Х-7", "9Б", "Иванов"}, journal(180, 0, 37), 37, "0,206", "Верно"},
        {{"Х-7", "9Б", "Петрова"}, journal(176, 2, 40), 40, "", ""},
        {{"Х-7", "9Б", "Орлов"}, journal(176, 2, 40), 40, "abc", "Неверно"},
        {{"Х-7", "9Б", "Сидоров"}, journal(185, 6, {}), {}, "", ""},
        {{"Х-7", "9Б", "Кузнецов"}, {}, {}, "", ""}};
    std::vector<StudentResults> results;
    for (const Saved& saved : class_)
        results.push_back(read(savedFile(saved, ',')));
    const ClassSummary::Summary summary = ClassSummary::summarise(results);
    for (const ClassSummary::StudentRow& row : summary.rows)
        lines.push_back(ClassSummary::Text::summaryRow(row, ','));
    for (const CalibrationText::Phrase& line : ClassSummary::Text::pooledLine(summary, ','))
        lines.push_back(line);
    const QRegularExpression symbols(QStringLiteral("[A-Za-z±·²₀−:;/()«»\"…=—-]"));
    for (const CalibrationText::Phrase& line : lines) {
        const QString said = QString::fromStdString(line.spoken);
        QVERIFY2(!said.isEmpty() && !said.contains(symbols), qPrintable(said));
        QVERIFY2(said.front().isUpper() && said.endsWith(QLatin1Char('.')), qPrintable(said));
        QVERIFY2(!said.contains(QStringLiteral("..")), qPrintable(said));
    }
}

void ClassSummaryTest::csvReadsBack()
{
    const std::vector<std::string> names{"Иванов Иван", "=Петрова", "Сидоров, Пётр"};
    const std::vector<ClassSummary::KeyRow> rows = ClassSummary::keyRows(WORD, "Х-7", "9Б", names);
    for (const char separator : {',', '.'}) {
        const std::string csv = ClassSummary::Text::keyCsv(rows, WORD, "Х-7", "9Б", separator);
        const std::string field = separator == ',' ? ";" : ",";
        // The word too: the key is the teacher's own sheet, from which the
        // summary is made again.
        QVERIFY(csv.starts_with("\xEF\xBB\xBF"
                                "Слово урока" +
                                field + WORD + "\r\nКод урока" + field + "Х-7\r\nКласс" + field +
                                "9Б\r\n\r\n"));
        for (const ClassSummary::KeyRow& row : rows) {
            const auto cells = ClassSummary::Text::keyCells(row, separator);
            const std::string name = row.name == "Сидоров, Пётр" && separator == '.'
                                         ? "\"Сидоров, Пётр\""
                                         : (row.name.starts_with('=') ? "'" : "") + row.name;
            QVERIFY2(csv.find(name + field + row.variant + field + cells[2] + field + cells[3]) !=
                         std::string::npos,
                     csv.c_str());
        }
    }

    // The summary: a row a student, its name defused, then the class's line.
    std::vector<StudentResults> results;
    for (const std::string& name : names)
        results.push_back(
            read(savedFile({{"Х-7", "9Б", name}, journal(180, 0, 16), 16, "0,09", "Верно"}, ',')));
    const ClassSummary::Summary summary = ClassSummary::summarise(results);
    const std::string csv = ClassSummary::Text::summaryCsv(summary, ',');
    QVERIFY(csv.starts_with("\xEF\xBB\xBF"
                            "Код урока;Х-7\r\nКласс;9Б\r\n\r\n"
                            "Ученик;Вариант;Наклон;r²;Контроль, D;Ответ, C;Ключ, C;"
                            "По своей прямой;По ключу;У линии класса\r\n"));
    std::size_t at = 0;
    for (const ClassSummary::StudentRow& row : summary.rows) {
        std::array<std::string, 10> cells = ClassSummary::Text::summaryCells(row, ',');
        if (cells[0].starts_with('='))
            cells[0].insert(0, "'");
        std::string line;
        for (const std::string& cell : cells)
            line += (line.empty() ? "" : ";") + cell;
        at = csv.find("\r\n" + line + "\r\n", at);
        QVERIFY2(at != std::string::npos, line.c_str());
    }
    QVERIFY(csv.find("\r\n\r\nЛиния класса по точкам всех учеников:\r\n" +
                         CalibrationText::equation(summary.pooled, ',').shown + "\r\n",
                     at) != std::string::npos);
}

void ClassSummaryTest::missingStudentsListed_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QStringList>("missing");
    QTest::newRow("no list") << QStringList() << QStringList();
    QTest::newRow("everyone sent") << QStringList{"Иванов Иван", "Петрова Анна"} << QStringList();
    // Matched as the variant is: however the name was typed in the list.
    QTest::newRow("typed otherwise") << QStringList{" ИВАНОВ  иван", "петрова Анна "}
                                     << QStringList();
    QTest::newRow("two missing, once each")
        << QStringList{"Орлова Ольга", "Иванов Иван", "Сидоров Пётр", "орлова ольга", "  "}
        << QStringList{"Орлова Ольга", "Сидоров Пётр"};
}

void ClassSummaryTest::missingStudentsListed()
{
    QFETCH(QStringList, list);
    QFETCH(QStringList, missing);
    std::vector<StudentResults> results;
    for (const char* name : {"Иванов Иван", "Петрова Анна"})
        results.push_back(
            read(savedFile({{"Х-7", "9Б", name}, journal(180, 0, 40), 40, "", ""}, ',')));
    std::vector<std::string> names;
    for (const QString& name : list)
        names.push_back(name.toStdString());
    const ClassSummary::Summary summary = ClassSummary::summarise(results, names);
    QStringList found;
    for (const std::string& name : summary.missing)
        found << QString::fromStdString(name);
    QCOMPARE(found, missing);
    const std::optional<CalibrationText::Phrase> line = ClassSummary::Text::missingLine(summary);
    const std::string csv = ClassSummary::Text::summaryCsv(summary, ',');
    QCOMPARE(line.has_value(), !missing.isEmpty());
    if (line) {
        const std::string expected =
            "Нет файла: " + missing.join(QStringLiteral(", ")).toStdString() + ".";
        QCOMPARE(line->shown, expected);
        QCOMPARE(line->spoken, expected);
        QVERIFY2(csv.ends_with("\r\n" + expected + "\r\n"), csv.c_str());
    } else {
        QVERIFY2(csv.find("Нет файла") == std::string::npos, csv.c_str());
    }
}

void ClassSummaryTest::headingNamesEachLessonOnce()
{
    // One student typed the code with a Latin X and the class in lower case:
    // the same lesson and class, named once, as the first file has them.
    std::vector<StudentResults> results;
    for (const Lesson::Student& student :
         {Lesson::Student{"Х-7", "9Б", "Иванов Иван"}, Lesson::Student{"X-7", "9б", "Петрова Анна"},
          Lesson::Student{"Х-8", "9Б", "Сидоров Пётр"}})
        results.push_back(read(savedFile({student, journal(180, 0, 40), 40, "", ""}, ',')));
    const auto heading = ClassSummary::Text::summaryHeading(ClassSummary::summarise(results, {}));
    QCOMPARE(heading.size(), 2u);
    QCOMPARE(heading[0].second, std::string("Х-7, Х-8"));
    QCOMPARE(heading[1].second, std::string("9Б"));
}

QTEST_APPLESS_MAIN(ClassSummaryTest)
#include "classsummary_test.moc"
