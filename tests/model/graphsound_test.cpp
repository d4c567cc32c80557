#include "calibrationpoints.h"
#include "graphsound.h"
#include "soundmeasure.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using namespace photometer;
using namespace photometer::GraphSound;
using namespace soundmeasure;

// What is heard is measured from the samples (soundmeasure.h).
class GraphSoundTest : public QObject {
    Q_OBJECT
private slots:
    void readingsSpanTwoOctaves_data();
    void readingsSpanTwoOctaves();
    void residualsAreSemitones_data();
    void residualsAreSemitones();
    void soundHasItsPitchAndLengthAndNoClick_data();
    void soundHasItsPitchAndLengthAndNoClick();
    void exactReadingsPlayInOrderOfC();
    void sweepClicksAtEachPoint();
    void sweepFollowsTheLineNotThePoints();
    void outlierIsMarkedByAClick();
    void sweepNeedsALine_data();
    void sweepNeedsALine();
    void pointTone();
    void residualAboveOrBelowTheLine_data();
    void residualAboveOrBelowTheLine();
    void pointThenItsResidualEachWhole();
    void longJournalStaysShort();
};

namespace {

// A careful student's readings, entered out of order.
const std::vector<CalibrationPoint> exactReadings =
    points({{0.3, 54}, {0.1, 18}, {0.4, 72}, {0.2, 36}});

} // namespace

void GraphSoundTest::readingsSpanTwoOctaves_data()
{
    QTest::addColumn<double>("reading");
    QTest::addColumn<double>("pitch");
    QTest::newRow("D = 0, the axis") << 0.0 << 220.0;
    QTest::newRow("D = 180, the scale's end") << 180.0 << 880.0;
    QTest::newRow("halfway is an octave up") << 90.0 << 440.0;
    QTest::newRow("a quarter is half an octave up") << 45.0 << 220.0 * std::sqrt(2.0);
    QTest::newRow("below the scale") << -12.0 << 220.0;
    QTest::newRow("above the scale") << 250.0 << 880.0;
}

void GraphSoundTest::readingsSpanTwoOctaves()
{
    QFETCH(double, reading);
    QFETCH(double, pitch);
    QCOMPARE(readingPitch(reading), pitch);
}

void GraphSoundTest::residualsAreSemitones_data()
{
    QTest::addColumn<double>("residual");
    QTest::addColumn<double>("semitones");
    QTest::newRow("on the line") << 0.0 << 0.0;
    QTest::newRow("a unit above") << 1.0 << 1.0;
    QTest::newRow("the reading's resolution below") << -0.29 << -0.29;
    QTest::newRow("an octave above") << 12.0 << 12.0;
    QTest::newRow("far below: two octaves at most") << -40.0 << -24.0;
    QTest::newRow("far above") << 1e9 << 24.0;
}

void GraphSoundTest::residualsAreSemitones()
{
    QFETCH(double, residual);
    QFETCH(double, semitones);
    QVERIFY(std::abs(semitonesBetween(RESIDUAL_REFERENCE_PITCH, residualPitch(residual)) -
                     semitones) < 1e-9);
}

void GraphSoundTest::soundHasItsPitchAndLengthAndNoClick_data()
{
    QTest::addColumn<Voice>("voice");
    QTest::addColumn<double>("pitch");
    QTest::addColumn<double>("seconds");
    QTest::newRow("tone, lowest") << Voice::Tone << 220.0 << 0.3;
    QTest::newRow("tone, highest") << Voice::Tone << 880.0 << 0.3;
    QTest::newRow("tone, short") << Voice::Tone << 500.0 << 0.03;
    QTest::newRow("reference, axis") << Voice::Reference << 220.0 << 0.4;
    QTest::newRow("reference, line") << Voice::Reference << 440.0 << 0.3;
}

