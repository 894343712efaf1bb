// A deck's mix controls without a window: a mapped controller reaches the
// engine and every view of the deck, and the filter's switches and knob keep
// the panel's laws.

#include "app/HubCore.h"
#include "controls/MappedControl.h"
#include "midi/DeckControlTargets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// What a deck panel shows: how often it was told, and the last state.
struct DeckView final : DeckControls::Listener
{
    void deckChanged (const DeckControls& controls) override
    {
        ++told;
        knob = controls.filterKnob();
        volume = controls.volume();
        stepped = controls.stepped();
    }

    int told = 0;
    double knob = -9.0;
    float volume = -1.0f;
    bool stepped = false;
};

const char* const deckTargetNames[] = { "vol", "trim", "filter", "filter_q", "filter_on",
                                        "filter_step", "delay_send", "reverb_send", "delay_on", "reverb_on" };

struct DeckRig
{
    DeckRig()
    {
        for (auto* controls : { &core.deck1Controls, &core.deck2Controls })
            for (const auto* name : deckTargetNames)
                EXPECT_TRUE (registerDeckControlTarget (core.midiMapper, *controls, name)) << name;
        for (int deck = 0; deck < 2; ++deck)
            core.deckControls (deck).addListener (&views[(size_t) deck]);
    }
    ~DeckRig()
    {
        for (int deck = 0; deck < 2; ++deck)
            core.deckControls (deck).removeListener (&views[(size_t) deck]);
    }

    void send (const juce::String& id, int value) { test::sendMapped (core.midiMapper, id, 7, value); }
    float getter (const juce::String& id) { return core.midiMapper.findTarget (id)->getter(); }

    HubCore core;
    std::array<DeckView, 2> views;
};
}   // namespace

// Each mapped control writes its deck's engine field and tells that deck's
// view only, with or without a window; the getter reads the value back.
TEST (DeckControls, MappedControllersReachTheEngineAndTheDecksView)
{
    struct Case
    {
        const char* name;
        int value;
        float (*engineValue) (const AudioEngine&, int deck);
        float expected, getter;
    };
    const Case cases[] = {
        { "vol", 0, [] (const AudioEngine& e, int d) { return (d == 0 ? e.deck1Player : e.deck2Player).volume.load(); }, 0.0f, 0.0f },
        // 64 of 127 on the knob's thousandths.
        { "vol", 64, [] (const AudioEngine& e, int d) { return (d == 0 ? e.deck1Player : e.deck2Player).volume.load(); }, 0.504f, 0.504f },
        { "trim", 127, [] (const AudioEngine& e, int d) { return (d == 0 ? e.deck1Player : e.deck2Player).trimGain.load(); },
          std::pow (10.0f, 12.0f / 20.0f), 1.0f },
        { "trim", 0, [] (const AudioEngine& e, int d) { return (d == 0 ? e.deck1Player : e.deck2Player).trimGain.load(); },
          std::pow (10.0f, -12.0f / 20.0f), 0.0f },
        { "filter_q", 127, [] (const AudioEngine& e, int d) { return (d == 0 ? e.deck1Filter : e.deck2Filter).resonance; },
          DeckFilter::maxResonance, 1.0f },
        { "delay_send", 0, [] (const AudioEngine& e, int d) { return (d == 0 ? e.delay.deck1SendLevel : e.delay.deck2SendLevel).load(); }, 0.0f, 0.0f },
        { "reverb_send", 0, [] (const AudioEngine& e, int d) { return (d == 0 ? e.reverb.deck1SendLevel : e.reverb.deck2SendLevel).load(); }, 0.0f, 0.0f },
        // Switches: a press turns an off send on.
        { "delay_on", 127, [] (const AudioEngine& e, int d) { return (d == 0 ? e.delay.send1 : e.delay.send2).load() ? 1.0f : 0.0f; }, 1.0f, 1.0f },
        { "reverb_on", 127, [] (const AudioEngine& e, int d) { return (d == 0 ? e.reverb.send1 : e.reverb.send2).load() ? 1.0f : 0.0f; }, 1.0f, 1.0f },
        // ON lit with the knob at its open centre: the filter stays bypassed.
        { "filter_on", 127, [] (const AudioEngine& e, int d) { return (d == 0 ? e.deck1Filter : e.deck2Filter).enabled.load() ? 1.0f : 0.0f; }, 0.0f, 1.0f },
    };
    for (int deck = 0; deck < 2; ++deck)
        for (const auto& c : cases)
        {
            const auto id = "d" + juce::String (deck + 1) + "_" + c.name;
            SCOPED_TRACE (id + " " + juce::String (c.value));
            DeckRig rig;
            rig.send (id, c.value);
            EXPECT_NEAR (c.engineValue (rig.core.engine, deck), c.expected, 1.0e-4f);
            EXPECT_NEAR (c.engineValue (rig.core.engine, 1 - deck),
                         c.engineValue (HubCore().engine, 1 - deck), 1.0e-6f)
                << "the other deck moved";
            EXPECT_EQ (rig.views[(size_t) deck].told, 1);
            EXPECT_EQ (rig.views[(size_t) (1 - deck)].told, 0);
            EXPECT_NEAR (rig.getter (id), c.getter, 1.0e-4f);
        }
}

