// The crossover without a window: a mapped controller, the panel's button
// rules and the splits reach the engine, the main echo and every view.

#include "app/HubCore.h"
#include "app/MappedCases.h"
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
} // namespace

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
    struct Set { float x; float dBAfter; };
    for (const auto s : { Set { 0.5f, -12.0f }, Set { 1.5f, 0.0f }, Set { 0.25f, -18.0f }, Set { std::nanf (""), -18.0f },
                          Set { -3.0f, -24.0f } })
    {
        SCOPED_TRACE (s.x);
        rig.set ("xover_gain_2", s.x);
        EXPECT_FLOAT_EQ (rig.crossover.bandGainDb[2].load(), s.dBAfter);
        for (const auto other : { 0, 1, 3 })
            EXPECT_EQ (rig.crossover.bandGainDb[(size_t) other].load(), 0.0f);
    }
    struct Get { float dB; float expected; };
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
