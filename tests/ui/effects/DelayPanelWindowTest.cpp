// The delay panel in a real window on the test display: its fold box and TAPE
// CHARACTER through the window's peer, the call-out's knobs on the echo, the
// call-out outliving neither the panel nor its echo, and both faces and the
// call-out against stored references.

#include "ui/effects/DelayPanelRig.h"

#include "engine/TapeDelayTestSupport.h"

#include "ui/windows/DesktopHost.h"
#include "ui/windows/PeerMouse.h"
#include "ui/effects/PanelGestures.h"
#include "ui/effects/PanelShots.h"

#include "support/MessageLoop.h"
#include "support/ScreenCapture.h"
#include "support/Services.h"

namespace
{
// The knobs of an open call-out's content, by title.
std::map<juce::String, KnobComponent*> knobsOf (juce::Component& content)
{
    // Keyed by title, so two knobs with the same title would leave one entry. Looking up an absent
    // title with [] inserts a null pointer, which is why the titles must match exactly.
    std::map<juce::String, KnobComponent*> knobs;
    for (auto* child : content.getChildren())
        if (auto* knob = dynamic_cast<KnobComponent*> (child))
            knobs[knob->titleLabel.getText()] = knob;
    return knobs;
}

// A double-click on a knob as the slider receives it.
void doubleClick (juce::Slider& slider)
{
    const auto now = juce::Time::getCurrentTime();
    // The last two arguments say two clicks and no drag. The event names the slider as both its
    // target and its origin, and it goes straight to the handler, so neither a window nor real
    // mouse timing is involved.
    const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), {}, {},
                              juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                              juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                              juce::MouseInputSource::defaultTiltY, &slider, &slider, now, {}, now, 2, false);
    slider.mouseDoubleClick (e);
}

// Adds a desktop window around the rig's panel, so that clicks can travel through a real peer.
// Tests either call showExpanded or build the host themselves; openTapeCharacter needs the panel
// to be in a window first.
class DelayPanelWindow : public DelayPanelTest
{
protected:
    void TearDown() override
    {
        // The panel leaves its window before the window is destroyed, and the base teardown then
        // finds a null panel and skips its listener step.
        panel.reset();
        host.reset();
        DelayPanelTest::TearDown();
    }

    void showExpanded()
    {
        // Set before the bounds, because the layout pass they trigger depends on it.
        panel->expanded = true;
        host = std::make_unique<test::DesktopHost> (700, 170);
        host->addAndMakeVisible (*panel);
        panel->setBounds (0, 0, 700, 170);
    }

    // TAPE CHARACTER pressed through the peer; the content once the box shows.
    juce::Component* openTapeCharacter()
    {
        auto& button = panel->tapeCharacterButton;
        test::peerClick (button, button.getLocalBounds().getCentre().toFloat());
        // The box appears asynchronously, so the message loop runs until it shows or 10 seconds
        // pass. On a timeout the caller gets nullptr and has to check it before going on.
        const auto shown = test::runMessageLoopUntil (
            [this] { return panel->tapeCharacter.callout != nullptr && panel->tapeCharacter.callout->isShowing(); }, 10000);
        // A CallOutBox adds its content as a child when it is built, so child 0 is the knob panel.
        return shown ? panel->tapeCharacter.callout->getChildComponent (0) : nullptr;
    }

    std::unique_ptr<test::DesktopHost> host;
};
}   // namespace

