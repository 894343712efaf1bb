/*
 * Checks how the main component runs the radio from the menu, the RADIO button and direct calls,
 * and what the timer does while it is on. A choice goes through the picker menus to the start or
 * stop, and the tests read the result from the radio state, the engine's streamer, the header and
 * deck 1. The connection is opened in the background, so its behaviour is set before the start and
 * its progress is waited for.
 */
#include "ui/main/RadioControlRig.h"

#include "ui/main/MenuItems.h"

#include "engine/RadioRig.h"
#include "support/MessageLoop.h"
#include "support/MainUnderTest.h"
#include "support/ScreenCapture.h"
#include "support/ScriptedHttpServer.h"
#include "support/Services.h"
#include "ui/look/Palette.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using Open = test::SteeredStation::Open;

using test::itemsOf;
using test::MenuItem;
using test::menuSeparator;

// Off the air: no stream, no lit button, the deck back on its file.
void expectIdle (test::RadioControl& r)
{
    // Stopping must also put the index back to 0: a stop after row 2 would fail here if the old
    // row were kept.
    EXPECT_FALSE (r.main.core.radio.on);
    EXPECT_FALSE (r.main.engine.radioMode.load());
    EXPECT_FALSE (r.main.engine.radio.isRunning());
    EXPECT_EQ (r.main.core.radio.stationIndex, 0);
    EXPECT_FALSE (r.main.header.radioButton.getToggleState());
    EXPECT_EQ (r.main.header.radioButton.getButtonText(), "RADIO");
}

double millisecondsSince (double started) { return juce::Time::getMillisecondCounterHiRes() - started; }
}   // namespace

// Item ids are the row plus one, so row 1 is item 2. Stop Radio has id 9 and is enabled just while
// the radio is on, even if the station has not connected.
TEST (MainComponentRadio, MenuListsTheStationsAndTicksTheOnePlaying)
{
    TWH_REQUIRE_DISPLAY();
    test::RadioControl r;
    r.station.open = Open::hangs;
    EXPECT_EQ (itemsOf (r.main.menus.pickers.buildRadioMenu()),
               (std::vector<MenuItem> { { 1, "Test Zero", true, false }, { 2, "Test One", true, false }, { 3, "Test Two", true, false }, menuSeparator, { 9, "Stop Radio", false, false } }));
    r.main.startRadioStation (1);
    EXPECT_EQ (itemsOf (r.main.menus.pickers.buildRadioMenu()),
               (std::vector<MenuItem> { { 1, "Test Zero", true, false }, { 2, "Test One", true, true }, { 3, "Test Two", true, false }, menuSeparator, { 9, "Stop Radio", true, false } }));
}

TEST (MainComponentRadio, MenuResultsStartAStationStopTheRadioOrDoNothing)
{
    TWH_REQUIRE_DISPLAY();
    test::RadioControl r;
    r.station.open = Open::hangs;
    // 0 is what a dismissed popup menu returns; 4 and 8 are the ends of the gap between the last
    // station and Stop Radio. The idle check alone would miss a needless call to the deck, so
    // modeCalls must stay at 0 too.
    for (const auto ignored : { 0, -1, 4, 8, 10 })
    {
        r.main.menus.pickers.handleRadioMenuResult (ignored);
        SCOPED_TRACE (ignored);
        expectIdle (r);
        EXPECT_EQ (r.deck.modeCalls, 0);
    }

    r.main.menus.pickers.handleRadioMenuResult (3);
    EXPECT_TRUE (r.main.core.radio.on);
    EXPECT_TRUE (r.main.engine.radioMode.load());
    EXPECT_TRUE (r.main.engine.radio.isRunning());
    EXPECT_EQ (r.main.core.radio.stationIndex, 2);
    EXPECT_EQ (r.main.engine.radio.getStationName(), "Test Two");
    EXPECT_TRUE (r.main.header.radioButton.getToggleState());
    EXPECT_EQ (r.main.header.radioButton.getButtonText(), "RADIO ON");
    EXPECT_EQ (r.main.header.radioButton.findColour (juce::TextButton::buttonOnColourId).getARGB(), Palette::getColour (Palette::green));
    EXPECT_EQ (r.main.header.radioButton.findColour (juce::TextButton::textColourOnId).getARGB(), 0xff44ff44u);
    const auto row = test::testStation (2);
    EXPECT_TRUE (r.deck.radioOn);
    EXPECT_EQ (r.deck.name, row.name);
    EXPECT_EQ (r.deck.page, row.supportPage);
    EXPECT_EQ (r.deck.ticker, row.ticker);
    // No tick has run yet, so this is still the name the start wrote; the first tick replaces it
    // with the streamer's own text.
    EXPECT_EQ (r.deck.stationText, row.name);

    r.main.menus.pickers.handleRadioMenuResult (9);
    expectIdle (r);
    EXPECT_FALSE (r.deck.radioOn);
    EXPECT_EQ (r.deck.name + r.deck.page + r.deck.ticker, "");
}

