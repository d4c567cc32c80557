#include "calibrationpoints.h"
#include "calibrationtext.h"
#include "lesson.h"

#include <QRegularExpression>
#include <QTest>

#include <array>
#include <cmath>
#include <vector>

using namespace photometer;
using photometer::CalibrationText::shown;

class CalibrationTest : public QObject {
    Q_OBJECT
private slots:
    void matchesCertifiedNorrisResults();
    void handWorkedCase();
    void entriesBecomePoints_data();
    void entriesBecomePoints();
    void controlEntryIsLeftOutWithItsReason_data();
    void controlEntryIsLeftOutWithItsReason();
    void tooFewPointsHaveOutcomes_data();
    void tooFewPointsHaveOutcomes();
    void levelLineHasNoInverse();
    void texts_data();
    void texts();
    void leftOutListIsWhole();
    void exactReadings_data();
    void exactReadings();
    void resolutionFloor_data();
    void resolutionFloor();
    void largeUncertaintiesKeepTwoFigures();
    void outliersAreMarked_data();
    void outliersAreMarked();
    void leftOutByHand();
    void spreadWarnedOfAboveThreeUnits_data();
    void spreadWarnedOfAboveThreeUnits();
    void manyOutliersNamedUpToTen_data();
    void manyOutliersNamedUpToTen();
    void throughOriginReading();
    void answersAreChecked_data();
    void answersAreChecked();
    void toleranceIsSaid_data();
    void toleranceIsSaid();
    void spokenTextsHaveNoSymbols();
    void unitsAgreeWithTheirNumber_data();
    void unitsAgreeWithTheirNumber();
    void pointConcentrations_data();
    void pointConcentrations();
};

namespace {

// Agreement to `digits` significant digits.
void compareDigits(double actual, double expected, int digits)
{
    const double error = std::abs(actual - expected) / std::abs(expected);
    if (!(error < std::pow(10.0, -digits)))
        QFAIL(qPrintable(QStringLiteral("%1 differs from %2 (relative error %3)")
                             .arg(actual, 0, 'g', 17)
                             .arg(expected, 0, 'g', 17)
                             .arg(error)));
}

// (0.1, 20), (0.2, 36), (0.3, 55): C̄ = 0,2, D̄ = 37, Sxx = 0,02, Sxy = 3,5,
// b = 175, a = 2, residuals 0,5, −1, 0,5, SSE = 1,5, Syy = 614.
const std::vector<CalibrationPoint> handCase = points({{0.1, 20}, {0.2, 36}, {0.3, 55}});

} // namespace

void CalibrationTest::matchesCertifiedNorrisResults()
{
    // NIST StRD "Norris" (calibration of ozone monitors), pairs (y, x); the
    // certified values are given to 15 digits.
    constexpr std::array<std::pair<double, double>, 36> norris{{
        {0.1, 0.2},     {338.8, 337.4}, {118.1, 118.2}, {888.0, 884.6}, {9.2, 10.1},
        {228.1, 226.5}, {668.5, 666.3}, {998.5, 996.3}, {449.1, 448.6}, {778.9, 777.0},
        {559.2, 558.2}, {0.3, 0.4},     {0.1, 0.6},     {778.1, 775.5}, {668.8, 666.9},
        {339.3, 338.0}, {448.9, 447.5}, {10.8, 11.6},   {557.7, 556.0}, {228.3, 228.1},
        {998.0, 995.8}, {888.8, 887.6}, {119.6, 120.2}, {0.3, 0.3},     {0.6, 0.3},
        {557.6, 556.8}, {339.3, 339.1}, {888.0, 887.2}, {998.5, 999.0}, {778.9, 779.0},
        {10.2, 11.1},   {117.6, 118.3}, {228.9, 229.2}, {668.4, 669.1}, {449.2, 448.9},
        {0.2, 0.5},
    }};
    std::vector<CalibrationPoint> data;
    for (const auto& [y, x] : norris)
        data.push_back({static_cast<long long>(data.size() + 1), x, y});

    const CalibrationFit fit = fitCalibration(data);
    QCOMPARE(fit.status, FitStatus::Complete);
    QCOMPARE(fit.pointCount, std::size_t{36});
    compareDigits(fit.slope, 1.00211681802045, 12);
    compareDigits(fit.intercept, -0.262323073774029, 11);
    QVERIFY(fit.slopeError && fit.interceptError && fit.residualDeviation && fit.rSquared);
    compareDigits(*fit.slopeError, 0.429796848199937e-3, 11);
    compareDigits(*fit.interceptError, 0.232818234301152, 11);
    compareDigits(*fit.residualDeviation, 0.884796396144373, 11);
    compareDigits(*fit.rSquared, 0.999993745883712, 13);
}

void CalibrationTest::handWorkedCase()
{
    const CalibrationFit fit = fitCalibration(handCase);
    QCOMPARE(fit.status, FitStatus::Complete);
    compareDigits(fit.slope, 175.0, 13);
    compareDigits(fit.intercept, 2.0, 13);
    QCOMPARE(fit.residuals.size(), std::size_t{3});
    compareDigits(fit.residuals[0], 0.5, 12);
    compareDigits(fit.residuals[1], -1.0, 12);
    compareDigits(fit.residuals[2], 0.5, 12);
    compareDigits(*fit.residualDeviation, std::sqrt(1.5), 13);
    compareDigits(*fit.slopeError, std::sqrt(1.5 / 0.02), 13);
    compareDigits(*fit.interceptError, std::sqrt(1.5 * (1.0 / 3.0 + 0.04 / 0.02)), 13);
    compareDigits(*fit.rSquared, 1.0 - 1.5 / 614.0, 13);
    // ΣCD / ΣC² = 25,7 / 0,14; its residuals square to 45/14 on 2 degrees of freedom.
    compareDigits(*fit.proportionalSlope, 25.7 / 0.14, 13);
    compareDigits(*fit.proportionalSlopeError, std::sqrt(45.0 / 14.0 / 2.0) / std::sqrt(0.14), 12);

    // D0 = 50: C0 = 48/175, s_C0 = s/175·sqrt(1 + 1/3 + 13²/(175²·0,02)).
    const std::optional<ConcentrationReading> inside = readConcentration(fit, 50.0);
    QVERIFY(inside && inside->uncertainty);
    compareDigits(inside->concentration, 48.0 / 175.0, 13);
    compareDigits(
        *inside->uncertainty,
        std::sqrt(1.5) / 175.0 * std::sqrt(1.0 + 1.0 / 3.0 + 169.0 / (175.0 * 175.0 * 0.02)), 12);
    QVERIFY(!inside->outsideMeasuredRange);
    for (const double outside : {19.0, 56.0})
        QVERIFY(readConcentration(fit, outside)->outsideMeasuredRange);
    QVERIFY(!readConcentration(fit, 20.0)->outsideMeasuredRange);
    QVERIFY(!readConcentration(fit, 55.0)->outsideMeasuredRange);
}

