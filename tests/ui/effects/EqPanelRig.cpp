/*
 * Builds an equaliser, its controls and a panel for each test, and measures the very equaliser
 * that the panel drives. Construction runs from the engine outwards and teardown runs back the
 * same way, because each object is built on the one before it. The audio checks render offline
 * through eq, so a test can set a control and then judge the sound itself.
 */
#include "ui/effects/EqPanelRig.h"

#include "support/Measure.h"
#include "support/MessageLoop.h"
#include "support/OfflineRender.h"
#include "support/Signals.h"

#include <cmath>

void EqPanelTest::SetUp()
{
    LookTest::SetUp();
    eq = std::make_unique<ParametricEqualiser>();
    eq->prepare (test::spec());
    controls = std::make_unique<EqControls> (*eq, crossoverControls);
    panel = std::make_unique<EQPanel> (*controls);
    auto scripted = std::make_unique<ScriptedPresetDialogs>();
    // Taken before the move: the panel owns the dialogs from here on, and this plain pointer is
    // good only as long as that object lives.
    dialogs = scripted.get();
    panel->presetDialogs = std::move (scripted);
}

void EqPanelTest::TearDown()
{
    panel.reset();
    controls.reset();
    eq.reset();
    LookTest::TearDown();
}

float EqPanelTest::gainAtDb (double hz)
{
    const int frames = 48000;
    const auto input = test::sine (hz, 0.25f, frames);
    const auto output = test::renderInPlace (input, test::defaultBlock, [this] (juce::dsp::AudioBlock<float>& block) {
        eq->process (block);
    });
    const int settle = frames / 2;
    // Both levels come from the same stretch of the signal, so the input's own level drops out and
    // the difference in dB is the gain.
    return test::toneDb (output, hz, test::defaultRate, 0, settle) - test::toneDb (input, hz, test::defaultRate, 0, settle);
}

void EqPanelTest::renderBlock()
{
    auto silence = test::constant (0.0f, test::defaultBlock);
    juce::dsp::AudioBlock<float> block (silence);
    eq->process (block);
}

void EqPanelTest::expectEngineSane()
{
    for (int n = 0; n < EQPanel::numBands; ++n)
    {
        SCOPED_TRACE (n);
        const auto& band = eq->bands[(size_t) n];
        const auto& info = EQPanel::bandTable[(size_t) n];
        // A NaN fails both comparisons, so the range check also catches values that are not
        // numbers.
        EXPECT_TRUE (band.gainDb >= EQPanel::minGainDb && band.gainDb <= EQPanel::maxGainDb) << band.gainDb;
        EXPECT_TRUE (band.frequencyHz >= info.minHz && band.frequencyHz <= info.maxHz) << band.frequencyHz;
        EXPECT_TRUE (band.q >= EQPanel::minQ && band.q <= EQPanel::maxQ) << band.q;
    }
    for (const auto gain : eq->graphicGainsDb)
        EXPECT_TRUE (gain >= EQPanel::minGainDb && gain <= EQPanel::maxGainDb) << gain;
    const auto noise = test::renderInPlace (test::whiteNoise (0.5f, 48000), test::defaultBlock,
                                            [this] (juce::dsp::AudioBlock<float>& block) { eq->process (block); });
    EXPECT_TRUE (test::allFinite (noise));
}

void EqPanelTest::typeInto (juce::Label& label, const juce::String& text)
{
    label.showEditor();
    auto* editor = label.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    editor->setText (text, false);
    // Passing false commits the typed text as a finished edit; true would throw it away.
    label.hideEditor (false);
}

void EqPanelTest::clickAndWait (juce::Button& button)
{
    // triggerClick only posts a message, so the button's action has not run until the message loop
    // has been turned.
    button.triggerClick();
    ASSERT_TRUE (test::runPostedMessages());
}
