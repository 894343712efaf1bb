// SAVE and LOAD: the "Save Playlist" and "Load Playlist" choosers, the question
// before a playlist file is replaced, the report of a failed write, and the
// list swapped in once the loader has read a file.

#include "ui/playlist/PlaylistPanel.h"

#include "platform/Notices.h"
#include "platform/PathBytes.h"

namespace
{
constexpr int replaceResult = 1, cancelResult = 0;
}

void PlaylistPanel::showSaveDialog()
{
    if (entries.isEmpty())
        return;
    dialogs->chooseFileToSaveAs ("Save Playlist", PlaylistFile::pattern,
                                 [safe = juce::Component::SafePointer<PlaylistPanel> (this)] (const juce::File& chosen) {
                                     if (safe != nullptr)
                                         safe->savePlaylist (chosen);
                                 });
}

void PlaylistPanel::showLoadDialog()
{
    dialogs->chooseFilesToOpen ("Load Playlist", PlaylistFile::pattern, false,
                                [safe = juce::Component::SafePointer<PlaylistPanel> (this)] (
                                    const juce::Array<juce::File>& chosen) {
                                    if (safe != nullptr && ! chosen.isEmpty())
                                        safe->loadPlaylist (chosen.getFirst());
                                });
}

void PlaylistPanel::savePlaylist (const juce::File& chosen)
{
    if (chosen == juce::File())
        return;
    // The name is settled first, so the question is about the file really written.
    const auto target = PlaylistFile::withPlaylistExtension (chosen);
    if (! target.exists())
        return writePlaylist (target);

    RecordingDialogs::Box box;
    box.icon = juce::MessageBoxIconType::QuestionIcon;
    box.title = "Replace Existing Playlist?";
    box.message = "\"" + target.getFileName() + "\" already exists in " + target.getParentDirectory().getFullPathName()
                  + ". Replace it with this playlist?";
    box.buttons = { { "Replace", replaceResult }, { "Cancel", cancelResult } };
    dialogs->showBox (box, [safe = juce::Component::SafePointer<PlaylistPanel> (this), target] (int result) {
        if (safe != nullptr && result == replaceResult)
            safe->writePlaylist (target);
    });
}

// Only the copy of the list is made here; a long list takes longer than a frame
// to format and sync, so that happens on the worker's thread. A failed write
// leaves the file that was there untouched, and says so: a set the performer
// believes saved must not be lost unnoticed.
void PlaylistPanel::writePlaylist (const juce::File& target)
{
    // Why it failed: written on the worker's thread, read once its completion comes.
    auto failure = std::make_shared<juce::String>();
    worker.run (
        target.getFullPathName(),
        [target, snapshot = entries, failure] {
            const auto written = PlaylistFile::write (target, snapshot);
            *failure = written.failure;
            return written.done;
        },
        [safe = juce::Component::SafePointer<PlaylistPanel> (this), target, failure] (bool written) {
            if (safe != nullptr && ! written)
                safe->reportPlaylistNotSaved (target, *failure);
        });
}

void PlaylistPanel::reportPlaylistNotSaved (const juce::File& target, const juce::String& failure)
{
    RecordingDialogs::Box box;
    box.icon = juce::MessageBoxIconType::WarningIcon;
    box.title = "Playlist Not Saved";
    box.message = "The playlist could not be written to\n" + target.getFullPathName() + "\n(the file " + failure
                  + ").\n\nAny file that was there is unchanged.";
    box.buttons = { { "OK", 0 } };
    dialogs->showBox (box, [] (int) {});
}

void PlaylistPanel::loadPlaylist (const juce::File& file)
{
    loader.load (file, [safe = juce::Component::SafePointer<PlaylistPanel> (this), file] (PlaylistFile::ReadResult result) {
        if (safe != nullptr)
            safe->playlistRead (file, std::move (result));
    });
}

// A file that is not a playlist, or one the guarded reader refused, leaves the
// list as it is; a playlist replaces it, even when none of its tracks is there.
void PlaylistPanel::playlistRead (const juce::File& file, PlaylistFile::ReadResult result)
{
    if (result.loaded)
    {
        const auto missing = std::move (result.missing);
        replaceEntries (std::move (result));
        if (! missing.isEmpty())
            tellMissingTracks (file, missing);
        return;
    }

    RecordingDialogs::Box box;
    box.icon = juce::MessageBoxIconType::WarningIcon;
    box.title = "Playlist Not Loaded";
    box.message = file.getFullPathName() + "\ncould not be read as a playlist (" + result.reason
                  + "). The list is unchanged.";
    box.buttons = { { "OK", 0 } };
    dialogs->showBox (box, [] (int) {});
}

// How many of the playlist's tracks are not there, and which; they stay in
// their places, so saving the list again loses none of the running order.
void PlaylistPanel::tellMissingTracks (const juce::File& file, const juce::StringArray& missing)
{
    juce::StringArray names;
    for (const auto& path : missing)
        names.add ("\"" + readableFileName (path) + "\"");
    const auto count = missing.size();
    tellPerformer ("Playlist loaded with " + juce::String (count) + (count == 1 ? " track" : " tracks") + " missing",
                   "\"" + file.getFileNameWithoutExtension() + "\" names " + juce::String (count)
                       + (count == 1 ? " track whose file is" : " tracks whose files are") + " not there: "
                       + namesAndMore (names) + ". They stay in their place, marked missing, and are passed over.");
}
