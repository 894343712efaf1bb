// The equaliser panel's controls as a performer plays them, checked in the
// engine's fields and in the sound it makes.

#include "ui/effects/EqPanelRig.h"

#include "controls/EqFactoryPresets.h"

#include <functional>

namespace
{
using Panel = EQPanel;
using Eq = ParametricEqualiser;

// The synchronous notification runs the panel's callbacks before this returns, so engine fields
// can be checked on the next line. Moving to the value already held notifies nobody.
void move (juce::Slider& slider, double value)
{
    slider.setValue (value, juce::sendNotificationSync);
}

// Flips the toggle state without a mouse or the message loop; the button's listeners have run by
// the time it returns.
void click (juce::Button& button)
{
    button.setToggleState (! button.getToggleState(), juce::sendNotificationSync);
}
}   // namespace

TEST_F (EqPanelTest, EveryControlWritesItsEngineField)
{
    struct Case
    {
        const char* what;
        std::function<void (Panel&)> act;
        std::function<void (const Eq&, const Panel&)> check;
    };
    const Case cases[] = {
        { "gain knob", [] (Panel& p) { move (p.strips[3].gainKnob, 4.5); },
          [] (const Eq& e, const Panel& p) {
              EXPECT_FLOAT_EQ (e.bands[3].gainDb, 4.5f);
              // The flag tells whether the band takes part in the sound: set for a switched-on
              // band with a gain other than zero, clear otherwise.
              EXPECT_TRUE (e.parametricActive[3].load());
              EXPECT_EQ (p.strips[3].gainValueLabel.getText(), "+4.5 dB");
          } },
        { "gain knob to exactly 0", [] (Panel& p) { move (p.strips[1].gainKnob, 2.0); move (p.strips[1].gainKnob, 0.0); },
          [] (const Eq& e, const Panel& p) {
              // The action goes to 2.0 first because a fresh knob already stands at 0, and setting
              // 0 again would trigger nothing. This way the active flag is seen to go off after
              // having been on.
              EXPECT_FLOAT_EQ (e.bands[1].gainDb, 0.0f);
              EXPECT_FALSE (e.parametricActive[1].load());
              // Zero on a parametric gain has no sign, unlike the graphic label's "+0.0" further
              // down.
              EXPECT_EQ (p.strips[1].gainValueLabel.getText(), "0.0 dB");
          } },
        { "frequency knob", [] (Panel& p) { move (p.strips[5].freqKnob, 3000.0); },
          [] (const Eq& e, const Panel& p) {
              EXPECT_FLOAT_EQ (e.bands[5].frequencyHz, 3000.0f);
              // From 1000 Hz up the readout changes to kHz with one decimal; below that it shows
              // whole Hz, as in "150 Hz".
              EXPECT_EQ (p.strips[5].freqValueLabel.getText(), "3.0 kHz");
          } },
        { "Q knob", [] (Panel& p) { move (p.strips[2].qKnob, 2.5); },
          [] (const Eq& e, const Panel& p) {
              EXPECT_FLOAT_EQ (e.bands[2].q, 2.5f);
              EXPECT_EQ (p.strips[2].qValueLabel.getText(), "2.50");
          } },
        { "band switch off", [] (Panel& p) { move (p.strips[4].gainKnob, 3.0); click (p.strips[4].enableButton); },
          [] (const Eq& e, const Panel&) {
              EXPECT_FALSE (e.bands[4].enabled);
              EXPECT_FALSE (e.parametricActive[4].load());
              // Switching the band off clears only its active flag. The 3 dB stay stored, so they
              // are there when the band is switched on again.
              EXPECT_FLOAT_EQ (e.bands[4].gainDb, 3.0f);
          } },
        { "graphic slider", [] (Panel& p) { move (p.graphicSliders[17], -6.0); },
          [] (const Eq& e, const Panel& p) {
              EXPECT_FLOAT_EQ (e.graphicGainsDb[17], -6.0f);
              EXPECT_TRUE (e.graphicActive[17].load());
              EXPECT_EQ (p.graphicLabels[17].getText(), "-6.0");
          } },
        { "graphic slider back to 0", [] (Panel& p) { move (p.graphicSliders[2], 1.0); move (p.graphicSliders[2], 0.0); },
          [] (const Eq& e, const Panel& p) {
              EXPECT_FALSE (e.graphicActive[2].load());
              // Unlike the parametric gain label, the graphic one puts a plus sign in front of
              // zero.
              EXPECT_EQ (p.graphicLabels[2].getText(), "+0.0");
          } },
        { "power off", [] (Panel& p) { click (p.powerButton); },
          [] (const Eq& e, const Panel& p) {
              // Power off is a flag in the engine, and the whole panel dims to 0.4 to show it.
              EXPECT_FALSE (e.enabled.load());
              EXPECT_FLOAT_EQ (p.getAlpha(), 0.4f);
          } },
        { "power off and on", [] (Panel& p) { click (p.powerButton); click (p.powerButton); },
          [] (const Eq& e, const Panel& p) {
              EXPECT_TRUE (e.enabled.load());
              EXPECT_FLOAT_EQ (p.getAlpha(), 1.0f);
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Every case starts from a fresh rig, so a value left by one control cannot satisfy the
        // check of the next.
        TearDown();
        SetUp();
        c.act (*panel);
        c.check (*eq, *panel);
    }
}

TEST_F (EqPanelTest, TypedValuesAreReadAsNumbersClampedAndNeverNaN)
{
    struct Case
    {
        // Index of the strip, or of the graphic slider when the label is "graphic", which is why
        // it can be above 7.
        int band;
        const char* label;   // "gain", "freq", "q" or "graphic"
        const char* typed;
        double expected;
        const char* shown;
    };
    // Text that is no number, and "nan", "inf" or the overflowing "1e999", counts as 0 and is then
    // clamped to the control's range: 0.0 dB for a gain, 4500 Hz for band 7's frequency, 0.1 for a
    // Q. Infinity does not become the maximum. Finite numbers beyond the range stop at its ends,
    // as -40 does at -12 dB.
    const Case cases[] = {
        { 0, "gain", "abc", 0.0, "0.0 dB" },
        { 0, "gain", "7.5", 7.5, "+7.5 dB" },
        { 0, "gain", "-40", -12.0, "-12.0 dB" },
        { 0, "gain", "inf", 0.0, "0.0 dB" },
        { 0, "gain", "1e999", 0.0, "0.0 dB" },
        { 7, "freq", "30000", 20000.0, "20.0 kHz" },
        { 7, "freq", "abc", 4500.0, "4.5 kHz" },
        { 2, "freq", "150", 150.0, "150 Hz" },
        { 3, "q", "nan", 0.1, "0.10" },
        { 3, "q", "0", 0.1, "0.10" },
        { 3, "q", "3", 3.0, "3.00" },
        { 11, "graphic", "nan", 0.0, "+0.0" },
        { 11, "graphic", "-3", -3.0, "-3.0" },
        { 11, "graphic", "99", 12.0, "+12.0" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.label) + " " + c.typed);
        TearDown();
        SetUp();
        const juce::String which (c.label);
        // The strip reference is bound even in the graphic cases, where it goes unused. Band 11
        // would index past the eight strips, so it is held to 7.
        auto& strip = panel->strips[(size_t) juce::jmin (c.band, 7)];
        // Every branch is an lvalue of the same type, so this binds to the control on the panel
        // itself; sliders cannot be copied.
        auto& slider = which == "gain"   ? strip.gainKnob
                       : which == "freq" ? strip.freqKnob
                       : which == "q"    ? strip.qKnob
                                         : panel->graphicSliders[(size_t) c.band];
        auto& label = which == "gain"   ? strip.gainValueLabel
                      : which == "freq" ? strip.freqValueLabel
                      : which == "q"    ? strip.qValueLabel
                                        : panel->graphicLabels[(size_t) c.band];
        // For band 7 the starting point is 20000 * 0.9 = 18000 Hz, which is none of the expected
        // frequencies. Likewise 1.0 is not expected in any gain, Q or graphic case, so a typed
        // text that was ignored would show.
        move (slider, which == "freq" ? slider.getMaximum() * 0.9 : 1.0);   // a value the typing must replace
        typeInto (label, c.typed);

        EXPECT_NEAR (slider.getValue(), c.expected, 1e-6);
        EXPECT_EQ (label.getText(), c.shown);
        const auto engineValue = which == "gain"   ? eq->bands[(size_t) c.band].gainDb
                                 : which == "freq" ? eq->bands[(size_t) c.band].frequencyHz
                                 : which == "q"    ? eq->bands[(size_t) c.band].q
                                                   : eq->graphicGainsDb[(size_t) c.band];
        // The engine holds floats and the slider doubles, hence the wider tolerance here.
        EXPECT_NEAR (engineValue, c.expected, 1e-4);
    }
}

TEST_F (EqPanelTest, TypingTheValueAlreadyHeldStillShowsItFormatted)
{
    auto& strip = panel->strips[4];
    move (strip.freqKnob, 1000.0);
    // The number typed equals the slider's value, so no change notification follows to rewrite the
    // label. The panel has to format the text itself, or the raw "1000" would stay.
    typeInto (strip.freqValueLabel, "1000");
    EXPECT_EQ (strip.freqValueLabel.getText(), "1.0 kHz");
}

TEST_F (EqPanelTest, BandBoostIsHeardAtItsFrequencyAndNotAnOctaveAway)
{
    move (panel->strips[4].freqKnob, 1000.0);
    // A high Q keeps the bell narrow, so that 9 dB at 1 kHz has mostly gone by 500 Hz and 2 kHz.
    move (panel->strips[4].qKnob, 4.0);
    move (panel->strips[4].gainKnob, 9.0);
    EXPECT_NEAR (gainAtDb (1000.0), 9.0f, 0.3f);
    EXPECT_LT (std::abs (gainAtDb (2000.0)), 1.0f);
    EXPECT_LT (std::abs (gainAtDb (500.0)), 1.0f);

    // The parametric boost is taken away first, so the measurements that follow hear the graphic
    // band alone.
    move (panel->strips[4].gainKnob, 0.0);
    // The graphic face is never selected here, yet the slider is heard: the graphic gains sound
    // whichever face the panel shows.
    move (panel->graphicSliders[23], -8.0);   // 4 kHz
    EXPECT_NEAR (gainAtDb (4000.0), -8.0f, 0.3f);
    EXPECT_LT (std::abs (gainAtDb (8000.0)), 1.0f);
    EXPECT_NEAR (gainAtDb (1000.0), 0.0f, 0.2f);

    click (panel->powerButton);
    // The slider is still at -8 dB; a flat result shows that the power switch bypasses the filter
    // and not just the display.
    EXPECT_NEAR (gainAtDb (4000.0), 0.0f, 0.05f);
}

// The engine starts from bands of its own (40 Hz, Q 0.9 on band 1, ...); a fresh
// panel shows the band table. A factory row must be heard as it is shown.
TEST_F (EqPanelTest, FreshPanelAndEngineAgreeSoAFactoryRowIsHeardAsShown)
{
    // Building the panel must have written the table into the engine. Without that, the first rows
    // below would be compared with the engine's own starting bands.
    for (int n = 0; n < EQPanel::numBands; ++n)
    {
        EXPECT_FLOAT_EQ (eq->bands[(size_t) n].frequencyHz, (float) EQPanel::bandTable[(size_t) n].defaultHz);
        EXPECT_FLOAT_EQ (eq->bands[(size_t) n].q, EQPanel::defaultQ);
        EXPECT_FLOAT_EQ (eq->bands[(size_t) n].gainDb, 0.0f);
        EXPECT_FALSE (eq->parametricActive[(size_t) n].load());
    }
    EXPECT_FALSE (eq->graphicMode);

    panel->applyFactoryPreset (false, 1);   // "Soundsystem Master"
    const auto& row = EqFactoryPresets::parametricRows[1];
    for (int n = 0; n < EQPanel::numBands; ++n)
    {
        SCOPED_TRACE (n);
        EXPECT_FLOAT_EQ (eq->bands[(size_t) n].frequencyHz, row.bands[(size_t) n].frequencyHz);
        EXPECT_FLOAT_EQ (eq->bands[(size_t) n].q, row.bands[(size_t) n].q);
        EXPECT_FLOAT_EQ (eq->bands[(size_t) n].gainDb, row.bands[(size_t) n].gainDb);
    }
    // The 3 dB shelf sits at 32 Hz as shown: at 20 Hz it is (nearly) all there.
    EXPECT_GT (gainAtDb (20.0), 2.5f);
}

TEST_F (EqPanelTest, RefreshShowsTheEngineWithoutWritingItOrCallingOut)
{
    // One counter serves both the expand callback and the listener, so a single check for 0 covers
    // every way of calling out.
    int callbacks = 0;
    panel->onExpandToggled = [&] { ++callbacks; };
    // Holds a reference to the counter above, which is declared earlier and therefore outlives it.
    struct Told final : EqControls::Listener
    {
        explicit Told (int& c) : count (c) {}
        void equaliserChanged (const EqControls&, EqControls::Change) override { ++count; }
        int& count;
    } told { callbacks };
    controls->addListener (&told);
    panel->setSize (1424, 220);
    // Set after the size, so the graphic face is not yet laid out; the slider widths at the end
    // show that the sync did it.
    panel->expanded = true;

    // These go straight to the engine and past the controls, so the panel knows nothing of them
    // until it syncs.
    eq->setBandGain (2, 5.5f);
    eq->setBandFrequency (6, 8000.0f);
    eq->setBandQ (6, 3.0f);
    eq->setBandEnabled (0, false);
    eq->setGraphicGain (30, -4.0f);
    eq->graphicMode = true;
    renderBlock();   // takes up the staged sets: a write from here on would stage one again
    eq->enabled.store (false);
    // Copies taken after the last engine change, to be compared with the fields once the panel has
    // synced.
    const auto bandsBefore = eq->bands;
    const auto graphicBefore = eq->graphicGainsDb;

    panel->syncFromEngine();

    EXPECT_EQ (callbacks, 0);
    // Writing back the same value would escape the field comparisons below, but it would stage
    // coefficients and leave one of these flags set.
    for (const auto& pending : eq->coefficientsPending)
        EXPECT_FALSE (pending.load());
    for (int n = 0; n < EQPanel::numBands; ++n)
    {
        EXPECT_EQ (eq->bands[(size_t) n].gainDb, bandsBefore[(size_t) n].gainDb);
        EXPECT_EQ (eq->bands[(size_t) n].enabled, bandsBefore[(size_t) n].enabled);
    }
    EXPECT_EQ (eq->graphicGainsDb, graphicBefore);
    EXPECT_FALSE (eq->enabled.load());

    EXPECT_DOUBLE_EQ (panel->strips[2].gainKnob.getValue(), 5.5);
    EXPECT_EQ (panel->strips[2].gainValueLabel.getText(), "+5.5 dB");
    EXPECT_EQ (panel->strips[6].freqValueLabel.getText(), "8.0 kHz");
    EXPECT_DOUBLE_EQ (panel->strips[6].qKnob.getValue(), 3.0);
    EXPECT_FALSE (panel->strips[0].enableButton.getToggleState());
    EXPECT_EQ (panel->graphicLabels[30].getText(), "-4.0");
    EXPECT_FALSE (panel->powerButton.getToggleState());
    EXPECT_FLOAT_EQ (panel->getAlpha(), 0.4f);
    EXPECT_TRUE (panel->graphicMode);
    EXPECT_TRUE (panel->modeSwitch.isGraphic);
    EXPECT_TRUE (panel->graphicButton.getToggleState());
    EXPECT_GT (panel->graphicSliders[0].getWidth(), 0);   // laid out for the new face at once
    EXPECT_EQ (panel->strips[0].gainKnob.getWidth(), 0);
    // The listener is a local of this body while the controls belong to the fixture, so it has to
    // be removed before it goes out of scope.
    controls->removeListener (&told);
}

TEST_F (EqPanelTest, RefreshNeverPutsANonFiniteValueIntoAControl)
{
    // Assigned to the fields directly, since the point is what the panel makes of such a value
    // once the engine holds it.
    eq->bands[3].gainDb = std::numeric_limits<float>::quiet_NaN();
    eq->graphicGainsDb[4] = std::numeric_limits<float>::infinity();
    panel->syncFromEngine();
    EXPECT_TRUE (std::isfinite (panel->strips[3].gainKnob.getValue()));
    EXPECT_TRUE (std::isfinite (panel->graphicSliders[4].getValue()));
}

// A trim sets its crossover band's gain through the controls and touches no
// band of the equaliser; a trim the controls set shows on its knob.
TEST_F (EqPanelTest, TrimKnobsSetTheCrossoverGainsAndNothingElse)
{
    const auto bandsBefore = eq->bands;
    // Each pair gets its own value, -1.5 for pair 0, -3.0 for pair 1 and so on to -6.0 for pair 3,
    // so a knob wired to the wrong crossover band cannot pass.
    for (int pair = 0; pair < EQPanel::numPairs; ++pair)
        move (panel->trimKnobs[(size_t) pair]->getSlider(), -1.5 * (pair + 1));
    for (int pair = 0; pair < EQPanel::numPairs; ++pair)
    {
        EXPECT_FLOAT_EQ (controls->trim (pair), -1.5f * (float) (pair + 1));
        EXPECT_FLOAT_EQ (crossover.bandGainDb[(size_t) pair].load(), -1.5f * (float) (pair + 1));
    }
    EXPECT_EQ (panel->trimKnobs[0]->valueLabel.getText(), "-1.5 dB");
    move (panel->trimKnobs[1]->getSlider(), 0.0);
    EXPECT_EQ (panel->trimKnobs[1]->valueLabel.getText(), "+0.0 dB");
    // The knob and the slider inside it carry the same ID, ending in the pair's index, so either
    // one can be identified by it.
    EXPECT_EQ (panel->trimKnobs[2]->getComponentID(), "xover_trim_2");
    EXPECT_EQ (panel->trimKnobs[2]->getSlider().getComponentID(), "xover_trim_2");
    for (int n = 0; n < EQPanel::numBands; ++n)
        EXPECT_EQ (eq->bands[(size_t) n].gainDb, bandsBefore[(size_t) n].gainDb);

    // The opposite direction: a trim set through the controls must move the knob and rewrite its
    // label without a sync.
    controls->setTrim (3, 2.0f);
    EXPECT_DOUBLE_EQ (panel->trimKnobs[3]->getSlider().getValue(), 2.0);
    EXPECT_EQ (panel->trimKnobs[3]->valueLabel.getText(), "+2.0 dB");
}

TEST_F (EqPanelTest, LearnSuffixesFindTheirControls)
{
    EXPECT_EQ (panel->findControlForParam ("enable"), &panel->powerButton);
    EXPECT_EQ (panel->findControlForParam ("gain_0"), &panel->strips[0].gainKnob);
    EXPECT_EQ (panel->findControlForParam ("freq_7"), &panel->strips[7].freqKnob);
    EXPECT_EQ (panel->findControlForParam ("q_3"), &panel->strips[3].qKnob);
    EXPECT_EQ (panel->findControlForParam ("ben_5"), &panel->strips[5].enableButton);
    EXPECT_EQ (panel->findControlForParam ("geq_30"), &panel->graphicSliders[30]);
    // The names fail for different reasons: an index one past the end (gain_8, geq_31), no number,
    // a minus sign, trailing characters after the digits, a name not looked up here, and empty
    // text. Each must give null and not the nearest control.
    for (const auto* none : { "gain_8", "geq_31", "gain_", "gain_-1", "gain_1x", "q_07x", "trim_0", "", "geq_300" })
        EXPECT_EQ (panel->findControlForParam (none), nullptr) << none;
}

// What a controller sets through the controls shows on the panel at once:
// each band's knob within its own span, the graphic faders, a band's switch
// and the EQ switch.
TEST_F (EqPanelTest, ValuesTheControlsSetShowOnTheirControlsWithinTheirTravel)
{
    struct Row
    {
        std::function<void()> set;
        // The lambdas spell out the return type because a plain return would yield a Slider by
        // value, which cannot be copied.
        std::function<juce::Slider&()> control;
        double shown;
    };
    // The same 632.456 Hz is above band 3's span and inside band 4's: the first knob stops at its
    // maximum and the second shows the value itself. 20 Hz is below band 3's span, so its knob
    // stops at the minimum.
    const Row rows[] = {
        { [this] { controls->setBandFrequency (3, 632.456f); }, [this]() -> juce::Slider& { return panel->strips[3].freqKnob; },
          EQPanel::bandTable[3].maxHz },
        { [this] { controls->setBandFrequency (3, 20.0f); }, [this]() -> juce::Slider& { return panel->strips[3].freqKnob; },
          EQPanel::bandTable[3].minHz },
        { [this] { controls->setBandFrequency (4, 632.456f); }, [this]() -> juce::Slider& { return panel->strips[4].freqKnob; }, 632.456 },
        { [this] { controls->setBandGain (7, -6.0f); }, [this]() -> juce::Slider& { return panel->strips[7].gainKnob; }, -6.0 },
        { [this] { controls->setBandQ (5, 10.0f); }, [this]() -> juce::Slider& { return panel->strips[5].qKnob; }, 10.0 },
        { [this] { controls->setGraphicGain (0, 6.0f); }, [this]() -> juce::Slider& { return panel->graphicSliders[0]; }, 6.0 },
        { [this] { controls->setGraphicGain (30, -12.0f); }, [this]() -> juce::Slider& { return panel->graphicSliders[30]; }, -12.0 },
    };
    // All rows run on one panel without a new rig. Rows 0 and 1 use the same knob, which has to
    // travel from one end of its span to the other.
    for (size_t i = 0; i < std::size (rows); ++i)
    {
        rows[i].set();
        EXPECT_NEAR (rows[i].control().getValue(), rows[i].shown, 1.0e-3) << "row " << i;
    }
    controls->setBandEnabled (2, false);
    EXPECT_FALSE (panel->strips[2].enableButton.getToggleState());
    controls->setEnabled (false);
    EXPECT_FALSE (panel->powerButton.getToggleState());
}
