// The crossover panel in the main column and the master gain and limiter panel
// behind MASTER, as the main component wires them to the engine.
#include "ui/main/MainFaceRig.h"

#include "ui/windows/PeerMouse.h"
#include "engine/TapeDelayTestSupport.h"
#include "support/ScreenCapture.h"
#include "support/MainUnderTest.h"
#include "support/Services.h"

#include <limits>

namespace
{
using MainCrossover = test::MainFaceTest;
using MainMaster = test::MainFaceTest;

// Types `text` into split `split`'s field as the frequencies dialog does.
void typeSplit (CrossoverPanel& panel, int split, const juce::String& text)
{
    panel.splitLabels[(size_t) split].setText (text, juce::dontSendNotification);
    panel.splitTextChanged (split);
}

// How loud a 1 kHz tone comes back from the main echo, relative to the same
// tone sent past the band filters, with LOW its only send band. Runs the echo
// as it stands, without preparing it again: only what the split change itself
// redesigned can make a difference.
float lowBandEchoOf1kHz (TapeDelay& delay)
{
    const auto tone = test::sine (1000.0, 0.25f, 30000);
    const auto echoDb = [&] (bool filtered) {
        return test::toneDb (test::renderWet (delay, tone, filtered), 1000.0, test::defaultRate, 0, 20000, 8000);
    };
    const auto unfiltered = echoDb (false);
    return echoDb (true) - unfiltered;
}
}   // namespace

TEST_F (MainCrossover, SplitsTypedInTheDialogMoveTheEchoBandsOnlyForTheirOwnCorners)
{
    test::MainUnderTest main;
    main.stopTimer();
    auto& delay = main.engine.delay;
    auto& panel = *main.crossoverPanel;
    EXPECT_EQ (delay.bandCornerLow.load(), 200.0f);
    EXPECT_EQ (delay.bandCornerHigh.load(), 4500.0f);

    delay.bandLow = true;
    delay.bandMid = false;
    delay.bandTop = false;
    delay.updateBandRouting();
    test::prepareSteadyDelay (delay, 375.0f, 0.0f);
    EXPECT_LE (lowBandEchoOf1kHz (delay), -20.0f) << "1 kHz is above LOW while BASS / MID splits at 200 Hz";

    struct Case
    {
        int split;
        const char* typed;
        float low, high;
    };
    const Case cases[] = {
        { 1, "3000", 3000.0f, 4500.0f },
        { 0, "50", 3000.0f, 4500.0f },   // SUB / BASS has no echo band
        { 2, "30000", 3000.0f, 20000.0f },
        { 2, "abc", 3000.0f, 20000.0f },   // not a number: nothing reaches the echo
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        typeSplit (panel, c.split, c.typed);
        EXPECT_EQ (delay.bandCornerLow.load(), c.low);
        EXPECT_EQ (delay.bandCornerHigh.load(), c.high);
    }
    EXPECT_EQ (main.engine.crossover.splitFrequencies[0], 50.0f);
    EXPECT_GE (lowBandEchoOf1kHz (delay), -1.5f) << "LOW now reaches up to 3 kHz";
}

// The expand box pressed through the window switches the section between its
// collapsed strip and its open face, and the screenshots show it in place at
// the bottom of the column.
TEST_F (MainCrossover, ExpandBoxOpensAndClosesTheSectionInTheWindow)
{
    TWH_REQUIRE_DISPLAY();
    inDarkAndCreamThemes ([] (int theme) {
        double startUpMs = 0.0;
        test::MainUnderTest main (StationTable(), [&] { return startUpMs; });
        auto& panel = *main.crossoverPanel;
        ASSERT_TRUE (showOnDisplay (main));
        startUpMs = 3000.0;   // clicks are accepted once the start-up is over
        ASSERT_TRUE (test::runMessageLoopUntil ([&] {
            bool self = false, children = false;
            main.getInterceptsMouseClicks (self, children);
            return self && children;
        },
                                                5000));

        main.engine.crossover.bandKill[1] = true;
        main.engine.crossover.bandSolo[3] = true;
        main.engine.crossover.bandGainDb[2] = -6.0f;
        panel.refreshFromEngine();

        const auto bottom = panel.getBottom();
        const auto pressExpandBox = [&] {
            const auto box = CrossoverPanel::expandBox (panel.getWidth(), panel.getHeight(), panel.expanded);
            test::peerClick (panel, box.getCentre().toFloat());
        };
        for (const auto expanded : { true, false })
        {
            SCOPED_TRACE (expanded ? "opened" : "closed");
            pressExpandBox();
            EXPECT_EQ (main.column.sections.crossover, expanded);
            EXPECT_EQ (panel.getHeight(), expanded ? 140 : 40);
            EXPECT_EQ (panel.getBottom(), bottom);
            if (! expanded)
                continue;
            panel.timerCallback();
            movePointerAway();
            const auto area = panel.getBoundsInParent();
            const auto reference = "ui/main/references/crossover-open-theme" + juce::String (theme) + ".png";
            const auto sectionOf = [&] (const juce::Image& shot) {
                return shot.isValid() ? shot.getClippedImage (area).createCopy() : juce::Image();
            };
            const auto shot = test::captureUntil (main, { 40, 40 }, [&] (const juce::Image& image) {
                return (bool) test::matchesReference (sectionOf (image), reference);
            });
            EXPECT_TRUE (test::matchesReference (sectionOf (shot), reference));

            // As every button of the window, KILL acts when pressed, not on release.
            auto& kill = panel.bands[0].killButton;
            const auto centre = kill.getLocalBounds().getCentre().toFloat();
            test::peerMove (kill, centre);
            test::peerPress (kill, centre);
            EXPECT_TRUE (main.engine.crossover.bandKill[0].load());
            test::peerRelease (kill, centre);
        }
        main.removeFromDesktop();
    });
}

TEST_F (MainMaster, FirstToggleBuildsThePanelForTheTargetsAndEveryToggleShowsTheGainInEffect)
{
    test::MainUnderTest main;
    main.stopTimer();
    EXPECT_EQ (main.drawers.masterLimiterPanel, nullptr);
    EXPECT_EQ (main.drawers.limiterTargetPanel, nullptr);
    EXPECT_EQ (main.drawers.masterTargetPanel, nullptr);

    main.toggleMasterDrawer();
    ASSERT_NE (main.drawers.masterLimiterPanel, nullptr);
    auto* const panel = main.drawers.masterLimiterPanel.get();
    EXPECT_EQ (main.drawers.limiterTargetPanel, panel);
    EXPECT_EQ (main.drawers.masterTargetPanel, panel);

    struct Case
    {
        float engineGain;
        double shown;
        const char* text;
    };
    const Case cases[] = {
        { 0.5f, 0.5, "-6.0 dB" },   // a controller moved it while the drawer was closed
        { 0.0f, 0.0, "-inf dB" },
        { std::numeric_limits<float>::quiet_NaN(), 1.0, "0.0 dB" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        main.engine.masterGain = c.engineGain;
        main.toggleMasterDrawer();
        EXPECT_EQ (main.drawers.masterLimiterPanel.get(), panel) << "built once, kept";
        EXPECT_NEAR (panel->masterKnob.getValue(), c.shown, 1.0e-6);
        EXPECT_EQ (panel->masterKnob.getTextFromValue (panel->masterKnob.getValue()), c.text);
    }
    // Showing the gain is not a move of the knob: the engine keeps what it had.
    EXPECT_TRUE (std::isnan (main.engine.masterGain.load()));
}
