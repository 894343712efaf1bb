// The four tape echoes inside the engine: what feeds each, their settings at
// device start, and the published echo level.

#include "engine/TestEngine.h"
#include "support/AllocationGuard.h"
#include "support/Measure.h"
#include "support/OfflineRender.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
constexpr int tenBlocks = 10 * test::defaultBlock;   // about 107 ms of deck sound

std::unique_ptr<test::TestEngine> echoEngine()
{
    auto engine = std::make_unique<test::TestEngine>();
    engine->prepareToPlay (test::defaultBlock, test::defaultRate);
    return engine;
}

// Plays deck 1 (1 kHz at `peak`) for ten blocks with `whilePlaying` set up, then
// silence; returns everything from the first block on.
template <typename Setup>
juce::AudioBuffer<float> playThenListen (test::TestEngine& engine, float peak, int totalBlocks, Setup&& whilePlaying)
{
    engine.deck1 = { 1000.0, peak, peak };
    whilePlaying (true);
    const auto first = test::renderSource (engine, 10, test::defaultBlock, 2);
    engine.deck1 = {};
    whilePlaying (false);
    const auto rest = test::renderSource (engine, totalBlocks - 10, test::defaultBlock, 2);

    juce::AudioBuffer<float> all (2, totalBlocks * test::defaultBlock);
    for (int ch = 0; ch < 2; ++ch)
    {
        all.copyFrom (ch, 0, first, ch, 0, first.getNumSamples());
        all.copyFrom (ch, first.getNumSamples(), rest, ch, 0, rest.getNumSamples());
    }
    return all;
}

// The 1 kHz level of the echo that starts `delayFrames` after the deck started.
float echoDb (const juce::AudioBuffer<float>& out, int delayFrames, int repeat = 1)
{
    return test::toneDb (out, 1000.0, test::defaultRate, 0, repeat * delayFrames + 400, tenBlocks - 800);
}
}   // namespace

TEST (AudioEngineEchoes, VinylStopFeedsTheVinylEchoWithItsFixedSettingsAfterEveryDeviceStart)
{
    auto engine = echoEngine();
    // Whatever a session or panel left in the vinyl echo...
    engine->vinylDelay.setDelayMs (1000.0f);
    engine->vinylDelay.setFeedback (0.9f);
    engine->vinylDelay.setMix (0.2f);
    engine->vinylDelay.setDamp (1.0f);
    engine->vinylDelay.output = 0.3f;
    engine->vinylDelay.enabled = false;
    engine->prepareToPlay (test::defaultBlock, test::defaultRate);   // ...a device start puts it back

    const auto out = playThenListen (*engine, 0.25f, 90, [&] (bool on) { engine->deck1VinylStopActive = on; });
    EXPECT_EQ (test::peakDb (out, -1, tenBlocks + 1000, 18000 - tenBlocks - 1000), test::silenceDb);
    EXPECT_NEAR (echoDb (out, 18000), test::gainToDb (0.25f), 0.5f);   // 375 ms, full level
    EXPECT_NEAR (echoDb (out, 18000, 2) - echoDb (out, 18000), test::gainToDb (0.31f), 0.5f);

    // Without the stop (or with the stop's echo switched off) nothing is sent.
    for (const bool stopOn : { false, true })
    {
        SCOPED_TRACE (stopOn);
        auto quiet = echoEngine();
        quiet->stopDelayOn = false;
        const auto dry = playThenListen (*quiet, 0.25f, 40, [&] (bool on) { quiet->deck1VinylStopActive = on && stopOn; });
        EXPECT_EQ (test::peakDb (dry, -1, tenBlocks + 1000), test::silenceDb);
    }
}

TEST (AudioEngineEchoes, RewindFeedsTheVinylEchoUnlessSwitchedOff)
{
    for (const bool rewindDelayOn : { true, false })
    {
        SCOPED_TRACE (rewindDelayOn);
        auto engine = echoEngine();
        engine->rewindDelayOn = rewindDelayOn;
        const auto out = playThenListen (*engine, 0.25f, 40, [&] (bool on) { engine->deck2RewindActive = on; });
        if (rewindDelayOn)
            EXPECT_NEAR (echoDb (out, 18000), test::gainToDb (0.25f), 0.5f);
        else
            EXPECT_EQ (test::peakDb (out, -1, tenBlocks + 1000), test::silenceDb);
    }
}

TEST (AudioEngineEchoes, DecksReachTheMainEchoAtTheLargerEnabledSend)
{
    struct Case
    {
        bool send1;
        float level1;
        bool send2;
        float level2;
        float expectedGain;
    };
    const Case cases[] = {
        { true, 1.0f, false, 1.0f, 1.0f },
        { true, 0.5f, false, 1.0f, 0.5f },
        { true, 0.5f, true, 1.0f, 1.0f },   // deck 2's larger send carries deck 1 too
        { false, 1.0f, true, 0.25f, 0.25f },
        { false, 1.0f, false, 1.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.send1 << " " << c.level1 << " " << c.send2 << " " << c.level2);
        auto engine = echoEngine();
        engine->delay.setFeedback (0.0f);
        engine->delay.send1 = c.send1;
        engine->delay.deck1SendLevel = c.level1;
        engine->delay.send2 = c.send2;
        engine->delay.deck2SendLevel = c.level2;
        engine->prepareToPlay (test::defaultBlock, test::defaultRate);
        const auto out = playThenListen (*engine, 0.25f, 50, [] (bool) {});
        if (c.expectedGain > 0.0f)
            EXPECT_NEAR (echoDb (out, 18000), test::gainToDb (0.25f * c.expectedGain), 0.5f);
        else
            EXPECT_EQ (test::peakDb (out, -1, tenBlocks + 1000), test::silenceDb);
    }
}

