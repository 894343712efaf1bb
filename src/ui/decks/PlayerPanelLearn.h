#pragma once

#include "ui/look/KnobComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Which of the deck panel's controls stands for a per-deck target, for
// learn-by-click and the mapping views: looked up by the part of the
// target's id after "d1_" / "d2_". The controls belong to the deck panel,
// which outlives this object.
// Message thread only.
class PlayerPanelLearn
{
public:
    struct Views
    {
        juce::Slider& volume;
        // Built by the panel after this object; looked up when asked.
        std::unique_ptr<KnobComponent>&trim, &filter, &filterQ, &delaySend, &reverbSend;
        juce::Button &play, &rewind, &phaser, &filterOn, &filterStep, &sendDelay, &sendReverb;
    };

    explicit PlayerPanelLearn (Views views);

    // The control for `suffix` (exact, case-sensitive): knobs as their whole
    // KnobComponent; none for any other suffix.
    juce::Component* controlFor (const juce::String& suffix) const;

private:
    Views views;
};