void GraphSoundTest::soundHasItsPitchAndLengthAndNoClick()
{
    QFETCH(Voice, voice);
    QFETCH(double, pitch);
    QFETCH(double, seconds);
    const SoundClip clip = render({{{voice, 0.0, seconds, pitch, pitch}}, seconds});
    QCOMPARE(clip.sampleRate, SAMPLE_RATE);
    QCOMPARE(clip.samples.size(), static_cast<std::size_t>(std::lround(seconds * SAMPLE_RATE)));
    comparePitch(pitchOf(clip, {0.0, seconds}), pitch);
    // Faded in and out: the ends are silent, and the first millisecond is
    // quieter than the middle.
    QVERIFY(std::abs(int{clip.samples.front()}) < 50);
    QVERIFY(std::abs(int{clip.samples.back()}) < 50);
    const std::size_t millisecond = SAMPLE_RATE / 1000;
    int start = 0;
    for (std::size_t i = 0; i < millisecond; ++i)
        start = std::max(start, std::abs(int{clip.samples[i]}));
    QVERIFY(start < loudest(clip) / 3);
    QVERIFY(loudest(clip) > 32767 / 10);
}

void GraphSoundTest::exactReadingsPlayInOrderOfC()
{
    const CalibrationFit fit = fitCalibration(exactReadings);
    const SoundClip clip = render(graphScore(exactReadings, fit));
    const std::vector<Span> sounds = soundsIn(clip);
    // The axis, four points, the line.
    QCOMPARE(sounds.size(), std::size_t{6});
    comparePitch(pitchOf(clip, sounds[0]), readingPitch(0.0));
    QVERIFY(sounds[0].length() > 0.3);
    const double readings[] = {18, 36, 54, 72};
    for (int i = 0; i < 4; ++i) {
        const Span tone = sounds[1 + i];
        comparePitch(pitchOf(clip, tone), readingPitch(readings[i]));
        // Short tones, all of one length.
        QVERIFY2(tone.length() > 0.15 && tone.length() < 0.25,
                 qPrintable(QString::number(tone.length())));
        QVERIFY(std::abs(tone.length() - sounds[1].length()) < 0.003);
    }
    // The line rises from the first point's D to the last's, steadily, half a
    // second after the last tone: apart from the points, not lost after them.
    const Span sweep = sounds[5];
    QVERIFY(std::abs(sweep.length() - 3.0) < 0.01);
    QVERIFY2(std::abs(sweep.start - sounds[4].end - 0.5) < 0.01,
             qPrintable(QString::number(sweep.start - sounds[4].end)));
    comparePitch(pitchOf(clip, sweep.start + 0.02, sweep.start + 0.07), readingPitch(18), 0.02);
    comparePitch(pitchOf(clip, sweep.end - 0.07, sweep.end - 0.02), readingPitch(72), 0.02);
    double previous = 0.0;
    for (double t = sweep.start + 0.1; t < sweep.end - 0.1; t += 0.25) {
        const double pitch = pitchOf(clip, t, t + 0.05);
        QVERIFY2(pitch > previous, qPrintable(QStringLiteral("%1 Hz at %2 s").arg(pitch).arg(t)));
        previous = pitch;
    }
    QVERIFY(loudest(clip) < 32767);
}

void GraphSoundTest::sweepClicksAtEachPoint()
{
    // Points at uneven C: the clicks follow C, not the order of the points.
    const std::vector<CalibrationPoint> data =
        points({{0.5, 90}, {0.1, 18}, {0.15, 27}, {0.8, 144}});
    const CalibrationFit fit = fitCalibration(data);
    const SoundClip clip = render(graphScore(data, fit));
    const Span sweep = soundsIn(clip).back();
    const std::vector<double> clicks = clicksIn(clip, sweep);
    QCOMPARE(clicks.size(), std::size_t{4});
    const double concentrations[] = {0.1, 0.15, 0.5, 0.8};
    for (int i = 0; i < 4; ++i) {
        const double expected = (concentrations[i] - 0.1) / 0.7 * 3.0;
        QVERIFY2(std::abs(clicks[i] - expected) < 0.015,
                 qPrintable(QStringLiteral("click %1 at %2 s").arg(i).arg(clicks[i])));
    }
    // Between the clicks the line has no tick in it.
    QVERIFY(amplitudeAt(clip, CLICK_PITCH, sweep.start + 1.0, 0.1) < 0.01);
}

