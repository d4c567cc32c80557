#include "lesson.h"

#include "photometer.h"

#include <QTest>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace photometer;

namespace {
const std::string WORD = "марганцовка";
}

class LessonTest : public QObject {
    Q_OBJECT
private slots:
    void normalisesHowANameIsTyped_data();
    void normalisesHowANameIsTyped();
    void variantIsTheSameForTheSameStudent();
    void variantTakesTheLessonWord_data();
    void variantTakesTheLessonWord();
    void lessonWordIsLongEnough_data();
    void lessonWordIsLongEnough();
    void madeWordIsPronounceable();
    void madeWordsSpread();
    void variantsOfAClassDiffer();
    void checkDigitCatchesSlips();
    void controlLiesAmongTheGraphsSolutions();
    void perfectReadingMatchesTheEyepiece_data();
    void perfectReadingMatchesTheEyepiece();
};

void LessonTest::normalisesHowANameIsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("normal");

    QTest::newRow("blanks") << "  Иванов   Иван \t" << "иванов иван";
    QTest::newRow("capitals, Cyrillic and Latin") << "ИВАНОВ Ivqn" << "иванов ivqn";
    // A code or a name typed in the other keyboard layout.
    QTest::newRow("Latin look-alikes as Cyrillic") << "X-7 9B, Tom" << "х-7 9в, том";
    QTest::newRow("every look-alike") << "ABCEHKMOPTXY abcehkmoptxy"
                                      << "авсенкмортху авсенкмортху";
    QTest::newRow("yo as ye") << "Алёна ЁЛКИНА" << "алена елкина";
    QTest::newRow("the whole alphabet")
        << "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ" << "абвгдежзийклмнопрстуфхцчшщъыьэюя";
    QTest::newRow("no-break blank") << "9\u00a0Б" << "9 б";
    QTest::newRow("other letters kept") << "Ünlü ß" << "Ünlü ß";
    QTest::newRow("empty") << "   " << "";
}

void LessonTest::normalisesHowANameIsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, normal);
    QCOMPARE(QString::fromStdString(Lesson::normalised(typed.toStdString())), normal);
}

void LessonTest::variantIsTheSameForTheSameStudent()
{
    const std::string code = Lesson::variantCode(WORD, {"Х-7", "9Б", "Иванов Иван"});
    QCOMPARE(code.size(), Lesson::VARIANT_CODE_LENGTH);
    QVERIFY(code.front() != '0');
    QVERIFY(Lesson::isVariantCode(code));
    QCOMPARE(Lesson::variantCode(WORD, {" х-7", "9б ", "ИВАНОВ  ИВАН"}), code);
    // Fixed here so that a change of the derivation, which would part a
    // teacher's key from the summary made later, cannot pass unseen.
    QCOMPARE(code, "270246");
    QCOMPARE(Lesson::variantCode(WORD, {"X-7", "9Б", "Иванов Иван"}), code); // a Latin X
    QVERIFY(Lesson::variantCode(WORD, {"Х-8", "9Б", "Иванов Иван"}) != code);
    QVERIFY(Lesson::variantCode(WORD, {"Х-7", "9А", "Иванов Иван"}) != code);
    // The parts are kept apart: moving a word from one to the next is another student.
    QVERIFY(Lesson::variantCode(WORD, {"Х-7 9Б", "", "Иванов Иван"}) != code);
}

void LessonTest::variantTakesTheLessonWord_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("lesson");
    QTest::addColumn<bool>("same");
    QTest::newRow("the same word") << "марганцовка" << "Х-7" << true;
    // Typed by the teacher again for the summary, in capitals, another layout.
    QTest::newRow("normalised") << "  МАРГАНЦОВКА " << "Х-7" << true;
    QTest::newRow("Latin look-alikes") << "мaргaнцoвкa" << "Х-7" << true;
    // What a student can try: the board's code and their name, and a guess.
    QTest::newRow("another word") << "марганцовкa1" << "Х-7" << false;
    QTest::newRow("a word one letter off") << "марганцовкб" << "Х-7" << false;
    QTest::newRow("no word") << "" << "Х-7" << false;
    QTest::newRow("the word moved into the lesson code") << "" << "марганцовка Х-7" << false;
}

void LessonTest::variantTakesTheLessonWord()
{
    QFETCH(QString, word);
    QFETCH(QString, lesson);
    QFETCH(bool, same);
    const std::string key = Lesson::variantCode(WORD, {"Х-7", "9Б", "Иванов Иван"});
    const std::string tried =
        Lesson::variantCode(word.toStdString(), {lesson.toStdString(), "9Б", "Иванов Иван"});
    QVERIFY(Lesson::isVariantCode(tried));
    QCOMPARE(tried == key, same);
}

