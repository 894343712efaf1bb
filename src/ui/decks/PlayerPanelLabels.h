#pragma once

#include "ui/look/VUMeter.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The deck panel's captions and readouts: their texts, fonts and colours (the
// readouts in cream, the captions in the palette's, made readable where they
// stand), and the level meter beside them. The labels and the meter belong to
// the deck panel, which outlives this object.
// Message thread only.
class PlayerPanelLabels
{
public:
    struct Views
    {
        juce::Label &trimTitle, &trimValue, &qTitle, &qValue, &volumeTitle, &volumeValue;
        juce::Label &remainingTime, &elapsedTime, &fileName, &cutoff, &resonance, &pitchTitle, &pitchValue;
        VUMeter& meter;
    };
    // The Q title's ink on the filter's fill, lit or dimmed.
    using TitleColour = juce::Colour (*) (bool lit);

    PlayerPanelLabels (Views views, TitleColour titleColour);

    // The cutoff and resonance readouts, added to `owner`.
    void buildFilterReadouts (juce::Component& owner);
    // Every label styled and coloured, the captions and clocks added to
    // `owner`, then the meter; `filterOn` lights the Q title.
    void build (juce::Component& owner, bool filterOn);
    // The captions in the palette's colours now; the readouts keep their cream.
    void colour (bool filterOn);

private:
    Views views;
    TitleColour titleColour;
};
