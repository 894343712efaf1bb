// The crossover without a window: a mapped controller and each target, the
// panel's button rules and the splits reach the engine, the main echo and
// every view; the targets' labels and readings.

#include "app/HubCore.h"
#include "controls/MappedCases.h"
#include "midi/CrossoverTargets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
struct CrossoverView final : CrossoverControls::Listener
{
    void crossoverChanged (const CrossoverControls&, CrossoverControls::Change change) override { told.push_back (change); }
    std::vector<CrossoverControls::Change> told;
};

struct CrossoverRig
{
    CrossoverRig()
    {
        registerCrossoverTargets (core.midiMapper, core.crossover, core.equaliser);
        core.crossover.addListener (&view);
    }
    ~CrossoverRig() { core.crossover.removeListener (&view); }

    void send (const juce::String& id, int value) { test::sendMapped (core.midiMapper, id, 7, value); }
    void set (const juce::String& id, float x) { core.midiMapper.findTarget (id)->setter (x); }
    float getter (const juce::String& id) { return core.midiMapper.findTarget (id)->getter(); }

    std::string flags (const std::array<std::atomic<bool>, 4>& which) const
    {
        std::string text;
        for (const auto& f : which)
            text += f.load() ? '1' : '0';
        return text;
    }

    HubCore core;
    BandCrossover& crossover = core.engine.crossover;
    CrossoverView view;
};
}   // namespace

// Without a window the band gain targets did nothing and read 0: a mapped
// fader now reaches the sound and every view, and reads where the gain is.
TEST (CrossoverControls, MappedControllersReachTheEngineAndEveryView)
{
    using Part = CrossoverControls::Part;
    const test::MappedCase<Part> cases[] = {
        { "xover_gain_2", 0, [] (const AudioEngine& e) { return e.crossover.bandGainDb[2].load(); }, -24.0f, 0.0f, Part::gain, 2 },
        { "xover_gain_2", 127, [] (const AudioEngine& e) { return e.crossover.bandGainDb[2].load(); }, 0.0f, 1.0f, Part::gain, 2 },
        { "xover_kill_1", 127, [] (const AudioEngine& e) { return e.crossover.bandKill[1].load() ? 1.0f : 0.0f; }, 1.0f, 1.0f, Part::switches, 1 },
        { "xover_solo_3", 127, [] (const AudioEngine& e) { return e.crossover.bandSolo[3].load() ? 1.0f : 0.0f; }, 1.0f, 1.0f, Part::switches, 3 },
        { "xover_freq_0", 0, [] (const AudioEngine& e) { return e.crossover.splitFrequencies[0]; }, 40.0f, 0.0f, Part::split, 0 },
        { "xover_freq_0", 127, [] (const AudioEngine& e) { return e.crossover.splitFrequencies[0]; }, 400.0f, 1.0f, Part::split, 0 },
    };
    test::expectMappedCases<CrossoverRig> (cases, 1.0e-3f);
}

// The fader's travel: -24..0 dB; a value beyond the travel is limited, one
// that is not a number ignored; a trim beyond the fader reads at its top.
TEST (CrossoverControls, BandGainTravelAndItsReading)
{
    CrossoverRig rig;
    struct Set
    {
        float x;
        float dBAfter;
    };
    for (const auto s : { Set { 0.5f, -12.0f }, Set { 1.5f, 0.0f }, Set { 0.25f, -18.0f }, Set { std::nanf (""), -18.0f },
                          Set { -3.0f, -24.0f } })
    {
        SCOPED_TRACE (s.x);
        rig.set ("xover_gain_2", s.x);
        EXPECT_FLOAT_EQ (rig.crossover.bandGainDb[2].load(), s.dBAfter);
        for (const auto other : { 0, 1, 3 })
            EXPECT_EQ (rig.crossover.bandGainDb[(size_t) other].load(), 0.0f);
    }
    struct Get
    {
        float dB;
        float expected;
    };
    for (const auto g : { Get { -24.0f, 0.0f }, Get { 0.0f, 1.0f }, Get { -6.0f, 0.75f }, Get { 6.0f, 1.0f } })
    {
        rig.core.crossover.setBandGain (1, g.dB);
        EXPECT_FLOAT_EQ (rig.getter ("xover_gain_1"), g.expected) << g.dB;
    }
    // The equaliser's trim sets the same gain, and the crossover's views hear of it.
    rig.view.told.clear();
    rig.core.equaliser.setTrim (3, 6.0f);
    EXPECT_FLOAT_EQ (rig.crossover.bandGainDb[3].load(), 6.0f);
    ASSERT_EQ (rig.view.told.size(), 1u);
    EXPECT_EQ (rig.view.told[0].part, CrossoverControls::Part::gain);
    EXPECT_EQ (rig.view.told[0].index, 3);
    rig.set ("xover_gain_3", 1.0f);   // a controller at the top wins over the trim
    EXPECT_EQ (rig.crossover.bandGainDb[3].load(), 0.0f);
}

