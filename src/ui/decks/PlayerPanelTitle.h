#pragma once

#include "controls/DeckTransport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class AudioFilePlayer;
class WaveformDisplay;

// The deck's title line and clocks: the name of the file the deck shows (a
// newly shown file also restarts the waveform's colour analysis), and, as
// the deck timer keeps them, "DECK 1 | name | -time left" (red in the last
// 1.5 s of a playing track) with the time left and elapsed on the clock
// labels. It reads the deck's player for where it stands and the transport
// for whether it is loaded and playing. The labels, the waveform and the
// title's prefix belong to the deck panel, which outlives this object.
// Message thread only.
class PlayerPanelTitle
{
public:
    struct Views
    {
        juce::Label &title, &remaining, &elapsed;
        // Built by the panel after this object.
        std::unique_ptr<WaveformDisplay>& waveform;
    };

    // `deckId`: "DECK 1" / "DECK 2", the title's prefix.
    PlayerPanelTitle (Views views, AudioFilePlayer& player, const DeckTransport& transport, const juce::String& deckId);

    // Shows a file the deck has loaded by any route: its name (extension kept)
    // on the title line, and the waveform's colour analysis restarted.
    void showFile (const juce::String& path);
    // The same, only for an existing file, and when the name differs from the
    // shown one or the waveform has no analysis yet.
    void showFileIfChanged (const juce::String& path);
    // No file: the name forgotten, the title in the plain text colour.
    void clear();
    // The title and the clocks as the player stands now; the title is set only when it changed.
    void showClock();

    // "mm:ss.t", each part truncated.
    static juce::String formatDeckTime (double seconds);

    // The file name of the last file the deck showed.
    juce::String loadedFileName;

private:
    Views views;
    AudioFilePlayer& player;
    const DeckTransport& transport;
    const juce::String& deckId;
};
