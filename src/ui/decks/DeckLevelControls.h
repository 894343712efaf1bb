#pragma once

#include "controls/DeckControls.h"
#include "ui/look/KnobComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The deck's level controls: the pitch fader and its nudges, VOLUME and TRIM,
// which call the deck's controls, with their readouts; the pad section's
// level knobs and DELAY switch, which leave through the reports they are
// given. They show what the deck's controls and the pad bus hold without
// notifications. The views and the reports belong to the deck panel, which
// outlives this object.
// Message thread only.
class DeckLevelControls
{
public:
    struct Views
    {
        juce::Slider &pitch, &volume;
        juce::TextButton &nudgeUp, &nudgeDown;
        // Built by the panel before wire().
        std::unique_ptr<KnobComponent>& trim;
        juce::Label &pitchReadout, &volumeReadout, &trimReadout;
        std::unique_ptr<KnobComponent>&padVolume, &padDelay;
        juce::TextButton& padDelayOn;
        // The pad VOLUME knob's title, written on the pads' fill.
        juce::TextButton& padVolumeTitle;
    };
    struct Reports
    {
        const std::function<void (float)>& onPadVolumeChanged;
        const std::function<void (float)>& onPadDelaySendChanged;
        const std::function<void (bool)>& onPadDelaySendToggled;
    };

    DeckLevelControls (Views views, DeckControls& controls, Reports reports);

    // The pad section's level knobs, its DELAY and the VOLUME title, added to `owner`.
    void buildPadLevels (juce::Component& owner);
    // VOLUME, TRIM, the pitch fader and its nudges, added to `owner` in that
    // order; `idPrefix` is the deck's ("d1_" / "d2_").
    void build (juce::Component& owner, const juce::String& idPrefix);
    // The theme's colours; `titleInk` is the pad VOLUME title's on the pads' fill.
    void colour (juce::Colour titleInk);
    // The faders', knobs' and buttons' handlers, once the knobs are built.
    void wire();
    // The pitch fader and its readout as the controls hold them.
    void showPitch();
    // VOLUME and TRIM with their readouts as the controls hold them.
    void showLevels();
    // The pad bus as its controls hold it: VOLUME, this deck's echo send knob
    // and DELAY (the knob dims while DELAY is off). A knob in the performer's
    // hand is left alone.
    void showPadBus (float volume, float delayLevel, bool delayOn);

    // The readouts' texts.
    static juce::String pitchText (float percent);
    static juce::String volumeText (float volume);
    static juce::String trimText (float dB);

private:
    void wirePitchAndVolume();
    void wirePadLevels();

    Views views;
    DeckControls& controls;
    Reports reports;
};