// The panel's buttons keep their rules below it: a kill ends the band's solo,
// an exclusive solo ends the band's kill and every other solo, a linked pair
// follows. The targets write their own flag only.
TEST (CrossoverControls, ButtonRulesAndTheTargetsOwnFlags)
{
    CrossoverRig rig;
    auto& c = rig.core.crossover;
    EXPECT_TRUE (c.exclusiveSolo());
    EXPECT_FALSE (c.linkAdjacent());
    c.pressSolo (0, true);
    c.pressSolo (2, true);
    EXPECT_EQ (rig.flags (rig.crossover.bandSolo), "0010");
    c.pressKill (2, true);
    EXPECT_EQ (rig.flags (rig.crossover.bandSolo), "0000");
    EXPECT_EQ (rig.flags (rig.crossover.bandKill), "0010");
    c.pressSolo (2, true);
    EXPECT_EQ (rig.flags (rig.crossover.bandKill), "0000");

    c.setLinkAdjacent (true);
    c.pressKill (1, true);
    EXPECT_EQ (rig.flags (rig.crossover.bandKill), "1100");
    c.pressSolo (3, true);
    EXPECT_EQ (rig.flags (rig.crossover.bandSolo), "0011");
    c.pressKill (0, false);
    EXPECT_EQ (rig.flags (rig.crossover.bandKill), "0000");

    c.setExclusiveSolo (false);
    c.pressSolo (0, true);
    EXPECT_EQ (rig.flags (rig.crossover.bandSolo), "1111");

    rig.set ("xover_kill_2", 1.0f);   // linked, yet only its own flag
    EXPECT_EQ (rig.flags (rig.crossover.bandKill), "0010");
    EXPECT_EQ (rig.flags (rig.crossover.bandSolo), "1111");
}

// A split moved from anywhere carries the main echo's band corner with it
// (splits 1 and 2); one that is not a number, or a split it does not have,
// changes nothing.
TEST (CrossoverControls, SplitsCarryTheEchoCorners)
{
    CrossoverRig rig;
    auto& delay = rig.core.engine.delay;
    rig.core.crossover.setSplitFrequency (1, 300.0f);
    EXPECT_FLOAT_EQ (rig.crossover.splitFrequencies[1], 300.0f);
    EXPECT_FLOAT_EQ (delay.bandCornerLow.load(), 300.0f);
    rig.set ("xover_freq_2", 1.0f);
    EXPECT_FLOAT_EQ (rig.crossover.splitFrequencies[2], 8000.0f);
    EXPECT_FLOAT_EQ (delay.bandCornerHigh.load(), 8000.0f);
    const auto low = delay.bandCornerLow.load();
    rig.set ("xover_freq_0", 0.0f);
    EXPECT_FLOAT_EQ (rig.crossover.splitFrequencies[0], 40.0f);
    EXPECT_FLOAT_EQ (delay.bandCornerLow.load(), low);

    rig.view.told.clear();
    rig.core.crossover.setSplitFrequency (1, std::nanf (""));
    rig.core.crossover.setSplitFrequency (3, 500.0f);
    rig.core.crossover.setSplitFrequency (-1, 500.0f);
    EXPECT_TRUE (rig.view.told.empty());
    EXPECT_FLOAT_EQ (rig.crossover.splitFrequencies[1], 300.0f);
    rig.core.crossover.setSplitFrequency (0, 5.0f);
    EXPECT_FLOAT_EQ (rig.crossover.splitFrequencies[0], 20.0f);
}

