// The spring reverb under hostile settings, odd blocks and a busy audio thread.

#include "engine/SpringReverbFixture.h"

#include "support/AllocationGuard.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace
{
using test::makeReverb;
using test::render;
using test::silence;
using test::wetOf;
}   // namespace

// Each case puts a hostile value on one reverb and, on its twin, the ordinary setting it must be
// equivalent to. Both then render the same noise and have to agree within 1.0e-6.
TEST (SpringReverbSafety, HostileSettingsFallBackToDefaultsOrClamp)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();
    using Set = std::function<void (SpringReverb&)>;
    struct Case
    {
        const char* what;
        Set hostile, sameAs;
    };
    // Leaves the twin as makeReverb built it, so a case paired with this demands that the hostile
    // value changes nothing from that setup: deck 1's send on at level 1.
    const Set nothing = [] (SpringReverb&) {};
    // Finite values out of range pair with the nearest limit: room 7 with 1, damping -2 with 0,
    // dispersion 5 with 0.9. The send level stands apart. NaN must act like a send switched off,
    // while 9 pairs with nothing because the fixture already sends at 1, the top of the range.
    const Case cases[] = {
        { "room NaN", [&] (SpringReverb& r) { r.setRoomSize (nan); }, nothing },
        { "room 7", [] (SpringReverb& r) { r.setRoomSize (7.0f); }, [] (SpringReverb& r) { r.setRoomSize (1.0f); } },
        { "damping -inf", [&] (SpringReverb& r) { r.setDamping (-inf); }, nothing },
        { "damping -2", [] (SpringReverb& r) { r.setDamping (-2.0f); }, [] (SpringReverb& r) { r.setDamping (0.0f); } },
        { "wet NaN", [&] (SpringReverb& r) { r.setWetLevel (nan); }, nothing },
        { "wet 3", [] (SpringReverb& r) { r.setWetLevel (3.0f); }, [] (SpringReverb& r) { r.setWetLevel (1.0f); } },
        { "width NaN", [&] (SpringReverb& r) { r.setWidth (nan); }, nothing },
        { "width -1", [] (SpringReverb& r) { r.setWidth (-1.0f); }, [] (SpringReverb& r) { r.setWidth (0.0f); } },
        { "dispersion inf", [&] (SpringReverb& r) { r.dispersion = inf; }, nothing },
        { "dispersion 5", [] (SpringReverb& r) { r.dispersion = 5.0f; }, [] (SpringReverb& r) { r.dispersion = 0.9f; } },
        { "send level NaN", [&] (SpringReverb& r) { r.deck1SendLevel = nan; },
          [] (SpringReverb& r) { r.send1 = false; } },
        { "send level 9", [] (SpringReverb& r) { r.deck1SendLevel = 9.0f; }, nothing },
        { "band corners NaN",
          [&] (SpringReverb& r) {
              // The low-pass is switched on for the twin as well, which leaves the NaN corners as
              // the only difference between the two.
              r.hpFreq = nan;
              r.lpFreq = nan;
              r.lpOn = true;
          },
          [] (SpringReverb& r) { r.lpOn = true; } },
    };
    const auto music = test::whiteNoise (0.5f, test::oneSecond / 2);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto hostile = makeReverb();
        auto reference = makeReverb();
        c.hostile (*hostile);
        c.sameAs (*reference);
        const auto out = render (*hostile, music);
        // Asserted on its own because comparisons with NaN are false, so a peak difference can
        // pass over one.
        EXPECT_TRUE (test::allFinite (out));
        EXPECT_LT (test::maxDifference (out, render (*reference, music)), 1.0e-6f);
    }
}

// One reverb takes all 4096 frames in a single call and its twin takes them as 16 calls of the 256
// frames both were prepared for; the results must match.
TEST (SpringReverbSafety, OversizedBlocksSoundLikePreparedOnesAndUnpreparedDoesNothing)
{
    const auto music = test::whiteNoise (0.5f, 4096);
    auto chunked = makeReverb (test::defaultRate, 256);
    auto reference = makeReverb (test::defaultRate, 256);
    EXPECT_LT (test::maxDifference (render (*chunked, music, 4096), render (*reference, music, 256)), 1.0e-6f);

    // Built without the fixture, so prepare never runs. The send is on and a siren block is
    // offered too, yet the music must come back bit for bit.
    SpringReverb unprepared;
    unprepared.send1 = true;
    unprepared.addToSend (music, 0, 256, 1.0f);
    EXPECT_EQ (test::maxDifference (render (unprepared, music), music), 0.0f);

    // Prepared for blocks of zero frames but handed full ones, it must also pass the audio through
    // exactly.
    auto noBlocks = makeReverb (test::defaultRate, 0);
    EXPECT_EQ (test::maxDifference (render (*noBlocks, music), music), 0.0f);
}

