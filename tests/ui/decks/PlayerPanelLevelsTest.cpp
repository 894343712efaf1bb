/*
 * Moves a deck panel's faders, knobs and buttons from code and checks both ends of the path: the
 * value that lands in the player or filter block and the text of the readout. Each test builds its
 * own blocks and panel, so it starts from the defaults. Changes go out synchronously, so the
 * checks follow at once. Callback reports are gathered in vectors and compared whole, so an extra
 * report fails too.
 */
#include "ui/decks/DeckPanelRig.h"

#include <vector>

namespace
{
using DeckLevels = test::DeckPanelTest;

// A slider set to the value it already holds tells no one, so each move must be a real change.
void move (juce::Slider& slider, double value) { slider.setValue (value, juce::sendNotificationSync); }
}   // namespace

TEST_F (DeckLevels, PitchVolumeAndTrimReachThePlayerWithTheirReadouts)
{
    test::DeckBlocks blocks;
    const auto panel = blocks.makePanel ("DECK 1");
    auto& player = blocks.player;

    // The fader is upside down: its top plays slower.
    struct Pitch
    {
        double fader;
        float percent;
        const char* text;
    };
    // The player gets the fader's value with its sign flipped. The readout drops the decimal at
    // 12.3 but keeps it at 2.5.
    for (const auto c : { Pitch { 18.0, -18.0f, "-18%" }, Pitch { -18.0, 18.0f, "+18%" }, Pitch { 12.3, -12.3f, "-12%" },
                          Pitch { -2.5, 2.5f, "+2.5%" }, Pitch { 0.0, 0.0f, "0%" } })
    {
        SCOPED_TRACE (c.text);
        move (panel->pitchSlider, c.fader);
        EXPECT_NEAR (player.pitchPercent.load(), c.percent, 1.0e-4f);
        EXPECT_EQ (panel->pitchValueLabel.getText(), c.text);
    }

    struct Volume
    {
        double value;
        const char* text;
    };
    // The player keeps the linear value; only the text is in decibels, 20 * log10 (value): 0.5
    // gives -6.02, shown as -6.0. Zero has no logarithm, hence -inf.
    for (const auto c : { Volume { 0.0, "-inf dB" }, Volume { 0.001, "-60.0 dB" }, Volume { 0.5, "-6.0 dB" },
                          Volume { 1.0, " 0.0 dB" } })
    {
        SCOPED_TRACE (c.text);
        move (panel->volumeSlider, c.value);
        EXPECT_NEAR (player.volume.load(), c.value, 1.0e-6);
        EXPECT_EQ (panel->volumeValueLabel.getText(), c.text);
    }

    struct Trim
    {
        double dB;
        float gain;
        const char* text;
    };
    // Here the knob is in decibels and the player gets the factor 10^(dB / 20): 6 dB gives 1.9953.
    for (const auto c : { Trim { 6.0, 1.9953f, "+6.0 dB" }, Trim { -12.0, 0.2512f, "-12.0 dB" }, Trim { 0.0, 1.0f, "0.0 dB" } })
    {
        SCOPED_TRACE (c.text);
        move (panel->trimKnob->getSlider(), c.dB);
        EXPECT_NEAR (player.trimGain.load(), c.gain, 1.0e-3f);
        EXPECT_EQ (panel->trimValueLabel.getText(), c.text);
    }
}

TEST_F (DeckLevels, NudgesStepHalfAPercentAndStopAtTheFadersEnds)
{
    test::DeckBlocks blocks;
    const auto panel = blocks.makePanel ("DECK 2");
    for (int i = 0; i < 5; ++i)
        panel->nudgeUpButton.onClick();
    EXPECT_NEAR (blocks.player.pitchPercent.load(), 2.5f, 1.0e-4f);
    EXPECT_EQ (panel->pitchValueLabel.getText(), "+2.5%");

    // Five steps of 0.5 made 2.5%; 80 more would reach 42.5% without the stop at 18%.
    for (int i = 0; i < 80; ++i)
        panel->nudgeUpButton.onClick();
    EXPECT_NEAR (blocks.player.pitchPercent.load(), 18.0f, 1.0e-4f);
    for (int i = 0; i < 80; ++i)
        panel->nudgeDownButton.onClick();
    EXPECT_NEAR (blocks.player.pitchPercent.load(), -18.0f, 1.0e-4f);
    EXPECT_EQ (panel->pitchValueLabel.getText(), "-18%");
}

