/*
 * Checks playlist geometry in two stages: first as plain numbers from PlaylistLayout::compute,
 * then on a real panel. The first two tests describe a face, size and row height through layOut
 * and read rectangles and visibility back by control, so they need no component. The last test
 * drives a rig's panel through drawer, 40+, docked and compact modes in turn. Its steps share one
 * panel, and each starts from the state the previous one left. Several rectangles appear in both
 * stages, so a change to the layout numbers has to be made in both.
 */
#include "ui/playlist/PlaylistLayout.h"
#include "ui/playlist/PlaylistRig.h"

#include <gtest/gtest.h>

namespace
{
using Rect = juce::Rectangle<int>;
using Face = PlaylistLayout::Face;
using Show = PlaylistLayout::Place::Show;
// Fed to compute as the header height and also compared with the real table's header in the last
// test, so it has to match what the panel uses.
constexpr int header = 28;

// The braces fill compute's input by position, and several neighbours are plain ints, so swapping
// two of them would still compile. The defaults stand for normal 30 px rows and a list with tracks
// in it.
PlaylistLayout layOut (int w, int h, Face face, bool big = false, int rowHeight = 30, bool empty = false)
{
    return PlaylistLayout::compute ({ w, h, face, big, header, rowHeight, empty });
}

// The control's enum value is the index into places, so both must keep the same order.
Rect at (const PlaylistLayout& layout, PlaylistLayout::Control c) { return layout.places[(size_t) c].bounds; }
Show shown (const PlaylistLayout& layout, PlaylistLayout::Control c) { return layout.places[(size_t) c].show; }
}   // namespace

TEST (PlaylistLayout, DrawerFaceWithAndWithoutFortyPlus)
{
    // With a 6 px margin on each side, 700 px leaves 688 for the search box and the table. The
    // table starts at 97 and ends at 370, where the 24 px summary line begins; that ends at 394, 6
    // px above the bottom.
    const auto d = layOut (700, 400, Face::drawer);
    struct Case
    {
        PlaylistLayout::Control control;
        Rect bounds;
    };
    for (const auto& c : { Case { PlaylistLayout::fileMenu, { 7, 10, 58, 24 } },
                           Case { PlaylistLayout::autoPlay, { 73, 10, 44, 24 } },
                           Case { PlaylistLayout::fortyPlus, { 125, 10, 37, 24 } },
                           Case { PlaylistLayout::load1, { 7, 41, 60, 24 } },
                           Case { PlaylistLayout::play1, { 70, 41, 44, 24 } },
                           Case { PlaylistLayout::total, { 536, 10, 130, 24 } },
                           Case { PlaylistLayout::nowPlaying, { 171, 10, 219, 24 } },
                           Case { PlaylistLayout::search, { 6, 69, 688, 24 } },
                           Case { PlaylistLayout::table, { 6, 97, 688, 273 } },
                           Case { PlaylistLayout::addFiles, {} }, Case { PlaylistLayout::removeTrack, {} },
                           Case { PlaylistLayout::cueStop, {} } })
    {
        SCOPED_TRACE (c.control);
        EXPECT_EQ (at (d, c.control), c.bounds);
        if (c.control != PlaylistLayout::table)   // the table is always there
        {
            EXPECT_EQ (shown (d, c.control), Show::shown);
        }
    }
    EXPECT_EQ (d.summaryArea, Rect (6, 370, 688, 24));
    // An assertion that stops the test, because the next lines index the separators and would read
    // past the end of a shorter list.
    ASSERT_EQ (d.separators.size(), 3u);
    EXPECT_EQ (d.separators[0], juce::Line<float> (168, 12, 168, 32));
    EXPECT_EQ (d.separators[1], juce::Line<float> (240, 43, 240, 63));
    EXPECT_EQ (d.separators[2].getStartX(), 386.0f);
    // The name column takes the table's width less 266 px, here 422.
    EXPECT_EQ (d.nameColumnWidth, 688 - 266);

    // BIG makes both button rows 10 px taller, so row 2 moves down by 10 (41 to 51) and the table
    // by 20 (97 to 117). The table's bottom stays at 370, which costs it 20 px of height. Its
    // height is not rounded to whole 60 px rows.
    const auto big = layOut (700, 400, Face::drawer, true, 60);
    EXPECT_EQ (at (big, PlaylistLayout::fileMenu), Rect (7, 10, 58, 34));
    EXPECT_EQ (at (big, PlaylistLayout::load1), Rect (7, 51, 60, 34));   // row 2 at y 49
    EXPECT_EQ (at (big, PlaylistLayout::table), Rect (6, 117, 688, 253));
}

