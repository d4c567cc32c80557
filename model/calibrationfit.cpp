#include "calibrationfit.h"

#include "numbertext.h"

#include <algorithm>
#include <cmath>

namespace photometer {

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
        if (entry.control)
            reason = LeftOutReason::Control;
        else if (!concentration)
            reason = LeftOutReason::NotANumber;
        else if (*concentration < 0.0)
            reason = LeftOutReason::Negative;
        else if (*concentration >= LIMIT_CONCENTRATION)
            reason = LeftOutReason::TooHigh;
        else if (!reading)
            reason = LeftOutReason::NoReading;
        else if (byHand.contains(entry.number)) {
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

struct CentredSums {
    double sxx = 0.0;
    double sxy = 0.0;
    double syy = 0.0;
    double sumCD = 0.0;
};

void findExtremesAndMeans(std::span<const CalibrationPoint> points, CalibrationFit& fit)
{
    double sumC = 0.0;
    double sumD = 0.0;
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
    CentredSums sums;
    double sumCC = 0.0;
    for (const CalibrationPoint& point : points) {
        const double dc = point.concentration - fit.meanConcentration;
        const double dd = point.reading - fit.meanReading;
        sums.sxx += dc * dc;
        sums.sxy += dc * dd;
        sums.syy += dd * dd;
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
    fit.residuals.reserve(points.size());
    double sse = 0.0;
    double proportionalSse = 0.0;
    for (const CalibrationPoint& point : points) {
        const double residual = point.reading - fit.lineAt(point.concentration);
        fit.residuals.push_back(residual);
        sse += residual * residual;
        const double proportionalResidual =
            point.reading - fit.lineAt(point.concentration, CalibrationLine::ThroughOrigin);
        proportionalSse += proportionalResidual * proportionalResidual;
    }
    return {sse, proportionalSse};
}

void findUncertainties(CalibrationFit& fit, const CentredSums& sums, double sse,
                       double proportionalSse)
{
    const auto n = static_cast<double>(fit.pointCount);
    const double s = std::sqrt(sse / (n - 2.0));
    fit.residualDeviation = s;
    fit.deviationAtResolution = s < READING_RESOLUTION_DEVIATION;
    const double used = std::max(s, READING_RESOLUTION_DEVIATION);
    fit.uncertaintyDeviation = used;
    fit.slopeError = used / std::sqrt(sums.sxx);
    fit.interceptError =
        used * std::sqrt(1.0 / n + fit.meanConcentration * fit.meanConcentration / sums.sxx);
    if (sums.syy > 0.0)
        fit.rSquared = std::clamp(1.0 - sse / sums.syy, 0.0, 1.0);
    fit.proportionalDeviation =
        std::max(std::sqrt(proportionalSse / (n - 1.0)), READING_RESOLUTION_DEVIATION);
    fit.proportionalSlopeError = *fit.proportionalDeviation / std::sqrt(fit.concentrationSquares);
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
    fit.possibleOutliers.assign(points.size(), false);
    fit.distancesWithout.assign(points.size(), 0.0);
    fit.deviationsWithout.assign(points.size(), 0.0);
    if (points.size() < OUTLIER_LEAST_POINTS)
        return;
    const auto n = static_cast<double>(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double dc = points[i].concentration - fit.meanConcentration;
        const double kept = 1.0 - (1.0 / n + dc * dc / fit.concentrationSpread);
        if (!(kept > 1e-12))
            continue; // the line without the point is not defined by the others
        const double e = fit.residuals[i];
        const double without = std::sqrt(std::max(0.0, sse - e * e / kept) / (n - 3.0));
        const double distance = std::abs(e / kept);
        fit.distancesWithout[i] = distance;
        // Shown as every s is, never below the reading's resolution; the
        // verdict needs no such floor, OUTLIER_LEAST_DISTANCE lies above it.
        fit.deviationsWithout[i] = std::max(without, READING_RESOLUTION_DEVIATION);
        fit.possibleOutliers[i] = distance > std::max(3.0 * without, OUTLIER_LEAST_DISTANCE);
    }
}

} // namespace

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
        fit.status = FitStatus::OneConcentration;
        return fit;
    }
    if (!(sums.sxx > 0.0) || !std::isfinite(sums.sxx) || !std::isfinite(sums.syy) ||
        !std::isfinite(sums.sxy))
        return outOfReach(fit);

    fit.slope = sums.sxy / sums.sxx;
    fit.intercept = fit.meanReading - fit.slope * fit.meanConcentration;
    fit.proportionalSlope = sums.sumCD / fit.concentrationSquares;
    if (!std::isfinite(fit.slope) || !std::isfinite(fit.intercept) ||
        !std::isfinite(*fit.proportionalSlope))
        return outOfReach(fit);
    const auto [sse, proportionalSse] = findResiduals(points, fit);
    if (points.size() < 3) {
        fit.status = FitStatus::LineOnly;
        return fit;
    }
    fit.status = FitStatus::Complete;
    findUncertainties(fit, sums, sse, proportionalSse);
    markOutliers(points, fit, sse);
    return fit;
}

double readingUncertainty(const CalibrationFit& fit, double reading, double concentration,
                          CalibrationLine line, double s)
{
    if (line == CalibrationLine::ThroughOrigin)
        return s / std::abs(*fit.proportionalSlope) *
               std::sqrt(1.0 + concentration * concentration / fit.concentrationSquares);
    const auto n = static_cast<double>(fit.pointCount);
    const double offset = reading - fit.meanReading;
    return s / std::abs(fit.slope) *
           std::sqrt(1.0 + 1.0 / n +
                     offset * offset / (fit.slope * fit.slope * fit.concentrationSpread));
}

std::optional<ConcentrationReading> readConcentration(const CalibrationFit& fit, double reading,
                                                      CalibrationLine line)
{
    if (!fit.hasLine() || !std::isfinite(reading))
        return std::nullopt;
    const double slope = fit.slopeOf(line);
    if (slope == 0.0)
        return std::nullopt;
    ConcentrationReading result;
    result.concentration = (reading - fit.interceptOf(line)) / slope;
    if (!std::isfinite(result.concentration))
        return std::nullopt;
    result.outsideMeasuredRange = reading < fit.lowestReading || reading > fit.highestReading;
    const std::optional<double> s = line == CalibrationLine::ThroughOrigin
                                        ? fit.proportionalDeviation
                                        : fit.uncertaintyDeviation;
    if (s) {
        result.uncertainty = readingUncertainty(fit, reading, result.concentration, line, *s);
        if (!std::isfinite(*result.uncertainty))
            result.uncertainty.reset();
    }
    return result;
}

} // namespace photometer
