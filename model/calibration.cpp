/*
 * Fits readings D against concentrations C by least squares, once with an intercept and once
 * through the origin, and turns the result into concentrations, answer checks and Russian texts.
 * Journal texts first become points or left-out entries; fitCalibration reduces the points to a
 * CalibrationFit, and the later functions work from that fit without changing it. Its status and
 * optional fields tell how far the calculation got, so a missing figure is left out of the texts
 * or replaced by a default. Functions that take points beside a fit need the same points in the
 * same order, because outlier marks are matched by index.
 */
#include "calibration.h"

#include "numbertext.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace photometer {

// Sends each entry either to points or to leftOut. The reasons are tested in a fixed order and the
// first that applies is kept: an entry excluded by hand whose concentration is unreadable is
// reported as NotANumber, not as ByHand.
CalibrationData calibrationData(std::span<const JournalEntry> entries, char decimalSeparator,
                                const std::set<long long>& byHand)
{
    CalibrationData data;
    data.points.reserve(entries.size());
    for (const JournalEntry& entry : entries) {
        const std::optional<double> concentration =
            NumberText::parseDecimal(entry.concentration, decimalSeparator);
        const std::optional<double> reading =
            NumberText::parseDecimal(entry.reading, decimalSeparator);
        std::optional<LeftOutReason> reason;
        if (!concentration)
            reason = LeftOutReason::NotANumber;
        else if (*concentration < 0.0)
            reason = LeftOutReason::Negative;
        else if (*concentration >= LIMIT_CONCENTRATION)
            reason = LeftOutReason::TooHigh;
        else if (!reading)
            reason = LeftOutReason::NoReading;
        else if (byHand.contains(entry.number)) {
            // Reached only when both numbers were read and the concentration is in range, so both
            // can be dereferenced. The entry is listed twice: here with its numbers, and below in
            // leftOut with its text and reason.
            reason = LeftOutReason::ByHand;
            data.leftOutByHand.push_back({entry.number, *concentration, *reading});
        }
        if (reason)
            data.leftOut.push_back({entry.number, entry.concentration, *reason});
        else
            data.points.push_back({entry.number, *concentration, *reading});
    }
    return data;
}

