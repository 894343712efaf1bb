#include "ui/midi/PlaylistViewTargets.h"

#include "midi/TargetRows.h"

namespace
{
using namespace midiTargets;
using ViewParts = PlaylistViewParts;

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
    { "view_1deck", "View: Single Deck", Kind::toggle, oneDeck },
    { "view_2decks", "View: Two Decks", Kind::toggle, twoDecks },
    { "view_playlist", "View: Toggle Playlist", Kind::toggle, playlistView },
};
}   // namespace

void registerPlaylistViewTargets (MidiMapper& mapper, const PlaylistViewParts& parts,
                                  std::initializer_list<const char*> ids)
{
    registerRows (mapper, viewRows, parts, ids);
}
