#pragma once

#include "controls/MasterControls.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

// The compact player's master volume: the "VOL" label with its percentage
// and the bar a press or a drag sets. It goes through the master's controls,
// which tell it (and every other view) of any change, from here or elsewhere;
// it then repaints itself on the player. Message thread only.
class CompactVolumeBar final : private MasterControls::Listener
{
public:
    // `master` is set; `gain` (the engine's master gain) is shown; `player`
    // is repainted. All outlive this.
    CompactVolumeBar (MasterControls& master, const std::atomic<float>& gain, juce::Component& player);
    ~CompactVolumeBar() override;

    // The label at the left of `row`, the bar to its right.
    void layOut (juce::Rectangle<int> row);
    // Where painting the label and the bar may reach.
    juce::Rectangle<int> paintedArea() const { return labelArea.getUnion (area).expanded (5, 4); }
    void paint (juce::Graphics& g) const;
    // A press up to six pixels above or below the bar takes it.
    bool takesPressAt (juce::Point<int> p) const { return area.expanded (0, 6).contains (p); }
    // The gain the bar shows at `x`.
    void setFrom (int x);

    juce::Rectangle<int> labelArea, area;

private:
    // MASTER moved here or elsewhere: the bar shows it.
    void masterChanged (const MasterControls&) override;

    MasterControls& master;
    const std::atomic<float>& gain;
    juce::Component& player;

    JUCE_DECLARE_NON_COPYABLE (CompactVolumeBar)
};
