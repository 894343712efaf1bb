#pragma once

#include "engine/SpringReverb.h"
#include "ui/effects/ReverbPanel.h"
#include "ui/effects/ScriptedPresetDialogs.h"
#include "ui/look/LookProbe.h"

#include <memory>

// A reverb panel on a prepared spring reverb (48 kHz, deck 1's send on), in the
// dark theme with our look-and-feel, its preset dialogs answered by the test,
// and presets kept in the test's own HOME. Message thread.
class ReverbPanelTest : public test::LookTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Every value the panel can write, as the engine holds it now.
    struct EngineState
    {
        float room, damp, wet, width, dispersion, cutoff, resonance, storedCutoff;
        bool enabled, send1, send2, bandLow, bandMid, bandTop, freeze, filterOn, filterHighPass;
        bool operator== (const EngineState&) const;
    };
    EngineState engineState() const;

    // Every engine field finite and inside the range the panel's controls give;
    // 1 s of noise sent through the reverb comes out finite.
    void expectEngineSane();

    // A preset file in the test's preset folder.
    static juce::File presetFile (const juce::String& name);
    static juce::File writePreset (const juce::String& name, const juce::String& text);

    std::unique_ptr<SpringReverb> reverb;
    std::unique_ptr<ReverbPanel> panel;
    ScriptedPresetDialogs* dialogs = nullptr;
};
