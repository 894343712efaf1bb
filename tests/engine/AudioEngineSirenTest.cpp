#include "engine/TestEngine.h"
#include "support/AllocationGuard.h"
#include "support/Measure.h"
#include "support/OfflineRender.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
void setSteadyTone (SirenGenerator& siren)
{
    siren.mode = 0;   // steady pitch
    siren.waveform = 0;
    siren.pitch = 400.0f;
    siren.porta = 0.0f;
    siren.decay = 0.05f;
}
}   // namespace

// The siren joins the mix on its own bus: what the engine puts out is the voice
// itself, on both channels, and its release tail ends in true silence.
TEST (AudioEngineSiren, SirenBusIsAddedToTheOutputAndFallsSilentAfterItsTail)
{
    auto engine = std::make_unique<test::TestEngine>();
    engine->prepareToPlay (test::defaultBlock, test::defaultRate);
    engine->sirenEcho.enabled = false;   // the bus alone: its echo is tested with the echoes
    setSteadyTone (engine->siren);
    engine->siren.setTrigger (true);

    SirenGenerator alone;
    alone.prepare (test::defaultRate);
    setSteadyTone (alone);
    alone.setTrigger (true);

    const int numBlocks = 94;
    const auto out = test::renderSource (*engine, numBlocks);
    const auto expected = test::renderInPlace (juce::AudioBuffer<float> (2, numBlocks * test::defaultBlock),
                                               test::defaultBlock, [&] (auto& block) {
                                                   block.clear();
                                                   alone.render (block);
                                               });
    for (int ch = 0; ch < 2; ++ch)
    {
        SCOPED_TRACE (ch);
        EXPECT_NEAR (test::toneDb (out, 400.0, test::defaultRate, ch, 4800),
                     test::toneDb (expected, 400.0, test::defaultRate, ch, 4800), 0.1f);
        EXPECT_GT (test::toneDb (out, 400.0, test::defaultRate, ch, 4800), -20.0f);
    }

    engine->siren.setTrigger (false);
    const auto tail = test::renderSource (*engine, 20);
    EXPECT_GT (test::peakDb (tail, -1, 0, 1000), -40.0f) << "the release still sounds at first";
    EXPECT_EQ (test::peakDb (tail, -1, 4800), test::silenceDb);
    EXPECT_EQ (engine->siren.envelope.load(), 0.0f);
}

// A closed, silent siren is skipped whole: the decks pass untouched and the
// voice is not even asked to render (a pending restart stays pending).
TEST (AudioEngineSiren, UntriggeredSilentSirenIsSkipped)
{
    auto engine = std::make_unique<test::TestEngine>();
    engine->prepareToPlay (test::defaultBlock, test::defaultRate);
    engine->deck1 = { 1000.0, 0.25f, 0.25f };
    const auto glideAtStart = engine->siren.glidedPitch.load();
    engine->siren.mode = 0;   // steady pitch, so the glide stands still once it starts
    engine->siren.pitch = 500.0f;
    engine->siren.reset();

    const auto out = test::renderSource (*engine, 20);
    EXPECT_EQ (engine->siren.glidedPitch.load(), glideAtStart);
    EXPECT_NEAR (test::toneDb (out, 1000.0, test::defaultRate, 0, 2048), test::gainToDb (0.25f), 0.05f);
    EXPECT_LT (test::toneDb (out, 500.0, test::defaultRate, 0, 2048), -100.0f);

    engine->siren.setTrigger (true);
    test::renderSource (*engine, 1);
    EXPECT_EQ (engine->siren.glidedPitch.load(), 500.0f) << "a sounding siren renders again";
}

// The siren joins the mix after the crossover and before the master equaliser:
// killing every band leaves it alone, an equaliser band on its pitch shapes it.
TEST (AudioEngineSiren, SirenJoinsAfterTheCrossoverAndBeforeTheEqualiser)
{
    struct Case
    {
        const char* name;
        bool killAllBands;
        float eqGainDb, expectedChangeDb;
    };
    const Case cases[] = { { "every band killed", true, 0.0f, 0.0f }, { "equaliser +12 dB at its pitch", false, 12.0f, 12.0f } };
    auto sirenDb = [] (bool killAllBands, float eqGainDb) {
        auto engine = std::make_unique<test::TestEngine>();
        engine->masterEq.setBandFrequency (4, 400.0f);
        engine->masterEq.setBandGain (4, eqGainDb);
        engine->prepareToPlay (test::defaultBlock, test::defaultRate);
        engine->sirenEcho.enabled = false;
        for (int band = 0; band < 4; ++band)
            engine->crossover.setBandKill (band, killAllBands);
        setSteadyTone (engine->siren);
        engine->siren.volume = 0.2f;   // well under the soft limit, so the gain shows in full
        engine->siren.setTrigger (true);
        const auto out = test::renderSource (*engine, 94);
        return test::toneDb (out, 400.0, test::defaultRate, 0, out.getNumSamples() / 2);
    };
    const auto plainDb = sirenDb (false, 0.0f);
    EXPECT_GT (plainDb, -40.0f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_NEAR (sirenDb (c.killAllBands, c.eqGainDb) - plainDb, c.expectedChangeDb, 0.2f);
    }
}

TEST (AudioEngineSiren, RendersWithoutAllocatingWhileTheSirenPlays)
{
    auto engine = std::make_unique<test::TestEngine>();
    engine->prepareToPlay (test::defaultBlock, test::defaultRate);
    juce::AudioBuffer<float> device (2, test::defaultBlock);
    test::AllocationGuard guard;
    for (int i = 0; i < 2000; ++i)
    {
        if (i % 50 == 0)
            engine->siren.setTrigger (! engine->siren.trigger.load());
        engine->siren.mode = 1 + i % 7;
        engine->siren.pitch = 100.0f + static_cast<float> (i % 40) * 20.0f;
        engine->getNextAudioBlock (juce::AudioSourceChannelInfo (&device, 0, test::defaultBlock));
    }
    EXPECT_EQ (guard.allocations(), 0u);
    EXPECT_TRUE (test::allFinite (device));
}

// The siren echo is fed at sirenDelaySend: nothing at 0, and the repeats
// follow the send level.
TEST (AudioEngineSiren, SirenEchoIsFedAtTheSirenDelaySend)
{
    auto echoDb = [] (float send) {
        auto engine = std::make_unique<test::TestEngine>();
        engine->prepareToPlay (test::defaultBlock, test::defaultRate);
        engine->sirenDelaySend = send;
        setSteadyTone (engine->siren);
        engine->siren.setTrigger (true);
        test::renderSource (*engine, 10);
        engine->siren.setTrigger (false);
        // The siren's own tail is gone after 50 ms; its first repeat comes later.
        const auto after = test::renderSource (*engine, 40);
        return test::toneDb (after, 400.0, test::defaultRate, 0, 4800, after.getNumSamples() - 4800);
    };
    const auto full = echoDb (1.0f), quarter = echoDb (0.25f);
    EXPECT_GT (full, -30.0f);
    EXPECT_LT (echoDb (0.0f), -100.0f);
    EXPECT_NEAR (full - quarter, 12.0f, 1.0f);
}
