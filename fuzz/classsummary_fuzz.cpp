// Properties of reading a student's saved results, checked on every input:
// what is read is a student's file, written again it reads back the same, and
// the summary and its texts are made from it. Any violation aborts, which
// libFuzzer reports.
#include "classsummary.h"
#include "numbertext.h"
#include "require.h"

#include <cmath>
#include <string>
#include <string_view>

using namespace photometer;

namespace {

// The results saved again as the program saves them.
std::string written(const ClassSummary::StudentResults& results)
{
    std::vector<JournalTable::HeadingLine> heading{
        {std::string(Lesson::Heading::STUDENT), results.student.name},
        {std::string(Lesson::Heading::CLASS), results.student.className},
        {std::string(Lesson::Heading::LESSON), results.student.lessonCode},
        {std::string(Lesson::Heading::VARIANT), results.variant}};
    if (results.controlReading)
        heading.emplace_back(Lesson::Heading::CONTROL_READING,
                             NumberText::formatInteger(*results.controlReading));
    if (!results.controlVerdictText.empty()) {
        heading.emplace_back(Lesson::Heading::CONTROL_ANSWER, results.controlAnswerText);
        heading.emplace_back(Lesson::Heading::CONTROL_VERDICT, results.controlVerdictText);
    }
    return JournalTable::csvText(results.entries, results.decimalSeparator, heading);
}

bool sameNumber(const std::string& a, const std::string& b, char separator)
{
    const auto x = NumberText::parseDecimal(a, separator);
    const auto y = NumberText::parseDecimal(b, separator);
    return x ? y && (*x == *y || (std::isnan(*x) && std::isnan(*y))) : !y && a == b;
}

// The lesson word the corpus's variants are made with.
constexpr std::string_view WORD = "марганцовка";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ClassSummary::ReadOutcome outcome = ClassSummary::readResults(bytes, WORD);
    require(outcome.results.has_value() == outcome.error.empty(), "an error exactly on refusal",
            bytes);
    require(!outcome.wrongVariant || !outcome.results, "a variant refused, yet read", bytes);
    if (!outcome.results)
        return 0;
    const ClassSummary::StudentResults& results = *outcome.results;
    require(Lesson::isVariantCode(results.variant) &&
                results.variant == Lesson::variantCode(WORD, results.student),
            "read a variant not the name's", bytes);
    require(!results.student.name.empty() && !results.student.lessonCode.empty(),
            "read a file without a name or a lesson", bytes);

    const auto again = ClassSummary::readResults(written(results), WORD);
    require(again.results.has_value(), "written again, refused", bytes);
    const ClassSummary::StudentResults& back = *again.results;
    require(back.student.name == results.student.name &&
                back.student.className == results.student.className &&
                back.student.lessonCode == results.student.lessonCode &&
                back.variant == results.variant && back.controlReading == results.controlReading &&
                back.controlAnswerText == results.controlAnswerText &&
                back.controlVerdictText == results.controlVerdictText &&
                back.decimalSeparator == results.decimalSeparator,
            "the heading does not read back", bytes);
    require(back.entries.size() == results.entries.size(), "the table does not read back", bytes);
    for (std::size_t i = 0; i < back.entries.size(); ++i)
        require(back.entries[i].number == results.entries[i].number &&
                    back.entries[i].reading == results.entries[i].reading &&
                    sameNumber(back.entries[i].concentration, results.entries[i].concentration,
                               results.decimalSeparator),
                "an entry does not read back", bytes);

    const ClassSummary::Summary summary = ClassSummary::summarise(std::span(&results, 1));
    require(summary.rows.size() == 1, "one row a student", bytes);
    const ClassSummary::StudentRow& row = summary.rows.front();
    require(row.keyThousandths > 50 && row.keyThousandths < 500 && row.keyThousandths % 50 != 0,
            "a key outside the controls", bytes);
    require(row.rightByKey.has_value() == (row.controlAnswer && std::isfinite(*row.controlAnswer)),
            "an answer not checked against the key", bytes);
    require(!ClassSummary::Text::summaryRow(row, results.decimalSeparator).spoken.empty(),
            "a row said with no words", bytes);
    ClassSummary::Text::summaryCsv(summary, results.decimalSeparator);
    return 0;
}
