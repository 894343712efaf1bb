/*
 * Turns the panel's size, face and state into bounds and visibility for its controls. compute()
 * turns away a panel that is too small, then passes one working rectangle to the functions of the
 * face; they cut rows off its top, so the order of the cuts is the order on screen. They write
 * through a Builder into the one layout that is returned. Each face settles all the controls,
 * including those it has no room for, so nothing keeps bounds from the face before unless that is
 * asked for with keep().
 */
#include "ui/playlist/PlaylistLayout.h"

#include <algorithm>
#include <initializer_list>

namespace
{
using Control = PlaylistLayout::Control;
using Place = PlaylistLayout::Place;
using Show = Place::Show;
using Rect = juce::Rectangle<int>;

constexpr int minimumSide = 20;
constexpr int cornerGlyphWidth = 28;   // room kept right of each row for the "-"/"+" glyph
constexpr int searchHeight = 24, compactSearchHeight = 22;
constexpr int compactRowHeight = 28, dockedRowHeight = 28, drawerRowHeight = 28, bigDrawerRowHeight = 38;
constexpr int summaryHeight = 24;
constexpr int labelWidth = 130;

// A button inside its column: one pixel in at the sides, two at top and bottom.
Rect reduced (Rect column)
{
    // A 60 x 28 column at (6, 8) gives a 58 x 24 button at (7, 10). A column used up on a narrow
    // panel gives width 0, not a negative one.
    return { column.getX() + 1, column.getY() + 2, std::max (0, column.getWidth() - 2),
             std::max (0, column.getHeight() - 4) };
}

// A button as wide as its column, two pixels in at top and bottom.
Rect full (Rect column)
{
    return { column.getX(), column.getY() + 2, column.getWidth(), std::max (0, column.getHeight() - 4) };
}

// Writes places into a layout it only refers to, so the layout must outlive it.
struct Builder
{
    PlaylistLayout& layout;

    // Replaces the whole place, so a later put() for the same control wins and also clears
    // keepBounds.
    void put (Control c, Rect bounds, Show show = Show::unchanged)
    {
        layout.places[static_cast<size_t> (c)] = { bounds, show, false };
    }
    // Gives controls without a place in this face zero-sized bounds. Visibility is a separate
    // matter: with the default it stays as it was.
    void empty (std::initializer_list<Control> controls, Show show = Show::unchanged)
    {
        for (const auto c : controls)
            put (c, {}, show);
    }
    // The empty bounds here are not to be applied: keepBounds tells the panel to leave the control
    // where it is.
    void keep (std::initializer_list<Control> controls)
    {
        for (const auto c : controls)
            layout.places[static_cast<size_t> (c)] = { {}, Show::unchanged, true };
    }
    // Reads back what put() stored, so the control must be placed first; before that the bounds
    // are empty.
    Rect at (Control c) const { return layout.places[static_cast<size_t> (c)].bounds; }

