#include "ui/main/MainDeckRig.h"
#include "ui/main/RadioControlRig.h"

#include "engine/RadioRig.h"
#include "support/Services.h"
#include "ui/look/WidgetTestSupport.h"

// The two views of the main component: one deck or two, and the compact
// player built on the first switch, with the playlist moving between faces.
namespace
{
class CompactMode : public test::MainDeckTest
{
protected:
    // The main component inside a plain window, so the player's height requests
    // have a window to size.
    void putInWindow()
    {
        window = std::make_unique<juce::ResizableWindow> ("compact", false);
        window->setContentNonOwned (main.get(), true);
    }

    void TearDown() override
    {
        if (window != nullptr)
            window->clearContentComponent();
        window.reset();
        test::MainDeckTest::TearDown();
    }

    bool hostedInPlayer() const { return main->playlistPanel->getParentComponent() == main->compact.player.get(); }
    bool docked() const { return main->playlistPanel->getParentComponent() == main.get(); }

    std::unique_ptr<juce::ResizableWindow> window;
};
}   // namespace

TEST_F (CompactMode, FirstSwitchBuildsThePlayerAtTheSmallestHeightAndLaterSwitchesReuseIt)
{
    TWH_REQUIRE_DISPLAY();
    putInWindow();
    std::vector<bool> told;
    main->compact.onModeChanged = [&told] (bool on) { told.push_back (on); };

    main->setCompactMode (true);
    auto* player = main->compact.player.get();
    ASSERT_NE (player, nullptr);
    EXPECT_TRUE (main->compact.on);
    EXPECT_TRUE (player->isVisible());
    EXPECT_GT (main->getIndexOfChildComponent (player), main->getIndexOfChildComponent (main->deckContainer.get()));
    EXPECT_EQ (window->getWidth(), 470);
    EXPECT_EQ (window->getHeight(), 278);
    EXPECT_EQ (player->getBounds(), main->getLocalBounds());

    main->setCompactMode (false);
    EXPECT_FALSE (player->isVisible());
    EXPECT_FALSE (main->compact.on);

    // The section shown last time comes back with its height.
    player->crossoverPadsShown = true;
    main->setCompactMode (true);
    EXPECT_EQ (main->compact.player.get(), player);
    EXPECT_TRUE (player->isVisible());
    EXPECT_TRUE (player->crossoverPadsButton.getToggleState());
    EXPECT_EQ (window->getHeight(), 395);
    EXPECT_EQ (told, (std::vector<bool> { true, false, true }));
}

TEST_F (CompactMode, ThePlaylistMovesIntoThePlayerAndBackUnderTheDecks)
{
    TWH_REQUIRE_DISPLAY();
    putInWindow();
    main->setCompactMode (true);
    auto& player = *main->compact.player;

    player.onPlaylistToggled (true);
    EXPECT_TRUE (hostedInPlayer());
    EXPECT_TRUE (main->column.playlistInCompactPlayer);
    EXPECT_TRUE (main->playlistPanel->expanded);
    EXPECT_TRUE (main->playlistPanel->isVisible());
    EXPECT_EQ (window->getHeight(), 518);

    // A drawer's late "slid out" never takes the panel the player hosts.
    main->column.playlistInDrawer = true;
    main->playlistHome.dock();
    EXPECT_TRUE (hostedInPlayer());
    main->column.playlistInDrawer = false;

    // LIST off: back in the main component, hidden until the next layout.
    player.onPlaylistToggled (false);
    EXPECT_TRUE (docked());
    EXPECT_FALSE (main->column.playlistInCompactPlayer);
    EXPECT_FALSE (main->playlistPanel->isVisible());
    EXPECT_EQ (window->getHeight(), 278);

    // Leaving compact mode with the panel hosted puts it back just above the
    // decks (the layout then shows it where there is room).
    player.onPlaylistToggled (true);
    main->setCompactMode (false);
    EXPECT_TRUE (docked());
    EXPECT_FALSE (main->column.playlistInCompactPlayer);
    EXPECT_FALSE (player.playlistShown);
    EXPECT_EQ (main->getIndexOfChildComponent (main->playlistPanel.get()),
               main->getIndexOfChildComponent (main->deckContainer.get()) + 1);
}

// LIST while the drawer holds the panel: the drawer lets go at once (no slide,
// drawer mode off) and the player takes the panel.
TEST_F (CompactMode, ListTakesThePanelFromAnOpenDrawer)
{
    TWH_REQUIRE_DISPLAY();
    main->setCompactMode (true);
    main->togglePlaylistDrawer();
    ASSERT_TRUE (main->column.playlistInDrawer);

    main->compact.player->onPlaylistToggled (true);
    EXPECT_FALSE (main->column.playlistInDrawer);
    EXPECT_FALSE (main->drawers.playlistDrawer->targetOpen);
    EXPECT_FALSE (main->playlistPanel->drawerMode);
    EXPECT_TRUE (main->column.playlistInCompactPlayer);
    EXPECT_TRUE (hostedInPlayer());
    EXPECT_EQ (main->drawers.playlistDrawer->getContent(), nullptr);

    // The drawer's slide ends later: the panel stays in the player.
    ASSERT_TRUE (test::runMessageLoopUntil ([this] { return ! main->drawers.playlistDrawer->isVisible(); }));
    EXPECT_TRUE (hostedInPlayer());
}

