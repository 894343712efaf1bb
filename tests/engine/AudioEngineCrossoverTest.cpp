/*
 * Plays two steady deck tones through the whole engine and checks what band kills and solos remove
 * from the output and what they leave alone. Most tests build the engine with one helper, change
 * the crossover's bands, render, and then measure both the output and the engine's pre-crossover
 * copy of the decks. That copy has to stay whole, because the echo and reverb sends are fed from
 * it. Further tests pin the delay of each crossover mode and run the audio callback under an
 * allocation guard.
 */
#include "engine/TestEngine.h"
#include "support/AllocationGuard.h"
#include "support/Measure.h"
#include "support/OfflineRender.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Deck 1 plays 1 kHz at 0.5 and deck 2 plays 100 Hz at 0.25, so a band change that takes one deck
// away leaves the other measurable. The crossover mode is set before prepareToPlay, so the engine
// is prepared in the mode under test.
std::unique_ptr<test::TestEngine> engineWithDecks (bool linearPhase)
{
    auto engine = std::make_unique<test::TestEngine>();
    engine->crossover.firMode = linearPhase;
    engine->prepareToPlay (test::defaultBlock, test::defaultRate);
    engine->deck1 = { 1000.0, 0.5f, 0.5f };
    engine->deck2 = { 100.0, 0.25f, 0.25f };
    return engine;
}

// The pre-crossover copy of the last block rendered.
float preCrossoverPeakDb (const AudioEngine& engine)
{
    return test::peakDb (engine.preCrossoverBuffer, -1, 0, test::defaultBlock);
}

// true is the linear-phase crossover, 511 samples late; false is the standard one, which adds no
// delay.
constexpr bool modes[] = { true, false };
}   // namespace

TEST (AudioEngineCrossover, AllFourKillsSilenceTheDeckMixAtOnce)
{
    for (const auto linearPhase : modes)
    {
        SCOPED_TRACE (linearPhase ? "linear-phase" : "standard");
        auto engine = engineWithDecks (linearPhase);
        // Gets the decks sounding first, so that the kills have audio in flight to cut off. In
        // linear-phase mode that includes the crossover's own 511 samples, which must not come out
        // afterwards.
        test::renderFrames (*engine, 4096);
        for (int band = 0; band < 4; ++band)
            engine->crossover.setBandKill (band, true);

        // At once: only what was already in the limiter's look-ahead still leaves.
        EXPECT_EQ (test::peakDb (test::renderFrames (*engine, 4096), -1, engine->limiter.getLookAheadSamples()), test::silenceDb);
        EXPECT_GT (preCrossoverPeakDb (*engine), test::gainToDb (0.5f));   // the sends still get the decks
    }
}

TEST (AudioEngineCrossover, AKillOrSoloKeepsTheDeckMixFromBeforeTheCrossover)
{
    struct Case
    {
        const char* name;
        int band;
        bool solo;
    };
    for (const auto linearPhase : modes)
        for (const auto c : { Case { "mid killed", 2, false }, Case { "bass soloed", 1, true } })
        {
            SCOPED_TRACE (testing::Message() << (linearPhase ? "linear-phase, " : "standard, ") << c.name);
            auto engine = engineWithDecks (linearPhase);
            if (c.solo)
                engine->crossover.setBandSolo (c.band, true);
            else
                engine->crossover.setBandKill (c.band, true);

            // Measures the second half only, after the filters have settled. The 1 kHz tone starts
            // from -6 dB, so it must lose at least 34 dB; the 100 Hz tone starts from -12 dB and
            // may lose up to 8.
            const auto out = test::renderFrames (*engine, 48000);
            EXPECT_LT (test::toneDb (out, 1000.0, test::defaultRate, 0, 24000, 24000), -40.0f);
            EXPECT_GT (test::toneDb (out, 100.0, test::defaultRate, 0, 24000, 24000), -20.0f);   // still clearly heard
            // Deck 1 alone peaks at 0.5, so a peak above 0.6 needs both decks.
            EXPECT_GT (preCrossoverPeakDb (*engine), test::gainToDb (0.6f));                     // both decks, whole
        }
}

