#include "classsummary.h"

namespace photometer::ClassSummary {

ReadOutcome readResults(std::string_view)
{
    return {std::nullopt, "Это не файл результатов программы."};
}

Summary summarise(std::span<const StudentResults>)
{
    return {};
}

std::vector<KeyRow> keyRows(std::string_view, std::string_view, std::span<const std::string>)
{
    return {};
}

std::vector<std::string> namesOfList(std::string_view)
{
    return {};
}

namespace Text {

std::array<std::string, 5> keyCells(const KeyRow&, char)
{
    return {};
}

CalibrationText::Phrase keyRow(const KeyRow&, char)
{
    return {};
}

std::string keyCsv(std::span<const KeyRow>, const Lesson::Student&, char)
{
    return {};
}

std::array<std::string, 8> summaryCells(const StudentRow&, char)
{
    return {};
}

CalibrationText::Phrase summaryRow(const StudentRow&, char)
{
    return {};
}

std::vector<CalibrationText::Phrase> pooledLine(const Summary&, char)
{
    return {};
}

std::string summaryCsv(const Summary&, char)
{
    return {};
}

} // namespace Text

} // namespace photometer::ClassSummary
