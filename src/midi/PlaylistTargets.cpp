/*
 * Offers the playlist's controls as MIDI targets. Each row of the table joins an id, a label and a
 * kind to a function that builds the setter and getter from the shared controls, and registration
 * picks rows by id. Most rows are one-shot actions; the two play switches and the scroll fader
 * also report a state.
 */
#include "midi/PlaylistTargets.h"

#include "controls/PlaylistControls.h"
#include "midi/TargetRows.h"

namespace playlistTargets
{
using namespace midiTargets;
using C = PlaylistControls;
// What the rows are built on: the controls, which outlive the targets.
struct Parts
{
    C& controls;
};

// A one-shot action, run only above 0.5; it keeps no state.
Pair action (const Parts& p, void (*act) (C&))
{
    // Captures the controls themselves, not p, which is a temporary that ends with registration
    // while the setter lives on. The getter's constant 0 matters in toggle mode: the mapper sees
    // the target as off and sends 1 on every press, so each press acts.
    return { [&c = p.controls, act] (float x) {
                if (on (x))
                    act (c);
            },
             [] { return 0.0f; } };
}

Pair loadNext (const Parts& p)
{
    return action (p, [] (C& c) { c.loadNextToIdleDeck(); });
}
Pair playNext (const Parts& p)
{
    return action (p, [] (C& c) { c.playNext(); });
}
Pair load1 (const Parts& p)
{
    // Decks count from 0 here, so the row for Deck 1 passes 0.
    return action (p, [] (C& c) { c.loadSelectedToDeck (0); });
}
Pair load2 (const Parts& p)
{
    return action (p, [] (C& c) { c.loadSelectedToDeck (1); });
}
Pair drop1 (const Parts& p)
{
    return action (p, [] (C& c) { c.dropSelectedToDeck1(); });
}
Pair selUp (const Parts& p)
{
    // Negative steps go up the list and positive ones down; the page actions use the same signs.
    return action (p, [] (C& c) { c.moveSelection (-1); });
}
Pair selDown (const Parts& p)
{
    return action (p, [] (C& c) { c.moveSelection (1); });
}
Pair pageUp (const Parts& p)
{
    return action (p, [] (C& c) { c.movePage (-1); });
}
Pair pageDown (const Parts& p)
{
    return action (p, [] (C& c) { c.movePage (1); });
}

Pair play (const Parts& p, int deck)
{
    auto& c = p.controls;
    // Unlike the actions, this passes both states on and reads the lit state back, so toggle
    // presses alternate between play and stop.
    return { [&c, deck] (float x) { c.setPlay (deck, on (x)); }, [&c, deck] { return flag (c.playLit (deck)); } };
}

Pair play1 (const Parts& p) { return play (p, 0); }
Pair play2 (const Parts& p) { return play (p, 1); }

// A fader over the list: its travel picks one row, which is selected alone and
// scrolled into view.
Pair scroll (const Parts& p)
{
    auto& c = p.controls;
    return { [&c] (float x) { c.scrollTo (x); }, [&c] { return c.scrollPosition(); } };
}

// The kind must suit the pair: the continuous row passes its whole 0 to 1 travel on, while toggle
// rows only tell on from off.
const Row<Parts> rows[] = {
    { "pl_load_next", "Load Next Track to Idle Deck", Kind::toggle, loadNext },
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
}   // namespace playlistTargets

void registerPlaylistTargets (MidiMapper& mapper, PlaylistControls& controls, std::initializer_list<const char*> ids)
{
    // The Parts object lives only for this call; the targets keep the reference inside it.
    midiTargets::registerRows (mapper, playlistTargets::rows, playlistTargets::Parts { controls }, ids);
}
