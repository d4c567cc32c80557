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

// A spreadsheet runs a field that starts like this as a formula; the
// concentration is whatever the student typed, so it is defused.
bool looksLikeFormula(std::string_view field, char decimalSeparator)
{
    if (field.empty())
        return false;
    const char first = field.front();
    if (first == '\t' || first == '\r')
        return true;
    if (first != '=' && first != '+' && first != '-' && first != '@')
        return false;
    return !NumberText::parseDecimal(field, decimalSeparator).has_value();
}

void appendField(std::string& out, std::string_view field, char fieldSeparator,
                 char decimalSeparator)
{
    const bool defuse = looksLikeFormula(field, decimalSeparator);
    const bool quote =
        field.find_first_of(std::string{fieldSeparator, '"', '\n', '\r'}) != std::string_view::npos;
    if (quote)
        out += '"';
    if (defuse)
        out += '\'';
    for (const char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    if (quote)
        out += '"';
}

std::string table(std::span<const JournalEntry> entries, char fieldSeparator,
                  std::string_view lineEnd, char decimalSeparator)
{
    std::string out;
    const auto appendLine = [&](std::string_view number, std::string_view concentration,
                                std::string_view reading) {
        appendField(out, number, fieldSeparator, decimalSeparator);
        out += fieldSeparator;
        appendField(out, concentration, fieldSeparator, decimalSeparator);
        out += fieldSeparator;
        appendField(out, reading, fieldSeparator, decimalSeparator);
        out += lineEnd;
    };
    appendLine(HEADER[0], HEADER[1], HEADER[2]);
    for (const JournalEntry& entry : entries)
        appendLine(NumberText::formatInteger(entry.number), entry.concentration, entry.reading);
    return out;
}

} // namespace

std::string clipboardText(std::span<const JournalEntry> entries, char decimalSeparator)
{
    return table(entries, '\t', "\n", decimalSeparator);
}

std::string csvText(std::span<const JournalEntry> entries, char decimalSeparator)
{
    const char fieldSeparator = decimalSeparator == ',' ? ';' : ',';
    return "\xEF\xBB\xBF" + table(entries, fieldSeparator, "\r\n", decimalSeparator);
}

} // namespace JournalTable

} // namespace photometer
