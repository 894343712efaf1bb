// Construction: the parts, the search box, the children in their order, and
// the handlers that join the buttons and the parts to the panel.

#include "ui/playlist/PlaylistPanel.h"

#include "platform/PathBytes.h"
#include "ui/look/Palette.h"
#include "ui/look/ReadableInk.h"

namespace
{
// Ten ticks a second: a change that waits for a tick, such as a raised tableDirty, shows up to
// about a tenth of a second later.
constexpr int tickMs = 100;
// The search box stays dark in every theme.
constexpr juce::uint32 searchGround = 0xff0e0e0c;

void styleSearchBox (TextBoxAtRest& box)
{
    // The hint's grey is fitted to searchGround, the same ground set below; change one and the
    // other has to follow.
    box.setTextToShowWhenEmpty ("Search...", readableOn (juce::Colour (0xff6a6a6a), juce::Colour (searchGround)));
    box.setColour (juce::TextEditor::backgroundColourId, juce::Colour (searchGround));
    box.setColour (juce::TextEditor::textColourId, Palette::colour (Palette::text));
    box.setColour (juce::TextEditor::outlineColourId, Palette::colour (Palette::border));
    box.setColour (juce::TextEditor::focusedOutlineColourId, Palette::colour (Palette::accent));
    box.setColour (juce::CaretComponent::caretColourId, Palette::colour (Palette::accent));
    // A TextEditor applies its font to text added afterwards, so this is set while the box is
    // still empty.
    box.setFont (juce::Font (14.0f));
    box.setJustification (juce::Justification::centredLeft);
}
}   // namespace

// Members are built in the order the header declares them, not the order written here; list, rows,
// table, measurements and buttons have to stay declared above the parts that take them. The
// dialogs go in as a lambda because the pointer is still null at this point, and a lambda also
// finds a later replacement.
PlaylistPanel::PlaylistPanel (AudioFilePlayer* deck1, AudioFilePlayer* deck2)
    : deck1Player (deck1), deck2Player (deck2), status (deck1, deck2, list, rows, table),
      files (
          worker, [this] { return dialogs.get(); }, [this]() -> const juce::Array<PlaylistEntry>& { return list.all(); }),
      decks ({ deck1, deck2, list, rows, table, status.marks, measurements, buttons.cueButton, *this, [this] { return dialogs.get(); } }),
      setRun (deck1, deck2)
{
    // Order of adding is stacking order: the drop zone, added after the table, lies over it where
    // they overlap.
    addAndMakeVisible (table);
    setUpSearchBox();
    status.addTo (*this);
    addAndMakeVisible (dropZone);
    buttons.addTo (*this);
    // Presses and releases on these reach mouseDown and mouseUp as well.
    for (auto* b : { &buttons.s1Button, &buttons.autoButton, &buttons.rewindButton })
        b->addMouseListener (this, false);
    wireButtons();
    wireParts();
    dialogs = RecordingDialogs::makeWindowed (*this);
    updateSummary();
    setUpSetRun();
    // Started last, when the parts and handlers a tick may use are in place.
    startTimer (tickMs);
}

PlaylistPanel::~PlaylistPanel()
{
    // The parts are destroyed after this body, so the ticks end first and none meets a
    // half-destroyed panel.
    stopTimer();
    for (auto* b : { &buttons.s1Button, &buttons.autoButton, &buttons.rewindButton })
        b->removeMouseListener (this);
}

void PlaylistPanel::setUpSearchBox()
{
    styleSearchBox (searchBox);
    addAndMakeVisible (searchBox);
    searchBox.onTextChange = [this] { applySearchFilter(); };
    // TextEditor's clear() sends no change notice, so the filter is applied by hand; otherwise the
    // rows of the old search would stay.
    searchBox.onEscapeKey = [this] {
        searchBox.clear();   // the undo history too
        applySearchFilter();
    };
}

