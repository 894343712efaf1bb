// The delay panel's controls against a real echo: what each knob and button
// writes, in which order the callbacks see it, what the refresh operations move
// (and that they write nothing), and what the timer mirrors.

#include "ui/effects/DelayPanelRig.h"
#include "ui/effects/PanelGestures.h"

#include "engine/TapeDelayTestSupport.h"

#include "support/MessageLoop.h"

#include <cmath>

namespace
{
// Everything of the echo a panel may write, to show that an operation wrote nothing.
struct EchoSnapshot
{
    // The order of these fields is the order of the initialiser in of(). Neighbours of one type
    // could be swapped there without a compile error, so change both together.
    float delayMs, feedback, ramp, mix, damp, output;
    bool hold, sandHOn, low, mid, top, send1, send2, enabled;
    int delaySamples, heldSamples;

    // Loads the atomics one after another, so the result is one consistent state only while
    // nothing else writes to the echo.
    static EchoSnapshot of (const TapeDelay& e)
    {
        return { e.delayMs.load(), e.feedback.load(), e.feedbackRampSeconds.load(), e.mix.load(), e.damp.load(),
                 e.output.load(), e.hold.load(), e.sandHOn.load(), e.bandLow.load(), e.bandMid.load(), e.bandTop.load(),
                 e.send1.load(), e.send2.load(), e.enabled.load(), e.delaySamples.load(), e.sandHDelaySamples.load() };
    }

    // A field added to the struct has to be added to both ties, or a write to it goes unnoticed. A
    // NaN in a float makes a snapshot differ even from itself, so snapshots are compared only
    // while the values are numbers.
    bool operator== (const EchoSnapshot& o) const
    {
        return std::tie (delayMs, feedback, ramp, mix, damp, output, hold, sandHOn, low, mid, top, send1, send2, enabled,
                         delaySamples, heldSamples)
               == std::tie (o.delayMs, o.feedback, o.ramp, o.mix, o.damp, o.output, o.hold, o.sandHOn, o.low, o.mid, o.top,
                            o.send1, o.send2, o.enabled, o.delaySamples, o.heldSamples);
    }
};

using test::turn;

// Counts the label's text changes; each arrives as an asynchronous value notification.
struct TextChanges final : juce::Value::Listener
{
    int count = 0;
    void valueChanged (juce::Value&) override { ++count; }
};
}   // namespace

TEST_F (DelayPanelTest, BuildingThePanelSwitchesTheEchoOnAtItsDefaults)
{
    // Switched off first, so that the new panel has to switch it on. The old panel is destroyed
    // only after the new one has been built, as the assignment replaces it.
    echo->enabled = false;
    panel = std::make_unique<DelayPanel> (*echo, *tempo);
    EXPECT_TRUE (echo->enabled.load());
    EXPECT_TRUE (panel->onButton.getToggleState());
    EXPECT_EQ (panel->onButton.getButtonText(), "DELAY");
    EXPECT_EQ (panel->onButton.getComponentID(), "delay_on");
    EXPECT_EQ (panel->tapButton.getComponentID(), "delay_tap");
    EXPECT_EQ (panel->bpmLabel.getName(), "bpml");
    EXPECT_EQ (panel->divisionSelector.getNumItems(), 19);
    // Selected ids and item indices differ by one here: id 12 is the item at index 11.
    EXPECT_EQ (panel->divisionSelector.getSelectedId(), 12);
    EXPECT_EQ (panel->divisionSelector.getItemText (11), "1/8 D");
    // In the order of the knobs array below: time in ms, feedback, mix, tone, output.
    const double defaults[] = { 375.0, 0.31, 1.0, 0.0, 1.0 };
    const KnobComponent* knobs[] = { panel->timeKnob.get(), panel->feedbackKnob.get(), panel->wetKnob.get(),
                                     panel->toneKnob.get(), panel->outputKnob.get() };
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ (const_cast<KnobComponent*> (knobs[i])->getSlider().getValue(), defaults[i]) << i;
    EXPECT_FALSE (panel->bandLowButton.getToggleState());
    EXPECT_TRUE (panel->bandMidButton.getToggleState());
    EXPECT_TRUE (panel->bandHighButton.getToggleState());
    EXPECT_FALSE (panel->expanded);
    EXPECT_FLOAT_EQ (panel->getAlpha(), 1.0f);
    // TIME's skew puts 500 ms at the middle of its travel.
    EXPECT_NEAR (panel->timeKnob->getSlider().valueToProportionOfLength (500.0), 0.5, 1.0e-9);
}

