#pragma once

#include "engine/AudioFilePlayer.h"
#include "engine/DeckRewind.h"
#include "engine/Phaser.h"
#include "engine/SpringReverb.h"
#include "engine/TapeDelay.h"

#include <functional>

class DeckControls;
class MidiMapper;
class PlayerPanel;

// What one deck's MIDI targets reach: the deck's controls (its mix targets,
// src/midi/DeckControlTargets), its other engine blocks, its panel and the main
// component's transport calls. The panel may be null (a target then skips its
// panel step and its getter returns its fallback).
struct DeckTargetParts
{
    int deck = 1;   // 1 or 2: the id prefix "d1_" / "d2_" and the label "Deck 1" / "Deck 2"
    DeckControls& controls;
    AudioFilePlayer& player;
    Phaser& phaser;
    DeckRewind& rewind;
    TapeDelay& delay;
    SpringReverb& reverb;
    PlayerPanel* panel = nullptr;
    std::function<void()> play;            // start this deck (and stop the other)
    std::function<void()> startVinylStop;  // slow this deck to rest and leave it stopped
    std::function<bool()> vinylStopMode;   // VINYL STOP MODE is on
};

// Registers the deck target `name` ("vol", "trim", "playstop", ...: the id
// without its "dN_" prefix) for the deck `parts` names; the mix targets are
// the deck controls' own. Unknown names register nothing. The registry's order is the caller's: it interleaves deck rows with
// the other groups.
// Message thread; the targets' setters and getters too.
void registerDeckTarget (MidiMapper& mapper, const DeckTargetParts& parts, const char* name);
