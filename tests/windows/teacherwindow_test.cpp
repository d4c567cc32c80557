// The teacher's window: the names as the teacher gives them, the key it makes
// against the lesson's own rules, the key printed and saved, the class
// summary read from the students' files, and the window by keyboard and by ear.
#include "journaltable.h"
#include "lesson.h"
#include "numberwords.h"
#include "popplertools.h"
#include "teacherpages.h"
#include "teacherwindow.h"
#include "windowfixture.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace photometer;
using photometer::ui::PlatformServices;
using photometer::ui::TeacherWindow;

Q_DECLARE_METATYPE(photometer::ui::PlatformServices::SaveKind)

namespace {

// The teacher's lesson word, kept off the board.
const QString WORD = QStringLiteral("марганцовка");

const QStringList threeNames{QStringLiteral("Иванов Иван"), QStringLiteral("Петрова Анна"),
                             QStringLiteral("Сидоров Пётр")};

QString withComma(double value, int decimals)
{
    return QString::number(value, 'f', decimals).replace(QLatin1Char('.'), QLatin1Char(','));
}

// The key's row of a name, from the lesson's rules: variant, concentration, D.
QStringList keyOf(const QString& lesson, const QString& className, const QString& name,
                  const QString& word = WORD)
{
    const std::string variant = Lesson::variantCode(
        word.toStdString(), {lesson.toStdString(), className.toStdString(), name.toStdString()});
    const int thousandths = Lesson::controlThousandths(variant);
    return {name, QString::fromStdString(variant), withComma(thousandths / 1000.0, 3),
            QString::number(Lesson::perfectReading(thousandths / 1000.0))};
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A student's measurements: five solutions, each D on the line of slope and
// offset given, nudged by ±1 as a student's eye would.
struct Measured {
    QString name;
    double slope = 180.0;
    int offset = 0;
    bool answersRight = true;

    std::vector<double> readings() const
    {
        static const int nudges[] = {1, -1, 0, 1, -1};
        std::vector<double> d;
        for (int i = 0; i < 5; ++i)
            d.push_back(std::round(slope * (i + 1) / 10.0) + offset + nudges[i]);
        return d;
    }
    // Least squares, apart from the program's: slope and r².
    std::pair<double, double> fit() const
    {
        const std::vector<double> d = readings();
        double sc = 0, sd = 0, scc = 0, scd = 0, sdd = 0;
        for (int i = 0; i < 5; ++i) {
            const double c = (i + 1) / 10.0;
            sc += c;
            sd += d[static_cast<std::size_t>(i)];
            scc += c * c;
            scd += c * d[static_cast<std::size_t>(i)];
            sdd += d[static_cast<std::size_t>(i)] * d[static_cast<std::size_t>(i)];
        }
        const double n = 5;
        const double sxy = scd - sc * sd / n;
        const double sxx = scc - sc * sc / n;
        const double syy = sdd - sd * sd / n;
        return {sxy / sxx, sxy * sxy / (sxx * syy)};
    }
};

// The student's saved results as the program writes them, the control
// measured at its perfect match and answered; the variant from a card of the
// key made with word.
std::string resultsFile(const Measured& student, const QString& className, const QString& lesson,
                        const QString& word = WORD)
{
    const Lesson::Student who{lesson.toStdString(), className.toStdString(),
                              student.name.toStdString()};
    const std::string variant = Lesson::variantCode(word.toStdString(), who);
    const double control = Lesson::controlConcentration(variant);
    const int reading = Lesson::perfectReading(control);
    std::vector<JournalEntry> entries;
    const std::vector<double> d = student.readings();
    for (int i = 0; i < 5; ++i)
        entries.push_back({i + 1, "0," + std::to_string(i + 1),
                           std::to_string(static_cast<int>(d[static_cast<std::size_t>(i)]))});
    entries.push_back({6, std::string(Lesson::CONTROL_TEXT), std::to_string(reading)});
    const double answer = student.answersRight ? control : control + 0.1;
    const std::vector<JournalTable::HeadingLine> heading{
        {std::string(Lesson::Heading::STUDENT), who.name},
        {std::string(Lesson::Heading::CLASS), who.className},
        {std::string(Lesson::Heading::LESSON), who.lessonCode},
        {std::string(Lesson::Heading::VARIANT), variant},
        {std::string(Lesson::Heading::CONTROL_READING), std::to_string(reading)},
        {std::string(Lesson::Heading::CONTROL_ANSWER), withComma(answer, 3).toStdString()},
        {std::string(Lesson::Heading::CONTROL_VERDICT), student.answersRight ? "Верно" : "Неверно"},
    };
    return JournalTable::csvText(entries, ',', heading);
}

const std::vector<Measured> fourStudents{
    {QStringLiteral("Иванов Иван"), 180.0, 0, true},
    {QStringLiteral("Петрова Анна"), 176.0, 0, false},
    {QStringLiteral("Сидоров Пётр"), 183.0, 0, true},
    // Off the class's line: a cuvette left unwiped.
    {QStringLiteral("Кузнецова Мария"), 180.0, 20, true},
};

// Types text, Cyrillic included, as the keyboard would (QTest's own takes Latin only).
void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

// Replaces the box's text by typing.
void typeInto(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    typeText(box, text);
}

QStringList rowOf(const QTableView& table, int row)
{
    QStringList cells;
    for (int column = 0; column < table.model()->columnCount(); ++column)
        cells << table.model()->index(row, column).data().toString();
    return cells;
}

} // namespace

class TeacherWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void namesAreTaken_data();
    void namesAreTaken();
    void keyNeedsLessonAndNames_data();
    void keyNeedsLessonAndNames();
    void lessonWordIsNotShown();
    void wordIsMadeForTheTeacher();
    void enterMakesTheKey_data();
    void enterMakesTheKey();
    void dialogsSayWhatIsPrintedOrSaved();
    void desktopSaveDialogTitles_data();
    void desktopSaveDialogTitles();
    void guessedWordGivesAnotherCode_data();
    void guessedWordGivesAnotherCode();
    void keyRowsFollowTheLesson();
    void keySavedAsCsv();
    void keyPrintedAsPdf();
    void pdfNotWrittenSaysWhy();
    void thirtyStudentsOnOnePage();
    void pagesKeepTheirWordsApart_data();
    void pagesKeepTheirWordsApart();
    void summaryOfTheClass_data();
    void summaryOfTheClass();
    void summaryNeedsTheWord_data();
    void summaryNeedsTheWord();
    void summaryNamesWhoSentNothing();
    void tabOrder();
    void eachRowSpoken();
    void shortcutOpensTheWindow();

private:
    // The key of the names, with lesson code Х-7 and class 9Б.
    void makeKey(const QStringList& names);
    // "Печать..." answered by a PDF file in the test's folder; its path.
    QString printToPdf(const QString& name);
    // fourStudents' files in the test's folder, their variants from the
    // cards of a key made with cardWord; false if one was not written.
    bool writeResults(const QString& cardWord, QStringList& paths);
    // The summary of fourStudents' files and one not a student's.
    void openSummary(bool folder);

