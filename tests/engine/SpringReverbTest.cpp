/*
 * Renders impulses, tones and noise through the spring reverb and checks what it adds to them. The
 * wet is isolated by subtracting the input from the output, then measured by level or compared
 * with the wet of a second reverb that differs in one respect. A reverb keeps its tail between
 * renders, so the order of renders on one instance matters: several tests excite it first and
 * measure in a later call. Checks that a level is well above silence keep a comparison from
 * passing on two silent signals.
 */
#include "engine/SpringReverbFixture.h"

#include "support/Measure.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace
{
using test::makeReverb;
using test::maxAbs;
using test::render;
using test::silence;
using test::wetOf;

// Seconds from `from` until the 20 ms RMS envelope of the wet has fallen 30 dB below its level there.
double decaySeconds (const juce::AudioBuffer<float>& wet, double sampleRate, double from)
{
    // The windows follow each other without overlap, so the result comes in steps of 20 ms, 960
    // frames at 48000 Hz. The buffer must hold at least one whole window after the starting point.
    const auto window = static_cast<int> (0.02 * sampleRate);
    const auto start = static_cast<int> (from * sampleRate);
    const auto reference = test::rmsDb (wet, -1, start, window);
    for (int s = start; s + window <= wet.getNumSamples(); s += window)
        if (test::rmsDb (wet, -1, s, window) < reference - 30.0f)
            return (s - start) / sampleRate;
    // The tail never fell far enough. The huge value makes a check for an upper limit fail.
    return 1.0e9;
}
}   // namespace

TEST (SpringReverb, ImpulseRingsAfterThePreDelayAndRoomSizeLengthensTheTail)
{
    // 12 ms pre-delay plus the shortest comb (29.7 ms) before anything comes back.
    auto longRoom = makeReverb();
    auto shortRoom = makeReverb();
    // The other reverb keeps the default room size of 0.75.
    shortRoom->setRoomSize (0.5f);
    const auto input = test::impulse (2 * test::oneSecond);
    const auto longWet = wetOf (*longRoom, input);
    const auto shortWet = wetOf (*shortRoom, input);

    // 12 ms and 29.7 ms make 41.7 ms, or about 2001 frames at 48000 Hz, so the first 2000 must be
    // exactly zero. The next check shows that the wet does arrive after that.
    EXPECT_EQ (maxAbs (longWet, 0, 2000), 0.0f);
    EXPECT_GT (test::rmsDb (longWet, -1, 2000, 4800), -60.0f);
    const auto tailLong = test::rmsDb (longWet, -1, test::oneSecond, 4800);
    const auto tailShort = test::rmsDb (shortWet, -1, test::oneSecond, 4800);
    EXPECT_GE (tailLong - tailShort, 10.0f);
    EXPECT_TRUE (test::allFinite (longWet));
}

TEST (SpringReverb, FreezeHoldsTheTailAndStillTakesTheSend)
{
    // A short bass note, the kind of sound a performer freezes.
    constexpr double bassHz = 250.0;
    // Takes the buffer by value and returns the copy with the note mixed in, so the caller's input
    // stays as it was and can be used again. The note lasts 100 ms.
    auto withBurst = [] (juce::AudioBuffer<float> input, int at, float peak) {
        const auto burst = test::sine (bassHz, peak, test::oneSecond / 10);
        for (int ch = 0; ch < 2; ++ch)
            input.addFrom (ch, at, burst, ch, 0, burst.getNumSamples());
        return input;
    };
    const auto input = withBurst (silence (6 * test::oneSecond), 0, 0.5f);
    auto rmsAt = [] (const juce::AudioBuffer<float>& wet, int second) { return test::rmsDb (wet, -1, second * test::oneSecond, 9600); };

    auto frozen = makeReverb();
    // Freeze goes on before the note is played, so the note has to enter a spring that is already
    // frozen and then hold its level from second 1 to second 5.
    frozen->setFreeze (true);
    const auto wet = wetOf (*frozen, input);
    EXPECT_NEAR (rmsAt (wet, 5), rmsAt (wet, 1), 3.0f);

    auto decaying = makeReverb();
    const auto decayingWet = wetOf (*decaying, input);
    EXPECT_LT (rmsAt (decayingWet, 5), rmsAt (decayingWet, 1) - 12.0f) << "without freeze the same note dies away";

    auto frozenFedAgain = makeReverb();
    frozenFedAgain->setFreeze (true);
    // The second note has four times the peak of the first, about 12 dB more, and ends at 3.1 s.
    // Measured at 4 s, it must have raised the held level by more than 6 dB.
    const auto fedAgainWet = wetOf (*frozenFedAgain, withBurst (input, 3 * test::oneSecond, 2.0f));
    EXPECT_GT (rmsAt (fedAgainWet, 4), rmsAt (wet, 4) + 6.0f) << "a frozen spring still takes the send";
}

