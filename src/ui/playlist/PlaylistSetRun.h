#pragma once

#include "engine/AudioFilePlayer.h"

#include <functional>

// Running a set: each tick watches both decks for the end of their track,
// opens the siren between tracks shortly before it, and asks for the set to
// move on to the other deck when a track has played out (its player counts
// those ends); a deck stopped in any other way never does. The siren closes
// when the next track is loaded, or as soon as no deck is near its end any more
// (stopped, moved back, looped, AUTO off, list cleared).
// Message thread only. The players are borrowed and may be null.
class PlaylistSetRun
{
public:
    PlaylistSetRun (const AudioFilePlayer* deck1, const AudioFilePlayer* deck2);

    // The AUTO switch and "Siren between tracks" as they stand at a tick.
    struct Switches
    {
        bool autoPlay = false, sirenBetweenTracks = true;
    };

    // What the run asks of its owner; each is set before the first tick.
    std::function<void()> onJudging;               // each tick that judges the decks, first
    std::function<bool()> onSirenOpen;             // true: someone opened it
    std::function<void()> onSirenClose;            // the siren between tracks closes
    std::function<void (int endedDeck)> onEnded;   // a track played out with AUTO on

    void followTrackEnds (Switches switches);
    // The next track was asked for after an end: the siren closes and the
    // decks are left alone for a moment to start.
    void advanced (Switches switches);

    bool hasSirenFired() const noexcept { return sirenFired; }
    int ticksHeld() const noexcept { return advanceHoldTicks; }

private:
    const AudioFilePlayer* const deck1Player;
    const AudioFilePlayer* const deck2Player;
    bool deck1WasPlaying = false, deck2WasPlaying = false;
    int deck1EndsSeen = 0, deck2EndsSeen = 0;   // the players' end counts taken so far
    bool sirenFired = false;
    bool sirenCalled = false;   // onSirenOpen opened it for the ending track
    int advanceHoldTicks = 0;   // ticks still to skip after an advance

    static bool plays (const AudioFilePlayer* player);
    void fireSirenBeforeEnds (Switches switches, bool plays1, bool plays2);
    void advanceEndedDeck (Switches switches);
    void closeStaleSiren();
    bool deckNearItsEnd (const AudioFilePlayer* player) const;
};