TEST_F (DelayPanelTest, KnobsWriteTheEchoWithinItsRanges)
{
    struct Case
    {
        const char* knob;
        double value;
        // A pointer to member names the value a row checks; it is applied to the fixture's echo
        // when the row runs.
        std::atomic<float> TapeDelay::*field;
        float expected;
    };
    // The rows share one panel, so each second row for a knob starts from the value the first one
    // left. That is why output goes to 0.5 before 1.0: 1.0 is its default, and setting it first
    // would show nothing.
    const Case cases[] = {
        { "time", 1000.0, &TapeDelay::delayMs, 1000.0f },
        { "time", 1.0, &TapeDelay::delayMs, 1.0f },
        { "feedback", 1.15, &TapeDelay::feedback, 1.15f },
        { "feedback", 0.0, &TapeDelay::feedback, 0.0f },
        { "mix", 0.25, &TapeDelay::mix, 0.25f },
        { "mix", 0.0, &TapeDelay::mix, 0.0f },
        { "tone", 0.7, &TapeDelay::damp, 0.7f },
        { "tone", 1.0, &TapeDelay::damp, 1.0f },
        { "output", 0.5, &TapeDelay::output, 0.5f },
        { "output", 1.0, &TapeDelay::output, 1.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.knob) + " " + juce::String (c.value));
        // Null for an unknown suffix and also for a control that is not a knob, so the assertion
        // below covers both.
        auto* knob = dynamic_cast<KnobComponent*> (panel->findControlForParam (c.knob));
        ASSERT_NE (knob, nullptr);
        turn (*knob, c.value);
        EXPECT_FLOAT_EQ (((*echo).*(c.field)).load(), c.expected);
    }
    // TIME at 1000 ms is a 48000-sample loop at 48 kHz, and FEEDBACK glides in 0.05 s.
    turn (*panel->timeKnob, 1000.0);
    EXPECT_EQ (echo->delaySamples.load(), 48000);
    // Turning TIME writes the held length along with the base length.
    EXPECT_EQ (echo->sandHDelaySamples.load(), 48000);
    turn (*panel->feedbackKnob, 0.5);
    EXPECT_FLOAT_EQ (echo->feedbackRampSeconds.load(), 0.05f);
}

TEST_F (DelayPanelTest, ToneRebuildsTheToneFilterSoTheRepeatsDarken)
{
    const auto bright = echoToneDb (6000.0);
    // The echo is prepared before the knob turns, not after, so the darker sound has to come from
    // the turn itself and not from a fresh prepare.
    echo->prepare (test::defaultRate);
    turn (*panel->toneKnob, 1.0);
    const auto dark = echoToneDb (6000.0);
    // 6 dB less is about half the amplitude at 6 kHz.
    EXPECT_LT (dark, bright - 6.0f) << bright << " " << dark;
}

TEST_F (DelayPanelTest, FeedbackWritesTheEchoBeforeItTellsTheViews)
{
    recordCallbacks();
    turn (*panel->feedbackKnob, 0.8);
    // Asserted before element 0 is read; it also shows that one turn tells the views once.
    ASSERT_EQ (told.size(), 1u);
    EXPECT_FLOAT_EQ (told[0].echoFeedback, 0.8f);   // already in the echo when the views heard
    EXPECT_EQ (panel->feedbackKnob->valueLabel.getText(), "80%");

    // The knob keeps the value as turned: 0.64 stays 64 %, not the echo's float's 63.
    turn (*panel->feedbackKnob, 0.64);
    // As a float 0.64 lies slightly below 0.64, so a percentage cut from the echo's copy would be
    // 63.
    EXPECT_FLOAT_EQ (echo->feedback.load(), 0.64f);
    EXPECT_EQ (panel->feedbackKnob->valueLabel.getText(), "64%");
    EXPECT_TRUE (calls.empty());
}