    std::unique_ptr<FakeServices> services_;
    std::unique_ptr<TeacherWindow> window_;
    std::unique_ptr<QTemporaryDir> folder_;
};

void TeacherWindowTest::init()
{
    services_ = std::make_unique<FakeServices>();
    window_ = std::make_unique<TeacherWindow>(*services_);
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QVERIFY(uitest::activate(window_.get()));
}

void TeacherWindowTest::cleanup()
{
    window_.reset();
    services_.reset();
    folder_.reset();
}

void TeacherWindowTest::makeKey(const QStringList& names)
{
    typeInto(window_->lessonBox(), QStringLiteral("Х-7"));
    typeInto(window_->classBox(), QStringLiteral("9Б"));
    typeInto(window_->wordBox(), WORD);
    window_->namesBox()->setPlainText(names.join(QLatin1Char('\n')));
    QTest::mouseClick(window_->keyButton(), Qt::LeftButton);
}

QString TeacherWindowTest::printToPdf(const QString& name)
{
    const QString path = folder_->filePath(name);
    services_->onPrint = [path](FakePrinter& printer) {
        printer.pdfFile = path;
        return true;
    };
    QTest::mouseClick(window_->printButton(), Qt::LeftButton);
    return path;
}

void TeacherWindowTest::namesAreTaken_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QByteArray>("given");

    const QByteArray utf8 = QStringLiteral("Иванов Иван\nПетрова Анна\nСидоров Пётр\n").toUtf8();
    QTest::newRow("typed") << "typed" << utf8;
    QTest::newRow("pasted") << "pasted" << utf8;
    QTest::newRow("UTF-8 file") << "file" << utf8;
    QTest::newRow("UTF-8 file with its mark, CRLF")
        << "file"
        << QByteArray("\xEF\xBB\xBF") +
               QStringLiteral("Иванов Иван\r\nПетрова Анна\r\nСидоров Пётр").toUtf8();
    // «Иванов Иван», «Петрова Анна», «Сидоров Пётр» in Windows-1251.
    QTest::newRow("Windows-1251 file")
        << "file"
        << QByteArray("\xC8\xE2\xE0\xED\xEE\xE2 \xC8\xE2\xE0\xED\r\n"
                      "\xCF\xE5\xF2\xF0\xEE\xE2\xE0 \xC0\xED\xED\xE0\r\n"
                      "\xD1\xE8\xE4\xEE\xF0\xEE\xE2 \xCF\xB8\xF2\xF0\r\n");
    QTest::newRow("empty lines and blanks, typed")
        << "typed"
        << QStringLiteral("\n  Иванов   Иван \n\n\t\nПетрова Анна\n   \nСидоров Пётр").toUtf8();
    QTest::newRow("empty lines and blanks, file")
        << "file"
        << QStringLiteral("\r\n\r\n  Иванов Иван\r\n \r\nПетрова  Анна\r\n\r\nСидоров Пётр\r\n\r\n")
               .toUtf8();
}

void TeacherWindowTest::namesAreTaken()
{
    QFETCH(QString, how);
    QFETCH(QByteArray, given);
    typeInto(window_->lessonBox(), QStringLiteral("Х-7"));
    typeInto(window_->classBox(), QStringLiteral("9Б"));
    typeInto(window_->wordBox(), WORD);
    QPlainTextEdit* box = window_->namesBox();
    if (how == QLatin1String("typed")) {
        box->setFocus();
        for (const QString& line : QString::fromUtf8(given).split(QLatin1Char('\n'))) {
            typeText(box, line);
            QTest::keyClick(box, Qt::Key_Return);
        }
    } else if (how == QLatin1String("pasted")) {
        QApplication::clipboard()->setText(QString::fromUtf8(given));
        box->setFocus();
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    } else {
        const QString path = folder_->filePath(QStringLiteral("класс.txt"));
        QVERIFY(writeFile(path, given));
        services_->openAnswer = {path};
        QTest::mouseClick(window_->openNamesButton(), Qt::LeftButton);
        QCOMPARE(services_->openKinds, QList{PlatformServices::OpenKind::NameList});
    }
    QTest::mouseClick(window_->keyButton(), Qt::LeftButton);
    QCOMPARE(services_->events, QStringList());
    QTableView* table = window_->table();
    QCOMPARE(table->model()->rowCount(), threeNames.size());
    for (int row = 0; row < threeNames.size(); ++row)
        QCOMPARE(rowOf(*table, row).mid(0, 4),
                 keyOf(QStringLiteral("Х-7"), QStringLiteral("9Б"), threeNames[row]));
}

