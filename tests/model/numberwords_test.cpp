#include "numberwords.h"

#include <QTest>
#include <limits>

using namespace photometer;

class NumberWordsTest : public QObject {
    Q_OBJECT
private slots:
    void speaksDecimals_data();
    void speaksDecimals();
    void choosesCountForms_data();
    void choosesCountForms();
    void speaksWholesInTheGenitive_data();
    void speaksWholesInTheGenitive();
};

void NumberWordsTest::speaksDecimals_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<char>("separator");
    QTest::addColumn<QString>("spoken");

    QTest::newRow("a half") << "0,5" << ',' << "ноль целых пять десятых";
    QTest::newRow("hundredths, not tenths") << "0,05" << ',' << "ноль целых пять сотых";
    QTest::newRow("trailing zeros dropped") << "0,0030" << ',' << "ноль целых три тысячных";
    QTest::newRow("one whole, feminine") << "1,5" << ',' << "одна целая пять десятых";
    QTest::newRow("two wholes") << "2,25" << ',' << "две целых двадцать пять сотых";
    QTest::newRow("eleven wholes") << "11,1" << ',' << "одиннадцать целых одна десятая";
    QTest::newRow("twenty-one hundredths")
        << "0,21" << ',' << "ноль целых двадцать одна сотая";
    QTest::newRow("twelve hundredths") << "0,12" << ',' << "ноль целых двенадцать сотых";
    QTest::newRow("two thousandths") << "0,002" << ',' << "ноль целых две тысячных";
    QTest::newRow("slope") << "180,91" << ','
                           << "сто восемьдесят целых девяносто одна сотая";
    QTest::newRow("negative") << "-0,91" << ',' << "минус ноль целых девяносто одна сотая";
    QTest::newRow("many places") << "0,123456" << ','
                                 << "ноль целых сто двадцать три тысячи четыреста "
                                    "пятьдесят шесть миллионных";
    QTest::newRow("thousands of wholes")
        << "2001,5" << ',' << "две тысячи одна целая пять десятых";
    QTest::newRow("millions, masculine")
        << "1000002,5" << ',' << "один миллион две целых пять десятых";
    QTest::newRow("fifteen digits of wholes")
        << "100000000000000,5" << ',' << "сто триллионов целых пять десятых";
    QTest::newRow("sixteen digits kept") << "1000000000000000,5" << ',' << "1000000000000000,5";
    QTest::newRow("whole zeros") << "180,00" << ',' << "180";
    QTest::newRow("whole") << "72" << ',' << "72";
    QTest::newRow("leading zeros of a whole") << "007" << ',' << "7";
    QTest::newRow("negative whole") << "-5" << ',' << "минус 5";
    QTest::newRow("negative zero") << "-0,00" << ',' << "0";
    QTest::newRow("point separator") << "0.5" << '.' << "ноль целых пять десятых";
    QTest::newRow("point not the separator") << "0.5" << ',' << "0.5";
    QTest::newRow("exponent form kept") << "1e-07" << ',' << "1e-07";
    QTest::newRow("separator without fraction kept") << "1," << ',' << "1,";
    QTest::newRow("no whole part kept") << ",5" << ',' << ",5";
    QTest::newRow("letters kept") << "abc" << ',' << "abc";
    QTest::newRow("empty") << "" << ',' << "";
    QTest::newRow("too many places kept") << "0,1234567890123456" << ','
                                          << "0,1234567890123456";
}

void NumberWordsTest::speaksDecimals()
{
    QFETCH(QString, shown);
    QFETCH(char, separator);
    QFETCH(QString, spoken);
    QCOMPARE(QString::fromStdString(
                 NumberWords::spokenDecimal(shown.toStdString(), separator)),
             spoken);
}

void NumberWordsTest::choosesCountForms_data()
{
    QTest::addColumn<qlonglong>("count");
    QTest::addColumn<QString>("form");

    QTest::newRow("0") << 0LL << "опытов";
    QTest::newRow("1") << 1LL << "опыт";
    QTest::newRow("2") << 2LL << "опыта";
    QTest::newRow("4") << 4LL << "опыта";
    QTest::newRow("5") << 5LL << "опытов";
    QTest::newRow("11") << 11LL << "опытов";
    QTest::newRow("12") << 12LL << "опытов";
    QTest::newRow("14") << 14LL << "опытов";
    QTest::newRow("21") << 21LL << "опыт";
    QTest::newRow("22") << 22LL << "опыта";
    QTest::newRow("111") << 111LL << "опытов";
    QTest::newRow("101") << 101LL << "опыт";
    QTest::newRow("-1") << -1LL << "опыт";
    QTest::newRow("lowest") << std::numeric_limits<qlonglong>::min() << "опытов";
}

void NumberWordsTest::choosesCountForms()
{
    QFETCH(qlonglong, count);
    QFETCH(QString, form);
    QCOMPARE(QString::fromUtf8(NumberWords::countForm(count, "опыт", "опыта", "опытов")), form);
}

void NumberWordsTest::speaksWholesInTheGenitive_data()
{
    // As after "от", "до", "из", "больше".
    QTest::addColumn<qlonglong>("value");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("0") << 0LL << "нуля";
    QTest::newRow("1") << 1LL << "одного";
    QTest::newRow("3") << 3LL << "трёх";
    QTest::newRow("40") << 40LL << "сорока";
    QTest::newRow("90") << 90LL << "девяноста";
    QTest::newRow("180") << 180LL << "ста восьмидесяти";
    QTest::newRow("255") << 255LL << "двухсот пятидесяти пяти";
    QTest::newRow("one thousand, feminine") << 1001LL << "одной тысячи одного";
    QTest::newRow("two thousand") << 2000LL << "двух тысяч";
    QTest::newRow("eleven thousand") << 11000LL << "одиннадцати тысяч";
    QTest::newRow("a million and a half")
        << 1500000LL << "одного миллиона пятисот тысяч";
    QTest::newRow("fifteen digits") << 100000000000000LL << "ста триллионов";
    QTest::newRow("negative") << -4LL << "минус четырёх";
    QTest::newRow("past the trillions kept")
        << std::numeric_limits<qlonglong>::min() << "-9223372036854775808";
}

void NumberWordsTest::speaksWholesInTheGenitive()
{
    QFETCH(qlonglong, value);
    QFETCH(QString, spoken);
    QCOMPARE(QString::fromStdString(NumberWords::genitive(value)), spoken);
}

QTEST_APPLESS_MAIN(NumberWordsTest)
#include "numberwords_test.moc"
