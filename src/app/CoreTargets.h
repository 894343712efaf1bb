#pragma once

#include "midi/DeckTargets.h"
#include "midi/MixerTargets.h"
#include "midi/ViewTargets.h"

#include <juce_core/juce_core.h>

class HubCore;

// Every target the mapper may drive, registered by the core in the registry's
// order on its control objects, so a mapped control works with or without a
// window. What only a window has reaches the targets through what the window
// sets and takes back before it goes: the view's layout through the view
// host (without one the view targets do nothing and read off), the face's
// playlist through the playlist's controls' list (without one they do nothing).
// A slot held from a controller shows on the decks' slot buttons through the
// gestures, which the window listens to.
// Message thread only; the targets' setters and getters too.
class CoreTargets final
{
public:
    // Registers every target on the core's mapper; the core's control objects
    // above it in the core are built.
    explicit CoreTargets (HubCore& core);
    // The mapper drops every target.
    ~CoreTargets();

    // The window's view, or nullptr when it goes.
    void setViewHost (ViewTargetHost* host) noexcept { views.host = host; }

private:
    void registerAll();
    DeckTargetParts deckParts (int deck);
    MixerTargetParts mixerParts();
    // On recalls slot 0..3 (or, unstored, the factory "WARBLE" for S1 and
    // "LASER" for the others) and restarts the siren; off closes the gate.
    void registerSirenSlotTarget (const juce::String& id, const juce::String& label, int slot);

    HubCore& core;
    MidiMapper& mapper;
    ViewHostSlot views;

    JUCE_DECLARE_NON_COPYABLE (CoreTargets)
};
