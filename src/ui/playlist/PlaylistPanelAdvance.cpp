// Running a set: each tick watches both decks for the end of their track,
// opens the siren between tracks shortly before it, and moves the set on to the
// other deck when a track has played out.

#include "ui/playlist/PlaylistPanel.h"

#include <utility>

namespace
{
constexpr double sirenBeforeEndSeconds = 1.5;
constexpr double endWithinSeconds = 1.0;        // seen playing this close to the end: the track has played out
constexpr double autoShortestSeconds = 2.0;     // shorter tracks (jingles, drops) never fire the siren or advance
constexpr double plainShortestSeconds = 0.1;
constexpr int ticksHeldAfterAdvance = 8;        // 800 ms for the next deck to start before it is judged

bool plays (const AudioFilePlayer* player) { return player != nullptr && player->isPlaying(); }

double remainingSeconds (const AudioFilePlayer& player)
{
    return player.getLengthSeconds() - player.getPositionSeconds();
}
} // namespace

void PlaylistPanel::followTrackEnds()
{
    const auto plays1 = plays (deck1Player), plays2 = plays (deck2Player);
    if (advanceHoldTicks > 0)
    {
        // The deck just asked to start may not play yet: only its state is noted.
        --advanceHoldTicks;
        deck1WasPlaying = plays1;
        deck2WasPlaying = plays2;
        return;
    }
    keepPlayButtonsInStep();
    markTrackEnds (plays1, plays2);
    advanceEndedDeck (plays1, plays2);
    closeStaleSiren();   // an advance has closed it already
    deck1WasPlaying = plays1;
    deck2WasPlaying = plays2;
}

void PlaylistPanel::markTrackEnds (bool plays1, bool plays2)
{
    for (const auto deck : { 0, 1 })
    {
        if (! (deck == 0 ? plays1 : plays2))
            continue;
        const auto& player = *(deck == 0 ? deck1Player : deck2Player);
        auto& endReached = deck == 0 ? deck1EndReached : deck2EndReached;
        const auto length = player.getLengthSeconds(), remaining = remainingSeconds (player);
        // A track moved back from its last second has not ended: a later stop by
        // hand must not start the next one.
        if (remaining > endWithinSeconds)
            endReached = false;
        if (length > (autoPlay ? autoShortestSeconds : plainShortestSeconds) && remaining < endWithinSeconds)
            endReached = true;
        if (autoPlay && length > autoShortestSeconds && remaining <= sirenBeforeEndSeconds && ! sirenFired)
        {
            sirenFired = true;
            if (sirenBetweenTracks && onSirenBetweenTracks)
            {
                sirenCalled = true;
                onSirenBetweenTracks();
            }
        }
    }
}

// At most one deck advances per tick, deck 1 first.
void PlaylistPanel::advanceEndedDeck (bool plays1, bool plays2)
{
    for (const auto deck : { 0, 1 })
    {
        const auto* player = deck == 0 ? deck1Player : deck2Player;
        auto& endReached = deck == 0 ? deck1EndReached : deck2EndReached;
        const auto wasPlaying = deck == 0 ? deck1WasPlaying : deck2WasPlaying;
        if (wasPlaying && ! (deck == 0 ? plays1 : plays2) && endReached && player != nullptr && ! player->isLooping())
        {
            endReached = false;
            return autoAdvance (deck);
        }
    }
}

void PlaylistPanel::autoAdvance (int endedDeck)
{
    if (! autoPlay || entries.isEmpty())
        return;
    const auto next = nextEntryIndex (currentIndex);
    if (next < 0)
        return;
    loadTrackToDeck (next, endedDeck == 0 ? 1 : 0, true);
    if (sirenBetweenTracks && onSirenBetweenTracksEnd)
        onSirenBetweenTracksEnd();
    sirenCalled = false;
    sirenFired = false;
    advanceHoldTicks = ticksHeldAfterAdvance;
    deck1WasPlaying = deck2WasPlaying = false;
}

bool PlaylistPanel::deckNearItsEnd (const AudioFilePlayer* player) const
{
    return plays (player) && remainingSeconds (*player) <= sirenBeforeEndSeconds;
}

// The siren fired for a track that no longer ends by itself, or that ended
// without an advance (stopped or moved back by hand, looping, AUTO off, the
// list cleared): it must not wail on, and
// the next track's end fires it again.
void PlaylistPanel::closeStaleSiren()
{
    if (! sirenFired || deckNearItsEnd (deck1Player) || deckNearItsEnd (deck2Player))
        return;
    sirenFired = false;
    if (std::exchange (sirenCalled, false) && onSirenBetweenTracksEnd)
        onSirenBetweenTracksEnd();
}
