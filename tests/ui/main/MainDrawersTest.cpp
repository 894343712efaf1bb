#include "ui/main/MainFaceRig.h"

#include "ui/windows/PeerMouse.h"
#include "support/ScreenCapture.h"
#include "support/Services.h"
#include "ui/look/KnobComponent.h"

namespace
{
class Drawers : public test::ReadyMainFaceTest
{
protected:
    static void click (juce::Button& button) { test::clickAsPerformer (button); }

    // A click on the main column, outside every drawer.
    void clickOutside() { test::peerClick (*main, { 200.0f, 300.0f }); }

    // The drawer was opened `ms` ago on the drawers' clock.
    void pretendOpenedAgo (SettingsDrawer& drawer, juce::uint32 ms)
    {
        drawer.openedAt = main->drawers.drawerClock() - ms;
    }

    // The click guards then see no time pass between the test's steps, however
    // long its thread waits for a core: a guard of 250 ms decides by the clock.
    void holdDrawerClockAt (juce::uint32 ms) { holdClockAt (ms); }

    // A performer's next click comes after the drawer has slid in, and long after
    // any click-outside dismissal the last click caused.
    void settle (SettingsDrawer& drawer)
    {
        ASSERT_TRUE (test::runMessageLoopUntil ([&drawer] { return drawer.slidePosition >= 1.0f; }));
        pretendOpenedAgo (drawer, 300);
        main->drawers.lastDrawerDismissTime = 0;
    }

    static bool slidOut (SettingsDrawer* drawer)
    {
        return test::runMessageLoopUntil ([drawer] { return ! drawer->isVisible(); });
    }

    std::string lit() const
    {
        std::string s;
        for (auto* b : { &main->header.micButton, &main->header.lineButton, &main->header.extInButton, &main->header.masterButton })
            s += b->getToggleState() ? '1' : '0';
        return s;   // MIC LINE EXT-IN MASTER
    }
};

std::vector<KnobComponent*> knobsIn (juce::Component& root)
{
    std::vector<KnobComponent*> knobs;
    for (auto* child : root.getChildren())
    {
        if (auto* knob = dynamic_cast<KnobComponent*> (child))
            knobs.push_back (knob);
        else
            for (auto* inner : knobsIn (*child))
                knobs.push_back (inner);
    }
    return knobs;
}

juce::CallOutBox* findCallOut()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* box = dynamic_cast<juce::CallOutBox*> (desktop.getComponent (i)))
            return box;
    return nullptr;
}

juce::CallOutBox* openCallOut()
{
    test::runMessageLoopUntil ([] { return findCallOut() != nullptr; });
    return findCallOut();
}
}   // namespace

