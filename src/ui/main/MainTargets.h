#pragma once

#include "ui/main/FaceParts.h"
#include "midi/DeckTargets.h"
#include "midi/MixerTargets.h"
#include "ui/midi/PlaylistViewTargets.h"
#include "ui/playlist/PlaylistPanelRows.h"

#include <juce_core/juce_core.h>


// Every target the mapper may drive from the full-control face, registered in
// the registry's order on the face's engine and panels. The panels a drawer
// builds late (the master and limiter panel) are looked up at every call; the
// siren slot targets play a slot as the decks' S1..S4 buttons do; the pad
// bus's and the master's targets call the core's control objects. Works on the
// face's parts and what the view targets reach, both of the window that owns
// it and takes its targets back from the mapper before its panels go; the
// playlist's targets call the core's playlist controls, which act on the
// face's playlist while this object lives.
// Message thread only; the targets' setters and getters too.
class MainTargets final
{
public:
    MainTargets (FaceParts face, PlaylistViewParts playlistView);
    // The playlist's controls lose the face's list.
    ~MainTargets();

    // Registers every target once; the face calls it before the mappings are read.
    void registerAll();

private:
    DeckTargetParts deckParts (int deck);
    MixerTargetParts mixerParts();
    // On recalls slot 0..3 (or, unstored, the factory "WARBLE" for S1 and
    // "LASER" for the others) and restarts the siren; off closes the gate.
    void registerSirenSlotTarget (const juce::String& id, const juce::String& label, int slot);

    FaceParts face;
    PlaylistViewParts playlistView;
    // The face's playlist as the playlist's controls see their list.
    PlaylistPanelRows playlistRows;
    MidiMapper& mapper;
    AudioEngine& engine;

    JUCE_DECLARE_NON_COPYABLE (MainTargets)
};
