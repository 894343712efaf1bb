#pragma once

#include "controls/EchoStripControls.h"
#include "ui/look/KnobComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// A compact strip of echo controls: ON, INF (freeze), the MS / SYNC lever,
// TIME and FDBK. With SYNC engaged TIME picks one of nine note divisions at a
// fixed 120 BPM. The siren panel embeds one for the siren's echo and lays its
// SPIN over the strip's ON.
// Message thread only. The controls call the echo's control object, which
// writes the echo; the strip shows what that object tells (a session, the
// reset, a controller or the device's start-up settings included) through
// setters that never notify. TIME keeps its division under SYNC, FDBK its own
// value while SPIN drives the feedback past its reach.
class MiniDelayControls final : public juce::Component, private EchoStripControls::Listener
{
public:
    // The two-position lever: any press flips it and reports the new position.
    class ModeSwitch final : public juce::Component
    {
    public:
        bool isSync = false;
        std::function<void (bool sync)> onChange;

        void paint (juce::Graphics& g) override;
        void mouseDown (const juce::MouseEvent&) override;
    };

    // Shows and calls `controls`, which outlive the strip.
    MiniDelayControls (EchoStripControls& controls, const juce::String& stripName);
    ~MiniDelayControls() override;

    // Where the children go in a strip of the given size (pure).
    struct Layout
    {
        juce::Rectangle<int> on, inf, modeSwitch, time, feedback;
    };
    static Layout computeLayout (int width, int height);

    void resized() override;

    EchoStripControls& controls;
    const juce::String name;
    juce::TextButton onButton { "ON" };
    juce::ComboBox divisionBox;
    std::unique_ptr<KnobComponent> timeKnob;
    std::unique_ptr<KnobComponent> feedbackKnob;
    juce::TextButton syncButton { "SYNC" };
    juce::TextButton infButton { "INF" };
    ModeSwitch modeSwitch;

private:
    void buildButtons();
    void buildKnobs();
    void buildDivisionBox();
    void echoStripChanged (const EchoStripControls&) override;
    void showLever();
    void showTimeAsDivision();
    void showTimeAsMilliseconds();

    // The lever TIME shows, so a change of it re-ranges the knob once.
    bool timeShowsDivision = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MiniDelayControls)
};
