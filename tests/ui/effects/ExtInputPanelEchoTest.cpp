#include "ExtInputRig.h"

#include "ui/effects/EchoTimeText.h"

namespace
{
using ExtInputEcho = test::ExtInputTest;
}   // namespace

// TAP reads the panel's clock: each row taps after the given pause and expects
// the echo time and tempo it leaves (0: the tap set nothing).
TEST_F (ExtInputEcho, TapsSetTheEchoTimeAndTempo)
{
    auto& p = build();
    engine->micEcho.delayMs = 300.0f;
    p.echo.tapPressed();   // the first only starts the count
    EXPECT_FLOAT_EQ (engine->micEcho.delayMs.load(), 300.0f);

    struct Tap
    {
        double pauseMs, echoMs, bpm;
    };
    for (const auto t : { Tap { 500, 500, 120 }, Tap { 400, 450, 133.333 },   // averaged with the last
                          Tap { 100, 0, 0 },                                  // a double press: nothing, average forgotten
                          Tap { 500, 500, 120 },                              // measured afresh, no average
                          Tap { 3000, 0, 0 },                                 // a new start
                          Tap { 2500, 2000, 24 } })                           // clamped to the longest echo
    {
        SCOPED_TRACE (t.pauseMs);
        const auto before = engine->micEcho.delayMs.load();
        const auto tempoBefore = p.echo.tempoBpm;
        nowMs += t.pauseMs;
        p.echo.tapPressed();
        if (t.echoMs == 0)
        {
            EXPECT_FLOAT_EQ (engine->micEcho.delayMs.load(), before);
            EXPECT_DOUBLE_EQ (p.echo.tempoBpm, tempoBefore);
            EXPECT_EQ (p.echo.tapIntervalMs, 0.0);
            continue;
        }
        EXPECT_NEAR (engine->micEcho.delayMs.load(), t.echoMs, 1.0e-3);
        EXPECT_NEAR (p.echo.tempoBpm, t.bpm, 1.0e-2);
        EXPECT_NEAR (p.echo.timeKnob->getSlider().getValue(), t.echoMs, 1.0e-3);
    }
}

TEST_F (ExtInputEcho, SyncTurnsTimeIntoNoteDivisionsAndBack)
{
    auto& p = build();
    p.echo.setSyncMode (true);
    EXPECT_TRUE (p.echo.syncButton.getToggleState());
    EXPECT_TRUE (p.echo.echoModeSwitch.isSync);
    EXPECT_NEAR (engine->micEcho.delayMs.load(), 375.0f, 1.0e-3f);   // 1/8 D at 120
    EXPECT_EQ (p.echo.timeKnob->valueLabel.getText(), "1/8 D");

    // TIME steps through the nine divisions and picks them in the box.
    auto& time = p.echo.timeKnob->getSlider();
    EXPECT_DOUBLE_EQ (time.getMinimum(), 1.0);
    EXPECT_DOUBLE_EQ (time.getMaximum(), 9.0);
    for (int id = 1; id <= 9; ++id)
    {
        time.setValue (id, juce::sendNotificationSync);
        EXPECT_EQ (p.echo.divisionBox.getSelectedId(), id);
        EXPECT_EQ (p.echo.timeKnob->valueLabel.getText(), echoDivisions[(size_t) id - 1].text);
    }
    // 1/1 at 20 BPM would be 12 s: the echo stops at 2 s.
    p.echo.tempoBpm = 20.0;
    time.setValue (1.0, juce::sendNotificationSync);
    EXPECT_NEAR (engine->micEcho.delayMs.load(), 2000.0f, 1.0e-3f);

    // The box moves the knob too.
    test::ExtInputTest::pick (p.echo.divisionBox, 4);
    EXPECT_DOUBLE_EQ (time.getValue(), 4.0);

    p.echo.setSyncMode (false);
    EXPECT_DOUBLE_EQ (time.getMinimum(), 20.0);
    EXPECT_DOUBLE_EQ (time.getMaximum(), 2000.0);
    EXPECT_NEAR (time.getValue(), engine->micEcho.delayMs.load(), 1.0e-3);
    time.setValue (999.9, juce::sendNotificationSync);
    EXPECT_NEAR (engine->micEcho.delayMs.load(), 999.9f, 1.0e-2f);
    EXPECT_EQ (p.echo.timeKnob->valueLabel.getText(), "999 ms");
}

TEST_F (ExtInputEcho, InfHoldsFastAndReleasesSlowly)
{
    auto& p = build();
    auto& echo = engine->micEcho;
    const auto rampAtStart = echo.feedbackRampSeconds.load();
    // Released while nothing was held: the ramp stays. The clicks come with no
    // message loop turning between the button shown lit and the click: the
    // panel's own 16 ms timer would show the engine's INF (off) again first.
    p.echo.infButton.setToggleState (true, juce::dontSendNotification);
    test::ExtInputTest::toggleNow (p.echo.infButton);
    EXPECT_FALSE (echo.hold.load());
    EXPECT_FLOAT_EQ (echo.feedbackRampSeconds.load(), rampAtStart);

    test::ExtInputTest::toggleNow (p.echo.infButton);
    EXPECT_TRUE (echo.hold.load());
    EXPECT_FLOAT_EQ (echo.feedbackRampSeconds.load(), 0.05f);
    test::ExtInputTest::toggleNow (p.echo.infButton);
    EXPECT_FALSE (echo.hold.load());
    EXPECT_FLOAT_EQ (echo.feedbackRampSeconds.load(), 2.2f);

    // Held from elsewhere: INF shows it within a tick.
    echo.hold = true;
    tick();
    EXPECT_TRUE (p.echo.infButton.getToggleState());
}

TEST_F (ExtInputEcho, EchoTimeTexts)
{
    struct Case
    {
        double ms;
        const char* text;
    };
    for (const auto c : { Case { 375, "375 ms" }, Case { 999.9, "999 ms" }, Case { 1000, "1.00 s" }, Case { 2000, "2.00 s" } })
        EXPECT_EQ (formatEchoTime (c.ms), c.text);
}