namespace {

// The first three sums are taken about the means and serve the line with an intercept. sumCD is a
// sum of raw products, because the line through the origin is not fitted about the means.
struct CentredSums {
    double sxx = 0.0;
    double sxy = 0.0;
    double syy = 0.0;
    double sumCD = 0.0;
};

// Needs at least one point, since it reads front() and divides by the count. fitCalibration
// returns before this call when there is none.
void findExtremesAndMeans(std::span<const CalibrationPoint> points, CalibrationFit& fit)
{
    double sumC = 0.0;
    double sumD = 0.0;
    // The range starts from the first point and not from zero; otherwise readings of 100 to 200
    // would be given a lowest reading of 0.
    fit.lowestConcentration = fit.highestConcentration = points.front().concentration;
    fit.lowestReading = fit.highestReading = points.front().reading;
    for (const CalibrationPoint& point : points) {
        sumC += point.concentration;
        sumD += point.reading;
        fit.lowestConcentration = std::min(fit.lowestConcentration, point.concentration);
        fit.highestConcentration = std::max(fit.highestConcentration, point.concentration);
        fit.lowestReading = std::min(fit.lowestReading, point.reading);
        fit.highestReading = std::max(fit.highestReading, point.reading);
    }
    const auto n = static_cast<double>(points.size());
    fit.meanConcentration = sumC / n;
    fit.meanReading = sumD / n;
}

// Sums about the means, in a second pass: sums of raw squares lose the digits
// that a calibration with a large offset needs.
CentredSums centredSums(std::span<const CalibrationPoint> points, CalibrationFit& fit)
{
    // Uses the means in fit, so findExtremesAndMeans has to run first.
    CentredSums sums;
    double sumCC = 0.0;
    for (const CalibrationPoint& point : points) {
        const double dc = point.concentration - fit.meanConcentration;
        const double dd = point.reading - fit.meanReading;
        sums.sxx += dc * dc;
        sums.sxy += dc * dd;
        sums.syy += dd * dd;
        // Raw squares, for the slope through the origin and its error.
        sumCC += point.concentration * point.concentration;
        sums.sumCD += point.concentration * point.reading;
    }
    fit.concentrationSpread = sums.sxx;
    fit.concentrationSquares = sumCC;
    return sums;
}

// Texts such as "1e-300" or a reading of "1e300" (not the program's, but an
// entry holds any text) take the sums beyond what a double holds.
CalibrationFit outOfReach(const CalibrationFit& fit)
{
    // Starts from a fresh fit so that no infinite or half-finished slope, mean or sum reaches a
    // caller. Only the count and the measured ranges are carried over.
    CalibrationFit none;
    none.status = FitStatus::OutOfReach;
    none.pointCount = fit.pointCount;
    none.lowestConcentration = fit.lowestConcentration;
    none.highestConcentration = fit.highestConcentration;
    none.lowestReading = fit.lowestReading;
    none.highestReading = fit.highestReading;
    return none;
}

// The residuals of both lines; their sums of squares.
std::pair<double, double> findResiduals(std::span<const CalibrationPoint> points,
                                        CalibrationFit& fit)
{
    // Residuals are stored for the line with the intercept only, in the order of the points, and
    // markOutliers reads them by index. For the line through the origin just the sum of squares is
    // kept. proportionalSlope must be set before this call.
    fit.residuals.reserve(points.size());
    double sse = 0.0;
    double proportionalSse = 0.0;
    for (const CalibrationPoint& point : points) {
        const double residual = point.reading - (fit.intercept + fit.slope * point.concentration);
        fit.residuals.push_back(residual);
        sse += residual * residual;
        const double proportionalResidual =
            point.reading - *fit.proportionalSlope * point.concentration;
        proportionalSse += proportionalResidual * proportionalResidual;
    }
    return {sse, proportionalSse};
}

// Needs at least three points: the line with an intercept uses up two degrees of freedom, so two
// points would divide by zero. The line through the origin has one parameter and divides by n − 1.
void findUncertainties(CalibrationFit& fit, const CentredSums& sums, double sse,
                       double proportionalSse)
{
    const auto n = static_cast<double>(fit.pointCount);
    // For C = 0.1, 0.2, 0.3 and D = 20, 38, 62 the residuals are 1, −2, 1, so sse is 6 and s =
    // √(6/1) ≈ 2.45.
    const double s = std::sqrt(sse / (n - 2.0));
    fit.residualDeviation = s;
    fit.deviationAtResolution = s < READING_RESOLUTION_DEVIATION;
    // Points that lie exactly on a line give s = 0, which would claim errors of zero. The errors
    // are therefore computed from no less than the resolution of a reading, while
    // residualDeviation keeps the s that was found.
    const double used = std::max(s, READING_RESOLUTION_DEVIATION);
    fit.uncertaintyDeviation = used;
    fit.slopeError = used / std::sqrt(sums.sxx);
    // The second term grows as the mean concentration lies further from zero compared with the
    // spread, because the line must then be extended further to reach the axis.
    fit.interceptError =
        used * std::sqrt(1.0 / n + fit.meanConcentration * fit.meanConcentration / sums.sxx);
    // Equal readings make syy zero and the quotient undefined, so rSquared stays empty and
    // figures() says so. The clamp takes up rounding that would put the result just below 0.
    if (sums.syy > 0.0)
        fit.rSquared = std::clamp(1.0 - sse / sums.syy, 0.0, 1.0);
    fit.proportionalDeviation =
        std::max(std::sqrt(proportionalSse / (n - 1.0)), READING_RESOLUTION_DEVIATION);
    fit.proportionalSlopeError = *fit.proportionalDeviation / std::sqrt(fit.concentrationSquares);
    // Squares of large residuals can overflow even when the slopes are finite. Such figures are
    // emptied, because the readers of the fit test only whether a figure is present.
    for (std::optional<double>* figure :
         {&fit.slopeError, &fit.interceptError, &fit.residualDeviation, &fit.uncertaintyDeviation,
          &fit.rSquared, &fit.proportionalSlopeError, &fit.proportionalDeviation}) {
        if (*figure && !std::isfinite(**figure))
            figure->reset();
    }
}

// A point's distance from the line fitted without it, e/(1 − h), against 3 s
// of that fit, s² = (SSE − e²/(1 − h))/(n − 3): one pass, however many points.
// Among exact readings a point one division off is a slip, not an outlier.
void markOutliers(std::span<const CalibrationPoint> points, CalibrationFit& fit, double sse)
{
    // The marks get the length of the points even when nothing is tested, so that index i means
    // the same point in both.
    fit.possibleOutliers.assign(points.size(), false);
    // Leaving one of three points out leaves two, which fix a line with no scatter to judge by; n
    // − 3 would be zero.
    if (points.size() < 4)
        return;
    const auto n = static_cast<double>(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double dc = points[i].concentration - fit.meanConcentration;
        // This is 1 − h. For C = 0.1, 0.2, 0.3, 0.4 the spread is 0.05, so the first point has h =
        // 0.25 + 0.0225/0.05 = 0.7 and keeps 0.3: a residual of 3 means it lies 10 from the line
        // fitted without it.
        const double kept = 1.0 - (1.0 / n + dc * dc / fit.concentrationSpread);
        // Zero arises when one point alone differs in concentration, as the last of 0.1, 0.1, 0.1,
        // 0.5. The negated comparison also skips a NaN.
        if (!(kept > 1e-12))
            continue; // the line without the point is not defined by the others
        const double e = fit.residuals[i];
        // The difference can fall slightly below zero by rounding, and its root would be NaN; the
        // inner max prevents that. The outer one keeps near-perfect neighbours from making the
        // limit vanish.
        const double without = std::max(std::sqrt(std::max(0.0, sse - e * e / kept) / (n - 3.0)),
                                        READING_RESOLUTION_DEVIATION);
        fit.possibleOutliers[i] =
            std::abs(e / kept) > std::max(3.0 * without, OUTLIER_LEAST_DISTANCE);
    }
}

} // namespace

