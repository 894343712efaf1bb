#pragma once

#include "ui/playlist/PlaylistTableModel.h"
#include "ui/playlist/PlaylistTrackList.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Drags over the playlist panel: audio files from the desktop (highlighted
// while they hover, handed on when dropped), and rows dragged within the list
// to reorder it, with the marker where they would land. The panel is the drop
// target and forwards each call here; a row's drag carries the table model's
// "PlaylistRow:" description.
//
// Message thread only. The panel, its table, the list and the table model are
// borrowed and outlive this.
class PlaylistDrags
{
public:
    PlaylistDrags (juce::Component& owner, juce::TableListBox& tableShown, PlaylistTrackList& entries,
                   PlaylistTableModel& tableRows);

    bool fileDragHover = false;          // files dragged over the panel: the highlight shows
    juce::uint32 lastFileDragTime = 0;   // clock() at the last file-drag enter or move
    int dropInsertRow = -1;              // where a dragged row would land; -1 no row drag over the table
    // Milliseconds for the highlight's timeout; tests give their own.
    std::function<juce::uint32()> clock = [] { return juce::Time::getMillisecondCounter(); };

    static bool isInterestedInFileDrag (const juce::StringArray& files);
    void fileDragEnter();
    void fileDragMove();
    void fileDragExit();
    // The highlight goes; the owner adds the files.
    void filesDropped() noexcept { fileDragHover = false; }
    // Every tick: a drag that left without an exit notice does not keep the highlight.
    void endStaleFileDrag();

    static bool isInterestedInDragSource (const juce::var& description);
    void itemDragMove (juce::Point<int> panelPosition);
    void itemDragExit();
    // A row dropped: moved to where it landed (not while filtered).
    void itemDropped (const juce::var& description, juce::Point<int> panelPosition);

    // Over the rows: the marker where a dragged row would land, while the list shows.
    void paintDropMarker (juce::Graphics& g, bool listShown) const;
    // Over everything: the highlight of hovering files.
    void paintFileHover (juce::Graphics& g) const;

private:
    juce::Component& panel;
    juce::TableListBox& table;
    PlaylistTrackList& list;
    PlaylistTableModel& rows;

    int rowDropTarget (juce::Point<int> panelPosition) const;

    JUCE_DECLARE_NON_COPYABLE (PlaylistDrags)
};
