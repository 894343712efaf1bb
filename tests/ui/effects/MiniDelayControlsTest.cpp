// The small echo strip against the tape echo it drives: note divisions at
// 120 BPM, the ms / SYNC switch, INF and SPIN ramps, what it shows when told.

#include "ui/effects/EchoTimeText.h"
#include "ui/effects/MiniDelayControls.h"
#include "ui/look/LookProbe.h"
#include "ui/look/WidgetTestSupport.h"

namespace
{
class MiniDelayControlsTest : public test::LookTest
{
protected:
    void SetUp() override
    {
        LookTest::SetUp();
        echo = std::make_unique<TapeDelay>();
        echo->prepare (48000.0);
        controls = std::make_unique<EchoStripControls> (*echo);
        strip = std::make_unique<MiniDelayControls> (*controls, "DELAY");
        strip->setSize (120, 140);
    }

    void TearDown() override
    {
        strip.reset();
        controls.reset();
        echo.reset();
        LookTest::TearDown();
    }

    juce::String timeText() const { return strip->timeKnob->valueLabel.getText(); }

    std::unique_ptr<TapeDelay> echo;
    std::unique_ptr<EchoStripControls> controls;
    std::unique_ptr<MiniDelayControls> strip;
};
}   // namespace

TEST (EchoTimeText, MillisecondsBelowASecondThenSeconds)
{
    const std::pair<double, const char*> cases[] { { 375, "375 ms" }, { 999.9, "999 ms" }, { 1000, "1.00 s" }, { 1500, "1.50 s" }, { 2000, "2.00 s" }, { 20, "20 ms" }, { -5, "0 ms" }, { std::numeric_limits<double>::quiet_NaN(), "0 ms" } };
    for (const auto& [ms, text] : cases)
        EXPECT_EQ (formatEchoTime (ms), text) << ms;
}

