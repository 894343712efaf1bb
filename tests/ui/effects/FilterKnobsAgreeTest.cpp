// The deck filter and the reverb's output filter turn one knob law: the same
// position reads the same cutoff on both panels, and a stored cutoff places
// both knobs alike.
#include "ui/decks/DeckPanelRig.h"
#include "ui/effects/PanelGestures.h"
#include "ui/effects/ReverbPanelRig.h"

#include <string>

namespace
{
enum class Mode
{
    morph,
    lp,
    hp
};

// The reverb's filter mode as its controls follow an engine filter that is
// off (MORPH), a low-pass (LP) or a high-pass (HP).
void showMode (ReverbPanel& panel, Mode mode)
{
    panel.reverb.outputFilter.setHighPass (mode == Mode::hp);
    panel.reverb.outputFilter.setEnabled (mode != Mode::morph);
    panel.syncFromEngine();
}

// The deck's LP, HP or MORPH as its controls take them.
void chooseMode (DeckControls& controls, Mode mode) { controls.lockFilter (mode == Mode::hp, mode != Mode::morph); }

// The deck's readout marks a stepped knob with a star; the reverb's knob is always stepped.
juce::String withoutStar (const juce::String& text) { return text.upToLastOccurrenceOf (" *", false, false); }

using FilterKnobsAgree = ReverbPanelTest;
}   // namespace

TEST_F (FilterKnobsAgree, EveryDetentAndEndReadsTheSameCutoffOnDeckAndReverb)
{
    struct Case
    {
        Mode mode;
        double knob;
        const char* text;
    };
    const Case cases[] = {
        { Mode::lp, 1.0, "OPEN" },
        { Mode::lp, 0.75, "8.1k LP" },
        { Mode::lp, 0.5, "4.7k LP" },
        { Mode::lp, 0.25, "3.3k LP" },
        { Mode::lp, 0.0, "2.2k LP" },
        { Mode::lp, -0.25, "1.0k LP" },
        { Mode::lp, -0.5, "330 Hz LP" },
        { Mode::lp, -0.75, "120 Hz LP" },
        { Mode::lp, -1.0, "50 Hz LP" },
        { Mode::hp, -1.0, "OPEN" },
        { Mode::hp, -0.75, "50 Hz HP" },
        { Mode::hp, -0.5, "120 Hz HP" },
        { Mode::hp, -0.25, "330 Hz HP" },
        { Mode::hp, 0.0, "1.0k HP" },
        { Mode::hp, 0.25, "2.2k HP" },
        { Mode::hp, 0.5, "3.3k HP" },
        { Mode::hp, 0.75, "4.7k HP" },
        { Mode::hp, 1.0, "8.1k HP" },
        { Mode::morph, 0.0, "OPEN" },
        { Mode::morph, -0.029, "OPEN" },
        { Mode::morph, 0.0625, "OPEN" },
        { Mode::morph, -0.125, "8.1k LP" },
        { Mode::morph, 0.125, "50 Hz HP" },
        { Mode::morph, 0.1875, "120 Hz HP" },
        { Mode::morph, -1.0, "50 Hz LP" },
        { Mode::morph, 1.0, "8.1k HP" },
    };
    test::DeckBlocks blocks;
    const auto deck = blocks.makePanel ("DECK 1");
    blocks.controls->setStepped (true);
    test::clickAndWait (panel->stepButton);   // the reverb's STEP off: its knob takes positions between detents
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text + std::string (" at ") + std::to_string (c.knob));
        chooseMode (*blocks.controls, c.mode);
        // Between the detents, as the reverb's knob is: the law reads every position.
        deck->filterKnob->getSlider().setRange (-1.0, 1.0, 0.0);
        deck->filterKnob->getSlider().setValue (c.knob, juce::dontSendNotification);
        deck->filterKnob->updateValueLabel();
        showMode (*panel, c.mode);
        panel->filterKnob->getSlider().setValue (c.knob, juce::dontSendNotification);
        panel->filterKnob->updateValueLabel();

        EXPECT_EQ (withoutStar (deck->filterKnob->valueLabel.getText()), juce::String (c.text));
        EXPECT_EQ (panel->filterKnob->valueLabel.getText(), juce::String (c.text));
    }
}

// Continuous, as both show a cutoff a session or MIDI stored between detents.
TEST_F (FilterKnobsAgree, AStoredCutoffPlacesBothKnobsAlike)
{
    struct Case
    {
        bool highPass;
        float hz;
        double knob;
        const char* text;
    };
    const Case cases[] = {
        { false, 1500.0f, 0.1732, "1.5k LP" },
        { true, 2000.0f, 0.2650, "2.0k HP" },
        { false, 38.0f, -1.0, "38 Hz LP" },
        { true, 20000.0f, 1.0, "20.0k HP" },
    };
    test::DeckBlocks blocks;
    const auto deck = blocks.makePanel ("DECK 1");
    test::clickAndWait (panel->stepButton);   // the reverb's STEP off: its knob shows the place unrounded
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.text));
        for (auto* filter : { &blocks.filter, &reverb->outputFilter })
        {
            filter->setHighPass (c.highPass);
            filter->setCutoff (c.hz);
            filter->setEnabled (true);
        }
        deck->syncFromEngine();
        panel->syncFromEngine();

        EXPECT_NEAR (deck->filterKnob->getSlider().getValue(), c.knob, 0.001);
        EXPECT_NEAR (panel->filterKnob->getSlider().getValue(), c.knob, 0.001);
        EXPECT_EQ (deck->cutoffLabel.getText(), juce::String (c.text));
        EXPECT_EQ (panel->cutoffLabel.getText(), juce::String (c.text));
    }
}
