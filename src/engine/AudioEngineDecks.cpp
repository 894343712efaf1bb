// The decks' transport as the engine couples it: starting one deck stops the
// other, a load can wait behind a vinyl stop, and the gesture endings the render
// notices (audio thread) are carried out later on the message thread.

#include "engine/AudioEngine.h"

namespace
{
// A coupling vinyl stop (the other deck was started) ends the deck this long after the press.
constexpr double couplingStopSeconds = 1.6;
}   // namespace

bool AudioEngine::playDeck1()
{
    startDeckCoupled (0);
    return startDeck (0);
}

bool AudioEngine::playDeck2()
{
    startDeckCoupled (1);
    return startDeck (1);
}

void AudioEngine::startDeckCoupled (int deckIndex)
{
    // Starting a deck cancels its own vinyl stop at once.
    cancelVinylStop (deckIndex);

    const auto other = 1 - deckIndex;
    if (! isDeckPlaying (other))
        return;

    if (vinylStopMode.load())
    {
        // The render stops the other deck when its countdown runs out.
        deckPlayer (other).stopUnderWay = true;
        (other == 0 ? deck1TapeStop : deck2TapeStop).startStopping();
        (other == 0 ? deck1VinylStopActive : deck2VinylStopActive) = true;
        (other == 0 ? deck1StopCountdown : deck2StopCountdown) = static_cast<int> (sampleRate.load() * couplingStopSeconds);
    }
    else
    {
        fadeOutDeck (other);
    }
}

// A vinyl stop called off, and with it whatever it was to do at its end: a
// coupling stop, a transport stop, a queued load.
void AudioEngine::cancelVinylStop (int deckIndex)
{
    (deckIndex == 0 ? deck1TapeStop : deck2TapeStop).reset();
    (deckIndex == 0 ? deck1StopCountdown : deck2StopCountdown) = 0;
    (deckIndex == 0 ? deck1StopOnVinylEnd : deck2StopOnVinylEnd) = false;
    (deckIndex == 0 ? deck1LoadOnVinylEnd : deck2LoadOnVinylEnd) = false;
    (deckIndex == 0 ? pendingDeck1Stop : pendingDeck2Stop) = false;
    (deckIndex == 0 ? deck1VinylStopActive : deck2VinylStopActive) = false;
}

// With no render running: the deck pauses where it stands (the player completes
// its stop without one), and no gesture under way ends by itself later in a
// start (a rewind restarts its deck, a vinyl stop may load and play the next track).
void AudioEngine::restDeck (int deckIndex)
{
    cancelVinylStop (deckIndex);
    (deckIndex == 0 ? pendingDeck1Load : pendingDeck2Load) = false;
    (deckIndex == 0 ? deck1RewindActive : deck2RewindActive) = false;
    (deckIndex == 0 ? pendingDeck1Restart : pendingDeck2Restart) = false;
    auto& player = deckPlayer (deckIndex);
    player.rewindHold = false;
    player.stopUnderWay = false;
    if (isDeckPlaying (deckIndex))
        fadeOutDeck (deckIndex);
}

void AudioEngine::queueDeck1LoadAfterStop (const juce::String& path)
{
    // The load waits until the vinyl stop reaches standstill, even from a stopped deck.
    pendingDeck1LoadPath = path;
    deck1LoadOnVinylEnd = true;
    startVinylStop (0);
}

void AudioEngine::queueDeck2LoadAfterStop (const juce::String& path)
{
    pendingDeck2LoadPath = path;
    deck2LoadOnVinylEnd = true;
    startVinylStop (1);
}

void AudioEngine::startVinylStop (int deckIndex)
{
    if (deckIndex != 0 && deckIndex != 1)
        return;
    // Active before the request, so the render never sees a stop it does not account for.
    (deckIndex == 0 ? deck1VinylStopActive : deck2VinylStopActive) = true;
    deckPlayer (deckIndex).stopUnderWay = true;
    (deckIndex == 0 ? deck1TapeStop : deck2TapeStop).startStopping();
    (deckIndex == 0 ? deck1StopOnVinylEnd : deck2StopOnVinylEnd) = true;
}

void AudioEngine::startDeckRewind (int deckIndex)
{
    if (deckIndex != 0 && deckIndex != 1)
        return;
    (deckIndex == 0 ? deck1RewindActive : deck2RewindActive) = true;
    deckPlayer (deckIndex).rewindHold = true;
    // Ignored by the block while a backspin already runs.
    (deckIndex == 0 ? deck1Rewind : deck2Rewind).trigger();
}

void AudioEngine::releaseDeckRewind (int deckIndex)
{
    if (deckIndex != 0 && deckIndex != 1)
        return;
    (deckIndex == 0 ? deck1Rewind : deck2Rewind).fastStop = true;
}

void AudioEngine::processPendingDeckActions()
{
    // Stops before loads before restarts, deck 1 before deck 2.
    if (pendingDeck1Stop.exchange (false))
        stopDeckAtStart (0);
    if (pendingDeck2Stop.exchange (false))
        stopDeckAtStart (1);

    // A file that cannot be read is neither played nor announced: the deck stays paused.
    const auto load = [this] (int deckIndex, const juce::String& path, const std::function<void (const juce::File&)>& loaded) {
        if (loadDeckAndPlay (deckIndex, path) && loaded)
            loaded (juce::File::createFileWithoutCheckingPath (path));
    };
    if (pendingDeck1Load.exchange (false))
        load (0, pendingDeck1LoadPath, onDeck1Loaded);
    if (pendingDeck2Load.exchange (false))
        load (1, pendingDeck2LoadPath, onDeck2Loaded);

    if (pendingDeck1Restart.exchange (false))
        restartDeckFromTop (0);
    if (pendingDeck2Restart.exchange (false))
        restartDeckFromTop (1);
}

