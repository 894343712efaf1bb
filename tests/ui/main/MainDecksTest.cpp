#include "ui/main/MainFaceRig.h"
#include "ui/main/RadioControlRig.h"

#include "engine/RadioRig.h"
#include "support/ScreenCapture.h"
#include "support/MainUnderTest.h"
#include "support/Services.h"
#include "ui/look/WidgetTestSupport.h"

namespace
{
using Rect = juce::Rectangle<int>;
using MainDecks = test::MainFaceTest;

using test::PaintCounter;

// The view the deck view switch of the header will set.
void showTwoDecks (MainComponent& main, bool two)
{
    main.deckContainer->singleDeck = ! two;
    main.deck1Panel->twoDeckLayout = two;
    main.deckContainer->resized();
    main.deck1Panel->resized();
}

// The radio control with deck 1's real panel as its display.
struct DeckOneRadio : test::RadioControl
{
    DeckOneRadio() { main.radioFace.deck1Display = main.deck1Panel.get(); }
};

// Pixels of the LIVE badge's red in the ticker band of deck 1's radio screen.
int liveBadgePixels (WaveformDisplay& display)
{
    if (display.getBounds().isEmpty())
        display.setBounds (0, 0, 420, 140);
    return test::countPixelsNear (test::paintToImage (display), { 0, 6, display.getWidth(), 32 }, juce::Colour (0xffdd2222));
}

Rect layoutDeckArea (const MainComponent& main)
{
    MainLayout::Input in;
    in.width = main.getWidth();
    in.height = main.getHeight();
    return MainLayout::compute (in).deckContainer;
}
}   // namespace

TEST_F (MainDecks, DeckContainerTakesTheLayoutsDeckAreaAndStartsWithDeckOneAlone)
{
    test::MainUnderTest main;
    ASSERT_NE (main.deckContainer, nullptr);
    EXPECT_EQ (main.deckContainer->getParentComponent(), &main);
    EXPECT_EQ (main.deckContainer->getBounds(), layoutDeckArea (main));
    EXPECT_EQ (main.deckContainer->getBounds(), Rect (8, 60, 1424, 395));
    EXPECT_EQ (main.radioFace.deck1Display, main.deck1Panel.get());
    EXPECT_EQ (main.deck1Panel->deckId, "DECK 1");
    EXPECT_EQ (main.deck2Panel->deckId, "DECK 2");
    EXPECT_EQ (main.deck1Panel->pads, &main.core.pads);
    EXPECT_EQ (main.deck2Panel->pads, &main.core.pads);

    EXPECT_TRUE (main.deckContainer->singleDeck);
    EXPECT_FALSE (main.deck1Panel->twoDeckLayout);
    EXPECT_TRUE (main.deck1Panel->isVisible());
    EXPECT_FALSE (main.deck2Panel->isVisible());
    EXPECT_EQ (main.deck1Panel->getBounds(), Rect (4, 4, 1416, 387));
    // Every deck button acts on the press, as every button of the window does.
    EXPECT_TRUE (main.deck1Panel->delaySendButton.getTriggeredOnMouseDown());

    showTwoDecks (main, true);
    EXPECT_TRUE (main.deck2Panel->isVisible());
    EXPECT_EQ (main.deck1Panel->getBounds(), Rect (4, 4, 705, 387));
    EXPECT_EQ (main.deck2Panel->getBounds(), Rect (715, 4, 705, 387));
    EXPECT_FALSE (main.deck1Panel->cueButton.getBounds().isEmpty());

    // A smaller window gives the decks what the layout gives the container.
    main.setSize (900, 500);
    EXPECT_EQ (main.deckContainer->getBounds(), layoutDeckArea (main));
}

