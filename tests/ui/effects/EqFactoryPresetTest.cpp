// Factory rows, the arrows and INIT, as the performer steps through them.

#include "ui/effects/EqPanelRig.h"

#include "controls/EqFactoryPresets.h"

#include <functional>

namespace
{
// Checks one applied row in three places: the knobs, the engine's fields and the mode flags. The
// knobs are compared as doubles, so one that rounded a row's value to a coarser step would fail
// even where the engine is right.
void expectParametricRow (const EQPanel& panel, const ParametricEqualiser& eq, int index)
{
    const auto& row = EqFactoryPresets::parametricRows[(size_t) index];
    for (int n = 0; n < EQPanel::numBands; ++n)
    {
        SCOPED_TRACE (n);
        const auto& values = row.bands[(size_t) n];
        const auto& s = panel.strips[(size_t) n];
        EXPECT_DOUBLE_EQ (s.gainKnob.getValue(), values.gainDb);
        EXPECT_DOUBLE_EQ (s.freqKnob.getValue(), values.frequencyHz);
        EXPECT_DOUBLE_EQ (s.qKnob.getValue(), values.q);
        EXPECT_TRUE (s.enableButton.getToggleState());
        EXPECT_FLOAT_EQ (eq.bands[(size_t) n].gainDb, values.gainDb);
        EXPECT_FLOAT_EQ (eq.bands[(size_t) n].frequencyHz, values.frequencyHz);
        EXPECT_FLOAT_EQ (eq.bands[(size_t) n].q, values.q);
        EXPECT_TRUE (eq.bands[(size_t) n].enabled);
    }
    // The mode is held by the panel, the engine and the drawn switch; all three have to agree
    // after a row is applied.
    EXPECT_FALSE (panel.graphicMode);
    EXPECT_FALSE (eq.graphicMode);
    EXPECT_FALSE (panel.modeSwitch.isGraphic);
}

// The graphic counterpart of the check above. Besides the three mode flags it looks at the two
// mode buttons, whose toggle states must be opposite.
void expectGraphicRow (const EQPanel& panel, const ParametricEqualiser& eq, int index)
{
    const auto& row = EqFactoryPresets::graphicRows[(size_t) index];
    for (int k = 0; k < EQPanel::numGraphicBands; ++k)
    {
        EXPECT_DOUBLE_EQ (panel.graphicSliders[(size_t) k].getValue(), row.gainsDb[(size_t) k]) << k;
        EXPECT_FLOAT_EQ (eq.graphicGainsDb[(size_t) k], row.gainsDb[(size_t) k]) << k;
    }
    EXPECT_TRUE (panel.graphicMode);
    EXPECT_TRUE (eq.graphicMode);
    EXPECT_TRUE (panel.modeSwitch.isGraphic);
    EXPECT_TRUE (panel.graphicButton.getToggleState());
    EXPECT_FALSE (panel.parametricButton.getToggleState());
}
}   // namespace

