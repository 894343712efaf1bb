/*
 * Steps the compact player's timer by hand and reads the player's fields after it. Audio and time
 * are moved separately: render() runs the engine while tick() moves the clock and lets the player
 * look at the engine. A test therefore renders first when the player has to see a new engine
 * state, and ticks afterwards. The waits are checked from both sides, on the last tick inside them
 * and on one past their end.
 */
#include "ui/playlist/CompactPlayerRig.h"

#include "engine/PlayerRig.h"

#include <gtest/gtest.h>

namespace
{
// The division rounds down, so this is the last tick inside the wait; one more makes 37 ticks, or
// 1517 ms, which is past it.
constexpr int ticksIn1500Ms = 1500 / CompactPlayerComponent::timerIntervalMs;   // 36 ticks: 1476 ms

const juce::String longName = "A dub plate whose title is far too long to fit the little display at once";

int nextCalls (const test::CompactPlayerRig& rig)
{
    return int (std::count (rig.calls.begin(), rig.calls.end(), juce::String ("next")));
}
}   // namespace

TEST (CompactPlayerTimer, ALongTitleScrollsWhilePlayingStandsWhenStoppedAndRestartsWhenItChanges)
{
    test::CompactPlayerRig rig;
    auto& p = *rig.player;
    const auto file = rig.loadDeck1 (longName, 5.0);
    rig.tick();
    EXPECT_EQ (p.display.titleText, longName);
    EXPECT_EQ (p.display.subtitleText, file.getParentDirectory().getFileName());
    EXPECT_EQ (p.display.scrollOffset, 0.0f) << "stopped: the title stands";

    rig.engine->deck1Player.play();
    // Ten ticks are 410 ms. Nothing is rendered meanwhile, so the scroll is driven by the ticks
    // while the deck counts as playing.
    rig.tick (10);
    const float moved = p.display.scrollOffset;
    EXPECT_GT (moved, 5.0f);

    rig.engine->deck1Player.stop();
    rig.render (20);   // the stop's fade runs out
    // This tick lets the player see the stopped deck before its offset is taken as the one that
    // must stay.
    rig.tick();
    const float stoodAt = p.display.scrollOffset;
    rig.tick (10);
    EXPECT_EQ (p.display.scrollOffset, stoodAt);

    rig.loadDeck1 ("Short", 5.0);
    rig.engine->deck1Player.play();
    rig.tick();
    EXPECT_EQ (p.display.titleText, "Short");
    // The tick that finds the new title may already move it a little, so the offset is held below
    // 1 rather than equal to 0.
    EXPECT_LT (p.display.scrollOffset, 1.0f) << "a new title starts again at its beginning";
}

TEST (CompactPlayerTimer, TheFailoverNoticeShowsForSixAndAHalfSecondsThenTheStationTextsAgain)
{
    test::CompactPlayerRig rig;
    auto& p = *rig.player;
    rig.engine->radioMode = true;
    p.switchingNotice = "Scratch Radio unavailable - switching to Alpha Boys School Radio";
    // The deadline is on the rig's clock. Tick 158 is at 6478 ms, inside it; the two ticks after
    // the loop reach 6560 ms, past it.
    p.switchingNoticeUntil = rig.nowMs + 6500.0;
    const int ticksInside = 6500 / CompactPlayerComponent::timerIntervalMs;   // 158 ticks: 6478 ms
    for (int i = 0; i < ticksInside; ++i)
    {
        rig.tick();
        ASSERT_EQ (p.display.titleText, p.switchingNotice) << "tick " << i;
        ASSERT_EQ (p.display.subtitleText, "RADIO  -  SWITCHING STATION");
    }
    EXPECT_GT (p.display.scrollOffset, 0.0f);
    rig.tick (2);
    EXPECT_TRUE (p.display.subtitleText.startsWith ("ON AIR  -  "));
    // Compared with the text itself, since a comparison with switchingNotice would prove nothing
    // if the player had emptied that by now.
    EXPECT_NE (p.display.titleText, "Scratch Radio unavailable - switching to Alpha Boys School Radio");
    EXPECT_TRUE (p.display.timeText.isEmpty());
}

TEST (CompactPlayerTimer, TheSirenTraceStartsFlatFollowsThePitchAndFreezesWhenTheSirenFallsSilent)
{
    test::CompactPlayerRig rig;
    auto& p = *rig.player;
    p.sirenTrace.points.fill (0.3f);   // left from an earlier sounding
    rig.engine->siren.setTrigger (true);
    rig.render (2);
    rig.tick();
    ASSERT_TRUE (p.sirenTrace.active);
    // The last point is left out: new values enter at the back, and this first tick may already
    // have put the live pitch there.
    for (int j = 0; j + 1 < CompactSirenTrace::length; ++j)
        ASSERT_EQ (p.sirenTrace.points[size_t (j)], 0.0f) << j;

    // Both start outside the range the pitch may take, so the first reading replaces them. The
    // spread checked below shows that the trace moves and does not merely stay within its limits.
    float lowest = 1.0f, highest = -1.0f;
    for (int i = 0; i < 60; ++i)   // the sweep moves the pitch up and down
    {
        rig.render (4);
        rig.tick();
        lowest = std::min (lowest, p.sirenTrace.points.back());
        highest = std::max (highest, p.sirenTrace.points.back());
    }
    EXPECT_GE (lowest, -0.5f);
    EXPECT_LE (highest, 0.5f);
    EXPECT_GT (highest - lowest, 0.2f);

    rig.engine->siren.setTrigger (false);
    // The round limit makes a siren that never falls silent fail the check below instead of
    // hanging the test.
    for (int i = 0; i < 200 && p.sirenTrace.active; ++i)
    {
        rig.render (8);
        rig.tick();
    }
    EXPECT_FALSE (p.sirenTrace.active) << "the release ends";
    EXPECT_EQ (p.sirenTrace.points.back(), -0.5f);
}

