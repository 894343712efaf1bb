#pragma once

#include "ui/main/MainLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class CrossoverPanel;
class DelayPanel;
class EQPanel;
class HubCore;
class PlayerPanel;
class PlaylistPanel;
class ReverbPanel;
class SamplePadPanel;
class SirenPanel;

// The full-control face's panels as the window owns them: what the owner
// objects that wire them read, instead of the whole window. The window builds
// them in its member list and never replaces them; an owner declared before
// them binds these before they are made and uses them from its first step on.
struct FacePanels
{
    const std::unique_ptr<PlayerPanel>& deck1;
    const std::unique_ptr<PlayerPanel>& deck2;
    const std::unique_ptr<EQPanel>& eq;
    const std::unique_ptr<ReverbPanel>& reverb;
    const std::unique_ptr<DelayPanel>& delay;
    const std::unique_ptr<SamplePadPanel>& samplePads;
    const std::unique_ptr<CrossoverPanel>& crossover;
    const std::unique_ptr<SirenPanel>& siren;
    const std::unique_ptr<PlaylistPanel>& playlist;

    // Deck 0 or 1's panel; null for any other number or before it is built.
    PlayerPanel* deck (int index) const { return index == 0 ? deck1.get() : index == 1 ? deck2.get()
                                                                                       : nullptr; }
};

// What an owner object of the face works on: the core (which outlives the
// window), the panels, the window as the parent its panels are shown in, and
// the column's fold rule for a section whose box was clicked.
// Message thread only.
struct FaceParts
{
    HubCore& core;
    FacePanels panels;
    juce::Component& window;
    std::function<void (ColumnSection section, bool expanded)> applySectionRule;
};
