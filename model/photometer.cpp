#include "photometer.h"

#include "numbertext.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace photometer {

namespace {

ConcentrationOutcome invalidConcentration(char separator)
{
    ConcentrationOutcome outcome;
    outcome.kind = ConcentrationKind::Invalid;
    outcome.replacementText = NumberText::formatDecimal(RESET_CONCENTRATION, separator);
    return outcome;
}

} // namespace

GreyTint greyTint(int level)
{
    const auto component = static_cast<std::uint8_t>(std::clamp(level, 0, 255));
    return {component, component, component};
}

double sampleLevel(double concentration)
{
    // Halves go to the even neighbour (237.5 -> 238, 192.5 -> 192): the default
    // rounding mode.
    return std::nearbyint(BASE_LEVEL - concentration * UNITS_PER_MOLAR);
}

ConcentrationOutcome acceptConcentration(std::string_view text, char separator)
{
    ConcentrationOutcome outcome;
    std::optional<double> concentration = NumberText::parseDecimal(text, separator);
    if (!concentration)
        return invalidConcentration(separator);

    if (*concentration >= LIMIT_CONCENTRATION) {
        outcome.kind = ConcentrationKind::Corrected;
        outcome.beep = true;
        outcome.replacementText = NumberText::formatDecimal(CLAMP_CONCENTRATION, separator);
        // The sample shows what the box now says, read back as the student would.
        concentration = NumberText::parseDecimal(outcome.replacementText, separator);
        if (!concentration)
            return invalidConcentration(separator);
    } else {
        outcome.kind = ConcentrationKind::Accepted;
    }

    const double level = sampleLevel(*concentration);
    if (!std::isfinite(level) || level < std::numeric_limits<std::int16_t>::min() ||
        level > std::numeric_limits<std::int16_t>::max())
        return invalidConcentration(separator);

    outcome.sampleTint = greyTint(static_cast<int>(level));
    return outcome;
}

DiaphragmOutcome diaphragmReading(int position)
{
    const int reading = BASE_LEVEL - position;
    return {NumberText::formatInteger(reading), greyTint(position), reading};
}

} // namespace photometer
