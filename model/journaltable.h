#pragma once

// The results journal as text: the line each entry shows in the list, and the
// whole journal as a table for the clipboard and for a CSV file, in the forms a
// spreadsheet reads.

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace photometer {

struct JournalEntry {
    long long number = 0;
    std::string concentration; // the box's text as it stood, whatever it holds
    std::string reading;       // the caption of the reading D
    // The reading of the lesson's control solution: known to the program, not
    // from the text, which a student may type as well.
    bool control = false;
};

// "No1   C=0,5  D=90"
std::string entryText(const JournalEntry& entry);

namespace JournalTable {

// The column headings of every table of the journal: clipboard, file, protocol.
inline constexpr std::array<std::string_view, 3> HEADER{"№", "C, моль/л", "D, усл. ед."};

// Tab-separated, a header line first, lines ending in "\n": what a spreadsheet
// takes from the clipboard. decimalSeparator tells which texts are numbers: a
// concentration that reads as one is written in the regional form, without
// blanks; any other text that a spreadsheet would run as a formula gets a
// leading apostrophe.
std::string clipboardText(std::span<const JournalEntry> entries, char decimalSeparator);

// A line above the table: a label and its value.
using HeadingLine = std::pair<std::string, std::string>;

// UTF-8 with a byte-order mark, CRLF line ends, ';' between fields where the
// decimal separator is a comma and ',' elsewhere; quoted as RFC 4180 asks.
// Heading lines, if any, come first, then an empty line, then the table.
std::string csvText(std::span<const JournalEntry> entries, char decimalSeparator,
                    std::span<const HeadingLine> heading = {});

// One line of another table in the same form: the fields quoted as RFC 4180
// asks, CRLF at its end. Typed texts are to be defused first.
std::string csvLine(std::span<const std::string> fields, char decimalSeparator);

// Whether a spreadsheet would run a field that starts so as a formula, also
// after blanks, which an import may trim: such a typed text is written with a
// leading apostrophe.
bool looksLikeFormula(std::string_view field);
// Such a text with its leading apostrophe; any other as it is.
std::string defused(std::string_view text);

} // namespace JournalTable

} // namespace photometer