TEST (DelayPanelTexts, FeedbackShowsTheWholePercentTowardZero)
{
    // 1.15 x 100 lies just below 115 in double arithmetic: the readout says 114.
    const std::pair<double, const char*> cases[] = { { 0.31, "31%" }, { 1.15, "114%" }, { 0.0, "0%" }, { 1.0, "100%" }, { 0.999, "99%" } };
    for (const auto& [value, text] : cases)
        EXPECT_EQ (DelayPanel::feedbackText (value), text) << value;
    // Converting a NaN to an integer is undefined in C++, so the text needs an answer of its own
    // for it.
    EXPECT_EQ (DelayPanel::feedbackText (std::nan ("")), "0%");
}

TEST_F (DelayPanelTest, DelaySwitchesTheEchoAndDimsThePanel)
{
    click (panel->onButton);
    EXPECT_FALSE (echo->enabled.load());
    // The switch dims the panel to 0.4 and leaves its controls' own alpha at 1. Dimming them as
    // well would multiply the two, 0.4 x 0.4 = 0.16.
    EXPECT_FLOAT_EQ (panel->getAlpha(), 0.4f);
    // The children are dimmed with the panel, not one by one.
    EXPECT_FLOAT_EQ (panel->timeKnob->getAlpha(), 1.0f);
    click (panel->onButton);
    EXPECT_TRUE (echo->enabled.load());
    EXPECT_FLOAT_EQ (panel->getAlpha(), 1.0f);
}

TEST_F (DelayPanelTest, InfHoldsTheLoopAndReleasesOnlyAHeldOne)
{
    click (panel->infButton);
    EXPECT_TRUE (echo->hold.load());
    EXPECT_FLOAT_EQ (echo->feedbackRampSeconds.load(), 0.05f);
    click (panel->infButton);
    EXPECT_FALSE (echo->hold.load());
    // Holding sets a glide of 0.05 s, letting a held loop go one of 2.2 s.
    EXPECT_FLOAT_EQ (echo->feedbackRampSeconds.load(), 2.2f);

    // Held again, then let go elsewhere: releasing INF leaves the glide time alone.
    click (panel->infButton);
    echo->hold = false;
    // 0.7 is neither the 0.05 of holding nor the 2.2 of releasing, so a write by either path would
    // show.
    echo->feedbackRampSeconds = 0.7f;
    // INF still shows as on, so this click switches it off and finds that the echo no longer
    // holds.
    click (panel->infButton);
    EXPECT_FALSE (echo->hold.load());
    EXPECT_FLOAT_EQ (echo->feedbackRampSeconds.load(), 0.7f);
}

TEST_F (DelayPanelTest, SampleAndHoldOffPutsTheHeldLengthBackToTheBase)
{
    click (panel->sampleHoldButton);
    EXPECT_TRUE (echo->sandHOn.load());
    // Moves the held length away from the base, so that the equality below can come only from
    // switching off.
    echo->sandHDelaySamples = 1234;   // where a sample-and-hold step left it
    click (panel->sampleHoldButton);
    EXPECT_FALSE (echo->sandHOn.load());
    // Compared with the echo's own base length, so the check does not depend on the default time
    // or the sample rate.
    EXPECT_EQ (echo->sandHDelaySamples.load(), echo->delaySamples.load());
}

