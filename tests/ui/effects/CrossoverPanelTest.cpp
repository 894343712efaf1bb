/*
 * Works a CrossoverPanel by clicks, fader moves and direct calls to its timer callback, then
 * compares what the engine holds with what the panel shows. The fixture gives each test a new
 * engine, controls and panel; a press goes from a button through the controls to the engine's
 * flags, and a tick brings outside changes back to the view. Flags are compared as four
 * characters, SUB first, so "0011" means MID and HIGH. Changes written straight to the engine must
 * appear without a handler running, which the linked-band cases and the empty splitsFollowed list
 * bear out.
 */
#include "ui/effects/CrossoverRig.h"
#include "ui/effects/PanelGestures.h"
#include "ui/look/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
enum class Press
{
    kill,
    solo,
    chip
};
// One press in a case: band runs from 0 to 3 for SUB, BASS, MID and HIGH, and indexes the panel's
// arrays unchecked.
struct Step
{
    Press press;
    int band;
};

// The reference points into the panel, so it has to be looked up again after a rebuild; the case
// loop does so for each step.
juce::Button& buttonFor (CrossoverPanel& panel, Step step)
{
    auto& band = panel.bands[(size_t) step.band];
    switch (step.press)
    {
        case Press::kill: return band.killButton;
        case Press::solo: return band.soloButton;
        case Press::chip: return panel.collapsedKillButtons[(size_t) step.band];
    }
    // The switch covers the three presses; this return gives the function a value on the path the
    // compiler still sees after it.
    return band.killButton;
}
}   // namespace

