#include "ui/main/MainFaceRig.h"

#include "ui/windows/PeerMouse.h"
#include "support/ScreenCapture.h"
#include "support/MainUnderTest.h"
#include "support/Services.h"

namespace
{
using StartUp = test::MainFaceTest;

// The core's clock, told by the test what time it is.
struct CountingClock
{
    double ms = 0.0;
    int reads = 0;

    std::function<double()> source()
    {
        return [this] { return ++reads, ms; };
    }

    // Sets the time and lets whatever reads the clock see it once. Other
    // readers share the clock, so a step due by then may still be to run:
    // a check that a step has run waits for what the step does.
    void advanceTo (double newMs)
    {
        ms = newMs;
        const auto before = reads;
        test::runMessageLoopUntil ([&] { return reads > before; }, 3000);
    }
};

// A press and its release on a button's centre, through the window's peer;
// whether the button was lit between the two.
bool pressLights (juce::Button& button)
{
    const auto centre = button.getLocalBounds().getCentre().toFloat();
    test::peerMove (button, centre);
    test::peerPress (button, centre);
    const auto litOnPress = button.getToggleState();
    test::peerRelease (button, centre);
    return litOnPress;
}

bool takesClicks (juce::Component& c)
{
    bool self = false, children = false;
    c.getInterceptsMouseClicks (self, children);
    return children;
}
}   // namespace

TEST_F (StartUp, ClicksCountAfterTwoAndAHalfSecondsAndActOnThePressFocusComesAtAThird)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    CountingClock clock;
    test::MainUnderTest main { StationTable(), clock.source() };
    ASSERT_TRUE (showOnDisplay (main));

    clock.advanceTo (250.0);
    EXPECT_FALSE (main.hasKeyboardFocus (false));
    clock.advanceTo (400.0);
    EXPECT_TRUE (test::runMessageLoopUntil ([&] { return main.hasKeyboardFocus (false); }, 3000));

    clock.advanceTo (1000.0);
    EXPECT_FALSE (pressLights (main.header.twoDecksButton));
    EXPECT_FALSE (main.header.twoDecksButton.getToggleState());
    EXPECT_TRUE (main.header.oneDeckButton.getToggleState());

    clock.advanceTo (2700.0);
    EXPECT_TRUE (test::runMessageLoopUntil ([&] { return takesClicks (main); }, 3000));
    EXPECT_TRUE (pressLights (main.header.twoDecksButton));
    EXPECT_TRUE (main.header.twoDecksButton.getToggleState());
    EXPECT_FALSE (main.header.oneDeckButton.getToggleState());
    main.removeFromDesktop();
}

TEST_F (StartUp, NothingScheduledRunsOnceTheComponentIsGone)
{
    auto main = std::make_unique<test::MainUnderTest>();
    test::runMessageLoopFor (100);
    main.reset();
    // Past every start-up step (the last at 2.5 s): under the address sanitizer a
    // step reaching the deleted component would stop the run here.
    test::runMessageLoopFor (4000);
    SUCCEED();
}

TEST (TimedSteps, StepsRunOnceInTheOrderOfTheirTimes)
{
    double now = 0.0;
    std::vector<int> ran;
    TimedSteps steps ([&] { return now; });
    steps.add (300.0, [&] { ran.push_back (300); });
    steps.add (100.0, [&] {
        ran.push_back (100);
        steps.add (150.0, [&] { ran.push_back (150); });   // added by a step: runs at its own time
    });
    steps.add (100.0, [&] { ran.push_back (101); });
    now = 1000.0;   // the start
    steps.start();

    now = 1120.0;
    test::runMessageLoopUntil ([&] { return ran.size() >= 2; }, 3000);
    EXPECT_EQ (ran, (std::vector<int> { 100, 101 }));
    now = 5000.0;
    test::runMessageLoopUntil ([&] { return ! steps.hasPendingSteps(); }, 3000);
    EXPECT_EQ (ran, (std::vector<int> { 100, 101, 150, 300 }));

    steps.add (0.0, [&] { ran.push_back (0); });
    steps.stop();
    test::runMessageLoopFor (60);
    EXPECT_EQ (ran.size(), 4u);
}
