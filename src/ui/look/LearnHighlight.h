#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The process-wide state of MIDI learn and key assignment that decides which
// controls glow while either mode waits for a click. The MIDI code writes it;
// the look-and-feel's slider and button painters only read it.
// Message thread only.

// MIDI LEARN waits for a control click (or for the clicked control's message).
extern bool midiLearnModeOn;
// KEY ASSIGN waits for a control click (or for the clicked control's key).
extern bool keyAssignModeOn;
// The control that was clicked and now waits for its message or key. Held
// weakly: when that control is deleted this turns null, so a new control built
// at the same address never inherits the glow.
extern juce::Component::SafePointer<juce::Component> learnTargetControl;
// Whether a control already has a MIDI mapping, or a key mapping. Empty
// predicates (before the main component installs them) count as "no mapping".
extern std::function<bool (juce::Component&)> learnHasMidiMapping;
extern std::function<bool (juce::Component&)> learnHasKeyMapping;

// True when the learn highlight is to be drawn on `control`. Sliders ask with
// `midiLearnOnly` true, so they never glow in key-assign mode.
bool isLearnHighlightTarget (juce::Component& control, bool midiLearnOnly);

// The pulse every learn glow shares: 0.45 + 0.35 sin (0.006 t), t in ms of the
// high-resolution clock. The painters schedule no repaint of their own, and
// every glow's opacity is this pulse times a constant.
float learnPulse();

// While one lives, learnPulse() answers `pulse` instead of the clock's: a
// control drawn at two fixed pulses gives every later frame of its glow by
// mixing the two pictures, without drawing the control again.
class ScopedLearnPulse
{
public:
    explicit ScopedLearnPulse (float pulse);
    ~ScopedLearnPulse();

private:
    float previous;
    bool previouslySet;
    JUCE_DECLARE_NON_COPYABLE (ScopedLearnPulse)
};
