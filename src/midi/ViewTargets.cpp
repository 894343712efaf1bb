/*
 * Lets a controller switch the window's deck view and playlist drawer. The setters and getters
 * hold the address of the slot, not the host in it, so targets registered before a window exists
 * start to work once the slot is filled.
 */
#include "midi/ViewTargets.h"

#include "midi/TargetRows.h"

namespace
{
using namespace midiTargets;

// The slot the window fills; each call reads it anew.
struct ViewParts
{
    const ViewHostSlot* slot;
    ViewTargetHost* host() const { return slot->host; }
};

// Selects a view rather than toggling it: a press while it shows changes nothing.
Pair deckView (const ViewParts& p, bool single)
{
    // Without a host both deck targets read off; with one, exactly one of them reads on.
    return { [p, single] (float x) {
                if (on (x) && p.host() != nullptr)
                    p.host()->showDeckView (single);
            },
             [p, single] { return flag (p.host() != nullptr && p.host()->singleDeckView() == single); } };
}

Pair oneDeck (const ViewParts& p) { return deckView (p, true); }
Pair twoDecks (const ViewParts& p) { return deckView (p, false); }

Pair playlistView (const ViewParts& p)
{
    // Unlike the deck views this acts on off too: 0.5 or less closes the drawer.
    return { [p] (float x) {
                if (p.host() != nullptr)
                    p.host()->showPlaylistDrawer (on (x));
            },
             [p] { return flag (p.host() != nullptr && p.host()->playlistDrawerOpen()); } };
}

const Row<ViewParts> viewRows[] = {
    { "view_1deck", "View: Single Deck", Kind::toggle, oneDeck },
    { "view_2decks", "View: Two Decks", Kind::toggle, twoDecks },
    { "view_playlist", "View: Toggle Playlist", Kind::toggle, playlistView },
};
}   // namespace

void registerViewTargets (MidiMapper& mapper, const ViewHostSlot& views, std::initializer_list<const char*> ids)
{
    registerRows (mapper, viewRows, ViewParts { &views }, ids);
}
