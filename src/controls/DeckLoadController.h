#pragma once

#include "controls/RadioController.h"
#include "engine/AudioEngine.h"

#include <juce_events/juce_events.h>

// Loading files into the two decks by the rules of the view, without a window:
// the first track of the evening only cued, a playing deck in vinyl-stop mode
// handing over after its stop, and every load told once the file is in (a file
// the player cannot read never shows as the deck's track). The engine's own
// loads after a vinyl stop are told the same way. The playlist's calls on the
// decks run here too: stops, the hand-over, its loads onto deck 1, the rewind
// and the cue preview; and so do the decks' own PLAY, pause and CUE.
//
// Message thread only; the players read the files on their loading threads.
class DeckLoadController
{
public:
    // Message thread.
    struct Listener
    {
        virtual ~Listener() = default;
        // Deck 0 or 1 now holds `file` (loaded here or by the engine after a stop).
        virtual void deckFileLoaded (int deck, const juce::File& file) = 0;
    };

    // Deck 1's loads from the playlist leave `radio`.
    DeckLoadController (AudioEngine& engine, RadioController& radio);
    ~DeckLoadController();

    // Null: loads still start, but one that lands with nobody listening does
    // nothing more (the window that asked for it has gone).
    void setListener (Listener* newListener) noexcept { listener = newListener; }

    // Deck 0 or 1 reads `file` in the background; once it is in, the deck
    // starts when `start` and the listener hears of it. A failed read changes nothing.
    void load (int deck, const juce::File& file, bool start);
    // The load by the view's rules: the two-deck view and deck 1's first load
    // only cue it, a playing deck in vinyl-stop mode takes it after the stop,
    // otherwise it starts.
    void loadByView (int deck, const juce::File& file, bool singleDeckView, bool vinylStopMode);

    // The playlist's calls; `vinylStopMode` is the header's VINYL STOP MODE.
    // Deck 0 or 1 stops: by its vinyl stop in vinyl-stop mode, else the player's own.
    void stopForPlaylist (int deck, bool vinylStopMode);
    // PLAY beside NEXT TUNE: the idle deck takes over from the playing one. With
    // both playing, deck 1 stops and deck 2 plays on: the room never goes silent.
    void swapPlayingDeck (bool vinylStopMode);
    // A double click in the playlist: deck 2 stops, the radio goes, and deck 1
    // takes the file (only cued the first time), after deck 1's vinyl stop when
    // it plays in vinyl-stop mode.
    void dropToDeck1 (const juce::File& file, bool vinylStopMode);
    // DROP: the same, but a playing deck 1 always hands over through its vinyl stop.
    void vinylDropToDeck1 (const juce::File& file, bool vinylStopMode);
    // REWIND held: the deck the room hears (deck 2 only when it plays alone)
    // rewinds; released: both decks let go.
    void startRewind();
    void releaseRewind();
    // The cue-only player plays a regular file on the cue output (play true),
    // or falls silent. Only the latest call counts: a load that completes after
    // a newer preview or a stop does nothing.
    void previewOnCue (const juce::File& file, bool play);

    // The deck panels' own transport.
    // PLAY on deck 0 or 1: leaves radio mode, then starts the deck alone, or
    // beside the other one while a deck is on cue with the cue bus on.
    void playFromPanel (int deck);
    // PLAY off: a vinyl stop in vinyl-stop mode, else the player's fade; deck 1
    // in radio mode leaves the radio instead (after its vinyl stop).
    void pauseFromPanel (int deck, bool vinylStopMode);
    // CUE on deck 0 or 1 switched: at most one deck is on cue, so switching one
    // on takes the other off. True when the other deck's CUE went off here.
    bool setCue (int deck, bool on);
    bool cueOn (int deck) const noexcept;
    // Deck 0 or 1 starts and the other stops (its vinyl stop in vinyl-stop
    // mode, else its fade), whatever the cue.
    void takeOver (int deck);
    // Deck 0's or 1's vinyl stop, whatever the mode.
    void vinylStop (int deck);

    // Deck 1 has taken a track since the start or the last reset.
    bool deck1LoadedOnce = false;

private:
    AudioFilePlayer& playerOf (int deck) noexcept;
    void tell (int deck, const juce::File& file);

    AudioEngine& engine;
    RadioController& radio;
    Listener* listener = nullptr;
    // Raised by every cue preview and every stop of it.
    int cuePreviewCount = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (DeckLoadController)
};
