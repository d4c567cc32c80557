#include "photometer.h"
#include "taskvalue.h"

#include <QTest>
#include <array>
#include <cstdint>

using namespace photometer;

Q_DECLARE_METATYPE(photometer::ConcentrationKind)

namespace {
// The task's values, 0 to 99 as the task window is to show them; written here,
// not taken from the generator, so that a wider range fails.
constexpr std::size_t taskValues = 100;
} // namespace

class PhotometerTest : public QObject {
    Q_OBJECT
private slots:
    void acceptsConcentrations_data();
    void acceptsConcentrations();
    void writesReplacementsWithTheSeparator_data();
    void writesReplacementsWithTheSeparator();
    void readsTheDiaphragm_data();
    void readsTheDiaphragm();
    void greyTintShowsLevelsAbove255AsWhite();
    void taskValuesStayInRange();
    void taskValuesAreRoughlyUniform();
    void taskValueIsReseededAtEveryDraw();
};

void PhotometerTest::acceptsConcentrations_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<ConcentrationKind>("kind");
    QTest::addColumn<int>("level"); // -1: no tint

    using K = ConcentrationKind;
    QTest::newRow("0,5") << "0,5" << K::Accepted << 170;
    QTest::newRow("0,4") << "0,4" << K::Accepted << 188;
    QTest::newRow("0,125 rounds up to even") << "0,125" << K::Accepted << 238;
    QTest::newRow("0,375 rounds down to even") << "0,375" << K::Accepted << 192;
    QTest::newRow("0,99") << "0,99" << K::Accepted << 82;
    QTest::newRow("0,9999") << "0,9999" << K::Accepted << 80;
    QTest::newRow("0 shows white") << "0" << K::Accepted << 255;
    QTest::newRow("-1 shows white") << "-1" << K::Accepted << 255;
    QTest::newRow("point typed under comma") << "0.4" << K::Accepted << 188;
    QTest::newRow("level just fits 16 bits") << "-180,5" << K::Accepted << 255;
    QTest::newRow("exactly 1 is corrected") << "1" << K::Corrected << 82;
    QTest::newRow("7,5 is corrected") << "7,5" << K::Corrected << 82;
    QTest::newRow("1e300 is corrected") << "1e300" << K::Corrected << 82;
    QTest::newRow("level just beyond 16 bits") << "-180,6" << K::Invalid << -1;
    QTest::newRow("-200") << "-200" << K::Invalid << -1;
    QTest::newRow("-1e300") << "-1e300" << K::Invalid << -1;
    QTest::newRow("abc") << "abc" << K::Invalid << -1;
    QTest::newRow("empty") << "" << K::Invalid << -1;
    QTest::newRow("blank") << "  " << K::Invalid << -1;
    QTest::newRow("lone separator") << "," << K::Invalid << -1;
    QTest::newRow("overflowing number gives no beep") << "1e400" << K::Invalid << -1;
    QTest::newRow("tiny exponent") << "1e-400" << K::Invalid << -1;
    QTest::newRow("tiny but representable") << "1e-300" << K::Accepted << 255;
}

void PhotometerTest::acceptsConcentrations()
{
    QFETCH(QString, text);
    QFETCH(ConcentrationKind, kind);
    QFETCH(int, level);

    const ConcentrationOutcome outcome = acceptConcentration(text.toStdString(), ',');
    QCOMPARE(outcome.kind, kind);
    QCOMPARE(outcome.beep, kind == ConcentrationKind::Corrected);
    switch (kind) {
    case ConcentrationKind::Accepted:
        QCOMPARE(outcome.replacementText, std::string());
        break;
    case ConcentrationKind::Corrected:
        QCOMPARE(outcome.replacementText, std::string("0,99"));
        break;
    case ConcentrationKind::Invalid:
        QCOMPARE(outcome.replacementText, std::string("0,5"));
        break;
    }
    QCOMPARE(outcome.sampleTint.has_value(), level >= 0);
    if (level >= 0) {
        const auto component = static_cast<std::uint8_t>(level);
        QCOMPARE(*outcome.sampleTint, (GreyTint{component, component, component}));
    }
}

