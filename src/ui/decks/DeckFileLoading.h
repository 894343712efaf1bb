#pragma once

#include "controls/DeckTransport.h"
#include "ui/main/RecordingDialogs.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// How a file the performer picks reaches the deck: LOAD's chooser, a file or
// playlist row dropped on the deck, and "Load New Track?" while the deck
// plays. The file goes to the deck's transport, or to onLoadRequested when
// the main component listens. Boxes and the chooser come from `dialogs`; a
// box or chooser answered after this object is gone does nothing. The
// callbacks belong to the deck panel, which outlives this object.
// Message thread only.
class DeckFileLoading
{
public:
    using Dialogs = std::function<RecordingDialogs*()>;
    using FileReport = std::function<void (const juce::File&)>;

    DeckFileLoading (DeckTransport& deckTransport, const Dialogs& dialogs, const FileReport& onLoadRequested);

    // The one way the deck loads a file here: opened in the background by the transport.
    void load (const juce::File& file);
    // LOAD's chooser, and what it chose: an existing file loads at once, or after
    // "Load New Track?" while the deck plays.
    void showChooser();
    void handleChosenFile (const juce::File& file);
    // The drops' one file: to onLoadRequested, else loaded here.
    void takeDroppedFile (const juce::File& file);
    // Dropped paths: the first usable one is taken, the further usable ones returned.
    juce::StringArray takeDroppedFiles (const juce::StringArray& paths);
    // A playlist row dragged onto the deck ("PlaylistRow:<index>:<path>").
    static bool isPlaylistRow (const juce::String& description);
    void takePlaylistRow (const juce::String& description);

    // An existing file, not a folder; a relative path is never resolved against
    // the working directory.
    static bool isUsableFile (const juce::File& file);
    // The same for a path as a drop names it: unreadable attributes count as unusable.
    static bool isUsablePath (const juce::String& path);

private:
    // "Load New Track?"; Load loads `file`.
    void askThenLoad (const juce::File& file);

    DeckTransport& transport;
    const Dialogs& dialogs;
    const FileReport& onLoadRequested;

    JUCE_DECLARE_WEAK_REFERENCEABLE (DeckFileLoading)
};