TEST_F (EqPanelTest, ArrowsAndRowsFollowTheTablesOfTheCurrentMode)
{
    struct Case
    {
        const char* what;
        std::function<void (EQPanel&)> act;
        bool graphic;
        int row;
        // Text on the preset button. "Flat / Reference" has 16 characters and is shown whole,
        // while "Soundsystem Master" has 18 and becomes its first 14 characters and "..", which is
        // 16 again.
        const char* shown;
    };
    // Steps wrap within the table of the current mode: from row 0, back one gives 13 of 14
    // parametric rows or 15 of 16 graphic ones. Both tables share one index, so graphic row 12
    // followed by a switch to parametric and one step lands on parametric row 13. Menu ids are 800
    // plus the graphic row (803 is row 3) and 850 plus the parametric row (862 is row 12).
    const Case cases[] = {
        { "next from the start", [] (EQPanel& p) { clickAndWait (p.nextPresetButton); }, false, 1, "Soundsystem Ma.." },
        { "previous from the start", [] (EQPanel& p) { clickAndWait (p.prevPresetButton); }, false, 13, "Crystal Top" },
        { "previous from the start, graphic", [] (EQPanel& p) { p.selectMode (true); p.stepFactoryPreset (-1); },
          true, 15, "Late Night Mel.." },
        { "next from the start, graphic", [] (EQPanel& p) { p.selectMode (true); p.stepFactoryPreset (1); }, true, 1,
          "Soundsystem (D.." },
        { "graphic wraps at 16", [] (EQPanel& p) { p.applyFactoryPreset (true, 15); p.stepFactoryPreset (1); }, true, 0,
          "Flat / Reference" },
        { "parametric wraps at 14", [] (EQPanel& p) { p.applyFactoryPreset (false, 13); p.stepFactoryPreset (1); }, false,
          0, "Init / Flat" },
        { "index shared across the tables", [] (EQPanel& p) { p.applyFactoryPreset (true, 12); p.selectMode (false); p.stepFactoryPreset (1); },
          false, 13, "Crystal Top" },
        { "long name shortened", [] (EQPanel& p) { p.applyFactoryPreset (false, 4); }, false, 4, "Vocal / Toast .." },
        { "graphic row from parametric mode", [] (EQPanel& p) { p.applyFactoryPreset (true, 8); }, true, 8,
          "Telephone / Lo.." },
        { "menu picks a graphic row", [] (EQPanel& p) { p.handlePresetMenuResult (803); }, true, 3, "V-Shape / Dance" },
        { "menu picks a parametric row", [] (EQPanel& p) { p.handlePresetMenuResult (862); }, false, 12,
          "Murk Filter (D.." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case claims to begin from the start, so it needs a rig that no earlier case has
        // stepped.
        TearDown();
        SetUp();
        panel->setSize (1424, 220);
        // Set after the size, so this write lays nothing out by itself. The widths checked at the
        // end of the round depend on the action laying out its own face.
        panel->expanded = true;
        c.act (*panel);
        EXPECT_EQ (panel->controls.factoryRow(), c.row);
        EXPECT_EQ (panel->presetButton.getButtonText(), c.shown);
        if (c.graphic)
            expectGraphicRow (*panel, *eq, c.row);
        else
            expectParametricRow (*panel, *eq, c.row);
        // Laid out for the face in force.
        EXPECT_EQ (panel->graphicSliders[0].getWidth() > 0, c.graphic);
        // The controls of the face not in force have no width, so exactly one of these two checks
        // expects a placed control.
        EXPECT_EQ (panel->strips[0].gainKnob.getWidth() > 0, ! c.graphic);
    }
}

TEST_F (EqPanelTest, RowsOutsideTheTablesAndOtherMenuIdsDoNothing)
{
    panel->applyFactoryPreset (false, 2);
    // A copy, not a reference, so that it keeps the state left by row 2 while the calls below try
    // to change it.
    const auto bands = eq->bands;
    // 16 and 14 are the first indices past the graphic and the parametric table; -1 is below both.
    for (const auto& [graphic, index] : { std::pair (true, 16), std::pair (false, 14), std::pair (false, -1) })
        panel->applyFactoryPreset (graphic, index);
    // The graphic ids run from 800 to 815 and the parametric ones from 850 to 863, so 816, 849 and
    // 864 are the nearest neighbours outside. 0 is what a JUCE menu returns when it is dismissed.
    for (const auto id : { 0, -5, 4, 99, 816, 849, 864, 999, 1000, 1001, 600, 100 })
        panel->handlePresetMenuResult (id);
    EXPECT_EQ (panel->controls.factoryRow(), 2);
    EXPECT_EQ (panel->controls.presetName(), "Bass Tighten");
    for (int n = 0; n < EQPanel::numBands; ++n)
        EXPECT_EQ (eq->bands[(size_t) n].gainDb, bands[(size_t) n].gainDb);
    // An id that matches nothing must not open a file chooser or a question either.
    EXPECT_FALSE (dialogs->chooserOpen());
    EXPECT_FALSE (dialogs->questionOpen());
}

TEST_F (EqPanelTest, AParametricRowSwitchesEveryBandOn)
{
    for (const auto n : { 0, 3, 7 })
        panel->strips[(size_t) n].enableButton.setToggleState (false, juce::sendNotificationSync);
    // The knob now holds what the row will set, and a JUCE slider does not notify when it is given
    // the value it already has. Band 3 therefore shows whether the row reaches the engine and the
    // switch without help from the knob's callback.
    panel->strips[3].gainKnob.setValue (-1.0, juce::sendNotificationSync);   // the row's own value for band 3
    panel->applyFactoryPreset (false, 2);
    expectParametricRow (*panel, *eq, 2);
    // Enabled and active are different things: the row enables every band, but a band at 0 dB
    // stays inactive in the engine.
    for (int n = 0; n < EQPanel::numBands; ++n)
        EXPECT_EQ (eq->parametricActive[(size_t) n].load(), EqFactoryPresets::parametricRows[2].bands[(size_t) n].gainDb != 0.0f);
}

TEST_F (EqPanelTest, InitFlattensOnlyTheCurrentMode)
{
    struct Case
    {
        bool graphic;
    };
    for (const auto c : { Case { false }, Case { true } })
    {
        SCOPED_TRACE (c.graphic);
        TearDown();
        SetUp();
        // Both tables are applied first, so each mode has something to lose. The graphic row comes
        // last, which is why the shared index is 2 in both rounds.
        panel->applyFactoryPreset (false, 1);
        panel->applyFactoryPreset (true, 2);
        panel->selectMode (c.graphic);
        // One band and the power are switched off to see what INIT does to switches: the band
        // stays off in both modes, while the power comes back on in parametric mode only.
        panel->strips[5].enableButton.setToggleState (false, juce::sendNotificationSync);
        panel->powerButton.setToggleState (false, juce::sendNotificationSync);
        const auto bandsBefore = eq->bands;
        const auto graphicBefore = eq->graphicGainsDb;

        clickAndWait (panel->initButton);

        EXPECT_EQ (panel->presetButton.getButtonText(), "PRESET");
        // INIT clears the name on the button but leaves the row index where it was.
        EXPECT_EQ (panel->controls.factoryRow(), 2);
        EXPECT_FALSE (eq->bands[5].enabled);
        EXPECT_FALSE (panel->strips[5].enableButton.getToggleState());
        if (c.graphic)
        {
            for (int k = 0; k < EQPanel::numGraphicBands; ++k)
            {
                EXPECT_EQ (eq->graphicGainsDb[(size_t) k], 0.0f);
                // After INIT the label reads "0.0", without the plus sign that moving the slider
                // to zero gives.
                EXPECT_EQ (panel->graphicLabels[(size_t) k].getText(), "0.0");
            }
            for (int n = 0; n < EQPanel::numBands; ++n)
                EXPECT_EQ (eq->bands[(size_t) n].gainDb, bandsBefore[(size_t) n].gainDb);
            // In graphic mode INIT leaves the power as it found it, so the panel stays dimmed.
            EXPECT_FALSE (eq->enabled.load());
            EXPECT_FLOAT_EQ (panel->getAlpha(), 0.4f);
            continue;
        }
        for (int n = 0; n < EQPanel::numBands; ++n)
        {
            SCOPED_TRACE (n);
            EXPECT_EQ (eq->bands[(size_t) n].gainDb, 0.0f);
            EXPECT_FLOAT_EQ (eq->bands[(size_t) n].frequencyHz, (float) EQPanel::bandTable[(size_t) n].defaultHz);
            EXPECT_FLOAT_EQ (eq->bands[(size_t) n].q, EQPanel::defaultQ);
            // INIT writes "+0.0 dB" here, whereas turning the gain knob to zero shows "0.0 dB".
            // The two texts come out differently and both are checked.
            EXPECT_EQ (panel->strips[(size_t) n].gainValueLabel.getText(), "+0.0 dB");
        }
        // The whole set of graphic gains is compared, so flattening the parametric bands may not
        // disturb a single fader.
        EXPECT_EQ (eq->graphicGainsDb, graphicBefore);
        EXPECT_TRUE (eq->enabled.load());
        EXPECT_TRUE (panel->powerButton.getToggleState());
        EXPECT_FLOAT_EQ (panel->getAlpha(), 1.0f);
    }
}
