// The 40 deck targets on the core alone: what each setter writes into the
// engine, what its getter reads back, which changes tell the deck's views, and
// play, stop and vinyl stop judged by the rendered decks. What the deck panels
// show of the same targets: DeckTargetViewsTest.

#include "midi/EveryDeckTarget.h"

#include "engine/PlayerRig.h"

#include <gtest/gtest.h>

namespace
{
// A core with both decks' targets registered.
struct DeckTargetRig
{
    // Registers through the same helper for both decks, so the ids tested here carry the prefix
    // d1_ or d2_.
    DeckTargetRig() { test::registerEveryDeckTarget (core); }

    void set (const juce::String& id, float x) { test::set (core, id, x); }
    float get (const juce::String& id) { return test::get (core, id); }

    // Renders blocks as the device would, each after the decks' read-ahead has it.
    void render (int blocks)
    {
        juce::AudioBuffer<float> out (2, test::defaultBlock);
        for (int b = 0; b < blocks; ++b)
        {
            // Both decks are waited for before each block, because one engine call renders them
            // both. Without the wait, what a block holds would depend on how fast the files are
            // read.
            for (auto* player : { &core.engine.deck1Player, &core.engine.deck2Player })
                test::waitForReadAhead (*player);
            core.engine.getNextAudioBlock (juce::AudioSourceChannelInfo (&out, 0, test::defaultBlock));
        }
    }

    HubCore core;
};
}   // namespace

TEST (DeckTargets, FortyTargetsWithTheirLabelsAndKinds)
{
    DeckTargetRig rig;
    int deckTargets = 0;
    // Counted by prefix, so targets the core may hold for other controls don't matter. The helper
    // registers 20 names for each of two decks, which makes the 40.
    for (const auto& [id, target] : rig.core.midiMapper.targets)
        if (id.startsWith ("d1_") || id.startsWith ("d2_"))
            ++deckTargets;
    EXPECT_EQ (deckTargets, 40);

    struct Row
    {
        const char* id;
        const char* label;
        bool toggle, momentary;
    };
    // One row or more for each kind: continuous targets have both flags false, switches are
    // toggles, and held buttons are momentary. No row has both flags set.
    const Row rows[] = { { "d1_vol", "Deck 1 Volume", false, false },
                         { "d2_playstop", "Deck 2 Play/Stop", true, false },
                         { "d1_filter_step", "Deck 1 Filter STEP", true, false },
                         { "d2_rewind", "Deck 2 Rewind", false, true },
                         { "d1_tape_stop", "Deck 1 Vinyl Stop", true, false },
                         { "d2_phase", "Deck 2 Phase (momentary)", false, true },
                         { "d1_dub", "Deck 1 DUB IT", true, false },
                         { "d2_pitch", "Deck 2 Pitch/Tempo", false, false } };
    for (const auto& row : rows)
    {
        // Asserted rather than expected, since the lines below dereference the pointer.
        const auto* target = rig.core.midiMapper.findTarget (row.id);
        ASSERT_NE (target, nullptr) << row.id;
        EXPECT_EQ (target->displayName, row.label);
        EXPECT_EQ (target->isToggle, row.toggle) << row.id;
        EXPECT_EQ (target->isMomentary, row.momentary) << row.id;
        EXPECT_TRUE (target->setter && target->getter) << row.id;
    }
}

