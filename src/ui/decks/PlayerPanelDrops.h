#pragma once

#include "ui/decks/DeckFileLoading.h"
#include "ui/decks/DeckPadRow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Drops on a deck: audio files from the desktop and rows dragged out of the
// playlist. The deck only lights while a drag hovers (the whole panel, or the
// pad section) and hands what lands: a file on a pad button to that pad, the
// first usable file to the deck's loading, the further ones to the playlist.
// The panel forwards its drag callbacks here; the panel, its pad row, its
// loading, its clock, its pad section area and its reports outlive this object.
// Message thread only.
class PlayerPanelDrops
{
public:
    struct Reports
    {
        const std::function<void (int pad, juce::File)>& onPadFileDropped;
        const std::function<void (juce::StringArray&)>& onFilesForPlaylist;
    };

    PlayerPanelDrops (juce::Component& panel, const juce::Rectangle<int>& padSectionArea, DeckPadRow& padRow,
                      DeckFileLoading& loading, const std::function<juce::uint32()>& clock, Reports reports);

    static bool isInterestedInFileDrag (const juce::StringArray& files);
    void fileDragEnter (int x, int y);
    void fileDragMove (int x, int y);
    void fileDragExit();
    void filesDropped (const juce::StringArray& files, int x, int y);
    static bool isInterestedInDragSource (const juce::String& description);
    void itemDragEnter();
    void itemDragExit();
    void itemDropped (const juce::String& description);

    // A file drag is over the pad section or over one of the pad buttons.
    bool isHighlightActive() const;
    // A drag went on over the panel or a pad now.
    void noteActivity();
    // A highlight left on by a drag that never ended (no drag in progress for
    // 1.5 s) goes out.
    void endStaleHighlight();
    // The whole panel's highlight, under the children.
    void paintPanelHighlight (juce::Graphics& g) const;
    // The pad section's, over the children.
    void paintPadHighlight (juce::Graphics& g) const;

    bool fileDragActive = false, fileDragOverPads = false;
    // The clock at the last drag activity over the panel or a pad.
    juce::uint32 dragStartMs = 0;

private:
    juce::Component& panel;
    const juce::Rectangle<int>& padSectionArea;
    DeckPadRow& padRow;
    DeckFileLoading& loading;
    const std::function<juce::uint32()>& clock;
    Reports reports;
};
