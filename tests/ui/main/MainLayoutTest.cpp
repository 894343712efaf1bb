/*
 * Checks MainLayout's arithmetic without building a window: each test fills an Input, passes it to
 * MainLayout::compute and compares the rectangles in the Result with pixel values worked out by
 * hand. The helpers in the unnamed namespace build the standard input and gather a Result's
 * rectangles into lists, so that one rule can be checked over many controls. The tests share no
 * state. The first ones cover the column of decks, playlist, notices and sections, the next ones
 * the header row, and the last two extreme window sizes. A deliberate change to a height, gap or
 * margin in the layout means working out the expected numbers here again.
 */
#include "ui/look/SharedPainters.h"
#include "ui/main/MainLayout.h"

#include <gtest/gtest.h>

namespace
{
using Rect = juce::Rectangle<int>;

// The window as the program opens it: 1440 x 800, text-sized buttons measured
// as the component measures them.
MainLayout::Input input (int width = 1440, int height = 800)
{
    MainLayout::Input in;
    in.width = width;
    in.height = height;
    // The row height comes from the window height, so a short window measures its buttons for the
    // shrunken row. The tests build their expectations from these three widths instead of fixed
    // pixel counts, because they depend on how the text measures.
    const auto row = MainLayout::headerRowHeight (height);
    in.settingsWidth = buttonWidthForText ("SETTINGS", row);
    in.micWidth = buttonWidthForText ("MIC", row);
    in.lineWidth = buttonWidthForText ("LINE", row);
    return in;
}

// Takes its input by value, so the caller's copy keeps its sections collapsed.
MainLayout::Input allOpen (MainLayout::Input in)
{
    in.column.sections = { true, true, true, true };
    return in;
}

// Leaves the clock out: it is an empty rectangle while hidden and would fail the check that every
// header control sits at y 15 with height 22.
std::vector<Rect> headerControls (const MainLayout::Header& h)
{
    return { h.settings, h.midiLearn, h.keyAssign, h.mic, h.line, h.oneDeck, h.twoDecks,
             h.playlist, h.master, h.rec, h.session, h.radio };
}

// Adds the clock and the notices band to the controls, since even a rectangle that is hidden or
// squeezed out must not get a negative size.
std::vector<Rect> everyRectangle (const MainLayout::Result& r)
{
    auto all = headerControls (r.header);
    all.push_back (r.header.clock);
    for (const auto& section : { r.deckContainer, r.playlist, r.popOutButton, r.equaliser, r.siren, r.delay, r.reverb, r.crossover, r.notices })
        all.push_back (section);
    return all;
}

// Every place a performer plays something on the full-control face.
std::vector<Rect> controlsOf (const MainLayout::Result& r)
{
    // The notices band is left out because this list is tested against it, and the band would
    // intersect itself.
    auto all = headerControls (r.header);
    for (const auto& panel : { r.deckContainer, r.playlist, r.popOutButton, r.equaliser, r.siren, r.delay, r.reverb, r.crossover })
        all.push_back (panel);
    return all;
}

// The gap between groups, read back from where the second group starts.
int groupGap (const MainLayout::Header& h) { return h.oneDeck.getX() - h.line.getRight(); }
}   // namespace

TEST (MainLayout, CollapsedSectionsSitAtTheBottomUnderTheDecksAndTheDockedPlaylist)
{
    // The column runs from y 60 to 792. Four collapsed sections of 40 with three gaps of 4 take
    // 172 of its 732 pixels, which leaves 560; the decks take 395 and a gap of 4, so the playlist
    // gets 161.
    const auto r = MainLayout::compute (input());
    EXPECT_EQ (r.deckContainer, Rect (8, 60, 1424, 395));
    EXPECT_TRUE (r.playlistPlaced);
    EXPECT_TRUE (r.playlistVisible);
    EXPECT_EQ (r.playlist, Rect (8, 459, 1424, 161));
    EXPECT_EQ (r.popOutButton, Rect (1374, 461, 26, 26));
    EXPECT_STREQ (r.popOutText, "^");
    EXPECT_EQ (r.equaliser, Rect (8, 620, 1424, 40));
    EXPECT_EQ (r.siren, Rect (8, 664, 1424, 40));
    EXPECT_EQ (r.delay, Rect (8, 708, 710, 40));
    EXPECT_EQ (r.reverb, Rect (720, 708, 712, 40));
    EXPECT_EQ (r.crossover, Rect (8, 752, 1424, 40));
}