void CalibrationTest::entriesBecomePoints_data()
{
    QTest::addColumn<QString>("concentration");
    QTest::addColumn<QString>("reading");
    QTest::addColumn<char>("separator");
    QTest::addColumn<double>("value"); // NaN: left out
    QTest::addColumn<int>("reason");

    const double out = std::nan("");
    QTest::newRow("comma") << "0,4"
                           << "72" << ',' << 0.4 << 0;
    QTest::newRow("point under comma") << "0.4"
                                       << "72" << ',' << 0.4 << 0;
    QTest::newRow("blanks") << " 0,25 "
                            << "45" << ',' << 0.25 << 0;
    QTest::newRow("corrected") << "0,99"
                               << "178" << ',' << 0.99 << 0;
    QTest::newRow("zero") << "0"
                          << "0" << ',' << 0.0 << 0;
    QTest::newRow("point locale") << "0.4"
                                  << "72" << '.' << 0.4 << 0;
    QTest::newRow("comma under point") << "0,4"
                                       << "72" << '.' << out << int(LeftOutReason::NotANumber);
    QTest::newRow("letters") << "abc"
                             << "72" << ',' << out << int(LeftOutReason::NotANumber);
    QTest::newRow("empty") << ""
                           << "72" << ',' << out << int(LeftOutReason::NotANumber);
    QTest::newRow("one and over") << "1,2"
                                  << "72" << ',' << out << int(LeftOutReason::TooHigh);
    QTest::newRow("exactly one") << "1"
                                 << "72" << ',' << out << int(LeftOutReason::TooHigh);
    QTest::newRow("negative") << "-0,1"
                              << "72" << ',' << out << int(LeftOutReason::Negative);
    QTest::newRow("reading not a number") << "0,4"
                                          << "" << ',' << out << int(LeftOutReason::NoReading);
}

void CalibrationTest::entriesBecomePoints()
{
    QFETCH(QString, concentration);
    QFETCH(QString, reading);
    QFETCH(char, separator);
    QFETCH(double, value);
    QFETCH(int, reason);

    const std::vector<JournalEntry> entries{
        {1, "0", "0"}, {2, concentration.toStdString(), reading.toStdString()}};
    const CalibrationData data = calibrationData(entries, separator);
    if (std::isnan(value)) {
        QCOMPARE(data.points.size(), std::size_t{1});
        QCOMPARE(data.leftOut.back().number, 2);
        QCOMPARE(data.leftOut.back().concentration, concentration.toStdString());
        QCOMPARE(int(data.leftOut.back().reason), reason);
    } else {
        QCOMPARE(data.points.size(), std::size_t{2});
        QCOMPARE(data.points.back().number, 2);
        QCOMPARE(data.points.back().concentration, value);
        QCOMPARE(data.points.back().reading, reading.toDouble());
        QVERIFY(data.leftOut.empty());
    }
}

void CalibrationTest::controlEntryIsLeftOutWithItsReason_data()
{
    QTest::addColumn<QString>("concentration");
    QTest::addColumn<bool>("control");
    QTest::addColumn<int>("reason"); // -1: a point

    const std::string controlText(Lesson::CONTROL_TEXT);
    QTest::newRow("recorded as the control")
        << QString::fromStdString(controlText) << true << int(LeftOutReason::Control);
    // What the student typed is no control, whatever it says.
    QTest::newRow("typed by hand")
        << QString::fromStdString(controlText) << false << int(LeftOutReason::NotANumber);
    QTest::newRow("control with a number's text") << "0,2" << true << int(LeftOutReason::Control);
    QTest::newRow("a number") << "0,2" << false << -1;
}

void CalibrationTest::controlEntryIsLeftOutWithItsReason()
{
    QFETCH(QString, concentration);
    QFETCH(bool, control);
    QFETCH(int, reason);

    std::vector<JournalEntry> entries{{1, "0,1", "18"}, {2, concentration.toStdString(), "40"}};
    entries[1].control = control;
    const CalibrationData data = calibrationData(entries, ',');
    if (reason < 0) {
        QCOMPARE(data.points.size(), std::size_t{2});
        QVERIFY(data.leftOut.empty());
        return;
    }
    QCOMPARE(data.points.size(), std::size_t{1});
    QCOMPARE(data.leftOut.size(), std::size_t{1});
    QCOMPARE(data.leftOut[0].number, 2);
    QCOMPARE(int(data.leftOut[0].reason), reason);
    QVERIFY(data.leftOutByHand.empty());
}

void CalibrationTest::tooFewPointsHaveOutcomes_data()
{
    QTest::addColumn<std::vector<CalibrationPoint>>("data");
    QTest::addColumn<FitStatus>("status");
    QTest::addColumn<QString>("firstFigure");

    QTest::newRow("none") << std::vector<CalibrationPoint>{} << FitStatus::NoPoints
                          << "Нет ни одной точки";
    QTest::newRow("one") << points({{0.4, 72}}) << FitStatus::OneConcentration << "Одна точка";
    QTest::newRow("one concentration")
        << points({{0.4, 72}, {0.4, 70}, {0.4, 73}}) << FitStatus::OneConcentration
        << "Все точки при одной концентрации";
    QTest::newRow("two") << points({{0.1, 18}, {0.5, 90}}) << FitStatus::LineOnly
                         << "Наклон b = 180,0 усл. ед. на моль/л";
    QTest::newRow("concentrations too close for a double")
        << points({{1e-300, 0}, {2e-300, 180}, {3e-300, 90}}) << FitStatus::OutOfReach
        << "Прямую не рассчитать";
    QTest::newRow("readings too large for a double")
        << points({{0.1, 0}, {0.2, 1e300}, {0.3, -1e300}}) << FitStatus::OutOfReach
        << "Прямую не рассчитать";
    QTest::newRow("three, two concentrations")
        << points({{0.1, 18}, {0.1, 20}, {0.5, 90}}) << FitStatus::Complete << "Наклон b = ";
}

