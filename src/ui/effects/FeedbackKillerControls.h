#pragma once

#include "controls/InputControls.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The microphone's feedback killer on the input panel: its title, FB KILL and
// the LOW / MED / HIGH sensitivity, lit only while the killer is on. Every
// press writes the inputs' controls. The panel that holds it adds its
// controls (addTo) and shows it.
//
// Message thread only.
class FeedbackKillerControls
{
public:
    // `controls` outlives this.
    explicit FeedbackKillerControls (InputControls& controls);

    // Adds the title and the buttons to `host`, in the order they stack.
    void addTo (juce::Component& host);
    void setShown (bool shown);
    // The column at `x` of `width` from `top` over `height`, FB KILL at most
    // `widest` wide, the sensitivities stacked under it.
    void layOut (int x, int width, int top, int height, int widest);
    // FB KILL and the sensitivity as the controls hold them, without notifying.
    void showValues();

    juce::Label title, subtitle;
    juce::TextButton killButton { "FB KILL" };
    int sensitivity = 1;
    juce::TextButton lowButton { "LOW" }, medButton { "MED" }, highButton { "HIGH" };

private:
    InputControls& controls;

    void chooseSensitivity (int chosen);
    void refreshButtons();

    JUCE_DECLARE_NON_COPYABLE (FeedbackKillerControls)
};
