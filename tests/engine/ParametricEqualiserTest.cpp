/*
 * Checks the equaliser by rendering test signals through it and reading the result in two ways.
 * Response tests measure a steady sine before and after and compare the gain in dB within a
 * tolerance; others compare buffers sample by sample, for equality with the input or with the
 * output of a second equaliser. A test prepares an equaliser for a sample rate, sets its bands and
 * then renders. Filter state lives on in the equaliser between renders, so a comparison that needs
 * a clean start creates another one.
 */
#include "engine/ParametricEqualiser.h"

#include "support/AllocationGuard.h"
#include "support/Measure.h"
#include "support/OfflineRender.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <thread>

namespace
{
using Eq = ParametricEqualiser;

using test::notANumber;
using test::infinity;

std::unique_ptr<Eq> preparedEq (double rate = test::defaultRate)
{
    auto eq = std::make_unique<Eq>();
    eq->prepare (test::spec (rate));
    return eq;
}

// The input is taken by value and filtered in place, so the caller keeps its own copy to compare
// with. A second call on the same equaliser starts from the filter state the first one left.
juce::AudioBuffer<float> render (Eq& eq, juce::AudioBuffer<float> input, int blockSize = test::defaultBlock)
{
    return test::renderInPlace (std::move (input), blockSize, [&] (juce::dsp::AudioBlock<float>& block) {
        eq.process (block);
    });
}

// Gain in dB that the equaliser gives a steady sine, measured on the rendered
// output against the same measurement of the input, after the filters settle.
float gainAtDb (Eq& eq, double freqHz, double rate = test::defaultRate)
{
    // One second of signal, of which the first half is left out: at 48 kHz the tone is measured
    // from frame 24000 on.
    const int frames = (int) rate;
    const int settle = frames / 2;
    const auto input = test::sine (freqHz, 0.25f, frames, rate);
    const auto output = render (eq, input);
    // Subtracting the input's own level cancels the sine's amplitude of 0.25 and leaves only the
    // gain.
    return test::toneDb (output, freqHz, rate, 0, settle) - test::toneDb (input, freqHz, rate, 0, settle);
}

juce::AudioBuffer<float> noise (int frames = 8 * test::defaultBlock)
{
    return test::whiteNoise (0.25f, frames);
}

// Zero-based indices on a third-octave scale, three bands to the octave: six bands up from 1 kHz
// is two octaves, 4 kHz, and seven more reach 20 kHz, the last band.
constexpr int graphic1kHz = 17;
constexpr int graphic4kHz = 23;
constexpr int graphic20kHz = 30;
}   // namespace

TEST (ParametricEqualiser, PeakBandBoostsAndCutsAroundItsCentre)
{
    struct Probe
    {
        double hz;
        float expectedDb, toleranceDb;
    };
    // The probes lie in pairs at equal distances from the centre in octaves: 500 and 2000 Hz one
    // octave away, 125 and 8000 Hz three. Each pair expects the same gain, so a lopsided bell
    // fails. The outer pair accepts anything from 0 to 0.6 dB.
    const Probe probes[] = { { 1000, 12.0f, 0.05f }, { 500, 5.7f, 0.2f }, { 2000, 5.7f, 0.2f }, { 125, 0.3f, 0.3f }, { 8000, 0.3f, 0.3f } };
    // The sign turns both the band gain and the expected value, so a cut has to mirror the boost:
    // at 500 Hz, +5.7 dB becomes -5.7 dB.
    for (const float sign : { 1.0f, -1.0f })
        for (const auto p : probes)
        {
            SCOPED_TRACE (testing::Message() << "sign " << sign << ", " << p.hz << " Hz");
            auto eq = preparedEq();
            eq->setBandFrequency (4, 1000.0f);
            eq->setBandQ (4, 0.707f);
            eq->setBandGain (4, sign * 12.0f);
            EXPECT_NEAR (gainAtDb (*eq, p.hz), sign * p.expectedDb, p.toleranceDb);
        }
}

