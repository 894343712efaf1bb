/*
 * Renders the siren voice offline and checks its pitch, envelope, modulation, level and offset at
 * known times. Each test builds its own sirens, at 48 kHz unless it asks for another rate, sets
 * their knobs, opens them with setTrigger and renders them. A siren keeps its state between calls
 * to play, so successive calls make one timeline and the order of knob changes, triggers and
 * renders is part of the test. Results are read from the samples or from values the siren
 * publishes, such as outputFrequency and envelope, after a block.
 */
#include "engine/SirenGeneratorFixture.h"

#include "support/Measure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
using test::play;
using test::Siren;

// The fundamental of a steady tone from the spacing of its rising zero crossings.
double measuredHz (const juce::AudioBuffer<float>& buffer, double fromSeconds, double toSeconds, double sampleRate = test::defaultRate)
{
    const auto* x = buffer.getReadPointer (0);
    const int start = static_cast<int> (fromSeconds * sampleRate), end = static_cast<int> (toSeconds * sampleRate);
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (int i = start + 1; i < end; ++i)
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            // The crossing is placed between two samples by a straight line: from -0.2 to 0.6 it
            // lies a quarter of a sample after i - 1. Whole samples alone would make the reading
            // coarser in short windows.
            const double at = i - 1 + x[i - 1] / (x[i - 1] - x[i]);
            if (first < 0.0)
                first = at;
            last = at;
            ++crossings;
        }
    // Crossings enclose one cycle fewer than their number: five crossings spanning 480 samples at
    // 48000 Hz give 4 * 48000 / 480 = 400 Hz. With fewer than two there is no cycle to measure and
    // the result is 0, which fails the comparisons below.
    return crossings < 2 ? 0.0 : (crossings - 1) * sampleRate / (last - first);
}

// The samples after which the siren first reaches `level` (or leaves it when falling).
int samplesUntilEnvelope (SirenGenerator& siren, float level, bool rising, int limit)
{
    // Blocks of one sample let the envelope be read after every sample, so the returned count is
    // exact. A level not reached within limit samples gives -1.
    juce::AudioBuffer<float> one (2, 1);
    for (int n = 1; n <= limit; ++n)
    {
        one.clear();
        juce::dsp::AudioBlock<float> block (one);
        siren.render (block);
        const auto e = siren.envelope.load();
        if (rising ? e >= level : e <= level)
            return n;
    }
    return -1;
}
}   // namespace

TEST (SirenGenerator, ClosedSilentSirenLeavesTheBlockUntouched)
{
    Siren s;
    // The decay of 0.05 s is over well before the 0.1 s tail below ends, while a glide of 0.5 s
    // would still be under way; only a restarted voice can be at exactly 400 Hz by then.
    s.siren.decay = 0.05f;
    s.siren.porta = 0.5f;
    const auto input = test::whiteNoise (0.5f, 4 * test::defaultBlock);
    auto render = [&] { return test::renderInPlace (input, test::defaultBlock, [&] (auto& b) { s.siren.render (b); }); };
    EXPECT_EQ (test::maxDifference (render(), input), 0.0f);

    s.siren.pitch = 200.0f;
    s.siren.setTrigger (true);
    EXPECT_GT (test::maxDifference (render(), input), 0.01f);
    s.siren.setTrigger (false);
    s.siren.pitch = 400.0f;   // the tail still glides toward the new pitch
    play (s.siren, 0.1);
    ASSERT_EQ (s.siren.envelope.load(), 0.0f);
    EXPECT_EQ (s.siren.glidedPitch.load(), 400.0f) << "the block after the release restarts the voice";
    EXPECT_EQ (test::maxDifference (render(), input), 0.0f) << "later blocks add exact zeros";
}