// The values set here differ from the panel defaults checked after the reset, so a reset that did
// nothing would fail.
TEST (SpringReverbSafety, ResetRestoresThePanelDefaultsAndKeepsTheRest)
{
    SpringReverb reverb;
    reverb.setRoomSize (0.1f);
    reverb.setDamping (0.9f);
    reverb.setWetLevel (0.2f);
    reverb.setWidth (0.3f);
    reverb.setFreeze (true);
    reverb.dispersion = 0.4f;
    reverb.enabled = false;
    reverb.send1 = true;
    reverb.send2 = true;
    reverb.deck1SendLevel = 0.25f;
    reverb.deck2SendLevel = 0.35f;
    reverb.bandLow = true;
    reverb.bandMid = false;
    reverb.bandTop = false;
    // Follows the three flags above, so the reset starts from a low-only choice of bands.
    reverb.updateSendBandFilter();
    reverb.outputFilter.setEnabled (true);
    reverb.outputFilter.setHighPass (true);
    reverb.outputFilter.setCutoff (750.0f);
    reverb.outputFilter.setResonance (4.0f);

    reverb.resetToDefaults();
    EXPECT_FLOAT_EQ (reverb.roomSize.load(), 0.75f);
    EXPECT_FLOAT_EQ (reverb.damping.load(), 0.3f);
    EXPECT_FLOAT_EQ (reverb.wetLevel.load(), 0.45f);
    EXPECT_FLOAT_EQ (reverb.width.load(), 0.9f);
    EXPECT_FALSE (reverb.send1.load());
    EXPECT_FALSE (reverb.send2.load());
    EXPECT_FALSE (reverb.bandLow.load());
    EXPECT_TRUE (reverb.bandMid.load());
    EXPECT_TRUE (reverb.bandTop.load());
    // With low off and mid and top on, the expected choice is a high-pass and no low-pass.
    EXPECT_TRUE (reverb.hpOn.load());
    EXPECT_FALSE (reverb.lpOn.load());
    EXPECT_FALSE (reverb.noBandSelected.load());

    // From here on the checks are for what the reset must not touch: these still hold the values
    // set above.
    EXPECT_FLOAT_EQ (reverb.dispersion.load(), 0.4f);
    EXPECT_TRUE (reverb.freeze.load());
    EXPECT_FALSE (reverb.enabled.load());
    EXPECT_FLOAT_EQ (reverb.deck1SendLevel.load(), 0.25f);
    EXPECT_FLOAT_EQ (reverb.deck2SendLevel.load(), 0.35f);
    EXPECT_TRUE (reverb.outputFilter.enabled.load());
    EXPECT_TRUE (reverb.outputFilter.highPass.load());
    EXPECT_FLOAT_EQ (reverb.outputFilter.cutoff, 750.0f);
    EXPECT_FLOAT_EQ (reverb.outputFilter.resonance, 4.0f);
}

TEST (SpringReverbSafety, RendersWithoutAllocatingWhileEverythingMoves)
{
    auto reverb = makeReverb();
    auto buffer = test::whiteNoise (0.3f, test::defaultBlock);
    const auto siren = test::sine (700.0, 0.5f, test::defaultBlock);
    juce::dsp::AudioBlock<float> audio (buffer);

    // Starts after the reverb and the buffers exist, so that only what the loop itself allocates
    // is counted.
    test::AllocationGuard guard;
    // The settings change with different periods, so their states meet in many combinations.
    // Freeze is on for the last 9 blocks of each 400, the reverb is off for the last 10 of each
    // 1000, and the output filter is off for the last 100 of each 600.
    for (int i = 0; i < 10000; ++i)
    {
        const auto phase = static_cast<float> (i % 100) / 100.0f;
        reverb->setRoomSize (phase);
        reverb->setDamping (1.0f - phase);
        reverb->setWetLevel (phase);
        reverb->setWidth (phase);
        reverb->dispersion = 0.9f * phase;
        reverb->throwActive = (i / 50) % 2 == 0;
        reverb->send2 = (i / 30) % 2 == 0;
        reverb->bandLow = (i / 7) % 2 == 0;
        reverb->updateSendBandFilter();
        reverb->setFreeze (i % 400 > 390);
        reverb->enabled = i % 1000 < 990;
        reverb->outputFilter.targetCutoff = 200.0f + 5000.0f * phase;
        reverb->outputFilter.setEnabled (i % 600 < 500);
        reverb->addToSend (siren, 0, test::defaultBlock, 0.5f);
        reverb->process (audio);
        buffer.applyGain (0.5f);   // keep the block bounded while the wet piles up
    }
    EXPECT_EQ (guard.allocations(), 0u);
    EXPECT_TRUE (test::allFinite (buffer));
}
