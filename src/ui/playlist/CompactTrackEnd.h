#pragma once

#include <juce_core/juce_core.h>

class AudioFilePlayer;

// The compact player's end-of-track rule, kept apart from its window: a track
// that deck 1 played on to its end steps to the next one 200 ms later. Only
// while the compact player is the face on screen: with the full-control face
// shown the playlist (and its AUTO) alone decides what follows a track, so a
// track ending there starts nothing from here. Nor while deck 1 plays the
// radio, nor while the playlist's AUTO already moves on (one end never
// advances twice). Every end the deck counts is taken as it comes, whether or
// not it is acted on, so an old end never acts later; a step that falls due
// while the compact face is hidden is dropped.
//
// Message thread only. It reads the deck's end count and length, which the
// audio and loading threads publish as atomics.
class CompactTrackEnd
{
public:
    static constexpr double nextTrackDelayMs = 200.0;
    // Shorter files (a jingle, a drop) never step on.
    static constexpr double shortestAdvancingSeconds = 0.5;

    // The deck's ends so far are taken as seen.
    explicit CompactTrackEnd (const AudioFilePlayer& deck1);

    // What the compact player is doing at this tick.
    struct Face
    {
        bool shown = false;              // it is the face on screen (a minimised window still counts)
        bool radio = false;              // deck 1 plays a radio station
        bool playlistAdvances = false;   // the playlist's AUTO is on
    };

    // One tick at `nowMs`: true when the step to the next track is due now.
    bool tick (double nowMs, Face face);

    // When the step is due (ms of the caller's clock); 0 when none is.
    double nextTrackDueMs = 0.0;

private:
    const AudioFilePlayer& deck;
    int endsSeen = 0;
};