TEST (SirenGenerator, EnvelopeRisesIn8msAndFallsOverItsDecay)
{
    struct Case
    {
        float decaySeconds;
        bool opening;
        int expectedSamples;
    };
    // At 48 kHz 8 ms are 384 samples, 0.3 s are 14400 and 0.01 s are 480; a decay of 9 s counts as
    // 5 s, which is 240000.
    for (const auto c : { Case { 0.3f, true, 384 }, Case { 0.3f, false, 14400 }, Case { 0.01f, false, 480 },
                          Case { 9.0f, false, 240000 } /* limited to 5 s */ })
    {
        SCOPED_TRACE (c.decaySeconds);
        Siren s;
        s.siren.decay = c.decaySeconds;
        s.siren.setTrigger (true);
        if (! c.opening)
        {
            ASSERT_GT (samplesUntilEnvelope (s.siren, 1.0f, true, 1000), 0);
            s.siren.setTrigger (false);
        }
        const auto n = c.opening ? samplesUntilEnvelope (s.siren, 1.0f, true, 1000)
                                 : samplesUntilEnvelope (s.siren, 0.0f, false, 300000);
        EXPECT_NEAR (n, c.expectedSamples, 1);
    }
}

TEST (SirenGenerator, SweepRepeatsEveryTwoSecondsAtRateOneAndSpansItsDepth)
{
    struct Case
    {
        float pitchHz, depthSemitones;
    };
    for (const auto c : { Case { 280.0f, 24.0f }, Case { 100.0f, 7.0f }, Case { 600.0f, 48.0f } })
    {
        SCOPED_TRACE (c.pitchHz);
        Siren s;
        s.siren.mode = 2;
        s.siren.modRate = 1.0f;
        s.siren.pitch = c.pitchHz;
        s.siren.modDepth = c.depthSemitones;
        s.siren.setTrigger (true);
        std::vector<float> trace;   // one value per 16 samples
        play (s.siren, 6.0, 16, [&] (double) { trace.push_back (s.siren.outputFrequency.load()); });

        // 48000 / 16 = 3000 values a second and 6000 in a cycle of 2 s, so the 6 s trace holds
        // three cycles. The extremes are taken from the second, after the start has passed.
        const size_t perSecond = 3000, cycle = 2 * perSecond;
        const auto firstCycle = trace.begin() + static_cast<long> (cycle);
        const auto [low, high] = std::minmax_element (firstCycle, firstCycle + static_cast<long> (cycle));
        // Twelve semitones double the pitch: 280 Hz with 24 semitones tops out at 1120 Hz, and 600
        // Hz with 48 at 9600 Hz, below the 16 kHz limit.
        const float top = std::min (16000.0f, c.pitchHz * std::exp2 (c.depthSemitones / 12.0f));
        EXPECT_NEAR (*low, c.pitchHz, c.pitchHz * 0.005f);
        EXPECT_NEAR (*high, top, top * 0.005f);

        // Rising through the middle of the sweep: once per cycle, 2.00 s apart.
        const float middle = 0.5f * (*low + *high);
        std::vector<size_t> rises;
        for (size_t i = 1; i < trace.size(); ++i)
            if (trace[i - 1] < middle && trace[i] >= middle)
                rises.push_back (i);
        ASSERT_GE (rises.size(), 2u);
        EXPECT_NEAR (static_cast<double> (rises[1] - rises[0]), static_cast<double> (cycle), 1.0);
        // Every 97th value of the second cycle must match the one 6000 places later, so the whole
        // course repeats and not just its extremes.
        for (size_t i = cycle; i + cycle < trace.size(); i += 97)
            EXPECT_NEAR (trace[i], trace[i + cycle], trace[i] * 0.005f) << "at block " << i;
    }
}

TEST (SirenGenerator, StepModePlaysItsPatternWhateverThePitch)
{
    // Eight steps of 0.5 s each; the ninth value repeats the first because the pattern starts
    // over.
    const double expectedHz[] = { 519, 689, 848, 432, 300, 735, 832, 496, 519 };
    for (const float pitchHz : { 60.0f, 280.0f, 2500.0f })
    {
        SCOPED_TRACE (pitchHz);
        Siren s;
        s.siren.mode = 6;
        s.siren.modRate = 1.0f;
        s.siren.pitch = pitchHz;
        s.siren.waveform = 0;
        s.siren.tone = 1.0f;
        s.siren.setTrigger (true);
        const auto out = play (s.siren, 4.5);
        for (int step = 0; step < 9; ++step)
            EXPECT_NEAR (measuredHz (out, step * 0.5 + 0.05, step * 0.5 + 0.45), expectedHz[step], expectedHz[step] * 0.01)
                << "step " << step;
    }
}