TEST (PlaylistLayout, DockedCompactAndCollapsedFaces)
{
    const auto d = layOut (1000, 300, Face::docked);
    EXPECT_EQ (at (d, PlaylistLayout::addFiles), Rect (7, 10, 58, 24));
    EXPECT_EQ (at (d, PlaylistLayout::clear), Rect (70, 10, 46, 24));
    EXPECT_EQ (at (d, PlaylistLayout::save), Rect (121, 10, 40, 24));
    EXPECT_EQ (at (d, PlaylistLayout::load), Rect (166, 10, 40, 24));
    EXPECT_EQ (at (d, PlaylistLayout::cue), Rect (220, 10, 42, 24));
    EXPECT_EQ (at (d, PlaylistLayout::search), Rect (6, 38, 988, 24));
    // 228 px below the search box: the header and as many whole 30 px rows as fit.
    EXPECT_EQ (at (d, PlaylistLayout::table), Rect (6, 66, 988, header + 30 * ((228 - header) / 30)));
    for (const auto c : { PlaylistLayout::fortyPlus, PlaylistLayout::play1, PlaylistLayout::autoPlay,
                          PlaylistLayout::nowPlaying, PlaylistLayout::fileMenu })
        EXPECT_EQ (shown (d, c), Show::hidden) << c;
    EXPECT_TRUE (d.summaryArea.isEmpty());
    // Same size and face twice: only the empty flag decides whether the drop zone shows.
    EXPECT_EQ (shown (d, PlaylistLayout::dropZone), Show::hidden);
    EXPECT_EQ (shown (layOut (1000, 300, Face::docked, false, 30, true), PlaylistLayout::dropZone), Show::shown);

    // Three buttons of 145 px with 6 px gaps share the width: 7, 158 and 309. Unlike the docked
    // face, the table fills the height down to the margin, 63 + 163 = 226, even though 163 is no
    // multiple of 22.
    const auto c = layOut (462, 232, Face::compact, false, 22);
    EXPECT_EQ (at (c, PlaylistLayout::addFiles), Rect (7, 10, 145, 24));
    EXPECT_EQ (at (c, PlaylistLayout::save), Rect (158, 10, 145, 24));
    EXPECT_EQ (at (c, PlaylistLayout::load), Rect (309, 10, 145, 24));
    EXPECT_EQ (at (c, PlaylistLayout::search), Rect (6, 38, 450, 22));
    EXPECT_EQ (at (c, PlaylistLayout::table), Rect (6, 63, 450, 163));
    EXPECT_EQ (at (c, PlaylistLayout::clear), Rect());
    EXPECT_EQ (c.nameColumnWidth, 0);

    const auto s = layOut (1000, 32, Face::collapsed);
    EXPECT_EQ (at (s, PlaylistLayout::table), Rect());
    EXPECT_EQ (at (s, PlaylistLayout::search), Rect());
    EXPECT_EQ (at (s, PlaylistLayout::cue), Rect());
    EXPECT_TRUE (s.places[PlaylistLayout::fileMenu].keepBounds);
    EXPECT_TRUE (s.places[PlaylistLayout::fortyPlus].keepBounds);

    // A width of 19 or a height of 0 yields a layout marked as not applying.
    EXPECT_FALSE (layOut (19, 300, Face::docked).applies);
    EXPECT_FALSE (layOut (300, 0, Face::drawer).applies);
}

// The real panel: leaving the drawer in 40+ brings the normal rows and BIG off.
TEST (PlaylistLayout, PanelFacesFollowItsModes)
{
    test::PlaylistRig r;
    auto& p = r.panel;
    p.setSize (700, 400);
    p.setDrawerMode (true);
    EXPECT_TRUE (p.buttons.fortyPlusButton.isVisible());
    EXPECT_EQ (p.buttons.fileMenuButton.getBounds(), Rect (7, 10, 58, 24));
    EXPECT_TRUE (p.status.nowPlayingLabel.isVisible());

    // The synchronous notification runs the button's handler before the call returns, so the mode
    // and the new bounds can be read at once.
    p.buttons.fortyPlusButton.setToggleState (true, juce::sendNotificationSync);   // as the click
    EXPECT_TRUE (p.fortyPlusMode);
    EXPECT_EQ (p.table.getRowHeight(), 60);
    EXPECT_EQ (p.buttons.load1Button.getBounds(), Rect (7, 51, 60, 34));

    // 40+ is deliberately still on here: leaving the drawer has to reset the mode, the button's
    // state and the row height together.
    p.setDrawerMode (false);
    EXPECT_FALSE (p.fortyPlusMode);
    EXPECT_FALSE (p.buttons.fortyPlusButton.getToggleState());
    EXPECT_FALSE (p.buttons.fortyPlusButton.isVisible());
    EXPECT_EQ (p.table.getRowHeight(), 30);
    EXPECT_FALSE (p.buttons.play1Button.isVisible());
    EXPECT_EQ (p.buttons.addFilesButton.getBounds(), Rect (7, 10, 58, 24));

    p.setSize (462, 232);
    p.setCompactStyle (true);
    EXPECT_EQ (p.table.getRowHeight(), 22);
    EXPECT_EQ (p.table.getHeaderHeight(), 0);
    EXPECT_EQ (p.buttons.saveButton.getBounds(), Rect (158, 10, 145, 24));
    // Checked as equal here and as different after compact style ends, so a colour left behind on
    // the button would fail the test.
    EXPECT_EQ (p.buttons.saveButton.findColour (juce::TextButton::textColourOffId), juce::Colour (0xff8a9060));
    p.setCompactStyle (false);   // handed back: header, 30 px rows and the usual look
    EXPECT_EQ (p.table.getRowHeight(), 30);
    EXPECT_EQ (p.table.getHeaderHeight(), header);
    EXPECT_TRUE (p.table.getHeader().isVisible());
    EXPECT_NE (p.buttons.saveButton.findColour (juce::TextButton::textColourOffId), juce::Colour (0xff8a9060));
}