void LessonTest::lessonWordIsLongEnough_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("enough");
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blanks") << "      \t " << false;
    QTest::newRow("five letters") << "пятак" << false;
    QTest::newRow("six letters") << "пятаки" << true;
    QTest::newRow("six Latin") << "qwerty" << true;
    // Counted after the blanks at its ends are dropped and runs made one.
    QTest::newRow("five and blanks") << "  пя   так  " << true; // «пя так»
    QTest::newRow("four and blanks") << "  пя   та  " << false;
}

void LessonTest::lessonWordIsLongEnough()
{
    QFETCH(QString, word);
    QFETCH(bool, enough);
    QCOMPARE(Lesson::isLessonWord(word.toStdString()), enough);
}

namespace {

// The word's letters, each two bytes of UTF-8 (Cyrillic), or empty if one is not.
std::vector<std::string> cyrillicLetters(const std::string& word)
{
    std::vector<std::string> letters;
    for (std::size_t at = 0; at < word.size(); at += 2) {
        const auto lead = static_cast<unsigned char>(word[at]);
        if ((lead != 0xD0 && lead != 0xD1) || at + 1 >= word.size())
            return {};
        letters.push_back(word.substr(at, 2));
    }
    return letters;
}

} // namespace

void LessonTest::madeWordIsPronounceable()
{
    // The letters one could misread or mistype, and every capital.
    const QString unwanted = QStringLiteral("ёйъьыщэАБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ");
    for (std::uint64_t seed : {0ull, 1ull, 2ull, 0xffffffffffffffffull, 0x8000000000000000ull}) {
        const std::string word = Lesson::madeWord(seed);
        QCOMPARE(Lesson::madeWord(seed), word);
        const std::vector<std::string> letters = cyrillicLetters(word);
        // Five syllables: more than anyone tries, few enough to type.
        QCOMPARE(letters.size(), std::size_t(10));
        for (std::size_t at = 0; at < letters.size(); ++at) {
            const std::string_view alphabet =
                at % 2 == 0 ? Lesson::MADE_WORD_CONSONANTS : Lesson::MADE_WORD_VOWELS;
            QVERIFY2(alphabet.find(letters[at]) != std::string_view::npos, word.c_str());
            QVERIFY(!unwanted.contains(QString::fromStdString(letters[at])));
        }
        QVERIFY(Lesson::isLessonWord(word));
        QCOMPARE(Lesson::normalised(word), word);
    }
    for (const std::string_view alphabet : {Lesson::MADE_WORD_CONSONANTS, Lesson::MADE_WORD_VOWELS})
        for (const QChar letter : QString::fromUtf8(alphabet.data(), qsizetype(alphabet.size())))
            QVERIFY(!unwanted.contains(letter));
    // Well above 10^9 words, with a teacher's guess as likely as any other.
    const double words = std::pow(
        double(Lesson::MADE_WORD_CONSONANTS.size() / 2 * Lesson::MADE_WORD_VOWELS.size() / 2),
        double(Lesson::MADE_WORD_SYLLABLES));
    QVERIFY(words > 4e10);
}

void LessonTest::madeWordsSpread()
{
    // Every letter of its alphabet at every place, about as often as any
    // other, and no word made twice.
    constexpr int seeds = 20000;
    std::set<std::string> words;
    std::vector<std::map<std::string, int>> counts(2 * Lesson::MADE_WORD_SYLLABLES);
    for (int seed = 0; seed < seeds; ++seed) {
        const std::string word = Lesson::madeWord(static_cast<std::uint64_t>(seed));
        words.insert(word);
        const std::vector<std::string> letters = cyrillicLetters(word);
        QCOMPARE(letters.size(), counts.size());
        for (std::size_t at = 0; at < letters.size(); ++at)
            ++counts[at][letters[at]];
    }
    QCOMPARE(words.size(), std::size_t(seeds));
    for (std::size_t at = 0; at < counts.size(); ++at) {
        const std::size_t letters =
            (at % 2 == 0 ? Lesson::MADE_WORD_CONSONANTS : Lesson::MADE_WORD_VOWELS).size() / 2;
        QCOMPARE(counts[at].size(), letters);
        const double expected = double(seeds) / double(letters);
        for (const auto& [letter, count] : counts[at])
            QVERIFY2(std::abs(count - expected) < 0.15 * expected, letter.c_str());
    }
}

