// The pad bus's controls without a window: a mapped controller, either deck's
// knobs and DELAY and the reset reach the engine and every view of them.

#include "app/HubCore.h"
#include "controls/MappedControl.h"
#include "midi/PadBusTargets.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

namespace
{
// What a deck's pad section shows: the values told to it, as a panel's
// setters would show them.
struct PadSectionView final : PadBusControls::Listener
{
    void padBusChanged (const PadBusControls& controls) override
    {
        ++told;
        volume = controls.volume();
        for (int deck = 0; deck < PadBusControls::numDecks; ++deck)
            delayLevel[(size_t) deck] = controls.delayLevel (deck);
        delayOn = controls.delayOn();
    }

    int told = 0;
    float volume = -1.0f;
    std::array<float, 2> delayLevel { -1.0f, -1.0f };
    bool delayOn = false;
};

struct PadBusRig
{
    PadBusRig()
    {
        registerPadBusTargets (core.midiMapper, core.padBus);
        core.padBus.addListener (&view);
    }
    ~PadBusRig() { core.padBus.removeListener (&view); }

    void turn (const juce::String& id, int number, int value) { test::sendMapped (core.midiMapper, id, number, value); }

    HubCore core;
    PadSectionView view;
};
}   // namespace

TEST (PadBusControls, StartsAsTheEngineAndTheDecksDo)
{
    PadBusRig rig;
    auto& engine = rig.core.engine;
    EXPECT_FLOAT_EQ (rig.core.padBus.volume(), 0.8f);
    EXPECT_FLOAT_EQ (engine.samplePads.masterVolume.load(), 0.8f);
    EXPECT_TRUE (rig.core.padBus.delayOn());
    EXPECT_FLOAT_EQ (rig.core.padBus.delayLevel (1), 0.5f);
    EXPECT_FLOAT_EQ (engine.sampleDelaySend.load(), 0.5f);
}

// A mapped controller reaches the engine and both decks' views.
TEST (PadBusControls, MappedControllersReachTheEngineAndEveryView)
{
    struct Case
    {
        const char* id;
        int value;
        float engineValue, volume, deck1Level, deck2Level;
    };
    const Case cases[] = {
        { "sample_vol", 127, 0.5f, 1.0f, 0.5f, 0.5f },
        { "sample_vol", 0, 0.5f, 0.0f, 0.5f, 0.5f },
        { "sample_delay", 127, 1.0f, 0.8f, 1.0f, 1.0f },
        { "sample_delay", 0, 0.0f, 0.8f, 0.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.value));
        PadBusRig rig;
        rig.turn (c.id, 7, c.value);
        auto& engine = rig.core.engine;
        const auto* target = rig.core.midiMapper.findTarget (c.id);
        ASSERT_NE (target, nullptr);
        const auto isVolume = juce::String (c.id) == "sample_vol";
        EXPECT_FLOAT_EQ (isVolume ? engine.samplePads.masterVolume.load() : engine.sampleDelaySend.load(),
                         isVolume ? c.volume : c.engineValue);
        EXPECT_EQ (rig.view.told, 1);
        EXPECT_FLOAT_EQ (rig.view.volume, c.volume);
        EXPECT_FLOAT_EQ (rig.view.delayLevel[0], c.deck1Level);
        EXPECT_FLOAT_EQ (rig.view.delayLevel[1], c.deck2Level);
        EXPECT_FLOAT_EQ (target->getter(), isVolume ? c.volume : c.deck1Level);
    }
}

// DELAY is one switch: pressed on one deck, both show it, and the send follows.
TEST (PadBusControls, DelayIsOneSwitchAndOnBringsBackThePressingDecksLevel)
{
    PadBusRig rig;
    auto& bus = rig.core.padBus;
    auto& send = rig.core.engine.sampleDelaySend;
    bus.setDelayLevel (0, 0.2f);
    bus.setDelayLevel (1, 0.9f);
    EXPECT_FLOAT_EQ (send.load(), 0.9f);

    bus.setDelayOn (0, false);
    EXPECT_FLOAT_EQ (send.load(), 0.0f);
    EXPECT_FALSE (rig.view.delayOn);
    // A level turned while DELAY is off is kept for later; the pads stay dry.
    rig.turn ("sample_delay", 7, 127);
    EXPECT_FLOAT_EQ (send.load(), 0.0f);
    EXPECT_FALSE (rig.view.delayOn);
    bus.setDelayLevel (1, 0.9f);
    bus.setDelayLevel (0, 0.2f);
    EXPECT_FLOAT_EQ (send.load(), 0.0f);

    bus.setDelayOn (0, true);
    EXPECT_TRUE (rig.view.delayOn);
    EXPECT_FLOAT_EQ (send.load(), 0.2f);
    bus.setDelayOn (1, false);
    bus.setDelayOn (1, true);
    EXPECT_FLOAT_EQ (send.load(), 0.9f);
}

TEST (PadBusControls, ValuesOutOfReachAreLimitedAndNonNumbersIgnored)
{
    PadBusRig rig;
    auto& bus = rig.core.padBus;
    auto& engine = rig.core.engine;
    bus.setVolume (3.0f);
    EXPECT_FLOAT_EQ (engine.samplePads.masterVolume.load(), 1.0f);
    bus.setVolume (std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ (engine.samplePads.masterVolume.load(), 1.0f);
    bus.setDelayLevel (1, -2.0f);
    EXPECT_FLOAT_EQ (engine.sampleDelaySend.load(), 0.0f);
    bus.setDelayLevelOnBoth (std::numeric_limits<float>::infinity());
    bus.setDelayLevel (2, 0.7f);
    bus.setDelayOn (-1, false);
    EXPECT_FLOAT_EQ (engine.sampleDelaySend.load(), 0.0f);
    EXPECT_TRUE (bus.delayOn());
    EXPECT_EQ (rig.view.told, 2);
}

// "Reset to Defaults" puts VOLUME, both knobs and DELAY back where a first launch has them.
TEST (PadBusControls, TheResetBringsBackTheFirstLaunch)
{
    PadBusRig rig;
    auto& bus = rig.core.padBus;
    bus.setVolume (0.3f);
    bus.setDelayLevel (1, 0.9f);
    bus.setDelayOn (1, false);
    rig.core.sessions.resetToDefaults();
    EXPECT_FLOAT_EQ (rig.core.engine.samplePads.masterVolume.load(), 0.8f);
    EXPECT_FLOAT_EQ (rig.core.engine.sampleDelaySend.load(), 0.5f);
    EXPECT_FLOAT_EQ (rig.view.volume, 0.8f);
    EXPECT_FLOAT_EQ (rig.view.delayLevel[1], 0.5f);
    EXPECT_TRUE (rig.view.delayOn);
}