// The status follows from the points: none leaves the default fit, one concentration allows no
// line, two points give a line without errors, and three or more give the complete set. The steps
// build on each other through fit, so their order matters.
CalibrationFit fitCalibration(std::span<const CalibrationPoint> points)
{
    CalibrationFit fit;
    fit.pointCount = points.size();
    if (points.empty())
        return fit;
    findExtremesAndMeans(points, fit);
    const CentredSums sums = centredSums(points, fit);
    // The mean of equal values may differ from them in the last digit: equal
    // concentrations are told by their range.
    if (fit.lowestConcentration == fit.highestConcentration) {
        // A single point also ends here, since its lowest and highest concentrations are the same;
        // figures() tells the two cases apart by pointCount.
        fit.status = FitStatus::OneConcentration;
        return fit;
    }
    // Concentrations that differ can still give sxx = 0 when the squares of tiny differences
    // underflow. Writing the test as !(sxx > 0) catches a NaN as well, and both are stopped before
    // the division.
    if (!(sums.sxx > 0.0) || !std::isfinite(sums.sxx) || !std::isfinite(sums.syy) ||
        !std::isfinite(sums.sxy))
        return outOfReach(fit);

    // For C = 0.1, 0.2, 0.3 and D = 20, 38, 62: sxx = 0.02 and sxy = 4.2 give a slope of 210, and
    // the intercept is 40 − 210 · 0.2 = −2. Through the origin the slope is 28.2/0.14 ≈ 201.4.
    fit.slope = sums.sxy / sums.sxx;
    fit.intercept = fit.meanReading - fit.slope * fit.meanConcentration;
    fit.proportionalSlope = sums.sumCD / fit.concentrationSquares;
    if (!std::isfinite(fit.slope) || !std::isfinite(fit.intercept) ||
        !std::isfinite(*fit.proportionalSlope))
        return outOfReach(fit);
    const auto [sse, proportionalSse] = findResiduals(points, fit);
    // Two points at different concentrations lie on their line apart from rounding, so there is no
    // scatter to estimate errors from. The residuals and both slopes are kept.
    if (points.size() < 3) {
        fit.status = FitStatus::LineOnly;
        return fit;
    }
    fit.status = FitStatus::Complete;
    findUncertainties(fit, sums, sse, proportionalSse);
    markOutliers(points, fit, sse);
    return fit;
}

namespace {

// The standard uncertainty of C0 read from a line with deviation s.
double inverseUncertainty(const CalibrationFit& fit, double reading, double concentration,
                          CalibrationLine line, double s)
{
    // This line is fixed at the origin, so the part due to its slope grows with the distance from
    // C = 0. Both branches divide by a slope, which readConcentration has checked to be nonzero.
    if (line == CalibrationLine::ThroughOrigin)
        return s / std::abs(*fit.proportionalSlope) *
               std::sqrt(1.0 + concentration * concentration / fit.concentrationSquares);
    // Under the root, 1 stands for the scatter of the new reading, 1/n for the mean of the points
    // and the last term for the slope. With slope 210, spread 0.02, mean reading 40, three points
    // and s = 2.45, a reading of 40 gives about 0.013 and a reading of 82 about 0.021.
    const auto n = static_cast<double>(fit.pointCount);
    const double offset = reading - fit.meanReading;
    return s / std::abs(fit.slope) *
           std::sqrt(1.0 + 1.0 / n +
                     offset * offset / (fit.slope * fit.slope * fit.concentrationSpread));
}

} // namespace