TEST_F (CrossoverPanelTest, KillSoloAndLinkActOnTheBandsAsTheBehavioursSay)
{
    struct Case
    {
        const char* name;
        bool exclusive, link;
        std::vector<Step> steps;
        const char *kills, *solos;
    };
    // Links pair SUB with BASS and MID with HIGH. In the row without exclusive, killing MID gives
    // kills "0011"; soloing HIGH then gives solos "0011" and lifts MID's kill, while HIGH keeps
    // its own, hence "0001". In the row for exclusive solo of HIGH, the first step gives solos
    // "1100", which the second replaces with "0011".
    const Case cases[] = {
        { "killing a soloed band clears its solo", true, false, { { Press::solo, 2 }, { Press::kill, 2 } }, "0010", "0000" },
        { "exclusive solo over a killed band", true, false, { { Press::solo, 0 }, { Press::kill, 2 }, { Press::solo, 2 } }, "0000", "0010" },
        { "exclusive off keeps the kill", false, false, { { Press::kill, 2 }, { Press::solo, 2 } }, "0010", "0010" },
        { "exclusive off keeps other solos", false, false, { { Press::solo, 0 }, { Press::solo, 2 } }, "0000", "1010" },
        { "unsoloing leaves kills and other solos", false, false, { { Press::kill, 1 }, { Press::solo, 0 }, { Press::solo, 2 }, { Press::solo, 2 } }, "0100", "1000" },
        { "linked kill takes the partner and clears its solo", false, true, { { Press::solo, 0 }, { Press::kill, 1 } }, "1100", "0000" },
        { "releasing a linked kill releases the partner", true, true, { { Press::kill, 1 }, { Press::kill, 1 } }, "0000", "0000" },
        { "linked exclusive solo of HIGH takes MID only", true, true, { { Press::solo, 0 }, { Press::solo, 3 } }, "0000", "0011" },
        { "linked exclusive solo of SUB solos exactly SUB and BASS", true, true, { { Press::solo, 2 }, { Press::solo, 0 } }, "0000", "1100" },
        { "unsoloing HIGH unsolos MID", true, true, { { Press::solo, 3 }, { Press::solo, 3 } }, "0000", "0000" },
        { "without exclusive, a linked solo clears only the partner's kill", false, true, { { Press::kill, 2 }, { Press::solo, 3 } }, "0001", "0011" },
        { "a chip kills like KILL, partner included", true, true, { { Press::chip, 2 } }, "0011", "0000" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // GoogleTest sets the fixture up once per test, so each row rebuilds it by hand; otherwise
        // flags and behaviours would carry over from the row before. The last row's objects are
        // left to the normal TearDown.
        TearDown();
        SetUp();
        // Both behaviours are set before the first press because they decide what a press does,
        // not what is already set.
        controls->setExclusiveSolo (c.exclusive);
        controls->setLinkAdjacent (c.link);
        for (const auto step : c.steps)
            test::clickAndWait (buttonFor (*panel, step));

        EXPECT_EQ (engineKills(), c.kills);
        EXPECT_EQ (engineSolos(), c.solos);
        // KILL and SOLO have to agree with the engine before the test calls for a tick.
        EXPECT_EQ (killButtons(), c.kills);
        EXPECT_EQ (soloButtons(), c.solos);
        panel->timerCallback();   // a solo leaves the chips to the next tick
        EXPECT_EQ (chipButtons(), c.kills);
    }
}

TEST_F (CrossoverPanelTest, LinkedKillSetsBothChipsAtOnce)
{
    controls->setLinkAdjacent (true);
    test::clickAndWait (panel->bands[1].killButton);
    // Read without calling the timer callback first: a kill has to reach the pressed band's chip
    // and its partner's by itself.
    EXPECT_EQ (chipButtons(), "1100");
}

TEST_F (CrossoverPanelTest, AFaderMovesOnlyItsOwnBandEvenWhenLinked)
{
    controls->setLinkAdjacent (true);
    // The synchronous notification runs the fader's handler before setValue returns, so the engine
    // can be read on the next line.
    panel->bands[1].fader.setValue (-6.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (crossover->bandGainDb[1], -6.0f);
    EXPECT_EQ (panel->bands[1].gainLabel.getText(), "-6.0 dB");
    for (const auto other : { 0, 2, 3 })
    {
        // Exact comparison is right here, since an untouched gain is still the 0 it started with.
        EXPECT_EQ (crossover->bandGainDb[(size_t) other], 0.0f);
        EXPECT_EQ (panel->bands[(size_t) other].fader.getValue(), 0.0);
    }
}

TEST_F (CrossoverPanelTest, DoubleClickAndAltClickReturnAFaderToZeroDecibels)
{
    auto& fader = panel->bands[3].fader;
    // Gives the fader a known size, so that the point (30, 7) used below lies on it.
    fader.setBounds (0, 0, 140, 14);
    fader.setValue (-12.0, juce::sendNotificationSync);
    // Stops the test if the gain never left 0, because the reset below would then prove nothing.
    ASSERT_FLOAT_EQ (crossover->bandGainDb[3], -12.0f);
    fader.mouseDoubleClick (test::mouseAt (fader, { 30.0f, 7.0f }));
    EXPECT_EQ (crossover->bandGainDb[3], 0.0f);

    // Moves the fader off zero again, so that the Alt-click has something to reset.
    fader.setValue (-9.0, juce::sendNotificationSync);
    const auto altClick = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
    // No mouse-up follows: the press alone has to reset the gain and the label.
    fader.mouseDown (test::mouseAt (fader, { 30.0f, 7.0f }, altClick));
    EXPECT_EQ (crossover->bandGainDb[3], 0.0f);
    EXPECT_EQ (panel->bands[3].gainLabel.getText(), "0.0 dB");
}

// A gain the controls set shows on the fader and its label at once; a band
// they do not have moves nothing.
TEST_F (CrossoverPanelTest, GainsTheControlsSetShowOnTheFaders)
{
    // dBAfter is the gain expected on band 2, whichever band the row addresses.
    struct Set
    {
        int band;
        float dB;
        float dBAfter;
    };
    const auto nan = std::nanf ("");
    // The rows share one panel and build on each other. After -18 is set, bands 4 and -1 and a NaN
    // must each leave -18 standing; the last row asks for -40 and gets the lower limit, -24.
    for (const auto s : { Set { 2, -12.0f, -12.0f }, Set { 2, 0.0f, 0.0f }, Set { 2, -18.0f, -18.0f }, Set { 4, -3.0f, -18.0f },
                          Set { -1, -3.0f, -18.0f }, Set { 2, nan, -18.0f }, Set { 2, -40.0f, -24.0f } })
    {
        SCOPED_TRACE (testing::Message() << "band " << s.band << ", dB " << s.dB);
        controls->setBandGain (s.band, s.dB);
        EXPECT_FLOAT_EQ (crossover->bandGainDb[2], s.dBAfter);
        // The expected float widens to double without error, since these are whole numbers, so the
        // strict comparison holds.
        EXPECT_DOUBLE_EQ (panel->bands[2].fader.getValue(), s.dBAfter);
        for (const auto other : { 0, 1, 3 })
            EXPECT_EQ (crossover->bandGainDb[(size_t) other], 0.0f);
    }
    EXPECT_EQ (panel->bands[2].gainLabel.getText(), "-24.0 dB");
}

// A trim beyond the fader's travel shows at the fader's end and in its label;
// the fader moved back to the top writes 0 dB.
TEST_F (CrossoverPanelTest, ATrimBeyondTheFaderShowsAtItsEnd)
{
    controls->setBandGain (0, 6.0f);   // the equaliser's trim
    EXPECT_EQ (panel->bands[0].fader.getValue(), 0.0);
    EXPECT_EQ (panel->bands[0].gainLabel.getText(), "6.0 dB");
    // The fader already stands at 0.0 because of the 6 dB trim, so its position does not change
    // here; the engine and the label must still go from 6 to 0.
    controls->setBandGain (0, 0.0f);
    EXPECT_EQ (crossover->bandGainDb[0], 0.0f);
    EXPECT_EQ (panel->bands[0].gainLabel.getText(), "0.0 dB");
}

TEST_F (CrossoverPanelTest, RefreshShowsTheEngineWithoutWritingIt)
{
    // Written straight into the engine, past the controls, so that only the refresh can bring
    // these values to the panel.
    crossover->bandGainDb[0] = 6.0f;
    crossover->bandGainDb[1] = -7.3f;
    crossover->bandGainDb[2] = std::nanf ("");
    crossover->bandKill[3] = true;
    crossover->bandSolo[1] = true;
    controls->setLinkAdjacent (true);   // a handler run by the refresh would touch the partners
    panel->refreshFromEngine();

    EXPECT_EQ (panel->bands[0].fader.getValue(), 0.0);
    EXPECT_EQ (panel->bands[0].gainLabel.getText(), "6.0 dB");
    // The engine holds -7.3 as a float, which is not quite the double -7.3, hence the tolerance.
    EXPECT_NEAR (panel->bands[1].fader.getValue(), -7.3, 1.0e-6);
    EXPECT_EQ (panel->bands[1].gainLabel.getText(), "-7.3 dB");
    EXPECT_EQ (panel->bands[2].fader.getValue(), 0.0);
    EXPECT_EQ (panel->bands[2].gainLabel.getText(), "0.0 dB");
    EXPECT_EQ (killButtons(), "0001");
    EXPECT_EQ (soloButtons(), "0100");
    EXPECT_EQ (crossover->bandGainDb[0], 6.0f);
    // The NaN is shown as 0.0 dB but must stay in the engine. It needs isnan, as a NaN never
    // equals itself.
    EXPECT_TRUE (std::isnan (crossover->bandGainDb[2].load()));
    // With the link on, a handler would have spread these to "0011" and "1100".
    EXPECT_EQ (engineKills(), "0001");
    EXPECT_EQ (engineSolos(), "0100");
}

TEST_F (CrossoverPanelTest, FlagsSetElsewhereShowWithinATickWithoutRunningAHandler)
{
    controls->setLinkAdjacent (true);   // a KILL handler would kill SUB as well
    crossover->bandKill[1] = true;
    crossover->bandSolo[3] = true;
    crossover->bandLevel[2] = 0.5f;

    panel->timerCallback();
    EXPECT_EQ (killButtons(), "0100");
    EXPECT_EQ (chipButtons(), "0100");
    EXPECT_EQ (soloButtons(), "0001");
    EXPECT_EQ (engineKills(), "0100");
    EXPECT_EQ (engineSolos(), "0001");
    // The same tick hands the meters their flags and level.
    EXPECT_TRUE (panel->meters[1].killed);
    EXPECT_TRUE (panel->meters[3].soloed);
    EXPECT_EQ (panel->meters[2].input, 0.5f);

    // The mirror has to work in both directions: a flag cleared in the engine takes the button and
    // the chip off again.
    crossover->bandKill[1] = false;
    panel->timerCallback();
    EXPECT_EQ (killButtons(), "0000");
    EXPECT_EQ (chipButtons(), "0000");
    EXPECT_TRUE (splitsFollowed.empty());
}

TEST_F (CrossoverPanelTest, ASplitMovedElsewhereShowsInTheRangesAtTheNextTickWithoutACallback)
{
    panel->expanded = true;
    panel->resized();
    // Goes to the engine directly, so the controls have nothing to report. Split 1 is the upper
    // edge of band 1 and the lower edge of band 2, which is why both range texts change.
    crossover->setSplitFrequency (1, 1000.0f);
    panel->timerCallback();
    EXPECT_EQ (panel->bands[1].rangeLabel.getText(), "90 - 1.0k Hz");
    EXPECT_EQ (panel->bands[2].rangeLabel.getText(), "1.0k - 4.5k Hz");
    EXPECT_TRUE (splitsFollowed.empty());
    // The hidden split label keeps the value last applied through it.
    EXPECT_EQ (panel->splitLabels[1].getText(), "200");
}

TEST_F (CrossoverPanelTest, BuildingThePanelSwitchesTheCrossoverOnAndWritesNothingElse)
{
    // The fixture's panel goes first, so that the engine can be given values that differ from its
    // defaults before a new panel meets it.
    panel.reset();
    crossover->enabled = false;
    crossover->bandGainDb[1] = -9.0f;
    crossover->bandKill[2] = true;
    panel = std::make_unique<CrossoverPanel> (*controls);
    EXPECT_TRUE (crossover->enabled);
    EXPECT_EQ (crossover->bandGainDb[1], -9.0f);
    EXPECT_EQ (engineKills(), "0010");
    EXPECT_FALSE (panel->expanded);
    EXPECT_TRUE (controls->exclusiveSolo());
    EXPECT_FALSE (controls->linkAdjacent());
    // The split labels start from the three default splits, in whole hertz.
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ (panel->splitLabels[(size_t) s].getText(), juce::String (std::array<int, 3> { 90, 200, 4500 }[(size_t) s]));
}

TEST (CrossoverHzText, WritesEdgesAsTheRangeLabelsShowThem)
{
    struct Case
    {
        float hz;
        const char* text;
    };
    // From 10000 up the text is whole thousands, cut off: 12500 gives "12k". From 1000 it has one
    // decimal, rounded, so 9999 gives "10.0k". Below that the fraction is dropped, so 999.9 gives
    // "999" and never reaches "1000". NaN and infinity give dashes.
    for (const auto c : { Case { 20000.0f, "20k" }, Case { 12500.0f, "12k" }, Case { 10000.0f, "10k" }, Case { 4500.0f, "4.5k" },
                          Case { 1000.0f, "1.0k" }, Case { 9999.0f, "10.0k" }, Case { 999.9f, "999" }, Case { 90.7f, "90" },
                          Case { 20.0f, "20" }, Case { std::nanf (""), "--" }, Case { INFINITY, "--" } })
        EXPECT_EQ (formatCrossoverHz (c.hz), c.text) << c.hz;
}
