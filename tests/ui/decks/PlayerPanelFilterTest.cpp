/*
 * Works a deck panel's filter, Q and phaser controls from code and checks what they write to the
 * deck's blocks, what the readouts say and which callbacks fire. Clicks and knob moves notify
 * synchronously, so results can be read on the next line without running a message loop. The
 * meaning of a filter knob position depends on the LP, HP and STEP state, so that state is set
 * before the knob is moved or read. The blocks are built before the panel that works on them and
 * outlive it.
 */
#include "ui/decks/DeckPanelRig.h"

#include <string>
#include <vector>

namespace
{
using DeckFilterPanel = test::DeckPanelTest;

// A click from code, as other code clicks the buttons the layout shows at zero
// size: a toggle flips and runs its handler at once.
void click (juce::Button& button)
{
    if (button.getClickingTogglesState())
        button.setToggleState (! button.getToggleState(), juce::sendNotificationSync);
    else if (button.onClick)
        button.onClick();
}

// LP, HP or MORPH and STEP as the deck's controls take them.
void setButtons (PlayerPanel& panel, bool lp, bool hp, bool step)
{
    // The second argument says whether the type is locked at all and the first which type: LP
    // gives (false, true), HP (true, true), and neither gives (false, false), which is morph.
    panel.controls.lockFilter (hp, lp || hp);
    panel.controls.setStepped (step);
}

// The slider limits the value to its own range first, so a handler may receive less than was asked
// for.
void moveKnob (KnobComponent& knob, double value) { knob.getSlider().setValue (value, juce::sendNotificationSync); }

using test::ringDimmed;
}   // namespace

TEST_F (DeckFilterPanel, KnobPositionsMapToCutoffTypeAndReadout)
{
    enum Mode
    {
        morph,
        lp,
        hp
    };
    struct Case
    {
        Mode mode;
        bool step;
        double x;
        float hz;
        bool highPass, active;
        const char* text;
    };
    // Unstepped cutoffs run evenly in pitch between 38 Hz and 20 kHz, so halfway is sqrt (38 *
    // 20000), about 871.8 Hz, which the readout cuts to 871 rather than rounding. Morph travels
    // from the centre to either end, while a lock uses the whole travel for one type. With STEP
    // on, 0.06 is under half of a 0.125 detent and falls back to the open centre. The star marks a
    // stepped cutoff.
    const Case cases[] = {
        { morph, false, 0.02, 20000.0f, false, false, "OPEN" },
        { morph, false, -0.5, 871.8f, false, true, "871 Hz LP" },
        { morph, false, 0.5, 871.8f, true, true, "871 Hz HP" },
        { morph, false, -1.0, 38.0f, false, true, "38 Hz LP" },
        { morph, true, 0.06, 38.0f, true, false, "OPEN" },
        { morph, true, -1.0, 50.0f, false, true, "50 Hz LP *" },
        { lp, true, -1.0, 50.0f, false, true, "50 Hz LP *" },
        { lp, true, -0.75, 120.0f, false, true, "120 Hz LP *" },
        { lp, false, 0.985, 20000.0f, false, false, "OPEN" },
        { lp, false, -1.0, 38.0f, false, true, "38 Hz LP" },
        { hp, true, 1.0, 8100.0f, true, true, "8.1k HP *" },
        { hp, true, 0.25, 2200.0f, true, true, "2.2k HP *" },
        { hp, true, -1.0, 38.0f, true, false, "OPEN" },
        { hp, false, 1.0, 20000.0f, true, true, "20.0k HP" },
    };
    test::DeckBlocks blocks;
    const auto panel = blocks.makePanel ("DECK 1");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text + std::string (" at ") + std::to_string (c.x));
        setButtons (*panel, c.mode == lp, c.mode == hp, c.step);
        const auto s = panel->computeFilterSetting (c.x);
        EXPECT_NEAR (s.cutoffHz, c.hz, c.hz * 0.001f);
        EXPECT_EQ (s.highPass, c.highPass);
        EXPECT_EQ (s.active, c.active);
        // Set silently so that the panel's handler stays out of it; the label then has to be
        // refreshed by hand.
        panel->filterKnob->getSlider().setValue (c.x, juce::dontSendNotification);
        panel->filterKnob->updateValueLabel();
        EXPECT_EQ (panel->filterKnob->valueLabel.getText(), c.text);
    }
}

