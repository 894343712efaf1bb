// The delay panel's tempo sync against a real echo and tempo: the synced echo
// time of each division, the MS / SYNC switch of TIME, the SYNC button, the
// tempo request, the read-out and TAP on a clock the test drives.

#include "ui/effects/DelayPanelRig.h"

#include <cmath>
#include <functional>

namespace
{
// The synchronous notification runs TIME's handler before this returns, so the echo can be checked
// straight away.
void turnTime (DelayPanel& p, double value)
{
    p.timeKnob->getSlider().setValue (value, juce::sendNotificationSync);
}

// What TIME's readout shows at `value`.
juce::String timeTextAt (DelayPanel& p, double value)
{
    // No notification, so the echo does not follow; the label then has to be refreshed by hand.
    // The slider stays at the new value afterwards.
    p.timeKnob->getSlider().setValue (value, juce::dontSendNotification);
    p.timeKnob->updateValueLabel();
    return p.timeKnob->valueLabel.getText();
}

juce::String timeText (const DelayPanel& p)
{
    return p.timeKnob->valueLabel.getText();
}
}   // namespace

// A quarter note lasts 60000 / bpm ms, so 500 at 120. D and the DOT button each multiply by 1.5, T
// by 2/3: "1/8 D" with DOT is 250 x 1.5 x 1.5 = 562.5. Results above 1000 ms are clamped, as with
// 1/1, which would be 2000.
TEST_F (DelayPanelTest, SyncedTimeFollowsTempoDivisionAndDot)
{
    struct Case
    {
        const char* name;
        double bpm;
        int id;   // 0: none (the division before stays)
        bool dot;
        float expectedMs;
    };
    // The order matters for the last case: id 0 is ignored, so it is measured with the division 19
    // left by the case before. At 240 bpm that is 250 / 8 x 2/3 = 20.83 ms.
    const Case cases[] = {
        { "1/4 at 120", 120.0, 8, false, 500.0f },
        { "1/8 D at 120", 120.0, 12, false, 375.0f },
        { "1/8 at 120", 120.0, 11, false, 250.0f },
        { "1/16 T at 120", 120.0, 16, false, 83.333336f },
        { "1/32 T at 120", 120.0, 19, false, 41.666668f },
        { "1/1 clamped", 120.0, 1, false, 1000.0f },
        { "1/1 D clamped", 120.0, 2, false, 1000.0f },
        { "1/1 T clamped", 120.0, 3, false, 1000.0f },
        { "3/4 clamped", 120.0, 4, false, 1000.0f },
        { "1/2 D clamped", 120.0, 6, false, 1000.0f },
        { "1/2 at 120", 120.0, 5, false, 1000.0f },
        { "1/4 dotted", 120.0, 8, true, 750.0f },
        { "1/8 D dotted", 120.0, 12, true, 562.5f },
        { "1/32 T at 300", 300.0, 19, false, 16.666666f },
        { "no division keeps 1/32 T", 240.0, 0, false, 20.833334f },
    };
    panel->setSyncMode (true);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        tempo->bpm = c.bpm;
        panel->controls.setDotted (c.dot);
        panel->controls.setDivision (c.id);
        // No case expects 7 ms, so a pass proves that the update wrote the time.
        echo->delayMs = 7.0f;
        panel->updateSyncedTime();
        EXPECT_NEAR (echo->delayMs.load(), c.expectedMs, 1.0e-3f);
        EXPECT_EQ (panel->timeKnob->getSlider().getValue(), c.id == 0 ? 19 : c.id);
        EXPECT_EQ (panel->bpmLabel.getText(), DelayPanel::tempoText (c.bpm));
    }

    SCOPED_TRACE ("no tempo changes nothing");
    tempo->bpm = 0.0;
    echo->delayMs = 123.0f;
    // Set to 5 without telling the panel, so that a write to TIME by the update would show.
    // Without a tempo it has to leave both echo and knob alone.
    panel->timeKnob->getSlider().setValue (5.0, juce::dontSendNotification);
    panel->updateSyncedTime();
    EXPECT_EQ (echo->delayMs.load(), 123.0f);
    EXPECT_EQ (panel->timeKnob->getSlider().getValue(), 5.0);
}