TEST (CrossoverControls, TargetIdsLabelsAndKinds)
{
    CrossoverRig rig;
    const test::TargetLabel rows[] = {
        { "xover_trim_0", "EQ XOver Sub Trim", false },
        { "xover_trim_3", "EQ XOver High Trim", false },
        { "xover_kill_2", "Kill Mids", true },
        { "xover_solo_3", "Solo Tops", true },
        { "xover_freq_0", "Sub/Bass Freq", false },
        { "xover_freq_1", "Bass/Mid Freq", false },
        { "xover_freq_2", "Mid/Tops Freq", false },
        { "xover_gain_1", "Crossover Bass Gain", false },
        { "xover_gain_3", "Crossover Tops Gain", false },
    };
    test::expectTargetLabels (rig.core.midiMapper, rows);
    EXPECT_EQ (rig.core.midiMapper.findTarget ("xover_freq_3"), nullptr);
    juce::StringArray ids;
    for (const auto& [id, t] : rig.core.midiMapper.targets)
        if (id.startsWith ("xover_"))
            ids.add (id);
    EXPECT_EQ (ids.size(), 19);
}

// The trim target reaches the band gain, the equaliser's view (its knob) and
// the crossover's (its fader) at once. Its getter reads the trim, so a fader
// move on the same band does not change it.
TEST (CrossoverControls, TrimTargetReachesTheBandGainAndBothViews)
{
    CrossoverRig rig;
    struct TrimView final : EqControls::Listener
    {
        void equaliserChanged (const EqControls&, EqControls::Change change) override { told.push_back (change); }
        std::vector<EqControls::Change> told;
    } trimView;
    auto& trims = rig.core.equaliser;
    trims.addListener (&trimView);
    trims.setTrim (0, -6.0f);
    ASSERT_EQ (rig.crossover.bandGainDb[0].load(), -6.0f);

    rig.view.told.clear();
    trimView.told.clear();
    rig.set ("xover_trim_0", 0.5f);
    EXPECT_EQ (trims.trim (0), 0.0f);
    EXPECT_EQ (rig.crossover.bandGainDb[0].load(), 0.0f);
    ASSERT_EQ (trimView.told.size(), 1u);
    EXPECT_EQ (trimView.told[0].part, EqControls::Part::trim);
    EXPECT_EQ (trimView.told[0].index, 0);
    ASSERT_EQ (rig.view.told.size(), 1u);
    EXPECT_EQ (rig.view.told[0].part, CrossoverControls::Part::gain);
    EXPECT_EQ (rig.view.told[0].index, 0);
    EXPECT_NEAR (rig.getter ("xover_trim_0"), 0.5f, 1.0e-6f);

    rig.set ("xover_gain_0", 0.25f);   // -18 dB on the fader
    EXPECT_EQ (rig.crossover.bandGainDb[0].load(), -18.0f);
    EXPECT_NEAR (rig.getter ("xover_trim_0"), 0.5f, 1.0e-6f);

    struct Row
    {
        float x, knobDb, getter;
    };
    for (const auto& row : { Row { 0.0f, -12.0f, 0.0f }, Row { 1.0f, 12.0f, 1.0f }, Row { 0.75f, 6.0f, 0.75f } })
    {
        rig.set ("xover_trim_3", row.x);
        EXPECT_NEAR (trims.trim (3), row.knobDb, 1.0e-4f) << row.x;
        EXPECT_EQ (trimView.told.back().index, 3);
        EXPECT_NEAR (rig.getter ("xover_trim_3"), row.getter, 1.0e-4f) << row.x;
    }
    trims.removeListener (&trimView);
}

// Each split target is logarithmic over its range and tells the view which
// split moved; splits typed in the dialog or read from a session beyond the
// range read at its ends, one that is not a number at the bottom.
TEST (CrossoverControls, SplitTargetsAreLogarithmicAndReadWithinTheirRange)
{
    CrossoverRig rig;
    auto& splits = rig.crossover.splitFrequencies;
    struct Row
    {
        const char* id;
        int split;
        float x, hz, getter;
    };
    const Row rows[] {
        { "xover_freq_0", 0, 0.0f, 40.0f, 0.0f },
        { "xover_freq_0", 0, 0.5f, 126.49f, 0.5f },
        { "xover_freq_0", 0, 1.0f, 400.0f, 1.0f },
        { "xover_freq_1", 1, 0.0f, 200.0f, 0.0f },
        { "xover_freq_2", 2, 1.0f, 8000.0f, 1.0f },
        { "xover_freq_2", 2, 0.5f, 2529.8f, 0.5f },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.id) + " at " + juce::String (row.x));
        rig.view.told.clear();
        rig.set (row.id, row.x);
        EXPECT_NEAR (splits[(size_t) row.split], row.hz, row.hz * 1.0e-4f);
        ASSERT_EQ (rig.view.told.size(), 1u);
        EXPECT_EQ (rig.view.told[0].part, CrossoverControls::Part::split);
        EXPECT_EQ (rig.view.told[0].index, row.split);
        EXPECT_NEAR (rig.getter (row.id), row.getter, 1.0e-4f);
    }
    struct Stored
    {
        int split;
        float hz, getter;
    };
    for (const auto& s : { Stored { 0, 30.0f, 0.0f }, Stored { 0, 900.0f, 1.0f }, Stored { 2, 12000.0f, 1.0f },
                           Stored { 1, std::nanf (""), 0.0f } })
    {
        splits[(size_t) s.split] = s.hz;
        EXPECT_EQ (rig.getter ("xover_freq_" + juce::String (s.split)), s.getter) << s.hz;
    }
}