void CalibrationTest::tooFewPointsHaveOutcomes()
{
    QFETCH(std::vector<CalibrationPoint>, data);
    QFETCH(FitStatus, status);
    QFETCH(QString, firstFigure);

    const CalibrationFit fit = fitCalibration(data);
    QCOMPARE(fit.status, status);
    QCOMPARE(fit.slopeError.has_value(), status == FitStatus::Complete);
    QCOMPARE(fit.residualDeviation.has_value(), status == FitStatus::Complete);
    QCOMPARE(fit.hasLine(), !CalibrationText::equation(fit, ',').shown.empty());
    QCOMPARE(readConcentration(fit, 50.0).has_value(), fit.hasLine());
    const std::vector<std::string> figures = shown(CalibrationText::figures(fit, ','));
    QVERIFY(QString::fromStdString(figures.front()).startsWith(firstFigure));
    for (const std::string& line : figures) {
        const QString text = QString::fromStdString(line);
        QVERIFY2(!text.contains(QLatin1String("nan")) && !text.contains(QLatin1String("inf")),
                 qPrintable(text));
    }
    if (status == FitStatus::LineOnly) {
        QVERIFY(!readConcentration(fit, 50.0)->uncertainty);
        QCOMPARE(QString::fromStdString(figures.back()).contains(QStringLiteral("b₀")), true);
    }
}

void CalibrationTest::levelLineHasNoInverse()
{
    const std::vector<CalibrationPoint> level = points({{0.1, 40}, {0.2, 40}, {0.3, 40}});
    const CalibrationFit fit = fitCalibration(level);
    QCOMPARE(fit.status, FitStatus::Complete);
    QCOMPARE(fit.slope, 0.0);
    QVERIFY(!fit.rSquared);
    QVERIFY(!readConcentration(fit, 40.0));
    // No C to check an answer against; and on a line, no answer that is no number.
    QVERIFY(!checkAnswer(fit, level, 40.0, 0.2, CalibrationLine::Fitted));
    const std::vector<CalibrationPoint> exact = points({{0.1, 18}, {0.2, 36}, {0.3, 54}});
    QVERIFY(checkAnswer(fitCalibration(exact), exact, 40.0, 0.2, CalibrationLine::Fitted));
    QVERIFY(!checkAnswer(fitCalibration(exact), exact, 40.0, std::nan(""), CalibrationLine::Fitted));
    QCOMPARE(shown(CalibrationText::reading(fit, 40.0, ',')).front().substr(0, 25),
             std::string("Прямая горизонтальна").substr(0, 25));
    bool saysWhy = false;
    for (const std::string& line : shown(CalibrationText::figures(fit, ',')))
        saysWhy = saysWhy || line == "r² не определён: все D одинаковы.";
    QVERIFY(saysWhy);

    // A line barely off the level: a huge D has a concentration beyond a double.
    const CalibrationFit nearlyLevel =
        fitCalibration(points({{0.1, 40}, {0.2, 40 + 1e-12}, {0.3, 40 + 2e-12}}));
    QVERIFY(nearlyLevel.slope != 0.0);
    QVERIFY(!readConcentration(nearlyLevel, 1e300));
    QCOMPARE(
        shown(CalibrationText::reading(nearlyLevel, 1e300, ',')),
        std::vector<std::string>{"Для такого D концентрацию не рассчитать: число слишком велико."});
}

void CalibrationTest::texts_data()
{
    QTest::addColumn<std::vector<CalibrationPoint>>("data");
    QTest::addColumn<char>("separator");
    QTest::addColumn<double>("reading");
    QTest::addColumn<QStringList>("expected"); // equation, figures, reading

    QTest::newRow("hand-worked, comma")
        << handCase << ',' << 50.0
        << QStringList{"D = 175,0·C + 2,0",
                       "Наклон b = 175,0 ± 8,7 усл. ед. на моль/л",
                       "Отрезок a = 2,0 ± 1,9 усл. ед.",
                       "r² = 0,9976",
                       "s = 1,2 усл. ед. (разброс точек около прямой)",
                       "Точек: 3",
                       "Через начало координат, D = b₀·C:",
                       "b₀ = 183,6 ± 3,4 усл. ед. на моль/л",
                       "C = 0,2743 ± 0,0089 моль/л"};
    QTest::newRow("point, beyond the points")
        << handCase << '.' << 60.0
        << QStringList{"D = 175.0·C + 2.0",
                       "Наклон b = 175.0 ± 8.7 усл. ед. на моль/л",
                       "Отрезок a = 2.0 ± 1.9 усл. ед.",
                       "r² = 0.9976",
                       "s = 1.2 усл. ед. (разброс точек около прямой)",
                       "Точек: 3",
                       "Через начало координат, D = b₀·C:",
                       "b₀ = 183.6 ± 3.4 усл. ед. на моль/л",
                       "C = 0.331 ± 0.010 моль/л",
                       "D вне измеренного диапазона (от 20 до 55): прямая продолжена за точки, "
                       "ответ ненадёжен."};
    QTest::newRow("two points, negative intercept")
        << points({{0.1, 17}, {0.5, 89}}) << ',' << 53.0
        << QStringList{"D = 180,0·C − 1,0",
                       "Наклон b = 180,0 усл. ед. на моль/л",
                       "Отрезок a = −1,0 усл. ед.",
                       "Точек: 2",
                       "Погрешности не оцениваются: для них нужно не меньше трёх точек.",
                       "Через начало координат, D = b₀·C:",
                       "b₀ = 177,7 усл. ед. на моль/л",
                       "C = 0,300 моль/л"};
}

