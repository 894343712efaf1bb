#include "ui/main/MainFaceRig.h"

#include "support/ScreenCapture.h"
#include "support/MainUnderTest.h"
#include "support/Services.h"

#include <algorithm>
#include <limits>

namespace
{
using MainTimer = test::MainFaceTest;

using test::PaintCounter;

// A control no mapping names: it glows while either learn mode waits.
struct PaintCounterButton final : juce::Button
{
    PaintCounterButton() : juce::Button ("probe") {}
    int paints = 0;
    void paintButton (juce::Graphics&, bool, bool) override { ++paints; }
};
}   // namespace

TEST_F (MainTimer, LimiterIsActiveAboveHalfAPercentAndHotAboveSevenPercent)
{
    test::MainUnderTest main;
    main.stopTimer();
    struct Case
    {
        float reduction;
        bool active, hot;
    };
    const Case cases[] = {
        { 0.0f, false, false },
        { 0.005f, false, false },
        { 0.0051f, true, false },
        { 0.07f, true, false },
        { 0.0701f, true, true },
        { 1.0f, true, true },
        { std::numeric_limits<float>::quiet_NaN(), false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.reduction);
        main.engine.limiter.gainReduction = c.reduction;
        main.timerCallback();
        EXPECT_EQ (main.limiterLight.active, c.active);
        EXPECT_EQ (main.limiterLight.hot, c.hot);
    }
}

// A probe child stands for a control; a clear child over it counts the paints
// of its area (a glowing control's glow is mixed into a kept picture of it and
// of what lies beneath it, so neither the control nor anything beneath it is
// drawn again); a third child, repainted after each
// tick, marks the paint pass that carries everything the tick asked for. A
// tick repaints what a learn animates (the waiting controls' glow, the flash,
// the toast) and nothing else: an armed click's badges stand still.
TEST_F (MainTimer, TicksRepaintOnlyWhatALearnAnimates)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    test::MainUnderTest main;
    PaintCounterButton probe;
    PaintCounter over;
    PaintCounter marker;
    const juce::Rectangle<int> probeHome (300, 300, 10, 10);
    probe.setBounds (probeHome);
    marker.setBounds (1000, 300, 10, 10);
    main.addAndMakeVisible (probe);
    main.addAndMakeVisible (over);
    main.addAndMakeVisible (marker);
    ASSERT_TRUE (showOnDisplay (main));
    main.stopTimer();

    // Paints the probe's area got from one tick.
    const auto tick = [&] {
        over.setBounds (probe.getBounds());
        const auto overBefore = over.paints, markerBefore = marker.paints;
        main.timerCallback();
        marker.repaint();
        EXPECT_TRUE (test::runMessageLoopUntil ([&] { return marker.paints > markerBefore; }, 5000));
        return over.paints - overBefore;
    };
    // The window's first exposures can come late on a busy machine and repaint
    // everything; wait until idle ticks leave the probe alone.
    for (int quiet = 0, round = 0; quiet < 2 && round < 50; ++round)
        quiet = tick() == 0 ? quiet + 1 : 0;

    const auto now = juce::Time::getMillisecondCounter();
    struct Case
    {
        const char* name;
        std::function<void()> set;
        bool repaints;
    };
    const Case cases[] = {
        { "idle", [] {}, false },
        { "MIDI learn mode", [] { midiLearnModeOn = true; }, true },
        { "key assign mode", [] { keyAssignModeOn = true; }, true },
        { "MIDI learn click armed", [&] { main.core.learn.midiClickArmed = true; }, false },
        { "key assign click armed", [&] { main.core.learn.keyClickArmed = true; }, false },
        { "toast showing", [&] {
             main.learnOverlay.toastText = "DECK 1 VOL";
             main.learnOverlay.toastUntil = now + 600000;
             probe.setBounds (main.learnOverlay.toastArea().withSizeKeepingCentre (10, 10));
         },
          true },
        { "flash showing", [&] { main.learnOverlay.learnFlashControl = &probe; main.learnOverlay.learnFlashUntil = now + 600000; }, true },
        { "toast over", [&] {
             main.learnOverlay.toastText = "DECK 1 VOL";
             main.learnOverlay.toastUntil = now - 1;
             main.learnOverlay.learnFlashControl = &probe;
             main.learnOverlay.learnFlashUntil = now - 1;
             probe.setBounds (main.learnOverlay.toastArea().withSizeKeepingCentre (10, 10));
         },
          false },
        { "REC and RADIO dots pulsing", [&] {
             main.header.recButton.setToggleState (true, juce::dontSendNotification);
             main.header.radioButton.setToggleState (true, juce::dontSendNotification);
         },
          false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        restore();
        main.core.learn.midiClickArmed = main.core.learn.keyClickArmed = false;
        main.learnOverlay.toastUntil = main.learnOverlay.learnFlashUntil = 0;
        main.learnOverlay.toastText.clear();
        main.learnOverlay.learnFlashControl = nullptr;
        probe.setBounds (probeHome);
        c.set();
        tick();   // settles whatever the change itself repainted
        // A late exposure or a background result (a pad read, a device list)
        // can repaint the probe at any moment on a busy machine, so a quiet
        // case asks for one untouched tick in five, not for every one: a timer
        // that repaints the whole window on every tick never gives one.
        int fewest = std::numeric_limits<int>::max();
        for (int i = 0; i < (c.repaints ? 2 : 5); ++i)
        {
            const auto paints = tick();
            fewest = std::min (fewest, paints);
            if (c.repaints)
            {
                EXPECT_GE (paints, 1);
            }
        }
        if (! c.repaints)
        {
            EXPECT_EQ (fewest, 0);
        }
    }
    main.removeFromDesktop();
}

TEST_F (MainTimer, DestructionLeavesNoLookOrLearnStatePointingAtTheGoneComponent)
{
    {
        test::MainUnderTest main;
        EXPECT_NE (dynamic_cast<RudovEzezareLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
        // As the MIDI mapper's predicates do: they ask the main component.
        learnHasMidiMapping = [&main] (juce::Component& c) { return main.isParentOf (&c); };
        learnHasKeyMapping = [&main] (juce::Component& c) { return main.isParentOf (&c); };
        midiLearnModeOn = keyAssignModeOn = true;
        learnTargetControl = &main.header.micButton;
    }
    EXPECT_EQ (dynamic_cast<RudovEzezareLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
    EXPECT_FALSE (learnHasMidiMapping);
    EXPECT_FALSE (learnHasKeyMapping);
    EXPECT_FALSE (midiLearnModeOn);
    EXPECT_FALSE (keyAssignModeOn);
    EXPECT_EQ (learnTargetControl.getComponent(), nullptr);

    // A later paint of any control asks the learn state without reaching the gone component.
    juce::TextButton other ("OTHER");
    midiLearnModeOn = true;
    EXPECT_TRUE (isLearnHighlightTarget (other, false));
}