TEST (SirenGenerator, OneShotRiseHoldsItsTopUntilARetriggeredStart)
{
    Siren s;
    s.siren.mode = 7;
    s.siren.pitch = 300.0f;
    s.siren.modDepth = 12.0f;
    // The 5 s decay keeps the voice sounding through the 0.2 s releases below, so a new start
    // meets a note that has not ended.
    s.siren.decay = 5.0f;
    s.siren.setTrigger (true);
    float atOneSecond = 0.0f;
    play (s.siren, 2.5, 32, [&] (double t) {
        if (std::abs (t - 1.0) < 0.0003)
            atOneSecond = s.siren.outputFrequency.load();
    });
    // The rise goes from 300 to 600 Hz in 2 s with the square of time: at half time 0.25 of the
    // 300 Hz is covered, giving 375 Hz.
    EXPECT_NEAR (atOneSecond, 300.0f * 1.25f, 3.0f) << "a quarter of the way up at half time";
    EXPECT_NEAR (s.siren.outputFrequency.load(), 600.0f, 3.0f);

    s.siren.lfoRetrig = false;
    s.siren.setTrigger (false);
    play (s.siren, 0.2);
    s.siren.setTrigger (true);
    play (s.siren, 0.5);
    EXPECT_NEAR (s.siren.outputFrequency.load(), 600.0f, 3.0f) << "a start without retrigger keeps the top";

    s.siren.lfoRetrig = true;
    s.siren.setTrigger (false);
    play (s.siren, 0.2);
    s.siren.setTrigger (true);
    play (s.siren, 32.0 / test::defaultRate);
    EXPECT_NEAR (s.siren.outputFrequency.load(), 300.0f, 3.0f) << "a retriggered start rises again";
}

TEST (SirenGenerator, ClearedSweepStartsFromItsBeginningWithinOneBlock)
{
    Siren s;
    s.siren.mode = 7;
    s.siren.pitch = 300.0f;
    s.siren.setTrigger (true);
    play (s.siren, 2.5);
    ASSERT_NEAR (s.siren.outputFrequency.load(), 1200.0f, 6.0f);

    // Both clears come before another block is rendered, with a mode change between them. The next
    // block must still start the rise from 300 Hz.
    s.siren.mode = 2;
    s.siren.clearSweepState();
    s.siren.mode = 7;
    s.siren.clearSweepState();
    play (s.siren, test::defaultBlock / test::defaultRate);
    EXPECT_NEAR (s.siren.outputFrequency.load(), 300.0f, 3.0f);
}

TEST (SirenGenerator, RetriggeredNoteSkipsTheGlideAndRestartsTheLfo)
{
    for (const bool retrig : { true, false })
    {
        SCOPED_TRACE (retrig);
        Siren s;
        s.siren.mode = 0;   // steady pitch
        s.siren.porta = 0.5f;
        s.siren.decay = 5.0f;
        s.siren.pitch = 200.0f;
        s.siren.lfoRetrig = retrig;
        s.siren.setTrigger (true);
        play (s.siren, 3.0);
        s.siren.setTrigger (false);
        play (s.siren, 0.1);
        s.siren.pitch = 800.0f;
        s.siren.setTrigger (true);
        // After 32 samples, 0.67 ms, a glide of 0.5 s has hardly begun: a pitch near 800 Hz means
        // the glide was skipped, one below 210 Hz that it started from 200.
        play (s.siren, 32.0 / test::defaultRate);
        if (retrig)
            EXPECT_NEAR (s.siren.outputFrequency.load(), 800.0f, 8.0f);
        else
            EXPECT_LT (s.siren.outputFrequency.load(), 210.0f) << "glides from the last note";
    }

    // The LFO: a note restarted without retrigger carries on where an unbroken one is.
    Siren held, broken;
    // Both sirens render 0.5 + 0.2 + 0.3 s, so they can be compared at the same moment; they
    // differ only in the release and restart of broken.
    for (auto* s : { &held, &broken })
    {
        s->siren.modRate = 1.0f;
        s->siren.decay = 5.0f;
        s->siren.lfoRetrig = false;
        s->siren.setTrigger (true);
        play (s->siren, 0.5);
    }
    broken.siren.setTrigger (false);
    play (held.siren, 0.2);
    play (broken.siren, 0.2);
    broken.siren.setTrigger (true);
    play (held.siren, 0.3);
    play (broken.siren, 0.3);
    EXPECT_NEAR (broken.siren.outputFrequency.load(), held.siren.outputFrequency.load(), 1.0f);

    broken.siren.lfoRetrig = true;
    broken.siren.lfoStartPh = 1.5f;   // the sine LFO's bottom
    broken.siren.setTrigger (false);
    play (broken.siren, 0.2);
    broken.siren.setTrigger (true);
    // At its bottom the LFO leaves the pitch at the knob's 280 Hz, and only 16 samples are
    // rendered so that it hardly moves away from there.
    play (broken.siren, 16.0 / test::defaultRate);
    EXPECT_NEAR (broken.siren.outputFrequency.load(), 280.0f, 1.5f);
}