TEST (ParametricEqualiser, GraphicBandIsAThirdOctaveWide)
{
    struct Probe
    {
        double hz;
        float expectedDb, toleranceDb;
    };
    // 891 and 1122 Hz are 1000 Hz divided and multiplied by 2^(1/6), about 1.122. Half the gain in
    // dB at both makes the band a third of an octave wide; an octave away at most 0.5 dB may be
    // left.
    for (const auto p : { Probe { 1000, 12.0f, 0.05f }, Probe { 891, 6.0f, 0.2f }, Probe { 1122, 6.0f, 0.2f },
                          Probe { 500, 0.25f, 0.25f }, Probe { 2000, 0.25f, 0.25f } })
    {
        SCOPED_TRACE (p.hz);
        auto eq = preparedEq();
        eq->setGraphicGain (graphic1kHz, 12.0f);
        EXPECT_NEAR (gainAtDb (*eq, p.hz), p.expectedDb, p.toleranceDb);
    }
}

// Every slider does its scale wherever its band sits, up to the 20 kHz band at
// the common device rates: a band at +-12 dB gives +-12 dB (within 1) at its
// centre, and is a third of an octave wide there as lower down, half its gain a
// sixth of an octave either side (within 1 dB, wherever both sides lie below
// half the sample rate).
TEST (ParametricEqualiser, GraphicBandsKeepTheirGainAndWidthUpTo20kHz)
{
    const double sixthOfAnOctave = std::exp2 (1.0 / 6.0);
    for (const double rate : { 44100.0, 48000.0 })
        for (int band = 0; band < Eq::numGraphicBands; ++band)
            for (const float gainDb : { 12.0f, -12.0f })
            {
                const double centreHz = Eq::graphicFrequencyHz (band);
                SCOPED_TRACE (testing::Message() << rate << " Hz, band " << centreHz << " Hz at " << gainDb << " dB");
                // A new equaliser for each band and gain, so that no neighbour's gain adds to the
                // one measured.
                auto eq = preparedEq (rate);
                eq->setGraphicGain (band, gainDb);
                EXPECT_NEAR (gainAtDb (*eq, centreHz, rate), gainDb, 1.0f) << "centre";
                // A sine above half the sample rate can't be rendered. The upper side of the 20
                // kHz band is about 22449 Hz: past 22050 Hz at 44.1 kHz, so both sides are
                // skipped, but below 24000 Hz at 48 kHz, so both are measured.
                if (centreHz * sixthOfAnOctave < rate / 2)
                {
                    EXPECT_NEAR (gainAtDb (*eq, centreHz / sixthOfAnOctave, rate), gainDb / 2, 1.0f) << "below";
                    EXPECT_NEAR (gainAtDb (*eq, centreHz * sixthOfAnOctave, rate), gainDb / 2, 1.0f) << "above";
                }
            }
}

TEST (ParametricEqualiser, ShelvesLiftEverythingPastTheirCorner)
{
    struct Case
    {
        int band;
        float cornerHz;
        double probeHz;
        float expectedDb, toleranceDb;
    };
    // Band 0 is expected to lift what lies below its corner and band 7 what lies above, without
    // the test setting a type. At the corner itself half the gain in dB is reached, 3 of 6 dB, and
    // the other probes sit a decade or more away, where the shelf is level.
    const Case cases[] = {
        { 0, 200.0f, 20, 6.0f, 0.1f },
        { 0, 200.0f, 200, 3.0f, 0.1f },
        { 0, 200.0f, 2000, 0.0f, 0.05f },
        { 7, 2000.0f, 200, 0.0f, 0.05f },
        { 7, 2000.0f, 2000, 3.0f, 0.1f },
        { 7, 2000.0f, 20000, 6.0f, 0.1f },
    };
    for (const auto c : cases)
    {
        SCOPED_TRACE (testing::Message() << "band " << c.band << ", " << c.probeHz << " Hz");
        auto eq = preparedEq();
        eq->setBandFrequency (c.band, c.cornerHz);
        eq->setBandGain (c.band, 6.0f);
        EXPECT_NEAR (gainAtDb (*eq, c.probeHz), c.expectedDb, c.toleranceDb);
    }
}

