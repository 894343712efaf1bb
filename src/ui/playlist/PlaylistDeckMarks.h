#pragma once

#include "engine/AudioFilePlayer.h"
#include "ui/playlist/PlaylistEntry.h"

#include <array>
#include <functional>

// The deck marks of the list's entries: which entry each deck holds, and
// whether it plays or stands paused, as the two players last showed it; and
// the entries the status labels may speak of (the last playing entry, else
// the first loaded one that does not play). The list is lent to each call.
// Message thread only. The players are borrowed and may be null.
class PlaylistDeckMarks
{
public:
    PlaylistDeckMarks (const AudioFilePlayer* deck1, const AudioFilePlayer* deck2);

    // One deck as the marks last saw it; a look compares, and does nothing
    // more, when neither deck changed.
    struct DeckView
    {
        bool loaded = false, playing = false, pastStart = false;
        juce::String path;
        bool operator== (const DeckView& other) const noexcept;
        bool operator!= (const DeckView& other) const noexcept { return ! (*this == other); }
    };

    // What a look found.
    struct Look
    {
        bool rewritten = false;     // the marks were written afresh
        bool rowsChanged = false;   // a deck or an entry's marks changed: the rows show it
    };
    // Looks at the decks; when they or the list changed, each entry's marks
    // are written afresh (only entries whose marks change are written).
    Look follow (juce::Array<PlaylistEntry>& entries);
    // The list or an entry's marks changed: the next look writes them afresh.
    void markStale() noexcept { stale = true; }
    // The same for a list none of whose entries is marked (one just read): only
    // the entries of the decks' tracks, found by `find` (-1: not listed), are
    // marked, in list order, so the focus is the one a whole pass would choose.
    void markUnmarkedList (juce::Array<PlaylistEntry>& entries, const std::function<int (const juce::String&)>& find);

    const DeckView& deck (int d) const noexcept { return shownDecks[d == 1 ? 1u : 0u]; }
    // Set by each look and marking; the owner only reads them.
    int playingFocus = -1, playingFocusDeck = -1, stoppedFocus = -1, stoppedFocusDeck = -1;

private:
    const AudioFilePlayer* const deck1Player;
    const AudioFilePlayer* const deck2Player;
    std::array<DeckView, 2> shownDecks;
    bool stale = true;   // the list changed since the marks were set

    DeckView viewOf (const AudioFilePlayer* player) const;
    void forgetFocus() noexcept;
    bool markFromDecks (juce::Array<PlaylistEntry>& entries, int index);
};