void TeacherWindowTest::keyNeedsLessonAndNames_data()
{
    QTest::addColumn<QString>("lesson");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("names");
    QTest::addColumn<QString>("message");
    const QString noWord = QStringLiteral(
        "Введите слово урока, не короче 6 знаков. Его не пишут на доске: по нему составлены "
        "варианты учеников, и оно же нужно для сводки класса.");
    QTest::newRow("no lesson code") << QString() << WORD << threeNames.join(QLatin1Char('\n'))
                                    << QStringLiteral("Введите код урока.");
    QTest::newRow("blanks for a lesson code")
        << QStringLiteral("   ") << WORD << threeNames.join(QLatin1Char('\n'))
        << QStringLiteral("Введите код урока.");
    QTest::newRow("no names") << QStringLiteral("Х-7") << WORD << QStringLiteral("\n  \n\n")
                              << QStringLiteral("Введите имена учеников, по одному в строке.");
    QTest::newRow("no word") << QStringLiteral("Х-7") << QString()
                             << threeNames.join(QLatin1Char('\n')) << noWord;
    QTest::newRow("a word of five letters")
        << QStringLiteral("Х-7") << QStringLiteral("пятак") << threeNames.join(QLatin1Char('\n'))
        << noWord;
    QTest::newRow("a word short but for its blanks")
        << QStringLiteral("Х-7") << QStringLiteral("  пя   так  ").left(6)
        << threeNames.join(QLatin1Char('\n')) << noWord;
}

void TeacherWindowTest::keyNeedsLessonAndNames()
{
    QFETCH(QString, lesson);
    QFETCH(QString, word);
    QFETCH(QString, names);
    QFETCH(QString, message);
    window_->lessonBox()->setText(lesson);
    window_->wordBox()->setText(word);
    window_->namesBox()->setPlainText(names);
    QTest::mouseClick(window_->keyButton(), Qt::LeftButton);
    QCOMPARE(services_->events, QStringList{QStringLiteral("message:Ошибка:") + message});
    // Heard with the figure in words.
    QCOMPARE(uitest::unsayable(services_->spokenMessages), QString());
    QCOMPARE(window_->table()->model()->rowCount(), 0);
    QVERIFY(!window_->printButton()->isEnabled());
    QVERIFY(!window_->saveButton()->isEnabled());
}

void TeacherWindowTest::lessonWordIsNotShown()
{
    // The screen may be projected to the class; a screen reader still names the box.
    QCOMPARE(window_->wordBox()->echoMode(), QLineEdit::Password);
    typeInto(window_->wordBox(), WORD);
    QVERIFY(!window_->wordBox()->displayText().contains(WORD));
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(window_->wordBox());
    QVERIFY(box && box->textInterface());
    QCOMPARE(box->text(QAccessible::Name), QStringLiteral("Слово урока"));
    QVERIFY(box->state().passwordEdit);
    QVERIFY(!box->textInterface()->text(0, -1).contains(WORD));
    QVERIFY(!box->text(QAccessible::Value).contains(WORD));
    // Reached by its mnemonic, as the other boxes.
    bool captioned = false;
    for (const QLabel* label : window_->findChildren<QLabel*>())
        captioned |= label->buddy() == window_->wordBox() &&
                     label->text() == QStringLiteral("Сл&ово урока:");
    QVERIFY(captioned);
}

void TeacherWindowTest::wordIsMadeForTheTeacher()
{
    // Each window a word of its own, from the desktop's seed: no student
    // runs through every word to find the one their card's code comes from.
    const QString made = QString::fromStdString(Lesson::madeWord(1));
    QCOMPARE(window_->wordBox()->text(), made);
    QCOMPARE(window_->wordBox()->echoMode(), QLineEdit::Password);
    {
        TeacherWindow other(*services_);
        QCOMPARE(other.wordBox()->text(), QString::fromStdString(Lesson::madeWord(2)));
    }
    photometer::ui::DesktopServices desktop;
    QVERIFY(desktop.unguessableSeed() != desktop.unguessableSeed());
    const HeardAnnouncements heard;
    // The key made with it, the word not typed: the teacher reads it under
    // the table and hears it, letter by letter too.
    typeInto(window_->lessonBox(), QStringLiteral("Х-7"));
    typeInto(window_->classBox(), QStringLiteral("9Б"));
    window_->namesBox()->setPlainText(threeNames.join(QLatin1Char('\n')));
    QTest::mouseClick(window_->keyButton(), Qt::LeftButton);
    QCOMPARE(services_->events, QStringList());
    for (int row = 0; row < threeNames.size(); ++row)
        QCOMPARE(rowOf(*window_->table(), row).mid(0, 4),
                 keyOf(QStringLiteral("Х-7"), QStringLiteral("9Б"), threeNames[row], made));
    QVERIFY(window_->footingLabel()->isVisible());
    QCOMPARE(window_->footingLabel()->text(), QStringLiteral("Слово урока: ") + made);
    const QStringList said = HeardAnnouncements::all(window_.get());
    QStringList letters;
    for (const QChar letter : made)
        letters << QString(letter);
    const QString keyMade =
        QStringLiteral("Ключ составлен, 3 ученика. Слово урока %1, по буквам %2.")
            .arg(made, letters.join(QLatin1Char(' ')));
    QVERIFY2(said.contains(keyMade), qPrintable(said.join(QLatin1Char('|'))));
    QCOMPARE(uitest::unsayable({keyMade}), QString());
    // On the printed key too, and in its CSV.
    const QString pdf = printToPdf(QStringLiteral("ключ.pdf"));
    const QString text = popplerOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    REQUIRE_POPPLER(text);
    QVERIFY2(text.contains(QStringLiteral("Слово урока: ") + made), qPrintable(text));
    const QString csvPath = folder_->filePath(QStringLiteral("ключ.csv"));
    services_->saveAnswer = csvPath;
    QTest::mouseClick(window_->saveButton(), Qt::LeftButton);
    QVERIFY(QString::fromUtf8(readFile(csvPath)).contains(made));
}

void TeacherWindowTest::enterMakesTheKey_data()
{
    QTest::addColumn<int>("box");
    QTest::newRow("lesson code") << 0;
    QTest::newRow("class") << 1;
    QTest::newRow("word") << 2;
}

