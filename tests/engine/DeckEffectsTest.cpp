#include "engine/DeckFilter.h"
#include "engine/DeckRewind.h"
#include "engine/Phaser.h"
#include "engine/TapeStop.h"

#include "support/AllocationGuard.h"
#include "support/Measure.h"
#include "support/OfflineRender.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
// One deck's effects in the order the render runs them.
struct DeckChain
{
    DeckRewind rewind;
    DeckFilter filter;
    Phaser phaser;
    TapeStop tapeStop;

    void prepare (double rate = test::defaultRate)
    {
        const auto spec = test::spec (rate);
        tapeStop.prepare (spec);
        filter.prepare (spec);
        phaser.prepare (rate);
        rewind.prepare (spec);
    }

    void process (const juce::dsp::AudioBlock<float>& block) noexcept
    {
        rewind.writeHistory (block);
        filter.process (block);
        phaser.process (block);
        tapeStop.process (block);
        rewind.process (block);
    }

    // Runs `input` through the chain in blocks of blockSize frames, calling
    // `beforeBlock (frame)` ahead of every block.
    template <typename BeforeBlock>
    juce::AudioBuffer<float> run (const juce::AudioBuffer<float>& input, int blockSize, BeforeBlock&& beforeBlock)
    {
        int frame = 0;
        return test::renderInPlace (input, blockSize, [&] (juce::dsp::AudioBlock<float>& block) {
            beforeBlock (frame);
            process (block);
            frame += static_cast<int> (block.getNumSamples());
        });
    }
};

juce::AudioBuffer<float> firstChannelOf (const juce::AudioBuffer<float>& source)
{
    juce::AudioBuffer<float> mono (1, source.getNumSamples());
    mono.copyFrom (0, 0, source, 0, 0, source.getNumSamples());
    return mono;
}

void moveControls (DeckChain& deck, int i)
{
    deck.filter.setEnabled (i % 3000 != 0);
    deck.filter.setHighPass ((i / 700) % 2 == 1);
    if (i % 50 == 0)
        deck.filter.setCutoff (38.0f + static_cast<float> ((i * 37) % 19962));
    else
        deck.filter.targetCutoff.store (100.0f + static_cast<float> ((i * 53) % 15000));
    deck.filter.setResonance (0.1f + static_cast<float> (i % 100) * 0.1f);
    deck.phaser.enabled.store ((i / 40) % 3 != 0);
    deck.phaser.phaseHeld.store ((i / 13) % 5 == 0);
    deck.phaser.rate.store (static_cast<float> (i % 40) * 0.1f);
    if (i % 300 == 0)
        deck.tapeStop.startStopping();
    if (i % 300 == 250)
        deck.tapeStop.reset();
    if (i % 700 == 0)
        deck.rewind.trigger();
    deck.rewind.fastStop.store (i % 700 > 350);
    if (deck.rewind.done.exchange (false))
        deck.tapeStop.resetNow();
}
}   // namespace

// The deck's effect chain as the render runs it, block after block, while every
// control moves: nothing may allocate and nothing may blow up.
TEST (DeckEffects, RenderWithoutAllocatingWhileControlsMove)
{
    DeckChain deck;
    deck.prepare();

    auto buffer = test::whiteNoise (0.5f, test::defaultBlock);
    const auto source = buffer;
    juce::dsp::AudioBlock<float> block (buffer);
    bool allFinite = true;
    test::AllocationGuard guard;
    for (int i = 0; i < 10000; ++i)
    {
        moveControls (deck, i);
        for (int ch = 0; ch < 2; ++ch)
            buffer.copyFrom (ch, 0, source, ch, 0, test::defaultBlock);
        deck.process (block);
        allFinite = allFinite && test::allFinite (buffer);
    }
    EXPECT_EQ (guard.allocations(), 0u);
    EXPECT_TRUE (allFinite);
}

// The message thread resets, stops and rewinds while the audio thread renders:
// every request lands whole, and a reset still gives a clean deck at once.
TEST (DeckEffects, RequestsFromAnotherThreadWhileRendering)
{
    DeckChain deck;
    deck.prepare();
    std::atomic<bool> finished { false };
    std::thread messageThread ([&] {
        for (int i = 0; i < 10000; ++i)
        {
            switch (i % 3)
            {
                case 0: deck.tapeStop.reset(); break;
                case 1: deck.tapeStop.startStopping(); break;
                default:
                    deck.rewind.trigger();
                    deck.rewind.fastStop.store (i % 2 == 0);
                    break;
            }
            if (i % 64 == 0)
                std::this_thread::yield();
        }
        finished.store (true);
    });

    const auto source = test::whiteNoise (0.5f, test::defaultBlock);
    auto buffer = source;
    juce::dsp::AudioBlock<float> block (buffer);
    bool allFinite = true;
    while (! finished.load())
    {
        deck.process (block);
        allFinite = allFinite && test::allFinite (buffer);
        if (deck.rewind.done.exchange (false))
            deck.tapeStop.resetNow();
        buffer.makeCopyOf (source, true);
    }
    messageThread.join();
    EXPECT_TRUE (allFinite);

    // Let any rewind finish (the last trigger may still wait for a block), then a
    // mid-stop reset gives back the deck sample for sample.
    deck.rewind.fastStop.store (true);
    deck.process (block);
    for (int i = 0; i < 400 && deck.rewind.active.load() != 0; ++i)
        deck.process (block);
    ASSERT_EQ (deck.rewind.active.load(), 0);
    deck.tapeStop.startStopping();
    deck.process (block);
    ASSERT_TRUE (deck.tapeStop.stopping.load() || deck.tapeStop.stopped.load());
    deck.tapeStop.reset();
    buffer.makeCopyOf (source, true);
    deck.process (block);
    EXPECT_EQ (test::maxDifference (buffer, source), 0.0f);
}