void PhotometerTest::writesReplacementsWithTheSeparator_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<char>("separator");
    QTest::addColumn<ConcentrationKind>("kind");
    QTest::addColumn<QString>("replacement");

    QTest::newRow("point: corrected") << "1.5" << '.' << ConcentrationKind::Corrected << "0.99";
    QTest::newRow("point: comma refused") << "0,5" << '.' << ConcentrationKind::Invalid << "0.5";
    QTest::newRow("point: accepted") << "0.5" << '.' << ConcentrationKind::Accepted << "";
    QTest::newRow("comma: corrected") << "1" << ',' << ConcentrationKind::Corrected << "0,99";
}

void PhotometerTest::writesReplacementsWithTheSeparator()
{
    QFETCH(QString, text);
    QFETCH(char, separator);
    QFETCH(ConcentrationKind, kind);
    QFETCH(QString, replacement);
    const ConcentrationOutcome outcome = acceptConcentration(text.toStdString(), separator);
    QCOMPARE(outcome.kind, kind);
    QCOMPARE(QString::fromStdString(outcome.replacementText), replacement);
}

void PhotometerTest::readsTheDiaphragm_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("reading");
    QTest::addColumn<int>("level");

    QTest::newRow("260") << 260 << "0" << 255;
    QTest::newRow("255") << 255 << "5" << 255;
    QTest::newRow("254") << 254 << "6" << 254;
    QTest::newRow("170") << 170 << "90" << 170;
    QTest::newRow("80") << 80 << "180" << 80;
}

void PhotometerTest::readsTheDiaphragm()
{
    QFETCH(int, position);
    QFETCH(QString, reading);
    QFETCH(int, level);
    const DiaphragmOutcome outcome = diaphragmReading(position);
    QCOMPARE(QString::fromStdString(outcome.readingText), reading);
    const auto component = static_cast<std::uint8_t>(level);
    QCOMPARE(outcome.referenceTint, (GreyTint{component, component, component}));
}

void PhotometerTest::greyTintShowsLevelsAbove255AsWhite()
{
    QCOMPARE(greyTint(80), (GreyTint{80, 80, 80}));
    QCOMPARE(greyTint(255), (GreyTint{255, 255, 255}));
    QCOMPARE(greyTint(256), (GreyTint{255, 255, 255}));
    QCOMPARE(greyTint(32767), (GreyTint{255, 255, 255}));
}

void PhotometerTest::taskValuesStayInRange()
{
    std::uint64_t seed = 0;
    TaskValueGenerator generator([&seed] { return seed++; });
    std::array<bool, taskValues> seen{};
    for (int i = 0; i < 20000; ++i) {
        const int value = generator.drawTaskValue();
        QVERIFY2(value >= 0 && value <= 99, qPrintable(QString::number(value)));
        seen[static_cast<std::size_t>(value)] = true;
    }
    for (std::size_t value = 0; value < taskValues; ++value)
        QVERIFY2(seen[value], qPrintable(QString::number(value)));
}

void PhotometerTest::taskValuesAreRoughlyUniform()
{
    // Chi-square over the 100 values, with fixed seeds so the figure is fixed.
    // 99 degrees of freedom: the 0.999 quantile is about 148.2.
    std::uint64_t seed = 20261222;
    TaskValueGenerator generator([&seed] { return seed++; });
    constexpr int draws = 100000;
    std::array<int, taskValues> counts{};
    for (int i = 0; i < draws; ++i) {
        const int value = generator.drawTaskValue();
        QVERIFY2(value >= 0 && value <= 99, qPrintable(QString::number(value)));
        ++counts[static_cast<std::size_t>(value)];
    }
    const double expected = static_cast<double>(draws) / taskValues;
    double chiSquare = 0.0;
    for (const int count : counts)
        chiSquare += (count - expected) * (count - expected) / expected;
    QVERIFY2(chiSquare < 148.2, qPrintable(QString::number(chiSquare)));
}

void PhotometerTest::taskValueIsReseededAtEveryDraw()
{
    std::uint64_t seed = 7;
    TaskValueGenerator generator([&seed] { return seed; });
    const int first = generator.drawTaskValue();
    // The same seed gives the same value: nothing carries over between draws.
    QCOMPARE(generator.drawTaskValue(), first);
    int asked = 0;
    TaskValueGenerator counting([&asked] { return static_cast<std::uint64_t>(++asked); });
    counting.drawTaskValue();
    counting.drawTaskValue();
    QCOMPARE(asked, 2);
}

QTEST_APPLESS_MAIN(PhotometerTest)
#include "photometer_test.moc"
