#pragma once

#include "engine/TapeDelay.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The vinyl stop / rewind delay call-out: five knobs (RATE ms, FEEDBACK, WET,
// TONE, OUTPUT) on the engine's vinyl delay, each starting where the delay
// stands when it opens. The box belongs to the framework and deletes itself
// when dismissed; this object only keeps track of it, so that the knobs, which
// write `delay`, go when their owner closes it or goes.
// Message thread only.
class VinylDelayCallout final
{
public:
    // Works on `delay`, which outlives the call-out.
    explicit VinylDelayCallout (TapeDelay& delay);
    ~VinylDelayCallout();

    // Opens a new call-out pointing at `anchor` (screen coordinates).
    void show (juce::Rectangle<int> anchor);
    // A call-out still open loses its knobs now and goes on a later message.
    void close();

private:
    std::unique_ptr<juce::Component> makeContent();

    TapeDelay& delay;
    juce::Component::SafePointer<juce::CallOutBox> box;
    juce::Component::SafePointer<juce::Component> content;

    JUCE_DECLARE_NON_COPYABLE (VinylDelayCallout)
};