TEST (CompactModeRadio, PreviousAndNextStepThroughTheStationsInRadioMode)
{
    TWH_REQUIRE_DISPLAY();
    struct Case
    {
        const char* button;
        int expected;
    };
    for (const auto& c : { Case { "previous", 2 }, Case { "next", 1 } })
    {
        SCOPED_TRACE (c.button);
        test::RadioControl r;
        r.main.setCompactMode (true);
        r.main.startRadioStation (0);
        auto& player = *r.main.compact.player;
        (juce::String (c.button) == "previous" ? player.onPrevious : player.onNext)();
        EXPECT_EQ (r.main.core.radio.stationIndex, c.expected);
        EXPECT_TRUE (r.main.core.radio.on);
        EXPECT_EQ (r.deck.name, test::testStation (c.expected).name);
        r.main.stopRadio();
    }
}

// The player's LIVE badge, like deck 1's, stands only while the stream plays:
// not while the station connects.
TEST (CompactModeRadio, LiveShowsOnlyWhileTheStationPlays)
{
    TWH_REQUIRE_DISPLAY();
    test::RadioControl r;
    r.main.setCompactMode (true);
    auto& player = *r.main.compact.player;
    const auto badgePixels = [&player] {
        const auto& d = player.display.area;
        return test::countPixelsNear (test::paintToImage (player), { d.getX() + 10, d.getY() + 7, 32, 13 },
                                      juce::Colour (0xffcc2020));
    };

    r.station.open = test::SteeredStation::Open::hangs;
    r.main.startRadioStation (1);
    ASSERT_TRUE (test::waitFor ([&] { return r.station.opens.load() > 0; }, 3000));
    r.tickAt (100.0);
    ASSERT_TRUE (player.display.radioShown);
    EXPECT_EQ (badgePixels(), 0);

    r.station.open = test::SteeredStation::Open::plays;
    ASSERT_TRUE (r.playUntil ([&] { return r.main.engine.radio.buffered.load(); }));
    r.tickAt (200.0);
    EXPECT_GT (badgePixels(), 100);
    r.main.stopRadio();
}

TEST_F (CompactMode, DroppedFilesJoinThePlaylistAndAnAudioFileFirstPlaysOnDeckOne)
{
    TWH_REQUIRE_DISPLAY();
    main->setCompactMode (true);
    auto& player = *main->compact.player;
    const auto folder = test::homeFile ("crates");
    ASSERT_TRUE (folder.createDirectory());

    juce::StringArray onlyFolder { folder.getFullPathName() };
    player.onFilesDropped (onlyFolder);
    test::runMessageLoopFor (200);
    EXPECT_TRUE (engine().deck1Player.getCurrentPath().isEmpty());
    EXPECT_FALSE (engine().deck1Player.isPlaying());

    const auto tune = wav ("tune.wav");
    juce::StringArray tuneFirst { tune.getFullPathName(), folder.getFullPathName() };
    player.onFilesDropped (tuneFirst);
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return engine().deck1Player.isPlaying(); }));
    EXPECT_EQ (engine().deck1Player.getCurrentPath(), tune.getFullPathName());
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return main->playlistPanel->getNumEntries() == 1; }));
    EXPECT_EQ (main->playlistPanel->getTrackPath (0), tune.getFullPathName());
    EXPECT_TRUE (engine().deck2Player.getCurrentPath().isEmpty());

    // Back in full control, deck 1 shows what the player loaded.
    main->setCompactMode (false);
    EXPECT_EQ (deck (0).titleLine.loadedFileName, "tune.wav");
}

// With AUTO on the playlist starts the next track itself; the player's own
// end-of-track rule must then stand aside.
TEST_F (CompactMode, ThePlayerLeavesTheTrackEndToThePlaylistWhileAutoIsOn)
{
    TWH_REQUIRE_DISPLAY();
    main->setCompactMode (true);
    auto& advancesItself = main->compact.player->playlistAdvancesItself;
    ASSERT_TRUE (advancesItself != nullptr);
    for (const auto autoOn : { false, true })
    {
        main->playlistPanel->autoPlay = autoOn;
        EXPECT_EQ (advancesItself(), autoOn);
    }
}

TEST_F (CompactMode, DeckViewLaysOutOneDeckOrTwo)
{
    TWH_REQUIRE_DISPLAY();
    for (const auto single : { false, true })
    {
        SCOPED_TRACE (single);
        main->singleDeckView = single;
        main->applyDeckView();
        EXPECT_EQ (main->deckContainer->singleDeck, single);
        EXPECT_EQ (main->deck1Panel->twoDeckLayout, ! single);
        EXPECT_TRUE (main->deck2Panel->twoDeckLayout);
    }
}

TEST (CompactModeRadio, DeckViewShowsTheStationOnlyInRadioMode)
{
    TWH_REQUIRE_DISPLAY();
    test::RadioControl r;
    r.deck.setRadioMode (true, "stale", "stale", "stale");
    r.main.applyDeckView();
    EXPECT_FALSE (r.deck.radioOn);
    EXPECT_EQ (r.deck.name + r.deck.page + r.deck.ticker, "");

    r.main.startRadioStation (1);
    r.deck.setRadioMode (false, {}, {}, {});
    r.main.applyDeckView();
    EXPECT_TRUE (r.deck.radioOn);
    EXPECT_EQ (r.deck.name, test::testStation (1).name);
    EXPECT_EQ (r.deck.page, test::testStation (1).supportPage);
    EXPECT_EQ (r.deck.ticker, test::testStation (1).ticker);
    r.main.stopRadio();
}
