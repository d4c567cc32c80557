#include "journaltable.h"

#include <QTest>

#include <vector>

using namespace photometer;

class JournalTableTest : public QObject {
    Q_OBJECT
private slots:
    void entryLineHasItsFixedForm();
    void tablesForClipboardAndCsv_data();
    void tablesForClipboardAndCsv();
    void headingLinesComeBeforeTheTable_data();
    void headingLinesComeBeforeTheTable();
    void longTextsPassWhole();
};

namespace {

const QString clipboardHeader = QStringLiteral("№\tC, моль/л\tD, усл. ед.\n");
const QString commaCsvHeader = QStringLiteral("№;C, моль/л;D, усл. ед.\r\n");
const QString pointCsvHeader = QStringLiteral("№,\"C, моль/л\",\"D, усл. ед.\"\r\n");

std::vector<JournalEntry> oneEntry(const QString& concentration)
{
    return {{1, concentration.toStdString(), "90"}};
}

} // namespace

void JournalTableTest::entryLineHasItsFixedForm()
{
    QCOMPARE(QString::fromStdString(entryText({1, "0,5", "90"})),
             QStringLiteral("No1   C=0,5  D=90"));
    QCOMPARE(QString::fromStdString(entryText({12, "", "0"})), QStringLiteral("No12   C=  D=0"));
}

void JournalTableTest::tablesForClipboardAndCsv_data()
{
    QTest::addColumn<QString>("concentration");
    QTest::addColumn<char>("separator");
    QTest::addColumn<QString>("clipboardField"); // as the clipboard writes the C text
    QTest::addColumn<QString>("csvField");       // as the CSV file writes it

    QTest::newRow("ordinary, comma") << "0,5" << ',' << "0,5"
                                     << "0,5";
    QTest::newRow("ordinary, point") << "0.5" << '.' << "0.5"
                                     << "0.5";
    QTest::newRow("comma under a point locale") << "1,5" << '.' << "1,5"
                                                << "\"1,5\"";
    QTest::newRow("field separator") << "0;5" << ',' << "0;5"
                                     << "\"0;5\"";
    QTest::newRow("double quote") << "a\"b" << ',' << "\"a\"\"b\""
                                  << "\"a\"\"b\"";
    QTest::newRow("line break") << "a\nb" << ',' << "\"a\nb\""
                                << "\"a\nb\"";
    QTest::newRow("carriage return inside") << "a\rb" << ',' << "\"a\rb\""
                                            << "\"a\rb\"";
    QTest::newRow("tab inside") << "a\tb" << ',' << "\"a\tb\""
                                << "a\tb";
    QTest::newRow("formula") << "=1+1" << ',' << "'=1+1"
                             << "'=1+1";
    QTest::newRow("formula with separator") << "=A1;B1" << ',' << "'=A1;B1"
                                            << "\"'=A1;B1\"";
    QTest::newRow("at sign") << "@SUM(A1)" << ',' << "'@SUM(A1)"
                             << "'@SUM(A1)";
    QTest::newRow("minus, not a number") << "-abc" << ',' << "'-abc"
                                         << "'-abc";
    QTest::newRow("plus, not a number") << "+A1" << '.' << "'+A1"
                                        << "'+A1";
    QTest::newRow("negative number") << "-0,5" << ',' << "-0,5"
                                     << "-0,5";
    QTest::newRow("signed exponent") << "+1e-2" << '.' << "+1e-2"
                                     << "+1e-2";
    QTest::newRow("leading tab before a number") << "\t5" << ',' << "5"
                                                 << "5";
    QTest::newRow("leading tab before text") << "\tabc" << ',' << "\"'\tabc\""
                                             << "'\tabc";
    QTest::newRow("leading line break") << "\n5" << ',' << "\"'\n5\""
                                        << "\"'\n5\"";
    QTest::newRow("formula after blanks") << " =1+1" << ',' << "' =1+1"
                                          << "' =1+1";
    QTest::newRow("minus text after blanks") << "  -abc" << '.' << "'  -abc"
                                             << "'  -abc";
    QTest::newRow("minus, separator first") << "-,5" << ',' << "'-,5"
                                            << "'-,5";
    QTest::newRow("point under a comma locale") << "0.4" << ',' << "0,4"
                                                << "0,4";
    QTest::newRow("blanks round a number") << " 0,40 " << ',' << "0,40"
                                           << "0,40";
    QTest::newRow("point and exponent under a comma locale") << "-1.5E-1" << ',' << "-1,5E-1"
                                                             << "-1,5E-1";
    QTest::newRow("blanks round a number, point locale") << "\t0.25 " << '.' << "0.25"
                                                         << "0.25";
    QTest::newRow("leading carriage return") << "\r5" << ',' << "\"'\r5\""
                                             << "\"'\r5\"";
    QTest::newRow("letters outside ASCII") << "ноль целых" << ',' << "ноль целых"
                                           << "ноль целых";
    QTest::newRow("empty") << "" << ',' << ""
                           << "";
}