// Solves the chosen line for C. The result is empty when there is no line, the reading is not
// finite, the slope is zero or the quotient overflows; reading() repeats these distinctions to
// choose its message.
std::optional<ConcentrationReading> readConcentration(const CalibrationFit& fit, double reading,
                                                      CalibrationLine line)
{
    if (!fit.hasLine() || !std::isfinite(reading))
        return std::nullopt;
    const bool origin = line == CalibrationLine::ThroughOrigin;
    const double slope = origin ? fit.proportionalSlope.value_or(0.0) : fit.slope;
    if (slope == 0.0)
        return std::nullopt;
    ConcentrationReading result;
    // With slope 210 and intercept −2 a reading of 61 gives 63/210 = 0.3.
    result.concentration = (reading - (origin ? 0.0 : fit.intercept)) / slope;
    if (!std::isfinite(result.concentration))
        return std::nullopt;
    // The range is judged by the reading, not by the concentration found. A value outside it is
    // still returned, with the flag set.
    result.outsideMeasuredRange = reading < fit.lowestReading || reading > fit.highestReading;
    // After a fit of two points neither deviation is set, and the concentration comes back without
    // an uncertainty.
    const std::optional<double> s = origin ? fit.proportionalDeviation : fit.uncertaintyDeviation;
    if (s) {
        result.uncertainty = inverseUncertainty(fit, reading, result.concentration, line, *s);
        if (!std::isfinite(*result.uncertainty))
            result.uncertainty.reset();
    }
    return result;
}

// Compares an answer with the concentration read from the chosen line and, if it is wrong, looks
// for the likely mistake. Empty when that concentration cannot be read or the answer is not
// finite.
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
    const double u = expected->uncertainty.value_or(inverseUncertainty(
        fit, reading, expected->concentration, line, READING_RESOLUTION_DEVIATION));
    // The limit itself still counts as right. With 0.30 expected and u = 0.015 the tolerance is
    // 0.03, so 0.275 is right and 0.26 is wrong.
    check.tolerance = 2.0 * u;
    check.difference = answer - expected->concentration;
    check.right = std::abs(check.difference) <= check.tolerance;
    if (check.right)
        return check;

    // From here on the answer is wrong. The hints are tried in turn and the first match wins, so
    // their order decides when an answer fits several mistakes; with no match the hint keeps its
    // default.
    const double c = expected->concentration;
    const double slope =
        line == CalibrationLine::ThroughOrigin ? *fit.proportionalSlope : fit.slope;
    const auto near = [](double value, double target, double within) {
        return std::abs(value - target) <= within;
    };
    const CalibrationLine other =
        line == CalibrationLine::Fitted ? CalibrationLine::ThroughOrigin : CalibrationLine::Fitted;
    // May be empty although the first reading succeeded, for example when the other line has a
    // slope of zero.
    const std::optional<ConcentrationReading> fromOther = readConcentration(fit, reading, other);
    // For a reading of 61 and a slope of 210, an answer of 61 is taken as the reading itself and
    // one within 2 % of 12810 as multiplied. A reading of zero is excluded: its target would be
    // zero, and any answer up to 0.5 would match.
    if (reading != 0.0 && near(answer, reading, 0.5))
        check.hint = AnswerHint::ReadingItself;
    else if (reading != 0.0 && near(answer, reading * slope, std::abs(reading * slope) * 0.02))
        check.hint = AnswerHint::Multiplied;
    else if (c != 0.0 && answer != 0.0 &&
             std::ranges::any_of(std::array{10.0, 100.0, 1000.0}, [&](double factor) {
                 // The tolerance is scaled with the shift. For 0.30 ± 0.03, an answer near 3 may
                 // be 0.3 away and one near 0.03 only 0.003.
                 return near(answer, c * factor, check.tolerance * factor) ||
                        near(answer, c / factor, check.tolerance / factor);
             }))
        check.hint = AnswerHint::PowerOfTen;
    else if (const auto point = std::ranges::find_if(
                 points,
                 [&](const CalibrationPoint& p) { return near(answer, p.concentration, 5e-4); });
             point != points.end()) {
        // If several points share the concentration, the first in the list is named.
        check.hint = AnswerHint::PointInstead;
        check.pointNumber = point->number;
    } else if (fromOther && near(answer, fromOther->concentration, check.tolerance))
        check.hint = AnswerHint::OtherLine;
    return check;
}

