#pragma once

#include "controls/DeckControls.h"
#include "ui/look/KnobComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

// The deck's resonant filter as its views play it: the morph knob, Q, LP, HP,
// MORPH, STEP and ON call the deck's controls, and show what the controls
// hold without notifications (show()). The views belong to the deck panel,
// which outlives this object.
// Message thread only.
class DeckFilterControls
{
public:
    struct Views
    {
        juce::TextButton &lp, &hp, &morph, &step, &on;
        // Built by the panel before wire().
        std::unique_ptr<KnobComponent>&filterKnob, &qKnob;
        juce::Label &qReadout, &cutoffReadout, &qTitle;
        // Never shown: a Q slider and presets kept for menus and MIDI.
        juce::Slider& qSlider;
        std::array<juce::TextButton, 3>& resonancePresets;
    };
    // The Q title's colour on the filter's fill, lit or dimmed.
    using TitleColour = juce::Colour (*) (bool lit);

    DeckFilterControls (Views views, DeckControls& controls, TitleColour titleColour);

    // LP, HP, MORPH, STEP and ON, added to `owner` in that order.
    void buildSwitches (juce::Component& owner);
    // The filter and Q knobs, the Q slider and the presets, added to `owner`.
    void buildKnobs (juce::Component& owner);
    // The theme's colours on the switches.
    void colour();
    // The knobs' and buttons' handlers, once the knobs are built.
    void wire();
    // The switches, the knobs and their readouts as the controls hold them.
    void show();
    // The filter and Q knobs and their readouts lit while the filter runs, dimmed otherwise.
    void showFilterLook (bool on);

private:
    void wireFilterKnobs();
    void wireFilterButtons();
    // The filter knob's detents as the controls' STEP, LP and HP say.
    void updateFilterStepInterval();
    void showFilterReadouts();

    Views views;
    DeckControls& controls;
    TitleColour titleColour;
    // ON as show() last showed its look.
    bool shownFilterOn = false;
};