TEST_F (DeckLevels, VolumeReportsTheRadioLevelOnlyInRadioMode)
{
    test::DeckBlocks blocks;
    const auto panel = blocks.makePanel ("DECK 1");
    std::vector<float> radioLevels;
    panel->onRadioVolumeChanged = [&] (float v) { radioLevels.push_back (v); };
    // The callback is set but radio mode is off, so only the player may hear of this move.
    move (panel->volumeSlider, 0.7);
    EXPECT_TRUE (radioLevels.empty());
    panel->setRadioMode (true, "Station", {}, {});
    move (panel->volumeSlider, 0.4);
    EXPECT_EQ (radioLevels, (std::vector<float> { 0.4f }));
    EXPECT_NEAR (blocks.player.volume.load(), 0.4f, 1.0e-6f);
}

TEST_F (DeckLevels, PadSectionReportsItsLevelsAndDelayOffKeepsTheKnobShown)
{
    test::DeckBlocks blocks;
    const auto panel = blocks.makePanel ("DECK 1");
    std::vector<float> volumes, sends;
    std::vector<bool> toggles;
    panel->onSampleVolumeChanged = [&] (float v) { volumes.push_back (v); };
    panel->onSampleDelaySendChanged = [&] (float v) { sends.push_back (v); };
    panel->onSampleDelaySendToggled = [&] (bool on) { toggles.push_back (on); };

    EXPECT_TRUE (panel->padDelayButton.getToggleState());
    EXPECT_EQ (panel->padVolumeKnob->valueLabel.getText(), "80%");
    move (panel->padVolumeKnob->getSlider(), 0.25);
    move (panel->padDelayKnob->getSlider(), 0.3);
    EXPECT_EQ (volumes, (std::vector<float> { 0.25f }));
    EXPECT_EQ (sends, (std::vector<float> { 0.3f }));
    EXPECT_EQ (panel->padVolumeKnob->valueLabel.getText(), "25%");

    panel->padDelayButton.setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (toggles, (std::vector<bool> { false }));
    // Switching the delay off disables the knob but keeps its 30%, ready for switching on again.
    EXPECT_FALSE (panel->padDelayKnob->isEnabled());
    EXPECT_EQ (panel->padDelayKnob->valueLabel.getText(), "30%");
    panel->padDelayButton.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (toggles, (std::vector<bool> { false, true }));
    EXPECT_TRUE (panel->padDelayKnob->isEnabled());
}

// A readout typed with something that is no number leaves the sound and the
// readout as they were.
TEST_F (DeckLevels, ReadoutsTypedWithNoNumberChangeNothing)
{
    test::DeckBlocks blocks;
    const auto panel = blocks.makePanel ("DECK 1");
    panel->trimKnob->getSlider().setValue (3.0, juce::sendNotificationSync);
    panel->qKnob->getSlider().setValue (2.0, juce::sendNotificationSync);
    // 1e999 is too large for a double and can be read as infinity, so checking for NaN alone is
    // not enough.
    for (const auto* typed : { "nan", "1e999", "-1e999" })
        for (auto* knob : { panel->trimKnob.get(), panel->qKnob.get(), panel->filterKnob.get() })
        {
            SCOPED_TRACE (typed);
            knob->valueLabel.showEditor();
            auto* editor = knob->valueLabel.getCurrentTextEditor();
            ASSERT_NE (editor, nullptr);
            editor->setText (typed, false);
            // False keeps the typed text, so the label takes it as confirmed; true would discard
            // it and test nothing.
            knob->valueLabel.hideEditor (false);
            EXPECT_FALSE (knob->valueLabel.getText().containsIgnoreCase ("nan"));
            EXPECT_FALSE (knob->valueLabel.getText().containsIgnoreCase ("inf"));
        }
    // 3 dB is 10^(3 / 20) = 1.4125: the trim set before the typing still stands.
    EXPECT_NEAR (blocks.player.trimGain.load(), 1.4125f, 1.0e-3f);
    EXPECT_EQ (panel->trimValueLabel.getText(), "+3.0 dB");
    EXPECT_FLOAT_EQ (blocks.filter.resonance, 2.0f);
    // The filter knob was never moved, so a bad readout must not switch the filter on.
    EXPECT_FALSE (blocks.filter.enabled.load());
}
