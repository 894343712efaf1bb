#pragma once

#include "platform/FileWorker.h"
#include "platform/FrameClock.h"
#include "engine/AudioFilePlayer.h"
#include "engine/TrackAnalyser.h"
#include "ui/main/RecordingDialogs.h"
#include "ui/playlist/PlaylistButtons.h"
#include "ui/playlist/PlaylistDeckLoads.h"
#include "ui/playlist/PlaylistDrags.h"
#include "ui/playlist/PlaylistDropZone.h"
#include "ui/playlist/PlaylistEntry.h"
#include "ui/playlist/PlaylistFileActions.h"
#include "ui/playlist/PlaylistLayout.h"
#include "ui/playlist/PlaylistLetGo.h"
#include "ui/playlist/PlaylistPanelFrame.h"
#include "ui/playlist/PlaylistMeasurements.h"
#include "ui/playlist/PlaylistSetRun.h"
#include "ui/playlist/PlaylistStatusStrip.h"
#include "ui/playlist/PlaylistTableModel.h"
#include "ui/playlist/PlaylistTrackList.h"
#include "ui/playlist/TextBoxAtRest.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

// The playlist: the list of tracks with their tempo, key and length, a
// sortable, searchable table of it, and the controls that drive the two decks
// from it. One panel lives as long as the main component, which moves it
// between its place under the decks, the playlist drawer and the compact
// player; it has four faces (docked, drawer, compact, collapsed) and a 40+
// mode with big rows for dark stages.
//
// The panel lays out its children, paints its frame and forwards; each job
// lives in a part of its own: the entries and their order (list), their
// measurements, the table's rows (rows), the buttons, the status labels
// (status), SAVE and LOAD (files), the loads onto the decks (decks), drags
// (drags) and the set's track ends (setRun).
//
// The panel holds no pointer to its owner: every action beyond the list and
// the two deck players leaves through a callback member (each may be empty).
// Setters never call back.
//
// Message thread only. Nothing slow runs there: the lengths, tempo and key of
// added tracks come from the track analyser's worker, playlist files are read
// on the loader's, long lists are sorted and freed on the file worker's, and
// each result updates its entry, found by path. Deferred results hold a safe
// pointer or a weak reference and do nothing once the panel is gone;
// destruction drops them all and joins the workers.
// The 100 ms timer keeps the PLAY buttons and the deck status in step with the
// players and repaints what analysis changed; a tick that changes nothing
// allocates nothing.
//
// Files: PlaylistPanel.cpp (construction, wiring), PlaylistPanelList.cpp (the
// list's changes as the panel shows them), PlaylistPanelInput.cpp (keys, mouse,
// menus), PlaylistPanelLayout.cpp (faces, paint), PlaylistPanelStatus.cpp
// (timer, deck status, totals, the set's track ends).
class PlaylistPanel final : public juce::Component,
                            public juce::FileDragAndDropTarget,
                            public juce::DragAndDropTarget,
                            public PlaylistDeckCalls,
                            public FrameTimer
{
    // Made before the parts below, which borrow them.
    AudioFilePlayer* const deck1Player;
    AudioFilePlayer* const deck2Player;

public:
    // The players are borrowed; the engine that owns them outlives the panel.
    // Either may be null (nothing plays there).
    PlaylistPanel (AudioFilePlayer* deck1, AudioFilePlayer* deck2);
    ~PlaylistPanel() override;

    // The list area is open; false: the collapsed strip.
    bool expanded = true;

    //==========================================================================
    // Outward actions beside the deck calls (PlaylistDeckCalls); the main component fills them.
    std::function<void()> onLayoutChanged;   // `expanded` changed by a click
    std::function<void()> onSwapDecks;
    std::function<void()> onSirenPress, onSirenRelease, onSirenBetweenTracks, onSirenBetweenTracksEnd;
    std::function<void()> onRewind, onRewindRelease;
    std::function<void (const juce::File&)> onLoadToDeck1;   // a row double-clicked

    //==========================================================================
    // Parts. The file worker saves, sorts and indexes long lists and frees them.
    FileWorker worker;
    PlaylistLetGo letGo { worker };
    PlaylistTrackList list { worker, letGo };
    PlaylistMeasurements measurements { letGo };
    juce::TableListBox table;
    PlaylistTableModel rows { table, list };
    PlaylistButtons buttons;
    TextBoxAtRest searchBox;
    PlaylistStatusStrip status;   // and the deck marks
    PlaylistDropZone dropZone;
    // Choosers and boxes; tests put scripted ones in their place.
    std::unique_ptr<RecordingDialogs> dialogs;
    PlaylistFileActions files;
    PlaylistDeckLoads decks;
    PlaylistDrags drags { *this, table, list, rows };
    // The timer's end detection: a deck whose track played on to its end
    // advances the set to the other deck with AUTO on; the siren between tracks
    // opens 1.5 s before the end.
    PlaylistSetRun setRun;

    //==========================================================================
    // State the session and the main component read and write.
    bool autoPlay = false;            // AUTO: the next entry follows on the other deck
    bool sirenBetweenTracks = true;   // "Siren between tracks"
    bool drawerMode = false;
    bool fortyPlusMode = false;
    bool compactStyle = false;

    void setVinylStopModeFlag (const bool* flag) { decks.setVinylStopModeFlag (flag); }

    //==========================================================================
    // The list as the main component reads it. Indices out of range read the
    // default and change nothing.
    int getNumRows() { return rows.getNumRows(); }
    int getNumEntries() const noexcept { return list.size(); }
    PlaylistEntry getEntry (int index) const { return list.all()[index]; }
    juce::String getTrackPath (int index) const { return list.all()[index].path; }
    bool isPlayed (int index) const { return list.all()[index].played; }
    void setPlayed (int index);
    int entryIndexForPath (const juce::String& path) const { return list.entryIndexForPath (path); }
    float getBpmForPath (const juce::String& path) const { return list.all()[entryIndexForPath (path)].bpm; }
    void selectNext (int deck) { decks.selectNext (deck); }
    void previousOrRestart() { decks.previousOrRestart(); }
    void markTrackLoaded (const juce::String& path, int deck) { decks.markTrackLoaded (path, deck); }

    // Changes of the list (PlaylistPanelList.cpp).
    // Regular audio files by absolute path not yet listed, sorted by name
    // (letter case ignored), appended at once with "..." for length, tempo and
    // key, which the analyser's worker fills in. Only the names are checked here.
    void addFiles (const juce::StringArray& paths);
    // The same in the order given: a session's rows come back in the running
    // order the performer left them in, those whose files are not there too
    // when `missingFiles` keeps them (PlaylistEntry::missing).
    using MissingFiles = PlaylistTrackList::MissingFiles;
    void addFilesInOrder (const juce::StringArray& paths, MissingFiles missingFiles = MissingFiles::leaveOut);
    // The whole list in place of the current one (a playlist read): pending
    // analyses are dropped, and the new entries measured (the length alone for
    // those with a tempo), a long list's a part a frame. `index` (path key ->
    // entry index) is taken as it is; without one it is made at the first
    // lookup. The old list and its index are let go of on the file worker's thread.
    void replaceEntries (juce::Array<PlaylistEntry> newEntries, std::unordered_map<juce::String, int> index = {});
    // The same with a read's list, its index and what it wants measured, all
    // made on the loader's thread: the message thread goes through no entry.
    void replaceEntries (PlaylistFile::ReadResult read);
    // One result of the analyser's worker, as it is delivered: updates the entry
    // with this path (none: nothing) for the next tick to show, and the count.
    void measurementArrived (const juce::String& path, const TrackAnalyser::Result& result)
    {
        measurements.arrived (path, result);
    }
    // The rows become the entries whose name holds the search box's text.
    void applySearchFilter() { rows.searchFor (searchBox.getText()); }
    void moveSelected (int delta);
    void removeSelected();
    void clearPlaylist();

    //==========================================================================
    // Drags: the panel is the target, the drags part does the work. A row's
    // drag runs on the drag-and-drop container the panel sits in (the main
    // component's, wherever it moves the panel), so the decks see it in
    // progress; outside one, rows do not drag.
    bool isInterestedInFileDrag (const juce::StringArray& paths) override { return drags.isInterestedInFileDrag (paths); }
    void fileDragEnter (const juce::StringArray&, int, int) override { drags.fileDragEnter(); }
    void fileDragMove (const juce::StringArray&, int, int) override { drags.fileDragMove(); }
    void fileDragExit (const juce::StringArray&) override { drags.fileDragExit(); }
    void filesDropped (const juce::StringArray& paths, int x, int y) override;
    bool isInterestedInDragSource (const SourceDetails& d) override { return drags.isInterestedInDragSource (d.description); }
    void itemDragMove (const SourceDetails& details) override { drags.itemDragMove (details.localPosition); }
    void itemDragExit (const SourceDetails&) override { drags.itemDragExit(); }
    void itemDropped (const SourceDetails& d) override { drags.itemDropped (d.description, d.localPosition); }

    //==========================================================================
    // Input (PlaylistPanelInput.cpp).
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void showAddFilesDialog();
    juce::PopupMenu buildAutoMenu() const;
    void handleAutoMenuResult (int result);
    // An item of the table's row menu for the entry with this path.
    void handleRowMenuResult (int result, const juce::String& path);

    //==========================================================================
    // Faces (PlaylistPanelLayout.cpp).
    void resized() override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void setDrawerMode (bool on);
    void setFortyPlusMode (bool on);
    void setCompactStyle (bool compact);
    PlaylistLayout::Face currentFace() const noexcept;

    //==========================================================================
    // Status (PlaylistPanelStatus.cpp).
    void timerCallback() override;
    void updateDeckStatus();
    // The totals afresh from the whole list: after a change of its entries.
    void updateSummary();
    void autoAdvance (int endedDeck);

private:
    bool tableDirty = false;   // results arrived for rows in sight: the next tick repaints them
    PlaylistPanelFrame frame;
    PlaylistLayout::Face styledFace = PlaylistLayout::Face::docked;

    // Construction (PlaylistPanel.cpp).
    void setUpSearchBox();
    void wireButtons();
    void wireParts();

    // The list (PlaylistPanelList.cpp).
    void listChanged();
    // readTotals: the list was just read, its totals came with it and none of
    // its entries carries a deck mark (PlaylistFile::ReadResult); none: the
    // entries may carry anything, and the marks and totals are made afresh.
    void swapIn (juce::Array<PlaylistEntry> newEntries, std::unordered_map<juce::String, int> index,
                 std::vector<PlaylistMeasurementWant> wanted, std::optional<PlaylistTotals> readTotals);
    void measurementsSent (bool overlayChanged);

    // Faces (PlaylistPanelLayout.cpp).
    juce::Component* componentFor (int control);
    void styleForFace (PlaylistLayout::Face face);

    // Status (PlaylistPanelStatus.cpp).
    void showSummary();
    void setUpSetRun();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlaylistPanel)
};