// The knob's position is the filter the deck plays, and what a session saves:
// the stored cutoff and Q are what the panel shows.
TEST_F (DeckFilterPanel, KnobAndQWriteTheSettingsASessionKeeps)
{
    test::DeckBlocks blocks;
    const auto panel = blocks.makePanel ("DECK 2");
    // Turns ON first: without it a knob move leaves the filter bypassed.
    click (panel->filterOnButton);
    moveKnob (*panel->filterKnob, -0.5);
    EXPECT_TRUE (blocks.filter.enabled.load());
    EXPECT_FALSE (blocks.filter.highPass.load());
    EXPECT_NEAR (blocks.filter.cutoff, 871.8f, 0.5f);
    // The stored cutoff and the target have to change together, or a saved session would differ
    // from what is playing.
    EXPECT_FLOAT_EQ (blocks.filter.cutoff, blocks.filter.targetCutoff.load());
    EXPECT_EQ (panel->cutoffLabel.getText(), "871 Hz LP");

    // Back to the centre: bypassed.
    moveKnob (*panel->filterKnob, 0.0);
    EXPECT_FALSE (blocks.filter.enabled.load());
    EXPECT_EQ (panel->cutoffLabel.getText(), "OPEN");

    moveKnob (*panel->qKnob, 4.0);
    EXPECT_FLOAT_EQ (blocks.filter.resonance, 4.0f);
    EXPECT_EQ (panel->qValueLabel.getText(), "4.00");
    // Reads the blocks back into the controls, so Q has to survive the round trip from knob to
    // block to knob.
    panel->syncFromEngine();
    EXPECT_DOUBLE_EQ (panel->qKnob->getSlider().getValue(), 4.0);
    EXPECT_EQ (panel->qValueLabel.getText(), "4.00");
}

TEST_F (DeckFilterPanel, LockButtonsBypassUntilTheKnobMovesAndMorphClearsThem)
{
    test::DeckBlocks blocks;
    const auto panel = blocks.makePanel ("DECK 1");
    auto& knob = panel->filterKnob->getSlider();
    click (panel->filterOnButton);
    moveKnob (*panel->filterKnob, -0.5);
    ASSERT_TRUE (blocks.filter.enabled.load());

    int notifications = 0;
    const auto handler = knob.onValueChange;
    // Counts and then passes on to the panel's own handler, which was copied first because this
    // assignment replaces it.
    knob.onValueChange = [&] { ++notifications; handler(); };

    struct Case
    {
        juce::TextButton* lock;
        double openEnd, closing;
        bool highPass;
    };
    // The LP lock is open at the top of the travel and the HP lock at the bottom; 0.97 is just far
    // enough in to leave the open zone, where 0.985 still reads OPEN. The HP case starts with LP
    // still locked, so it also shows that one lock releases the other.
    for (const auto c : { Case { &panel->lpButton, 1.0, 0.97, false }, Case { &panel->hpButton, -1.0, -0.97, true } })
    {
        SCOPED_TRACE (c.highPass);
        click (*c.lock);
        EXPECT_FALSE (blocks.filter.enabled.load());
        // The lock jumps the knob to its open end silently. A notification would run the knob's
        // handler for a move nobody made.
        EXPECT_EQ (notifications, 0);
        EXPECT_DOUBLE_EQ (knob.getValue(), c.openEnd);
        EXPECT_EQ (knob.getComponentID(), "dots");
        EXPECT_FALSE (panel->morphButton.getToggleState());
        EXPECT_FALSE (panel->controls.morphLit());
        EXPECT_FALSE ((c.highPass ? panel->lpButton : panel->hpButton).getToggleState());

        knob.setValue (c.closing, juce::sendNotificationSync);
        // Forgets the move just made, so that the next zero check counts only what a button click
        // causes.
        notifications = 0;
        EXPECT_TRUE (blocks.filter.enabled.load());
        EXPECT_EQ (blocks.filter.highPass.load(), c.highPass);
        EXPECT_LT (blocks.filter.cutoff, 20000.0f);
        EXPECT_GT (blocks.filter.cutoff, 38.0f);
    }

    click (panel->morphButton);   // MORPH was off after HP: on clears the locks
    EXPECT_FALSE (panel->lpButton.getToggleState());
    EXPECT_FALSE (panel->hpButton.getToggleState());
    EXPECT_TRUE (panel->controls.morphLit());
    // The knob is back at the centre, which is open in morph, so the filter is bypassed although
    // ON is still lit.
    EXPECT_FALSE (blocks.filter.enabled.load());
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.0);
    EXPECT_EQ (notifications, 0);

    // HP switched off again returns to morph.
    click (panel->hpButton);
    // The first click locked HP and this one releases it. With neither lock left, MORPH has to
    // light again.
    click (panel->hpButton);
    EXPECT_TRUE (panel->morphButton.getToggleState());
    EXPECT_TRUE (panel->controls.morphLit());
}