TEST (ParametricEqualiser, OnlyBandsThatAreOnAndAwayFromFlatTouchTheMix)
{
    struct Case
    {
        const char* what;
        std::function<void (Eq&)> setUp;
        bool changesMix;
    };
    // The 0.04 and 0.05 dB cases pin the threshold from both sides: a band starts to work at 0.05
    // dB, that value included, and the same holds for cuts and for both sets.
    const Case cases[] = {
        { "untouched", [] (Eq&) {}, false },
        { "+0.04 dB parametric", [] (Eq& eq) { eq.setBandGain (4, 0.04f); }, false },
        { "-0.04 dB graphic", [] (Eq& eq) { eq.setGraphicGain (graphic1kHz, -0.04f); }, false },
        { "+0.05 dB parametric", [] (Eq& eq) { eq.setBandGain (4, 0.05f); }, true },
        { "+0.05 dB graphic", [] (Eq& eq) { eq.setGraphicGain (graphic1kHz, 0.05f); }, true },
        { "disabled band with gain", [] (Eq& eq) { eq.setBandGain (4, 12.0f); eq.setBandEnabled (4, false); }, false },
        { "re-enabled band", [] (Eq& eq) { eq.setBandEnabled (4, false); eq.setBandGain (4, 12.0f); eq.setBandEnabled (4, true); }, true },
        { "equaliser off", [] (Eq& eq) { eq.setBandGain (4, 12.0f); eq.setGraphicGain (3, 6.0f); eq.enabled = false; }, false },
    };
    const auto input = noise();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto eq = preparedEq();
        c.setUp (*eq);
        const auto output = render (*eq, input);
        // Even 0.04 dB would scale a sample by about 1.005, so a difference of exactly zero shows
        // that the band was skipped rather than run nearly flat.
        if (c.changesMix)
            EXPECT_GT (test::maxDifference (output, input), 0.0f);
        else
            EXPECT_EQ (test::maxDifference (output, input), 0.0f);
    }
}

TEST (ParametricEqualiser, BothSetsAreHeardWhicheverFaceIsShown)
{
    for (const bool graphicFace : { false, true })
    {
        SCOPED_TRACE (graphicFace);
        auto eq = preparedEq();
        eq->graphicMode = graphicFace;
        eq->setBandGain (2, 6.0f);   // peak at 120 Hz
        // The two bands are about five octaves apart, so neither disturbs the other's reading by
        // more than the 0.1 dB tolerance.
        eq->setGraphicGain (graphic4kHz, -6.0f);
        EXPECT_NEAR (gainAtDb (*eq, 120), 6.0f, 0.1f);
        EXPECT_NEAR (gainAtDb (*eq, 4000), -6.0f, 0.1f);
    }
}

// Two set-ups that must sound exactly alike: the first with a value out of
// range, the second with the value the equaliser has to use instead.
TEST (ParametricEqualiser, FrequenciesStayWithinTheAudibleRange)
{
    struct Case
    {
        const char* what;
        double rate;
        std::function<void (Eq&)> outOfRange, expected;
    };
    // The upper limit depends on the sample rate: 21600 Hz is 0.45 of 48000, and the same factor
    // gives the 19845 Hz used for 44.1 kHz further down. The lower limit is 20 Hz.
    const Case cases[] = {
        { "10 Hz is designed at 20 Hz", 48000,
          [] (Eq& eq) { eq.setBandFrequency (3, 10.0f); eq.setBandGain (3, 12.0f); },
          [] (Eq& eq) { eq.setBandFrequency (3, 20.0f); eq.setBandGain (3, 12.0f); } },
        { "25 kHz is designed at 21.6 kHz", 48000,
          [] (Eq& eq) { eq.setBandFrequency (6, 25000.0f); eq.setBandGain (6, 12.0f); },
          [] (Eq& eq) { eq.setBandFrequency (6, 21600.0f); eq.setBandGain (6, 12.0f); } },
    };
    const auto input = noise();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto a = preparedEq (c.rate);
        auto b = preparedEq (c.rate);
        c.outOfRange (*a);
        c.expected (*b);
        const auto outA = render (*a, input);
        // The band must be heard at all first; two equalisers that both left the input alone would
        // also agree with each other.
        EXPECT_GT (test::maxDifference (outA, input), 0.0f);
        EXPECT_EQ (test::maxDifference (outA, render (*b, input)), 0.0f);
    }

    // The graphic bands have a design of their own, exact at its centre: at
    // 44.1 kHz the 20 kHz band is centred on 19845 Hz (designed on 20 kHz it would
    // give 9.09 dB there and 9 dB at 20 kHz).
    auto eq = preparedEq (44100);
    eq->setGraphicGain (graphic20kHz, 9.0f);
    // The tolerance of 0.03 dB is smaller than the 0.09 dB by which a band designed on 20 kHz
    // would miss here, so the two designs can't be confused.
    EXPECT_NEAR (gainAtDb (*eq, 19845.0, 44100), 9.0f, 0.03f);
    EXPECT_NEAR (gainAtDb (*eq, 20000.0, 44100), 8.83f, 0.03f);
}

