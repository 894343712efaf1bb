#pragma once

#include "app/PadController.h"

#include <juce_core/juce_core.h>

class MainComponent;

// The eight sample pads on the full-control face: the pad panel built and
// wired, the decks' pad buttons handed to the core's pads (PadController), the
// "Load sample for pad X" chooser, and both decks' pads and the pad panel
// showing the bank whenever the core's pads tell of a change. The pad panel
// stays the window's member; this object is an owner, not a component.
//
// Works on `main`, which owns it, and the core, which outlives both. Message
// thread only; the chooser's answer comes back later and does nothing once the
// window is gone.
class PadWiring final : public PadController::Listener
{
public:
    explicit PadWiring (MainComponent& main);

    // Construction steps, in the window's order.
    void buildSamplePadPanel();
    void wireDeckPads();

    // Both decks' pad buttons show the bank's names.
    void refreshDeckPadNames();

    // The chooser for pad 0..7, whose file the core's pads load.
    void choosePadFile (int pad);
    void padsChanged() override;

private:
    MainComponent& main;

    JUCE_DECLARE_NON_COPYABLE (PadWiring)
};
