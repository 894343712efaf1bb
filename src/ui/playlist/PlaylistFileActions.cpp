#include "ui/playlist/PlaylistFileActions.h"

#include "platform/Notices.h"
#include "platform/PathBytes.h"

#include <memory>

namespace
{
constexpr int replaceResult = 1, cancelResult = 0;
constexpr int savePlaylistItem = 1, loadPlaylistItem = 2;
}   // namespace

PlaylistFileActions::PlaylistFileActions (FileWorker& fileWorker, std::function<RecordingDialogs*()> dialogsInUse,
                                          std::function<const juce::Array<PlaylistEntry>&()> list)
    : worker (fileWorker), dialogs (std::move (dialogsInUse)), entries (std::move (list))
{
}

void PlaylistFileActions::showMenu (juce::Component& button)
{
    juce::PopupMenu menu;
    menu.addItem (savePlaylistItem, "Save Playlist...");
    menu.addItem (loadPlaylistItem, "Load Playlist...");
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&button),
                        [weak = juce::WeakReference<PlaylistFileActions> (this)] (int result) {
                            auto* self = weak.get();
                            if (self == nullptr)
                                return;
                            if (result == savePlaylistItem)
                                self->showSaveDialog();
                            if (result == loadPlaylistItem)
                                self->showLoadDialog();
                        });
}

void PlaylistFileActions::showSaveDialog()
{
    if (entries().isEmpty())
        return;
    dialogs()->chooseFileToSaveAs ("Save Playlist", PlaylistFile::pattern,
                                   [weak = juce::WeakReference<PlaylistFileActions> (this)] (const juce::File& chosen) {
                                       if (auto* self = weak.get())
                                           self->savePlaylist (chosen);
                                   });
}

void PlaylistFileActions::showLoadDialog()
{
    dialogs()->chooseFilesToOpen ("Load Playlist", PlaylistFile::pattern, false,
                                  [weak = juce::WeakReference<PlaylistFileActions> (this)] (
                                      const juce::Array<juce::File>& chosen) {
                                      if (auto* self = weak.get(); self != nullptr && ! chosen.isEmpty())
                                          self->loadPlaylist (chosen.getFirst());
                                  });
}

void PlaylistFileActions::savePlaylist (const juce::File& chosen)
{
    if (chosen == juce::File())
        return;
    // The name is settled first, so the question is about the file really written.
    const auto target = PlaylistFile::withPlaylistExtension (chosen);
    if (! target.exists())
        return write (target);

    RecordingDialogs::Box box;
    box.icon = juce::MessageBoxIconType::QuestionIcon;
    box.title = "Replace Existing Playlist?";
    box.message = "\"" + target.getFileName() + "\" already exists in " + target.getParentDirectory().getFullPathName()
                  + ". Replace it with this playlist?";
    box.buttons = { { "Replace", replaceResult }, { "Cancel", cancelResult } };
    dialogs()->showBox (box, [weak = juce::WeakReference<PlaylistFileActions> (this), target] (int result) {
        if (auto* self = weak.get(); self != nullptr && result == replaceResult)
            self->write (target);
    });
}

// Only the copy of the list is made here; a long list takes longer than a frame
// to format and sync, so that happens on the worker's thread. A failed write
// leaves the file that was there untouched, and says so: a set the performer
// believes saved must not be lost unnoticed.
void PlaylistFileActions::write (const juce::File& target)
{
    // Why it failed: written on the worker's thread, read once its completion comes.
    auto failure = std::make_shared<juce::String>();
    worker.run (
        target.getFullPathName(),
        [target, snapshot = entries(), failure] {
            const auto written = PlaylistFile::write (target, snapshot);
            *failure = written.failure;
            return written.done;
        },
        [weak = juce::WeakReference<PlaylistFileActions> (this), target, failure] (bool written) {
            if (auto* self = weak.get(); self != nullptr && ! written)
                self->reportNotSaved (target, *failure);
        });
}

void PlaylistFileActions::reportNotSaved (const juce::File& target, const juce::String& failure)
{
    RecordingDialogs::Box box;
    box.icon = juce::MessageBoxIconType::WarningIcon;
    box.title = "Playlist Not Saved";
    box.message = "The playlist could not be written to\n" + target.getFullPathName() + "\n(the file " + failure
                  + ").\n\nAny file that was there is unchanged.";
    box.buttons = { { "OK", 0 } };
    dialogs()->showBox (box, [] (int) {});
}

void PlaylistFileActions::loadPlaylist (const juce::File& file)
{
    loader.load (file, [weak = juce::WeakReference<PlaylistFileActions> (this), file] (PlaylistFile::ReadResult result) {
        if (auto* self = weak.get())
            self->read (file, std::move (result));
    });
}

// A file that is not a playlist, or one the guarded reader refused, leaves the
// list as it is; a playlist replaces it, even when none of its tracks is there.
void PlaylistFileActions::read (const juce::File& file, PlaylistFile::ReadResult result)
{
    if (result.loaded)
    {
        const auto missing = std::move (result.missing);
        if (onRead)
            onRead (std::move (result));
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
    dialogs()->showBox (box, [] (int) {});
}

// How many of the playlist's tracks are not there, and which; they stay in
// their places, so saving the list again loses none of the running order.
void PlaylistFileActions::tellMissingTracks (const juce::File& file, const juce::StringArray& missing)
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