TEST_F (DelayPanelTest, SendsWriteTheEchoAndLightTheStripe)
{
    EXPECT_FALSE (panel->stripeLit());
    click (panel->send1Button);
    EXPECT_TRUE (echo->send1.load());
    EXPECT_TRUE (panel->stripeLit());
    click (panel->send2Button);
    // SEND 2 is already on when SEND 1 goes off, so the stripe has to stay lit on the second send
    // alone; it goes dark when both are off.
    click (panel->send1Button);
    EXPECT_FALSE (echo->send1.load());
    EXPECT_TRUE (echo->send2.load());
    EXPECT_TRUE (panel->stripeLit());
    click (panel->send2Button);
    EXPECT_FALSE (panel->stripeLit());
}

TEST_F (DelayPanelTest, BandButtonsRouteTheEchoThenReportTheFlagsReadBack)
{
    recordCallbacks();
    click (panel->bandLowButton);
    click (panel->bandMidButton);
    click (panel->bandHighButton);
    ASSERT_EQ (told.size(), 3u);
    // Each row holds low, mid and high after one more click. The start is off, on, on: LOW goes
    // on, then MID off, then HIGH off, which leaves the low band alone.
    const bool expected[3][3] = { { true, true, true }, { true, false, true }, { true, false, false } };
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (told[i].low, expected[i][0]) << i;
        EXPECT_EQ (told[i].mid, expected[i][1]) << i;
        EXPECT_EQ (told[i].high, expected[i][2]) << i;
    }
    EXPECT_TRUE (echo->bandLow.load());
    EXPECT_FALSE (echo->bandMid.load());
    EXPECT_FALSE (echo->bandTop.load());

    // With the low band alone a 2 kHz tone hardly reaches the loop; with MID back it does.
    auto echoAt2k = [this] {
        // Prepared anew for each measurement, so that the two runs start alike and differ in the
        // band routing.
        echo->prepare (test::defaultRate);
        const auto wet = test::renderWet (*echo, test::sine (2000.0, 0.25f, 48000), true);
        return test::toneDb (wet, 2000.0, test::defaultRate, 0, 24000, 24000);
    };
    const auto lowOnly = echoAt2k();
    click (panel->bandMidButton);
    EXPECT_TRUE (echo->bandMid.load());
    const auto withMid = echoAt2k();
    // 20 dB is a factor of ten in amplitude, a wide margin against small changes in the filters.
    EXPECT_GT (withMid, lowOnly + 20.0f) << lowOnly << " " << withMid;
    // The click on MID adds one report to the three above; rendering adds none.
    EXPECT_EQ (told.size(), 4u);
}

TEST_F (DelayPanelTest, SyncFromEngineMovesTheControlsAndWritesNothing)
{
    // Recording starts before the echo is changed, so a callback fired by the refresh would be
    // caught.
    recordCallbacks();
    echo->delayMs = 640.0f;
    echo->setFeedback (0.75f);
    echo->mix = 0.3f;
    echo->damp = 0.6f;
    echo->output = 0.45f;
    echo->setHold (true);
    echo->sandHOn = true;
    echo->send1 = true;
    echo->bandLow = true;
    echo->bandTop = false;
    echo->enabled = false;
    // Taken after the direct writes and before the refresh, so a difference can come only from the
    // refresh.
    const auto before = EchoSnapshot::of (*echo);

    panel->syncFromEngine();
    EXPECT_TRUE (EchoSnapshot::of (*echo) == before);
    EXPECT_TRUE (calls.empty() && told.empty());
    EXPECT_DOUBLE_EQ (panel->timeKnob->getSlider().getValue(), 640.0);
    EXPECT_NEAR (panel->feedbackKnob->getSlider().getValue(), 0.75, 1.0e-6);
    // The echo's floats widen to doubles that are not exactly 0.3, 0.6 or 0.45, hence the
    // tolerance.
    EXPECT_NEAR (panel->wetKnob->getSlider().getValue(), 0.3, 1.0e-6);
    EXPECT_NEAR (panel->toneKnob->getSlider().getValue(), 0.6, 1.0e-6);
    EXPECT_NEAR (panel->outputKnob->getSlider().getValue(), 0.45, 1.0e-6);
    EXPECT_EQ (panel->feedbackKnob->valueLabel.getText(), "75%");
    EXPECT_TRUE (panel->infButton.getToggleState());
    EXPECT_TRUE (panel->sampleHoldButton.getToggleState());
    EXPECT_TRUE (panel->send1Button.getToggleState());
    EXPECT_FALSE (panel->send2Button.getToggleState());
    EXPECT_TRUE (panel->bandLowButton.getToggleState());
    EXPECT_TRUE (panel->bandMidButton.getToggleState());
    EXPECT_FALSE (panel->bandHighButton.getToggleState());
    EXPECT_FALSE (panel->onButton.getToggleState());
    EXPECT_FLOAT_EQ (panel->getAlpha(), 0.4f);

    // A time the knob cannot show (a preset's 1800 ms) stays in the echo.
    echo->delayMs = 1800.0f;
    panel->syncFromEngine();
    // The knob stops at its upper end, 1000. If the refresh notified the knob's handler, that 1000
    // would overwrite the 1800 in the echo.
    EXPECT_DOUBLE_EQ (panel->timeKnob->getSlider().getValue(), 1000.0);
    EXPECT_FLOAT_EQ (echo->delayMs.load(), 1800.0f);

    // Values no echo should hold never reach the knobs.
    echo->mix = std::nanf ("");
    echo->feedback = std::numeric_limits<float>::infinity();
    panel->syncFromEngine();
    EXPECT_TRUE (std::isfinite (panel->wetKnob->getSlider().getValue()));
    EXPECT_TRUE (std::isfinite (panel->feedbackKnob->getSlider().getValue()));
    // Lets queued messages arrive first; otherwise a late callback would escape the check below.
    settleMessages();
    EXPECT_TRUE (calls.empty());
}

