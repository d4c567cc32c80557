#include "numbertext.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <system_error>

namespace photometer::NumberText {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}
std::string_view withoutEndBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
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

} // namespace

std::optional<double> parseDecimal(std::string_view text, char separator)
{
    text = withoutEndBlanks(text);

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

    std::string pointForm(text);
    for (char& c : pointForm) {
        if (c == separator)
            c = '.';
        else if (c == '.' && separator != ',')
            return std::nullopt; // a point stands in for a comma (students type both), only
    }
    std::optional<double> value = readNumber(pointForm);
    if (value && negative)
        *value = -*value;
    return value;
}

std::string regionalForm(std::string_view number, char separator)
{
    std::string text(withoutEndBlanks(number));
    std::ranges::replace_if(text, [](char c) { return c == '.' || c == ','; }, separator);
    return text;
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

std::string formatFixed(double value, int decimals, char separator)
{
    std::array<char, 400> buffer{}; // room for the widest double in fixed form
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, std::clamp(decimals, 0, 15));
    std::string text(buffer.data(), result.ptr);
    // A small negative value rounds to zero: no sign for it.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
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
