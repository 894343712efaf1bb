#pragma once

#include "ui/playlist/PlaylistLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The playlist panel's nineteen buttons with their faces, tooltips and roles
// (pressed on mouse-down, toggling); MIDI targets and learn-by-click read the
// "midiParam" property of those that carry one. The panel lays them out and
// wires their handlers.
//
// Message thread only.
struct PlaylistButtons
{
    PlaylistButtons();

    juce::TextButton addFilesButton { "ADD FILES" }, clearButton { "CLEAR" }, load1Button { "LOAD 1" },
        play1Button { "PLAY" }, dropButton { "DROP" }, load2Button { "LOAD 2" }, play2Button { "PLAY" },
        removeButton { "REMOVE" }, autoButton { "AUTO" }, saveButton { "SAVE" }, loadButton { "LOAD" },
        fileMenuButton { "FILE v" }, cueButton { "CUE" }, cueStopButton { "CUE STOP" }, fortyPlusButton { "40+" },
        nextTuneButton { "NEXT TUNE" }, playNextButton { "PLAY" }, s1Button { "S1" }, rewindButton { "REWIND" };

    // Children of `parent` in the panel's order: 40+ hidden (it shows only in the drawer), the rest shown.
    void addTo (juce::Component& parent);
    juce::TextButton& operator[] (PlaylistLayout::Control control);
    // The PLAY buttons lit as their decks play (no handler runs).
    void showPlaying (bool deck1Plays, bool deck2Plays);
    // The compact player's quieter ADD FILES, SAVE and LOAD, or the usual look back.
    void styleCompact (bool compact);

    JUCE_DECLARE_NON_COPYABLE (PlaylistButtons)
};
