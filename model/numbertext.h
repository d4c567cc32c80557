#pragma once

// Numbers as the student reads and writes them: decimal text with the regional
// separator passed in by the caller, so that nothing here depends on a locale.

#include <optional>
#include <string>
#include <string_view>

namespace photometer::NumberText {

// Reads [blanks][+|-]digits[<sep>digits][(E|e)[+|-]digits][blanks].
// Where the separator is a comma a point is read in its place too; everything
// else (group separators, currency signs, a separator with digits on one side
// only, blanks inside the number) is refused, as is a magnitude that does not
// survive as a double (overflow, or underflow to zero).
std::optional<double> parseDecimal(std::string_view text, char separator);

// A text parseDecimal reads, as typed but in the regional form: blanks at its
// ends dropped, its decimal mark (a point or a comma) the separator.
std::string regionalForm(std::string_view number, char separator);

// At most 15 significant digits, no trailing zeros, no group separators,
// a leading zero before the separator for values below 1.
std::string formatDecimal(double value, char separator);

std::string formatInteger(long long value);

// value rounded to the given number of decimals (0 to 15), as a figure of a
// result is shown: "180,0", "0,0030"; never "-0,0".
std::string formatFixed(double value, int decimals, char separator);

} // namespace photometer::NumberText
