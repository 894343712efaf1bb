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
};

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
} // namespace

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
                default: deck.rewind.trigger(); deck.rewind.fastStop.store (i % 2 == 0); break;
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

    // Let any rewind finish, then a mid-stop reset gives back the deck sample for sample.
    deck.rewind.fastStop.store (true);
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