void GraphSoundTest::sweepFollowsTheLineNotThePoints()
{
    // Scattered readings: the line D = 10 + 130·C runs from 23 at the lowest
    // C to 62 at the highest, while the readings go from 20 to 70.
    const std::vector<CalibrationPoint> data = points({{0.1, 20}, {0.2, 30}, {0.3, 70}, {0.4, 50}});
    const CalibrationFit fit = fitCalibration(data);
    const SoundClip clip = render(graphScore(data, fit));
    const Span sweep = soundsIn(clip).back();
    QVERIFY(std::abs(sweep.length() - 3.0) < 0.01);
    comparePitch(pitchOf(clip, sweep.start + 0.02, sweep.start + 0.07), readingPitch(23), 0.01);
    comparePitch(pitchOf(clip, sweep.end - 0.07, sweep.end - 0.02), readingPitch(62), 0.01);
}

void GraphSoundTest::outlierIsMarkedByAClick()
{
    // 0,25 read 15 units above the line through the others.
    const std::vector<CalibrationPoint> data =
        points({{0.1, 18}, {0.2, 36}, {0.25, 60}, {0.3, 54}, {0.4, 72}, {0.5, 90}});
    const CalibrationFit fit = fitCalibration(data);
    QCOMPARE(fit.possibleOutliers, (std::vector<bool>{false, false, true, false, false, false}));
    const Score score = graphScore(data, fit);
    const SoundClip clip = render(score);
    std::vector<double> toneStarts;
    for (const SoundEvent& event : score.events) {
        if (event.voice == Voice::Tone)
            toneStarts.push_back(event.start);
    }
    QCOMPARE(toneStarts.size(), data.size());
    for (std::size_t i = 0; i < toneStarts.size(); ++i) {
        const double click = amplitudeAt(clip, CLICK_PITCH, toneStarts[i], 0.004);
        if (i == 2)
            QVERIFY2(click > 0.05, qPrintable(QString::number(click)));
        else
            QVERIFY2(click < 0.01, qPrintable(QStringLiteral("%1: %2").arg(i).arg(click)));
    }
}

void GraphSoundTest::sweepNeedsALine_data()
{
    QTest::addColumn<std::vector<CalibrationPoint>>("data");
    QTest::addColumn<int>("tones");
    QTest::addColumn<bool>("sweep");
    QTest::newRow("no points") << std::vector<CalibrationPoint>{} << 0 << false;
    QTest::newRow("one point") << points({{0.2, 36}}) << 1 << false;
    QTest::newRow("one concentration") << points({{0.2, 36}, {0.2, 37}, {0.2, 35}}) << 3 << false;
    QTest::newRow("two points") << points({{0.2, 36}, {0.4, 72}}) << 2 << true;
}

void GraphSoundTest::sweepNeedsALine()
{
    QFETCH(std::vector<CalibrationPoint>, data);
    QFETCH(int, tones);
    QFETCH(bool, sweep);
    const SoundClip clip = render(graphScore(data, fitCalibration(data)));
    const std::vector<Span> sounds = soundsIn(clip);
    if (tones == 0) {
        QVERIFY(clip.samples.empty());
        return;
    }
    QCOMPARE(static_cast<int>(sounds.size()), 1 + tones + (sweep ? 1 : 0));
    const double tail = sounds.back().end - sounds.back().start;
    QCOMPARE(tail > 2.0, sweep);
    for (int i = 1; i <= tones; ++i)
        comparePitch(pitchOf(clip, sounds[i]), readingPitch(data[i - 1].reading));
}

void GraphSoundTest::pointTone()
{
    const SoundClip clip = render(pointScore({3, 0.3, 54}));
    const std::vector<Span> sounds = soundsIn(clip);
    QCOMPARE(sounds.size(), std::size_t{1});
    comparePitch(pitchOf(clip, sounds[0]), readingPitch(54));
    QVERIFY(std::abs(sounds[0].length() - 0.3) < 0.01);
    // Whole, faded out: the clip does not cut it short with a click.
    QVERIFY(std::abs(int{clip.samples.back()}) < 50);
}