// The filter knob on a controller runs the filter once ON is lit, on the knob's
// law; STEP puts a controller's position on the nearest detent.
TEST (DeckControls, MappedFilterKnobRunsTheKnobsLaw)
{
    DeckRig rig;
    auto& filter = rig.core.engine.deck2Filter;
    rig.send ("d2_filter", 32);   // a low-pass, a quarter of the way down
    EXPECT_FALSE (filter.enabled.load());
    rig.send ("d2_filter_on", 127);
    ASSERT_TRUE (filter.enabled.load());
    EXPECT_FALSE (filter.highPass.load());
    const auto expected = FilterKnobLaw::settingAt (-1.0 + 2.0 * 32.0 / 127.0, FilterKnobMode::morph, false);
    EXPECT_FLOAT_EQ (filter.cutoff, expected.cutoffHz);
    EXPECT_NEAR (rig.views[1].knob, -1.0 + 2.0 * 32.0 / 127.0, 1.0e-6);

    rig.send ("d2_filter_step", 127);
    EXPECT_TRUE (rig.views[1].stepped);
    rig.send ("d2_filter", 120);   // +0.89: the detent at +0.875, a high-pass
    EXPECT_DOUBLE_EQ (rig.views[1].knob, 0.875);
    EXPECT_TRUE (filter.highPass.load());
    EXPECT_FLOAT_EQ (filter.cutoff, FilterKnobLaw::settingAt (0.875, FilterKnobMode::morph, true).cutoffHz);
    EXPECT_NEAR (rig.getter ("d2_filter"), (0.875f + 1.0f) * 0.5f, 1.0e-6f);

    // The same position again writes nothing: a held controller does not retune the filter.
    const auto told = rig.views[1].told;
    rig.core.deck2Controls.setFilterKnob (0.875);
    EXPECT_EQ (rig.views[1].told, told);
}

// LP or HP locks the knob at its open end and bypasses the filter until it
// moves; a session's running filter comes back locked with ON lit.
TEST (DeckControls, LocksBypassUntilTheKnobMovesAndTheEngineIsReadBack)
{
    DeckRig rig;
    auto& controls = rig.core.deck1Controls;
    auto& filter = rig.core.engine.deck1Filter;
    controls.setFilterOn (true);
    controls.setFilterKnob (-0.5);
    ASSERT_TRUE (filter.enabled.load());
    controls.lockFilter (true, true);
    EXPECT_FALSE (filter.enabled.load());
    EXPECT_EQ (controls.filterMode(), FilterKnobMode::highPass);
    EXPECT_FALSE (controls.morphLit());
    EXPECT_DOUBLE_EQ (controls.filterKnob(), -1.0);
    controls.setFilterKnob (-0.9);
    EXPECT_TRUE (filter.enabled.load());
    EXPECT_TRUE (filter.highPass.load());
    controls.lockFilter (true, false);
    EXPECT_EQ (controls.filterMode(), FilterKnobMode::morph);
    EXPECT_TRUE (controls.morphLit());
    EXPECT_DOUBLE_EQ (controls.filterKnob(), 0.0);

    controls.setFilterOn (false);
    filter.setHighPass (false);
    filter.setCutoff (871.8f);
    filter.setEnabled (true);
    rig.core.engine.deck1Player.trimGain = 2.0f;
    controls.followEngine();
    EXPECT_TRUE (controls.filterOn());
    EXPECT_EQ (controls.filterMode(), FilterKnobMode::lowPass);
    EXPECT_NEAR (controls.settingAt (controls.filterKnob()).cutoffHz, 871.8f, 0.5f);
    EXPECT_NEAR (controls.trimDb(), 6.02f, 0.01f);

    controls.resetDeck();
    EXPECT_FALSE (filter.enabled.load());
    EXPECT_TRUE (controls.morphLit());
    EXPECT_FLOAT_EQ (rig.core.engine.deck1Player.trimGain.load(), 1.0f);
    EXPECT_FLOAT_EQ (controls.trimDb(), 0.0f);
}

TEST (DeckControls, ValuesOutOfReachAreLimitedAndNonNumbersIgnored)
{
    DeckRig rig;
    auto& controls = rig.core.deck1Controls;
    auto& engine = rig.core.engine;
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    controls.setVolume (nan);
    controls.setTrimDb (nan);
    controls.setResonance (nan);
    controls.setDelaySendLevel (nan);
    controls.setReverbSendLevel (nan);
    controls.setFilterKnob (std::numeric_limits<double>::infinity());
    EXPECT_EQ (rig.views[0].told, 0);
    controls.setVolume (3.0f);
    controls.setTrimDb (40.0f);
    controls.setResonance (0.0f);
    controls.setDelaySendLevel (-1.0f);
    controls.setFilterKnob (5.0);
    EXPECT_FLOAT_EQ (engine.deck1Player.volume.load(), 1.0f);
    EXPECT_FLOAT_EQ (controls.trimDb(), DeckControls::maxTrimDb);
    EXPECT_FLOAT_EQ (engine.deck1Filter.resonance, DeckFilter::minResonance);
    EXPECT_FLOAT_EQ (engine.delay.deck1SendLevel.load(), 0.0f);
    EXPECT_DOUBLE_EQ (controls.filterKnob(), 1.0);
}