TEST_F (MiniDelayControlsTest, SyncDivisionsSetTheEchoTimeAtOneHundredTwentyBeats)
{
    controls->setSync (true);
    EXPECT_TRUE (controls->syncOn());
    EXPECT_TRUE (strip->modeSwitch.isSync);
    EXPECT_TRUE (strip->syncButton.getToggleState());
    EXPECT_FLOAT_EQ (echo->delayMs.load(), 375.0f) << "the start division 1/8 D";
    EXPECT_EQ (timeText(), "1/8 D");

    const std::pair<int, float> divisions[] { { 4, 500.0f }, { 9, 187.5f }, { 1, 2000.0f }, { 6, 250.0f } };
    for (const auto& [id, ms] : divisions)
    {
        strip->divisionBox.setSelectedId (id, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (echo->delayMs.load(), ms) << id;
        EXPECT_EQ (strip->timeKnob->getSlider().getValue(), id);
    }

    // TIME turned with SYNC on picks the division.
    strip->timeKnob->getSlider().setValue (3.0, juce::sendNotificationSync);
    EXPECT_EQ (strip->divisionBox.getSelectedId(), 3);
    EXPECT_FLOAT_EQ (echo->delayMs.load(), 1500.0f);
    EXPECT_EQ (timeText(), "1/2 D");
}

TEST_F (MiniDelayControlsTest, LeavingSyncShowsAndKeepsTheEchoTime)
{
    controls->setSync (true);
    controls->setSync (false);
    EXPECT_FLOAT_EQ (echo->delayMs.load(), 375.0f);
    EXPECT_DOUBLE_EQ (strip->timeKnob->getSlider().getValue(), 375.0);
    EXPECT_EQ (timeText(), "375 ms");
    EXPECT_FALSE (strip->modeSwitch.isSync);

    // In milliseconds again, TIME sets the echo directly.
    strip->timeKnob->getSlider().setValue (1200.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (echo->delayMs.load(), 1200.0f);
    EXPECT_EQ (timeText(), "1.20 s");
}

TEST_F (MiniDelayControlsTest, LeverFlipsSyncOnAnyPress)
{
    strip->modeSwitch.mouseDown (test::mouseAt (strip->modeSwitch, { 5, 5 }));
    EXPECT_TRUE (controls->syncOn());
    strip->modeSwitch.mouseDown (test::mouseAt (strip->modeSwitch, { 5, 5 }));
    EXPECT_FALSE (controls->syncOn());
}

TEST_F (MiniDelayControlsTest, InfFreezesFastAndLetsGoSlowly)
{
    // The button shows INF but the echo was never frozen: nothing to let go of.
    strip->infButton.setToggleState (true, juce::dontSendNotification);
    echo->feedbackRampSeconds = 0.7f;
    strip->infButton.setToggleState (false, juce::sendNotification);
    EXPECT_FALSE (echo->hold.load());
    EXPECT_FLOAT_EQ (echo->feedbackRampSeconds.load(), 0.7f);

    strip->infButton.setToggleState (true, juce::sendNotification);
    EXPECT_TRUE (echo->hold.load());
    EXPECT_FLOAT_EQ (echo->feedbackRampSeconds.load(), 0.05f);
    strip->infButton.setToggleState (false, juce::sendNotification);
    EXPECT_FALSE (echo->hold.load());
    EXPECT_FLOAT_EQ (echo->feedbackRampSeconds.load(), 2.2f);
}

TEST_F (MiniDelayControlsTest, SpinThrowsTheFeedbackAndGlidesBackToTheKnob)
{
    strip->feedbackKnob->getSlider().setValue (0.5, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (echo->feedback.load(), 0.5f);
    controls->setSpin (true);
    EXPECT_FLOAT_EQ (echo->feedback.load(), 1.1f);
    EXPECT_FLOAT_EQ (echo->feedbackRampSeconds.load(), 0.05f);
    controls->setSpin (false);
    EXPECT_FLOAT_EQ (echo->feedback.load(), 0.5f);
    EXPECT_FLOAT_EQ (echo->feedbackRampSeconds.load(), 1.6f);

    // By hand the feedback stops at 0.95.
    strip->feedbackKnob->getSlider().setValue (2.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (echo->feedback.load(), 0.95f);
    EXPECT_EQ (strip->feedbackKnob->valueLabel.getText(), "95%");
}

TEST_F (MiniDelayControlsTest, OnAndInfShowTheEchoWhenTold)
{
    strip->onButton.setToggleState (true, juce::sendNotification);
    EXPECT_TRUE (echo->enabled.load());
    echo->enabled = false;
    echo->hold = true;
    controls->engineChanged();
    EXPECT_FALSE (strip->onButton.getToggleState());
    EXPECT_TRUE (strip->infButton.getToggleState());
    EXPECT_TRUE (echo->hold.load()) << "showing is not switching";
}

TEST (MiniDelayControlsLayout, LeverKeepsItsWidthAndNothingIsNegative)
{
    EXPECT_EQ (MiniDelayControls::computeLayout (40, 150).modeSwitch.getWidth(), 64);
    EXPECT_EQ (MiniDelayControls::computeLayout (70, 150).modeSwitch.getWidth(), 64);
    EXPECT_EQ (MiniDelayControls::computeLayout (200, 150).modeSwitch.getWidth(), 80);
    const auto l = MiniDelayControls::computeLayout (104, 150);
    EXPECT_EQ (l.on, juce::Rectangle<int> (3, 3, 47, 20));
    EXPECT_EQ (l.inf, juce::Rectangle<int> (53, 3, 48, 20));
    EXPECT_EQ (l.time.getX(), l.on.getX());
    EXPECT_EQ (l.feedback.getX(), l.inf.getX());
    for (const auto& [w, h] : { std::pair { 0, 0 }, { 2, 2 }, { 7, 30 }, { 40, 10 }, { 4000, 4000 } })
    {
        const auto s = MiniDelayControls::computeLayout (w, h);
        for (const auto& r : { s.on, s.inf, s.modeSwitch, s.time, s.feedback })
            EXPECT_TRUE (r.getWidth() >= 0 && r.getHeight() >= 0) << w << " x " << h;
    }
}