TEST_F (DelayPanelTest, SetBandSendButtonsMirrorsWithoutWritingOrReporting)
{
    recordCallbacks();
    const auto before = EchoSnapshot::of (*echo);
    // The opposite of the default routing in each of the three bands, so every button has to move.
    panel->setBandSendButtons (true, false, false);
    EXPECT_TRUE (panel->bandLowButton.getToggleState());
    EXPECT_FALSE (panel->bandMidButton.getToggleState());
    EXPECT_FALSE (panel->bandHighButton.getToggleState());
    settleMessages();
    EXPECT_TRUE (EchoSnapshot::of (*echo) == before);
    EXPECT_TRUE (calls.empty() && told.empty());
}

// The match is exact. Another case, a trailing space, an empty text or a longer name such as
// "delay_time" gives null, and so do "hold" and "on". "band_top" belongs to the button called
// bandHighButton.
TEST_F (DelayPanelTest, FindControlForParamKnowsItsNineSuffixesOnly)
{
    const std::pair<const char*, juce::Component*> known[] = {
        { "time", panel->timeKnob.get() },
        { "feedback", panel->feedbackKnob.get() },
        { "mix", panel->wetKnob.get() },
        { "output", panel->outputKnob.get() },
        { "tone", panel->toneKnob.get() },
        { "band_low", &panel->bandLowButton },
        { "band_mid", &panel->bandMidButton },
        { "band_top", &panel->bandHighButton },
        { "sync", &panel->syncButton },
    };
    for (const auto& [suffix, control] : known)
        EXPECT_EQ (panel->findControlForParam (suffix), control) << suffix;
    for (const auto* other : { "hold", "on", "", "TIME", "delay_time", "time " })
        EXPECT_EQ (panel->findControlForParam (other), nullptr) << other;
}

