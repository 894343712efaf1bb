// The pad bus's level targets on the real main component: both decks' pad
// knobs show what a controller sets, and their handlers never echo it back.
// The decks hear of the pad bus through the window's deck wiring, which needs
// the window's deck container, radio face and dialogs. The other mixer
// targets: tests/midi/MixerTargetsTest and MixerTargetViewsTest.

#include "ui/midi/MixerTargetRig.h"

#include "support/MainUnderTest.h"

namespace
{
using PadLevelTargets = test::MainFaceTest;
using test::getTarget;
using test::setTarget;

// The engine is written on every call, through the pad bus's controls; both
// decks' knobs show the value at once and never echo it back (their handlers
// do not run).
TEST_F (PadLevelTargets, PadLevelsWriteTheEngineAndBothDecksShowThemWithoutEcho)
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
}   // namespace