TEST_F (DeckFilterPanel, StepSetsTheKnobsDetentsAndOnSwitchesTheFilter)
{
    test::DeckBlocks blocks;
    const auto panel = blocks.makePanel ("DECK 1");
    auto& knob = panel->filterKnob->getSlider();

    click (panel->stepButton);
    EXPECT_TRUE (panel->controls.stepped());
    // Morph gives each type half the travel, 1 / 0.125 = 8 steps. A lock spreads one type over all
    // of it, 2 / 0.25 = 8 steps, so the detents are twice as wide.
    EXPECT_DOUBLE_EQ (knob.getInterval(), 0.125);
    click (panel->lpButton);
    EXPECT_DOUBLE_EQ (knob.getInterval(), 0.25);
    click (panel->stepButton);
    EXPECT_FALSE (panel->controls.stepped());
    // An interval of zero makes the slider continuous again.
    EXPECT_DOUBLE_EQ (knob.getInterval(), 0.0);

    // ON off bypasses a running filter and dims its controls; on re-applies the knob at once.
    click (panel->filterOnButton);
    // LP is still locked from the steps above, so this position and the cutoff checked at the end
    // follow the LP scale, not morph's.
    moveKnob (*panel->filterKnob, -0.5);
    ASSERT_TRUE (blocks.filter.enabled.load());
    EXPECT_FALSE (ringDimmed (*panel->filterKnob));
    EXPECT_FLOAT_EQ (panel->qValueLabel.getAlpha(), 1.0f);
    click (panel->filterOnButton);
    EXPECT_FALSE (blocks.filter.enabled.load());
    EXPECT_TRUE (ringDimmed (*panel->filterKnob));
    EXPECT_TRUE (ringDimmed (*panel->qKnob));
    // Q's title dims by its colour, which stays readable on every theme's fill.
    EXPECT_NE (panel->qTitleLabel.findColour (juce::Label::textColourId).getARGB(), Palette::getColour (Palette::text));
    EXPECT_FLOAT_EQ (panel->qTitleLabel.getAlpha(), 1.0f);
    for (auto* label : { &panel->qValueLabel, &panel->cutoffLabel })
        EXPECT_NEAR (label->getAlpha(), 0.45f, 0.005f);
    // Knob moves while ON is off keep the filter bypassed.
    moveKnob (*panel->filterKnob, -0.25);
    EXPECT_FALSE (blocks.filter.enabled.load());
    click (panel->filterOnButton);
    EXPECT_TRUE (blocks.filter.enabled.load());
    // Under the LP lock the travel runs down from 1.0, so -0.25 is (1 + 0.25) / 2 = 0.625 of the
    // way. The factor 0.0019 is 38 / 20000, which puts the cutoff near 398 Hz.
    EXPECT_NEAR (blocks.filter.cutoff, 20000.0f * std::pow (0.0019f, 0.625f), 1.0f);
    EXPECT_FLOAT_EQ (panel->cutoffLabel.getAlpha(), 1.0f);
}

TEST_F (DeckFilterPanel, QDoubleClickReturnsToButterworth)
{
    test::DeckBlocks blocks;
    const auto panel = blocks.makePanel ("DECK 1");
    auto& q = panel->qKnob->getSlider();
    moveKnob (*panel->qKnob, 6.0);
    ASSERT_TRUE (q.isDoubleClickReturnEnabled());
    // Does what a double-click would, using the slider's own return value, so the test fails if
    // that value is set up wrongly.
    q.setValue (q.getDoubleClickReturnValue(), juce::sendNotificationSync);
    EXPECT_NEAR (blocks.filter.resonance, 0.707f, 1.0e-6f);
    EXPECT_EQ (panel->qValueLabel.getText(), "0.71");
    // The middle of the travel is Q 1.5.
    EXPECT_NEAR (q.proportionOfLengthToValue (0.5), 1.5, 1.0e-6);
}

