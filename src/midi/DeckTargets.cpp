/*
 * Builds the mapper targets that reach beyond a deck's mix: transport, phaser, pitch, loop and
 * held gestures. Registration first offers the name to the deck controls' own table and searches
 * the table here only if that declines. The makers return setter and getter pairs that hold a copy
 * of the parts and act on the deck those parts name. Where there is a state to read, the getter
 * reads it live instead of remembering what the setter last sent.
 */
#include "midi/DeckTargets.h"

#include "controls/DeckControls.h"
#include "controls/DeckTransport.h"
#include "controls/DubGestureController.h"
#include "engine/AudioEngine.h"
#include "midi/DeckControlTargets.h"
#include "midi/MidiMapper.h"
#include "midi/TargetPair.h"

#include <cstring>

using namespace midiTargets;

namespace deckTargets
{
using Parts = DeckTargetParts;

int deckOf (const Parts& p) { return p.controls.deck(); }
// Deck index 0 takes the first player, any other index the second.
AudioFilePlayer& playerOf (const Parts& p) { return deckOf (p) == 0 ? p.engine.deck1Player : p.engine.deck2Player; }

// Compared with what the deck really does, so "on" for a playing deck or
// "off" for a stopped one changes nothing. On starts this deck and stops the
// other, whatever the cue (the deck's own PLAY may let both play).
Pair playStop (const Parts& p)
{
    // Capturing by value copies a struct of references, so the pair survives the caller's
    // DeckTargetParts but still needs the objects it refers to.
    return { [p] (float x) {
                const auto playing = p.transport.isPlaying();
                if (on (x) && ! playing)
                    p.transport.takeOver();
                else if (! on (x) && playing)
                    p.transport.stop();
            },
             [p] { return flag (p.transport.isPlaying()); } };
}

Pair phaser (const Parts& p)
{
    return { [p] (float x) { p.controls.setPhaserOn (on (x)); }, [p] { return flag (p.controls.phaserOn()); } };
}

Pair phaserRate (const Parts& p)
{
    // Linear in Hz. The reading is clamped, so a rate outside the range shows as one end of the
    // knob.
    constexpr auto span = Phaser::maxRateHz - Phaser::minRateHz;
    return { [p] (float x) { p.controls.setPhaserRate (Phaser::minRateHz + span * x); },
             [p] { return juce::jlimit (0.0f, 1.0f, (p.controls.phaserRate() - Phaser::minRateHz) / span); } };
}

// The fader's top (0) plays fastest.
Pair pitch (const Parts& p)
{
    constexpr auto most = DeckControls::maxPitchPercent;
    // x = 0 gives +most, 0.5 gives 0 and 1 gives -most. The getter inverts this, so a pitch of
    // most / 2 reads 0.25.
    return { [p] (float x) { p.controls.setPitchPercent ((float) (most - 2.0 * most * (double) x)); },
             [p] { return juce::jlimit (0.0f, 1.0f, (most - playerOf (p).pitchPercent.load()) / (2.0f * most)); } };
}

// A one-shot: off does nothing, and the reading stays 0, so a mapped key, which sends the opposite
// of the reading, sends on at every press.
Pair tapeStop (const Parts& p)
{
    return { [p] (float x) {
                if (on (x))
                    p.transport.vinylStop();
            },
             [] { return 0.0f; } };
}

// Goes straight to the deck's player rather than through the controls, transport or gestures.
Pair loop (const Parts& p)
{
    return { [p] (float x) { playerOf (p).setLooping (on (x)); }, [p] { return flag (playerOf (p).isLooping()); } };
}

// Held, the deck spins back; its getter reads whether a backspin runs.
Pair rewind (const Parts& p)
{
    return { [p] (float x) { p.controls.setRewindHeld (on (x)); },
             [p] { return flag ((deckOf (p) == 0 ? p.engine.deck1Rewind : p.engine.deck2Rewind).active.load() != 0); } };
}

// Every press runs, as the button's does: a second "on" starts DUB IT's steps again.
Pair dub (const Parts& p)
{
    return { [p] (float x) { p.gestures.dubIt (deckOf (p), on (x)); }, [p] { return flag (p.gestures.dubItOn (deckOf (p))); } };
}

// Press and release are both passed on, so the gesture learns when the hold ends.
Pair throwWash (const Parts& p)
{
    return { [p] (float x) { p.gestures.throwFromDeck (deckOf (p), on (x)); },
             [p] { return flag (p.gestures.throwHeldOn (deckOf (p))); } };
}

Pair phase (const Parts& p)
{
    return { [p] (float x) { p.controls.setPhaseHeld (on (x)); }, [p] { return flag (p.controls.phaseHeld()); } };
}

struct DeckTarget
{
    const char* name;
    const char* label;
    Kind kind;
    Pair (*make) (const Parts&);
};

// The kind decides what a mapped key sends: a momentary target gets 1 on press and 0 on release, a
// toggle one flipped value on press only.
const DeckTarget targets[] = {
    { "playstop", "Play/Stop", Kind::toggle, playStop },
    { "rewind", "Rewind", Kind::momentary, rewind },
    { "tape_stop", "Vinyl Stop", Kind::toggle, tapeStop },
    { "phaser", "Phaser On/Off", Kind::toggle, phaser },
    { "phaser_rate", "Phaser Rate", Kind::continuous, phaserRate },
    { "dub", "DUB IT", Kind::toggle, dub },
    { "throw", "Throw", Kind::momentary, throwWash },
    { "phase", "Phase (momentary)", Kind::momentary, phase },
    { "pitch", "Pitch/Tempo", Kind::continuous, pitch },
    { "loop", "Loop", Kind::toggle, loop },
};
}   // namespace deckTargets

void registerDeckTarget (MidiMapper& mapper, const DeckTargetParts& parts, const char* name)
{
    if (registerDeckControlTarget (mapper, parts.controls, name))
        return;
    for (const auto& target : deckTargets::targets)
        if (std::strcmp (target.name, name) == 0)
        {
            const auto deck = juce::String (parts.controls.deck() + 1);
            // For deck() 1 and "loop" the id is "d2_loop" and the label "Deck 2 Loop".
            registerPair (mapper, "d" + deck + "_" + name, "Deck " + deck + " " + target.label, target.kind,
                          target.make (parts));
            return;
        }
}
