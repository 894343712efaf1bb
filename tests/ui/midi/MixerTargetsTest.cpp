// The microphone, sample-pad, tap-tempo and pad-level targets on the real main
// component, and every switch of the mixer families at the edge of one half,
// through the mapper.

#include "ui/midi/MixerTargetRig.h"

#include "engine/PlayerRig.h"
#include "support/Measure.h"
#include "support/MainUnderTest.h"
#include "ui/effects/DelayPanel.h"

namespace
{
using MixerTargets = test::MainFaceTest;
using test::getTarget;
using test::setTarget;

juce::AudioBuffer<float> renderBlocks (AudioEngine& engine, int blocks)
{
    juce::AudioBuffer<float> all (2, blocks * test::defaultBlock), out (2, test::defaultBlock);
    for (int b = 0; b < blocks; ++b)
    {
        engine.getNextAudioBlock (juce::AudioSourceChannelInfo (&out, 0, test::defaultBlock));
        for (int ch = 0; ch < 2; ++ch)
            all.copyFrom (ch, b * test::defaultBlock, out, ch, 0, test::defaultBlock);
    }
    return all;
}

// A pad holding a 10 ms tone burst at its start and then silence to 2 s: each
// start of the pad sounds the burst once.
void loadClickPad (AudioEngine& engine, int pad)
{
    auto audio = test::toneFile (1000.0, 2.0);
    const auto burst = (int) (0.01 * test::fileRate);
    audio.clear (burst, audio.getNumSamples() - burst);
    ASSERT_TRUE (engine.samplePads.loadPad (pad, test::writeWavFile ("burst.wav", audio)));
}

TEST_F (MixerTargets, MicrophoneGainMuteAndASwitchThatCannotOpenItsDevice)
{
    test::MainUnderTest main;
    auto& engine = main.engine;
    struct Row
    {
        float x, gain, getter;
    };
    for (const auto& row : { Row { 0.5f, 2.0f, 0.5f }, Row { 1.0f, 4.0f, 1.0f }, Row { 0.0f, 0.0f, 0.0f } })
    {
        setTarget (main, "mic_gain", row.x);
        EXPECT_FLOAT_EQ (engine.micGain.load(), row.gain) << row.x;
        EXPECT_FLOAT_EQ (getTarget (main, "mic_gain"), row.getter) << row.x;
    }
    engine.micGain = 9.0f;   // from a hostile session
    EXPECT_EQ (getTarget (main, "mic_gain"), 1.0f);

    setTarget (main, "mic_mute", 1.0f);
    EXPECT_TRUE (engine.micMuted.load());
    EXPECT_EQ (getTarget (main, "mic_mute"), 1.0f);

    engine.inputDeviceName = "No Such Capture Device";
    setTarget (main, "mic_on", 1.0f);
    EXPECT_FALSE (engine.micEnabled.load());
    EXPECT_EQ (getTarget (main, "mic_on"), 0.0f);
}

TEST_F (MixerTargets, PadTriggersRestartAPlayingPadAndSkipAnEmptyOne)
{
    test::MainUnderTest main;
    auto& engine = main.engine;
    engine.prepareToPlay (test::defaultBlock, 48000.0);
    engine.sampleDelaySend = 0.0f;   // no echo repeats of the click
    loadClickPad (engine, 3);

    setTarget (main, "sample_5", 1.0f);   // pad 4 is empty
    EXPECT_FALSE (engine.samplePads.pads[4].playing.load());
    EXPECT_LT (test::peakDb (renderBlocks (engine, 8)), -90.0f);

    setTarget (main, "sample_4", 1.0f);
    EXPECT_GT (test::peakDb (renderBlocks (engine, 4)), -20.0f);
    // The pad still plays its silent tail: a press takes it back to the click.
    EXPECT_LT (test::peakDb (renderBlocks (engine, 20)), -90.0f);
    ASSERT_TRUE (engine.samplePads.pads[3].playing.load());
    setTarget (main, "sample_4", 1.0f);
    EXPECT_GT (test::peakDb (renderBlocks (engine, 4)), -20.0f);
    EXPECT_EQ (getTarget (main, "sample_4"), 0.0f);
}

// The getter always reads 0, so under Auto every press sends 1 and restarts.
TEST_F (MixerTargets, PadUnderAutoRestartsOnEveryPress)
{
    test::MainUnderTest main;
    auto& engine = main.engine;
    engine.prepareToPlay (test::defaultBlock, 48000.0);
    engine.sampleDelaySend = 0.0f;
    loadClickPad (engine, 0);
    test::mapTo (main, 128 + 40, "sample_1");
    for (int pressNumber = 0; pressNumber < 3; ++pressNumber)
    {
        EXPECT_LT (test::peakDb (renderBlocks (engine, 20)), -90.0f) << pressNumber;
        test::press (main, 128 + 40);
        EXPECT_GT (test::peakDb (renderBlocks (engine, 4)), -20.0f) << pressNumber;
    }
}

TEST_F (MixerTargets, TapTempoCountsTapsOnItsClock)
{
    double nowMs = 10000.0;   // outlives the component whose tap clock reads it
    test::MainUnderTest main;
    main.engine.tapTempo = TapTempo ([&nowMs] { return nowMs; });
    auto& label = main.delayPanel->bpmLabel;

    setTarget (main, "delay_tap", 1.0f);
    nowMs += 500.0;
    setTarget (main, "delay_tap", 0.5f);   // a release: no tap
    setTarget (main, "delay_tap", 1.0f);
    EXPECT_DOUBLE_EQ (main.engine.tapTempo.bpm, 120.0);
    EXPECT_EQ (label.getText(), "120.0 BPM");
    EXPECT_EQ (getTarget (main, "delay_tap"), 0.0f);

    nowMs += 3000.0;   // a new series: the tempo holds until it has an interval
    setTarget (main, "delay_tap", 1.0f);
    EXPECT_EQ (label.getText(), "120.0 BPM");
    nowMs += 1000.0;
    setTarget (main, "delay_tap", 1.0f);
    EXPECT_DOUBLE_EQ (main.engine.tapTempo.bpm, 60.0);
    EXPECT_EQ (label.getText(), "60.0 BPM");
}

// The engine is written on every call, through the pad bus's controls; both
// decks' knobs show the value at once and never echo it back (their handlers
// do not run).
TEST_F (MixerTargets, PadLevelsWriteTheEngineAndBothDecksShowThemWithoutEcho)
{
    test::MainUnderTest main;
    auto& engine = main.engine;
    int volumeCalls = 0, sendCalls = 0;
    for (auto* panel : { main.deck1Panel.get(), main.deck2Panel.get() })
    {
        auto volume = panel->onSampleVolumeChanged;
        panel->onSampleVolumeChanged = [&volumeCalls, volume] (float v) { ++volumeCalls; volume (v); };
        auto send = panel->onSampleDelaySendChanged;
        panel->onSampleDelaySendChanged = [&sendCalls, send] (float v) { ++sendCalls; send (v); };
    }

    setTarget (main, "sample_vol", 0.3f);
    EXPECT_FLOAT_EQ (engine.samplePads.masterVolume.load(), 0.3f);
    engine.samplePads.masterVolume = 0.9f;   // moved elsewhere meanwhile
    setTarget (main, "sample_vol", 0.3f);
    EXPECT_FLOAT_EQ (engine.samplePads.masterVolume.load(), 0.3f);
    setTarget (main, "sample_delay", 0.25f);
    EXPECT_FLOAT_EQ (engine.sampleDelaySend.load(), 0.25f);
    EXPECT_FLOAT_EQ (getTarget (main, "sample_delay"), 0.25f);
    for (auto* panel : { main.deck1Panel.get(), main.deck2Panel.get() })
    {
        EXPECT_NEAR (panel->padVolumeKnob->getSlider().getValue(), 0.3, 1.0e-6);
        EXPECT_NEAR (panel->padDelayKnob->getSlider().getValue(), 0.25, 1.0e-6);
    }
    ASSERT_TRUE (test::runPostedMessages());
    EXPECT_EQ (volumeCalls, 0);
    EXPECT_EQ (sendCalls, 0);
    EXPECT_NEAR (engine.samplePads.masterVolume.load(), 0.3f, 1.0e-6f);
    EXPECT_FLOAT_EQ (getTarget (main, "sample_vol"), 0.3f);
}

// Through the mapper's Trigger mode, which hands the setter any value: a switch
// is off at exactly one half and on just above it; an action fires only above.
TEST_F (MixerTargets, EverySwitchIsOffAtOneHalfAndOnJustAbove)
{
    test::MainUnderTest main;
    auto& engine = main.engine;
    main.toggleMasterDrawer();
    engine.prepareToPlay (test::defaultBlock, 48000.0);
    loadClickPad (engine, 7);

    struct Row
    {
        juce::String id;
        std::function<bool()> isOn;
    };
    std::vector<Row> rows {
        { "limiter_on", [&] { return engine.limiter.enabled.load(); } },
        { "eq_on", [&] { return engine.masterEq.enabled.load(); } },
        { "mic_mute", [&] { return engine.micMuted.load(); } },
        { "limiter_medium", [&] { return main.drawers.limiterTargetPanel->mediumButton.getToggleState(); } },
    };
    for (int band = 0; band < ParametricEqualiser::numParametricBands; ++band)
        rows.push_back ({ "eq_ben_" + juce::String (band), [&engine, band] { return engine.masterEq.bands[(size_t) band].enabled; } });

    auto& mapping = test::mapTo (main, 128 + 50, {}, MidiMapping::trigger);
    const auto sendAt = [&] (const juce::String& id, float x) {
        mapping.param = id;
        mapping.setValue = x;
        test::press (main, 128 + 50);
    };
    for (const auto& row : rows)
    {
        sendAt (row.id, 0.5001f);
        EXPECT_TRUE (row.isOn()) << row.id;
        if (row.id == "limiter_medium")
            continue;   // a knee is left by pressing another
        sendAt (row.id, 0.5f);
        EXPECT_FALSE (row.isOn()) << row.id;
    }

    // mic_on cannot open a device here: only its "off" is shown.
    engine.micEnabled = true;
    sendAt ("mic_on", 0.5f);
    EXPECT_FALSE (engine.micEnabled.load());

    sendAt ("sample_8", 0.5f);
    EXPECT_FALSE (engine.samplePads.pads[7].playing.load());
    sendAt ("sample_8", 0.5001f);
    EXPECT_TRUE (engine.samplePads.pads[7].playing.load());
    sendAt ("delay_tap", 0.5f);
    EXPECT_EQ (engine.tapTempo.lastTapMs, 0.0);
    sendAt ("delay_tap", 0.5001f);
    EXPECT_NE (engine.tapTempo.lastTapMs, 0.0);
}
} // namespace
