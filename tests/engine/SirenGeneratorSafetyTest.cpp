// The siren under hostile settings, random knob moves and a busy panel thread.

#include "engine/SirenGeneratorFixture.h"

#include "support/AllocationGuard.h"
#include "support/Measure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <random>
#include <thread>
#include <vector>

namespace
{
using test::play;
using test::Siren;
using test::infinity;
using test::notANumber;
}   // namespace

TEST (SirenGeneratorSafety, StaysBoundedAndFiniteWhileEverythingMoves)
{
    Siren s;
    s.siren.volume = 1.0f;
    s.siren.setTrigger (true);
    // The fixed seed makes the knob moves the same in every run with one standard library; the
    // distributions may map the same numbers differently in another.
    std::mt19937 random (7);
    auto uniform = [&] (float lo, float hi) { return std::uniform_real_distribution<float> (lo, hi) (random); };
    auto pick = [&] (int lo, int hi) { return std::uniform_int_distribution<int> (lo, hi) (random); };
    float lowestHz = 1.0e9f, highestHz = 0.0f;
    // The callback runs after each block of 256 samples, so one setting lasts for 5.3 ms and 20 s
    // bring 3750 changes. The knobs are drawn independently, so unusual combinations come up too.
    const auto out = play (s.siren, 20.0, 256, [&] (double) {
        auto& g = s.siren;
        g.pitch = uniform (1.0f, 12000.0f);
        g.modRate = uniform (0.01f, 30.0f);
        g.modDepth = uniform (0.0f, 48.0f);
        g.tone = uniform (0.0f, 1.0f);
        g.porta = uniform (0.0f, 1.0f);
        g.tremRate = uniform (0.0f, 30.0f);
        g.tremDepth = uniform (0.0f, 1.0f);
        g.lfo2Depth = uniform (0.0f, 12.0f);
        g.lfo2Rate = uniform (0.1f, 30.0f);
        g.subOn = pick (0, 1) == 1;
        g.waveform = pick (0, 3);
        g.lfoWave = pick (0, 3);
        g.mode = pick (1, 7);
        g.modDestFlags = pick (0, 7);
        g.bend = pick (0, 1) == 1;
        if (pick (0, 40) == 0)
            g.setTrigger (! g.trigger.load());
        lowestHz = std::min (lowestHz, g.outputFrequency.load());
        highestHz = std::max (highestHz, g.outputFrequency.load());
    });
    EXPECT_TRUE (test::allFinite (out));
    EXPECT_LE (test::peakDb (out), 0.0f);
    EXPECT_GE (lowestHz, 20.0f);
    EXPECT_LE (highestHz, 16000.0f);
    EXPECT_GT (test::rmsDb (out), -40.0f) << "and it did sound";
}

TEST (SirenGeneratorSafety, ToneFilterStatesStayWithinFourAtFullResonance)
{
    SirenGenerator::ToneFilterState state;
    float worst = 0.0f;
    for (int i = 0; i < 48000; ++i)
    {
        // A square wave of 1000 times full scale, 20 samples up and 20 down, which is 1200 Hz at
        // 48 kHz.
        const float input = (i / 20) % 2 == 0 ? 1000.0f : -1000.0f;
        SirenGenerator::toneFilter (state, input, 0.85f, 0.1f);
        worst = std::max ({ worst, std::abs (state.band), std::abs (state.low) });
    }
    EXPECT_LE (worst, 4.0f);
    // The lower bound shows that the input really drives the states to their limit; without it a
    // weak input would pass the check above.
    EXPECT_GT (worst, 3.9f);
}

