#pragma once

#include "controls/ControlListeners.h"

#include <juce_core/juce_core.h>

class AudioFilePlayer;
class DeckLoadController;

// One deck's transport as a performer works it: PLAY and its pause, the
// take-over that starts this deck and stops the other, a plain start beside
// the other deck, the stop (a vinyl stop in VINYL STOP MODE, else a fade), the
// vinyl stop itself, CUE, seeking and restarting, a file loaded or cleared.
// Every source calls it (the deck's buttons and waveform, the compact
// player's transport, a mapped control, a key, the playlist), so each keeps
// the rules of its own operation and every view of the deck hears of what
// changed: CUE (which goes out on the other deck when this one's lights) and
// the files loaded here. Whether the deck plays and where it stands are the
// player's, which views read on the frame clock.
//
// Message thread only. The player reads files on its loading thread; a load's
// answer comes back here on the message thread and never once this is gone.
class DeckTransport
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        // CUE changed on this deck (here or on the other deck), or a session
        // or the reset wrote it: show cueOn.
        virtual void transportChanged (const DeckTransport& transport) = 0;
        // A file loaded through load() is in.
        virtual void deckLoaded (const DeckTransport&, const juce::File&) {}
    };

    // Deck 0 or 1 on its player; the couplings between the decks (the radio,
    // the cue rule, the take-over, the vinyl stop) go through `loads`;
    // `vinylStopMode` is the header's VINYL STOP MODE. All outlive it.
    DeckTransport (int deck, AudioFilePlayer& player, DeckLoadController& loads, const bool& vinylStopMode);
    ~DeckTransport();

    int deck() const noexcept { return deckIndex; }
    // The other deck's transport, whose CUE goes out when this one's lights.
    void pairWith (DeckTransport& otherDeck) noexcept { other = &otherDeck; }

    // PLAY on the deck: leaves the radio, then starts this deck alone (the
    // other stops), or beside the other while a deck is on cue with the cue
    // bus on.
    void play();
    // PLAY put out on the deck: the stop below; deck 1 in radio mode leaves
    // the radio instead (after its vinyl stop in VINYL STOP MODE).
    void pause();
    // The PLAY target's and the playlist's start: this deck starts and the
    // other stops (its vinyl stop or its fade), whatever the cue.
    void takeOver();
    // The compact player's start: this deck plays, the other plays on.
    void start();
    // A vinyl stop in VINYL STOP MODE, else the player's fade; the deck stays
    // where it stopped.
    void stop();
    // A vinyl stop whatever the mode, also on a deck that does not play.
    void vinylStop();

    // CUE: at most one deck on cue, so lighting it here puts the other's out.
    void setCue (bool on);
    bool cueOn() const noexcept;
    // The engine's cue flags were written elsewhere (a session): every view shows them.
    void engineChanged();

    // The deck moves to `seconds` (while it plays: fading out and in).
    void seek (double seconds);
    // To the share 0..1 of the file's length; nothing (false) without a file.
    bool seekToShare (double share);
    // The file read in the background; once it is in, the views hear of it.
    // A file the player cannot read changes nothing; of two loads only the
    // later one counts.
    void load (const juce::File& file);
    // The deck's file taken out (CLEAR).
    void unload();

    // Not stopped, not paused, and its transport running.
    bool isPlaying() const noexcept;
    // The deck holds a file.
    bool loaded() const noexcept;

    void addListener (Listener* listener) { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }

private:
    void changed();

    const int deckIndex;
    AudioFilePlayer& player;
    DeckLoadController& loads;
    const bool& vinylStopMode;
    DeckTransport* other = nullptr;
    ControlListeners<Listener> listeners;

    JUCE_DECLARE_WEAK_REFERENCEABLE (DeckTransport)
    JUCE_DECLARE_NON_COPYABLE (DeckTransport)
};
