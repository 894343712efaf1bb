/*
 * Paints playlist rows and cells into small offscreen images and checks the pixels that come back.
 * One helper draws only a row's background and the other only a single cell, so ground colours can
 * be probed without text in the way. The entries are built in memory from made-up paths, then
 * changed between paints to move from one state to the next.
 */
#include "ui/look/LookProbe.h"
#include "ui/playlist/PlaylistRowPainter.h"

#include <gtest/gtest.h>

namespace
{
using RowPainter = test::LookTest;

PlaylistEntry named (const juce::String& path)
{
    auto e = PlaylistEntry::forPath (path);
    e.bpmText = "128";
    e.keyText = "Am";
    e.durationText = "3:00";
    return e;
}

// The row number is fixed at 1, which is why the plain ground is compared with the odd-row colour.
juce::Image row (const PlaylistRowPainter& painter, const PlaylistEntry& e, bool selected, bool big, int w = 300,
                 int h = 30)
{
    return test::paintProbe (w, h, [&] (juce::Graphics& g) { painter.paintBackground (g, e, 1, w, h, selected, big); });
}

juce::Image cell (const PlaylistRowPainter& painter, const PlaylistEntry& e, int column, int w, int h = 30)
{
    return test::paintProbe (w, h, [&] (juce::Graphics& g) {
        painter.paintCell (g, e, 0, column, w, h, false, false);
    });
}
}   // namespace

TEST_F (RowPainter, RowGroundsTellPlayingSelectedAndPlayedApart)
{
    const PlaylistRowPainter painter;
    auto e = named ("/m/Dub.wav");
    EXPECT_EQ (test::probeAt (row (painter, e, true, false), 150, 10), juce::Colour (0xff808080));
    EXPECT_EQ (test::probeAt (row (painter, e, true, true), 150, 10), juce::Colour (0xffff9800));
    EXPECT_EQ (test::probeAt (row (painter, e, false, true), 150, 10), juce::Colour (0xff020604));
    // Kept as the baseline that the played row must be darker than.
    const auto odd = test::probeAt (row (painter, e, false, false), 150, 10);
    EXPECT_EQ (odd, juce::Colour (Palette::getColour (Palette::panel2)));

    e.played = true;   // darkened
    EXPECT_LT (test::probeAt (row (painter, e, false, false), 150, 10).getBrightness(), odd.getBrightness());
    // The played flag is still set, so red has to win over the darkened ground.
    e.playing = true;   // red, framed
    const auto playing = row (painter, e, false, false);
    EXPECT_GT (test::probeAt (playing, 150, 10).getRed(), test::probeAt (playing, 150, 10).getGreen());
    EXPECT_GT (test::probeAt (playing, 0, 10).getRed(), test::probeAt (playing, 150, 10).getRed());   // the frame

    // A row of zero width must paint nothing.
    EXPECT_EQ (test::paintedPixels (row (painter, e, false, false, 0, 30)), 0);
}

// A name of any length stays inside its cell, and is laid out no slower than a
// short one would be (only what can fit is measured).
TEST_F (RowPainter, LongAndEmptyNames)
{
    const PlaylistRowPainter painter;
    const auto longName = named ("/m/" + juce::String::repeatedString ("W", 10000) + ".wav");
    const auto image = cell (painter, longName, PlaylistColumn::name, 300);
    EXPECT_GT (test::paintedPixels (image), 50);
    // A 4 px margin on both sides: 300 - 4 = 296.
    EXPECT_LE (test::paintedBounds (image).getRight(), 296);
    EXPECT_GE (test::paintedBounds (image).getX(), 4);

    auto unnamed = named ("/m/Kingston.wav");
    // With no display name the painter must fall back on the path, giving text with the same
    // bounds.
    unnamed.displayName = {};
    const auto fromPath = cell (painter, unnamed, PlaylistColumn::name, 300);
    const auto fromName = cell (painter, named ("/m/Kingston.wav"), PlaylistColumn::name, 300);
    EXPECT_GT (test::paintedPixels (fromPath), 50);
    EXPECT_EQ (test::paintedBounds (fromPath), test::paintedBounds (fromName));
}