// DOT changes how long a division lasts, so it has no effect on a time given in milliseconds.
// Under SYNC the same click recalculates at once: 500 becomes 750 at 120 bpm.
TEST_F (DelayPanelTest, DotButtonResyncsOnlyWhileSynced)
{
    tempo->bpm = 120.0;
    panel->dotButton.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (echo->delayMs.load(), 375.0f) << "in MS mode DOT leaves the time alone";
    panel->dotButton.setToggleState (false, juce::sendNotificationSync);
    panel->setSyncMode (true);
    panel->divisionSelector.setSelectedId (8, juce::sendNotificationSync);
    EXPECT_EQ (echo->delayMs.load(), 500.0f);
    panel->dotButton.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (echo->delayMs.load(), 750.0f);
}

// The one TIME slider holds either milliseconds or a division id from 1 to 19, and its range, step
// and text have to change together with the mode.
TEST_F (DelayPanelTest, SyncModeSwitchesTimeBetweenMillisecondsAndDivisions)
{
    auto& slider = panel->timeKnob->getSlider();
    panel->setSyncMode (true);
    EXPECT_TRUE (panel->timeModeSwitch.isSync);
    EXPECT_TRUE (panel->syncButton.getToggleState());
    EXPECT_EQ (slider.getMinimum(), 1.0);
    EXPECT_EQ (slider.getMaximum(), 19.0);
    EXPECT_EQ (slider.getInterval(), 1.0);
    EXPECT_EQ (slider.getValue(), 12.0);
    EXPECT_EQ (timeText (*panel), "1/8 D");
    EXPECT_EQ (echo->delayMs.load(), 375.0f) << "no tempo: the echo keeps its time";

    // Turning TIME steps the divisions; the selector follows without its handler.
    tempo->bpm = 120.0;
    int selectorCalls = 0;
    // The real handler is kept and called from the counting one, so the selector still works
    // normally while its calls are counted.
    const auto handler = panel->divisionSelector.onChange;
    panel->divisionSelector.onChange = [&] { ++selectorCalls; handler(); };
    for (int id = 1; id <= DelayPanel::numDivisions; ++id)
    {
        turnTime (*panel, id);
        EXPECT_EQ (panel->divisionSelector.getSelectedId(), id);
        EXPECT_FLOAT_EQ (echo->delayMs.load(), (float) DelayPanel::syncedTimeMs (120.0, id, false));
        // Division ids start at 1 and the table at 0, hence the minus one.
        EXPECT_EQ (timeText (*panel), DelayPanel::divisions[(size_t) id - 1].label);
    }
    // TIME has to set the selector silently. If it ran the selector's handler too, each turn would
    // be handled twice.
    EXPECT_EQ (selectorCalls, 0);

    // Division 12 at 120 bpm is 375 ms, the value that TIME has to show once it is back in
    // milliseconds.
    turnTime (*panel, 12);
    panel->setSyncMode (false);
    EXPECT_FALSE (panel->timeModeSwitch.isSync);
    EXPECT_FALSE (panel->syncButton.getToggleState());
    EXPECT_EQ (slider.getMaximum(), 1000.0);
    EXPECT_EQ (slider.getInterval(), 0.0);
    EXPECT_EQ (slider.getValue(), 375.0);
    EXPECT_EQ (timeText (*panel), "375 ms");
    // From 1000 ms the readout changes to seconds. This moves only the slider, so the echo still
    // has its 375 ms in the check that follows.
    EXPECT_EQ (timeTextAt (*panel, 1000.0), "1.00 s");
    EXPECT_EQ (echo->delayMs.load(), 375.0f) << "leaving SYNC keeps the last synced time";
}