void GraphSoundTest::residualAboveOrBelowTheLine_data()
{
    QTest::addColumn<double>("residual");
    QTest::newRow("on the line") << 0.0;
    QTest::newRow("3 above") << 3.0;
    QTest::newRow("3 below") << -3.0;
    QTest::newRow("half a unit above") << 0.5;
    QTest::newRow("far off, below") << -60.0;
}

void GraphSoundTest::residualAboveOrBelowTheLine()
{
    QFETCH(double, residual);
    const SoundClip clip = render(residualScore(residual));
    const std::vector<Span> sounds = soundsIn(clip);
    QCOMPARE(sounds.size(), std::size_t{2});
    const double reference = pitchOf(clip, sounds[0]);
    comparePitch(reference, RESIDUAL_REFERENCE_PITCH);
    const double semitones = semitonesBetween(reference, pitchOf(clip, sounds[1]));
    const double expected = std::clamp(residual, -24.0, 24.0);
    QVERIFY2(std::abs(semitones - expected) < 0.1,
             qPrintable(QStringLiteral("%1 semitones").arg(semitones)));
    // Both whole, the second faded out rather than cut short with a click.
    for (const Span& sound : sounds)
        QVERIFY2(std::abs(sound.length() - 0.3) < 0.01,
                 qPrintable(QString::number(sound.length())));
    QVERIFY(std::abs(int{clip.samples.back()}) < 50);
}

void GraphSoundTest::pointThenItsResidualEachWhole()
{
    // A row of the table of points: its tone, then its residual's two, one
    // after another and none cut short by the end of the clip.
    const Score point = pointScore({5, 0.5, 95});
    const Score residual = residualScore(2.0);
    const SoundClip clip = render(joined(point, residual));
    QVERIFY(std::abs(static_cast<double>(clip.samples.size()) / clip.sampleRate -
                     (point.duration + residual.duration)) < 0.01);
    const std::vector<Span> sounds = soundsIn(clip, 0.03);
    QCOMPARE(sounds.size(), std::size_t{3});
    comparePitch(pitchOf(clip, sounds[0]), readingPitch(95));
    for (const Span& sound : sounds)
        QVERIFY2(std::abs(sound.length() - 0.3) < 0.01,
                 qPrintable(QString::number(sound.length())));
    QVERIFY(sounds[1].start >= sounds[0].end);
    QVERIFY(std::abs(int{clip.samples.back()}) < 50);
}

void GraphSoundTest::longJournalStaysShort()
{
    // A class's journal of 100 000 entries plays in seconds, not hours, from
    // the lowest C to the highest.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> concentration(0.01, 0.99);
    std::normal_distribution<double> noise(0.0, 2.0);
    std::vector<CalibrationPoint> data;
    for (long long i = 1; i <= 100'000; ++i) {
        const double c = concentration(random);
        data.push_back({i, c, std::round(180.0 * c + noise(random))});
    }
    const auto [lowest, highest] =
        std::minmax_element(data.begin(), data.end(), [](const auto& a, const auto& b) {
            return a.concentration < b.concentration;
        });
    const Score score = graphScore(data, fitCalibration(data));
    QVERIFY(score.duration < 15.0);
    std::vector<double> tones;
    for (const SoundEvent& event : score.events) {
        if (event.voice == Voice::Tone)
            tones.push_back(event.startPitch);
    }
    QCOMPARE(tones.size(), MOST_POINT_TONES);
    QCOMPARE(tones.front(), readingPitch(lowest->reading));
    QCOMPARE(tones.back(), readingPitch(highest->reading));
    const SoundClip clip = render(score);
    QVERIFY(loudest(clip) < 32767);
}

QTEST_APPLESS_MAIN(GraphSoundTest)
#include "graphsound_test.moc"