TEST_F (Drawers, InputAndMasterDrawersFollowTheHeaderClicks)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    ASSERT_TRUE (showAndAcceptClicks());
    auto& m = *main;

    click (m.header.micButton);
    ASSERT_NE (m.drawers.inputDrawer, nullptr);
    EXPECT_TRUE (m.drawers.inputDrawer->targetOpen);
    EXPECT_EQ (m.drawers.inputDrawerType, 1);
    EXPECT_EQ (m.drawers.inputDrawer->contentHeight, m.drawers.extInputPanel->neededHeight());
    EXPECT_EQ (lit(), "1010");

    // MIC again closes it: MIC and EXT IN go off at once.
    settle (*m.drawers.inputDrawer);
    click (m.header.micButton);
    EXPECT_FALSE (m.drawers.inputDrawer->targetOpen);
    EXPECT_EQ (lit(), "0000");
    ASSERT_TRUE (slidOut (m.drawers.inputDrawer.get()));

    // Opened again, then closed by EXT IN: MIC stays lit until the slide ends.
    click (m.header.micButton);
    settle (*m.drawers.inputDrawer);
    click (m.header.extInButton);
    EXPECT_FALSE (m.drawers.inputDrawer->targetOpen);
    EXPECT_EQ (lit(), "1000");
    ASSERT_TRUE (slidOut (m.drawers.inputDrawer.get()));
    EXPECT_EQ (lit(), "0000");

    // LINE while the microphone view is open switches the view in place.
    click (m.header.micButton);
    settle (*m.drawers.inputDrawer);
    click (m.header.lineButton);
    EXPECT_TRUE (m.drawers.inputDrawer->targetOpen);
    EXPECT_EQ (m.drawers.inputDrawerType, 2);
    EXPECT_EQ (m.drawers.inputDrawer->contentHeight, m.drawers.extInputPanel->neededHeight());
    EXPECT_EQ (lit(), "0110");

    // MASTER while the input drawer is open: the master drawer opens and the
    // input drawer closes with the same click.
    settle (*m.drawers.inputDrawer);
    click (m.header.masterButton);
    ASSERT_NE (m.drawers.masterDrawer, nullptr);
    EXPECT_TRUE (m.drawers.masterDrawer->targetOpen);
    EXPECT_FALSE (m.drawers.inputDrawer->targetOpen);
    EXPECT_TRUE (m.header.masterButton.getToggleState());
    settle (*m.drawers.masterDrawer);
    EXPECT_EQ (m.drawers.masterDrawer->getWidth(), 502);
    EXPECT_EQ (m.drawers.masterDrawer->getHeight(), 600);
    EXPECT_EQ (m.drawers.masterDrawer->getRight(), m.getWidth());

    // MIC while the master drawer is open: the input drawer opens, the master closes.
    ASSERT_TRUE (slidOut (m.drawers.inputDrawer.get()));
    click (m.header.micButton);
    EXPECT_TRUE (m.drawers.inputDrawer->targetOpen);
    EXPECT_EQ (m.drawers.inputDrawerType, 1);
    EXPECT_FALSE (m.drawers.masterDrawer->targetOpen);
    ASSERT_TRUE (slidOut (m.drawers.masterDrawer.get()));
    EXPECT_EQ (lit(), "1010");

    // MASTER twice: open, then closing with MASTER off.
    settle (*m.drawers.inputDrawer);
    click (m.header.masterButton);
    settle (*m.drawers.masterDrawer);
    click (m.header.masterButton);
    EXPECT_FALSE (m.drawers.masterDrawer->targetOpen);
    EXPECT_FALSE (m.header.masterButton.getToggleState());
}

// A settings drawer slid out costs nothing: its panel's timer stops and no
// click-outside listener (which makes the desktop poll the pointer ten times a
// second) listens. Whatever changed meanwhile shows as the drawer opens, before
// any frame.
TEST_F (Drawers, AClosedDrawerRestsAndShowsWhatChangedAsItOpens)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    ASSERT_TRUE (showAndAcceptClicks());
    auto& m = *main;
    struct Case
    {
        const char* what;
        juce::TextButton HeaderBar::*button;
        SettingsDrawer* (*drawer) (DrawerHost&);
        bool (*ticks) (DrawerHost&);
        void (*change) (AudioEngine&);
        bool (*shown) (DrawerHost&, const AudioEngine&);
    };
    const Case cases[] = {
        { "mic", &HeaderBar::micButton, [] (DrawerHost& d) { return d.inputDrawer.get(); },
          [] (DrawerHost& d) { return d.extInputPanel->isTicking(); },
          [] (AudioEngine& e) { e.gateEnabled = ! e.gateEnabled.load(); },
          [] (DrawerHost& d, const AudioEngine& e) { return d.extInputPanel->gateButton.getToggleState() == e.gateEnabled.load(); } },
        { "master", &HeaderBar::masterButton, [] (DrawerHost& d) { return d.masterDrawer.get(); },
          [] (DrawerHost& d) { return d.masterLimiterPanel->isTicking(); },
          [] (AudioEngine& e) { e.outputLevelL = 0.8f; },
          [] (DrawerHost& d, const AudioEngine&) { return d.masterLimiterPanel->meterLevelL > 0.5f; } },
    };
    EXPECT_FALSE (m.drawers.drawerDismissListener.isListening()) << "no drawer opened yet";
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& button = m.header.*(c.button);
        click (button);
        auto* drawer = c.drawer (m.drawers);
        ASSERT_NE (drawer, nullptr);
        EXPECT_TRUE (c.ticks (m.drawers));
        EXPECT_TRUE (m.drawers.drawerDismissListener.isListening());
        settle (*drawer);
        click (button);
        ASSERT_TRUE (slidOut (drawer));
        EXPECT_FALSE (c.ticks (m.drawers)) << "slid out: its panel rests";
        EXPECT_FALSE (m.drawers.drawerDismissListener.isListening()) << "slid out: nothing listens for clicks outside";

        c.change (m.engine);
        click (button);
        EXPECT_TRUE (c.shown (m.drawers, m.engine)) << "the change shows as the drawer opens";
        EXPECT_TRUE (c.ticks (m.drawers));
        EXPECT_TRUE (m.drawers.drawerDismissListener.isListening());
        settle (*drawer);
        click (button);
        ASSERT_TRUE (slidOut (drawer));
        m.engine.outputLevelL = 0.0f;
    }
}