void TeacherWindowTest::enterMakesTheKey()
{
    QFETCH(int, box);
    QLineEdit* const boxes[] = {window_->lessonBox(), window_->classBox(), window_->wordBox()};
    typeInto(window_->lessonBox(), QStringLiteral("Х-7"));
    typeInto(window_->classBox(), QStringLiteral("9Б"));
    typeInto(window_->wordBox(), WORD);
    // Enter in the names is a new line, not the key.
    window_->namesBox()->setFocus();
    typeText(window_->namesBox(), threeNames[0]);
    QTest::keyClick(window_->namesBox(), Qt::Key_Return);
    typeText(window_->namesBox(), threeNames[1]);
    QCOMPARE(window_->namesBox()->toPlainText(), threeNames.mid(0, 2).join(QLatin1Char('\n')));
    QCOMPARE(window_->table()->model()->rowCount(), 0);
    QTest::keyClick(boxes[box], Qt::Key_Return);
    QCOMPARE(services_->openKinds, QList<PlatformServices::OpenKind>());
    QCOMPARE(services_->events, QStringList());
    QCOMPARE(window_->table()->model()->rowCount(), 2);
    QCOMPARE(rowOf(*window_->table(), 1).mid(0, 4),
             keyOf(QStringLiteral("Х-7"), QStringLiteral("9Б"), threeNames[1]));
    // Enter on a row of the summary leaves it shown.
    openSummary(false);
    QCOMPARE(window_->shown().title, QStringLiteral("Сводка класса"));
    window_->table()->setFocus();
    QTest::keyClick(window_->table(), Qt::Key_Return);
    QCOMPARE(window_->shown().title, QStringLiteral("Сводка класса"));
    QCOMPARE(services_->openKinds, QList{PlatformServices::OpenKind::Results});
}

void TeacherWindowTest::dialogsSayWhatIsPrintedOrSaved()
{
    services_->onPrint = [](FakePrinter&) { return false; };
    makeKey(threeNames);
    QTest::mouseClick(window_->printButton(), Qt::LeftButton);
    QTest::mouseClick(window_->saveButton(), Qt::LeftButton);
    openSummary(false);
    QTest::mouseClick(window_->printButton(), Qt::LeftButton);
    QTest::mouseClick(window_->saveButton(), Qt::LeftButton);
    QCOMPARE(services_->printTitles,
             (QStringList{QStringLiteral("Печать ключа"), QStringLiteral("Печать сводки")}));
    QCOMPARE(services_->saveKinds,
             (QList{PlatformServices::SaveKind::Key, PlatformServices::SaveKind::Summary}));
}

void TeacherWindowTest::desktopSaveDialogTitles_data()
{
    QTest::addColumn<PlatformServices::SaveKind>("kind");
    QTest::addColumn<QString>("title");
    QTest::newRow("results") << PlatformServices::SaveKind::Table
                             << QStringLiteral("Сохранить результаты");
    QTest::newRow("graph") << PlatformServices::SaveKind::Picture
                           << QStringLiteral("Сохранить график");
    QTest::newRow("key") << PlatformServices::SaveKind::Key << QStringLiteral("Сохранить ключ");
    QTest::newRow("summary") << PlatformServices::SaveKind::Summary
                             << QStringLiteral("Сохранить сводку");
}

void TeacherWindowTest::desktopSaveDialogTitles()
{
    QFETCH(PlatformServices::SaveKind, kind);
    QFETCH(QString, title);
    QString shownTitle;
    QTimer teacher;
    connect(&teacher, &QTimer::timeout, this, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || dialog == window_.get() || !dialog->isVisible())
            return;
        teacher.stop();
        shownTitle = dialog->windowTitle();
        static_cast<QDialog*>(dialog)->reject();
    });
    teacher.start(10);
    photometer::ui::DesktopServices desktop;
    QCOMPARE(
        desktop.chooseSaveFile(window_.get(), folder_->filePath(QStringLiteral("ключ.csv")), kind),
        QString());
    QCOMPARE(shownTitle, title);
}

void TeacherWindowTest::guessedWordGivesAnotherCode_data()
{
    QTest::addColumn<QString>("guess");
    QTest::newRow("the lesson code") << QStringLiteral("урок Х-7");
    QTest::newRow("a common password") << QStringLiteral("123456");
    QTest::newRow("the exercise") << QStringLiteral("фотометр");
    QTest::newRow("one letter off") << QStringLiteral("марганцовкб");
}

void TeacherWindowTest::guessedWordGivesAnotherCode()
{
    // The student, in the same window on their own machine: the board's code,
    // the class and their own name, and a word guessed.
    QFETCH(QString, guess);
    makeKey(threeNames);
    const QString cardCode = rowOf(*window_->table(), 0).value(1);
    typeInto(window_->wordBox(), guess);
    window_->namesBox()->setPlainText(threeNames[0]);
    QTest::mouseClick(window_->keyButton(), Qt::LeftButton);
    QCOMPARE(services_->events, QStringList());
    QCOMPARE(window_->table()->model()->rowCount(), 1);
    const QStringList tried = rowOf(*window_->table(), 0);
    QCOMPARE(tried.value(0), threeNames[0]);
    QVERIFY(tried.value(1) != cardCode);
    QCOMPARE(tried.mid(0, 4),
             keyOf(QStringLiteral("Х-7"), QStringLiteral("9Б"), threeNames[0], guess));
}