TEST (DeckTargets, ContinuousTargetsWriteTheEngineAndReadItBack)
{
    DeckTargetRig rig;
    auto& engine = rig.core.engine;
    auto& deck = engine.deck1Player;
    struct Row
    {
        const char* id;
        float x;
        float (*engineValue) (const AudioEngine&);
        float expected, getter;
    };
    // The trim rows fit a scale in decibels, -12 + 24x: 0 gives -12 dB, a gain of 0.2512, one half
    // gives 0 dB, a gain of 1, and 1 gives +12 dB, a gain of 3.981. Pitch runs backwards, 18 -
    // 36x, so 0 is the fastest and 1 the slowest. The last column is what the getter must then
    // return, which is x itself in each row.
    const Row rows[] = {
        { "d1_trim", 0.0f, [] (const AudioEngine& e) { return e.deck1Player.trimGain.load(); }, 0.2512f, 0.0f },
        { "d1_trim", 0.5f, [] (const AudioEngine& e) { return e.deck1Player.trimGain.load(); }, 1.0f, 0.5f },
        { "d1_trim", 1.0f, [] (const AudioEngine& e) { return e.deck1Player.trimGain.load(); }, 3.981f, 1.0f },
        { "d1_pitch", 0.0f, [] (const AudioEngine& e) { return e.deck1Player.pitchPercent.load(); }, 18.0f, 0.0f },
        { "d1_pitch", 0.5f, [] (const AudioEngine& e) { return e.deck1Player.pitchPercent.load(); }, 0.0f, 0.5f },
        { "d1_pitch", 1.0f, [] (const AudioEngine& e) { return e.deck1Player.pitchPercent.load(); }, -18.0f, 1.0f },
        { "d1_filter_q", 0.0f, [] (const AudioEngine& e) { return e.deck1Filter.resonance; }, 0.1f, 0.0f },
        { "d1_filter_q", 1.0f, [] (const AudioEngine& e) { return e.deck1Filter.resonance; }, 10.0f, 1.0f },
        { "d1_phaser_rate", 1.0f, [] (const AudioEngine& e) { return e.deck1Phaser.rate.load(); }, 3.0f, 1.0f },
        { "d1_phaser_rate", 0.0f, [] (const AudioEngine& e) { return e.deck1Phaser.rate.load(); }, 0.1f, 0.0f },
        { "d1_vol", 0.3f, [] (const AudioEngine& e) { return e.deck1Player.volume.load(); }, 0.3f, 0.3f },
        { "d2_delay_send", 0.25f, [] (const AudioEngine& e) { return e.delay.deck2SendLevel.load(); }, 0.25f, 0.25f },
        { "d2_reverb_send", 0.75f, [] (const AudioEngine& e) { return e.reverb.deck2SendLevel.load(); }, 0.75f, 0.75f },
    };
    for (const auto& row : rows)
    {
        // The engine's own value is checked as well as the getter. A setter and getter that shared
        // the same wrong scale would still agree with each other.
        rig.set (row.id, row.x);
        EXPECT_NEAR (row.engineValue (engine), row.expected, 0.001f) << row.id << " at " << row.x;
        EXPECT_NEAR (rig.get (row.id), row.getter, 0.001f) << row.id << " at " << row.x;
    }

    // Gains set elsewhere read outside 0..1; feedback clamps them.
    deck.trimGain = 4.0f;
    // The getter inverts the decibel scale: a gain of 4 is 12.041 dB, and (12.041 + 12) / 24 is
    // 1.0017. The tolerance is tight enough that a result cut to 1 would fail.
    EXPECT_NEAR (rig.get ("d1_trim"), 1.0017f, 0.0001f);
    deck.trimGain = 0.1f;
    // A gain of 0.1 is -20 dB, and (-20 + 12) / 24 is -0.333.
    EXPECT_NEAR (rig.get ("d1_trim"), -0.333f, 0.001f);
}

// Each change of the deck's controls tells its views once: a switch already
// where the controller puts it tells none.
TEST (DeckTargets, SwitchesTellTheirViewsOnlyOnAChange)
{
    DeckTargetRig rig;
    auto& engine = rig.core.engine;
    struct Changes final : DeckControls::Listener
    {
        void deckChanged (const DeckControls&) override { ++count; }
        int count = 0;
    } changes;
    auto& clicks = changes.count;

    rig.set ("d1_filter", 0.2f);   // the knob off its centre, so the filter has work to do
    EXPECT_NEAR (rig.get ("d1_filter"), 0.2f, 0.001f);
    // Added after the knob was moved, so the count starts at zero for the switch alone.
    rig.core.deck1Controls.addListener (&changes);
    rig.set ("d1_filter_on", 0.0f);   // already off
    EXPECT_EQ (clicks, 0);
    // The switch is on strictly above one half. 0.5001 is just past that edge and the plain 0.5
    // further down lies on the off side.
    rig.set ("d1_filter_on", 0.5001f);
    EXPECT_EQ (clicks, 1);
    EXPECT_TRUE (engine.deck1Filter.enabled.load());
    // A different value on the same side of one half is no change, so the count stays at 1.
    rig.set ("d1_filter_on", 1.0f);
    EXPECT_EQ (clicks, 1);
    rig.set ("d1_filter_on", 0.5f);   // exactly one half is off
    EXPECT_EQ (clicks, 2);
    EXPECT_EQ (rig.get ("d1_filter_on"), 0.0f);
    // The listener was declared after the rig and is destroyed before it, so it has to leave the
    // controls while both still exist.
    rig.core.deck1Controls.removeListener (&changes);

    rig.set ("d2_delay_on", 1.0f);
    EXPECT_TRUE (engine.delay.send2.load());
    EXPECT_EQ (rig.get ("d2_delay_on"), 1.0f);

    rig.set ("d1_phaser", 1.0f);
    EXPECT_TRUE (engine.deck1Phaser.enabled.load());
    EXPECT_EQ (rig.get ("d1_phaser"), 1.0f);
}