TEST_F (DelayPanelWindow, FoldBoxAnswersOnlyInsideItsBox)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    recordCallbacks();
    host = std::make_unique<test::DesktopHost> (700, 170);
    host->addAndMakeVisible (*panel);
    struct Case
    {
        bool expanded;
        int height, x, y;   // x from the right edge
        bool toggles;
    };
    // The cases stand on both sides of each edge. The box runs from W - 30 up to but not including
    // W - 6, so it is 24 wide, and it is 26 high: from y = 6 to 31 when expanded, and from 7 to 32
    // when folded, which centres it in 40 px since (40 - 26) / 2 = 7.
    const Case cases[] = {
        { true, 170, 31, 10, false },
        { true, 170, 30, 10, true },
        { true, 170, 7, 10, true },
        { true, 170, 6, 10, false },
        { true, 170, 20, 5, false },
        { true, 170, 20, 6, true },
        { true, 170, 20, 31, true },
        { true, 170, 20, 32, false },
        { false, 40, 31, 20, false },
        { false, 40, 30, 20, true },
        { false, 40, 7, 20, true },
        { false, 40, 6, 20, false },
        { false, 40, 20, 6, false },
        { false, 40, 20, 7, true },
        { false, 40, 20, 32, true },
        { false, 40, 20, 33, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.expanded ? "expanded" : "folded") + " at W - " + juce::String (c.x) + ", "
                      + juce::String (c.y));
        panel->expanded = c.expanded;
        panel->setBounds (0, 0, 700, c.height);
        // Neighbouring cases can share a size, and after a toggle the flag may differ from the
        // face last laid out, so the pass is run by hand.
        panel->resized();
        // Cleared after the layout, so that only the click below is counted.
        calls.clear();
        test::peerClick (*panel, { (float) (panel->getWidth() - c.x), (float) c.y });
        EXPECT_EQ (calls.size(), c.toggles ? 1u : 0u);
        // The two flags differ exactly when the panel should end up expanded: a folded panel that
        // toggles, or an expanded one that does not.
        EXPECT_EQ (panel->expanded, c.expanded != c.toggles);
        // The face follows at once.
        EXPECT_EQ (panel->timeKnob->getWidth() > 0, panel->expanded);
    }
}

TEST_F (DelayPanelWindow, TapeCharacterOpensBesideTheButtonWithTheEchoValues)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    showExpanded();
    auto* content = openTapeCharacter();
    ASSERT_NE (content, nullptr);
    EXPECT_EQ (content->getBounds().withZeroOrigin(), juce::Rectangle<int> (0, 0, 600, 220));
    EXPECT_TRUE (panel->tapeCharacter.callout->isOnDesktop());
    // Measured from the box's nearest point to the button's centre, so the box may open on any
    // side. A centre covered by the box counts as distance 0.
    const auto box = panel->tapeCharacter.callout->getScreenBounds();
    const auto button = panel->tapeCharacterButton.getScreenBounds();
    EXPECT_LT (box.getConstrainedPoint (button.getCentre()).getDistanceFrom (button.getCentre()), 40);

    auto knobs = knobsOf (*content);
    const std::pair<const char*, const char*> readouts[] = {
        { "WOW RATE", "0.50" },
        { "WOW DEPTH", "0.40" },
        { "FLUTTER RATE", "6.00" },
        { "FLUTTER DEPTH", "0.08" },
        { "DRIVE", "1.50" },
        { "HEAD LP", "4.5k" },
        { "S+H RATE", "2.00" },
        { "S+H DEPTH", "100" },
    };
    // This has to stop the test on a mismatch: the loop below dereferences each entry, and a
    // missing title would give a null pointer.
    ASSERT_EQ (knobs.size(), 8u);
    for (const auto& [title, text] : readouts)
        EXPECT_EQ (knobs[title]->valueLabel.getText(), text) << title;
    // HEAD LP's middle is 5 kHz.
    EXPECT_NEAR (knobs["HEAD LP"]->getSlider().valueToProportionOfLength (5000.0), 0.5, 1.0e-6);
}