void TeacherWindowTest::keyRowsFollowTheLesson()
{
    makeKey(threeNames);
    QTableView* table = window_->table();
    QCOMPARE(table->model()->rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        const QStringList cells = rowOf(*table, row);
        QCOMPARE(cells.mid(0, 4),
                 keyOf(QStringLiteral("Х-7"), QStringLiteral("9Б"), threeNames[row]));
        QCOMPARE(cells.value(4), withComma(GRAPH_READING_TOLERANCE, 3));
    }
    const QString wordLine = QStringLiteral("Слово урока: ") + WORD;
    QCOMPARE(window_->footingLabel()->text(), wordLine);
    // A name twice: one variant for two students, which the teacher is told.
    makeKey(threeNames + QStringList{threeNames[1]});
    QCOMPARE(rowOf(*table, 3).value(1), rowOf(*table, 1).value(1));
    QVERIFY(window_->footingLabel()->isVisible());
    QVERIFY2(window_->footingLabel()->text().contains(threeNames[1]),
             qPrintable(window_->footingLabel()->text()));
    QVERIFY2(!window_->footingLabel()->text().contains(threeNames[0]),
             qPrintable(window_->footingLabel()->text()));
    makeKey(threeNames);
    QCOMPARE(window_->footingLabel()->text(), wordLine);
    // Another lesson code, other variants.
    typeInto(window_->lessonBox(), QStringLiteral("Х-8"));
    QTest::mouseClick(window_->keyButton(), Qt::LeftButton);
    for (int row = 0; row < 3; ++row)
        QCOMPARE(rowOf(*table, row).mid(0, 4),
                 keyOf(QStringLiteral("Х-8"), QStringLiteral("9Б"), threeNames[row]));
    // Another word, other variants again.
    const QStringList before = rowOf(*table, 0);
    typeInto(window_->wordBox(), QStringLiteral("перманганат"));
    QTest::mouseClick(window_->keyButton(), Qt::LeftButton);
    QVERIFY(rowOf(*table, 0).value(1) != before.value(1));
    QCOMPARE(rowOf(*table, 0).mid(0, 4), keyOf(QStringLiteral("Х-8"), QStringLiteral("9Б"),
                                              threeNames[0], QStringLiteral("перманганат")));
}

void TeacherWindowTest::keySavedAsCsv()
{
    makeKey(threeNames);
    QVERIFY(window_->saveButton()->isEnabled());
    const QString path = folder_->filePath(QStringLiteral("ключ.csv"));
    services_->saveAnswer = path;
    QTest::mouseClick(window_->saveButton(), Qt::LeftButton);
    QCOMPARE(services_->events, QStringList());
    QCOMPARE(services_->saveKinds, QList{PlatformServices::SaveKind::Key});
    const QByteArray bytes = readFile(path);
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QString text = QString::fromUtf8(bytes.mid(3));
    QVERIFY2(text.endsWith(QStringLiteral("\r\n")), qPrintable(text));
    QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("[^\r]\n"))), qPrintable(text));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    for (const QString& name : threeNames) {
        const QStringList key = keyOf(QStringLiteral("Х-7"), QStringLiteral("9Б"), name);
        QVERIFY2(lines.contains(key.join(QLatin1Char(';')) + QLatin1Char(';') +
                                withComma(GRAPH_READING_TOLERANCE, 3)),
                 qPrintable(text));
    }
    // The teacher's own sheet, from which the summary can be made again.
    QVERIFY2(text.startsWith(QStringLiteral("Слово урока;марганцовка\r\nКод урока;Х-7\r\n"
                                            "Класс;9Б\r\n\r\n")),
             qPrintable(text));
    // Written only when asked: a cancelled dialog writes nothing.
    QVERIFY(QFile::remove(path));
    services_->saveAnswer.clear();
    QTest::mouseClick(window_->saveButton(), Qt::LeftButton);
    QVERIFY(!QFile::exists(path));
}

void TeacherWindowTest::keyPrintedAsPdf()
{
    makeKey(threeNames);
    const QString path = printToPdf(QStringLiteral("ключ.pdf"));
    QCOMPARE(services_->printDialogs, 1);
    QCOMPARE(services_->events, QStringList());
    QVERIFY(QFile::exists(path));

    const QString info = popplerOutput(QStringLiteral("pdfinfo"), {path});
    REQUIRE_POPPLER(info);
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size: +595[.\\d]* x 84[12]"))),
             qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages: +2\\n"))), qPrintable(info));
    const auto pageText = [&](int page) {
        return popplerOutput(QStringLiteral("pdftotext"),
                             {QStringLiteral("-layout"), QStringLiteral("-f"),
                              QString::number(page), QStringLiteral("-l"), QString::number(page),
                              path, QStringLiteral("-")})
            .simplified();
    };
    const QString key = pageText(1);
    QVERIFY2(key.contains(QStringLiteral("Ключ учителя")), qPrintable(key));
    QVERIFY2(key.contains(QStringLiteral("Код урока: Х-7")), qPrintable(key));
    QVERIFY2(key.contains(QStringLiteral("Слово урока: марганцовка")), qPrintable(key));
    QVERIFY2(key.contains(QStringLiteral("Класс: 9Б")), qPrintable(key));
    QVERIFY2(key.contains(QStringLiteral("Ученик Вариант C, моль/л D Допуск, моль/л")),
             qPrintable(key));
    for (const QString& name : threeNames) {
        const QStringList row = keyOf(QStringLiteral("Х-7"), QStringLiteral("9Б"), name);
        QVERIFY2(key.contains(row.join(QLatin1Char(' ')) + QLatin1Char(' ') +
                              withComma(GRAPH_READING_TOLERANCE, 3)),
                 qPrintable(row.join(QLatin1Char(' ')) + QStringLiteral("\n") + key));
    }
    // The cards: name, class, lesson code and variant, nothing of the
    // solution, and not the word, from which any name's variant follows.
    const QString cards = pageText(2);
    for (const QString& name : threeNames) {
        QVERIFY2(cards.contains(name), qPrintable(cards));
        const QStringList row = keyOf(QStringLiteral("Х-7"), QStringLiteral("9Б"), name);
        QVERIFY2(!cards.contains(row[2]), qPrintable(cards));
        QVERIFY2(cards.contains(QStringLiteral("Вариант: ") + row[1]), qPrintable(cards));
    }
    QVERIFY2(!cards.contains(WORD) && !cards.contains(QStringLiteral("Слово")), qPrintable(cards));
    QCOMPARE(cards.count(QStringLiteral("Класс: 9Б")), 3);
    QCOMPARE(cards.count(QStringLiteral("Код урока: Х-7")), 3);
}

void TeacherWindowTest::pdfNotWrittenSaysWhy()
{
    makeKey(threeNames);
    const QString path = printToPdf(QStringLiteral("нет такой папки/ключ.pdf"));
    QCOMPARE(services_->events.size(), 1);
    QVERIFY2(services_->events[0].startsWith(
                 QStringLiteral("message:Ошибка:Страницы не сохранены в файл «ключ.pdf».\n"
                                "Файл нельзя создать: папки")),
             qPrintable(services_->events[0]));
    QVERIFY(!QFile::exists(path));
}

