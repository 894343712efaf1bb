// The microphone and sample-pad targets on the core alone, through the mapper:
// what reaches the engine and, for the pads, the rendered sound. The pad
// levels both decks show: PadLevelTargetsTest; the switches and the limiter
// panel: MixerTargetViewsTest.

#include "midi/MixerTargetsOnCore.h"

namespace
{
using test::getTarget;
using test::setTarget;
}   // namespace

TEST (MixerTargets, MicrophoneGainMuteAndASwitchThatCannotOpenItsDevice)
{
    HubCore core;
    test::registerMixerTargets (core);
    auto& mapper = core.midiMapper;
    auto& engine = core.engine;
    struct Row
    {
        float x, gain, getter;
    };
    for (const auto& row : { Row { 0.5f, 2.0f, 0.5f }, Row { 1.0f, 4.0f, 1.0f }, Row { 0.0f, 0.0f, 0.0f } })
    {
        setTarget (mapper, "mic_gain", row.x);
        EXPECT_FLOAT_EQ (engine.micGain.load(), row.gain) << row.x;
        EXPECT_FLOAT_EQ (getTarget (mapper, "mic_gain"), row.getter) << row.x;
    }
    engine.micGain = 9.0f;   // from a hostile session
    EXPECT_EQ (getTarget (mapper, "mic_gain"), 1.0f);

    setTarget (mapper, "mic_mute", 1.0f);
    EXPECT_TRUE (engine.micMuted.load());
    EXPECT_EQ (getTarget (mapper, "mic_mute"), 1.0f);

    engine.inputDeviceName = "No Such Capture Device";
    setTarget (mapper, "mic_on", 1.0f);
    EXPECT_FALSE (engine.micEnabled.load());
    EXPECT_EQ (getTarget (mapper, "mic_on"), 0.0f);
}

TEST (MixerTargets, PadTriggersRestartAPlayingPadAndSkipAnEmptyOne)
{
    HubCore core;
    test::registerMixerTargets (core);
    auto& mapper = core.midiMapper;
    auto& engine = core.engine;
    engine.prepareToPlay (test::defaultBlock, 48000.0);
    engine.sampleDelaySend = 0.0f;   // no echo repeats of the click
    test::loadClickPad (engine, 3);

    setTarget (mapper, "sample_5", 1.0f);   // pad 4 is empty
    EXPECT_FALSE (engine.samplePads.pads[4].playing.load());
    EXPECT_LT (test::peakDb (test::renderBlocks (engine, 8)), -90.0f);

    setTarget (mapper, "sample_4", 1.0f);
    EXPECT_GT (test::peakDb (test::renderBlocks (engine, 4)), -20.0f);
    // The pad still plays its silent tail: a press takes it back to the click.
    EXPECT_LT (test::peakDb (test::renderBlocks (engine, 20)), -90.0f);
    ASSERT_TRUE (engine.samplePads.pads[3].playing.load());
    setTarget (mapper, "sample_4", 1.0f);
    EXPECT_GT (test::peakDb (test::renderBlocks (engine, 4)), -20.0f);
    EXPECT_EQ (getTarget (mapper, "sample_4"), 0.0f);
}

// The getter always reads 0, so under Auto every press sends 1 and restarts.
TEST (MixerTargets, PadUnderAutoRestartsOnEveryPress)
{
    HubCore core;
    test::registerMixerTargets (core);
    auto& engine = core.engine;
    engine.prepareToPlay (test::defaultBlock, 48000.0);
    engine.sampleDelaySend = 0.0f;
    test::loadClickPad (engine, 0);
    test::mapTo (core.midiMapper, 128 + 40, "sample_1");
    for (int pressNumber = 0; pressNumber < 3; ++pressNumber)
    {
        EXPECT_LT (test::peakDb (test::renderBlocks (engine, 20)), -90.0f) << pressNumber;
        test::press (core.midiMapper, 128 + 40);
        EXPECT_GT (test::peakDb (test::renderBlocks (engine, 4)), -20.0f) << pressNumber;
    }
}
