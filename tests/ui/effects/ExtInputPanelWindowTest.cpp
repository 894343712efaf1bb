// The input panel in a real window on the test display, in the dark theme (0)
// and the cream theme (5), against stored screenshots.
#include "ExtInputRig.h"

#include "ui/windows/PeerMouse.h"
#include "support/ScreenCapture.h"
#include "support/Services.h"

namespace
{
// Adds a themed build and a screenshot comparison to the rig. Both work on the fixture's `panel`,
// so buildInTheme has to run before looksAsStored, which dereferences it.
class ExtInputWindow : public test::ExtInputTest
{
protected:
    // Built in `theme` (colours are taken when built), levels steady so the meters hold still.
    ExtInputPanel& buildInTheme (int theme, int mode, int height)
    {
        applyTheme (theme);
        auto& p = build (300, height);
        p.setViewMode (mode);
        tick();
        tick();
        return p;
    }

    ::testing::AssertionResult looksAsStored (const juce::String& reference)
    {
        // Starting from a failure makes the loop run at least once, and three invalid captures
        // then fail with this text instead of passing unnoticed.
        auto result = ::testing::AssertionFailure() << "no screenshot was taken";
        for (int attempt = 0; attempt < 3 && ! result; ++attempt)
        {
            const auto shot = test::captureFromDisplay (*panel, 1500, 20);
            if (shot.isValid())
                result = test::matchesReference (shot, "ui/effects/references/" + reference);
            // Runs after a match as well as a miss, so neither the next attempt nor the caller
            // finds the panel still on the desktop.
            panel->removeFromDesktop();
        }
        return result;
    }
};
}   // namespace

TEST_F (ExtInputWindow, MicViewWithLevelsLooksAsStored)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    for (const auto theme : { 0, 5 })
    {
        SCOPED_TRACE (theme);
        engine->micEnabled = true;
        engine->gateEnabled = true;
        engine->micDelaySendOn = true;
        engine->micLevel = 0.7f;
        buildInTheme (theme, 1, ExtInputPanel::micViewHeight);
        EXPECT_TRUE (looksAsStored ("ext-input-mic-theme" + juce::String (theme) + ".png"));
        // Without this, build() would construct the next theme's panel while the old one was still
        // alive.
        panel.reset();
    }
}

TEST_F (ExtInputWindow, LineViewWithoutADeviceShowsTheNotices)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    useCaptureDevices ({});
    for (const auto theme : { 0, 5 })
    {
        SCOPED_TRACE (theme);
        buildInTheme (theme, 2, ExtInputPanel::lineViewHeight);
        EXPECT_TRUE (looksAsStored ("ext-input-line-none-theme" + juce::String (theme) + ".png"));
        panel.reset();
    }
}

TEST_F (ExtInputWindow, LineViewOnATwoChannelDevice)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    useCaptureDevices ({ { "two", 48000.0, 512, 2, 0 } });
    engine->inputDeviceName = "two";
    engine->setMicEnabled (true);
    ASSERT_TRUE (engine->inputCaptureActive.load());
    // Unequal levels, so left and right swapped would show in the picture.
    engine->lineLevelL = 0.5f;
    engine->lineLevelR = 0.25f;
    for (const auto theme : { 0, 5 })
    {
        SCOPED_TRACE (theme);
        auto& p = buildInTheme (theme, 2, ExtInputPanel::lineViewHeight);
        if (! p.line1.onButton.getToggleState())
            test::ExtInputTest::press (p.line1.onButton);
        tick();
        EXPECT_TRUE (looksAsStored ("ext-input-line-two-theme" + juce::String (theme) + ".png"));
        panel.reset();
    }
}
