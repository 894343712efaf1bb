#include "ui/midi/PlaylistViewTargets.h"

#include "midi/TargetRows.h"
#include "ui/playlist/PlaylistPanel.h"

namespace
{
using namespace midiTargets;
using ViewParts = PlaylistViewParts;

float none() { return 0.0f; }

// A one-shot action on the panel, run only above 0.5; it keeps no state.
Pair action (const ViewParts& p, void (*act) (PlaylistPanel&))
{
    return { [p, act] (float x) {
                if (on (x) && p.playlist != nullptr)
                    act (*p.playlist);
            },
             none };
}

Pair loadNext (const ViewParts& p)
{
    return action (p, [] (PlaylistPanel& panel) { panel.playNextOnIdleDeck(); });
}

// The click handler starts or stops the deck; a state already shown is no click.
Pair playButton (const ViewParts& p, juce::TextButton PlaylistPanel::*button)
{
    return { [p, button] (float x) {
                if (p.playlist != nullptr && on (x) != (*p.playlist.*button).getToggleState())
                    (*p.playlist.*button).setToggleState (on (x), juce::sendNotificationSync);
            },
             [p, button] { return p.playlist != nullptr ? flag ((*p.playlist.*button).getToggleState()) : 0.0f; } };
}

Pair play1 (const ViewParts& p) { return playButton (p, &PlaylistPanel::play1Button); }
Pair play2 (const ViewParts& p) { return playButton (p, &PlaylistPanel::play2Button); }

// The click runs later from the message queue, and not at all once the panel is gone.
Pair playNext (const ViewParts& p)
{
    return action (p, [] (PlaylistPanel& panel) { panel.playNextButton.triggerClick(); });
}

// The selected row's entry (a filtered row maps to its entry; a row beyond the
// filtered rows maps to -1, which the load ignores), not started.
void loadSelected (PlaylistPanel& panel, int deck)
{
    const auto row = panel.table.getSelectedRow (0);
    if (row >= 0)
        panel.loadTrackToDeck (panel.entryIndexForRow (row), deck, false);
}

Pair load1 (const ViewParts& p)
{
    return action (p, [] (PlaylistPanel& panel) { loadSelected (panel, 0); });
}

Pair load2 (const ViewParts& p)
{
    return action (p, [] (PlaylistPanel& panel) { loadSelected (panel, 1); });
}

Pair drop1 (const ViewParts& p)
{
    return action (p, [] (PlaylistPanel& panel) { panel.dropSelectedToDeck1(); });
}

Pair selUp (const ViewParts& p)
{
    return action (p, [] (PlaylistPanel& panel) { panel.moveSelection (-1); });
}

Pair selDown (const ViewParts& p)
{
    return action (p, [] (PlaylistPanel& panel) { panel.moveSelection (1); });
}

int pageOf (PlaylistPanel& panel) { return playlistPageRows (panel.table.getHeight(), panel.table.getRowHeight()); }

Pair pageUp (const ViewParts& p)
{
    return action (p, [] (PlaylistPanel& panel) { panel.moveSelection (-pageOf (panel)); });
}

Pair pageDown (const ViewParts& p)
{
    return action (p, [] (PlaylistPanel& panel) { panel.moveSelection (pageOf (panel)); });
}

// A fader over the list: its travel picks one row, which is selected alone and
// scrolled into view.
Pair scroll (const ViewParts& p)
{
    return { [p] (float x) {
                if (p.playlist == nullptr)
                    return;
                const auto rows = p.playlist->getNumRows();
                if (rows > 0)
                    p.playlist->table.selectRow (playlistScrollRow (rows, x));
            },
             [p] {
                 if (p.playlist == nullptr)
                     return 0.0f;
                 const auto rows = p.playlist->getNumRows();
                 const auto row = p.playlist->table.getSelectedRow (0);
                 return rows <= 1 || row < 0 ? 0.0f : (float) row / (float) (rows - 1);
             } };
}

// Selects a view rather than toggling it: a press while it shows changes nothing.
Pair deckView (const ViewParts& p, bool single)
{
    return { [p, single] (float x) {
                if (on (x))
                    p.showDeckView (single);
            },
             [p, single] { return flag (p.singleDeckView() == single); } };
}

Pair oneDeck (const ViewParts& p) { return deckView (p, true); }
Pair twoDecks (const ViewParts& p) { return deckView (p, false); }

// PLAYLIST then shows what the drawer does, so a drawer that cannot open (the
// compact player holds the panel) never leaves the button lit.
Pair playlistView (const ViewParts& p)
{
    return { [p] (float x) {
                if (on (x) != p.playlistDrawerOpen())
                    p.togglePlaylistDrawer();
                p.playlistButton.setToggleState (p.playlistDrawerOpen(), juce::dontSendNotification);
            },
             [p] { return flag (p.playlistDrawerOpen()); } };
}

const Row<ViewParts> viewRows[] = {
    { "pl_load_next", "Load Next Track to Idle Deck", Kind::toggle, loadNext },
    { "view_1deck", "View: Single Deck", Kind::toggle, oneDeck },
    { "view_2decks", "View: Two Decks", Kind::toggle, twoDecks },
    { "view_playlist", "View: Toggle Playlist", Kind::toggle, playlistView },
    { "pl_play1", "Playlist: Play to Deck 1", Kind::toggle, play1 },
    { "pl_play2", "Playlist: Play to Deck 2", Kind::toggle, play2 },
    { "pl_playnext", "Playlist: Play Next", Kind::toggle, playNext },
    { "pl_load1", "Playlist: Load Selected to Deck 1", Kind::toggle, load1 },
    { "pl_load2", "Playlist: Load Selected to Deck 2", Kind::toggle, load2 },
    { "pl_drop1", "Playlist: Drop Selected to Deck 1 (vinyl)", Kind::toggle, drop1 },
    { "pl_sel_up", "Playlist: Selection Up", Kind::toggle, selUp },
    { "pl_sel_down", "Playlist: Selection Down", Kind::toggle, selDown },
    { "pl_page_up", "Playlist: Page Up", Kind::toggle, pageUp },
    { "pl_page_down", "Playlist: Page Down", Kind::toggle, pageDown },
    { "pl_scroll", "Playlist: Scroll Selection", Kind::continuous, scroll },
};
} // namespace

int playlistPageRows (int tableHeight, int rowHeight)
{
    return rowHeight <= 0 ? 8 : std::max (1, tableHeight / rowHeight - 1);
}

int playlistScrollRow (int numRows, float x)
{
    const auto row = (int) ((double) (numRows - 1) * (double) x + 0.5);
    return juce::jlimit (0, numRows - 1, row);
}

void registerPlaylistViewTargets (MidiMapper& mapper, const PlaylistViewParts& parts,
                                  std::initializer_list<const char*> ids)
{
    registerRows (mapper, viewRows, parts, ids);
}