// The SYNC button (what the "delay_sync" controller target clicks) switches the
// lever and TIME with it, so TIME is never read as the wrong kind of value.
TEST_F (DelayPanelTest, SyncButtonSwitchesLeverAndTimeLikeTheLever)
{
    recordCallbacks();
    tempo->bpm = 120.0;
    // The tempo is already 120, yet the press asks for a new one, and the read-out says so until
    // an answer is taken up.
    click (panel->syncButton);
    EXPECT_TRUE (panel->syncOn);
    EXPECT_TRUE (panel->timeModeSwitch.isSync);
    EXPECT_EQ (panel->timeKnob->getSlider().getMaximum(), 19.0);
    EXPECT_EQ (timeText (*panel), "1/8 D");
    ASSERT_EQ (calls.size(), 1u) << "one press, at most one request";
    EXPECT_EQ (calls[0].what, "tempo");
    EXPECT_EQ (panel->bpmLabel.getText(), "...detecting");
    turnTime (*panel, 8);
    EXPECT_EQ (echo->delayMs.load(), 500.0f);

    // Leaving SYNC asks for nothing, so the number of calls stays at one. TIME takes over the 500
    // ms the echo has now.
    click (panel->syncButton);
    EXPECT_FALSE (panel->syncOn);
    EXPECT_FALSE (panel->timeModeSwitch.isSync);
    EXPECT_EQ (panel->timeKnob->getSlider().getValue(), 500.0);
    EXPECT_EQ (calls.size(), 1u);

    // With no callback to ask, the panel uses the tempo it has and shows it right away instead of
    // "...detecting".
    panel->onTempoRequest = nullptr;
    click (panel->syncButton);
    EXPECT_EQ (echo->delayMs.load(), 500.0f);
    EXPECT_EQ (panel->bpmLabel.getText(), "120.0 BPM") << "synced at once without an owner to ask";
}

// The panel is not told when a tempo arrives; it finds out at its next timer tick. Until then the
// read-out shows "...detecting", and the echo keeps its old time.
TEST_F (DelayPanelTest, TempoRequestAndReadoutFollowTheTempoAtTheNextTick)
{
    recordCallbacks();
    panel->setSyncMode (true);
    ASSERT_EQ (calls.size(), 1u);
    EXPECT_EQ (panel->bpmLabel.getText(), "...detecting");
    panel->timerCallback();
    EXPECT_EQ (panel->bpmLabel.getText(), "-- BPM");
    EXPECT_EQ (echo->delayMs.load(), 375.0f);

    tempo->bpm = 93.75;   // the owner's answer, written without telling the panel
    // A quarter at 93.75 bpm is exactly 640 ms, while the read-out rounds to one decimal.
    panel->controls.setDivision (8);
    panel->timerCallback();
    EXPECT_EQ (panel->bpmLabel.getText(), "93.8 BPM");
    EXPECT_FLOAT_EQ (echo->delayMs.load(), 640.0f);

    SCOPED_TRACE ("a tempo of 0 only shows -- BPM");
    tempo->bpm = 0.0;
    panel->updateBpmDisplay();
    EXPECT_EQ (panel->bpmLabel.getText(), "-- BPM");
    EXPECT_FLOAT_EQ (echo->delayMs.load(), 640.0f);
    // A negative tempo counts as none, just like 0, so the echo keeps its last valid time.
    tempo->bpm = -5.0;
    panel->timerCallback();
    EXPECT_FLOAT_EQ (echo->delayMs.load(), 640.0f);

    SCOPED_TRACE ("without an owner to ask nothing changes");
    // SYNC has to be switched off and on again, since the request belongs to entering SYNC. The
    // count of one at the end shows that no further request went out.
    panel->setSyncMode (false);
    panel->onTempoRequest = nullptr;
    panel->setSyncMode (true);
    EXPECT_EQ (panel->bpmLabel.getText(), "-- BPM");
    EXPECT_FLOAT_EQ (echo->delayMs.load(), 640.0f);
    EXPECT_EQ (calls.size(), 1u);
}

// The tempo is 60000 divided by the mean interval, over at most the last four. The times are
// absolute milliseconds on the test's clock.
TEST_F (DelayPanelTest, TapSetsTheTempoFromTheLastFourIntervals)
{
    tapAt (10000.0);
    EXPECT_EQ (tempo->bpm, 0.0) << "one tap keeps the tempo";
    EXPECT_EQ (panel->bpmLabel.getText(), "-- BPM");
    tapAt (10500.0);
    EXPECT_EQ (panel->bpmLabel.getText(), "120.0 BPM");

    // Intervals 500, 400, 400, 400, 400: from the sixth tap, the last four.
    for (const auto ms : { 10900.0, 11300.0, 11700.0, 12100.0 })
        tapAt (ms);
    // The four 400s give 150 bpm. Had the first 500 still counted, the mean would be 420 and the
    // result about 142.9.
    EXPECT_EQ (panel->bpmLabel.getText(), "150.0 BPM");

    tapAt (15100.0);
    EXPECT_EQ (tempo->bpm, 150.0) << "a pause of 3 s starts a new series and keeps the tempo";
    // 600 ms after the first tap of the new series gives 100 bpm; the intervals before the pause
    // no longer count.
    tapAt (15700.0);
    EXPECT_EQ (panel->bpmLabel.getText(), "100.0 BPM");

    panel->setSyncMode (true);
    panel->divisionSelector.setSelectedId (8, juce::sendNotificationSync);
    EXPECT_EQ (echo->delayMs.load(), 600.0f);
    tapAt (16200.0);   // intervals 600, 500
    // The mean of 600 and 500 is 550, and 60000 / 550 is 109.09 bpm. A quarter at that tempo is
    // again 550 ms.
    EXPECT_NEAR (tempo->bpm, 109.0909, 1.0e-3);
    EXPECT_NEAR (echo->delayMs.load(), 550.0f, 1.0e-3f) << "TAP re-syncs the echo";
}