TEST (MainLayout, OpenSectionsTakeTheirHeightsFromTheTopDown)
{
    struct Case
    {
        const char* name;
        bool eq, siren, delay, crossover;
        Rect eqRect, sirenRect, delayRect, crossoverRect;
        int deckHeight;
        bool playlist;
    };
    // With the equaliser open the sections need 220 + 3 * 40 + 12 = 352, so the decks get 380,
    // less than their full 395, and no playlist fits. With the crossover open they need 272, and
    // the 460 left hold the decks, a gap of 4 and a playlist of 61, just over its minimum of 60.
    const Case cases[] = {
        // 220 + 240 + 170 + 140 + 12 exceeds the 732 usable pixels: the crossover keeps 90, the decks none.
        { "all four", true, true, true, true, { 8, 60, 1424, 220 }, { 8, 284, 1424, 240 }, { 8, 528, 710, 170 }, { 8, 702, 1424, 90 }, 0, false },
        { "equaliser", true, false, false, false, { 8, 440, 1424, 220 }, { 8, 664, 1424, 40 }, { 8, 708, 710, 40 }, { 8, 752, 1424, 40 }, 380, false },
        { "crossover", false, false, false, true, { 8, 520, 1424, 40 }, { 8, 564, 1424, 40 }, { 8, 608, 710, 40 }, { 8, 652, 1424, 140 }, 395, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto in = input();
        in.column.sections.equaliser = c.eq;
        in.column.sections.siren = c.siren;
        in.column.sections.delayReverb = c.delay;
        in.column.sections.crossover = c.crossover;
        const auto r = MainLayout::compute (in);
        EXPECT_EQ (r.equaliser, c.eqRect);
        EXPECT_EQ (r.siren, c.sirenRect);
        EXPECT_EQ (r.delay, c.delayRect);
        EXPECT_EQ (r.crossover, c.crossoverRect);
        EXPECT_EQ (r.deckContainer, Rect (8, 60, 1424, c.deckHeight));
        EXPECT_EQ (r.playlistVisible, c.playlist);
    }
}

// The notices take a band of their own just above the sections, with a gap on
// either side: the playlist gives way first, then the decks (leaving the
// pop-out button its row), and only when the column has nothing else left the
// sections; no control lies under the band.
TEST (MainLayout, NoticesTakeABandOfTheirOwnAboveTheSections)
{
    struct Case
    {
        const char* name;
        bool eq, siren, delay, crossover, playlistInDrawer;
        int height, noticeHeight;
        Rect notices;
        int deckHeight, playlistHeight;   // 0: no playlist shown
    };
    // The band ends 4 pixels above the first section: 620 - 4 - 60 = 556, and the playlist from
    // 459 to 552 keeps 93. With the equaliser open the band starts at 376; of the 316 pixels above
    // it 32 stay for the pop-out button's row and the decks get 284. With no room left for decks
    // the band stops at 60 + 32 = 92, and in the 120-pixel window only 16 pixels remain before the
    // gap and the column's end at 112.
    const Case cases[] = {
        { "none", false, false, false, false, false, 800, 0, {}, 395, 161 },
        { "one row of plates, the playlist gives way", false, false, false, false, false, 800, 60, { 8, 556, 1424, 60 }, 395, 93 },
        { "a taller row hides the playlist", false, false, false, false, false, 800, 120, { 8, 496, 1424, 120 }, 395, 0 },
        { "the equaliser open: the decks give way", true, false, false, false, false, 800, 60, { 8, 376, 1424, 60 }, 284, 0 },
        { "the playlist in its drawer", false, false, false, false, true, 800, 60, { 8, 556, 1424, 60 }, 395, 0 },
        { "every section open: the crossover gives way", true, true, true, true, false, 800, 60, { 8, 92, 1424, 60 }, 0, 0 },
        { "a window too short for the notices", true, true, true, true, false, 120, 60, { 8, 92, 1424, 16 }, 0, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto in = input (1440, c.height);
        // This list is positional and puts the siren before the equaliser, the reverse of the
        // order in Case. Swapping the two would open the wrong section and change the expected
        // deck height.
        in.column.sections = { c.siren, c.eq, c.delay, c.crossover };
        in.column.playlistInDrawer = c.playlistInDrawer;
        // Computed before the notice height is set, so the two results differ only by what the
        // band causes.
        const auto without = MainLayout::compute (in);
        in.noticeHeight = c.noticeHeight;
        const auto r = MainLayout::compute (in);

        EXPECT_EQ (r.notices, c.notices);
        EXPECT_EQ (r.deckContainer.getHeight(), c.deckHeight);
        // A playlist that is not visible counts as height 0, whatever its rectangle holds.
        EXPECT_EQ (r.playlistVisible ? r.playlist.getHeight() : 0, c.playlistHeight);
        // Rectangles without area intersect nothing in JUCE, so hidden controls and the case
        // without notices pass here.
        for (const auto& control : controlsOf (r))
            EXPECT_FALSE (control.intersects (r.notices)) << control.toString();
        // Once the decks are down to nothing the sections themselves must move or shrink, so the
        // comparison holds only while some deck height is left.
        if (c.deckHeight > 0)
        {
            // The sections stay where they were; only the column above them gave way.
            EXPECT_EQ (r.equaliser, without.equaliser);
            EXPECT_EQ (r.crossover, without.crossover);
        }
    }
    EXPECT_EQ (MainLayout::columnWidth (1440), 1424);
    // The side margins take 16 pixels; a narrower window gives 0, not -6.
    EXPECT_EQ (MainLayout::columnWidth (10), 0);
}

TEST (MainLayout, DockedPlaylistNeedsSixtyPixelsAndCollapsesToThirtyTwo)
{
    // The column's top block is (height - 68) - 172; the decks take 395 and a 4-pixel gap.
    struct Case
    {
        int height;
        bool expanded;
        bool visible;
        int playlistHeight;
    };
    // The pair at 699 shows that the sixty-pixel minimum is for the expanded list: 699 - 68 - 172
    // - 395 - 4 = 60. One pixel less hides it.
    const Case cases[] = {
        { 698, true, false, 0 },   // 59 left
        { 699, true, true, 60 },   // 60 left
        { 699, false, true, 32 },
        { 800, false, true, 32 },
        { 800, true, true, 161 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.height << (c.expanded ? " expanded" : " collapsed"));
        auto in = input (1440, c.height);
        in.column.playlistExpanded = c.expanded;
        const auto r = MainLayout::compute (in);
        EXPECT_EQ (r.playlistVisible, c.visible);
        EXPECT_EQ (r.playlist.getHeight(), c.playlistHeight);
        if (c.visible)
        {
            EXPECT_EQ (r.playlist.getY(), 459);
        }
    }
}

TEST (MainLayout, PlaylistInItsDrawerIsNotPlacedAndItsButtonReadsV)
{
    auto in = input();
    in.column.playlistInDrawer = true;
    const auto r = MainLayout::compute (in);
    EXPECT_FALSE (r.playlistPlaced);
    // The button keeps the y it has beside a docked playlist, 461, but sits 28 pixels further
    // right, at 1402 instead of 1374.
    EXPECT_EQ (r.popOutButton, Rect (1424 - 22, 459 + 2, 26, 26));
    EXPECT_STREQ (r.popOutText, "v");
}

TEST (MainLayout, HeaderGroupsAreSpacedEvenlyBetweenTheLogoAndRadio)
{
    const auto in = input();
    const auto r = MainLayout::compute (in);
    for (const auto& control : headerControls (r.header))
    {
        SCOPED_TRACE (control.toString());
        EXPECT_EQ (control.getY(), 15);
        EXPECT_EQ (control.getHeight(), 22);
    }
    EXPECT_EQ (r.header.radio, Rect (1326, 15, 100, 22));
    EXPECT_TRUE (r.header.clock.isEmpty());

    // 1326 - 121 - (the first group) - 214 - 283 pixels are shared by four gaps;
    // what the division leaves goes to the last, before RADIO.
    const auto free = 1326 - 121 - (in.settingsWidth + in.micWidth + in.lineWidth + 182) - 214 - 283;
    // Whole-number division: 403 free pixels, say, would give three gaps of 100 and a last one of
    // 103. The 182 in the first group is the fixed widths 78 and 84 plus four spaces of 5.
    const auto gap = free / 4;
    EXPECT_EQ (r.header.settings, Rect (214 + gap, 15, in.settingsWidth, 22));
    EXPECT_EQ (r.header.midiLearn.getX(), r.header.settings.getRight() + 5);
    EXPECT_EQ (r.header.midiLearn.getWidth(), 78);
    EXPECT_EQ (r.header.keyAssign.getWidth(), 84);
    EXPECT_EQ (r.header.line.getWidth(), in.lineWidth);
    EXPECT_EQ (groupGap (r.header), gap);
    EXPECT_EQ (r.header.master.getRight() + gap, r.header.rec.getX());
    EXPECT_EQ (r.header.session.getX(), r.header.rec.getRight() + 5);
    EXPECT_EQ (r.header.session.getWidth(), 70);
    EXPECT_EQ (r.header.radio.getX() - r.header.session.getRight(), free - 3 * gap);
}

TEST (MainLayout, ShownClockWidensTheThirdGroupAndNarrowsTheGaps)
{
    auto in = input();
    const auto without = MainLayout::compute (in).header;
    in.clockShown = true;
    const auto with = MainLayout::compute (in).header;
    EXPECT_EQ (with.clock, Rect (with.rec.getRight() + 3, 15, 52, 22));
    EXPECT_EQ (with.session.getX(), with.clock.getRight() + 5);
    // 55 pixels more for the third group: each of the four gaps gives up a quarter.
    const auto free = [&] (int reserve) { return 1326 - reserve - (in.settingsWidth + in.micWidth + in.lineWidth + 182) - 214 - 283; };
    // The reserve is the third group's width: 121 without the clock, and 121 + 3 + 52 = 176 with
    // it.
    EXPECT_EQ (groupGap (without), free (121) / 4);
    EXPECT_EQ (groupGap (with), free (176) / 4);
}

TEST (MainLayout, NarrowWindowsKeepTenPixelsBetweenGroups)
{
    // At 1000 wide RADIO starts at 886, and 886 - 121 - 182 - 214 - 283 leaves 86 pixels before
    // the three text-sized buttons are taken off. A quarter of the rest falls below 10, so the
    // minimum applies. RADIO keeps its distance from the right edge at each width.
    for (const auto width : { 1000, 600, 300 })
    {
        SCOPED_TRACE (width);
        const auto h = MainLayout::compute (input (width, 800)).header;
        EXPECT_EQ (groupGap (h), 10);
        EXPECT_EQ (h.rec.getX() - h.master.getRight(), 10);
        EXPECT_EQ (h.radio.getX(), width - 114);
    }
}

TEST (MainLayout, AnySizeGivesNoNegativeSize)
{
    // Mixes empty, tiny, very flat, very tall and large windows, so width and height run out
    // separately as well as together.
    const std::pair<int, int> sizes[] = { { 0, 0 }, { 40, 4000 }, { 4000, 40 }, { 1, 1 }, { 27, 51 }, { 100, 60 }, { 3840, 2160 } };
    for (const auto& [width, height] : sizes)
        for (const auto open : { false, true })
            for (const auto drawer : { false, true })
            {
                SCOPED_TRACE (testing::Message() << width << " x " << height << (open ? " open" : "") << (drawer ? " drawer" : ""));
                auto in = open ? allOpen (input (width, height)) : input (width, height);
                // Shows the clock so that its rectangle is laid out too and adds to the header's
                // width.
                in.clockShown = true;
                in.column.playlistInDrawer = drawer;
                for (const auto& r : everyRectangle (MainLayout::compute (in)))
                {
                    EXPECT_GE (r.getWidth(), 0);
                    EXPECT_GE (r.getHeight(), 0);
                }
            }
}

TEST (MainLayout, ShortWindowsShrinkTheHeaderRowAndTheColumn)
{
    struct Case
    {
        int height, rowHeight, controlY, controlHeight;
    };
    // The row height follows the window height less 22, held between 0 and 30: a height of 30
    // gives 8, and 52 is the first to give the full 30. Controls are 8 pixels shorter than the row
    // and never below 0, so a row of 8 leaves them no height. Their y stays at 15 down to a height
    // of 11 and is 4 in a window of no height.
    const Case cases[] = { { 0, 0, 4, 0 }, { 11, 0, 15, 0 }, { 30, 8, 15, 0 }, { 52, 30, 15, 22 }, { 2000, 30, 15, 22 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.height);
        EXPECT_EQ (MainLayout::headerRowHeight (c.height), c.rowHeight);
        const auto r = MainLayout::compute (input (1440, c.height));
        EXPECT_EQ (r.header.settings.getY(), c.controlY);
        EXPECT_EQ (r.header.settings.getHeight(), c.controlHeight);
    }
}
