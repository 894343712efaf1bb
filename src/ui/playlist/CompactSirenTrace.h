#pragma once

#include "controls/SirenControls.h"
#include "engine/SirenGenerator.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// The compact player's siren trace beside the transport row: where the
// siren's sweep stood over the last 420 ticks, flat and labelled while the
// siren is silent. refresh() takes the newest point from the voice (its
// atomics) and repaints only while the trace moves. Message thread only.
class CompactSirenTrace final
{
public:
    // The engine's siren voice and the siren's controls (its gate); both outlive this.
    CompactSirenTrace (const SirenGenerator& voice, const SirenControls& controls);

    // One tick: the trace moves on by one point. `player` is repainted over
    // the trace while it sounds, and once as it falls silent, when `shown`.
    void refresh (juce::Component& player, bool shown);
    void paint (juce::Graphics& g) const;

    static constexpr int length = 420;
    std::array<float, length> points {};   // oldest first, each -0.5..0.5
    bool active = false;
    juce::Rectangle<int> area;

private:
    const SirenGenerator& voice;
    const SirenControls& controls;
    bool shownActive = false;
};
