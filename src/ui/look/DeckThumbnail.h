#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

class AudioFilePlayer;

// The waveform overview of a deck's file, built on the UI side from the player's
// path and formats, so the engine carries no drawing code. It loads on its
// cache's own thread and tells listeners (the waveform display) as it grows.
// Message thread only; the player must outlive it.
class DeckThumbnail
{
public:
    explicit DeckThumbnail (AudioFilePlayer& player);
    // Waits for a read in hand however long it takes: the cache's own teardown
    // would kill its thread after two seconds, which can abort the program.
    ~DeckThumbnail();

    // Follows the player's current file (clears the picture when none is loaded,
    // or the file can no longer be opened). Reads the file's header here.
    void showPlayerFile();

    juce::AudioThumbnail& get() noexcept { return thumbnail; }

private:
    static constexpr int samplesPerThumbnailSample = 512;

    AudioFilePlayer& player;
    juce::AudioThumbnailCache cache { 4 };
    juce::AudioThumbnail thumbnail;
};
