#include "answercheck.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace photometer {

std::optional<AnswerCheck> checkAnswer(const CalibrationFit& fit,
                                       std::span<const CalibrationPoint> points, double reading,
                                       double answer, CalibrationLine line)
{
    const std::optional<ConcentrationReading> expected = readConcentration(fit, reading, line);
    if (!expected || !std::isfinite(answer))
        return std::nullopt;
    AnswerCheck check;
    check.expected = *expected;
    check.line = line;
    // Two points tell no spread: the reading's resolution stands in for it.
    const double u = expected->uncertainty.value_or(readingUncertainty(
        fit, reading, expected->concentration, line, READING_RESOLUTION_DEVIATION));
    check.twiceUncertainty = 2.0 * u;
    check.toleranceOfTheGraph = !(check.twiceUncertainty > GRAPH_READING_TOLERANCE);
    check.tolerance = std::max(check.twiceUncertainty, GRAPH_READING_TOLERANCE);
    check.difference = answer - expected->concentration;
    check.right = std::abs(check.difference) <= check.tolerance;
    if (check.right)
        return check;

    const double c = expected->concentration;
    const double slope = fit.slopeOf(line);
    const auto near = [](double value, double target, double within) {
        return std::abs(value - target) <= within;
    };
    // A C near 0 is known too roughly for an answer's ratio to it to tell anything.
    const bool ratioTells = std::abs(c) >= RATIO_HINT_LEAST_TOLERANCES * check.tolerance;
    const auto nearRatio = [&](double factor) {
        const double ratio = answer / (c * factor);
        return ratio > 0.9 && ratio < 1.1;
    };
    const CalibrationLine other =
        line == CalibrationLine::Fitted ? CalibrationLine::ThroughOrigin : CalibrationLine::Fitted;
    const std::optional<ConcentrationReading> fromOther = readConcentration(fit, reading, other);
    // The measured point whose D is nearest the task's: the one a student
    // looking for a point in place of the line would take.
    const auto nearest = std::ranges::min_element(
        points, {}, [&](const CalibrationPoint& p) { return std::abs(p.reading - reading); });
    if (ratioTells && reading != 0.0 && near(answer, reading, 0.5))
        check.hint = AnswerHint::ReadingItself;
    else if (ratioTells && near(answer, reading * slope, std::abs(reading * slope) * 0.02))
        check.hint = AnswerHint::Multiplied;
    else if (ratioTells && std::ranges::any_of(std::array{10.0, 100.0, 1000.0}, [&](double f) {
                 return nearRatio(f) || nearRatio(1.0 / f);
             }))
        check.hint = AnswerHint::PowerOfTen;
    else if (nearest != points.end() && near(answer, nearest->concentration, 5e-4)) {
        check.hint = AnswerHint::PointInstead;
        check.pointNumber = nearest->number;
    } else if (fromOther && near(answer, fromOther->concentration, check.tolerance))
        check.hint = AnswerHint::OtherLine;
    return check;
}

} // namespace photometer