// A vinyl stop winding down, then a rewind hurried to its end, through a filtered
// and phased deck: every block length and a one-channel deck hear the same samples
// as the stereo deck in regular blocks. Only the rest of the block in which the
// rewind ends is silent for as long as that block lasts.
TEST (DeckEffects, AnyBlockLengthAndChannelCountSoundsTheSame)
{
    constexpr int edge = 3584;                                                      // a block edge for every length below (7 x 512)
    constexpr int stopAt = 20 * edge, triggerAt = 40 * edge, hurryAt = 44 * edge;   // 1.5, 3 and 3.3 s
    const auto input = test::whiteNoise (0.5f, 60 * edge, 2, 11);
    const auto play = [&] (DeckChain& deck, const juce::AudioBuffer<float>& in, int blockSize) {
        deck.prepare();
        deck.tapeStop.rate.store (TapeStop::defaultRatePerSecond);
        deck.filter.setCutoff (900.0f);
        deck.filter.setResonance (3.0f);
        deck.filter.setEnabled (true);
        deck.phaser.enabled.store (true);
        return deck.run (in, blockSize, [&] (int frame) {
            if (frame == stopAt)
                deck.tapeStop.startStopping();
            if (frame == triggerAt)
            {
                deck.tapeStop.reset();
                deck.rewind.trigger();
            }
            if (frame == hurryAt)
                deck.rewind.fastStop.store (true);
        });
    };
    DeckChain reference;
    auto expected = play (reference, input, test::defaultBlock);
    ASSERT_TRUE (reference.rewind.done.load());   // the rewind ended inside the render

    int rewindEnd = triggerAt;
    while (rewindEnd < expected.getNumSamples() && expected.getSample (0, rewindEnd) != 0.0f)
        ++rewindEnd;
    ASSERT_GT (rewindEnd, hurryAt);
    ASSERT_LT (rewindEnd, 56 * edge);
    const auto withoutLastRewindBlock = [&] (juce::AudioBuffer<float> out) {
        for (int ch = 0; ch < out.getNumChannels(); ++ch)
            out.clear (ch, rewindEnd, (rewindEnd / edge + 1) * edge - rewindEnd);
        return out;
    };
    expected = withoutLastRewindBlock (expected);

    for (const int blockSize : { 1, 7, edge })
    {
        SCOPED_TRACE (blockSize);
        DeckChain deck;
        EXPECT_EQ (test::maxDifference (withoutLastRewindBlock (play (deck, input, blockSize)), expected), 0.0f);
    }
    DeckChain mono;
    const auto monoOut = withoutLastRewindBlock (play (mono, firstChannelOf (input), test::defaultBlock));
    EXPECT_EQ (test::maxDifference (monoOut, firstChannelOf (expected)), 0.0f);

    juce::AudioBuffer<float> none (0, test::defaultBlock);
    DeckChain silentDeck;
    play (silentDeck, none, test::defaultBlock);   // nothing to do, nothing to break
}

// A device restart in the middle of a stop and a rewind: the deck then sounds
// exactly like a deck that never played, its history included. At the same rate
// the rings keep their memory, so only clearing them hides the old sound.
TEST (DeckEffects, DeviceRestartStartsAfresh)
{
    const auto setUp = [] (DeckChain& deck) {
        deck.tapeStop.rate.store (TapeStop::defaultRatePerSecond);
        deck.filter.setHighPass (true);
        deck.filter.setCutoff (500.0f);
        deck.filter.setResonance (6.0f);
        deck.filter.setEnabled (true);
    };
    for (const double restartRate : { 44100.0, 48000.0 })
    {
        SCOPED_TRACE (restartRate);
        DeckChain used;
        used.prepare();
        setUp (used);
        used.phaser.enabled.store (true);
        // More than the 30 s history, so it is full when the device restarts.
        used.run (test::whiteNoise (0.5f, 32 * 48000, 2, 5), test::defaultBlock, [&] (int frame) {
            if (frame == 512 * 2800)   // 29.9 s
                used.tapeStop.startStopping();
            if (frame == 512 * 2906)   // 31 s
                used.rewind.trigger();
        });
        ASSERT_TRUE (used.tapeStop.stopped.load());
        ASSERT_EQ (used.rewind.active.load(), 1);

        // The phaser keeps only its feedback glide across a restart, so it stays off here.
        used.phaser.enabled.store (false);
        used.prepare (restartRate);
        DeckChain fresh;
        fresh.prepare (restartRate);
        for (auto* deck : { &used, &fresh })
            setUp (*deck);

        // The rewind, 0.5 s in, spins back past the start of the new history.
        const auto halfSecond = static_cast<int> (restartRate / 2);
        const auto input = test::whiteNoise (0.5f, 4 * halfSecond, 2, 6);
        const auto listen = [&] (DeckChain& deck) {
            return deck.run (input, halfSecond / 50, [&] (int frame) {
                if (frame == halfSecond)
                    deck.rewind.trigger();
                if (frame == halfSecond + halfSecond / 50)
                    deck.tapeStop.startStopping();
            });
        };
        const auto expected = listen (fresh);
        EXPECT_EQ (test::maxDifference (listen (used), expected), 0.0f);
        EXPECT_GT (test::peakDb (expected, 0, 0, halfSecond), -20.0f);   // the restarted deck is heard
    }
}
