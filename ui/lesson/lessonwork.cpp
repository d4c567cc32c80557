#include "lessonwork.h"

#include "lesson.h"
#include "numbertext.h"

#include <cmath>

namespace photometer::ui {

std::optional<int> lastControlReading(std::span<const JournalEntry> entries)
{
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (!it->control)
            continue;
        // The reading label's own text: a whole number, whatever the separator.
        if (const auto reading = NumberText::parseDecimal(it->reading, ','))
            return static_cast<int>(std::lround(*reading));
        return std::nullopt;
    }
    return std::nullopt;
}

std::vector<JournalTable::HeadingLine> lessonHeading(const StudentName& student,
                                                     std::span<const JournalEntry> entries,
                                                     const GraphWork& work)
{
    if (!student.inLesson())
        return {};
    namespace Heading = Lesson::Heading;
    const auto line = [](std::string_view label, const QString& value) {
        return JournalTable::HeadingLine{std::string(label), value.toStdString()};
    };
    std::vector<JournalTable::HeadingLine> lines{
        line(Heading::STUDENT, student.name), line(Heading::CLASS, student.group),
        line(Heading::LESSON, student.lessonCode)};
    // Typed for the control; a lesson set for the protocol alone has none.
    if (!student.variant.isEmpty())
        lines.push_back(line(Heading::VARIANT, student.variant));
    if (const auto reading = lastControlReading(entries))
        lines.push_back(line(Heading::CONTROL_READING, QString::number(*reading)));
    for (auto it = work.attempts.rbegin(); it != work.attempts.rend(); ++it) {
        if (!it->control)
            continue;
        lines.push_back(line(Heading::CONTROL_ANSWER, it->answerText));
        lines.push_back(line(Heading::CONTROL_VERDICT,
                             it->right ? QStringLiteral("Верно") : QStringLiteral("Неверно")));
        break;
    }
    return lines;
}

} // namespace photometer::ui
