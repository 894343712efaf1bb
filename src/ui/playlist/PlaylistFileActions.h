#pragma once

#include "platform/FileWorker.h"
#include "ui/main/RecordingDialogs.h"
#include "ui/playlist/PlaylistFile.h"
#include "ui/playlist/PlaylistLoader.h"

#include <functional>

// SAVE and LOAD of the playlist: the "Save Playlist" and "Load Playlist"
// choosers, the question before a playlist file is replaced, the report of a
// failed write, and the read list handed on once the loader has read a file.
// Nothing slow runs on the message thread: a write formats and syncs on the
// file worker's thread, a read parses on the loader's.
//
// Message thread only. The worker is borrowed and outlives this; choosers,
// questions and reads answered after this is gone do nothing.
class PlaylistFileActions
{
public:
    // `dialogsInUse` gives the choosers and boxes in use now (their owner may swap
    // them), `list` the entries to save as they are at the time.
    PlaylistFileActions (FileWorker& fileWorker, std::function<RecordingDialogs*()> dialogsInUse,
                         std::function<const juce::Array<PlaylistEntry>&()> list);

    // A playlist read: the list it holds takes the current one's place.
    std::function<void (PlaylistFile::ReadResult read)> onRead;

    // FILE v: Save Playlist... and Load Playlist..., under the button.
    void showMenu (juce::Component& button);
    // The choosers; an empty list has nothing to save and opens none.
    void showSaveDialog();
    void showLoadDialog();
    // Writes the list on the worker's thread; asks before replacing a file,
    // reports a failed write once it is known.
    void savePlaylist (const juce::File& chosen);
    // Reads on the loader's thread; the list changes when the read is done.
    void loadPlaylist (const juce::File& file);

private:
    FileWorker& worker;
    PlaylistLoader loader;
    const std::function<RecordingDialogs*()> dialogs;
    const std::function<const juce::Array<PlaylistEntry>&()> entries;

    void write (const juce::File& target);
    void reportNotSaved (const juce::File& target, const juce::String& failure);
    void read (const juce::File& file, PlaylistFile::ReadResult result);
    static void tellMissingTracks (const juce::File& file, const juce::StringArray& missing);

    JUCE_DECLARE_WEAK_REFERENCEABLE (PlaylistFileActions)
    JUCE_DECLARE_NON_COPYABLE (PlaylistFileActions)
};