TEST (SpringReverb, WidthSpreadsTheSidesAndOneChannelGetsTheirAverage)
{
    const auto input = test::impulse (test::oneSecond);
    auto narrow = makeReverb();
    narrow->setWidth (0.0f);
    const auto narrowWet = wetOf (*narrow, input);
    EXPECT_GT (maxAbs (narrowWet), 0.01f);
    // At width 0 the two sides must be the same sample for sample, not merely close.
    for (int i = 0; i < narrowWet.getNumSamples(); ++i)
        ASSERT_EQ (narrowWet.getSample (0, i), narrowWet.getSample (1, i)) << "sample " << i;

    auto wide = makeReverb();
    const auto wideWet = wetOf (*wide, input);
    juce::AudioBuffer<float> left (1, test::oneSecond), right (1, test::oneSecond), average (1, test::oneSecond);
    left.copyFrom (0, 0, wideWet, 0, 0, test::oneSecond);
    right.copyFrom (0, 0, wideWet, 1, 0, test::oneSecond);
    EXPECT_GT (test::maxDifference (left, right), 0.01f);

    // A new AudioBuffer holds undefined samples and addFrom adds to what is there, so it is
    // cleared first. Half of each side then gives the average that a one-channel block must
    // receive.
    average.clear();
    average.addFrom (0, 0, wideWet, 0, 0, test::oneSecond, 0.5f);
    average.addFrom (0, 0, wideWet, 1, 0, test::oneSecond, 0.5f);
    auto mono = makeReverb();
    const auto monoWet = wetOf (*mono, test::impulse (test::oneSecond, 0, 1.0f, 1));
    EXPECT_LT (test::maxDifference (monoWet, average), 1.0e-6f);
}

TEST (SpringReverb, WithNoBandSelectedTheTailRingsOnButNothingNewEnters)
{
    auto quiet = makeReverb();
    auto fed = makeReverb();
    const auto excite = test::impulse (test::defaultBlock);
    // Both reverbs get the same impulse, so they hold the same tail before their inputs part ways.
    wetOf (*quiet, excite);
    wetOf (*fed, excite);

    for (auto* flag : { &fed->bandLow, &fed->bandMid, &fed->bandTop })
    {
        flag->store (false);
        fed->updateSendBandFilter();
    }
    EXPECT_TRUE (fed->noBandSelected.load());
    // One reverb goes on with silence and the other with loud noise. wetOf takes the dry noise out
    // again, so any difference left would be noise that got into the spring.
    const auto tail = wetOf (*quiet, silence (test::oneSecond));
    const auto fedTail = wetOf (*fed, test::whiteNoise (0.8f, test::oneSecond));
    EXPECT_GT (maxAbs (tail), 0.01f);
    EXPECT_LT (test::maxDifference (tail, fedTail), 1.0e-6f);
}

// Compares all three bands with low and top alone, at a low, a middle and a high tone. The 1000 Hz
// tone is the one that would drop if leaving out the middle band cut a gap.
TEST (SpringReverb, LowAndHighWithoutMidSendTheFullRange)
{
    for (const double toneHz : { 100.0, 1000.0, 8000.0 })
    {
        SCOPED_TRACE (toneHz);
        auto all = makeReverb();
        all->bandLow = true;
        all->updateSendBandFilter();
        auto noMid = makeReverb();
        noMid->bandLow = true;
        noMid->bandMid = false;
        noMid->updateSendBandFilter();

        const auto input = test::sine (toneHz, 0.05f, 3 * test::oneSecond);
        // The measurement skips the first second, while the tail is still building up, and covers
        // the two seconds after it.
        const auto allDb = test::toneDb (wetOf (*all, input), toneHz, test::defaultRate, 0, test::oneSecond, 2 * test::oneSecond);
        const auto noMidDb = test::toneDb (wetOf (*noMid, input), toneHz, test::defaultRate, 0, test::oneSecond, 2 * test::oneSecond);
        EXPECT_GT (allDb, -60.0f);
        EXPECT_NEAR (noMidDb, allDb, 1.0f);
    }
}

