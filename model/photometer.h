#pragma once

// The simulated visual photometer: a concentration text becomes the sample's
// grey, a diaphragm position becomes the reference grey and the reading D.
// Stateless; the main window calls it and applies what comes back.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace photometer {

inline constexpr int BASE_LEVEL = 260; // level at concentration 0, and the position reading D = 0
inline constexpr int UNITS_PER_MOLAR = 180; // levels lost per mol/L
inline constexpr double LIMIT_CONCENTRATION = 1.0;
inline constexpr double CLAMP_CONCENTRATION = 0.99;
inline constexpr double RESET_CONCENTRATION = 0.5;
// The unit of concentration as the program's texts show it and as a voice says it.
inline constexpr std::string_view MOLAR_SHOWN = "моль/л";
inline constexpr std::string_view MOLAR_SPOKEN = "моль на литр";

inline constexpr int MIN_DIAPHRAGM_POSITION = 80;
inline constexpr int MAX_DIAPHRAGM_POSITION = BASE_LEVEL;

struct GreyTint {
    std::uint8_t red = 255;
    std::uint8_t green = 255;
    std::uint8_t blue = 255;

    friend bool operator==(const GreyTint&, const GreyTint&) = default;
};

// Levels above 255 show white.
GreyTint greyTint(int level);

enum class ConcentrationKind { Accepted, Corrected, Invalid };

struct ConcentrationOutcome {
    ConcentrationKind kind = ConcentrationKind::Invalid;
    bool beep = false;
    std::string replacementText;        // empty when accepted
    std::optional<GreyTint> sampleTint; // none when invalid
};

struct DiaphragmOutcome {
    std::string readingText;
    GreyTint referenceTint;
    int reading = 0; // the reading as a number
};

// The sample's grey level, rounded, before any check of its range.
double sampleLevel(double concentration);

ConcentrationOutcome acceptConcentration(std::string_view text, char separator);
DiaphragmOutcome diaphragmReading(int position);

} // namespace photometer