TEST (ParametricEqualiser, HostileValuesAreIgnoredOrLimited)
{
    struct Case
    {
        const char* what;
        std::function<void (Eq&)> hostile, expected;
    };
    // For input that must be ignored: the reference then keeps only the shared set-up below, so
    // the hostile call may not change a single output sample.
    const auto none = [] (Eq&) {};
    const Case cases[] = {
        { "NaN gain", [] (Eq& eq) { eq.setBandGain (2, notANumber); }, none },
        { "infinite frequency", [] (Eq& eq) { eq.setBandFrequency (2, infinity); }, none },
        { "NaN q", [] (Eq& eq) { eq.setBandQ (2, notANumber); }, none },
        { "-inf graphic gain", [] (Eq& eq) { eq.setGraphicGain (5, -infinity); }, none },
        { "NaN written into the band record",
          [] (Eq& eq) { eq.bands[2].gainDb = notANumber; eq.updateParametricBand (2); }, none },
        { "-inf written into the graphic gains",
          [] (Eq& eq) { eq.graphicGainsDb[5] = -infinity; eq.updateGraphicBand (5); }, none },
        { "q of 0 is designed at 0.1", [] (Eq& eq) { eq.setBandQ (2, 0.0f); },
          [] (Eq& eq) { eq.setBandQ (2, 0.1f); } },
        { "-200 dB is designed at -30 dB", [] (Eq& eq) { eq.setBandGain (2, -200.0f); },
          [] (Eq& eq) { eq.setBandGain (2, -30.0f); } },
        { "+90 dB graphic is designed at +30 dB", [] (Eq& eq) { eq.setGraphicGain (5, 90.0f); },
          [] (Eq& eq) { eq.setGraphicGain (5, 30.0f); } },
        { "unknown type is a peak", [] (Eq& eq) { eq.bands[7].type = 9; eq.updateParametricBand (7); },
          [] (Eq& eq) { eq.bands[7].type = Eq::peak; eq.updateParametricBand (7); } },
        { "band numbers out of range",
          [] (Eq& eq) {
              // These indices include the nearest ones outside each set: parametric bands run from
              // 0 to 7 and graphic bands from 0 to 30.
              eq.setBandGain (-1, 6.0f);
              eq.setBandGain (8, 6.0f);
              eq.setBandEnabled (8, false);
              eq.setGraphicGain (31, 6.0f);
              eq.updateParametricBand (100);
              eq.updateGraphicBand (-5);
          },
          none },
    };
    const auto input = noise();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto hostile = preparedEq();
        auto reference = preparedEq();
        // Both start from the same audible settings. Ignoring a NaN gain therefore means keeping
        // band 2 at +6 dB, not falling back to flat, and the 4 dB on band 7 make its filter type
        // matter, since at 0 dB a band is skipped whatever its type.
        for (auto* eq : { hostile.get(), reference.get() })
        {
            eq->setBandFrequency (2, 300.0f);
            eq->setBandQ (2, 0.1f);
            eq->setBandGain (2, 6.0f);
            eq->setBandGain (7, 4.0f);
            eq->setGraphicGain (5, -6.0f);
        }
        c.hostile (*hostile);
        c.expected (*reference);
        const auto output = render (*hostile, input);
        // Comparisons with NaN are false, so a largest difference could overlook one; finiteness
        // is checked on its own.
        EXPECT_TRUE (test::allFinite (output));
        EXPECT_EQ (test::maxDifference (output, render (*reference, input)), 0.0f);
    }
}

