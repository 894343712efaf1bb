/*
 * Pins the geometry of the compact player as exact pixel rectangles, at its smallest height and
 * with its two extra areas opened. Each test builds its own rig, changes the player through its
 * buttons or its playlist setter, and compares bounds with tables of expected values. The player
 * only reports the height it wants, through a callback the rig records. So a test must call
 * setSize itself after such a change, before it reads positions that depend on the new height.
 */
#include "ui/playlist/CompactPlayerRig.h"
#include "ui/playlist/PlaylistPanel.h"

#include <gtest/gtest.h>

namespace
{
using R = juce::Rectangle<int>;

// One row of a layout table. The name is the message printed with a mismatch, so it should point
// to one control.
struct Placed
{
    const char* what;
    R bounds, expected;
};

// Uses EXPECT rather than ASSERT, so one run reports every row that moved instead of stopping at
// the first.
void expectAll (const std::vector<Placed>& table)
{
    for (const auto& row : table)
        EXPECT_EQ (row.bounds, row.expected) << row.what;
}
}   // namespace

TEST (CompactPlayerLayout, TheSmallestFacePlacesEveryControlAndArea)
{
    test::CompactPlayerRig rig;
    auto& p = *rig.player;
    // The table below holds for this height only, so a different height ends the test here rather
    // than failing row after row.
    ASSERT_EQ (p.getHeight(), 278);
    expectAll ({
        { "minimise", p.minimiseButton.getBounds(), R (445, 4, 22, 24) },
        { "TOP", p.topButton.getBounds(), R (411, 7, 28, 18) },
        { "FULL CONTROL", p.fullControlButton.getBounds(), R (287, 7, 118, 18) },
        { "display", p.display.area, R (10, 38, 416, 84) },
        { "meter", p.display.meterArea, R (434, 43, 22, 76) },
        { "RADIO", p.radioButton.getBounds(), R (10, 133, 48, 26) },
        { "LIST", p.listButton.getBounds(), R (62, 133, 38, 26) },
        { "previous", p.previousButton.getBounds(), R (104, 133, 28, 26) },
        { "play", p.playButton.getBounds(), R (135, 133, 44, 26) },
        { "next", p.nextButton.getBounds(), R (182, 133, 28, 26) },
        { "REWIND", p.gestures.rewindButton.getBounds(), R (214, 133, 62, 26) },
        { "siren trace", p.sirenTrace.area, R (282, 133, 178, 26) },
        { "volume label", p.volume.labelArea, R (10, 166, 54, 18) },
        { "volume", p.volume.area, R (70, 170, 390, 10) },
        { "DUB IT", p.gestures.dubItButton.getBounds(), R (10, 188, 107, 24) },
        { "PHASE", p.gestures.phaseButton.getBounds(), R (124, 188, 107, 24) },
        { "THROW", p.gestures.throwButton.getBounds(), R (238, 188, 107, 24) },
        { "SIREN", p.gestures.sirenButton.getBounds(), R (352, 188, 107, 24) },
        { "EQ", p.eqPresets.eqButton.getBounds(), R (10, 217, 40, 20) },
        { "preset name", p.eqPresets.nameArea, R (56, 216, 338, 22) },
        { "previous preset", p.eqPresets.prevArrow.getBounds(), R (400, 217, 24, 20) },
        { "next preset", p.eqPresets.nextArrow.getBounds(), R (426, 217, 24, 20) },
        { "siren menu", p.sirenMenuButton.getBounds(), R (436, 249, 24, 18) },
    });
    // The width of this button is left open: its row, its height and its centre are checked. The
    // body runs from x 10 to 460, and 460 - 29 gives 431. (10 + 431) / 2 is 220 in whole numbers,
    // and the tolerance of 1 absorbs the rounding.
    const auto pads = p.crossoverPadsButton.getBounds();
    EXPECT_EQ (pads.getY(), 246);
    EXPECT_EQ (pads.getHeight(), 24);
    EXPECT_NEAR (pads.getCentreX(), (10 + 431) / 2, 1);   // centred in the body less its right 29 px
}