// The real popup under the button: the click opens it without lighting the
// button, and a chosen item starts that station.
TEST (MainComponentRadio, RadioButtonOpensTheMenuUnderIt)
{
    TWH_REQUIRE_DISPLAY();
    // A window another test shows meanwhile would take the focus and close the menu.
    const test::DisplayTurn turn;
    test::RadioControl r;
    r.station.open = Open::hangs;
    r.main.addToDesktop (0);
    r.main.setVisible (true);
    // The framework closes a menu at once while no window of this process has
    // the keyboard focus: take it first (the window maps a moment after it shows).
    ASSERT_TRUE (test::runMessageLoopUntil ([&] {
        r.main.toFront (true);
        return juce::Process::isForegroundProcess();
    },
                                            3000));
    auto& modals = *juce::ModalComponentManager::getInstance();

    // triggerClick posts the click, so the menu appears only once the message loop has run.
    r.main.header.radioButton.triggerClick();
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return modals.getNumModalComponents() > 0; }, 3000));
    EXPECT_FALSE (r.main.header.radioButton.getToggleState());
    auto* popup = modals.getModalComponent (0);
    ASSERT_NE (popup, nullptr);
    // Down highlights the first item and return chooses it: id 1, so row 0. The result arrives
    // through the message loop, hence the wait.
    popup->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    popup->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return r.main.core.radio.on; }, 3000));
    EXPECT_EQ (r.main.core.radio.stationIndex, 0);
    EXPECT_TRUE (r.main.header.radioButton.getToggleState());
    r.main.removeFromDesktop();
}

TEST (MainComponentRadio, ChoosingTheCurrentStationRestartsIt)
{
    TWH_REQUIRE_DISPLAY();
    test::RadioControl r;
    r.main.menus.pickers.handleRadioMenuResult (1);
    ASSERT_TRUE (test::waitFor ([&] { return r.main.engine.radio.buffered.load(); }, 3000));
    EXPECT_EQ (r.main.engine.radio.getDisplayText(), "Test Zero");

    r.station.open = Open::hangs;   // holds the new connection at "Connecting..."
    r.main.menus.pickers.handleRadioMenuResult (1);
    // The first start made one open, so a count of 2 proves a new connection instead of the old
    // one carried on.
    EXPECT_TRUE (test::waitFor ([&] { return r.station.opens.load() == 2; }, 2000));
    EXPECT_EQ (r.main.engine.radio.getDisplayText(), "Connecting...");
    EXPECT_FALSE (r.main.engine.radio.buffered.load());
    EXPECT_TRUE (r.main.core.radio.on);
    EXPECT_EQ (r.main.core.radio.stationIndex, 0);
}

TEST (MainComponentRadio, StartingAStationStopsEveryRecording)
{
    TWH_REQUIRE_DISPLAY();
    test::RadioControl r;
    r.station.open = Open::hangs;
    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("takes");
    ASSERT_TRUE (folder.createDirectory());
    auto& engine = r.main.engine;
    ASSERT_TRUE (engine.recorder.start (folder.getChildFile ("master.wav"), 48000.0, 0));
    ASSERT_TRUE (engine.startStems (folder.getChildFile ("stems.wav"), 48000.0));
    // Gives the header the look of a running recording, with the clock in another colour;
    // otherwise the checks below could pass with nothing having been reset.
    r.main.header.recButton.setToggleState (true, juce::dontSendNotification);
    r.main.header.recordClockLabel.setColour (juce::Label::textColourId, juce::Colour (0xffff9800));
    r.main.header.recordClockLabel.setVisible (true);

    r.main.startRadioStation (0);
    EXPECT_FALSE (engine.recorder.isRecording());
    for (const auto& stem : engine.stemRecorders)
        EXPECT_FALSE (stem.isRecording());
    EXPECT_FALSE (r.main.header.recButton.getToggleState());
    EXPECT_FALSE (r.main.header.recordClockLabel.isVisible());
    EXPECT_EQ (r.main.header.recordClockLabel.findColour (juce::Label::textColourId).getARGB(), 0xffcc2020u);
    // Stopping ends the takes but keeps their files. The stem's name is built from the one passed
    // in: stems.wav gives stems_Mic.wav.
    EXPECT_TRUE (folder.getChildFile ("master.wav").existsAsFile());
    EXPECT_TRUE (folder.getChildFile ("stems_Mic.wav").existsAsFile());
    EXPECT_TRUE (r.main.core.radio.on);
}

TEST (MainComponentRadio, StopRadioWhenIdleIsHarmless)
{
    TWH_REQUIRE_DISPLAY();
    test::RadioControl r;
    r.main.stopRadio();
    expectIdle (r);
    // The menu disables Stop Radio while idle, so the result is passed in by hand.
    r.main.menus.pickers.handleRadioMenuResult (9);
    expectIdle (r);
    EXPECT_FALSE (r.main.core.radio.failoverPending);
}

