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

// The full-control face's panels as the window owns them (each may still be
// empty while the window builds them): what the owner objects that wire them
// borrow, instead of the whole window.
struct FacePanels
{
    std::unique_ptr<PlayerPanel>& deck1;
    std::unique_ptr<PlayerPanel>& deck2;
    std::unique_ptr<EQPanel>& eq;
    std::unique_ptr<ReverbPanel>& reverb;
    std::unique_ptr<DelayPanel>& delay;
    std::unique_ptr<SamplePadPanel>& samplePads;
    std::unique_ptr<CrossoverPanel>& crossover;
    std::unique_ptr<SirenPanel>& siren;
    std::unique_ptr<PlaylistPanel>& playlist;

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
