// Loads into the decks without a window: the core's controller, files in the
// test's HOME and a listener that writes down which deck took which file.
#include "app/HubCore.h"

#include "engine/PlayerRig.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct LoadLog final : DeckLoadController::Listener
{
    std::vector<juce::String> heard;
    void deckFileLoaded (int deck, const juce::File& file) override
    {
        heard.push_back (juce::String (deck) + " " + file.getFileName());
    }
};

struct LoadRun
{
    LoadRun() { core.loads.setListener (&log); }
    ~LoadRun() { core.loads.setListener (nullptr); }

    AudioFilePlayer& player (int deck) { return deck == 0 ? core.engine.deck1Player : core.engine.deck2Player; }
    bool heard (const juce::String& entry)
    {
        return test::runMessageLoopUntil ([&] { return ! log.heard.empty() && log.heard.back() == entry; });
    }
    // Playing with no stop asked for: a stop is a fade the render would end.
    bool playsOn (int deck)
    {
        return player (deck).isPlaying() && player (deck).fadeAction.load() != AudioFilePlayer::fadePause;
    }
    static juce::File wav (const juce::String& name)
    {
        return test::writeWavFile (name, test::toneFile (300.0, 10.0, 0.5f, 8000.0), 8000.0);
    }

    LoadLog log;
    HubCore core;
};
}   // namespace

// One deck: the first track of the evening is only cued, the next ones start;
// deck 2 has no first-load rule. Two decks: every load only cues.
TEST (DeckLoadController, TheViewDecidesWhetherALoadStarts)
{
    struct Step
    {
        int deck;
        const char* file;
        bool singleDeckView, plays;
    };
    const Step steps[] = { { 0, "first.wav", true, false }, { 0, "second.wav", true, true }, { 1, "first.wav", true, true }, { 1, "second.wav", false, false }, { 0, "first.wav", false, false } };
    LoadRun r;
    const auto first = LoadRun::wav ("first.wav"), second = LoadRun::wav ("second.wav");
    for (const auto& s : steps)
    {
        SCOPED_TRACE (juce::String (s.deck) + " " + s.file + (s.singleDeckView ? " one deck" : " two decks"));
        r.player (s.deck).stop();
        r.core.loads.loadByView (s.deck, juce::String (s.file) == "first.wav" ? first : second, s.singleDeckView, false);
        ASSERT_TRUE (r.heard (juce::String (s.deck) + " " + s.file));
        EXPECT_EQ (r.player (s.deck).isPlaying(), s.plays);
        EXPECT_TRUE (r.core.loads.deck1LoadedOnce);
    }
}

// A playing deck in vinyl-stop mode hands over after its stop: the engine
// loads the file then and only its announcement is told.
TEST (DeckLoadController, APlayingDeckInVinylStopModeTakesTheFileAfterItsStop)
{
    LoadRun r;
    r.core.loads.deck1LoadedOnce = true;
    const auto old = LoadRun::wav ("old.wav"), next = LoadRun::wav ("next.wav");
    for (const auto deck : { 0, 1 })
    {
        SCOPED_TRACE (deck);
        ASSERT_TRUE (r.player (deck).loadFile (old));
        r.player (deck).play();
        const auto heardBefore = r.log.heard.size();
        r.core.loads.loadByView (deck, next, true, true);
        EXPECT_TRUE ((deck == 0 ? r.core.engine.deck1LoadOnVinylEnd : r.core.engine.deck2LoadOnVinylEnd).load());
        ASSERT_TRUE (test::runPostedMessages());
        EXPECT_EQ (r.log.heard.size(), heardBefore);

        (deck == 0 ? r.core.engine.onDeck1Loaded : r.core.engine.onDeck2Loaded) (next);
        ASSERT_FALSE (r.log.heard.empty());
        EXPECT_EQ (r.log.heard.back(), juce::String (deck) + " next.wav");
    }
}

// With nobody listening (the window that asked has gone) a load that lands
// starts nothing.
TEST (DeckLoadController, ALoadLandingWithNobodyListeningStartsNothing)
{
    LoadRun r;
    const auto file = LoadRun::wav ("late.wav");
    r.core.loads.load (0, file, true);
    r.core.loads.setListener (nullptr);
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return r.player (0).getCurrentPath() == file.getFullPathName(); }));
    ASSERT_TRUE (test::runPostedMessages());
    EXPECT_FALSE (r.player (0).isPlaying());
    EXPECT_TRUE (r.log.heard.empty());
}