TEST_F (Drawers, AClickOutsideClosesADrawerButNotItsOwnOpeningClickNorWhileLearning)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    ASSERT_TRUE (showAndAcceptClicks());
    auto& m = *main;
    // Held from before the opening, just past the counter's wrap: the drawer
    // stamps its opening on the drawers' clock, so the guard compares like with like.
    holdDrawerClockAt (100);
    click (m.header.masterButton);
    ASSERT_TRUE (m.drawers.masterDrawer->targetOpen);
    EXPECT_EQ (m.drawers.masterDrawer->openedAt, 100u);
    // No time since the opening: a click outside still belongs to it.
    clickOutside();
    EXPECT_TRUE (m.drawers.masterDrawer->targetOpen);

    // Opened 100 ms ago: a click outside still belongs to the opening.
    pretendOpenedAgo (*m.drawers.masterDrawer, 100);
    clickOutside();
    EXPECT_TRUE (m.drawers.masterDrawer->targetOpen);

    // A click inside never closes it.
    pretendOpenedAgo (*m.drawers.masterDrawer, 300);
    ASSERT_TRUE (test::runMessageLoopUntil ([&m] { return m.drawers.masterDrawer->slidePosition >= 1.0f; }));
    test::peerClick (*m.drawers.masterDrawer, { 250.0f, 300.0f });
    EXPECT_TRUE (m.drawers.masterDrawer->targetOpen);

    // While a learn or key-assign click is armed nothing closes.
    for (auto* armed : { &m.core.learn.midiClickArmed, &m.core.learn.keyClickArmed })
    {
        *armed = true;
        clickOutside();
        EXPECT_TRUE (m.drawers.masterDrawer->targetOpen);
        *armed = false;
    }

    clickOutside();
    EXPECT_FALSE (m.drawers.masterDrawer->targetOpen);
    EXPECT_NE (m.drawers.lastDrawerDismissTime, 0u);

    // MIC right after the dismissal is swallowed once, and MIC, LINE and EXT IN
    // show the drawers as they are: nothing lit.
    click (m.header.micButton);
    EXPECT_TRUE (m.drawers.inputDrawer == nullptr || ! m.drawers.inputDrawer->targetOpen);
    EXPECT_EQ (lit().substr (0, 3), "000");
    EXPECT_EQ (m.drawers.lastDrawerDismissTime, 0u);

    // The next MIC acts. It opens a drawer, so on the real clock again.
    letClockRun();
    click (m.header.micButton);
    ASSERT_NE (m.drawers.inputDrawer, nullptr);
    EXPECT_TRUE (m.drawers.inputDrawer->targetOpen);
    EXPECT_EQ (lit().substr (0, 3), "101");
}

TEST_F (Drawers, ConsumingADismissalCountsAcrossTheMillisecondCountersWrap)
{
    struct Case
    {
        juce::uint32 agoMs;
        bool consumed;
    };
    for (const auto& c : { Case { 0, true }, Case { 249, true }, Case { 250, false }, Case { 5000, false } })
    {
        SCOPED_TRACE (c.agoMs);
        for (const juce::uint32 nowMs : { 100u, 3000000000u })   // just past the wrap, and far from it
        {
            SCOPED_TRACE (nowMs);
            holdDrawerClockAt (nowMs);
            main->drawers.lastDrawerDismissTime = nowMs - c.agoMs;
            EXPECT_EQ (main->drawers.consumeDrawerDismissClick(), c.consumed);
            EXPECT_EQ (main->drawers.lastDrawerDismissTime == 0, c.consumed);
        }
    }
    main->drawers.lastDrawerDismissTime = 0;
    EXPECT_FALSE (main->drawers.consumeDrawerDismissClick());
}

