#pragma once

#include "platform/FrameClock.h"
#include "engine/TapeDelay.h"
#include "ui/look/KnobComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// A compact strip of echo controls bound to one tape echo: ON, INF (freeze),
// the MS / SYNC lever, TIME and FDBK. With SYNC engaged TIME picks one of nine
// note divisions at a fixed 120 BPM. The siren panel embeds one for the siren's
// echo and drives its SPIN through setSpin().
// Message thread only. Controls write the echo's atomics as they move; the
// 100 ms timer shows ON, INF, TIME and FDBK as the echo holds them (the engine
// gives the siren's echo its start-up settings when the device opens, and a
// session, a reset or a controller may change them). TIME keeps its division
// under SYNC, FDBK its own value while SPIN drives the feedback past its reach.
class MiniDelayControls final : public juce::Component, private FrameTimer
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

    static constexpr double syncTempoBpm = 120.0;
    static constexpr float spinFeedback = 1.1f;        // a self-oscillating throw
    static constexpr float spinReleaseSeconds = 1.6f;  // the glide back to FDBK

    MiniDelayControls (TapeDelay& echo, const juce::String& stripName);
    ~MiniDelayControls() override;

    // ON with its notification, so the echo is switched on by ON's own action,
    // also when ON still shows an echo that was switched off elsewhere meanwhile.
    void switchOn();
    // On: the echo's feedback to 1.1 over the setter's short ramp. Off: back to
    // the FDBK knob's value over 1.6 s.
    void setSpin (bool on);
    // Engages or leaves SYNC: TIME becomes a division (1..9) or milliseconds
    // again; leaving shows the echo's current time and keeps it.
    void setSyncMode (bool on);
    // The lever back at MS with the first division chosen, TIME showing the
    // echo's time: the reset's part of the strip (the echo is not written).
    void resetLever();
    // With SYNC and a division selected: the echo time of that division at the
    // strip's tempo, 20..2000 ms.
    void applyTempoSync();

    // Where the children go in a strip of the given size (pure).
    struct Layout
    {
        juce::Rectangle<int> on, inf, modeSwitch, time, feedback;
    };
    static Layout computeLayout (int width, int height);

    void resized() override;
    // One 100 ms step (public so tests can drive it).
    void timerCallback() override;

    TapeDelay& delay;
    const juce::String name;
    juce::TextButton onButton { "ON" };
    juce::ComboBox divisionBox;
    std::unique_ptr<KnobComponent> timeKnob;
    std::unique_ptr<KnobComponent> feedbackKnob;
    juce::TextButton syncButton { "SYNC" };
    juce::TextButton infButton { "INF" };
    ModeSwitch modeSwitch;
    double tempoBpm = syncTempoBpm;
    bool syncOn = false;

private:
    void buildButtons();
    void buildKnobs();
    void buildDivisionBox();
    void infClicked();
    void timeMoved();
    void divisionChosen();
    void showTimeAsDivision();
    void showTimeAsMilliseconds();
    void followEcho();

    bool spinning = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MiniDelayControls)
};