// The playlist's hand-over: the idle deck starts and the playing one stops;
// with both playing deck 1 stops and deck 2 plays on; in vinyl-stop mode the
// stop is the deck's vinyl stop.
TEST (DeckLoadController, TheHandOverNeverLeavesTheRoomSilent)
{
    struct Case
    {
        bool deck1Plays, deck2Plays, vinylStopMode, deck1After, deck2After, vinylStop1, vinylStop2;
    };
    const Case cases[] = { { true, false, false, false, true, false, false },
                           { false, true, false, true, false, false, false },
                           { true, true, false, false, true, false, false },
                           { false, false, false, true, false, false, false },
                           { true, false, true, true, true, true, false },
                           { false, true, true, true, true, false, true } };
    const auto file = LoadRun::wav ("set.wav");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.deck1Plays ? "1" : "-") + (c.deck2Plays ? "2" : "-") + (c.vinylStopMode ? " vinyl" : ""));
        LoadRun r;
        for (const auto deck : { 0, 1 })
        {
            ASSERT_TRUE (r.player (deck).loadFile (file));
            if (deck == 0 ? c.deck1Plays : c.deck2Plays)
                r.player (deck).play();
        }
        r.core.loads.swapPlayingDeck (c.vinylStopMode);
        EXPECT_EQ (c.deck1After, r.playsOn (0));
        EXPECT_EQ (c.deck2After, r.playsOn (1));
        EXPECT_EQ (c.vinylStop1, r.core.engine.deck1VinylStopActive.load());
        EXPECT_EQ (c.vinylStop2, r.core.engine.deck2VinylStopActive.load());
    }
}

// A double click: deck 2 stops, deck 1's first track is only cued and the next
// starts; a playing deck 1 in vinyl-stop mode takes it after its stop. DROP
// always hands a playing deck 1 over through its stop.
TEST (DeckLoadController, ThePlaylistsLoadsOntoDeck1FollowItsRules)
{
    LoadRun r;
    const auto first = LoadRun::wav ("first.wav"), second = LoadRun::wav ("second.wav");
    ASSERT_TRUE (r.player (1).loadFile (first));
    r.player (1).play();

    r.core.loads.dropToDeck1 (first, false);
    ASSERT_TRUE (r.heard ("0 first.wav"));
    EXPECT_FALSE (r.player (0).isPlaying());
    EXPECT_FALSE (r.playsOn (1));

    r.core.loads.dropToDeck1 (second, false);
    ASSERT_TRUE (r.heard ("0 second.wav"));
    EXPECT_TRUE (r.player (0).isPlaying());

    for (const auto vinylDrop : { false, true })
    {
        SCOPED_TRACE (vinylDrop ? "DROP" : "double click");
        r.core.engine.deck1LoadOnVinylEnd = false;
        if (vinylDrop)
            r.core.loads.vinylDropToDeck1 (first, false);
        else
            r.core.loads.dropToDeck1 (first, true);
        EXPECT_TRUE (r.core.engine.deck1LoadOnVinylEnd.load());
        ASSERT_TRUE (test::runPostedMessages());
        EXPECT_EQ (juce::String ("0 second.wav"), r.log.heard.back());
    }
}

// The cue preview: only the latest call counts, a stop silences it, and
// anything but a regular file is never handed to the loader.
TEST (DeckLoadController, OnlyTheLatestCuePreviewPlays)
{
    LoadRun r;
    auto& preview = r.core.engine.playlistPlayer;
    const auto early = LoadRun::wav ("early.wav"), late = LoadRun::wav ("late.wav");

    r.core.loads.previewOnCue (early, true);
    r.core.loads.previewOnCue (early, false);
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return preview.getCurrentPath() == early.getFullPathName(); }));
    ASSERT_TRUE (test::runPostedMessages());
    EXPECT_FALSE (preview.isPlaying());
    EXPECT_FALSE (r.core.engine.cueDeckPL.load());

    r.core.loads.previewOnCue (late, true);
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return r.core.engine.cueDeckPL.load(); }));
    EXPECT_TRUE (preview.isPlaying());

    r.core.loads.previewOnCue (early.getParentDirectory(), true);
    EXPECT_FALSE (r.core.engine.cueDeckPL.load());
    ASSERT_TRUE (test::runPostedMessages());
    EXPECT_EQ (late.getFullPathName(), preview.getCurrentPath());
}