TEST (ParametricEqualiser, ABusyHandOverKeepsTheOldResponseForOneBlock)
{
    const auto input = test::sine (1000.0, 0.25f, 20 * test::defaultBlock);
    auto stays = preparedEq();
    stays->setBandFrequency (4, 1000.0f);
    stays->setBandGain (4, 12.0f);
    // The reference keeps its boost for all 20 blocks, which gives the samples block 10 must have
    // if the change has not arrived yet.
    const auto boosted = render (*stays, input);

    auto eq = preparedEq();
    eq->setBandFrequency (4, 1000.0f);
    eq->setBandGain (4, 12.0f);
    auto output = input;
    juce::dsp::AudioBlock<float> whole (output);
    // A view into output, so processing block after block filters it in place and the filter state
    // runs on without a gap.
    const auto blockAt = [&] (int index) {
        return whole.getSubBlock ((size_t) (index * test::defaultBlock), (size_t) test::defaultBlock);
    };
    for (int i = 0; i < 10; ++i)
        eq->process (blockAt (i));

    // The new gain is set before the lock is taken. Holding the write side then makes the audio
    // side find the hand-over busy, so block 10 has to run on the coefficients it already has
    // instead of waiting.
    eq->setBandGain (4, -12.0f);
    {
        HandOverLock::ScopedWrite busy (eq->coefficientLock);
        eq->process (blockAt (10));
    }
    for (int i = 11; i < 20; ++i)
        eq->process (blockAt (i));

    const int blockStart = 10 * test::defaultBlock;
    // Both equalisers have had the same input and settings up to here, so block 10 can be compared
    // bit for bit. ASSERT stops at the first mismatch instead of reporting every sample.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < test::defaultBlock; ++i)
            ASSERT_EQ (output.getSample (ch, blockStart + i), boosted.getSample (ch, blockStart + i));

    // The block after the release is already cut: well below the input level
    // once the first few milliseconds of change have passed.
    const int settled = blockStart + test::defaultBlock + test::defaultBlock / 2;
    EXPECT_NEAR (test::rmsDb (output, 0, settled, test::defaultBlock / 2) - test::rmsDb (input, 0, settled, test::defaultBlock / 2),
                 -12.0f, 1.0f);
}

TEST (ParametricEqualiser, MonoBlocksUseTheLeftFiltersAndExtraChannelsPassUntouched)
{
    auto setUp = [] (Eq& eq) {
        eq.setBandGain (1, 9.0f);
        eq.setGraphicGain (graphic1kHz, -9.0f);
    };
    const auto stereoIn = noise();
    auto stereoEq = preparedEq();
    setUp (*stereoEq);
    const auto stereoOut = render (*stereoEq, stereoIn);

    juce::AudioBuffer<float> monoIn (1, stereoIn.getNumSamples());
    monoIn.copyFrom (0, 0, stereoIn, 0, 0, stereoIn.getNumSamples());
    auto monoEq = preparedEq();
    setUp (*monoEq);
    const auto monoOut = render (*monoEq, monoIn);
    // Mono must run through the same filters as the left channel of a stereo block, down to the
    // last bit.
    for (int i = 0; i < monoOut.getNumSamples(); ++i)
        ASSERT_EQ (monoOut.getSample (0, i), stereoOut.getSample (0, i));

    juce::AudioBuffer<float> threeIn (3, stereoIn.getNumSamples());
    // Channel 2 carries the left signal again. Had it been filtered, it would show the band gains;
    // it must come out equal to its own input while channel 1 still matches the stereo render.
    for (int ch = 0; ch < 3; ++ch)
        threeIn.copyFrom (ch, 0, stereoIn, ch % 2, 0, stereoIn.getNumSamples());
    auto threeEq = preparedEq();
    setUp (*threeEq);
    const auto threeOut = render (*threeEq, threeIn);
    for (int i = 0; i < threeOut.getNumSamples(); ++i)
    {
        ASSERT_EQ (threeOut.getSample (1, i), stereoOut.getSample (1, i));
        ASSERT_EQ (threeOut.getSample (2, i), threeIn.getSample (2, i));
    }
}

