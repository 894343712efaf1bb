#pragma once

#include "platform/FrameClock.h"
#include "engine/AudioFilePlayer.h"
#include "engine/LaterTurn.h"
#include "engine/TrackAnalyser.h"
#include "platform/FileWorker.h"
#include "ui/main/RecordingDialogs.h"
#include "ui/playlist/PlaylistDeckMarks.h"
#include "ui/playlist/PlaylistDropZone.h"
#include "ui/playlist/PlaylistEntry.h"
#include "ui/playlist/PlaylistLayout.h"
#include "ui/playlist/PlaylistLoader.h"
#include "ui/playlist/TextBoxAtRest.h"
#include "ui/playlist/PlaylistPathIndex.h"
#include "ui/playlist/PlaylistRowPainter.h"
#include "ui/playlist/PlaylistSearch.h"
#include "ui/playlist/PlaylistSetRun.h"
#include "ui/playlist/PlaylistSortKeys.h"
#include "ui/playlist/PlaylistTexts.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// The playlist: the list of tracks with their tempo, key and length, a
// sortable, searchable table of it, and the controls that drive the two decks
// from it. One panel lives as long as the main component, which moves it
// between its place under the decks, the playlist drawer and the compact
// player; it has four faces (docked, drawer, compact, collapsed) and a 40+
// mode with big rows for dark stages.
//
// The panel holds no pointer to its owner: every action beyond the list and
// the two deck players leaves through a callback member (each may be empty; the
// PLAY buttons and the space key then use the players themselves). Setters
// never call back.
//
// Message thread only. Nothing slow runs there: the lengths, tempo and key of
// added tracks come from the track analyser's worker, playlist files are read
// on the loader's, and each result updates its entry, found by path. Deferred
// results (menus, choosers, deck loads, analyses, reads) hold a safe pointer or
// a weak reference and do nothing once the panel is gone; destruction drops
// them all and joins both workers.
// The 100 ms timer keeps the PLAY buttons and the deck status in step with the
// players and repaints what analysis changed; a tick that changes nothing
// allocates nothing.
//
// Files: PlaylistPanel.cpp (construction, controls), PlaylistPanelList.cpp (the
// list and its order), PlaylistPanelAdding.cpp (adding and analysis),
// PlaylistPanelDrags.cpp (file and row drags), PlaylistPanelFile.cpp (SAVE and
// LOAD), PlaylistPanelTable.cpp (table model and row menu),
// PlaylistPanelSort.cpp (sorting), PlaylistPanelInput.cpp (keys, mouse,
// menus), PlaylistPanelLayout.cpp (faces, paint), PlaylistPanelStatus.cpp
// (timer, deck status, totals),
// PlaylistPanelDecks.cpp (loads, next, previous, cue, auto-advance). Owned
// objects with a job of their own: PlaylistSetRun (track ends, the siren
// between tracks), PlaylistDeckMarks, PlaylistSearch, PlaylistPathIndex,
// PlaylistSortKeys;
// PlaylistTexts makes the texts of times.
class PlaylistPanel final : public juce::Component,
                            public juce::FileDragAndDropTarget,
                            public juce::DragAndDropTarget,
                            public juce::TableListBoxModel,
                            public FrameTimer
{
public:
    // The players are borrowed; the engine that owns them outlives the panel.
    // Either may be null (nothing plays there).
    PlaylistPanel (AudioFilePlayer* deck1, AudioFilePlayer* deck2);
    ~PlaylistPanel() override;

    // The list area is open; false: the collapsed strip.
    bool expanded = true;

    //==========================================================================
    // Outward actions; the main component fills them.
    std::function<void()> onLayoutChanged;   // `expanded` changed by a click
    std::function<void()> onPlayDeck1, onPlayDeck2, onStopDeck1, onStopDeck2;
    std::function<void()> onSwapDecks;
    std::function<void()> onSirenPress, onSirenRelease, onSirenBetweenTracks, onSirenBetweenTracksEnd;
    std::function<void()> onRewind, onRewindRelease;
    std::function<void (const juce::File&)> onLoadToDeck1, onDropToDeck1;
    std::function<void (const juce::File&, int deck)> onTrackLoaded;   // deck 0 = deck 1
    std::function<void (const juce::File&, bool play)> onCuePreview;
    std::function<void (float bpm)> onBpmChanged;

    //==========================================================================
    // Controls. MIDI targets act on the PLAY buttons; learn-by-click reads the
    // "midiParam" property of the buttons that carry one.
    juce::TextButton addFilesButton { "ADD FILES" }, clearButton { "CLEAR" }, load1Button { "LOAD 1" },
        play1Button { "PLAY" }, dropButton { "DROP" }, load2Button { "LOAD 2" }, play2Button { "PLAY" },
        removeButton { "REMOVE" }, autoButton { "AUTO" }, saveButton { "SAVE" }, loadButton { "LOAD" },
        fileMenuButton { "FILE v" }, cueButton { "CUE" }, cueStopButton { "CUE STOP" }, fortyPlusButton { "40+" },
        nextTuneButton { "NEXT TUNE" }, playNextButton { "PLAY" }, s1Button { "S1" }, rewindButton { "REWIND" };

    juce::TableListBox table;
    // WAV, AIFF, FLAC, Ogg, MP3 and what the platform decoder adds.
    juce::AudioFormatManager formatManager;
    // After the formats it reads with: it goes first.
    TrackAnalyser analyser;
    PlaylistLoader loader;
    // Playlist saves: the list is copied here, formatted and written there. A
    // replaced long list is freed there too.
    FileWorker worker;
    TextBoxAtRest searchBox;
    juce::Label nowPlayingLabel { "np" }, remainingLabel { "tr" }, totalLabel { "td" };
    PlaylistDropZone dropZone;

    // Choosers and boxes; tests put scripted ones in their place.
    std::unique_ptr<RecordingDialogs> dialogs;

    //==========================================================================
    // State the session and the main component read and write.
    bool autoPlay = false;            // AUTO: the next entry follows on the other deck
    bool sirenBetweenTracks = true;   // "Siren between tracks"
    bool drawerMode = false;
    bool fortyPlusMode = false;
    bool compactStyle = false;
    const bool* vinylStopModeFlag = nullptr;   // the main component's VINYL STOP MODE
    int spaceResumeDeck = -1;                  // deck the last space press paused; -1 none
    int currentIndex = -1;                     // entry loaded to a deck last; -1 none
    int currentDeck = -1;                      // and its deck
    bool analyzing = false;                    // tempo and key of added tracks outstanding: the overlay shows
    bool fileDragHover = false;                // files dragged over the panel: the highlight shows
    juce::uint32 lastFileDragTime = 0;         // clock() at the last file-drag enter or move
    int dropInsertRow = -1;                    // where a dragged row would land; -1 no row drag over the table
    // Milliseconds for the drag highlight's timeout; tests give their own.
    std::function<juce::uint32()> clock = [] { return juce::Time::getMillisecondCounter(); };

    void setVinylStopModeFlag (const bool* flag) { vinylStopModeFlag = flag; }

    //==========================================================================
    // The list (PlaylistPanelList.cpp). Rows are what the table shows: all
    // entries, or the matches of the search text. Indices out of range read the
    // default and change nothing.
    int getNumRows() override;
    int getNumEntries() const noexcept { return entries.size(); }
    PlaylistEntry getEntry (int index) const { return entries[index]; }
    int entryIndexForRow (int row) const;
    int rowForEntry (int entryIndex) const;
    int entryIndexForPath (const juce::String& path) const;   // -1 when not listed
    juce::String getTrackPath (int index) const { return entries[index].path; }
    bool isPlayed (int index) const { return entries[index].played; }
    void setPlayed (int index);
    float getBpmForPath (const juce::String& path) const;
    bool isFiltering() const noexcept { return search.isActive(); }
    const juce::Array<int>& getFilteredRows() const noexcept { return search.matches(); }

    // Sorts the list itself by a column (ids of PlaylistRowPainter); the
    // entry loaded last stays current, the selection stays on its rows. A list
    // longer than longListEntries is sorted on the file worker's thread and
    // takes its new order in a later turn (PlaylistPanelSort.cpp): a newer
    // sort makes an older one unheard, a change of the list meanwhile sorts
    // the changed list, and a list replaced or cleared meanwhile stays as it is.
    void sortOrderChanged (int columnId, bool isForwards) override;
    // The rows become the entries whose name holds the search box's text
    // (letter case ignored). A list longer than searchEntriesPerTurn is
    // searched a part a frame, the matches showing as they are found;
    // a newer search or a change of the list starts again.
    void applySearchFilter();
    static constexpr int searchEntriesPerTurn = PlaylistSearch::entriesPerTurn;
    // Parts of the search still to come.
    bool isSearching() const noexcept { return search.isUnfinished (entries.size()); }
    void moveSelected (int delta);
    void removeSelected();
    void dropSelectedToDeck1();
    void clearPlaylist();
    // Regular audio files by absolute path not yet listed, sorted by name
    // (letter case ignored), appended at once with "..." for length, tempo and
    // key, which the analyser's worker fills in. Only the names are checked here.
    void addFiles (const juce::StringArray& paths);
    // The same in the order given: a session's rows come back in the running
    // order the performer left them in, those whose files are not there too
    // when `missingFiles` keeps them (PlaylistEntry::missing).
    enum class MissingFiles
    {
        leaveOut,
        keep
    };
    void addFilesInOrder (const juce::StringArray& paths, MissingFiles missingFiles = MissingFiles::leaveOut);
    // The whole list in place of the current one (a playlist read): pending
    // analyses are dropped, and the new entries measured (the length alone for
    // those with a tempo). A long list's measurements are asked for a part a
    // frame (measurementsPerTurn), so the window answers between parts;
    // a track removed meanwhile is measured to no effect. `index` (path key ->
    // entry index, as a read makes it on the loader's thread) is taken as it is;
    // without one the index is made at the first lookup. The old list and its
    // index are let go of on the file worker's thread.
    void replaceEntries (juce::Array<PlaylistEntry> newEntries, std::unordered_map<juce::String, int> index = {});
    // The same with a read's list, its index and what it wants measured, all
    // made on the loader's thread: the message thread goes through no entry.
    void replaceEntries (PlaylistFile::ReadResult read);
    static const int measurementsPerTurn;
    // The replaced list's measurements not yet asked for.
    bool hasUnaskedMeasurements() const noexcept { return nextUnasked < unasked.size(); }
    int unaskedMeasurements() const noexcept { return static_cast<int> (unasked.size() - nextUnasked); }
    // Asks for the next part of them now (a posted turn does this by itself).
    void requestNextMeasurements();
    // One result of the analyser's worker, as it is delivered: updates the entry
    // with this path (none: nothing) for the next tick to show.
    void measurementArrived (const juce::String& path, const TrackAnalyser::Result& result);
    // "ANALYZING... k / n": analyses done and requested since the overlay showed.
    juce::String analysisProgressText() const;

    // The completion of a deck load of the entry with this path: marks it loaded
    // and played, makes it current, tells the owner and starts the deck when
    // asked. Does nothing once the panel is gone, after a failed load, or when
    // no entry has the path any more.
    std::function<void (bool success)> entryLoadCompletion (const juce::String& path, int deck, bool play);

    //==========================================================================
    // Playlist files (PlaylistPanelFile.cpp): the "Save Playlist" and "Load
    // Playlist" choosers, and what they lead to.
    void showSaveDialog();
    void showLoadDialog();
    // Writes the list on the worker's thread; asks before replacing a file,
    // reports a failed write once it is known.
    void savePlaylist (const juce::File& chosen);
    // Reads on the loader's thread; the list changes when the read is done.
    void loadPlaylist (const juce::File& file);

    //==========================================================================
    // Drags (PlaylistPanelDrags.cpp): audio files from the desktop, and rows
    // dragged within the list or out to a deck. A row's drag runs on the
    // drag-and-drop container the panel sits in (the main component's, wherever
    // it moves the panel), so the decks see it in progress; outside one, rows
    // do not drag.
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragMove (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;
    juce::var getDragSourceDescription (const juce::SparseSet<int>& selectedRows) override;
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragMove (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

    //==========================================================================
    // Decks (PlaylistPanelDecks.cpp). Deck numbers: 1 is deck 2, anything else
    // deck 1. Indices out of range do nothing, and so do missing entries (whose
    // file is asked for once more first): the steps below pass over them. Loads
    // run on the player's thread; only the latest load of a player completes,
    // and its entry is found again by path, so a sort or a removal meanwhile
    // cannot mark the wrong row.

    // LOAD 1, LOAD 2, the row menu, space, NEXT TUNE and the auto-advance: asks
    // "Replace Currently Playing Track?" first when the deck plays, unless
    // vinyl-stop mode is on (then the track goes onto the deck at once).
    void loadTrackToDeck (int index, int deck, bool play);
    // The load itself, without a question.
    void loadEntryToDeck (int index, int deck, bool play);
    // The deck's NEXT: the entry after the current one (or the selected one), wrapping.
    void selectNext (int deck);
    // Deck 1's restart: back to 0 s more than 3 s in, else the entry before.
    void previousOrRestart();
    // NEXT TUNE: the next entry onto the deck that does not play, not started.
    void playNextOnIdleDeck();
    // A deck loaded this file by other means: its entry (same path, as the
    // platform compares file names) becomes current and played.
    void markTrackLoaded (const juce::String& path, int deck);
    // The entry after i, wrapping to 0, passing over missing entries; -1 when
    // none is left to play.
    int nextEntryIndex (int i) const noexcept;
    // The nearest entry before i that is not missing; i itself when there is
    // none (the first entry stays the first); -1 when that is missing too.
    int previousEntryIndex (int i) const noexcept;
    // CUE switched on or off, CUE STOP.
    void cueToggled (bool on);
    void stopCuePreview();
    // The replace question's message for an entry on a deck.
    static juce::String replaceQuestion (int deck, const juce::String& path);

    //==========================================================================
    // Running a set: the timer's end detection (PlaylistSetRun). A deck whose
    // track played on to its end advances the set to the other deck
    // (autoAdvance) with AUTO on; the siren between tracks opens 1.5 s before
    // the end.
    PlaylistSetRun setRun;
    void autoAdvance (int endedDeck);

    //==========================================================================
    // Table (PlaylistPanelTable.cpp).
    void paintRowBackground (juce::Graphics&, int row, int width, int height, bool selected) override;
    void paintCell (juce::Graphics&, int row, int columnId, int width, int height, bool selected) override;
    void cellClicked (int row, int columnId, const juce::MouseEvent&) override;
    void cellDoubleClicked (int row, int columnId, const juce::MouseEvent&) override;
    void deleteKeyPressed (int lastRowSelected) override;
    void setCompactStyle (bool compact);
    // The right-click menu for the selected rows (item ids 1..8).
    juce::PopupMenu buildRowMenu() const;
    void handleRowMenuResult (int result, const juce::String& path);

    //==========================================================================
    // Input (PlaylistPanelInput.cpp).
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void showAddFilesDialog();
    void showFileMenu();
    juce::PopupMenu buildAutoMenu() const;
    void handleAutoMenuResult (int result);

    //==========================================================================
    // Faces (PlaylistPanelLayout.cpp).
    void resized() override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void setDrawerMode (bool on);
    void setFortyPlusMode (bool on);
    PlaylistLayout::Face currentFace() const noexcept;

    //==========================================================================
    // Status (PlaylistPanelStatus.cpp).
    void timerCallback() override;
    void updateDeckStatus();
    // The totals afresh from the whole list: after a change of its entries.
    void updateSummary();
    double totalSeconds = 0.0;   // of the entries whose length is known
    int playedCount = 0;         // entries played in this set

private:
    static bool plays (const AudioFilePlayer* player);   // a deck there, and playing

    // What the status labels show, so only a change builds a text.
    struct StatusShown
    {
        int entry = -1, deck = -1;
        bool playing = false;
        juce::int64 remainingSeconds = -1;
    };

    juce::Array<PlaylistEntry> entries;
    PlaylistSearch search;
    void searchNextPart();
    // The later parts of a search, a turn each, while one is unfinished.
    LaterTurn searchTurns { [this] {
        searchNextPart();
        table.updateContent();
        table.repaint();
        return isSearching();
    } };

    // Path key -> entry index (PlaylistPanelIndex.cpp): a short list's is made
    // at the first lookup after the order changed, a long list's on the file
    // worker's thread, look-ups reading the list until it is back.
    PlaylistPathIndex pathIndex;
    bool isLongList() const noexcept;
    void pathIndexChanged();
    void holdAnswersWhileIndexIsMade();

    AudioFilePlayer* const deck1Player;
    AudioFilePlayer* const deck2Player;

    PlaylistDeckMarks deckMarks;
    int lastScrolledPlayingIndex = -1;
    StatusShown statusShown;

    // Analysis of added tracks: the paths (keys) whose tempo and key are still
    // to come, and the counts the overlay shows.
    std::unordered_set<juce::String> awaitingAnalysis;
    int analysesRequested = 0, analysesDone = 0;
    int nextRequestNumber = 0;
    // A replaced list's entries still to be asked for, a part a turn.
    std::vector<PlaylistMeasurementWant> unasked;
    size_t nextUnasked = 0;
    // The later parts, a turn each, while any is unasked.
    LaterTurn measurementTurns { [this] {
        requestNextMeasurements();
        return hasUnaskedMeasurements();
    } };
    int letGoJobs = 0;         // names each hand-over to the worker, so none replaces another
    bool tableDirty = false;   // results arrived for rows in sight: the next tick repaints them
    int analysesShown = 0;     // the count of analyses done that the overlay shows

    std::vector<juce::Line<float>> separatorLines;
    juce::Rectangle<int> summaryArea;
    PlaylistRowPainter rowPainter;
    juce::Font titleFont, summaryFont, glyphFont;
    int tableHeaderHeight = 28;   // the header's height while it shows
    PlaylistLayout::Face styledFace = PlaylistLayout::Face::docked;

    // Construction (PlaylistPanel.cpp).
    void setUpTable();
    void setUpSearchBox();
    void setUpLabels();
    void setUpButtons();
    void wireButtons();
    juce::TextButton& button (PlaylistLayout::Control control);

    // The list (PlaylistPanelList.cpp).
    int selectedEntryIndex() const;
    // kept: the caller kept the path index in step; remade: it is made afresh.
    enum class PathIndex
    {
        remade,
        kept
    };
    void listChanged (PathIndex index = PathIndex::remade);
    int listVersion = 0;   // counts the changes of the list, so a sort sees whether its snapshot still holds

    // Sorting (PlaylistPanelSort.cpp).
    int sortRequest = 0;   // names the latest sort asked for; an older result is dropped
    void forgetSort();
    void applyOrder (const std::vector<int>& order);
    void reorder (const std::vector<int>& order, juce::Array<PlaylistEntry> room);
    void onEntryLoaded (const juce::String& path, int deck, bool play);
    void startDeck (int deck);
    void playOrStop (int deck, bool play);

    // Adding and analysis (PlaylistPanelAdding.cpp).
    void requestMeasurements (const juce::Array<PlaylistEntry>& added);
    // readTotals: the list was just read, its totals came with it and none of
    // its entries carries a deck mark (PlaylistFile::ReadResult); none: the
    // entries may carry anything, and the marks and totals are made afresh.
    void swapIn (juce::Array<PlaylistEntry> newEntries, std::unordered_map<juce::String, int> index,
                 std::vector<PlaylistMeasurementWant> wanted, std::optional<PlaylistTotals> readTotals);
    void addRequestFor (std::vector<TrackAnalyser::Request>& requests, const juce::String& path, bool tempoToo);
    void sendRequests (const std::vector<TrackAnalyser::Request>& requests);
    juce::Rectangle<int> analysisCountStrip() const;
    bool isShown (int entryIndex) const;
    // Hands what a long list held to the file worker's thread, which frees it.
    static constexpr int longListEntries = 2000;
    template <typename Owned>
    void letGoOnWorker (Owned owned);
    void forgetMeasurement (const juce::String& path);
    void forgetAllMeasurements();
    void endBatchWhenDone();

    // Playlist files (PlaylistPanelFile.cpp).
    void playlistRead (const juce::File& file, PlaylistFile::ReadResult result);
    static void tellMissingTracks (const juce::File& file, const juce::StringArray& missing);
    void writePlaylist (const juce::File& target);
    void reportPlaylistNotSaved (const juce::File& target, const juce::String& failure);

    // Drags (PlaylistPanelDrags.cpp).
    int rowDropTarget (juce::Point<int> panelPosition) const;
    void endStaleFileDrag();
    void paintDropMarker (juce::Graphics& g);

    // Faces (PlaylistPanelLayout.cpp).
    juce::Component* componentFor (int control);
    void applyPlace (juce::Component& component, const PlaylistLayout::Place& place);
    void styleForFace (PlaylistLayout::Face face);
    void paintSummary (juce::Graphics& g);
    void paintCollapseGlyph (juce::Graphics& g);

    // Status (PlaylistPanelStatus.cpp).
    // The totals follow each answer and each mark instead of a pass over the
    // list: a hundred thousand entries take longer to read than a frame.
    void lengthChanged (double oldSeconds, double newSeconds);
    void markPlayed (PlaylistEntry& entry);
    void showSummary();
    bool summaryStale = false;   // the totals changed since the labels showed them
    void markDecksOnUnmarkedList();
    void scrollToPlayingEntry();
    void showStatusOf (int entry, int deck);
    void keepPlayButtonsInStep();

    // Running a set (PlaylistPanelDecks.cpp).
    void setUpSetRun();
    void followTrackEnds();

    // Decks (PlaylistPanelDecks.cpp).
    int baseEntryIndex() const;
    // An entry there whose file is there: a missing one whose file has come back
    // is measured and loads again.
    bool isPlayable (int index);
    void foundAgain (int index);
    void selectEntryRow (int index);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlaylistPanel)
};

// Freeing what a long list held (a hundred thousand strings) takes longer than
// a frame; a short one is let go of here.
template <typename Owned>
inline void PlaylistPanel::letGoOnWorker (Owned owned)
{
    if (static_cast<size_t> (owned.size()) <= static_cast<size_t> (longListEntries))
        return;
    // Each its own name: a hand-over that replaced a waiting one would free that one here.
    worker.run ("let go of list " + juce::String (++letGoJobs),
                [held = std::make_shared<Owned> (std::move (owned))]() mutable {
                    held.reset();
                    return true;
                });
}
