#include "journaltable.h"

#include "numbertext.h"

#include <array>
#include <string_view>

namespace photometer {

std::string entryText(const JournalEntry& entry)
{
    return "No" + NumberText::formatInteger(entry.number) + "   C=" + entry.concentration +
           "  D=" + entry.reading;
}

namespace JournalTable {

namespace {

// The concentration is whatever the student typed, so it is defused, unless
// it is a number.
// A concentration the program reads as a number goes out as that number in
// the regional form: "0.4" typed under a decimal comma would otherwise be text
// to a spreadsheet, and the point would fall out of the graph. Any other text
// goes out as typed, defused if need be.
std::string exportedConcentration(std::string_view typed, char decimalSeparator)
{
    if (!NumberText::parseDecimal(typed, decimalSeparator))
        return defused(typed);
    return NumberText::regionalForm(typed, decimalSeparator);
}

void appendField(std::string& out, std::string_view field, char fieldSeparator)
{
    const bool quote =
        field.find_first_of(std::string{fieldSeparator, '"', '\n', '\r'}) != std::string_view::npos;
    if (quote)
        out += '"';
    for (const char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    if (quote)
        out += '"';
}

char csvFieldSeparator(char decimalSeparator)
{
    return decimalSeparator == ',' ? ';' : ',';
}

std::string table(std::span<const JournalEntry> entries, char fieldSeparator,
                  std::string_view lineEnd, char decimalSeparator)
{
    std::string out;
    const auto appendLine = [&](std::string_view number, std::string_view concentration,
                                std::string_view reading) {
        appendField(out, number, fieldSeparator);
        out += fieldSeparator;
        appendField(out, concentration, fieldSeparator);
        out += fieldSeparator;
        appendField(out, reading, fieldSeparator);
        out += lineEnd;
    };
    appendLine(HEADER[0], HEADER[1], HEADER[2]);
    for (const JournalEntry& entry : entries)
        appendLine(NumberText::formatInteger(entry.number),
                   exportedConcentration(entry.concentration, decimalSeparator), entry.reading);
    return out;
}

} // namespace

bool looksLikeFormula(std::string_view field)
{
    const std::size_t first = field.find_first_not_of(' ');
    return first != std::string_view::npos &&
           std::string_view("=+-@\t\r\n").find(field[first]) != std::string_view::npos;
}

std::string defused(std::string_view text)
{
    return looksLikeFormula(text) ? "'" + std::string(text) : std::string(text);
}

std::string clipboardText(std::span<const JournalEntry> entries, char decimalSeparator)
{
    return table(entries, '\t', "\n", decimalSeparator);
}

std::string csvText(std::span<const JournalEntry> entries, char decimalSeparator,
                    std::span<const HeadingLine> heading)
{
    const char fieldSeparator = csvFieldSeparator(decimalSeparator);
    std::string out = "\xEF\xBB\xBF";
    for (const auto& [label, value] : heading) {
        appendField(out, label, fieldSeparator);
        out += fieldSeparator;
        // A name is typed by the student: defused as a concentration is.
        appendField(out, defused(value), fieldSeparator);
        out += "\r\n";
    }
    if (!heading.empty())
        out += "\r\n";
    return out + table(entries, fieldSeparator, "\r\n", decimalSeparator);
}

std::string csvLine(std::span<const std::string> fields, char decimalSeparator)
{
    const char fieldSeparator = csvFieldSeparator(decimalSeparator);
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += fieldSeparator;
        appendField(out, fields[i], fieldSeparator);
    }
    return out + "\r\n";
}

} // namespace JournalTable

} // namespace photometer