TEST (SpringReverb, ThrowArrivesFastLeavesSlowlyAndBrightensTheTail)
{
    auto reverb = makeReverb();
    reverb->throwActive = true;
    // The wet is thrown away here: the silence only moves time on, 1000 frames or about 21 ms, in
    // which the blend must have all but arrived.
    wetOf (*reverb, silence (1000));
    EXPECT_GE (reverb->throwBlend.load(), 0.98f);

    reverb->throwActive = false;
    wetOf (*reverb, silence (7200));   // 0.15 s
    EXPECT_GE (reverb->throwBlend.load(), 0.5f);
    // Subtracts the 7200 frames already rendered, so that 38400 frames in all have passed since
    // the release.
    wetOf (*reverb, silence (38400 - 7200));   // 0.8 s after the release
    EXPECT_LE (reverb->throwBlend.load(), 0.05f);

    // The colour is a presence lift: the wet around 1.85 kHz comes up clearly.
    constexpr double presenceHz = 1850.0;
    const auto tone = test::sine (presenceHz, 0.01f, 2 * test::oneSecond);
    auto plain = makeReverb();
    auto thrown = makeReverb();
    // Set before the first block, so the blend has long arrived when the measurement begins one
    // second in.
    thrown->throwActive = true;
    const auto plainDb = test::toneDb (wetOf (*plain, tone), presenceHz, test::defaultRate, 0, test::oneSecond, test::oneSecond);
    const auto thrownDb = test::toneDb (wetOf (*thrown, tone), presenceHz, test::defaultRate, 0, test::oneSecond, test::oneSecond);
    EXPECT_GT (thrownDb - plainDb, 5.0f);
}

TEST (SpringReverb, DecayTimeDoesNotDependOnTheSampleRate)
{
    auto decayAt = [] (double sampleRate) {
        auto reverb = makeReverb (sampleRate);
        reverb->setRoomSize (0.5f);
        const auto frames = static_cast<int> (3.0 * sampleRate);
        // Counts from 0.15 s, when the first returns are already in, and not from the impulse,
        // which is followed by silence.
        return decaySeconds (wetOf (*reverb, test::impulse (frames)), sampleRate, 0.15);
    };
    const auto at48 = decayAt (48000.0);
    const auto at96 = decayAt (96000.0);
    // Also rules out the 1.0e9 that stands for no decay. Without this check, two tails that never
    // fell would agree perfectly in the next one.
    EXPECT_LT (at48, 2.0);
    EXPECT_NEAR (at96, at48, 0.1 * at48);
}

TEST (SpringReverb, OutputFilterShapesTheWet)
{
    struct Case
    {
        bool highPass;
        float cutoffHz;
        double toneHz;
    };
    // Each tone lies a factor of ten inside the range to be cut: 5000 Hz against a low-pass at 500
    // Hz, and 500 Hz against a high-pass at 5000 Hz.
    for (const auto c : { Case { false, 500.0f, 5000.0 }, Case { true, 5000.0f, 500.0 } })
    {
        SCOPED_TRACE (c.cutoffHz);
        auto open = makeReverb();
        auto filtered = makeReverb();
        filtered->outputFilter.setHighPass (c.highPass);
        filtered->outputFilter.setCutoff (c.cutoffHz);
        filtered->outputFilter.setEnabled (true);

        const auto tone = test::sine (c.toneHz, 0.05f, 2 * test::oneSecond);
        const auto openDb = test::toneDb (wetOf (*open, tone), c.toneHz, test::defaultRate, 0, test::oneSecond, test::oneSecond);
        const auto filteredDb = test::toneDb (wetOf (*filtered, tone), c.toneHz, test::defaultRate, 0, test::oneSecond, test::oneSecond);
        EXPECT_GT (openDb, -60.0f);
        EXPECT_LE (filteredDb, openDb - 20.0f);
    }
}

TEST (SpringReverb, SwitchedOffItLeavesTheBlockAloneAndKeepsItsTail)
{
    auto reverb = makeReverb();
    auto reference = makeReverb();
    // Gives both reverbs the same tail. The reference is then left alone while the other is
    // switched off.
    wetOf (*reverb, test::impulse (test::oneSecond / 4));
    wetOf (*reference, test::impulse (test::oneSecond / 4));

    reverb->enabled = false;
    const auto music = test::whiteNoise (0.5f, test::oneSecond);
    EXPECT_EQ (test::maxDifference (render (*reverb, music), music), 0.0f);

    // A siren send while off is dropped, not kept for later.
    auto burst = test::whiteNoise (1.0f, test::defaultBlock);
    reverb->addToSend (burst, 0, test::defaultBlock, 1.0f);
    // One block passes while the reverb is still off, which is when the send has to be dropped. If
    // it were kept, it would sound in the resumed tail below.
    render (*reverb, silence (test::defaultBlock));

    reverb->enabled = true;
    const auto resumed = wetOf (*reverb, silence (test::oneSecond / 4));
    // The reference has rendered nothing in the meantime, so a match means the tail stood still
    // while off. Had it gone on decaying unheard, the two would differ.
    const auto continued = wetOf (*reference, silence (test::oneSecond / 4));
    EXPECT_LT (test::maxDifference (resumed, continued), 1.0e-6f) << "the tail resumes where it stopped";
    EXPECT_GT (maxAbs (resumed), 0.001f);
}