void CalibrationTest::texts()
{
    QFETCH(std::vector<CalibrationPoint>, data);
    QFETCH(char, separator);
    QFETCH(double, reading);
    QFETCH(QStringList, expected);

    const CalibrationFit fit = fitCalibration(data);
    QStringList actual{QString::fromStdString(CalibrationText::equation(fit, separator).shown)};
    for (const std::string& line : shown(CalibrationText::figures(fit, separator)))
        actual << QString::fromStdString(line);
    for (const std::string& line : shown(CalibrationText::reading(fit, reading, separator)))
        actual << QString::fromStdString(line);
    QCOMPARE(actual, expected);
}

void CalibrationTest::leftOutListIsWhole()
{
    std::vector<LeftOutEntry> entries;
    for (long long number = 1; number <= 25; ++number)
        entries.push_back({number, "x", LeftOutReason::NotANumber});
    entries[1] = {2, "1,5", LeftOutReason::TooHigh};
    entries[2] = {3, "-0,1", LeftOutReason::Negative};
    entries[3] = {4, "0,3", LeftOutReason::ByHand};
    entries[4] = {5, std::string(Lesson::CONTROL_TEXT), LeftOutReason::Control};
    const std::vector<std::string> lines = shown(CalibrationText::leftOut(entries, ','));
    QCOMPARE(lines.size(), std::size_t{25});
    QCOMPARE(lines[0], std::string("№ 1, «x»: не число"));
    QCOMPARE(lines[1], std::string("№ 2, «1,5»: 1 моль/л и больше: прибор такие не измеряет"));
    QCOMPARE(lines[2], std::string("№ 3, «-0,1»: меньше 0: прибор такие не измеряет"));
    QCOMPARE(lines[3], std::string("№ 4, «0,3»: исключена вручную"));
    QCOMPARE(lines[4], std::string("№ 5, «контроль»: контрольный раствор"));
    QCOMPARE(lines.back(), std::string("№ 25, «x»: не число"));

    // A long text is quoted in part, cut between characters.
    const std::vector<LeftOutEntry> long_{
        {7, std::string(30, 'x') + "ё", LeftOutReason::NotANumber},
        {8, std::string(23, 'x') + "ёё", LeftOutReason::NotANumber},
        {9, std::string(23, 'x') + "ё", LeftOutReason::NotANumber}};
    const std::vector<std::string> quoted = shown(CalibrationText::leftOut(long_, ','));
    QCOMPARE(quoted[0], "№ 7, «" + std::string(24, 'x') + "…»: не число");
    QCOMPARE(quoted[1], "№ 8, «" + std::string(23, 'x') + "ё…»: не число");
    QCOMPARE(quoted[2], "№ 9, «" + std::string(23, 'x') + "ё»: не число");
    // Said without the cut's mark, and from its first character.
    const std::vector<CalibrationText::Phrase> said = CalibrationText::leftOut(long_, ',');
    QVERIFY2(said[1].spoken.starts_with("Запись 8, концентрация " + std::string(23, 'x') + "ё, "),
             said[1].spoken.c_str());
    // The heading, said without its colon.
    QCOMPARE(CalibrationText::leftOutHeading(true),
             (CalibrationText::Phrase{"Не учтены:", "Не учтены"}));
    QCOMPARE(CalibrationText::leftOutHeading(false),
             (CalibrationText::Phrase{"Не учтены: нет", "Не учтены, нет"}));
}

namespace {

QStringList allTexts(const CalibrationFit& fit, double reading, char separator,
                     CalibrationLine line = CalibrationLine::Fitted)
{
    QStringList actual;
    for (const std::string& text : shown(CalibrationText::summary(fit, separator)))
        actual << QString::fromStdString(text);
    for (const std::string& text : shown(CalibrationText::reading(fit, reading, separator, line)))
        actual << QString::fromStdString(text);
    return actual;
}

} // namespace

void CalibrationTest::exactReadings_data()
{
    QTest::addColumn<std::vector<CalibrationPoint>>("data");
    QTest::addColumn<double>("reading");
    QTest::addColumn<QStringList>("expected");

    // A careful student matches the halves exactly: D = 180·C on the dot. The
    // figures were worked out apart (s floored at 1/sqrt(12) = 0,2887):
    // four points, Sxx = 0,05: u(b) = 0,2887/sqrt(0,05) = 1,29,
    // u(a) = 0,2887·sqrt(1/4 + 0,0625/0,05) = 0,354, ΣC² = 0,3: u(b0) = 0,527;
    // D0 = 11: C0 = 0,06111, u = 0,2887/180·sqrt(1 + 1/4 + 34²/(180²·0,05)) = 0,00225.
    QTest::newRow("four points")
        << points({{0.1, 18}, {0.2, 36}, {0.3, 54}, {0.4, 72}}) << 11.0
        << QStringList{"D = 180,0·C",
                       "Наклон b = 180,0 ± 1,3 усл. ед. на моль/л",
                       "Отрезок a = 0 ± 0,35 усл. ед.",
                       "r² = 1,0000",
                       "s = 0 усл. ед. (разброс точек около прямой)",
                       "Точки лежат на прямой точнее цены деления; погрешности оценены по цене "
                       "деления 1 усл. ед., как при s = 0,29 усл. ед.",
                       "Точек: 4",
                       "Через начало координат, D = b₀·C:",
                       "b₀ = 180,00 ± 0,53 усл. ед. на моль/л",
                       "C = 0,0611 ± 0,0022 моль/л",
                       "D вне измеренного диапазона (от 18 до 72): прямая продолжена за точки, "
                       "ответ ненадёжен."};
    // Six points 0,1…0,6, Sxx = 0,175: u(b) = 0,690, u(a) = 0,269, ΣC² = 0,91:
    // u(b0) = 0,303; D0 = 57: C0 = 0,31667, u = 0,2887/180·sqrt(1 + 1/6 + 6²/(180²·0,175)) =
    // 0,00174.
    QTest::newRow("six points")
        << points({{0.1, 18}, {0.2, 36}, {0.3, 54}, {0.4, 72}, {0.5, 90}, {0.6, 108}}) << 57.0
        << QStringList{"D = 180,00·C",
                       "Наклон b = 180,00 ± 0,69 усл. ед. на моль/л",
                       "Отрезок a = 0 ± 0,27 усл. ед.",
                       "r² = 1,0000",
                       "s = 0 усл. ед. (разброс точек около прямой)",
                       "Точки лежат на прямой точнее цены деления; погрешности оценены по цене "
                       "деления 1 усл. ед., как при s = 0,29 усл. ед.",
                       "Точек: 6",
                       "Через начало координат, D = b₀·C:",
                       "b₀ = 180,00 ± 0,30 усл. ед. на моль/л",
                       "C = 0,3167 ± 0,0017 моль/л"};
}

