#pragma once

// What is heard is measured from the samples alone: where the sounds are,
// by their loudness, and their pitch, by zero crossings or a Goertzel filter.

#include "graphsound.h"

#include <QString>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace soundmeasure {

using photometer::SoundClip;

struct Span {
    double start = 0.0; // s
    double end = 0.0;
    double length() const { return end - start; }
};

// Stretches of sound parted by at least `gap` seconds of silence, found from
// the loudest sample of each millisecond.
inline std::vector<Span> soundsIn(const SoundClip& clip, double gap = 0.04)
{
    const int window = clip.sampleRate / 1000;
    std::vector<Span> spans;
    bool inside = false;
    double lastLoud = -1.0;
    for (std::size_t first = 0; first < clip.samples.size(); first += window) {
        const std::size_t last = std::min(clip.samples.size(), first + window);
        int loudest = 0;
        for (std::size_t i = first; i < last; ++i)
            loudest = std::max(loudest, std::abs(int{clip.samples[i]}));
        const double t = static_cast<double>(first) / clip.sampleRate;
        if (loudest < 300)
            continue;
        if (!inside || t - lastLoud > gap) {
            spans.push_back({t, t});
            inside = true;
        }
        lastLoud = t;
        spans.back().end = static_cast<double>(last) / clip.sampleRate;
    }
    return spans;
}

// Upward zero crossings, placed between samples, over [from, to) seconds.
inline double pitchOf(const SoundClip& clip, double from, double to)
{
    const auto first = static_cast<std::size_t>(from * clip.sampleRate);
    const auto last = std::min(clip.samples.size(), static_cast<std::size_t>(to * clip.sampleRate));
    double firstCrossing = -1.0;
    double lastCrossing = -1.0;
    int crossings = 0;
    for (std::size_t i = first + 1; i < last; ++i) {
        const double a = clip.samples[i - 1];
        const double b = clip.samples[i];
        if (a < 0 && b >= 0) {
            const double at = static_cast<double>(i - 1) + a / (a - b);
            if (firstCrossing < 0)
                firstCrossing = at;
            lastCrossing = at;
            ++crossings;
        }
    }
    if (crossings < 2)
        return 0.0;
    return (crossings - 1) * clip.sampleRate / (lastCrossing - firstCrossing);
}

// The pitch over the middle of a sound, its fades left aside.
inline double pitchOf(const SoundClip& clip, Span span)
{
    const double margin = span.length() * 0.15;
    return pitchOf(clip, span.start + margin, span.end - margin);
}

// Goertzel: the amplitude at one frequency over [from, from + length) s, 1 for a full-scale sine.
inline double amplitudeAt(const SoundClip& clip, double pitch, double from, double length)
{
    const auto first = static_cast<std::size_t>(from * clip.sampleRate);
    const auto count = static_cast<std::size_t>(length * clip.sampleRate);
    const double w = 2.0 * std::numbers::pi * pitch / clip.sampleRate;
    double s1 = 0.0;
    double s2 = 0.0;
    for (std::size_t i = first; i < first + count && i < clip.samples.size(); ++i) {
        const double s = clip.samples[i] / 32767.0 + 2.0 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    const double power = s1 * s1 + s2 * s2 - 2.0 * std::cos(w) * s1 * s2;
    return 2.0 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(count);
}

inline void comparePitch(double measured, double expected, double tolerance = 0.005)
{
    if (!(std::abs(measured - expected) <= expected * tolerance))
        QFAIL(
            qPrintable(QStringLiteral("pitch %1 Hz, expected %2 Hz").arg(measured).arg(expected)));
}

inline double semitonesBetween(double low, double high)
{
    return 12.0 * std::log2(high / low);
}

inline int loudest(const SoundClip& clip)
{
    int result = 0;
    for (const std::int16_t sample : clip.samples)
        result = std::max(result, std::abs(int{sample}));
    return result;
}

// Where a click starts within span, in seconds from its start: the click's
// pitch loud over a few milliseconds.
inline std::vector<double> clicksIn(const photometer::SoundClip& clip, Span span)
{
    std::vector<double> clicks;
    constexpr double step = 0.002;
    bool inClick = false;
    for (double t = span.start; t < span.end; t += step) {
        const bool loud =
            amplitudeAt(clip, photometer::GraphSound::CLICK_PITCH, t, step * 2) > 0.05;
        if (loud && !inClick)
            clicks.push_back(t - span.start);
        inClick = loud;
    }
    return clicks;
}

} // namespace soundmeasure
