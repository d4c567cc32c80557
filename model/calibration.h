#pragma once

// The calibration graph's arithmetic: the journal's readable entries as points
// (C, D), the straight line through them by least squares with the
// uncertainties of its coefficients, the line through the origin beside it,
// and a reading D turned back into a concentration. The texts the window, the
// protocol and a screen reader show of them are here too, so that all three
// say the same.

#include "journaltable.h"
#include "photometer.h"

#include <cstddef>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace photometer {

// A reading is a whole number: its rounding alone leaves a standard
// uncertainty of 1/sqrt(12) units (a rectangular distribution of half-width
// 0,5). The residual deviation is never taken below it.
inline constexpr double READING_RESOLUTION_DEVIATION = 0.28867513459481287;
// A point is a possible outlier only this far from the line, however close the others lie.
inline constexpr double OUTLIER_LEAST_DISTANCE = 2.0;
// With four points the line without one rests on three, one degree of freedom:
// its spread says nothing, and an exact reading would be called an outlier.
inline constexpr std::size_t OUTLIER_LEAST_POINTS = 5;
// How closely a concentration is read off a graph drawn by hand on millimetre
// paper: 1 mm along the C axis at the usual scale of 1 cm to 0,05 mol/L. An
// answer is never held to less, however exact the readings.
inline constexpr double GRAPH_READING_TOLERANCE = 0.005;
// A scale hint needs the right C known to a tenth: this many tolerances at least.
inline constexpr double RATIO_HINT_LEAST_TOLERANCES = 10.0;
// Below this r² the points lie loosely about the line.
inline constexpr double LOOSE_FIT = 0.99;
// An answer beyond this many mol/L is no concentration at all, however it was got.
inline constexpr double LARGEST_ANSWER = 1e5;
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
};

CalibrationFit fitCalibration(std::span<const CalibrationPoint> points);

// The line a reading is made from.
enum class CalibrationLine {
    Fitted,        // D = a + b·C
    ThroughOrigin, // D = b0·C
};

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
    double difference = 0.0; // the answer less the expected C
    bool right = false;
    AnswerHint hint = AnswerHint::None;
    long long pointNumber = 0; // for PointInstead: the measured point nearest the task's D
    CalibrationLine line = CalibrationLine::Fitted;
};

// The student's answer C for the task's D, against the line's.
std::optional<AnswerCheck> checkAnswer(const CalibrationFit& fit,
                                       std::span<const CalibrationPoint> points, double reading,
                                       double answer, CalibrationLine line);

// The figures as they are shown and spoken, in the regional number form.
namespace CalibrationText {

// A line as the screen shows it and as a screen reader says it, built from
// the same parts: the spoken one in words and whole sentences, with no sign a
// voice would read aloud (only commas and full stops).
struct Phrase {
    std::string shown;
    std::string spoken;
    bool operator==(const Phrase&) const = default;
};
// The two texts each joined.
Phrase operator+(Phrase a, const Phrase& b);
std::vector<std::string> shown(const std::vector<Phrase>& phrases);
// The spoken sentences one after another.
std::string spoken(const std::vector<Phrase>& phrases);

// "D = 180,0·C + 0,2"; empty without a line.
Phrase equation(const CalibrationFit& fit, char decimalSeparator);
// The equation, if there is a line, then the figures. leftOutByHand: how
// many readable points the student left out, which a fit of none names.
std::vector<Phrase> summary(const CalibrationFit& fit, char decimalSeparator,
                            std::size_t leftOutByHand = 0);
// "r² = 0,9998"; empty where it is not defined.
std::string rSquared(const CalibrationFit& fit, char decimalSeparator);
// The coefficients with their uncertainties, r², s, n and the line through the
// origin, one line each; or why there is no line.
std::vector<Phrase> figures(const CalibrationFit& fit, char decimalSeparator,
                            std::size_t leftOutByHand = 0);
// Warnings in words: a loose fit, a large spread, possible outliers with
// their figures.
std::vector<Phrase> warnings(const CalibrationFit& fit, std::span<const CalibrationPoint> points,
                             char decimalSeparator);
// What heads the lines of the entries left out.
inline constexpr std::string_view LEFT_OUT_HEADING = "Не учтены:";
// Why an entry is left out: "не число".
Phrase leftOutReason(LeftOutReason reason);
// "№ 3, «abc»: не число", one line an entry left out, every one.
std::vector<Phrase> leftOut(std::span<const LeftOutEntry> entries, char decimalSeparator);
// "C = 0,3056 ± 0,0030 моль/л", a line more when the reading is made from the
// line through the origin, and one when D0 is outside the measured range.
std::vector<Phrase> reading(const CalibrationFit& fit, double reading, char decimalSeparator,
                            CalibrationLine line = CalibrationLine::Fitted);
// "Верно: …" or "Неверно: …", the difference where it may be shown, and a
// hint when one fits.
std::vector<Phrase> verdict(const AnswerCheck& check, char decimalSeparator, bool withDifference);
// The tolerance in words: what it is and why.
Phrase tolerance(const AnswerCheck& check, char decimalSeparator);
// A figure's text said by a voice: "минус" for its sign, a decimal number in words.
std::string spokenNumber(const std::string& figure, char decimalSeparator);
// "условная единица" in the form a number's text asks for: 1, 5, 2,5.
std::string unitsAfter(const std::string& number);
// A difference from the line as shown: as many decimals as s allows.
std::string residual(const CalibrationFit& fit, double value, char decimalSeparator);
// The line's D at C, as shown.
std::string lineReading(const CalibrationFit& fit, double concentration, char decimalSeparator);
// A point's C as every figure is shown: no "-0", no run of digits.
std::string concentration(double value, char decimalSeparator);

} // namespace CalibrationText

} // namespace photometer