// Splits 1 and 2 carry the main echo's band corners with them, as a change in
// the crossover's dialog does; split 0 has no echo band of its own.
TEST (CrossoverControls, SplitTargetsOneAndTwoMoveTheEchoBandCorners)
{
    CrossoverRig rig;
    auto& delay = rig.core.engine.delay;
    const auto low = delay.bandCornerLow.load(), high = delay.bandCornerHigh.load();
    rig.set ("xover_freq_0", 1.0f);
    EXPECT_EQ (delay.bandCornerLow.load(), low);
    EXPECT_EQ (delay.bandCornerHigh.load(), high);
    rig.set ("xover_freq_1", 1.0f);
    EXPECT_NEAR (delay.bandCornerLow.load(), 2000.0f, 0.5f);
    EXPECT_EQ (delay.bandCornerHigh.load(), high);
    rig.set ("xover_freq_2", 0.0f);
    EXPECT_NEAR (delay.bandCornerHigh.load(), 800.0f, 0.1f);
    EXPECT_NEAR (delay.bandCornerLow.load(), 2000.0f, 0.5f);
}

// The band gain target reaches the engine and the fader's view at once.
// Kill and solo targets write their own band's flag only, whatever the
// buttons' rules (linked pairs, exclusive solo, a kill clearing a solo), and
// the view is told of that band.
TEST (CrossoverControls, GainKillAndSoloTargetsWriteTheirOwnBand)
{
    CrossoverRig rig;
    struct Row
    {
        float x, dB, getter;
    };
    for (const auto& row : { Row { 0.0f, -24.0f, 0.0f }, Row { 1.0f, 0.0f, 1.0f }, Row { 0.5f, -12.0f, 0.5f } })
    {
        rig.view.told.clear();
        rig.set ("xover_gain_2", row.x);
        EXPECT_NEAR (rig.crossover.bandGainDb[2].load(), row.dB, 1.0e-4f) << row.x;
        ASSERT_EQ (rig.view.told.size(), 1u) << row.x;
        EXPECT_EQ (rig.view.told[0].part, CrossoverControls::Part::gain);
        EXPECT_EQ (rig.view.told[0].index, 2);
        EXPECT_NEAR (rig.getter ("xover_gain_2"), row.getter, 1.0e-4f) << row.x;
    }

    auto& crossover = rig.crossover;
    const auto toldOfSwitches = [&rig] (int band) {
        return ! rig.view.told.empty() && rig.view.told.back().part == CrossoverControls::Part::switches
               && rig.view.told.back().index == band;
    };
    rig.core.crossover.setLinkAdjacent (true);
    rig.set ("xover_kill_1", 1.0f);
    EXPECT_TRUE (crossover.bandKill[1].load());
    EXPECT_FALSE (crossover.bandKill[0].load());
    EXPECT_TRUE (toldOfSwitches (1));
    EXPECT_EQ (rig.getter ("xover_kill_1"), 1.0f);
    EXPECT_EQ (rig.getter ("xover_kill_0"), 0.0f);

    rig.core.crossover.setLinkAdjacent (false);
    rig.core.crossover.setExclusiveSolo (true);
    rig.set ("xover_solo_2", 1.0f);
    rig.set ("xover_solo_3", 1.0f);
    EXPECT_TRUE (crossover.bandSolo[2].load());
    EXPECT_TRUE (crossover.bandSolo[3].load());
    EXPECT_TRUE (toldOfSwitches (3));

    rig.set ("xover_solo_1", 1.0f);   // on a killed band: both flags stay
    EXPECT_TRUE (crossover.bandKill[1].load());
    EXPECT_TRUE (crossover.bandSolo[1].load());
    EXPECT_EQ (rig.getter ("xover_solo_1"), 1.0f);

    rig.set ("xover_kill_1", 0.5f);   // exactly one half is off
    EXPECT_FALSE (crossover.bandKill[1].load());
    EXPECT_TRUE (toldOfSwitches (1));
}
