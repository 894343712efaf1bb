#pragma once

#include "controls/InputControls.h"
#include "ui/look/KnobComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The microphone's own echo on the input panel: TIME, FEEDBACK, TAP, INF and
// the tempo-sync group (SYNC, the note division, the MS / SYNC lever). Every
// control writes the inputs' controls; TAP reads the program's clock. The
// panel that holds it adds its controls (addTo), lays them out and shows it.
//
// Message thread only.
class MicEchoControls
{
public:
    // The MS / SYNC lever: any press flips it and reports the new position.
    class EchoModeSwitch : public juce::Component
    {
    public:
        virtual ~EchoModeSwitch() override = default;
        bool isSync = false;
        std::function<void (bool sync)> onChange;
        void mouseDown (const juce::MouseEvent&) override;
        void paint (juce::Graphics& g) override;
    };

    // `controls` outlives this; `clockMs` times TAP.
    MicEchoControls (InputControls& controls, std::function<double()> clockMs);

    // Adds the shown controls to `host`, in the order they stack.
    void addTo (juce::Component& host);
    // Shows or hides the shown controls (ON is never shown: the panel switches the echo on itself).
    void setShown (bool shown);

    // Echo time between free milliseconds and note divisions.
    void setSyncMode (bool on);
    void applyTempoSync();
    void tapPressed();

    // TIME and FEEDBACK show what the controls hold, without notifying.
    void showValues();
    // ON and INF show what the engine holds.
    void showSwitches();
    // The look of a mic whose delay send is on or off.
    void setActiveLook (bool delayOn);

    juce::TextButton echoOnButton { "DELAY" }, syncButton { "SYNC" }, infButton { "INF" }, tapButton { "TAP" };
    juce::ComboBox divisionBox;
    std::unique_ptr<KnobComponent> timeKnob, feedbackKnob;
    bool syncOn = false;
    double tempoBpm = 120.0;
    EchoModeSwitch echoModeSwitch;
    double lastTapMs = 0.0, tapIntervalMs = 0.0;

private:
    InputControls& controls;
    const std::function<double()> clockMs;

    void timeMoved();
    void divisionChosen();
    void showTimeAsDivision();
    void showTimeAsMilliseconds();

    JUCE_DECLARE_NON_COPYABLE (MicEchoControls)
};
