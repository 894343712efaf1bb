/*
 * Turns the panel's drag callbacks into highlight state and passes on what is dropped. File drags
 * set fileDragActive and fileDragOverPads and stamp dragStartMs; the two paint methods read those
 * flags together with the pad row's own drag state. A drop goes to the pad under it or to the
 * deck's loading, which hands back files for the playlist. endStaleHighlight clears the state when
 * a drag stops without an exit.
 */
#include "ui/decks/PlayerPanelDrops.h"

#include "ui/decks/DeckHighlight.h"
#include "ui/look/AudioFileTypes.h"
#include "platform/PathBytes.h"

#include <algorithm>

namespace
{
constexpr juce::uint32 staleDragMs = 1500;
constexpr juce::uint32 dropFill = 0x26aaaaaa, dropLine = 0xffaaaaaa;
constexpr juce::uint32 padDropFill = 0x298fe39a, padDropLine = 0xff8fe39a;
}   // namespace

// The area, clock and report callbacks are held by reference, so a new layout or a callback
// assigned after construction is seen without telling this object.
PlayerPanelDrops::PlayerPanelDrops (juce::Component& deckPanel, const juce::Rectangle<int>& padSection,
                                    DeckPadRow& pads, DeckFileLoading& fileLoading,
                                    const std::function<juce::uint32()>& panelClock, Reports dropReports)
    : panel (deckPanel),
      padSectionArea (padSection),
      padRow (pads),
      loading (fileLoading),
      clock (panelClock),
      reports (dropReports)
{
}

bool PlayerPanelDrops::isHighlightActive() const { return fileDragOverPads || padRow.anyDragOver(); }

bool PlayerPanelDrops::isInterestedInFileDrag (const juce::StringArray& files)
{
    return std::any_of (files.begin(), files.end(), [] (const juce::String& path) { return isAcceptedDropFile (path); });
}

void PlayerPanelDrops::noteActivity() { dragStartMs = clock(); }

void PlayerPanelDrops::fileDragEnter (int x, int y)
{
    fileDragActive = true;
    fileDragOverPads = padSectionArea.contains (x, y);
    dragStartMs = clock();
    panel.repaint();
}

void PlayerPanelDrops::fileDragMove (int x, int y)
{
    fileDragActive = true;
    // Stamped before the early return, so movement within one region still counts as activity and
    // holds off the stale check.
    dragStartMs = clock();
    const auto overPads = padSectionArea.contains (x, y);
    if (overPads == fileDragOverPads)
        return;
    fileDragOverPads = overPads;
    panel.repaint();
}

void PlayerPanelDrops::fileDragExit()
{
    fileDragActive = false;
    fileDragOverPads = false;
    panel.repaint();
}

void PlayerPanelDrops::filesDropped (const juce::StringArray& files, int x, int y)
{
    // The pad-section highlight stays until the timer finds the drag stale.
    fileDragActive = false;

    // Only a hit on a button counts here: a drop between buttons, though inside the pad section,
    // goes on to the deck's loading.
    if (const auto pad = padRow.padAt (panel.getComponentAt (x, y), panel); pad >= 0)
    {
        // A pad takes one file; further usable ones in the same drop are not passed to the deck or
        // the playlist.
        const auto first = std::find_if (files.begin(), files.end(), DeckFileLoading::isUsablePath);
        if (first == files.end())
            return;
        if (reports.onPadFileDropped)
            reports.onPadFileDropped (pad, fileAtPath (*first));
        panel.repaint();
        return;
    }

    auto forPlaylist = loading.takeDroppedFiles (files);
    if (! forPlaylist.isEmpty() && reports.onFilesForPlaylist)
        reports.onFilesForPlaylist (forPlaylist);
    panel.repaint();
}

bool PlayerPanelDrops::isInterestedInDragSource (const juce::String& description)
{
    return DeckFileLoading::isPlaylistRow (description);
}

void PlayerPanelDrops::itemDragEnter()
{
    fileDragActive = true;
    panel.repaint();
}

void PlayerPanelDrops::itemDragExit()
{
    fileDragActive = false;
    panel.repaint();
}

void PlayerPanelDrops::itemDropped (const juce::String& description)
{
    fileDragActive = false;
    loading.takePlaylistRow (description);
    panel.repaint();
}

void PlayerPanelDrops::endStaleHighlight()
{
    if (! fileDragActive && ! isHighlightActive())
        return;
    // Playlist drags rest on this test, since itemDragEnter sets no time stamp.
    if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (&panel))
        if (container->isDragAndDropActive())
            return;
    // Unsigned subtraction survives the clock's wrap: from 0xffffff00 to 0x500 is 0x600, or 1536
    // ms, which is stale, while exactly 1500 is not.
    if (clock() - dragStartMs <= staleDragMs)
        return;
    fileDragActive = fileDragOverPads = false;
    // The pad row keeps its own flag, which would otherwise leave isHighlightActive true.
    padRow.endDragOver();
    panel.repaint();
}

void PlayerPanelDrops::paintPanelHighlight (juce::Graphics& g) const
{
    if (fileDragActive && ! fileDragOverPads && ! padRow.anyDragOver())
        paintDeckHighlight (g, panel.getLocalBounds().toFloat(), 6.0f, juce::Colour (dropFill), juce::Colour (dropLine));
}

void PlayerPanelDrops::paintPadHighlight (juce::Graphics& g) const
{
    if ((fileDragOverPads || padRow.anyDragOver()) && ! padSectionArea.isEmpty())
        paintDeckHighlight (g, padSectionArea.toFloat(), 6.0f, juce::Colour (padDropFill), juce::Colour (padDropLine));
}