TEST (SirenGenerator, SubOctaveSitsUnderTheToneAndRisesWhenSwitchedOn)
{
    auto subBelowFundamentalDb = [] (bool subOn) {
        Siren s;
        s.siren.mode = 0;
        s.siren.waveform = 0;
        s.siren.tone = 1.0f;
        s.siren.pitch = 400.0f;
        s.siren.subOn = subOn;
        s.siren.setTrigger (true);
        const auto out = play (s.siren, 1.0);
        // The difference of two levels in dB is their ratio, so the loudness of the voice drops
        // out. Even with the switch off the sub-octave at 200 Hz lies 24 to 36 dB under the tone;
        // the switch adds 6 to 12 dB.
        return test::toneDb (out, 200.0, test::defaultRate, 0, 4800) - test::toneDb (out, 400.0, test::defaultRate, 0, 4800);
    };
    const auto off = subBelowFundamentalDb (false), on = subBelowFundamentalDb (true);
    EXPECT_GT (off, -36.0f);
    EXPECT_LT (off, -24.0f);
    EXPECT_GE (on - off, 6.0f);
    EXPECT_LE (on - off, 12.0f);
}

// The drive makes every wave a little lopsided. Its mean must stay out of the
// output: there it would cost the master headroom and thump in and out as the
// envelope opens and closes. Read through a window that keeps the note's tones
// (a sub-octave of 55 Hz and up) from counting: over the held note once the
// first cycles have passed, around the close and over the whole note. Around the
// opening the wave's own first cycles under the 8 ms attack read up to -67 dBFS
// (at 110 Hz); an offset switched in with the note read -40.
TEST (SirenGenerator, OpensAndClosesWithoutAnOffset)
{
    constexpr double openAt = 0.5, settled = 2.0, closeAt = 4.0, endAt = 5.0, around = 0.25;
    const auto frame = [] (double seconds) { return static_cast<int> (seconds * test::defaultRate); };
    for (const int waveform : { 0, 1, 2, 3 })
        for (const bool subOn : { false, true })
            for (const float pitchHz : { 110.0f, 440.0f })
            {
                SCOPED_TRACE (testing::Message() << "wave " << waveform << (subOn ? ", sub" : "") << ", " << pitchHz << " Hz");
                Siren s;
                s.siren.mode = 0;
                s.siren.pitch = pitchHz;
                s.siren.waveform = waveform;
                s.siren.subOn = subOn;
                s.siren.decay = 0.3f;
                int rendered = 0;
                const auto out = play (s.siren, endAt, test::defaultBlock, [&] (double) {
                    // The callback runs after a block, so the trigger acts from the next block on
                    // and the note opens at the first block end at or past 0.5 s. Between the
                    // edges the same value is simply set again.
                    rendered += test::defaultBlock;
                    s.siren.setTrigger (rendered >= frame (openAt) && rendered < frame (closeAt));
                });
                const auto held = frame (settled), heldFrames = frame (closeAt - around - settled);
                // Silence would meet every offset limit below, so the note must first be shown to
                // sound.
                ASSERT_GT (test::rmsDb (out, 0, held, heldFrames), -30.0f) << "the note sounds";
                EXPECT_LT (test::meanDb (out, 0, frame (openAt - around), frame (2 * around), true), -60.0f) << "opening";
                EXPECT_LT (test::meanDb (out, 0, held, heldFrames, true), -80.0f) << "held";
                EXPECT_LT (test::meanDb (out, 0, frame (closeAt - around), frame (2 * around), true), -80.0f) << "closing";
                EXPECT_LT (test::meanDb (out), -80.0f) << "whole note";
            }
}

