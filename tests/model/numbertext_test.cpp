#include "numbertext.h"

#include <QTest>
#include <limits>
#include <string>

using namespace photometer;

class NumberTextTest : public QObject {
    Q_OBJECT
private slots:
    void parsesAcceptedForms_data();
    void parsesAcceptedForms();
    void refusesOtherForms_data();
    void refusesOtherForms();
    void formatsDecimals_data();
    void formatsDecimals();
    void formatsIntegers_data();
    void formatsIntegers();
    void formatsFixedDecimals_data();
    void formatsFixedDecimals();
    void readsBackWhatItWrites();
};

void NumberTextTest::parsesAcceptedForms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<char>("separator");
    QTest::addColumn<double>("value");

    QTest::newRow("comma fraction") << "0,5" << ',' << 0.5;
    QTest::newRow("point under comma") << "0.4" << ',' << 0.4;
    QTest::newRow("point fraction") << "0.125" << '.' << 0.125;
    QTest::newRow("whole") << "7" << ',' << 7.0;
    QTest::newRow("zero") << "0" << ',' << 0.0;
    QTest::newRow("plus sign") << "+0,99" << ',' << 0.99;
    QTest::newRow("minus sign") << "-1" << ',' << -1.0;
    QTest::newRow("blanks around") << "  0,375 \t" << ',' << 0.375;
    QTest::newRow("exponent") << "1e2" << ',' << 100.0;
    QTest::newRow("capital exponent, signed") << "25E-1" << '.' << 2.5;
    QTest::newRow("fraction and exponent") << "1,5e+1" << ',' << 15.0;
    QTest::newRow("leading zeros") << "000,5" << ',' << 0.5;
    QTest::newRow("many digits") << "0,99999999999999999999999999" << ',' << 1.0;
    QTest::newRow("largest exponent") << "1e308" << ',' << 1e308;
    QTest::newRow("subnormal") << "5e-324" << '.' << 5e-324;
    QTest::newRow("zero with huge exponent") << "0e999999999" << ',' << 0.0;
}

void NumberTextTest::parsesAcceptedForms()
{
    QFETCH(QString, text);
    QFETCH(char, separator);
    QFETCH(double, value);
    const auto parsed = NumberText::parseDecimal(text.toStdString(), separator);
    QVERIFY(parsed.has_value());
    QCOMPARE(*parsed, value);
}

void NumberTextTest::refusesOtherForms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<char>("separator");

    QTest::newRow("empty") << "" << ',';
    QTest::newRow("blanks only") << "   " << ',';
    QTest::newRow("letters") << "abc" << ',';
    QTest::newRow("letter after number") << "0,5x" << ',';
    QTest::newRow("letter d exponent") << "1d2" << ',';
    QTest::newRow("lone separator") << "," << ',';
    QTest::newRow("lone point") << "." << '.';
    QTest::newRow("sign only") << "-" << ',';
    QTest::newRow("separator without fraction") << "1," << ',';
    QTest::newRow("separator without whole") << ",5" << ',';
    QTest::newRow("comma under point") << "0,5" << '.';
    QTest::newRow("two separators") << "0,5,1" << ',';
    QTest::newRow("group separator") << "1 000" << ',';
    QTest::newRow("group separator with point") << "1.000,5" << ',';
    QTest::newRow("currency") << "5$" << ',';
    QTest::newRow("ruble sign") << "5 ₽" << ',';
    QTest::newRow("blank after sign") << "- 1" << ',';
    QTest::newRow("double sign") << "+-1" << ',';
    QTest::newRow("exponent without digits") << "1e" << ',';
    QTest::newRow("exponent sign only") << "1e+" << ',';
    QTest::newRow("overflow") << "1e400" << ',';
    QTest::newRow("negative overflow") << "-1e309" << ',';
    QTest::newRow("underflow to zero") << "1e-400" << ',';
    QTest::newRow("huge exponent") << "1e99999999999999999999" << ',';
    QTest::newRow("infinity") << "inf" << '.';
    QTest::newRow("not a number") << "nan" << '.';
    QTest::newRow("hexadecimal") << "0x10" << '.';
    QTest::newRow("non-breaking space") << "0,5\u00a0" << ',';
    QTest::newRow("full-width digit") << "\uff15" << ',';
}

void NumberTextTest::refusesOtherForms()
{
    QFETCH(QString, text);
    QFETCH(char, separator);
    QVERIFY(!NumberText::parseDecimal(text.toStdString(), separator).has_value());
}

void NumberTextTest::formatsDecimals_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<char>("separator");
    QTest::addColumn<QString>("text");

    QTest::newRow("0.99 comma") << 0.99 << ',' << "0,99";
    QTest::newRow("0.5 comma") << 0.5 << ',' << "0,5";
    QTest::newRow("0.5 point") << 0.5 << '.' << "0.5";
    QTest::newRow("one") << 1.0 << ',' << "1";
    QTest::newRow("twelve") << 12.0 << ',' << "12";
    QTest::newRow("largest whole below 10^15") << 999999999999999.0 << ',' << "999999999999999";
    QTest::newRow("fifteen digits at most") << 0.1 + 0.2 << ',' << "0,3";
    QTest::newRow("negative") << -0.25 << ',' << "-0,25";
}

void NumberTextTest::formatsDecimals()
{
    QFETCH(double, value);
    QFETCH(char, separator);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(NumberText::formatDecimal(value, separator)), text);
}

void NumberTextTest::formatsFixedDecimals_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<char>("separator");
    QTest::addColumn<QString>("text");

    QTest::newRow("pads zeros") << 180.0 << 1 << ',' << "180,0";
    QTest::newRow("rounds") << 0.00296 << 4 << ',' << "0,0030";
    QTest::newRow("point") << 2.25 << 1 << '.' << "2.2"; // a half goes to the even neighbour
    QTest::newRow("no decimals") << 179.6 << 0 << ',' << "180";
    QTest::newRow("negative") << -0.26 << 1 << ',' << "-0,3";
    QTest::newRow("negative rounding to zero") << -0.04 << 1 << ',' << "0,0";
    QTest::newRow("negative zero") << -0.0 << 2 << ',' << "0,00";
    QTest::newRow("decimals capped") << 0.5 << 40 << ',' << "0,500000000000000";
}

void NumberTextTest::formatsFixedDecimals()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(char, separator);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(NumberText::formatFixed(value, decimals, separator)), text);
}

void NumberTextTest::formatsIntegers_data()
{
    QTest::addColumn<qlonglong>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero") << 0LL << "0";
    QTest::newRow("72") << 72LL << "72";
    QTest::newRow("180") << 180LL << "180";
    QTest::newRow("negative") << -5LL << "-5";
    QTest::newRow("no group separators") << 1234567LL << "1234567";
    QTest::newRow("lowest") << std::numeric_limits<qlonglong>::min() << "-9223372036854775808";
}

void NumberTextTest::formatsIntegers()
{
    QFETCH(qlonglong, value);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(NumberText::formatInteger(value)), text);
}

void NumberTextTest::readsBackWhatItWrites()
{
    for (const char separator : {',', '.'}) {
        for (const double value : {0.99, 0.5, 1.0, 12.0, 123456789012345.0, 1e-7, 1e20}) {
            const std::string text = NumberText::formatDecimal(value, separator);
            const auto parsed = NumberText::parseDecimal(text, separator);
            QVERIFY2(parsed.has_value(), text.c_str());
            QCOMPARE(*parsed, value);
        }
    }
}

QTEST_APPLESS_MAIN(NumberTextTest)
#include "numbertext_test.moc"