// REWIND rewinds the deck the room hears: deck 2 only when it plays alone.
TEST (DeckLoadController, RewindTakesTheDeckTheRoomHears)
{
    struct Case
    {
        bool deck1Plays, deck2Plays;
        int rewound;
    };
    const auto file = LoadRun::wav ("set.wav");
    for (const auto& c : { Case { false, true, 1 }, Case { true, true, 0 }, Case { false, false, 0 }, Case { true, false, 0 } })
    {
        SCOPED_TRACE (juce::String (c.deck1Plays ? "1" : "-") + (c.deck2Plays ? "2" : "-"));
        LoadRun r;
        for (const auto deck : { 0, 1 })
        {
            ASSERT_TRUE (r.player (deck).loadFile (file));
            if (deck == 0 ? c.deck1Plays : c.deck2Plays)
                r.player (deck).play();
        }
        r.core.loads.startRewind();
        EXPECT_EQ (c.rewound == 0, r.core.engine.deck1RewindActive.load());
        EXPECT_EQ (c.rewound == 1, r.core.engine.deck2RewindActive.load());
        r.core.loads.releaseRewind();
    }
}

// A deck's own PLAY starts it alone: the other deck fades out (or takes its
// vinyl stop in vinyl-stop mode) unless a deck is on the cue bus while the cue
// output is on, when the two play side by side.
TEST (DeckLoadController, ThePanelsPlayStartsTheDeckAloneUnlessADeckIsOnCue)
{
    struct Case
    {
        int cueMode;
        bool deck1OnCue, vinylStopMode, deck1PlaysOn;
    };
    const auto file = LoadRun::wav ("set.wav");
    for (const auto c : { Case { CueMode::split, true, false, true }, Case { CueMode::externalDevice, true, true, true },
                          Case { CueMode::off, true, false, false }, Case { CueMode::split, false, false, false },
                          Case { CueMode::split, false, true, false } })
    {
        SCOPED_TRACE (juce::String (c.cueMode) + (c.deck1OnCue ? " cue" : "") + (c.vinylStopMode ? " vinyl" : ""));
        LoadRun r;
        auto& engine = r.core.engine;
        engine.prepareToPlay (512, 48000.0);
        engine.vinylStopMode = c.vinylStopMode;
        engine.cueMode = c.cueMode;
        r.core.loads.setCue (0, c.deck1OnCue);
        for (const auto deck : { 0, 1 })
            ASSERT_TRUE (r.player (deck).loadFile (file));
        r.player (0).play();

        r.core.loads.playFromPanel (1);
        EXPECT_TRUE (r.playsOn (1));
        EXPECT_EQ (c.deck1PlaysOn, r.playsOn (0) && ! engine.deck1VinylStopActive.load());
        EXPECT_EQ (c.vinylStopMode && ! c.deck1PlaysOn, engine.deck1VinylStopActive.load());
    }
}

// PLAY off stops the deck by the mode: its vinyl stop, or the player's fade.
TEST (DeckLoadController, ThePanelsPauseStopsTheDeckByTheMode)
{
    const auto file = LoadRun::wav ("set.wav");
    for (const auto deck : { 0, 1 })
        for (const auto vinylStopMode : { false, true })
        {
            SCOPED_TRACE (juce::String (deck) + (vinylStopMode ? " vinyl" : " fade"));
            LoadRun r;
            r.core.engine.prepareToPlay (512, 48000.0);
            ASSERT_TRUE (r.player (deck).loadFile (file));
            r.player (deck).play();
            r.core.loads.pauseFromPanel (deck, vinylStopMode);
            const auto& vinylStop = deck == 0 ? r.core.engine.deck1VinylStopActive : r.core.engine.deck2VinylStopActive;
            EXPECT_EQ (vinylStopMode, vinylStop.load());
            EXPECT_FALSE (r.playsOn (deck) && ! vinylStop.load());
        }
}

// At most one deck on the cue bus: switching one on takes the other off and
// says so; switching one off touches only that deck.
TEST (DeckLoadController, OneDeckOnCueAtATime)
{
    struct Step
    {
        int deck;
        bool on, otherTakenOff, deck1After, deck2After;
    };
    LoadRun r;
    for (const auto s : { Step { 0, true, true, true, false }, Step { 1, true, true, false, true },
                          Step { 0, true, true, true, false }, Step { 0, false, false, false, false },
                          Step { 1, true, true, false, true }, Step { 0, false, false, false, true } })
    {
        SCOPED_TRACE (juce::String (s.deck) + (s.on ? " on" : " off"));
        EXPECT_EQ (s.otherTakenOff, r.core.loads.setCue (s.deck, s.on));
        EXPECT_EQ (s.deck1After, r.core.engine.cueDeck1.load());
        EXPECT_EQ (s.deck2After, r.core.engine.cueDeck2.load());
    }
}
