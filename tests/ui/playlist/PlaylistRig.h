#pragma once

#include "engine/PlayerRig.h"
#include "ui/main/ScriptedRecordingDialogs.h"
#include "ui/playlist/PlaylistPanel.h"

#include <atomic>
#include <initializer_list>
#include <memory>
#include <vector>

// A playlist panel on two real deck players (48 kHz, rendered offline), its
// choosers answered by the test, and entries that need no files.
namespace test
{
struct Track
{
    juce::String path;
    float bpm = 0.0f;
    int keyIndex = 0;
    double seconds = 0.0;
};

// An entry as the list holds it after analysis (bpm 0: not analysed).
PlaylistEntry entryFor (const Track& track);

// Six tracks, each name chosen for a case: "awake" sorts before "Zion Gate",
// "awake" and "Dub Plate" share 120 BPM, "Roots" (not analysed) sits in a folder
// named "dub" and shares key index 0 (C major) with "awake".
std::vector<Track> sixTracks();

// Readers a watched format opened, and whether any opened on the message thread.
struct ReaderOpens
{
    std::atomic<int> count { 0 };
    std::atomic<bool> onMessageThread { false };
};

// Short WAV files (0.2 s at 8 kHz, enough to analyse) named name-0.wav ... in HOME.
std::vector<juce::File> writeShortWavs (const juce::String& name, int count);

// A mouse event on the component, for calling a handler directly.
juce::MouseEvent mouseEventOn (juce::Component& component, juce::ModifierKeys mods = {});

struct PlaylistRig
{
    Deck deck1, deck2;
    std::unique_ptr<PlaylistPanel> owned = std::make_unique<PlaylistPanel> (&deck1.player, &deck2.player);
    PlaylistPanel& panel = *owned;
    ScriptedRecordingDialogs& dialogs;

    std::vector<juce::File> droppedToDeck1, loadedToDeck1, cuePreviews, loadedTracks;
    std::vector<float> bpms;

    PlaylistRig();

    void setTracks (const std::vector<Track>& tracks);
    // The names of the rows the table shows, in row order.
    std::vector<juce::String> rowNames();
    // The name of the entry at currentIndex, "" for none.
    juce::String currentName();
    void selectRows (std::initializer_list<int> rows);
    std::vector<int> selectedRows();
    void search (const juce::String& text);

    // WAV files are then read through a format that counts into `opens`.
    void watchWavReaders (ReaderOpens& opens);
    // Runs the message loop until no length, tempo or key is outstanding.
    bool waitUntilMeasured (int timeoutMs = 60000);
    // Entry texts "duration bpm key" of the row.
    juce::String textsOf (int entry);
};
}   // namespace test