TEST (AudioEngineCrossover, WhatJoinsAfterTheCrossoverIsStillHeardWhenEveryBandIsKilled)
{
    // The echo and reverb hear the decks from before the crossover; the siren joins the
    // mix after it. Without any of them the output is silent.
    struct Case
    {
        const char* name;
        bool echo, reverb, siren;
    };
    for (const auto c : { Case { "echo send", true, false, false }, Case { "reverb send", false, true, false },
                          Case { "siren", false, false, true }, Case { "nothing else", false, false, false } })
    {
        SCOPED_TRACE (c.name);
        auto engine = engineWithDecks (true);
        engine->delay.send1 = c.echo;
        engine->delay.deck1SendLevel = 1.0f;
        engine->reverb.send1 = c.reverb;
        engine->sirenEcho.enabled = false;
        engine->siren.mode = 0;   // a steady 400 Hz
        engine->siren.pitch = 400.0f;
        engine->siren.setTrigger (c.siren);
        for (int band = 0; band < 4; ++band)
            engine->crossover.setBandKill (band, true);
        const auto out = test::renderFrames (*engine, 24576);
        if (c.siren)
        {
            EXPECT_GT (test::toneDb (out, 400.0, test::defaultRate, 0, 12288), -20.0f);
        }
        else if (c.echo || c.reverb)
        {
            // Reads the second half, which gives the echo and reverb time to build up; only their
            // presence is tested, not their level.
            EXPECT_GT (test::rmsDb (out, -1, 12288), -50.0f);
        }
        else
        {
            // Covers the output from its first frame, with no look-ahead to skip, because the
            // kills were set before anything was rendered.
            EXPECT_EQ (test::peakDb (out), test::silenceDb);
        }
    }
}

TEST (AudioEngineCrossover, TheDeckMixIsLateByTheCrossoverLatency)
{
    for (const auto linearPhase : modes)
    {
        SCOPED_TRACE (linearPhase ? "linear-phase" : "standard");
        auto engine = std::make_unique<test::TestEngine>();
        engine->crossover.firMode = linearPhase;
        engine->prepareToPlay (test::defaultBlock, test::defaultRate);
        // A frequency of 0 gives a constant level, so the output is a single step whose position
        // is the delay.
        engine->deck1 = { 0.0, 0.5f, 0.5f };
        const auto latency = engine->crossover.getLatencySamples();
        EXPECT_EQ (latency, linearPhase ? 511 : 0);

        const auto out = test::renderFrames (*engine, 2048);
        const auto total = latency + engine->limiter.getLookAheadSamples();
        // Nothing may show before the step and the full level must be there on its first sample,
        // so the bands have to add up to a pure delay.
        EXPECT_LT (test::peakDb (out, 0, 0, total), -100.0f);
        EXPECT_NEAR (out.getSample (0, total), 0.5f, 1e-5f);
        EXPECT_NEAR (out.getSample (1, 2047), 0.5f, 1e-5f);
    }
}

TEST (AudioEngineCrossover, RendersWithoutAllocatingWhileBandsAreKilledAndSoloed)
{
    auto engine = engineWithDecks (true);
    juce::AudioBuffer<float> device (2, test::defaultBlock);
    // Created after the engine and the buffer, so that only the loop's allocations are counted.
    test::AllocationGuard guard;
    for (int block = 0; block < 10000; ++block)
    {
        // The mode flips every 1000 blocks, kills every 40 and solos on a 510-block cycle, so the
        // combinations keep shifting. At block 45, band 1 is released from its kill while band 2
        // is soloed.
        engine->crossover.firMode = (block / 1000) % 2 == 0;
        engine->crossover.setBandKill (block % 4, (block / 40) % 2 == 0);
        engine->crossover.setBandSolo ((block + 1) % 4, (block / 170) % 3 == 0);
        engine->getNextAudioBlock (juce::AudioSourceChannelInfo (&device, 0, test::defaultBlock));
    }
    EXPECT_EQ (guard.allocations(), 0u);
    // The buffer is overwritten by each block, so this looks at the last one only.
    EXPECT_TRUE (test::allFinite (device));
}