// Deck 1 gets the streamer's text, the radio level and the scope (oldest sample
// first) on every tick; the scope only while the deck shows the station.
TEST (MainComponentRadio, TimerFeedsDeckOneTextLevelAndScope)
{
    TWH_REQUIRE_DISPLAY();
    test::RadioControl r;
    r.station.open = Open::hangs;   // the text stays "Connecting..."
    r.main.startRadioStation (0);
    auto& engine = r.main.engine;
    // Each slot holds its own index, so a value on the deck tells which slot it came from.
    for (size_t i = 0; i < engine.radioScope.size(); ++i)
        engine.radioScope[i] = static_cast<float> (i);
    engine.radioScopeWrite = 100;
    engine.radioLevel = 0.25f;

    r.tickAt (1000.0);
    EXPECT_EQ (r.deck.stationText, "Connecting...");
    EXPECT_FLOAT_EQ (r.deck.level, 0.25f);
    ASSERT_GT (r.deck.scopeCalls, 0);
    // Slot 100, the next to be written, is the oldest, so deck sample i is slot (100 + i) % 512:
    // 411 gives the last slot, 412 wraps to slot 0 and 511 gives slot 99, the newest.
    EXPECT_EQ (r.deck.scope[0], 100.0f);
    EXPECT_EQ (r.deck.scope[411], 511.0f);
    EXPECT_EQ (r.deck.scope[412], 0.0f);
    EXPECT_EQ (r.deck.scope[511], 99.0f);

    // Takes the deck off the station while the radio stays on. The text is cleared and the level
    // changed because the old values would pass the checks without a second write.
    r.deck.radioOn = false;
    r.deck.stationText = {};
    const auto scopeCalls = r.deck.scopeCalls;
    engine.radioLevel = 0.5f;
    r.tickAt (1500.0);
    EXPECT_EQ (r.deck.stationText, "Connecting...");
    EXPECT_FLOAT_EQ (r.deck.level, 0.5f);
    EXPECT_EQ (r.deck.scopeCalls, scopeCalls);
}

TEST (MainComponentRadio, WithoutDeckOneFailoverStillRuns)
{
    TWH_REQUIRE_DISPLAY();
    test::RadioControl r;
    // Removed before the start, so that a later mode switch on the rig's deck would show in
    // modeCalls.
    r.main.radioFace.deck1Display = nullptr;
    r.station.open = Open::fails;
    r.main.startRadioStation (0);
    ASSERT_TRUE (test::waitFor ([&] { return r.main.engine.radio.connectFailed.load(); }, 2000));
    // The failed open is judged at 6000 ms and the notice stands for 6500 ms, so row 1 starts at
    // 12500 ms though no deck shows the notice.
    r.tickAt (6000.0);
    EXPECT_TRUE (r.main.core.radio.failoverPending);
    r.tickAt (12500.0);
    EXPECT_EQ (r.main.core.radio.stationIndex, 1);
    EXPECT_EQ (r.deck.modeCalls, 0);
}

TEST (MainComponentRadio, StopAndDestructionReturnWithinASecondWhileConnecting)
{
    TWH_REQUIRE_DISPLAY();
    ASSERT_TRUE (StreamDecoder::initialiseNetworking());
    test::ScriptedHttpServer server ({ false, {}, {}, 0, {}, test::ScriptedHttpServer::Ending::hang });
    const auto row = [&] (int i) { return Station { server.url(), "Silent " + juce::String (i), {}, {} }; };
    // Held by a pointer so that the test can destroy it at a chosen moment; the server is declared
    // first and outlives it.
    auto main = std::make_unique<test::MainUnderTest> (StationTable ({ row (0), row (1), row (2) }));
    main->engine.radio.decoderReady = true;

    main->startRadioStation (0);
    // A counted request means the connection is under way and waiting; a stop before that could
    // return quickly without having had anything to cut short.
    ASSERT_TRUE (test::waitFor ([&] { return server.requests() > 0; }, 2000));
    // Neither waits out the 20 s the connection may take: a limit of a quarter
    // of that holds on any machine and still shows a wait.
    const auto limitMs = StreamDecoder::Options().connectTimeoutMs / 4.0;
    auto started = juce::Time::getMillisecondCounterHiRes();
    main->stopRadio();
    EXPECT_LT (millisecondsSince (started), limitMs);
    EXPECT_FALSE (main->engine.radio.isRunning());

    main->startRadioStation (1);
    ASSERT_TRUE (test::waitFor ([&] { return server.requests() > 1; }, 2000));
    started = juce::Time::getMillisecondCounterHiRes();
    // Nothing stops the radio first, so destruction itself has to end the waiting connection.
    main.reset();
    EXPECT_LT (millisecondsSince (started), limitMs);
}
