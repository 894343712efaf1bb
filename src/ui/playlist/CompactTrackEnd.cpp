/*
 * Compares the deck's count of ends with the last one seen and turns a change into one delayed
 * step.
 */
#include "ui/playlist/CompactTrackEnd.h"

#include "engine/AudioFilePlayer.h"

CompactTrackEnd::CompactTrackEnd (const AudioFilePlayer& deck1)
    : deck (deck1),
      endsSeen (deck1.endsReached.load())
{
}

bool CompactTrackEnd::tick (double nowMs, Face face)
{
    bool due = false;
    if (nextTrackDueMs > 0.0 && (nowMs >= nextTrackDueMs || ! face.shown))
    {
        due = nowMs >= nextTrackDueMs && face.shown && ! face.radio && ! face.playlistAdvances;
        nextTrackDueMs = 0.0;
    }
    // Read after the pending step is settled, so a deadline set now is not cleared in the same
    // tick: an end seen at 1000 ms is due from 1200 ms.
    const auto ends = deck.endsReached.load();
    const bool ended = ends != endsSeen;
    endsSeen = ends;
    if (ended && face.shown && ! face.radio && deck.getLengthSeconds() > shortestAdvancingSeconds)
        nextTrackDueMs = nowMs + nextTrackDelayMs;
    return due;
}
