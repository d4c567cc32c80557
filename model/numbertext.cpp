#include "numbertext.h"

#include <array>
#include <charconv>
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

// Length of the run of digits starting at pos.
std::size_t digitRun(std::string_view text, std::size_t pos)
{
    std::size_t end = pos;
    while (end < text.size() && isDigit(text[end]))
        ++end;
    return end - pos;
}

} // namespace

std::optional<double> parseDecimal(std::string_view text, char separator)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isBlank(text[first]))
        ++first;
    while (last > first && isBlank(text[last - 1]))
        --last;
    text = text.substr(first, last - first);

    // Validate the grammar ourselves: from_chars alone would take "inf", "nan",
    // hexadecimal forms and a dangling point, and it never takes a comma.
    std::size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    const std::size_t mantissaStart = pos;
    std::size_t run = digitRun(text, pos);
    if (run == 0)
        return std::nullopt;
    pos += run;
    std::size_t separatorPos = std::string_view::npos;
    if (pos < text.size() && (text[pos] == separator || (separator == ',' && text[pos] == '.'))) {
        separatorPos = pos;
        ++pos;
        run = digitRun(text, pos);
        if (run == 0)
            return std::nullopt;
        pos += run;
    }
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
            ++pos;
        run = digitRun(text, pos);
        if (run == 0)
            return std::nullopt;
        pos += run;
    }
    if (pos != text.size())
        return std::nullopt;

    // from_chars wants a point and no plus sign; only a separator other than
    // the point needs a copy of the text.
    std::string_view number = text.substr(mantissaStart);
    std::string copy;
    if (separatorPos != std::string_view::npos && text[separatorPos] != '.') {
        copy.assign(number);
        copy[separatorPos - mantissaStart] = '.';
        number = copy;
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc{} || end != number.data() + number.size())
        return std::nullopt;
    return negative ? -value : value;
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