void TeacherWindowTest::thirtyStudentsOnOnePage()
{
    QStringList names;
    for (int i = 1; i <= 30; ++i)
        names << QStringLiteral("Ученикова Анастасия Александровна %1").arg(i);
    makeKey(names);
    const QString path = printToPdf(QStringLiteral("класс.pdf"));
    QCOMPARE(services_->events, QStringList());
    const QString info = popplerOutput(QStringLiteral("pdfinfo"), {path});
    REQUIRE_POPPLER(info);
    // The key on one page, the thirty cards on the next.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages: +2\\n"))), qPrintable(info));
    const QString key =
        popplerOutput(QStringLiteral("pdftotext"),
                      {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                       QStringLiteral("1"), path, QStringLiteral("-")});
    for (const QString& name : names)
        QVERIFY2(key.contains(keyOf(QStringLiteral("Х-7"), QStringLiteral("9Б"), name)[1]),
                 qPrintable(name));
    // Each card with the whole name, which is what the student types.
    const QString cards =
        popplerOutput(QStringLiteral("pdftotext"),
                      {QStringLiteral("-layout"), QStringLiteral("-f"), QStringLiteral("2"),
                       QStringLiteral("-l"), QStringLiteral("2"), path, QStringLiteral("-")})
            .simplified();
    for (const QString& name : names)
        QVERIFY2(cards.contains(name + QLatin1Char(' ')),
                 qPrintable(name + QLatin1Char('\n') + cards));
}

void TeacherWindowTest::pagesKeepTheirWordsApart_data()
{
    QTest::addColumn<int>("names"); // 0: the summary
    QTest::addColumn<int>("pages");
    QTest::newRow("three names") << 3 << 2;
    // One key page, and a card over the thirty of the first card page.
    QTest::newRow("31 names") << 31 << 3;
    QTest::newRow("45 names") << 45 << 4;
    QTest::newRow("the summary") << 0 << 1;
}

void TeacherWindowTest::pagesKeepTheirWordsApart()
{
    QFETCH(int, names);
    QFETCH(int, pages);
    if (names == 0) {
        openSummary(false);
    } else {
        QStringList list;
        for (int i = 1; i <= names; ++i)
            list << QStringLiteral("Александрова-Константинопольская Елизавета %1").arg(i);
        makeKey(list);
    }
    const QString path = printToPdf(QStringLiteral("страницы.pdf"));
    const QString boxes = popplerOutput(QStringLiteral("pdftotext"),
                                        {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    REQUIRE_POPPLER(boxes);
    const QRegularExpression pageSize(
        QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\""));
    const QRegularExpression word(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                                                 "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)<"));
    const double margin = 15 / 25.4 * 72;
    const QStringList onPages = boxes.split(QStringLiteral("<page ")).mid(1);
    QCOMPARE(onPages.size(), pages);
    for (qsizetype page = 0; page < onPages.size(); ++page) {
        const QString& onPage = onPages[page];
        const QRegularExpressionMatch size = pageSize.match(QStringLiteral("<page ") + onPage);
        QVERIFY(size.hasMatch());
        const double width = size.captured(1).toDouble();
        const double height = size.captured(2).toDouble();
        QList<QRectF> seen;
        QStringList words;
        for (const QRegularExpressionMatch& match : word.globalMatch(onPage)) {
            words << match.captured(5);
            const QRectF box(QPointF(match.captured(1).toDouble(), match.captured(2).toDouble()),
                             QPointF(match.captured(3).toDouble(), match.captured(4).toDouble()));
            const QString where = match.captured(5) + QStringLiteral(" at ") +
                                  QString::number(box.left()) + QLatin1Char(',') +
                                  QString::number(box.top());
            // On the page inside its margins, and clear of every other word.
            QVERIFY2(box.left() >= margin - 0.5 && box.top() >= margin - 0.5 &&
                         box.right() <= width - margin + 0.5 &&
                         box.bottom() <= height - margin + 0.5,
                     qPrintable(where));
            for (const QRectF& other : seen)
                QVERIFY2(!box.adjusted(0.5, 0.5, -0.5, -0.5).intersects(other), qPrintable(where));
            seen << box;
        }
        // Numbered where there are several.
        const QString footer = QStringLiteral("Страница %1 из %2").arg(page + 1).arg(pages);
        QCOMPARE(words.join(QLatin1Char(' ')).contains(footer), pages > 1);
    }
}

void TeacherWindowTest::summaryOfTheClass_data()
{
    QTest::addColumn<bool>("folder");
    QTest::newRow("files") << false;
    QTest::newRow("folder") << true;
}

bool TeacherWindowTest::writeResults(const QString& cardWord, QStringList& paths)
{
    for (std::size_t i = 0; i < fourStudents.size(); ++i) {
        paths << folder_->filePath(QStringLiteral("ученик %1.csv").arg(i + 1));
        if (!writeFile(paths.last(),
                       QByteArray::fromStdString(resultsFile(fourStudents[i], QStringLiteral("9Б"),
                                                             QStringLiteral("Х-7"), cardWord))))
            return false;
    }
    return true;
}

void TeacherWindowTest::openSummary(bool folder)
{
    typeInto(window_->wordBox(), WORD);
    QStringList paths;
    QVERIFY(writeResults(WORD, paths));
    const QString refused = folder_->filePath(QStringLiteral("чужой файл.csv"));
    QVERIFY(writeFile(refused, "a;b;c\r\n1;2;3\r\n"));
    paths << refused;
    services_->openAnswer = folder ? QStringList{folder_->path()} : paths;
    QTest::mouseClick(folder ? window_->openFolderButton() : window_->openResultsButton(),
                      Qt::LeftButton);
}