void PlaylistPanel::wireButtons()
{
    auto& b = buttons;
    b.addFilesButton.onClick = [this] { showAddFilesDialog(); };
    b.clearButton.onClick = [this] { clearPlaylist(); };
    // Decks count from 0, so load1Button passes 0. The final false loads without starting, where a
    // double-click passes true.
    b.load1Button.onClick = [this] { decks.loadTrackToDeck (rows.selectedEntryIndex(), 0, false); };
    b.load2Button.onClick = [this] { decks.loadTrackToDeck (rows.selectedEntryIndex(), 1, false); };
    b.play1Button.onClick = [this] { decks.playOrStop (0, buttons.play1Button.getToggleState()); };
    b.play2Button.onClick = [this] { decks.playOrStop (1, buttons.play2Button.getToggleState()); };
    b.dropButton.onClick = [this] { decks.dropSelectedToDeck1(); };
    b.removeButton.onClick = [this] { removeSelected(); };
    b.autoButton.onClick = [this] {
        autoPlay = buttons.autoButton.getToggleState();
        repaint();
    };
    b.saveButton.onClick = [this] { files.showSaveDialog(); };
    b.loadButton.onClick = [this] { files.showLoadDialog(); };
    b.fileMenuButton.onClick = [this] { files.showMenu (buttons.fileMenuButton); };
    b.cueButton.onClick = [this] { decks.cueToggled (buttons.cueButton.getToggleState()); };
    b.cueStopButton.onClick = [this] { decks.stopCuePreview(); };
    b.fortyPlusButton.onClick = [this] { setFortyPlusMode (buttons.fortyPlusButton.getToggleState()); };
    b.nextTuneButton.onClick = [this] { decks.playNextOnIdleDeck(); };
    // The owner may leave onSwapDecks empty, and calling an empty std::function throws.
    b.playNextButton.onClick = [this] {
        if (onSwapDecks)
            onSwapDecks();
    };
}

void PlaylistPanel::wireParts()
{
    list.onChanged = [this] { listChanged(); };
    list.onIndexMade = [this] { measurements.analyser.holdAnswers (list.indexPending()); };
    list.onSorted = [this] { repaint(); };
    // A negative index means no entry has this path, and the answer is dropped. The flag is only
    // raised here, never lowered: a result for a row in sight followed by one out of sight gives
    // true || false, still true. Many results between two ticks thus share one repaint.
    measurements.onResult = [this] (const juce::String& path, const TrackAnalyser::Result& result) {
        // Most answers of a long list are for rows out of sight: those need no paint.
        if (const auto index = list.placeMeasurement (path, result); index >= 0)
            tableDirty = tableDirty || rows.isShown (index);
    };
    measurements.onRequestsSent = [this] (bool overlayChanged) { measurementsSent (overlayChanged); };
    measurements.onOverlayGone = [this] { repaint(); };
    rows.onRowMenuResult = [this] (int result, const juce::String& path) { handleRowMenuResult (result, path); };
    // With onLoadToDeck1 set, the owner gets the file and the panel loads nothing itself; the load
    // onto deck 0 is the fallback.
    rows.onDoubleClick = [this] (int e) {
        if (onLoadToDeck1)
            return onLoadToDeck1 (fileAtPath (list.at (e).path));
        decks.loadTrackToDeck (e, 0, true);   // started once it is in, not before
    };
    rows.onDeleteKey = [this] { removeSelected(); };
    // Moved on, since copying a long list with its index would cost the message thread time.
    files.onRead = [this] (PlaylistFile::ReadResult read) { replaceEntries (std::move (read)); };
    // The deck status is refreshed either way; the flag only adds a repaint of the whole panel.
    decks.onDecksChanged = [this] (bool wholePanel) {
        if (wholePanel)
            repaint();
        updateDeckStatus();
    };
    decks.onPlayedMarked = [this] {
        if (! frame.summaryArea.isEmpty())
            repaint (frame.summaryArea);
    };
}
