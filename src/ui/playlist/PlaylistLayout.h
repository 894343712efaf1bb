#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

// Where the playlist panel's controls go in each of its four faces: docked
// under the decks (list buttons over the search box and the table), in the
// playlist drawer (two rows of deck and list controls, status labels and a
// summary strip), in the compact player (three buttons, search, table) and
// collapsed (a strip with the title and a "+"). A pure function of the panel's
// size and state, so the geometry is tested without a window; the panel's
// resized() applies it. Any thread.
struct PlaylistLayout
{
    enum class Face
    {
        docked,
        drawer,
        compact,
        collapsed
    };

    // Every placed control, in the panel's button order, then the rest.
    enum Control
    {
        addFiles,
        clear,
        load1,
        play1,
        drop,
        load2,
        play2,
        removeTrack,
        autoPlay,
        save,
        load,
        fileMenu,
        cue,
        cueStop,
        fortyPlus,
        nextTune,
        playNext,
        s1,
        rewindDeck,
        nowPlaying,
        remaining,
        total,
        search,
        table,
        dropZone,
        numControls
    };

    struct Place
    {
        enum class Show
        {
            unchanged,
            shown,
            hidden
        };
        juce::Rectangle<int> bounds;   // empty: (0, 0, 0, 0)
        Show show = Show::unchanged;
        bool keepBounds = false;   // left where it was (FILE v and 40+ when collapsed)
    };

    struct Input
    {
        int width = 0, height = 0;
        Face face = Face::docked;
        bool fortyPlus = false;   // drawer rows 38 px instead of 28
        int headerHeight = 0;     // the table's header
        int rowHeight = 30;       // the table's rows
        bool listEmpty = true;    // the drop zone shows only over an empty list
    };

    // False when the panel is too small to lay out (under 20 px either way):
    // nothing is moved then.
    bool applies = false;
    std::array<Place, numControls> places {};
    std::vector<juce::Line<float>> separators;   // the drawer's vertical dividers
    juce::Rectangle<int> summaryArea;            // the drawer's bottom strip; empty elsewhere
    int nameColumnWidth = 0;                     // 0: column widths stay as they are

    static PlaylistLayout compute (const Input& input);
};
