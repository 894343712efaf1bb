// The window times itself on the program's one clock, the core's: each panel
// that keeps time (the decks' drop highlights and slot flashes, the playlist's
// drags, the siren's slot flash, the inputs' TAP and meters, the compact
// player's deadlines) reads the clock the core was given, so a test that steers
// the core's clock steers them all.
#include "support/MainUnderTest.h"
#include "support/Services.h"

#include "ui/decks/PlayerPanel.h"
#include "ui/effects/ExtInputPanel.h"
#include "ui/effects/SirenPanel.h"
#include "ui/playlist/CompactPlayerComponent.h"
#include "ui/playlist/PlaylistPanel.h"

#include <gtest/gtest.h>

TEST (MainClock, EveryPanelReadsTheCoresClock)
{
    TWH_REQUIRE_DISPLAY();
    double nowMs = 0.0;
    test::MainUnderTest main (StationTable(), [&nowMs] { return nowMs; });
    main.showMicSettings();
    main.setCompactMode (true);
    ASSERT_NE (main.drawers.extInputPanel, nullptr);
    ASSERT_NE (main.compact.player, nullptr);

    // Far from any counter the machine could show, and past 32 bits: the
    // wrapping readers take the low bits.
    for (const double ms : { 123456.0, 98765432.0, 4294967296.0 + 777.0 })
    {
        SCOPED_TRACE (ms);
        nowMs = ms;
        const auto wrapped = static_cast<juce::uint32> (static_cast<juce::int64> (ms));
        EXPECT_EQ (main.deck1Panel->panelClock(), wrapped);
        EXPECT_EQ (main.deck2Panel->panelClock(), wrapped);
        EXPECT_EQ (main.playlistPanel->drags.clock(), wrapped);
        EXPECT_EQ (main.sirenPanel->controls.millisecondClock(), wrapped);
        EXPECT_EQ (main.drawers.extInputPanel->clockNowMs(), ms);
        EXPECT_EQ (main.compact.player->clockMs(), ms);
    }
}