// The length is the height less the band at both ends: 60 - 2 x 10.8 = 38.4 and 200 - 2 x 12 =
// 176. The band does not keep growing with the height, and the length does not fall below 16, even
// in a switch only 10 high.
TEST_F (DelayPanelTest, LeverGeometryOfAFortyBySixtySwitch)
{
    const auto g = DelayTimeModeSwitch::geometry (40.0f, 60.0f);
    EXPECT_FLOAT_EQ (g.band, 10.8f);
    EXPECT_FLOAT_EQ (g.length, 38.4f);
    EXPECT_FLOAT_EQ (g.thickness, 26.4f);
    const auto tall = DelayTimeModeSwitch::geometry (29.0f, 200.0f);
    EXPECT_FLOAT_EQ (tall.band, 12.0f);
    EXPECT_FLOAT_EQ (tall.length, 176.0f);
    EXPECT_FLOAT_EQ (DelayTimeModeSwitch::geometry (29.0f, 10.0f).length, 16.0f);
}

// A factory row names its own echo time: chosen under SYNC (from the menu, an
// arrow or a controller's step), it takes the lever back to MS, and TIME reads
// the time the echo runs, never the division it left.
TEST_F (DelayPanelTest, AFactoryRowChosenUnderSyncShowsTheTimeTheEchoRuns)
{
    struct Case
    {
        const char* how;
        std::function<void (DelayPanel&)> choose;
        // Only used when expectedText is set. For the previous arrow both are left empty, and just
        // the agreement of TIME and echo is checked.
        float expectedMs;
        const char* expectedText;
    };
    // The cases build on each other, as the panel is not reset between them: the menu picks row 0,
    // the next arrow goes to row 1 and the previous arrow back again.
    const Case cases[] = {
        { "SLAPBACK from the menu", [] (DelayPanel& p) { p.handlePresetMenuResult (800); }, 110.0f, "110 ms" },
        { "the next arrow", [] (DelayPanel& p) { p.stepFactoryPreset (1); }, 214.0f, "214 ms" },
        { "the previous arrow", [] (DelayPanel& p) { p.stepFactoryPreset (-1); }, 0.0f, nullptr },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.how);
        tempo->bpm = 120.0;
        panel->controls.setDivision (9);   // "1/4 D"
        // The row chosen in the pass before has ended SYNC, so each pass has to switch it on
        // again. A dotted quarter at 120 bpm is 750 ms.
        panel->setSyncMode (true);
        ASSERT_EQ (timeText (*panel), "1/4 D");
        ASSERT_NEAR (echo->delayMs.load(), 750.0f, 1.0e-3f);

        c.choose (*panel);
        const auto ms = echo->delayMs.load();
        if (c.expectedText != nullptr)
        {
            EXPECT_FLOAT_EQ (ms, c.expectedMs);
            EXPECT_EQ (timeText (*panel), c.expectedText);
        }
        EXPECT_FALSE (panel->syncOn);
        EXPECT_FALSE (panel->timeModeSwitch.isSync);
        EXPECT_FALSE (panel->syncButton.getToggleState());
        EXPECT_NEAR (panel->timeKnob->getSlider().getValue(), ms, 0.5);
        EXPECT_EQ (timeText (*panel), juce::String ((int) ms) + " ms");
        // A later tempo change leaves the preset's time alone.
        tempo->bpm = 90.0;
        // Were the panel still synced, this tick would set 1000 ms, the dotted quarter at 90 bpm.
        panel->timerCallback();
        EXPECT_FLOAT_EQ (echo->delayMs.load(), ms);
    }
}