TEST (SirenGeneratorSafety, HostileParametersKeepTheVoiceSounding)
{
    struct Case
    {
        const char* name;
        std::atomic<float> SirenGenerator::*parameter;
        float hostile, sane;
    };
    const Case cases[] = {
        { "modRate 0", &SirenGenerator::modRate, 0.0f, 0.5f },
        { "modRate NaN", &SirenGenerator::modRate, notANumber, 0.5f },
        { "pitch inf", &SirenGenerator::pitch, infinity, 280.0f },
        { "pitch -inf", &SirenGenerator::pitch, -infinity, 280.0f },
        { "pitch huge", &SirenGenerator::pitch, 1.0e30f, 280.0f },
        { "modDepth huge", &SirenGenerator::modDepth, 1.0e9f, 24.0f },
        { "tone NaN", &SirenGenerator::tone, notANumber, 0.5f },
        { "decay NaN", &SirenGenerator::decay, notANumber, 0.3f },
        { "porta -1", &SirenGenerator::porta, -1.0f, 0.0f },
        { "porta inf", &SirenGenerator::porta, infinity, 0.0f },
        { "lfo2Rate NaN", &SirenGenerator::lfo2Rate, notANumber, 5.0f },
        { "lfo2Depth inf", &SirenGenerator::lfo2Depth, infinity, 2.0f },
        { "tremRate inf", &SirenGenerator::tremRate, infinity, 5.0f },
        { "tremDepth 50", &SirenGenerator::tremDepth, 50.0f, 0.5f },
        { "volume NaN", &SirenGenerator::volume, notANumber, 0.7f },
        { "lfoStartPh NaN", &SirenGenerator::lfoStartPh, notANumber, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Mode 2 sweeps, mode 6 steps through a pattern and mode 7 rises once and holds, so each
        // hostile value meets three different ways to reach a pitch.
        for (const int shownMode : { 2, 6, 7 })
        {
            Siren s;
            s.siren.mode = shownMode;
            s.siren.waveform = 0;
            // These ordinary values come before the hostile one, which replaces one of them in the
            // lfo2Depth, tremRate and tremDepth rows. In the other order the hostile value would
            // be overwritten.
            s.siren.lfo2Depth = 2.0f;
            s.siren.tremRate = 5.0f;
            s.siren.tremDepth = 0.5f;
            (s.siren.*c.parameter) = c.hostile;
            s.siren.setTrigger (true);
            const auto out = play (s.siren, 0.5);
            ASSERT_TRUE (test::allFinite (out)) << "mode " << shownMode;
            // Silence reads -200; a huge pitch plays at 16 kHz, far above the tone
            // filter's corner, near -52.
            EXPECT_GT (test::rmsDb (out, 0, 4800), -60.0f) << "mode " << shownMode;

            // Back to a sane value and a steady pitch, the voice plays in tune again.
            (s.siren.*c.parameter) = c.sane;
            // The same siren plays on, so a not-a-number or infinity left in its glide, LFO or
            // filter would still show here. Mode 0 without the second LFO leaves only the knob's
            // pitch, which is 280 Hz in every case.
            s.siren.mode = 0;
            s.siren.lfo2On = false;
            const auto after = play (s.siren, 0.2);
            EXPECT_NEAR (s.siren.outputFrequency.load(), 280.0f, 2.0f);
            EXPECT_TRUE (test::allFinite (after));
        }
    }
}

TEST (SirenGeneratorSafety, StepModeStillAdvancesAtTheSlowestRate)
{
    // All three rates must behave like 0.01. A step takes 0.5 s at rate 1, hence 50 s at 0.01: at
    // 49 s the first pitch of the pattern still sounds, at 51 s the second.
    for (const float slowRate : { 0.0f, -5.0f, 0.01f })
    {
        SCOPED_TRACE (slowRate);
        Siren s;
        s.siren.mode = 6;
        s.siren.modRate = slowRate;
        s.siren.setTrigger (true);
        std::vector<float> heard;
        play (s.siren, 51.0, 4800, [&] (double seconds) {
            // Blocks of 4800 samples end every 0.1 s, so exactly one block end falls within 0.01 s
            // of each time and heard gets two values.
            if (std::abs (seconds - 49.0) < 0.01 || std::abs (seconds - 51.0) < 0.01)
                heard.push_back (s.siren.outputFrequency.load());
        });
        ASSERT_EQ (heard.size(), 2u);
        EXPECT_NEAR (heard[0], 519.0f, 519.0f * 0.005f);
        EXPECT_NEAR (heard[1], 689.0f, 689.0f * 0.005f);
    }
}

TEST (SirenGeneratorSafety, OutOfRangeChoicesFallBackToTheirDefaults)
{
    // A mode outside 1..7 plays a steady pitch.
    for (const int oddMode : { 0, 8, -3 })
    {
        Siren s;
        s.siren.mode = oddMode;
        s.siren.setTrigger (true);
        float lowest = 1.0e9f, highest = 0.0f;
        play (s.siren, 2.0, 64, [&] (double) {
            lowest = std::min (lowest, s.siren.outputFrequency.load());
            highest = std::max (highest, s.siren.outputFrequency.load());
        });
        EXPECT_NEAR (lowest, 280.0f, 1.0f) << oddMode;
        EXPECT_NEAR (highest, 280.0f, 1.0f) << oddMode;
    }

    // An unknown waveform plays the pulse, an unknown LFO shape the sine.
    auto rendered = [] (int wave, int lfoShape) {
        // A new siren for each render starts from the same state, so equal settings give equal
        // samples and the differences below can be compared with exactly zero.
        Siren s;
        s.siren.waveform = wave;
        s.siren.lfoWave = lfoShape;
        s.siren.modRate = 3.0f;
        s.siren.setTrigger (true);
        return play (s.siren, 0.5);
    };
    EXPECT_EQ (test::maxDifference (rendered (17, 0), rendered (3, 0)), 0.0f);
    EXPECT_EQ (test::maxDifference (rendered (3, -2), rendered (3, 0)), 0.0f);
    // Waveforms 2 and 3 do differ, so the zero differences above are not due to the setting being
    // ignored.
    EXPECT_GT (test::maxDifference (rendered (2, 0), rendered (3, 0)), 0.01f);
}

TEST (SirenGeneratorSafety, RendersWithoutAllocatingWhileKnobsMove)
{
    Siren s;
    s.siren.setTrigger (true);
    juce::AudioBuffer<float> buffer (2, test::defaultBlock);
    // The guard is created after the siren and the buffer, so their own allocations are not
    // counted.
    test::AllocationGuard guard;
    for (int i = 0; i < 10000; ++i)
    {
        buffer.clear();
        s.siren.mode = 1 + i % 7;
        s.siren.pitch = 30.0f + static_cast<float> (i % 300) * 10.0f;
        s.siren.waveform = i % 4;
        s.siren.modDestFlags = i % 8;
        s.siren.tremRate = static_cast<float> (i % 30);
        s.siren.tremDepth = 0.5f;
        s.siren.lfo2Depth = static_cast<float> (i % 12);
        if (i % 100 == 0)
            s.siren.setTrigger (! s.siren.trigger.load());
        if (i % 333 == 0)
            s.siren.reset();
        if (i % 250 == 0)
            s.siren.clearSweepState();
        // The block only refers to the buffer's samples, so making one for each pass allocates
        // nothing.
        juce::dsp::AudioBlock<float> block (buffer);
        s.siren.render (block);
    }
    EXPECT_EQ (guard.allocations(), 0u);
    EXPECT_TRUE (test::allFinite (buffer));
}

TEST (SirenGeneratorSafety, ControlsFromAnotherThreadDuringRenderAreSafe)
{
    Siren s;
    std::atomic<bool> stop { false };
    std::thread panel ([&] {
        // The panel repeats its moves without waiting for the audio side, so trigger, mode, sweep
        // clearing and reset can land in the middle of a block.
        for (int i = 0; ! stop.load(); ++i)
        {
            s.siren.setTrigger (i % 3 != 0);
            s.siren.mode = 1 + i % 7;
            s.siren.clearSweepState();
            if (i % 5 == 0)
                s.siren.reset();
            s.siren.pitch = 100.0f + static_cast<float> (i % 50);
            std::this_thread::yield();
        }
    });
    juce::AudioBuffer<float> buffer (2, 64);
    bool finite = true;
    for (int i = 0; i < 5000; ++i)
    {
        buffer.clear();
        juce::dsp::AudioBlock<float> block (buffer);
        s.siren.render (block);
        // Once false, finite stays false, so one bad block among the 5000 is enough to fail the
        // test.
        finite = finite && test::allFinite (buffer);
        (void) s.siren.outputFrequency.load();
    }
    // stop must be set before join, or the panel loop would never end; join must come before the
    // end of the scope, because the thread uses s and stop by reference.
    stop = true;
    panel.join();
    EXPECT_TRUE (finite);
}
