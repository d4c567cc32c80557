#include "graphsound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace photometer::GraphSound {

namespace {

// Seconds.
constexpr double axisToneLength = 0.4;
constexpr double afterAxis = 0.25;
// A point's slot is its tone and the silence after it; a long journal plays
// faster, all its points within longestPointsRun.
constexpr double longestPointSlot = 0.3;
constexpr double longestPointsRun = 8.0;
constexpr double pointToneShare = 0.7;
constexpr double beforeSweep = 0.5;
constexpr double sweepLength = 3.0;
constexpr double clickLength = 0.008;
// Clicks closer than this are heard as one.
constexpr double clickSpacing = 0.015;
constexpr double singleToneLength = 0.3;
constexpr double residualGap = 0.1;
constexpr double tail = 0.05;
constexpr double fadeLength = 0.005;

// Full scale is 1. Together they stay below it: a click over the sweep.
constexpr double referenceLevel = 0.22;
constexpr double toneLevel = 0.3;
constexpr double sweepLevel = 0.22;
constexpr double clickLevel = 0.45;

constexpr double twoPi = 2.0 * std::numbers::pi;

SoundEvent steady(Voice voice, double start, double duration, double pitch)
{
    return {voice, start, duration, pitch, pitch};
}

// The odd harmonics of a square wave that stay well below half the sample
// rate: no aliasing, and softer than a true square.
double squareWave(double phase, double pitch, int sampleRate)
{
    double value = 0.0;
    for (int harmonic = 1; harmonic <= 7 && harmonic * pitch < 0.45 * sampleRate; harmonic += 2)
        value += std::sin(harmonic * phase) / harmonic;
    return value * 4.0 / std::numbers::pi;
}

// Raised-cosine fade in and out over `fade` samples at each end.
double envelope(std::size_t index, std::size_t length, std::size_t fade)
{
    const std::size_t fromEnd = length - 1 - index;
    const std::size_t edge = std::min(index, fromEnd);
    if (edge >= fade)
        return 1.0;
    return 0.5 -
           0.5 * std::cos(std::numbers::pi * static_cast<double>(edge) / static_cast<double>(fade));
}

void mix(std::vector<double>& buffer, const SoundEvent& event, int sampleRate)
{
    const auto first = static_cast<std::size_t>(std::lround(event.start * sampleRate));
    const auto length = static_cast<std::size_t>(std::lround(event.duration * sampleRate));
    if (length == 0 || first >= buffer.size())
        return;
    const std::size_t count = std::min(length, buffer.size() - first);
    const auto fade = std::max<std::size_t>(
        1, std::min(static_cast<std::size_t>(fadeLength * sampleRate), length / 4));
    const double ratio = event.endPitch / event.startPitch;
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        double pitch = event.startPitch;
        if (event.voice == Voice::Sweep)
            pitch *= std::pow(ratio, static_cast<double>(i) / static_cast<double>(length));
        double value = 0.0;
        switch (event.voice) {
        case Voice::Reference:
            value =
                referenceLevel * squareWave(phase, pitch, sampleRate) * envelope(i, length, fade);
            break;
        case Voice::Tone:
            value = toneLevel * std::sin(phase) * envelope(i, length, fade);
            break;
        case Voice::Sweep:
            value = sweepLevel * std::sin(phase) * envelope(i, length, fade);
            break;
        case Voice::Click:
            // A sharp start and a quick decay: a tick, with no pitch to confuse with the points'.
            value = clickLevel * std::sin(phase) * std::exp(-t / (clickLength / 4)) *
                    envelope(i, length, std::min<std::size_t>(fade, 8));
            break;
        }
        buffer[first + i] += value;
        phase = std::fmod(phase + twoPi * pitch / sampleRate, twoPi);
    }
}

} // namespace

double readingPitch(double reading)
{
    const double share =
        std::clamp((reading - LOWEST_READING) / (HIGHEST_READING - LOWEST_READING), 0.0, 1.0);
    return LOWEST_PITCH * std::pow(HIGHEST_PITCH / LOWEST_PITCH, share);
}

