#pragma once

#include "engine/ParametricEqualiser.h"
#include "ui/effects/EQPanel.h"
#include "ui/effects/ScriptedPresetDialogs.h"
#include "ui/look/LookProbe.h"

#include <memory>

// An equaliser panel on a prepared equaliser (48 kHz), in the dark theme with
// our look-and-feel, its preset dialogs answered by the test, and presets kept
// in the test's own HOME. Message thread.
class EqPanelTest : public test::LookTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Gain in dB the equaliser gives a steady sine at `hz`, from rendered audio.
    float gainAtDb (double hz);
    // Renders one block, so every staged coefficient set is taken up.
    void renderBlock();
    // Every field of the engine a panel may write, finite and inside the range
    // its controls give; 1 s of noise through it stays finite.
    void expectEngineSane();

    // A button's click as the framework delivers it; returns once its action ran.
    static void clickAndWait (juce::Button& button);
    // Types `text` into a value label and closes its editor, as a performer does.
    static void typeInto (juce::Label& label, const juce::String& text);

    std::unique_ptr<ParametricEqualiser> eq;
    BandCrossover crossover;
    CrossoverControls crossoverControls { crossover };
    std::unique_ptr<EqControls> controls;
    std::unique_ptr<EQPanel> panel;
    ScriptedPresetDialogs* dialogs = nullptr;
};
