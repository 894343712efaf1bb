#include "app/DeckLoadController.h"

DeckLoadController::DeckLoadController (AudioEngine& audioEngine) : engine (audioEngine)
{
    // A load the engine did after a vinyl stop shows only once the file is in.
    engine.onDeck1Loaded = [this] (const juce::File& file) { tell (0, file); };
    engine.onDeck2Loaded = [this] (const juce::File& file) { tell (1, file); };
}

DeckLoadController::~DeckLoadController()
{
    engine.onDeck1Loaded = nullptr;
    engine.onDeck2Loaded = nullptr;
}

AudioFilePlayer& DeckLoadController::playerOf (int deck) noexcept
{
    return deck == 0 ? engine.deck1Player : engine.deck2Player;
}

void DeckLoadController::tell (int deck, const juce::File& file)
{
    if (listener != nullptr)
        listener->deckFileLoaded (deck, file);
}

void DeckLoadController::load (int deck, const juce::File& file, bool start)
{
    playerOf (deck).loadFileAsync (file, [weak = juce::WeakReference<DeckLoadController> (this), deck, file, start] (bool success) {
        auto* self = weak.get();
        if (self == nullptr || self->listener == nullptr || ! success)
            return;
        if (start)
            self->playerOf (deck).play();
        self->tell (deck, file);
    });
}

void DeckLoadController::loadByView (int deck, const juce::File& file, bool singleDeckView, bool vinylStopMode)
{
    auto start = singleDeckView;
    if (singleDeckView && deck == 0 && ! deck1LoadedOnce)
    {
        deck1LoadedOnce = true;
        start = false;   // the first track of the evening is only cued
    }
    else if (singleDeckView && vinylStopMode && playerOf (deck).isPlaying())
    {
        // The engine loads it when the stop ends and announces it then: a file it
        // cannot read never shows as the deck's track.
        if (deck == 0)
            engine.queueDeck1LoadAfterStop (file.getFullPathName());
        else
            engine.queueDeck2LoadAfterStop (file.getFullPathName());
        return;
    }
    load (deck, file, start);
}