void CalibrationTest::exactReadings()
{
    QFETCH(std::vector<CalibrationPoint>, data);
    QFETCH(double, reading);
    QFETCH(QStringList, expected);
    const CalibrationFit fit = fitCalibration(data);
    QVERIFY(fit.deviationAtResolution);
    QCOMPARE(*fit.uncertaintyDeviation, READING_RESOLUTION_DEVIATION);
    QVERIFY(*fit.residualDeviation < 1e-9);
    QCOMPARE(allTexts(fit, reading, ','), expected);
    // No point is an outlier, and nothing warns.
    QVERIFY(std::ranges::none_of(fit.possibleOutliers, [](bool b) { return b; }));
    QVERIFY(shown(CalibrationText::warnings(fit, data, ',')).empty());
}

void CalibrationTest::resolutionFloor_data()
{
    QTest::addColumn<std::vector<CalibrationPoint>>("data");
    QTest::addColumn<bool>("floored");
    // Residuals ±0,1: s = 0,1·sqrt(4/2)... below a division.
    QTest::newRow("closer than a division")
        << points({{0.1, 18.1}, {0.2, 35.9}, {0.3, 54.1}, {0.4, 71.9}}) << true;
    QTest::newRow("the hand-worked scatter") << handCase << false;
}

void CalibrationTest::resolutionFloor()
{
    QFETCH(std::vector<CalibrationPoint>, data);
    QFETCH(bool, floored);
    const CalibrationFit fit = fitCalibration(data);
    QCOMPARE(fit.deviationAtResolution, floored);
    const double s = *fit.residualDeviation;
    const double used = floored ? READING_RESOLUTION_DEVIATION : s;
    QCOMPARE(*fit.uncertaintyDeviation, used);
    compareDigits(*fit.slopeError, used / std::sqrt(fit.concentrationSpread), 12);
    const auto found = readConcentration(fit, 40.0);
    const double offset = 40.0 - fit.meanReading;
    compareDigits(
        *found->uncertainty,
        used / std::abs(fit.slope) *
            std::sqrt(1.0 + 1.0 / static_cast<double>(data.size()) +
                      offset * offset / (fit.slope * fit.slope * fit.concentrationSpread)),
        12);
    bool said = false;
    for (const std::string& line : shown(CalibrationText::figures(fit, ',')))
        said = said || line.starts_with("Точки лежат на прямой точнее цены деления");
    QCOMPARE(said, floored);
}

void CalibrationTest::largeUncertaintiesKeepTwoFigures()
{
    // b = 25, u(b) = 55,11·... = 389,7: two figures, 390; a = 30 ± 84,2.
    const CalibrationFit fit = fitCalibration(points({{0.1, 10}, {0.2, 80}, {0.3, 15}}));
    const std::vector<std::string> lines = shown(CalibrationText::figures(fit, ','));
    QCOMPARE(lines[0], std::string("Наклон b = 25 ± 390 усл. ед. на моль/л"));
    QCOMPARE(lines[1], std::string("Отрезок a = 30 ± 84 усл. ед."));
    // A loose fit is warned of in words.
    const std::vector<std::string> warned =
        shown(CalibrationText::warnings(fit, points({{0.1, 10}, {0.2, 80}, {0.3, 15}}), ','));
    QCOMPARE(warned.size(), std::size_t{2});
    QVERIFY(warned[0].starts_with("Внимание: r² меньше 0,99"));
    QVERIFY(warned[1].starts_with("Внимание: разброс s больше 3 усл. ед."));
}

void CalibrationTest::outliersAreMarked_data()
{
    QTest::addColumn<std::vector<CalibrationPoint>>("data");
    QTest::addColumn<int>("outlier"); // 1-based; 0: none
    QTest::addColumn<QString>("warning");
    // Worked apart: without point 5 the rest lie exactly on 180·C, 110 is 20
    // off; their spread is the resolution's, 0,29.
    QTest::newRow("a reading far off")
        << points({{0.1, 18}, {0.2, 36}, {0.3, 54}, {0.4, 72}, {0.5, 110}}) << 5
        << "Возможный промах: точка № 5 отходит от прямой, проведённой по остальным точкам, на "
           "20 усл. ед.; разброс остальных точек 0,29 усл. ед., а отход больше трёх таких "
           "разбросов.";
    QTest::newRow("ten units off the middle")
        << points({{0.1, 18}, {0.2, 36}, {0.3, 64}, {0.4, 72}, {0.5, 90}}) << 3 << "";
    // Worked apart: the line through points 1…5 misses D = 140 at 0,6 by 31,9;
    // their own s, on 5 − 2 degrees of freedom, is 1,017.
    QTest::newRow("scatter in the others")
        << points({{0.1, 19}, {0.2, 36}, {0.3, 55}, {0.4, 71}, {0.5, 91}, {0.6, 140}}) << 6
        << "Возможный промах: точка № 6 отходит от прямой, проведённой по остальным точкам, на "
           "32 усл. ед.; разброс остальных точек 1,0 усл. ед., а отход больше трёх таких "
           "разбросов.";
    // One division off among exact readings: a slip, not an outlier.
    QTest::newRow("one unit off") << points({{0.1, 18}, {0.2, 36}, {0.3, 55}, {0.4, 72}, {0.5, 90}})
                                  << 0 << "";
    QTest::newRow("scatter") << points({{0.1, 19}, {0.2, 36}, {0.3, 55}, {0.4, 71}, {0.5, 91}})
                             << 0 << "";
    // Four points leave the line without one a single degree of freedom: an
    // exact reading would be named.
    QTest::newRow("four points, one far off")
        << points({{0.1, 18}, {0.2, 36}, {0.3, 65}, {0.4, 72}}) << 0 << "";
    QTest::newRow("four points, the exact one")
        << points({{0.1, 10}, {0.2, 36}, {0.3, 59}, {0.4, 72}}) << 0 << "";
    QTest::newRow("three points: nothing to judge by")
        << points({{0.1, 18}, {0.2, 36}, {0.3, 90}}) << 0 << "";
}