namespace CalibrationText {

namespace {

// Without an uncertainty to round to, D (whole units) gets one decimal and C three.
constexpr int readingDecimals = 1;
constexpr int concentrationDecimals = 3;

// The decimal place that shows an uncertainty with two significant figures:
// negative for 100 and more (245 is shown as 250).
int decimalsFor(std::optional<double> uncertainty, int otherwise)
{
    // A zero, negative or non-finite uncertainty has no usable logarithm, so the caller's default
    // place is used.
    if (!uncertainty || !(*uncertainty > 0.0) || !std::isfinite(*uncertainty))
        return otherwise;
    // 1.3 gives one decimal, 0.0123 gives three (0.012), and 245 gives −1, the tens.
    int decimals = 1 - static_cast<int>(std::floor(std::log10(*uncertainty)));
    // 0,0996 rounds up to 0,100: a figure more than two.
    if (std::round(*uncertainty * std::pow(10.0, decimals)) >= 100.0)
        --decimals;
    // The lower bound keeps the power of ten in uncertaintyText within a double, the upper one
    // limits the decimals asked of formatFixed.
    return std::clamp(decimals, -300, 15);
}

// "−0,2": the minus sign of typeset text, which a speech synthesiser also reads as "минус".
std::string signedText(const std::string& text)
{
    return text.starts_with('-') ? "−" + text.substr(1) : text;
}

// value to the decimal place, never past whole units; "0" for a value that is
// zero at that place, with no sign and no run of zeros.
std::string figure(double value, int decimals, char separator)
{
    const std::string text = NumberText::formatFixed(value, std::max(decimals, 0), separator);
    // A value such as −0.04 at one decimal has only zeros left. All of these become the same "0",
    // which equation() compares with to drop an intercept.
    if (text.find_first_not_of("-0.,") == std::string::npos)
        return "0";
    return signedText(text);
}

// An uncertainty of two significant figures, 100 and more included.
std::string uncertaintyText(double uncertainty, int decimals, char separator)
{
    if (decimals >= 0)
        return NumberText::formatFixed(uncertainty, decimals, separator);
    // For 245 with decimals −1 the place is 10: 24.5 rounds to 25, which gives 250.
    const double place = std::pow(10.0, -decimals);
    return NumberText::formatFixed(std::round(uncertainty / place) * place, 0, separator);
}

// "180,0 ± 1,3", or "180,0" without an uncertainty.
std::string withUncertainty(double value, std::optional<double> uncertainty, int otherwise,
                            char separator)
{
    // The uncertainty sets the place for both numbers: 210 with 17.3 is written "210 ± 17", and −2
    // with 3.74 as "−2,0 ± 3,7".
    const int decimals = decimalsFor(uncertainty, otherwise);
    std::string text = figure(value, decimals, separator);
    if (uncertainty)
        text += " ± " + uncertaintyText(*uncertainty, decimals, separator);
    return text;
}

// The first `characters` characters of UTF-8 text, and "…" if there were more:
// a text typed into the box may be thousands of characters long.
std::string shortened(const std::string& text, std::size_t characters)
{
    std::size_t end = 0;
    for (std::size_t count = 0; end < text.size() && count < characters; ++count) {
        ++end;
        // Bytes of the form 10xxxxxx continue a UTF-8 character. Stopping before them would split
        // a Cyrillic letter and leave invalid text.
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            ++end; // the rest of a character's bytes
    }
    return end < text.size() ? text.substr(0, end) + "…" : text;
}

// How much of a concentration text a line about an entry left out quotes.
constexpr std::size_t quotedCharacters = 24;
// The warnings name at most this many possible outliers; the table marks them all.
constexpr std::size_t outliersNamed = 10;

std::string numbers(const std::vector<long long>& list)
{
    std::string text;
    for (const long long number : list)
        text += (text.empty() ? "" : ", ") + NumberText::formatInteger(number);
    return text;
}

} // namespace

// Without a line the text is empty, and summary() relies on that to add no first line.
std::string equation(const CalibrationFit& fit, char separator)
{
    if (!fit.hasLine())
        return {};
    const std::string slope =
        figure(fit.slope, decimalsFor(fit.slopeError, readingDecimals), separator);
    // Signed as written: an intercept that rounds to zero is left out.
    const std::string intercept =
        figure(fit.intercept, decimalsFor(fit.interceptError, readingDecimals), separator);
    std::string text = "D = " + slope + "·C";
    // The sign becomes an operator with blanks round it, so a slope of 210 with an intercept of
    // "−2,0" reads "D = 210·C − 2,0" and not "+ −2,0". The typeset minus takes several bytes,
    // hence the length taken from the string.
    if (intercept != "0")
        text += intercept.starts_with("−") ? " − " + intercept.substr(std::string("−").size())
                                           : " + " + intercept;
    return text;
}

std::string rSquared(const CalibrationFit& fit, char separator)
{
    return fit.rSquared ? "r² = " + NumberText::formatFixed(*fit.rSquared, 4, separator)
                        : std::string();
}

std::vector<std::string> summary(const CalibrationFit& fit, char separator)
{
    std::vector<std::string> lines = figures(fit, separator);
    if (const std::string line = equation(fit, separator); !line.empty())
        lines.insert(lines.begin(), line);
    return lines;
}

// A status without a line returns one sentence that says why. LineOnly and Complete go on to the
// list, where each optional figure is tested before it is written.
std::vector<std::string> figures(const CalibrationFit& fit, char separator)
{
    switch (fit.status) {
    case FitStatus::NoPoints:
        return {
            "Нет ни одной точки: в записях нет концентрации, которую можно прочесть как число."};
    case FitStatus::OneConcentration:
        return {fit.pointCount == 1
                    ? "Одна точка: чтобы провести прямую, нужны опыты хотя бы при двух разных "
                      "концентрациях."
                    : "Все точки при одной концентрации: чтобы провести прямую, нужны опыты хотя "
                      "бы при двух разных концентрациях."};
    case FitStatus::OutOfReach:
        return {"Прямую не рассчитать: числа в записях слишком велики или слишком малы."};
    case FitStatus::LineOnly:
    case FitStatus::Complete:
        break;
    }
    std::vector<std::string> lines;
    lines.push_back(
        "Наклон b = " + withUncertainty(fit.slope, fit.slopeError, readingDecimals, separator) +
        " усл. ед. на моль/л");
    lines.push_back("Отрезок a = " +
                    withUncertainty(fit.intercept, fit.interceptError, readingDecimals, separator) +
                    " усл. ед.");
    // After LineOnly r² is missing because findUncertainties never ran, so the remark about equal
    // readings is limited to Complete.
    if (fit.rSquared)
        lines.push_back(rSquared(fit, separator));
    else if (fit.status == FitStatus::Complete)
        lines.push_back("r² не определён: все D одинаковы.");
    // The decimal place comes from uncertaintyDeviation, which is never below the resolution. A
    // tiny s from nearly exact points is thus not written with digits the readings cannot support.
    if (fit.residualDeviation)
        lines.push_back(
            "s = " +
            figure(*fit.residualDeviation, decimalsFor(fit.uncertaintyDeviation, 1), separator) +
            " усл. ед. (разброс точек около прямой)");
    if (fit.deviationAtResolution)
        lines.push_back("Точки лежат на прямой точнее цены деления; погрешность оценена по цене "
                        "деления 1 усл. ед.");
    lines.push_back("Точек: " + NumberText::formatInteger(static_cast<long long>(fit.pointCount)));
    if (fit.status == FitStatus::LineOnly)
        lines.push_back("Погрешности не оцениваются: для них нужно не меньше трёх точек.");
    if (fit.proportionalSlope) {
        lines.push_back("Через начало координат, D = b₀·C:");
        lines.push_back("b₀ = " +
                        withUncertainty(*fit.proportionalSlope, fit.proportionalSlopeError,
                                        readingDecimals, separator) +
                        " усл. ед. на моль/л");
    }
    return lines;
}

// Speaks only of a Complete fit, as r², s and the outlier marks are not computed for the others.
// Both limits are strict: an r² of exactly 0.99 brings no warning.
std::vector<std::string> warnings(const CalibrationFit& fit,
                                  std::span<const CalibrationPoint> points, char separator)
{
    std::vector<std::string> lines;
    if (fit.status != FitStatus::Complete)
        return lines;
    constexpr double looseFit = 0.99;
    constexpr double wideSpread = 3.0; // units
    if (fit.rSquared && *fit.rSquared < looseFit)
        lines.push_back("Внимание: r² меньше " + NumberText::formatDecimal(looseFit, separator) +
                        ", точки заметно отходят от прямой.");
    if (fit.residualDeviation && *fit.residualDeviation > wideSpread)
        lines.push_back("Внимание: разброс s больше " +
                        NumberText::formatDecimal(wideSpread, separator) +
                        " усл. ед., проверьте отсчёты.");
    std::vector<long long> outliers;
    std::size_t count = 0;
    for (std::size_t i = 0; i < fit.possibleOutliers.size() && i < points.size(); ++i) {
        if (!fit.possibleOutliers[i])
            continue;
        // Counting goes on after the list is full. With 11 outliers ten are named, and the count
        // of 11 adds the words that refer to the table.
        if (++count <= outliersNamed)
            outliers.push_back(points[i].number);
    }
    if (count == 1)
        lines.push_back("Возможный выброс: точка № " + numbers(outliers) +
                        " (дальше 3 s от прямой, проведённой без неё).");
    else if (count > 1)
        lines.push_back("Возможные выбросы: точки № " + numbers(outliers) +
                        (count > outliersNamed ? " и другие, отмеченные в таблице" : "") +
                        " (дальше 3 s от прямой, проведённой без них).");
    return lines;
}

std::string leftOutReason(LeftOutReason reason)
{
    switch (reason) {
    case LeftOutReason::NotANumber:
        return "не число";
    case LeftOutReason::Negative:
        return "меньше 0: прибор такие не измеряет";
    case LeftOutReason::TooHigh:
        // The number is taken from the constant, so the text follows a change of the limit; the
        // cast drops any fraction.
        return NumberText::formatInteger(static_cast<long long>(LIMIT_CONCENTRATION)) +
               " моль/л и больше: прибор такие не измеряет";
    case LeftOutReason::NoReading:
        return "показание не число";
    case LeftOutReason::ByHand:
        return "исключена вручную";
    }
    // Reached only for a value that is none of the enumerators above.
    return {};
}

std::vector<std::string> leftOut(std::span<const LeftOutEntry> entries)
{
    std::vector<std::string> lines;
    lines.reserve(entries.size());
    for (const LeftOutEntry& entry : entries)
        lines.push_back("№ " + NumberText::formatInteger(entry.number) + ", «" +
                        shortened(entry.concentration, quotedCharacters) +
                        "»: " + leftOutReason(entry.reason));
    return lines;
}

// Reads a concentration from the chosen line and words it with its uncertainty, or words the
// reason why there is none.
std::vector<std::string> reading(const CalibrationFit& fit, double value, char separator,
                                 CalibrationLine line)
{
    const std::optional<ConcentrationReading> result = readConcentration(fit, value, line);
    // The causes are told apart afterwards: no line, then a zero slope of the line asked for. What
    // remains is a reading or result that is not finite.
    if (!result) {
        if (!fit.hasLine())
            return {"Без прямой концентрацию по графику не найти."};
        if ((line == CalibrationLine::Fitted ? fit.slope : fit.proportionalSlope.value_or(0.0)) ==
            0.0)
            return {"Прямая горизонтальна: D не зависит от C, концентрацию по графику не найти."};
        return {"Для такого D концентрацию не рассчитать: число слишком велико."};
    }
    std::vector<std::string> lines{"C = " +
                                   withUncertainty(result->concentration, result->uncertainty,
                                                   concentrationDecimals, separator) +
                                   " моль/л"};
    if (line == CalibrationLine::ThroughOrigin)
        lines.push_back("Отсчёт по прямой через начало координат.");
    if (result->outsideMeasuredRange)
        lines.push_back("D вне измеренного диапазона (от " +
                        NumberText::formatDecimal(fit.lowestReading, separator) + " до " +
                        NumberText::formatDecimal(fit.highestReading, separator) +
                        "): прямая продолжена за точки, ответ ненадёжен.");
    return lines;
}

std::vector<std::string> verdict(const AnswerCheck& check, char separator)
{
    // The difference is rounded to the place of the tolerance, so the two can be compared as
    // written.
    const int decimals = decimalsFor(check.tolerance, concentrationDecimals);
    const std::string tolerance = "2u = " + uncertaintyText(check.tolerance, decimals, separator);
    if (check.right)
        return {"Верно: ответ отличается от расчёта меньше чем на " + tolerance + " моль/л."};
    std::vector<std::string> lines{"Неверно: ответ дальше от расчёта, чем " + tolerance +
                                   " моль/л; разница " +
                                   figure(check.difference, decimals, separator) + " моль/л."};
    switch (check.hint) {
    case AnswerHint::ReadingItself:
        lines.push_back("Похоже, записано само показание D, а не концентрация.");
        break;
    case AnswerHint::Multiplied:
        lines.push_back("Похоже, D умножено на наклон, а его надо разделить: перепутаны оси.");
        break;
    case AnswerHint::PowerOfTen:
        lines.push_back("Похоже, запятая не на месте или взяты не те единицы: ответ в моль/л.");
        break;
    case AnswerHint::PointInstead:
        lines.push_back("Похоже, взята концентрация точки № " +
                        NumberText::formatInteger(check.pointNumber) +
                        ", а ответ читается по прямой.");
        break;
    case AnswerHint::OtherLine:
        // check.line is the line the expected value was read from; the answer fits the other one,
        // so the wording is turned round accordingly.
        lines.push_back(check.line == CalibrationLine::Fitted
                            ? "Ответ сходится с прямой через начало координат, а отсчёт здесь по "
                              "подобранной прямой."
                            : "Ответ сходится с подобранной прямой, а отсчёт здесь по прямой через "
                              "начало координат.");
        break;
    case AnswerHint::None:
        lines.push_back("От D на оси показаний проведите горизонталь до прямой, от точки "
                        "пересечения опустите перпендикуляр на ось концентраций.");
        break;
    }
    return lines;
}

// Rounds to the place of the deviation used for the errors, or to one decimal after a fit of two
// points, which has none.
std::string residual(const CalibrationFit& fit, double value, char separator)
{
    return figure(value, decimalsFor(fit.uncertaintyDeviation, readingDecimals), separator);
}

// Gives D on the line with the intercept, at the same decimal place as residual(). It does not
// test for a line, so the caller has to.
std::string lineReading(const CalibrationFit& fit, double concentration, char separator)
{
    return figure(fit.intercept + fit.slope * concentration,
                  decimalsFor(fit.uncertaintyDeviation, readingDecimals), separator);
}

// Takes texts that are already formatted. An empty residual leaves its phrase out, and the whole
// sentence then passes through spoken() so that signs such as "−" become words.
std::string spokenPoint(long long number, const std::string& concentration,
                        const std::string& reading, const std::string& residual)
{
    std::string text = "точка " + NumberText::formatInteger(number) + ": концентрация " +
                       concentration + ", показание " + reading;
    if (!residual.empty())
        text += ", отклонение от прямой " + residual;
    return spoken(text);
}

// Rewrites a line of these texts for speech. "D = 210·C − 2,0" becomes "показание равно 210
// умножить на концентрацию минус 2,0": the phrases replace "·C", " − " and " = ", and the letter
// pass replaces D. The phrases apply in table order, so a longer one must stand before its part:
// "r² = " before "r²", " − " before "−", and " = " last.
std::string spoken(std::string_view text)
{
    // Whole phrases first, then symbols, then the lone Latin letters.
    static const std::pair<std::string_view, std::string_view> phrases[] = {
        {"Наклон b = ", "Наклон "},
        {"Отрезок a = ", "Отрезок "},
        {"s = ", "Разброс "},
        {" (разброс точек около прямой)", ""},
        {"разброс s ", "разброс "},
        {"r² = ", "Коэффициент детерминации "},
        {"r²", "коэффициент детерминации"},
        {"Через начало координат, D = b₀·C:", "Прямая через начало координат:"},
        {"b₀ = ", "Наклон прямой через начало координат "},
        {"b₀", "наклон прямой через начало координат"},
        {"2u = ", "две погрешности, "},
        {"3 s", "три разброса"},
        {"±", "плюс-минус"},
        {"·C", " умножить на концентрацию"},
        {" − ", " минус "},
        {"−", "минус "},
        {" + ", " плюс "},
        {"моль/л", "моль на литр"},
        {"усл. ед.", "условных единиц"},
        {"№ ", "номер "},
        {"C = ", "концентрация равна "},
        {" = ", " равно "},
    };
    static const std::pair<char, std::string_view> letters[] = {
        {'D', "показание"}, {'C', "концентрация"}, {'b', "наклон"},
        {'a', "отрезок"},   {'s', "разброс"},      {'u', "погрешность"},
    };
    std::string result(text);
    for (const auto& [from, to] : phrases) {
        // The search resumes behind the inserted words, so a replacement is not searched again for
        // the same phrase.
        for (std::size_t at = result.find(from); at != std::string::npos;
             at = result.find(from, at + to.size()))
            result.replace(at, from.size(), to);
    }
    // The index is checked so that the last character can ask about its neighbour. The cast is
    // needed because isalpha is undefined for negative values, which the bytes of Cyrillic text
    // may have as plain char.
    const auto isLatin = [&](std::size_t at) {
        return at < result.size() && std::isalpha(static_cast<unsigned char>(result[at]));
    };
    std::string words;
    for (std::size_t i = 0; i < result.size(); ++i) {
        const auto letter = std::ranges::find_if(
            letters, [&](const auto& entry) { return entry.first == result[i]; });
        // A letter is replaced only if no Latin letter touches it, so the "s" inside a Latin word
        // stays. The neighbours are read from result, which this loop does not change, and not
        // from the words already written.
        if (letter != std::end(letters) && !(i > 0 && isLatin(i - 1)) && !isLatin(i + 1))
            words += letter->second;
        else
            words += result[i];
    }
    return words;
}

} // namespace CalibrationText

} // namespace photometer
