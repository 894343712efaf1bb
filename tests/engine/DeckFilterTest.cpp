/*
 * Renders tones, noise and pulses through the deck's low and high pass filter and checks the
 * level, stability and exact samples of what comes out. A shared helper readies a filter and
 * switches it on, another sends a whole buffer through it block by block, and the filter's memory
 * carries over from one such run to the next. Many checks compare two filters: one with a past or
 * an unusual call, the other brought plainly to the same settings. Both must hear identical input
 * for the comparison to mean something.
 */
#include "engine/DeckFilter.h"

#include "support/Measure.h"
#include "support/OfflineRender.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
constexpr float quietPeak = 0.01f;   // keeps the soft clip out of level measurements

// Cutoff and resonance are left alone here, so a test may set them before or after this call. The
// mode is set ahead of prepare() and the switch comes last, so the first block rendered already
// has all three.
void prepareOn (DeckFilter& filter, double rate = test::defaultRate, bool highPass = false)
{
    filter.setHighPass (highPass);
    filter.prepare (test::spec (rate));
    filter.setEnabled (true);
}

// The input is left as it was and the result returned, so one input can feed several filters.
// Calling this again on the same filter continues from the state the last call left.
juce::AudioBuffer<float> run (DeckFilter& filter, const juce::AudioBuffer<float>& input, int blockSize = test::defaultBlock)
{
    return test::renderInPlace (input, blockSize, [&] (juce::dsp::AudioBlock<float>& block) { filter.process (block); });
}

// Level change of a quiet tone through the filter, measured after it settles.
float toneGainDb (DeckFilter& filter, double toneHz, double rate = test::defaultRate)
{
    // One second of tone. The first half gives the filter time to settle, and the input's own
    // level, -40 dB for a peak of 0.01, is subtracted so that only the filter's gain remains.
    const auto frames = static_cast<int> (rate);
    const auto out = run (filter, test::sine (toneHz, quietPeak, frames, rate));
    return test::toneDb (out, toneHz, rate, 0, frames / 2) - test::gainToDb (quietPeak);
}
}   // namespace

TEST (DeckFilter, ResponseOfLowAndHighPass)
{
    struct Case
    {
        bool highPass;
        float cutoffHz, q;
        double toneHz;
        float expectedDb, toleranceDb;
    };
    // At the cutoff a second-order filter's gain equals its Q: 0.707 gives -3 dB and 2 gives 6.02
    // dB. Q 10 would give 20 dB, less 7 dB for the 1/sqrt(5) scaling, hence 13. The -24 dB rows
    // lie two octaves into the stop band, at 12 dB per octave.
    const Case cases[] = {
        { false, 1000, 0.707f, 1000, -3.0f, 0.5f },
        { false, 1000, 0.707f, 4000, -24.0f, 2.0f },
        { false, 1000, 0.707f, 100, 0.0f, 0.5f },
        { true, 1000, 0.707f, 1000, -3.0f, 0.5f },
        { true, 1000, 0.707f, 250, -24.0f, 2.0f },
        { true, 1000, 0.707f, 10000, 0.0f, 0.5f },
        // Resonance peaks: Q 2 is heard in full, Q 10 is scaled by 1/sqrt(5) before the clip.
        { false, 1000, 2.0f, 1000, 6.02f, 0.5f },
        { false, 1000, 10.0f, 1000, 13.0f, 0.5f },
        { true, 1000, 10.0f, 1000, 13.0f, 0.5f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << (c.highPass ? "HP " : "LP ") << c.cutoffHz << " Hz Q " << c.q << " at " << c.toneHz);
        DeckFilter filter;
        prepareOn (filter, test::defaultRate, c.highPass);
        filter.setCutoff (c.cutoffHz);
        filter.setResonance (c.q);
        EXPECT_NEAR (toneGainDb (filter, c.toneHz), c.expectedDb, c.toleranceDb);
    }
}

TEST (DeckFilter, OffPassesTheDeckUntouched)
{
    // Never switched on. The 200 Hz cutoff would plainly change white noise if the filter ran, so
    // an exact match shows that it did not.
    DeckFilter filter;
    filter.prepare (test::spec());
    filter.setCutoff (200.0f);
    const auto input = test::whiteNoise (0.5f, 4096);
    EXPECT_EQ (test::maxDifference (run (filter, input), input), 0.0f);
}

