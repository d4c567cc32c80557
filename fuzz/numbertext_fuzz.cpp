// Properties of the number text and the concentration rules, checked on every
// input for both separators. Any violation aborts, which libFuzzer reports.
#include "numbertext.h"
#include "photometer.h"
#include "require.h"

#include <charconv>
#include <cmath>
#include <regex>
#include <string>
#include <string_view>

using namespace photometer;

namespace {

// The accepted grammar, written independently of the parser.
const std::regex& grammar(char separator)
{
    static const std::regex comma(R"(^[ \t]*[+-]?[0-9]+([,.][0-9]+)?([eE][+-]?[0-9]+)?[ \t]*$)");
    static const std::regex point(R"(^[ \t]*[+-]?[0-9]+(\.[0-9]+)?([eE][+-]?[0-9]+)?[ \t]*$)");
    return separator == ',' ? comma : point;
}

// The same number for from_chars: no blanks, no plus sign, a point.
std::string pointForm(std::string_view text)
{
    std::string form;
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '+')
            continue;
        form += c == ',' ? '.' : c;
    }
    return form;
}

int significantDigits(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value); // shortest
    int digits = 0;
    bool leading = true;
    for (const char* p = buffer; p < result.ptr && *p != 'e'; ++p) {
        if (*p < '0' || *p > '9')
            continue;
        if (*p != '0')
            leading = false;
        if (!leading)
            ++digits;
    }
    return digits;
}

void checkSeparator(std::string_view text, char separator)
{
    const auto parsed = NumberText::parseDecimal(text, separator);

    // Bounded: std::regex recurses per character.
    if (text.size() <= 256) {
        const std::string copy(text);
        const bool grammatical = std::regex_match(copy, grammar(separator));
        require(!parsed || grammatical, "parsed a text outside the grammar", text);
        if (grammatical) {
            const std::string form = pointForm(text);
            double expected = 0;
            const auto [end, error] =
                std::from_chars(form.data(), form.data() + form.size(), expected);
            const bool representable = error == std::errc{} && end == form.data() + form.size();
            require(parsed.has_value() == representable, "disagrees with from_chars on success",
                    text);
            if (parsed)
                require(*parsed == expected || (std::isnan(*parsed) && std::isnan(expected)),
                        "disagrees with from_chars on the value", text);
        }
    }

    if (parsed) {
        const std::string written = NumberText::formatDecimal(*parsed, separator);
        const auto back = NumberText::parseDecimal(written, separator);
        require(back.has_value(), "formatDecimal wrote an unreadable text", text);
        if (significantDigits(*parsed) <= 15)
            require(*back == *parsed, "formatDecimal does not read back", text);
        else
            require(std::fabs(*back - *parsed) <= std::fabs(*parsed) * 1e-14,
                    "formatDecimal lost more than its 15 digits", text);
    }

    const ConcentrationOutcome outcome = acceptConcentration(text, separator);
    require(outcome.beep == (outcome.kind == ConcentrationKind::Corrected),
            "beep other than on correction", text);
    require(outcome.sampleTint.has_value() == (outcome.kind != ConcentrationKind::Invalid),
            "tint present exactly when not invalid", text);
    if (outcome.sampleTint) {
        const GreyTint tint = *outcome.sampleTint;
        require(tint.red == tint.green && tint.green == tint.blue, "tint not grey", text);
        require(tint.red >= 80, "tint darker than the scale", text);
    }
    switch (outcome.kind) {
    case ConcentrationKind::Accepted:
        require(outcome.replacementText.empty(), "replacement text on acceptance", text);
        require(parsed && *parsed < LIMIT_CONCENTRATION, "accepted a concentration of 1 or more",
                text);
        // nearbyint rounds halves to even in the default rounding mode.
        require(*outcome.sampleTint == greyTint(static_cast<int>(
                                           std::nearbyint(BASE_LEVEL - *parsed * UNITS_PER_MOLAR))),
                "tint is not the rounded level", text);
        break;
    case ConcentrationKind::Corrected:
        require(outcome.replacementText ==
                    NumberText::formatDecimal(CLAMP_CONCENTRATION, separator),
                "correction text", text);
        require(parsed && *parsed >= LIMIT_CONCENTRATION, "corrected a concentration below 1",
                text);
        require(*outcome.sampleTint == greyTint(82), "corrected entry not at level 82", text);
        break;
    case ConcentrationKind::Invalid:
        require(outcome.replacementText ==
                    NumberText::formatDecimal(RESET_CONCENTRATION, separator),
                "reset text", text);
        if (parsed)
            require(std::fabs(BASE_LEVEL - *parsed * UNITS_PER_MOLAR) > 32767,
                    "refused a readable concentration whose level fits", text);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkSeparator(text, ',');
    checkSeparator(text, '.');
    return 0;
}
