/*
 * Takes files for one deck from the chooser, from file drops and from playlist rows, and hands
 * them to the transport. Dropped files and rows meet in takeDroppedFile(), which leaves the
 * decision to the load listener when one is set. Without a listener, and for chosen files, an idle
 * deck loads at once and a playing deck asks first. The chooser and the question answer later
 * through callbacks, which hold this object weakly because the deck may be gone by then.
 */
#include "ui/decks/DeckFileLoading.h"

#include "platform/PathBytes.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
// These patterns filter only the chooser; dropped paths are checked for existence, not for their
// extension.
const juce::String loadPatterns { "*.wav;*.aif;*.aiff;*.mp3;*.flac;*.ogg;*.m4a" };
constexpr const char* playlistRowTag = "PlaylistRow:";
// Appended by the playlist when several rows are dragged at once.
constexpr const char* extraRowsTag = "|extra:";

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
    // The search starts after the tag's own colon. "PlaylistRow:3:/m/a.wav|extra:4" finds the
    // colon after 3, which leaves "/m/a.wav|extra:4".
    const auto colon = text.find (':', tag + std::strlen (playlistRowTag));
    if (colon == std::string::npos)
        return {};
    const auto bytes = text.substr (colon + 1);
    const auto path = stringFromBytes (bytes.data(), bytes.size());
    const auto extra = bytes.rfind (extraRowsTag);
    // The whole rest is tried as a path first, so a file whose own name holds "|extra:" still
    // loads. In the example above no such file exists, and the cut gives "/m/a.wav".
    if (DeckFileLoading::isUsablePath (path) || extra == std::string::npos)
        return path;
    return stringFromBytes (bytes.data(), extra);
}
}   // namespace

DeckFileLoading::DeckFileLoading (DeckTransport& deckTransport, const Dialogs& boxes, const FileReport& loadRequested)
    : transport (deckTransport), dialogs (boxes), onLoadRequested (loadRequested)
{
}

bool DeckFileLoading::isUsableFile (const juce::File& file)
{
    const auto path = file.getFullPathName();
    return path.isNotEmpty() && juce::File::isAbsolutePath (path) && file.existsAsFile();
}

bool DeckFileLoading::isUsablePath (const juce::String& path)
{
    return path.isNotEmpty() && juce::File::isAbsolutePath (path)
           && juce::File::createFileWithoutCheckingPath (path).existsAsFile();
}

// The transport tells the deck (deckLoaded) once the file is in; of two
// loads only the later one's answer comes.
void DeckFileLoading::load (const juce::File& file) { transport.load (file); }

void DeckFileLoading::showChooser()
{
    // The dialogs are asked for at each use, and without any the request is dropped.
    auto* shown = dialogs ? dialogs() : nullptr;
    if (shown == nullptr)
        return;
    shown->chooseFilesToOpen ("Open Audio File", loadPatterns, false,
                              [weak = juce::WeakReference<DeckFileLoading> (this)] (const juce::Array<juce::File>& chosen) {
                                  if (weak != nullptr && ! chosen.isEmpty())
                                      weak->handleChosenFile (chosen.getFirst());
                              });
}

void DeckFileLoading::handleChosenFile (const juce::File& file)
{
    // Checked here because load() hands the file to the transport without a check of its own.
    if (! isUsableFile (file))
        return;
    if (transport.isPlaying())
        askThenLoad (file);
    else
        load (file);
}

void DeckFileLoading::askThenLoad (const juce::File& file)
{
    auto* shown = dialogs ? dialogs() : nullptr;
    if (shown == nullptr)
        return;
    shown->showBox ({ juce::MessageBoxIconType::QuestionIcon, "Load New Track?", "The deck is currently playing. Load the new track anyway?", { { "Load", 1 }, { "Cancel", 0 } } },
                    [weak = juce::WeakReference<DeckFileLoading> (this), file] (int result) {
                        // Only Load answers 1; with any other result the deck keeps its track.
                        if (weak != nullptr && result == 1)
                            weak->load (file);
                    });
}

void DeckFileLoading::takeDroppedFile (const juce::File& file)
{
    // A set listener gets the file even while the deck plays, so no question is asked here.
    if (onLoadRequested)
        onLoadRequested (file);
    else if (! transport.isPlaying())
        load (file);
    else
        askThenLoad (file);
}

juce::StringArray DeckFileLoading::takeDroppedFiles (const juce::StringArray& paths)
{
    // The first usable path goes to the deck and later usable ones are returned. From a missing
    // file, a.wav and b.wav, the deck takes a.wav and the caller gets b.wav.
    juce::StringArray forPlaylist;
    bool taken = false;
    for (const auto& path : paths)
    {
        if (! isUsablePath (path))
            continue;
        if (taken)
            forPlaylist.add (path);
        else
            takeDroppedFile (fileAtPath (path));
        // Set even if the user then refuses the load, so a second file never raises a second
        // question.
        taken = true;
    }
    return forPlaylist;
}

bool DeckFileLoading::isPlaylistRow (const juce::String& description)
{
    return description.startsWith (playlistRowTag);
}

void DeckFileLoading::takePlaylistRow (const juce::String& description)
{
    const auto path = pathOfPlaylistRow (description);
    if (isUsablePath (path))
        takeDroppedFile (fileAtPath (path));
}