TEST (AudioEngineEchoes, EchoLevelIsPublishedWithinZeroToOne)
{
    auto engine = echoEngine();
    engine->delay.send1 = true;
    engine->delay.setFeedback (1.15f);
    engine->delay.wowDepth = 0.0f;   // 375 ms is a whole number of 1 kHz cycles: every repeat adds up
    engine->delay.flutterDepth = 0.0f;
    engine->deck1 = { 1000.0, 1.0f, 1.0f };
    test::renderSource (*engine, 200);   // the loop sings, its wet peaks above 1
    EXPECT_EQ (engine->delayLevel.load(), 1.0f);

    engine->delay.send1 = false;
    engine->delay.setFeedback (0.0f);
    engine->deck1 = {};
    test::renderSource (*engine, 200);
    EXPECT_GE (engine->delayLevel.load(), 0.0f);
    EXPECT_LT (engine->delayLevel.load(), 1.0e-6f);
}

TEST (AudioEngineEchoes, ASwitchedOffEchoPublishesSilence)
{
    // Switched off, the echo adds nothing: its meter must not keep the level
    // it last rang at.
    auto engine = echoEngine();
    engine->delay.send1 = true;
    engine->deck1 = { 1000.0, 0.5f, 0.5f };
    test::renderSource (*engine, 40);
    ASSERT_GT (engine->delayLevel.load(), 0.01f);
    engine->delay.enabled = false;
    test::renderSource (*engine, 1);
    EXPECT_EQ (engine->delayLevel.load(), 0.0f);
}

TEST (AudioEngineEchoes, SirenAndMicEchoesTakeStartUpSettingsUntilASessionLoadBegins)
{
    auto engine = std::make_unique<test::TestEngine>();
    engine->delay.setDelayMs (1000.0f);
    engine->prepareToPlay (test::defaultBlock, test::defaultRate);
    EXPECT_TRUE (engine->sirenEcho.enabled.load());
    EXPECT_FLOAT_EQ (engine->sirenEcho.delayMs.load(), 750.0f);   // three quarters of the main echo
    EXPECT_FLOAT_EQ (engine->sirenEcho.feedback.load(), 0.62f);
    EXPECT_FALSE (engine->micEcho.enabled.load());
    EXPECT_FLOAT_EQ (engine->micEcho.delayMs.load(), 375.0f);
    EXPECT_FLOAT_EQ (engine->micEcho.feedback.load(), 0.3f);

    engine->delay.setDelayMs (200.0f);
    engine->prepareToPlay (test::defaultBlock, test::defaultRate);
    EXPECT_FLOAT_EQ (engine->sirenEcho.delayMs.load(), 330.0f);   // never shorter than this

    // Once a session load has begun, device starts leave both echoes alone.
    engine->echoSettingsFromSession = true;
    engine->sirenEcho.enabled = false;
    engine->sirenEcho.setDelayMs (123.0f);
    engine->micEcho.enabled = true;
    engine->micEcho.setFeedback (0.7f);
    engine->prepareToPlay (test::defaultBlock, test::defaultRate);
    EXPECT_FALSE (engine->sirenEcho.enabled.load());
    EXPECT_FLOAT_EQ (engine->sirenEcho.delayMs.load(), 123.0f);
    EXPECT_TRUE (engine->micEcho.enabled.load());
    EXPECT_FLOAT_EQ (engine->micEcho.feedback.load(), 0.7f);
}

TEST (AudioEngineEchoes, SirenEchoRepeatsTheSirenWhileSwitchedOn)
{
    for (const bool echoOn : { true, false })
    {
        SCOPED_TRACE (echoOn);
        auto engine = echoEngine();
        engine->sirenEcho.enabled = echoOn;
        engine->siren.mode = 0;   // steady 400 Hz with a short release
        engine->siren.waveform = 0;
        engine->siren.pitch = 400.0f;
        engine->siren.porta = 0.0f;
        engine->siren.decay = 0.05f;
        engine->siren.setTrigger (true);
        test::renderSource (*engine, 10);
        engine->siren.setTrigger (false);
        // The echo (330 ms after the siren) sounds after the siren's own tail is gone.
        const auto after = test::renderSource (*engine, 40);
        const auto echoWindowDb = test::toneDb (after, 400.0, test::defaultRate, 0, 15840 - tenBlocks + 400, 4000);
        if (echoOn)
            EXPECT_GT (echoWindowDb, -30.0f);
        else
            EXPECT_LT (echoWindowDb, -100.0f);
    }
}

TEST (AudioEngineEchoes, AllFourEchoesRenderWithoutAllocating)
{
    auto engine = echoEngine();
    engine->delay.send1 = true;
    engine->micEcho.enabled = true;
    engine->micEnabled = true;   // as if the capture device ran
    engine->inputCaptureActive = true;
    engine->micDelaySendOn = true;
    engine->micDelaySend = 0.5f;
    engine->deck1 = { 300.0, 0.5f, 0.5f };
    juce::AudioBuffer<float> device (2, test::defaultBlock);

    test::AllocationGuard guard;
    for (int i = 0; i < 3000; ++i)
    {
        const auto t = static_cast<float> (i % 100) / 100.0f;
        engine->delay.setDamp (t);
        engine->delay.setHighPassFrequency (20.0f + 4000.0f * t);
        engine->delay.setDelayMs (50.0f + 500.0f * t);
        engine->deck2RewindActive = i % 200 < 100;
        if (i % 50 == 0)
            engine->siren.setTrigger (! engine->siren.trigger.load());
        engine->getNextAudioBlock (juce::AudioSourceChannelInfo (&device, 0, test::defaultBlock));
    }
    EXPECT_EQ (guard.allocations(), 0u);
    EXPECT_TRUE (test::allFinite (device));
}
