// Drops on a deck: audio files from the desktop and rows dragged out of the
// playlist. The panel only lights while a drag hovers and hands what lands on
// to the main component; a file reaches the player through here only when the
// main component is not listening.
#include "ui/decks/PlayerPanel.h"

#include "ui/look/AudioFileTypes.h"
#include "platform/PathBytes.h"

#include <algorithm>

bool PlayerPanel::isDropHighlightActive() const { return fileDragOverPads || anyPadDragOver(); }

bool PlayerPanel::isInterestedInFileDrag (const juce::StringArray& files)
{
    return std::any_of (files.begin(), files.end(), [] (const juce::String& path) { return isAcceptedDropFile (path); });
}

void PlayerPanel::fileDragEnter (const juce::StringArray&, int x, int y)
{
    fileDragActive = true;
    fileDragOverPads = padSectionArea.contains (x, y);
    dragStartMs = panelClock();
    repaint();
}

void PlayerPanel::fileDragMove (const juce::StringArray&, int x, int y)
{
    fileDragActive = true;
    dragStartMs = panelClock();
    const auto overPads = padSectionArea.contains (x, y);
    if (overPads == fileDragOverPads)
        return;
    fileDragOverPads = overPads;
    repaint();
}

void PlayerPanel::fileDragExit (const juce::StringArray&)
{
    fileDragActive = false;
    fileDragOverPads = false;
    repaint();
}

void PlayerPanel::filesDropped (const juce::StringArray& files, int x, int y)
{
    // The pad-section highlight stays until the timer finds the drag stale.
    fileDragActive = false;

    for (auto* hit = getComponentAt (x, y); hit != nullptr && hit != this; hit = hit->getParentComponent())
        for (int pad = 0; pad < (int) padButtons.size(); ++pad)
            if (hit == &padButtons[(size_t) pad])
            {
                const auto first = std::find_if (files.begin(), files.end(), DeckFileLoading::isUsablePath);
                if (first == files.end())
                    return;
                if (onPadFileDropped)
                    onPadFileDropped (pad, fileAtPath (*first));
                repaint();
                return;
            }

    auto forPlaylist = fileLoading.takeDroppedFiles (files);
    if (! forPlaylist.isEmpty() && onFilesForPlaylist)
        onFilesForPlaylist (forPlaylist);
    repaint();
}

//==============================================================================
bool PlayerPanel::isInterestedInDragSource (const SourceDetails& details)
{
    return DeckFileLoading::isPlaylistRow (details.description.toString());
}

void PlayerPanel::itemDragEnter (const SourceDetails&)
{
    fileDragActive = true;
    repaint();
}

void PlayerPanel::itemDragExit (const SourceDetails&)
{
    fileDragActive = false;
    repaint();
}

void PlayerPanel::itemDropped (const SourceDetails& details)
{
    fileDragActive = false;
    fileLoading.takePlaylistRow (details.description.toString());
    repaint();
}
