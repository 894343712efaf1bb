// The 40 deck targets on the real main component: what each setter writes into
// the engine and the deck panel, what its getter reads back, and play, stop and
// vinyl stop judged by the rendered decks.

#include "engine/PlayerRig.h"
#include "ui/midi/TargetCalls.h"
#include "ui/main/MainFaceRig.h"

#include "support/MessageLoop.h"
#include "support/MainUnderTest.h"

namespace
{
using DeckTargets = test::MainFaceTest;

using test::get;
using test::set;

// Renders blocks as the device would, each after the decks' read-ahead has it.
void render (MainComponent& main, int blocks)
{
    juce::AudioBuffer<float> out (2, test::defaultBlock);
    for (int b = 0; b < blocks; ++b)
    {
        for (auto* player : { &main.engine.deck1Player, &main.engine.deck2Player })
            test::waitForReadAhead (*player);
        main.engine.getNextAudioBlock (juce::AudioSourceChannelInfo (&out, 0, test::defaultBlock));
    }
}

TEST_F (DeckTargets, FortyTargetsWithTheirLabelsAndKinds)
{
    test::MainUnderTest main;
    int deckTargets = 0;
    for (const auto& [id, target] : main.midiMapper.targets)
        if (id.startsWith ("d1_") || id.startsWith ("d2_"))
            ++deckTargets;
    EXPECT_EQ (deckTargets, 40);

    struct Row
    {
        const char* id;
        const char* label;
        bool toggle, momentary;
    };
    for (const auto& row : { Row { "d1_vol", "Deck 1 Volume", false, false },
                             Row { "d2_playstop", "Deck 2 Play/Stop", true, false },
                             Row { "d1_filter_step", "Deck 1 Filter STEP", true, false },
                             Row { "d2_rewind", "Deck 2 Rewind", false, true },
                             Row { "d1_tape_stop", "Deck 1 Vinyl Stop", true, false },
                             Row { "d2_phase", "Deck 2 Phase (momentary)", false, true },
                             Row { "d1_dub", "Deck 1 DUB IT", true, false },
                             Row { "d2_pitch", "Deck 2 Pitch/Tempo", false, false } })
    {
        const auto* target = main.midiMapper.findTarget (row.id);
        ASSERT_NE (target, nullptr) << row.id;
        EXPECT_EQ (target->displayName, row.label);
        EXPECT_EQ (target->isToggle, row.toggle) << row.id;
        EXPECT_EQ (target->isMomentary, row.momentary) << row.id;
        EXPECT_TRUE (target->setter && target->getter) << row.id;
    }
}

TEST_F (DeckTargets, ContinuousTargetsWriteTheEngineAndReadItBack)
{
    test::MainUnderTest main;
    auto& deck = main.engine.deck1Player;
    struct Row
    {
        const char* id;
        float x;
        std::function<float()> engineValue;
        float expected, getter;
    };
    const std::vector<Row> rows {
        { "d1_trim", 0.0f, [&] { return deck.trimGain.load(); }, 0.2512f, 0.0f },
        { "d1_trim", 0.5f, [&] { return deck.trimGain.load(); }, 1.0f, 0.5f },
        { "d1_trim", 1.0f, [&] { return deck.trimGain.load(); }, 3.981f, 1.0f },
        { "d1_pitch", 0.0f, [&] { return deck.pitchPercent.load(); }, 18.0f, 0.0f },
        { "d1_pitch", 0.5f, [&] { return deck.pitchPercent.load(); }, 0.0f, 0.5f },
        { "d1_pitch", 1.0f, [&] { return deck.pitchPercent.load(); }, -18.0f, 1.0f },
        { "d1_filter_q", 0.0f, [&] { return main.engine.deck1Filter.resonance; }, 0.1f, 0.0f },
        { "d1_filter_q", 1.0f, [&] { return main.engine.deck1Filter.resonance; }, 10.0f, 1.0f },
        { "d1_phaser_rate", 1.0f, [&] { return main.engine.deck1Phaser.rate.load(); }, 3.0f, 1.0f },
        { "d1_phaser_rate", 0.0f, [&] { return main.engine.deck1Phaser.rate.load(); }, 0.1f, 0.0f },
        { "d1_vol", 0.3f, [&] { return deck.volume.load(); }, 0.3f, 0.3f },
        { "d2_delay_send", 0.25f, [&] { return main.engine.delay.deck2SendLevel.load(); }, 0.25f, 0.25f },
        { "d2_reverb_send", 0.75f, [&] { return main.engine.reverb.deck2SendLevel.load(); }, 0.75f, 0.75f },
    };
    for (const auto& row : rows)
    {
        set (main, row.id, row.x);
        EXPECT_NEAR (row.engineValue(), row.expected, 0.001f) << row.id << " at " << row.x;
        EXPECT_NEAR (get (main, row.id), row.getter, 0.001f) << row.id << " at " << row.x;
    }

    // Gains set elsewhere read outside 0..1; feedback clamps them.
    deck.trimGain = 4.0f;
    EXPECT_NEAR (get (main, "d1_trim"), 1.0017f, 0.0001f);
    deck.trimGain = 0.1f;
    EXPECT_NEAR (get (main, "d1_trim"), -0.333f, 0.001f);
    // The volume slider follows too (its handler runs later and writes the same).
    EXPECT_NEAR (main.deck1Panel->volumeSlider.getValue(), 0.3, 0.001);
    EXPECT_NEAR (main.deck1Panel->pitchSlider.getValue(), 18.0, 0.01);
}

TEST_F (DeckTargets, SwitchesRunTheirClickHandlerOnlyOnAChange)
{
    test::MainUnderTest main;
    // Each change of the deck's controls tells its views once: a switch already
    // where the controller puts it tells none.
    struct Changes final : DeckControls::Listener
    {
        void deckChanged (const DeckControls&) override { ++count; }
        int count = 0;
    } changes;
    auto& clicks = changes.count;

    set (main, "d1_filter", 0.2f);   // the knob off its centre, so the filter has work to do
    EXPECT_NEAR (get (main, "d1_filter"), 0.2f, 0.001f);
    main.core.deck1Controls.addListener (&changes);
    set (main, "d1_filter_on", 0.0f);   // already off
    EXPECT_EQ (clicks, 0);
    set (main, "d1_filter_on", 0.5001f);
    EXPECT_EQ (clicks, 1);
    EXPECT_TRUE (main.engine.deck1Filter.enabled.load());
    set (main, "d1_filter_on", 1.0f);
    EXPECT_EQ (clicks, 1);
    set (main, "d1_filter_on", 0.5f);   // exactly one half is off
    EXPECT_EQ (clicks, 2);
    EXPECT_EQ (get (main, "d1_filter_on"), 0.0f);
    main.core.deck1Controls.removeListener (&changes);

    int sendClicks = 0;
    main.deck2Panel->delaySendButton.onClick = [&] { ++sendClicks; };
    set (main, "d2_delay_on", 1.0f);
    EXPECT_TRUE (main.engine.delay.send2.load());
    EXPECT_TRUE (main.deck2Panel->delaySendButton.getToggleState());
    EXPECT_EQ (sendClicks, 0);
    EXPECT_EQ (get (main, "d2_delay_on"), 1.0f);

    set (main, "d1_phaser", 1.0f);
    EXPECT_TRUE (main.engine.deck1Phaser.enabled.load());
    EXPECT_EQ (get (main, "d1_phaser"), 1.0f);
}

// The deck shows what its controls and the gestures hold, whoever set it: a
// PHASER switched on while PHASE holds stays lit once PHASE is let go (it used
// to show the state from before PHASE, with the phaser running), and DUB IT,
// THROW and REWIND light on their own deck only.
TEST_F (DeckTargets, TheDeckShowsWhatItsControlsAndGesturesHold)
{
    test::MainUnderTest main;
    auto& deck1 = *main.deck1Panel;
    auto& deck2 = *main.deck2Panel;
    const auto gestureButtons = [] (PlayerPanel& deck) {
        return std::array<juce::Button*, 3> { &deck.dubItButton, &deck.throwButton, &deck.rewindButton };
    };
    set (main, "d1_phase", 1.0f);
    EXPECT_TRUE (deck1.phaseButton.getToggleState());
    EXPECT_TRUE (deck1.phaserButton.getToggleState());
    set (main, "d1_phaser", 1.0f);
    set (main, "d1_phase", 0.0f);
    EXPECT_TRUE (main.engine.deck1Phaser.enabled.load());
    EXPECT_FALSE (deck1.phaseButton.getToggleState());
    EXPECT_TRUE (deck1.phaserButton.getToggleState());

    set (main, "d2_dub", 1.0f);
    set (main, "d2_throw", 1.0f);
    set (main, "d2_rewind", 1.0f);
    for (auto* button : gestureButtons (deck2))
        EXPECT_TRUE (button->getToggleState()) << button->getName();
    for (auto* button : gestureButtons (deck1))
        EXPECT_FALSE (button->getToggleState()) << button->getName();
    EXPECT_EQ (deck2.delayKnobTitle.getButtonText(), "TIME");
    set (main, "d2_dub", 0.0f);
    set (main, "d2_throw", 0.0f);
    set (main, "d2_rewind", 0.0f);
    for (auto* button : gestureButtons (deck2))
        EXPECT_FALSE (button->getToggleState()) << button->getName();
    EXPECT_EQ (deck2.delayKnobTitle.getButtonText(), "FEEDBACK");
}

TEST_F (DeckTargets, PlayStopFollowsWhatTheDeckReallyDoes)
{
    test::MainUnderTest main;
    auto& engine = main.engine;
    engine.prepareToPlay (test::defaultBlock, 48000.0);
    const auto file = test::writeWavFile ("tone.wav", test::toneFile (440.0, 20.0));
    ASSERT_TRUE (engine.deck1Player.loadFile (file));
    ASSERT_TRUE (engine.deck2Player.loadFile (file));
    ASSERT_TRUE (main.core.gestures.vinylStopMode);

    set (main, "d1_playstop", 0.0f);   // off while stopped: nothing
    EXPECT_FALSE (engine.deck1Player.isPlaying());
    set (main, "d1_playstop", 1.0f);
    render (main, 4);
    EXPECT_TRUE (engine.deck1Player.isPlaying());
    EXPECT_EQ (get (main, "d1_playstop"), 1.0f);

    set (main, "d2_playstop", 1.0f);   // starts deck 2 and stops deck 1 its own way
    render (main, 4);
    EXPECT_TRUE (engine.deck2Player.isPlaying());

    set (main, "d2_playstop", 0.0f);   // vinyl stop mode: slows to rest, reads playing until then
    EXPECT_TRUE (engine.deck2VinylStopActive.load());
    EXPECT_EQ (get (main, "d2_playstop"), 1.0f);
    int blocksToRest = 0;
    while (get (main, "d2_playstop") > 0.5f && blocksToRest < 2000)
    {
        render (main, 1);
        engine.processPendingDeckActions();
        ++blocksToRest;
    }
    EXPECT_GT (blocksToRest, 1);
    EXPECT_LT (blocksToRest, 2000);
    EXPECT_FALSE (engine.deck2Player.isPlaying());
}

TEST_F (DeckTargets, VinylStopFiresOnEveryPressAndLoopNeedsAFile)
{
    test::MainUnderTest main;
    auto& engine = main.engine;
    main.midiMapper.midiMappings[midiMappingKey (60 + 128, 0)] = [] {
        MidiMapping m;
        m.number = 60 + 128;
        m.channel = 0;
        m.param = "d1_tape_stop";
        return m;
    }();
    for (int press = 0; press < 2; ++press)
    {
        engine.deck1VinylStopActive = false;
        main.midiMapper.dispatch (188, 0, 100, -1);
        main.midiMapper.dispatch (188, 0, 0, -1);
        EXPECT_TRUE (engine.deck1VinylStopActive.load()) << press;
        EXPECT_EQ (get (main, "d1_tape_stop"), 0.0f);
    }

    set (main, "d2_loop", 1.0f);   // no file: nothing
    EXPECT_EQ (get (main, "d2_loop"), 0.0f);
    engine.prepareToPlay (test::defaultBlock, 48000.0);
    ASSERT_TRUE (engine.deck2Player.loadFile (test::writeWavFile ("loop.wav", test::toneFile (440.0, 1.0))));
    EXPECT_EQ (get (main, "d2_loop"), 0.0f);
    set (main, "d2_loop", 1.0f);
    EXPECT_EQ (get (main, "d2_loop"), 1.0f);
}

// Soft takeover on the volume within one drain: the engine volume is written
// before the slider's handler runs, so the next event sees the new value and
// the controller keeps the fader.
TEST_F (DeckTargets, VolumeUnderSoftTakeoverKeepsItsPickupWithinOneDrain)
{
    test::MainUnderTest main;
    main.deck1Panel->volumeSlider.setValue (0.5, juce::sendNotificationSync);
    auto& m = main.midiMapper.midiMappings[midiMappingKey (7, 0)];
    m.number = 7;
    m.channel = 0;
    m.param = "d1_vol";
    m.mode = MidiMapping::direct;
    m.softTakeover = true;

    for (const auto value : { 60, 70, 80 })
        main.midiMapper.handleIncomingMidiMessage (nullptr, juce::MidiMessage::controllerEvent (1, 7, value));
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return main.engine.deck1Player.volume.load() != 0.5f; }));
    test::runMessageLoopFor (50);
    // 70/127 had the pickup been lost; the slider's own step rounds what its handler writes.
    EXPECT_NEAR (main.engine.deck1Player.volume.load(), 80.0f / 127.0f, 0.001f);
    EXPECT_NEAR (main.deck1Panel->volumeSlider.getValue(), 80.0 / 127.0, 0.001);
}
} // namespace
