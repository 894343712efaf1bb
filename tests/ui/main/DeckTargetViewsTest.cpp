// What the deck panels show of the deck targets, with no window: the panels
// on the core, tied by the face's own wiring. What the targets write into the
// engine and read back: tests/midi/DeckTargetsTest.

#include "ui/main/WiredPanels.h"

#include "midi/EveryDeckTarget.h"
#include "support/MessageLoop.h"
#include "ui/decks/DeckPanelRig.h"

#include <array>

namespace
{
using DeckTargetViews = test::DeckPanelTest;

struct DeckViewsRig
{
    DeckViewsRig() { test::registerEveryDeckTarget (core); }

    void set (const juce::String& id, float x) { test::set (core, id, x); }

    HubCore core;
    test::WiredPanels face { core };
};
}   // namespace

TEST_F (DeckTargetViews, TheDeckFadersFollowTheirTargets)
{
    DeckViewsRig rig;
    struct Move
    {
        const char* id;
        float x;
    };
    const Move moves[] = { { "d1_trim", 0.0f }, { "d1_trim", 0.5f }, { "d1_trim", 1.0f }, { "d1_pitch", 0.0f }, { "d1_pitch", 0.5f }, { "d1_pitch", 1.0f }, { "d1_filter_q", 0.0f }, { "d1_filter_q", 1.0f }, { "d1_phaser_rate", 1.0f }, { "d1_phaser_rate", 0.0f }, { "d1_vol", 0.3f }, { "d2_delay_send", 0.25f }, { "d2_reverb_send", 0.75f } };
    for (const auto& move : moves)
        rig.set (move.id, move.x);
    // The volume slider follows too (its handler runs later and writes the same).
    EXPECT_NEAR (rig.face.deck1->volumeSlider.getValue(), 0.3, 0.001);
    EXPECT_NEAR (rig.face.deck1->pitchSlider.getValue(), 18.0, 0.01);
}

// A switch set by a controller shows on its deck without running the
// button's click handler.
TEST_F (DeckTargetViews, ASwitchSetByAControllerShowsWithoutItsClickHandler)
{
    DeckViewsRig rig;
    int sendClicks = 0;
    rig.face.deck2->delaySendButton.onClick = [&] { ++sendClicks; };
    rig.set ("d2_delay_on", 1.0f);
    EXPECT_TRUE (rig.core.engine.delay.send2.load());
    EXPECT_TRUE (rig.face.deck2->delaySendButton.getToggleState());
    EXPECT_EQ (sendClicks, 0);
}

// The deck shows what its controls and the gestures hold, whoever set it: a
// PHASER switched on while PHASE holds stays lit once PHASE is let go (it used
// to show the state from before PHASE, with the phaser running), and DUB IT,
// THROW and REWIND light on their own deck only.
TEST_F (DeckTargetViews, TheDeckShowsWhatItsControlsAndGesturesHold)
{
    DeckViewsRig rig;
    auto& deck1 = *rig.face.deck1;
    auto& deck2 = *rig.face.deck2;
    const auto gestureButtons = [] (PlayerPanel& deck) {
        return std::array<juce::Button*, 3> { &deck.dubItButton, &deck.throwButton, &deck.rewindButton };
    };
    rig.set ("d1_phase", 1.0f);
    EXPECT_TRUE (deck1.phaseButton.getToggleState());
    EXPECT_TRUE (deck1.phaserButton.getToggleState());
    rig.set ("d1_phaser", 1.0f);
    rig.set ("d1_phase", 0.0f);
    EXPECT_TRUE (rig.core.engine.deck1Phaser.enabled.load());
    EXPECT_FALSE (deck1.phaseButton.getToggleState());
    EXPECT_TRUE (deck1.phaserButton.getToggleState());

    rig.set ("d2_dub", 1.0f);
    rig.set ("d2_throw", 1.0f);
    rig.set ("d2_rewind", 1.0f);
    for (auto* button : gestureButtons (deck2))
        EXPECT_TRUE (button->getToggleState()) << button->getName();
    for (auto* button : gestureButtons (deck1))
        EXPECT_FALSE (button->getToggleState()) << button->getName();
    EXPECT_EQ (deck2.delayKnobTitle.getButtonText(), "TIME");
    rig.set ("d2_dub", 0.0f);
    rig.set ("d2_throw", 0.0f);
    rig.set ("d2_rewind", 0.0f);
    for (auto* button : gestureButtons (deck2))
        EXPECT_FALSE (button->getToggleState()) << button->getName();
    EXPECT_EQ (deck2.delayKnobTitle.getButtonText(), "FEEDBACK");
}

// Soft takeover on the volume within one drain: the engine volume is written
// before the slider's handler runs, so the next event sees the new value and
// the controller keeps the fader.
TEST_F (DeckTargetViews, VolumeUnderSoftTakeoverKeepsItsPickupWithinOneDrain)
{
    DeckViewsRig rig;
    auto& mapper = rig.core.midiMapper;
    auto& engine = rig.core.engine;
    rig.face.deck1->volumeSlider.setValue (0.5, juce::sendNotificationSync);
    auto& m = mapper.midiMappings[midiMappingKey (7, 0)];
    m.number = 7;
    m.channel = 0;
    m.param = "d1_vol";
    m.mode = MidiMapping::direct;
    m.softTakeover = true;

    for (const auto value : { 60, 70, 80 })
        mapper.handleIncomingMidiMessage (nullptr, juce::MidiMessage::controllerEvent (1, 7, value));
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return engine.deck1Player.volume.load() != 0.5f; }));
    test::runMessageLoopFor (50);
    // 70/127 had the pickup been lost; the slider's own step rounds what its handler writes.
    EXPECT_NEAR (engine.deck1Player.volume.load(), 80.0f / 127.0f, 0.001f);
    EXPECT_NEAR (rig.face.deck1->volumeSlider.getValue(), 80.0 / 127.0, 0.001);
}
