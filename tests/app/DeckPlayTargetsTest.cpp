// A deck's transport, phaser, pitch, REWIND and dub gesture targets without a
// window: each reaches the engine through the deck's controls or the core's
// gestures, tells their views, and reads back what it set.

#include "app/HubCore.h"
#include "controls/MappedControl.h"
#include "midi/DeckTargets.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace
{
const char* const playTargetNames[] = { "playstop", "rewind", "tape_stop", "phaser", "phaser_rate",
                                        "dub", "throw", "phase", "pitch", "loop" };

// What the decks would be told: each deck's controls, and the gestures' DUB IT and THROW.
struct DeckViews final : DubGestureController::Listener
{
    struct Controls final : DeckControls::Listener
    {
        void deckChanged (const DeckControls&) override { ++told; }
        int told = 0;
    };

    void dubItChanged (int deck) override { dubIt.push_back (deck); }
    void throwChanged (int deck) override { throws.push_back (deck); }

    std::array<Controls, 2> controls;
    std::vector<int> dubIt, throws;
};

struct Rig
{
    Rig()
    {
        for (int deck = 0; deck < 2; ++deck)
        {
            for (const auto* name : playTargetNames)
                registerDeckTarget (core.midiMapper, { core.deckControls (deck), core.transport (deck), core.engine, core.gestures }, name);
            core.deckControls (deck).addListener (&views.controls[(size_t) deck]);
        }
        core.gestures.addListener (&views);
    }
    ~Rig()
    {
        core.gestures.removeListener (&views);
        for (int deck = 0; deck < 2; ++deck)
            core.deckControls (deck).removeListener (&views.controls[(size_t) deck]);
    }

    void send (const juce::String& id, int value) { test::sendMapped (core.midiMapper, id, 7, value); }
    // The target's setter as the mapper calls it once a mapping's mode has made its value.
    void set (const juce::String& id, float x) { core.midiMapper.findTarget (id)->setter (x); }
    float getter (const juce::String& id) { return core.midiMapper.findTarget (id)->getter(); }

    HubCore core;
    DeckViews views;
};

float flagOf (bool b) { return b ? 1.0f : 0.0f; }
const Phaser& phaserOf (const AudioEngine& e, int deck) { return deck == 0 ? e.deck1Phaser : e.deck2Phaser; }
const AudioFilePlayer& playerOf (const AudioEngine& e, int deck) { return deck == 0 ? e.deck1Player : e.deck2Player; }
}   // namespace

// Each control writes its own deck's engine only, tells that deck's views once
// and reads back what it set, with no panel anywhere. Before, every one of
// these but PHASER moved a panel's widget and did nothing without it.
TEST (DeckPlayTargets, MappedControlsReachTheEngineWithoutAWindow)
{
    enum class Told
    {
        controls,
        dubIt,
        throwHeld
    };
    struct Case
    {
        const char* name;
        int value;
        float (*engineValue) (const AudioEngine&, int deck);
        float expected, getter;
        Told told;
    };
    const Case cases[] = {
        { "phaser", 127, [] (const AudioEngine& e, int d) { return flagOf (phaserOf (e, d).enabled.load()); }, 1.0f, 1.0f, Told::controls },
        { "phaser_rate", 127, [] (const AudioEngine& e, int d) { return phaserOf (e, d).rate.load(); }, 3.0f, 1.0f, Told::controls },
        { "phaser_rate", 0, [] (const AudioEngine& e, int d) { return phaserOf (e, d).rate.load(); }, 0.1f, 0.0f, Told::controls },
        { "phase", 127, [] (const AudioEngine& e, int d) { return flagOf (phaserOf (e, d).phaseHeld.load()); }, 1.0f, 1.0f, Told::controls },
        // The fader's top plays fastest; the middle of 0..127 lands on its tenths.
        { "pitch", 0, [] (const AudioEngine& e, int d) { return playerOf (e, d).pitchPercent.load(); }, 18.0f, 0.0f, Told::controls },
        { "pitch", 127, [] (const AudioEngine& e, int d) { return playerOf (e, d).pitchPercent.load(); }, -18.0f, 1.0f, Told::controls },
        { "pitch", 64, [] (const AudioEngine& e, int d) { return playerOf (e, d).pitchPercent.load(); }, -0.1f, 18.1f / 36.0f, Told::controls },
        // The backspin is asked for; it runs (and the getter reads it) from the next block.
        { "rewind", 127, [] (const AudioEngine& e, int d) { return flagOf ((d == 0 ? e.deck1RewindActive : e.deck2RewindActive).load()); }, 1.0f, 0.0f, Told::controls },
        { "dub", 127, [] (const AudioEngine& e, int d) { return flagOf ((d == 0 ? e.delay.send1 : e.delay.send2).load()); }, 1.0f, 1.0f, Told::dubIt },
        { "throw", 127, [] (const AudioEngine& e, int) { return e.reverb.roomSize.load(); }, 0.98f, 1.0f, Told::throwHeld },
    };
    for (int deck = 0; deck < 2; ++deck)
        for (const auto& c : cases)
        {
            const auto id = "d" + juce::String (deck + 1) + "_" + c.name;
            const auto other = "d" + juce::String (2 - deck) + "_" + c.name;
            SCOPED_TRACE (id + " " + juce::String (c.value));
            Rig rig;
            const auto otherBefore = rig.getter (other);
            rig.send (id, c.value);
            EXPECT_NEAR (c.engineValue (rig.core.engine, deck), c.expected, 1.0e-4f);
            EXPECT_NEAR (rig.getter (id), c.getter, 1.0e-4f);
            EXPECT_EQ (rig.getter (other), otherBefore) << "the other deck reads it too";
            const auto& views = rig.views;
            // DUB IT opens the deck's echo send at full through the deck's controls.
            EXPECT_EQ (views.controls[(size_t) deck].told, c.told == Told::controls || c.told == Told::dubIt ? 1 : 0);
            EXPECT_EQ (views.controls[(size_t) (1 - deck)].told, 0);
            EXPECT_EQ (views.dubIt, c.told == Told::dubIt ? std::vector<int> { deck } : std::vector<int>());
            EXPECT_EQ (views.throws, c.told == Told::throwHeld ? std::vector<int> { deck } : std::vector<int>());
        }
}

