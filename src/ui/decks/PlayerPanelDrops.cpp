// Drops on a deck: audio files from the desktop and rows dragged out of the
// playlist. The panel only lights while a drag hovers and hands what lands on
// to the main component; a file reaches the player through here only when the
// main component is not listening.
#include "ui/decks/PlayerPanel.h"

#include "ui/look/AudioFileTypes.h"
#include "platform/PathBytes.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
constexpr const char* playlistRowTag = "PlaylistRow:";
// Appended by the playlist when several rows are dragged at once.
constexpr const char* extraRowsTag = "|extra:";

// An absolute path naming an existing file (not a folder). Nothing is resolved
// against the working directory, and unreadable attributes count as unusable.
bool isUsablePath (const juce::String& path)
{
    return path.isNotEmpty() && juce::File::isAbsolutePath (path)
           && juce::File::createFileWithoutCheckingPath (path).existsAsFile();
}

// The path a playlist row's description carries: after the tag, after the
// row index's ":"; a multi-row drag's "|extra:" tail is cut so its first row
// loads. Cut at the bytes: the path's own may be no text, which the framework's
// cuts would miscount (PathBytes.h).
juce::String pathOfPlaylistRow (const juce::String& description)
{
    const std::string text (description.toRawUTF8());
    const auto tag = text.find (playlistRowTag);
    if (tag == std::string::npos)
        return {};
    const auto colon = text.find (':', tag + std::strlen (playlistRowTag));
    if (colon == std::string::npos)
        return {};
    const auto bytes = text.substr (colon + 1);
    const auto path = stringFromBytes (bytes.data(), bytes.size());
    const auto extra = bytes.rfind (extraRowsTag);
    if (isUsablePath (path) || extra == std::string::npos)
        return path;
    return stringFromBytes (bytes.data(), extra);
}
}   // namespace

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
                const auto first = std::find_if (files.begin(), files.end(), isUsablePath);
                if (first == files.end())
                    return;
                if (onPadFileDropped)
                    onPadFileDropped (pad, fileAtPath (*first));
                repaint();
                return;
            }

    juce::StringArray forPlaylist;
    bool taken = false;
    for (const auto& path : files)
    {
        if (! isUsablePath (path))
            continue;
        if (taken)
            forPlaylist.add (path);
        else
            takeDroppedFile (fileAtPath (path));
        taken = true;
    }
    if (! forPlaylist.isEmpty() && onFilesForPlaylist)
        onFilesForPlaylist (forPlaylist);
    repaint();
}

//==============================================================================
bool PlayerPanel::isInterestedInDragSource (const SourceDetails& details)
{
    return details.description.toString().startsWith (playlistRowTag);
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
    const auto path = pathOfPlaylistRow (details.description.toString());
    if (isUsablePath (path))
        takeDroppedFile (fileAtPath (path));
    repaint();
}