TEST (SpringReverb, ExtraSendsEnterOnceAndHostileSendsAreRefused)
{
    // A send of the impulse through the send buffer rings exactly like a deck send of it.
    const auto pulse = test::impulse (test::defaultBlock);
    auto deckSent = makeReverb();
    // The reference is rendered as one block followed by a second of silence, in the same two
    // steps as each case below.
    auto deckWet = wetOf (*deckSent, pulse);
    auto moreDeckWet = wetOf (*deckSent, silence (test::oneSecond));

    struct Case
    {
        const char* what;
        int start, count;
        float gain;
        bool enters;
    };
    // The source has one frame more than a block, 513, so each bad range breaks one rule. A count
    // of 513 from 0 fits the source but not the prepared block, while 512 from 2 fits the block
    // but would end at 514.
    const Case cases[] = {
        { "whole block at unit gain", 0, test::defaultBlock, 1.0f, true },
        { "gain below 0.001", 0, test::defaultBlock, 0.0009f, false },
        { "non-finite gain", 0, test::defaultBlock, std::numeric_limits<float>::infinity(), false },
        { "longer than the prepared block", 0, test::defaultBlock + 1, 1.0f, false },
        { "beyond the source's end", 2, test::defaultBlock, 1.0f, false },
        { "negative start", -1, test::defaultBlock, 1.0f, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto reverb = makeReverb();
        // With the deck send off and silence as input, the send buffer is the only way in, and the
        // plain output is already the wet.
        reverb->send1 = false;
        const auto source = test::impulse (test::defaultBlock + 1);
        reverb->addToSend (source, c.start, c.count, c.gain);
        const auto first = render (*reverb, silence (test::defaultBlock));
        const auto rest = render (*reverb, silence (test::oneSecond));
        if (c.enters)
        {
            EXPECT_LT (test::maxDifference (first, deckWet), 1.0e-6f);
            EXPECT_LT (test::maxDifference (rest, moreDeckWet), 1.0e-6f);
        }
        else
        {
            // Neither maximum can be negative, so the sum is zero only if both renders are
            // entirely silent.
            EXPECT_EQ (maxAbs (first) + maxAbs (rest), 0.0f);
        }
    }
}

TEST (SpringReverb, OneBadSampleDoesNotPoisonTheTail)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* what;
        // Spoils either the block about to be rendered or the send waiting in the reverb, which is
        // why it gets both.
        std::function<void (SpringReverb&, juce::AudioBuffer<float>&)> poison;
    };
    const Case cases[] = {
        { "NaN in the block", [&] (SpringReverb&, juce::AudioBuffer<float>& b) { b.setSample (0, 100, nan); } },
        { "infinity in the block", [&] (SpringReverb&, juce::AudioBuffer<float>& b) { b.setSample (1, 7, -inf); } },
        { "NaN through the send",
          [&] (SpringReverb& r, juce::AudioBuffer<float>&) {
              auto bad = silence (test::defaultBlock);
              bad.setSample (0, 3, nan);
              r.addToSend (bad, 0, test::defaultBlock, 1.0f);
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto reverb = makeReverb();
        auto poisoned = silence (test::defaultBlock);
        c.poison (*reverb, poisoned);
        // The output is not checked, as the dry path may carry the bad sample. Apart from that
        // sample the block is silent, so nothing else should ring on and a fresh reverb is a fair
        // reference.
        render (*reverb, poisoned);

        auto fresh = makeReverb();
        const auto pulse = test::impulse (test::oneSecond);
        const auto wet = wetOf (*reverb, pulse);
        EXPECT_TRUE (test::allFinite (wet));
        EXPECT_LT (test::maxDifference (wet, wetOf (*fresh, pulse)), 1.0e-6f) << "rings like a fresh reverb";
    }
}

TEST (SpringReverb, AbsurdlyLoudInputRecoversInsteadOfSticking)
{
    auto reverb = makeReverb();
    auto huge = silence (test::defaultBlock);
    // Still finite, since a float reaches about 3.4e38, but adding the two sides would overflow to
    // infinity. A check for non-finite input alone would let these samples through.
    huge.setSample (0, 0, 3.0e38f);
    huge.setSample (1, 0, 3.0e38f);
    const auto first = render (*reverb, huge);
    const auto after = wetOf (*reverb, silence (10 * test::oneSecond));
    EXPECT_TRUE (test::allFinite (after));
    // Looks only at the last of the ten seconds, which leaves the tail time to die away but fails
    // if it sticks at a high level.
    EXPECT_LT (test::rmsDb (after, -1, 9 * test::oneSecond, test::oneSecond), -60.0f);
    EXPECT_GE (first.getNumSamples(), test::defaultBlock);
}