namespace
{
// Takes over the panel's three phaser callbacks. Switch and hold events share one list so that
// their order shows; rates are kept apart. The callbacks hold a pointer to this object, so it must
// stay in place while the panel can still call them.
struct PhaserCalls
{
    explicit PhaserCalls (PlayerPanel& panel)
    {
        panel.onPhaserToggled = [this] (bool on) { calls.push_back (on ? "phaser on" : "phaser off"); };
        panel.onPhase = [this] (bool held) { calls.push_back (held ? "phase held" : "phase released"); };
        panel.onPhaserAmountChanged = [this] (float hz) { rates.push_back (hz); };
    }
    std::vector<std::string> calls;
    std::vector<float> rates;
};
}   // namespace

TEST_F (DeckFilterPanel, PhaseLightsPhaserWhileHeldAndGivesBackItsState)
{
    for (const auto phaserOn : { false, true })
    {
        SCOPED_TRACE (phaserOn);
        test::DeckBlocks blocks;
        const auto panel = blocks.makePanel ("DECK 1");
        PhaserCalls seen (*panel);
        if (phaserOn)
            click (panel->phaserButton);
        // Drops the "phaser on" that the setup click reported.
        seen.calls.clear();

        panel->setPhase (true);
        EXPECT_TRUE (panel->phaseButton.getToggleState());
        EXPECT_TRUE (panel->phaserButton.getToggleState());
        EXPECT_FALSE (ringDimmed (*panel->phaserKnob));
        // A second press while held (two mappings on one target) saves nothing.
        panel->setPhase (true);
        panel->setPhase (false);
        EXPECT_FALSE (panel->phaseButton.getToggleState());
        // Had the second press saved again, it would have stored the lit state, and with phaserOn
        // false PHASER would wrongly stay on here.
        EXPECT_EQ (panel->phaserButton.getToggleState(), phaserOn);
        EXPECT_EQ (ringDimmed (*panel->phaserKnob), ! phaserOn);
        // PHASER's own handler never ran: only PHASE reached the outside.
        EXPECT_EQ (seen.calls, (std::vector<std::string> { "phase held", "phase held", "phase released" }));

        // A release that finds PHASE not held changes nothing it shows.
        panel->setPhase (false);
        EXPECT_EQ (panel->phaserButton.getToggleState(), phaserOn);
    }
}

TEST_F (DeckFilterPanel, PhaserSwitchAndKnobReportAndMirrorOnlyShows)
{
    test::DeckBlocks blocks;
    const auto panel = blocks.makePanel ("DECK 2");
    PhaserCalls seen (*panel);
    click (panel->phaserButton);
    EXPECT_FALSE (ringDimmed (*panel->phaserKnob));
    moveKnob (*panel->phaserKnob, 5.0);
    moveKnob (*panel->phaserKnob, 1.3);
    EXPECT_EQ (seen.calls, (std::vector<std::string> { "phaser on" }));
    // 5.0 lies above the knob's top and arrives as 3.0; 1.3 is within the range and passes
    // unchanged.
    EXPECT_EQ (seen.rates, (std::vector<float> { 3.0f, 1.3f }));
    EXPECT_EQ (panel->phaserKnob->valueLabel.getText(), "1.3 Hz");

    seen.calls.clear();
    // setPhaserOn brings the panel in line with a change made elsewhere. It must not call
    // onPhaserToggled, which would send that change back out.
    panel->setPhaserOn (false);
    EXPECT_FALSE (panel->phaserButton.getToggleState());
    EXPECT_FLOAT_EQ (panel->phaserKnob->getAlpha(), 0.4f);
    panel->setPhaserOn (true);
    EXPECT_FLOAT_EQ (panel->phaserKnob->getAlpha(), 1.0f);
    EXPECT_TRUE (seen.calls.empty());
}