TEST (CompactPlayerLayout, TheSectionPlacesKillsLinkAndPadsAndTheBottomRowGrows)
{
    test::CompactPlayerRig rig;
    auto& p = *rig.player;
    p.crossoverPadsButton.onClick();
    // The click changes the wanted height but resizes nothing here, so the new height is applied
    // by hand.
    p.setSize (470, 395);
    std::vector<Placed> table {
        { "link", p.section.linkSwitch.getBounds(), R (233, 324, 62, 18) },
        { "siren menu", p.sirenMenuButton.getBounds(), R (436, 249, 24, 20) },
    };
    // The kills stand 114 px apart, 108 px wide with a gap of 6, so the last one ends at 352 + 108
    // = 460, the right edge of the body.
    const int killX[] = { 10, 124, 238, 352 };
    for (int i = 0; i < 4; ++i)
        table.push_back ({ "kill", p.section.killButtons[i]->getBounds(), R (killX[i], 292, 108, 24) });
    // Pads repeat every 56 px, 52 wide with a gap of 4: pad 7 starts at 10 + 392 = 402 and ends at
    // 454.
    for (int i = 0; i < 8; ++i)
        table.push_back ({ "pad", p.section.padButtons[i]->getBounds(), R (10 + 56 * i, 363, 52, 26) });
    expectAll (table);
    EXPECT_EQ (p.crossoverPadsButton.getBounds().getHeight(), 26);
    // The casts give the list one element type, without which the loop over mixed control types
    // would not compile.
    for (auto* c : { static_cast<juce::Component*> (&p.section.linkSwitch), static_cast<juce::Component*> (p.section.killButtons[0]),
                     static_cast<juce::Component*> (p.section.padButtons[7]) })
        EXPECT_TRUE (c->isVisible());
}

TEST (CompactPlayerLayout, HeightsFollowTheTwoSectionsAndTheHostedPlaylistSitsBelowThem)
{
    test::CompactPlayerRig rig;
    auto& p = *rig.player;
    PlaylistPanel panel (&rig.engine->deck1Player, &rig.engine->deck2Player);
    EXPECT_EQ (p.getCompactHeight(), 278);   // both sections start hidden

    struct Step
    {
        const char* what;
        std::function<void()> act;
        int height, playlistTop;
    };
    // The steps build on each other, so their order matters. The section adds 117 px and the
    // playlist 240: 278, 395, 635, then 518 and 278 again.
    const std::vector<Step> steps {
        { "section on", [&] { p.crossoverPadsButton.onClick(); }, 395, 395 },
        { "playlist hosted", [&] { p.setPlaylistPanel (&panel); }, 635, 395 },
        { "section off", [&] { p.crossoverPadsButton.onClick(); }, 518, 278 },
        { "playlist released", [&] { p.setPlaylistPanel (nullptr); }, 278, 278 },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        // Emptied before each step, so the comparison below proves that the step reported its
        // height exactly once.
        rig.heights.clear();
        step.act();
        ASSERT_EQ (rig.heights, std::vector<int> { step.height });
        p.setSize (470, step.height);   // as the window does
        EXPECT_EQ (p.getCompactHeight(), step.height);
        EXPECT_EQ (p.playlistTop, step.playlistTop);
        if (p.playlistShown)
        {
            // The panel sits 4 px inside its 240 px area on each side. With the section open it
            // runs from y 399 to 631 in a player 635 high.
            EXPECT_EQ (panel.getBounds(), R (4, step.playlistTop + 4, 462, 232));
            EXPECT_EQ (panel.getParentComponent(), &p);
        }
        EXPECT_EQ (p.listButton.getToggleState(), p.playlistShown);
    }
    EXPECT_EQ (panel.getParentComponent(), nullptr);
}
