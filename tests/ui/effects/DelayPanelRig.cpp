/*
 * Builds a fresh delay panel on its own echo and tap tempo for each test, and puts time and
 * dialogs in the test's hands. The tempo reads clockMs through a lambda, so moving that number and
 * clicking TAP sets exact intervals, while the panel's timer is stopped. The panel works on the
 * echo and the tempo, so it is built after them and destroyed before them.
 */
#include "ui/effects/DelayPanelRig.h"

#include "platform/AppFolders.h"
#include "engine/TapeDelayTestSupport.h"
#include "support/Measure.h"
#include "support/MessageLoop.h"
#include "support/Signals.h"
#include "ui/effects/PanelGestures.h"

void DelayPanelTest::SetUp()
{
    LookTest::SetUp();
    echo = std::make_unique<TapeDelay>();
    echo->prepare (test::defaultRate);
    tempo = std::make_unique<TapTempo> ([this] { return clockMs; });
    panel = std::make_unique<DelayPanel> (*echo, *tempo);
    auto scripted = std::make_unique<ScriptedPresetDialogs>();
    // The plain pointer is taken before the move, since the panel then owns the dialogs; it is
    // valid only as long as they are.
    dialogs = scripted.get();
    panel->presetDialogs = std::move (scripted);
    panel->stopTimer();   // the tests drive its ticks
}

void DelayPanelTest::TearDown()
{
    // A derived fixture may have destroyed the panel already, as the window tests do.
    if (panel != nullptr)
        panel->controls.removeListener (this);
    panel.reset();
    // Messages still pending are delivered while the echo and tempo exist.
    settleMessages();
    tempo.reset();
    echo.reset();
    LookTest::TearDown();
}

void DelayPanelTest::recordCallbacks()
{
    panel->controls.addListener (this);
    panel->onTempoRequest = [this] { calls.push_back ({ "tempo" }); };
    panel->onExpandToggled = [this] { calls.push_back ({ "expand" }); };
}

void DelayPanelTest::delayChanged (const DelayControls& controls)
{
    const auto& e = controls.echo();
    told.push_back ({ "changed", e.feedback.load(), e.bandLow.load(), e.bandMid.load(), e.bandTop.load(), e.feedback.load() });
}

void DelayPanelTest::click (juce::Button& button)
{
    test::clickAndWait (button);
}

void DelayPanelTest::settleMessages()
{
    ASSERT_TRUE (test::runPostedMessages());
}

float DelayPanelTest::echoToneDb (double hz)
{
    const int frames = 48000;
    const auto wet = test::renderWet (*echo, test::sine (hz, 0.25f, frames));
    return test::toneDb (wet, hz, test::defaultRate, 0, frames / 2, frames / 2);
}

juce::File DelayPanelTest::presetFile (const juce::String& name)
{
    getPresetFolder().createDirectory();
    return getPresetFolder().getChildFile (name + ".twdelay");
}

juce::File DelayPanelTest::writePreset (const juce::String& name, const juce::String& text)
{
    const auto file = presetFile (name);
    file.replaceWithText (text);
    return file;
}

void DelayPanelTest::tapAt (double ms)
{
    clockMs = ms;
    click (panel->tapButton);
}
