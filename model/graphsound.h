#pragma once

// The calibration graph by ear, for a student who cannot see it: each point a
// short tone whose pitch rises with D, in order of C, after one reference tone
// for the C axis; the fitted line as a rising sweep with the points on it as
// clicks; a point's distance from the line as a tone above or below a
// reference. Made here as samples, so that what is heard can be checked
// without a sound device.

#include "calibrationfit.h"
#include "photometer.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace photometer {

// Mono, 16 bits a sample.
struct SoundClip {
    int sampleRate = 0;
    std::vector<std::int16_t> samples;
};

namespace GraphSound {

inline constexpr int SAMPLE_RATE = 22050;

// The instrument's scale, from the diaphragm opened wide to HIGHEST_READING,
// over two octaves: equal steps of D are equal musical steps. D beyond the
// scale sounds at its end.
inline constexpr double LOWEST_READING = BASE_LEVEL - MAX_DIAPHRAGM_POSITION;
inline constexpr double LOWEST_PITCH = 220.0;  // Hz, the lowest D: the reference tone of the C axis
inline constexpr double HIGHEST_PITCH = 880.0; // Hz, the highest D

// A residual against the line's own reference tone: a semitone a unit of D,
// so that a point off by the reading's resolution sounds almost on it and one
// off by a few units is plainly above or below; at most two octaves either way.
inline constexpr double RESIDUAL_REFERENCE_PITCH = 440.0; // Hz, a point on the line
inline constexpr double SEMITONES_PER_UNIT = 1.0;
inline constexpr double RESIDUAL_SEMITONES_LIMIT = 24.0;

// A point on the sweep: a short tick well above the scale.
inline constexpr double CLICK_PITCH = 3000.0;

// Time left for a screen reader's short phrase before the tones it names, so
// that they are heard after the speech, not under it: a point's number
// ("Точка 2 из 5"), and, the first time the graph plays, how to step through
// its points.
inline constexpr double POINT_PHRASE_PAUSE = 1.3;  // s
inline constexpr double STEPPING_HINT_PAUSE = 2.8; // s

// The whole graph plays at most this many point tones; beyond that the
// points are taken evenly along C.
inline constexpr std::size_t MOST_POINT_TONES = 200;

double readingPitch(double reading);
double residualPitch(double residual);

enum class Voice {
    Reference, // square: the axis, or the line in a residual
    Tone,      // sine: a point, or its residual
    Sweep,     // sine gliding from startPitch to endPitch, equal musical steps in equal times
    Click,
};

struct SoundEvent {
    Voice voice = Voice::Tone;
    double start = 0.0;    // s
    double duration = 0.0; // s
    double startPitch = 0.0;
    double endPitch = 0.0; // a sweep's last pitch; the same as startPitch otherwise
};

struct Score {
    std::vector<SoundEvent> events;
    double duration = 0.0; // s, silence at the end included
};

// The reference tone, the points in order of C (the journal's order among
// equal C), a point the fit calls a possible outlier with a click as its tone
// starts, and the fitted line over the measured concentrations with a click
// at each point's C. Without points, nothing; without a line, no sweep.
Score graphScore(std::span<const CalibrationPoint> points, const CalibrationFit& fit);
// One point's tone.
Score pointScore(const CalibrationPoint& point);
// The line's reference tone, then the residual's tone above or below it.
Score residualScore(double residual);

// second after first.
Score joined(Score first, const Score& second);
// Nothing for so many seconds.
Score silence(double seconds);

// The samples, with short fades at each sound's ends so that none clicks
// (but a click).
SoundClip render(const Score& score, int sampleRate = SAMPLE_RATE);

} // namespace GraphSound

} // namespace photometer
