#pragma once

#include "engine/AudioEngine.h"

#include <juce_events/juce_events.h>

// Loading files into the two decks by the rules of the view, without a window:
// the first track of the evening only cued, a playing deck in vinyl-stop mode
// handing over after its stop, and every load told once the file is in (a file
// the player cannot read never shows as the deck's track). The engine's own
// loads after a vinyl stop are told the same way.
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

    explicit DeckLoadController (AudioEngine& engine);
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

    // Deck 1 has taken a track since the start or the last reset.
    bool deck1LoadedOnce = false;

private:
    AudioFilePlayer& playerOf (int deck) noexcept;
    void tell (int deck, const juce::File& file);

    AudioEngine& engine;
    Listener* listener = nullptr;

    JUCE_DECLARE_WEAK_REFERENCEABLE (DeckLoadController)
};