void CalibrationTest::outliersAreMarked()
{
    QFETCH(std::vector<CalibrationPoint>, data);
    QFETCH(int, outlier);
    QFETCH(QString, warning);
    const CalibrationFit fit = fitCalibration(data);
    QCOMPARE(fit.possibleOutliers.size(), data.size());
    for (std::size_t i = 0; i < data.size(); ++i)
        QCOMPARE(bool(fit.possibleOutliers[i]), int(i) + 1 == outlier);
    QStringList promahs;
    for (const std::string& line : shown(CalibrationText::warnings(fit, data, ',')))
        if (line.starts_with("Возможный промах"))
            promahs << QString::fromStdString(line);
    QCOMPARE(promahs.size(), outlier != 0 ? 1 : 0);
    if (!warning.isEmpty())
        QCOMPARE(promahs.front(), warning);
}

void CalibrationTest::spreadWarnedOfAboveThreeUnits_data()
{
    QTest::addColumn<int>("off");
    QTest::addColumn<double>("spread");
    QTest::addColumn<bool>("warned");
    // Readings off D = 160·C by off·(1, −1, 0, 0, −1, 1), which the line
    // leaves as they are: s = off exactly.
    QTest::newRow("s = 3") << 3 << 3.0 << false;
    QTest::newRow("s = 4") << 4 << 4.0 << true;
}

void CalibrationTest::spreadWarnedOfAboveThreeUnits()
{
    QFETCH(int, off);
    QFETCH(double, spread);
    QFETCH(bool, warned);
    const int pattern[] = {1, -1, 0, 0, -1, 1};
    std::vector<CalibrationPoint> data;
    for (int i = 0; i < 6; ++i)
        data.push_back({i + 1, 0.125 * (i + 1), 20.0 * (i + 1) + off * pattern[i]});
    const CalibrationFit fit = fitCalibration(data);
    QVERIFY(fit.residualDeviation);
    QVERIFY2(*fit.residualDeviation == spread,
             qPrintable(QString::number(*fit.residualDeviation, 'g', 17)));
    const std::vector<std::string> lines = shown(CalibrationText::warnings(fit, data, ','));
    QCOMPARE(std::ranges::find(
                 lines, "Внимание: разброс s больше 3 усл. ед., проверьте отсчёты.") != lines.end(),
             warned);
}

void CalibrationTest::manyOutliersNamedUpToTen_data()
{
    QTest::addColumn<int>("outliers");
    QTest::newRow("ten") << 10;
    QTest::newRow("eleven") << 11;
}

void CalibrationTest::manyOutliersNamedUpToTen()
{
    // A long journal on D = 180·C with readings 60 units off here and there:
    // the warnings name ten of them, and say of the rest in one line.
    QFETCH(int, outliers);
    std::vector<CalibrationPoint> data;
    for (int i = 1; i <= 100; ++i)
        data.push_back({i, i / 200.0, 0.9 * i});
    for (int i = 0; i < outliers; ++i) {
        const double c = (9 * i + 5.5) / 200.0;
        data.push_back({101 + i, c, 180.0 * c + 60.0});
    }
    const CalibrationFit fit = fitCalibration(data);
    QCOMPARE(static_cast<int>(std::ranges::count(fit.possibleOutliers, true)), outliers);
    const std::vector<std::string> lines = shown(CalibrationText::warnings(fit, data, ','));
    const auto named = std::ranges::count_if(
        lines, [](const std::string& line) { return line.starts_with("Возможный промах: "); });
    QCOMPARE(named, 10);
    const bool more = std::ranges::find(lines, "И другие возможные промахи, отмеченные в таблице "
                                               "точек.") != lines.end();
    QCOMPARE(more, outliers > 10);
}

void CalibrationTest::leftOutByHand()
{
    const std::vector<JournalEntry> entries{
        {1, "0,1", "18"}, {2, "0,2", "36"}, {3, "0,3", "64"}, {4, "0,4", "72"}, {5, "x", "1"}};
    const CalibrationData data = calibrationData(entries, ',', {3});
    QCOMPARE(data.points.size(), std::size_t{3});
    QCOMPARE(data.leftOutByHand.size(), std::size_t{1});
    QCOMPARE(data.leftOutByHand.front().number, 3);
    QCOMPARE(data.leftOutByHand.front().reading, 64.0);
    QCOMPARE(data.leftOut.size(), std::size_t{2});
    QCOMPARE(data.leftOut[0].reason, LeftOutReason::ByHand);
    QCOMPARE(data.leftOut[1].reason, LeftOutReason::NotANumber);
    const CalibrationFit fit = fitCalibration(data.points);
    compareDigits(fit.slope, 180.0, 12);
    // Taken back: the point counts again.
    QCOMPARE(calibrationData(entries, ',', {}).points.size(), std::size_t{4});
}

void CalibrationTest::throughOriginReading()
{
    // The hand-worked case: b0 = 25,7/0,14, s0 = sqrt(45/14/2), ΣC² = 0,14.
    const CalibrationFit fit = fitCalibration(handCase);
    const double b0 = 25.7 / 0.14;
    const double s0 = std::sqrt(45.0 / 14.0 / 2.0);
    const auto found = readConcentration(fit, 50.0, CalibrationLine::ThroughOrigin);
    QVERIFY(found && found->uncertainty);
    compareDigits(found->concentration, 50.0 / b0, 13);
    const double c0 = 50.0 / b0;
    compareDigits(*found->uncertainty, s0 / b0 * std::sqrt(1.0 + c0 * c0 / 0.14), 12);
    QCOMPARE(
        allTexts(fit, 50.0, ',', CalibrationLine::ThroughOrigin).mid(8),
        (QStringList{"C = 0,2724 ± 0,0085 моль/л", "Отсчёт по прямой через начало координат."}));
}