TEST (ParametricEqualiser, ResetFlatSilencesEveryBandAndForgetsItsHistory)
{
    // Settings that a reset has to keep: type, frequency and q. The fresh equaliser further down
    // gets them through the same calls, so only leftover state could make the two differ.
    const auto shape = [] (Eq& eq) {
        eq.bands[0].type = Eq::peak;
        eq.setBandFrequency (0, 300.0f);
        eq.setBandQ (0, 2.0f);
    };
    auto eq = preparedEq();
    shape (*eq);
    eq->setBandGain (0, 12.0f);
    eq->setBandGain (5, -8.0f);
    eq->setGraphicGain (graphic4kHz, 6.0f);
    eq->graphicMode = true;
    render (*eq, noise());   // leave history in the filters

    eq->resetFlat();
    EXPECT_FALSE (eq->graphicMode);
    EXPECT_EQ (eq->bands[0].type, Eq::peak);
    EXPECT_EQ (eq->bands[0].frequencyHz, 300.0f);
    EXPECT_EQ (eq->bands[0].q, 2.0f);
    const auto input = noise();
    // Gains in both sets were up before the reset, so an exact copy of the input shows that all of
    // them went back to flat.
    EXPECT_EQ (test::maxDifference (render (*eq, input), input), 0.0f);

    // Brought back, the band sounds like a fresh one: no old state leaks in.
    eq->setBandGain (0, 12.0f);
    auto fresh = preparedEq();
    shape (*fresh);
    fresh->setBandGain (0, 12.0f);
    EXPECT_EQ (test::maxDifference (render (*eq, input), render (*fresh, input)), 0.0f);
}

TEST (ParametricEqualiser, ANonFiniteSampleSpoilsOnlyItsOwnBlock)
{
    struct Case
    {
        const char* what;
        int channel, frame;
        float value;
    };
    // The filters feed their output back, so one bad value would stay in their state for good
    // unless it is cleared. The cases cover either channel, and the last possible frame, after
    // which no later sample in the block could reveal the damage.
    const Case cases[] = {
        { "NaN in the middle of the left channel", 0, 100, notANumber },
        { "infinity in the right channel", 1, 200, infinity },
        // Finite in, but the boost overflows: the states end the block at +-inf.
        { "largest float on the block's last sample", 0, test::defaultBlock - 1, std::numeric_limits<float>::max() },
    };
    const auto setUp = [] (Eq& eq) {
        eq.setBandFrequency (4, 1000.0f);
        eq.setBandGain (4, 12.0f);
        eq.setGraphicGain (3, 6.0f);
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Two blocks of input with the spike in the first, which leaves the second to show the
        // recovery.
        auto input = noise (2 * test::defaultBlock);
        input.setSample (c.channel, c.frame, c.value);
        auto eq = preparedEq();
        setUp (*eq);
        const auto output = render (*eq, input);
        // The block's last sample is still spoiled, so the state is bad when the block ends and
        // the recovery has to come before the next one.
        EXPECT_FALSE (std::isfinite (output.getSample (c.channel, test::defaultBlock - 1)));

        // The second block comes out as from an equaliser that never saw the spike.
        juce::AudioBuffer<float> secondIn (2, test::defaultBlock), secondOut (2, test::defaultBlock);
        // Both channels are taken, including the one without a spike: it too has to restart from
        // cleared filters to match the fresh equaliser.
        for (int ch = 0; ch < 2; ++ch)
        {
            secondIn.copyFrom (ch, 0, input, ch, test::defaultBlock, test::defaultBlock);
            secondOut.copyFrom (ch, 0, output, ch, test::defaultBlock, test::defaultBlock);
        }
        auto fresh = preparedEq();
        setUp (*fresh);
        EXPECT_TRUE (test::allFinite (secondOut));
        EXPECT_EQ (test::maxDifference (secondOut, render (*fresh, secondIn)), 0.0f);
    }
}

