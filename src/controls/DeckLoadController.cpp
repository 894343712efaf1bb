/*
 * Decides for each request whether a deck loads at once, waits for its vinyl stop, starts or stays
 * cued, and passes the work to the engine and its players. A file reaches the listener by one of
 * two paths, both ending in tell(): the callback of load(), or the engine's own callback after a
 * queued load. Stops and hand-overs read the decks' playing state at the moment of the call. The
 * cue preview uses a separate player and a running count that makes older loads give way.
 */
#include "controls/DeckLoadController.h"

#include "platform/RegularFile.h"

DeckLoadController::DeckLoadController (AudioEngine& audioEngine, RadioController& deck1Radio)
    : engine (audioEngine), radio (deck1Radio)
{
    // A load the engine did after a vinyl stop shows only once the file is in.
    engine.onDeck1Loaded = [this] (const juce::File& file) { tell (0, file); };
    engine.onDeck2Loaded = [this] (const juce::File& file) { tell (1, file); };
}

DeckLoadController::~DeckLoadController()
{
    // The engine's callbacks hold a bare pointer to this object, so they are cleared before it
    // goes.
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
    // The read may finish after this object is destroyed, so the callback holds a weak reference
    // and gives up when it is gone. The deck is started before the listener hears of the file.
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
        // Going on to load() as well would replace the track while the deck is still stopping.
        return;
    }
    load (deck, file, start);
}

void DeckLoadController::stopForPlaylist (int deck, bool vinylStopMode)
{
    if (vinylStopMode)
        engine.startVinylStop (deck);
    else
        playerOf (deck).stop();
}

void DeckLoadController::swapPlayingDeck (bool vinylStopMode)
{
    // Both states are read before anything starts, because starting a deck would change the
    // answer. The incoming deck is started before the outgoing one is stopped. With neither
    // playing, deck 1 simply starts.
    const auto deck1Plays = engine.deck1Player.isPlaying(), deck2Plays = engine.deck2Player.isPlaying();
    if (deck1Plays)
    {
        if (! deck2Plays)
            engine.deck2Player.play();
        stopForPlaylist (0, vinylStopMode);
        return;   // with both playing, deck 2 plays on
    }
    engine.deck1Player.play();
    if (deck2Plays)
        stopForPlaylist (1, vinylStopMode);
}

void DeckLoadController::playFromPanel (int deck)
{
    if (radio.on)
        radio.stop();
    // Needs both the cue bus on and a deck on cue; a CUE flag alone still lets the pressed deck
    // take over.
    const auto besideTheOther = engine.cueMode.load() != CueMode::off && (engine.cueDeck1.load() || engine.cueDeck2.load());
    if (besideTheOther)
        playerOf (deck).play();
    else
        takeOver (deck);
}

void DeckLoadController::takeOver (int deck)
{
    if (deck == 0)
        engine.playDeck1();
    else if (deck == 1)
        engine.playDeck2();
}

void DeckLoadController::vinylStop (int deck) { engine.startVinylStop (deck); }

void DeckLoadController::pauseFromPanel (int deck, bool vinylStopMode)
{
    if (deck == 0 && radio.on)
    {
        if (vinylStopMode)
            engine.startVinylStop (0);
        radio.stop();
        return;
    }
    stopForPlaylist (deck, vinylStopMode);
}

bool DeckLoadController::setCue (int deck, bool on)
{
    (deck == 0 ? engine.cueDeck1 : engine.cueDeck2) = on;
    // Switching a deck's CUE off leaves the other deck's flag alone.
    if (! on)
        return false;
    (deck == 0 ? engine.cueDeck2 : engine.cueDeck1) = false;
    return true;
}

bool DeckLoadController::cueOn (int deck) const noexcept { return (deck == 0 ? engine.cueDeck1 : engine.cueDeck2).load(); }

void DeckLoadController::dropToDeck1 (const juce::File& file, bool vinylStopMode)
{
    if (engine.deck2Player.isPlaying())
        stopForPlaylist (1, vinylStopMode);
    if (radio.on)
        radio.stop();
    // Checked before the playing state, so the first track is cued without start even in
    // vinyl-stop mode.
    if (! deck1LoadedOnce)
    {
        deck1LoadedOnce = true;
        return load (0, file, false);   // the first track of the evening is only cued
    }
    if (engine.deck1Player.isPlaying() && vinylStopMode)
        return engine.queueDeck1LoadAfterStop (file.getFullPathName());   // told when the engine has it in
    load (0, file, true);
}

// Here vinylStopMode only decides how deck 2 stops; deck 1's hand-over depends solely on whether
// it is playing.
void DeckLoadController::vinylDropToDeck1 (const juce::File& file, bool vinylStopMode)
{
    if (engine.deck2Player.isPlaying())
        stopForPlaylist (1, vinylStopMode);
    if (radio.on)
        radio.stop();
    if (engine.deck1Player.isPlaying())
        return engine.queueDeck1LoadAfterStop (file.getFullPathName());
    load (0, file, true);
}

void DeckLoadController::startRewind()
{
    // With both decks playing, or neither, this picks deck 0.
    const auto onlyDeck2 = engine.deck2Player.isPlaying() && ! engine.deck1Player.isPlaying();
    engine.startDeckRewind (onlyDeck2 ? 1 : 0);
}

void DeckLoadController::releaseRewind()
{
    // The rewinding deck is not remembered, and the playing states may have changed since the
    // press, so both are released.
    engine.releaseDeckRewind (0);
    engine.releaseDeckRewind (1);
}

void DeckLoadController::previewOnCue (const juce::File& file, bool play)
{
    // Each call takes a new number, and a load acts only if its number is still the latest. If a
    // preview takes 5 and a stop then raises the count to 6, the load numbered 5 finds 6 and
    // leaves the player silent.
    const auto ticket = ++cuePreviewCount;
    auto& preview = engine.playlistPlayer;
    // The old preview is silenced at once, before the new file is checked or read.
    preview.stopped = true;
    preview.paused = true;
    // Regular files only: a pipe or a device would hold the player's loader.
    if (! play || file.getFullPathName().isEmpty() || ! isRegularFile (file.getFullPathName()))
    {
        engine.cueDeckPL = false;
        return;
    }
    preview.loadFileAsync (file, [weak = juce::WeakReference<DeckLoadController> (this), ticket] (bool success) {
        auto* self = weak.get();
        if (self == nullptr || ! success || self->cuePreviewCount != ticket)
            return;
        auto& player = self->engine.playlistPlayer;
        // The cue volume is read when the file lands, so a change made during loading counts.
        player.setVolume (juce::jlimit (0.0f, 1.0f, self->engine.cueVolume.load()));
        player.stopped = false;
        player.paused = false;
        player.play();
        self->engine.cueDeckPL = true;
    });
}