void CalibrationTest::answersAreChecked_data()
{
    QTest::addColumn<double>("reading");
    QTest::addColumn<double>("answer");
    QTest::addColumn<bool>("right");
    QTest::addColumn<int>("hint");
    QTest::addColumn<QString>("last");

    // Points 0,1…0,4 on 180·C; D0 = 57: C0 = 57/180 = 0,3167, on the fitted
    // line u = 0,2887/180·sqrt(1 + 1/4 + 12²/(180²·0,05)) = 0,00186, 2u = 0,0037:
    // the graph's 0,005 is the tolerance.
    const int none = int(AnswerHint::None);
    QTest::newRow("right") << 57.0 << 0.317 << true << none << "Верно: ";
    QTest::newRow("rounded to a hundredth") << 57.0 << 0.32 << true << none << "";
    QTest::newRow("within the graph's tolerance, past 2u") << 57.0 << 0.312 << true << none << "";
    QTest::newRow("past the graph's tolerance")
        << 57.0 << 0.3105 << false << none << "От D на оси показаний проведите горизонталь";
    QTest::newRow("the reading itself") << 57.0 << 57.0 << false << int(AnswerHint::ReadingItself)
                                        << "Похоже, записано само показание D, а не концентрация.";
    QTest::newRow("multiplied") << 57.0 << 57.0 * 180 << false << int(AnswerHint::Multiplied)
                                << "Похоже, D умножено на наклон";
    QTest::newRow("comma off") << 57.0 << 3.17 << false << int(AnswerHint::PowerOfTen)
                               << "Похоже, запятая не на месте";
    // As a ratio: 2,9 is 9,2 times the right C, 0,029 a tenth of it to 9 %.
    QTest::newRow("ten times, roughly") << 57.0 << 2.9 << false << int(AnswerHint::PowerOfTen) << "";
    QTest::newRow("a tenth, roughly") << 57.0 << 0.029 << false << int(AnswerHint::PowerOfTen)
                                      << "";
    QTest::newRow("five times") << 57.0 << 1.6 << false << none << "";
    // Point 3 (D = 54) is the nearest to the task's D; point 4 is not.
    QTest::newRow("the nearest point")
        << 57.0 << 0.3 << false << int(AnswerHint::PointInstead)
        << "Похоже, взята концентрация точки № 3, а ответ читается по прямой.";
    QTest::newRow("a point far from D") << 57.0 << 0.4 << false << none << "";
    QTest::newRow("far off") << 57.0 << 0.25 << false << none
                             << "От D на оси показаний проведите горизонталь";
    // The right C near 0 tells nothing by a ratio: no hint of the scale or of D itself.
    QTest::newRow("D 1, answer 0,5") << 1.0 << 0.5 << false << none << "";
    QTest::newRow("D 1, answer 1,4") << 1.0 << 1.4 << false << none << "";
    QTest::newRow("D 2, answer 2") << 2.0 << 2.0 << false << none << "";
    QTest::newRow("D 3, answer 0,2") << 3.0 << 0.2 << false << none << "";
    QTest::newRow("D 1, answer 0,06") << 1.0 << 0.06 << false << none << "";
    QTest::newRow("D 0, answer 0,2") << 0.0 << 0.2 << false << none << "";
}

void CalibrationTest::answersAreChecked()
{
    QFETCH(double, reading);
    QFETCH(double, answer);
    QFETCH(bool, right);
    QFETCH(int, hint);
    QFETCH(QString, last);
    const std::vector<CalibrationPoint> data = points({{0.1, 18}, {0.2, 36}, {0.3, 54}, {0.4, 72}});
    const CalibrationFit fit = fitCalibration(data);
    const auto check = checkAnswer(fit, data, reading, answer, CalibrationLine(0));
    QVERIFY(check);
    compareDigits(check->expected.concentration + 1.0, reading / 180.0 + 1.0, 12);
    QCOMPARE(check->right, right);
    QCOMPARE(int(check->hint), hint);
    // Within the measured range the graph's reading is the larger.
    if (reading == 57.0)
        QVERIFY(check->toleranceOfTheGraph);
    QCOMPARE(check->tolerance, std::max(check->twiceUncertainty, GRAPH_READING_TOLERANCE));
    const std::vector<std::string> said = shown(CalibrationText::verdict(*check, ',', false));
    QVERIFY2(QString::fromStdString(said.back()).startsWith(last), said.back().c_str());
    const std::string verdict = right ? "Верно: ответ отличается от расчёта не больше, чем на "
                                        "допуск "
                                      : "Неверно: ответ отличается от расчёта больше, чем на "
                                        "допуск ";
    QVERIFY2(said.front().starts_with(verdict + (check->toleranceOfTheGraph ? "0,005 моль/л." : "")),
             said.front().c_str());
    // Before the program's answer may be shown, nothing tells it.
    for (const std::string& line : said)
        QVERIFY2(line.find("Разница") == std::string::npos, line.c_str());

    // The other line: a fit off the origin, the answer read from D = b0·C.
    const std::vector<CalibrationPoint> offset =
        points({{0.1, 28}, {0.2, 46}, {0.3, 64}, {0.4, 82}});
    const CalibrationFit shifted = fitCalibration(offset);
    const double fromOrigin =
        readConcentration(shifted, 57.0, CalibrationLine::ThroughOrigin)->concentration;
    const auto other = checkAnswer(shifted, offset, 57.0, fromOrigin, CalibrationLine::Fitted);
    QVERIFY(other && !other->right);
    QCOMPARE(other->hint, AnswerHint::OtherLine);
    QVERIFY(checkAnswer(shifted, offset, 57.0, fromOrigin, CalibrationLine::ThroughOrigin)->right);
}

