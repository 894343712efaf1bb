#include "engine/DeckRewind.h"

#include "support/Measure.h"
#include "support/OfflineRender.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
constexpr int rewindRate = 48000;
constexpr int rewindBlock = 480;   // 10 ms, so whole seconds fall on block edges

int rewindFrames (double seconds) { return static_cast<int> (seconds * rewindRate); }

// Runs the rewind as the deck's chain does (history first, rewind last), calling
// `beforeBlock (frame)` ahead of every block.
juce::AudioBuffer<float> run (
    DeckRewind& rewind, const juce::AudioBuffer<float>& input,
    const std::function<void (int)>& beforeBlock = [] (int) {})
{
    int frame = 0;
    return test::renderInPlace (input, rewindBlock, [&] (juce::dsp::AudioBlock<float>& block) {
        beforeBlock (frame);
        rewind.writeHistory (block);
        rewind.process (block);
        frame += static_cast<int> (block.getNumSamples());
    });
}

void prepare (DeckRewind& rewind) { rewind.prepare (test::spec (rewindRate, rewindBlock)); }

int firstFrameBelow (const juce::AudioBuffer<float>& out, float level, int from)
{
    for (int i = from; i < out.getNumSamples(); ++i)
        if (out.getSample (0, i) < level)
            return i;
    return out.getNumSamples();
}

// First frame from `from` on where channel 0 is exactly zero: with a steady signal
// in the history, where the rewind has ended (the rest of that block is silent).
int endOfRewind (const juce::AudioBuffer<float>& out, int from)
{
    int frame = from;
    while (frame < out.getNumSamples() && out.getSample (0, frame) != 0.0f)
        ++frame;
    return frame;
}
}   // namespace

TEST (DeckRewind, PlaysThePastBackwardsFromEightTimesSpeed)
{
    // A rising ramp ending one second before the trigger is heard falling,
    // about 0.16 s after the trigger (eight times speed slowing over 0.32 s).
    const auto triggerAt = rewindFrames (3.0);
    auto input = test::constant (0.0f, rewindFrames (4.0));
    const auto rampLength = rewindFrames (0.02);
    for (int i = 0; i < rampLength; ++i)
        for (int ch = 0; ch < 2; ++ch)
            input.setSample (ch, triggerAt - rewindFrames (1.0) - rampLength + i, static_cast<float> (i + 1) / rampLength);

    DeckRewind rewind;
    prepare (rewind);
    const auto out = run (rewind, input, [&] (int frame) { if (frame == triggerAt) rewind.trigger(); });

    int heard = triggerAt;
    while (heard < out.getNumSamples() && out.getSample (0, heard) == 0.0f)
        ++heard;
    EXPECT_NEAR ((heard - triggerAt) / static_cast<double> (rewindRate), 0.158, 0.005);
    // The first frame may fall between the ramp's top and the silence after it.
    heard = out.getSample (0, heard + 1) > out.getSample (0, heard) ? heard + 1 : heard;
    EXPECT_GT (out.getSample (0, heard), 0.95f);
    int end = heard;
    while (end + 1 < out.getNumSamples() && out.getSample (0, end + 1) != 0.0f)
    {
        EXPECT_LE (out.getSample (0, end + 1), out.getSample (0, end) + 1.0e-6f) << "at " << end;
        ++end;
    }
    EXPECT_NEAR (end - heard, rampLength / 7, rampLength / 14);   // played at about seven times speed
}

TEST (DeckRewind, FadesStopsAndRaisesDoneOnce)
{
    // A steady signal in the history shows the rewind's gain. fastStop 0.5 s in
    // brings the end forward from about 2.21 s to about 0.93 s.
    struct Case
    {
        double fastStopAt, fadeFrom, endsAt;
    };
    for (const auto c : { Case { -1.0, 0.808, 2.21 }, Case { 0.5, 0.0, 0.928 } })
    {
        SCOPED_TRACE (c.fastStopAt);
        const auto triggerAt = rewindFrames (5.0);
        DeckRewind rewind;
        prepare (rewind);
        int doneRaised = 0;
        const auto out = run (rewind, test::constant (0.5f, rewindFrames (9.0)), [&] (int frame) {
            if (rewind.done.exchange (false))
                ++doneRaised;
            if (frame == triggerAt)
                rewind.trigger();
            if (c.fastStopAt > 0.0 && frame == triggerAt + rewindFrames (c.fastStopAt))
                rewind.fastStop.store (true);
        });

        const auto seconds = [] (int frame) { return frame / static_cast<double> (rewindRate); };
        const auto end = endOfRewind (out, triggerAt);
        EXPECT_NEAR (seconds (end - triggerAt), c.endsAt, 0.01);
        const auto blockEnd = (end / rewindBlock + 1) * rewindBlock;
        for (int i = end; i < blockEnd; ++i)
            ASSERT_EQ (out.getSample (1, i), 0.0f) << i;
        if (c.fadeFrom > 0.0)
        {
            EXPECT_NEAR (seconds (firstFrameBelow (out, 0.4999f, triggerAt) - triggerAt), c.fadeFrom, 0.005);
        }
        EXPECT_EQ (doneRaised, 1);
        EXPECT_EQ (rewind.active.load(), 0);

        // Once over, the deck is heard again as it comes in.
        for (int i = triggerAt + rewindFrames (3.0); i < out.getNumSamples(); ++i)
            ASSERT_EQ (out.getSample (1, i), 0.5f) << i;
    }
}

TEST (DeckRewind, TriggerWhileRunningIsIgnored)
{
    const auto triggerAt = rewindFrames (5.0);
    DeckRewind rewind;
    prepare (rewind);
    const auto out = run (rewind, test::constant (0.5f, rewindFrames (9.0)), [&] (int frame) {
        if (frame == triggerAt || frame == triggerAt + rewindFrames (1.0))
            rewind.trigger();
        if (frame == triggerAt + rewindFrames (0.5))
        {
            EXPECT_EQ (rewind.active.load(), 1);
        }
    });
    EXPECT_NEAR ((endOfRewind (out, triggerAt) - triggerAt) / static_cast<double> (rewindRate), 2.21, 0.01);
}

TEST (DeckRewind, IdleDeckPassesBitForBit)
{
    const auto input = test::whiteNoise (0.7f, rewindFrames (2.0));
    DeckRewind rewind;
    prepare (rewind);
    EXPECT_EQ (test::maxDifference (run (rewind, input), input), 0.0f);
}