TEST_F (Drawers, AudioSettingsWindowIsMadeOnceAndItsCloseOnlyHidesIt)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    main->menus.setup.showAudioSettingsWindow();
    auto* window = main->menus.setup.audioSettingsWindow.get();
    ASSERT_NE (window, nullptr);
    EXPECT_TRUE (window->isVisible());
    EXPECT_TRUE (window->isAlwaysOnTop());

    window->closeButtonPressed();
    EXPECT_FALSE (window->isVisible());
    main->menus.setup.showAudioSettingsWindow();
    EXPECT_EQ (main->menus.setup.audioSettingsWindow.get(), window);
    EXPECT_TRUE (window->isVisible());
}

TEST_F (Drawers, DelayCallOutKnobsStartAtTheEngineAndWriteIt)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    ASSERT_TRUE (showAndAcceptClicks());
    auto& delay = main->engine.vinylDelay;
    delay.mix = 0.3f;

    main->showVinylDelayCallout();
    auto* box = openCallOut();
    ASSERT_NE (box, nullptr);
    auto knobs = knobsIn (*box);
    ASSERT_EQ (knobs.size(), 5u);
    const char* titles[] = { "RATE ms", "FEEDBACK", "WET", "TONE", "OUTPUT" };
    const float starts[] = { delay.delayMs.load(), delay.feedback.load(), 0.3f, delay.damp.load(), delay.output.load() };
    for (size_t i = 0; i < knobs.size(); ++i)
    {
        SCOPED_TRACE (titles[i]);
        EXPECT_EQ (knobs[i]->titleLabel.getText(), titles[i]);
        EXPECT_EQ (knobs[i]->getBounds(), juce::Rectangle<int> (12 + 96 * (int) i, 4, 88, 95));
        EXPECT_NEAR (knobs[i]->getSlider().getValue(), starts[i], 1.0e-4);
        EXPECT_TRUE (knobs[i]->getSlider().isDoubleClickReturnEnabled());
        EXPECT_NEAR (knobs[i]->getSlider().getDoubleClickReturnValue(), starts[i], 1.0e-4);
    }
    EXPECT_EQ (knobs[0]->getParentComponent()->getWidth(), 520);
    EXPECT_NEAR (knobs[0]->getSlider().proportionOfLengthToValue (0.5), 400.0, 1.0);

    knobs[0]->getSlider().setValue (400.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (delay.delayMs.load(), 400.0f);
    knobs[1]->getSlider().setValue (5.0, juce::sendNotificationSync);   // beyond its range
    EXPECT_FLOAT_EQ (delay.feedback.load(), 0.98f);
    knobs[2]->getSlider().setValue (0.8, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (delay.mix.load(), 0.8f);

    // Reopened, it starts where it was left.
    box->dismiss();
    ASSERT_TRUE (test::runMessageLoopUntil ([] { return findCallOut() == nullptr; }));
    main->showVinylDelayCallout();
    box = openCallOut();
    ASSERT_NE (box, nullptr);
    knobs = knobsIn (*box);
    EXPECT_NEAR (knobs[0]->getSlider().getValue(), 400.0, 1.0e-3);
    EXPECT_NEAR (knobs[2]->getSlider().getValue(), 0.8, 1.0e-4);

    // Closing the window with the call-out open takes the call-out along, and
    // its knobs with it at once: nothing can write the gone engine.
    main->removeFromDesktop();
    main.reset();
    EXPECT_TRUE (knobsIn (*box).empty());
    EXPECT_TRUE (test::runMessageLoopUntil ([] { return findCallOut() == nullptr; }));
}

// After both drawers were used and the component is gone, clicks anywhere in
// the application reach nothing of it (the address sanitizer would stop here).
TEST_F (Drawers, NoListenerOutlivesTheComponent)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    ASSERT_TRUE (showAndAcceptClicks());
    click (main->header.micButton);
    click (main->header.masterButton);
    main->removeFromDesktop();
    main.reset();

    juce::Component other;
    other.setSize (200, 200);
    ASSERT_TRUE (showOnDisplay (other));
    test::peerClick (other, { 50.0f, 50.0f });
    other.removeFromDesktop();
    SUCCEED();
}
