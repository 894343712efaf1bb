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
        juce::Button &delaySend, &reverbSend;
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

    // The switches', knobs' and bands' handlers, once the knobs are built.
    void wire();
    // The switches, their looks (lit while the deck feeds that block) and the levels.
    void show();
    // DELAY, REVERB and L/M/H follow the engine's flags; only what changed is touched.
    void followEngine();
    // The delay knob takes the echo's time or feedback, as the mode says.
    void refreshDelayKnob();
    // The knob's readout for the mode it is in now.
    void installDelayKnobFormatter();
    void setEchoBands (bool low, bool mid, bool high);

private:
    void wireDelayKnobAndBands();
    void showDelaySendLook (bool on);

    Views views;
    DeckControls& controls;
    DelayControls& echo;
    bool& delayKnobTimeMode;
    TitleColour titleColour;
    // DELAY and REVERB as show() last showed their looks.
    bool shownDelaySendOn = false, shownReverbSendOn = false;
};
