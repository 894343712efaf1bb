#pragma once

#include "controls/SirenControls.h"
#include "app/SirenSpinToEcho.h"
#include "engine/TestEngine.h"
#include "midi/MidiMapper.h"
#include "ui/effects/SirenPanel.h"
#include "ui/look/LookProbe.h"

#include <memory>
#include <vector>

// A siren panel on a prepared engine (48 kHz, silent decks) and the siren's
// controls, in the dark theme with our look-and-feel, with the siren's
// controller targets registered on a mapper of its own. Message thread.
class SirenPanelTest : public test::LookTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A new panel on the same engine and controls (the old one goes first).
    void rebuildPanel();

    // A controller target's setter with x, and its getter (ids not registered: nothing, 0).
    void setId (const juce::String& id, float x);
    float idValue (const juce::String& id);

    // Renders `seconds` of the whole engine, as the audio thread would.
    juce::AudioBuffer<float> render (double seconds);
    // The frequency (Hz) of the strongest spectral peak of channel 0 between
    // lowHz and highHz, interpolated between bins.
    static double strongestFrequency (const juce::AudioBuffer<float>& buffer, double lowHz, double highHz);

    // A press and a release of a button the panel listens to, as the framework
    // hands them to the panel (no window needed).
    void press (juce::Component& button);
    void release (juce::Component& button);
    // A click on a text button as the framework delivers it: its action has run
    // (toggles flipped, radio partners told) when this returns.
    static void click (juce::Button& button);
    // Runs the message loop until the pending asynchronous notifications ran.
    static void settleMessages();

    std::unique_ptr<test::TestEngine> engine;
    std::unique_ptr<SirenControls> controls;
    // The siren echo's controls, which SPIN from a controller throws.
    std::unique_ptr<EchoStripControls> echoControls;
    std::unique_ptr<SirenSpinToEcho> spinToEcho;
    std::unique_ptr<MidiMapper> mapper;
    std::unique_ptr<SirenPanel> panel;
};

namespace test
{
// Puts `component` on the desktop as a borderless window and waits until it
// shows; false when it never did.
bool showInWindow (juce::Component& component, juce::Point<int> position = { 40, 40 });

// The step a stepped knob stands on.
inline int stepOf (KnobComponent& knob) { return (int) knob.getSlider().getValue(); }
}   // namespace test