TEST (ParametricEqualiser, PrepareAtANewRateRedesignsEveryBand)
{
    const auto setUp = [] (Eq& eq) {
        eq.setBandFrequency (4, 1000.0f);
        eq.setBandGain (4, 12.0f);
        eq.setGraphicGain (graphic4kHz, -6.0f);
    };
    auto moved = preparedEq (44100.0);
    setUp (*moved);
    // Filter coefficients hold only for the rate they were designed at. Left over from 44.1 kHz,
    // the 1 kHz band would sit near 2177 Hz at 96 kHz (1000 * 96 / 44.1).
    moved->prepare (test::spec (96000.0));
    auto fresh = preparedEq (96000.0);
    setUp (*fresh);
    for (const double hz : { 1000.0, 4000.0, 10000.0 })
    {
        SCOPED_TRACE (hz);
        EXPECT_NEAR (gainAtDb (*moved, hz, 96000.0), gainAtDb (*fresh, hz, 96000.0), 0.01f);
    }
    // The loop only shows that both equalisers agree; this ties them to the gain that was asked
    // for.
    EXPECT_NEAR (gainAtDb (*moved, 1000.0, 96000.0), 12.0f, 0.05f);
}

// The message thread moves bands, flips them on and off and resets to flat as
// fast as it can while the audio thread renders: no allocation, no wait, and
// the mix stays finite. Run under ThreadSanitizer this also proves the
// hand-over and the deferred state clearing race-free.
TEST (ParametricEqualiser, RendersWithoutAllocatingWhileBandsMoveAndReset)
{
    auto eq = preparedEq();
    std::atomic<bool> stop { false };
    std::thread messageThread ([&] {
        // The fixed seed repeats the same values on each run; how they fall between the audio
        // blocks still varies.
        juce::Random random (7);
        for (int i = 0; ! stop.load(); ++i)
        {
            // nextFloat lies in 0 to 1 with 1 left out, so gains run from -12 up to +12 dB and
            // frequencies from 20 to 20020 Hz.
            eq->setBandGain (i % Eq::numParametricBands, random.nextFloat() * 24.0f - 12.0f);
            eq->setBandFrequency (i % Eq::numParametricBands, 20.0f + random.nextFloat() * 20000.0f);
            // Offset by three, so the band being switched is a different one from the band just
            // moved.
            eq->setBandEnabled ((i + 3) % Eq::numParametricBands, random.nextBool());
            eq->setGraphicGain (i % Eq::numGraphicBands, random.nextFloat() * 24.0f - 12.0f);
            if (i % 50 == 0)
                eq->resetFlat();
        }
    });

    // Both buffers get their memory before the guard starts counting.
    auto buffer = noise (test::defaultBlock);
    const auto source = buffer;
    bool finite = true;
    {
        test::AllocationGuard guard;
        for (int block = 0; block < 10000; ++block)
        {
            // Passing true makes the copy reuse the buffer's memory, so the test's own refill
            // doesn't allocate under the guard. Without the refill each block would filter the
            // last one's output again.
            buffer.makeCopyOf (source, true);
            eq->process (juce::dsp::AudioBlock<float> (buffer));
            // Collected here and checked after the loop, because a failing EXPECT would allocate
            // for its message and spoil the count.
            finite = finite && test::allFinite (buffer);
        }
        EXPECT_EQ (guard.allocations(), 0u);
    }
    // The thread uses eq and stop by reference, and destroying a std::thread that is still
    // joinable ends the program. It must be stopped and joined before the test returns, so the
    // check above is an EXPECT, which doesn't leave early.
    stop = true;
    messageThread.join();
    EXPECT_TRUE (finite);
}
