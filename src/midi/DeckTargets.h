#pragma once

class AudioEngine;
class DeckControls;
class DeckTransport;
class DubGestureController;
class MidiMapper;

// What one deck's targets reach: the deck's controls (its mix, phaser, pitch
// and REWIND), its transport (PLAY/STOP, the vinyl stop), the core's gestures
// (DUB IT, THROW) and the engine (LOOP and what the getters read of the deck's
// rewind). No component: every target works with or without a window, and the
// views hear of it from the controls, the transport and the gestures. All
// outlive the mapper's use of the targets.
struct DeckTargetParts
{
    DeckControls& controls;   // its deck() names the deck: "d1_" / "Deck 1" for deck 0
    DeckTransport& transport;
    AudioEngine& engine;
    DubGestureController& gestures;
};

// Registers the deck target `name` ("vol", "trim", "playstop", ...: the id
// without its "dN_" prefix) for the deck `parts` names; the mix targets are
// the deck controls' own. Unknown names register nothing. The registry's order is the caller's: it interleaves deck rows with
// the other groups.
// Message thread; the targets' setters and getters too.
void registerDeckTarget (MidiMapper& mapper, const DeckTargetParts& parts, const char* name);
