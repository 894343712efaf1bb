#pragma once

#include "ui/main/FaceParts.h"
#include "midi/DeckTargets.h"
#include "ui/midi/MixerTargets.h"
#include "ui/midi/PlaylistViewTargets.h"
#include "ui/midi/SirenTargets.h"

#include <juce_core/juce_core.h>


// Every target the mapper may drive from the full-control face, registered in
// the registry's order on the face's engine and panels. The panels a drawer
// builds late (the master and limiter panel) are looked up at every call; the
// siren slot targets play a slot as the decks' S1..S4 buttons do; the pad
// bus's and the master's targets call the core's control objects. Works on the
// face's parts and what the playlist and view targets reach, both of the window
// that owns it and takes its targets back from the mapper before its panels go.
// Message thread only; the targets' setters and getters too.
class MainTargets final
{
public:
    MainTargets (FaceParts face, PlaylistViewParts playlistView);

    // Registers every target once; the face calls it before the mappings are read.
    void registerAll();

private:
    DeckTargetParts deckParts (int deck);
    SirenTargetParts sirenParts();
    MixerTargetParts mixerParts();
    // On recalls slot 0..3 (or, unstored, the factory "WARBLE" for S1 and
    // "LASER" for the others) and restarts the siren; off closes the gate; both
    // decks' slot buttons show the state.
    void triggerSirenSlot (int slot, float x);
    void registerSirenSlotTarget (const juce::String& id, const juce::String& label, int slot);

    FaceParts face;
    PlaylistViewParts playlistView;
    MidiMapper& mapper;
    AudioEngine& engine;

    JUCE_DECLARE_NON_COPYABLE (MainTargets)
};
