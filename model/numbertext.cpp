#include "numbertext.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <system_error>

namespace photometer::NumberText {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// number starts with a digit and writes its separator as a point.
std::optional<double> readNumber(std::string_view number)
{
    double value = 0.0;
    const char* const last = number.data() + number.size();
    const auto [end, error] = std::from_chars(number.data(), last, value);
    if (error != std::errc{} || end != last)
        return std::nullopt; // stray characters, or beyond the double range
    // from_chars also takes a point with no digit after it ("1.", "1.e5").
    const std::size_t point = number.find('.');
    if (point != std::string_view::npos &&
        (point + 1 == number.size() || !isDigit(number[point + 1])))
        return std::nullopt;
    return value;
}

// Writes text into out with its separator as a point; false if the text holds
// a point that cannot stand in for the separator.
bool toPointForm(std::string_view text, char separator, char* out)
{
    for (const char c : text) {
        // A point stands in for a comma (students type both), for nothing else.
        if (c == '.' && separator != ',')
            return false;
        *out++ = c == separator ? '.' : c;
    }
    return true;
}

// Everything else the grammar allows, through from_chars.
std::optional<double> readAnyDecimal(std::string_view text, char separator)
{
    if (separator == '.')
        return readNumber(text);
    if (text.size() <= 64) {
        char buffer[64];
        return toPointForm(text, separator, buffer) ? readNumber({buffer, text.size()})
                                                    : std::nullopt;
    }
    std::string copy(text.size(), '\0');
    return toPointForm(text, separator, copy.data()) ? readNumber(copy) : std::nullopt;
}

// Short plain decimals ("0,4", "12.75"), the usual input, read in one pass:
// an integer mantissa up to 2^53 divided by an exact power of ten up to 10^22
// is correctly rounded, the same double from_chars gives. Anything else
// (an exponent, more digits, a stray character) is left to the full reader.
std::optional<double> readShortDecimal(std::string_view text, char separator)
{
    static constexpr double powersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr std::uint64_t exactLimit = std::uint64_t{1} << 53;
    constexpr std::size_t maxDigits = 19; // the mantissa cannot overflow 64 bits

    std::uint64_t mantissa = 0;
    std::size_t pos = 0;
    std::size_t fractionDigits = 0;
    for (; pos < text.size() && isDigit(text[pos]); ++pos)
        mantissa = mantissa * 10 + static_cast<unsigned>(text[pos] - '0');
    std::size_t digits = pos;
    if (pos < text.size() && (text[pos] == separator || (separator == ',' && text[pos] == '.'))) {
        const std::size_t fractionStart = ++pos;
        for (; pos < text.size() && isDigit(text[pos]); ++pos)
            mantissa = mantissa * 10 + static_cast<unsigned>(text[pos] - '0');
        fractionDigits = pos - fractionStart;
        if (fractionDigits == 0)
            return std::nullopt;
        digits += fractionDigits;
    }
    if (pos != text.size() || digits > maxDigits || mantissa > exactLimit ||
        fractionDigits >= std::size(powersOfTen))
        return std::nullopt;
    return static_cast<double>(mantissa) / powersOfTen[fractionDigits];
}

} // namespace

std::optional<double> parseDecimal(std::string_view text, char separator)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);

    // from_chars takes no plus sign, so the sign is read here.
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Every accepted form starts with a digit. This also turns away what
    // from_chars would take beyond the grammar: "inf", "nan", ".5", a second sign.
    if (text.empty() || !isDigit(text.front()))
        return std::nullopt;

    std::optional<double> value = readShortDecimal(text, separator);
    if (!value)
        value = readAnyDecimal(text, separator);
    if (value && negative)
        *value = -*value;
    return value;
}

std::string formatDecimal(double value, char separator)
{
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::general, 15);
    std::string text(buffer.data(), result.ptr);
    for (char& c : text) {
        if (c == '.')
            c = separator;
    }
    return text;
}

std::string formatInteger(long long value)
{
    std::array<char, 24> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return {buffer.data(), result.ptr};
}

} // namespace photometer::NumberText