TEST (DeckFilter, TargetStoreGlidesWhileSetCutoffJumps)
{
    // The glide is checked against a second filter that jumps (setCutoff) to the
    // expected cutoff before every 16-sample step: 12080 Hz first, then 40 % closer
    // to 200 Hz each step, so less than 1 % of the way remains after 160 samples.
    const auto input = test::whiteNoise (0.1f, 512);
    DeckFilter gliding;
    prepareOn (gliding);
    run (gliding, test::constant (0.0f, 512));   // switched on and settled at 20 kHz
    gliding.targetCutoff.store (200.0f);
    const auto glided = run (gliding, input);

    std::vector<double> expectedHz;
    // The first step covers 40 % of the way from 20000 to 200 Hz: 20000 - 0.4 * 19800 = 12080. The
    // 32 values serve the 512 frames in steps of 16, one each.
    for (double hz = 12080.0; expectedHz.size() < 32; hz += 0.4 * (200.0 - hz))
        expectedHz.push_back (hz);
    // Each step leaves 0.6 of the distance, so after ten steps 0.6^10, about 0.006, remains.
    ASSERT_LT ((expectedHz[9] - 200.0) / (20000.0 - 200.0), 0.01);

    DeckFilter stepper;
    prepareOn (stepper);
    size_t step = 0;
    const auto stepped = test::renderInPlace (input, 16, [&] (juce::dsp::AudioBlock<float>& block) {
        stepper.setCutoff (static_cast<float> (expectedHz[step++]));
        stepper.process (block);
    });
    EXPECT_LT (test::maxDifference (glided, stepped), 1.0e-4f);

    // A jump takes effect from the first sample of the block.
    DeckFilter fresh;
    // One filter gets its cutoff before prepare(), the other after it. Equal samples mean that the
    // later call leaves no glide behind.
    fresh.setCutoff (200.0f);
    prepareOn (fresh);
    DeckFilter moved;
    prepareOn (moved);
    moved.setCutoff (200.0f);
    EXPECT_EQ (test::maxDifference (run (moved, input), run (fresh, input)), 0.0f);
}

TEST (DeckFilter, SwitchingOnOrChangingModeStartsFromSilence)
{
    enum class Change
    {
        reEnable,
        modeChange,
        newRate
    };
    for (const auto change : { Change::reEnable, Change::modeChange, Change::newRate })
    {
        SCOPED_TRACE (static_cast<int> (change));
        DeckFilter used;
        prepareOn (used);
        used.setCutoff (300.0f);
        used.setResonance (8.0f);
        // Loud noise at high resonance fills the filter's memory, so a state that survived the
        // change would show up in the pulse below.
        run (used, test::whiteNoise (0.9f, 4800));

        DeckFilter fresh;
        fresh.setCutoff (300.0f);
        fresh.setResonance (8.0f);
        if (change == Change::reEnable)
        {
            // A block has to be rendered between the two switches, or process() would never run
            // with the filter off.
            used.setEnabled (false);
            run (used, test::whiteNoise (0.9f, 480));   // bypassed: the old state is kept until the switch
            used.setEnabled (true);
            prepareOn (fresh);
        }
        else if (change == Change::modeChange)
        {
            used.setHighPass (true);
            prepareOn (fresh, test::defaultRate, true);
        }
        else
        {
            // Cutoff and resonance are not set again: they must survive prepare() for this filter
            // to match the fresh one.
            used.prepare (test::spec (44100.0));
            prepareOn (fresh, 44100.0);
        }
        // After the single pulse the input is silent, so sound left from the noise has nothing to
        // hide behind.
        const auto pulse = test::impulse (2048, 0, 0.5f);
        EXPECT_EQ (test::maxDifference (run (used, pulse), run (fresh, pulse)), 0.0f);
    }
}

TEST (DeckFilter, CutoffAtTheTopOfTheRangeStaysStableAtLowRates)
{
    struct Case
    {
        double rate;
        bool highPass;
        float q;
    };
    const Case cases[] = { { 22050.0, false, 0.707f }, { 22050.0, false, 10.0f }, { 22050.0, true, 0.707f }, { 32000.0, false, 0.707f }, { 32000.0, false, 10.0f }, { 32000.0, true, 0.707f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << c.rate << (c.highPass ? " HP Q " : " LP Q ") << c.q);
        DeckFilter filter;
        prepareOn (filter, c.rate, c.highPass);
        // Above half the sample rate in each case (11025 and 16000 Hz), where a filter design
        // cannot place its cutoff directly.
        filter.setCutoff (20000.0f);
        filter.setResonance (c.q);
        // Ten seconds give a slowly growing instability time to show.
        const auto out = run (filter, test::whiteNoise (0.1f, static_cast<int> (10 * c.rate)));
        EXPECT_TRUE (test::allFinite (out));
        // An unstable design ends as full-scale clipped noise (about -3 dBFS RMS).
        EXPECT_LT (test::rmsDb (out), -12.0f);

        // Only a low pass without a resonance peak should leave 1 kHz at its level. A separate
        // filter is used so that the noise above leaves no trace in the measurement.
        if (! c.highPass && c.q < 1.0f)
        {
            DeckFilter sineFilter;
            prepareOn (sineFilter, c.rate);
            sineFilter.setCutoff (20000.0f);
            EXPECT_NEAR (toneGainDb (sineFilter, 1000.0, c.rate), 0.0f, 0.5f);
        }
    }
}