void JournalTableTest::tablesForClipboardAndCsv()
{
    QFETCH(QString, concentration);
    QFETCH(char, separator);
    QFETCH(QString, clipboardField);
    QFETCH(QString, csvField);

    const std::vector<JournalEntry> entries = oneEntry(concentration);
    QCOMPARE(QString::fromStdString(JournalTable::clipboardText(entries, separator)),
             clipboardHeader + QStringLiteral("1\t%1\t90\n").arg(clipboardField));

    const std::string csv = JournalTable::csvText(entries, separator);
    QVERIFY(csv.starts_with("\xEF\xBB\xBF"));
    const QString fieldSeparator = separator == ',' ? QStringLiteral(";") : QStringLiteral(",");
    QCOMPARE(QString::fromStdString(csv.substr(3)),
             (separator == ',' ? commaCsvHeader : pointCsvHeader) + QStringLiteral("1") +
                 fieldSeparator + csvField + fieldSeparator + QStringLiteral("90\r\n"));
}

void JournalTableTest::longTextsPassWhole()
{
    const std::string typed(30000, '7');
    std::vector<JournalEntry> entries;
    for (long long number = 1; number <= 3; ++number)
        entries.push_back({number, typed, "180"});
    const std::string expectedLine = typed + ";180\r\n";
    const std::string csv = JournalTable::csvText(entries, ',');
    QCOMPARE(csv.size(), 3 + commaCsvHeader.toStdString().size() + 3 * (2 + expectedLine.size()));
    QVERIFY(csv.ends_with("3;" + expectedLine));

    QCOMPARE(JournalTable::clipboardText({}, ','), clipboardHeader.toStdString());
    QCOMPARE(JournalTable::csvText({}, '.'), "\xEF\xBB\xBF" + pointCsvHeader.toStdString());
}

void JournalTableTest::headingLinesComeBeforeTheTable_data()
{
    QTest::addColumn<char>("separator");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("written");

    QTest::newRow("a name") << ',' << "Иванов Иван" << "Ученик;Иванов Иван\r\n";
    QTest::newRow("the field separator quoted")
        << ',' << "9;Б" << "Ученик;\"9;Б\"\r\n";
    QTest::newRow("a formula defused") << ',' << "=1+1" << "Ученик;'=1+1\r\n";
    QTest::newRow("a point's separator") << '.' << "Иванов, Иван"
                                          << "Ученик,\"Иванов, Иван\"\r\n";
}

void JournalTableTest::headingLinesComeBeforeTheTable()
{
    QFETCH(char, separator);
    QFETCH(QString, value);
    QFETCH(QString, written);

    const std::vector<JournalTable::HeadingLine> heading{{"Ученик", value.toStdString()}};
    const std::vector<JournalEntry> entries{{1, "2", "90"}};
    const QString fieldSeparator = separator == ',' ? QStringLiteral(";") : QStringLiteral(",");
    const std::string csv = JournalTable::csvText(entries, separator, heading);
    QVERIFY(csv.starts_with("\xEF\xBB\xBF"));
    QCOMPARE(QString::fromStdString(csv.substr(3)), written + QStringLiteral("\r\n") +
                      (separator == ',' ? commaCsvHeader : pointCsvHeader) + QStringLiteral("1") +
                      fieldSeparator + QStringLiteral("2") + fieldSeparator +
                      QStringLiteral("90\r\n"));
}

QTEST_APPLESS_MAIN(JournalTableTest)
#include "journaltable_test.moc"
