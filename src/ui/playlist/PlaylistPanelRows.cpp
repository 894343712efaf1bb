/*
 * Passes each call from the playlist's controls to the panel that the finder gives at that moment.
 * Questions are answered from its table and PLAY buttons, and loads go through its deck loads. No
 * panel pointer is kept between calls, so each method checks for null anew.
 */
#include "ui/playlist/PlaylistPanelRows.h"

#include "ui/playlist/PlaylistPanel.h"

namespace
{
// Any deck number other than 1 means the first deck's button.
juce::TextButton& playButton (PlaylistPanel& panel, int deck) { return deck == 1 ? panel.buttons.play2Button : panel.buttons.play1Button; }
}   // namespace

int PlaylistPanelRows::numRows() const
{
    auto* panel = find();
    return panel != nullptr ? panel->getNumRows() : 0;
}

int PlaylistPanelRows::selectedRow() const
{
    auto* panel = find();
    return panel != nullptr ? panel->table.getSelectedRow (0) : -1;
}

int PlaylistPanelRows::rowsShown() const
{
    auto* panel = find();
    const auto rowHeight = panel != nullptr ? panel->table.getRowHeight() : 0;
    // Whole rows only: a table 305 high with rows of 30 gives 10. Without a panel the answer is
    // -1.
    return rowHeight > 0 ? panel->table.getHeight() / rowHeight : -1;
}

void PlaylistPanelRows::selectRow (int row)
{
    if (auto* panel = find())
        panel->table.selectRow (row);
}

// A filtered row maps to its entry; a row beyond the filtered rows maps to -1,
// which the load ignores.
void PlaylistPanelRows::loadRowToDeck (int row, int deck)
{
    if (auto* panel = find())
        panel->decks.loadTrackToDeck (panel->rows.entryIndexForRow (row), deck, false);
}

void PlaylistPanelRows::dropSelectedToDeck1()
{
    if (auto* panel = find())
        panel->decks.dropSelectedToDeck1();
}

void PlaylistPanelRows::loadNextToIdleDeck()
{
    if (auto* panel = find())
        panel->decks.playNextOnIdleDeck();
}

bool PlaylistPanelRows::playLit (int deck) const
{
    auto* panel = find();
    return panel != nullptr && playButton (*panel, deck).getToggleState();
}

void PlaylistPanelRows::pressPlay (int deck, bool play)
{
    // The handler runs before this returns; a button already in the wanted state sends nothing.
    if (auto* panel = find())
        playButton (*panel, deck).setToggleState (play, juce::sendNotificationSync);
}