TEST (DeckFilter, HostileValuesKeepTheSoundSane)
{
    // Being constexpr, these can be read by the lambdas below without a capture, and only lambdas
    // without captures convert to the function pointer type Call.
    constexpr auto nan = std::numeric_limits<float>::quiet_NaN();
    constexpr auto inf = std::numeric_limits<float>::infinity();
    const auto input = test::whiteNoise (0.3f, 4096);

    // After a sane setting has been heard for a block, the hostile calls must leave a
    // sound equal to the sane setting given.
    using Call = void (*) (DeckFilter&);
    struct Case
    {
        const char* name;
        Call hostile, sane;
    };
    // An infinite value given to a setter lands on the end of the range: 20000 or 38 Hz, or
    // resonance 10. One stored straight into a target must change nothing, so its sane call is
    // empty and 1000 Hz with resonance 4 stays in force.
    const Case cases[] = {
        { "NaN cutoff ignored", [] (DeckFilter& f) { f.setCutoff (nan); }, [] (DeckFilter&) {} },
        { "+inf cutoff clamps", [] (DeckFilter& f) { f.setCutoff (inf); }, [] (DeckFilter& f) { f.setCutoff (20000.0f); } },
        { "-inf cutoff clamps", [] (DeckFilter& f) { f.setCutoff (-inf); }, [] (DeckFilter& f) { f.setCutoff (38.0f); } },
        { "NaN resonance ignored", [] (DeckFilter& f) { f.setResonance (nan); }, [] (DeckFilter&) {} },
        { "inf resonance clamps", [] (DeckFilter& f) { f.setResonance (inf); }, [] (DeckFilter& f) { f.setResonance (10.0f); } },
        { "NaN targets kept out", [] (DeckFilter& f) { f.targetCutoff.store (nan); f.targetResonance.store (nan); }, [] (DeckFilter&) {} },
        { "inf targets kept out", [] (DeckFilter& f) { f.targetCutoff.store (inf); f.targetResonance.store (-inf); }, [] (DeckFilter&) {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        DeckFilter hostile, sane;
        // Both filters hear the same settings and the same block first, so their memories match
        // when the calls part them.
        for (auto* f : { &hostile, &sane })
        {
            prepareOn (*f);
            f->setCutoff (1000.0f);
            f->setResonance (4.0f);
            run (*f, input);
        }
        c.hostile (hostile);
        c.sane (sane);
        const auto out = run (hostile, input);
        EXPECT_TRUE (test::allFinite (out));
        EXPECT_LT (test::maxDifference (out, run (sane, input)), 1.0e-6f);
    }
}

TEST (DeckFilter, AnyChannelCountAndBlockLength)
{
    const auto input = test::whiteNoise (0.3f, 3000);
    DeckFilter reference;
    prepareOn (reference);
    reference.setCutoff (700.0f);
    // The reference takes all 3000 frames as one block.
    const auto expected = run (reference, input, 3000);

    // 3000 is not a multiple of 13 or 512, so those runs also end on a short block, of 10 and 440
    // frames.
    for (const int blockSize : { 1, 13, 512 })
    {
        SCOPED_TRACE (blockSize);
        DeckFilter filter;
        prepareOn (filter);
        filter.setCutoff (700.0f);
        EXPECT_LT (test::maxDifference (run (filter, input, blockSize), expected), 1.0e-6f);
    }

    DeckFilter mono;
    prepareOn (mono);
    mono.setCutoff (700.0f);
    juce::AudioBuffer<float> monoInput (1, input.getNumSamples());
    monoInput.copyFrom (0, 0, input, 0, 0, input.getNumSamples());
    const auto monoOut = run (mono, monoInput);
    // Exact equality here: a channel must not depend on whether a second one is rendered beside
    // it. ASSERT stops at the first differing frame, which is printed, instead of reporting
    // thousands.
    for (int i = 0; i < monoOut.getNumSamples(); ++i)
        ASSERT_EQ (monoOut.getSample (0, i), expected.getSample (0, i)) << i;

    // No channels but 512 frames, given to a filter that is switched on, so the call does not end
    // early merely because the filter is off.
    juce::AudioBuffer<float> none (0, 512);
    juce::dsp::AudioBlock<float> empty (none);
    mono.process (empty);   // nothing to do, nothing to break
}
