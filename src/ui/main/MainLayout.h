#pragma once

#include "ui/main/SectionRule.h"

#include <juce_graphics/juce_graphics.h>

// The main column as the performer left it: its open sections (all collapsed at
// start) and where the one playlist panel is. The main component keeps it, the
// section rule changes its sections and the layout places the column by it.
// A plain value; any thread.
struct ColumnState
{
    ColumnSections sections;
    // Mirror of the docked playlist panel's own expanded flag.
    bool playlistExpanded = true;
    // The playlist panel is inside the playlist drawer, or inside the compact player.
    bool playlistInDrawer = false, playlistInCompactPlayer = false;
};

// Where everything of the full-control face goes, as a pure function of the
// window size and the layout state: a 52-pixel header row (logo area, three
// groups of buttons spaced evenly, RADIO at the right) over a main column that
// stacks the deck container and the docked playlist at the top and the four
// effect sections, open or collapsed, at the bottom. The notices, while there
// are any, take a band of their own just above the sections: the playlist
// (or, without room, the decks) gives way, the sections stay where they are,
// and nothing a performer plays lies under a notice. No component is touched
// here; MainComponent::resized applies the result.
// Any thread (no state); any size, 0 x 0 included, gives sizes of at least 0.
namespace MainLayout
{
struct Input
{
    int width = 0, height = 0;
    // The compact player's hold on the playlist plays no part here.
    ColumnState column;
    // The recording clock is visible and shows text: the third group makes room for it.
    bool clockShown = false;
    // buttonWidthForText of "SETTINGS", "MIC" and "LINE" at headerRowHeight (height).
    int settingsWidth = 0, micWidth = 0, lineWidth = 0;
    // What the notices need at columnWidth (width) to show whole; 0 for none.
    int noticeHeight = 0;
};

// The header controls that are placed. Every other header control (AUDIO SETUP,
// THEME, the cue-mode box, CUE DEV, INIT, EXT IN, VINYL STOP MODE) and the
// sample-pad panel get empty bounds: alive for menus and MIDI, never seen.
struct Header
{
    juce::Rectangle<int> settings, midiLearn, keyAssign, mic, line;
    juce::Rectangle<int> oneDeck, twoDecks, playlist, master;
    juce::Rectangle<int> rec, clock, session;   // clock empty unless shown
    juce::Rectangle<int> radio;
};

struct Result
{
    Header header;
    juce::Rectangle<int> deckContainer;
    // The docked playlist: placed only when it is not in its drawer (the drawer
    // lays it out then); shown when at least 60 pixels are left for it.
    bool playlistPlaced = false, playlistVisible = false;
    juce::Rectangle<int> playlist;
    // "^" over the docked playlist, "v" while the playlist is in its drawer.
    juce::Rectangle<int> popOutButton;
    const char* popOutText = "^";
    juce::Rectangle<int> equaliser, siren, delay, reverb, crossover;
    // The notices' band: empty while there are none.
    juce::Rectangle<int> notices;
};

constexpr int maxHeaderHeight = 52;

// The height of the header's button row for a component `height` pixels high
// (30 from a full 52-pixel header); text-sized buttons are measured at it.
int headerRowHeight (int height);
// The main column's width in a component `width` pixels wide.
int columnWidth (int width);

Result compute (const Input& input);
}   // namespace MainLayout