TEST (SirenGenerator, SquareTremoloAlternatesTheLevelEvery100ms)
{
    Siren s;
    s.siren.mode = 0;
    s.siren.waveform = 0;
    s.siren.pitch = 400.0f;
    s.siren.tremRate = 5.0f;
    s.siren.tremDepth = 0.5f;
    s.siren.setTrigger (true);
    const auto out = play (s.siren, 1.0);
    // A tremolo of 5 Hz has halves of 0.1 s, 4800 samples. Each reading takes the middle 2880,
    // skipping 960 at both ends to stay clear of the level changes.
    const int tenthSecond = static_cast<int> (test::defaultRate / 10), window = tenthSecond * 3 / 5;
    for (int half = 2; half < 9; ++half)
    {
        const auto here = test::rmsDb (out, 0, half * tenthSecond + tenthSecond / 5, window);
        const auto next = test::rmsDb (out, 0, (half + 1) * tenthSecond + tenthSecond / 5, window);
        EXPECT_NEAR (std::abs (here - next), 6.0f, 1.0f) << "half " << half;
        EXPECT_EQ (here > next, half % 2 == 0) << "loud half first";
    }
}

TEST (SirenGenerator, StaysInTuneAtEverySampleRate)
{
    for (const double sampleRate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (sampleRate);
        // Prepared first for 22050 Hz and then for the rate under test: anything kept from the
        // first call would shift the pitch.
        Siren s (22050.0);
        s.siren.prepare (sampleRate);
        s.siren.mode = 6;
        s.siren.modRate = 1.0f;
        s.siren.waveform = 0;
        s.siren.tone = 1.0f;
        s.siren.setTrigger (true);
        const auto out = play (s.siren, 1.0, sampleRate);
        EXPECT_NEAR (measuredHz (out, 0.05, 0.45, sampleRate), 519.0, 519.0 * 0.01);
        EXPECT_NEAR (measuredHz (out, 0.55, 0.95, sampleRate), 689.0, 689.0 * 0.01);
    }
}

TEST (SirenGenerator, OpenToneNeverScreamsAtTheNyquistFrequency)
{
    struct Case
    {
        double sampleRate;
        int modDestFlags, lfoWave;
    };
    // Square LFO at its top for the first second: the LFO holds the filter wide open.
    for (const auto c : { Case { 44100.0, 0, 0 }, Case { 48000.0, 2, 3 }, Case { 44100.0, 2, 3 }, Case { 96000.0, 2, 3 } })
    {
        SCOPED_TRACE (c.sampleRate);
        SCOPED_TRACE (c.modDestFlags);
        Siren s (c.sampleRate);
        s.siren.mode = 0;
        s.siren.waveform = 0;
        s.siren.pitch = 300.0f;
        s.siren.tone = 1.0f;
        s.siren.modDestFlags = c.modDestFlags;
        s.siren.lfoWave = c.lfoWave;
        s.siren.setTrigger (true);
        const auto out = play (s.siren, 0.9, c.sampleRate);
        // An oscillation at half the sample rate would add crossings and push the reading far
        // above 300 Hz.
        EXPECT_NEAR (measuredHz (out, 0.1, 0.9, c.sampleRate), 300.0, 3.0);
        EXPECT_LT (test::peakDb (out), -3.0f);
    }
}