// The deck players and the radio streamer meet the engine here.
void AudioEngine::renderDeck1Source (juce::AudioBuffer<float>& bus, int n) noexcept
{
    deck1Player.renderDeckBlock (juce::AudioSourceChannelInfo (&bus, 0, n));
}

void AudioEngine::renderDeck2Source (juce::AudioBuffer<float>& bus, int n) noexcept
{
    deck2Player.renderDeckBlock (juce::AudioSourceChannelInfo (&bus, 0, n));
}

void AudioEngine::renderRadioSource (juce::AudioBuffer<float>& bus, int n) noexcept
{
    radio.readSamples (bus, 0, n);
}

void AudioEngine::renderPreviewSource (juce::AudioBuffer<float>& bus, int n) noexcept
{
    playlistPlayer.renderDeckBlock (juce::AudioSourceChannelInfo (&bus, 0, n));
}

bool AudioEngine::isPreviewLoaded() const noexcept { return playlistPlayer.loaded.load(); }

AudioFilePlayer& AudioEngine::deckPlayer (int deckIndex) noexcept
{
    return deckIndex == 0 ? deck1Player : deck2Player;
}

bool AudioEngine::isDeckPlaying (int deckIndex) { return deckPlayer (deckIndex).isPlaying(); }

bool AudioEngine::startDeck (int deckIndex)
{
    auto& player = deckPlayer (deckIndex);
    player.play();
    return player.isPlaying();
}

void AudioEngine::fadeOutDeck (int deckIndex) { deckPlayer (deckIndex).stop(); }

void AudioEngine::stopDeckAtStart (int deckIndex) { deckPlayer (deckIndex).stopAndReturnToStart(); }

bool AudioEngine::loadDeckAndPlay (int deckIndex, const juce::String& path)
{
    auto& player = deckPlayer (deckIndex);
    if (! player.loadFile (juce::File::createFileWithoutCheckingPath (path)))
        return false;
    player.play();
    return true;
}

void AudioEngine::restartDeckFromTop (int deckIndex)
{
    auto& player = deckPlayer (deckIndex);
    player.seek (0.0);
    if (player.rewindHold.load())
        player.restartFadeIn();
    player.rewindHold = false;
    player.play();
}

//==============================================================================
// Audio thread: the render's half of the gestures.

void AudioEngine::endGestures (int n) noexcept
{
    countDownCouplingStop (deck1StopCountdown, deck1VinylStopActive, deck1TapeStop, deck1Player, pendingDeck1Stop, n);
    countDownCouplingStop (deck2StopCountdown, deck2VinylStopActive, deck2TapeStop, deck2Player, pendingDeck2Stop, n);
    endVinylStopAtStandstill (deck1TapeStop, deck1Player, deck1StopOnVinylEnd, deck1VinylStopActive, deck1LoadOnVinylEnd, pendingDeck1Load);
    endVinylStopAtStandstill (deck2TapeStop, deck2Player, deck2StopOnVinylEnd, deck2VinylStopActive, deck2LoadOnVinylEnd, pendingDeck2Load);
    endRewind (deck1Rewind, deck1RewindActive, pendingDeck1Restart);
    endRewind (deck2Rewind, deck2RewindActive, pendingDeck2Restart);
}

void AudioEngine::countDownCouplingStop (std::atomic<int>& countdown, std::atomic<bool>& vinylStopActive,
                                         TapeStop& tapeStop, AudioFilePlayer& player, std::atomic<bool>& pendingStop,
                                         int n) noexcept
{
    auto left = countdown.load();
    if (left <= 0)
        return;
    // The time is up only once the stop also stands still: a slow stop outlasts the
    // countdown, and cutting it would drop the deck from a clearly audible level.
    // One sample left keeps the check going without restarting the count.
    const auto stillWinding = tapeStop.stopping.load() && ! tapeStop.stopped.load();
    const auto next = left > n ? left - n : (stillWinding ? 1 : 0);
    // A clear or a new countdown stored meanwhile by the message thread wins.
    if (! countdown.compare_exchange_strong (left, next) || next > 0)
        return;
    vinylStopActive = false;
    tapeStop.resetNow();
    // Silent at once; the message thread then returns it to the start.
    player.stopped = true;
    pendingStop = true;
}

void AudioEngine::endVinylStopAtStandstill (TapeStop& tapeStop, AudioFilePlayer& player, std::atomic<bool>& stopOnVinylEnd,
                                            std::atomic<bool>& vinylStopActive, std::atomic<bool>& loadOnVinylEnd,
                                            std::atomic<bool>& pendingLoad) noexcept
{
    if (! stopOnVinylEnd.load() || ! tapeStop.stopped.load())
        return;
    stopOnVinylEnd = false;
    vinylStopActive = false;
    tapeStop.resetNow();
    // Paused either way: with the stop reset, the old track would otherwise play at
    // full speed until the message thread gets to the queued load.
    player.paused = true;
    if (loadOnVinylEnd.exchange (false))
        pendingLoad = true;
}

void AudioEngine::endRewind (DeckRewind& rewind, std::atomic<bool>& rewindActive, std::atomic<bool>& pendingRestart) noexcept
{
    if (! rewind.done.exchange (false))
        return;
    rewindActive = false;
    pendingRestart = true;
}