// Each deck's meter reads its own deck's published level.
TEST_F (MainDecks, DeckMetersReadTheirOwnDecksLevels)
{
    test::MainUnderTest main;
    main.engine.deck1Meters.left = 0.25f;
    main.engine.deck1Meters.right = 0.5f;
    main.engine.deck2Meters.left = 0.75f;
    main.engine.deck2Meters.right = 1.0f;
    ASSERT_TRUE (main.deck1Panel->levelSourceL && main.deck1Panel->levelSourceR);
    ASSERT_TRUE (main.deck2Panel->levelSourceL && main.deck2Panel->levelSourceR);
    EXPECT_FLOAT_EQ (main.deck1Panel->levelSourceL(), 0.25f);
    EXPECT_FLOAT_EQ (main.deck1Panel->levelSourceR(), 0.5f);
    EXPECT_FLOAT_EQ (main.deck2Panel->levelSourceL(), 0.75f);
    EXPECT_FLOAT_EQ (main.deck2Panel->levelSourceR(), 1.0f);
    // The LIM lamp area opens the master drawer (nothing to open yet, nothing breaks).
    ASSERT_TRUE (main.deck1Panel->onMasterAreaClicked);
    main.deck1Panel->onMasterAreaClicked();
}

// A probe over each deck's LIM lamp counts the lamp's repaints; a marker beside the decks,
// repainted after each step, marks the paint pass that carries what it asked for.
// The window system repaints the whole window now and then on its own: a control
// probe outside the decks counts those, and they are not the timer's.
TEST_F (MainDecks, LimiterLightsBothLampsAndRepaintsEachDeckOnlyWhenItsStateFlips)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    test::MainUnderTest main;
    showTwoDecks (main, true);
    PaintCounter probe1, probe2, marker, control;
    for (auto [panel, probe] : { std::pair { main.deck1Panel.get(), &probe1 }, { main.deck2Panel.get(), &probe2 } })
    {
        probe->setBounds (juce::Rectangle<int> (10, 10).withCentre (panel->limLampArea().getCentre()));
        panel->addAndMakeVisible (*probe);
    }
    marker.setBounds (1000, 700, 10, 10);
    main.addAndMakeVisible (marker);
    control.setBounds (300, 700, 10, 10);
    main.addAndMakeVisible (control);
    ASSERT_TRUE (showOnDisplay (main));
    main.stopTimer();

    struct Paints
    {
        int deck1, deck2, stray;
        bool quiet() const { return deck1 == 0 && deck2 == 0 && stray == 0; }
        // Each deck painted `times` by the step, besides what the stray repaints brought.
        void expectEach (int times) const
        {
            for (const auto paints : { deck1, deck2 })
            {
                EXPECT_GE (paints, times);
                EXPECT_LE (paints, times + stray);
            }
        }
    };
    const auto paintsFrom = [&] (const std::function<void()>& step) {
        const auto before1 = probe1.paints, before2 = probe2.paints, beforeControl = control.paints;
        step();
        // Two marker passes: a large repaint may reach the window in more than one.
        for (int pass = 0; pass < 2; ++pass)
        {
            const auto markerBefore = marker.paints;
            marker.repaint();
            EXPECT_TRUE (test::runMessageLoopUntil ([&] { return marker.paints > markerBefore; }, 5000));
        }
        return Paints { probe1.paints - before1, probe2.paints - before2, control.paints - beforeControl };
    };
    // The window's first paints (mapping, exposure, focus) are over before
    // counting starts: three quiet rounds in a row.
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return probe1.paints > 0 && probe2.paints > 0; }, 10000));
    for (int round = 0, quiet = 0; round < 50 && quiet < 3; ++round)
        quiet = paintsFrom ([] {}).quiet() ? quiet + 1 : 0;

    struct Case
    {
        float reduction;
        bool lit, hot;
        int repaints;
    };
    const Case cases[] = {
        { 0.005f, false, false, 0 },
        { 0.006f, true, false, 1 },
        { 0.0061f, true, false, 0 },
        { 0.08f, true, true, 1 },
        { 0.0f, false, false, 1 },
        { 0.0f, false, false, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.reduction);
        const auto paints = paintsFrom ([&] {
            main.engine.limiter.gainReduction = c.reduction;
            main.timerCallback();
        });
        for (auto* panel : { main.deck1Panel.get(), main.deck2Panel.get() })
        {
            EXPECT_EQ (panel->limLamp.lit, c.lit);
            EXPECT_EQ (panel->limLamp.hot, c.hot);
        }
        paints.expectEach (c.repaints);
    }

    // A press on one deck repaints both.
    paintsFrom ([&] { main.deck2Panel->onPanelClicked(); }).expectEach (1);
}