TEST_F (DelayPanelWindow, TapeCharacterKnobsWriteTheEchoWithinTheirRanges)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    showExpanded();
    auto* content = openTapeCharacter();
    ASSERT_NE (content, nullptr);
    auto knobs = knobsOf (*content);

    struct Case
    {
        const char* title;
        // A pointer to member lets one loop check eight different fields of the echo.
        std::atomic<float> TapeDelay::*field;
        double turnedTo;
        float written;
    };
    // Each value differs from the one the knob opens with, so a knob that writes nothing, or
    // writes another field, is caught.
    const Case cases[] = {
        { "WOW RATE", &TapeDelay::wowRate, 2.5, 2.5f },
        { "WOW DEPTH", &TapeDelay::wowDepth, 1.0, 1.0f },
        { "FLUTTER RATE", &TapeDelay::flutterRate, 12.0, 12.0f },
        { "FLUTTER DEPTH", &TapeDelay::flutterDepth, 0.3, 0.3f },
        { "DRIVE", &TapeDelay::saturation, 3.0, 3.0f },
        { "HEAD LP", &TapeDelay::tapeLPFreq, 12000.0, 12000.0f },
        { "S+H RATE", &TapeDelay::sandHRate, 0.1, 0.1f },
        { "S+H DEPTH", &TapeDelay::sandHDepth, 450.0, 450.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        auto& knob = *knobs[c.title];
        // Read before the knob is moved, as this is the value the double-click has to bring back.
        const auto opened = knob.getSlider().getValue();
        // The synchronous notification runs the knob's callback before setValue returns, so the
        // echo can be read on the next line.
        knob.getSlider().setValue (c.turnedTo, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (((*echo).*(c.field)).load(), c.written);

        // Typed values of any kind stay inside the knob's range, and so does the echo.
        for (const auto* typed : { "-1e999", "1e999", "nan", "abc", "-3", "99999" })
        {
            // The entries cover overflow in both directions, text that is no number, and numbers
            // out of range. Whether one is refused or clamped is left open; only the resulting
            // range is checked.
            test::typeInto (knob.valueLabel, typed);
            const auto& s = knob.getSlider();
            EXPECT_TRUE (s.getValue() >= s.getMinimum() && s.getValue() <= s.getMaximum()) << typed;
            const auto v = ((*echo).*(c.field)).load();
            // The limits are cast to float because the echo stores floats. A limit such as 0.1 is
            // not the same number in both types, and the uncast comparison could fail exactly at
            // the edge.
            EXPECT_TRUE (v >= (float) s.getMinimum() && v <= (float) s.getMaximum()) << typed << " " << v;
        }

        // A double-click returns to the value it had when the call-out opened.
        doubleClick (knob.getSlider());
        EXPECT_DOUBLE_EQ (knob.getSlider().getValue(), opened);
        // The echo holds the value as a float and the slider as a double, hence a tolerance here
        // and none for the slider.
        EXPECT_NEAR (((*echo).*(c.field)).load(), (float) opened, 1.0e-4f);
    }
    EXPECT_FLOAT_EQ (knobs["S+H RATE"]->getSlider().getMinimum(), 0.1f);
    EXPECT_FLOAT_EQ (knobs["HEAD LP"]->getSlider().getMinimum(), 1000.0f);
}

TEST_F (DelayPanelWindow, HeadLowPassRebuildsTheTapeFilters)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    showExpanded();
    auto* content = openTapeCharacter();
    ASSERT_NE (content, nullptr);
    // The map is a temporary, but the slider belongs to a knob in the open call-out, so the
    // reference stays good while the call-out is open.
    auto& headLp = knobsOf (*content)["HEAD LP"]->getSlider();
    // Wow and flutter are turned off so that pitch movement does not spread the 6 kHz tone and
    // blur the level measured at that one frequency.
    echo->wowDepth = 0.0f;
    echo->flutterDepth = 0.0f;
    click (panel->send1Button);

    headLp.setValue (20000.0, juce::sendNotificationSync);
    const auto open = echoToneDb (6000.0);
    // Runs before the knob is turned to 1 kHz, not after it, so this call cannot be what brings
    // the new cutoff into the filters. The knob has to do that itself.
    echo->prepare (test::defaultRate);
    headLp.setValue (1000.0, juce::sendNotificationSync);
    const auto closed = echoToneDb (6000.0);
    // Even a first-order low-pass at 1 kHz takes about 15.7 dB off a 6 kHz tone, and one at 20 kHz
    // only about 0.4 dB, so 12 dB leaves some room.
    EXPECT_LT (closed, open - 12.0f) << open << " " << closed;
}

// Closing the window while the call-out is open destroys the panel and then
// the echo; the call-out goes later, on the framework's own message. None of
// its knobs may be left to write the echo that is gone.
TEST_F (DelayPanelWindow, ThePanelTakesItsCallOutsKnobsWithIt)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    showExpanded();
    auto* content = openTapeCharacter();
    ASSERT_NE (content, nullptr);
    // A SafePointer turns null when its component is deleted, so the knobs and the box can be
    // asked about after the panel has gone.
    std::vector<juce::Component::SafePointer<KnobComponent>> knobs;
    for (auto& [title, knob] : knobsOf (*content))
        knobs.emplace_back (knob);
    juce::Component::SafePointer<juce::CallOutBox> box (panel->tapeCharacter.callout);

    panel.reset();
    echo.reset();
    // The box may still exist at this point, but it must no longer be on show.
    EXPECT_FALSE (box != nullptr && box->isVisible());
    for (auto& knob : knobs)
    {
        EXPECT_EQ (knob, nullptr);
        // The expectation above does not end the test, so a knob that survived is turned as a user
        // might turn it, with the echo already destroyed.
        if (knob != nullptr)
            knob->getSlider().setValue (knob->getSlider().getMaximum(), juce::sendNotificationSync);
    }
    EXPECT_TRUE (test::runMessageLoopUntil ([&] { return box == nullptr; }, 10000));
}

