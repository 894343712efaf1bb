#pragma once

#include <juce_core/juce_core.h>

class MainComponent;

// Both decks of the full-control face playing, as a performer mixes: the face at
// 1440 x 800 in the 2 DECKS view, a session loading two tracks of a tone with
// noise and tremolo (220 Hz on deck 1, 330 Hz on deck 2, so every meter moves),
// both started, their waveforms and colours ready, the engine rendered offline
// on the caller's thread. Message thread only; `main` must outlive it and its
// audio device must not be running.
namespace test
{
class PlayingDecks
{
public:
    // Writes the tracks and the session into `folder` (which must exist); false
    // from ready() when the decks did not load, draw or analyse their tracks.
    PlayingDecks (MainComponent& main, const juce::File& folder, double trackSeconds = 180.0);

    bool ready() const noexcept { return isReady; }

    // Renders the engine for `ms` of audio in whole device blocks, carrying the
    // remainder over to the next call.
    void render (double ms);

private:
    MainComponent& main;
    bool isReady = false;
    double owedFrames = 0.0;
};
}   // namespace test