// PHASE lights PHASER only while held: the deck shows what the phaser runs,
// whatever was switched meanwhile.
TEST (DeckPlayTargets, PhaseHeldLightsPhaserAndLettingGoShowsWhatRuns)
{
    Rig rig;
    auto& controls = rig.core.deck1Controls;
    rig.set ("d1_phase", 1.0f);
    EXPECT_TRUE (controls.phaserLit());
    EXPECT_FALSE (controls.phaserOn());
    rig.set ("d1_phaser", 1.0f);
    rig.set ("d1_phase", 0.0f);
    EXPECT_FALSE (rig.core.engine.deck1Phaser.phaseHeld.load());
    EXPECT_TRUE (controls.phaserLit());
    rig.set ("d1_phaser", 0.0f);
    EXPECT_FALSE (controls.phaserLit());
}

// REWIND let go ends the backspin fast; DUB IT and THROW let go read 0 again.
TEST (DeckPlayTargets, GesturesLetGoEndWhatTheyStarted)
{
    Rig rig;
    auto& engine = rig.core.engine;
    rig.set ("d2_rewind", 1.0f);
    EXPECT_TRUE (rig.core.deck2Controls.rewindHeld());
    rig.set ("d2_rewind", 0.0f);
    EXPECT_FALSE (rig.core.deck2Controls.rewindHeld());
    EXPECT_TRUE (engine.deck2Rewind.fastStop.load());

    rig.set ("d2_throw", 1.0f);
    EXPECT_EQ (rig.getter ("d1_throw"), 0.0f);
    rig.set ("d2_throw", 0.0f);
    EXPECT_EQ (rig.getter ("d2_throw"), 0.0f);
    EXPECT_FALSE (rig.core.gestures.throwHeld());

    rig.set ("d2_dub", 1.0f);
    rig.set ("d2_dub", 0.0f);
    EXPECT_EQ (rig.getter ("d2_dub"), 0.0f);
    EXPECT_FALSE (engine.delay.send2.load());
    EXPECT_EQ (rig.views.dubIt, (std::vector<int> { 1, 1 }));
}

// Values a controller cannot reach are limited; a pitch that is not a number changes nothing.
TEST (DeckPlayTargets, PhaserRateAndPitchKeepToTheirRanges)
{
    Rig rig;
    auto& controls = rig.core.deck2Controls;
    controls.setPhaserRate (9.0f);
    EXPECT_FLOAT_EQ (rig.core.engine.deck2Phaser.rate.load(), Phaser::maxRateHz);
    controls.setPitchPercent (-40.0f);
    EXPECT_FLOAT_EQ (rig.core.engine.deck2Player.pitchPercent.load(), -18.0f);
    const auto told = rig.views.controls[1].told;
    controls.setPitchPercent (std::nanf (""));
    controls.setPhaserRate (std::nanf (""));
    EXPECT_FLOAT_EQ (rig.core.engine.deck2Player.pitchPercent.load(), -18.0f);
    EXPECT_EQ (rig.views.controls[1].told, told);
}