    // One button a column, from the left: `width` wide, then `gapAfter` pixels.
    struct Slot
    {
        Control control;
        int width;
        int gapAfter = 0;
        bool full = false;   // as wide as its column (else one pixel in at each side)
    };
    // Cuts the slots off `row` itself, so the caller can go on with what is left. removeFromLeft()
    // gives no more than there is: in a row that is too narrow the last buttons shrink to nothing
    // instead of running past its end.
    void placeRow (Rect& row, std::initializer_list<Slot> slots)
    {
        for (const auto& slot : slots)
        {
            const auto column = row.removeFromLeft (slot.width);
            put (slot.control, slot.full ? full (column) : reduced (column), Show::shown);
            row.removeFromLeft (slot.gapAfter);
        }
    }
};

// A vertical divider inside a row, 4 px short of its top and bottom.
juce::Line<float> divider (float x, Rect row)
{
    return { x, static_cast<float> (row.getY() + 4), x, static_cast<float> (row.getBottom() - 4) };
}

// Three equal buttons, the search box, and the table in all that remains; the other controls get
// empty bounds but keep their visibility.
void layOutCompact (Builder& b, Rect area, bool listEmpty)
{
    b.empty ({ PlaylistLayout::clear, PlaylistLayout::load1, PlaylistLayout::play1, PlaylistLayout::drop,
               PlaylistLayout::load2, PlaylistLayout::play2, PlaylistLayout::removeTrack, PlaylistLayout::autoPlay,
               PlaylistLayout::fileMenu, PlaylistLayout::cue, PlaylistLayout::cueStop, PlaylistLayout::fortyPlus,
               PlaylistLayout::nextTune, PlaylistLayout::playNext, PlaylistLayout::s1, PlaylistLayout::rewindDeck,
               PlaylistLayout::nowPlaying, PlaylistLayout::remaining, PlaylistLayout::total });
    auto row = area.removeFromTop (compactRowHeight);
    // The 8 are the two gaps of 4: a panel 320 wide has an area of 308, so columns of 100, and 3 *
    // 100 + 8 fills it exactly. At the minimum width of 20 the area is 8 and the columns are 0,
    // never negative.
    const auto column = (area.getWidth() - 8) / 3;
    b.placeRow (row, { { PlaylistLayout::addFiles, column, 4 }, { PlaylistLayout::save, column, 4 }, { PlaylistLayout::load, column } });

    area.removeFromTop (2);
    b.put (PlaylistLayout::search, area.removeFromTop (compactSearchHeight), Show::shown);
    area.removeFromTop (3);
    b.put (PlaylistLayout::table, area);
    b.put (PlaylistLayout::dropZone, listEmpty ? area : Rect(), listEmpty ? Show::shown : Show::hidden);
}

// Takes no area, as nothing is placed. The loop relies on the enum listing the buttons first, up
// to rewindDeck; a button added after that would have to be named here.
void layOutCollapsed (Builder& b)
{
    b.empty ({ PlaylistLayout::nowPlaying, PlaylistLayout::remaining, PlaylistLayout::total, PlaylistLayout::search,
               PlaylistLayout::table, PlaylistLayout::dropZone });
    for (int c = 0; c <= PlaylistLayout::rewindDeck; ++c)
        if (c != PlaylistLayout::fileMenu && c != PlaylistLayout::fortyPlus)
            b.put (static_cast<Control> (c), {});
    b.keep ({ PlaylistLayout::fileMenu, PlaylistLayout::fortyPlus });
}

// ADD FILES, CLEAR, SAVE, LOAD and CUE in one row; the deck controls hidden.
void layOutDockedRow (Builder& b, Rect& area)
{
    b.empty ({ PlaylistLayout::fortyPlus, PlaylistLayout::nextTune, PlaylistLayout::playNext, PlaylistLayout::s1,
               PlaylistLayout::rewindDeck, PlaylistLayout::fileMenu, PlaylistLayout::removeTrack, PlaylistLayout::load1,
               PlaylistLayout::play1, PlaylistLayout::drop, PlaylistLayout::load2, PlaylistLayout::play2,
               PlaylistLayout::autoPlay, PlaylistLayout::nowPlaying, PlaylistLayout::remaining,
               PlaylistLayout::total },
             Show::hidden);
    auto row = area.removeFromTop (std::min (dockedRowHeight, area.getHeight()));
    row.removeFromRight (cornerGlyphWidth);
    // Slots and gaps take 257 pixels; with the glyph's 28 and the margins' 12, a panel at least
    // 297 wide shows them all in full.
    b.placeRow (row, { { PlaylistLayout::addFiles, 60, 3 }, { PlaylistLayout::clear, 48, 3 }, { PlaylistLayout::save, 42, 3 }, { PlaylistLayout::load, 42, 12 }, { PlaylistLayout::cue, 44 } });
    b.put (PlaylistLayout::cueStop, {});
}

// FILE v, AUTO, 40+ and the three status labels; the divider after 40+.
void layOutDrawerFirstRow (Builder& b, Rect row)
{
    const auto h = std::max (0, row.getHeight() - 4);
    const auto whole = row;
    row.removeFromRight (cornerGlyphWidth);
    b.placeRow (row, { { PlaylistLayout::fileMenu, 60, 6 }, { PlaylistLayout::autoPlay, 46, 6 }, { PlaylistLayout::fortyPlus, 39, 8 } });
    // With the row starting at x = 6, the 40+ column ends at 163 and its button at 162, which puts
    // the divider at 168, inside the gap from 163 to 171.
    b.layout.separators.push_back (divider ((float) b.at (PlaylistLayout::fortyPlus).getRight() + 6.0f, whole));

    const auto label = [h] (Rect column) { return Rect (column.getX(), column.getY() + 2, column.getWidth(), h); };
    // The labels are cut from the right, total outermost, and nowPlaying takes the rest: on a
    // panel 800 wide that is 319 pixels. It is therefore the first to shrink when space runs out.
    b.put (PlaylistLayout::total, label (row.removeFromRight (labelWidth)), Show::shown);
    row.removeFromRight (8);
    b.put (PlaylistLayout::remaining, label (row.removeFromRight (labelWidth)), Show::shown);
    row.removeFromRight (8);
    b.put (PlaylistLayout::nowPlaying, label (row), Show::shown);
}

// LOAD 1, PLAY, LOAD 2, PLAY, NEXT TUNE, PLAY, S1, DROP, REWIND, CUE; dividers
// in the middles of the two 16-pixel gaps.
void layOutDrawerSecondRow (Builder& b, Rect row)
{
    const auto whole = row;
    row.removeFromRight (cornerGlyphWidth);
    b.placeRow (row, { { PlaylistLayout::load1, 62, 2 }, { PlaylistLayout::play1, 44, 10, true }, { PlaylistLayout::load2, 62, 2 }, { PlaylistLayout::play2, 44, 16, true }, { PlaylistLayout::nextTune, 84, 2 }, { PlaylistLayout::playNext, 44, 16, true }, { PlaylistLayout::s1, 38, 6 }, { PlaylistLayout::drop, 52, 6 }, { PlaylistLayout::rewindDeck, 64, 6 }, { PlaylistLayout::cue, 44 } });
    // Both are full slots, so their right edge is the column's: play2 ends at 232 and its divider
    // stands at 240, midway to 248. Without `full` it would be a pixel off.
    for (const auto c : { PlaylistLayout::play2, PlaylistLayout::playNext })
        b.layout.separators.push_back (divider ((float) b.at (c).getRight() + 8.0f, whole));
}

// Takes both rows off `area`, leaving the rest for layOutList(). The controls without a place here
// are marked shown yet have no size.
void layOutDrawerRows (Builder& b, Rect& area, bool fortyPlus)
{
    b.empty ({ PlaylistLayout::addFiles, PlaylistLayout::removeTrack, PlaylistLayout::clear, PlaylistLayout::save,
               PlaylistLayout::load, PlaylistLayout::cueStop },
             Show::shown);
    const auto rowHeight = fortyPlus ? bigDrawerRowHeight : drawerRowHeight;
    layOutDrawerFirstRow (b, area.removeFromTop (std::min (rowHeight, area.getHeight())));
    area.removeFromTop (3);
    layOutDrawerSecondRow (b, area.removeFromTop (std::min (rowHeight, area.getHeight())));
}

// Search box and table under the rows; in the drawer the summary strip below.
void layOutList (Builder& b, Rect area, const PlaylistLayout::Input& in)
{
    const auto inDrawer = in.face == PlaylistLayout::Face::drawer;
    area.removeFromTop (2);
    // Taken before the search box and the table, so the strip keeps its height and they share what
    // is left.
    if (inDrawer)
        b.layout.summaryArea = area.removeFromBottom (summaryHeight);
    b.put (PlaylistLayout::search, area.removeFromTop (searchHeight), Show::shown);
    area.removeFromTop (4);

    auto table = area;
    if (! inDrawer)
    {
        // Whole rows only: the table ends under its last fully visible row.
        const auto rowHeight = std::max (1, in.rowHeight);
        // An area 300 high with a header of 24 and rows of 30 holds 9 rows, so the table is 294
        // high. At least one row is counted even when the area has no room for it.
        const auto rows = std::max (1, (area.getHeight() - in.headerHeight) / rowHeight);
        table.setHeight (std::max (0, in.headerHeight + in.rowHeight * rows));
    }
    b.put (PlaylistLayout::table, table);
    b.put (PlaylistLayout::dropZone, table, in.listEmpty ? Show::shown : Show::hidden);
    // An area 588 wide gives 322; at 366 or less the floor of 100 holds.
    b.layout.nameColumnWidth = std::max (100, area.getWidth() - 266);
}
}   // namespace

PlaylistLayout PlaylistLayout::compute (const Input& in)
{
    PlaylistLayout layout;
    // The layout goes back with applies still false, and the caller is to move nothing.
    if (in.width < minimumSide || in.height < minimumSide)
        return layout;

    layout.applies = true;
    Builder b { layout };
    // Margins of 6 at the sides and bottom and 8 at the top. The smallest accepted panel, 20 x 20,
    // still leaves 8 x 6, so the area never starts out negative.
    Rect area (6, 8, in.width - 12, in.height - 14);
    switch (in.face)
    {
        case Face::compact: layOutCompact (b, area, in.listEmpty); break;
        case Face::collapsed: layOutCollapsed (b); break;
        case Face::docked:
            layOutDockedRow (b, area);
            layOutList (b, area, in);
            break;
        case Face::drawer:
            layOutDrawerRows (b, area, in.fortyPlus);
            layOutList (b, area, in);
            break;
    }
    return layout;
}
