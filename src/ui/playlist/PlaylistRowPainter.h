#pragma once

#include "ui/playlist/PlaylistEntry.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Column ids of the track table; 2 to 5 are also the sort keys.
namespace PlaylistColumn
{
enum : int
{
    number = 1,
    name = 2,
    bpm = 3,
    key = 4,
    duration = 5,
    status = 6
};
}

// Paints the rows of the track table: the normal look (list position, deck mark,
// name, tempo, key, length, with the playing, loaded, played and missing rows
// told apart) and the 40+ look (big, high-contrast rows for dark stages). Reads the
// palette at every paint, so a theme change shows at the next repaint. Its fonts
// are made once. Message thread only.
class PlaylistRowPainter
{
public:
    PlaylistRowPainter();

    // `row` is the table row (stripes alternate by it).
    void paintBackground (juce::Graphics& g, const PlaylistEntry& entry, int row, int width, int height,
                          bool selected, bool big) const;
    // `entryIndex` is the entry's place in the whole list, shown in "#" also
    // while the list is filtered.
    void paintCell (juce::Graphics& g, const PlaylistEntry& entry, int entryIndex, int columnId, int width,
                    int height, bool selected, bool big) const;

private:
    struct Fonts
    {
        juce::Font number, status, name, bpm, key, duration;
    };

    void paintNormalCell (juce::Graphics& g, const PlaylistEntry& entry, int entryIndex, int columnId, int w, int h,
                          bool selected) const;
    void paintBigCell (juce::Graphics& g, const PlaylistEntry& entry, int entryIndex, int columnId, int w, int h,
                       bool selected) const;
    void paintName (juce::Graphics& g, const PlaylistEntry& entry, int w, int h, bool selected, bool big) const;
    void paintStatus (juce::Graphics& g, const PlaylistEntry& entry, int w, int h, bool selected, bool big) const;
    void paintMissing (juce::Graphics& g, int w, int h, bool selected, bool big) const;
    void paintBigNumber (juce::Graphics& g, const PlaylistEntry& entry, int entryIndex, int w, int h,
                         bool selected) const;

    Fonts normal, big;
    juce::Font badgeFont;
};