void CalibrationTest::toleranceIsSaid_data()
{
    QTest::addColumn<std::vector<CalibrationPoint>>("data");
    QTest::addColumn<double>("answer");
    QTest::addColumn<QString>("difference");
    QTest::addColumn<QString>("tolerance");
    const std::vector<CalibrationPoint> exact =
        points({{0.1, 18}, {0.2, 36}, {0.3, 54}, {0.4, 72}});
    // D0 = 57, C0 = 0,31667: a difference of 0,0052 would read 0,005, the tolerance itself.
    QTest::newRow("at the edge") << exact << 0.3219 << "Разница ответа и расчёта 0,0052 моль/л."
                                 << "Допуск 0,005 моль/л — точность чтения графика";
    QTest::newRow("off the edge") << exact << 0.33 << "Разница ответа и расчёта 0,013 моль/л."
                                  << "Допуск 0,005 моль/л — точность чтения графика";
    // The hand-worked scatter: u = 0,0089 at D0 = 50, 2u = 0,018 beyond the graph's.
    QTest::newRow("2u the larger") << handCase << 0.30 << "Разница ответа и расчёта 0,026 моль/л."
                                   << "Допуск 2u = 0,018 моль/л: удвоенная погрешность расчёта u";
}

void CalibrationTest::toleranceIsSaid()
{
    QFETCH(std::vector<CalibrationPoint>, data);
    QFETCH(double, answer);
    QFETCH(QString, difference);
    QFETCH(QString, tolerance);
    const CalibrationFit fit = fitCalibration(data);
    const double reading = data.size() == 3 ? 50.0 : 57.0;
    const auto check = checkAnswer(fit, data, reading, answer, CalibrationLine::Fitted);
    QVERIFY(check);
    const std::vector<std::string> lines = shown(CalibrationText::verdict(*check, ',', true));
    QCOMPARE(QString::fromStdString(lines[1]), difference);
    QVERIFY2(QString::fromStdString(CalibrationText::tolerance(*check, ',').shown)
                 .startsWith(tolerance),
             CalibrationText::tolerance(*check, ',').shown.c_str());
}

void CalibrationTest::spokenTextsHaveNoSymbols()
{
    const std::vector<CalibrationPoint> data =
        points({{0.1, 18}, {0.2, 36}, {0.3, 54}, {0.4, 72}, {0.5, 110}});
    const CalibrationFit fit = fitCalibration(data);
    const std::vector<CalibrationText::Phrase> summary = CalibrationText::summary(fit, ',');
    QCOMPARE(QString::fromStdString(summary[1].spoken),
             QStringLiteral("Наклон 220 плюс минус 23 условные единицы на моль на литр."));
    QCOMPARE(CalibrationText::spokenNumber("−2,50", ','),
             std::string("минус две целых пять десятых"));
    // Every figure, warning, reading, verdict and tolerance in words and whole
    // sentences: no sign a voice reads aloud, only commas and full stops.
    std::vector<CalibrationText::Phrase> lines = summary;
    const auto check = *checkAnswer(fit, data, 57, 0.4, CalibrationLine::Fitted);
    for (const auto& more :
         {CalibrationText::warnings(fit, data, ','),
          CalibrationText::reading(fit, 57, ',', CalibrationLine::ThroughOrigin),
          CalibrationText::reading(fit, 200, ','), CalibrationText::verdict(check, ',', true),
          std::vector{CalibrationText::tolerance(check, ',')},
          CalibrationText::leftOut(
              std::vector<LeftOutEntry>{{1, "-1", LeftOutReason::Negative},
                                        {2, "2", LeftOutReason::TooHigh},
                                        {3, "контроль", LeftOutReason::Control}},
              ',')})
        lines.insert(lines.end(), more.begin(), more.end());
    QVERIFY(lines.size() > 14);
    const QRegularExpression symbols(QStringLiteral("[A-Za-z±·²₀−:;/()«»\"…-]"));
    for (const CalibrationText::Phrase& line : lines) {
        const QString said = QString::fromStdString(line.spoken);
        QVERIFY2(!said.isEmpty() && !said.contains(symbols), qPrintable(said));
        QVERIFY2(said.front().isUpper() && said.endsWith(QLatin1Char('.')), qPrintable(said));
        QVERIFY2(!said.contains(QStringLiteral("показание показание")), qPrintable(said));
    }
}

void CalibrationTest::unitsAgreeWithTheirNumber_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("units");
    QTest::newRow("1") << "1" << "условная единица";
    QTest::newRow("21") << "21" << "условная единица";
    QTest::newRow("11") << "11" << "условных единиц";
    QTest::newRow("2") << "2" << "условные единицы";
    QTest::newRow("3") << "3" << "условные единицы";
    QTest::newRow("4") << "4" << "условные единицы";
    QTest::newRow("24") << "24" << "условные единицы";
    QTest::newRow("14") << "14" << "условных единиц";
    QTest::newRow("12") << "12" << "условных единиц";
    QTest::newRow("5") << "5" << "условных единиц";
    QTest::newRow("0") << "0" << "условных единиц";
    QTest::newRow("fraction") << "2,5" << "условной единицы";
    // Said without the zeros of its fraction, as a whole number.
    QTest::newRow("whole in tenths") << "2,0"
                                     << "условные единицы";
    QTest::newRow("one in hundredths") << "1,00"
                                       << "условная единица";
    QTest::newRow("eleven in tenths") << "11,0"
                                      << "условных единиц";
}

void CalibrationTest::unitsAgreeWithTheirNumber()
{
    QFETCH(QString, number);
    QFETCH(QString, units);
    QCOMPARE(QString::fromStdString(CalibrationText::unitsAfter(number.toStdString())), units);
}

void CalibrationTest::pointConcentrations_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("the least double") << 4.94065645841247e-324 << "0";
    QTest::newRow("typed") << 0.125 << "0,125";
    QTest::newRow("tenth") << 0.1 << "0,1";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("long") << 1.0 / 3.0 << "0,3333";
}

void CalibrationTest::pointConcentrations()
{
    QFETCH(double, value);
    QFETCH(QString, shown);
    QCOMPARE(QString::fromStdString(CalibrationText::concentration(value, ',')), shown);
}

QTEST_APPLESS_MAIN(CalibrationTest)
#include "calibration_test.moc"