void TeacherWindowTest::summaryOfTheClass()
{
    QFETCH(bool, folder);
    openSummary(folder);
    QCOMPARE(services_->openKinds, QList{folder ? PlatformServices::OpenKind::ResultsFolder
                                                : PlatformServices::OpenKind::Results});
    // The file refused is named; the others are summarised.
    QCOMPARE(services_->events.size(), 1);
    QVERIFY2(services_->events[0].startsWith(
                 QStringLiteral("message:Ошибка:Файл не прочитан, в сводку не вошёл:\n"
                                "«чужой файл.csv»: ")),
             qPrintable(services_->events[0]));
    // Heard with the file by its name, without the signs a voice reads out.
    QCOMPARE(uitest::unsayable(services_->spokenMessages), QString());
    QVERIFY(services_->spokenMessages.constFirst().contains(QStringLiteral("чужой файл")));
    QTableView* table = window_->table();
    QCOMPARE(table->model()->rowCount(), 4);
    // With no list, by name.
    const std::array byName{0, 3, 1, 2};
    for (int row = 0; row < 4; ++row) {
        const Measured& student = fourStudents[static_cast<std::size_t>(byName[row])];
        const QStringList cells = rowOf(*table, row);
        const QStringList key = keyOf(QStringLiteral("Х-7"), QStringLiteral("9Б"), student.name);
        QCOMPARE(cells.value(0), student.name);
        QCOMPARE(cells.value(1), key[1]);
        const auto [slope, r2] = student.fit();
        QCOMPARE(cells.value(2), withComma(slope, 1));
        QCOMPARE(cells.value(3), withComma(r2, 4));
        QCOMPARE(cells.value(6), key[2]); // the key's concentration
        QCOMPARE(cells.value(8),
                 student.answersRight ? QStringLiteral("верно") : QStringLiteral("неверно"));
        QCOMPARE(cells.value(9),
                 student.offset == 0 ? QStringLiteral("да") : QStringLiteral("нет"));
    }
    QVERIFY(window_->footingLabel()->isVisible());
    QVERIFY2(window_->footingLabel()->text().contains(QStringLiteral("Точек: 20")),
             qPrintable(window_->footingLabel()->text()));

    // Printed as the key is, without cards, and saved as CSV.
    const QString pdf = printToPdf(QStringLiteral("сводка.pdf"));
    const QString csvPath = folder_->filePath(QStringLiteral("сводка.txt"));
    services_->saveAnswer = csvPath;
    QTest::mouseClick(window_->saveButton(), Qt::LeftButton);
    QCOMPARE(services_->events.size(), 1);
    const QString csv = QString::fromUtf8(readFile(csvPath));
    QVERIFY2(readFile(csvPath).startsWith(
                 "\xEF\xBB\xBF" +
                 QStringLiteral("Код урока;Х-7\r\nКласс;9Б\r\n\r\nУченик;").toUtf8()),
             qPrintable(csv));
    for (const Measured& student : fourStudents) {
        const auto [slope, r2] = student.fit();
        QVERIFY2(csv.contains(student.name + QLatin1Char(';') +
                              keyOf(QStringLiteral("Х-7"), QStringLiteral("9Б"), student.name)[1] +
                              QLatin1Char(';') + withComma(slope, 1) + QLatin1Char(';') +
                              withComma(r2, 4)),
                 qPrintable(csv));
    }
    const QString info = popplerOutput(QStringLiteral("pdfinfo"), {pdf});
    REQUIRE_POPPLER(info);
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages: +1\\n"))), qPrintable(info));
    const QString text = popplerOutput(QStringLiteral("pdftotext"),
                                       {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                             .simplified();
    QVERIFY2(text.contains(QStringLiteral("Сводка класса")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Точек: 20")), qPrintable(text));
    for (const Measured& student : fourStudents) {
        const auto [slope, r2] = student.fit();
        QVERIFY2(text.contains(student.name + QLatin1Char(' ') +
                               keyOf(QStringLiteral("Х-7"), QStringLiteral("9Б"), student.name)[1] +
                               QLatin1Char(' ') + withComma(slope, 1) + QLatin1Char(' ') +
                               withComma(r2, 4)),
                 qPrintable(student.name + QLatin1Char('\n') + text));
    }
}

void TeacherWindowTest::summaryNeedsTheWord_data()
{
    QTest::addColumn<QString>("word");     // typed for the summary
    QTest::addColumn<QString>("cardWord"); // the cards' variants made with
    QTest::addColumn<QString>("message");
    const QString noWord = QStringLiteral("message:Ошибка:Введите слово урока");
    QTest::newRow("no word") << QString() << WORD << noWord;
    QTest::newRow("too short") << QStringLiteral("марга") << WORD << noWord;
    // Every variant refused: the word, as a rule, mistyped.
    QTest::newRow("the word mistyped")
        << QStringLiteral("марганцевка") << WORD
        << QStringLiteral("message:Ошибка:Файлы не прочитаны, в сводку не вошли:\n"
                          "«ученик 1.csv»: Вариант не соответствует имени, классу, коду урока и "
                          "слову урока.");
    // Codes from another word's key, as a student could make one: refused too.
    QTest::newRow("codes of another word")
        << WORD << QStringLiteral("перманганат")
        << QStringLiteral("message:Ошибка:Файлы не прочитаны, в сводку не вошли:\n"
                          "«ученик 1.csv»: Вариант не соответствует");
}

void TeacherWindowTest::summaryNeedsTheWord()
{
    QFETCH(QString, word);
    QFETCH(QString, cardWord);
    QFETCH(QString, message);
    QStringList paths;
    QVERIFY(writeResults(cardWord, paths));
    window_->wordBox()->setText(word);
    services_->openAnswer = paths;
    QTest::mouseClick(window_->openResultsButton(), Qt::LeftButton);
    QCOMPARE(services_->events.size(), 1);
    QVERIFY2(services_->events[0].startsWith(message), qPrintable(services_->events[0]));
    QCOMPARE(uitest::unsayable(services_->spokenMessages), QString());
    QCOMPARE(window_->table()->model()->rowCount(), 0);
    const bool asked = message.endsWith(QStringLiteral("слово урока"));
    // Asked for before any file is chosen.
    QCOMPARE(services_->openKinds.isEmpty(), asked);
    if (!asked) {
        QCOMPARE(services_->events[0].count(QStringLiteral("Вариант не соответствует")), 4);
        QVERIFY2(services_->events[0].endsWith(
                     QStringLiteral("\nНи один вариант не соответствует слову урока: возможно, "
                                    "слово введено с ошибкой.")),
                 qPrintable(services_->events[0]));
        QVERIFY2(services_->spokenMessages.constFirst().endsWith(
                     QStringLiteral("Возможно, слово введено с ошибкой.")),
                 qPrintable(services_->spokenMessages.constFirst()));
    }
}

void TeacherWindowTest::summaryNamesWhoSentNothing()
{
    // The class's list in the box: who sent no file is named under the table.
    const HeardAnnouncements heard;
    window_->namesBox()->setPlainText(threeNames.join(QLatin1Char('\n')) +
                                      QStringLiteral("\nОрлова Ольга\n  орлова   ОЛЬГА\n"));
    openSummary(false);
    QCOMPARE(window_->table()->model()->rowCount(), 4);
    const QString line = QStringLiteral("Нет файла: Орлова Ольга.");
    QVERIFY2(window_->footingLabel()->text().endsWith(line),
             qPrintable(window_->footingLabel()->text()));
    // Said with the summary.
    const QStringList said = HeardAnnouncements::all(window_.get());
    QVERIFY2(std::ranges::any_of(said, [&](const QString& text) { return text.endsWith(line); }),
             qPrintable(said.join(QLatin1Char('|'))));
    // Printed and saved.
    const QString csvPath = folder_->filePath(QStringLiteral("сводка.csv"));
    services_->saveAnswer = csvPath;
    QTest::mouseClick(window_->saveButton(), Qt::LeftButton);
    QVERIFY2(QString::fromUtf8(readFile(csvPath)).endsWith(line + QStringLiteral("\r\n")),
             qPrintable(QString::fromUtf8(readFile(csvPath))));
    const QString pdf = printToPdf(QStringLiteral("сводка.pdf"));
    const QString text = popplerOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    REQUIRE_POPPLER(text);
    QVERIFY2(text.simplified().contains(line), qPrintable(text));
    // Everyone sent a file: no such line.
    window_->namesBox()->setPlainText(threeNames.join(QLatin1Char('\n')));
    openSummary(false);
    QVERIFY2(!window_->footingLabel()->text().contains(QStringLiteral("Нет файла")),
             qPrintable(window_->footingLabel()->text()));
}

void TeacherWindowTest::tabOrder()
{
    makeKey(threeNames);
    const QList<QWidget*> expected{
        window_->lessonBox(),         window_->classBox(),         window_->wordBox(),
        window_->namesBox(),
        window_->openNamesButton(),   window_->keyButton(),        window_->table(),
        window_->openResultsButton(), window_->openFolderButton(), window_->printButton(),
        window_->saveButton(),        window_->closeButton()};
    window_->lessonBox()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), window_->lessonBox());
    for (qsizetype i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), expected[i]);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), expected[0]);
}

