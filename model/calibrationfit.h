#pragma once

// The calibration graph's arithmetic: the journal's readable entries as points
// (C, D), the straight line through them by least squares with the
// uncertainties of its coefficients, the line through the origin beside it,
// and a reading D turned back into a concentration.

#include "journaltable.h"
#include "photometer.h"

#include <cstddef>
#include <optional>
#include <set>
#include <span>
#include <vector>

namespace photometer {

// A reading is a whole number: its rounding alone leaves a standard
// uncertainty of 1/sqrt(12) units (a rectangular distribution of half-width
// 0,5). The residual deviation is never taken below it.
inline constexpr double READING_RESOLUTION_DEVIATION = 0.28867513459481287;
// A point is a possible outlier only this far from the line, however close the
// others lie: more than 3 × READING_RESOLUTION_DEVIATION.
inline constexpr double OUTLIER_LEAST_DISTANCE = 2.0;
static_assert(OUTLIER_LEAST_DISTANCE > 3 * READING_RESOLUTION_DEVIATION);
// With four points the line without one rests on three, one degree of freedom:
// its spread says nothing, and an exact reading would be called an outlier.
inline constexpr std::size_t OUTLIER_LEAST_POINTS = 5;
// Below this r² the points lie loosely about the line.
inline constexpr double LOOSE_FIT = 0.99;
// The photometer's scale: D from 0 to 180.
inline constexpr double HIGHEST_READING = BASE_LEVEL - MIN_DIAPHRAGM_POSITION;

struct CalibrationPoint {
    long long number = 0; // the entry's
    double concentration = 0.0;
    double reading = 0.0;
};

enum class LeftOutReason {
    NotANumber, // the concentration text does not read as a number
    Negative,   // below 0
    TooHigh,    // LIMIT_CONCENTRATION and over: no solution the photometer measures
    NoReading,  // the reading is not a number
    ByHand,     // readable, but left out by the student
    Control,    // the lesson's control solution: the unknown, not a point of the graph
};

struct LeftOutEntry {
    long long number = 0;
    std::string concentration; // as recorded
    LeftOutReason reason = LeftOutReason::NotANumber;
};

struct CalibrationData {
    std::vector<CalibrationPoint> points;        // the ones the line is fitted to
    std::vector<CalibrationPoint> leftOutByHand; // readable, left out by the student
    std::vector<LeftOutEntry> leftOut;           // every entry not fitted, in the journal's order
};

// Reads the entries as the program reads the concentration box: comma or
// point, blanks around. A corrected entry holds 0,99 and counts as such.
// The entries numbered in byHand are left out as the student chose.
CalibrationData calibrationData(std::span<const JournalEntry> entries, char decimalSeparator,
                                const std::set<long long>& byHand = {});

enum class FitStatus {
    NoPoints,
    OneConcentration, // every point at the same C: no line
    OutOfReach,       // the numbers go beyond a double's range: no line
    LineOnly,         // two points: a line, but nothing to tell its uncertainty
    Complete,         // three points or more
};

// The line a reading is made from.
enum class CalibrationLine {
    Fitted,        // D = a + b·C
    ThroughOrigin, // D = b0·C
};

// D = intercept + slope·C by least squares, and D = proportionalSlope·C.
struct CalibrationFit {
    FitStatus status = FitStatus::NoPoints;
    std::size_t pointCount = 0;
    double slope = 0.0;
    double intercept = 0.0;
    // With three points or more:
    std::optional<double> slopeError;
    std::optional<double> interceptError;
    std::optional<double> residualDeviation; // s, on n − 2 degrees of freedom
    // s, or the reading's resolution where s is smaller: what the
    // uncertainties are computed from.
    std::optional<double> uncertaintyDeviation;
    bool deviationAtResolution = false; // the points lie on the line closer than 1 unit
    // Also needs some spread of D.
    std::optional<double> rSquared;
    // The line through the origin, the instrument's own model.
    std::optional<double> proportionalSlope;
    std::optional<double> proportionalSlopeError; // s0 / sqrt(ΣC²), s0 on n − 1
    std::optional<double> proportionalDeviation;  // s0, at least the resolution
    // D − (intercept + slope·C), point by point.
    std::vector<double> residuals;
    // Point by point: farther than 3 s (and OUTLIER_LEAST_DISTANCE) from the
    // line fitted without it; from OUTLIER_LEAST_POINTS on.
    std::vector<bool> possibleOutliers;
    // Point by point, where judged: its distance from the line fitted without
    // it, e/(1 − h), and that line's s (on n − 3, at least the resolution).
    std::vector<double> distancesWithout;
    std::vector<double> deviationsWithout;

    double meanConcentration = 0.0;
    double meanReading = 0.0;
    double concentrationSpread = 0.0;  // Sxx = Σ(C − C̄)²
    double concentrationSquares = 0.0; // ΣC²
    double lowestConcentration = 0.0;
    double highestConcentration = 0.0;
    double lowestReading = 0.0;
    double highestReading = 0.0;

    bool hasLine() const { return status == FitStatus::LineOnly || status == FitStatus::Complete; }
    // A line's D at C: what every residual, drawing, reading and sound is measured from.
    double lineAt(double concentration, CalibrationLine line = CalibrationLine::Fitted) const
    {
        return interceptOf(line) + slopeOf(line) * concentration;
    }
    double slopeOf(CalibrationLine line) const
    {
        return line == CalibrationLine::Fitted ? slope : proportionalSlope.value_or(0.0);
    }
    double interceptOf(CalibrationLine line) const
    {
        return line == CalibrationLine::Fitted ? intercept : 0.0;
    }
};

CalibrationFit fitCalibration(std::span<const CalibrationPoint> points);

struct ConcentrationReading {
    double concentration = 0.0;
    // s_C0 = s/|b|·sqrt(1 + 1/n + (D0 − D̄)²/(b²·Sxx)), or through the origin
    // s0/|b0|·sqrt(1 + C0²/ΣC²); with three points or more.
    std::optional<double> uncertainty;
    bool outsideMeasuredRange = false; // D0 beyond the lowest or highest D measured
};

// C0 = (D0 − a)/b, or D0/b0; none without a line, or for a level line.
std::optional<ConcentrationReading>
readConcentration(const CalibrationFit& fit, double reading,
                  CalibrationLine line = CalibrationLine::Fitted);

// The standard uncertainty of C0 read at D0 from a line whose deviation is s.
double readingUncertainty(const CalibrationFit& fit, double reading, double concentration,
                          CalibrationLine line, double s);

} // namespace photometer