double residualPitch(double residual)
{
    const double semitones = std::clamp(residual * SEMITONES_PER_UNIT, -RESIDUAL_SEMITONES_LIMIT,
                                        RESIDUAL_SEMITONES_LIMIT);
    return RESIDUAL_REFERENCE_PITCH * std::exp2(semitones / 12.0);
}

Score graphScore(std::span<const CalibrationPoint> points, const CalibrationFit& fit)
{
    Score score;
    if (points.empty())
        return score;
    std::vector<const CalibrationPoint*> ordered;
    ordered.reserve(points.size());
    for (const CalibrationPoint& point : points)
        ordered.push_back(&point);
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto* a, const auto* b) {
        return a->concentration < b->concentration;
    });

    double time = 0.0;
    score.events.push_back(
        steady(Voice::Reference, time, axisToneLength, readingPitch(LOWEST_READING)));
    time += axisToneLength + afterAxis;

    const std::size_t tones = std::min(ordered.size(), MOST_POINT_TONES);
    const double slot = std::min(longestPointSlot, longestPointsRun / static_cast<double>(tones));
    for (std::size_t i = 0; i < tones; ++i) {
        // Evenly along the order of C, the first and the last point included.
        const std::size_t index = tones == 1 ? 0 : i * (ordered.size() - 1) / (tones - 1);
        score.events.push_back(steady(Voice::Tone, time, slot * pointToneShare,
                                      readingPitch(ordered[index]->reading)));
        // An outlier 1 semitone out of step is easily missed among its neighbours.
        const auto original = static_cast<std::size_t>(ordered[index] - points.data());
        if (original < fit.possibleOutliers.size() && fit.possibleOutliers[original])
            score.events.push_back(steady(Voice::Click, time, clickLength, CLICK_PITCH));
        time += slot;
    }

    const double span = fit.highestConcentration - fit.lowestConcentration;
    if (fit.hasLine() && span > 0.0) {
        time += beforeSweep - slot * (1.0 - pointToneShare);
        const auto lineAt = [&fit](double c) { return fit.lineAt(c); };
        score.events.push_back({Voice::Sweep, time, sweepLength,
                                readingPitch(lineAt(fit.lowestConcentration)),
                                readingPitch(lineAt(fit.highestConcentration))});
        double lastClick = -1.0;
        for (const CalibrationPoint* point : ordered) {
            // Within the sweep, so that the last point's click is heard whole.
            const double at = (point->concentration - fit.lowestConcentration) / span *
                              (sweepLength - clickLength);
            if (lastClick >= 0.0 && at - lastClick < clickSpacing)
                continue;
            lastClick = at;
            score.events.push_back(steady(Voice::Click, time + at, clickLength, CLICK_PITCH));
        }
        time += sweepLength;
    }
    score.duration = time + tail;
    return score;
}

Score pointScore(const CalibrationPoint& point)
{
    return {{steady(Voice::Tone, 0.0, singleToneLength, readingPitch(point.reading))},
            singleToneLength + tail};
}

Score residualScore(double residual)
{
    Score score;
    score.events.push_back(
        steady(Voice::Reference, 0.0, singleToneLength, RESIDUAL_REFERENCE_PITCH));
    const double start = singleToneLength + residualGap;
    score.events.push_back(steady(Voice::Tone, start, singleToneLength, residualPitch(residual)));
    score.duration = start + singleToneLength + tail;
    return score;
}

Score joined(Score first, const Score& second)
{
    for (SoundEvent event : second.events) {
        event.start += first.duration;
        first.events.push_back(event);
    }
    first.duration += second.duration;
    return first;
}

Score silence(double seconds)
{
    return {{}, std::max(0.0, seconds)};
}

SoundClip render(const Score& score, int sampleRate)
{
    SoundClip clip;
    clip.sampleRate = sampleRate;
    std::vector<double> buffer(static_cast<std::size_t>(std::lround(score.duration * sampleRate)),
                               0.0);
    for (const SoundEvent& event : score.events)
        mix(buffer, event, sampleRate);
    clip.samples.reserve(buffer.size());
    for (const double value : buffer)
        clip.samples.push_back(
            static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0, 1.0) * 32767.0)));
    return clip;
}

} // namespace photometer::GraphSound
