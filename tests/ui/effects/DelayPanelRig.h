#pragma once

#include "engine/TapTempo.h"
#include "engine/TapeDelay.h"
#include "ui/effects/DelayPanel.h"
#include "ui/effects/ScriptedPresetDialogs.h"
#include "ui/look/LookProbe.h"

#include <memory>
#include <vector>

// A delay panel on its own echo (prepared at 48 kHz) and tempo, in the dark
// theme with our look-and-feel. Every callback the panel fires is written down
// in order, with the echo's state at that moment. Message thread.
class DelayPanelTest : public test::LookTest, private DelayControls::Listener
{
protected:
    void SetUp() override;
    void TearDown() override;

    // What one callback saw.
    struct Call
    {
        juce::String what;   // "tempo", "expand"; "changed" in `told`
        float value = 0.0f;
        bool low = false, mid = false, high = false;
        float echoFeedback = 0.0f;   // the echo's feedback when it fired
    };

    // Fills every callback with one that records into `calls`, and records
    // each telling of the echo's controls into `told` ("changed", with the
    // echo's feedback and bands at that moment).
    void recordCallbacks();
    // A click as the framework delivers it: its action has run when this returns.
    static void click (juce::Button& button);
    // Every pending message (asynchronous notifications, dismissals) delivered.
    static void settleMessages();
    // The level (dB) of the wet echo of a steady sine at `hz` sent into the echo
    // for a second, with the panel's settings as they are.
    float echoToneDb (double hz);

    // A ".twdelay" file of that name in the preset folder (the test's HOME).
    static juce::File presetFile (const juce::String& name);
    static juce::File writePreset (const juce::String& name, const juce::String& text);
    // TAP at this reading of the tempo's clock.
    void tapAt (double ms);

    // The tempo's clock, in ms; the tests move it.
    double clockMs = 10000.0;
    ScriptedPresetDialogs* dialogs = nullptr;
    std::unique_ptr<TapeDelay> echo;
    std::unique_ptr<TapTempo> tempo;
    std::unique_ptr<DelayPanel> panel;
    std::vector<Call> calls, told;

private:
    void delayChanged (const DelayControls& controls) override;
};
