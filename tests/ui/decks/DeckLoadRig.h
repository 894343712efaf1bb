#pragma once

#include "engine/PlayerRig.h"
#include "ui/decks/DeckPanelRig.h"
#include "ui/main/ScriptedRecordingDialogs.h"

#include "support/MessageLoop.h"

#include <vector>

// A deck panel on blocks of its own with scripted boxes and chooser, WAV files
// written by the test into HOME, and what the panel reports.
namespace test
{
struct DeckLoadRig
{
    DeckBlocks blocks;
    std::unique_ptr<PlayerPanel> panel = blocks.makePanel ("DECK 1");
    ScriptedRecordingDialogs dialogs;
    std::vector<juce::File> loadedFiles, requestedFiles;
    std::vector<juce::StringArray> playlistDrops;

    DeckLoadRig()
    {
        panel->dialogs = [this] { return &dialogs; };
        panel->onFileLoaded = [this] (const juce::File& file) { loadedFiles.push_back (file); };
        panel->setSize (900, 420);
        panel->setVisible (true);   // drops find what lies under them only on a shown panel
    }

    AudioFilePlayer& player() { return blocks.player; }

    // The panel reports drops instead of loading them itself.
    void listenForDrops()
    {
        panel->onLoadRequested = [this] (const juce::File& file) { requestedFiles.push_back (file); };
        panel->onFilesForPlaylist = [this] (juce::StringArray& paths) { playlistDrops.push_back (paths); };
    }

    // A short WAV file (seconds long at 8 kHz) in HOME.
    static juce::File wav (const juce::String& name, double seconds = 2.0)
    {
        return writeWavFile (name, toneFile (200.0, seconds, 0.5f, 8000.0), 8000.0);
    }

    // Loads `file` into the player now and starts it.
    void playNow (const juce::File& file)
    {
        ASSERT_TRUE (player().loadFile (file));
        player().play();
        ASSERT_TRUE (player().isPlaying());
    }

    // A performer's click: a toggling button flips first, then its handler runs.
    static void click (juce::Button& button)
    {
        if (button.getClickingTogglesState())
            button.setToggleState (! button.getToggleState(), juce::dontSendNotification);
        if (button.onClick)
            button.onClick();
    }

    // Waits until the player holds `file` and its completion has run.
    bool waitForLoaded (const juce::File& file)
    {
        return runMessageLoopUntil ([&] { return ! loadedFiles.empty() && loadedFiles.back() == file; });
    }
};
}   // namespace test
