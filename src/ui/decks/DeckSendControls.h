#pragma once

#include "controls/DeckControls.h"
#include "controls/DelayControls.h"
#include "ui/look/KnobComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The deck's sends into the main echo and the spring reverb, the shared delay
// knob and the echo band buttons as their views play them: the sends call the
// deck's controls, the delay knob and the bands the echo's, and all show what
// those hold without notifications. The views belong to the deck panel, which
// outlives this object.
// Message thread only.
class DeckSendControls
{
public:
    struct Views
    {
        juce::TextButton &delaySend, &reverbSend;
        // Built by the panel before wire().
        std::unique_ptr<KnobComponent>&delaySendKnob, &reverbSendKnob, &delayKnob;
        juce::TextButton& delayKnobTitle;
        juce::Button &bandLow, &bandMid, &bandHigh;
        juce::Label &delaySendReadout, &reverbSendReadout;
    };
    // The delay knob's title on the SENDS fill, lit or dimmed.
    using TitleColour = juce::Colour (*) (bool lit);

    // `delayKnobTimeMode`: the panel's say whether the delay knob shows the
    // echo's time (else its feedback).
    DeckSendControls (Views views, DeckControls& controls, DelayControls& echo, bool& delayKnobTimeMode,
                      TitleColour titleColour);

    // DELAY and REVERB, their knobs, the delay knob and its title, added to
    // `owner` in that order; `idPrefix` is the deck's ("d1_" / "d2_").
    void build (juce::Component& owner, const juce::String& idPrefix);
    // L / M / H, added to `owner`.
    void buildBands (juce::Component& owner);
    // The theme's colours on DELAY, REVERB and the delay knob's title.
    void colour();
    // The switches', knobs' and bands' handlers, once the knobs are built.
    void wire();
    // The switches, their looks (lit while the deck feeds that block) and the levels.
    void show();
    // The knobs' and the title's looks from the switches as they are now.
    void showLooks();
    // DELAY, REVERB and L/M/H follow the engine's flags; only what changed is touched.
    void followEngine();
    // The delay knob takes the echo's time or feedback, as the mode says.
    void refreshDelayKnob();
    // The knob's range, readout, title and target for the mode it is in now
    // (the echo's time or its feedback), and the value the echo holds.
    void showDelayKnobMode();
    // The knob shows the echo's time or feedback as the echo's controls hold
    // it; a knob in the performer's hand is left alone.
    void followDelayKnob();
    void setEchoBands (bool low, bool mid, bool high);

private:
    void wireDelayKnobAndBands();
    void installDelayKnobFormatter();
    void showDelaySendLook (bool on);

    Views views;
    DeckControls& controls;
    DelayControls& echo;
    bool& delayKnobTimeMode;
    TitleColour titleColour;
    // DELAY and REVERB as show() last showed their looks.
    bool shownDelaySendOn = false, shownReverbSendOn = false;
};