// Deck 1's real panel as the radio's display, fed by the steered station.
TEST_F (MainDecks, RadioPutsDeckOneOnItsRadioScreenAndStopBringsTheFileBack)
{
    DeckOneRadio r;
    auto& deck = *r.main.deck1Panel;
    const auto station = test::testStation (1);

    r.main.startRadioStation (1);
    EXPECT_TRUE (deck.radio.on);
    EXPECT_EQ (deck.fileNameLabel.getText(), "Test One");
    EXPECT_EQ (deck.restartButton.getTooltip(), "Previous radio station");
    EXPECT_EQ (deck.nextButton.getTooltip(), "Next radio station");
    EXPECT_TRUE (deck.waveformDisplay->showsRadio());
    EXPECT_EQ (deck.waveformDisplay->getShownTicker(), station.ticker);
    EXPECT_EQ (deck.radio.stationPage, station.supportPage);

    // The timer gives the stream's text to the radio screen; the title line keeps the station.
    ASSERT_TRUE (r.playUntil ([&] { return r.main.engine.radio.buffered.load(); }));
    r.playFor (0.2);
    r.tickAt (100.0);
    EXPECT_EQ (deck.waveformDisplay->getRadioText(), r.main.engine.radio.getDisplayText());
    EXPECT_EQ (deck.fileNameLabel.getText(), "Test One");
    EXPECT_FLOAT_EQ (deck.radioLevel, r.main.engine.radioLevel.load());

    r.main.stopRadio();
    EXPECT_FALSE (deck.radio.on);
    EXPECT_EQ (deck.fileNameLabel.getText(), "No file loaded");
    EXPECT_EQ (deck.restartButton.getTooltip(), "Restart: jump back to the start of the track.");
    EXPECT_EQ (deck.nextButton.getTooltip(), "Load the next track from the playlist into this deck.");
    EXPECT_FALSE (deck.waveformDisplay->showsRadio());
}

TEST_F (MainDecks, FailedStationShowsTheNoticeOnDeckOne)
{
    DeckOneRadio r;
    auto& deck = *r.main.deck1Panel;
    r.station.open = test::SteeredStation::Open::fails;
    r.main.startRadioStation (0);
    ASSERT_TRUE (test::waitFor ([&] { return r.main.engine.radio.connectFailed.load(); }, 3000));
    r.tickAt (6000.0);
    ASSERT_TRUE (r.main.core.radio.failoverPending);
    EXPECT_TRUE (deck.radio.on);
    EXPECT_EQ (deck.fileNameLabel.getText(), "STATION UNAVAILABLE");
    EXPECT_TRUE (deck.waveformDisplay->getRadioText().startsWith ("Test Zero is currently unavailable"));
    EXPECT_EQ (deck.radio.stationPage, test::testStation (0).supportPage);
    // The station failed: nothing is live, and the button still asks support for it.
    EXPECT_EQ (liveBadgePixels (*deck.waveformDisplay), 0);
    EXPECT_EQ (deck.waveformDisplay->getSupportButtonText(), "Support Test Zero");
}

// LIVE stands on deck 1 only while the stream plays: not while the station
// connects, and not once it has stopped.
TEST_F (MainDecks, DeckOneIsLiveOnlyWhileTheStationPlays)
{
    DeckOneRadio r;
    auto& deck = *r.main.deck1Panel;
    r.station.open = test::SteeredStation::Open::hangs;
    r.main.startRadioStation (1);
    ASSERT_TRUE (test::waitFor ([&] { return r.station.opens.load() > 0; }, 3000));
    r.tickAt (100.0);
    EXPECT_EQ (r.main.engine.radio.getDisplayText(), "Connecting...");
    EXPECT_EQ (liveBadgePixels (*deck.waveformDisplay), 0);

    r.station.open = test::SteeredStation::Open::plays;
    ASSERT_TRUE (r.playUntil ([&] { return r.main.engine.radio.buffered.load(); }));
    r.tickAt (200.0);
    EXPECT_GT (liveBadgePixels (*deck.waveformDisplay), 100);
    EXPECT_EQ (deck.waveformDisplay->getSupportButtonText(), "Support Test One");

    r.main.stopRadio();
    r.main.startRadioStation (1);   // again from "Connecting...": not live until it plays again
    EXPECT_EQ (liveBadgePixels (*deck.waveformDisplay), 0);
}
