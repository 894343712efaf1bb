// Running a set: each tick watches both decks for the end of their track,
// opens the siren between tracks shortly before it, and moves the set on to the
// other deck when a track has played out.

#include "ui/playlist/PlaylistSetRun.h"

#include <utility>

namespace
{
constexpr double sirenBeforeEndSeconds = 1.5;
constexpr double autoShortestSeconds = 2.0;   // shorter tracks (jingles, drops) never fire the siren or advance
constexpr int ticksHeldAfterAdvance = 8;      // 800 ms for the next deck to start before it is judged

double remainingSeconds (const AudioFilePlayer& player)
{
    return player.getLengthSeconds() - player.getPositionSeconds();
}
}   // namespace

PlaylistSetRun::PlaylistSetRun (const AudioFilePlayer* deck1, const AudioFilePlayer* deck2)
    : deck1Player (deck1), deck2Player (deck2),
      // Ends that happened before the run began are not this set's.
      deck1EndsSeen (deck1 != nullptr ? deck1->endsReached.load() : 0),
      deck2EndsSeen (deck2 != nullptr ? deck2->endsReached.load() : 0)
{
}

bool PlaylistSetRun::plays (const AudioFilePlayer* player)
{
    return player != nullptr && player->isPlaying();
}

void PlaylistSetRun::followTrackEnds (Switches switches)
{
    const auto plays1 = plays (deck1Player), plays2 = plays (deck2Player);
    if (advanceHoldTicks > 0)
    {
        // The deck just asked to start may not play yet: only its state is noted.
        // An end meanwhile waits for the first tick after the hold.
        --advanceHoldTicks;
        deck1WasPlaying = plays1;
        deck2WasPlaying = plays2;
        return;
    }
    if (onJudging)
        onJudging();
    fireSirenBeforeEnds (switches, plays1, plays2);
    advanceEndedDeck (switches);
    closeStaleSiren();   // an advance has closed it already
    deck1WasPlaying = plays1;
    deck2WasPlaying = plays2;
}

void PlaylistSetRun::fireSirenBeforeEnds (Switches switches, bool plays1, bool plays2)
{
    if (! switches.autoPlay || sirenFired)
        return;
    for (const auto deck : { 0, 1 })
    {
        if (! (deck == 0 ? plays1 : plays2))
            continue;
        const auto& player = *(deck == 0 ? deck1Player : deck2Player);
        if (player.getLengthSeconds() > autoShortestSeconds && remainingSeconds (player) <= sirenBeforeEndSeconds)
        {
            sirenFired = true;
            if (switches.sirenBetweenTracks && onSirenOpen)
                sirenCalled = onSirenOpen();
            return;
        }
    }
}

// Only a track that played on to its end moves the set on: the player counts
// those ends itself, so a deck stopped by STOP, by a vinyl stop, by the other
// deck's PLAY or by a load is never taken for one, however close to its end it
// stood. Every end is taken once, with AUTO on or off, so switching AUTO on
// later never acts on an old one. At most one deck advances per tick, deck 1
// first; the other's end waits for the next tick.
void PlaylistSetRun::advanceEndedDeck (Switches switches)
{
    for (const auto deck : { 0, 1 })
    {
        const auto* player = deck == 0 ? deck1Player : deck2Player;
        auto& seen = deck == 0 ? deck1EndsSeen : deck2EndsSeen;
        if (player == nullptr || player->endsReached.load() == seen)
            continue;
        seen = player->endsReached.load();
        if (switches.autoPlay && player->getLengthSeconds() > autoShortestSeconds)
        {
            if (onEnded)
                onEnded (deck);
            return;
        }
    }
}

void PlaylistSetRun::advanced (Switches switches)
{
    if (switches.sirenBetweenTracks && onSirenClose)
        onSirenClose();
    sirenCalled = false;
    sirenFired = false;
    advanceHoldTicks = ticksHeldAfterAdvance;
    deck1WasPlaying = deck2WasPlaying = false;
}

bool PlaylistSetRun::deckNearItsEnd (const AudioFilePlayer* player) const
{
    return plays (player) && remainingSeconds (*player) <= sirenBeforeEndSeconds;
}

// The siren fired for a track that no longer ends by itself, or that ended
// without an advance (stopped or moved back by hand, looping, AUTO off, the
// list cleared): it must not wail on, and
// the next track's end fires it again.
void PlaylistSetRun::closeStaleSiren()
{
    if (! sirenFired || deckNearItsEnd (deck1Player) || deckNearItsEnd (deck2Player))
        return;
    sirenFired = false;
    if (std::exchange (sirenCalled, false) && onSirenClose)
        onSirenClose();
}