TEST_F (DelayPanelTest, TimerMirrorsTheSendsTheMeterAndTheTempo)
{
    float level = 0.5f;
    // The source refers to the local variable, so later assignments to level reach the panel; it
    // is taken out again below, before the variable ends.
    panel->levelSource = [&level] { return level; };
    echo->send1 = true;
    echo->send2 = true;
    panel->timerCallback();
    EXPECT_TRUE (panel->send1Button.getToggleState());
    EXPECT_TRUE (panel->send2Button.getToggleState());
    EXPECT_FALSE (echo->hold.load());   // the mirror fires no action
    // Advances the meter by a long step, so that its display has reached the level before it is
    // read.
    panel->levelMeter.advance (1000.0);
    // The single level from the source has to appear on both channels.
    EXPECT_NEAR (panel->levelMeter.getLevel (0), 0.5f, 1.0e-6f);
    EXPECT_NEAR (panel->levelMeter.getLevel (1), 0.5f, 1.0e-6f);
    echo->send2 = false;
    panel->timerCallback();
    EXPECT_FALSE (panel->send2Button.getToggleState());

    // A level that is not a number shows as silence; no source counts as 0.
    level = std::nanf ("");
    EXPECT_EQ (panel->currentLevel(), 0.0f);
    panel->levelSource = nullptr;
    EXPECT_EQ (panel->currentLevel(), 0.0f);

    EXPECT_EQ (panel->bpmLabel.getText(), "-- BPM");
    // One decimal, rounded: 93.75 becomes 93.8. A tempo of 0 counts as none and brings the dashes
    // back.
    tempo->bpm = 93.75;
    panel->timerCallback();
    EXPECT_EQ (panel->bpmLabel.getText(), "93.8 BPM");
    tempo->bpm = 0.0;
    panel->timerCallback();
    EXPECT_EQ (panel->bpmLabel.getText(), "-- BPM");
}

TEST_F (DelayPanelTest, AnUnchangedTempoLeavesTheLabelUntouched)
{
    TextChanges changes;
    // Kept in a named variable because a listener belongs to this Value object; added to a
    // temporary, it would be gone at the end of the statement.
    auto text = panel->bpmLabel.getTextValue();
    text.addListener (&changes);
    tempo->bpm = 120.0;
    panel->timerCallback();
    // The change is delivered through the message queue, so the count is right only after the
    // queue has run.
    settleMessages();
    EXPECT_EQ (changes.count, 1);
    EXPECT_EQ (panel->bpmLabel.getText(), "120.0 BPM");
    // Three more ticks at the same tempo: writing a different text in between, even for a moment,
    // could raise the count.
    for (int tick = 0; tick < 3; ++tick)
        panel->timerCallback();
    settleMessages();
    EXPECT_EQ (changes.count, 1);
    // Both objects are local; the listener is taken off before either of them goes.
    text.removeListener (&changes);
}

TEST_F (DelayPanelTest, TypedValuesNeverLeaveAKnobsRange)
{
    for (auto* knob : { panel->timeKnob.get(), panel->feedbackKnob.get(), panel->wetKnob.get(), panel->toneKnob.get(),
                        panel->outputKnob.get() })
        for (const auto* typed : { "nan", "inf", "-inf", "1e999", "-1e999", "letters", "", "99999", "-5" })
        {
            SCOPED_TRACE (knob->titleLabel.getText() + " <- " + typed);
            knob->valueLabel.showEditor();
            auto* editor = knob->valueLabel.getCurrentTextEditor();
            ASSERT_NE (editor, nullptr);
            editor->setText (typed, false);
            // False keeps the edit, so closing the editor commits the text as leaving the field
            // would.
            knob->valueLabel.hideEditor (false);
            const auto& slider = knob->getSlider();
            // Two comparisons that must both be true: a NaN fails each of them, so it cannot slip
            // through as a value that is merely not too large.
            EXPECT_TRUE (slider.getValue() >= slider.getMinimum() && slider.getValue() <= slider.getMaximum());
        }
    // The echo is checked as well as the knobs, since a bad value could reach it even if the
    // slider had limited its own. TIME never goes below 1 ms, not even for "-5".
    EXPECT_TRUE (echo->delayMs.load() >= 1.0f && echo->delayMs.load() <= 1000.0f);
    EXPECT_TRUE (echo->feedback.load() >= 0.0f && echo->feedback.load() <= 1.15f);
    for (const auto v : { echo->mix.load(), echo->damp.load(), echo->output.load() })
        EXPECT_TRUE (v >= 0.0f && v <= 1.0f) << v;
}
