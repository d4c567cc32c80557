#pragma once

// A student's answer read off the paper graph, checked against the line's C
// within a tolerance, and what it most likely went wrong by.

#include "calibrationfit.h"

#include <span>

namespace photometer {

// How closely a concentration is read off a graph drawn by hand on millimetre
// paper: 1 mm along the C axis at the usual scale of 1 cm to 0,05 mol/L. An
// answer is never held to less, however exact the readings.
inline constexpr double GRAPH_READING_TOLERANCE = 0.005;
// A scale hint needs the right C known to a tenth: this many tolerances at least.
inline constexpr double RATIO_HINT_LEAST_TOLERANCES = 10.0;
// An answer beyond this many mol/L is no concentration at all, however it was got.
inline constexpr double LARGEST_ANSWER = 1e5;

// What a student's answer read off the paper graph most likely went wrong by.
enum class AnswerHint {
    None,
    ReadingItself, // D written as the answer
    Multiplied,    // D multiplied by the slope instead of divided
    PowerOfTen,    // the decimal comma or the unit off
    PointInstead,  // a measured point's C, not the line's
    OtherLine,     // read from the other line
};

struct AnswerCheck {
    ConcentrationReading expected;
    // Twice the uncertainty (the resolution's without one), or
    // GRAPH_READING_TOLERANCE where that is more.
    double tolerance = 0.0;
    double twiceUncertainty = 0.0;
    bool toleranceOfTheGraph = false; // GRAPH_READING_TOLERANCE is the larger
    double difference = 0.0;          // the answer less the expected C
    bool right = false;
    AnswerHint hint = AnswerHint::None;
    long long pointNumber = 0; // for PointInstead: the measured point nearest the task's D
    CalibrationLine line = CalibrationLine::Fitted;
};

// The student's answer C for the task's D, against the line's.
std::optional<AnswerCheck> checkAnswer(const CalibrationFit& fit,
                                       std::span<const CalibrationPoint> points, double reading,
                                       double answer, CalibrationLine line);

} // namespace photometer