void LessonTest::variantsOfAClassDiffer()
{
    const char* surnames[] = {"Иванов", "Петров", "Сидоров", "Смирнов", "Кузнецов",
                              "Попов", "Васильев", "Соколов", "Михайлов", "Новиков"};
    const char* names[] = {"Иван", "Анна", "Олег", "Мария", "Пётр",
                           "Ольга", "Игорь", "Елена", "Денис", "Ирина"};
    const char* lessons[] = {"1", "2", "Х-7", "урок 12", "2027-01-15",
                             "A", "B", "C", "D", "E"};
    int lessonsWithFewDistinct = 0;
    std::set<std::string> everyCode;
    for (const char* lesson : lessons) {
        std::set<std::string> codes;
        for (const char* surname : surnames)
            for (const char* name : names)
                codes.insert(
                    Lesson::variantCode(WORD, {lesson, "9Б", std::string(surname) + ' ' + name}));
        everyCode.insert(codes.begin(), codes.end());
        // 100 students of one lesson: a few may share a code, never many.
        QVERIFY2(codes.size() >= 97, lesson);
        // Any 30 of them, as a class: the first 30.
        std::set<std::string> firstThirty;
        for (int i = 0; i < 30; ++i)
            firstThirty.insert(Lesson::variantCode(
                WORD, {lesson, "9Б", std::string(surnames[i / 10 * 3]) + ' ' + names[i % 10]}));
        lessonsWithFewDistinct += firstThirty.size() < 28;
    }
    QCOMPARE(lessonsWithFewDistinct, 0);
    QVERIFY(everyCode.size() >= 990);
    // Without a leading zero, which a spreadsheet would drop.
    for (const std::string& code : everyCode)
        QVERIFY2(code.front() != '0', code.c_str());
}

void LessonTest::checkDigitCatchesSlips()
{
    // Every code there is: no single wrong digit and no swap of two different
    // neighbours gives another valid code.
    for (int five = 0; five < 100000; five += 7) {
        std::string code = std::to_string(five);
        code.insert(0, 5 - code.size(), '0');
        code = Lesson::variantCode(WORD, {code, "", ""}); // any valid code will do
        QVERIFY(Lesson::isVariantCode(code));
        for (std::size_t at = 0; at < code.size(); ++at) {
            for (char digit = '0'; digit <= '9'; ++digit) {
                if (digit == code[at])
                    continue;
                std::string slip = code;
                slip[at] = digit;
                QVERIFY2(!Lesson::isVariantCode(slip), slip.c_str());
            }
            if (at + 1 < code.size() && code[at] != code[at + 1]) {
                std::string swapped = code;
                std::swap(swapped[at], swapped[at + 1]);
                QVERIFY2(!Lesson::isVariantCode(swapped), swapped.c_str());
            }
        }
    }
    QVERIFY(!Lesson::isVariantCode("12345"));
    QVERIFY(!Lesson::isVariantCode("1234567"));
    QVERIFY(!Lesson::isVariantCode("12a456"));
    QVERIFY(!Lesson::isVariantCode(""));
}

void LessonTest::controlLiesAmongTheGraphsSolutions()
{
    std::set<int> seen;
    for (int five = 0; five < 100000; ++five) {
        std::string code = std::to_string(five);
        code.insert(0, 5 - code.size(), '0');
        const int thousandths = Lesson::controlThousandths(code + '0');
        QVERIFY(thousandths > 50 && thousandths < 500);
        QVERIFY(thousandths % 50 != 0);
        QCOMPARE(Lesson::controlConcentration(code + '0'), thousandths / 1000.0);
        seen.insert(thousandths);
    }
    // Every allowed value is some variant's: 51 ... 499 without 100, 150, ... 450.
    QCOMPARE(seen.size(), std::size_t(449 - 8));
}

void LessonTest::perfectReadingMatchesTheEyepiece_data()
{
    QTest::addColumn<double>("concentration");
    QTest::addColumn<int>("reading");

    QTest::newRow("0,051") << 0.051 << 9;   // level 250,82 -> 251
    QTest::newRow("0,125") << 0.125 << 22;  // 237,5 -> 238, the even neighbour
    QTest::newRow("0,375") << 0.375 << 68;  // 192,5 -> 192
    QTest::newRow("0,499") << 0.499 << 90;  // 170,18 -> 170
}

void LessonTest::perfectReadingMatchesTheEyepiece()
{
    QFETCH(double, concentration);
    QFETCH(int, reading);
    QCOMPARE(Lesson::perfectReading(concentration), reading);
    // The diaphragm at that reading shows the sample's own tint.
    const auto sample = acceptConcentration(
        std::to_string(concentration).replace(1, 1, ","), ',').sampleTint;
    QVERIFY(sample);
    QCOMPARE(diaphragmReading(BASE_LEVEL - reading).referenceTint.red, sample->red);
}

QTEST_APPLESS_MAIN(LessonTest)
#include "lesson_test.moc"