void TeacherWindowTest::eachRowSpoken()
{
    makeKey(threeNames);
    QTableView* table = window_->table();
    table->setFocus();
    QTRY_VERIFY(table->hasFocus());
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(table);
    QVERIFY(view && view->tableInterface());
    // The column headings as a voice says them: «C, моль/л» without its signs.
    QStringList headings;
    for (int column = 0; column < table->model()->columnCount(); ++column)
        headings << table->model()
                        ->headerData(column, Qt::Horizontal, Qt::AccessibleTextRole)
                        .toString();
    QCOMPARE(headings, (QStringList{QStringLiteral("Ученик"), QStringLiteral("Вариант"),
                                    QStringLiteral("C моль л"), QStringLiteral("D"),
                                    QStringLiteral("Допуск моль л")}));
    for (int row = 0; row < 3; ++row) {
        if (row > 0)
            QTest::keyClick(table, Qt::Key_Down);
        QCOMPARE(table->currentIndex().row(), row);
        QAccessibleInterface* cell = view->tableInterface()->cellAt(row, 0);
        QVERIFY(cell);
        const QStringList key = keyOf(QStringLiteral("Х-7"), QStringLiteral("9Б"), threeNames[row]);
        const QString said = cell->text(QAccessible::Name);
        // The name, the concentration in words, and no sign a voice spells out.
        QVERIFY2(said.startsWith(threeNames[row]), qPrintable(said));
        QVERIFY2(said.contains(
                     QString::fromStdString(NumberWords::spokenDecimal(key[2].toStdString(), ','))),
                 qPrintable(said));
        QVERIFY2(!said.contains(QRegularExpression(QStringLiteral("[:;/()«»\"%]|\\d,\\d"))),
                 qPrintable(said));
        // The row is one unit: its figures are said once, in the sentence, and
        // Right stays on it.
        for (int column = 1; column < table->model()->columnCount(); ++column) {
            const QString cellSaid =
                view->tableInterface()->cellAt(row, column)->text(QAccessible::Name);
            QVERIFY2(!cellSaid.contains(QRegularExpression(QStringLiteral("\\w"))),
                     qPrintable(cellSaid));
        }
        QTest::keyClick(table, Qt::Key_Right);
        QCOMPARE(table->currentIndex().column(), 0);
    }
}

void TeacherWindowTest::shortcutOpensTheWindow()
{
    window_.reset();
    WindowFixture fixture;
    QVERIFY(fixture.show());
    bool opened = false;
    fixture.services.onModal = [&](QDialog& dialog) {
        auto* teacher = qobject_cast<TeacherWindow*>(&dialog);
        if (!teacher || !QTest::qWaitForWindowExposed(teacher))
            return;
        opened = true;
        QCOMPARE(teacher->windowTitle(), QStringLiteral("Ключ учителя"));
        QTRY_COMPARE(QApplication::focusWidget(), teacher->lessonBox());
    };
    QTest::keyClick(&fixture.window, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(opened);
}

QTEST_MAIN(TeacherWindowTest)
#include "teacherwindow_test.moc"
