#pragma once

// The teacher's side of a lesson for a class: the key (each student's variant,
// the control's concentration and the reading a perfect match gives) and the
// class summary read back from the students' saved results, with the texts the
// window shows, prints and says of them, so that all of these say the same.

#include "calibrationtext.h"
#include "journaltable.h"
#include "lesson.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace photometer::ClassSummary {

// One student's saved results file, as read.
struct StudentResults {
    Lesson::Student student;
    std::string variant;
    std::optional<int> controlReading;   // the control's D, where one was recorded
    std::string controlAnswerText;       // the answer as typed; empty without one
    std::optional<double> controlAnswer; // that answer, where it reads as a number
    std::string controlVerdictText; // «Верно» or «Неверно» as saved; empty without one
    std::vector<JournalEntry> entries; // the table, the control's rows included
    char decimalSeparator = ',';       // the file's: ',' where fields are split by ';'
};

struct ReadOutcome {
    std::optional<StudentResults> results;
    std::string error; // a Russian sentence without the file's name; empty on success
    // Refused only as its variant is not the name's with the lesson word: a
    // code made up, or the word given mistyped.
    bool wrongVariant = false;
};

// A file the program saved with a lesson's heading: UTF-8 with or without its
// byte-order mark, CRLF, LF or CR, ';' or ',' between fields (told by the table's
// header line), RFC 4180 quotes; the leading apostrophe the program puts
// before a value that looks like a formula is dropped. Anything else is
// refused as a whole: not UTF-8, no table header, no heading, a heading line
// missing (the class may be blank, the name, lesson and variant may not) or
// unknown or twice, a variant that is no code or not the name's with the
// lesson word (the teacher's, which no file holds), a table row
// cut short or edited (not three fields, an entry or a D that is not a whole
// number of the scale), a control's reading no control row of the table has,
// an answer without its verdict. Linear in the input's size.
ReadOutcome readResults(std::string_view bytes, std::string_view lessonWord);

// The tolerance the key prints for every student, the least the program allows
// an answer, and the one the summary judges the answer against the key with:
// the student's own line may widen theirs (twice its reading's uncertainty),
// which by the key would pass the answers of sloppy readings.
inline constexpr double KEY_TOLERANCE = GRAPH_READING_TOLERANCE;

// Whether a student's points lie near the class's line.
enum class ClassLineFit {
    NotJudged, // no points, or the pooled line has no uncertainty
    Near,
    Off,
};

// One student's row of the summary.
struct StudentRow {
    Lesson::Student student;
    std::string variant;
    CalibrationFit fit; // their own line, from their points as the program reads them
    // The key's.
    int keyThousandths = 0;
    double keyConcentration = 0.0;
    int perfectReading = 0;
    std::optional<int> controlReading;
    std::string controlAnswerText;
    std::optional<double> controlAnswer;
    std::string savedVerdictText;
    // The program's own check: the answer against the student's line for their
    // reading, as the program checked it when they answered. The file keeps
    // neither the points left out by hand nor a choice of the line through the
    // origin: this is the fitted line of every readable point, and a verdict
    // that differs from the saved one is shown beside it.
    std::optional<AnswerCheck> ownCheck;
    // The answer against the key's concentration, with the key's tolerance.
    std::optional<bool> rightByKey;
    double keyTolerance = KEY_TOLERANCE;
    double keyDifference = 0.0; // the answer less the key's concentration
    // Near the class's line when the mean of the student's residuals from the
    // pooled line is within 3·s/√n of it (s the pooled line's, at least the
    // reading's resolution; n the student's points): the standard error of a
    // mean of n readings that scatter as the class's do.
    ClassLineFit classLine = ClassLineFit::NotJudged;
    double meanClassResidual = 0.0;
    double classResidualLimit = 0.0;
    // Another row has the same variant: the same student's file opened twice,
    // as a rule. The class's line counts a student's points once, from the
    // first of their files read.
    bool repeated = false;
};

struct Summary {
    std::vector<StudentRow> rows;
    // Every student's fitted points, from the first of their files read.
    std::vector<CalibrationPoint> pooledPoints;
    CalibrationFit pooled;
    // The names of the class's list no file is of, in the list's order.
    std::vector<std::string> missing;
};

// classList: the names the teacher listed, if any; a name is matched as the
// variant is, normalised. The rows go in the list's order, the students not in
// it after them; without a list all of them by name. "By name" is by the
// normalised name's UTF-8 bytes, which is the alphabet's order for Russian
// names («ё» as «е», the case ignored); files of one name as they were read.
Summary summarise(std::span<const StudentResults> results,
                  std::span<const std::string> classList = {});

// One row of the teacher's key.
struct KeyRow {
    std::string name; // as typed, blanks at the ends dropped
    std::string variant;
    int thousandths = 0;
    double concentration = 0.0;
    int perfectReading = 0;
    double tolerance = KEY_TOLERANCE;
    bool repeated = false; // another row has the same variant (the same name, as a rule)
};

// One row per name that is not blank, in the order given.
std::vector<KeyRow> keyRows(std::string_view lessonWord, std::string_view lessonCode,
                            std::string_view className, std::span<const std::string> names);

// The names of a list, one a line (LF, CRLF or CR), blank lines left out.
std::vector<std::string> namesOfList(std::string_view text);

// The texts of the key and the summary, in the regional number form.
namespace Text {

// The heading line of the key that holds the lesson word: the key is the
// teacher's own sheet, and the summary needs the word again.
inline constexpr std::string_view LESSON_WORD = "Слово урока";

// A name in a table, marked where its row is repeated.
inline constexpr std::string_view REPEATED_MARK = " (повторяется)";

inline constexpr std::array<std::string_view, 5> KEY_HEADER{"Ученик", "Вариант", "C, моль/л", "D",
                                                            "Допуск, моль/л"};
std::array<std::string, 5> keyCells(const KeyRow& row, char decimalSeparator);
// The row as the screen shows it and as a voice says it, in words.
CalibrationText::Phrase keyRow(const KeyRow& row, char decimalSeparator);
// The key as CSV for the region's spreadsheet, as the journal's is written:
// the lesson word, the lesson code and the class above the table.
std::string keyCsv(std::span<const KeyRow> rows, std::string_view lessonWord,
                   std::string_view lessonCode, std::string_view className,
                   char decimalSeparator);

inline constexpr std::array<std::string_view, 10> SUMMARY_HEADER{
    "Ученик",   "Вариант", "Наклон",          "r²",       "Контроль, D",
    "Ответ, C", "Ключ, C", "По своей прямой", "По ключу", "У линии класса"};
// The answer as typed, in the regional number form; "—" where a figure is
// missing; the own line's verdict says so where the saved one differs (the
// student may have left points out by hand or read from the line through the
// origin, which the file does not keep).
std::array<std::string, 10> summaryCells(const StudentRow& row, char decimalSeparator);
CalibrationText::Phrase summaryRow(const StudentRow& row, char decimalSeparator);
// The lesson codes and the classes of the files, label and value, each
// value once, in the rows' order.
std::vector<std::pair<std::string_view, std::string>> summaryHeading(const Summary& summary);
// The class's pooled line: its equation and figures, as the graph window says them.
std::vector<CalibrationText::Phrase> pooledLine(const Summary& summary, char decimalSeparator);
// The students of the list who sent no file, if any.
std::optional<CalibrationText::Phrase> missingLine(const Summary& summary);
// The heading, the rows, then the pooled line's figures and the missing
// students under them.
std::string summaryCsv(const Summary& summary, char decimalSeparator);

} // namespace Text

} // namespace photometer::ClassSummary