TEST (CompactPlayerTimer, TheDropHighlightEndsOneAndAHalfSecondsAfterTheLastMove)
{
    test::CompactPlayerRig rig;
    auto& p = *rig.player;
    const juce::StringArray files { "/tmp/a.wav" };
    p.fileDragEnter (files, 10, 10);
    rig.tick (20);
    p.fileDragMove (files, 20, 10);   // the pointer moved: the wait starts again
    // Now 1476 ms after the move but 2296 ms after the drag entered, so the highlight is still on
    // only if the move restarted the wait.
    rig.tick (ticksIn1500Ms);
    EXPECT_TRUE (p.display.dropHighlight);
    rig.tick();
    EXPECT_FALSE (p.display.dropHighlight);
}

TEST (CompactPlayerTimer, BothMeterColumnsShowTheDeckLevel)
{
    test::CompactPlayerRig rig;
    auto& p = *rig.player;
    rig.loadDeck1 ("Level", 5.0);
    rig.engine->deck1Player.play();
    rig.render (10);
    rig.tick();
    ASSERT_GT (p.display.level, 0.3f);

    juce::Image image (juce::Image::ARGB, p.getWidth(), p.getHeight(), true);
    {
        juce::Graphics g (image);
        p.paintEntireComponent (g, false);
    }
    const auto m = p.display.meterArea;
    // Two columns with a gap of 3 pixels, each sampled at its middle. With a width of 23, half is
    // 10 and the samples are 5 and 18 pixels from the left.
    const int half = (m.getWidth() - 3) / 2;
    const auto litRows = [&] (int x) {
        int lit = 0;
        for (int y = m.getY(); y < m.getBottom(); ++y)
            lit += image.getPixelAt (x, y).getBrightness() > 0.55f ? 1 : 0;   // lit segments, not the labels
        return lit;
    };
    const int left = litRows (m.getX() + half / 2), right = litRows (m.getX() + half + 3 + half / 2);
    // Two dark columns would be equal as well, so the left one must first be lit over more than a
    // quarter of its height.
    EXPECT_GT (left, m.getHeight() / 4);
    EXPECT_EQ (left, right);
}

//==============================================================================
// The end-of-track rule: a track that ends by itself while the player is the
// face on screen steps to the next 200 ms later; nothing else does.

struct EndCase
{
    const char* what;
    double seconds;
    bool stopEarly, radio, playlistAdvances;
    int expectedNext;
    bool hidden = false;   // the full-control face is shown
};

class CompactPlayerTrackEnd : public ::testing::TestWithParam<EndCase>
{
};

// Test names may not contain spaces, so "natural end" becomes "naturalend".
std::string endCaseName (const ::testing::TestParamInfo<EndCase>& param)
{
    return juce::String (param.param.what).removeCharacters (" ").toStdString();
}

TEST_P (CompactPlayerTrackEnd, StepsToTheNextTrackOnlyAfterANaturalEnd)
{
    const auto c = GetParam();
    test::CompactPlayerRig rig;
    auto& p = *rig.player;
    p.playlistAdvancesItself = [&c] { return c.playlistAdvances; };
    p.setVisible (! c.hidden);
    rig.loadDeck1 ("End", c.seconds);
    rig.engine->deck1Player.play();
    rig.render (4);
    rig.tick();
    // The end is noticed as a change from playing to stopped, so the player must have seen the
    // deck play first.
    ASSERT_TRUE (p.wasPlaying);

    if (c.stopEarly)
        rig.engine->deck1Player.stop();
    // The clock stands still while the track or the stop's fade runs out, so the 200 ms are
    // counted from the next tick, whatever the track's length. The limit ends the loop if the deck
    // never stops.
    for (int i = 0; i < 2000 && rig.deck1Plays(); ++i)
        rig.render (1);
    rig.render (4);
    ASSERT_FALSE (rig.deck1Plays());
    // Set after the deck has stopped, so that the track could play out first in the radio case
    // too.
    rig.engine->radioMode = c.radio;

    rig.tick();     // sees the stop
    rig.tick (4);   // 164 ms
    EXPECT_EQ (nextCalls (rig), 0);
    rig.tick();   // 205 ms
    EXPECT_EQ (nextCalls (rig), c.expectedNext);
    // Another 820 ms, time enough for a second step if the same end were counted again.
    rig.tick (20);
    EXPECT_EQ (nextCalls (rig), c.expectedNext) << "once";
}

// The 1.0 second track stopped early lies within its last second and a half from the start, so
// being near the end must not be enough for a step.
INSTANTIATE_TEST_SUITE_P (Cases, CompactPlayerTrackEnd,
                          ::testing::Values (EndCase { "natural end", 1.0, false, false, false, 1 },
                                             EndCase { "stopped early", 10.0, true, false, false, 0 },
                                             EndCase { "stopped within its last second and a half", 1.0, true, false,
                                                       false, 0 },
                                             EndCase { "radio", 1.0, false, true, false, 0 },
                                             EndCase { "playlist AUTO on", 1.0, false, false, true, 0 },
                                             EndCase { "full face shown", 1.0, false, false, false, 0, true }),
                          endCaseName);
