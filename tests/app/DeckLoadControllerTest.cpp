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
    static juce::File wav (const juce::String& name)
    {
        return test::writeWavFile (name, test::toneFile (300.0, 10.0, 0.5f, 8000.0), 8000.0);
    }

    LoadLog log;
    HubCore core;
};
} // namespace

// One deck: the first track of the evening is only cued, the next ones start;
// deck 2 has no first-load rule. Two decks: every load only cues.
TEST (DeckLoadController, TheViewDecidesWhetherALoadStarts)
{
    struct Step { int deck; const char* file; bool singleDeckView, plays; };
    const Step steps[] = { { 0, "first.wav", true, false }, { 0, "second.wav", true, true }, { 1, "first.wav", true, true },
                           { 1, "second.wav", false, false }, { 0, "first.wav", false, false } };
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
