/*
 * Checks the per-deck effects by measuring the rendered mix. Each deck carries its own tone, so
 * one render shows whether an effect changed its own deck and spared the other. The remaining
 * tests use a constant level to show that the rewind takes its audio from ahead of the deck
 * filter, and prepare the engine a second time to show that a chosen vinyl stop speed survives.
 */
#include "engine/TestEngine.h"
#include "support/Measure.h"
#include "support/OfflineRender.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
constexpr double deck1Hz = 2000.0, deck2Hz = 3000.0;
constexpr float deckTonePeak = 0.2f;

std::unique_ptr<test::TestEngine> engineWithTwoTones()
{
    auto engine = std::make_unique<test::TestEngine>();
    engine->crossover.firMode = false;   // the timings below are read without the linear-phase crossover's latency
    engine->prepareToPlay (test::defaultBlock, test::defaultRate);
    engine->deck1 = { deck1Hz, deckTonePeak, deckTonePeak };
    engine->deck2 = { deck2Hz, deckTonePeak, deckTonePeak };
    return engine;
}
}   // namespace

TEST (AudioEngineDeckEffects, EachDeckRunsItsOwnEffects)
{
    // Deck 1 (or the radio on its bus) plays 2 kHz, deck 2 plays 3 kHz; an effect
    // on one deck must change that deck's tone in the mix and leave the other's alone.
    struct Case
    {
        const char* name;
        bool radio;
        void (*apply) (AudioEngine&);
        // Doubles as the choice of check: 0 means unchanged within 0.2 dB, silenceDb means gone,
        // and another value is an upper limit for the change.
        float deck1ChangeDb, deck2ChangeDb;
    };
    const Case cases[] = {
        { "deck 1 low-pass", false, [] (AudioEngine& e) { e.deck1Filter.setCutoff (200.0f); e.deck1Filter.setEnabled (true); }, -40.0f, 0.0f },
        { "deck 2 low-pass", false, [] (AudioEngine& e) { e.deck2Filter.setCutoff (200.0f); e.deck2Filter.setEnabled (true); }, 0.0f, -40.0f },
        { "deck 1 vinyl stop", false, [] (AudioEngine& e) { e.deck1TapeStop.startStopping(); }, test::silenceDb, 0.0f },
        { "deck 2 vinyl stop", false, [] (AudioEngine& e) { e.deck2TapeStop.startStopping(); }, 0.0f, test::silenceDb },
        { "radio through deck 1's vinyl stop", true, [] (AudioEngine& e) { e.deck1TapeStop.startStopping(); }, test::silenceDb, 0.0f },
    };
    const auto frames = 48 * test::defaultBlock;   // about half a second
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto engine = engineWithTwoTones();
        if (c.radio)
        {
            // Empties the deck, so that 2 kHz in the mix can only come from the radio and the deck
            // 1 expectation still fits.
            engine->deck1 = {};
            engine->radioTone = { deck1Hz, deckTonePeak, deckTonePeak };
            engine->radioMode = true;
        }
        const auto before = test::renderFrames (*engine, frames);
        // Without this check a tone that never played would pass as silenced by the effect.
        for (const auto hz : { deck1Hz, deck2Hz })
            ASSERT_GT (test::toneDb (before, hz, test::defaultRate, 0, 8192), test::gainToDb (deckTonePeak) - 1.0f) << hz;
        c.apply (*engine);
        const auto out = test::renderFrames (*engine, 2 * frames + 8192);   // the tail is past the 0.9 s vinyl stop
        const auto tail = out.getNumSamples() - 8192;
        // Relative to the nominal level of 0.2, about -14 dB, not to the earlier render.
        // Subtracting it raises the reading by 14 dB, which is why silence is tested against -120
        // below and not against silenceDb itself.
        const auto change = [&] (double hz) { return test::toneDb (out, hz, test::defaultRate, 0, tail) - test::gainToDb (deckTonePeak); };
        for (const auto& [measured, expected] : { std::pair { change (deck1Hz), c.deck1ChangeDb }, { change (deck2Hz), c.deck2ChangeDb } })
        {
            if (expected == 0.0f)
                EXPECT_NEAR (measured, 0.0f, 0.2f);
            else if (expected == test::silenceDb)
                EXPECT_LT (measured, -120.0f);
            else
                EXPECT_LT (measured, expected);
        }
    }
}

TEST (AudioEngineDeckEffects, BackspinIsHeardWithoutTheDeckFilter)
{
    // A steady level through a high-pass is silenced; the rewind plays the deck's
    // past from before the filter, so the level comes back while it spins.
    auto engine = std::make_unique<test::TestEngine>();
    engine->prepareToPlay (test::defaultBlock, test::defaultRate);
    engine->deck1 = { 0.0, 0.5f, 0.5f };
    engine->deck1Filter.setHighPass (true);
    engine->deck1Filter.setCutoff (1000.0f);
    engine->deck1Filter.setEnabled (true);
    // Also gives the rewind a past to play. The first half is left out of the check while the
    // high-pass settles.
    const auto filtered = test::renderFrames (*engine, 96 * test::defaultBlock);
    EXPECT_LT (test::peakDb (filtered, -1, 48 * test::defaultBlock), -60.0f);

    engine->deck1Rewind.trigger();
    const auto spinning = test::renderFrames (*engine, 48 * test::defaultBlock);
    // A constant level reads the same backwards and at any speed, so the expected peak is simply
    // the deck's 0.5.
    EXPECT_NEAR (test::peakDb (spinning, -1, 0, 24000), test::gainToDb (0.5f), 0.1f);
    // The spin must still be running at the end, so the level measured above belongs to it and not
    // to a deck that has resumed.
    EXPECT_EQ (engine->deck1Rewind.active.load(), 1);
}

TEST (AudioEngineDeckEffects, DeviceRestartKeepsTheChosenVinylStopSpeed)
{
    struct Case
    {
        const char* name;
        // The reciprocal of the stop time, so 1.8 s is about 0.56 per second; 0 leaves the default
        // in place.
        double ratePerSecond;
        double stopSeconds;
    };
    const Case cases[] = {
        { "default", 0.0, 0.9 },
        { "slow", 1.0 / 1.8, 1.8 },
        { "fast", 1.0 / 0.45, 0.45 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto engine = engineWithTwoTones();
        if (c.ratePerSecond > 0.0)
            engine->deck1TapeStop.rate = c.ratePerSecond;
        // The helper has already prepared the engine once; this second call stands for the device
        // restart and must not reset the rate.
        engine->prepareToPlay (test::defaultBlock, test::defaultRate);
        engine->deck1TapeStop.startStopping();
        // Deck 2 would keep the output from ever falling silent.
        engine->deck2 = {};
        const auto out = test::renderFrames (*engine, 200 * test::defaultBlock);
        int silentFrom = out.getNumSamples();
        // Searches back from the end, because a forward search would stop at a zero inside the
        // tone. If the deck never stops, silentFrom stays at the full length, about 2.1 s, and the
        // check fails even for the slow case.
        while (silentFrom > 0 && out.getSample (0, silentFrom - 1) == 0.0f)
            --silentFrom;
        // The one block of slack also has to absorb the limiter's look-ahead.
        EXPECT_NEAR (silentFrom, c.stopSeconds * test::defaultRate, test::defaultBlock);
    }
}