TEST_F (DelayPanelWindow, FacesAndCallOutMatchTheReferences)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    for (const auto theme : { 0, 5 })
    {
        SCOPED_TRACE (theme);
        applyTheme (theme);
        panel = std::make_unique<DelayPanel> (*echo, *tempo);   // colours are taken when built
        // SetUp stopped the timer of the first panel only; each new panel needs it done again, or
        // a tick could change the picture between shots.
        panel->stopTimer();
        tempo->bpm = 120.0;
        // One tick by hand brings the new tempo into the panel before the pictures are taken.
        panel->timerCallback();
        click (panel->bandLowButton);
        panel->feedbackKnob->getSlider().setValue (0.62, juce::sendNotificationSync);
        const auto suffix = "-theme" + juce::String (theme) + ".png";

        panel->expanded = true;
        panel->setSize (700, 170);
        EXPECT_TRUE (test::looksAsStored (*panel, "delay-expanded" + suffix));
        panel->expanded = false;
        panel->setSize (700, 40);
        EXPECT_TRUE (test::looksAsStored (*panel, "delay-folded" + suffix));
        // The lever at SYNC, TIME on its division.
        panel->expanded = true;
        panel->setSize (700, 170);
        panel->setSyncMode (true);
        EXPECT_TRUE (test::looksAsStored (*panel, "delay-expanded-sync" + suffix));
        panel->setSyncMode (false);
        if (theme == 0)
        {
            // Declared before the content and the box, so it is destroyed after both, and the
            // knobs never outlast the controls they write to. The box is drawn without a window,
            // from content built here and not by the panel's button.
            DelayControls controls (*echo, *tempo);
            auto content = TapeCharacterCallout::makeContent (controls);
            juce::CallOutBox box (*content, { 1600, 40, 120, 20 }, nullptr);
            EXPECT_TRUE (test::looksAsStored (box, "delay-tape-character" + suffix, box.getPosition()));
        }
        // The echo is shared by both rounds, so LOW is switched back for the next theme to start
        // from the same band setting.
        click (panel->bandLowButton);
    }
}

// Left and right presses on the lever through the window: each flips SYNC once,
// and the whole panel follows (TIME, the SYNC button, the echo at the tempo).
TEST_F (DelayPanelWindow, LeverPressesThroughTheWindowFlipSync)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    showExpanded();
    tempo->bpm = 120.0;
    panel->controls.setDivision (11);
    int reports = 0;
    // A copy of the panel's own handler. The counting wrapper calls it on, because replacing it
    // outright would cut the lever off from the rest of the panel.
    const auto wired = panel->timeModeSwitch.onToggle;
    panel->timeModeSwitch.onToggle = [&] (bool sync) { ++reports; wired (sync); };
    auto& lever = panel->timeModeSwitch;
    const auto centre = lever.getLocalBounds().getCentre().toFloat();

    test::peerClick (lever, centre);
    EXPECT_EQ (reports, 1);
    EXPECT_TRUE (lever.isSync);
    EXPECT_TRUE (panel->syncOn && panel->syncButton.getToggleState());
    // At 120 BPM a beat lasts 60000 / 120 = 500 ms, so an eighth note is 250 ms.
    EXPECT_EQ (echo->delayMs.load(), 250.0f);
    EXPECT_EQ (panel->timeKnob->valueLabel.getText(), "1/8");

    test::peerRightPress (lever, centre);
    test::peerRightRelease (lever, centre);
    // The count is taken after press and release together, so a right click that acted on both
    // would show up as 3.
    EXPECT_EQ (reports, 2);
    EXPECT_FALSE (lever.isSync);
    EXPECT_FALSE (panel->syncOn);
    // Leaving SYNC keeps the synced time: the readout goes from 1/8 to its 250 ms, not back to the
    // 375 ms of a fresh echo.
    EXPECT_EQ (panel->timeKnob->valueLabel.getText(), "250 ms");
}