TEST (DeckTargets, PlayStopFollowsWhatTheDeckReallyDoes)
{
    DeckTargetRig rig;
    auto& engine = rig.core.engine;
    // The engine is prepared before the files are loaded and before any block is rendered.
    engine.prepareToPlay (test::defaultBlock, 48000.0);
    const auto file = test::writeWavFile ("tone.wav", test::toneFile (440.0, 20.0));
    ASSERT_TRUE (engine.deck1Player.loadFile (file));
    ASSERT_TRUE (engine.deck2Player.loadFile (file));
    // The mode the window starts in (its header's VINYL STOP MODE, lit).
    rig.core.gestures.vinylStopMode = true;
    // The gestures and the engine each hold their own flag for this mode, so the test sets both.
    engine.vinylStopMode = true;

    rig.set ("d1_playstop", 0.0f);   // off while stopped: nothing
    EXPECT_FALSE (engine.deck1Player.isPlaying());
    rig.set ("d1_playstop", 1.0f);
    rig.render (4);
    EXPECT_TRUE (engine.deck1Player.isPlaying());
    EXPECT_EQ (rig.get ("d1_playstop"), 1.0f);

    rig.set ("d2_playstop", 1.0f);   // starts deck 2 and stops deck 1 its own way
    rig.render (4);
    EXPECT_TRUE (engine.deck2Player.isPlaying());

    rig.set ("d2_playstop", 0.0f);   // vinyl stop mode: slows to rest, reads playing until then
    // The slowdown is active at once, before another block is rendered, while the getter still
    // reads 1.
    EXPECT_TRUE (engine.deck2VinylStopActive.load());
    EXPECT_EQ (rig.get ("d2_playstop"), 1.0f);
    int blocksToRest = 0;
    // The bound turns a deck that never comes to rest into a failed test instead of an endless
    // loop.
    while (rig.get ("d2_playstop") > 0.5f && blocksToRest < 2000)
    {
        rig.render (1);
        // Run after each block, so pending deck actions are done before the getter is asked again.
        engine.processPendingDeckActions();
        ++blocksToRest;
    }
    // More than one block shows that the deck slowed down rather than being cut off. Fewer than
    // 2000 shows that the loop ended because the getter fell to 0, not at its bound.
    EXPECT_GT (blocksToRest, 1);
    EXPECT_LT (blocksToRest, 2000);
    EXPECT_FALSE (engine.deck2Player.isPlaying());
}

TEST (DeckTargets, VinylStopFiresOnEveryPressAndLoopNeedsAFile)
{
    DeckTargetRig rig;
    auto& engine = rig.core.engine;
    auto& mapper = rig.core.midiMapper;
    // 60 + 128 is 188, the number dispatch gets below, clear of the controller numbers 0 to 127.
    // The map's key is built from the same number and channel as the mapping's own fields, and the
    // two must agree.
    mapper.midiMappings[midiMappingKey (60 + 128, 0)] = [] {
        MidiMapping m;
        m.number = 60 + 128;
        m.channel = 0;
        m.param = "d1_tape_stop";
        return m;
    }();
    for (int press = 0; press < 2; ++press)
    {
        // Cleared before each press, so the second press has to set the flag itself and can't pass
        // on what the first one left.
        engine.deck1VinylStopActive = false;
        mapper.dispatch (188, 0, 100, -1);
        mapper.dispatch (188, 0, 0, -1);
        EXPECT_TRUE (engine.deck1VinylStopActive.load()) << press;
        // The getter reads 0 even with the stop active. A press that flips what the getter reads
        // therefore asks for on each time, and no press is spent on switching off.
        EXPECT_EQ (rig.get ("d1_tape_stop"), 0.0f);
    }

    rig.set ("d2_loop", 1.0f);   // no file: nothing
    EXPECT_EQ (rig.get ("d2_loop"), 0.0f);
    engine.prepareToPlay (test::defaultBlock, 48000.0);
    ASSERT_TRUE (engine.deck2Player.loadFile (test::writeWavFile ("loop.wav", test::toneFile (440.0, 1.0))));
    // Loading a file doesn't carry out the request refused earlier: the loop stays off until it is
    // asked for again.
    EXPECT_EQ (rig.get ("d2_loop"), 0.0f);
    rig.set ("d2_loop", 1.0f);
    EXPECT_EQ (rig.get ("d2_loop"), 1.0f);
}
